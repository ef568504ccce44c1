// The intraday chart's arithmetic: the scale kinds by setting and symbol, where the reference
// line goes, values to pixels, the tick step by width, and the area layout's limits.
#include "miratholm/tick/CTickChartWnd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "miratholm/tick/TickQuoteFields.h"

TEST(TickChartScales, KindsPositionsAndPixels) {
  struct Kind {
    int yScale, type, up, down, kind, sub;
    BOOL ok;
  } kinds[] = {
      {1, 1, 110, 90, 2, 1, TRUE},           // a stock with limits: the limits
      {1, 1, 0, 90, 3, 4, TRUE},             // without them: the day's range
      {1, 15, 0, 0, 3, 3, TRUE},             // type 15
      {2, 1, kTickNoValue, 90, 3, 3, TRUE},  // limits asked for, none set
      {2, 1, 110, 90, 2, 1, TRUE},
      {3, 2, 0, 0, 3, 4, TRUE},
      {4, 2, 0, 0, 4, 2, TRUE},
      {5, 12, 0, 0, 3, 3, TRUE},
      {7, 1, 110, 90, 7, 1, FALSE},          // a setting no calculation handles
  };
  for (const Kind& k : kinds) {
    int kind = 0, sub = 0;
    EXPECT_EQ(k.ok, TickPriceScaleKind(k.yScale, k.type, k.up, k.down, &kind, &sub)) << k.yScale << " " << k.type;
    EXPECT_EQ(k.kind, kind) << k.yScale << " " << k.type;
    EXPECT_EQ(k.sub, sub) << k.yScale << " " << k.type;
  }
  struct Position {
    int reference, top, bottom, position;
    int type = 0, decimals = 0;
  } positions[] = {{100, 110, 90, 1}, {100, 110, 95, 2}, {120, 110, 90, 3}, {kTickNoValue, 110, 90, 3}, {90, 110, 90, 3},
                   // Symbol type 9 with two decimals (u = 100): a bottom at u/10 counts it out.
                   {60, 110, 10, 2, 9, 2}, {60, 100, 10, 1, 9, 2}, {60, 100, 10, 2}, {60, 110, 11, 2, 9, 2},
                   {60, 109, 11, 1, 9, 2}, {10, 110, 10, 3, 9, 2}, {110, 110, 10, 3, 9, 2}, {kTickNoValue, 110, 10, 3, 9, 2}};
  for (const Position& p : positions)
    EXPECT_EQ(p.position, TickPricePosition(p.reference, p.top, p.bottom, p.type, p.decimals))
        << p.reference << " " << p.bottom << " type " << p.type;
  struct Pixel {
    int64_t v, min, max;
    int y;
  } pixels[] = {{90, 90, 110, 99}, {110, 90, 110, 0}, {100, 90, 110, 50}, {200, 90, 110, 0}, {0, 90, 110, 99}, {5, 5, 5, 0}};
  for (const Pixel& p : pixels) EXPECT_EQ(p.y, TickValueToY(p.v, p.min, p.max, 0, 100)) << p.v;
  struct Step {
    int width, step;
  } steps[] = {{100, 1}, {150, 2}, {200, 2}, {201, 4}, {0, 1}};
  for (const Step& s : steps) EXPECT_EQ(s.step, CTickChartWnd::TickStepForWidth(s.width)) << s.width;
}

// The tick axis's first shown tick: everything while the ticks fill less than four fifths of
// the plot; once they reach its right edge, the newest four fifths.
TEST(TickChartScales, TheTickAxisFirstTick) {
  struct Case {
    int n, width, step, first, want;
  } cases[] = {{100, 401, 2, -1, 0},   {300, 401, 2, 0, 141},  {300, 401, 2, -1, 140}, {330, 401, 2, 141, 141},
               {341, 401, 2, 141, 182}, {0, 401, 2, -1, -1},   {300, 0, 2, 141, -1},   {100, 401, 2, 141, 0},
               {200, 101, 1, 20, 121}};
  for (const Case& c : cases)
    EXPECT_EQ(c.want, CTickChartWnd::TickAxisFirstTick(c.n, c.width, c.step, c.first)) << c.n << " from " << c.first;
}

TEST(TickChartLayout, AreasOfTheChart) {
  TickChartLayout l;
  // With a digit font 12 pixels high, a plot 36 pixels wide draws a chart and one 35 wide not:
  // the plot is the client less 1 pixel at each side.
  EXPECT_TRUE(CalcTickChartLayout(RECT{0, 0, 38, 200}, 12, 30, 0, 20, 0, FALSE, 0, -1, &l));
  EXPECT_FALSE(CalcTickChartLayout(RECT{0, 0, 37, 200}, 12, 30, 0, 20, 0, FALSE, 0, -1, &l));
  EXPECT_EQ(0, l.pricePlot.right - l.pricePlot.left);
  // Too low: below a free band of 10 pixels, the plot would be lower than one text height.
  EXPECT_FALSE(CalcTickChartLayout(RECT{0, 0, 400, 2 + 10 + 12 + 2 * (12 / 2 + 3) + 11}, 12, 30, 0, 20, 0, FALSE, 0, -1, &l));
  ASSERT_TRUE(CalcTickChartLayout(RECT{0, 0, 400, 2 + 10 + 12 + 2 * (12 / 2 + 3) + 12}, 12, 30, 0, 20, 0, FALSE, 0, -1, &l));
  EXPECT_EQ(1 + 10 + 12 / 2 + 3, l.pricePlot.top);
  // Volume in an area of its own: a third of the plot below the price, both right of the labels.
  ASSERT_TRUE(CalcTickChartLayout(RECT{0, 0, 600, 400}, 12, 30, 1, 40, 30, FALSE, 0, -1, &l));
  const int H = l.volumePlot.bottom - l.pricePlot.top;
  EXPECT_EQ(H - H * 33 / 100, l.pricePlot.bottom - l.pricePlot.top);
  EXPECT_EQ(l.pricePlot.bottom, l.volumePlot.top);
  EXPECT_EQ(l.pricePlot.bottom + 12 / 2, l.priceLabels.bottom);
  EXPECT_EQ(l.priceLabels.bottom, l.volumeLabels.top);
  EXPECT_EQ(1 + 40 + 3, l.pricePlot.left);
  EXPECT_EQ(600 - 1 - 3, l.pricePlot.right);
  // The label column is the wider labels' width; each band is its own labels' width at its
  // right edge.
  struct Band {
    int price, volume;
  } bands[] = {{40, 30}, {30, 40}, {35, 35}};
  for (const Band& b : bands) {
    TickChartLayout v;
    ASSERT_TRUE(CalcTickChartLayout(RECT{0, 0, 600, 400}, 12, 30, 1, b.price, b.volume, FALSE, 0, -1, &v));
    const int col = 1 + std::max(b.price, b.volume);
    EXPECT_EQ(col + 3, v.pricePlot.left) << b.price << " " << b.volume;
    EXPECT_EQ(col - b.price, v.priceLabels.left) << b.price << " " << b.volume;
    EXPECT_EQ(col - b.volume, v.volumeLabels.left) << b.price << " " << b.volume;
    EXPECT_EQ(col, v.priceLabels.right);
    EXPECT_EQ(col, v.volumeLabels.right);
  }
  EXPECT_EQ(400 - 1, l.timeAxis.bottom);
  EXPECT_EQ(l.pricePlot.left - 15, l.timeAxis.left);
  // Overlaid volume takes the lower half of the price plot, its height rounded down; the CDP
  // column comes off the right.
  for (int height : {400, 401}) {
    ASSERT_TRUE(CalcTickChartLayout(RECT{0, 0, 600, height}, 12, 30, 2, 40, 30, TRUE, 9, -1, &l));
    const int plotHeight = l.pricePlot.bottom - l.pricePlot.top;
    EXPECT_EQ(plotHeight / 2, l.volumePlot.bottom - l.volumePlot.top) << height;
    EXPECT_EQ(l.pricePlot.bottom, l.volumePlot.bottom);
  }
  ASSERT_TRUE(CalcTickChartLayout(RECT{0, 0, 600, 400}, 12, 30, 2, 40, 30, TRUE, 9, -1, &l));
  EXPECT_EQ(591, l.cdp.left);
  EXPECT_EQ(l.pricePlot.top, l.cdp.top);
  EXPECT_EQ(l.pricePlot.bottom, l.cdp.bottom);
  EXPECT_EQ(591 - 1 - 3, l.pricePlot.right);
}

// The quote-state title is three times the font's height unless that would not fit across the
// chart: then each character gets the chart's width shared out.
TEST(TickChartTitle, FontHeightFitsTheChart) {
  struct Case {
    int h, n, width, want;
  } cases[] = {{-12, 10, 200, -20}, {-12, 10, 400, -36}, {-12, 10, 360, -36}, {-12, 0, 10, -36}, {-12, 4, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.want, TickTitleFontHeight(c.h, c.n, c.width)) << c.n << " " << c.width;
}

// The time axis labels a night session's hours after midnight as the clock shows them.
TEST(TickChartTimeAxis, LabelsPastMidnightReadFromZero) {
  struct Case {
    unsigned secs;
    const char* text;
  } cases[] = {{32400, "09:00"}, {86399, "23:59"}, {86400, "00:00"}, {86400 + 2 * 3600 + 30 * 60, "02:30"}, {0, "00:00"}};
  for (const Case& c : cases) EXPECT_STREQ(c.text, TickAxisTimeText(c.secs)) << c.secs;
}

// The tick-by-tick axis labels a tick where the minute changes, centred on it, leaves out a
// label that would crowd the previous drawn one (the minute still moves on), stops at the first
// that would run over the right edge, and marks every label but one at the first shown tick;
// a first tick at "00:00" gets no label.
TEST(TickChartTimeAxis, TickByTickLabelsFollowTheMinuteAndKeepTheirGap) {
  const unsigned t0 = 9 * 3600;
  const std::vector<unsigned> times = {t0,       t0 + 5,   t0 + 60,  t0 + 120, t0 + 180, t0 + 240,
                                       t0 + 270, t0 + 300, t0 + 360, t0 + 420, t0 + 1800};
  const std::vector<TickSecsAxisLabel> got = TickSecsAxisLabels(times, 1, 10, 30, 6, 100);
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(0, got[0].tick);
  EXPECT_EQ(1, got[0].x);
  EXPECT_EQ(-14, got[0].left);
  EXPECT_STREQ("09:00", got[0].text);
  EXPECT_FALSE(got[0].marked);
  EXPECT_EQ(5, got[1].tick);  // 09:01 to 09:03 crowd the first label
  EXPECT_EQ(51, got[1].x);
  EXPECT_EQ(36, got[1].left);
  EXPECT_STREQ("09:04", got[1].text);
  EXPECT_TRUE(got[1].marked);
  const std::vector<TickSecsAxisLabel> wide = TickSecsAxisLabels(times, 1, 10, 30, 6, 1000);
  ASSERT_EQ(3u, wide.size()) << "with room on the right the last tick is labelled too";
  EXPECT_STREQ("09:30", wide[2].text);
  const std::vector<TickSecsAxisLabel> night = TickSecsAxisLabels({86400, 86430, 86460}, 1, 40, 30, 6, 400);
  ASSERT_EQ(1u, night.size());
  EXPECT_EQ(2, night[0].tick);
  EXPECT_STREQ("00:01", night[0].text);
  EXPECT_TRUE(night[0].marked);
}

// An index prints fewer decimals the more digits its base price has beyond four; the base is the
// lower of the reference and the range's high, the high alone without a reference.
TEST(TickChartIndexPrice, DecimalsFollowTheSymbolAndTheSizeOfThePrice) {
  constexpr int kNone = static_cast<int>(0x80000000u);
  const struct {
    int value, decimals, reference, high;
    BOOL oneMore;
    const char* text;
  } cases[] = {
      {1234567, 2, 1230000, 1250000, FALSE, "12346"},    // 7 digits: 3 beyond four, more than 2 decimals
      {1234567, 2, 1230000, 1250000, TRUE, "12345.7"},   // one decimal more
      {123456, 4, 120000, 130000, FALSE, "12.35"},       // 6 digits: 4 - 2 decimals
      {123456, 4, 120000, 130000, TRUE, "12.346"},
      {123456, 4, 200000, 99999, FALSE, "12.346"},      // the high is the lower: 5 digits, 3 decimals
      {123456, 4, kNone, 1300, FALSE, "12.3456"},       // no reference: the high's 4 digits
      {9876, 2, 9000, 9900, FALSE, "98.76"},            // four digits or fewer: all decimals
      {5000, 0, 4000, 6000, FALSE, "5000"},
      {5000, 0, 4000, 6000, TRUE, "5000.0"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(c.text, FormatIndexPriceText(c.value, c.decimals, c.reference, c.high, c.oneMore))
        << c.value << " " << c.decimals << " " << c.reference << " " << c.high;
}

// The automatic price range of a reference price of 100.00 with a step of 0.05: round
// percentage bands, bands balanced around the reference, a flat day opened by one step.
TEST(TickChartRange, AutomaticKindsWidenTheDataRange) {
  TickPriceSteps steps;
  steps.stepAt = [](int) { return 5; };
  steps.atOrAbove = [](int v) { return (v + 4) / 5 * 5; };
  steps.above = [](int p) { return p / 5 * 5 + 5; };
  struct Case {
    int kind, up, down;
    int64_t high, low, wantHigh, wantLow;
  } cases[] = {
      {2, 0, 0, 10300, 9800, 10500, 9500},
      {2, 10400, 9600, 10300, 9800, 10400, 9600},  // within the day's limits
      {3, 0, 0, 10300, 9800, 10400, 9600},
      {3, 0, 0, 10000, 10000, 10050, 9950},
      {4, 0, 0, 5000, 5000, 5005, 4995},
      {4, 0, 0, 5100, 5000, 5100, 5000},
  };
  for (const Case& c : cases) {
    int64_t high = c.high, low = c.low;
    const int r = c.kind == 4 ? 5000 : 10000;
    ASSERT_TRUE(TickAutoPriceRange(c.kind, r, c.up, c.down, steps, &high, &low)) << c.kind;
    EXPECT_EQ(c.wantHigh, high) << c.kind << " " << c.high;
    EXPECT_EQ(c.wantLow, low) << c.kind << " " << c.high;
  }
  int64_t high = 1, low = 1;
  EXPECT_FALSE(TickAutoPriceRange(1, 10000, 0, 0, steps, &high, &low));
}
