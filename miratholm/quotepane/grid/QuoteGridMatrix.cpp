/*
 * Arranges a matrix of quote grids and passes column settings and redraws to them. A
 * QuoteGridShape maps a grid's index to its row and column and back, and both placement and
 * neighbour searches go through that mapping, so they agree on the numbering. The column functions
 * work on the whole grid list and skip empty entries. The redraw functions turn field ids into
 * column indexes through the host's title set before they touch a cell.
 */
#include "miratholm/quotepane/grid/QuoteGridMatrix.h"

#include <algorithm>

#include "miratholm/quotepane/grid/CQuoteGridWnd.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"

// With 2 rows and 3 columns, index 4 is row 1, column 1 when numbered across, and row 0, column 2
// when numbered down.
bool QuoteGridShape::PositionOf(int index, int* row, int* column) const {
  *row = *column = -1;
  // Refusing an index at or past Count also keeps an empty shape away from the divisions below.
  if (index < 0 || index >= Count()) return false;
  *row = across ? index / columns : index % rows;
  *column = across ? index % columns : index / rows;
  return true;
}

QuoteGridShape QuoteGridShapeOf(const CQuoteModeData* settings) {
  QuoteGridShape s;
  if (!settings) {
    // Without settings the shape is empty, so PlaceQuoteGrids does nothing and the searches find
    // no grid.
    s.rows = s.columns = 0;
    return s;
  }
  s.rows = settings->GetRow();
  s.columns = settings->GetColumn();
  s.across = settings->GetGridOrderAcross() != 0;
  return s;
}

void PlaceQuoteGrids(const std::vector<CQuoteGridWnd*>& grids, const QuoteGridShape& shape, int width, int height,
                     int top) {
  if (shape.Count() == 0) return;
  // Whole-number cells leave any remainder unused at the right and bottom. A width of 1000 over 3
  // columns gives cells of 333, with grids 331 wide at 0, 333 and 666.
  const int cw = width / shape.columns, ch = height / shape.rows;
  for (int r = 0; r < shape.rows; ++r)
    for (int c = 0; c < shape.columns; ++c) {
      const int i = shape.IndexOf(r, c);
      if (i < 0 || i >= static_cast<int>(grids.size()) || !grids[i] || !grids[i]->m_hWnd) continue;
      grids[i]->MoveWindow(c * cw, top + r * ch, std::max(cw - 2, 0), std::max(ch - 2, 0), TRUE);
    }
}

int GetSideQuoteGrid(const QuoteGridShape& shape, int current, bool right, int* row, int* column) {
  int r = -1, c = -1;
  if (!shape.PositionOf(current, &r, &c)) {
    *row = *column = -1;
    return -1;
  }
  // The step is taken inside the condition, and only one of the two branches can move the column.
  // In a 2 by 3 matrix, right from row 0, column 2 leads to row 1, column 0; right from row 1,
  // column 2 leaves the matrix and gives -1.
  if (right && ++c >= shape.columns) {
    c = 0;
    ++r;
  } else if (!right && --c < 0) {
    c = shape.columns - 1;
    --r;
  }
  if (r < 0 || r >= shape.rows) {
    *row = *column = -1;
    return -1;
  }
  *row = r;
  *column = c;
  return shape.IndexOf(r, c);
}

namespace {

bool ShowsSymbols(const std::vector<CQuoteGridWnd*>& grids, int index) {
  return index >= 0 && index < static_cast<int>(grids.size()) && grids[index] && grids[index]->HasSymbolRow();
}

}  // namespace

// Searches along the column first, then through the neighbouring columns in the same direction,
// and passes over grids without a symbol row. It does not wrap from the last grid to the first;
// the answer is then -1.
int FindStackedQuoteGrid(const std::vector<CQuoteGridWnd*>& grids, const QuoteGridShape& shape, int current,
                         bool down) {
  int r = -1, c = -1;
  if (!shape.PositionOf(current, &r, &c)) return -1;
  const int step = down ? 1 : -1;
  r += step;
  if (r >= shape.rows) {
    r = 0;
    ++c;
  } else if (r < 0) {
    r = shape.rows - 1;
    --c;
  }
  // The row is reset as the column advances, so each further column is searched from its near end:
  // the top going down, the bottom going up.
  for (; c >= 0 && c < shape.columns; c += step, r = down ? 0 : shape.rows - 1)
    for (; r >= 0 && r < shape.rows; r += step)
      if (ShowsSymbols(grids, shape.IndexOf(r, c))) return shape.IndexOf(r, c);
  return -1;
}

// The same search as FindStackedQuoteGrid with rows and columns exchanged: the rest of the row
// first, then the following rows.
int FindSideQuoteGridWithRows(const std::vector<CQuoteGridWnd*>& grids, const QuoteGridShape& shape, int current,
                              bool forward) {
  int r = -1, c = -1;
  if (!shape.PositionOf(current, &r, &c)) return -1;
  const int step = forward ? 1 : -1;
  c += step;
  if (c >= shape.columns) {
    c = 0;
    ++r;
  } else if (c < 0) {
    c = shape.columns - 1;
    --r;
  }
  for (; r >= 0 && r < shape.rows; r += step, c = forward ? 0 : shape.columns - 1)
    for (; c >= 0 && c < shape.columns; c += step)
      if (ShowsSymbols(grids, shape.IndexOf(r, c))) return shape.IndexOf(r, c);
  return -1;
}

bool ApplyQuoteTitleColumns(const std::vector<CQuoteGridWnd*>& grids, CQuoteModeData* settings, int titleGroup,
                            int fixedColumnMode) {
  if (!settings) return false;
  IQuoteGridHost* host = nullptr;
  // The last grid that has a host decides, so empty entries in the list do no harm.
  for (CQuoteGridWnd* g : grids)
    if (g && g->GetHost()) host = g->GetHost();
  if (!host || !host->HasTitleSet()) return false;
  const int n = host->GetTitleFieldCount() + (settings->GetShowMessageField() ? 1 : 0);
  // The stored widths must match the column count before SetupColumns reads them below.
  if (settings->GetColumnWidthCount() != n) settings->ResetColumnWidths(n);
  for (CQuoteGridWnd* g : grids) {
    if (!g) continue;
    // Old columns go first, so a repeated call does not pile up columns.
    g->DeleteAllColumns();
    g->SetupColumns(settings->GetColumnWidths());
    g->SetTitleGroup(titleGroup);
    g->SetFixedColumnMode(fixedColumnMode);
    g->SetFitMode(settings->GetGridAlign());
    // FirstCol -1: none chosen; the scrolled part starts after the fixed columns.
    const int first = settings->GetFirstCol();
    // The fixed-column mode is set earlier because the fallback reads the number of fixed columns
    // from the grid.
    g->ScrollToColumn(first >= 0 ? first : g->GetFixedColumns());
  }
  return true;
}

void ApplyQuoteColumnWidths(const std::vector<CQuoteGridWnd*>& grids, const std::vector<unsigned>& widths,
                            int count) {
  const int n = std::min(count, static_cast<int>(widths.size()));
  for (CQuoteGridWnd* g : grids) {
    if (!g) continue;
    for (int i = 0; i < n && i < g->GetColumnCount(); ++i) g->SetColumnWidth(i, static_cast<int>(widths[i]), FALSE);
    g->RecalcLayout();
    if (g->m_hWnd) g->Invalidate(FALSE);
  }
}

// A field present at more than one title group is listed once for each, so a column can appear
// twice. The message field adds the index just past the title fields.
std::vector<int> FindQuoteFieldColumns(IQuoteGridHost* host, int field) {
  std::vector<int> columns;
  if (!host || !host->HasTitleSet()) return columns;
  const int n = host->GetTitleFieldCount();
  for (int level = 0; level < 3; ++level)
    for (int c = 0; c < n; ++c)
      if (host->GetTitleFieldAt(level, c) == field) columns.push_back(c);
  if (field == kMessageFieldId) columns.push_back(n);
  return columns;
}

void RedrawQuoteFieldCells(CQuoteGridWnd* grid, int visibleRow, const std::vector<int>& fields) {
  if (!grid || !grid->m_hWnd || fields.empty()) return;
  for (int f : fields)
    for (int c : FindQuoteFieldColumns(grid->GetHost(), f)) grid->RedrawCell(visibleRow, c);
}

void RedrawQuoteCueCells(const std::vector<CQuoteGridWnd*>& grids, const std::vector<int>& stockIndexes, int field) {
  for (CQuoteGridWnd* g : grids) {
    if (!g || !g->m_hWnd || g->GetFirstRow() < 0) continue;
    const int rows = g->GetVisibleRowCount();
    for (int stock : stockIndexes)
      for (int i = 0; i < rows && g->GetFirstRow() + i < g->GetRowCount(); ++i)
        if (g->GetStockIndex(g->GetFirstRow() + i) == stock) {
          // Each stock index is redrawn at its first visible row in a grid, and the search then
          // moves on to the next index. The row passed is relative to the grid's first row.
          RedrawQuoteFieldCells(g, i, {field});
          break;
        }
  }
}
