/*
 * These tests pin down the storage that indicator calculations write into, from single rows up to
 * the table that holds them. They cover what a row answers for a line it lacks, what fills the gap
 * when a write makes it longer, and how copies, swaps and resets treat earlier values. The later
 * tests check that the table tolerates bad row numbers, that descriptions copy their parameters,
 * and that the catalogue maps a family and position to its ids.
 */
#include "miratholm/chartmodel/TAOutput.h"

#include <gtest/gtest.h>

TEST(TAOutputLine, ReadsMarkerPastItsLinesAndGrowsWithZeros) {
  CTAOutputLine row(20240102, 0, std::vector<double>(4, TA_NO_VALUE));
  EXPECT_EQ(row.GetValue(5), TA_NO_VALUE);
  row.SetValue(1.5, 6);
  ASSERT_EQ(row.GetValueCount(), 7);
  EXPECT_EQ(row.GetValue(3), TA_NO_VALUE);
  EXPECT_EQ(row.GetValue(4), 0.0);
  EXPECT_EQ(row.GetValue(5), 0.0);
  EXPECT_EQ(row.GetValue(6), 1.5);

  CTAOutputLine copy = row;
  copy.SetValue(9.0, 0);
  EXPECT_EQ(row.GetValue(0), TA_NO_VALUE);
  EXPECT_EQ(copy.GetDate(), 20240102);
}

// Rows of many lines (an envelope of several bands a side) keep the lines past the row's own
// places elsewhere: they grow, copy, swap and are prepared again like the first ones.
TEST(TAOutputLine, LinesPastTheRowsOwnPlacesBehaveAlike) {
  CTAOutputLine row(20240102, 0, std::vector<double>(4, TA_NO_VALUE));
  row.SetValue(2.5, 8);
  ASSERT_EQ(row.GetValueCount(), 9);
  for (unsigned j : {4u, 5u, 6u, 7u}) EXPECT_EQ(row.GetValue(j), 0.0) << j;
  EXPECT_EQ(row.GetValue(8), 2.5);
  row.SetValue(7.0, 12);
  EXPECT_EQ(row.GetValue(8), 2.5);  // kept while the row grows
  EXPECT_EQ(row.GetValue(11), 0.0);
  EXPECT_EQ(row.GetValue(12), 7.0);
  EXPECT_EQ(row.GetValue(13), TA_NO_VALUE);

  CTAOutputLine copy = row;
  copy.SetValue(1.0, 12);
  EXPECT_EQ(row.GetValue(12), 7.0);
  CTAOutputLine other;
  other = copy;
  EXPECT_EQ(other.GetValue(12), 1.0);
  // After the swap, row holds the 1.0 written through the copy, so the resets below start from a
  // row with 13 lines.
  other.swap(row);
  EXPECT_EQ(other.GetValue(12), 7.0);
  EXPECT_EQ(row.GetValue(12), 1.0);

  row.Reset(20240103, 930, 10);
  ASSERT_EQ(row.GetValueCount(), 10);
  for (unsigned j = 0; j < 10; ++j) EXPECT_EQ(row.GetValue(j), TA_NO_VALUE) << j;
  EXPECT_EQ(row.GetValue(12), TA_NO_VALUE);
  row.SetValue(3.0, 11);
  EXPECT_EQ(row.GetValue(10), 0.0);  // grown again with zeros, not what the row held before
  row.Reset(20240104, 0, 4);
  EXPECT_EQ(row.GetValueCount(), 4);
  EXPECT_EQ(row.GetValue(8), TA_NO_VALUE);
  row.SetValue(4.0, 9);
  EXPECT_EQ(row.GetValue(8), 0.0);
}

TEST(TAOutputTable, AnswersNullOutsideAndSetsRowsInPlace) {
  CTAOutputTable table;
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetAt(0), nullptr);
  // The rows start without lines, so the setters below must also grow them.
  EXPECT_EQ(table.Add(new CTAOutputLine(1, 2, {})), 0);
  EXPECT_EQ(table.Add(new CTAOutputLine(3, 4, {})), 1);
  EXPECT_EQ(table.GetAt(-1), nullptr);
  EXPECT_EQ(table.GetAt(2), nullptr);
  table.SetRowValues(1, 1.0, 2.0, 3.0);
  table.SetRowValueList(0, {7.0, 8.0});
  table.SetRowDateTime(0, 20240105, 930);
  table.SetRowValues(5, 1.0, 1.0, 1.0);  // outside: nothing happens
  EXPECT_EQ(table.GetAt(1)->GetValue(2), 3.0);
  EXPECT_EQ(table.GetAt(0)->GetValue(1), 8.0);
  EXPECT_EQ(table.GetAt(0)->GetDate(), 20240105);
  EXPECT_EQ(table.GetAt(0)->GetTime(), 930);
  table.RemoveAll();
  EXPECT_EQ(table.GetCount(), 0);
}

TEST(TAIndicatorDesc, CopiesAndSwapsByValue) {
  TAIndicatorDesc a(37, 1, CString("TSE.TW"), {5, 10});
  TAIndicatorDesc b;
  EXPECT_EQ(b.m_kind, 0);
  EXPECT_TRUE(b.m_params.empty());
  b = a;
  // Changing the source after the assignment shows that the parameter list was copied, not shared.
  a.m_params[0] = 99;
  EXPECT_EQ(b.m_params[0], 5);
  EXPECT_EQ(b.m_name, "TSE.TW");
  TAIndicatorDesc c;
  c.swap(b);
  EXPECT_EQ(c.m_kind, 37);
  EXPECT_EQ(b.m_kind, 0);
}

// Kinds cannot be computed from the position: in family 100, position 9 is kind 101 but 10 is 103.
// A position one past the end, a negative one or an unknown family gives an item of zeros.
TEST(TACatalogue, FamiliesListTheirKindsInOrder) {
  struct Case {
    int family, index, kind, nameId, helpId;
  } cases[] = {
      {1000, 0, 1001, 44101, 8801},  {1000, 19, 1020, 44120, 8820}, {1000, 20, 1021, 44195, 8821},
      {1000, 25, 1026, 44201, 8826}, {1000, 30, 1031, 44231, 8831}, {2000, 6, 2007, 44192, 8857},
      {2000, 9, 2010, 44207, 8860},  {2000, 16, 2017, 44215, 8867}, {0, 9, 12, 44140, 8662},
      {0, 28, 41, 44218, 8691},      {0, 33, 46, 44225, 8696},      {100, 9, 101, 44183, 8701},
      {100, 10, 103, 44185, 8703},   {100, 13, 107, 44189, 8707},   {200, 3, 201, 44169, 8751},
      {200, 16, 214, 44232, 8764},   {0, 34, 0, 0, 0},              {300, 0, 0, 0, 0},
      {1000, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TAIndicatorItem item = GetTAIndicatorItem(c.family, c.index);
    EXPECT_EQ(item.kind, c.kind) << c.family << "/" << c.index;
    EXPECT_EQ(item.nameId, c.nameId) << c.family << "/" << c.index;
    EXPECT_EQ(item.helpId, c.helpId) << c.family << "/" << c.index;
  }
  // An unknown family gets index 5, one past the last known family, with count and title 0.
  struct Family {
    int family, index, count, titleId;
  } families[] = {{1000, 0, 31, 44100}, {2000, 1, 17, 44121}, {0, 2, 34, 44128},
                  {100, 3, 14, 44190},  {200, 4, 17, 44191},  {7, 5, 0, 0}};
  for (const Family& f : families) {
    EXPECT_EQ(GetTAFamilyIndex(f.family), f.index);
    EXPECT_EQ(GetTAIndicatorFamily(f.family).count, f.count);
    EXPECT_EQ(GetTAIndicatorFamily(f.family).titleId, f.titleId);
  }
}
