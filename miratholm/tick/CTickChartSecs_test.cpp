// The seconds buckets' worker jobs as the chart sees their completion messages.
#include <gtest/gtest.h>

#include "miratholm/tick/TickPaneTestRig.h"

using tick_test::TickPaneTest;

// The completion of a job stopped since is still in the queue when a new job runs: it is
// ignored, the new job keeps running and its own completion merges it.
TEST_F(TickPaneTest, ACompletionOfAnEarlierJobLeavesTheRunningJob) {
  for (int i = 0; i < 3400; ++i) src_.Deal(sym_, 32400 + i * 4, 100000 + i % 500, 1 + i % 7);
  Pump();
  Open(1, 800, 500, [](CTickModeData& s) {
    s.SetChart(5);
    s.SetSubchart(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  WaitForWorker(chart);
  chart->StartSecondsCalc();
  ASSERT_TRUE(chart->IsJobRunning());
  const unsigned serial = chart->GetSecsJobSerial();
  chart->SendMessage(kTickSecsDoneMsg, serial - 1, 0);
  EXPECT_TRUE(chart->IsJobRunning());
  EXPECT_EQ(serial, chart->GetSecsJobSerial());
  WaitForWorker(chart);
  EXPECT_FALSE(chart->IsJobRunning());
  EXPECT_GT(chart->GetUsedBuckets(), 0);
}

// A worker job logs one line about bad deals, for the first one it does not leave out: a deal
// without a price here, or one without a time.
TEST_F(TickPaneTest, AJobNamesItsFirstBadDealOnce) {
  Deal(sym_, 32400, 100000);
  Deal(sym_, 32460, 0);
  Deal(sym_, 0, 100500);
  Deal(sym_, 32520, 0);
  Open(1);
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(4, key->GetTickCurrentIndex(TS_TICK));
  struct Case {
    std::set<int> excluded;
    const char* line;
  };
  const Case cases[] = {
      {{}, "CTickChartWnd::DoThreadProc invalid price"},
      {{1}, "CTickChartWnd::DoThreadProc invalid time!"},
      {{1, 2, 3}, nullptr},
  };
  for (const Case& c : cases) {
    TickFoldRules rules;
    rules.symbolType = key->GetSymbolType();
    rules.subType = key->GetSubType();
    rules.excluded = c.excluded;
    const char* line = FirstBadTickLine(key, TS_TICK, rules);
    EXPECT_STREQ(c.line, line) << c.excluded.size();
  }
}
