// The program's answers to what the common helpers ask of the layers above them (ICommonHost,
// IPaintHost): the application object, its frames and message boxes, the system parameters and
// the application's log. Installed for the life of the session by CgoxApp; UI thread only.
#pragma once
#include <string>

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"

class CAppHost : public ICommonHost, public IPaintHost {
 public:
  CAppHost(std::string userRegistryPath, BOOL logPerformance)
      : m_strRegistry(std::move(userRegistryPath)), m_bLogPerformance(logPerformance) {}
  ~CAppHost() override { Uninstall(); }
  CAppHost(const CAppHost&) = delete;
  CAppHost& operator=(const CAppHost&) = delete;

  // ICommonHost
  BOOL HasApp() override { return TRUE; }
  // The login library's application state as last read (VornGetAppInitState).
  BOOL IsAppReady() override;
  CString GetUserRegistryPath() override { return CString(m_strRegistry.c_str()); }
  // The application object's macro expansion; the text unchanged without one (AppMacros.cpp).
  CString ExpandMacros(const CString& strText, LPCSTR szSymbol) override;
  // Its collapse for storing (CgoxApp::CollapseMacros); the text unchanged without one.
  CString CollapseMacros(const CString& strText) override;
  // The page store's or the file's own source URL (GetDocOriUrlFromFile of AppMacros.h).
  BOOL GetDocOriUrlFromFile(LPCSTR szFile, CString* pUrl) override;
  // MainPagePath (AppWeb.h) of the application's install root and id.
  CString GetMainPagePath() override;
  // The logged-in user's values by name (GetAppLoginValue, AppMacros.h).
  CString GetLoginValue(const CString& strName) override;
  int GetMainFrameNumber(HWND hWnd) override;
  // The session window's display mode (CFrameMgr::GetDisplayMode); the common default before
  // the session window exists.
  int GetDisplayMode(CFrameMgr* pFrameMgr) override;
  BOOL HasMainStatusBar(CMainFrame* pFrame) override;
  int GetActiveDesktopKind(CMainFrame* pFrame) override;
  BOOL IsInActiveChildFrame(CWnd* pWnd) override;
  BOOL OpenUrl(CMainFrame* pFrame, CString& strUrl, int nFlags) override;
  // The program's own browser window stands in as the desktop's browser: http and https only.
  BOOL OpenUrlInExplorer(const CString& strUrl, const CString& strHeaders, const CString& strTitle,
                         const CString& strTargetFrame) override;
  // The frame's symbol page (the first main frame when pFrame is NULL); AppLayoutHosts.cpp.
  BOOL OpenSymbolPage(CMainFrame* pFrame, LPCSTR szSymbol, int nMode, int nRetry) override;
  BOOL OpenSymbolPageFor(CWnd* pWnd, LPCSTR szSymbol, int nMode, int nRetry) override;
  // The order-routing service mode the login gave (the stock manager's); 0 without one.
  int GetRunMode() override;
  int AppMessageBoxId(CWnd* pParent, UINT nId, UINT nType) override;
  int AppMessageBoxText(CWnd* pParent, LPCSTR szText, UINT nType) override;
  int AppMessageBoxCaptioned(CWnd* pParent, UINT nId, UINT nCaptionId, UINT nType) override;
  // The user menu configuration's address pattern of the type (CUserMenuConfig::GetUrlByType).
  BOOL GetUrlByType(int nType, CString& strUrl) override;
  BOOL GetChangePwdFuncUrl(CString& strUrl) override;

  // IPaintHost
  CFrameWnd* FindOwnerFrame(CWnd* pWnd) override;
  int GetSalesMenuKind(CWnd* pWnd) override;
  CColorScheme* GetColorScheme(CWnd* pWnd) override;
  CString GetFieldColorText() override;
  CString GetSymbolColorText() override;
  void ClearFieldColorText() override;
  int GetDefaultFontSize() override;
  BOOL GetShowSimQuote() override;
  CGoxLog* GetAppLog() override;
  BOOL IsPerformanceLogging() override { return m_bLogPerformance; }
  BOOL IsFullScreenNoToolBar(CFrameWnd* pFrame) override;
  // The window's main frame has a current document whose view holds a window.
  BOOL HasCurrentHostedView(CWnd* pWnd) override;
  // The current view of the window's main frame (FindOwnerFrame) shows its print preview.
  BOOL IsInPrintPreview(CWnd* pWnd) override;
  // The rights the login gave (CDirectoryExchAuthUtil): without real-time rights the painters
  // hide the delayed quote values of the exchange.
  BOOL IsRealTimeExchange(int nExchange) override;

  // Installs this host as both interfaces; Uninstall puts the defaults back.
  void Install();
  void Uninstall();

 private:
  std::string m_strRegistry;
  BOOL m_bLogPerformance;
  BOOL m_bAppReady = TRUE;
};
