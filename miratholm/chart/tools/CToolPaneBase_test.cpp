// Which key and cursor messages a chart surface passes on to the window's own handling when no
// tool takes them, and where a drawing whose date the chart cannot find is placed.
#include "miratholm/chart/tools/CToolPaneBase.h"

#include <gtest/gtest.h>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/Tools.h"
#include "platform/user/user_testutil.h"

namespace {

// A surface that counts the messages its default handling gets.
class CountingSurface : public CToolPaneBase {
 public:
  int mask = 0;
  int defaults = 0;
  int GetPaneKindMask() override { return mask; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_SETCURSOR) ++defaults;
    return CToolPaneBase::DefWindowProc(message, wParam, lParam);
  }
};

class ToolPaneFallbackTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(mgr_.CreateTools(&owner_));
    ASSERT_TRUE(loose_.CreateEx(0, AfxRegisterWndClass(0), "loose", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(surface_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &owner_, 1));
    ASSERT_TRUE(orphan_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &loose_, 2));
  }
  void TearDown() override {
    orphan_.DestroyWindow();
    surface_.DestroyWindow();
    loose_.DestroyWindow();
    owner_.DestroyWindow();
    UserTest::TearDown();
  }
  CWnd owner_, loose_;
  CDrawToolMgr mgr_;
  CountingSurface surface_, orphan_;
};

struct FallbackCase {
  bool managed;
  int tool;
  int mask;
  UINT message;
  WPARAM wParam;
  LRESULT answer;
  int defaults;
};

TEST_F(ToolPaneFallbackTest, KeysAndCursorGoToTheWindowOnlyWhereNoToolWantsThem) {
  const FallbackCase cases[] = {
      {false, kToolModify, 0, WM_KEYDOWN, 'A', 0, 0},  // no manager: the key is dropped
      {false, kToolModify, 0, WM_CHAR, 'a', 0, 0},
      {false, kToolModify, 0, WM_SETCURSOR, 0, FALSE, 0},
      {true, kToolModify, 0, WM_KEYDOWN, 'A', 0, 1},
      {true, kToolModify, 0, WM_CHAR, 'a', 0, 1},    // the selection tool lets typing through
      {true, kToolTrend, 0, WM_CHAR, 'a', 0, 0},     // a drawing tool does not
      {true, kToolTrend, 0, WM_KEYDOWN, 'A', 0, 1},  // nor keeps other keys
      {true, kToolTrend, 0x1008, WM_SETCURSOR, 0, FALSE, 0},  // a tool the window refuses: no cursor
  };
  for (const FallbackCase& c : cases) {
    ASSERT_TRUE(mgr_.SelectTool(c.tool));
    CountingSurface& w = c.managed ? surface_ : orphan_;
    w.mask = c.mask;
    w.defaults = 0;
    const LRESULT answer = w.SendMessage(c.message, c.wParam, c.message == WM_SETCURSOR ? MAKELPARAM(HTCLIENT, WM_MOUSEMOVE) : 0);
    EXPECT_EQ(w.defaults, c.defaults) << c.managed << " " << c.tool << " " << c.message;
    if (c.message == WM_SETCURSOR) {
      EXPECT_EQ(answer, c.answer) << c.managed << " " << c.tool;
    }
  }
}

// One area "2" whose loaded bars are dated 100..119; bar n at x 10n, the value the pixel row.
class BarSurface : public CToolPaneBase {
 public:
  BOOL barFallback = TRUE;
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override {
    *out = "2";
    return area == 0;
  }
  BOOL ResolveAnchor(int, int, int date, int, double value, CToolChartPos* out, BOOL* inRange) override {
    out->nBar = date - 100;
    out->dValue = value;
    *inRange = out->nBar >= 0 && out->nBar < 20;
    return TRUE;
  }
  BOOL AnchorToViewPoint(int, POINT* out, const CToolChartPos* pos, BOOL) override {
    *out = POINT{pos->nBar * 10, static_cast<int>(pos->dValue)};
    return TRUE;
  }
  BOOL BarAnchorToPoint(int, const CToolObject*, const CToolObjectAnchor* a, POINT* out, BOOL*, BOOL) override {
    if (!barFallback) return FALSE;
    *out = POINT{a->nBar * 10, static_cast<int>(a->dValue)};
    return TRUE;
  }
};

TEST_F(ToolPaneFallbackTest, ADrawingWhoseDateIsNotFoundIsPlacedByItsBarNumber) {
  BarSurface chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &owner_, 3));
  CTrendTool tool(kToolTrend);
  const struct {
    int type, date, bar;
    BOOL fallback, placed;
    int x;
  } cases[] = {
      {kToolTrend, 105, 9, TRUE, TRUE, 50},   // found: by its date
      {kToolTrend, 900, 7, TRUE, TRUE, 70},   // not found: by its bar
      {kToolTrend, 900, -1, TRUE, FALSE, 0},  // placed by date and time alone
      {kToolTrend, 900, 7, FALSE, FALSE, 0},  // a chart that cannot
      {kToolInspector, 900, 7, TRUE, FALSE, 0},
  };
  for (const auto& c : cases) {
    CToolObject obj;
    obj.nType = c.type;
    obj.strArea = "2";
    const CToolObjectAnchor a = {c.date, 0, 40.0, c.bar};
    chart.barFallback = c.fallback;
    POINT pt = {-5, -5};
    EXPECT_EQ(tool.AnchorToPoint(&chart, obj, a, &pt, nullptr), c.placed) << c.type << " " << c.date << " " << c.bar;
    if (c.placed) {
      EXPECT_EQ(pt.x, c.x) << c.date;
      EXPECT_EQ(pt.y, 40) << c.date;
    }
  }
  chart.DestroyWindow();
}

}  // namespace
