// The price range of the chart over a symbol's day.
#include <gtest/gtest.h>

#include "miratholm/tick/TickPaneTestRig.h"

using tick_test::TickPaneTest;

// An index's scale ends on the fourth significant digit of its bottom.
TEST_F(TickPaneTest, AnIndexScaleEndsOnRoundValues) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 1234567);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  for (int i = 0; i < 4; ++i) Deal(index, 32400 + 60 * i, 1236789 + 1111 * i, 10);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(3);
    s.SetSymbolID("TSE.TW", TRUE, FALSE);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_NE(nullptr, pane_->GetStockKey());
  EXPECT_EQ(2, pane_->GetStockKey()->GetSymbolType());
  EXPECT_GT(chart->GetPriceTop(), chart->GetPriceBottom());
  EXPECT_EQ(0, chart->GetPriceTop() % 1000) << chart->GetPriceTop();
  EXPECT_EQ(0, chart->GetPriceBottom() % 1000) << chart->GetPriceBottom();
}
