// The tab control test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include <gtest/gtest.h>
#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"

namespace tabctrl_fixture {

using namespace usertest;

class TabCtrlTest : public UserTest {
 protected:
  // The window classes must be registered before a test calls Make, and the parent must exist
  // because Make creates its controls as children of it.
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    Pump();
  }
  // The hook goes first, so that messages sent during the base teardown cannot reach a lambda that
  // refers to the finished test's variables.
  void TearDown() override {
    SetHook(nullptr);
    UserTest::TearDown();
  }
  HWND Make(DWORD style, int width = 300, int id = 6945) {
    return CreateWindowExA(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | style, 0, 0, width, 100, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  void Add(HWND tc, std::initializer_list<const char*> texts) {
    for (const char* s : texts) {
      TCITEMA it = {};
      it.mask = TCIF_TEXT | TCIF_PARAM;
      it.pszText = const_cast<char*>(s);
      it.lParam = static_cast<LPARAM>(strlen(s));
      // The current count serves as the index, so each tab is appended and the order of the list
      // is kept.
      SendMessageA(tc, TCM_INSERTITEM, SendMessageA(tc, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&it));
    }
  }
  // The notifications are read while they are sent: their headers live on the sender's stack.
  void Record(bool* refuse = nullptr) {
    // The lambda outlives this call, so refuse must stay valid as long as the hook is set.
    SetHook([this, refuse](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      // Focus and key notifications are left out, so the expected sequences hold whether or not a
      // click moves the focus.
      if (hdr->code != NM_SETFOCUS && hdr->code != NM_KILLFOCUS && hdr->code != TCN_KEYDOWN) {
        codes.push_back(hdr->code);
        ids.push_back(hdr->idFrom);
      }
      *r = hdr->code == TCN_SELCHANGING && refuse && *refuse;
      return true;
    });
  }
  std::vector<UINT> Codes() {
    std::vector<UINT> v;
    // Hands over the recorded codes and leaves the list empty for the next step.
    v.swap(codes);
    return v;
  }
  std::vector<UINT> codes;
  std::vector<UINT_PTR> ids;
  RECT Item(HWND tc, int i) {
    RECT r{};
    SendMessageA(tc, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // Both messages are sent, not posted, so their notifications are recorded before this returns.
  void Click(HWND tc, int x, int y) {
    SendMessageA(tc, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(tc, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void ClickTab(HWND tc, int i) {
    RECT r = Item(tc, i);
    Click(tc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  HWND parent = nullptr;
};

}  // namespace tabctrl_fixture
