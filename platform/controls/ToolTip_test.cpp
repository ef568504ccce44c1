// The tool-tip control: tools hit by relayed mouse messages, the show and pop timers (fired by
// hand, so nothing waits on the clock), text asked of the tool's window, tracking tools, and the
// framework's tips of windows that enable them.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"
#include "platform/controls/ToolTip_testutil.h"

using namespace usertest;
using namespace tooltip_fixture;

namespace {

// Follows one tip control through its ordinary life. The order matters: each step starts from the
// current tool that the step before left behind.
TEST_F(ToolTipTest, RelayedMovesShowTheToolsTextAfterTheDelayAndClicksHideIt) {
  ASSERT_TRUE(Add(1, {0, 0, 50, 50}, const_cast<char*>("Bid price")));
  ASSERT_TRUE(Add(2, {60, 0, 120, 50}, const_cast<char*>("Ask price")));
  EXPECT_FALSE(Add(1, {0, 0, 5, 5}, const_cast<char*>("again"))) << "one tool per window and id";
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  // Enters the first tool, which only starts the show timer.
  Relay(WM_MOUSEMOVE, 10, 10);
  EXPECT_EQ(Shown(), "") << "nothing before the initial delay";
  Fire(TOOLTIP_TIMER_SHOW);
  EXPECT_EQ(Shown(), "Bid price");
  RECT wr;
  GetWindowRect(tip, &wr);
  EXPECT_GT(wr.right - wr.left, 10);
  Relay(WM_MOUSEMOVE, 70, 10);  // to the next tool: the tip goes, then comes with the new text
  EXPECT_EQ(Shown(), "");
  Fire(TOOLTIP_TIMER_SHOW);
  EXPECT_EQ(Shown(), "Ask price");
  Relay(WM_LBUTTONDOWN, 70, 10);
  EXPECT_EQ(Shown(), "");
  // The click left the second tool current, so the pointer has to enter another tool before a new
  // delay starts.
  Relay(WM_MOUSEMOVE, 10, 10);
  Fire(TOOLTIP_TIMER_SHOW);
  Fire(TOOLTIP_TIMER_POP);
  EXPECT_EQ(Shown(), "") << "the auto-pop";
  Relay(WM_MOUSEMOVE, 200, 100);  // over no tool
  Fire(TOOLTIP_TIMER_SHOW);
  EXPECT_EQ(Shown(), "");
  // Updating the text, deactivating, deleting.
  TOOLINFOA ti = {sizeof(ti), 0, owner, 1, {}, nullptr, const_cast<char*>("Last price"), 0, nullptr};
  // The tool is found by owner and id 1. No tip is up at this point, so only the stored text
  // changes.
  SendMessageA(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
  // The move to (200, 100) left no tool current, so this one counts as entering the tool again.
  Relay(WM_MOUSEMOVE, 11, 11);
  Fire(TOOLTIP_TIMER_SHOW);
  EXPECT_EQ(Shown(), "Last price");
  SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
  EXPECT_EQ(Shown(), "");
  Relay(WM_MOUSEMOVE, 12, 12);
  Fire(TOOLTIP_TIMER_SHOW);
  EXPECT_EQ(Shown(), "") << "an inactive control shows nothing";
  SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
  // Deletion looks at the window and id alone, so the structure from the text update serves again.
  SendMessageA(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(ToolTipTest, CallbackTextIsAskedOfTheToolsWindow) {
  std::vector<UINT> codes;
  // Answers WM_NOTIFY in the owner's place and records the codes in order of arrival.
  SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m != WM_NOTIFY) return false;
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    codes.push_back(hdr->code);
    if (hdr->code == TTN_NEEDTEXT) {
      auto* di = reinterpret_cast<NMTTDISPINFOA*>(lp);
      // lpszText stays null, which makes the control take the text from szText.
      snprintf(di->szText, sizeof di->szText, "tool %d", static_cast<int>(hdr->idFrom));
    }
    *r = 0;
    // The zero result set above also answers TTN_SHOW and lets the tip keep its own position.
    return true;
  });
  ASSERT_TRUE(Add(7, {0, 0, 50, 50}, LPSTR_TEXTCALLBACK));
  Relay(WM_MOUSEMOVE, 5, 5);
  Fire(TOOLTIP_TIMER_SHOW);
  EXPECT_EQ(Shown(), "tool 7");
  SendMessageA(tip, TTM_POP, 0, 0);
  EXPECT_EQ(Shown(), "");
  // The text is asked for before TTN_SHOW, because an empty answer would mean no showing at all.
  EXPECT_EQ(codes, (std::vector<UINT>{TTN_NEEDTEXT, TTN_SHOW, TTN_POP}));
  EXPECT_EQ(SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 500), -1);
  EXPECT_EQ(SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), 500);
  // The automatic setting derives the others from 200: ten times for the auto-pop, a fifth for the
  // reshow.
  SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(200, 0));
  EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 200);
  EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2000);
  EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 40);
}

TEST_F(ToolTipTest, TrackingToolsShowWhereAndWhenTheProgramSays) {
  // An empty rectangle is enough, since hit testing passes over tracking tools.
  ASSERT_TRUE(Add(3, {}, const_cast<char*>("tracked"), TTF_TRACK | TTF_ABSOLUTE));
  TOOLINFOA ti = {sizeof(ti), 0, owner, 3, {}, nullptr, nullptr, 0, nullptr};
  // Placed before activation, so the tip first appears at the stored position.
  SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(150, 160));
  SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(Shown(), "tracked");
  RECT wr;
  GetWindowRect(tip, &wr);
  EXPECT_EQ(wr.left, 150);
  EXPECT_EQ(wr.top, 160);
  SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(170, 180));
  GetWindowRect(tip, &wr);
  EXPECT_EQ(wr.left, 170);
  // Without tracking, this click would hide the tip.
  Relay(WM_LBUTTONDOWN, 1, 1);
  Fire(TOOLTIP_TIMER_POP);
  EXPECT_EQ(Shown(), "tracked") << "relayed input and the auto-pop leave a tracking tip alone";
  SendMessageA(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(Shown(), "");
}

}  // namespace
