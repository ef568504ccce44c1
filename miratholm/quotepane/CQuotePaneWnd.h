// CQuotePaneWnd: the pane of mode 4. It shows the symbols of one symbol list as rows of live quote
// values in a matrix of quote grids (Row x Column of its settings), under a title band with the
// list's combo boxes and two links, beside a vertical scroll bar.
//
// The list is never reordered: the grids draw screen row i from entry i of the row-order table
// (QuoteRows.h), which sorting rewrites. Only a window of rows around the screen is subscribed at
// the quote library (one screen above, three screens at most); quote notifications relayed by the
// stock manager (0x464) for symbols outside that window cost a map look-up, and a change inside
// it repaints only the cells whose values changed. A hidden pane receives no quotes and rebuilds
// itself when it is shown again after its list changed.
//
// The pane holds its stock list by one reference (released, never deleted) and owns its title
// set. Settings come from the tab's CQuoteModeData (GetQuoteModeData); every handler does nothing
// without them. UI thread only, except ListHasSymbol, which any thread may ask.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/common/quotelist/CColumnWidthTracker.h"
#include "miratholm/common/quotelist/CReadWriteLock.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/CQuoteCues.h"
#include "miratholm/quotepane/grid/CQuoteGridWnd.h"
#include "miratholm/quotepane/grid/IQuoteGridHost.h"
#include "miratholm/quotepane/CBulkProgressDlg.h"
#include "miratholm/quotepane/CQuoteArrowButton.h"
#include "miratholm/quotepane/QuoteRows.h"
#include "miratholm/quotepane/QuotePaneSignals.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "platform/mfc/CButton.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxCustomizeComboBox.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CScrollBar.h"

class CColorScheme;
class CPrintDialog;
class CDerivedQuoteCache;
class CFontRef;
struct QuoteFitContext;
class CQuoteModeData;
class CQuoteTitleSet;

// Control ids of the pane's children.
constexpr UINT IDC_QUOTE_GRID_FIRST = 8050;  // + grid index
constexpr UINT IDC_QUOTE_SCROLLBAR = 8058;
constexpr UINT IDC_QUOTE_CYCLE = 8057;
constexpr UINT IDC_QUOTE_COLUMN_BACK = 8068;
constexpr UINT IDC_QUOTE_COLUMN_FORWARD = 8069;
constexpr UINT IDC_QUOTE_PARTIAL_SORT = 105000;
constexpr UINT IDC_QUOTE_GROUP_COMBO = 1242;
constexpr UINT IDC_QUOTE_LIST_COMBO = 1243;
// Timers: column fit, cue expiry, page cycling and title-group cycling.
constexpr UINT_PTR kQuoteFitTimer = 1;
constexpr UINT_PTR kQuoteBkCueTimer = 5;
constexpr UINT_PTR kQuoteMessageTimer = 7;
constexpr UINT_PTR kQuoteSignalCueTimer = 6;
constexpr UINT_PTR kQuoteCycleTimer = 8060;
constexpr UINT_PTR kQuoteTitleCycleTimer = 8061;
constexpr UINT_PTR kQuoteRelayoutTimer = 8062;
// Messages the pane handles besides the stock manager's relay.
constexpr UINT WM_QUOTE_LOCATESYMBOL = 0x601;
constexpr UINT WM_QUOTE_SYNCLIST = 0x602;
constexpr UINT WM_QUOTE_REFRESHDATA = 0x605;
constexpr UINT WM_QUOTE_SETLISTTEXT = 0x608;
constexpr UINT WM_QUOTE_BACKFILLDONE = 0x5AA;
constexpr UINT WM_QUOTE_LISTCHANGE = 0x46E;
constexpr UINT WM_QUOTE_COLORSET = 0x604;
// Anyone: the shown rows repaint their changed cells.
constexpr UINT WM_QUOTE_REPAINTROWS = 0x9DC;
// Posted to itself: lay out again once the window's frame can answer for it.
constexpr UINT WM_QUOTE_RELAYOUT = WM_USER + 0x5F0;
// Posted to itself: a value came wider than its column while the columns fit what they show.
constexpr UINT WM_QUOTE_FITNOW = WM_USER + 0x5F1;
// A price cell a quote pane offers the trade pane of the main frame that holds it; the frame lies
// above the panes, so the pane sends it as the registered message QuoteTradeOfferMessage (lParam
// the offer) and the frame answers TRUE when its active trade pane took the cell (with bTest:
// would take it; the frame then shows its trade cursor).
struct CQuoteTradeOffer {
  CStockKey* pKey = nullptr;
  int nField = 0;
  BOOL bTest = FALSE;
  int nQuantity = 0;
};
UINT QuoteTradeOfferMessage();
// Strings of the title band's links.
constexpr UINT IDS_QUOTE_EDIT_LIST = 59288;
constexpr UINT IDS_QUOTE_EDIT_TITLE = 59289;
// Tool tips of the band's buttons; the partial-sort button names the sort in force.
constexpr UINT IDS_QUOTE_TIP_COLUMN_BACK = 40033;
constexpr UINT IDS_QUOTE_TIP_COLUMN_FORWARD = 40032;
constexpr UINT IDS_QUOTE_TIP_CYCLE = 43671;
constexpr UINT kQuoteButtonBitmap = 100;
constexpr UINT IDS_QUOTE_TIP_SORT_WHOLE = 40130;
constexpr UINT IDS_QUOTE_TIP_SORT_PARTIAL = 40131;

class CMenu;

// Registers the pane and its settings as the classes of pane mode 4, with the symbol and title
// libraries' dialogs for the settings sheet.
void RegisterQuotePaneMode();
class IQuoteSheetDialogs;
IQuoteSheetDialogs* GetQuoteLibrarySheetDialogs();

class CQuotePaneWnd : public CPaneWnd, public IQuoteGridHost {
  DECLARE_DYNCREATE(CQuotePaneWnd)

 public:
  CQuotePaneWnd();
  ~CQuotePaneWnd() override;

  // The tab's settings of mode 4; NULL outside a pane frame.
  virtual CQuoteModeData* GetQuoteModeData() override;

  // ---- CPaneWnd ----
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  BOOL GetActiveSymbol(CString* symbol) override;
  void OnActivateFrame(BOOL active) override;
  void OnModeDataChanged(CModeData* settings) override;
  CString GetTitle(BOOL activeTab) override;
  void Draw(CDC* dc) override;

  // ---- IQuoteGridHost ----
  BOOL HasTitleSet() override { return m_pTitle != nullptr; }
  int GetTitleFieldCount() override;
  int GetTitleFieldAt(int group, int column) override;
  CString GetTitleFieldName(int group, int column) override;
  const std::vector<CString>* GetListSymbols() override { return m_pStockList ? &m_listSymbols : nullptr; }
  CStockKey* GetStockKey(const CString& symbol) override;
  int GetSortKey() override { return m_nSortKey; }
  CFontRef* GetTextFont() override { return m_pTextFont; }
  CFontRef* GetDigitFont() override { return m_pDigitFont; }
  CDerivedQuoteCache* GetDerivedCache() override { return m_pDerivedCache; }
  CString GetCursorMark() override;
  const CQuoteCueTables* GetCueTables() override { return &m_cues; }
  void SyncSymbolToPage(const CString& symbol, const CString& underlying, int last) override;
  // The cell goes to the owner main frame's trade pane (CQuoteTradeOffer); FALSE without a frame.
  BOOL SendQuoteToTradePane(CStockKey* key, int field, BOOL test, int quantity) override;
  // The key of a row symbol's warrant underlying in the pane's underlying pool; NULL without one.
  CStockKey* GetUnderlyingKey(const CString& symbol) override;
  BOOL GetSignalMessage(const CString& symbol, CString& text, int* colorId) override;
  // A double-clicked symbol opens the page of the symbol, with the pane's list.
  void OpenRowSymbol(const CString& symbol) override;
  // A right click on a row's symbol link: the symbol menu of the row's symbol, with the
  // list-editing command on a user list.
  void ShowRowMenu(CQuoteGridWnd* grid, CPoint client, int listRow, CPoint cellScreen, int field) override;
  // The row menu as ShowRowMenu builds it for a click in the column of a field (the underlying's
  // menu in column 208 of a warrant); FALSE when the row has no symbol or nothing to offer.
  BOOL BuildRowMenu(int listRow, CMenu& menu, int field = 0);
  using CPaneWnd::SyncSymbolToPage;

  // ---- Rows, cursor and screen ----
  // The first row whose symbol is exactly the id; *row -1 when none.
  BOOL FindSymbolRow(const char* symbol, int* row) const;
  // Whether the pane's list holds exactly this symbol. Any thread.
  BOOL ListHasSymbol(const CString& symbol) const;
  // Rebuilds the table from the list; keepOrder applies the saved order of the settings.
  void RebuildRows(BOOL keepOrder);
  // A header click: advances the sort state of the column (toggle) and sorts once every row's
  // data is at hand (a bulk fill of the list first).
  void SortBy(int field, BOOL toggle);
  // Sorts the rows by the column with the current state; keeps the cursor on its symbol.
  void SortRows(int field);
  // Subscribes the row window around the screen starting at row first.
  void SubscribeVisibleRows(int first, BOOL fullRefresh);
  // The screen starts at row start (clamped); the grids follow.
  void ScrollTo(int start);
  void RepaintGrids(BOOL now);

  // ---- Menus and view commands ----
  // The context menu for a point in client coordinates: the column-header menu over a grid's
  // header (with the insert menu), else the pane menu; items enabled and checked as they apply.
  // FALSE without settings.
  BOOL BuildContextMenu(CPoint client, CMenu& menu);
  // A command of the pane's menus, of its buttons or of its page; FALSE when it is not one.
  BOOL DoCommand(UINT id);
  // Inserts a field after the menu's column, or removes the menu's column, in the title set.
  BOOL InsertTitleColumn(int field);
  BOOL RemoveTitleColumn(BOOL ask);
  // The header menu's move items, by the clicked column; moving swaps the column with its
  // neighbour in the title set (step -1 left, 1 right).
  void EnableMoveItems(CMenu& move);
  void SwitchToChosenList(CListID& next);
  BOOL MoveTitleColumn(int step);
  int GetMenuColumn() const { return m_nMenuColumn; }

  // ---- Printing: every row of the list as a table, pages down first, then across ----
  BOOL GetPrintScale(int* scale) override;
  int GetPrintPageCount(int scale, int left, int top, int right, int bottom, int preview, int font) override;
  // Prepares the report for a page area at a scale; the page count (at least 1).
  int PreparePrint(CDC* dc, int scale, const RECT& area);
  // One page (from 1) of the prepared report into the DC, the area's origin at (left, top).
  void PrintPage(CDC* dc, int page);
  // A page of the document view's print job (after GetPrintPageCount): the prepared report's
  // page in the printer's own units, centred on the paper as the job's margins leave it; the
  // pane's picture when no report was prepared.
  void PrintPage(CDC* dc, int scale, int page, const CRect& cell, int x, int y) override;
  // Prints the whole report into a PDF file; FALSE when it cannot be written.
  BOOL PrintToPdf(LPCSTR path);
  // Prints the whole report to the printer the print dialog chose (a CUPS queue or a PDF file);
  // without a dialog the program's print dialog asks the user first. FALSE when cancelled or
  // refused, *why then the queue's answer.
  BOOL PrintReport(CPrintDialog* dlg = nullptr, CString* why = nullptr);
  int GetPrintPagesDown() const { return m_print.pagesDown; }
  int GetPrintPagesAcross() const { return m_print.pagesAcross; }
  int GetPrintRowsPerPage() const { return m_print.rowsPerPage; }
  // The field (1000 the message column) and the unscaled width of each printed column.
  const std::vector<int>& GetPrintKeys() const { return m_print.keys; }
  const std::vector<int>& GetPrintWidths() const { return m_print.widths; }
  // The pane's look at a scale, with its grids and controls, into any DC.
  void Paint(CDC* dc, int scale) override;
  // The pane's controls painted straight into the DC at the scale, for a printed page: the list's
  // printed title over the filled client area while the title band is shown, the grids, the
  // column-scroll buttons while the columns overflow, and the cycle button and the scroll bar
  // while the rows do.
  virtual void PaintControls(CDC* dc, int scale);
  // The list's name as a printed page titles it; FALSE without the list manager, settings or list.
  BOOL GetPrintListName(CString& name);
  // The printed title (GetPrintListName) across the client width over the title band's height.
  void DrawPrintTitle(CDC* dc);

  // ---- Editing a user list in place (other lists are never changed) ----
  // Each change goes to the symbol-list manager first; the rows follow when it agrees. A symbol
  // already in the list is not added again: the cursor moves to it and FALSE is returned.
  BOOL InsertSymbol(const CString& symbol, BOOL before);
  BOOL ReplaceCursorSymbol(const CString& symbol);
  BOOL DeleteCursorSymbol();
  // Swaps the cursor symbol with the symbol row above (below) it; the cursor follows.
  BOOL MoveCursorSymbol(BOOL up);
  // first: no symbol row above the cursor; last: none below it.
  void GetCursorEdgeFlags(BOOL& first, BOOL& last) const;
  // The cursor row's symbol; empty on a sub-title row or an empty list.
  CString GetCursorSymbol() const;
  // Command 8008: the list-editing dialog over a user list; the lists are saved when it closes.
  void OnEditSymbolList();
  // Commands 6123 (typed: the main frame's symbol box goes into a user list before the cursor)
  // and 6118 (the cursor's or the menu row's symbol, through the symbol library's add dialog).
  void DoAddSymbolInList(BOOL typed);
  // The title band's links: the symbol library's list editor, the title manager's editor.
  void OnEditListLink();
  void OnEditTitleLink();
  // Stores the user's lists and announces the change to the login server.
  void SaveSymbolLists(LPCSTR reason);
  BOOL IsUserList() const;
  // Whether two settings offer other groups or choose other groups from them.
  static BOOL GroupChoiceDiffers(CQuoteModeData* a, CQuoteModeData* b);
  // The application's version text, set once at start-up; the inner-value warrants' keys are
  // set up with it.
  static void SetVersionInfoText(const CString& text) { VersionInfoText() = text; }
  static CString& VersionInfoText() {
    static CString text;
    return text;
  }

  const std::vector<CQuoteRow>& GetRows() const { return m_rows; }
  int GetRowCount() const { return m_nRowCount; }
  int GetShownRowCount() const;
  int GetCurRow() const { return m_nCurRow; }
  int GetCurGrid() const { return m_nCurGrid; }
  int GetSortState() const { return m_nSortState; }
  int GetScreenStart();
  int GetRowsPerScreen();
  CStockList* GetStockList() override { return m_pStockList; }
  CQuoteTitleSet* GetTitleSet() const { return m_pTitle; }
  int GetGridCount() const { return static_cast<int>(m_grids.size()); }
  CQuoteGridWnd* GetGrid(int i) const { return m_grids[static_cast<size_t>(i)]; }
  CFlatScrollbar& GetScrollBar() { return m_scrollBar; }
  CGoxTwoStateBtn& GetCycleButton() { return m_btnCycle; }
  CQuoteArrowButton& GetColumnButton(bool forward) { return forward ? m_btnColRight : m_btnColLeft; }
  CGoxTwoStateBtn& GetPartialSortButton() { return m_btnPartialSort; }
  // The tool tips of the band's buttons.
  CGoxToolTip& GetButtonTips() { return m_toolTip; }
  // The symbols of the subscribed row window.
  const CStockTable& GetWindowRows() const { return m_mapWindowRows; }
  CStockkeyPoolMgr& GetKeyPool() { return m_poolKeys; }
  // The underlyings of the shown warrants, comma-separated, each once; only while the title set
  // holds a column that derives from the underlying.
  const CString& GetUnderlyingList() const { return m_strUnderlyingList; }
  // The related contracts of the shown rows (a stock's or an index's futures), comma-separated,
  // each once; only while the title set holds a related column (66, 217).
  const CString& GetRelatedList() const { return m_strRelatedList; }
  // The pooled key of a row symbol's related contract; NULL without one.
  CStockKey* GetRelatedKey(const CString& symbol);
  // The reference list: every member symbol the rows' keys name (extended attribute 12 "V1"),
  // each once, subscribed; NULL while the title set shows neither column 159 nor 160.
  CStockList* GetRefList() const { return m_pRefList; }
  // Columns 159 and 160 of a key: its turnover against its members' volume of the day as the
  // reference list holds them (x 10^4; text "%.4f"); 0x80000000 and "--" without a turnover,
  // when a member is missing from the list or no member has traded.
  static int GetRefValue(CStockList* ref, const CStockTable* map, CStockKey* key, CString& text);
  int GetTitleBandHeight();
  int GetTitleGroup() const { return m_nTitleGroup; }
  bool IsLinkHovered(bool titleLink) const { return titleLink ? m_bEditTitleHover : m_bEditListHover; }
  CRect GetLinkRect(bool titleLink) const { return titleLink ? m_rcEditTitleLink : m_rcEditListLink; }
  CBackFillProgressDlg* GetBackFillDialog() const { return m_pBackFillDlg.get(); }
  CQuotePaneSignals* GetSignals() const { return m_signals.get(); }
  // Fits the column widths to the titles and the values on and around the screen (force), or
  // widens them to the longest values seen since the last fit.
  bool FitColumns(bool force) { return FitColumns(force, force); }
  // measure: every column from its title and the rows around the screen, else from the
  // longest texts the rows showed.
  bool FitColumns(bool force, bool measure);
  // A double click on column c's header edge fits that column alone; its new width, 0 when
  // nothing was measured.
  int FitOneColumn(int column);
  QuoteFitContext FitContext(CDC* dc);
  // A value wider than its column arrived: while the columns fit what they show they widen at
  // the next turn of the message loop (once for a burst of quotes), so no value stays painted
  // cut short until the periodic fit.
  void FitSoon();
  // One expiry pass of the background and signal cues: expired cues are reset and their cells
  // repainted.
  void ExpireCues(time_t now);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorSetChange(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnHalpDataNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLocateSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSyncList(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetListText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBackFillDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRelayout(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFitNow(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRepaintRows(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMessagesChanged(WPARAM wParam, LPARAM lParam);
  void RefreshChangedMessageCells(const HalpNotifyRecord* data);
  LRESULT HandleHalpDataNotify(int kind, const HalpNotifyRecord* data);
  DECLARE_MESSAGE_MAP()

 private:
  // List and title set.
  BOOL ResolveStockList(BOOL subscribe);
  BOOL ResolveTitle();
  void ReleaseStockList();
  void ReloadList(BOOL reset, BOOL markModified, BOOL resort);
  void LoadListSymbols();
  // A special list's basket changed its members: rows, cursor and the subscribed window follow.
  void FollowSpecialListMembers();
  // Whether the pane's symbols are still those of its list.
  bool ListSymbolsCurrent() const;
  BOOL ApplySettings(CQuoteModeData* cur, CQuoteModeData* next);
  void CreateGrids();
  void DestroyGrids();
  void ApplyTitleColumns(bool fit = true);
  int ApplyGridSettings(BOOL full);
  void ResolveFirstCol();
  int GetDefaultFirstCol() const;
  void FetchFonts();

  // Rows and sorting.
  void BuildRows();
  void RestoreListOrder();
  BOOL RestoreSavedSort();
  void SaveOrder();
  void PassRowsToGrids();
  void ComputeSortKeys(int field);
  void ApplySortText(const CString& text);
  BOOL IsFieldShown(int field, BOOL clearSort);
  void OnBackFillProgress(const HalpNotifyRecord* data);

  // Whether a pool's comma-separated symbol list names the id (an empty id never).
  static bool PoolListHolds(const CString& list, const CString& id);
  // Cursor.
  bool IsSymbolRowAt(int row) const;
  // Each row on screen that holds a symbol, grid by grid: visit(grid, row) answers whether to go
  // on in that grid.
  template <class Visit>
  void ForEachShownSymbolRow(Visit&& visit) {
    const int lines = GetLines(), start = GetScreenStart(), shown = GetShownRowCount();
    for (int g = 0; g < static_cast<int>(m_grids.size()); ++g)
      for (int l = 0; l < lines; ++l) {
        const int row = start + g * lines + l;
        if (row >= shown) break;
        if (IsSymbolRowAt(row) && !visit(g, row)) break;
      }
  }
  // A numeric column's sort value of a symbol; kNoSortValue when it has none.
  static double NumericSortValue(CStockKey* key, int field);
  // The sort value of a warrant or option column, against the row's underlying.
  double UnderlyingSortValue(CStockKey* key, int field);
  int NextSymbolRow(BOOL forward) const;
  void ClampCursor(BOOL forward);
  // Whether the cursor stands on the last (or first) line of the grid that shows it.
  bool CursorAtGridEdge(BOOL last);
  // Grids numbered row by row: the cursor goes from the grid it was in (m_nPrevRow's) to the
  // first grid below (down) or above it in the matrix column, and on through the next (previous)
  // columns, that shows a symbol row: onto its first (last) row. Nothing without such a grid.
  void MoveCursorToStackedGrid(BOOL down);
  void SelectActiveSymbolRow();
  void PlaceCursorOnActiveSymbol();
  void SyncActiveSymbol(int row);
  void OnCursorMoved(BOOL markModified, BOOL linkPage = FALSE);
  void MarkModified(int level);
  void ScrollCursorIntoView();
  void ShowCursorInGrids();

  // Geometry and layout.
  CScreenGeometry Geometry(int gridAreaHeight = -1);
  int GetLines(int gridAreaHeight = -1);
  int GetLastRow() const;
  void Layout(int cx, int cy, BOOL full);
  // The title's columns are wider than one grid.
  bool ColumnsOverflow(int width);
  // Enables each column-scroll button only while it has somewhere to scroll: forward while
  // columns after the first scrolled one reach past the first grid's width, back while the
  // first scrolled column is not the first it can be (or is, scrolled part way, and fits whole
  // beside the columns before the default one).
  void EnableColumnButtons();
  bool WantsPartialSortButton();
  void SetGridTopRows();
  void UpdateScrollBar();
  // The lines between the grids of the matrix while the grids draw no grid lines.
  void DrawGridSeparators(CDC* dc);

  // Editing.
  BOOL CanEdit() const;
  void RefreshAfterEdit(const CString& cursorSymbol);
  CString ListKey() const;

  // Warrant underlyings of the shown rows.
  void CollectUnderlyingColumns();
  // The rows the underlying and related pools cover: the current screen, or every row.
  void PooledRowRange(BOOL windowOnly, int* first, int* last);
  // The fields of the title set among the given ones, in their order.
  std::vector<int> TitleFieldsAmong(const int* fields, size_t count) const;
  void BuildUnderlyingPool(BOOL windowOnly);
  void LoadUnderlyingValues();
  double UnderlyingValue(const CString& id) const;
  CStockKey* UnderlyingKeyOf(CStockKey* key);
  BOOL IsUnderlyingInPool(const CString& id) const;
  void OnUnderlyingQuote(CStockKey* underlying);
  void RecalcWarrantColumns();
  // Related contracts of the shown rows.
  void CollectRelatedColumns();
  void BuildRelatedPool(BOOL windowOnly);
  BOOL IsRelatedInPool(const CString& id) const;
  void OnRelatedQuote(CStockKey* related, BOOL force);
  // The related columns of the rows the derived cache was just built for.
  void LoadRelatedCells();
  // The reference list of columns 159 and 160.
  BOOL BuildRefListSymbols(CString& csv);
  void RebuildRefList();
  void SubscribeRefList(BOOL noSubscribe);
  // Rebuilt for the list's and title's current rows and columns, and subscribed.
  void ResetRefList();
  void ReleaseRefList();
  // A notification for a member: its values are read again and the rows that name it follow.
  void OnRefListNotify(int kind, const HalpNotifyRecord* data);
  void UpdateRefDependents(const CString& symbol);
  // The pooled underlying a row menu in the column of field is for; empty when it is the row's.
  CString RowMenuUnderlying(int listRow, int field);

  // Quotes.
  void RebuildDerivedCache(int first, int count);
  void UpdateRowQuote(int stockIndex, BOOL changed);
  // Every row the grids show takes its quote again and records its cues as a changed row does,
  // the range column's snapshot with them.
  void RefreshVisibleRows();
  void FillListCombo();
  // Both title-band combo boxes in the scheme's colours, and in the text font with items a
  // little taller than it.
  void SetComboColours();
  void SetComboItemHeights();
  static void ShowChoiceInField(CGoxCustomizeComboBox& combo, int sel);
  void TakeAccountListChange(const HalpNotifyRecord* data);
  void OnListComboChosen();
  void OnGroupComboChosen();
  void LoadGroupNames();
  BOOL FillGroupCombo();
  // The first of the chosen groups of the type (and, for groups of a list manager's kind, of the
  // group id name, without regard to case); -1 and FALSE when none.
  BOOL FindSelectedGroup(int type, const CString& name, int* position);
  // Command 6115: the settings sheet over a copy of the pane's settings, taken on OK.
  void OnPaneSettings();
  LRESULT OnListChange(WPARAM kind, LPARAM record);
  void ApplyTitleAgain(BOOL reset);
  void SetShowSubTitle(bool show);
  void SetPartialSort(bool partial);
  // Link 51 opens the symbol's page in place, 52 in a frame of its own.
  void OpenRowSymbolAs(const CString& symbol, int linkType);
  // The partial-sort button tells what a click does: sort the whole list or within the groups.
  void UpdatePartialSortTip();
  void SetColumnCount(int columns);
  // 9661-9665, the frame's pane tools: the rows laid out in one to five columns.
  void OnColumnsCommand(UINT id);
  void OnUpdateColumnsCommand(CCmdUI* pCmdUI);
  void ToggleCycle();
  CListID CurrentListID() const;
  void ArmCueTimers();
  void ApplySignalSettings();
  void RecordRowCues(int stockIndex, CStockKey* key, int grid, int row, BOOL changed);

  // The prepared report.
  struct PrintRow {
    std::vector<CString> texts;                 // the prepared text of each printed column
    std::map<int, std::vector<int>> values;     // values of the painted columns, by field id
    CString refText;                            // the text of column 159
  };
  struct PrintState {
    int scale = 1;
    RECT area{0, 0, 0, 0};
    int rowHeight = 0;
    int rows = 0;
    int rowsPerPage = 0;
    int pagesDown = 1;
    int pagesAcross = 1;
    std::vector<int> keys;     // field of each column (1000 the message column)
    std::vector<int> widths;   // unscaled width of each column
    std::vector<int> breaks;   // first column of each page across, then the column count
    std::map<int, PrintRow> prepared;  // by stock index
    COLORREF up = 0, down = 0;
    bool job = false;  // prepared for the document view's job (GetPrintPageCount), until its last page
  };
  void ResetPrintState();
  // The page count across for a page width at a scale (0 without title set, font, list or
  // settings); the pane's ColumnWidth is the same afterwards.
  int ComputeColumnBreaks(int pageWidth, int scale);
  void CollectPrintKeys();
  // Every symbol of the list fetched, with the progress shown, and the list's quotes read again.
  void FetchAllRowsForPrint();
  void PrepareRowTexts();
  void PrepareRowText(CStockKey* key, CDC* dc, int stockIndex);
  void KeepPrintValues(PrintRow& row, CStockKey* key, int field, int formatted);
  // A stored value of a row's column; 0 outside what was stored.
  int PrintValue(const PrintRow& row, int field, size_t index) const;
  void ChoosePrintColours(CDC* dc);
  void PrintHeaderRow(CDC* dc, int firstCol, int endCol, int y);
  void PrintCell(CDC* dc, const RECT& cell, int field, const PrintRow& row, const CQuoteRow& quoteRow, size_t column);
  void PrintSubTitleRow(CDC* dc, const RECT& band, const CString& text);
  void PrintChangeCell(CDC* dc, RECT inner, int value, CString text);
  // The report's pages on a started document.
  BOOL PrintReportPages(CDC& printer);
  // The pane's controls into the image, each at its place, as they show.
  // The controls at their window positions; for a report (PaintControls) no combo boxes, and the
  // column buttons whenever the columns overflow.
  void PaintChildren(CDC* dc, bool report);
  static CDC* GetImageDC(int cx, int cy, BOOL preview);
  PrintState m_print;
  std::unique_ptr<CFont> m_printFont;
  std::unique_ptr<CFontRef> m_printFontRef;  // m_printFont with its metrics, for the painters

  // Settings, list and title.
  CStockList* m_pStockList = nullptr;
  mutable CReadWriteLock m_lockStockList;
  std::vector<CString> m_listSymbols;  // by stock index
  CQuoteTitleSet* m_pTitle = nullptr;
  std::vector<int> m_titleFields;       // fields of title group 0, in column order
  bool m_bHasRangeColumn = false;      // a column of the title set shows the price range bar (253)
  CColorScheme* m_pColorScheme = nullptr;
  CFontRef* m_pTextFont = nullptr;
  CFontRef* m_pDigitFont = nullptr;
  CFontRef* m_pTitleFont = nullptr;

  // Rows.
  std::vector<CQuoteRow> m_rows;
  int m_nRowCount = 0;
  int m_nGroupRowCount = 0;
  int m_nSortKey = -1;
  int m_nSortState = 0;
  int m_nPrevSortKey = -1;
  int m_nPrevSortState = 0;
  bool m_bPartialSort = true;
  bool m_bShowSubTitle = true;

  // Cursor and screen.
  int m_nCurRow = 0;
  int m_nPrevRow = 0;
  int m_nCurGrid = 0;
  int m_nTitleGroup = 0;
  int m_nFixedCols = 2;
  int m_cxClient = 0;
  int m_cyClient = 0;

  // Subscription.
  CStockkeyPoolMgr m_poolKeys;
  int m_hQuoteList = 0;
  CStockTable m_mapWindowRows;
  CDerivedQuoteCache* m_pDerivedCache = nullptr;
  CStockkeyPoolMgr m_poolUnderlying;
  CString m_strUnderlyingList;
  std::map<CString, double> m_mapUnderlyingValue;
  bool m_bHasUnderlyingColumns = false;
  std::vector<int> m_vecUnderlyingKeys;
  CStockkeyPoolMgr m_poolRelated;
  CString m_strRelatedList;
  std::map<CString, CString> m_mapRelated;  // row symbol -> pooled related contract
  bool m_bHasRelatedColumns = false;
  std::vector<int> m_vecRelatedKeys;
  CStockList* m_pRefList = nullptr;  // one reference held
  CStockTable m_mapRefList;          // member symbol -> item of m_pRefList
  CQuoteCueTables m_cues;
  std::unique_ptr<CQuotePaneSignals> m_signals;
  bool m_bShowMessageField = false;
  int m_nMessageFieldPeriod = 15000;
  CColumnWidthTracker m_widthCache;
  bool m_bAutoFitPending = true;
  // Ticks of the auto-fit timer; at 2 after a list load, so that the first tick fits.
  int m_nAutoFitTick = 2;
  bool m_bFitPosted = false;
  bool m_bResubscribe = false;
  bool m_bDirtyWhileHidden = false;

  // Bulk fill before a sort. The dialog state and the sort-pending flag are shared by every
  // quote pane of the process.
  enum { kBackFillIdle = 888, kBackFillDialogShown = 666 };
  static int s_nBackFillState;
  static bool s_bSortPending;
  int m_hBackFill = 0;
  std::unique_ptr<CBackFillProgressDlg> m_pBackFillDlg;

  // Children.
  std::vector<CQuoteGridWnd*> m_grids;
  std::vector<CString> m_listComboIDs;  // the id text of each entry of the list combo box
  std::vector<int> m_groupComboPositions;  // the SelectedGroup position of each group combo entry
  std::map<CString, CString> m_mapGroupNames;  // group id text -> name
  bool m_bNotifyListChange = false;
  int m_nMenuColumn = -1;
  int m_nMenuGrid = -1;
  int m_nMenuRow = -1;
  int m_nMenuStockIndex = -1;
  bool m_bColumnTracking = false;
  bool m_bMenuOpen = false;
  CFlatScrollbar m_scrollBar;
  CGoxTwoStateBtn m_btnCycle;
  CQuoteArrowButton m_btnColLeft;
  CQuoteArrowButton m_btnColRight;
  CGoxTwoStateBtn m_btnPartialSort;
  CGoxToolTip m_toolTip;
  CGoxCustomizeComboBox m_cbGroupType;
  CGoxCustomizeComboBox m_cbGroup;
  CRect m_rcListCombo{0, 0, 0, 0};  // the list combo box's closed field, in client coordinates
  CRect m_rcEditListLink;
  CRect m_rcEditTitleLink;
  bool m_bEditListHover = false;
  bool m_bEditTitleHover = false;
  bool m_bInitialised = false;
  bool m_bRelayoutPosted = false;
  int m_nRelayoutTries = 0;
};
