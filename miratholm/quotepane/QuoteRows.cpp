/*
 * Builds the quote table's rows, orders them and does the index arithmetic for screens and
 * scrolling. BuildQuoteRows mixes stocks with sub-title rows and gives each row its nStockIndex
 * and nListPos; sorting moves stocks only between sub-titles, and those two numbers let
 * RestoreListOrder or a saved order rearrange the table later. The functions share no state beyond
 * the rows and geometry passed to them.
 */
#include "miratholm/quotepane/QuoteRows.h"

#include "miratholm/common/text/ValueValidity.h"

#include <stdlib.h>

#include <algorithm>

#include "platform/win32/codepage.h"

// Index and list position ignore bDescending. Equal keys compare false both ways, which the sort
// algorithms require.
bool CQuoteRowLess::operator()(const CQuoteRow& a, const CQuoteRow& b) const {
  switch (nKind) {
    case kByStockIndex:
      return a.nStockIndex < b.nStockIndex;
    case kByListPos:
      return a.nListPos < b.nListPos;
    case kByText: {
      int c = _mbsicmp(a.strText.GetString(), b.strText.GetString());
      return bDescending ? c > 0 : c < 0;
    }
    default:
      return bDescending ? a.dSortValue > b.dSortValue : a.dSortValue < b.dSortValue;
  }
}

int BuildQuoteRows(std::vector<CQuoteRow>& rows, int listCount, const std::function<CString(int)>& symbolAt,
                   const std::vector<CSubTitleRecord>& subTitles) {
  rows.clear();
  if (listCount < 0) listCount = 0;
  // A record only counts when its position is inside the table it helps to build, so the
  // candidates are settled first against the largest table they could make.
  std::vector<const CSubTitleRecord*> taken;
  const int most = listCount + static_cast<int>(subTitles.size());
  std::vector<char> used(static_cast<size_t>(most), 0);
  for (const CSubTitleRecord& r : subTitles) {
    // Of two records with the same position the first wins.
    if (r.nPos < 0 || r.nPos >= most || used[static_cast<size_t>(r.nPos)]) continue;
    used[static_cast<size_t>(r.nPos)] = 1;
    taken.push_back(&r);
  }
  // Positions past the end of the final table would leave holes: drop them from the back.
  for (;;) {
    // Each drop shrinks the table, so the test starts again. With 3 stocks and records at 1, 1 and
    // 5, the second 1 is already gone; the size is 5, so 5 is dropped, and the final table has 4
    // rows with the sub-title at 1.
    const int size = listCount + static_cast<int>(taken.size());
    auto beyond = std::find_if(taken.begin(), taken.end(), [size](const CSubTitleRecord* r) { return r->nPos >= size; });
    if (beyond == taken.end()) break;
    taken.erase(beyond);
  }
  rows.resize(static_cast<size_t>(listCount) + taken.size());
  int k = 0;
  for (const CSubTitleRecord* r : taken) {
    CQuoteRow& row = rows[static_cast<size_t>(r->nPos)];
    // Sub-titles are numbered from 1 in record order, as multiples of the base; an index at or
    // above the base marks such a row in the loop below.
    row.nStockIndex = kQuoteGroupRowBase * ++k;
    row.nListPos = r->nPos;
    row.strText = r->strText;
  }
  int counter = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].nStockIndex >= kQuoteGroupRowBase) continue;
    rows[i].nListPos = static_cast<int>(i);
    rows[i].nStockIndex = counter;
    // Positions are distinct and inside the table, so exactly listCount rows are left and counter
    // runs from 0 to listCount - 1.
    rows[i].strSymbol = symbolAt ? symbolAt(counter) : CString();
    ++counter;
  }
  return k;
}

void RestoreListOrder(std::vector<CQuoteRow>& rows, bool showSubTitle, bool partialSort) {
  CQuoteRowLess less;
  // By list position the sub-titles return to their places; by stock index they gather behind the
  // stocks whose indexes are below the base.
  less.nKind = showSubTitle && partialSort ? kByListPos : kByStockIndex;
  std::sort(rows.begin(), rows.end(), less);
}

std::vector<std::pair<int, int>> CollectSortSegments(const std::vector<CQuoteRow>& rows, int rowCount) {
  std::vector<std::pair<int, int>> out;
  const int n = std::min(rowCount, static_cast<int>(rows.size()));
  int first = 0;
  // The extra step at i == n closes the last segment without reading a row. Pairs are inclusive,
  // and runs under two rows are skipped: 7 rows with sub-titles at 0 and 4 give (1,3) and (5,6).
  for (int i = 0; i <= n; ++i) {
    if (i == n || rows[static_cast<size_t>(i)].IsGroupRow()) {
      if (i - first >= 2) out.emplace_back(first, i - 1);
      first = i + 1;
    }
  }
  return out;
}

void SortSegments(std::vector<CQuoteRow>& rows, int rowCount, bool descending, int kind) {
  CQuoteRowLess less;
  less.nKind = kind;
  less.bDescending = descending;
  // The stable sort leaves rows with equal keys in their previous order, in either direction.
  for (auto [first, last] : CollectSortSegments(rows, rowCount))
    std::stable_sort(rows.begin() + first, rows.begin() + last + 1, less);
}

int NextSortState(int state, bool sameColumn) {
  if (!sameColumn) state = 0;
  // The same column cycles 0, 1, 2, 0; a different column starts at 1 whatever the old state.
  return (state + 1) % 3;
}

bool IsTextSortColumn(int field) {
  static const int kText[] = {1, 2, 81, 99, 100, 134, 135, 155, 156, 157, 164, 207, 208, 211, 212, 393, 1000};
  return std::find(std::begin(kText), std::end(kText), field) != std::end(kText);
}

void SaveRowOrder(const std::vector<CQuoteRow>& rows, std::vector<int>& inList, std::vector<int>& stockIndex) {
  inList.resize(rows.size());
  stockIndex.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // Entry i is the list position of the row now at i, the form ApplySavedRowOrder takes back.
    inList[i] = rows[i].nListPos;
    stockIndex[i] = rows[i].nStockIndex;
  }
}

// Both lists are checked before a row moves, so false leaves the table untouched. Rows A, B, C in
// list order with inList 2, 0, 1 become C, A, B.
bool ApplySavedRowOrder(std::vector<CQuoteRow>& rows, const std::vector<int>& inList) {
  if (inList.size() != rows.size()) return false;
  // The table is in list order; find each list position's entry without assuming it.
  std::vector<int> at(rows.size(), -1);
  for (size_t i = 0; i < rows.size(); ++i) {
    int pos = rows[i].nListPos;
    if (pos < 0 || pos >= static_cast<int>(rows.size()) || at[static_cast<size_t>(pos)] >= 0) return false;
    at[static_cast<size_t>(pos)] = static_cast<int>(i);
  }
  // As many distinct positions as rows, all in range, make a full permutation: no row is lost or
  // doubled.
  std::vector<char> seen(rows.size(), 0);
  for (int pos : inList) {
    if (pos < 0 || pos >= static_cast<int>(rows.size()) || seen[static_cast<size_t>(pos)]) return false;
    seen[static_cast<size_t>(pos)] = 1;
  }
  std::vector<CQuoteRow> old = rows;
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = old[static_cast<size_t>(at[static_cast<size_t>(inList[i])])];
  return true;
}

CSortText ParseSortText(const CString& text) {
  CSortText out;
  CString t = text;
  // The prefix goes first, or its colon would be taken for the one that starts the position list.
  // "sort:1101.TW,20,5,1;x:2,0,1" gives the symbol, start 20, column 5, state 1 and positions 2,
  // 0, 1.
  t.Replace("sort:", "");
  int semi = t.Find(';');
  if (semi >= 0) {
    CString head = t.Left(semi);
    int c1 = head.Find(',');
    if (c1 >= 0) {
      out.strSymbol = head.Left(c1);
      int c2 = head.Find(',', c1 + 1);
      if (c2 >= 0) {
        out.nScreenStart = atoi(head.Mid(c1 + 1, c2 - c1 - 1));
        int c3 = head.Find(',', c2 + 1);
        if (c3 >= 0) {
          out.nColumn = atoi(head.Mid(c2 + 1, c3 - c2 - 1));
          out.nState = atoi(head.Mid(c3 + 1));
        }
      }
    } else {
      out.strSymbol = head;
    }
  }
  int colon = t.Find(':');
  CString list = colon >= 0 ? t.Mid(colon + 1) : t;
  list.Trim();
  int start = 0;
  while (!list.IsEmpty() && start <= list.GetLength()) {
    int comma = list.Find(',', start);
    CString piece = comma >= 0 ? list.Mid(start, comma - start) : list.Mid(start);
    piece.Trim();
    // Empty pieces are skipped, so "1,,2" gives 1 and 2.
    if (!piece.IsEmpty()) out.positions.push_back(atoi(piece));
    if (comma < 0) break;
    start = comma + 1;
  }
  return out;
}

int CScreenGeometry::ScreenPage(int row) const {
  const int v = RowsPerScreen();
  if (v < 1) return -1;
  // With 10 rows per screen and nRowCount 25 there are 35 / 10 = 3 pages, and row 12 is on page 1.
  // A row beyond the last page gives 0.
  const int pages = (v + nRowCount) / v;
  for (int p = 0; p < pages; ++p)
    if (p * v + v - 1 >= row) return p;
  return 0;
}

int CScreenGeometry::ClampStart(int start) const {
  const int v = RowsPerScreen();
  // Pulls the start back so the last screen is full: with 10 rows per screen and last row 24,
  // start 20 becomes 15. A table shorter than a screen goes negative and is raised to 0.
  if (LastRow() < start + v) start = LastRow() + 1 - v;
  return std::max(start, 0);
}

// Grids continue one another: with start 10 and 5 lines each, row 17 is in grid 1, which holds 15
// to 19. A row off the screen gives -1.
int CScreenGeometry::CursorGrid(int start, int row) const {
  if (nLines <= 0) return -1;
  for (int g = 0; g < nGrids; ++g)
    if (start + g * nLines <= row && row < start + (g + 1) * nLines) return g;
  return -1;
}

// Returns first row and count, up to three screens beginning one before the visible one. With 10
// per screen, start 15 and 30 rows, it is {5, 25}, cut at the table's end.
std::pair<int, int> CScreenGeometry::RowWindow(int start, int tableRows) const {
  const int n = RowsPerScreen();
  int s = std::max(start - n, 0);
  int m = std::min(3 * n, tableRows);
  if (s + m > tableRows) m = std::max(tableRows - s, 0);
  return {s, m};
}

int ScrollTarget(const CScreenGeometry& geo, int start, int code, int position, bool cycleMode) {
  const int v = geo.RowsPerScreen();
  const int last = geo.LastRow();
  switch (code) {
    case kLineUp:
      return std::max(0, start - 1);
    case kLineDown:
      return start + v <= last ? start + 1 : start;
    case kPageUp:
      return std::max(0, start - v);
    case kPageDown:
      if (cycleMode && start + v - 1 >= last) return 0;
      // A full step is taken only if it stops short of the last row. With 10 per screen and last
      // row 24, start 0 goes to 10, then to 15. In cycle mode a screen already showing the last
      // row wraps to 0 instead.
      return start + 2 * v - 1 < last ? start + v : std::max(0, last + 1 - v);
    case kThumbPosition:
      return position;
    default:
      return -1;
  }
}

// Picks the field to sort a column by. Some columns depend on the symbol type: 80 stays 80 for
// type 15 with subtype 1, but gives 0 with any other subtype.
int SortSourceField(int column, int symbolType, int subType, bool simulatedQuote) {
  switch (column) {
    case 47:
    case 48:
    case 51:
    case 52:
    case 78:
    case 79:
      return simulatedQuote ? FieldIdFromCode(column) : column;
    case 80:
      if ((symbolType == 15 && subType != 1) || symbolType == 13 || symbolType == 14 || symbolType == 18) return 0;
      return column;
    case 103:
      return symbolType == 17 ? 49 : 0;
    case 104:
      return symbolType == 17 ? 82 : 0;
    case 161:
      return 79;
    case 302:
      return symbolType == 13 || symbolType == 14 ? 0 : column;
    default:
      return column;
  }
}

double TurnoverSortFactor(int symbolType, int unit) {
  switch (symbolType) {
    case 2:
    case 3:
    case 4:
    case 8:
    case 11:
      return 10000.0;
    case 15:
      // Only this type uses the caller's unit.
      return unit;
    default:
      return 1.0;
  }
}
