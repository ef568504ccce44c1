/*
 * Checks the row table and the arithmetic on it with small tables whose results can be worked out
 * by hand. SymbolOf and GroupedTable build the input, the function under test rearranges it, and
 * Ids turns the result into a list of names that compares in one step. Most tests loop over a
 * table of cases and print the case's input when it fails. No state is shared, so each test and
 * each loop pass that changes a table builds its own.
 */
#include "miratholm/quotepane/QuoteRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stock index i becomes 1000 + i, so index 4 reads "1004.TW" and an expected list shows at once
// which symbol landed where.
CString SymbolOf(int i) {
  CString s;
  s.Format("%d.TW", 1000 + i);
  return s;
}

// Row identities of a table, sub-title rows as "#text".
std::vector<std::string> Ids(const std::vector<CQuoteRow>& rows, int count = -1) {
  std::vector<std::string> out;
  // A negative count takes the whole table; any other count must not exceed the number of rows,
  // since the index is not checked.
  for (int i = 0; i < (count < 0 ? static_cast<int>(rows.size()) : count); ++i) {
    const CQuoteRow& r = rows[static_cast<size_t>(i)];
    out.push_back(r.IsGroupRow() ? "#" + std::string(r.strText.GetString()) : std::string(r.strSymbol.GetString()));
  }
  return out;
}

// Eight symbols, sub-titles A before the first and B at row 5 (after the fourth symbol).
std::vector<CQuoteRow> GroupedTable() {
  // Positions count the sub-title rows: A takes row 0, so the four symbols 0 to 3 fill rows 1 to 4
  // and B lands on row 5.
  std::vector<CQuoteRow> rows;
  BuildQuoteRows(rows, 8, SymbolOf, {{0, "A"}, {5, "B"}});
  return rows;
}

TEST(QuoteRows, BuildPlacesSubTitlesAndNumbersTheSymbols) {
  std::vector<CQuoteRow> rows;
  EXPECT_EQ(BuildQuoteRows(rows, 8, SymbolOf, {{0, "A"}, {5, "B"}}), 2);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(Ids(rows), (std::vector<std::string>{"#A", "1000.TW", "1001.TW", "1002.TW", "1003.TW", "#B", "1004.TW",
                                                 "1005.TW", "1006.TW", "1007.TW"}));
  EXPECT_EQ(rows[0].nStockIndex, 100000);
  EXPECT_EQ(rows[5].nStockIndex, 200000);
  // Sub-title rows use up list positions but no stock indexes: row 6 holds symbol 4 because two
  // sub-titles stand above it.
  EXPECT_EQ(rows[6].nStockIndex, 4);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].nListPos, static_cast<int>(i));
  EXPECT_FALSE(IsSymbolRow(rows[0], 8));
  EXPECT_TRUE(IsSymbolRow(rows[9], 8));
  // Row 9 holds stock index 7, which is valid in a list of 8 symbols but one past the end of a
  // list of 7.
  EXPECT_FALSE(IsSymbolRow(rows[9], 7));
}

TEST(QuoteRows, SubTitleRecordsOutsideTheTableOrRepeatedAreLeftOut) {
  std::vector<CQuoteRow> rows;
  // Three symbols and one accepted record give four rows. Position -1 lies before the table, 9
  // lies beyond it, and the second record at 1 loses to the first, so only A remains.
  EXPECT_EQ(BuildQuoteRows(rows, 3, SymbolOf, {{-1, "neg"}, {1, "A"}, {1, "again"}, {9, "far"}}), 1);
  EXPECT_EQ(Ids(rows), (std::vector<std::string>{"1000.TW", "#A", "1001.TW", "1002.TW"}));
  // The vector still holds four rows from the build above, so this also shows that building
  // replaces the old content instead of adding to it.
  EXPECT_EQ(BuildQuoteRows(rows, 0, SymbolOf, {}), 0);
  EXPECT_TRUE(rows.empty());
}

TEST(QuoteRows, ListOrderKeepsOrGathersSubTitles) {
  struct Case {
    bool showSubTitle, partial;
    std::vector<std::string> ids;
  } cases[] = {
      {true, true, {"#A", "1000.TW", "1001.TW", "1002.TW", "1003.TW", "#B", "1004.TW", "1005.TW", "1006.TW", "1007.TW"}},
      {true, false, {"1000.TW", "1001.TW", "1002.TW", "1003.TW", "1004.TW", "1005.TW", "1006.TW", "1007.TW", "#A", "#B"}},
      {false, true, {"1000.TW", "1001.TW", "1002.TW", "1003.TW", "1004.TW", "1005.TW", "1006.TW", "1007.TW", "#A", "#B"}},
  };
  for (const Case& c : cases) {
    std::vector<CQuoteRow> rows = GroupedTable();
    // Starting from the reversed table makes sure that the restore has to move rows; a table
    // already in list order would pass without any work.
    std::reverse(rows.begin(), rows.end());
    // Only with both flags set do rows go by list position. In the other cases the stock index
    // decides, and 100000 and 200000 sort behind the symbols 0 to 7, which gathers A and B at the
    // end.
    RestoreListOrder(rows, c.showSubTitle, c.partial);
    EXPECT_EQ(Ids(rows), c.ids) << c.showSubTitle << c.partial;
  }
}

TEST(QuoteRows, SegmentsAreRunsOfTwoOrMoreBetweenSubTitles) {
  struct Case {
    std::vector<CSubTitleRecord> titles;
    int count;
    std::vector<std::pair<int, int>> segments;
  } cases[] = {
      {{}, 5, {{0, 4}}},
      {{}, 1, {}},
      {{{0, "A"}, {5, "B"}}, 10, {{1, 4}, {6, 9}}},
      {{{1, "A"}, {3, "B"}}, 7, {{4, 6}}},  // one row before A and one between: not sorted
      {{{4, "A"}}, 6, {{0, 3}}},            // one row after A
  };
  for (const Case& c : cases) {
    std::vector<CQuoteRow> rows;
    // The case's count includes the sub-title rows, so they are taken off to get the number of
    // symbols: 10 rows with two titles are 8 symbols.
    int symbols = c.count - static_cast<int>(c.titles.size());
    BuildQuoteRows(rows, symbols, SymbolOf, c.titles);
    EXPECT_EQ(CollectSortSegments(rows, c.count), c.segments) << c.count;
  }
}

TEST(QuoteRows, SortsWithinGroupsStablyWithMissingValuesAtOneEnd) {
  // Values by stock index; two ties (5.0) and one missing value.
  const double values[8] = {5.0, 1.0, kNoSortValue, 5.0, 3.0, 9.0, 3.0, 7.0};
  struct Case {
    bool descending;
    std::vector<std::string> ids;
  } cases[] = {
      {false, {"#A", "1002.TW", "1001.TW", "1000.TW", "1003.TW", "#B", "1004.TW", "1006.TW", "1007.TW", "1005.TW"}},
      {true, {"#A", "1000.TW", "1003.TW", "1001.TW", "1002.TW", "#B", "1005.TW", "1007.TW", "1004.TW", "1006.TW"}},
  };
  // In group A the values are 5, 1, none, 5. The missing value is the lowest number, so 1002 comes
  // first ascending and last descending. The tied 1000 and 1003 keep their list order in both
  // directions, which reversing an ascending result would not give.
  for (const Case& c : cases) {
    std::vector<CQuoteRow> rows = GroupedTable();
    // Sub-title rows must be skipped here: their stock index starts at 100000 and would read far
    // outside the eight values.
    for (CQuoteRow& r : rows)
      if (!r.IsGroupRow()) r.dSortValue = values[r.nStockIndex];
    SortSegments(rows, static_cast<int>(rows.size()), c.descending, kByValue);
    EXPECT_EQ(Ids(rows), c.ids) << c.descending;
  }
}

TEST(QuoteRows, TextSortFoldsCaseAndKeepsTiesInListOrder) {
  std::vector<CQuoteRow> rows;
  BuildQuoteRows(rows, 4, SymbolOf, {});
  const char* texts[] = {"beta", "Alpha", "BETA", "alpha"};
  for (CQuoteRow& r : rows) r.strText = texts[r.nStockIndex];
  SortSegments(rows, 4, false, kByText);
  EXPECT_EQ(Ids(rows), (std::vector<std::string>{"1001.TW", "1003.TW", "1000.TW", "1002.TW"}));
  // This sorts the result of the ascending sort, not the list order. The two groups swap places,
  // while 1000 stays before 1002 and 1001 before 1003.
  SortSegments(rows, 4, true, kByText);
  EXPECT_EQ(Ids(rows), (std::vector<std::string>{"1000.TW", "1002.TW", "1001.TW", "1003.TW"}));
}

TEST(QuoteRows, HeaderClicksCycleDescendingAscendingListOrder) {
  int state = 0;
  state = NextSortState(state, false);
  EXPECT_EQ(state, 1);
  state = NextSortState(state, true);
  EXPECT_EQ(state, 2);
  state = NextSortState(state, true);
  EXPECT_EQ(state, 0);
  // From ascending, a click on the same column would go back to 0, but another column starts again
  // at 1.
  EXPECT_EQ(NextSortState(2, false), 1);
  EXPECT_TRUE(IsTextSortColumn(1));
  EXPECT_TRUE(IsTextSortColumn(1000));
  EXPECT_FALSE(IsTextSortColumn(3));
}

TEST(QuoteRows, SavedOrderRoundTripsAndRefusesPositionsThatDoNotNameEveryRow) {
  std::vector<CQuoteRow> rows = GroupedTable();
  // This moves both sub-titles behind the symbols, so the first 8 rows form one segment and the
  // sort below can cross the old group border.
  RestoreListOrder(rows, false, true);
  for (CQuoteRow& r : rows) r.dSortValue = r.nStockIndex;
  SortSegments(rows, 8, true, kByValue);
  std::vector<CQuoteRow> sorted = rows;
  std::vector<int> inList, stockIndex;
  // List positions still count the sub-titles, so the saved positions are 9, 8, 7, 6, 4, 3, 2, 1,
  // then 0 and 5 for A and B.
  SaveRowOrder(sorted, inList, stockIndex);
  EXPECT_EQ(stockIndex[0], 7);

  // The saved positions refer to list order, so they are applied to a freshly built table and not
  // to the sorted one.
  std::vector<CQuoteRow> fresh = GroupedTable();
  ASSERT_TRUE(ApplySavedRowOrder(fresh, inList));
  EXPECT_EQ(Ids(fresh), Ids(sorted));
  for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(fresh[i].nStockIndex, sorted[i].nStockIndex);

  // In turn: no positions, too few, ten with 0 named twice and 9 missing, and ten with 10 in place
  // of 9, one past the last row.
  std::vector<std::vector<int>> bad = {{}, {0, 1}, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}};
  for (const auto& b : bad) {
    std::vector<CQuoteRow> t = GroupedTable();
    EXPECT_FALSE(ApplySavedRowOrder(t, b));
    // A refused order must leave the table as it was, not half rearranged.
    EXPECT_EQ(Ids(t), Ids(GroupedTable()));
  }
}

// The cases cover a space before a number, a repeated "sort:" prefix, a text without the symbol
// part, whose fields keep their defaults while the positions are still read, and a label with
// nothing behind it, which gives an empty list.
TEST(QuoteRows, SortTextParsing) {
  struct Case {
    const char* text;
    const char* symbol;
    int start, column, state;
    std::vector<int> positions;
  } cases[] = {
      {"sort:2330.TW,40,3,1;order:2, 0,1", "2330.TW", 40, 3, 1, {2, 0, 1}},
      {"sort:sort:2330.TW,0,48,2;x: 1,0", "2330.TW", 0, 48, 2, {1, 0}},
      {"sort:labels:3,1,2", "", -1, -1, 0, {3, 1, 2}},
      {"sort:2330.TW,5,3,1;none:", "2330.TW", 5, 3, 1, {}},
  };
  for (const Case& c : cases) {
    CSortText t = ParseSortText(c.text);
    EXPECT_STREQ(t.strSymbol, c.symbol) << c.text;
    EXPECT_EQ(t.nScreenStart, c.start) << c.text;
    EXPECT_EQ(t.nColumn, c.column) << c.text;
    EXPECT_EQ(t.nState, c.state) << c.text;
    EXPECT_EQ(t.positions, c.positions) << c.text;
  }
}

TEST(QuoteRows, ScreenGeometry) {
  CScreenGeometry geo{10, 2, 95};  // 20 rows per screen
  EXPECT_EQ(geo.ScreenPage(0), 0);
  EXPECT_EQ(geo.ScreenPage(19), 0);
  EXPECT_EQ(geo.ScreenPage(20), 1);
  EXPECT_EQ(geo.ScreenPage(94), 4);
  // The last full screen starts at 95 - 20 = 75, so 90 moves back while 40 stays.
  EXPECT_EQ(geo.ClampStart(90), 75);
  EXPECT_EQ(geo.ClampStart(40), 40);
  EXPECT_EQ(geo.CursorGrid(40, 45), 0);
  // Row 55 is 15 rows below the start, and 15 / 10 gives grid 1. Row 60 is 20 below, just past the
  // last grid.
  EXPECT_EQ(geo.CursorGrid(40, 55), 1);
  EXPECT_EQ(geo.CursorGrid(40, 60), -1);
  EXPECT_EQ(geo.CursorGrid(40, 39), -1);
  EXPECT_TRUE(geo.RowsOverflow());
  CScreenGeometry small{10, 2, 12};
  EXPECT_FALSE(small.RowsOverflow());
  // 12 - 20 is negative, so the start stops at 0.
  EXPECT_EQ(small.ClampStart(5), 0);
  // A default geometry has no lines; the page must come back as -1 instead of dividing by zero.
  EXPECT_EQ(CScreenGeometry{}.ScreenPage(3), -1);
}

TEST(QuoteRows, RowWindowCoversOneScreenAboveAndThreeScreensAtMost) {
  CScreenGeometry geo{20, 1, 200};
  struct Case {
    int start, table, first, size;
  } cases[] = {
      {50, 200, 30, 60},  // rows 30 to 89
      {0, 200, 0, 60},
      {10, 200, 0, 60},
      {0, 25, 0, 25},     // shorter list: to its end
      {190, 200, 170, 30},
      {0, 0, 0, 0},
  };
  // From start 50 the window begins one screen of 20 higher, at 30. From 10 it would begin at -10
  // and is cut to 0, still 60 rows long. From 190 it begins at 170 and only 30 rows are left.
  for (const Case& c : cases) {
    auto [first, size] = geo.RowWindow(c.start, c.table);
    EXPECT_EQ(first, c.first) << c.start << "/" << c.table;
    EXPECT_EQ(size, c.size) << c.start << "/" << c.table;
  }
}

TEST(QuoteRows, ScrollTargets) {
  CScreenGeometry geo{10, 1, 35};  // last row 34
  struct Case {
    int start, code, pos;
    bool cycle;
    int target;
  } cases[] = {
      {0, kLineUp, 0, false, 0},        {5, kLineUp, 0, false, 4},     {24, kLineDown, 0, false, 25},
      {25, kLineDown, 0, false, 25},    {15, kPageUp, 0, false, 5},    {5, kPageUp, 0, false, 0},
      {0, kPageDown, 0, false, 10},     {20, kPageDown, 0, false, 25}, {25, kPageDown, 0, false, 25},
      {25, kPageDown, 0, true, 0},      {20, kPageDown, 0, true, 25},  {0, kThumbPosition, 17, false, 17},
      {3, 99, 0, false, -1},
  };
  // The last screen starts at 35 - 10 = 25. Page Down from 20 stops there even in cycle mode; only
  // a further one from 25 wraps to 0. An unknown code gives -1, which differs from a start that
  // stays where it is.
  for (const Case& c : cases)
    EXPECT_EQ(ScrollTarget(geo, c.start, c.code, c.pos, c.cycle), c.target) << c.start << " code " << c.code;
}

}  // namespace

TEST(QuoteSortKeys, NumericColumnsSortByTheFieldThatStandsForThemOrByNone) {
  struct Case {
    int column, type, sub;
    bool simulated;
    int source;
  } cases[] = {
      {47, 1, 0, false, 47},  {47, 1, 0, true, 467}, {48, 1, 0, true, 468}, {51, 1, 0, true, 469},
      {52, 1, 0, true, 470},  {78, 1, 0, true, 479}, {79, 1, 0, true, 480}, {161, 1, 0, false, 79},
      {80, 1, 0, false, 80},  {80, 15, 1, false, 80}, {80, 15, 2, false, 0}, {80, 13, 0, false, 0},
      {80, 14, 0, false, 0},  {80, 18, 0, false, 0}, {103, 17, 0, false, 49}, {104, 17, 0, false, 82},
      {103, 1, 0, false, 0},  {104, 2, 0, false, 0}, {302, 13, 0, false, 0}, {302, 14, 0, false, 0},
      {302, 1, 0, false, 302}, {14, 1, 0, true, 14}, {3, 2, 0, false, 3},
  };
  // A simulated quote changes only the price fields: 47 becomes 467, but 14 stays 14. Column 80
  // depends on the sub type as well: type 15 has it with sub type 1 and not with 2.
  for (const Case& c : cases)
    EXPECT_EQ(c.source, SortSourceField(c.column, c.type, c.sub, c.simulated))
        << c.column << " type " << c.type << "/" << c.sub << (c.simulated ? " simulated" : "");
  struct Factor {
    int type, unit;
    double factor;
  } factors[] = {{1, 1000, 1}, {2, 1, 10000}, {3, 1, 10000}, {4, 1, 10000}, {8, 1, 10000},
                 {11, 1, 10000}, {15, 50, 50}, {9, 50, 1}};
  // The unit counts for type 15 alone: type 9 with unit 50 still gets 1.
  for (const Factor& f : factors) EXPECT_EQ(f.factor, TurnoverSortFactor(f.type, f.unit)) << f.type;
}
