/*
 * Drives the mark through injected callbacks in place of the system parameter and the frame's
 * command. The first two tests call Blink directly on a mark that has no window; the last creates
 * real windows and sends the messages.
 */
#include "miratholm/trade/view/CWarningMarkStatic.h"

#include <gtest/gtest.h>

#include "platform/xtp/CXTPControl.h"

namespace {

struct WarningMarkTest : ::testing::Test {
  WarningMarkTest() {
    mark.m_miniWarning = [this] { return mini; };
    mark.m_onClick = [this] { ++clicks; };
    bar.SetVisible(FALSE);
    mark.SetBarControl(&bar);
    mark.SetBarControl(nullptr);  // ignored
  }
  CWarningMarkStatic mark;
  // Destroyed before mark, which still holds its address; the mark's destructor does not use the
  // control.
  CXTPControlCustom bar;
  BOOL mini = TRUE;
  int clicks = 0;
};

TEST_F(WarningMarkTest, NoticesShowBlinkAndHideTheMark) {
  mark.OnNotice(1, TRUE);
  EXPECT_EQ(CWarningMarkStatic::kSteady, mark.GetState());
  EXPECT_EQ(10, mark.GetCountdown());
  EXPECT_TRUE(bar.IsVisible());
  // Half a second steady, then ten blink phases, then steady again.
  std::vector<int> states;
  // Eleven steps: one to leave the steady state uncounted, then ten that take the countdown from
  // 10 to 0.
  for (int i = 0; i < 11; i++) {
    mark.Blink();
    states.push_back(mark.GetState());
  }
  EXPECT_EQ((std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 4}), states);
  EXPECT_EQ(0, mark.GetCountdown());
  // A second notice while one blinks starts again at 10.
  mark.Blink(), mark.Blink();
  mark.OnNotice(3, TRUE);
  EXPECT_EQ(CWarningMarkStatic::kSteady, mark.GetState());
  EXPECT_EQ(10, mark.GetCountdown());
  // Ending a kind not shown changes nothing while others are active; the last end hides.
  mark.OnNotice(2, FALSE);
  // Kinds 1 and 3 remain; the end of kind 2 erased nothing.
  EXPECT_EQ(2u, mark.GetKinds().size());
  mark.OnNotice(1, FALSE);
  EXPECT_TRUE(bar.IsVisible());
  mark.OnNotice(3, FALSE);
  EXPECT_EQ(CWarningMarkStatic::kHidden, mark.GetState());
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(0, mark.GetCountdown());
}

TEST_F(WarningMarkTest, WithoutTheMiniParameterNoticesOnlyEnd) {
  mini = FALSE;
  mark.OnNotice(1, TRUE);
  EXPECT_EQ(CWarningMarkStatic::kHidden, mark.GetState());
  EXPECT_TRUE(mark.GetKinds().empty());
  mini = TRUE;
  mark.OnNotice(1, TRUE);
  // Switched off between start and end, to show that an end does not consult the parameter.
  mini = FALSE;
  mark.OnNotice(1, FALSE);
  EXPECT_EQ(CWarningMarkStatic::kHidden, mark.GetState());
  EXPECT_FALSE(bar.IsVisible());
}

TEST_F(WarningMarkTest, HoverAndClickOnTheWindow) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 100, 40), nullptr, 0));
  ASSERT_TRUE(mark.CreateEx(0, "STATIC", "", WS_CHILD | SS_NOTIFY, CRect(0, 0, 24, 24), &parent, 6300));
  mark.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(0, clicks);  // hidden: nothing
  mark.OnNotice(2, TRUE);
  // WS_VISIBLE is the window's own style bit, so it is set although the parent was never shown.
  EXPECT_TRUE(mark.GetStyle() & WS_VISIBLE);
  mark.SendMessage(WM_MOUSEHOVER, 0, 0);
  EXPECT_EQ(CWarningMarkStatic::kHovered, mark.GetState());
  // From kHovered a tick takes the counting branch, so 10 becomes 9 and the state becomes kBlinkA;
  // the WM_MOUSELEAVE below then changes nothing.
  mark.SendMessage(WM_TIMER, CWarningMarkStatic::kBlinkTimer, 0);  // hovering does not stop the blinking
  EXPECT_EQ(9, mark.GetCountdown());
  mark.SendMessage(WM_MOUSELEAVE, 0, 0);
  mark.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(1, clicks);
  COLORREF back, text;
  CWarningMarkStatic::StateColors(CWarningMarkStatic::kSteady, &back, &text);
  EXPECT_EQ(RGB(212, 20, 20), back);
  CWarningMarkStatic::StateColors(CWarningMarkStatic::kHidden, &back, &text);
  EXPECT_EQ(back, text);
  // The fixture's mark outlives the local parent, so both windows are destroyed here, child first.
  mark.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
