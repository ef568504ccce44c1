#include "miratholm/app/AppNotify.h"

#include <string>
#include <string_view>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/app/AppDiag.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppPush.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/app/AppSched.h"
#include "miratholm/app/AppWebLogin.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/processes.h"
#include "platform/win32/resstrings.h"

CSessionPopups& GetSessionPopups() {
  static CSessionPopups popups;
  return popups;
}

void InitSessionPopups(HWND session) {
  CSessionPopups& p = GetSessionPopups();
  p.SetParent(session);
  p.m_programFolder = WinPathFromPosix(GetDataRoot()).c_str();
  p.m_openUrl = [](const CString& url) { ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL); };
  p.m_mainFrames = [] { return GetFrameMgr() ? GetFrameMgr()->MainFrames() : std::vector<HWND>(); };
  p.m_miniWarning = [] { return GetSysParam().GetMiniWarningMsg() != 0 ? TRUE : FALSE; };
  CSessionTray& tray = GetSessionTray();
  tray.m_hooks.commLog = [](int kind, const CString& text) { GetSessionDiag().AddCommLog(kind, text); };
  tray.m_hooks.canShowActReport = [](const ActReport& r) { return GetSessionPopups().CanShowActWarning(&r); };
  tray.m_hooks.startScheduler = [] { StartSessionScheduler(); };
  tray.m_hooks.stopScheduler = [] { StopSessionScheduler(); };
  tray.CreateTrayIcons(session, FALSE);
  CWebLoginHandoff& web = GetWebLoginHandoff();
  web.m_isLoggedIn = [] { return GetSessionTray().ConnState() == 3 ? TRUE : FALSE; };
  web.m_login = [session] { PostMessageA(session, WM_COMMAND, ID_TRAY_DEFAULT, 0); };
  web.m_logout = [session] { PostMessageA(session, WM_COMMAND, ID_APP_EXIT, 0); };
  // The push module's own order and fill reports.
  CActReportNotifyWnd& reports = GetActReportNotifyWnd();
  reports.m_serviceTsid = [](int service) {
    CFrameMgr* mgr = GetFrameMgr();
    if (!mgr || !mgr->Morv()) return CString();
    for (IMorvModule* m : mgr->Morv()->Modules())
      if (auto* yorv = dynamic_cast<CYorvModule*>(m)) return yorv->Yorv().GetServiceTSID(service);
    return CString();
  };
  if (!reports.Create(session, GetMgrMsg())) GoxMainLog()(GOXLOG_ERROR).Write("Create report window fail\n");
}

CSessionTray& GetSessionTray() {
  static CSessionTray tray;
  return tray;
}

BOOL SessionNotifyMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case XTPWM_POPUPCONTROL_NOTIFY: *result = GetSessionPopups().OnPopupNotify(wp, lp); return TRUE;
    case WM_TRAY_NOTIFY: *result = GetSessionTray().OnTrayNotify(lp); return TRUE;
    case WM_SHOW_TRAY_MENU: GetSessionTray().OnShowTrayMenu(); *result = 0; return TRUE;
    case kMsgWebLogin:
      *result = GetWebLoginHandoff().OnWebLoginCommand(static_cast<int>(wp), lp ? *reinterpret_cast<const CString*>(lp) : CString());
      return TRUE;
    case kMsgOfflineLogout: {
      GoxMainLog()(GOXLOG_ERROR).Write("Do Offline logout\n");
      std::string_view text;
      GetSessionPopups().ShowPopupLogout(FindResourceString(37224, &text) ? std::string(text).c_str() : "");
      *result = 1;
      return TRUE;
    }
    default: return FALSE;
  }
}

void TermSessionPopups() {
  if (GetActReportNotifyWnd().GetSafeHwnd()) GetActReportNotifyWnd().DestroyWindow();
  GetSessionPopups().DestroyAll();
  GetSessionTray().HideIcons();
}
