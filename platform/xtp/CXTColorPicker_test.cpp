// The colour picker over a button: a click drops the grid, a cell becomes the colour and tells
// the parent; Escape tells a cancel and changes nothing; a program's picker may take the drop.
#include "platform/xtp/CXTColorPicker.h"

#include "platform/controls/controls_testutil.h"

using namespace ctltest;

namespace {

class COwnPopupPicker : public CXTColorPicker {
 public:
  int asked = 0;
  afx_msg LRESULT OnOwnPopup(WPARAM, LPARAM) {
    ++asked;
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnPopupPicker, CXTColorPicker)
  ON_MESSAGE(XTWM_SHOWCOLORPOPUP, OnOwnPopup)
END_MESSAGE_MAP()

TEST_F(ControlTest, ColorPickerDropsItsGridAndAChoiceBecomesItsColour) {
  HWND h = Make("Button", "", BS_PUSHBUTTON, {10, 10, 70, 34}, 1101);
  CXTColorPicker picker;
  ASSERT_TRUE(picker.SubclassDlgItem(1101, CWnd::FromHandle(parent_)));
  picker.SetDefaultColor(RGB(10, 20, 30));
  picker.SetColor(RGB(0, 0, 0));
  Click(h, 20, 10);
  CXTColorPopup* popup = picker.GetPopup();
  ASSERT_NE(popup, nullptr);
  HWND ph = popup->GetSafeHwnd();
  EXPECT_EQ(popup->GetColorAt(-1), RGB(10, 20, 30));
  CRect red = popup->GetCellRect(16);
  ASSERT_EQ(popup->GetColorAt(16), RGB(255, 0, 0));
  Click(ph, red.CenterPoint().x, red.CenterPoint().y);
  EXPECT_EQ(picker.GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(Codes(1101), (std::vector<int>{BN_CLICKED, CPN_XT_SELENDOK}));  // still a button
  EXPECT_FALSE(::IsWindow(ph));
  EXPECT_EQ(picker.GetPopup(), nullptr);
  {
    Snapshot shot(h);
    EXPECT_GT(shot.Count(shot.Rect(), RGB(255, 0, 0)), 50);  // the swatch shows it
  }
  ClearLog();
  Click(h, 20, 10);
  ASSERT_NE(picker.GetPopup(), nullptr);
  Press(VK_ESCAPE);
  EXPECT_EQ(picker.GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(Codes(1101), (std::vector<int>{BN_CLICKED, CPN_XT_SELENDCANCEL}));
  picker.UnsubclassWindow();
}

TEST_F(ControlTest, AProgramsPickerTakesTheDropDownItself) {
  HWND h = Make("Button", "", BS_PUSHBUTTON, {10, 10, 70, 34}, 1102);
  COwnPopupPicker picker;
  ASSERT_TRUE(picker.SubclassDlgItem(1102, CWnd::FromHandle(parent_)));
  Click(h, 20, 10);
  EXPECT_EQ(picker.asked, 1);
  EXPECT_EQ(picker.GetPopup(), nullptr);
  picker.UnsubclassWindow();
}

}  // namespace
