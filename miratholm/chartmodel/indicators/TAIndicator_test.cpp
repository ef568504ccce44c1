#include "miratholm/chartmodel/indicators/TAIndicator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "clientlibs/goxStock/GoxStockRecords.h"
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

// What an indicator answers before a class of its own says more: no second scale, no axis
// below zero, its stored range, the three fixed ranges, line i in scheme colour 222 + i and the
// unit word it was given.
TEST(CTAIndicator, TheBaseAnswersOfTheSharedOperations) {
  // A class that knows a scheme: colour ids come back as colours.
  struct Coloured : CTAIndicator {
    Coloured() : CTAIndicator(TAIndicatorDesc(1004, 0, CString(), {12}), nullptr) {}
    COLORREF GetColor(int id) const override { return static_cast<COLORREF>(id); }
  } ind;
  int imax = 7, imin = 7;
  ind.GetExtraRange(&imax, &imin);
  EXPECT_EQ(0, imax);
  EXPECT_EQ(0, imin);
  EXPECT_FALSE(ind.AllowsScaleBelowZero(nullptr));
  ind.GetRangeInt(&imax, &imin, nullptr, nullptr, 0, 0, 100, 100);
  EXPECT_EQ(-1000000000, imax);
  EXPECT_EQ(1000000000, imin);
  double max = 0, min = 0;
  ind.GetRange(&max, &min, nullptr, nullptr, 0, 0, 100, 100);
  EXPECT_EQ(-1e9, max);
  EXPECT_EQ(1e9, min);
  const struct {
    void (CTAIndicator::*get)(int, int, int, double*, double*);
    double max, min;
  } fixed[] = {{&CTAIndicator::GetFixedRange0To100, 100, 0},
               {&CTAIndicator::GetFixedRangePlusMinus100, 100, -100},
               {&CTAIndicator::GetFixedRangeMinus100To0, 0, -100}};
  for (const auto& f : fixed) {
    (ind.*f.get)(0, 10, 0, &max, &min);
    EXPECT_EQ(f.max, max);
    EXPECT_EQ(f.min, min);
  }
  EXPECT_EQ(222u, ind.GetLineColor(0));
  EXPECT_EQ(224u, ind.GetLineColor(2));
  CTAIndicator plain(TAIndicatorDesc(1004, 0, CString(), {12}), nullptr);
  EXPECT_EQ(0u, plain.GetLineColor(1)) << "no scheme, no colour";
  EXPECT_STREQ("", plain.GetValueUnit(nullptr, 5.0, 0));
  EXPECT_STREQ("%", plain.GetValueUnit(nullptr, 5.0, 0, "%"));
}

// The input records' fields by layout: the bar records' 32-bit fields at bytes 28-40 and the
// double at 16, the leading key and the extra values of the extra-data rows; anything missing 0.
TEST(CTAIndicator, InputRecordFieldsByLayout) {
  GoxHistData bars[2] = {};
  bars[1].nDate = 20250310;
  bars[1].dVolume = 12.5;
  bars[1].nTickValue = 4;
  bars[1].nClose = 28;
  bars[1].nOpen = 32;
  bars[1].nHigh = 36;
  bars[1].nLow = 40;
  static_assert(sizeof(GoxHistData) == 48);
  EXPECT_EQ(28, CTAIndicator::GetBarIntField28(bars, 1, 2, 0));
  EXPECT_EQ(32, CTAIndicator::GetBarIntField32(bars, 1, 2, 0));
  EXPECT_EQ(36, CTAIndicator::GetBarIntField36(bars, 1, 2, 0));
  EXPECT_EQ(40, CTAIndicator::GetBarIntField40(bars, 1, 2, 0));
  EXPECT_EQ(12.5, CTAIndicator::GetBarVolumeField(bars, 1, 2, 0));
  EXPECT_EQ(20250310, CTAIndicator::GetSeriesRecordKey(bars, 1, 2, 0));
  // 32-byte records: the field at 28 and the double at 16 only.
  int32_t small[16] = {};
  small[8 + 7] = 77;  // record 1, byte 28
  const double sixteen = 3.25;
  std::memcpy(&small[8 + 4], &sixteen, sizeof(sixteen));
  EXPECT_EQ(77, CTAIndicator::GetBarIntField28(small, 1, 2, 1));
  EXPECT_EQ(3.25, CTAIndicator::GetBarVolumeField(small, 1, 2, 1));
  EXPECT_EQ(0, CTAIndicator::GetBarIntField32(small, 1, 2, 1));
  // Rows of `layout` doubles: a key, then layout - 1 values.
  const double rows[] = {20250307, 1, 2, 3, 4, 20250310, 5, 6, 7, 8};
  const struct {
    int layout, index, which;
    double value;
  } cases[] = {{5, 1, 0, 5}, {5, 1, 3, 8}, {5, 1, 4, 0}, {3, 1, 1, 20250310}, {2, 1, 0, 3}, {2, 2, 1, 0},
               {4, 0, 2, 3}, {1, 0, 0, 0}, {5, 2, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(c.value, CTAIndicator::GetSeriesRecordValue(rows, c.index, 2 * 5 / c.layout, c.layout, c.which))
        << c.layout << " " << c.index << " " << c.which;
  int32_t keyed[10] = {11, 0, 0, 0, 22, 0, 0, 0, 0, 0};
  EXPECT_EQ(22, CTAIndicator::GetSeriesRecordKey(keyed, 1, 2, 2));  // 16-byte records
  EXPECT_EQ(0, CTAIndicator::GetSeriesRecordKey(keyed, 2, 2, 2));
  EXPECT_EQ(0, CTAIndicator::GetBarIntField28(nullptr, 0, 1, 0));
}

// Preparing from a bar beyond the rows held keeps every row on its own bar: the rows before it
// come empty, so row i is always bar i's.
TEST(CTAIndicator, RowsPreparedPastTheEndStayOnTheirBars) {
  CTAIndicator ind(TAIndicatorDesc(3001, 0, CString(), {2}), nullptr);
  CTABarSeries s = Series(5);
  ASSERT_TRUE(ind.PrepareOutput(s, 3, 5));
  ASSERT_EQ(5, ind.GetOutputCount());
  EXPECT_EQ(0, ind.GetOutputBar(1)->GetDate());
  EXPECT_EQ(20240104, ind.GetOutputBar(3)->GetDate());
  EXPECT_EQ(20240105, ind.GetOutputBar(4)->GetDate());
  EXPECT_EQ(-2147483648.0, ind.GetOutputBar(4)->GetValue(0));
  EXPECT_EQ(-2147483648.0, ind.GetOutputBar(4)->GetValue(7));
  EXPECT_EQ(nullptr, ind.GetOutputBar(5));
  EXPECT_EQ(nullptr, ind.GetOutputBar(-1));
}
