#include "miratholm/tick/child/TSModuleRows.h"

#include <gtest/gtest.h>

TEST(TSModuleFilter, FilterTextsSetRangeClassesSideAndMode) {
  struct Case {
    const char* text;
    bool ok;
    int low, high;
    unsigned bits;
    int kind;
    bool grouping;
  } cases[] = {
      {"10,1,30-1,2,3,4-1,2", true, 1, 30, 0x1e, 1, false},
      {"10,1,180-1,2,3,4,5-1,2,1", true, 1, 180, 0x3e, 0, false},
      {"10,5,60-0,2,9-2,0", true, 5, 60, 0x04, 2, true},  // class 0 and 9 never set by a text
      {"10,,40,-3-1,2,1", true, 0, 40, 0x08, 0, false},    // an empty item before a comma is 0
      {"", false, 1, 180, 63, 0, false},
      {"10,1-1,2-1,1", false, 1, 180, 63, 0, false},       // too few range numbers
      {"10,1,30-1,2", false, 1, 180, 63, 0, false},        // two parts
  };
  for (const Case& c : cases) {
    TSModuleFilter f;
    EXPECT_EQ(c.ok, f.Apply(c.text)) << c.text;
    EXPECT_EQ(c.low, f.low) << c.text;
    EXPECT_EQ(c.high, f.high) << c.text;
    EXPECT_EQ(c.bits, f.bits) << c.text;
    EXPECT_EQ(c.kind, f.kind) << c.text;
    EXPECT_EQ(c.grouping, f.grouping) << c.text;
  }
  TSModuleFilter f;
  EXPECT_FALSE(f.SetKind(3));
  EXPECT_EQ(0, f.kind);
  EXPECT_TRUE(f.SetKind(2));
  EXPECT_EQ("63&2", f.Query());
  EXPECT_FALSE(f.MatchesCategory(7, 2));  // a class beyond the six bits is no match
  EXPECT_FALSE(f.MatchesCategory(-1, 2));
}

TEST(TSModuleRows, DealsAndSetApartRecordsAndGrouping) {
  // id, paper, side, days, state
  const std::vector<TSModuleTick> ticks = {
      {1, 1, 1, 10, 0}, {2, 2, 2, 20, 0}, {3, 3, 1, 0, 0},  // tenor 0 is outside 1..180
      {1, 1, 1, 10, 1}, {2, 2, 2, 20, 2}, {4, 4, 2, 200, 0}, {5, 5, 2, 30, 0},
  };
  TSModuleFilter f;
  TSModuleRows r;
  r.Build(ticks, f, true);
  EXPECT_EQ((std::vector<int>{0, 1, 6}), r.rows);
  EXPECT_EQ((std::vector<int>{3, 4}), r.states);
  int matched;
  EXPECT_EQ(1, r.ResolveState(ticks, 0, &matched));  // corrected: the correction's values
  EXPECT_EQ(3, matched);
  EXPECT_EQ(2, r.ResolveState(ticks, 1, &matched));
  EXPECT_EQ(4, matched);
  EXPECT_EQ(0, r.ResolveState(ticks, 6, &matched));
  EXPECT_EQ(-1, matched);

  ASSERT_TRUE(f.SetKind(2));  // side 2 only, on money-market symbols
  r.Build(ticks, f, true);
  EXPECT_EQ((std::vector<int>{1, 6}), r.rows);
  r.Build(ticks, f, false);  // other symbols ignore the classes
  EXPECT_EQ((std::vector<int>{0, 1, 6}), r.rows);

  // Grouping: the deals a cancellation names, once for each naming record.
  ASSERT_TRUE(f.Apply("10,1,180-1,2,3,4,5-1,2,0"));
  std::vector<TSModuleTick> g = ticks;
  g.push_back({2, 2, 2, 20, 2});
  r.Build(g, f, true);
  EXPECT_EQ((std::vector<int>{1, 1}), r.rows);
  EXPECT_EQ(2, r.ResolveState(g, 1, &matched));
  EXPECT_EQ(4, matched);
}

TEST(TSModuleRows, ColumnSetsAndRowColours) {
  int n;
  EXPECT_EQ(5, TSModuleColumnSet(32));
  const int* cols = TSModuleColumns(5, &n);
  EXPECT_EQ((std::vector<int>{47, 221, 222, 223, 51, 48, 224}), std::vector<int>(cols, cols + n));
  EXPECT_EQ(0, TSModuleColumnSet(1));
  EXPECT_EQ(4, TSModuleColumnSet(40));
  // Deal rows alternate from the list's first row.
  EXPECT_EQ(385, TSModuleStateColor(0, 0));
  EXPECT_EQ(384, TSModuleStateColor(0, 1));
  EXPECT_EQ(379, TSModuleStateColor(1, 0));
  EXPECT_EQ(380, TSModuleStateColor(2, 5));
  EXPECT_EQ(20, TSModuleStateColor(7, 0));
}
