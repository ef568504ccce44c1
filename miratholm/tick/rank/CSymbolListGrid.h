// CSymbolListGrid: a grid that lists symbols, one row per symbol and one quote field per column.
// It keeps what every such list needs: the symbol ids in list order, the pool that holds their
// keys, the derived-quote cache that holds one entry per listed symbol (one cell per column with
// its value, text, changed flag and mark time), the field id of every column, the sort table (one record per row: the row's symbol index
// and, per column, its field id, value and text), the sort column and state (0 list order, 1
// greater first, 2 smaller first) with one state per column, the first shown row, the hovered
// row, column and header cell, the selected shown row with its symbol index, and the selection
// marker switch. A subclass builds the sort table from its own values, paints the cells and
// answers the links; the base sorts the table and maps rows to symbols. It is a once-a-second
// client of the session while its owner enables it. UI thread only.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/common/system/SecondTimer.h"

class CDerivedQuoteCache;
class CStockKey;
class CStockkeyPoolMgr;

class CSymbolListGrid : public CGridWnd, public ISecondTimerClient {
 public:
  static constexpr int kMaxSortColumns = 8;
  // The value of a sort-table item without one.
  static constexpr double kNoValue = -2147483648.0;

  struct SortItem {
    int field = 0;
    double value = kNoValue;
    CString text;
  };
  struct SortRecord {
    int index = 0;  // the row's symbol index
    SortItem items[kMaxSortColumns];
  };

  CSymbolListGrid() = default;
  ~CSymbolListGrid() override;

  // ---- The list ----
  // FALSE (and no change) for a negative count.
  BOOL SetRowCount(int rows);
  int GetRowCount() const { return m_rowCount; }
  // The grid keeps a copy; the sort table goes with the old list.
  void SetSymbols(const std::vector<std::string>& symbols);
  const std::vector<std::string>& GetSymbols() const { return m_symbols; }
  void SetStockKeyPool(CStockkeyPoolMgr* pool) { m_pool = pool; }
  CStockkeyPoolMgr* GetStockKeyPool() const { return m_pool; }
  // The pooled key of a symbol index; NULL outside the list or without a pool.
  CStockKey* GetListKey(int symbol) const;
  // New data: the owner's cache (NULL for none; the owner keeps it) and its option value. The
  // sort table is discarded and, with resort, built and sorted again.
  void SetQuoteCache(CDerivedQuoteCache* cache, int option, BOOL resort);
  CDerivedQuoteCache* GetQuoteCache() const { return m_cache; }
  int GetQuoteCacheOption() const { return m_cacheOption; }
  // The cache's number of entries; 0 without a cache.
  int GetEntryCount() const;
  // A symbol's row repainted at once when it is shown and a cell of its cache entry is marked as
  // changed; FALSE without a cache, an entry or a shown row.
  BOOL RepaintChangedRow(int symbol);

  // ---- Columns ----
  void SetColumnFieldCount(int count) { m_fields.assign(static_cast<size_t>(std::max(count, 0)), 0); }
  void SetColumnField(int col, int field);
  int GetColumnField(int col) const;
  const std::vector<int>& GetColumnFields() const { return m_fields; }
  void SetColumnWidthValue(int col, int width);

  // ---- Rows, sort table and selection ----
  // The symbol index the sort table shows at a row; 0 without a sort table.
  int GetRowSymbolIndex(int row) const;
  // The symbol index at a row of the grid's order: the sort table's, the row itself without
  // one; -1 outside the list.
  int RowSymbol(int row) const;
  // The rows' symbol indexes in the grid's order (kept with the list and the table).
  const std::vector<int>& RowOrder() const { return m_rowOrder; }
  BOOL HasSortTable() const { return !m_sortTable.empty(); }
  void DiscardSortTable() {
    m_sortTable.clear();
    UpdateRowOrder();
  }
  int GetSortColumn() const { return m_sortColumn; }
  int GetSortState() const { return m_sortState; }
  int GetColumnSortState(int col) const { return col >= 0 && col < kMaxSortColumns ? m_columnStates[col] : 0; }
  int GetSelectedShownRow() const { return m_selectedShown; }
  int GetSelectedSymbolIndex() const { return m_selectedSymbol; }
  // Stores the shown row (also outside the shown rows), records its symbol index when the cache
  // holds it and repaints the old and new rows; TRUE.
  BOOL SelectShownRow(int shown);
  // One row up (down) with both rows repainted: TRUE. On the first (last) shown row the shown
  // row stays, the symbol index of the row above (below) is recorded: FALSE.
  BOOL MoveSelectionUp();
  BOOL MoveSelectionDown();
  int GetHoverRow() const { return m_hoverRow; }
  int GetHoverColumn() const { return m_hoverColumn; }
  int GetHoverHeader() const { return m_hoverHeader; }
  void SetMarkerShown(BOOL shown) { m_markerShown = shown; }
  BOOL IsMarkerShown() const { return m_markerShown; }

  // The link of a cell: the symbol's pooled key and the column's field go to the owner frame's
  // field-link handling (cursorOnly: it is only asked whether it takes them, and sets its
  // cursor). FALSE without a frame, columns, symbol or key, or when the frame does not take them.
  BOOL HandleCellLink(int symbol, int column, BOOL cursorOnly);

  // The sort order of two records in a column: state 1 the greater first, 2 the smaller first,
  // by value, or for the name (field 2) by the texts compared byte-wise; state 0 the list
  // order. True when a goes before b.
  static bool SortsBefore(const SortRecord& a, const SortRecord& b, int column, int state);
  // A sort item's value from its text where the field's value is the text (48, 158); a kind
  // (121) below 1 is 0. 0 for a field id not above 0, else 1.
  static int AdjustSortValue(int field, double* value, const CString& text);

  // ---- What a list overrides ----
  virtual void SetColumns(const std::vector<int>& widths, UINT titleKind);
  virtual int GetFirstRow() { return m_firstRow; }
  virtual void ScrollToRow(int row);
  virtual BOOL HitTestLink(CPoint point, const RECT& cell, int row) { return FALSE; }
  virtual void EnableSecondTimer(BOOL enable);
  virtual int GetColumnWidth(int field, const CString& sample) { return 0; }
  virtual void SortByUser(int column);
  virtual void Resort();
  virtual void BuildSortTable() {}
  virtual void ResetSortStates();
  virtual void NotifySortChanged() {}
  virtual void RestoreSort() {}
  virtual void SetSortColumn(int column, int state);

  // The once-a-second tick; nothing here.
  void OnSecondTimer() override {}

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  // Sorts the table with the sort column and state; the rows follow.
  void SortTable();
  void SetHoverRow(int row);
  void SetHoverHeader(int col);
  void SetHoverColumn(int col) { m_hoverColumn = col; }
  void InvalidateShownRow(int shown);
  void UpdateRowOrder();

  std::vector<std::string> m_symbols;
  CStockkeyPoolMgr* m_pool = nullptr;
  CDerivedQuoteCache* m_cache = nullptr;
  int m_cacheOption = 0;
  int m_rowCount = 0;
  std::vector<int> m_fields;
  std::vector<SortRecord> m_sortTable;
  std::vector<int> m_rowOrder;
  int m_sortColumn = -1;
  int m_sortState = 0;
  int m_columnStates[kMaxSortColumns] = {};
  int m_firstRow = 0;
  int m_hoverRow = -1;
  int m_hoverColumn = -1;
  int m_hoverHeader = -1;
  int m_selectedShown = 0;
  int m_selectedSymbol = -1;
  BOOL m_markerShown = TRUE;
  bool m_secondTimer = false;
};
