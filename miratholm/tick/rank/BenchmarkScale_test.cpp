// The benchmark chart's sessions, time axis, ranges, mappings and labels.
#include "miratholm/tick/rank/BenchmarkScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Whole ticks of 5 everywhere.
BenchPriceSteps Fives() {
  BenchPriceSteps s;
  s.spread = [](long) { return 5L; };
  s.atOrAbove = [](long v) { return (v + 4) / 5 * 5; };
  s.atOrBelow = [](long v) { return v / 5 * 5; };
  s.above = [](long v) { return v / 5 * 5 + 5; };
  return s;
}
}  // namespace

TEST(BenchmarkScale, SessionsExtendTheLastSessionOnly) {
  BenchSessions a = BenchLoadSessions(9001330, 0, false);
  EXPECT_EQ(32400, a.start1);
  EXPECT_EQ(49020, a.end1);
  EXPECT_EQ(0, a.start2);
  EXPECT_EQ(0, a.end2);
  EXPECT_EQ(49200, BenchLoadSessions(9001330, 0, true).end1);
  BenchSessions b = BenchLoadSessions(8451345, 15000500, false);
  EXPECT_EQ(13 * 3600 + 45 * 60, b.end1);
  EXPECT_EQ(15 * 3600, b.start2);
  EXPECT_EQ((7 + 5 * 60) * 60, b.end2);
}

TEST(BenchmarkScale, TimesMapOntoTheSessionsLaidEndToEnd) {
  const BenchSessions one = BenchLoadSessions(9001330, 0, false);
  EXPECT_EQ(10, BenchTimeToX(one, 0, 10, 101));  // before the open: the left edge
  EXPECT_EQ(110, BenchTimeToX(one, 86000, 10, 101));
  EXPECT_EQ(10 + 100 * 3600 / (49020 - 32400), BenchTimeToX(one, 36000, 10, 101));
  BenchSessions two{9 * 3600, 13 * 3600, 12 * 3600, 14 * 3600};  // 3 hours, then 1 hour
  EXPECT_EQ(75, BenchTimeToX(two, 12 * 3600, 0, 101));
  EXPECT_EQ(75, BenchTimeToX(two, 12 * 3600 + 1800, 0, 101));  // the break stands still
  EXPECT_EQ(75, BenchTimeToX(two, 13 * 3600, 0, 101));
  EXPECT_EQ(100, BenchTimeToX(two, 14 * 3600, 0, 101));
  EXPECT_EQ(0, BenchTimeToX(BenchSessions{}, 40000, 0, 101));  // not loaded
}

TEST(BenchmarkScale, PercentStepsAroundTheReference) {
  const BenchPriceSteps s = Fives();
  const struct {
    long top, bottom, wantTop, wantBottom;
  } cases[] = {{10295, 9900, 10500, 9500},   // 295 + one tick of 5 = 300: 5 %
               {10495, 10000, 10700, 9300},  // exactly 500: 7 %
               {70000, 10000, 70000, 10000}};  // beyond 500 %: the extremes stay
  for (const auto& c : cases) {
    long top = c.top, bottom = c.bottom;
    EXPECT_TRUE(BenchExpandByPercentStep(10000, &top, &bottom, s));
    EXPECT_EQ(c.wantTop, top) << c.top;
    EXPECT_EQ(c.wantBottom, bottom) << c.top;
  }
}

TEST(BenchmarkScale, RangesHoldTheReferenceAndEveryPrice) {
  const BenchPriceSteps s = Fives();
  for (int type : {1, 2, 6, 30}) {
    for (int scale : {1, 2, 3, 4, 5}) {
      BenchRangeInput in;
      in.symbolType = type;
      in.yScale = scale;
      in.reference = 10000;
      in.prices = {10050, 9980, 10120, 0, kBenchNoValue};
      long top = 0, bottom = 0;
      if (!BenchCalcRange(in, s, &top, &bottom)) continue;
      EXPECT_GT(top, bottom) << type << "/" << scale;
      EXPECT_LE(bottom, 10000) << type << "/" << scale;
      EXPECT_GE(top, 10000) << type << "/" << scale;
      if (scale != 4) {
        EXPECT_GE(top, 10120) << type << "/" << scale;
      }
    }
  }
  // With both limits YScale 2 is the limits themselves; without a reference there is no range.
  BenchRangeInput lim;
  lim.symbolType = 1;
  lim.yScale = 2;
  lim.reference = 10000;
  lim.upLimit = 11000;
  lim.downLimit = 9000;
  long top = 0, bottom = 0;
  ASSERT_TRUE(BenchCalcRange(lim, s, &top, &bottom));
  EXPECT_EQ(11000, top);
  EXPECT_EQ(9000, bottom);
  lim.reference = kBenchNoValue;
  lim.yScale = 3;
  EXPECT_FALSE(BenchCalcRange(lim, s, &top, &bottom));
}

// An index's range runs over whole units of its bottom's fourth digit from the left; a scale
// setting of no known number gives no range.
TEST(BenchmarkScale, IndexRangesRunOverWholeUnits) {
  const BenchPriceSteps s = Fives();
  const struct {
    int type, scale;
    long reference, unit;
  } cases[] = {{2, 1, 12345, 10}, {15, 5, 12345, 10}, {3, 5, 1234565, 1000}};
  for (const auto& c : cases) {
    BenchRangeInput in;
    in.symbolType = c.type;
    in.yScale = c.scale;
    in.reference = c.reference;
    in.prices = {c.reference + c.reference / 200, c.reference - c.reference / 300};
    long top = 0, bottom = 0;
    ASSERT_TRUE(BenchCalcRange(in, s, &top, &bottom)) << c.type << " " << c.reference;
    EXPECT_EQ(0, top % c.unit) << c.type << " " << top;
    EXPECT_EQ(0, bottom % c.unit) << c.type << " " << bottom;
    EXPECT_LT(bottom, c.reference);
    EXPECT_GT(top, c.reference);
  }
  BenchRangeInput none;
  none.symbolType = 2;
  none.yScale = 6;
  none.reference = 10000;
  long top = 1, bottom = 1;
  EXPECT_FALSE(BenchCalcRange(none, s, &top, &bottom));
}

TEST(BenchmarkScale, MappingsAndLabels) {
  EXPECT_EQ(99, BenchValueToY(100, 100, 200, 0, 100));
  EXPECT_EQ(0, BenchValueToY(200, 100, 200, 0, 100));
  EXPECT_EQ(0, BenchValueToY(500, 100, 200, 0, 100));  // clamped
  int y = 0, split = 0;
  // Twice as much room above the reference as below: the split two thirds down.
  ASSERT_TRUE(BenchSplitY(150, 100, 250, 150, 0, 100, &y, &split));
  EXPECT_EQ(66, split);
  EXPECT_EQ(split, y);
  ASSERT_TRUE(BenchSplitY(100, 100, 250, 150, 0, 100, &y, &split));
  EXPECT_EQ(99, y);
  EXPECT_FALSE(BenchSplitY(100, 100, 250, 100, 0, 100, &y, &split));
}

// A fixed percent band: the exact band is the reference plus and minus the percent; the plot of
// a snapped range narrower than the band covers only the range's part of it.
TEST(BenchmarkScale, TheSnappedRangeTakesItsPartOfTheExactBand) {
  long top = 0, bottom = 0;
  ASSERT_TRUE(BenchExactPercentBand(10000, 5, 1, Fives(), &top, &bottom));
  EXPECT_EQ(10500, top);
  EXPECT_EQ(9500, bottom);
  EXPECT_FALSE(BenchExactPercentBand(kBenchNoValue, 5, 1, Fives(), &top, &bottom));
  struct Case {
    long top, bottom;
    int plotTop, plotBottom;
  } cases[] = {{10450, 9550, 5, 97}, {10500, 9500, 0, 101}};
  for (const Case& c : cases) {
    int t = 0, b = 101;
    BenchFitPlotToBand(c.top, c.bottom, 10500, 9500, &t, &b);
    EXPECT_EQ(c.plotTop, t) << c.top;
    EXPECT_EQ(c.plotBottom, b) << c.top;
  }
}

// The four label forms: plain ticks up from the bottom and the top; type 17 whole tens; split
// at the reference ticks either side with both ends; an index's unit steps at double spacing;
// an index plain and type 17 split have none.
TEST(BenchmarkScale, AxisLabelsTakeTheFormOfMappingAndSymbol) {
  struct Case {
    const char* what;
    long top, bottom, reference;
    int type, yScale;
    std::vector<long> want;
  } cases[] = {
      {"plain ticks", 10500, 10000, 9900, 1, 1,
       {10000, 10065, 10130, 10195, 10260, 10325, 10390, 10455, 10500}},
      {"type 17 tens", 30500, 30000, 29000, 17, 1,
       {30000, 30060, 30120, 30180, 30240, 30300, 30360, 30420, 30480}},
      {"index plain", 10500, 10000, 9900, 2, 1, {}},
      {"split ticks", 10500, 9500, 10000, 1, 1, {10000, 10130, 10260, 10390, 10500, 9870, 9740, 9610, 9500}},
      {"index split", 1050000, 950000, 1000000, 15, 1,
       {1000000, 1013000, 1026000, 1039000, 1050000, 987000, 974000, 961000, 950000}},
      {"type 17 split", 30500, 29500, 30000, 17, 1, {}},
      {"one price, percent band", 10000, 10000, 10000, 1, 4, {10000}},
      {"one price", 10000, 10000, 10000, 1, 1, {}},
  };
  for (const Case& c : cases) {
    BenchLabelInput in;
    in.top = c.top;
    in.bottom = c.bottom;
    in.reference = c.reference;
    in.symbolType = c.type;
    in.decimals = 3;
    in.yScale = c.yScale;
    in.plotTop = 0;
    in.plotBottom = 300;
    in.labelHeight = 14;
    EXPECT_EQ(c.want, BenchAxisLabels(in, Fives())) << c.what;
  }
  // An index drops a decimal for each digit of its unit.
  EXPECT_EQ("10130", BenchIndexLabelText(1013000, 1000000, 1050000, 2));
  EXPECT_EQ("101.3", BenchIndexLabelText(1013000, 1000000, 1050000, 4));
  EXPECT_EQ("98.76", BenchIndexLabelText(9876, 9900, 10000, 2));
}

// The axis kind: Chart 3 the tick axis, 2 the time axis; otherwise symbol type 17 (not the
// "TWD.FX" rate) on ticks. The step per deal follows the client width.
TEST(BenchmarkTickAxis, AxisKindAndStep) {
  struct Case {
    int chart, type;
    const char* id;
    bool ticks;
  } cases[] = {{3, 1, "2330.TW", true},  {2, 17, "USD.FX", false}, {1, 17, "USD.FX", true},
               {1, 17, "twd.fx", false}, {1, 1, "2330.TW", false}, {0, 17, "JPY.FX", true}};
  for (const Case& c : cases) EXPECT_EQ(c.ticks, BenchUsesTickAxis(c.chart, c.type, c.id)) << c.chart << c.id;
  const int widths[][2] = {{0, 1}, {100, 1}, {101, 2}, {200, 2}, {201, 4}};
  for (const auto& w : widths) EXPECT_EQ(w[1], BenchPixelsPerTick(w[0])) << w[0];
  EXPECT_EQ(11, BenchTickToX(5, 0, 0, 2));
  EXPECT_EQ(1, BenchTickToX(5, 10, 0, 2)) << "before the first shown deal";
}

// Deals fill the plot up to its right edge; then the view jumps so that the newest deal stands
// at 80 % of the width (a plot of 101 pixels at 1 pixel per deal holds 100, 79 fill 80 %).
TEST(BenchmarkTickAxis, TheWindowFillsThenJumpsToEightyPercent) {
  struct Case {
    int n, first, width, pixels, updated, kept;
  } cases[] = {
      {50, -1, 101, 1, 0, 0},     // fewer than 80 %: from the first deal
      {90, -1, 101, 1, 10, 10},   // first look at many deals: the newest at 80 %
      {95, 0, 101, 1, 0, 0},      // still inside the plot
      {100, 0, 101, 1, 21, 21},   // the plot is full: jump
      {100, 21, 101, 1, 21, 21},  // after the jump nothing moves
      {150, 21, 101, 1, 71, 71},  // full again
      {50, 60, 101, 1, 0, 0},     // fewer deals than the first shown (a new day)
      {90, -1, 0, 1, -1, -1},     // no plot
      {200, -1, 201, 2, 120, 120},
  };
  for (const Case& c : cases) {
    const int f = BenchUpdateFirstTick(c.n, c.first, c.width, c.pixels);
    EXPECT_EQ(c.updated, f) << c.n << "/" << c.first;
    EXPECT_EQ(c.kept, BenchKeepLastTickVisible(c.n, f, c.width, c.pixels)) << c.n << "/" << c.first;
  }
  EXPECT_EQ(50, BenchKeepLastTickVisible(150, 10, 101, 1)) << "the newest deal back inside";
}

// On the tick axis the range covers the shown deals only; symbol type 17 runs over whole tens
// of ticks, at least two of them.
TEST(BenchmarkTickAxis, RangeOfTheShownDealsAndTypeSeventeen) {
  BenchRangeInput in;
  in.symbolType = 1;
  in.yScale = 3;  // data range by ticks
  in.reference = 10000;
  in.prices = {9000, 9100, 10400, 10500};
  long top = 0, bottom = 0;
  ASSERT_TRUE(BenchCalcRange(in, Fives(), &top, &bottom));
  EXPECT_LE(bottom, 9000);
  in.firstShown = 2;
  ASSERT_TRUE(BenchCalcRange(in, Fives(), &top, &bottom));
  EXPECT_GT(bottom, 10000) << "the reference is not kept inside from a later deal";
  EXPECT_GE(top, 10500);
  long t = 1003, b = 998;
  ASSERT_TRUE(BenchExpandByTick(&t, &b, Fives(), 17));
  EXPECT_EQ(1050, t);
  EXPECT_EQ(950, b) << "tens of ticks (50), widened to two of them";
  t = 1200, b = 1000;
  ASSERT_TRUE(BenchExpandByTick(&t, &b, Fives(), 17));
  EXPECT_EQ(1250, t);
  EXPECT_EQ(950, b) << "a bottom on a multiple goes one ten lower";
}

// Three cells side by side when they fit with a digit between them, else as many as fit with a
// pixel between them (widened up to a digit), the next one squeezed to the right edge.
TEST(BenchmarkTables, CellsShareTheWidth) {
  const struct {
    int W, T, V, digit;
    int count, width, gap;
    std::vector<std::pair<int, int>> boxes;  // left and right of each cell drawn
  } cases[] = {
      {320, 40, 50, 7, 3, 102, 7, {{0, 102}, {109, 211}, {218, 320}}},
      {250, 40, 50, 7, 2, 90, 7, {{0, 90}, {97, 187}, {194, 250}}},
      {182, 40, 50, 7, 2, 90, 2, {{0, 90}, {92, 182}}},
      {120, 40, 50, 7, 1, 90, 1, {{0, 90}, {91, 120}}},
      {60, 40, 50, 7, 0, 90, 1, {{0, 60}}},
  };
  for (const auto& c : cases) {
    const BenchCells cells = BenchLayoutCells(c.W, c.T, c.V, c.digit);
    EXPECT_EQ(c.count, cells.count) << c.W;
    EXPECT_EQ(c.width, cells.width) << c.W;
    EXPECT_EQ(c.gap, cells.gap) << c.W;
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < 3; ++i) {
      int l = 0, r = 0;
      if (BenchCellBox(cells, i, 0, c.W, &l, &r)) got.emplace_back(l, r);
    }
    EXPECT_EQ(c.boxes, got) << c.W;
  }
}
