// The intraday chart's lines over the price area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// The odd-lot line leads in at the reference price from the first session's start to the minute
// of its first deal, and a new odd-lot deal repaints that lead-in with the line.
TEST_F(TickPaneTest, TheOddLotLineLeadsInAtTheReferencePrice) {
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 101000 + 100 * i);
  for (int i = 0; i < 5; ++i) src_.OddDeal(sym_, 34200 + 30 + 60 * i, 96300, 10);
  Pump();
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(1);
    s.SetOddPrice(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const RECT& p = l.pricePlot;
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  ASSERT_NE(nullptr, dc);
  chart->OnDraw(dc);
  const COLORREF odd = host_.scheme.GetColor(612);
  const int refY = chart->PriceToY(100000, p);
  const TickSessionTable& sessions = chart->GetSessions();
  ASSERT_GT(sessions.Count(), 0);
  auto xOf = [&](unsigned t) { return TickTimeToX(sessions, t, p.left + CTickChartWnd::kTimeInset, p.right); };
  const int leadIn = TickTimeToX(sessions, sessions.starts.front(), p.left, p.right), minute = xOf(34200);
  // The price line's own lead-in covers the first ten pixels at the same height.
  ASSERT_GT(minute, leadIn + 24);
  for (int x : {leadIn + 12, (leadIn + minute) / 2, minute - 1}) EXPECT_EQ(odd, dc->GetPixel(x, refY)) << x;
  EXPECT_EQ(odd, dc->GetPixel(xOf(34200 + 30 + 120), chart->PriceToY(96300, p)));
  src_.OddDeal(sym_, 34200 + 30 + 60 * 5, 96300, 10);
  Pump();
  const RECT d = chart->GetLastDirty();
  EXPECT_LE(d.left, leadIn);
}

// The tip that names the lines under the mouse hands a wide-text tool tip the whole text, however
// long the names are.
TEST_F(TickPaneTest, TheLinesTipGivesAWideToolTipTheWholeText) {
  const std::string name(120, 'N');
  const int sym = src_.AddSymbol("9999.TW", name, QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  Deal(sym, 32400, 10000);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetSymbolID("9999.TW", TRUE, FALSE); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  NMTTDISPINFOW info = {};
  info.hdr.idFrom = (2u << 16) | 1u;  // the own line under the mouse
  info.hdr.code = TTN_NEEDTEXTW;
  chart->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  const wchar_t* text = info.lpszText ? info.lpszText : info.szText;
  EXPECT_EQ(std::wstring(name.begin(), name.end()), std::wstring(text));
}

// The price line is painted over the odd-lot and compare lines: where they meet, the price shows.
TEST_F(TickPaneTest, ThePriceLineStaysOverTheOddLotLine) {
  for (int i = 0; i < 10; ++i) Deal(sym_, 34200 + 60 * i, 100000);
  for (int i = 0; i < 10; ++i) src_.OddDeal(sym_, 34200 + 60 * i, 100000, 10);
  Pump();
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(1);
    s.SetOddPrice(1);
    s.SetShowAvgLine(0);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const RECT& p = l.pricePlot;
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  ASSERT_NE(nullptr, dc);
  chart->OnDraw(dc);
  const COLORREF odd = host_.scheme.GetColor(612);
  const TickSessionTable& sessions = chart->GetSessions();
  const int x = TickTimeToX(sessions, 34200 + 60 * 5, p.left + CTickChartWnd::kTimeInset, p.right);
  const COLORREF at = dc->GetPixel(x, chart->PriceToY(100000, p));
  EXPECT_NE(odd, at);
  EXPECT_NE(host_.scheme.GetColor(41), at);
}

// The odd-lot difference bars stand over the prices, under the price line: where a bar meets
// the line, the line shows.
TEST_F(TickPaneTest, ThePriceLineStaysOverTheOddLotDifferenceBars) {
  src_.Info(sym_).oddTradeTime[0] = 9101330;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  for (int i = 0; i <= 120; ++i) Deal(sym_, 32400 + 60 * i, 100500, 5);
  src_.OddDeal(sym_, 36630, 102500, 120);  // 20.00 dearer than the board lot
  Pump();
  Open(1, 800, 500, [](CTickModeData& s) {
    s.SetSubchart(1);
    s.SetYScale(1);
    s.SetVolume(1);  // no volume area: the bars straddle the reference line
    s.SetShowAvgLine(0);
    s.SetOddPriceDif(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  Pump();
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  RECT area;
  int zero = 0;
  ASSERT_TRUE(chart->LayoutOddDifArea(l, &area, &zero));
  const int y = chart->PriceToY(100500, l.pricePlot);
  ASSERT_LT(y, zero - 1);
  ASSERT_GT(y, area.top);
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  ASSERT_NE(nullptr, dc);
  chart->OnDraw(dc);
  const COLORREF up = host_.scheme.GetColor(76);
  int bar = -1;
  for (int x = area.left; x < area.right && bar < 0; ++x)
    if (dc->GetPixel(x, zero - 2) == up) bar = x;
  ASSERT_GE(bar, 0);
  EXPECT_EQ(up, dc->GetPixel(bar, y + 2));
  EXPECT_NE(up, dc->GetPixel(bar, y));
}

// The average line reads the library's average series while ShowAvgLine asks for it, and the
// odd-lot difference series is held while OddPriceDif is on; turning a setting off gives its
// series back.
TEST_F(TickPaneTest, TheChartHoldsTheAverageAndOddLotDifferenceSeriesItsSettingsAskFor) {
  for (int i = 0; i < 6; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * (i % 3), 5 + i);
  src_.OddDeal(sym_, 32430, 100200, 10);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetShowAvgLine(1);
    s.SetOddPriceDif(1);
    s.SetShowInd(0);  // some indicators read the average series too
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_TRUE(chart->HasAverageSeries());
  EXPECT_EQ(key->GetTickCurrentIndex(TS_MINUTE), key->GetTickCurrentIndex(kTickAverageSeries));
  EXPECT_EQ(1, key->GetTickCurrentIndex(kTickOddDifSeries));
  const auto difs = chart->GetOddPriceDifs();
  ASSERT_EQ(1u, difs.size());
  EXPECT_EQ(200, difs[0].second);
  pane_->settings.SetShowAvgLine(0);
  pane_->settings.SetOddPriceDif(0);
  chart->OnChartSettingsChanged();
  EXPECT_FALSE(chart->HasAverageSeries());
  EXPECT_EQ(0, key->GetTickCurrentIndex(kTickOddDifSeries));
  pane_->settings.SetShowAvgLine(1);
  chart->OnChartSettingsChanged();
  EXPECT_TRUE(chart->HasAverageSeries());
  chart->OnShowChanged(FALSE);
  EXPECT_FALSE(chart->HasAverageSeries());
}

// The odd-lot deals stay held when the chart hides: the pane's odd-lot windows read them from
// the same key, and giving them back would empty those windows.
TEST_F(TickPaneTest, AHiddenChartLeavesTheOddLotDealsHeld) {
  for (int i = 0; i < 3; ++i) Deal(sym_, 32400 + 60 * i, 100000, 5 + i);
  src_.OddDeal(sym_, 32430, 100200, 10);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetOddPrice(1); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(1, key->GetTickCurrentIndex(TS_ODD));
  chart->OnShowChanged(FALSE);
  EXPECT_EQ(1, key->GetTickCurrentIndex(TS_ODD));
}

// Tick by tick each deal is joined to the one before in the pen of its direction: up, down and
// flat colours by direction, the flat colour alone otherwise.
TEST_F(TickPaneTest, TheTickByTickLineTakesThePenOfEachDealsDirection) {
  const int prices[] = {100000, 101000, 101000, 100500, 102000};
  for (int i = 0; i < 5; ++i) Deal(sym_, 32400 + i, prices[i], 5);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetChart(3);
    s.SetLineColor(2);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->IsTickAxis());
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  const RECT& p = l.pricePlot;
  for (int byDirection : {2, 1}) {
    SCOPED_TRACE(byDirection);
    pane_->settings.SetLineColor(byDirection);
    chart->OnDraw(dc);
    int counts[3] = {0, 0, 0};
    const int colours[3] = {78, 76, 77};
    for (int x = p.left + 1; x < p.right - 1; ++x)
      for (int y = p.top + 1; y < p.bottom - 1; ++y)
        for (int c = 0; c < 3; ++c) counts[c] += dc->GetPixel(x, y) == host_.scheme.GetColor(colours[c]);
    EXPECT_GT(counts[0], 0);
    if (byDirection == 2) {
      EXPECT_GT(counts[1], 0);
      EXPECT_GT(counts[2], 0);
    } else {
      EXPECT_EQ(0, counts[1]);
      EXPECT_EQ(0, counts[2]);
    }
  }
}

// In seconds buckets every bucket is a full bar: a deal's spike inside one second shows though
// the bucket closes below it, and the bars take the pens of their directions.
TEST_F(TickPaneTest, TheSecondsBucketLineStrokesEachBucketsWholeRange) {
  const int deals[][2] = {{32400, 100000}, {32460, 100500}, {32520, 103000}, {32520, 100500}, {32580, 99500}};
  for (const auto& d : deals) Deal(sym_, d[0], d[1], 5);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetChart(5);
    s.SetLineColor(2);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->IsSecsMode());
  WaitForWorker(chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  chart->OnDraw(dc);
  const RECT& p = l.pricePlot;
  const auto row = [&](int y, int colour) {
    int n = 0;
    for (int x = p.left + 1; x < p.right - 1; ++x) n += dc->GetPixel(x, y) == host_.scheme.GetColor(colour);
    return n;
  };
  const int spike = chart->PriceToY(103000, p);
  EXPECT_GT(row(spike, 76) + row(spike, 77) + row(spike, 78), 0);
  int up = 0, down = 0;
  for (int y = p.top + 1; y < p.bottom - 1; ++y) {
    up += row(y, 76);
    down += row(y, 77);
  }
  EXPECT_GT(up, 0);
  EXPECT_GT(down, 0);
}
