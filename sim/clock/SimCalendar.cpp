#include "sim/clock/SimCalendar.h"

#include <algorithm>
#include <iterator>

namespace {
// Days from civil date and back (proleptic Gregorian), after the well-known era algorithm.
int32_t DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int>(doe) - 719468;
}
void CivilFromDays(int32_t z, int* y, unsigned* m, unsigned* d) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int>(yoe) + era * 400 + (*m <= 2);
}
// Day 0 (1970-01-01) is a Thursday; 1969-12-29 (day -3) is the Monday of trading week 0.
constexpr int32_t kMondayZero = -3;
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The weekdays the Taiwan exchanges close, as they announce them for the years the market plays:
// the national holidays (one on a Saturday is taken the Friday before, one on a Sunday the Monday
// after), the lunar new year with the two days before it on which the exchanges only settle, and
// the lunar new year's days on a weekend made up on the weekdays after it. Make-up working
// Saturdays are no trading days either, so the table holds none.
constexpr int32_t kClosedWeekdays[] = {
    // 2025
    20250101, 20250123, 20250124, 20250127, 20250128, 20250129, 20250130, 20250131, 20250228, 20250403,
    20250404, 20250501, 20250530, 20250929, 20251006, 20251010, 20251024, 20251225,
    // 2026
    20260101, 20260212, 20260213, 20260216, 20260217, 20260218, 20260219, 20260220, 20260227, 20260403,
    20260406, 20260501, 20260619, 20260925, 20260928, 20261009, 20261026, 20261225,
    // 2027 (1 January 2028 is a Saturday: 31 December 2027 is closed)
    20270101, 20270202, 20270203, 20270204, 20270205, 20270208, 20270209, 20270210, 20270301, 20270405,
    20270406, 20270609, 20270915, 20270928, 20271011, 20271025, 20271224, 20271231,
    // 2028
    20280120, 20280121, 20280124, 20280125, 20280126, 20280127, 20280128, 20280228, 20280403, 20280404,
    20280501, 20280529, 20280928, 20281003, 20281010, 20281025, 20281225,
};

int32_t ClosedDayAt(size_t i) { return SimDaysFromDate(kClosedWeekdays[i]); }
// The number of closed weekdays before `days` (with `orOn`, on or before).
int32_t ClosedBefore(int32_t days, bool orOn) {
  size_t lo = 0, hi = std::size(kClosedWeekdays);
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const int32_t at = ClosedDayAt(mid);
    if (at < days || (orOn && at == days)) lo = mid + 1;
    else hi = mid;
  }
  return static_cast<int32_t>(lo);
}
int32_t WeekdayOrdinal(int32_t days) {
  const int32_t rel = days - kMondayZero;
  const int32_t week = FloorDiv(rel, 7);
  return week * 5 + (rel - week * 7);
}
int32_t DaysFromWeekdayOrdinal(int32_t ordinal) {
  const int32_t week = FloorDiv(ordinal, 5);
  return kMondayZero + week * 7 + (ordinal - week * 5);
}
}  // namespace

int32_t SimDaysFromDate(int32_t yyyymmdd) {
  return DaysFromCivil(yyyymmdd / 10000, static_cast<unsigned>(yyyymmdd / 100 % 100),
                       static_cast<unsigned>(yyyymmdd % 100));
}

int32_t SimDateFromDays(int32_t days) {
  int y;
  unsigned m, d;
  CivilFromDays(days, &y, &m, &d);
  return y * 10000 + static_cast<int32_t>(m) * 100 + static_cast<int32_t>(d);
}

bool SimIsValidDate(int32_t yyyymmdd) {
  const int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
  if (y < 1900 || y > 2999 || m < 1 || m > 12 || d < 1) return false;
  return SimDateFromDays(SimDaysFromDate(yyyymmdd)) == yyyymmdd;
}

int SimWeekday(int32_t days) {
  const int32_t w = (days + 4) % 7;  // day 0 is a Thursday (4)
  return w < 0 ? w + 7 : w;
}

bool SimIsExchangeHoliday(int32_t days) {
  const int w = SimWeekday(days);
  return w != 0 && w != 6 && ClosedBefore(days, true) != ClosedBefore(days, false);
}

bool SimIsTradingDay(int32_t days) {
  const int w = SimWeekday(days);
  return w != 0 && w != 6 && !SimIsExchangeHoliday(days);
}

int32_t SimTradingDayOnOrAfter(int32_t days) {
  while (!SimIsTradingDay(days)) ++days;
  return days;
}
int32_t SimTradingDayOnOrBefore(int32_t days) {
  while (!SimIsTradingDay(days)) --days;
  return days;
}
int32_t SimNextTradingDay(int32_t days) { return SimTradingDayOnOrAfter(days + 1); }
int32_t SimPrevTradingDay(int32_t days) { return SimTradingDayOnOrBefore(days - 1); }

int32_t SimTradingOrdinal(int32_t days) { return WeekdayOrdinal(days) - ClosedBefore(days, false); }

int32_t SimDaysFromOrdinal(int32_t ordinal) {
  // The weekday `closed` weekdays further on, until as many closed weekdays lie on or before it;
  // each pass only moves it on, and there are as many passes at most as closed weekdays.
  int32_t closed = 0;
  for (;;) {
    const int32_t days = DaysFromWeekdayOrdinal(ordinal + closed);
    const int32_t upTo = ClosedBefore(days, true);
    if (upTo == closed) return days;
    closed = upTo;
  }
}

int32_t SimCalendarWeek(int32_t days) { return FloorDiv(days - kMondayZero, 7); }

int32_t SimThirdWednesday(int year, int month) {
  const int32_t first = DaysFromCivil(year, static_cast<unsigned>(month), 1);
  const int w = SimWeekday(first);
  const int toWed = (3 - w + 7) % 7;
  return first + toWed + 14;
}

int32_t SimIndexExpiryDay(int year, int month) { return SimTradingDayOnOrAfter(SimThirdWednesday(year, month)); }

void SimDateTimeOfMs(int64_t ms, int32_t* yyyymmdd, int32_t* seconds) {
  const int32_t days = SimDaysOfMs(ms);
  if (yyyymmdd) *yyyymmdd = SimDateFromDays(days);
  if (seconds) *seconds = static_cast<int32_t>((ms - static_cast<int64_t>(days) * SIM_MS_PER_DAY) / 1000);
}

int32_t SimHhmmss(int32_t seconds) {
  return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}
