// The two-symbol chart's time axis: the compare symbol's bars land on the main symbol's dates.
#include "miratholm/chartmodel/DuelAlign.h"

#include <gtest/gtest.h>

#include <climits>

using namespace duel;

namespace {

GoxHistData Bar(int date, int close, int time = 0) {
  GoxHistData b{};
  b.nDate = b.nDate2 = date;
  b.nTime = time;
  b.nClose = b.nOpen = b.nHigh = b.nLow = close;
  return b;
}

}  // namespace

TEST(DuelAlign, CompareBarsAlignOnDatesAcrossHolidays) {
  // The main symbol trades 2, 3, 5 and 6 January; the compare symbol has a holiday on the 3rd
  // and trades on the 4th, when the main symbol does not.
  const std::vector<Slot> main = {{20260102, 0}, {20260103, 0}, {20260105, 0}, {20260106, 0}};
  const std::vector<Slot> slots = BuildSlotList(main, 6);
  ASSERT_EQ(slots.size(), 6u);
  EXPECT_EQ(slots[5], (Slot{20260106, 0}));  // blank slots carry the newest date
  const std::vector<GoxHistData> cmp = {Bar(20260102, 100), Bar(20260104, 104), Bar(20260105, 105),
                                        Bar(20260106, 106)};
  const std::vector<int> closes = AlignCloses(slots, 0, 3, cmp, 8);
  EXPECT_EQ(closes, (std::vector<int>{100, INT_MIN, 105, 106}));
  // An index-wise pairing would have put 104 on the 3rd and shifted every later bar.
  // The compare scale spans only the bars that land: a high on the 4th leaves it alone.
  std::vector<GoxHistData> wide = cmp;
  wide[1].nHigh = 150;
  double hi = 0, lo = 0;
  ASSERT_TRUE(PlacedRange(slots, 0, 3, wide, 8, &hi, &lo));
  EXPECT_EQ(106, hi);
  EXPECT_EQ(100, lo);
  EXPECT_FALSE(PlacedRange(slots, 0, 3, {Bar(20260104, 104)}, 8, &hi, &lo));
}

TEST(DuelAlign, PeriodsPickTheirSlot) {
  const std::vector<Slot> slots = {{20251229, 0}, {20251231, 0}, {20260102, 0}, {20260105, 0},
                                   {20260130, 0}, {20260130, 0}};
  const struct {
    int date, freq, slot;
  } kCases[] = {
      {20260102, 8, 2},   // day: first slot of the day
      {20260101, 8, -1},  // a day the main symbol did not trade
      {20260101, 9, 2},   // week of Sunday 28 December: its last slot
      {20260130, 10, 5},  // month: the last padded slot
      {20260130, 8, 4},   // day: the first of the padded slots
      {0, 8, -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(FindSlotOfBar(slots, 0, 5, c.date, 0, c.freq), c.slot) << c.date << " " << c.freq;
  // Minute frequencies match the minute, and the search stays inside the shown window.
  const std::vector<Slot> mins = {{20260105, 90000}, {20260105, 90100}, {20260105, 90200}};
  EXPECT_EQ(FindSlotOfBar(mins, 0, 2, 20260105, 90130, 1), 1);
  EXPECT_EQ(FindSlotOfBar(mins, 2, 2, 20260105, 90130, 1), -1);
  // Bars with a missing price are left out.
  std::vector<GoxHistData> bad = {Bar(20260105, 0, 90000), Bar(20260105, 7, 90200)};
  EXPECT_EQ(AlignCloses(mins, 0, 2, bad, 1), (std::vector<int>{INT_MIN, INT_MIN, 7}));
}
