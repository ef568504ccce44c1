#include "miratholm/chartmodel/TACalcOsc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

const double M = TA_NO_VALUE;

int End(const CTABarSeries& bars, const CTAOutputTable& out, int to) {
  return std::min({to, bars.GetCount(), out.GetCount()});
}

int Start(int from) { return from < 0 ? 0 : from; }

double Line(const CTAOutputTable& out, int row, unsigned line) {
  return out.ValueAt(row, line);
}

void SetLine(CTAOutputTable& out, int row, unsigned line, double v) {
  out.SetValueAt(row, line, v);
}

bool Dated(const CTABar* bar) { return bar != nullptr && bar->date != 0; }

// One smoothing step of the relative strength.
void StepRSI(int64_t change, const int n[2], double u[2], double d[2]) {
  double rise = change >= 1 ? static_cast<double>(change) : 0.0;
  double fall = change <= -1 ? static_cast<double>(-change) : 0.0;
  for (int k = 0; k < 2; ++k) {
    const TASmoothing w = TASmoothing::Wilder(n[k]);
    u[k] = w.Step(u[k], rise);
    d[k] = w.Step(d[k], fall);
  }
}

void WriteRSI(CTAOutputTable& out, int i, const int n[2], const double u[2], const double d[2]) {
  double rsi[2];
  for (int k = 0; k < 2; ++k) {
    double sum = u[k] + d[k];
    rsi[k] = i < n[k] ? M : (sum == 0 ? 0.0 : u[k] / sum * 100);
  }
  out.SetRowValueList(i, {rsi[0], rsi[1], M, u[0], u[1], d[0], d[1]});
}

// RSI's steps over bars [first, stop), all dated, from the bar before: a function of its own with
// every pointer restrict (a store to a line aliases no close and no other line), eight bars a turn,
// the lines' cache lines asked for once a turn (well ahead: each bar waits on the step before it,
// and stores to lines not yet read in would fill the processor's store queue and hold up the bars
// behind them). With `same` the second line and its state are the first's, not written.
template <bool same>
[[gnu::noinline]] void RsiSteps(const int* __restrict close, int first, int stop, const TASmoothing w0,
                                const TASmoothing w1, double& u0Out, double& d0Out, double& u1Out, double& d1Out,
                                double* __restrict rsi0, double* __restrict rsi1, double* __restrict up0,
                                double* __restrict up1, double* __restrict down0, double* __restrict down1) {
  double u0 = u0Out, d0 = d0Out, u1 = u1Out, d1 = d1Out;
  const auto step = [&](int i) {
    const int64_t change = static_cast<int64_t>(close[i]) - close[i - 1];
    // Picked as integers (no branch on the random sign of a change): the same doubles.
    const double rise = static_cast<double>(std::max<int64_t>(change, 0));
    const double fall = static_cast<double>(std::max<int64_t>(-change, 0));
    u0 = w0.Step(u0, rise);
    d0 = w0.Step(d0, fall);
    const double sum0 = u0 + d0;
    rsi0[i] = sum0 == 0 ? 0.0 : u0 / sum0 * 100;
    up0[i] = u0;
    down0[i] = d0;
    if constexpr (!same) {
      u1 = w1.Step(u1, rise);
      d1 = w1.Step(d1, fall);
      const double sum1 = u1 + d1;
      rsi1[i] = sum1 == 0 ? 0.0 : u1 / sum1 * 100;
      up1[i] = u1;
      down1[i] = d1;
    }
  };
  int i = first;
  for (; i + 8 <= stop; i += 8) {
    __builtin_prefetch(rsi0 + i + 128, 1);
    __builtin_prefetch(up0 + i + 128, 1);
    __builtin_prefetch(down0 + i + 128, 1);
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) step(i + j);
  }
  for (; i < stop; ++i) step(i);
  u0Out = u0;
  d0Out = d0;
  u1Out = u1;
  d1Out = d1;
}

}  // namespace

BOOL TACalcRSI(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int count = bars.GetCount();
  if (count == 0) return FALSE;
  const int n[2] = {TAParam(params, 0), TAParam(params, 1)};
  // A zero period has no smoothing; it would divide by zero.
  if (n[0] <= 0 || n[1] <= 0) return FALSE;
  if (count < std::max(n[0], n[1])) return TRUE;
  const int end = End(bars, out, count);
  if (end <= 0) return TRUE;
  const TABarColumns c = bars.Columns();
  // Two lines of one period are one line computed once and written twice.
  const bool same = n[0] == n[1];
  const TASmoothing w0 = TASmoothing::Wilder(n[0]), w1 = TASmoothing::Wilder(n[1]);
  double u[2] = {0, 0}, d[2] = {0, 0};
  out.ForRunsToMark(0, end, [&](const CTAOutputTable::MarkRun& r, int first, int stop) {
    // The carried state in locals for the run: held by reference, a store to a row could alias
    // it, and it would stay in memory.
    double runU[2] = {u[0], u[1]};
    double runD[2] = {d[0], d[1]};
    if (r.Whole(first, stop) && c.dated >= stop && first > 0) {
      // Every row of the block dated: the steps with the state in registers and the columns
      // alone written in the loop (a byte stored in it could alias anything, and every pointer
      // would be loaded again each bar), the rows' counts and value bytes marked after it. With
      // both periods equal the second line and its state restate the first: the block reads
      // them from the first's columns (the same doubles), and the pass writes half as much.
      double* const rsi0 = r.columns[0] - first;
      double* const rsi1 = r.columns[1] - first;
      double* const up0 = r.columns[3] - first;
      double* const up1 = r.columns[4] - first;
      double* const down0 = r.columns[5] - first;
      double* const down1 = r.columns[6] - first;
      double u0 = runU[0], d0 = runD[0], u1 = runU[1], d1 = runD[1];
      CTAOutputTable::WillMark(r, 0, stop - first);
      if (same)
        RsiSteps<true>(c.close, first, stop, w0, w1, u0, d0, u1, d1, rsi0, rsi1, up0, up1, down0, down1);
      else
        RsiSteps<false>(c.close, first, stop, w0, w1, u0, d0, u1, d1, rsi0, rsi1, up0, up1, down0, down1);
      if (same) {
        u1 = u0;
        d1 = d0;
      }
      CTAOutputTable::WrittenRows(r, 0, stop - first, 7, 0x7bu);
      // The rows before a period's end hold no strength (the marker, whatever was computed).
      for (int i = first; i < stop && i < std::max(n[0], n[1]); ++i)
        CTAOutputTable::Written(r, i - first, 7, 0x78u | (i >= n[0] ? 1u : 0u) | (i >= n[1] ? 2u : 0u));
      if (same) {
        CTAOutputTable::Derive(r, 1, 0, 1.0);
        CTAOutputTable::Derive(r, 4, 3, 1.0);
        CTAOutputTable::Derive(r, 6, 5, 1.0);
      }
      u[0] = u0, u[1] = u1, d[0] = d0, d[1] = d1;
      return;
    }
    for (int i = first; i < stop; ++i) {
      if (c.date[i] <= 0) continue;
      if (i == 0) {
        for (int k = 0; k < 2; ++k) runU[k] = runD[k] = 0.0025 * c.close[n[k] - 1];
      } else {
        const int64_t change = static_cast<int64_t>(c.close[i]) - c.close[i - 1];
        // Picked as integers (no branch on the random sign of a change): the same doubles.
        const double rise = static_cast<double>(std::max<int64_t>(change, 0));
        const double fall = static_cast<double>(std::max<int64_t>(-change, 0));
        runU[0] = w0.Step(runU[0], rise);
        runD[0] = w0.Step(runD[0], fall);
        if (same) {
          runU[1] = runU[0];
          runD[1] = runD[0];
        } else {
          runU[1] = w1.Step(runU[1], rise);
          runD[1] = w1.Step(runD[1], fall);
        }
      }
      // Lines: the two strengths (the marker before their periods), the marker, then the
      // smoothed rises and falls the next bar steps from.
      const int at = i - first;
      unsigned bits = 0x78u;
      double sum = runU[0] + runD[0];
      if (i >= n[0]) {
        r.columns[0][at] = sum == 0 ? 0.0 : runU[0] / sum * 100;
        bits |= 1u;
      }
      if (i >= n[1]) {
        if (same) {
          r.columns[1][at] = r.columns[0][at];
        } else {
          sum = runU[1] + runD[1];
          r.columns[1][at] = sum == 0 ? 0.0 : runU[1] / sum * 100;
        }
        bits |= 2u;
      }
      r.columns[3][at] = runU[0];
      r.columns[4][at] = runU[1];
      r.columns[5][at] = runD[0];
      r.columns[6][at] = runD[1];
      CTAOutputTable::Written(r, at, 7, bits);
    }
    std::copy(runU, runU + 2, u);
    std::copy(runD, runD + 2, d);
  });
  return TRUE;
}

BOOL TACalcRSIFrom(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                   int to) {
  int count = bars.GetCount();
  const int n[2] = {TAParam(params, 0), TAParam(params, 1)};
  if (count == 0 || from <= 0 || n[0] <= 0 || n[1] <= 0 || count < std::max(n[0], n[1])) return FALSE;
  int end = End(bars, out, to);
  for (int a = from; a < end; ++a) {
    const CTABar* bar = bars.GetAt(a);
    if (!TABarHasDate(bar)) continue;
    double u[2] = {Line(out, a - 1, 3), Line(out, a - 1, 4)};
    double d[2] = {Line(out, a - 1, 5), Line(out, a - 1, 6)};
    // A previous row without state (its bar was skipped) is beyond an incremental step.
    if (!TAHasValue(u[0]) || !TAHasValue(d[0])) return FALSE;
    StepRSI(static_cast<int64_t>(bar->close) - bars.GetAt(a - 1)->close, n, u, d);
    WriteRSI(out, a, n, u, d);
  }
  return TRUE;
}

namespace {

enum class Stochastic { KD, RSVK, J };

// The highest high and the lowest low over the dated bars of a window of n bars that moves on one
// bar at a time: monotonic queues of bar indexes (each bar goes in and out once), in a ring as
// large as the window, so a pass takes no allocation per bar. What they answer is what TAHighest
// and TALowest answer over the same window.
class SlidingHighLow {
 public:
  explicit SlidingHighLow(int n) {
    size_t cap = 1;
    while (cap < static_cast<size_t>(n) + 1) cap <<= 1;
    m_mask = cap - 1;
    m_hi.resize(cap);
    m_lo.resize(cap);
  }
  // Bar b joins the window (bars come in order; an undated one is no candidate).
  void Push(const TABarColumns& c, int b) {
    if (c.date[b] <= 0) return;
    // TAGetPrice's high and low: a missing price counts as 0.
    const double h = c.high[b] == M ? 0.0 : static_cast<double>(c.high[b]);
    const double l = c.low[b] == M ? 0.0 : static_cast<double>(c.low[b]);
    while (m_hiTail != m_hiHead && At(m_hi, m_hiTail - 1).v <= h) --m_hiTail;
    At(m_hi, m_hiTail++) = {b, h};
    while (m_loTail != m_loHead && At(m_lo, m_loTail - 1).v >= l) --m_loTail;
    At(m_lo, m_loTail++) = {b, l};
  }
  // Bars before `first` leave the window.
  void Expire(int first) {
    while (m_hiHead != m_hiTail && At(m_hi, m_hiHead).bar < first) ++m_hiHead;
    while (m_loHead != m_loTail && At(m_lo, m_loHead).bar < first) ++m_loHead;
  }
  // The window's highest high and lowest low; the marker while no dated bar is in it.
  double High() const { return m_hiHead != m_hiTail ? At(m_hi, m_hiHead).v : M; }
  double Low() const { return m_loHead != m_loTail ? At(m_lo, m_loHead).v : M; }

 private:
  struct Entry {
    int bar;
    double v;
  };
  Entry& At(std::vector<Entry>& q, size_t i) { return q[i & m_mask]; }
  const Entry& At(const std::vector<Entry>& q, size_t i) const { return q[i & m_mask]; }
  std::vector<Entry> m_hi, m_lo;
  size_t m_mask = 0;
  size_t m_hiHead = 0, m_hiTail = 0, m_loHead = 0, m_loTail = 0;
};

// The highest high and lowest low of the n bars ending at each bar of one stretch of bars (bars
// before the first and undated bars take no part; a missing price counts as 0, as TAGetPrice
// has it). The stretch's bars, from n - 1 before it, are cut in blocks of n: a window meets at
// most two, so its extreme is that of its part in the first block (a suffix of the block) and of
// its part in the next (a prefix), each kept for every bar: no branch, no queue. The same values
// as SlidingHighLow's; for windows up to kMaxN bars (a stretch costs its bars and n besides).
class WindowExtremes {
 public:
  static constexpr int kMaxN = 64;

  explicit WindowExtremes(int n) : m_n(n) {}
  // The windows ending at bars [first, stop) (first > -n).
  void Fill(const TABarColumns& c, int first, int stop) {
    m_base = first - m_n + 1;
    const size_t size = static_cast<size_t>(stop - m_base), n = static_cast<size_t>(m_n);
    for (std::vector<double>* v : {&m_hiPre, &m_hiSuf, &m_loPre, &m_loSuf}) v->resize(size);
    const double none = std::numeric_limits<double>::infinity();
    for (size_t x = 0, place = 0; x < size; ++x, place = place + 1 == n ? 0 : place + 1) {
      const int b = m_base + static_cast<int>(x);
      double h = -none, l = none;
      if (b >= 0 && c.date[b] > 0) {
        h = c.high[b] == M ? 0.0 : static_cast<double>(c.high[b]);
        l = c.low[b] == M ? 0.0 : static_cast<double>(c.low[b]);
      }
      const bool opens = place == 0;
      m_hiPre[x] = opens ? h : std::max(m_hiPre[x - 1], h);
      m_loPre[x] = opens ? l : std::min(m_loPre[x - 1], l);
      m_hiSuf[x] = h;
      m_loSuf[x] = l;
    }
    // Element x closes its block where x + 1 is a multiple of n.
    for (size_t x = size - 1, place = (size - 1) % n; x-- > 0;) {
      place = place == 0 ? n - 1 : place - 1;
      if (place == n - 1) continue;
      m_hiSuf[x] = std::max(m_hiSuf[x], m_hiSuf[x + 1]);
      m_loSuf[x] = std::min(m_loSuf[x], m_loSuf[x + 1]);
    }
  }
  // The window ending at bar a, one of the stretch's; the marker while it holds no dated bar.
  double High(int a) const {
    const double h = std::max(m_hiSuf[static_cast<size_t>(a - m_n + 1 - m_base)], m_hiPre[static_cast<size_t>(a - m_base)]);
    return h == -std::numeric_limits<double>::infinity() ? M : h;
  }
  double Low(int a) const {
    const double l = std::min(m_loSuf[static_cast<size_t>(a - m_n + 1 - m_base)], m_loPre[static_cast<size_t>(a - m_base)]);
    return l == std::numeric_limits<double>::infinity() ? M : l;
  }

 private:
  int m_n;
  int m_base = 0;  // the bar of element 0
  std::vector<double> m_hiPre, m_hiSuf, m_loPre, m_loSuf;
};

// The highest (lowest) of each pair of values w apart: dst[x] = max(src[x], src[x + w]) for x
// in [0, count), two values a register (no step waits on another). An extreme is one of the two
// values, exactly, whichever instruction picks it.
inline void MaxPass(const double* __restrict src, double* __restrict dst, int count, int w) {
  int x = 0;
  for (; x + 2 <= count; x += 2) _mm_storeu_pd(dst + x, _mm_max_pd(_mm_loadu_pd(src + x), _mm_loadu_pd(src + x + w)));
  for (; x < count; ++x) dst[x] = src[x] < src[x + w] ? src[x + w] : src[x];
}
inline void MinPass(const double* __restrict src, double* __restrict dst, int count, int w) {
  int x = 0;
  for (; x + 2 <= count; x += 2) _mm_storeu_pd(dst + x, _mm_min_pd(_mm_loadu_pd(src + x), _mm_loadu_pd(src + x + w)));
  for (; x < count; ++x) dst[x] = src[x + w] < src[x] ? src[x + w] : src[x];
}
// dst[x] = src[x] as doubles, two a register.
inline void ToDoubles(const int* __restrict src, double* __restrict dst, int count) {
  int x = 0;
  for (; x + 2 <= count; x += 2)
    _mm_storeu_pd(dst + x, _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + x))));
  for (; x < count; ++x) dst[x] = static_cast<double>(src[x]);
}

// K's and D's step: twice what the line had and the new value, times a third (0.3333333333333333,
// 1/3 rounded): K = (2K' + RSV) / 3, D = (K + 2D') / 3, in that order.
constexpr double kThird = 1.0 / 3.0;
// Two thirds, exactly twice kThird: a sum times it is exactly twice the sum times a third (a
// product scaled by two rounds as the product), so a chain may carry 2K and 2D, an add and a
// multiply a bar, and still give K and D as the step does.
constexpr double kTwoThirds = 2 * kThird;
inline double KdStep(double prev, double value) { return (2 * prev + value) * kThird; }

// Room for KdSteps: six arrays of a stretch of bars and the window before them, small enough that
// all six stay in the first-level cache.
struct KdScratch {
  static constexpr int kStretch = 256;
  static constexpr int kSize = kStretch + WindowExtremes::kMaxN;
  std::unique_ptr<double[]> room;
  double* Array(int k) {
    if (!room) room.reset(new double[static_cast<size_t>(kSize) * 6]);
    return room.get() + static_cast<size_t>(kSize) * static_cast<size_t>(k);
  }
};

// K's and D's lines of bar b are asked for at ahead[0] + b and ahead[1] + b as the chain steps
// bar b (see CalcStochastic).
template <bool withJ>
void KdStretch(const int* __restrict high, const int* __restrict low, const int* __restrict close, int a, int stop,
               int n, int jForm, double& kOut, double& dOut, double* __restrict ks,
               double* __restrict ds, double* __restrict js, KdScratch& scratch, const double* const* ahead) {
  const int base = a - n + 1, len = stop - base, m = stop - a;
  double* hi = scratch.Array(0);
  double* lo = scratch.Array(1);
  double* hi2 = scratch.Array(2);
  double* lo2 = scratch.Array(3);
  double* const rsv = scratch.Array(4);
  double* const closes = scratch.Array(5);
  ToDoubles(high + base, hi, len);
  ToDoubles(low + base, lo, len);
  ToDoubles(close + a, closes, m);
  int p = 1;
  for (int count = len; p * 2 <= n; p *= 2) {
    count -= p;  // a window of 2p starts at most len - 2p
    MaxPass(hi, hi2, count, p);
    MinPass(lo, lo2, count, p);
    std::swap(hi, hi2);
    std::swap(lo, lo2);
  }
  const int late = n - p;
  const double* const h = hi;
  const double* const l = lo;
  // (C - L) / (H - L) * 100, or 50 where H is L (the quotient of those lanes left out).
  const __m128d hundred = _mm_set1_pd(100), fifty = _mm_set1_pd(50);
  int i = 0;
  for (; i + 2 <= m; i += 2) {
    const __m128d wh = _mm_max_pd(_mm_loadu_pd(h + i), _mm_loadu_pd(h + i + late));
    const __m128d wl = _mm_min_pd(_mm_loadu_pd(l + i), _mm_loadu_pd(l + i + late));
    const __m128d q = _mm_mul_pd(_mm_div_pd(_mm_sub_pd(_mm_loadu_pd(closes + i), wl), _mm_sub_pd(wh, wl)), hundred);
    const __m128d open = _mm_cmpneq_pd(wh, wl);
    _mm_storeu_pd(rsv + i, _mm_or_pd(_mm_and_pd(open, q), _mm_andnot_pd(open, fifty)));
  }
  for (; i < m; ++i) {
    const double wh = h[i] < h[i + late] ? h[i + late] : h[i];
    const double wl = l[i + late] < l[i] ? l[i + late] : l[i];
    rsv[i] = wh != wl ? (closes[i] - wl) / (wh - wl) * 100 : 50;
  }
  // The chain carries 2K and 2D (see kTwoThirds): KdStep's values with its doubling off the chain.
  double k2 = 2 * kOut, d2 = 2 * dOut, k = kOut, d = dOut;
  const double *aheadK = ahead[0] + a, *aheadD = ahead[1] + a;
  for (int i = 0; i < m; ++i) {
    if ((i & 7) == 0) {
      __builtin_prefetch(aheadK + i, 1);
      __builtin_prefetch(aheadD + i, 1);
    }
    const double sk = k2 + rsv[i];
    k = sk * kThird;
    k2 = sk * kTwoThirds;
    const double sd = k + d2;
    d = sd * kThird;
    d2 = sd * kTwoThirds;
    ks[a + i] = k;
    ds[a + i] = d;
    if constexpr (withJ) js[a + i] = jForm == 1 ? 3 * k - 2 * d : jForm == 2 ? 3 * d - 2 * k : M;
  }
  kOut = k;
  dOut = d;
}

// KdStretch over bars [a, stop), a stretch of at most kStretch bars at a time.
template <bool withJ>
[[gnu::noinline]] void KdSteps(const int* high, const int* low, const int* close, int a, int stop, int n, int jForm,
                               double& kOut, double& dOut, double* ks, double* ds,
                               double* js, KdScratch& scratch, const double* const* ahead) {
  for (int b = a; b < stop; b += KdScratch::kStretch)
    KdStretch<withJ>(high, low, close, b, std::min(stop, b + KdScratch::kStretch), n, jForm, kOut, dOut, ks,
                     ds, js, scratch, ahead);
}

BOOL CalcStochastic(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int from, int to,
                    Stochastic form) {
  int n = TAParam(params, 0);
  if (bars.GetCount() == 0 || n <= 0) return FALSE;
  int jForm = TAParam(params, 1);
  const int end = End(bars, out, to);
  const int start = Start(from);
  if (start >= end) return TRUE;
  const TABarColumns c = bars.Columns();
  // Short windows by blocks, a run at a time; longer ones by the queue, a bar at a time.
  const bool blocks = n <= WindowExtremes::kMaxN;
  WindowExtremes extremes(n);
  SlidingHighLow window(blocks ? 1 : n);
  if (!blocks)
    for (int b = std::max(0, start - n + 1); b < start; ++b) window.Push(c, b);
  // Lines 0 and 1 just written to row a - 1, which the next bar's smoothing reads back.
  double carry[2] = {0.0, 0.0};
  int carried = -2;
  KdScratch scratch;
  out.ForRuns(start, end, [&](const CTAOutputTable::Run& r, int first, int stop) {
    // The carried state in locals for the run: held by reference, a store to a row could alias
    // it, and it would stay in memory.
    double runCarry[2] = {carry[0], carry[1]};
    int runCarried = carried;
    // A long run of dated, priced bars stepping from the bar before it: in passes (KdSteps).
    if (blocks && form != Stochastic::RSVK && runCarried == first - 1 && first >= n - 1 && first >= 1 &&
        stop - first >= 64 && stop <= std::min({c.dated, c.priced[0], c.priced[1]})) {
      double k0 = runCarry[0], d0 = runCarry[1];
      // The value bytes' lines come in while the passes run, K's and D's ahead of the chain's stores.
      CTAOutputTable::WillMark(r, 0, stop - first);
      const bool goesOn = stop < end && c.dated > stop;
      const double* ahead[2] = {out.StoresAhead(r, first, stop, goesOn, 0, 64),
                                out.StoresAhead(r, first, stop, goesOn, 1, 64)};
      if (form == Stochastic::J)
        KdSteps<true>(c.high, c.low, c.close, first, stop, n, jForm, k0, d0, r.columns[0] - first,
                      r.columns[1] - first, r.columns[2] - first, scratch, ahead);
      else
        KdSteps<false>(c.high, c.low, c.close, first, stop, n, jForm, k0, d0, r.columns[0] - first,
                       r.columns[1] - first, r.columns[2] - first, scratch, ahead);
      CTAOutputTable::WrittenRows(r, 0, stop - first, 3, form == Stochastic::J ? 7u : 3u);
      carry[0] = k0;
      carry[1] = d0;
      carried = stop - 1;
      return;
    }
    if (blocks) extremes.Fill(c, first, stop);
    for (int a = first; a < stop; ++a) {
      if (blocks && form != Stochastic::RSVK && runCarried == a - 1 && a >= n - 1 && a >= 1) {
        // Dated bars past the warm-up, each stepping from the one before: the same steps as
        // below with the smoothed values in registers (no call in the loop to spill them for).
        // The columns in locals, and the rows' value bytes marked after the loop (a byte stored
        // in it could alias anything); KD's third line is the marker by its bit alone.
        double k0 = runCarry[0], d0 = runCarry[1];
        const unsigned bits = form == Stochastic::J ? 7u : 3u;
        double* const ks = r.columns[0] - first;
        double* const ds = r.columns[1] - first;
        double* const js = r.columns[2] - first;
        const int* const close = c.close;
        const int a0 = a;
        auto steps = [&](auto withJ) {
          for (; a < stop && (a < c.dated || c.date[a] > 0); ++a) {
            const double h = extremes.High(a), l = extremes.Low(a);
            const double rsv = h != l ? (close[a] - l) / (h - l) * 100 : 50;
            const double k = KdStep(k0, rsv);
            const double d = KdStep(d0, k);
            ks[a] = k;
            ds[a] = d;
            if constexpr (decltype(withJ)::value) js[a] = jForm == 1 ? 3 * k - 2 * d : jForm == 2 ? 3 * d - 2 * k : M;
            k0 = k;
            d0 = d;
          }
        };
        if (form == Stochastic::J) steps(std::true_type{});
        else steps(std::false_type{});
        CTAOutputTable::WrittenRows(r, a0 - first, a - first, 3, bits);
        runCarry[0] = k0;
        runCarry[1] = d0;
        runCarried = a - 1;
        if (a >= stop) break;
      }
      if (!blocks) {
        window.Push(c, a);
        window.Expire(a - n + 1);
      }
      if (c.date[a] <= 0) continue;
      double rsv = 50;
      if (a >= n - 1) {
        double h = blocks ? extremes.High(a) : window.High();
        double l = blocks ? extremes.Low(a) : window.Low();
        if (h != l) rsv = (c.close[a] - l) / (h - l) * 100;
      }
      const bool early = a < n - 1 || a == 0;
      const int at = a - first;
      double k, d = M, j = M;
      if (form == Stochastic::RSVK) {
        double k0 = early ? 50 : runCarried == a - 1 ? runCarry[1] : Line(out, a - 1, 1);
        k = KdStep(k0, rsv);
        runCarry[0] = rsv;
        runCarry[1] = k;
        runCarried = a;
        // Lines: the raw value and its smoothing (the marker before the window nearly fills), the marker.
        r.columns[0][at] = rsv;
        r.columns[1][at] = k;
        CTAOutputTable::Written(r, at, 3, a < n - 2 ? 0u : 3u);
        if (a < n - 2) runCarry[0] = runCarry[1] = M;
        continue;
      }
      const bool held = runCarried == a - 1;
      double k0 = early ? 50 : held ? runCarry[0] : Line(out, a - 1, 0);
      double d0 = early ? 50 : held ? runCarry[1] : Line(out, a - 1, 1);
      k = KdStep(k0, rsv);
      d = KdStep(d0, k);
      if (form == Stochastic::J) j = jForm == 1 ? 3 * k - 2 * d : jForm == 2 ? 3 * d - 2 * k : M;
      if (a < n - 2) k = d = j = M;
      // Lines K, D and J (the marker before the window nearly fills; J only in its form).
      r.columns[0][at] = k;
      r.columns[1][at] = d;
      r.columns[2][at] = j;
      CTAOutputTable::Written(r, at, 3, a < n - 2 ? 0u : form == Stochastic::J ? 7u : 3u);
      runCarry[0] = k;
      runCarry[1] = d;
      runCarried = a;
    }
    std::copy(runCarry, runCarry + 2, carry);
    carried = runCarried;
  });
  return TRUE;
}

}  // namespace

BOOL TACalcKD(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from, int to) {
  return CalcStochastic(bars, out, params, from, to, Stochastic::KD);
}

BOOL TACalcRSVK(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from, int to) {
  return CalcStochastic(bars, out, params, from, to, Stochastic::RSVK);
}

BOOL TACalcStochasticJ(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                       int to) {
  return CalcStochastic(bars, out, params, from, to, Stochastic::J);
}

namespace {

// MACD's steps over bars [a, until), all dated, the averages in registers: a function of its own,
// every pointer in a register and restrict (a store to a line aliases no price and no other
// line), so the loop is the chain of the three averages and little besides: eight bars a turn,
// the lines' cache lines asked for once a turn, bar b's at ahead[k] + b for lines 1, 3 and 4 (k
// 0, 1, 2). With `derived` the block reads lines 0, 2 and 5 from the others, and only lines 1,
// 3 and 4 are written; with `priced` every bar has its three prices (none is the marker) and the
// price needs no test. Answers `until`.
template <bool derived, bool priced>
[[gnu::noinline]] int MacdSteps(const int* __restrict low, const int* __restrict close, const int* __restrict high,
                                int a, int until, const TASmoothing fast, const TASmoothing slow,
                                const TASmoothing signal, double& fOut, double& sOut, double& gOut,
                                double* __restrict difs, double* __restrict signals, double* __restrict bars3,
                                double* __restrict fasts, double* __restrict slows, double* __restrict signals5,
                                const double* const* ahead) {
  double f = fOut, s = sOut, g = gOut;
  const double *ahead1 = ahead[0], *ahead3 = ahead[1], *ahead4 = ahead[2];
  const auto step = [&](int b) {
    // TAGetPrice's weighted price (L + 2C + H) / 4, in its integer sums (the marker only where
    // all three prices are).
    double x = static_cast<double>((static_cast<int64_t>(low[b]) + close[b]) +
                                   (static_cast<int64_t>(close[b]) + high[b])) * 0.25;
    if constexpr (!priced)
      if (x == M) x = 0.0;
    f = fast.Step(f, x);
    s = slow.Step(s, x);
    const double dif = f - s;
    g = signal.Step(g, dif);
    signals[b] = g;
    fasts[b] = f;
    slows[b] = s;
    if constexpr (!derived) {
      difs[b] = dif;
      bars3[b] = dif - g;
      signals5[b] = g;
    }
  };
  int b = a;
  // The lines' cache lines are asked for well ahead, or the stores to lines not yet read in
  // fill the processor's store queue and hold up the bars behind them.
  for (; b + 8 <= until; b += 8) {
    __builtin_prefetch(ahead1 + b, 1);
    __builtin_prefetch(ahead3 + b, 1);
    __builtin_prefetch(ahead4 + b, 1);
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) step(b + j);
  }
  for (; b < until; ++b) step(b);
  fOut = f;
  sOut = s;
  gOut = g;
  return until > a ? until : a;
}

}  // namespace

BOOL TACalcMACD(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from, int to) {
  int p0 = TAParam(params, 0), p1 = TAParam(params, 1), p2 = TAParam(params, 2);
  if (bars.GetCount() == 0 || p0 == 0 || p1 == 0 || p2 == 0) return FALSE;
  const int warm = std::max(p0, p1);
  const int end = End(bars, out, to);
  const int start = Start(from);
  if (start >= end) return TRUE;
  const TABarColumns c = bars.Columns();
  const TASmoothing fast = TASmoothing::Exponential(p0), slow = TASmoothing::Exponential(p1),
                    signal = TASmoothing::Exponential(p2);
  // The averages just written to row a - 1 (lines 3, 4 and 5), which the next bar reads back.
  double carry[3] = {0.0, 0.0, 0.0};
  int carried = -2;
  out.ForRunsToMark(start, end, [&](const CTAOutputTable::MarkRun& r, int first, int stop) {
    // The carried state in locals for the run: held by reference, a store to a row could alias
    // it, and it would stay in memory.
    double runCarry[3] = {carry[0], carry[1], carry[2]};
    int runCarried = carried;
    // Line 0 is line 3 less line 4, line 2 line 0 less line 1 and line 5 (the signal average
    // the next bar steps from) line 1, on every row, in the operations that make them: a pass
    // over every row of a block, all dated, writes lines 1, 3 and 4 and leaves the block to
    // read the others from them.
    const bool derive = r.Whole(first, stop) && c.dated >= stop;
    for (int a = first; a < stop; ++a) {
      if (runCarried == a - 1 && a > 0) {
        // Dated bars each stepping from the one before: the steps below with the averages in
        // registers and the columns alone written in the loop (a byte stored in it could alias
        // anything), the rows' counts and value bytes marked after it.
        double f = runCarry[0], s = runCarry[1], g = runCarry[2];
        double* const difs = r.columns[0] - first;
        double* const signals = r.columns[1] - first;
        double* const bars3 = r.columns[2] - first;
        double* const fasts = r.columns[3] - first;
        double* const slows = r.columns[4] - first;
        double* const signals5 = r.columns[5] - first;
        const int a0 = a;
        CTAOutputTable::WillMark(r, a - first, stop - first);
        // The lines' cache lines ahead of the stores (without, a sixth slower than the same steps
        // over one long array each).
        const bool goesOn = stop < end && c.dated > stop;
        const double* ahead[3] = {out.StoresAhead(r, first, stop, goesOn, 1, 64),
                                  out.StoresAhead(r, first, stop, goesOn, 3, 64),
                                  out.StoresAhead(r, first, stop, goesOn, 4, 64)};
        // Bars below c.dated all have dates: their dates are not read (a loop of its own).
        for (int until = std::min(stop, c.dated);;) {
          const bool priced = until <= std::min({c.priced[0], c.priced[1], c.priced[2]});
          const auto run = derive ? (priced ? MacdSteps<true, true> : MacdSteps<true, false>)
                                  : (priced ? MacdSteps<false, true> : MacdSteps<false, false>);
          a = run(c.low, c.close, c.high, a, until, fast, slow, signal, f, s, g, difs, signals, bars3, fasts, slows,
                  signals5, ahead);
          if (a >= stop || c.date[a] <= 0) break;
          until = a + 1;
        }
        CTAOutputTable::WrittenRows(r, a0 - first, a - first, 6, 0x3fu);
        for (int w = a0; w < a && w < warm; ++w) CTAOutputTable::Written(r, w - first, 6, 0x38u);
        runCarry[0] = f;
        runCarry[1] = s;
        runCarry[2] = g;
        runCarried = a - 1;
        if (a >= stop) break;
      }
      if (c.date[a] <= 0) continue;
      // TAGetPrice's weighted price (L + 2C + H) / 4, in its integer sums.
      double x = static_cast<double>((static_cast<int64_t>(c.low[a]) + c.close[a]) +
                                     (static_cast<int64_t>(c.close[a]) + c.high[a])) * 0.25;
      if (x == M) x = 0.0;
      double f, s, dif, g;
      if (a == 0) {
        f = s = x;
        dif = g = 0;
      } else {
        double f0, s0, g0;
        if (runCarried == a - 1) {
          f0 = runCarry[0];
          s0 = runCarry[1];
          g0 = runCarry[2];
        } else {
          f0 = Line(out, a - 1, 3);
          s0 = Line(out, a - 1, 4);
          g0 = Line(out, a - 1, 5);
        }
        f = fast.Step(f0, x);
        s = slow.Step(s0, x);
        dif = f - s;
        g = signal.Step(g0, dif);
      }
      // Lines: the difference, its average and their difference (the marker while the longer
      // average warms up), then the three averages the next bar steps from.
      const int at = a - first;
      r.columns[0][at] = dif;
      r.columns[1][at] = g;
      r.columns[2][at] = dif - g;
      r.columns[3][at] = f;
      r.columns[4][at] = s;
      r.columns[5][at] = g;
      CTAOutputTable::Written(r, at, 6, a < warm ? 0x38u : 0x3fu);
      runCarry[0] = f;
      runCarry[1] = s;
      runCarry[2] = g;
      runCarried = a;
    }
    if (derive) {
      CTAOutputTable::DeriveDifference(r, 0, 3, 4);
      CTAOutputTable::DeriveDifference(r, 2, 0, 1);
      CTAOutputTable::Derive(r, 5, 1, 1.0);
    }
    std::copy(runCarry, runCarry + 3, carry);
    carried = runCarried;
  });
  return TRUE;
}

BOOL TACalcAR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from, int to) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out, to);
  for (int a = Start(from); a < end; ++a) {
    const CTABar* bar = bars.GetAt(a);
    if (!Dated(bar)) continue;
    double v;
    if (a < n - 1) {
      v = M;
    } else if (bar->close == 0) {
      v = -1;
    } else {
      int64_t up = 0, down = 0;
      for (int j = a; j > a - n; --j) {
        const CTABar* b = bars.GetAt(j);
        if (b == nullptr) return FALSE;
        up += static_cast<int64_t>(b->high) - b->open;
        down += static_cast<int64_t>(b->open) - b->low;
      }
      v = down == 0 ? 1000 : static_cast<double>(up) * 100 / static_cast<double>(down);
    }
    out.SetRowValueList(a, {v, 0.0, 0.0});
  }
  return TRUE;
}

BOOL TACalcBR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from, int to) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out, to);
  for (int a = Start(from); a < end; ++a) {
    const CTABar* bar = bars.GetAt(a);
    if (!Dated(bar)) continue;
    double v;
    if (a < n - 1) {
      v = M;
    } else if (bar->close == 0) {
      v = -1;
    } else {
      int c = std::max(1, a - n + 1);
      int64_t up = 0, down = 0;
      for (int j = a; j >= c; --j) {
        const CTABar* b = bars.GetAt(j);
        const CTABar* before = bars.GetAt(j - 1);
        if (b == nullptr || before == nullptr) return FALSE;
        up += static_cast<int64_t>(b->high) - before->close;
        down += static_cast<int64_t>(before->close) - b->low;
      }
      v = a < c || down == 0 ? 1000 : static_cast<double>(up) * 100 / static_cast<double>(down);
    }
    out.SetRowValueList(a, {v, 0.0, 0.0});
  }
  return TRUE;
}

namespace {

// The percentage by which the close of bar a lies above its n-bar average; the marker before
// the window fills and, as it has no defined value, where the window's closes sum to 0.
double Deviation(const CTABarSeries& bars, int a, int n) {
  if (n < 1 || a < n - 1) return M;
  double s = 0;
  for (int j = a - n + 1; j <= a; ++j) s += TAGetPrice(bars.GetAt(j), 0);
  if (s == 0) return M;
  return (bars.GetAt(a)->close - s / n) * n * 100 / s;
}

// Deviation(bars, a, n) for every bar a of [start, end) whose date passes dated(date), handed to
// put(a, value). The
// window sum is a sum of whole prices (a missing one as 0) under 2^51 for windows under 2^20
// bars: carried from bar to bar in 64 bits it is the same number, exactly, without summing each
// window anew.
template <class Dated, class Put>
void Deviations(const CTABarSeries& bars, int n, int start, int end, Dated&& dated, Put&& put) {
  const TABarColumns c = bars.Columns();
  if (n < 1 || n >= (1 << 20)) {
    for (int a = start; a < end; ++a)
      if (dated(c.date[a])) put(a, Deviation(bars, a, n));
    return;
  }
  auto price = [&c](int j) -> int64_t { return c.close[j] == INT32_MIN ? 0 : c.close[j]; };
  for (int a = start; a < std::min(end, n - 1); ++a)
    if (dated(c.date[a])) put(a, M);
  int64_t sum = 0;
  for (int a = std::max(start, n - 1); a < end; ++a) {
    if (a > std::max(start, n - 1)) {
      sum += price(a) - price(a - n);
    } else {
      for (int j = a - n + 1; j <= a; ++j) sum += price(j);
    }
    if (!dated(c.date[a])) continue;
    const double s = static_cast<double>(sum);
    put(a, s == 0 ? M : (c.close[a] - s / n) * n * 100 / s);
  }
}

}  // namespace

BOOL TACalcBias(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from, int to) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out, to);
  // A line at a time: each row still gets its lines in order.
  for (unsigned k = 0; k < 3; ++k)
    Deviations(bars, TAParam(params, k), Start(from), end, [](int date) { return date > 0; },
               [&](int a, double v) { SetLine(out, a, k, v); });
  return TRUE;
}

BOOL TACalcBiasDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                    int to) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out, to);
  const int start = Start(from);
  if (start >= end) return TRUE;
  // Every bar with a date other than 0 (Dated's bars) gets a row.
  auto dated = [](int date) { return date != 0; };
  std::vector<double> second(static_cast<size_t>(end - start), M);
  Deviations(bars, TAParam(params, 1), start, end, dated,
             [&](int a, double v) { second[static_cast<size_t>(a - start)] = v; });
  Deviations(bars, TAParam(params, 0), start, end, dated, [&](int a, double first) {
    const double other = second[static_cast<size_t>(a - start)];
    out.SetRowValueList(a, {TAHasValue(first) && TAHasValue(other) ? first - other : M, M, M});
  });
  return TRUE;
}

BOOL TACalcMAOsc(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int count = bars.GetCount();
  if (count == 0) return FALSE;
  int p[2] = {TAParam(params, 0), TAParam(params, 1)};
  if (count < std::max(p[0], p[1])) return TRUE;
  // Both windows end at bar P1 - 1; without a second period there is no such bar.
  if (p[1] <= 0) return FALSE;
  int anchor = p[1] - 1;
  for (unsigned k = 0; k < 2; ++k) {
    int d = p[k];
    if (d <= 0) continue;
    if (anchor - d + 1 < 0) return FALSE;  // the first window reaches before the first bar
    double s = 0;
    for (int j = anchor - d + 1; j <= anchor; ++j) s += bars.GetAt(j)->close;
    SetLine(out, anchor, k, s / d);
    for (int j = anchor + 1; j < count; ++j) {
      const CTABar* bar = bars.GetAt(j);
      if (!Dated(bar)) continue;
      // Wide: a missing price (the lowest int) must not overflow the difference.
      s += static_cast<double>(bar->close) - bars.GetAt(j - d)->close;
      SetLine(out, j, k, s / d);
    }
  }
  for (int i = anchor; i < count; ++i) {
    if (!Dated(bars.GetAt(i))) continue;
    double l0 = Line(out, i, 0), l1 = Line(out, i, 1);
    out.SetRowValues(i, TAHasValue(l0) && TAHasValue(l1) ? l0 - l1 : M, M, M);
  }
  return TRUE;
}

BOOL TACalcMomentum(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                    int to) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out, to);
  if (end <= 0) return TRUE;
  // A period below one bar (a damaged or hand-edited setting) names no earlier close: the rows
  // stay without values rather than reading past the series.
  if (n < 1) {
    for (int i = Start(from); i < end; ++i)
      if (Dated(bars.GetAt(i))) out.SetRowValueList(i, {M, M, M});
    return TRUE;
  }
  int s = std::max(0, from - 2 * n + 1);
  if (s >= end) return TRUE;
  // The changes and their average from bar s on: element i - s belongs to bar i.
  std::vector<double> a(static_cast<size_t>(end - s), 0.0);
  for (int i = s; i < end; ++i) {
    const CTABar* bar = bars.GetAt(i);
    if (!Dated(bar)) continue;
    a[static_cast<size_t>(i - s)] =
        i < n ? M : static_cast<double>(static_cast<int64_t>(bar->close) - bars.GetAt(i - n)->close);
  }
  std::vector<double> b(static_cast<size_t>(end - s), M);
  TAMovingAverageOf(a, b, n, end - s, n);
  for (int i = Start(from); i < end; ++i) {
    if (!Dated(bars.GetAt(i))) continue;
    out.SetRowValueList(i, {a[static_cast<size_t>(i - s)], b[static_cast<size_t>(i - s)], M});
  }
  return TRUE;
}

BOOL TACalcMomentumChange(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                          int to) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out, to);
  for (int a = Start(from); a < end; ++a) {
    const CTABar* bar = bars.GetAt(a);
    if (!Dated(bar)) continue;
    double v = M;
    if (n >= 1 && a >= 2 * n)
      v = static_cast<double>(static_cast<int64_t>(bar->close) + bars.GetAt(a - 2 * n)->close -
                              2 * static_cast<int64_t>(bars.GetAt(a - n)->close));
    out.SetRowValueList(a, {v, M, M});
  }
  return TRUE;
}

namespace {

// The highest of hi[a - n + 1 .. a] and the lowest of lo[a - n + 1 .. a] for each bar a of
// [first, stop) (first >= n - 1), into most[a - first] and least[a - first]. The bars from n - 1
// before first are cut in blocks of n: a window meets at most two, so its extreme is that of a
// suffix of the first and a prefix of the next, each kept for every bar.
class SlidingIntExtremes {
 public:
  void Fill(const int* hi, const int* lo, int n, int first, int stop) {
    const int base = first - n + 1;
    const size_t size = static_cast<size_t>(stop - base), len = static_cast<size_t>(n);
    for (std::vector<int>* v : {&m_hiPre, &m_hiSuf, &m_loPre, &m_loSuf}) v->resize(size);
    for (size_t x = 0, place = 0; x < size; ++x, place = place + 1 == len ? 0 : place + 1) {
      const int h = hi[base + static_cast<int>(x)], l = lo[base + static_cast<int>(x)];
      m_hiPre[x] = place == 0 ? h : std::max(m_hiPre[x - 1], h);
      m_loPre[x] = place == 0 ? l : std::min(m_loPre[x - 1], l);
      m_hiSuf[x] = h;
      m_loSuf[x] = l;
    }
    for (size_t x = size - 1, place = (size - 1) % len; x-- > 0;) {
      place = place == 0 ? len - 1 : place - 1;
      if (place == len - 1) continue;  // the last bar of its block
      m_hiSuf[x] = std::max(m_hiSuf[x], m_hiSuf[x + 1]);
      m_loSuf[x] = std::min(m_loSuf[x], m_loSuf[x + 1]);
    }
    most.resize(static_cast<size_t>(stop - first));
    least.resize(static_cast<size_t>(stop - first));
    for (int a = first; a < stop; ++a) {
      const size_t i = static_cast<size_t>(a - first), w = static_cast<size_t>(a - base);
      most[i] = std::max(m_hiSuf[i], m_hiPre[w]);
      least[i] = std::min(m_loSuf[i], m_loPre[w]);
    }
  }
  std::vector<int> most, least;

 private:
  std::vector<int> m_hiPre, m_hiSuf, m_loPre, m_loSuf;
};

}  // namespace

BOOL TACalcWilliamsR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                     int to) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out, to);
  const int start = Start(from);
  if (start >= end) return TRUE;
  const TABarColumns c = bars.Columns();
  // A line at a time (each row still gets its lines in order), the windows' extremes a stretch
  // at a time. Every bar of a window takes part, with or without a date; scaling by 0.01 keeps
  // the order of prices, so the highest scaled high is the highest high scaled.
  constexpr int kStretch = 4096;
  SlidingIntExtremes window;
  for (unsigned k = 0; k < 3; ++k) {
    const int e = TAParam(params, k);
    const int full = e > 0 ? std::max(start, e - 1) : end;
    for (int a = start; a < std::min(end, full); ++a)
      if (c.date[a] != 0) SetLine(out, a, k, M);
    for (int f = full; f < end; f += kStretch) {
      const int stop = std::min(end, f + kStretch);
      window.Fill(c.high, c.low, e, f, stop);
      for (int a = f; a < stop; ++a) {
        if (c.date[a] == 0) continue;
        const double hh = window.most[static_cast<size_t>(a - f)] * 0.01;
        const double ll = window.least[static_cast<size_t>(a - f)] * 0.01;
        SetLine(out, a, k, hh == ll ? -50 : (hh - c.close[a] * 0.01) * -100 / (hh - ll));
      }
    }
  }
  return TRUE;
}

namespace {

// The smoothed movements are held in single precision, as every stored step rounds them.
struct DMState {
  float p = 0, m = 0, t = 0;
};

struct DMLines {
  double plusDI, minusDI, adx;
};

// One step from the previous bar's high, low and close to this bar's high and low.
inline DMLines StepDM(int high, int low, int prevHigh, int prevLow, int prevClose, float n, double prevAdx,
                      DMState& st) {
  int64_t up = std::max<int64_t>(static_cast<int64_t>(high) - prevHigh, 0);
  int64_t down = std::max<int64_t>(static_cast<int64_t>(prevLow) - low, 0);
  // Picked as integers (no branch on which move is the larger): the same floats.
  const float plusDM = static_cast<float>(down < up ? up : 0);
  const float minusDM = static_cast<float>(down > up ? down : 0);
  int64_t pc = prevClose;
  int64_t tr = high < pc ? pc - low : pc < low ? high - pc : static_cast<int64_t>(high) - low;
  st.m = st.m + (minusDM - st.m) / n;
  st.t = st.t + (static_cast<float>(tr) - st.t) / n;
  st.p = st.p + (plusDM - st.p) / n;
  // A range of zero (a series of zero prices) has no direction; it must not divide by zero.
  double minusDI = st.t == 0 ? 0.0 : st.m * 100.0 / st.t;
  double plusDI = st.t == 0 ? 0.0 : st.p * 100.0 / st.t;
  double sum = plusDI + minusDI;
  float dx = sum == 0 ? 0.0f : static_cast<float>(std::fabs(plusDI - minusDI) * 100 / sum);
  double adx = prevAdx + (dx - prevAdx) / n;
  return {plusDI, minusDI, adx};
}

DMLines StepDM(const CTABar* bar, const CTABar* prev, float n, double prevAdx, DMState& st) {
  return StepDM(bar->high, bar->low, prev->high, prev->low, prev->close, n, prevAdx, st);
}

void InitDM(const CTABar* bar0, DMState& st) {
  st.p = st.m = static_cast<float>(bar0->close * 0.0001);
  st.t = static_cast<float>(bar0->close * 0.0005);
}

}  // namespace

BOOL TACalcDMI(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int count = bars.GetCount();
  int n = TAParam(params, 0);
  if (count == 0 || n <= 0) return FALSE;
  int end = End(bars, out, count);
  if (end == 0) return TRUE;
  DMState st;
  InitDM(bars.GetAt(0), st);
  out.SetRowValueList(0, {M, M, M, 20, st.p, st.m, st.t});
  const TABarColumns c = bars.Columns();
  // The average just written to row i - 1 (line 3), which the next bar steps from.
  double carry = 20;
  int carried = 0;
  if (end > 1) {
    out.ForRuns(1, end, [&](const CTAOutputTable::Run& r, int first, int stop) {
      // The carried state in locals for the run: held by reference, a store to a row could alias
      // it, and it would stay in memory.
      double runCarry = carry;
      int runCarried = carried;
      DMState runSt = st;
      // Line 3 (the average the next bar steps from) is line 2 on every row: a pass over every
      // row of a block, all dated, leaves it to be read from line 2's column.
      const bool derive = r.Whole(first, stop) && c.dated >= stop;
      for (int i = first; i < stop; ++i) {
        if (runCarried == i - 1) {
          // Dated bars each stepping from the one before: the step below with its state in
          // registers and the columns alone written in the loop (a byte stored in it could alias
          // anything), the rows' counts and value bytes marked after it.
          double adx = runCarry;
          DMState dm = runSt;
          double* const plus = r.columns[0] - first;
          double* const minus = r.columns[1] - first;
          double* const adxs = r.columns[2] - first;
          double* const adxs3 = r.columns[3] - first;
          double* const ps = r.columns[4] - first;
          double* const ms = r.columns[5] - first;
          double* const ts = r.columns[6] - first;
          const int i0 = i;
          // Bars below c.dated all have dates: their dates are not read.
          for (const int dated = c.dated; i < stop && (i < dated || c.date[i] > 0); ++i) {
            const DMLines l = StepDM(c.high[i], c.low[i], c.high[i - 1], c.low[i - 1], c.close[i - 1],
                                     static_cast<float>(n), adx, dm);
            plus[i] = l.plusDI;
            minus[i] = l.minusDI;
            adxs[i] = l.adx;
            if (!derive) adxs3[i] = l.adx;
            ps[i] = dm.p;
            ms[i] = dm.m;
            ts[i] = dm.t;
            adx = l.adx;
          }
          CTAOutputTable::WrittenRows(r, i0 - first, i - first, 7, 0x7fu);
          runCarry = adx;
          runSt = dm;
          runCarried = i - 1;
          if (i >= stop) break;
        }
        if (c.date[i] <= 0) continue;
        const double prevAdx = runCarried == i - 1 ? runCarry : Line(out, i - 1, 3);
        DMLines l = StepDM(c.high[i], c.low[i], c.high[i - 1], c.low[i - 1], c.close[i - 1], static_cast<float>(n),
                           prevAdx, runSt);
        // Lines: +DI, -DI and ADX, then the average and the smoothed moves and range the next bar
        // steps from.
        const int at = i - first;
        r.columns[0][at] = l.plusDI;
        r.columns[1][at] = l.minusDI;
        r.columns[2][at] = l.adx;
        r.columns[3][at] = l.adx;
        r.columns[4][at] = runSt.p;
        r.columns[5][at] = runSt.m;
        r.columns[6][at] = runSt.t;
        CTAOutputTable::Written(r, at, 7, 0x7fu);
        runCarry = l.adx;
        runCarried = i;
      }
      if (derive) CTAOutputTable::Derive(r, 3, 2, 1.0);
      carry = runCarry;
      carried = runCarried;
      st = runSt;
    });
  }
  for (int i = 0; i <= n - 2 && i < end; ++i) out.SetRowValues(i, M, M, M);
  return TRUE;
}

BOOL TACalcDMIFrom(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                   int to) {
  int n = TAParam(params, 0);
  if (bars.GetCount() == 0 || n <= 0 || bars.GetCount() < n || from <= 0) return FALSE;
  DMState st;
  double p = Line(out, from - 1, 4), m = Line(out, from - 1, 5), t = Line(out, from - 1, 6);
  if (!TAHasValue(p) || !TAHasValue(m) || !TAHasValue(t)) return FALSE;
  st.p = static_cast<float>(p);
  st.m = static_cast<float>(m);
  st.t = static_cast<float>(t);
  int end = End(bars, out, to);
  for (int a = from; a < end; ++a) {
    const CTABar* bar = bars.GetAt(a);
    if (!TABarHasDate(bar)) continue;
    DMLines l = StepDM(bar, bars.GetAt(a - 1), static_cast<float>(n), Line(out, a - 1, 3), st);
    out.SetRowValueList(a, {l.plusDI, l.minusDI, l.adx, l.adx, st.p, st.m, st.t});
  }
  return TRUE;
}

BOOL TACalcDMIOsc(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int count = bars.GetCount();
  int n = TAParam(params, 0);
  if (count == 0 || n <= 0) return FALSE;
  int end = End(bars, out, count);
  if (end == 0) return TRUE;
  DMState st;
  InitDM(bars.GetAt(0), st);
  out.SetRowValues(0, 20, 20, 20);
  for (int i = 1; i < end; ++i) {
    const CTABar* bar = bars.GetAt(i);
    if (!TABarHasDate(bar)) continue;
    DMLines l = StepDM(bar, bars.GetAt(i - 1), static_cast<float>(n), Line(out, i - 1, 2), st);
    out.SetRowValues(i, l.plusDI, l.minusDI, l.adx);
  }
  for (int i = 0; i < end; ++i) {
    if (i <= n - 2) {
      out.SetRowValues(i, M, M, M);
    } else {
      double plus = Line(out, i, 0), minus = Line(out, i, 1);
      out.SetRowValues(i, plus - minus, plus, minus);
    }
  }
  return TRUE;
}

BOOL TACalcPSY(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from, int to) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out, to);
  for (int a = Start(from); a < end; ++a) {
    if (!Dated(bars.GetAt(a))) continue;
    for (unsigned k = 0; k < 2; ++k) {
      int c = TAParam(params, k);
      double v = M;
      if (c > 0 && a >= c) {
        int rising = 0;
        for (int j = a - c + 1; j <= a; ++j) {
          int now = bars.GetAt(j)->close, before = bars.GetAt(j - 1)->close;
          if (now != 0 && before != 0 && now > before) ++rising;
        }
        v = rising * 100.0 / c;
      }
      SetLine(out, a, k, v);
    }
  }
  return TRUE;
}

BOOL TACalcCCI(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from, int to) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out, to);
  if (end <= 0) return TRUE;
  int b = std::max({TAParam(params, 0), TAParam(params, 1), TAParam(params, 2)});
  // The typical prices and their averages from bar z on: element i - z belongs to bar i.
  const int z = std::max(0, from - 2 * b + 1);
  if (z >= end) return TRUE;
  std::vector<double> tp(static_cast<size_t>(end - z), 0.0);
  for (int i = z; i < end; ++i) {
    const CTABar* bar = bars.GetAt(i);
    if (Dated(bar)) tp[static_cast<size_t>(i - z)] = TAGetPrice(bar, 3);
  }
  std::vector<double> ma(static_cast<size_t>(end - z), 0.0);
  for (unsigned k = 0; k < 3; ++k) {
    int e = TAParam(params, k);
    if (e <= 0) {
      // No period, no line.
      for (int j = Start(from); j < end; ++j)
        if (Dated(bars.GetAt(j))) SetLine(out, j, k, M);
      continue;
    }
    int s = std::max(0, from - 2 * e + 1);
    TAMovingAverageOf(tp, ma, s - z, end - z, e);
    for (int j = s; j < end; ++j) {
      if (!Dated(bars.GetAt(j))) continue;
      double v = M;
      if (j - s + 1 >= 2 * e - 1) {
        double md = 0;
        for (int i = j - e + 1; i <= j; ++i)
          md += std::fabs(ma[static_cast<size_t>(i - z)] - tp[static_cast<size_t>(i - z)]);
        md /= e;
        v = md == 0 ? 0.0 : (tp[static_cast<size_t>(j - z)] - ma[static_cast<size_t>(j - z)]) / (md * 0.015);
      }
      if (j >= from) SetLine(out, j, k, v);
    }
  }
  return TRUE;
}
