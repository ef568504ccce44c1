// The row-order table of a quote pane and the arithmetic on it. The pane never reorders its
// symbol list: its grids draw screen row i from entry i of this table, and sorting rewrites the
// table. The table also carries the list's sub-title rows (stock index 100000 x k for the k-th)
// and the saved order that lets a sort survive a restart. Screen geometry (which rows are on
// screen, which grid shows a row, where the subscribed row window lies) is computed here from
// the lines per grid and the grid count. No window, list or quote library is needed.
#pragma once
#include <functional>
#include <vector>

#include "miratholm/quotepane/grid/CQuoteRow.h"
#include "platform/mfc/CString.h"

constexpr double kNoSortValue = -2147483648.0;

// A row that names a symbol of a list holding listCount symbols.
inline bool IsSymbolRow(const CQuoteRow& row, int listCount) {
  return row.nStockIndex >= 0 && row.nStockIndex < kQuoteGroupRowBase && row.nStockIndex < listCount;
}

enum QuoteRowOrder { kByStockIndex = 0, kByListPos = 1, kByText = 2, kByValue = 3 };

// Orders rows by one key; with bDescending the larger key comes first. Equal keys are never
// ordered, so a stable sort keeps their list order.
struct CQuoteRowLess {
  int nKind = kByStockIndex;
  bool bDescending = false;
  bool operator()(const CQuoteRow& a, const CQuoteRow& b) const;
};

struct CSubTitleRecord {
  int nPos;  // row position in list order, sub-title rows counted
  CString strText;
};

// The table in list order: listCount symbol rows (symbolAt gives the id of stock index i) with
// the sub-title records inserted at their positions. A record whose position lies outside the
// table or repeats an earlier one is left out. Returns the number of sub-title rows.
int BuildQuoteRows(std::vector<CQuoteRow>& rows, int listCount, const std::function<CString(int)>& symbolAt,
                   const std::vector<CSubTitleRecord>& subTitles);

// List order: by list position when sub-titles are shown and sorted within their groups, else by
// stock index (every sub-title row then follows the symbols).
void RestoreListOrder(std::vector<CQuoteRow>& rows, bool showSubTitle, bool partialSort);

// The runs of at least two rows among the first rowCount that no sub-title row interrupts, as
// [first, last] pairs.
std::vector<std::pair<int, int>> CollectSortSegments(const std::vector<CQuoteRow>& rows, int rowCount);
// Sorts each segment on its own (stable); sub-title rows never move.
void SortSegments(std::vector<CQuoteRow>& rows, int rowCount, bool descending, int kind);

// Sort state of a header click: 0 list order, 1 descending, 2 ascending. A click on another
// column restarts at descending.
int NextSortState(int state, bool sameColumn);
// Columns that sort by their text; every other column sorts by value.
bool IsTextSortColumn(int field);
// The field a numeric column sorts by for a symbol of the given type and sub type: the column
// itself, the field that stands for it (161 is the change percent 79; 103 and 104 are fields 49
// and 82 of symbol type 17; a simulated quote's price fields are its simulated ones), or 0 when
// symbols of that type have no value in the column.
int SortSourceField(int column, int symbolType, int subType, bool simulatedQuote);
// The factor of a symbol's turnover (column 158) that puts every symbol type on one scale:
// 10000 for types 2, 3, 4, 8 and 11, the unit (field 128) for type 15, else 1.
double TurnoverSortFactor(int symbolType, int unit);

// The order as saved in the settings: list position and stock index of each displayed row.
void SaveRowOrder(const std::vector<CQuoteRow>& rows, std::vector<int>& inList, std::vector<int>& stockIndex);
// Rearranges a table in list order by saved list positions. The positions must name every row
// of the table once; otherwise nothing changes and FALSE is returned. Each row keeps its own
// stock index, so a saved order of a list with sub-titles stays consistent.
bool ApplySavedRowOrder(std::vector<CQuoteRow>& rows, const std::vector<int>& inList);

// A received "sort:" text: "sym,start,column,state;label:pos,pos,...".
struct CSortText {
  CString strSymbol;
  int nScreenStart = -1;
  int nColumn = -1;
  int nState = 0;
  std::vector<int> positions;
};
CSortText ParseSortText(const CString& text);

// Screen geometry of a pane: L lines per grid, grids side by side or stacked, V = L x grids rows
// per screen; grid g shows rows start + g x L ... start + (g + 1) x L - 1.
struct CScreenGeometry {
  int nLines = 0;     // L
  int nGrids = 1;
  int nRowCount = 0;  // rows shown: sub-title rows left out while they are hidden
  int RowsPerScreen() const { return nLines * nGrids; }
  int LastRow() const { return nRowCount > 0 ? nRowCount - 1 : 0; }
  bool RowsOverflow() const { return RowsPerScreen() < nRowCount; }
  // The screen page of a row; -1 without lines.
  int ScreenPage(int row) const;
  // The start moved back so that the last screen is full; never below 0.
  int ClampStart(int start) const;
  // The grid that shows the row at the given screen start; -1 off screen.
  int CursorGrid(int start, int row) const;
  // The row window subscribed for a screen start: one screen above it, three screens at most,
  // cut at the table's end. Returns the first row and the number of rows.
  std::pair<int, int> RowWindow(int start, int tableRows) const;
};

enum QuoteScrollCode { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4 };
// The screen start after a scroll-bar action; -1 when the code changes nothing. Page Down on the
// last screen wraps to 0 in cycle mode.
int ScrollTarget(const CScreenGeometry& geo, int start, int code, int position, bool cycleMode);
