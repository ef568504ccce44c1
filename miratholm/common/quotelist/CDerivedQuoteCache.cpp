/*
 * Holds quote rows as owned pointers and finds a cell in two steps: list index to row position,
 * then field to column. A build deletes or reuses rows, refreshes both maps and lets the row
 * objects format their cells from pool keys; the update functions then reformat one row found
 * through FindEntry. The cell getters go through RowOf, which tells a missing row from a missing
 * column. The change and column 160 ranges only grow during updates, so the Recalc functions have
 * to run to narrow them again.
 */
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"

#include <climits>
#include <cstdlib>
#include <limits>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/common/style/PaintHost.h"

namespace {
constexpr int kNo = CDerivedQuoteItem::kNoValue;
constexpr double kNoDouble = -2147483648.0;

bool IsScaledCountField(int f) {
  return f == 13 || f == 16 || f == 51 || f == 52 || (f >= 61 && f <= 65) || f == 96;
}
}  // namespace

void LookupSymbolValue(const CString& symbolId, double* out, const std::map<CString, double>* values) {
  if (!out) return;
  *out = kNoDouble;
  if (!values) return;
  auto it = values->find(symbolId);
  if (it != values->end()) *out = it->second;
}

CDerivedQuoteCache::~CDerivedQuoteCache() { DeleteEntries(); }

// The cache owns the rows, so a pointer got from FindEntry is dead after this, and after a build
// that calls it.
void CDerivedQuoteCache::DeleteEntries() {
  for (CDerivedQuoteEntry* r : m_rows) delete r;
  m_rows.clear();
}

void CDerivedQuoteCache::Clear() {
  DeleteEntries();
  m_columns.Clear();
  m_columnOrder.clear();
}

// The first place of a field wins: fields 5, 7, 5 give columns 0 and 1, so column indexes have no
// gaps and m_columnOrder[i] has index i.
void CDerivedQuoteCache::AddColumn(int field) {
  if (m_columns.Find(field) >= 0) return;
  const int index = static_cast<int>(m_columnOrder.size());
  m_columns.Set(field, index);
  m_columnOrder.emplace_back(field, index);
}

void CDerivedQuoteCache::BuildColumnMap(CWnd* titleWnd) {
  m_columns.Clear();
  m_columnOrder.clear();
  IPaintHost* host = GetPaintHost();
  const int lines = host->GetTitleLineCount(titleWnd);
  const int count = host->GetTitleCount(titleWnd);
  for (int l = 0; l < lines; ++l)
    for (int c = 0; c < count; ++c) AddColumn(host->GetTitleFieldAt(titleWnd, l, c));
}

void CDerivedQuoteCache::BuildColumnMap(const int* fieldIds, int count) {
  m_columns.Clear();
  m_columnOrder.clear();
  for (int i = 0; fieldIds && i < count; ++i) AddColumn(fieldIds[i]);
}

void CDerivedQuoteCache::BuildColumnMap(const CUIntArray& fieldIds) {
  m_columns.Clear();
  m_columnOrder.clear();
  for (INT_PTR i = 0; i < fieldIds.GetSize(); ++i) AddColumn(static_cast<int>(fieldIds[i]));
}

// Position i in listIndexes is the row's place in m_rows: {4, 7} maps 4 to 0 and 7 to 1. A list
// index given twice finds its last position.
void CDerivedQuoteCache::BuildEntryMap(const CUIntArray& listIndexes) {
  m_rowMap.Clear();
  for (INT_PTR i = 0; i < listIndexes.GetSize(); ++i) m_rowMap.Set(static_cast<int>(listIndexes[i]), static_cast<int>(i));
}

void CDerivedQuoteCache::BuildForQuoteList(CStockkeyPoolMgr* pool, CStockkeyPoolMgr* spotPool,
                                           const CStringArray& symbolIds, CWnd* titleWnd,
                                           const CUIntArray& listIndexes, std::map<int, CString>* longest,
                                           const std::set<int>* measured,
                                           const std::map<CString, double>* spotValues, BOOL withSpot,
                                           BOOL withRelated) {
  DeleteEntries();
  // The columns are mapped before the rows are filled because FillForQuoteList gets this cache and
  // can ask it for them.
  BuildColumnMap(titleWnd);
  BuildEntryMap(listIndexes);
  m_rows.assign(static_cast<size_t>(listIndexes.GetSize()), nullptr);
  for (INT_PTR i = 0; i < listIndexes.GetSize(); ++i) {
    const int index = static_cast<int>(listIndexes[i]);
    auto* row = new CDerivedQuoteEntry;
    // An index outside symbolIds gives an empty id and no key; the row is made all the same,
    // because skipping it would shift m_rows against the row map.
    CString id = index >= 0 && index < symbolIds.GetSize() ? symbolIds[index] : CString();
    CStockKey* key = pool && !id.IsEmpty() ? pool->GetPoolStockKey(id) : nullptr;
    row->SetMemberSymbols(key);
    double spotValue = kNoDouble;
    CStockKey* spotKey = nullptr;
    if ((withSpot || withRelated) && key) {
      CString spotId;
      key->GetSpotID(spotId, 0);
      if (spotPool && !spotId.IsEmpty()) spotKey = spotPool->GetPoolStockKey(spotId);
      LookupSymbolValue(spotId, &spotValue, spotValues);
    }
    const BOOL isMeasured = measured && measured->count(index);
    row->FillForQuoteList(this, key, spotKey, spotValue, isMeasured, longest);
    row->SetListIndex(index);
    m_rows[static_cast<size_t>(i)] = row;
  }
}

void CDerivedQuoteCache::BuildForSymbols(CStockkeyPoolMgr* pool, const CStringArray& symbolIds, const int* fieldIds,
                                         int count, const CUIntArray& listIndexes) {
  DeleteEntries();
  m_rows.assign(static_cast<size_t>(listIndexes.GetSize()), nullptr);
  for (INT_PTR i = 0; i < listIndexes.GetSize(); ++i) {
    const int a = static_cast<int>(listIndexes[i]);
    CString id = a >= 0 && a < symbolIds.GetSize() ? symbolIds[a] : CString();
    CStockKey* key = pool && !id.IsEmpty() ? pool->GetPoolStockKey(id) : nullptr;
    auto* row = new CDerivedQuoteEntry;
    row->SetListIndex(a);
    row->SetMemberSymbols(key);
    row->FillForSymbols(key, fieldIds, count);
    m_rows[static_cast<size_t>(i)] = row;
  }
  // The fill above takes the field ids directly, but FillRefCells asks LookupColumn, so the
  // columns have to be mapped before the loop below.
  BuildColumnMap(fieldIds, count);
  BuildEntryMap(listIndexes);
  if (m_refValue)
    for (INT_PTR i = 0; i < listIndexes.GetSize(); ++i) {
      const int a = static_cast<int>(listIndexes[i]);
      const CString id = a >= 0 && a < symbolIds.GetSize() ? symbolIds[a] : CString();
      FillRefCells(m_rows[static_cast<size_t>(i)], pool && !id.IsEmpty() ? pool->GetPoolStockKey(id) : nullptr);
    }
}

void CDerivedQuoteCache::FillRefCells(CDerivedQuoteEntry* row, CStockKey* key) {
  if (!row || !key || !m_refValue) return;
  for (int field : {159, 160}) {
    const int column = LookupColumn(field);
    // A field that is not shown gives -1, and a row may have fewer cells than there are columns;
    // both cases are passed over.
    if (column < 0 || column >= row->GetItemCount()) continue;
    CString text;
    const int value = m_refValue(key, &text);
    row->GetItem(column)->SetIntValue(value);
    row->GetItem(column)->SetText(text);
  }
}

void CDerivedQuoteCache::BuildForOptionChain(CStockkeyPoolMgr* pool, CStockkeyPoolMgr* spotPool,
                                             const CStringArray& symbolIds, const CUIntArray& fieldIds,
                                             const int* listIndexes, const std::vector<std::pair<int, int>>& values,
                                             const std::vector<std::pair<CString, CString>>& texts, BOOL rebuild,
                                             double spotValue) {
  // listIndexes carries no length: it has to hold at least as many entries as symbolIds.
  if (symbolIds.IsEmpty() || !listIndexes) return;
  // Without rebuild the rows stay, symbols already known are reformatted in place and new ones are
  // appended.
  if (rebuild) {
    DeleteEntries();
    m_rowMap.Clear();
    m_optionSymbols.clear();
  }
  BuildColumnMap(fieldIds);
  int value114 = kNo, value151 = kNo;
  CString text114, text151;
  for (INT_PTR i = 0; i < symbolIds.GetSize(); ++i) {
    CStockKey* key = pool ? pool->GetPoolStockKey(symbolIds[i]) : nullptr;
    CString id;
    // A symbol without key or id gets no row, so row positions can fall behind i; that is why the
    // position below is m_rows.size() and not i.
    if (!key || !key->GetID(id, 0)) continue;
    CDerivedQuoteEntry* row = nullptr;
    bool added = false;
    auto known = m_optionSymbols.find(id);
    if (known != m_optionSymbols.end()) {
      // List indexes are stored as double in this map; a double holds each int exactly, so the
      // cast gives the same index back.
      row = FindEntry(static_cast<int>(known->second));
    }
    if (!row) {
      row = new CDerivedQuoteEntry;
      row->SetListIndex(listIndexes[i]);
      // This is the place the row will take in the push_back at the end of the pass. Leaving the
      // loop body between the two would lose the row and let the map point at the next one.
      m_rowMap.Set(listIndexes[i], static_cast<int>(m_rows.size()));
      m_optionSymbols[id] = listIndexes[i];
      added = true;
    }
    row->SetMemberSymbols(key);
    if (!values.empty() && !texts.empty() && static_cast<size_t>(i) < values.size() &&
        static_cast<size_t>(i) < texts.size()) {
      value114 = values[static_cast<size_t>(i)].first;
      value151 = values[static_cast<size_t>(i)].second;
      text114 = texts[static_cast<size_t>(i)].first;
      text151 = texts[static_cast<size_t>(i)].second;
    }
    CString spotId;
    key->GetSpotID(spotId, 0);
    CStockKey* spotKey = spotPool && !spotId.IsEmpty() ? spotPool->GetPoolStockKey(spotId) : nullptr;
    row->FillForOptionChain(this, key, spotKey, value114, value151, text114, text151, spotValue);
    if (added) m_rows.push_back(row);
  }
}

// Moves the limits outward only: with a range of -120 to 250, a field 79 of 300 makes it -120 to
// 300, and 40 changes nothing. Column 160 is read from the formatted cell, and only its maximum is
// moved.
void CDerivedQuoteCache::WidenByQuote(CStockKey* key, CDerivedQuoteEntry* row) {
  const long v = key->GetField(79);
  if (v != kNo) {
    if (v > m_changeMax) m_changeMax = static_cast<int>(v);
    if (v < m_changeMin) m_changeMin = static_cast<int>(v);
  }
  CDerivedQuoteItem cell;
  if (row && row->FindItemByField(this, 160, cell) && cell.GetIntValue() > m_col160Max) m_col160Max = cell.GetIntValue();
}

BOOL CDerivedQuoteCache::UpdateFromQuote(CStockKey* key, CStockKey* spotKey, double spotValue, int listIndex,
                                         CColumnWidthTracker* tracker, BOOL force, int onlyField) {
  return UpdateFromQuote(key, spotKey, nullptr, spotValue, listIndex, tracker, force, onlyField);
}

BOOL CDerivedQuoteCache::UpdateFromQuote(CStockKey* key, CStockKey* spotKey, CStockKey* relatedKey, double spotValue,
                                         int listIndex, CColumnWidthTracker* tracker, BOOL force, int onlyField) {
  if (!key) return 0;
  CDerivedQuoteEntry* row = FindEntry(listIndex);
  if (!row) return 0;
  const CTime time = CTime::GetCurrentTime() + CTimeSpan(1);
  // The source is passed as NULL when none is set, since calling an empty std::function throws.
  const int r = row->UpdateForQuoteList(key, spotKey, spotValue, tracker, force, onlyField, time, relatedKey,
                                        m_refValue ? &m_refValue : nullptr);
  // Comes after the update, because it reads the column 160 cell that the update may have just
  // rewritten.
  WidenByQuote(key, row);
  return r;
}

BOOL CDerivedQuoteCache::UpdatePlainFields(CStockKey* key, CStockKey* spotKey, int listIndex,
                                           CColumnWidthTracker* tracker, BOOL force, int onlyField) {
  if (!key) return 0;
  CDerivedQuoteEntry* row = FindEntry(listIndex);
  if (!row) return 0;
  return row->UpdatePlainFields(key, spotKey, tracker, force, onlyField, CTime::GetCurrentTime() + CTimeSpan(1));
}

BOOL CDerivedQuoteCache::UpdateOptionEntry(CStockKey* key, CStockKey* spotKey, int listIndex,
                                           CColumnWidthTracker* tracker, int value114, int value151,
                                           const CString& text114, const CString& text151, BOOL force,
                                           int onlyField, double spotValue) {
  if (!key) return 0;
  if (CDerivedQuoteEntry* row = FindEntry(listIndex))
    row->UpdateForOptionChain(key, spotKey, tracker, value114, value151, text114, text151, force, onlyField, spotValue,
                              CTime::GetCurrentTime() + CTimeSpan(1));
  // Runs even when the list index has no row, so the change range follows the key's field 79 in
  // either case.
  const long v = key->GetField(79);
  if (v != kNo) {
    if (v > m_changeMax) m_changeMax = static_cast<int>(v);
    if (v < m_changeMin) m_changeMin = static_cast<int>(v);
  }
  return 0;
}

std::vector<int> CDerivedQuoteCache::ClearExpiredChanges(CTime now) {
  std::vector<int> rows;
  for (CDerivedQuoteEntry* row : m_rows) {
    bool cleared = false;
    for (int i = 0; i < row->GetItemCount(); ++i) {
      CDerivedQuoteItem* cell = row->GetItem(i);
      // CTime counts whole seconds: an update at 10:00:00 stamps 10:00:01, and the first call with
      // that time or a later one clears the mark.
      if (cell->GetValue() && cell->GetTime() <= now) {
        cell->SetValue(0);
        cleared = true;
      }
    }
    // One entry per row, however many of its cells were cleared.
    if (cleared) rows.push_back(row->GetListIndex());
  }
  return rows;
}

// Always writes *cell, so the callers can leave their pointer uninitialised. Without a row they
// return their no-row result; with a row but no such column *cell is NULL and they read 0.
const CDerivedQuoteEntry* CDerivedQuoteCache::RowOf(int listIndex, const CDerivedQuoteItem** cell, int field) const {
  const CDerivedQuoteEntry* row = FindEntry(listIndex);
  *cell = row ? row->ItemAt(LookupColumn(field)) : nullptr;
  return row;
}

int CDerivedQuoteCache::GetCellText(int listIndex, int field, CString* text) const {
  const CDerivedQuoteItem* cell;
  if (!RowOf(listIndex, &cell, field)) return kNo;
  if (text && cell) *text = cell->GetText();
  else if (text) text->Empty();
  return cell ? cell->GetIntValue() : 0;
}

double CDerivedQuoteCache::GetCellNumber(int listIndex, int field, int multiplier, CString* text) const {
  const CDerivedQuoteItem* cell;
  if (!RowOf(listIndex, &cell, field)) return std::numeric_limits<double>::min();
  if (text) *text = cell ? cell->GetText() : CString();
  double v = cell ? cell->GetIntValue() : 0;
  if (IsScaledCountField(field) && multiplier > 0 && v >= 0) v *= multiplier;
  return v;
}

int CDerivedQuoteCache::IsCellChanged(int listIndex, int field) const {
  const CDerivedQuoteItem* cell;
  if (!RowOf(listIndex, &cell, field)) return kNo;
  return cell ? cell->GetValue() : 0;
}

int CDerivedQuoteCache::GetCellHighlight(int listIndex, int field) const {
  const CDerivedQuoteItem* cell;
  if (!RowOf(listIndex, &cell, field)) return kNo;
  return cell ? cell->GetHighlight() : 0;
}

void CDerivedQuoteCache::SetEntryChanged(int listIndex, int flag) {
  if (CDerivedQuoteEntry* row = FindEntry(listIndex))
    for (int i = 0; i < row->GetItemCount(); ++i) row->GetItem(i)->SetValue(flag);
}

void CDerivedQuoteCache::ResetAll() {
  for (CDerivedQuoteEntry* row : m_rows) row->ClearDataItems();
}

void CDerivedQuoteCache::RecalcChangeRange() {
  // Both limits start at 0, so the range includes 0: cells 250, 40 and -120 give -120 to 250,
  // while 250 and 40 alone give 0 to 250. The values come from the cells of column 161, where the
  // updates use the key's field 79.
  int mx = 0, mn = 0;
  for (CDerivedQuoteEntry* row : m_rows) {
    CDerivedQuoteItem cell;
    if (!row->FindItemByField(this, 161, cell) || cell.GetIntValue() == kNo) continue;
    if (cell.GetIntValue() > mx) mx = cell.GetIntValue();
    if (cell.GetIntValue() < mn) mn = cell.GetIntValue();
  }
  m_changeMax = mx;
  m_changeMin = mn;
}

// The one place that moves the minimum of column 160; the updates touch its maximum only.
void CDerivedQuoteCache::RecalcColumn160Range() {
  int mx = 0, mn = 0;
  for (CDerivedQuoteEntry* row : m_rows) {
    CDerivedQuoteItem cell;
    if (!row->FindItemByField(this, 160, cell) || cell.GetIntValue() == kNo) continue;
    if (cell.GetIntValue() > mx) mx = cell.GetIntValue();
    if (cell.GetIntValue() < mn) mn = cell.GetIntValue();
  }
  m_col160Max = mx;
  m_col160Min = mn;
}

// TRUE tells that a limit moved. One value cannot pass both, as the minimum is never above 0 and
// the maximum never below it.
BOOL CDerivedQuoteCache::ExtendChangeRange(CStockKey* key) {
  if (!key) return FALSE;
  const long v = key->GetField(79);
  if (v == kNo) return FALSE;
  if (v > m_changeMax) {
    m_changeMax = static_cast<int>(v);
    return TRUE;
  }
  if (v < m_changeMin) {
    m_changeMin = static_cast<int>(v);
    return TRUE;
  }
  return FALSE;
}

BOOL CDerivedQuoteCache::ExtendColumn160Range(CStockKey* key) {
  if (!key) return FALSE;
  CString t;
  if (key->GetDoubleFieldString(160, t) == kNoDouble) return FALSE;
  // A value no int holds (a damaged quote) leaves the range as it is.
  const double d = std::atof(t.GetString()) * 10000;
  // Written as a negated range test so that a NaN is refused as well; casting such a double to int
  // is undefined. A text of 1.25 becomes 12500.
  if (!(d > INT_MIN && d < INT_MAX)) return FALSE;
  const int v = static_cast<int>(d);
  if (v > m_col160Max) {
    m_col160Max = v;
    return TRUE;
  }
  return FALSE;
}

// Takes a position from 0 to GetCount() - 1, not a list index; any other leaves *out as it was.
void CDerivedQuoteCache::GetEntryMemberSymbols(int rowPosition, CStringArray* out) const {
  if (!out || rowPosition < 0 || rowPosition >= GetCount()) return;
  out->Copy(m_rows[static_cast<size_t>(rowPosition)]->GetMemberSymbols());
}
