// The trade road of the program: the service file pointed at the local brokerage, and the started
// program's trade service logging in silently against the simulated peers.
#include "miratholm/app/AppTrade.h"

#include "clientlibs/goxTrade/CStockMgr2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "miratholm/app/GoxApp.h"
#include "miratholm/session/UserSettings.h"
#include "platform/display/display.h"
#include "platform/win32/pathmap.h"

namespace {

std::string TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mira_trade_XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(AppTrade, OnlyLoopbackServicesArePointedAtTheLocalBrokerage) {
  std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "/TradeSvc.xml";
  std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?><TradeServices>"
                         "<Service TSID=\"SIM\"><TSInitData><StockServer>http://127.0.0.1:27611/query/</StockServer>"
                         "<StockServerForTrade>http://127.0.0.1:27611/trade/</StockServerForTrade>"
                         "<HKStockServerForTrade>http://127.0.0.1:27611/hktrade/</HKStockServerForTrade></TSInitData></Service>"
                         "<Service TSID=\"KEY\"><TSInitData><StockServer>http://127.0.0.1:1/q/</StockServer>"
                         "<KeyFile>/own/keys.ini</KeyFile></TSInitData></Service>"
                         "<Service TSID=\"FAR\"><TSInitData><StockServer>https://broker.example/query/</StockServer>"
                         "</TSInitData></Service></TradeServices>";
  ASSERT_TRUE(PointServicesAtLocalBrokerage(file, "http://127.0.0.1:40001", "/res/TSKeys.ini"));
  std::string text = ReadAll(file);
  for (const char* part :
       {"<StockServer>http://127.0.0.1:40001/query/</StockServer>",
        "<StockServerForTrade>http://127.0.0.1:40001/trade/</StockServerForTrade>",
        "<HKStockServerForTrade>http://127.0.0.1:40001/hktrade/</HKStockServerForTrade><KeyFile>/res/TSKeys.ini</KeyFile>",
        "<StockServer>http://127.0.0.1:40001/q/</StockServer><KeyFile>/own/keys.ini</KeyFile>",
        "<StockServer>https://broker.example/query/</StockServer></TSInitData>", "encoding=\"utf-8\""})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

  // A brokerage that is not on loopback, a file with no loopback service, a missing or broken file:
  // nothing is written.
  std::string remote = dir + "/Remote.xml", broken = dir + "/Broken.xml";
  std::ofstream(remote) << "<TradeServices><Service TSID=\"FAR\"><TSInitData><StockServer>https://b/q/"
                           "</StockServer></TSInitData></Service></TradeServices>";
  std::ofstream(broken) << "<TradeServices><Service";
  EXPECT_FALSE(PointServicesAtLocalBrokerage(file, "https://broker.example", "/k"));
  EXPECT_FALSE(PointServicesAtLocalBrokerage(remote, "http://127.0.0.1:40001", "/k"));
  EXPECT_EQ(ReadAll(remote).find("40001"), std::string::npos);
  EXPECT_FALSE(PointServicesAtLocalBrokerage(broken, "http://127.0.0.1:40001", "/k"));
  EXPECT_EQ(ReadAll(broken), "<TradeServices><Service");
  EXPECT_FALSE(PointServicesAtLocalBrokerage(dir + "/none.xml", "http://127.0.0.1:40001", "/k"));
  EXPECT_FALSE(PointServicesAtLocalBrokerage("", "http://127.0.0.1:40001", "/k"));
  std::filesystem::remove_all(dir);
}

TEST(AppTrade, TheStartedProgramLogsItsTradeServiceInSilently) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  {
    CgoxApp app;
    app.RuntimeFolder = run;
    CAppCommandLine cmd;
    cmd.headless = true;
    ASSERT_TRUE(app.InitInstance(cmd, {"miratholm", "--headless"}));
    ASSERT_NE(app.TradeModule(), nullptr);
    ASSERT_TRUE(app.TradeModule()->Started());
    CMgrYorv2& trade = app.TradeModule()->Yorv();
    ASSERT_EQ(trade.GetServiceCount(), 1);
    ASSERT_NE(StockMgr(), nullptr) << "the trade API's stock manager runs with the trade module";
    EXPECT_TRUE(::IsWindow(StockMgr()->GetSafeHwnd()));
    EXPECT_STREQ(trade.GetServiceTSID(0), "SIM");
    // The seeded file was pointed at the local peers' brokerage and given the keys it shares.
    EXPECT_NE(ReadAll(TradeServiceFile()).find("/tsholm/TSKeys.ini</KeyFile>"), std::string::npos);

    CTradeSettings& t = GetUserSettings().m_trade;
    t.m_nTradeMethod = 2;
    t.m_strTradeIVACNO = "D0001";
    t.m_strTradeBID = "B01";
    t.m_strTradePWD = "demo1234";
    EXPECT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
    EXPECT_EQ(trade.TradeConnState(0), 2);
    EXPECT_STREQ(trade.ServiceTradeUID(0, CString()), "D0001");
    // The push-message module reads the logged-in account through the trade module.
    CTradeAccountSource& accounts = app.TradeModule()->Accounts();
    EXPECT_TRUE(accounts.HasService(0));
    EXPECT_FALSE(accounts.HasService(1));
    EXPECT_STREQ(accounts.GetTSID(0), "SIM");
    ASSERT_EQ(accounts.GetAccountCount(0), 1);
    std::vector<BYTE> record(MSG_ACCOUNT_RECORD);
    ASSERT_TRUE(accounts.FillAccount(0, 0, record.data()));
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data()) + 4, "B01-D0001");
    EXPECT_FALSE(accounts.FillAccount(0, 1, record.data()));
    EXPECT_TRUE(trade.ConnectService(0, FALSE, TRUE));
    EXPECT_EQ(trade.TradeConnState(0), 0);
    EXPECT_EQ(accounts.GetAccountCount(0), 0) << "a logged-out service has no accounts";

    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
    EXPECT_EQ(StockMgr(), nullptr);
  }
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

}  // namespace
