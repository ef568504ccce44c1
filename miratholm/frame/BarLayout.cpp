// The bars that follow the active desktop's kind and print preview. The report desktop shows the
// match-report toolbar instead of the page desktops' bars, the special desktops the HTML toolbar
// without the menu bar, and print preview neither menu, toolbars nor status bar. Each of these
// states keeps the bars that were shown before it and gives them back when it ends, so one
// state never restores what another one hid.
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradePane.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

constexpr int kPageDesktopKind = 1;
constexpr int kReportDesktopKind = 2;
[[maybe_unused]] constexpr int kTradeDesktopKind = 3;
constexpr int kHelpPane = 6704;
constexpr int kMatchReportToolBar = 7001;
constexpr int kHtmlToolBar = 7010;
constexpr UINT kFrameIcon = 2;

bool IsSpecialDesktopKind(int kind) { return kind >= 4 && kind <= 6; }

// The ordinary toolbars a special layout hides: the function toolbars, the custom toolbars and
// the floating symbol-entry toolbar.
bool IsOrdinaryToolBar(int id) { return (id >= 6992 && id <= 6995) || id == 6997 || id == 6998 || id == 7000; }

// Whether the trade pane (first) and the report pane were shown when print preview began: 1 shown
// and hidden for the preview, 0 not shown, -1 nothing remembered. One preview at a time.
int g_previewTradePane = -1;
int g_previewReportPane = -1;

}  // namespace

void CMainFrame::KeepShownBars(std::vector<std::pair<CXTPToolBar*, BOOL>>& store) const {
  CXTPCommandBars* bars = GetCommandBars();
  store.clear();
  for (int i = 0; bars != nullptr && i < bars->GetCount(); ++i) {
    CXTPToolBar* bar = bars->GetAt(i);
    if (bar != nullptr && bar->GetBarID() != kIdFullScreenToolBar) store.emplace_back(bar, bar->IsVisible());
  }
}

void CMainFrame::GiveBackShownBars(const std::vector<std::pair<CXTPToolBar*, BOOL>>& store) {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return;
  for (const auto& [bar, visible] : store) {
    // Only bars that still exist: a bar rebuilt meanwhile keeps its own state.
    for (int i = 0; i < bars->GetCount(); ++i) {
      if (bars->GetAt(i) == bar) {
        bar->SetVisible(visible);
        break;
      }
    }
  }
}

void CMainFrame::HideOrdinaryToolBars() {
  CXTPCommandBars* bars = GetCommandBars();
  for (int i = 0; bars != nullptr && i < bars->GetCount(); ++i) {
    CXTPToolBar* bar = bars->GetAt(i);
    if (bar != nullptr && IsOrdinaryToolBar(bar->GetBarID())) bar->SetVisible(FALSE);
  }
}

void CMainFrame::ShowBar(int nBarId, BOOL bShow) {
  CXTPCommandBars* bars = GetCommandBars();
  if (CXTPToolBar* bar = bars != nullptr ? bars->GetToolBar(nBarId) : nullptr) bar->SetVisible(bShow);
}

void CMainFrame::ShowMenuBar(BOOL bShow) {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars != nullptr && bars->GetMenuBar() != nullptr) bars->GetMenuBar()->SetVisible(bShow);
}

void CMainFrame::HideHelpPaneForLayout() {
  m_bHelpPaneBeforeLayout = IsHelpPaneShown(kHelpPane);
  if (m_bHelpPaneBeforeLayout) ToggleHelpPane(kHelpPane, FALSE);
}

void CMainFrame::RestoreHelpPaneAfterLayout() {
  if (m_bHelpPaneBeforeLayout && !IsHelpPaneShown(kHelpPane)) ToggleHelpPane(kHelpPane, TRUE);
  m_bHelpPaneBeforeLayout = FALSE;
}

void CMainFrame::SetMatchReportBars(int nKind) {
  if (!m_hWnd) return;
  SendMessage(WM_SETREDRAW, FALSE);
  if (nKind == kReportDesktopKind) {
    if (m_nDesktopLayout == kPageDesktopKind) KeepShownBars(m_layoutBarState);
    ShowMenuBar(FALSE);
    HideHelpPaneForLayout();
    HideOrdinaryToolBars();
    ShowBar(kMatchReportToolBar, TRUE);
    if (CXTPToolBar* favourites = GetFavoritesBar()) favourites->SetVisible(FALSE);
    m_nDesktopLayout = kReportDesktopKind;
  } else if (m_nDesktopLayout == kReportDesktopKind) {
    ShowBar(kMatchReportToolBar, FALSE);
    ShowMenuBar(TRUE);
    GiveBackShownBars(m_layoutBarState);
    ApplyDisplayModeBars();
    RestoreHelpPaneAfterLayout();
    m_nDesktopLayout = kPageDesktopKind;
  }
  SendMessage(WM_SETREDRAW, TRUE);
  // What changed while the frame drew nothing, its caption included, is drawn now.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CMainFrame::SetHtmlBarLayout(int nKind) {
  if (!m_hWnd) return;
  SendMessage(WM_SETREDRAW, FALSE);
  if (IsSpecialDesktopKind(nKind)) {
    if (m_nDesktopLayout == kPageDesktopKind) KeepShownBars(m_layoutBarState);
    // The special desktops have no trade panes beside them: the switch goes with its panes, and
    // each pane's state is kept to be given back.
    if (m_wndStatusBar.IsTradePaneSwitchShown()) m_wndStatusBar.ShowTradePaneSwitch(FALSE, 3, FALSE);
    ShowMenuBar(FALSE);
    // The HTML toolbar carries the top menus the hidden menu bar would show; it is filled on every
    // special kind but shows only on kinds 5 and 6.
    ShowHtmlTopMenus(nKind - 4);
    ShowBar(kHtmlToolBar, nKind != 4);
    HideHelpPaneForLayout();
    HideOrdinaryToolBars();
    if (CXTPToolBar* symbols = GetSymbolToolBar()) symbols->SetVisible(FALSE);
    m_nDesktopLayout = nKind;
  } else if (IsSpecialDesktopKind(m_nDesktopLayout)) {
    if (m_wndStatusBar.GetTradePaneSwitch() != nullptr && !m_wndStatusBar.IsTradePaneSwitchShown())
      m_wndStatusBar.ShowTradePaneSwitch(TRUE, 3, FALSE);
    ShowMenuBar(TRUE);
    ShowBar(kHtmlToolBar, FALSE);
    GiveBackShownBars(m_layoutBarState);
    ApplyDisplayModeBars();
    RestoreHelpPaneAfterLayout();
    m_nDesktopLayout = kPageDesktopKind;
  }
  SendMessage(WM_SETREDRAW, TRUE);
}

void CMainFrame::SetPreviewBars(BOOL bRestore) {
  if (!m_hWnd) return;
  CTradePaneMgr* panes = GetDockingPaneManager();
  if (!bRestore) {
    KeepShownBars(m_previewBarState);
    ShowMenuBar(FALSE);
    HideStatusBar();
    HideOrdinaryToolBars();
    if (panes != nullptr) {
      // The side panes go through their status-bar switches, which then read right again.
      if (panes->FindPane(kIdFirstTradePane) != nullptr) {
        g_previewTradePane = panes->IsTradePaneShown(static_cast<int>(kIdFirstTradePane)) ? 1 : 0;
        if (g_previewTradePane == 1) m_wndStatusBar.ToggleTradePane();
      }
      if (panes->FindPane(kIdTradeReportPane) != nullptr) {
        g_previewReportPane = panes->IsTradePaneShown(static_cast<int>(kIdTradeReportPane)) ? 1 : 0;
        if (g_previewReportPane == 1) m_wndStatusBar.ToggleReportPane();
      }
    }
  } else {
    GiveBackShownBars(m_previewBarState);
    RestoreStatusBar();
    if (panes != nullptr && g_previewTradePane == 1) m_wndStatusBar.ToggleTradePane();
    if (panes != nullptr && g_previewReportPane == 1) m_wndStatusBar.ToggleReportPane();
    g_previewTradePane = g_previewReportPane = -1;
    if (HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kFrameIcon))) SetIcon(icon, TRUE);
  }
  RecalcLayout();
}
