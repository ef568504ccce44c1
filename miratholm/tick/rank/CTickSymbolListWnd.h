// The symbol lists of the tick pane: CTickDerivedWnd (kind 18), the warrants, futures and
// options on the pane's symbol, and CTickCompareWnd (kind 19), the symbols the quote service
// compares it with;
// one row per symbol with live quote cells in a quote list grid (CQuoteListGridWnd), a header
// whose click sorts by a column (descending, ascending, list order), a vertical scroll bar, and a
// selected row whose symbol the page's linked panes follow. Only the rows around the view are
// subscribed; a sort subscribes every row first. UI thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/rank/CQuoteListGridWnd.h"
#include "platform/mfc/CTime.h"

class CBackFillProgressDlg;
class CDerivedQuoteCache;

// The rows subscribed around a view of `visible` whole rows from `top` over `count` symbols:
// [*start, *end).
void TickListQuoteWindow(int top, int visible, int count, int* start, int* end);

// The number a cell's text shows: its leading decimal number, times ten thousand or a hundred
// million when the unit word of ten thousands or hundred millions follows it. FALSE for a text
// that shows no number ("--", empty).
BOOL TickListShownValue(const CString& text, double* value);

// A row's sort key: a text (the name column) or a number, or no value at all.
struct TickListSortKey {
  bool has = false;
  double value = 0;
  CString text;
};
// The order in which the rows show sorted by a column: dir 1 the larger value (or the text that
// compares greater, byte-wise) first, -1 the smaller first, 0 list order. A row without a value
// counts below every value: last when descending, first when ascending. Rows that compare equal
// keep the order of their symbols. Positions of `keys` (one per symbol).
std::vector<int> TickListSortOrder(const std::vector<TickListSortKey>& keys, const std::vector<std::string>& symbols,
                                   bool byText, int dir);

// The width a column of a field needs for a cell text of the given width, with digit the width of
// "0" in the digit face and clock that of "00:00:000": the name (2) a digit more, five with the
// alert icons beside it; the time (47) the clock; the price and change (48, 78) two digits more;
// the volumes and the kind (51, 52, 121) one; the change rate (79) 0.8 of one; other fields none.
int TickListFieldWidth(int field, int text, int digit, int clock, bool alerts);

class CTickSymbolListWnd : public CTickChildWnd {
  DECLARE_DYNAMIC(CTickSymbolListWnd)
  friend class CQuoteListGridWnd;

 public:
  // How the Hong Kong layout hands a symbol on (from the window, apply); the Hong Kong page sets
  // it, as the list cannot reach that page itself.
  using SymbolHandOver = void (*)(CWnd* from, const CString& symbol, BOOL apply);
  static void SetSymbolHandOver(SymbolHandOver fn) { s_handOver = fn; }
  CTickSymbolListWnd();
  ~CTickSymbolListWnd() override;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  // Leaving the frame drops the subscription; coming back subscribes again, reading the list
  // afresh when data changed while the list was hidden.
  void OnActivateFrame(BOOL active) override;

  // ---- Column widths ----
  // The widths of the columns after the last layout (0: hidden).
  const std::vector<int>& GetColumnWidths() const { return m_widths; }
  // A text wider than any seen since the last layout was shown: the widths are looked at again
  // on the next width tick.
  bool AreWidthsDirty() const { return m_widthsDirty; }
  // Every third tick of the 3-second width timer: with dirty widths, a full layout when one was
  // asked for, else each shown column widens to the widest text seen in it, and the whole
  // layout runs only when the widened columns no longer fit.
  void OnWidthTick();

  // The listed symbols in list order, and in the order shown.
  const std::vector<std::string>& GetSymbols() const { return m_symbols; }
  std::vector<std::string> GetShownSymbols() const;
  // A header click on a column: descending, then ascending, then list order again; a click on
  // a column other than the one clicked last (in any list of the program) starts again from
  // descending. Rows without data are filled in bulk first (with a progress dialog for a long list); the sort
  // follows when the fill is done.
  void SortByColumn(int column);
  // The running bulk fill's handle; 0 when none.
  int GetBulkFill() const { return m_fill; }
  // The grid's sort column and direction.
  int GetSortColumn() const { return m_grid.GetSortColumn(); }
  int GetSortDirection() const {  // 1 descending, -1 ascending, 0 none
    const int state = m_grid.GetSortState();
    return state == 1 ? 1 : state == 2 ? -1 : 0;
  }
  // The first row shown and the selected row (positions in the order shown).
  int GetTopRow() const { return m_top; }
  int GetSelectedRow() const { return m_sel; }
  // The rows the window shows at once.
  int GetVisibleRowCount() { return VisibleRows(); }
  // The subscribed symbols (the pool's quote list).
  const std::string& GetSubscription() const { return m_subscription; }
  // The columns shown (width > 0) after the last layout.
  std::vector<int> GetShownFields() const;
  const std::vector<int>& GetFields() const { return m_fields; }
  // The text of a row's cell of a field: a quote field's from the quote cache.
  CString CellText(const std::string& symbol, int field);
  // What a row sorts by in a column of a field: the name column by its text; the last price (48),
  // the change (78) and the turnover (158) by the number their text shows, since symbols of
  // different decimal scales share the list; the kind (121) by its place among warrant, future
  // and option; the other fields by their value.
  TickListSortKey SortKey(const std::string& symbol, int field);

  // ---- Quote cache, change marks and tips ----
  // The derived-quote cache of the listed symbols (one entry per list index, one cell per
  // column), which the grid paints its marks and sorts its values from; NULL before a list.
  // Every reading of the list builds it anew.
  CDerivedQuoteCache* GetQuoteCache() const { return m_cache.get(); }
  // A symbol's entry (by list index) takes its key's values; a cell that changed is marked until
  // a second after now and its row, when shown, is repainted. TRUE when a cell changed.
  BOOL UpdateEntry(int index);
  // The entries of the rows in view take their keys' values.
  void NoteChanges();
  // Unmarks the marked cells of the rows in view whose mark time is before `now`; the rows that
  // lost a mark are repainted together, unless a page border is being dragged. The number of
  // cells unmarked.
  int ExpireMarks(CTime now);
  BOOL IsCellMarked(const std::string& symbol, int field) const;
  // The column of a client point's cell (its index in the fields); -1 outside the columns.
  int ColumnAt(POINT pt);
  // The tip of a row: nine lines "label : value" of its symbol's id, name, date, time, last price,
  // change, percent, high and low; empty when the symbol's key has no valid quote.
  CString GetRowTipText(int position);
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;
  // The grid the rows are drawn in, over the client less the scroll bar.
  CQuoteListGridWnd& GetGrid() { return m_grid; }
  CWnd& GetScrollBar() { return m_vbar; }

  // ---- Symbol-alert icons (CTickSymbolListAlerts.cpp) ----
  // The name column shows the symbol-alert manager's icon of a symbol with alerts: a square as
  // high as the line at the cell's right end (1 pixel in, never left of the text's start),
  // registered with the manager and the frame's alert bar the first time the symbol's cell
  // paints; the name then ends 2 pixels before it. Scrolling hides the icons until they paint
  // again; a new list or the window's end drops them.
  virtual BOOL ShowsSymbolAlerts() { return TRUE; }
  // Where the grid starts below the window's top: a list inside a module frame leaves a strip.
  virtual int GetGridTop() { return 0; }
  // The icon last registered for a symbol (empty: hidden); NULL for a symbol never painted.
  const RECT* GetAlertIconRect(const CString& symbol) const;

 protected:
  virtual std::vector<std::string> LoadSymbols(CStockKey* key) = 0;
  // Column fields, the first title string and the order in which columns give way.
  std::vector<int> m_fields;
  UINT m_titleBase = 0;
  std::vector<int> m_hideOrder;  // column positions

  // Reads the list afresh (its first row shown at `top`, the selection at the first row).
  void Build(int top = 0);
  // Reads the list afresh, keeping the first row shown and the selected symbol.
  void Rebuild();
  // Has the pool read the records of every listed symbol again.
  void RefreshData();
  // What a hidden list does on activation with data pending: read the list again.
  virtual void RebuildPending() { Rebuild(); }
  // The width the cell of a column needs for a symbol's text.
  int ContentWidth(CDC* dc, size_t column, const std::string& symbol);
  // Widens the tracked widest text of each column with a symbol's cells; marks the widths dirty
  // when one grew.
  void TrackWidths(const std::string& symbol);
  void Subscribe(bool all);
  void Layout();
  // The rows in view start afresh: the marks of their entries go (those rows repainted).
  void ResetShownMarks();
  // A new cache for the list, handed to the grid with the list and the pool.
  void RebuildQuoteCache();
  // The list index of a symbol; -1 when it is not listed.
  int IndexOf(const std::string& symbol) const;
  // The grid rectangle of a list position's row; FALSE when it is not in view.
  BOOL ShownRowRect(int position, RECT* r);
  // Every entry takes its key's values and the grid sorts its rows again with its sort column
  // and state; the selection follows its symbol.
  void Sort();
  // The row of a list index becomes the selection, scrolled into view when it is out of it.
  void KeepSelection(int source) { m_grid.KeepSelection(source); }
  // The sort back to list order, every column's state cleared.
  void ClearSort();
  int RowHeight();
  int VisibleRows();
  // Repaints the rows (the grid).
  void InvalidateList();
  // The grid's mouse: the alert icons' manager and tip follow it.
  void OnGridMouseMove(UINT flags, CPoint pt);
  void OnGridMouseLeave();
  // A row tip's text for a tip control's request; FALSE for any other notification.
  BOOL FillTip(NMHDR* hdr, LRESULT* pResult);
  // The list position of a client point's row; -1 over the header or below the rows.
  int RowAt(POINT pt);
  CStockKey* Key(const std::string& id) const { return m_pool.GetPoolStockKey(id.c_str()); }

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnStockMgrNotice(WPARAM kind, LPARAM record);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  CFlatScrollbar m_vbar;
  CQuoteListGridWnd m_grid{this};
  CStockkeyPoolMgr m_pool;
  int m_list = 0;
  std::vector<std::string> m_symbols;
  std::vector<int> m_order;  // positions of m_symbols, in the order shown
  std::vector<int> m_widths;
  std::string m_subscription;
  int m_top = 0;
  int m_sel = 0;
  int m_listKind = 0;  // the pane's kind of the list, under which its settings keep the sort
  UINT m_scrollId = 9109;
  bool m_all = false;  // every row subscribed (after a sort)
  bool m_vbarShown = false;
  // The widest content seen in each column since the last layout; the widths dirty, a full
  // layout asked for, the width timer's ticks to go, and data changed while hidden.
  std::vector<int> m_widest;
  bool m_widthsDirty = true;
  bool m_relayout = false;
  int m_widthTicks = 2;
  bool m_pending = false;
  int m_fill = 0;  // the bulk fill the sort waits for
  CBackFillProgressDlg* m_progress = nullptr;
  bool m_progressShown = false;
  // The quote cache of the list, and the list index of each symbol.
  std::unique_ptr<CDerivedQuoteCache> m_cache;
  std::vector<CString> m_symbolIds;  // the symbols by list index, as the cell painter reads them
  std::unordered_map<std::string, int> m_index;
  CString m_strTip;
  // The alert icons registered, by symbol, and the tool tip the manager shows their alerts in.
  std::vector<std::pair<CString, RECT>> m_alertIcons;
  CGoxToolTip* m_pAlertTip = nullptr;
  // Draws the icon of a row's name cell; the cell's text then ends before the returned left edge
  // (the cell's own right edge when no icon was drawn).
  int DrawAlertIcon(CDC* dc, const RECT& cell, int textLeft, const std::string& id);
  void HideAlertIcons();
  void DropAlertIcons();
  bool OnAlertIcon(POINT pt) const;
  // The window the alert icons are registered with: the grid's.
  HWND IconWnd() const { return m_grid.m_hWnd; }
  // A row clicked in the grid (a view row): selected.
  void OnRowClicked(int row);
  // The name at a list position was clicked: its symbol goes to the pane's page (not in
  // full-screen mode 2); in the Hong Kong layout (effective layout 6) to the hand-over below.
  void HandOverRowSymbol(int position);
  // Whether the owner pane shows the Hong Kong layout.
  BOOL IsHandOverLayout();
  // A double click at a grid point: the name column opens the row's symbol, another data cell
  // is offered to the trade pane.
  void OnGridDoubleClick(POINT pt);
  // Offers the data cell at a grid point (not the name column) to the trade pane (test: only
  // asks); TRUE when taken.
  BOOL OfferCell(POINT pt, BOOL test);
  // The symbol at a list position opens from the pane: on a page of several panes as the main
  // frame's link command with the pane's list, else through the page with the open flag. Not in
  // full-screen mode 2. In the Hong Kong layout the hand-over takes it, applied.
  void OpenRowSymbol(int position);
  static inline SymbolHandOver s_handOver = nullptr;

  void OnBulkFill(const void* record);
  void AbortFill();
  afx_msg LRESULT OnFillDone(WPARAM how, LPARAM);
};

constexpr int kDBRelations = 35;  // the quote service's relations of a symbol

class CTickDerivedWnd : public CTickSymbolListWnd {
  DECLARE_DYNCREATE(CTickDerivedWnd)

 public:
  CTickDerivedWnd();
  // The derivatives the relations' entries name (the entries of data item 35).
  static std::vector<std::string> DerivativesOf(const std::vector<const CStringArray*>& entries);
  // A symbol's reload (kind 3) has the pane's key read its relations again first; changed
  // symbol information (kind 11) sorts the rows again.
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;

 protected:
  std::vector<std::string> LoadSymbols(CStockKey* key) override;
};

class CTickCompareWnd : public CTickSymbolListWnd {
  DECLARE_DYNCREATE(CTickCompareWnd)

 public:
  CTickCompareWnd();
  // The members the relations' entries name (the entries of data item 35): the entry coded "2",
  // its last text resolved by the quote service; unknown symbols drop out.
  static std::vector<std::string> MembersOf(const std::vector<const CStringArray*>& entries);

 protected:
  std::vector<std::string> LoadSymbols(CStockKey* key) override;
  // The members' records are read again before the list is.
  void RebuildPending() override {
    RefreshData();
    Rebuild();
  }
};
