// Up-down controls: steps by mouse, held arrows and keys, what the parent is asked and told, the
// buddy's text and placement, and the framework wrapper.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/afxcmn.h"

using namespace ctltest;

namespace {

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
