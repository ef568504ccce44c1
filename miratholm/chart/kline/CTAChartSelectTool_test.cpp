// The selection tool on the drawings of a K-line chart: the grab squares of a box, dragging its
// edges, corners and centre, a trend line's ends, the picked drawing's menu and what drops it.
#include <gtest/gtest.h>

#include "miratholm/chart/kline/ChartToolsTestFixture.h"

using namespace chart_tools_test;

// A rectangle shows nine grab squares: each corner and edge square grabs the anchor or the edge
// that lies under it, whichever way the box was drawn, and the centre grabs the whole box.
TEST_F(ChartToolsTest, TheSquaresOfABoxGrabWhatLiesUnderThem) {
  auto* modify = dynamic_cast<CModifyTool*>(mgr_tools_.FindTool(kToolModify).get());
  ASSERT_NE(nullptr, modify);
  const POINT tl = At(0.2, 0.3), br = At(0.5, 0.6);
  // Squares: 0 top-left, 1 top-middle, 2 top-right, 3 middle-left, 4 middle-right, 5 bottom-left,
  // 6 bottom-middle, 7 bottom-right, 8 centre.
  const struct {
    POINT from, to;
    int square, code;
  } cases[] = {{tl, br, 0, 2}, {tl, br, 1, 3}, {tl, br, 4, 9}, {tl, br, 5, 8}, {tl, br, 7, 6}, {tl, br, 8, 1},
               {br, tl, 0, 6}, {br, tl, 1, 7}, {br, tl, 3, 9}, {br, tl, 2, 8}, {br, tl, 7, 2}};
  for (const auto& c : cases) {
    chart_->GetToolList()->clear();
    mgr_tools_.SelectTool(kToolRect);
    Drag(c.from, c.to);
    ASSERT_EQ(1u, Objects().size());
    const CToolObject box = Objects()[0];
    POINT p0, p1;
    BOOL loaded = FALSE;
    ASSERT_TRUE(modify->AnchorToPoint(chart_, box, box.anchors[0], &p0, &loaded));
    ASSERT_TRUE(modify->AnchorToPoint(chart_, box, box.anchors[1], &p1, &loaded));
    const int l = std::min(p0.x, p1.x), t = std::min(p0.y, p1.y), r = std::max(p0.x, p1.x), b = std::max(p0.y, p1.y);
    const int mx = l + (r - l) / 2, my = t + (b - t) / 2;
    const POINT squares[9] = {{l, t}, {mx, t}, {r, t}, {l, my}, {r, my}, {l, b}, {mx, b}, {r, b}, {mx, my}};
    const POINT at = squares[c.square];
    EXPECT_EQ(c.code, modify->HitTestHandles(chart_, at.x + 3, at.y - 3, box)) << c.square << " " << c.code;
    EXPECT_EQ(0, modify->HitTestHandles(chart_, at.x + 3, at.y - 6, box)) << c.square;
  }
}

// Dragging a box's top-middle square changes only the value of the anchor on that edge; the
// corner beside it takes one anchor's bar and the other's value.
TEST_F(ChartToolsTest, ABoxEdgeDraggedMovesOnlyItsEdge) {
  auto* modify = dynamic_cast<CModifyTool*>(mgr_tools_.FindTool(kToolModify).get());
  ASSERT_NE(nullptr, modify);
  const struct {
    int square;  // 1 top-middle, 2 top-right
    bool bar1, value0;
  } cases[] = {{1, false, true}, {2, true, true}};
  for (const auto& c : cases) {
    chart_->GetToolList()->clear();
    mgr_tools_.SelectTool(kToolRect);
    Drag(At(0.2, 0.3), At(0.5, 0.6));
    ASSERT_EQ(1u, Objects().size());
    const CToolObject before = Objects()[0];
    POINT p0, p1;
    BOOL loaded = FALSE;
    ASSERT_TRUE(modify->AnchorToPoint(chart_, before, before.anchors[0], &p0, &loaded));
    ASSERT_TRUE(modify->AnchorToPoint(chart_, before, before.anchors[1], &p1, &loaded));
    const POINT grab = {c.square == 1 ? p0.x + (p1.x - p0.x) / 2 : p1.x, p0.y};
    const int step = chart_->GetBarWidth();
    mgr_tools_.SelectTool(kToolModify);
    // While dragging the cursor keeps to the drawing's area; the release lets it go.
    RECT free, held;
    ::GetClipCursor(&free);
    Press(grab, USER_MOUSE_LDOWN);
    ::GetClipCursor(&held);
    const RECT area = chart_->GetArea(0);
    EXPECT_EQ(CRect(Screen({area.left, area.top}), Screen({area.right, area.bottom})), CRect(held)) << c.square;
    Press(grab, USER_MOUSE_LUP);
    ::GetClipCursor(&held);
    EXPECT_EQ(CRect(free), CRect(held)) << c.square;
    Drag(grab, {grab.x + 4 * step, grab.y - 30});
    ASSERT_EQ(1u, Objects().size());
    const CToolObject after = Objects()[0];
    EXPECT_EQ(before.anchors[0].nDate, after.anchors[0].nDate) << c.square;
    EXPECT_EQ(c.value0, before.anchors[0].dValue != after.anchors[0].dValue) << c.square;
    EXPECT_EQ(c.bar1, before.anchors[1].nDate != after.anchors[1].nDate) << c.square;
    EXPECT_EQ(before.anchors[1].dValue, after.anchors[1].dValue) << c.square;
  }
}

// A trend line's end dragged onto its other end stops short: the line never shrinks to a point.
TEST_F(ChartToolsTest, ATrendLineEndIsNotDraggedOntoItsOtherEnd) {
  mgr_tools_.SelectTool(kToolLine);
  Drag(At(0.2, 0.3), At(0.6, 0.7));
  ASSERT_EQ(1u, Objects().size());
  const CToolObject line = Objects()[0];
  auto* modify = dynamic_cast<CModifyTool*>(mgr_tools_.FindTool(kToolModify).get());
  POINT p0, p1;
  BOOL loaded = FALSE;
  ASSERT_TRUE(modify->AnchorToPoint(chart_, line, line.anchors[0], &p0, &loaded));
  ASSERT_TRUE(modify->AnchorToPoint(chart_, line, line.anchors[1], &p1, &loaded));
  EXPECT_EQ(6, modify->HitTestHandles(chart_, p1.x, p1.y, line));
  mgr_tools_.SelectTool(kToolModify);
  Drag(p1, p0);
  ASSERT_EQ(1u, Objects().size());
  const CToolObject after = Objects()[0];
  EXPECT_EQ(line.anchors[0], after.anchors[0]);
  EXPECT_FALSE(after.anchors[1].nDate == line.anchors[0].nDate && after.anchors[1].dValue == line.anchors[0].dValue);
}

// The picked drawing's menu holds the colour and the line commands the chart carries out.
TEST_F(ChartToolsTest, ThePickedDrawingsMenuHoldsItsStyleCommands) {
  CMenu menu;
  ASSERT_TRUE(menu.Attach(UserLoadResourceMenu(CModifyTool::kMenuSelected)));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(nullptr, popup);
  for (UINT id : {kCmdToolColors, kCmdToolLine}) EXPECT_NE(0xFFFFFFFFu, popup->GetMenuState(id, MF_BYCOMMAND)) << id;
}

// Another tool chosen and the selection tool again, or a data update, drop the picked drawing:
// Delete then keeps it.
TEST_F(ChartToolsTest, ThePickedDrawingIsDroppedByActivationAndDataUpdates) {
  auto* modify = dynamic_cast<CModifyTool*>(mgr_tools_.FindTool(kToolModify).get());
  ASSERT_NE(nullptr, modify);
  const std::function<void()> drops[] = {[&] {
                                           mgr_tools_.SelectTool(kToolLine);
                                           mgr_tools_.SelectTool(kToolModify);
                                         },
                                         [&] { modify->RefreshAfterData(chart_, TRUE); }};
  for (size_t i = 0; i < std::size(drops); ++i) {
    chart_->GetToolList()->clear();
    mgr_tools_.SelectTool(kToolRect);
    const POINT a = At(0.2, 0.3), b = At(0.5, 0.6);
    Drag(a, b);
    ASSERT_EQ(1u, Objects().size());
    mgr_tools_.SelectTool(kToolModify);
    Click({(a.x + b.x) / 2, (a.y + b.y) / 2});
    ASSERT_EQ(0, modify->GetSelected()) << i;
    drops[i]();
    EXPECT_EQ(-1, modify->GetSelected()) << i;
    Key(VK_DELETE, TRUE);
    Key(VK_DELETE, FALSE);
    EXPECT_EQ(1u, Objects().size()) << i;
  }
}

// With the selection tool and no drag, the status bar follows the position under the mouse.
TEST_F(ChartToolsTest, TheSelectionToolTellsThePositionUnderTheMouse) {
  std::vector<CString> told;
  mgr_tools_.showStatus = [&told](const CString& text) { told.push_back(text); };
  mgr_tools_.SelectTool(kToolModify);
  const POINT p = Screen(At(0.4, 0.5));
  UserInjectMouse(p.x, p.y, USER_MOUSE_MOVE, 0);
  Pump();
  mgr_tools_.showStatus = nullptr;
  ASSERT_FALSE(told.empty());
  EXPECT_FALSE(told.back().IsEmpty());
}

// A symbol change tells the new symbol's bar under the last cursor point at once (the mouse has
// not moved); a cursor last seen off the areas leaves the status bar idle.
TEST_F(ChartToolsTest, ASymbolChangeTellsTheNewBarUnderTheCursor) {
  std::vector<QuoteBar> higher = Days(60);
  for (QuoteBar& b : higher) {
    b.open += 500;
    b.high += 500;
    b.low += 500;
    b.close += 500;
  }
  src_.SetHistory(other_, QUOTE_FREQ_DAY, higher);
  std::vector<CString> told;
  mgr_tools_.showStatus = [&told](const CString& text) { told.push_back(text); };
  mgr_tools_.SelectTool(kToolModify);
  const POINT p = Screen(At(0.4, 0.5));
  UserInjectMouse(p.x, p.y, USER_MOUSE_MOVE, 0);
  Pump();
  ASSERT_FALSE(told.empty());
  const CString before = told.back();
  ASSERT_FALSE(before.IsEmpty());
  told.clear();
  ASSERT_TRUE(pane_->ChangeSymbol("2317.TW", TRUE));
  Pump();
  ASSERT_FALSE(told.empty());
  EXPECT_FALSE(told.back().IsEmpty());
  EXPECT_NE(before, told.back()) << before.GetString();
  const CString after = told.back();
  // The text is the one a move to the same point now gives.
  UserInjectMouse(p.x + 1, p.y, USER_MOUSE_MOVE, 0);
  UserInjectMouse(p.x, p.y, USER_MOUSE_MOVE, 0);
  Pump();
  EXPECT_EQ(after, told.back()) << told.back().GetString();
  // Off the areas (the value scale at the right) nothing is told but the idle text.
  const RECT area = chart_->GetArea(0);
  const POINT off = Screen({area.right + 3, (area.top + area.bottom) / 2});
  UserInjectMouse(off.x, off.y, USER_MOUSE_MOVE, 0);
  Pump();
  told.clear();
  ASSERT_TRUE(pane_->ChangeSymbol("2330.TW", TRUE));
  Pump();
  mgr_tools_.showStatus = nullptr;
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(told.back().IsEmpty()) << told.back().GetString();
}

// A box dragged by its centre square moves both corners by the bars the mouse moved, a comment
// as much as a rectangle.
TEST_F(ChartToolsTest, ABoxDraggedByItsCentreMovesBothCorners) {
  CCommentTool::runDialog = [](CCommentTextDlg&) -> INT_PTR { return IDCANCEL; };
  for (int type : {static_cast<int>(kToolRect), static_cast<int>(kToolComment)}) {
    chart_->GetToolList()->clear();
    mgr_tools_.SelectTool(kToolRect);
    Drag(At(0.2, 0.3), At(0.5, 0.6));
    ASSERT_EQ(1u, Objects().size());
    (*chart_->GetToolList())[0].nType = type;
    const CToolObject before = Objects()[0];
    auto* modify = dynamic_cast<CModifyTool*>(mgr_tools_.FindTool(kToolModify).get());
    POINT p0, p1;
    BOOL loaded = FALSE;
    ASSERT_TRUE(modify->AnchorToPoint(chart_, before, before.anchors[0], &p0, &loaded));
    ASSERT_TRUE(modify->AnchorToPoint(chart_, before, before.anchors[1], &p1, &loaded));
    const POINT centre = {std::min(p0.x, p1.x) + std::abs(p0.x - p1.x) / 2, std::min(p0.y, p1.y) + std::abs(p0.y - p1.y) / 2};
    ASSERT_EQ(1, modify->HitTestHandles(chart_, centre.x, centre.y, before)) << type;
    mgr_tools_.SelectTool(kToolModify);
    // A press on empty chart first: the drag's press is no second click of a double click.
    Click(At(0.9, 0.05));
    const POINT end = {centre.x + 3 * chart_->GetBarWidth(), centre.y};
    const int bars = PosAt(end).nBar - PosAt(centre).nBar;
    ASSERT_GT(bars, 0);
    Drag(centre, end);
    ASSERT_EQ(1u, Objects().size());
    const CToolObject after = Objects()[0];
    for (int i = 0; i < 2; ++i) {
      CToolChartPos was, now;
      BOOL in = FALSE;
      ASSERT_TRUE(chart_->ResolveAnchor(0, 8, before.anchors[i].nDate, before.anchors[i].nTime, 0, &was, &in));
      ASSERT_TRUE(chart_->ResolveAnchor(0, 8, after.anchors[i].nDate, after.anchors[i].nTime, 0, &now, &in));
      EXPECT_EQ(bars, now.nBar - was.nBar) << type << " anchor " << i;
    }
  }
  CCommentTool::runDialog = nullptr;
}

// A key held while the button goes down is the tool's for that press only: Page Up held puts a
// horizontal line on the bar's high, the next press without it stays where the mouse is.
TEST_F(ChartToolsTest, AKeyHeldAtAPressSnapsThatPressOnly) {
  bool held = true;
  CDrawToolMgr::keyDown = [&held](int key) { return held && key == 0x21 ? TRUE : FALSE; };
  mgr_tools_.SelectTool(kToolHorz);
  const POINT a = At(0.4, 0.9);
  const CToolChartPos pos = PosAt(a);
  ASSERT_GT(pos.anBarValue[1], 0);
  Click(a);
  std::vector<CToolObject> objs = Objects();
  ASSERT_EQ(1u, objs.size());
  EXPECT_EQ(ToolStoredValue(pos.anBarValue[1]), objs[0].anchors[0].dValue);
  held = false;
  const POINT b = At(0.7, 0.9);
  Click(b);
  objs = Objects();
  ASSERT_EQ(2u, objs.size());
  EXPECT_EQ(PosAt(b).nDate, objs[1].anchors[0].nDate);
  EXPECT_NE(ToolStoredValue(PosAt(b).anBarValue[1]), objs[1].anchors[0].dValue);
  CDrawToolMgr::keyDown = nullptr;
}
