#include "miratholm/chartmodel/TACalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "miratholm/chartmodel/TACalcOsc.h"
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

// The deviation is taken from the windows' integer sums while their closes allow it (|close| below
// 2^31 / n) and over the window's deviations otherwise: across that bound, over an undated bar
// and in a pass from the middle, every band is the window's deviation, and a pass over part of
// the rows gives what the whole pass gave, bit for bit.
TEST(TACalcBands, BollingerDeviationsAcrossTheExactRange) {
  const int n = 20, bars = 3000;
  CTABarSeries s;
  for (int i = 0; i < bars; ++i) {
    // Ordinary prices, then a stretch around 150,000,000 (past 2^31 / 20), then ordinary again.
    const int base = i >= 1000 && i < 1700 ? 150000000 : 50000;
    const int c = base + (i * 37) % 101 - (i * 13) % 29;
    s.Add(Bar(i, c, c, c, c));
  }
  s.GetAt(2200)->date = 0;
  CTAOutputTable whole;
  Prepare(s, whole);
  ASSERT_TRUE(TACalcBollinger(s, whole, {n, 200, 200, 1}, 0, 0, bars));
  for (int i = n - 1; i < bars; ++i) {
    if (i >= 2200 && i <= 2200 + n) continue;  // windows over the undated bar, and the one it leaves
    long double sum = 0, sq = 0;
    for (int j = i - n + 1; j <= i; ++j) sum += s.GetAt(j)->close;
    const long double m = sum / n;
    for (int j = i - n + 1; j <= i; ++j) sq += (s.GetAt(j)->close - m) * (s.GetAt(j)->close - m);
    const double sigma = static_cast<double>(std::sqrt(sq / n));
    const CTAOutputLine* r = whole.GetAt(i);
    ASSERT_EQ(r->GetValue(1), static_cast<double>(sum) / n) << "bar " << i;
    EXPECT_NEAR((r->GetValue(0) - r->GetValue(1)) / 2, sigma, 1e-12 * r->GetValue(1) + 1e-9) << "bar " << i;
    EXPECT_NEAR((r->GetValue(1) - r->GetValue(2)) / 2, sigma, 1e-12 * r->GetValue(1) + 1e-9) << "bar " << i;
  }
  for (const int from : {990, 1005, 1690, 2210, 2500}) {
    CTAOutputTable part;
    Prepare(s, part);
    ASSERT_TRUE(TACalcBollinger(s, part, {n, 200, 200, 1}, 0, 0, from));
    ASSERT_TRUE(TACalcBollinger(s, part, {n, 200, 200, 1}, 0, from, bars));
    for (int i = 0; i < bars; ++i)
      for (unsigned l = 0; l < 4; ++l)
        ASSERT_EQ(part.GetAt(i)->GetValue(l), whole.GetAt(i)->GetValue(l)) << "from " << from << " bar " << i << " line " << l;
  }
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

namespace {

// Lines 0-2, date, time and count of every row, as the row reads them.
struct RowView {
  int date, time, count;
  double v[3];
  bool operator==(const RowView& o) const {
    return date == o.date && time == o.time && count == o.count && std::memcmp(v, o.v, sizeof v) == 0;
  }
};

std::vector<RowView> Rows(const CTAOutputTable& out) {
  std::vector<RowView> rows;
  for (int i = 0; i < out.GetCount(); ++i) {
    const CTAOutputLine* r = out.GetAt(i);
    rows.push_back({r->GetDate(), r->GetTime(), r->GetValueCount(), {r->GetValue(0), r->GetValue(1), r->GetValue(2)}});
    for (unsigned j = 0; j < 3; ++j) EXPECT_EQ(out.ValueAt(i, j), r->GetValue(j)) << "row " << i << " line " << j;
  }
  return rows;
}

void ExpectRows(const std::vector<RowView>& got, const std::vector<RowView>& want, const char* name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t i = 0; i < want.size(); ++i)
    if (!(got[i] == want[i])) {
      ADD_FAILURE() << name << ": row " << i << " reads " << got[i].v[0] << ", " << got[i].v[1] << " (count "
                    << got[i].count << ", date " << got[i].date << "), not " << want[i].v[0] << ", " << want[i].v[1]
                    << " (count " << want[i].count << ", date " << want[i].date << ")";
      return;
    }
}

}  // namespace

// An average over whole blocks of dated bars is kept as its row's sum over the period until
// something writes the block: every reader and every writer of the block's rows sees the rows
// as if each average had been written, whatever it touches first.
TEST(TACalcMA, AveragesOfWholeBlocksReadAndChangeAsWrittenOnes) {
  const int n = 7, bars = 2100;
  CTABarSeries s = Wavy(bars);
  // The average the formula gives: the window's sum of closes (whole numbers) over n.
  std::vector<RowView> want;
  for (int i = 0; i < bars; ++i) {
    double sum = 0;
    for (int j = std::max(0, i - n + 1); j <= i; ++j) sum += s.GetAt(j)->close;
    want.push_back({s.GetAt(i)->date, 0, 4, {i >= n - 1 ? sum / n : M, sum, M}});
  }
  struct Case {
    const char* name;
    std::function<void(CTAOutputTable&, std::vector<RowView>&)> change;
  } cases[] = {
      {"nothing", [](CTAOutputTable&, std::vector<RowView>&) {}},
      {"an average set", [](CTAOutputTable& o, std::vector<RowView>& w) {
         o.GetAt(1500)->SetValue(1.5, 0);
         w[1500].v[0] = 1.5;
       }},
      {"a sum set", [](CTAOutputTable& o, std::vector<RowView>& w) {
         o.SetValueAt(1030, 1, 2.5);  // the row's average stays what it was
         w[1030].v[1] = 2.5;
       }},
      {"a row's lines set at once", [](CTAOutputTable& o, std::vector<RowView>& w) {
         o.SetRowValueList(1100, {4.0, 5.0});
         o.SetRowValues(1200, 1.0, 2.0, 3.0);
         w[1100].v[0] = 4.0, w[1100].v[1] = 5.0;
         w[1200] = {w[1200].date, 0, 4, {1.0, 2.0, 3.0}};
       }},
      {"a row grown past its lines", [](CTAOutputTable& o, std::vector<RowView>& w) {
         o.GetAt(1300)->SetValue(9.0, 10);
         w[1300].count = 11;
       }},
      {"a row copied onto another", [](CTAOutputTable& o, std::vector<RowView>& w) {
         *o.GetAt(1400) = *o.GetAt(1401);
         w[1400] = w[1401];
       }},
      {"rows prepared again in part", [&](CTAOutputTable& o, std::vector<RowView>& w) {
         ASSERT_TRUE(TAPrepareOutputRows(s, o, 2000, bars));
         for (int i = 2000; i < bars; ++i) w[static_cast<size_t>(i)].v[0] = w[static_cast<size_t>(i)].v[1] = M;
       }},
      {"a run of the block taken", [](CTAOutputTable& o, std::vector<RowView>& w) {
         const CTAOutputTable::Run r = o.RunAt(1024);
         for (int i = 0; i < r.count; ++i)
           ASSERT_EQ(r.columns[0][i], w[static_cast<size_t>(1024 + i)].v[0]) << "row " << 1024 + i;
       }},
  };
  for (const Case& c : cases) {
    CTAOutputTable out;
    Prepare(s, out);
    ASSERT_TRUE(TACalcMA(s, out, {n, 0, 0}, 0, 0, bars));
    std::vector<RowView> w = want;
    c.change(out, w);
    ExpectRows(Rows(out), w, c.name);
    std::vector<RowView> copies;
    for (int i = 0; i < out.GetCount(); ++i) {
      const CTAOutputLine copy = *out.GetAt(i);  // a copy stands alone, with the values read
      copies.push_back({copy.GetDate(), copy.GetTime(), copy.GetValueCount(), {copy.GetValue(0), copy.GetValue(1), copy.GetValue(2)}});
    }
    ExpectRows(copies, w, c.name);
  }
}

// A table prepared for a series once skips the comparison of its rows with the bars the next
// time: whatever changed a row's date, time or count, or the bars, in between, a preparation
// still leaves every row as its bar has it.
TEST(TAPrepareOutputRows, RowsFollowWhateverChangedSinceTheLastPreparation) {
  const int bars = 1500;
  struct Case {
    const char* name;
    std::function<void(CTABarSeries&, CTAOutputTable&)> change;
  } cases[] = {
      {"a bar's date", [](CTABarSeries& s, CTAOutputTable&) { s.GetAt(1200)->date += 1000; }},
      {"a bar's time", [](CTABarSeries& s, CTAOutputTable&) { s.GetAt(100)->time = 930; }},
      {"a row's date", [](CTABarSeries&, CTAOutputTable& o) { o.GetAt(1100)->SetDate(1); }},
      {"a row's time", [](CTABarSeries&, CTAOutputTable& o) { o.GetAt(50)->SetTime(1); }},
      {"a row's date and time", [](CTABarSeries&, CTAOutputTable& o) { o.SetRowDateTime(1499, 2, 3); }},
      {"a row reset", [](CTABarSeries&, CTAOutputTable& o) { o.GetAt(1024)->Reset(5, 6, 9); }},
      {"a row grown", [](CTABarSeries&, CTAOutputTable& o) { o.GetAt(1025)->SetValue(1.0, 12); }},
      {"a row copied in", [](CTABarSeries&, CTAOutputTable& o) { *o.GetAt(7) = CTAOutputLine(8, 9, {1.0}); }},
      {"other bars", [](CTABarSeries& s, CTAOutputTable&) {
         CTABarSeries other;
         for (int i = 0; i < s.GetCount(); ++i) other.Add(Bar(i + 400, 1, 1, 1, 1));
         s = other;
       }},
  };
  for (const Case& c : cases) {
    CTABarSeries s = Wavy(bars);
    CTAOutputTable out;
    Prepare(s, out);
    ASSERT_TRUE(TACalcMA(s, out, {5, 0, 0}, 0, 0, bars));
    Prepare(s, out);
    c.change(s, out);
    Prepare(s, out);
    std::vector<RowView> want;
    for (int i = 0; i < bars; ++i) want.push_back({s.GetAt(i)->date, s.GetAt(i)->time, 4, {M, M, M}});
    ExpectRows(Rows(out), want, c.name);
    EXPECT_EQ(out.GetAt(1025)->GetValue(12), M) << c.name;
  }
}

// Rows prepared again after a pass hold no line, whatever writes one of them first: the row
// written reads its value, every other row of its block the marker, and a pass over part of the
// block leaves the rows before it empty.
TEST(TAPrepareOutputRows, AWriteAfterAPreparationLeavesTheOtherRowsEmpty) {
  const int bars = 2500, row = 1100;  // in the second block
  const double close = Wavy(bars).GetAt(row)->close;
  struct Case {
    const char* name;
    std::function<void(const CTABarSeries&, CTAOutputTable&)> write;
    double line0;   // what the written row's line 0 reads
    bool rowsOn;    // the rows after it are written too
  } cases[] = {
      {"a value set in place", [](const CTABarSeries&, CTAOutputTable& o) { o.SetValueAt(row, 0, 2.5); }, 2.5, false},
      {"a row's three lines", [](const CTABarSeries&, CTAOutputTable& o) { o.SetRowValues(row, 3.5, 1, 1); }, 3.5, false},
      {"a row's list", [](const CTABarSeries&, CTAOutputTable& o) { o.SetRowValueList(row, {4.5, 1}); }, 4.5, false},
      {"a row's value", [](const CTABarSeries&, CTAOutputTable& o) { o.GetAt(row)->SetValue(5.5, 0); }, 5.5, false},
      {"a row copied in", [](const CTABarSeries&, CTAOutputTable& o) { *o.GetAt(row) = CTAOutputLine(8, 9, {6.5}); },
       6.5, false},
      {"a pass from the row on",
       [](const CTABarSeries& s, CTAOutputTable& o) { ASSERT_TRUE(TACalcMA(s, o, {1, 0, 0}, 0, row, bars)); }, close,
       true},
  };
  for (const Case& c : cases) {
    CTABarSeries s = Wavy(bars);
    CTAOutputTable out;
    Prepare(s, out);
    ASSERT_TRUE(TACalcMA(s, out, {5, 0, 0}, 0, 0, bars));
    Prepare(s, out);
    c.write(s, out);
    EXPECT_EQ(out.ValueAt(row, 0), c.line0) << c.name;
    EXPECT_EQ(out.GetAt(row)->GetValue(0), c.line0) << c.name;
    for (int i = 1024; i < 2048 && (i < row || !c.rowsOn); ++i)
      for (unsigned j = 0; j < 3 && i != row; ++j) ASSERT_EQ(out.ValueAt(i, j), M) << c.name << ": row " << i << " line " << j;
  }
}

// A missing price (the marker) counts as nothing in a window's sum wherever it lies in a long
// series, for each price an average can take, and a price gone missing after a pass is seen by
// the next one.
TEST(TACalcMA, AMissingPriceCountsAsNothingInTheWindowsSum) {
  const int bars = 3000, n = 20;
  for (int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    CTABarSeries s = Wavy(bars);
    auto price = [&s, type](int i) -> int& {
      CTABar* b = s.GetAt(i);
      return type == 0 ? b->close : type == 1 ? b->high : b->low;
    };
    CTAOutputTable out;
    Prepare(s, out);
    ASSERT_TRUE(TACalcMA(s, out, {n, 0, type}, 0, 0, bars));
    for (int i : {1500, 2990}) price(i) = INT32_MIN;
    Prepare(s, out);
    ASSERT_TRUE(TACalcMA(s, out, {n, 0, type}, 0, 0, bars));
    auto value = [&](int i) { return price(i) == INT32_MIN ? 0.0 : static_cast<double>(price(i)); };
    double sum = 0;
    for (int i = 0; i < bars; ++i) {
      sum += value(i) - (i >= n ? value(i - n) : 0.0);
      ASSERT_EQ(out.GetAt(i)->GetValue(1), sum) << "bar " << i;
      ASSERT_EQ(out.GetAt(i)->GetValue(0), i >= n - 1 ? sum / n : M) << "bar " << i;
    }
  }
}

// A bar that loses its date after a pass is skipped by the next one, as by a pass over a series
// that never had it: what the series knows of its dated bars follows the change.
TEST(TACalcMA, ABarUndatedAfterAPassIsSkippedByTheNext) {
  CTABarSeries s = Wavy(2100);
  CTAOutputTable out;
  Prepare(s, out);
  ASSERT_TRUE(TACalcMA(s, out, {7, 0, 0}, 0, 0, s.GetCount()));
  s.GetAt(1500)->date = 0;
  Prepare(s, out);
  ASSERT_TRUE(TACalcMA(s, out, {7, 0, 0}, 0, 0, s.GetCount()));
  const CTABarSeries fresh = s;
  CTAOutputTable again;
  Prepare(fresh, again);
  ASSERT_TRUE(TACalcMA(fresh, again, {7, 0, 0}, 0, 0, fresh.GetCount()));
  EXPECT_EQ(out.GetAt(1500)->GetValue(1), M);
  ExpectRows(Rows(out), Rows(again), "undated bar 1500");
}

// The kinds whose passes over whole blocks leave lines to be read from others (an average from
// its sum, RSI's second line and state from the first's, MACD's differences from its averages)
// read every line as a pass that writes each row does (one a hundred bars at a time, none of
// them a whole block), before and after a line of theirs is written over.
TEST(TACalcRange, LinesReadFromOthersEqualThoseWrittenRowByRow) {
  struct Case {
    const char* name;
    TARangeCalc calc;
    int lines;
  } cases[] = {
      {"sma", [](auto& s, auto& o, int f, int t) { return TACalcMA(s, o, {20, 0, 0}, 0, f, t); }, 3},
      {"rsi", [](auto& s, auto& o, int f, int t) { return f == 0 ? TACalcRSI(s, o, {14, 14}) : TACalcRSIFrom(s, o, {14, 14}, 0, f, t); }, 7},
      {"macd", [](auto& s, auto& o, int f, int t) { return TACalcMACD(s, o, {12, 26, 9}, 0, f, t); }, 6},
  };
  const CTABarSeries s = Wavy(2500);
  for (const Case& c : cases) {
    CTAOutputTable whole, rows;
    Prepare(s, whole);
    ASSERT_TRUE(c.calc(s, whole, 0, s.GetCount())) << c.name;
    Prepare(s, rows);
    ASSERT_TRUE(c.calc(s, rows, 0, 100)) << c.name;
    for (int from = 100; from < s.GetCount(); from += 100) ASSERT_TRUE(c.calc(s, rows, from, from + 100)) << c.name;
    auto same = [&](const char* after) {
      for (int i = 0; i < s.GetCount(); ++i)
        for (unsigned j = 0; j < static_cast<unsigned>(c.lines); ++j)
          ASSERT_EQ(whole.ValueAt(i, j), rows.ValueAt(i, j)) << c.name << after << ": row " << i << " line " << j;
    };
    same("");
    for (unsigned j = 0; j < static_cast<unsigned>(c.lines); ++j) {
      whole.SetValueAt(1100 + static_cast<int>(j), j, 0.5 + j);
      rows.SetValueAt(1100 + static_cast<int>(j), j, 0.5 + j);
    }
    same(", lines written over");
  }
}
