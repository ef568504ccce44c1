// The tick pane under the mouse: the cursor's own requests keep the symbol text's underline in
// step with the point, as mouse moves do.
#include <gtest/gtest.h>

#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

TEST_F(TickPaneTest, ACursorRequestFollowsTheSymbolText) {
  Deal(sym_, 32400, 100500);
  Open(2);
  const RECT r = pane_->GetSymbolTextRect();
  ASSERT_GT(r.right, r.left);
  const struct {
    POINT at;
    BOOL hover;
  } kCases[] = {{{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, TRUE}, {{r.right + 60, 300}, FALSE}};
  for (const auto& c : kCases) {
    CPoint screen(c.at.x, c.at.y);
    pane_->ClientToScreen(&screen);
    ASSERT_TRUE(::SetCursorPos(screen.x, screen.y));
    pane_->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pane_->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(c.hover, pane_->IsSymbolHover()) << c.at.x << "," << c.at.y;
  }
}
