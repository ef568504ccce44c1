#include "miratholm/chartmodel/TACalc.h"

#include <gtest/gtest.h>

#include <functional>

#include "miratholm/chartmodel/TATestSeries.h"


TEST(TAGetPrice, SelectsByTypeWithIntegerSums) {
  CTABar b = Bar(0, 10, 21, 5, 13, 42.5);
  struct Case {
    int type;
    double want;
  } cases[] = {{0, 13},           {1, 21},        {2, 5}, {3, 39 * 0.3333333333333333},
               {4, 52 * 0.25},    {5, 49 * 0.25}, {6, 0}, {7, 42.5},
               {99, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TAGetPrice(&b, c.type), c.want) << c.type;
  EXPECT_EQ(TAGetPrice(nullptr, 0), 0.0);
  CTABar big = Bar(0, 2000000000, 2000000000, 2000000000, 2000000000);
  EXPECT_DOUBLE_EQ(TAGetPrice(&big, 5), 2000000000.0);  // the sum does not wrap
}

TEST(TAHighestLowest, CoverNegativeSeriesAndMissingBars) {
  CTABarSeries s = Closes({-5, -3, -7});
  EXPECT_EQ(TAHighest(s, 0, 3, 0), -3.0);
  EXPECT_EQ(TALowest(s, 0, 3, 0), -7.0);
  EXPECT_EQ(TAHighest(s, 1, 2, 0), -3.0);
  EXPECT_EQ(TAHighest(s, 0, 4, 0), M);  // fewer bars than asked
  CTABarSeries undated = Closes({1, 2});
  undated.GetAt(0)->date = 0;
  undated.GetAt(1)->date = static_cast<int>(0x80000000u);
  EXPECT_EQ(TAHighest(undated, 0, 2, 0), M);
  EXPECT_EQ(TALowest(undated, 0, 2, 0), M);
}

TEST(TAListFunctions, SmoothAndDifferenceLists) {
  std::vector<double> ma;
  TAMovingAverageOf({1, 2, 3, 4, 5}, ma, 0, 5, 2);
  EXPECT_EQ(ma, (std::vector<double>{M, 1.5, 2.5, 3.5, 4.5}));
  std::vector<double> shortMa;
  TAMovingAverageOf({1, 2}, shortMa, 0, 2, 3);
  EXPECT_EQ(shortMa, (std::vector<double>{M, M}));

  std::vector<double> ema;
  EXPECT_TRUE(TAListEMA({3, 6, 9}, ema, 3));
  EXPECT_EQ(ema, (std::vector<double>{3, 4.5, 6.75}));
  EXPECT_FALSE(TAListEMA({}, ema, 3));

  std::vector<double> change;
  EXPECT_TRUE(TAListAbsChange({1, 4.7, 2}, change));
  EXPECT_EQ(change, (std::vector<double>{0, 3, 2}));

  CTABarSeries bars;
  bars.Add(Bar(0, 0, 10, 6, 8));
  bars.Add(Bar(1, 0, 12, 9, 11));
  CTABar gap = Bar(2, 0, 50, 0, 0);
  gap.date = 0;
  bars.Add(gap);
  bars.Add(Bar(3, 0, 11, 5, 7));
  bars.Add(Bar(4, 0, 11, 5, 7));
  std::vector<double> tr;
  EXPECT_TRUE(TABuildTrueRange(bars, tr, 1));
  // The bar after the undated one has no bar before it and adds nothing.
  EXPECT_EQ(tr, (std::vector<double>{4, 4, 6}));
}

TEST(TACalcMA, SimpleExponentialAndWeightedOnShortSeries) {
  CTABarSeries s = Closes({10, 20, 30, 40, 50, 60});
  CTAOutputTable sma;
  Prepare(s, sma);
  ASSERT_TRUE(TACalcMA(s, sma, {5, 0, 0}, 0, 0, s.GetCount()));
  ExpectLine(sma, 0, {M, M, M, M, 30, 40});
  ExpectLine(sma, 1, {10, 30, 60, 100, 150, 200});
  ExpectLine(sma, 2, {M, M, M, M, M, M});

  CTABarSeries e = Closes({3, 6, 9, 12});
  CTAOutputTable ema;
  Prepare(e, ema);
  ASSERT_TRUE(TACalcMA(e, ema, {3, 1, 0}, 0, 0, e.GetCount()));
  ExpectLine(ema, 0, {M, M, 6, 9});

  CTABarSeries w = Closes({1, 2, 3});
  CTAOutputTable wma;
  Prepare(w, wma);
  ASSERT_TRUE(TACalcMA(w, wma, {3, 2, 0}, 0, 0, w.GetCount()));
  ExpectLine(wma, 0, {M, M, 14.0 / 6});

  CTAOutputTable none;
  Prepare(w, none);
  EXPECT_FALSE(TACalcMA(w, none, {3, 3, 0}, 0, 0, 3));  // no such method
  EXPECT_FALSE(TACalcMA(w, none, {0, 0, 0}, 0, 0, 3));  // zero period
  CTABarSeries empty;
  EXPECT_FALSE(TACalcMA(empty, none, {3, 0, 0}, 0, 0, 0));
}

TEST(TACalcBands, EnvelopeAndBollingerLayout) {
  CTABarSeries flat = Closes({100, 100});
  CTAOutputTable env;
  Prepare(flat, env);
  ASSERT_TRUE(TACalcEnvelope(flat, env, {2, 3, 3, 2}, 0, 0, 2));
  ASSERT_EQ(env.GetAt(1)->GetValueCount(), 6);
  ExpectLine(env, 0, {M, 106});
  ExpectLine(env, 1, {M, 103});
  ExpectLine(env, 2, {M, 100});
  ExpectLine(env, 3, {M, 97});
  ExpectLine(env, 4, {M, 94});
  ExpectLine(env, 5, {100, 200});

  // Mean 5, population deviation 2.
  CTABarSeries s = Closes({2, 4, 4, 4, 5, 5, 7, 9});
  CTAOutputTable bb;
  Prepare(s, bb);
  ASSERT_TRUE(TACalcBollinger(s, bb, {8, 200, 100, 1}, 0, 0, 8));
  EXPECT_EQ(bb.GetAt(6)->GetValue(1), M);
  EXPECT_DOUBLE_EQ(bb.GetAt(7)->GetValue(0), 9.0);
  EXPECT_DOUBLE_EQ(bb.GetAt(7)->GetValue(1), 5.0);
  EXPECT_DOUBLE_EQ(bb.GetAt(7)->GetValue(2), 3.0);
  EXPECT_DOUBLE_EQ(bb.GetAt(7)->GetValue(3), 40.0);
  EXPECT_FALSE(TACalcBollinger(s, bb, {0, 200, 200, 1}, 0, 0, 8));
}

TEST(TACalcAlligator, LinesFollowShiftedMediansAfterWarmUp) {
  CTABarSeries s;
  for (int j = 0; j < 21; ++j) s.Add(Bar(j, 0, 2 * j, 2 * j, 2 * j));
  CTAOutputTable out;
  Prepare(s, out);
  ASSERT_TRUE(TACalcAlligator(s, out, {}));
  EXPECT_EQ(out.GetAt(6)->GetValue(2), M);
  EXPECT_NEAR(out.GetAt(7)->GetValue(2), 3.2768, 1e-12);  // lips: 0, 0.4, 1.12, 2.096, 3.2768
  EXPECT_EQ(out.GetAt(19)->GetValue(0), M);
  EXPECT_TRUE(TAHasValue(out.GetAt(20)->GetValue(0)));
  EXPECT_EQ(out.GetAt(11)->GetValue(1), M);
  EXPECT_TRUE(TAHasValue(out.GetAt(12)->GetValue(1)));
}

TEST(TACalcSAR, StartsFallingAndReversesOnBreak) {
  CTABarSeries s;
  s.Add(Bar(0, 0, 10, 5, 7));
  s.Add(Bar(1, 0, 9, 6, 7));
  s.Add(Bar(2, 0, 12, 7, 11));
  CTAOutputTable out;
  Prepare(s, out);
  ASSERT_TRUE(TACalcSAR(s, out, {2, 2, 2}));
  struct Row {
    double stop, next, af, ep, dir;
  } rows[] = {{10, 10, 20, 5, -1}, {9.9, 9.9, 20, 5, -1}, {9.802, 5, 20, 12, 1}};
  for (int i = 0; i < 3; ++i) {
    const CTAOutputLine* r = out.GetAt(i);
    EXPECT_NEAR(r->GetValue(0), rows[i].stop, 1e-9) << i;
    EXPECT_NEAR(r->GetValue(1), rows[i].next, 1e-9) << i;
    EXPECT_EQ(r->GetValue(2), rows[i].af) << i;
    EXPECT_EQ(r->GetValue(3), rows[i].ep) << i;
    EXPECT_EQ(r->GetValue(4), rows[i].dir) << i;
  }
  CTABarSeries one = Closes({5});
  CTAOutputTable single;
  Prepare(one, single);
  EXPECT_TRUE(TACalcSAR(one, single, {2, 2, 2}));
  EXPECT_EQ(single.GetAt(0)->GetValue(0), M);
}

TEST(TACalcCDP, LevelsFromThePreviousBar) {
  CTABarSeries s;
  s.Add(Bar(0, 0, 10, 6, 8));
  s.Add(Bar(1, 0, 11, 7, 9));
  CTAOutputTable out;
  Prepare(s, out);
  ASSERT_TRUE(TACalcCDP(s, out, {}, 0, 0, 2));
  ASSERT_EQ(out.GetAt(0)->GetValueCount(), 5);
  for (unsigned l = 0; l < 5; ++l) EXPECT_EQ(out.GetAt(0)->GetValue(l), M);
  // c = (6 + 16 + 10) / 4 = 8, r = 4.
  ExpectLine(out, 0, {M, 12});
  ExpectLine(out, 1, {M, 10});
  ExpectLine(out, 2, {M, 8});
  ExpectLine(out, 3, {M, 6});
  ExpectLine(out, 4, {M, 4});
}

TEST(TACalcRange, IncrementalEqualsFullRecalculation) {
  struct Case {
    const char* name;
    TARangeCalc calc;
  } cases[] = {
      {"sma", [](auto& s, auto& o, int f, int t) { return TACalcMA(s, o, {5, 0, 3}, 0, f, t); }},
      {"ema", [](auto& s, auto& o, int f, int t) { return TACalcMA(s, o, {7, 1, 0}, 0, f, t); }},
      {"wma", [](auto& s, auto& o, int f, int t) { return TACalcMA(s, o, {4, 2, 4}, 0, f, t); }},
      {"env", [](auto& s, auto& o, int f, int t) { return TACalcEnvelope(s, o, {10, 3, 3, 2}, 0, f, t); }},
      {"boll", [](auto& s, auto& o, int f, int t) { return TACalcBollinger(s, o, {20, 200, 200, 1}, 0, f, t); }},
      {"cdp", [](auto& s, auto& o, int f, int t) { return TACalcCDP(s, o, {}, 0, f, t); }},
  };
  for (const Case& c : cases) ExpectIncrementalEqualsFull(c.name, c.calc, c.calc, 6);
}

TEST(TAPrepareOutputRows, RefusesRowsOfOtherBars) {
  CTABarSeries s = Closes({1, 2, 3});
  CTAOutputTable out;
  EXPECT_FALSE(TAPrepareOutputRows(s, out, 0, 4));
  EXPECT_FALSE(TAPrepareOutputRows(s, out, 2, 1));
  EXPECT_FALSE(TAPrepareOutputRows(s, out, -1, 1));
  ASSERT_TRUE(TAPrepareOutputRows(s, out, 0, 3));
  EXPECT_EQ(out.GetAt(2)->GetDate(), 20240103);
  EXPECT_EQ(out.GetAt(2)->GetValue(3), M);
  out.GetAt(2)->SetDate(20230101);
  EXPECT_FALSE(TAPrepareOutputRows(s, out, 1, 3));
  EXPECT_EQ(out.GetAt(2)->GetDate(), 20230101);
  EXPECT_TRUE(TAPrepareOutputRows(s, out, 0, 3));  // a full preparation rewrites them
  EXPECT_EQ(out.GetAt(2)->GetDate(), 20240103);
}
