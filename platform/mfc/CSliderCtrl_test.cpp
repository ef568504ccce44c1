// Trackbars driven by the mouse, the timer of a held page click and keys: the thumb moves
// itself, and the parent hears the TB_ codes in Win32's order.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/Trackbar_testutil.h"

using namespace ctltest;
using namespace trackbar_fixture;

namespace {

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
