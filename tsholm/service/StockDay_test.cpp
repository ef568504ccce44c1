// A whole trading day against the brokerage double and its books: orders, multi-orders, changes,
// cancels, conditional orders, fills scripted on the double, and every list, snapshot, position,
// gains, account, bank, transaction, settlement and underwriting page reading the same books.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>

#include "platform/win32/codepage.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "tsholm/net/TSLog.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSCondOrderRecord.h"
#include "tsholm/pages/TSFillRecord.h"
#include "tsholm/pages/TSMatchRecord.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPositionRecord.h"
#include "tsholm/service/CTradeServiceObject.h"

namespace {

using namespace pagetest;

class StockDay : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
    server_->AddAccount({"B456", "pw2", "B02", "C02", "name"});
    sim::BrokerageLedger& books = server_->Ledger();
    books.AddAccount("A123", "王小明", 1000000, "BANK-1");
    books.AddAccount("B456", "李小華", 500000, "BANK-2");
    books.AddStock("2330", "台積電", 580.0);
    books.AddStock("1101", "台泥", 40.0);
    books.SetHolding("A123", "1101", 0, 5000, 38.0);
    books.AddUnderwritingIssue("6999", "新股", 50.0, 1, "99991231");
    today_ = books.Today();
    std::string init = "<TSInitData><StockServer>" + server_->ServerUrl("query") +
                       "</StockServer><StockServerForTrade>" + server_->ServerUrl("trade") +
                       "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" + KeyFile() +
                       "</KeyFile></TSInitData>";
    ASSERT_EQ(object_.Init(init.c_str()), 1);
    object_.SetMarketFlags(1);
    a_.u0 = "A123";
    a_.password = "pw1";
    a_.kind = 1;
    b_.u0 = "B456";
    b_.password = "pw2";
    b_.kind = 1;
    one_.Add(&a_);
    both_.Add(&a_);
    both_.Add(&b_);
  }
  void TearDown() override { server_->Stop(); }

  // One request; the result comes back read, the status block keeps its records.
  PageRun Page(int market, int command, std::vector<std::vector<std::string>> rows = {}, CPtrArray* accounts = nullptr,
               Status* status = nullptr) {
    Rows r;
    for (auto& row : rows) r.Add(row);
    CString result;
    PageRun run;
    run.ok = object_.ExecutePage(market, command, accounts ? accounts : &one_, &ca_, &r.rows, nullptr, &result,
                                 status ? &status->block : nullptr);
    run.xml = TSString(result);
    ReadResult(run.xml, &run);
    return run;
  }
  bool Has(const PageRun& run, const std::string& text) const { return run.xml.find(text) != std::string::npos; }
  std::string Big5(const char* utf8) const { return ACP(utf8); }

  std::unique_ptr<sim::BrokerageServer> server_;
  CTradeServiceObject object_;
  TSAccount a_, b_;
  CPtrArray one_, both_;
  TSCASign ca_;
  std::string today_;
};

// Order row: 0 -, 1 TT, 2 OT, 3 BS (1 buy, 2 sell), 4 symbol, 5 quantity, 6 price type, 7 price.
std::vector<std::string> Buy(const char* symbol, const char* lots, const char* price) {
  return {"", "0", "0", "1", symbol, lots, "L", price, "", "", "", "", "0"};
}

TEST_F(StockDay, OrdersFillsAndEveryListAgree) {
  sim::BrokerageLedger& books = server_->Ledger();

  // Place: the order record is completed from the answer.
  Status placed;
  PageRun order = Page(2, 1, {Buy("2330", "3", "580")}, nullptr, &placed);
  ASSERT_EQ(order.ok, 1) << order.xml;
  ASSERT_EQ(order.records.size(), 1u);
  EXPECT_EQ(order.records[0][5], "1");
  std::string orderNo = order.records[0][1];
  ASSERT_FALSE(orderNo.empty());
  auto* cached = placed.At<TSOrderRecord>(0);
  ASSERT_NE(cached, nullptr);
  EXPECT_STREQ(cached->OrderNo, orderNo.c_str());
  EXPECT_STREQ(cached->Qoriginal, "3000");
  EXPECT_STREQ(cached->State, "30");
  EXPECT_STREQ(cached->StateMsg, Big5("委託成功").c_str());
  EXPECT_STREQ(cached->TDate, today_.c_str());

  // A refused order answers per order.
  PageRun refused = Page(2, 1, {{"", "0", "0", "2", "2330", "1", "L", "580"}});
  ASSERT_EQ(refused.records.size(), 1u);
  EXPECT_EQ(refused.records[0][5], "0");
  EXPECT_EQ(refused.records[0][6], "E105");

  // The market fills a part.
  ASSERT_TRUE(books.Fill(orderNo, 1000, 580.0).ok());

  // Several orders for two accounts; one refused.
  Status multi;
  PageRun many = Page(2, 10,
                      {{"A123", "", "0", "0", "2", "1101", "2", "L", "40.5"},
                       {"B456", "", "0", "0", "2", "2330", "1", "L", "600"},
                       {"B456", "", "0", "0", "1", "1101", "1", "L", "40"}},
                      &both_, &multi);
  ASSERT_EQ(many.ok, 1) << many.xml;
  ASSERT_EQ(many.records.size(), 3u);
  EXPECT_EQ(many.records[0][0], "0");
  EXPECT_EQ(many.records[1][0], "8200");
  EXPECT_EQ(many.records[2][0], "0");
  EXPECT_STREQ(multi.At<TSOrderRecord>(1)->ErrCode, "E105");
  std::string sellNo = many.records[0][4], otherNo = many.records[2][4];
  EXPECT_STREQ(multi.At<TSOrderRecord>(0)->OrderNo, sellNo.c_str());

  // Reduce the 2330 order by one lot, re-price the 1101 sell, then fill it.
  Status change;
  PageRun reduced =
      Page(2, 2, {{"1", today_, "0", "0", "", orderNo, "2330", "1", "3", "3", "1", "0", "1"}}, nullptr, &change);
  ASSERT_EQ(reduced.ok, 1) << reduced.xml;
  EXPECT_EQ(reduced.records[0][5], "1");
  EXPECT_STREQ(change.At<TSOrderRecord>(0)->Qcurrent, "2000");
  PageRun repriced =
      Page(2, 52, {{"2", today_, "0", "0", "", sellNo, "1101", "2", "2", "2", "0", "0", "", "41", "L", "0"}});
  ASSERT_EQ(repriced.ok, 1) << repriced.xml;
  ASSERT_TRUE(books.Fill(sellNo, 2000, 41.0).ok());
  // Cancel what is left of the B456 buy and of the filled sell (refused: nothing is left).
  PageRun cancels = Page(2, 12,
                         {{"B456", today_, "0", "0", "", otherNo, "1101", "1", "0"},
                          {"A123", today_, "0", "0", "", sellNo, "1101", "2", "0"}},
                         &both_);
  ASSERT_EQ(cancels.records.size(), 2u);
  EXPECT_EQ(cancels.records[0][0], "0");
  EXPECT_EQ(cancels.records[1][0], "8200");
  EXPECT_EQ(cancels.records[1][1], "E202");

  // Today's orders: the numbers agree with what happened.
  Status all;
  PageRun list = Page(2, 3, {{"", "", "", "", ""}}, &both_, &all);
  ASSERT_EQ(list.ok, 1) << list.xml;
  ASSERT_EQ(all.Size(), 3);  // the refused orders are not in the books
  auto find = [&](const std::string& no) -> TSOrderRecord* {
    for (INT_PTR i = 0; i < all.Size(); ++i)
      if (all.At<TSOrderRecord>(i)->OrderNo == no.c_str()) return all.At<TSOrderRecord>(i);
    return nullptr;
  };
  TSOrderRecord* buy = find(orderNo);
  ASSERT_NE(buy, nullptr);
  EXPECT_STREQ(buy->Qoriginal, "3000");
  EXPECT_STREQ(buy->Qcurrent, "2000");
  EXPECT_STREQ(buy->Qmatched, "1000");
  EXPECT_STREQ(buy->Qunmatched, "1000");
  EXPECT_STREQ(buy->Qderived, "1000");  // the lot taken off
  EXPECT_STREQ(buy->State, "40");
  EXPECT_STREQ(buy->Flags, "7");  // may be cancelled, cut and given a new price
  EXPECT_STREQ(buy->BS, "1");
  EXPECT_STREQ(buy->AvgPrice, "580.00");
  ASSERT_NE(buy->Fills, nullptr);
  ASSERT_EQ(buy->Fills->GetSize(), 3);  // placed, filled, reduced
  auto* fill = static_cast<TSFillRecord*>(buy->Fills->GetAt(1));
  EXPECT_STREQ(fill->Action, "1");
  EXPECT_STREQ(fill->Qmatched, "1000");
  EXPECT_FALSE(fill->OMID.IsEmpty());
  EXPECT_EQ(all.Key(("A123_0_2330_" + orderNo + "_" + today_).c_str()), buy);
  TSOrderRecord* sell = find(sellNo);
  EXPECT_STREQ(sell->State, "50");
  EXPECT_STREQ(sell->Price, "41");
  EXPECT_STREQ(find(otherNo)->State, "90");
  EXPECT_STREQ(find(otherNo)->StateFlag, "0");

  // Matches: the two fills, newest first, in the key map.
  Status matches;
  PageRun match = Page(2, 4, {}, &both_, &matches);
  ASSERT_EQ(match.records.size(), 2u) << match.xml;
  EXPECT_EQ(match.records[0][8], sellNo);
  EXPECT_EQ(match.records[0][7], "82000.00");
  EXPECT_EQ(match.records[1][7], "580000.00");
  EXPECT_EQ(matches.keys.GetCount(), 2);
  EXPECT_EQ(matches.block.UpdateDate, std::atoi(today_.c_str()));

  // Positions: 1000 of 2330 bought, 1101 down from 5000 to 3000.
  Status positions;
  PageRun rt = Page(2, 6, {}, nullptr, &positions);
  ASSERT_EQ(rt.records.size(), 2u) << rt.xml;
  EXPECT_EQ(rt.records[0][1], "1101");
  EXPECT_EQ(rt.records[0][3], "3000");
  EXPECT_EQ(rt.records[1][3], "1000");
  EXPECT_EQ(rt.records[1][32], Big5("台積電"));
  auto* held = static_cast<TSPositionRecord*>(positions.Key("_2330"));
  ASSERT_NE(held, nullptr);
  EXPECT_STREQ(held->Groups[0][TSPositionRecord::kPosition], "1000");
  EXPECT_STREQ(held->Groups[0][TSPositionRecord::kInfo2], "1000");  // the working rest of the buy
  EXPECT_EQ(books.Position("A123", "2330", 0), 1000);

  // The snapshot: the same orders, fills, matches and positions in one request.
  Status snap;
  PageRun snapshot = Page(2, 22, {}, nullptr, &snap);
  ASSERT_EQ(snapshot.ok, 1) << snapshot.xml;
  EXPECT_TRUE(snapshot.records.empty());
  int orders = 0, fills = 0, matchCount = 0, positionCount = 0;
  for (INT_PTR i = 0; i < snap.Size(); ++i) {
    auto* r = static_cast<TSRecord*>(snap.list.GetAt(i));
    if (auto* o = dynamic_cast<TSOrderRecord*>(r)) {
      ++orders;
      fills += o->Fills ? static_cast<int>(o->Fills->GetSize()) : 0;
      if (o->OrderNo == orderNo.c_str()) {
        EXPECT_STREQ(o->Qunmatched, "1000");
      }
    } else if (dynamic_cast<TSMatchRecord*>(r)) {
      ++matchCount;
    } else if (auto* p = dynamic_cast<TSPositionRecord*>(r)) {
      ++positionCount;
      if (p->StockID == "1101") {
        EXPECT_STREQ(p->Groups[0][TSPositionRecord::kPosition], "3000");
      }
    }
  }
  EXPECT_EQ(orders, 2);     // A123's two orders
  EXPECT_EQ(fills, 3 + 3);  // placed, filled, reduced; placed, re-priced, filled
  EXPECT_EQ(matchCount, 2);
  EXPECT_EQ(positionCount, 2);

  // Gains of the sell, unrealised gains of the holdings, the money of the day.
  PageRun gains = Page(2, 25);
  ASSERT_EQ(gains.records.size(), 1u) << gains.xml;
  EXPECT_EQ(gains.records[0][7], "2");
  EXPECT_EQ(gains.records[0][8], "2000");
  EXPECT_EQ(gains.records[0][12], "76000");  // two thousand at the average cost of 38
  PageRun ungains = Page(2, 24);
  ASSERT_EQ(ungains.records.size(), 2u) << ungains.xml;
  EXPECT_EQ(ungains.records[1][7], "1000");
  EXPECT_EQ(ungains.records[1][5], "1");
  PageRun money = Page(2, 35);
  ASSERT_EQ(money.records.size(), 1u) << money.xml;
  long long cash = books.Cash("A123");
  EXPECT_EQ(cash - 1000000, std::atoll(money.records[0][12].c_str()));
  PageRun bank = Page(2, 19);
  ASSERT_EQ(bank.records.size(), 3u) << bank.xml;  // deposit, buy, sell
  EXPECT_EQ(bank.records[2][7], std::to_string(cash));
  EXPECT_EQ(bank.records[2][2], today_);
  PageRun trans = Page(2, 5, {{today_, today_}});
  ASSERT_EQ(trans.records.size(), 2u) << trans.xml;
  EXPECT_EQ(trans.records[1][4], "2");
  PageRun rtTrans = Page(2, 39);
  EXPECT_EQ(rtTrans.records.size(), 2u);
  PageRun hisMatch = Page(2, 9, {{today_, today_}});
  ASSERT_EQ(hisMatch.records.size(), 2u);
  EXPECT_EQ(hisMatch.records[0][13], sellNo);  // newest first
  PageRun hisOrder = Page(2, 8, {{today_, today_}});
  EXPECT_EQ(hisOrder.records.size(), 2u);
  PageRun hisOrderEx = Page(2, 32, {{today_, today_}});
  ASSERT_EQ(hisOrderEx.records.size(), 2u);
  EXPECT_FALSE(hisOrderEx.records[0].details.empty());

  // A correction of the sell's fill shows on the correction page.
  sim::LedgerRows fillsRows = books.Query("SELECT omid FROM fills ORDER BY omid DESC", {});
  ASSERT_TRUE(books.CorrectFill(std::atoll(fillsRows[0]["omid"].c_str()), 2000, 40.5).ok());
  PageRun corrected = Page(2, 50);
  ASSERT_EQ(corrected.records.size(), 1u) << corrected.xml;
  EXPECT_EQ(corrected.records[0][11], "2000");
  EXPECT_EQ(corrected.records[0][8], "81000");
}

TEST_F(StockDay, OrderOverTheCallersOwnConnection) {
  // The library prepares the request, the caller carries it, another handler reads the answer:
  // the status block's record of the order is completed all the same.
  Rows rows;
  rows.Add(Buy("2330", "1", "580"));
  Status status;
  TSApiBlock block;
  CString result;
  ASSERT_EQ(object_.ExecuteApi(2, 1, &one_, &ca_, &rows.rows, nullptr, &block, &result, &status.block), 1);
  ASSERT_EQ(status.Size(), 1);
  httplib::Client client("127.0.0.1", server_->Port());
  httplib::Headers headers;
  std::string contentType = "application/x-www-form-urlencoded";
  for (INT_PTR i = 0; i + 1 < block.headers.GetSize(); i += 2) {
    std::string name = TSString(block.headers.GetAt(i)), value = TSString(block.headers.GetAt(i + 1));
    if (name == "Content-Type") {
      contentType = value;
    } else if (name != "Content-Length") {
      headers.emplace(name, value);
    }
  }
  auto answer =
      client.Post("/trade/" + TSString(block.apiName) + ".aspx", headers, reinterpret_cast<const char*>(block.bytes),
                  static_cast<size_t>(block.byteLength), contentType);
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200);
  block.headers.RemoveAll();
  for (const auto& [name, value] : answer->headers) {
    block.headers.Add(name.c_str());
    block.headers.Add(value.c_str());
  }
  block.SetBytes(answer->body.data(), static_cast<int>(answer->body.size()));
  ASSERT_EQ(object_.ExecuteApi3(2, 1, &block, &result, &status.block), 1) << result;
  auto* order = status.At<TSOrderRecord>(0);
  EXPECT_FALSE(order->OrderNo.IsEmpty());
  EXPECT_STREQ(order->State, "30");
}

TEST_F(StockDay, MultiOrderAsOrderBlocks) {
  // The block form: each row a Row element whose aid is value 0, one block per account.
  TSOrderBlock blockA, blockB;
  blockA.accounts.Add(&a_);
  blockB.accounts.Add(&b_);
  Rows rowsA, rowsB;
  rowsA.Add({"A123", "", "0", "0", "1", "2330", "1", "L", "580"});
  rowsB.Add({"B456", "", "0", "0", "1", "1101", "2", "L", "40"});
  rowsB.Add({"A123", "", "0", "0", "1", "1101", "1", "L", "40"});  // not this block's account: still one of u0
  for (INT_PTR i = 0; i < rowsA.rows.GetSize(); ++i) blockA.rows.Add(rowsA.rows.GetAt(i));
  for (INT_PTR i = 0; i < rowsB.rows.GetSize(); ++i) blockB.rows.Add(rowsB.rows.GetAt(i));
  CMapStringToPtr blocks;
  blocks.SetAt("0", &blockA);
  blocks.SetAt("1", &blockB);
  Status status;
  CString result;
  ASSERT_EQ(object_.ExecutePage2(2, 10, "", &both_, nullptr, &blocks, &result, &status.block), 1) << result;
  PageRun run;
  ReadResult(TSString(result), &run);
  ASSERT_EQ(run.records.size(), 3u) << result;
  for (const Record& r : run.records) EXPECT_EQ(r[0], "0");
  ASSERT_EQ(status.Size(), 3);
  EXPECT_STREQ(status.At<TSOrderRecord>(1)->Qoriginal, "2000");
  EXPECT_FALSE(status.At<TSOrderRecord>(2)->OrderNo.IsEmpty());
  EXPECT_EQ(server_->Ledger().Position("B456", "1101", 0), 0);
  EXPECT_EQ(server_->Ledger().Query("SELECT oid FROM orders", {}).size(), 3u);
}

TEST_F(StockDay, ConditionalOrdersFollowTheirState) {
  // 0 from, 1 end, 2 TT, 3 OT, 4 BS, 5 symbol, 6 quantity, 7 price type, 8 price, 9 cond, 10 -,
  // 11 pay type, 12 trigger time ... 18 exchange.
  std::vector<std::string> cond = {today_, today_, "0",    "0",  "1",   "2330", "2", "L", "575", "R",
                                   "",     "",     "0900", "10", "575", "",     "",  "",  "TSE"};
  Status set;
  PageRun first = Page(2, 27, {cond}, nullptr, &set);
  ASSERT_EQ(first.ok, 1) << first.xml;
  std::string ioid = first.records[0][1];
  EXPECT_STREQ(set.At<TSCondOrderRecord>(0)->IOID, ioid.c_str());
  EXPECT_STREQ(set.At<TSCondOrderRecord>(0)->Qoriginal, "2000");
  EXPECT_STREQ(set.At<TSCondOrderRecord>(0)->Mode, "1");
  std::string second = Page(2, 27, {cond}).records[0][1];
  std::string third = Page(2, 27, {cond}).records[0][1];

  Status waiting;
  PageRun q = Page(2, 28, {}, nullptr, &waiting);
  ASSERT_EQ(waiting.Size(), 3) << q.xml;
  EXPECT_STREQ(waiting.At<TSCondOrderRecord>(0)->PendingFlag, "0");
  EXPECT_STREQ(waiting.At<TSCondOrderRecord>(0)->ReachType, "1");
  EXPECT_STREQ(waiting.At<TSCondOrderRecord>(0)->Exch, "TSE");

  // Trigger the first: it becomes an order of two lots.
  ASSERT_EQ(Page(2, 30, {{"", today_, "0", ioid}}).ok, 1);
  PageRun orders = Page(2, 3, {{"", "", "", "", ""}});
  ASSERT_EQ(orders.records.size(), 1u) << orders.xml;
  EXPECT_EQ(orders.records[0][7], "2000");
  // Cancel the second; the third and the first (already triggered) through the multi-cancel.
  ASSERT_EQ(Page(2, 31, {{today_, "0", second}}).ok, 1);
  PageRun multi = Page(2, 34, {{today_, "0", third}, {today_, "0", ioid}});
  ASSERT_EQ(multi.records.size(), 2u) << multi.xml;
  EXPECT_EQ(multi.records[0][0], "0");
  EXPECT_EQ(multi.records[1][0], "8200");
  // A triggered order cannot be triggered again: the server's error is the result.
  PageRun again = Page(2, 30, {{"", today_, "0", ioid}});
  EXPECT_EQ(again.ok, 0);
  EXPECT_EQ(again.code, 8200);
  EXPECT_TRUE(Has(again, "E302"));

  Status after;
  Page(2, 29, {}, nullptr, &after);
  ASSERT_EQ(after.Size(), 3);
  int executed = 0, cancelled = 0;
  for (INT_PTR i = 0; i < after.Size(); ++i) {
    auto* c = after.At<TSCondOrderRecord>(i);
    if (c->State == "60") {
      ++executed;
      EXPECT_STREQ(c->PendingFlag, "1");
    }
    if (c->State == "90") ++cancelled;
  }
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(cancelled, 2);
}

TEST_F(StockDay, AccountBankAndUnderwritingPages) {
  // One sold lot, straight on the books.
  sim::LedgerOrderRequest sell;
  sell.aid = "A123";
  sell.tt = "0";
  sell.ot = "0";
  sell.bs = "S";
  sell.stock = "1101";
  sell.quantity = "1";
  sell.priceType = "L";
  sell.price = "40";
  sim::LedgerResult placed = server_->Ledger().PlaceOrder(sell);
  ASSERT_TRUE(placed.ok());
  sim::LedgerRows rows = server_->Ledger().Query("SELECT order_no FROM orders", {});
  ASSERT_TRUE(server_->Ledger().Fill(rows[0]["order_no"], 1000, 40.0).ok());
  // A margin position: the credit pages list it (a cash sale is no credit position).
  server_->Ledger().SetHolding("A123", "1101", 1, 2000, 40.0);
  // The exchange warns of one stock: the warning pages list it.
  sim::LedgerCaveat caveat;
  caveat.stock = "1101";
  caveat.date = today_;
  caveat.kind = "1";
  caveat.close = 40.0;
  server_->Ledger().AddCaveat(caveat);
  struct Case {
    int market, command;
    std::vector<std::vector<std::string>> rows;
    const char* contains;
  } cases[] = {
      {1, 8, {{"C01"}}, "<Info><Data"},
      {1, 9, {}, "<Info><Data><CA Type=\"1\""},
      {1, 10, {}, "<![CDATA[<html>"},
      {1, 11, {}, "A123"},
      {2, 7, {}, "<Summary"},
      {2, 7, {}, "F2='1101'"},  // the position list after the credit summary
      {2, 13, {{today_, today_}}, "F4='40000' F5='57' F6='120' F7='39823'"},
      {2, 20, {}, "<Info><Data"},
      {2, 21, {}, "StockID=\"1101\""},
      {2, 26, {{"2330"}}, "F0='0'"},
      {2, 26, {{"9999"}}, "F0='8200'"},
      {2, 36, {}, "<Summary"},
      {2, 37, {}, "F2='1101'"},
      {2, 40, {}, "F3='BANK-1'"},
      {2, 41, {{today_, today_}}, "F7='40000.00'"},
      {2, 42, {}, "F12='4000'"},
      {2, 43, {{today_, today_}}, "F9='40000'"},
      {2, 44, {{today_, today_}}, "F2='39823'"},
      {2, 48, {}, "<Info><Data>"},
      {2, 51, {}, "<Info><Data><Row"},
      {2, 18, {}, "F1='1101'"},
      {2, 23, {}, "F2='1101'"},
      {2, 33, {{today_, today_}}, "F8='1101'"},
      {2, 38, {}, "F5='2000'"},
      {2, 45, {{"", "", "", "", ""}}, "F2='1101'"},
      {3, 4, {}, "F0='6999'"},
  };
  for (const Case& c : cases) {
    PageRun run = Page(c.market, c.command, c.rows);
    EXPECT_EQ(run.ok, 1) << c.market << "/" << c.command << run.xml;
    EXPECT_TRUE(Has(run, c.contains)) << c.market << "/" << c.command << run.xml;
  }
  EXPECT_TRUE(Has(Page(1, 10), Big5("王小明")));

  // The short snapshot of both accounts: the sold lot as order, match and position records.
  Status snap;
  ASSERT_EQ(Page(2, 49, {}, &both_, &snap).ok, 1);
  ASSERT_EQ(snap.Size(), 3);
  EXPECT_STREQ(snap.At<TSOrderRecord>(0)->State, "50");
  EXPECT_STREQ(snap.At<TSOrderRecord>(0)->CreateTime, "");  // the short form keeps no stamps
  EXPECT_STREQ(snap.At<TSMatchRecord>(1)->Amount, "40000.00");
  EXPECT_STREQ(snap.At<TSPositionRecord>(2)->Groups[0][TSPositionRecord::kPosition], "4000");
  EXPECT_STREQ(snap.At<TSPositionRecord>(2)->AccountId, "A123");

  // Underwriting: order, see it, cancel it, see it cancelled; a second cancel is refused.
  PageRun ordered = Page(3, 3, {{"6999", "1"}});
  ASSERT_EQ(ordered.ok, 1) << ordered.xml;
  EXPECT_TRUE(Has(ordered, "<Info><Data><![CDATA[" + Big5("申購成功")));
  PageRun mine = Page(3, 1);
  ASSERT_EQ(mine.records.size(), 1u) << mine.xml;
  EXPECT_EQ(mine.records[0][9], "Y");
  std::string oid = mine.records[0][4];
  ASSERT_EQ(Page(3, 2, {{oid}}).ok, 1);
  EXPECT_EQ(Page(3, 1).records[0][9], "N");
  PageRun twice = Page(3, 2, {{oid}});
  EXPECT_EQ(twice.ok, 0);
  EXPECT_TRUE(Has(twice, "E405"));
}

}  // namespace
