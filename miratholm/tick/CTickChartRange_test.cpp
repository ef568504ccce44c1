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

// With the CDP lines shown the levels inside the day's band stretch the data-driven scale.
TEST_F(TickPaneTest, TheDataScaleHoldsTheCdpLevelsInsideTheBand) {
  QuoteBar day;
  day.date = tick_test::kToday - 3;
  day.open = day.close = 100000;
  day.high = 106000;
  day.low = 94000;
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, {day});
  for (int i = 0; i < 4; ++i) Deal(sym_, 32400 + 60 * i, 104000);
  struct Case {
    int cdp;
    int maxBottom, minTop, maxTop;
  };
  // Levels 112000 / 106000 / 94000 / 88000 against the band 90000 .. 110000.
  const Case cases[] = {{0, 104000, 104000, 105999}, {1, 94000, 106000, 110000}};
  for (const Case& c : cases) {
    if (pane_) {
      pane_->DestroyWindow();
      pane_ = nullptr;
      Pump();
    }
    Open(2, 800, 500, [&c](CTickModeData& s) {
      s.SetShowCDP(c.cdp);
      s.SetYScale(3);
    });
    CTickChartWnd* chart = Chart();
    ASSERT_NE(nullptr, chart);
    EXPECT_LE(chart->GetPriceBottom(), c.maxBottom) << c.cdp;
    EXPECT_GE(chart->GetPriceTop(), c.minTop) << c.cdp;
    EXPECT_LE(chart->GetPriceTop(), c.maxTop) << c.cdp;
  }
}

// The data scale always takes in the reference price, by minute and tick by tick: a day that
// trades only above it still shows where it started.
TEST_F(TickPaneTest, TheDataScaleTakesInTheReferencePrice) {
  for (int i = 0; i < 4; ++i) Deal(sym_, 32400 + 60 * i, 104000 + 500 * i);
  for (const int view : {0, 3}) {
    if (pane_) {
      pane_->DestroyWindow();
      pane_ = nullptr;
      Pump();
    }
    Open(2, 800, 500, [view](CTickModeData& s) {
      if (view) s.SetChart(view);
      s.SetYScale(3);
    });
    CTickChartWnd* chart = Chart();
    ASSERT_NE(nullptr, chart);
    const int ref = chart->GetReferencePrice(pane_->GetStockKey());
    ASSERT_EQ(100000, ref);
    EXPECT_LE(chart->GetPriceBottom(), ref) << view;
    EXPECT_GE(chart->GetPriceTop(), 105500) << view;
  }
}
