/*
 * Checks dates and spans through their public interface: conversion in both directions, range
 * checks on the parts, arithmetic across day zero, parsing and formatting. Most tests run a table
 * of cases and then add single checks for rounding, status or weekday. Dates around 1899-12-30
 * turn up repeatedly, because the sign rule of OLE dates changes there. The last test sets the
 * process time zone for a while and puts it back before it ends.
 */
#include "platform/mfc/COleDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/win32/codepage.h"

namespace {

// One second as a fraction of a day, the unit of a DATE.
constexpr double kSecond = 1.0 / 86400.0;

}  // namespace

TEST(COleDateTimeTest, DatesBeforeAndAfter1899AsOleCountsThem) {
  struct Case {
    int y, mo, d, h, mi, s;
    DATE dt;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},
      {1899, 12, 30, 12, 0, 0, 0.5},
      {1899, 12, 29, 6, 0, 0, -1.25},  // a day back, then forward into the day
      {1899, 12, 28, 18, 0, 0, -2.75},
      {1800, 1, 1, 0, 0, 0, -36522.0},
      {100, 1, 1, 0, 0, 0, -657434.0},
      {1900, 1, 1, 0, 0, 0, 2.0},
      {1900, 3, 1, 0, 0, 0, 61.0},  // 1900 is not a leap year
      {2024, 3, 5, 13, 4, 9, 45356.0 + (13 * 3600 + 4 * 60 + 9) * kSecond},
      {9999, 12, 31, 0, 0, 0, 2958465.0},
  };
  for (const Case& c : cases) {
    COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_EQ(t.GetStatus(), COleDateTime::valid) << c.y << "-" << c.mo << "-" << c.d;
    // The tolerance of 1e-9 day is about 0.09 milliseconds, far below the one-second resolution.
    EXPECT_NEAR((DATE)t, c.dt, 1e-9) << c.y << "-" << c.mo << "-" << c.d;
    // Built from the table's number and not from t, so errors in the two directions cannot cancel
    // out.
    COleDateTime back(c.dt);
    EXPECT_EQ(back.GetYear(), c.y);
    EXPECT_EQ(back.GetMonth(), c.mo);
    EXPECT_EQ(back.GetDay(), c.d);
    EXPECT_EQ(back.GetHour(), c.h);
    EXPECT_EQ(back.GetMinute(), c.mi);
    EXPECT_EQ(back.GetSecond(), c.s);
  }
  EXPECT_EQ(COleDateTime(-1.25).GetDayOfWeek(), 6);  // 1899-12-29 was a Friday
  EXPECT_EQ(COleDateTime(0.0).GetDayOfWeek(), 7);    // 1899-12-30 a Saturday
  // 31 days of January, 29 of February and 5 of March.
  EXPECT_EQ(COleDateTime(2024, 3, 5, 0, 0, 0).GetDayOfYear(), 65);
  // Half a second rounds to the next second.
  EXPECT_EQ(COleDateTime(0.5 + 59.5 * kSecond).GetSecond(), 0);
  // The carry goes on into the minute: 12:00:59.5 reads as 12:01:00.
  EXPECT_EQ(COleDateTime(0.5 + 59.5 * kSecond).GetMinute(), 1);
}

TEST(COleDateTimeTest, SetDateTimeChecksEachPart) {
  struct Case {
    int y, mo, d, h, mi, s;
    // Each failing row has exactly one part out of range. The years 1900 and 2000 cover both sides
    // of the century rule.
    bool valid;
  } cases[] = {
      {2024, 2, 29, 0, 0, 0, true},   {2023, 2, 29, 0, 0, 0, false}, {1900, 2, 29, 0, 0, 0, false},
      {2000, 2, 29, 0, 0, 0, true},   {2024, 4, 31, 0, 0, 0, false}, {2024, 0, 1, 0, 0, 0, false},
      {2024, 13, 1, 0, 0, 0, false},  {2024, 1, 1, 24, 0, 0, false}, {2024, 1, 1, 23, 60, 0, false},
      {2024, 1, 1, 23, 59, 60, false}, {99, 1, 1, 0, 0, 0, false},   {10000, 1, 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Starts out valid, so an invalid status afterwards must come from SetDateTime.
    COleDateTime t;
    EXPECT_EQ(t.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), c.valid ? 0 : 1) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_EQ(t.GetStatus(), c.valid ? COleDateTime::valid : COleDateTime::invalid);
    if (!c.valid) {
      EXPECT_EQ(t.GetYear(), AFX_OLE_DATETIME_ERROR);
    }
  }
  COleDateTime time;
  EXPECT_EQ(time.SetTime(6, 30, 0), 0);
  // SetTime uses day zero, so the value is just 6.5 / 24.
  EXPECT_NEAR((DATE)time, 0.2708333333, 1e-9);
  // Ten million days lie past the upper limit of 2958465.
  EXPECT_EQ(COleDateTime(1e7).GetStatus(), COleDateTime::invalid);
}

TEST(COleDateTimeTest, ArithmeticRunsOnTheContinuousAxis) {
  const COleDateTimeSpan day(1, 0, 0, 0), halfDay(0, 12, 0, 0);
  struct Case {
    COleDateTime start;
    COleDateTimeSpan span;
    int y, mo, d, h;
  } cases[] = {
      {COleDateTime(2024, 1, 31, 0, 0, 0), day, 2024, 2, 1, 0},
      {COleDateTime(2024, 2, 28, 18, 0, 0), halfDay, 2024, 2, 29, 6},
      {COleDateTime(2023, 12, 31, 23, 0, 0), COleDateTimeSpan(0, 1, 0, 0), 2024, 1, 1, 0},
      {COleDateTime(1899, 12, 30, 6, 0, 0), -day, 1899, 12, 29, 6},
      {COleDateTime(1899, 12, 29, 6, 0, 0), halfDay, 1899, 12, 29, 18},
      {COleDateTime(1899, 12, 29, 18, 0, 0), halfDay, 1899, 12, 30, 6},
      {COleDateTime(1900, 3, 1, 0, 0, 0), -day, 1900, 2, 28, 0},
  };
  for (const Case& c : cases) {
    // For 1899-12-29 18:00 plus half a day, -1.75 becomes -0.25 on the axis, and adding 0.5 gives
    // 0.25: 06:00 on the next day.
    COleDateTime r = c.start + c.span;
    ASSERT_EQ(r.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(r.GetYear(), c.y);
    EXPECT_EQ(r.GetMonth(), c.mo);
    EXPECT_EQ(r.GetDay(), c.d);
    EXPECT_EQ(r.GetHour(), c.h);
    // Equality has no tolerance, so the way back must land on the very same double.
    EXPECT_EQ(r - c.span, c.start);
  }
  COleDateTime morning(1899, 12, 29, 6, 0, 0), evening(1899, 12, 29, 18, 0, 0);
  EXPECT_NEAR((DATE)evening, -1.75, 1e-9);
  EXPECT_TRUE(evening > morning);  // -1.75 is later than -1.25
  // January 1 is 2.0 and the morning counts as -0.75, hence 2.75; subtracting the raw values would
  // give 3.25.
  EXPECT_NEAR((COleDateTime(1900, 1, 1, 0, 0, 0) - morning).GetTotalDays(), 2.75, 1e-9);
  COleDateTimeSpan span = evening - morning;
  EXPECT_EQ(span.GetHours(), 12);
  EXPECT_EQ(span.GetDays(), 0);
  COleDateTime bad;
  // The value itself stays 0, a good date, so only the status can carry the failure into the sum.
  bad.SetStatus(COleDateTime::invalid);
  EXPECT_EQ((bad + day).GetStatus(), COleDateTime::invalid);
  bad.SetStatus(COleDateTime::null);
  EXPECT_EQ((bad + day).GetStatus(), COleDateTime::null);
}

TEST(COleDateTimeTest, ParseDateTimeReadsTheCommonForms) {
  struct Case {
    const char* text;
    DWORD flags;
    // Failing rows leave out the parts; the loop skips them before the parts are compared.
    bool ok;
    int y, mo, d, h, mi, s;
  } cases[] = {
      {"2024/03/05", 0, true, 2024, 3, 5, 0, 0, 0},
      {"2024-3-5 13:45:30", 0, true, 2024, 3, 5, 13, 45, 30},
      {"2024.03.05 1:45 PM", 0, true, 2024, 3, 5, 13, 45, 0},
      {"03/05/2024", 0, true, 2024, 3, 5, 0, 0, 0},
      {"25/12/2024", 0, true, 2024, 12, 25, 0, 0, 0},  // day first when month-first cannot be
      {"24/3/5", 0, true, 2024, 3, 5, 0, 0, 0},
      {"99/12/31", 0, true, 1999, 12, 31, 0, 0, 0},
      {"13:45", 0, true, 1899, 12, 30, 13, 45, 0},
      {"12:05:09 AM", 0, true, 1899, 12, 30, 0, 5, 9},
      {"PM 3:00", 0, true, 1899, 12, 30, 15, 0, 0},
      {"3 PM", 0, true, 1899, 12, 30, 15, 0, 0},
      {"2024/03/05 13:45", VAR_DATEVALUEONLY, true, 2024, 3, 5, 0, 0, 0},
      {"2024/03/05 13:45", VAR_TIMEVALUEONLY, true, 1899, 12, 30, 13, 45, 0},
      {"2023/02/29", 0, false},
      {"2024/13/01", 0, false},
      {"25:00", 0, false},
      {"13:00 PM", 0, false},
      {"", 0, false},
      {"tomorrow", 0, false},
      {"2024/03/05/01", 0, false},
      {"20240305", 0, false},
  };
  for (const Case& c : cases) {
    // A valid date beforehand shows that a failed parse really overwrites the object.
    COleDateTime t(2000, 1, 1, 0, 0, 0);
    BOOL ok = t.ParseDateTime(c.text, c.flags);
    EXPECT_EQ(ok != FALSE, c.ok) << "'" << c.text << "'";
    if (!c.ok) {
      EXPECT_EQ(t.GetStatus(), COleDateTime::invalid) << c.text;
      continue;
    }
    EXPECT_EQ(t.GetYear(), c.y) << c.text;
    EXPECT_EQ(t.GetMonth(), c.mo) << c.text;
    EXPECT_EQ(t.GetDay(), c.d) << c.text;
    EXPECT_EQ(t.GetHour(), c.h) << c.text;
    EXPECT_EQ(t.GetMinute(), c.mi) << c.text;
    EXPECT_EQ(t.GetSecond(), c.s) << c.text;
  }
  COleDateTime t;
  // The afternoon word stands between date and time, so it is read before the hour it changes: 1 +
  // 12 = 13.
  ASSERT_TRUE(t.ParseDateTime(ACP("2024/03/05 下午 01:02:03")));
  EXPECT_EQ(t.GetHour(), 13);
}

TEST(COleDateTimeTest, FormatAndConversions) {
  COleDateTime t(2024, 3, 5, 13, 4, 9);
  EXPECT_STREQ(t.Format("%Y/%m/%d %H:%M:%S"), "2024/03/05 13:04:09");
  EXPECT_STREQ(COleDateTime(-1.25).Format("%Y-%m-%d %H:%M %a"), "1899-12-29 06:00 Fri");
  EXPECT_STREQ(COleDateTime(1800, 1, 1, 0, 0, 0).Format("%A %j"), "Wednesday 001");
  COleDateTime bad;
  bad.SetStatus(COleDateTime::invalid);
  EXPECT_STREQ(bad.Format("%Y"), "Invalid DateTime");
  bad.SetStatus(COleDateTime::null);
  EXPECT_STREQ(bad.Format("%Y"), "");

  SYSTEMTIME st;
  ASSERT_TRUE(t.GetAsSystemTime(st));
  EXPECT_EQ(st.wYear, 2024);
  // A Tuesday: 2 when Sunday is 0, as in SYSTEMTIME, where GetDayOfWeek would give 3.
  EXPECT_EQ(st.wDayOfWeek, 2);
  // The date holds whole seconds, so the trip through SYSTEMTIME loses nothing.
  EXPECT_EQ(COleDateTime(st), t);

  const char* old = std::getenv("TZ");
  // The text is copied because setenv may overwrite or free what getenv pointed to; later old is
  // only compared with null.
  std::string saved = old != nullptr ? old : "";
  // POSIX reverses the sign: "CST-8" is eight hours ahead of UTC, so time 0 shows as 08:00.
  setenv("TZ", "CST-8", 1);
  // localtime_r need not look at TZ again by itself, so tzset has to follow each change.
  tzset();
  EXPECT_STREQ(COleDateTime((time_t)0).Format("%Y/%m/%d %H:%M"), "1970/01/01 08:00");
  EXPECT_EQ(COleDateTime((time_t)-1).GetStatus(), COleDateTime::invalid);
  // Restores the zone for the tests that follow; a variable that was not set is removed, since an
  // empty TZ is not the same as none.
  if (old != nullptr)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  // Hours, minutes and seconds are padded to two digits, days are not.
  EXPECT_STREQ(COleDateTimeSpan(2, 3, 4, 5).Format("%D %H:%M:%S"), "2 03:04:05");
  // 36 hours are split into one day and the 12 hours left over.
  EXPECT_EQ(COleDateTimeSpan(0, 36, 0, 0).GetDays(), 1);
  EXPECT_EQ(COleDateTimeSpan(0, 36, 0, 0).GetHours(), 12);
}
