// What the plug-ins' service object asks of the running program (IPluginAppHost): the session's
// first main frame, the application's named values, the main frame's colour service, its link
// commands and full-screen mode, and the command bars' menus. Installed by CgoxApp for the life
// of the session; UI thread only.
#pragma once
#include "miratholm/app/AppConfig.h"
#include "miratholm/app/MorvMgr.h"
#include "miratholm/layout/CPluginAppService.h"

class CFrameMgr;

class CAppPluginHost : public IPluginAppHost {
 public:
  CAppPluginHost(CFrameMgr* frameMgr, CAppPaths paths, CAppIdentity id)
      : m_frameMgr(frameMgr), m_paths(std::move(paths)), m_id(std::move(id)) {}
  ~CAppPluginHost() override { Uninstall(); }
  CAppPluginHost(const CAppPluginHost&) = delete;
  CAppPluginHost& operator=(const CAppPluginHost&) = delete;

  void Install() { SetPluginAppHost(this); }
  void Uninstall() {
    if (GetPluginAppHost() == this) SetPluginAppHost(nullptr);
  }

  CWnd* GetMainFrame(CWnd* pSession) override;
  // The application's values by exact name: APPVERSION, DDESERVERNAME, UserPath, UserDataPath,
  // APPID, InstallFolder, APPLANG, DefaultUserFolder; "" for any other name. Paths are the
  // program's (Windows) paths.
  CString GetAppValue(const char* name) override;
  // The logged-in user's values by name, right-trimmed (GetAppLoginValue, AppMacros.cpp); ""
  // for any other name or before a login.
  CString GetLoginValue(const char* name) override;
  void* GetFrameService(CWnd* pFrame) override;
  BOOL IsFullScreenNoToolBar(CWnd* pFrame) override;
  void SetNormalScreen(CWnd* pFrame) override;
  BOOL PostLinkCommand(CWnd* pFrame, int nKind, const CString& param) override;
  UINT TrackPopupMenu(CMenu* menu, int x, int y, CWnd* wnd) override;
  // Services 7 (the alert module's alert manager), 17 (the symbol-alert manager) and 18 (its
  // data service); NULL while they do not exist.
  // The program's trade host and quote-and-order utility host (AppTradeHosts.h).
  CPluginOrderService* CreateOrderService() override;
  CPluginQuickTradeService* CreateQuickTradeService() override;
  void* GetAlertManager() override;
  void* GetSymbolAlertManager() override;
  void* GetSymbolAlertData() override;

 private:
  CFrameMgr* m_frameMgr;
  CAppPaths m_paths;
  CAppIdentity m_id;
};
