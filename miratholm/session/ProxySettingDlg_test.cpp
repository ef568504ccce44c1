// The real-time connection choice: loaded from and stored into the proxy settings, the proxy
// values passed through, the HTTP option dialog, and the login dialog's proxy button.
#include "miratholm/session/ProxySettingDlg.h"

#include <gtest/gtest.h>

#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/session_testutil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

// Replaces the modal option dialog with a fixed answer, so a click on the options button returns
// at once instead of waiting for input.
class CTestProxyDlg : public CProxySettingDlg {
 public:
  int optionAnswer = -1;  // -1: the option dialog is cancelled

 protected:
  BOOL RunOptionDialog(int* value) override {
    // Cancel leaves *value untouched, as the real RunOptionDialog does.
    if (optionAnswer < 0) return FALSE;
    *value = optionAnswer;
    return TRUE;
  }
};

// Starts a headless display for each test and supplies proxy settings with recognisable values, so
// that a field lost or swapped on the way through the dialog shows up.
class ProxyDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "proxy_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    // The display and the control classes must be ready before a test creates a dialog.
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    m_proxy.m_nAutoProxy = 0;
    m_proxy.m_strProxyIP = "10.0.0.9";
    m_proxy.m_nProxyPort = 3128;
    m_proxy.m_nAuthProxy = 1;
    m_proxy.m_strAuthID = "pxuser";
    m_proxy.m_strAuthPwd = "pxpw";
    // Automatic mode with option 1 is the starting point; the first test moves both to 0, so
    // neither expectation can pass on the loaded value.
    m_proxy.m_nAutoRT = 1;
    m_proxy.m_nNonAutoRTOption = 1;
  }
  void TearDown() override {
    // Messages still queued are handled while the display exists.
    HeadlessPump();
    DisplayShutdown();
  }
  CProxySettings m_proxy;
};

// Follows a full edit: load, choose HTTP, change the option from 1 to 0, press OK and store into
// empty records.
TEST_F(ProxyDlgTest, ChoosingHttpStoresItAndKeepsTheProxyValues) {
  CTestProxyDlg dlg;
  dlg.LoadSettings(m_proxy);
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_RT_AUTO, IDC_RT_HTTP), IDC_RT_AUTO);
  // SendMessage returns only after the handler has run, so m_nConnMode is already 1 on the next
  // line.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RT_HTTP, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_RT_HTTP)->GetSafeHwnd()));
  dlg.optionAnswer = 0;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RT_OPTIONS, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_RT_OPTIONS)->GetSafeHwnd()));
  // The dialog is modeless, so OK only hides it; its members stay readable until the explicit
  // DestroyWindow.
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(dlg.m_nResult, IDOK);
  CProxySettings out;
  CUserSettings us;
  dlg.StoreSettings(out, &us);
  EXPECT_EQ(out.m_nAutoRT, 0);
  EXPECT_EQ(us.m_nManualRT, 1);
  EXPECT_EQ(out.m_nNonAutoRTOption, 0);
  EXPECT_EQ(out.m_nAutoProxy, 0);
  EXPECT_EQ(out.m_strProxyIP, "10.0.0.9");
  EXPECT_EQ(out.m_nProxyPort, 3128);
  EXPECT_EQ(out.m_nAuthProxy, 1);
  EXPECT_EQ(out.m_strAuthID, "pxuser");
  EXPECT_EQ(out.m_strAuthPwd, "pxpw");
  dlg.DestroyWindow();
}

// Covers both sides of the option choice: the caller keeping its value on Cancel, and the real
// option dialog reading its buttons on OK.
TEST_F(ProxyDlgTest, ACancelledOptionDialogChangesNothing) {
  CTestProxyDlg dlg;
  dlg.LoadSettings(m_proxy);
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RT_OPTIONS, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_RT_OPTIONS)->GetSafeHwnd()));
  EXPECT_EQ(dlg.m_nHttpOption, 1);
  dlg.DestroyWindow();
  // The option dialog itself: opened with 1 it shows the second choice; OK with the first gives 0.
  CRTOptionDlg option(1);
  ASSERT_TRUE(option.CreateModeless(nullptr));
  EXPECT_EQ(option.GetCheckedRadioButton(IDC_RT_OPTION0, IDC_RT_OPTION1), IDC_RT_OPTION1);
  // CheckRadioButton moves the mark without a click; OnOK still sees it because it asks the
  // buttons themselves.
  option.CheckRadioButton(IDC_RT_OPTION0, IDC_RT_OPTION1, IDC_RT_OPTION0);
  option.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(option.m_nResult, IDOK);
  EXPECT_EQ(option.GetValue(), 0);
  option.DestroyWindow();
}

// Stands in for the user in the proxy dialog: it picks HTTP, reports acceptance and counts its
// runs.
class CProxyLoginDlg : public CLoginDlg {
 public:
  int runs = 0;

 protected:
  BOOL RunProxyDialog(CProxySettingDlg& dlg) override {
    ++runs;
    dlg.m_nConnMode = 1;
    return TRUE;
  }
};

// Presses the proxy button without completing a login, then expects the choice in the global
// settings and in a freshly loaded copy.
TEST_F(ProxyDlgTest, TheLoginDialogsProxyButtonSavesTheChoiceAtOnce) {
  sessiontest::SessionRig rig(900);
  ASSERT_TRUE(rig.Start());
  CProxyLoginDlg dlg;
  dlg.SetModules(rig.vorn.get(), nullptr);
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  ASSERT_TRUE(dlg.GetDlgItem(IDC_LOGIN_PROXY)->IsWindowEnabled());
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_PROXY, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_LOGIN_PROXY)->GetSafeHwnd()));
  EXPECT_EQ(dlg.runs, 1);
  EXPECT_EQ(GetUserSettings().m_proxy.m_nAutoRT, 0);
  EXPECT_EQ(GetUserSettings().m_nManualRT, 1);
  // A separate object filled by Serialize is checked, so the result does not rest on the global
  // settings in memory.
  CUserSettings loaded;
  loaded.Serialize(TRUE, FALSE);
  EXPECT_EQ(loaded.m_proxy.m_nAutoRT, 0);
  dlg.DestroyWindow();
}

}  // namespace
