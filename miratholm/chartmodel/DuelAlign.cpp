/*
 * Places bars on a shared list of date slots. BuildSlotList makes the list; AlignCloses and
 * PlacedRange then pass each dated, fully priced bar to FindSlotOfBar, which compares it with the
 * slots of the window through SameSlot. Nothing is kept between calls.
 */
#include "miratholm/chartmodel/DuelAlign.h"

#include <algorithm>
#include <climits>

namespace duel {

long DayNumber(int ymd) {
  int y = ymd / 10000;
  const int m = ymd / 100 % 100, d = ymd % 100;
  // Counts years from March so that a leap day comes last. For 19700101 y becomes 1969, era 4, yoe
  // 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 is 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::vector<Slot> BuildSlotList(const std::vector<Slot>& mainDates, int visible) {
  std::vector<Slot> slots = mainDates;
  if (slots.empty()) return slots;
  while (static_cast<int>(slots.size()) < visible) slots.push_back(slots.back());
  return slots;
}

namespace {

// 1970-01-01 was a Thursday: day number + 4 gives 0 on a Sunday.
long WeekStart(int ymd) {
  const long n = DayNumber(ymd);
  // The second % 7 keeps the remainder in 0..6 for days before 1970. 20260102 is day 20455,
  // remainder 5, so its week starts on day 20450.
  return n - ((n + 4) % 7 + 7) % 7;
}

bool SameSlot(const Slot& s, int date, int time, int freq) {
  switch (freq) {
    case 8: case 11: return s.date == date;
    case 9: case 12: return WeekStart(s.date) == WeekStart(date);
    case 10: case 13: return s.date / 100 == date / 100;
    default: return s.date == date && s.time / 100 == time / 100;
  }
}

bool Missing(int price) { return price <= 0 || price == INT_MAX; }

}  // namespace

int FindSlotOfBar(const std::vector<Slot>& slots, int first, int last, int date, int time, int freq) {
  if (date <= 0 || slots.empty()) return -1;
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(slots.size()) - 1);
  // Padding repeats the newest date, so a daily bar stops at the real slot while weekly and
  // monthly bars go on to the last copy in the window.
  const bool lastOfPeriod = freq == 9 || freq == 12 || freq == 10 || freq == 13;
  int found = -1;
  for (int i = first; i <= last; ++i) {
    if (!SameSlot(slots[static_cast<size_t>(i)], date, time, freq)) continue;
    found = i;
    if (!lastOfPeriod) break;
  }
  return found;
}

bool PlacedRange(const std::vector<Slot>& slots, int first, int last, const std::vector<GoxHistData>& bars, int freq,
                 double* hi, double* lo) {
  // The first bar that lands overwrites *hi and *lo whatever they held; when none lands they stay
  // as they were.
  bool any = false;
  for (const GoxHistData& b : bars) {
    if (b.nDate <= 0 || Missing(b.nClose) || Missing(b.nOpen) || Missing(b.nHigh) || Missing(b.nLow)) continue;
    if (FindSlotOfBar(slots, first, last, b.nDate, b.nTime, freq) < first) continue;
    *hi = any ? std::max(*hi, static_cast<double>(b.nHigh)) : b.nHigh;
    *lo = any ? std::min(*lo, static_cast<double>(b.nLow)) : b.nLow;
    any = true;
  }
  return any;
}

std::vector<int> AlignCloses(const std::vector<Slot>& slots, int first, int last, const std::vector<GoxHistData>& bars,
                             int freq) {
  const int n = std::max(0, last - first + 1);
  std::vector<int> out(static_cast<size_t>(n), INT_MIN);
  for (const GoxHistData& b : bars) {
    if (b.nDate <= 0 || Missing(b.nClose) || Missing(b.nOpen) || Missing(b.nHigh) || Missing(b.nLow)) continue;
    const int slot = FindSlotOfBar(slots, first, last, b.nDate, b.nTime, freq);
    // When several bars land on one slot, the last one in bars wins.
    if (slot >= first) out[static_cast<size_t>(slot - first)] = b.nClose;
  }
  return out;
}

}  // namespace duel
