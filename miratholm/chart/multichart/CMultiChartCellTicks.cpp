// The cell's searches over a symbol's minute ticks, its price band and the hit test of a line.
#include <algorithm>
#include <climits>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/chart/multichart/CMultiChartCell.h"

namespace {

constexpr int kMarker = static_cast<int>(0x80000000u);
constexpr int kSymbolTypeNightIndex = 13;

int Count(CStockKey* key) { return key ? key->GetTickCurrentIndex(TS_MINUTE) : 0; }
int TimeOf(CStockKey* key, int i) { return static_cast<int>(key->GetTickField(TS_MINUTE, i, SF_TIME)); }
int PriceOf(CStockKey* key, int i) { return static_cast<int>(key->GetTickField(TS_MINUTE, i, SF_BARCLOSE)); }
bool TimeUsable(int t) { return t != kMarker && t != 0; }
bool Usable(CStockKey* key, int i) {
  const int p = PriceOf(key, i);
  return TimeUsable(TimeOf(key, i)) && p != kMarker && p > 0;
}
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// Seconds are dropped so that ticks of one minute share a column: 32475 / 60 * 60 = 32460. The xOf
// helpers below round the same way, and must, for their columns to match.
int CMultiChartCell::TickX(CStockKey* key, int i) const { return TimeToX(m_rcPlot, TimeOf(key, i) / 60 * 60); }

// *pt is written on success alone; HitTestPriceLine relies on that to keep its preset starting
// point when no earlier tick qualifies.
BOOL CMultiChartCell::TickPoint(CStockKey* key, int i, int reference, double top, double bottom, POINT* pt) const {
  if (!Usable(key, i)) return FALSE;
  const int ratio = key->CalcPriceRatio(PriceOf(key, i), reference);
  if (ratio == kMarker) return FALSE;
  *pt = POINT{TickX(key, i), PercentToY(ratio, top, bottom)};
  return TRUE;
}

// Lays the two trading sessions end to end without the break and reads x as a share of their joint
// length. With sessions 32400-43200 and 46800-50400, left 0 and right 145, x = 120 gives d = 120 *
// 14400 / 144 = 12000; that is 1200 past the first session, so 48000.
int CMultiChartCell::XToTime(int x, const RECT& plot) const {
  const int s0 = m_start[0], e0 = m_end[0];
  const bool second = !(m_start[1] == 0 && m_end[1] == 0) && m_start[1] >= 0;
  const int s1 = second ? m_start[1] : 0, e1 = second ? m_end[1] : 0;
  const int r = plot.right - 1;
  if (x <= plot.left) return s0;
  // Together with the test above this also covers a plot one column wide or less, so r - plot.left
  // is positive at the division.
  if (x >= r) return second ? e1 : e0;
  const long long total = static_cast<long long>(e0 - s0) + (e1 - s1);
  if (total <= 0) return s0;
  const int d = static_cast<int>(static_cast<long long>(x - plot.left) * total / (r - plot.left));
  return d <= e0 - s0 ? s0 + d : s1 + d - (e0 - s0);
}

// *pos is both the index to start from (negative means 0) and the result; it stays as it was when
// no tick qualifies.
BOOL CMultiChartCell::FindFirstPricedTick(CStockKey* key, int count, int* pos) {
  if (!key || !pos) return FALSE;
  for (int i = std::max(*pos, 0); i < count; ++i)
    if (Usable(key, i)) {
      *pos = i;
      return TRUE;
    }
  return FALSE;
}

// Mode -1 returns before first and last are touched. Otherwise a usable time is enough, price or
// not; without one the rectangle is empty and both indices stay untouched.
RECT CMultiChartCell::GetPlotSpan(const RECT& plot, CStockKey* key, int mode, int* first, int* last) const {
  if (mode == -1) return plot;
  const int n = Count(key);
  int a = -1, b = -1;
  for (int i = 0; i < n; ++i)
    if (TimeUsable(TimeOf(key, i))) {
      if (a < 0) a = i;
      b = i;
    }
  if (a < 0) return RECT{};
  if (first) *first = a;
  if (last) *last = b;
  return RECT{TickX(key, a), plot.top, TickX(key, b), plot.bottom};
}

// The outputs are set to the comparison symbol's full range before any trimming, and *count stays
// the full number even when *first moves up.
BOOL CMultiChartCell::GetCompareRange(CStockKey* compare, CStockKey* cell, int* first, int* last, int* count) {
  const int n = Count(compare);
  if (n <= 0 || !cell) return FALSE;
  *first = 0;
  *last = n - 1;
  *count = n;
  auto opens = [](CStockKey* k) {
    const int t = k->GetTradeTime(1);
    return k->GetSymbolType() == kSymbolTypeNightIndex && t != kMarker && t > 0;
  };
  if (!opens(compare) || opens(cell)) return TRUE;
  // The comparison symbol's night session comes before its day: its ticks up to the last one not
  // after the day's start are left off.
  const int t0 = compare->GetTradeTime(0);
  // The low four digits are dropped; above them sit hour and minute: 8451345 gives 8 * 3600 + 45 *
  // 60 = 31500.
  const int start = t0 / 1000000 * 3600 + t0 / 10000 % 100 * 60;
  for (int i = n - 1; i >= 1; --i) {
    const int t = TimeOf(compare, i);
    if (TimeUsable(t) && t <= start) {
      *first = i + 1;
      return *last - *first + 1 >= 2;
    }
  }
  return FALSE;
}

// Expects ticks in time order. Moves lo up to samples before the target and hi down to the first
// one after it; a sample at the target itself moves neither. The result tells whether an end
// moved, which is what ends the callers' loops.
BOOL CMultiChartCell::NarrowTickWindow(CStockKey* key, int target, int* lo, int* hi) {
  const int lo0 = *lo, hi0 = *hi, s = *hi - *lo;
  const int stride = s >= 100 ? (s + 1) / 10 : s >= 40 ? (s + 1) / 5 : 5;
  for (int k = 0; k < (*hi - *lo + 1) / stride + 1; ++k) {
    // lo moves as the samples advance, so the steps widen: over 0..99 with stride 20 and a target
    // later than those sampled, it reads 0, 20 and 60, leaving 60..99 for the next call.
    const int i = std::min(*lo + k * stride, *hi);
    const int t = TimeOf(key, i);
    if (!TimeUsable(t)) continue;
    if (t < target) {
      *lo = i;
    } else if (t > target) {
      *hi = i;
      break;
    }
  }
  return *lo != lo0 || *hi != hi0;
}

BOOL CMultiChartCell::FindTickAtX(CStockKey* key, const RECT& plot, int x, int* index) const {
  *index = -1;
  const int n = Count(key);
  if (n <= 0 || TimeToX(plot, TimeOf(key, n - 1) / 60 * 60) < x) return FALSE;
  int lo = 0;
  if (!FindFirstPricedTick(key, n, &lo)) return FALSE;
  auto xOf = [&](int i) { return TimeToX(plot, TimeOf(key, i) / 60 * 60); };
  if (x < xOf(lo)) {
    *index = lo;
    return TRUE;
  }
  int hi = n - 1;
  const int target = XToTime(x, plot);
  for (BOOL moved = TRUE; hi - lo > 10 && moved;) moved = NarrowTickWindow(key, target, &lo, &hi);
  // hi: the first usable tick right of x (those exactly at x passed over), lo: the last usable
  // one left of it.
  const int from = lo, to = hi;
  for (hi = from; hi < to && !(Usable(key, hi) && xOf(hi) > x);) ++hi;
  for (lo = hi; lo > 0 && !(Usable(key, lo) && xOf(lo) < x);) --lo;
  // Going down from hi makes the latest tick of a shared column win. Without an exact match the
  // nearer neighbour is taken: between columns 10 and 12, x = 11 is a tie and goes right.
  for (int i = hi; i >= lo; --i)
    if (Usable(key, i) && xOf(i) == x) {
      *index = i;
      return TRUE;
    }
  *index = xOf(hi) - x <= x - xOf(lo) ? hi : lo;
  return TRUE;
}

// other matters with useCompare alone, as the symbol the comparison is trimmed against; otherwise
// it may be null.
BOOL CMultiChartCell::FindTicksAroundX(CStockKey* other, CStockKey* searched, const RECT& plot, int x,
                                       BOOL useCompare, int* index) const {
  *index = -1;
  const int n = Count(searched);
  if (n <= 0) return FALSE;
  int a = 0, b = n - 1, count = n;
  if (useCompare && !GetCompareRange(searched, other, &a, &b, &count)) return FALSE;
  auto xOf = [&](int i) { return TimeToX(plot, TimeOf(searched, i) / 60 * 60); };
  if (x > xOf(b)) {
    *index = b;
    return TRUE;
  }
  int lo = a;
  if (!FindFirstPricedTick(searched, b + 1, &lo)) return FALSE;
  if (x < xOf(lo)) {
    *index = lo;
    return TRUE;
  }
  int hi = b;
  const int target = XToTime(x, plot);
  for (BOOL moved = TRUE; hi - lo > 10 && moved;) moved = NarrowTickWindow(searched, target, &lo, &hi);
  // hi: the first usable tick at or right of x, lo: the last usable one left of it.
  const int from = lo, to = hi;
  for (hi = from; hi < to && !(Usable(searched, hi) && xOf(hi) >= x);) ++hi;
  for (lo = hi; lo > a && !(Usable(searched, lo) && xOf(lo) < x);) --lo;
  for (int i = lo; i <= hi; ++i)
    if (TimeUsable(TimeOf(searched, i)) && xOf(i) >= x) {
      *index = i;
      return TRUE;
    }
  return FALSE;
}

// p is in ten-thousandths, and both bounds sit half a unit higher than p alone would put them:
// 1000 with p = 100 gives 1010.05 and 990.05. On failure both equal ref.
BOOL CMultiChartCell::CalcPriceBand(int ref, int p, double* high, double* low) {
  *high = *low = ref;
  if (ref <= 0 || ref == kMarker) return FALSE;
  *high = ref * (1 + (p + 0.5) * 0.0001);
  *low = ref - ref * (p - 0.5) * 0.0001;
  return TRUE;
}

// The low price falls on the last row, bottom - 1. With rows 100 to 200 and a band of 990 to 1010,
// 1005 gives 200 - 15 * 100 / 20 = 125. The plot needs at least one row, as std::clamp requires
// ordered limits.
int CMultiChartCell::PriceToY(double price, double high, double low) const {
  if (high == low) return m_rcPlot.top;
  const int b = m_rcPlot.bottom - 1;
  const double y = b - (price - low) * (b - m_rcPlot.top) / (high - low);
  return static_cast<int>(std::clamp(y, static_cast<double>(m_rcPlot.top), static_cast<double>(b)));
}

BOOL CMultiChartCell::YToPrice(int y, double high, double low, double* price) const {
  if (high == low) return FALSE;
  const int b = m_rcPlot.bottom - 1;
  if (b == m_rcPlot.top) return FALSE;
  *price = std::clamp(low + static_cast<double>(b - y) * (high - low) / (b - m_rcPlot.top), low, high);
  return TRUE;
}

// Checks the vertical extent, then whether the probe's corners lie on both sides of the endless
// line through the two points. The horizontal extent is left to the caller. Two equal points make
// each cross product 0 and would count as a hit, so callers rule them out first.
BOOL CMultiChartCell::SegmentHitsRect(int x1, int y1, int x2, int y2, const RECT& probe) {
  if (std::max(y1, y2) < probe.top || std::min(y1, y2) >= probe.bottom) return FALSE;
  const long long dx = x2 - x1, dy = y2 - y1;
  const POINT corners[4] = {{probe.left, probe.top}, {probe.right - 1, probe.top}, {probe.left, probe.bottom - 1},
                            {probe.right - 1, probe.bottom - 1}};
  int sides = 0;
  for (const POINT& c : corners) {
    const long long cross = dx * (c.y - y1) - dy * (c.x - x1);
    // A corner on the line sets both bits. For (0,0)-(10,10) and a probe of 7,0,10,3 the corners
    // give -70, -90, -50 and -70: one side, no hit.
    sides |= cross > 0 ? 1 : cross < 0 ? 2 : 3;
  }
  return sides == 3;
}

// The return value says whether there were ticks to test; the verdict is in *hit. The tick at or
// right of the point is tried first, then the segment into it, its column's run and the segment
// out of it.
BOOL CMultiChartCell::HitTestPriceLine(CStockKey* other, CStockKey* tested, double top, double bottom, POINT point,
                                       const RECT& probe, BOOL useCompare, BOOL* hit) const {
  *hit = FALSE;
  const int n = Count(tested);
  if (!tested || n <= 0) return FALSE;
  if (!PtInCell(point.x, point.y) || top == bottom) return TRUE;
  int i = -1;
  if (!FindTicksAroundX(other, tested, m_rcPlot, point.x, useCompare, &i)) return TRUE;
  int a = 0, b = n - 1, count = n;
  // The result can be ignored: FindTicksAroundX has just succeeded with the same range.
  if (useCompare) GetCompareRange(tested, other, &a, &b, &count);
  const int reference = GetReferencePrice(tested);
  POINT at;
  if (reference == kMarker || !TickPoint(tested, i, reference, top, bottom, &at)) return TRUE;
  if (Inside(probe, at.x, at.y)) return *hit = TRUE;
  // The segment from the tick before, or from the reference price at the open, where the line
  // sets out.
  POINT before{TimeToX(m_rcPlot, m_start[0]), PercentToY(0, top, bottom)};
  for (int j = i - 1; j >= a; --j)
    if (TickPoint(tested, j, reference, top, bottom, &before)) break;
  if (Inside(probe, before.x, before.y)) return *hit = TRUE;
  if ((before.x != at.x || before.y != at.y) && SegmentHitsRect(before.x, before.y, at.x, at.y, probe))
    return *hit = TRUE;
  // The column's run: its minutes' highs and lows, and the ticks after it in the same column.
  int runTop = at.y, runBottom = at.y;
  auto widen = [&](int k) {
    for (int field : {SF_BARHIGH, SF_BARLOW}) {
      const int p = static_cast<int>(tested->GetTickField(TS_MINUTE, k, field));
      const int ratio = p > 0 && p != kMarker ? tested->CalcPriceRatio(p, reference) : kMarker;
      if (ratio == kMarker) continue;
      const int y = PercentToY(ratio, top, bottom);
      runTop = std::min(runTop, y);
      runBottom = std::max(runBottom, y);
    }
  };
  widen(i);
  for (int k = i + 1; k <= b; ++k) {
    POINT next;
    if (!TickPoint(tested, k, reference, top, bottom, &next)) continue;
    if (next.x != at.x) break;
    runTop = std::min(runTop, next.y);
    runBottom = std::max(runBottom, next.y);
    widen(k);
  }
  if (runTop != runBottom && (Inside(probe, at.x, runTop) || Inside(probe, at.x, runBottom) ||
                              SegmentHitsRect(at.x, runTop, at.x, runBottom, probe)))
    return *hit = TRUE;
  // A steep line is drawn in the probe by the segment that leaves the tick as well.
  for (int k = i + 1; k <= b; ++k) {
    POINT next;
    if (!TickPoint(tested, k, reference, top, bottom, &next) || next.x == at.x) continue;
    // SegmentHitsRect ignores the horizontal extent, so the overlap is tested here.
    if (std::min(at.x, next.x) < probe.right && std::max(at.x, next.x) >= probe.left &&
        SegmentHitsRect(at.x, at.y, next.x, next.y, probe))
      *hit = TRUE;
    break;
  }
  return TRUE;
}
