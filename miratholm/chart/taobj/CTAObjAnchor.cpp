// Drawing tools and the data inspector rest on bars: a point becomes an anchor (the bar, its
// date, time and prices, the value there), an anchor becomes a point again, and an anchor is
// found again by its date and time after the view moved.
#include <algorithm>
#include <climits>
#include <cmath>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"

namespace {

// A start count of zero or less fails here too. PointToAnchor later uses that number as the count
// of slots across the plot.
bool InView(const CTAInstantSeries* s) { return s && s->GetData() && s->GetStart() > 0; }

}  // namespace

// Area 0 is the main chart and leaves *ind null; area n stands for m_vecSubTA[n - 1]. Callers must
// therefore test for area 0 before they go through ind, and must not use the range after FALSE.
BOOL CTAObj::AreaRange(int area, double* top, double* bottom, CTAIndicator** ind) const {
  *ind = nullptr;
  if (area == 0) {
    *top = m_dAreaMax[0];
    *bottom = m_dAreaMin[0];
    return TRUE;
  }
  // Area 3 takes the third listed indicator and the range at index 3. The range arrays are read up
  // to index 6; a listed area beyond that gets the fixed range -1 to 1.
  if (area < 1 || area > static_cast<int>(m_vecSubTA.size())) return FALSE;
  *ind = m_vecSubTA[static_cast<size_t>(area - 1)].get();
  *top = area <= 6 ? m_dAreaMax[area] : 1.0;
  *bottom = area <= 6 ? m_dAreaMin[area] : -1.0;
  return TRUE;
}

// Every path answers TRUE, even when the anchor was left untouched, so the result does not tell
// whether a bar was hit. pastLast alone reports that the point lay beyond the newest bar in view.
BOOL CTAObj::PointToAnchor(CStockKey* key, int area, const RECT& rect, int reserve, BOOL logScale, POINT pt,
                           CToolAnchor* anchor, BOOL* pastLast) {
  if (pastLast) *pastLast = FALSE;
  CTASeriesRef s = GetKSeries();
  if (!anchor || !InView(s.get())) return TRUE;
  // Throughout these methods GetCount serves as the row of the first bar in view, GetOffset as the
  // number of bars in view and GetStart as the number of slots across the plot. With 100, 50 and
  // 60, rows 100 to 149 are in view and the last ten slots are empty.
  const int first = s->GetCount(), inView = s->GetOffset(), slots = s->GetStart();
  if (inView <= 0 || slots <= 0) return TRUE;
  const RECT plot = TAPlotRect(rect, reserve);
  int h = 0;
  // One past the last offset is chosen on purpose: the test below then pulls it back to the last
  // bar and sets pastLast, just as for an empty slot.
  if (pt.x > plot.right) h = inView;
  else if (pt.x < plot.left) h = 0;
  else h = plot.right - plot.left < slots ? 0 : XToBarOffset(plot, pt.x, slots);
  if (h < 0) h = 0;
  // With 50 bars in 60 slots, a point in slot 55 gets offset 49 and pastLast TRUE, while a point
  // in slot 49 gets the same bar with pastLast FALSE.
  if (h >= inView) {
    h = inView - 1;
    if (pastLast) *pastLast = TRUE;
  }
  const GoxHistData& b = static_cast<const GoxHistData*>(s->GetData())[first + h];
  anchor->barOffset = h;
  // A positive nDate2 goes before nDate. The lookups by date in ResolveAnchor and HasBarAt use the
  // same rule, and a change in one place only would keep stored anchors from being found again.
  anchor->date = b.nDate2 > 0 ? b.nDate2 : b.nDate;
  anchor->time = GetBarTime(key, static_cast<const GoxHistData*>(s->GetData()), first + h);
  anchor->open = b.nOpen;
  anchor->high = b.nHigh;
  anchor->low = b.nLow;
  anchor->close = b.nClose;
  double top = 0, bottom = 0;
  CTAIndicator* ind = nullptr;
  // An unknown area still yields the bar, its date, time and prices; only the value stays as the
  // caller passed it.
  if (!AreaRange(area, &top, &bottom, &ind)) return TRUE;
  double v = anchor->value;
  if (area == 0) v = YToValue(plot, pt.y, top, bottom, logScale);
  else if (ind->GetKind() == 1031 && top - bottom <= 2) v = 0;
  else v = TAYToValue(plot, pt.y, top, bottom, FALSE);
  // A point above or below the plot gets the value at the edge. Unlike std::clamp, this nesting is
  // also defined when bottom exceeds top, and then yields top.
  v = std::min(std::max(v, bottom), top);
  // An area not yet ranged holds +-1e9.
  if (std::trunc(v) == 1e9 || std::trunc(v) == -1e9) v = 0;
  anchor->value = v;
  return TRUE;
}

// The x is set for any valid area, but y is written only when it falls inside the plot. Otherwise
// pt->y keeps the caller's value and the answer is still TRUE.
BOOL CTAObj::AnchorToPoint(int area, const RECT& rect, int reserve, POINT* pt, const CToolAnchor& anchor,
                           BOOL logScale) const {
  CTASeriesRef s = GetKSeries();
  if (!pt || !s || !s->GetData()) return FALSE;
  const int first = s->GetCount(), inView = s->GetOffset(), lastSlot = first + s->GetStart() - 1;
  if (lastSlot < first) return FALSE;
  double top = 0, bottom = 0;
  CTAIndicator* ind = nullptr;
  if (!AreaRange(area, &top, &bottom, &ind)) return FALSE;
  const RECT plot = TAPlotRect(rect, reserve);
  // An anchor scrolled out of view is placed at the nearest edge bar: offset -20 becomes 0. The
  // inner max keeps the upper bound from falling below the lower one when no bar is in view, which
  // std::clamp does not allow.
  const int offset = std::clamp(anchor.barOffset, 0, std::max(inView - 1, 0));
  pt->x = BarToX(plot, first + offset, first, lastSlot);
  const int y = area == 0 ? ValueToY(anchor.value, plot, top, bottom, logScale) : ind->ValueToY(plot, anchor.value);
  if (y >= plot.top && y <= plot.bottom) pt->y = y;
  return TRUE;
}

// The answer says whether the anchor's own bar lies between row 0 and the last bar in view. It
// does not say whether a point was computed: a clamped anchor gets its point and may still answer
// FALSE.
BOOL CTAObj::AnchorToViewPoint(int area, const RECT& rect, int reserve, POINT* pt, const CToolAnchor& anchor,
                               BOOL clamp, BOOL* keepFree, BOOL logScale) const {
  CTASeriesRef s = GetKSeries();
  if (!pt || !s || !s->GetData()) return FALSE;
  const int first = s->GetCount(), inView = s->GetOffset();
  // Offsets count from the first bar in view, so earlier bars are negative. With first 100 and 50
  // bars in view, -100 (row 0) to 49 pass.
  const BOOL loaded = anchor.barOffset >= -first && anchor.barOffset <= inView - 1;
  CToolAnchor a = anchor;
  // A TRUE keepFree lifts the clamp on the offset only; the point is still computed below,
  // possibly outside the plot.
  if (clamp && !(keepFree && *keepFree)) a.barOffset = std::clamp(a.barOffset, 0, std::max(inView - 1, 0));
  if (loaded || clamp) {
    double top = 0, bottom = 0;
    CTAIndicator* ind = nullptr;
    const RECT plot = TAPlotRect(rect, reserve);
    pt->x = BarToX(plot, first + a.barOffset, first, first + s->GetStart() - 1);
    if (AreaRange(area, &top, &bottom, &ind))
      pt->y = area == 0 ? ValueToY(a.value, plot, top, bottom, logScale) : ind->ValueToY(plot, a.value);
  } else {
    *pt = {0, 0};
  }
  return loaded;
}

// The search runs from row 0 to the end of the view, so bars scrolled off to the left are found as
// well, with a negative offset.
BOOL CTAObj::ResolveAnchor(CStockKey* key, BOOL alwaysInside, int date, int time, double value, CToolAnchor* anchor,
                           BOOL* inside) {
  CTASeriesRef s = GetKSeries();
  if (inside) *inside = FALSE;
  if (!anchor || !s || !s->GetData()) return FALSE;
  const auto* rec = static_cast<const GoxHistData*>(s->GetData());
  const int first = s->GetCount(), end = std::min(first + s->GetOffset(), s->GetCountWithStart());
  if (end <= 0) return FALSE;
  auto dateOf = [rec](int i) { return rec[i].nDate2 > 0 ? rec[i].nDate2 : rec[i].nDate; };
  // A chart full of drawings looks up many anchors per paint: the rows by date and time are kept
  // until the bars change.
  BarIndex& bx = m_barIndex;
  const int lastTime = GetBarTime(key, rec, end - 1);
  // The index is rebuilt when the data address, the view's first row, the end, the first date or
  // the last bar's date or time differs. The last time matters because a new intraday bar can
  // carry the same date as the one before it.
  if (bx.data != rec || bx.first != first || bx.end != end || bx.firstDate != dateOf(0) ||
      bx.lastDate != dateOf(end - 1) || bx.lastTime != lastTime) {
    bx.rows.clear();
    for (int i = 0; i < end; ++i) bx.rows.emplace(std::make_pair(dateOf(i), GetBarTime(key, rec, i)), i);
    bx.data = rec;
    bx.first = first;
    bx.end = end;
    bx.firstDate = dateOf(0);
    bx.lastDate = dateOf(end - 1);
    bx.lastTime = lastTime;
  }
  const auto found = bx.rows.find({date, time});
  if (found != bx.rows.end()) {
    const int i = found->second;
    // The index holds absolute rows, the anchor an offset from the view: row 80 with first 100
    // gives -20.
    anchor->barOffset = i - first;
    anchor->date = date;
    anchor->time = time;
    anchor->open = rec[i].nOpen;
    anchor->high = rec[i].nHigh;
    anchor->low = rec[i].nLow;
    anchor->close = rec[i].nClose;
    anchor->value = value;
    // A bar left of the view is not inside, whatever alwaysInside says. Otherwise the value is
    // held against the main chart's range, where 0 to 0 counts as no range.
    if (inside) {
      if (anchor->barOffset < 0) *inside = FALSE;
      else if (alwaysInside) *inside = TRUE;
      else *inside = value >= m_dAreaMin[0] && value <= m_dAreaMax[0] && !(m_dAreaMin[0] == 0 && m_dAreaMax[0] == 0);
    }
    return TRUE;
  }
  // No bar at this date and time also answers TRUE, with the anchor unwritten. A caller has to
  // preset a field to notice it, as SnapAnchorToBar does.
  return TRUE;
}

// TRUE means that nBar was changed. A missing bar and a position that was already right both
// answer FALSE.
BOOL CTAObj::SnapAnchorToBar(CStockKey* key, int first, CToolObjectAnchor* anchor) {
  if (!anchor) return FALSE;
  CToolAnchor a;
  // ResolveAnchor leaves this marker in place when it finds nothing; it is tested before the
  // offset is added to first.
  a.barOffset = INT_MIN;
  ResolveAnchor(key, TRUE, anchor->nDate, anchor->nTime, anchor->dValue, &a, nullptr);
  if (a.barOffset == INT_MIN || anchor->nBar == first + a.barOffset) return FALSE;
  anchor->nBar = first + a.barOffset;
  return TRUE;
}

// Only the bars in view are scanned, so an earlier bar that ResolveAnchor would find answers FALSE
// here.
BOOL CTAObj::HasBarAt(CStockKey* key, const CToolAnchor& anchor) const {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData()) return FALSE;
  const auto* rec = static_cast<const GoxHistData*>(s->GetData());
  const int first = s->GetCount(), end = std::min(first + s->GetOffset(), s->GetCountWithStart());
  for (int i = first; i < end; ++i) {
    const int d = rec[i].nDate2 > 0 ? rec[i].nDate2 : rec[i].nDate;
    if (d == anchor.date && GetBarTime(key, rec, i) == anchor.time) return TRUE;
  }
  return FALSE;
}

BOOL CTAObj::GetEdgeBar(CStockKey* key, int* close, int* date, int* time, BOOL last) const {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData()) return FALSE;
  const int first = s->GetCount(), inView = s->GetOffset();
  // With at least one bar in view both edges exist. GetEdgeValue relies on this and does not check
  // the series again.
  if (first + inView < 1 || inView < 1) return FALSE;
  const int i = last ? first + inView - 1 : first;
  const auto* rec = static_cast<const GoxHistData*>(s->GetData());
  if (close) *close = rec[i].nClose;
  if (date) *date = rec[i].nDate2 > 0 ? rec[i].nDate2 : rec[i].nDate;
  if (time) *time = GetBarTime(key, rec, i);
  return TRUE;
}

// Position, first and last must share one way of counting; the series is not consulted. Position
// -1 means no bar, and flag repeats the result as 1 or 0.
BOOL CTAObj::AnchorToAreaPoint(int area, const RECT& rect, int reserve, int first, int last, int position,
                               double value, POINT* pt, int* flag, BOOL logScale) const {
  if (flag) *flag = 0;
  if (!pt || position == -1) return FALSE;
  double top = 0, bottom = 0;
  CTAIndicator* ind = nullptr;
  if (!AreaRange(area, &top, &bottom, &ind)) return FALSE;
  RECT plot = TAPlotRect(rect, reserve);
  plot.bottom -= 1;
  pt->x = BarToX(plot, position, first, last);
  pt->y = area == 0 ? ValueToY(value, plot, top, bottom, logScale) : ind->ValueToY(plot, value);
  if (flag) *flag = 1;
  return TRUE;
}

BOOL CTAObj::GetBarDateTime(CStockKey* key, int reference, int position, int* date, int* time) const {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData()) return FALSE;
  // The position is shifted from the caller's reference to the view: first 100, reference 5 and
  // position 7 give row 102.
  const int first = s->GetCount(), bar = first + position - reference;
  // Up to, not including, the newest bar in view.
  if (bar < 0 || bar >= first + s->GetOffset() - 1) return FALSE;
  const auto* rec = static_cast<const GoxHistData*>(s->GetData());
  if (date) *date = rec[bar].nDate2 > 0 ? rec[bar].nDate2 : rec[bar].nDate;
  if (time) *time = GetBarTime(key, rec, bar);
  return TRUE;
}

BOOL CTAObj::GetAreaDateRange(const RECT& rect, int reserve, RECT* out) const {
  CTASeriesRef s = GetKSeries();
  if (!out || !s || !s->GetData() || s->GetOffset() <= 0) return FALSE;
  const RECT plot = TAPlotRect(rect, reserve);
  const int slots = s->GetStart();
  *out = rect;
  out->left = BarToX(plot, 0, 0, slots - 1);
  // The right edge is the last bar's x, not the plot's: 50 bars in 60 slots end at slot 49. Top
  // and bottom stay those of rect.
  out->right = BarToX(plot, s->GetOffset() - 1, 0, slots - 1);
  return TRUE;
}

// The date and time are filled before sub is checked, so they may be set although the answer is
// FALSE. TRUE with value 0 can also mean that no indicator or written row was found.
BOOL CTAObj::GetEdgeValue(CStockKey* key, int sub, double* value, int* date, int* time, BOOL last) const {
  if (value) *value = 0;
  int close = 0;
  if (!GetEdgeBar(key, &close, date, time, last)) return FALSE;
  if (sub < 0 || sub >= static_cast<int>(m_vecSubTA.size())) return FALSE;
  CTASeriesRef s = GetKSeries();
  const int edge = last ? s->GetCount() + s->GetOffset() - 1 : s->GetCount();
  // The index names the settings' sub-chart slot: its indicator is the listed one of the slot's
  // kind with the name of the indicator listed at that index (the list holds the shown slots
  // only). Without K-line settings the listed indicator itself.
  const CTAIndicator* found = m_vecSubTA[static_cast<size_t>(sub)].get();
  if (auto* settings = dynamic_cast<CKChartModeData*>(m_pModeData)) {
    const CSubChartSetting* slot = settings->GetSubChartSetting(settings->GetFreq(), sub);
    const int kind = slot ? slot->GetKind(1) : 0;
    // The name must be read before found is cleared, as it comes from the indicator listed at this
    // index.
    const CString name = found->GetParamText();
    found = nullptr;
    for (const auto& ind : m_vecSubTA)
      if (ind && ind->GetKind() == kind && ind->GetParamText() == name) {
        found = ind.get();
        break;
      }
    if (!found) return TRUE;
  }
  const CTAIndicator& ind = *found;
  // The newest row at or before the edge bar that the indicator wrote.
  for (int r = std::min(edge, ind.GetOutputCount() - 1); r >= 0; --r) {
    const CTAOutputLine* row = ind.GetOutputBar(r);
    // Date 0 marks a row the indicator has not written, so the search goes on to the row before
    // it.
    if (!row || row->GetDate() == 0) continue;
    double v = row->GetValue(0);
    const int area = sub + 1;
    if (ind.GetKind() == 1031 && row->GetValue(2) == 3 && area < 6 && m_dAreaMax[area] - m_dAreaMin[area] <= 2) v = 0;
    // A written row without a value counts as 0 and ends the search; no older value is taken in
    // its place.
    if (v == TA_NO_VALUE) v = 0;
    if (value) *value = v;
    break;
  }
  return TRUE;
}

BOOL CTAObj::StepAnchor(CStockKey* key, int area, int areaCount, const RECT& rect, const CToolAnchor& anchor,
                        CToolAnchor* out, int barStep, int pixelStep, BOOL* reachedLast, int* moveKind,
                        int* newArea, BOOL* pastBottom, BOOL* pastTop, BOOL logScale) {
  CTASeriesRef s = GetKSeries();
  if (!out || !s || !s->GetData()) return FALSE;
  *out = anchor;
  const int first = s->GetCount(), inView = s->GetOffset();
  if (inView <= 0) return FALSE;
  // A step right from the last bar returns the anchor unchanged with move kind 1, and a step left
  // from the first gives kind 0 below. Both return before pixelStep is looked at.
  if (anchor.barOffset == inView - 1 && barStep > 0) {
    if (moveKind) *moveKind = 1;
    if (reachedLast) *reachedLast = TRUE;
    return TRUE;
  }
  if (anchor.barOffset == 0 && barStep < 0) {
    if (moveKind) *moveKind = 0;
    return TRUE;
  }
  // A long step stops at the edge: from offset 47 a step of 5 with 50 bars in view lands on 49.
  const int offset = std::clamp(anchor.barOffset + barStep, 0, inView - 1);
  const auto* rec = static_cast<const GoxHistData*>(s->GetData());
  const GoxHistData& b = rec[first + offset];
  out->barOffset = offset;
  out->date = b.nDate2 > 0 ? b.nDate2 : b.nDate;
  out->time = GetBarTime(key, rec, first + offset);
  out->open = b.nOpen;
  out->high = b.nHigh;
  out->low = b.nLow;
  out->close = b.nClose;
  if (reachedLast) *reachedLast = offset == inView - 1;
  double top = 0, bottom = 0;
  CTAIndicator* ind = nullptr;
  if (!AreaRange(area, &top, &bottom, &ind)) return FALSE;
  const BOOL areaLog = area == 0 ? logScale : FALSE;
  const RECT plot = {rect.left + 1, rect.top, rect.right - 1, rect.bottom - 1};
  double v = anchor.value;
  bool heldBottom = false, heldTop = false;
  if (pixelStep != 0) {
    // The vertical move is made in pixels and turned back into a value, so one step is equally
    // high on screen on a linear and on a log scale.
    int y = ValueToY(v, plot, top, bottom, areaLog) + pixelStep;
    if (y >= rect.bottom - 2) {
      y = rect.bottom - 2;
      // Only a move towards the edge counts as held there, so an anchor already at the bottom can
      // step up without being sent to the next area.
      heldBottom = pixelStep > 0;
    }
    if (y <= rect.top) {
      y = rect.top;
      heldTop = pixelStep < 0;
    }
    v = YToValue(plot, y, top, bottom, areaLog);
  } else if (area == 0) {
    v = b.nClose;
  } else if (ind && ind->GetKind() == 1031) {
    if (top - bottom <= 2) v = 0;
    else if (v < bottom) v = b.nClose;
  }
  // In the main chart a step to another bar takes that bar's close and overrides any pixel step; a
  // close of 0 keeps the old value. Other moves are limited to the area's range.
  if (barStep != 0 && area == 0) v = b.nClose != 0 ? b.nClose : anchor.value;
  else v = std::min(std::max(v, bottom), top);
  out->value = v;
  if (heldBottom) {
    if (pastBottom) *pastBottom = TRUE;
    // newArea is written only if there is a next area, while pastBottom is reported even in the
    // last one.
    if (newArea && area < areaCount - 1) *newArea = area + 1;
  }
  if (heldTop) {
    if (pastTop) *pastTop = TRUE;
    if (newArea && area != 0) *newArea = area - 1;
  }
  if (moveKind) *moveKind = 2;
  return *out != anchor;
}

// FALSE can also mean that the drag was held at an end of the scroll range. *out and *current are
// then still filled and usable, unlike after the early returns.
BOOL CTAObj::DragAnchor(int area, int scrollMax, const RECT& rect, int reserve, const CToolAnchor& drag,
                        CToolAnchor* out, POINT start, POINT* current, BOOL* atLast, int* moveKind, int* newArea,
                        BOOL* pastBottom, BOOL* pastTop, BOOL logScale) {
  CTASeriesRef s = GetKSeries();
  if (!out || !current || !s || !s->GetData()) return FALSE;
  *out = drag;
  const int inView = s->GetOffset(), slots = s->GetStart();
  // Without slots no bar lies under a point: nothing moves.
  if (inView <= 0 || slots <= 0) return FALSE;
  const RECT plot = TAPlotRect(rect, reserve);
  double top = 0, bottom = 0;
  CTAIndicator* ind = nullptr;
  if (!AreaRange(area, &top, &bottom, &ind)) return FALSE;
  const BOOL areaLog = area == 0 ? logScale : FALSE;
  auto valueAt = [&](int y) {
    return ind && area > 0 ? TAYToValue(plot, y, ind->GetMax(), ind->GetMin(), FALSE)
                           : YToValue(plot, y, top, bottom, areaLog);
  };
  const double dv = valueAt(current->y) - valueAt(start.y);
  // Only the distance between start and current counts, so the anchor need not be grabbed exactly
  // on its bar: slot 12 to slot 15 moves offset 40 to 43.
  const int d = XToBarOffset(plot, current->x, slots) - XToBarOffset(plot, start.x, slots);
  // A drag off either end is no move of its own: the point is held at the scroll limit below and
  // the drag answers the plain move kind 2 like any other.
  double v = drag.value + dv;
  if (area == 0 && v < 0) v = 0;
  out->value = v;
  if (atLast) *atLast = std::clamp(drag.barOffset + d, 0, inView - 1) == inView - 1;
  // The scroll range ends where the model's window can still move.
  const int limit = scrollMax - m_nScrollOffset;
  int offset = drag.barOffset + d;
  BOOL inside = TRUE;
  if (offset > limit) {
    offset = limit;
    current->x = BarToX(plot, offset, 0, slots - 1);
    inside = FALSE;
  } else if (offset < 0) {
    offset = 0;
    current->x = BarToX(plot, 0, 0, slots - 1);
    inside = FALSE;
  }
  out->barOffset = offset;
  const int dy = current->y - start.y;
  // On a log scale equal pixel distances are not equal value differences, so the value set above
  // is replaced by one moved in pixels from the anchor's own y. The past-edge flags are written
  // only here; a linear drag leaves them as they were.
  if (areaLog && dy != 0) {
    int y = ValueToY(drag.value, plot, top, bottom, TRUE) + dy;
    if (y < 0) y -= 1;
    out->value = YToValue(plot, y, top, bottom, TRUE);
    if (y >= plot.bottom - 1 && dy > 0 && pastBottom) *pastBottom = TRUE;
    if (y <= plot.top && dy < 0) {
      if (pastTop) *pastTop = TRUE;
      if (area != 0 && newArea) *newArea = area - 1;
    }
  }
  if (moveKind) *moveKind = 2;
  return inside;
}
