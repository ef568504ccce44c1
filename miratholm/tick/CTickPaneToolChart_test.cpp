// The tick pane names the chart the drawing tools work on, even one that sits inside another of
// its windows, and that chart gives way to the selection tool when a drawing tool it cannot take
// is current as the pane becomes active.
#include <gtest/gtest.h>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

namespace {

class NestedChart : public CTickChildWnd {
 public:
  int GetPaneKindMask() override { return kPaneKindTick; }
  BOOL AcceptsDrawingTools() override { return TRUE; }
};

TEST_F(TickPaneTest, TheChartInsideAPaneWindowGivesWayWhenThePaneBecomesActive) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  Open(2, 800, 500);
  // The chart sits in a box of the pane, not among the pane's own children.
  CWnd box;
  ASSERT_TRUE(box.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), pane_, 4321));
  NestedChart nested;
  ASSERT_TRUE(nested.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &box, 4322));
  ASSERT_NE(nested.GetParent()->GetSafeHwnd(), pane_->GetSafeHwnd());
  CTickChildWnd* intraday = pane_->GetChild(1);
  ASSERT_NE(nullptr, intraday);
  const struct {
    const char* name;
    CTickChildWnd* named;  // the chart the pane names
    int tool;              // the current tool
    int after;             // the tool once the nested chart heard of the pane
    bool inspector;        // the inspector still chosen
  } cases[] = {
      {"a drawing tool the chart cannot take", &nested, kToolTrend, kToolModify, false},
      {"the inspector, which it takes", &nested, kToolInspector, kToolInspector, true},
      {"the pane names another chart", intraday, kToolTrend, kToolTrend, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pane_->SetActiveChartWnd(c.named);
    ASSERT_EQ(c.named, pane_->GetChartWnd());
    ASSERT_TRUE(tools.SelectTool(c.tool));
    EXPECT_EQ(1, nested.SendMessage(kMsgToolPaneActivated, 0, reinterpret_cast<LPARAM>(pane_->GetSafeHwnd())));
    EXPECT_EQ(c.after, tools.GetCurrentToolType());
    EXPECT_EQ(c.inspector, static_cast<bool>(tools.IsInspectorSelected()));
  }
  pane_->SetActiveChartWnd(nullptr);
  nested.DestroyWindow();
  box.DestroyWindow();
}

}  // namespace
