/*
 * Checks formatting, normalising, arithmetic and conversion of times against fixed texts and
 * numbers. Local time depends on the process's zone, so the time tests share a fixture that sets
 * TZ to UTC+8 before each test and puts the old setting back afterwards. The daylight-saving test
 * then switches to another zone before it builds its times. The span test uses no fixture, as
 * spans are plain seconds.
 */
#include "platform/mfc/CTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/wintime.h"

namespace {

// Runs a test in a given time zone (a POSIX TZ rule, so no zone files are needed).
class ZoneTest : public ::testing::Test {
 protected:
  void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again; setting the variable alone need not change its zone data.
    tzset();
  }
  void SetUp() override {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // Copied into a string because the pointer from getenv may not survive the setenv that
    // follows.
    if (had_) old_ = old;
    // A POSIX rule gives the hours to add to local time to reach UTC, so a zone ahead of UTC has a
    // minus sign.
    UseZone("CST-8");  // Taipei: UTC+8, no daylight saving
  }
  void TearDown() override {
    // A variable that was not set is removed again rather than left empty, since the two can mean
    // different zones.
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

using CTimeTest = ZoneTest;

}  // namespace

TEST_F(CTimeTest, FormatsAsTheWindowsRunTimeLibrary) {
  // A Tuesday, day 31 + 29 + 5 = 65 of the year. 2024 began on a Monday, so weeks counted from
  // Monday (%W) are at 10, while those counted from Sunday (%U) start on January 7 and are at 09.
  CTime t(2024, 3, 5, 13, 4, 9);
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%Y/%m/%d %H:%M:%S", "2024/03/05 13:04:09"},
      {"%Y%m%d%H%M%S", "20240305130409"},
      {"%y-%#m-%#d %#H:%M", "24-3-5 13:04"},
      {"%a %A %b %B", "Tue Tuesday Mar March"},
      {"%j %U %W %w", "065 09 10 2"},
      {"%I:%M %p", "01:04 PM"},
      {"%c", "03/05/24 13:04:09"},
      {"%x|%X", "03/05/24|13:04:09"},
      {"%#x", "Tuesday, March 5, 2024"},
      {"100%% %Q.", "100% ."},  // an unknown code gives nothing
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(t.Format(c.format), c.expected) << c.format;
  // Double-byte text in the format is copied whole.
  EXPECT_STREQ(t.Format(ACP("%Y年%m月%d日")), ACP("2024年03月05日"));
  // The same moment eight hours earlier on the clock: 13:04 local is 05:04 UTC.
  EXPECT_STREQ(t.FormatGmt("%H:%M"), "05:04");
}

TEST_F(CTimeTest, PartsNormaliseAndOutOfRangeIsInvalid) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* expected;  // NULL: the invalid time -1
  } cases[] = {
      {2023, 4, 31, 0, 0, 0, "2023/05/01 00:00:00"},   // April has 30 days
      {2024, 2, 30, 0, 0, 0, "2024/03/01 00:00:00"},   // leap February has 29
      {2023, 2, 29, 0, 0, 0, "2023/03/01 00:00:00"},
      {2024, 12, 31, 23, 59, 60, "2025/01/01 00:00:00"},
      {2024, 13, 1, 0, 0, 0, "2025/01/01 00:00:00"},
      {1970, 1, 1, 8, 0, 0, "1970/01/01 08:00:00"},    // the epoch in UTC+8
      {1970, 1, 1, 7, 59, 59, nullptr},                // before the epoch
      {1899, 12, 31, 0, 0, 0, nullptr},
      {3001, 1, 2, 0, 0, 0, nullptr},                  // past 3000-12-31 23:59:59 UTC
  };
  for (const Case& c : cases) {
    CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    if (c.expected == nullptr) {
      EXPECT_EQ(t.GetTime(), -1) << c.y << "-" << c.mo << "-" << c.d;
      continue;
    }
    EXPECT_STREQ(t.Format("%Y/%m/%d %H:%M:%S"), c.expected);
  }
  CTime bad(-1);
  EXPECT_EQ(bad.GetYear(), 0);
  EXPECT_EQ(bad.GetHour(), -1);
  EXPECT_STREQ(bad.Format("%Y"), "");
  SYSTEMTIME st;
  EXPECT_FALSE(bad.GetAsSystemTime(st));
  // The third field is the weekday, so this is January 1, 1800. The SYSTEMTIME constructor gives 0
  // here, where the constructor from parts gives -1.
  SYSTEMTIME old = {1800, 1, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(CTime(old).GetTime(), 0);  // the framework's answer for dates before 1900
}

TEST_F(CTimeTest, ArithmeticIsInSecondsAcrossMonthEndsAndDaylightSaving) {
  // Has to come before the cases, because each CTime turns its parts into seconds when it is
  // built.
  UseZone("EST5EDT,M3.2.0,M11.1.0");  // US Eastern: daylight saving from 2021-03-14 02:00
  const CTimeSpan day(1, 0, 0, 0);
  struct Case {
    CTime start;
    CTimeSpan span;
    const char* expected;
  } cases[] = {
      {CTime(2021, 3, 13, 12, 0, 0), day, "2021/03/14 13:00"},  // the lost hour shows
      {CTime(2021, 11, 6, 12, 0, 0), day, "2021/11/07 11:00"},  // the hour won back
      {CTime(2024, 1, 31, 22, 0, 0), CTimeSpan(0, 3, 0, 0), "2024/02/01 01:00"},
      {CTime(2024, 2, 28, 12, 0, 0), day, "2024/02/29 12:00"},
      {CTime(2024, 3, 1, 0, 30, 0), CTimeSpan(0, 0, -31, 0), "2024/02/29 23:59"},
  };
  for (const Case& c : cases) EXPECT_STREQ((c.start + c.span).Format("%Y/%m/%d %H:%M"), c.expected);
  // Midnight to midnight over the spring change is only 23 hours, so the count of whole days is 23
  // / 24 = 0.
  CTimeSpan across = CTime(2021, 3, 15, 0, 0, 0) - CTime(2021, 3, 14, 0, 0, 0);
  EXPECT_EQ(across.GetTotalHours(), 23);
  EXPECT_EQ(across.GetDays(), 0);
  CTime t(2021, 3, 14, 12, 0, 0);
  EXPECT_EQ(t.GetDayOfWeek(), 1);  // Sunday
  // Takes off 24 hours: noon in daylight time on the 14th becomes 11:00 in standard time on the
  // 13th.
  t -= day;
  EXPECT_EQ(t.GetDay(), 13);
  EXPECT_EQ(t.GetHour(), 11);
  EXPECT_TRUE(CTime(2021, 3, 14, 0, 0, 0) < CTime(2021, 3, 14, 0, 0, 1));
}

TEST_F(CTimeTest, SystemAndFileTimesConvertThroughLocalTime) {
  // The weekday is left at 0 and has no effect on the file time; the 2 expected below is worked
  // out from the date.
  SYSTEMTIME utc = {2024, 3, 0, 5, 5, 4, 9, 0};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  CTime fromFile(ft);
  EXPECT_STREQ(fromFile.Format("%Y/%m/%d %H:%M:%S"), "2024/03/05 13:04:09");
  SYSTEMTIME local;
  ASSERT_TRUE(fromFile.GetAsSystemTime(local));
  EXPECT_EQ(local.wHour, 13);
  EXPECT_EQ(local.wDayOfWeek, 2);
  // Local parts fed back through the constructor must give the same count of seconds.
  EXPECT_EQ(CTime(local), fromFile);
}

TEST(CTimeSpanTest, PartsAndFormat) {
  struct Case {
    CTimeSpan span;
    const char* expected;
    LONGLONG totalHours;
  } cases[] = {
      {CTimeSpan(3, 4, 5, 6), "3 04:05:06", 76},
      {CTimeSpan(0, 25, 0, 0), "1 01:00:00", 25},
      {CTimeSpan(0, 0, 0, 59), "0 00:00:59", 0},
      {CTimeSpan(0, 0, 90, 0) - CTimeSpan(0, 0, 30, 0), "0 01:00:00", 1},
  };
  // Hours past 23 carry into days: 25 hours show as 1 day and 01, while GetTotalHours still gives
  // 25.
  for (const Case& c : cases) {
    EXPECT_STREQ(c.span.Format("%D %H:%M:%S"), c.expected);
    EXPECT_EQ(c.span.GetTotalHours(), c.totalHours);
  }
  // The doubled percent sign is used up as one literal sign, so the D after it is plain text.
  EXPECT_STREQ(CTimeSpan(1, 0, 0, 0).Format("%%D=%D"), "%D=1");
}
