#include "miratholm/chartmodel/TACalcOsc2.h"

#include <gtest/gtest.h>

#include "miratholm/chartmodel/TATestSeries.h"

namespace {

// Bars given as (high, low, close); open at the low.
CTABarSeries HLC(std::initializer_list<std::array<int, 3>> bars) {
  CTABarSeries s;
  int i = 0;
  for (const auto& b : bars) s.Add(Bar(i++, b[1], b[0], b[1], b[2]));
  return s;
}

CTAOutputTable* Calc(const CTABarSeries& s, BOOL (*f)(const CTABarSeries&, CTAOutputTable&, const TAParams&),
                     TAParams p) {
  static CTAOutputTable out;
  out.RemoveAll();
  EXPECT_TRUE(TAPrepareOutputRows(s, out, 0, s.GetCount()));
  EXPECT_TRUE(f(s, out, p));
  return &out;
}

int FirstValue(const CTAOutputTable& out) {
  for (int i = 0; i < out.GetCount(); ++i)
    if (TAHasValue(out.GetAt(i)->GetValue(0))) return i;
  return -1;
}

}  // namespace

TEST(TACalcOsc2, LineBreakBricks) {
  CTAOutputTable* out = Calc(Closes({10, 12, 11, 9, 8}), TACalcLineBreak, {3});
  ExpectLine(*out, 0, {10, 12, 12, 10, 9});
  ExpectLine(*out, 1, {10, 10, 12, 9, 8});
  ExpectLine(*out, 2, {3, 1, 3, 2, 2});
  CTAOutputTable none;
  CTABarSeries s = Closes({1});
  EXPECT_FALSE(TACalcLineBreak(s, none, {0}));
}

TEST(TACalcOsc2, FirstValuesAfterWarmUp) {
  struct Case {
    const char* name;
    BOOL (*f)(const CTABarSeries&, CTAOutputTable&, const TAParams&);
    TAParams params;
    int first;
  } cases[] = {
      {"dpo", TACalcDPO, {10}, 15},      {"mass", TACalcMassIndex, {9, 25}, 33}, {"roc", TACalcROC, {10}, 10},
      {"vhf", TACalcVHF, {42}, 42},      {"madiff", TACalcMADiff, {10, 10}, 19}, {"atr", TACalcATR, {14}, 13},
      {"trix", TACalcTRIX, {9, 15}, 9},  {"range", TACalcRangePosition, {5}, 4},
  };
  CTABarSeries s = Wavy(60);
  for (const Case& c : cases) EXPECT_EQ(FirstValue(*Calc(s, c.f, c.params)), c.first) << c.name;
}

TEST(TACalcOsc2, HandComputedRows) {
  ExpectLine(*Calc(HLC({{10, 6, 8}, {12, 9, 11}, {11, 5, 7}}), TACalcATR, {2}), 0, {M, 4, 5});
  ExpectLine(*Calc(HLC({{10, 6, 8}, {12, 9, 11}}), TACalcRangePosition, {2}), 0, {M, 100});
  ExpectLine(*Calc(Closes({10, 0, 10}), TACalcROC, {1}), 0, {M, 0, 1});  // a zero close back gives 1
  CTAOutputTable* rocema = Calc(Closes({10, 20, 10}), TACalcROCEMA, {1, 1});
  ExpectLine(*rocema, 0, {M, 1, -0.5});
  ExpectLine(*rocema, 1, {M, M, -0.5});
  ExpectLine(*Calc(Closes({10, 20}), TACalcTRIX, {1, 1}), 0, {M, 100});
  ExpectLine(*Calc(Closes({0, 20}), TACalcTRIX, {1, 1}), 0, {M, M});  // no rate from a zero average
  ExpectLine(*Calc(Closes({1, 3, 2}), TACalcVHF, {2}), 0, {M, M, 1.0 / 3});
  ExpectLine(*Calc(Closes({1, 2, 3, 4}), TACalcMADiff, {2, 1}), 0, {M, M, 1, 1});

  CTABarSeries ad;
  ad.Add(Bar(0, 5, 10, 0, 8));
  ad.Add(Bar(1, 4, 4, 4, 4));
  CTAOutputTable* adOsc = Calc(ad, TACalcADOsc, {1});
  ExpectLine(*adOsc, 0, {65, 50});

  CTABarSeries sum = HLC({{10, 5, 8}, {12, 9, 11}, {11, 6, 7}, {15, 9, 14}});
  CTAOutputTable out;
  ASSERT_TRUE(TAPrepareOutputRows(sum, out, 0, 4));
  ASSERT_TRUE(TACalcWilliamsADSum(sum, out, 1));
  ExpectLine(out, 0, {M, 0, -4, 3});

  // The highest high of the previous bars reached exactly: rising.
  ExpectLine(*Calc(HLC({{10, 5, 8}, {9, 5, 10}}), TACalcTrendState, {1}), 2, {3, 1});
}

TEST(TACalcOsc2, AnchoredAccumulationIsZeroAtTheAnchor) {
  CTABarSeries s = Wavy(300);
  s.SetRefNumber(1000);  // bars 701-1000; the newest multiple of 7 is 994, index 293
  CTAOutputTable* out = Calc(s, TACalcWilliamsAD, {7});
  EXPECT_EQ(out->GetAt(293)->GetValue(1), 0.0);
  EXPECT_EQ(out->GetAt(293)->GetValue(0), 0.0);
  EXPECT_NE(out->GetAt(299)->GetValue(1), 0.0);
  EXPECT_EQ(out->GetAt(299)->GetValue(0), out->GetAt(299)->GetValue(1));
  EXPECT_EQ(out->GetAt(0)->GetValue(2), M);
  EXPECT_TRUE(TACalcWilliamsAD(s, *out, {0}));  // no period: no anchor, no division
}

// A bar's true range is the largest of its high less its low and its high's and low's distances
// from the previous close, wherever that close lies, on a bar whose low lies above its high too,
// and on prices as far apart as an int holds.
TEST(TACalcOsc2, TrueRangesOfEveryPlaceOfThePreviousClose) {
  const int big = 2147483647;
  CTABarSeries s = HLC({
      {10, 6, 8},      // the first bar: its high less its low
      {12, 9, 11},     // the close before under the low: 12 - 8
      {11, 5, 7},      // between them: 11 - 5
      {6, 3, 4},       // over the high: 7 - 3
      {2, 9, 5},       // the low above the high, the close before between: |4 - 9|
      {3, 8, 1},       // the same, the close before between: |5 - 8|
      {0, -1, 0},      // the close before over the high: 1 - -1
      {big, -big, 0},  // 2 * big
      {-big, -big, -big},  // the close before 0: big
  });
  ExpectLine(*Calc(s, TACalcATR, {1}), 0, {4, 4, 6, 4, 5, 3, 2, 2.0 * big, big});
  // Each window's mean over the same ranges, the longer lines beside the shortest.
  CTAOutputTable* three = Calc(s, TACalcATR, {1, 2, 3});
  ExpectLine(*three, 1, {M, 4, 5, 5, 4.5, 4, 2.5, (2.0 + 2.0 * big) / 2, (2.0 * big + big) / 2});
  ExpectLine(*three, 2, {M, M, 14.0 / 3, 14.0 / 3, 5, 4, 10.0 / 3, (5 + 2.0 * big) / 3, (2 + 3.0 * big) / 3});
}
