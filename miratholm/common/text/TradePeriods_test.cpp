#include "miratholm/common/text/TradePeriods.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "miratholm/common/text/QuoteTestSource.h"

namespace {

// Periods are local date-times: every test runs in one fixed zone (UTC+8, no daylight saving).
class TradePeriodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", oldTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  // A date-time of 10 March 2025 (day 0), or of the days around it.
  static int64_t At(int day, int h, int m) { return CTime(2025, 3, 10 + day, h, m, 0).GetTime(); }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(TradePeriodsTest, ExtendToRange) {
  const TradePeriodList day = {{At(0, 8, 45), At(0, 13, 45)}, {At(0, 15, 0), At(0, 23, 0)}};
  struct Case {
    const char* what;
    int64_t rs, re;
    TradePeriodList expect;
  } cases[] = {
      {"start before the day's first period moves its start", At(0, 8, 0), At(0, 13, 0),
       {{At(0, 8, 0), At(0, 13, 45)}, {At(0, 15, 0), At(0, 23, 0)}}},
      {"end between two periods extends the earlier one", At(0, 9, 0), At(0, 14, 30),
       {{At(0, 8, 45), At(0, 14, 30)}, {At(0, 15, 0), At(0, 23, 0)}}},
      {"end after the day's last period extends it", At(0, 9, 0), At(0, 23, 30),
       {{At(0, 8, 45), At(0, 13, 45)}, {At(0, 15, 0), At(0, 23, 30)}}},
      {"start between two periods moves the later one", At(0, 14, 0), At(0, 16, 0),
       {{At(0, 8, 45), At(0, 13, 45)}, {At(0, 14, 0), At(0, 23, 0)}}},
      {"end before the first period changes nothing", At(0, 9, 0), At(-1, 20, 0), day},
      {"a range inside the periods changes nothing", At(0, 9, 0), At(0, 12, 0), day},
  };
  for (const Case& c : cases) {
    CTime range[2] = {CTime(c.rs), CTime(c.re)};
    TradePeriodList out;
    ExtendPeriodsToRange(&day, range, &out);
    EXPECT_EQ(c.expect, out) << c.what;
  }
}

TEST_F(TradePeriodsTest, ExtendLeavesOutputAloneWithoutWork) {
  const TradePeriodList day = {{At(0, 8, 45), At(0, 13, 45)}};
  const TradePeriodList none;
  const TradePeriodList sentinel = {{1, 2}};
  CTime range[2] = {CTime(At(0, 8, 0)), CTime(At(0, 14, 0))};
  TradePeriodList out = sentinel;
  ExtendPeriodsToRange(&none, range, &out);
  EXPECT_EQ(sentinel, out);
  CTime zero[2] = {CTime(static_cast<time_t>(0)), CTime(At(0, 14, 0))};
  ExtendPeriodsToRange(&day, zero, &out);
  EXPECT_EQ(sentinel, out);
  ExtendPeriodsToRange(&day, range, &out);  // both sides at once
  EXPECT_EQ((TradePeriodList{{At(0, 8, 0), At(0, 14, 0)}}), out);
}

}  // namespace

namespace {

class TradePeriodsKeyTest : public mira::test::QuoteTest {
 protected:
  void Adjust(CHalpTestSource& src) override {
    QuoteSymbolInfo& night = src.Info(future_);
    night.tradeTime[0] = 8451345;
    night.tradeTime[1] = 15000500;
    QuoteSymbolInfo& full = src.Info(hk_);
    full.tradeTime[0] = 9301200;
    full.tradeTime[1] = 13001600;
    full.tradeTime[2] = 16101700;
    full.tradeTime[3] = 17101800;
    src.Info(otc_).tradeTime[0] = 0;
  }
  void SetUp() override {
    const char* tz = getenv("TZ");
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
    setenv("TZ", "CST-8", 1);
    tzset();
    QuoteTest::SetUp();
  }
  void TearDown() override {
    QuoteTest::TearDown();
    if (hadTz_) setenv("TZ", oldTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  static int64_t On(int y, int m, int d, int h, int mi) { return CTime(y, m, d, h, mi, 0).GetTime(); }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(TradePeriodsKeyTest, PeriodsOfAKey) {
  TradePeriodList out = {{1, 2}};
  GetTradePeriods(Key("2330.TW"), &out);
  EXPECT_EQ((TradePeriodList{{32400, 48600}}), out);  // 09:00-13:30
  GetTradePeriods(Key("0005.hk"), &out);
  EXPECT_EQ((TradePeriodList{{34200, 43200}, {46800, 57600}, {58200, 61200}, {61800, 64800}}), out);
  GetTradePeriods(Key("6488.TW"), &out);
  EXPECT_TRUE(out.empty());
  GetTradePeriods(Key("FITX*1.TF"), &out);
  EXPECT_EQ((TradePeriodList{{31500, 49500}, {54000, 18000}}), out);
}

TEST_F(TradePeriodsKeyTest, ToDateTimesOnTheTradingDate) {
  CStockKey* key = Key("2330.TW");
  const TradePeriodList day = {{32400, 48600}};
  TradePeriodList out;
  ConvertTradePeriods(key, &day, &out, TRUE);
  EXPECT_EQ((TradePeriodList{{On(2025, 3, 10, 9, 0), On(2025, 3, 10, 13, 30)}}), out);
  // Date-times already: left as they are. Back to times of day: seconds of the local day.
  TradePeriodList again;
  ConvertTradePeriods(key, &out, &again, TRUE);
  EXPECT_EQ(out, again);
  ConvertTradePeriods(key, &out, &again, FALSE);
  EXPECT_EQ(day, again);
  const TradePeriodList toMidnight = {{On(2025, 3, 10, 15, 0), On(2025, 3, 11, 0, 0)}};
  ConvertTradePeriods(key, &toMidnight, &again, FALSE);
  EXPECT_EQ((TradePeriodList{{54000, 0}}), again);
}

TEST_F(TradePeriodsKeyTest, CrossingMidnightUsesTodayAndTomorrow) {
  // A symbol without trading dates runs on the market's day (the quote server's clock reads
  // 2025-03-10), and on the next day past the crossing point.
  CStockKey* key = Key("9999.TW");
  auto today = [&](int h, int m) { return On(2025, 3, 10, h, m); };
  auto tomorrow = [&](int h, int m) { return On(2025, 3, 11, h, m); };

  const TradePeriodList night = {{31500, 49500}, {54000, 18000}};  // 08:45-13:45, 15:00-05:00
  TradePeriodList out;
  ConvertTradePeriods(key, &night, &out, TRUE);
  EXPECT_EQ((TradePeriodList{{today(8, 45), today(13, 45)}, {today(15, 0), tomorrow(5, 0)}}), out);

  const TradePeriodList split = {{54000, 86400}, {0, 18000}};  // 15:00-24:00, 00:00-05:00
  ConvertTradePeriods(key, &split, &out, TRUE);
  EXPECT_EQ((TradePeriodList{{today(15, 0), today(23, 59)}, {tomorrow(0, 0), tomorrow(5, 0)}}), out);

  const TradePeriodList empty;
  out = {{1, 2}};
  ConvertTradePeriods(key, &empty, &out, TRUE);
  ConvertTradePeriods(nullptr, &night, &out, TRUE);
  EXPECT_EQ((TradePeriodList{{1, 2}}), out);
}

}  // namespace
