// Up-down controls: steps by mouse, held arrows and keys, what the parent is asked and told, the
// buddy's text and placement, and the framework wrapper.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/UpDown_testutil.h"

using namespace ctltest;
using namespace updown_fixture;

namespace {

TEST_F(UpDownTest, FrameworkSpinButtonWrapsTheMessages) {
  CWnd parent;
  ASSERT_TRUE(parent.SubclassWindow(parent_));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 34), &parent, 719));
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS, CRect(0, 0, 0, 0), &parent, 720));
  spin.SetRange(1, 30);
  int lo, hi;
  spin.GetRange(lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 30);
  spin.SetRange32(1, 90);
  spin.GetRange32(lo, hi);
  EXPECT_EQ(hi, 90);
  EXPECT_EQ(spin.SetBuddy(&edit), nullptr);
  EXPECT_EQ(spin.GetBuddy(), &edit);
  spin.SetPos32(45);
  CString s;
  edit.GetWindowText(s);
  EXPECT_STREQ(s, "45");
  EXPECT_EQ(spin.SetPos(200), 45);
  EXPECT_EQ(LOWORD(spin.GetPos()), 90) << "kept in the range";
  BOOL err = TRUE;
  EXPECT_EQ(spin.GetPos32(&err), 90);
  EXPECT_FALSE(err);
  EXPECT_EQ(spin.GetBase(), 10u);
  spin.DestroyWindow();
  edit.DestroyWindow();
  parent.UnsubclassWindow();
}

}  // namespace
