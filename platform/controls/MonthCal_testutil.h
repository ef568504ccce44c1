// The month calendar test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include <gtest/gtest.h>
#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"

namespace monthcal_fixture {

using namespace usertest;

// Sets up a visible popup parent with a month calendar on it showing 18 December 2026, so tests
// can send messages to cal and check what comes back. Selection notifications reach the parent's
// hook, which stores code and date in notes; Sel asks the control itself. Both write a date as one
// number, 20261218 for the start date, so they compare directly.
SYSTEMTIME Day(int y, int m, int d) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  return st;
}

class MonthCalTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    // The hook goes in before the calendar exists, and answers 0 to WM_NOTIFY messages it does not
    // record too.
    SetHook([this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* n = reinterpret_cast<NMSELCHANGE*>(lp);
      if (n->nmhdr.code == MCN_SELCHANGE || n->nmhdr.code == MCN_SELECT)
        notes.push_back({n->nmhdr.code, n->stSelStart.wYear * 10000 + n->stSelStart.wMonth * 100 + n->stSelStart.wDay});
      *r = 0;
      return true;
    });
    cal = CreateWindowExA(0, MONTHCAL_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(12)), nullptr, nullptr);
    SYSTEMTIME st = Day(2026, 12, 18);
    ASSERT_TRUE(SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st)));
  }
  // The hook captures this fixture, so it is removed before the base class tears down.
  void TearDown() override {
    SetHook(nullptr);
    UserTest::TearDown();
  }
  int Sel() {
    SYSTEMTIME st = {};
    SendMessageA(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
  }
  struct Note {
    UINT code;
    int date;
    bool operator==(const Note& o) const { return code == o.code && date == o.date; }
  };
  HWND parent = nullptr, cal = nullptr;
  std::vector<Note> notes;
};

}  // namespace monthcal_fixture
