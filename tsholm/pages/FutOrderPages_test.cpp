// The futures order pages: what they send, what they cache in the caller's record list, how the
// answer completes the cached records, and the keys of the futures records.
#include <gtest/gtest.h>

#include "tsholm/pages/CXMLParser_FutOrderPages.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSFutPageFunctions.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/pages/TSFutRecords.h"

namespace {

using namespace pagetest;

class FutOrderPages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(KeyFile())); }
  Request request_;
};

// Order row: 0 -, 1 product, 2 commodity, 3 side, 4 price type, 5 price, 6 quantity, 7 offset,
// 8 condition, 9 second commodity, 10 second side, 11 -, 12 CID.
std::vector<std::string> FutOrderRow(const char* side, const char* cond, const char* side2) {
  return {"x", "1", "TXFC4", side, "L", "18000", "2", "0", cond, side2[0] ? "TXFD4" : "", side2, "", "C7"};
}

TEST_F(FutOrderPages, OrderSendsCodesAndCachesTheCallersValues) {
  struct Case {
    const char *side, *cond, *side2, *sentSide, *sentCond, *sentSide2;
  } cases[] = {
      {"4", "2", "", "MS", "I", ""},
      {"1", "0", "1", "B", "R", "B"},
      {"6", "1", "2", "OS", "F", "S"},
      {"9", "7", "", "", "", ""},  // codes outside the tables go out empty
  };
  for (const Case& c : cases) {
    Status status;
    Rows rows;
    rows.Add(FutOrderRow(c.side, c.cond, c.side2));
    CXMLParser_FutOrder page;
    std::string body = request_.Body(page, rows, &status.block);
    EXPECT_EQ(Param(body, "p3"), c.sentSide) << c.side;
    EXPECT_EQ(Param(body, "p8"), c.sentCond) << c.cond;
    EXPECT_EQ(Param(body, "p10"), c.sentSide2) << c.side2;
    EXPECT_NE(Param(body, "u4"), "<absent>");
    ASSERT_EQ(status.Size(), 1);
    auto* order = status.At<TSFutOrderRecord>(0);
    ASSERT_NE(order, nullptr);
    using namespace FutOrderPos;
    EXPECT_STREQ(order->AccountId, "A1");
    EXPECT_STREQ(order->At(kBS), c.side);  // the caller's codes stay in the record
    EXPECT_STREQ(order->At(kCond), c.cond);
    EXPECT_STREQ(order->At(kBS2), c.side2);
    EXPECT_STREQ(order->At(kCommID), "TXFC4");
    EXPECT_STREQ(order->At(kQoriginal), "2");
    EXPECT_STREQ(order->At(kOffset), "0");
    EXPECT_STREQ(order->At(kCID), "C7");
  }
  // Level 2 sends no password; without a record list nothing is cached and the codes still go out.
  Rows rows;
  rows.Add(FutOrderRow("2", "0", ""));
  CXMLParser_FutOrder page;
  std::string body = request_.Body(page, rows, nullptr, 2);
  EXPECT_EQ(Param(body, "u4"), "<absent>");
  EXPECT_EQ(Param(body, "p3"), "S");
}

TEST_F(FutOrderPages, OrderAnswerWritesTheOutcomeAndCompletesTheRecord) {
  struct Case {
    const char* attrs;
    const char *f0, *f4, *f5;
  } cases[] = {
      {"Type='' IsPreOrder='y' Code='0'", "1", "0", "1"},
      {"IsPreOrder='N' Code='E12' CodeMsg='no margin'", "0", "0", "0"},
      {"Mode='1'", "0", "1", "1"},
      {"Type='3' Mode='2'", "3", "2", "1"},
  };
  for (const Case& c : cases) {
    CXMLParser_FutOrder page;
    PageRun run = RunAnswer(page, Answer(std::string("<Row OrderNo='N1' TDate='20240315' OID='O1' ") + c.attrs + "/>"));
    ASSERT_TRUE(run.ok) << run.xml;
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0][0], c.f0) << c.attrs;
    EXPECT_EQ(run.records[0][4], c.f4) << c.attrs;
    EXPECT_EQ(run.records[0][5], c.f5) << c.attrs;
  }

  Status status;
  Rows rows;
  rows.Add(FutOrderRow("1", "0", ""));
  CXMLParser_FutOrder page;
  request_.Body(page, rows, &status.block);
  PageRun run = RunAnswer(page,
                          Answer("<Row OrderNo='N9' TDate='20240315' OID='O9' Mode='1' CommName='TX &amp; Co' "
                                 "Qoriginal='5' Qcurrent='3' Qmatched='1' State='40' StateMsg='part' "
                                 "CreateTime='20240315 090102' UpdateTime='20240315 091500' CanCancel='Y' "
                                 "CanModify='n' AvgPrice='18001' CID='C8' Session='1'/>"),
                          &status.block);
  ASSERT_TRUE(run.ok);
  auto* order = status.At<TSFutOrderRecord>(0);
  using namespace FutOrderPos;
  EXPECT_STREQ(order->At(kOrderNo), "N9");
  EXPECT_STREQ(order->At(kOID), "O9");
  EXPECT_STREQ(order->At(kTDate), "20240315");
  EXPECT_STREQ(order->At(kCommName), "TX & Co");
  EXPECT_STREQ(order->At(kQreduced), "2");
  EXPECT_STREQ(order->At(kQunmatched), "2");
  EXPECT_STREQ(order->At(kFlags), "1");
  EXPECT_STREQ(order->At(kCreateTime), "090102");
  EXPECT_STREQ(order->At(kUpdateDate), "20240315");
  EXPECT_STREQ(order->At(kErrorState), "0");
  EXPECT_STREQ(order->At(kSession), "1");
  EXPECT_EQ(order->GetUpdateClock(), 91500);
  EXPECT_EQ(order->Number43, 0);
}

TEST_F(FutOrderPages, MultiOrderErrorRowsAndTheirRecords) {
  Status status;
  Rows rows;
  for (const char* account : {"A1", "B2", "A1"})
    rows.Add({account, "", "1", "TXFC4", "1", "L", "18000", "1", "0", "0", "", ""});
  TSAccount b;
  b.u0 = "B2";
  request_.accounts.Add(&b);
  CXMLParser_FutMultiOrder page;
  std::string body = request_.Body(page, rows, &status.block);
  EXPECT_EQ(Param(body, "u0"), "A1,B2");
  EXPECT_EQ(Param(body, "p0"), "3");
  EXPECT_EQ(Param(body, "p2"), "B2||1|TXFC4|B|L|18000|1|0|R||");
  ASSERT_EQ(status.Size(), 3);
  PageRun run = RunAnswer(page,
                          Answer("<Row OrderNo='N1' TDate='20240315' OID='O1' Mode='1' Qoriginal='1' Qcurrent='1'/>"
                                 "<Row ErrCode='E7' ErrMsg='closed'/>"
                                 "<Row OrderNo='N3' TDate='20240315' OID='O3' Mode='1' Qoriginal='1' Qcurrent='1'/>"),
                          &status.block);
  ASSERT_EQ(run.records.size(), 3u);
  EXPECT_FALSE(run.records[0].Has(0));
  EXPECT_EQ(run.records[0][3], "0");
  EXPECT_EQ(run.records[1][0], "8200");
  EXPECT_FALSE(run.records[1].Has(3));
  EXPECT_EQ(run.records[1][7], "0");
  using namespace FutOrderPos;
  EXPECT_STREQ(status.At<TSFutOrderRecord>(1)->ErrCode, "E7");
  EXPECT_TRUE(status.At<TSFutOrderRecord>(1)->At(kOrderNo).IsEmpty());
  EXPECT_STREQ(status.At<TSFutOrderRecord>(2)->At(kOrderNo), "N3");
  EXPECT_STREQ(status.At<TSFutOrderRecord>(0)->AccountId, "A1");
  EXPECT_STREQ(status.At<TSFutOrderRecord>(0)->At(kQreduced), "0");
}

TEST_F(FutOrderPages, ModifyAndCancelPages) {
  // A change: an empty condition goes out as "R"; the context row names the commodities.
  Status status;
  Rows rows, context;
  rows.Add({"1", "20240315", "O1", "N1", "5", "1", "5", "0", "1", "", "", "", "", "", "", "1", "", "2"});
  context.Add({"TXFC4", "TXFD4"});
  CXMLParser_FutModifyOrder modify;
  modify.SetRowList(&context.rows);
  std::string body = request_.Body(modify, rows, &status.block);
  EXPECT_EQ(Param(body, "p13"), "R");
  EXPECT_EQ(Param(body, "p15"), "B");
  EXPECT_EQ(Param(body, "p17"), "S");
  auto* order = status.At<TSFutOrderRecord>(0);
  ASSERT_NE(order, nullptr);
  using namespace FutOrderPos;
  EXPECT_STREQ(order->At(kCommID), "TXFC4");
  EXPECT_STREQ(order->At(kCommID2), "TXFD4");
  EXPECT_STREQ(order->At(kPreOrder), "1");
  PageRun run = RunAnswer(modify, Answer("<Row OrderNo='N1' Mode='1' Qcurrent='4' Cond='F' Code='0'/>"), &status.block);
  EXPECT_EQ(run.records[0][0], "1");  // the cached pre-order flag
  EXPECT_STREQ(order->At(kQcurrent), "4");
  EXPECT_STREQ(order->At(kCond), "F");
  // Without a record the flag is "0".
  CXMLParser_FutModifyOrder bare;
  EXPECT_EQ(RunAnswer(bare, Answer("<Row OrderNo='N1'/>")).records[0][0], "0");

  // Conditional cancels: F0 on every row, the market code as its letter.
  Rows cancels;
  cancels.Add({"20240315", "1", "I1"});
  cancels.Add({"20240315", "0", "I2"});
  Status condStatus;
  CXMLParser_FutIOrderMultiCancel multi;
  body = request_.Body(multi, cancels, &condStatus.block);
  EXPECT_EQ(Param(body, "p1"), "20240315|F|I1");
  EXPECT_EQ(Param(body, "p2"), "20240315|S|I2");
  EXPECT_STREQ(condStatus.At<TSFutCondOrderRecord>(1)->At(FutCondPos::kIOID), "I2");
  run = RunAnswer(multi, Answer("<Row IOID='I1' Mode='1'/><Row ErrMsg='gone'/>"), &condStatus.block);
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0][0], "0");
  EXPECT_EQ(run.records[0][3], "1");
  EXPECT_EQ(run.records[1][0], "8200");
}

TEST(FutRecords, KeysAndStamps) {
  TSFutOrderRecord order;
  using namespace FutOrderPos;
  order.AccountId = "A1";
  order.At(kProductType) = "1";
  order.At(kCommID) = "TXFC4";
  order.At(kOrderNo) = "N1";
  order.At(kTDate) = "20240315";
  order.At(kSession) = "0";
  CStringArray keys;
  ASSERT_TRUE(order.GetKeys(&keys));
  ASSERT_EQ(keys.GetSize(), 1);
  EXPECT_STREQ(keys.GetAt(0), "A1_1_TXFC4__N1_20240315_0");
  order.At(kOID) = "O1";
  ASSERT_TRUE(order.GetKeys(&keys));
  ASSERT_EQ(keys.GetSize(), 2);
  EXPECT_STREQ(keys.GetAt(1), "A1_1_TXFC4__O1_20240315_0");
  // Out-of-range positions read and write a scratch text.
  order.At(43) = "x";
  order.At(99) = "x";
  EXPECT_TRUE(order.At(43).IsEmpty());

  TSFutMatchRecord match;
  match.At(FutMatchPos::kOrderNo) = "N1";
  match.At(FutMatchPos::kTDate) = "20240315";
  match.At(FutMatchPos::kMatchTime) = "93000";
  EXPECT_FALSE(match.GetKeys(&keys));
  EXPECT_EQ(match.GetUpdateDate(), 20240315);
  EXPECT_EQ(match.GetUpdateClock(), 93000);
  match.At(FutMatchPos::kOMID) = "M1";
  EXPECT_TRUE(match.GetKeys(&keys));
  TSFutPositionRecord position;
  position.At(FutPositionPos::kTDate) = "20240315";
  EXPECT_EQ(position.GetUpdateDate(), 0);
  // A damaged number reads as 0.
  order.At(kUpdateDate) = "99999999999999999999";
  EXPECT_EQ(order.GetUpdateDate(), 0);
}

TEST(FutNumbers, DamagedNumbersReadAsZeroAndDifferencesDoNotOverflow) {
  struct Case { const char* text; int value; } cases[] = {
      {"42", 42}, {" -7x", -7}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"2147483648", 0}, {"-2147483649", 0}, {"99999999999999999999999", 0}, {"", 0}, {"abc", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TSAtoi(c.text), c.value) << c.text;
  EXPECT_EQ(TSDifference("2147483647", "-2147483647"), "4294967294");
  EXPECT_EQ(TSReducedByState("5", "3", "98"), "2");
  EXPECT_EQ(TSReducedByState("5", "3", "95"), "0");
  EXPECT_EQ(TSReducedByState("5", "3", "10"), "2");
}

}  // namespace
