// The main frame's first show, the frame actions other parts of the program ask of it (0x5B1),
// a settings change (9253), and what a trade service's login or logout changes in the frame: its
// menus and the kept bars.
#include <cstdlib>
#include <cstring>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CMonitorInfo.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/system/ShellCmd.h"
#include "miratholm/docview/CGoxPreviewView.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/codepage.h"
#include "platform/user/monitor.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

// The session notice of a trade connection's state: its text is "<state> <trade-pane key>".
constexpr int kSessionMessageTradeState = 18;
constexpr int kSessionMessageTextOffset = 76;
constexpr size_t kSessionRecordSize = 512;
constexpr int kTradeStateLoggedIn = 2;
constexpr int kTradeStateLoggedOut = 0;

// Kinds of the data notice that concern the menus, and the size of its record.
constexpr WPARAM kDataNoticeMenuConfig = 12, kDataNoticeNewsProviders = 16, kDataNoticeGroupKind = 13,
                 kDataNoticeGroup = 14;
constexpr size_t kDataNoticeRecordSize = 472;

}  // namespace

// ---- Placement ----------------------------------------------------------------------------------

BOOL CMainFrame::LoadPlacement(RECT* pRect) {
  if (pRect == nullptr) return FALSE;
  // The free monitor is judged by the frames as they stand now, this one left out: the scan of
  // the last frame's show saw that frame where it was made, not where it went, and still counts
  // frames closed since.
  CMonitorInfo* monitors = GetMonitorObject();
  monitors->EnumFrameWindows();
  CWinApp* app = AfxGetApp();
  int last = app != nullptr ? static_cast<int>(app->GetProfileInt(GetSettingSection(), "LastMonitor", -1)) : -1;
  if (last < 0 || last >= monitors->GetMonitorCount()) last = -1;
  const int chosen = monitors->FindFreeMonitor(last, m_nFrameIndex);
  return chosen >= 0 && monitors->GetWorkRect(chosen, pRect);
}

int CMainFrame::GetFrameMonitor() const {
  if (m_hWnd == nullptr) return -1;
  return GetMonitorObject()->FindMonitorOfWindow(m_hWnd);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CXTPMDIFrameWnd::OnGetMinMaxInfo(lpMMI);
  // Among several monitors a frame is never tracked larger than its own monitor and its borders.
  const CMonitorInfo* monitors = GetMonitorObject();
  RECT monitor;
  if (lpMMI == nullptr || monitors->GetMonitorCount() < 2 ||
      !monitors->GetMonitorRect(monitors->FindMonitorOfWindow(m_hWnd), &monitor))
    return;
  lpMMI->ptMaxTrackSize.x = monitor.right - monitor.left + 12;
  lpMMI->ptMaxTrackSize.y = monitor.bottom - monitor.top + 12;
}

// ---- The first show ----------------------------------------------------------------------------

BOOL CMainFrame::ShowNewFrame(int nOpenMode, CWnd* pCopyFrom) {
  if (m_hWnd == nullptr || m_desktopFrames.empty()) return FALSE;
  // The desktops were made with the window; the bars come as the user left them, else as they
  // start.
  const BOOL saved = LoadBarState();
  if (!saved) ResetToolBars();
  m_bStatusBarVisible = !m_wndStatusBar.GetSafeHwnd() || (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0;
  ArrangeToolBars(saved);
  LoadSettings();
  PostReportSettingsReloaded();
  const BOOL loggedIn = VornIsLogin();
  if ((nOpenMode == 0 || nOpenMode == 1) && loggedIn) {
    SwitchDesktop(0, FALSE, FALSE);
    ShowDocumentInHelpPane();
  }
  if (nOpenMode != 0 && loggedIn) m_bFirstLoginDone = TRUE;
  // A frame opened from another takes that frame's place, any other the work area of a monitor
  // no frame stands on (the one of the last close first); the place is fitted onto the free
  // monitor that holds most of it (the first free one when none does). Without a place (every
  // monitor has a frame) the frame is maximised where it was made.
  CRect rc;
  BOOL place = TRUE;
  if (pCopyFrom != nullptr && pCopyFrom->GetSafeHwnd() != nullptr && pCopyFrom->GetSafeHwnd() != m_hWnd)
    pCopyFrom->GetWindowRect(&rc);
  else
    place = LoadPlacement(&rc);
  if (place) {
    CMonitorInfo* monitors = GetMonitorObject();
    monitors->EnumFrameWindows();
    const int monitor = monitors->ChooseMonitorForFrame(m_nFrameIndex, &rc);
    if (monitor >= 0) {
      const CRect reference = rc;
      monitors->FitRectToMonitor(monitor, &reference, &rc);
    }
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // A frame made after the login has the user's configuration: the titles it gives the pages.
  if (!m_strUserConfig.empty()) GetUserMenuConfig().Reload();
  UpdateDesktopTabTitles();
  RecalcLayout();
  ShowWindow(SW_SHOWMAXIMIZED);
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  UpdateWindow();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // A login is there: the full-screen mode of the last close comes back once the frame stands.
  if (loggedIn) PostMessage(kMsgFrameAction, kFrameActionDisplayMode, 0);
  return TRUE;
}

void CMainFrame::RunOpenModeFollowUp(int nOpenMode) {
  // 2 shows the trade desktop, 3 the report desktop; the tab titles are the home pages' anyway.
  if (nOpenMode == 2) SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  else if (nOpenMode == 3) SendMessage(WM_COMMAND, kCmdFirstDesktop + kReportDesktopId, 0);
}

// ---- Closing -----------------------------------------------------------------------------------

BOOL CMainFrame::CloseEndsPrintPreview() {
  auto* view = dynamic_cast<CgoxView*>(GetCurrentView());
  CGoxPreviewView* preview = view != nullptr ? view->GetPrintPreview() : nullptr;
  if (preview == nullptr) return FALSE;
  preview->Close();
  // Without a session window nothing but this close is going on: the frame goes on closing.
  if (m_hSession == nullptr || !::IsWindow(m_hSession)) return FALSE;
  return ::SendMessageA(m_hSession, kMsgFrameToSessionExiting, 0, 0) == 0;
}

// ---- Frame actions ------------------------------------------------------------------------------

LRESULT CMainFrame::OnFrameAction(WPARAM wParam, LPARAM) {
  switch (wParam) {
    case kFrameActionNotice:
      ShowLoginNotice();
      break;
    case kFrameActionHelpPane:
      ShowHelpPaneForDocType();
      break;
    case kFrameActionReloadBars:
      ReloadBarLayout();
      break;
    case kFrameActionDisplayMode:
      if (GetSysParam().GetLastTVMode()) RestoreDisplayMode();
      else SetFullScreenMode(0);
      break;
    case kFrameActionLoginBars:
      ApplyLoginConfiguration();
      break;
    default:
      break;
  }
  return 1;
}

void CMainFrame::OnSettingsChanged() {
  LoadFrameAccelerators();
  // Full screen shows none of the user's arrangement: there is nothing of it to keep then.
  if (m_nFullScreenMode == 0) SaveBarState();
  RefreshFloatingBars();
}

// ---- Menus after a trade login ------------------------------------------------------------------

BOOL CMainFrame::SetUpMenuBar() {
  if (GetCommandBars() == nullptr) return FALSE;
  return BuildBuiltInMenus();
}

void CMainFrame::RunPendingShellLink() {
  // The link waiting for the login runs once, in the session's active frame; it is taken off
  // first, so a frame the run brings a notice to finds nothing to run again.
  CShellCmdData* pending = GetPendingShellCmd();
  const auto& run = GetMainFrameServiceHooks().runShellLink;
  if (pending == nullptr || pending->m_nValid != 1 || !run) return;
  const CShellCmdData link = *pending;
  ClearPendingShellCmd();
  run(link);
}

void CMainFrame::ApplyDeliveredConfiguration() {
  // The menus built again from the configuration read anew (the bar with them), and the titles
  // it gives the pages shown.
  GetUserMenuConfig().Reload();
  RebuildMenus();
  UpdateDesktopTabTitles();
}

void CMainFrame::ApplyLoginConfiguration() {
  // The frame may stand since before the login: what it built then from no configuration is
  // built again from the one the login delivered.
  GetUserMenuConfig().Reload();
  RebuildMenus();
  LoadSymbolPageMap();
  ShowUserMenusNote();
  UpdateDesktopTabTitles();
  // The top-menu buttons of the bars show under the delivered menus' names, and only for them.
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  RecalcLayout();
}

void CMainFrame::ShowUserMenusNote() {
  // Only a login delivers menus: before one (and before its configuration came) there is nothing
  // to miss.
  const CString note = ACP("未取得使用者選單，使用內建選單");
  if (!m_wndStatusBar.GetSafeHwnd()) return;
  const CString shown = m_wndStatusBar.GetNote();
  if (!m_bUserMenus && (!m_strUserConfig.empty() || VornIsLogin())) {
    if (shown.IsEmpty()) m_wndStatusBar.SetNote(note);
  } else if (shown == note) {
    m_wndStatusBar.SetNote(CString());
  }
}

BOOL CMainFrame::OnTradeSessionNotice(WPARAM wParam, const BYTE* pRecord) {
  if (pRecord == nullptr || wParam != kStockMgrSessionMessage) return FALSE;
  int32_t type = 0;
  std::memcpy(&type, pRecord + kSessionMessageTypeOffset, sizeof type);
  if (type != kSessionMessageTradeState) return FALSE;
  // "<state> <key>", the text cut at the record's end.
  const char* text = reinterpret_cast<const char*>(pRecord + kSessionMessageTextOffset);
  const size_t len = strnlen(text, kSessionRecordSize - kSessionMessageTextOffset);
  const std::string s(text, len);
  char* end = nullptr;
  const long state = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str()) return FALSE;
  // The title names the trade login (a simulated one says so) whatever the state.
  OnUpdateFrameTitle(TRUE);
  // The status bar shows the state of the active trade pane's service only.
  const size_t space = s.find(' ');
  CString key = space != std::string::npos ? s.substr(space + 1).c_str() : "";
  key.Trim();
  if (m_wndStatusBar.GetSafeHwnd() != nullptr && (key.IsEmpty() || key == GetActiveTradePaneKey())) {
    const int shown = CMainStatusBar::TradeStateOf(static_cast<int>(state));
    if (shown >= 1 && shown <= 3) m_wndStatusBar.ShowTradeState(shown);
    else m_wndStatusBar.ShowTradeState(shown, CString());
  }
  if (state == kTradeStateLoggedIn) {
    ApplyDeliveredConfiguration();
    ShowDocumentInHelpPane();
    FollowMatchReportBarAtLogin();
    RunPendingShellLink();
    if (GetSysParam().GetLastPage() == 0) PostMessage(kMsgFrameAction, kFrameActionHelpPane, 0);
  } else if (state == kTradeStateLoggedOut) {
    ClearPendingShellCmd();
    // The user's arrangement is kept while the trade login that may change it is gone (full
    // screen shows none of it).
    if (m_nFullScreenMode == 0) SaveBarState();
  }
  return TRUE;
}

// ---- The quote library's data notices ------------------------------------------------------------

LRESULT CMainFrame::OnDataNotice(WPARAM wParam, LPARAM lParam) {
  const auto* record = reinterpret_cast<const BYTE*>(lParam);
  if (wParam == kDataNoticeMenuConfig || wParam == kDataNoticeNewsProviders) {
    GetUserMenuConfig().Reload();
    RebuildMenus();
  } else if ((wParam == kDataNoticeGroupKind || wParam == kDataNoticeGroup) && record != nullptr) {
    int16_t kind = 0;
    std::memcpy(&kind, record, sizeof kind);
    // The toolbars' list choosers read the lists again from the notice passed on below.
    const char* text = reinterpret_cast<const char*>(record + 2);
    const std::string code(text, strnlen(text, kDataNoticeRecordSize - 2));
    if ((kind == 1 || kind == 3) && wParam == kDataNoticeGroup && !code.empty() && m_menus.IsGroupKeyUsed(kind, code))
      RebuildMenus();
  }
  if (CXTPCommandBars* bars = GetCommandBars())
    for (int i = 0; i < bars->GetCount(); ++i)
      if (CXTPToolBar* bar = bars->GetAt(i); bar != nullptr && bar->GetSafeHwnd() != nullptr)
        bar->SendMessage(kMsgDataNotice, wParam, lParam);
  return 0;
}
