// CWinApp: the application object. One per program, made as a global (theApp); AfxWinMain runs
// InitApplication, InitInstance, then Run (the message loop of the main thread) and ExitInstance.
//
// The message loop (of the application and of every user-interface thread): each message is
// offered to PreTranslateMessage (thread messages to the thread's message map, others up the
// window tree to the main window), then translated and dispatched. When the queue is empty,
// OnIdle(0), OnIdle(1), ... run until one answers FALSE: idle 0 updates the command UI of the
// main window, the frames and their descendants (WM_IDLEUPDATECMDUI), idle 1 frees the
// thread's temporary objects (FromHandle). A message other than a repeated mouse move, WM_PAINT
// or a system timer starts idle processing over at 0.
//
// Profile: with SetRegistryKey the Get/WriteProfile* functions work on the registry under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>; without it on the INI file
// m_pszProfileName.
#pragma once
#include "platform/mfc/CPtrList.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/CWnd.h"

class CDocTemplate;

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // lpszAppName NULL: the title string AFX_IDS_APP_TITLE, else the program's name.
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  // ---- Start-up data (set by AfxWinInit) ----
  HINSTANCE m_hInstance;
  LPTSTR m_lpCmdLine;
  int m_nCmdShow;
  // Strings owned by the application (freed with it; replace them with malloc'ed copies).
  LPCTSTR m_pszAppName;
  LPCTSTR m_pszRegistryKey;
  LPCTSTR m_pszExeName;
  LPCTSTR m_pszProfileName;
  LPCTSTR m_pszHelpFilePath;

  // The printer chosen for printing (DEVMODE and DEVNAMES blocks), kept by the printing support.
  HGLOBAL m_hDevMode;
  HGLOBAL m_hDevNames;

  // ---- Overridables ----
  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  int Run() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnIdle(LONG lCount) override;
  int ExitInstance() override;
  // Before the main window closes: may the documents go? (The document library answers; TRUE
  // without one.)
  virtual BOOL SaveAllModified();
  // Closes every document (and its frames) as the main window goes.
  void CloseAllDocuments(BOOL bEndSession);
  // ---- Document templates (defined with the document/view support) ----
  // The application keeps the template and deletes it when the application goes.
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001 /* HELP_CONTEXT */);
  // Shows a message box for AfxMessageBox (the main window, or the active one, owns it).
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
  // 1: show the wait cursor (counted), -1: end one, 0: show it again after a change.
  virtual void DoWaitCursor(int nCode);
  // Hides the main window before the program closes it.
  void HideApplication();

  // ---- Resources ----
  HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
  HCURSOR LoadOEMCursor(UINT nIDCursor) const;
  HICON LoadIcon(LPCTSTR lpszResourceName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
  HICON LoadOEMIcon(UINT nIDIcon) const;

  // ---- Profile ----
  // The settings go to HKEY_CURRENT_USER\Software\<lpszRegistryKey>\<application name>.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  // Open keys of the profile (created when missing); the caller closes them. NULL without a
  // registry key or when the registry refuses.
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCTSTR lpszSection);
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  // lpszEntry NULL deletes the section; lpszValue NULL deletes the entry.
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  // *ppData is allocated with new[] (the caller delete[]s it); FALSE with *ppData NULL when the
  // entry is missing.
  BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
  BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);

 protected:
  afx_msg void OnAppExit();
  // ID_FILE_PRINT_SETUP: the printer set-up dialog; defined with the printing support.
  afx_msg void OnFilePrintSetup();

  LONG m_nWaitCursorCount;
  HCURSOR m_hcurWaitCursorRestore;

  DECLARE_MESSAGE_MAP()
};

// What the document library provides to the application (installed once at start-up).
struct AFX_APP_DOCUMENTS {
  BOOL (*pfnSaveAllModified)(CWinApp* pApp);
  void (*pfnCloseAllDocuments)(CWinApp* pApp, BOOL bEndSession);
  void (*pfnOnIdle)(CWinApp* pApp);  // the documents' idle work, at idle count 0
  void (*pfnDeleteTemplates)(CWinApp* pApp);  // as the application goes
};
void AFXAPI AfxSetAppDocuments(const AFX_APP_DOCUMENTS* pDocuments);

// ---- The application and its threads -------------------------------------------------------

CWinApp* AFXAPI AfxGetApp();
// The calling thread's CWinThread (the application on the main thread), or NULL.
CWinThread* AFXAPI AfxGetThread();
// The calling thread's main window (the application's for threads without one).
CWnd* AFXAPI AfxGetMainWnd();
HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
// The module holding a resource: there is one resource folder, so the resource handle.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
LPCTSTR AFXAPI AfxGetAppName();

// ---- Start-up ----
// Records the start-up data in the application, sets the resource handle, and installs the
// message loop for user-interface threads and the framework's message box for exceptions.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// InitApplication, InitInstance, Run (or ExitInstance when InitInstance fails): the exit code.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// The same from main(): AfxWinMain(argc, argv) in platform/winmain/AfxWinMain.h.
void AFXAPI AfxWinTerm();

// ---- The message loop ----
// Gets, pre-translates and dispatches one message; FALSE when it is WM_QUIT.
BOOL AFXAPI AfxPumpMessage();
// Whether a message should restart idle processing.
BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg);
void AFXAPI AfxPostQuitMessage(int nExitCode);
// The work of the framework's thread idle: command UI at lCount 0, temporary objects at 1.
// Answers whether more idle work is wanted.
BOOL AFXAPI AfxThreadIdle(CWinThread* pThread, LONG lCount);
// The framework's pre-translation for a thread: thread messages to its message map, window
// messages up the window tree.
BOOL AFXAPI AfxThreadPreTranslate(CWinThread* pThread, MSG* pMsg);

// ---- Message boxes ----
// Through the application's DoMessageBox and the window system's MessageBox. With no display at
// all (the null back end) the window system logs the text to stderr and answers the box's default
// button (IDOK, IDYES, IDABORT or IDRETRY as the type gives, or the MB_DEFBUTTONn choice).
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// Shows the wait cursor for its lifetime (counted with the application's other waits).
class CWaitCursor {
 public:
  CWaitCursor() {
    if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(1);
  }
  ~CWaitCursor() {
    if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(-1);
  }
  void Restore() {
    if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(0);
  }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
