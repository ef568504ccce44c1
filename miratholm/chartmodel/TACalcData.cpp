#include "miratholm/chartmodel/TACalcData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const double M = TA_NO_VALUE;

int End(const CTABarSeries& bars, const CTAOutputTable& out) { return std::min(bars.GetCount(), out.GetCount()); }
bool Present(const CTABar* bar) { return bar != nullptr && bar->date != 0; }
// An extra value the bar does not carry reads as 0.
double D(const CTABar* bar, size_t i) { return i < bar->extra.size() ? bar->extra[i] : 0.0; }
void Row(CTAOutputTable& out, int i, const CTABar* bar, double v0, double v1, double v2) {
  out.SetRowDateTime(i, bar ? bar->date : 0, 0);
  out.SetRowValues(i, v0, v1, v2);
}

// Per-bar columns from a function of the bar; absent bars get the marker in the computed
// columns and 0 in the constant ones.
template <typename F>
BOOL PerBar(const CTABarSeries& bars, CTAOutputTable& out, int computed, F f) {
  if (bars.GetCount() == 0) return FALSE;
  const int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    double v[3] = {computed > 0 ? M : 0.0, computed > 1 ? M : 0.0, computed > 2 ? M : 0.0};
    if (Present(b)) f(b, v);
    Row(out, i, b, v[0], v[1], v[2]);
  }
  return TRUE;
}

BOOL WindowSums(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, bool ratio) {
  if (bars.GetCount() == 0) return FALSE;
  const int n = TAParam(params, 0);
  if (n <= 0) return TRUE;  // no window
  const int end = End(bars, out);
  int first = -1;
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!b) return FALSE;
    if (first < 0 && Present(b)) first = i;
    double v = M;
    if (Present(b) && i >= n - 1) {
      double s0 = 0, s1 = 0;
      for (int j = i - n + 1; j <= i; ++j) {
        const CTABar* w = bars.GetAt(j);
        if (!w) return FALSE;
        s0 += D(w, 0);
        s1 += D(w, 1);
      }
      v = ratio ? (s1 != 0 ? s0 / s1 : M) : s0 - s1;
    }
    Row(out, i, b, v, 0.0, 0.0);
  }
  // The line starts n - 1 bars after the first bar with data.
  for (int i = std::max(first, 0); first >= 0 && i < end && i <= first + n - 2; ++i)
    out.GetAt(i)->SetValue(M, 0);
  return TRUE;
}

}  // namespace

BOOL TACalcDataTriple(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  return PerBar(bars, out, 3, [](const CTABar* b, double* v) {
    v[0] = D(b, 0);
    v[1] = D(b, 1);
    v[2] = D(b, 2);
  });
}

BOOL TACalcDataRatioPct(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  if (bars.GetCount() == 0) return FALSE;
  const int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    // The bar's presence is not tested: the values decide.
    const double d0 = b ? D(b, 0) : 0.0, d1 = b ? D(b, 1) : 0.0;
    Row(out, i, b, d0 != 0 && d1 != 0 ? d0 / d1 * 100.0 : M, 0.0, 0.0);
  }
  return TRUE;
}

BOOL TACalcDataPairDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  return PerBar(bars, out, 3, [](const CTABar* b, double* v) {
    v[0] = D(b, 0);
    v[1] = D(b, 1);
    v[2] = v[0] - v[1];
  });
}

BOOL TACalcDataValue(const CTABarSeries& bars, CTAOutputTable& out, int valueIndex) {
  if (valueIndex == 0) {
    // Every bar of the series must be there.
    for (int i = 0; i < bars.GetCount(); ++i)
      if (!bars.GetAt(i)) return FALSE;
  }
  return PerBar(bars, out, 1, [valueIndex](const CTABar* b, double* v) {
    v[0] = D(b, static_cast<size_t>(valueIndex));
  });
}

BOOL TACalcDataAbsDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  return PerBar(bars, out, 1, [](const CTABar* b, double* v) {
    const double d = D(b, 0) - D(b, 1);
    // Truncated toward zero into 32 bits; a difference past them keeps the nearest end.
    const double t = std::trunc(std::clamp(d, static_cast<double>(INT32_MIN) + 1, static_cast<double>(INT32_MAX)));
    v[0] = std::fabs(t);
  });
}

BOOL TACalcDataCrossRatio(const CTABarSeries& bars, CTAOutputTable& out, const TAParams&) {
  if (bars.GetCount() == 0) return FALSE;
  const int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    double v = M;
    if (Present(b)) {
      const double d0 = D(b, 0), d1 = D(b, 1), d2 = D(b, 2), d3 = D(b, 3);
      if (d1 == 0 || d2 == 0) v = 1.0;
      else if (d0 != M && d1 != M && d2 != M && d3 != M) v = d0 / d1 * (d3 / d2);
    }
    Row(out, i, b, v, M, M);
  }
  return TRUE;
}

BOOL TACalcDataCumNet(const CTABarSeries& bars, CTAOutputTable& out, int start) {
  if (bars.GetCount() == 0) return FALSE;
  const int end = End(bars, out);
  for (int i = 0; i < end; ++i) Row(out, i, bars.GetAt(i), M, M, M);
  double total = 0;
  bool begun = false;
  for (int i = std::max(start, 0); i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!b) return FALSE;
    if (!Present(b)) continue;  // the total goes on across a bar without data
    total = (begun ? total : 0.0) + D(b, 0) - D(b, 1);
    begun = true;
    out.GetAt(i)->SetValue(total, 0);
  }
  return TRUE;
}

BOOL TACalcDataSumRatio(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  return WindowSums(bars, out, params, true);
}

BOOL TACalcDataSumDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  return WindowSums(bars, out, params, false);
}

BOOL TACalcDataSharePct(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params) {
  if (bars.GetCount() == 0) return FALSE;
  const int n = TAParam(params, 0);
  const int end = End(bars, out);
  std::vector<double> share(static_cast<size_t>(end), M);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Present(b)) continue;
    const double d0 = D(b, 0), d1 = D(b, 1);
    if (d0 == M || d1 == M) continue;
    share[static_cast<size_t>(i)] = d0 + d1 == 0 ? 50.0 : d0 / (d0 + d1) * 100.0;
  }
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    double mean = M;
    if (n > 0 && i >= n - 1 && Present(b) && share[static_cast<size_t>(i - n + 1)] != M) {
      double sum = 0;
      bool whole = true;
      for (int j = i - n + 1; j <= i && whole; ++j) {
        whole = share[static_cast<size_t>(j)] != M;
        sum += share[static_cast<size_t>(j)];
      }
      if (whole && sum != 0) mean = sum / n;
    }
    Row(out, i, b, share[static_cast<size_t>(i)], mean, M);
  }
  return TRUE;
}

BOOL TACalcDataPick(const CTABarSeries& bars, CTAOutputTable& out, int index, double scale, bool zeroIsNone) {
  return PerBar(bars, out, 1, [=](const CTABar* b, double* v) {
    const double d = D(b, static_cast<size_t>(index));
    if (!(zeroIsNone && d == 0)) v[0] = d * scale;
  });
}

BOOL TACalcDataSeriesValue(const CTABarSeries& bars, CTAOutputTable& out) {
  return PerBar(bars, out, 1, [](const CTABar* b, double* v) { v[0] = D(b, 0); });
}

BOOL TACalcDataSeriesChange(const CTABarSeries& bars, CTAOutputTable& out) {
  if (bars.GetCount() == 0) return FALSE;
  const int end = End(bars, out);
  double previous = M;
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    double value = M, change = M;
    if (Present(b)) {
      value = D(b, 0);
      change = i == 0 ? value : previous != M ? value - previous : 0.0;
    }
    Row(out, i, b, value, change, 0.0);
    previous = value;
  }
  return TRUE;
}

BOOL TACalcDataChange(const CTABarSeries& bars, CTAOutputTable& out, int index, int blank) {
  if (bars.GetCount() == 0) return FALSE;
  const int end = End(bars, out);
  std::vector<double> line0(static_cast<size_t>(end), 0.0), line1(static_cast<size_t>(end), 0.0);
  int first = -1;
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Present(b)) {
      line0[static_cast<size_t>(i)] = line1[static_cast<size_t>(i)] = M;
      continue;
    }
    if (first < 0) first = i;
    line0[static_cast<size_t>(i)] = D(b, static_cast<size_t>(index));
    if (i > 0)
      line1[static_cast<size_t>(i)] =
          line0[static_cast<size_t>(i) - 1] != M ? line0[static_cast<size_t>(i)] - line0[static_cast<size_t>(i) - 1] : M;
  }
  for (int i = std::max(first, 0); i < end && i < std::max(first, 0) + blank; ++i) line1[static_cast<size_t>(i)] = M;
  for (int i = 0; i < end; ++i) Row(out, i, bars.GetAt(i), line0[static_cast<size_t>(i)], line1[static_cast<size_t>(i)], 0.0);
  return TRUE;
}

BOOL TACalcDataSumOrPair(const CTABarSeries& bars, CTAOutputTable& out, int start) {
  if (bars.GetCount() == 0) return FALSE;
  const int end = End(bars, out);
  std::vector<double> line0(static_cast<size_t>(end), M), line1(static_cast<size_t>(end), M);
  if (start >= 0) {
    // The sum goes on from the last bar with data across bars without.
    double sum = 0;
    bool begun = false;
    for (int i = start; i < end; ++i) {
      const CTABar* b = bars.GetAt(i);
      if (!b) return FALSE;
      if (!Present(b)) continue;
      sum = (begun ? sum : 0.0) + D(b, 0);
      begun = true;
      line0[static_cast<size_t>(i)] = sum;
      line1[static_cast<size_t>(i)] = D(b, 0);
    }
  } else {
    for (int i = 0; i < end; ++i) {
      const CTABar* b = bars.GetAt(i);
      if (!Present(b)) continue;
      line0[static_cast<size_t>(i)] = D(b, 1);
      line1[static_cast<size_t>(i)] = D(b, 0);
    }
  }
  for (int i = 0; i < end; ++i) Row(out, i, bars.GetAt(i), line0[static_cast<size_t>(i)], line1[static_cast<size_t>(i)], 0.0);
  return TRUE;
}

BOOL TACalcDataSpread(const CTABarSeries& bars, CTAOutputTable& out) {
  if (bars.GetCount() == 0) return FALSE;
  const int end = End(bars, out);
  for (int i = 0; i < end; ++i) {
    const CTABar* b = bars.GetAt(i);
    if (!Present(b)) {
      Row(out, i, b, M, M, M);
      continue;
    }
    const double d0 = D(b, 0), d1 = D(b, 1);
    Row(out, i, b, d0, d1, i > 0 ? d0 - d1 : 0.0);
  }
  return TRUE;
}

BOOL TACalcDataPercent(const CTABarSeries& bars, CTAOutputTable& out) {
  return PerBar(bars, out, 3, [](const CTABar* b, double* v) {
    const double d0 = D(b, 0), d1 = D(b, 1);
    v[0] = (d0 + d1) * 50.0;
    v[1] = d0 * 100.0;
    v[2] = d1 * 100.0;
  });
}
