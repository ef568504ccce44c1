/*
 * Pins the text CTradeResultWriter produces, mostly as whole documents compared byte for byte,
 * because white space and element order are part of what the caller gets. Each test fills a writer
 * through its setters and renders it with Xml. The cases cover the normal result, errors,
 * ready-made XML, order blocks, the request echo and the status block that is filled alongside.
 */
#include "tsholm/xml/CTradeResultWriter.h"

#include <gtest/gtest.h>

#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/CTextBuffer.h"

namespace {

// Returns a copy, because the text belongs to the local buffer.
std::string Xml(const CTradeResultWriter& w) {
  CTextBuffer buffer(1024, 1024);
  w.WriteXml(buffer);
  return buffer.GetText();
}

const char kHead[] = "<?xml version='1.0' encoding='big5' ?>\r\n";

// The three blanks before F0 are two from the Record tag and one from the field piece; the two
// before "/>" are one from each side.
TEST(ResultXml, WorkedExampleByteForByte) {
  CTradeResultWriter w;
  w.AddRecord({"2330", "10"});
  EXPECT_EQ(Xml(w), std::string(kHead) +
                        "<Result Code='0'>\r\n"
                        "\t<Data>\r\n"
                        "\t\t<ServerTime></ServerTime>\r\n"
                        "\t\t<Records>\r\n"
                        "\t\t\t<Record   F0='2330'  F1='10'  />\r\n"
                        "\t\t</Records>\r\n"
                        "\t</Data>\r\n"
                        "</Result>");
  EXPECT_EQ(w.GetResultKind(), 1);
}

TEST(ResultXml, OnlyBig5LeavesInADocumentThatDeclaresBig5) {
  // Each value goes in both as the description, escaped when set, and as a record field, escaped
  // when written, so both routes must give the same bytes.
  struct Case {
    std::string value, written;
  } cases[] = {
      {"\xA4\xA4\xA4\xE5", "\xA4\xA4\xA4\xE5"},  // two Big5 characters stay
      {"\xA4\x40x", "\xA4\x40x"},              // a trail byte in the ASCII range
      {"a\x81", "a?"},                           // a lead byte cut off at the end
      {"\x81 b", "? b"},                          // a lead byte without its trail
      {"\x80\xFF", "??"},                         // bytes Big5 never uses
      {"\x81'", "?&apos;"},                       // the byte after a bad lead is its own
      {"t\x01\x1Fu\tv", "t??u\tv"},               // controls XML does not allow
  };
  for (const Case& c : cases) {
    CTradeResultWriter w;
    w.SetDesc(c.value);
    w.AddRecord({c.value});
    // Without a code other than 0 there would be no Error block and so no Desc to find. It may be
    // set last, since the code is looked at only while writing.
    w.SetCode(8200, 0);
    std::string xml = Xml(w);
    EXPECT_NE(xml.find("<Desc>" + c.written + "</Desc>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("F0='" + c.written + "'"), std::string::npos) << xml;
  }
  // The raw blocks a page hands over are held to the same rule.
  CTradeResultWriter w;
  // The quote after the bad byte must survive; if it were swallowed as a trail byte, the attribute
  // would never close.
  w.SetInfoXml("<Info k='\xFE'/>");
  EXPECT_NE(Xml(w).find("<Info k='?'/>"), std::string::npos);
}

TEST(ResultXml, ErrorBlockSummaryDetailsAndEscaping) {
  CTradeResultWriter w;
  w.SetCode(8200, 1);
  w.SetErrCodeText("8200");
  w.SetDesc("a<b");
  w.SetServerTime("20240315 <1>");
  w.SetSummary({"S&P"});
  w.AddRecord({"O'Neil & Co"});
  w.AddRecord({"1101", "5"});
  // Details go to the newest record, so 1101 gets an open tag and the first record still closes
  // itself.
  w.AddDetail({"a"});
  EXPECT_EQ(Xml(w), std::string(kHead) +
                        "<Result Code='8200'>\r\n"
                        "\t<Error>\r\n"
                        "\t\t<ErrCode>8200</ErrCode>\r\n"
                        "\t\t<Desc>a&lt;b</Desc>\r\n"
                        "\t\t<ClientError>1</ClientError>\r\n"
                        "\t</Error>\r\n"
                        "\t<Data>\r\n"
                        "\t\t<ServerTime>20240315 &lt;1&gt;</ServerTime>\r\n"
                        "\t\t<Summary   F0='S&amp;P'  />\r\n"
                        "\t\t<Records>\r\n"
                        "\t\t\t<Record   F0='O&apos;Neil &amp; Co'  />\r\n"
                        "\t\t\t<Record   F0='1101'  F1='5'  >\r\n"
                        "\t\t\t\t<Detail  F0='a'  />\r\n"
                        "\t\t\t</Record>\r\n"
                        "\t\t</Records>\r\n"
                        "\t</Data>\r\n"
                        "</Result>");
  EXPECT_EQ(w.GetResultKind(), 0);

  CTradeResultWriter empty;
  // With only a code set, the Error children are written empty, while Summary and Records are left
  // out altogether.
  empty.SetCode(8200, 0);
  EXPECT_EQ(Xml(empty), std::string(kHead) +
                            "<Result Code='8200'>\r\n\t<Error>\r\n\t\t<ErrCode></ErrCode>\r\n\t\t<Desc></Desc>\r\n"
                            "\t\t<ClientError>0</ClientError>\r\n\t</Error>\r\n"
                            "\t<Data>\r\n\t\t<ServerTime></ServerTime>\r\n\t</Data>\r\n</Result>");
}

// The ready-made texts win over the record and summary added as lists. Their order in the output
// is fixed as Info, Summary, Records, whatever the order of the calls here.
TEST(ResultXml, RawTextsReplaceTheirElements) {
  CTradeResultWriter w;
  w.AddRecord({"lost"});
  w.SetRecordsXml("<Records><Record F0='x'  /></Records>");
  w.SetInfoXml("<Info><Data a='1'/></Info>");
  w.SetSummary({"gone"});
  w.SetSummaryXml("<Summary F0='s'  />");
  EXPECT_EQ(Xml(w), std::string(kHead) +
                        "<Result Code='0'>\r\n\t<Data>\r\n\t\t<ServerTime></ServerTime>\r\n"
                        "<Info><Data a='1'/></Info><Summary F0='s'  /><Records><Record F0='x'  /></Records>"
                        "\t</Data>\r\n</Result>");
}

TEST(ResultXml, OrderBlocksKeepLongValuesAndDropEmptyBlocks) {
  CTradeResultWriter w;
  w.AddOrderBlock("A1", "S");
  // The rows are reached through the last block, so this has to happen before the next block is
  // added. The 3000 characters must come out uncut.
  w.GetLastBlockRows()->push_back({"O'K", std::string(3000, 'v')});
  w.AddOrderBlock("A2", "F");  // no rows: left out
  std::string xml = Xml(w);
  EXPECT_NE(xml.find("\t\t<ServerTime></ServerTime>\r\n<OrderBlocks>\r\n<OrderBlock id='A1' mk='S'>\r\n"
                     "<Record  F0='O&apos;K'  F1='" +
                         std::string(3000, 'v') + "'  />\r\n</OrderBlock>\r\n</OrderBlocks>\r\n\t</Data>\r\n"),
            std::string::npos);
  EXPECT_EQ(xml.find("A2"), std::string::npos);

  CTradeResultWriter allEmpty;
  allEmpty.AddOrderBlock("A", "S");
  // With nothing but empty blocks, the OrderBlocks element is still written, with no block in it.
  EXPECT_NE(Xml(allEmpty).find("<OrderBlocks>\r\n</OrderBlocks>\r\n"), std::string::npos);
  CTradeResultWriter none;
  EXPECT_EQ(none.GetLastBlockRows(), nullptr);
}

TEST(ResultXml, RequestEcho) {
  // Two parameters are only the command numbers and leave a count of 0. With four, the last two
  // become P0 and P1, escaped.
  struct Case { TSTextList params; std::string expect; } cases[] = {
      {{"7", "2"},
       "<Request Cmd='7' SubCmd= '2'>\r\n\t<ParametersArray Count='1'>\r\n\t\t<Parameters Count='0'>\r\n"
       "\t\t</Parameters>\r\n\t</ParametersArray>\r\n</Request>\r\n"},
      {{"1", "0", "a", "b<"},
       "<Request Cmd='1' SubCmd= '0'>\r\n\t<ParametersArray Count='1'>\r\n\t\t<Parameters Count='2'>\r\n"
       "\t\t\t<P0>a</P0>\r\n\t\t\t<P1>b&lt;</P1>\r\n\t\t</Parameters>\r\n\t</ParametersArray>\r\n</Request>\r\n"},
  };
  for (const Case& c : cases) {
    CTradeResultWriter w;
    // Code 100 selects the echo in WriteXml, which then has neither the XML head nor a Result
    // element.
    w.SetRequestEcho(100, c.params);
    EXPECT_EQ(Xml(w), c.expect);
    EXPECT_EQ(w.GetResultKind(), 2);
  }
}

TEST(ResultXml, StatusBlockAndReset) {
  TSStatusBlock status;
  CTradeResultWriter w;
  // Attached before the other setters, as only later calls reach the block. The writer keeps a
  // plain pointer, so the block must live as long as it is used.
  w.SetStatusBlock(&status);
  w.SetCode(8200, 1);
  w.SetErrCodeNumber(8200);
  w.SetDesc("x&y");
  w.SetServerTime("20240315 093000");
  w.SetResetTime("240315", "020000");
  // A block without entries gives null even for -1, which otherwise means the last entry.
  EXPECT_EQ(w.GetStatusBlockEntry(-1), nullptr);
  w.AddStatusBlockEntry();
  w.AddStatusBlockEntry();
  EXPECT_STREQ(status.Code, "8200");
  EXPECT_STREQ(status.ClientError, "1");
  EXPECT_STREQ(status.ErrCode, "8200");
  // The block holds the escaped form, the same text the Desc element would hold.
  EXPECT_STREQ(status.Desc, "x&amp;y");
  EXPECT_STREQ(status.ServerTime, "20240315 093000");
  EXPECT_STREQ(status.ResetDate, "240315");
  EXPECT_STREQ(status.ResetClock, "020000");
  ASSERT_EQ(status.Entries.GetSize(), 2);
  EXPECT_EQ(w.GetStatusBlockEntry(0), status.Entries.GetAt(0));
  EXPECT_EQ(w.GetStatusBlockEntry(-1), status.Entries.GetAt(1));
  // An index past the end falls back to the last entry instead of failing.
  EXPECT_EQ(w.GetStatusBlockEntry(9), status.Entries.GetAt(1));

  w.SetInfoXml("<Info/>");
  w.AddRecord({"r"});
  // After this the code, texts and records are back to empty, while the reset time and the
  // ready-made Info text are still there.
  w.Reset();
  EXPECT_EQ(w.GetCode(), 0);
  EXPECT_TRUE(w.GetErrCode().empty());
  EXPECT_TRUE(w.GetRecords().empty());
  EXPECT_EQ(w.GetResetDate(), "240315");  // kept
  EXPECT_NE(Xml(w).find("<Info/>"), std::string::npos);  // kept
}

}  // namespace
