// What the documents ask of the layers above them (the application object, the main frame and
// its dialogs, the document view that hosts a document's window), through one interface that the
// program installs at start-up. Documents sit below those layers and never include them; until a
// host is installed every question gets the answer of a program without that piece (no frame,
// no dialog, no login), and the documents act on that as their rules say.
//
// UI thread only.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CgoxDoc;
class CWnd;
class CPageArea;
class CXmlDoc;

class IDocHost {
 public:
  virtual ~IDocHost() = default;

  // ---- The application object ----
  // The text with the program's folders and the HTML server put back as their macros
  // ("[Mirat.INSTALLFOLDER]", "[Mirat.HTMLSERVER]", "[Mirat.USER]").
  virtual CString CollapseMacros(const CString& strText);
  // [App] EditSystemPage (the switch the application read at start-up).
  virtual BOOL IsEditSystemPage();
  // The XML declaration line of the user's region (no line end).
  virtual CString GetRegionTitle();
  // The application's user type (1, 2, 4 and others); 0 without an application.
  virtual int GetUserType() { return 0; }
  // Loads the login server's configuration document (menus, URLs, tick modes); FALSE when there
  // is none.
  virtual BOOL LoadMenuConfigDoc(CXmlDoc& doc) { return FALSE; }
  // The login library's user value "FullMenuKey" (empty when none).
  virtual CString GetFullMenuKey();
  // The stock manager's symbol table lets the user see the exchanges of the per-user branches
  // (CSymbolTableMgr::IsSupportUJKExch); FALSE without a stock manager or table.
  virtual BOOL IsSupportUJKExch();
  // The symbol's exchange (its symbol-table text 112) is one the user holds rights for; FALSE
  // for a symbol without that text or without a stock manager.
  virtual BOOL IsSymbolExchAuthorized(const CString& strSymbol);
  // The login library's user value "SalesMenu": the user's version of the sales menu (empty when none).
  virtual CString GetSalesMenuVersion();
  // User information item nItem of the login library into the caller's buffer of nSize bytes.
  virtual BOOL GetUserInfo(int nItem, char* pBuf, int nSize);
  // The session window's mini mode.
  virtual BOOL IsMiniModeActive() { return FALSE; }

  // ---- The document's windows (through its first view) ----
  virtual CWnd* GetChildFrame(CgoxDoc* pDoc) { return nullptr; }
  virtual CWnd* GetMainFrame(CgoxDoc* pDoc) { return nullptr; }
  virtual CWnd* GetChildViewWnd(CgoxDoc* pDoc) { return nullptr; }
  // Every child view window of the document's views is told it is closing.
  virtual void NotifyViewsClosing(CgoxDoc* pDoc) {}
  // Every child frame of the document rebuilds its title.
  virtual void UpdateFrameCounts(CgoxDoc* pDoc) {}

  // ---- The main frame ----
  // The page-save dialog: strPath in and out; bSystem out (offered with EditSystemPage only).
  // FALSE when cancelled or there is no main frame.
  virtual BOOL RunPageSaveDialog(CgoxDoc* pDoc, CString& strPath, BOOL& bSystem) { return FALSE; }
  // The layout-name dialog; FALSE when cancelled.
  virtual BOOL RunLayoutNameDialog(CgoxDoc* pDoc, CString& strPath) { return FALSE; }
  // Message nId with the two texts, owned by the main frame (or the mini window); the button.
  virtual int ShowMessage(CgoxDoc* pDoc, UINT nId, UINT nType, LPCSTR szArg1, LPCSTR szArg2);
  // The save prompt (text already formatted); IDYES, IDNO or IDCANCEL.
  virtual int AskSave(CgoxDoc* pDoc, const CString& strText);
  // Switches the main frame to the desktop of the document's child frame.
  virtual void ShowDocumentDesktop(CgoxDoc* pDoc, BOOL bRedraw) {}
  // The active desktop id of the document's main frame; -1 without one.
  virtual int GetActiveDesktopID(CgoxDoc* pDoc) { return -1; }
  // Whether the main frame's current view shows a print preview.
  virtual BOOL IsCurrentViewInPrintPreview(CgoxDoc* pDoc) { return FALSE; }
  // The home URL of the active desktop; FALSE when it has none.
  virtual BOOL GetDesktopHomeUrl(CgoxDoc* pDoc, CString& strUrl) { return FALSE; }
  // Desktop 2: its state reset and the change-password function URL; FALSE when none.
  virtual BOOL ResetOptionalDesktop(CgoxDoc* pDoc, CString& strUrl) { return FALSE; }
  virtual BOOL OpenUrl(CgoxDoc* pDoc, const CString& strUrl, int nFlags) { return FALSE; }
  // Opens the URL in a document of the main frame (the history's restore); NULL on failure.
  virtual CgoxDoc* OpenUrlInDocument(CgoxDoc* pDoc, const CString& strUrl, int nFlags) { return nullptr; }
  // The document the main frame of pDoc shows in front; pDoc itself where nothing else is known.
  virtual CgoxDoc* GetCurrentDoc(CgoxDoc* pDoc) { return pDoc; }
  // Hands the document to the main frame's recent list; FALSE without one.
  virtual BOOL AddToRecentList(CgoxDoc* pDoc) { return FALSE; }
  // Width of the monitor nearest to the main frame; 0 when unknown.
  virtual int GetMainFrameMonitorWidth(CgoxDoc* pDoc) { return 0; }
};

// The installed host, or the default one (see above).
IDocHost* GetDocHost();
// Installs the host (NULL returns to the default); the caller keeps it alive while installed.
void SetDocHost(IDocHost* pHost);
// The application's [App] EditSystemPage as read at start-up (off until set).
void SetEditSystemPageSwitch(BOOL on);

// The process-wide default page layout the main frame fills before asking for a new page from a
// layout and empties afterwards.
CPageArea& GetDefaultPageLayout();
