// Buttons driven by injected mouse and keys: clicks of every kind, automatic checks and radio
// groups, double clicks, owner drawing, dialog codes, and the framework wrapper.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/afxcmn.h"

using namespace ctltest;
using usertest::Of;

namespace {

class ButtonTest : public ControlTest {};

struct ClickCase {
  DWORD type;
  std::vector<UINT> checks;  // BM_GETCHECK after each of three clicks
};

// ---- The framework wrapper --------------------------------------------------------------------

class CLoggingButton : public CButton {
 public:
  std::vector<UINT> actions;
  int downs = 0;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { actions.push_back(lpDIS->itemAction); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    ++downs;
    CButton::OnLButtonDown(nFlags, point);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingButton, CButton)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(ButtonTest, FrameworkButtonDrawsItsOwnItemsAndWrapsTheMessages) {
  CWnd parent;
  ASSERT_TRUE(parent.SubclassWindow(parent_));
  CLoggingButton owner;
  ASSERT_TRUE(owner.Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &parent, 300));
  owner.Invalidate();
  usertest::Pump();
  EXPECT_EQ(owner.actions, std::vector<UINT>{ODA_DRAWENTIRE}) << "the parent reflects WM_DRAWITEM to the button";
  ClearLog();
  owner.SendMessage(BM_CLICK);
  EXPECT_EQ(owner.downs, 1) << "BM_CLICK goes down and up as the mouse would";
  EXPECT_EQ(Codes(300), std::vector<int>{BN_CLICKED});

  CButton check;
  ASSERT_TRUE(check.Create("check", WS_VISIBLE | BS_AUTO3STATE, CRect(10, 50, 110, 70), &parent, 301));
  check.SetCheck(BST_INDETERMINATE);
  EXPECT_EQ(check.GetCheck(), BST_INDETERMINATE);
  EXPECT_EQ(check.GetButtonStyle(), (UINT)BS_AUTO3STATE);
  check.SetState(TRUE);
  EXPECT_EQ(check.GetState(), (UINT)(BST_INDETERMINATE | BST_PUSHED));
  check.SetState(FALSE);
  // A button of a dialog reached through its handle is a CButton.
  HWND raw = Make(WC_BUTTON, "raw", BS_PUSHBUTTON, {10, 80, 60, 100}, 302);
  CWnd* p = parent.GetDlgItem(302);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_hWnd, raw);
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CButton)));
  parent.UnsubclassWindow();
}

}  // namespace
