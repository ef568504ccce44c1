// The tip window: its size and drawing follow the text and style, it shows over the point,
// waits for its delay, and hides after its time or when the cursor is outside the control.
#include "platform/xtp/CXTTipWindow.h"

#include <gtest/gtest.h>

#include "platform/mfc/mfc_testutil.h"

#include "platform/user/input.h"
#include "platform/user/user_testutil.h"

namespace {

using Surface = mfctest::MemorySurface;

class TipWindowTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(tip.Create(&view));
    // Set explicitly so that the expected sizes do not depend on the class defaults.
    tip.SetMargins(CSize(2, 2));
    tip.SetLineSpace(2);
  }
  void TearDown() override {
    // The tip goes first, while its owner window still exists.
    tip.DestroyWindow();
    view.DestroyWindow();
    UserTest::TearDown();
  }
  // A control rectangle (client coordinates of the view) that holds the cursor, or one that
  // does not.
  CRect CtrlRect(bool holdsCursor) {
    // The rectangle is built around wherever the cursor is, so the tests need not move it.
    CPoint pt;
    ::GetCursorPos(&pt);
    view.ScreenToClient(&pt);
    return holdsCursor ? CRect(pt.x - 5, pt.y - 5, pt.x + 5, pt.y + 5) : CRect(pt.x + 50, pt.y + 50, pt.x + 60, pt.y + 60);
  }
  CWnd view;
  CXTTipWindow tip;
};

TEST_F(TipWindowTest, SizeAndDrawingFollowTheTextAndStyle) {
  tip.SetTipText("Title", "first line\r\nsecond, a longer line");
  Surface s(400, 200);
  CSize plain = tip.CalcTipSize(s.dc());
  CSize oneLine;
  {
    // This tip has no window: measuring needs only a device context.
    CXTTipWindow other;
    other.SetMargins(CSize(2, 2));
    other.SetLineSpace(2);
    other.SetTipText("Title", "first line");
    oneLine = other.CalcTipSize(s.dc());
  }
  EXPECT_GT(plain.cy, oneLine.cy) << "each line adds its height";
  EXPECT_GT(plain.cx, oneLine.cx) << "the widest line sets the width";

  // The last FALSE stores the style and places the tip without showing it, which is how the style
  // reaches CalcTipSize and Draw below.
  ASSERT_TRUE(tip.ShowTipWindow(CtrlRect(true), CPoint(10, 10), TWS_XT_THICKBORDER | TWS_XT_DROPSHADOW, 0, 0, FALSE, FALSE));
  CSize styled = tip.CalcTipSize(s.dc());
  // The border grows from one to two pixels on both sides, which adds 2, and the shadow adds 4
  // once.
  EXPECT_EQ(styled, CSize(plain.cx + 2 + 4, plain.cy + 2 + 4)) << "thicker border and the shadow";
  tip.Draw(s.dc());
  const COLORREF back = ::GetSysColor(COLOR_INFOBK) & 0xFFFFFF;
  EXPECT_EQ(s.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(s.At(1, 1), RGB(0, 0, 0)) << "two-pixel border";
  EXPECT_EQ(s.At(2, 2), back);
  EXPECT_EQ(s.At(styled.cx - 2, styled.cy / 2), RGB(128, 128, 128)) << "shadow on the right";
  // The shading starts 4 pixels down, so row 1 of the right strip still has the window colour.
  EXPECT_EQ(s.At(styled.cx - 2, 1), ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF) << "the shadow starts below the top";
  const COLORREF ink = ::GetSysColor(COLOR_INFOTEXT) & 0xFFFFFF;
  EXPECT_GT(s.Count(CRect(4, 4, styled.cx - 8, 4 + plain.cy / 3), ink), 10) << "the title is drawn";
  EXPECT_GT(s.Count(CRect(4, styled.cy - 4 - plain.cy / 3, styled.cx - 8, styled.cy - 6), ink), 10) << "the last line is drawn";
  EXPECT_FALSE(tip.IsTipShown()) << "placed only";
}

TEST_F(TipWindowTest, ShowsBelowThePointAfterItsDelayAndHidesAgain) {
  tip.SetTipText("Buy", "Opens the order ticket");
  CPoint pt(30, 40);
  // 7 sets all three style bits. Delay and elapse are 0, so the tip shows at once and has no time
  // limit.
  ASSERT_TRUE(tip.ShowTipWindow(CtrlRect(true), pt, 7, 0, 0, 0, 1));
  EXPECT_TRUE(tip.IsTipShown());
  CRect wr;
  tip.GetWindowRect(&wr);
  CPoint screen = pt;
  view.ClientToScreen(&screen);
  EXPECT_EQ(wr.left, screen.x);
  EXPECT_GT(wr.top, screen.y) << "below the point";
  // Sending the message runs OnTimer directly, without waiting for the real tracking timer.
  tip.SendMessage(WM_TIMER, 3, 0);
  EXPECT_TRUE(tip.IsTipShown()) << "the cursor is still over the control";

  // The timer numbers must match kShowTimer, kElapseTimer and kTrackTimer in the implementation:
  // 1, 2 and 3.
  struct Case {
    const char* name;
    int delay, elapse;
    bool cursorInside;
    UINT timer;           // the timer that fires
    bool shownBefore, shownAfter;
  } cases[] = {{"delay", 300, 0, true, 1, false, true},
               {"elapse", 0, 500, true, 2, true, false},
               {"cursor left", 0, 0, false, 3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each call hides the tip and stops its timers first, so no case inherits the state of the one
    // before.
    ASSERT_TRUE(tip.ShowTipWindow(CtrlRect(c.cursorInside), pt, 0, c.delay, c.elapse));
    EXPECT_EQ(bool(tip.IsTipShown()), c.shownBefore);
    tip.SendMessage(WM_TIMER, c.timer, 0);
    EXPECT_EQ(bool(tip.IsTipShown()), c.shownAfter);
  }
  tip.HideTipWindow();
  EXPECT_FALSE(tip.IsTipShown());
}

}  // namespace
