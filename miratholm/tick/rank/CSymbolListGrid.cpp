/*
 * Keeps the row order, selection, hover marks and sorting of a grid of symbols. Three numberings
 * meet here: a shown row counts from the top of the window, adding m_firstRow gives the list row,
 * and RowSymbol turns a list row into an index into m_symbols. Sorting rearranges records in
 * m_sortTable and leaves m_symbols alone; UpdateRowOrder then copies the result to m_rowOrder. A
 * sort needs its records built first, as Resort and SortByUser do.
 */
#include "miratholm/tick/rank/CSymbolListGrid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "platform/mfc/CDC.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/mfc/afxmsg.h"

BEGIN_MESSAGE_MAP(CSymbolListGrid, CGridWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSymbolListGrid::~CSymbolListGrid() {
  // Covers an object whose OnDestroy did not run: the timer's client list must not keep a pointer
  // to a dead grid. OnDestroy clears the flag, so the client is not removed twice.
  if (m_secondTimer) RemoveSecondTimerClient(this);
}

BOOL CSymbolListGrid::SetRowCount(int rows) {
  if (rows < 0) return FALSE;
  m_rowCount = rows;
  return TRUE;
}

void CSymbolListGrid::SetSymbols(const std::vector<std::string>& symbols) {
  m_symbols = symbols;
  // Sort records hold indexes into the former list, so they cannot outlive it.
  DiscardSortTable();
}

CStockKey* CSymbolListGrid::GetListKey(int symbol) const {
  if (m_pool == nullptr || symbol < 0 || symbol >= static_cast<int>(m_symbols.size())) return nullptr;
  return m_pool->GetPoolStockKey(m_symbols[static_cast<size_t>(symbol)].c_str());
}

void CSymbolListGrid::SetQuoteCache(CDerivedQuoteCache* cache, int option, BOOL resort) {
  m_cache = cache;
  m_cacheOption = option;
  DiscardSortTable();
  if (resort) Resort();
}

int CSymbolListGrid::GetEntryCount() const { return m_cache ? m_cache->GetCount() : 0; }

// Draws the row of a symbol at once instead of invalidating it, and only if one of its cache items
// has a nonzero value. With m_rowOrder {4, 2, 7} and m_firstRow 1, symbol 7 is at position 2 and
// so on shown row 1. FALSE means nothing was drawn.
BOOL CSymbolListGrid::RepaintChangedRow(int symbol) {
  const CDerivedQuoteEntry* entry = m_cache ? m_cache->FindEntry(symbol) : nullptr;
  if (entry == nullptr || !m_hWnd) return FALSE;
  const auto at = std::find(m_rowOrder.begin(), m_rowOrder.end(), symbol);
  const int shown = at == m_rowOrder.end() ? -1 : static_cast<int>(at - m_rowOrder.begin()) - m_firstRow;
  RECT r;
  if (shown < 0 || shown >= GetVisibleRowCount() || !GetRowRect(shown, &r)) return FALSE;
  bool marked = false;
  for (int i = 0; i < entry->GetItemCount() && !marked; ++i) marked = entry->ItemAt(i)->GetValue() != 0;
  if (!marked) return FALSE;
  CClientDC dc(this);
  DrawRow(shown, &r, &dc);
  return TRUE;
}

void CSymbolListGrid::SetColumnField(int col, int field) {
  if (col < 0) return;
  // Columns skipped by the growth get field 0, which HandleCellLink takes as no field.
  if (col >= static_cast<int>(m_fields.size())) m_fields.resize(static_cast<size_t>(col) + 1, 0);
  m_fields[static_cast<size_t>(col)] = field;
}

int CSymbolListGrid::GetColumnField(int col) const {
  return col >= 0 && col < static_cast<int>(m_fields.size()) ? m_fields[static_cast<size_t>(col)] : 0;
}

void CSymbolListGrid::SetColumnWidthValue(int col, int width) {
  if (col >= 0 && col < m_nColumnCount) m_columns[col].width = width;
}

int CSymbolListGrid::GetRowSymbolIndex(int row) const {
  if (m_sortTable.empty() || row < 0 || row >= static_cast<int>(m_sortTable.size())) return 0;
  return m_sortTable[static_cast<size_t>(row)].index;
}

// With three symbols and sort records of index 2, 0, 1, list row 0 gives symbol 2; without a sort
// table it gives 0, the row itself. Row 3 gives -1, as does a record whose index is outside the
// list.
int CSymbolListGrid::RowSymbol(int row) const {
  const int n = static_cast<int>(m_symbols.size());
  if (row < 0 || row >= n) return -1;
  if (m_sortTable.empty() || row >= static_cast<int>(m_sortTable.size())) return row;
  const int s = m_sortTable[static_cast<size_t>(row)].index;
  return s >= 0 && s < n ? s : -1;
}

void CSymbolListGrid::UpdateRowOrder() {
  m_rowOrder.clear();
  for (int r = 0; r < static_cast<int>(m_symbols.size()); ++r)
    if (const int s = RowSymbol(r); s >= 0) m_rowOrder.push_back(s);
}

void CSymbolListGrid::InvalidateShownRow(int shown) {
  RECT r;
  // A negative row is ignored, so callers may pass a position above the window or one that stands
  // for no row.
  if (m_hWnd && shown >= 0 && GetRowRect(shown, &r)) InvalidateRect(&r, FALSE);
}

BOOL CSymbolListGrid::SelectShownRow(int shown) {
  const int old = m_selectedShown;
  m_selectedShown = shown;
  // The highlight moves in any case, but the selected symbol changes only if the row has one with
  // a cache entry.
  if (const int s = RowSymbol(m_firstRow + shown); s >= 0 && m_cache && m_cache->FindEntry(s)) m_selectedSymbol = s;
  InvalidateShownRow(old);
  InvalidateShownRow(shown);
  return TRUE;
}

BOOL CSymbolListGrid::MoveSelectionUp() {
  if (m_selectedShown <= 0) {
    // At the top edge the highlight stays and only the selected symbol moves on: with m_firstRow 5
    // it becomes that of list row 4. Above the list's first row RowSymbol gives -1 and the
    // selection is kept. Scrolling is left to the caller, who sees FALSE.
    if (const int s = RowSymbol(m_firstRow + m_selectedShown - 1); s >= 0) m_selectedSymbol = s;
    return FALSE;
  }
  SelectShownRow(m_selectedShown - 1);
  return TRUE;
}

BOOL CSymbolListGrid::MoveSelectionDown() {
  // Without a window no row counts as visible, so a step from a selected row takes the edge
  // branch.
  const int shown = m_hWnd ? GetVisibleRowCount() : 0;
  if (m_selectedShown + 1 >= shown) {
    if (const int s = RowSymbol(m_firstRow + m_selectedShown + 1); s >= 0) m_selectedSymbol = s;
    return FALSE;
  }
  SelectShownRow(m_selectedShown + 1);
  return TRUE;
}

BOOL CSymbolListGrid::HandleCellLink(int symbol, int column, BOOL cursorOnly) {
  CStockKey* key = GetListKey(symbol);
  const int field = GetColumnField(column);
  if (key == nullptr || field == 0 || m_nColumnCount == 0 || !m_hWnd) return FALSE;
  CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
  if (frame == nullptr || !frame->GetSafeHwnd()) return FALSE;
  CQuoteTradeOffer offer;
  offer.pKey = key;
  offer.nField = field;
  offer.bTest = cursorOnly;
  offer.nQuantity = -1;
  // The offer lives on this stack frame, which is sound because SendMessage returns only after it
  // is handled; a posted message would outlive it.
  return frame->SendMessage(QuoteTradeOfferMessage(), 0, reinterpret_cast<LPARAM>(&offer)) != 0;
}

// State 1 sorts downwards and any other nonzero state upwards; state 0 or a column out of range
// restores the list's order by index. Both directions compare strictly, as std::sort requires, so
// equal items never rank before each other.
bool CSymbolListGrid::SortsBefore(const SortRecord& a, const SortRecord& b, int column, int state) {
  if (state == 0 || column < 0 || column >= kMaxSortColumns) return a.index < b.index;
  const SortItem& x = a.items[column];
  const SortItem& y = b.items[column];
  if (x.field == 2) {
    const int c = std::strcmp(x.text.GetString(), y.text.GetString());
    return state == 1 ? c > 0 : c < 0;
  }
  return state == 1 ? x.value > y.value : x.value < y.value;
}

int CSymbolListGrid::AdjustSortValue(int field, double* value, const CString& text) {
  if (field <= 0) return 0;
  // These two fields sort by the number in their shown text; a text that starts with no number,
  // such as "--", counts as 0.
  if (field == 48 || field == 158) *value = std::atof(text.GetString());
  else if (field == 121 && *value <= 0) *value = 0;
  return 1;
}

void CSymbolListGrid::SortTable() {
  if (GetEntryCount() >= 1 && !m_sortTable.empty() && m_sortColumn >= 0) {
    const int column = m_sortColumn, state = m_sortState;
    std::sort(m_sortTable.begin(), m_sortTable.end(),
              [column, state](const SortRecord& a, const SortRecord& b) { return SortsBefore(a, b, column, state); });
  }
  // Runs even when nothing was sorted, so m_rowOrder also follows a list without a sort.
  UpdateRowOrder();
}

void CSymbolListGrid::SetColumns(const std::vector<int>& widths, UINT) {
  DeleteAllColumns();
  for (int w : widths) AddColumn(CString(), w, w > 0 ? TRUE : FALSE);
}

void CSymbolListGrid::ScrollToRow(int row) {
  // Only the lower end is limited here; the caller keeps the row within the list.
  m_firstRow = std::max(row, 0);
  if (m_hWnd) Invalidate(FALSE);
}

void CSymbolListGrid::EnableSecondTimer(BOOL enable) {
  // Registers or removes the grid only on a real change, so repeated calls leave a single
  // registration.
  if ((enable != FALSE) == m_secondTimer) return;
  m_secondTimer = enable != FALSE;
  if (m_secondTimer) AddSecondTimerClient(this);
  else RemoveSecondTimerClient(this);
}

void CSymbolListGrid::SortByUser(int column) {
  BuildSortTable();
  // Repeated clicks on one column step through 1, 2, 0 and back to 1, that is down, up and
  // unsorted; another column starts at 1. The comparison needs the former m_sortColumn, so that is
  // replaced afterwards.
  if (column == m_sortColumn) m_sortState = (m_sortState + 1) % 3;
  else m_sortState = 1;
  m_sortColumn = column;
  if (column >= 0 && column < kMaxSortColumns) m_columnStates[column] = m_sortState;
  NotifySortChanged();
  SortTable();
  if (m_hWnd) Invalidate(FALSE);
}

void CSymbolListGrid::Resort() {
  BuildSortTable();
  SortTable();
}

// Clears the states kept per column; m_sortColumn and m_sortState, which SortTable uses, stay as
// they are.
void CSymbolListGrid::ResetSortStates() {
  std::fill(std::begin(m_columnStates), std::end(m_columnStates), 0);
}

// Only records the choice; the rows move at the next Resort or SortTable.
void CSymbolListGrid::SetSortColumn(int column, int state) {
  m_sortColumn = column;
  m_sortState = state;
  if (column >= 0 && column < kMaxSortColumns) m_columnStates[column] = state;
}

void CSymbolListGrid::SetHoverRow(int row) {
  if (row == m_hoverRow) return;
  const int old = m_hoverRow;
  m_hoverRow = row;
  // Hover rows are list rows, so the scroll offset is taken off before repainting.
  InvalidateShownRow(old - m_firstRow);
  InvalidateShownRow(row - m_firstRow);
}

void CSymbolListGrid::SetHoverHeader(int col) {
  if (col == m_hoverHeader) return;
  auto repaint = [&](int c) {
    if (m_hWnd && c >= 0 && c < m_nColumnCount) InvalidateRect(&m_columns[c].rect, FALSE);
  };
  // The header left and the one entered are both repainted; a column out of range, such as -1, is
  // skipped.
  repaint(m_hoverHeader);
  m_hoverHeader = col;
  repaint(m_hoverHeader);
}

void CSymbolListGrid::OnDestroy() {
  EnableSecondTimer(FALSE);
  CWnd::OnDestroy();
}
