// The intraday chart of a symbol whose deals come with a real-time subscription (exchange 7's
// type-16 symbols): without the rights the tick-by-tick view shows no deals and no deal sides.
#include <gtest/gtest.h>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/tick/TickPaneTestRig.h"

namespace {

struct RightsHost : pane_test::Host<> {
  bool realtime = false;
  BOOL IsRealTimeExchange(int) override { return realtime ? TRUE : FALSE; }
};

class TickRightsTest : public pane_test::Fixture<RightsHost> {
 protected:
  void SetUp() override {
    src_.SetDate(tick_test::kToday);
    sym_ = src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 60000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("tickrights", 900, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override { StopAll(pane_); }

  CHalpTestSource src_;
  int sym_ = 0;
  tick_test::TestPane* pane_ = nullptr;
};

TEST_F(TickRightsTest, WithoutTheRightsTheTickViewShowsNoDeals) {
  for (int i = 0; i < 40; ++i) src_.Deal(sym_, 34200 + 30 * i, 60000 + 50 * (i % 5), 10, QUOTE_SIDE_ASK);
  Pump();
  pane_ = new tick_test::TestPane;
  CTickModeData& s = pane_->settings;
  s.SetFontSize(12);
  s.SetLayout(2);
  s.SetChart(3);
  s.SetSymbolID("0005.hk", TRUE, FALSE);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane_->OnInitialUpdate();
  Pump();
  auto* chart = dynamic_cast<CTickChartWnd*>(pane_->GetChild(1));
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_TRUE(chart->IsTickLineChart());
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  for (bool realtime : {false, true}) {
    host_.realtime = realtime;
    chart->OnSettingsChanged();
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    chart->OnDraw(dc);
    int line = 0;
    for (int y = l.pricePlot.top + 1; y < l.pricePlot.bottom - 1; ++y)
      for (int x = l.pricePlot.left + 1; x < l.pricePlot.right - 1; ++x) line += dc->GetPixel(x, y) == host_.scheme.GetColor(78);
    EXPECT_EQ(realtime, line > 0) << realtime;
    EXPECT_EQ(realtime ? 28 : 27, chart->TradeSideColor(key, 3)) << realtime;
  }
}

}  // namespace
