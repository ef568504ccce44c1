// Test support: dates written yyyymmdd moved by whole days with calendar arithmetic, so that a
// test's "the day before" of the 1st of a month is the last of the one before, never a day 0.
#pragma once

#include <chrono>

namespace gox::test {

inline std::chrono::sys_days DayOf(int yyyymmdd) {
  return std::chrono::year_month_day{std::chrono::year{yyyymmdd / 10000},
                                     std::chrono::month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                                     std::chrono::day{static_cast<unsigned>(yyyymmdd % 100)}};
}

// The date `days` days after yyyymmdd (before it when negative).
inline int AddDays(int yyyymmdd, int days) {
  const std::chrono::year_month_day d{DayOf(yyyymmdd) + std::chrono::days{days}};
  return static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(d.day()));
}

// The days from one date to another.
inline int DaysBetween(int fromYyyymmdd, int toYyyymmdd) {
  return static_cast<int>((DayOf(toYyyymmdd) - DayOf(fromYyyymmdd)).count());
}

}  // namespace gox::test
