// Tick counts, the performance counter, system and local time and the FILETIME conversions.
#include "platform/win32/wintime.h"

#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32/lasterror.h"

namespace {

constexpr int64_t kEpochDiff100ns = 116444736000000000LL;  // 1601-01-01 to 1970-01-01 in 100 ns

uint64_t Ms(clockid_t id) {
  timespec ts;
  clock_gettime(id, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : d[m - 1];
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void CivilFromDays(int64_t z, int* y, unsigned* m, unsigned* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int>(yy + (*m <= 2));
}

ULONGLONG ToU64(const FILETIME& ft) { return (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }
void FromU64(ULONGLONG v, FILETIME* ft) {
  ft->dwLowDateTime = DWORD(v);
  ft->dwHighDateTime = DWORD(v >> 32);
}

// 100-ns ticks since 1601 -> SYSTEMTIME fields (no validation).
void SplitTicks(ULONGLONG t, SYSTEMTIME* st) {
  ULONGLONG ms = t / 10000;
  int64_t days = int64_t(ms / 86400000ULL);
  ULONGLONG msOfDay = ms % 86400000ULL;
  int64_t unixDays = days - 134774;  // 1601-01-01 .. 1970-01-01
  int y;
  unsigned m, d;
  CivilFromDays(unixDays, &y, &m, &d);
  st->wYear = WORD(y);
  st->wMonth = WORD(m);
  st->wDay = WORD(d);
  st->wDayOfWeek = WORD((days + 1) % 7);  // 1601-01-01 was a Monday
  st->wHour = WORD(msOfDay / 3600000);
  st->wMinute = WORD(msOfDay / 60000 % 60);
  st->wSecond = WORD(msOfDay / 1000 % 60);
  st->wMilliseconds = WORD(msOfDay % 1000);
}

// The local-time offset (seconds east of UTC) in force at a Unix time.
long OffsetAt(time_t t) {
  struct tm lt;
  localtime_r(&t, &lt);
  return lt.tm_gmtoff;
}

}  // namespace

DWORD GetTickCount() { return DWORD(Ms(CLOCK_BOOTTIME)); }
ULONGLONG GetTickCount64() { return Ms(CLOCK_BOOTTIME); }
DWORD timeGetTime() { return DWORD(Ms(CLOCK_BOOTTIME)); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* c) {
  if (!c) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  c->QuadPart = LONGLONG(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* f) {
  if (!f) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  f->QuadPart = 10000000;  // 100-ns counts, as current Windows reports
  return TRUE;
}

ULONGLONG FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  return ULONGLONG(seconds * 10000000 + nanoseconds / 100 + kEpochDiff100ns);
}

void FileTimeToUnix(const FILETIME& ft, int64_t* seconds, int64_t* nanoseconds) {
  int64_t t = int64_t(ToU64(ft)) - kEpochDiff100ns;
  int64_t s = t >= 0 ? t / 10000000 : -((-t + 9999999) / 10000000);
  *seconds = s;
  *nanoseconds = (t - s * 10000000) * 100;
}

void GetSystemTimeAsFileTime(LPFILETIME ft) {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  FromU64(FileTimeFromUnix(ts.tv_sec, ts.tv_nsec), ft);
}

void GetSystemTime(LPSYSTEMTIME st) {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  SplitTicks(ToU64(ft), st);
}

void GetLocalTime(LPSYSTEMTIME st) {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  // Breaking a time down costs more than the rest of a log line's stamp, and most calls fall in
  // the second of the one before: each thread keeps the fields of the last second it broke
  // down. A daylight-saving change starts on a second of its own, so it is never missed; the
  // zone names, offset and flag that tzset() leaves are part of the key, so a change of zone
  // (TZ set again, tzset) shows from the next call on.
  struct Kept {
    time_t second = -1;
    const char* names[2] = {nullptr, nullptr};
    long zone = 0;
    int daylight = 0;
    SYSTEMTIME fields{};
  };
  thread_local Kept kept;
  const time_t t = ts.tv_sec;
  if (t != kept.second || tzname[0] != kept.names[0] || tzname[1] != kept.names[1] || timezone != kept.zone ||
      daylight != kept.daylight) {
    struct tm lt;
    localtime_r(&t, &lt);
    SYSTEMTIME& f = kept.fields;
    f.wYear = WORD(lt.tm_year + 1900);
    f.wMonth = WORD(lt.tm_mon + 1);
    f.wDay = WORD(lt.tm_mday);
    f.wDayOfWeek = WORD(lt.tm_wday);
    f.wHour = WORD(lt.tm_hour);
    f.wMinute = WORD(lt.tm_min);
    f.wSecond = WORD(lt.tm_sec > 59 ? 59 : lt.tm_sec);
    // Read after localtime_r, which may set the zone up the first time.
    kept.second = t;
    kept.names[0] = tzname[0];
    kept.names[1] = tzname[1];
    kept.zone = timezone;
    kept.daylight = daylight;
  }
  *st = kept.fields;
  st->wMilliseconds = WORD(ts.tv_nsec / 1000000);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
  if (!st || !ft) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) + 134774;
  ULONGLONG ms = ULONGLONG(days) * 86400000ULL + st->wHour * 3600000ULL + st->wMinute * 60000ULL +
                 st->wSecond * 1000ULL + st->wMilliseconds;
  FromU64(ms * 10000, ft);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
  if (!ft || !st || (ft->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SplitTicks(ToU64(*ft), st);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME lft) {
  if (!ft || !lft) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t s, ns;
  FileTimeToUnix(*ft, &s, &ns);
  FromU64(ToU64(*ft) + ULONGLONG(int64_t(OffsetAt(time_t(s))) * 10000000), lft);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* lft, LPFILETIME ft) {
  if (!lft || !ft) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t s, ns;
  FileTimeToUnix(*lft, &s, &ns);
  // The offset of the instant that the local time names: try the offset at the local value
  // taken as UTC, then correct once (enough for every real zone's transitions).
  long off = OffsetAt(time_t(s));
  long off2 = OffsetAt(time_t(s - off));
  FromU64(ToU64(*lft) - ULONGLONG(int64_t(off2) * 10000000), ft);
  return TRUE;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* tz, const SYSTEMTIME* ut, LPSYSTEMTIME lt) {
  FILETIME ft, lft;
  if (!ut || !lt || !SystemTimeToFileTime(ut, &ft)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (tz) {
    // A fixed zone: the bias only (daylight rules of a hand-made structure are not applied).
    FromU64(ToU64(ft) - ULONGLONG(int64_t(tz->Bias) * 600000000LL), &lft);
  } else {
    FileTimeToLocalFileTime(&ft, &lft);
  }
  return FileTimeToSystemTime(&lft, lt);
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* tz, const SYSTEMTIME* lt, LPSYSTEMTIME ut) {
  FILETIME lft, ft;
  if (!lt || !ut || !SystemTimeToFileTime(lt, &lft)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (tz) {
    FromU64(ToU64(lft) + ULONGLONG(int64_t(tz->Bias) * 600000000LL), &ft);
  } else {
    LocalFileTimeToFileTime(&lft, &ft);
  }
  return FileTimeToSystemTime(&ft, ut);
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION tzi) {
  if (!tzi) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  *tzi = TIME_ZONE_INFORMATION{};
  tzi->Bias = LONG(-OffsetAt(time(nullptr)) / 60);
  return TIME_ZONE_ID_UNKNOWN;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  ULONGLONG x = ToU64(*a), y = ToU64(*b);
  return x < y ? -1 : x > y ? 1 : 0;
}

void Sleep(DWORD ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  if (ms == INFINITE) {
    for (;;) pause();
  }
  timespec req{time_t(ms / 1000), long(ms % 1000) * 1000000};
  while (nanosleep(&req, &req) != 0 && errno == EINTR) {
  }
}
