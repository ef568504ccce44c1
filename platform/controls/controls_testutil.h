// Helpers of the control tests: a visible top-level parent whose procedure records what the
// controls send it (usertest's recording window), controls made as its children, input injected
// through the window system's entry points at screen positions, and controls painted into a
// memory bitmap for pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/kernel.h"

namespace ctltest {

using Strings = std::vector<std::string>;

// Where the parent's client area sits on the screen.
constexpr int kParentX = 100, kParentY = 100;

class ControlTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    UserInjectMouse(-1000, -1000, USER_MOUSE_LEAVE, 0, 0, NextTime());
    parent_ = CreateWindowExA(0, usertest::ClassName(0), "parent", WS_POPUP | WS_VISIBLE, kParentX, kParentY, 400,
                              300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    usertest::Pump();
    usertest::Log::Get().Clear();
  }
  void TearDown() override {
    // Release any key a test left down, so the next test starts with a clean keyboard state.
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) UserInjectKey(vk, FALSE, nullptr, 0, NextTime());
    usertest::Pump();
    UserTest::TearDown();
  }

  HWND Make(const char* cls, const char* text, DWORD style, RECT r = {10, 10, 110, 34}, int id = 100, DWORD ex = 0) {
    HWND h = CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(h, nullptr) << cls;
    // Below its elder siblings, as the dialog manager places the controls of a template: the
    // order of creation is the z-order, the tab order and the order of radio groups.
    SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return h;
  }

  // Input times far apart, so that two clicks make a double click only when a test asks.
  DWORD NextTime(DWORD gap = 1000) {
    time_ += gap;
    return time_;
  }
  static POINT ScreenOf(HWND h, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(h, &p);
    return p;
  }
  void Mouse(HWND h, int x, int y, UINT action, DWORD gap = 1000) {
    POINT p = ScreenOf(h, x, y);
    UserInjectMouse(p.x, p.y, action, 0, 0, NextTime(gap));
    usertest::Pump();
  }
  void Click(HWND h, int x, int y) {
    Mouse(h, x, y, USER_MOUSE_LDOWN);
    Mouse(h, x, y, USER_MOUSE_LUP, 10);
  }
  void DoubleClick(HWND h, int x, int y) {
    Click(h, x, y);
    Mouse(h, x, y, USER_MOUSE_LDOWN, 10);
    Mouse(h, x, y, USER_MOUSE_LUP, 10);
  }
  void Key(UINT vk, bool down, const char* chars = nullptr) {
    UserInjectKey(vk, down, chars, chars ? static_cast<int>(strlen(chars)) : 0, NextTime(10));
    usertest::Pump();
  }
  void Press(UINT vk, const char* chars = nullptr) {
    Key(vk, true, chars);
    Key(vk, false);
  }
  // A key with Ctrl (or Shift) held.
  void Chord(UINT modifier, UINT vk, const char* chars = nullptr) {
    Key(modifier, true);
    Press(vk, chars);
    Key(modifier, false);
  }
  // Text as the input method commits it: WM_CHAR per byte.
  void Type(const char* text) {
    UserInjectChar(text, static_cast<int>(strlen(text)));
    usertest::Pump();
  }

  // The notification codes of WM_COMMAND from control id, in order.
  std::vector<int> Codes(int id = 100) {
    std::vector<int> v;
    for (const usertest::Rec& r : usertest::Of(WM_COMMAND, parent_))
      if (LOWORD(r.wp) == id) v.push_back(HIWORD(r.wp));
    return v;
  }
  void ClearLog() { usertest::Log::Get().Clear(); }

  static std::string Text(HWND h) {
    int n = GetWindowTextLengthA(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = GetWindowTextA(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
  }

  HWND parent_ = nullptr;
  DWORD time_ = 100000;
};

// A control painted through WM_PRINTCLIENT into a white bitmap of its client size.
class Snapshot {
 public:
  explicit Snapshot(HWND h) {
    GetClientRect(h, &rc_);
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bmp_ = CreateCompatibleBitmap(screen, rc_.right, rc_.bottom);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bmp_);
    PatBlt(dc_, 0, 0, rc_.right, rc_.bottom, WHITENESS);
    SendMessageA(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
  }
  ~Snapshot() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  // How many pixels of the rectangle have the colour.
  int Count(RECT r, COLORREF c) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += GetPixel(dc_, x, y) == c;
    return n;
  }
  const RECT& Rect() const { return rc_; }

 private:
  RECT rc_;
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

}  // namespace ctltest
