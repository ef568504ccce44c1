// The common time axis of the two-symbol chart: the main symbol's bar dates (padded with the
// newest one for the blank slots at the right), and the placing of either symbol's bars on it by
// date, never by index, so a compare symbol that trades on other days than the main symbol
// leaves gaps instead of sliding out of step.
#pragma once
#include <vector>

#include "clientlibs/goxStock/GoxStockRecords.h"

namespace duel {

struct Slot {
  int date = 0;  // yyyymmdd
  int time = 0;  // hhmmss
  bool operator==(const Slot&) const = default;
};

// The main dates padded to `visible` entries with copies of the newest; empty without dates.
std::vector<Slot> BuildSlotList(const std::vector<Slot>& mainDates, int visible);
// The slot among first..last of a bar's date and time: daily frequencies (8, 11) the first slot
// of that day, weekly (9, 12) the last of that week (weeks start on Sunday), monthly (10, 13) the
// last of that month, others the first of that minute; -1 when none.
int FindSlotOfBar(const std::vector<Slot>& slots, int first, int last, int date, int time, int freq);
// Per slot first..last: the close of the bar placed there, INT_MIN where no bar lands. Bars
// without a date or with a missing price are left out.
std::vector<int> AlignCloses(const std::vector<Slot>& slots, int first, int last, const std::vector<GoxHistData>& bars,
                             int freq);
// The highest high and lowest low of the bars that land on slots first..last (bars without a
// date or with a missing price left out); FALSE when none lands.
bool PlacedRange(const std::vector<Slot>& slots, int first, int last, const std::vector<GoxHistData>& bars, int freq,
                 double* hi, double* lo);
// Days since 1970-01-01 of a yyyymmdd date.
long DayNumber(int yyyymmdd);

}  // namespace duel
