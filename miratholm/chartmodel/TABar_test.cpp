#include "miratholm/chartmodel/TABar.h"

#include <gtest/gtest.h>

// An extra value set past the end of the list lands at its own index, the places between read 0.
TEST(TABar, AnExtraSetPastTheEndLandsAtItsIndexAfterZeros) {
  CTABar bar;
  bar.SetExtra(0, 7.5);
  bar.SetExtra(3, 2.0);
  ASSERT_EQ(bar.extra.size(), 4u);
  EXPECT_EQ(bar.GetExtra(0), 7.5);
  EXPECT_EQ(bar.GetExtra(1), 0.0);
  EXPECT_EQ(bar.GetExtra(2), 0.0);
  EXPECT_EQ(bar.GetExtra(3), 2.0);
  bar.SetExtra(1, -1.0);  // an existing place is overwritten, the list keeps its length
  EXPECT_EQ(bar.extra.size(), 4u);
  EXPECT_EQ(bar.GetExtra(1), -1.0);

  CTABar copy = bar;
  copy.SetExtra(0, 99.0);
  copy.SetExtra(5, 1.0);
  EXPECT_EQ(bar.GetExtra(0), 7.5);
  EXPECT_EQ(bar.extra.size(), 4u);
}

TEST(TABarSeries, AnswersNullOutsideItsBarsAndCopiesThemByValue) {
  CTABarSeries series;
  EXPECT_EQ(series.GetAt(0), nullptr);
  for (int i = 0; i < 3; ++i) {
    CTABar b;
    b.date = 20270104 + i;
    b.close = 100 + i;
    series.Add(b);
  }
  series.SetRefNumber(99);
  const CTABarSeries& view = series;
  EXPECT_EQ(view.GetAt(-1), nullptr);
  EXPECT_EQ(view.GetAt(3), nullptr);
  ASSERT_NE(view.GetAt(2), nullptr);
  EXPECT_EQ(view.GetAt(2)->close, 102);

  CTABarSeries copy = series;
  EXPECT_EQ(copy.GetRefNumber(), 99);
  copy.GetAt(0)->close = 1;
  copy.GetAt(1)->SetExtra(2, 4.0);
  EXPECT_EQ(series.GetAt(0)->close, 100);
  EXPECT_TRUE(series.GetAt(1)->extra.empty());
  // The columns a calculation streams follow a bar changed through GetAt.
  EXPECT_EQ(copy.Columns().close[0], 1);
  EXPECT_EQ(series.Columns().close[0], 100);

  series.RemoveAll();
  EXPECT_EQ(series.GetCount(), 0);
  EXPECT_EQ(series.GetAt(0), nullptr);
}

// The series grows with zeroed bars and is cut by its count, takes copies of records at an index
// within it and ignores others, and empties; its columns follow every change.
TEST(TABarSeries, CountAndStoredBarsChangeItsColumns) {
  CTABarSeries series;
  series.SetCount(3);
  ASSERT_EQ(3, series.GetCount());
  EXPECT_EQ(0, series.GetAt(2)->date);
  EXPECT_EQ(0, series.Columns().close[1]);
  CTABar bar;
  bar.date = 20240603;
  bar.close = 125;
  const struct {
    int index;
    bool stored;
  } cases[] = {{1, true}, {-1, false}, {3, false}};
  for (const auto& c : cases) {
    series.SetAt(c.index, bar);
    EXPECT_EQ(3, series.GetCount()) << c.index;
  }
  EXPECT_EQ(125, series.Columns().close[1]);
  EXPECT_EQ(20240603, series.GetAt(1)->date);
  bar.close = 130;
  EXPECT_EQ(125, series.GetAt(1)->close);  // a copy
  series.SetAt(1, bar);
  EXPECT_EQ(130, series.Columns().close[1]);
  series.SetCount(1);
  EXPECT_EQ(1, series.GetCount());
  EXPECT_EQ(nullptr, series.GetAt(1));
  series.SetCount(-2);
  EXPECT_EQ(0, series.GetCount());
  series.SetCount(2);
  series.Clear();
  EXPECT_EQ(0, series.GetCount());
}
