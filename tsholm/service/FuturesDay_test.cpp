// A futures trading day against the brokerage double and its futures books: an order placed,
// partly filled, reduced and cancelled, several orders at once, and the order list, fills,
// positions, equity and snapshot reading the same books.
#include <gtest/gtest.h>

#include <memory>

#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSFutRecords.h"
#include "tsholm/service/CTradeServiceObject.h"

namespace {

using namespace pagetest;

class FuturesDay : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    server_->AddAccount({"F123", "pw1", "B01", "C01", "name"});
    server_->AddAccount({"F456", "pw2", "B02", "C02", "name"});
    sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
    books.AddAccount("F123", 500000, "BANK-1");
    books.AddAccount("F456", 100000, "BANK-2");
    books.AddContract("TXFC4", "台指期", "0", 18000, 200, 100000);
    books.AddContract("TXO18000C4", "台指買權", "1", 150, 50, 10000);
    today_ = books.Today();
    std::string init = "<TSInitData><StockServer>" + server_->ServerUrl("query") +
                       "</StockServer><StockServerForTrade>" + server_->ServerUrl("trade") +
                       "</StockServerForTrade><HttpTimeout>5</HttpTimeout><FuturePwdLevel>0</FuturePwdLevel>"
                       "<KeyFile>" + KeyFile() + "</KeyFile></TSInitData>";
    ASSERT_EQ(object_.Init(init.c_str()), 1);
    object_.SetMarketFlags(2);
    a_.u0 = "F123";
    a_.password = "pw1";
    a_.kind = 2;
    b_.u0 = "F456";
    b_.password = "pw2";
    b_.kind = 2;
    one_.Add(&a_);
    both_.Add(&a_);
    both_.Add(&b_);
  }
  void TearDown() override { server_->Stop(); }

  PageRun Page(int command, std::vector<std::vector<std::string>> rows = {}, CPtrArray* accounts = nullptr,
               Status* status = nullptr) {
    Rows r;
    for (auto& row : rows) r.Add(row);
    CString result;
    PageRun run;
    run.ok = object_.ExecutePage(4, command, accounts ? accounts : &one_, &ca_, &r.rows, nullptr, &result,
                                 status ? &status->block : nullptr);
    run.xml = TSString(result);
    ReadResult(run.xml, &run);
    return run;
  }

  std::unique_ptr<sim::BrokerageServer> server_;
  CTradeServiceObject object_;
  TSAccount a_, b_;
  CPtrArray one_, both_;
  TSCASign ca_;
  std::string today_;
};

// Order row: 0 -, 1 product, 2 contract, 3 side (1 buy, 2 sell), 4 price type, 5 price, 6 quantity,
// 7 offset, 8 condition, 9 second contract, 10 second side, 11 -, 12 CID.
std::vector<std::string> Order(const char* side, const char* qty, const char* contract = "TXFC4") {
  return {"", "0", contract, side, "L", "18000", qty, "0", "0", "", "", "", "W1"};
}

// A change: 0 kind, 1 date, 2 order id, 3 order number, ..., 9 quantity, 11 price type, 12 price,
// 13 condition, 15 side, 17 second side.
std::vector<std::string> Change(const char* kind, const std::string& oid, const std::string& no, const char* qty) {
  return {kind, "", oid, no, "", "0", "", "", "", qty, "", "", "", "0", "", "1", "", ""};
}

TEST_F(FuturesDay, OrderFillsChangesAndEveryListAgree) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  using namespace FutOrderPos;

  // Place three contracts: the record is completed from the answer.
  Status placed;
  PageRun order = Page(1, {Order("1", "3")}, nullptr, &placed);
  ASSERT_EQ(order.ok, 1) << order.xml;
  ASSERT_EQ(order.records.size(), 1u);
  EXPECT_EQ(order.records[0][5], "1");
  std::string no = order.records[0][1], oid = order.records[0][3];
  ASSERT_FALSE(no.empty());
  auto* cached = placed.At<TSFutOrderRecord>(0);
  ASSERT_NE(cached, nullptr);
  EXPECT_STREQ(cached->At(kOrderNo), no.c_str());
  EXPECT_STREQ(cached->At(kBS), "1");
  EXPECT_STREQ(cached->At(kState), "30");
  EXPECT_STREQ(cached->At(kQreduced), "0");
  EXPECT_STREQ(cached->At(kTDate), today_.c_str());

  // Refused orders answer per order: no quantity, and more than the margin covers.
  PageRun refused = Page(1, {Order("1", "0")});
  ASSERT_EQ(refused.records.size(), 1u);
  EXPECT_EQ(refused.records[0][5], "0");
  EXPECT_EQ(refused.records[0][6], "F103");
  EXPECT_EQ(Page(1, {Order("2", "9")}).records[0][6], "F105");

  // The market fills one contract; one is taken off, then the rest is cancelled.
  ASSERT_TRUE(books.Fill(no, 1, 18000).ok());
  Status reduce;
  PageRun reduced = Page(2, {Change("1", oid, no, "1")}, nullptr, &reduce);
  ASSERT_EQ(reduced.ok, 1) << reduced.xml;
  EXPECT_EQ(reduced.records[0][5], "1");
  EXPECT_STREQ(reduce.At<TSFutOrderRecord>(0)->At(kQcurrent), "2");
  PageRun cancelled = Page(2, {Change("0", oid, no, "")});
  EXPECT_EQ(cancelled.records[0][5], "1") << cancelled.xml;
  PageRun again = Page(2, {Change("0", oid, no, "")});
  EXPECT_EQ(again.records[0][6], "F202");

  // Two orders for two accounts; the second names an unknown contract.
  Status multi;
  PageRun many = Page(10,
                      {{"F456", "", "1", "TXO18000C4", "1", "L", "150", "2", "0", "0", "", ""},
                       {"F123", "", "0", "NOSUCH", "1", "L", "1", "1", "0", "0", "", ""}},
                      &both_, &multi);
  ASSERT_EQ(many.ok, 1) << many.xml;
  ASSERT_EQ(many.records.size(), 2u);
  EXPECT_FALSE(many.records[0].Has(0));
  EXPECT_EQ(many.records[1][0], "8200");
  EXPECT_EQ(many.records[1][1], "F101");
  EXPECT_STREQ(multi.At<TSFutOrderRecord>(1)->ErrCode, "F101");
  std::string optionNo = many.records[0][4];
  EXPECT_STREQ(multi.At<TSFutOrderRecord>(0)->At(kOrderNo), optionNo.c_str());
  ASSERT_TRUE(books.Fill(optionNo, 2, 150).ok());

  // Today's orders: the numbers agree with what happened, with every event as a detail.
  Status all;
  PageRun list = Page(3, {{"caller's own", ""}}, &both_, &all);
  ASSERT_EQ(list.ok, 1) << list.xml;
  ASSERT_EQ(all.Size(), 2);
  auto* first = static_cast<TSFutOrderRecord*>(all.Key(("F123_0_TXFC4__" + no + "_" + today_ + "_0").c_str()));
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->At(kQoriginal), "3");
  EXPECT_STREQ(first->At(kQcurrent), "1");
  EXPECT_STREQ(first->At(kQmatched), "1");
  EXPECT_STREQ(first->At(kQunmatched), "0");
  EXPECT_STREQ(first->At(kQreduced), "0");  // final
  EXPECT_STREQ(first->At(kState), "90");
  EXPECT_STREQ(first->At(kFlags), "0");
  EXPECT_STREQ(first->At(kAvgPrice), "18000.00");
  ASSERT_NE(first->Details, nullptr);
  ASSERT_EQ(first->Details->GetSize(), 4);  // placed, filled, reduced, cancelled
  auto* fill = static_cast<TSFutOrderDetailRecord*>(first->Details->GetAt(1));
  EXPECT_STREQ(fill->At(FutDetailPos::kAction), "1");
  EXPECT_STREQ(fill->At(FutDetailPos::kQtyMatch), "1");
  EXPECT_STREQ(fill->At(FutDetailPos::kBS), "1");
  EXPECT_STREQ(static_cast<TSFutOrderDetailRecord*>(first->Details->GetAt(2))->At(FutDetailPos::kAction), "3");
  EXPECT_EQ(all.block.UpdateDate, std::atoi(today_.c_str()));

  // Fills: two, newest first, each with its key.
  Status matches;
  PageRun match = Page(4, {}, &both_, &matches);
  ASSERT_EQ(match.records.size(), 2u) << match.xml;
  EXPECT_EQ(match.records[0][15], optionNo);
  EXPECT_EQ(match.records[0][4], "1");
  EXPECT_EQ(match.records[1][6], "18000.00");
  EXPECT_EQ(match.records[1][7], "1");
  EXPECT_EQ(matches.keys.GetCount(), 2);

  // Positions after the reference price moved: one long contract, 100 points up.
  books.SetRefPrice("TXFC4", 18100);
  Status positions;
  PageRun held = Page(7, {}, nullptr, &positions);
  ASSERT_EQ(held.records.size(), 1u) << held.xml;
  EXPECT_EQ(held.records[0][1], "TXFC4");
  EXPECT_EQ(held.records[0][3], "1");
  EXPECT_EQ(held.records[0][7], "1");
  EXPECT_EQ(held.records[0][9], "20000.00");
  auto* position = positions.At<TSFutPositionRecord>(0);
  ASSERT_NE(position, nullptr);
  EXPECT_STREQ(position->At(FutPositionPos::kQty), "1");
  EXPECT_STREQ(position->At(FutPositionPos::kPrice), "18000.00");
  EXPECT_EQ(books.Position("F123", "TXFC4"), 1);

  // Equity: cash, less the fee and the tax of the fill, plus the open gain.
  PageRun equity = Page(8);
  ASSERT_EQ(equity.ok, 1) << equity.xml;
  double tax = sim::BrokerageFuturesLedger::TaxOf(18000.0 * 200);
  char expected[128];
  std::snprintf(expected, sizeof expected, "OpenGain=20000.00;Equity=%.2f;Margin=100000.00",
                500000.0 - 50 - tax + 20000);
  EXPECT_NE(equity.xml.find(expected), std::string::npos) << equity.xml;

  // The snapshot: the same order, fill and position in one request, and no rows in the result.
  Status snap;
  PageRun snapshot = Page(30, {}, nullptr, &snap);
  ASSERT_EQ(snapshot.ok, 1) << snapshot.xml;
  EXPECT_TRUE(snapshot.records.empty());
  ASSERT_EQ(snap.Size(), 4);
  auto* o = snap.At<TSFutOrderRecord>(0);
  ASSERT_NE(o, nullptr);
  EXPECT_STREQ(o->Kind, "0");
  EXPECT_STREQ(o->At(kOrderNo), no.c_str());
  EXPECT_STREQ(o->At(kQcurrent), first->At(kQcurrent));
  EXPECT_STREQ(o->At(kQmatched), first->At(kQmatched));
  ASSERT_NE(o->Details, nullptr);
  EXPECT_EQ(o->Details->GetSize(), 4);
  auto* m = snap.At<TSFutMatchRecord>(1);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->Kind, "1");
  EXPECT_STREQ(m->At(FutMatchPos::kQtyMatch), "1");
  auto* lot = snap.At<TSFutPositionRecord>(2);
  ASSERT_NE(lot, nullptr);
  EXPECT_STREQ(lot->Kind, "2");
  EXPECT_STREQ(lot->At(FutPositionPos::kQty), position->At(FutPositionPos::kQty));
  EXPECT_STREQ(lot->At(FutPositionPos::kGain), "20000.00");
  auto* sum = snap.At<TSFutPositionSumRecord>(3);
  ASSERT_NE(sum, nullptr);
  EXPECT_STREQ(sum->Kind, "3");
  EXPECT_STREQ(sum->At(6), "TXFC4");
}

TEST_F(FuturesDay, WithdrawalsAndPastLists) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  PageRun order = Page(1, {Order("1", "2")});
  ASSERT_TRUE(books.Fill(order.records.at(0)[1], 2, 18000).ok());
  double available = books.Equity("F123").available;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", available);

  PageRun amount = Page(25);
  ASSERT_EQ(amount.records.size(), 1u) << amount.xml;
  EXPECT_EQ(amount.records[0][1], text);
  EXPECT_EQ(Page(29).records.at(0)[1], "BANK-1");

  // An application waits and comes off what may be withdrawn; more than that is refused.
  PageRun applied = Page(13, {{"TWD", "10000"}});
  ASSERT_EQ(applied.ok, 1) << applied.xml;
  EXPECT_EQ(applied.records.at(0)[0], "0");
  EXPECT_EQ(Page(14, {{"TWD", "99999999"}}).records.at(0)[0], "F303");
  PageRun today = Page(9);
  ASSERT_EQ(today.records.size(), 1u) << today.xml;
  EXPECT_EQ(today.records[0][6], "10000.00");
  EXPECT_EQ(today.records[0][13], "1");
  EXPECT_EQ(today.records[0][2], today_);
  std::snprintf(text, sizeof text, "%.2f", available - 10000);
  EXPECT_EQ(Page(25).records.at(0)[1], text);
  // A second application is cancelled while it waits: what it held is withdrawable again, it
  // can no longer be cancelled, and a second cancel is refused.
  ASSERT_EQ(Page(13, {{"TWD", "5000"}}).records.at(0)[0], "0");
  const std::string second = Page(9).records.at(1)[4];
  PageRun cancelled = Page(51, {{second}});
  ASSERT_EQ(cancelled.ok, 1) << cancelled.xml;
  EXPECT_EQ(cancelled.records.at(0)[0], "0");
  EXPECT_EQ(Page(25).records.at(0)[1], text);
  EXPECT_EQ(Page(9).records.at(1)[13], "0");
  EXPECT_EQ(Page(9).records.at(1)[10], "90");
  EXPECT_EQ(Page(51, {{second}}).records.at(0)[0], "F305");
  ASSERT_TRUE(books.BookWithdrawal(today.records[0][4]).ok());
  EXPECT_EQ(Page(28).records.at(0)[10], "30");

  // Past lists: the orders and the fills of every day, the fills with their Global element.
  PageRun past = Page(5, {{today_, today_}});
  ASSERT_EQ(past.records.size(), 1u) << past.xml;
  EXPECT_EQ(past.records[0][13], order.records[0][1]);
  EXPECT_EQ(past.records[0][14], "2");
  PageRun fills = Page(6, {{today_, today_}});
  ASSERT_EQ(fills.ok, 1) << fills.xml;
  ASSERT_EQ(fills.records.size(), 1u);
  EXPECT_EQ(fills.records[0][6], "2");
  EXPECT_NE(fills.xml.find("Contracts=\"2\""), std::string::npos) << fills.xml;

  // Selling one back at 18050 closes one contract with its gain; the lot it offset is the detail.
  PageRun sell = Page(1, {Order("2", "1")});
  ASSERT_TRUE(books.Fill(sell.records.at(0)[1], 1, 18050).ok());
  PageRun closed = Page(20);
  ASSERT_EQ(closed.records.size(), 1u) << closed.xml;
  EXPECT_EQ(closed.records[0][3], "TXFC4");
  EXPECT_EQ(closed.records[0][4], "2");
  EXPECT_EQ(closed.records[0][5], "1");
  EXPECT_EQ(closed.records[0][11], "10000.00");
  EXPECT_EQ(closed.records[0][1], today_);
  ASSERT_EQ(closed.records[0].details.size(), 1u);
  EXPECT_EQ(closed.records[0].details[0].at(4), "18000.00");
  EXPECT_EQ(closed.records[0].details[0].at(7), "1");
  EXPECT_DOUBLE_EQ(books.Equity("F123").realized, 10000);

  // Today's trades per contract, the transactions (text and rows), margins and today's equity.
  PageRun rt = Page(49);
  ASSERT_EQ(rt.records.size(), 1u) << rt.xml;
  EXPECT_EQ(rt.records[0][3], "2");
  EXPECT_EQ(rt.records[0][5], "1");
  EXPECT_EQ(rt.records[0][7], "1");
  PageRun lines = Page(42);
  ASSERT_EQ(lines.ok, 1) << lines.xml;
  EXPECT_NE(lines.xml.find("TXFC4 S 1@18050.00"), std::string::npos) << lines.xml;
  PageRun rows = Page(27);
  ASSERT_EQ(rows.records.size(), 2u) << rows.xml;
  EXPECT_EQ(rows.records[0][3], "2");
  EXPECT_EQ(rows.records[0][7], "3610000.00");
  EXPECT_EQ(Page(41).records.at(0)[2], "100000.00");
  std::snprintf(text, sizeof text, "%.2f", books.Equity("F123").equity);
  EXPECT_EQ(Page(22).records.at(0)[7], text);
  EXPECT_TRUE(Page(23).records.empty());  // no margin call
  PageRun covered = Page(24);
  EXPECT_EQ(covered.ok, 1) << covered.xml;  // the books hold no stock: no covered call
  EXPECT_TRUE(covered.records.empty());
}

TEST_F(FuturesDay, ConditionalOrdersWaitExecuteAndCancel) {
  // Row: 2 product, 3 contract, 4 side, 5 price type, 6 price, 7 quantity, 8 offset, 9 condition,
  // 11-17 the trigger, 18 second contract, 19 second side.
  std::vector<std::string> cond = {"", "", "0", "TXFC4", "1", "L", "18000", "1", "0", "0",
                                   "", "", "", "", "", "", "", "", "", ""};
  Status set;
  PageRun first = Page(32, {cond}, nullptr, &set);
  ASSERT_EQ(first.ok, 1) << first.xml;
  std::string ioid = first.records.at(0)[1];
  ASSERT_FALSE(ioid.empty());
  EXPECT_STREQ(set.At<TSFutCondOrderRecord>(0)->At(FutCondPos::kIOID), ioid.c_str());
  EXPECT_STREQ(set.At<TSFutCondOrderRecord>(0)->At(FutCondPos::kBS), "1");
  PageRun second = Page(32, {cond});
  std::string other = second.records.at(0)[1];

  Status waiting;
  PageRun list = Page(33, {{""}}, &both_, &waiting);
  ASSERT_EQ(list.records.size(), 2u) << list.xml;
  EXPECT_EQ(list.records[0][21], "0");  // waiting
  EXPECT_EQ(list.records[0][28], "3");  // may be cancelled and executed
  ASSERT_EQ(waiting.Size(), 2);

  // Execute the first: it becomes an order of the books; cancel the second.
  PageRun executed = Page(38, {{"", today_, "1", ioid}});
  ASSERT_EQ(executed.ok, 1) << executed.xml;
  EXPECT_EQ(executed.records.at(0)[0], "1");
  EXPECT_EQ(server_->FuturesLedger().Query("SELECT qoriginal FROM fut_orders", {}).at(0)["qoriginal"], "1");
  PageRun cancelled = Page(40, {{today_, "1", other}}, &both_);
  ASSERT_EQ(cancelled.records.size(), 1u) << cancelled.xml;
  EXPECT_EQ(cancelled.records[0][0], "0");
  EXPECT_EQ(Page(39, {{today_, "1", other}}).ok, 0);  // already final
  PageRun after = Page(33, {{""}});
  ASSERT_EQ(after.records.size(), 2u);
  EXPECT_EQ(after.records[0][41], "90");
  EXPECT_EQ(after.records[1][41], "60");
  EXPECT_EQ(after.records[1][21], "1");
}

TEST_F(FuturesDay, MarketNotAdmittedAndPageErrors) {
  object_.SetMarketFlags(1);
  PageRun none = Page(1, {Order("1", "1")});
  EXPECT_EQ(none.ok, 0);
  EXPECT_NE(none.xml.find("8003"), std::string::npos) << none.xml;
  object_.SetMarketFlags(8);
  server_->SetPageFault("efQueryAll", sim::BrokerageFault::ResultError);
  PageRun failed = Page(3, {{""}});
  EXPECT_EQ(failed.ok, 0);
  EXPECT_NE(failed.xml.find("E999"), std::string::npos) << failed.xml;
}

}  // namespace
