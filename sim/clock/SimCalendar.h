// Dates and times of the simulated market.
//
// Market time is one number: milliseconds since 1970-01-01 00:00 of the market's own wall clock
// (Taipei and Hong Kong time, UTC+8, no daylight saving), so no time zone of the machine enters.
// Days are counted from 1970-01-01 (day 0, a Thursday). The exchanges trade Monday to Friday but
// on the weekdays the Taiwan exchanges close (their holidays of 2025 to 2028; the years before and
// after know weekends only). Hong Kong's market keeps the same days.
#pragma once
#include <cstdint>

constexpr int64_t SIM_MS_PER_DAY = 86400000;
constexpr int64_t SIM_UTC_OFFSET_MS = 8 * 3600 * 1000;  // market wall clock = UTC + 8 h

// yyyymmdd <-> day number. SimDaysFromDate does not check the date.
int32_t SimDaysFromDate(int32_t yyyymmdd);
int32_t SimDateFromDays(int32_t days);
// A real calendar date (month 1..12, day within the month, year 1900..2999).
bool SimIsValidDate(int32_t yyyymmdd);
// 0 Sunday .. 6 Saturday.
int SimWeekday(int32_t days);
// A weekday the exchanges close.
bool SimIsExchangeHoliday(int32_t days);
bool SimIsTradingDay(int32_t days);
// The trading day on or after / on or before `days`.
int32_t SimTradingDayOnOrAfter(int32_t days);
int32_t SimTradingDayOnOrBefore(int32_t days);
int32_t SimNextTradingDay(int32_t days);
int32_t SimPrevTradingDay(int32_t days);
// Trading days are numbered consecutively (Monday of week 0 is ordinal 0); `days` must be a
// trading day.
int32_t SimTradingOrdinal(int32_t days);
int32_t SimDaysFromOrdinal(int32_t ordinal);
// The calendar week (Monday to Sunday) of a day, counted from the week of 1970-01-01.
int32_t SimCalendarWeek(int32_t days);
// Day number of the third Wednesday of a month: the last trading day of Taiwan's monthly index
// futures and options.
int32_t SimThirdWednesday(int year, int month);
// The last trading day of a month's index futures and options: its third Wednesday, or the
// trading day after it where the exchanges close that Wednesday.
int32_t SimIndexExpiryDay(int year, int month);

inline int64_t SimMsFromDays(int32_t days, int64_t msOfDay) {
  return static_cast<int64_t>(days) * SIM_MS_PER_DAY + msOfDay;
}
inline int64_t SimMsFromDate(int32_t yyyymmdd, int32_t secondsOfDay) {
  return SimMsFromDays(SimDaysFromDate(yyyymmdd), static_cast<int64_t>(secondsOfDay) * 1000);
}
inline int32_t SimDaysOfMs(int64_t ms) {
  return static_cast<int32_t>(ms >= 0 ? ms / SIM_MS_PER_DAY : (ms - SIM_MS_PER_DAY + 1) / SIM_MS_PER_DAY);
}
// Calendar date and seconds of day (0 .. 86399) of a market time.
void SimDateTimeOfMs(int64_t ms, int32_t* yyyymmdd, int32_t* seconds);
// hhmmss of a time of day in seconds (seconds past midnight of the next day keep counting:
// 86400 + 3600 gives 250000).
int32_t SimHhmmss(int32_t seconds);
