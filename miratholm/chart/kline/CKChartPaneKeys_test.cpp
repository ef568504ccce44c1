// The K-line pane's keys with the selection tool: a key's press is the chart's, its release the
// tool's, in both key layouts.
#include <gtest/gtest.h>

#include "miratholm/chart/kline/ChartToolsTestFixture.h"

using namespace chart_tools_test;

// A picked drawing stays while Delete is held down and goes when the key is let go: the press
// goes to the chart's own key handling, only the release reaches the selection tool.
TEST_F(ChartToolsTest, WithTheSelectionToolAKeysPressIsTheChartsAndItsReleaseTheTools) {
  auto* modify = dynamic_cast<CModifyTool*>(mgr_tools_.FindTool(kToolModify).get());
  ASSERT_NE(nullptr, modify);
  for (const int layout : {0, 1}) {
    SCOPED_TRACE(layout);
    GetSysParam().SetKeyBoardType(layout);
    chart_->GetToolList()->clear();
    mgr_tools_.SelectTool(kToolRect);
    const POINT a = At(0.2, 0.3), b = At(0.5, 0.6);
    Drag(a, b);
    ASSERT_EQ(1u, Objects().size());
    mgr_tools_.SelectTool(kToolModify);
    Click({(a.x + b.x) / 2, (a.y + b.y) / 2});
    ASSERT_EQ(0, modify->GetSelected());
    Key(VK_DELETE, TRUE);
    EXPECT_EQ(1u, Objects().size());
    EXPECT_EQ(0, modify->GetSelected());
    Key(VK_DELETE, FALSE);
    EXPECT_TRUE(Objects().empty());
  }
  GetSysParam().SetKeyBoardType(0);
}
