#include "miratholm/app/AppTradeHosts.h"

#include <gtest/gtest.h>

#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "miratholm/app/AppPluginHost.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

namespace {

TEST(QuickTradeHost, NumbersTicksAndLogLevelsReadAsPluginsExpect) {
  EXPECT_EQ(CQuickTradeHost::FormatNumber(12.5), "12.5");
  EXPECT_EQ(CQuickTradeHost::FormatNumber(3), "3");
  const struct {
    const char* text;
    BOOL number;
  } texts[] = {{"12a", TRUE}, {"--1", FALSE}, {"1.2.3", FALSE}, {"", FALSE}, {"-.5", TRUE}, {"abc", FALSE}};
  for (const auto& t : texts) EXPECT_EQ(CQuickTradeHost::IsNumberText(t.text), t.number) << t.text;
  EXPECT_TRUE(CQuickTradeHost::IsEqual(0.1 + 0.2, 0.3));
  EXPECT_TRUE(CQuickTradeHost::IsGreaterOrEqual(0.3, 0.1 + 0.2));
  EXPECT_FALSE(CQuickTradeHost::IsLessOrEqual(0.31, 0.3));

  const struct {
    int server, tick;
    BOOL keep;
    const char* message;
  } ticks[] = {
      {10, 23 * 3600 + 59 * 60 + 50, TRUE, ""},  // past midnight: 20 seconds old
      {93000, 9 * 3600 + 29 * 60 + 30, FALSE, "Drop tick - ServerTime:9:30:0 : TickTime:9:29:30"},
      {93000, 9 * 3600 + 29 * 60 + 31, TRUE, ""},
      {93000, 9 * 3600 + 30 * 60 + 5, TRUE, "Future tick - ServerTime:9:30:0 < TickTime:9:30:5"},
      {1234567, 0, FALSE, "HalpGetServerTime GetLength != 6 - 1234567"},
  };
  for (const auto& t : ticks) {
    CString message = "stale";
    EXPECT_EQ(CQuickTradeHost::CheckTickTime(t.server, t.tick, &message), t.keep) << t.server;
    EXPECT_EQ(message, t.message) << t.server;
  }
  EXPECT_EQ(CQuickTradeHost::LogLevelOf(1), 128);
  EXPECT_EQ(CQuickTradeHost::LogLevelOf(3), 8);
  EXPECT_EQ(CQuickTradeHost::LogLevelOf(9), 256);
  EXPECT_DOUBLE_EQ(CQuickTradeHost::StepPrice("2330.TW", "x", TRUE, 580), 581) << "a typed text steps by one";
  // Without the quote library nothing is known of a symbol.
  EXPECT_DOUBLE_EQ(CQuickTradeHost::StepPrice("2330.TW", "", TRUE, 580), 0);
  EXPECT_EQ(CQuickTradeHost::GetFieldText("2330.TW", 48), "--");
  EXPECT_EQ(CQuickTradeHost::GetDecimalBase("2330.TW"), static_cast<int>(0x80000000));
}

class TradeHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 1000000));
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    YorvPFini();
    DealMgrStop();
    server_->Stop();
  }
  std::unique_ptr<sim::BrokerageServer> server_;
  CFrameWnd* frame_ = nullptr;
};

TEST_F(TradeHostTest, PluginsGetTheAccountsWithoutTheirSecretsAndSendOnlyRealOrders) {
  CTradeHost host(nullptr);
  EXPECT_TRUE(host.HasTradeAccount(0));
  EXPECT_FALSE(host.HasTradeAccount(1)) << "no futures account";
  EXPECT_FALSE(host.HasTradeAccount(4));
  std::vector<YorvP_ACCOUNT_INFO> accounts;
  ASSERT_TRUE(host.GetAccounts(&accounts));
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_STREQ(accounts[0].TradeID, "B01-A123");
  EXPECT_STREQ(accounts[0].Password, "") << "a plug-in never gets the password";
  EXPECT_EQ(host.GetHostCode(), '5');
  CString symbol;
  EXPECT_TRUE(host.GetDefaultSymbol(0, symbol));
  EXPECT_EQ(symbol, "2330.TW");
  EXPECT_FALSE(host.GetDefaultSymbol(1, symbol));
  int offset = 7;
  EXPECT_FALSE(host.GetSetting(1, "Other", &offset));
  EXPECT_FALSE(host.GetSetting(0, "Yorv_OFFSET", &offset)) << "a stock kind has no offset";
  EXPECT_EQ(offset, 7);
  EXPECT_EQ(host.NewOrder(1), nullptr);
  std::unique_ptr<COrder> order(host.NewOrder(0));
  ASSERT_NE(order, nullptr);
  COrder empty;
  std::vector<COrder*> list = {order.get(), &empty};
  order->ProdID = "2330";
  int forms = 0;
  DealMgr()->SetOrderConfirm([&](CWnd*, const CString&) {
    ++forms;
    return IDNO;
  });
  EXPECT_EQ(host.SendOrders(list, AUTH_NEW, nullptr), 0) << "an order without a symbol keeps the list back";
  EXPECT_EQ(forms, 0);
  DealMgr()->SetOrderConfirm(nullptr);
}

TEST_F(TradeHostTest, TheServiceObjectHandsOutTheProgramsTradeHosts) {
  CAppPluginHost host(nullptr, CAppPaths(), CAppIdentity());
  host.Install();
  {
    CPluginAppService service;
    service.Bind(frame_);
    EXPECT_NE(dynamic_cast<CTradeHost*>(static_cast<CPluginOrderService*>(service.GetOrderService())), nullptr);
    auto* quick = dynamic_cast<CQuickTradeHost*>(static_cast<CPluginQuickTradeService*>(service.GetQuickTradeService()));
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->GetPartCount(), 4);
    EXPECT_FALSE(quick->CheckForceUpdate(nullptr)) << "no version of the program: nothing to compare";
  }
  host.Uninstall();
}

}  // namespace

namespace {

// TSMC at a reference of 585.00 (limits 643.50 and 526.50) in the quote library, the trade
// API's stock manager over it.
class QuickTradeQuoteTest : public mira::test::QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    CStockMgr2* mgr = StockMgrStart();
    ASSERT_TRUE(mgr->Create(nullptr, TRUE));
    ASSERT_TRUE(mgr->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  }
  void TearDown() override {
    StockMgrStop();
    QuoteTest::TearDown();
  }
};

TEST_F(QuickTradeQuoteTest, APriceStepsOnTheSymbolsLadderAndStopsAtTheDaysLimits) {
  const struct {
    double from;
    BOOL up;
    double to;
  } steps[] = {{580, TRUE, 581}, {580, FALSE, 579}, {643.5, TRUE, 643.5}, {526.5, FALSE, 526.5}, {99.9, TRUE, 526.5}};
  for (const auto& s : steps)
    EXPECT_DOUBLE_EQ(CQuickTradeHost::StepPrice("2330.TW", "", s.up, s.from), s.to) << s.from << (s.up ? " up" : " down");
  EXPECT_EQ(CQuickTradeHost::GetDecimalBase("2330.TW"), 100);
  EXPECT_EQ(CQuickTradeHost::GetFieldText("NOSUCH.TW", 48), "--");
}

}  // namespace
