// The tool-tip control test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include <gtest/gtest.h>
#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"

namespace tooltip_fixture {

using namespace usertest;

// Gives each test a visible popup owner and a topmost tool-tip window made in SetUp, then drives
// the tip purely by messages. Tools are registered first, mouse messages are relayed to it as an
// application's message loop would, timers are fired by hand instead of waited for, and the
// visible text is read back as the result. TearDown drops the hook before the base fixture goes.
class ToolTipTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    owner = Top(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
    tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                          owner, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    Pump();
  }
  void TearDown() override {
    SetHook(nullptr);
    UserTest::TearDown();
  }
  BOOL Add(UINT_PTR id, RECT r, LPSTR text, UINT flags = 0) {
    TOOLINFOA ti = {sizeof(ti), flags, owner, id, r, nullptr, text, 0, nullptr};
    return static_cast<BOOL>(SendMessageA(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  // The MSG names the owner unless another window is given; x and y are packed into its lParam,
  // while its time and cursor point stay zero.
  void Relay(UINT msg, int x, int y, HWND from = nullptr) {
    MSG m{from ? from : owner, msg, 0, MAKELPARAM(x, y), 0, {}};
    SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  void Fire(UINT_PTR timer) { SendMessageA(tip, WM_TIMER, timer, 0); }
  std::string Shown() {
    if (!IsWindowVisible(tip)) return "";
    char buf[128] = {};
    GetWindowTextA(tip, buf, sizeof buf);
    return buf;
  }
  HWND owner = nullptr, tip = nullptr;
};

}  // namespace tooltip_fixture
