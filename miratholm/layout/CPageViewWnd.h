// CPageViewWnd: the window a document view shows for a page document. It shows the document's
// page model as a column of page tabs (the vertical tab bar) beside one page split window per
// page; only the current page's split window is visible. The view owns the current page and the
// active pane frame (the focused cell), creates a page's cells only when the page is first
// shown, routes commands and keys to the active pane, and is what panes reach their page
// through.
//
// The view's host (the document and the main frame around it) is handed in before the window is
// made, or comes from the program's host provider (PageViewHost.h). The cells are made by
// OnInitialUpdate: the hosting view calls it once the window exists, else the view runs it itself
// from its first turn of the message loop.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/layout/CQuickCodeMap.h"
#include "miratholm/layout/CTabBarWnd.h"
#include "platform/mfc/CWnd.h"

class CPageSplitWnd;
class CPrintInfo;
class CPaneFrame;
class CPaneWnd;
class CToolMgr;
class CPageData;
class CPageDocData;
class CPageArea;
class CListID;
class CPageListSync;
class CCmdUI;
class IPageViewHost;
namespace MSXML2 {
class IXMLDOMDocument;
}

constexpr UINT kPageTabBarId = 9301;
constexpr UINT kPageRotateTimer = 6149;
constexpr int kPageTabStripWidth = 25;
constexpr int kPageTabGap = 3;

class CPageViewWnd : public CWnd, public ITabBarMenuSource {
  DECLARE_DYNCREATE(CPageViewWnd)

 public:
  CPageViewWnd();
  ~CPageViewWnd() override;

  void SetHost(IPageViewHost* host) { m_pHost = host; }
  // The installed host, or one that answers as a view without document and frame.
  IPageViewHost* GetHost() const;

  // ---- The child-view operations the document view calls ----
  virtual void OnInitialUpdate();
  // The active pane's tool mode is cancelled; 0 without an active pane.
  virtual BOOL CancelToolMode(int code);
  // Every cell's active pane of the current page hears the code; 1.
  virtual BOOL BroadcastToPanes(int code);
  // Every cell's active pane hears it; the number of cells.
  virtual int OnActivateFrame(int active);
  // A typed code: the active pane's own shortcut first, else a pane-mode code ("*21" mode 1 ..
  // "*36" mode 16) switches the active cell; FALSE when nothing took it.
  virtual BOOL OnQuickCode(LPCSTR code);
  virtual BOOL GetActiveSymbol(CString* symbol);
  virtual BOOL GetActiveList(CString* list);
  // Every pane of every tab of every cell of the current page is marked closing; 1.
  virtual BOOL PreparePanesForClosing();
  virtual BOOL OnToolCommand(int id);
  // The active pane's hot key; FALSE when it takes none. allowDefault (optional) tells whether
  // the view's function-key table may still translate the key: a pane can forbid it for a key
  // it leaves to its own window (the tick pane's keypad + and -).
  virtual BOOL OnKeyCommand(int key, BOOL* allowDefault = nullptr);

  // ---- Own operations ----
  virtual BOOL PostFrameCommand(WPARAM command);
  // Called by the split window: 0 size, 1 layout moved or restored, 2 split, 3 merge.
  virtual void OnSplitAction(int action);
  virtual void PaintBackground(CDC* dc);
  virtual void OnDrawPaneBorder(CDC* dc, CWnd* pane, const CRect& rect) {}

  // ---- What panes and frames reach their page through ----
  CPageData* GetActivePage() const;
  CPageDocData* GetPageDocData() const;
  CPageSplitWnd* GetActiveSplitWnd() const;
  CPageSplitWnd* GetSplitWnd(int page) const;
  int GetPageWndCount() const { return static_cast<int>(m_pages.size()); }
  int GetCurrentPage() const { return m_nCurrentPage; }
  int GetPaneCount() const;
  CPaneFrame* GetPaneFrame(int i) const;
  int FindPaneFrame(const CPaneFrame* frame) const;
  CPaneFrame* GetActivePaneFrame() const { return m_pActiveFrame; }
  CPaneWnd* GetActivePaneWnd() const;
  BOOL ActivatePaneFrame(int i, BOOL quiet);
  BOOL ActivatePaneFrameOf(const CPaneFrame* frame);
  BOOL ActivatePaneOf(CPaneWnd* pane);
  void OnPaneFrameDestroyed(const CPaneFrame* frame);
  BOOL IsZoomed() const;
  BOOL CanZoom() const;
  BOOL IsSplitterTracking() const;
  BOOL IsPageLocked() const;
  BOOL IsActivePaneLinked() const;
  void UpdateFrameListBars(int mode, CListID* list);
  BOOL ActivePaneAcceptsSymbol(const CString* symbol, BOOL check);
  // Text the user typed is offered to the active pane's tab settings, which may trim it
  // (*result says how); 1 without an active pane or settings.
  int CallActivePaneSetHook(const CString& text, int* result);
  void ShowActivePaneMenu();
  // The drawing-tool manager of the main frame around the view; NULL without a main frame.
  CToolMgr* GetToolMgr();
  // The active pane's chart (the pane's tool pane) leaves the mode a drawing tool put it in.
  void CancelActiveChartMode();
  void SetRotationTimers(BOOL on);
  void ShowPanes(BOOL show);
  int IndexOfSplitWnd(CWnd* wnd) const;
  void SwitchPage(int from, int to);
  BOOL CreatePagePanes(int page);
  CTabBarWnd* GetPageTabBar() const { return m_tabBar.get(); }

  // ---- Layout commands ----
  // Zooms the active cell over the page (TRUE) or puts it back; 1 when it changed.
  BOOL Zoom(BOOL zoom);
  void ToggleZoom();
  void ClearLayoutHistory();
  // 1 (refused, with a message) for an empty name, or one that a tab of the active cell
  // (cellNames) or a page already has; else 0.
  BOOL CheckNewName(const CString& name, BOOL cellNames);
  // Splits the active cell: kinds 0 and 1 in two, 2 and 3 in three (SplitType).
  BOOL SplitActiveCell(int kind);
  // The active cell absorbs its first mergeable neighbour (left, top, right, bottom).
  BOOL MergeActiveCell();
  // Cells whose link group no other cell shares leave it.
  void ClearLoneGroups();
  // The cells' rectangles, order and the active cell go back into the page record.
  void WriteLayoutBack();
  // The active cell goes to the clipboard (unless its pane copies a selection of its own).
  BOOL CopyActiveCell();
  // The clipboard's cell into the active cell by choice (CPasteCellDlg); FALSE when nothing
  // changed.
  BOOL PasteCell(int choice);

  // While the link set-up runs: the link cursor of the colour style (996..998).
  BOOL GetSettingCursor(HCURSOR* cursor) const;
  BOOL IsLinkSetupRunning() const { return m_bLinkSetup; }
  // After the link set-up was confirmed: groups of one cell are dropped and the cells repainted.
  void FinishLinkSetup();

  // The system page's shipped content replaces the user's copy and the document opens again.
  BOOL RestoreSystemPage();

  // ---- Printing ----
  // One printed page: the active pane for type 3 (or any type while a cell is zoomed), else the
  // whole page (page tabs, cell borders and each cell's active pane) scaled to the paper; modes
  // 1 and 2 (portrait, landscape) centre it below a margin. A job that knows its last page
  // gets the main frame's title and "page n / m" above and the time below.
  void OnPrint(CDC* dc, int type, int mode, CPrintInfo* info);
  void PrintPage(CDC* dc, int mode, int page, int maxPage);
  void PrintActivePane(CDC* dc, int mode, int page, int maxPage, BOOL preview);
  // The scale of a width x height picture on a device of horz x vert units (at least 1).
  static int ComputePrintScale(int horz, int vert, int width, int height);
  // The factor that fits a width x height area to the paper less its margins (300 device units
  // across, 400 down); below 1 for an area larger than the paper.
  static double ComputePrintFit(int horz, int vert, int width, int height);

  // ---- Page commands ----
  void ShowNextPage();
  // A blank page of one cell after the current one, made current.
  BOOL AddBlankPage();
  // Asks, then deletes the current page; the page before it (or the first) becomes current.
  BOOL DeleteCurrentPage();
  BOOL RenameCurrentPage(const CString& name);
  void ToggleShowPageTabs();
  // Asks, then turns SyncSymbol over; turned on, the active pane's symbol goes to every page.
  void ToggleSyncSymbol();
  // The pages in a new order (order[i]: the old index of the page now at i), with their names.
  BOOL ReorderPages(const std::vector<int>& order, const std::vector<CString>& names);
  // Page rotation on or off, every seconds.
  void SetPageRotation(BOOL on, int seconds);
  // The pages of a page file (or of the page a ".goxl" package names) after the current page;
  // the first of them becomes current. FALSE, with the error code set, when nothing was inserted;
  // a file that cannot be read or holds no pages shows the error's text.
  BOOL InsertPagesFromFile(const CString& path);
  // Reads a page file or package into doc; FALSE with error code 35052 (not read), 35059 (a
  // system page the store lacks) or none (a package without its Url).
  static BOOL LoadPageFile(const CString& path, MSXML2::IXMLDOMDocument* doc, BOOL* system);
  // name, or name "(n)" with the first n from 1 that no page of the document has.
  CString MakeUniquePageName(const CString& name) const;
  // String 61443 with the first number 1..9999 no page of the document uses.
  CString MakeNewPageName() const;

  // ---- Symbol linking ----
  // The symbol goes to every pane of the split window's cells in the group (not the sender):
  // every tab of MultiSync cells, else the cell's active tab.
  void LinkSymbolToGroup(CPageSplitWnd* split, int page, CPaneWnd* sender, int group, const CString& symbol);
  // With SyncSymbol, the active cell of every other page (and its group) takes the symbol.
  void SyncSymbolAcrossPages(BOOL withList, CListID* list, const CString& symbol);
  // 0x602 with wParam to the active pane of every other cell of the group.
  void NotifySyncGroup(CPaneWnd* sender, int group, WPARAM wParam);
  void ApplySymbolFromPane(const CString* symbol, CPaneWnd* pane, BOOL toMainFrame, BOOL link, const CString& replacement, int box);
  void ShowInSymbolEntry(const CString& text, int value);
  // The page URL's query: "PageTab,", "PaneTab," and ";PG," items and the panes' parameter.
  void ApplyUrlQuery(CString& query);
  BOOL OpenSymbolPage(const CString& symbol, const CString& list);
  // A pane stepping to another symbol of its list asks first: on a system page of the
  // symbol-to-page map the page view opens that symbol's own page with the list ("%d,%s" of
  // type and id), and the pane changes nothing. TRUE when the page switched.
  BOOL SwitchSymbolPage(const CString& symbol, const CString& listText);
  // A link command of the main frame for "symbol|list" (IPageViewHost::PostLinkCommand).
  BOOL PostLinkCommand(int linkType, const CString& linkParam);
  void ApplySortedList(const CString& text);
  // A MultiSync active cell passes its active tab's symbol and list to its other tabs.
  void SpreadActiveCellSymbol();
  // The first pane of the current page (cells, then tabs, in order) whose settings are a quick
  // report of the order forms (report type 8); with select its cell brings that tab to the
  // front. NULL when the page has none.
  CPaneWnd* FindQuickReportPane(BOOL select);
  // The rules of the document's pages, collected when the view was made.
  std::shared_ptr<CPageListSync> GetPageListSync() const { return m_sync; }
  // The value after key in a ';'-separated query; empty when absent.
  static CString GetUrlParam(const CString& key, const CString& query);
  CRect GetSplitRect() const;
  // The layout of a page in the 1000 x 1000 page space, from its cells' rectangles.
  static void BuildPageArea(const CPageData& page, CPageArea& area);

  void AddTabBarCommands(CMenu* menu, BOOL* tabsEnabled) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnColorChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnPageTabSelect(WPARAM, LPARAM);
  afx_msg LRESULT OnShowSymbol(WPARAM, LPARAM);
  afx_msg LRESULT OnShowList(WPARAM, LPARAM);
  afx_msg LRESULT OnBroadcastSymbol(WPARAM, LPARAM);
  afx_msg void OnUndoLayout();
  afx_msg void OnUpdateUndoLayout(CCmdUI* cmd);
  afx_msg void OnUnlink();
  afx_msg void OnUpdateUnlink(CCmdUI* cmd);
  afx_msg void OnMerge();
  afx_msg void OnUpdateMerge(CCmdUI* cmd);
  afx_msg void OnSplit(UINT id);
  afx_msg void OnUpdateSplit(CCmdUI* cmd);
  afx_msg void OnLock();
  afx_msg void OnUpdateLock(CCmdUI* cmd);
  afx_msg void OnZoomToggle();
  afx_msg void OnUpdateZoomToggle(CCmdUI* cmd);
  afx_msg void OnLinkColors();
  afx_msg void OnUpdateLinkColors(CCmdUI* cmd);
  afx_msg void OnUpdateLinked(CCmdUI* cmd);
  afx_msg void OnUpdateZoomed(CCmdUI* cmd);
  afx_msg void OnUpdateLocked(CCmdUI* cmd);
  afx_msg void OnUpdateAlways(CCmdUI* cmd);
  afx_msg void OnRestoreSystemPage();
  afx_msg void OnLinkSetup();
  afx_msg void OnUpdateLinkSetup(CCmdUI* cmd);
  afx_msg void OnCopyCell();
  afx_msg void OnUpdateCopyCell(CCmdUI* cmd);
  afx_msg void OnPasteAsTab();
  afx_msg void OnPasteWithChoice();
  afx_msg void OnUpdatePaste(CCmdUI* cmd);
  afx_msg void OnAddPage();
  afx_msg void OnInsertPages();
  afx_msg void OnUpdateAddPage(CCmdUI* cmd);
  afx_msg void OnDeletePage();
  afx_msg void OnUpdateDeletePage(CCmdUI* cmd);
  afx_msg void OnRenamePage();
  afx_msg void OnUpdateRenamePage(CCmdUI* cmd);
  afx_msg void OnShowPageTabs();
  afx_msg void OnUpdateShowPageTabs(CCmdUI* cmd);
  afx_msg void OnSyncSymbols();
  afx_msg void OnUpdateSyncSymbols(CCmdUI* cmd);
  afx_msg void OnNextPage();
  afx_msg void OnOrderPages();
  afx_msg void OnUpdateOrderPages(CCmdUI* cmd);
  afx_msg void OnPageRotation();
  afx_msg void OnUpdatePageRotation(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  // Shows each cell's active tab (queueing panes for their initial update) and links the
  // entries to their frames.
  void PrepareCells(CPageSplitWnd* split, CPageData* page, std::vector<CPaneWnd*>* queue, BOOL onlyNotReady);
  BOOL CreateCells(int page, CPageSplitWnd* split, CPageData* record);
  void LayoutView(int cx, int cy);
  // The hosting view lays itself out again with its client size (the tab strip may have come or gone).
  void PostHostResize();
  void MoveToCell(int step);
  BOOL IsEditable() const;
  BOOL MayLink() const;
  // The page model exists and is neither system, locked nor rotating.
  BOOL IsPageFree() const;
  void PruneOrphanEntries();
  void ActivateFrameUnderDestroyedRect();

  afx_msg LRESULT OnDeferredInitialUpdate(WPARAM, LPARAM);

  IPageViewHost* m_pHost = nullptr;
  std::unique_ptr<IPageViewHost> m_ownHost;
  BOOL m_bInitialUpdateDone = FALSE;
  std::vector<CPageSplitWnd*> m_pages;
  CPaneFrame* m_pActiveFrame = nullptr;
  RECT m_rcDestroyedFrame{};
  BOOL m_bLinkSetup = FALSE;
  RECT m_rcTabStrip{};
  std::shared_ptr<CTabBarWnd> m_tabBar;
  std::shared_ptr<CPageListSync> m_sync;
  int m_nCurrentPage = 0;
  CQuickCodeMap m_quickCodes;  // code set 1: "*21".. switch the active cell's pane mode
  CFontSetting m_tabFont;
};
