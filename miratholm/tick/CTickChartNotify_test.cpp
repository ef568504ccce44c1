// What the quote library's notifications repaint on the intraday chart: an index's deals after
// its first session, and the compare symbols' notifications by the series their lines use and
// by their own exchange.
#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

namespace {

int Width(const RECT& r) { return r.right - r.left; }

}  // namespace

// An index's day ends with its first session: a deal from then on repaints the whole chart,
// one before it only the stretch it touches.
TEST_F(TickPaneTest, AnIndexsDealAfterItsFirstSessionRepaintsTheWholeChart) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  for (int i = 0; i < 30; ++i) Deal(index, 32400 + 60 * i, 2000000 + 1000 * (i % 5));
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetSymbolID("TSE.TW", TRUE, FALSE);
    s.SetYScale(3);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  RECT client;
  chart->GetClientRect(&client);
  struct Step {
    int time;
    bool whole;
  } steps[] = {{32400 + 60 * 30, false}, {48600, true}, {48660, true}};
  for (const Step& s : steps) {
    Deal(index, s.time, 2002000);
    const RECT d = chart->GetLastDirty();
    EXPECT_GT(Width(d), 0) << s.time;
    EXPECT_EQ(s.whole, Width(d) == Width(client)) << s.time;
  }
}

// A benchmark's notification repaints the chart only for the series its line is drawn from;
// a new day on its own exchange gives it a fresh key and repaints the whole chart; with the
// lines off its deals repaint nothing.
TEST_F(TickPaneTest, ABenchmarksNotificationsRepaintByItsSeriesAndItsExchange) {
  const int index = src_.AddSymbol("OTC.TW", "TPEX", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 20000);
  src_.SetGroups({QuoteGroupInfo{4, "OTC.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 20; ++i) {
    Deal(sym_, 32400 + 60 * i, 100000 + 100 * (i % 3));
    Deal(index, 32400 + 60 * i, 20000 - 10 * (i % 3));
  }
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(3);
    s.SetShowBenchmark(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(1u, chart->GetCompareKeys().size());
  RECT client;
  chart->GetClientRect(&client);
  struct Case {
    int series;
    bool repaint;
  } cases[] = {{60, false}, {62, false}, {1, true}, {50, true}};
  for (const Case& c : cases) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol("OTC.TW");
    rec.SetInt32(20, 1);
    rec.SetInt16(24, static_cast<int16_t>(c.series));
    pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(&rec));
    EXPECT_EQ(c.repaint, Width(chart->GetLastDirty()) > 0) << c.series;
  }
  HalpNotifyRecord day;
  day.Clear();
  day.SetInt16(0, QUOTE_EXCH_OTC);
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(&day));
  EXPECT_EQ(Width(client), Width(chart->GetLastDirty()));
  ASSERT_EQ(1u, chart->GetCompareKeys().size());
  ASSERT_NE(nullptr, chart->GetCompareKeys()[0]);
  CString id;
  chart->GetCompareKeys()[0]->GetID(id);
  EXPECT_STREQ("OTC.TW", id);
  // With the lines switched off the benchmark's deals repaint nothing.
  pane_->settings.SetShowBenchmark(0);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("OTC.TW");
  rec.SetInt32(20, 1);
  rec.SetInt16(24, 1);
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(&rec));
  EXPECT_EQ(0, Width(chart->GetLastDirty()));
}

// With the odd-lot difference bars on, a new odd-lot deal repaints its own bar, and every bar
// when its difference is larger than the ones they were drawn for.
TEST_F(TickPaneTest, ANewOddLotDealRepaintsItsDifferenceBar) {
  src_.Info(sym_).oddTradeTime[0] = 9101330;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  Deal(sym_, 32400, 100000, 5);
  Deal(sym_, 36000, 101000, 5);
  src_.OddDeal(sym_, 36600, 101500, 120);
  src_.OddDeal(sym_, 39600, 100000, 300);  // the largest difference: 10.00
  Pump();
  Open(1, 800, 500, [](CTickModeData& s) {
    s.SetSubchart(1);
    s.SetVolume(2);
    s.SetOddPriceDif(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  RECT area;
  int zero = 0;
  ASSERT_TRUE(chart->LayoutOddDifArea(l, &area, &zero));
  CMemDCCache cache;
  RECT client;
  chart->GetClientRect(&client);
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  ASSERT_NE(nullptr, dc);
  chart->OnDraw(dc);
  const int x = TickTimeToX(chart->GetSessions(), 43200, l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
  src_.OddDeal(sym_, 43200, 101200, 10);  // 2.00 dearer: its own bar only
  Pump();
  RECT d = chart->GetLastDirty();
  EXPECT_LE(d.left, x - 1);
  EXPECT_GE(d.right, x + 2);
  EXPECT_GT(d.left, area.left);
  src_.OddDeal(sym_, 43260, 99000, 10);  // 20.00 cheaper: every bar is drawn anew
  Pump();
  d = chart->GetLastDirty();
  EXPECT_LE(d.left, area.left);
  EXPECT_GE(d.right, area.right);
}

// On the tick axis a new deal may bring its minute's label: the time axis under it is repainted
// with the line.
TEST_F(TickPaneTest, ATickAxisDealRepaintsTheTimeAxisUnderIt) {
  for (int i = 0; i < 20; ++i) Deal(sym_, 32400 + 20 * i, 100000 + 100 * (i % 3));
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(3);
    s.SetChart(3);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  ASSERT_GT(l.timeAxis.bottom, l.timeAxis.top);
  RECT client;
  chart->GetClientRect(&client);
  Deal(sym_, 32400 + 20 * 20, 100100);  // 09:06:40, a new minute
  const RECT d = chart->GetLastDirty();
  EXPECT_GT(d.right - d.left, 0);
  EXPECT_LT(d.right - d.left, client.right - client.left);
  EXPECT_LE(d.top, l.timeAxis.top);
  EXPECT_GE(d.bottom, l.timeAxis.bottom);
}

// A benchmark's new deal repaints the stretch of its line from the minute drawn last to the
// newest, not the whole price area.
TEST_F(TickPaneTest, ABenchmarksDealRepaintsOnlyItsNewStretch) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.SetGroups({QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 20; ++i) {
    Deal(sym_, 32400 + 60 * i, 100000 + 100 * (i % 3));
    Deal(index, 32400 + 60 * i, 2000000 - 1000 * (i % 3));
  }
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(3);
    s.SetShowBenchmark(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(1u, chart->GetCompareKeys().size());
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const int x = TickTimeToX(chart->GetSessions(), 32400 + 60 * 20, l.pricePlot.left + CTickChartWnd::kTimeInset,
                            l.pricePlot.right);
  Deal(index, 32400 + 60 * 20, 1999000);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("TSE.TW");
  rec.SetInt32(20, 2);
  rec.SetInt16(24, 1);
  rec.SetInt16(26, 50);
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(&rec));
  const RECT d = chart->GetLastDirty();
  EXPECT_LE(d.left, x);
  EXPECT_GE(d.right, x);
  EXPECT_LT(d.right - d.left, (l.pricePlot.right - l.pricePlot.left) / 4);
}
