/*
 * Computes calendar dates as std::tm, yyyymmdd numbers or COleDateTime. The market's time comes
 * from the server clock, or from the machine clock shifted to UTC+8, whereas LocalDateOfTime reads
 * its argument in the machine's own zone.
 */
#include "miratholm/common/text/DateUtil.h"

#include "clientlibs/HalpProxy/HalpConnect.h"

namespace {

// The market's wall clock runs 8 hours ahead of UTC, without daylight saving.
constexpr std::time_t kMarketUtcOffset = 8 * 3600;

}  // namespace

void GetMarketNow(std::tm* out) {
  if (!out) return;
  const int date = HalpGetServerDate(), hhmmss = HalpGetServerTime();
  // A time of 0 is midnight and counts as known; a date of 0 does not.
  if (date > 0 && hhmmss >= 0) {
    *out = std::tm{};
    // Date 20240315 with time 93005 gives tm_year 124, tm_mon 2, tm_mday 15 and 09:30:05.
    out->tm_year = date / 10000 - 1900;
    out->tm_mon = date / 100 % 100 - 1;
    out->tm_mday = date % 100;
    out->tm_hour = hhmmss / 10000;
    out->tm_min = hhmmss / 100 % 100;
    out->tm_sec = hhmmss % 100;
    // The weekday and the day of the year, as a calendar reading has them.
    std::tm noon = *out;
    // mktime works in the machine's zone and may shift the hour, so it gets a copy set to noon.
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    if (std::mktime(&noon) != static_cast<std::time_t>(-1)) {
      out->tm_wday = noon.tm_wday;
      out->tm_yday = noon.tm_yday;
    }
    return;
  }
  // The shifted time is read as UTC, so the machine's zone has no influence.
  const std::time_t market = std::time(nullptr) + kMarketUtcOffset;
  gmtime_r(&market, out);
}

long GetMarketToday() {
  std::tm now{};
  GetMarketNow(&now);
  return (now.tm_year + 1900) * 10000L + (now.tm_mon + 1) * 100L + now.tm_mday;
}

long LocalDateOfTime(long t) {
  if (t <= 0 || t == static_cast<long>(static_cast<int32_t>(0x80000000u))) return 0;
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  if (!localtime_r(&tt, &tm)) return 0;
  return (tm.tm_year + 1900) * 10000L + (tm.tm_mon + 1) * 100L + tm.tm_mday;
}

long AddDaysToDate(long yyyymmdd, int days) {
  std::tm tm{};
  tm.tm_year = static_cast<int>(yyyymmdd / 10000) - 1900;
  tm.tm_mon = static_cast<int>(yyyymmdd / 100 % 100) - 1;
  // The day may leave its month: 20240228 plus 2 is February 30, which mktime turns into March 1.
  tm.tm_mday = static_cast<int>(yyyymmdd % 100) + days;
  tm.tm_hour = 12;  // far from any daylight-saving step
  tm.tm_isdst = -1;
  if (std::mktime(&tm) == static_cast<std::time_t>(-1)) return yyyymmdd;
  return (tm.tm_year + 1900) * 10000L + (tm.tm_mon + 1) * 100L + tm.tm_mday;
}

BOOL GetDateMonthsBefore(const COleDateTime& today, int months, COleDateTime* out) {
  if (!out || months < 0 || today.GetStatus() != COleDateTime::valid) return FALSE;
  const int y = today.GetYear(), m = today.GetMonth(), d = today.GetDay();
  // From March 2024, 14 months leave k = 2 and give January 2023; 15 leave k = 3, which wraps to
  // December 2022.
  const int k = months % 12;
  int month, year = y - months / 12;
  if (k < m) {
    month = m - k;
  } else {
    month = m - k + 12;
    --year;
  }
  COleDateTime date;
  // One month before March 31, 2024, days 31 and 30 of February fail and 29 is taken.
  for (int day = d; day >= 1; --day)
    if (date.SetDate(year, month, day) == 0) {
      *out = date;
      return TRUE;
    }
  return FALSE;
}

BOOL GetDateMonthsAgo(int months, COleDateTime* out) {
  return GetDateMonthsBefore(COleDateTime::GetCurrentTime(), months, out);
}
