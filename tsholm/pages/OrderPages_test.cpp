// The order pages: what they send, what they cache in the caller's record list, and how the
// answer completes the cached records.
#include <gtest/gtest.h>

#include "tsholm/net/TSLog.h"
#include "tsholm/pages/CXMLParser_ModifyOrder.h"
#include "tsholm/pages/CXMLParser_MultiCancelOrder.h"
#include "tsholm/pages/CXMLParser_MultiOrder.h"
#include "tsholm/pages/CXMLParser_Order.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSOrderRecord.h"

namespace {

using namespace pagetest;

class OrderPages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(KeyFile())); }
  Request request_;
  Status status_;
};

struct FixedLots : ITSLotSizeProvider {
  int GetLotSize(const char*, void*) override { return 500; }
};

// Order row: 0 -, 1 TT, 2 OT, 3 BS, 4 symbol, 5 qty, 6 price type, 7 price, 8 -, 9 CID, 10 broker,
// 11 pay type, 12 condition.
std::vector<std::string> OrderRow(const char* tt, const char* bs, const char* qty, bool withCond = true) {
  std::vector<std::string> row = {"x", tt, "0", bs, "2330", qty, "L", "580", "", "C9", "PB", "PT"};
  if (withCond) row.push_back("2");
  return row;
}

TEST_F(OrderPages, OrderSendsLettersAndCachesTheOrder) {
  struct Case {
    const char* tt;
    const char* bs;
    const char* qty;
    bool withCond;
    const char* sentBS;
    const char* sentCond;
    const char* cachedQty;
    const char* cachedPayType;
  } cases[] = {
      {"0", "2", "3", true, "S", "I", "3000", ""},         // lots of 1000 without a provider
      {"1", "1", "3", true, "B", "I", "3", ""},            // shares
      {"2", "7", "4", false, "", "<absent>", "4000", ""},  // an unknown side goes out empty; no condition
      {"5", "6", "7", true, "OS", "I", "7", "PT"},
      {"05", "3", "7", true, "MB", "I", "7", "PT"},  // "TT" is read as a number
  };
  for (const Case& c : cases) {
    Status status;
    Rows rows;
    rows.Add(OrderRow(c.tt, c.bs, c.qty, c.withCond));
    CXMLParser_Order page;
    std::string body = request_.Body(page, rows, &status.block);
    EXPECT_EQ(Param(body, "p3"), c.sentBS) << c.tt;
    EXPECT_EQ(Param(body, "p12"), c.sentCond) << c.tt;
    EXPECT_EQ(Param(body, "u4") != "<absent>", true) << "order pages send the password at level 0";
    ASSERT_EQ(status.Size(), 1);
    auto* order = status.At<TSOrderRecord>(0);
    ASSERT_NE(order, nullptr);
    EXPECT_STREQ(order->AccountId, "A1");
    EXPECT_STREQ(order->BS, c.bs);  // the caller's number
    EXPECT_STREQ(order->Qoriginal, c.cachedQty) << c.tt;
    EXPECT_STREQ(order->PayType, c.cachedPayType) << c.tt;
    EXPECT_STREQ(order->Cond, c.withCond ? "2" : "");
    EXPECT_STREQ(order->CID, "C9");
  }
  // The caller's lot-size provider is asked for the symbol.
  FixedLots lots;
  Rows rows;
  rows.Add(OrderRow("0", "1", "3"));
  CXMLParser_Order page;
  page.SetLotSizeProvider(&lots);
  request_.Body(page, rows, &status_.block);
  EXPECT_STREQ(status_.At<TSOrderRecord>(0)->Qoriginal, "1500");
}

TEST_F(OrderPages, OrderAnswerCompletesItsOwnRecord) {
  // The caller's list already holds a record: the answer completes the record of this request.
  auto* stale = new TSOrderRecord;
  stale->StockID = "1101";
  status_.list.Add(stale);
  Rows rows;
  rows.Add(OrderRow("0", "1", "2"));
  CXMLParser_Order page;
  request_.Body(page, rows, &status_.block);
  ASSERT_EQ(status_.Size(), 2);
  PageRun run = RunAnswer(page,
                          Answer("<Row OrderNo='A0001' TDate='20240315' OID='77' Mode='1' IsPreOrder='y' "
                                 "CreateTime='20240315 091500' UpdateTime='20240315 091501123' Qoriginal='2000' "
                                 "Qcurrent='1500' Qnext='1500' Qmatched='500' State='40' StateMsg='part' "
                                 "CanCancel='Y' CanModify='n' CanHigh='y' Code='0' Source='W' PayType='P' "
                                 "AvgPrice='580.00' Price='581' PriceType='L' CID='C1'/>"),
                          &status_.block);
  ASSERT_TRUE(run.ok) << run.xml;
  ASSERT_EQ(run.records.size(), 1u);
  const Record& r = run.records[0];
  EXPECT_EQ(r.order, (std::vector<int>{1, 2, 3, 0, 4, 5, 6, 7}));
  EXPECT_EQ(r[0], "1");  // no Type, a pre-order
  EXPECT_EQ(r[4], "1");
  EXPECT_EQ(r[5], "1");  // Code "0" is success
  EXPECT_TRUE(stale->OrderNo.IsEmpty());
  auto* order = status_.At<TSOrderRecord>(1);
  EXPECT_STREQ(order->OrderNo, "A0001");
  EXPECT_STREQ(order->OID, "77");
  EXPECT_STREQ(order->Type, "1");
  EXPECT_STREQ(order->CreateDate, "20240315");
  EXPECT_STREQ(order->CreateClock, "091500");
  EXPECT_STREQ(order->CreateTime, "091500.000");
  EXPECT_STREQ(order->UpdateTime, "091501.123");
  EXPECT_STREQ(order->UpdateClock, "091501");
  EXPECT_STREQ(order->Qderived, "500");  // ordered minus current while working
  EXPECT_STREQ(order->Flags, "5");       // cancel and raise, not modify
  EXPECT_STREQ(order->Qunmatched, "1000");
  EXPECT_STREQ(order->StateFlag, "0");
  EXPECT_STREQ(order->Price, "581");
  EXPECT_DOUBLE_EQ(order->GetUpdateStamp(), 91501.123);
}

TEST_F(OrderPages, OrderAnswerFlagsAndQuantities) {
  struct Case {
    const char* attrs;
    const char* f0;
    const char* f5;
    const char* derived;
    const char* createDate;
  } cases[] = {
      {"Type='3' Code='E1' Mode='1' State='20' Qoriginal='10' Qnext='4' Qcurrent='8'", "3", "0", "6", ""},
      {"Code='' Mode='1' State='95' Qoriginal='10' Qcurrent='8' CreateTime='20240315-091500'", "0", "1", "0", ""},
      {"Code='0' Mode='1' State='97' Qoriginal='10' Qcurrent='8' CreateTime='20240315 091500'", "0", "1", "2",
       "20240315"},
      {"Code='X' Mode='0' State='40' Qoriginal='10' Qcurrent='8'", "0", "0", "", ""},  // Mode 0: no completion
  };
  for (const Case& c : cases) {
    Status status;
    Rows rows;
    rows.Add(OrderRow("1", "1", "10"));
    CXMLParser_Order page;
    request_.Body(page, rows, &status.block);
    PageRun run = RunAnswer(page, Answer(std::string("<Row ") + c.attrs + "/>"), &status.block);
    ASSERT_EQ(run.records.size(), 1u) << c.attrs;
    EXPECT_EQ(run.records[0][0], c.f0) << c.attrs;
    EXPECT_EQ(run.records[0][5], c.f5) << c.attrs;
    auto* order = status.At<TSOrderRecord>(0);
    EXPECT_STREQ(order->Qderived, c.derived) << c.attrs;
    EXPECT_STREQ(order->CreateDate, c.createDate) << c.attrs;
  }
}

TEST_F(OrderPages, MultiOrderRowsAndPerOrderFailures) {
  // MultiOrder row: 0 account, then the single order's values one higher.
  Rows rows;
  rows.Add({"A1", "x", "05", "0", "2", "2330", "2", "L", "580", "", "", "PB", "PT"});
  rows.Add({"B2", "x", "0", "0", "1", "1101", "1", "L", "40"});
  CXMLParser_MultiOrder page;
  std::string body = request_.Body(page, rows, &status_.block);
  EXPECT_EQ(Param(body, "p0"), "2");
  EXPECT_EQ(Param(body, "p1"), "A1|x|05|0|S|2330|2|L|580|||PB|PT");
  ASSERT_EQ(status_.Size(), 2);
  // "TT" is compared as text here: "05" is not 5, so no promoter or payment type is kept.
  EXPECT_STREQ(status_.At<TSOrderRecord>(0)->PayType, "");
  EXPECT_STREQ(status_.At<TSOrderRecord>(0)->PromoteBroker, "");
  EXPECT_STREQ(status_.At<TSOrderRecord>(1)->AccountId, "B2");
  EXPECT_STREQ(status_.At<TSOrderRecord>(1)->Qoriginal, "1000");

  PageRun run = RunAnswer(page,
                          Answer("<Row ErrMsg='refused' Mode='1' Qcurrent='9'/>"
                                 "<Row OrderNo='A2' TDate='20240315' OID='8' Mode='1' IsPreOrder='Y' "
                                 "CreateTime='20240315 091500123' UpdateTime='20240315 091600' Qoriginal='1000' "
                                 "Qnext='600' Qcurrent='1000' State='95' CanCancel='Y' CanModify='Y'/>"
                                 "<Row OrderNo='A3'/>"),
                          &status_.block);
  ASSERT_EQ(run.records.size(), 3u);
  EXPECT_EQ(run.records[0].order, (std::vector<int>{1, 2, 4, 5, 6, 0, 3, 7, 8, 9, 10}));
  EXPECT_EQ(run.records[0][0], "8200");
  EXPECT_EQ(run.records[1][0], "0");
  EXPECT_EQ(run.records[1][3], "1");
  auto* refused = status_.At<TSOrderRecord>(0);
  EXPECT_STREQ(refused->ErrMsg, "refused");
  EXPECT_STREQ(refused->Qcurrent, "");  // nothing else from a refused row
  auto* placed = status_.At<TSOrderRecord>(1);
  EXPECT_STREQ(placed->OrderNo, "A2");
  EXPECT_STREQ(placed->CreateClock, "091500");
  EXPECT_STREQ(placed->CreateTime, "");  // this page keeps no stamps
  EXPECT_STREQ(placed->UpdateClock, "091600");
  EXPECT_STREQ(placed->Qderived, "400");  // ordered minus next, whatever the state
  EXPECT_STREQ(placed->Flags, "3");
  EXPECT_EQ(status_.Size(), 2);  // the third answer row has no record to complete
}

TEST_F(OrderPages, ModifyOrderCachesTheChange) {
  TSLogSetSink(nullptr);
  std::vector<std::string> lines;
  TSLogSetSink([&](TSLogId, int, const std::string& line, const std::string&) { lines.push_back(line); });
  // 0 kind, 1 date, 2 TT, 3 OT, 4 OID, 5 order no, 6 symbol, 7 BS, 8-10 quantities, 11 type,
  // 12 -, 13 price, 14 price type, 15 condition.
  std::vector<std::string> full = {"2", "20240315", "0", "0", "77", "A1",  "2330", "2",
                                   "3", "2",        "1", "T", "",   "590", "L",    "1"};
  struct Case {
    size_t size;
    const char* sentCond;
    const char* cond;
    size_t logLines;
  } cases[] = {{16, "F", "1", 0}, {15, "<absent>", "", 1}};
  for (const Case& c : cases) {
    lines.clear();
    Status status;
    Rows rows;
    rows.Add(std::vector<std::string>(full.begin(), full.begin() + static_cast<long>(c.size)));
    CXMLParser_ModifyOrder page;
    std::string body = request_.Body(page, rows, &status.block);
    EXPECT_EQ(Param(body, "p7"), "S");
    EXPECT_EQ(Param(body, "p15"), c.sentCond);
    auto* order = status.At<TSOrderRecord>(0);
    ASSERT_NE(order, nullptr);
    EXPECT_STREQ(order->BS, "2");
    EXPECT_STREQ(order->Price, "590");
    EXPECT_STREQ(order->PriceType, "L");
    EXPECT_STREQ(order->Cond, c.cond);
    EXPECT_STREQ(order->Qoriginal, "3000");
    EXPECT_STREQ(order->Qcurrent, "2000");
    EXPECT_STREQ(order->Qmatched, "1000");
    EXPECT_EQ(lines.size(), c.logLines);
  }
  TSLogSetSink(nullptr);
}

TEST_F(OrderPages, ModifyOrderAnswer) {
  Rows rows;
  rows.Add({"0", "20240315", "1", "0", "77", "A1", "2330", "1", "3", "3", "0", "T"});
  CXMLParser_ModifyOrder page;
  request_.Body(page, rows, &status_.block);
  PageRun run = RunAnswer(page,
                          Answer("<Row OrderNo='A1' OID='77' Mode='1' UpdateTime='20240315 100000' Qcurrent='0' "
                                 "CreateTime='20240315 090000' Code='5' CodeMsg='cut'/><Row Mode='2'/>"),
                          &status_.block);
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0].order, (std::vector<int>{1, 2, 3, 0, 4, 5, 6, 7}));
  EXPECT_EQ(run.records[0][0], "T");  // the cached order type
  EXPECT_EQ(run.records[0][5], "0");
  EXPECT_EQ(run.records[1][0], "0");  // no record for the second row
  auto* order = status_.At<TSOrderRecord>(0);
  EXPECT_STREQ(order->UpdateDate, "20240315");
  EXPECT_STREQ(order->UpdateTime, "100000.000");
  EXPECT_STREQ(order->UpdateClock, "100000");
  EXPECT_STREQ(order->Qcurrent, "0");
  EXPECT_STREQ(order->CreateTime, "090000.000");
  EXPECT_STREQ(order->Code, "5");
}

TEST_F(OrderPages, MultiCancelOrder) {
  Rows rows;
  rows.Add({"A1", "20240315", "0", "0", "77", "N1", "2330", "2", "T1"});
  rows.Add({"B2", "20240315", "0", "0", "78", "N2", "1101", "1", ""});
  CXMLParser_MultiCancelOrder page;
  std::string body = request_.Body(page, rows, &status_.block);
  EXPECT_EQ(Param(body, "p1"), "A1|20240315|0|0|77|N1|2330|S|T1");
  PageRun run = RunAnswer(page,
                          Answer("<Row OrderNo='N1' Mode='1' UpdateTime='20240315 100000' Qcurrent='0' "
                                 "CreateTime='20240315 090000999'/><Row ErrCode='E9' OrderNo='N2' Mode='1'/>"),
                          &status_.block);
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0].order, (std::vector<int>{1, 2, 4, 5, 6, 0, 3, 7, 8, 9, 10}));
  EXPECT_EQ(run.records[0][3], "T1");
  EXPECT_EQ(run.records[1][0], "8200");
  EXPECT_EQ(run.records[1][3], "0");
  auto* first = status_.At<TSOrderRecord>(0);
  EXPECT_STREQ(first->UpdateClock, "100000");
  EXPECT_STREQ(first->UpdateTime, "");  // no stamps on this page
  EXPECT_STREQ(first->CreateClock, "090000");
  auto* second = status_.At<TSOrderRecord>(1);
  EXPECT_STREQ(second->ErrCode, "E9");
  EXPECT_STREQ(second->Mode, "");
}

TEST_F(OrderPages, AnswerReadByAnotherHandlerCompletesOnlyAMatchingRecord) {
  // The caller's own connection: the answer is read by a handler that cached nothing; entry i of
  // the list is completed only when it is an order record for the answer's symbol.
  auto* other = new TSOrderRecord;
  other->StockID = "1101";
  status_.list.Add(other);
  CXMLParser_Order reader;
  RunAnswer(reader, Answer("<Row OrderNo='A9' StockID='2330' Mode='1'/>"), &status_.block);
  EXPECT_TRUE(other->OrderNo.IsEmpty());
  other->StockID = "2330";
  CXMLParser_Order again;
  RunAnswer(again, Answer("<Row OrderNo='A9' StockID='2330' Mode='1'/>"), &status_.block);
  EXPECT_STREQ(other->OrderNo, "A9");
}

TEST(OrderRecord, KeysAndStamps) {
  TSOrderRecord order;
  CStringArray keys;
  keys.Add("old");
  EXPECT_FALSE(order.GetKeys(&keys));
  EXPECT_EQ(keys.GetSize(), 0);
  order.AccountId = "A";
  order.TT = "0";
  order.StockID = "2330";
  order.TDate = "20240315";
  order.OrderNo = "N1";
  order.OID = "77";
  ASSERT_TRUE(order.GetKeys(&keys));
  ASSERT_EQ(keys.GetSize(), 2);
  EXPECT_STREQ(keys[0], "A_0_2330_N1_20240315");
  EXPECT_STREQ(keys[1], "A_0_2330_77_20240315");
  order.CreateDate = "20240315";
  order.CreateClock = "09x";
  EXPECT_EQ(order.GetCreateDate(), 20240315);
  EXPECT_EQ(order.GetCreateClock(), 9);
  EXPECT_EQ(order.GetUpdateDate(), 0);
}

}  // namespace
