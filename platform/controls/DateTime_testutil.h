// The date-time picker test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include <gtest/gtest.h>
#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"

namespace datetime_fixture {

using namespace usertest;

// Hosts a date-time picker in a popup parent and records what it reports there, so a test can act
// and then compare. SetUp registers the control classes before any picker exists and hooks the
// parent's messages. Make then creates a picker at a known time and Keys drives it, while the hook
// logs value changes as text and drop-down events as raw codes.
SYSTEMTIME At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  return st;
}

class DateTimeTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    SetHook([this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr->code == DTN_DATETIMECHANGE) {
        auto* n = reinterpret_cast<NMDATETIMECHANGE*>(lp);
        // Without GDT_VALID there is no time to print, so the entry is "none".
        changes.push_back(n->dwFlags == GDT_VALID ? Text(n->st) : "none");
      } else if (hdr->code == DTN_DROPDOWN || hdr->code == DTN_CLOSEUP) {
        codes.push_back(hdr->code);
      }
      *r = 0;
      return true;
    });
  }
  void TearDown() override {
    // The hook captures this, so it goes before the base teardown.
    SetHook(nullptr);
    UserTest::TearDown();
  }
  static std::string Text(const SYSTEMTIME& st) {
    char b[40];
    // Seconds are dropped: 9:30:45 on 18 December 2026 gives "2026-12-18 09:30".
    snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
    return b;
  }
  HWND Make(DWORD style, const char* format = nullptr) {
    HWND h = CreateWindowExA(0, DATETIMEPICK_CLASS, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 160, 24, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(1271)), nullptr, nullptr);
    if (format) SendMessageA(h, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format));
    SYSTEMTIME st = At(2026, 12, 18, 9, 30);
    SendMessageA(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    SetFocus(h);
    // Discards changes logged during the setup above; codes is not cleared.
    changes.clear();
    return h;
  }
  std::string Shown(HWND h) {
    char b[64] = {};
    GetWindowTextA(h, b, sizeof b);
    return b;
  }
  void Keys(HWND h, std::initializer_list<UINT> vks) {
    // Sent directly, bypassing the message queue, so no WM_CHAR is generated.
    for (UINT vk : vks) SendMessageA(h, WM_KEYDOWN, vk, 0);
  }
  HWND parent = nullptr;
  std::vector<std::string> changes;
  std::vector<UINT> codes;
};

}  // namespace datetime_fixture
