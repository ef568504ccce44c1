// The trackbar test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/controls_testutil.h"

namespace trackbar_fixture {

using namespace ctltest;

class TrackbarTest : public ControlTest {
 protected:
  HWND Track(DWORD style = 0, RECT r = {10, 10, 226, 40}) {
    HWND t = Make(TRACKBAR_CLASS, "", style, r);
    ClearLog();
    return t;
  }
  int Pos(HWND t) { return static_cast<int>(SendMessageA(t, TBM_GETPOS, 0, 0)); }
  std::vector<std::pair<int, int>> Heard(UINT msg = WM_HSCROLL) {
    std::vector<std::pair<int, int>> v;
    for (const usertest::Rec& r : usertest::Of(msg, parent_)) v.push_back({LOWORD(r.wp), static_cast<short>(HIWORD(r.wp))});
    return v;
  }
  // NM_RELEASEDCAPTURE notifications, counted while they are sent (the NMHDR lives no longer).
  int released_ = 0;
  void SetUp() override {
    ControlTest::SetUp();
    usertest::SetHook([this](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
      if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == NM_RELEASEDCAPTURE) ++released_;
      return false;
    });
  }
  int Released() const { return released_; }
  RECT Thumb(HWND t) {
    RECT r;
    SendMessageA(t, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
};

}  // namespace trackbar_fixture
