// The tick pane's keys that the page hands it first.
#include <gtest/gtest.h>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// The tab-stepping character of the key scheme is the pane's: Space with scheme 0, "*" with 1;
// other characters and other messages are not.
TEST_F(TickPaneTest, ThePaneKeepsItsTabSteppingCharacter) {
  Open(2);
  const struct {
    int scheme;
    UINT message;
    WPARAM key;
    BOOL wanted;
  } kCases[] = {{0, WM_CHAR, ' ', TRUE},  {0, WM_CHAR, '*', FALSE},    {1, WM_CHAR, '*', TRUE},
                {1, WM_CHAR, ' ', FALSE}, {0, WM_KEYDOWN, ' ', FALSE}, {0, WM_CHAR, 'a', FALSE}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.scheme << " " << c.message << " " << c.key);
    GetSysParam().SetKeyBoardType(c.scheme);
    MSG msg = {};
    msg.hwnd = pane_->m_hWnd;
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(c.wanted, pane_->WantsKey(&msg));
  }
  GetSysParam().SetKeyBoardType(0);
  EXPECT_FALSE(pane_->WantsKey(nullptr));
}
