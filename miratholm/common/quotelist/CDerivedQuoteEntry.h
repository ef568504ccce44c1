// One row of the derived-quote cache: a symbol's cells, one per column, with the formatters that
// fill a cell from the symbol's stock key and a quote field id (FormatItem for ordinary fields,
// FormatDerivedItem for the warrant and option figures) and the row updates that re-format the
// cells and mark those that changed.
//
// Field groups: data fields (all but the text fields 1, 2, 81, 129-131, 134-136, 155-157, 160,
// 164, 207-212, 393) show "--" for a symbol without data; highlight fields get the change
// highlight; state-sensitive fields (1, 2, 47, 155-157, 164) change with the quote state;
// derivative fields (114, 137-144, 151, 213, 265-273) come from FormatDerivedItem.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "clientlibs/goxStock/CStockAttr.h"
#include "miratholm/common/quotelist/CDerivedQuoteItem.h"
#include "platform/mfc/CStringArray.h"

class CStockKey;
class CDerivedQuoteCache;
class CColumnWidthTracker;

class CDerivedQuoteEntry {
 public:
  CDerivedQuoteEntry() = default;
  virtual ~CDerivedQuoteEntry() = default;

  // ---- Formatters (they only read the keys) ----
  // relatedKey: the row's related contract (a stock's or an index's futures, a futures' spot);
  // columns 66 and 217 read it when it is given.
  static void FormatItem(CStockKey* key, CStockKey* spotKey, int field, CDerivedQuoteItem& cell, CTime time,
                         CStockKey* relatedKey = nullptr);
  // Column 66, the basis (the futures' price less the spot's, whichever of the two keys is the
  // futures), and column 217, the related contract's price; the last deal, else the reference.
  // "--" and 0x80000000 without either price.
  static int GetRelatedValue(CStockKey* key, CStockKey* relatedKey, int field, CString* text);
  static void FormatDerivedItem(CStockKey* key, CStockKey* spotKey, int field, CDerivedQuoteItem& cell, CTime time,
                                int value114, int value151, const CString& text114, const CString& text151,
                                double spotValue);
  static int GetDerivativeValue(CStockKey* key, CStockKey* spotKey, int field, CString* text, double spotValue);
  static void SetTickDirection(CDerivedQuoteItem& cell, CStockKey* key);
  static BOOL IsDataField(int field);
  static BOOL IsHighlightField(int field);
  static BOOL IsStateSensitiveField(int field);
  static BOOL IsBidAskStampChanged(int field, int oldStamp, int newStamp) {
    return (field == 49 || field == 50) && oldStamp != newStamp;
  }
  static BOOL IsSymbolAuthorized(CStockKey* key);
  static BOOL HasRealtimeRight();

  // ---- The row ----
  CDerivedQuoteItem* GetItem(int i) { return &m_items[static_cast<size_t>(i)]; }
  // The cell of column i; NULL outside the row.
  const CDerivedQuoteItem* ItemAt(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_items.size() ? &m_items[static_cast<size_t>(i)] : nullptr;
  }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // Copies the cell of the field's column; FALSE without a cache, columns, or such a column.
  BOOL FindItemByField(const CDerivedQuoteCache* cache, int field, CDerivedQuoteItem& out) const;
  // The cell of the field's column itself, or NULL; good until the next build, update or clear.
  const CDerivedQuoteItem* ItemByField(const CDerivedQuoteCache* cache, int field) const;
  void SetListIndex(int i) { m_listIndex = i; }
  int GetListIndex() const { return m_listIndex; }
  // The member symbols of the key (extended attribute 12 "V1", split at ",", duplicates dropped).
  void SetMemberSymbols(CStockKey* key);
  const CStringArray& GetMemberSymbols() const { return m_members; }
  void RemoveAllItems() {
    m_items.clear();
    m_memos.clear();
    m_updated.clear();
  }
  // Data-field cells become "--" with no value.
  void ClearDataItems();

  // Fills the row's cells by column (time 0). measured: the longest texts of the columns are
  // recorded in longest.
  void FillForQuoteList(const CDerivedQuoteCache* cache, CStockKey* key, CStockKey* spotKey, double spotValue,
                        BOOL measured, std::map<int, CString>* longest);
  void FillForSymbols(CStockKey* key, const int* fieldIds, int count);
  void FillForOptionChain(const CDerivedQuoteCache* cache, CStockKey* key, CStockKey* spotKey, int value114,
                          int value151, const CString& text114, const CString& text151, double spotValue);

  // Row updates: re-format the cells (only onlyField's when onlyField >= 1), keep the unchanged
  // ones, mark and store the changed ones; 1 when a cell changed.
  int UpdateForQuoteList(CStockKey* key, CStockKey* spotKey, double spotValue, CColumnWidthTracker* tracker,
                         BOOL force, int onlyField, CTime time, CStockKey* relatedKey = nullptr,
                         const std::function<int(CStockKey*, CString*)>* refValue = nullptr);
  int UpdatePlainFields(CStockKey* key, CStockKey* spotKey, CColumnWidthTracker* tracker, BOOL force, int onlyField,
                        CTime time);
  int UpdateForOptionChain(CStockKey* key, CStockKey* spotKey, CColumnWidthTracker* tracker, int value114,
                           int value151, const CString& text114, const CString& text151, BOOL force, int onlyField,
                           double spotValue, CTime time);
  // Whether the row's last update changed cell i. A cell marked by an earlier update and left
  // as it was shows what it showed: only these need painting after an update.
  BOOL IsItemUpdated(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_updated.size() && m_updated[static_cast<size_t>(i)];
  }

 private:
  class KeyReads;
  // A cell's text and value with what they were made from: the field read, its value, and the
  // reference and unit a stock format also takes. The other inputs of those formats are the
  // symbol's (Symbol(), which cannot change under a held pointer), kept once for the row. A row
  // update formats a cell again only when one of these moved; what depends on settings, on the
  // clock or on other keys (the delayed fields' dashes, the extras, the stamps, the time) is
  // applied to the kept text afresh.
  struct FieldMemo {
    bool valid = false;
    bool pending = false;  // the inputs below are read; the result is to be kept
    int field = 0;
    int readField = 0;
    long input = 0;
    long reference = 0;
    long unit = 0;
    int value = 0;
    CString text;
    // The key's text of the field: of the value just read when the memo missed on it.
    long FieldString(CStockKey* key, int field, CString& out, int mode) const;
  };
  static bool Recall(FieldMemo* memo, KeyReads& reads, int field, int readField, bool stockFormat, int& value,
                     CString& text);
  static void Remember(FieldMemo* memo, int value, const CString& text);
  static void FormatItemFrom(KeyReads& reads, CStockKey* spotKey, int field, CDerivedQuoteItem& cell, CTime time,
                             CStockKey* relatedKey, FieldMemo* memo = nullptr);
  void BeginUpdate() { m_updated.assign(m_items.size(), false); }
  void StoreChanged(size_t i, CDerivedQuoteItem& fresh, CColumnWidthTracker* tracker);
  void TrackUnchanged(size_t i, CColumnWidthTracker* tracker) const;

  int m_listIndex = 0;
  CStringArray m_members;
  std::vector<CDerivedQuoteItem> m_items;
  std::vector<FieldMemo> m_memos;  // by cell, for UpdateForQuoteList
  std::vector<bool> m_updated;     // by cell: changed by the last row update
  HalpSymbolPtr m_memoSymbol;      // the symbol the memos were made with
};
