// Time: tick counts, the performance counter, system and local time, FILETIME conversions.
// Local time follows the process's time zone (TZ), as the C library sees it.
#pragma once
#include "platform/win32/wintypes.h"

typedef struct _TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes, UTC = local + Bias
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

#define TIME_ZONE_ID_INVALID ((DWORD)0xFFFFFFFF)
#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2

// Milliseconds since boot (CLOCK_MONOTONIC... the boot-time clock), wrapping after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// The multimedia timer: the same millisecond clock.
DWORD timeGetTime();
// Counts of a monotonic clock; the frequency is fixed for the life of the process.
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);

void GetSystemTime(LPSYSTEMTIME lpSystemTime);
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);
// FALSE with ERROR_INVALID_PARAMETER for a field out of range (wDayOfWeek is ignored).
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
// FALSE for a time at or after 30828 (the high bit set), as Windows.
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
// lpTimeZone NULL: the process's time zone, with the offset in force at that instant.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZone, const SYSTEMTIME* lpUniversalTime,
                                     LPSYSTEMTIME lpLocalTime);
BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* lpTimeZone, const SYSTEMTIME* lpLocalTime,
                                     LPSYSTEMTIME lpUniversalTime);
// Fills Bias with the current offset; names are left empty; TIME_ZONE_ID_UNKNOWN.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);
LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);

void Sleep(DWORD dwMilliseconds);

// Conversions for the rest of the layer: FILETIME (100 ns since 1601) <-> Unix time.
ULONGLONG FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
void FileTimeToUnix(const FILETIME& ft, int64_t* seconds, int64_t* nanoseconds);
