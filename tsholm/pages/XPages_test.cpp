// The cross-market pages over scripted answers: the records they keep per block and row, the
// fields their hooks derive, and the answer's blocks.
#include <gtest/gtest.h>

#include "tsholm/pages/CXMLParser_XPages.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSFutRecords.h"
#include "tsholm/pages/TSOrderRecord.h"

namespace {

using namespace pagetest;

class XPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(KeyFile()));
    stock_.u0 = "A1";
    stock_.kind = 1;
    futures_.u0 = "F1";
    futures_.kind = 2;
  }
  // Composes the page's request over one block of the account with the rows (and context rows).
  std::string Compose(CXMLParser_XOrderPage& page, TSAccount& account, Rows& rows, Status& status,
                      Rows* context = nullptr) {
    block_.accounts.RemoveAll();
    block_.accounts.Add(&account);
    block_.rows.RemoveAll();
    block_.rowList.RemoveAll();
    for (INT_PTR i = 0; i < rows.rows.GetSize(); ++i) block_.rows.Add(rows.rows.GetAt(i));
    if (context)
      for (INT_PTR i = 0; i < context->rows.GetSize(); ++i) block_.rowList.Add(context->rows.GetAt(i));
    CMapStringToPtr map;
    map.SetAt("0", &block_);
    CPtrArray accounts;
    accounts.Add(&account);
    CTradeResultWriter result;
    result.SetStatusBlock(&status.block);
    page.ComposeBlockRequest(0, "http://x/", &accounts, nullptr, &map, &result);
    return page.GetBody();
  }
  TSAccount stock_, futures_;
  TSOrderBlock block_;
};

TEST_F(XPages, StockRowsRecordsAndCancelTypes) {
  Status status;
  Rows rows;
  rows.Add({"A1", "", "0", "0", "2", "2330", "3", "L", "580", "", "C1", "", "", "1"});
  CXMLParser_XOrderPage order(false);
  std::string body = Compose(order, stock_, rows, status);
  EXPECT_NE(Param(body, "p0").find("p3='S' p4='2330' p5='3'"), std::string::npos) << Param(body, "p0");
  EXPECT_NE(Param(body, "p0").find("p12='F'"), std::string::npos);
  ASSERT_EQ(status.Size(), 1);
  EXPECT_STREQ(status.At<TSOrderRecord>(0)->Qoriginal, "3000");  // lots of 1000 without a provider
  EXPECT_STREQ(status.At<TSOrderRecord>(0)->BS, "2");
  ASSERT_EQ(status.block.Entries.GetSize(), 1);

  // Two answer blocks: S with two rows, then HK with one; an unknown market gives no block.
  PageRun run = RunAnswer(order,
                          "<Result><Data id='a' mk='S'><Row OrderNo='N1' Mode='1' State='30' Qoriginal='3000' "
                          "Qnext='3000' CreateTime='20240305 093000123'/><Row ErrCode='E1'/></Data>"
                          "<Data id='b' mk='hk'><Row OrderNo='H1' OID='O' TDate='D'/></Data>"
                          "<Data id='c' mk='X'><Row OrderNo='Z'/></Data></Result>",
                          &status.block);
  ASSERT_TRUE(run.ok) << run.xml;
  EXPECT_NE(run.xml.find("<OrderBlock id='a' mk='S'>"), std::string::npos) << run.xml;
  EXPECT_NE(run.xml.find("<OrderBlock id='b' mk='hk'>"), std::string::npos);
  EXPECT_EQ(run.xml.find("id='c'"), std::string::npos);
  EXPECT_NE(run.xml.find("F0='8200'"), std::string::npos);
  auto* record = status.At<TSOrderRecord>(0);
  EXPECT_STREQ(record->OrderNo, "N1");
  EXPECT_STREQ(record->CreateTime, "093000.123");
  EXPECT_STREQ(record->CreateClock, "093000");
  EXPECT_STREQ(record->Qderived, "0");
  // Answer blocks beyond the request's name the last entry.
  EXPECT_STREQ(static_cast<TSStatusEntry*>(status.block.Entries.GetAt(0))->text1, "c");

  // Cancels: F3 is the answer's Type, else the row's value 12, else "0".
  struct Case { const char* value12; const char* type; const char* f3; } cases[] = {
      {"7", "", "7"}, {"", "", "0"}, {"7", "2", "2"},
  };
  for (const Case& c : cases) {
    Status cancelStatus;
    Rows cancelRows;
    cancelRows.Add({"A1", "", "D", "0", "0", "O1", "N1", "2330", "1", "", "", "", c.value12});
    CXMLParser_XOrderPage cancel(true);
    Compose(cancel, stock_, cancelRows, cancelStatus);
    PageRun answer = RunAnswer(cancel,
                               std::string("<Result><Data id='a' mk='S'><Row OrderNo='N1' Type='") + c.type +
                                   "'/></Data></Result>",
                               &cancelStatus.block);
    EXPECT_NE(answer.xml.find(std::string("F3='") + c.f3 + "'"), std::string::npos) << c.value12 << answer.xml;
  }
}

TEST_F(XPages, FuturesRecordsFollowTheMode) {
  Status status;
  Rows rows;
  rows.Add({"F1", "", "0", "TXFC4", "1", "L", "18000", "1", "0", "0", "", "", "", "C"});
  rows.Add({"F1", "", "0", "TXFC4", "2", "L", "18000", "1", "0", "0", "", "", "", "C"});
  CXMLParser_XOrderPage order(false);
  Compose(order, futures_, rows, status);
  ASSERT_EQ(status.Size(), 2);
  // Mode 0 sets only the always-written positions; an error row before a good one does not
  // carry over.
  RunAnswer(order,
            "<Result><Data id='f' mk='F'><Row ErrMsg='no'/><Row OrderNo='N2' TDate='D' OID='O2' Mode='0' "
            "CommName='TX' Qcurrent='1' CreateTime='20240305 090000'/></Data></Result>",
            &status.block);
  using namespace FutOrderPos;
  auto* refused = status.At<TSFutOrderRecord>(0);
  EXPECT_STREQ(refused->ErrMsg, "no");
  EXPECT_TRUE(refused->At(kOrderNo).IsEmpty());
  auto* placed = status.At<TSFutOrderRecord>(1);
  EXPECT_STREQ(placed->At(kOrderNo), "N2");
  EXPECT_STREQ(placed->At(kMode), "0");
  EXPECT_STREQ(placed->At(kCreateTime), "090000");
  EXPECT_TRUE(placed->At(kCommName).IsEmpty());
  EXPECT_TRUE(placed->At(kQcurrent).IsEmpty());
  EXPECT_STREQ(placed->At(kBS), "2");

  // A futures cancel takes the commodities from its context row.
  Status cancelStatus;
  Rows cancelRows, context;
  cancelRows.Add({"F1", "", "D", "O2", "N2", "", "0", "", "", "0", "", "", "", "", "1", "", "2", "", ""});
  context.Add({"x", "TXFC4", "TXFD4"});
  CXMLParser_XOrderPage cancel(true);
  std::string body = Compose(cancel, futures_, cancelRows, cancelStatus, &context);
  EXPECT_NE(Param(body, "p0").find("p13='F' p14='' p15='S'"), std::string::npos) << Param(body, "p0");
  EXPECT_STREQ(cancelStatus.At<TSFutOrderRecord>(0)->At(kCommID2), "TXFD4");
}

}  // namespace
