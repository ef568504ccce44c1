// The selection tool moving a whole drawing: the anchor leading in the drag's direction moves
// first, an anchor the chart cannot shift stays while the other moves, and a type that is no
// drawing moves nothing.
#include <gtest/gtest.h>

#include <vector>

#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/Tools.h"

namespace {

// One area of bars 0-10, a bar's date its number; a step past bar 10 is refused. It keeps the
// bars it was asked to step, in order.
class BarsChart : public CToolPaneBase {
 public:
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override {
    if (area != 0) return FALSE;
    *out = "K";
    return TRUE;
  }
  BOOL ResolveAnchor(int, int, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override {
    out->nBar = date;
    out->nDate = date;
    out->nTime = time;
    out->dValue = value;
    *inRange = date >= 0 && date <= 10;
    return TRUE;
  }
  BOOL StepAnchor(int, const CToolChartPos* pos, CToolChartPos* out, int bars, int) override {
    stepped.push_back(pos->nBar);
    if (pos->nBar + bars < 0 || pos->nBar + bars > 10) return FALSE;
    *out = *pos;
    out->nBar = out->nDate = pos->nBar + bars;
    return TRUE;
  }
  std::vector<int> stepped;
};

CToolObject LineAt(int type, int bar0, int bar1) {
  CToolObject o;
  o.nType = type;
  o.strArea = "K";
  o.anchors[0].nDate = bar0;
  o.anchors[0].dValue = 10;
  o.anchors[1].nDate = bar1;
  o.anchors[1].dValue = 20;
  return o;
}

struct MoveCase {
  int type, bar0, bar1, bars;
  std::vector<int> order;  // the bars stepped, in order
  int to0, to1;            // where the anchors end
};

TEST(ModifyToolMove, TheLeadingAnchorMovesFirstAndARefusedOneStays) {
  const MoveCase cases[] = {
      {kToolLine, 3, 6, -2, {3, 6}, 1, 4},       // to the left: the left anchor first
      {kToolLine, 3, 6, 2, {6, 3}, 5, 8},        // to the right: the right one first
      {kToolLine, 6, 3, 2, {6, 3}, 8, 5},        // anchor 0 on the right leads to the right
      {kToolLine, 6, 3, -2, {3, 6}, 4, 1},       // anchor 1 on the left leads to the left
      {kToolRect, 3, 6, 5, {6, 3}, 8, 6},        // past the last bar: the right one stays
      {kToolHorz, 3, 6, 2, {3}, 5, 6},           // a one-point drawing moves its anchor only
      {kToolInspector, 3, 6, 2, {}, 3, 6},       // no drawing: nothing moves
  };
  for (const MoveCase& c : cases) {
    BarsChart chart;
    CToolObject out;
    ASSERT_TRUE(CModifyTool::MoveObject(&chart, LineAt(c.type, c.bar0, c.bar1), -1, c.bars, 0.0, &out))
        << c.type << " " << c.bar0 << "," << c.bar1 << " by " << c.bars;
    EXPECT_EQ(c.order, chart.stepped) << c.type << " " << c.bar0 << "," << c.bar1 << " by " << c.bars;
    EXPECT_EQ(c.to0, out.anchors[0].nDate) << c.type << " by " << c.bars;
    EXPECT_EQ(c.to1, out.anchors[1].nDate) << c.type << " by " << c.bars;
  }
}

// A chart that moves dragged points itself: ten pixels a bar, one pixel a value unit, a point
// taken past bar 10 held back. It keeps the bars it was asked to drag, in order.
class DragChart : public BarsChart {
 public:
  BOOL DragAnchor(int area, int flag, const CToolChartPos& anchor, CToolChartPos* out, POINT start, POINT* end,
                  CToolDragInfo* info) override {
    dragged.push_back(anchor.nBar);
    *info = CToolDragInfo{2, FALSE, area, FALSE, FALSE};
    *out = anchor;
    out->nBar = out->nDate = anchor.nBar + (end->x - start.x) / 10;
    out->dValue = anchor.dValue + (start.y - end->y);
    return out->nBar >= 0 && out->nBar <= 10;
  }
  std::vector<int> dragged;
};

TEST(ModifyToolMove, AChartThatDragsPointsMovesEachAnchorByTheDrag) {
  const struct {
    int bar0, bar1, dx, dy;
    std::vector<int> order;  // the bars dragged, in order
    int to0, to1;
    double value0, value1;
  } cases[] = {
      {3, 6, 20, -5, {6, 3}, 5, 8, 15, 25},   // to the right and up, the right anchor first
      {3, 6, -30, 0, {3, 6}, 0, 3, 10, 20},   // to the left, the left anchor first
      {3, 6, 50, 0, {6, 3}, 8, 6, 10, 20},    // past bar 10: the right anchor is held, the left moves
  };
  for (const auto& c : cases) {
    DragChart chart;
    CToolObject out;
    const POINT start = {100, 100}, end = {100 + c.dx, 100 + c.dy};
    ASSERT_TRUE(CModifyTool::MoveObject(&chart, LineAt(kToolLine, c.bar0, c.bar1), -1, 99, 99.0, &out, &start, &end))
        << c.dx;
    EXPECT_EQ(c.order, chart.dragged) << c.dx;
    EXPECT_TRUE(chart.stepped.empty()) << "no step where the chart drags";
    EXPECT_EQ(c.to0, out.anchors[0].nDate) << c.dx;
    EXPECT_EQ(c.to1, out.anchors[1].nDate) << c.dx;
    EXPECT_EQ(c.to0, out.anchors[0].nBar) << c.dx;
    EXPECT_DOUBLE_EQ(c.value0, out.anchors[0].dValue) << c.dx;
    EXPECT_DOUBLE_EQ(c.value1, out.anchors[1].dValue) << c.dx;
  }
  // A chart that does not drag points steps them by the bars.
  BarsChart plain;
  CToolObject out;
  const POINT start = {100, 100}, end = {120, 100};
  ASSERT_TRUE(CModifyTool::MoveObject(&plain, LineAt(kToolLine, 3, 6), -1, 2, 0.0, &out, &start, &end));
  EXPECT_EQ((std::vector<int>{6, 3}), plain.stepped);
  EXPECT_EQ(5, out.anchors[0].nDate);
}

}  // namespace
