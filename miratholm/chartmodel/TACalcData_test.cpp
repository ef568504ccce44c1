#include "miratholm/chartmodel/TACalcData.h"

#include <gtest/gtest.h>

#include <memory>

#include "miratholm/chartmodel/TATestSeries.h"

namespace {

// Bars carrying the given data values; an empty list is a bar without data (date 0).
CTABarSeries Data(std::initializer_list<std::vector<double>> values) {
  CTABarSeries s;
  int i = 0;
  for (const auto& v : values) {
    CTABar b = Bar(i++, 1, 1, 1, 1);
    if (v.empty()) b.date = 0;
    b.extra = v;
    s.Add(b);
  }
  return s;
}

std::shared_ptr<CTAOutputTable> Calc(const CTABarSeries& s,
                                     const std::function<BOOL(const CTABarSeries&, CTAOutputTable&)>& f) {
  auto out = std::make_shared<CTAOutputTable>();
  EXPECT_TRUE(TAPrepareOutputRows(s, *out, 0, s.GetCount()));
  EXPECT_TRUE(f(s, *out));
  return out;
}

TEST(TACalcData, PerBarValues) {
  const TAParams none;
  struct Case {
    const char* name;
    BOOL (*f)(const CTABarSeries&, CTAOutputTable&, const TAParams&);
    std::vector<double> want;
  } cases[] = {
      // A zero on either side gives no value; a bar without data has none either.
      {"ratio", TACalcDataRatioPct, {25, M, M, M}},
      // Truncated toward zero: 7.5 and -7.5 both give 7.
      {"abs", TACalcDataAbsDiff, {7, 7, 5, M}},
  };
  const CTABarSeries s = Data({{10.7, 3.2}, {3.2, 10.7}, {0, 5}, {}});
  const CTABarSeries ratio = Data({{1, 4}, {0, 5}, {5, 0}, {}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = Calc(c.f == TACalcDataRatioPct ? ratio : s, [&](const CTABarSeries& b, CTAOutputTable& o) {
      return c.f(b, o, none);
    });
    ExpectLine(*out, 0, c.want);
  }
  const auto pair = Calc(Data({{5, 2}, {}, {1, 4}}), [&](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataPairDiff(b, o, none);
  });
  ExpectLine(*pair, 0, {5, M, 1});
  ExpectLine(*pair, 2, {3, M, -3});
  // Every record carries its bar's date and time 0.
  EXPECT_EQ(20240101, pair->GetAt(0)->GetDate());
  EXPECT_EQ(0, pair->GetAt(1)->GetDate());
  EXPECT_EQ(0, pair->GetAt(2)->GetTime());
  const auto triple = Calc(Data({{1, 2, 3}, {4, 5}}), [&](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataTriple(b, o, none);
  });
  ExpectLine(*triple, 2, {3, 0});  // a value the record does not carry reads 0
  const auto second = Calc(Data({{1, 2}, {}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataValue(b, o, 1);
  });
  ExpectLine(*second, 0, {2, M});
  // (D0 / D1) x (D3 / D2); 1 when D1 or D2 is 0; no value with a marker among the four.
  const auto cross = Calc(Data({{2, 4, 5, 20}, {1, 2, 0, 3}, {1, 2, 3, M}, {}}),
                                   [&](const CTABarSeries& b, CTAOutputTable& o) {
                                     return TACalcDataCrossRatio(b, o, none);
                                   });
  ExpectLine(*cross, 0, {2, 1, M, M});
  CTAOutputTable empty;
  EXPECT_FALSE(TACalcDataTriple(CTABarSeries(), empty, none));
}

TEST(TACalcData, RunningTotalsAndWindows) {
  // The running total starts at the given bar and goes on across a bar without data.
  const CTABarSeries s = Data({{9, 1}, {3, 1}, {}, {1, 4}, {2, 0}});
  const auto total = Calc(s, [](const CTABarSeries& b, CTAOutputTable& o) { return TACalcDataCumNet(b, o, 1); });
  ExpectLine(*total, 0, {M, 2, M, -1, 1});
  // Windows of 2: sums over the window whatever its bars hold; the line starts one bar after the
  // first bar with data.
  const CTABarSeries w = Data({{}, {4, 2}, {2, 2}, {6, 0}, {0, 0}});
  const auto ratio = Calc(w, [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataSumRatio(b, o, {2});
  });
  ExpectLine(*ratio, 0, {M, M, 1.5, 4, M});  // the last window's values 1 sum to 0: no value
  const auto diff = Calc(w, [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataSumDiff(b, o, {2});
  });
  ExpectLine(*diff, 0, {M, M, 2, 6, 6});
  // A window of 20 starts 19 bars after the first bar with data.
  CTABarSeries long20;
  for (int i = 0; i < 30; ++i) {
    CTABar b = Bar(i, 1, 1, 1, 1);
    b.extra = {2, 1};
    long20.Add(b);
  }
  const auto sum20 = Calc(long20, [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataSumDiff(b, o, {20});
  });
  EXPECT_EQ(M, sum20->GetAt(18)->GetValue(0));
  EXPECT_EQ(20, sum20->GetAt(19)->GetValue(0));
  // The share is 50 for two zeros; a window of zero shares has no mean.
  const auto share = Calc(Data({{1, 3}, {0, 0}, {0, 4}, {0, 2}, {}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataSharePct(b, o, {2});
  });
  ExpectLine(*share, 0, {25, 50, 0, 0, M});
  ExpectLine(*share, 1, {M, 37.5, 25, M, M});
}

TEST(TACalcData, FamilyValuesChangesSumsAndSpreads) {
  // Value 0 x 100; a picked 0 is a value unless zeros mean none.
  const auto pct = Calc(Data({{0.1234}, {0}, {}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataPick(b, o, 0, 100.0, false);
  });
  ExpectLine(*pct, 0, {12.34, 0, M});
  const auto nonzero = Calc(Data({{0, 0, 4}, {0, 0, 0}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataPick(b, o, 2, 1.0, true);
  });
  ExpectLine(*nonzero, 0, {4, M});
  ExpectLine(*nonzero, 1, {0, 0});
  // Kind 31: the change after a bar without data is 0.
  const auto series = Calc(Data({{5}, {7}, {}, {4}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataSeriesChange(b, o);
  });
  ExpectLine(*series, 0, {5, 7, M, 4});
  ExpectLine(*series, 1, {5, 2, M, 0});
  // Kinds 1 and 2: the first bar with data has no change.
  const auto change = Calc(Data({{10}, {12}, {9}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataChange(b, o, 0, 1);
  });
  ExpectLine(*change, 1, {M, 2, -3});
  const auto late = Calc(Data({{}, {5}, {6}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataChange(b, o, 0, 1);
  });
  ExpectLine(*late, 0, {M, 5, 6});
  ExpectLine(*late, 1, {M, M, 1});
  // Kinds 5-8 and 12: a running sum from the start bar, or the pair as it comes.
  const auto sum = Calc(Data({{9}, {3}, {4}, {5}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataSumOrPair(b, o, 1);
  });
  ExpectLine(*sum, 0, {M, 3, 7, 12});
  ExpectLine(*sum, 1, {M, 3, 4, 5});
  const auto pair = Calc(Data({{3, 100}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataSumOrPair(b, o, -1);
  });
  ExpectLine(*pair, 0, {100});
  ExpectLine(*pair, 1, {3});
  // Kind 27: no difference on bar 0; kind 9 in hundredths.
  const auto spread = Calc(Data({{5, 3}, {5, 3}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataSpread(b, o);
  });
  ExpectLine(*spread, 2, {0, 2});
  const auto percent = Calc(Data({{0.25, 0.35}}), [](const CTABarSeries& b, CTAOutputTable& o) {
    return TACalcDataPercent(b, o);
  });
  ExpectLine(*percent, 0, {30});
  ExpectLine(*percent, 1, {25});
  ExpectLine(*percent, 2, {35});
}

}  // namespace
