#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockAttr.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/chartmodel/TABar.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/resstrings.h"

namespace {

std::string Names(CTAIndicator& ind, int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) {
    if (i) s += "|";
    s += ind.GetLineName(i, 1, 0, 0).GetString();
  }
  return s;
}

TEST(TAIndTitles, LineNamesFollowTheKindAndItsParameters) {
  const std::string lang = GetResourceLanguage();
  SetResourceLanguage("en");
  struct Case {
    int kind;
    std::vector<int> params;
    int lines;
    const char* names;
  } cases[] = {
      {3001, {10, 1, 0}, 1, "EMA10"},
      {3003, {20, 0, 0}, 1, "MA20"},
      {3008, {10, 3, 4, 1}, 3, "UB_3%|MA10|LB_4%"},
      {3009, {20, 200, 150, 1}, 3, "UB2.00|BBMA20|LB1.50"},
      {3010, {2, 2, 2}, 1, "SAR(0.020, 0.020, 0.200)"},
      {1001, {6, 12, 0}, 2, "RSI 6|RSI 12"},
      {1002, {9, 3, 3}, 3, "K9|D9|J9"},
      {1004, {12, 26, 9}, 3, "DIF12-26|MACD9|OSC"},
      {1009, {5, 10, 0}, 1, "5-10DMA"},
      {1025, {12, 6, 0}, 3, "ROC12|Signal(12, 6)|"},
      {2001, {5, 0, 0}, 3, "Volume|MA5|"},
      {2010, {14, 0, 0}, 3, "EMV|EMV MA14|"},
      {14, {}, 4, "Inner|Outer|Difference|"},
      {45, {}, 3, "Buy|Sell|Value"},
      {10, {}, 4, "Value 1|Value 2|Value 3|"},
      {22, {}, 4, "First|Second|Difference|"},
      {26, {}, 4, "First (5)|Second (5)|Difference|"},
      {11, {}, 2, "Chips: ratio|Chips: ratio"},
      {105, {10, 0, 0}, 2, "Chips: series 1|Share MA10"},
      {102, {}, 1, "Chips: running net (second)"},
      {31, {}, 3, "Extra series 22 and change|Change of the day|"},
      {17, {}, 3, "Opening bids and change|Difference|"},
      {1, {}, 3, "Series 1 A and change|Change|"},
      {5, {}, 3, "Series 2 running sum (B)|Value|"},
      {9, {}, 3, "Mean|A x100|B x100"},
      {15, {}, 2, "Out-volume ratio|Out-volume ratio"},
  };
  for (const Case& c : cases) {
    std::vector<int> p = c.params;
    p.resize(4, 0);
    CTAIndicatorPtr ind = CreateTAIndicatorEx(nullptr, c.kind, 1, p[0], p[1], p[2], p[3], "");
    ASSERT_TRUE(ind) << c.kind;
    EXPECT_EQ(c.names, Names(*ind, c.lines)) << c.kind;
  }
  // The compared symbol's line names the symbol before the data name's first comma; the info
  // values' short form is one word.
  CString symbol;
  FormatSymbolName(&symbol, "2330.TW", "", TRUE);
  EXPECT_EQ(symbol, CreateTAIndicatorEx(nullptr, 37, 1, 0, 0, 0, 0, "2330.TW,1")->GetLineName(0, 1, 0, 0));
  EXPECT_EQ(symbol, CreateTAIndicatorEx(nullptr, 37, 1, 0, 0, 0, 0, "2330.TW")->GetLineName(0, 1, 0, 0));
  EXPECT_EQ(CString("Info value"), CreateTAIndicatorEx(nullptr, 38, 1, 0, 0, 0, 0, "A1")->GetLineName(0, 1, 0, 1));
  // A futures running sum says so; the short form leaves the kind's name out.
  CTAIndicatorPtr sum = CreateTAIndicator(nullptr, 5, 2, 0, 0, 0, "");
  EXPECT_EQ(CString("Series 2 running sum (year)"), sum->GetLineName(0, 2, 0, 0));
  EXPECT_EQ(CString(" (year)"), sum->GetLineName(0, 2, 0, 1));
  SetResourceLanguage(lang.c_str());
  EXPECT_TRUE(IsAsciiTitleText("W%R(14) +DI/-DI = 1.5_?"));
  EXPECT_FALSE(IsAsciiTitleText("MA\xa7\xa1"));
  EXPECT_FALSE(IsAsciiTitleText("a:b"));
}

TEST(TAIndTitles, ValueTextsByKind) {
  CStockAttr attr;  // symbol type 0, price decimals of its own 0
  struct Case {
    int kind;
    double value;
    int decimals;
    bool two;
    const char* text;
  } cases[] = {
      {202, 0.1234, 0, true, "12.34"},   {202, 0.1234, 0, false, "12"},    {210, 0, 0, true, "--"},
      {1001, -2147483648.0, 0, true, "--"}, {1001, 55.555, 0, true, "55.55"}, {2010, 1.5, 0, true, "1.5000"},
      {16, 12.6, 0, true, "13"},         {1004, 1234.5, 2, true, "12.35"},  {3001, 1234.0, 2, true, "12"},
      {2006, 1.5, 2, true, "150.00"},    {28, 1.0, 0, true, "1.0000"},
      {1, 12.5, 0, true, "12.50"},  // a price-like kind on another symbol type still shows its value
  };
  for (const Case& c : cases) {
    CTAIndicatorPtr p = CreateTAIndicator(nullptr, c.kind, 0, 5, 10, 2, "");
    auto* f = dynamic_cast<CTAIndFormula*>(p.get());
    if (!f) {
      CTAIndFormula plain(*FindTAKindInfo(1001), TAIndicatorDesc(c.kind, 0, "", {5, 10, 2}), nullptr);
      EXPECT_EQ(CString(c.text), plain.FormatValueText(&attr, c.value, 0, c.decimals, c.two)) << c.kind;
      continue;
    }
    EXPECT_EQ(CString(c.text), f->FormatValueText(&attr, c.value, 0, c.decimals, c.two)) << c.kind;
  }
  // The price-volume sum names ten billion and more in hundred millions, a trillion and more in
  // trillions.
  CTAIndFormula k2009(*FindTAKindInfo(1001), TAIndicatorDesc(2009, 0, "", {0, 0, 0}), nullptr);
  EXPECT_EQ(CString("123"), k2009.FormatValueText(&attr, 123, 0, 0, TRUE));
  CString hundredMillions, trillions;
  hundredMillions.LoadString(41062);
  trillions.LoadString(41115);
  EXPECT_EQ(CString("3") + hundredMillions, k2009.FormatValueText(&attr, 3.4e10, 0, 0, TRUE));
  EXPECT_EQ(CString("-2") + trillions, k2009.FormatValueText(&attr, -2.1e14, 0, 2, TRUE));
  CTAIndFormula k210(*FindTAKindInfo(1001), TAIndicatorDesc(210, 0, "", {0, 0, 0}), nullptr);
  EXPECT_EQ(CString("keep"), k210.GetValueUnit(&attr, 0, 0, "keep"));
  EXPECT_EQ(CString("%"), k210.GetValueUnit(&attr, 2, 0, "keep"));
}

// The volume line's value text: a number while the chart's bars carry volume, the no-value
// text on a chart whose bars all come without one.
TEST(TAIndTitles, TheVolumeTextNeedsAChartWithVolume) {
  CStockAttr attr;
  for (const double volume : {0.0, 5.0}) {
    CTAObj model;
    GoxHistData bars[2] = {};
    for (int i = 0; i < 2; ++i) {
      bars[i].nDate = 20240601 + i;
      bars[i].nOpen = bars[i].nHigh = bars[i].nLow = bars[i].nClose = 100;
      bars[i].dVolume = volume;
    }
    ASSERT_TRUE(model.SetCalcBars(bars, 2, &attr));
    CTAIndicatorPtr p = CreateTAIndicator(&model, 2001, 0, 5, 0, 0, "");
    auto* f = dynamic_cast<CTAIndFormula*>(p.get());
    ASSERT_NE(nullptr, f);
    const CString text = f->FormatValueText(&attr, 120, 0, 0, TRUE);
    if (volume == 0) EXPECT_EQ(tatext::NoValueText(), text);
    else EXPECT_EQ(CString("120"), text);
  }
}

TEST(TAIndTitles, InspectorRowsCarryTheTrend) {
  CStockAttr attr;
  CTAIndicatorPtr p = CreateTAIndicator(nullptr, 2001, 0, 5, 0, 0, "");
  const double volumes[][2] = {{100, 90}, {120, 95}, {120, 99}};
  for (int r = 0; r < 3; ++r) {
    p->GetOutput().Add(new CTAOutputLine(20240601 + r, 0, {volumes[r][0], volumes[r][1], -2147483648.0}));
  }
  std::vector<TAInspectorRow> rows;
  // Line 2 has no period: no row.
  ASSERT_EQ(2, p->GetInspectorLines(&attr, 1, 0, &rows, 0));
  EXPECT_EQ(CString("U"), rows[0].mark);
  EXPECT_EQ(CString("U"), rows[1].mark);
  rows.clear();
  ASSERT_EQ(2, p->GetInspectorLines(&attr, 2, 0, &rows, 0));
  EXPECT_EQ(CString("N"), rows[0].mark);
  rows.clear();
  ASSERT_EQ(2, p->GetInspectorLines(&attr, 0, 0, &rows, 0));
  EXPECT_EQ(CString(), rows[0].mark);  // no bar before the first
  rows.clear();
  ASSERT_EQ(2, p->GetInspectorLines(&attr, 7, 0, &rows, 0));
  EXPECT_EQ(CString("--"), rows[0].value);
  EXPECT_EQ(0, p->GetInspectorLines(nullptr, 1, 0, &rows, 0));
}

// The newest value's label sits on the chart region's background (colour 41): on another colour a
// line drawn in that colour would leave its label unreadable. Overlays sharing a list of placed
// labels never cover one another.
TEST(TAIndTitles, ValueLabelsOnTheChartBackgroundApart) {
  struct Scheme : CColorScheme {
    COLORREF GetColor(int id) override { return RGB(id % 256, id / 256, 7); }
  } scheme;
  CTAObj model;
  model.SetColorScheme(&scheme);
  CStockAttr attr;
  CTAIndicatorPtr p = CreateTAIndicator(&model, 3003, 0, 20, 0, 0, "");
  ASSERT_TRUE(p);
  p->GetOutput().Add(new CTAOutputLine(20240601, 0, {50.0}));
  p->SetBarCount(1);
  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, 100, 60));
  CBitmap* old = dc.SelectObject(&bm);
  dc.FillSolidRect(0, 0, 100, 60, RGB(255, 255, 255));
  p->DrawValueLabels(&dc, &attr, {0, 0, 100, 60}, nullptr, 0, 0, 100, 0);
  int back = 0, other = 0, frame = 0;
  for (int y = 0; y < 60; y++)
    for (int x = 0; x < 100; x++) {
      const COLORREF c = dc.GetPixel(x, y);
      back += c == scheme.GetColor(41);
      other += c == scheme.GetColor(0);
      frame += c == p->GetLineColor(0);
    }
  dc.SelectObject(old);
  EXPECT_GT(back, 0);
  EXPECT_GT(frame, 0);
  EXPECT_EQ(0, other);

  // A second average a little above the first: its label would cover the first one's; with its
  // own list it is drawn, with the shared one it is left out, and one apart is drawn either way.
  struct Case {
    double value;
    bool shared;
    bool drawn;
  } cases[] = {{51.0, false, true}, {51.0, true, false}, {90.0, true, true}};
  for (const Case& c : cases) {
    CTAIndicatorPtr first = CreateTAIndicator(&model, 3003, 0, 20, 0, 0, "");
    CTAIndicatorPtr second = CreateTAIndicator(&model, 3004, 0, 60, 0, 0, "");
    ASSERT_TRUE(first && second);
    first->GetOutput().Add(new CTAOutputLine(20240601, 0, {50.0}));
    second->GetOutput().Add(new CTAOutputLine(20240601, 0, {c.value}));
    first->SetBarCount(1);
    second->SetBarCount(1);
    ASSERT_NE(first->GetLineColor(0), second->GetLineColor(0));
    old = dc.SelectObject(&bm);
    dc.FillSolidRect(0, 0, 100, 60, RGB(255, 255, 255));
    std::vector<RECT> placed;
    std::vector<RECT>* taken = c.shared ? &placed : nullptr;
    first->DrawValueLabels(&dc, &attr, {0, 0, 100, 60}, nullptr, 0, 0, 100, 0, taken);
    second->DrawValueLabels(&dc, &attr, {0, 0, 100, 60}, nullptr, 0, 0, 100, 0, taken);
    int seen = 0;
    for (int y = 0; y < 60; y++)
      for (int x = 0; x < 100; x++) seen += dc.GetPixel(x, y) == second->GetLineColor(0);
    dc.SelectObject(old);
    EXPECT_EQ(c.drawn, seen > 0) << c.value << " " << c.shared;
  }
}

class TAIndTitlesQuote : public mira::test::QuoteTest {};

// Price lines of an emerging-board stock show its own price format and its trading unit.
TEST_F(TAIndTitlesQuote, EmergingStockPricesAndUnit) {
  CStockKey* emerging = Key("6999.EM");
  CStockKey* stock = Key("2330.TW");
  CString unit;
  GetEmergingStockUnitText(&unit, emerging);
  ASSERT_FALSE(unit.IsEmpty());
  CString format;
  FormatEmergingStockPrice(&format, emerging, 51, 35.5);
  CString price;
  price.Format(format.IsEmpty() ? "%.2f" : format.GetString(), 35.5);
  for (int kind : {1, 5, 8}) {
    CTAIndFormula f(*FindTAKindInfo(1001), TAIndicatorDesc(kind, 0, "", {5, 10, 2}), nullptr);
    EXPECT_EQ(unit, f.GetValueUnit(emerging, 0, 0, "keep")) << kind;
    EXPECT_EQ(CString("0"), f.FormatValueText(emerging, 0, 0, 0, TRUE)) << kind;
    EXPECT_EQ(price, f.FormatValueText(emerging, 35.5, 0, 0, TRUE)) << kind;
    EXPECT_NE(unit, f.GetValueUnit(stock, 0, 0, "keep")) << kind;
  }
}

// The quote header writes an emerging-board stock's volume in the format the quote library gives
// its volume field, without the lot; any other symbol's as the common volume text in shares.
TEST_F(TAIndTitlesQuote, TheHeaderVolumeOfAnEmergingStockTakesItsOwnFormat) {
  CStockKey* emerging = Key("6999.EM");
  CStockKey* stock = Key("2330.TW");
  CString format;
  FormatEmergingStockPrice(&format, emerging, 51, 1234.5);
  CString expected;
  expected.Format(format.IsEmpty() ? "%.0f" : format.GetString(), 1234.5);
  CString value, unit, common;
  CTAObj::FormatHeaderVolume(emerging, 1234.5, 2000, 1000, &value, &unit);
  EXPECT_EQ(expected, value);
  FormatVolumeScaleValue(emerging, 1234.5, 2000, 1000, &common);
  EXPECT_NE(common, value);
  CTAObj::FormatHeaderVolume(stock, 1234.5, 2000, 1000, &value, &unit);
  FormatVolumeScaleValue(stock, 1234.5, 2000, 1000, &common);
  EXPECT_EQ(common, value);
}

}  // namespace
