/*
 * Holds the time layer to fixed FILETIME values, to the C library's own local time and to clocks
 * that must not run backwards. The conversion test goes from SYSTEMTIME to FILETIME and back, so
 * both directions are tied to the same numbers. The two zone tests change the process-wide TZ
 * variable, call tzset so the C library notices, and put the old value back at the end. Tests that
 * depend on local time must therefore not run beside them in the same process.
 */
#include "platform/win32/wintime.h"

#include <time.h>

#include <cstdlib>
#include <string>

#include "platform/win32/kernel_testutil.h"

namespace gox::test {
namespace {

// Widened before the shift, because shifting a 32-bit value by 32 is undefined.
ULONGLONG U(const FILETIME& f) { return (ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime; }

TEST(WinTime, SystemTimeAndFileTimeConvertBothWays) {
  struct Case {
    SYSTEMTIME st;
    ULONGLONG ft;
    // Kept apart from st, whose third member is wDayOfWeek: the input leaves it 0, and the weekday
    // worked out on the way back is compared with this one.
    WORD dayOfWeek;
  } cases[] = {
      {{1601, 1, 0, 1, 0, 0, 0, 0}, 0ULL, 1},
      {{1970, 1, 0, 1, 0, 0, 0, 0}, 116444736000000000ULL, 4},
      {{2000, 2, 0, 29, 23, 59, 59, 999}, 125963423999990000ULL, 2},
      {{2024, 12, 0, 31, 1, 2, 3, 4}, 133800805230040000ULL, 2},
  };
  for (const Case& c : cases) {
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft)) << c.st.wYear;
    EXPECT_EQ(U(ft), c.ft) << c.st.wYear;
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.st.wYear);
    EXPECT_EQ(back.wMonth, c.st.wMonth);
    EXPECT_EQ(back.wDay, c.st.wDay);
    EXPECT_EQ(back.wHour, c.st.wHour);
    EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
    EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.st.wYear;
  }
  // Each row breaks one rule: 29 February in a common year, month 13, a year before the 1601
  // epoch, and hour 24.
  SYSTEMTIME bad[] = {{2023, 2, 0, 29, 0, 0, 0, 0}, {2024, 13, 0, 1, 0, 0, 0, 0}, {1600, 1, 0, 1, 0, 0, 0, 0},
                      {2024, 1, 0, 1, 24, 0, 0, 0}};
  for (const SYSTEMTIME& b : bad) {
    FILETIME ft;
    // Cleared on each pass, so that the code left by the row before cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&b, &ft)) << b.wYear << "-" << b.wMonth << "-" << b.wDay;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  // The low half comes first in the initialiser, so this is the 64-bit value with just bit 63 set.
  FILETIME huge = {0, 0x80000000u};
  SYSTEMTIME st;
  EXPECT_FALSE(FileTimeToSystemTime(&huge, &st));
}

TEST(WinTime, LocalTimeFollowsTheTimeZone) {
  const char* old = getenv("TZ");
  // Copied, since setenv may invalidate the pointer from getenv. From here on old only tells
  // whether TZ was set at all.
  std::string saved = old ? old : "";
  setenv("TZ", "Asia/Taipei", 1);
  tzset();
  // Half past eleven at night UTC, so that eight hours ahead is 07:30 on the 16th and the date has
  // to carry too.
  SYSTEMTIME utc = {2024, 3, 0, 15, 23, 30, 0, 0};
  FILETIME ft, local, again;
  SystemTimeToFileTime(&utc, &ft);
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  EXPECT_EQ(U(local) - U(ft), 8ULL * 3600 * 10000000);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &again));
  EXPECT_EQ(U(again), U(ft));
  SYSTEMTIME lt;
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &lt));
  EXPECT_EQ(lt.wDay, 16);
  EXPECT_EQ(lt.wHour, 7);
  TIME_ZONE_INFORMATION tzi;
  GetTimeZoneInformation(&tzi);
  // Bias is what must be added to local time to get UTC, so a zone 8 hours ahead has -480 minutes.
  EXPECT_EQ(tzi.Bias, -480);
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// The local clock is asked many times a second (every log line): a change of zone within the
// same second still shows at once, whatever the clock answered just before.
TEST(WinTime, LocalClockFollowsAChangeOfZoneAtOnce) {
  const char* old = getenv("TZ");
  std::string saved = old ? old : "";
  // In POSIX TZ strings a positive offset lies west of Greenwich, so JST-9 is nine hours ahead of
  // UTC. UTC0 and JST-9 come up twice, which also tests going back to a zone used earlier.
  const char* zones[] = {"UTC0", "JST-9", "UTC0", "EST5EDT,M3.2.0,M11.1.0", "<+0530>-5:30", "JST-9"};
  for (const char* zone : zones) {
    setenv("TZ", zone, 1);
    tzset();
    bool compared = false;
    // The comparison holds only if both clock readings fall in one second, so a pass that
    // straddles a boundary is repeated, up to five times.
    for (int attempt = 0; attempt < 5 && !compared; ++attempt) {
      timespec before, after;
      clock_gettime(CLOCK_REALTIME, &before);
      SYSTEMTIME st;
      GetLocalTime(&st);
      clock_gettime(CLOCK_REALTIME, &after);
      if (before.tv_sec != after.tv_sec) continue;  // the second turned meanwhile: read again
      struct tm lt;
      localtime_r(&before.tv_sec, &lt);
      EXPECT_EQ(st.wYear, lt.tm_year + 1900) << zone;
      EXPECT_EQ(st.wDay, lt.tm_mday) << zone;
      EXPECT_EQ(st.wDayOfWeek, lt.tm_wday) << zone;
      EXPECT_EQ(st.wHour, lt.tm_hour) << zone;
      EXPECT_EQ(st.wMinute, lt.tm_min) << zone;
      // The C library may report second 60 for a leap second, while the expected SYSTEMTIME stops
      // at 59.
      EXPECT_EQ(st.wSecond, lt.tm_sec > 59 ? 59 : lt.tm_sec) << zone;
      compared = true;
    }
    // Without this, five straddled passes would let the zone go by with nothing compared.
    EXPECT_TRUE(compared) << zone;
  }
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(WinTime, CountersMoveForward) {
  LARGE_INTEGER f, a, b;
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  // Ten million counts a second make one count 100 ns, the unit of FILETIME.
  EXPECT_EQ(f.QuadPart, 10000000);
  QueryPerformanceCounter(&a);
  ULONGLONG t1 = GetTickCount64();
  Sleep(2);
  QueryPerformanceCounter(&b);
  EXPECT_GT(b.QuadPart, a.QuadPart);
  EXPECT_GE(GetTickCount64(), t1);
  // The 32-bit count is the low part of the 64-bit one: read between two 64-bit reads it lies
  // between their low parts, however long the thread was held up in between.
  const ULONGLONG before = GetTickCount64();
  const DWORD low = GetTickCount();
  const ULONGLONG after = GetTickCount64();
  // Unsigned subtraction keeps this right across the 32-bit wrap: from 0xFFFFFFFE to 1 the
  // difference is 3.
  EXPECT_LE(DWORD(low - DWORD(before)), DWORD(after - before));
}

}  // namespace
}  // namespace gox::test
