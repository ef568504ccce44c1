// The field maps of the list pages, one table per page: each attribute of an answer Row lands in
// its Record field, and the fields a page derives hold what it derives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSPageFactory.h"

namespace {

using namespace pagetest;

struct Map {
  const char* page;
  std::vector<std::pair<const char*, int>> fields;  // attribute -> Record field
};

std::vector<std::pair<const char*, int>> InOrder(std::initializer_list<const char*> names, int first = 0) {
  std::vector<std::pair<const char*, int>> out;
  for (const char* n : names) out.emplace_back(n, first++);
  return out;
}

std::vector<std::pair<const char*, int>> Join(std::initializer_list<std::vector<std::pair<const char*, int>>> parts) {
  std::vector<std::pair<const char*, int>> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Map kMaps[] = {
    {"CXMLParser_QueryUnderwriting",
     InOrder({"StockID",  "StockName", "StockType", "TDate",  "OID",   "Status", "Msg",    "Memo",
              "CanOrder", "CanCancel", "Price",     "Price2", "Qty1",  "Qty2",   "Qty3",   "Date1",
              "Date2",    "Date3",     "Date4",     "Date5",  "Date6", "Date7",  "Broker", "CancelQty"})},
    {"CXMLParser_ListUnderwriting",
     InOrder({"StockID", "StockName", "StockType", "Price", "Price2", "Qty1", "Qty2", "Qty3", "Date1", "Date2", "Date3",
              "Date4", "Date5", "Date6", "Broker", "CancelQty"})},
    {"CXMLParser_BankBalance",
     Join({InOrder({"AID", "TDate"}), InOrder({"Withdraw", "Deposit", "Note", "Amount", "Remark"}, 4)})},
    {"CXMLParser_BankBalanceEx", InOrder({"AID", "Note", "Amount", "BankAccount"})},
    {"CXMLParser_PositionListRent",
     InOrder({"Type",           "TDate",        "StockID",     "StockName", "Price",     "Qty",       "UnQty",
              "Rent",           "UnRent",       "fee1",        "fee2",      "unfee1",    "unfee2",    "Retio",
              "refPrice",       "ExpectTax",    "FuturePoint", "OrderNo",   "SeqNo",     "PayDate",   "ExpireDate",
              "MargincallDate", "MaturityDate", "DifferAmt",   "ExpectInt", "MarginInt", "AssureInt", "DepositValue"})},
    {"CXMLParser_PositionList",
     InOrder({"TDate", "AID", "Type", "StockID", "StockName", "MatchQty", "Price", "Ratio", "TotalRatio", "CRAmount",
              "DBAmount", "DBGuarantee", "Qty", "CRQty", "DBQty"})},
    {"CXMLParser_PayMoney", InOrder({"TDate", "PayDate", "NetPay"})},
    {"CXMLParser_RtTrans",
     Join({InOrder({"TransNo", "OrderNo", "TDate", "StockID", "StockName", "TT", "OT"}),
           InOrder({"Qty", "Price", "MatchAMT", "Fee", "Tax", "Interest", "DBGuarantee", "CRDBAmount", "DBFee", "Net"},
                   8)})},
    {"CXMLParser_Trans",
     Join({{{"TDate", 0}, {"StockID", 2}, {"TT", 3}},
           InOrder({"OT", "Qty", "Price", "F2", "F3", "F1", "Net", "F8", "F6"}, 5),
           InOrder({"F5", "F10", "F13", "StockName", "ChargeNo", "F4", "PayDate", "PayDate2", "CID", "EraseDate",
                    "EraseSeqNo", "SID", "OrgTDate", "TakeDate", "DayTradeGain", "InAmt", "OutAmt", "Source"},
                   15)})},
    {"CXMLParser_TransEx",
     InOrder({"TDate", "StockID", "StockName", "TT", "OrderNo", "Qty", "Price", "Fee", "BuyAMT", "SellAMT", "Tax",
              "Interest", "DBGuarantee", "CRDBAmount", "DBFee", "Net", "DayTradeAmount", "Note", "PayDate"})},
    {"CXMLParser_TransMoney", InOrder({"T", "BAcc", "BFee", "BNet", "SAcc", "SFee", "STax", "SNet"})},
    {"CXMLParser_TransMoneyEx", InOrder({"TDate", "PayDate", "TakeDate", "BAcc", "BFee", "BNet", "SAcc", "SFee", "STax",
                                         "SNet", "Gains", "T", "Net"})},
    {"CXMLParser_UnGains",
     Join({InOrder({"TDate", "StockID", "StockName", "TT", "OT"}),
           InOrder({"InfoQty", "Qty",    "WQty",  "avgCost",    "Benefit",    "CustName",    "MachAcc",
                    "Fee",     "Tax",    "SCost", "ModifyTime", "ModifyDate", "ModifyTime2", "ModifyCost",
                    "Cramt",   "Crrate", "Dnamt", "Gtamt",      "Dnint",      "Gtint",       "Bcost",
                    "Mrate",   "Amt",    "Price", "CmioAmt",    "CRSelfAmt"},
                   6)})},
    {"CXMLParser_HisMatch",
     Join({InOrder({"TDate", "TT", "StockID"}), InOrder({"OT", "Price", "Qmatched", "MatchAMT"}, 4),
           InOrder({"Source", "CID", "OMID", "OID", "OrderNo", "AID", "StockName", "Fee", "Tax", "Interest",
                    "DBGuarantee", "CRDBAmount", "DBFee", "BuyAMT", "SellAMT", "Net", "Note", "Flag"},
                   9)})},
    {"CXMLParser_HisMatchEx", Join({InOrder({"TDate", "TT", "StockID"}), InOrder({"OT", "Price", "Qmatched"}, 4),
                                    InOrder({"Source", "CID", "OMID", "OID", "OrderNo", "AID"}, 9)})},
    {"CXMLParser_ModifyTrans",
     Join({InOrder({"CreateDate", "MatchDate", "OrderNo", "TransOID", "StockID", "StockName"}),
           InOrder({"MatchQty", "MatchAMT", "OT", "SFID", "OrgMatchQty", "OrgMatchAMT", "OrgOT", "OrgSFID"}, 7)})},
    {"CXMLParser_Gains", Join({InOrder({"TDate", "AID", "StockID", "StockName", "OrderNo", "TT", "OT"}),
                               InOrder({"Qty", "Price", "Fee", "Tax", "Bcost", "Scost", "Benefit", "Custname"}, 8)})},
    {"CXMLParser_Iavg", InOrder({"ErrCode", "ErrMsg"}, 1)},
    {"CXMLParser_QueryHisOrder", Join({InOrder({"TDate", "TT", "StockID"}),
                                       InOrder({"OT", "PriceType", "Price", "Qoriginal", "OrderNo", "Qmatched"}, 4),
                                       {{"Source", 11}},
                                       InOrder({"StateMsg", "MatchPrice", "CodeMsg", "Code", "PayType"}, 15),
                                       {{"ReplaceNo", 21}}})},
    {"CXMLParser_Match2", Join({InOrder({"TDate", "TT", "StockID"}),
                                InOrder({"OT", "Price", "Qmatched"}, 4),
                                {{"OrderNo", 8}},
                                InOrder({"Fee", "Tax", "AID", "OID", "OMID", "StockName", "Source", "CID"}, 11)})},
};

TEST(FieldMaps, EveryAttributeLandsInItsField) {
  for (const Map& m : kMaps) {
    std::string row = "<Row";
    for (const auto& [name, field] : m.fields) row += std::string(" ") + name + "='v" + name + "'";
    row += "/>";
    std::unique_ptr<CXMLParser> page = CreateStockPage(m.page, 0);
    ASSERT_NE(page, nullptr) << m.page;
    PageRun run = RunAnswer(*page, Answer(row));
    ASSERT_TRUE(run.ok) << m.page << run.xml;
    ASSERT_EQ(run.records.size(), 1u) << m.page;
    for (const auto& [name, field] : m.fields)
      EXPECT_EQ(run.records[0][field], std::string("v") + name) << m.page << " " << name;
    // A Row without any attribute still writes every mapped field, empty.
    run = RunAnswer(*page, Answer("<Row/>"));
    ASSERT_EQ(run.records.size(), 1u) << m.page;
    for (const auto& [name, field] : m.fields) EXPECT_TRUE(run.records[0].Has(field)) << m.page << " " << name;
  }
}

struct Derived {
  const char* page;
  const char* row;
  std::vector<std::pair<int, const char*>> expect;  // field -> value ("<absent>" for not written)
};

const Derived kDerived[] = {
    {"CXMLParser_BankBalance", "<Row CreateTime='20240315 093000'/>", {{2, "20240315"}, {3, "093000"}}},
    {"CXMLParser_BankBalance", "<Row CreateTime='20240315 093000123'/>", {{2, "20240315"}, {3, "093000"}}},
    {"CXMLParser_BankBalance", "<Row CreateTime='2024-03-15 09:30'/>", {{2, ""}, {3, ""}}},
    {"CXMLParser_BankBalance", "<Row CreateTime='2024 315 093000'/>", {{2, ""}, {3, ""}}},  // a blank before the date's end
    {"CXMLParser_RtTrans", "<Row BS='OS'/>", {{7, "6"}}},
    {"CXMLParser_RtTrans", "<Row BS='b'/>", {{7, ""}}},
    {"CXMLParser_Trans", "<Row F7='10' F9='20' F1='x' BS='MB'/>", {{14, "30"}, {1, ""}, {4, "3"}, {10, "x"}}},
    {"CXMLParser_Trans", "<Row/>", {{14, "0"}, {1, ""}}},
    {"CXMLParser_UnGains", "<Row BS='S'/>", {{5, "2"}}},
    {"CXMLParser_UnGains", "<Row/>", {{5, ""}}},
    {"CXMLParser_HisMatch", "<Row BS='B' MatchTime='093000123'/>", {{3, "1"}, {8, "093000123"}}},
    {"CXMLParser_HisMatchEx",
     "<Row BS='MS' MatchTime='093000123' Price='12.5' Qmatched='2000'/>",
     {{3, "4"}, {8, "093000"}, {7, "25000.00"}}},
    {"CXMLParser_ModifyTrans", "<Row BS='S'/>", {{6, "2"}}},
    {"CXMLParser_Gains", "<Row BS='OB'/>", {{7, "5"}}},
    {"CXMLParser_Iavg", "<Row/>", {{0, "0"}}},
    {"CXMLParser_Iavg", "<Row ErrMsg='x'/>", {{0, "8200"}}},
    {"CXMLParser_Match2",
     "<Row MatchTime='093000' Price='12.5' Qmatched='2000' TDate='20240315'/>",
     {{10, "093000"}, {19, "093000.000"}, {7, "25000.00"}, {9, "20240315"}}},
    {"CXMLParser_Match2", "<Row MatchTime='093000123'/>", {{10, "093000"}, {19, "093000.123"}, {7, "0.00"}}},
    {"CXMLParser_Match2", "<Row MatchTime='0930'/>", {{10, "0930"}, {19, ""}}},
    {"CXMLParser_QueryHisOrder",
     "<Row CreateTime='20240315 093000' BS='S' State='95' Qoriginal='10' Qcurrent='4' Cond='IOC'/>",
     {{12, "20240315"}, {13, "093000.000"}, {3, "2"}, {14, "1"}, {10, "0"}, {20, "2"}}},
    {"CXMLParser_QueryHisOrder",
     "<Row State='97' Qoriginal='10' Qcurrent='4'/>",
     {{12, "<absent>"}, {14, "0"}, {10, "6"}, {20, "99"}}},
};

TEST(FieldMaps, DerivedFields) {
  for (const Derived& d : kDerived) {
    std::unique_ptr<CXMLParser> page = CreateStockPage(d.page, 0);
    PageRun run = RunAnswer(*page, Answer(d.row));
    ASSERT_EQ(run.records.size(), 1u) << d.page << d.row;
    for (const auto& [field, value] : d.expect)
      EXPECT_EQ(run.records[0][field], value) << d.page << d.row << " F" << field;
  }
}

TEST(FieldMaps, SortedPagesComeNewestFirst) {
  struct Case {
    const char* page;
    const char* rows;
    std::vector<const char*> firstFields;  // F0 of the Records, in order
  } cases[] = {
      {"CXMLParser_HisMatch",
       "<Row TDate='20240314' MatchTime='100000'/><Row TDate='20240315' MatchTime='090000'/>"
       "<Row TDate='20240315' MatchTime='093000'/>",
       {"20240315", "20240315", "20240314"}},
      {"CXMLParser_QueryHisOrder",
       "<Row TDate='a' CreateTime='20240315 090000001'/><Row TDate='b' CreateTime='20240315 090000002'/>"
       "<Row TDate='c'/>",
       {"b", "a", "c"}},  // milliseconds count on this page; no time is the oldest
  };
  for (const Case& c : cases) {
    std::unique_ptr<CXMLParser> page = CreateStockPage(c.page, 0);
    PageRun run = RunAnswer(*page, Answer(c.rows));
    ASSERT_EQ(run.records.size(), c.firstFields.size()) << c.page;
    for (size_t i = 0; i < c.firstFields.size(); ++i) EXPECT_EQ(run.records[i][0], c.firstFields[i]) << c.page << i;
  }
}

TEST(FieldMaps, SummaryAndInfoPages) {
  std::unique_ptr<CXMLParser> credit = CreateStockPage("CXMLParser_Credit", 0);
  PageRun one = RunAnswer(*credit, Answer("<Row Info0='1' Info1='2' Info2='3' Info4='5'/>"));
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.summary.order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(one.summary[3], "");
  PageRun two = RunAnswer(*credit, Answer("<Row Info0='1'/><Row Info0='2'/>"));
  EXPECT_TRUE(two.ok);
  EXPECT_TRUE(two.summary.f.empty());

  struct Case {
    const char* page;
    const char* answer;
    BOOL ok;
    const char* info;  // expected inside the result, "" for none
  } cases[] = {
      {"CXMLParser_Position", "<Result><Data><Row a='1'><X/></Row></Data></Result>", TRUE,
       "<Info><Data><Row a=\"1\"><X/></Row></Data></Info>"},
      {"CXMLParser_Quota", "<Result><Data/></Result>", TRUE, "<Info><Data/></Info>"},
      {"CXMLParser_Caveator", "<Result/>", FALSE, ""},
      {"CXMLParser_CaveatorGroup", "<Result><Data k='v'/></Result>", TRUE, "<Info><Data k=\"v\"/></Info>"},
      {"CXMLParser_CASignCheck", "<Result><Data Result='0'/></Result>", TRUE, "<Info><Data Result=\"0\"/></Info>"},
      {"CXMLParser_CAStatusCheck", "<Result><Data><CA Type='1' S='a'/><CA Type='' S='b'/><CA S='c'/></Data></Result>",
       TRUE, "<Info><Data><CA Type=\"1\" S=\"a\"/></Data></Info>"},
      {"CXMLParser_CAStatusCheck", "<Result><Data><CA S='c'/></Data></Result>", TRUE, "<Info><Data></Data></Info>"},
      {"CXMLParser_CAStatusCheck", "<Result><Data/></Result>", FALSE, ""},
      {"CXMLParser_AccountStatusHtm", "<Result><Data>&lt;b&gt;x&lt;/b&gt;</Data></Result>", TRUE,
       "<Info><Data><![CDATA[<b>x</b>]]></Data></Info>"},
      {"CXMLParser_QueryAccountHtm", "<Result><Data>a]]&gt;b</Data></Result>", TRUE,
       "<Info><Data><![CDATA[a]]]]><![CDATA[>b]]></Data></Info>"},  // the text cannot end the section
      {"CXMLParser_OrderUnderwriting", "<Result>T</Result>", TRUE, "<Info><Data><![CDATA[T]]></Data></Info>"},
      {"CXMLParser_CancelUnderwriting", "<Result>done</Result>", TRUE, "<Info><Data><![CDATA[done]]></Data></Info>"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CXMLParser> page = CreateStockPage(c.page, 0);
    PageRun run = RunAnswer(*page, c.answer);
    EXPECT_EQ(run.ok, c.ok) << c.page << run.xml;
    if (c.ok) {
      EXPECT_NE(run.xml.find(c.info), std::string::npos) << c.page << run.xml;
    } else {
      EXPECT_EQ(run.code, 8200) << c.page;
    }
  }
}

TEST(FieldMaps, CertificateCheckSendsOnlyItsOwnFields) {
  ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(KeyFile()));
  std::unique_ptr<CXMLParser> page = CreateStockPage("CXMLParser_CASignCheck", 0);
  Request request;
  Rows none;
  EXPECT_EQ(request.Body(*page, none, nullptr), "u6=5&ca0=&ca1=&ca2=&ca3=&ca5=");
  Rows rows;
  rows.Add({"A B"});
  request.ca.CA1 = "s1";
  EXPECT_EQ(request.Body(*page, rows, nullptr), "u1=A+B&u6=5&ca0=&ca1=s1&ca2=&ca3=&ca5=");
  // The underwriting order pages send the password at level 0 too, the list pages only at 1.
  Rows one;
  one.Add({"2330"});
  EXPECT_NE(request.Body(*CreateStockPage("CXMLParser_OrderUnderwriting", 0), one, nullptr).find("u4="),
            std::string::npos);
  EXPECT_EQ(request.Body(*CreateStockPage("CXMLParser_ListUnderwriting", 0), one, nullptr).find("u4="),
            std::string::npos);
}

}  // namespace
