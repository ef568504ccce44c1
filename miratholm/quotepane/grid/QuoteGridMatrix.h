// The matrix of a quote pane's grids: Row x Column grid windows, numbered row by row (grid index
// column + row x Column) when the settings' GridOrderAcross is on, else column by column (row +
// column x Row). The rows of one screen run through the grids in index order. These are the
// pane's operations on its matrix: placing the grids, finding the neighbour grid the cursor keys
// move to, and handing the title set's columns and widths to every grid. UI thread only.
#pragma once
#include <vector>

class CQuoteGridWnd;
class CQuoteModeData;
class IQuoteGridHost;

struct QuoteGridShape {
  int rows = 1;
  int columns = 1;
  bool across = false;  // numbered row by row

  int Count() const { return rows > 0 && columns > 0 ? rows * columns : 0; }
  int IndexOf(int row, int column) const { return across ? column + row * columns : row + column * rows; }
  // FALSE (and -1, -1) for an index outside the matrix.
  bool PositionOf(int index, int* row, int* column) const;
};

// The shape the settings give; no grids without settings.
QuoteGridShape QuoteGridShapeOf(const CQuoteModeData* settings);

// Moves the grids into cells of (width / Column) x (height / Row) from the top, leaving a gap of
// 2 pixels right of and below each grid.
void PlaceQuoteGrids(const std::vector<CQuoteGridWnd*>& grids, const QuoteGridShape& shape, int width, int height,
                     int top);

// The grid right (or left) of grid `current`, wrapping to the next (previous) matrix row; -1 past
// either end. row and column receive its place (-1, -1 for none).
int GetSideQuoteGrid(const QuoteGridShape& shape, int current, bool right, int* row, int* column);

// For the row-by-row numbering: the first grid below (down) or above grid `current` that shows a
// symbol row, walking down (up) the column and on through the next (previous) columns; -1 when
// none or when the walk would leave the matrix at once.
int FindStackedQuoteGrid(const std::vector<CQuoteGridWnd*>& grids, const QuoteGridShape& shape, int current,
                         bool down);

// For the column-by-column numbering: the first grid after (forward) or before grid `current`
// along the matrix rows that shows a symbol row; -1 when none.
int FindSideQuoteGridWithRows(const std::vector<CQuoteGridWnd*>& grids, const QuoteGridShape& shape, int current,
                              bool forward);

// Every grid takes the title set's columns with the settings' widths (sized first to the title's
// columns plus the message column, all 0 when their number changed), the title group, the fixed
// column mode, the fit mode of GridAlign and the first scrolled column FirstCol. The pane then
// fits the widths. FALSE without settings or title set.
bool ApplyQuoteTitleColumns(const std::vector<CQuoteGridWnd*>& grids, CQuoteModeData* settings, int titleGroup,
                            int fixedColumnMode);

// The columns that show a field: per title level every column whose field it is (a column may
// come once per level), and for the message field 1000 the column after the title's columns.
std::vector<int> FindQuoteFieldColumns(IQuoteGridHost* host, int field);

// Repaints at once the cells of the fields in one visible row of a grid.
void RedrawQuoteFieldCells(CQuoteGridWnd* grid, int visibleRow, const std::vector<int>& fields);

// After a cue expiry: in every grid, the first shown row of each stock index gets the cells of
// the field repainted.
void RedrawQuoteCueCells(const std::vector<CQuoteGridWnd*>& grids, const std::vector<int>& stockIndexes, int field);

// Every grid takes the first `count` widths, lays its columns out again and repaints.
void ApplyQuoteColumnWidths(const std::vector<CQuoteGridWnd*>& grids, const std::vector<unsigned>& widths,
                            int count);
