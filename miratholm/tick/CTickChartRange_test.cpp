// The price range of the chart over a symbol's day.
#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/tick/TickPaneTestRig.h"

using tick_test::TickPaneTest;

// The day's range starts at the reference price: a day that only traded above it still shows it.
TEST_F(TickPaneTest, TheDaysRangeHoldsTheReferencePrice) {
  for (int i = 0; i < 4; ++i) Deal(sym_, 32400 + 60 * i, 105000, 10);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetYScale(3); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(100000, pane_->GetStockKey()->GetField(SF_REFERENCE));
  EXPECT_LT(chart->GetPriceBottom(), 100000);
  EXPECT_GT(chart->GetPriceTop(), 105000);
}
