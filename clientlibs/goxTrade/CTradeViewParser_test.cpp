/*
 * Checks the parser's rows and field readers together with the date, number and symbol helpers of
 * COrderUtil. The first test sends answers of several shapes through ParseXml with one small field
 * table, compares the rows and their XML, and frees them. The second runs short lists of inputs
 * through the helpers, with the readable and the unreadable side by side.
 */
#include "clientlibs/goxTrade/CTradeViewParser.h"

#include <gtest/gtest.h>

#include "clientlibs/goxTrade/COrder.h"

namespace {

// Three fields and the entry with the empty name, at which ParseOneRow stops.
const ViewFieldDef kTable[] = {{0, "AID", 0, 0}, {1, "TDate", 0, 0}, {2, "BS", 0, 0}, {3, "", 0, 0}};

TEST(TradeViewParser, AnswersBecomeRowsByTheFieldTable) {
  struct Case {
    const char* what;
    const char* xml;
    BOOL ok;
    int rows;
    // Compared only when the case expects rows; it is element 1 of the first row, as TDate is
    // entry 1 of the table.
    const char* firstDate;
  } cases[] = {
      {"page rows", "<Result Code='0'><Data><ServerTime>x</ServerTime><Info><Data><Row AID='A1' TDate='20240315'/>"
                    "<Row AID='A2'/></Data></Info></Data></Result>", TRUE, 2, "20240315"},
      {"records", "<Result Code='0'><Data><Records><Record AID='A1' TDate='20240101' BS='S'/></Records></Data></Result>",
       TRUE, 1, "20240101"},
      {"no rows", "<Result Code='0'><Data><ServerTime>x</ServerTime></Data></Result>", TRUE, 0, ""},
      {"failed result", "<Result Code='1'><Error><ErrCode>E1</ErrCode></Error><Data/></Result>", FALSE, 0, ""},
      {"not xml", "<Result Code='0'><Data>", FALSE, 0, ""},
      {"empty", "", FALSE, 0, ""},
  };
  for (const Case& c : cases) {
    CPtrArray rows;
    CStringArray texts;
    EXPECT_EQ(CTradeViewParser::ParseXml(c.xml, kTable, &rows, &texts), c.ok) << c.what;
    // An ASSERT, because a wrong count would make the reads of rows[0] and texts[0] below unsound.
    ASSERT_EQ(rows.GetSize(), c.rows) << c.what;
    EXPECT_EQ(texts.GetSize(), c.rows);
    if (c.rows) {
      auto* first = static_cast<CStringArray*>(rows[0]);
      // The first case's row has no BS attribute, yet it must still have three elements.
      ASSERT_EQ(first->GetSize(), 3);
      EXPECT_STREQ(first->GetAt(1), c.firstDate) << c.what;
      EXPECT_NE(std::string(texts[0].GetString()).find("AID="), std::string::npos);
    }
    CTradeViewParser::FreeRows(&rows);
  }
  CPtrArray rows;
  EXPECT_FALSE(CTradeViewParser::ParseXml("<Result Code='0'/>", nullptr, &rows, nullptr)) << "no table";
}

TEST(TradeViewParser, CodesDatesAndNumbers) {
  // "MB" shows that the whole text is compared and not one letter of it.
  for (auto [text, side] : {std::pair{"B", 'B'}, {"1", 'B'}, {"S", 'S'}, {"2", 'S'}, {"MB", 'N'}, {"", 'N'}})
    EXPECT_EQ(CTradeViewParser::ParseBS(text), side) << text;
  EXPECT_EQ(CTradeViewParser::ParseBS(nullptr), 'N');
  // 2024 is a leap year and 2023 is not; 20241301 has a thirteenth month, and 202403 has no day.
  for (auto [date, ok] : {std::pair{20240229L, TRUE}, {20230229L, FALSE}, {20241301L, FALSE}, {0L, FALSE},
                          {19991231L, TRUE}, {202403L, FALSE}})
    EXPECT_EQ(CTradeViewParser::IsValidDate(date), ok) << date;
  EXPECT_EQ(CTradeViewParser::GetState("30"), 30);
  EXPECT_EQ(CTradeViewParser::GetState("x"), -1);
  EXPECT_EQ(CTradeViewParser::ParseOT("4"), 4);
  EXPECT_EQ(CTradeViewParser::ParseOT(""), 0);
  // 93000 is 09:30:00 as a number, without its leading zero; the milliseconds 123 do not count.
  EXPECT_EQ(CTradeViewParser::ParseCreateDT("20240315 093000123"), COrderUtil::ConvertTime(20240315, 93000));
  EXPECT_EQ(CTradeViewParser::ParseCreateDT("20240315093000"), 0);
  // 126000 would be 12:60:00.
  EXPECT_EQ(COrderUtil::ConvertTime(20240315, 126000), 0);

  struct Num {
    const char* text;
    // -1 keeps the decimals of the text; 0 or more rounds to that many. 999.996 carries over into
    // a new thousands group, -0.001 loses its sign when it rounds to zero, and a text that is no
    // number comes back unchanged.
    int decimals;
    const char* shown;
  } numbers[] = {{"1234567", -1, "1,234,567"}, {"-1234.5", -1, "-1,234.5"}, {"1234.567", 2, "1,234.57"},
                 {"999.996", 2, "1,000.00"},   {"12", 0, "12"},             {"abc", 2, "abc"},
                 {"", -1, ""},                 {"-0.001", 2, "0.00"}};
  for (const Num& n : numbers) EXPECT_STREQ(COrderUtil::ConvertNumber(n.text, n.decimals), n.shown) << n.text;
  CString a, b;
  // The combined id must split back into the two legs it was made from. The bad ones below have no
  // separator, an empty leg or a separator too many.
  EXPECT_TRUE(COrderUtil::FutureMID2TwoID(COrderUtil::MakeFutureMProdID("TXF", "TXG"), &a, &b));
  EXPECT_STREQ(a, "TXF");
  EXPECT_STREQ(b, "TXG");
  for (const char* bad : {"TXF", "/TXG", "TXF/", "A/B/C"}) EXPECT_FALSE(COrderUtil::FutureMID2TwoID(bad, &a, &b)) << bad;
  EXPECT_STREQ(COrderUtil::FormatSymbolString("2330", "TSMC", 1), "2330 TSMC");
  EXPECT_STREQ(COrderUtil::FormatSymbolString("2330", "", 0), "2330");
  // Halves round away from zero on both sides.
  EXPECT_EQ(COrderUtil::Double2Long(57.5), 58);
  EXPECT_EQ(COrderUtil::Double2Long(-57.5), -58);
}

}  // namespace
