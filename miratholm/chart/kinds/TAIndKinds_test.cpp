#include <gtest/gtest.h>
#include <fstream>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/chartmodel/indicators/TAParams.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chartmodel/TACalcOsc.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/pathmap.h"

namespace {

// A scheme whose colour names its id, so a painted pixel tells which colour drew it.
struct IdColours : CColorScheme {
  COLORREF GetColor(int id) override { return RGB(id % 256, id / 256, 7); }
};

struct FreqMode : CModeData {
  int freq = 8;
  int GetFreqType() override { return freq; }
};

const int kPriceKinds[] = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011, 1001, 1002, 1003, 1004,
                           1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
                           1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 2001, 2002, 2003,
                           2004, 2005, 2006, 2009, 2010, 2011, 2012, 2013, 2014, 2015, 2016, 2017};

// The parameters a chart would give: the built-in table's, else those of the kind's own setting.
std::vector<int> ParamsOf(int kind) {
  if (kind == 3008) return {10, 3, 3, 1};
  if (kind == 3009) return {20, 200, 200, 1};
  int p[3] = {0, 0, 0}, extra = 0;
  CString text;
  if (LookupTAParamDefault(kind, &p[0], &p[1], &p[2], &text, &extra)) return {p[0], p[1], p[2]};
  if (kind >= 3001 && kind <= 3006) return {5 * (kind - 3000), 0, 0};
  if (kind == 1002 || kind == 1003 || kind == 1030) return {9, 1, 0};
  if (kind == 1004) return {12, 26, 9};
  if (kind == 2001) return {5, 10, 0};
  return {10, 5, 0};
}

CTAIndicatorPtr Create(CTAObj* m, int kind) {
  std::vector<int> p = ParamsOf(kind);
  p.resize(4, 0);
  return CreateTAIndicatorEx(m, kind, 1, p[0], p[1], p[2], p[3], "");
}

QuoteBar Bar(int date, int time, int close) {
  QuoteBar b;
  b.date = date;
  b.time = time;
  b.open = close - 3;
  b.high = close + 7;
  b.low = close - 9;
  b.close = close;
  b.volume = 100 + close % 37;
  return b;
}

// n bars dated on consecutive days from `first`, with no prices: the rows an indicator's output
// is prepared against.
CTABarSeries DatedBars(int n, int first = 20240601) {
  CTABarSeries bars;
  for (int i = 0; i < n; i++) {
    CTABar b;
    b.date = first + i;
    bars.Add(b);
  }
  return bars;
}

TEST(TAIndKinds, FactoryMakesTheKindsWithAClassAndFixesTheirOwnParameters) {
  struct Case {
    int kind;
    bool ex;
    bool made;
    int param0;
  } cases[] = {
      {1001, false, true, 6},  {104, false, false, 0},  {9999, false, false, 0}, {3008, false, false, 0},
      {3008, true, true, 6},   {3009, true, true, 6},  {1018, false, true, 420}, {2002, false, true, 300},
      {3007, false, true, 21}, {1004, true, true, 6},   {214, false, true, 6},   {106, false, true, 10},
      {1, false, true, 1},     {2, false, true, 1},
  };
  for (const Case& c : cases) {
    CTAIndicatorPtr p = c.ex ? CreateTAIndicatorEx(nullptr, c.kind, 1, 6, 3, 3, 1, "x")
                             : CreateTAIndicator(nullptr, c.kind, 1, 6, 12, 0, "x");
    ASSERT_EQ(c.made, static_cast<bool>(p)) << c.kind;
    if (!p) continue;
    EXPECT_EQ(c.kind, p->GetKind());
    EXPECT_EQ(c.param0, p->GetParam(0)) << c.kind;
  }
  EXPECT_EQ(3, CreateTAIndicatorEx(nullptr, 3009, 1, 20, 200, 200, 1, "")->GetOutputLineCount());
  EXPECT_EQ(5, CreateTAIndicatorEx(nullptr, 3009, 1, 20, 200, 200, 2, "")->GetOutputLineCount());
  EXPECT_EQ(10, CreateTAIndicatorEx(nullptr, 3008, 1, 10, 30, 30, 1, "")->GetLongestPeriod()) << "not the step";
  EXPECT_EQ(20, CreateTAIndicatorEx(nullptr, 3009, 1, 20, 200, 200, 1, "")->GetLongestPeriod()) << "not the width";
  // The bands' and the CDP's shown lines, whatever their style's count.
  EXPECT_EQ(5, CreateTAIndicatorEx(nullptr, 3009, 1, 20, 200, 200, 2, "")->GetLineCount());
  EXPECT_EQ(5, CreateTAIndicatorEx(nullptr, 3008, 1, 10, 3, 3, 2, "")->GetChartStyle());
  EXPECT_EQ(5, CreateTAIndicator(nullptr, 3011, 1, 0, 0, 0, "")->GetLineCount());
  EXPECT_EQ(10, CreateTAIndicator(nullptr, 106, 1, 0, 0, 0, "")->GetLongestPeriod());
}

TEST(TAIndKinds, PeriodsStylesAndValueTests) {
  struct Case {
    int kind;
    std::vector<int> p;
    int period, style;
  } cases[] = {
      {1001, {6, 12, 0}, 420, 2},   {1004, {12, 26, 9}, 420, 13}, {1007, {5, 10, 20}, 20, 3},
      {1010, {10, 0, 0}, 20, 2},    {1011, {10, 0, 0}, 21, 1},    {1016, {14, 28, 42}, 83, 3},
      {1022, {10, 0, 0}, 16, 1},    {1025, {12, 12, 0}, 24, 2},   {1029, {10, 10, 0}, 20, 1},
      {2001, {0, 0, 0}, 1, 8},      {3001, {-1, -5, 0}, 0, 1},    {2010, {14, 0, 0}, 14, 2},
      // The overlays: an exponential average twice its period, the bands their average's period
      // (not their widths), the Alligator and the SAR a fixed 420 bars, the CDP one bar.
      {3001, {1, 0, 5}, 1, 1},      {3002, {10, 1, 0}, 20, 1},    {3006, {240, 2, 0}, 240, 1},
      {3007, {21, 13, 8}, 420, 3},  {3010, {2, 2, 2}, 420, 16},    {3011, {0, 0, 0}, 1, 5},
  };
  for (const Case& c : cases) {
    CTAIndicatorPtr p = CreateTAIndicator(nullptr, c.kind, 1, c.p[0], c.p[1], c.p[2], "");
    EXPECT_EQ(c.period, p->GetLongestPeriod()) << c.kind;
    EXPECT_EQ(c.style, p->GetChartStyle()) << c.kind;
  }
  struct Valid {
    int kind;
    double v;
    BOOL ok;
  } valid[] = {{1001, 100.0, TRUE}, {1001, 100.5, FALSE}, {1001, -0.1, FALSE}, {1002, -5.0, TRUE},
               {2001, -1.0, FALSE}, {1027, 0.0, FALSE},   {1018, TA_NO_VALUE, TRUE}, {1004, TA_NO_VALUE, FALSE}};
  for (const Valid& v : valid)
    EXPECT_EQ(v.ok, CreateTAIndicator(nullptr, v.kind, 1, 6, 12, 9, "")->IsValidValue(v.v, 0)) << v.kind << " " << v.v;
}

TEST(TAIndKinds, ValueRangeByRangeModeAndStyle) {
  CTABarSeries bars = DatedBars(3);
  struct Case {
    int kind;
    double values[3][3];  // rows x lines
    double max, min;
  } cases[] = {
      {1001, {{20, 30, 0}, {40, 50, 0}, {60, 70, 0}}, 100, 0},     // fixed 0..100
      {1019, {{20, 30, 0}, {40, 50, 0}, {60, 70, 0}}, 100, -100},  // fixed -100..100
      {1012, {{-20, -30, -5}, {-40, -50, -5}, {-60, -70, -5}}, 0, -100},
      {1007, {{2, 3, 4}, {5, 6, 7}, {1, 1, 1}}, 7.66, 0.4},         // shown lines, a tenth of margin
      {1005, {{200, 0, 0}, {100, 0, 0}, {300, 0, 0}}, 302.02, 98},     // a hundredth for ranges of 10 and more
      {1004, {{1, -2, 50}, {3, 0, 50}, {2, 1, 50}}, 3.55, -2.5},   // lines 0 and 1, may go below zero
      {2001, {{10, 0, 0}, {30, 20, 0}, {20, 25, 0}}, 30.3, 0},     // volume stands on zero
  };
  for (const Case& c : cases) {
    CTAIndicatorPtr p = CreateTAIndicator(nullptr, c.kind, 1, 6, 12, 9, "");
    auto* f = dynamic_cast<CTAIndFormula*>(p.get());
    ASSERT_TRUE(f);
    ASSERT_TRUE(p->PrepareOutput(bars, 0, 3));
    for (int r = 0; r < 3; r++)
      for (int l = 0; l < 3; l++) p->GetOutputBar(r)->SetValue(c.values[r][l], static_cast<unsigned>(l));
    p->SetBarCount(3);
    double max = -1e9, min = 1e9;
    f->CalcValueRange(0, 2, &max, &min);
    EXPECT_NEAR(c.max, max, 1e-9) << c.kind;
    EXPECT_NEAR(c.min, min, 1e-9) << c.kind;
    EXPECT_NEAR(c.max, p->GetMax(), 1e-9) << c.kind;
  }
}

// The per-bar data kinds: styles, look-back and the logarithmic axis of kind 24 (one label "1"
// in the middle, bounds reciprocal about 1).
TEST(TAIndKinds, DataKindsAndTheLogarithmicAxis) {
  struct {
    int kind, style, longest;
  } kinds[] = {{10, 6, 0},  {11, 9, 0},    {22, 15, 420}, {26, 15, 0}, {34, 1, 0},   {35, 1, 0},  {101, 1, 0},
               {103, 1, 1}, {23, 1, 500}, {102, 1, 500}, {24, 1, 10}, {25, 1, 10}, {105, 2, 10},
               {1, 14, 1},  {2, 14, 1},   {5, 14, 365},  {12, 14, 365}, {3, 1, 0},  {36, 1, 0},  {28, 1, 0},
               {9, 3, 0},   {27, 13, 0},  {31, 14, 0},   {201, 1, 1},  {213, 1, 1},
               {14, 13, 0}, {16, 13, 0},  {19, 13, 0},   {20, 13, 0},  {45, 13, 0},  {17, 14, 0}, {18, 14, 0},
               {15, 1, 0},  {21, 1, 0}};
  for (const auto& k : kinds) {
    // Only kinds 24, 25 and 105 take a period.
    const int n = k.kind == 24 || k.kind == 25 || k.kind == 105 ? 10 : 0;
    CTAIndicatorPtr p = CreateTAIndicator(nullptr, k.kind, 1, n, 0, 0, "");
    ASSERT_TRUE(p) << k.kind;
    EXPECT_EQ(k.style, p->GetChartStyle()) << k.kind;
    EXPECT_EQ(k.longest, p->GetLongestPeriod()) << k.kind;
  }
  CTABarSeries bars = DatedBars(3);
  CTAIndicatorPtr p = CreateTAIndicator(nullptr, 24, 1, 10, 0, 0, "");
  auto* f = dynamic_cast<CTAIndFormula*>(p.get());
  ASSERT_TRUE(f);
  ASSERT_TRUE(p->IsLogScale());
  ASSERT_TRUE(p->PrepareOutput(bars, 0, 3));
  const double v[] = {0.8, 1.6, 1.1};
  for (int r = 0; r < 3; r++) p->GetOutputBar(r)->SetValue(v[r], 0);
  p->SetBarCount(3);
  const RECT area = {0, 0, 50, 100};
  f->CalcScale(0, 2, area, 10, 2);
  EXPECT_EQ(2.0, p->GetMax());
  EXPECT_EQ(0.5, p->GetMin());
  ASSERT_EQ(1u, f->GetScaleLabels().size());
  EXPECT_EQ(CString("1"), f->GetScaleLabels()[0].text);
  EXPECT_EQ(50, f->GetScaleLabels()[0].y);
  EXPECT_EQ(50, p->ValueToY(area, 1.0));  // 1 stands in the middle
  EXPECT_EQ(0, p->ValueToY(area, 2.0));
}

// Each drawing style paints its bars and lines in its own colours: style 6 three lines, 7 blended
// bars of line 1, 11 a histogram of line 1, 12 signed bars of line 2, 14 up and down bars of
// line 1, 15 line 0 up, line 1 down and line 2 as a line.
TEST(TAIndKinds, DrawingByChartStyle) {
  IdColours scheme;
  CTAObj model;
  model.SetColorScheme(&scheme);
  CTABarSeries bars = DatedBars(4);
  const TAKindInfo* base = FindTAKindInfo(10);
  ASSERT_TRUE(base);
  struct Case {
    int style;
    double values[4][3];
    double top, bottom;
    std::vector<int> colours;
  } cases[] = {
      {6, {{1, 2, 5}, {2, 3, 6}, {1, 3, 7}, {2, 2, 5}}, 8, 4, {222, 223, 224}},
      {7, {{10, 40, 0}, {20, 60, 0}, {30, 50, 0}, {20, 70, 0}}, 40, 0, {21, 222}},
      {11, {{10, 40, 0}, {20, -60, 0}, {30, 50, 0}, {20, -70, 0}}, 40, 0, {224, 222}},
      {12, {{1, 2, -3}, {2, 3, 4}, {1, 2, -2}, {2, 1, 3}}, 5, -5, {34, 222, 223}},
      {14, {{1, 2, 0}, {2, -3, 0}, {1, 2, 0}, {2, -1, 0}}, 4, -4, {28, 29, 222}},
      {15, {{5, 3, 2}, {4, 2, 2}, {5, 3, 2}, {4, 2, 2}}, 6, -6, {257, 258, 256}},
  };
  for (const Case& c : cases) {
    TAKindInfo info = *base;
    info.style = c.style;
    CTAIndFormula ind(info, TAIndicatorDesc(10, 1, "", {0, 0, 0}), &model);
    ASSERT_TRUE(ind.PrepareOutput(bars, 0, 4));
    for (int r = 0; r < 4; r++)
      for (int l = 0; l < 3; l++) ind.GetOutputBar(r)->SetValue(c.values[r][l], static_cast<unsigned>(l));
    ind.SetBarCount(4);
    CDC dc;
    CBitmap bm;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, 81, 61));
    CBitmap* old = dc.SelectObject(&bm);
    dc.FillSolidRect(0, 0, 81, 61, RGB(255, 255, 255));
    ind.Draw(&dc, {0, 0, 80, 60}, 0, 3, c.top, c.bottom, 11, 1);
    for (int id : c.colours) {
      int n = 0;
      for (int y = 0; y < 61; y++)
        for (int x = 0; x < 81; x++) n += dc.GetPixel(x, y) == scheme.GetColor(id);
      EXPECT_GT(n, 0) << "style " << c.style << " colour " << id;
    }
    dc.SelectObject(old);
  }
}

// The volume's averages follow the bars drawn: a view whose bars all traded nothing has neither.
TEST(TAIndKinds, VolumeAveragesOnlyOverDrawnVolume) {
  IdColours scheme;
  CTAObj model;
  model.SetColorScheme(&scheme);
  CTABarSeries bars = DatedBars(4);
  for (double volume : {0.0, 20.0}) {
    CTAIndicatorPtr ind = CreateTAIndicator(&model, 2001, 1, 2, 3, 0, "");
    ASSERT_TRUE(ind && ind->PrepareOutput(bars, 0, 4));
    for (int r = 0; r < 4; r++)
      for (unsigned l = 0; l < 3; l++) ind->GetOutputBar(r)->SetValue(volume * (l == 2 ? 1.5 : 1.0), l);
    ind->SetBarCount(4);
    CDC dc;
    CBitmap bm;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, 81, 61));
    CBitmap* old = dc.SelectObject(&bm);
    dc.FillSolidRect(0, 0, 81, 61, RGB(255, 255, 255));
    ind->Draw(&dc, {0, 0, 80, 60}, 0, 3, 40, 0, 11, 1);
    for (int id : {21, 222, 223}) {
      int n = 0;
      for (int y = 0; y < 61; y++)
        for (int x = 0; x < 81; x++) n += dc.GetPixel(x, y) == scheme.GetColor(id);
      EXPECT_EQ(volume > 0, n > 0) << "volume " << volume << " colour " << id;
    }
    dc.SelectObject(old);
  }
}

// The volume bars go on after a bar without data: those after the gap are drawn too.
TEST(TAIndKinds, VolumeBarsGoOnAfterABarWithoutData) {
  IdColours scheme;
  CTAObj model;
  model.SetColorScheme(&scheme);
  CTABarSeries bars;
  for (int i = 0; i < 4; i++) {
    CTABar b;
    b.date = i == 1 ? 0 : 20240601 + i;
    bars.Add(b);
  }
  CTAIndicatorPtr ind = CreateTAIndicator(&model, 2001, 1, 2, 3, 0, "");
  ASSERT_TRUE(ind && ind->PrepareOutput(bars, 0, 4));
  for (int r = 0; r < 4; r++)
    if (r != 1) ind->GetOutputBar(r)->SetValue(20.0, 0);
  ind->SetBarCount(4);
  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, 81, 61));
  CBitmap* old = dc.SelectObject(&bm);
  dc.FillSolidRect(0, 0, 81, 61, RGB(255, 255, 255));
  ind->Draw(&dc, {0, 0, 80, 60}, 0, 3, 40, 0, 11, 1);
  // The last bar's column, right of the middle.
  int n = 0;
  for (int y = 0; y < 61; y++)
    for (int x = 60; x < 81; x++) n += dc.GetPixel(x, y) == scheme.GetColor(21);
  EXPECT_GT(n, 0);
  dc.SelectObject(old);
}

TEST(TAIndKinds, DecimalScaleLabelsInteriorWholeSteps) {
  CTABarSeries bars = DatedBars(3);
  CTAIndicatorPtr p = CreateTAIndicator(nullptr, 1005, 1, 26, 0, 0, "");
  auto* f = dynamic_cast<CTAIndFormula*>(p.get());
  ASSERT_TRUE(p->PrepareOutput(bars, 0, 3));
  const double v[] = {200, 100, 300};
  for (int r = 0; r < 3; r++) p->GetOutputBar(r)->SetValue(v[r], 0);
  p->SetBarCount(3);
  // 98 to 302.02 with five label rows: steps of 100 from 0 to 400, the ends unlabelled.
  f->CalcScale(0, 2, {0, 0, 50, 100}, 10, 2);
  std::vector<std::pair<int, std::string>> labels;
  for (const auto& l : f->GetScaleLabels()) labels.push_back({l.y, static_cast<LPCSTR>(l.text)});
  EXPECT_EQ((std::vector<std::pair<int, std::string>>{{25, "300"}, {50, "200"}, {75, "100"}}), labels);
  EXPECT_EQ(400, p->GetMax());
  EXPECT_EQ(0, p->GetMin());
  f->CalcScale(0, 2, {0, 0, 50, 8}, 10, 2);  // no room for a label
  EXPECT_TRUE(f->GetScaleLabels().empty());
  // A flat line at 200 spans a hundredth of it either side, that hundredth the raw step: 2
  // rounds up to 5 (in single precision log 2 is no less than itself), 195 to 205, one label.
  for (int r = 0; r < 3; r++) p->GetOutputBar(r)->SetValue(200, 0);
  f->CalcScale(0, 2, {0, 0, 50, 100}, 10, 2);
  EXPECT_EQ(205, p->GetMax());
  EXPECT_EQ(195, p->GetMin());
  EXPECT_EQ(5, p->GetStep());
  ASSERT_EQ(1u, f->GetScaleLabels().size());
  EXPECT_STREQ("200", f->GetScaleLabels()[0].text);
  f->CalcScale(0, 2, {0, 0, 50, 8}, 10, 2);
  EXPECT_EQ(201, p->GetMax());  // no labels: one either side of the line
  EXPECT_EQ(199, p->GetMin());
  // Without bars the axis spans -1 to 1 (0.5 to 2 when logarithmic).
  for (int kind : {1005, 24}) {
    CTAIndicatorPtr none = CreateTAIndicator(nullptr, kind, 1, 26, 0, 0, "");
    none->CalcScale(-1, -1, {0, 0, 50, 100}, 10, 2);
    EXPECT_EQ(kind == 24 ? 2.0 : 1.0, none->GetMax()) << kind;
    EXPECT_EQ(kind == 24 ? 0.5 : -1.0, none->GetMin()) << kind;
    EXPECT_DOUBLE_EQ((none->GetMax() - none->GetMin()) * 0.01, none->GetStep()) << kind;
  }
}

// Kind 28 finds its step in millionths: a flat line at 0.0005 has a hundredth of 5 millionths,
// which rounds up to 10 (in single precision log 5 is no less than itself), so the axis spans
// whole steps of 0.00001 around the line; in axis units the same step would stay 0.000005.
TEST(TAIndKinds, TinyRatiosFindTheirStepInMillionths) {
  CTABarSeries bars = DatedBars(3);
  CTAIndicatorPtr p = CreateTAIndicator(nullptr, 28, 1, 26, 0, 0, "");
  auto* f = dynamic_cast<CTAIndFormula*>(p.get());
  ASSERT_NE(nullptr, f);
  ASSERT_TRUE(p->PrepareOutput(bars, 0, 3));
  for (int r = 0; r < 3; r++) p->GetOutputBar(r)->SetValue(0.0005, 0);
  p->SetBarCount(3);
  f->CalcScale(0, 2, {0, 0, 50, 100}, 10, 2);
  EXPECT_NEAR(0.00051, p->GetMax(), 1e-12);
  EXPECT_NEAR(0.00049, p->GetMin(), 1e-12);
  EXPECT_NEAR(0.00001, p->GetStep(), 1e-12);
}

// An area whose rows carry no date shows only the empty notice: "0" beside its middle and a
// dotted line across it there, no labels.
TEST(TAIndKinds, AnAreaWithoutDataShowsTheEmptyNotice) {
  IdColours scheme;
  CTAObj model;
  model.SetColorScheme(&scheme);
  CTABarSeries bars;
  for (int i = 0; i < 3; i++) bars.Add(CTABar());  // records without a date
  CTAIndicatorPtr p = CreateTAIndicator(&model, 32, 1, 0, 0, 0, "");
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->PrepareOutput(bars, 0, 3));
  p->SetBarCount(3);
  const RECT area = {0, 0, 80, 60};
  p->CalcScale(0, 2, area, 10, 2);
  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, 101, 61));
  CBitmap* old = dc.SelectObject(&bm);
  dc.FillSolidRect(0, 0, 101, 61, RGB(255, 255, 255));
  p->DrawScale(&dc, area, {80, 0, 100, 60}, nullptr, FALSE);
  int dotted = 0, text = 0;
  for (int x = 0; x < 80; x++) dotted += dc.GetPixel(x, 30) != RGB(255, 255, 255);
  for (int y = 0; y < 61; y++)
    for (int x = 80; x < 101; x++) text += dc.GetPixel(x, y) == scheme.GetColor(21);
  dc.SelectObject(old);
  EXPECT_GT(dotted, 20);
  EXPECT_GT(text, 0);
}

// A MACD's values are in the price's hundredths: its axis reads in the price, as its title does
// (values near 5 dollars label 5, 0, -5, not 500, 0, -500), with the decimals its step needs.
TEST(TAIndKinds, PriceUnitKindsLabelTheirAxisInThePrice) {
  CTABarSeries bars = DatedBars(3);
  const struct {
    int kind, decimals;
    double values[3];
    std::vector<std::string> want;
  } cases[] = {
      {1004, 2, {480, -520, 300}, {"5", "0", "-5"}},
      {1004, 2, {48, -52, 30}, {"0.5", "0.0", "-0.5"}},
      {1004, 0, {4.8, -5.2, 3}, {"5", "0", "-5"}},
      {1004, 2, {1250, -800, 300}, {"10", "0", "-10"}},
      {1005, 2, {200, 100, 300}, {"300", "200", "100"}},  // not in the price: as the values are
  };
  for (const auto& c : cases) {
    CTAIndicatorPtr p = CreateTAIndicator(nullptr, c.kind, 1, 12, 26, 9, "");
    auto* f = dynamic_cast<CTAIndFormula*>(p.get());
    ASSERT_TRUE(f && p->PrepareOutput(bars, 0, 3));
    for (int r = 0; r < 3; r++)
      for (unsigned l = 0; l < 3; l++) p->GetOutputBar(r)->SetValue(c.values[r], l);
    p->SetBarCount(3);
    f->CalcScale(0, 2, {0, 0, 50, 100}, 14, c.decimals);
    std::vector<std::string> texts;
    for (const auto& l : f->GetScaleLabels()) texts.push_back(static_cast<LPCSTR>(l.text));
    EXPECT_EQ(texts, c.want) << c.kind << " " << c.values[0];
  }
}

// The axis of a kind with units of its own reads in them by the symbol type: ten-thousands for
// the futures and options types, plain counts for stocks, shortened counts, and the no-value
// text where the kind means nothing for the type.
TEST(TAIndKinds, AxisTextsByKindAndSymbolType) {
  CTABarSeries bars = DatedBars(3);
  const CString none = tatext::NoValueText();
  const struct {
    int kind, type;
    double scale;
    std::vector<std::string> want;
  } cases[] = {
      {2, 2, 1000, {"30", "20", "10"}},
      {2, 1, 1000, {"300000", "200000", "100000"}},
      {1, 1, 10000, {"3M", "2M", "1M"}},
      {1, 3, 1000, {"30", "20", "10"}},
      {1, 5, 1000, {static_cast<LPCSTR>(none), static_cast<LPCSTR>(none), static_cast<LPCSTR>(none)}},
      {2008, 2, 1000, {"30", "20", "10"}},
      {2008, 1, 100, {"30000", "20000", "10000"}},
      {2010, 1, 0.001, {"0.3", "0.2", "0.1"}},
      {1005, 1, 10000, {"3.00M", "2.00M", "1.00M"}},  // no units of its own: the common rule
      // The volume: a stock's shortened by the range and the step, an index's in ten thousands
      // once the range reaches them.
      {2001, 1, 10000, {"3M", "2M", "1M"}},
      {2001, 1, 40, {"10K", "5K"}},  // one unit for every label
      {2001, 1, 1, {"300", "200", "100"}},
      {2001, 2, 10000, {"300", "200", "100"}},
      {2001, 2, 10, {"3000", "2000", "1000"}},
  };
  for (const auto& c : cases) {
    CTAIndicatorPtr p = CreateTAIndicator(nullptr, c.kind, c.type, 14, 0, 0, "");
    auto* f = dynamic_cast<CTAIndFormula*>(p.get());
    ASSERT_TRUE(f && p->PrepareOutput(bars, 0, 3)) << c.kind;
    const double v[] = {200, 100, 300};
    for (int r = 0; r < 3; r++)
      for (unsigned l = 0; l < 3; l++) p->GetOutputBar(r)->SetValue(v[r] * c.scale, l);
    p->SetBarCount(3);
    f->CalcScale(0, 2, {0, 0, 50, 100}, 10, 2);
    std::vector<std::string> texts;
    for (const auto& l : f->GetScaleLabels()) texts.push_back(static_cast<LPCSTR>(l.text));
    EXPECT_EQ(texts, c.want) << c.kind << " type " << c.type;
    // Under the cursor a value reads in the same units, a decimal finer than the labels.
    if (c.kind == 2 && c.type == 2) {
      EXPECT_EQ(CString("25.0"), p->FormatAxisValue(nullptr, 250000));
    }
    if (c.kind == 1 && c.type == 5) {
      EXPECT_EQ(none, p->FormatAxisValue(nullptr, 250000));
    }
  }
}

// Under the cursor a MACD value reads a decimal finer than its labels; the average drift (kind
// 1029) reads with the labels' decimals.
TEST(TAIndKinds, CursorValuesOfPriceKindsTakeTheirLabelsDecimals) {
  CTABarSeries bars = DatedBars(3);
  for (const auto& [kind, want] : {std::pair<int, const char*>{1004, "2500.0"}, {1029, "2500"}}) {
    CTAIndicatorPtr p = CreateTAIndicator(nullptr, kind, 1, 10, 10, 9, "");
    auto* f = dynamic_cast<CTAIndFormula*>(p.get());
    ASSERT_TRUE(f && p->PrepareOutput(bars, 0, 3)) << kind;
    const double v[] = {-2000, 1000, 3000};
    for (int r = 0; r < 3; r++)
      for (unsigned l = 0; l < 3; l++) p->GetOutputBar(r)->SetValue(v[r], l);
    p->SetBarCount(3);
    f->CalcScale(0, 2, {0, 0, 50, 100}, 10, 0);
    EXPECT_STREQ(want, p->FormatAxisValue(nullptr, 2500)) << kind;
  }
}

// Kind 45's range reaches below zero as far as its second value reaches above it, and the bars of
// the difference stand on that range, not on a range of their own.
TEST(TAIndKinds, SpreadPairRangesAndDrawsItsDifferenceOnTheCurvesRange) {
  IdColours scheme;
  CTAObj model;
  model.SetColorScheme(&scheme);
  CTABarSeries bars = DatedBars(3);
  const double pairs[][2] = {{10, 50}, {40, 0}, {0, 20}};
  CTAIndicatorPtr p = CreateTAIndicator(&model, 45, 1, 0, 0, 0, "");
  auto* f = dynamic_cast<CTAIndFormula*>(p.get());
  ASSERT_TRUE(f && p->PrepareOutput(bars, 0, 3));
  for (int r = 0; r < 3; r++) {
    p->GetOutputBar(r)->SetValue(pairs[r][0], 0);
    p->GetOutputBar(r)->SetValue(pairs[r][1], 1);
    p->GetOutputBar(r)->SetValue(pairs[r][0] - pairs[r][1], 2);
  }
  p->SetBarCount(3);
  double max = -1e9, min = 1e9;
  f->CalcValueRange(0, 2, &max, &min);
  EXPECT_EQ(-50, min);  // -50..50, widened above only: the axis may not reach further below
  EXPECT_EQ(51, max);

  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, 81, 61));
  CBitmap* old = dc.SelectObject(&bm);
  dc.FillSolidRect(0, 0, 81, 61, RGB(255, 255, 255));
  p->Draw(&dc, {0, 0, 80, 60}, 0, 2, 100, -100, 11, 1);
  int lowest = -1;
  for (int y = 0; y < 61; y++)
    for (int x = 0; x < 81; x++)
      if (dc.GetPixel(x, y) == scheme.GetColor(29)) lowest = y;
  dc.SelectObject(old);
  // -40 on 100..-100 over 59 rows ends near row 42 (on a range of its own it would near the bottom).
  EXPECT_GE(lowest, 40);
  EXPECT_LE(lowest, 44);
}

class TAKindsOnChart : public ::testing::Test {
 protected:
  void Start(int freq, std::vector<QuoteBar> hist, QuoteFreq qf) {
    sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    src.SetHistory(sym, qf, std::move(hist));
    ASSERT_TRUE(HalpSetDataSource(&src));
    mode.freq = freq;
    obj.SetModeData(&mode);
  }
  void TearDown() override {
    HalpFini();
    goxStockFini();
  }
  void Deal(int t, int price) {
    src.Deal(sym, t, price, 3);
    key.UpdateQuote();
    key.UpdateTick(1);
  }
  CHalpTestSource src;
  int sym = 0;
  FreqMode mode;
  CTAStockKey key;
  CTAObj obj;
};

// While the program logs its performance, the tick pass of the sub-charts names each indicator
// whose own tick form was slow, by its place in the list.
TEST_F(TAKindsOnChart, ASlowSubChartTickIsLoggedOnlyWhilePerformanceIsLogged) {
  std::string dir = GetDataRoot() + "/timingXXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  CGoxLog log((dir + "/log").c_str(), "TATiming", "TT", FALSE, TRUE);
  struct Host : IPaintHost {
    CGoxLog* log = nullptr;
    BOOL perf = FALSE;
    CGoxLog* GetAppLog() override { return log; }
    BOOL IsPerformanceLogging() override { return perf; }
  } host;
  host.log = &log;
  SetPaintHost(&host);
  std::vector<QuoteBar> hist;
  for (int i = 0; i < 60; i++) hist.push_back(Bar(20240531, 90100 + i / 60 * 10000 + i % 60 * 100, 10000 + i));
  Start(2, hist, QUOTE_FREQ_MIN1);
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 1000, FALSE, 0));
  for (int k : {1001, 1010}) obj.GetSubTA().push_back(Create(&obj, k));
  ASSERT_TRUE(obj.PrepareViewData(&key, 30, 30, 10, 0, FALSE));
  ASSERT_TRUE(obj.CalcSubChartTA(&key, 0, 40));
  CPaintStepTimer::LimitOverride() = -1;  // every step counts as slow: the switch alone decides
  ASSERT_TRUE(obj.CalcSubChartTAInstant(&key, 0, 40, 0));
  host.perf = TRUE;
  ASSERT_TRUE(obj.CalcSubChartTAInstant(&key, 0, 40, 0));
  CPaintStepTimer::LimitOverride() = -2;
  SetPaintHost(nullptr);
  log.Flush();
  std::ifstream in(dir + "/log/TATiming.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.find("TAObj CalcSubChartTAInstant") != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << "one line an indicator, and none while switched off";
  EXPECT_NE(lines[0].find("CalcSubChartTAInstant0 over elapse(["), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("CalcSubChartTAInstant1 over elapse(["), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("]millisecs)!"), std::string::npos) << lines[1];
}

// Every kind on a minute chart: after ticks that change the newest bar and add bars, the tick
// pass leaves exactly what a full pass computes.
TEST_F(TAKindsOnChart, TickPassMatchesAFullPassForEveryKind) {
  std::vector<QuoteBar> hist;
  for (int i = 0; i < 200; i++)
    hist.push_back(Bar(20240531, 90100 + i / 60 * 10000 + i % 60 * 100,
                       10000 + static_cast<int>(300 * std::sin(i / 7.0)) + i));
  Start(2, hist, QUOTE_FREQ_MIN1);
  Deal(32410, 10100);
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  Deal(32420, 10120);
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 1000, FALSE, 0));
  for (int k : kPriceKinds) {
    CTAIndicatorPtr p = Create(&obj, k);
    ASSERT_TRUE(p) << k;
    (k >= 3001 ? obj.GetMainTA() : obj.GetSubTA()).push_back(p);
  }
  const int S = 150, V = 150, L = 60;
  ASSERT_TRUE(obj.PrepareViewData(&key, S, V, L, 0, FALSE));
  ASSERT_TRUE(obj.CalcMainChartTA(&key, 0, L + V));
  ASSERT_TRUE(obj.CalcSubChartTA(&key, 0, L + V));

  const int ticks[][2] = {{32430, 10090}, {32470, 10200}, {32475, 9950}, {32590, 10010}};
  for (const auto& t : ticks) {
    Deal(t[0], t[1]);
    int n = obj.InstantDataUpdate(&key, 0);
    ASSERT_TRUE(obj.UpdateDataByInstant(&key, n, S, V, L));
    ASSERT_TRUE(obj.CalcMainChartTAInstant(&key, 0, L + V, n));
    ASSERT_TRUE(obj.CalcSubChartTAInstant(&key, 0, L + V, n));
  }
  std::vector<std::vector<std::vector<double>>> tick;
  auto snapshot = [&] {
    std::vector<std::vector<std::vector<double>>> all;
    for (auto* list : {&obj.GetMainTA(), &obj.GetSubTA()})
      for (auto& ind : *list) {
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < L + V; i++) {
          std::vector<double> r;
          for (int l = 0; l < ind->GetOutputLineCount(); l++) r.push_back(ind->GetOutputBar(i)->GetValue(l));
          rows.push_back(r);
        }
        all.push_back(rows);
      }
    return all;
  };
  tick = snapshot();
  obj.ResetTAOutputs();
  ASSERT_TRUE(obj.CalcMainChartTA(&key, 0, L + V));
  ASSERT_TRUE(obj.CalcSubChartTA(&key, 0, L + V));
  auto full = snapshot();
  size_t i = 0;
  for (auto* list : {&obj.GetMainTA(), &obj.GetSubTA()})
    for (auto& ind : *list) {
      bool shown = false;
      for (int r = 0; r < L + V; r++) {
        if (obj.GetCalcBars()[static_cast<size_t>(r)].nDate <= 0) continue;  // rows past the data are not shown
        for (size_t l = 0; l < full[i][static_cast<size_t>(r)].size(); l++) {
          double a = full[i][static_cast<size_t>(r)][l], b = tick[i][static_cast<size_t>(r)][l];
          if (a != TA_NO_VALUE) shown = true;
          ASSERT_NEAR(a, b, 1e-6 * std::max(1.0, std::fabs(a))) << ind->GetKind() << " row " << r << " line " << l;
        }
      }
      EXPECT_TRUE(shown) << ind->GetKind() << " computed nothing";
      i++;
    }
}

TEST_F(TAKindsOnChart, PriceUnitsAndTheYearOfTheCumulativeKinds) {
  std::vector<QuoteBar> hist;
  for (int i = 0; i < 40; i++) {
    int date = i < 20 ? 20231201 + i : 20240101 + (i - 20);
    hist.push_back(Bar(date, 0, 10000 + i * 10));
  }
  Start(8, hist, QUOTE_FREQ_DAY);
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  auto dma = Create(&obj, 1009);
  auto nvi = std::dynamic_pointer_cast<CTAIndFormula>(Create(&obj, 2012));
  obj.GetSubTA() = {dma, nvi};
  ASSERT_TRUE(obj.PrepareViewData(&key, 15, 15, 25, 0, FALSE));  // rows 0-24 look back, 25 on visible
  ASSERT_TRUE(obj.CalcSubChartTA(&key, 0, 40));
  CTABarSeries view;
  CTAObj::FillCalcViewFromBars(view, obj.GetCalcBars());
  // The first visible bar is in 2024; its year begins at row 20.
  EXPECT_EQ(20, nvi->FindYearStartBar(view));
  // The year is the one of the first dated bar from the first visible row (25) on; when no row
  // before that row lies in it, the accumulation starts at that row, even an undated one.
  CTABarSeries late;
  for (int i = 0; i < view.GetCount(); i++) {
    CTABar b = *view.GetAt(i);
    if (i >= 20 && i < 25) b.date = 20231221 + (i - 20);
    if (i >= 25 && i < 28) b.date = 0;
    late.Add(b);
  }
  EXPECT_EQ(25, nvi->FindYearStartBar(late));
  EXPECT_EQ(TA_NO_VALUE, nvi->GetOutputBar(19)->GetValue(0));
  EXPECT_NE(TA_NO_VALUE, nvi->GetOutputBar(20)->GetValue(0));
  CTAOutputTable raw;
  ASSERT_TRUE(TAPrepareOutputRows(view, raw, 0, 40));
  ASSERT_TRUE(TACalcMAOsc(view, raw, dma->GetDesc().m_params));
  EXPECT_NE(TA_NO_VALUE, raw.GetAt(30)->GetValue(0));
  EXPECT_DOUBLE_EQ(raw.GetAt(30)->GetValue(0) / 100.0, dma->GetOutputBar(30)->GetValue(0));
}

TEST_F(TAKindsOnChart, SubChartRangesComeFromTheIndicators) {
  std::vector<QuoteBar> hist;
  for (int i = 0; i < 60; i++) hist.push_back(Bar(20240101 + i % 28 + i / 28 * 100, 0, 10000 + (i % 9) * 40));
  Start(8, hist, QUOTE_FREQ_DAY);
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  auto volume = Create(&obj, 2001);
  auto rsi = Create(&obj, 1001);
  obj.GetSubTA() = {volume, rsi};
  double max = 0, min = 0;
  int labels = -1;
  const RECT area = {0, 0, 200, 120};
  // Before any data the range stays the neutral one.
  ASSERT_TRUE(obj.CalcSubChartRange(&key, 1, area, 10, &max, &min, &labels));
  EXPECT_EQ(1.0, max);
  EXPECT_EQ(-1.0, min);
  EXPECT_EQ(0, labels);
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  obj.GetSubTA() = {volume, rsi};
  ASSERT_TRUE(obj.PrepareViewData(&key, 30, 30, 30, 0, FALSE));
  ASSERT_TRUE(obj.CalcSubChartTA(&key, 0, 60));
  ASSERT_TRUE(obj.CalcSubChartRange(&key, 1, area, 10, &max, &min, &labels));
  EXPECT_GT(labels, 0);
  EXPECT_EQ(max, obj.GetAreaMax(1));
  EXPECT_EQ(min, obj.GetAreaMin(1));
  EXPECT_EQ(max, obj.GetVolMax());
  EXPECT_GE(max, 136.0);  // the largest volume in view
  ASSERT_TRUE(obj.CalcSubChartRange(&key, 2, area, 10, &max, &min, &labels));
  EXPECT_GE(max, 100.0);
  EXPECT_LE(min, 0.0);
  EXPECT_EQ(max, obj.GetAreaMax(2));
  EXPECT_FALSE(obj.CalcSubChartRange(&key, 3, area, 10, &max, &min, &labels));
  EXPECT_FALSE(obj.CalcSubChartRange(&key, 0, area, 10, &max, &min, &labels));
}

// The volume area's title and inspector read a bar's volume in the unit they name: an index's
// volume counts ten thousands, written in hundred millions (41062) once the area's largest
// volume reaches 10,000, as the chart's quote header writes the day's volume; a stock's stays in
// board lots.
TEST_F(TAKindsOnChart, TheVolumeTitleReadsTheVolumeInTheUnitItNames) {
  const int index = src.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  std::vector<QuoteBar> hist;
  for (int i = 0; i < 60; i++) hist.push_back(Bar(20240101 + i % 28 + i / 28 * 100, 0, 10000 + (i % 9) * 40));
  std::vector<QuoteBar> indexHist = hist;
  for (QuoteBar& b : indexHist) b.volume *= 5000;  // 500,000 to 680,000
  src.SetHistory(index, QUOTE_FREQ_DAY, indexHist);
  Start(8, hist, QUOTE_FREQ_DAY);
  CString hundredMillion;
  hundredMillion.LoadString(41062);
  for (const char* id : {"2330.TW", "TSE.TW"}) {
    SCOPED_TRACE(id);
    CTAStockKey k;
    ASSERT_TRUE(k.Setup(id, 0, nullptr, "", 1, false));
    CTAObj chart;
    chart.SetModeData(&mode);
    auto volume = CreateTAIndicator(&chart, 2001, k.GetSymbolType(), 5, 10, 0, "");  // as the chart makes it
    auto* f = dynamic_cast<CTAIndFormula*>(volume.get());
    ASSERT_NE(nullptr, f);
    chart.GetSubTA() = {volume};
    ASSERT_TRUE(chart.LoadHistData(nullptr, &k, 100, FALSE, 0));
    chart.GetSubTA() = {volume};
    ASSERT_TRUE(chart.PrepareViewData(&k, 30, 30, 30, 0, FALSE));
    ASSERT_TRUE(chart.CalcSubChartTA(&k, 0, 60));
    double max = 0, min = 0;
    int labels = 0;
    ASSERT_TRUE(chart.CalcSubChartRange(&k, 1, {0, 0, 200, 120}, 10, &max, &min, &labels));
    const CString unit = f->GetValueUnit(&k, f->GetMax(), 0);
    auto read = [&](const CString& text) {
      double x = std::atof(text.GetString());
      if (text.Find('K') > 0) x *= 1e3;
      if (text.Find('M') > 0) x *= 1e6;
      return unit == hundredMillion ? x * 1e4 : x;
    };
    for (int bar = 30; bar < 60; bar += 7) {
      for (int line = 0; line < 2; ++line) {
        const double v = f->GetOutputBar(bar)->GetValue(static_cast<unsigned>(line));
        const CString text = f->FormatValueText(&k, v, line, 0, TRUE);
        EXPECT_NEAR(v, read(text), v * 0.01) << text.GetString() << " line " << line;
      }
    }
    // The axis beside the title counts in the same unit.
    const double top = f->GetMax(), span = f->GetMax() - f->GetMin();
    ASSERT_FALSE(f->GetScaleLabels().empty());
    for (const auto& label : f->GetScaleLabels())
      EXPECT_NEAR(top - label.y * span / 120, read(label.text), span / 100) << label.text.GetString();
    EXPECT_EQ(std::string(id) == "TSE.TW", unit == hundredMillion) << unit.GetString();
  }
}

// The extra-series volume and running-net kinds read their own data ids through the chart: the
// volume bars take the colour of the close against the bar before, and a low area stays empty.
TEST_F(TAKindsOnChart, ExtraSeriesVolumeAndRunningNetOnTheChart) {
  IdColours scheme;
  const int closes[] = {10000, 10100, 10050, 10050};
  std::vector<QuoteBar> hist;
  std::vector<QuoteTAValue> volumes, pairs;
  for (int i = 0; i < 4; i++) {
    hist.push_back(Bar(20240603 + i, 0, closes[i]));
    volumes.push_back({20240603 + i, 0, {i == 3 ? 0.0 : 50.0 + 10 * i}});
    pairs.push_back({20240603 + i, 0, {10.0 * (i + 1), 4.0}});
  }
  src.SetDate(20240610);
  Start(8, hist, QUOTE_FREQ_DAY);
  src.SetTAData(sym, 59, QUOTE_FREQ_DAY, 1, "", volumes);
  src.SetTAData(sym, 19, QUOTE_FREQ_DAY, 2, "", pairs);
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  ASSERT_TRUE(obj.LoadHistData(&scheme, &key, 100, FALSE, 0));
  auto volume = Create(&obj, 2007);
  auto net = Create(&obj, 2008);
  ASSERT_TRUE(volume && net);
  EXPECT_EQ(17, volume->GetChartStyle());
  EXPECT_EQ(420, net->GetLongestPeriod());
  obj.GetSubTA() = {volume, net};
  ASSERT_TRUE(obj.PrepareViewData(&key, 4, 4, 0, 0, FALSE));
  ASSERT_TRUE(obj.LoadTAData(&key, 2007, ""));
  ASSERT_TRUE(obj.LoadTAData(&key, 2008, ""));
  ASSERT_TRUE(obj.CalcSubChartTA(&key, 0, 4));
  const double wantVolume[] = {50, 60, 70, TA_NO_VALUE}, wantNet[] = {6, 22, 48, 84};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(wantVolume[i], volume->GetOutputBar(i)->GetValue(0)) << i;
    EXPECT_EQ(wantNet[i], net->GetOutputBar(i)->GetValue(0)) << i;
  }
  auto count = [&](const RECT& plot, int id) {
    CDC dc;
    CBitmap bm;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(bm.CreateCompatibleBitmap(nullptr, 81, 61));
    CBitmap* old = dc.SelectObject(&bm);
    dc.FillSolidRect(0, 0, 81, 61, RGB(255, 255, 255));
    volume->Draw(&dc, plot, 0, 3, 80, 0, 11, 1);
    int n = 0;
    for (int y = 0; y < 61; y++)
      for (int x = 0; x < 81; x++) n += dc.GetPixel(x, y) == scheme.GetColor(id);
    dc.SelectObject(old);
    return n;
  };
  const RECT plot = {0, 0, 80, 60}, low = {0, 0, 80, 29};
  for (int id : {21, 28, 29}) {
    EXPECT_GT(count(plot, id), 0) << id;  // bar 0 neutral, bar 1 up, bar 2 down
    EXPECT_EQ(0, count(low, id)) << id;
  }
  for (int id : {222, 223}) EXPECT_EQ(0, count(plot, id)) << id;  // no average lines
}

}  // namespace

// An option figure kept as a fraction (kind 202) reads on its axis in percent, as its title
// writes it, with the decimals its step has there, and one more under the cursor.
TEST_F(TAKindsOnChart, AnOptionFiguresAxisReadsInPercent) {
  Start(8, {Bar(20240529, 0, 10000), Bar(20240530, 0, 10100), Bar(20240531, 0, 10200)}, QUOTE_FREQ_DAY);
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  CTABarSeries bars = DatedBars(3, 20240529);
  CTAIndicatorPtr p = CreateTAIndicator(nullptr, 202, 1, 1, 0, 0, "");
  auto* f = dynamic_cast<CTAIndFormula*>(p.get());
  ASSERT_TRUE(f && p->PrepareOutput(bars, 0, 3));
  const double v[] = {0.2, 0.1, 0.3};
  for (int r = 0; r < 3; r++) p->GetOutputBar(r)->SetValue(v[r], 0);
  p->SetBarCount(3);
  f->CalcScale(0, 2, {0, 0, 50, 100}, 10, 2, &key);
  std::vector<std::string> texts;
  for (const auto& l : f->GetScaleLabels()) texts.push_back(static_cast<LPCSTR>(l.text));
  ASSERT_FALSE(texts.empty());
  for (const std::string& t : texts) EXPECT_GE(std::atof(t.c_str()), 5.0) << t << ": percent, not the fraction";
  EXPECT_STREQ("25.0", p->FormatAxisValue(&key, 0.25));
}
