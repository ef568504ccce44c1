// What the quote library's notifications repaint on the intraday chart: an index's deals after
// its first session, and the compare symbols' notifications by the series their lines use and
// by their own exchange.
#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpRecords.h"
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
// a new day on its own exchange gives it a fresh key and repaints the whole chart.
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
}
