// A foreign-market day against the brokerage double and its foreign books: orders, a fill, a
// refusal, cancels, the order list, fills and holdings, then the settlement bank: the balance with
// its follow-up request, withdrawals, their cancel and lists, and the amount to pay; and the servers
// the foreign pages go to.
#include <gtest/gtest.h>

#include <memory>

#include "platform/win32/codepage.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSHKRecords.h"
#include "tsholm/service/CTradeServiceObject.h"
#include "tsholm/xml/AnswerXml.h"

namespace {

using namespace pagetest;

class ForeignDay : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    server_->AddAccount({"H123", "pw1", "B01", "C01", "name"});
    sim::BrokerageForeignLedger& books = server_->ForeignLedger();
    books.AddAccount("H123", 100000, "012-555-1");
    books.AddStock("00700", "騰訊", 300, 100);
    books.AddStock("00005", "匯豐", 62, 400);
    books.SetHolding("H123", "00005", 800, 60);
    std::string init = "<TSInitData><StockServer>" + server_->ServerUrl("query") + "</StockServer><HKStockServer>" +
                       server_->ServerUrl("hk") + "</HKStockServer><HKStockServerForTrade>" +
                       server_->ServerUrl("hktrade") + "</HKStockServerForTrade><HKPwdLevel>0</HKPwdLevel>"
                       "<HttpTimeout>5</HttpTimeout><KeyFile>" + KeyFile() + "</KeyFile></TSInitData>";
    ASSERT_EQ(object_.Init(init.c_str()), 1);
    object_.SetMarketFlags(16);
    a_.u0 = "H123";
    a_.password = "pw1";
    a_.kind = 3;
    one_.Add(&a_);
  }
  void TearDown() override { server_->Stop(); }

  PageRun Page(int command, std::vector<std::vector<std::string>> rows = {}, Status* status = nullptr) {
    Rows r;
    for (auto& row : rows) r.Add(row);
    CString result;
    PageRun run;
    run.ok = object_.ExecutePage(5, command, &one_, &ca_, &r.rows, nullptr, &result, status ? &status->block : nullptr);
    run.xml = TSString(result);
    ReadResult(run.xml, &run);
    return run;
  }
  std::string today() { return server_->ForeignLedger().Today(); }
  std::string LastServer() { return server_->LastRequest() ? server_->LastRequest()->server : ""; }

  std::unique_ptr<sim::BrokerageServer> server_;
  CTradeServiceObject object_;
  TSAccount a_;
  CPtrArray one_;
  TSCASign ca_;
};

// Order row: 0 trade type, 1 stock, 2 order type, 3 side, 4 shares, 5 price, 6 price type, 7 CID.
std::vector<std::string> Order(const char* stock, const char* side, const char* shares, const char* price) {
  return {"0", stock, "0", side, shares, price, "L", "W1"};
}

TEST_F(ForeignDay, OrdersFillsAndHoldingsAgree) {
  sim::BrokerageForeignLedger& books = server_->ForeignLedger();
  PageRun order = Page(1, {Order("00700", "1", "200", "300")});
  ASSERT_EQ(order.ok, 1) << order.xml;
  EXPECT_EQ(LastServer(), "hktrade");
  EXPECT_TRUE(server_->LastRequest()->passwordOk);
  EXPECT_EQ(order.records[0][4], "1");
  std::string no = order.records[0][2], oid = order.records[0][1];
  ASSERT_FALSE(no.empty());
  ASSERT_TRUE(books.Fill(no, 100, 300).ok());

  // A row without its side is refused as a client error; nothing is sent.
  size_t sent = server_->Requests().size();
  PageRun shortRow = Page(1, {{"0", "00700", "0"}});
  EXPECT_EQ(shortRow.ok, 0);
  EXPECT_NE(shortRow.xml.find("8001"), std::string::npos) << shortRow.xml;
  EXPECT_EQ(server_->Requests().size(), sent);

  // A sell beyond the shares held is refused by the page.
  PageRun refused = Page(1, {Order("00005", "2", "1200", "62")});
  EXPECT_EQ(refused.ok, 0);
  EXPECT_NE(refused.xml.find("H106"), std::string::npos) << refused.xml;

  Status orders;
  PageRun list = Page(24, {{""}}, &orders);
  ASSERT_EQ(list.ok, 1) << list.xml;
  EXPECT_EQ(LastServer(), "hk");
  ASSERT_EQ(list.records.size(), 1u);
  EXPECT_EQ(list.records[0][8], no);
  EXPECT_EQ(list.records[0][3], "1");
  EXPECT_EQ(list.records[0][9], "100");
  EXPECT_EQ(list.records[0][11], "3");
  auto* record = orders.At<TSHKOrderRecord>(0);
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->At(20), "40");
  EXPECT_STREQ(record->AccountId, "H123");

  Status fills;
  PageRun match = Page(5, {}, &fills);
  ASSERT_EQ(match.records.size(), 1u) << match.xml;
  EXPECT_EQ(match.records[0][7], "30000.00");
  EXPECT_EQ(match.records[0][3], "1");
  ASSERT_NE(fills.At<TSHKMatchRecord>(0), nullptr);
  EXPECT_STREQ(fills.At<TSHKMatchRecord>(0)->At(26), match.records[0][20].c_str());

  Status held;
  PageRun positions = Page(7, {}, &held);
  ASSERT_EQ(positions.records.size(), 2u) << positions.xml;
  EXPECT_EQ(positions.records[0][0], "00005");
  EXPECT_EQ(positions.records[1][0], "00700");
  EXPECT_EQ(positions.records[1][2], "100");
  EXPECT_EQ(positions.records[1][8], std::string(ACP("騰訊")));
  EXPECT_STREQ(held.At<TSHKPositionRecord>(1)->At(7), "100");
  EXPECT_EQ(books.Holding("H123", "00700"), 100);

  // The past lists and the transactions read the same fill and order.
  PageRun hisFills = Page(9, {{"20000101", today(), ""}});
  ASSERT_EQ(hisFills.records.size(), 1u) << hisFills.xml;
  EXPECT_EQ(hisFills.records[0][17], no);
  EXPECT_EQ(hisFills.records[0][7], "30000.00");
  PageRun hisOrders = Page(8, {{"20000101", today(), ""}});
  ASSERT_EQ(hisOrders.records.size(), 1u) << hisOrders.xml;
  EXPECT_EQ(hisOrders.records[0][8], no);
  EXPECT_EQ(hisOrders.records[0][10], "0");  // nothing taken off the order
  PageRun trans = Page(6, {{""}});
  ASSERT_EQ(trans.records.size(), 1u) << trans.xml;
  EXPECT_EQ(trans.records[0][6], "1");
  EXPECT_EQ(trans.records[0][7], "100");
  PageRun products = Page(27, {{""}});
  ASSERT_EQ(products.records.size(), 1u) << products.xml;
  EXPECT_EQ(products.records[0][0], "00700");
  EXPECT_EQ(products.records[0][15], "1");
  PageRun details = Page(28, {{""}});
  ASSERT_EQ(details.records.size(), 1u) << details.xml;
  EXPECT_EQ(details.records[0][19], no);
  EXPECT_EQ(details.records[0][5], "1");
  PageRun preOrder = Page(23, {{"", "", "", "", "", "", "1"}});
  EXPECT_EQ(preOrder.ok, 0);
  EXPECT_NE(preOrder.xml.find("H501"), std::string::npos);

  // Cancel what is left of the buy, twice: the second is refused in its row.
  PageRun cancels = Page(11, {{"H123", "", oid, no, "0", "00700", "1"}, {"H123", "", oid, no, "0", "00700", "1"}});
  ASSERT_EQ(cancels.records.size(), 2u) << cancels.xml;
  EXPECT_EQ(cancels.records[0][0], "0");
  EXPECT_EQ(cancels.records[0][3], "0");
  EXPECT_EQ(cancels.records[1][0], "8200");
  EXPECT_EQ(cancels.records[1][1], "H202");
}

TEST_F(ForeignDay, BankBalanceWithdrawalsAndPayment) {
  sim::BrokerageForeignLedger& books = server_->ForeignLedger();
  PageRun order = Page(1, {Order("00700", "1", "100", "300")});
  ASSERT_TRUE(books.Fill(order.records[0][2], 100, 300).ok());
  const double fee = sim::BrokerageForeignLedger::FeeOf(30000);

  // The first page answers a cookie: the caller gets the follow-up request, the cookie escaped.
  PageRun first = Page(19);
  EXPECT_EQ(first.ok, 2) << first.xml;
  MSXML2::IXMLDOMDocument doc;
  ASSERT_TRUE(LoadAnswerDocument(first.xml.c_str(), &doc)) << first.xml;
  std::string cmd, cookie;
  ASSERT_TRUE(SelectText(doc, "/Request/@SubCmd", &cmd));
  EXPECT_EQ(cmd, "20");
  ASSERT_TRUE(SelectText(doc, "/Request/ParametersArray/Parameters/P1", &cookie));
  EXPECT_NE(cookie.find("&<'\">"), std::string::npos);

  PageRun balance = Page(20, {{"0", cookie}});
  ASSERT_EQ(balance.ok, 1) << balance.xml;
  ASSERT_EQ(balance.records.size(), 1u);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.2f", 100000 - 30000 - fee);
  EXPECT_EQ(balance.records[0][0], "H123");
  EXPECT_EQ(balance.records[0][5], expected);
  EXPECT_EQ(balance.records[0][1], "");
  EXPECT_EQ(balance.records[0][23], "012-555-1");
  EXPECT_FALSE(balance.records[0].Has(24));
  // A cookie answers once.
  EXPECT_EQ(Page(20, {{"0", cookie}}).ok, 0);
  // The empty form gives no records even when the page answered balances; the time-out form fails.
  PageRun again = Page(19);
  LoadAnswerDocument(again.xml.c_str(), &doc);
  ASSERT_TRUE(SelectText(doc, "/Request/ParametersArray/Parameters/P1", &cookie));
  PageRun empty = Page(21, {{"0", cookie}});
  EXPECT_EQ(empty.ok, 1) << empty.xml;
  EXPECT_TRUE(empty.records.empty());
  PageRun timeOut = Page(22, {{"0", "stale"}});
  EXPECT_EQ(timeOut.ok, 0);

  // Withdrawals: one waits, one is more than may be withdrawn; the waiting one is cancelled.
  PageRun withdraw = Page(15, {{"HKD", "10000"}});
  ASSERT_EQ(withdraw.ok, 1) << withdraw.xml;
  EXPECT_EQ(withdraw.records[0][2], "0");
  std::string wid = withdraw.records[0][0];
  EXPECT_EQ(Page(15, {{"HKD", "99999999"}}).records[0][2], "H303");
  PageRun today = Page(18);
  EXPECT_EQ(LastServer(), "hktrade");
  ASSERT_EQ(today.records.size(), 1u) << today.xml;
  EXPECT_EQ(today.records[0][1], wid);
  EXPECT_EQ(today.records[0][6], "10000.00");
  EXPECT_EQ(books.Money("H123").withdrawable, 100000 - 30000 - fee - 10000);
  EXPECT_EQ(Page(16, {{wid}}).records[0][2], "0");
  PageRun past = Page(17);
  ASSERT_EQ(past.records.size(), 1u);
  EXPECT_EQ(past.records[0][7], "9");

  PageRun pay = Page(26);
  std::snprintf(expected, sizeof expected, "%.2f", 30000 + fee);
  EXPECT_EQ(pay.records.at(0)[1], expected);
  PageRun bank = Page(14);
  EXPECT_EQ(bank.records.at(0)[5], "012-555-1");
}

TEST_F(ForeignDay, ForeignPagesKeepTheirServersInSimulationAndWithoutATradeServer) {
  // Each step alternates the server, so a request that went nowhere shows as the one before.
  for (int simulation : {0, 1}) {
    object_.SetSimulationMode(simulation);
    Page(17);
    EXPECT_EQ(LastServer(), "hk") << simulation;
    Page(18);
    EXPECT_EQ(LastServer(), "hktrade") << simulation;
  }

  // Without a trade server of its own the foreign market trades on its query server, and its
  // several orders of one request wait as long as one order does.
  CTradeServiceObject lone;
  std::string init = "<TSInitData><HKStockServer>" + server_->ServerUrl("hk") +
                     "</HKStockServer><HKPwdLevel>0</HKPwdLevel><HttpTimeout>5</HttpTimeout>"
                     "<TradeHttpTimeout>7</TradeHttpTimeout><MultiTradeHttpTimeout>9</MultiTradeHttpTimeout><KeyFile>" +
                     KeyFile() + "</KeyFile></TSInitData>";
  ASSERT_EQ(lone.Init(init.c_str()), 1);
  lone.SetMarketFlags(16);
  EXPECT_EQ(lone.HttpTimeoutFor(5, 10, true), 7);
  Rows none;
  CString result;
  lone.ExecutePage(5, 18, &one_, &ca_, &none.rows, nullptr, &result, nullptr);
  EXPECT_EQ(LastServer(), "hk") << TSString(result);
}

}  // namespace
