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

// The chart tells the pane whether the cursor is over it, to the last pixel of its window; a
// window that keeps the base answer says no even with the cursor in its middle.
TEST_F(TickPaneTest, TheChartAnswersWhetherTheCursorIsOverIt) {
  Deal(sym_, 32400, 100500);
  Open(2);
  CTickChartWnd* chart = Chart();
  CTickChildWnd* other = pane_->GetChild(pane_->GetSlotKind(1));
  ASSERT_TRUE(chart && chart->m_hWnd);
  ASSERT_TRUE(other && other != chart && other->m_hWnd);
  RECT c, q;
  chart->GetWindowRect(&c);
  other->GetWindowRect(&q);
  ASSERT_LT(c.left, c.right);
  const struct {
    POINT at;
    BOOL chart, other;
  } cases[] = {
      {{(c.left + c.right) / 2, (c.top + c.bottom) / 2}, TRUE, FALSE},
      {{c.left, c.top}, TRUE, FALSE},
      {{c.right - 1, c.bottom - 1}, TRUE, FALSE},
      {{c.right, c.bottom - 1}, FALSE, FALSE},
      {{(q.left + q.right) / 2, (q.top + q.bottom) / 2}, FALSE, FALSE},
  };
  for (const auto& k : cases) {
    ASSERT_TRUE(::SetCursorPos(k.at.x, k.at.y));
    EXPECT_EQ(k.chart, chart->IsUnderCursor()) << k.at.x << "," << k.at.y;
    EXPECT_EQ(k.other, other->IsUnderCursor()) << k.at.x << "," << k.at.y;
  }
}
