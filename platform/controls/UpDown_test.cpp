// Up-down controls: steps by mouse, held arrows and keys, what the parent is asked and told, the
// buddy's text and placement, and the framework wrapper.
#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"

#include "platform/controls/controls_testutil.h"
#include "platform/controls/UpDown_testutil.h"

using namespace ctltest;
using namespace updown_fixture;

namespace {

TEST_F(UpDownTest, ArrowsAskThenMoveThenTellWithinTheRange) {
  struct Case {
    DWORD style;
    int min, max, pos;
    bool up;
    std::pair<int, int> asked;
    int after;
  } cases[] = {
      {0, 0, 10, 0, true, {0, 1}, 1},
      {0, 0, 10, 0, false, {0, -1}, 0},            // stops at the end
      {0, 10, 0, 5, true, {5, -1}, 4},             // a reversed range: Up lowers
      {UDS_WRAP, 0, 3, 3, true, {3, 1}, 0},        // wraps around
      {UDS_WRAP, 0, 3, 0, false, {0, -1}, 3},
      {UDS_HORZ, 0, 10, 5, true, {5, 1}, 6},       // horizontal: the right half is Up
  };
  for (const Case& c : cases) {
    HWND u = Spin(c.style);
    SendMessageA(u, UDM_SETRANGE32, static_cast<WPARAM>(c.min), c.max);
    // The position is clamped to the range in force, so the range is set first.
    SendMessageA(u, UDM_SETPOS32, 0, c.pos);
    Listen();
    asked_.clear();
    told_.clear();
    ended_ = 0;
    bool horz = c.style & UDS_HORZ;
    // The control is 16 by 30, so its halves meet at x = 8 or y = 15; each click lands well inside
    // one of them.
    int x = horz ? (c.up ? 12 : 3) : 8, y = horz ? 15 : (c.up ? 3 : 27);
    Click(u, x, y);
    EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{c.asked})) << c.style << " " << c.pos;
    // The parent is told even when the position stays put: in the second case 0 - 1 is clamped to
    // 0 and 0 is still sent.
    EXPECT_EQ(told_, std::vector<int>{c.after}) << c.style << " " << c.pos;
    // Releasing the capture does not end the press twice, because the held arrow is cleared before
    // that.
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(Pos(u), c.after);
    if (horz) {
      // One message carries SB_THUMBPOSITION, the other SB_ENDSCROLL.
      EXPECT_EQ(usertest::Of(WM_HSCROLL, parent_).size(), 2u);
    }
    DestroyWindow(u);
  }
}

TEST_F(UpDownTest, TheDefaultRangeRunsFromAHundredDownToZero) {
  HWND u = Spin();
  // The low word holds the maximum, 0, and the high word the minimum, 100.
  EXPECT_EQ(SendMessageA(u, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
  Click(u, 8, 27);
  EXPECT_EQ(Pos(u), 1) << "Down moves toward the minimum, 100";
}

TEST_F(UpDownTest, TheParentMayRefuseAStep) {
  HWND u = Spin();
  SendMessageA(u, UDM_SETRANGE32, 0, 10);
  refuse_ = true;
  Listen();
  Click(u, 8, 3);
  EXPECT_EQ(asked_.size(), 1u);
  // A refused step returns before the position is changed or WM_VSCROLL is sent.
  EXPECT_TRUE(told_.empty());
  EXPECT_EQ(Pos(u), 0);
}

TEST_F(UpDownTest, HeldArrowsRepeatFasterWithTime) {
  HWND u = Spin();
  SendMessageA(u, UDM_SETRANGE32, 0, 1000);
  UDACCEL accel[] = {{0, 1}, {1, 10}};
  EXPECT_TRUE(SendMessageA(u, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
  Listen();
  // The ticks are sent by hand, and the control counts held time from ticks, not from a clock, so
  // the test needs no waiting.
  Mouse(u, 8, 3, USER_MOUSE_LDOWN);
  // The first tick comes after 500 ms, the others every 100 ms: the steps turn to 10 at 1 s.
  for (int i = 0; i < 8; ++i) SendMessageA(u, WM_TIMER, kUpDownRepeatTimer, 0);
  Mouse(u, 8, 3, USER_MOUSE_LUP, 10);
  // The press itself gives 1. Ticks at 500 to 900 ms add 1 each, up to 6; those at 1000, 1100 and
  // 1200 ms add 10 each, up to 36.
  EXPECT_EQ(told_, (std::vector<int>{1, 2, 3, 4, 5, 6, 16, 26, 36}));
  SendMessageA(u, WM_TIMER, kUpDownRepeatTimer, 0);
  EXPECT_EQ(Pos(u), 36) << "no steps once let go";
  UDACCEL back[4] = {};
  EXPECT_EQ(SendMessageA(u, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(back)), 2);
  EXPECT_EQ(back[1].nInc, 10u);
}

TEST_F(UpDownTest, ABuddyShowsTheNumberTakesTheArrowKeysAndGivesUpRoom) {
  // The edit must exist before the up-down, which looks for its automatic buddy while handling
  // WM_CREATE.
  HWND e = Make(WC_EDIT, "", WS_BORDER | ES_AUTOHSCROLL, {10, 10, 110, 34}, 1);
  WNDPROC editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(e, GWLP_WNDPROC));
  HWND u = CreateWindowExA(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                           0, 0, 16, 0, parent_, reinterpret_cast<HMENU>(2), nullptr, nullptr);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(u, UDM_GETBUDDY, 0, 0)), e);
  EXPECT_EQ(Text(e), "0");
  RECT er, ur;
  GetWindowRect(e, &er);
  GetWindowRect(u, &ur);
  EXPECT_EQ(ur.right, kParentX + 110) << "the pair keeps the buddy's old rectangle";
  EXPECT_EQ(ur.bottom - ur.top, 24);
  // The edit is 100 wide and gives up 16 - 1 = 15, so it spans 10 to 95 and the up-down 94 to 110,
  // sharing one pixel.
  EXPECT_EQ(er.right, ur.left + 1) << "over the buddy's border";
  SendMessageA(u, UDM_SETRANGE32, 0, 100000);
  SetFocus(e);
  SetWindowTextA(e, "1234");
  Press(VK_UP);
  EXPECT_EQ(Text(e), "1,235") << "the typed value is where the step starts";
  Press(VK_DOWN);
  Press(VK_DOWN);
  // The separator is skipped when the text is read back, so "1,235" steps down to 1234 and then
  // 1233.
  EXPECT_EQ(Text(e), "1,233");
  SetWindowTextA(e, "12x");
  EXPECT_NE(HIWORD(SendMessageA(u, UDM_GETPOS, 0, 0)), 0) << "no number in the buddy";
  // Changing the base returns the old one and rewrites the buddy's text from the stored position,
  // which replaces "12x".
  EXPECT_EQ(SendMessageA(u, UDM_SETBASE, 16, 0), 10);
  SendMessageA(u, UDM_SETPOS32, 0, 255);
  EXPECT_EQ(Text(e), "0x00FF");
  // Going away gives the buddy its own procedure back.
  DestroyWindow(u);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(e, GWLP_WNDPROC)), editProc);
  Press(VK_UP);
  // The key now reaches the edit's own procedure, so the number stays as it was.
  EXPECT_EQ(Text(e), "0x00FF");
}

TEST_F(UpDownTest, ABuddyMayGoFirst) {
  HWND e = Make(WC_EDIT, "", ES_AUTOHSCROLL, {10, 10, 110, 34}, 1);
  HWND u = Spin(UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_SETBUDDYINT);
  SendMessageA(u, UDM_SETRANGE32, 0, 5000);
  SendMessageA(u, UDM_SETBUDDY, reinterpret_cast<WPARAM>(e), 0);
  SendMessageA(u, UDM_SETPOS32, 0, 4321);
  EXPECT_EQ(Text(e), "4321");
  DestroyWindow(e);
  // The hooked edit clears the up-down's buddy handle when it gets WM_NCDESTROY.
  EXPECT_EQ(SendMessageA(u, UDM_GETBUDDY, 0, 0), 0);
  Click(u, 8, 3);
  // The position lives in the control as well as in the text, so stepping goes on from 4321
  // without a buddy.
  EXPECT_EQ(Pos(u), 4322);
}

}  // namespace
