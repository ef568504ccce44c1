// The pages that rebuild typed records from the server's lists: conditional orders, today's
// orders with fills, matches, positions, and the snapshot of all of them.
#include <gtest/gtest.h>

#include "tsholm/pages/CXMLParser_IExecute.h"
#include "tsholm/pages/CXMLParser_IOrderCancel.h"
#include "tsholm/pages/CXMLParser_IOrderMultiCancel.h"
#include "tsholm/pages/CXMLParser_IOrderSet.h"
#include "tsholm/pages/CXMLParser_IQuery.h"
#include "tsholm/pages/CXMLParser_Match2.h"
#include "tsholm/pages/CXMLParser_QueryAll2.h"
#include "tsholm/pages/CXMLParser_QueryHisOrderEx.h"
#include "tsholm/pages/CXMLParser_QueryTrade2.h"
#include "tsholm/pages/CXMLParser_QueryTrade2Ex.h"
#include "tsholm/pages/CXMLParser_RtPosition2.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSCondOrderRecord.h"
#include "tsholm/pages/TSFillRecord.h"
#include "tsholm/pages/TSMatchRecord.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPositionRecord.h"

namespace {

using namespace pagetest;

class ListPages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(KeyFile())); }
  Request request_;
  Status status_;
};

TSFillRecord* FillOf(TSOrderRecord* order, INT_PTR i) {
  return order && order->Fills && i < order->Fills->GetSize() ? static_cast<TSFillRecord*>(order->Fills->GetAt(i))
                                                              : nullptr;
}

TEST_F(ListPages, ConditionalOrderPagesSendCacheAndComplete) {
  // IOrderSet: 0 from, 1 end, 2 TT, 3 OT, 4 BS, 5 symbol, 6 qty, ... 11 pay type, 12-18 condition.
  struct Case {
    std::vector<std::string> row;
    const char* qty;
    const char* payType;
    const char* exch;
  } cases[] = {
      {{"20240301", "20240331", "2", "0", "1", "2330", "4", "L", "580", "", "", "P", "t", "10", "581", "5", "6", "7",
        "X"},
       "4000",
       "",
       "X"},
      {{"20240301", "20240331", "1", "0", "1", "2330", "4"}, "4", "", ""},
      {{"20240301", "20240331", "5", "0", "2", "2330", "4", "", "", "", "", "P"}, "4", "P", ""},
  };
  for (const Case& c : cases) {
    Status status;
    Rows rows;
    rows.Add(c.row);
    CXMLParser_IOrderSet page;
    std::string body = request_.Body(page, rows, &status.block);
    EXPECT_EQ(Param(body, "p4"), c.row[4] == "1" ? "B" : "S");
    auto* cond = status.At<TSCondOrderRecord>(0);
    ASSERT_NE(cond, nullptr);
    EXPECT_STREQ(cond->Qoriginal, c.qty);
    EXPECT_STREQ(cond->PayType, c.payType);
    EXPECT_STREQ(cond->Exch, c.exch);
    EXPECT_STREQ(cond->BS, c.row[4].c_str());
    PageRun run = RunAnswer(page, Answer("<Row IOID='I1' Date='20240315'/>"), &status.block);
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0].order, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(run.records[0][0], "0");  // no Mode
    EXPECT_STREQ(cond->Mode, "0");
    EXPECT_STREQ(cond->IOID, "I1");
    EXPECT_STREQ(cond->Date, "20240315");
  }

  // IExecute sends its selector as S/F and caches the date and the id.
  for (auto [selector, sent] : {std::pair{"1", "F"}, std::pair{"0", "S"}, std::pair{"7", ""}}) {
    Status status;
    Rows rows;
    rows.Add({"x", "20240315", selector, "I7"});
    CXMLParser_IExecute page;
    EXPECT_EQ(Param(request_.Body(page, rows, &status.block), "p2"), sent);
    auto* cond = status.At<TSCondOrderRecord>(0);
    ASSERT_NE(cond, nullptr);
    EXPECT_STREQ(cond->IOID, "I7");
    RunAnswer(page, Answer("<Row IOID='I7' Date='20240315' Mode='1'/>"), &status.block);
    EXPECT_STREQ(cond->Mode, "1");
  }

  // IOrderCancel never touches the list.
  Rows rows;
  rows.Add({"20240315", "1", "I7"});
  CXMLParser_IOrderCancel cancel;
  EXPECT_EQ(Param(request_.Body(cancel, rows, &status_.block), "p1"), "F");
  PageRun run = RunAnswer(cancel, Answer("<Row IOID='I7' Mode='1'/>"), &status_.block);
  EXPECT_EQ(status_.Size(), 0);
  EXPECT_EQ(run.records[0][0], "1");

  // IOrderMultiCancel caches the date and id of every row and reports refusals per row.
  Rows many;
  many.Add({"20240315", "0", "I1"});
  many.Add({"20240315", "0", "I2"});
  CXMLParser_IOrderMultiCancel multi;
  EXPECT_EQ(Param(request_.Body(multi, many, &status_.block), "p2"), "20240315|S|I2");
  ASSERT_EQ(status_.Size(), 2);
  run = RunAnswer(multi, Answer("<Row IOID='I1' Mode='1'/><Row ErrMsg='no' IOID='I2'/>"), &status_.block);
  EXPECT_EQ(run.records[0].order, (std::vector<int>{1, 2, 4, 5, 0, 3}));
  EXPECT_EQ(run.records[0][0], "0");
  EXPECT_EQ(run.records[1][0], "8200");
  EXPECT_STREQ(status_.At<TSCondOrderRecord>(0)->Mode, "");  // never completed
}

TEST_F(ListPages, QueryAll2RebuildsOrdersWithTheirFills) {
  Rows rows;
  rows.Add({"5", "a", "b", "c", "0"});
  CXMLParser_QueryAll2 page;
  std::string body = request_.Body(page, rows, &status_.block);
  EXPECT_EQ(Param(body, "p0"), "1");
  EXPECT_EQ(Param(body, "p4"), "");
  // An unrelated record already in the caller's list: the fills still go to their own orders.
  auto* stale = new TSOrderRecord;
  status_.list.Add(stale);
  PageRun run = RunAnswer(
      page,
      Answer("<Row AID='A1' TDate='20240315' TT='0' StockID='2330' StockName='TSMC' BS='B' OrderNo='N1' OID='1' Qoriginal='2000' "
             "Qcurrent='2000' Qmatched='1000' State='40' CreateTime='20240315 090000' UpdateTime='20240315 091000500' "
             "ConfirmTime='090001' Cond='R' CanCancel='Y'>"
             "<Detail><Subrow Action='0' CreateTime='20240315 090000'/>"
             "<Subrow Action='1' CreateTime='20240315 091000500' MatchTime='091000500' Qmatched='1000' OMID='9' "
             "ConfirmTime='20240315 091001'/><Subrow Action='7'/></Detail></Row>"
             "<Row AID='A1' TDate='20240315' StockID='1101' BS='s' OrderNo='N2' CreateTime='20240315 093000' "
             "ConfirmTime='09300'/>"),
      &status_.block);
  ASSERT_TRUE(run.ok) << run.xml;
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0][8], "N2");  // newest first
  EXPECT_EQ(run.records[0][3], "");    // a lower-case side is no side
  EXPECT_EQ(run.records[0][25], "20240315");
  EXPECT_FALSE(run.records[0].Has(26));  // no update time: the trade date, and no clock
  EXPECT_EQ(run.records[0][32], "");     // a confirm time of 5 digits does not convert
  EXPECT_EQ(run.records[0][33], "99");
  EXPECT_EQ(run.records[1][36], "090001.000");
  EXPECT_EQ(run.records[1][33], "0");
  EXPECT_EQ(run.records[1][37], "TSMC");  // the symbol's name
  EXPECT_EQ(run.records[1][38], "40");    // the state code as the answer gives it
  EXPECT_EQ(run.records[0][38], "");
  ASSERT_EQ(run.records[1].details.size(), 3u);
  EXPECT_EQ(run.records[1].details[2].at(0), "99");
  EXPECT_EQ(run.records[1].details[1].at(13), "091000.500");

  ASSERT_EQ(status_.Size(), 3);
  auto* n2 = status_.At<TSOrderRecord>(1);
  auto* n1 = status_.At<TSOrderRecord>(2);
  EXPECT_STREQ(n2->OrderNo, "N2");
  EXPECT_EQ(n2->Fills, nullptr);
  EXPECT_EQ(stale->Fills, nullptr);
  ASSERT_NE(n1->Fills, nullptr);
  ASSERT_EQ(n1->Fills->GetSize(), 3);
  TSFillRecord* fill = FillOf(n1, 1);
  EXPECT_STREQ(fill->Action, "1");
  EXPECT_STREQ(fill->OMID, "9");
  EXPECT_STREQ(fill->ConfirmClock, "091001");
  EXPECT_STREQ(fill->FillTime, "091000.500");
  EXPECT_STREQ(n1->Qunmatched, "1000");
  EXPECT_STREQ(n1->UpdateTime, "091000.500");
  // The key map points at the records; the stamp is the newest update.
  EXPECT_EQ(status_.Key("A1_0_2330_N1_20240315"), n1);
  EXPECT_EQ(status_.Key("A1_0_2330_1_20240315"), n1);
  EXPECT_EQ(status_.block.UpdateDate, 20240315);
  EXPECT_EQ(status_.block.UpdateClock, 91000);
}

TEST_F(ListPages, QueryAll2KeepsTheServerOrderWhenAsked) {
  Rows rows;
  rows.Add({"0", "", "", "", "3"});
  CXMLParser_QueryAll2 page;
  EXPECT_EQ(Param(request_.Body(page, rows, nullptr), "p4"), "3");
  PageRun run = RunAnswer(page, Answer("<Row OrderNo='old' CreateTime='20240314 090000'/>"
                                       "<Row OrderNo='new' CreateTime='20240315 090000'/>"));
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0][8], "old");
}

TEST_F(ListPages, HistoryAndConditionalOrderLists) {
  CXMLParser_QueryHisOrderEx his;
  PageRun run = RunAnswer(
      his,
      Answer("<Row OID='1' CreateTime='20240315 090000' ConfirmTime='20240315 090001' State='30' Qoriginal='5' "
             "Qcurrent='3'><Detail><Subrow Action='10' CreateTime='20240315 090000'/></Detail></Row>"),
      &status_.block);
  ASSERT_EQ(run.records.size(), 1u);
  EXPECT_EQ(run.records[0][13], "2");
  EXPECT_EQ(run.records[0][16], "20240315");
  EXPECT_EQ(run.records[0][17], "090001");
  EXPECT_EQ(run.records[0].details[0].at(0), "99");  // 10 is no fill action
  EXPECT_EQ(status_.Size(), 0);                      // history stays out of the list

  CXMLParser_IQuery iquery;
  run = RunAnswer(iquery,
                  Answer("<Row AID='A1' IOID='I1' Date='20240315' State='10' ReachType='10' CanCancel='y' "
                         "CanSuspend='Y' CreateTime='20240315 090000' Qcurrent='5' Qmatched='2' Qfail='1'>"
                         "<Detail><Subrow Action='10'/><Subrow Action='11'/></Detail></Row>"
                         "<Row IOID='I2' State='60' CreateTime='20240315 100000'/>"),
                  &status_.block);
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[1][8], "I1");
  EXPECT_EQ(run.records[1][17], "I1");
  EXPECT_EQ(run.records[1][20], "I1");
  EXPECT_EQ(run.records[1][12], "5");
  EXPECT_EQ(run.records[1][15], "0");
  EXPECT_EQ(run.records[1][30], "1");
  EXPECT_EQ(run.records[1].details[0].at(0), "10");
  EXPECT_EQ(run.records[1].details[1].at(0), "99");
  EXPECT_EQ(run.records[0][15], "1");
  ASSERT_EQ(status_.Size(), 2);
  auto* cond = status_.At<TSCondOrderRecord>(1);
  EXPECT_STREQ(cond->AccountId, "A1");
  EXPECT_STREQ(cond->Date, "20240315");
  EXPECT_STREQ(cond->Qfail, "1");
  EXPECT_STREQ(cond->Qunmatched, "3");
  EXPECT_STREQ(cond->ReachType, "1");
  EXPECT_STREQ(cond->State, "10");
  EXPECT_STREQ(cond->State2, "10");
  EXPECT_EQ(cond->GetCreateClock(), 90000);
  EXPECT_EQ(cond->Details, nullptr);
}

TEST_F(ListPages, MatchesEnterTheKeyMapAndRaiseTheStamp) {
  CXMLParser_Match2 page;
  RunAnswer(page,
            Answer("<Row AID='A' TT='0' StockID='2330' OrderNo='N1' OMID='1' TDate='20240315' MatchTime='090000'/>"
                   "<Row AID='A' TT='0' StockID='2330' OrderNo='N1' OMID='1' TDate='20240315' MatchTime='100000'/>"
                   "<Row AID='A' TT='0' StockID='2330' OrderNo='' OMID='2' TDate='20240315' MatchTime='110000'/>"),
            &status_.block);
  ASSERT_EQ(status_.Size(), 3);
  auto* newest = status_.At<TSMatchRecord>(0);
  EXPECT_STREQ(newest->MatchClock, "110000");
  EXPECT_EQ(status_.keys.GetCount(), 1);  // no order number, no key
  // Rows are read newest first, so the older of two with one key is entered last.
  auto* entered = static_cast<TSMatchRecord*>(status_.Key("A_0_2330_N1_1_20240315"));
  ASSERT_NE(entered, nullptr);
  EXPECT_STREQ(entered->MatchClock, "090000");
  EXPECT_EQ(status_.block.UpdateClock, 110000);
  EXPECT_DOUBLE_EQ(newest->GetCreateStamp(), 110000.0);
}

TEST_F(ListPages, RealTimePositions) {
  // Full form: group 1's position is lessened by what group 2 covers, and the other way round.
  CXMLParser_RtPosition2 full(1);
  PageRun run = RunAnswer(full,
                          Answer("<Row StockID='2330' Qty1Info1='10' Qty1Info4='5' Qty1Info5='2' Qty2Info5='3' "
                                 "MarginDeduct='1200' AltQty='300'/>"
                                 "<Row StockID='1101' Qty2Info1='4' Qty2Info4='1' Qty2Info5='6' Qty1Info4='2'/>"
                                 "<Row StockID='11'/><Row StockID='2330' Qty1Info5='8'/>"),
                          &status_.block);
  ASSERT_EQ(run.records.size(), 4u);
  EXPECT_EQ(run.records[0][1], "11");   // symbol order, byte by byte
  EXPECT_EQ(run.records[1][17], "7");   // 4 + 6 - min(6, 2) - 1
  EXPECT_EQ(run.records[2][10], "10");  // 10 + 5 - min(5, 3) - 2
  EXPECT_EQ(run.records[0][3], "0");
  EXPECT_EQ(run.records[0][30], "0");
  EXPECT_EQ(run.records[2][36], "1200") << "the margin loan";
  EXPECT_EQ(run.records[2][37], "300") << "the cash shares without a balance";
  ASSERT_EQ(status_.Size(), 4);
  auto* empty = status_.At<TSPositionRecord>(0);
  EXPECT_STREQ(empty->Groups[2][TSPositionRecord::kPosition], "0");
  EXPECT_STREQ(empty->Groups[2][TSPositionRecord::kInfo1], "");
  // Two rows of one symbol: the key map keeps the later one.
  EXPECT_EQ(status_.Key("_2330"), status_.At<TSPositionRecord>(3));

  // Short form: Records carry the symbol only; the record carries the quantities.
  Status status;
  CXMLParser_RtPosition2 brief(0);
  run = RunAnswer(brief,
                  Answer("<Row StockID='2330' StockName='n' Qty0Info1='5' Qty0Info4='2' Qty0Info5='1' "
                         "Qty0Info6='3' Qty3Info6='4' Qty2Info1='10' Qty2Info4='3' Qty2Info5='5' Qty1Info1='10' "
                         "Qty1Info4='3' Qty1Info5='5'/><Row/>"),
                  &status.block);
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[1].order, (std::vector<int>{0, 1, 2}));
  auto* position = status.At<TSPositionRecord>(1);
  EXPECT_STREQ(position->Groups[0][TSPositionRecord::kPosition], "6");
  EXPECT_STREQ(position->Groups[2][TSPositionRecord::kPosition], "12");
  EXPECT_STREQ(position->Groups[1][TSPositionRecord::kPosition], "8");
  EXPECT_STREQ(position->Info6[0], "7");
  EXPECT_STREQ(position->Info6[3], "");
  EXPECT_STREQ(position->Flag35, "0");
  EXPECT_EQ(status.keys.GetCount(), 1);  // the row without a symbol has no key
}

const char* const kSnapshot =
    "<Result><Data Type='2'><Row StockID='2330' AID='A1' Qty2Info1='10' Qty2Info4='3' Qty2Info5='5' "
    "Qty1Info1='10' Qty1Info4='3' Qty1Info5='5' Qty0Info6='1' Qty3Info1='2'/><Row StockID='1101' AID='A1'/></Data>"
    "<Data><Row/></Data><Data Type='3'><Row/></Data>"
    "<Data Type='1'><Row AID='A1' TDate='20240314' MatchTime='09000012' Price='10' Qmatched='3'/>"
    "<Row AID='A1' TDate='20240315' MatchTime='100000'/></Data>"
    "<Data Type='0'><Row AID='A1' OrderNo='old' CreateTime='20240315 090000100' ConfirmTime='090001' "
    "IsPreOrder='y' CanHigh='Y' Cond='F'><Detail><Subrow Action='1' CreateTime='20240315 090000' "
    "ConfirmTime='20240315 090002'/></Detail></Row>"
    "<Row AID='A1' OrderNo='new' CreateTime='20240315 100000' ConfirmTime='20240315 100001'>"
    "<Detail><Subrow/><Subrow/></Detail></Row><Row OrderNo='none'/></Data></Result>";

TEST_F(ListPages, SnapshotFillsTheStatusBlockOnly) {
  CXMLParser_QueryTrade2 page;
  PageRun run = RunAnswer(page, kSnapshot, &status_.block);
  ASSERT_TRUE(run.ok) << run.xml;
  EXPECT_TRUE(run.records.empty());
  EXPECT_EQ(run.xml.find("<Records"), std::string::npos);
  // Positions by symbol, matches and orders newest first, in the order of the Data elements.
  ASSERT_EQ(status_.Size(), 7);
  EXPECT_STREQ(status_.At<TSPositionRecord>(0)->StockID, "1101");
  auto* position = status_.At<TSPositionRecord>(1);
  EXPECT_STREQ(position->Kind, "2");
  EXPECT_STREQ(position->Groups[2][TSPositionRecord::kPosition], "12");
  EXPECT_STREQ(position->Groups[1][TSPositionRecord::kPosition], "8");
  EXPECT_STREQ(position->Groups[0][TSPositionRecord::kInfo6], "1");
  EXPECT_STREQ(position->Groups[3][TSPositionRecord::kInfo1], "2");
  auto* match = status_.At<TSMatchRecord>(2);
  EXPECT_STREQ(match->MatchClock, "100000");
  EXPECT_STREQ(match->MatchTime, "100000.000");
  auto* odd = status_.At<TSMatchRecord>(3);
  EXPECT_STREQ(odd->MatchClock, "090000");
  EXPECT_STREQ(odd->MatchTime, "");  // 8 characters
  EXPECT_STREQ(odd->Amount, "30.00");
  auto* newest = status_.At<TSOrderRecord>(4);
  auto* oldest = status_.At<TSOrderRecord>(5);
  auto* none = status_.At<TSOrderRecord>(6);
  EXPECT_STREQ(newest->OrderNo, "new");
  EXPECT_STREQ(newest->ConfirmClock, "");  // a date and time does not convert here
  EXPECT_STREQ(oldest->ConfirmTime, "090001.000");
  EXPECT_STREQ(oldest->Type, "1");
  EXPECT_STREQ(oldest->Flags, "4");
  EXPECT_STREQ(oldest->Cond, "1");
  EXPECT_STREQ(oldest->CreateTime, "090000.100");
  EXPECT_STREQ(none->CreateDate, "");
  // Each order's fills, although the orders are not at the start of the list.
  ASSERT_NE(oldest->Fills, nullptr);
  ASSERT_EQ(oldest->Fills->GetSize(), 1);
  EXPECT_STREQ(FillOf(oldest, 0)->ConfirmTime, "090002.000");
  EXPECT_STREQ(FillOf(oldest, 0)->Action, "1");
  ASSERT_NE(newest->Fills, nullptr);
  EXPECT_EQ(newest->Fills->GetSize(), 2);
  EXPECT_EQ(none->Fills, nullptr);
}

TEST_F(ListPages, ShortSnapshot) {
  CXMLParser_QueryTrade2Ex page;
  EXPECT_TRUE(page.AcceptsAccountList());
  RunAnswer(page,
            "<Result><Data Type='2'><Row StockID='2330' Qty0Info1='5' Qty0Info4='2' Qty0Info5='1' Qty3Info1='3' "
            "Qty3Info4='1' Qty3Info5='0' Qty0Info6='9'/></Data><Data Type='0'>"
            "<Row CreateTime='20240315 100000' ConfirmTime='20240315 100001' Cond='I'>"
            "<Detail><Subrow CreateTime='20240315 100000999'/></Detail></Row>"
            "<Row CreateTime='20240315 100000' ConfirmTime='100001'/></Data></Result>",
            &status_.block);
  ASSERT_EQ(status_.Size(), 3);
  auto* position = status_.At<TSPositionRecord>(0);
  EXPECT_STREQ(position->Groups[0][TSPositionRecord::kInfo1], "8");
  EXPECT_STREQ(position->Groups[0][TSPositionRecord::kPosition], "10");
  EXPECT_STREQ(position->Groups[0][TSPositionRecord::kInfo6], "");
  EXPECT_STREQ(position->Groups[3][TSPositionRecord::kInfo1], "");
  int withConfirm = 0;
  for (int i = 1; i < 3; ++i) {
    auto* order = status_.At<TSOrderRecord>(i);
    EXPECT_STREQ(order->CreateTime, "");  // no stamps on the short page
    EXPECT_STREQ(order->CreateClock, "100000");
    if (order->ConfirmDate == "20240315") {
      ++withConfirm;
      EXPECT_STREQ(order->ConfirmClock, "100001");
      EXPECT_STREQ(order->Cond, "2");
      ASSERT_NE(order->Fills, nullptr);
      EXPECT_STREQ(FillOf(order, 0)->CreateClock, "100000");
    }
  }
  EXPECT_EQ(withConfirm, 1);
}

}  // namespace
