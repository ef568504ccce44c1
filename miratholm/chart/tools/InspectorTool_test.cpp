// The data inspector over a chart surface that composes its own lines: its crosshair in XOR
// (once on a printer), Shift hover, the drag, the newest bar, and the bar hidden when the tool
// is chosen again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/Tools.h"
#include "platform/mfc/CDC.h"
#include "platform/user/user_testutil.h"

namespace {

constexpr COLORREF kBack = RGB(10, 20, 30);     // scheme colour 20
constexpr COLORREF kCross = RGB(200, 100, 50);  // scheme colour 273

// One area of 200 x 100 pixels, bar n at x 10n + 5 (bars 0-19, dated 100 + n), the value the
// pixel row; its inspector line names the bar's date.
class LinesSurface : public CToolPaneBase {
 public:
  int GetPaneKindMask() override { return 0x1001; }
  BOOL SupportsInspectorTool() override { return TRUE; }
  BOOL IsChartSurface() override { return TRUE; }
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override {
    if (area != 0) return FALSE;
    *out = "Main";
    return TRUE;
  }
  BOOL GetAreaRect(RECT* out, int area) override {
    if (area > 0) return FALSE;
    *out = RECT{0, 0, 200, 100};
    return TRUE;
  }
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override {
    if (area != 0) return FALSE;
    if (out) {
      out->rect = RECT{0, 0, 200, 100};
      out->nFreq = 8;
    }
    return TRUE;
  }
  int GetDefaultArea() override { return 0; }
  BOOL PointToAnchor(int, const POINT* pt, CToolChartPos* out) override {
    if (pt->x < 0 || pt->x >= 200) return FALSE;
    out->nBar = pt->x / 10;
    out->nDate = 100 + out->nBar;
    out->dValue = pt->y;
    return TRUE;
  }
  BOOL ResolveAnchor(int, int, int date, int, double value, CToolChartPos* out, BOOL* inRange) override {
    out->nBar = date - 100;
    out->nDate = date;
    out->dValue = value;
    *inRange = out->nBar >= 0 && out->nBar < 20;
    return TRUE;
  }
  BOOL AnchorToViewPoint(int, POINT* out, const CToolChartPos* pos, BOOL clamp) override {
    *out = POINT{pos->nBar * 10 + 5, static_cast<int>(pos->dValue)};
    return clamp || (pos->nBar >= 0 && pos->nBar < 20);
  }
  BOOL StepAnchor(int, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override {
    *out = *pos;
    out->nBar = std::clamp(pos->nBar + bars, 0, 19);
    out->nDate = 100 + out->nBar;
    out->dValue = pos->dValue + steps;
    return TRUE;
  }
  int GetInspectorText(int, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override {
    out->push_back({"date", CString(std::to_string(pos->nDate).c_str()), 0});
    return 1;
  }
  COLORREF GetSchemeColor(int id) override { return id == 20 ? kBack : id == 273 ? kCross : RGB(0, 0, 0); }
  // The value label: the value it shows, or -1 while hidden.
  void ShowValueLabel(double value, int, CToolChartPos, COLORREF, BOOL show) override { label = show ? value : -1; }
  double label = -1;
};

class InspectorToolTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(mgr_.CreateTools(&owner_));
    mgr_.showInspectorLines = [this](CToolPaneBase*, const CToolChartPos&, int, int,
                                     const std::vector<CToolInspectLine>& lines, BOOL, BOOL) {
      shown_ = lines.front().value.GetString();
      return TRUE;
    };
    mgr_.hideInspectorBar = [this] { ++hidden_; };
    CDrawToolMgr::keyDown = [this](int key) { return key == VK_SHIFT && shift_ ? TRUE : FALSE; };
    ASSERT_TRUE(chart_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &owner_, 1));
    Paint();
    mgr_.SelectTool(kToolInspector);
    hidden_ = 0;
  }
  void TearDown() override {
    CDrawToolMgr::keyDown = nullptr;
    chart_.DestroyWindow();
    owner_.DestroyWindow();
    UserTest::TearDown();
  }
  // The chart's background as its paint leaves it (the crosshair gone).
  void Paint() {
    HDC dc = ::GetDC(chart_.m_hWnd);
    HBRUSH b = ::CreateSolidBrush(kBack);
    RECT r = {0, 0, 200, 100};
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
    ::ReleaseDC(chart_.m_hWnd, dc);
  }
  COLORREF At(int x, int y) {
    HDC dc = ::GetDC(chart_.m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(chart_.m_hWnd, dc);
    return c;
  }
  void Mouse(UINT message, int x, int y) { chart_.SendMessage(message, 0, MAKELPARAM(x, y)); }
  CInspectorTool* Tool() { return dynamic_cast<CInspectorTool*>(mgr_.FindTool(kToolInspector).get()); }

  CWnd owner_;
  CDrawToolMgr mgr_;
  LinesSurface chart_;
  std::string shown_;
  int hidden_ = 0;
  bool shift_ = false;
};

TEST_F(InspectorToolTest, TheCrosshairIsXorOnScreenAndDrawnOnceOnAPrinter) {
  CInspectorTool* tool = Tool();
  ASSERT_NE(tool, nullptr);
  for (BOOL printer : {FALSE, TRUE}) {
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HBITMAP bm = ::CreateBitmap(200, 100, 1, 32, nullptr);
    HGDIOBJ old = ::SelectObject(hdc, bm);
    HBRUSH b = ::CreateSolidBrush(kBack);
    RECT r = {0, 0, 200, 100};
    ::FillRect(hdc, &r, b);
    ::DeleteObject(b);
    CDC dc;
    dc.Attach(hdc);
    dc.m_bPrinting = printer;
    ::SetROP2(hdc, R2_COPYPEN);
    ASSERT_TRUE(tool->DrawInspectorCross(&chart_, &dc, {45, 30}));
    EXPECT_EQ(kCross, ::GetPixel(hdc, 45, 80)) << printer;
    EXPECT_EQ(kCross, ::GetPixel(hdc, 150, 30)) << printer;
    EXPECT_EQ(kBack, ::GetPixel(hdc, 46, 31)) << printer;
    tool->DrawInspectorCross(&chart_, &dc, {45, 30});
    // A second drawing takes the screen's crosshair away; the printer's stays.
    EXPECT_EQ(printer ? kCross : kBack, ::GetPixel(hdc, 45, 80)) << printer;
    EXPECT_EQ(R2_COPYPEN, ::GetROP2(hdc));
    EXPECT_FALSE(tool->DrawInspectorCross(&chart_, &dc, {250, 30}));
    dc.Detach();
    ::SelectObject(hdc, old);
    ::DeleteObject(bm);
    ::DeleteDC(hdc);
  }
}

TEST_F(InspectorToolTest, ShiftHoverMovesItAndAPressAndReleaseOnOneBarLeaveOneCrosshair) {
  // Without Shift the mouse moves nothing.
  Mouse(WM_MOUSEMOVE, 35, 40);
  EXPECT_EQ(shown_, "");
  EXPECT_EQ(kBack, At(35, 70));
  shift_ = true;
  Mouse(WM_MOUSEMOVE, 35, 40);
  EXPECT_EQ(shown_, "103");
  EXPECT_EQ(kCross, At(35, 70));
  Mouse(WM_MOUSEMOVE, 77, 40);
  EXPECT_EQ(shown_, "107");
  EXPECT_EQ(kBack, At(35, 70)) << "the old crosshair goes";
  EXPECT_EQ(kCross, At(75, 70));
  shift_ = false;
  Mouse(WM_MOUSEMOVE, 125, 40);
  EXPECT_EQ(shown_, "107");
  // A press and a release on one bar: one crosshair there.
  Mouse(WM_LBUTTONDOWN, 125, 40);
  EXPECT_TRUE(chart_.IsToolCapturing());
  EXPECT_EQ(shown_, "112");
  EXPECT_EQ(kBack, At(75, 70));
  Mouse(WM_LBUTTONUP, 125, 40);
  EXPECT_FALSE(chart_.IsToolCapturing());
  EXPECT_EQ(kCross, At(125, 70));
  // A repaint takes the crosshair off; the tool draws it again.
  Paint();
  {
    CClientDC dc(&chart_);
    chart_.DrawToolFeedback(&dc);
  }
  EXPECT_EQ(kCross, At(125, 70));
  // The right arrow steps it a bar on, the cursor along; a mouse move queued before the step is
  // the cursor's jump, not the user's, and goes.
  chart_.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 40));
  chart_.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  MSG queued;
  while (::PeekMessageA(&queued, chart_.m_hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
    EXPECT_NE(5, GET_X_LPARAM(queued.lParam)) << "the move queued before the step";
  EXPECT_EQ(shown_, "113");
  EXPECT_EQ(kBack, At(125, 70));
  EXPECT_EQ(kCross, At(135, 70));
  POINT cursor;
  ::GetCursorPos(&cursor);
  chart_.ScreenToClient(&cursor);
  EXPECT_EQ(135, cursor.x);
}

// The value label is the crosshair's: the mouse moving on without it, or a press and release on
// one bar, leaves it shown with the crosshair's value; putting the tool down hides it.
TEST_F(InspectorToolTest, TheValueLabelStaysWithTheCrosshair) {
  const struct {
    UINT message;
    int x, y;
    bool shift;
    double label;
  } kSteps[] = {
      {WM_MOUSEMOVE, 35, 40, true, 40},  {WM_MOUSEMOVE, 125, 60, false, 40}, {WM_MOUSEMOVE, 5, 10, false, 40},
      {WM_LBUTTONDOWN, 125, 60, false, 60}, {WM_LBUTTONUP, 125, 60, false, 60}, {WM_MOUSEMOVE, 75, 20, false, 60},
  };
  for (const auto& c : kSteps) {
    shift_ = c.shift;
    Mouse(c.message, c.x, c.y);
    EXPECT_EQ(c.label, chart_.label) << c.message << " at " << c.x;
  }
  mgr_.SelectTool(kToolModify);
  EXPECT_EQ(-1, chart_.label);
}

TEST_F(InspectorToolTest, ANewBarWaitsForTheEndOfADragAndChoosingTheToolAgainHidesTheBar) {
  Mouse(WM_LBUTTONDOWN, 35, 40);
  Mouse(WM_MOUSEMOVE, 55, 40);
  ASSERT_EQ(shown_, "105");
  // The chart's newest bar, bar 15, while the user drags: the crosshair stays.
  chart_.NotifyToolLastValue(0, 60.0, 115, 0);
  chart_.RefreshToolAfterData(TRUE);
  EXPECT_EQ(shown_, "105");
  EXPECT_EQ(kCross, At(55, 80));
  Mouse(WM_LBUTTONUP, 55, 40);
  chart_.NotifyToolLastValue(0, 60.0, 116, 0);
  chart_.RefreshToolAfterData(TRUE);
  EXPECT_EQ(shown_, "116");
  EXPECT_EQ(kBack, At(55, 80));
  EXPECT_EQ(kCross, At(165, 80));
  EXPECT_EQ(165, Tool()->GetCrossPoint().x);
  // A chart that refreshes its tools the short way after a new bar moves it all the same.
  chart_.NotifyToolLastValue(0, 60.0, 117, 0);
  chart_.RefreshToolAfterData(FALSE);
  EXPECT_EQ(shown_, "117");
  EXPECT_EQ(kBack, At(165, 80));
  EXPECT_EQ(kCross, At(175, 80));
  // Chosen again, the inspector hides the bar and takes its crosshair off.
  mgr_.SelectTool(kToolModify);
  EXPECT_EQ(hidden_, 1);
  EXPECT_EQ(kBack, At(175, 80));
  mgr_.SelectTool(kToolInspector);
  EXPECT_EQ(Tool()->GetInspectedChart(), nullptr);
}

}  // namespace

namespace {

// Each tool chosen reports its own type: the second selection tool 0, the arrows and the
// inspector theirs; type 21 has no tool.
TEST_F(InspectorToolTest, TheChosenToolReportsItsOwnType) {
  const struct {
    int key, type;
    bool inspector;
  } cases[] = {{20, 0, false}, {16, 16, false}, {15, 15, false}, {kToolInspector, kToolInspector, true}, {0, 0, false}};
  for (const auto& c : cases) {
    mgr_.SelectTool(c.key);
    EXPECT_EQ(c.type, mgr_.GetCurrentToolType()) << c.key;
    EXPECT_EQ(c.inspector, mgr_.IsInspectorSelected() != FALSE) << c.key;
    EXPECT_EQ(c.key == kToolInspector, dynamic_cast<CInspectorTool*>(mgr_.GetCurrentTool().get()) != nullptr) << c.key;
  }
  EXPECT_EQ(nullptr, mgr_.FindTool(21));
}

}  // namespace

namespace {

// An inspector whose chart lies on a page that shows the cross lines.
class CrossLinePageInspector : public CInspectorTool {
 protected:
  BOOL PageHoverOption(CToolPaneBase*) override { return TRUE; }
};

// On such a page the mouse alone moves the inspector.
TEST_F(InspectorToolTest, OnAPageShowingTheCrossLinesTheMouseAloneMovesIt) {
  CrossLinePageInspector tool;
  tool.SetMgr(&mgr_);
  ASSERT_TRUE(tool.ResetState());
  EXPECT_TRUE(tool.IsHoverInspection(&chart_));
  EXPECT_EQ(kToolNotHandled, tool.OnMouseMsg(&chart_, WM_MOUSEMOVE, 0, 35, 40));
  EXPECT_EQ(shown_, "103");
  EXPECT_EQ(kCross, At(35, 70));
  EXPECT_FALSE(Tool()->IsHoverInspection(&chart_)) << "a chart on no page";
}

}  // namespace

namespace {

// Taken to another chart, the inspector leaves no crosshair on the first and hides the bar.
// Putting the tool down repaints the chart it worked in, also once the chart let go of it (the
// pane's Escape): a crosshair its last paint drew goes with that paint, not with a second XOR.
TEST_F(InspectorToolTest, PuttingTheToolDownRepaintsTheChartItWorkedIn) {
  shift_ = true;
  Mouse(WM_MOUSEMOVE, 35, 40);
  ASSERT_EQ(kCross, At(35, 70));
  for (bool released : {false, true}) {
    SCOPED_TRACE(released);
    mgr_.SelectTool(kToolInspector);
    Mouse(WM_MOUSEMOVE, 35, 40);
    ::ValidateRect(chart_.m_hWnd, nullptr);
    if (released) chart_.ReleaseTool();
    ::ValidateRect(chart_.m_hWnd, nullptr);
    mgr_.SelectTool(kToolModify);
    RECT dirty = {};
    EXPECT_TRUE(::GetUpdateRect(chart_.m_hWnd, &dirty, FALSE));
    EXPECT_EQ(200, dirty.right - dirty.left);
    ::ValidateRect(chart_.m_hWnd, nullptr);
  }
}

TEST_F(InspectorToolTest, MovedToAnotherChartItLeavesNoCrosshairBehind) {
  LinesSurface other;
  ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), &owner_, 2));
  shift_ = true;
  Mouse(WM_MOUSEMOVE, 35, 40);
  ASSERT_EQ(kCross, At(35, 70));
  other.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(75, 40));
  EXPECT_EQ(kBack, At(35, 70));
  EXPECT_EQ(hidden_, 1);
  EXPECT_EQ(Tool()->GetInspectedChart(), &other);
  EXPECT_EQ(shown_, "107");
  other.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(75, 40));
  other.DestroyWindow();
}

}  // namespace

namespace {

class NoDefaultAreaSurface : public LinesSurface {
 public:
  int GetDefaultArea() override { return -1; }
};

// Bound to a chart before any move, the inspector takes the chart's newest bar in its first area
// when the chart names no default one.
TEST_F(InspectorToolTest, AFreshInspectorFollowsTheNewestBarOfItsChart) {
  NoDefaultAreaSurface other;
  ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), &owner_, 2));
  mgr_.SetToolWnd(&other, TRUE);
  other.NotifyToolLastValue(0, 50.0, 110, 0);
  other.RefreshToolAfterData(TRUE);
  EXPECT_EQ(shown_, "110");
  EXPECT_EQ(Tool()->GetInspectedChart(), &other);
  other.DestroyWindow();
}

// A new bar moves the crosshair to it whether the chart's refresh that follows says its data was
// reloaded or not: the crosshair is not lost with the kept point of a change without a new bar.
TEST_F(InspectorToolTest, ANewBarTakesTheCrosshairWhicheverRefreshFollows) {
  for (const BOOL reloaded : {TRUE, FALSE}) {
    SCOPED_TRACE(reloaded);
    NoDefaultAreaSurface other;
    ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), &owner_, 2));
    shown_.clear();
    mgr_.SetToolWnd(&other, TRUE);
    other.NotifyToolLastValue(1, 50.0, 111, 0);
    other.RefreshToolAfterData(reloaded);
    EXPECT_EQ(shown_, "111");
    other.DestroyWindow();
  }
}

// Prices in rows 0-59, volumes in rows 60-99 (the value the pixel row); a vertical step beyond an
// area's edge names the other area as the one it leads into and stays at the edge.
class TwoAreaSurface : public LinesSurface {
 public:
  int GetAreaCount() const override { return 2; }
  BOOL GetAreaName(int area, CString* out) override {
    if (area < 0 || area > 1) return FALSE;
    *out = area == 0 ? "Main" : "Volume";
    return TRUE;
  }
  BOOL GetAreaRect(RECT* out, int area) override {
    if (area > 1) return FALSE;
    *out = area < 0 ? RECT{0, 0, 200, 100} : Band(area);
    return TRUE;
  }
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override {
    if (area < 0 || area > 1) return FALSE;
    if (out) {
      out->rect = Band(area);
      out->nFreq = 8;
    }
    return TRUE;
  }
  using LinesSurface::StepAnchor;
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps, int* newArea,
                  BOOL* pastBottom, BOOL* pastTop) override {
    const RECT r = Band(area);
    LinesSurface::StepAnchor(area, pos, out, bars, steps);
    *newArea = area;
    *pastBottom = *pastTop = FALSE;
    if (out->dValue < r.top) *newArea = 0, *pastTop = area == 1;
    if (out->dValue >= r.bottom) *newArea = 1, *pastBottom = area == 0;
    out->dValue = std::clamp(out->dValue, static_cast<double>(r.top), static_cast<double>(r.bottom - 1));
    return TRUE;
  }
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override {
    const std::string at = std::to_string(area) + ":" + std::to_string(static_cast<int>(pos->dValue));
    out->push_back({"at", CString(at.c_str()), 0});
    return 1;
  }
  static RECT Band(int area) { return area == 0 ? RECT{0, 0, 200, 60} : RECT{0, 60, 200, 100}; }
};

// The up and down arrows carry the inspector over an area's edge into the area the chart names:
// it enters at the edge it came in by, a step inside, and is stepped there; the cursor follows.
TEST_F(InspectorToolTest, AnArrowStepPastAnAreasEdgeGoesOnInTheNextArea) {
  TwoAreaSurface other;
  ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), &owner_, 2));
  mgr_.SetToolWnd(&other, TRUE);
  other.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(35, 58));
  other.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(35, 58));
  ASSERT_EQ(shown_, "0:58");
  const auto key = [&](UINT vk) {
    other.SendMessage(WM_KEYDOWN, vk, 0);
    POINT cursor;
    ::GetCursorPos(&cursor);
    other.ScreenToClient(&cursor);
    EXPECT_EQ(35, cursor.x);
    return shown_ + "@" + std::to_string(cursor.y);
  };
  EXPECT_EQ(key(VK_DOWN), "0:59@59");
  EXPECT_EQ(key(VK_DOWN), "1:62@62") << "row 61, where the volumes begin a step down, stepped once there";
  EXPECT_EQ(key(VK_UP), "1:61@61");
  EXPECT_EQ(key(VK_UP), "1:60@60");
  EXPECT_EQ(key(VK_UP), "0:58@58") << "row 59, the prices' bottom a step up, stepped once there";
  other.DestroyWindow();
}

}  // namespace
