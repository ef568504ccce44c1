/*
 * Fills a document view with a single tick pane that stacks a filter page over a deal list, and
 * passes size, commands, wheel, keys, colour changes and printing down from view to pane and,
 * where it matters, to the page. On the first update the pane fixes its settings, takes the symbol
 * from the document's address and sets the list's filter before the base class starts up; only
 * then is the page given the list's window as its target. Layout and painting share the same row
 * heights, so a change of font has to be followed by a new layout. Page and pane are member
 * objects: destroying their windows does not delete them.
 */
#include "miratholm/tick/child/CTickTSBaseModuleWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PrintHeader.h"
#include "miratholm/docview/CNavHistory.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/child/CTickTSModuleWnd.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/afxmsg.h"
#include "miratholm/common/text/DateUtil.h"

namespace {
constexpr int kColBack = 20, kColTitleText = 22;
constexpr UINT kStrDataDate = 60169;
constexpr UINT kCmdFontUp = 6105, kCmdFontReset = 6107;  // 6106: smaller
constexpr UINT kCmdAddToList = 6118, kCmdAddToListToo = 6123;

// Without a font or a device context the height is 0, so callers add their own minimum.
int FontHeight(CFontRef* font, CDC* dc, const char* probe) {
  return font && dc ? static_cast<int>(font->CalcTextSize(dc, probe).cy) : 0;
}
}  // namespace

void RegisterTickTSModuleView() {
  SetModuleViewClass(CTickTSBaseModuleWnd::kModule, RUNTIME_CLASS(CTickTSBaseModuleWnd));
}

// ---- The pane --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTickPaneTSModuleWnd, CTickPaneWnd)

BEGIN_MESSAGE_MAP(CTickPaneTSModuleWnd, CTickPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(kTickColorSetMsg, OnColorSet)
END_MESSAGE_MAP()

CRuntimeClass* CTickPaneTSModuleWnd::GetChildWndClass(int kind) {
  // Kind 1 is the one child this pane can create; GetList and RestoreViewState depend on that
  // number when they ask for the child and cast it.
  return kind == 1 ? RUNTIME_CLASS(CTickTSModuleWnd) : nullptr;
}

// For callers that need a window handle. RestoreViewState and OnInitialUpdate ask GetChild
// directly instead, because the list can take its filter before it has a window.
CTickTSModuleWnd* CTickPaneTSModuleWnd::GetList() {
  auto* list = dynamic_cast<CTickTSModuleWnd*>(GetChild(1));
  return list && list->m_hWnd ? list : nullptr;
}

// A result of -1 makes the window's creation fail. The page starts with an empty rectangle and
// gets its real place from LayoutChildren.
int CTickPaneTSModuleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickPaneWnd::OnCreate(cs) == -1) return -1;
  if (!m_page.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kPageId)) return -1;
  SetTimer(kTimerId, 3000, nullptr);
  return 0;
}

// The timer stops first, and the page's window goes while its parent still exists; the base class
// cleans up last.
void CTickPaneTSModuleWnd::OnDestroy() {
  KillTimer(kTimerId);
  if (m_page.m_hWnd) m_page.DestroyWindow();
  CTickPaneWnd::OnDestroy();
}

// Whatever timer ticks, the page hears the date again: the pane runs no rotation of its own.
void CTickPaneTSModuleWnd::OnTimer(UINT_PTR) { FireTradeDate(); }

CString CTickPaneTSModuleWnd::GetTradeDate() {
  CStockKey* key = GetStockKey();
  const long d = key ? LocalDateOfTime(key->GetField(SF_DATE)) : 0;
  // A missing key, zero and negative dates all give dashes. The comparison as int also catches the
  // pattern 0x80000000 where long is wider than 32 bits and the value would be positive.
  if (d <= 0 || static_cast<int>(d) == static_cast<int>(0x80000000u)) return "--/--/--";
  char buf[16];
  // The date is one decimal number: 20250310 gives 2025, then 202503 % 100 = 3, then 10, printed
  // as "2025/03/10".
  std::snprintf(buf, sizeof(buf), "%04ld/%02ld/%02ld", d / 10000 % 10000, d / 100 % 100, d % 100);
  return buf;
}

void CTickPaneTSModuleWnd::FireTradeDate() {
  if (m_page.m_hWnd) m_page.SetTradeDate(GetTradeDate());
}

// For "5&2" the categories become 5 and the kind 2. A part without leading digits counts as 0, so
// "&" alone is accepted and sets both to 0.
BOOL CTickPaneTSModuleWnd::RestoreViewState(const CString& state) {
  auto* list = dynamic_cast<CTickTSModuleWnd*>(GetChild(1));
  const int amp = state.Find('&');
  if (!list || amp < 0) return FALSE;
  list->SetCategoryBits(std::atoi(state.Left(amp)));
  list->SetKindFilter(std::atoi(state.Mid(amp + 1)));
  // Before the list has a window the two values are merely stored; there are no rows on screen to
  // rebuild.
  if (list->m_hWnd) {
    list->RebuildRows();
    list->Invalidate();
  }
  return TRUE;
}

void CTickPaneTSModuleWnd::OnInitialUpdate() {
  // The page is initialised before its filter text is read for the list below.
  if (m_page.m_hWnd) m_page.OnInitialUpdate();
  // The list starts from the page's filter; a state kept with the history comes on top of it.
  auto* list = dynamic_cast<CTickTSModuleWnd*>(GetChild(1));
  if (list) list->ApplyFilterText(m_page.GetFilterText());
  // Validation runs before the fixed values, which therefore stand whatever it changes. All of
  // them are in place before the base class's initial update.
  m_settings.Validate();
  m_settings.SetLayout(1);
  m_settings.SetSubchart(3);
  m_settings.SetShowTab(0);
  m_settings.SetInd(0);
  m_settings.SetShowInd(0);
  m_settings.SetShowBenchmark(0);
  CgoxDoc* doc = nullptr;
  // Under a parent of another class there is no document: the symbol then comes from the settings
  // and no history is restored. A blank query also falls back to the settings' symbol.
  if (auto* view = dynamic_cast<CChildViewWnd*>(GetParent())) doc = view->GetDocument();
  CString symbol = doc ? doc->GetUrlQuery() : CString();
  symbol.Trim();
  if (symbol.IsEmpty()) m_settings.GetSymbolID(&symbol);
  m_settings.SetSymbolID(symbol, TRUE, TRUE);
  if (doc) {
    // Only a record of this very address: the history's current record may still be another's.
    CNavRecord* record = doc->GetNavHistory().GetPendingRecord();
    // Addresses are compared without regard to case. A tag without "&" is refused by
    // RestoreViewState, whose result is ignored here, so the page's filter stays in force.
    if (record && record->GetUrlInfo().GetUrl().CompareNoCase(doc->GetUrlInfo().GetUrl()) == 0)
      RestoreViewState(record->GetUrlInfo().GetTag());
  }
  CTickPaneWnd::OnInitialUpdate();
  // This waits for the base class's update because the target is a window handle, and GetList
  // gives null while the list has none.
  if (CTickTSModuleWnd* shown = GetList()) m_page.SetFilterTarget(shown->m_hWnd);
  FireTradeDate();
}

// Two probes, since the fonts for Chinese text and for digits can differ in height; the taller one
// counts. Heights 20 and 18 give 20 * 108 / 100 = 21, plus 2, so 23.
int CTickPaneTSModuleWnd::GetTitleRowHeight(CDC* dc) {
  const int a = FontHeight(m_settings.GetLargerFont(0), dc, "國");
  const int b = FontHeight(m_settings.GetLargerFont(1), dc, "0");
  return std::max(a, b) * 108 / 100 + 2;
}

// With the eight rows and a title row of 23 this is 8 * 23 + 12 = 196. The minimum of 12 matters
// when no font can be measured: the title row is then just 2, and the page still gets 108.
int CTickPaneTSModuleWnd::GetPageHeight(CDC* dc) {
  return VURChequeRateDetailHtmlWnd::GetRowCount() * std::max(GetTitleRowHeight(dc), 12) + 12;
}

// Works from the top down: rc is the area still free, and each part cuts its share off before the
// list takes the rest. The layout argument is not used, and without a device context the pane
// measures with its own.
void CTickPaneTSModuleWnd::LayoutChildren(CDC* dc, int) {
  if (!m_hWnd) return;
  CClientDC own(this);
  CDC* use = dc ? dc : &own;
  RECT rc;
  GetClientRect(&rc);
  const int h = GetTitleRowHeight(use);
  // The title's 2 * h + 6 must equal the band height in Paint, or the printed title would not fit
  // the space kept for it. Limiting to rc.bottom keeps a low pane from getting negative heights.
  if (m_settings.GetShowTitle()) rc.top = std::min(rc.bottom, rc.top + 2 * h + 6);
  const int pageBottom = std::min(rc.bottom, rc.top + GetPageHeight(use));
  if (m_page.m_hWnd) m_page.MoveWindow(rc.left, rc.top, rc.right - rc.left, pageBottom - rc.top, TRUE);
  rc.top = pageBottom;
  if (m_settings.GetShowGroupInfo() && IsGroupBandShown()) LayoutGroupBand(use, rc);
  else ClearGroupBand();
  CTickSubWndTabStrip& tabs = GetTabCtrl();
  // OnInitialUpdate switches the tab setting off, so the strip stays hidden unless the setting is
  // turned on later. It also needs more than one kind to offer and more than 18 pixels of height
  // left.
  const BOOL tabShown = m_settings.GetShowTab() && GetOfferedKinds().size() > 1 && !IsFrameInFullScreenMode2(this);
  if (tabs.m_hWnd) {
    if (tabShown && rc.bottom - rc.top > 18) {
      const int align = m_settings.GetTabAlignType();
      const int top = align == 2 ? rc.bottom - 18 : rc.top;
      tabs.MoveWindow(rc.left, top, rc.right - rc.left, 18, TRUE);
      if (align == 2) rc.bottom -= 18;
      else rc.top += 18;
      tabs.ShowWindow(SW_SHOW);
    } else {
      tabs.ShowWindow(SW_HIDE);
    }
  }
  if (CTickChildWnd* list = GetChild(GetSlotKind(0)); list && list->m_hWnd)
    list->MoveWindow(rc.left, rc.top, rc.right - rc.left, std::max(0, static_cast<int>(rc.bottom - rc.top)), TRUE);
}

void CTickPaneTSModuleWnd::Draw(CDC* dc) {
  if (!dc || !IsPaneReady()) return;
  // The module names its symbol in the frame: no title band on screen.
  m_settings.SetShowTitle(0);
  CTickPaneWnd::Draw(dc);
}

void CTickPaneTSModuleWnd::OnPaint() {
  CPaneWnd::OnPaint();
  FireTradeDate();
  // Laid out after painting because Draw turns the title off; the page then moves up into the
  // space the title had.
  LayoutChildren(nullptr, m_settings.GetEffectiveLayout());
}

void CTickPaneTSModuleWnd::Paint(CDC* dc, int scale) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !scheme) return;
  RECT client;
  GetClientRect(&client);
  const int cx = client.right - client.left, cy = client.bottom - client.top;
  const BOOL preview = GetPaintHost()->IsInPrintPreview(this);
  CDC* mem = GetMemDC(cx, cy, !preview);
  CDC* target = mem ? mem : dc;
  // A memory picture is drawn in client pixels, hence scale 1; drawing straight to the given
  // context needs the caller's scale for the page's offset below.
  const int at = mem ? 1 : scale;
  target->FillSolidRect(&client, scheme->GetColor(kColBack));
  if (m_settings.GetShowTitle()) {
    const int h = GetTitleRowHeight(target);
    RECT band = {client.left, client.top, client.right, std::min<LONG>(client.bottom, client.top + 2 * h + 6)};
    target->FillSolidRect(&band, scheme->GetColor(kColBack));
    CFontRef* large = m_settings.GetLargerFont(0);
    CFontSelector fs(target, large ? large->GetFont() : nullptr);
    const COLORREF oldColour = target->SetTextColor(scheme->GetColor(kColTitleText));
    const int oldMode = target->SetBkMode(TRANSPARENT);
    CString name;
    if (auto* view = dynamic_cast<CChildViewWnd*>(GetParent()); view && view->GetDocument())
      name = view->GetDocument()->GetTitle();
    const int mid = (band.top + band.bottom) / 2;
    RECT upper = {band.left, band.top, band.right, mid};
    target->DrawText(name, &upper, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    CString date;
    date.LoadString(kStrDataDate);
    date += GetTradeDate();
    RECT lower = {band.left, mid, band.right - 26, band.bottom};
    target->DrawText(date, &lower, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // Mode and colour go back because the page, the band and the children are drawn on the same
    // context afterwards.
    target->SetBkMode(oldMode);
    target->SetTextColor(oldColour);
  }
  if (m_page.m_hWnd) {
    RECT r;
    m_page.GetWindowRect(&r);
    ScreenToClient(&r);
    // Viewport origins count in device units, so the page's client position is multiplied by the
    // scale: top 52 at scale 3 moves it 156. The offset adds to an origin already set, which keeps
    // the centring done by OnPrint.
    const CPoint old = target->OffsetViewportOrg(r.left * at, r.top * at);
    m_page.DrawPageForPrint(target, at);
    target->SetViewportOrg(old.x, old.y);
  }
  if (IsGroupBandShown() && GetBandRect().right > GetBandRect().left) {
    DrawBandFrame(target);
    DrawGroupItems(target);
    DrawGroupButton(target);
  }
  PaintChildren(target, at, FALSE);
  if (mem) BlitInTiles(dc, mem, 0, 0, cx, cy, preview);
}

// Goes to the default window procedure, bypassing the tick pane's own click handling.
void CTickPaneTSModuleWnd::OnLButtonDown(UINT, CPoint) { Default(); }

BOOL CTickPaneTSModuleWnd::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  CTickPaneWnd::OnMouseWheel(flags, delta, pt);
  return TRUE;
}

LRESULT CTickPaneTSModuleWnd::OnColorSet(WPARAM w, LPARAM l) {
  if (!IsPaneReady()) return 0;
  if (m_page.m_hWnd) m_page.SendMessage(kTickColorSetMsg, w, l);
  return CTickPaneWnd::OnColorSetMsg(w, l);
}

void CTickPaneTSModuleWnd::AddSymbolToUserList(const CString& symbol, const CString& list) {
  IStockMgr* mgr = g_pStockMgr;
  if (!mgr || symbol.IsEmpty()) return;
  // The guard lives until the function returns, so it covers the whole time the dialog is open.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, symbol, list);
}

BOOL CTickPaneTSModuleWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // A high word of 0 means a menu item or a button click. Accelerators carry 1 and controls' other
  // notifications their own codes; these go to the base class.
  if (HIWORD(wParam) == 0) {
    if ((id >= 3501 && id <= 4000) || id == 6729 || id == 6730) {
      // The frame's commands count as handled even when no frame is found, so they do not reach
      // the base class.
      if (CWnd* frame = ::FindOwnerFrame(this); frame && frame->m_hWnd) frame->SendMessage(WM_COMMAND, id, 0);
      return TRUE;
    }
    if (id == kCmdAddToList || id == kCmdAddToListToo) {
      if (GetStockKey()) RunCommand(id);
      return TRUE;
    }
    if (id >= kCmdFontUp && id <= kCmdFontReset) {
      RunCommand(id);
      if (m_page.m_hWnd) m_page.SendMessage(WM_COMMAND, id, 0);
      // Title row and page heights come from the fonts, so the parts are placed again after a size
      // change.
      LayoutChildren(nullptr, m_settings.GetEffectiveLayout());
      return TRUE;
    }
  }
  return CTickPaneWnd::OnCommand(wParam, lParam);
}

// ---- The view --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTickTSBaseModuleWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CTickTSBaseModuleWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(kTickColorSetMsg, OnPaneMessage)
  ON_MESSAGE(kTickRefreshMsg, OnPaneMessage)
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_UPDATE_COMMAND_UI_RANGE(6105, 6106, OnUpdateFontCmd)
END_MESSAGE_MAP()

int CTickTSBaseModuleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CChildViewWnd::OnCreate(cs) == -1) return -1;
  // A refused registration makes the creation fail, whereas a missing stock manager is tolerated.
  if (CStockMgr* mgr = CStockMgr::Get(); mgr && !mgr->AddNotifyWnd(m_hWnd)) return -1;
  if (!m_pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kPaneId)) return -1;
  return 0;
}

void CTickTSBaseModuleWnd::OnDestroy() {
  if (m_pane.m_hWnd) m_pane.DestroyWindow();
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  CChildViewWnd::OnDestroy();
}

void CTickTSBaseModuleWnd::OnInitialUpdate() {
  if (!m_pane.m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  // The pane gets its size first, so that its initial update already works with the final client
  // area.
  m_pane.MoveWindow(&rc, FALSE);
  m_pane.OnInitialUpdate();
}

void CTickTSBaseModuleWnd::OnSize(UINT type, int cx, int cy) {
  CChildViewWnd::OnSize(type, cx, cy);
  if (m_pane.m_hWnd) m_pane.MoveWindow(0, 0, cx, cy, TRUE);
}

CString CTickTSBaseModuleWnd::GetViewState() {
  CTickTSModuleWnd* list = GetList();
  return list ? list->GetFilterQuery() : CString();
}

BOOL CTickTSBaseModuleWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == 0 && id >= kCmdFontUp && id <= kCmdFontReset) {
    if (m_pane.m_hWnd) m_pane.SendMessage(WM_COMMAND, id, 0);
    return TRUE;
  }
  return CChildViewWnd::OnCommand(wParam, lParam);
}

void CTickTSBaseModuleWnd::OnUpdateFontCmd(CCmdUI* cmd) {
  if (CTickModeData* md = m_pane.GetTickModeData()) md->UpdateFontSizeCmdUI(cmd);
}

LRESULT CTickTSBaseModuleWnd::OnPaneMessage(WPARAM, LPARAM) {
  // One handler serves two messages, so the number is read from the message being handled. The
  // parameters are dropped: the pane receives zeros.
  const MSG* m = GetCurrentMessage();
  if (m_pane.m_hWnd && m) m_pane.SendMessage(m->message, 0, 0);
  return 1;
}

BOOL CTickTSBaseModuleWnd::OnMouseWheel(UINT, short delta, CPoint pt) {
  // A wheel the pane leaves comes back up to its parent, the view: it is not handed on again.
  if (m_pane.m_hWnd && !m_bForwardingWheel) {
    // SendMessage returns only when the pane has finished, so the flag covers the whole nested
    // call, and a wheel coming back up ends here instead of looping.
    m_bForwardingWheel = true;
    // The cast to WORD keeps the sign of the delta: -120 travels as 0xFF88 and reads back as -120.
    // The key flags are sent as 0.
    m_pane.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(pt.x, pt.y));
    m_bForwardingWheel = false;
  }
  return TRUE;
}

void CTickTSBaseModuleWnd::OnKeyDown(UINT key, UINT, UINT) {
  if (m_pane.m_hWnd) m_pane.SendMessage(WM_KEYDOWN, key, 0);
}

void CTickTSBaseModuleWnd::OnKeyUp(UINT key, UINT, UINT) {
  if (m_pane.m_hWnd) m_pane.SendMessage(WM_KEYUP, key, 0);
}

int CTickTSBaseModuleWnd::PrintScale(int w, int h, int horz, int vert) {
  if (w <= 0 || h <= 0) return 1;
  // Whole-number division throughout. On 4800 x 6800, a view of 800 x 600 has multiples 6 across
  // and 11 down, so width decides: 4500 / 800 = 5. A view of 400 x 600 has 12 and 11, so height
  // decides: 6400 / 600 = 10. Equal multiples go by width.
  const int s = vert / h < horz / w ? (vert - 400) / h : (horz - 300) / w;
  return s < 1 ? 1 : s;
}

CString CTickTSBaseModuleWnd::PrintTimeText(const CTime& t) { return ::PrintTimeText(t); }

void CTickTSBaseModuleWnd::OnPrint(CDC* dc, int kind, int, CPrintInfo* info) {
  if (!dc || !m_pane.m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  const int w = rc.right, h = rc.bottom;
  if (w <= 0 || h <= 0) return;
  const int s = PrintScale(w, h, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
  const int maxPage = info ? static_cast<int>(info->GetMaxPage()) : 0;
  // Without print info the count is 0, so info is not touched inside this block. Header and footer
  // are drawn before the mapping changes, in the context's own units.
  if (maxPage != 0) {
    CString title;
    if (CWnd* top = GetTopLevelParent()) top->GetWindowText(title);
    DrawPrintHeaderFooter(this, dc, title, static_cast<int>(info->m_nCurPage), maxPage, PrintTimeText(CTime::GetCurrentTime()));
  }
  const int saved = dc->SaveDC();
  // The mode must be set before the extents, which are ignored in the fixed mapping modes.
  // Afterwards one client pixel covers s device pixels both ways.
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(w, h);
  dc->SetViewportExt(w * s, h * s);
  // With a width of 800 at scale 5 on 4800 pixels, the left margin is (4800 - 4000) / 2 = 400.
  // Other kinds keep the current origin.
  if ((kind & 0xffff) == 1 || (kind & 0xffff) == 2) dc->SetViewportOrg((dc->GetDeviceCaps(HORZRES) - w * s) / 2, 200);
  m_pane.Paint(dc, s);
  dc->RestoreDC(saved);
}
