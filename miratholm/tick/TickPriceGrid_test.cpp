// The price axis's labelled values by scheme, the grid-step rules and the split price mapping.
#include "miratholm/tick/TickPriceGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(TickPriceGrid, GridStepsWidenToTheLineLimit) {
  struct Case {
    int count, n, base, maxLines, span;
    BOOL ok;
    int bySpan, byCount;
  };
  const Case cases[] = {
      {100, 5, 1, 7, 100, TRUE, 20, 20},    // fits: ceil(count / n) units
      {10, 3, 1, 3, 10, TRUE, 4, 4},        // rounded up
      {100, 50, 1, 3, 100, TRUE, 32, 32},   // far too many lines: scaled by lines / maxLines
      {5, 5, 10, 3, 50, TRUE, 20, 20},      // a few too many: one base unit more
      {8, 8, 10, 3, 80, TRUE, 30, 20},      // the whole-range rule counts one line fewer
      {0, 4, 10, 3, 80, FALSE, 0, 0},       // no step
      {8, 0, 10, 3, 5, FALSE, 0, 0},        // a step wider than the span
  };
  for (const Case& c : cases) {
    int s = 0;
    EXPECT_EQ(TickGridStepBySpan(c.count, c.n, c.base, c.maxLines, c.span, &s), c.ok) << c.count << "/" << c.n;
    if (c.ok) {
      EXPECT_EQ(s, c.bySpan) << c.count << "/" << c.n;
    }
    s = 0;
    EXPECT_EQ(TickGridStepByCount(c.count, c.n, c.base, c.maxLines, c.span, &s), c.ok) << c.count << "/" << c.n;
    if (c.ok) {
      EXPECT_EQ(s, c.byCount) << c.count << "/" << c.n;
    }
  }
}

TEST(TickPriceGrid, HelpersCountLabelLinesAndDigits) {
  int n = -9;
  EXPECT_TRUE(TickLabelCountInRange(0, 101, 12, &n));
  EXPECT_EQ(n, 7);
  EXPECT_TRUE(TickLabelCountInRange(0, 10, 12, &n));  // (10 - 6 - 1) / 13 = 0: none, but not negative
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(TickLabelCountInRange2(0, 10, 12, &n));
  EXPECT_FALSE(TickLabelCountInRange(10, 0, 12, &n));
  EXPECT_EQ(TickTwoThirdsDown(0, 300), 200);
  EXPECT_EQ(TickDigitCount(0), 0);
  EXPECT_EQ(TickDigitCount(14814), 5);
  int e = -1;
  EXPECT_EQ(TickPowerStepOf(9999, &e), 1);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(TickPowerStepOf(1234567, &e), 1000);
  EXPECT_EQ(e, 3);
  EXPECT_EQ(TickPriceScaleClass(2), 1);
  EXPECT_EQ(TickPriceScaleClass(15), 1);
  EXPECT_EQ(TickPriceScaleClass(17), 2);
  EXPECT_EQ(TickPriceScaleClass(9), 0);
}

TEST(TickPriceGrid, SplitMappingPutsTheReferenceAtTheSplit) {
  // A reference in the middle of the range halves the area.
  const int y = TickSplitY(0, 101, 200, 100, 150, 0);
  EXPECT_EQ(y, 50);
  auto at = [&](int v, BOOL linear) { return TickSplitPriceToY(v, 0, y + 1, y, 101, 150, 200, 100, linear); };
  EXPECT_EQ(at(200, FALSE), 0);
  EXPECT_EQ(at(150, FALSE), 50);
  EXPECT_EQ(at(125, FALSE), 75);
  EXPECT_EQ(at(100, FALSE), 100);
  EXPECT_EQ(at(175, TRUE), 13);  // linear: on the upper rectangle alone
  EXPECT_EQ(TickSplitPriceToY(120, 7, 51, 50, 101, 120, 120, 120, FALSE), 7);  // high = low: the top
  // Symbol type 9 caps the part above at five times the part below.
  EXPECT_EQ(TickSplitY(0, 101, 700, 100, 150, 9), 83);
  EXPECT_EQ(TickSplitY(0, 101, 700, 100, 150, 0), 91);
}

TEST(TickPriceGrid, EachSchemeLabelsItsAxis) {
  TickPriceRules unit;
  unit.step = [](int) { return 1; };
  unit.checkUpper = [](int v) { return v; };
  unit.checkLower = [](int v) { return v; };
  // A ladder of fives above 100 and ones below; valid prices are on the ladder.
  TickPriceRules ladder;
  ladder.step = [](int v) { return v >= 100 ? 5 : 1; };
  ladder.checkUpper = [](int v) { return v >= 100 ? (v + 4) / 5 * 5 : v; };
  ladder.checkLower = [](int v) { return v >= 100 ? v / 5 * 5 : v; };
  struct Case {
    const char* name;
    std::vector<int> got, want;
  };
  const Case cases[] = {
      {"split", TickSplitGrid(0, 201, 12, 110, 90, 100, 0, unit), {100, 102, 104, 106, 108, 110, 97, 94, 90}},
      {"split low", TickSplitGrid(0, 61, 12, 110, 90, 100, 0, unit), {100, 110, 90}},
      // On a linear axis over the whole area the labels below the reference stay.
      {"split linear", TickSplitGrid(0, 201, 12, 110, 90, 100, 0, unit, TRUE), {100, 102, 104, 106, 108, 110, 97, 94, 90}},
      {"split ladder", TickSplitGrid(0, 201, 12, 150, 90, 100, 0, ladder), {100, 110, 120, 130, 140, 150, 95, 90}},
      {"index", TickIndexGrid(0, 201, 12, 12000, 11400, 11696, 2),
       {11700, 11780, 11860, 11940, 12000, 11620, 11540, 11460, 11400}},
      {"index linear", TickIndexGrid(0, 201, 12, 12000, 11400, 11696, 2, TRUE),
       {11700, 11780, 11860, 11940, 12000, 11620, 11540, 11460, 11400}},
      {"decimal", TickDecimalGrid(0, 201, 12, 10500, 10003, 4),
       {10010, 10060, 10110, 10160, 10210, 10260, 10310, 10360, 10410, 10460}},
      {"decimal fine", TickDecimalGrid(0, 201, 12, 150000, 100000, 6),
       {100000, 106000, 112000, 118000, 124000, 130000, 136000, 142000, 148000}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_LE(c.got.size(), 10u) << c.name;
  }
}

TEST(TickPriceGrid, OverlaidVolumesStartTwoThirdsDownOrAtTheDecimalSchemesFirstValue) {
  struct Case {
    int scaleClass;
    std::vector<int> grid;
    int high, low, want;
  } cases[] = {
      {0, {100, 110, 90}, 110, 90, 201},   // two thirds down 0 .. 301
      {1, {100, 200}, 200, 50, 201},
      {2, {10010, 10060, 10110}, 10500, 10003, 201},
      {2, {10010, 10060}, 10500, 10003, 296},  // two values: at the first
      {2, {10000, 10060}, 10500, 10000, 201},  // the first value is low
      {2, {0, 60}, 500, 0, 201},               // low is 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.want, TickRefLineY(c.scaleClass, 0, 301, c.grid, c.high, c.low)) << c.scaleClass << " " << c.grid.size();
}

// A percent band on valid prices stays within p percent of the reference; the exact band does not
// snap. Many-decimal prices round out to whole ten-tick multiples, twenty ticks tall at least.
TEST(TickPriceGrid, PercentBandsAndTenTickRounding) {
  struct Band {
    int r, percent, step;
    BOOL exact, ok;
    int high, low;
  };
  const Band bands[] = {
      {10000, 7, 5, FALSE, TRUE, 10700, 9300},  // the band ends are valid prices
      {10003, 7, 5, FALSE, TRUE, 10700, 9305},  // stepped inside the band at both ends
      {10003, 7, 5, TRUE, TRUE, 10703, 9302},   // exact: truncated, not snapped
      {12, 100, 10, FALSE, TRUE, 20, 0},         // ticks coarse against the price
      {0, 7, 5, FALSE, FALSE, 0, 0},             // no reference
  };
  for (const Band& b : bands) {
    int high = 0, low = 0;
    const int step = b.step;
    EXPECT_EQ(b.ok, TickPercentRange(b.r, b.percent, b.exact, [step](int) { return step; }, &high, &low)) << b.r;
    if (!b.ok) continue;
    EXPECT_EQ(b.high, high) << b.r << " exact " << b.exact;
    EXPECT_EQ(b.low, low) << b.r << " exact " << b.exact;
  }
  struct Round {
    int high, low, wantHigh, wantLow;
  };
  const Round rounds[] = {
      {1234, 1201, 1240, 1200},  // out to the multiples of ten ticks
      {1230, 1220, 1240, 1210},  // an end already on a multiple moves one further
      {1225, 1224, 1235, 1215},  // too narrow: half a multiple more each side
      {6, 5, 15, 0},             // never below 0
  };
  for (const Round& r : rounds) {
    int high = r.high, low = r.low;
    TickRoundRangeForType17([](int) { return 1; }, &high, &low);
    EXPECT_EQ(r.wantHigh, high) << r.high << "/" << r.low;
    EXPECT_EQ(r.wantLow, low) << r.high << "/" << r.low;
  }
}

}  // namespace

// The split axis maps prices as the linear one does but for symbol type 9, whose ratio above the
// reference is held at 5: there a reference at the low keeps the lowest sixth of the area below
// it, and the prices map onto the rows above, and back.
TEST(TickPriceGrid, TheSplitAxisOfType9KeepsASixthBelowTheReference) {
  struct Case {
    int high, low, ref, type;
    BOOL differs;
  } cases[] = {{200, 100, 100, 9, TRUE},  {200, 100, 110, 9, TRUE},  {200, 100, 150, 9, FALSE},
               {200, 100, 100, 1, FALSE}, {200, 100, 250, 9, FALSE}, {100, 100, 100, 9, FALSE}};
  for (const Case& c : cases)
    EXPECT_EQ(c.differs, TickSplitDiffersFromLinear(c.high, c.low, c.ref, c.type)) << c.ref << " " << c.type;
  // 601 rows: the split at 600 x 5 / 6.
  EXPECT_EQ(500, TickSplitY(0, 601, 200, 100, 100, 9));
  struct Point {
    int price, y;
  } points[] = {{200, 0}, {150, 250}, {100, 500}};
  for (const Point& p : points) {
    EXPECT_EQ(p.y, TickAxisSplitPriceToY(p.price, 0, 601, 200, 100, 100, 9)) << p.price;
    EXPECT_DOUBLE_EQ(p.y, TickAxisSplitPriceToYDouble(p.price, 0, 601, 200, 100, 100, 9)) << p.price;
    EXPECT_DOUBLE_EQ(p.price, TickAxisSplitYToPrice(p.y, 0, 601, 200, 100, 100, 9)) << p.y;
  }
  // A reference above the low: its price at the split, the low at the bottom row.
  EXPECT_EQ(500, TickAxisSplitPriceToY(110, 0, 601, 200, 100, 110, 9));
  EXPECT_EQ(600, TickAxisSplitPriceToY(100, 0, 601, 200, 100, 110, 9));
  EXPECT_DOUBLE_EQ(105, TickAxisSplitYToPrice(550, 0, 601, 200, 100, 110, 9));
}
