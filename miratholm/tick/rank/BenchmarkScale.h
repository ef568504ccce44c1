// The benchmark chart's arithmetic, apart from its window: the trading sessions of its time axis
// and the mapping of a time onto it, the value range of a day's prices under the scale rules
// (by percent steps for indices, by a percent table or by ticks for the others, the limits, or a
// fixed percent band), the mapping of values onto the plot, plain or split at the reference
// price, and the value labels. Prices are the stock key's scaled integers.
#pragma once
#include <functional>
#include <string>
#include <vector>

constexpr long kBenchNoValue = static_cast<long>(static_cast<int>(0x80000000));

// The symbol's price steps (CStockAttr): the tick at a price, the nearest valid price at or
// above and at or below a value, and the next valid price above one.
struct BenchPriceSteps {
  std::function<long(long)> spread;
  std::function<long(long)> atOrAbove;
  std::function<long(long)> atOrBelow;
  std::function<long(long)> above;
  // The bounds of a padded range: the valid price at or above (below) a value that may lie below
  // zero; atOrAbove / atOrBelow when not given.
  std::function<long(long)> boundAbove;
  std::function<long(long)> boundBelow;
};

// Seconds of day; a missing second session has start and end 0; -1 before they are loaded.
struct BenchSessions {
  int start1 = -1, start2 = -1, end1 = -1, end2 = -1;
};
// Sessions from the stock key's HHMMhhmm trade times; the last session is extended by 10
// minutes (longExtra) or 7.
BenchSessions BenchLoadSessions(int trade0, int trade1, bool longExtra);
// x of a time on an axis of `width` pixels from `left`, the sessions laid end to end.
int BenchTimeToX(const BenchSessions& s, int t, int left, int width);

// ---- The tick axis: every deal one step of 1, 2 or 4 pixels ----
// The tick settings' Chart 3 asks for the tick axis, 2 for the time axis; any other value gives
// the tick axis to symbol type 17 (except the "TWD.FX" rate) and the time axis to the rest.
bool BenchUsesTickAxis(int chart, int symbolType, const std::string& id);
// Pixels per deal for a client width: 1 up to 100 pixels, 4 above 200, else 2 (1 when empty).
int BenchPixelsPerTick(int width);
// The first shown deal of n on a plot `width` pixels wide: deals fill the plot up to its right
// edge, then the view jumps so that the newest deal stands at 80 % of the width; -1 without room.
int BenchUpdateFirstTick(int n, int first, int width, int pixels);
// The first shown deal moved on so far that the newest deal stays inside the plot.
int BenchKeepLastTickVisible(int n, int first, int width, int pixels);
// x of deal i: one step per deal from the plot's left + 1 (a deal before the first shown one
// stands at left + 1).
int BenchTickToX(int i, int first, int left, int pixels);

// 1 limits, 2 percent steps (indices), 3 percent table, 4 ticks.
int BenchScaleKind(int symbolType, bool limitsValid);
bool BenchExpandByPercentStep(long r, long* top, long* bottom, const BenchPriceSteps& steps);
bool BenchExpandByPercentTable(long r, long* top, long* bottom, const BenchPriceSteps& steps);
// Kind 4; symbol type 17's range is then widened to whole tens of ticks.
bool BenchExpandByTick(long* top, long* bottom, const BenchPriceSteps& steps, int symbolType = 0);

struct BenchRangeInput {
  int symbolType = 0;
  int yScale = 1;   // the tick settings' YScale, 1 .. 5
  int percent = 5;  // the fixed band of YScale 4
  long reference = kBenchNoValue;
  long upLimit = kBenchNoValue, downLimit = kBenchNoValue;
  std::vector<long> prices;  // the day's tick prices
  // The first shown deal on the tick axis: from a later deal than the first the extremes start
  // at that deal's price, so the reference need not lie inside.
  int firstShown = 0;
};
// The plot's range; FALSE (0/0) when no rule gives one.
bool BenchCalcRange(const BenchRangeInput& in, const BenchPriceSteps& steps, long* top, long* bottom);

// The fixed percent band of YScale 4 as it is, not snapped to ticks: the reference plus and
// minus the percent; FALSE without a valid reference.
bool BenchExactPercentBand(long r, int percent, int symbolType, const BenchPriceSteps& steps, long* top, long* bottom);
// The plot of the snapped range inside the exact band: its top and bottom rows move to where
// the range's ends fall in the band (nothing when they are the same).
void BenchFitPlotToBand(long top, long bottom, long bandTop, long bandBottom, int* plotTop, int* plotBottom);

// Plain mapping of v in [lo, hi] onto rows top .. bottom - 1.
int BenchValueToY(long v, long lo, long hi, int top, int bottom);
// Split mapping: values below r in the lower part [lo, r], the others in the upper [r, hi]; the
// split row from the ratio of the two spans. FALSE when r is not inside the range.
bool BenchSplitY(long v, long lo, long hi, long r, int top, int bottom, int* y, int* split);
// The y axis's label values (at most ten, in the order found) for a range on a plot, labels
// labelHeight + 1 pixels apart at least. Plain mapping (the reference not inside the range):
// whole ticks up from the bottom and the top (type 17: whole tens of its last decimals; indices
// none). Split at the reference: the reference, ticks above and below it, the top and the
// bottom (indices: steps of their unit from the rounded reference, at twice the spacing;
// type 17 none).
struct BenchLabelInput {
  long top = 0, bottom = 0;
  long reference = kBenchNoValue;
  int symbolType = 0;
  int decimals = 0;
  int yScale = 1, percent = 5;
  int plotTop = 0, plotBottom = 0;
  int labelHeight = 1;
};
std::vector<long> BenchAxisLabels(const BenchLabelInput& in, const BenchPriceSteps& steps);
// Symbol types 2, 3, 4 and 15 chart as indices.
bool BenchIsIndexLike(int symbolType);
// An index's label: its value with the decimals its unit leaves (one fewer for each digit of
// the smaller of reference and top beyond four).
std::string BenchIndexLabelText(long v, long reference, long top, int decimals);

// ---- The quote and summary tables ----
// Both tables share three cells a row, each a title part T and a value part V wide at least:
// the three side by side in a width W when they fit with gaps of one digit (the width of "9"),
// else as many as fit with gaps of one pixel (widened up to a digit). `count` cells of `width`
// stand `gap` apart; the next one is drawn squeezed up to the table's right edge.
struct BenchCells {
  int count = 0, width = 0, gap = 0;
};
BenchCells BenchLayoutCells(int W, int T, int V, int digit);
// The left and right of cell c of a table from `left` to `right`; FALSE when it is not drawn.
bool BenchCellBox(const BenchCells& cells, int c, int left, int right, int* l, int* r);
