// The notification-area icon where there is no notification area: every call succeeds and the
// state reads back; an animation steps through its frames and ends on the icon it started from.
#include "platform/xtp/CXTTrayIcon.h"

#include <gtest/gtest.h>

#include "platform/user/user_testutil.h"

namespace {

class TrayIconTest : public usertest::UserTest {};

TEST_F(TrayIconTest, CallsSucceedTheStateReadsBackAndAnimationReturnsToItsIcon) {
  CXTTrayIcon tray;
  ASSERT_TRUE(tray.Create("Session", 0, nullptr, 0, 2, 1940));
  EXPECT_TRUE(tray.IsIconShown());
  EXPECT_EQ(std::string(tray.GetTooltipText()), "Session");
  EXPECT_EQ(tray.GetMenuID(), 2u);
  HDC screen = ::GetDC(nullptr);
  HBITMAP color = ::CreateCompatibleBitmap(screen, 16, 16), mask = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  ICONINFO ii = {TRUE, 0, 0, mask, color};
  HICON base = ::CreateIconIndirect(&ii);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(tray.SetIcon(base));
  EXPECT_TRUE(tray.SetIcon(6688u));  // no such resource here: the icon stays
  EXPECT_EQ(tray.GetIcon(), base);
  EXPECT_TRUE(tray.SetTooltipText("Connected"));
  EXPECT_EQ(std::string(tray.GetTooltipText()), "Connected");
  EXPECT_TRUE(tray.ShowBalloonTip("Order filled", "Session", NIIF_INFO, 10));
  EXPECT_EQ(std::string(tray.GetBalloonText()), "Order filled");
  EXPECT_TRUE(tray.ShowBalloonTip(""));
  EXPECT_EQ(std::string(tray.GetBalloonText()), "");
  const UINT frames[] = {159, 160};
  EXPECT_TRUE(tray.SetAnimationIcons(frames, 2));
  EXPECT_TRUE(tray.StartAnimation(200));
  EXPECT_TRUE(tray.IsAnimating());
  tray.SendMessage(WM_TIMER, 1);
  tray.StopAnimation();
  EXPECT_FALSE(tray.IsAnimating());
  EXPECT_EQ(tray.GetIcon(), base);
  EXPECT_TRUE(tray.HideIcon());
  EXPECT_FALSE(tray.IsIconShown());
  EXPECT_TRUE(tray.RemoveIcon());
  tray.DestroyWindow();
  ::DestroyIcon(base);
}

}  // namespace
