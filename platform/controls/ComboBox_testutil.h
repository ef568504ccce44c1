// The combo box test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"

namespace combobox_fixture {

using namespace usertest;

// Gives each test a visible parent window and helpers that inject input, pump it through and read
// back what the parent was sent. Expected codes are compared as whole lists, so tests clear the
// log after their setup.
class ComboBoxTest : public UserTest {
 public:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    // Moves the pointer far off the windows, so that no hover is left over from an earlier test.
    UserInjectMouse(-1000, -1000, USER_MOUSE_LEAVE, 0, 0, Time());
    // A pop-up without a border has its client area at its window corner, so a combo made at 10,
    // 10 stands at 110, 110 on the screen.
    parent = CreateWindowExA(0, ClassName(0), "parent", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
    Pump();
  }
  void TearDown() override {
    SetHook(nullptr);  // a test's hook refers to its own locals
    // A test that stops early may leave a modifier pressed, which would change the keys of the
    // next one.
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) UserInjectKey(vk, FALSE, nullptr, 0, Time());
    Pump();
    UserTest::TearDown();
  }
  // Each event comes a second after the last, too far apart for two clicks to count as a double
  // click.
  DWORD Time() { return t += 1000; }
  HWND Make(DWORD style, int height = 120, int id = 5) {
    return CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10, 10, 150, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  void Fill(HWND cb, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessageA(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  std::vector<int> Codes() {
    std::vector<int> v;
    // Focus codes are left out, so the expected lists hold whether or not a click moves the focus.
    for (const Rec& r : Of(WM_COMMAND, parent))
      if (HIWORD(r.wp) != CBN_SETFOCUS && HIWORD(r.wp) != CBN_KILLFOCUS) v.push_back(HIWORD(r.wp));
    return v;
  }
  void MouseAt(int x, int y, UINT action) {
    UserInjectMouse(x, y, action, 0, 0, Time());
    Pump();
  }
  void ClickAt(int x, int y) {
    MouseAt(x, y, USER_MOUSE_LDOWN);
    MouseAt(x, y, USER_MOUSE_LUP);
  }
  void ClickField(HWND cb) {
    RECT r;
    GetWindowRect(cb, &r);
    ClickAt(r.left + 10, (r.top + r.bottom) / 2);
  }
  // The screen point in the middle of item i of the dropped list.
  POINT ItemPoint(HWND cb, int i) {
    HWND list = FindWindowA("ComboLBox", nullptr);
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 5, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  }
  void Key(UINT vk, const char* chars = nullptr) {
    // The character goes with the press alone, and just one is passed however long the string is.
    UserInjectKey(vk, TRUE, chars, chars ? 1 : 0, Time());
    UserInjectKey(vk, FALSE, nullptr, 0, Time());
    Pump();
  }
  std::string Text(HWND cb) {
    char buf[64] = {};
    GetWindowTextA(cb, buf, sizeof buf);
    return buf;
  }
  HWND parent = nullptr;
  DWORD t = 50000;
};

}  // namespace combobox_fixture
