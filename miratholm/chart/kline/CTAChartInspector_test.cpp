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

// The status bar describes the bar under a tool as the model's bar text does: the symbol's
// name, the bar's date and its prices, the same for the main chart and a sub-chart; a position
// the chart cannot place gives no text.
TEST_F(KChartPaneTest, TheStatusTextOfAToolPositionDescribesItsBar) {
  CTAChartWnd* chart = OpenOnDays(100, 700, 400, 1);
  ASSERT_NE(nullptr, chart);
  const std::string lang = GetResourceLanguage();
  SetResourceLanguage("en");
  for (const int area : {0, 1}) {
    const RECT a = chart->GetArea(area);
    const POINT q = {a.left + (a.right - a.left) / 4, (a.top + a.bottom) / 2};
    CToolChartPos pos;
    ASSERT_TRUE(chart->PointToAnchor(area, &q, &pos)) << area;
    CString status, tip;
    chart->FormatStatusText(area, &pos, &status);
    CToolAnchor anchor;
    ASSERT_TRUE(chart->GetTAObj()->ResolveAnchor(pane_->GetStockKey(), TRUE, pos.nDate, pos.nTime, pos.dValue, &anchor,
                                                 nullptr));
    chart->GetTAObj()->FormatBarTip(pane_->GetStockKey(), anchor, &tip);
    EXPECT_FALSE(status.IsEmpty()) << area;
    EXPECT_STREQ(tip, status) << area;
    CString date;
    date.Format("%04d/%02d/%02d", pos.nDate / 10000, pos.nDate / 100 % 100, pos.nDate % 100);
    EXPECT_EQ(0, status.Find("TSMC")) << status.GetString();
    EXPECT_NE(-1, status.Find(date)) << status.GetString();
    CString close;
    pane_->GetStockKey()->GetPriceString(pos.anBarValue[3], close, 0);
    EXPECT_NE(-1, status.Find(CString(" C ") + close)) << status.GetString();
  }
  CString none;
  chart->FormatStatusText(7, nullptr, &none);
  chart->FormatStatusText(-1, nullptr, &none);
  EXPECT_TRUE(none.IsEmpty());
  SetResourceLanguage(lang.c_str());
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
