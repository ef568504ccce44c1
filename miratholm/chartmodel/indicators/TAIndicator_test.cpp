#include "miratholm/chartmodel/indicators/TAIndicator.h"

#include <gtest/gtest.h>

#include "miratholm/chartmodel/TACalc.h"

namespace {

CTABarSeries Series(int n) {
  CTABarSeries s;
  for (int i = 0; i < n; ++i) {
    CTABar b;
    b.date = 20240101 + i;
    b.close = 10 * (i + 1);
    s.Add(b);
  }
  return s;
}

// An indicator of a chosen chart style whose calculation is the simple average.
class StyledIndicator : public CTAIndicator {
 public:
  StyledIndicator(int kind, int style, std::vector<int> params)
      : CTAIndicator(TAIndicatorDesc(kind, 1, CString(), std::move(params)), nullptr), m_style(style) {}
  int GetChartStyle() override { return m_style; }
  BOOL Calc(const CStockAttr*, CTABarSeries* bars, int length, int, int) override {
    return TACalcMA(*bars, m_output, {GetParam(0), 0, 0}, 0, 0, length);
  }

 private:
  int m_style;
};

}  // namespace

TEST(CTAIndicator, LineCountsAndInitialRange) {
  struct Case {
    int kind;
    std::vector<int> params;
    int lines;
  } cases[] = {{3011, {}, 5}, {3008, {10, 3, 3, 2}, 5}, {3009, {20, 200, 200, 1}, 3}, {1004, {12, 26, 9}, 3}};
  for (const Case& c : cases) {
    CTAIndicator ind(TAIndicatorDesc(c.kind, 0, CString(), c.params), nullptr);
    EXPECT_EQ(ind.GetOutputLineCount(), c.lines) << c.kind;
    EXPECT_EQ(ind.GetMax(), -1e9);
    EXPECT_EQ(ind.GetMin(), 1e9);
  }
  CTAIndicator base(TAIndicatorDesc(1004, 0, CString(), {-1, -5}), nullptr);
  EXPECT_EQ(base.GetLongestPeriod(), 0);
  CTABarSeries s = Series(3);
  EXPECT_FALSE(base.Calc(nullptr, &s, 3, 2, 0));  // a kind that computes nothing ends the pass
  EXPECT_EQ(base.GetLineCount(), 0);
}

TEST(CTAIndicator, PrepareOutputAndRowAccess) {
  CTAIndicator ind(TAIndicatorDesc(3001, 0, CString(), {2}), nullptr);
  CTABarSeries s = Series(4);
  EXPECT_TRUE(ind.PrepareOutput(s, 0, 0));
  EXPECT_EQ(ind.GetOutputCount(), 0);
  EXPECT_FALSE(ind.PrepareOutput(s, 0, 5));
  ASSERT_TRUE(ind.PrepareOutput(s, 0, 4));
  EXPECT_EQ(ind.GetOutputBar(-1), nullptr);
  EXPECT_EQ(ind.GetOutputBar(4), nullptr);
  EXPECT_EQ(ind.GetOutputBar(3)->GetValue(7), TA_NO_VALUE);
  ind.GetOutputBar(3)->SetDate(19990101);
  EXPECT_FALSE(ind.PrepareOutput(s, 2, 4));  // the rows belong to other bars: recompute fully

  EXPECT_TRUE(ind.HasDataInRange(3, 1));
  EXPECT_TRUE(ind.HasDataInRange(0, 9));
  EXPECT_FALSE(ind.HasDataInRange(-1, 2));
  ind.ClearOutput();
  EXPECT_EQ(ind.GetOutputCount(), 0);
}

TEST(CTAIndicator, RangesByKindAndStyle) {
  CTABarSeries s = Series(5);  // closes 10..50
  StyledIndicator overlay(3001, 1, {2});
  ASSERT_TRUE(overlay.PrepareOutput(s, 0, 5));
  ASSERT_TRUE(overlay.Calc(nullptr, &s, 5, 4, 0));  // averages 15, 25, 35, 45 (sums in line 1)
  overlay.SetBarCount(3);
  int max = -1000000, min = 1000000;
  overlay.GetVisibleRange(&max, &min, 0, 5);
  // Bars past the bar count are left out; the running sum line counts as a value of the overlay.
  EXPECT_EQ(max, 50);
  EXPECT_EQ(min, 10);

  StyledIndicator sub(1010, 2, {2});
  ASSERT_TRUE(sub.PrepareOutput(s, 0, 5));
  ASSERT_TRUE(sub.Calc(nullptr, &s, 5, 4, 0));
  sub.SetBarCount(5);
  sub.GetVisibleRange(&max, &min, 0, 4);
  EXPECT_EQ(max, 90);  // lines 0 and 1 joined
  EXPECT_EQ(min, 10);
  double dmax = 0, dmin = 0;
  sub.GetLineRange(&dmax, &dmin, 0);
  EXPECT_EQ(dmax, 45);
  EXPECT_EQ(dmin, 15);
  sub.GetOutputBar(1)->SetValue(15.5, 0);
  sub.ResetLineRanges(0, 4, 1);
  int imax = 0, imin = 0;
  sub.GetLineRangeInt(&imax, &imin, 0);
  EXPECT_EQ(imax, 45);
  EXPECT_EQ(imin, 15);
  sub.GetOutputBar(1)->SetValue(14.5, 0);
  sub.ResetLineRanges(0, 4, 1);
  sub.GetLineRangeInt(&imax, &imin, 0);
  EXPECT_EQ(imin, 14);  // rounded outward

  StyledIndicator untouched(1010, 3, {2});
  dmax = 7, dmin = 3;
  untouched.GetStyleRange(&dmax, &dmin);
  EXPECT_EQ(dmax, 7);
  EXPECT_EQ(dmin, 3);
  StyledIndicator zero(1010, 14, {2});
  zero.GetStyleRange(&dmax, &dmin);
  EXPECT_EQ(dmax, 0);
  EXPECT_EQ(zero.GetLineCount(), 2);
}

TEST(CTAIndicator, CopiesOwnTheirRowsAndStepsRoundMagnitudes) {
  CTAIndicator a(TAIndicatorDesc(3001, 0, CString(), {5}), nullptr);
  CTABarSeries s = Series(2);
  ASSERT_TRUE(a.PrepareOutput(s, 0, 2));
  CTAIndicator b = a;
  b.GetOutputBar(0)->SetValue(1.0, 0);
  EXPECT_EQ(a.GetOutputBar(0)->GetValue(0), TA_NO_VALUE);
  struct Case {
    int value, step;
  } cases[] = {{1000, 25}, {1001, 250}, {100000000, 250000}, {100000001, 2500000}, {50, 1}, {10000001, 250000}};
  for (const Case& c : cases) EXPECT_EQ(CTAIndicator::StepForValue(&c.value), c.step) << c.value;
}
