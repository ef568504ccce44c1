// The login and change-password dialogs against the simulated login server, on the headless
// display: every step in the message area, the login button as cancel while a login runs,
// refusals leaving the dialog usable, the expired-password road, automatic login, typed hosts.
#include "miratholm/session/LoginDlg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "miratholm/session/ChangePwdDlg.h"
#include "miratholm/session/session_testutil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

using sessiontest::PumpUntil;
using sessiontest::SessionRig;
using sessiontest::Text;

// The change-password dialog as the user fills it, run modelessly so the test drives it.
struct PasswordAnswer {
  const char* oldPw;
  const char* newPw;
  const char* confirm;
};

class CTestLoginDlg : public CLoginDlg {
 public:
  PasswordAnswer answer{nullptr, nullptr, nullptr};
  int asked = 0;
  std::string changeBox;
  int BackupHostsLeft() const { return m_nBackupLeft; }

 protected:
  int Ask(const CString& text, UINT type) override {
    ++asked;
    m_strLastBox = text;
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
  }
  BOOL RunChangePassword(CString* newPassword) override {
    if (answer.newPw == nullptr) return FALSE;
    CChangePwdDlg dlg;
    dlg.m_strKnownOld = m_strPassword;
    dlg.m_bExpired = TRUE;
    if (!dlg.CreateModeless(this)) return FALSE;
    dlg.SetDlgItemText(IDC_PWD_OLD, answer.oldPw);
    dlg.SetDlgItemText(IDC_PWD_NEW, answer.newPw);
    dlg.SetDlgItemText(IDC_PWD_CONFIRM, answer.confirm);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    changeBox = dlg.m_strLastBox.GetString();
    BOOL ok = dlg.m_nResult == IDOK;
    if (ok) *newPassword = dlg.m_strNew;
    dlg.DestroyWindow();
    return ok;
  }
};

class LoginDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "login_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    m_rig = std::make_unique<SessionRig>(++s_run);
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep != nullptr && *keep != '\0') {
      m_shots = keep;
    } else {
      const char* tmp = std::getenv("TMPDIR");
      std::string t = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/loginshots.XXXXXX";
      ASSERT_NE(mkdtemp(t.data()), nullptr);
      m_shots = m_temp = t;
    }
  }
  void TearDown() override {
    m_dlg.reset();
    m_rig.reset();
    HeadlessPump();
    DisplayShutdown();
    if (!m_temp.empty()) std::filesystem::remove_all(m_temp);
  }
  void Open(const char* user = "", const char* password = "") {
    m_dlg = std::make_unique<CTestLoginDlg>();
    m_dlg->SetModules(m_rig->vorn.get(), &m_rig->quote);
    m_dlg->m_strUser = user;
    m_dlg->m_strPassword = password;
    ASSERT_TRUE(m_dlg->CreateModeless(nullptr));
    HeadlessPump();
  }
  void Type(int id, const char* text) { m_dlg->SetDlgItemText(id, text); }
  void Press() { m_dlg->SendMessage(WM_COMMAND, IDOK, 0); }
  CString Caption() {
    CString s;
    m_dlg->GetDlgItemText(IDOK, s);
    return s;
  }
  bool WaitIdle() {
    return PumpUntil([&] { return !m_dlg->IsRunning(); });
  }
  bool Has(UINT id) { return std::string(m_dlg->GetMessages()).find(Text(id)) != std::string::npos; }
  void Shot(const char* name) {
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(m_dlg->GetSafeHwnd(), (m_shots + "/" + name).c_str()));
  }

  static int s_run;
  std::unique_ptr<SessionRig> m_rig;
  std::unique_ptr<CTestLoginDlg> m_dlg;
  std::string m_shots, m_temp;
};
int LoginDlgTest::s_run = 0;

TEST_F(LoginDlgTest, ALoginShowsEveryStepAndTheButtonCancelsWhileItRuns) {
  ASSERT_TRUE(m_rig->Start());
  Open("demo");
  EXPECT_EQ(std::string(Caption()), Text(37074));
  EXPECT_FALSE(m_dlg->GetDlgItem(IDC_LOGIN_TYPED_HOST)->IsWindowVisible());
  EXPECT_NE(m_dlg->GetIcon(TRUE), nullptr) << "the program's icon";
  EXPECT_EQ(m_dlg->GetIcon(FALSE), m_dlg->GetIcon(TRUE));
  Shot("login_idle.png");
  // A slow server keeps the login running: the button cancels it and its answer is ignored.
  m_rig->server->SetFault(sim::LoginFault::Slow);
  Type(IDC_LOGIN_PASSWORD, "demo1234");
  Press();
  EXPECT_TRUE(m_dlg->IsRunning());
  EXPECT_EQ(std::string(Caption()), Text(37075));
  EXPECT_FALSE(m_dlg->GetDlgItem(IDCANCEL)->IsWindowEnabled());
  EXPECT_TRUE(Has(37080));
  Shot("login_running.png");
  Press();
  EXPECT_FALSE(m_dlg->IsRunning());
  EXPECT_TRUE(Has(47492));
  EXPECT_EQ(std::string(Caption()), Text(37074));
  PumpUntil([] { return false; }, 600);
  EXPECT_EQ(m_dlg->m_nResult, 0) << "the cancelled attempt's answer is ignored";

  m_rig->server->SetFault(sim::LoginFault::None);
  Press();
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nResult != 0; }));
  EXPECT_EQ(m_dlg->m_nResult, IDOK);
  EXPECT_TRUE(Has(37081));
  EXPECT_EQ(m_rig->vorn->GetConnState(), 2);
  EXPECT_EQ(m_rig->host.applied, 1);
  EXPECT_EQ(m_rig->host.sessionState, 2);
  // The frames bring back their full-screen mode and take the login's bars.
  EXPECT_EQ(m_rig->host.frameActions, (std::vector<int>{3, 4}));
  // The cancelled attempt showed no rights; the login that went through shows them once, over
  // the login-server module.
  ASSERT_EQ(m_rig->host.rightsOwners.size(), 1u);
  EXPECT_EQ(m_rig->host.rightsOwners[0], static_cast<CWnd*>(m_rig->vorn.get()));
  ASSERT_FALSE(m_rig->quote.calls.empty());
  EXPECT_EQ(m_rig->quote.calls.back(), (std::pair<int, int>(TRUE, 3)));
  EXPECT_EQ(GetUserSettings().m_strUserName, "demo");
  EXPECT_EQ(RegReadDword("Setting", "LastHostIdx", 99), 0u);
}

// A login whose answer names the know-your-customer page leaves it to the trade login, which
// shows the page over its dialog, posting the trade identity (form-encoded, never the password)
// with the login's page headers; a login that names none shows none.
TEST_F(LoginDlgTest, TheTradeLoginShowsTheKnowYourCustomerPageTheLoginNames) {
  ASSERT_TRUE(m_rig->Start());
  m_rig->server->SetKycPage("<html><body>KYC</body></html>");
  Open("demo", "demo1234");
  Press();
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nResult != 0; }));
  EXPECT_EQ(m_dlg->m_nResult, IDOK);
  EXPECT_TRUE(m_rig->host.kycPages.empty()) << "the login itself shows none";
  GetUserSettings().m_trade.m_strTradePWD = "pw-secret";
  struct Case {
    int type;
    const char* id;
    const char* body;
  };
  const Case cases[] = {{2, "A 1&2", "TSID=BRK&IDType=2&ID=A%201%262&BID=B01"}, {1, "X12", "TSID=BRK&IDType=1&ID=X12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    m_rig->host.kycPages.clear();
    m_rig->host.kycBodies.clear();
    m_rig->host.kycHeaders.clear();
    EXPECT_EQ(RunTradeKycPage(m_dlg.get(), "BRK", c.type, c.id, "B01"), kKycPageClosed);
    EXPECT_EQ(m_rig->host.kycPages, std::vector<std::string>{"http://" + m_rig->server->Host() + "/vornsvr/kyc"});
    ASSERT_EQ(m_rig->host.kycBodies.size(), 1u);
    EXPECT_EQ(m_rig->host.kycBodies[0], c.body);
    EXPECT_EQ(m_rig->host.kycBodies[0].find("pw-secret"), std::string::npos);
    EXPECT_NE(m_rig->host.kycHeaders[0].find("Morv-USER: demo\r\n"), std::string::npos) << m_rig->host.kycHeaders[0];
    EXPECT_NE(m_rig->host.kycHeaders[0].find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  }
  // A login that does not name one.
  m_rig->vorn->Connect(FALSE, 1);
  ASSERT_TRUE(PumpUntil([] { return !VornIsLogin(); }));
  m_rig->server->SetKycPage("");
  m_rig->host.kycPages.clear();
  Open("demo", "demo1234");
  Press();
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nResult != 0; }));
  EXPECT_EQ(RunTradeKycPage(m_dlg.get(), "BRK", 1, "X12", ""), kKycPageNone);
  EXPECT_TRUE(m_rig->host.kycPages.empty());
}

// A user whose base data has not been refreshed gets the refresh over the login dialog, while
// it is still open; the refresh connects the quote channels. Refreshed data skips it.
TEST_F(LoginDlgTest, TheDataRefreshRunsOverTheOpenLoginDialogUntilTheDataIsRefreshed) {
  ASSERT_TRUE(m_rig->Start());
  for (bool refreshed : {false, true}) {
    Open("demo", "demo1234");
    GetUserSettings().m_bDataRefreshed = refreshed ? TRUE : FALSE;
    m_rig->quote.calls.clear();
    m_rig->host.refreshMarkers.clear();
    std::vector<std::pair<CWnd*, INT_PTR>> runs;  // parent, the login dialog's result by then
    m_rig->host.refresh = [&](CWnd* parent) {
      runs.push_back({parent, m_dlg->m_nResult});
      return TRUE;
    };
    Press();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nResult != 0; })) << refreshed;
    m_rig->host.refresh = nullptr;
    EXPECT_EQ(m_dlg->m_nResult, IDOK) << refreshed;
    if (refreshed) {
      EXPECT_TRUE(runs.empty());
      EXPECT_EQ(m_rig->quote.calls, (std::vector<std::pair<int, int>>{{TRUE, 3}}));
      EXPECT_EQ(m_rig->host.refreshMarkers, std::vector<int>{0}) << "cleared before the dialog connects";
    } else {
      ASSERT_EQ(runs.size(), 1u);
      EXPECT_EQ(runs[0].first, m_dlg.get());
      EXPECT_EQ(runs[0].second, 0) << "the login dialog was still open";
      EXPECT_TRUE(m_rig->quote.calls.empty()) << "the refresh connects";
    }
    m_dlg->DestroyWindow();
    if (m_rig->vorn) m_rig->vorn->Connect(FALSE, 1);
    ASSERT_TRUE(PumpUntil([] { return !VornIsLogin(); }));
  }
}

TEST_F(LoginDlgTest, RefusalsShowTheirMessageAndLeaveTheDialogUsable) {
  ASSERT_TRUE(m_rig->Start());
  Open();
  struct Case { const char* user; const char* password; UINT text; } cases[] = {
      {"demo", "wrong", 37048}, {"locked", "pw-locked", 37049}, {"nobody", "x", 37048}};
  for (const Case& c : cases) {
    Type(IDC_LOGIN_USER, c.user);
    Type(IDC_LOGIN_PASSWORD, c.password);
    Press();
    ASSERT_TRUE(WaitIdle()) << c.user;
    EXPECT_TRUE(Has(c.text)) << c.user;
    EXPECT_EQ(std::string(Caption()), Text(37074));
    EXPECT_TRUE(m_dlg->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_EQ(m_dlg->m_nResult, 0);
    EXPECT_EQ(m_rig->vorn->GetConnState(), 0);
    // The refused password is selected with the focus, so that typing it again replaces it.
    CWnd* password = m_dlg->GetDlgItem(IDC_LOGIN_PASSWORD);
    EXPECT_EQ(CWnd::GetFocus(), password) << c.user;
    const DWORD sel = static_cast<DWORD>(password->SendMessage(EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(sel), 0) << c.user;
    EXPECT_EQ(HIWORD(sel), std::strlen(c.password)) << c.user;
  }
  EXPECT_EQ(m_dlg->asked, 0) << "final codes never offer a backup host";
  EXPECT_TRUE(m_rig->host.rightsOwners.empty()) << "a refused login shows no rights";
  Shot("login_failed.png");
  // Missing input is asked for, not sent.
  Type(IDC_LOGIN_PASSWORD, "  ");
  Press();
  EXPECT_EQ(std::string(m_dlg->m_strLastBox), Text(37069));
  EXPECT_FALSE(m_dlg->IsRunning());
  Type(IDC_LOGIN_USER, "demo");
  Type(IDC_LOGIN_PASSWORD, "demo1234");
  Press();
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nResult != 0; }));
  EXPECT_EQ(m_dlg->m_nResult, IDOK);
}

TEST_F(LoginDlgTest, AnExpiredPasswordIsChangedAndTheLoginGoesOn) {
  ASSERT_TRUE(m_rig->Start());
  Open("expired");
  // A wrong old password and a confirmation that differs are refused by the change dialog.
  struct Step { PasswordAnswer answer; UINT box; } refused[] = {
      {{"bad-old", "fresh-pw", "fresh-pw"}, 37069},
      {{"pw-expired", "fresh-pw", "other"}, 37072},
      {{"pw-expired", "pw-expired", "pw-expired"}, 47488},
      {{"pw-expired", "   ", "   "}, 47483}};
  for (const Step& s : refused) {
    m_dlg->answer = s.answer;
    Type(IDC_LOGIN_PASSWORD, "pw-expired");
    Press();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Has(37051));
    EXPECT_EQ(m_dlg->changeBox, Text(s.box)) << s.answer.newPw;
    EXPECT_EQ(m_dlg->m_nResult, 0);
  }
  m_dlg->answer = {"pw-expired", "fresh-pw", "fresh-pw"};
  Press();
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nResult != 0; })) << m_dlg->changeBox << "\n" << std::string(m_dlg->GetMessages());
  EXPECT_EQ(m_dlg->changeBox, Text(37197));
  EXPECT_EQ(m_dlg->m_nResult, IDOK) << std::string(m_dlg->GetMessages());
  EXPECT_EQ(GetUserSettings().m_strPassword, "fresh-pw");
  EXPECT_EQ(m_rig->vorn->GetConnState(), 2);
}

TEST_F(LoginDlgTest, AutomaticLoginRunsWithoutTheUser) {
  ASSERT_TRUE(m_rig->Start());
  GetUserSettings().m_nAutoLogin = 1;
  Open("demo", "demo1234");
  EXPECT_EQ(m_dlg->IsDlgButtonChecked(IDC_LOGIN_AUTO), BST_CHECKED);
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nResult != 0; }));
  EXPECT_EQ(m_dlg->m_nResult, IDOK);
  m_dlg->DestroyWindow();
  EXPECT_EQ(RegReadDword("Settings", "AutoPro", 0), 1u);
  // A locked automatic user: the box is checked and disabled, and so is a given password.
  EXPECT_EQ(m_rig->vorn->GetConnState(), 2);
  m_rig->vorn->Connect(FALSE, 1);
  EXPECT_EQ(m_rig->vorn->GetConnState(), 0) << "a logged-out session still reads as running";
  GetUserSettings().m_nAutoLogin = 2;
  Open("demo", "demo1234");
  EXPECT_FALSE(m_dlg->GetDlgItem(IDC_LOGIN_AUTO)->IsWindowEnabled());
  EXPECT_FALSE(m_dlg->GetDlgItem(IDC_LOGIN_PASSWORD)->IsWindowEnabled());
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nResult != 0; }));
  m_dlg->DestroyWindow();
  EXPECT_EQ(GetUserSettings().m_nAutoLogin, 2);
  // The automatic user's stored password could not be read: the dialog says why and asks for it.
  m_rig->vorn->Connect(FALSE, 1);
  m_dlg = std::make_unique<CTestLoginDlg>();
  m_dlg->SetModules(m_rig->vorn.get(), &m_rig->quote);
  m_dlg->m_strUser = "demo";
  m_dlg->m_strNotice = "the stored password cannot be read";
  ASSERT_TRUE(m_dlg->CreateModeless(nullptr));
  HeadlessPump();
  EXPECT_NE(std::string(m_dlg->GetMessages()).find("the stored password cannot be read"), std::string::npos)
      << m_dlg->GetMessages().GetString();
  EXPECT_TRUE(m_dlg->GetDlgItem(IDC_LOGIN_PASSWORD)->IsWindowEnabled()) << "the password is asked for";
  EXPECT_NE(m_rig->vorn->GetConnState(), 2) << "no login without a password";
  m_dlg->DestroyWindow();
}

TEST_F(LoginDlgTest, WithoutAServerListTheHostIsTypedAsADottedAddress) {
  ASSERT_TRUE(m_rig->Start(false));
  Open("demo", "demo1234");
  EXPECT_TRUE(m_dlg->GetDlgItem(IDC_LOGIN_TYPED_HOST)->IsWindowVisible());
  EXPECT_FALSE(m_dlg->GetDlgItem(IDC_LOGIN_HOST)->IsWindowVisible());
  for (const char* bad : {"", "1.2.3", "login.example"}) {
    Type(IDC_LOGIN_TYPED_HOST, bad);
    Press();
    EXPECT_EQ(std::string(m_dlg->m_strLastBox), Text(37078)) << bad;
    EXPECT_FALSE(m_dlg->IsRunning());
    EXPECT_EQ(::GetFocus(), m_dlg->GetDlgItem(IDC_LOGIN_TYPED_HOST)->GetSafeHwnd());
  }
  Type(IDC_LOGIN_TYPED_HOST, m_rig->server->Host().c_str());
  Press();
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_nResult != 0; }));
  EXPECT_EQ(m_dlg->m_nResult, IDOK);
  EXPECT_EQ(m_rig->vorn->GetCurrentIndex(), -1);
}

TEST_F(LoginDlgTest, AnUnreachableHostOffersTheBackupHostsLastFirst) {
  // One primary and two backup hosts, none listening: each failure is retryable.
  m_rig->list.AddEntry("127.0.0.1:1/vornsvr", TRUE);
  m_rig->list.AddEntry("127.0.0.1:2/vornsvr", FALSE);
  m_rig->list.AddEntry("127.0.0.1:3/vornsvr", FALSE);
  ASSERT_TRUE(m_rig->Start(false));
  Open("demo", "demo1234");
  ASSERT_EQ(m_rig->vorn->GetServerCount(), 3);
  auto count = [&](const std::string& what) {
    std::string m(m_dlg->GetMessages());
    int n = 0;
    for (size_t at = m.find(what); at != std::string::npos; at = m.find(what, at + 1)) ++n;
    return n;
  };
  Press();
  ASSERT_TRUE(PumpUntil([&] { return count(Text(37046)) == 3 && !m_dlg->IsRunning(); }));
  PumpUntil([] { return false; }, 200);
  std::string m(m_dlg->GetMessages());
  size_t primary = m.find("127.0.0.1:1 "), second = m.find("127.0.0.1:3 "), first = m.find("127.0.0.1:2 ");
  ASSERT_NE(first, std::string::npos) << m;
  EXPECT_LT(primary, second);
  EXPECT_LT(second, first) << "the last backup host first";
  EXPECT_EQ(count(Text(37046)), 3);
  EXPECT_EQ(m_dlg->asked, 2) << "no third offer once the backup hosts are used";
  EXPECT_EQ(m_dlg->m_nResult, 0);
  // A login stopped on the listed host offers the backup hosts again when the next one fails.
  m_rig->vorn->SetCurrentIndex(0);
  Press();
  ASSERT_TRUE(m_dlg->IsRunning());
  Press();
  EXPECT_FALSE(m_dlg->IsRunning());
  EXPECT_EQ(m_dlg->asked, 2);
  // Whether the next failure comes before or after another press is the network's timing; the
  // count of backup hosts the stop gave back is what decides the next offer.
  EXPECT_EQ(m_dlg->BackupHostsLeft(), 2);
  WaitIdle();
}

// The in-session change of the login password, through the module, in a dialog the host runs.
class CPasswordHost : public sessiontest::CRecordingHost {
 public:
  PasswordAnswer answer{nullptr, nullptr, nullptr};
  std::string box;
  INT_PTR RunModal(CDialog* dialog) override {
    auto* dlg = dynamic_cast<CChangePwdDlg*>(dialog);
    if (dlg == nullptr || !dlg->CreateModeless(nullptr)) return IDCANCEL;
    dlg->SetDlgItemText(IDC_PWD_OLD, answer.oldPw);
    dlg->SetDlgItemText(IDC_PWD_NEW, answer.newPw);
    dlg->SetDlgItemText(IDC_PWD_CONFIRM, answer.confirm);
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
    box = dlg->m_strLastBox.GetString();
    INT_PTR r = dlg->m_nResult;
    dlg->DestroyWindow();
    return r;
  }
};

// Typed input stops at each edit's length (16 old, 12 new and confirmation); Cancel leaves the
// stored password as it was, whatever was typed.
TEST_F(LoginDlgTest, ThePasswordEditsStopAtTheirLengthAndCancelChangesNothing) {
  GetUserSettings().m_strPassword = "demo1234";
  CChangePwdDlg dlg;
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  const std::string typed(20, 'k');
  const struct {
    int id;
    int kept;
  } edits[] = {{IDC_PWD_OLD, 16}, {IDC_PWD_NEW, 12}, {IDC_PWD_CONFIRM, 12}};
  for (const auto& e : edits) {
    CWnd* edit = dlg.GetDlgItem(e.id);
    ASSERT_NE(edit, nullptr);
    for (char c : typed) edit->SendMessage(WM_CHAR, static_cast<WPARAM>(c), 0);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text.GetLength(), e.kept) << e.id;
  }
  dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(dlg.m_nResult, IDCANCEL);
  EXPECT_TRUE(dlg.m_strLastBox.IsEmpty()) << "nothing checked, nothing asked";
  EXPECT_EQ(GetUserSettings().m_strPassword, "demo1234");
  dlg.DestroyWindow();
}

TEST_F(LoginDlgTest, ALoggedInUserChangesThePasswordThroughTheModule) {
  ASSERT_TRUE(m_rig->Start());
  CPasswordHost host;
  host.session = m_rig->host.session;
  SetSessionHost(&host);
  GetUserSettings().m_strUserName = "demo";
  GetUserSettings().m_strPassword = "demo1234";
  ASSERT_TRUE(m_rig->vorn->Connect(TRUE, 1));
  ASSERT_TRUE(PumpUntil([&] { return host.applied == 1; }));
  host.answer = {"wrong", "next-pw-1", "next-pw-1"};
  EXPECT_TRUE(m_rig->vorn->RunChangePasswordDialog());
  EXPECT_EQ(host.box, Text(37069));
  EXPECT_EQ(GetUserSettings().m_strPassword, "demo1234");
  host.answer = {"demo1234", "next-pw-1", "next-pw-1"};
  EXPECT_TRUE(m_rig->vorn->RunChangePasswordDialog());
  EXPECT_EQ(host.box, Text(37197));
  EXPECT_EQ(GetUserSettings().m_strPassword, "next-pw-1");
  // The server took it: the new password logs in, the old one no longer does.
  m_rig->vorn->Connect(FALSE, 1);
  GetUserSettings().m_strPassword = "demo1234";
  size_t popups = host.popups.size();
  ASSERT_TRUE(m_rig->vorn->Connect(TRUE, 1));
  ASSERT_TRUE(PumpUntil([&] { return host.popups.size() > popups; }));
  EXPECT_EQ(host.popups.back(), Text(37048));
  GetUserSettings().m_strPassword = "next-pw-1";
  ASSERT_TRUE(m_rig->vorn->Connect(TRUE, 1));
  ASSERT_TRUE(PumpUntil([&] { return host.applied == 2; }));
  SetSessionHost(&m_rig->host);
}

}  // namespace
