// The opening bid/ask chart as a surface of the tick charts' tools: a panel an area, points to
// shown days and back, the arrow keys' steps, the data inspector's lines of a day and the two
// cursor tips beside the axes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/child/CTickOpenBAWnd.h"

namespace {

// The legend's names and units of the chart.
constexpr UINT kStrName = 39016, kStrDate = 39003, kStrA = 40441, kStrB = 40442, kStrDiff = 40443;
constexpr UINT kStrUnitLots = 39100, kStrUnitContracts = 39102, kStrUnitIndex = 39104;
constexpr int kColText = 21, kColA = 28, kColB = 29, kColDiff = 34;
constexpr int kDayFreq = 8;

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
bool Holds(const RECT& r, const POINT& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

BOOL CTickOpenBAWnd::GetAreaRect(RECT* out, int area) {
  if (!out) return FALSE;
  *out = area == 0 ? m_upper : area == 1 ? m_lower : m_plot;
  return TRUE;
}

BOOL CTickOpenBAWnd::GetAreaName(int area, CString* out) {
  if (!out || area < 0 || area > 1) return FALSE;
  out->Format("%d", area);
  return TRUE;
}

int CTickOpenBAWnd::FindAreaByName(const CString& name, BOOL) { return name == "0" ? 0 : name == "1" ? 1 : -1; }

int CTickOpenBAWnd::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL) {
  if (!pt) return -1;
  for (int area = 0; area < 2; ++area) {
    const RECT& r = area == 0 ? m_upper : m_lower;
    if (!Holds(r, *pt)) continue;
    if (out) GetAreaInfo(area, out);
    return area;
  }
  return -1;
}

BOOL CTickOpenBAWnd::GetAreaInfo(int area, CToolAreaInfo* out) {
  if (area < 0 || area > 1 || !AcceptsDrawingTools()) return FALSE;
  const RECT& r = area == 0 ? m_upper : m_lower;
  if (Empty(r)) return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = r;
    out->nFreq = kDayFreq;
  }
  return TRUE;
}

void CTickOpenBAWnd::GetAreaRange(int area, double* lo, double* hi) const {
  if (area == 0) {
    *lo = m_upperMin;
    *hi = m_upperMax;
  } else if (area == 1) {
    // Before the first paint the lower panel's range is its scale alone.
    const bool painted = m_lowerHi > m_lowerLo;
    *lo = painted ? m_lowerLo : m_lowerMin;
    *hi = painted ? m_lowerHi : m_lowerMax;
  } else {
    *lo = *hi = 0;
  }
}

void CTickOpenBAWnd::FillAnchor(int index, double value, CToolChartPos* out) const {
  const OpenBARecord& r = m_records[static_cast<size_t>(index)];
  out->nBar = index - FirstShown();
  out->dValue = value;
  out->nDate = r.date;
  out->nTime = index;
  out->anBarValue[0] = r.a;
  out->anBarValue[1] = r.b;
  out->anBarValue[2] = r.diff;
  out->anBarValue[3] = 0;
}

BOOL CTickOpenBAWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  if (!pt || !out || m_records.empty() || area < 0 || area > 1) return FALSE;
  const int first = std::max(0, FirstShown()), n = static_cast<int>(m_records.size());
  int best = first, bestDist = -1;
  for (int i = first; i < n; ++i) {
    // The bars' and lines' middle is 3 pixels right of the day's slot.
    const int d = std::abs(XOf(i) + 3 - pt->x);
    if (bestDist < 0 || d <= bestDist) {
      best = i;
      bestDist = d;
    }
  }
  double lo, hi;
  GetAreaRange(area, &lo, &hi);
  const RECT& r = area == 0 ? m_upper : m_lower;
  FillAnchor(best, TickToolYToValue(pt->y, lo, hi, r), out);
  return TRUE;
}

BOOL CTickOpenBAWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  if (!out || !pos || area < 0 || area > 1) return FALSE;
  const int n = static_cast<int>(m_records.size());
  const bool valid = pos->nTime >= 0 && pos->nTime < n;
  if (!valid) return FALSE;
  double lo, hi;
  GetAreaRange(area, &lo, &hi);
  *out = POINT{XOf(pos->nTime) + 3, TickToolValueToY(pos->dValue, lo, hi, area == 0 ? m_upper : m_lower)};
  return clamp ? TRUE : pos->nTime >= FirstShown();
}

BOOL CTickOpenBAWnd::ResolveAnchor(int area, int, int date, int time, double value, CToolChartPos* out, BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  if (!out || area < 0 || area > 1 || time < 0 || time >= static_cast<int>(m_records.size())) return FALSE;
  if (m_records[static_cast<size_t>(time)].date != date) return FALSE;
  FillAnchor(time, value, out);
  if (inRange) *inRange = time >= FirstShown();
  return TRUE;
}

BOOL CTickOpenBAWnd::StepAnchor(int area, const CToolChartPos* from, CToolChartPos* out, int bars, int steps) {
  if (!from || !out || area < 0 || area > 1 || m_records.empty()) return FALSE;
  // The caller may step an anchor in place.
  const CToolChartPos in = *from;
  const CToolChartPos* pos = &in;
  *out = *pos;
  const int n = static_cast<int>(m_records.size());
  const int i = std::clamp(pos->nTime + bars, std::max(0, FirstShown()), n - 1);
  double lo, hi;
  GetAreaRange(area, &lo, &hi);
  const RECT* panel = area == 0 ? &m_upper : &m_lower;
  int y = TickToolValueToY(pos->dValue, lo, hi, *panel) + steps;
  double v = steps == 0 ? pos->dValue : TickToolYToValue(y, lo, hi, *panel);
  int next = area;
  if (steps > 0 && y >= panel->bottom) next = std::min(area + 1, 1);
  else if (steps < 0 && y < panel->top) next = std::max(area - 1, 0);
  if (next != area) {
    GetAreaRange(next, &lo, &hi);
    panel = next == 0 ? &m_upper : &m_lower;
    v = TickToolYToValue(std::clamp<int>(y, panel->top, panel->bottom - 1), lo, hi, *panel);
  }
  FillAnchor(i, v, out);
  OnInspectorMoved(next, out);
  return i >= FirstShown();
}

BOOL CTickOpenBAWnd::HasBarAt(const CToolChartPos* pos) {
  return pos && pos->nTime >= std::max(0, FirstShown()) && pos->nTime < static_cast<int>(m_records.size()) &&
         m_records[static_cast<size_t>(pos->nTime)].date == pos->nDate;
}

void CTickOpenBAWnd::FormatStatusText(int, const CToolChartPos* pos, CString* out) {
  if (!out) return;
  out->Empty();
  CStockKey* key = GetStockKey();
  if (!key || !pos || pos->nTime < 0 || pos->nTime >= static_cast<int>(m_records.size())) return;
  const OpenBARecord& r = m_records[static_cast<size_t>(pos->nTime)];
  const int t = key->GetSymbolType();
  const CString unit = Load(t == 2 ? kStrUnitIndex : t == 6 || t == 9 ? kStrUnitContracts : kStrUnitLots);
  CString name, date;
  key->GetName(name);
  date.Format("%4d/%02d/%02d", r.date / 10000, r.date / 100 % 100, r.date % 100);
  *out = name + " " + date;
  const UINT labels[3] = {kStrA, kStrB, kStrDiff};
  const int values[3] = {r.a, r.b, r.diff};
  for (int i = 0; i < 3; ++i) *out += " " + Load(labels[i]) + ":" + FormatValue(values[i], false) + unit;
}

void CTickOpenBAWnd::OnInspectorMoved(int, const CToolChartPos* pos) {
  // A day of the records keeps the chart following its newest day; nothing clears it here.
  if (pos && pos->nTime >= 0 && pos->nTime < static_cast<int>(m_records.size()) &&
      m_records[static_cast<size_t>(pos->nTime)].date == pos->nDate)
    SetFollowLastBar(TRUE);
}

void CTickOpenBAWnd::HandNewestToTool(BOOL forData) {
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr || !mgr->IsCurrentToolBoundTo(this) || m_records.empty()) return;
  if (forData && !IsFollowingLastBar()) return;
  const int area = GetToolAreaIndex();
  if (area != 0 && area != 1) return;
  const OpenBARecord& r = m_records.back();
  NotifyToolLastValue(area, area == 0 ? r.a : r.diff, r.date, static_cast<int>(m_records.size()) - 1);
  RefreshToolAfterData(FALSE);
}

void CTickOpenBAWnd::OnToolsEnabled(BOOL enable) {
  if (!enable) return;
  const int area = GetToolAreaIndex();
  ReleaseTool();
  if (area != 0 && area != 1) return;
  BindCurrentTool();
  SetFollowLastBar(TRUE);
  HandNewestToTool(FALSE);
}

int CTickOpenBAWnd::GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  CStockKey* key = GetStockKey();
  if (!key || !m_pScheme || m_records.empty()) return 0;
  const int hit = HitTestArea(&pt, nullptr, FALSE);
  CToolChartPos pos;
  // Off the panels the inspector shows the newest day.
  const POINT at = hit >= 0 ? pt : POINT{m_plot.right - 1, m_upper.top};
  if (!PointToAnchor(hit >= 0 ? hit : 0, &at, &pos)) return 0;
  const OpenBARecord& r = m_records[static_cast<size_t>(pos.nTime)];
  const int t = key->GetSymbolType();
  const CString unit = " " + Load(t == 2 ? kStrUnitIndex : t == 6 || t == 9 ? kStrUnitContracts : kStrUnitLots);
  CString name, date;
  key->GetName(name);
  date.Format("%4d/%02d/%02d", r.date / 10000, r.date / 100 % 100, r.date % 100);
  rows->push_back(CTickInspectRow{Load(kStrName), name, m_pScheme->GetColor(kColText)});
  rows->push_back(CTickInspectRow{Load(kStrDate), date, m_pScheme->GetColor(kColText)});
  rows->push_back(CTickInspectRow{Load(kStrA), FormatValue(r.a, false) + unit, m_pScheme->GetColor(kColA)});
  rows->push_back(CTickInspectRow{Load(kStrB), FormatValue(r.b, false) + unit, m_pScheme->GetColor(kColB)});
  rows->push_back(CTickInspectRow{Load(kStrDiff), FormatValue(r.diff, false) + unit, m_pScheme->GetColor(kColDiff)});
  return static_cast<int>(rows->size());
}

BOOL CTickOpenBAWnd::ShowInspectorTips(POINT pt, BOOL show) {
  CTickModeData* md = GetTickModeData();
  const int area = show ? HitTestArea(&pt, nullptr, FALSE) : -1;
  CToolChartPos pos;
  if (!md || area < 0 || !PointToAnchor(area, &pt, &pos)) {
    m_tips.Hide();
    return FALSE;
  }
  const OpenBARecord& r = m_records[static_cast<size_t>(pos.nTime)];
  CString date;
  date.Format("%d/%d/%d", r.date / 10000, r.date / 100 % 100, r.date % 100);
  CFontRef* font = md->GetSmallerFont(1);
  const BOOL shown =
      m_tips.Show(this, font, 0, date, POINT{XOf(pos.nTime) + 3, m_timeAxis.top}, CTickCursorTips::kCentreUnder,
                  m_timeAxis.left, m_timeAxis.right) &&
      m_tips.Show(this, font, 1, FormatValue(pos.dValue, true), POINT{m_valueAxis.left, pt.y}, CTickCursorTips::kLeftEndAt,
                  m_valueAxis.top, m_valueAxis.bottom);
  UpdateWindow();
  return shown;
}

void CTickOpenBAWnd::OnMouseMove(UINT flags, CPoint pt) {
  if (!IsTickInspectorOn(this)) m_tips.Hide();
  if (IsTickToolSurface(this)) CTickChildWnd::OnMouseMove(flags, pt);
  else CWnd::OnMouseMove(flags, pt);
}

void CTickOpenBAWnd::OnShowWindow(BOOL show, UINT status) {
  CWnd::OnShowWindow(show, status);
  if (!show) m_tips.Hide();
}
