/*
 * Checks which paths get a .bmp ending and how the save dialog behaves once it is on screen. The
 * dialog test goes through DoModal itself: ProbeDialog does its looking inside OnInitDialog, keeps
 * the results in members for the test to read, and then ends the dialog, so no user input is
 * needed.
 */
#include "miratholm/docview/CGoxImageFileDialog.h"

#include <gtest/gtest.h>

#include "platform/user/user_testutil.h"

namespace {

TEST(ImageFileDialog, ExtensionsAreAddedOnlyWhenMissing) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"C:\\a\\shot", "C:\\a\\shot.bmp"},         {"C:\\a\\shot.BMP", "C:\\a\\shot.BMP"},
               {"C:\\a\\shot.bmp", "C:\\a\\shot.bmp"},     {"C:\\a\\shot.Png", "C:\\a\\shot.Png.bmp"},
               {"C:\\a\\shot.png", "C:\\a\\shot.png.bmp"}, {"C:\\a\\shot.txt", "C:\\a\\shot.txt.bmp"}};
  for (const auto& c : cases) {
    CString path = c.in;
    EnsureExtension(path, ".bmp");
    EXPECT_EQ(path, c.out) << c.in;
  }
}

// Opens, records what the user sees, clicks the second option and cancels.
class ProbeDialog : public CGoxImageFileDialog {
 public:
  explicit ProbeDialog(CWnd* parent)
      : CGoxImageFileDialog(FALSE, "Bmp", "*.bmp", OFN_HIDEREADONLY, "Pictures|*.bmp;*.png||", 1, parent) {}
  BOOL OnInitDialog() override {
    CGoxImageFileDialog::OnInitDialog();
    comboVisible = GetDlgItem(cmb1)->IsWindowVisible();
    firstChecked = IsDlgButtonChecked(kOption1) == BST_CHECKED;
    // SendMessage returns only after the command has been handled, so the buttons can be read
    // straight afterwards.
    SendMessage(WM_COMMAND, kOption2, 0);
    secondOnly = IsDlgButtonChecked(kOption2) == BST_CHECKED && IsDlgButtonChecked(kOption1) != BST_CHECKED;
    CRect ok, second;
    GetDlgItem(IDOK)->GetWindowRect(&ok);
    GetDlgItem(kOption2)->GetWindowRect(&second);
    okRightOfOptions = ok.left > second.right;
    // Ending the dialog here, before any input is waited for, lets DoModal return to the test.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  BOOL comboVisible = TRUE, firstChecked = FALSE, secondOnly = FALSE, okRightOfOptions = FALSE;
};

class ImageFileDialogRun : public usertest::UserTest {};

TEST_F(ImageFileDialogRun, TheTypeBoxGivesWayToTheCaptureOptions) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  ProbeDialog dlg(&top);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.comboVisible);
  EXPECT_TRUE(dlg.firstChecked);
  EXPECT_TRUE(dlg.secondOnly);
  EXPECT_TRUE(dlg.okRightOfOptions);
  // Cancelling does not undo the choice: the option clicked before EndDialog is still reported.
  EXPECT_EQ(dlg.GetOption(), 2);
  top.DestroyWindow();
}

}  // namespace
