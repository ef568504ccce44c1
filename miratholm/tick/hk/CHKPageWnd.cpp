/*
 * Builds the Hong Kong page from modules at indices 0 to 9 and keeps them in step with one symbol.
 * Changing the symbol creates the modules, lays them out and then tells them of the change; layout
 * needs a stock key and moves only windows that exist. Data notifications, refreshes and two
 * timers reach the modules through GetModule, whose index ties a module to its class and
 * rectangle. Modules 5 and 8 are tab containers, and their selected tabs travel as text through
 * GetTabState and RestoreTabState. Two free functions pass a symbol from a window to its enclosing
 * pane or the desktop frame.
 */
#include "miratholm/tick/hk/CHKPageWnd.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "miratholm/tick/hk/CTabContainerWnd.h"
#include "miratholm/tick/hk/CTickBidAskWnd.h"
#include "miratholm/tick/hk/CTickCreditRateWnd.h"
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"
#include "miratholm/tick/hk/CTickKHKModuleWnd.h"
#include "miratholm/tick/hk/CTickHKBrokerWnd.h"
#include "miratholm/tick/hk/CTickHKWnd.h"
#include "miratholm/tick/hk/CTickHKModuleListWnds.h"
#include "miratholm/tick/hk/CTickHKModulePVHTableWnd1.h"
#include "miratholm/tick/hk/CTickNewsHKModuleWnd.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"
#include "miratholm/tick/hk/CTickQuoteHKModuleWnd.h"
#include "miratholm/tick/hk/CTickQuoteHKModule_1Wnd.h"
#include "miratholm/tick/hk/CTickRSInfoHKModuleWnd.h"
#include "miratholm/tick/hk/CTickSymbolInfoWnd.h"
#include "miratholm/tick/hk/CTickTSHKModuleWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/resstrings.h"

IMPLEMENT_DYNCREATE(CHKPageWnd, CTickPaneWnd)

BEGIN_MESSAGE_MAP(CHKPageWnd, CTickPaneWnd)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnPageDataNotify)
  ON_MESSAGE(kTickToolsEnableMsg, OnPaneToolsNotify)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrNoModules = 35083;

}  // namespace

// With a symbol stored from the start, OnShowPane has one to apply before another is chosen.
CHKPageWnd::CHKPageWnd() {
  m_settings.SetSymbolID("0005.hk", TRUE, TRUE);
  m_settings.SetFontSize(GetDefaultFontSize());
  m_settings.SetLayout(kLayout);
  m_settings.SetShowBenchmark(1);
  m_settings.SetShowTab(0);
  m_settings.SetShowInd(0);
  m_settings.SetShowTitle(0);
}

// Kinds count from 1 while GetModule counts from 0, so kind 6 is module 5 and kind 9 is module 8.
// The order must match the rectangles in CalcPageLayout and the casts by index in the other
// methods.
CRuntimeClass* CHKPageWnd::GetChildWndClass(int kind) {
  // Column one: the 22 quote values over the symbol information; column two: the time and sales, the trade-side ratio and
  // the five levels; the right half: the broker queue and the intraday chart.
  switch (kind) {
    case 1: return RUNTIME_CLASS(CTickQuoteHKModule_1Wnd);
    case 2: return RUNTIME_CLASS(CTickSymbolInfoWnd);
    case 3: return RUNTIME_CLASS(CTickTSHKModuleWnd);
    case 4: return RUNTIME_CLASS(CTickQuoteHKModuleWnd);
    case 5: return RUNTIME_CLASS(CTickBidAskWnd);
    case 6: return RUNTIME_CLASS(CTabContainerWnd);
    case 7: return RUNTIME_CLASS(CTickCreditRateWnd);
    case 8: return RUNTIME_CLASS(CTickHKBrokerWnd);
    case 9: return RUNTIME_CLASS(CTabContainerWnd);
    case 10: return RUNTIME_CLASS(CTickNewsHKModuleWnd);
    default: return nullptr;
  }
}

// Expects a client area starting at 0,0, where W is both the column width and the second column's
// left edge. For 1000 by 800 and g 15, H and A are 740 and W is 250: module 0 ends at y 647 and
// module 1 at 740, and the second column breaks at 185, 259 and 481. Tops reuse the bottom above
// them, so integer rounding leaves no gaps.
void CHKPageWnd::CalcPageLayout(const RECT& c, int g, RECT out[kChildCount]) {
  const int L = c.left, T = c.top, R = c.right, B = c.bottom;
  const int H = B - (3 * g + 15), A = H - T, W = (R - L) / 4;
  out[0] = RECT{L, T, W, T + A * 7 / 8};
  out[1] = RECT{L, out[0].bottom, W, A};
  out[2] = RECT{W, T, 2 * W, T + A / 4};
  out[3] = RECT{W, out[2].bottom, 2 * W, out[2].bottom + A / 10};
  out[4] = RECT{W, out[3].bottom, 2 * W, out[3].bottom + A * 6 / 20};
  out[5] = RECT{W, out[4].bottom, 2 * W, H};
  // Below a height of 4 * g + 21 (81 for g 15) this strip gets no height; otherwise it is g + 6
  // high, here 21.
  out[6] = RECT{2 * W, T, R, B - T < 4 * g + 21 ? T : T + g + 6};
  // In the same example this is (800 - 60 - 9) / 2 = 365 high, from 21 to 386, and the second tab
  // container takes the rest down to 740.
  out[7] = RECT{2 * W, out[6].bottom, R, out[6].bottom + (B - T - 4 * g - 9) / 2};
  out[8] = RECT{2 * W, out[7].bottom, R, H};
  // In a very short area A turns negative, -20 for height 40 and g 15; the maximum then keeps the
  // top at 0.
  out[9] = RECT{L, std::max(A, T), R, B};
}

void CHKPageWnd::LayoutPage() {
  if (!m_hWnd || !GetStockKey()) return;
  CTickChildWnd* first = nullptr;
  for (int i = 0; i < kChildCount && !first; ++i) first = GetModule(i);
  if (!first) {
    GetCommonHost()->AppMessageBoxId(this, kStrNoModules, 0);
    return;
  }
  CClientDC dc(this);
  // The heights come from whichever module exists first, and the taller of the two fonts sizes the
  // strips. A font change therefore needs a new layout.
  const int text = first->GetFontHeight(&dc, 0, FALSE, TRUE), digit = first->GetFontHeight(&dc, 1, FALSE, TRUE);
  const int g = std::max(text, digit);
  RECT client;
  GetClientRect(&client);
  RECT rc[kChildCount];
  CalcPageLayout(client, g, rc);
  // Small client areas can yield rectangles whose bottom lies above their top, so negative sizes
  // become zero.
  for (int i = 0; i < kChildCount; ++i)
    if (CTickChildWnd* c = GetModule(i); c && c->m_hWnd)
      c->MoveWindow(rc[i].left, rc[i].top, std::max<int>(0, rc[i].right - rc[i].left), std::max<int>(0, rc[i].bottom - rc[i].top));
}

// Can be called repeatedly: a container that already has its first tab is left alone. FALSE means
// that module 8 is not a tab container. Unused slots take a null class and caption -1.
BOOL CHKPageWnd::CreateModuleTabs() {
  // The second tab container: the derivatives (39068), the related symbols (39069), the intraday
  // chart (39051) and the K-line chart (39058); without a kept tab it opens on the derivatives.
  // The first tab container: the named price levels (39056) and the price-volume table (39071).
  if (auto* first = dynamic_cast<CTabContainerWnd*>(GetModule(5)); first && !first->GetTabWnd(0)) {
    CRuntimeClass* const classes[CTabContainerWnd::kTabs] = {RUNTIME_CLASS(CTickRSInfoHKModuleWnd),
                                                            RUNTIME_CLASS(CTickHKModulePVHTableWnd1),
                                                            nullptr, nullptr};
    const int captions[CTabContainerWnd::kTabs] = {39056, 39071, -1, -1};
    first->SetTabs(classes, captions);
  }
  auto* tabs = dynamic_cast<CTabContainerWnd*>(GetModule(8));
  if (!tabs) return FALSE;
  if (tabs->GetTabWnd(0)) return TRUE;
  CRuntimeClass* const classes[CTabContainerWnd::kTabs] = {RUNTIME_CLASS(CTickHKModuleDerivedWnd),
                                                          RUNTIME_CLASS(CTickHKModuleCompareWnd),
                                                          RUNTIME_CLASS(CTickChartHKModuleWnd), RUNTIME_CLASS(CTickKHKModuleWnd)};
  const int captions[CTabContainerWnd::kTabs] = {39068, 39069, 39051, 39058};
  tabs->SetTabs(classes, captions);
  return TRUE;
}

LRESULT CHKPageWnd::OnPaneToolsNotify(WPARAM, LPARAM lParam) {
  // The page has no slots of its own: its tab containers pass the notice to the module shown.
  for (int i = 0; i < kChildCount; ++i)
    if (auto* tabs = dynamic_cast<CTabContainerWnd*>(GetModule(i)); tabs && tabs->m_hWnd)
      tabs->SendMessage(kTickToolsEnableMsg, 13, lParam);
  return 0;
}

CTickChildWnd* CHKPageWnd::GetChartWnd() {
  // A visible active chart wins over the one in the tab container.
  if (CTickChildWnd* chart = GetActiveChart(); chart && chart->IsWindowVisible()) return chart;
  // The chart the second container shows; none while it shows a list.
  auto* tabs = dynamic_cast<CTabContainerWnd*>(GetModule(8));
  if (!tabs || !tabs->GetSafeHwnd()) return CTickPaneWnd::GetChartWnd();
  CTickChildWnd* chart = tabs->GetCurWnd();
  const bool isChart = dynamic_cast<CTickChartHKModuleWnd*>(chart) || dynamic_cast<CTickKHKModuleWnd*>(chart);
  // A null current window fails both casts above, so it is never dereferenced here.
  return isChart && chart->GetSafeHwnd() && chart->IsWindowVisible() ? chart : nullptr;
}

// Writes the number of live tab containers, a semicolon, then "index,tab#" for modules 5 and 8.
// With tab 1 in module 5 and tab 2 in module 8 the text is "2;5,1#8,2#".
CString CHKPageWnd::GetTabState() {
  CString entries;
  int count = 0;
  for (int i = 0; i < kChildCount; ++i) {
    auto* tabs = dynamic_cast<CTabContainerWnd*>(GetModule(i));
    if (!tabs || !tabs->m_hWnd) continue;
    ++count;
    if (i != 5 && i != 8) continue;
    CString e;
    e.Format("%d%s%d", i, ",", tabs->GetCurTab());
    entries += e + "#";
  }
  CString state;
  state.Format("%d%s", count, ";");
  return state + entries;
}

// Only fills the map; ShowModules does the selecting, so this has to run before it. Text without a
// semicolon leaves the map empty.
void CHKPageWnd::RestoreTabState(const CString& state) {
  m_selectedTabs.clear();
  const int semi = state.Find(';');
  if (semi < 0) return;
  const int count = std::atoi(state.Left(semi));
  int at = semi + 1;
  for (int n = 0; n < count; ++n) {
    const int comma = state.Find(',', at), hash = state.Find('#', at);
    // The count may exceed the entries present, so parsing also ends at the first missing or
    // misplaced separator and keeps what was read. In "2;5,1#8,2#" the first pass finds the comma
    // at 3 and the hash at 5, stores tab 1 for module 5 and goes on at 6.
    if (comma < 0 || hash < 0 || hash < comma) break;
    m_selectedTabs[static_cast<unsigned>(std::atoi(state.Mid(at, comma - at)))] = std::atoi(state.Mid(comma + 1, hash - comma - 1));
    at = hash + 1;
  }
}

int CHKPageWnd::GetRestoredTab(int index) const {
  auto it = m_selectedTabs.find(static_cast<unsigned>(index));
  return it == m_selectedTabs.end() ? -1 : it->second;
}

void CHKPageWnd::ShowModules() {
  // The tabs must be in place before SelectTab below can pick one of them.
  CreateModuleTabs();
  for (int i = 0; i < kChildCount; ++i) {
    CTickChildWnd* c = GetModule(i);
    if (!c) continue;
    if (!c->EnsureCreated(this, i)) continue;
    // A container opens on the tab the history kept for it.
    if (auto* tabs = dynamic_cast<CTabContainerWnd*>(c); tabs && GetRestoredTab(i) >= 0) tabs->SelectTab(GetRestoredTab(i));
    c->ShowWindow(SW_SHOW);
    c->OnShowChanged(TRUE);
  }
}

// The modules and timers wait for a parent window. The timers run every 5 seconds and twice a
// second.
void CHKPageWnd::OnInitialUpdate() {
  CTickPaneWnd::OnInitialUpdate();
  if (GetParent()) {
    ShowModules();
    LayoutPage();
    SetTimer(kTimerRotate, 5000, nullptr);
    SetTimer(kTimerRefresh, 500, nullptr);
  }
  Invalidate();
}

// FALSE means the symbol was refused: it is empty, or the page is locked and force is not set. An
// unforced change to the current symbol returns TRUE without reloading, and case is ignored, so
// "0005.HK" matches "0005.hk".
BOOL CHKPageWnd::ChangePageSymbol(const CString& symbol, BOOL force) {
  if (symbol.IsEmpty()) return FALSE;
  if (m_settings.IsSymbolLocked() && !force) return FALSE;
  CString current;
  m_settings.GetSymbolID(&current);
  if (force || current.CompareNoCase(symbol) != 0) {
    m_settings.SetSymbolID(symbol, TRUE, TRUE);
    ChangeSymbol(TRUE);
    // Modules are created before the layout, which skips missing windows, and before the notices
    // below, which do the same.
    ShowModules();
    LayoutPage();
    for (CTickChildWnd* c : m_pStrip)
      if (c && c->m_hWnd) c->OnSymbolChanged();
    for (int i = 0; i < kChildCount; ++i)
      if (CTickChildWnd* c = GetModule(i); c && c->m_hWnd) c->OnSymbolChanged();
    Invalidate();
    UpdateWindow();
  }
  return TRUE;
}

void CHKPageWnd::RefreshAll() {
  if (CStockKey* key = GetStockKey()) {
    // Buffers are cleared before the new requests, so that the clearing cannot discard what those
    // requests bring in.
    key->ClearBuffer(15);
    key->UpdateQuote();
    key->UpdateTick(1, 0, 0);
    key->UpdateData(15);
  }
  for (CTickChildWnd* c : m_pStrip)
    if (c && c->m_hWnd) c->RedrawNow();
  for (int i = 0; i < kChildCount; ++i)
    if (CTickChildWnd* c = GetModule(i); c && c->m_hWnd) c->RedrawNow();
  Invalidate();
}

void CHKPageWnd::OnShowPane(BOOL shown) {
  CTickPaneWnd::OnShowPane(shown);
  if (shown) {
    CString symbol;
    m_settings.GetSymbolID(&symbol);
    // Forced, because the stored symbol equals the current one and would otherwise count as no
    // change; this also passes a symbol lock.
    if (!symbol.IsEmpty()) ChangePageSymbol(symbol, TRUE);
  }
}

LRESULT CHKPageWnd::OnPageDataNotify(WPARAM kind, LPARAM data) {
  if (!GetStockKey()) return 0;
  // The pane handles the notification first, since its result is handed to the modules along with
  // the data.
  const LRESULT mine = DataNotify(kind, data);
  // Every module hears of every notification: the page has no layout slots.
  for (CTickChildWnd* c : m_pStrip)
    if (c && c->m_hWnd) c->OnHalpDataNotify(kind, data, static_cast<BOOL>(mine));
  for (int i = 0; i < kChildCount; ++i)
    if (CTickChildWnd* c = GetModule(i); c && c->m_hWnd) c->OnHalpDataNotify(kind, data, static_cast<BOOL>(mine));
  return mine;
}

// The casts make a tick harmless when a module is absent or of another class. Other timer ids go
// to the base class.
void CHKPageWnd::OnTimer(UINT_PTR id) {
  if (id == kTimerRotate) {
    if (auto* c = dynamic_cast<CTickNoToolChildWnd*>(GetModule(6)); c && c->m_hWnd) c->OnRotateTick();
    return;
  }
  if (id == kTimerRefresh) {
    if (auto* ts = dynamic_cast<CTickTSHKModuleWnd*>(GetModule(2)); ts && ts->m_hWnd) ts->RepaintNow();
    if (auto* q = dynamic_cast<CTickQuoteHKModuleWnd*>(GetModule(3)); q && q->m_hWnd) q->RefreshPendingRatio();
    if (auto* t = dynamic_cast<CTickNoToolChildWnd*>(GetModule(5)); t && t->m_hWnd) t->OnRefreshTick();
    return;
  }
  CTickPaneWnd::OnTimer(id);
}

void CHKPageWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimised window reports a size of 0 by 0; skipping it keeps the modules' last layout.
  if (cx > 0 && cy > 0) LayoutPage();
}

void CHKPageWnd::OnDestroy() {
  KillTimer(kTimerRotate);
  KillTimer(kTimerRefresh);
  CTickPaneWnd::OnDestroy();
}

void CHKPageWnd::OnContextMenu(CWnd*, CPoint pt) {
  // The parent receives the page's own handle as the clicked window, with the screen point
  // unchanged. Posting lets this handler return before any menu opens.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(pt.x, pt.y));
}

void CHKPageWnd::Draw(CDC* dc) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  RECT client;
  GetClientRect(&client);
  if (!scheme || !IsPaneReady() || client.right <= 0 || client.bottom <= 0) return;
  RECT box;
  dc->GetClipBox(&box);
  // An empty clip box falls back to the whole client area.
  if (box.right <= box.left || box.bottom <= box.top) box = client;
  dc->FillSolidRect(&box, scheme->GetColor(20));
}

// Draws the modules into a foreign DC by moving the viewport origin to each one in turn. The
// origin is in device units, hence the scaling: at scale 3 a module at 250,185 starts at 750,555.
// The opposite offset afterwards must match exactly, or later modules would drift.
void CHKPageWnd::Paint(CDC* dc, int scale) {
  if (!dc) return;
  for (int i = 0; i < kChildCount; ++i) {
    CTickChildWnd* c = GetModule(i);
    if (!c || !c->m_hWnd) continue;
    RECT rc;
    c->GetWindowRect(&rc);
    ScreenToClient(&rc);
    if (rc.right <= rc.left || rc.bottom <= rc.top) continue;
    dc->OffsetViewportOrg(scale * rc.left, scale * rc.top);
    c->DrawBackground(dc, scale);
    dc->OffsetViewportOrg(-scale * rc.left, -scale * rc.top);
  }
}

// Looks at the grandparent of from, and one level higher when that is a CTickHKWnd. NULL when the
// window reached is not a pane or has no page view.
CPaneWnd* HandOverPane(CWnd* from) {
  CWnd* up = from && from->GetParent() ? from->GetParent()->GetParent() : nullptr;
  if (auto* hk = dynamic_cast<CTickHKWnd*>(up)) up = hk->GetParent();
  auto* pane = dynamic_cast<CPaneWnd*>(up);
  return pane && pane->GetPageViewWnd() ? pane : nullptr;
}

// An enclosing pane takes precedence, and the frame is then not involved. Without a pane the frame
// gets the symbol as entry text, and applies it to the current view only when apply is set. With
// neither, nothing happens.
void HandOverSymbol(CWnd* from, const CString& symbol, BOOL apply) {
  if (symbol.IsEmpty() || !from) return;
  if (CPaneWnd* pane = HandOverPane(from)) {
    pane->SyncSymbolToPage(&symbol, apply, TRUE, CString(), -1);
    return;
  }
  if (IDesktopFrame* frame = FindDesktopFrame(from)) {
    frame->StartSymbolEntryText(symbol, FALSE, 0, -1, 0);
    if (apply) frame->ApplySymbolToCurrentView(symbol);
  }
}
