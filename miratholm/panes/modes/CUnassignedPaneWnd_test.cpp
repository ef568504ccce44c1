// The unassigned pane on a page: its name button's size follows the width, the frame blinks
// with the timer and stops while a border is dragged, and a click or Enter asks the focused
// frame for the set-up wizard.
#include "miratholm/panes/modes/CUnassignedPaneWnd.h"

#include <gtest/gtest.h>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"

namespace {

class UnassignedPaneTest : public modepane_test::Fixture {};

// The application's readiness as the common host tells it, for one scope.
class ReadyHost : public ICommonHost {
 public:
  explicit ReadyHost(BOOL ready) : m_previous(GetCommonHost()), m_ready(ready) { SetCommonHost(this); }
  ~ReadyHost() override { SetCommonHost(m_previous); }
  BOOL IsAppReady() override { return m_ready; }

 private:
  ICommonHost* m_previous;
  BOOL m_ready;
};

TEST_F(UnassignedPaneTest, TheButtonBlinksAndAsksTheFocusedFrameForTheWizard) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({0, 0, 4, 4}));
  auto* pane = dynamic_cast<CUnassignedPaneWnd*>(Pane(0));
  ASSERT_NE(pane, nullptr);
  // The largest of 10, 20 and 32 points whose name fits two thirds of the width.
  const int wide = pane->CachedFontSize();
  EXPECT_TRUE(wide == kFontSizes[0] || wide == kFontSizes[8] || wide == kFontSizes[kFontSizeCount - 1]);
  pane->MoveWindow(0, 0, 30, 100, TRUE);
  EXPECT_EQ(pane->CachedFontSize(), kFontSizes[0]);  // nothing fits: 10 points all the same
  pane->MoveWindow(0, 0, 490, 340, TRUE);
  EXPECT_GE(pane->CachedFontSize(), wide);
  const int blink = pane->BlinkState();
  pane->SendMessage(WM_TIMER, CUnassignedPaneWnd::kBlinkTimer, 0);
  EXPECT_NE(pane->BlinkState(), blink);
  pane->SendMessage(WM_TIMER, CUnassignedPaneWnd::kBlinkTimer, 0);
  EXPECT_EQ(pane->BlinkState(), blink);

  // The wizard command goes to the frame only while it is the focused one.
  CPaneFrame* frame = view_.GetPaneFrame(0);
  CPaneFrame* other = view_.GetPaneFrame(1);
  ASSERT_TRUE(frame && other);
  auto countWizards = [&] {
    MSG m;
    int n = 0;
    while (::PeekMessageA(&m, frame->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (LOWORD(m.wParam) == CUnassignedPaneWnd::kCmdModeWizard) ++n;
    return n;
  };
  view_.ActivatePaneFrameOf(other);
  countWizards();
  pane->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(countWizards(), 0);
  view_.ActivatePaneFrameOf(frame);
  countWizards();
  pane->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(countWizards(), 1);
}

// Before the application is ready a click neither focuses the pane's frame nor asks for the
// wizard; once ready, the first click focuses and the next asks.
TEST_F(UnassignedPaneTest, AClickWaitsForTheApplicationToBeReady) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({0, 0}));
  auto* pane = dynamic_cast<CUnassignedPaneWnd*>(Pane(0));
  ASSERT_NE(pane, nullptr);
  CPaneFrame* frame = view_.GetPaneFrame(0);
  CPaneFrame* other = view_.GetPaneFrame(1);
  ASSERT_TRUE(frame && other);
  auto wizards = [&] {
    MSG m;
    int n = 0;
    while (::PeekMessageA(&m, frame->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (LOWORD(m.wParam) == CUnassignedPaneWnd::kCmdModeWizard) ++n;
    return n;
  };
  view_.ActivatePaneFrameOf(other);
  wizards();
  {
    ReadyHost notReady(FALSE);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(view_.GetActivePaneFrame(), other);
    view_.ActivatePaneFrameOf(frame);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(wizards(), 0);
    view_.ActivatePaneFrameOf(other);
  }
  ReadyHost ready(TRUE);
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(view_.GetActivePaneFrame(), frame);
  EXPECT_EQ(wizards(), 0);
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(wizards(), 1);
}

}  // namespace
