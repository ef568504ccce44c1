#include "clientlibs/goxTrade/COrder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "platform/win32/resstrings.h"

namespace {

TEST(GoxTrade, UnitsComeFromTheDealManagerWhileItRuns) {
  DealMgrStop();
  COrder o;
  o.DealType = 0;
  o.TT = 0;
  o.ProdID = "2330";
  EXPECT_EQ(DealMgr(), nullptr);
  EXPECT_EQ(o.GetVolUnit(), 1);
  CDealMgr* mgr = DealMgrStart();
  ASSERT_EQ(DealMgr(), mgr);
  mgr->SetVolUnit(0, 0, 1000);
  mgr->SetVolUnit(0, 1, 0);
  mgr->SetProdLotSize("2330", 1000);
  EXPECT_EQ(o.GetVolUnit(), 1000);
  o.TT = 1;
  EXPECT_EQ(o.GetVolUnit(), 1);  // a unit of 0 is none
  EXPECT_EQ(COrderUtil::GetVolUnit(0, 0, "2330"), 1000);
  EXPECT_EQ(mgr->GetProdLotSize("2330"), 1000);
  EXPECT_EQ(mgr->GetProdLotSize("2317"), 0);
  EXPECT_FALSE(mgr->IsTradeSimType(0)) << "no simulation until one is set";
  mgr->SetTradeSimType(2);
  EXPECT_TRUE(mgr->IsTradeSimType(2));
  EXPECT_FALSE(mgr->IsTradeSimType(0));
  DealMgrStop();
  EXPECT_EQ(DealMgr(), nullptr);
  EXPECT_EQ(DealMgrStart()->GetVolUnit(0, 0), 0) << "a fresh start holds nothing of the last";
  DealMgrStop();
}

TEST(GoxTrade, MergedProductText) {
  struct Case { const char* first; const char* second; int side; int result; const char* text; } cases[] = {
      {"TXF", "TXG", 'B', 0, "TXF/TXG"},
      {"TXO", "", 'S', 0, "TXO"},
      {"", "TXG", 'B', 105, "kept"},
  };
  for (const Case& c : cases) {
    CString out = "kept";
    char flag = 0;
    EXPECT_EQ(COrder::MergeOptFutID(&out, &flag, 3, c.first, c.side, c.second, 'S'), c.result) << c.first;
    EXPECT_STREQ(out, c.text);
    EXPECT_EQ(flag, c.result == 0 ? c.side : 0);
  }
}

// The credit type's text follows the service's credit mode: mode 2 names each of its five kinds,
// the other modes cash, margin and short; the side follows when asked (the second leg's for a
// two-leg order), and a type the mode does not know gives no text.
TEST(GoxTrade, CreditTypeTextFollowsTheCreditModeAndTheSide) {
  auto text = [](UINT id) {
    std::string_view s;
    return FindResourceString(id, &s) ? std::string(s) : std::string();
  };
  ASSERT_FALSE(text(37158).empty());
  const struct {
    int mode, ot, side;
    BOOL withSide, secondLeg;
    std::string want;
  } cases[] = {
      {0, 0, 'B', FALSE, FALSE, text(37153)},
      {0, 3, 'B', FALSE, FALSE, text(37158)},
      {0, 5, 'B', FALSE, FALSE, text(37158)},
      {0, 6, 'B', FALSE, FALSE, text(37159)},
      {2, 1, 'B', FALSE, FALSE, text(37154)},
      {2, 4, 'B', FALSE, FALSE, text(37157)},
      {2, 6, 'B', FALSE, FALSE, text(37155)},
      {0, 9, 'B', FALSE, FALSE, ""},
      {0, 5, 'S', TRUE, FALSE, text(37158) + text(37144)},
      {0, 0, 'B', TRUE, TRUE, text(37153) + text(37144)},  // the second leg sells
      {0, 0, 'N', TRUE, FALSE, text(37153) + text(37142)},
  };
  for (const auto& c : cases) {
    COrder o;
    o.OT = c.ot;
    o.BS = c.side;
    o.QtyAry[5] = 'S';
    EXPECT_EQ(std::string(o.FormatOTString(c.mode, c.withSide, c.secondLeg).GetString()), c.want)
        << "mode " << c.mode << " type " << c.ot;
  }
}

// The service names a day's order's price type by the letter its request sent ("M" market, "L"
// limit, "O" range market) or by number; every importer of day's orders reads both.
TEST(GoxTrade, ADaysOrdersPriceTypeIsReadFromItsLetterOrNumber) {
  const struct {
    const char* text;
    int pt;
  } cases[] = {{"M", 4}, {"L", 0}, {"O", 24}, {"4", 4}, {"2", 2}, {"", 0}};
  for (const auto& c : cases) {
    YorvP_RECORD stock, futures, foreign;
    stock.fields.assign(40, CString());
    stock.fields[2] = "2330";
    stock.fields[5] = c.text;
    futures.fields.assign(40, CString());
    futures.fields[5] = "TXFA7";
    futures.fields[11] = c.text;
    foreign = stock;
    COrder o;
    ASSERT_TRUE(o.ImportQueryResData(&stock));
    EXPECT_EQ(o.PT, c.pt) << "stock " << c.text;
    ASSERT_TRUE(o.ImportQueryFutOptData(&futures));
    EXPECT_EQ(o.PT, c.pt) << "futures " << c.text;
    ASSERT_TRUE(o.ImportHKQueryResData(&foreign));
    EXPECT_EQ(o.PT, c.pt) << "foreign " << c.text;
  }
}

// A day's futures or options order and fill name no trade type: a pair's kind gives it (options 8,
// futures 10), and one leg read into the same order does not keep the pair's.
TEST(GoxTrade, APairsOrderAndFillHaveThePairsTradeType) {
  const struct {
    const char *product, *second;
    int dealType, tt;
  } cases[] = {{"1", "TXO18100A7", 3, 8}, {"0", "", 1, 0}, {"0", "TXFB7", 6, 10}, {"1", "", 2, 0}};
  COrder order, fill;
  for (const auto& c : cases) {
    YorvP_RECORD o, f;
    o.fields.assign(42, CString());
    o.fields[4] = c.product;
    o.fields[5] = "TXFA7";
    o.fields[8] = c.second;
    f.fields.assign(24, CString());
    f.fields[1] = c.product;
    f.fields[2] = "TXFA7";
    f.fields[10] = c.second;
    ASSERT_TRUE(order.ImportQueryFutOptData(&o));
    ASSERT_TRUE(fill.ImportFutOptQueryMatchData(&f));
    EXPECT_EQ(order.DealType, c.dealType) << c.second;
    EXPECT_EQ(order.TT, c.tt) << "order " << c.second;
    EXPECT_EQ(fill.TT, c.tt) << "fill " << c.second;
  }
}

// A Hong Kong day's order keeps its state number (0 when the record gives none or is short), apart
// from the state text.
TEST(GoxTrade, AHongKongDaysOrderKeepsItsStateNumber) {
  const struct {
    size_t size;
    const char* state;
    int expected;
  } cases[] = {{40, "5", 5}, {40, "30", 30}, {40, "", 0}, {20, nullptr, 0}};
  for (const auto& c : cases) {
    YorvP_RECORD r;
    r.fields.assign(c.size, CString());
    r.fields[2] = "00700";
    r.fields[15] = "waiting";
    if (c.state != nullptr) r.fields[22] = c.state;
    COrder o;
    o.OrderState = 77;
    ASSERT_TRUE(o.ImportHKQueryResData(&r));
    EXPECT_EQ(o.OrderState, c.expected) << c.size << " " << (c.state ? c.state : "-");
    EXPECT_STREQ(o.StatusText, "waiting");
  }
}

// A past stock fill carries no price decimals of its own (the market gives them); a row without
// a symbol leaves the order as it was.
TEST(GoxTrade, APastStockFillTakesItsRowAndLeavesTheDecimalsToItsMarket) {
  YorvP_RECORD r;
  r.fields = {"20270104", "2", "2330", "2", "5", "575.5", "3000", "1726500", "093001"};
  r.fields.resize(16);
  r.fields[15] = "Foundry";
  COrder o;
  o.PriceDecimals = o.PriceDecimals2 = 4;
  ASSERT_TRUE(o.ImportStockHisMatch2Data(&r));
  EXPECT_EQ(o.DealType, 0);
  EXPECT_EQ(o.TT, 2);
  EXPECT_STREQ(o.ProdID, "2330");
  EXPECT_STREQ(o.ProdName, "Foundry");
  EXPECT_EQ(o.BS, 'S');
  EXPECT_EQ(o.OT, 5);
  EXPECT_DOUBLE_EQ(o.Price, 575.5);
  EXPECT_EQ(o.MatchVol, 3000);
  EXPECT_DOUBLE_EQ(o.Amt[0], 1726500.0);
  EXPECT_EQ(o.PriceDecimals, -1);
  EXPECT_EQ(o.PriceDecimals2, -1);
  r.fields[2] = "";
  COrder kept;
  kept.Price = 1;
  EXPECT_FALSE(kept.ImportStockHisMatch2Data(&r));
  EXPECT_FALSE(kept.ImportStockHisMatch2Data(nullptr));
  EXPECT_DOUBLE_EQ(kept.Price, 1);
}

// A row's date and clock to the machine's clock, in zones whose offset changes (at 2:00, at
// midnight, by half an hour) and in one where it never does, the zone changed between days of the
// same dates: every clock time of a changing day and of the days around it reads back as the same
// local time.
TEST(GoxTrade, RowTimesFollowTheZoneOnDaysItsOffsetChanges) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  const struct {
    const char* tz;
    std::vector<int> dates;  // the days the offset changes in 2026, and their neighbours
  } zones[] = {
      {"EST5EDT,M3.2.0,M11.1.0", {20260307, 20260308, 20260309, 20261031, 20261101, 20261102}},
      {"<-03>3<-02>,M10.3.0/0,M2.3.0/0", {20260214, 20260215, 20260216, 20261017, 20261018, 20261019}},
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", {20260404, 20260405, 20260406, 20261003, 20261004, 20261005}},
      {"CST-8", {20260308, 20261101}},
      {"EST5EDT,M3.2.0,M11.1.0", {20260308, 20261101}},  // the same days again after another zone
  };
  for (const auto& z : zones) {
    setenv("TZ", z.tz, 1);
    tzset();
    for (int date : z.dates) {
      int mismatches = 0;
      for (int s = 0; s < 86400; s += 13) {
        const int clock = s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
        const std::time_t got = COrderUtil::ConvertTime(date, clock);
        std::tm want{};
        want.tm_year = date / 10000 - 1900;
        want.tm_mon = date / 100 % 100 - 1;
        want.tm_mday = date % 100;
        want.tm_hour = clock / 10000;
        want.tm_min = clock / 100 % 100;
        want.tm_sec = clock % 100;
        want.tm_isdst = -1;
        std::tm asked = want;
        const std::time_t reference = std::mktime(&want);
        // A clock time the change skips has no reading of its own.
        if (want.tm_hour != asked.tm_hour || want.tm_min != asked.tm_min || want.tm_mday != asked.tm_mday) continue;
        std::tm back{};
        ASSERT_TRUE(localtime_r(&got, &back));
        const bool same = back.tm_mday == asked.tm_mday && back.tm_hour == asked.tm_hour &&
                          back.tm_min == asked.tm_min && back.tm_sec == asked.tm_sec;
        // The hour a change repeats has two readings (mktime's pick hangs on its last call), any
        // other time one.
        if (!same || (got != reference && std::abs(got - reference) > 3600)) ++mismatches;
      }
      EXPECT_EQ(mismatches, 0) << z.tz << " " << date;
    }
  }
  EXPECT_EQ(COrderUtil::ConvertTime(20260308, 120000) - COrderUtil::ConvertTime(20260308, 10000), 10 * 3600)
      << "11 clock hours of a day that lost one";
  EXPECT_EQ(COrderUtil::ConvertTime(20261101, 120000) - COrderUtil::ConvertTime(20261101, 0), 13 * 3600)
      << "12 clock hours of a day that repeated one";
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
