// The list box test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include <gtest/gtest.h>
#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"

namespace listbox_fixture {

using namespace usertest;

// Gives the list box tests a parent window, ways to create, fill and drive the control, and
// readers for the results. SetUp must have made the parent before Make is used. Notices picks the
// WM_COMMAND records logged for that parent and splits them into id and code pairs, which Codes
// then filters.
struct Notice {
  int id;
  int code;
  bool operator==(const Notice& o) const { return id == o.id && code == o.code; }
};

class ListBoxTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
  }
  // The row height is known only once the control exists, so it is created one pixel high and then
  // sized: 3 rows of 20 make 60.
  HWND Make(DWORD style, int rows = 5, int id = 7) {
    HWND lb = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 120, 1, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    int h = static_cast<int>(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0));
    MoveWindow(lb, 0, 0, 120, h * rows, TRUE);
    return lb;
  }
  void Fill(HWND lb, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  std::vector<Notice> Notices() {
    std::vector<Notice> v;
    for (const Rec& r : Of(WM_COMMAND, parent)) v.push_back({LOWORD(r.wp), HIWORD(r.wp)});
    return v;
  }
  // Focus notices are left out, since clicks and SetFocus would mix them into the expected codes.
  std::vector<int> Codes() {
    std::vector<int> v;
    for (const Notice& n : Notices())
      if (n.code != LBN_SETFOCUS && n.code != LBN_KILLFOCUS) v.push_back(n.code);
    return v;
  }
  std::string Text(HWND lb, int i) {
    char buf[64] = {};
    SendMessageA(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  // A point just inside the item's top left corner, packed as a mouse message carries it.
  LPARAM At(HWND lb, int item) {
    RECT r;
    SendMessageA(lb, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
    return MAKELPARAM(r.left + 3, r.top + 2);
  }
  void Click(HWND lb, int item, WPARAM keys = 0) {
    SendMessageA(lb, WM_LBUTTONDOWN, MK_LBUTTON | keys, At(lb, item));
    SendMessageA(lb, WM_LBUTTONUP, keys, At(lb, item));
  }
  void Key(UINT vk, bool down = true) {
    UserInjectKey(vk, down, nullptr, 0);
    // Injected keys reach the control only when the queue is pumped.
    Pump();
  }
  void Press(UINT vk) {
    Key(vk, true);
    Key(vk, false);
  }
  std::vector<int> Selected(HWND lb) {
    std::vector<int> v;
    int n = static_cast<int>(SendMessageA(lb, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      if (SendMessageA(lb, LB_GETSEL, i, 0) > 0) v.push_back(i);
    return v;
  }
  HWND parent = nullptr;
};

}  // namespace listbox_fixture
