// The web trade window against the simulated brokerage: the service names its web trade pages and
// the web trade bar type, the start page loads, and an order placed through the window reaches
// the brokerage's web trade page signed on and is taken there; the log shows the address with
// the sign-on values masked.
#include "miratholm/web/CWebTradeWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include <httplib.h>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/UserSettings.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/login/LoginServer.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

// Macro expansion hands the text back unchanged, so the addresses written to the service file can
// be compared literally with what the window opens.
class WebTradeHost : public ICommonHost {
 public:
  CString ExpandMacros(const CString& text, LPCSTR) override { return text; }
};

// Logging in is left to the test itself, because the window's behaviour before the login is
// checked too.
class WebTradePage : public ::testing::Test {
 protected:
  void SetUp() override {
    CGoxHtmlCtrl probe;
    CString why;
    // Skipping here leaves frame_ and server_ null, which TearDown takes as the sign that there is
    // nothing to undo.
    if (!probe.EnableScript(&why)) GTEST_SKIP() << why.GetString();
    old_ = GetCommonHost();
    SetCommonHost(&host_);
    // The service's sign key: one of this run's, in the data root's key file.
    std::random_device rd;
    std::ofstream(GetDataRoot() + "/TSKeys.ini") << "[Keys]\nSignKey=" << std::hex << rd() << rd() << rd() << "\n";
    // The brokerage with one customer (A123 of branch B01) and the service file naming it and
    // its web trade pages.
    const char* source = std::getenv("GOX_SOURCE_DIR");
    sim::BrokerageConfig config;
    // The key file's path goes to the brokerage here and into the service file's KeyFile below, so
    // both sides work with the same keys. Without GOX_SOURCE_DIR the path is relative to the
    // working directory.
    config.keysFile = std::string(source ? source : "..") + "/resources/tsholm/TSKeys.ini";
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    server_->AddAccount({"A123", "pw1", "B01", "C01", "Wang"});
    server_->Ledger().AddAccount("A123", "Wang", 1000000, "BANK-1");
    server_->Ledger().AddStock("2330", "TSMC", 580.0);
    base_ = server_->BaseUrl();
    // The file must be written before YorvPInit is given its name. The entry named Logout holds
    // the start page, which the window shows right after Create; TradeBar holds the order page,
    // and TradeBarType 1 is the value the test reads back.
    std::ofstream(GetDataRoot() + "/TradeSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='0'><TSInitData><StockServer>"
        << server_->ServerUrl("query") << "</StockServer><StockServerForTrade>" << server_->ServerUrl("trade")
        << "</StockServerForTrade><HttpTimeout>20</HttpTimeout><KeyFile>" << config.keysFile
        << "</KeyFile></TSInitData><ServiceInfo><Config Name='TradeBarType'>1</Config><Config Name='Logout'>"
        << base_ << "/webtrade/start</Config><Config Name='TradeBar'>" << base_
        << "/webtrade/order</Config></ServiceInfo></Service></TradeServices>";
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Web trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
    ASSERT_TRUE(YorvPInit(frame_->GetSafeHwnd(), "TradeSvc.xml", 1));
    DealMgrStart()->SetActServiceTSID("BRK");
    // Settings are shared by the whole process, so they are reset before the branch and account
    // are set to those the brokerage was given above.
    GetUserSettings() = CUserSettings();
    GetUserSettings().m_strUserName = "wang";
    GetUserSettings().m_trade.m_strTradeBID = "B01";
    GetUserSettings().m_trade.m_strTradeIVACNO = "A123";
  }
  void TearDown() override {
    if (!frame_ && !server_) return;
    // login_ is set only by LogIn, so a test that never logged in passes over this block. The
    // client side ends before its server stops.
    if (login_) {
      VornFini();
      login_->Stop();
      ::DestroyWindow(notify_);
    }
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    YorvPFini();
    DealMgrStop();
    if (server_) server_->Stop();
    GetUserSettings() = CUserSettings();
    // host_ is a member of the fixture, so the pointer to it has to be replaced before the fixture
    // goes.
    SetCommonHost(old_);
  }
  // Pumps until the brokerage's books hold n orders.
  std::vector<std::map<std::string, std::string>> WaitForOrders(size_t n) {
    std::vector<std::map<std::string, std::string>> rows;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The books are read at least once, and after 30 seconds whatever they hold is returned, so
    // the caller must check the number of rows.
    do {
      usertest::Pump();
      rows = server_->Ledger().Query("SELECT stock, bs, price, aid FROM orders ORDER BY oid", {});
    } while (rows.size() < n && std::chrono::steady_clock::now() < end);
    return rows;
  }
  // The demo user logs in at a login server of the test's own.
  bool LogIn() {
    sim::LoginServerConfig config;
    config.hashIterations = 1000;
    login_ = std::make_unique<sim::LoginServer>(config);
    if (!login_->Start()) return false;
    notify_ = ::CreateWindowExA(0, "STATIC", "vorn", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!VornLogin(notify_, "demo", "demo1234", login_->Host().c_str(), "vornsvr", "", "")) return false;
    // The login is complete only when VornIsLogin says so, and messages are pumped until then. The
    // state is read once more after the loop, so a timeout gives false.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!VornIsLogin() && std::chrono::steady_clock::now() < end) usertest::Pump();
    return VornIsLogin() != FALSE;
  }
  std::unique_ptr<sim::LoginServer> login_;
  HWND notify_ = nullptr;
  std::unique_ptr<sim::BrokerageServer> server_;
  std::string base_;
  CFrameWnd* frame_ = nullptr;
  WebTradeHost host_;
  ICommonHost* old_ = nullptr;
};

TEST_F(WebTradePage, AnOrderReachesTheBrokersWebTradePageSignedOnAndIsTaken) {
  EXPECT_EQ(DealMgr()->GetTradeBarType("BRK"), 1);
  CWebTradeWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), frame_, 1));
  EXPECT_EQ(wnd.GetLastUrl(), (base_ + "/webtrade/start").c_str());

  COrder order;
  order.ProdID = "2330.TW";
  order.BS = 'B';
  order.Price = 580.5;
  wnd.PlaceOrder(&order);  // not logged in: nothing goes
  EXPECT_EQ(wnd.GetLastUrl(), (base_ + "/webtrade/start").c_str());
  ASSERT_TRUE(LogIn());
  wnd.PlaceOrder(&order);
  const CString sent = wnd.GetLastUrl();
  // Find returning 0 means the address begins with this text. The comparison stops at "&c="
  // because the value after it is a cipher the test cannot predict.
  ASSERT_EQ(sent.Find((base_ + "/webtrade/order?a=wang&b=B01&c=").c_str()), 0) << sent.GetString();
  // The symbol loses its ".TW", the side 'B' becomes g=B and 580.5 is written with two decimals as
  // 580.50.
  EXPECT_NE(sent.Find("&f=2330&g=B&h=0&i=580.50"), -1) << sent.GetString();
  const auto rows = WaitForOrders(1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("stock"), "2330");
  EXPECT_EQ(rows[0].at("bs"), "B");
  EXPECT_EQ(rows[0].at("aid"), "A123");
  EXPECT_DOUBLE_EQ(std::stod(rows[0].at("price")), 580.5);

  // The log has the address with every sign-on value masked.
  const int c = sent.Find("&c=") + 3;
  // For "&c=AB&d=" c is the index of A; the next '&' lies two further on, so Mid takes the two
  // characters "AB".
  const CString cipher = sent.Mid(c, sent.Find('&', c) - c);
  // An empty cipher would be found at position 0 of any text, and the search for it in the log
  // below would then prove nothing.
  ASSERT_FALSE(cipher.IsEmpty());
  // Entries still held in memory must reach the file before it is read.
  GoxMainLog().Flush();
  std::ifstream logFile(GoxMainLog().GetFilePath());
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("WebTrade: " + base_ + "/webtrade/order?a=***&b=***&c=***&d=***&e=***&f=2330"), std::string::npos);
  // The whole log file is searched, so neither the cipher nor the user name may stand in any other
  // entry either.
  EXPECT_EQ(log.find(cipher.GetString()), std::string::npos);
  EXPECT_EQ(log.find("a=wang"), std::string::npos);
}

// The requests go straight to the brokerage without the window. The first lacks c, d and e, the
// second names a branch other than B01, the third has side X and the fourth a price of -1. The
// last two are refused for the order itself, although their c and e are only fillers.
TEST_F(WebTradePage, TheBrokerRefusesAnOrderWithoutItsSignOnValues) {
  const struct {
    const char* query;
    const char* result;
  } kCases[] = {
      {"?a=wang&b=B01&f=2330&g=B&h=0&i=580", "refused: not signed on"},
      {"?a=wang&b=B99&c=x&d=202612311200&e=h&f=2330&g=B&h=0&i=580", "refused: unknown branch"},
      {"?a=wang&b=B01&c=x&d=202612311200&e=h&f=2330&g=X&h=0&i=580", "refused: the order is not complete"},
      {"?a=wang&b=B01&c=x&d=202612311200&e=h&f=2330&g=S&h=0&i=-1", "refused: the order is not complete"},
  };
  for (const auto& k : kCases) {
    httplib::Client http("127.0.0.1", server_->Port());
    auto res = http.Get(std::string("/webtrade/order") + k.query);
    // A null result means that no answer came at all, so it is ruled out before the status and
    // body are read.
    ASSERT_TRUE(res) << k.query;
    EXPECT_NE(res->status, 200) << k.query;
    EXPECT_NE(res->body.find(k.result), std::string::npos) << k.query << " " << res->body;
  }
  // A refusal must also leave the books untouched, whatever the answer said.
  EXPECT_TRUE(server_->Ledger().Query("SELECT oid FROM orders", {}).empty());
}

}  // namespace
