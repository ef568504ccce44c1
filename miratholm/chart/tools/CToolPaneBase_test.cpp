// Which key and cursor messages a chart surface passes on to the window's own handling when no
// tool takes them.
#include "miratholm/chart/tools/CToolPaneBase.h"

#include <gtest/gtest.h>

#include "miratholm/chart/tools/CDrawToolMgr.h"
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

}  // namespace
