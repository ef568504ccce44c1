// What the common helpers ask of the subsystems above them (the application object, the frame
// manager, the main frame, the menu and URL configuration) and of the login library, through one
// interface that the program installs at start-up. The helpers sit below those subsystems, so
// they never include them; until a host is installed every question gets the answer of a
// program without that piece (no application object, no frame, no login), and the helpers act
// on that as their rules say.
//
// All of it runs on the UI thread, as its callers do.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/user/winuser.h"
#include "platform/win32/wintypes.h"

class CMainFrame;
class CWnd;
class CFrameMgr;

class ICommonHost {
 public:
  virtual ~ICommonHost() = default;

  // ---- The application object ----
  // Whether an application object exists; without one the run-mode rules answer TRUE.
  virtual BOOL HasApp() { return FALSE; }
  // The application's run mode (0 until set).
  virtual int GetRunMode() { return 0; }
  // Whether the application is ready for the user's clicks: FALSE while the login library's
  // application state was last read as neither 2 nor 3; TRUE before the first reading.
  virtual BOOL IsAppReady() { return TRUE; }
  // A named parameter of the login server's answer ("EXCHAUTH"); empty when absent.
  virtual CString GetLoginValue(const CString& strName) { return CString(); }
  // The text with the application macros replaced; symbol macros too when szSymbol is not NULL.
  virtual CString ExpandMacros(const CString& strText, LPCSTR szSymbol) { return strText; }
  // The text with the program's folders and the HTML server put back as their macros, for
  // storing ("[Mirat.INSTALLFOLDER]", "[Mirat.HTMLSERVER]", "[Mirat.USER]").
  virtual CString CollapseMacros(const CString& strText) { return strText; }
  // The source URL of a page or link file (a program path): "page://<file>" for a plain page;
  // FALSE, with the common error code set, when the file is neither.
  virtual BOOL GetDocOriUrlFromFile(LPCSTR szFile, CString* pUrl) {
    if (szFile == nullptr || pUrl == nullptr) return FALSE;
    *pUrl = CString("page://") + szFile;
    return TRUE;
  }
  // The HTML file of the application's main page (the user pane's "[WEB.MAINPAGE]"): the
  // installation's web template folder, the application id, "MainPage", "MainPage.html"; empty
  // without an application.
  virtual CString GetMainPagePath() { return CString(); }
  // The product's per-user registry key below HKEY_CURRENT_USER ("Software\<company>\<product>",
  // from the application's registry key and profile name); empty without an application.
  virtual CString GetUserRegistryPath() { return CString(); }
  // Opens the address in the program's own browser window (the stand-in of a new Internet
  // Explorer window) with the given title; FALSE when no such window can be made.
  virtual BOOL OpenUrlInExplorer(const CString& strUrl, const CString& strHeaders, const CString& strTitle,
                                 const CString& strTargetFrame) {
    return FALSE;
  }

  // ---- The frame manager and the main frame ----
  virtual int GetDisplayMode(CFrameMgr* pFrameMgr) { return 1; }
  virtual BOOL HasMainStatusBar(CMainFrame* pFrame) { return FALSE; }
  // The frame number (1 to 15) of a main frame's window; 0 for any other window.
  virtual int GetMainFrameNumber(HWND hWnd) { return 0; }
  // The kind of the frame's active desktop (GetDesktopKind of GetActiveDesktopID).
  virtual int GetActiveDesktopKind(CMainFrame* pFrame) { return 0; }
  // Whether the window lies inside its main frame's active child frame (the desktop in front).
  // A window no main frame owns has no desktop behind another, so it counts as in front.
  virtual BOOL IsInActiveChildFrame(CWnd* pWnd) { return TRUE; }
  virtual BOOL OpenSymbolPage(CMainFrame* pFrame, LPCSTR szSymbol, int nMode, int nRetry) { return FALSE; }
  // The same in the main frame that owns pWnd (the first main frame when none does).
  virtual BOOL OpenSymbolPageFor(CWnd* pWnd, LPCSTR szSymbol, int nMode, int nRetry) {
    return OpenSymbolPage(nullptr, szSymbol, nMode, nRetry);
  }
  virtual BOOL OpenUrl(CMainFrame* pFrame, CString& strUrl, int nFlags) { return FALSE; }
  // The URL template of a URL item type of the user menu configuration; FALSE when missing.
  virtual BOOL GetUrlByType(int nType, CString& strUrl) { return FALSE; }
  // The address of the report service's change-password page (the first entry of the report home
  // function of the user menu configuration); FALSE when the configuration names none.
  virtual BOOL GetChangePwdFuncUrl(CString& strUrl) {
    strUrl.Empty();
    return FALSE;
  }

  // ---- Message boxes ----
  // Shows UI string nId in the program's message box (an OK box with the exclamation icon for
  // type 0) over pParent; the button pressed. Without a host nothing is shown.
  virtual int AppMessageBoxId(CWnd* pParent, UINT nId, UINT nType) { return IDOK; }
  // The same for a text already made (a UI string with its figures filled in).
  virtual int AppMessageBoxText(CWnd* pParent, LPCSTR szText, UINT nType) { return IDOK; }
  // UI string nId under the caption of UI string nCaptionId (0: the program's own caption).
  // A host that shows no captions shows the box of AppMessageBoxId.
  virtual int AppMessageBoxCaptioned(CWnd* pParent, UINT nId, UINT nCaptionId, UINT nType) {
    return AppMessageBoxId(pParent, nId, nType);
  }

  // ---- Outside libraries ----
  // Login information item nItem for szKey into a buffer of nSize bytes (VornGetLoginInfo);
  // FALSE when the login library has none.
  virtual BOOL GetLoginInfo(int nItem, LPCSTR szKey, char* pBuf, int nSize) { return FALSE; }
};

// The installed host, or a host that answers as described above when none is installed.
ICommonHost* GetCommonHost();
// Installs the host (NULL returns to the default); the caller keeps it alive while installed.
void SetCommonHost(ICommonHost* pHost);
