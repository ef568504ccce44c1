// The labelled values of the tick chart's price axis: the split scheme of ordinary symbols (the
// reference price splits the axis), the index scheme (a reference rounded to a power step) and
// the decimal scheme of many-decimal symbols, and the grid-step rules they share.
#pragma once
#include <functional>
#include <vector>

#include "platform/mfc/afx.h"

// Labels one digit line high fit this many times between top and bottom: FALSE when negative.
BOOL TickLabelCountInRange(int top, int bottom, int lineH, int* pCount);
// The same count, TRUE only when positive.
BOOL TickLabelCountInRange2(int top, int bottom, int lineH, int* pCount);
// A third of the way up from the bottom.
int TickTwoThirdsDown(int top, int bottom);
// The decimal digits of a positive value (0 otherwise).
int TickDigitCount(long long v);
// 10^(d - 4) for a value of d > 4 digits, else 1 (pExp: the exponent, 0 for 1).
int TickPowerStepOf(int v, int* pExp = nullptr);

// A step of base units of which at most maxLines fit into span, count/n units at least.
// pLines: how many steps fit into span.
BOOL TickGridStepBySpan(int count, int n, int base, int maxLines, int span, int* pStep, int* pLines = nullptr);
// The same over the whole range (span = high - low), one line fewer after each widening.
BOOL TickGridStepByCount(int count, int n, int base, int maxLines, int span, int* pStep, int* pLines = nullptr);

// The y of a price on an axis split at the reference price: prices above ref map on the upper
// rectangle (high at its top, ref at its bottom), those below on the lower one; linear maps on the
// upper rectangle alone.
int TickSplitPriceToY(int v, int upperTop, int upperBottom, int lowerTop, int lowerBottom, int ref, int high, int low,
                      BOOL bLinear);
// The y where the area splits for a reference r: (high - r) / (r - low) of it above.
int TickSplitY(int top, int bottom, int high, int low, int ref, int symbolType);
// Whether the axis split at the reference maps prices otherwise than the linear axis does: the
// split lies where the linear axis puts the reference, but for symbol type 9, whose ratio above
// is held at 5 (a reference at or near the low keeps a sixth of the area below it).
BOOL TickSplitDiffersFromLinear(int high, int low, int ref, int symbolType);
// The y of a price on an area split at ref (both parts as the split grids take them), and back.
int TickAxisSplitPriceToY(int v, int top, int bottom, int high, int low, int ref, int symbolType);
double TickAxisSplitPriceToYDouble(double v, int top, int bottom, int high, int low, int ref, int symbolType);
double TickAxisSplitYToPrice(double y, int top, int bottom, int high, int low, int ref, int symbolType);

// The price rules of a symbol: its tick at a price and the nearest valid price at or above / at
// or below a value.
struct TickPriceRules {
  std::function<int(int)> step;
  std::function<int(int)> checkUpper;
  std::function<int(int)> checkLower;
};

// The grid of each scheme on the area from top to bottom (one past the last row) with labels
// lineH high; the values in the order they were taken (at most ten). The split and index schemes
// space their labels on the split axis, or on a linear one when bLinear (a chart that maps its
// prices linearly).
std::vector<int> TickSplitGrid(int top, int bottom, int lineH, int high, int low, int ref, int symbolType,
                               const TickPriceRules& rules, BOOL bLinear = FALSE);
std::vector<int> TickIndexGrid(int top, int bottom, int lineH, int high, int low, int ref, int symbolType,
                               BOOL bLinear = FALSE);
std::vector<int> TickDecimalGrid(int top, int bottom, int lineH, int high, int low, int decimals);
// The band of percent p around the reference r. Exact: r (1 +- p/100) itself; otherwise on the
// ticks of stepAt: the highest one at most p percent above r and the lowest at most p percent
// below. FALSE without a positive reference.
BOOL TickPercentRange(int r, int percent, BOOL bExact, const std::function<int(int)>& stepAt, int* pHigh, int* pLow);
// The range of a many-decimal symbol (type 17) on whole multiples of ten ticks (the tick at the
// top), the bottom strictly below the lowest price and not below 0, and at least twenty ticks tall.
void TickRoundRangeForType17(const std::function<int(int)>& stepAt, int* pHigh, int* pLow);
// The scale class of a symbol type: 1 index-like (2, 3, 4, 15), 2 decimal (17), 0 otherwise.
int TickPriceScaleClass(int symbolType);
// Where a volume area overlaid on the price area starts: two thirds down the area, or for the
// decimal scheme with just two values, low not 0 and not the first, at the first value.
int TickRefLineY(int scaleClass, int top, int bottom, const std::vector<int>& grid, int high, int low);
