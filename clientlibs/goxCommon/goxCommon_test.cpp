/*
 * Tests the message placeholders, the shared error state and the modal runs. The dialogs do their
 * checks inside OnInitDialog, while goxDoModal counts them as running, store the results in
 * members and call EndDialog, so each run finishes by itself. The test bodies then read those
 * members. A template has to be registered under a dialog's ID before that dialog runs.
 */
#include "clientlibs/goxCommon/goxCommon.h"

#include <gtest/gtest.h>

#include "clientlibs/goxCommon/goxCommonText.h"
#include "platform/mfc/CFileException.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

TEST(GoxCommon, MessageTextsTakeTheirArguments) {
  // The cases cover placeholders out of order, one used twice and a null argument. The last one
  // shows that "%%" and "%d" pass unchanged even when an argument is there to be used.
  const struct {
    LPCSTR text, a1, a2, want;
  } cases[] = {
      {"Open %1 failed: %2", "a.xml", "denied", "Open a.xml failed: denied"},
      {"%2 before %1", "x", "y", "y before x"},
      {"%s and %s", "one", "two", "one and two"},
      {"%1 twice %1", "z", nullptr, "z twice z"},
      {"missing %2.", "a", nullptr, "missing ."},
      {"100%% sure %d", "a", nullptr, "100%% sure %d"},
  };
  for (const auto& c : cases) EXPECT_EQ(goxFillMessageText(c.text, c.a1, c.a2, nullptr), c.want) << c.text;
  // Double-byte characters pass whole.
  const CString xu = ACP("許%1");
  EXPECT_EQ(goxFillMessageText(xu, "A", nullptr, nullptr), CString(ACP("許")) + "A");
}

TEST(GoxCommon, OneErrorAtATimeWithItsText) {
  char buf[256];
  goxResetErrCode();
  EXPECT_EQ(goxGetErrString(buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  goxSetErrCode(35077);
  EXPECT_EQ(goxGetErrCode(), 35077);
  goxGetErrString(buf, sizeof buf);
  EXPECT_STREQ(buf, ACP("已有對話框開啟，請先將它關閉。")) << "the UI string of the code";
  // The number has no entry in the string table, so the code itself in parentheses becomes the
  // text.
  goxSetErrCode(59999);
  goxGetErrString(buf, sizeof buf);
  EXPECT_STREQ(buf, "(59999)") << "a code without a text";
  CFileException fe(CFileException::fileNotFound, -1, "C:\\gox\\Page.goxp");
  goxSetErrException(&fe);
  // Setting the exception replaced the code 59999 set before it.
  EXPECT_EQ(goxGetErrCode(), 0);
  EXPECT_GT(goxGetErrString(buf, sizeof buf), 0);
  EXPECT_NE(std::string(buf).find("Page.goxp"), std::string::npos) << buf;
  char small[6];
  goxGetErrString(small, sizeof small);
  // Six bytes hold five characters and the terminating null, so the longer exception text is cut
  // to 5.
  EXPECT_EQ(strlen(small), 5u);
  goxResetErrCode();
  EXPECT_EQ(goxGetErrString(buf, sizeof buf), 0);
  EXPECT_TRUE(IsTraditionChinese());
}

constexpr UINT kOuter = 31001, kInner = 31002;

class COuterDlg : public CDialog {
 public:
  COuterDlg() : CDialog(kOuter) {}
  INT_PTR refused = 0, nested = 0;
  int depth = 0;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    depth = goxGetModalDepth();
    CDialog second(kInner);
    // The depth is already 1 from the outer dialog, so bOnlyOne makes this return -1 and the inner
    // dialog is not created.
    refused = goxDoModal(&second, TRUE);
    EndDialog(IDOK);
    return TRUE;
  }
};

TEST(GoxCommon, ModalRunsRefuseASecondOnlyWhenAsked) {
  DialogTemplate outer(0, 0, 100, 50, "Outer");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kOuter), outer);
  DialogTemplate inner(0, 0, 80, 40, "Inner");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kInner), inner);
  COuterDlg dlg;
  EXPECT_EQ(goxDoModal(&dlg, FALSE), IDOK);
  EXPECT_EQ(dlg.depth, 1);
  EXPECT_EQ(dlg.refused, -1) << "message 35077 instead of a second dialog";
  // The depth is back at 0, so the refused call did not leave a count behind.
  EXPECT_EQ(goxGetModalDepth(), 0);
  // The cast is needed because a bare nullptr fits both overloads, the dialog's and the sheet's.
  EXPECT_EQ(goxDoModal(static_cast<CDialog*>(nullptr)), -1);
  // Without a display a message box answers with its default button.
  EXPECT_EQ(goxShowMessageStr(nullptr, "text", MB_YESNO), IDYES);
  EXPECT_EQ(goxShowMessage(nullptr, 35077), IDOK);
}

// While the program hides its frames the dialog it runs goes too and comes back with them; a
// dialog hidden by itself stays hidden.
class CHidingDlg : public CDialog {
 public:
  explicit CHidingDlg(BOOL shown) : CDialog(kInner), m_shown(shown) {}
  BOOL hidden = TRUE, back = FALSE;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Visibility is set explicitly, so that the hide and show below start from a known state.
    ShowWindow(m_shown ? SW_SHOW : SW_HIDE);
    goxShowTopWindow(FALSE);
    // This is true in both cases, because a dialog that was not visible to begin with also counts
    // as hidden.
    hidden = !IsWindowVisible();
    goxShowTopWindow(TRUE);
    // Only the dialog that goxShowTopWindow itself hid returns. With m_shown FALSE nothing was
    // remembered, so this stays FALSE, and the test compares it with the starting state.
    back = IsWindowVisible();
    EndDialog(IDOK);
    return TRUE;
  }

 private:
  BOOL m_shown;
};

TEST(GoxCommon, TheRunningDialogsHideAndComeBackWithTheProgram) {
  DialogTemplate inner(0, 0, 80, 40, "Inner");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kInner), inner);
  for (BOOL shown : {TRUE, FALSE}) {
    CHidingDlg dlg(shown);
    EXPECT_EQ(goxDoModal(&dlg), IDOK);
    EXPECT_TRUE(dlg.hidden) << shown;
    EXPECT_EQ(dlg.back, shown);
  }
  // Both calls must also cope with empty lists, as no dialog is running now.
  goxShowTopWindow(FALSE);  // nothing running: nothing to hide
  goxShowTopWindow(TRUE);
}

// A sheet counts as a dialog of the modal runs: a dialog asked for while it shows is refused.
class CRefusingSheet : public CPropertySheet {
 public:
  CRefusingSheet() : CPropertySheet("Sheet") {}
  INT_PTR refused = 0;
  int depth = 0;
  BOOL OnInitDialog() override {
    const BOOL r = CPropertySheet::OnInitDialog();
    depth = goxGetModalDepth();
    CDialog second(kInner);
    // The sheet raised the depth to 1 through the same RunModal, so this dialog is refused just as
    // it would be over another dialog.
    refused = goxDoModal(&second, TRUE);
    EndDialog(IDCANCEL);
    return r;
  }
};

TEST(GoxCommon, ASheetRunsAsOneOfTheModalDialogs) {
  DialogTemplate inner(0, 0, 80, 40, "Inner");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kInner), inner);
  DialogTemplate page(0, 0, 80, 40, "Page");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(31003), page);
  CPropertyPage one(31003);
  CRefusingSheet sheet;
  sheet.AddPage(&one);
  // bOnlyOne does not stop the sheet itself, since the depth is 0 when it starts.
  EXPECT_EQ(goxDoModal(&sheet, TRUE), IDCANCEL);
  EXPECT_EQ(sheet.depth, 1);
  EXPECT_EQ(sheet.refused, -1);
  EXPECT_EQ(goxGetModalDepth(), 0);
}

}  // namespace
