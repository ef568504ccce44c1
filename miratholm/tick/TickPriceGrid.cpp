/*
 * Chooses which values to label on a vertical price axis and converts between prices and pixel
 * rows. The split mappings place a split row with TickSplitY, cut the area there so that both
 * parts share that row, and map linearly inside one part. The grid builders count the labels that
 * fit, turn the count into a step through GridStep, and walk out from a start value, dropping
 * values whose rows crowd another label. Rows grow downward and bottom is one past the last row.
 * No state is kept between calls.
 */
#include "miratholm/tick/TickPriceGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr size_t kMaxPriceGrid = 10;

// A linear map of [bottomValue, topValue] onto the rows top .. bottom - 1, kept within them.
int LinearY(long long v, long long bottomValue, long long topValue, int top, int bottom) {
  // Prices grow upward while rows grow downward, so bottomValue lands on b and topValue on top.
  // For 175 in 100 .. 200 on rows 0 .. 50 the result is 50 - 50 * 75 / 100 = 13, the quotient 37.5
  // being truncated.
  const long long b = bottom - 1;
  if (topValue == bottomValue || b <= top) return top;
  const long long y = b - (b - top) * (v - bottomValue) / (topValue - bottomValue);
  return static_cast<int>(std::clamp<long long>(y, top, std::max<long long>(top, b)));
}

// The two parts of an area split at y: the upper one ends one past y, the lower one starts at y.
struct SplitArea {
  int upperTop, upperBottom, lowerTop, lowerBottom;
};

SplitArea SplitAt(int top, int bottom, int y) { return SplitArea{top, y + 1, y, bottom}; }

// A label at y keeps clear of one at prev (either side).
bool Clear(int y, int prev, int lineH) { return std::abs(prev - y) > lineH + 1; }

}  // namespace

BOOL TickLabelCountInRange(int top, int bottom, int lineH, int* pCount) {
  // Half a label is held back at the bottom: 0 .. 101 with lineH 12 gives 94 / 13 = 7. Division
  // truncates toward zero, so an area slightly too short counts 0 and still returns TRUE.
  const int c = (bottom - lineH / 2 - top - 1) / (lineH + 1);
  if (pCount) *pCount = c;
  return c >= 0;
}

BOOL TickLabelCountInRange2(int top, int bottom, int lineH, int* pCount) {
  const int c = (bottom - lineH / 2 - top - 1) / (lineH + 1);
  if (pCount) *pCount = c;
  return c > 0;
}

int TickTwoThirdsDown(int top, int bottom) { return bottom - (bottom - top) / 3; }

int TickDigitCount(long long v) {
  int d = 0;
  for (; v > 0; v /= 10) ++d;
  return d;
}

int TickPowerStepOf(int v, int* pExp) {
  const int d = TickDigitCount(v);
  if (d <= 4) {
    if (pExp) *pExp = 0;
    return 1;
  }
  int p = 1;
  for (int i = 0; i < d - 4; ++i) p *= 10;
  if (pExp) *pExp = d - 4;
  return p;
}

// Starts from the smallest multiple of base that covers count in n steps, then widens it until at
// most maxLines fit. On FALSE neither output is written, so the callers set their own fallback for
// the line count.
static BOOL GridStep(int count, int n, int base, int maxLines, int span, BOOL lessOne, int* pStep, int* pLines) {
  n = std::max(n, 1);
  long long s = (static_cast<long long>(count) + n - 1) / n * base;
  if (s <= 0 || s > INT_MAX) return FALSE;
  long long lines = span / s;
  if (lines <= 0) return FALSE;
  // Far too many lines scale the step at once, a few widen it by one base unit per pass. With a
  // limit of 3, step 2 with 50 lines jumps to 32, while step 10 on a span of 80 goes 10, 20, 30. A
  // maxLines of 0 or less sets no limit.
  while (lines > maxLines && maxLines > 0) {
    if (lines / maxLines < 3)
      s = static_cast<long long>(base) * (s / base + 1);
    else
      s = s * (lines / maxLines);
    if (s <= 0 || s > INT_MAX) return FALSE;
    // The deduction applies only after a widening, not to the first count: the span of 80 then
    // stops at step 20, as 4 - 1 is within the limit of 3.
    lines = span / s - (lessOne ? 1 : 0);
  }
  if (pStep) *pStep = static_cast<int>(s);
  if (pLines) *pLines = static_cast<int>(std::max<long long>(lines, 0));
  return TRUE;
}

BOOL TickGridStepBySpan(int count, int n, int base, int maxLines, int span, int* pStep, int* pLines) {
  return GridStep(count, n, base, maxLines, span, FALSE, pStep, pLines);
}

BOOL TickGridStepByCount(int count, int n, int base, int maxLines, int span, int* pStep, int* pLines) {
  return GridStep(count, n, base, maxLines, span, TRUE, pStep, pLines);
}

int TickSplitPriceToY(int v, int upperTop, int upperBottom, int lowerTop, int lowerBottom, int ref, int high, int low,
                      BOOL bLinear) {
  if (high == low) return upperTop;
  if (bLinear) return LinearY(v, low, high, upperTop, upperBottom);
  // The reference itself belongs to the upper part and lands on its last row, which is also the
  // first row of the lower part, so the two maps meet without a gap.
  if (v < ref) {
    // A range that ends at the reference has nothing below it: the bottom row.
    if (low == ref) return std::max(lowerTop, lowerBottom - 1);
    return LinearY(v, low, ref, lowerTop, lowerBottom);
  }
  if (high == ref) return upperTop;
  return LinearY(v, ref, high, upperTop, upperBottom);
}

int TickSplitY(int top, int bottom, int high, int low, int ref, int symbolType) {
  double q;
  // q is the price range above the reference over the one below, and the upper part gets q / (q +
  // 1) of the rows. For 700, 100 and reference 150, q is 11 and 101 rows split at 91; type 9 holds
  // q at 5 and splits at 83. A reference above high makes q negative, which also puts the split on
  // the bottom row.
  if (ref <= low)
    q = symbolType == 9 ? 5.0 : -1.0;  // -1: nothing below the reference, the split is the bottom row
  else
    q = static_cast<double>(high - ref) / static_cast<double>(ref - low);
  if (symbolType == 9 && q >= 5) q = 5;
  if (q < 0) return top + std::max(0, bottom - top - 1);
  return top + static_cast<int>(std::trunc((bottom - top - 1) * q / (q + 1)));
}

BOOL TickSplitDiffersFromLinear(int high, int low, int ref, int symbolType) {
  if (symbolType != 9 || high <= low || ref < low || ref > high) return FALSE;
  return ref == low || static_cast<long long>(high - ref) >= 5LL * (ref - low);
}

int TickAxisSplitPriceToY(int v, int top, int bottom, int high, int low, int ref, int symbolType) {
  const SplitArea a = SplitAt(top, bottom, TickSplitY(top, bottom, high, low, ref, symbolType));
  return TickSplitPriceToY(v, a.upperTop, a.upperBottom, a.lowerTop, a.lowerBottom, ref, high, low, FALSE);
}

// Follows the integer mapping without its rounding and its clamp: a v outside low .. high is
// extrapolated where its part has a price range.
double TickAxisSplitPriceToYDouble(double v, int top, int bottom, int high, int low, int ref, int symbolType) {
  if (high == low) return top;
  const SplitArea a = SplitAt(top, bottom, TickSplitY(top, bottom, high, low, ref, symbolType));
  if (v < ref) {
    if (low == ref) return std::max(a.lowerTop, a.lowerBottom - 1);
    const double b = a.lowerBottom - 1;
    return b - (b - a.lowerTop) * (v - low) / (static_cast<double>(ref) - low);
  }
  if (high == ref) return a.upperTop;
  const double b = a.upperBottom - 1;
  return b - (b - a.upperTop) * (v - ref) / (static_cast<double>(high) - ref);
}

double TickAxisSplitYToPrice(double y, int top, int bottom, int high, int low, int ref, int symbolType) {
  if (high == low) return high;
  const SplitArea a = SplitAt(top, bottom, TickSplitY(top, bottom, high, low, ref, symbolType));
  // The rows down to the split hold the prices from the reference up, those below it the lower ones.
  if (y <= a.upperBottom - 1 || low == ref) {
    // When low equals the reference, the rows under the split have no prices of their own; the
    // clamp makes them read as the reference.
    const double b = a.upperBottom - 1, t = a.upperTop;
    if (b <= t) return high;
    y = std::clamp(y, t, b);
    return ref + (b - y) * (static_cast<double>(high) - ref) / (b - t);
  }
  const double b = a.lowerBottom - 1, t = a.lowerTop;
  if (b <= t) return low;
  y = std::clamp(y, t, b);
  return low + (b - y) * (static_cast<double>(ref) - low) / (b - t);
}

int TickPriceScaleClass(int symbolType) {
  switch (symbolType) {
    case 2:
    case 3:
    case 4:
    case 15:
      return 1;
    case 17:
      return 2;
    default:
      return 0;
  }
}

// The two ends outrank the steps: a step that would crowd the label of high or low is dropped. The
// cap is filled upward first, so the values below the reference are the ones lost when it is
// reached.
std::vector<int> TickSplitGrid(int top, int bottom, int lineH, int high, int low, int ref, int symbolType,
                               const TickPriceRules& rules, BOOL bLinear) {
  std::vector<int> out;
  if (high <= low) return out;
  // A reference outside the range splits at the nearer end.
  const int r = std::clamp(ref, low, high);
  const SplitArea a = SplitAt(top, bottom, TickSplitY(top, bottom, high, low, r, symbolType));
  // A linear axis spans the whole area, the split one its two parts.
  auto y = [&](int v) {
    return bLinear ? TickSplitPriceToY(v, top, bottom, top, bottom, r, high, low, TRUE)
                   : TickSplitPriceToY(v, a.upperTop, a.upperBottom, a.lowerTop, a.lowerBottom, r, high, low, FALSE);
  };
  auto stepAt = [&](int v) { return rules.step ? std::max(1, rules.step(v)) : 1; };
  int upStep = 0, upLines = 0, downStep = 0, downLines = 0, n = 0;
  // The upper steps use the tick at high, the lower ones the tick at the reference. For 100 .. 150
  // with tick 5 there are 10 ticks, and the limit of 7 lines widens a step of 5 to 10.
  const int tUp = stepAt(high), tDown = stepAt(r);
  TickLabelCountInRange(a.upperTop, a.upperBottom, lineH, &n);
  if (!TickGridStepBySpan((high - r) / tUp, n, tUp, 7, high - r, &upStep, &upLines)) upLines = 0;
  TickLabelCountInRange(a.lowerTop, a.lowerBottom, lineH, &n);
  if (!TickGridStepBySpan((r - low) / tDown, n, tDown, 3, r - low, &downStep, &downLines)) downLines = 0;
  if (bottom - top < lineH / 2) return out;
  out.push_back(r);
  const int yHigh = y(high), yLow = y(low);
  int prev = y(r);
  for (int i = 1; i <= upLines && out.size() < kMaxPriceGrid; ++i) {
    int v = r + i * upStep;
    // The check may move a value onto the row of the one before; the vy < prev test drops such
    // repeats.
    if (rules.checkUpper) v = rules.checkUpper(v);
    if (v >= high) break;
    const int vy = y(v);
    if (vy < prev && Clear(vy, prev, lineH) && Clear(vy, yHigh, lineH)) {
      out.push_back(v);
      prev = vy;
    }
  }
  if (high != r && Clear(yHigh, prev, lineH) && out.size() < kMaxPriceGrid) out.push_back(high);
  prev = a.lowerTop - 1;
  for (int i = 1; i <= downLines && out.size() < kMaxPriceGrid; ++i) {
    int v = r - i * downStep;
    if (rules.checkLower) v = rules.checkLower(v);
    if (v <= low) break;
    const int vy = y(v);
    if (vy > prev && Clear(vy, prev, lineH) && Clear(vy, yLow, lineH)) {
      out.push_back(v);
      prev = vy;
    }
  }
  if (low != r && Clear(yLow, prev, lineH) && out.size() < kMaxPriceGrid) out.push_back(low);
  return out;
}

std::vector<int> TickIndexGrid(int top, int bottom, int lineH, int high, int low, int ref, int symbolType,
                               BOOL bLinear) {
  std::vector<int> out;
  if (high <= low) return out;
  int r = std::clamp(ref, low, high);
  const int s0 = TickPowerStepOf(std::min(high, r));
  // Rounds the reference half up to the power step, 11696 with step 10 to 11700, and clamps again
  // because rounding can leave the range. The split is taken from the rounded value, so its label
  // sits there.
  if (s0 >= 2) r = std::clamp((r + s0 / 2) / s0 * s0, low, high);
  const SplitArea a = SplitAt(top, bottom, TickSplitY(top, bottom, high, low, r, symbolType));
  // A linear axis spans the whole area, the split one its two parts.
  auto y = [&](int v) {
    return bLinear ? TickSplitPriceToY(v, top, bottom, top, bottom, r, high, low, TRUE)
                   : TickSplitPriceToY(v, a.upperTop, a.upperBottom, a.lowerTop, a.lowerBottom, r, high, low, FALSE);
  };
  int upStep = 0, upLines = 0, downStep = 0, downLines = 0, n = 0;
  TickLabelCountInRange(a.upperTop, a.upperBottom, lineH, &n);
  if (!TickGridStepBySpan((high - r) / s0, n, s0, 3, high - r, &upStep, &upLines)) upLines = -1;
  TickLabelCountInRange(a.lowerTop, a.lowerBottom, lineH, &n);
  if (!TickGridStepBySpan((r - low) / s0, n, s0, 3, r - low, &downStep, &downLines)) downLines = 0;
  // The start lies just far enough below the split for the reference, taken at i = 0, to pass the
  // spacing test. Near the bottom the second term is smaller: with lineH 12 the reference on a
  // split axis is passed over when fewer than 7 rows lie below the split.
  int prev = std::min(a.upperBottom + lineH + 2, a.lowerBottom + lineH / 2);
  // Without a step upward the reference is still the first value.
  const int upCount = upLines < 0 ? 0 : upLines;
  for (int i = 0; i <= upCount && out.size() < kMaxPriceGrid; ++i) {
    const int v = r + i * upStep;
    if (v > high) break;
    const int vy = y(v);
    if (prev - vy > lineH + 1) {
      out.push_back(v);
      prev = vy;
    }
  }
  // Unlike in the split grid, the steps come first and high gives way when the last one is too
  // near. The test of back() keeps high from being labelled twice.
  if ((out.empty() || out.back() != high) && prev - y(high) > lineH + 1 && out.size() < kMaxPriceGrid)
    out.push_back(high);
  prev = a.lowerTop - 1;
  for (int i = 1; i <= downLines && out.size() < kMaxPriceGrid; ++i) {
    const int v = r - i * downStep;
    if (v < low) break;
    const int vy = y(v);
    if (vy - prev > lineH + 1) {
      out.push_back(v);
      prev = vy;
    }
  }
  if (std::find(out.begin(), out.end(), low) == out.end() && y(low) - prev > lineH + 1 && out.size() < kMaxPriceGrid)
    out.push_back(low);
  return out;
}

std::vector<int> TickDecimalGrid(int top, int bottom, int lineH, int high, int low, int decimals) {
  std::vector<int> out;
  if (high <= low) return out;
  // The base is 10 up to four decimals and ten times more per further one, so 1000 for six. A
  // range of 100000 .. 150000 with room for 14 labels starts at step 4000 and widens to 6000.
  int b = 10;
  if (decimals >= 5)
    for (int i = 0; i < decimals - 4; ++i) b *= 10;
  int n = 0, s = 0, lines = 0;
  TickLabelCountInRange(top, bottom, lineH, &n);
  if (!TickGridStepByCount((high - low) / b, n, b, 8, high - low, &s, &lines)) return out;
  // low rounded up to a multiple of ten.
  const long long first = low >= 0 ? (static_cast<long long>(low) + 9) / 10 * 10 : static_cast<long long>(low) / 10 * 10;
  int prev = 3000;
  // The step rule may report one line fewer than fit, so the loop runs past lines and the range
  // test discards the surplus.
  for (int j = 0; j <= lines + 1 && out.size() < kMaxPriceGrid; ++j) {
    const long long v = first + static_cast<long long>(j) * s;
    if (v < low || v > high) continue;
    const int vy = LinearY(v, low, high, top, bottom);
    if (prev - vy > lineH + 1) {
      out.push_back(static_cast<int>(v));
      prev = vy;
    }
  }
  return out;
}

int TickRefLineY(int scaleClass, int top, int bottom, const std::vector<int>& grid, int high, int low) {
  if (scaleClass == 2 && grid.size() == 2 && low != 0 && grid[0] != low) return LinearY(grid[0], low, high, top, bottom);
  return TickTwoThirdsDown(top, bottom);
}

BOOL TickPercentRange(int r, int percent, BOOL bExact, const std::function<int(int)>& stepAt, int* pHigh, int* pLow) {
  if (r <= 0 || r == static_cast<int>(0x80000000)) return FALSE;
  const double up = r * (1 + percent / 100.0), down = r * (1 - percent / 100.0);
  // The small addend keeps a product a hair under a whole number from truncating to the one below.
  // For 10003 and 7 percent, 10703.21 and 9302.79 give 10703 and 9302.
  if (bExact) {
    *pHigh = static_cast<int>(up + 0.0001);
    *pLow = static_cast<int>(down + 0.0001);
    return TRUE;
  }
  auto tick = [&](double v) { return std::max(stepAt ? stepAt(static_cast<int>(v)) : 1, 1); };
  const double room = r * percent / 100.0;
  long long t = tick(up);
  const long long q = static_cast<long long>(up) / t;
  long long h = (q < 2 ? q + 1 : q) * t;
  while (h > r && static_cast<double>(h - r) > room) h -= t;
  t = tick(down);
  // Truncating moves the lower end outward, so it is stepped back in: with tick 5, 9302.79 becomes
  // 9300, which is 703 below 10003 where 700.21 is allowed, and ends at 9305.
  long long l = static_cast<long long>(down) / t * t;
  while (l < r && static_cast<double>(r - l) > room) l += t;
  *pHigh = static_cast<int>(std::clamp<long long>(h, INT_MIN + 1, INT_MAX));
  *pLow = static_cast<int>(std::clamp<long long>(l, INT_MIN + 1, INT_MAX));
  return TRUE;
}

void TickRoundRangeForType17(const std::function<int(int)>& stepAt, int* pHigh, int* pLow) {
  const long long t = std::max(stepAt ? stepAt(*pHigh) : 1, 1), s = 10 * t;
  long long high = (*pHigh / s + 1) * s;
  long long low = *pLow / s * s;
  if (low == *pLow) low -= s;
  low = std::max<long long>(low, 0);
  // Half a multiple goes on each side, 1230 and 1220 becoming 1235 and 1215. The floor at 0 wins
  // over the height: prices 6 and 5 end as 15 and 0.
  if (high - low < 20 * t) {
    high += s / 2;
    low = std::max<long long>(low - s / 2, 0);
  }
  *pHigh = static_cast<int>(std::min<long long>(high, INT_MAX));
  *pLow = static_cast<int>(low);
}
