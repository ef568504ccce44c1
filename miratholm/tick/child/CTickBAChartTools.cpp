// The bid/ask volume chart as a surface of the tick charts' tools: its two areas over the plot,
// points to minute bars and back, the arrow keys' steps, the data inspector's lines of a minute
// and the two cursor tips beside the axes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/child/CTickBAChartWnd.h"

namespace {

constexpr UINT kStrName = 39016, kStrTime = 39122, kStrUnitIndex = 39104, kStrUnitContracts = 39102, kStrUnitLots = 39100;
constexpr UINT kStrFirst = 40434, kStrIndexFirst = 40431, kStrContractFirst = 40436;
constexpr int kColText = 21, kColUp = 28, kColDown = 29, kColThird = 78;

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// Splits seconds of the day into hours, minutes and seconds: 34260 gives 9, 571 % 60 = 31 and 0,
// shown as 09:31:00.
CString Clock(int t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
  return CString(buf);
}

// The right and bottom edges are outside, so the last x that counts is right - 1.
// GetInspectorLines relies on that when it builds a point at the plot's right end.
bool Holds(const RECT& r, const POINT& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

BOOL CTickBAChartWnd::GetAreaRect(RECT* out, int) {
  if (!out) return FALSE;
  *out = m_plot;
  return TRUE;
}

// An area's name is its index as text, and FindAreaByName reads the same two texts back. The two
// must change together.
BOOL CTickBAChartWnd::GetAreaName(int area, CString* out) {
  if (!out || area < 0 || area > 1) return FALSE;
  out->Format("%d", area);
  return TRUE;
}

int CTickBAChartWnd::FindAreaByName(const CString& name, BOOL) { return name == "0" ? 0 : name == "1" ? 1 : -1; }

int CTickBAChartWnd::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL) {
  if (!pt || GetSeriesKind() < 0 || Empty(m_plot)) return -1;
  // Both areas cover the plot: the first one holds every point of it.
  if (!Holds(m_plot, *pt)) return -1;
  if (out && !GetAreaInfo(0, out)) return -1;
  return 0;
}

// Besides filling the record this is the gate of the tool methods: they pass a null record just to
// learn whether the area exists, the symbol has a series and the plot has been laid out with a
// size.
BOOL CTickBAChartWnd::GetAreaInfo(int area, CToolAreaInfo* out) {
  if (area < 0 || area > 1 || GetSeriesKind() < 0 || Empty(m_plot)) return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = m_plot;
    out->anScale[0] = 1;
  }
  return TRUE;
}

void CTickBAChartWnd::GetAreaRange(int area, double* lo, double* hi) const {
  *lo = m_lower;
  *hi = area == 0 ? m_upper : m_lower;
}

// Compares pixel distances, not times. Bars may share a pixel column; the strict less-than then
// keeps the earliest of them. Gives -1 when there are no bars.
int CTickBAChartWnd::FindNearestBar(int x, const RECT& area) {
  int best = -1, bestDist = 0;
  for (int i = 0; i < static_cast<int>(m_bars.size()); ++i) {
    const int d = std::abs(BarToX(i, area) - x);
    if (best < 0 || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

namespace {
// The four slots keep this order wherever an anchor is filled. The casts drop the fraction, so
// 12.9 is stored as 12.
void FillBarValues(const CTickBAChartWnd::Bar& b, CToolChartPos* out) {
  out->anBarValue[0] = static_cast<int>(b.dBid);
  out->anBarValue[1] = static_cast<int>(b.dAsk);
  out->anBarValue[2] = static_cast<int>(b.dDiff);
  out->anBarValue[3] = static_cast<int>(b.dThird);
}
}  // namespace

// The anchor snaps sideways to the nearest minute, but its value is the one at the pointer's
// height, not one of the bar's totals. Those go along in anBarValue.
BOOL CTickBAChartWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  if (!pt || !out || !GetAreaInfo(area, nullptr)) return FALSE;
  const int i = FindNearestBar(pt->x, m_plot);
  if (i < 0) return FALSE;
  double lo, hi;
  GetAreaRange(area, &lo, &hi);
  const Bar& b = m_bars[static_cast<size_t>(i)];
  out->nBar = i;
  out->dValue = TickToolYToValue(pt->y, lo, hi, m_plot);
  out->nTime = b.nTime;
  out->nDate = 0;
  FillBarValues(b, out);
  return TRUE;
}

// The way back from PointToAnchor. The bar index is checked but not the minute, so a caller
// holding an anchor from before a rebuild asks HasBarAt first, as ShowValueLabel does.
BOOL CTickBAChartWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL) {
  if (!out || !pos || !GetAreaInfo(area, nullptr)) return FALSE;
  if (pos->nBar < 0 || pos->nBar >= static_cast<int>(m_bars.size())) return FALSE;
  double lo, hi;
  GetAreaRange(area, &lo, &hi);
  *out = POINT{BarToX(pos->nBar, m_plot), TickToolValueToY(pos->dValue, lo, hi, m_plot)};
  return TRUE;
}

// Finds the bar again from a stored time, because an index can mean another minute once the bars
// are rebuilt. inRange is cleared first, so it is defined on each failing return too.
BOOL CTickBAChartWnd::ResolveAnchor(int area, int, int, int time, double value, CToolChartPos* out, BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  if (!out || !GetAreaInfo(area, nullptr)) return FALSE;
  // The bar is found by the minute it stands for.
  for (int i = 0; i < static_cast<int>(m_bars.size()); ++i) {
    const Bar& b = m_bars[static_cast<size_t>(i)];
    // The match is exact: a time that is not the start of a minute with a bar finds nothing, and
    // no neighbour is taken instead.
    if (b.nTime != time) continue;
    out->nBar = i;
    out->nTime = time;
    out->dValue = value;
    FillBarValues(b, out);
    if (inRange) *inRange = TRUE;
    return TRUE;
  }
  return FALSE;
}

// Moves an anchor by whole bars sideways and by pixels up or down. When the target bar does not
// exist it returns FALSE, with the starting anchor already copied to out.
BOOL CTickBAChartWnd::StepAnchor(int area, const CToolChartPos* from, CToolChartPos* out, int bars, int steps) {
  if (!from || !out || !GetAreaInfo(area, nullptr)) return FALSE;
  // The caller may step an anchor in place.
  const CToolChartPos in = *from;
  const CToolChartPos* pos = &in;
  *out = *pos;
  const int i = pos->nBar + bars;
  if (i < 0 || i >= static_cast<int>(m_bars.size())) return FALSE;
  double lo, hi;
  GetAreaRange(area, &lo, &hi);
  // Steps are pixels and screen y grows downwards, so a positive step lowers the value.
  int y = TickToolValueToY(pos->dValue, lo, hi, m_plot) + steps;
  double v = TickToolYToValue(y, lo, hi, m_plot);
  // Past the range's ends the value comes from the other area's range.
  int next = area;
  if (steps != 0 && v <= lo) next = std::min(area + 1, 1);
  else if (steps != 0 && v >= hi) next = 0;
  if (next != area) {
    GetAreaRange(next, &lo, &hi);
    // The y may have left the plot by the step; it is brought back inside before it is read
    // against the new area's range.
    y = std::clamp<int>(y, m_plot.top, m_plot.bottom - 1);
    v = TickToolYToValue(y, lo, hi, m_plot);
  }
  const Bar& b = m_bars[static_cast<size_t>(i)];
  out->nBar = i;
  out->nTime = b.nTime;
  // A purely sideways step keeps the value as it was. Taking it through a pixel and back would
  // round it a little more with each key press.
  out->dValue = steps == 0 ? pos->dValue : v;
  FillBarValues(b, out);
  // The listener gets the area the anchor ended in, which can differ from the one passed in.
  OnInspectorMoved(next, out);
  return TRUE;
}

// Index and minute must both agree. This catches an anchor whose index is still in range but whose
// bar was replaced by a rebuild.
BOOL CTickBAChartWnd::HasBarAt(const CToolChartPos* pos) {
  return pos && pos->nBar >= 0 && pos->nBar < static_cast<int>(m_bars.size()) &&
         m_bars[static_cast<size_t>(pos->nBar)].nTime == pos->nTime;
}

// The unit has to fit the scaling in FormatBAValue, which divides for type 2 alone. Type 11 shares
// the index's series names but is not scaled, so it does not share that unit.
CString CTickBAChartWnd::ValueUnit(int symbolType) {
  return Load(symbolType == 2 ? kStrUnitIndex : symbolType == 6 || symbolType == 9 ? kStrUnitContracts : kStrUnitLots);
}

void CTickBAChartWnd::FormatStatusText(int, const CToolChartPos* pos, CString* out) {
  if (!out) return;
  out->Empty();
  CStockKey* key = GetStockKey();
  if (!key || !HasBarAt(pos)) return;
  const Bar& b = m_bars[static_cast<size_t>(pos->nBar)];
  const int t = key->GetSymbolType();
  // The series names are read as first, first + 1 and first + 2, so each group's string ids must
  // be consecutive. The plain group has two names; a third is read for types 2 and 11, which use
  // the index group.
  const UINT first = t == 2 || t == 11 ? kStrIndexFirst : t == 6 || t == 9 ? kStrContractFirst : kStrFirst;
  const CString unit = ValueUnit(t);
  CString name;
  key->GetName(name);
  *out = name + " " + Clock(b.nTime);
  const double values[3] = {b.dBid, b.dAsk, b.dThird};
  for (int s = 0; s < (HasThirdSeries() ? 3 : 2); ++s)
    *out += " " + Load(first + static_cast<UINT>(s)) + ":" + FormatBAValue(values[s], t, FALSE) + unit;
}

int CTickBAChartWnd::GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  CToolChartPos pos;
  // Off the plot the inspector shows the newest minute.
  POINT at = Holds(m_plot, pt) ? pt : POINT{m_plot.right - 1, m_plot.top};
  if (!GetStockKey() || GetSeriesKind() < 0 || !PointToAnchor(0, &at, &pos)) return 0;
  return InspectorRowsOfBar(pos.nBar, rows);
}

// Gives name, time and then one row for each series, so four or five rows, or 0 with an empty
// list. Both inspector paths end here, which keeps their rows alike.
int CTickBAChartWnd::InspectorRowsOfBar(int i, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  CStockKey* key = GetStockKey();
  if (!key || !m_pScheme || GetSeriesKind() < 0 || i < 0 || i >= static_cast<int>(m_bars.size())) return 0;
  const Bar& b = m_bars[static_cast<size_t>(i)];
  CString name;
  key->GetName(name);
  rows->push_back(CTickInspectRow{Load(kStrName), name, m_pScheme->GetColor(kColText)});
  rows->push_back(CTickInspectRow{Load(kStrTime), Clock(b.nTime), m_pScheme->GetColor(kColText)});
  const int t = key->GetSymbolType();
  const UINT first = t == 2 || t == 11 ? kStrIndexFirst : t == 6 || t == 9 ? kStrContractFirst : kStrFirst;
  // An index's counts read in ten thousands (FormatBAValue), a future's or option's in contracts.
  const CString unit = " " + ValueUnit(t);
  const double values[3] = {b.dBid, b.dAsk, b.dThird};
  const int colours[3] = {kColUp, kColDown, kColThird};
  for (int s = 0; s < (HasThirdSeries() ? 3 : 2); ++s)
    rows->push_back(CTickInspectRow{Load(first + static_cast<UINT>(s)), FormatBAValue(values[s], t, FALSE) + unit,
                                    m_pScheme->GetColor(colours[s])});
  return static_cast<int>(rows->size());
}

int CTickBAChartWnd::GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) {
  if (!out) return 0;
  out->clear();
  std::vector<CTickInspectRow> rows;
  // HasBarAt stands before the row builder, which checks the index alone and would describe
  // whatever minute now sits there.
  if (!pos || !GetAreaInfo(area, nullptr) || !HasBarAt(pos) || InspectorRowsOfBar(pos->nBar, &rows) == 0) return 0;
  for (const CTickInspectRow& r : rows) out->push_back(CToolInspectLine{r.label, r.value, r.color});
  return static_cast<int>(out->size());
}

// Both tips stand or fall together: a bad bar or a y outside the plot hides them. The value tip is
// read from area 0's range whichever area the caller works in.
BOOL CTickBAChartWnd::ShowTipsAt(int i, int y) {
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  if (!md || !key || i < 0 || i >= static_cast<int>(m_bars.size()) || y < m_plot.top || y >= m_plot.bottom) {
    m_tips.Hide();
    return FALSE;
  }
  CFontRef* font = md->GetSmallerFont(1);
  double lo, hi;
  GetAreaRange(0, &lo, &hi);
  const double value = TickToolYToValue(y, lo, hi, m_plot);
  const int x = BarToX(i, m_plot);
  // The value tip is asked for only if the time tip was shown, because && stops at the first
  // failure.
  return m_tips.Show(this, font, 0, Clock(m_bars[static_cast<size_t>(i)].nTime), POINT{x, m_timeLabels.top},
                     CTickCursorTips::kCentreUnder, m_timeLabels.left, m_timeLabels.right) &&
         m_tips.Show(this, font, 1, FormatBAValue(value, key->GetSymbolType(), TRUE), POINT{0, y},
                     CTickCursorTips::kLeftEndAt, m_plot.top, m_plot.bottom);
}

BOOL CTickBAChartWnd::ShowInspectorTips(POINT pt, BOOL show) {
  CToolChartPos pos;
  if (!show || !Holds(m_plot, pt) || !PointToAnchor(0, &pt, &pos)) {
    m_tips.Hide();
    return FALSE;
  }
  double lo, hi;
  GetAreaRange(0, &lo, &hi);
  const BOOL shown = ShowTipsAt(pos.nBar, TickToolValueToY(pos.dValue, lo, hi, m_plot));
  // Paints what is pending at once instead of waiting for the message queue.
  UpdateWindow();
  return shown;
}

void CTickBAChartWnd::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  POINT at;
  // pos is a copy, so putting the label's value in it leaves the caller's anchor alone.
  pos.dValue = value;
  if (!show || !HasBarAt(&pos) || !AnchorToViewPoint(area, &at, &pos, TRUE)) {
    m_tips.Hide();
    return;
  }
  ShowTipsAt(pos.nBar, at.y);
}

void CTickBAChartWnd::ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) {
  // While the inspector tool works in the chart its crosshair shows and hides the tips itself.
  CDrawToolMgr* mgr = GetToolMgr();
  // Only requests to show are dropped here. A request to hide goes on, so tips cannot be left
  // standing.
  if (show && mgr && mgr->IsInspectorSelected() && mgr->IsCurrentToolBoundTo(this)) return;
  if (!pos) {
    m_tips.Hide();
    return;
  }
  ShowValueLabel(pos->dValue, area, *pos, 0, show);
}

// After new data the tool gets the newest bar only while it follows the last one; otherwise a
// user's chosen position would jump. A symbol change passes FALSE and hands the bar over in any
// case.
void CTickBAChartWnd::HandNewestToTool(BOOL forData) {
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr || !mgr->IsCurrentToolBoundTo(this) || m_bars.empty()) return;
  if (forData && !IsFollowingLastBar()) return;
  const int area = GetToolAreaIndex();
  if (area != 0 && area != 1) return;
  const Bar& b = m_bars.back();
  NotifyToolLastValue(1, area == 0 ? b.dBid : b.dDiff, 0, b.nTime);
  RefreshToolAfterData(FALSE);
}

void CTickBAChartWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (!GetToolMgr()) return;
  // The chart takes the tools before the base class handles the click, so that handler runs with
  // the tools already here.
  TickChartTakeTools(this);
  CTickChildWnd::OnLButtonDown(flags, pt);
}

void CTickBAChartWnd::OnMouseMove(UINT flags, CPoint pt) {
  if (!IsTickInspectorOn(this)) m_tips.Hide();
  // The tools follow the mouse only on the pane's tool surface.
  if (IsTickToolSurface(this)) CTickChildWnd::OnMouseMove(flags, pt);
  else CWnd::OnMouseMove(flags, pt);
}

void CTickBAChartWnd::OnShowWindow(BOOL show, UINT status) {
  CWnd::OnShowWindow(show, status);
  // A hidden chart must not leave its tips on the screen.
  if (!show) m_tips.Hide();
}
