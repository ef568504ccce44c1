#include "miratholm/chartmodel/TACalcVolume.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const double M = TA_NO_VALUE;

int End(const CTABarSeries& bars, const CTAOutputTable& out) { return std::min(bars.GetCount(), out.GetCount()); }
bool Dated(const CTABar* bar) { return bar != nullptr && bar->date != 0; }
double Line(const CTAOutputTable& out, int row, unsigned line) {
  return out.ValueAt(row, line);
}
// An extra value the bar does not carry reads as the marker.
double Extra(const CTABar* bar, size_t i) { return i < bar->extra.size() ? bar->extra[i] : M; }

}  // namespace

BOOL TACalcVolumeMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int, int from,
                    int to) {
  if (bars.GetCount() == 0) return FALSE;
  int end = std::min(to, End(bars, out));
  std::vector<double> values(6, 0.0);
  for (int a = std::max(from, 0); a < end; ++a) {
    const CTABar* bar = bars.GetAt(a);
    if (!TABarHasDate(bar)) continue;
    for (unsigned k = 0; k < 3; ++k) {
      int b = TAParam(params, k);
      if (b <= 0) continue;
      double c;
      double prev = Line(out, a - 1, k + 3);
      if (a < 1) {
        c = bar->volume;
      } else if (!TAHasValue(prev)) {
        // The row before holds no sum: start it afresh over the window.
        c = 0;
        for (int j = std::max(0, a - b + 1); j <= a; ++j) c += bars.GetAt(j)->volume;
      } else if (a < b) {
        c = prev + bar->volume;
      } else {
        const CTABar* leaving = bars.GetAt(a - b);
        if (!TABarHasDate(leaving)) continue;
        c = prev + bar->volume - leaving->volume;
      }
      values[k] = a < b - 1 ? M : c / b;
      values[k + 3] = c;
    }
    out.SetRowValueList(a, values);
  }
  return TRUE;
}

namespace {

// OBV's rows [first, stop) from the balance m at the bar before: a function of its own with every
// pointer restrict (a store to a row aliases no close and no volume), so the loop is the chain of
// adds and the stores beside it. The running balance up to bar i: the volume added on a rise,
// taken on a fall. The volume times the sign of the change (no branch on the random sign): +v,
// -v exactly, and +0 for a flat bar, which leaves every balance as it is (a balance from 0 is
// never -0), the same sums as the step's masks of the volume's bits. Each row gets the balance
// shifted by e, then two zeros (with `zeros`; else the block reads them from the balance).
// Answers the balance at stop - 1.
template <bool zeros>
[[gnu::noinline]] double ObvSteps(const int* __restrict close, const double* __restrict volume, int first, int stop,
                                  double m, double e, double* __restrict balance, double* __restrict zeros1,
                                  double* __restrict zeros2) {
  const auto step = [&](int i) {
    const int c = close[i], pc = close[i - 1];
    m += volume[i] * static_cast<double>((c > pc) - (c < pc));
    balance[i] = m + e;
    if constexpr (zeros) {
      zeros1[i] = 0.0;
      zeros2[i] = 0.0;
    }
  };
  int i = first;
  // Eight rows a turn, the lines' cache lines asked for well ahead once a turn: stores to lines
  // not yet read in would fill the processor's store queue and hold up the rows behind them.
  for (; i + 8 <= stop; i += 8) {
    __builtin_prefetch(balance + i + 64, 1);
    if constexpr (zeros) {
      __builtin_prefetch(zeros1 + i + 64, 1);
      __builtin_prefetch(zeros2 + i + 64, 1);
    }
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) step(i + j);
  }
  for (; i < stop; ++i) step(i);
  return m;
}

}  // namespace

BOOL TACalcOBV(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  int a = bars.GetCount();
  if (a == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  if (end == 0) return TRUE;
  int z = -1;  // without a period: no anchor
  if (n > 0) {
    int r = bars.GetRefNumber();
    int c = r;
    while (c % n != 0 && c > r - a + 1) --c;
    z = a + c - r - 1;
  }
  out.SetRowValues(0, 0.0, M, M);
  const TABarColumns col = bars.Columns();
  // The running balance up to bar i: the volume added on a rise, taken on a fall. Taking v is
  // adding -v, and a flat bar adds +0, which leaves every balance as it is (a balance from 0 is
  // never -0): the step picks what it adds by masks of the volume's bits, off the chain of sums.
  auto step = [&col](int i, double m) {
    const int close = col.close[i], pc = col.close[i - 1];
    uint64_t v;
    std::memcpy(&v, &col.volume[i], sizeof v);
    const uint64_t rise = 0 - static_cast<uint64_t>(close > pc), fall = 0 - static_cast<uint64_t>(close < pc);
    const uint64_t bits = (v & rise) | ((v ^ (uint64_t{1} << 63)) & fall);
    double add;
    std::memcpy(&add, &bits, sizeof add);
    return m + add;
  };
  // Every row is shifted by the balance at the anchor, found first, so the rows are written once.
  double e = 0;
  if (z >= 1 && z < end) {
    double m = 0;
    for (int i = 1; i <= z; ++i) m = step(i, m);
    e = -m;
  }
  double m = 0;
  if (end > 1) {
    out.ForRunsToMark(1, end, [&](const CTAOutputTable::MarkRun& r, int first, int stop) {
      // The carried state and the columns in locals for the run: held by reference, a store to
      // a row could alias them, and they would stay in memory. The rows' value bytes are marked
      // after the loop.
      double* const balance = r.columns[0] - first;
      double* const zeros1 = r.columns[1] - first;
      double* const zeros2 = r.columns[2] - first;
      CTAOutputTable::WillMark(r, 0, stop - first);
      // A pass over every row of a block writes the balance alone: the block reads each zero as
      // the balance less itself (+0 for every balance a sum of volumes reaches).
      const bool whole = r.Whole(first, stop);
      const double runM = (whole ? ObvSteps<false> : ObvSteps<true>)(col.close, col.volume, first, stop, m, e,
                                                                      balance, zeros1, zeros2);
      CTAOutputTable::WrittenRows(r, 0, stop - first, 3, 7u);
      if (whole) {
        CTAOutputTable::DeriveDifference(r, 1, 0, 0);
        CTAOutputTable::DeriveDifference(r, 2, 0, 0);
      }
      m = runM;
    });
  }
  return TRUE;
}

BOOL TACalcMoneyFlowVolume(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    int64_t range = static_cast<int64_t>(b->high) - b->low;
    double v = range == 0 ? 0.0
                          : b->volume *
                                static_cast<double>((static_cast<int64_t>(b->close) - b->low) -
                                                    (static_cast<int64_t>(b->high) - b->close)) /
                                static_cast<double>(range);
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

namespace {

// The running lines accumulated from a start bar: `first` gives the value at the first dated
// bar, `step` the next value from the previous one and the bar before.
template <typename First, typename Step>
BOOL Accumulate(const CTABarSeries& bars, CTAOutputTable& out, int start, First first, Step step) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  bool started = false;
  double a = M;
  for (int i = std::max(start, 0); i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (b == nullptr) return FALSE;
    if (b->date == 0) continue;
    if (!started) {
      a = first(b);
      started = true;
    } else {
      const CTABar* p = bars.GetAt(i - 1);
      if (p == nullptr) return FALSE;
      a = step(a, b, p);
    }
    out.SetRowValues(i, a, M, M);
  }
  return TRUE;
}

double ADMove(const CTABar* b) {
  int64_t range = static_cast<int64_t>(b->high) - b->low;
  if (range == 0) return 0.0;
  return b->volume * static_cast<double>(2 * static_cast<int64_t>(b->close) - b->low - b->high) /
         static_cast<double>(range);
}

double Intensity(const CTABar* b) {
  int64_t range = static_cast<int64_t>(b->high) - b->low;
  return range == 0 ? 0.0
                    : b->volume * static_cast<double>(static_cast<int64_t>(b->close) - b->open) / static_cast<double>(range);
}

}  // namespace

BOOL TACalcADLine(const CTABarSeries& bars, CTAOutputTable& out, int start) {
  return Accumulate(bars, out, start, [](const CTABar* b) { return ADMove(b); },
                    [](double a, const CTABar* b, const CTABar*) { return a + ADMove(b); });
}

BOOL TACalcPriceVolumeSum(const CTABarSeries& bars, CTAOutputTable& out, int start) {
  return Accumulate(bars, out, start, [](const CTABar* b) { return b->volume * b->close; },
                    [](double a, const CTABar* b, const CTABar* p) {
                      return a + b->volume * static_cast<double>(static_cast<int64_t>(b->close) - p->close);
                    });
}

BOOL TACalcNVI(const CTABarSeries& bars, CTAOutputTable& out, int start) {
  return Accumulate(bars, out, start, [](const CTABar*) { return 1.0; },
                    [](double a, const CTABar* b, const CTABar* p) {
                      if (p->close == 0 || !(p->volume > b->volume)) return a;
                      return (static_cast<double>(static_cast<int64_t>(b->close) - p->close) / p->close + 1) * a;
                    });
}

BOOL TACalcPVI(const CTABarSeries& bars, CTAOutputTable& out, int start) {
  return Accumulate(bars, out, start, [](const CTABar*) { return 1.0; },
                    [](double a, const CTABar* b, const CTABar* p) {
                      if (p->close == 0 || !(b->volume > p->volume)) return a;
                      return (static_cast<double>(static_cast<int64_t>(b->close) - p->close) / p->close + 1) * a;
                    });
}

BOOL TACalcPVT(const CTABarSeries& bars, CTAOutputTable& out, int start) {
  return Accumulate(bars, out, start, [](const CTABar*) { return 0.0; },
                    [](double a, const CTABar* b, const CTABar* p) {
                      if (p->close == 0) return a;
                      return a + b->volume * static_cast<double>(static_cast<int64_t>(b->close) - p->close) / p->close;
                    });
}

BOOL TACalcIntradayIntensity(const CTABarSeries& bars, CTAOutputTable& out, int start) {
  return Accumulate(bars, out, start, [](const CTABar* b) { return Intensity(b); },
                    [](double a, const CTABar* b, const CTABar*) { return a + Intensity(b); });
}

BOOL TACalcVR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  for (int i = std::max(n, 1); i < end; ++i) {
    double u = 0, f = 0, d = 0;
    for (int j = i; j > i - n && j >= 1; --j) {
      int c = bars.GetAt(j)->close, p = bars.GetAt(j - 1)->close;
      double v = bars.GetAt(j)->volume;
      if (c > p)
        u += v;
      else if (c == p)
        f += v;
      else
        d += v;
    }
    out.SetRowValues(i, f + d == 0 ? 1000.0 : (f * 0.5 + u) * 100 / (f * 0.5 + d), M, M);
  }
  for (int i = 0; i <= n - 1 && i < end; ++i) out.SetRowValues(i, M, M, M);
  return TRUE;
}

BOOL TACalcVolumePerPrice(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  for (int i = std::max(n - 1, 0); i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (Dated(b) && b->close != 0) out.SetRowValues(i, b->volume / b->close, M, M);
  }
  return TRUE;
}

BOOL TACalcEMV(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  std::vector<double> e(static_cast<size_t>(end), 0.0);
  // The average's running sum moves only on bars with a date.
  double a = M, t = 0;
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Dated(b)) continue;
    double avg = M;
    if (i > 0) {
      const CTABar* p = bars.GetAt(i - 1);
      a = b->volume == 0 ? 0.0
                         : (static_cast<double>(b->high) - b->low) *
                               (static_cast<double>(static_cast<int64_t>(b->low) + b->high) * 0.5 -
                                static_cast<double>(static_cast<int64_t>(p->low) + p->high) * 0.5) /
                               b->volume;
      e[static_cast<size_t>(i)] = a;
      // Without a period there is no average.
      if (n > 0 && i <= n) {
        t += a;
        if (i == n) avg = t / n;
      } else if (n > 0) {
        t = t - e[static_cast<size_t>(i - n)] + a;
        avg = t / n;
      }
    }
    out.SetRowValues(i, a, avg, M);
  }
  return TRUE;
}

BOOL TACalcMFI(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  std::vector<double> tp(static_cast<size_t>(end), 0.0), pos(static_cast<size_t>(end), 0.0),
      neg(static_cast<size_t>(end), 0.0);
  double sumP = 0, sumN = 0;
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Dated(b)) continue;
    size_t u = static_cast<size_t>(i);
    tp[u] = TAGetPrice(b, 3);
    double f = b->volume * tp[u];
    if (i > 0) {
      if (tp[u] > tp[u - 1])
        pos[u] = f;
      else
        neg[u] = f;
      if (i > n && n > 0) {
        sumP -= pos[u - static_cast<size_t>(n)];
        sumN -= neg[u - static_cast<size_t>(n)];
      }
      sumP += pos[u];
      sumN += neg[u];
    }
    double v = M;
    if (n > 0 && i >= n) v = sumP + sumN == 0 ? 50.0 : sumP / (sumP + sumN) * 100;
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

BOOL TACalcVolumeROC(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  int end = End(bars, out);
  double v = M;
  for (int i = 0; i < end; ++i) {
    if (n >= 0 && i >= n) {
      if (!Dated(bars.GetAt(i))) continue;
      double back = bars.GetAt(i - n)->volume;
      v = back == 0 ? 0.0 : (bars.GetAt(i)->volume - back) / back * 100;
    }
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

BOOL TACalcVolumeOsc(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  if (n <= 0) return TRUE;  // no average
  int end = End(bars, out);
  double s = 0;
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    // A bar without a date neither moves the sum nor gets a value.
    if (!Dated(b)) continue;
    s = (i >= n ? s - bars.GetAt(i - n)->volume : s) + b->volume;
    if (i < n - 1) {
      out.SetRowValues(i, M, M, M);
      continue;
    }
    double avg = s / n;
    out.SetRowValues(i, avg == 0 ? 0.0 : (b->volume - avg) / avg * 100, M, M);
  }
  return TRUE;
}

BOOL TACalcExtraValue(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (Dated(b))
      out.SetRowValues(i, Extra(b, 0), M, M);
    else
      out.GetAt(i)->SetValue(M, 0);
  }
  return TRUE;
}

BOOL TACalcExtraNegated(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    double v = Dated(b) && b->date != static_cast<int>(0x80000000u) ? Extra(b, 0) : M;
    if (TAHasValue(v))
      out.SetRowValues(i, -v, M, M);
    else
      out.GetAt(i)->SetValue(M, 0);
  }
  return TRUE;
}

namespace {

BOOL Pair(const CTABarSeries& bars, CTAOutputTable& out, bool reversed) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    double v0 = Dated(b) ? Extra(b, 0) : M, v1 = Dated(b) ? Extra(b, 1) : M;
    if (!TAHasValue(v0) || !TAHasValue(v1)) {
      out.SetRowValues(i, M, M, M);
      continue;
    }
    out.SetRowValues(i, v0, v1, reversed ? v1 - v0 : v0 - v1);
  }
  return TRUE;
}

}  // namespace

BOOL TACalcExtraPairDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  return Pair(bars, out, false);
}

BOOL TACalcExtraPairRevDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  return Pair(bars, out, true);
}

BOOL TACalcExtraShare(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Dated(b)) continue;
    double v0 = Extra(b, 0), v1 = Extra(b, 1);
    // Two values that cancel have no share either.
    if (!TAHasValue(v0) || !TAHasValue(v1) || v0 + v1 == 0) continue;
    out.SetRowValues(i, v1 / (v0 + v1) * 100, M, M);
  }
  return TRUE;
}

BOOL TACalcExtraChange(const CTABarSeries& bars, CTAOutputTable& out, int valueIndex) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Dated(b)) {
      out.SetRowValues(i, M, M, M);
      continue;
    }
    double x = Extra(b, static_cast<size_t>(valueIndex < 0 ? 0 : valueIndex));
    double prev = Line(out, i - 1, 0);
    double change = i == 0 ? 0.0 : (TAHasValue(prev) && TAHasValue(x) ? x - prev : M);
    out.SetRowValues(i, x, change, M);
  }
  return TRUE;
}

BOOL TACalcExtraSpread(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Dated(b)) {
      out.SetRowValues(i, M, M, M);
      continue;
    }
    if (i == 0) continue;
    double v0 = Extra(b, 0), v1 = Extra(b, 1);
    out.SetRowValues(i, v0, v1, TAHasValue(v0) && TAHasValue(v1) ? v0 - v1 : M);
  }
  return TRUE;
}

BOOL TACalcArms(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  if (n <= 0) return TRUE;  // no window
  int end = End(bars, out);
  double s[4] = {0, 0, 0, 0};
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Dated(b)) continue;
    for (size_t k = 0; k < 4; ++k) {
      // The window drops the value that leaves it, then adds the new one.
      if (i >= n) {
        double old = Extra(bars.GetAt(i - n), k);
        s[k] -= TAHasValue(old) ? old : 0.0;
      }
      double v = Extra(b, k);
      s[k] += TAHasValue(v) ? v : 0.0;
    }
    double v = M;
    bool zero = s[1] == 0 || s[2] == 0 || s[3] == 0;
    if (i == n - 1)
      v = zero || s[0] == 0 ? 0.0 : (s[0] / s[1]) / (s[2] / s[3]);
    else if (i >= n)
      v = zero ? 1.0 : (s[0] / s[1]) / (s[2] / s[3]);
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

BOOL TACalcBreadthEMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  int n = TAParam(params, 0);
  if (n <= 0) return TRUE;  // no smoothing
  int end = End(bars, out);
  std::vector<double> r(static_cast<size_t>(end), 0.0), q(static_cast<size_t>(end), M);
  int t = 0, z = 0, firstDated = -1;
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    size_t u = static_cast<size_t>(i);
    if (!Dated(b)) {
      z = i;
      q[u] = M;
      continue;
    }
    if (firstDated < 0) {
      // A series whose data begin late seeds the average at its first bar with data.
      firstDated = i;
      t = i;
    }
    double v0 = Extra(b, 0), v1 = Extra(b, 1);
    r[u] = !TAHasValue(v0) || !TAHasValue(v1) || v0 + v1 == 0 ? 50.0 : v0 / (v0 + v1) * 100;
    if (z == t - 1 || i >= z + n) {
      q[u] = i == t || !TAHasValue(q[u - 1]) ? r[u] : (2 * r[u] + (n - 1) * q[u - 1]) / (n + 1);
    } else {
      t = i + 1;
      q[u] = M;
    }
  }
  for (int i = 0; i < end; ++i) {
    double v = firstDated < 0 || i < firstDated + n ? M : q[static_cast<size_t>(i)];
    out.SetRowValues(i, v, M, M);
  }
  return TRUE;
}

BOOL TACalcDataVolume(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    CTAOutputLine* r = out.GetAt(i);
    // A zero volume is no bar at all: it is neither drawn nor ranged.
    double v = TABarHasDate(b) ? Extra(b, 0) : M;
    r->SetValue(TAHasValue(v) && v != 0 ? v : M, 0);
    r->SetValue(0, 1);
    r->SetValue(0, 2);
    r->SetDate(b->date);
    r->SetTime(0);
  }
  return TRUE;
}

BOOL TACalcDataNetAccum(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  if (bars.GetCount() == 0) return FALSE;
  int end = End(bars, out);
  double x = 0;
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!TABarHasDate(b)) {
      out.GetAt(i)->SetValue(M, 0);
      continue;
    }
    double v0 = Extra(b, 0), v1 = Extra(b, 1);
    // A record the source left without a figure adds nothing to the running total.
    if (TAHasValue(v0) && TAHasValue(v1)) x += v0 - v1;
    out.GetAt(i)->SetValue(x, 0);
  }
  return TRUE;
}
