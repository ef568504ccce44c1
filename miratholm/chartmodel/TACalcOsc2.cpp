#include "miratholm/chartmodel/TACalcOsc2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const double M = TA_NO_VALUE;
const int kNoClose = static_cast<int>(0x80000000u);

int End(const CTABarSeries& bars, const CTAOutputTable& out) { return std::min(bars.GetCount(), out.GetCount()); }

bool Dated(const CTABar* bar) { return bar != nullptr && bar->date != 0; }

double Close(const CTABarSeries& bars, int i) { return TAGetPrice(bars.GetAt(i), 0); }

// The running sum of the last n closes over the bars with a date.
std::vector<double> RunningCloseSum(const CTABarSeries& bars, int end, int n) {
  std::vector<double> s(static_cast<size_t>(end), 0.0);
  for (int i = 0; i < end; ++i) {
    if (!Dated(bars.GetAt(i))) {
      if (i > 0) s[static_cast<size_t>(i)] = s[static_cast<size_t>(i - 1)];
      continue;
    }
    double prev = i > 0 ? s[static_cast<size_t>(i - 1)] : 0.0;
    s[static_cast<size_t>(i)] = i < n ? prev + Close(bars, i) : prev - Close(bars, i - n) + Close(bars, i);
  }
  return s;
}

}  // namespace

BOOL TACalcADOsc(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  if (n <= 0) return TRUE;
  int end = End(bars, out);
  for (int i = n - 1; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Dated(b) || b->close == 0) continue;
    int64_t range = static_cast<int64_t>(b->high) - b->low;
    double v = range == 0 ? 50.0
                          : static_cast<double>(static_cast<int64_t>(b->close) + b->high - b->low - b->open) /
                                static_cast<double>(2 * range) * 100;
    out.SetRowValues(i, v, 0.0, 0.0);
  }
  return TRUE;
}

BOOL TACalcWilliamsAD(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int a = bars.GetCount();
  if (a == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  if (end == 0) return TRUE;
  // Without a period there is nothing to anchor on: the line starts at 0 on the first bar.
  int z = -1;
  if (n > 0) {
    int r = bars.GetRefNumber();
    int c = r;
    while (c % n != 0 && c > r - a + 1) --c;
    z = a + c - r - 1;
  }
  out.SetRowValues(0, 0.0, 0.0, M);
  double m = 0, e = 0;
  for (int i = 1; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    int64_t pc = bars.GetAt(i - 1)->close;
    if (b->close > pc)
      m += static_cast<double>(b->close - std::min<int64_t>(pc, b->low));
    else if (b->close < pc)
      m -= static_cast<double>(std::max<int64_t>(b->high, pc) - b->close);
    if (i == z) e = -m;
    out.SetRowValues(i, 0.0, m, 0.0);
  }
  for (int i = 1; i < end; ++i) {
    double v = out.GetAt(i)->GetValue(1) + e;
    out.SetRowValues(i, v, v, 0.0);
  }
  return TRUE;
}

BOOL TACalcRangePosition(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  for (int i = std::max({n - 1, 0, 1}); i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Dated(b)) continue;
    int64_t pc = bars.GetAt(i - 1)->close;
    int64_t tr = std::max({static_cast<int64_t>(b->high) - b->low, b->high - pc, pc - b->low});
    out.SetRowValues(i, tr == 0 ? 0.0 : static_cast<double>(b->high - pc) / static_cast<double>(tr) * 100, M, M);
  }
  for (int i = 0; i <= n - 2 && i < end; ++i) out.SetRowValues(i, M, M, M);
  return TRUE;
}

BOOL TACalcTrendState(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  double lowest = 100000000;
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Dated(b)) continue;
    if (i < n) {
      out.SetRowValues(i, b->close, b->close, 3);
      continue;
    }
    double hh = -1;
    for (int j = i - 1; j >= i - n; --j) {
      const CTABar* p = bars.GetAt(j);
      if (p->high >= hh) hh = p->high;
      if (p->low <= lowest) lowest = p->low;
    }
    double state = b->close >= hh ? 1 : b->close > lowest ? out.GetAt(i - 1)->GetValue(2) : 2;
    out.SetRowValues(i, bars.GetAt(i - 1)->close, b->close, state);
    lowest = 1000000000;
  }
  return TRUE;
}

BOOL TACalcATR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  const int bars_ = bars.GetCount();
  if (bars_ == 0) return FALSE;
  const TABarColumns c = bars.Columns();
  const int periods[3] = {TAParam(params, 0), TAParam(params, 1), TAParam(params, 2)};
  // Row j takes the j-th true range of TABuildTrueRange's list (the bars that have one), made
  // on the way: a ring keeps the ranges the longest window still needs.
  int longest = 0;
  for (int b : periods) longest = std::max(longest, b);
  size_t cap = 1;
  while (cap < static_cast<size_t>(longest) + 1) cap <<= 1;
  std::vector<double> ring(cap);
  const size_t mask = cap - 1;
  const int rows = out.GetCount();
  if (c.dated >= bars_ && longest <= CTAOutputTable::kRunRows) {
    // Every bar dated: bar j has range j and row j. The ranges are whole numbers under 2^33 and
    // a window's sum under 2^53, so every sum and difference of them below is exact in doubles,
    // in whatever order it is taken: the same numbers as the ranges summed one by one. The
    // first line is made in the loop that makes the ranges, two bars a step side by side (each
    // range added as it is made, so the divides overlap the range work); any other line goes
    // over the run's ranges after it; no call and no byte stored in the loops, the rows' value
    // bytes marked after them.
    const int end = std::min(bars_, rows);
    std::vector<double> trs(static_cast<size_t>(longest + CTAOutputTable::kRunRows));
    double sums[3] = {0, 0, 0};
    int lead = -1;  // the line made with the ranges
    for (int k = 0; k < 3 && lead < 0; ++k)
      if (periods[k] > 0) lead = k;
    for (int first = 0; first < end;) {
      const CTAOutputTable::MarkRun r = out.RunToMark(first);
      const int stop = std::min(end, first + r.count);
      const int rowsHere = stop - first;
      // trs[longest + x] is the range of bar first + x; the longest window's before it stay
      // (every run but the last is kRunRows long).
      if (first > 0) std::copy(trs.end() - longest, trs.end(), trs.begin());
      double* const tr = trs.data() + longest;
      const int* const high = c.high + first;
      const int* const low = c.low + first;
      const int* const close = c.close + first;
      // The range of bar first + x, which is not the first bar: the largest of high - low,
      // |pc - high| and |pc - low|.
      auto rangeAt = [&](int x) {
        const int64_t h = high[x], l = low[x], pc = close[x - 1];
        return static_cast<double>(std::max<int64_t>({h - l, std::llabs(pc - h), std::llabs(pc - l)}));
      };
      unsigned bits = 0;
      if (lead >= 0) {
        const int b = periods[lead];
        const double bd = b;
        bits |= 1u << lead;
        double* const line = r.columns[lead];
        double sum = sums[lead];
        int x = 0;
        for (; x < rowsHere && first + x < b; ++x) {
          const double range = first + x == 0 ? static_cast<double>(int64_t{high[0]} - low[0]) : rangeAt(x);
          tr[x] = range;
          sum += range;
          line[x] = sum / bd;  // read only from the window's last bar on
        }
#if defined(__SSE2__)
        const __m128d divisor = _mm_set1_pd(bd);
        for (; x + 2 <= rowsHere; x += 2) {
          const __m128d h = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(high + x)));
          const __m128d l = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(low + x)));
          const __m128d pc = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(close + x - 1)));
          // With the high at or above the low, the largest of the three is the span from the
          // lower of the low and pc to the higher of the high and pc (pc above the high, between
          // the two, below the low); a bar whose low lies above its high takes the three.
          __m128d range = _mm_sub_pd(_mm_max_pd(h, pc), _mm_min_pd(l, pc));
          if (_mm_movemask_pd(_mm_cmplt_pd(h, l)) != 0) range = _mm_set_pd(rangeAt(x + 1), rangeAt(x));
          _mm_storeu_pd(tr + x, range);
          // What each bar adds to the window: its range less the one that leaves it (stored
          // above where the window is one bar).
          const __m128d step = _mm_sub_pd(range, _mm_loadu_pd(tr + x - b));
          const double s0 = _mm_cvtsd_f64(step), s1 = _mm_cvtsd_f64(_mm_unpackhi_pd(step, step));
          const double first0 = sum + s0;
          sum += s0 + s1;  // one add a step on the carried sum
          _mm_storeu_pd(line + x, _mm_div_pd(_mm_set_pd(sum, first0), divisor));
        }
#endif
        for (; x < rowsHere; ++x) {
          const double range = rangeAt(x);
          tr[x] = range;
          sum += range - tr[x - b];
          line[x] = sum / bd;
        }
        sums[lead] = sum;
      }
      for (int k = lead + 1; k < 3; ++k) {
        const int b = periods[k];
        if (b <= 0) continue;
        bits |= 1u << k;
        double* const line = r.columns[k];
        double sum = sums[k];
        int x = 0;
        for (; x < rowsHere && first + x < b; ++x) {
          sum += tr[x];
          line[x] = sum / b;
        }
        for (; x < rowsHere; ++x) {
          sum += tr[x] - tr[x - b];
          line[x] = sum / b;
        }
        sums[k] = sum;
      }
      // Lines: the three averages of the true range (the marker before a window fills).
      CTAOutputTable::WrittenRows(r, 0, rowsHere, 3, bits);
      for (int i = first; i < stop && i < longest - 1; ++i) {
        unsigned early = 0;
        for (unsigned k = 0; k < 3; ++k)
          if (periods[k] > 0 && i >= periods[k] - 1) early |= 1u << k;
        CTAOutputTable::Written(r, i - first, 3, early);
      }
      first = stop;
    }
    return TRUE;
  }
  double sum[3] = {0, 0, 0};
  int j = 0;  // the next range's index (and row)
  int i = 0;  // the next bar to look at
  // A run of the table's rows at a time, its loop without a call: the sums stay in registers.
  while (i < bars_ && j < rows) {
    const CTAOutputTable::Run r = out.RunAt(j);
    const int runFirst = j, runStop = j + r.count;
    double s0 = sum[0], s1 = sum[1], s2 = sum[2];
    for (; i < bars_ && j < runStop; ++i) {
      if (c.date[i] == 0) continue;
      int64_t range = static_cast<int64_t>(c.high[i]) - c.low[i];
      if (j > 0) {
        if (c.date[i - 1] == 0) continue;
        const int64_t pc = c.close[i - 1];
        const int64_t up = std::llabs(pc - c.high[i]);
        const int64_t down = std::llabs(pc - c.low[i]);
        if (up > range) range = up;
        if (down > range) range = down;
      }
      const double tr = static_cast<double>(range);
      ring[static_cast<size_t>(j) & mask] = tr;
      const int at = j - runFirst;
      unsigned bits = 0;
      auto line = [&](unsigned k, double& s) {
        const int b = periods[k];
        if (b <= 0) return;
        if (j < b) {
          s += tr;
          if (j + 1 != b) return;
        } else {
          s += tr - ring[static_cast<size_t>(j - b) & mask];
        }
        r.columns[k][at] = s / b;
        bits |= 1u << k;
      };
      line(0, s0);
      line(1, s1);
      line(2, s2);
      // Lines: the three averages of the true range (the marker before a window fills).
      CTAOutputTable::Written(r, at, 3, bits);
      ++j;
    }
    sum[0] = s0;
    sum[1] = s1;
    sum[2] = s2;
  }
  return TRUE;
}

BOOL TACalcDPO(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  if (n <= 0) return TRUE;  // no average to detrend by
  int end = End(bars, out);
  std::vector<double> s = RunningCloseSum(bars, end, n);
  for (int i = 0; i < end; ++i) {
    if (!Dated(bars.GetAt(i))) continue;
    double v = M;
    if (i >= n + n / 2) v = Close(bars, i) - s[static_cast<size_t>(i - n / 2 - 1)] / n;
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

BOOL TACalcMassIndex(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int count = bars.GetCount();
  if (count == 0) return FALSE;
  int p0 = TAParam(params, 0), p1 = TAParam(params, 1);
  std::vector<double> r, e1, e2;
  for (int i = 0; i < count; ++i) r.push_back(TAGetPrice(bars.GetAt(i), 1) - TAGetPrice(bars.GetAt(i), 2));
  if (!TAListEMA(r, e1, p0) || !TAListEMA(e1, e2, p0)) return FALSE;
  int end = End(bars, out);
  double s = 0;
  for (int i = 0; i < end; ++i) {
    double ratio = e2[static_cast<size_t>(i)] == 0 ? 0.0 : e1[static_cast<size_t>(i)] / e2[static_cast<size_t>(i)];
    double v = M;
    if (i < p1) {
      s += ratio;
      if (i + 1 == p1) v = s;
    } else {
      size_t back = static_cast<size_t>(i - p1);
      s = s - (e2[back] == 0 ? 0.0 : e1[back] / e2[back]) + ratio;
      v = s;
    }
    if (i < p1 + p0 - 1) v = M;
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

BOOL TACalcROC(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    if (!Dated(bars.GetAt(i))) continue;
    double v = M;
    if (i >= n) {
      double back = Close(bars, i - n);
      v = back == 0 ? 1.0 : Close(bars, i) / back * 100;
    }
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

BOOL TACalcROCEMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0), m = TAParam(params, 1);
  int end = End(bars, out);
  std::vector<double> r(static_cast<size_t>(end), M), q(static_cast<size_t>(end), M);
  for (int i = std::max(n, 0); i < end; ++i) {
    double back = Close(bars, i - n);
    r[static_cast<size_t>(i)] = back == 0 ? 0.0 : (Close(bars, i) - back) / back;
    q[static_cast<size_t>(i)] =
        i == n ? r[static_cast<size_t>(i)]
               : ((m - 1) * q[static_cast<size_t>(i - 1)] + 2 * r[static_cast<size_t>(i)]) / (m + 1);
  }
  for (int i = 0; i < end; ++i) out.SetRowValues(i, r[static_cast<size_t>(i)], i < n + m ? M : q[static_cast<size_t>(i)], M);
  return TRUE;
}

BOOL TACalcTRIX(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int count = bars.GetCount();
  if (count == 0) return FALSE;
  std::vector<double> c;
  for (int i = 0; i < count; ++i) c.push_back(Close(bars, i));
  std::vector<double> t[2];
  for (int pass = 0; pass < 2; ++pass) {
    int p = TAParam(params, static_cast<size_t>(pass));
    std::vector<double> e1, e2, e3;
    if (!TAListEMA(c, e1, p) || !TAListEMA(e1, e2, p) || !TAListEMA(e2, e3, p)) return FALSE;
    t[pass].assign(static_cast<size_t>(count), M);
    for (int k = std::max(p, 1); k < count; ++k) {
      double prev = e3[static_cast<size_t>(k - 1)];
      // A zero smoothed close has no rate of change.
      t[pass][static_cast<size_t>(k)] = prev == 0 ? M : (e3[static_cast<size_t>(k)] - prev) / prev * 100;
    }
  }
  int end = End(bars, out);
  for (int k = 0; k < end; ++k) out.SetRowValues(k, t[0][static_cast<size_t>(k)], t[1][static_cast<size_t>(k)], M);
  return TRUE;
}

BOOL TACalcVHF(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int count = bars.GetCount();
  if (count == 0) return FALSE;
  int n = TAParam(params, 0);
  std::vector<double> c, a;
  for (int i = 0; i < count; ++i) c.push_back(Close(bars, i));
  if (!TAListAbsChange(c, a)) return FALSE;
  int end = End(bars, out);
  double v = M;
  for (int i = 0; i < end; ++i) {
    if (!Dated(bars.GetAt(i))) continue;
    if (n > 0 && i >= n) {
      double hi = c[static_cast<size_t>(i)], lo = hi, divisor = 0;
      for (int j = i; j > i - n; --j) {
        hi = std::max(hi, c[static_cast<size_t>(j)]);
        lo = std::min(lo, c[static_cast<size_t>(j)]);
        divisor += a[static_cast<size_t>(j)];
      }
      v = divisor == 0 ? 1.0 : std::fabs(std::trunc(hi - lo)) / divisor;
    }
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

BOOL TACalcWilliamsADSum(const CTABarSeries& bars, CTAOutputTable& out, int start) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  bool started = false;
  double s = 0;
  for (int i = std::max(start, 0); i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (b == nullptr) return FALSE;
    if (b->date == 0) continue;
    if (!started) {
      s = 0;
      started = true;
    } else {
      const CTABar* p = bars.GetAt(i - 1);
      if (p == nullptr) return FALSE;
      int64_t pc = p->close, c = 0;
      if (b->close > pc)
        c = pc >= b->low ? static_cast<int64_t>(b->close) - b->low : b->close - pc;
      else if (b->close < pc)
        c = b->high >= pc ? static_cast<int64_t>(b->close) - b->high : b->close - pc;
      s += static_cast<double>(c);
    }
    out.SetRowValues(i, s, M, M);
  }
  return TRUE;
}

BOOL TACalcMADiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0), m = TAParam(params, 1);
  if (n <= 0) return TRUE;  // no average
  int end = End(bars, out);
  std::vector<double> s = RunningCloseSum(bars, end, n);
  double v = M;
  for (int i = 0; i < end; ++i) {
    if (!Dated(bars.GetAt(i))) continue;
    int d = i - m;
    if (i >= n && d >= n - 1 && d <= i) v = s[static_cast<size_t>(i)] / n - s[static_cast<size_t>(d)] / n;
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

BOOL TACalcLineBreak(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int n = TAParam(params, 0);
  if (bars.GetCount() == 0 || n <= 0) return FALSE;
  int end = End(bars, out);
  int first = 0;
  while (first < bars.GetCount() && bars.GetAt(first)->close == kNoClose) ++first;
  if (first >= bars.GetCount()) return FALSE;
  int e = bars.GetAt(first)->close;
  if (first < end) out.SetRowValues(first, e, e, 3);
  std::vector<std::pair<int, int>> bricks;  // (open, close)
  for (int j = first + 1; j < end; ++j) {
    const CTABar* bar = bars.GetAt(j);
    if (bar == nullptr) return FALSE;
    int u = bar->close;
    if (bricks.empty()) {
      if (u == kNoClose || u == e) {
        out.SetRowValues(j, e, e, 3);
      } else {
        bricks.emplace_back(e, u);
        out.SetRowValues(j, std::max(e, u), std::min(e, u), u > e ? 1 : 2);
      }
      continue;
    }
    if (u == kNoClose) {
      out.SetRowValues(j, M, M, M);
      continue;
    }
    auto [d, g] = bricks.back();
    size_t look = std::min(bricks.size(), static_cast<size_t>(n));
    if (d < g) {
      if (u > g) {
        bricks.emplace_back(g, u);
        out.SetRowValues(j, u, g, 1);
      } else {
        int low = 100000000;
        for (size_t k = bricks.size() - look; k < bricks.size(); ++k)
          low = std::min({low, bricks[k].first, bricks[k].second});
        if (u < low) {
          bricks.emplace_back(d, u);
          out.SetRowValues(j, d, u, 2);
        } else {
          out.SetRowValues(j, g, g, 3);
        }
      }
    } else if (d > g) {
      if (u < g) {
        bricks.emplace_back(g, u);
        out.SetRowValues(j, g, u, 2);
      } else {
        int high = -100000000;
        for (size_t k = bricks.size() - look; k < bricks.size(); ++k)
          high = std::max({high, bricks[k].first, bricks[k].second});
        if (u > high) {
          bricks.emplace_back(d, u);
          out.SetRowValues(j, u, d, 1);
        } else {
          out.SetRowValues(j, g, g, 3);
        }
      }
    } else {
      out.SetRowValues(j, d, d, 3);
    }
  }
  return TRUE;
}
