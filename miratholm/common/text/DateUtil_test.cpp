#include "miratholm/common/text/DateUtil.h"

#include <gtest/gtest.h>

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

}  // namespace
