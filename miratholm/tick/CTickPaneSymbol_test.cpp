// What a change of the tick pane's symbol does to the tools bound to its chart.
#include <gtest/gtest.h>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// A tool bound to the chart stays bound across a symbol change; a forced change puts it on the
// newest deal, an unforced one leaves the follow flag alone.
TEST_F(TickPaneTest, ASymbolChangeRebindsTheChartsTool) {
  for (int i = 0; i < 5; ++i) {
    Deal(sym_, 32400 + 60 * i, 100000, 5);
    Deal(other_, 32400 + 60 * i, 10000, 5);
  }
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  Open(2);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  tools.SelectTool(kToolModify);
  chart->BindCurrentTool();
  ASSERT_TRUE(tools.IsCurrentToolBoundTo(chart));
  for (BOOL force : {FALSE, TRUE}) {
    SCOPED_TRACE(force);
    chart->SetFollowLastBar(FALSE);
    pane_->settings.SetSymbolID(force ? "2330.TW" : "2317.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->ChangeSymbol(force));
    EXPECT_TRUE(tools.IsCurrentToolBoundTo(chart));
    EXPECT_EQ(force, chart->IsFollowingLastBar());
  }
}
