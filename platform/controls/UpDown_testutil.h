// The up-down control test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/controls_testutil.h"

namespace updown_fixture {

using namespace ctltest;

class UpDownTest : public ControlTest {
 protected:
  HWND Spin(DWORD style = 0, RECT r = {200, 10, 216, 40}, int id = 100) { return Make(UPDOWN_CLASS, "", style, r, id); }
  int Pos(HWND u) { return static_cast<int>(SendMessageA(u, UDM_GETPOS32, 0, 0)); }
  // (iPos, iDelta) of each UDN_DELTAPOS and the positions of WM_VSCROLL SB_THUMBPOSITION.
  std::vector<std::pair<int, int>> asked_;
  std::vector<int> told_;
  int ended_ = 0;
  bool refuse_ = false;
  void Listen() {
    usertest::SetHook([this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
      if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == UDN_DELTAPOS) {
        auto* nm = reinterpret_cast<NMUPDOWN*>(l);
        asked_.push_back({nm->iPos, nm->iDelta});
        *r = refuse_;
        return true;
      }
      if (m == WM_VSCROLL || m == WM_HSCROLL) {
        if (LOWORD(w) == SB_THUMBPOSITION) told_.push_back(static_cast<short>(HIWORD(w)));
        if (LOWORD(w) == SB_ENDSCROLL) ++ended_;
      }
      return false;
    });
  }
  void TearDown() override {
    usertest::SetHook(nullptr);
    ControlTest::TearDown();
  }
};

}  // namespace updown_fixture
