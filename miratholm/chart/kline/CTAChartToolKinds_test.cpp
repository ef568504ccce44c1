// The drawing tools on the other kinds of K-line chart: drawings on a sub-chart following its
// indicator, steps onto columns out of view, the point-and-figure grid, the three-line-break
// lines, the two-symbol chart and the inspector's starting bar, keys carrying the cursor across
// the areas' edges, and a new symbol, frequency or zoom reset following the newest bar.
#include <gtest/gtest.h>

#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/chartmodel/CToolDataFile.h"
#include "miratholm/chart/kline/ChartToolsTestFixture.h"
#include "miratholm/layout/CPaneFrame.h"

using namespace chart_tools_test;

// Drawings on a sub-chart belong to its indicator: an area's name is the indicator's kind and
// parameters with the area number, a drawing keeps it without the number and finds its
// indicator again when another sub-chart is inserted above it.
TEST_F(ChartToolsTest, DrawingsOnASubChartFollowItsIndicator) {
  auto apply = [&](const std::function<void(CKChartModeData&)>& change) {
    CKChartModeData copy;
    copy.AssignFrom(pane_->settings);
    change(copy);
    pane_->ApplyModeData(&pane_->settings, &copy);
    Pump();
    chart_ = dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd());
  };
  apply([](CKChartModeData& s) {
    CSubChartSetting* macd = s.GetSubChartSetting(8, 1);
    macd->SetKind(0, 1000);
    macd->SetKind(1, 1004);
    macd->SetParam(0, 12);
    macd->SetParam(1, 26);
    macd->SetParam(2, 9);
    macd->SetShown(TRUE);
  });
  ASSERT_NE(nullptr, chart_);
  ASSERT_EQ(chart_->GetAreaCount(), 3);
  CString name;
  ASSERT_TRUE(chart_->GetAreaName(2, &name));
  EXPECT_STREQ(name, "1004,12,26,9,2");
  struct {
    const char* key;
    int area;
  } keys[] = {{"2", 0}, {"4", -1}, {"1004,12,26,9,2", 2}, {"1004,12,26,9", 2}, {"1004,12,26,8", 0}, {"x", 0}};
  for (const auto& k : keys) EXPECT_EQ(chart_->FindAreaByName(k.key, TRUE), k.area) << k.key;

  mgr_tools_.SelectTool(kToolTrend);
  Drag(At(0.3, 0.3, 2), At(0.6, 0.7, 2));
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_STREQ(Objects()[0].strArea, "1004,12,26,9");

  // A sub-chart inserted above the MACD moves it to area 3; its drawing goes with it.
  apply([](CKChartModeData& s) {
    *s.GetSubChartSetting(8, 2) = *s.GetSubChartSetting(8, 1);
    CSubChartSetting* rsi = s.GetSubChartSetting(8, 1);
    rsi->SetKind(1, 1010);
    rsi->SetParam(0, 10);
  });
  ASSERT_NE(nullptr, chart_);
  ASSERT_EQ(chart_->GetAreaCount(), 4);
  EXPECT_EQ(chart_->FindAreaByName(Objects()[0].strArea, TRUE), 3);
  mgr_tools_.SelectTool(kToolEraser);
  auto* trend = dynamic_cast<CBaseTool*>(mgr_tools_.FindTool(kToolTrend).get());
  POINT p;
  BOOL loaded = FALSE;
  ASSERT_TRUE(trend->AnchorToPoint(chart_, Objects()[0], Objects()[0].anchors[0], &p, &loaded));
  EXPECT_TRUE(CRect(chart_->GetArea(3)).PtInRect(p));
}

// The point-and-figure chart is a drawing surface of one area, "3": a point maps to its visible
// column (clamped) and its row's box price, a column is found again by date and sequence (or by a
// price its boxes hold), and a drawing placed by mouse keeps its columns' dates.
// Stepping an anchor onto a column out of the rows shown brings that column into view whole: an
// O column above the view with its bottom on the view's last row, an X column below the view
// with its top on the view's first row.
TEST_F(ChartToolsTest, StepsOntoAColumnOutOfViewShowTheColumnWhole) {
  auto* ox = ShowChartType<COXChartWnd>(8620);
  ASSERT_NE(nullptr, ox);
  pane_->MoveWindow(0, 0, 600, 160);  // low, with 12-pixel cells: few rows fit
  Pump();
  ox->OnZoomCommand(8553);
  ox->OnZoomCommand(8553);
  const COXChartData& d = ox->GetData();
  ASSERT_TRUE(d.IsReady());
  const int rows = ox->GetRowsFit(), box = d.GetBoxSize();
  ASSERT_GT(rows, 2);
  ox->ScrollRows(1 << 20);
  const int maxTop = ox->GetTopRow();
  const int visible = std::min(d.GetVisibleCount(), ox->GetColumnsFit());
  for (const int kind : {0, 1}) {
    int column = -1, row = 0;
    for (int j = 1; j < visible && column < 0; ++j) {
      const COXColumn* c = d.GetVisibleColumn(j);
      if (c->kind != kind) continue;
      const int r = (ox->GetViewTop() - (kind == 0 ? c->bottom : c->top)) / box;
      if (kind == 0 ? r >= rows && r + 1 <= maxTop : r - rows >= 0 && r <= maxTop) {
        column = j;
        row = r;
      }
    }
    ASSERT_GE(column, 1) << "a column of kind " << kind << " reaching out of the view";
    // The view just past the column: below an O column's bottom, above an X column's top.
    ox->ScrollRows((kind == 0 ? row + 1 : row - rows) - ox->GetTopRow());
    CToolChartPos from, to;
    from.nBar = column - 1;
    ASSERT_TRUE(ox->StepAnchor(0, &from, &to, 1, 0));
    EXPECT_EQ(column, to.nBar) << kind;
    EXPECT_EQ(kind == 0 ? row - rows + 1 : row, ox->GetTopRow()) << kind;
    // A step hands on the column's high and low, not its box prices.
    const COXColumn* stepped = d.GetVisibleColumn(column);
    EXPECT_EQ(stepped->high, to.anBarValue[1]) << kind;
    EXPECT_EQ(stepped->low, to.anBarValue[2]) << kind;
    EXPECT_EQ(stepped->close, to.anBarValue[3]) << kind;
  }
}

// A vertical line, drawn over every area, shows on the point-and-figure, two-symbol and
// three-line-break charts as on the K-line chart.
TEST_F(ChartToolsTest, AVerticalLineShowsOnEveryKindOfChart) {
  for (const WPARAM command : {8620, 8621, 8622}) {
    pane_->SendMessage(WM_COMMAND, command, 0);
    Pump();
    CTABaseWnd* chart = pane_->GetChartWnd();
    ASSERT_NE(nullptr, chart);
    RECT plot;
    ASSERT_TRUE(chart->GetAreaRect(&plot, 0)) << command;
    chart->RemoveToolObjects(nullptr);
    mgr_tools_.SelectTool(kToolVert);
    POINT at = {(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    chart->ClientToScreen(&at);
    HeadlessClick(at.x, at.y);
    Pump();
    mgr_tools_.SelectTool(0);
    std::vector<CToolObject>* list = chart->GetToolList();
    ASSERT_TRUE(list && list->size() == 1u) << command;
    EXPECT_EQ(1, list->front().bAllAreas) << command;
    // The pixels the line adds to the plot.
    auto paint = [&] {
      RECT client;
      chart->GetClientRect(&client);
      CDC dc;
      CBitmap bm;
      EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
      EXPECT_TRUE(bm.CreateCompatibleBitmap(nullptr, client.right, client.bottom));
      CBitmap* old = dc.SelectObject(&bm);
      chart->DrawChart(&dc, client);
      std::vector<COLORREF> px;
      for (int y = plot.top; y < plot.bottom; ++y)
        for (int x = plot.left; x < plot.right; ++x) px.push_back(dc.GetPixel(x, y));
      dc.SelectObject(old);
      return px;
    };
    const std::vector<COLORREF> with = paint();
    chart->RemoveToolObjects(nullptr);
    const std::vector<COLORREF> without = paint();
    int changed = 0;
    for (size_t i = 0; i < with.size() && i < without.size(); ++i) changed += with[i] != without[i];
    EXPECT_GT(changed, (plot.bottom - plot.top) / 2) << command;
  }
}

// A point dragged on the point-and-figure grid moves by columns and box prices and stops at the
// columns and rows shown, the dragged point pulled back by what was cut; a position is on a
// column only within the rows shown.
TEST_F(ChartToolsTest, APointDraggedOnThePointAndFigureGridStopsAtItsEdges) {
  auto* ox = ShowChartType<COXChartWnd>(8620);
  ASSERT_NE(nullptr, ox);
  const COXChartData& d = ox->GetData();
  ASSERT_TRUE(d.IsReady());
  const int visible = std::min(d.GetVisibleCount(), ox->GetColumnsFit()), rows = ox->GetRowsFit();
  ASSERT_GE(visible, 3);
  ASSERT_GE(rows, 4);
  const RECT g = ox->GetGridRect();
  const int c = ox->GetCellSize(), box = d.GetBoxSize();
  const double top = ox->GetViewTop() - box * ox->GetTopRow();
  CToolChartPos anchor;
  const POINT at = {g.left + c + c / 2, g.top + c + c / 2};  // column 1, row 1
  ASSERT_TRUE(ox->PointToAnchor(0, &at, &anchor));
  // The drags start from column 3, row 3, away from the anchor on column 1, row 1.
  const POINT from = {at.x + 2 * c, at.y + 2 * c};
  const struct {
    int columns, rows;       // the drag
    int index;               // where the anchor lands
    double value;
    int pulledX, pulledY;    // how far the dragged point is pulled back
  } cases[] = {
      {1, 1, 2, top - 2 * box, 0, 0},
      {-3, 0, 0, top - box, 2 * c, 0},      // past the first column
      {0, -3, 1, top, 0, 2 * c},            // above the top row
  };
  for (const auto& k : cases) {
    POINT start = from, end = {from.x + k.columns * c, from.y + k.rows * c};
    const POINT asked = end;
    CToolChartPos out;
    ASSERT_TRUE(ox->DragAnchor(0, 0, anchor, &out, start, &end)) << k.columns << " " << k.rows;
    EXPECT_EQ(k.index, out.nBar) << k.columns << " " << k.rows;
    EXPECT_EQ(k.value, out.dValue) << k.columns << " " << k.rows;
    EXPECT_EQ(d.GetVisibleColumn(k.index)->date, out.nDate);
    EXPECT_EQ(d.GetVisibleColumn(k.index)->sequence, out.nTime);
    EXPECT_EQ(asked.x + k.pulledX, end.x) << k.columns << " " << k.rows;
    EXPECT_EQ(asked.y + k.pulledY, end.y) << k.columns << " " << k.rows;
    EXPECT_TRUE(ox->HasBarAt(&out));
  }
  POINT end = at;
  CToolChartPos out;
  EXPECT_FALSE(ox->DragAnchor(0, 1, anchor, &out, at, &end)) << "flag 0 only";
  CToolChartPos off = anchor;
  off.dValue = top + box;
  EXPECT_FALSE(ox->HasBarAt(&off));
  off = anchor;
  off.nBar = visible;
  EXPECT_FALSE(ox->HasBarAt(&off));
  CToolObjectAnchor a;
  EXPECT_TRUE(ox->OffsetAnchorX(0, 2, &a));
  EXPECT_EQ(2, a.nBar);
  EXPECT_FALSE(ox->OffsetAnchorX(1, 2, &a));
}

TEST_F(ChartToolsTest, ThePointAndFigureGridTakesDrawingsOnItsColumns) {
  auto* ox = ShowChartType<COXChartWnd>(8620);
  ASSERT_NE(nullptr, ox);
  const COXChartData& d = ox->GetData();
  ASSERT_TRUE(d.IsReady());
  const int visible = std::min(d.GetVisibleCount(), ox->GetColumnsFit());
  ASSERT_GE(visible, 3);
  CString name;
  EXPECT_TRUE(ox->GetAreaName(0, &name));
  EXPECT_STREQ(name, "3");
  EXPECT_FALSE(ox->GetAreaName(1, &name));
  EXPECT_EQ(ox->FindAreaByName("1004,12,26,9", TRUE), 0);
  const RECT g = ox->GetGridRect();
  const int c = ox->GetCellSize();
  struct {
    POINT pt;
    int column, row;
  } points[] = {{{g.left - 30, g.top + 1}, 0, 0},
                {{g.right + 50, g.top + c + 1}, visible - 1, 1},
                {{g.left + c + 1, g.bottom + 40}, 1, ox->GetRowsFit() - 1}};
  for (const auto& p : points) {
    CToolChartPos pos;
    ASSERT_TRUE(ox->PointToAnchor(0, &p.pt, &pos));
    EXPECT_EQ(pos.nBar, p.column);
    EXPECT_EQ(pos.dValue, ox->GetViewTop() - d.GetBoxSize() * (ox->GetTopRow() + p.row));
    EXPECT_EQ(pos.nDate, d.GetVisibleColumn(p.column)->date);
    EXPECT_EQ(pos.nTime, d.GetVisibleColumn(p.column)->sequence);
  }
  // By date and sequence, and by a price within the second column's boxes.
  const COXColumn* second = d.GetVisibleColumn(1);
  CToolChartPos found;
  BOOL inRange = FALSE;
  ASSERT_TRUE(ox->ResolveAnchor(0, 8, second->date, second->sequence, second->bottom, &found, &inRange));
  EXPECT_EQ(found.nBar, 1);
  EXPECT_TRUE(inRange);
  int firstHolding = -1;
  for (int i = 0; i < visible && firstHolding < 0; ++i)
    if (d.GetVisibleColumn(i)->bottom <= second->top && second->top <= d.GetVisibleColumn(i)->top) firstHolding = i;
  ASSERT_TRUE(ox->ResolveAnchor(0, 8, -10, 7, second->top, &found, &inRange));
  EXPECT_EQ(found.nBar, firstHolding);
  EXPECT_EQ(-10, found.nDate);
  EXPECT_EQ(7, found.nTime) << "the sequence asked with";
  EXPECT_FALSE(ox->ResolveAnchor(0, 9, second->date, second->sequence, second->bottom, &found, &inRange));

  mgr_tools_.SelectTool(kToolTrend);
  POINT a = {g.left + c / 2, g.top + c}, b = {g.left + c * (visible - 1) + c / 2, g.top + 3 * c};
  ox->ClientToScreen(&a);
  ox->ClientToScreen(&b);
  HeadlessDrag(a.x, a.y, b.x, b.y, 6);
  Pump();
  std::vector<CToolObject>* list = ox->GetToolList();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(list->size(), 1u);
  const CToolObject& line = list->front();
  EXPECT_STREQ(line.strArea, "3");
  EXPECT_EQ(line.anchors[0].nDate, d.GetVisibleColumn(0)->date);
  EXPECT_EQ(line.anchors[1].nDate, d.GetVisibleColumn(visible - 1)->date);

  // Dragged by its middle two rows down and far right, the line keeps its columns (it spans
  // them all) and moves by two box prices; the view does not scroll.
  const CToolObject placed = line;
  const int topRow = ox->GetTopRow(), firstColumn = d.GetFirstVisible();
  mgr_tools_.SelectTool(kToolModify);
  POINT m0 = {(a.x + b.x) / 2, (a.y + b.y) / 2}, m1 = {m0.x + 6 * c, m0.y + 2 * c};
  HeadlessDrag(m0.x, m0.y, m1.x, m1.y, 6);
  Pump();
  ASSERT_EQ(list->size(), 1u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(list->front().anchors[i].nDate, placed.anchors[i].nDate) << i;
    EXPECT_EQ(list->front().anchors[i].dValue, placed.anchors[i].dValue - 2 * d.GetBoxSize()) << i;
  }
  EXPECT_EQ(ox->GetTopRow(), topRow);
  EXPECT_EQ(d.GetFirstVisible(), firstColumn);

  // The data inspector's lines of the column under a point end with the box price there; the
  // status text names the column's prices; the value label shows a value in four decimals.
  const COXColumn* col = d.GetVisibleColumn(1);
  std::vector<CInspectGroup> groups;
  ASSERT_GT(ox->GetInspectorLinesAt(CPoint(g.left + c + 1, g.top + 1), &groups), 5);
  CString date;
  date.Format("%02d/%02d/%02d", col->date / 10000, col->date / 100 % 100, col->date % 100);
  EXPECT_STREQ(groups[0].front().value, date);
  CString price;
  price.Format("%.4f", (ox->GetViewTop() - d.GetBoxSize() * ox->GetTopRow()) * 0.0001);
  EXPECT_STREQ(groups[0].back().value, price);
  EXPECT_EQ(0, ox->GetInspectorLinesAt(CPoint(g.left + c + 1, g.top + 1), nullptr));
  CToolChartPos pos;
  {
    const POINT q = {g.left + c + 1, g.top + 1};
    ASSERT_TRUE(ox->PointToAnchor(0, &q, &pos));
  }
  // The frame's inspector tool gets the same items for the anchor; none outside the grid's area.
  std::vector<CToolInspectLine> rows;
  ASSERT_EQ(static_cast<int>(groups[0].size()), ox->GetInspectorText(0, &pos, &rows));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(groups[0][i].label, rows[i].label) << i;
    EXPECT_EQ(groups[0][i].value, rows[i].value) << i;
  }
  EXPECT_EQ(0, ox->GetInspectorText(1, &pos, &rows));
  CString status;
  ox->FormatStatusText(0, &pos, &status);
  // Prices in the decimals of the symbol's price step, in the status text and the inspector.
  int decimals = -1;
  ox->GetStockKey()->FindSpread(1, &decimals);
  ASSERT_GE(decimals, 0);
  CString close;
  close.Format("%.*f", decimals, col->close * 0.0001);
  EXPECT_NE(-1, status.Find(close)) << status.GetString();
  EXPECT_NE(rows.end(), std::find_if(rows.begin(), rows.end(), [&](const CToolInspectLine& l) { return l.value == close; }));
  ox->ShowValueLabel(pos.dValue, 0, pos, 0, TRUE);
  ASSERT_NE(nullptr, ox->GetValueLabel());
  CString shown;
  ox->GetValueLabel()->GetWindowText(shown);
  EXPECT_STREQ(shown, price);
  EXPECT_TRUE(ox->GetValueLabel()->IsWindowVisible());
  ox->ShowValueLabel(pos.dValue, 0, pos, 0, FALSE);
  EXPECT_FALSE(ox->GetValueLabel()->IsWindowVisible());
}

// The three-line-break chart is a drawing surface of one area, "5": a point maps to the line
// under it (the first or last shown line beside them), counted as a slot from the first line in
// view, a line is found again by its end date, a drawing placed by mouse keeps its lines' dates
// and stays on them when the view scrolls, and the eraser removes it.
TEST_F(ChartToolsTest, TheThreeLineBreakChartTakesDrawingsOnItsLines) {
  auto* tlb = ShowChartType<CTLBChartWnd>(8622);
  ASSERT_NE(nullptr, tlb);
  const CTATLBObj& m = tlb->GetModel();
  // Wide enough lines that the oldest is scrolled out of view.
  tlb->OnZoomCommand(kKChartZoomIn);
  tlb->OnZoomCommand(kKChartZoomIn);
  tlb->OnZoomCommand(kKChartZoomIn);
  Pump();
  ASSERT_GT(m.GetLineCount(), tlb->GetSlots());
  ASSERT_GT(m.GetFirstVisible(), 0);
  CString name;
  EXPECT_TRUE(tlb->GetAreaName(0, &name));
  EXPECT_STREQ(name, "5");
  EXPECT_FALSE(tlb->GetAreaName(1, &name));
  for (const char* key : {"2", "4", "1004,12,26,9"}) EXPECT_EQ(tlb->FindAreaByName(key, TRUE), -1) << key;
  const RECT r = tlb->GetMainRect();
  const int first = m.GetFirstVisible(), last = std::min(m.GetLastVisible(), m.GetLineCount() - 1);
  ASSERT_GT(last, first + 2);
  struct {
    POINT pt;
    int line;
  } points[] = {{{r.left - 30, (r.top + r.bottom) / 2}, first}, {{r.right + 30, (r.top + r.bottom) / 2}, last}};
  for (const auto& p : points) {
    CToolChartPos pos;
    ASSERT_TRUE(tlb->PointToAnchor(0, &p.pt, &pos));
    EXPECT_EQ(pos.nBar, p.line - first);
    EXPECT_EQ(pos.nDate, m.GetLine(p.line).endDate);
    EXPECT_LE(pos.dValue, m.GetAreaHigh());
    EXPECT_GE(pos.dValue, m.GetAreaLow());
  }
  CToolChartPos found;
  BOOL inRange = FALSE;
  ASSERT_TRUE(tlb->ResolveAnchor(0, 8, m.GetLine(first + 1).endDate, 0, 1000, &found, &inRange));
  EXPECT_TRUE(inRange);
  EXPECT_EQ(found.nBar, 1);
  ASSERT_TRUE(tlb->ResolveAnchor(0, 8, 19990101, 0, 1000, &found, &inRange));
  EXPECT_FALSE(inRange);

  // A trend line dragged over the lines keeps their dates under the area's name.
  mgr_tools_.SelectTool(kToolTrend);
  POINT a = {0, (r.top * 3 + r.bottom) / 4}, b = {0, (r.top + r.bottom * 3) / 4};
  CToolChartPos pa, pb;
  for (int x = r.left; x < r.right && (pa.nDate == 0 || pb.nDate == 0 || pb.nBar < last - 1 - first); ++x) {
    POINT q = {x, a.y};
    CToolChartPos pos;
    if (!tlb->PointToAnchor(0, &q, &pos)) continue;
    if (pos.nBar == 1 && pa.nDate == 0) {
      a.x = x;
      pa = pos;
    }
    if (pos.nBar == last - 1 - first && pb.nDate == 0) {
      b.x = x;
      pb = pos;
    }
  }
  ASSERT_NE(0, pa.nDate);
  ASSERT_NE(0, pb.nDate);
  // The status text and the data inspector's lines speak of the line under the point.
  CString status;
  tlb->FormatStatusText(0, &pa, &status);
  EXPECT_EQ(0, status.Find("TSMC")) << status.GetString();
  std::vector<CInspectGroup> groups;
  ASSERT_GT(tlb->GetInspectorLinesAt(CPoint(a), &groups), 5);
  CString date;
  date.Format("%02d/%02d/%02d", pa.nDate / 10000, pa.nDate / 100 % 100, pa.nDate % 100);
  EXPECT_STREQ(groups[0].front().value, date);
  POINT sa = a, sb = b;
  tlb->ClientToScreen(&sa);
  tlb->ClientToScreen(&sb);
  HeadlessDrag(sa.x, sa.y, sb.x, sb.y, 6);
  Pump();
  std::vector<CToolObject>* list = tlb->GetToolList();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(list->size(), 1u);
  const CToolObject line = list->front();
  EXPECT_STREQ(line.strArea, "5");
  EXPECT_EQ(line.nFreq, 8);
  EXPECT_EQ(line.anchors[0].nDate, pa.nDate);
  EXPECT_EQ(line.anchors[1].nDate, pb.nDate);

  // Scrolled one line back, the drawing's end is one slot further right.
  auto* trend = dynamic_cast<CBaseTool*>(mgr_tools_.FindTool(kToolTrend).get());
  POINT before, after;
  BOOL loaded = FALSE;
  ASSERT_TRUE(trend->AnchorToPoint(tlb, line, line.anchors[0], &before, &loaded));
  ASSERT_TRUE(tlb->ScrollLines(-1));
  ASSERT_TRUE(trend->AnchorToPoint(tlb, line, line.anchors[0], &after, &loaded));
  EXPECT_NEAR(after.x - before.x, tlb->GetBarWidth(), 1);
  ASSERT_TRUE(tlb->ScrollLines(1));
  mgr_tools_.SelectTool(kToolEraser);
  POINT mid = {(a.x + b.x) / 2, 0};
  ASSERT_TRUE(trend->AnchorToPoint(tlb, line, line.anchors[0], &before, &loaded));
  ASSERT_TRUE(trend->AnchorToPoint(tlb, line, line.anchors[1], &after, &loaded));
  mid = {(before.x + after.x) / 2, (before.y + after.y) / 2};
  tlb->ClientToScreen(&mid);
  HeadlessClick(mid.x, mid.y);
  Pump();
  EXPECT_EQ(tlb->GetToolList()->size(), 0u);
}

// No tool works on a chart whose data the user's rights do not cover (an end-of-day exchange at
// a minute frequency), and such a chart lets no tool show the data inspector.
TEST_F(ChartToolsTest, NoToolWorksWhereTheRightsDoNotCoverTheFrequency) {
  EXPECT_TRUE(chart_->CanUseTool(kToolTrend));
  EXPECT_TRUE(chart_->IsToolEnabled());
  CStockKey* key = chart_->GetStockKey();
  ASSERT_NE(nullptr, key);
  CExchAuthUtil::SetRight(key->GetExchID(), EXCH_RIGHT_EOD);
  pane_->settings.SetFreq(5);
  EXPECT_FALSE(chart_->CanUseTool(kToolTrend));
  EXPECT_FALSE(chart_->CanUseTool(kToolModify));
  EXPECT_FALSE(chart_->IsToolEnabled());
  pane_->settings.SetFreq(8);
  EXPECT_TRUE(chart_->CanUseTool(kToolTrend));
  CExchAuthUtil::ClearRights();
  // The pane's own inspector column shows the lines: the inspector bar is not wanted.
  pane_->settings.SetFixedShowInspectWnd(TRUE);
  EXPECT_FALSE(chart_->IsToolEnabled());
  EXPECT_TRUE(chart_->CanUseTool(kToolTrend));
  pane_->settings.SetFixedShowInspectWnd(FALSE);
}

// Stored drawings take the bar numbers of their dates as the window moves: an anchor placed by
// date alone on a bar stays so, one with a stale number follows its bar, an unused anchor
// (no value), an unknown date and another frequency's drawing keep theirs. After the data is
// read again, a drawing changed since it was saved moves by the bars the reload added, and an
// anchor numbered past the newest bar takes its date's bar; a saved drawing stays as saved.
TEST_F(ChartToolsTest, TheTwoSymbolChartKeepsStoredDrawingsOnTheirBars) {
  auto* duel = ShowChartType<CDuelChartWnd>(8621);
  ASSERT_NE(nullptr, duel);
  for (int i = 0; i < 3; ++i) duel->OnZoomCommand(kKChartZoomIn);
  Pump();
  ASSERT_GT(duel->GetFirstBar(), 0);
  std::vector<CToolObject>* list = duel->GetToolList();
  CPaneModeSet* set = duel->GetModeDataSet();
  ASSERT_TRUE(list && set);
  const std::vector<GoxHistData> shown = duel->GetShownMainBars();
  ASSERT_GT(shown.size(), 5u);
  const int first = duel->GetFirstBar(), bars = duel->GetBarCount();
  auto anchor = [&](size_t i, double value, int bar) {
    return CToolObjectAnchor{shown[i].nDate, shown[i].nTime, value, bar};
  };
  auto object = [&](int freq, CToolObjectAnchor a, CToolObjectAnchor b, CToolObjectAnchor c) {
    CToolObject o;
    o.nType = kToolTrend;
    o.strArea = "4";
    o.nFreq = freq;
    o.anchors[0] = a;
    o.anchors[1] = b;
    o.anchors[2] = c;
    return o;
  };
  const CToolObjectAnchor unknown{19990104, 0, 1000, -1}, unused{shown[1].nDate, shown[1].nTime, 0, -1};
  list->push_back(object(8, anchor(2, 1000, -1), unknown, unused));
  list->push_back(object(8, anchor(3, 1000, 7), anchor(4, 1000, 1), CToolObjectAnchor{}));
  list->push_back(object(9, anchor(2, 1000, -1), unknown, unused));
  duel->SaveToolList();
  ASSERT_TRUE(duel->ScrollBars(-1));
  ASSERT_TRUE(duel->ScrollBars(1));
  std::vector<CToolObject> saved;
  CToolDataFile::ParseSectionItems(set->GetToolDataKey(), set->GetToolDataCommand(), &saved);
  ASSERT_EQ(3u, saved.size());
  const struct {
    size_t object, anchor;
    int bar;
  } kBars[] = {{0, 0, -1}, {0, 1, -1}, {0, 2, -1}, {1, 0, first + 3}, {1, 1, first + 4},
               {2, 0, -1}, {2, 1, -1}};
  for (const auto& c : kBars) {
    EXPECT_EQ(c.bar, (*list)[c.object].anchors[c.anchor].nBar) << c.object << "/" << c.anchor;
    EXPECT_EQ(c.bar, saved[c.object].anchors[c.anchor].nBar) << c.object << "/" << c.anchor;
  }

  // Read again: the saved drawings stay; an unsaved one moves.
  list->push_back(object(8, anchor(5, 1000, bars + 2), CToolObjectAnchor{19990104, 0, 1000, 10}, CToolObjectAnchor{}));
  (*list)[0].anchors[1].nBar = 12;
  duel->SaveToolList();
  list->back().anchors[1].nBar = 11;
  const int shift = std::max(0, duel->GetBarCount() - duel->GetMainModel().GetInstantBarCount());
  ASSERT_TRUE(duel->ReanchorTools(TRUE));
  EXPECT_EQ(first + 5, list->back().anchors[0].nBar);
  EXPECT_EQ(11 + shift, list->back().anchors[1].nBar);
  EXPECT_EQ(12, (*list)[0].anchors[1].nBar);
  // The pane's data read again (the whole history now in view) keeps every drawing on its bar.
  HalpNotifyRecord rec;
  rec.Clear();
  duel->OnDataNotify(10, &rec, 1);
  ASSERT_NE(first, duel->GetFirstBar());
  EXPECT_EQ(-1, (*list)[0].anchors[0].nBar) << "placed by its date, never shifted";
  EXPECT_EQ(first + 5, list->back().anchors[0].nBar);
}


// The two-symbol chart is a drawing surface of one area, "4", on the main symbol's bars and
// scale: a drawing placed by mouse keeps the main bars' dates, follows them when the view
// scrolls, and the eraser removes it.
TEST_F(ChartToolsTest, TheTwoSymbolChartTakesDrawingsOnTheMainSymbolsBars) {
  auto* duel = ShowChartType<CDuelChartWnd>(8621);
  ASSERT_NE(nullptr, duel);
  // Wide enough bars that the oldest are scrolled out of view.
  for (int i = 0; i < 3; ++i) duel->OnZoomCommand(kKChartZoomIn);
  Pump();
  // The view keeps the newest bar and the blank slots after it in sight.
  ASSERT_GT(duel->GetFirstBar(), 0);
  EXPECT_EQ(duel->GetFirstBar() + static_cast<int>(duel->GetSlots().size()), 60 + duel->GetBlankSlots());
  CString name;
  EXPECT_TRUE(duel->GetAreaName(0, &name));
  EXPECT_STREQ(name, "4");
  const RECT r = duel->GetPlotRect();
  // By height the plot takes the rows above it, none below it; by point only its own.
  const POINT above = {r.left + 5, r.top - 5}, below = {r.left + 5, r.bottom + 2}, inside = {r.left + 5, r.top + 5};
  EXPECT_EQ(0, duel->HitTestArea(&above, nullptr, TRUE));
  EXPECT_EQ(-1, duel->HitTestArea(&below, nullptr, TRUE));
  EXPECT_EQ(-1, duel->HitTestArea(&above, nullptr, FALSE));
  EXPECT_EQ(0, duel->HitTestArea(&inside, nullptr, FALSE));
  const std::vector<QuoteBar> days = Days(60);
  CToolChartPos left, right;
  const POINT beyond[2] = {{r.left - 20, (r.top + r.bottom) / 2}, {r.right + 20, (r.top + r.bottom) / 2}};
  ASSERT_TRUE(duel->PointToAnchor(0, &beyond[0], &left));
  ASSERT_TRUE(duel->PointToAnchor(0, &beyond[1], &right));
  EXPECT_EQ(left.nDate, days[static_cast<size_t>(duel->GetFirstBar())].date);
  EXPECT_EQ(right.nDate, days.back().date);

  mgr_tools_.SelectTool(kToolTrend);
  POINT a = {r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4};
  POINT b = {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) * 3 / 4};
  CToolChartPos pa, pb;
  ASSERT_TRUE(duel->PointToAnchor(0, &a, &pa));
  ASSERT_TRUE(duel->PointToAnchor(0, &b, &pb));
  POINT sa = a, sb = b;
  duel->ClientToScreen(&sa);
  duel->ClientToScreen(&sb);
  HeadlessDrag(sa.x, sa.y, sb.x, sb.y, 6);
  Pump();
  std::vector<CToolObject>* list = duel->GetToolList();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(list->size(), 1u);
  const CToolObject line = list->front();
  EXPECT_STREQ(line.strArea, "4");
  EXPECT_EQ(line.anchors[0].nDate, pa.nDate);
  EXPECT_EQ(line.anchors[1].nDate, pb.nDate);

  auto* trend = dynamic_cast<CBaseTool*>(mgr_tools_.FindTool(kToolTrend).get());
  POINT p0, p1;
  BOOL loaded = FALSE;
  ASSERT_TRUE(trend->AnchorToPoint(duel, line, line.anchors[0], &p0, &loaded));
  ASSERT_TRUE(duel->ScrollBars(-1));
  ASSERT_TRUE(trend->AnchorToPoint(duel, line, line.anchors[0], &p1, &loaded));
  EXPECT_NEAR(p1.x - p0.x, duel->GetBarWidth(), 1);
  ASSERT_TRUE(duel->ScrollBars(1));
  // A new day's rebuild hands the tool working here the newest bar: it follows the bars again.
  if (mgr_tools_.IsCurrentToolBoundTo(duel)) {
    duel->SetFollowLastBar(FALSE);
    HalpNotifyRecord rec;
    rec.Clear();
    duel->OnDataNotify(HALPS_EXCHCHANGE, &rec, 1);
    EXPECT_TRUE(duel->IsFollowingLastBar());
    // So does the reset of the bar width.
    duel->SetFollowLastBar(FALSE);
    duel->OnZoomCommand(kKChartZoomReset);
    EXPECT_TRUE(duel->IsFollowingLastBar());
  } else {
    ADD_FAILURE() << "the trend tool works in the chart after its drawing";
  }

  mgr_tools_.SelectTool(kToolEraser);
  ASSERT_TRUE(trend->AnchorToPoint(duel, line, line.anchors[0], &p0, &loaded));
  ASSERT_TRUE(trend->AnchorToPoint(duel, line, line.anchors[1], &p1, &loaded));
  POINT mid = {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
  duel->ClientToScreen(&mid);
  HeadlessClick(mid.x, mid.y);
  Pump();
  EXPECT_EQ(duel->GetToolList()->size(), 0u);
}

// A tick that brings a new bar into the two-symbol chart's window drops a figure begun on the
// bars before it moved; a tick that leaves the window where it is lets the figure go on.
TEST_F(ChartToolsTest, TheTwoSymbolChartDropsAFigureBegunBeforeANewBar) {
  auto* duel = ShowChartType<CDuelChartWnd>(8621);
  ASSERT_NE(nullptr, duel);
  mgr_tools_.SelectTool(kToolParallel);
  const RECT r = duel->GetPlotRect();
  const auto begin = [&] {
    POINT a = {r.left + (r.right - r.left) / 4, (r.top + r.bottom) / 2};
    POINT b = {r.left + (r.right - r.left) / 2, (r.top + r.bottom) / 2};
    duel->ClientToScreen(&a);
    duel->ClientToScreen(&b);
    HeadlessDrag(a.x, a.y, b.x, b.y, 6);
    Pump();
  };
  begin();
  ASSERT_TRUE(duel->IsToolCapturing());
  ASSERT_TRUE(mgr_tools_.IsCurrentToolBoundTo(duel));
  duel->SetFollowLastBar(TRUE);
  const int bars = duel->GetFirstBar() + static_cast<int>(duel->GetSlots().size());
  src_.Deal(sym_, 32400, 1200, 5);  // today's bar
  Pump();
  ASSERT_GT(duel->GetFirstBar() + static_cast<int>(duel->GetSlots().size()), bars);
  EXPECT_FALSE(duel->IsToolCapturing());
  EXPECT_TRUE(mgr_tools_.IsCurrentToolBoundTo(duel));
  begin();
  ASSERT_TRUE(duel->IsToolCapturing());
  const int before = duel->GetFirstBar() + static_cast<int>(duel->GetSlots().size());
  src_.Deal(sym_, 32460, 1210, 5);  // today's bar again
  Pump();
  ASSERT_EQ(before, duel->GetFirstBar() + static_cast<int>(duel->GetSlots().size()));
  EXPECT_TRUE(duel->IsToolCapturing());
  mgr_tools_.SelectTool(0);
}

// The inspector chosen in the frame starts the two-symbol chart on its newest bar; the
// notice without the anchor flag leaves the chart where it is.
TEST_F(ChartToolsTest, TheInspectorChosenStartsTheTwoSymbolAndPointAndFigureChartsOnTheirNewest) {
  // The two-symbol and the point-and-figure chart; the point-and-figure chart also stops
  // following its newest column when the inspector goes.
  for (const WPARAM command : {8621, 8620}) {
    pane_->SendMessage(WM_COMMAND, command, 0);
    Pump();
    CTABaseWnd* chart = pane_->GetChartWnd();
    ASSERT_NE(nullptr, chart);
    mgr_tools_.SelectTool(13);
    for (const LPARAM flag : {0, 2, 1}) {
      chart->SetFollowLastBar(command == 8620 && flag != 1);
      pane_->SendMessage(WM_PANE_MODE_CHANGED, 13, flag);
      EXPECT_EQ(flag == 1, chart->IsFollowingLastBar() != FALSE) << command << " " << flag;
    }
    mgr_tools_.SelectTool(0);
  }
}

// An up or down step held at an area's edge names the area that takes it on: the sub-chart
// below the main chart, the main chart above the sub-chart; the main chart's top and the last
// area's bottom keep the step in their area.
TEST_F(ChartToolsTest, AVerticalStepPastAnAreasEdgeNamesTheNextArea) {
  ASSERT_GE(chart_->GetAreaCount(), 2);
  const struct {
    int area;
    double fy;
    int steps;
    int next;
    BOOL bottom, top;
  } cases[] = {
      {0, 0.99, 5, 1, TRUE, FALSE}, {1, 0.01, -5, 0, FALSE, TRUE}, {0, 0.01, -5, 0, FALSE, TRUE},
      {1, 0.99, 5, 1, TRUE, FALSE}, {0, 0.5, 5, 0, FALSE, FALSE},  {1, 0.5, -5, 1, FALSE, FALSE},
  };
  for (const auto& c : cases) {
    const POINT at = At(0.5, c.fy, c.area);
    CToolChartPos pos, out;
    ASSERT_TRUE(chart_->PointToAnchor(c.area, &at, &pos)) << c.area << " " << c.fy;
    int next = -1;
    BOOL bottom = -1, top = -1;
    chart_->StepAnchor(c.area, &pos, &out, 0, c.steps, &next, &bottom, &top);
    EXPECT_EQ(next, c.next) << c.area << " " << c.fy;
    EXPECT_EQ(bottom, c.bottom) << c.area << " " << c.fy;
    EXPECT_EQ(top, c.top) << c.area << " " << c.fy;
  }
}

// With a drawing tool, Down at the main chart's bottom takes the cursor on into the sub-chart
// below it, and Up at the sub-chart's top takes it back into the main chart.
TEST_F(ChartToolsTest, ArrowKeysCarryTheCursorAcrossTheAreasEdges) {
  mgr_tools_.SelectTool(kToolTrend);
  mgr_tools_.SetToolWnd(chart_, TRUE);
  const RECT main = chart_->GetArea(0), sub = chart_->GetArea(1);
  ASSERT_LE(main.bottom, sub.top);
  const POINT s = Screen({(main.left + main.right) / 2, main.bottom - 2});
  UserInjectMouse(s.x, s.y, USER_MOUSE_MOVE, 0);
  Pump();
  const auto cursorY = [this] {
    POINT c;
    ::GetCursorPos(&c);
    chart_->ScreenToClient(&c);
    return static_cast<int>(c.y);
  };
  chart_->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_GE(cursorY(), sub.top) << "the step held at the main chart's bottom goes on below";
  EXPECT_LT(cursorY(), sub.top + 5);
  for (int i = 0; i < 8 && cursorY() >= sub.top; ++i) chart_->SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_LT(cursorY(), main.bottom);
  EXPECT_GE(cursorY(), main.bottom - 5);
}

// A keyboard step past the bars in view scrolls the K-line chart to the bar; a step onto the
// newest bar with the view at its end makes the chart follow the new bars.
TEST_F(ChartToolsTest, AStepPastTheViewScrollsTheChart) {
  for (int i = 0; i < 8; ++i) chart_->OnZoomCommand(kKChartZoomIn);
  Pump();
  const std::vector<QuoteBar> days = Days(60);
  const int begin = chart_->GetBegin();
  ASSERT_GT(begin, 1);
  CToolChartPos first = PosAt(At(0.0, 0.5));
  ASSERT_EQ(first.nBar, 0);
  ASSERT_EQ(first.nDate, days[static_cast<size_t>(begin)].date);
  CToolChartPos out;
  ASSERT_TRUE(chart_->StepAnchor(0, &first, &out, -1, 0));
  EXPECT_EQ(chart_->GetBegin(), begin - 1);
  EXPECT_EQ(out.nDate, days[static_cast<size_t>(begin - 1)].date);
  EXPECT_EQ(out.nBar, 0);
  EXPECT_FALSE(chart_->IsFollowingLastBar());
  // From the first bar in view to the newest: the chart scrolls back to its end.
  ASSERT_TRUE(chart_->StepAnchor(0, &out, &out, 60, 0));
  EXPECT_EQ(out.nDate, days.back().date);
  EXPECT_TRUE(chart_->IsFollowingLastBar());
}

// A new symbol and the zoom reset bring the chart back to following its newest bar, also after
// a drawing's anchor left it; a new frequency does so while a tool works in the chart.
TEST_F(ChartToolsTest, ANewSymbolFrequencyOrZoomResetFollowsTheNewestBar) {
  const std::function<void()> cases[] = {[this] { chart_->OnSymbolChanged(); },
                                         [this] { chart_->OnZoomCommand(kKChartZoomReset); }};
  for (const auto& run : cases) {
    chart_->SetFollowLastBar(FALSE);
    run();
    Pump();
    EXPECT_TRUE(chart_->IsFollowingLastBar());
    EXPECT_EQ(chart_->GetEnd(), chart_->GetTotal() - 1);
  }
  for (const BOOL bound : {FALSE, TRUE}) {
    if (bound) {
      mgr_tools_.SelectTool(kToolTrend);
      chart_->BindCurrentTool();
    }
    chart_->SetFollowLastBar(FALSE);
    pane_->GetKChartModeData()->SetFreq(bound ? 9 : 10);
    chart_->OnFreqChanged();
    Pump();
    EXPECT_EQ(bound, chart_->IsFollowingLastBar());
  }
}

// The three-line-break chart hands a tool working in it the newest line's close after a tick
// while it follows the newest line, and after its past bars changed whether it followed or not
// (it follows the newest line from then on).
TEST_F(ChartToolsTest, TheThreeLineBreakChartTellsTheBoundToolItsNewestLine) {
  auto* tlb = ShowChartType<CTLBChartWnd>(8622);
  ASSERT_NE(nullptr, tlb);
  std::vector<int> told;
  mgr_tools_.inspectAt = [&told](CToolPaneBase*, int, const CToolChartPos& pos) { told.push_back(pos.nBar); };
  mgr_tools_.SelectTool(kToolTrend);
  tlb->BindCurrentTool();
  for (const BOOL follow : {FALSE, TRUE}) {
    told.clear();
    tlb->SetFollowLastBar(follow);
    src_.Deal(sym_, follow ? 32460 : 32400, follow ? 1300 : 1290, 5);
    Pump();
    if (follow) {
      ASSERT_FALSE(told.empty());
      EXPECT_EQ(tlb->GetModel().GetLineCount() - 1, told.back());
    } else {
      EXPECT_TRUE(told.empty());
    }
  }
  told.clear();
  tlb->SetFollowLastBar(FALSE);
  CString id;
  tlb->GetStockKey()->GetID(id);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol(id);
  tlb->OnDataNotify(HALPS_HISTDATACHANGE, &rec, 1);
  Pump();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(tlb->GetModel().GetLineCount() - 1, told.back());
  EXPECT_TRUE(tlb->IsFollowingLastBar());
  mgr_tools_.inspectAt = nullptr;
}

// A stored drawing of the three-line-break chart whose anchor names only its line's date takes
// that line's number once the chart sets its scroll range; a date no line ends on stays
// unnumbered, and so does a drawing of another frequency.
TEST_F(ChartToolsTest, TheThreeLineBreakChartNumbersStoredAnchorsByTheirLines) {
  auto* tlb = ShowChartType<CTLBChartWnd>(8622);
  ASSERT_NE(nullptr, tlb);
  const int n = tlb->GetModel().GetLineCount();
  ASSERT_GT(n, 2);
  std::vector<CToolObject>* list = tlb->GetToolList();
  ASSERT_NE(nullptr, list);
  const TLBLine& line = tlb->GetModel().GetLine(n - 2);
  auto object = [](int freq, CToolObjectAnchor x, CToolObjectAnchor y) {
    CToolObject o;
    o.nType = kToolTrend;
    o.strArea = "5";
    o.nFreq = freq;
    o.anchors[0] = x;
    o.anchors[1] = y;
    return o;
  };
  const CToolObjectAnchor byDate{line.endDate, 0, 1000, -1}, unknown{19990104, 0, 1000, -1};
  list->push_back(object(8, byDate, unknown));
  list->push_back(object(9, byDate, unknown));
  tlb->SaveToolList();
  tlb->ForceTickUpdate();  // sets the scroll range again
  EXPECT_EQ(n - 2, (*list)[0].anchors[0].nBar);
  EXPECT_EQ(-1, (*list)[0].anchors[1].nBar);
  EXPECT_EQ(-1, (*list)[1].anchors[0].nBar);
}

// A tick tells the tool working in the chart the newest bar, only while the chart follows it.
TEST_F(ChartToolsTest, ATickTellsTheBoundToolTheNewestBarWhileTheChartFollowsIt) {
  std::vector<int> told;
  mgr_tools_.inspectAt = [&told](CToolPaneBase*, int, const CToolChartPos& pos) { told.push_back(pos.nDate); };
  mgr_tools_.SelectTool(kToolTrend);
  chart_->BindCurrentTool();
  for (const BOOL follow : {FALSE, TRUE}) {
    told.clear();
    chart_->SetFollowLastBar(follow);
    src_.Deal(sym_, follow ? 32460 : 32400, follow ? 1210 : 1200, 5);
    Pump();
    if (follow) {
      ASSERT_EQ(1u, told.size());
      EXPECT_EQ(20250310, told[0]);
    } else {
      EXPECT_TRUE(told.empty());
    }
  }
  mgr_tools_.inspectAt = nullptr;
}

// The frame's inspector tool gets the lines of the anchor's bar: its date, the symbol's name and
// its prices first, as the pane's own inspector shows them for that bar.
TEST_F(ChartToolsTest, TheInspectorToolGetsTheLinesOfTheAnchorsBar) {
  CToolChartPos pos = PosAt(At(0.5, 0.5));
  ASSERT_NE(0, pos.nDate);
  std::vector<CToolInspectLine> rows;
  ASSERT_GT(chart_->GetInspectorText(0, &pos, &rows), 5);
  CString date;
  date.Format("%04d/%02d/%02d", pos.nDate / 10000, pos.nDate / 100 % 100, pos.nDate % 100);
  EXPECT_EQ(date, rows[0].value);
  CString name;
  name.LoadString(39016);
  EXPECT_EQ(name, rows[1].label);
  EXPECT_EQ(0, chart_->GetInspectorText(9, &pos, &rows));
}

// While a drawing tool is current the news slot lists the headlines of the bar the inspector
// stands on, the days after the bar before it up to its date; with no tool, the newest bar's
// (today, Monday 03/10, after Friday's).
TEST_F(ChartToolsTest, TheNewsSlotFollowsTheInspectedBarWhileAToolIsCurrent) {
  const struct {
    int id, date;
    const char* title;
  } headlines[] = {{1, 20250305, "On the fifth"}, {2, 20250304, "On the fourth"}, {3, 20250308, "On the eighth"}};
  for (const auto& h : headlines) {
    QuoteNews n;
    n.id = h.id;
    n.date = h.date;
    n.time = 100000;
    n.provider = "CNA";
    n.title = h.title;
    n.symbols = "2330.TW";
    src_.AddNews(n, "text");
    src_.PushNews(n);
  }
  // Today's first deal makes today's bar, after Friday 03/07's.
  src_.Deal(sym_, 32400, 1200, 5);
  Pump();
  pane_->settings.GetSubChartSetting(8, 5)->SetShown(TRUE);
  chart_->OnIndicatorChanged();
  Pump();
  CTANewsListWnd* list = chart_->GetNewsList();
  ASSERT_NE(nullptr, list);
  ASSERT_TRUE(chart_->IsNewsShown());
  auto titles = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetItemCount(); ++i) {
      CString time, title;
      if (list->GetItemTexts(i, &time, &title)) out.push_back(std::string(title));
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(std::vector<std::string>{"On the eighth"}, titles());
  mgr_tools_.SelectTool(kToolTrend);
  CToolChartPos pos;
  BOOL inRange = FALSE;
  ASSERT_TRUE(chart_->ResolveAnchor(0, 8, 20250305, 0, 0.0, &pos, &inRange));
  std::vector<CToolInspectLine> rows;
  ASSERT_GT(chart_->GetInspectorText(0, &pos, &rows), 5);
  EXPECT_EQ(std::vector<std::string>{"On the fifth"}, titles());
  // A bar before today is asked of the stock news alone; today's bar over its days of both.
  EXPECT_EQ(1, list->GetMode());
  // The inspector's hide (the frame's word without the anchor flag) and a tool chosen again
  // bring the news position back to the newest bar.
  for (const bool hide : {true, false}) {
    ASSERT_GT(chart_->GetInspectorText(0, &pos, &rows), 5);
    ASSERT_EQ(std::vector<std::string>{"On the fifth"}, titles());
    if (hide) pane_->SendMessage(WM_PANE_MODE_CHANGED, 13, 0);
    else chart_->RefreshToolObjects();
    EXPECT_EQ(std::vector<std::string>{"On the eighth"}, titles()) << hide;
  }
  // A new symbol (here the same one again) brings the news position back to the newest bar.
  chart_->OnSymbolChanged();
  Pump();
  EXPECT_EQ(std::vector<std::string>{"On the eighth"}, titles());
  EXPECT_EQ(2, list->GetMode());
}
