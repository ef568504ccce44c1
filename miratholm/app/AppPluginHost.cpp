/*
 * Answers plug-ins' requests by passing them on to the main frames, the alert managers and the
 * command bars. Calls about a frame take a plain CWnd and go through one checked cast, so a window
 * of another class yields null, FALSE or no action. Named values come from the identity and paths
 * given at construction, or from the user folders at the time of the call.
 */
#include "miratholm/app/AppPluginHost.h"

#include <cstring>
#include <string_view>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/app/AppTradeHosts.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/session/MgrAlert.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

// dynamic_cast of a null pointer gives null, so callers need only test the result.
CMainFrame* AsMainFrame(CWnd* pFrame) { return dynamic_cast<CMainFrame*>(pFrame); }

}  // namespace

// The session argument is ignored. FromHandlePermanent makes no temporary wrapper, so a handle
// without a CWnd of its own gives null.
CWnd* CAppPluginHost::GetMainFrame(CWnd*) {
  if (!m_frameMgr || m_frameMgr->MainFrames().empty()) return nullptr;
  return CWnd::FromHandlePermanent(m_frameMgr->MainFrames().front());
}

CString CAppPluginHost::GetAppValue(const char* name) {
  if (!name) return CString();
  const std::string root = WinPathFromPosix(m_paths.GetRoot());
  if (std::strcmp(name, "APPVERSION") == 0) return m_id.version.c_str();
  if (std::strcmp(name, "DDESERVERNAME") == 0) {
    std::string_view text;
    // The view need not end in a zero byte, so it is copied into a std::string before c_str() is
    // taken.
    return FindResourceString(47300, &text) ? CString(std::string(text).c_str()) : CString();
  }
  // The user's folder with its user part (the account's own when settings are kept per
  // account); the default folder is the shared one above every account's.
  if (std::strcmp(name, "UserPath") == 0) return WinPathFromPosix(UserFolderPosix(TRUE)).c_str();
  if (std::strcmp(name, "DefaultUserFolder") == 0) return WinPathFromPosix(UserFolderPosix(FALSE)).c_str();
  if (std::strcmp(name, "UserDataPath") == 0) return UserSubFolder("Data", FALSE);
  if (std::strcmp(name, "APPID") == 0) return m_id.edition.c_str();
  // Names are compared with case, so "installfolder" falls through to the empty string.
  if (std::strcmp(name, "InstallFolder") == 0) return root.c_str();
  if (std::strcmp(name, "APPLANG") == 0) return m_id.lang.c_str();
  return CString();
}

void* CAppPluginHost::GetFrameService(CWnd* pFrame) {
  CMainFrame* frame = AsMainFrame(pFrame);
  return frame ? frame->GetPluginColorService() : nullptr;
}

BOOL CAppPluginHost::IsFullScreenNoToolBar(CWnd* pFrame) {
  CMainFrame* frame = AsMainFrame(pFrame);
  return frame && frame->IsFullScreenNoToolBar();
}

void CAppPluginHost::SetNormalScreen(CWnd* pFrame) {
  if (CMainFrame* frame = AsMainFrame(pFrame)) frame->SetFullScreenMode(0);
}

BOOL CAppPluginHost::PostLinkCommand(CWnd* pFrame, int nKind, const CString& param) {
  CMainFrame* frame = AsMainFrame(pFrame);
  return frame && frame->PostLinkCommand(nKind, param);
}

// Null until the session has its MgrAlert, so a caller has to test the result at each use.
void* CAppPluginHost::GetAlertManager() {
  MgrAlert* alerts = GetMgrAlert();
  return alerts ? alerts->getAlertMgr() : nullptr;
}

void* CAppPluginHost::GetSymbolAlertManager() { return GetIKelvoSymbolAlertMgr(); }
void* CAppPluginHost::GetSymbolAlertData() { return GetIKelvoSymbolAlertData(); }

UINT CAppPluginHost::TrackPopupMenu(CMenu* menu, int x, int y, CWnd* wnd) {
  // With TPM_RETURNCMD the chosen command's id is the return value, 0 when the menu is dismissed,
  // and no WM_COMMAND is sent for it.
  return CXTPCommandBars::TrackPopupMenu(menu, TPM_RETURNCMD, x, y, wnd);
}

// Each call makes a new object and keeps no pointer to it, so its release is up to the caller.
CPluginOrderService* CAppPluginHost::CreateOrderService() { return new CTradeHost(m_frameMgr); }

CPluginQuickTradeService* CAppPluginHost::CreateQuickTradeService() { return new CQuickTradeHost; }
