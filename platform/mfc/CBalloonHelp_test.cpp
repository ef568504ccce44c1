// The help balloon: placed with its tail's tip on the anchor (above and right of it, below or
// left where the work area ends), shown without taking the activation, in the tool-tip colours
// unless told otherwise, and gone after its time-out or a click, leaving its object to its owner.
#include "platform/mfc/CBalloonHelp.h"

#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"

namespace {

class BalloonHelpTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(parent_.Attach(Top(WS_POPUP | WS_VISIBLE, {100, 100, 700, 500})));
    ::SetActiveWindow(parent_.m_hWnd);
  }
  void TearDown() override {
    parent_.Detach();
    UserTest::TearDown();
  }
  CWnd parent_;
};

TEST_F(BalloonHelpTest, TheTailPointsAtTheAnchorFromWhereverTheBoxFits) {
  RECT work{};
  ASSERT_TRUE(::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  const struct {
    CPoint anchor;  // parent client coordinates
    bool below, left;
  } cases[] = {
      {{200, 200}, false, false},
      {{200, 2 - 100 + static_cast<int>(work.top)}, true, false},
      {{static_cast<int>(work.right) - 100 - 3, 200}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.anchor.x << "," << c.anchor.y);
    CBalloonHelp balloon;
    ASSERT_TRUE(balloon.Create("CDP", "Upper line\nof the day", c.anchor, 0, &parent_));
    ASSERT_TRUE(balloon.IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), parent_.m_hWnd) << "the balloon takes no activation";
    EXPECT_EQ(balloon.GetAnchor(), CPoint(c.anchor.x + 100, c.anchor.y + 100));
    EXPECT_EQ(balloon.IsBelowAnchor() != FALSE, c.below);
    CRect win;
    balloon.GetWindowRect(&win);
    const CRect box = balloon.GetBoxRect();
    EXPECT_EQ(c.below ? win.top : win.bottom, balloon.GetAnchor().y);
    EXPECT_EQ(box.Height() + CBalloonHelp::kTail, win.Height());
    if (c.left) EXPECT_GT(balloon.GetAnchor().x, win.right - 2 * CBalloonHelp::kTail);
    else EXPECT_EQ(win.left + CBalloonHelp::kTail, balloon.GetAnchor().x);
    EXPECT_LE(win.right, work.right);
    EXPECT_GE(win.top, work.top);
    // The shape: the box and the tail's tip, nothing beside the tail.
    CRgn shape;
    shape.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(balloon.m_hWnd, static_cast<HRGN>(shape.GetSafeHandle())), ERROR);
    const CPoint tip(balloon.GetAnchor().x - win.left, c.below ? 0 : win.Height() - 1);
    EXPECT_TRUE(shape.PtInRegion(box.CenterPoint()));
    EXPECT_TRUE(shape.PtInRegion(tip));
    EXPECT_FALSE(shape.PtInRegion(CPoint(c.left ? 0 : win.Width() - 1, tip.y)));
  }
}

TEST_F(BalloonHelpTest, ItClosesAfterItsTimeOutOrAClickAndNeedsAParent) {
  CBalloonHelp balloon;
  EXPECT_EQ(balloon.GetBackgroundColor(), ::GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(balloon.GetForegroundColor(), ::GetSysColor(COLOR_INFOTEXT));
  EXPECT_FALSE(balloon.Create("t", "b", CPoint(10, 10), 0, nullptr));
  balloon.SetBackgroundColor(RGB(1, 2, 3));
  balloon.SetTimeout(2000);
  ASSERT_TRUE(balloon.Create("t", "b", CPoint(10, 10), 0, &parent_, CString(), 0));
  EXPECT_EQ(balloon.GetTimeout(), 2000u);
  EXPECT_EQ(balloon.GetBackgroundColor(), RGB(1, 2, 3));
  EXPECT_STREQ(balloon.GetTitle(), "t");
  EXPECT_STREQ(balloon.GetContent(), "b");
  balloon.SendMessage(WM_TIMER, CBalloonHelp::kTimeoutTimer + 1, 0);
  EXPECT_NE(balloon.GetSafeHwnd(), nullptr) << "another timer is not its time-out";
  balloon.SendMessage(WM_TIMER, CBalloonHelp::kTimeoutTimer, 0);
  EXPECT_EQ(balloon.GetSafeHwnd(), nullptr);
  // A time-out given to Create wins; a click ends it too, and it can be shown again.
  ASSERT_TRUE(balloon.Create("t", "b", CPoint(10, 10), 0, &parent_, CString(), 500));
  EXPECT_EQ(balloon.GetTimeout(), 500u);
  balloon.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(balloon.GetSafeHwnd(), nullptr);
}

}  // namespace
