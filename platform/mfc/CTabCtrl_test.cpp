// The tab control: items by message, selection by click and key with the parent's veto,
// geometry (sizes, padding, minimum width, the display rectangle), and scrolling of a row of
// tabs that does not fit.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/TabCtrl_testutil.h"

using namespace usertest;
using namespace tabctrl_fixture;

namespace {

TEST_F(TabCtrlTest, FrameworkWrapperInsertsAndComesFromGetDlgItem) {
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 60), CWnd::FromHandle(parent), 40));
  EXPECT_EQ(tabs.InsertItem(0, "A"), 0);
  EXPECT_EQ(tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, "B", 0, 77), 1);
  TCITEM it = {};
  it.mask = TCIF_PARAM;
  tabs.GetItem(1, &it);
  EXPECT_EQ(it.lParam, 77);
  EXPECT_TRUE(CWnd::FromHandle(parent)->GetDlgItem(40) == &tabs);
  // Tips of tabs: the tab control relays its mouse moves to the control it was given.
  ControlsRegisterClasses();
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(CWnd::FromHandle(parent)));
  tabs.SetToolTips(&tip);
  EXPECT_EQ(tabs.GetToolTips(), &tip);
  CRect r;
  tabs.GetItemRect(1, &r);
  ASSERT_TRUE(tip.AddTool(&tabs, "second tab", &r, 5));
  tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 2, r.top + 2));
  tip.SendMessage(WM_TIMER, TOOLTIP_TIMER_SHOW);
  EXPECT_TRUE(tip.IsWindowVisible());
  tip.DestroyWindow();
  HWND raw = Make(0, 100, 41);
  ASSERT_NE(raw, nullptr);
  EXPECT_TRUE(CWnd::FromHandle(parent)->GetDlgItem(41)->IsKindOf(RUNTIME_CLASS(CTabCtrl)));
}

}  // namespace
