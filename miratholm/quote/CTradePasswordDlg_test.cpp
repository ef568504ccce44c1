// The trade password dialog on the headless display: empty fields are refused with their
// message, the login runs through the module and closes the dialog only on success, and the
// password is remembered only while the box is ticked.
#include "miratholm/quote/CTradePasswordDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "miratholm/session/UserSettings.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

// Records each message instead of opening a message box, which would hold up the test until
// someone closed it. It still fills m_strLastBox, as the base method does.
class CTestTradePasswordDlg : public CTradePasswordDlg {
 public:
  std::vector<CString> told;

 protected:
  void Tell(const CString& text) override {
    m_strLastBox = text;
    told.push_back(text);
  }
};

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

class TradePasswordDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "tradepwd_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    // The settings are global to the process, so they are reset before and after each test;
    // otherwise a kept password would show up in the next dialog.
    GetUserSettings() = CUserSettings();
  }
  void TearDown() override {
    // The window has to go while the display still exists, so it is destroyed and the events are
    // pumped before the shutdown.
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    GetUserSettings() = CUserSettings();
  }
  void Open(const char* user, const char* service = "TS1") {
    // The ids are set before CreateModeless because OnInitDialog copies the user id into its box.
    // The login stub notes the service id and answers with accept; its error text is shown only
    // when that is FALSE.
    dlg.SetUserID(user);
    dlg.SetServiceID(service);
    dlg.m_login = [this](const CString& id, HWND owner, int mode, CString* error) {
      logins.push_back(id);
      EXPECT_EQ(dlg.GetSafeHwnd(), owner);
      EXPECT_EQ(4, mode);
      *error = "refused";
      return accept;
    };
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    HeadlessPump();
  }
  // SendMessage returns after OnOK has finished, so results can be checked at once.
  void Press() { dlg.SendMessage(WM_COMMAND, IDOK, 0); }
  CTestTradePasswordDlg dlg;
  std::vector<CString> logins;
  BOOL accept = FALSE;
};

TEST_F(TradePasswordDlgTest, EmptyFieldsAreRefusedAndAFailedLoginKeepsTheDialogOpen) {
  Open("A123");
  CString user;
  dlg.GetDlgItemText(IDC_TRADEPWD_USER, user);
  EXPECT_STREQ("A123", user.GetString());
  EXPECT_FALSE(dlg.GetDlgItem(IDC_TRADEPWD_USER)->IsWindowEnabled());
  // GOX_SHOT_DIR keeps a picture of the dialog for a look.
  if (const char* shots = std::getenv("GOX_SHOT_DIR"); shots && *shots) {
    EXPECT_TRUE(DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(shots) + "/tradepwd.png").c_str()));
  }
  struct Case {
    const char* password;
    UINT message;  // 0: the module's error text
  } cases[] = {{"", 59388}, {"   ", 59388}, {"secret", 0}};
  // The empty and the blank password both trim to nothing and stop before the callback. Only
  // "secret" reaches it, which is why one login is counted after three presses. The result stays 0
  // because Finish is not called.
  for (const Case& c : cases) {
    dlg.SetDlgItemText(IDC_TRADEPWD_PASSWORD, c.password);
    Press();
    EXPECT_STREQ(c.message ? Str(c.message).GetString() : "refused", dlg.m_strLastBox.GetString()) << c.password;
    EXPECT_EQ(0, dlg.m_nResult);
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
  }
  EXPECT_EQ(1u, logins.size());
  CString cancel;
  // The Cancel caption is changed while a login runs, so this shows that a failure put the old one
  // back.
  dlg.GetDlgItemText(IDCANCEL, cancel);
  EXPECT_STREQ(Str(901).GetString(), cancel.GetString());

  // Without a service nothing is asked of the module.
  dlg.SetServiceID("");
  Press();
  EXPECT_EQ(1u, logins.size());

  dlg.SetServiceID("TS1");
  accept = TRUE;
  // The box still holds "secret" from the last case, so only the service and the stub's answer
  // have changed.
  Press();
  EXPECT_EQ(IDOK, dlg.m_nResult);
  EXPECT_STREQ("A123", GetUserSettings().m_trade.m_strTradePID.GetString());
}

TEST_F(TradePasswordDlgTest, ThePasswordIsRememberedOnlyWhileTheBoxIsTicked) {
  // Set before Open, since the dialog reads the kept password only while it is being initialised.
  GetUserSettings().m_trade.m_nTradeKeepPass = 1;
  GetUserSettings().m_trade.m_strTradePWD = "old";
  Open("A123");
  CString shown;
  dlg.GetDlgItemText(IDC_TRADEPWD_PASSWORD, shown);
  EXPECT_STREQ("old", shown.GetString());
  EXPECT_EQ(static_cast<UINT>(BST_CHECKED), dlg.IsDlgButtonChecked(IDC_TRADEPWD_KEEP));

  // Unticked: the remembered password is forgotten, even though the login fails.
  dlg.CheckDlgButton(IDC_TRADEPWD_KEEP, BST_UNCHECKED);
  dlg.SetDlgItemText(IDC_TRADEPWD_PASSWORD, "new1");
  Press();
  EXPECT_EQ(0, GetUserSettings().m_trade.m_nTradeKeepPass);
  EXPECT_TRUE(GetUserSettings().m_trade.m_strTradePWD.IsEmpty());

  dlg.CheckDlgButton(IDC_TRADEPWD_KEEP, BST_CHECKED);
  // Login trims the password, so " new2 " is stored as "new2".
  dlg.SetDlgItemText(IDC_TRADEPWD_PASSWORD, " new2 ");
  accept = TRUE;
  Press();
  EXPECT_EQ(IDOK, dlg.m_nResult);
  EXPECT_EQ(1, GetUserSettings().m_trade.m_nTradeKeepPass);
  EXPECT_STREQ("new2", GetUserSettings().m_trade.m_strTradePWD.GetString());
  // Stored protected: it reads back through the settings.
  CTradeSettings reread;
  // Loading into a fresh object proves that the value comes from the store and not from the
  // settings in memory.
  reread.Serialize(TRUE);
  EXPECT_STREQ("new2", reread.m_strTradePWD.GetString());
}

TEST_F(TradePasswordDlgTest, AnEmptyUserIdIsRefused) {
  // Two blanks trim to an empty id. The id is checked before the password, so its message appears
  // although a password was typed.
  Open("  ");
  dlg.SetDlgItemText(IDC_TRADEPWD_PASSWORD, "secret");
  Press();
  EXPECT_STREQ(Str(59394).GetString(), dlg.m_strLastBox.GetString());
  EXPECT_TRUE(logins.empty());
  bool aborted = false;
  dlg.m_abort = [&] { aborted = true; };
  // The refused attempt cleared the pending flag before it returned, so Cancel skips the abort
  // callback and goes straight to Finish.
  dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(IDCANCEL, dlg.m_nResult);
  EXPECT_FALSE(aborted);  // no login was running
}

}  // namespace
