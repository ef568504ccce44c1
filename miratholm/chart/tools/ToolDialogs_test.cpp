// The style dialogs: the line dialog's pen lists and the colour dialog's pickers, whose pop-up
// offers the scheme's colours and hands the choice to the dialog.
#include "miratholm/chart/tools/ToolDialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "platform/user/user_testutil.h"

namespace {

// Gives each test a visible 400 by 300 window to own its dialog. The window is made after the base
// SetUp and destroyed before the base TearDown.
class ToolDialogsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    owner_.DestroyWindow();
    UserTest::TearDown();
  }
  CWnd owner_;
};

TEST_F(ToolDialogsTest, TheLineDialogListsThePensByTheirValues) {
  CToolLineDlg dlg(&owner_);
  CToolObject style;
  style.nLineStyle = 2;
  style.nLineWidth = 3;
  dlg.SetStyle(style);
  // Create makes the dialog modeless, so the test can go on and inspect it.
  ASSERT_TRUE(dlg.Create(CToolLineDlg::kTemplate, &owner_));
  // FromHandlePermanent finds just objects attached to a window, so a successful cast proves that
  // OnInitDialog subclassed the control with the right class.
  auto* width = dynamic_cast<CGoxLineWidthComboBox*>(CWnd::FromHandlePermanent(dlg.GetDlgItem(CToolLineDlg::kWidth)->GetSafeHwnd()));
  auto* pen = dynamic_cast<CGoxLineStyleComboBox*>(CWnd::FromHandlePermanent(dlg.GetDlgItem(CToolLineDlg::kStyle)->GetSafeHwnd()));
  ASSERT_NE(width, nullptr) << "the width list draws its lines";
  ASSERT_NE(pen, nullptr) << "the style list draws its pens";
  ASSERT_EQ(pen->GetCount(), 5);
  for (int i = 0; i < 5; ++i) {
    CString text;
    pen->GetLBText(i, text);
    EXPECT_EQ(text, CString(std::to_string(i).c_str()));
  }
  EXPECT_EQ(width->GetCurSel(), 2) << "width 3 is the third entry";
  EXPECT_EQ(pen->GetCurSel(), 2);
  width->SetCurSel(0);
  // SetCurSel sends no CBN_SELCHANGE of its own, so the test sends the notification a user's
  // choice would cause. Entry 0 must come back as width 1.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CToolLineDlg::kWidth, CBN_SELCHANGE), reinterpret_cast<LPARAM>(width->GetSafeHwnd()));
  EXPECT_EQ(dlg.GetLineWidth(), 1);
  dlg.DestroyWindow();
}

TEST_F(ToolDialogsTest, APickersPopupHandsTheChosenColourToTheDialog) {
  CToolColorDlg dlg(&owner_);
  CToolObject style;
  style.crLine = RGB(10, 20, 30);
  style.crFill = RGB(40, 50, 60);
  dlg.SetColors(style);
  // SetDefaults is not called, so the line's default remains the member's initial 255, the value
  // expected at the end.
  dlg.SetFillEditable(FALSE);
  ASSERT_TRUE(dlg.Create(CToolColorDlg::kTemplate, &owner_));
  auto* line = dynamic_cast<CGoxColorPicker*>(CWnd::FromHandlePermanent(dlg.GetDlgItem(CToolColorDlg::kLine)->GetSafeHwnd()));
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(dlg.GetDlgItem(CToolColorDlg::kFill)->IsWindowEnabled()) << "a line's fill is not edited";
  EXPECT_FALSE(dlg.GetDlgItem(CToolColorDlg::kFillLabel)->IsWindowEnabled());
  line->SendMessage(XTWM_SHOWCOLORPOPUP, 0, 0);
  // OnShowPopup gives the new pop-up the focus, which is how the test gets hold of it.
  auto* popup = dynamic_cast<CMyXTColorPopup*>(CWnd::FromHandlePermanent(::GetFocus()));
  ASSERT_NE(popup, nullptr) << "the program's pop-up has the focus";
  // The default row: the picker's default colour.
  const CRect row = popup->GetSwatchRect(-1);
  ASSERT_FALSE(row.IsRectEmpty());
  // A press and a release at the centre of the default row make the click; Pump then runs queued
  // messages before the colours are read.
  popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.CenterPoint().x, row.CenterPoint().y));
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.CenterPoint().x, row.CenterPoint().y));
  usertest::Pump();
  CToolObject out;
  dlg.GetColors(out);
  EXPECT_EQ(out.crLine, static_cast<COLORREF>(255)) << "the line's default colour was chosen";
  // The locked fill must come through the dialog untouched.
  EXPECT_EQ(out.crFill, RGB(40, 50, 60));
  EXPECT_EQ(line->GetColor(), static_cast<COLORREF>(255));
  dlg.DestroyWindow();
}

}  // namespace
