/*
 * Places a frame's rectangle on one of several monitors by pure arithmetic, with no window calls
 * or shared state. PlaceFrameRect has ChooseFreeMonitor pick by overlap, then by distance, and
 * falls back to the occupied monitors when none is free. The choice compares whole monitor
 * rectangles, while FitRectOntoArea fits the result into the chosen one's work area.
 */
#include "miratholm/frame/MainFramePlacement.h"

#include <algorithm>
#include <cstdint>

namespace {

int64_t OverlapArea(const CRect& a, const CRect& b) {
  const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides are tested because two negative ones would multiply to a positive area: -10 by -20
  // would count as 200.
  return w > 0 && h > 0 ? w * h : 0;
}

// The squared distance between two rectangles (0 when they touch or overlap).
int64_t GapSquared(const CRect& a, const CRect& b) {
  const int64_t dx = std::max<int64_t>({0, static_cast<int64_t>(b.left) - a.right, static_cast<int64_t>(a.left) - b.right});
  const int64_t dy = std::max<int64_t>({0, static_cast<int64_t>(b.top) - a.bottom, static_cast<int64_t>(a.top) - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

CRect FitRectOntoArea(const CRect& rect, const CRect& area) {
  if (area.IsRectEmpty()) return rect;
  const int w = std::min(rect.Width(), area.Width());
  const int h = std::min(rect.Height(), area.Height());
  // The size was cut to the area first, so the upper bound can't fall below the lower. A rectangle
  // from 1800 to 2200 in an area from 0 to 1920 moves to 1520 and keeps its width of 400.
  const int left = std::clamp(rect.left, area.left, area.right - w);
  const int top = std::clamp(rect.top, area.top, area.bottom - h);
  return CRect(left, top, left + w, top + h);
}

int ChooseFreeMonitor(const CRect& rect, const std::vector<CRect>& monitors, const std::vector<bool>& occupied) {
  int best = -1, nearest = -1;
  int64_t bestArea = 0, nearestGap = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    // A monitor beyond the end of the occupied list counts as free. When none is free the result
    // is -1.
    if (i < occupied.size() && occupied[i]) continue;
    const int64_t gap = GapSquared(rect, monitors[i]);
    if (nearest < 0 || gap < nearestGap) {
      nearest = static_cast<int>(i);
      nearestGap = gap;
    }
    const int64_t a = OverlapArea(rect, monitors[i]);
    // Equal overlaps go to the later monitor, equal gaps above to the earlier. Without a > 0, a
    // monitor with no overlap would match the starting 0 and hide the nearest one.
    if (a > 0 && a >= bestArea) {
      bestArea = a;
      best = static_cast<int>(i);
    }
  }
  return best >= 0 ? best : nearest;
}

CRect PlaceFrameRect(const CRect& rect, const std::vector<CRect>& monitors, const std::vector<CRect>& workAreas,
                     const std::vector<bool>& occupied) {
  const size_t n = std::min(monitors.size(), workAreas.size());
  if (n == 0) return rect;
  // Cut to the shorter list, so the chosen index is valid in workAreas too.
  const std::vector<CRect> shown(monitors.begin(), monitors.begin() + static_cast<std::ptrdiff_t>(n));
  int chosen = ChooseFreeMonitor(rect, shown, occupied);
  if (chosen < 0) {
    // Every monitor has a frame: the one the rectangle overlaps most, else the nearest.
    chosen = 0;
    for (size_t i = 1; i < n; ++i) {
      const int64_t a = OverlapArea(rect, shown[i]), best = OverlapArea(rect, shown[static_cast<size_t>(chosen)]);
      // Distance decides only while neither monitor overlaps the rectangle; ties keep the earlier
      // one.
      if (a > best || (a == 0 && best == 0 && GapSquared(rect, shown[i]) < GapSquared(rect, shown[static_cast<size_t>(chosen)])))
        chosen = static_cast<int>(i);
    }
  }
  return FitRectOntoArea(rect, workAreas[static_cast<size_t>(chosen)]);
}
