// What child frames, document views and their hosted windows ask of the main frame that holds
// them: its desktops (one child frame per desktop), the active desktop, the status bar's
// desktop tab, symbol entry and page auto-play. The main frame implements it; windows below
// the main frame find it through their top-level frame (FindDesktopFrame).
//
// Desktop ids and kinds: kind 1 the page desktops (ids 0, 1, ...), kind 2 the optional desktop
// (id 2), kind 3 the trade desktop (id 3), kinds 4 to 6 the special desktops (ids 4 to 6).
//
// UI thread only.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CChildFrame;
class CGoxHtmlCtrl;
class CListID;
class CMainDockingPaneManager;
class CLombView;
class CObject;
class CWnd;

class IDesktopFrame {
 public:
  virtual ~IDesktopFrame() = default;

  // -1 when no desktop is active.
  virtual int GetActiveDesktopID() const = 0;
  virtual void SetActiveDesktopID(int id) = 0;
  // The frame's list of child frames (every frame joins it in OnCreate, leaves in OnDestroy).
  virtual void AddChildFrame(CChildFrame* pFrame) = 0;
  virtual void RemoveChildFrame(CChildFrame* pFrame) = 0;
  virtual BOOL HasDesktopFrame(int id) = 0;
  virtual CChildFrame* FindDesktopFrame(int id) = 0;
  // Shows the desktop's child frame (bRedraw: repaint at once; bNoFlicker: without showing the
  // client in between). FALSE when the desktop has no frame.
  virtual BOOL ActivateDesktop(int id, BOOL bRedraw, BOOL bNoFlicker) = 0;

  // The status bar's selected desktop tab, when it is a page desktop (kind 1), takes the text.
  virtual void RenameSelectedPageDesktopTab(const CString& strTitle) {}
  // Symbol entry opened with the text (typed characters in a view).
  virtual void StartSymbolEntryText(const CString& strText, BOOL bFocus, int nMode, int nCursor, int nFlags) {}
  // The current view takes the symbol as if it had been entered there; FALSE when none did.
  virtual BOOL ApplySymbolToCurrentView(const CString& strSymbol) { return FALSE; }
  virtual void StopAutoPlay() {}
  // Closes the data-inspector bar, when there is one, after telling the active pane (how 0: the
  // inspector tool stays selected).
  virtual void CloseInspectorBar(int how) {}
  virtual BOOL IsFullScreenNoToolBar() const { return FALSE; }
  // A text of the frame's "Setting" section of its registry key (empty when absent), and its
  // writing.
  virtual CString GetFrameSetting(LPCSTR pszName) { return CString(); }
  virtual void SetFrameSetting(LPCSTR pszName, const CString& strValue) {}
  // Print preview of a view starts (FALSE) or ends (TRUE): the frame's bars make way and come back.
  virtual void SetPreviewBars(BOOL bRestore) {}
  // Opens a symbol list handed over by a link view under its link type (0-2 and 5-6 through
  // command 6475, 31: 6481, 32: 6482, 50: 6476, 51: 6473, 52: 6474); FALSE for other types.
  virtual BOOL PostLinkCommand(int nLinkType, const CString& strText) { return FALSE; }
  // The page the configuration maps to a symbol text ("symbol|list"): its address in url; FALSE
  // when the symbol has none.
  virtual BOOL FindSymbolUrl(const CString& strText, CString& strUrl) { return FALSE; }
  // The symbol the link commands of the frame's symbol menu act on ("symbol|list").
  virtual void SetLinkSymbol(const CString& strSymbol) {}
  // The desktop last switched to by the desktop commands; -1 when none.
  virtual int GetRememberedDesktopID() const { return -1; }

  // The main frame's list bars show the lists of a pane mode (0 and NULL: none), as views ask
  // when they are made.
  virtual void UpdateListBars(int nPaneMode, CListID* pList) {}
  // The trade desktop's view registers itself when it is made (NULL when it goes).
  virtual void SetTradeView(CLombView* pView) {}
  // The object the trade docking pane of that key holds (the active pane for "": its trade
  // layout, a CTradeLayoutDoc); NULL when none.
  virtual CObject* FindTradePaneObject(LPCSTR pszKey) { return nullptr; }
  // The key (trade-service id) of the active trade docking pane; "" when none.
  virtual CString GetActiveTradePaneKey() { return CString(); }
  // The HTML control of the active desktop that web views borrow; NULL on a desktop without one.
  virtual CGoxHtmlCtrl* GetDesktopHtmlCtrl() { return nullptr; }
  // Values the pages of the active desktop keep for each other: three by index, any number by
  // kind and key. FALSE (and the text left alone) when there is none.
  virtual void SetDesktopValue(int nIndex, const CString& strValue) {}
  virtual BOOL GetDesktopValue(int nIndex, CString& strValue) { return FALSE; }
  virtual void SetDesktopNamedValue(char cKind, const CString& strKey, const CString& strValue) {}
  virtual BOOL GetDesktopNamedValue(char cKind, const CString& strKey, CString& strValue) { return FALSE; }
  // The symbol box's text.
  virtual CString GetFrameSymbolEntryText() { return CString(); }
  // A page address gets ";PG," and the current document's active symbol (with "|" and its
  // list); FALSE, the address left alone, when the document offers no symbol.
  virtual BOOL AppendPageContext(CString& strUrl) { return FALSE; }
  // The panes that show a web page's help menu (the explorer pane); NULL when none.
  virtual CMainDockingPaneManager* GetHtmlPaneManager() { return nullptr; }
};

// The desktop side of the main frame above the window (the window's top-level frame), or NULL.
IDesktopFrame* FindDesktopFrame(CWnd* pWnd);
