/*
 * Runs oscillator indicators on short hand-made or generated price series and compares the rows
 * they write with figures worked out by hand, by a plain recomputation, or by another way of
 * running the same indicator. A test builds a series, prepares an output table with a row per bar,
 * calls the indicator on it and reads the value columns back, where M stands for a bar without a
 * value. The prepare step has to come first, since the indicators write into rows that already
 * exist. Indicators with a range form take the first bar and the bar after the last as their final
 * two arguments.
 */
#include "miratholm/chartmodel/TACalcOsc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "miratholm/chartmodel/TACalcOsc2.h"
#include "miratholm/chartmodel/TACalcVolume.h"
#include "miratholm/chartmodel/TATestSeries.h"

namespace {

// Each entry is open, high, low, close, and the bar's index counts up from 0 in the order given.
CTABarSeries Bars(std::initializer_list<std::array<int, 4>> ohlc) {
  CTABarSeries s;
  int i = 0;
  for (const auto& b : ohlc) s.Add(Bar(i++, b[0], b[1], b[2], b[3]));
  return s;
}

}  // namespace

TEST(TACalcOsc, RelativeStrengthSeedsSmoothsAndNeedsEnoughBars) {
  // Two bars are fewer than the longer period of 3, so the call succeeds but leaves the rows as
  // they were prepared.
  CTABarSeries shortSeries = Closes({10, 12});
  CTAOutputTable untouched;
  Prepare(shortSeries, untouched);
  EXPECT_TRUE(TACalcRSI(shortSeries, untouched, {2, 3}));
  EXPECT_EQ(untouched.GetAt(0)->GetValueCount(), 4);  // nothing written

  CTABarSeries s = Closes({10, 12, 11, 14});
  CTAOutputTable out;
  Prepare(s, out);
  // Traced for period 2: the rise and fall averages both start at 12 * 0.0025 = 0.03, and each bar
  // halves the sum of the old average and the new move. Bar 1 (+2) gives 1.015 and 0.015, bar 2
  // (-1) gives 0.5075 for both, hence 50, and bar 3 (+3) gives 1.75375 and 0.25375, whose sum is
  // the 2.00750 below.
  ASSERT_TRUE(TACalcRSI(s, out, {2, 3}));
  // Seeds: 0.25 % of the close of bar P - 1.
  EXPECT_DOUBLE_EQ(out.GetAt(0)->GetValue(3), 0.03);
  EXPECT_DOUBLE_EQ(out.GetAt(0)->GetValue(5), 0.03);
  // Period 3 is seeded from bar 2 instead: 11 * 0.0025.
  EXPECT_DOUBLE_EQ(out.GetAt(0)->GetValue(4), 0.0275);
  ExpectLine(out, 0, {M, M, 50, 1.75375 / 2.00750 * 100});
  EXPECT_EQ(out.GetAt(2)->GetValue(1), M);
  EXPECT_TRUE(TAHasValue(out.GetAt(3)->GetValue(1)));
  // The range form refuses to start at bar 0, where there is no earlier row to carry the averages
  // on from.
  EXPECT_FALSE(TACalcRSIFrom(s, out, {2, 3}, 0, 0, 4));
  EXPECT_FALSE(TACalcRSI(s, out, {0, 3}));
}

TEST(TACalcOsc, StochasticLinesOnAThreeBarWindow) {
  CTABarSeries s = Bars({{5, 10, 0, 5}, {5, 10, 0, 5}, {5, 10, 0, 10}});
  // The row before the first full window is seeded with 50. At bar 2 the close is at the top of
  // the 0-10 range, so the raw value is 100, K is (2 * 50 + 100) / 3 and D is (K + 2 * 50) / 3.
  double k = 200.0 / 3, d = (k + 100) / 3;
  CTAOutputTable kd, rsvk, j;
  Prepare(s, kd);
  Prepare(s, rsvk);
  Prepare(s, j);
  ASSERT_TRUE(TACalcKD(s, kd, {3}, 0, 0, 3));
  ASSERT_TRUE(TACalcRSVK(s, rsvk, {3}, 0, 0, 3));
  ASSERT_TRUE(TACalcStochasticJ(s, j, {3, 1}, 0, 0, 3));
  ExpectLine(kd, 0, {M, 50, k});
  ExpectLine(kd, 1, {M, 50, d});
  ExpectLine(rsvk, 0, {M, 50, 100});
  ExpectLine(rsvk, 1, {M, 50, k});
  ExpectLine(j, 2, {M, 50, 3 * k - 2 * d});
  EXPECT_FALSE(TACalcKD(s, kd, {0}, 0, 0, 3));
}

// The stochastic's window slides bar by bar; its raw value is still the close's place between
// the highest high and the lowest low of the window's dated bars, exactly, wherever the window
// starts (a whole pass or a range) and whichever bars lack a date or a price.
TEST(TACalcOsc, StochasticWindowIsTheWindowsHighestAndLowest) {
  CTABarSeries s = Wavy(120);
  for (int i : {3, 17, 18, 19, 40, 41, 77}) s.GetAt(i)->date = 0;
  s.GetAt(50)->high = -2147483647 - 1;  // the marker: no price
  s.GetAt(60)->low = -2147483647 - 1;
  for (int n : {1, 2, 5, 9, 14}) {
    for (int from : {0, 1, 20, 45, 119}) {
      CTAOutputTable rsvk;
      Prepare(s, rsvk);
      ASSERT_TRUE(TACalcRSVK(s, rsvk, {n}, 0, 0, from));
      // The second call continues in the same table, so its window must take in bars before
      // `from`. With `from` 0 the first call covers no bars; with 119 the second covers a single
      // one.
      ASSERT_TRUE(TACalcRSVK(s, rsvk, {n}, 0, from, 120));
      // Row n - 2 holds the seed of 50 and the rows before it have no value. For n = 1 that index
      // is -1, which the maximum with `from` keeps out of the loop.
      for (int a = std::max(from, n - 2); a < 120; ++a) {
        if (!TABarHasDate(s.GetAt(a))) continue;
        double rsv = 50;
        if (a >= n - 1) {
          double h = TAHighest(s, a - n + 1, a + 1, 1), l = TALowest(s, a - n + 1, a + 1, 2);
          // A window whose high equals its low has no range to divide by and keeps the neutral 50.
          if (h != l) rsv = (s.GetAt(a)->close - l) / (h - l) * 100;
        }
        EXPECT_EQ(rsvk.GetAt(a)->GetValue(0), rsv) << "n " << n << " from " << from << " bar " << a;
      }
    }
  }
}

// K, D and J step from the row before wherever it lies (in the block before, after a bar without
// a date), and each window's extremes are its dated bars', for short windows (found by blocks of
// the window's length) and long ones (a queue) alike.
TEST(TACalcOsc, StochasticStepsFromTheRowBeforeAcrossBlocksAndGaps) {
  const int count = 2600;
  CTABarSeries s = Wavy(count);
  // Undated bars sit alone, in pairs and on both sides of index 1024, so the step back to the
  // previous row is tried at each of these places.
  for (int i : {5, 70, 1023, 1024, 1500, 1501, 2047}) s.GetAt(i)->date = 0;
  s.GetAt(900)->high = INT32_MIN;  // the marker: no price
  s.GetAt(1800)->low = INT32_MIN;
  for (int n : {3, 9, 64, 70}) {
    CTAOutputTable out;
    Prepare(s, out);
    ASSERT_TRUE(TACalcStochasticJ(s, out, {n, 1}, 0, 0, count));
    for (int a = n; a < count; ++a) {
      // The row of an undated bar is not compared itself, but the next bar's expected K and D read
      // it, so it has to hold values that can be stepped from.
      if (!TABarHasDate(s.GetAt(a))) continue;
      const double h = TAHighest(s, a - n + 1, a + 1, 1), l = TALowest(s, a - n + 1, a + 1, 2);
      const double rsv = h != l ? (s.GetAt(a)->close - l) / (h - l) * 100 : 50;
      // Twice the value before and the new one, times a third.
      const double k = (2 * out.GetAt(a - 1)->GetValue(0) + rsv) * 0.3333333333333333;
      // The comparisons are exact, so the multiplication by a rounded third matters: dividing by 3
      // could differ in the last bit.
      const double d = (k + 2 * out.GetAt(a - 1)->GetValue(1)) * 0.3333333333333333;
      ASSERT_EQ(out.GetAt(a)->GetValue(0), k) << "n " << n << " bar " << a;
      ASSERT_EQ(out.GetAt(a)->GetValue(1), d) << "n " << n << " bar " << a;
      ASSERT_EQ(out.GetAt(a)->GetValue(2), 3 * k - 2 * d) << "n " << n << " bar " << a;
    }
  }
}

TEST(TACalcOsc, MACDWarmsUpButKeepsItsAverages) {
  CTABarSeries s = Closes({10, 20, 30});
  CTAOutputTable out;
  Prepare(s, out);
  ASSERT_TRUE(TACalcMACD(s, out, {1, 2, 1}, 0, 0, 3));
  // An average of period n moves 2 / (n + 1) of the way to each close. Period 2 goes from 10 to 50
  // / 3 and then to this value, while period 1 simply equals the close. The signal period is 1
  // too, so column 1 repeats column 0 and their difference in column 2 is 0.
  double slow2 = 50.0 / 3 + 2 * (30 - 50.0 / 3) / 3;
  double dif2 = 30 - slow2;
  ExpectLine(out, 0, {M, M, dif2});
  ExpectLine(out, 1, {M, M, dif2});
  ExpectLine(out, 2, {M, M, 0});
  ExpectLine(out, 3, {10, 20, 30});
  ExpectLine(out, 4, {10, 50.0 / 3, slow2});
  EXPECT_FALSE(TACalcMACD(s, out, {12, 0, 9}, 0, 0, 3));
}

TEST(TACalcOsc, ARBRBiasAndAverageOscillator) {
  CTABarSeries s = Bars({{5, 8, 4, 6}, {6, 9, 5, 7}});
  CTAOutputTable ar, br;
  Prepare(s, ar);
  Prepare(s, br);
  ASSERT_TRUE(TACalcAR(s, ar, {2}, 0, 0, 2));
  ASSERT_TRUE(TACalcBR(s, br, {2}, 0, 0, 2));
  // AR sums high less open over open less low: (3 + 3) / (1 + 1) * 100 = 300.
  ExpectLine(ar, 0, {M, 300});
  ExpectLine(br, 0, {M, 300});
  CTABarSeries flat = Bars({{4, 8, 4, 6}, {0, 9, 0, 0}});
  CTAOutputTable arFlat;
  Prepare(flat, arFlat);
  ASSERT_TRUE(TACalcAR(flat, arFlat, {1}, 0, 0, 2));
  ExpectLine(arFlat, 0, {1000, -1});  // every open at the low; a zero close

  CTABarSeries c = Closes({10, 20, 30});
  CTAOutputTable bias, diff;
  Prepare(c, bias);
  Prepare(c, diff);
  // At bar 2 the averages over 3, 2 and 1 closes are 20, 25 and 30, so the close of 30 lies 50, 20
  // and 0 percent above them.
  ASSERT_TRUE(TACalcBias(c, bias, {3, 2, 1}, 0, 0, 3));
  ExpectLine(bias, 0, {M, M, 50});
  ExpectLine(bias, 1, {M, 100.0 / 3, 20});
  ExpectLine(bias, 2, {0, 0, 0});
  ASSERT_TRUE(TACalcBiasDiff(c, diff, {3, 1}, 0, 0, 3));
  ExpectLine(diff, 0, {M, M, 50});
  CTABarSeries zeros = Closes({0, 0});
  CTAOutputTable zeroBias;
  Prepare(zeros, zeroBias);
  ASSERT_TRUE(TACalcBias(zeros, zeroBias, {2, 2, 2}, 0, 0, 2));
  EXPECT_EQ(zeroBias.GetAt(1)->GetValue(0), M);  // no average to deviate from

  CTABarSeries m = Closes({1, 2, 3, 4});
  CTAOutputTable osc;
  Prepare(m, osc);
  ASSERT_TRUE(TACalcMAOsc(m, osc, {2, 3}));
  // At bar 2 the short average is 2.5 and the long one 2; at bar 3 they are 3.5 and 3.
  ExpectLine(osc, 0, {M, M, 0.5, 0.5});
  EXPECT_FALSE(TACalcMAOsc(m, osc, {3, 2}));
}

TEST(TACalcOsc, MomentumWilliamsAndRisingShare) {
  CTABarSeries s = Closes({1, 2, 4, 7, 11});
  CTAOutputTable mtm, change;
  Prepare(s, mtm);
  Prepare(s, change);
  // Column 0 is the close less the close two bars back, such as 4 - 1 = 3, and column 1 the mean
  // of the last two of those, such as (3 + 5) / 2 = 4.
  ASSERT_TRUE(TACalcMomentum(s, mtm, {2}, 0, 0, 5));
  ExpectLine(mtm, 0, {M, M, 3, 5, 7});
  ExpectLine(mtm, 1, {M, M, M, 4, 6});
  ASSERT_TRUE(TACalcMomentumChange(s, change, {1}, 0, 0, 5));
  ExpectLine(change, 0, {M, M, 1, 1, 1});
  // A period below one (a damaged setting) gives no values and reads nothing past the series.
  for (int n : {0, -1, -5}) {
    ASSERT_TRUE(TACalcMomentum(s, mtm, {n}, 0, 0, 5)) << n;
    // The table still holds the values of the run before, so this also shows that they are
    // cleared.
    ExpectLine(mtm, 0, {M, M, M, M, M});
    ASSERT_TRUE(TACalcMomentumChange(s, change, {n}, 0, 0, 5)) << n;
    ExpectLine(change, 0, {M, M, M, M, M});
  }

  CTABarSeries w = Bars({{0, 10, 0, 5}, {0, 20, 10, 15}, {0, 15, 15, 15}});
  CTAOutputTable wr;
  Prepare(w, wr);
  // For period 2, bar 1 closes 5 under the high of a 0-20 range, giving -25. Bar 2 on its own has
  // no range and falls back to -50. The period of 0 leaves its column without values but does not
  // fail the call.
  ASSERT_TRUE(TACalcWilliamsR(w, wr, {2, 1, 0}, 0, 0, 3));
  ExpectLine(wr, 0, {M, -25, -50});
  ExpectLine(wr, 1, {-50, 50 * -1.0, -50});
  ExpectLine(wr, 2, {M, M, M});

  CTABarSeries p = Closes({1, 2, 1, 3});
  CTAOutputTable psy;
  Prepare(p, psy);
  // The closes rise, fall and rise, so windows of two moves hold one rise and the window of three
  // holds two.
  ASSERT_TRUE(TACalcPSY(p, psy, {2, 3}, 0, 0, 4));
  ExpectLine(psy, 0, {M, M, 50, 50});
  ExpectLine(psy, 1, {M, M, M, 200.0 / 3});
}

TEST(TACalcOsc, DirectionalMovementWarmUpAndZeroRange) {
  CTABarSeries s = Wavy(20);
  CTAOutputTable dmi, osc;
  Prepare(s, dmi);
  Prepare(s, osc);
  ASSERT_TRUE(TACalcDMI(s, dmi, {14}));
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(dmi.GetAt(i)->GetValue(0), M) << i;
  EXPECT_EQ(dmi.GetAt(0)->GetValue(3), 20);
  EXPECT_TRUE(TAHasValue(dmi.GetAt(13)->GetValue(2)));
  ASSERT_TRUE(TACalcDMIOsc(s, osc, {14}));
  EXPECT_EQ(osc.GetAt(12)->GetValue(0), M);
  EXPECT_NEAR(osc.GetAt(15)->GetValue(0), dmi.GetAt(15)->GetValue(0) - dmi.GetAt(15)->GetValue(1), 1e-9);

  CTABarSeries zero = Closes({0, 0, 0});
  CTAOutputTable z;
  Prepare(zero, z);
  ASSERT_TRUE(TACalcDMI(zero, z, {2}));
  // With no price movement there is no range to divide by, and the result is 0 from the first full
  // window on.
  ExpectLine(z, 0, {M, 0, 0});
  EXPECT_FALSE(TACalcDMIFrom(zero, z, {2}, 0, 0, 3));
}

TEST(TACalcOsc, CommodityChannelIndexOfAFlatSeriesIsZero) {
  CTABarSeries s = Closes({5, 5, 5, 5});
  CTAOutputTable out;
  Prepare(s, out);
  ASSERT_TRUE(TACalcCCI(s, out, {2, 3, 0}, 0, 0, 4));
  ExpectLine(out, 0, {M, M, 0, 0});  // the first value needs 2e - 1 bars
  // Period 3 would need 2 * 3 - 1 = 5 bars, one more than the series has, and period 0 gives
  // nothing.
  ExpectLine(out, 1, {M, M, M, M});
  CTABarSeries empty;
  EXPECT_FALSE(TACalcCCI(empty, out, {2, 3, 0}, 0, 0, 0));
}

TEST(TACalcOsc, IncrementalEqualsFullRecalculation) {
  auto range = [](BOOL (*f)(const CTABarSeries&, CTAOutputTable&, const TAParams&, int, int, int),
                  TAParams p) -> TARangeCalc {
    // The function and its parameters are captured by value because the returned callable runs
    // after this lambda has returned.
    return [f, p](const CTABarSeries& s, CTAOutputTable& o, int from, int to) { return f(s, o, p, 0, from, to); };
  };
  auto whole = [](BOOL (*f)(const CTABarSeries&, CTAOutputTable&, const TAParams&), TAParams p) -> TARangeCalc {
    return [f, p](const CTABarSeries& s, CTAOutputTable& o, int, int) { return f(s, o, p); };
  };
  // RSI and DMI need their separate whole-series function for the full pass, as their range forms
  // refuse to start at bar 0. The others use the range form for both passes.
  ExpectIncrementalEqualsFull("rsi", whole(TACalcRSI, {6, 12}), range(TACalcRSIFrom, {6, 12}), 7);
  ExpectIncrementalEqualsFull("kd", range(TACalcKD, {9}), range(TACalcKD, {9}), 2);
  ExpectIncrementalEqualsFull("rsvk", range(TACalcRSVK, {9}), range(TACalcRSVK, {9}), 2);
  ExpectIncrementalEqualsFull("j", range(TACalcStochasticJ, {9, 2}), range(TACalcStochasticJ, {9, 2}), 3);
  ExpectIncrementalEqualsFull("macd", range(TACalcMACD, {12, 26, 9}), range(TACalcMACD, {12, 26, 9}), 6);
  ExpectIncrementalEqualsFull("ar", range(TACalcAR, {26}), range(TACalcAR, {26}), 1);
  ExpectIncrementalEqualsFull("br", range(TACalcBR, {26}), range(TACalcBR, {26}), 1);
  ExpectIncrementalEqualsFull("bias", range(TACalcBias, {5, 10, 20}), range(TACalcBias, {5, 10, 20}), 3);
  ExpectIncrementalEqualsFull("biasdiff", range(TACalcBiasDiff, {3, 6}), range(TACalcBiasDiff, {3, 6}), 1);
  ExpectIncrementalEqualsFull("mtm", range(TACalcMomentum, {10}), range(TACalcMomentum, {10}), 2);
  ExpectIncrementalEqualsFull("mtmchange", range(TACalcMomentumChange, {10}), range(TACalcMomentumChange, {10}), 1);
  ExpectIncrementalEqualsFull("wr", range(TACalcWilliamsR, {14, 28, 42}), range(TACalcWilliamsR, {14, 28, 42}), 3);
  ExpectIncrementalEqualsFull("dmi", whole(TACalcDMI, {14}), range(TACalcDMIFrom, {14}), 7);
  ExpectIncrementalEqualsFull("psy", range(TACalcPSY, {12, 24}), range(TACalcPSY, {12, 24}), 2);
  ExpectIncrementalEqualsFull("cci", range(TACalcCCI, {14, 28, 42}), range(TACalcCCI, {14, 28, 42}), 3);
}

// A bar without a price carries the lowest int: the kinds that take differences of prices work
// them out wide, so such a bar never overflows (the sanitizers stop on it) and the bars around it
// keep their values.
TEST(TACalcOsc, ABarWithoutAPriceOverflowsNoDifference) {
  CTABarSeries s = Wavy(40);
  // A copy is changed, so `s` stays intact for the comparison below. Taking the lowest int from
  // even 0 gives 2147483648, one more than an int holds.
  CTABar missing = *s.GetAt(20);
  missing.close = INT32_MIN;
  missing.low = INT32_MIN;
  CTABarSeries holed;
  for (int i = 0; i < s.GetCount(); ++i) holed.Add(i == 20 ? missing : *s.GetAt(i));
  struct Kind {
    const char* name;
    // The lambdas capture nothing, which lets them convert to this plain function pointer, and
    // each fixes the indicator's remaining arguments.
    BOOL (*calc)(const CTABarSeries&, CTAOutputTable&);
  } kinds[] = {
      {"MAOsc", [](const CTABarSeries& b, CTAOutputTable& o) { return TACalcMAOsc(b, o, {5, 10}); }},
      {"WilliamsAD", [](const CTABarSeries& b, CTAOutputTable& o) { return TACalcWilliamsADSum(b, o, 0); }},
      {"NVI", [](const CTABarSeries& b, CTAOutputTable& o) { return TACalcNVI(b, o, 0); }},
      {"PVI", [](const CTABarSeries& b, CTAOutputTable& o) { return TACalcPVI(b, o, 0); }},
      {"Intensity", [](const CTABarSeries& b, CTAOutputTable& o) { return TACalcIntradayIntensity(b, o, 0); }},
  };
  for (const Kind& k : kinds) {
    CTAOutputTable out;
    Prepare(holed, out);
    EXPECT_TRUE(k.calc(holed, out)) << k.name;
    // Before the hole the values are those of the whole series.
    CTAOutputTable whole;
    Prepare(s, whole);
    ASSERT_TRUE(k.calc(s, whole)) << k.name;
    EXPECT_EQ(out.GetAt(15)->GetValue(0), whole.GetAt(15)->GetValue(0)) << k.name;
  }
}
