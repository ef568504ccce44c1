// Tick ladders, price limits and the calendar the market trades on.
#include "sim/market/SimSpreadLadder.h"

#include <gtest/gtest.h>

#include "sim/market/SimCalendar.h"
#include "sim/market/SimRandom.h"
#include "sim/market/SimUniverse.h"

namespace {

const SimUniverse& Universe() {
  static const SimUniverse u(SimDaysFromDate(20240603), SimUniverseOptions{});
  return u;
}
const SimSpreadLadder& Ladder(int table) { return Universe().Ladder(-1 - table); }

TEST(SimSpreadLadder, StepsAcrossTheBoundsOfEachLadder) {
  struct Case {
    int table;
    int32_t price, tickAt, floor, ceil, up, down;
  } cases[] = {
      // Taiwan stocks (prices in cents): the finer tick below each bound, the coarser from it.
      {SIM_LADDER_TW, 999, 1, 999, 999, 1000, 998},
      {SIM_LADDER_TW, 1000, 5, 1000, 1000, 1005, 999},
      {SIM_LADDER_TW, 1003, 5, 1000, 1005, 1008, 998},  // up/down of an off-ladder price are not used
      {SIM_LADDER_TW, 4995, 5, 4995, 4995, 5000, 4990},
      {SIM_LADDER_TW, 5000, 10, 5000, 5000, 5010, 4995},
      {SIM_LADDER_TW, 9990, 10, 9990, 9990, 10000, 9980},
      {SIM_LADDER_TW, 10000, 50, 10000, 10000, 10050, 9990},
      {SIM_LADDER_TW, 49950, 50, 49950, 49950, 50000, 49900},
      {SIM_LADDER_TW, 50000, 100, 50000, 50000, 50100, 49950},
      {SIM_LADDER_TW, 99999, 100, 99900, 100000, 100099, 99899},
      {SIM_LADDER_TW, 100000, 500, 100000, 100000, 100500, 99900},
      {SIM_LADDER_TW, 250300, 500, 250000, 250500, 250800, 249800},
      // ETFs: 0.01 below 50, 0.05 from 50.
      {SIM_LADDER_TWETF, 4999, 1, 4999, 4999, 5000, 4998},
      {SIM_LADDER_TWETF, 5000, 5, 5000, 5000, 5005, 4999},
      // Hong Kong (prices in thousandths).
      {SIM_LADDER_HK, 249, 1, 249, 249, 250, 248},
      {SIM_LADDER_HK, 250, 5, 250, 250, 255, 249},
      {SIM_LADDER_HK, 497, 5, 495, 500, 0, 0},
      {SIM_LADDER_HK, 500, 10, 500, 500, 510, 495},
      {SIM_LADDER_HK, 9990, 10, 9990, 9990, 10000, 9980},
      {SIM_LADDER_HK, 10000, 20, 10000, 10000, 10020, 9990},
      {SIM_LADDER_HK, 20000, 50, 20000, 20000, 20050, 19980},
      {SIM_LADDER_HK, 100000, 100, 100000, 100000, 100100, 99950},
      {SIM_LADDER_HK, 5000000, 5000, 5000000, 5000000, 5005000, 4998000},
      // TXO (tenths of a point).
      {SIM_LADDER_TXO, 99, 1, 99, 99, 100, 98},
      {SIM_LADDER_TXO, 100, 5, 100, 100, 105, 99},
      {SIM_LADDER_TXO, 500, 10, 500, 500, 510, 495},
      {SIM_LADDER_TXO, 5000, 50, 5000, 5000, 5050, 4990},
      {SIM_LADDER_TXO, 10000, 100, 10000, 10000, 10100, 9950},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "table " << c.table << " price " << c.price);
    const SimSpreadLadder& l = Ladder(c.table);
    EXPECT_EQ(l.TickAt(c.price), c.tickAt);
    EXPECT_EQ(l.Floor(c.price), c.floor);
    EXPECT_EQ(l.Ceil(c.price), c.ceil);
    if (l.IsValid(c.price)) {
      EXPECT_EQ(l.Up(c.price), c.up);
      EXPECT_EQ(l.Down(c.price), c.down);
    }
  }
}

TEST(SimSpreadLadder, ValidPricesStepBackAndForthOverEveryLadder) {
  SimRandom r(42);
  for (int table = 0; table < 4; ++table) {
    const SimSpreadLadder& l = Ladder(table);
    for (int i = 0; i < 4000; ++i) {
      const int32_t p = 1 + static_cast<int32_t>(r.Uniform() * (i % 2 ? 20000 : 3000000));
      const int32_t f = l.Floor(p), c = l.Ceil(p);
      ASSERT_TRUE(l.IsValid(f) && l.IsValid(c)) << table << " " << p;
      ASSERT_LE(f, p);
      ASSERT_GE(c, p);
      ASSERT_TRUE(f == c || l.Up(f) == c) << "no valid price between floor and ceil";
      ASSERT_EQ(l.Down(l.Up(f)), f);
      if (f > l.TickAt(1)) {
        ASSERT_EQ(l.Up(l.Down(f)), f);
      }
      const int32_t n = l.Nearest(p + 0.4);
      ASSERT_TRUE(n == f || n == c);
    }
  }
}

TEST(SimSpreadLadder, LimitsAreTenPercentRoundedTowardTheReference) {
  struct Case {
    int table;
    int32_t reference, upper, lower;
  } cases[] = {
      {SIM_LADDER_TW, 1000, 1100, 900},       // 10.00: 11.00 / 9.00
      {SIM_LADDER_TW, 999, 1095, 900},        // 9.99: 10.989 floors to 10.95 (tick 0.05), 8.991 ceils to 9.00
      {SIM_LADDER_TW, 4600, 5060, 4140},      // 46.00: 50.6 on the 0.1 tick; 41.40
      {SIM_LADDER_TW, 83100, 91400, 74800},   // 831.00: 914 / 747.9 ceils to 748
      {SIM_LADDER_TW, 100500, 110500, 90500}, // 1005: 1105.5 floors to 1105; 904.5 ceils to 905
      {SIM_LADDER_TWETF, 4800, 5280, 4320},   // 48.00 ETF: 52.80 on the 0.05 tick
      {SIM_LADDER_TWETF, 5300, 5830, 4770},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reference " << c.reference);
    int32_t up = 0, down = 0;
    Ladder(c.table).Limits(c.reference, 10, &up, &down);
    EXPECT_EQ(up, c.upper);
    EXPECT_EQ(down, c.lower);
    EXPECT_LE(static_cast<int64_t>(up) * 100, static_cast<int64_t>(c.reference) * 110);
    EXPECT_GE(static_cast<int64_t>(down) * 100, static_cast<int64_t>(c.reference) * 90);
  }
}

// The exchanges' holidays: no trading day, the neighbours skip them, the trading ordinals run on
// over them without a gap, and an index expiry on one moves to the next trading day.
TEST(SimCalendar, HolidaysAreNoTradingDays) {
  const struct {
    int32_t date;
    bool trading;
    int32_t prev, next;  // the trading days before and after
  } cases[] = {
      {20270101, false, 20261231, 20270104},  // New Year's Day, a Friday
      {20261231, true, 20261230, 20270104},
      {20270104, true, 20261231, 20270105},
      {20270102, false, 20261231, 20270104},  // a Saturday
      {20270206, false, 20270201, 20270211},  // the lunar new year (a Saturday)
      {20270202, false, 20270201, 20270211},  // the days before it the exchanges only settle
      {20270208, false, 20270201, 20270211},  // its third day
      {20270210, false, 20270201, 20270211},  // made up for its days on the weekend
      {20270211, true, 20270201, 20270212},
      {20260217, false, 20260211, 20260223},  // the lunar new year of 2026
      {20250131, false, 20250122, 20250203},
      {20271231, false, 20271230, 20280103},  // 1 January 2028 is a Saturday
      {20270301, false, 20270226, 20270302},  // 28 February on a Sunday
      {20270915, false, 20270914, 20270916},  // the mid-autumn festival
      {20240101, true, 20231229, 20240102},   // years before the table: weekends only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const int32_t d = SimDaysFromDate(c.date);
    EXPECT_EQ(SimIsTradingDay(d), c.trading);
    EXPECT_EQ(SimIsExchangeHoliday(d), !c.trading && SimWeekday(d) != 0 && SimWeekday(d) != 6);
    EXPECT_EQ(SimDateFromDays(SimPrevTradingDay(d)), c.prev);
    EXPECT_EQ(SimDateFromDays(SimNextTradingDay(d)), c.next);
  }
  for (int32_t d = SimDaysFromDate(20241202); d < SimDaysFromDate(20290131); d = SimNextTradingDay(d)) {
    ASSERT_EQ(SimDaysFromOrdinal(SimTradingOrdinal(d)), d) << SimDateFromDays(d);
    ASSERT_EQ(SimTradingOrdinal(SimNextTradingDay(d)), SimTradingOrdinal(d) + 1) << SimDateFromDays(d);
  }
  // Index expiries: the third Wednesday, moved to the next trading day where it is a holiday.
  EXPECT_EQ(SimDateFromDays(SimIndexExpiryDay(2027, 1)), 20270120);
  EXPECT_EQ(SimDateFromDays(SimIndexExpiryDay(2027, 9)), 20270916);  // the mid-autumn festival
  EXPECT_EQ(SimDateFromDays(SimIndexExpiryDay(2026, 2)), 20260223);   // the lunar new year
}

TEST(SimCalendar, DatesWeekdaysAndExpiries) {
  EXPECT_EQ(SimDaysFromDate(19700101), 0);
  EXPECT_EQ(SimDateFromDays(SimDaysFromDate(20240229)), 20240229);
  EXPECT_TRUE(SimIsValidDate(20240229));
  EXPECT_FALSE(SimIsValidDate(20230229));
  EXPECT_FALSE(SimIsValidDate(20241301));
  EXPECT_EQ(SimWeekday(SimDaysFromDate(20240603)), 1);  // a Monday
  EXPECT_FALSE(SimIsTradingDay(SimDaysFromDate(20240608)));
  EXPECT_EQ(SimDateFromDays(SimNextTradingDay(SimDaysFromDate(20240607))), 20240610);
  EXPECT_EQ(SimDateFromDays(SimPrevTradingDay(SimDaysFromDate(20240603))), 20240531);
  EXPECT_EQ(SimDateFromDays(SimThirdWednesday(2024, 6)), 20240619);
  EXPECT_EQ(SimDateFromDays(SimThirdWednesday(2025, 1)), 20250115);
  // Trading ordinals run on without gaps over weekends, both sides of day 0.
  for (int32_t d = SimDaysFromDate(19691201); d < SimDaysFromDate(19700301); d = SimNextTradingDay(d)) {
    ASSERT_EQ(SimDaysFromOrdinal(SimTradingOrdinal(d)), d);
    ASSERT_EQ(SimTradingOrdinal(SimNextTradingDay(d)), SimTradingOrdinal(d) + 1);
  }
  int32_t date = 0, sec = 0;
  SimDateTimeOfMs(SimMsFromDate(20240603, 86400 + 3600), &date, &sec);
  EXPECT_EQ(date, 20240604);
  EXPECT_EQ(sec, 3600);
  EXPECT_EQ(SimHhmmss(86400 + 3600 + 61), 250101);
}

}  // namespace
