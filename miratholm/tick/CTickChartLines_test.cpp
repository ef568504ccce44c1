// The intraday chart's lines over the price area.
#include <gtest/gtest.h>

#include <algorithm>

#include "miratholm/tick/TickPaneTestRig.h"
#include "miratholm/common/paint/CMemDCCache.h"

using tick_test::TickPaneTest;

// The average price runs in its own colour, a pixel thinner than a wide price line.
TEST_F(TickPaneTest, TheAverageLineHasItsOwnColourAndWidth) {
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * (i % 3), 5 + i);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetShowAvgLine(1);
    s.SetLineWidth(3);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  chart->OnDraw(dc);
  const COLORREF avg = host_.scheme.GetColor(476);
  ASSERT_NE(avg, host_.scheme.GetColor(27));
  const RECT& p = l.pricePlot;
  // The thickest run of the colour down one column: the pen's width where the line is flat.
  int pixels = 0, thickest = 0;
  for (int x = p.left + 1; x < p.right - 1; ++x) {
    int run = 0;
    for (int y = p.top + 1; y < p.bottom - 1; ++y) {
      const bool hit = dc->GetPixel(x, y) == avg;
      pixels += hit;
      run = hit ? run + 1 : 0;
      thickest = std::max(thickest, run);
    }
  }
  EXPECT_GT(pixels, 0);
  EXPECT_GE(thickest, 2);
}
