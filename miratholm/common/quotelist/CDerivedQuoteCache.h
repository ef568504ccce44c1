// The derived-quote cache of a multi-symbol quote list: one row (CDerivedQuoteEntry) per symbol the
// list shows and, in each row, one formatted cell per column. The owner builds it when its rows or
// columns change, updates one row when a data notification concerns its symbol, and reads cells
// while painting. An update marks each cell that changed; the mark's time is one second after the
// update, and the owner's timer clears the marks (ClearExpiredChanges) so a changed cell is
// highlighted for about a second. The cache also keeps the ranges of columns 161 (change) and 160
// that the bar painters scale by. UI thread only; no locks.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "miratholm/common/quotelist/CDerivedQuoteEntry.h"
#include "platform/mfc/CPtrArray.h"

class CStockkeyPoolMgr;
class CWnd;

class CDerivedQuoteCache {
 public:
  CDerivedQuoteCache() = default;
  virtual ~CDerivedQuoteCache();
  CDerivedQuoteCache(const CDerivedQuoteCache&) = delete;
  CDerivedQuoteCache& operator=(const CDerivedQuoteCache&) = delete;

  // Columns 159 and 160 come from the owner's reference list (the symbols a row's key is measured
  // against): the value for a row's key, its text into *text. Without a source they read the
  // key's own fields.
  using RefValueSource = std::function<int(CStockKey* key, CString* text)>;
  void SetRefValueSource(RefValueSource source) { m_refValue = std::move(source); }

  // Deletes every row and empties the column map.
  void Clear();
  void DeleteEntries();

  // Rebuilds all rows of a quote list: the columns from its title window, one row per list index
  // with the symbol id at that index of symbolIds (the owner's list), its key from the row pool.
  void BuildForQuoteList(CStockkeyPoolMgr* pool, CStockkeyPoolMgr* spotPool, const CStringArray& symbolIds,
                         CWnd* titleWnd, const CUIntArray& listIndexes, std::map<int, CString>* longest,
                         const std::set<int>* measured, const std::map<CString, double>* spotValues,
                         BOOL withSpot, BOOL withRelated);
  // Rebuilds all rows: row i is symbol symbolIds[listIndexes[i]], one column per field id.
  void BuildForSymbols(CStockkeyPoolMgr* pool, const CStringArray& symbolIds, const int* fieldIds, int count,
                       const CUIntArray& listIndexes);
  void BuildForOptionChain(CStockkeyPoolMgr* pool, CStockkeyPoolMgr* spotPool, const CStringArray& symbolIds,
                           const CUIntArray& fieldIds, const int* listIndexes,
                           const std::vector<std::pair<int, int>>& values,
                           const std::vector<std::pair<CString, CString>>& texts, BOOL rebuild, double spotValue);

  // Re-formats the row of listIndex from the key (time: now plus one second); 1 when a cell
  // changed, 0 for a NULL key or a list index without a row. Widens the ranges.
  BOOL UpdateFromQuote(CStockKey* key, CStockKey* spotKey, double spotValue, int listIndex,
                       CColumnWidthTracker* tracker, BOOL force, int onlyField);
  // The same with the row's related contract, which the related columns (66, 217) read.
  BOOL UpdateFromQuote(CStockKey* key, CStockKey* spotKey, CStockKey* relatedKey, double spotValue, int listIndex,
                       CColumnWidthTracker* tracker, BOOL force, int onlyField);
  BOOL UpdatePlainFields(CStockKey* key, CStockKey* spotKey, int listIndex, CColumnWidthTracker* tracker, BOOL force,
                         int onlyField);
  BOOL UpdateOptionEntry(CStockKey* key, CStockKey* spotKey, int listIndex, CColumnWidthTracker* tracker,
                         int value114, int value151, const CString& text114, const CString& text151, BOOL force,
                         int onlyField, double spotValue);
  // Clears the changed marks whose time has come (at or before now); returns the list indexes of
  // the rows that had a mark cleared, for repainting.
  std::vector<int> ClearExpiredChanges(CTime now);

  CDerivedQuoteEntry* FindEntry(int listIndex) const {
    const int position = m_rowMap.Find(listIndex);
    return position < 0 || position >= GetCount() ? nullptr : m_rows[static_cast<size_t>(position)];
  }
  int GetCount() const { return static_cast<int>(m_rows.size()); }
  // The cell's value with its text; kNoValue (text untouched) without a row; 0 and "" without
  // the column.
  int GetCellText(int listIndex, int field, CString* text) const;
  double GetCellNumber(int listIndex, int field, int multiplier, CString* text) const;
  int IsCellChanged(int listIndex, int field) const;
  int GetCellHighlight(int listIndex, int field) const;
  void SetEntryChanged(int listIndex, int flag);
  void ResetAll();

  void RecalcChangeRange();
  BOOL ExtendChangeRange(CStockKey* key);
  void RecalcColumn160Range();
  BOOL ExtendColumn160Range(CStockKey* key);
  int GetChangeMax() const { return m_changeMax; }
  int GetChangeMin() const { return m_changeMin; }
  int GetColumn160Max() const { return m_col160Max; }
  int GetColumn160Min() const { return m_col160Min; }

  void GetEntryMemberSymbols(int rowPosition, CStringArray* out) const;
  int GetEntryListIndex(int rowPosition) const { return m_rows[static_cast<size_t>(rowPosition)]->GetListIndex(); }

  void BuildColumnMap(CWnd* titleWnd);
  void BuildColumnMap(const int* fieldIds, int count);
  void BuildColumnMap(const CUIntArray& fieldIds);
  void BuildEntryMap(const CUIntArray& listIndexes);
  int GetColumnCount() const { return static_cast<int>(m_columnOrder.size()); }
  // The column index of a field; -1 when it is not a column.
  int LookupColumn(int field) const { return m_columns.Find(field); }
  BOOL HasSymbol(const CString& symbolId) const { return m_optionSymbols.count(symbolId) != 0; }
  // Field -> column, in column order.
  const std::vector<std::pair<int, int>>& Columns() const { return m_columnOrder; }

 private:
  void AddColumn(int field);
  // The reference columns of a freshly filled row, from the source.
  void FillRefCells(CDerivedQuoteEntry* row, CStockKey* key);
  void WidenByQuote(CStockKey* key, CDerivedQuoteEntry* row);
  // The row of the list index (NULL without one) and the cell of the field in it (NULL when the
  // field is not a column: it then reads as a fresh cell).
  const CDerivedQuoteEntry* RowOf(int listIndex, const CDerivedQuoteItem** cell, int field) const;

  // A map of small non-negative ints (field ids, list indexes) to positions, read by index: the
  // painter asks for a cell's text, mark and highlight by list index and field, each a look-up
  // in both, for every cell it paints. Other keys go to a hash map.
  class PositionMap {
   public:
    void Clear() {
      m_dense.clear();
      m_sparse.clear();
    }
    // The position of the key; -1 without one.
    int Find(int key) const {
      if (key >= 0 && key < kDenseLimit) {
        const size_t i = static_cast<size_t>(key);
        return i < m_dense.size() ? m_dense[i] : -1;
      }
      auto it = m_sparse.find(key);
      return it == m_sparse.end() ? -1 : it->second;
    }
    // Sets (or replaces) the key's position, which is never negative.
    void Set(int key, int position) {
      if (key >= 0 && key < kDenseLimit) {
        const size_t i = static_cast<size_t>(key);
        if (i >= m_dense.size()) m_dense.resize(i + 1, -1);
        m_dense[i] = position;
      } else {
        m_sparse[key] = position;
      }
    }

   private:
    static constexpr int kDenseLimit = 1 << 16;
    std::vector<int> m_dense;
    std::unordered_map<int, int> m_sparse;
  };

  std::vector<CDerivedQuoteEntry*> m_rows;
  PositionMap m_columns;
  std::vector<std::pair<int, int>> m_columnOrder;
  PositionMap m_rowMap;
  std::map<CString, double> m_optionSymbols;
  RefValueSource m_refValue;
  int m_changeMax = 0, m_changeMin = 0;
  int m_col160Max = 0, m_col160Min = 0;
};

// *out = the symbol's value in the map; -2147483648.0 when the map is NULL or lacks the id.
void LookupSymbolValue(const CString& symbolId, double* out, const std::map<CString, double>* values);
