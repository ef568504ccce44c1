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
