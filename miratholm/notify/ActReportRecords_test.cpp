// Order and fill report records: push records and fixed-width lines of every family, the broker's
// handling flags choosing the quantities, and records that must not convert.
#include "miratholm/notify/ActReportRecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/notify/ActReport.h"
#include "platform/user/window.h"
#include "platform/win32/pathmap.h"

namespace {

// A push record of a report type with body items (key, value).
std::string Push(const std::string& header1, int type, const std::vector<std::pair<int, std::string>>& body) {
  std::string s = "1\x06" + header1 + "\x07" "5\x06" + std::to_string(type) + "\x05";
  for (size_t i = 0; i < body.size(); ++i) {
    if (i) s += '\x07';
    s += std::to_string(body[i].first) + '\x06' + body[i].second;
  }
  return s;
}

ActReportBook Book() {
  ActReportBook b;
  auto add = [&](int kind, int code, int flags, const char* text) {
    CActReportInfo i;
    i.Code = code;
    i.Flags = flags;
    i.Text = text;
    b.Add(kind, i);
  };
  add(1, 1, 0x01, "order ok");
  add(1, 2, 0x04, "filled");
  add(1, 3, 0x20, "cancelled");
  add(1, 4, 0x40, "changed");
  add(4, 2, 0x04, "filled 9");
  add(2, 2, 0x04, "futures fill");
  add(2, 1, 0x1000, "futures order");
  add(3, 1, 0x01, "foreign order");
  add(3, 5, 0x80, "foreign new");
  return b;
}

std::tm Local(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

TEST(ActReportRecords, PushRecordsOfEveryFamily) {
  const ActReportBook book = Book();
  struct Case {
    const char* name;
    std::string record;
    int dealType, exchange, side;
    unsigned flags;
    int vol, match, cancel, change;
    double price;
    const char* prod;
    const char* status;
  } cases[] = {
      {"stock order", Push("2", 3, {{1, "01"}, {4, "A0001"}, {5, "3"}, {8, "B"}, {9, "2330"}, {18, "580.5"}, {22, "2000"}}),
       0, 2, 'B', 0x01, 2000, 0, 0, 0, 580.5, "2330", "order ok"},
      {"stock fill in lots", Push("2", 3, {{1, "02"}, {4, "A0001"}, {8, "S"}, {9, "2330"}, {22, "3000"}, {33, "1"}}),
       0, 0, 'S', 0x04, 0, 3, 0, 0, 0, "2330", "filled"},
      {"stock cancel", Push("2", 3, {{1, "03"}, {4, "A0001"}, {22, "500"}}), 0, 0, 0, 0x20, 0, 0, 500, 0, 0, "", "cancelled"},
      {"stock change", Push("2", 3, {{1, "04"}, {22, "2000"}, {23, "1500"}}), 0, 0, 0, 0x40, 2000, 0, 0, -500, 0, "",
       "changed"},
      {"unknown code", Push("2", 3, {{1, "77"}, {22, "10"}}), 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "77"},
      {"exchange 9 fill keeps shares", Push("2", 6, {{1, "02"}, {8, "3"}, {9, "9999"}, {22, "3000"}, {33, "1"}}), 5, 9,
       'B', 0x04, 0, 3000, 0, 0, 0, "9999", "filled 9"},
      {"futures order", Push("2", 4, {{1, "01"}, {10, "TXFA7"}, {12, "F"}, {15, "S"}, {19, "17000"}, {22, "2"}}), 1, 5,
       'S', 0x1000, 2, 0, 0, 0, 17000, "TXFA7", "futures order"},
      {"combination same sides",
       Push("2", 4, {{1, "02"}, {10, "TXFA7"}, {11, "TXFB7"}, {12, "F"}, {15, "B"}, {16, "B"}, {19, "100.5"}, {20, "2.25"}, {22, "1"}}),
       6, 10, 'B', 0x04, 0, 1, 0, 0, 102.75, "TXFA7", "futures fill"},
      {"combination other sides",
       Push("2", 4, {{1, "02"}, {10, "TXOA7"}, {11, "TXOB7"}, {12, "O"}, {15, "B"}, {16, "S"}, {19, "100.5"}, {20, "2.25"}, {22, "1"}}),
       3, 8, 'B', 0x04, 0, 1, 0, 0, -98.25, "TXOA7", "futures fill"},
      {"foreign", Push("2", 2, {{1, "01"}, {4, "F1"}, {8, "B"}, {9, "0700"}, {18, "320.2"}, {22, "1000"}, {24, "800"}, {25, "200"}, {26, "300"}, {42, "HKD"}}),
       4, 0, 'B', 0x01, 1000, 200, 500, 800, 320.2, "0700", "foreign order"},
      {"foreign Q4 above Q2", Push("2", 2, {{1, "01"}, {22, "1000"}, {24, "300"}, {25, "0"}, {26, "400"}}), 4, 0, 0,
       0x01, 1000, 0, 0, 300, 0, "", "foreign order"},
      {"foreign new order", Push("2", 2, {{1, "05"}, {22, "1000"}, {24, "800"}, {25, "0"}, {26, "300"}}), 4, 0, 0, 0x80,
       1000, 0, 0, 800, 0, "", "foreign new"},
      {"repeated order number", Push("2", 3, {{1, "01"}, {4, "FIRST"}, {4, "SECOND"}, {22, "1"}}), 0, 0, 0, 0x01, 1, 0,
       0, 0, 0, "", "order ok"},
  };
  for (const Case& c : cases) {
    COrder o;
    ReportTimeParts t;
    ASSERT_TRUE(ConvertPushReport(c.record, &book, &o, &t)) << c.name;
    EXPECT_EQ(o.DealType, c.dealType) << c.name;
    EXPECT_EQ(o.TT, c.exchange) << c.name;
    EXPECT_EQ(o.BS, c.side) << c.name;
    EXPECT_EQ(o.ReportFlags, c.flags) << c.name;
    EXPECT_EQ(o.Vol, c.vol) << c.name;
    EXPECT_EQ(o.MatchVol, c.match) << c.name;
    EXPECT_EQ(o.CancelVol, c.cancel) << c.name;
    EXPECT_EQ(o.ChangeVol, c.change) << c.name;
    EXPECT_DOUBLE_EQ(o.Price, c.price) << c.name;
    EXPECT_EQ(o.ProdID, CString(c.prod)) << c.name;
    EXPECT_EQ(o.StatusText, CString(c.status)) << c.name;
  }
  COrder o;
  ASSERT_TRUE(ConvertPushReport(cases[12].record, &book, &o, nullptr));
  EXPECT_EQ(o.OrderNo, CString("FIRST"));
}

TEST(ActReportRecords, RecordsThatDoNotConvert) {
  const ActReportBook book = Book();
  const std::string cases[] = {
      Push("3", 3, {{1, "01"}}),                   // not a report
      Push("2", 7, {{1, "01"}}),                   // unknown type
      Push("2", 3, {{1, "01"}, {35, "1"}}),        // excluded
      Push("2", 4, {{1, "01"}, {35, "3"}}),        // excluded
      "\x05" "1\x06" "2",                          // no header
      "1\x06" "2\x07" "5\x06" "3",                 // no body
      "1\x06" "2\x07" "5\x06" "3\x05" "1\x06" "01\x05" "x",  // more than two parts
      "",
  };
  for (const std::string& r : cases) {
    COrder o;
    EXPECT_FALSE(ConvertPushReport(r, &book, &o, nullptr)) << r;
  }
  // An exclusion mark of the stock family does not hold for exchange 9.
  COrder o;
  EXPECT_TRUE(ConvertPushReport(Push("2", 6, {{1, "02"}, {35, "1"}, {22, "5"}}), &book, &o, nullptr));
  EXPECT_EQ(PushReportType(Push("2", 4, {{1, "01"}})), 4);
  EXPECT_EQ(PushReportType(Push("3", 4, {{1, "01"}})), -1);
}

TEST(ActReportRecords, HeaderCodesAreReadAsNumbers) {
  // " +1" and "05" are the codes 1 and 5, values trimmed; the first of a code stays.
  EXPECT_EQ(PushReportType(" +1\x06 2 \x07" "05\x06" "4\x07" "5\x06" "3\x05" "1\x06" "01"), 4);
  EXPECT_EQ(PushReportType("1\x06" "2\x07" "5\x06" "4\x06" "x\x05" "1\x06" "01"), -1);  // two code separators
}

TEST(ActReportRecords, ReportTimes) {
  const struct {
    const char* date;
    const char* time31;
    const char* time59;
    bool valid;
    int hour, minute, second, ms;
  } cases[] = {
      {"20261219", "093015", "", true, 9, 30, 15, 0},
      {"20261219", "093015", "10.11.12.5", true, 10, 11, 12, 500},
      {"20261219", "09301512", "", true, 9, 30, 15, 120},
      {"20261219", "093075", "", false, 0, 0, 0, 0},
      {"20261319", "093015", "", false, 0, 0, 0, 0},
      {"2026121", "093015", "", false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    COrder o;
    ReportTimeParts t;
    ASSERT_TRUE(ConvertPushReport(Push("2", 3, {{1, "01"}, {30, c.date}, {31, c.time31}, {59, c.time59}}), nullptr, &o, &t));
    if (!c.valid) {
      EXPECT_EQ(o.ReportTime, 0) << c.date << " " << c.time31;
      continue;
    }
    std::tm tm = Local(o.ReportTime);
    EXPECT_EQ(tm.tm_year, 126);
    EXPECT_EQ(tm.tm_mon, 11);
    EXPECT_EQ(tm.tm_mday, 19);
    EXPECT_EQ(tm.tm_hour, c.hour);
    EXPECT_EQ(tm.tm_min, c.minute);
    EXPECT_EQ(tm.tm_sec, c.second);
    EXPECT_EQ(t.milliseconds, c.ms);
  }
}

// The report's time goes to its time records with the file-time key the views sort by (two for
// stock reports, one for futures); foreign reports keep their date as the second date.
TEST(ActReportRecords, TimeRecordsAndTheForeignSecondDate) {
  const struct {
    const char* what;
    int type;
    int records;
  } cases[] = {{"stock", 3, 2}, {"exchange 9", 6, 2}, {"futures", 4, 1}, {"foreign", 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    COrder o;
    ReportTimeParts t;
    ASSERT_TRUE(ConvertPushReport(Push("2", c.type, {{1, "01"}, {12, "F"}, {30, "20261219"}, {31, "09301525"}}), nullptr, &o, &t));
    ASSERT_NE(o.ReportTime, 0);
    EXPECT_EQ(t.milliseconds, 250);
    const long long key = (static_cast<long long>(o.ReportTime) + 11644473600LL) * 10000000LL + 2500000LL;
    EXPECT_EQ(o.StampKey, c.records >= 1 ? key : 0);
    EXPECT_EQ(o.StampMs, c.records >= 1 ? 250 : 0);
    EXPECT_EQ(o.StampKey2, c.records >= 2 ? key : 0);
    EXPECT_EQ(o.StampTime2, c.records >= 2 ? o.ReportTime : 0);
    if (c.type == 2) {
      std::tm day = Local(o.Time2);
      EXPECT_EQ(day.tm_mday, 19);
      EXPECT_EQ(day.tm_hour, 0);
    } else {
      EXPECT_EQ(o.Time2, 0);
    }
  }
  // Fixed foreign lines: layout 2 takes its own date field, layouts 1 and 5 the report time; the
  // exchange id is 0, 100 for layout 5.
  const auto line = [](std::vector<std::pair<size_t, std::string>> at) {
    std::string l(210, ' ');
    for (const auto& [p, text] : at) l.replace(p, text.size(), text);
    return l;
  };
  // The foreign marker is 0 in the first layout and 1 in the later one; the second leaves it.
  COrder two, one, five;
  two.ForeignMarker = one.ForeignMarker = five.ForeignMarker = 7;
  ASSERT_TRUE(ConvertFixedReport(line({{0, "02"}, {16, "01"}, {38, "20261219"}, {46, "100000"}, {151, "20261218"}}), nullptr, &two, nullptr));
  EXPECT_EQ(Local(two.Time2).tm_mday, 18);
  EXPECT_EQ(two.ExchangeID, 0);
  ASSERT_TRUE(ConvertFixedReport(line({{0, "01"}, {16, "01"}, {38, "20261219"}, {46, "100000"}}), nullptr, &one, nullptr));
  EXPECT_EQ(one.Time2, one.ReportTime);
  ASSERT_TRUE(ConvertFixedReport(line({{0, "05"}, {16, "01"}, {53, "20261219"}, {61, "100000"}}), nullptr, &five, nullptr));
  EXPECT_EQ(five.Time2, five.ReportTime);
  EXPECT_NE(five.ReportTime, 0);
  EXPECT_EQ(five.ExchangeID, 100);
  EXPECT_EQ(two.ForeignMarker, 7);
  EXPECT_EQ(one.ForeignMarker, 0);
  EXPECT_EQ(five.ForeignMarker, 1);
}

// A line of n blanks with texts placed at their positions.
std::string Line(size_t n, const std::vector<std::pair<size_t, std::string>>& at) {
  std::string s(n, ' ');
  for (const auto& [p, t] : at) s.replace(p, t.size(), t);
  return s;
}

TEST(ActReportRecords, FixedWidthLines) {
  const ActReportBook book = Book();
  // Stock fill: 3000 shares in lots on exchange 0.
  const std::string stock = Line(120, {{0, "03"}, {2, "02"}, {15, "A0001"}, {20, "1"}, {21, "0"}, {22, "2330"},
                                       {28, "00058050"}, {36, "0"}, {37, "B"}, {38, "00003000"}, {54, "20261219"},
                                       {62, "093015"}, {112, "1"}});
  COrder o;
  ASSERT_TRUE(ConvertFixedReport(stock, &book, &o, nullptr));
  EXPECT_EQ(o.DealType, 0);
  EXPECT_EQ(o.OrderNo, CString("A0001"));
  EXPECT_EQ(o.ProdID, CString("2330"));
  EXPECT_EQ(o.BS, 'B');
  EXPECT_DOUBLE_EQ(o.Price, 580.5);
  EXPECT_EQ(o.MatchVol, 3);
  EXPECT_EQ(o.ReportFlags, 0x04u);
  EXPECT_NE(o.ReportTime, 0);
  // The exclusion mark, and the same line as exchange 9 (no mark, no lots, side by digit).
  std::string excluded = stock;
  excluded[93] = '3';
  COrder x;
  EXPECT_FALSE(ConvertFixedReport(excluded, &book, &x, nullptr));
  std::string ex9 = stock;
  ex9.replace(0, 2, "06");
  ex9[37] = '2';
  COrder n;
  ASSERT_TRUE(ConvertFixedReport(ex9, &book, &n, nullptr));
  EXPECT_EQ(n.DealType, 5);
  EXPECT_EQ(n.TT, 9);
  EXPECT_EQ(n.BS, 'S');
  EXPECT_EQ(n.MatchVol, 3000);

  // Futures combination fill: first leg B 100.5, second leg S 2.25.
  const std::string fut = Line(150, {{0, "04"}, {2, "F"}, {3, "02"}, {19, "F0001"}, {24, "B"}, {25, "L"}, {28, "TXFA7"},
                                     {38, "B"}, {39, "0000100500"}, {49, "TXFB7"}, {59, "S"}, {60, "0000002250"},
                                     {70, "0001"}, {78, "20261219"}, {86, "130000"}, {144, "00"}});
  COrder f;
  ASSERT_TRUE(ConvertFixedReport(fut, &book, &f, nullptr));
  EXPECT_EQ(f.DealType, 6);
  EXPECT_EQ(f.TT, 10);
  EXPECT_EQ(f.ProdID, CString("TXFA7"));
  EXPECT_EQ(f.ProdID2, CString("TXFB7"));
  EXPECT_DOUBLE_EQ(f.Price, 2.25 - 100.5);
  EXPECT_EQ(f.MatchVol, 1);

  // Foreign layout 1: Q4 above Q2 cancels nothing.
  const std::string foreign = Line(150, {{0, "01"}, {16, "01"}, {30, "H0000001"}, {38, "20261219"}, {46, "100000"},
                                         {52, "00000001000"}, {63, "0000320200000"}, {76, "0"}, {77, "S"},
                                         {78, "0700"}, {100, "00000000300"}, {111, "00000000000"},
                                         {122, "00000000400"}, {146, "HKD"}});
  COrder h;
  ASSERT_TRUE(ConvertFixedReport(foreign, &book, &h, nullptr));
  EXPECT_EQ(h.DealType, 4);
  EXPECT_EQ(h.BS, 'S');
  EXPECT_EQ(h.ProdID, CString("0700"));
  EXPECT_DOUBLE_EQ(h.Price, 320.2);
  EXPECT_EQ(h.Vol, 1000);
  EXPECT_EQ(h.CancelVol, 0);
  EXPECT_EQ(h.Currency, CString("HKD"));

  for (const std::string& bad : {std::string(), std::string(267, '3'), std::string("99 unknown")}) {
    COrder b;
    EXPECT_FALSE(ConvertFixedReport(bad, &book, &b, nullptr)) << bad.size();
  }
}

// Quantities are whole numbers of at most nine digits: a record with one beyond that (or a
// negative one) is dropped and counted, before any difference of two of them is taken.
// A short line reads the fields beyond its end as empty: every cut of a full line of each type
// converts or refuses without reading past the line, and a cut before the symbol has none.
TEST(ActReportRecords, CutLinesReadTheirMissingFieldsAsEmpty) {
  const ActReportBook book = Book();
  const std::string full[] = {
      Line(120, {{0, "03"}, {2, "02"}, {15, "A0001"}, {20, "1"}, {22, "2330"}, {28, "00058050"}, {37, "B"},
                 {38, "00003000"}, {54, "20261219"}, {62, "093015"}, {112, "1"}}),
      Line(150, {{0, "04"}, {2, "F"}, {3, "02"}, {19, "F0001"}, {24, "B"}, {25, "L"}, {28, "TXFA6"}, {70, "0002"}}),
      Line(210, {{0, "05"}, {16, "02"}, {38, "H0000000001"}, {94, "0005"}, {163, "HKD"}}),
      Line(170, {{0, "01"}, {16, "02"}, {30, "H0000001"}, {78, "0005"}, {146, "HKD"}}),
  };
  for (const std::string& line : full) {
    for (size_t n = 0; n <= line.size(); ++n) {
      const std::string cut(line.data(), n);
      COrder o;
      ConvertFixedReport(cut, &book, &o, nullptr);
      if (n < 23) {
        EXPECT_TRUE(o.ProdID.IsEmpty()) << n;
      }
    }
  }
}

TEST(ActReportRecords, QuantitiesOutOfRangeDropTheRecordAndAreCounted) {
  const ActReportBook book = Book();
  struct Case {
    const char* name;
    std::string record;
    bool fixed, converts;
  } cases[] = {
      {"stock change", Push("2", 3, {{1, "04"}, {22, "-2000000000"}, {23, "2000000000"}}), false, false},
      {"stock change wide", Push("2", 3, {{1, "04"}, {22, "0"}, {23, "2000000000"}}), false, false},
      {"stock change at the limit", Push("2", 3, {{1, "04"}, {22, "0"}, {23, "999999999"}}), false, true},
      {"stock fill negative", Push("2", 3, {{1, "02"}, {22, "-1"}}), false, false},
      {"exchange 9 beyond int", Push("2", 6, {{1, "02"}, {22, "99999999999999999999"}}), false, false},
      {"futures", Push("2", 4, {{1, "01"}, {12, "F"}, {22, "2000000000"}}), false, false},
      {"foreign cancel", Push("2", 2, {{1, "01"}, {22, "1"}, {24, "2000000000"}, {25, "0"}, {26, "-2000000000"}}), false, false},
      {"foreign signed zero", Push("2", 2, {{1, "01"}, {22, "-0"}, {24, "+5"}, {25, "0"}, {26, "0"}}), false, true},
      {"fixed foreign 11 digits", Line(150, {{0, "01"}, {16, "01"}, {52, "00000001000"}, {100, "20000000000"}}), true, false},
      {"fixed foreign layout 5", Line(210, {{0, "05"}, {16, "01"}, {67, "-0000000001"}}), true, false},
      {"fixed stock", Line(120, {{0, "03"}, {2, "04"}, {38, "-2000000"}, {46, "20000000"}}), true, false},
      {"fixed stock in range", Line(120, {{0, "03"}, {2, "04"}, {38, "00000010"}, {46, "99999999"}}), true, true},
  };
  for (const Case& c : cases) {
    const unsigned long before = ReportsDroppedForQuantities();
    COrder o;
    const BOOL ok = c.fixed ? ConvertFixedReport(c.record, &book, &o, nullptr) : ConvertPushReport(c.record, &book, &o, nullptr);
    EXPECT_EQ(ok != FALSE, c.converts) << c.name;
    EXPECT_EQ(ReportsDroppedForQuantities() - before, c.converts ? 0u : 1u) << c.name;
  }
  COrder change;
  ASSERT_TRUE(ConvertPushReport(cases[2].record, &book, &change, nullptr));
  EXPECT_EQ(change.ChangeVol, 999999999);

  // An order record of any source: its cancelled quantity stays within an int.
  COrder wide;
  wide.Vol = 2000000000;
  wide.MatchVol = -2000000000;
  EXPECT_EQ(ActReportFromOrder(wide, ACT_ORDER).cancelledVolume, INT_MAX);
  wide.Vol = -2000000000;
  wide.MatchVol = 2000000000;
  EXPECT_EQ(ActReportFromOrder(wide, ACT_ORDER).cancelledVolume, 0);
}

// A report's link queries the order's account in the trade view of its kind of report.
TEST(ActReportRecords, AReportLinksToTheOrdersAccountInItsReportsView) {
  COrder o;
  o.TSID = "TS1";
  o.DealType = 0;
  o.ExchangeID = 2;
  o.AccDeal = "9801234";
  EXPECT_EQ(std::string(ActReportFromOrder(o, ACT_FILL | ACT_QUIET).link), "Q:TS1:0:2:9801234:4");
  EXPECT_EQ(std::string(ActReportFromOrder(o, ACT_ORDER | ACT_FAILED).link), "Q:TS1:0:2:9801234:1");
}

// A two-leg order reports as a pair of its legs' market, both legs in its symbol text; only the
// options pair's first line starts without a line break.
TEST(ActReportRecords, ATwoLegOrderReportsAsAPairOfItsLegsMarket) {
  struct Case {
    int dealType, reported;
    bool leadingBreak;
  } cases[] = {{3, 8, false}, {6, 10, true}, {2, 0, true}};
  for (const Case& c : cases) {
    COrder o;
    o.DealType = c.dealType;
    o.ProdID = c.dealType == 6 ? "TXFA7" : "TXO18000A7";
    o.ProdID2 = c.dealType == 2 ? "" : c.dealType == 6 ? "TXFB7" : "TXO18100A7";
    o.BS = 'B';
    o.QtyAry[5] = 'S';
    o.OrderNo = "F0001";
    o.Vol = 1;
    const ActReport r = ActReportFromOrder(o, ACT_ORDER);
    EXPECT_EQ(r.dealType, c.reported) << c.dealType;
    ReportContent content;
    ASSERT_TRUE(GetReportContent(&r, &content, FALSE)) << c.dealType;
    EXPECT_EQ(content.line1.GetLength() > 0 && content.line1[0] == '\n', c.leadingBreak) << c.dealType;
    if (c.reported) {
      EXPECT_NE(content.line2.Find(o.ProdID2), -1) << std::string(content.line2);
    }
  }
}

}  // namespace

namespace {

// A trade service whose broker information names a market, a currency and an order source.
class ActReportServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream out(GetDataRoot() + "/TradeSvc.xml");
    out << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
           "<Market Code='HK' Name='Hong Kong' Market1='7' Market2='8' Market3='9' Exchange='100'/>"
           "<Currency Code='HKD' Name='HK dollar'/><Source Group='1' Code='W' Text='Web'/>"
           "<Source Group='2' Code='A' Text='App'/></ServiceInfo></Service></TradeServices>";
    out.close();
    wnd_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(YorvPInit(wnd_, "TradeSvc.xml", 1));
    DealMgrStart();
  }
  void TearDown() override {
    DealMgrStop();
    YorvPFini();
    if (wnd_) DestroyWindow(wnd_);
  }
  HWND wnd_ = nullptr;
};

// The pop-up's extra text is the service's word for the order's source in the report's market
// group (stock 1, futures 2; none for foreign reports); a foreign report takes its market and
// currency names from the service.
TEST_F(ActReportServiceTest, ReportsTakeTheServicesSourceMarketAndCurrencyNames) {
  const struct {
    int kind;
    const char* source;
    const char* extra;
  } cases[] = {{0, "W", "Web"}, {5, "W", "Web"}, {0, "A", ""}, {1, "A", "App"}, {1, "W", ""}, {4, "W", ""}, {0, "", ""}};
  for (const auto& c : cases) {
    COrder o;
    o.TSID = "BRK";
    o.DealType = c.kind;
    o.Source = c.source;
    EXPECT_STREQ(ActReportFromOrder(o, ACT_ORDER).extraText, c.extra) << c.kind << " " << c.source;
  }
  COrder f;
  f.TSID = "BRK";
  ASSERT_TRUE(ConvertPushReport(Push("2", 2, {{1, "01"}, {9, "0005.HK"}, {22, "1"}, {42, "HKD"}}), nullptr, &f, nullptr));
  EXPECT_STREQ(f.MarketName, "Hong Kong");
  EXPECT_EQ(f.MarketNo[0], 7);
  EXPECT_EQ(f.ExchangeID, 100);
  EXPECT_STREQ(f.CurrencyName, "HK dollar");
}

// The quote library knows a listed stock, a Hong Kong stock and a future by their ids; reports
// name them by the brokerage's bare codes.
class ActReportSymbolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src_.AddSymbol("0700.hk", "TENCENT", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 40000);
    src_.AddSymbol("FITXA7.TF", "TXF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2001000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
  }
  void TearDown() override {
    HalpFini();
    goxStockFini();
  }
  CHalpTestSource src_;
};

// The pop-up names a report's symbol by the quote library's name of its mapped code; a code the
// library does not know stays without a name, and a name the order
// already carries is kept.
TEST_F(ActReportSymbolTest, AReportsBareCodeIsNamedThroughTheQuoteLibrary) {
  const struct {
    int type;
    int symbolKey;
    const char* code;
    const char* name;
  } cases[] = {
      {3, 9, "2330", "TSMC"},  {6, 9, "2330", "TSMC"},    {4, 10, "TXFA7", "TXF"},
      {2, 9, "0700", "TENCENT"}, {4, 10, "9999", ""}, {3, 9, "9999", ""},
  };
  for (const auto& c : cases) {
    COrder o;
    const std::vector<std::pair<int, std::string>> body = {{1, "02"}, {12, "F"}, {c.symbolKey, c.code}, {22, "1"}};
    ASSERT_TRUE(ConvertPushReport(Push("2", c.type, body), nullptr, &o, nullptr)) << c.type << " " << c.code;
    EXPECT_STREQ(o.ProdID, c.code) << "the order keeps the report's code";
    const ActReport r = ActReportFromOrder(o, ACT_ORDER);
    EXPECT_STREQ(r.symbolId, c.code);
    EXPECT_STREQ(r.symbolName, c.name) << c.type << " " << c.code;
  }
  COrder named;
  named.ProdID = "2330";
  named.ProdName = "Own";
  EXPECT_STREQ(ActReportFromOrder(named, ACT_ORDER).symbolName, "Own");
  ReportContent content;
  COrder fill;
  ASSERT_TRUE(ConvertPushReport(Push("2", 3, {{1, "02"}, {9, "2330"}, {22, "1000"}}), nullptr, &fill, nullptr));
  const ActReport r = ActReportFromOrder(fill, ACT_ORDER);
  ASSERT_TRUE(GetReportContent(&r, &content, FALSE));
  EXPECT_NE(content.line2.Find("2330 TSMC"), -1) << content.line2.GetString();
}

}  // namespace
