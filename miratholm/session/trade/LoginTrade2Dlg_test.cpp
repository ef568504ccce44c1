// The trade login dialog against the brokerage double on the headless display.
#include "miratholm/session/trade/LoginTrade2Dlg.h"
#include "clientlibs/YorvObj/YorvObj.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxUI/GoxEdits.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/ProxySettingDlg.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/session_testutil.h"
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

// Questions get their default answer: the dialog keeps the text.
class CHeadlessHost : public ISessionHost {
 public:
  BOOL IsHeadless() override { return TRUE; }
  // The session's modal dialogs, when a test answers them (else the dialog's own run).
  std::function<INT_PTR(CDialog*)> modal;
  INT_PTR RunModal(CDialog* dialog) override { return modal ? modal(dialog) : ISessionHost::RunModal(dialog); }
  int displayMode = 0, setMode = -1;
  int GetDisplayMode() override { return displayMode; }
  void SetDisplayMode(int mode) override { setMode = mode; }
};

class TradeLoginDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSessionHost(&host_);
    char arg0[] = "trade_login_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep && *keep) {
      shots_ = keep;
    } else {
      const char* tmp = std::getenv("TMPDIR");
      std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/tradeshots.XXXXXX";
      ASSERT_NE(mkdtemp(t.data()), nullptr);
      shots_ = temp_ = t;
    }
    GetUserSettings() = CUserSettings();
  }
  // The service file's further attributes of the service: extra (" Name='value'").
  // children: further elements of the service (its ServiceInfo).
  void Start(int idTypes, const std::string& extra = "", const std::string& children = "") {
    std::ofstream(GetDataRoot() + "/TradeSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Mira Securities' IdTypes='" << idTypes
        << "' Branches='B01:Taipei;B02:Hsinchu' PushInterval='0'" << extra << "><TSInitData><StockServer>" << server_->ServerUrl("query")
        << "</StockServer><StockServerForTrade>" << server_->ServerUrl("trade")
        << "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" << KeyFile()
        << "</KeyFile></TSInitData>" << children << "</Service></TradeServices>";
    ASSERT_TRUE(session_.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    BOOL ok = FALSE;
    ASSERT_TRUE(module_.InitPre(&ok));
    ASSERT_TRUE(module_.InitPos(&session_));
    ASSERT_TRUE(module_.GetService(0)->InitTSObject());
    config_ = CreateTSConfig(module_.GetServiceTSObject(0));
    ASSERT_NE(config_, nullptr);
    dlg_ = std::make_unique<CLoginTrade2Dlg>(owner_);
    dlg_->SetService(0, config_);
    dlg_->SetModule(&module_);
    ASSERT_TRUE(dlg_->CreateModeless(nullptr));
    HeadlessPump();
  }
  void TearDown() override {
    if (dlg_ && dlg_->GetSafeHwnd()) dlg_->DestroyWindow();
    dlg_.reset();
    if (config_) config_->Release();
    module_.TermPre();
    module_.TermPos();
    server_->Stop();
    HeadlessPump();
    DisplayShutdown();
    if (!temp_.empty()) std::filesystem::remove_all(temp_);
    GetUserSettings() = CUserSettings();
    SetSessionHost(nullptr);
  }
  void Shot(const char* name) {
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(dlg_->GetSafeHwnd(), (shots_ + "/" + name).c_str()));
  }
  bool Visible(int id) { return dlg_->GetDlgItem(id)->IsWindowVisible(); }

  CHeadlessHost host_;
  CWnd* owner_ = nullptr;  // the dialog's owner frame, when a test gives one
  std::unique_ptr<sim::BrokerageServer> server_;
  CWnd session_;
  CMgrYorv2 module_;
  ITSConfig* config_ = nullptr;
  std::unique_ptr<CLoginTrade2Dlg> dlg_;
  std::string shots_, temp_;
};

TEST_F(TradeLoginDlg, AccountLoginWithBranchRefusesBadInputAndLogsIn) {
  Start(2);  // account numbers only: no radios, the branch box shown
  EXPECT_TRUE(dlg_->IsSingleType());
  EXPECT_FALSE(Visible(IDC_TRADE_PID_RADIO + 1));
  EXPECT_FALSE(Visible(IDC_TRADE_TYPE_GROUP));
  EXPECT_TRUE(Visible(IDC_TRADE_BRANCH));
  EXPECT_TRUE(Visible(IDC_TRADE_PID + 1));
  EXPECT_FALSE(Visible(IDC_TRADE_PID));
  CString title;
  dlg_->GetWindowText(title);
  EXPECT_NE(std::string(title).find("Mira Securities"), std::string::npos);

  struct Case {
    const char* id;
    const char* password;
    std::string box;
  } refused[] = {{"", "pw1", Text(59394)}, {"A\xA4\x40", "pw1", Text(59397)}, {"A123", "", Text(59388)}};
  for (const Case& c : refused) {
    dlg_->SetDlgItemText(IDC_TRADE_PID + 1, c.id);
    dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, c.password);
    dlg_->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(std::string(dlg_->m_strLastBox), c.box);
    EXPECT_EQ(server_->Requests().size(), 0u);
  }

  dlg_->SetDlgItemText(IDC_TRADE_PID + 1, "A123");
  dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, "wrong");
  dlg_->SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_NE(std::string(dlg_->GetMessages()).find("(9005)"), std::string::npos) << dlg_->GetMessages();
  CString password;
  dlg_->GetDlgItemText(IDC_TRADE_PASSWORD, password);
  EXPECT_TRUE(password.IsEmpty());
  EXPECT_EQ(module_.TradeConnState(0), 0);
  Shot("trade-login-refused.png");
  // A password of blanks is refused before anything is sent, and the messages do not repeat the
  // earlier login's reason for it.
  const size_t sent = server_->Requests().size();
  dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, "   ");
  dlg_->SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(std::string(dlg_->m_strLastBox), Text(37069));
  EXPECT_EQ(server_->Requests().size(), sent);
  const std::string said(dlg_->GetMessages().GetString());
  ASSERT_GE(said.size(), Text(37047).size());
  EXPECT_EQ(said.substr(said.size() - Text(37047).size()), Text(37047)) << said;

  dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, "pw1");
  dlg_->SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dlg_->m_nResult, IDOK);
  EXPECT_EQ(module_.TradeConnState(0), 2);
  const CTradeSettings& t = GetUserSettings().m_trade;
  EXPECT_EQ(t.m_nTradeMethod, 2);
  EXPECT_STREQ(t.m_strTradeIVACNO, "A123");
  EXPECT_STREQ(t.m_strTradeBID, "B01");
  ASSERT_EQ(module_.GetServiceTSObject(0)->GetAccCount(), 1);
}

TEST_F(TradeLoginDlg, IdentityTypesAndRememberOptions) {
  CWinApp app("TradeLoginTest");  // the per-user settings' private registry
  app.SetRegistryKey("MiratholmTest");
  CTradeSettings& t = GetUserSettings().m_trade;
  t.m_nTradeMethod = 4;
  t.m_strTradePID = "P111";
  t.m_strTradeFOID = "F222";
  t.m_strTradeBID = "B02";
  t.m_nTradeRemAcc = 0;
  Start(1 | 2 | 4);
  EXPECT_FALSE(dlg_->IsSingleType());
  EXPECT_EQ(dlg_->GetIdType(), 4);  // the remembered method
  EXPECT_FALSE(Visible(IDC_TRADE_PID_RADIO + 3));  // general ids are not taken
  EXPECT_FALSE(Visible(IDC_TRADE_BRANCH));
  CString pid, foid, branch;
  dlg_->GetDlgItemText(IDC_TRADE_PID, pid);
  dlg_->GetDlgItemText(IDC_TRADE_PID + 2, foid);
  dlg_->GetDlgItemText(IDC_TRADE_BRANCH, branch);
  EXPECT_TRUE(pid.IsEmpty());  // not remembered
  EXPECT_STREQ(foid, "F222");
  EXPECT_STREQ(branch, "Hsinchu-B02");
  dlg_->CheckRadioButton(IDC_TRADE_PID_RADIO, IDC_TRADE_PID_RADIO + 3, IDC_TRADE_PID_RADIO + 1);  // the click
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADE_PID_RADIO + 1, BN_CLICKED),
                    reinterpret_cast<LPARAM>(dlg_->GetDlgItem(IDC_TRADE_PID_RADIO + 1)->GetSafeHwnd()));
  EXPECT_EQ(dlg_->GetIdType(), 2);
  EXPECT_TRUE(Visible(IDC_TRADE_BRANCH));
  // Keep-password needs remember-account, and unchecking remember clears keep-password.
  dlg_->CheckDlgButton(IDC_TRADE_KEEP_PASSWORD, BST_CHECKED);
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADE_KEEP_PASSWORD, BN_CLICKED), 0);
  EXPECT_TRUE(dlg_->IsDlgButtonChecked(IDC_TRADE_REMEMBER));
  dlg_->CheckDlgButton(IDC_TRADE_REMEMBER, BST_UNCHECKED);
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADE_REMEMBER, BN_CLICKED), 0);
  EXPECT_FALSE(dlg_->IsDlgButtonChecked(IDC_TRADE_KEEP_PASSWORD));
  dlg_->SetDlgItemText(IDC_TRADE_PID + 1, "A123");
  Shot("trade-login.png");
  // Multi-market trading: checking it tells what it means and keeps the choice for the next
  // dialog (and login); unchecking says nothing.
  struct Case {
    UINT state;
    bool box;
  } clicks[] = {{BST_CHECKED, true}, {BST_UNCHECKED, false}, {BST_CHECKED, true}};
  for (const Case& c : clicks) {
    dlg_->m_strLastBox.Empty();
    dlg_->CheckDlgButton(IDC_TRADE_MULTI_MARKET, c.state);
    dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADE_MULTI_MARKET, BN_CLICKED), 0);
    EXPECT_EQ(!dlg_->m_strLastBox.IsEmpty(), c.box) << c.state;
    EXPECT_EQ(CSysParam::GetUseMultiMarket(), c.state == BST_CHECKED ? 1u : 0u);
  }
  EXPECT_NE(std::string(dlg_->m_strLastBox).find(Text(63503)), std::string::npos);
  dlg_->DestroyWindow();
  dlg_ = std::make_unique<CLoginTrade2Dlg>();
  dlg_->SetService(0, config_);
  dlg_->SetModule(&module_);
  ASSERT_TRUE(dlg_->CreateModeless(nullptr));
  EXPECT_TRUE(dlg_->IsDlgButtonChecked(IDC_TRADE_MULTI_MARKET));
  CSysParam::SetUseMultiMarket(0);
  dlg_->DestroyWindow();
}

// The dialog always opens compacted: the display-mode pair and the separator hidden, the remember
// box on the pair's row, and under it, 6 pixels apart, the other option boxes in its column, the
// messages, the broker's page and the buttons' row; the dialog ends 12 pixels under the login
// button.
TEST_F(TradeLoginDlg, TheOptionsMessagesAndButtonsArePackedUnderTheRememberBox) {
  Start(1 | 2);
  auto rect = [this](int id) {
    CRect rc;
    dlg_->GetDlgItem(id)->GetWindowRect(&rc);
    dlg_->ScreenToClient(&rc);
    return rc;
  };
  for (int id : std::initializer_list<int>{IDC_TRADE_MODE0, IDC_TRADE_MODE1, IDC_TRADE_SEPARATOR})
    EXPECT_FALSE(Visible(id)) << id;
  const CRect remember = rect(IDC_TRADE_REMEMBER);
  EXPECT_EQ(remember.top, rect(IDC_TRADE_MODE0).top);
  EXPECT_EQ(remember.top, rect(IDC_TRADE_FUTOPT).top) << "beside the continuation box";
  struct Step {
    int id, under;
  } steps[] = {{IDC_TRADE_MULTI_MARKET, IDC_TRADE_REMEMBER},
               {IDC_TRADE_KEEP_PASSWORD, IDC_TRADE_MULTI_MARKET},
               {IDC_TRADE_MESSAGES, IDC_TRADE_KEEP_PASSWORD},
               {IDC_TRADE_HTML_PLACE, IDC_TRADE_MESSAGES},
               {IDC_TRADE_PROXY, IDC_TRADE_HTML_PLACE},
               {IDOK, IDC_TRADE_HTML_PLACE},
               {IDCANCEL, IDC_TRADE_HTML_PLACE}};
  for (const Step& s : steps) EXPECT_EQ(rect(s.id).top, rect(s.under).bottom + 6) << s.id;
  for (int id : std::initializer_list<int>{IDC_TRADE_MULTI_MARKET, IDC_TRADE_KEEP_PASSWORD})
    EXPECT_EQ(rect(id).left, remember.left) << id;
  EXPECT_EQ(rect(IDC_TRADE_HTML_PLACE).Width(), rect(IDC_TRADE_MESSAGES).Width());
  EXPECT_LT(rect(IDC_TRADE_PROXY).right, rect(IDOK).left) << "the buttons keep their places in the row";
  EXPECT_LT(rect(IDOK).right, rect(IDCANCEL).left);
  CRect client;
  dlg_->GetClientRect(&client);
  EXPECT_EQ(client.bottom, rect(IDOK).bottom + 12);
  // The broker's page stands on its place.
  CWnd* html = dlg_->GetDlgItem(IDC_TRADE_HTML);
  ASSERT_NE(html, nullptr);
  CRect page;
  html->GetWindowRect(&page);
  dlg_->ScreenToClient(&page);
  EXPECT_EQ(page, rect(IDC_TRADE_HTML_PLACE));
}

// A remembered account is taken whole when the user clicks into it, so typing it again replaces
// it; a second click places the caret as in any edit.
// The proxy button opens the login's proxy settings; what the user sets is kept at once.
TEST_F(TradeLoginDlg, TheProxyButtonSavesTheChoiceAtOnce) {
  Start(1);
  int runs = 0;
  host_.modal = [&runs](CDialog* dialog) -> INT_PTR {
    auto* proxy = dynamic_cast<CProxySettingDlg*>(dialog);
    if (proxy == nullptr) return IDCANCEL;
    ++runs;
    proxy->m_nConnMode = 1;
    return IDOK;
  };
  CWnd* button = dlg_->GetDlgItem(IDC_TRADE_PROXY);
  ASSERT_TRUE(button->IsWindowEnabled());
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADE_PROXY, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  host_.modal = nullptr;
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(GetUserSettings().m_proxy.m_nAutoRT, 0);
  EXPECT_EQ(GetUserSettings().m_nManualRT, 1);
  CUserSettings loaded;
  loaded.Serialize(TRUE, FALSE);
  EXPECT_EQ(loaded.m_proxy.m_nAutoRT, 0);
}

// The broker's logo opens the broker's web page in the program's browser window.
class CPageRecordingHost : public ICommonHost {
 public:
  std::vector<std::string> pages;  // address|title
  BOOL OpenUrlInExplorer(const CString& url, const CString&, const CString& title, const CString&) override {
    pages.push_back(std::string(url) + "|" + std::string(title));
    return TRUE;
  }
};

TEST_F(TradeLoginDlg, TheBrokersLogoOpensTheBrokersPage) {
  Start(1, " BrokerUrl='https://broker.example/home'");
  CPageRecordingHost pages;
  SetCommonHost(&pages);
  CWnd* logo = dlg_->GetDlgItem(IDC_TRADE_LOGO);
  ASSERT_NE(logo, nullptr);
  // The logo is the trade API's picture of the service, in the logo's place.
  auto* picture = reinterpret_cast<HBITMAP>(logo->SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(picture, nullptr);
  BITMAP bm = {};
  ASSERT_TRUE(GetObjectA(picture, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, kYorvLogoWidth);
  EXPECT_EQ(bm.bmHeight, kYorvLogoHeight);
  ASSERT_NE(dlg_->GetDlgItem(IDC_TRADE_SEPARATOR), nullptr);
  EXPECT_FALSE(dlg_->GetDlgItem(IDC_TRADE_SEPARATOR)->IsWindowVisible());
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADE_LOGO, STN_CLICKED), reinterpret_cast<LPARAM>(logo->GetSafeHwnd()));
  SetCommonHost(nullptr);
  EXPECT_EQ(pages.pages, std::vector<std::string>{"https://broker.example/home|" + Text(37093)});
}

// A session login the login server refused is said when the dialog opens, once.
TEST_F(TradeLoginDlg, TheRefusedSessionLoginIsSaidWhenTheDialogOpens) {
  MgrVorn vorn;
  SetMgrVorn(&vorn);
  vorn.OnDataNotify(0, 3);
  Start(1);
  SetMgrVorn(nullptr);
  EXPECT_NE(std::string(dlg_->GetMessages()).find(Text(37050)), std::string::npos) << std::string(dlg_->GetMessages());
  EXPECT_EQ(vorn.TakePendingCode(), 0) << "said once";
}

// With the identity remembered the password box takes the focus with its hint, which goes when
// the dialog moves.
TEST_F(TradeLoginDlg, ThePasswordBoxsHintComesWithItsFocusAndGoesWhenTheDialogMoves) {
  CTradeSettings& t = GetUserSettings().m_trade;
  t.m_nTradeMethod = 1;
  t.m_nTradeRemAcc = 1;
  t.m_strTradePID = "A123";
  Start(1);
  auto* password = dynamic_cast<CBalloonEdit*>(CWnd::FromHandlePermanent(dlg_->GetDlgItem(IDC_TRADE_PASSWORD)->GetSafeHwnd()));
  ASSERT_NE(password, nullptr);
  const auto shown = [password] { return password->GetBalloon() != nullptr && ::IsWindowVisible(password->GetBalloon()); };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!shown() && std::chrono::steady_clock::now() < end) {
    HeadlessPump();
    Sleep(2);
  }
  ASSERT_TRUE(shown());
  EXPECT_EQ(CWnd::GetFocus(), password);
  dlg_->SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  HeadlessPump();
  EXPECT_FALSE(shown());
}

TEST_F(TradeLoginDlg, AClickIntoTheRememberedAccountSelectsItWhole) {
  CTradeSettings& t = GetUserSettings().m_trade;
  t.m_nTradeMethod = 2;
  t.m_strTradeIVACNO = "A123";
  t.m_nTradeRemAcc = 1;
  Start(2);
  CWnd* account = dlg_->GetDlgItem(IDC_TRADE_PID + 1);
  dlg_->GetDlgItem(IDC_TRADE_PASSWORD)->SetFocus();  // where the dialog puts it for a remembered account
  CRect rc;
  account->GetWindowRect(&rc);
  HeadlessClick(rc.right - 4, rc.CenterPoint().y);
  HeadlessPump();
  ASSERT_EQ(::GetFocus(), account->GetSafeHwnd());
  HeadlessType("A123");
  HeadlessPump();
  CString id;
  account->GetWindowText(id);
  EXPECT_STREQ(id, "A123");
  HeadlessClick(rc.right - 40, rc.CenterPoint().y);  // away from the first: no double click
  HeadlessPump();
  HeadlessType("9");
  HeadlessPump();
  account->GetWindowText(id);
  EXPECT_STREQ(id, "A1239");
}

// A trade login that went through shows the know-your-customer page the session's login names,
// posted the trade identity; a page closed lets the trade login end as usual, a submitted one
// ends it with the session.
TEST_F(TradeLoginDlg, ALoginThatWentThroughShowsTheKnowYourCustomerPageTheLoginNames) {
  sessiontest::SessionRig rig(1);
  ASSERT_TRUE(rig.Start());
  rig.server->SetKycPage("<html><body>KYC</body></html>");
  CLoginDlg login;
  login.SetModules(rig.vorn.get(), &rig.quote);
  login.m_strUser = "demo";
  login.m_strPassword = "demo1234";
  ASSERT_TRUE(login.CreateModeless(nullptr));
  login.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(sessiontest::PumpUntil([&] { return login.m_nResult != 0; }));
  ASSERT_EQ(login.m_nResult, IDOK);
  ASSERT_TRUE(VornIsLogin());
  EXPECT_TRUE(rig.host.kycPages.empty()) << "the page waits for the trade login";
  Start(2);
  for (BOOL submit : {FALSE, TRUE}) {
    SCOPED_TRACE(submit);
    rig.host.kycPages.clear();
    rig.host.kycBodies.clear();
    rig.host.submitKyc = submit;
    dlg_->m_nResult = 0;
    dlg_->ShowWindow(SW_SHOW);
    dlg_->SetDlgItemText(IDC_TRADE_PID + 1, "A123");
    dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, "pw1");
    dlg_->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(rig.host.kycPages, std::vector<std::string>{"http://" + rig.server->Host() + "/vornsvr/kyc"});
    EXPECT_EQ(rig.host.kycBodies, std::vector<std::string>{"TSID=BRK&IDType=2&ID=A123&BID=B01"});
    EXPECT_EQ(dlg_->m_nResult, submit ? IDCANCEL : IDOK);
    module_.ConnectService(0, FALSE, TRUE);
  }
  dlg_->DestroyWindow();
  login.DestroyWindow();
}

// In the edition whose trade login is also the session's, the trade identity then logs in to
// the login server and the dialog waits for its answer: a refused one logs the service out again
// and leaves the dialog for another try; an accepted one closes it with both connected.
TEST_F(TradeLoginDlg, TheEditionsTradeLoginWaitsForTheSessionLogin) {
  sessiontest::SessionRig rig(2);
  ASSERT_TRUE(rig.Start());
  struct EditionHost : sessiontest::CRecordingHost {
    BOOL HasEditionTag() override { return TRUE; }
    int quoteResets = 0;
    void ResetQuoteAfterLogin() override { ++quoteResets; }
  } host;
  host.session = rig.session.GetSafeHwnd();
  SetSessionHost(&host);
  struct Owner : CWnd {
    std::vector<UINT> commands;  // what the owner frame was asked
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
  } owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  owner_ = &owner;
  // The edition's trade login takes the holder's quote account.
  sim::BrokerageAccount holder{"Q77", "pwQ", "B01", "C01", "quote"};
  holder.quoteRights = "1,2,3";
  holder.quoteKey = "QK77";
  server_->AddAccount(holder);
  Start(2);
  CString title;
  dlg_->GetWindowText(title);
  EXPECT_EQ(std::string(title), Text(0xE000)) << "the program's title, not the broker's";
  auto press = [&] {
    dlg_->SetDlgItemText(IDC_TRADE_PID + 1, "Q77");
    dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, "pwQ");
    dlg_->SendMessage(WM_COMMAND, IDOK, 0);
  };
  press();  // the login server knows no such user yet
  EXPECT_EQ(dlg_->m_nResult, 0) << "the dialog waits for the login server";
  EXPECT_EQ(module_.TradeConnState(0), 1) << dlg_->GetMessages() << "/" << dlg_->m_strLastBox;
  ASSERT_TRUE(sessiontest::PumpUntil([&] { return module_.TradeConnState(0) == 0; }));
  EXPECT_EQ(dlg_->m_nResult, 0);
  EXPECT_FALSE(VornIsLogin());
  CString caption;
  dlg_->GetDlgItemText(IDOK, caption);
  EXPECT_EQ(std::string(caption), Text(37074));
  EXPECT_EQ(std::string(dlg_->GetMessages()).find(Text(37081)), std::string::npos) << dlg_->GetMessages();

  CString uid = module_.ServiceTradeUID(0, CString());
  sim::LoginUser user;
  user.name = uid.IsEmpty() ? "Q77" : uid.GetString();
  user.items[{0, ""}] = "1,2";
  user.items[{4, ""}] = "key-trade";
  ASSERT_TRUE(rig.server->Store().PutUser(user, "pwQ"));
  GetUserSettings().m_bDataRefreshed = TRUE;  // no base-data refresh to wait for
  dlg_->CheckDlgButton(IDC_TRADE_FUTOPT, BST_CHECKED);
  press();
  ASSERT_TRUE(sessiontest::PumpUntil([&] { return dlg_->m_nResult != 0; })) << dlg_->GetMessages();
  EXPECT_EQ(dlg_->m_nResult, IDOK) << dlg_->GetMessages();
  EXPECT_NE(std::string(dlg_->GetMessages()).find(Text(37081)), std::string::npos) << dlg_->GetMessages();
  EXPECT_EQ(module_.TradeConnState(0), 2);
  EXPECT_EQ(host.sessionState, 2);
  EXPECT_EQ(host.quoteResets, 1);
  EXPECT_EQ(host.frameActions, (std::vector<int>{3, 4}));
  EXPECT_EQ(rig.quote.calls, (std::vector<std::pair<int, int>>{{TRUE, 3}}));
  HeadlessPump();
  EXPECT_EQ(owner.commands, std::vector<UINT>{11069}) << "the futures/options login follows";
  // A late answer to a login that ended changes nothing.
  dlg_->m_nResult = 0;
  dlg_->SendMessage(WM_VORN_NOTIFY, 0, 0);
  EXPECT_EQ(dlg_->m_nResult, 0);
  EXPECT_TRUE(VornIsLogin());
  module_.ConnectService(0, FALSE, TRUE);
  EXPECT_FALSE(VornIsLogin()) << "the edition's session ends with its trade login";
  dlg_->DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace

namespace {

// The service's default trade settings name its simulation mode; the login sets the trade
// API's simulation type from it.
TEST_F(TradeLoginDlg, TheServicesSimulationModeSetsTheTradeApisSimulationType) {
  const struct {
    int mode, type;
  } kModes[] = {{0, 0}, {4, 1}, {32, 1}, {8, 2}, {16, 0}};
  for (const auto& m : kModes) EXPECT_EQ(CLoginTrade2Dlg::SimTypeOfMode(m.mode), m.type) << m.mode;
  Start(2, "", "<ServiceInfo><Config Name='TradeDefault'>&lt;TradeDefault EnableSim=\"32\"/&gt;</Config></ServiceInfo>");
  EXPECT_EQ(dlg_->GetSimMode(), 32);
  ASSERT_NE(DealMgr(), nullptr);
  DealMgr()->SetTradeSimType(0);
  dlg_->SetDlgItemText(IDC_TRADE_PID + 1, "A123");
  dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, "pw1");
  dlg_->SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(DealMgr()->IsTradeSimType(1));
  EXPECT_FALSE(DealMgr()->IsTradeSimType(0));
}

// With the futures/options continuation checked, a login asks the owner frame for the next
// login (command 11069); without it, nothing is asked.
TEST_F(TradeLoginDlg, TheFuturesOptionsContinuationAsksTheOwnerForTheNextLogin) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  owner_ = &owner;
  Start(2);
  auto asked = [&] {
    MSG m;
    bool found = false;
    while (PeekMessage(&m, owner.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (LOWORD(m.wParam) == 11069) found = true;
    return found;
  };
  for (bool on : {false, true}) {
    dlg_->CheckDlgButton(IDC_TRADE_FUTOPT, on ? BST_CHECKED : BST_UNCHECKED);
    dlg_->SetDlgItemText(IDC_TRADE_PID + 1, "A123");
    dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, "pw1");
    module_.TradeConnState(0, 0, TRUE);
    dlg_->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dlg_->m_nResult, IDOK) << on;
    EXPECT_EQ(asked(), on);
  }
  dlg_->DestroyWindow();
  owner.DestroyWindow();
}

// The login button pressed again while the login waits for the service stops that login: the
// service stays disconnected, the message area says the login was stopped and no box is shown.
// Pressed while the service is connected, it disconnects the service.
TEST_F(TradeLoginDlg, PressingLoginAgainWhileALoginWaitsStopsIt) {
  server_->Stop();
  sim::BrokerageConfig config;
  config.keysFile = KeyFile();
  config.delayMs = 600000;  // the answer never comes before the stop
  server_ = std::make_unique<sim::BrokerageServer>(config);
  ASSERT_TRUE(server_->Start());
  server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
  Start(2);
  server_->SetFault(sim::BrokerageFault::Delay);
  dlg_->SetDlgItemText(IDC_TRADE_PID + 1, "A123");
  dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, "pw1");
  dlg_->m_strLastBox.Empty();
  // The second press waits in the queue for the login's message loop.
  dlg_->PostMessage(WM_COMMAND, IDOK, 0);
  dlg_->SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(module_.TradeConnState(0), 0);
  EXPECT_NE(dlg_->m_nResult, IDOK);
  EXPECT_TRUE(dlg_->m_strLastBox.IsEmpty()) << dlg_->m_strLastBox;
  EXPECT_NE(std::string(dlg_->GetMessages()).find(Text(37062)), std::string::npos) << dlg_->GetMessages();
  CString caption;
  dlg_->GetDlgItemText(IDOK, caption);
  EXPECT_EQ(std::string(caption), Text(37074));

  server_->ClearFaults();
  module_.TradeConnState(0, 2, TRUE);
  dlg_->SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(module_.TradeConnState(0), 0);
  EXPECT_NE(dlg_->m_nResult, IDOK);
}

}  // namespace

namespace {

// The broker's login message is the page of the dialog's message area, over its place, and
// stays there when the dialog is resized.
TEST_F(TradeLoginDlg, TheBrokersLoginMessageIsShownInItsArea) {
  Start(2, "",
        "<ServiceInfo><Message Id='10002' Name='LoginDBMessage'>&lt;html&gt;&lt;head&gt;&lt;title&gt;Notice&lt;/title&gt;"
        "&lt;/head&gt;&lt;body&gt;Trading hours change&lt;/body&gt;&lt;/html&gt;</Message></ServiceInfo>");
  CGoxHtmlCtrl& page = dlg_->BrokerMessage();
  ASSERT_NE(page.GetSafeHwnd(), nullptr);
  EXPECT_EQ(page.GetDlgCtrlID(), IDC_TRADE_HTML);
  EXPECT_TRUE(page.IsWindowVisible());
  EXPECT_FALSE(Visible(IDC_TRADE_HTML_PLACE));
  EXPECT_STREQ(page.GetTitle(), "Notice");
  auto placed = [&] {
    CRect place, shown;
    dlg_->GetDlgItem(IDC_TRADE_HTML_PLACE)->GetWindowRect(&place);
    page.GetWindowRect(&shown);
    return place == shown && !place.IsRectEmpty();
  };
  EXPECT_TRUE(placed());
  CRect rc;
  dlg_->GetWindowRect(&rc);
  dlg_->SetWindowPos(nullptr, 0, 0, rc.Width() + 80, rc.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(placed());
  Shot("trade-login-message.png");
}

}  // namespace

// The session window's display mode goes through the login in the hidden pair and is set back
// when the login goes through.
TEST_F(TradeLoginDlg, TheDisplayModeIsKeptThroughTheLogin) {
  host_.displayMode = 1;
  Start(2);
  EXPECT_EQ(dlg_->IsDlgButtonChecked(IDC_TRADE_MODE1), static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(Visible(IDC_TRADE_MODE0));
  EXPECT_FALSE(Visible(IDC_TRADE_MODE1));
  dlg_->SetDlgItemText(IDC_TRADE_PID + 1, "A123");
  dlg_->SetDlgItemText(IDC_TRADE_PASSWORD, "pw1");
  dlg_->SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(dlg_->m_nResult, IDOK);
  EXPECT_EQ(host_.setMode, 1);
}
