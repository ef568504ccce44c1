// The toolbar host control hands clicks and hot tracking to its window as mouse messages, and
// does nothing harmful once that window is gone.
#include "miratholm/frame/ToolbarHostControl.h"

#include <gtest/gtest.h>

#include "platform/user/user_testutil.h"

namespace {

class ToolbarHostTest : public usertest::UserTest {};

TEST_F(ToolbarHostTest, ClickAndHotTrackingBecomeMouseMessagesOfTheHostedWindow) {
  HWND top = Top();
  HWND hosted = Child(top, {0, 0, 24, 24});
  ASSERT_NE(hosted, nullptr);
  CToolbarHostControl control;
  control.SetControl(CWnd::FromHandle(hosted));
  usertest::Log::Get().Clear();
  control.OnClick();
  control.OnSetSelected(TRUE);
  EXPECT_TRUE(control.GetSelected());
  control.OnSetSelected(FALSE);
  EXPECT_FALSE(control.GetSelected());
  const auto down = usertest::Of(WM_LBUTTONDOWN, hosted);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].lp, 0);
  EXPECT_EQ(usertest::Of(WM_MOUSEHOVER, hosted).size(), 1u);
  EXPECT_EQ(usertest::Of(WM_MOUSELEAVE, hosted).size(), 1u);
  // The window gone: a click does nothing, and selecting only sends the leave to a dead handle.
  ::DestroyWindow(hosted);
  usertest::Log::Get().Clear();
  control.OnClick();
  control.OnSetSelected(TRUE);
  EXPECT_FALSE(control.GetSelected());
  EXPECT_TRUE(usertest::Of(WM_LBUTTONDOWN, hosted).empty());
  EXPECT_TRUE(usertest::Of(WM_MOUSEHOVER, hosted).empty());
  control.SetControl(nullptr);
}

}  // namespace
