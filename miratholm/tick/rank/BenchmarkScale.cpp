/*
 * Does the arithmetic behind a small price chart: times and deals become columns, prices become a
 * value range, rows and axis labels. BenchCalcRange picks a scale from the symbol type and the
 * chosen y scale and widens the extremes with one of the expand functions. BenchAxisLabels then
 * picks labels for a finished range, and BenchValueToY or BenchSplitY places values in it. Prices
 * are whole numbers, and BenchPriceSteps supplies the valid steps between them. Nothing is kept
 * between calls.
 */
#include "miratholm/tick/rank/BenchmarkScale.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {
// Zero counts as missing, just like the marker. Negative values pass, so callers that need a
// positive price test for it themselves.
bool Valid(long v) { return v != kBenchNoValue && v != 0; }
}  // namespace

BenchSessions BenchLoadSessions(int trade0, int trade1, bool longExtra) {
  // A session that is not given keeps start and end at 0, a length of zero by which BenchTimeToX
  // knows that there is only one.
  BenchSessions s{0, 0, 0, 0};
  const int extra = longExtra ? 10 : 7;
  const int t[2] = {trade0, trade1};
  int* start[2] = {&s.start1, &s.start2};
  int* end[2] = {&s.end1, &s.end2};
  int n = 0;
  for (int i = 0; i < 2; ++i) {
    if (t[i] <= 0 || t[i] == static_cast<int>(0x80000000)) break;
    // The number packs start and end as HHMMhhmm: 9001330 splits into 9, 00, 13 and 30. That gives
    // a start of 32400 seconds and, with 7 extra minutes, an end of 817 * 60 = 49020.
    const int HH = t[i] / 1000000, MM = t[i] / 10000 % 100, hh = t[i] / 100 % 100, mm = t[i] % 100;
    *start[i] = HH * 3600 + MM * 60;
    *end[i] = (extra + hh * 60 + mm) * 60;
    ++n;
  }
  // The extension belongs to the last session only.
  if (n == 2) s.end1 -= extra * 60;
  return s;
}

int BenchTimeToX(const BenchSessions& s, int t, int left, int width) {
  if (s.start1 < 0 || s.end1 < 0) return left;
  // Only open time takes up width, so a break between sessions has none. With 09:00 to 12:00 and
  // 13:00 to 16:00, 13:30 lies 12600 of 21600 seconds in, which in a plot 217 wide is column 216 *
  // 12600 / 21600 = 126.
  const int T = (s.end1 - s.start1) + (s.end2 - s.start2);
  if (T <= 0) return left;
  long long o;
  const bool two = s.end2 != s.start2;
  if (!two) {
    // With one session a positive T means start1 lies before end1, the order std::clamp relies on.
    o = std::clamp(t, s.start1, s.end1) - s.start1;
  } else if (t >= s.start1 && t <= s.end1) {
    o = t - s.start1;
  } else if (t >= s.start2 && t <= s.end2) {
    o = (s.end1 - s.start1) + (t - s.start2);
  } else if (s.start1 < s.start2) {
    // A time before the first session goes to the left edge, and one in the break stays where the
    // first session ends.
    o = t < s.start1 ? 0 : s.end1 - s.start1;
  } else {
    // Sessions across midnight.
    o = s.end1 == 86400 && s.start2 == 0 ? 0 : t <= s.end1 ? T : s.end1 - s.start1;
  }
  return left + static_cast<int>((width - 1) * o / T);
}

// The result selects the method in BenchCalcRange: 1 takes the price limits themselves, 2 widens
// by percent steps, 3 by the percent table and 4 by ticks. Type 1 without both limits falls
// through to 3.
int BenchScaleKind(int type, bool limitsValid) {
  if (type == 1 && limitsValid) return 1;
  if (type == 2 || type == 3 || type == 4) return 2;
  switch (type) {
    case 1: case 6: case 7: case 9: case 10: case 11: case 12: case 15: case 16: case 26: case 27: return 3;
    default: return 4;
  }
}

// Finds the first percentage whose band reaches beyond the farther extreme plus one spread, and
// lays it evenly around r. With r = 10000, extremes 10300 and 9900 and a spread of 10, the band
// must pass 10310: 2 % gives only 10200, so 5 % makes it 10500 and 9500.
bool BenchExpandByPercentStep(long r, long* top, long* bottom, const BenchPriceSteps& steps) {
  const long b = *top == 0 && *bottom == 0 ? steps.spread(r)
                                            : std::max(std::labs(*top - r), std::labs(*bottom - r)) + steps.spread(*top);
  static const int pcts[] = {2, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500};
  for (int p : pcts) {
    const long up = static_cast<long>(static_cast<double>(r) * (1 + p / 100.0));
    if (up > r + b) {
      *top = up;
      *bottom = static_cast<long>(static_cast<double>(r) * (1 - p / 100.0));
      return true;
    }
  }
  return true;  // past 500 % the extremes stay
}

// Works like the step version but with a finer table, and rounds the result to valid prices. With
// r = 10000, extremes 10120 and 9950 and a spread of 10, c is 130; 0.5 % is too small and 2 %
// fits, so the top aims at 10200. The bottom mirrors the top around r. The caller must pass a
// positive r, as it is a divisor.
bool BenchExpandByPercentTable(long r, long* top, long* bottom, const BenchPriceSteps& steps) {
  const long c = std::max(std::labs(*top - r), std::labs(*bottom - r)) + steps.spread(r);
  const long e = steps.spread(r);
  long f;
  bool table = false;
  if (c == 0 || static_cast<double>(c + r) / r < 1.005) {
    f = static_cast<long>(r * 0.005);
  } else {
    static const double q[] = {0.5, 2, 3, 4, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500, 1000, 1150, 1300, 1500, 1650,
                               1800, 2000, 2300, 2500, 3000};
    double found = -1;
    for (double p : q)
      if (c + r < static_cast<long>(r * (1 + p / 100))) {
        found = p;
        break;
      }
    if (found < 0) return true;  // past the table the extremes stay
    f = static_cast<long>(r * found / 100);
    table = true;
  }
  // Rounds the half width up to whole spreads, for example 203 with a spread of 5 to 205. The test
  // of e also keeps a zero out of the division.
  if (e > 0 && (!table || e >= 2) && f % e) f = (f / e + 1) * e;
  long t = steps.atOrAbove(r + std::max(f, e));
  // For a small r the half percent is cut to 0, and with a spread of 0 the target would be r
  // itself. The next price above keeps the range from being empty.
  if (t == r) t = steps.above(r);
  *top = t;
  *bottom = 2 * r - t;
  return true;
}

namespace {
// Symbol type 17 quotes in tens of ticks: the range runs over whole tens, at least two of them.
void AlignType17(long* top, long* bottom, const BenchPriceSteps& steps) {
  // Both ends move outward even when they already lie on a whole ten: with a spread of 1, a top of
  // 3125 becomes 3130 and a bottom of 3120 becomes 3110.
  const long a = std::max(1L, steps.spread(*top)), B = 10 * a;
  *top = (*top / B + 1) * B;
  *bottom = *bottom % B != 0 ? *bottom / B * B : (*bottom / B - 1) * B;
  *bottom = std::max(*bottom, 0L);
  // A range of a single ten gains half a ten at each end: 3125 and 3121 first give 3130 and 3120,
  // then 3135 and 3115.
  if (*top - *bottom < 20 * a) {
    *top += B / 2;
    *bottom = std::max(*bottom - B / 2, 0L);
  }
}
}  // namespace

bool BenchExpandByTick(long* top, long* bottom, const BenchPriceSteps& steps, int symbolType) {
  // Extremes that are both -1 or both 0 stand for no prices, so there is nothing to widen.
  if ((*top == -1 && *bottom == -1) || (*top == 0 && *bottom == 0)) return false;
  if (*top == *bottom) {
    *top += steps.spread(*top);
    *bottom -= steps.spread(*top);
  }
  if (symbolType == 17) AlignType17(top, bottom, steps);
  return true;
}

bool BenchUsesTickAxis(int chart, int symbolType, const std::string& id) {
  if (chart == 3) return true;
  if (chart == 2) return false;
  std::string upper = id;
  // The cast matters because std::toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return symbolType == 17 && upper != "TWD.FX";
}

int BenchPixelsPerTick(int width) {
  if (width <= 100) return 1;
  return width > 200 ? 4 : 2;
}

// Lets the plot fill up and then jumps, so that it does not scroll at every deal. A width of 201
// at 4 pixels holds 50 deals, and b is 39. At 100 deals a first of -1 becomes 60 and stays there
// until 110 deals fill the plot, when it jumps to 71.
int BenchUpdateFirstTick(int n, int first, int width, int pixels) {
  // Fewer deals than the first one shown means the list has started over, so the old position is
  // dropped.
  if (n < first) first = -1;
  if (width <= 0 || pixels <= 0) return -1;
  const int b = ((width * 80 - 80) / 100 - 1) / pixels;  // the deals that fill 80 % of the plot
  if (n < b) first = 0;
  else if (first == -1) first = std::max(n - b - 1, 0);
  else if (n - first >= (width - 1) / pixels || n - first < b) first = n - b;
  return std::max(first, 0);
}

// Unlike BenchUpdateFirstTick this moves on by one deal at a time once the plot is full: with room
// for 50, 110 deals start at 60 and 111 at 61.
int BenchKeepLastTickVisible(int n, int first, int width, int pixels) {
  if (n < first) first = -1;
  if (width <= 0 || pixels <= 0) return -1;
  const int a = (width - 1) / pixels;
  if (n - first >= a) first = n - a;
  return std::max(first, 0);
}

int BenchTickToX(int i, int first, int left, int pixels) {
  // Deals scrolled out to the left are pinned to the first column inside the plot, as are all
  // deals when no first one is known.
  if (i < first || first < 0) return left + 1;
  return left + 1 + (i - first) * pixels;
}

bool BenchExactPercentBand(long r, int percent, int symbolType, const BenchPriceSteps& steps, long* top, long* bottom) {
  *top = *bottom = 0;
  if (!Valid(r) || r < 0) return false;
  // The 0.0001 added below makes up for binary fractions: a product meant to be 110 that comes out
  // a hair lower is not cut to 109.
  const double x = (1 + percent / 100.0) * r, y = (1 - percent / 100.0) * r;
  *top = static_cast<long>(x + 0.0001);
  *bottom = std::max(static_cast<long>(y + 0.0001), steps.spread(0));
  if (symbolType == 17) AlignType17(top, bottom, steps);
  return *top > *bottom;
}

void BenchFitPlotToBand(long top, long bottom, long bandTop, long bandBottom, int* plotTop, int* plotBottom) {
  // An empty band cannot be scaled to, and a range that already equals the band fills the plot as
  // it is.
  if (bandTop <= bandBottom || (top == bandTop && bottom == bandBottom)) return;
  const int t = BenchValueToY(top, bandBottom, bandTop, *plotTop, *plotBottom);
  *plotBottom = BenchValueToY(bottom, bandBottom, bandTop, t, *plotBottom) + 1;
  *plotTop = t;
}

bool BenchCalcRange(const BenchRangeInput& in, const BenchPriceSteps& steps, long* top, long* bottom) {
  *top = *bottom = 0;
  const bool limits = Valid(in.upLimit) && Valid(in.downLimit);
  int kind = BenchScaleKind(in.symbolType, limits);
  int cls;
  // cls tells where the range comes from: 2 is the price limits, 3 the day's extremes and 4 a
  // fixed percentage around the reference. kind matters only for cls 3, where it chooses how the
  // extremes are widened.
  switch (in.yScale) {
    case 1: cls = kind == 1 ? 2 : 3; if (in.symbolType == 15) kind = 4; break;
    case 2: cls = limits ? 2 : 3; if (!limits) kind = 3; break;
    case 3: cls = 3; kind = 4; break;
    case 4: cls = 4; break;
    case 5: cls = 3; break;
    default: return false;  // no scale of that number: no range
  }
  const long r = in.reference;
  if (cls == 2) {
    if (limits) {
      *top = in.upLimit;
      *bottom = in.downLimit;
      return true;
    }
    cls = 3;
    kind = 4;
  }
  if (!Valid(r) || r < 0) return false;
  if (cls == 4) {
    const double x = (1 + in.percent / 100.0) * r, y = (1 - in.percent / 100.0) * r;
    // The top is cut down to a whole spread. With r = 1003, 10 % and a spread of 5, x is 1103.3
    // and t becomes 1100. The spread is at least 1 because it is a divisor.
    long s = std::max(1L, steps.spread(static_cast<long>(x)));
    long t = x / s >= 2 ? static_cast<long>(x + 0.0001) / s * s : static_cast<long>(x / s + 1) * s;
    while (t > r && (t - r) * 100 / r > in.percent) t -= s;
    // The spread is asked for again, as it can differ at the lower price. In the same example y is
    // 902.7 and b becomes 900. The percentage is compared in whole numbers, 10300 / 1003 = 10, so
    // b stays there.
    s = std::max(1L, steps.spread(static_cast<long>(y)));
    long b = s * static_cast<long>(y / s);
    while (b < r && (r - b) * 100 / r > in.percent) b += s;
    *top = t;
    *bottom = std::max(b, steps.spread(0));
    if (in.symbolType == 17) AlignType17(top, bottom, steps);
    return *top > *bottom;
  }
  // The day's extremes, the reference always inside.
  long hi = r, lo = r;
  const size_t from = static_cast<size_t>(std::max(in.firstShown, 0));
  // Once deals have scrolled out, the extremes start from the first valid price still shown
  // instead of from r, so before the widening they may lie wholly to one side of it. If no such
  // price exists, r remains the start.
  if (from > 0)
    for (size_t i = from; i < in.prices.size(); ++i)
      if (Valid(in.prices[i]) && in.prices[i] > 0) {
        hi = lo = in.prices[i];
        break;
      }
  for (size_t i = from; i < in.prices.size(); ++i)
    if (Valid(in.prices[i])) hi = std::max(hi, in.prices[i]), lo = std::min(lo, in.prices[i]);
  if (hi <= 0 && lo <= 0) return false;
  bool ok = false;
  switch (kind) {
    case 2: ok = BenchExpandByPercentStep(r, &hi, &lo, steps); break;
    case 3: ok = BenchExpandByPercentTable(r, &hi, &lo, steps); break;
    case 4: ok = BenchExpandByTick(&hi, &lo, steps, in.symbolType); break;
    default: ok = false; break;
  }
  if (!ok) return false;
  // A margin of half a percent, snapped to valid prices and kept inside the limits.
  hi = static_cast<long>(hi > 0 ? hi * 1.005 : hi * 0.995);
  // A negative value takes the opposite factor, as multiplying it by 0.995 would move it up
  // instead of down.
  lo = static_cast<long>(lo > 0 ? lo * 0.995 : lo * 1.005);
  hi = steps.boundAbove ? steps.boundAbove(hi) : steps.atOrAbove(hi);
  lo = steps.boundBelow ? steps.boundBelow(lo) : steps.atOrBelow(lo);
  // The limits come after the snapping, which could otherwise push an end past them again.
  if (limits) hi = std::min(hi, in.upLimit), lo = std::max(lo, in.downLimit);
  lo = std::max(lo, steps.spread(0));
  const int t = in.symbolType;
  if (t == 2 || t == 3 || t == 4 || t == 15) {
    // Indices: whole units of the bottom's fourth digit from the left (none below five digits).
    long u = 1;
    // A bottom of 1723456 gives a unit of 1000, so a top of 1756789 rises to 1757000 and the
    // bottom falls to 1723000.
    for (long d = std::labs(lo); d >= 10000; d /= 10) u *= 10;
    hi = (hi + u - 1) / u * u;
    lo = lo / u * u;
  }
  if (in.yScale == 1) {
    // The first scale keeps inside each limit the symbol has.
    if (Valid(in.upLimit) && in.upLimit > 0) hi = std::min(hi, in.upLimit);
    lo = Valid(in.downLimit) && in.downLimit > 0 ? std::max(lo, in.downLimit) : std::max(lo, steps.spread(0));
  }
  // Cutting to the limits can leave the ends equal or crossed, and then there is no range.
  if (hi <= lo) return false;
  *top = hi;
  *bottom = lo;
  return true;
}

// Row top stands for hi and row bottom - 1 for lo. With 100 to 200 on rows 0 to 100, 150 lies at
// 100 - 100 * 50 / 100 = 50. Values outside the range are pinned to the nearer edge, and bottom
// must lie below top for the clamp to hold.
int BenchValueToY(long v, long lo, long hi, int top, int bottom) {
  if (hi == lo) return top;
  const long long y = (bottom - 1) - static_cast<long long>((bottom - 1) - top) * (v - lo) / (hi - lo);
  return static_cast<int>(std::clamp<long long>(y, top, bottom - 1));
}

bool BenchSplitY(long v, long lo, long hi, long r, int top, int bottom, int* y, int* split) {
  // The reference has to lie above lo, since r - lo is the divisor below. On FALSE neither output
  // is written.
  if (!(lo < r && r <= hi) || r == lo) return false;
  const double q = static_cast<double>(hi - r) / static_cast<double>(r - lo);
  // Divides the rows in proportion to the two parts of the range, with row s shared by both. For
  // 900 to 1100 around 1000 on rows 0 to 100, s is 50, and 950 then falls on row 75.
  const int s = top + static_cast<int>((bottom - top - 1) * q / (q + 1));
  *split = s;
  *y = v < r ? BenchValueToY(v, lo, r, s, bottom) : BenchValueToY(std::min(v, hi), r, hi, top, s + 1);
  return true;
}

namespace {

// Labels a rectangle can hold, each H + 1 apart; -1 when not even the first fits.
int LabelCapacity(int top, int bottom, int H) { return (bottom - H / 2 - top - 1) / (H + 1); }

// A whole number of units a step that brings the labels of a span down to `limit`; FALSE when no
// step or no label results.
bool LabelStep(long span, long u, int capacity, int limit, long* step, long* count) {
  if (u <= 0 || capacity < 0) return false;
  // The step is rounded up to whole units. A span of 100 with a unit of 5 and room for 6 labels
  // gives g = 20, 4 units a step, so a step of 20 and 5 labels.
  const long g = span / u, c = std::max(capacity, 1);
  *step = (g + c - 1) / c * u;
  // A span smaller than one unit gives a step of 0, which must not reach the division.
  if (*step <= 0) return false;
  *count = span / *step;
  if (*count <= 0) return false;
  // Each pass makes the step larger, so the loop ends. With a limit of 3 the example's step of 20
  // grows to 25, which still gives 4 labels, and then to 30, which gives 3.
  while (*count > limit) {
    *step = *count / limit < 3 ? u * (*step / u + 1) : *step * (*count / limit);
    *count = span / *step;
  }
  // Callers with another limit loop from 0 to count + 1, so one less here ends them on the last
  // whole step of the span.
  if (limit != 3) *count = span / *step - 1;
  return true;
}

// Up to four digits the unit is 1, and each further digit multiplies it by ten: 17234 gives 10,
// 1723456 gives 1000.
long UnitOf(long v) {
  int digits = 0;
  for (long x = std::labs(v); x > 0; x /= 10) ++digits;
  long u = 1;
  for (int i = 4; i < digits; ++i) u *= 10;
  return u;
}

bool IndexLike(int type) { return type == 2 || type == 3 || type == 4 || type == 15; }

}  // namespace

std::string BenchIndexLabelText(long v, long reference, long top, int decimals) {
  // The index shows as many decimals as its unit leaves: each digit beyond four drops one.
  const long u = UnitOf(std::min(reference, top));
  int z = 0;
  for (long x = u; x > 1; x /= 10) ++z;
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  char text[64];
  // With two decimals, 17234 has a unit of 10 and reads 172.3, while 1723456 has a unit of 1000
  // and is rounded to 17235.
  if (z < decimals)
    std::snprintf(text, sizeof text, "%.*f", decimals - z, static_cast<double>(v) / scale);
  else
    std::snprintf(text, sizeof text, "%.f", static_cast<double>(v) / scale);
  return text;
}

bool BenchIsIndexLike(int symbolType) { return IndexLike(symbolType); }

std::vector<long> BenchAxisLabels(const BenchLabelInput& in, const BenchPriceSteps& steps) {
  std::vector<long> out;
  const long top = in.top, bottom = in.bottom, r = in.reference;
  if (top == 0 && bottom == 0) return out;
  if (top == bottom) {
    // Only a fixed percent band, which a single price cannot fill, names its top.
    if (in.yScale == 4 && Valid(r) && r > 0 && in.percent > 0) out.push_back(top);
    return out;
  }
  if (top < bottom || in.plotBottom <= in.plotTop) return out;
  auto add = [&](long v) {
    // Labels beyond the tenth are silently dropped, so the order of the calls decides which ones
    // survive.
    if (out.size() < 10) out.push_back(v);
  };
  // A reference strictly inside the range splits the plot in two parts with their own steps. The
  // list is then not sorted: it starts at the reference, runs upward and then goes on below it.
  const bool split = Valid(r) && bottom < r && r < top;
  const int pt = in.plotTop, pb = in.plotBottom;
  int H = std::max(in.labelHeight, 1);
  if (!split) {
    auto y = [&](long v) { return BenchValueToY(v, bottom, top, pt, pb); };
    long step = 0, count = 0;
    if (in.symbolType == 17) {
      // Whole tens of the rate's last shown decimals.
      long u = 10;
      // Up to four decimals the unit stays 10; five give 100 and six give 1000.
      if (in.decimals >= 5) {
        u = 1;
        for (int i = 3; i < in.decimals; ++i) u *= 10;
      }
      if (!LabelStep(top - bottom, u, LabelCapacity(pt, pb, H), 8, &step, &count)) return out;
      const long base = (bottom + 9) / 10 * 10;
      // A row far below the plot, so that the first label has no neighbour to keep clear of. The
      // plot must therefore end well above row 3000.
      int yLast = 3000;
      for (long i = 0; i <= count + 1; ++i) {
        const long v = base + i * step;
        if (v < bottom || v > top || !(H + 1 < yLast - y(v))) continue;
        add(v);
        yLast = y(v);
      }
      return out;
    }
    // Index labels are counted from the reference, so without one inside the range there are none.
    if (IndexLike(in.symbolType)) return out;
    const long u = std::max(1L, steps.spread(top));
    if (LabelStep(top - bottom, u, LabelCapacity(pt, pb, H), 7, &step, &count)) {
      const int yTop = y(top);
      int yLast = 3000;
      for (long j = 0; j <= count + 1; ++j) {
        const long v = bottom + j * step;
        // Each label keeps clear of the one below it and also of the top, which is added
        // afterwards without a test.
        if (v < top && H + 1 < yLast - y(v) && H + 1 < y(v) - yTop) {
          add(v);
          yLast = y(v);
        }
      }
    }
    add(top);
    return out;
  }
  if (in.symbolType == 17) return out;
  // The split row between the parts above and below the reference.
  auto splitAt = [&](long ref) {
    const double q = static_cast<double>(top - ref) / static_cast<double>(ref - bottom);
    return pt + static_cast<int>((pb - pt - 1) * q / (q + 1));
  };
  if (IndexLike(in.symbolType)) {
    // Twice the height halves the number of labels that fit and doubles the distance they keep.
    H *= 2;
    // The reference rounded to the index's unit, the labels whole steps of it either side.
    const long u = UnitOf(std::min(r, top));
    // Halves round up: with a unit of 10, 17235 becomes 17240 and 17234 becomes 17230.
    const long rr = r % u * 2 >= u ? (r / u + 1) * u : r / u * u;
    // Rounding can put the reference on or past an end, and splitAt would then divide by zero or
    // get a negative share.
    if (rr <= bottom || rr >= top) return out;
    const int s = splitAt(rr);
    auto y = [&](long v) { return v < rr ? BenchValueToY(v, bottom, rr, s, pb) : BenchValueToY(std::min(v, top), rr, top, pt, s + 1); };
    long step1 = 0, count1 = -1, step2 = 0, count2 = -1;
    if (!LabelStep(top - rr, u, LabelCapacity(pt, s + 1, H), 3, &step1, &count1)) count1 = -1;
    if (!LabelStep(rr - bottom, u, LabelCapacity(s, pb, H), 3, &step2, &count2)) count2 = -1;
    // Starts just low enough for the reference's own label on row s to pass the distance test,
    // unless that row lies too close to the plot's bottom.
    int yLast = std::min(s + 1 + H + 2, pb + H / 2);
    for (long k = 0; k <= count1; ++k) {
      const long v = rr + k * step1;
      if (v <= top && H + 1 < yLast - y(v)) {
        add(v);
        yLast = y(v);
      }
    }
    if (H + 1 < yLast - y(top)) add(top);
    yLast = s - 1;
    for (long k = 1; k <= count2 + 1 && count2 >= 0; ++k) {
      const long v = rr - k * step2;
      if (v >= bottom && H + 1 < y(v) - yLast) {
        add(v);
        yLast = y(v);
      }
    }
    if (H + 1 < y(bottom) - yLast) add(bottom);
    return out;
  }
  if (pb - pt < H / 2) return out;
  const int s = splitAt(r);
  auto y = [&](long v) { return v < r ? BenchValueToY(v, bottom, r, s, pb) : BenchValueToY(std::min(v, top), r, top, pt, s + 1); };
  long step1 = 0, count1 = 0, step2 = 0, count2 = 0;
  // Each part takes its unit from the spread at its upper end. If no step results, the count of 0
  // skips the labels between, but the reference and the ends can still be named.
  if (!LabelStep(top - r, std::max(1L, steps.spread(top)), LabelCapacity(pt, s + 1, H), 3, &step1, &count1)) count1 = 0;
  if (!LabelStep(r - bottom, std::max(1L, steps.spread(r)), LabelCapacity(s, pb, H), 3, &step2, &count2)) count2 = 0;
  add(r);
  int yLast = y(r);
  const int yTop = y(top), yBottom = y(bottom);
  for (long k = 1; k <= count1; ++k) {
    // Whole steps may miss a valid price where the spread changes, so the label is snapped away
    // from the reference. It must then clear both the previous label and the top.
    const long v = steps.atOrAbove(r + k * step1);
    if (v < top && H + 1 < std::abs(yLast - y(v)) && H + 1 < std::abs(y(v) - yTop)) {
      add(v);
      yLast = y(v);
    }
  }
  if (H + 1 < std::abs(yLast - yTop)) add(top);
  yLast = s - 1;
  for (long k = 1; k <= count2; ++k) {
    const long v = steps.atOrBelow(r - k * step2);
    if (v > bottom && H + 1 < std::abs(y(v) - yLast) && H + 1 < std::abs(yBottom - y(v))) {
      add(v);
      yLast = y(v);
    }
  }
  if (H + 1 < std::abs(yBottom - yLast)) add(bottom);
  return out;
}

// Prefers three equal cells with a gap of digit between them. With W = 320, T + V = 90 and digit =
// 7, each is 306 / 3 = 102 wide. At W = 200 three no longer fit, and the loop settles on two cells
// of 90 with a gap of 7.
BenchCells BenchLayoutCells(int W, int T, int V, int digit) {
  const int need = std::max(1, T + V);
  if ((W - 2 * digit) / need >= 3) return {3, (W - 2 * digit) / 3, digit};
  // As many as fit with one pixel between them: each count leaves a gap fewer.
  int n = 3;
  while (n > 0) {
    const int next = (W - (n - 1)) / need;
    if (next >= n) break;
    n = next;
  }
  // A width too small even for the gaps makes the count negative, which becomes no cells.
  n = std::max(n, 0);
  const int gap = n > 1 ? std::max(1, std::min(digit, (W - n * need) / (n - 1))) : 1;
  return {n, need, gap};
}

// An index equal to the count names the strip left over behind the last cell, which runs to the
// right edge. With two cells of 90, a gap of 7 and edges 0 and 200, cell 1 spans 97 to 187 and the
// strip 194 to 200.
bool BenchCellBox(const BenchCells& cells, int c, int left, int right, int* l, int* r) {
  if (c < 0 || c > cells.count) return false;
  *l = left + c * (cells.width + cells.gap);
  if (*l >= right) return false;
  *r = c < cells.count ? std::min(*l + cells.width, right) : right;
  return true;
}
