// The K-line chart's inspector column while a drawing tool inspects a bar.
#include "miratholm/chart/kline/KChartPaneFixture_test.h"

namespace {

// Labels and values of every line, in order.
std::vector<std::string> Texts(const std::vector<CInspectGroup>& groups) {
  std::vector<std::string> out;
  for (const CInspectGroup& g : groups)
    for (const CInspectLine& l : g) out.push_back(std::string(l.label) + "=" + std::string(l.value));
  return out;
}

TEST_F(KChartPaneTest, TheInspectedBarsLinesShowInTheInspectorColumnAtOnce) {
  CTAChartWnd* chart = OpenOnDays(100, 700, 400, 1, [](CKChartModeData& s) { s.SetFixedShowInspectWnd(TRUE); });
  ASSERT_NE(nullptr, chart);
  CInspectWnd& insp = pane_->GetInspectorWnd();
  ASSERT_TRUE(insp.IsWindowVisible());
  const std::vector<std::string> newest = Texts(insp.GetData());
  ASSERT_FALSE(newest.empty());
  const RECT a = chart->GetArea(0);
  const POINT q = {a.left + (a.right - a.left) / 4, (a.top + a.bottom) / 2};
  CToolChartPos pos;
  ASSERT_TRUE(chart->PointToAnchor(0, &q, &pos));
  std::vector<CToolInspectLine> rows;
  ASSERT_GT(chart->GetInspectorText(0, &pos, &rows), 0);
  const std::vector<std::string> inspected = Texts(insp.GetData());
  EXPECT_NE(newest, inspected);
  // The same lines as the crosshair on that bar gives the column.
  insp.SendMessage(0x605, 0, 0);
  ASSERT_TRUE(chart->SetCursorAt(q));
  pane_->UpdateInspector();
  EXPECT_EQ(Texts(insp.GetData()), inspected);

  // Hidden, the column is left alone.
  pane_->settings.SetFixedShowInspectWnd(FALSE);
  pane_->SendMessage(kKChartMsgRelayout, 0, 0);
  insp.SendMessage(0x605, 0, 0);
  chart->GetInspectorText(0, &pos, &rows);
  EXPECT_TRUE(insp.GetData().empty());
}

}  // namespace

// The main frame's word that the data inspector was switched on (0x603, flag 1) starts the
// inspector on the newest bar; any other flag leaves the chart where it is.
TEST_F(KChartPaneTest, TheInspectorSwitchedOnStartsOnTheNewestBar) {
  CTAChartWnd* chart = OpenOnDays(100);
  ASSERT_NE(nullptr, chart);
  struct Case {
    LPARAM flag;
    BOOL follows;
  };
  for (const Case& c : {Case{0, FALSE}, Case{2, FALSE}, Case{1, TRUE}}) {
    chart->SetFollowLastBar(FALSE);
    pane_->SendMessage(WM_PANE_MODE_CHANGED, 13, c.flag);
    EXPECT_EQ(c.follows, chart->IsFollowingLastBar()) << c.flag;
  }
}

// A relayout that gives the data inspector's area room again starts it on the newest bar; with
// another tool, or with room before as after, the chart stays where it was.
TEST_F(KChartPaneTest, ARelayoutThatGivesTheInspectorRoomStartsItOnTheNewestBar) {
  CTAChartWnd* chart = OpenOnDays(100);
  ASSERT_NE(nullptr, chart);
  struct Case {
    bool inspector;
    int fromHeight;
    BOOL follows;
  };
  for (const Case& c : {Case{false, 24, FALSE}, Case{true, 400, FALSE}, Case{true, 24, TRUE}}) {
    SCOPED_TRACE(testing::Message() << c.inspector << " " << c.fromHeight);
    tools_.SelectTool(c.inspector ? 13 : 0);
    pane_->SetFocus();
    pane_->Relayout(RECT{0, 0, 600, c.fromHeight});
    CToolAreaInfo info;
    ASSERT_EQ(c.fromHeight > 100, chart->GetAreaInfo(0, &info) != FALSE);
    chart->SetFollowLastBar(FALSE);
    pane_->Relayout(RECT{0, 0, 600, 400});
    EXPECT_EQ(c.follows, chart->IsFollowingLastBar());
  }
  tools_.SelectTool(0);
}
