#include "miratholm/common/text/DateUtil.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"

namespace {

TEST(DateUtil, MonthsBefore) {
  struct Case {
    int y, m, d, months;
    int ey, em, ed;
  } cases[] = {
      {2025, 3, 31, 1, 2025, 2, 28},  {2024, 3, 31, 1, 2024, 2, 29},  {2025, 1, 15, 1, 2024, 12, 15},
      {2025, 6, 10, 12, 2024, 6, 10}, {2025, 6, 10, 0, 2025, 6, 10},  {2025, 5, 31, 3, 2025, 2, 28},
      {2025, 12, 31, 1, 2025, 11, 30}, {2025, 2, 1, 25, 2023, 1, 1},  {2025, 1, 31, 13, 2023, 12, 31},
  };
  for (const Case& c : cases) {
    COleDateTime out;
    ASSERT_TRUE(GetDateMonthsBefore(COleDateTime(c.y, c.m, c.d, 15, 30, 0), c.months, &out))
        << c.y << "-" << c.m << "-" << c.d << " -" << c.months;
    EXPECT_EQ(c.ey, out.GetYear());
    EXPECT_EQ(c.em, out.GetMonth());
    EXPECT_EQ(c.ed, out.GetDay());
    EXPECT_EQ(0, out.GetHour());
    EXPECT_EQ(0, out.GetMinute());
  }
}

TEST(DateUtil, RefusesNegativeCountsAndLeavesOutput) {
  COleDateTime out(2000, 1, 1, 0, 0, 0);
  EXPECT_FALSE(GetDateMonthsBefore(COleDateTime(2025, 1, 1, 0, 0, 0), -1, &out));
  EXPECT_EQ(2000, out.GetYear());
}

TEST(DateUtil, FromToday) {
  COleDateTime now = COleDateTime::GetCurrentTime(), out;
  ASSERT_TRUE(GetDateMonthsAgo(12, &out));
  EXPECT_EQ(now.GetYear() - 1, out.GetYear());
  EXPECT_EQ(now.GetMonth(), out.GetMonth());
}

// Calendar days, across the ends of months and years and a leap day.
TEST(DateUtil, DaysAddOnTheCalendar) {
  struct Case {
    long date;
    int days;
    long expected;
  } cases[] = {
      {20270101, -1, 20261231}, {20270301, -1, 20270228}, {20280301, -1, 20280229}, {20280228, 1, 20280229},
      {20271231, 1, 20280101},  {20270131, 30, 20270302}, {20270115, 0, 20270115}, {20270301, -30, 20270130},
  };
  for (const Case& c : cases) EXPECT_EQ(AddDaysToDate(c.date, c.days), c.expected) << c.date << " " << c.days;
}

// The market's day is the server's as the login gave it, across midnight too; the machine's own
// date does not enter.
// A quote's day as a calendar time is read in the machine's own zone: the first and the last
// second of a local day give that day, the second before midnight the day before.
TEST(DateUtil, LocalDateOfATimeNearMidnight) {
  struct Case {
    int y, m, d, h, min, s;
    long want;
  } cases[] = {{2027, 1, 4, 0, 0, 0, 20270104}, {2027, 1, 3, 23, 59, 59, 20270103}, {2027, 1, 4, 23, 59, 59, 20270104},
               {2028, 2, 29, 0, 0, 1, 20280229}, {2026, 12, 31, 23, 59, 59, 20261231}};
  for (const Case& c : cases) {
    std::tm tm{};
    tm.tm_year = c.y - 1900;
    tm.tm_mon = c.m - 1;
    tm.tm_mday = c.d;
    tm.tm_hour = c.h;
    tm.tm_min = c.min;
    tm.tm_sec = c.s;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    EXPECT_EQ(c.want, LocalDateOfTime(static_cast<long>(t))) << c.want << " " << c.h << ":" << c.min;
  }
  EXPECT_EQ(0, LocalDateOfTime(0));
  EXPECT_EQ(0, LocalDateOfTime(-5));
  EXPECT_EQ(0, LocalDateOfTime(static_cast<long>(static_cast<int32_t>(0x80000000u))));
}

TEST(DateUtil, TheMarketsDayIsTheServersClock) {
  struct Case {
    int y, m, d, h;
  } cases[] = {{2027, 1, 1, 9}, {2028, 2, 29, 23}, {2027, 12, 31, 0}};
  for (const Case& c : cases) {
    HalpFini();
    std::tm at{};
    at.tm_year = c.y - 1900;
    at.tm_mon = c.m - 1;
    at.tm_mday = c.d;
    at.tm_hour = c.h;
    at.tm_min = 30;
    at.tm_isdst = -1;
    ASSERT_TRUE(HalpSetServerTime(static_cast<long long>(std::mktime(&at)), 0));
    EXPECT_EQ(GetMarketToday(), c.y * 10000L + c.m * 100L + c.d);
    std::tm now{};
    GetMarketNow(&now);
    EXPECT_EQ(now.tm_hour, c.h);
    EXPECT_EQ(now.tm_min, 30);
  }
  HalpFini();
}

}  // namespace
