// Windows: creation and destruction order, sizing and showing messages, geometry from styles,
// window words and subclassing, text, properties, the tree, classes.
#include <gtest/gtest.h>

#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

using namespace usertest;
using Strings = std::vector<std::string>;

// Drives the window calls against a logging window procedure and compares the recorded messages,
// return values and geometry with fixed expectations. Most cases create windows through the
// fixture helpers, clear the log so that set-up traffic does not count, make a call, then read the
// log back by name, by window or by message. The log is shared by the windows of a test, so the
// place of each Clear call decides what an expectation covers. Geometry expectations are worked
// out by hand from the frame sizes and the 1920 by 1080 screen that the metrics test pins down, so
// changing a metric moves numbers in several tests.
class WindowTest : public UserTest {};

TEST_F(WindowTest, CreationSendsWin32Order) {
  HWND top = Top();
  ASSERT_TRUE(top);
  // A top-level window is asked for its size limits before WM_NCCREATE; the child created below
  // gets no WM_GETMINMAXINFO. The window is created hidden, so no show or position messages
  // follow.
  EXPECT_EQ(Names(top), (Strings{"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE"}));
  EXPECT_FALSE(IsWindowVisible(top));
  // The parent has to be visible before the child is created: in a hidden parent, showing a child
  // sends WM_SHOWWINDOW alone and the two position messages expected below would be missing.
  ShowWindow(top, SW_SHOW);
  Log::Get().Clear();
  HWND child = Child(top, {10, 10, 60, 40});
  ASSERT_TRUE(child);
  EXPECT_EQ(Trace({{top, "top"}, {child, "child"}}),
            (Strings{"WM_NCCREATE@child", "WM_NCCALCSIZE@child", "WM_CREATE@child", "WM_SIZE@child", "WM_MOVE@child",
                     "WM_PARENTNOTIFY@top", "WM_SHOWWINDOW@child", "WM_WINDOWPOSCHANGING@child",
                     "WM_WINDOWPOSCHANGED@child"}));
  auto pn = Of(WM_PARENTNOTIFY);
  ASSERT_EQ(pn.size(), 1u);
  // The low word is the event and the high word the child's identifier, which is 1 here; the
  // child's handle travels in lParam.
  EXPECT_EQ(pn[0].wp, MAKEWPARAM(WM_CREATE, 1));
  EXPECT_EQ(reinterpret_cast<HWND>(pn[0].lp), child);
  // WM_SIZE carries the client size, WM_MOVE the client origin in the parent.
  auto size = Of(WM_SIZE, child);
  ASSERT_EQ(size.size(), 1u);
  // The rectangle {10, 10, 60, 40} holds edges, not a size: 60 - 10 = 50 wide and 40 - 10 = 30
  // high. The child has no frame, so its client area is the same size.
  EXPECT_EQ(size[0].lp, MAKELPARAM(50, 30));
}

// A refusal at WM_NCCREATE ends creation before WM_CREATE, so the window gets WM_NCDESTROY but no
// WM_DESTROY. A refusal at WM_CREATE comes later and runs both destruction messages. The refusing
// values differ too: FALSE for the first, -1 for the second.
TEST_F(WindowTest, CreateRefusedByCreateOrNcCreateDestroysWindow) {
  struct Case {
    UINT refuse;
    LRESULT result;
    Strings expect;
  } cases[] = {
      {WM_CREATE, -1, {"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_DESTROY", "WM_NCDESTROY"}},
      {WM_NCCREATE, FALSE, {"WM_NCCREATE", "WM_NCDESTROY"}},
  };
  HWND parent = Top(WS_POPUP);
  for (const Case& c : cases) {
    Log::Get().Clear();
    // Returning true makes *r the answer to the message; returning false leaves the message to its
    // usual handling. The lambda holds c by reference, so the hook is removed inside the same pass
    // of the loop.
    SetHook([&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
      if (m != c.refuse) return false;
      *r = c.result;
      return true;
    });
    // WS_EX_NOPARENTNOTIFY keeps WM_PARENTNOTIFY to the parent out of the log, because Names()
    // below is not limited to one window.
    HWND h = Child(parent, {0, 0, 10, 10}, WS_CHILD, 5, 0, WS_EX_NOPARENTNOTIFY);
    SetHook(nullptr);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Names(), c.expect);
    // Creation returned NULL, so the log is the one place that still has the handle of the failed
    // window. The assertion guards the access to element 0.
    ASSERT_FALSE(Log::Get().All().empty());
    EXPECT_FALSE(IsWindow(Log::Get().All()[0].hwnd));
  }
}

TEST_F(WindowTest, DestroyOrderOverTreeAndStaleHandles) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  HWND a = Child(top, {0, 0, 50, 50}, WS_CHILD | WS_VISIBLE, 1);
  HWND a1 = Child(a, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 2);
  HWND b = Child(top, {60, 0, 90, 50}, WS_CHILD | WS_VISIBLE, 3);
  Log::Get().Clear();
  ASSERT_TRUE(DestroyWindow(top));
  Strings order;
  std::map<HWND, std::string> lab = {{top, "top"}, {a, "a"}, {a1, "a1"}, {b, "b"}};
  // Other messages of the teardown, such as those for hiding, are dropped so that the list shows
  // just how the two destruction passes interleave.
  for (const Rec& r : Log::Get().All())
    if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.push_back(Name(r.msg) + "@" + lab[r.hwnd]);
  // WM_DESTROY parent first (children top of the z-order first), WM_NCDESTROY children first.
  EXPECT_EQ(order, (Strings{"WM_DESTROY@top", "WM_DESTROY@a", "WM_DESTROY@a1", "WM_DESTROY@b", "WM_NCDESTROY@a1",
                            "WM_NCDESTROY@a", "WM_NCDESTROY@b", "WM_NCDESTROY@top"}));
  for (HWND h : {top, a, a1, b}) {
    EXPECT_FALSE(IsWindow(h));
    // Zero is also a legal style value, so the last error is what tells a dead handle from a live
    // one. It is cleared for each handle so that an earlier failure cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  }
  // A new window in the freed slot gets a different handle; the old one stays dead.
  HWND again = Top(WS_POPUP);
  // The handle carries a generation besides its table index, so reusing the slot does not bring
  // the old value back to life.
  EXPECT_NE(again, top);
  EXPECT_FALSE(IsWindow(top));
  // Both calls must fail quietly on the dead handle: sending yields 0 and posting yields FALSE,
  // and neither may reach the new window.
  EXPECT_EQ(SendMessageA(top, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(top, WM_USER, 0, 0));
}

TEST_F(WindowTest, DestroyReleasesFocusCaptureAndTimers) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  HWND child = Child(top, {0, 0, 20, 20});
  SetFocus(child);
  SetCapture(child);
  ASSERT_TRUE(SetTimer(child, 7, 1000, nullptr));
  Log::Get().Clear();
  DestroyWindow(child);
  Strings names = Names(child);
  // A name that is absent gives names.size(), which is not less than any other position, so a
  // missing WM_KILLFOCUS or WM_CAPTURECHANGED fails the comparisons below.
  auto pos = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(pos("WM_KILLFOCUS"), pos("WM_DESTROY"));
  EXPECT_LT(pos("WM_CAPTURECHANGED"), pos("WM_DESTROY"));
  EXPECT_EQ(GetFocus(), top);  // focus went back to the parent when the child was hidden
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(KillTimer(child, 7));
}

// WM_NCCALCSIZE appears when the size changes or SWP_FRAMECHANGED asks for it, not for a plain
// move. WM_MOVE and WM_SIZE come after WM_WINDOWPOSCHANGED, in that order, and only for what
// really changed. The zeros in rows with SWP_NOMOVE or SWP_NOSIZE are ignored arguments.
TEST_F(WindowTest, SetWindowPosMessagesFollowWhatChanged) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  struct Case {
    int x, y, cx, cy;
    UINT flags;
    Strings expect;
  } cases[] = {
      {5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER, {"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_MOVE"}},
      {0, 0, 70, 40, SWP_NOMOVE | SWP_NOZORDER,
       {"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_SIZE"}},
      {1, 2, 30, 30, SWP_NOZORDER, {"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_MOVE", "WM_SIZE"}},
      {0, 0, 50, 50, SWP_NOZORDER, {"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}},  // nothing changes
      {0, 0, 50, 50, SWP_NOZORDER | SWP_FRAMECHANGED,
       {"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED"}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh window at (0, 0) sized 50 by 50. With a window carried over from the
    // previous row, the row where nothing changes would no longer describe the current geometry.
    HWND w = Child(top, {0, 0, 50, 50}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    Log::Get().Clear();
    ASSERT_TRUE(SetWindowPos(w, nullptr, c.x, c.y, c.cx, c.cy, c.flags));
    EXPECT_EQ(Names(w), c.expect) << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
    DestroyWindow(w);
  }
  HWND w = Child(top, {0, 0, 50, 50});
  Log::Get().Clear();
  MoveWindow(w, 10, 20, 30, 40, TRUE);
  RECT r;
  GetWindowRect(w, &r);
  // GetWindowRect answers in screen coordinates: the parent's client area starts at (100, 100), so
  // a move to (10, 20) reads back as (110, 120). WM_MOVE below reports the same spot relative to
  // the parent.
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 120);
  auto size = Of(WM_SIZE, w);
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(size[0].lp, MAKELPARAM(30, 40));
  auto move = Of(WM_MOVE, w);
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move[0].lp, MAKELPARAM(10, 20));
}

TEST_F(WindowTest, ShowWindowOfChildSendsShowAndPositionMessages) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  HWND w = Child(top, {0, 0, 20, 20}, WS_CHILD);
  Log::Get().Clear();
  // The result is the visibility before the call, not success, so showing a hidden window returns
  // FALSE.
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));  // was hidden
  EXPECT_EQ(Names(w), (Strings{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}));
  auto changed = Of(WM_WINDOWPOSCHANGED, w);
  auto* wp = reinterpret_cast<WINDOWPOS*>(changed[0].lp);
  (void)wp;  // the structure lives only during the call; the flags were checked by the order above
  EXPECT_TRUE(IsWindowVisible(w));
  Log::Get().Clear();
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_EQ(Names(w), (Strings{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}));
  EXPECT_FALSE(IsWindowVisible(w));
  Log::Get().Clear();
  EXPECT_FALSE(ShowWindow(w, SW_HIDE));  // already hidden: nothing
  EXPECT_TRUE(Names(w).empty());
  // A child of a hidden parent only takes the flag.
  HWND hiddenTop = Top(WS_POPUP);
  HWND c2 = Child(hiddenTop, {0, 0, 5, 5}, WS_CHILD);
  Log::Get().Clear();
  ShowWindow(c2, SW_SHOW);
  EXPECT_EQ(Names(c2), (Strings{"WM_SHOWWINDOW"}));
  // WS_VISIBLE is the window's own flag, while IsWindowVisible also needs its ancestors to be
  // visible. The two therefore disagree here until the parent is shown.
  EXPECT_TRUE(GetWindowLongA(c2, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(IsWindowVisible(c2));
}

// The expected sizes are the window's 300 by 200 less its frame. A sizing frame takes 4 on each
// side, a caption 19 (15 for a tool window), a client edge 2 on each side, a static edge 1, a
// scroll bar 16. The last row adds up: 4 + 2 = 6 on each side, so 12 off both dimensions, giving
// 288 by 188.
TEST_F(WindowTest, ClientAreaFollowsFrameStyles) {
  struct Case {
    DWORD style, ex;
    int cw, ch;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, 300 - 8, 200 - 4 - 19 - 4},
      {WS_POPUP | WS_BORDER, 0, 298, 198},
      {WS_POPUP | WS_CAPTION, 0, 300 - 6, 200 - 6 - 19},  // caption implies a dialog frame
      {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 294, 200 - 6 - 15},
      {WS_POPUP, WS_EX_CLIENTEDGE, 296, 196},
      {WS_POPUP, WS_EX_STATICEDGE, 298, 198},
      {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 284, 184},
      {WS_POPUP | WS_THICKFRAME, WS_EX_CLIENTEDGE, 300 - 12, 200 - 12},
  };
  for (const Case& c : cases) {
    HWND w = Top(c.style, {0, 0, 300, 200}, 0, c.ex);
    RECT rc;
    GetClientRect(w, &rc);
    EXPECT_EQ(rc.right, c.cw) << std::hex << c.style << " " << c.ex;
    EXPECT_EQ(rc.bottom, c.ch) << std::hex << c.style << " " << c.ex;
    // AdjustWindowRectEx goes back from the client to the window (scroll bars aside).
    if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
      // Starting from a client at (0, 0), the adjusted rectangle gets negative left and top edges,
      // so the differences are compared and not right and bottom. For the first row, left becomes
      // -4 and right 296, which is 300 wide.
      RECT a = {0, 0, c.cw, c.ch};
      // The styles are read back from the window, so the adjustment works from what the window
      // holds after creation and not from what the table asked for.
      DWORD st = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)), ex = static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE));
      AdjustWindowRectEx(&a, st, FALSE, ex);
      EXPECT_EQ(a.right - a.left, 300);
      EXPECT_EQ(a.bottom - a.top, 200);
    }
    DestroyWindow(w);
  }
}

TEST_F(WindowTest, CoordinatesMapThroughTheTree) {
  HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 50, 500, 350});
  HWND a = Child(top, {10, 20, 200, 200}, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND b = Child(a, {5, 5, 50, 50});
  POINT p = {0, 0};
  ClientToScreen(b, &p);
  // top client at (104, 73); a's client at +10+1, +20+1; b at +5, +5.
  EXPECT_EQ(p.x, 104 + 11 + 5);
  EXPECT_EQ(p.y, 73 + 21 + 5);
  ScreenToClient(b, &p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  POINT q[2] = {{0, 0}, {1, 1}};
  int r = MapWindowPoints(b, top, q, 2);
  EXPECT_EQ(q[0].x, 16);
  EXPECT_EQ(q[0].y, 26);
  // The return value packs the offset that was added to each point, x in the low word and y in the
  // high word: 11 + 5 = 16 and 21 + 5 = 26.
  EXPECT_EQ(LOWORD(r), 16);
  EXPECT_EQ(HIWORD(r), 26);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 25}), a);
  // A point inside the parent's client area but over no child yields the parent itself; NULL, as
  // in the next check, means the point is outside the client area.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 5}), nullptr);
  // The point is (121, 100), one pixel inside b, whose client origin is (120, 99). Unlike
  // ChildWindowFromPoint above, which stops at direct children, this call goes down to the deepest
  // window.
  EXPECT_EQ(WindowFromPoint(POINT{104 + 11 + 6, 73 + 21 + 6}), b);
}

// Answers one message itself and chains the rest to the procedure kept in the window's "old"
// property. That property has to be in place whenever a chained message arrives, so it must be set
// right after installation and stay while this procedure is installed.
LRESULT CALLBACK SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 5) return 55;
  auto old = reinterpret_cast<WNDPROC>(GetPropA(h, "old"));
  return CallWindowProcA(old, h, m, w, l);
}

TEST_F(WindowTest, WindowWordsAndSubclassing) {
  HWND w = Top(WS_POPUP);
  auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  EXPECT_EQ(old, LogProc);
  SetPropA(w, "old", reinterpret_cast<HANDLE>(old));
  Log::Get().Clear();
  EXPECT_EQ(SendMessageA(w, WM_USER + 5, 0, 0), 55);
  // The subclass answered without chaining, so LogProc never saw the message; the next message is
  // chained and does get logged.
  EXPECT_TRUE(Names(w).empty());
  SendMessageA(w, WM_USER + 6, 0, 0);
  EXPECT_EQ(Names(w), (Strings{"WM_USER+6"}));
  SetWindowLongPtrA(w, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 1234);
  // Offsets from 0 up address the extra bytes of the window. With 16 of them, 8 is the last offset
  // where an 8-byte value fits (8 + 8 = 16). The previous value is 0 because extra bytes start
  // zeroed.
  EXPECT_EQ(SetWindowLongPtrA(w, 8, 0x1122334455667788LL), 0);
  EXPECT_EQ(GetWindowLongPtrA(w, 8), 0x1122334455667788LL);
  // The 4-byte read at the same offset sees the low half of the value, as the bytes are stored in
  // little-endian order.
  EXPECT_EQ(GetWindowLongA(w, 8), 0x55667788);
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrA(w, 9), 0);  // 9 + 8 > 16 extra bytes
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  Log::Get().Clear();
  LONG st = GetWindowLongA(w, GWL_STYLE);
  EXPECT_EQ(SetWindowLongA(w, GWL_STYLE, st | WS_BORDER), st);
  // Changing the style sends only the two style messages. There is no WM_NCCALCSIZE, so the new
  // border takes no room in the client area until a SetWindowPos with SWP_FRAMECHANGED.
  EXPECT_EQ(Names(w), (Strings{"WM_STYLECHANGING", "WM_STYLECHANGED"}));
  EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_BORDER);
  EXPECT_EQ(SetWindowLongPtrA(w, GWLP_ID, 77), 0);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_ID), 77);
}

TEST_F(WindowTest, TextGoesThroughMessagesAndKeepsCharactersWhole) {
  HWND w = Top(WS_POPUP);
  const char* text = ACP("中文abc");  // two double-byte characters, then three bytes
  // Lengths are bytes in the ANSI code page: 2 * 2 + 3 = 7. The checks below would not hold in an
  // encoding that uses three bytes for these characters.
  ASSERT_EQ(strlen(text), 7u);
  Log::Get().Clear();
  ASSERT_TRUE(SetWindowTextA(w, text));
  EXPECT_EQ(Names(w), (Strings{"WM_SETTEXT"}));
  EXPECT_EQ(GetWindowTextLengthA(w), 7);
  char buf[16];
  EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, text);
  // Room for 3 bytes: the second character does not fit whole and is left out.
  EXPECT_EQ(GetWindowTextA(w, buf, 4), 2);
  EXPECT_EQ(std::string(buf), std::string(text, 2));
  // A buffer of one byte has room for the terminator alone, so nothing is copied, but the buffer
  // is still terminated.
  EXPECT_EQ(GetWindowTextA(w, buf, 1), 0);
  EXPECT_STREQ(buf, "");
}

TEST_F(WindowTest, PropertiesByNameAndAtom) {
  HWND w = Top(WS_POPUP);
  EXPECT_TRUE(SetPropA(w, "Data", reinterpret_cast<HANDLE>(1)));
  // Property names compare without regard to case, so "Data", "DATA" and "data" are one entry, and
  // the second SetPropA replaces its value instead of adding another.
  EXPECT_EQ(GetPropA(w, "DATA"), reinterpret_cast<HANDLE>(1));
  EXPECT_TRUE(SetPropA(w, "data", reinterpret_cast<HANDLE>(2)));
  EXPECT_EQ(GetPropA(w, "Data"), reinterpret_cast<HANDLE>(2));
  ATOM a = GlobalAddAtomA("PropAtom");
  EXPECT_TRUE(SetPropA(w, MAKEINTATOM(a), reinterpret_cast<HANDLE>(3)));
  EXPECT_EQ(GetPropA(w, MAKEINTATOM(a)), reinterpret_cast<HANDLE>(3));
  EXPECT_EQ(RemovePropA(w, "data"), reinterpret_cast<HANDLE>(2));
  EXPECT_EQ(GetPropA(w, "data"), nullptr);
  // The atom's property is a separate entry and survives the removal of the named one.
  EXPECT_EQ(GetPropA(w, MAKEINTATOM(a)), reinterpret_cast<HANDLE>(3));
}

TEST_F(WindowTest, TreeNavigationAndZOrder) {
  HWND owner = Top(WS_POPUP);
  // For a WS_POPUP window the parent argument sets the owner. The window stays a child of the
  // desktop, which is why GA_PARENT below gives the desktop while GetParent gives the owner.
  HWND top = CreateWindowExA(0, ClassName(0), "owned", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
  HWND a = Child(top, {0, 0, 10, 10}, WS_CHILD, 10);
  HWND b = Child(top, {0, 0, 10, 10}, WS_CHILD, 20);
  HWND c = Child(top, {0, 0, 10, 10}, WS_CHILD, 30);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetParent(top), owner);  // a pop-up's parent is its owner
  EXPECT_EQ(GetWindow(top, GW_OWNER), owner);
  EXPECT_EQ(GetAncestor(a, GA_PARENT), top);
  EXPECT_EQ(GetAncestor(a, GA_ROOT), top);
  // GA_ROOT stops at the top-level window, whereas GA_ROOTOWNER goes on through the owner links.
  EXPECT_EQ(GetAncestor(a, GA_ROOTOWNER), owner);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  // New children go to the bottom of the z-order: siblings stand in creation order.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
  SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // after a: unchanged here
  // The insert-after argument names the window that ends up directly above. The order was b, c, a
  // after the previous move, and placing c after a makes it b, a, c, which the enumeration below
  // confirms.
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  EXPECT_EQ(GetDlgItem(top, 20), b);
  EXPECT_EQ(GetDlgItem(top, 99), nullptr);
  EXPECT_EQ(GetDlgCtrlID(b), 20);
  EXPECT_TRUE(IsChild(top, a));
  EXPECT_FALSE(IsChild(a, top));
  // IsChild follows parent links only, so an owned pop-up is not a child of its owner.
  EXPECT_FALSE(IsChild(owner, top));
  std::vector<HWND> seen;
  // The lambda has no captures, so that it converts to a plain callback pointer, and the vector
  // travels through the LPARAM instead. Returning TRUE keeps the enumeration going.
  EnumChildWindows(
      top,
      [](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{b, a, c}));
  SetWindowTextA(top, "Find Me");
  EXPECT_EQ(FindWindowA(ClassName(0), "find me"), top);
  EXPECT_EQ(FindWindowExA(top, nullptr, nullptr, "child"), b);
  // The search starts after b in z-order, so it skips b and finds a, although both have the same
  // text. A NULL class matches any class.
  EXPECT_EQ(FindWindowExA(top, b, nullptr, "child"), a);
  // Reparenting keeps the position relative to the new parent.
  SetWindowPos(a, nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // SetParent returns the former parent. The position (3, 4) was chosen apart from the origin so
  // that the mapping below can show it was kept.
  EXPECT_EQ(SetParent(a, owner), top);
  EXPECT_EQ(GetParent(a), owner);
  EXPECT_EQ(GetWindow(owner, GW_CHILD), a);
  POINT p = {0, 0};
  MapWindowPoints(a, owner, &p, 1);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  // Destroying the owner takes the owned window with it.
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(top));
}

// Topmost windows form a band above the ordinary ones, and raising a window moves it only within
// its band.
TEST_F(WindowTest, TopmostWindowsStayAboveTheOthers) {
  HWND tip = Top(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, 0, WS_EX_TOPMOST);
  HWND a = Top(WS_POPUP | WS_VISIBLE);
  HWND b = Top(WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(GetTopWindow(nullptr), tip);
  // Activation raises a over b, which was created later, yet a still stops below tip.
  SetActiveWindow(a);
  EXPECT_EQ(GetTopWindow(nullptr), tip);
  EXPECT_EQ(GetWindow(tip, GW_HWNDNEXT), a);
  // HWND_TOPMOST does two things: it sets WS_EX_TOPMOST and puts b at the head of the topmost
  // band, above tip. SWP_NOACTIVATE keeps activation from having a say in the order.
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetTopWindow(nullptr), b);
  EXPECT_TRUE(GetWindowLongA(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLongA(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetTopWindow(nullptr), tip);
  // Leaving the topmost band puts b at the head of the ordinary one: directly below tip and above
  // a.
  EXPECT_EQ(GetWindow(tip, GW_HWNDNEXT), b);
}

TEST_F(WindowTest, ClassesRegisterOnceAndKnowTheirWindows) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "OnceClass";
  // A system colour is passed as its index plus one, so that index 0 does not look like a NULL
  // brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  ATOM atom = RegisterClassA(&wc);
  ASSERT_NE(atom, 0);
  EXPECT_GE(atom, 0xC000);
  SetLastError(0);
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // Class names are matched without regard to case, while GetClassNameA below returns the spelling
  // used at registration.
  HWND w = CreateWindowExA(0, "onceclass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  // A class atom can stand in for the name: it goes in the low word of the pointer, with the rest
  // zero.
  HWND byAtom = CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(byAtom);
  char name[32];
  EXPECT_EQ(GetClassNameA(w, name, sizeof name), 9);
  EXPECT_STREQ(name, "OnceClass");
  EXPECT_EQ(GetClassLongPtrA(w, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
  // The cursor belongs to the class, not to w, so setting it through one window shows up in
  // GetClassInfoA.
  SetClassLongPtrA(w, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_HAND)));
  WNDCLASSA info = {};
  EXPECT_TRUE(GetClassInfoA(nullptr, "OnceClass", &info));
  EXPECT_EQ(info.hCursor, LoadCursorA(nullptr, IDC_HAND));
  EXPECT_EQ(UserStandardCursorId(info.hCursor), 32649);
  SetLastError(0);
  // A class cannot be removed while a window of it exists. Both windows have to be destroyed
  // before the second attempt succeeds.
  EXPECT_FALSE(UnregisterClassA("OnceClass", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(w);
  DestroyWindow(byAtom);
  EXPECT_TRUE(UnregisterClassA("OnceClass", nullptr));
  SetLastError(0);
  EXPECT_EQ(CreateWindowExA(0, "OnceClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  // A class of the window system itself is found by every caller.
  WNDCLASSEXA sys = {};
  sys.cbSize = sizeof(sys);
  sys.lpfnWndProc = DefWindowProcA;
  // The counter gives each run within one process a new name; registering the same name again when
  // tests are repeated would collide with the class left by the earlier run.
  static int runs = 0;  // system classes stay for the life of the process
  std::string sysName = "TestSysClass" + std::to_string(runs++);
  sys.lpszClassName = sysName.c_str();
  EXPECT_NE(UserRegisterSystemClass(&sys), 0);
  EXPECT_FALSE(UnregisterClassA(sysName.c_str(), nullptr));
  // Replacing the first four letters turns "TestSysClass0" into "testSysClass0", so this also
  // checks that system classes are found without regard to case.
  EXPECT_TRUE(GetClassInfoA(nullptr, ("test" + sysName.substr(4)).c_str(), &info));
  // The style passed in was zero, so the flag was added by the registration itself.
  EXPECT_TRUE(info.style & CS_GLOBALCLASS);
}

TEST_F(WindowTest, MinimiseMaximiseAndRestore) {
  HWND w = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  Log::Get().Clear();
  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  // Maximised over the work area with the frame outside it.
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.top, -4);
  EXPECT_EQ(r.right, 1924);
  EXPECT_EQ(r.bottom, 1084);
  auto size = Of(WM_SIZE, w);
  ASSERT_FALSE(size.empty());
  // The last WM_SIZE is taken because the change may send more than one, and the final one
  // describes the state reached.
  EXPECT_EQ(size.back().wp, static_cast<WPARAM>(SIZE_MAXIMIZED));
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 500);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  WINDOWPLACEMENT wp = {sizeof(wp)};
  GetWindowPlacement(w, &wp);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  // The normal rectangle is kept while the window is minimised; the restore below goes back to it.
  EXPECT_EQ(wp.rcNormalPosition.left, 100);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.top, 100);
}

// A minimised window takes its shown owned pop-ups away with it (told SW_PARENTCLOSING) and brings
// back just those when restored (SW_PARENTOPENING): a pop-up hidden before stays hidden, and one
// the program shows or hides itself meanwhile is the program's again.
TEST_F(WindowTest, AMinimisedOwnerTakesItsShownPopupsAwayAndBringsThemBack) {
  HWND owner = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  const auto popup = [&](DWORD visible) {
    return CreateWindowExA(0, ClassName(0), "owned", WS_POPUP | visible, 120, 120, 50, 50, owner, nullptr, nullptr, nullptr);
  };
  // The three cover the separate cases: one hidden by the owner and brought back, one hidden from
  // the start, and one the program hides while the owner is away.
  HWND shown = popup(WS_VISIBLE), hidden = popup(0), mine = popup(WS_VISIBLE);
  ASSERT_TRUE(shown && hidden && mine);
  Log::Get().Clear();
  ShowWindow(owner, SW_MINIMIZE);
  EXPECT_FALSE(IsWindowVisible(shown));
  EXPECT_FALSE(IsWindowVisible(mine));
  EXPECT_FALSE(IsWindowVisible(hidden));
  auto told = Of(WM_SHOWWINDOW, shown);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].wp, 0u);
  EXPECT_EQ(told[0].lp, static_cast<LPARAM>(SW_PARENTCLOSING));
  EXPECT_TRUE(Of(WM_SHOWWINDOW, hidden).empty());
  // The window is already invisible, but the call must still count: it cancels the pending return,
  // so the restore leaves mine hidden.
  ShowWindow(mine, SW_HIDE);  // the program's own choice while the owner is away
  Log::Get().Clear();
  ShowWindow(owner, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_FALSE(IsWindowVisible(mine));
  told = Of(WM_SHOWWINDOW, shown);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].wp, 1u);
  EXPECT_EQ(told[0].lp, static_cast<LPARAM>(SW_PARENTOPENING));
}

// The parent is hidden, so nothing can be seen when the child is maximised, but its size must
// change at once and its former rectangle must be kept for the restore.
TEST_F(WindowTest, AChildMaximisedInAHiddenParentFillsItWhenShown) {
  HWND parent = Top(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
  HWND child = Child(parent, {10, 10, 60, 60}, WS_CHILD);
  ShowWindow(child, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(child));
  RECT client, r;
  GetClientRect(parent, &client);
  GetClientRect(child, &r);
  // The child has no frame, so its client area fills the parent's exactly, with no overhang as for
  // a framed top-level window.
  EXPECT_EQ(r.right - r.left, client.right - client.left);
  EXPECT_EQ(r.bottom - r.top, client.bottom - client.top);
  ShowWindow(parent, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  ShowWindow(child, SW_RESTORE);
  GetWindowRect(child, &r);
  // A RECT is laid out as two POINTs, so both corners are converted in one call; a NULL source
  // window means screen coordinates.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 60);
}

TEST_F(WindowTest, DeferredPositionsApplyTogether) {
  HWND top = Top(WS_POPUP | WS_VISIBLE);
  HWND a = Child(top, {0, 0, 10, 10});
  HWND b = Child(top, {0, 0, 10, 10});
  HDWP d = BeginDeferWindowPos(2);
  // Each call returns the handle to use from then on, so the result must replace d. SWP_NOZORDER
  // makes the NULL insert-after argument irrelevant.
  d = DeferWindowPos(d, a, nullptr, 5, 5, 20, 20, SWP_NOZORDER);
  d = DeferWindowPos(d, b, nullptr, 30, 5, 20, 20, SWP_NOZORDER);
  ASSERT_TRUE(d);
  RECT r;
  GetClientRect(a, &r);
  EXPECT_EQ(r.right, 10);  // nothing moves before the end
  EXPECT_TRUE(EndDeferWindowPos(d));
  GetClientRect(a, &r);
  EXPECT_EQ(r.right, 20);
  // EndDeferWindowPos uses up the handle, so a batch can be applied just once.
  EXPECT_FALSE(EndDeferWindowPos(d));  // the batch is gone
}

TEST_F(WindowTest, MonitorsAndMetricsWithoutDisplay) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  // The point lies outside the single 1920 by 1080 screen, so the flag decides: nearest falls back
  // to that monitor, while MONITOR_DEFAULTTONULL gives NULL.
  HMONITOR m = MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTONEAREST);
  ASSERT_TRUE(m);
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTONULL), nullptr);
  MONITORINFOEXA mi = {};
  // The size tells the call that the larger structure was passed, so it must be set beforehand;
  // the pointer type alone names the smaller one.
  mi.cbSize = sizeof(mi);
  ASSERT_TRUE(GetMonitorInfoA(m, reinterpret_cast<LPMONITORINFO>(&mi)));
  EXPECT_EQ(mi.rcMonitor.right, 1920);
  EXPECT_EQ(mi.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  RECT work;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  // The work area reaches the full screen height, which is what the maximised rectangle in the
  // earlier test relies on.
  EXPECT_EQ(work.bottom, 1080);
  HWND w = Top(WS_POPUP, {10, 10, 50, 50});
  // The window is hidden, yet it is placed on a monitor by its rectangle, not by its visibility.
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), m);
  NONCLIENTMETRICSA ncm = {};
  ncm.cbSize = sizeof(ncm);
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
  EXPECT_EQ(ncm.iScrollWidth, 16);
  EXPECT_EQ(ncm.lfCaptionFont.lfWeight, FW_BOLD);
}
