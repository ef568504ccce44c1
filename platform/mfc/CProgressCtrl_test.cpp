// Progress bars: range, position and step arithmetic, colours and the filled part as painted.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/afxcmn.h"

using namespace ctltest;

namespace {

class ProgressTest : public ControlTest {};

TEST_F(ProgressTest, TheFilledPartFollowsThePositionInTheBarColour) {
  CWnd parent;
  ASSERT_TRUE(parent.SubclassWindow(parent_));
  CProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_VISIBLE | PBS_SMOOTH, CRect(10, 10, 112, 32), &parent, 6656));
  bar.SetRange32(0, 200);
  bar.SetPos(50);
  EXPECT_EQ(bar.SetBarColor(RGB(0, 200, 0)), CLR_DEFAULT);
  bar.SetBkColor(RGB(255, 255, 255));
  int lo, hi;
  bar.GetRange(lo, hi);
  EXPECT_EQ(hi, 200);
  // The client area is 100 pixels wide (the edge takes one each side), 98 inside the margin.
  RECT rc;
  bar.GetClientRect(&rc);
  ASSERT_EQ(rc.right, 100);
  Snapshot s(bar.m_hWnd);
  EXPECT_EQ(s.At(5, 10), RGB(0, 200, 0));
  EXPECT_EQ(s.At(23, 10), RGB(0, 200, 0));
  EXPECT_EQ(s.At(27, 10), RGB(255, 255, 255));
  EXPECT_EQ(s.At(90, 10), RGB(255, 255, 255));
  bar.ModifyStyle(PBS_SMOOTH, PBS_VERTICAL);
  bar.SetPos(200);
  Snapshot v(bar.m_hWnd);
  EXPECT_EQ(v.At(50, 18), RGB(0, 200, 0)) << "a full bar: blocks from the bottom";
  EXPECT_EQ(bar.StepIt(), 200);
  bar.DestroyWindow();
  parent.UnsubclassWindow();
}

}  // namespace
