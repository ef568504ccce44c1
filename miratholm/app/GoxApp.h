// The application object: reads gox.ini, holds one instance per edition, runs the maintenance
// switches and starts the session — module manager, session window, main frames — in a fixed
// order, each step timed ("<step>\t\tTimeCost: <ms>" at level 256 in the "Gox" log).
//
// It is the program's one CWinApp: AfxGetApp() answers it, and the framework's profile calls
// (Get/WriteProfileString, Int, Binary) work on the edition's key
// HKEY_CURRENT_USER\Software\<company>\<product>\<edition> once the start-up has set it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "miratholm/app/AppCommandLine.h"
#include "miratholm/app/AppConfig.h"
#include "miratholm/app/AppHost.h"
#include "miratholm/app/AppInstance.h"
#include "miratholm/app/AppPluginHost.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/app/MorvMgr.h"
#include "miratholm/app/AppQuote.h"
#include "miratholm/app/AppSession.h"
#include "miratholm/app/AppSplash.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/app/TimeCost.h"
#include "platform/mfc/CWinApp.h"

class CgoxApp : public CWinApp {
 public:
  CgoxApp();
  ~CgoxApp() override;
  CgoxApp(const CgoxApp&) = delete;
  CgoxApp& operator=(const CgoxApp&) = delete;

  // The session's modules, registered before InitInstance (not owned).
  CMorvMgr& Morv() { return m_morv; }
  // TRUE when the session runs (Run then ExitInstance); FALSE when the start ended here, with
  // ExitCode() the process's exit code (0 after a hand-off or a maintenance switch).
  // argv: the whole command line as given, for the log.
  BOOL InitInstance(const CAppCommandLine& cmd, std::vector<std::string> argv = {});
  // The start-up with the command line kept by the call above (none: no switches, no links).
  BOOL InitInstance() override;
  // The message loop, to the end of the session; takes the screenshot when one was asked for.
  int Run() override;
  int ExitInstance() override;
  // Idle time: the framework's idle work (pass 0 the command UI of every frame), and for the idle
  // passes 1 to 9 the idle update of every main frame (CMainFrame::UpdateIdleUI with FALSE).
  BOOL OnIdle(LONG lCount) override;
  // The main window: the override when one is set (the floating trade windows set it), else the
  // framework's, which is the session window from its creation to its end.
  CWnd* GetMainWnd() override;
  void SetMainWindowOverride(CWnd* wnd) { m_mainOverride = wnd; }
  // The framework's profile under <company>\<product>\<sub> (<company>\<product> for an empty
  // sub), named after the edition: every profile read and write lands under the edition's key.
  void SetAppRegistryKey(const std::string& sub);
  int ExitCode() const { return m_exitCode; }
  // Console output of the maintenance switches.
  const std::string& Console() const { return m_console; }

  CFrameMgr* GetFrameMgr() { return m_frameMgr.get(); }
  const CAppConfig& Config() const { return m_config; }
  const CAppPaths& Paths() const { return m_paths; }
  const CAppIdentity& Identity() const { return m_id; }
  const std::string& Region() const { return m_region; }
  CYorvModule* TradeModule() { return m_yorvModule.get(); }
  // The application macros of a URL or path, expanded (symbol macros only with a symbol) or put
  // back for storing, with the session's folders, servers and keys (AppMacros.cpp).
  CString ExpandMacros(CString text, LPCSTR symbol = nullptr);
  CString CollapseMacros(CString text);
  // The page URL of a symbol, its macros expanded with the symbol cut at its "|": the system
  // parameters' page of a key (none: they keep no keyed pages), the menu configuration's symbol
  // page (type 0 with the frame, else type 1), and GetPageUrl, the first of the two that is not
  // empty ("" when neither).
  CString GetSysParamPageUrl(BOOL second, LPCSTR key, LPCSTR symbol);
  CString GetSymbolPageUrl(BOOL withFrame, LPCSTR symbol);
  CString GetPageUrl(LPCSTR key, LPCSTR symbol);
  static CString StripRcFileMacro(const CString& text);
  static BOOL ExpandDefaultSymbols(CString* text);
  struct CMacroSources MacroSources();
  // The help page (the login's help address for the edition) in the outside browser; nothing
  // without a login or when the address is not one for the outside browser (AppMacros.cpp).
  void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001) override;
  // The default orientation of printouts (DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE), kept with
  // the print setup; FALSE when it cannot be kept.
  BOOL SetDefaultPrinterOrientation(short orientation);
  std::string RuntimeFolder;  // for tests: where the instance lock lives ("" = default)
  // For tests: the edition's version block, read by the start (set before InitInstance), and the
  // run of the trade-service start dialog an edition tag asks for (empty: goxDoModal).
  CAppIdentity& VersionBlock() { return m_id; }
  std::function<INT_PTR(CDialog&)> RunTradeStartDialog;

 protected:
  // ID_FILE_PRINT_SETUP: the paper and orientation of printouts (AppPrintSetup.h).
  afx_msg void OnPrintSetup();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL DoInitApp();
  // The start-up splash (shutdown FALSE) or the shutdown one; CloseSplash ends it.
  void ShowSplash(BOOL shutdown);
  void CloseSplash();
  void LogMachineInfo();
  void LoadVersionInfo();
  void Fail(const char* line, int code);

  CAppCommandLine m_cmd;
  std::vector<std::string> m_argv;
  CAppConfig m_config;
  CAppPaths m_paths;
  CAppIdentity m_id;
  CMorvMgr m_morv;
  std::unique_ptr<CAppInstance> m_instance;
  std::unique_ptr<CFrameMgr> m_frameMgr;
  std::unique_ptr<CAppHost> m_host;
  std::unique_ptr<CAppPluginHost> m_pluginHost;
  // The login road: the login-server module, its host and the installation's login settings.
  std::unique_ptr<CVornModule> m_vornModule;
  std::unique_ptr<CHalpModule> m_halpModule;  // the quote road
  std::unique_ptr<CAlertModule> m_alertModule;
  std::unique_ptr<CDdeModule> m_ddeModule;
  std::unique_ptr<CMsgModule> m_msgModule;
  std::unique_ptr<CDrixModule> m_drixModule;
  std::unique_ptr<CYorvModule> m_yorvModule;  // the trade road
  std::unique_ptr<CHalpQuoteModule> m_halpQuoteModule;  // the quote object's automation server
  std::unique_ptr<CAppSessionHost> m_sessionHost;
  CLoginConfig m_login;
  bool m_localPeers = false;
  // The product's installed programs and their setup offers.
  CAppList m_appList;
  std::string m_console;
  int m_exitCode = 0;
  bool m_painted = false;
  bool m_logsOpen = false;
  std::unique_ptr<CSplashThread> m_splash;
  // The version library of the edition's language, its region and locale.
  HINSTANCE m_resources = nullptr;
  CWnd* m_mainOverride = nullptr;
  std::string m_region;
  LCID m_locale = 0;
};

// TRUE when the application object exists and its edition carries an edition tag: the trade
// module, not the login-server module, then holds the session.
BOOL HasEditionTag();

// [App] Lang: 0 the kept region's edition (simplified Chinese for "CN", else traditional), 1
// traditional, 2 simplified with the traditional one when its strings are absent; any other value
// loads nothing (NULL). *region and *locale follow the library taken.
HINSTANCE SelectVersionLibrary(int lang, std::string* region, LCID* locale);

// Copies gox.ini and the default files from the resources' "default" folder into a data root
// that has no gox.ini yet; FALSE when the folder cannot be found or copied.
BOOL SeedFreshDataRoot(const std::string& resourcesDir);
// The resources folder: $MIRATHOLM_RESOURCES, $GOX_SOURCE_DIR/resources, share/miratholm of the
// installation the program runs from, the source tree above the program's build folder, else
// ./resources.
std::string FindResourcesDir();
