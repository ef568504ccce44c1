// The stretch of the tick chart that new deals repaint while no scale changed: per layer, from a
// few records before the newest to a line's width past it, so that the joins of a thick line and
// the bars beside the newest one are drawn again.
#include "miratholm/tick/CTickChartWnd.h"

#include <algorithm>
#include <climits>

#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"

namespace {

RECT Union(const RECT& a, const RECT& b) {
  if (a.right <= a.left || a.bottom <= a.top) return b;
  if (b.right <= b.left || b.bottom <= b.top) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool IsCachedTime(long t) { return t != 0 && t != LONG_MIN; }

}  // namespace

TickRepaintStretch TickResumeWalk(int count, const std::function<long(int)>& timeOf, const std::function<int(long)>& xOf,
                                  int lastPainted, const RECT& area, int lineWidth, int margin, BOOL skipInvalid,
                                  TickRepaintStretch before) {
  TickRepaintStretch out = before;
  out.rect = RECT{0, 0, 0, 0};
  auto valid = [](long t) { return t >= INT_MIN && t <= INT_MAX && IsValidDaySeconds(static_cast<int>(t)); };
  int k = count - 1;
  while (k >= 0 && !valid(timeOf(k))) --k;
  if (k < 0) return out;
  const int xLast = xOf(timeOf(k));
  int limit = std::max(xLast - lineWidth, 0);
  int xFirst = xLast;
  int counted = 0;
  for (int i = std::min(k, std::max(lastPainted - 1, 0)); i >= 0; --i) {
    const long t = timeOf(i);
    if (skipInvalid && !valid(t)) continue;
    const int x = xOf(t);
    if (x > limit) continue;
    if (++counted == 1) {
      xFirst = x;
      limit = x - lineWidth;
    } else if (counted == 4) {
      out.resumeIndex = i;
      out.resumeX = x;
      break;
    }
  }
  if (xFirst == xLast) {
    out.resumeIndex = -1;
    out.resumeX = area.left;
    xFirst = area.left;
  }
  out.rect = RECT{std::max(static_cast<int>(area.left), xFirst), area.top, std::min(static_cast<int>(area.right), xLast + margin),
                  area.bottom};
  return out;
}

int TickSameTimeRun(const std::vector<long>& times) {
  if (times.size() < 2) return 0;
  const long last = times.back();
  int run = 0;
  for (size_t i = times.size() - 1; i-- > 0;) {
    if (!IsCachedTime(times[i])) continue;
    if (times[i] != last) break;
    ++run;
  }
  return run;
}

RECT CTickChartWnd::NewTicksStretch(const TickChartLayout& l, int series, int lastDrawn, int n) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  const int lw = std::max(md ? md->GetLineWidth() : 1, 1);
  const bool volume = m_nVolumeMode == 1 && l.volumePlot.bottom > l.volumePlot.top;
  if (m_bTickAxis) {
    // The deals of the newest deal's second are drawn again, and the time axis under them (a
    // new minute brings a label centred on its deal). A notice that brought several deals
    // reaches back to the last one drawn.
    if (n <= 0) return RECT{0, 0, 0, 0};
    std::vector<long> times;
    times.reserve(static_cast<size_t>(n - std::max(m_nFirstTick, 0)));
    for (int i = std::max(m_nFirstTick, 0); i < n; ++i) times.push_back(GetTickField(key, series, i, SF_TIME));
    const int s = TickSameTimeRun(times);
    const int drawn = std::max(std::min(lastDrawn, n - 1), 0);
    const int xLast = XOfTick(n - 1, l.pricePlot);
    const int xFirst = XOfTick(std::min(std::max(n - s - 1, m_nFirstTick), drawn), l.pricePlot);
    const RECT& p = l.pricePlot;
    RECT out = {std::max(static_cast<int>(p.left), xFirst - 2), p.top, std::min(static_cast<int>(p.right), xLast + 2), p.bottom};
    if (l.timeAxis.bottom > l.timeAxis.top) {
      CClientDC dc(this);
      const int half = DigitWidth(&dc, "00:00") / 2;
      out = Union(out, RECT{xFirst - half, l.timeAxis.top, xLast + half, l.timeAxis.bottom});
    }
    if (volume) {
      const RECT& v = l.volumePlot;
      const int vFirst = XOfTick(std::min(std::max(n - s - 2, m_nFirstTick), drawn), v);
      out = Union(out, RECT{std::max(static_cast<int>(v.left), vFirst), v.top, std::min(static_cast<int>(v.right), xLast + 2 * lw),
                            v.bottom});
    }
    return out;
  }
  auto timeOfSeries = [&](int s) { return [this, key, s](int i) { return GetTickField(key, s, i, SF_TIME); }; };
  auto xOn = [this](const RECT& area) {
    return [this, area](long t) { return XOfTime(static_cast<unsigned>(t < 0 ? 0 : t), area); };
  };
  const int priceMargin = 3 * lw + 2;
  RECT out = TickResumeWalk(n, timeOfSeries(series), xOn(l.pricePlot), lastDrawn, l.pricePlot, lw, priceMargin, TRUE).rect;
  if (out.right <= out.left) return out;
  if (md && md->GetShowAvgLine() && HasAverageSeries()) {
    const int avg = GetTickCurrentIndex(key, kTickAverageSeries);
    out = Union(out, TickResumeWalk(avg, timeOfSeries(kTickAverageSeries), xOn(l.pricePlot), std::min(lastDrawn, avg - 1),
                                    l.pricePlot, lw, priceMargin, TRUE)
                         .rect);
  }
  // The volume bars stand at every record's time, so the walk there skips none.
  if (volume)
    out = Union(out, TickResumeWalk(n, timeOfSeries(series), xOn(l.volumePlot), lastDrawn, l.volumePlot, lw, 2 * lw, FALSE).rect);
  else if (m_nVolumeMode == 2)
    out = Union(out, TickResumeWalk(n, timeOfSeries(series), xOn(l.pricePlot), lastDrawn, l.pricePlot, lw, 2 * lw, FALSE).rect);
  return out;
}
