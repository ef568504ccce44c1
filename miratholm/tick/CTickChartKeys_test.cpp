// The intraday chart's keys while the data inspector tool works in it, and the deal it hands the pane.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

namespace {

// The inspector tool's positions (area and anchor) as it hands them to the frame's bar.
void RecordShown(CDrawToolMgr* tools, std::vector<std::pair<int, CToolChartPos>>* shown) {
  tools->showInspectorLines = [shown](CToolPaneBase*, const CToolChartPos& pos, int, int area,
                                      const std::vector<CToolInspectLine>& lines, BOOL, BOOL) {
    shown->emplace_back(area, pos);
    return lines.empty() ? FALSE : TRUE;
  };
}

CInspectorTool* Inspector(CDrawToolMgr& tools) { return dynamic_cast<CInspectorTool*>(tools.GetCurrentTool().get()); }

}  // namespace

// Left and Right step the inspector a deal from where it stands; the other keys and the other
// tools leave it where it is.
TEST_F(TickPaneTest, LeftAndRightStepTheInspectorByDeal) {
  for (int i = 0; i < 30; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * (i % 10), 5);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  std::vector<std::pair<int, CToolChartPos>> inspected;
  CTickChartWnd* chart = nullptr;
  // As the frame does: the chart hears where its inspector went.
  RecordShown(&tools, &inspected);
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

// Up and Down carry the inspector over the edge between the prices and the volumes below them:
// it enters the other area at the edge it came in by, moved by the step, and is stepped once
// more there, at the same deal. Ctrl steps 20 at a time.
TEST_F(TickPaneTest, UpAndDownCarryTheInspectorAcrossTheVolumeAreasEdge) {
  for (int i = 0; i < 30; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * (i % 10), 5);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  std::vector<std::pair<int, CToolChartPos>> inspected;
  CTickChartWnd* chart = nullptr;
  RecordShown(&tools, &inspected);
  bool ctrl = false;
  CDrawToolMgr::keyDown = [&ctrl](int vk) { return vk == VK_CONTROL && ctrl ? TRUE : FALSE; };
  Open(2, 800, 500);
  chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(1, chart->GetVolumeMode());
  tools.SelectTool(kToolInspector);
  pane_->SendMessage(kTickToolsEnableMsg, 13, 1);
  ASSERT_FALSE(inspected.empty());
  CToolAreaInfo prices, volumes;
  ASSERT_TRUE(chart->GetAreaInfo(0, &prices));
  ASSERT_TRUE(chart->GetAreaInfo(1, &volumes));
  ASSERT_LE(prices.rect.bottom, volumes.rect.top);
  // The inspector stands in the volumes, three rows under their top, on deal 20.
  CToolChartPos pos;
  POINT pt;
  ASSERT_TRUE(chart->ResolveAnchor(0, 1, chart->GetToolDate(), 20, 0, &pos, nullptr));
  ASSERT_TRUE(chart->AnchorToViewPoint(0, &pt, &pos, TRUE));
  pt.y = volumes.rect.top + 3;
  ASSERT_TRUE(chart->PointToAnchor(1, &pt, &pos));
  ASSERT_NE(nullptr, Inspector(tools));
  Inspector(tools)->InspectAt(chart, 1, pos);
  // Where a key leaves it: the area and its row (the volumes' value is the row).
  const auto key = [&](UINT vk) {
    chart->SendMessage(WM_KEYDOWN, vk, 0);
    EXPECT_EQ(20, inspected.back().second.nTime);
    return std::make_pair(inspected.back().first, inspected.back().second.dValue);
  };
  const double top = volumes.rect.top;
  EXPECT_EQ(std::make_pair(1, top + 2), key(VK_UP));
  EXPECT_EQ(std::make_pair(1, top + 1), key(VK_UP));
  // Out of the volumes' top: in the prices at the row over their bottom, a row up from there.
  const RECT& p = prices.rect;
  const double rowPrice = (chart->GetPriceTop() - chart->GetPriceBottom()) / double(p.bottom - 1 - p.top);
  const auto up = key(VK_UP);
  EXPECT_EQ(0, up.first);
  EXPECT_NEAR(chart->GetPriceBottom() + rowPrice, up.second, 1e-6);
  // Ctrl+Down from there goes past the low: in the volumes 20 rows under their top, then 20
  // more; Ctrl+Up stays in the volumes, and once more leads back to the prices.
  ctrl = true;
  EXPECT_EQ(std::make_pair(1, top + 40), key(VK_DOWN));
  EXPECT_EQ(std::make_pair(1, top + 20), key(VK_UP));
  EXPECT_EQ(0, key(VK_UP).first);
  ctrl = false;
  CDrawToolMgr::keyDown = nullptr;
  // At the low a plain Down moves nothing and leaves the key to the pane.
  const size_t seen = inspected.size();
  for (int i = 0; i < 300 && inspected.size() - seen == static_cast<size_t>(i); ++i) chart->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(0, inspected.back().first);
  EXPECT_EQ(chart->GetPriceBottom(), inspected.back().second.dValue);
}

// Switching the tools on with the inspector chosen hands the deal it stands on (the newest) to
// the pane's windows.
TEST_F(TickPaneTest, TheInspectorsDealGoesToThePaneWhenTheToolsComeOn) {
  for (int i = 0; i < 12; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * (i % 4), 5);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  CTickChartWnd* chart = nullptr;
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

// A key the pane gets reaches the chart once: with the inspector chosen, each Left steps it one
// deal.
TEST_F(TickPaneTest, AKeyThePaneHandsTheInspectorStepsItOnce) {
  for (int i = 0; i < 30; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * (i % 10), 5);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  std::vector<std::pair<int, CToolChartPos>> inspected;
  CTickChartWnd* chart = nullptr;
  RecordShown(&tools, &inspected);
  Open(2, 800, 500);
  chart = Chart();
  ASSERT_NE(nullptr, chart);
  tools.SelectTool(kToolInspector);
  pane_->SendMessage(kTickToolsEnableMsg, 13, 1);
  ASSERT_FALSE(inspected.empty());
  ASSERT_EQ(29, inspected.back().second.nTime);
  for (int want : {28, 27}) {
    pane_->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(want, inspected.back().second.nTime);
  }
}

// Deals a few seconds apart share pixel columns, and a point maps back to one deal of its
// column: each Left and Right still takes the inspector to a deal of the next column, as far as
// the first and the newest deal.
TEST_F(TickPaneTest, LeftAndRightCarryTheInspectorAcrossColumnsOfSeveralDeals) {
  for (int i = 0; i < 60; ++i) Deal(sym_, 32400 + 4 * i, 100000 + 100 * (i % 7), 5);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  std::vector<std::pair<int, CToolChartPos>> inspected;
  RecordShown(&tools, &inspected);
  Open(2, 800, 500);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  tools.SelectTool(kToolInspector);
  pane_->SendMessage(kTickToolsEnableMsg, 13, 1);
  ASSERT_FALSE(inspected.empty());
  ASSERT_EQ(59, inspected.back().second.nTime);
  const auto x = [&] {
    POINT at;
    EXPECT_TRUE(chart->AnchorToViewPoint(0, &at, &inspected.back().second, FALSE));
    return static_cast<int>(at.x);
  };
  const auto dealX = [&](int deal) {
    CToolChartPos pos;
    POINT at = {};
    EXPECT_TRUE(chart->ResolveAnchor(0, 1, chart->GetToolDate(), deal, 0, &pos, nullptr));
    EXPECT_TRUE(chart->AnchorToViewPoint(0, &at, &pos, FALSE));
    return static_cast<int>(at.x);
  };
  // The deals do share columns here, else the test shows nothing.
  int shared = 0;
  for (int i = 0; i + 1 < 60; ++i) shared += dealX(i) == dealX(i + 1);
  ASSERT_GT(shared, 30);
  const struct {
    UINT key;
    int dir;
    int end;  // the deal whose column the steps end in
  } kWays[] = {{VK_LEFT, -1, 0}, {VK_RIGHT, 1, 59}};
  for (const auto& w : kWays) {
    SCOPED_TRACE(w.key);
    int steps = 0;
    for (; steps < 60 && x() != dealX(w.end); ++steps) {
      const int wasX = x(), wasDeal = inspected.back().second.nTime;
      const size_t seen = inspected.size();
      chart->SendMessage(WM_KEYDOWN, w.key, 0);
      ASSERT_GT(inspected.size(), seen) << "the step stalled at deal " << wasDeal;
      EXPECT_EQ(w.dir, (x() > wasX) - (x() < wasX)) << "deal " << wasDeal << " to " << inspected.back().second.nTime;
      EXPECT_EQ(w.dir, (inspected.back().second.nTime > wasDeal) - (inspected.back().second.nTime < wasDeal));
    }
    EXPECT_EQ(dealX(w.end), x());
    EXPECT_LT(steps, 40) << "several deals a column take one step";
  }
}
