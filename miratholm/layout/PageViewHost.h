// What a page view asks of the document view that hosts it: the page document (its model,
// modified level, URL query and title), its child frame's title and the main frame around it
// (list bars, full-screen modes, link colours, the active desktop, print preview, the tool and
// inspector bars, the pop-up timer). The page view sits below the documents and frames, so it
// never includes them. The document view either hands each page view a host before creating its
// window (SetHost), or, when it creates views by class name, the program installs a provider
// that makes a host for a new view from the window it is created in. A page view without a host
// has no model and its creation fails.
//
// UI thread only.
#pragma once
#include <memory>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CPageDocData;
class CPaneEntry;
class CListID;
class CWnd;

class IPageViewHost {
 public:
  virtual ~IPageViewHost() = default;

  // ---- The document ----
  // The page model of the document; NULL when the document is not a page.
  virtual CPageDocData* GetPageDocData() { return nullptr; }
  // Level 0 clears the modified state, 1 (active cell, zoom) and 2 (layout, links, pages, tabs)
  // mark it.
  virtual void SetModifiedLevel(int level, BOOL updateTitles, BOOL force) {}
  virtual int GetModifiedLevel() { return 0; }
  // The query part of the document's URL ("PageTab,", "PaneTab," and ";PG," items).
  virtual CString GetUrlQuery() { return CString(); }
  // The document's title: the name of a page that has none.
  virtual CString GetDocumentTitle() { return CString(); }
  // The resource-file name of a system page document ("[Mirat.RCFILE]\" taken off its address);
  // empty for other documents.
  virtual CString GetSystemPageName() { return CString(); }
  // The open-page dialog of the main frame: the page file chosen; FALSE when cancelled.
  virtual BOOL ChoosePageFile(CString* path) { return FALSE; }
  // The main frame opens the document's URL again.
  virtual BOOL ReopenDocument() { return FALSE; }
  // The child frame's title, with the name of the active pane's mode while zoomed.
  virtual void UpdateChildFrameTitle(BOOL zoomed) {}

  // ---- The main frame ----
  // The main frame that owns the view; NULL without one.
  virtual CWnd* GetMainFrame() { return nullptr; }
  // Hands a pane mode and its resolved list (or NULL) to the main frame's list bars.
  virtual void UpdateListBars(int mode, CListID* list) {}
  // The second full-screen mode (no pane tab strips). The first (without tool bar) and the
  // colour scheme are the paint host's.
  virtual BOOL IsFullScreenMode2() { return FALSE; }
  // Whether cell borders show the colour of their link group.
  virtual BOOL GetShowLinkColors() { return m_bLinkColors; }
  virtual void SetShowLinkColors(BOOL show) { m_bLinkColors = show; }
  // Whether the window lies on the main frame's active desktop.
  virtual BOOL IsOnActiveDesktop(CWnd* wnd) { return TRUE; }
  // Whether the main frame's current view shows a print preview.
  virtual BOOL IsInPrintPreview() { return FALSE; }
  // Closes the data-inspector bar (0: keep the tool selected).
  virtual void CloseInspectorBar(int how) {}
  // The name of a symbol for the tab strip's caption; empty when unknown.
  virtual CString GetSymbolName(const CString& symbol) { return CString(); }
  // Stops the main frame's pop-up timer (any key but F6).
  virtual void StopPopupTimer() {}
  // The system parameter KeyBoardType; 0 turns the panes' hot keys off.
  virtual int GetKeyBoardType() { return 1; }
  // The application's user type; quick codes for the match-report mode need one other than 0.
  virtual int GetUserType() { return 1; }
  // Whether the main frame's active page document is locked.
  virtual BOOL IsActivePageLocked() { return FALSE; }
  // Whether the start-up with the login server is complete.
  virtual BOOL IsSessionReady() { return TRUE; }
  // Whether the application lets the user edit system pages.
  virtual BOOL IsEditSystemPage() { return FALSE; }

  // ---- The cell clipboard ----
  // Whether the clipboard holds a copied cell; the cell written to it; the cell read from it
  // into entry (FALSE when absent or unreadable).
  virtual BOOL ClipboardHasCell() { return FALSE; }
  virtual BOOL CopyCellToClipboard(const CPaneEntry& entry) { return FALSE; }
  virtual BOOL PasteCellFromClipboard(CPaneEntry* entry) { return FALSE; }

  // ---- Symbols ----
  // Opens the own page of a symbol (with a list id text, or empty) when the document is a
  // system page of the symbol-to-page map; TRUE when a page was opened.
  virtual BOOL OpenSymbolPage(const CString& symbol, const CString& list) { return FALSE; }
  // The first symbol of a symbol list, from the stock manager; FALSE for an unknown or empty list
  // (and without a stock manager).
  virtual BOOL GetFirstSymbolOfList(CListID* list, CString* symbol);
  // Whether the stock manager has a symbol list for the id, empty or not; FALSE without a stock
  // manager.
  virtual BOOL HasSymbolList(CListID* list);
  // The base symbol of a warrant or convertible bond (its extended attribute "V1" of table 101);
  // empty for none.
  virtual CString GetBaseSymbol(const CString& symbol);
  // The component-stock list text of a symbol (its extended attribute "V1" of table 10); empty
  // for none.
  virtual CString GetComponentList(const CString& symbol);
  // The main frame takes a symbol as if typed (ApplySymbol), or keeps it as its link symbol.
  virtual void ApplySymbolToMainFrame(const CString& symbol) {}
  // The main frame's symbol box shows the text (focused or not); box picks the box and flags
  // what else the frame does with it (bit 0: offer it to the trade pane).
  virtual void StartSymbolEntry(const CString& text, BOOL focus, int box, int value, int flags) {}
  virtual void SetLinkSymbol(const CString& linkParam) {}
  // The main frame runs a link command of the type for the parameter ("symbol|list") once the
  // caller's message is over (51: the symbol's tick page, 52: its chart page); FALSE when none.
  virtual BOOL PostLinkCommand(int nLinkType, const CString& linkParam) { return FALSE; }

 private:
  BOOL m_bLinkColors = TRUE;
};

// Makes the host of a page view being created in parent (the document view); NULL when parent
// hosts no page document. The view owns the host it is given.
using PageViewHostProvider = std::unique_ptr<IPageViewHost> (*)(CWnd* parent);
void SetPageViewHostProvider(PageViewHostProvider provider);
PageViewHostProvider GetPageViewHostProvider();
