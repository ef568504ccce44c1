#include "miratholm/chartmodel/TACalc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Sums of prices are taken in 64 bits: three or four large prices overflow an int.
int64_t Sum(int a, int b) { return static_cast<int64_t>(a) + b; }

// The rows of [from, to) that a range calculation may address: the table's rows, the bars'.
int ClampEnd(const CTABarSeries& bars, const CTAOutputTable& out, int to) {
  int end = to;
  if (end > bars.GetCount()) end = bars.GetCount();
  if (end > out.GetCount()) end = out.GetCount();
  return end;
}

double PreviousLine(const CTAOutputTable& out, int row, unsigned line) {
  return out.ValueAt(row, line);
}

// TAGetPrice of bar i with the type fixed at compile time (-1: any type that selects nothing),
// so that a calculation's loop over the bars carries no switch.
template <int Type>
inline double PriceOf(const TABarColumns& c, int i) {
  double v;
  if constexpr (Type == 0) v = c.close[i];
  else if constexpr (Type == 1) v = c.high[i];
  else if constexpr (Type == 2) v = c.low[i];
  else if constexpr (Type == 3) v = static_cast<double>(Sum(c.close[i], c.low[i]) + c.high[i]) * 0.3333333333333333;
  else if constexpr (Type == 4) v = static_cast<double>(Sum(c.low[i], c.close[i]) + Sum(c.close[i], c.high[i])) * 0.25;
  else if constexpr (Type == 5) v = static_cast<double>(Sum(c.close[i], c.low[i]) + Sum(c.high[i], c.open[i])) * 0.25;
  else if constexpr (Type == 7) v = c.volume[i];
  else return 0.0;
  return v == TA_NO_VALUE ? 0.0 : v;
}

// Calls body(std::integral_constant<int, T>) with the price type as a constant.
template <class Body>
BOOL WithPriceType(int type, Body&& body) {
  switch (type) {
    case 0: return body(std::integral_constant<int, 0>{});
    case 1: return body(std::integral_constant<int, 1>{});
    case 2: return body(std::integral_constant<int, 2>{});
    case 3: return body(std::integral_constant<int, 3>{});
    case 4: return body(std::integral_constant<int, 4>{});
    case 5: return body(std::integral_constant<int, 5>{});
    case 7: return body(std::integral_constant<int, 7>{});
    default: return body(std::integral_constant<int, -1>{});
  }
}

// The sum of the prices of bars [first, last] of the series, in WindowSum's order.
template <int Type>
double WindowSumOf(const TABarColumns& c, int first, int last) {
  double s = 0.0;
  for (int b = first < 0 ? 0 : first; b <= last; ++b) s += PriceOf<Type>(c, b);
  return s;
}

// The running sum S(a) of the last n prices, from the sum held in line `line` of row a - 1, or
// from `carry` when `carried` (row a - 1 was written just before with that sum: the same value,
// without reading the row back). Not ok when bar a - n, which leaves the window, lacks a date.
// The series holds at least a + 1 bars. Taken and given by value, so that a caller's carried sum
// stays in a register (a pointer to it would keep it in memory, each bar's step waiting on it).
struct RunningSum {
  bool ok;
  double sum;
};
template <int Type>
inline RunningSum RunningSumOf(const TABarColumns& c, const CTAOutputTable& out, int a, int n, unsigned line,
                               bool carried, double carry) {
  const double price = PriceOf<Type>(c, a);
  if (a <= 0) return {true, price};
  if (a >= n && c.date[a - n] <= 0) return {false, 0.0};
  const double prev = carried ? carry : PreviousLine(out, a - 1, line);
  // The row before holds no sum (its bar was skipped): start the sum afresh over the window.
  if (!TAHasValue(prev)) return {true, WindowSumOf<Type>(c, a - n + 1, a)};
  return {true, a < n ? prev + price : prev + price - PriceOf<Type>(c, a - n)};
}

}  // namespace

double TAGetPrice(const CTABar* bar, int type) {
  if (bar == nullptr) return 0.0;
  double v;
  switch (type) {
    case 0: v = bar->close; break;
    case 1: v = bar->high; break;
    case 2: v = bar->low; break;
    case 3: v = static_cast<double>(Sum(bar->close, bar->low) + bar->high) * 0.3333333333333333; break;
    case 4:
      v = static_cast<double>(Sum(bar->low, bar->close) + Sum(bar->close, bar->high)) * 0.25;
      break;
    case 5:
      v = static_cast<double>(Sum(bar->close, bar->low) + Sum(bar->high, bar->open)) * 0.25;
      break;
    case 7: v = bar->volume; break;
    default: return 0.0;
  }
  return v == TA_NO_VALUE ? 0.0 : v;
}

double TAHighest(const CTABarSeries& bars, int from, int to, int type) {
  if (bars.GetCount() < to) return TA_NO_VALUE;
  // Starts below every value, so a series of negative values has a highest.
  double best = -std::numeric_limits<double>::infinity();
  bool any = false;
  for (int i = from < 0 ? 0 : from; i < to; ++i) {
    const CTABar* bar = bars.GetAt(i);
    if (!TABarHasDate(bar)) continue;
    double p = TAGetPrice(bar, type);
    if (p >= best) best = p;
    any = true;
  }
  return any ? best : TA_NO_VALUE;
}

double TALowest(const CTABarSeries& bars, int from, int to, int type) {
  if (bars.GetCount() < to) return TA_NO_VALUE;
  double best = std::numeric_limits<double>::infinity();
  bool any = false;
  for (int i = from < 0 ? 0 : from; i < to; ++i) {
    const CTABar* bar = bars.GetAt(i);
    if (!TABarHasDate(bar)) continue;
    double p = TAGetPrice(bar, type);
    if (p <= best) best = p;
    any = true;
  }
  return any ? best : TA_NO_VALUE;
}

void TAMovingAverageOf(const TAList& src, TAList& dst, int start, int end, int n) {
  int limit = static_cast<int>(src.size());
  if (end > limit) end = limit;
  if (start < 0) start = 0;
  if (end <= start) return;
  if (dst.size() < static_cast<size_t>(end)) dst.resize(static_cast<size_t>(end), TA_NO_VALUE);
  if (n <= 0 || end - start < n) {
    for (int i = start; i < end; ++i) dst[static_cast<size_t>(i)] = TA_NO_VALUE;
    return;
  }
  double sum = 0.0;
  for (int i = start; i < start + n - 1; ++i) {
    dst[static_cast<size_t>(i)] = TA_NO_VALUE;
    sum += src[static_cast<size_t>(i)];
  }
  for (int i = start + n - 1; i < end; ++i) {
    sum += src[static_cast<size_t>(i)];
    if (i > start + n - 1) sum -= src[static_cast<size_t>(i - n)];
    dst[static_cast<size_t>(i)] = sum / n;
  }
}

BOOL TAListEMA(const TAList& src, TAList& dst, int n) {
  if (src.empty()) return FALSE;
  dst.reserve(dst.size() + src.size());
  double prev = src[0];
  dst.push_back(prev);
  for (size_t i = 1; i < src.size(); ++i) {
    prev = ((n - 1) * prev + 2 * src[i]) / (n + 1);
    dst.push_back(prev);
  }
  return TRUE;
}

BOOL TAListAbsChange(const TAList& src, TAList& dst) {
  if (src.empty()) return FALSE;
  dst.reserve(dst.size() + src.size());
  dst.push_back(0.0);
  for (size_t i = 1; i < src.size(); ++i) dst.push_back(std::trunc(std::fabs(src[i] - src[i - 1])));
  return TRUE;
}

BOOL TABuildTrueRange(const CTABarSeries& bars, TAList& dst, int lag) {
  if (bars.GetCount() == 0) return FALSE;
  if (lag < 1) lag = 1;
  dst.reserve(dst.size() + static_cast<size_t>(bars.GetCount()));
  bool first = true;
  for (int i = 0; i < bars.GetCount(); ++i) {
    const CTABar* bar = bars.GetAt(i);
    if (bar->date == 0) continue;
    int64_t range = static_cast<int64_t>(bar->high) - bar->low;
    if (first) {
      dst.push_back(static_cast<double>(range));
      first = false;
      continue;
    }
    const CTABar* before = bars.GetAt(i - lag);
    if (before == nullptr || before->date == 0) continue;
    int64_t up = std::llabs(static_cast<int64_t>(before->close) - bar->high);
    int64_t down = std::llabs(static_cast<int64_t>(before->close) - bar->low);
    if (up > range) range = up;
    if (down > range) range = down;
    dst.push_back(static_cast<double>(range));
  }
  return TRUE;
}

BOOL TACalcNone(const CTABarSeries&, CTAOutputTable&, const TAParams&, int, int, int) { return FALSE; }

BOOL TACalcMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from, int to) {
  switch (TAParam(params, 1)) {
    case 0: return TACalcSMA(bars, out, params, from, to);
    case 1: return TACalcEMA(bars, out, params, from, to);
    case 2: return TACalcWMA(bars, out, params, from, to);
    default: return FALSE;
  }
}

BOOL TACalcSMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int from, int to) {
  const int n = TAParam(params, 0);
  const int type = TAParam(params, 2);
  if (bars.GetCount() == 0 || n <= 0) return FALSE;
  const int end = ClampEnd(bars, out, to);
  const int start = from < 0 ? 0 : from;
  if (start >= end) return TRUE;
  const TABarColumns c = bars.Columns();
  return WithPriceType(type, [&](auto t) {
    constexpr int kType = decltype(t)::value;
    // The sum just written to row a - 1, which the next bar's sum reads back.
    double carry = 0.0;
    int carried = -2;
    out.ForRunsToMark(start, end, [&](const CTAOutputTable::MarkRun& r, int first, int stop) {
      // The carried state in locals for the run: held by reference, a store to a row could alias
      // it, and it would stay in memory.
      double runCarry = carry;
      int runCarried = carried;
      double* const avg = r.columns[0];
      double* const sum = r.columns[1];
      // A pass over every row of a block, all of them dated (so all written), leaves the
      // averages unwritten: each is its row's sum over n, made as the row is read (the same
      // division), so the pass writes the sums alone.
      const bool derive = r.Whole(first, stop) && c.dated >= stop;
      for (int a = first; a < stop; ++a) {
        if constexpr (kType == 0 || kType == 1 || kType == 2) {
          // Over whole prices the running sum is a sum of integers: taken in 64 bits it is the
          // same number, exactly, while it stays below 2^53 (a window under 2^20 bars of prices
          // under 2^31, from a sum no larger than such a window's).
          if (runCarried == a - 1 && a >= n && n < (1 << 20) && std::fabs(runCarry) <= n * 2147483648.0 &&
              runCarry == std::trunc(runCarry)) {
            const int* const price = kType == 0 ? c.close : kType == 1 ? c.high : c.low;
            int64_t is = static_cast<int64_t>(runCarry);
            const int a0 = a;
            auto step = [&](int b) {
              const int in = price[b], outgoing = price[b - n];
              is += (in == INT32_MIN ? 0 : in) - static_cast<int64_t>(outgoing == INT32_MIN ? 0 : outgoing);
              const double s = static_cast<double>(is);
              if (!derive) avg[b - first] = s / n;
              sum[b - first] = s;
            };
            // Bars below c.dated all have dates: no test of each. The rows' counts and value
            // bytes are marked after the loop, a run at a time (a byte stored in the loop could
            // alias anything, and every pointer would be loaded again each bar).
            const int dated = std::min(stop, c.dated);
            if (a < dated) CTAOutputTable::WillMark(r, a - first, dated - first);
            if (derive) {
              double* const sums = sum - first;
              // Below the first missing price no price is tested (the marker counts as 0).
              const int priced = std::min(dated, c.priced[kType == 0 ? 2 : kType == 1 ? 0 : 1]);
              // Eight bars a turn, the sums' cache line asked for well ahead of its stores (on a
              // long table the line was last written when the rows were prepared, long out of
              // the caches, and its stores would wait for it).
              for (; a + 8 <= priced; a += 8) {
                __builtin_prefetch(sums + a + 128, 1);
#pragma GCC unroll 8
                for (int j = 0; j < 8; ++j) {
                  is += price[a + j] - static_cast<int64_t>(price[a + j - n]);
                  sums[a + j] = static_cast<double>(is);
                }
              }
              for (; a < priced; ++a) {
                is += price[a] - static_cast<int64_t>(price[a - n]);
                sums[a] = static_cast<double>(is);
              }
              for (; a < dated; ++a) {
                const int in = price[a], outgoing = price[a - n];
                is += (in == INT32_MIN ? 0 : in) - static_cast<int64_t>(outgoing == INT32_MIN ? 0 : outgoing);
                sums[a] = static_cast<double>(is);
              }
            } else {
              for (; a < dated; ++a) step(a);
            }
            if (a > a0) CTAOutputTable::WrittenRows(r, a0 - first, a - first, 3, 3u);
            for (; a < stop && c.date[a] > 0 && c.date[a - n] > 0; ++a) {
              step(a);
              CTAOutputTable::Written(r, a - first, 3, 3u);
            }
            if (a > a0) {
              runCarry = static_cast<double>(is);
              runCarried = a - 1;
            }
            if (a >= stop) break;
          }
        }
        if (c.date[a] <= 0) continue;
        const RunningSum step = RunningSumOf<kType>(c, out, a, n, 1, runCarried == a - 1, runCarry);
        if (!step.ok) continue;
        const double s = step.sum;
        const int i = a - first;
        avg[i] = s / n;
        sum[i] = s;
        // Lines 0 (the average, once the window is full) and 1 (the sum) hold values, line 2 the marker.
        CTAOutputTable::Written(r, i, 3, a < n - 1 ? 2u : 3u);
        runCarry = s;
        runCarried = a;
      }
      if (derive) CTAOutputTable::Derive(r, 0, 1, n);
      carry = runCarry;
      carried = runCarried;
    });
    return TRUE;
  });
}

namespace {

// EMA's steps over bars [a, until), every one dated with its price, from the average `prev`: every
// pointer restrict (a store to the line aliases no price), the line's cache lines asked for well
// ahead of its stores (on a long table they were last written when the rows were prepared), bar
// b's at ahead + b, the chain of multiplies and adds alone. Stops at a bar whose average before
// it reads the marker, as the bar-by-bar loop does. Answers the first bar not stepped.
[[gnu::noinline]] int EmaSteps(const int* __restrict price, int a, int until, const TASmoothing smooth, double& prev,
                               double* __restrict avgs, const double* ahead) {
  double e = prev;
  for (; a < until && TAHasValue(e); ++a) {
    if ((a & 7) == 0) __builtin_prefetch(ahead + a, 1);
    e = smooth.Step(e, static_cast<double>(price[a]));
    avgs[a] = e;
  }
  prev = e;
  return a;
}

}  // namespace

BOOL TACalcEMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int from, int to) {
  const int n = TAParam(params, 0);
  const int type = TAParam(params, 2);
  if (bars.GetCount() == 0 || n <= 0) return FALSE;
  const int end = ClampEnd(bars, out, to);
  const int start = from < 0 ? 0 : from;
  if (start >= end) return TRUE;
  const TABarColumns c = bars.Columns();
  const TASmoothing smooth = TASmoothing::Average(n);
  return WithPriceType(type, [&](auto t) {
    constexpr int kType = decltype(t)::value;
    // The value just written to row a - 1, which the next bar's average reads back.
    double carry = 0.0;
    int carried = -2;
    out.ForRunsToMark(start, end, [&](const CTAOutputTable::MarkRun& r, int first, int stop) {
      // The carried state in locals for the run: held by reference, a store to a row could alias
      // it, and it would stay in memory.
      double runCarry = carry;
      int runCarried = carried;
      double* const avg = r.columns[0];
      for (int a = first; a < stop; ++a) {
        if (runCarried == a - 1 && a > n - 1) {
          // Dated bars each stepping from the average before: the step below with the average
          // in a register and the column alone written in the loop (a byte stored in it could
          // alias anything), the rows' value bytes marked after it. Bars below c.dated all have
          // dates: their dates are not read.
          double prev = runCarry;
          double* const avgs = avg - first;
          const int a0 = a;
          if constexpr (kType == 0 || kType == 1 || kType == 2) {
            // Below the first undated bar and the first missing price: in a function of its own.
            const int* const price = kType == 0 ? c.close : kType == 1 ? c.high : c.low;
            const int until = std::min({stop, c.dated, c.priced[kType == 0 ? 2 : kType == 1 ? 0 : 1]});
            // The value bytes' lines come in while the steps run, the line's ahead of its stores.
            CTAOutputTable::WillMark(r, a - first, stop - first);
            const double* ahead = out.StoresAhead(r, first, stop, stop < end && c.dated > stop, 0, 128);
            if (a < until) a = EmaSteps(price, a, until, smooth, prev, avgs, ahead);
          }
          for (const int dated = c.dated; a < stop && (a < dated || c.date[a] > 0) && TAHasValue(prev); ++a) {
            prev = smooth.Step(prev, PriceOf<kType>(c, a));
            avgs[a] = prev;
          }
          CTAOutputTable::WrittenRows(r, a0 - first, a - first, 3, 1u);
          runCarry = prev;
          runCarried = a - 1;
          if (a >= stop) break;
        }
        if (c.date[a] <= 0) continue;
        double v;
        if (a < n - 1) {
          v = TA_NO_VALUE;
        } else if (a == n - 1) {
          v = WindowSumOf<kType>(c, 0, n - 1) / n;
        } else {
          const double prev = runCarried == a - 1 ? runCarry : PreviousLine(out, a - 1, 0);
          // A previous row without a value restarts the average over the window ending here.
          v = TAHasValue(prev) ? smooth.Step(prev, PriceOf<kType>(c, a)) : WindowSumOf<kType>(c, a - n + 1, a) / n;
        }
        avg[a - first] = v;
        // Line 0 holds the average (the marker before the window fills), lines 1 and 2 the marker.
        CTAOutputTable::Written(r, a - first, 3, 1u);
        runCarry = v;
        runCarried = a;
      }
      carry = runCarry;
      carried = runCarried;
    });
    return TRUE;
  });
}

BOOL TACalcWMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int from, int to) {
  int n = TAParam(params, 0);
  int type = TAParam(params, 2);
  if (bars.GetCount() == 0 || n <= 0) return FALSE;
  int end = ClampEnd(bars, out, to);
  double divisor = static_cast<double>(static_cast<int64_t>(n) * (n + 1) / 2);
  const TABarColumns c = bars.Columns();
  return WithPriceType(type, [&](auto t) {
    constexpr int kType = decltype(t)::value;
    for (int a = from < 0 ? 0 : from; a < end; ++a) {
      if (a >= n - 1 && a + 4 <= end) {
        // Four bars' weighted sums side by side, each in its own order (a chain of additions
        // apiece, so four are in flight), every price of a window taking part as before.
        double s[4] = {0.0, 0.0, 0.0, 0.0};
        for (int f = 1; f <= n; ++f)
          for (int q = 0; q < 4; ++q) s[q] += PriceOf<kType>(c, a + q - n + f) * f;
        for (int q = 0; q < 4; ++q)
          if (c.date[a + q] > 0) out.SetRowValues(a + q, s[q] / divisor, TA_NO_VALUE, TA_NO_VALUE);
        a += 3;
        continue;
      }
      if (c.date[a] <= 0) continue;
      double v = TA_NO_VALUE;
      if (a >= n - 1) {
        double sum = 0.0;
        for (int f = 1; f <= n; ++f) sum += PriceOf<kType>(c, a - n + f) * f;
        v = sum / divisor;
      }
      out.SetRowValues(a, v, TA_NO_VALUE, TA_NO_VALUE);
    }
    return TRUE;
  });
}

namespace {

// Whether the closes of bars [first, stop) are whole prices whose windows of n have exact integer
// sums: |close| < 2^31 / n, so n Σx² and (Σx)² stay below 2^62 (a missing close is outside).
bool ExactCloses(const TABarColumns& c, int first, int stop, int n) {
  if (n <= 0 || first < 0) return false;
  // Every close within (-bound, bound): at most `top` either way (a 32-bit number for any n).
  const int top = static_cast<int>((int64_t{1} << 31) / n - 1);
  int b = first;
#if defined(__SSE2__)
  // Four closes a compare, the lanes outside the range gathered in one mask (a pass with no
  // chain of minimums to wait on).
  const __m128i tops = _mm_set1_epi32(top), bottoms = _mm_set1_epi32(-top);
  __m128i outside = _mm_setzero_si128();
  for (; b + 4 <= stop; b += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.close + b));
    outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(x, tops), _mm_cmpgt_epi32(bottoms, x)));
  }
  if (_mm_movemask_epi8(outside) != 0) return false;
#endif
  for (; b < stop; ++b)
    if (c.close[b] > top || c.close[b] < -top) return false;
  return true;
}

// n Σx² - (Σx)² of a window of n closes from their sum and sum of squares (ExactCloses): n² times
// the variance, exactly.
inline int64_t ExactSpread(int64_t sx, int64_t sxx, int n) { return static_cast<int64_t>(n) * sxx - sx * sx; }
// The standard deviation from it: the square root of the exact spread times 1 / n, rounded at the
// root and once after, whatever the closes' spread.
inline double ExactSigma(int64_t spread, double perBar) { return std::sqrt(static_cast<double>(spread)) * perBar; }

#if defined(__SSE2__)
// The Bollinger bands (one each side) of bars [i, stop) from the sum and the sum of squares of
// the window before bar i (its n - 1 closes), in a function of its own with every pointer
// restrict (a store to a line aliases no close), two bars a register: their sums and spreads
// taken one after the other (each bar's window from the one before), then the divisions, roots
// and steps of both at once, the same operations as the bar-by-bar loop. With `writeMiddle` the
// middle line is written too (else the block reads it from the sum). The lines of bar b are asked
// for at ahead[j] + b (upper, middle, lower, sum). Answers the first bar not stepped (an odd last
// one is left to the caller).
template <bool writeMiddle>
[[gnu::noinline]] int BandSteps(const int* __restrict close, int i, int stop, int n, int64_t& sxOut,
                                int64_t& sxxOut, double upStep, double downStep, double* __restrict upper,
                                double* __restrict middle, double* __restrict lower, double* __restrict sums,
                                const double* const* ahead) {
  int64_t sx = sxOut, sxx = sxxOut;
  const __m128d counts = _mm_set1_pd(n), perBars = _mm_set1_pd(1.0 / n);
  const __m128d ups = _mm_set1_pd(upStep), downs = _mm_set1_pd(downStep);
  const int64_t count = n;
  for (; i + 2 <= stop; i += 2) {
    if ((i & 7) == 0) {
      // The lines' cache lines asked for well ahead of the stores (once a line of eight bars).
      __builtin_prefetch(ahead[0] + i, 1);
      __builtin_prefetch(ahead[2] + i, 1);
      __builtin_prefetch(ahead[3] + i, 1);
      if constexpr (writeMiddle) __builtin_prefetch(ahead[1] + i, 1);
    }
    const int64_t x0 = close[i], g0 = close[i - n + 1];
    sx += x0;
    sxx += x0 * x0;
    const int64_t s0 = sx, v0 = count * sxx - sx * sx;
    sx -= g0;
    sxx -= g0 * g0;
    const int64_t x1 = close[i + 1], g1 = close[i - n + 2];
    sx += x1;
    sxx += x1 * x1;
    const int64_t s1 = sx, v1 = count * sxx - sx * sx;
    sx -= g1;
    sxx -= g1 * g1;
    const __m128d sum = _mm_set_pd(static_cast<double>(s1), static_cast<double>(s0));
    const __m128d m = _mm_div_pd(sum, counts);
    const __m128d spread = _mm_set_pd(static_cast<double>(v1), static_cast<double>(v0));
    const __m128d sigma = _mm_mul_pd(_mm_sqrt_pd(spread), perBars);
    _mm_storeu_pd(upper + i, _mm_add_pd(m, _mm_mul_pd(sigma, ups)));
    if constexpr (writeMiddle) _mm_storeu_pd(middle + i, m);
    _mm_storeu_pd(lower + i, _mm_sub_pd(m, _mm_mul_pd(sigma, downs)));
    _mm_storeu_pd(sums + i, sum);
  }
  sxOut = sx;
  sxxOut = sxx;
  return i;
}
#endif

// The envelope and the Bollinger bands share their layout: k outer lines above, the middle, k
// below, then the running sum of closes.
BOOL CalcBands(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int from, int to,
               bool deviation) {
  int n = TAParam(params, 0);
  if (bars.GetCount() == 0 || n <= 0) return FALSE;
  int up = TAParam(params, 1);
  int down = TAParam(params, 2);
  int k = TAParam(params, 3);
  if (k < 0) k = 0;
  unsigned sumLine = static_cast<unsigned>(2 * k + 1);
  const unsigned lines = sumLine + 1;
  std::vector<double> values(static_cast<size_t>(2 * k + 2), TA_NO_VALUE);
  const int end = ClampEnd(bars, out, to);
  const int start = from < 0 ? 0 : from;
  if (start >= end) return TRUE;
  const TABarColumns c = bars.Columns();
  // The sum just written to row i - 1, which the next bar's sum reads back.
  double carry = 0.0;
  int carried = -2;
  // The bands' steps from the middle, a standard deviation's share (percent over 100).
  const double upStep = up / 100.0, downStep = down / 100.0;
  // The last bar without a date among those looked at, for the side-by-side deviations of
  // kSide bars (enough to keep the additions of as many sums in flight; two to an SSE2 register).
#if defined(__SSE2__)
  constexpr int kSide = 16;
#else
  constexpr int kSide = 4;
#endif
  int lastUndated = -1, looked = std::max(0, start - n);
#if defined(__SSE2__)
  // The closes the run's windows meet, as doubles (each converted once, not once a window).
  std::vector<double> closes;
#endif
  out.ForRuns(start, end, [&](const CTAOutputTable::Run& r, int first, int stop) {
    // The carried state in locals for the run: held by reference, a store to a row could alias
    // it, and it would stay in memory.
    double runCarry = carry;
    int runCarried = carried;
    int runLastUndated = lastUndated;
    int runLooked = looked;
    // Every bar the run's windows meet dated, its close a whole price within the exact range:
    // the deviations of the run from the windows' integer sums, carried from bar to bar.
    if (deviation && lines <= CTAOutputTable::kLines && stop > n - 1) {
      const int i0 = std::max(first, n - 1);
      // Bars below c.dated all have dates.
      bool dated = true;
      for (int b = std::max(c.dated, i0 - n + 1); b < stop && dated; ++b) dated = c.date[b] > 0;
      if (dated && ExactCloses(c, i0 - n + 1, stop, n)) {
        int64_t sx = 0, sxx = 0;
        for (int b = i0 - n + 1; b < i0; ++b) {
          sx += c.close[b];
          sxx += static_cast<int64_t>(c.close[b]) * c.close[b];
        }
        for (int i = first; i < i0; ++i) {
          // Before the window fills only the sum has a value.
          const RunningSum step = RunningSumOf<0>(c, out, i, n, sumLine, runCarried == i - 1, runCarry);
          runCarry = step.sum;
          runCarried = i;
          r.columns[sumLine][i - first] = step.sum;
          CTAOutputTable::Written(r, i - first, lines, 1u << sumLine);
        }
        const double count = n, perBar = 1.0 / n;
        // A pass over every row of a block leaves the middle, the sum over n, to the block: it
        // reads the same double from the sum line (Derive), and the pass writes a line less.
        const bool deriveMiddle = r.Whole(first, stop);
        int i = i0;
#if defined(__SSE2__)
        if (k == 1) {
          double* const upper = r.columns[0] - first;
          double* const middle = r.columns[1] - first;
          double* const lower = r.columns[2] - first;
          double* const sums = r.columns[sumLine] - first;
          // The value bytes' lines come in while the steps run, the lines' ahead of their stores.
          CTAOutputTable::WillMark(r, i0 - first, stop - first);
          const bool goesOn = stop < end && c.dated > stop;
          const double* ahead[4];
          for (unsigned j = 0; j < 4; ++j) ahead[j] = out.StoresAhead(r, first, stop, goesOn, j == 3 ? sumLine : j, 64);
          i = (deriveMiddle ? BandSteps<false> : BandSteps<true>)(c.close, i, stop, n, sx, sxx, upStep, downStep,
                                                                  upper, middle, lower, sums, ahead);
        }
#endif
        for (; i < stop; ++i) {
          const int64_t x = c.close[i];
          sx += x;
          sxx += x * x;
          const double sum = static_cast<double>(sx);
          const double m = sum / count, sigma = ExactSigma(ExactSpread(sx, sxx, n), perBar);
          const int at = i - first;
          if (k == 1) {
            // One band each side (the usual): its step from the middle times 1, the same double.
            r.columns[0][at] = m + sigma * upStep;
            if (!deriveMiddle) r.columns[1][at] = m;
            r.columns[2][at] = m - sigma * downStep;
          } else {
            for (int j = 0; j < k; ++j) r.columns[j][at] = m + sigma * upStep * (k - j);
            if (!deriveMiddle) r.columns[k][at] = m;
            for (int j = k + 1; j <= 2 * k; ++j) r.columns[j][at] = m - sigma * downStep * (j - k);
          }
          r.columns[sumLine][at] = sum;
          const int64_t gone = c.close[i - n + 1];
          sx -= gone;
          sxx -= gone * gone;
        }
        CTAOutputTable::WrittenRows(r, i0 - first, stop - first, lines, (1u << lines) - 1u);
        if (deriveMiddle) CTAOutputTable::Derive(r, static_cast<unsigned>(k), sumLine, count);
        if (stop > i0) {
          runCarry = static_cast<double>(sx + c.close[stop - n]);
          runCarried = stop - 1;
        }
        runLooked = std::max(runLooked, stop);
        carry = runCarry;
        carried = runCarried;
        lastUndated = runLastUndated;
        looked = runLooked;
        return;
      }
    }
#if defined(__SSE2__)
    const int base = std::max(0, first - n + 1);
    if (deviation && lines <= CTAOutputTable::kLines && stop >= n + kSide) {
      closes.resize(static_cast<size_t>(stop - base));
      for (int b = base; b < stop; ++b) closes[static_cast<size_t>(b - base)] = c.close[b];
    }
#endif
    for (int i = first; i < stop; ++i) {
      if (deviation && lines <= CTAOutputTable::kLines && i >= n && i + kSide <= stop) {
        for (; runLooked < i + kSide; ++runLooked)
          if (c.date[runLooked] <= 0) runLastUndated = runLooked;
        // Windows of exact closes take their deviations from the integer sums (below, bar by
        // bar), whichever pass meets them.
        if (runLastUndated < i - n && !ExactCloses(c, i - n + 1, i + kSide, n)) {
          // kSide bars whose windows (and the bars leaving them) all have dates: each bar's
          // deviation is summed in its own order, newest bar first, their sums side by side.
          double s4[kSide], m4[kSide], sigma4[kSide];
          s4[0] = RunningSumOf<0>(c, out, i, n, sumLine, runCarried == i - 1, runCarry).sum;
          if (n < (1 << 20) && std::fabs(s4[0]) <= n * 2147483648.0 && s4[0] == std::trunc(s4[0])) {
            // A sum of whole prices, as SMA's: carried in 64 bits it is the same number, exactly
            // (and the same as a sum afresh over the window, where a sum read the marker).
            int64_t is = static_cast<int64_t>(s4[0]);
            for (int q = 1; q < kSide; ++q) {
              const int in = c.close[i + q], outgoing = c.close[i + q - n];
              is += (in == INT32_MIN ? 0 : in) - static_cast<int64_t>(outgoing == INT32_MIN ? 0 : outgoing);
              s4[q] = static_cast<double>(is);
            }
          } else {
            for (int q = 1; q < kSide; ++q) s4[q] = RunningSumOf<0>(c, out, i + q, n, sumLine, true, s4[q - 1]).sum;
          }
          runCarry = s4[kSide - 1];
          runCarried = i + kSide - 1;
#if defined(__SSE2__)
          // The same operations in the same order as the loop below, two bars a register (each
          // held in a register of its own: the sums stay out of memory, and eight of them keep the
          // additions' latency hidden).
          static_assert(kSide == 16, "eight registers of two bars");
          const __m128d count = _mm_set1_pd(static_cast<double>(n));
          for (int p = 0; p < kSide; p += 2) _mm_storeu_pd(m4 + p, _mm_div_pd(_mm_loadu_pd(s4 + p), count));
          __m128d a0 = _mm_setzero_pd(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
          auto deviation = [&m4](const double* at, int p, __m128d sum) {
            const __m128d d = _mm_sub_pd(_mm_loadu_pd(at + p), _mm_loadu_pd(m4 + p));
            return _mm_add_pd(sum, _mm_mul_pd(d, d));
          };
          for (int t = 0; t < n; ++t) {
            const double* const at = closes.data() + (i - t - base);
            a0 = deviation(at, 0, a0);
            a1 = deviation(at, 2, a1);
            a2 = deviation(at, 4, a2);
            a3 = deviation(at, 6, a3);
            a4 = deviation(at, 8, a4);
            a5 = deviation(at, 10, a5);
            a6 = deviation(at, 12, a6);
            a7 = deviation(at, 14, a7);
          }
          const __m128d sums[kSide / 2] = {a0, a1, a2, a3, a4, a5, a6, a7};
          for (int p = 0; p < kSide; p += 2) _mm_storeu_pd(sigma4 + p, _mm_sqrt_pd(_mm_div_pd(sums[p / 2], count)));
#else
          double sq4[kSide];
          for (int q = 0; q < kSide; ++q) {
            m4[q] = s4[q] / n;
            sq4[q] = 0;
          }
          for (int t = 0; t < n; ++t)
            for (int q = 0; q < kSide; ++q) {
              const double d = c.close[i + q - t] - m4[q];
              sq4[q] += d * d;
            }
          for (int q = 0; q < kSide; ++q) sigma4[q] = std::sqrt(sq4[q] / n);
#endif
          for (int q = 0; q < kSide; ++q) {
            const double m = m4[q];
            const double sigma = sigma4[q];
            const int at = i + q - first;
            for (int j = 0; j < k; ++j) r.columns[j][at] = m + sigma * upStep * (k - j);
            r.columns[k][at] = m;
            for (int j = k + 1; j <= 2 * k; ++j) r.columns[j][at] = m - sigma * downStep * (j - k);
            r.columns[sumLine][at] = s4[q];
            CTAOutputTable::Written(r, at, lines, (1u << lines) - 1u);
          }
          i += kSide - 1;
          continue;
        }
      }
      if (c.date[i] <= 0) continue;
      const RunningSum step = RunningSumOf<0>(c, out, i, n, sumLine, runCarried == i - 1, runCarry);
      if (!step.ok) continue;
      const double s = step.sum;
      runCarry = s;
      runCarried = i;
      double m = s / n;
      if (i < n - 1) {
        for (int j = 0; j <= 2 * k; ++j) values[static_cast<size_t>(j)] = TA_NO_VALUE;
      } else if (!deviation) {
        for (int j = 0; j < k; ++j) values[static_cast<size_t>(j)] = m * (100 + (k - j) * up) * 0.01;
        values[static_cast<size_t>(k)] = m;
        for (int j = k + 1; j <= 2 * k; ++j) values[static_cast<size_t>(j)] = m * (100 - (j - k) * down) * 0.01;
      } else {
        double sigma;
        const int low = i - n + 1 > 0 ? i - n + 1 : 0;
        bool dated = true;
        for (int b = low; b <= i && dated; ++b) dated = c.date[b] > 0;
        if (dated && ExactCloses(c, low, i + 1, n)) {
          int64_t sx = 0, sxx = 0;
          for (int b = low; b <= i; ++b) {
            sx += c.close[b];
            sxx += static_cast<int64_t>(c.close[b]) * c.close[b];
          }
          sigma = ExactSigma(ExactSpread(sx, sxx, n), 1.0 / n);
        } else {
          double sq = 0.0;
          for (int b = i; b >= low; --b) {
            if (c.date[b] <= 0) continue;
            double d = c.close[b] - m;
            sq += d * d;
          }
          sigma = std::sqrt(sq / n);
        }
        const double hundred = 100.0;
        for (int j = 0; j < k; ++j) values[static_cast<size_t>(j)] = m + sigma * (up / hundred) * (k - j);
        values[static_cast<size_t>(k)] = m;
        for (int j = k + 1; j <= 2 * k; ++j) values[static_cast<size_t>(j)] = m - sigma * (down / hundred) * (j - k);
      }
      values[sumLine] = s;
      if (lines <= CTAOutputTable::kLines) {
        // The lines in the block's columns; before the window fills only the sum has a value.
        const int at = i - first;
        if (i < n - 1) {
          r.columns[sumLine][at] = s;
          CTAOutputTable::Written(r, at, lines, 1u << sumLine);
        } else {
          for (unsigned j = 0; j < lines; ++j) r.columns[j][at] = values[j];
          CTAOutputTable::Written(r, at, lines, (1u << lines) - 1u);
        }
      } else {
        out.SetRowValueList(i, values);
      }
    }
    carry = runCarry;
    carried = runCarried;
    lastUndated = runLastUndated;
    looked = runLooked;
  });
  return TRUE;
}

}  // namespace

BOOL TACalcEnvelope(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                    int to) {
  return CalcBands(bars, out, params, from, to, false);
}

BOOL TACalcBollinger(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                     int to) {
  return CalcBands(bars, out, params, from, to, true);
}

BOOL TACalcAlligator(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  int count = bars.GetCount();
  if (count == 0) return FALSE;
  static const int periods[3] = {13, 8, 5};
  static const int shifts[3] = {8, 5, 3};
  const TABarColumns c = bars.Columns();
  // The three lines first, side by side (their steps' divisions overlap), then each row written
  // once with all three. A bar without a date leaves 0 on each line for the next bar to step from.
  std::vector<double> lines[3];
  for (std::vector<double>& a : lines) a.assign(static_cast<size_t>(count), 0.0);
  double last[3] = {0.0, 0.0, 0.0};
  for (int j = 0; j < count; ++j) {
    if (c.date[j] == 0) {
      last[0] = last[1] = last[2] = 0.0;
      continue;
    }
    for (int line = 0; line < 3; ++line) {
      const int p = periods[line], s = shifts[line];
      double v;
      if (j < s) {
        v = TA_NO_VALUE;
      } else {
        const double median = static_cast<double>(Sum(c.low[j - s], c.high[j - s])) * 0.5;
        v = j == s ? median : last[line] + (median - last[line]) / p;
      }
      lines[line][static_cast<size_t>(j)] = v;
      last[line] = v;
    }
  }
  const int end = std::min(count, out.GetCount());
  if (end <= 0) return TRUE;
  out.ForRuns(0, end, [&](const CTAOutputTable::Run& r, int first, int stop) {
    for (int k = first; k < stop; ++k) {
      if (c.date[k] == 0) continue;
      const int at = k - first;
      r.dates[at] = c.date[k];
      r.times[at] = c.time[k];
      r.block->stamp = 0;  // the rows may have been prepared for other bars
      for (unsigned line = 0; line < 3; ++line) {
        const size_t s = static_cast<size_t>(shifts[line]), p = static_cast<size_t>(periods[line]);
        const double v = static_cast<size_t>(k) < s + p - 1 ? TA_NO_VALUE : lines[line][static_cast<size_t>(k)];
        if (line < CTAOutputTable::CountOf(r, at)) {
          r.columns[line][at] = v;
          r.set[at] = static_cast<unsigned char>(r.set[at] | (1u << line));
        } else {
          out.GetAt(k)->SetValue(v, line);  // the row grows to the line
        }
      }
    }
  });
  return TRUE;
}

BOOL TACalcSAR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int count = bars.GetCount();
  if (count == 0) return FALSE;
  int p0 = TAParam(params, 0);
  int p1 = TAParam(params, 1);
  int p2 = TAParam(params, 2);
  int end = ClampEnd(bars, out, count);
  if (end <= 0) return TRUE;
  const TABarColumns c = bars.Columns();
  // The state is carried in locals from bar to bar, so a bar without a date between two others
  // passes it on instead of handing the next bar a row of markers.
  bool started = false;
  double stop = 0.0, next = 0.0, af = 0.0, ep = 0.0, dir = 0.0;
  out.ForRuns(0, end, [&](const CTAOutputTable::Run& r, int first, int last) {
    for (int i = first; i < last; ++i) {
      if (c.date[i] <= 0) continue;
      const double high = c.high[i], low = c.low[i];
      if (!started) {
        // The trend starts at the first dated bar whose successor has a date.
        if (i + 1 >= count || c.date[i + 1] <= 0) continue;
        if (c.high[i + 1] > c.high[i]) {
          dir = 1;
          stop = next = low;
          ep = high;
        } else {
          dir = -1;
          stop = next = high;
          ep = low;
        }
        af = p0 * 10;
        started = true;
      } else {
        stop = next + (ep - next) * af * 0.001;
        next = stop;
        auto step = [&] { af = af < p2 * 100 ? af + p1 * 10 : p2 * 100; };
        if (dir > 0) {
          if (high > ep) {
            ep = high;
            step();
          }
          if (low <= stop) {
            next = ep;
            ep = low;
            dir = -1;
            af = p0 * 10;
          }
        } else {
          if (low < ep) {
            ep = low;
            step();
          }
          if (high >= stop) {
            next = ep;
            ep = high;
            dir = 1;
            af = p0 * 10;
          }
        }
      }
      // Lines: the stop, the next bar's stop, the acceleration, the extreme and the direction.
      const int at = i - first;
      r.columns[0][at] = stop;
      r.columns[1][at] = next;
      r.columns[2][at] = af;
      r.columns[3][at] = ep;
      r.columns[4][at] = dir;
      CTAOutputTable::Written(r, at, 5, 0x1fu);
    }
  });
  return TRUE;
}

BOOL TACalcCDP(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&, int, int from, int to) {
  if (bars.GetCount() == 0) return FALSE;
  const std::vector<double> markers(5, TA_NO_VALUE);
  int end = ClampEnd(bars, out, to);
  int start = from < 0 ? 0 : from;
  if (start == 0 && end > 0 && TABarHasDate(bars.GetAt(0))) {
    out.SetRowDateTime(0, bars.GetAt(0)->date, bars.GetAt(0)->time);
    out.SetRowValueList(0, markers);
    start = 1;
  }
  for (int a = start; a < end; ++a) {
    const CTABar* bar = bars.GetAt(a);
    const CTABar* prev = bars.GetAt(a - 1);
    if (!TABarHasDate(bar) || !TABarHasDate(prev)) continue;
    double h = prev->high, l = prev->low;
    double c = static_cast<double>(Sum(prev->low, prev->close) + Sum(prev->close, prev->high)) * 0.25;
    double r = h - l;
    out.SetRowValueList(a, {c + r, 2 * c - l, c, 2 * c - h, c - r});
  }
  return TRUE;
}

BOOL TAPrepareOutputRows(const CTABarSeries& bars, CTAOutputTable& out, int from, int to) {
  if (bars.GetCount() == 0 || bars.GetCount() < to || from < 0 || to < 0 || from > to) return FALSE;
  const TABarColumns c = bars.Columns();
  if (from > 0 && out.GetCount() >= to) {
    for (int i = from; i < to; ++i) {
      const CTAOutputLine* row = out.GetAt(i);
      if (row->GetDate() != 0 && row->GetDate() != c.date[i]) return FALSE;
      if (row->GetTime() != 0 && row->GetTime() != c.time[i]) return FALSE;
    }
  }
  // Rows missing below `from` are empty rows of four markers.
  for (int i = out.GetCount(); i < from; ++i) out.Append()->Reset(0, 0, 4);
  if (out.GetCount() < to) out.Extend(to);
  // A pass anew over a chart's table for the same bars is the common case: the table's blocks
  // know which rows were prepared for this version of the series and skip them.
  out.PrepareRows(from, to, c.date, c.time, c.version);
  return TRUE;
}
