// The intraday chart of a symbol whose deals come with a real-time subscription (exchange 7's
// type-16 symbols): without the rights the tick-by-tick view shows no deals, and no view shows
// the deals' sides or, for the ordinary shares, their volumes.
#include <gtest/gtest.h>

#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/tick/TickPaneTestRig.h"

using tick_test::TickPaneTest;

TEST_F(TickPaneTest, WithoutTheRightsTheTickViewShowsNoDeals) {
  const int hk = src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 60000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 40; ++i) src_.Deal(hk, 34200 + 30 * i, 60000 + 50 * (i % 5), 10, QUOTE_SIDE_ASK);
  Pump();
  struct ClearRights {
    ~ClearRights() { CExchAuthUtil::ClearRights(); }
  } clearRights;
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetSymbolID("0005.hk", TRUE, FALSE);
    s.SetChart(3);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_TRUE(chart->IsTickLineChart());
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  for (bool realtime : {false, true}) {
    // No quotes rather than delayed ones: a delayed quote writes its notice across the chart.
    if (realtime) CExchAuthUtil::ClearRights();
    else CExchAuthUtil::SetRight(QUOTE_EXCH_HK, EXCH_RIGHT_NONE);
    chart->OnSettingsChanged();
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    chart->OnDraw(dc);
    int line = 0;
    for (int y = l.pricePlot.top + 1; y < l.pricePlot.bottom - 1; ++y)
      for (int x = l.pricePlot.left + 1; x < l.pricePlot.right - 1; ++x) line += dc->GetPixel(x, y) == host_.scheme.GetColor(78);
    EXPECT_EQ(realtime, line > 0) << realtime;
    EXPECT_EQ(realtime ? 28 : 27, chart->TradeSideColor(key, 3)) << realtime;
    EXPECT_EQ(!realtime, CTickChartWnd::HidesDealVolume(key)) << realtime;
  }
}
