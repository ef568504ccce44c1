/*
 * Gives a chart window inside a K-line pane its shared behaviour: access to the pane's settings
 * and symbol, the permission check, the symbol title with its badge and alert mark, and buffered
 * painting around DrawChart. Painting and input are linked through stored rectangles: drawing sets
 * m_rcBadge and m_alertItem, and the hover, click and tool tip handlers test the mouse against
 * them, so a hit test reflects the last paint. Pane and settings are looked up afresh through the
 * parent window and are null while that parent is something else.
 */
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/chart/kline/CTABaseWnd.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"

#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CTABaseWnd, CToolPaneBase)

namespace {
constexpr UINT kStrUnauthorized = 63779;
constexpr UINT kStrKChartName = 36011;
}  // namespace

CKChartPaneWnd* CTABaseWnd::GetKChartPane() const { return dynamic_cast<CKChartPaneWnd*>(GetParent()); }

CKChartModeData* CTABaseWnd::GetModeData() const {
  CKChartPaneWnd* pane = GetKChartPane();
  return pane ? pane->GetKChartModeData() : nullptr;
}

int CTABaseWnd::GetSettingsBarWidth() {
  CKChartModeData* settings = GetModeData();
  return settings ? settings->GetBarWidth() : 0;
}

CStockKey* CTABaseWnd::GetStockKey() const {
  CKChartPaneWnd* pane = GetKChartPane();
  return pane && pane->GetKChartModeData() ? pane->GetStockKey() : nullptr;
}

// Gives the frequency to draw, which can differ from the one chosen; the settings stay unchanged.
// Without a key or settings the answer is 8. Adjusted codes lie 3 above their plain ones, hence
// the step down by 3.
int CTABaseWnd::GetEffectiveFreq(CStockKey* key, CKChartModeData* settings) {
  if (!key || !settings) return 8;
  int f = settings->GetFreq();
  const int t = settings->GetChartType(f);
  if (CFrequencyUtility::IsTick(f) && (t == 4 || t == 6)) return 8;
  // A symbol without ex-date factors has no adjusted form: its adjusted frequency draws the plain one.
  if (CFrequencyUtility::IsAdjustDWM(f) && !key->IsAdjustDataAvailable()) f -= 3;
  if (CFrequencyUtility::IsTick(f) && key->GetExchID() == 7 && key->GetSymbolType() == 16) return 8;
  return f;
}

// Without scheme B, Page Up and Page Down turn a page and the arrows move one bar; with it, the
// arrows turn a page and Home and End jump. A page keeps one bar in common: with 50 visible the
// step is -49 or 49, and Home with 200 bars gives -199. A key the scheme does not use returns
// FALSE with a step of 0.
BOOL CTABaseWnd::PagingKeyStep(UINT key, BOOL schemeB, int visible, int count, int* step) {
  *step = 0;
  switch (key) {
    case VK_PRIOR:
      if (!schemeB) *step = 1 - visible;
      return !schemeB;
    case VK_NEXT:
      if (!schemeB) *step = visible - 1;
      return !schemeB;
    case VK_LEFT:
      *step = schemeB ? 1 - visible : -1;
      return TRUE;
    case VK_RIGHT:
      *step = schemeB ? visible - 1 : 1;
      return TRUE;
    case VK_HOME:
      if (schemeB) *step = 1 - count;
      return schemeB;
    case VK_END:
      if (schemeB) *step = count - 1;
      return schemeB;
    default:
      return FALSE;
  }
}

void CTABaseWnd::OnColorSchemeChanged() {
  if (m_hWnd) Invalidate(TRUE);
}

BOOL CTABaseWnd::CalcKChartInfo(BOOL, BOOL* changed) {
  if (changed) *changed = FALSE;
  return TRUE;
}

void CTABaseWnd::GetAreaRectByIndex(int, RECT* out) {
  if (out) *out = RECT{};
}

// Restricts tick and minute charts alone: a key limited to end-of-day data fails for those, while
// other frequencies pass. With no pane, key or settings there is nothing to judge and the answer
// is TRUE.
BOOL CTABaseWnd::IsDataAuthorized() {
  CKChartPaneWnd* pane = GetKChartPane();
  if (!pane) return TRUE;
  CStockKey* key = pane->GetStockKey();
  CKChartModeData* settings = pane->GetKChartModeData();
  if (!key || !settings) return TRUE;
  const int f = settings->GetFreq();
  if (!CFrequencyUtility::IsTick(f) && !CFrequencyUtility::IsMin(f)) return TRUE;
  return CExchAuthUtil::IsEOD(key->GetExchID(), static_cast<int>(key->GetField(SF_MARKETSTATE))) ? FALSE : TRUE;
}

BOOL CTABaseWnd::CanUseTool(int type) { return IsDataAuthorized() && CToolPaneBase::CanUseTool(type); }

BOOL CTABaseWnd::IsToolEnabled() { return !GetKChartPane() || IsDataAuthorized(); }

BOOL CTABaseWnd::DrawUnauthorizedNotice(CDC* dc, const RECT& rect) {
  // TRUE means the notice has covered the chart area and the caller has nothing more to draw
  // there; FALSE leaves the DC untouched.
  if (!dc || IsDataAuthorized()) return FALSE;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(const_cast<CTABaseWnd*>(this)) : nullptr;
  const COLORREF back = scheme ? scheme->GetColor(20) : RGB(255, 255, 255);
  const COLORREF text = scheme ? scheme->GetColor(21) : RGB(0, 0, 0);
  dc->FillSolidRect(&rect, back);
  CKChartModeData* settings = GetModeData();
  CFontRef* font = settings ? settings->GetFont(0) : nullptr;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CString format, name, line;
  format.LoadString(kStrUnauthorized);
  name.LoadString(kStrKChartName);
  line.Format(format, static_cast<LPCSTR>(name));
  dc->SetTextColor(text);
  dc->SetBkMode(TRANSPARENT);
  RECT r = rect;
  dc->DrawText(line, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return TRUE;
}

void CTABaseWnd::ApplySettings(CKChartModeData* old, CKChartModeData* edited) {
  CKChartModeData* live = GetModeData();
  if (!old || !edited || !live || live == edited) return;
  // The pane has already taken (or refused) the edited symbol; the copy must not undo that.
  CString symbol;
  live->GetSymbolID(&symbol);
  live->AssignFrom(*edited);
  live->SetSymbolID(symbol, TRUE, FALSE);
  live->SetLoaded(FALSE);
}

CTABaseWnd::CTABaseWnd() = default;

CTABaseWnd::~CTABaseWnd() {
  // The window is gone by now: its mark goes with it.
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  // m_hWnd is already null at this point, so the handle remembered in m_hAlertWnd names the window
  // the mark was registered for.
  if (mgr && m_hAlertWnd && !m_alertItem.strSymbol.IsEmpty()) mgr->RemoveMarks(m_hAlertWnd, m_alertItem.strSymbol);
}

void CTABaseWnd::DrawSymbolAlertMarks(CDC* dc, const CString& symbol, const RECT& mark) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (!mgr || !dc || !m_hWnd || symbol.IsEmpty()) return;
  IAlertInspectSink* bar = GetQuoteAlertBar(this);
  if (!bar) return;
  std::vector<AlertSymbolItem> items;
  // Marks are registered per symbol. A new symbol drops the old registration and adds its own; the
  // same symbol goes to the else branch, so repeated paints do not register it again.
  if (m_alertItem.strSymbol != symbol) {
    if (!m_alertItem.strSymbol.IsEmpty()) mgr->RemoveMarks(m_hWnd, m_alertItem.strSymbol);
    if (!m_pAlertTip) {
      m_pAlertTip = std::make_unique<CGoxToolTip>();
      if (!m_pAlertTip->Create(this)) m_pAlertTip.reset();
    }
    m_alertItem = AlertSymbolItem{};
    m_alertItem.strSymbol = symbol;
    m_alertItem.rect = mark;
    m_hAlertWnd = m_hWnd;
    items.push_back(m_alertItem);
    mgr->AddMarks(m_hWnd, &items, 0, bar, m_pAlertTip.get());
  } else {
    const RECT& r = m_alertItem.rect;
    // Compared before the stored rectangle is overwritten, since r refers to it. The manager is
    // told only of a real move, while DrawMarks runs on each paint.
    const bool moved = r.left != mark.left || r.top != mark.top || r.right != mark.right || r.bottom != mark.bottom;
    m_alertItem.rect = mark;
    items.push_back(m_alertItem);
    if (moved) mgr->UpdateMarks(m_hWnd, &items, 0, 0);
  }
  mgr->DrawMarks(m_hWnd, dc, &items, 0);
}

void CTABaseWnd::RemoveSymbolAlertMark() {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr && m_hAlertWnd && !m_alertItem.strSymbol.IsEmpty()) mgr->RemoveMarks(m_hAlertWnd, m_alertItem.strSymbol);
  m_alertItem = AlertSymbolItem{};
}

CToolTipCtrl* CTABaseWnd::GetAlertTip() const { return m_pAlertTip.get(); }

void CTABaseWnd::OnAlertMouseMove(CPoint pt) {
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && m_hWnd) mgr->OnMarkMouse(0, m_hWnd, &pt, 0);
}

BOOL CTABaseWnd::OnAlertMarkClick(CPoint pt) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  const RECT& r = m_alertItem.rect;
  // An empty rectangle means no mark has been placed. Right and bottom edges are outside, and a
  // symbol without an alert returns FALSE so the click can serve other uses.
  if (!mgr || !m_hWnd || r.right <= r.left || pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom ||
      !mgr->HasAlert(m_alertItem.strSymbol))
    return FALSE;
  mgr->OnMarkMouse(1, m_hWnd, &pt, 0);
  GiveAlertFont();
  return TRUE;
}

void CTABaseWnd::OnAlertMouseLeave() {
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && m_hWnd) mgr->OnMarkMouseLeave(m_hWnd);
}

void CTABaseWnd::GiveAlertFont() {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  CKChartModeData* settings = GetModeData();
  if (!mgr || !m_hWnd || !settings) return;
  CFontRef* text = settings->GetFont(0);
  mgr->SetMarkFont(text ? text->GetFont() : nullptr, m_hWnd);
}

RECT CTABaseWnd::GetSymbolRect() const {
  RECT r = m_rcSymbol;
  if (m_rcBadge.right > m_rcBadge.left) {
    // The title is pushed right by the badge width plus the 8 pixel gap, the same amount
    // DrawKeyBadge takes from the band: a 16 pixel badge moves it by 24.
    const int dx = m_rcBadge.right - m_rcBadge.left + 8;
    r.left += dx;
    r.right += dx;
  }
  return r;
}

namespace {
char MarkChar(CStockKey* key, int field) {
  // Values outside 1 to 255 count as no mark; a plain cast would turn 300 into character 44.
  const long v = key->GetField(field);
  return v > 0 && v < 256 ? static_cast<char>(v) : '\0';
}
}  // namespace

void CTABaseWnd::DrawSymbolBadge(CDC* dc, RECT* band, int inset, CColorScheme* scheme) {
  DrawKeyBadge(dc, band, inset, scheme, GetStockKey(), &m_rcBadge);
}

// Draws a square badge at the left of the band and moves band->left past it. The out rectangle is
// cleared first, so each early return leaves no area to hit and the band at full width.
void CTABaseWnd::DrawKeyBadge(CDC* dc, RECT* band, int inset, CColorScheme* scheme, CStockKey* key, RECT* badge) {
  *badge = RECT{};
  if (!dc || !band || !key || !scheme) return;
  CString label;
  COLORREF back = 0, text = 0;
  // The symbol mark takes precedence; the status badge is asked for only when there is none.
  // BadgeTipTextOf keeps the same order so that the tip fits the badge.
  if (!GetSymbolMarkBadge(MarkChar(key, SF_STATE), MarkChar(key, SF_NOTICE), &label, &back, &text, scheme) &&
      !GetQuoteStatusBadge(static_cast<int>(key->GetField(SF_STATE)), label, back, text, scheme))
    return;
  LOGFONT lf{};
  CFont* current = dc->GetCurrentFont();
  if (!current || !current->GetLogFont(&lf)) return;
  // lfHeight can be negative, so its size is taken for the square's side. With 16 the badge font
  // gets 14; at 2 or less the height would be 0, which GDI reads as a default size, or below, so
  // nothing is drawn.
  const int d = std::abs(static_cast<int>(lf.lfHeight));
  lf.lfHeight = d - 2;
  CFont small;
  if (d <= 2 || !small.CreateFontIndirect(&lf)) return;
  RECT square;
  square.left = band->left + inset;
  square.right = square.left + d;
  const int margin = (band->bottom - band->top - d) / 2;
  square.top = band->top + margin;
  square.bottom = band->bottom - margin;
  if (band->right < square.right) return;
  CFont* old = dc->SelectObject(&small);
  CDrawFunc::DrawTextICON(dc, square, label, back, text);
  // The old font goes back before small is destroyed, as a GDI font must not be deleted while
  // selected.
  dc->SelectObject(old);
  *badge = square;
  band->left += d + 8;
}

CString CTABaseWnd::GetBadgeTipText() const { return BadgeTipTextOf(GetStockKey()); }

CString CTABaseWnd::BadgeTipTextOf(CStockKey* key) {
  CString text;
  if (key && !GetSymbolMarkTipText(MarkChar(key, SF_STATE), MarkChar(key, SF_NOTICE), &text))
    GetQuoteStatusTip(static_cast<int>(key->GetField(SF_STATE)), text);
  return text;
}

INT_PTR CTABaseWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  const RECT& b = m_rcBadge;
  if (b.right <= b.left || point.x < b.left || point.x >= b.right || point.y < b.top || point.y >= b.bottom)
    return CToolPaneBase::OnToolHitTest(point, pTI);
  if (pTI) {
    pTI->hwnd = m_hWnd;
    // Id 1 is what OnNotify looks for in idFrom. The callback text defers building the tip until
    // the control asks for it.
    pTI->uId = 1;
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    pTI->rect = b;
  }
  return 1;
}

void CTABaseWnd::FillTipText(NMHDR* hdr, const CString& text) { FillToolTipText(hdr, text, FALSE); }

BOOL CTABaseWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW) && hdr->idFrom == 1) {
    if (CToolTipCtrl* tip = AfxGetThreadToolTip()) tip->SetMaxTipWidth(500);
    const CString text = GetBadgeTipText();
    FillTipText(hdr, text);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CToolPaneBase::OnNotify(wParam, lParam, pResult);
}

void CTABaseWnd::OnHover(int x, int y) {
  const RECT r = GetSymbolRect();
  const BOOL hover = GetStockKey() && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  // Each move over the title restarts the 600 ms timer. It is needed because the window gets no
  // mouse move once the pointer has gone to another window, so OnSymbolHoverTimer checks and ends
  // the hover.
  if (hover)
    SetTimer(kSymbolHoverTimer, 600, nullptr);
  else
    KillTimer(kSymbolHoverTimer);
  if (hover == m_bSymbolHover) return;
  m_bSymbolHover = hover;
  InvalidateRect(&r, FALSE);
  OnSymbolHoverChanged();
}

BOOL CTABaseWnd::OnSymbolHoverTimer(UINT_PTR id) {
  if (id != kSymbolHoverTimer) return FALSE;
  POINT p;
  ::GetCursorPos(&p);
  if (!m_bSymbolHover || ::WindowFromPoint(p) == m_hWnd) return TRUE;
  m_bSymbolHover = FALSE;
  KillTimer(kSymbolHoverTimer);
  const RECT r = GetSymbolRect();
  InvalidateRect(&r, FALSE);
  OnSymbolHoverChanged();
  return TRUE;
}

BOOL CTABaseWnd::OnSymbolTitleClick(CPoint pt) {
  const RECT r = GetSymbolRect();
  if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) return FALSE;
  CString symbol;
  GetModeData()->GetSymbolID(&symbol);
  if (GetStockKey() && GetKChartPane()) GetKChartPane()->SyncSymbolToPage(&symbol, FALSE, TRUE, CString(), -1);
  return TRUE;
}

BOOL CTABaseWnd::OnSymbolTitleDblClk(CPoint pt) {
  const RECT title = GetSymbolRect();
  if (pt.x < title.left || pt.x >= title.right || pt.y < title.top || pt.y >= title.bottom) return FALSE;
  CKChartPaneWnd* pane = GetKChartPane();
  CKChartModeData* settings = GetModeData();
  CString symbol;
  if (pane && settings && GetStockKey() && settings->GetSymbolID(&symbol) && !symbol.IsEmpty()) {
    pane->SyncSymbolToPage(&symbol, TRUE, TRUE, CString(), -1);
    CPageViewWnd* view = pane->GetPageViewWnd();
    // With a single pane there is no other to link, so the command is sent only when the page has
    // more. Its text joins symbol and list id with a bar.
    if (view && view->GetPaneCount() > 1) {
      CString list;
      pane->GetListIDString(&list);
      view->PostLinkCommand(51, symbol + "|" + list);
    }
  }
  return TRUE;
}

void CTABaseWnd::Print(CDC* dc, int) {
  if (!dc || !m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  DrawChart(dc, client);
}

void CTABaseWnd::PaintBuffered(CPaintDC& paint) {
  // One off-screen DC for every chart window: they paint one after another on the UI thread and
  // each copies its picture out before the next.
  static CMemDCCache cache;
  RECT client;
  GetClientRect(&client);
  CDC* mem = cache.GetMemDC(client.right, client.bottom, FALSE);
  if (!mem) {
    DrawChart(&paint, client);
    DrawToolFeedback(&paint);
    return;
  }
  // Only what the paint asks for is drawn and copied: a label moved beside the axis uncovers a
  // few pixels, and the picture under them (a thousand drawings over the bars) is clipped to
  // them instead of being drawn whole.
  const RECT& asked = paint.m_ps.rcPaint;
  const RECT need = {std::max(asked.left, client.left), std::max(asked.top, client.top),
                     std::min(asked.right, client.right), std::min(asked.bottom, client.bottom)};
  if (need.left >= need.right || need.top >= need.bottom) return;
  const bool part = need.left != client.left || need.top != client.top || need.right != client.right ||
                    need.bottom != client.bottom;
  // The clip goes on the DC shared by the chart windows, so it is saved and restored; left in
  // place it would cut the next window's picture. DrawChart still gets the whole client rectangle,
  // so positions do not depend on the part asked for.
  const int saved = part ? mem->SaveDC() : 0;
  if (part) mem->IntersectClipRect(&need);
  DrawChart(mem, client);
  // The current tool's feedback goes back over the picture it was drawn on.
  DrawToolFeedback(mem);
  if (part) mem->RestoreDC(saved);
  paint.BitBlt(need.left, need.top, need.right - need.left, need.bottom - need.top, mem, need.left, need.top, SRCCOPY);
}

// A record may carry either of the key's two ids, so both are compared, ignoring case.
BOOL CTABaseWnd::IsRecordOfKey(CStockKey* key, const HalpNotifyRecord* rec) {
  if (!key || !rec) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  return strcasecmp(rec->Symbol(), id) == 0 || strcasecmp(rec->Symbol(), readId) == 0;
}
