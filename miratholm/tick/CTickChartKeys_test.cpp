// The intraday chart's keys while the frame's data inspector works in it, and the deal it hands the pane.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// Left and Right step the inspector a deal from where it stands; the other keys and the other
// tools leave it where it is.
TEST_F(TickPaneTest, LeftAndRightStepTheInspectorByDeal) {
  for (int i = 0; i < 30; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * (i % 10), 5);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  std::vector<std::pair<int, CToolChartPos>> inspected;
  CTickChartWnd* chart = nullptr;
  // As the frame does: the chart hears where its inspector went.
  tools.inspectAt = [&](CToolPaneBase*, int area, const CToolChartPos& pos) {
    inspected.emplace_back(area, pos);
    if (chart) chart->OnInspectorMoved(area, &pos);
  };
  Open(2, 800, 500);
  chart = Chart();
  ASSERT_NE(nullptr, chart);
  tools.SelectTool(kToolInspector);
  pane_->SendMessage(kTickToolsEnableMsg, 13, 1);
  ASSERT_FALSE(inspected.empty());
  ASSERT_EQ(29, inspected.back().second.nTime);
  const struct {
    UINT key;
    int time;
  } kSteps[] = {{VK_LEFT, 28}, {VK_LEFT, 27}, {VK_RIGHT, 28}, {VK_UP, 28}, {VK_HOME, 28}};
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.key);
    chart->SendMessage(WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(c.time, inspected.back().second.nTime);
    EXPECT_EQ(0, inspected.back().first);
  }
  // The newest deal is as far as Right goes.
  for (int i = 0; i < 3; ++i) chart->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(29, inspected.back().second.nTime);
  // Another tool: the keys do not move the inspector.
  tools.SelectTool(kToolModify);
  const size_t seen = inspected.size();
  chart->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(seen, inspected.size());
}

// Switching the tools on with the inspector chosen hands the deal it stands on (the newest) to
// the pane's windows.
TEST_F(TickPaneTest, TheInspectorsDealGoesToThePaneWhenTheToolsComeOn) {
  for (int i = 0; i < 12; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * (i % 4), 5);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  CTickChartWnd* chart = nullptr;
  tools.inspectAt = [&](CToolPaneBase*, int area, const CToolChartPos& pos) {
    if (chart) chart->OnInspectorMoved(area, &pos);
  };
  struct SyncPane : TestPane {
    std::vector<int> synced;
    void SyncTickIndex(int nTick) override {
      synced.push_back(nTick);
      TestPane::SyncTickIndex(nTick);
    }
  };
  auto* pane = new SyncPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  chart = Chart();
  ASSERT_NE(nullptr, chart);
  tools.SelectTool(kToolModify);
  pane->SendMessage(kTickToolsEnableMsg, 0, 1);
  EXPECT_TRUE(pane->synced.empty()) << "another tool hands nothing on";
  tools.SelectTool(kToolInspector);
  pane->SendMessage(kTickToolsEnableMsg, 13, 1);
  ASSERT_FALSE(pane->synced.empty());
  EXPECT_EQ(11, pane->synced.back());
}

// A redraw of the whole chart (new settings or colours) binds a tool held by the chart again and
// follows the newest deal from then on; a tool bound elsewhere stays there.
TEST_F(TickPaneTest, RedrawNowBindsTheChartsToolAgainAndFollowsTheNewest) {
  for (int i = 0; i < 5; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * i, 5);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  Open(2, 800, 500);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(tools.BindTool(chart));
  chart->SetFollowLastBar(FALSE);
  chart->RedrawNow();
  EXPECT_TRUE(tools.IsCurrentToolBoundTo(chart));
  EXPECT_TRUE(chart->IsFollowingLastBar());
  tools.ReleaseWnd(chart);
  chart->SetFollowLastBar(FALSE);
  chart->RedrawNow();
  EXPECT_FALSE(tools.IsCurrentToolBoundTo(chart));
  EXPECT_FALSE(chart->IsFollowingLastBar());
}
