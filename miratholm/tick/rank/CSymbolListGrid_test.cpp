// The symbol-list grid's rows: the sort table's order by state and column, the values taken from
// texts, and the mapping of rows to symbols with and without a table.
#include "miratholm/tick/rank/CSymbolListGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

namespace {

// A cache of n entries (rows 0..n-1) of symbols without keys: their cells read "--".
struct KeylessCache {
  CDerivedQuoteCache cache;
  explicit KeylessCache(int n) {
    CStringArray ids;
    CUIntArray rows;
    for (int i = 0; i < n; ++i) {
      ids.Add("X.TW");
      rows.Add(static_cast<UINT>(i));
    }
    const int fields[] = {2, 52};
    cache.BuildForSymbols(nullptr, ids, fields, 2, rows);
  }
};

// A list whose column 0 is the name (field 2) and column 1 a number (field 52).
class ValueGrid : public CSymbolListGrid {
 public:
  std::vector<std::string> names;
  std::vector<double> values;
  int notified = 0;
  void BuildSortTable() override {
    m_sortTable.assign(m_symbols.size(), SortRecord{});
    for (size_t i = 0; i < m_symbols.size(); ++i) {
      SortRecord& r = m_sortTable[i];
      r.index = static_cast<int>(i);
      r.items[0] = {2, kNoValue, CString(names[i].c_str())};
      r.items[1] = {52, values[i], CString()};
    }
  }
  void NotifySortChanged() override { ++notified; }
};

TEST(SymbolListGrid, HeaderClicksCycleTheSortAndStateZeroIsTheListOrder) {
  ValueGrid g;
  g.SetSymbols({"A.TW", "B.TW", "C.TW", "D.TW"});
  g.names = {"b", "d", "a", "c"};
  g.values = {20, 5, CSymbolListGrid::kNoValue, 40};
  KeylessCache cache(4);
  g.SetQuoteCache(&cache.cache, 19, FALSE);
  const struct {
    int column;
    int state;
    std::vector<int> order;
  } kClicks[] = {
      {1, 1, {3, 0, 1, 2}},  // the greater first; a missing value last
      {1, 2, {2, 1, 0, 3}},  // the smaller first
      {1, 0, {0, 1, 2, 3}},  // back to the list
      {0, 1, {1, 3, 0, 2}},  // another column starts at 1: names byte-wise, greater first
      {0, 2, {2, 0, 3, 1}},
  };
  int n = 0;
  for (const auto& c : kClicks) {
    g.SortByUser(c.column);
    SCOPED_TRACE(n);
    EXPECT_EQ(c.state, g.GetSortState());
    EXPECT_EQ(c.state, g.GetColumnSortState(c.column));
    EXPECT_EQ(c.order, g.RowOrder());
    EXPECT_EQ(++n, g.notified);
  }
}

TEST(SymbolListGrid, RowsMapToSymbolsThroughTheTable) {
  ValueGrid g;
  EXPECT_FALSE(g.SetRowCount(-1));
  EXPECT_TRUE(g.SetRowCount(3));
  EXPECT_EQ(3, g.GetRowCount());
  g.SetSymbols({"A.TW", "B.TW", "C.TW"});
  g.names = {"a", "b", "c"};
  g.values = {1, 3, 2};
  // Without a table every row is its own symbol; the table's index answers 0.
  EXPECT_EQ(2, g.RowSymbol(2));
  EXPECT_EQ(-1, g.RowSymbol(3));
  EXPECT_EQ(0, g.GetRowSymbolIndex(2));
  // Without a cache there is nothing to sort.
  g.SetSortColumn(1, 1);
  g.Resort();
  EXPECT_EQ((std::vector<int>{0, 1, 2}), g.RowOrder());
  KeylessCache cache(3);
  g.SetQuoteCache(&cache.cache, 19, FALSE);
  EXPECT_EQ(3, g.GetEntryCount());
  EXPECT_EQ(19, g.GetQuoteCacheOption());
  g.SetSortColumn(1, 1);
  g.Resort();
  EXPECT_TRUE(g.HasSortTable());
  EXPECT_EQ(1, g.RowSymbol(0));
  EXPECT_EQ(2, g.GetRowSymbolIndex(1));
  // New data discards the table; with resort it is built and sorted again.
  g.SetQuoteCache(&cache.cache, 19, FALSE);
  EXPECT_FALSE(g.HasSortTable());
  g.SetQuoteCache(&cache.cache, 19, TRUE);
  EXPECT_EQ((std::vector<int>{1, 2, 0}), g.RowOrder());
  g.SetSymbols({"A.TW"});
  EXPECT_FALSE(g.HasSortTable());
  // Selecting a shown row records its symbol while the cache holds it.
  g.SetQuoteCache(nullptr, 19, FALSE);
  EXPECT_EQ(0, g.GetEntryCount());
  g.SelectShownRow(0);
  EXPECT_EQ(-1, g.GetSelectedSymbolIndex());
  g.SetQuoteCache(&cache.cache, 19, FALSE);
  g.SelectShownRow(0);
  EXPECT_EQ(0, g.GetSelectedSymbolIndex());
}

TEST(SymbolListGrid, SomeFieldsSortByTheirTexts) {
  const struct {
    int field;
    double value;
    const char* text;
    int answer;
    double sorted;
  } kCases[] = {
      {48, 7, "12.5", 1, 12.5}, {158, 0, "3", 1, 3}, {121, -4, "", 1, 0},
      {121, 6, "", 1, 6},       {52, 9, "1", 1, 9},  {0, 9, "1", 0, 9},
  };
  for (const auto& c : kCases) {
    double v = c.value;
    EXPECT_EQ(c.answer, CSymbolListGrid::AdjustSortValue(c.field, &v, c.text)) << c.field;
    EXPECT_DOUBLE_EQ(c.sorted, v) << c.field;
  }
}

}  // namespace
