// The effect chart's period axis and percent lines.
#include "miratholm/panes/tools/EffectSeries.h"

#include <gtest/gtest.h>

using namespace effect;

namespace {

GoxHistData Bar(int date, int close) {
  GoxHistData b{};
  b.nDate = b.nDate2 = date;
  b.nClose = b.nOpen = b.nHigh = b.nLow = close;
  return b;
}

}  // namespace

TEST(EffectSeries, PercentLinesEqualDirectRatiosOnTheCommonAxis) {
  std::vector<GoxHistData> main = {Bar(20260105, 200), Bar(20260106, 210), Bar(20260107, 190),
                                         Bar(20260108, 0), Bar(20260109, 230)};
  // The compare symbol starts a day later, skips the 8th and stops on the 9th.
  std::vector<GoxHistData> cmp = {Bar(20260106, 50), Bar(20260107, 55), Bar(20260109, 40)};
  const std::vector<int> axis = BuildPeriodAxis({main, cmp}, PeriodKey(20260105, 0), RangeLastKey(20260109, 0), 0);
  ASSERT_EQ(axis, (std::vector<int>{20260105, 20260106, 20260107, 20260108, 20260109}));
  Scale sc;
  const std::vector<double> pm = BuildPercentSeries(axis, main, 0, &sc);
  const std::vector<double> pc = BuildPercentSeries(axis, cmp, 0, &sc);
  const double kMain[] = {0, 210.0 / 200 - 1, 190.0 / 200 - 1, 190.0 / 200 - 1, 230.0 / 200 - 1};
  ASSERT_EQ(pm.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(pm[i], kMain[i] * 100, 1e-9) << i;  // the 8th carries the 7th
  ASSERT_EQ(pc.size(), 5u);
  EXPECT_EQ(pc[0], kNoValue);
  const double kCmp[] = {0, 55.0 / 50 - 1, 55.0 / 50 - 1, 40.0 / 50 - 1};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(pc[i + 1], kCmp[i] * 100, 1e-9) << i;
  EXPECT_NEAR(sc.max, 15, 1e-9);
  EXPECT_NEAR(sc.min, -20, 1e-9);
  // The 8th's missing close is the 7th's in the bars too, where the legend and the tools read it.
  EXPECT_EQ(main[3].nClose, 190);
  EXPECT_EQ(main[4].nClose, 230);
}

TEST(EffectSeries, PeriodKeysBaseBarAndScale) {
  const struct {
    int date, freq, key;
  } kKeys[] = {{20261230, 1, 20261201 + 52}, {20270102, 1, 20270101}, {20260317, 2, 202603}, {20260317, 3, 20260317},
               {20260317, 9, 0}};
  for (const auto& k : kKeys) EXPECT_EQ(PeriodKey(k.date, k.freq), k.key) << k.date << " " << k.freq;
  EXPECT_NE(PeriodKey(20261230, 1) / 100, PeriodKey(20270102, 1) / 100);  // one week, two keys
  // Week of Wednesday 28 January 2026 ends on Saturday 31 January; that of Friday 30 January
  // 2026 too; that of Thursday 29 October 2026 ends on 31 October, in the same month.
  EXPECT_EQ(RangeLastKey(20260128, 1), PeriodKey(20260131, 1));
  EXPECT_EQ(RangeLastKey(20261231, 1), PeriodKey(20270102, 1));
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2026, 13), -1);
  const std::vector<GoxHistData> bars = {Bar(20260102, 1), Bar(20260105, 2), Bar(20260107, 3), Bar(20260109, 4)};
  EXPECT_EQ(TrimToBaseBar(bars, 20260105, 20260108).size(), 2u);  // on the start date, to the end
  EXPECT_EQ(TrimToBaseBar(bars, 20260106, 20260131).front().nClose, 2);  // the last before
  EXPECT_EQ(TrimToBaseBar(bars, 20251201, 20260131).front().nClose, 1);
  EXPECT_TRUE(TrimToBaseBar(bars, 20260110, 20260131).empty());
  // Weeks and months seek their base from the start of the start's period: a range that starts
  // on the last day of a period measures from the period before, as one starting within it does.
  EXPECT_EQ(AlignStartToPeriod(20240607, 1), 20240601);  // a Friday: the Saturday before
  EXPECT_EQ(AlignStartToPeriod(20240601, 4), 20240525);  // a Saturday: the Saturday a week back
  EXPECT_EQ(AlignStartToPeriod(20240102, 1), 20231230);  // across the year's start
  EXPECT_EQ(AlignStartToPeriod(20240229, 2), 20240201);
  EXPECT_EQ(AlignStartToPeriod(20240229, 0), 20240229);
  const std::vector<GoxHistData> weeks = {Bar(20240531, 1), Bar(20240607, 2), Bar(20240614, 3)};
  EXPECT_EQ(TrimToBaseBar(weeks, AlignStartToPeriod(20240607, 1), 20240630).front().nClose, 1);
  EXPECT_EQ(TrimToBaseBar(weeks, AlignStartToPeriod(20240605, 1), 20240630).front().nClose, 1);
  const std::vector<GoxHistData> months = {Bar(20240131, 1), Bar(20240229, 2), Bar(20240328, 3)};
  EXPECT_EQ(TrimToBaseBar(months, AlignStartToPeriod(20240229, 5), 20240331).front().nClose, 1);
  const Labels flat = ComputeValueScale(0, 0, 0, 200, 12, 0.05);
  ASSERT_FALSE(flat.rows.empty());
  EXPECT_EQ(flat.rows.front().second.back(), '%');
  EXPECT_TRUE(ComputeValueScale(5, -5, 0, 10, 12, 1).rows.empty());  // shorter than a digit row
  EXPECT_EQ(FormatPercentLabel(12.87, false), "12%");
  EXPECT_EQ(FormatPercentLabel(0.4, true), "0.4%");
  EXPECT_EQ(IndexToX(0, 0, 3, 0, 400), 50);
  // A point picks the period whose drawn point is nearest: right of the middle between two
  // points the next one; every drawn point picks its own period.
  const struct {
    int x, index;
  } kNearest[] = {{0, 0}, {60, 0}, {99, 0}, {100, 1}, {150, 1}, {240, 2}, {399, 3}};
  for (const auto& c : kNearest) EXPECT_EQ(XToIndex(c.x, 0, 3, 0, 400), c.index) << c.x;
  for (int periods : {1, 3, 7, 60, 250, 700})
    for (int i = 0; i < periods; ++i) ASSERT_EQ(XToIndex(IndexToX(i, 0, periods - 1, 13, 713), 0, periods - 1, 13, 713), i) << periods;
}

// The legend's figures: the price in its precision, the change against the base bar.
TEST(EffectSeries, LegendPriceAndChangeTexts) {
  const long none = static_cast<long>(static_cast<int>(0x80000000u));
  const struct {
    long reference, base;
    int decimals, precision;
    bool trim, before;
    const char *price, *change;
  } cases[] = {
      {10500, 10000, 2, 2, false, false, "105.00", "(+5.00%)"},
      {9500, 10000, 2, 2, false, false, "95.00", "(-5.00%)"},
      {10000, 10000, 2, 2, false, false, "100.00", "(0.00%)"},
      {none, 10000, 2, 2, false, false, "--", "--"},
      {0, 10000, 2, 2, false, false, "0.00", "--"},        // a reference below 1
      {10500, 0, 2, 2, false, false, "105.00", "--"},      // no base
      {10500, none, 2, 2, false, false, "105.00", "--"},
      {10500, 10000, 2, 2, false, true, "105.00", "--"},   // the range ends before the series
      {1234500, 1000000, 4, 4, true, false, "123.45", "(+23.45%)"},
  };
  for (const auto& c : cases) {
    std::string price, change;
    LegendFigures(c.reference, c.base, c.decimals, c.precision, c.trim, c.before, &price, &change);
    EXPECT_EQ(price, c.price) << c.reference << " " << c.base;
    EXPECT_EQ(change, c.change) << c.reference << " " << c.base;
  }
}

// Digits 6 wide, a dot 2: the prefix that leaves room for the dots (at most three).
TEST(EffectSeries, PriceTextShortenedWithDots) {
  const struct {
    const char* text;
    int w;
    const char* out;
  } kCases[] = {
      {"1234.50", 100, "1234.50"},  // narrower than the width: unchanged
      {"1234.50", 30, "1234..."},   // 24 for the dots' room 24: four digits
      {"1234.50", 34, "1234...."},  // the first '.' counts as a dot: 26 + 6 > 28
      {"1234.50", 7, "1"},          // no room for a dot
      {"1234.50", 5, ""},           // not even the first digit
      {"1234.50", 9, "1."},         // one dot
  };
  for (const auto& c : kCases) {
    const std::string t = c.text;
    int width = 0;
    for (char ch : t) width += ch == '.' ? 2 : 6;
    EXPECT_EQ(FitTextWithDots(t, c.w, width, 2, 6), c.out) << c.text << " " << c.w;
  }
}

// The current day's bar from the quote, and how it joins a symbol's bars: inside the last bar's
// period it widens that bar, in a later period it follows it, after the range's end it is left out.
TEST(EffectSeries, TodaysBarJoinsTheBars) {
  effect::TodayQuote q;
  q.valid = true, q.date = 20250312, q.status = '0', q.last = 1050, q.tickPrice = 990, q.open = 0, q.high = 1080,
  q.low = 0;
  GoxHistData today;
  ASSERT_TRUE(effect::BuildTodayBar(q, &today));
  EXPECT_EQ(1050, today.nClose);
  EXPECT_EQ(1050, today.nOpen) << "a missing open takes the close";
  EXPECT_EQ(1050, today.nLow);
  EXPECT_EQ(20250312, today.nDate2);
  q.status = 52;
  ASSERT_TRUE(effect::BuildTodayBar(q, &today));
  EXPECT_EQ(990, today.nClose) << "before the first deal the newest tick's price";
  q.status = '0', q.symbolType = 17, q.bid = 1040;
  ASSERT_TRUE(effect::BuildTodayBar(q, &today));
  EXPECT_EQ(1040, today.nClose);
  q.valid = false;
  EXPECT_FALSE(effect::BuildTodayBar(q, &today));

  auto bar = [](int date, int close, int high, int low) {
    GoxHistData b{};
    b.nDate = b.nDate2 = date;
    b.nOpen = b.nClose = close, b.nHigh = high, b.nLow = low;
    return b;
  };
  const GoxHistData now = bar(20250312, 1100, 1150, 900);  // a Wednesday
  const struct {
    int lastDate, end, freqType;
    size_t count;
    int lastClose, lastDateAfter, lastHigh, lastLow;
  } cases[] = {
      {20250311, 20250312, 0, 3, 1100, 20250312, 1150, 900},  // a new trading day follows
      {20250312, 20250312, 0, 2, 1100, 20250312, 1200, 900},  // the same day widens
      {20250310, 20250314, 1, 2, 1100, 20250312, 1200, 900},  // Monday of the same week
      {20250308, 20250314, 4, 3, 1100, 20250312, 1150, 900},  // the Saturday before: a week of its own
      {20250303, 20250331, 2, 2, 1100, 20250312, 1200, 900},  // the same month
      {20250311, 20250311, 0, 2, 1000, 20250311, 1200, 950},  // the range ended the day before
  };
  for (const auto& c : cases) {
    std::vector<GoxHistData> bars{bar(20250301, 980, 990, 970), bar(c.lastDate, 1000, 1200, 950)};
    effect::MergeTodayBar(&bars, now, c.end, c.freqType);
    ASSERT_EQ(c.count, bars.size()) << c.lastDate;
    EXPECT_EQ(c.lastClose, bars.back().nClose) << c.lastDate;
    EXPECT_EQ(c.lastDateAfter, bars.back().nDate) << c.lastDate;
    EXPECT_EQ(c.lastHigh, bars.back().nHigh) << c.lastDate;
    EXPECT_EQ(c.lastLow, bars.back().nLow) << c.lastDate;
  }
  std::vector<GoxHistData> none;
  effect::MergeTodayBar(&none, now, 20250312, 0);
  EXPECT_EQ(1u, none.size()) << "without history the day is the series";
  GoxHistData closeless = now;
  closeless.nClose = 0;
  effect::MergeTodayBar(&none, closeless, 20250312, 0);
  EXPECT_EQ(1u, none.size());
}

TEST(EffectSeries, PeriodsCountedOverTheRange) {
  // 2026-01-03 is a Saturday, the 4th a Sunday: weeks run Sunday to Saturday.
  const struct {
    int freq, start, end, periods;
  } kCases[] = {{8, 20260105, 20260109, 5},  {11, 20260101, 20261231, 365}, {8, 20260105, 20260105, 1},
                {9, 20260105, 20260109, 1},  {12, 20260104, 20260110, 1},   {9, 20260103, 20260104, 2},
                {9, 20251229, 20260126, 5},  {10, 20251215, 20260105, 2},   {13, 20250105, 20260105, 13},
                {10, 20260301, 20260331, 1}, {7, 20260101, 20260105, 0},    {14, 20260101, 20260105, 0}};
  for (const auto& c : kCases) EXPECT_EQ(c.periods, CountPeriods(c.freq, c.start, c.end)) << c.freq << " " << c.start;
}
