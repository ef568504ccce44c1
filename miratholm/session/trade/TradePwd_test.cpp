#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "..") + "/resources/tsholm/TSKeys.ini";
}

std::string Text(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? std::string(s) : std::string();
}

class CHeadlessHost : public ISessionHost {
 public:
  BOOL IsHeadless() override { return TRUE; }
};

// The user types old, new and confirmation into the change-password dialog and presses OK once.
struct Typed {
  const char* old;
  const char* fresh;
  const char* confirm;
};

class CScriptedMgrYorv2 : public CMgrYorv2 {
 public:
  Typed typed{"", "", ""};
  int alertAnswer = 2;
  std::vector<std::string> alerts;
  int opened = 0;
  int notice = -1;
  std::string box;
  // What the dialog showed above the rows: the notice's and the length rule's texts ("" hidden).
  std::string noticeText, ruleText;
  // The old-password row stands right below the rule line.
  bool rowBelowRule = false;
  // The old-password edit's tip as the dialog opened ("title\ntext"), and whether a move of the
  // dialog took it away.
  std::string tipText;
  bool tipGoneOnMove = false;
  using CMgrYorv2::CheckOtherAccountPassword;

 protected:
  int AskPwdAlert(const CString& alert) override {
    alerts.push_back(alert.GetString());
    return alertAnswer;
  }
  int RunPwdDialog(CChangePwdDlg* dlg) override {
    ++opened;
    notice = dlg->m_nNotice;
    if (!dlg->CreateModeless(nullptr)) return IDCANCEL;
    auto shown = [dlg](int id) {
      CWnd* w = dlg->GetDlgItem(id);
      CString text;
      if (w->GetStyle() & WS_VISIBLE) w->GetWindowText(text);
      return std::string(text.GetString());
    };
    noticeText = shown(IDC_PWD_NOTICE);
    ruleText = shown(IDC_PWD_RULE);
    CRect rule, old;
    dlg->GetDlgItem(IDC_PWD_RULE)->GetWindowRect(&rule);
    dlg->GetDlgItem(IDC_PWD_OLD)->GetWindowRect(&old);
    rowBelowRule = old.top > rule.top && old.top - rule.bottom < rule.Height() * 2;
    if (auto* edit = dynamic_cast<CBalloonEdit*>(dlg->GetDlgItem(IDC_PWD_OLD)); edit && edit->GetBalloon()) {
      char tip[256] = {};
      ::GetWindowTextA(edit->GetBalloon(), tip, sizeof tip);
      tipText = tip;
      CRect at;
      dlg->GetWindowRect(&at);
      dlg->SetWindowPos(nullptr, at.left + 10, at.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      tipGoneOnMove = edit->GetBalloon() == nullptr;
    }
    dlg->SetDlgItemText(IDC_PWD_OLD, typed.old);
    dlg->SetDlgItemText(IDC_PWD_NEW, typed.fresh);
    dlg->SetDlgItemText(IDC_PWD_CONFIRM, typed.confirm);
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
    box = static_cast<LPCSTR>(dlg->m_strLastBox);
    int result = dlg->m_nResult == IDOK ? IDOK : IDCANCEL;
    dlg->DestroyWindow();
    return result;
  }
};

class TradePassword : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSessionHost(&host_);
    char arg0[] = "trade_pwd_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    sim::BrokerageAccount account{"A123", "pw1", "B01", "C01", "name"};
    account.mustChangePassword = true;
    server_->AddAccount(account);
    GetUserSettings() = CUserSettings();
    std::ofstream(GetDataRoot() + "/TradeSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='0'>"
        << "<ServiceInfo><Password Min='6' Max='8'/></ServiceInfo><TSInitData><StockServer>"
        << server_->ServerUrl("query") << "</StockServer><StockServerForTrade>" << server_->ServerUrl("trade")
        << "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" << KeyFile()
        << "</KeyFile></TSInitData></Service></TradeServices>";
    ASSERT_TRUE(session_.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    BOOL ok = FALSE;
    ASSERT_TRUE(module_.InitPre(&ok));
    ASSERT_TRUE(module_.InitPos(&session_));
    CTradeSettings& t = GetUserSettings().m_trade;
    t.m_nTradeMethod = 2;
    t.m_strTradeIVACNO = "A123";
    t.m_strTradeBID = "B01";
    t.m_strTradePWD = "pw1";
  }
  void TearDown() override {
    module_.TermPre();
    module_.TermPos();
    server_->Stop();
    session_.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    GetUserSettings() = CUserSettings();
    SetSessionHost(nullptr);
  }
  std::string Password() { return server_->Account("A123")->password; }

  CHeadlessHost host_;
  std::unique_ptr<sim::BrokerageServer> server_;
  CWnd session_;
  CScriptedMgrYorv2 module_;
};

TEST_F(TradePassword, ADueChangeOpensTheDialogAndTheNextLoginUsesTheNewPassword) {
  module_.typed = {"pw1", "fresh9", "fresh9"};
  EXPECT_FALSE(module_.ConnectService(0, TRUE, TRUE));
  EXPECT_EQ(std::string(module_.GetErrorText()), Text(62212));
  EXPECT_EQ(module_.opened, 1);
  EXPECT_EQ(module_.notice, 1);
  // The held login's notice and the broker's length rule stand above the rows.
  EXPECT_EQ(module_.noticeText, Text(37064));
  char rule[128];
  std::snprintf(rule, sizeof rule, Text(38141).c_str(), 6, 8);
  EXPECT_EQ(module_.ruleText, rule);
  EXPECT_TRUE(module_.rowBelowRule);
  // The edits carry the password tip; the focused one shows it until the dialog moves.
  EXPECT_EQ(module_.tipText, Text(47487) + "\n" + Text(47486));
  EXPECT_TRUE(module_.tipGoneOnMove);
  EXPECT_EQ(module_.box, Text(37197));
  EXPECT_EQ(Password(), "fresh9");
  EXPECT_FALSE(server_->Account("A123")->mustChangePassword);
  EXPECT_STREQ(GetUserSettings().m_trade.m_strTradePWD, "fresh9");

  // The next login sends the new password and is no longer held for a change.
  EXPECT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  EXPECT_EQ(module_.opened, 1);
  EXPECT_EQ(module_.TradeConnState(0), 2);
  YorvP_ACCOUNT_INFO a{};
  ASSERT_TRUE(module_.GetServiceTSObject(0)->GetAccount(0, &a));
  EXPECT_STREQ(a.Password, "fresh9");

  // Neither password reached a request record of the brokerage.
  for (const sim::BrokerageRequest& r : server_->Requests()) {
    EXPECT_EQ(r.plainBody.find("fresh9"), std::string::npos) << r.page;
    for (const auto& p : r.params) EXPECT_EQ(p.second.find("fresh9"), std::string::npos) << r.page;
  }
  // Nor any log of the program, the trade API or the trade-service library.
  GoxLogFlushAll();
  std::string logText;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GetDataRoot())) {
    std::string path = entry.path().string();
    if (!entry.is_regular_file() || (path.find("/LOG/") == std::string::npos && path.find("/Log/") == std::string::npos))
      continue;
    std::ifstream in(entry.path());
    logText += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_NE(logText.find("ChangePwd #"), std::string::npos);
  EXPECT_NE(logText.find("eChangePwd"), std::string::npos);
  EXPECT_NE(logText.find("ERRID = 37197, strErr = " + Text(37197)), std::string::npos);
  EXPECT_EQ(logText.find("fresh9"), std::string::npos);
  EXPECT_EQ(logText.find("pw1"), std::string::npos);
}

TEST_F(TradePassword, BadInputIsRefusedWithItsMessageAndChangesNothing) {
  char lengthRule[256];
  std::snprintf(lengthRule, sizeof lengthRule, Text(47485).c_str(), 6, 8);
  struct Case {
    Typed typed;
    std::string box;
  } cases[] = {
      {{"", "fresh9", "fresh9"}, Text(47489)},       // each empty field names itself
      {{"pw1", "", "fresh9"}, Text(47483)},
      {{"pw1", "fresh9", ""}, Text(47484)},
      {{"pw1", "   ", "   "}, Text(47483)},         // blanks are empty, not too short
      {{"wrong", "fresh9", "fresh9"}, Text(37069)},  // not the stored trade password
      {{"pw1", "fresh9", "fresh8"}, Text(37072)},    // confirmation differs
      {{"pw1", "pw1", "pw1"}, Text(47488)},          // the new one is the old one
      {{"pw1", "abc12", "abc12"}, lengthRule},       // the broker's 6 to 8 characters
      {{"pw1", "fresh9ab9", "fresh9ab9"}, lengthRule},
  };
  for (const Case& c : cases) {
    module_.typed = c.typed;
    ASSERT_TRUE(module_.ShowChangePasswordDialog(0, TRUE, nullptr));
    EXPECT_EQ(module_.box, c.box) << c.typed.old << "/" << c.typed.fresh << "/" << c.typed.confirm;
    EXPECT_EQ(Password(), "pw1");
    EXPECT_STREQ(GetUserSettings().m_trade.m_strTradePWD, "pw1");
  }
  // The brokerage refuses a change whose current password is not the account's.
  ASSERT_FALSE(module_.ConnectService(0, TRUE, TRUE));  // the due change leaves the accounts
  GetUserSettings().m_trade.m_strTradePWD = "stale";
  EXPECT_FALSE(module_.ChangePwd(0, "fresh9", nullptr, 0, nullptr, 0));
  // The refusal's code and description under their labels.
  EXPECT_EQ(std::string(module_.GetErrorText()).rfind(Text(37438) + ":9005\n" + Text(37439) + ":", 0), 0u)
      << module_.GetErrorText();
  EXPECT_EQ(Password(), "pw1");
}

// While another modal dialog is up only the forced change opens; the user's own is refused.
TEST_F(TradePassword, OnlyTheForcedChangeOpensOverAnotherModalDialog) {
  CModalDialogGuard other;
  for (const BOOL forced : {FALSE, TRUE}) {
    SCOPED_TRACE(forced);
    const int before = module_.opened;
    EXPECT_EQ(module_.ShowChangePasswordDialog(0, forced, nullptr), forced);
    EXPECT_EQ(module_.opened, before + (forced ? 1 : 0));
    EXPECT_EQ(GetModalDialogDepth(), 1);
  }
}

TEST_F(TradePassword, TheLoginPasswordFollowsOnlyWhereItWasTheTradePassword) {
  struct Case {
    const char* login;  // the stored login password before the change
    const char* after;  // and after it
  } cases[] = {
      {"pw1", "fresh9"},    // one password for both: both change
      {"", "fresh9"},       // none stored: the trade password is the one
      {"login7", "login7"}, // a login password of its own is kept
  };
  for (const Case& c : cases) {
    server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
    GetUserSettings().m_trade.m_strTradePWD = "pw1";
    GetUserSettings().m_strPassword = c.login;
    module_.typed = {"pw1", "fresh9", "fresh9"};
    ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
    ASSERT_TRUE(module_.ShowChangePasswordDialog(0, TRUE, nullptr)) << module_.box;
    EXPECT_EQ(Password(), "fresh9");
    EXPECT_STREQ(GetUserSettings().m_trade.m_strTradePWD, "fresh9");
    EXPECT_STREQ(GetUserSettings().m_strPassword, c.after) << c.login;
    ASSERT_TRUE(module_.ConnectService(0, FALSE, TRUE));
  }
}

TEST_F(TradePassword, APasswordAlertIsAcknowledgedAtTheServiceWithTheLoginPasswordEnciphered) {
  server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});  // no change due
  const std::string time = "<Result ServerTime='20261219 120000'>";
  server_->SetPageAnswer("ePwdState", time + "<Data ChangePwd='0' PwdAlert='Your password expires in 5 days'/></Result>");
  server_->SetPageAnswer("ePwdChangAlert", time + "<Data><Row Code='0' CodeMsg='noted'/></Data></Result>");
  GetUserSettings().m_strPassword = "login7";
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  YorvP_ACCOUNT_INFO a{};
  ASSERT_TRUE(module_.GetServiceTSObject(0)->GetAccount(0, &a));
  EXPECT_STREQ(a.PwdAlert, "Your password expires in 5 days");

  auto sent = [&] {
    std::vector<sim::BrokerageRequest> out;
    for (const sim::BrokerageRequest& r : server_->Requests())
      if (r.page == "ePwdChangAlert") out.push_back(r);
    return out;
  };
  ASSERT_TRUE(module_.CheckIsNotifyModifyPassword());
  ASSERT_EQ(module_.alerts.size(), 1u);
  EXPECT_EQ(module_.alerts[0], "Your password expires in 5 days");
  ASSERT_EQ(sent().size(), 1u) << "the alert was seen: the service is told";
  std::string p1 = sent()[0].Param("p1").value_or("");
  EXPECT_FALSE(p1.empty());
  EXPECT_EQ(p1.find("login7"), std::string::npos) << "the login password goes enciphered";

  // Changing the password now sends nothing to the service.
  module_.alertAnswer = 1;
  ASSERT_TRUE(module_.CheckIsNotifyModifyPassword());
  EXPECT_EQ(sent().size(), 1u);

  // A refusal of the service is said.
  module_.alertAnswer = 2;
  server_->SetPageAnswer("ePwdChangAlert", "<Result ServerTime='20261219 120000'><Data/></Result>");
  YorvP_ACCOUNT_INFO copy = a;
  CString message;
  EXPECT_FALSE(module_.NotifyChangePWD(&copy, &message)) << "an answer without its row";
  EXPECT_FALSE(module_.NotifyChangePWD(nullptr, &message));
}

TEST_F(TradePassword, WithoutAnAlertNothingIsAskedOrSent) {
  server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  ASSERT_TRUE(module_.CheckIsNotifyModifyPassword());
  EXPECT_TRUE(module_.alerts.empty());
  for (const sim::BrokerageRequest& r : server_->Requests()) EXPECT_NE(r.page, "ePwdChangAlert");
  // The re-login commands' check: only the named account counts.
  YorvP_ACCOUNT_INFO other{};
  YorvCopyField(other.TradeID, sizeof other.TradeID, "B01-Z999");
  EXPECT_FALSE(module_.CheckNotifyChangePwd(0, TRUE, &other, FALSE));
  EXPECT_FALSE(module_.CheckNotifyChangePwd(0, FALSE, nullptr, FALSE)) << "no account is due";
}

// After another account's login the change-password check looks for the account of the branch
// and the login id of the settings' own trade method, whichever method that is.
TEST_F(TradePassword, TheOtherAccountsCheckFindsTheAccountOfTheSettingsMethod) {
  server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  ITSObject* ts = module_.GetServiceTSObject(0);
  YorvP_ACCOUNT_INFO a{};
  ASSERT_TRUE(ts->GetAccount(0, &a));
  ASSERT_STREQ(a.TradeID, "B01-A123");
  a.ChangePwd = 1;  // the brokerage now wants this account's password changed
  ts->ClearAccounts();
  ts->AddAccount(&a);
  struct Case {
    int method;
    const char *pid, *ivacno, *foid, *genid;
    int opened;
  };
  const Case cases[] = {
      {1, "A123", "", "", "", 1}, {2, "", "A123", "", "", 1},   {4, "", "", "A123", "", 1},
      {8, "", "", "", "A123", 1}, {1, "Z999", "A123", "", "", 0},  // the account id is not the login id
      {8, "", "A123", "", "", 0},
  };
  CTradeSettings& t = GetUserSettings().m_trade;
  for (const Case& c : cases) {
    t.m_nTradeMethod = c.method;
    t.m_strTradePID = c.pid;
    t.m_strTradeIVACNO = c.ivacno;
    t.m_strTradeFOID = c.foid;
    t.m_strTradeGenID = c.genid;
    module_.opened = 0;
    module_.CheckOtherAccountPassword();
    for (int k = 0; k < 5; ++k) HeadlessPump();
    EXPECT_EQ(module_.opened, c.opened) << "method " << c.method << " pid " << c.pid;
  }
}

}  // namespace
