// The parts of the intraday chart that its tool tips tell apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// The answer codes of the chart's parts: the price plot, the volume in its own area or over the
// lower price plot, nothing outside the chart or in the 10 pixels past a time axis's left edge.
TEST_F(TickPaneTest, TheChartPartsUnderAPoint) {
  // Deals on both sides of the reference price, so that the line runs through the whole plot.
  for (int i = 0; i < 30; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 300 * ((i % 10) - 5), 5);
  const struct {
    int volume, chart;
  } kForms[] = {{2, 1}, {3, 1}, {3, 3}};
  for (const auto& f : kForms) {
    SCOPED_TRACE(testing::Message() << f.volume << "/" << f.chart);
    const int volume = f.volume, chartKind = f.chart;
    Open(2, 800, 500, [volume, chartKind](CTickModeData& s) {
      s.SetVolume(volume);
      s.SetChart(chartKind);
      s.SetShowInd(0);  // nothing below the volume plot
    });
    CTickChartWnd* chart = Chart();
    ASSERT_NE(nullptr, chart);
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    const int inset = chartKind == 3 ? 0 : 10;
    const int x = (l.pricePlot.left + l.pricePlot.right) / 2;
    EXPECT_EQ(2, chart->HitTestAreaCode(POINT{x, l.pricePlot.top + 2}));
    EXPECT_EQ(volume == 2 ? 3 : 5, chart->HitTestAreaCode(POINT{x, l.volumePlot.bottom - 2}));
    EXPECT_EQ(0, chart->HitTestAreaCode(POINT{l.pricePlot.left + inset - 1, l.pricePlot.top + 2}));
    EXPECT_EQ(2, chart->HitTestAreaCode(POINT{l.pricePlot.left + inset, l.pricePlot.top + 2}));
    EXPECT_EQ(0, chart->HitTestAreaCode(POINT{x, l.chart.bottom + 1}));
    if (chartKind == 3) {
      pane_->DestroyWindow();
      pane_ = nullptr;
      Pump();
      continue;
    }
    // The day's deals are at its start. A tip over the price line carries the part in its id; only the price plot's parts have one.
    int seen = 0;
    for (int y = l.chart.top; y < l.chart.bottom; ++y)
      for (int px = l.pricePlot.left + 12; px < l.pricePlot.left + 80; px += 4) {
        const INT_PTR id = chart->OnToolHitTest(CPoint(px, y), nullptr);
        if (id == -1) continue;
        const int part = static_cast<int>((id >> 16) % 10);
        EXPECT_EQ(part, chart->HitTestAreaCode(POINT{px, y}));
        ++seen;
      }
    EXPECT_GT(seen, 0);
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// On the tick axis (Chart 3) the price line is hit where a deal's column meets its price, and
// not away from the line.
TEST_F(TickPaneTest, TheTickAxisPriceLineIsHitAtItsDeals) {
  for (int i = 0; i < 30; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 300 * ((i % 10) - 5), 5);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetChart(3); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->IsTickAxis());
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  const int first = std::max(chart->GetFirstTick(), 0), i = first + 3;
  const int x = l.pricePlot.left + 1 + (i - first) * chart->GetTickStep();
  const int y = TickValueToY(key->GetTickField(1, i, SF_PRICE), chart->GetPriceBottom(), chart->GetPriceTop(),
                             l.pricePlot.top, l.pricePlot.bottom);
  EXPECT_EQ(1, chart->HitTestLines(l.pricePlot, RECT{x - 1, y - 1, x + 1, y + 1}));
  const int away = y > (l.pricePlot.top + l.pricePlot.bottom) / 2 ? l.pricePlot.top + 2 : l.pricePlot.bottom - 3;
  EXPECT_EQ(0, chart->HitTestLines(l.pricePlot, RECT{x - 1, away - 1, x + 1, away + 1}));
}
