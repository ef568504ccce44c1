#include "tsholm/pages/CXMLParser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sim/brokerage/BrokerageServer.h"
#include "tsholm/net/CTextBuffer.h"
#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/CTradeServiceTransport.h"
#include "tsholm/net/TSExchange.h"
#include "tsholm/net/TSStrings.h"
#include "tsholm/net/TextUtils.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "../..") + "/resources/tsholm/TSKeys.ini";
}

// A page with switches set by the test, and a field map over Row and Subrow sorted by Qty.
class TestPage : public CXMLParser {
 public:
  bool accountList = false, rowList = false, ca = false;
  int parseResult = 1;  // 1 read rows, 0 fail, 2 throw 4008
  std::string GetPageFile() const override { return "eTest.aspx"; }
  BOOL AcceptsAccountList() const override { return accountList; }
  BOOL SendsRowList() const override { return rowList; }
  BOOL SendsCaSignature() const override { return ca; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& node, CTradeResultWriter* result) override {
    if (parseResult == 0) return FALSE;
    if (parseResult == 2) throw static_cast<int>(IDS_TS_E009);
    static const TSFieldMapEntry map[] = {{"Stock", 0, 0, -1}, {"Qty", 0, 1, -1}, {"", 0, -1, -1}};
    static const TSFieldMapEntry details[] = {{"Px", 0, 0, -1}, {"", 0, -1, -1}};
    CAnswerReader reader(true);
    reader.SetSort(this, true, 1);
    if (!reader.ReadRows(node, map, this, CAnswerReader::kModeRecords, details)) return FALSE;
    result->SetRecordsXml(reader.GetRecordsXml());
    return TRUE;
  }
  int CompareRows(const int*, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override {
    int x = std::atoi(GetAttributeOr(a, "Qty", "0").c_str()), y = std::atoi(GetAttributeOr(b, "Qty", "0").c_str());
    return x < y ? -1 : x > y;
  }
  void SetPage(const std::string& name) { SetPageName(name); }
};

std::string Xml(const CTradeResultWriter& w) {
  CTextBuffer buffer(1024, 1024);
  w.WriteXml(buffer);
  return buffer.GetText();
}

CStringArray* Row(std::initializer_list<const char*> values) {
  auto* row = new CStringArray;
  for (const char* v : values) row->Add(v);
  return row;
}

class PageBase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(KeyFile()));
    a_.u0 = "A";
    b_.u0 = "B";
    b_.kind = 2;
    b_.id = "acc'B";
    one_.Add(&a_);
    two_.Add(&a_);
    two_.Add(&b_);
  }
  void TearDown() override {
    for (CPtrArray* rows : {&rows_, &blockRows_})
      for (INT_PTR i = 0; i < rows->GetSize(); ++i) delete static_cast<CStringArray*>(rows->GetAt(i));
  }
  TSAccount a_, b_;
  CPtrArray one_, two_, rows_, blockRows_;
  TSCASign ca_;
  CTradeResultWriter result_;
};

TEST_F(PageBase, WhichPartsOfTheRequestGoOut) {
  rows_.Add(Row({"x", "y|z"}));
  TestPage page;
  std::string body = page.BuildParameters(0, &one_, &ca_, &rows_, &result_, false);
  EXPECT_EQ(body.rfind("u0=A&"), 0u);
  EXPECT_NE(body.find("&p0=x&p1=y%7Cz"), std::string::npos) << body;
  EXPECT_EQ(body.find("u4="), std::string::npos);  // level 0: no password
  EXPECT_NE(page.BuildParameters(1, &one_, &ca_, &rows_, &result_, false).find("&u4="), std::string::npos);

  page.rowList = true;
  body = page.BuildParameters(0, nullptr, &ca_, &rows_, &result_, false);
  EXPECT_EQ(body, "p0=1&p1=x%7Cy%7Cz");

  rows_.Add(Row({"r2"}));
  rows_.Add(Row({"r3"}));
  EXPECT_EQ(page.BuildParameters(0, nullptr, &ca_, &rows_, &result_, false), "p0=3&p1=x%7Cy%7Cz&p2=r2&p3=r3");
  page.rowList = false;
  EXPECT_EQ(page.BuildParameters(0, &two_, &ca_, &rows_, &result_, false), "");  // neither accounts nor rows
  page.accountList = true;
  EXPECT_EQ(page.BuildParameters(0, &two_, &ca_, &rows_, &result_, false).rfind("u0=A%2CB&", 0), 0u);

  page.ca = true;
  ca_.CA0 = "c0";
  EXPECT_EQ(page.BuildParameters(0, nullptr, &ca_, nullptr, &result_, false), "");  // CA1 empty
  ca_.CA1 = "c1";
  EXPECT_EQ(page.BuildParameters(0, nullptr, &ca_, nullptr, &result_, false), "ca0=c0&ca1=c1&ca2=&ca3=&ca5=");
}

TEST_F(PageBase, RowSelection) {
  TestPage page;
  EXPECT_FALSE(page.SetRowList(nullptr));
  EXPECT_FALSE(page.SelectRow(0));
  EXPECT_EQ(page.GetRow(0), nullptr);
  rows_.Add(Row({"a"}));
  rows_.Add(Row({"b"}));
  ASSERT_TRUE(page.SetRowList(&rows_));
  EXPECT_TRUE(page.SelectRow(1));
  EXPECT_EQ(page.GetRow(-1), rows_.GetAt(1));
  EXPECT_FALSE(page.SelectRow(3));
  EXPECT_EQ(page.GetCurrentRow(), -1);
  EXPECT_EQ(page.GetRow(-1), nullptr);
  EXPECT_EQ(page.GetRow(-2), nullptr);
  EXPECT_EQ(page.GetRow(2), nullptr);
}

TEST_F(PageBase, BlockRequestsSkipMissingKeysAndEscapeValues) {
  TSOrderBlock first, second;
  first.accounts.Add(&b_);
  first.rows.Add(Row({"aid1", "2330", "x<y"}));
  first.ca.CA1 = "s&1";
  second.accounts.Add(&a_);
  second.rows.Add(Row({"aid5"}));
  CMapStringToPtr blocks;
  blocks.SetAt("1", &first);
  blocks.SetAt("5", &second);  // count 2: keys 0 and 1 are looked up, 5 never
  TestPage page;
  page.ComposeBlockRequest(0, "http://h/", nullptr, nullptr, &blocks, &result_);
  EXPECT_EQ(page.GetUrl(), "http://h/eTest.aspx");
  std::string p0 = page.GetBody();
  ASSERT_EQ(p0.rfind("p0=", 0), 0u);
  EXPECT_EQ(UrlUnescape(p0.substr(3)),
            "<Result><Data id='acc&apos;B' mk='F'><Row aid='aid1'  p0='2330' p1='x&lt;y' />"
            "<CA0></CA0><CA1>s&amp;1</CA1><CA2></CA2><CA3></CA3><CA5></CA5></Data></Result>");
  for (INT_PTR i = 0; i < first.rows.GetSize(); ++i) delete static_cast<CStringArray*>(first.rows.GetAt(i));
  for (INT_PTR i = 0; i < second.rows.GetSize(); ++i) delete static_cast<CStringArray*>(second.rows.GetAt(i));

  rows_.Add(Row({"v0", "v1"}));
  page.SetPage("eX");
  page.ComposeBlockRequest(0, "s/", &one_, &rows_, nullptr, &result_);
  EXPECT_NE(page.GetBody().find("&p0=v0&p1=v1"), std::string::npos);
}

TEST_F(PageBase, AnswerFrame) {
  struct Case {
    std::string answer;
    int parse;
    BOOL ok;
    int code;
    const char* errCode;
    const char* resetDate;
  } cases[] = {
      {"<Result ServerTime='20240315 090000'/>", 1, TRUE, 0, "", ""},
      {"<Result><Data ResetTime='240315-020000'/></Result>", 1, TRUE, 0, "", "240315"},
      {"<Result><Data ResetTime='2403151-20000'/></Result>", 1, TRUE, 0, "", ""},
      {"<Result><Data ResetTime='24031-020000'/></Result>", 1, TRUE, 0, "", ""},
      {"<Result><Data ResetTime='240315-0200001'/></Result>", 1, TRUE, 0, "", ""},
      {"<Result><Error Code='E1' Msg='bad'/></Result>", 1, FALSE, 8200, "E1", ""},
      {"<Result><Error Code='' Msg=''/></Result>", 1, TRUE, 0, "", ""},
      {"not xml", 1, FALSE, 8200, "8200", ""},
      {"<Other/>", 1, FALSE, 8200, "8200", ""},
      {"<Result><Data/></Result>", 0, FALSE, 8200, "8200", ""},
      {"<Result><Data/></Result>", 2, FALSE, 8200, "8200", ""},
  };
  for (const Case& c : cases) {
    TestPage page;
    page.parseResult = c.parse;
    CTradeResultWriter result;
    TSExchange exchange;
    exchange.answerText = c.answer;
    EXPECT_EQ(page.HandleAnswer(&exchange, &result), c.ok) << c.answer;
    EXPECT_EQ(result.GetCode(), c.code) << c.answer;
    EXPECT_EQ(result.GetErrCode(), c.errCode) << c.answer;
    EXPECT_EQ(result.GetResetDate(), c.resetDate) << c.answer;
    if (!c.ok) {
      EXPECT_EQ(exchange.errorCode, c.code);
    }
  }
  TestPage page;
  page.parseResult = 2;
  CTradeResultWriter result;
  TSExchange exchange;
  exchange.answerText = "<Result/>";
  page.HandleAnswer(&exchange, &result);
  EXPECT_EQ(result.GetDesc(), TSLoadString(IDS_TS_E009));  // the string id the page threw
  EXPECT_EQ(page.GetLotSize("2330", nullptr), 1000);
}

TEST(Convert, CodesAndTimes) {
  EXPECT_EQ(BSCodeToNumber("MS"), "4");
  EXPECT_EQ(BSCodeToNumber("X"), "");
  EXPECT_EQ(BSNumberToCode("6"), "OS");
  EXPECT_EQ(BSNumberToCode("7"), "");
  EXPECT_EQ(CondCodeToNumber("FOK"), 1);
  EXPECT_EQ(CondCodeToNumber(""), 99);
  EXPECT_EQ(CondNumberToCode("2"), "I");
  EXPECT_EQ(ZeroOneToSF("1"), "F");
  EXPECT_EQ(ZeroOneToSF("2"), "");
  std::string date = "d", time = "t";
  EXPECT_FALSE(SplitDateTime("20240315-093000", &date, &time));
  EXPECT_EQ(date, "d");
  EXPECT_TRUE(SplitDateTime("20240315 093000123", &date, &time));
  EXPECT_EQ(date + "|" + time, "20240315|093000");
  EXPECT_TRUE(SplitDateTimeMs("20240315 093000", &date, &time));
  EXPECT_EQ(time, "093000.000");
  EXPECT_TRUE(TimeWithMs("093000123", &time));
  EXPECT_EQ(time, "093000.123");
  EXPECT_FALSE(TimeWithMs("0930", &time));
}

TEST(PageAgainstDouble, RowsAndSubrowsMappedAndSorted) {
  ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(KeyFile()));
  sim::BrokerageConfig config;
  config.keysFile = KeyFile();
  config.gzipAnswers = true;
  sim::BrokerageServer server(config);
  ASSERT_TRUE(server.Start());
  server.SetPageAnswer("eTest",
                       "<Result ServerTime='S'><Data>"
                       "<Row Stock='2330' Qty='10'/>"
                       "<Row Stock='1101' Qty='5'><Detail><Subrow Px='a'/><Subrow/></Detail></Row>"
                       "<Row Qty='1'/>"
                       "</Data></Result>");
  TestPage page;
  CTradeResultWriter result;
  page.ComposeRequest(0, server.ServerUrl("query"), nullptr, nullptr, nullptr, &result);
  CTradeServiceTransport transport(TRUE, FALSE, "");
  TSExchange exchange;
  exchange.url = page.GetUrl();
  exchange.body = page.GetBody();
  exchange.timeout = 5;
  exchange.encrypt = true;
  ASSERT_TRUE(transport.Exchange(exchange)) << exchange.errorMessage;
  ASSERT_TRUE(page.HandleAnswer(&exchange, &result));
  std::string xml = Xml(result);
  // Sorted ascending by Qty; the row without Stock is dropped; the Subrow without Px too.
  EXPECT_NE(xml.find("\t\t<ServerTime>S</ServerTime>\r\n<Records><Record F0='1101' F1='5'  >"
                     "<Detail F0='a'  /></Record><Record F0='2330' F1='10'  /></Records>\t</Data>"),
            std::string::npos)
      << xml;
  server.Stop();
}

}  // namespace
