// The re-login with another account, the identity store the logins fill and the trade-account
// list against the brokerage double on the headless display.
#include <chrono>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "miratholm/session/trade/ReLoginDlg.h"
#include "miratholm/session/trade/TradeAccountsDlg.h"
#include "miratholm/session/trade/TradePasswordDlg.h"
#include "miratholm/session/trade/TradeSvcInitDlg.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

// Without GOX_SOURCE_DIR the path starts at "..", so the test then has to run one folder below the
// source root. The brokerage double and TradeSvc.xml both get this path, which keeps the two sides
// on the same keys.
std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "..") + "/resources/tsholm/TSKeys.ini";
}

// Gives an empty string for an id without a resource. In the case tables below an empty text means
// "no box expected", so a lost resource would turn a refusal case into a success case and fail
// there.
std::string Text(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? std::string(s) : std::string();
}

// Records what the module and the dialogs ask of the session and carries none of it out, so a test
// sees the calls and their order while the login itself stays untouched.
class CHost : public ISessionHost {
 public:
  BOOL IsHeadless() override { return TRUE; }
  void Relogin(int mode) override { relogins.push_back(mode); }
  std::vector<int> relogins;
  // With a session window the switches go through it ("tsid uid").
  BOOL sessionWindow = FALSE;
  std::vector<std::string> switches;
  // FALSE leaves the switch to the caller, which then changes the service itself; TRUE means the
  // session window has taken it over. The account list test runs through both answers.
  BOOL SwitchTradeAccount(const CString& tsid, const CString& uid) override {
    if (!sessionWindow) return FALSE;
    switches.push_back(std::string(tsid) + " " + std::string(uid));
    return TRUE;
  }
};

// Every message box is answered by the script and its text kept.
class CScriptUi : public CTradeAccountUi {
 public:
  // The low four bits of the type hold the button set, the higher ones icon and default button:
  // MB_YESNO | MB_ICONQUESTION is 0x24 and masks to 4, MB_YESNO. Only such a box gets the scripted
  // answer; every other one gets IDOK.
  int Ask(CWnd*, const CString& text, UINT type) override {
    boxes.push_back(text.GetString());
    return (type & 0xF) == MB_YESNO ? answer : IDOK;
  }
  std::vector<std::string> boxes;
  int answer = IDYES;
};

// The password asked of a user id without one, from a script; Cancel when it runs out.
class CScriptedModule : public CMgrYorv2 {
 public:
  std::vector<std::string> passwords;
  // Both the number of passwords handed out and the index of the next one, so a test that sets a
  // new list also puts this back to 0.
  int asked = 0;
  int Ask(CWnd*, const CString&, UINT) override { return IDOK; }
  // The trade password dialog runs modeless and gets this password.
  std::string dialogPassword;

 protected:
  // Plays the user of the trade password dialog: opens it modeless, types the password, presses
  // OK. Only the password is typed, so the user id is whatever the caller gave the dialog. Other
  // dialogs go to the base class.
  int RunDialog(CDialog* dlg) override {
    auto* password = dynamic_cast<CTradePasswordDlg*>(dlg);
    if (!password) return CMgrYorv2::RunDialog(dlg);
    CTradeAccountUi quiet;
    password->SetUi(&quiet);
    if (!password->CreateModeless(nullptr)) return IDCANCEL;
    password->SetDlgItemText(IDC_ACC_PASSWORD, dialogPassword.c_str());
    password->SendMessage(WM_COMMAND, IDOK, 0);
    // SendMessage returns after the OK handler has run, so a result still at -1 means the login
    // was refused and the dialog stayed open. Cancel then ends it, as a user giving up would;
    // otherwise the caller would get -1.
    if (password->m_nResult == -1) password->SendMessage(WM_COMMAND, IDCANCEL, 0);
    int result = password->m_nResult;
    password->DestroyWindow();
    return result;
  }
  // The cancel at the end of the list is what stops a module that keeps asking after each refusal.
  // With {"bad", "pw3"} the first call gives "bad", the second "pw3", a third would cancel; an
  // empty list cancels at once.
  int AskPassword(CWnd*, const CString&, CString* password) override {
    if (asked >= static_cast<int>(passwords.size())) return IDCANCEL;
    *password = passwords[static_cast<size_t>(asked++)].c_str();
    return IDOK;
  }
};

// The list dialog's nested login dialog runs modeless until it ends.
class CScriptedAccountsDlg : public CTradeAccountsDlg {
 public:
  using CTradeAccountsDlg::CTradeAccountsDlg;
  int logins = 0;

 protected:
  // Replaces the modal run, which would wait for input nobody gives. A dialog that submits by
  // itself is left alone; for the others OK is pressed here once.
  int RunLogin(CTradeAccountLoginDlg* dlg) override {
    ++logins;
    if (!dlg->CreateModeless(this)) return IDCANCEL;
    if (!dlg->m_bAutoSubmit) dlg->SendMessage(WM_COMMAND, IDOK, 0);
    // The result stays at -1 while the request runs, and the dialog's timer messages only arrive
    // while this loop pumps. The ten seconds keep a hanging login from blocking the test; -1 is
    // then returned.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && dlg->m_nResult == -1;) {
      HeadlessPump();
      Sleep(2);
    }
    int result = dlg->m_nResult;
    dlg->DestroyWindow();
    return result;
  }
};

// Each test starts with service 0 ("BRK") logged in as M000001 at a brokerage double of its own.
// User settings, identity store, session host and data folder are process-wide, so both SetUp and
// TearDown reset the settings and the store, and TearDown also drops the host and the files.
class TradeAccounts : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSessionHost(&host_);
    char arg0[] = "trade_accounts_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    // The second account is stored with its leading zeros, so the "123" typed in the re-login test
    // matches only after padding. The S ids serve as the further user ids.
    server_->AddAccount({"M000001", "pw1", "B01", "C01", "main"});
    server_->AddAccount({"0000123", "pw2", "B01", "C02", "second"});
    server_->AddAccount({"S000002", "pw3", "B01", "C03", "sub"});
    server_->AddAccount({"S000003", "pw4", "B01", "C04", "sub"});
    // With GOX_SHOT_DIR set and not empty the screenshots stay there. Otherwise they go to a new
    // temporary folder, and only then is temp_ filled, so TearDown never deletes a folder the
    // caller named.
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep && *keep) {
      shots_ = keep;
    } else {
      const char* tmp = std::getenv("TMPDIR");
      std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/tradeaccounts.XXXXXX";
      // mkdtemp replaces the XXXXXX in the given buffer, so t holds the real folder name only
      // after this call.
      ASSERT_NE(mkdtemp(t.data()), nullptr);
      shots_ = temp_ = t;
    }
    GetUserSettings() = CUserSettings();
    TradeUidStore().Clear();
    // Written after the server has started, since the file carries its URLs, and before the module
    // is initialised. The third field of F01 marks a futures branch: the re-login dialog shows B01
    // and B02 for one login type and F01 for the other.
    std::ofstream(GetDataRoot() + "/TradeSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Mira Securities' IdTypes='6'"
        << " Branches='B01:Taipei;B02:Hsinchu;F01:Futures:F' PushInterval='0'><TSInitData><StockServer>"
        << server_->ServerUrl("query") << "</StockServer><StockServerForTrade>" << server_->ServerUrl("trade")
        << "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" << KeyFile()
        << "</KeyFile></TSInitData></Service></TradeServices>";
    ASSERT_TRUE(session_.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    BOOL ok = FALSE;
    ASSERT_TRUE(module_.InitPre(&ok));
    ASSERT_TRUE(module_.InitPos(&session_));
    // ConnectService takes no account of its own, so method, account, branch and password have to
    // be in the settings before it is called.
    CTradeSettings& t = GetUserSettings().m_trade;
    t.m_nTradeMethod = 2;
    t.m_strTradeIVACNO = "M000001";
    t.m_strTradeBID = "B01";
    t.m_strTradePWD = "pw1";
    // The second argument picks the direction: TRUE logs the service in, FALSE, as used in the
    // tests, closes it.
    ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
    // The tests go on using this pointer after the service is closed and logged in again, so a
    // logout may empty the entry but must not replace it.
    entry_ = TradeUidStore().FindEntry("BRK");
    ASSERT_NE(entry_, nullptr);
  }
  // The module ends first, while the server and the session window it was given are still there.
  // The display goes down only after the window is destroyed and the queue pumped.
  void TearDown() override {
    module_.TermPre();
    module_.TermPos();
    server_->Stop();
    session_.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    // Empty when the caller chose the folder, whose screenshots are to be kept.
    if (!temp_.empty()) std::filesystem::remove_all(temp_);
    GetUserSettings() = CUserSettings();
    TradeUidStore().Clear();
    SetSessionHost(nullptr);
    // The identity files the logins wrote would give the next test's login their users.
    std::filesystem::remove_all(GetDataRoot() + "/USER/UID");
    std::filesystem::remove(GetDataRoot() + "/TradeSvc.xml");
  }
  // Pumping first lets pending paint messages run, so the picture shows the dialog's current
  // state. Only the success of the capture is checked, not the image.
  void Shot(CWnd* wnd, const char* name) {
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(wnd->GetSafeHwnd(), (shots_ + "/" + name).c_str()));
  }
  // Reads the trade ids from the service object itself, not from the identity store, and so shows
  // which login the service really works with. A main account comes with its branch
  // ("B01-M000001"), a further user id bare ("S000002"). No service object gives an empty list.
  std::vector<std::string> ServiceAccounts() {
    std::vector<std::string> ids;
    ITSObject* ts = module_.GetServiceTSObject(0);
    for (int k = 0; ts && k < ts->GetAccCount(); ++k) {
      YorvP_ACCOUNT_INFO a{};
      if (ts->GetAccount(k, &a)) ids.push_back(a.TradeID);
    }
    return ids;
  }

  CHost host_;
  std::unique_ptr<sim::BrokerageServer> server_;
  CWnd session_;
  // Declared after the host, the server and the session window, so it is destroyed before them.
  CScriptedModule module_;
  CTradeUidEntry* entry_ = nullptr;
  std::string shots_, temp_;
};

// After a plain service login the main UID and the current UID are the same and the entry has that
// single user. Closing the service removes the main user too, not just further ones.
TEST_F(TradeAccounts, TheLoginFillsTheIdentityStoreAndALogoutEmptiesIt) {
  EXPECT_STREQ(entry_->MainUID(), "M000001");
  EXPECT_STREQ(entry_->GetUID(), "M000001");
  ASSERT_EQ(entry_->GetUserCount(), 1);
  CTradeUidUser* user = entry_->FindUser("M000001");
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->IsLoggedIn());
  ASSERT_EQ(user->GetAccountCount(), 1);
  EXPECT_STREQ(user->GetAccount(0)->TradeID, "B01-M000001");
  EXPECT_EQ(entry_->FindUser("m000001"), nullptr) << "UIDs compare case-sensitively";
  ASSERT_TRUE(module_.ConnectService(0, FALSE, TRUE));
  EXPECT_EQ(entry_->GetUserCount(), 0);
}

TEST_F(TradeAccounts, TheReLoginDialogSwitchesTheServiceToAnotherAccount) {
  ITSConfig* config = CreateTSConfig(module_.GetServiceTSObject(0));
  ASSERT_NE(config, nullptr);
  struct ScriptedDlg : VURReLoginDlg {
    using VURReLoginDlg::VURReLoginDlg;
  } dlg;
  // Module and service are set before the window is created, because the type and branch lists are
  // already checked right after creation.
  dlg.SetModule(&module_);
  dlg.SetService(0, config, "BRK");
  config->Release();
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  HeadlessPump();
  auto* type = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_RELOGIN_TYPE));
  auto* branch = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_RELOGIN_BRANCH));
  ASSERT_EQ(type->GetCount(), 2);
  EXPECT_EQ(type->GetCurSel(), 0) << "the stored method is the account number";
  ASSERT_EQ(branch->GetCount(), 2) << "stock branches only";
  CString item;
  branch->GetLBText(0, item);
  EXPECT_STREQ(item, "Taipei-B01");
  type->SetCurSel(1);
  // SetCurSel sends no CBN_SELCHANGE, as that notification comes from user input only. Without
  // this message the branch list would still show the stock branches.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RELOGIN_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(type->GetSafeHwnd()));
  ASSERT_EQ(branch->GetCount(), 1);
  branch->GetLBText(0, item);
  EXPECT_STREQ(item, "Futures-F01");
  type->SetCurSel(0);
  // Back to the stock type, since the accounts in the cases below belong to a stock branch.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RELOGIN_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(type->GetSafeHwnd()));

  // The order matters: the first four cases must leave M000001 logged in, and the last one
  // switches the service. Moved up, it would make "123" the current account for the cases after
  // it.
  struct Case {
    const char* account;
    const char* password;
    std::string box;  // "" : no box, the dialog closed
  } cases[] = {
      {"", "pw2", Text(59394)},
      {"123", "", Text(59388)},
      {"M000001", "pw1", Text(59384)},  // already this user's account
      {"123", "wrong", "*"},            // the brokerage refuses: its reason
      {"123", "pw2", ""},
  };
  for (const Case& c : cases) {
    // Both are carried over from the previous case. The result is set to 0, so a 0 after OK proves
    // the dialog did not end, while success gives IDOK (1).
    dlg.m_strLastBox.Empty();
    dlg.m_nResult = 0;
    dlg.SetDlgItemText(IDC_RELOGIN_ACCOUNT, c.account);
    dlg.SetDlgItemText(IDC_RELOGIN_PASSWORD, c.password);
    // Taken before OK is sent, while the fields show the input that will succeed.
    if (c.box.empty()) Shot(&dlg, "trade-relogin.png");
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    // The text comes from the brokerage, not from a resource, so only its code 9005 is looked for.
    if (c.box == "*") {
      EXPECT_NE(std::string(dlg.m_strLastBox).find("9005"), std::string::npos) << dlg.m_strLastBox;
      EXPECT_EQ(dlg.m_nResult, 0);
      EXPECT_EQ(ServiceAccounts(), std::vector<std::string>{"B01-M000001"}) << "the current login stays";
    } else if (!c.box.empty()) {
      EXPECT_EQ(std::string(dlg.m_strLastBox), c.box) << c.account;
      EXPECT_EQ(dlg.m_nResult, 0);
    } else {
      EXPECT_EQ(dlg.m_nResult, IDOK) << dlg.m_strLastBox;
    }
  }
  // The modeless window is still there after IDOK, so the field can be read: "123" was typed and
  // the dialog wrote back "0000123".
  CString shown;
  dlg.GetDlgItemText(IDC_RELOGIN_ACCOUNT, shown);
  EXPECT_STREQ(shown, "0000123") << "the account is padded to seven digits";
  EXPECT_STREQ(GetUserSettings().m_trade.m_strTradeIVACNO, "0000123");
  EXPECT_STREQ(GetUserSettings().m_trade.m_strTradePWD, "pw2");
  EXPECT_EQ(module_.TradeConnState(0), 2);
  EXPECT_STREQ(module_.ServiceTradeUID(0, CString()), "0000123");
  EXPECT_EQ(ServiceAccounts(), std::vector<std::string>{"B01-0000123"});
  EXPECT_STREQ(entry_->MainUID(), "0000123");
  // The switch replaces the main user: M000001 is not kept as a second user beside 0000123.
  EXPECT_EQ(entry_->GetUserCount(), 1);
  dlg.DestroyWindow();

  // 1454 with wParam 1: the session logs in again, silently first.
  module_.SendMessage(WM_TRADE_PWD_DIALOG, 1, 0);
  // A single message brings two Relogin calls, first mode 1, then mode 0, with a host that records
  // them without logging in.
  EXPECT_EQ(host_.relogins, (std::vector<int>{1, 0}));
}

TEST_F(TradeAccounts, FurtherUserIdsAreListedLoggedInOutMovedAndRemoved) {
  CScriptUi ui;
  CScriptedAccountsDlg dlg(nullptr);
  dlg.SetEntry(entry_);
  dlg.SetModule(&module_);
  dlg.SetUi(&ui);
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  HeadlessPump();
  auto enabled = [&](int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
  // One digit per button in the order up, down, remove, log in, log out: "10101" means up, remove
  // and log out are enabled.
  auto buttons = [&] {
    std::string s;
    for (int id : {IDC_ACC_UP, IDC_ACC_DOWN, IDC_ACC_REMOVE, IDC_ACC_LOGIN, IDC_ACC_LOGOUT}) s += enabled(id) ? '1' : '0';
    return s;
  };
  auto label = [&] {
    CString s;
    dlg.GetDlgItemText(IDC_ACC_LABEL, s);
    return std::string(s);
  };
  // The command runs synchronously, nested login included, so rows, label and buttons are settled
  // when this returns.
  auto add = [&](const char* uid, const char* password) {
    dlg.SetDlgItemText(IDC_ACC_UID, uid);
    dlg.SetDlgItemText(IDC_ACC_PASSWORD, password);
    dlg.SendMessage(WM_COMMAND, IDC_ACC_ADD, 0);
  };
  EXPECT_TRUE(dlg.Rows().empty()) << "the main UID is not listed";
  EXPECT_EQ(buttons(), "00000");
  EXPECT_FALSE(enabled(IDC_ACC_LIST));
  EXPECT_EQ(label(), "M000001");

  add("M000001", "pw1");
  EXPECT_EQ(ui.boxes.back(), Text(59384)) << "the main UID is never listed";
  add("s000002", "bad");
  EXPECT_TRUE(dlg.Rows().empty()) << "a refused login lists nothing";
  EXPECT_NE(ui.boxes.back().find("9005"), std::string::npos) << ui.boxes.back();
  add("s000002", "pw3");
  ASSERT_EQ(dlg.Rows().size(), 1u);
  EXPECT_STREQ(dlg.Rows()[0].key, "S000002") << "typed in lower case, listed upper-cased";
  EXPECT_STREQ(CTradeAccountsDlg::RowText(dlg.Rows()[0]), (std::string("S000002") + Utf8ToAcp(" (已登入)")).c_str());
  EXPECT_EQ(buttons(), "00101") << "one logged-in row: remove and log out";
  EXPECT_EQ(label(), "S000002") << "the added UID becomes the current one";
  EXPECT_EQ(ServiceAccounts(), std::vector<std::string>{"S000002"});
  add("S000003", "pw4");
  ASSERT_EQ(dlg.Rows().size(), 2u);
  EXPECT_EQ(buttons(), "10101") << "the last row selected: up only";
  Shot(&dlg, "trade-accounts.png");

  dlg.SendMessage(WM_COMMAND, IDC_ACC_UP, 0);
  EXPECT_STREQ(dlg.Rows()[0].key, "S000003");
  // The entry keeps the main user at index 0, which the list leaves out, so list row 0 is entry
  // user 1. A move has to shift both by that offset.
  EXPECT_STREQ(entry_->GetUserAt(1)->GetUID(), "S000003") << "the entry's order follows";
  // The selection moves with the row: S000003 is now the first of two, so down is enabled and up
  // is not.
  EXPECT_EQ(buttons(), "01101");

  // Logging out the current UID makes the main UID current again.
  EXPECT_STREQ(entry_->GetUID(), "S000003");
  dlg.SendMessage(WM_COMMAND, IDC_ACC_LOGOUT, 0);
  EXPECT_EQ(dlg.Rows()[0].loggedIn, 0);
  EXPECT_FALSE(entry_->IsUserLoggedIn("S000003"));
  // The row stays in the list and selected; log in and log out have swapped.
  EXPECT_EQ(buttons(), "01110");
  EXPECT_EQ(label(), "M000001");
  // The service object follows the label: it works with the main account again, without a new
  // login by the test.
  EXPECT_EQ(ServiceAccounts(), std::vector<std::string>{"B01-M000001"});

  ui.answer = IDNO;
  dlg.SendMessage(WM_COMMAND, IDC_ACC_REMOVE, 0);
  EXPECT_EQ(dlg.Rows().size(), 2u) << "No keeps the row";
  ui.answer = IDYES;
  dlg.SendMessage(WM_COMMAND, IDC_ACC_REMOVE, 0);
  EXPECT_EQ(ui.boxes.back(), Text(59385));
  ASSERT_EQ(dlg.Rows().size(), 1u);
  EXPECT_EQ(entry_->FindUser("S000003"), nullptr);
  // S000002 is selected in its place. As the only row it can move neither way, and it is still
  // logged in from before, hence remove and log out.
  EXPECT_EQ(buttons(), "00101");

  // With the session window, the switch after a login is its own: it tells the main frames.
  host_.sessionWindow = TRUE;
  // The host now answers TRUE, so the login still takes place but the dialog leaves the switch
  // alone. That is why the entry's current UID stays M000001 below.
  add("S000003", "pw4");
  EXPECT_EQ(host_.switches, std::vector<std::string>{"BRK S000003"});
  EXPECT_STREQ(entry_->GetUID(), "M000001") << "the service is switched by the session window only";
  host_.sessionWindow = FALSE;
  dlg.DestroyWindow();
}

TEST_F(TradeAccounts, AUserIdWithoutAPasswordIsAskedForOneUntilItLogsIn) {
  // The script has no passwords yet, so the first question is cancelled. A cancel returns FALSE
  // but leaves no error text, which tells it from a refused login.
  EXPECT_FALSE(module_.ConnectUID("BRK", "S000002", "", TRUE, nullptr)) << "cancelled at once";
  EXPECT_TRUE(module_.GetLastErrorText().IsEmpty());
  module_.passwords = {"bad", "pw3"};
  module_.asked = 0;
  EXPECT_TRUE(module_.ConnectUID("BRK", "S000002", "", TRUE, nullptr)) << module_.GetLastErrorText();
  // "bad" was refused and led to a second question, answered with "pw3"; the success ended the
  // asking.
  EXPECT_EQ(module_.asked, 2);
  EXPECT_TRUE(entry_->IsUserLoggedIn("S000002"));
  // The fourth argument works like that of ConnectService: FALSE logs the UID out. No password is
  // needed for it, and the script is not asked again.
  EXPECT_TRUE(module_.ConnectUID("BRK", "S000002", "", FALSE, nullptr));
  EXPECT_FALSE(entry_->IsUserLoggedIn("S000002"));
  EXPECT_NE(entry_->FindUser("S000002"), nullptr) << "a logged-out user stays listed";
}

// Services fail by the script: their objects never come, with the trade API's reason.
class CScriptedInitDlg : public CTradeSvcInitDlg {
 public:
  using CTradeSvcInitDlg::CTradeSvcInitDlg;
  std::vector<int> outcomes;  // per service: 1 obtained, 0 none there, -1 failed
  // Presses Retry and pumps until the pass has an outcome: OK becomes visible after a failure, the
  // result leaves -1 after a success. The result must be -1 on entry, or the loop ends before
  // anything is pumped.
  void Pass() {
    SendMessage(WM_COMMAND, IDC_SVCINIT_RETRY, 0);
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && !GetDlgItem(IDOK)->IsWindowVisible() && m_nResult == -1;) {
      HeadlessPump();
      Sleep(2);
    }
  }

 protected:
  // Services beyond the end of the list count as obtained. A failure sets the last error before
  // returning, since the dialog builds its reason line "[E9] - no answer" from it; outcome 0 sets
  // none and gets no such line.
  int InitService(int i) override {
    int outcome = i < static_cast<int>(outcomes.size()) ? outcomes[static_cast<size_t>(i)] : 1;
    if (outcome < 0) YorvSetLastError(4, "E9", "no answer");
    return outcome;
  }
};

TEST_F(TradeAccounts, TheServiceInitDialogListsTheServicesThatFailedAndRetries) {
  CScriptedInitDlg dlg(&module_);
  // Set before the window is created, because the first pass starts with it.
  dlg.outcomes = {-1};
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  // The busy animation runs over 1142 while a pass runs and stops while its result shows.
  EXPECT_EQ(dlg.GetBusy().GetSafeHwnd(), ::GetDlgItem(dlg.GetSafeHwnd(), IDC_SVCINIT_PROGRESS));
  EXPECT_TRUE(dlg.GetBusy().IsRunning());
  // Waits for that first pass only. Pass() is not used here, as it would press Retry.
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && !dlg.GetDlgItem(IDOK)->IsWindowVisible();) {
    HeadlessPump();
    Sleep(2);
  }
  ASSERT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowVisible()) << "a failed pass offers OK and Retry";
  EXPECT_NE(dlg.GetIcon(TRUE), nullptr) << "the program's icon";
  EXPECT_EQ(dlg.GetIcon(FALSE), dlg.GetIcon(TRUE));
  EXPECT_TRUE(dlg.GetDlgItem(IDC_SVCINIT_RETRY)->IsWindowVisible());
  EXPECT_FALSE(dlg.GetBusy().IsRunning());
  EXPECT_EQ(dlg.GetSuccessCount(), 0);
  EXPECT_EQ(std::string(dlg.GetErrorText()), "Mira Securities " + Text(37367) + "\n[E9] - no answer\n");
  dlg.outcomes = {0};
  dlg.SendMessage(WM_COMMAND, IDC_SVCINIT_RETRY, 0);
  EXPECT_TRUE(dlg.GetBusy().IsRunning()) << "a retry runs it again";
  dlg.Pass();
  // The earlier reason is gone and the service is listed once: a new pass starts with an empty
  // error text.
  EXPECT_EQ(std::string(dlg.GetErrorText()), "Mira Securities " + Text(37367) + "\n");
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dlg.m_nResult, IDOK) << "with every service failing OK ends as OK";
  // The OK above left IDOK here; without the reset Pass() would return without waiting and the
  // check would see the old result.
  dlg.m_nResult = -1;
  dlg.outcomes = {1};
  dlg.Pass();
  EXPECT_EQ(dlg.m_nResult, IDYES) << "a retry that recovers ends the dialog";
  dlg.DestroyWindow();
}

}  // namespace

namespace {

// The associated user ids outlive the service in the main UID's identity file, which holds ids
// only and is read back at the main UID's next login, when the brokerage allows further ids.
TEST_F(TradeAccounts, AssociatedUserIdsOutliveTheServiceInTheIdentityFile) {
  // Saving makes the UID folder but not USER above it, so USER has to exist before the service is
  // closed.
  std::filesystem::create_directories(GetDataRoot() + "/USER");
  YorvP_ACCOUNT_INFO sub{};
  YorvCopyField(sub.TradeID, sizeof sub.TradeID, "B01-S000002");
  YorvCopyField(sub.UID, sizeof sub.UID, "S000002");
  YorvCopyField(sub.Password, sizeof sub.Password, "pw3");
  // Puts the further user into the entry directly, with no login at the brokerage. The password
  // goes along so that the check on the file's text has something to find if it were written.
  entry_->AddAccount(sub);
  entry_->FindUser("S000002")->SetDispUID("Sub two");
  entry_->FindUser("M000001")->SetDispUID("Main");
  std::string path = static_cast<LPCSTR>(entry_->FilePath());
  EXPECT_EQ(path, GetDataRoot() + "/USER/UID/M000001.uid");
  ASSERT_TRUE(module_.ConnectService(0, FALSE, TRUE));  // closing the service writes the file
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("encoding=\"big5\""), std::string::npos) << text;
  EXPECT_NE(text.find("<TSUID UID=\"M000001\" DispUID=\"Main\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<Assoc UID=\"S000002\" DispUID=\"Sub two\""), std::string::npos) << text;
  // Every password in use here contains "pw", so one search covers both users.
  EXPECT_EQ(text.find("pw"), std::string::npos) << "no password: " << text;
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // The next login of the main UID takes the brokerage's MultiUID and the associated ids back
  // (without accounts until they log in); an Assoc without a display id is skipped.
  {
    // The inner block closes the stream, so the text is on disk before the login below reads it.
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"big5\"?><TSUID UID=\"M000001\" DispUID=\"Main\">"
           "<Assoc UID=\"S000002\" DispUID=\"Sub two\"/><Assoc UID=\"S000009\" DispUID=\"\"/></TSUID>";
  }
  // The answer must be in place before the login, since it gives the MultiUID that lets the
  // associated ids be read.
  server_->SetPageAnswer("ePwdState", "<Result><Data ChangePwd='0' MultiUID='3'/></Result>");
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  EXPECT_EQ(entry_->GetMultiUID(), 3);
  // The main user from the login plus S000002 from the file; S000009 has an empty display id and
  // is left out.
  ASSERT_EQ(entry_->GetUserCount(), 2);
  EXPECT_STREQ(entry_->GetUserAt(1)->GetUID(), "S000002");
  EXPECT_STREQ(entry_->GetUserAt(1)->GetDispUID(), "Sub two");
  EXPECT_EQ(entry_->GetUserAt(1)->GetAccountCount(), 0);
  EXPECT_FALSE(entry_->GetUserAt(1)->IsLoggedIn());
}

// The identity headers of a request: in their order, each only with a value, none at all when
// the current UID has no user; a value with a line break never starts a header of its own.
TEST(TradeUidHeaders, TheCurrentUsersIdsAndKeyInTheirOrder) {
  CTradeUidEntry entry("BRK");
  EXPECT_STREQ(entry.BuildIdentityHeaders("B01-A123"), "");
  YorvP_ACCOUNT_INFO a{};
  YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A123");
  // The account's own UID field is empty, so the second argument names the user it belongs to.
  entry.AddAccount(a, "C01");
  entry.SetUID("C02");
  EXPECT_STREQ(entry.BuildIdentityHeaders("B01-A123"), "") << "the current UID has no user";
  entry.SetUID("C01");
  EXPECT_STREQ(entry.BuildIdentityHeaders(""), "X-Zoph-UID: C01\r\n") << "no main UID, no account, no key";
  entry.MainUID("M01");
  entry.SetAuthKey("C01", "K-42");
  EXPECT_STREQ(entry.BuildIdentityHeaders("B01-A123"),
               "X-Zoph-UIDMAIN: M01\r\nX-Zoph-UID: C01\r\nX-Zoph-AID: B01-A123\r\nX-Zoph-AUTHKEY: K-42\r\n");
  // An account with a line break is left out as a whole, not cut at the break: there is no
  // X-Zoph-AID line at all, and the other headers stay as they were.
  EXPECT_STREQ(entry.BuildIdentityHeaders("B01\r\nX-Evil: 1"),
               "X-Zoph-UIDMAIN: M01\r\nX-Zoph-UID: C01\r\nX-Zoph-AUTHKEY: K-42\r\n");
}

// A lone main user counts as saved although no file appears, while a main UID unfit for a file
// name gives an empty path and a failed save. M2 comes before "../M3" so that the UID folder
// exists and the ".." in the later existence check can resolve.
TEST(TradeUidFile, OnlyAFileNameUidWithSeveralUsersIsWritten) {
  struct Case { const char* main; int users; bool path; BOOL saved; bool file; } cases[] = {
      {"M1", 1, true, TRUE, false},       // the main UID alone: nothing to keep
      {"M2", 2, true, TRUE, true},
      {"../M3", 2, false, FALSE, false},  // never a path out of the folder
      {".M4", 2, false, FALSE, false},
      {"", 2, false, FALSE, false},
  };
  std::filesystem::create_directories(GetDataRoot() + "/USER");
  for (const Case& c : cases) {
    CTradeUidEntry entry("BRK");
    entry.MainUID(c.main);
    for (int k = 0; k < c.users; ++k) {
      YorvP_ACCOUNT_INFO a{};
      YorvCopyField(a.TradeID, sizeof a.TradeID, ("T" + std::to_string(k)).c_str());
      // The first user is the main UID itself, or "U0" when that is empty; the next is "U1". M2 so
      // has the users M2 and U1.
      entry.AddAccount(a, k == 0 && *c.main ? CString(c.main) : CString(("U" + std::to_string(k)).c_str()));
    }
    EXPECT_EQ(!entry.FilePath().IsEmpty(), c.path) << c.main;
    EXPECT_EQ(entry.SaveFile(), c.saved) << c.main;
    EXPECT_EQ(std::filesystem::exists(GetDataRoot() + "/USER/UID/" + c.main + ".uid"), c.file) << c.main;
    CTradeUidEntry fresh("BRK");
    fresh.MainUID(c.main);
    // Loading goes through a new entry, so what it holds can only come from the file. For M2 that
    // is one user, U1, at index 0: the main UID's own user is not added by the file.
    EXPECT_EQ(fresh.LoadFile(), c.file ? TRUE : FALSE) << c.main;
    // The users the accounts brought in show their user ids, and so are read back.
    EXPECT_EQ(fresh.GetUserCount(), c.file ? c.users - 1 : 0) << c.main;
    if (c.file) {
      EXPECT_STREQ(fresh.GetUserAt(0)->GetDispUID(), "U1") << c.main;
    }
  }
  // Without the USER folder the UID folder is not made and nothing is written.
  std::filesystem::remove_all(GetDataRoot() + "/USER");
  CTradeUidEntry entry("BRK");
  entry.MainUID("M5");
  YorvP_ACCOUNT_INFO a{};
  entry.AddAccount(a, "M5");
  // Two users, because with the main UID alone SaveFile would return TRUE without trying to write,
  // as in the M1 case.
  entry.AddAccount(a, "U1");
  EXPECT_FALSE(entry.SaveFile());
  EXPECT_FALSE(std::filesystem::exists(GetDataRoot() + "/USER"));
}

// The trade password dialog logs the service in with the futures/options id and password and
// ends only when that login succeeded; refusals keep it open with its buttons as they were.
TEST_F(TradeAccounts, TheTradePasswordDialogEndsOnlyWithASuccessfulLogin) {
  CTradeSettings& t = GetUserSettings().m_trade;
  t.m_nTradeKeepFutOptPass = 1;
  t.m_strTradeFutOptPass = "kept";
  CScriptUi ui;
  CTradePasswordDlg dlg(nullptr);
  dlg.SetModule(&module_);
  dlg.SetUi(&ui);
  dlg.SetServiceID("BRK");
  dlg.SetUserID("M000001");
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  HeadlessPump();
  auto text = [&](int id) {
    CString s;
    dlg.GetDlgItemText(id, s);
    return std::string(s);
  };
  EXPECT_EQ(text(IDC_ACC_UID), "M000001");
  EXPECT_FALSE(dlg.GetDlgItem(IDC_ACC_UID)->IsWindowEnabled());
  EXPECT_EQ(text(IDC_ACC_PASSWORD), "kept") << "the kept password is offered";
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_TPW_KEEP), BST_CHECKED);
  Shot(&dlg, "trade-password.png");
  // Kept to check after each refusal that both captions are back to what they were before the
  // login.
  std::string ok = text(IDOK), cancel = text(IDCANCEL);

  // The result is never reset between the cases, so the successful one must be last. The blanks
  // around " pw1 " are cut off: the login works and the settings hold "pw1" afterwards.
  struct Case { const char* uid; const char* password; bool keep; std::string box; int result; } cases[] = {
      {" ", "pw1", true, Text(59394), -1},
      {"M000001", "   ", false, Text(59388), -1},  // blanks are no password; the keep flag is cleared anyway
      {"M000001", "bad", true, "(9005)", -1},
      {"M000001", " pw1 ", true, "", IDOK},
  };
  for (const Case& c : cases) {
    ui.boxes.clear();
    // The field is disabled for the user, but setting its text from code still works, which is how
    // the blank id gets in.
    dlg.SetDlgItemText(IDC_ACC_UID, c.uid);
    dlg.SetDlgItemText(IDC_ACC_PASSWORD, c.password);
    dlg.CheckDlgButton(IDC_TPW_KEEP, c.keep ? BST_CHECKED : BST_UNCHECKED);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dlg.m_nResult, c.result) << c.password;
    // The check box is stored on each OK, even when the input or the login is refused: it goes 1,
    // 0, 1, 1 over the four cases.
    EXPECT_EQ(t.m_nTradeKeepFutOptPass, c.keep ? 1 : 0) << c.password;
    if (c.box.empty()) {
      EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front();
    } else {
      ASSERT_EQ(ui.boxes.size(), 1u) << c.password;
      EXPECT_NE(ui.boxes[0].find(c.box), std::string::npos) << ui.boxes[0];
      EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
      EXPECT_EQ(text(IDOK), ok);
      EXPECT_EQ(text(IDCANCEL), cancel);
    }
  }
  EXPECT_STREQ(t.m_strTradeFOID, "M000001");
  EXPECT_STREQ(t.m_strTradeFutOptPass, "pw1");
  EXPECT_STREQ(module_.ServiceTradeUID(0, CString()), "M000001");
  EXPECT_EQ(module_.TradeConnState(0), 2);
  dlg.DestroyWindow();

  // The other-account login through it: Cancel or a refused password logs nothing in. The
  // dialog logs in the futures account, not the quote login's user.
  GetUserSettings().m_strUserName = "demo";
  // The scripted RunDialog types this, sees the refusal and cancels, so LoginOtherAccount returns
  // FALSE.
  module_.dialogPassword = "bad";
  EXPECT_FALSE(module_.LoginOtherAccount(nullptr));
  module_.dialogPassword = "pw1";
  // Counting the requests shows that the guarded call stops before it contacts the brokerage, not
  // merely that it returns FALSE. The guard ends with its block, and the same call with the same
  // password then goes through.
  size_t before = server_->Requests().size();
  {
    CModalDialogGuard other;  // another modal dialog is up: nothing opens
    EXPECT_FALSE(module_.LoginOtherAccount(nullptr));
    EXPECT_EQ(server_->Requests().size(), before);
  }
  EXPECT_TRUE(module_.LoginOtherAccount(nullptr));
  EXPECT_GT(server_->Requests().size(), before);
  EXPECT_EQ(module_.TradeConnState(0), 2);
}

}  // namespace
