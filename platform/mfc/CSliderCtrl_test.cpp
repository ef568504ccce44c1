// Trackbars driven by the mouse, the timer of a held page click and keys: the thumb moves
// itself, and the parent hears the TB_ codes in Win32's order.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/afxcmn.h"

using namespace ctltest;

namespace {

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

TEST_F(TrackbarTest, FrameworkSliderWrapsTheMessages) {
  CWnd parent;
  ASSERT_TRUE(parent.SubclassWindow(parent_));
  CSliderCtrl slider;
  ASSERT_TRUE(slider.Create(WS_VISIBLE | TBS_ENABLESELRANGE, CRect(10, 10, 210, 40), &parent, 6951));
  slider.SetRange(1, 120000, TRUE);
  int lo, hi;
  slider.GetRange(lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 120000) << "no 16-bit cut";
  slider.SetPos(30);
  EXPECT_EQ(slider.GetPos(), 30);
  slider.SetSelection(10, 40);
  slider.GetSelection(lo, hi);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 40);
  // A range that ends below its start (no legs left) keeps the thumb at the start.
  slider.SetRange(1, 0);
  EXPECT_EQ(slider.GetPos(), 1);
  EXPECT_EQ(slider.GetNumTics(), 2u);
  slider.SetTicFreq(1);
  RECT th;
  slider.GetThumbRect(&th);
  EXPECT_GT(th.right, th.left);
  slider.DestroyWindow();
  parent.UnsubclassWindow();
}

}  // namespace
