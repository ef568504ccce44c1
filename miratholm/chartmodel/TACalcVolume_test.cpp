#include "miratholm/chartmodel/TACalcVolume.h"

#include <gtest/gtest.h>

#include "miratholm/chartmodel/TATestSeries.h"

namespace {

// Bars of (high, low, close, volume), open at the low.
CTABarSeries HLCV(std::initializer_list<std::array<int, 4>> bars) {
  CTABarSeries s;
  int i = 0;
  for (const auto& b : bars) s.Add(Bar(i++, b[1], b[0], b[1], b[2], b[3]));
  return s;
}

CTABarSeries Extras(std::initializer_list<std::vector<double>> values) {
  CTABarSeries s;
  int i = 0;
  for (const auto& v : values) {
    CTABar b = Bar(i++, 1, 1, 1, 1);
    b.extra = v;
    s.Add(b);
  }
  return s;
}

CTAOutputTable& Compute(const CTABarSeries& s, const std::function<BOOL(const CTABarSeries&, CTAOutputTable&)>& f) {
  static CTAOutputTable out;
  out.RemoveAll();
  EXPECT_TRUE(TAPrepareOutputRows(s, out, 0, s.GetCount()));
  EXPECT_TRUE(f(s, out));
  return out;
}

template <typename F>
std::function<BOOL(const CTABarSeries&, CTAOutputTable&)> With(F f, TAParams p) {
  return [f, p](const CTABarSeries& s, CTAOutputTable& o) { return f(s, o, p); };
}
template <typename F>
std::function<BOOL(const CTABarSeries&, CTAOutputTable&)> From(F f, int start) {
  return [f, start](const CTABarSeries& s, CTAOutputTable& o) { return f(s, o, start); };
}

}  // namespace

TEST(TACalcVolume, VolumeAveragesAndTheirRangeForm) {
  CTABarSeries s = HLCV({{1, 1, 1, 10}, {1, 1, 1, 20}, {1, 1, 1, 30}});
  CTAOutputTable& out = Compute(s, [](auto& b, auto& o) { return TACalcVolumeMA(b, o, {2, 3, 0}, 0, 0, 3); });
  ExpectLine(out, 0, {M, 15, 25});
  ExpectLine(out, 1, {M, M, 20});
  ExpectLine(out, 2, {0, 0, 0});
  ExpectLine(out, 3, {10, 30, 50});
  ExpectLine(out, 5, {0, 0, 0});
  ExpectIncrementalEqualsFull("volma", [](auto& b, auto& o, int f, int t) { return TACalcVolumeMA(b, o, {5, 10, 20}, 0, f, t); },
                              [](auto& b, auto& o, int f, int t) { return TACalcVolumeMA(b, o, {5, 10, 20}, 0, f, t); }, 6);
}

TEST(TACalcVolume, HandComputedRows) {
  ExpectLine(Compute(HLCV({{1, 1, 1, 10}, {2, 2, 2, 20}, {2, 2, 2, 30}}), With(TACalcVR, {2})), 0, {M, M, 3500.0 / 15});
  ExpectLine(Compute(HLCV({{1, 1, 1, 10}, {2, 2, 2, 20}, {3, 3, 3, 30}}), With(TACalcVR, {2})), 0, {M, M, 1000});
  ExpectLine(Compute(HLCV({{10, 10, 10, 5}, {10, 10, 10, 7}}), With(TACalcMFI, {1})), 0, {M, 0});  // equal: negative
  CTAOutputTable& emv = Compute(HLCV({{10, 8, 9, 1}, {12, 10, 11, 1}, {14, 12, 13, 1}, {13, 11, 12, 1}}), With(TACalcEMV, {2}));
  ExpectLine(emv, 0, {M, 4, 4, -2});
  ExpectLine(emv, 1, {M, M, 4, 1});
  // A bar without a date gets no value and leaves the average's running sum as it was.
  CTABarSeries emvGap = HLCV({{10, 8, 9, 1}, {12, 10, 11, 1}, {14, 12, 13, 1}, {14, 12, 13, 1}, {13, 11, 12, 1}});
  emvGap.GetAt(3)->date = 0;
  CTAOutputTable& emv2 = Compute(emvGap, With(TACalcEMV, {2}));
  ExpectLine(emv2, 0, {M, 4, 4, M, -2});
  ExpectLine(emv2, 1, {M, M, 4, M, 1});
  CTABarSeries rising = HLCV({{10, 10, 10, 5}, {20, 20, 20, 10}});
  ExpectLine(Compute(rising, From(TACalcNVI, 0)), 0, {1, 1});
  ExpectLine(Compute(rising, From(TACalcPVI, 0)), 0, {1, 2});
  ExpectLine(Compute(rising, From(TACalcPVT, 0)), 0, {0, 10});
  ExpectLine(Compute(rising, From(TACalcPriceVolumeSum, 1)), 0, {M, 200});
  ExpectLine(Compute(HLCV({{10, 0, 10, 10}, {10, 0, 10, 10}}), From(TACalcADLine, 0)), 0, {10, 20});
  ExpectLine(Compute(HLCV({{1, 1, 1, 10}, {1, 1, 1, 30}}), With(TACalcVolumeOsc, {2})), 0, {M, 50});
  CTABarSeries gap = HLCV({{1, 1, 1, 10}, {1, 1, 1, 30}, {1, 1, 1, 40}});
  gap.GetAt(2)->date = 0;  // an undated bar keeps its prepared no-value marker
  ExpectLine(Compute(gap, With(TACalcVolumeOsc, {2})), 0, {M, 50, M});
  ExpectLine(Compute(HLCV({{1, 1, 1, 10}, {1, 1, 1, 20}, {1, 1, 1, 0}, {1, 1, 1, 5}}), With(TACalcVolumeROC, {1})), 0,
             {M, 100, -100, 0});
  ExpectLine(Compute(HLCV({{10, 0, 8, 10}}), With(TACalcMoneyFlowVolume, {})), 0, {6});
}

// The deviation's window drops the volume that leaves it before it adds the new one: over
// volumes 0.1, 0.1, 0.7 the window of two holds 0.1 + 0.7 and the last bar lies exactly 75 % over
// its average (adding the difference first ends a few units lower).
TEST(TACalcVolume, TheDeviationsWindowDropsTheOldVolumeFirst) {
  CTABarSeries s = HLCV({{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}});
  const double volumes[] = {0.1, 0.1, 0.7};
  for (int i = 0; i < 3; ++i) s.GetAt(i)->volume = volumes[i];
  EXPECT_EQ(75.0, Compute(s, With(TACalcVolumeOsc, {2})).GetAt(2)->GetValue(0));
}

TEST(TACalcVolume, BalanceIsZeroAtItsAnchor) {
  CTABarSeries s = Wavy(250);
  s.SetRefNumber(600);  // bars 351-600; 600 itself is the multiple of 300
  CTAOutputTable& out = Compute(s, With(TACalcOBV, {300}));
  EXPECT_EQ(out.GetAt(249)->GetValue(0), 0.0);
  EXPECT_NE(out.GetAt(100)->GetValue(0), 0.0);
  EXPECT_EQ(out.GetAt(0)->GetValue(0), 0.0);
}

TEST(TACalcVolume, ExtraDataKinds) {
  CTAOutputTable& share = Compute(Extras({{0, 0}, {1, 3}, {2, -2}}), With(TACalcExtraShare, {}));
  EXPECT_EQ(share.GetAt(0)->GetValue(0), M);  // both zero: the prepared row stays
  EXPECT_EQ(share.GetAt(1)->GetValue(0), 75);
  EXPECT_EQ(share.GetAt(2)->GetValue(0), M);  // two values that cancel: no share, not infinity
  ExpectLine(Compute(Extras({{5}, {7}}), From(TACalcExtraChange, 0)), 1, {0, 2});
  ExpectLine(Compute(Extras({{5, 2}, {7, 3}}), With(TACalcExtraPairRevDiff, {})), 2, {-3, -4});
  ExpectLine(Compute(Extras({{5, 2}, {7, 3}}), With(TACalcExtraSpread, {})), 2, {M, 4});
  ExpectLine(Compute(Extras({{5}, {7}}), With(TACalcExtraNegated, {})), 0, {-5, -7});
  CTABarSeries arms = Extras({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
  ExpectLine(Compute(arms, With(TACalcArms, {3})), 0, {M, M, 1, 1});
  CTABarSeries armsZero = Extras({{1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}});
  ExpectLine(Compute(armsZero, With(TACalcArms, {3})), 0, {M, M, 0, 1});
  ExpectLine(Compute(Extras({{3, 1}, {1, 3}, {1, 1}}), With(TACalcBreadthEMA, {2})), 0, {M, M, 125.0 / 3});
  // Data from bar 2 on: the average seeds there (50), and shows from bar 2 + N on.
  CTABarSeries late = Extras({{1, 1}, {1, 1}, {1, 1}, {3, 1}, {1, 3}, {1, 1}});
  late.GetAt(0)->date = late.GetAt(1)->date = 0;
  const double e3 = (2 * 75.0 + 50) / 3, e4 = (2 * 25.0 + e3) / 3;
  ExpectLine(Compute(late, With(TACalcBreadthEMA, {2})), 0, {M, M, M, M, e4, (2 * 50.0 + e4) / 3});
}

// Kind 2007 shows the extra series' volume, a zero volume as no bar; kind 2008 keeps a running
// net of the pair that an undated bar neither shows nor moves.
TEST(TACalcVolume, ExtraSeriesVolumeAndRunningNet) {
  CTAOutputTable& volume = Compute(Extras({{40}, {0}, {25}}), With(TACalcDataVolume, {}));
  ExpectLine(volume, 0, {40, M, 25});
  ExpectLine(volume, 1, {0, 0, 0});
  ExpectLine(volume, 2, {0, 0, 0});
  EXPECT_EQ(0, volume.GetAt(2)->GetTime());
  EXPECT_EQ(20240103, volume.GetAt(2)->GetDate());

  CTABarSeries pairs = Extras({{10, 4}, {3, 5}, {9, 1}, {2, 2}});
  pairs.GetAt(2)->date = 0;
  ExpectLine(Compute(pairs, With(TACalcDataNetAccum, {})), 0, {6, 4, M, 4});

  CTABarSeries empty;
  CTAOutputTable out;
  EXPECT_FALSE(TACalcDataVolume(empty, out, {}));
  EXPECT_FALSE(TACalcDataNetAccum(empty, out, {}));
}
