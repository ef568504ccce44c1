// A drawing's points on the K-line chart: a dragged point moves through the chart model within
// the scroll range, and a stored point keeps the number of its bar whatever the view shows.
#include "miratholm/chart/kline/ChartToolsTestFixture.h"

namespace chart_tools_test {
namespace {

// A point dragged by whole bars lands on the bar the drag leads to, with its date and prices; a
// drag past the newest bar or the view's first one is held there (FALSE, the dragged point
// pulled onto the held bar), and every drag is a plain move, the ones at either end too.
TEST_F(ChartToolsTest, ADraggedPointMovesByTheBarsBetweenItsPoints) {
  for (int i = 0; i < 3; ++i) chart_->OnZoomCommand(kKChartZoomIn);
  Pump();
  ASSERT_GT(chart_->GetBegin(), 2);
  ASSERT_EQ(chart_->GetTotal() - 1, chart_->GetEnd()) << "the view ends at the newest bar";
  const CToolChartPos first = PosAt(At(0.0, 0.5)), last = PosAt(At(0.999, 0.5));
  const CToolChartPos middle = PosAt(At(0.5, 0.5));
  ASSERT_EQ(0, first.nBar);
  // The x of a bar in view, and the slots' width.
  auto xOf = [&](int bar) {
    CToolChartPos p = middle;
    p.nBar = bar;
    POINT pt = {};
    EXPECT_TRUE(chart_->AnchorToViewPoint(0, &pt, &p, FALSE)) << bar;
    return static_cast<int>(pt.x);
  };
  const int step = xOf(1) - xOf(0);
  ASSERT_GT(step, 2);
  CToolChartPos nearLast = middle;
  nearLast.nBar = last.nBar - 2;
  const struct {
    const char* name;
    CToolChartPos from;
    int bars;      // the drag, in bars
    BOOL inside;   // within the scroll range
    int lands;     // the bar it ends on
    BOOL atLast;
  } cases[] = {
      {"two to the right", middle, 2, TRUE, middle.nBar + 2, FALSE},
      {"three to the left", middle, -3, TRUE, middle.nBar - 3, FALSE},
      {"on the newest bar, on to the right", last, 1, FALSE, last.nBar, TRUE},
      {"onto the newest bar", nearLast, 2, TRUE, last.nBar, TRUE},
      {"on the first bar in view, on to the left", first, -2, FALSE, 0, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    POINT start = {xOf(middle.nBar), At(0.5, 0.5).y}, end = {start.x + c.bars * step, start.y};
    CToolChartPos out;
    CToolDragInfo info;
    EXPECT_EQ(c.inside, chart_->DragAnchor(0, 0, c.from, &out, start, &end, &info));
    EXPECT_EQ(2, info.nMoveKind);
    EXPECT_EQ(c.atLast, info.bAtLast);
    EXPECT_EQ(c.lands, out.nBar);
    EXPECT_DOUBLE_EQ(c.from.dValue, out.dValue) << "a level drag keeps the value";
    POINT on;
    ASSERT_TRUE(chart_->AnchorToViewPoint(0, &on, &out, FALSE));
    const CToolChartPos bar = PosAt({on.x, start.y});
    EXPECT_EQ(bar.nDate, out.nDate);
    EXPECT_EQ(bar.anBarValue[3], out.anBarValue[3]);
    if (!c.inside) EXPECT_EQ(on.x, end.x) << "the dragged point is pulled onto the held bar";
  }
  POINT start = At(0.5, 0.5), end = start;
  CToolChartPos out;
  CToolDragInfo info;
  // A flag word the chart does not know moves nothing.
  EXPECT_FALSE(chart_->DragAnchor(0, 1, middle, &out, start, &end, &info));
  EXPECT_EQ(-1, info.nMoveKind);
}

// The selection tool moves a dragged drawing through the chart: both ends by the bars dragged,
// and an end the drag would take past the newest bar stays where it was while the other moves.
TEST_F(ChartToolsTest, TheSelectionToolMovesADrawingByTheChartsDrag) {
  for (int i = 0; i < 3; ++i) chart_->OnZoomCommand(kKChartZoomIn);
  Pump();
  ASSERT_EQ(chart_->GetTotal() - 1, chart_->GetEnd()) << "the view ends at the newest bar";
  const int step = chart_->GetBarWidth();
  auto* modify = dynamic_cast<CModifyTool*>(mgr_tools_.FindTool(kToolModify).get());
  ASSERT_NE(nullptr, modify);
  const struct {
    double x0, x1;  // the line's ends
    int steps;      // the drag, in bar widths
    bool heldEnd;   // the right end is held on the newest bar
  } cases[] = {{0.3, 0.6, 3, false}, {0.3, 0.6, -2, false}, {0.5, 0.999, 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    chart_->GetToolList()->clear();
    mgr_tools_.SelectTool(kToolTrend);
    Drag(At(c.x0, 0.7), At(c.x1, 0.3));
    ASSERT_EQ(1u, Objects().size());
    const CToolObject before = Objects()[0];
    POINT p0, p1;
    BOOL loaded = FALSE;
    ASSERT_TRUE(modify->AnchorToPoint(chart_, before, before.anchors[0], &p0, &loaded));
    ASSERT_TRUE(modify->AnchorToPoint(chart_, before, before.anchors[1], &p1, &loaded));
    const POINT grab = {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
    mgr_tools_.SelectTool(kToolModify);
    Click(At(0.9, 0.05));
    const POINT end = {grab.x + c.steps * step, grab.y};
    const int bars = PosAt(end).nBar - PosAt(grab).nBar;
    ASSERT_NE(0, bars);
    Drag(grab, end);
    ASSERT_EQ(1u, Objects().size());
    const CToolObject after = Objects()[0];
    const int moved[2] = {bars, c.heldEnd ? 0 : bars};
    for (int i = 0; i < 2; ++i) {
      CToolChartPos was, now;
      BOOL in = FALSE;
      ASSERT_TRUE(chart_->ResolveAnchor(0, 8, before.anchors[i].nDate, before.anchors[i].nTime, 0, &was, &in));
      ASSERT_TRUE(chart_->ResolveAnchor(0, 8, after.anchors[i].nDate, after.anchors[i].nTime, 0, &now, &in));
      EXPECT_EQ(moved[i], now.nBar - was.nBar) << "anchor " << i;
      EXPECT_EQ(chart_->GetBegin() + now.nBar, after.anchors[i].nBar) << "anchor " << i;
    }
  }
}

// A drawing keeps the number of its bar counted from the chart's first bar, not from the view's:
// a scroll leaves the stored drawing and the bars it stands on as they were.
TEST_F(ChartToolsTest, AStoredDrawingStaysOnItsBarsWhenTheChartScrolls) {
  for (int i = 0; i < 3; ++i) chart_->OnZoomCommand(kKChartZoomIn);
  Pump();
  ASSERT_GT(chart_->GetBegin(), 2);
  mgr_tools_.SelectTool(kToolTrend);
  const POINT a = At(0.3, 0.7), b = At(0.6, 0.3);
  const CToolChartPos pa = PosAt(a), pb = PosAt(b);
  Drag(a, b);
  ASSERT_EQ(1u, Objects().size());
  const CToolObject drawn = Objects()[0];
  EXPECT_EQ(chart_->GetBegin() + pa.nBar, drawn.anchors[0].nBar);
  EXPECT_EQ(chart_->GetBegin() + pb.nBar, drawn.anchors[1].nBar);
  EXPECT_EQ(pa.nDate, drawn.anchors[0].nDate);
  EXPECT_EQ(pb.nDate, drawn.anchors[1].nDate);
  for (int scroll : {-2, 1}) {
    SCOPED_TRACE(scroll);
    ASSERT_TRUE(chart_->ScrollBy(scroll));
    Pump();
    ASSERT_EQ(1u, Objects().size());
    EXPECT_EQ(drawn, Objects()[0]);
    for (int i = 0; i < 2; ++i) {
      CToolChartPos now;
      BOOL in = FALSE;
      ASSERT_TRUE(chart_->ResolveAnchor(0, 8, drawn.anchors[i].nDate, drawn.anchors[i].nTime, 0, &now, &in));
      EXPECT_EQ(drawn.anchors[i].nBar, chart_->GetBegin() + now.nBar) << "anchor " << i;
    }
  }
}

// The three-line-break chart stores a drawing's points by their lines too: a scroll by lines
// leaves the stored drawing and the lines it stands on as they were.
TEST_F(ChartToolsTest, AThreeLineBreakDrawingStaysOnItsLinesWhenTheChartScrolls) {
  pane_->SendMessage(WM_COMMAND, 8622, 0);
  Pump();
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const CTATLBObj& m = tlb->GetModel();
  for (int i = 0; i < 3; ++i) tlb->OnZoomCommand(kKChartZoomIn);
  Pump();
  ASSERT_GT(m.GetFirstVisible(), 0);
  const RECT r = tlb->GetMainRect();
  const POINT a = {r.left + (r.right - r.left) / 4, (r.top * 3 + r.bottom) / 4};
  const POINT b = {r.left + (r.right - r.left) * 3 / 4, (r.top + r.bottom * 3) / 4};
  CToolChartPos pa, pb;
  ASSERT_TRUE(tlb->PointToAnchor(0, &a, &pa));
  ASSERT_TRUE(tlb->PointToAnchor(0, &b, &pb));
  ASSERT_NE(pa.nDate, pb.nDate);
  mgr_tools_.SelectTool(kToolTrend);
  POINT sa = a, sb = b;
  tlb->ClientToScreen(&sa);
  tlb->ClientToScreen(&sb);
  HeadlessDrag(sa.x, sa.y, sb.x, sb.y, 6);
  Pump();
  std::vector<CToolObject>* list = tlb->GetToolList();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(1u, list->size());
  const CToolObject drawn = list->front();
  EXPECT_EQ(pa.nDate, drawn.anchors[0].nDate);
  EXPECT_EQ(pb.nDate, drawn.anchors[1].nDate);
  // The lines a stored point names: the ones of its dates.
  auto lineOf = [&m](const CToolObjectAnchor& x) {
    for (int i = 0; i < m.GetLineCount(); ++i)
      if (m.GetLine(i).endDate == x.nDate) return i;
    return -1;
  };
  EXPECT_EQ(lineOf(drawn.anchors[0]), drawn.anchors[0].nBar);
  EXPECT_EQ(lineOf(drawn.anchors[1]), drawn.anchors[1].nBar);
  for (int scroll : {-1, 1}) {
    SCOPED_TRACE(scroll);
    ASSERT_TRUE(tlb->ScrollLines(scroll));
    Pump();
    ASSERT_EQ(1u, list->size());
    EXPECT_EQ(drawn, list->front());
  }
}

// A stored three-line-break drawing named by its lines' dates alone takes the lines' own numbers
// (not their slots in a view that starts past the oldest line), and at every scroll it is drawn
// on those lines: the point it is drawn at maps back to its line, counted from the new first
// line in view.
TEST_F(ChartToolsTest, AThreeLineBreakDrawingIsDrawnOnItsLinesAtEveryScroll) {
  pane_->SendMessage(WM_COMMAND, 8622, 0);
  Pump();
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const CTATLBObj& m = tlb->GetModel();
  for (int i = 0; i < 3; ++i) tlb->OnZoomCommand(kKChartZoomIn);
  Pump();
  const int first = m.GetFirstVisible();
  ASSERT_GT(first, 2);
  ASSERT_GT(std::min(m.GetLastVisible(), m.GetLineCount() - 1), first + 5);
  auto lineOf = [&m](int date) {
    for (int i = 0; i < m.GetLineCount(); ++i)
      if (m.GetLine(i).endDate == date) return i;
    return -1;
  };
  const double value = (m.GetAreaHigh() + m.GetAreaLow()) / 2;
  CToolObject o;
  o.nType = kToolTrend;
  o.strArea = "5";
  o.nFreq = 8;
  o.anchors[0] = CToolObjectAnchor{m.GetLine(first + 1).endDate, 0, value, -1};
  o.anchors[1] = CToolObjectAnchor{m.GetLine(first + 4).endDate, 0, value, -1};
  std::vector<CToolObject>* list = tlb->GetToolList();
  ASSERT_NE(nullptr, list);
  list->push_back(o);
  tlb->SaveToolList();
  tlb->ForceTickUpdate();  // sets the scroll range again
  ASSERT_EQ(1u, list->size());
  EXPECT_EQ(lineOf(o.anchors[0].nDate), (*list)[0].anchors[0].nBar);
  EXPECT_EQ(lineOf(o.anchors[1].nDate), (*list)[0].anchors[1].nBar);
  auto* trend = dynamic_cast<CBaseTool*>(mgr_tools_.FindTool(kToolTrend).get());
  ASSERT_NE(nullptr, trend);
  for (int scroll : {0, -1, -1, 2}) {
    SCOPED_TRACE(scroll);
    if (scroll != 0) ASSERT_TRUE(tlb->ScrollLines(scroll));
    Pump();
    const CToolObject drawn = (*list)[0];
    for (int i = 0; i < 2; ++i) {
      POINT at = {};
      BOOL loaded = FALSE;
      ASSERT_TRUE(trend->AnchorToPoint(tlb, drawn, drawn.anchors[i], &at, &loaded)) << i;
      EXPECT_TRUE(loaded) << i;
      CToolChartPos pos;
      ASSERT_TRUE(tlb->PointToAnchor(0, &at, &pos)) << i;
      EXPECT_EQ(drawn.anchors[i].nDate, pos.nDate) << i;
      EXPECT_EQ(lineOf(drawn.anchors[i].nDate) - m.GetFirstVisible(), pos.nBar) << i;
    }
  }
}

}  // namespace
}  // namespace chart_tools_test
