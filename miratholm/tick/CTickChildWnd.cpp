/*
 * Common ground for the windows inside a tick pane: they climb the parent chain to the pane and
 * take the symbol, mode data, fonts and memory DC from it on demand. On that rest the text
 * measures, the preferred sizes, the two notices that stand in for content, the two-group ratio
 * bar and the offer of a clicked value to the frame. A window needs its owner or parent before
 * these lookups give anything, and its colour scheme is only fetched in OnCreate. Mouse and key
 * messages pass through one test that picks the drawing-tool base or plain CWnd.
 */
#include "miratholm/tick/CTickChildWnd.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/layout/LayoutControls.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {
constexpr UINT kStrNotOffered = 62907, kStrEditSystemPagesOnly = 40123;
constexpr UINT kStrStatusTitle = 39051, kStrEodOnly = 64614, kStrClosed = 64615, kStrOpenInCompanion = 64619;
// Entries 20 and 21 are also written as bare numbers in DrawBackground, DrawNoDataNotice and
// DrawRatioBar, so a change of index has to reach those too.
constexpr UINT kColorBack = 20, kColorText = 21, kColorLink = 550;
}  // namespace

IMPLEMENT_DYNCREATE(CTickChildWnd, CToolPaneBase)

BEGIN_MESSAGE_MAP(CTickChildWnd, CToolPaneBase)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(kMsgLinkLabelClicked, OnLinkClicked)
END_MESSAGE_MAP()

CTickChildWnd::~CTickChildWnd() {
  // These two came from CreateFont in OnCreate and belong to this object. The fonts that
  // GetPaneFont hands out are borrowed from the mode data and must not be deleted here.
  delete m_pTextFont;
  delete m_pDigitFont;
  DeleteLink();
}

// One link object serves all windows of the process. Its hooks may be empty, so callers test each
// hook before calling it.
CTickCompanionLink& CTickChildWnd::CompanionLink() {
  static CTickCompanionLink link;
  return link;
}

// Can be called at any time and repeatedly. The window is destroyed while its C++ object still
// exists, and the pointer is cleared so that the next notice builds a new link.
void CTickChildWnd::DeleteLink() {
  if (!m_pLink) return;
  if (m_pLink->m_hWnd) m_pLink->DestroyWindow();
  delete m_pLink;
  m_pLink = nullptr;
}

// The symbol is read when the click arrives, not when the link was drawn, so the companion gets
// the one the pane shows now.
LRESULT CTickChildWnd::OnLinkClicked(WPARAM, LPARAM) {
  CStockKey* key = GetStockKey();
  if (!key || !CompanionLink().execTick) return 0;
  CString id;
  key->GetID(id, 0);
  CompanionLink().execTick(id);
  return 0;
}

// Only layout 1 can refuse a subchart: the pane resolves the wanted kind, and it counts as offered
// when it resolves to itself. Any other layout accepts whatever is set.
BOOL CTickChildWnd::IsSubchartOffered() {
  CTickModeData* md = GetTickModeData();
  if (!md) return FALSE;
  if (md->GetEffectiveLayout() != 1) return TRUE;
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane && pane->ResolveSubchartKind(md->GetSubchart(), 1) == md->GetSubchart();
}

// Wider than the notice: a closed market counts here in any state, while DrawDataStatusNotice also
// asks for trading time. TRUE therefore does not mean that a notice is on screen.
BOOL CTickChildWnd::IsDelayedOrClosed() {
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  const int exch = key->GetExchID(), market = static_cast<int>(key->GetField(SF_MARKETSTATE));
  return CExchAuthUtil::IsEOD(exch, market) || CExchAuthUtil::IsTWClose(exch, market);
}

// TRUE means the notice has taken the whole client area and the caller should draw nothing over
// it; FALSE leaves the content to the caller.
BOOL CTickChildWnd::DrawDataStatusNotice(CDC* dc, CStockKey* key) {
  CTickModeData* md = GetTickModeData();
  if (!FindOwnerTickPane() || !IsSubchartOffered() || !dc || !key || !m_pScheme || !md || !m_hWnd) return FALSE;
  RECT client;
  GetClientRect(&client);
  // The fill comes before the market state is looked at, so once the guards are passed even a
  // FALSE return has cleared the client area.
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColorBack));
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const int exch = key->GetExchID(), market = static_cast<int>(key->GetField(SF_MARKETSTATE));
  const int state = static_cast<int>(key->GetField(SF_STATE));
  CString title;
  title.LoadString(kStrStatusTitle);
  auto notice = [&](UINT id) {
    CString text;
    text.LoadString(id);
    return title + text;
  };
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(kColorText));
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  if (CExchAuthUtil::IsEOD(exch, market)) {
    const CTickCompanionLink& link = CompanionLink();
    if (!link.HasBridge()) return FALSE;
    CString text = notice(kStrEodOnly);
    // With the trade switch missing or off, or when checkEod holds for this exchange, the notice
    // stands alone in the middle and a link from an earlier paint has to go.
    if (!link.tradeSwitch || !link.tradeSwitch() || (link.checkEod && link.checkEod(exch))) {
      DeleteLink();
      dc->DrawText(text, &client, format);
      return TRUE;
    }
    // The notice stands above the centre line and the link into the companion below it.
    const CSize size = dc->GetTextExtent(text);
    const int w = static_cast<int>(size.cx), h = static_cast<int>(size.cy);
    const int cx = (client.left + client.right) / 2, cy = (client.top + client.bottom) / 2;
    // With h = 12 and cy = 100 the box runs from 82 to 100, and the centred line takes 85 to 97,
    // just above the centre.
    RECT above = {cx - w / 2, cy - h / 2 - h, cx + w / 2, cy};
    dc->DrawText(text, &above, format);
    // Only exchange 12 gets the link; the others keep the raised notice without it.
    if (exch != 12) {
      DeleteLink();
      return TRUE;
    }
    CString label;
    label.LoadString(kStrOpenInCompanion);
    // The link is created on the first such paint and reused afterwards; later paints only renew
    // its text, font, colours and place. It starts with an empty rectangle because MoveWindow
    // below sizes it.
    if (!m_pLink) {
      m_pLink = new CLinkLabel;
      m_pLink->m_bLinkMode = TRUE;
      if (!m_pLink->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kMsgLinkLabelClicked)) {
        DeleteLink();
        // Still TRUE, because the notice itself is already drawn.
        return TRUE;
      }
    }
    m_pLink->SetText(label);
    if (font) m_pLink->SetFont(font->GetFont(), FALSE);
    m_pLink->SetBackColor(m_pScheme->GetColor(kColorBack));
    m_pLink->SetTextColor(m_pScheme->GetColor(kColorText));
    m_pLink->SetLinkColor(m_pScheme->GetColor(kColorLink));
    const CSize ls = dc->GetTextExtent(label);
    const int w2 = static_cast<int>(ls.cx), h2 = static_cast<int>(ls.cy);
    m_pLink->MoveWindow(cx - w2 / 2, cy + h / 2, 2 * (w2 / 2), h2 - h / 2, FALSE);
    // SetFont and MoveWindow were told not to repaint, so this one call covers all the changes.
    m_pLink->Invalidate();
    return TRUE;
  }
  // A symbol that is not end-of-day must not keep the link of the one shown before it.
  DeleteLink();
  if (CExchAuthUtil::IsTWClose(exch, market) && CExchAuthUtil::IsInTradingTime(state)) {
    CString text = notice(kStrClosed);
    dc->DrawText(text, &client, format);
    return TRUE;
  }
  return FALSE;
}

BOOL CTickChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Without clipping, this window's own fills would paint over its children, such as the companion
  // link.
  cs.style |= WS_CLIPCHILDREN;
  return CToolPaneBase::PreCreateWindow(cs);
}

// Does nothing once the window exists. The control id is index + 1, so index 0 gets id 1, and the
// window starts with no size until someone places it.
BOOL CTickChildWnd::EnsureCreated(CWnd* parent, int index) {
  if (m_hWnd) return TRUE;
  const RECT none = {0, 0, 0, 0};
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, parent,
                static_cast<UINT>(index + 1));
}

int CTickChildWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CToolPaneBase::OnCreate(cs) == -1) return -1;
  // Stays null without a paint host, which is why the drawing methods test the scheme first.
  m_pScheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (CTickModeData* md = GetTickModeData()) {
    // The fonts outlive the window, so an object whose window is created a second time still holds
    // the old pair; deleting it first avoids a leak.
    delete m_pTextFont;
    delete m_pDigitFont;
    m_pTextFont = md->CreateFont(0);
    m_pDigitFont = md->CreateFont(1);
  }
  return 0;
}

void CTickChildWnd::OnPaint() {
  CPaintDC dc(this);
  OnPrePaint(&dc);
  OnDraw(&dc);
  OnPostPaint(&dc);
}

// UpdateWindow makes the paint happen before this returns instead of waiting for the message
// queue.
void CTickChildWnd::RedrawNow() {
  Invalidate();
  UpdateWindow();
}

void CTickChildWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_pScheme || !m_hWnd) return;
  RECT r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, m_pScheme->GetColor(20));
}

// Before creation there is no parent to ask, so the stored owner stands in.
CWnd* CTickChildWnd::GetOwnerPane() { return m_hWnd ? GetParent() : m_pOwner; }

// Climbs from the parent, or from the stored owner before creation, to the first tick pane. On
// success *child is the window directly below the pane on that path, which is this window when the
// pane is its immediate parent. Without a pane the result is null and *child is left untouched.
// The climb ends at a window without a handle, since it has no parent to ask.
CTickPaneWnd* CTickChildWnd::FindOwnerTickPane(CWnd** child) {
  CWnd* below = this;
  for (CWnd* w = m_hWnd ? GetParent() : m_pOwner; w; w = w->m_hWnd ? w->GetParent() : nullptr) {
    if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) {
      if (child) *child = below;
      return pane;
    }
    below = w;
    if (!w->m_hWnd) break;
  }
  return nullptr;
}

// Compares in screen coordinates, with the right and bottom edges outside. It tests the rectangle
// only, so a window lying on top is not noticed.
BOOL CTickChildWnd::IsCursorInWindow() {
  if (!m_hWnd) return FALSE;
  POINT pt;
  GetCursorPos(&pt);
  RECT r;
  GetWindowRect(&r);
  return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

BOOL CTickChildWnd::IsPaneReady() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->IsPaneReady() : FALSE;
}

// Looked up afresh on each call and not kept, so it follows the pane's symbol. Null without a
// pane, and callers have to test it.
CStockKey* CTickChildWnd::GetStockKey() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->GetStockKey() : nullptr;
}

CTickModeData* CTickChildWnd::GetTickModeData() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->GetTickModeData() : nullptr;
}

void CTickChildWnd::SetPaneNeedRefresh(BOOL need) {
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->SetNeedRefresh(need);
}

BOOL CTickChildWnd::IsPaneSplitterTracking() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->IsPageSplitterTracking() : FALSE;
}

CDC* CTickChildWnd::GetMemDC(int cx, int cy, BOOL exact) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->GetMemDC(cx, cy, exact) : nullptr;
}

// Gives the invalid rectangle of a paint DC; any other DC, or an empty invalid rectangle, gets the
// whole client area.
RECT CTickChildWnd::PaintBox(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  auto* paint = dynamic_cast<CPaintDC*>(dc);
  RECT box = paint ? paint->m_ps.rcPaint : RECT{0, 0, 0, 0};
  if (box.right <= box.left || box.bottom <= box.top) box = client;
  return box;
}

// The memory DC is asked for at client size, so draw uses the same coordinates with or without it.
// Drawing is clipped to box because only box is copied back; anything outside would be lost.
// Without a memory DC, draw works directly on dc.
void CTickChildWnd::PaintThroughMemDC(CDC* dc, const RECT& box, const std::function<void(CDC*)>& draw) {
  RECT client;
  GetClientRect(&client);
  CDC* mem = GetMemDC(client.right, client.bottom, FALSE);
  CDC* target = mem ? mem : dc;
  const int saved = target->SaveDC();
  target->IntersectClipRect(&box);
  draw(target);
  // Removes the clip and whatever draw selected, which matters most when target is the caller's
  // own DC.
  target->RestoreDC(saved);
  if (mem) dc->BitBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, mem, box.left, box.top, SRCCOPY);
}

BOOL CTickChildWnd::ForwardKeyToPane(UINT ch) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->HandlePaneKey(ch, (GetKeyState(VK_CONTROL) & 0x8000) != 0) : FALSE;
}

CFontRef* CTickChildWnd::GetPaneFont(int style, BOOL smaller) {
  CTickModeData* md = GetTickModeData();
  if (!md) return nullptr;
  return smaller ? md->GetSmallerFont(style) : md->GetFont(style);
}

// Gives -1 without mode data or font, and pad is not added to that. A caller that adds heights up
// takes the -1 into its sum.
int CTickChildWnd::GetFontHeight(CDC* dc, int style, BOOL smaller, BOOL pad) {
  if (!GetTickModeData()) return -1;
  CFontRef* font = GetPaneFont(style, smaller);
  if (!font) return -1;
  // Heights are the screen's whatever DC the caller draws on: a print multiplies them by its own
  // factor, and the cached size is the same for every caller.
  (void)dc;
  CClientDC screen(nullptr);
  CFontSelector fs(&screen, font->GetFont());
  const int h = static_cast<int>(font->CalcTextSizeCached(&screen, CString(style == 0 ? ACP("國") : "0")).cy);
  return h + (pad ? 1 : 0);
}

// Measured on the caller's DC when there is one, unlike GetFontHeight. Without mode data the
// answer is 10, and with no font or an empty text it is 0.
int CTickChildWnd::GetTextWidth(CDC* dc, int style, const CString& text, BOOL smaller) {
  if (!GetTickModeData()) return 10;
  CFontRef* font = GetPaneFont(style, smaller);
  if (!font || text.IsEmpty()) return 0;
  CClientDC screen(nullptr);
  CDC* use = dc ? dc : &screen;
  CFontSelector fs(use, font->GetFont());
  return static_cast<int>(font->DoCalcTextSize(use, text).cx);
}

// Same fallbacks as GetTextWidth, but the size comes through the font's cache.
int CTickChildWnd::GetTextWidthCached(CDC* dc, int style, const CString& text, BOOL smaller) {
  if (!GetTickModeData()) return 10;
  CFontRef* font = GetPaneFont(style, smaller);
  if (!font || text.IsEmpty()) return 0;
  CClientDC screen(nullptr);
  CDC* use = dc ? dc : &screen;
  CFontSelector fs(use, font->GetFont());
  return static_cast<int>(font->CalcTextSizeCached(use, text).cx);
}

// With a character 12 wide and the time 48 wide, the default is 12 * 12 + 2 * 48 + 2 = 242. For
// type 1 with a bracketed number 50 wide, 6 * 12 + 4 * 50 = 272 is larger, which gives 274.
int CTickChildWnd::CalcQuoteColumnWidth(CDC* dc) {
  const int w0 = GetTextWidth(dc, 0, CString(ACP("國")), FALSE);
  const int d = GetTextWidth(dc, 1, CString("00:00:00"), FALSE);
  int r = 12 * w0 + 2 * d;
  CStockKey* key = GetStockKey();
  const int type = key ? key->GetSymbolType() : 0;
  if (type == 1 || type == 6 || type == 9 || type == 12 || type == 13) {
    const int a = GetTextWidth(dc, 1, CString("(000000)"), FALSE), b = GetTextWidth(dc, 1, CString("(0000.0)"), FALSE);
    r = std::max(r, 6 * w0 + 4 * std::max(a, b));
  } else if (type == 2 || type == 11) {
    // Replaces the default rather than taking the larger, so these types come out one character
    // narrower.
    r = 11 * w0 + 2 * d;
  }
  return r + 2;
}

// Counts only in character widths: at 12 pixels, type 1 gives 25 * 12 + 18 = 318, and no symbol
// gives 12 * 12 + 18 = 162.
int CTickChildWnd::CalcQuoteColumnWidthByType(CDC* dc) {
  const int w0 = GetTextWidth(dc, 0, CString(ACP("國")), FALSE);
  CStockKey* key = GetStockKey();
  int factor = 12;
  switch (key ? key->GetSymbolType() : 0) {
    case 1: case 6: case 9: factor = 25; break;
    case 2: case 13: case 15: factor = 21; break;
    case 3: case 4: factor = 19; break;
    case 12: case 17: factor = 18; break;
    case 11: factor = 16; break;
    default: break;
  }
  return w0 * factor + 18;
}

int CTickChildWnd::CalcTitleHeight(CDC* dc) {
  return 2 * GetFontHeight(dc, 1, TRUE, TRUE) + GetFontHeight(dc, 0, FALSE, TRUE) + 2;
}

// Gives -1 both for a missing value and for a stored "-1"; the text left in the argument tells
// them apart. Text that is not a number reads as 0.
int CTickChildWnd::GetExtAttrV1(int attr, CStockKey* key, CString& text) {
  text.Empty();
  if (!key) return -1;
  key->GetExtAttrField(attr, "V1", text);
  if (text.IsEmpty()) return -1;
  return std::atoi(static_cast<LPCSTR>(text));
}

// Rows are L high, the taller of the text and digit lines, while book levels use the digit height
// alone. With L = 13, a digit line of 12, five levels, and type 1 on an exchange other than 7
// without attribute 7, the result is 5 * 12 + (1 + 1 + 9) * 13 + 5 = 208.
int CTickChildWnd::GetPreferredHeight(CDC* dc) {
  CStockKey* key = GetStockKey();
  if (!key) return 5;
  const int text = GetFontHeight(dc, 0, FALSE, TRUE), digit = GetFontHeight(dc, 1, FALSE, TRUE);
  const int L = std::max(text, digit), H1 = digit;
  // Attribute 8 names how many book levels the market sends (five when it says nothing).
  CString v;
  key->GetExtAttrField(8, "V1", v);
  const int n = v.IsEmpty() ? 5 : std::atoi(static_cast<LPCSTR>(v));
  int h = 5 * L;
  switch (key->GetSymbolType()) {
    case 1: case 16: {
      CString attr;
      // Attribute 7 set to 1 saves one row.
      const int f = GetExtAttrV1(7, key, attr) == 1 && !attr.IsEmpty() ? 0 : 1;
      const int e = key->GetExchID() == 7 ? 2 : 1, k = key->GetSymbolType() == 1 ? 9 : 8;
      CString id, board;
      key->GetID(id);
      board.LoadString(60085);
      // Up to one level the height is counted in whole rows. For type 1 on an exchange other than
      // 7, -1 gives 10 rows, 0 gives 9, and 1 gives 11, or 10 for the symbol named by the resource
      // string.
      if (n == -1) h = (e + k) * L;
      else if (n == 0) h = (e + k - 1) * L;
      else if (n == 1) h = (!board.IsEmpty() && id == board ? e + k : e + k + 1) * L;
      else h = n * H1 + (f + e + k) * L;
      break;
    }
    case 2: h = 15 * L; break;
    case 3: case 4: case 11: h = 13 * L; break;
    case 6: case 9: {
      CString attr;
      h = n * H1 + (GetExtAttrV1(15, key, attr) == 1 ? 6 : 9) * L + 4;
      break;
    }
    case 7: case 10: case 14: case 19: h = 4 * L; break;
    case 8: h = 7 * L; break;
    // The half row is cut to whole pixels: L = 13 gives 175.
    case 12: h = static_cast<int>(L * 13.5); break;
    case 13: h = 9 * L + 4; break;
    case 15: h = key->GetSubType() == 1 ? 13 * L : 6 * L; break;
    case 17: h = 8 * L; break;
    case 18: h = 9 * L; break;
    case 26: h = 6 * L; break;
    case 27: h = 12 * L; break;
    default: break;
  }
  return h + 5;
}

CString CTickChildWnd::NoDataNoticeText() {
  CTickModeData* md = GetTickModeData();
  CString name, text;
  if (!md) return text;
  // The windows offered only while system pages are edited say so instead.
  const int wanted = md->GetSubchart();
  IDocHost* host = GetDocHost();
  // If this string cannot be loaded, the general notice below is used instead.
  if ((wanted == 38 || wanted == 39) && !(host && host->IsEditSystemPage()) && text.LoadString(kStrEditSystemPagesOnly))
    return text;
  // The names lie in the resources at the base id plus the kind, so a new kind needs its string at
  // the matching id.
  name.LoadString(kStrTickKindNameBase + static_cast<UINT>(wanted));
  text.LoadString(kStrNotOffered);
  // The resource text names the kind with one %s; it is filled in literally, never used as a
  // format.
  const int at = text.Find("%s");
  return at >= 0 ? text.Left(at) + name + text.Mid(at + 2) : text + name;
}

// Draws only when the subchart is not offered, while DrawDataStatusNotice needs it offered, so at
// most one of the two notices applies.
BOOL CTickChildWnd::DrawNoDataNotice(CDC* dc) {
  CTickModeData* md = GetTickModeData();
  if (!FindOwnerTickPane() || !dc || !md || !m_hWnd || IsSubchartOffered()) return FALSE;
  RECT r;
  GetClientRect(&r);
  if (m_pScheme) dc->FillSolidRect(&r, m_pScheme->GetColor(20));
  const CString text = NoDataNoticeText();
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  if (m_pScheme) dc->SetTextColor(m_pScheme->GetColor(21));
  dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return TRUE;
}

namespace {
// Group values as percentages: the first and third of the sum, the middle the rest.
void ToPercent(double& v1, double& v2, double& v3) {
  const double sum = v1 + v2 + v3;
  // An empty group stays at zero, which also avoids dividing by zero; the segment layout then
  // leaves it out.
  if (sum <= 0) return;
  v1 = 100.0 * v1 / sum;
  // With no middle value the third takes the remainder, so the two fill the bar exactly: 1, 0, 2
  // becomes 33.3 and 66.7. The sum was taken beforehand because v1 is already overwritten here.
  v3 = v2 == 0 ? 100.0 - v1 : 100.0 * v3 / sum;
  if (v2 > 0) v2 = 100.0 - v1 - v3;
}
}  // namespace

// Draws group a as a bar of three shares, with group b as a thinner strip above or below it when b
// has any value. The text boxes lie outside rc, so the caller must leave one letter's width plus a
// pixel free on each side.
void CTickChildWnd::DrawRatioBar(CDC* dc, CColorScheme* scheme, const CString& rightText, const CString& leftText,
                                 double a1, double a2, double a3, double b1, double b2, double b3, BOOL bGroupBOnTop,
                                 CFontRef* font, RECT rc, BOOL bShowTexts, int nColorOrder) {
  if (!dc || !scheme) return;
  const COLORREF back = scheme->GetColor(20), text = scheme->GetColor(21);
  const COLORREF first = scheme->GetColor(nColorOrder == 1 ? 28 : 33), second = scheme->GetColor(nColorOrder == 1 ? 33 : 28);
  // Laid under everything first; the edges and one-pixel gaps that the later fills leave open show
  // it as border and separators.
  dc->FillSolidRect(&rc, scheme->GetColor(301));
  RECT inner = {rc.left + 1, rc.top, rc.right - 1, rc.bottom - 1};
  const bool noB = b1 == 0 && b2 == 0 && b3 == 0;
  // The middle values do not count here: a bar with nothing in its outer values is drawn as empty.
  if (a1 == 0 && b1 == 0 && a3 == 0 && b3 == 0) {
    RECT empty = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    dc->FillSolidRect(&empty, scheme->GetColor(302));
  } else {
    if (noB) inner.top += 1;
    const RECT none = {rc.left, rc.top, rc.left, rc.top};
    const int W = rc.right - rc.left;
    ToPercent(a1, a2, a3);
    ToPercent(b1, b2, b3);
    // Segments of one group: [0] the first value, [1] the middle, [2] the third.
    auto layout = [&](double v1, double v2, double v3, RECT seg[3]) {
      for (int i = 0; i < 3; ++i) seg[i] = inner;
      const int base = inner.left;
      if (v1 > 0) seg[0].right = base + static_cast<int>((W - 2) * v1 * 0.01);
      else seg[0] = none;
      const int end1 = v1 > 0 ? seg[0].right : base;
      if (v2 > 0) {
        seg[1].left = end1 + 1;
        seg[1].right = base + static_cast<int>(W * (v1 + v2) * 0.01);
        seg[2].left = seg[1].right + 1;
      } else {
        seg[1] = none;
        if (v3 > 0) seg[2].left = end1 + 1;
      }
      if (v3 <= 0) seg[2] = none;
    };
    RECT a[3], b[3];
    layout(a1, a2, a3, a);
    layout(b1, b2, b3, b);
    if (!noB) {
      // The strip for group b takes a third of the height but at least 4 pixels: 18 gives 6, and 9
      // gives 4.
      const int row = std::max((rc.bottom - rc.top) / 3, 4);
      auto nonEmpty = [](const RECT& r) { return r.right > r.left; };
      if (bGroupBOnTop) {
        for (RECT& r : b)
          if (nonEmpty(r)) {
            r.bottom = inner.top + row;
            r.top += 1;
            r.bottom -= 1;
          }
        for (RECT& r : a)
          if (nonEmpty(r)) r.top = inner.top + row;
      } else {
        for (RECT& r : b)
          if (nonEmpty(r)) r.top = inner.bottom - row;
        for (RECT& r : a)
          if (nonEmpty(r)) r.bottom = inner.bottom - row;
        if (a2 > 0) {
          a[1].top += 1;
          a[1].bottom -= 1;
        } else {
          if (nonEmpty(a[2])) a[2].top += 1;
          if (nonEmpty(b[2])) b[2].top += 1;
          if (nonEmpty(a[0])) a[0].left += 1, a[0].top += 1;
          if (nonEmpty(b[0])) b[0].left += 1, b[0].top += 1;
        }
      }
    }
    auto fill = [&](const RECT& r, COLORREF c) {
      // Rounding and the one-pixel trims can leave a segment with no width or height; it is
      // skipped here.
      if (r.right > r.left && r.bottom > r.top) dc->FillSolidRect(&r, c);
    };
    fill(a[0], second);
    fill(a[1], text);
    fill(a[2], first);
    fill(b[2], first);
    fill(b[1], text);
    fill(b[0], second);
  }
  if (!bShowTexts || !font) return;
  CFontSelector fs(dc, font->GetFont());
  // An average over eight wide letters, used as the width of each text box. DrawText clips to the
  // box, so the texts have room for about one letter.
  const int w = static_cast<int>(font->CalcTextSizeCached(dc, CString("MMMMWWWW")).cx) / 8;
  RECT left = {inner.left - 2 - w, rc.top - 1, inner.left - 2, rc.bottom + 1};
  RECT right = {inner.right + 2, rc.top - 1, inner.right + 2 + w, rc.bottom + 1};
  const COLORREF oldText = dc->SetTextColor(text);
  for (const RECT* box : {&left, &right}) dc->FillSolidRect(box, back);
  dc->SetBkMode(TRANSPARENT);
  dc->DrawText(leftText, &left, DT_LEFT | DT_TOP | DT_NOPREFIX);
  dc->DrawText(rightText, &right, DT_LEFT | DT_TOP | DT_NOPREFIX);
  // Only the text colour is put back; the background mode stays transparent for the caller.
  dc->SetTextColor(oldText);
}

BOOL CTickChildWnd::OfferQuoteToTradePane(int field, BOOL test) { return OfferQuoteToTradePane(GetStockKey(), field, test); }

BOOL CTickChildWnd::OfferQuoteToTradePane(CStockKey* key, int field, BOOL test) {
  CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
  if (!key || field == 0 || !frame || !frame->GetSafeHwnd()) return FALSE;
  CQuoteTradeOffer offer;
  offer.pKey = key;
  offer.nField = field;
  offer.bTest = test;
  offer.nQuantity = -1;
  // SendMessage returns after the frame has handled the offer, so a structure on the stack will
  // do; a posted message would outlive it.
  return frame->SendMessage(QuoteTradeOfferMessage(), 0, reinterpret_cast<LPARAM>(&offer)) != 0;
}

void CTickChildWnd::SyncSymbolAfterOffer() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CStockKey* key = GetStockKey();
  if (!pane || !key) return;
  CString id;
  key->GetID(id);
  pane->LinkSymbol(id, FALSE);
}

// Zero means no field under the point: a double click then offers nothing, and OnSetCursor goes on
// to the arrow.
int CTickChildWnd::HitTest(POINT) const { return 0; }

// A double-clicked value goes to the trade pane; the linked panes follow when it was taken.
void CTickChildWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
  const int field = HitTest(POINT{pt.x, pt.y});
  if (field && OfferQuoteToTradePane(field, FALSE)) SyncSymbolAfterOffer();
  if (AcceptsDrawingTools())
    CToolPaneBase::OnLButtonDblClk(flags, pt);
  else
    CWnd::OnLButtonDblClk(flags, pt);
}

// The first match wins: page setup, then a tool at work, then a field the trade pane would take,
// then the arrow. Layout 6 skips the page, tool and arrow steps.
BOOL CTickChildWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  CTickModeData* md = GetTickModeData();
  if (md && md->GetEffectiveLayout() != 6) {
    // While the page is being set up its cursor shows over every window.
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetOwnerPane()); pane && CPaneWnd::ShowPageSettingCursor(pane)) return TRUE;
    // A tool at work here shows its own cursor.
    if (AcceptsDrawingTools() && hit == HTCLIENT)
      if (CDrawToolMgr* mgr = GetToolMgr(); mgr && CanUseTool(-1) && mgr->OnSetCursor(this, hit, message)) return TRUE;
  }
  // WM_SETCURSOR carries no position, so the point is fetched from the screen and converted for
  // HitTest.
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  const int field = HitTest(pt);
  // Sent with the test flag, so the receiver can tell this question from a real double click.
  if (field && OfferQuoteToTradePane(field, TRUE)) return TRUE;
  if (md && md->GetEffectiveLayout() != 6)
    if (HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW)) ::SetCursor(arrow);
  return CWnd::OnSetCursor(wnd, hit, message);
}

CWnd* CTickChildWnd::GetOwnerWnd() {
  if (CTickPaneWnd* pane = FindOwnerTickPane()) return pane;
  return GetOwnerPane();
}

// This and the handlers below share one rule: with drawing tools accepted the message goes to the
// tool base, otherwise straight to CWnd, past the tool base's own handling.
void CTickChildWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (AcceptsDrawingTools())
    CToolPaneBase::OnLButtonDown(flags, pt);
  else
    CWnd::OnLButtonDown(flags, pt);
}
void CTickChildWnd::OnLButtonUp(UINT flags, CPoint pt) {
  if (AcceptsDrawingTools())
    CToolPaneBase::OnLButtonUp(flags, pt);
  else
    CWnd::OnLButtonUp(flags, pt);
}
void CTickChildWnd::OnRButtonDown(UINT flags, CPoint pt) {
  if (AcceptsDrawingTools())
    CToolPaneBase::OnRButtonDown(flags, pt);
  else
    CWnd::OnRButtonDown(flags, pt);
}
void CTickChildWnd::OnRButtonUp(UINT flags, CPoint pt) {
  if (AcceptsDrawingTools())
    CToolPaneBase::OnRButtonUp(flags, pt);
  else
    CWnd::OnRButtonUp(flags, pt);
}
void CTickChildWnd::OnMouseMove(UINT flags, CPoint pt) {
  if (auto* pane = dynamic_cast<CPaneWnd*>(GetOwnerPane())) CPaneWnd::ShowPageSettingCursor(pane);
  if (AcceptsDrawingTools())
    CToolPaneBase::OnMouseMove(flags, pt);
  else
    CWnd::OnMouseMove(flags, pt);
}
void CTickChildWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (AcceptsDrawingTools())
    CToolPaneBase::OnKeyDown(key, repeat, flags);
  else
    CWnd::OnKeyDown(key, repeat, flags);
}
void CTickChildWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (AcceptsDrawingTools())
    CToolPaneBase::OnKeyUp(key, repeat, flags);
  else
    CWnd::OnKeyUp(key, repeat, flags);
}
void CTickChildWnd::OnChar(UINT key, UINT repeat, UINT flags) {
  if (AcceptsDrawingTools())
    CToolPaneBase::OnChar(key, repeat, flags);
  else
    CWnd::OnChar(key, repeat, flags);
}
void CTickChildWnd::OnContextMenu(CWnd* wnd, CPoint pt) {
  if (AcceptsDrawingTools())
    CToolPaneBase::OnContextMenu(wnd, pt);
  else
    CWnd::OnContextMenu(wnd, pt);
}

namespace {
// A volume the key does not have counts as none.
int VolumeOrZero(long v) { return v < 0 || v > INT_MAX ? 0 : static_cast<int>(v); }
}  // namespace

// On TRUE out holds four numbers: the symbol's inner and outer volume, then the two side volumes
// of the last minute bar. Other symbol types give FALSE and an empty list.
BOOL CTickChildWnd::GetInOutVolumes(CStockKey* key, std::vector<int>& out) {
  out.clear();
  if (!key) return FALSE;
  switch (key->GetSymbolType()) {
    case 1: case 6: case 9: case 12: case 13: case 16:
      out.push_back(VolumeOrZero(key->GetField(SF_INNERVOL)));
      out.push_back(VolumeOrZero(key->GetField(SF_OUTERVOL)));
      break;
    case 2: case 3: case 4: case 11: case 15: {
      // The newest tick is at n - 1; with no ticks yet both volumes are 0, so the list keeps its
      // length.
      const int n = key->GetTickCurrentIndex(5);
      out.push_back(n > 0 ? VolumeOrZero(key->GetTickField(5, n - 1, SF_INNERVOL)) : 0);
      out.push_back(n > 0 ? VolumeOrZero(key->GetTickField(5, n - 1, SF_OUTERVOL)) : 0);
      break;
    }
    default: return FALSE;
  }
  // The bars are this window's own and are not looked up by key, so key has to be the symbol they
  // were built for.
  const auto& bars = m_minuteBars.Bars();
  out.push_back(bars.empty() ? 0 : bars.back().Side1Volume);
  out.push_back(bars.empty() ? 0 : bars.back().Side2Volume);
  return TRUE;
}
