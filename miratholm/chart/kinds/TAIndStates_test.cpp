#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/chartmodel/TABar.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "platform/mfc/CDC.h"

namespace {

struct Scheme : CColorScheme {
  COLORREF GetColor(int id) override { return RGB(id % 256, id / 256, 7); }
};

class TAIndStates : public mira::test::QuoteTest {
 protected:
  // Bars closing at `closes`, one tick either side for the high and the low.
  void Load(CTAIndicator& ind, const std::vector<int>& closes, int tick) {
    std::vector<GoxHistData> raw;
    for (size_t i = 0; i < closes.size(); ++i) {
      CTABar b;
      b.date = 20250301 + static_cast<int>(i);
      b.open = b.close = closes[i];
      b.high = closes[i] + tick;
      b.low = closes[i] - tick;
      b.volume = 10;
      bars.Add(b);
      GoxHistData g = {};
      g.nDate = b.date;
      g.nOpen = b.open;
      g.nHigh = b.high;
      g.nLow = b.low;
      g.nClose = b.close;
      raw.push_back(g);
    }
    const int n = static_cast<int>(closes.size());
    ASSERT_TRUE(model.SetCalcBars(raw.data(), n, Key("2330.TW")));
    ASSERT_TRUE(ind.PrepareOutput(bars, 0, n));
    ASSERT_TRUE(ind.Calc(nullptr, &bars, n, n - 1, 0));
    ind.SetBarCount(n);
  }
  int Count(CDC& dc, COLORREF c, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = 0; x < 101; x++) n += dc.GetPixel(x, y) == c;
    return n;
  }
  Scheme scheme;
  CTAObj model;
  CTABarSeries bars;
};

// The breakout states against the three bars before, what each means against the last move, the
// colours of the boxes and the one inspector row.
TEST_F(TAIndStates, BreakoutStatesTextsBoxesAndRows) {
  model.SetColorScheme(&scheme);
  CTAIndicatorPtr ind = CreateTAIndicator(&model, 1020, 1, 3, 0, 0, "");
  ASSERT_TRUE(ind);
  auto* f = static_cast<CTAIndFormula*>(ind.get());
  EXPECT_EQ(2, f->GetChartStyle());
  EXPECT_EQ(420, f->GetLongestPeriod());
  Load(*f, {1000, 1100, 1200, 1300, 1200, 900, 1000, 2000}, 100);
  struct Case {
    int bar, state, text, colour;
  } cases[] = {
      {0, 3, 41169, 259}, {3, 1, 41192, 28}, {4, 1, 41190, 28}, {5, 2, 41193, 29}, {6, 2, 41191, 29}, {7, 1, 41192, 28},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.state, f->GetBarState(c.bar)) << c.bar;
    EXPECT_EQ(tatext::Str(c.text), f->GetStateText(c.bar)) << c.bar;
    EXPECT_EQ(scheme.GetColor(c.colour), f->GetStateColor(c.bar)) << c.bar;
  }
  EXPECT_EQ(1200, f->GetOutputBar(3)->GetValue(0));  // from the close before
  EXPECT_EQ(1300, f->GetOutputBar(3)->GetValue(1));

  std::vector<TAInspectorRow> rows;
  ASSERT_EQ(1, f->GetInspectorLines(Key("2330.TW"), 5, 2, &rows, 0));
  EXPECT_EQ(tatext::Str(41193), rows[0].value);
  EXPECT_EQ(scheme.GetColor(29), rows[0].color);
  EXPECT_EQ(0, f->GetInspectorLines(Key("2330.TW"), 8, 2, &rows, 0));

  int max = 0, min = 5000;
  f->GetVisibleRange(&max, &min, 0, 7);
  EXPECT_EQ(2000, max);
  EXPECT_EQ(900, min);

  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, 101, 61));
  CBitmap* old = dc.SelectObject(&bm);
  dc.FillSolidRect(0, 0, 101, 61, RGB(255, 255, 255));
  f->Draw(&dc, {0, 0, 100, 60}, 0, 7, 2100, 800, 9, 1);
  for (int id : {28, 29, 259}) EXPECT_GT(Count(dc, scheme.GetColor(id), 0, 61), 0) << id;
  dc.SelectObject(old);
}

// The axis of the state kinds: a margin by the range's size, a step of whole ticks that leaves a
// text row between labels, interior labels in the price; none without a quote.
TEST_F(TAIndStates, PriceAxisInWholeTicks) {
  CTAIndicatorPtr ind = CreateTAIndicator(&model, 1020, 1, 3, 0, 0, "");
  auto* f = static_cast<CTAIndFormula*>(ind.get());
  Load(*f, {58000, 58500, 59000, 58400}, 0);
  const RECT area = {0, 0, 80, 121};
  f->CalcScale(0, 3, area, 12, 2, Key("2330.TW"));
  EXPECT_EQ(59030, f->GetMax());  // 3 % of a range of 40 and more either side
  EXPECT_EQ(57970, f->GetMin());
  EXPECT_EQ(200, f->GetStep());  // one tick of 1.00 is less than a row apart
  std::vector<CString> texts;
  for (const auto& l : f->GetScaleLabels()) texts.push_back(l.text);
  EXPECT_EQ((std::vector<CString>{"588", "586", "584", "582"}), texts);
  f->CalcScale(0, 3, area, 12, 2, Key("9999.TW"));
  EXPECT_EQ(0, f->GetScaleLabelCount());
}

// The line-break kind without any move names the lack of a trend beside its area.
TEST_F(TAIndStates, LineBreakWithoutAMoveShowsTheNotice) {
  model.SetColorScheme(&scheme);
  CTAIndicatorPtr ind = CreateTAIndicator(&model, 1031, 1, 3, 0, 0, "");
  auto* f = static_cast<CTAIndFormula*>(ind.get());
  Load(*f, {5000, 5000, 5000}, 10);
  const RECT area = {0, 0, 80, 60};
  f->CalcScale(0, 2, area, 12, 2, Key("2330.TW"));
  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, 101, 61));
  CBitmap* old = dc.SelectObject(&bm);
  dc.FillSolidRect(0, 0, 101, 61, RGB(255, 255, 255));
  f->DrawScale(&dc, area, {80, 0, 100, 60}, nullptr, FALSE);
  // The dotted line across the area at mid height (its pattern mixes into what lies below) and
  // "N/A" beside it.
  int dotted = 0;
  for (int x = 0; x < 80; x++) dotted += dc.GetPixel(x, 30) != RGB(255, 255, 255);
  EXPECT_GT(dotted, 20);
  EXPECT_GT(Count(dc, scheme.GetColor(21), 0, 61), 0);
  dc.SelectObject(old);
}

}  // namespace
