// The foreign-market pages over scripted answers and request rows: the side letters and date
// remap they send, the fields their hooks derive, and the bank balance's cookie and layouts.
#include <gtest/gtest.h>

#include "tsholm/pages/CXMLParser_HKBankBalance.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSFutPageFactory.h"
#include "tsholm/pages/TSHKRecords.h"

namespace {

using namespace pagetest;

std::unique_ptr<CXMLParser> Make(const char* name, int flag = 0) { return CreateFuturesPage(name, flag); }

class HKPages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(KeyFile())); }
  Request request_;
};

TEST_F(HKPages, RequestsConvertTheSideAndRemapDates) {
  struct Case {
    const char* page;
    std::vector<std::string> row;
    const char* param;
    const char* sent;
  } cases[] = {
      {"CXMLParser_HKOrder", {"0", "00700", "0", "3"}, "p3", "MB"},
      {"CXMLParser_HKOrder", {"0", "00700", "0", "7"}, "p3", ""},
      {"CXMLParser_HKOrder", {"0", "00700", "0", "x"}, "p3", ""},
      {"CXMLParser_HKModifyOrder", {"", "", "", "", "", "", "", "2"}, "p7", "S"},
      {"CXMLParser_HKCancelPreDelete", {"", "", "", "", "", "", "6"}, "p6", "OS"},
      {"CXMLParser_HKHisMatch", {"a", "b", "c", "d"}, "p0", "0"},
      {"CXMLParser_HKHisMatch", {"a", "b", "c", "d"}, "p2", "b"},
      {"CXMLParser_HKHisMatch", {"a", "b", "c", "d"}, "p3", "d"},
  };
  for (const Case& c : cases) {
    Rows rows;
    CStringArray* row = rows.Add(c.row);
    auto page = Make(c.page);
    ASSERT_NE(page, nullptr) << c.page;
    std::string body = request_.Body(*page, rows, nullptr);
    EXPECT_EQ(Param(body, c.param), c.sent) << c.page << " " << c.param;
    EXPECT_GE(row->GetSize(), static_cast<INT_PTR>(c.row.size()));
  }
  // A row without the converted value (or the three dates) is refused before anything is sent.
  struct Short { const char* page; std::vector<std::string> row; } shorts[] = {
      {"CXMLParser_HKOrder", {"0", "00700", "0"}},
      {"CXMLParser_HKModifyOrder", {"0", "", "", "", "", "", ""}},
      {"CXMLParser_HKQueryHisOrder", {"a", "b"}},
  };
  for (const Short& c : shorts) {
    Rows rows;
    rows.Add(c.row);
    auto page = Make(c.page);
    EXPECT_ANY_THROW(request_.Body(*page, rows, nullptr)) << c.page;
  }
  // The order password rule at level 0; the query pages send u4 at level 1 only.
  Rows rows;
  rows.Add({"0", "00700", "0", "1"});
  auto order = Make("CXMLParser_HKOrder");
  EXPECT_NE(Param(request_.Body(*order, rows, nullptr, 0), "u4"), "<absent>");
  auto positions = Make("CXMLParser_HKRtPosition", 1);
  EXPECT_EQ(Param(request_.Body(*positions, rows, nullptr, 0), "u4"), "<absent>");
  EXPECT_NE(Param(request_.Body(*positions, rows, nullptr, 1), "u4"), "<absent>");
}

TEST_F(HKPages, MultiRowOrdersSendEachRowConvertedAndReportRejectedRowsInTheirRecords) {
  // p0 the row count, then one row a parameter, its values joined with "|", each with its side
  // letters (value 4 of an order, value 6 of a cancel).
  struct Case {
    const char* page;
    std::vector<std::string> first, second;
    const char* p1;
    const char* p2;
    const char* firstSide;
  } cases[] = {
      {"CXMLParser_HKMultiOrder", {"0", "00700", "0", "10", "1"}, {"0", "00005", "0", "20", "4"}, "0|00700|0|10|B",
       "0|00005|0|20|MS", "B"},
      {"CXMLParser_HKMultiCancelOrder", {"a", "b", "c", "d", "e", "f", "2"}, {"a", "b", "c", "d", "e", "f", "9"},
       "a|b|c|d|e|f|S", "a|b|c|d|e|f|", "S"},
  };
  for (const Case& c : cases) {
    Rows rows;
    CStringArray* first = rows.Add(c.first);
    rows.Add(c.second);
    auto page = Make(c.page);
    ASSERT_NE(page, nullptr) << c.page;
    const std::string body = request_.Body(*page, rows, nullptr);
    EXPECT_EQ(Param(body, "p0"), "2") << c.page;
    EXPECT_EQ(Param(body, "p1"), c.p1) << c.page;
    EXPECT_EQ(Param(body, "p2"), c.p2) << c.page;
    EXPECT_STREQ(first->GetAt(static_cast<INT_PTR>(c.first.size()) - 1), c.firstSide)
        << "the caller's row holds the letters afterwards";
  }
  // A rejected row stands among accepted ones; the answer as a whole succeeds. The record's
  // fields stand in the order written: the table's, then the hook's.
  auto multi = Make("CXMLParser_HKMultiOrder");
  PageRun run = RunAnswer(*multi, Answer("<Row ErrCode='E1' OrderNo='1' Mode='3'/>"
                                         "<Row ErrCode='' ErrMsg='' Type='t' OrderNo='2' OID='o' TDate='d'/>"));
  ASSERT_TRUE(run.ok) << run.xml;
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0][0], "8200");
  EXPECT_EQ(run.records[0][7], "3");
  EXPECT_EQ(run.records[1][0], "0");
  EXPECT_EQ(run.records[1][7], "0");
  EXPECT_EQ(run.records[1].order, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 7}));
  auto cancelPre = Make("CXMLParser_HKCancelPreDelete");
  EXPECT_FALSE(RunAnswer(*cancelPre, Answer("<Row OrderNo='1'/>")).records[0].Has(3)) << "no type field";
}

TEST_F(HKPages, RowHooks) {
  struct Case {
    const char* page;
    const char* attrs;
    int field;
    const char* value;
  } cases[] = {
      {"CXMLParser_HKOrder", "OrderNo='1'", 4, "0"},
      {"CXMLParser_HKMultiCancelOrder", "ErrMsg='x'", 0, "8200"},
      {"CXMLParser_HKMultiCancelOrder", "ErrMsg='x'", 3, "0"},
      {"CXMLParser_HKMultiOrder", "OrderNo='1'", 0, "0"},
      {"CXMLParser_HKMatch", "Price='12.5' Qmatched='400'", 7, "5000.00"},
      {"CXMLParser_HKMatch", "MatchTime='1015001'", 10, "101500"},
      {"CXMLParser_HKMatch", "MatchTime='93000'", 10, "93000"},
      {"CXMLParser_HKMatch", "UpdateTime='20240305 101500123'", 19, "101500"},
      {"CXMLParser_HKQueryAll", "IsPreOrder='y'", 24, "1"},
      {"CXMLParser_HKQueryAll", "IsPreOrder='N'", 24, "0"},
      {"CXMLParser_HKQueryAll", "CanCancel='Y' CanModify='N' CanCancelPreDelete='Y'", 11, "9"},
      {"CXMLParser_HKQueryAll", "OrderState='5' State='30'", 22, "5"},
      {"CXMLParser_HKQueryHisOrder", "IsPreOrder='Y' Qmatched='5'", 9, "0"},
      {"CXMLParser_HKQueryHisOrder", "Qoriginal='1000' Qnext='400' Qcurrent='600' State='20'", 10, "600"},
      {"CXMLParser_HKQueryHisOrder", "Qoriginal='1000' Qnext='400' Qcurrent='600' State='40'", 10, "400"},
      {"CXMLParser_HKQueryHisOrder", "Qoriginal='1000' Qnext='400' Qcurrent='600' State='98'", 10, "400"},
      {"CXMLParser_HKQueryHisOrder", "Qoriginal='1000' Qnext='400' Qcurrent='600' State='92'", 10, "0"},
      {"CXMLParser_HKQueryHisOrder", "State='92'", 14, "1"},
      {"CXMLParser_HKQueryHisOrder", "State='98'", 14, "0"},
      {"CXMLParser_HKTrans2", "ProdType='fs'", 5, "1"},
      {"CXMLParser_HKTrans2", "ProdType='xx'", 15, ""},
      {"CXMLParser_HKTransEx", "Type='BD'", 15, "3"},
  };
  for (const Case& c : cases) {
    auto page = Make(c.page);
    PageRun run = RunAnswer(*page, Answer(std::string("<Row ") + c.attrs + "/>"));
    ASSERT_EQ(run.records.size(), 1u) << c.page << " " << c.attrs << run.xml;
    EXPECT_EQ(run.records[0][c.field], c.value) << c.page << " " << c.attrs;
  }
  auto transEx = Make("CXMLParser_HKTransEx");
  EXPECT_FALSE(RunAnswer(*transEx, Answer("<Row Type='ZZ'/>")).records[0].Has(15));
  // The brief position form keeps the stock name and the quantities only in its record.
  Status status;
  auto brief = Make("CXMLParser_HKRtPosition", 0);
  PageRun run = RunAnswer(*brief, Answer("<Row StockID='B' StockName='n &amp; m' NowQty='9'/><Row StockID='A'/>"),
                          &status.block);
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0][1], "A");
  EXPECT_FALSE(run.records[1].Has(3));
  EXPECT_STREQ(status.At<TSHKPositionRecord>(1)->At(14), "n & m");
  EXPECT_STREQ(status.At<TSHKPositionRecord>(1)->At(7), "9");
}

TEST_F(HKPages, BankBalanceCookieAndLayouts) {
  // Two balance rows then a cookie: the follow-up request only, the cookie escaped.
  auto first = Make("CXMLParser_HKBankBalance");
  PageRun cookie = RunAnswer(*first,
                             "<Result><Data><Row AID='A' Currency='HKD' Balance='1' BuyingPower='1' ConfirmDate='d' "
                             "ConfirmTime='t'/><Row AID='B' Currency='HKD' Balance='1' BuyingPower='1' ConfirmDate='d' "
                             "ConfirmTime='t'/><Row Cookie='c&amp;&lt;1'/></Data></Result>");
  EXPECT_EQ(cookie.code, 100);
  EXPECT_EQ(cookie.xml.rfind("<Request Cmd='5' SubCmd= '20'>", 0), 0u) << cookie.xml;
  EXPECT_NE(cookie.xml.find("<P0>0</P0>"), std::string::npos);
  EXPECT_NE(cookie.xml.find("<P1>c&amp;&lt;1</P1>"), std::string::npos) << cookie.xml;
  EXPECT_TRUE(cookie.records.empty());

  // Balances: the long layout with the bank summary (all seven, empty without an account row);
  // a row without ConfirmTime keeps what was read; an error row is a record of empty fields.
  auto again = Make("CXMLParser_HKBankBalance");
  PageRun balances = RunAnswer(*again,
                               "<Result ServerTime='s'><Data><Row AID='A' Market='HK' Currency='HKD' Balance='5' "
                               "BuyingPower='4' T1='1' T2='2' T10='10' ConfirmDate='d'/><Row ErrMsg='x' AID='Z'/>"
                               "</Data></Result>");
  ASSERT_EQ(balances.records.size(), 2u) << balances.xml;
  EXPECT_EQ(balances.records[0][1], "HK");
  EXPECT_EQ(balances.records[0][3], "2");
  EXPECT_EQ(balances.records[0][4], "1");
  EXPECT_EQ(balances.records[0][7], "d");
  EXPECT_EQ(balances.records[0][8], "");
  EXPECT_EQ(balances.records[0][18], "10");  // read before the missing ConfirmTime
  EXPECT_EQ(balances.records[1][0], "");
  EXPECT_EQ(balances.summary.f.size(), 7u);
  // The follow-up's short layout: no market and no type, 24 fields.
  auto follow = Make("CXMLParser_HKBankBalance2");
  PageRun shortLayout = RunAnswer(*follow, "<Result><Data><Row AID='A' Market='HK' Type='1' Currency='HKD' "
                                           "Balance='5' BuyingPower='4' ConfirmDate='d' ConfirmTime='t' "
                                           "BankID='9'/></Data></Result>");
  ASSERT_EQ(shortLayout.records.size(), 1u);
  EXPECT_EQ(shortLayout.records[0][1], "");
  EXPECT_EQ(shortLayout.records[0][9], "");
  EXPECT_FALSE(shortLayout.records[0].Has(24));
  EXPECT_TRUE(shortLayout.summary.f.empty());
  // The empty form writes nothing; the time-out form always fails; a page error comes first.
  auto empty = Make("CXMLParser_HKBankBalance2Ex");
  PageRun none = RunAnswer(*empty, "<Result><Data><Row AID='A' Currency='H' Balance='1' BuyingPower='1' "
                                   "ConfirmDate='d' ConfirmTime='t'/></Data></Result>");
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.records.empty());
  auto timeOut = Make("CXMLParser_HKBankBalance2Ex2");
  PageRun late = RunAnswer(*timeOut, "<Result><Data/></Result>");
  EXPECT_EQ(late.code, 8200);
  EXPECT_NE(late.xml.find("Time Out"), std::string::npos);
  auto failed = Make("CXMLParser_HKBankBalance2Ex2");
  PageRun error = RunAnswer(*failed, "<Result><Error Code='E1' Msg='m'/></Result>");
  EXPECT_NE(error.xml.find("E1"), std::string::npos);
  auto notXml = Make("CXMLParser_HKBankBalance");
  EXPECT_EQ(RunAnswer(*notXml, "not xml").code, 8200);

  // Requests: the first page sends u0 and the tokens of the first account only; the follow-up
  // sends p0 and p1 of its one row, form-encoded, and nothing for two rows.
  TSAccount second;
  second.u0 = "B2";
  request_.accounts.Add(&second);
  Rows none2;
  CXMLParser_HKBankBalance firstPage(CXMLParser_HKBankBalance::kFirst);
  firstPage.ComposeRequest(0, "http://h/", &request_.accounts, nullptr, &none2.rows, nullptr);
  EXPECT_EQ(firstPage.GetUrl(), "http://h/eHKBankBalance.aspx");
  EXPECT_EQ(Param(firstPage.GetBody(), "u0"), "A1");
  EXPECT_EQ(Param(firstPage.GetBody(), "u4"), "<absent>");
  EXPECT_NE(Param(firstPage.GetBody(), "t1"), "<absent>");
  Rows one;
  one.Add({"0", "c&p2=x"});
  CXMLParser_HKBankBalance followPage(CXMLParser_HKBankBalance::kFollowUp);
  followPage.ComposeRequest(0, "http://h/", &request_.accounts, nullptr, &one.rows, nullptr);
  EXPECT_EQ(Params(followPage.GetBody()).size(), 2u);
  EXPECT_EQ(Param(followPage.GetBody(), "p1"), "c&p2=x");
  one.Add({"0", "d"});
  followPage.ComposeRequest(0, "http://h/", &request_.accounts, nullptr, &one.rows, nullptr);
  EXPECT_EQ(followPage.GetBody(), "");
}

}  // namespace
