// The bid/ask volume chart over a real stock manager and the quote library's test market: the
// value range snapping, the minute bars of running totals by side, the strip a deal repaints
// and the notice for a symbol type without a series.
#include "miratholm/tick/child/CTickBAChartWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class BAChartTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 0, 2000000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("bachart", 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(const char* symbol = "2330.TW") {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindBAChart);
    CUIntArray kinds;
    kinds.Add(kTickKindBAChart);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 700), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_NE(nullptr, Chart());
    ASSERT_TRUE(Chart()->m_hWnd);
  }
  CTickBAChartWnd* Chart() { return dynamic_cast<CTickBAChartWnd*>(pane_->GetChild(kTickKindBAChart)); }
  void Paint() {
    Chart()->Invalidate();
    Chart()->UpdateWindow();
    Pump();
  }

  CHalpTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST(BAChartRange, SnapsToRoundSteps) {
  const struct {
    double lower, upper, wantLower, wantUpper;
  } cases[] = {
      {0, 1070, 0, 2500},  // day maximum 1000: step 500
      {0, 0, 0, 0},        // no deals
      {0, 53.5, 0, 75},    // step 5: 55 rounds up until a fifth of the range is a step
      {0, 107000, 0, 125000},
  };
  for (const auto& c : cases) {
    double lo = c.lower, hi = c.upper;
    CTickBAChartWnd::SnapValueRange(&lo, &hi);
    EXPECT_EQ(c.wantLower, lo) << c.upper;
    EXPECT_EQ(c.wantUpper, hi) << c.upper;
  }
}

// Deals of one minute make one bar; the totals run over the day by side; a deal that keeps the
// range repaints only the newest minutes' strip.
TEST_F(BAChartTest, MinuteBarsOfRunningTotalsBySide) {
  Open();
  src_.Deal(sym_, 9 * 3600 + 5, 100000, 3, QUOTE_SIDE_ASK);
  src_.Deal(sym_, 9 * 3600 + 50, 100000, 2, QUOTE_SIDE_BID);
  src_.Deal(sym_, 9 * 3600 + 130, 100050, 4, QUOTE_SIDE_ASK);
  Pump();
  CTickBAChartWnd* c = Chart();
  ASSERT_EQ(2u, c->GetBars().size());
  EXPECT_EQ(32400, c->GetBars()[0].nTime);
  EXPECT_EQ(3.0, c->GetBars()[0].dBid);
  EXPECT_EQ(2.0, c->GetBars()[0].dAsk);
  EXPECT_EQ(32520, c->GetBars()[1].nTime);
  EXPECT_EQ(7.0, c->GetBars()[1].dBid);  // running total
  EXPECT_EQ(2.0, c->GetBars()[1].dAsk);
  EXPECT_EQ(3, c->GetBars()[1].nEndTick);
  EXPECT_GE(c->GetUpper(), 7.0);
  Paint();
  const RECT plot = c->GetPlot();
  ASSERT_GT(plot.right, plot.left);
  EXPECT_LT(c->BarToX(0, plot), c->BarToX(1, plot));
  src_.Deal(sym_, 9 * 3600 + 140, 100050, 0, QUOTE_SIDE_ASK);  // nothing new to the range
  Pump();
  const RECT strip = c->GetLastStrip();
  EXPECT_GT(strip.right, strip.left);
  EXPECT_LT(strip.right - strip.left, plot.right - plot.left);
}

TEST_F(BAChartTest, IndexHasNoSeries) {
  Open("TSE.TW");
  EXPECT_EQ(-1, Chart()->GetSeriesKind());
  Paint();
  EXPECT_TRUE(Chart()->GetBars().empty());
}
