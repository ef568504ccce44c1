// The intraday chart's value axes: the price labels' texts and colours, the reference line and
// the grid lines of the price and volume areas.
#include <gtest/gtest.h>

#include "miratholm/tick/TickPaneTestRig.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "clientlibs/goxStock/StockFieldID.h"

using tick_test::TickPaneTest;

// A price that prints like a limit price takes the limit's colours; others compare with the
// reference price; ratio labels need a reference and a price.
TEST_F(TickPaneTest, PriceLabelsTakeTheLimitColoursAndRatioTexts) {
  Open(2);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  struct Case {
    int price;
    BOOL ratio;
    BOOL drawn;
    int fore, back;
    const char* text;  // nullptr: the key's price text
  } cases[] = {
      {110000, FALSE, TRUE, 347, 31, nullptr}, {90000, FALSE, TRUE, 348, 33, nullptr},
      {105000, FALSE, TRUE, 28, -1, nullptr},  {95000, FALSE, TRUE, 29, -1, nullptr},
      {100000, FALSE, TRUE, 27, -1, nullptr},  {kTickNoValue, FALSE, TRUE, 27, -1, "--"},
      {105000, TRUE, TRUE, 28, -1, "+5.00%"},   {kTickNoValue, TRUE, FALSE, 27, -1, nullptr},
  };
  for (const Case& c : cases) {
    CString text;
    int fore = 0, back = 0;
    ASSERT_EQ(c.drawn, chart->GetPriceLabelLook(key, c.price, c.ratio, &text, &fore, &back)) << c.price;
    if (!c.drawn) continue;
    EXPECT_EQ(c.fore, fore) << c.price;
    EXPECT_EQ(c.back, back) << c.price;
    CString want;
    if (c.text) want = c.text;
    else key->GetPriceString(c.price, want);
    EXPECT_STREQ(want, text) << c.price;
  }
}

// The reference price has its own dotted line and no grid line; other grid values have grid
// lines of colour 73; the up-limit label stands on its background colour; the volume area's
// non-zero labels have grid lines too, and its bars their own colour.
TEST_F(TickPaneTest, PriceAndVolumeAxesDrawTheirGridAndReferenceLines) {
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * (i % 3), 5 + i);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(2);  // the day's limits
    s.SetVolume(2);  // volumes below the prices
    s.SetVolumeScale(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(110000, chart->GetPriceTop());
  ASSERT_EQ(90000, chart->GetPriceBottom());
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  chart->OnDraw(dc);
  const RECT& p = l.pricePlot;
  const auto count = [&](int y, int colour, const RECT& area) {
    int n = 0;
    for (int x = area.left + 1; x < area.right; ++x) n += dc->GetPixel(x, y) == host_.scheme.GetColor(colour);
    return n;
  };
  // The two lines tell by their dots: the reference's come in pairs, the grid's one by one.
  const auto pairs = [&](int y, int colour, const RECT& area) {
    int n = 0;
    for (int x = area.left + 1; x + 1 < area.right; ++x)
      n += dc->GetPixel(x, y) == host_.scheme.GetColor(colour) && dc->GetPixel(x + 1, y) == host_.scheme.GetColor(colour);
    return n;
  };
  const int width = p.right - p.left;
  const int refY = chart->PriceToY(100000, p);
  EXPECT_GT(pairs(refY, 90, p), width / 5);
  int gridded = 0;
  for (int i = 0; i < 10; ++i) {
    const int v = chart->GetPriceGridValue(i);
    if (v == kTickNoValue || v == 100000) continue;
    const int y = chart->PriceToY(v, p);
    if (y < p.top + 3 || y >= p.bottom - 1) continue;
    EXPECT_GT(count(y, 73, p), width / 3) << v;
    EXPECT_LT(pairs(y, 73, p), width / 10) << v;
    ++gridded;
  }
  EXPECT_GT(gridded, 0);
  // The up limit's label sits on colour 31 at the right edge of the label band.
  const int topY = chart->PriceToY(110000, p);
  bool limitBack = false;
  for (int x = l.priceLabels.left; x < l.priceLabels.right && !limitBack; ++x)
    limitBack = dc->GetPixel(x, topY) == host_.scheme.GetColor(31);
  EXPECT_TRUE(limitBack);
  const RECT& v = l.volumePlot;
  ASSERT_GT(v.bottom, v.top);
  int volumeGrid = 0;
  for (int y = v.top + 1; y < v.bottom - 1; ++y) volumeGrid += count(y, 73, v) > 0;
  EXPECT_GT(volumeGrid, 0);
  // The bars stand in colour 75.
  ASSERT_NE(host_.scheme.GetColor(75), host_.scheme.GetColor(33));
  int bars = 0;
  for (int y = v.top + 1; y < v.bottom - 1; ++y) bars += count(y, 75, v);
  EXPECT_GT(bars, 0);
}

// Volume labels read as the quote shows the volume field: an index's volume in its large unit.
TEST_F(TickPaneTest, VolumeLabelsReadAsTheQuotesVolume) {
  Open(2);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  CStockKey* key = nullptr;
  ASSERT_TRUE(mgr_->CreateStockKey("TSE.TW", &key, 0));
  CString want;
  FormatStockFieldValue(key, &want, 123456789, SF_VOLUME, nullptr, 0);
  EXPECT_STRNE("123456789", want);
  EXPECT_STREQ(want, chart->VolumeLabelText(key, 123456789));
  EXPECT_STREQ("123456789", chart->VolumeLabelText(nullptr, 123456789));
  // The grid moves to the numbers its labels show (ten thousands in two decimals here); a value
  // whose label repeats the one below falls back onto the bottom value.
  const struct {
    CStockKey* key;
    std::vector<int64_t> grid, want;
  } grids[] = {
      {key, {0, 1234, 1240, 5000000, 5000001}, {0, 1200, 0, 5000000, 0}},
      {nullptr, {0, 1234, 1240, 1240}, {0, 1234, 1240, 0}},
      {key, {1, 100000}, {1, 100000}},
  };
  for (const auto& g : grids)
    EXPECT_EQ(g.want, CTickChartWnd::SnapVolumeGridToLabels(g.key, g.grid)) << g.grid[1] << (g.key ? " key" : "");
  delete key;
}

// The time axis' grid lines run dotted in the grid colour through the price and volume areas,
// in the minute view and tick by tick; each drawn label hangs a tick mark under the chart.
TEST_F(TickPaneTest, TheTimeAxisGridIsDottedInTheGridColourInBothViews) {
  for (int i = 0; i < 300; ++i) Deal(sym_, 32400 + 20 * i, 100000 + 500 * (i % 3), 5);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetVolume(2); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  for (int view : {1, 3}) {
    SCOPED_TRACE(view);
    pane_->settings.SetChart(view);
    chart->OnSettingsChanged();
    Pump();
    ASSERT_EQ(view == 3, chart->IsTickAxis() != FALSE);
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    chart->OnDraw(dc);
    const RECT& p = l.pricePlot;
    const COLORREF grid = host_.scheme.GetColor(73), back = host_.scheme.GetColor(20);
    const COLORREF mark = host_.scheme.GetColor(74);
    int columns = 0, solid = 0, marks = 0;
    for (int x = p.left + 2; x < p.right - 2; ++x) {
      // A grid column alternates grid and background pixel by pixel down the price area.
      int dots = 0, gaps = 0, pairs = 0;
      for (int y = p.top + 4; y < p.bottom - 4; ++y) {
        const COLORREF c = dc->GetPixel(x, y);
        dots += c == grid;
        gaps += c == back;
        pairs += c == grid && dc->GetPixel(x, y + 1) == grid;
      }
      if (dots > (p.bottom - p.top) / 4) {
        ++columns;
        solid += gaps < dots / 2 || pairs > dots / 10;
        marks += dc->GetPixel(x, l.volumePlot.bottom + 1) == mark;
      }
    }
    EXPECT_GT(columns, 1);
    EXPECT_EQ(0, solid);
    EXPECT_GT(marks, 0);
  }
}

namespace {
// A chart that knows no reference price for its symbol.
class NoReferenceChart : public CTickChartWnd {
  DECLARE_DYNCREATE(NoReferenceChart)

 public:
  int GetReferencePrice(CStockKey*) override { return kTickNoValue; }
};
IMPLEMENT_DYNCREATE(NoReferenceChart, CTickChartWnd)
}  // namespace

// Change-ratio labels without a reference price show nothing, yet their band keeps the width of
// a ratio ("00.00" and a digit) rather than shrinking to nothing.
TEST_F(TickPaneTest, RatioLabelsWithoutAReferenceKeepTheWidthOfARatio) {
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * (i % 3), 5);
  struct NoReferencePane : tick_test::TestPane {
    CRuntimeClass* GetChildWndClass(int kind) override {
      return kind == 1 ? RUNTIME_CLASS(NoReferenceChart) : CTickPaneWnd::GetChildWndClass(kind);
    }
  };
  auto* pane = new NoReferencePane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetYLabel(2);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, dynamic_cast<NoReferenceChart*>(chart));
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  CString text;
  int fore = 0, back = 0;
  EXPECT_FALSE(chart->GetPriceLabelLook(chart->GetStockKey(), 100000, TRUE, &text, &fore, &back));
  EXPECT_GT(l.priceLabels.right - l.priceLabels.left, 15);
}

// Below the prices the volume axis ends before a value that would come up against the area's
// top, where its label would run into the lowest price label: on the linear scale at the first
// such value to be labelled, on the logarithmic one (whose top closes the grid) at the first.
TEST_F(TickPaneTest, TheVolumeAxisBelowThePricesStopsShortOfTheAreasTop) {
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * (i % 3), i == 4 ? 20 : 5 + i);
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    Open(2, 800, 500, [scale](CTickModeData& s) {
      s.SetVolume(2);
      s.SetVolumeScale(scale);
    });
    CTickChartWnd* chart = Chart();
    ASSERT_NE(nullptr, chart);
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    CMemDCCache cache;
    CDC* dc = cache.GetMemDC(100, 100, TRUE);
    const RECT& v = l.volumePlot;
    const std::vector<TickVolumeMark> marks = chart->VolumeAxisMarks(dc, l);
    ASSERT_GE(marks.size(), 2u);
    EXPECT_TRUE(marks[0].labelled);
    EXPECT_EQ(v.bottom - 1, marks[0].y);
    // The top of the axis is a grid value (the largest minute volume, or the power of ten
    // above it) and stands at the area's top: it is not reached.
    const int64_t top = chart->GetVolumeAxisTop(dc, l);
    for (const TickVolumeMark& m : marks) {
      EXPECT_LT(m.value, top);
      EXPECT_GT(m.y, v.top + 3) << m.value;
      EXPECT_EQ(m.value != 0 && (m.labelled || scale != 1), m.gridded != FALSE) << m.value;
    }
    EXPECT_LT(marks.back().value, top);
  }
}

// Overlaid on the prices, the volume labels stand inside the plot's right edge and start at
// their band's left: a short bottom label leaves the band's right part empty.
TEST_F(TickPaneTest, OverlaidVolumeLabelsStartAtTheirBandsLeft) {
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * (i % 3), i == 4 ? 12345 : 5 + i);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetVolume(3);  // over the lower prices
    s.SetVolumeScale(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  chart->OnDraw(dc);
  const std::vector<TickVolumeMark> marks = chart->VolumeAxisMarks(dc, l);
  ASSERT_EQ(2u, marks.size());
  ASSERT_STREQ("0", marks[0].text);
  const RECT& band = l.volumeLabels;
  ASSERT_GT(band.right - band.left, 20);
  const COLORREF text = host_.scheme.GetColor(21);
  int left = INT_MAX, right = INT_MIN;
  for (int y = std::max<int>(band.top, marks[0].y - 20); y < band.bottom; ++y)
    for (int x = band.left; x < band.right; ++x)
      if (dc->GetPixel(x, y) == text) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_NE(INT_MAX, left);
  EXPECT_LT(left - band.left, 3);
  EXPECT_LT(right, band.left + (band.right - band.left) / 2);
}

// In a chart so low that its volume area is lower than a label, the bottom's label stands alone:
// the top's would be drawn over it. Labelled marks stand a label's height apart.
TEST_F(TickPaneTest, VolumeLabelsOfALowChartDoNotOverlap) {
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * (i % 3), i == 4 ? 823 : 5 + i);
  const struct {
    int volume, height;
  } cases[] = {{3, 160}, {2, 160}, {3, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.volume << " " << c.height);
    Open(2, 400, c.height, [&c](CTickModeData& s) {
      s.SetVolume(c.volume);
      s.SetVolumeScale(1);
    });
    CTickChartWnd* chart = Chart();
    ASSERT_NE(nullptr, chart);
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    CMemDCCache cache;
    CDC* dc = cache.GetMemDC(100, 100, TRUE);
    ASSERT_NE(nullptr, dc);
    const int e = chart->GetFontHeight(dc, 1, FALSE, FALSE);
    ASSERT_GT(e, 0);
    const std::vector<TickVolumeMark> marks = chart->VolumeAxisMarks(dc, l);
    const int room = l.volumePlot.bottom - l.volumePlot.top;
    // Below the prices an area lower than a label's spacing shows no axis at all.
    if (marks.empty()) {
      EXPECT_TRUE(c.volume == 2 && room < e) << room;
      continue;
    }
    EXPECT_TRUE(marks[0].labelled);
    // Where the labels are drawn: each at its mark, kept inside the label band.
    const RECT& band = l.volumeLabels;
    std::vector<int> ys;
    for (const TickVolumeMark& m : marks)
      if (m.labelled) {
        int top = m.y - e / 2;
        const int bottom = m.y + e / 2 + 1;
        if (bottom > band.bottom) top -= bottom - static_cast<int>(band.bottom);
        ys.push_back(std::max(top, static_cast<int>(band.top)));
      }
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(std::abs(ys[i] - ys[i - 1]), e) << i;
    if (room < e) EXPECT_EQ(1u, ys.size()) << room;
    if (c.height == 500 && c.volume == 3) EXPECT_EQ(2u, ys.size());
  }
}
