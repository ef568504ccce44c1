// The frame's command gate: before the session is logged in the frame's commands do nothing and
// their items are disabled, except the login commands (the file menu's logout logs in then), the
// desktop commands, refresh and exit.
// Refresh (6203) and exit (57665) are the frame's own: they run before any view is asked.
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "platform/mfc/CCmdUI.h"

namespace {

constexpr UINT kCmdSessionLogin = 1940;   // the session window's login
constexpr UINT kCmdSessionDialog = 1912;  // the session window's login settings
constexpr UINT kCmdRefresh = 6203;
constexpr UINT kMsgRefresh = 0x605;       // to the view's windows: show the data again
constexpr int kHKModule = 16;             // the Hong Kong module view

// Items that stay enabled before the login though their commands are held back (the login
// commands, the page-link pop-up, the trade menus' pop-ups).
BOOL StaysEnabledBeforeLogin(UINT nID) {
  switch (nID) {
    case kCmdSessionLogin:
    case kCmdSessionDialog:
    case 6258:
    case 7007:
    case 7008:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOL CMainFrame::IsSessionLoggedIn() {
  const auto& loggedIn = GetMainFrameServiceHooks().sessionLoggedIn;
  return !loggedIn || loggedIn();
}

BOOL CMainFrame::IsAlwaysAllowedCommand(UINT nID) {
  return (nID >= kCmdFirstDesktop && nID <= kCmdLastDesktop) || nID == kCmdShowTradeDesktop ||
         nID == kCmdReportMainPage || nID == kCmdRefresh || nID == kCmdExit;
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  if (!IsSessionLoggedIn() && nID != kCmdSessionLogin && nID != kCmdSessionDialog && nID != kCmdLogout &&
      !IsAlwaysAllowedCommand(nID))
    return TRUE;  // taken, without effect
  if (nID == kCmdRefresh) {
    RefreshCurrentView();
    return TRUE;
  }
  if (nID == kCmdExit) {
    OnExit();
    return TRUE;
  }
  return CXTPMDIFrameWnd::OnCommand(wParam, lParam);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The status bar's panes show their state whatever the login; every other item asked for its
  // state before the login is answered here.
  // The file menu's logout item reads and works as the login while nobody is in: its own handler
  // answers.
  if (nCode == (int)CN_UPDATE_COMMAND_UI && pExtra != nullptr && !IsAlwaysAllowedCommand(nID) && nID != kCmdLogout &&
      !(m_wndStatusBar.GetSafeHwnd() != nullptr && m_wndStatusBar.FindPane(nID) != nullptr) && !IsSessionLoggedIn()) {
    static_cast<CCmdUI*>(pExtra)->Enable(StaysEnabledBeforeLogin(nID));
    return TRUE;
  }
  return CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::RefreshCurrentView() {
  CView* pView = GetCurrentView();
  if (pView == nullptr || pView->GetSafeHwnd() == nullptr) return FALSE;
  // A chart that is tracking the mouse lets go first.
  if (CWnd* chart = GetActiveToolPane()) chart->SendMessage(WM_CANCELMODE);
  // The Hong Kong module view refreshes every window of its page itself: its windows told as
  // well would ask for their data twice.
  auto* view = dynamic_cast<CgoxView*>(pView);
  CgoxDoc* doc = view != nullptr ? view->GetGoxDoc() : nullptr;
  CWnd* hosted = view != nullptr ? view->GetHostedWnd() : nullptr;
  if (doc != nullptr && doc->GetUrlInfo().GetScheme() == kSchemeModule && doc->GetModuleId() == kHKModule &&
      hosted != nullptr && hosted->GetSafeHwnd() != nullptr) {
    hosted->SendMessage(kMsgRefresh, 0, 0);
    return TRUE;
  }
  pView->SendMessageToDescendants(kMsgRefresh, 0, 0, TRUE, FALSE);
  return TRUE;
}
