// Converted order and fill reports written as report lines (stock, futures, two legs) and read
// back as the match-report records.
#include "miratholm/marquee/MatchReportFeed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/marquee/MatchReportMarquee.h"
#include "platform/user/user_testutil.h"

namespace {

// Expected labels are read from the string table at run time, so the comparisons don't depend on
// their wording; an ID the table lacks gives an empty string.
std::string S(UINT id) { return std::string((LPCSTR)LoadMarqueeString(id)); }

// Builds the time_t whose local wall-clock reading is the given one. PutTime converts back with
// localtime_r, so the expected times hold in whatever time zone the test runs.
std::time_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // Lets mktime work out whether summer time applies; the zero left by the initialiser would
  // declare standard time and could shift the hour.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Runs each test with a quote source that knows one stock and two futures contracts, the second
// contract serving as the other leg of a spread.
class MatchReportFeedTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    src_.AddSymbol("FITX*1.TF", "TX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 0, 1700000);
    src_.AddSymbol("FITX*2.TF", "TX2", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 0, 1700000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
  }
  void TearDown() override {
    // The proxy was handed the address of src_, so it is shut down here, before the fixture's
    // members are destroyed.
    HalpFini();
    UserTest::TearDown();
  }
  CHalpTestSource src_;
};

// Each fill goes through the writer and then the parser, so the fixed columns of both have to
// agree for the expected texts to come out.
TEST_F(MatchReportFeedTest, FillsBecomeReportLinesTheStripReadsBack) {
  auto fill = [](int dealType, const char* prod, int bs, double price, int qty) {
    COrder o;
    o.ReportFlags = ACT_HANDLE_FILL;
    o.DealType = dealType;
    o.ProdID = prod;
    o.BS = bs;
    o.Price = price;
    o.MatchVol = qty;
    o.OrderNo = "A0007";
    // Exactly seven digits fill the account column; a shorter number would come back with zeros in
    // front, and a non-numeric one as all zeros.
    o.AccDeal = "1234567";
    o.ReportTime = LocalTime(2024, 6, 3, 9, 31, 5);
    return o;
  };
  COrder cash = fill(0, "2330", 'B', 501.5, 2000);
  COrder margin = fill(0, "2330", 'S', 499, 1000);
  // Credit types 1, 3 and 5 share kind code 03, and 2, 4 and 6 share 04, so this and the short
  // sale below cover one of each group.
  margin.OT = 3;
  COrder shortSale = fill(0, "2330", 'S', 499, 1000);
  shortSale.OT = 4;
  COrder futures = fill(1, "FITX*1", 'S', 17050, 2);
  futures.Offset = 1;
  // A spread bought: the second leg bought at 17100, the first sold; the report's price is the
  // second less the first.
  COrder spread = fill(6, "FITX*1", 'B', 60, 3);
  // A second symbol is needed as well as deal type 6: without it the line is written in the
  // single-leg form.
  spread.ProdID2 = "FITX*2";
  spread.Price2 = 17100;
  // These two entries hold the side characters of the first and second leg. As they differ, the
  // first leg's price is Price2 - Price = 17100 - 60 = 17040, which is the price text expected
  // below. Equal sides would give 60 - 17100, and Digits turns a negative number into zeros.
  spread.QtyAry[0] = 'S';
  spread.QtyAry[5] = 'B';
  const struct {
    const char* what;
    COrder order;
    std::string orderNo, time, kind, side, symbol, price, qty;
  } cases[] = {
      {"cash buy", cash, "A0007", "09:31:05", S(47456), S(47473), "2330.TW", "501.50", "2,000"},
      {"margin sell", margin, "A0007", "09:31:05", S(47459), S(47474), "2330.TW", "499.00", "1,000"},
      {"short sale", shortSale, "A0007", "09:31:05", S(47458), S(47474), "2330.TW", "499.00", "1,000"},
      {"futures close", futures, "A0007", "09:31:05", "", S(47474) + "(" + S(47462) + " " + S(47480) + ")", "FITX*1.TF", "17050.00", "2"},
      {"spread", spread, "A0007", "09:31:05", "", S(47473) + "(" + S(47461) + " " + S(47480) + ")", "", "17040", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = MatchReportLineOfFill(c.order);
    ASSERT_FALSE(line.empty());
    CMatchReportRecord r;
    ASSERT_TRUE(ParseMatchReportLine(line, 0, "", &r)) << line;
    EXPECT_EQ(std::string((LPCSTR)r.orderNo), c.orderNo);
    EXPECT_EQ(std::string((LPCSTR)r.timeText), c.time);
    EXPECT_EQ(std::string((LPCSTR)r.kindText), c.kind);
    EXPECT_EQ(std::string((LPCSTR)r.sideText), c.side);
    EXPECT_EQ(std::string((LPCSTR)r.symbol), c.symbol);
    EXPECT_EQ(std::string((LPCSTR)r.priceText), c.price);
    EXPECT_EQ(std::string((LPCSTR)r.qtyText), c.qty);
    EXPECT_EQ(std::string((LPCSTR)r.accountText), "1234567");
  }
  // The futures fill keeps its contract's price; the spread names both legs with their sides.
  CMatchReportRecord fut, legs;
  ASSERT_TRUE(ParseMatchReportLine(MatchReportLineOfFill(futures), 0, "", &fut));
  // The line carries futures prices in thousandths (17050000 here), while the record's number is
  // in hundredths, hence 1705000.
  EXPECT_EQ(fut.price, 1705000);
  ASSERT_TRUE(ParseMatchReportLine(MatchReportLineOfFill(spread), 0, "", &legs));
  EXPECT_NE(std::string((LPCSTR)legs.symbolName).find(S(47482) + "/"), std::string::npos) << (LPCSTR)legs.symbolName;
  EXPECT_NE(std::string((LPCSTR)legs.symbolName).find(S(47481)), std::string::npos) << (LPCSTR)legs.symbolName;

  // Only fills with a symbol of the stock and futures markets are written.
  COrder order = cash;
  // Only the flags differ from the accepted cash fill, so the missing fill flag alone causes the
  // empty result.
  order.ReportFlags = ACT_HANDLE_ORDER;
  // Deal type 4 is refused by the fill writer but accepted by MatchReportLineOfReport, as the next
  // test shows.
  COrder foreign = fill(4, "00700", 'B', 300, 100);
  COrder unnamed = fill(0, "", 'B', 300, 100);
  for (const COrder* o : {&order, &foreign, &unnamed}) EXPECT_EQ(MatchReportLineOfFill(*o), "");
}

TEST_F(MatchReportFeedTest, EveryOrderAndFillReportBecomesALineOfItsKind) {
  // The four quantities all differ, so the parsed one reveals which field was chosen: MatchVol for
  // a fill, then CancelVol, then ChangeVol, and Vol when none of those applies. The change is
  // negative to show that its size is written without the sign: -500 reads back as 500.
  auto report = [](unsigned flags, int dealType, const char* prod, int ot) {
    COrder o;
    o.ReportFlags = flags;
    o.DealType = dealType;
    o.ProdID = prod;
    o.OT = ot;
    o.BS = 'B';
    o.Price = 500;
    o.Vol = 3000;
    o.MatchVol = 1000;
    o.CancelVol = 2000;
    o.ChangeVol = -500;
    o.OrderNo = "A0009";
    o.AccDeal = "1234567";
    o.ReportTime = LocalTime(2024, 6, 3, 10, 2, 3);
    return o;
  };
  const struct {
    const char* what;
    COrder order;
    int kind;
    std::string kindText, qty;
    char flag;
  } cases[] = {
      {"new cash order", report(ACT_HANDLE_ORDER | ACT_HANDLE_NEW, 0, "2330", 0), kMatchReportOrderKind, S(47456), "3,000", 'O'},
      {"cancel of a margin order", report(ACT_HANDLE_ORDER | ACT_HANDLE_TRADE_API, 0, "2330", 3), kMatchReportOrderKind, S(47459), "2,000", 'O'},
      {"change of a short order", report(ACT_HANDLE_ORDER | ACT_HANDLE_CHANGE, 0, "2330", 2), kMatchReportOrderKind, S(47458), "500", 'O'},
      {"day-trade fill", report(ACT_HANDLE_FILL, 0, "2330", 9), kMatchReportFillKind, S(47457), "1,000", ' '},
      {"futures order", report(ACT_HANDLE_FUT_ORDER, 1, "FITX*1", 0), kMatchReportOrderKind, "", "3,000", 'O'},
      {"futures fill", report(ACT_HANDLE_FILL, 1, "FITX*1", 0), kMatchReportFillKind, "", "1,000", ' '},
      {"Hong Kong order", report(ACT_HANDLE_ORDER, 4, "00700", 0), kMatchReportOrderKind, S(47456), "3,000", 'O'},
      {"Hong Kong fill", report(ACT_HANDLE_FILL, 4, "00700", 0), kMatchReportFillKind, S(47456), "1,000", ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int kind = 0;
    const std::string line = MatchReportLineOfReport(c.order, &kind);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(kind, c.kind);
    // The flag character sits in column 2 of a futures line and column 16 of a stock line; deal
    // type 1 is the one futures type in this table.
    EXPECT_EQ(line[c.order.DealType == 1 ? 2 : 16], c.flag);
    CMatchReportRecord r;
    ASSERT_TRUE(ParseMatchReportLine(line, 0, "", &r)) << line;
    EXPECT_EQ(std::string((LPCSTR)r.orderNo), "A0009");
    EXPECT_EQ(std::string((LPCSTR)r.timeText), "10:02:03");
    EXPECT_EQ(std::string((LPCSTR)r.kindText), c.kindText);
    EXPECT_EQ(std::string((LPCSTR)r.qtyText), c.qty);
  }
  // No report, or no symbol: no line.
  for (const COrder& o : {report(0, 0, "2330", 0), report(ACT_HANDLE_ORDER, 0, "", 0)})
    EXPECT_EQ(MatchReportLineOfReport(o, nullptr), "");

  // A line cut short is dropped and counted, whatever is missing.
  const std::string full = MatchReportLineOfReport(cases[0].order, nullptr);
  const std::string fut = MatchReportLineOfReport(cases[5].order, nullptr);
  // The dropped-line count is a running total that earlier parsing may have raised, so the check
  // below compares against its value here.
  const unsigned long before = MatchReportLinesDropped();
  CMatchReportRecord r;
  // The full lines are 77 and 94 characters. Cutting one character off either removes just a
  // trailing blank, as the times end earlier, so those two cases test the length itself; the
  // shorter cuts lose real fields.
  for (const std::string& cut : {full.substr(0, 76), full.substr(0, 20), fut.substr(0, 93), fut.substr(0, 40)})
    EXPECT_FALSE(ParseMatchReportLine(cut, 0, "", &r)) << cut;
  EXPECT_EQ(MatchReportLinesDropped(), before + 4);
}

}  // namespace
