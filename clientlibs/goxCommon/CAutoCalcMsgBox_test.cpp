/*
 * Runs a real box through goxDoModal and checks its layout and its answer. The probe subclass
 * records what it sees during OnInitDialog and then presses a button itself, so the modal run ends
 * without a user.
 */
#include "clientlibs/goxCommon/CAutoCalcMsgBox.h"

#include <gtest/gtest.h>

#include "clientlibs/goxCommon/goxCommon.h"

namespace {

// Looks at its own layout once shown, then presses its second button.
class CProbeBox : public CAutoCalcMsgBox {
 public:
  CRect text, client;
  BOOL cancelShown = TRUE, secondShown = FALSE;
  CString secondCaption;
  BOOL OnInitDialog() override {
    // The base call must come first, since it does the layout that is read below.
    CAutoCalcMsgBox::OnInitDialog();
    GetDlgItem(kIdText)->GetWindowRect(&text);
    GetClientRect(&client);
    cancelShown = (GetDlgItem(IDCANCEL)->GetStyle() & WS_VISIBLE) != 0;
    secondShown = (GetDlgItem(kIdButton2)->GetStyle() & WS_VISIBLE) != 0;
    GetDlgItem(kIdButton2)->GetWindowText(secondCaption);
    // SendMessage returns only after OnCommand has called EndDialog with 2, which is the answer
    // the test expects from goxDoModal.
    SendMessage(WM_COMMAND, MAKEWPARAM(kIdButton2, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(kIdButton2)->GetSafeHwnd()));
    return TRUE;
  }
};

TEST(AutoCalcMsgBox, TheBoxFitsItsTextAndAnswersWithTheButtonsNumber) {
  CProbeBox box;
  box.SetTitle("Title");
  box.SetButtonText(1, "Change now");
  box.SetButtonText(2, "Later");
  box.SetMsgText(0, "Your password is due for a change. Please change it soon.", 700);
  box.SetMsgText(1, "", 300);  // an empty line is dropped
  EXPECT_EQ(box.GetTextWidth(), 700);
  EXPECT_EQ(goxDoModal(&box), 2);
  EXPECT_EQ(box.text.Width(), 700) << "the text is wrapped at the width it was given";
  EXPECT_GT(box.client.Width(), 700);
  EXPECT_FALSE(box.cancelShown);
  EXPECT_TRUE(box.secondShown);
  EXPECT_EQ(box.secondCaption, "Later");
}

}  // namespace
