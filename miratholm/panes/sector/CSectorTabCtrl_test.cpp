// The measures' strip: three tabs with the rotation button, one without it in the national-index
// view, and the tab of the settings' type selected.
#include "miratholm/panes/sector/CSectorTabCtrl.h"

#include <gtest/gtest.h>

#include "miratholm/common/controls/ControlsTestSupport.h"

namespace {

TEST(SectorTabCtrl, TheNationalIndexViewHasOneMeasureAndNoRotation) {
  controlstest::SchemeHost host;
  ASSERT_TRUE(controlstest::StartSchemeControlsTest(host, 0));
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 60, nullptr, nullptr));
  CSectorTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 18), &parent, 9400));
  // The rotation button is the strip's child 4.
  auto rotation = [&] {
    CWnd* button = tabs.GetDlgItem(4);
    return button != nullptr && button->IsWindowVisible();
  };
  struct Case {
    BOOL national;
    int type;
    int tabs, selected;
    bool rotation;
  } cases[] = {
      {FALSE, 3, 3, 2, true},
      {TRUE, 2, 1, -1, false},  // no tab of type 2: the refilled strip selects nothing
      {FALSE, 2, 3, 1, true},
      {FALSE, 4, 3, -1, true},
  };
  for (const Case& c : cases) {
    tabs.ResetTabs(c.national, c.type);
    tabs.RecalcLayout();
    EXPECT_EQ(c.tabs, tabs.GetTabCount()) << c.national << " " << c.type;
    EXPECT_EQ(c.selected, tabs.GetCurSel()) << c.national << " " << c.type;
    EXPECT_EQ(c.rotation, rotation()) << c.national << " " << c.type;
  }
  CString first;
  ASSERT_TRUE(first.LoadString(40311));
  EXPECT_EQ(first, tabs.GetTabLabel(0));
  tabs.DestroyWindow();
  parent.DestroyWindow();
  SetPaintHost(nullptr);
  DisplayShutdown();
}

}  // namespace
