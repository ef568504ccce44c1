// Input: activation and focus messages, mouse routing (hit testing, activation by click, double
// clicks, capture, leave and hover tracking, wheel), keys and TranslateMessage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

using namespace usertest;
using Strings = std::vector<std::string>;

namespace {

// Coordinates are screen pixels. The two zeros are the modifier keys and the wheel delta, so the
// wheel test calls UserInjectMouse itself. Injecting queues the input; a test must Pump before it
// looks for the messages in the log.
void Inject(int x, int y, UINT action, DWORD t = 0) { UserInjectMouse(x, y, action, 0, 0, t); }

// The caller gives the time because double-click detection compares it with the previous press.
// Clicks meant to be separate are spaced well beyond the double-click time, as with 1000 and 5000
// in the activation test. The release follows one millisecond after the press.
void Click(int x, int y, DWORD t) {
  Inject(x, y, USER_MOUSE_LDOWN, t);
  Inject(x, y, USER_MOUSE_LUP, t + 1);
}

// Returns v.size() when the name is missing. A chain of "less than" checks that ends below
// t.size() therefore proves both the order and the presence of the names in it.
size_t IndexOf(const Strings& v, const std::string& s) {
  return static_cast<size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

// chars holds the bytes the key types, in the ANSI code page, and may be more than one for a
// double-byte character. Releases and keys without text pass null, which gives a length of 0.
void Key(UINT vk, bool down, const char* chars = nullptr) {
  UserInjectKey(vk, down, chars, chars ? static_cast<int>(strlen(chars)) : 0);
}

}  // namespace

class InputTest : public UserTest {
 protected:
  // The pointer is taken out of the program's windows before the test body runs, so hit testing,
  // leave tracking and cursor setting start with no window under it.
  void SetUp() override {
    UserTest::SetUp();
    Inject(-1000, -1000, USER_MOUSE_LEAVE);
  }
  // The pointer leaves before the base class tears down, so that the next test does not inherit a
  // position from this one.
  void TearDown() override {
    Inject(-1000, -1000, USER_MOUSE_LEAVE);
    UserTest::TearDown();
  }
};

TEST_F(InputTest, ShowingATopLevelActivatesAndFocusesIt) {
  HWND w = Top(WS_OVERLAPPEDWINDOW);
  Log::Get().Clear();
  ShowWindow(w, SW_SHOW);
  // Activation and focus happen inside the position change, between WM_WINDOWPOSCHANGING and
  // WM_WINDOWPOSCHANGED. No paint message appears yet, because painting waits for the message
  // loop.
  EXPECT_EQ(Names(w), (Strings{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_ACTIVATEAPP", "WM_NCACTIVATE",
                               "WM_ACTIVATE", "WM_SETFOCUS", "WM_WINDOWPOSCHANGED"}));
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetForegroundWindow(), w);
  EXPECT_EQ(GetFocus(), w);
  auto act = Of(WM_ACTIVATE, w);
  // WA_ACTIVE, not WA_CLICKACTIVE: the window was activated by a call and not by the mouse.
  EXPECT_EQ(LOWORD(act[0].wp), WA_ACTIVE);
  // Then the frame and background are painted.
  Log::Get().Clear();
  Pump();
  EXPECT_EQ(Names(w), (Strings{"WM_PAINT", "WM_NCPAINT", "WM_ERASEBKGND"}));
}

TEST_F(InputTest, ActivationMovesBetweenTopLevels) {
  HWND a = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND b = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_EQ(GetActiveWindow(), b);
  Log::Get().Clear();
  EXPECT_EQ(SetActiveWindow(a), b);
  Strings t = Trace({{a, "a"}, {b, "b"}});
  // The order is fixed: the window first rises in the stacking order, then the old one is
  // deactivated, then the new one activated, and the focus moves last. A handler of WM_ACTIVATE
  // thus runs before the focus has changed.
  EXPECT_EQ(t, (Strings{"WM_WINDOWPOSCHANGING@a", "WM_WINDOWPOSCHANGED@a", "WM_NCACTIVATE@b", "WM_ACTIVATE@b",
                        "WM_NCACTIVATE@a", "WM_ACTIVATE@a", "WM_KILLFOCUS@b", "WM_SETFOCUS@a"}));
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);  // a came to the top
  auto act = Of(WM_ACTIVATE, b);
  EXPECT_EQ(LOWORD(act[0].wp), WA_INACTIVE);
  // For WM_ACTIVATE lParam names the other window of the pair, here the one gaining activation.
  EXPECT_EQ(reinterpret_cast<HWND>(act[0].lp), a);
  // The program stayed active: no WM_ACTIVATEAPP. Leaving the desktop's focus ends that.
  EXPECT_TRUE(Of(WM_ACTIVATEAPP).empty());
  Log::Get().Clear();
  // Plays the display back end reporting that the desktop's focus went to another program. The
  // effect is seen after the Pump that follows: no active window, no focus, and one WM_ACTIVATEAPP
  // with FALSE.
  UserBackendFocus(a, FALSE);
  Pump();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Of(WM_ACTIVATEAPP, a).size(), 1u);
  EXPECT_EQ(Of(WM_ACTIVATEAPP, a)[0].wp, static_cast<WPARAM>(FALSE));
  UserBackendFocus(b, TRUE);
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(InputTest, FocusChangeTellsBothWindows) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  HWND c1 = Child(top, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 1);
  HWND c2 = Child(top, {20, 0, 30, 10}, WS_CHILD | WS_VISIBLE, 2);
  SetFocus(c1);
  Log::Get().Clear();
  EXPECT_EQ(SetFocus(c2), c1);
  EXPECT_EQ(Trace({{c1, "c1"}, {c2, "c2"}}), (Strings{"WM_KILLFOCUS@c1", "WM_SETFOCUS@c2"}));
  // Each message carries the other window in wParam: the loser learns who gains the focus and the
  // gainer learns who lost it.
  EXPECT_EQ(reinterpret_cast<HWND>(Of(WM_KILLFOCUS)[0].wp), c2);
  EXPECT_EQ(reinterpret_cast<HWND>(Of(WM_SETFOCUS)[0].wp), c1);
  EXPECT_EQ(GetFocus(), c2);
  // Disabling the focus window takes the focus away.
  EnableWindow(c2, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(c2));
}

TEST_F(InputTest, ClickOnAnInactiveWindowActivatesItFirst) {
  HWND a = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Top(WS_POPUP, {200, 200, 400, 400});
  // SW_SHOWNA shows b without activating it, which leaves a active and makes the coming click one
  // on an inactive window.
  ShowWindow(b, SW_SHOWNA);
  HWND child = Child(b, {10, 20, 110, 120});
  ASSERT_EQ(GetActiveWindow(), a);
  Log::Get().Clear();
  // The child starts at screen (210, 220), so the point (215, 225) is (5, 5) in the child and (15,
  // 25) in b. The checks below use both pairs, because WM_LBUTTONDOWN is in the child's
  // coordinates and WM_PARENTNOTIFY in the parent's.
  Click(200 + 15, 200 + 25, 1000);
  Pump();
  Strings t = Trace({{a, "a"}, {b, "b"}, {child, "child"}});
  size_t notify = IndexOf(t, "WM_PARENTNOTIFY@b"), mouseAct = IndexOf(t, "WM_MOUSEACTIVATE@child"),
         activate = IndexOf(t, "WM_ACTIVATE@b"), down = IndexOf(t, "WM_LBUTTONDOWN@child"),
         up = IndexOf(t, "WM_LBUTTONUP@child");
  // If the release is in the trace, the four comparisons below bound the other indexes as well, so
  // a missing message cannot pass as an early one.
  ASSERT_LT(up, t.size());
  EXPECT_LT(notify, mouseAct);
  EXPECT_LT(mouseAct, activate);
  EXPECT_LT(activate, down);
  EXPECT_LT(down, up);
  EXPECT_EQ(GetActiveWindow(), b);
  auto d = Of(WM_LBUTTONDOWN, child);
  EXPECT_EQ(d[0].lp, MAKELPARAM(5, 5));
  EXPECT_EQ(d[0].wp, static_cast<WPARAM>(MK_LBUTTON));
  auto ma = Of(WM_MOUSEACTIVATE, child);
  // wParam is the top-level window that would be activated, not the child that was hit.
  EXPECT_EQ(reinterpret_cast<HWND>(ma[0].wp), b);
  EXPECT_EQ(LOWORD(ma[0].lp), HTCLIENT);
  EXPECT_EQ(HIWORD(ma[0].lp), WM_LBUTTONDOWN);
  auto pn = Of(WM_PARENTNOTIFY, b);
  EXPECT_EQ(pn[0].wp, static_cast<WPARAM>(WM_LBUTTONDOWN));
  EXPECT_EQ(pn[0].lp, MAKELPARAM(15, 25));
  // A window that answers MA_NOACTIVATEANDEAT neither activates nor gets the click.
  SetActiveWindow(a);
  // Returning true makes the hook's *r the answer to the message; returning false leaves the
  // message to its usual handling. Only the child's WM_MOUSEACTIVATE is answered here.
  SetHook([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (h != child || m != WM_MOUSEACTIVATE) return false;
    *r = MA_NOACTIVATEANDEAT;
    return true;
  });
  Log::Get().Clear();
  Click(200 + 15, 200 + 25, 5000);
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_TRUE(Of(WM_LBUTTONDOWN, child).empty());
  // Just the press is eaten. The release still arrives, so a window can see WM_LBUTTONUP without a
  // WM_LBUTTONDOWN before it.
  EXPECT_EQ(Of(WM_LBUTTONUP, child).size(), 1u);
}

// Where top-level windows overlap, the display's stacking decides: a window manager may have
// raised one that the program's own order still has below (a window it raised on mapping).
TEST_F(InputTest, APointerOverAnotherTopLevelByTheDisplaysStackingGoesToIt) {
  HWND below = Top(WS_POPUP, {0, 0, 300, 300});
  HWND above = Top(WS_POPUP, {0, 0, 300, 300});
  ShowWindow(below, SW_SHOWNA);
  ShowWindow(above, SW_SHOWNA);
  // Puts above on top in the program's own order, without activation. The injected input then
  // names below, so the two orders disagree on purpose.
  SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_EQ(WindowFromPoint(POINT{50, 50}), above);
  Log::Get().Clear();
  UserInjectMouseOver(below, 50, 50, USER_MOUSE_LDOWN, 0, 0, 1000);
  UserInjectMouseOver(below, 50, 50, USER_MOUSE_LUP, 0, 0, 1001);
  Pump();
  EXPECT_EQ(Of(WM_LBUTTONDOWN, below).size(), 1u);
  EXPECT_TRUE(Of(WM_LBUTTONDOWN, above).empty());
  // A hint that does not hold the point changes nothing.
  HWND other = Top(WS_POPUP, {400, 400, 500, 500});
  ShowWindow(other, SW_SHOWNA);
  Log::Get().Clear();
  // below ends at 300, so the point (450, 450) is outside it. The hint is dropped and the
  // program's own hit test finds other.
  UserInjectMouseOver(below, 450, 450, USER_MOUSE_LDOWN, 0, 0, 3000);
  UserInjectMouseOver(below, 450, 450, USER_MOUSE_LUP, 0, 0, 3001);
  Pump();
  EXPECT_TRUE(Of(WM_LBUTTONDOWN, below).empty());
  EXPECT_EQ(Of(WM_LBUTTONDOWN, other).size(), 1u);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTimeAndPlace) {
  // gap is the time in milliseconds between the two presses and dx the distance between them. A
  // distance of 2 still makes a double click and 3 does not; a gap of 100 is quick enough and 600
  // is too slow. Without CS_DBLCLKS the second press stays a plain WM_LBUTTONDOWN.
  struct Case {
    UINT cls;
    DWORD gap;
    int dx;
    Strings expect;
  } cases[] = {
      {CS_DBLCLKS, 100, 0, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK", "WM_LBUTTONUP"}},
      {CS_DBLCLKS, 100, 2, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK", "WM_LBUTTONUP"}},
      {CS_DBLCLKS, 100, 3, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
      {CS_DBLCLKS, 600, 0, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
      {0, 100, 0, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}},
  };
  // Moves on by 10000 for each case, far past the double-click time, so the first click of a case
  // cannot pair with the last click of the case before.
  DWORD t = 100000;
  for (const Case& c : cases) {
    HWND w = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, c.cls);
    Pump();
    Log::Get().Clear();
    Click(50, 50, t);
    Click(50 + c.dx, 50, t + c.gap);
    Pump();
    Strings got;
    // WM_LBUTTONDOWN, WM_LBUTTONUP and WM_LBUTTONDBLCLK are consecutive numbers, so the range test
    // keeps exactly these three and drops moves and activation messages.
    for (const Rec& r : Log::Get().All())
      if (r.hwnd == w && r.msg >= WM_LBUTTONDOWN && r.msg <= WM_LBUTTONDBLCLK) got.push_back(Name(r.msg));
    EXPECT_EQ(got, c.expect) << "class " << c.cls << " gap " << c.gap << " dx " << c.dx;
    DestroyWindow(w);
    t += 10000;
  }
  // Three quick clicks: down, double, down.
  HWND w = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, CS_DBLCLKS);
  Pump();
  Log::Get().Clear();
  // A double click uses up the press before it. The third press, though only 50 ms after the
  // second, starts a new sequence and is a plain down: two downs and one double in total.
  Click(10, 10, t);
  Click(10, 10, t + 50);
  Click(10, 10, t + 100);
  Pump();
  EXPECT_EQ(Of(WM_LBUTTONDBLCLK, w).size(), 1u);
  EXPECT_EQ(Of(WM_LBUTTONDOWN, w).size(), 2u);
}

TEST_F(InputTest, CaptureGetsThePointerEverywhere) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND a = Child(top, {0, 0, 50, 50}, WS_CHILD | WS_VISIBLE, 1);
  HWND b = Child(top, {60, 0, 110, 50}, WS_CHILD | WS_VISIBLE, 2);
  Log::Get().Clear();
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(GetCapture(), a);
  // The captured child's client origin is at screen (100, 100), so (500, 20) becomes (400, -80).
  // Captured coordinates can be negative; the GET_X_LPARAM and GET_Y_LPARAM macros keep the sign,
  // which LOWORD and HIWORD would lose.
  Inject(500, 20, USER_MOUSE_MOVE);  // far outside everything
  Pump();
  auto mv = Of(WM_MOUSEMOVE, a);
  ASSERT_EQ(mv.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(mv[0].lp), 400);
  EXPECT_EQ(GET_Y_LPARAM(mv[0].lp), -80);
  Log::Get().Clear();
  EXPECT_EQ(SetCapture(b), a);
  // No Pump is needed: WM_CAPTURECHANGED is sent during SetCapture itself, to the window losing
  // the capture, with the new holder in lParam. After ReleaseCapture there is no new holder and
  // lParam is 0.
  auto cc = Of(WM_CAPTURECHANGED, a);
  ASSERT_EQ(cc.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HWND>(cc[0].lp), b);
  Log::Get().Clear();
  ReleaseCapture();
  EXPECT_EQ(Of(WM_CAPTURECHANGED, b).size(), 1u);
  EXPECT_EQ(Of(WM_CAPTURECHANGED, b)[0].lp, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

// A synthesised click lands where the cursor is, queued like the user's; the buttons are the
// physical ones, so with swapped buttons the primary click is the right button's.
TEST_F(InputTest, SynthesisedClicksFollowTheCursorAndSwappedButtons) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND c = Child(top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE, 1);
  ASSERT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
  // down and up are the physical buttons given to mouse_event; downMsg and upMsg are what the
  // window should then see.
  const struct {
    BOOL swapped;
    DWORD down, up;
    UINT downMsg, upMsg;
  } cases[] = {
      {FALSE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, WM_LBUTTONDOWN, WM_LBUTTONUP},
      {FALSE, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, WM_RBUTTONDOWN, WM_RBUTTONUP},
      {TRUE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, WM_RBUTTONDOWN, WM_RBUTTONUP},
      {TRUE, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, WM_LBUTTONDOWN, WM_LBUTTONUP},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "swapped " << k.swapped << " flags " << k.down);
    // FALSE is the state before the call. It holds in each pass because the end of the loop body
    // restores the buttons.
    EXPECT_EQ(SwapMouseButton(k.swapped), FALSE);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), k.swapped ? 1 : 0);
    // Moving the cursor can queue messages of its own, so they are pumped and the log cleared
    // before the click. The child begins at screen (110, 110), which puts (130, 140) at client
    // (20, 30).
    ASSERT_TRUE(SetCursorPos(130, 140));
    Pump();
    Log::Get().Clear();
    mouse_event(k.down, 0, 0, 0, 0);
    EXPECT_TRUE(Of(k.downMsg, c).empty()) << "queued, not sent";
    mouse_event(k.up, 0, 0, 0, 0);
    Pump();
    auto down = Of(k.downMsg, c), up = Of(k.upMsg, c);
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(down[0].lp, MAKELPARAM(20, 30));  // client coordinates of the cursor
    SwapMouseButton(FALSE);
  }
  // A relative move then a press in one call: the press is where the move ended.
  Log::Get().Clear();
  // The cursor is still at (130, 140), so moving by (5, -5) ends at (135, 135), which is client
  // (25, 25). The parameter is unsigned, so a move upwards is passed as a negative number cast to
  // DWORD.
  mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 5, static_cast<DWORD>(-5), 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  Pump();
  auto moved = Of(WM_LBUTTONDOWN, c);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].lp, MAKELPARAM(25, 25));
  POINT at{};
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 135);
  EXPECT_EQ(at.y, 135);
}

TEST_F(InputTest, MouseLeaveAndHoverTracking) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  HWND a = Child(top, {0, 0, 50, 50}, WS_CHILD | WS_VISIBLE, 1);
  HWND b = Child(top, {60, 0, 110, 50}, WS_CHILD | WS_VISIBLE, 2);
  // Places the pointer in a first; a leave request for a window the pointer is not in is answered
  // at once, as shown further down.
  Inject(10, 10, USER_MOUSE_MOVE);
  Pump();
  TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, a, 0};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  // TME_QUERY turns the call round: it fills the structure with the current request instead of
  // making one.
  TRACKMOUSEEVENT q = {sizeof(q), TME_QUERY, nullptr, 0};
  TrackMouseEvent(&q);
  EXPECT_EQ(q.hwndTrack, a);
  EXPECT_TRUE(q.dwFlags & TME_LEAVE);
  Log::Get().Clear();
  Inject(20, 20, USER_MOUSE_MOVE);  // still inside: nothing
  Pump();
  EXPECT_TRUE(Of(WM_MOUSELEAVE).empty());
  // Going from one child to its sibling counts as leaving, though the pointer stays within the
  // same top-level window.
  Inject(70, 10, USER_MOUSE_MOVE);
  Pump();
  EXPECT_EQ(Of(WM_MOUSELEAVE, a).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSEMOVE, b).size(), 1u);
  // Asking while the pointer is elsewhere answers at once.
  Log::Get().Clear();
  tme.hwndTrack = a;
  // A leave request ends once it is reported, so it has to be made again. The pointer is now at
  // (70, 10), inside b.
  TrackMouseEvent(&tme);
  Pump();
  EXPECT_EQ(Of(WM_MOUSELEAVE, a).size(), 1u);
  // Leaving the program's windows altogether.
  tme.hwndTrack = b;
  TrackMouseEvent(&tme);
  Log::Get().Clear();
  Inject(-1, -1, USER_MOUSE_LEAVE);
  Pump();
  EXPECT_EQ(Of(WM_MOUSELEAVE, b).size(), 1u);
  // Hover: reported once when the pointer rests.
  Inject(80, 20, USER_MOUSE_MOVE);
  Pump();
  // The hover time is 10 ms, to keep the test short.
  TRACKMOUSEEVENT hover = {sizeof(hover), TME_HOVER, b, 10};
  ASSERT_TRUE(TrackMouseEvent(&hover));
  Log::Get().Clear();
  MSG m;
  // Waits in GetMessageA, since the hover is due only after the pointer has rested for the
  // requested time and may not be ready when the queue first runs empty.
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    DispatchMessageA(&m);
    if (m.message == WM_MOUSEHOVER) break;
  }
  auto h = Of(WM_MOUSEHOVER, b);
  ASSERT_EQ(h.size(), 1u);
  // Client coordinates: b begins at x 60, so screen (80, 20) is (20, 20).
  EXPECT_EQ(h[0].lp, MAKELPARAM(20, 20));
}

TEST_F(InputTest, WheelGoesToTheFocusAndBubblesUp) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  HWND c = Child(top, {0, 0, 50, 50});
  SetFocus(c);
  Log::Get().Clear();
  // The pointer at (150, 50) is outside the child, which covers 0 to 50. That the child still gets
  // the message shows the wheel follows the focus and not the pointer.
  UserInjectMouse(150, 50, USER_MOUSE_WHEEL, MK_CONTROL, -WHEEL_DELTA);
  Pump();
  auto onChild = Of(WM_MOUSEWHEEL, c);
  auto onTop = Of(WM_MOUSEWHEEL, top);
  ASSERT_EQ(onChild.size(), 1u);
  ASSERT_EQ(onTop.size(), 1u);  // the child left it to DefWindowProc, which passed it on
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(onChild[0].wp), -WHEEL_DELTA);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(onChild[0].wp), MK_CONTROL);
  EXPECT_EQ(onChild[0].lp, MAKELPARAM(150, 50));  // screen coordinates
}

TEST_F(InputTest, KeysBecomeCharactersThroughTranslateMessage) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  Pump();
  SetFocus(top);
  const char* zhong = ACP("中");
  // The test depends on an ANSI code page in which this character takes two bytes.
  ASSERT_EQ(strlen(zhong), 2u);
  Log::Get().Clear();
  // One key press carries both bytes, as an input method delivers them, and gives two WM_CHAR
  // messages.
  Key(VK_PROCESSKEY, true, zhong);
  Key(VK_PROCESSKEY, false);
  Key('A', true, "a");
  Pump();
  auto chars = Of(WM_CHAR, top);
  ASSERT_EQ(chars.size(), 3u);
  // A double-byte character comes as its lead byte, then its trail byte.
  EXPECT_EQ(chars[0].wp, static_cast<WPARAM>(static_cast<BYTE>(zhong[0])));
  // The cast through BYTE matters: where char is signed, a byte of 0x80 or more would otherwise be
  // sign-extended and not match wParam.
  EXPECT_EQ(chars[1].wp, static_cast<WPARAM>(static_cast<BYTE>(zhong[1])));
  EXPECT_EQ(chars[2].wp, static_cast<WPARAM>('a'));
  Strings order;
  for (const Rec& r : Log::Get().All())
    if (r.hwnd == top) order.push_back(Name(r.msg));
  // The release was queued before the loop ran, yet both characters come ahead of it: translated
  // characters are retrieved before the input still waiting.
  EXPECT_EQ(order, (Strings{"WM_KEYDOWN", "WM_CHAR", "WM_CHAR", "WM_KEYUP", "WM_KEYDOWN", "WM_CHAR"}));
  auto down = Of(WM_KEYDOWN, top);
  EXPECT_EQ(down[1].wp, static_cast<WPARAM>('A'));
  EXPECT_EQ(down[1].lp & 0xFFFF, 1);  // repeat count
  // Bits 16 to 23 hold the scan code, 0x1E for the A key.
  EXPECT_EQ((down[1].lp >> 16) & 0xFF, 0x1E);
  Key('A', false);
  Pump();
  // A key message the program posts itself is translated from the key state.
  Log::Get().Clear();
  BYTE ks[256] = {0};
  // The high bit of an entry in the key state array means the key is down.
  ks[VK_SHIFT] = 0x80;
  SetKeyboardState(ks);
  // This message did not come from injected input and carries no text, so TranslateMessage has to
  // work the character out from the key and the Shift state, giving 'Q' and not 'q'.
  MSG m = {top, WM_KEYDOWN, 'Q', 1, 0, {0, 0}};
  TranslateMessage(&m);
  Pump();
  // Shift is released again, because the state set by SetKeyboardState outlasts this check.
  ks[VK_SHIFT] = 0;
  SetKeyboardState(ks);
  ASSERT_EQ(Of(WM_CHAR, top).size(), 1u);
  EXPECT_EQ(Of(WM_CHAR, top)[0].wp, static_cast<WPARAM>('Q'));
}

TEST_F(InputTest, CommittedTextKeepsItsPlaceAmongKeys) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  Pump();
  SetFocus(top);
  const char* zhong = ACP("中");
  Log::Get().Clear();
  // An input method commits text, then the user presses Return: the text must arrive first.
  UserInjectChar(zhong, 2);
  Key(VK_RETURN, true, "\r");
  Pump();
  Strings order;
  for (const Rec& r : Log::Get().All())
    if (r.hwnd == top && (r.msg == WM_CHAR || r.msg == WM_KEYDOWN)) order.push_back(Name(r.msg));
  EXPECT_EQ(order, (Strings{"WM_CHAR", "WM_CHAR", "WM_KEYDOWN", "WM_CHAR"}));
  auto chars = Of(WM_CHAR, top);
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].wp, static_cast<WPARAM>(static_cast<BYTE>(zhong[0])));
  EXPECT_EQ(chars[2].wp, static_cast<WPARAM>('\r'));
  Key(VK_RETURN, false);
  Pump();
}

TEST_F(InputTest, ALoopTakingTheRestOfACommittedCharacterFindsItsSecondByte) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  Pump();
  SetFocus(top);
  Pump();
  const char* zhong = ACP("中");
  UserInjectChar(zhong, 2);
  MSG first{};
  // The character is taken straight from the input, without TranslateMessage or a dispatch.
  ASSERT_TRUE(PeekMessageA(&first, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
  EXPECT_EQ(first.wParam, static_cast<WPARAM>(static_cast<BYTE>(zhong[0])));
  // A window taking a double-byte character whole peeks for its second byte with a WM_CHAR
  // filter: the byte waits among the input, not among the posted messages.
  MSG second{};
  ASSERT_TRUE(PeekMessageA(&second, first.hwnd, WM_CHAR, WM_CHAR, PM_REMOVE));
  EXPECT_EQ(second.wParam, static_cast<WPARAM>(static_cast<BYTE>(zhong[1])));
  // Both bytes have been removed and nothing is delivered twice.
  EXPECT_FALSE(PeekMessageA(&second, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
}

TEST_F(InputTest, KeyStateFollowsRetrievedMessagesAsyncStateFollowsInput) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  Pump();
  SetFocus(top);
  Key(VK_SHIFT, true);
  // The press is injected but not pumped, which is the one moment when the two states differ: the
  // async state already shows Shift down, the thread's state not yet.
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);  // not retrieved yet
  Pump();
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  // The general VK_SHIFT press also marks the left Shift key as down.
  EXPECT_TRUE(GetKeyState(VK_LSHIFT) & 0x8000);
  Key(VK_SHIFT, false);
  Pump();
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  // Caps Lock toggles on each press.
  SHORT before = GetKeyState(VK_CAPITAL) & 1;
  Key(VK_CAPITAL, true);
  Key(VK_CAPITAL, false);
  Pump();
  EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, before);
  // A second press puts the toggle back as it was, so later tests do not see Caps Lock changed.
  Key(VK_CAPITAL, true);
  Key(VK_CAPITAL, false);
  Pump();
}

TEST_F(InputTest, SystemKeysAndKeysWithoutFocus) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  Pump();
  SetFocus(top);
  Log::Get().Clear();
  Key(VK_MENU, true);
  Key('X', true, "x");
  Key('X', false);
  Key(VK_MENU, false);
  Pump();
  Strings keys;
  for (const Rec& r : Log::Get().All())
    if (r.hwnd == top && r.msg >= WM_KEYFIRST && r.msg <= WM_KEYLAST) keys.push_back(Name(r.msg));
  // With Alt held, X gives the system forms, including WM_SYSCHAR in place of WM_CHAR. The first
  // and last entries are the Alt key itself.
  EXPECT_EQ(keys, (Strings{"WM_SYSKEYDOWN", "WM_SYSKEYDOWN", "WM_SYSCHAR", "WM_SYSKEYUP", "WM_SYSKEYUP"}));
  auto sys = Of(WM_SYSKEYDOWN, top);
  // sys[0] is Alt and sys[1] is X. Bit 29 of lParam is the context code, set while Alt is held.
  EXPECT_TRUE(sys[1].lp & (1 << 29));  // Alt was down
  // Nothing has the focus: keys go to the active window as system keys.
  SetFocus(nullptr);
  Log::Get().Clear();
  Key('B', true, "b");
  Key('B', false);
  Pump();
  EXPECT_EQ(Of(WM_SYSKEYDOWN, top).size(), 1u);
  EXPECT_TRUE(Of(WM_KEYDOWN, top).empty());
}

// A key that hides the focused window (a hot key) has its release sent by the display to
// whatever gets the focus next, outside the program: the next press after the focus comes back
// must be a first press, not a repeat.
TEST_F(InputTest, KeysHeldWhenTheFocusLeavesAreNotRepeatsWhenItComesBack) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  Pump();
  SetFocus(top);
  Key(VK_F1, true);
  // F1 is still held here and its release is never injected. Losing the focus must therefore clear
  // the held keys.
  UserBackendFocus(top, FALSE);
  Pump();
  UserBackendFocus(top, TRUE);
  Pump();
  SetFocus(top);
  Log::Get().Clear();
  Key(VK_F1, true);
  Pump();
  auto downs = Of(WM_KEYDOWN, top);
  ASSERT_EQ(downs.size(), 1u);
  // Bit 30 says the key was already down before this message. Left set, it would make the new
  // press look like an automatic repeat.
  EXPECT_FALSE(downs[0].lp & (1 << 30));
  Key(VK_F1, false);
  Pump();
}

TEST_F(InputTest, ContextMenuFromRightClickAndShiftF10) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  HWND c = Child(top, {10, 10, 60, 60});
  Pump();
  Log::Get().Clear();
  Inject(20, 30, USER_MOUSE_RDOWN);
  // Releasing the right button is what leads to WM_CONTEXTMENU. The child leaves the message to
  // default handling, which passes it to the parent with wParam still naming the child.
  Inject(20, 30, USER_MOUSE_RUP);
  Pump();
  auto onChild = Of(WM_CONTEXTMENU, c);
  auto onTop = Of(WM_CONTEXTMENU, top);
  ASSERT_EQ(onChild.size(), 1u);
  ASSERT_EQ(onTop.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HWND>(onTop[0].wp), c);
  // The position is in screen coordinates; passing the message up does not convert it.
  EXPECT_EQ(onTop[0].lp, MAKELPARAM(20, 30));
  SetFocus(c);
  Log::Get().Clear();
  Key(VK_SHIFT, true);
  Key(VK_F10, true);
  Key(VK_F10, false);
  Key(VK_SHIFT, false);
  Pump();
  auto kb = Of(WM_CONTEXTMENU, c);
  ASSERT_EQ(kb.size(), 1u);
  // A menu asked for from the keyboard has no pointer position, and lParam is -1 to say so.
  EXPECT_EQ(kb[0].lp, -1);
}

TEST_F(InputTest, DisabledWindowsDoNotTakeClicks) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  HWND c = Child(top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  Pump();
  Log::Get().Clear();
  Click(20, 20, 200000);
  Pump();
  EXPECT_TRUE(Of(WM_LBUTTONDOWN, c).empty());
  auto d = Of(WM_LBUTTONDOWN, top);  // the parent gets it instead
  ASSERT_EQ(d.size(), 1u);
  // The point is in the parent's client coordinates; in the disabled child it would have been (10,
  // 10).
  EXPECT_EQ(d[0].lp, MAKELPARAM(20, 20));
  // A disabled top-level (the owner of a modal dialog) takes nothing.
  EnableWindow(top, FALSE);
  Log::Get().Clear();
  Click(100, 50, 300000);
  Pump();
  // No window is named, so this also rules out the click going to the disabled child or elsewhere.
  EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
}

TEST_F(InputTest, ClassCursorIsSetThroughWmSetCursor) {
  WNDCLASSA wc = {};
  // The class uses DefWindowProcA directly, so the cursor comes from the default handling of
  // WM_SETCURSOR and nothing in the test sets it.
  wc.lpfnWndProc = DefWindowProcA;
  wc.hCursor = LoadCursorA(nullptr, IDC_SIZEWE);
  wc.lpszClassName = "CursorClass";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "CursorClass", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  Pump();
  // Starts from no cursor, so that finding IDC_SIZEWE afterwards proves the mouse move set it.
  SetCursor(nullptr);
  Inject(10, 10, USER_MOUSE_MOVE);
  Pump();
  // The handles can be compared because a standard cursor is shared: loading it again gives the
  // same handle.
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
  EXPECT_EQ(UserStandardCursorId(GetCursor()), 32644);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 10);
  DestroyWindow(w);
}

// Each thread has its active keyboard layout: loading one with KLF_ACTIVATE or activating its
// handle makes it the one named; a name that is not eight hex digits loads nothing.
TEST(KeyboardLayout, LoadingAndActivatingNameTheThreadsLayout) {
  // Eight digits and the closing null make the nine characters of KL_NAMELENGTH.
  char name[KL_NAMELENGTH] = {};
  ASSERT_TRUE(GetKeyboardLayoutNameA(name));
  // Relies on this thread still having its initial layout, which is why the test puts it back at
  // the end.
  EXPECT_STREQ("00000409", name);
  const HKL us = GetKeyboardLayout(0);
  const HKL tw = LoadKeyboardLayoutA("00000404", 0);
  ASSERT_NE(nullptr, tw);
  GetKeyboardLayoutNameA(name);
  EXPECT_STREQ("00000409", name) << "loading alone does not activate";
  // The return value is the layout that was active before, not the one just activated.
  EXPECT_EQ(us, ActivateKeyboardLayout(tw, 0));
  GetKeyboardLayoutNameA(name);
  EXPECT_STREQ("00000404", name);
  EXPECT_EQ(us, LoadKeyboardLayoutA("00000409", KLF_ACTIVATE));
  GetKeyboardLayoutNameA(name);
  EXPECT_STREQ("00000409", name);
  // Covers too few digits, a letter that is not hexadecimal and one digit too many. KLF_ACTIVATE
  // is passed too, and the result is still null.
  for (const char* bad : {"409", "0000040G", "000004090", ""}) EXPECT_EQ(nullptr, LoadKeyboardLayoutA(bad, KLF_ACTIVATE)) << bad;
  EXPECT_EQ(nullptr, LoadKeyboardLayoutA(nullptr, 0));
  EXPECT_EQ(nullptr, ActivateKeyboardLayout(nullptr, 0));
  EXPECT_FALSE(GetKeyboardLayoutNameA(nullptr));
  // Another thread keeps its own.
  ActivateKeyboardLayout(tw, 0);
  std::string other;
  // The thread is joined in the same statement, so other is completely written before it is read.
  std::thread([&] {
    char n[KL_NAMELENGTH] = {};
    GetKeyboardLayoutNameA(n);
    other = n;
  }).join();
  EXPECT_EQ("00000409", other);
  LoadKeyboardLayoutA("00000409", KLF_ACTIVATE);
}
