#include "miratholm/session/trade/MgrYorv2.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/VornServerList.h"

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "miratholm/common/controls/ProgressCtrlEx.h"
#include "miratholm/session/trade/SignCheckDlg.h"
#include "miratholm/session/trade/TradeDataQueryDlg.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "clientlibs/VornProxy/VornProxy.h"

#include <gtest/gtest.h>

#include <condition_variable>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/common/system/UserFolders.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "sim/brokerage/BrokerageLedger.h"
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

bool PumpUntil(const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // a hang guard
  for (;;) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A window registered for the forwarded notifications: it keeps each block it was sent.
class CReportWnd : public CWnd {
 public:
  std::vector<std::pair<int, YorvNotifyRecord>> got;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TRADE_NOTIFY) {
      got.emplace_back(static_cast<int>(wParam), *reinterpret_cast<const YorvNotifyRecord*>(lParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The module with the user's answers scripted.
class CTestMgrYorv2 : public CMgrYorv2 {
 public:
  int answer = IDNO;
  std::vector<std::string> asked;

 protected:
  int Ask(CWnd*, const CString& text, UINT) override {
    asked.push_back(text.GetString());
    return answer;
  }
};

class TradeModule : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }
  // ca: the service's certificate settings element, if any; attrs: more attributes of the service.
  void Start(const std::string& ca, const std::string& attrs = "") {
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
    server_->Ledger().AddAccount("A123", "Wang", 1000000, "BANK-1");
    server_->Ledger().AddStock("2330", "TSMC", 580.0);
    std::ofstream(GetDataRoot() + "/TradeSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='30'" << attrs << "><TSInitData><StockServer>"
        << server_->ServerUrl("query") << "</StockServer><StockServerForTrade>" << server_->ServerUrl("trade")
        << "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" << KeyFile()
        << "</KeyFile></TSInitData>" << ca << "</Service></TradeServices>";
    ASSERT_TRUE(session_.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    BOOL ok = FALSE;
    ASSERT_TRUE(module_.InitPre(&ok));
    ASSERT_TRUE(module_.InitPos(&session_));
    ASSERT_GE(module_.GetServiceCount(), 1);
    CTradeSettings& t = GetUserSettings().m_trade;
    t.m_nTradeMethod = 2;
    t.m_strTradeIVACNO = "A123";
    t.m_strTradeBID = "B01";
    t.m_strTradePWD = "pw1";
  }
  void TearDown() override { Stop(); }
  void Stop() {
    if (!server_) return;
    module_.TermPre();
    module_.TermPos();
    server_->Stop();
    server_.reset();
    session_.DestroyWindow();
    GetUserSettings() = CUserSettings();
    // What the logins left in the process and the data root: the identity store and its files,
    // the account filter of a login whose trade-data query never ran.
    TradeUidStore().Clear();
    std::filesystem::remove_all(GetDataRoot() + "/USER/UID");
    ClearAccountFilter();
  }
  bool Asked(const char* page) {
    for (const auto& r : server_->Requests())
      if (r.page == page) return true;
    return false;
  }
  std::unique_ptr<sim::BrokerageServer> server_;
  CWnd session_;
  CTestMgrYorv2 module_;
};

TEST_F(TradeModule, SilentLoginTakesTheAccountsOrTellsWhyNot) {
  struct Case {
    const char* id;
    const char* password;
    BOOL ok;
    const char* error;
  } cases[] = {{"A123", "wrong", FALSE, "(9005)"}, {"Z999", "pw1", FALSE, "(9004)"}, {"A123", "pw1", TRUE, ""}};
  for (const Case& c : cases) {
    GetUserSettings().m_trade.m_strTradeIVACNO = c.id;
    GetUserSettings().m_trade.m_strTradePWD = c.password;
    EXPECT_EQ(module_.ConnectService(0, TRUE, TRUE), c.ok) << c.id;
    EXPECT_NE(std::string(module_.GetErrorText()).find(c.error), std::string::npos) << module_.GetErrorText();
    EXPECT_EQ(module_.TradeConnState(0), c.ok ? 2 : 0);
  }
  ITSObject* ts = module_.GetServiceTSObject(0);
  ASSERT_NE(ts, nullptr);
  EXPECT_STREQ(module_.ServiceTradeUID(0, CString()), "A123");
  ASSERT_EQ(ts->GetAccCount(), 1);
  YorvP_ACCOUNT_INFO a{};
  ASSERT_TRUE(ts->GetAccount(0, &a));
  EXPECT_STREQ(a.TradeID, "B01-A123");
  EXPECT_EQ(module_.FindServiceIndex("BRK"), 0);
  EXPECT_EQ(module_.FindServiceIndex("NONE"), -1);
  EXPECT_EQ(module_.ConnectService(5, TRUE, TRUE), FALSE);

  // Logout: the state goes first, the accounts are forgotten.
  EXPECT_TRUE(module_.ConnectService(0, FALSE, TRUE));
  EXPECT_EQ(module_.TradeConnState(0), 0);
  EXPECT_EQ(ts->GetAccCount(), 0);
  // A login method outside the known ones sends no login and leaves no text (the connection's
  // keep-alive and the logout's own requests may still arrive meanwhile): the login page is the
  // page of the test's first login attempt.
  std::string loginPage;
  for (const sim::BrokerageRequest& r : server_->Requests())
    if (r.page != "check") {
      loginPage = r.page;
      break;
    }
  ASSERT_FALSE(loginPage.empty());
  auto logins = [&] {
    size_t n = 0;
    for (const sim::BrokerageRequest& r : server_->Requests()) n += r.page == loginPage;
    return n;
  };
  const size_t before = logins();
  EXPECT_FALSE(module_.HandleConn(0, &module_, TRUE, 5, -1));
  EXPECT_EQ(logins(), before) << loginPage;
}

// After a login the service's worker asks for its trade dates and hands them on; a logout ends it.
TEST_F(TradeModule, ALoginSetsTheDataServicesClockToTheTradeServers) {
  // Noon of 2026-12-18 on this machine's clock.
  std::tm noon{};
  noon.tm_year = 2026 - 1900, noon.tm_mon = 11, noon.tm_mday = 18, noon.tm_hour = 12, noon.tm_isdst = -1;
  const long long at = static_cast<long long>(std::mktime(&noon));
  server_->Ledger().SetClock([at] { return at; });
  GetUserSettings().m_trade.m_strTradeIVACNO = "A123";
  GetUserSettings().m_trade.m_strTradePWD = "pw1";
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  EXPECT_EQ(HalpGetServerDate(), 20261218);
}

TEST_F(TradeModule, ALoginKeepsTheServicesTradeDates) {
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE));
  CTradeSvcMorv2* service = module_.GetService(0);
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return service->GetAccTDate(1) != 0; }));
  CTradeDates* dates = service->GetTradeDates();
  ASSERT_NE(dates, nullptr);
  EXPECT_TRUE(dates->IsRunning());
  EXPECT_TRUE(Asked("eTDate"));
  Vorn_TDATE v{};
  ASSERT_TRUE(VornGetTDate("BRK", 1, &v));
  EXPECT_EQ(v.tDate, CTradeDates::DateToTime(service->GetAccTDate(1)));
  // A change of the system time has the service ask for its dates again (another service's
  // TSID wakes nobody).
  const auto dateRequests = [&] {
    size_t n = 0;
    for (const auto& r : server_->Requests()) n += r.page == "eTDate";
    return n;
  };
  ASSERT_TRUE(PumpUntil([&] { return dateRequests() > 0; }));
  const size_t asked = dateRequests();
  EXPECT_EQ(module_.WakeTradeDateChecks("OTHER"), 0);
  EXPECT_EQ(module_.WakeTradeDateChecks(), 1);
  EXPECT_TRUE(PumpUntil([&] { return dateRequests() > asked; }));
  EXPECT_TRUE(module_.ConnectService(0, FALSE, TRUE));
  EXPECT_EQ(module_.WakeTradeDateChecks(), 0) << "no worker after the logout";
  EXPECT_FALSE(dates->IsRunning());
  EXPECT_EQ(dates->GetTDateCount(), 0);
}

// A service that trades through its web trade bar alone is logged in and keeps no trade dates
// of its own: no worker asks for them.
TEST_F(TradeModule, AServiceOfTheWebTradeBarKeepsNoTradeDates) {
  Stop();
  Start("<ServiceInfo><Config Name='TradeBarType'>1</Config></ServiceInfo>");
  ASSERT_EQ(DealMgr()->GetTradeBarType("BRK"), 1);
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE));
  CTradeSvcMorv2* service = module_.GetService(0);
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->GetTradeDates() == nullptr || !service->GetTradeDates()->IsRunning());
  EXPECT_EQ(service->GetAccTDate(1), 0);
}

// The login server's side knows the service's accounts while it is logged in (whether or not it
// keeps trade data of its own), never their keys; a logout clears them.
TEST_F(TradeModule, ALoginTellsTheLoginServerTheServicesAccounts) {
  for (const bool barOnly : {false, true}) {
    if (barOnly) {
      Stop();
      Start("<ServiceInfo><Config Name='TradeBarType'>1</Config></ServiceInfo>");
    }
    ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
    ITSObject* ts = module_.GetServiceTSObject(0);
    ASSERT_NE(ts, nullptr);
    ASSERT_GE(ts->GetAccCount(), 1);
    ASSERT_EQ(VornGetTSAccountCount("BRK"), ts->GetAccCount()) << barOnly;
    YorvP_ACCOUNT_INFO a{};
    ASSERT_TRUE(ts->GetAccount(0, &a));
    Vorn_ACCOUNTINFO v{};
    ASSERT_TRUE(VornGetTSAccount("BRK", 0, &v));
    EXPECT_EQ(v.Type, a.Type);
    EXPECT_STREQ(v.AccountID, a.TradeID);
    EXPECT_STREQ(v.Text, a.UID);
    EXPECT_EQ(VornGetTSStatus("BRK"), 1);
    EXPECT_TRUE(module_.ConnectService(0, FALSE, TRUE));
    EXPECT_EQ(VornGetTSAccountCount("BRK"), 0) << barOnly;
    EXPECT_EQ(VornGetTSStatus("BRK"), 0);
  }
}

// The logout names the id the service was logged in with: after a futures-password login its
// futures id, whose accounts the trade API then forgets; after a normal login the normal id.
TEST_F(TradeModule, ALogoutNamesTheIdOfItsLogin) {
  server_->AddAccount({"F777", "fpw", "B01", "C02", "name"});
  CTradeSettings& t = GetUserSettings().m_trade;
  t.m_strTradeFOID = "F777";
  t.m_strTradeFutOptPass = "fpw";
  struct Case { int method; const char* id; } cases[] = {{4, "F777"}, {-1, "A123"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(module_.GetService(0)->GetTSObject() || module_.GetService(0)->InitTSObject());
    ASSERT_TRUE(module_.HandleConn(0, &module_, TRUE, c.method, -1)) << module_.GetErrorText();
    ITSObject* ts = module_.GetServiceTSObject(0);
    ASSERT_NE(ts, nullptr);
    ASSERT_EQ(ts->GetAccCount(), 1);
    YorvP_ACCOUNT_INFO a{};
    ASSERT_TRUE(ts->GetAccount(0, &a));
    EXPECT_STREQ(a.UID, c.id);
    CDealMgr::bShowReQueryMsg = TRUE;
    ASSERT_TRUE(module_.SendLogoutRequest(0));
    EXPECT_EQ(ts->GetAccCount(), 0) << c.id << ": the logout named the login's id";
    EXPECT_FALSE(CDealMgr::bShowReQueryMsg);
  }
}

// The trade-menu command's address: the service's web-login path with the login id and the first
// account, URL-encoded, in the outside browser's scheme; nothing without an account or a path.
TEST_F(TradeModule, TheWebLoginAddressNamesTheLoginAndTheFirstAccount) {
  CString url;
  EXPECT_FALSE(module_.GetWebLoginUrl(url)) << "no path in the service's settings";
  Stop();
  ASSERT_NO_FATAL_FAILURE(Start("", " WebLoginPath='https://web.example/trade/login'"));
  EXPECT_FALSE(module_.GetWebLoginUrl(url)) << "no account before the login";
  ASSERT_TRUE(module_.GetService(0)->GetTSObject() || module_.GetService(0)->InitTSObject());
  ASSERT_TRUE(module_.HandleConn(0, &module_, TRUE, -1, -1)) << module_.GetErrorText();
  ASSERT_TRUE(module_.GetWebLoginUrl(url));
  EXPECT_EQ(url, "ohttps/cappac://web.example/trade/login?id=A123&account=B01-A123");
  // A login id cannot add to the address's query.
  GetUserSettings().m_trade.m_strTradeIVACNO = "A1&x=2 ";
  ASSERT_TRUE(module_.GetWebLoginUrl(url));
  EXPECT_EQ(url, "ohttps/cappac://web.example/trade/login?id=A1%26x%3D2%20&account=B01-A123");
}

// The trade API's two login servers come from the login-server list: the first that is no backup,
// and the last of all the others.
TEST(TradeLoginServers, TheFirstPrimaryAndTheLastOtherEntry) {
  struct Case {
    std::vector<std::pair<const char*, BOOL>> entries;
    const char *primary, *second;
  } cases[] = {
      {{{"h1:80/v1", TRUE}, {"h2:80/v2", FALSE}, {"h3/v3", TRUE}, {"h4/v4", FALSE}}, "h1:80/v1", "h4/v4"},
      {{{"b1/v", FALSE}, {"p1/v", TRUE}, {"p2/v", TRUE}}, "p1/v", "p2/v"},
      {{{"b1/v", FALSE}}, "", "b1/v"},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    CVornServerList list;
    for (const auto& [text, primary] : c.entries) list.AddEntry(text, primary);
    CMgrYorv2 module;
    module.SetLoginServers(list);
    EXPECT_STREQ(module.GetPrimaryLoginServer(), c.primary) << c.entries.size();
    EXPECT_STREQ(module.GetSecondLoginServer(), c.second) << c.entries.size();
  }
}

// A service without a server of its own (or none at that index) falls back to the login server
// the session last used, when the caller asks for that; both texts must be there.
TEST_F(TradeModule, TheServerAddressFallsBackToTheLastLoginServer) {
  RegDeleteNamedValue("Settings", "LastServer");
  RegDeleteNamedValue("Settings", "LastPath");
  CString host, path;
  EXPECT_FALSE(module_.GetServerAddress(host, path, 7, TRUE)) << "nothing stored yet";
  RegWriteText("Settings", "LastServer", "vorn.example");
  EXPECT_FALSE(module_.GetServerAddress(host, path, 7, TRUE)) << "a host without its path";
  RegWriteText("Settings", "LastPath", "vornsvr");
  EXPECT_FALSE(module_.GetServerAddress(host, path, 7, FALSE));
  ASSERT_TRUE(module_.GetServerAddress(host, path, 7, TRUE));
  EXPECT_EQ(host, "vorn.example");
  EXPECT_EQ(path, "vornsvr");
  RegDeleteNamedValue("Settings", "LastServer");
  RegDeleteNamedValue("Settings", "LastPath");
}

TEST_F(TradeModule, ServiceMenusNumberEachServiceInOrder) {
  Stop();
  Start("</Service><Service TSID='S2' Name='Second'><TSInitData/></Service><Service TSID='S3' Name='Third'>"
        "<TSInitData/>");
  ASSERT_EQ(module_.GetServiceCount(), 3);
  EXPECT_FALSE(module_.AppendServiceMenus(nullptr));
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(module_.AppendServiceMenus(&menu));
  ASSERT_EQ(menu.GetMenuItemCount(), 3u);
  for (int k = 0; k < 3; ++k) {
    CMenu* popup = menu.GetSubMenu(k);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemID(0), static_cast<UINT>(1950 + k));
    EXPECT_EQ(popup->GetMenuItemID(1), static_cast<UINT>(1975 + k));
  }
  CString name;
  menu.GetMenuString(2, name, MF_BYPOSITION);
  EXPECT_STREQ(name, "Third");
  // The login library knows each service once, in the trade API's order.
  std::string known;
  Vorn_TSINFO ts{};
  for (int k = 0; VornGetTSInfo(k, &ts); ++k) known += std::string(ts.TSID) + "=" + ts.Name + " ";
  EXPECT_NE(known.find("BRK=Broker S2=Second S3=Third "), std::string::npos) << known;
  EXPECT_FALSE(VornAddTS(nullptr));
}

// The services take the brokerage's display names (information item 3) where it gives one and
// their object is up, and the identity store keeps each service's name under its TSID.
TEST_F(TradeModule, ServiceNamesComeFromTheBrokeragesInformation) {
  Stop();
  Start("</Service><Service TSID='S2' Name='Second' DisplayName='Second Desk'><TSInitData/></Service>"
        "<Service TSID='S3' Name='Third' DisplayName='Third Desk'><TSInitData/>");
  ASSERT_EQ(module_.GetServiceCount(), 3);
  // The third service's object is not taken yet: it keeps its name.
  ASSERT_TRUE(module_.GetService(0)->InitTSObject());
  ASSERT_TRUE(module_.GetService(1)->InitTSObject());
  ASSERT_EQ(module_.GetService(2)->GetTSObject(), nullptr);
  ITSInfo* info = nullptr;
  ASSERT_TRUE(module_.GetService(1)->GetTSObject()->GetInfo(&info));
  YorvP_TSINFO_ITEM item{};
  item.Kind = 4;
  EXPECT_FALSE(info->Query(&item)) << "only the display name is given";
  info->Release();
  module_.RefreshServiceNames();
  const char* const names[] = {"Broker", "Second Desk", "Third"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(module_.GetService(k)->GetName(), names[k]);
    CTradeUidEntry* entry = TradeUidStore().FindEntry(module_.GetService(k)->GetTSID());
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->DisplayName(), names[k]);
  }
}

TEST_F(TradeModule, CertificateCheckAndTwoStageCertification) {
  // Without certificate settings no signature is asked for.
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE));
  EXPECT_FALSE(Asked("eCASignCheck"));
  ASSERT_TRUE(module_.ConnectService(0, FALSE, TRUE));
  struct Case {
    const char* clsid;
    int require;
    int answer;
    BOOL ok;
    UINT error;
  } cases[] = {
      {"TestCA", 1, IDNO, TRUE, 0},         // signed and checked by the brokerage
      {"TestCA", 0, IDNO, TRUE, 0},         // settings that require nothing
      {"NoSuchCA", 1, IDNO, FALSE, 62211},  // no plug-in: the user declines to apply
      {"NoSuchCA", 1, IDYES, FALSE, 62210}, // applying is not completed here
  };
  for (const Case& c : cases) {
    Stop();
    module_.asked.clear();
    module_.answer = c.answer;
    Start(std::string("<CA Type='1' Require='") + std::to_string(c.require) + "' CLSID='" + c.clsid +
          "' Signer='CN=A123' SignerKey='k' InitSignString='login A123'/>");
    EXPECT_EQ(module_.ConnectService(0, TRUE, TRUE), c.ok) << c.clsid << module_.GetErrorText();
    EXPECT_EQ(Asked("eCASignCheck"), c.ok && c.require) << c.clsid;
    EXPECT_EQ(module_.asked.size(), c.ok ? 0u : 1u);
    if (!c.ok && !module_.asked.empty()) {
      // The check's reason (here the plug-in's: no certificate) stands above the question.
      const std::string& asked = module_.asked[0];
      const size_t line = asked.find('\n');
      ASSERT_NE(line, std::string::npos) << asked;
      EXPECT_GT(line, 0u) << asked;
      std::string_view question;
      ASSERT_TRUE(FindResourceString(62209, &question));
      EXPECT_EQ(asked.substr(line + 1, 5), std::string(question.substr(0, 5))) << "then the question";
    }
    EXPECT_EQ(module_.TradeConnState(0), c.ok ? 2 : 0);
    if (!c.ok) {
      std::string_view text;
      ASSERT_TRUE(FindResourceString(c.error, &text));
      EXPECT_EQ(std::string(module_.GetErrorText()), std::string(text));
      EXPECT_EQ(module_.GetServiceTSObject(0)->GetAccCount(), 0);
    }
  }
}

TEST_F(TradeModule, TheCertificateSetUpAfterAConnectSignsOnceAndAsksNothingForAValidCertificate) {
  Stop();
  module_.answer = IDYES;
  Start("<CA Type='1' Require='1' CLSID='TestCA' Signer='CN=A123' SignerKey='k' InitSignString='login A123'/>");
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  auto signChecks = [&] {
    int n = 0;
    for (const auto& r : server_->Requests()) n += r.page == "eCASignCheck";
    return n;
  };
  EXPECT_EQ(signChecks(), 1) << "the login's two-stage check";
  // The set-up posted the signature notice: it runs the sign check once more.
  PumpUntil([&] { return module_.GetSignCheckCount() != 0; });
  EXPECT_EQ(module_.GetSignCheckCount(), 1);
  EXPECT_EQ(signChecks(), 2);
  EXPECT_TRUE(module_.asked.empty()) << "a valid certificate asks nothing";

  struct Case {
    const char* settings;
    BOOL needCA, needSign;
  } cases[] = {
      {"Require='1' Signer='CN=A' InitSignString='x'", TRUE, TRUE},
      {"Require='1' Signer='' InitSignString='x'", TRUE, FALSE},
      {"Require='0' Signer='CN=A' InitSignString='x'", FALSE, FALSE},
  };
  for (const Case& c : cases) {
    Stop();
    Start(std::string("<CA Type='1' CLSID='TestCA' ") + c.settings + "/>");
    ASSERT_TRUE(module_.GetService(0)->InitTSObject());
    ITSObject* ts = module_.GetServiceTSObject(0);
    ts->AddRef();
    BOOL needCA = -1, needSign = -1;
    EXPECT_TRUE(module_.CheckCASetting(ts, 1, &needCA, &needSign));
    EXPECT_EQ(needCA, c.needCA) << c.settings;
    EXPECT_EQ(needSign, c.needSign) << c.settings;
  }
  BOOL needCA = -1, needSign = -1;
  EXPECT_FALSE(module_.CheckCASetting(nullptr, 1, &needCA, &needSign));
  EXPECT_FALSE(needCA);

  // The identification text goes to the plug-in for code 7002 only; the state of a TestCA
  // certificate is valid.
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE));
  ASSERT_NE(DealMgr(), nullptr) << "the module runs the deal manager";
  EXPECT_STREQ(DealMgr()->GetActServiceTSID(), "BRK") << "the first connected service is the active one";
  // Stock quantities come in shares: board lots and after-hours orders count 1000 to a lot,
  // odd lots one by one.
  EXPECT_EQ(COrderUtil::GetVolUnit(0, 0, "2330"), 1000);
  EXPECT_EQ(COrderUtil::GetVolUnit(0, 2, "2330"), 1000);
  EXPECT_EQ(COrderUtil::GetVolUnit(0, 1, "2330"), 1);
  int state = 0;
  EXPECT_TRUE(module_.QueryCAState(&state, -1));
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(module_.SetCAIdentity(7002, "id"));
  EXPECT_FALSE(module_.SetCAIdentity(7001, "id"));
}

// The sign check leaves no text when it passes, numbers the plug-in's refusal,
// and the state query asks about the days the service names (30 without).
TEST_F(TradeModule, TheSignChecksTextsAndTheStateQuerysDays) {
  Stop();
  // Settings that require nothing: the connect itself checks no signature.
  Start("<CA Type='1' Require='0' CLSID='TestCA' Signer='CN=A123' SignerKey='k' InitSignString='login A123'/>");
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  ITSObject* ts = module_.GetServiceTSObject(0);
  ASSERT_NE(ts, nullptr);
  YorvP_CASETTINGS ca{};
  ASSERT_TRUE(ts->GetCASetting(1, &ca));
  ts->AddRef();
  EXPECT_TRUE(module_.SignCheck(ts, &ca));
  EXPECT_STREQ(module_.GetErrorText(), "") << "a passed check leaves no text, whatever the brokerage says";
  ca.Signer[0] = '\0';
  ts->AddRef();
  EXPECT_FALSE(module_.SignCheck(ts, &ca));
  EXPECT_STREQ(module_.GetErrorText(), "no plug-in or signer(0)") << "the request's reason and number";
  ASSERT_TRUE(ts->GetCASetting(1, &ca));
  // The brokerage's refusal of the request: its message and code, in the check's own form.
  server_->SetPageFault("eCASignCheck", sim::BrokerageFault::ResultError);
  ts->AddRef();
  EXPECT_FALSE(module_.SignCheck(ts, &ca));
  const std::string refused(module_.GetErrorText().GetString());
  ASSERT_GT(refused.size(), 6u);
  EXPECT_EQ(refused.substr(refused.size() - 6), "[E999]") << refused;
  server_->SetPageFault("eCASignCheck", sim::BrokerageFault::None);
  int state = 0;
  ASSERT_TRUE(module_.QueryCAState(&state, 1));
  EXPECT_EQ(YorvTestCAStateDays(), 30) << "no days of the service's own";

  for (const char* days : {"45", "0", "x"}) {
    Stop();
    Start(std::string("<CA Type='1' Require='0' CLSID='TestCA' Signer='CN=A123' SignerKey='k'/>"
                      "<ServiceInfo><CASetting Days='") + days + "'/></ServiceInfo>");
    ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
    ASSERT_TRUE(module_.QueryCAState(&state, -1)) << days;
    EXPECT_EQ(state, 1);
    EXPECT_EQ(YorvTestCAStateDays(), std::string(days) == "45" ? 45 : 30) << days;
  }
}

// The sign-check dialog checks each distinct certificate-bearing account type once, closes by
// itself when all pass and otherwise lists the errors, one label height per line.
TEST_F(TradeModule, TheSignCheckDialogChecksEachCertificateOnceAndListsFailures) {
  char arg0[] = "sign_check_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  ControlsRegisterClasses();
  auto ca = [](int type, const char* clsid, const char* signer, int require = 1) {
    return "<CA Type='" + std::to_string(type) + "' Require='" + std::to_string(require) + "' CLSID='" + clsid +
           "' Signer='" + signer + "' SignerKey='k' InitSignString='login A123'/>";
  };
  // A class id other than the test plug-in's reaches the certificate library, which cannot sign
  // for these subjects.
  struct Case {
    std::string settings;
    int result, checks, errors;
  } cases[] = {
      {ca(1, "TestCA", "CN=A123", 0) + ca(2, "TestCA", ""), IDOK, 0, 0},
      {ca(1, "TestCA", "CN=A123") + ca(2, "TestCA", "cn=a123"), IDOK, 1, 0},
      {ca(1, "OtherCA", "CN=A123"), -1, 1, 1},
      {ca(1, "OtherCA", "CN=A") + ca(2, "OtherCA", "CN=B") + ca(3, "OtherCA", "CN=C"), -1, 3, 3},
  };
  for (const Case& c : cases) {
    Stop();
    Start(c.settings);
    ASSERT_TRUE(module_.GetService(0)->InitTSObject());
    size_t before = server_->Requests().size();
    CSignCheckDlg dlg;
    dlg.SetModule(&module_);
    dlg.SetTSID("BRK");
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    // The busy bar runs by itself over the placeholder; the label's text is blue on the face.
    ASSERT_NE(dlg.GetBusyBar(), nullptr);
    EXPECT_EQ(dlg.GetBusyBar()->GetSafeHwnd(), dlg.GetDlgItem(IDC_SIGNCHECK_BUSY)->GetSafeHwnd());
    EXPECT_TRUE(dlg.GetBusyBar()->IsAnimating());
    EXPECT_EQ(dlg.GetLabel().GetSafeHwnd(), dlg.GetDlgItem(IDC_SIGNCHECK_LABEL)->GetSafeHwnd());
    EXPECT_EQ(dlg.GetLabel().GetTextColor(), RGB(0, 0, 255));
    CRect start, label;
    dlg.GetWindowRect(&start);
    dlg.GetDlgItem(IDC_SIGNCHECK_LABEL)->GetWindowRect(&label);
    const int h = label.Height();
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_nResult != -1 || dlg.GetErrorCount() > 0; })) << c.settings;
    EXPECT_EQ(dlg.m_nResult, c.result) << c.settings;
    EXPECT_EQ(dlg.GetCheckCount(), c.checks) << c.settings;
    // One error line each, as the label shows them.
    std::string messages = dlg.GetMessages().GetString();
    int lines = 0;
    for (size_t at = 0; (at = messages.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, c.errors) << messages;
    EXPECT_EQ(messages.find("\r\n\r\n"), std::string::npos) << "no empty line";
    size_t asked = 0;
    for (size_t k = before; k < server_->Requests().size(); ++k) asked += server_->Requests()[k].page == "eCASignCheck";
    EXPECT_EQ(asked, c.result == IDOK ? static_cast<size_t>(c.checks) : 0u) << c.settings;
    if (c.errors > 0) {
      ASSERT_NE(dlg.GetBusyBar(), nullptr);
      EXPECT_FALSE(dlg.GetBusyBar()->IsAnimating()) << "stopped, still shown";
      EXPECT_TRUE(dlg.GetBusyBar()->IsWindowVisible());
      CString shown;
      dlg.GetDlgItem(IDC_SIGNCHECK_LABEL)->GetWindowText(shown);
      EXPECT_EQ(std::string(shown), messages);
      CString caption;
      dlg.GetDlgItem(IDCANCEL)->GetWindowText(caption);
      EXPECT_EQ(std::string(caption), Text(37073));
      CRect now, grown;
      dlg.GetWindowRect(&now);
      dlg.GetDlgItem(IDC_SIGNCHECK_LABEL)->GetWindowRect(&grown);
      EXPECT_EQ(now.Height() - start.Height(), h * (c.errors - 1));
      EXPECT_EQ(start.top - now.top, h * (c.errors - 1) / 2);
      EXPECT_EQ(grown.Height(), h * c.errors);
      const char* shots = std::getenv("GOX_SHOT_DIR");
      if (c.errors == 3 && shots && *shots) {
        HeadlessPump();
        EXPECT_TRUE(DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(shots) + "/sign-check.png").c_str()));
      }
    }
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.GetBusyBar(), nullptr);
  }
  // A service id that names no service says so instead of checking.
  CSignCheckDlg none;
  none.SetModule(&module_);
  none.SetTSID("NONE");
  ASSERT_TRUE(none.CreateModeless(nullptr));
  ASSERT_TRUE(PumpUntil([&] { return none.GetErrorCount() > 0; }));
  EXPECT_EQ(none.GetCheckCount(), 0);
  none.DestroyWindow();
  HeadlessPump();
  DisplayShutdown();
}

TEST_F(TradeModule, AUserLogoutAsksFirstAndNoKeepsTheConnection) {
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE));
  module_.answer = IDNO;
  EXPECT_FALSE(module_.ConnectService(0, FALSE, FALSE));
  ASSERT_EQ(module_.asked.size(), 1u);
  EXPECT_NE(module_.asked[0].find("Broker\n"), std::string::npos) << module_.asked[0];
  EXPECT_EQ(module_.TradeConnState(0), 2);
  module_.answer = IDYES;
  EXPECT_TRUE(module_.ConnectService(0, FALSE, FALSE));
  EXPECT_EQ(module_.TradeConnState(0), 0);
  module_.asked.clear();
  EXPECT_TRUE(module_.ConnectService(0, FALSE, FALSE)) << "a service that is not connected";
  EXPECT_TRUE(module_.asked.empty()) << "asks nothing";
}

TEST_F(TradeModule, AConnectAsksEachAccountsTradeDataOnce) {
  auto queries = [&] {
    int n = 0;
    for (const auto& r : server_->Requests()) n += r.page == "eQueryTrade2" && r.Param("u0").value_or("") == "A123";
    return n;
  };
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  EXPECT_EQ(queries(), 1);
  // The filter on and empty: nothing is asked.
  ClearAccountFilter();
  ActivateAccountFilter();
  CTradeDataQueryDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDYES);
  EXPECT_EQ(dlg.GetQueryCount(), 0);
  EXPECT_EQ(queries(), 1);
  // Off again (the run clears it): the account is asked.
  CTradeDataQueryDlg again;
  EXPECT_EQ(again.DoModal(), IDYES);
  EXPECT_EQ(again.GetQueryCount(), 1);
  EXPECT_EQ(queries(), 2);
}

// An account that carries a trade key is named by it: its trade data is asked as before.
TEST_F(TradeModule, AnAccountWithATradeKeyIsAskedForItsTradeData) {
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  ITSObject* ts = module_.GetServiceTSObject(0);
  YorvP_ACCOUNT_INFO a{};
  ASSERT_TRUE(ts->GetAccount(0, &a));
  YorvCopyField(a.TradeKey, sizeof a.TradeKey, "K-77");
  ts->ClearAccounts();
  ts->AddAccount(&a);
  CTradeDataQueryDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDYES);
  EXPECT_EQ(dlg.GetQueryCount(), 1);
}

// While a query waits the dialog shows the program's icon and its busy animation runs over
// 1142; the owner hears the busy notice around the wait.
TEST_F(TradeModule, TheQueryDialogAnimatesWhileItsQueryWaits) {
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  struct Seen { WPARAM busy; BOOL running; int frames; HWND cell; BOOL icon; };
  struct COwner : CWnd {
    CTradeDataQueryDlg* dlg = nullptr;
    std::vector<Seen> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_TRADE_QUERY_BUSY && dlg) {
        CAnimProgressCtrl& busy = dlg->GetBusy();
        seen.push_back({wParam, busy.IsRunning(), busy.GetFrameCount(), busy.GetSafeHwnd(),
                        dlg->GetIcon(TRUE) != nullptr && dlg->GetIcon(FALSE) != nullptr});
        if (wParam == 1) {
          // A tick of its timer moves it on.
          const int before = busy.GetFrame();
          busy.SendMessage(WM_TIMER, CAnimProgressCtrl::kTimerId, 0);
          if (busy.GetFrame() != (before + 1) % 16) seen.back().running = FALSE;
        }
        return 0;
      }
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CTradeDataQueryDlg dlg(&owner);
  owner.dlg = &dlg;
  EXPECT_EQ(dlg.DoModal(), IDYES);
  ASSERT_EQ(owner.seen.size(), 2u);
  for (const Seen& s : owner.seen) {
    SCOPED_TRACE(s.busy);
    EXPECT_TRUE(s.running);
    EXPECT_EQ(s.frames, 16);
    EXPECT_NE(s.cell, nullptr);
    EXPECT_TRUE(s.icon);
  }
  EXPECT_EQ(owner.seen[0].busy, 1u);
  EXPECT_EQ(owner.seen[1].busy, 0u);
  EXPECT_FALSE(dlg.GetBusy().IsRunning()) << "stopped with the dialog";
  owner.dlg = nullptr;
  owner.DestroyWindow();
}

// A fill's holdings refresh reads the holdings of the service's accounts of the account type
// and tells the login server their symbols; the trade API's holdings answer becomes the list.
TEST_F(TradeModule, AHoldingsRefreshTellsTheLoginServerTheAccountsSymbols) {
  server_->Ledger().AddStock("2317", "Hon Hai", 100.0);
  server_->Ledger().SetHolding("A123", "2330", 0, 5000, 500.0);
  server_->Ledger().SetHolding("A123", "2317", 0, 2000, 90.0);
  struct Heard { std::string tsid, account, list; int type; BOOL ok; };
  std::mutex mu;
  std::vector<Heard> heard;
  module_.SetHoldingsListener([&](const CString& tsid, const CString& account, int type, const CString& list, BOOL ok) {
    std::lock_guard<std::mutex> lock(mu);
    heard.push_back({tsid.GetString(), account.GetString(), list.GetString(), type, ok});
  });
  EXPECT_FALSE(module_.RequestHoldingRefresh(3, 1)) << "no such service";
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  ASSERT_TRUE(module_.RequestHoldingRefresh(0, 1));
  auto count = [&] {
    std::lock_guard<std::mutex> lock(mu);
    return heard.size();
  };
  ASSERT_TRUE(PumpUntil([&] { return count() == 1; }));
  {
    std::lock_guard<std::mutex> lock(mu);
    EXPECT_EQ(heard[0].tsid, "BRK");
    EXPECT_EQ(heard[0].account, "B01-A123");
    EXPECT_EQ(heard[0].type, 1);
    EXPECT_TRUE(heard[0].ok);
    std::string list = heard[0].list;
    EXPECT_TRUE(list == "2330,2317" || list == "2317,2330") << list;
  }
  // A later buy: the next refresh reads the holdings again.
  server_->Ledger().AddStock("2303", "UMC", 50.0);
  server_->Ledger().SetHolding("A123", "2303", 0, 1000, 48.0);
  ASSERT_TRUE(module_.RequestHoldingRefresh(0, 1));
  ASSERT_TRUE(PumpUntil([&] { return count() == 2; }));
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_TRUE(heard[1].ok);
  EXPECT_NE(heard[1].list.find("2303"), std::string::npos) << heard[1].list;
  EXPECT_EQ(std::count(heard[1].list.begin(), heard[1].list.end(), ','), 2) << heard[1].list;
}

// A holdings refresh asked for by TSID reaches that service, or every service for no TSID.
TEST_F(TradeModule, HoldingsArePendingForTheNamedServiceOrForEvery) {
  std::mutex mu;
  int heard = 0;
  module_.SetHoldingsListener([&](const CString&, const CString&, int, const CString&, BOOL) {
    std::lock_guard<std::mutex> lock(mu);
    ++heard;
  });
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  const auto count = [&] {
    std::lock_guard<std::mutex> lock(mu);
    return heard;
  };
  EXPECT_EQ(module_.MarkHoldingsPending("NOPE", 1), 0);
  EXPECT_EQ(module_.MarkHoldingsPending("", 1), 1);
  ASSERT_TRUE(PumpUntil([&] { return count() == 1; }));
  EXPECT_EQ(module_.MarkHoldingsPending("BRK", 1), 1);
  ASSERT_TRUE(PumpUntil([&] { return count() == 2; }));
  module_.SetHoldingsListener(nullptr);
}

// After a refresh the worker reads the holdings again on its own, without being asked.
TEST_F(TradeModule, AHoldingsRefreshIsFollowedByTimedRefreshesOfItsOwn) {
  server_->Ledger().SetHolding("A123", "2330", 0, 5000, 500.0);
  std::mutex mu;
  int heard = 0;
  module_.SetHoldingsListener([&](const CString&, const CString&, int, const CString&, BOOL) {
    std::lock_guard<std::mutex> lock(mu);
    ++heard;
  });
  CHoldingRefresh::SetRefreshIntervals(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  ASSERT_TRUE(module_.RequestHoldingRefresh(0, 1));
  const bool again = PumpUntil([&] {
    std::lock_guard<std::mutex> lock(mu);
    return heard >= 3;
  });
  CHoldingRefresh::SetRefreshIntervals(std::chrono::minutes(30), std::chrono::minutes(1));
  EXPECT_TRUE(again);
  ASSERT_TRUE(module_.ConnectService(0, FALSE, TRUE));
  module_.SetHoldingsListener(nullptr);
}

// A holdings query names the trade date the service keeps for its market (stock 0, futures 3,
// Hong Kong 100; the record of sub-key 0), each market its own; today's without such a record.
TEST_F(TradeModule, AHoldingsQueryNamesTheServicesTradeDateOfItsMarket) {
  CTradeDates dates("HQ1", nullptr);
  const auto record = [](int date, int subKey) {
    YorvP_TDATE rec;
    rec.date = rec.dateNext = rec.dateLast = date;
    rec.timeNext = 1;
    rec.subKey = subKey;
    return rec;
  };
  dates.SetTDate(0, record(20270104, 0), 0);
  dates.SetTDate(3, record(20270105, 0), 0);
  dates.SetTDate(100, record(20261231, 1), 0);  // a sub-type's date only
  const int today = static_cast<int>(GetMarketToday());
  struct Case {
    int market, date;
  } cases[] = {{0, 20270104}, {3, 20270105}, {100, today}, {1, today}};
  for (const Case& c : cases) EXPECT_EQ(CHoldingRefresh::TradeDateOf(&dates, c.market), c.date) << c.market;
  EXPECT_EQ(CHoldingRefresh::TradeDateOf(nullptr, 0), today);
  EXPECT_EQ(dates.GetTDateCount(), 3) << "asking makes no record";
}

// A refresh asked for while one runs is kept and runs after it, never lost.
TEST_F(TradeModule, AHoldingsRefreshAskedForDuringOneRunsAfterIt) {
  std::mutex mu;
  std::condition_variable cv;
  int heard = 0;
  bool asked = false;
  module_.SetHoldingsListener([&](const CString&, const CString&, int, const CString&, BOOL) {
    std::unique_lock<std::mutex> lock(mu);
    ++heard;
    cv.notify_all();
    // The first run waits (bounded) until the next refresh was asked for.
    if (heard == 1) cv.wait_for(lock, std::chrono::seconds(30), [&] { return asked; });
  });
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  ASSERT_TRUE(module_.RequestHoldingRefresh(0, 1));
  {
    std::unique_lock<std::mutex> lock(mu);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return heard == 1; }));
  }
  ASSERT_TRUE(module_.RequestHoldingRefresh(0, 1));
  {
    std::lock_guard<std::mutex> lock(mu);
    asked = true;
  }
  cv.notify_all();
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard<std::mutex> lock(mu);
    return heard == 2;
  }));
  module_.SetHoldingsListener(nullptr);
}

// A logout while an account's holdings are being read: the read ends with the logout and its
// answer is told to no one, not even after the next login, whose own refresh is told alone.
TEST_F(TradeModule, AHoldingsAnswerInFlightAtALogoutIsToldToNoOne) {
  server_->Ledger().AddStock("2317", "Hon Hai", 100.0);
  server_->Ledger().SetHolding("A123", "2330", 0, 5000, 500.0);
  std::mutex mu;
  std::vector<std::string> heard;
  module_.SetHoldingsListener([&](const CString&, const CString&, int, const CString& list, BOOL ok) {
    std::lock_guard<std::mutex> lock(mu);
    heard.push_back(std::string(list) + (ok ? "" : " (failed)"));
  });
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  sim::BrokerageConfig slow = server_->GetConfig();
  slow.delayMs = 1500;
  server_->SetConfig(slow);
  const char* const kHoldingsPage = "eRtPosition2";
  server_->SetPageFault(kHoldingsPage, sim::BrokerageFault::Delay);
  server_->ClearRequests();
  ASSERT_TRUE(module_.RequestHoldingRefresh(0, 1));
  ASSERT_TRUE(PumpUntil([&] { return Asked(kHoldingsPage); }));
  ASSERT_TRUE(module_.ConnectService(0, FALSE, TRUE));
  server_->ClearFaults();
  server_->Ledger().SetHolding("A123", "2317", 0, 2000, 90.0);
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  ASSERT_TRUE(module_.RequestHoldingRefresh(0, 1));
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard<std::mutex> lock(mu);
    return !heard.empty() && heard.back().find("2317") != std::string::npos;
  }));
  std::lock_guard<std::mutex> lock(mu);
  ASSERT_EQ(heard.size(), 1u) << heard.front();
  EXPECT_NE(heard[0].find("2330"), std::string::npos) << heard[0];
}

TEST_F(TradeModule, OrderAndFillNotificationsReachTheRegisteredWindowsInOrder) {
  CReportWnd report;
  ASSERT_TRUE(report.CreateEx(0, nullptr, "report", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  module_.RegisterNotifyWnd(WM_TRADE_NOTIFY, report.GetSafeHwnd());
  module_.RegisterNotifyWnd(WM_TRADE_NOTIFY, report.GetSafeHwnd());  // once only
  module_.RegisterNotifyWnd(WM_USER, session_.GetSafeHwnd());        // other messages are not taken
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE));

  ITSObject* ts = module_.GetServiceTSObject(0);
  YorvP_ACCOUNT_INFO a{};
  ASSERT_TRUE(ts->GetAccount(0, &a));
  ITSParam* row = YorvPCreateTSParam();
  for (const char* v : {"", "0", "0", "1", "2330", "2", "L", "580", "", "", "", "", "0"}) row->AddText(v);
  ITSRequest* request = nullptr;
  ASSERT_TRUE(YorvPRequest_Order(ts, &request, row));
  row->Release();
  ASSERT_EQ(request->AddAccount(&a), 0);
  ITSResult* result = nullptr;
  ASSERT_TRUE(DealMgrStart()->HandleRequest(request, &result));
  CPtrArray records;
  ASSERT_TRUE(YorvPResult_Order(result, &records)) << result->GetXml();
  std::string orderNo = static_cast<LPCSTR>(static_cast<YorvP_RECORD*>(records[0])->Field(1));
  result->Release();
  request->Release();
  DealMgrStop();

  ASSERT_TRUE(PumpUntil([&] { return !report.got.empty(); }));
  ASSERT_TRUE(server_->Ledger().Fill(orderNo, 1000, 580.0).ok());
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& g : report.got)
      if (g.first == YORV_NOTIFY_FILL) return true;
    return false;
  }));
  EXPECT_EQ(report.got[0].first, YORV_NOTIFY_ORDER);
  EXPECT_EQ(report.got[0].second.OrderNo, orderNo);
  for (auto& g : report.got) EXPECT_STREQ(g.second.TSID, "BRK");
  ASSERT_TRUE(module_.ConnectService(0, FALSE, TRUE));
  report.DestroyWindow();
}

}  // namespace

namespace {

// A login answer that demands a newer program.
class CForcedUpdateAnswer : public ITSResultLogin {
 public:
  ULONG Release() override { return 1; }
  int GetLoginCode() override { return 17; }
  CString GetErrCode() override { return "17"; }
  CString GetDesc() override { return "update"; }
  long long GetServerTime() override { return 0; }
  CString GetTradeID() override { return CString(); }
  int GetAccCount() override { return 0; }
  BOOL GetAccount(int, YorvP_ACCOUNT_INFO*) override { return FALSE; }
  BOOL IsTestAccount() override { return FALSE; }
  CString GetAuthKey() override { return CString(); }
  CString GetForceUpdate() override { return "<Data Version='2.0' Lang='TW'/>"; }
  CString GetTradeExtraValue(LPCSTR) override { return CString(); }
};

class CUpdateHost : public ISessionHost {
 public:
  HWND session = nullptr;
  std::vector<std::string> updates;
  int upgradeDialogs = 0;
  // The trade login dialog's run: the dialog's login, then the end it came to.
  std::function<INT_PTR()> login;
  HWND GetSessionWnd() override { return session; }
  BOOL IsHeadless() override { return TRUE; }
  void StartForcedUpdate(const CString& info) override { updates.emplace_back(info.GetString()); }
  void ShowUpgradeDialog() override { ++upgradeDialogs; }
  INT_PTR RunLoginDialog(CDialog*) override { return login ? login() : IDCANCEL; }
};

}  // namespace

// A login refused for an old program starts the upgrade with the answer's update information,
// when the session window stands.
TEST_F(TradeModule, ALoginThatDemandsANewerProgramStartsTheUpgrade) {
  ASSERT_TRUE(module_.GetService(0)->InitTSObject());
  CUpdateHost host;
  SetSessionHost(&host);
  CForcedUpdateAnswer answer;
  for (HWND session : {static_cast<HWND>(nullptr), session_.GetSafeHwnd()}) {
    host.session = session;
    EXPECT_FALSE(module_.HandleConnResult(0, &answer, TRUE, nullptr, TRUE));
    EXPECT_EQ(module_.GetLastLoginCode(), 17);
    EXPECT_STREQ(module_.GetErrorText(), "update(17)");
  }
  ASSERT_EQ(host.updates.size(), 1u);
  EXPECT_EQ(host.updates[0], "<Data Version='2.0' Lang='TW'/>");
  // The user's connect whose login dialog was refused so offers the upgrade dialog too; one
  // cancelled for another reason does not.
  for (const bool refused : {false, true}) {
    host.login = [&] {
      if (refused) module_.HandleConnResult(0, &answer, TRUE, nullptr, TRUE);
      return static_cast<INT_PTR>(IDCANCEL);
    };
    host.upgradeDialogs = 0;
    EXPECT_FALSE(module_.ConnectService(0, TRUE, FALSE));
    EXPECT_EQ(host.upgradeDialogs, refused ? 1 : 0);
  }
  SetSessionHost(nullptr);
}

// A login again of a connected service tells the re-login listener before it, so that the push
// messages of the accounts it holds are let go, and the connection listener after it; a failed
// one tells the re-login listener again, which takes them up as they were.
TEST_F(TradeModule, ALoginAgainIsToldAroundTheLogin) {
  GetUserSettings().m_trade.m_strTradeIVACNO = "A123";
  GetUserSettings().m_trade.m_strTradePWD = "pw1";
  ASSERT_TRUE(module_.ConnectService(0, TRUE, TRUE)) << module_.GetErrorText();
  std::vector<std::string> told;
  module_.SetServiceReLoginListener(
      [&](int i, BOOL before) { told.push_back("relogin " + std::to_string(i) + (before ? " before" : " after")); });
  module_.SetServiceConnListener(
      [&](int i, BOOL connected) { told.push_back("conn " + std::to_string(i) + (connected ? " up" : " down")); });
  // The login again's answer, like any trade login's, makes the push channels' next change no
  // news: it closes and reopens them. A logout does the same.
  CDealMgr::bShowReQueryMsg = TRUE;
  EXPECT_TRUE(module_.ReLoginService("BRK", 0, nullptr, -1)) << module_.GetErrorText();
  EXPECT_EQ(told, (std::vector<std::string>{"relogin 0 before", "conn 0 up"}));
  EXPECT_FALSE(CDealMgr::bShowReQueryMsg);
  told.clear();
  GetUserSettings().m_trade.m_strTradePWD = "wrong";
  EXPECT_FALSE(module_.ReLoginService("BRK", 0, nullptr, -1));
  EXPECT_EQ(told, (std::vector<std::string>{"relogin 0 before", "relogin 0 after"}));
  module_.SetServiceReLoginListener(nullptr);
  module_.SetServiceConnListener(nullptr);
}

namespace {

// The answer of a trade login that is also the session login: one account, its quote account
// with the rights given, the user's data set.
class CSessionLoginAnswer : public ITSResultLogin {
 public:
  CSessionLoginAnswer(const char* exch, const char* dataSet) {
    account_.Type = 1;
    std::strcpy(account_.TradeID, "B01-A123");
    std::strcpy(account_.UID, "A123");
    std::strcpy(quote_.ExchRight, exch);
    std::strcpy(quote_.Key, "QKEY");
    std::strcpy(quote_.NewsRight, "N1");
    std::strcpy(quote_.LoginRecord, "record");
    std::strcpy(quote_.UserIDFull, "A123");
    if (*dataSet) userExtra_ = std::string("DataSet=") + dataSet + "\n";
  }
  ULONG Release() override { return 1; }
  int GetLoginCode() override { return 0; }
  CString GetErrCode() override { return CString(); }
  CString GetDesc() override { return CString(); }
  long long GetServerTime() override { return 0; }
  CString GetTradeID() override { return "A123"; }
  int GetAccCount() override { return 1; }
  BOOL GetAccount(int i, YorvP_ACCOUNT_INFO* a) override {
    if (i != 0) return FALSE;
    *a = account_;
    return TRUE;
  }
  BOOL IsTestAccount() override { return FALSE; }
  CString GetAuthKey() override { return CString(); }
  CString GetForceUpdate() override { return CString(); }
  CString GetTradeExtraValue(LPCSTR) override { return CString(); }
  CString GetUserExtraText() override { return userExtra_.c_str(); }
  const YorvP_QUOTE_ACC_INFO* GetQuoteAccInfo() override { return &quote_; }

 private:
  YorvP_ACCOUNT_INFO account_{};
  YorvP_QUOTE_ACC_INFO quote_{};
  std::string userExtra_;
};

std::string Res(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? std::string(s) : std::string();
}

class CEditionHost : public ISessionHost {
 public:
  BOOL IsHeadless() override { return TRUE; }
  BOOL HasEditionTag() override { return TRUE; }
};

}  // namespace

// A trade login that is also the session login sets the session up from its quote account; one
// without exchange rights fails, and once a login changed the data set of a running program every
// later session login fails until the program restarts.
TEST_F(TradeModule, ATradeLoginThatIsTheSessionLoginSetsTheSessionUp) {
  ASSERT_TRUE(module_.GetService(0)->InitTSObject());
  CEditionHost host;
  SetSessionHost(&host);
  CUserSettings& us = GetUserSettings();
  // With the edition tag a login of the settings is the session login and takes the brokerage's
  // quote account; a holder without one gets no session.
  sim::BrokerageAccount holder{"Q77", "pwQ", "B01", "C01", "quote"};
  holder.quoteRights = "1,2,3";
  holder.quoteKey = "QK77";
  server_->AddAccount(holder);
  for (const bool quote : {false, true}) {
    us.m_trade.m_strTradeIVACNO = quote ? "Q77" : "A123";
    us.m_trade.m_strTradePWD = quote ? "pwQ" : "pw1";
    EXPECT_EQ(module_.HandleConn(0, nullptr, TRUE, -1, -1), quote ? TRUE : FALSE) << module_.GetErrorText();
    if (quote) {
      EXPECT_STREQ(us.m_strExchID, "1,2,3");
      EXPECT_STREQ(us.m_strKey, "QK77");
      // The connect is the login server's to complete: without its module it is not connected.
      EXPECT_FALSE(module_.DoTradeConnect(0, TRUE));
      EXPECT_NE(module_.TradeConnState(0), 2);
    }
  }
  us.m_trade.m_strTradeIVACNO = "A123";
  us.m_trade.m_strTradePWD = "pw1";
  struct Case {
    const char* exch;
    const char* dataSet;
    int appInitialized;
    BOOL ok;
    std::string error;
    int lastError;
  } cases[] = {
      {"", "", 0, FALSE, "rights", 0},
      {"1,2", "", 0, TRUE, "", 0},
      {"1,2", "Other", 1, FALSE, Res(59347), -1},
      {"1,2", "Other", 0, FALSE, Res(59347), -1},
  };
  for (const Case& c : cases) {
    CSessionLoginAnswer answer(c.exch, c.dataSet);
    us.m_nAppInitialized = c.appInitialized;
    us.m_strUserName.Empty();
    us.m_strKey.Empty();
    EXPECT_EQ(module_.HandleConnResult(0, &answer, FALSE, nullptr, TRUE), c.ok) << c.exch << c.dataSet;
    // The refusal for a user without exchange rights is the login server's text of the case.
    if (c.error == "rights") {
      EXPECT_FALSE(CString(module_.GetErrorText()).IsEmpty());
    } else if (!c.ok) {
      EXPECT_EQ(std::string(module_.GetErrorText()), c.error);
    }
    EXPECT_EQ(module_.GetLastLoginError(), c.lastError);
    if (c.ok) {
      EXPECT_STREQ(us.m_strUserName, "A123");
      EXPECT_STREQ(us.m_strPassword, "pw1");
      EXPECT_STREQ(us.m_strKey, "QKEY");
      EXPECT_STREQ(us.m_strExchID, "1,2");
      EXPECT_STREQ(us.m_strNewsID, "N1");
      EXPECT_STREQ(us.m_trade.m_strLoginRecord, "record");
    }
  }
  EXPECT_TRUE(CMgrYorv2::IsRestartMarked());
  // While settings are kept per account the trade API reads them from the account's folder,
  // which is set for that read only; otherwise the user folder is left alone.
  const int byAccBefore = GetSysParam().m_nSaveSettingByAcc;
  for (const int byAcc : {0, 1}) {
    GetSysParam().m_nSaveSettingByAcc = byAcc;
    CSessionLoginAnswer again("1,2", "");
    const unsigned before = GetUserFolderGeneration();
    module_.HandleConnResult(0, &again, FALSE, nullptr, TRUE);
    EXPECT_EQ(GetUserFolderGeneration() - before, byAcc ? 2u : 0u) << byAcc;
    EXPECT_TRUE(GetUserFolderPart().IsEmpty());
  }
  GetSysParam().m_nSaveSettingByAcc = byAccBefore;
  // A login server login still holds the session: the session half is not run.
  CSessionLoginAnswer answer("", "");
  EXPECT_TRUE(module_.HandleConnResult(0, &answer, TRUE, nullptr, TRUE)) << module_.GetErrorText();
  SetSessionHost(nullptr);
}
