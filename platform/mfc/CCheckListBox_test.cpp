// The check list box inside a framework parent: clicks in the box and the space key toggle the
// check and tell the parent; disabled items refuse; drawing hands the text part to DrawItem.
#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"

namespace {

class Parent : public CWnd {
 public:
  std::vector<int> codes;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) != LBN_SETFOCUS && HIWORD(wParam) != LBN_KILLFOCUS) codes.push_back(HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
};

// Records the text part it is asked to draw.
class TextRecorder : public CCheckListBox {
 public:
  std::vector<DRAWITEMSTRUCT> drawn;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    drawn.push_back(*dis);
    CCheckListBox::DrawItem(dis);
  }
};

class CheckListBoxTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 400),
                                nullptr, 0));
  }
  void TearDown() override {
    list.DestroyWindow();
    parent.DestroyWindow();
    UserTest::TearDown();
  }
  void Make(DWORD extra = 0) {
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | extra,
                            CRect(0, 0, 150, 120), &parent, 1203));
    for (const char* s : {"open", "high", "low", "close"}) list.AddString(s);
    parent.codes.clear();
  }
  void ClickAt(int index, bool inBox) {
    CRect r;
    list.GetItemRect(index, &r);
    LPARAM at = MAKELPARAM(inBox ? r.left + 6 : r.left + 60, (r.top + r.bottom) / 2);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list.SendMessage(WM_LBUTTONUP, 0, at);
  }
  Parent parent;
  TextRecorder list;
};

TEST_F(CheckListBoxTest, ClicksInTheBoxCycleTheStatesTheStyleAllows) {
  struct {
    UINT style;
    std::vector<int> states;  // after each click in the box of item 1
  } cases[] = {
      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_AUTO3STATE, {1, 2, 0}},
      {BS_CHECKBOX, {0, 0, 0}},  // the parent decides; it is still told
  };
  for (const auto& c : cases) {
    Make();
    list.SetCheckStyle(c.style);
    for (int want : c.states) {
      ClickAt(1, true);
      EXPECT_EQ(list.GetCheck(1), want) << c.style;
    }
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(std::count(parent.codes.begin(), parent.codes.end(), CLBN_CHKCHANGE), 3) << c.style;
    parent.codes.clear();
    ClickAt(2, false);  // on the text: selects only
    EXPECT_EQ(list.GetCheck(2), 0);
    EXPECT_EQ(parent.codes, (std::vector<int>{LBN_SELCHANGE}));
    list.DestroyWindow();
  }
}

TEST_F(CheckListBoxTest, DisabledItemsRefuseTheUserButNotTheProgram) {
  Make();
  list.Enable(2, FALSE);
  EXPECT_FALSE(list.IsEnabled(2));
  EXPECT_TRUE(list.IsEnabled(1));
  ClickAt(2, true);
  ClickAt(2, false);
  EXPECT_EQ(list.GetCheck(2), 0);
  EXPECT_EQ(list.GetCurSel(), LB_ERR);
  EXPECT_TRUE(parent.codes.empty());
  list.SetCheck(2, 1);
  EXPECT_EQ(list.GetCheck(2), 1);
  // Space toggles the focus item when it is enabled.
  list.SetCurSel(2);
  list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(list.GetCheck(2), 1);
  list.SetCurSel(0);
  list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(list.GetCheck(0), 1);
  EXPECT_EQ(parent.codes, (std::vector<int>{CLBN_CHKCHANGE}));
  // Bad indexes: no state, no effect.
  EXPECT_EQ(list.GetCheck(9), LB_ERR);
  list.SetCheck(9, 1);
  EXPECT_FALSE(list.IsEnabled(9));
}

TEST_F(CheckListBoxTest, ChecksAndStatesMoveWithTheirItems) {
  Make();
  list.SetCheck(1, 1);
  list.Enable(3, FALSE);
  list.InsertString(0, "date");
  EXPECT_EQ(list.GetCheck(2), 1);
  EXPECT_FALSE(list.IsEnabled(4));
  list.DeleteString(0);
  list.DeleteString(0);
  EXPECT_EQ(list.GetCheck(0), 1);
  EXPECT_FALSE(list.IsEnabled(2));
  // Two states only: an indeterminate request checks.
  list.SetCheck(1, 2);
  EXPECT_EQ(list.GetCheck(1), 1);
}

TEST_F(CheckListBoxTest, TheTextPartIsDrawnAfterTheBox) {
  Make();
  list.Enable(3, FALSE);
  list.drawn.clear();
  list.SendMessage(WM_PAINT);
  list.ValidateRect(nullptr);
  ASSERT_EQ(list.drawn.size(), 4u);
  CRect r;
  list.GetItemRect(0, &r);
  EXPECT_GE(r.Height(), 15) << "room for the box";
  EXPECT_EQ(list.drawn[0].rcItem.left, 17);
  EXPECT_EQ(list.drawn[0].rcItem.right, r.right);
  EXPECT_FALSE(list.drawn[0].itemState & ODS_DISABLED);
  EXPECT_TRUE(list.drawn[3].itemState & ODS_DISABLED);
  CCheckListBox plain;
  EXPECT_FALSE(plain.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 50, 50), &parent, 5)) << "needs an owner-draw style";
}

}  // namespace
