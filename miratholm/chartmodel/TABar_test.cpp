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
