// The tick pane's K-line window as a surface of the tick charts' tools: the model's two areas,
// points to bars and back, the arrow keys' steps, the data inspector's lines of the bar under the
// mouse and the value and date tips beside the axes.
#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/child/CTickKWnd.h"

namespace {

// Right and bottom are exclusive, so a rectangle of zero or negative width or height counts as
// empty.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The sub-chart's indicator (kind 2001, the volume) with its parameters.
constexpr int kSubKind = 2001;

}  // namespace

// The layout is computed anew on each call while the window exists, so the answer matches the
// current client size even before a paint. The area index is ignored: the result is the whole
// plot. *out is written even when the answer is FALSE for an empty plot.
BOOL CTickKWnd::GetAreaRect(RECT* out, int) {
  if (!out) return FALSE;
  if (m_hWnd) {
    RECT client;
    GetClientRect(&client);
    CalcLayout(client);
  }
  *out = GetPlotRect();
  return !Empty(*out);
}

// Area 0 is named "2" and area 1 "2001,5,10,2,1". The area index comes last because FindAreaByName
// reads it back from the final digit and NormalizeAreaName cuts it off there.
BOOL CTickKWnd::GetAreaName(int area, CString* out) {
  if (!out || area < 0 || area > 1) return FALSE;
  if (area == 0) *out = "2";
  else out->Format("%d,%d,%d,%d,%d", kSubKind, 5, 10, 2, area);
  return TRUE;
}

// Cuts the last comma and the one-digit index behind it: "2001,5,10,2,1" becomes "2001,5,10,2". It
// expects a full name from GetAreaName, since a second pass would cut off a parameter too.
void CTickKWnd::NormalizeAreaName(CString& name) {
  // Drawings are kept with their indicator, whatever the area's index.
  if (name != "2" && name.GetLength() >= 2) name = name.Left(name.GetLength() - 2);
}

int CTickKWnd::FindAreaByName(const CString& name, BOOL) {
  if (name == "2") return 0;
  int commas = 0;
  for (int i = 0; i < name.GetLength(); ++i) commas += name[i] == ',';
  // Four commas mark a name that still carries its area index, so "2001,5,10,2,1" gives 1. Any
  // other name falls back to area 0; there is no "not found" result.
  if (commas == 4) {
    const char last = name[name.GetLength() - 1];
    return last >= '0' && last <= '9' ? last - '0' : 0;
  }
  return 0;
}

// Answers the area index or -1. Area 0 is tested first and its edges are inclusive, so a point on
// a line both areas share belongs to area 0. With out given, a hit also needs GetAreaInfo to
// succeed, which takes a model.
int CTickKWnd::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL) {
  if (!pt) return -1;
  for (int area = 0; area < 2; ++area) {
    const RECT r = GetAreaRect(area);
    // One pixel more to the right and the bottom: the frame's last line.
    if (Empty(r) || pt->x < r.left || pt->x > r.right || pt->y < r.top || pt->y > r.bottom) continue;
    if (out && !GetAreaInfo(area, out)) return -1;
    return area;
  }
  return -1;
}

BOOL CTickKWnd::GetAreaInfo(int area, CToolAreaInfo* out) {
  CTAObj* model = GetModel();
  if (area < 0 || area > 1 || !model) return FALSE;
  const RECT r = GetAreaRect(area);
  if (Empty(r)) return FALSE;
  // Without out the call only checks that the area can be used.
  if (out) {
    *out = CToolAreaInfo();
    out->rect = r;
    RECT range{};
    // anScale mixes two units: entries 0 and 2 hold the model's range across the visible bars,
    // entries 1 and 3 the pixel rows of top and bottom. Without a range, entries 0 and 2 keep
    // their reset values.
    if (model->GetAreaDateRange(r, GetBarOffset(), &range)) {
      out->anScale[0] = range.left;
      out->anScale[2] = range.right;
    }
    out->anScale[1] = r.top;
    out->anScale[3] = r.bottom;
    out->nFreq = GetEffectiveFreq();
  }
  return TRUE;
}

BOOL CTickKWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  if (!key || !model || !pt || !out || area < 0 || area > 1 || model->GetBarCount() <= 0) return FALSE;
  CToolAnchor a;
  BOOL pastLast = FALSE;
  model->PointToAnchor(key, area, GetAreaRect(area), GetBarOffset(), FALSE, *pt, &a, &pastLast);
  // Success is judged by the date, not by the model's return value: an anchor with date 0 stands
  // on no bar, and *out is then left untouched.
  if (a.date == 0) return FALSE;
  ModelPosOf(a, out);
  return TRUE;
}

BOOL CTickKWnd::FormatAreaValue(int area, double value, CString* out) {
  CTAObj* model = GetModel();
  return model && out && model->FormatAreaValue(GetStockKey(), area, value, out);
}

BOOL CTickKWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  CTAObj* model = GetModel();
  if (!model || !out || !pos || area < 0 || area > 1) return FALSE;
  return model->AnchorToViewPoint(area, GetAreaRect(area), GetBarOffset(), out, ModelAnchorOf(*pos), clamp, nullptr, FALSE);
}

// Two answers come back: the return value says whether the request could be handled, *inRange
// whether the position lies within the bars. *out is input as well, as the anchor starts from it.
BOOL CTickKWnd::ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  if (!key || !model || !out || model->GetBarCount() <= 0) return FALSE;
  // Another frequency or area is no failure: the answer is TRUE with *inRange FALSE and *out
  // unchanged.
  if (freq != GetEffectiveFreq() || area < 0 || area > 1) return TRUE;
  CToolAnchor a = ModelAnchorOf(*out);
  BOOL inside = FALSE;
  if (!model->ResolveAnchor(key, TRUE, date, time, value, &a, &inside)) return FALSE;
  // The requested value is put back, so the model decides only the bar and not the height.
  a.value = value;
  ModelPosOf(a, out);
  if (inRange) *inRange = inside;
  return TRUE;
}

BOOL CTickKWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  return StepAnchor(area, pos, out, bars, steps, nullptr, nullptr, nullptr);
}

BOOL CTickKWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps, int* newArea,
                           BOOL* pastBottom, BOOL* pastTop) {
  // The optional results get their defaults before any check, so a caller can read them after an
  // early FALSE: same area, no edge passed.
  if (newArea) *newArea = area;
  if (pastBottom) *pastBottom = FALSE;
  if (pastTop) *pastTop = FALSE;
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  if (!key || !model || !pos || !out || area < 0 || area > 1) return FALSE;
  CToolAnchor to;
  BOOL reachedLast = FALSE, below = FALSE, above = FALSE;
  int moveKind = 2, next = area;
  const BOOL moved = model->StepAnchor(key, area, 2, GetAreaRect(area), ModelAnchorOf(*pos), &to, bars, steps, &reachedLast,
                                       &moveKind, &next, &below, &above, FALSE);
  // The model tells where a vertical step out of the area leads, also when the anchor is held at
  // the edge and does not change; the tools go on there.
  if (newArea) *newArea = next;
  if (pastBottom) *pastBottom = below;
  if (pastTop) *pastTop = above;
  if (!moved) return FALSE;
  ModelPosOf(to, out);
  // On the newest bar the tool follows the new bars.
  SetFollowLastBar(reachedLast);
  return TRUE;
}

BOOL CTickKWnd::HasBarAt(const CToolChartPos* pos) {
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  return key && model && pos && model->HasBarAt(key, ModelAnchorOf(*pos));
}

void CTickKWnd::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  if (!out || !pos || !key || !model || area < 0 || area > 1) return;
  model->FormatBarTip(key, ModelAnchorOf(*pos), out);
}

BOOL CTickKWnd::CanUseTool(int type) { return IsFreqAvailable() && CTickChildWnd::CanUseTool(type); }

void CTickKWnd::OnInspectorMoved(int, const CToolChartPos* pos) {
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  int close = 0, date = 0, time = 0;
  // The tool follows the new bars exactly while it rests on the newest one.
  SetFollowLastBar(pos && key && model && model->GetEdgeBar(key, &close, &date, &time, TRUE) && pos->nDate == date &&
                   pos->nTime == time);
}

void CTickKWnd::HandNewestToTool(BOOL forData) {
  CDrawToolMgr* mgr = GetToolMgr();
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  if (!mgr || !key || !model || !mgr->IsCurrentToolBoundTo(this)) return;
  // After new data the tool moves on only if it was following the newest bar; one resting on an
  // older bar stays there. With forData FALSE this test is skipped.
  if (forData && !IsFollowingLastBar()) return;
  int close = 0, date = 0, time = 0;
  if (!model->GetEdgeBar(key, &close, &date, &time, TRUE)) return;
  NotifyToolLastValue(0, close, date, time);
  RefreshToolAfterData(FALSE);
}

void CTickKWnd::OnToolsEnabled(BOOL enable) {
  if (!enable) return;
  // Read before ReleaseTool, so the test below judges the area the tool had until then. Unless
  // that was area 0 and a newest bar exists, the tool stays released.
  const int area = GetToolAreaIndex();
  ReleaseTool();
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  int close = 0, date = 0, time = 0;
  if (area != 0 || !key || !model || !model->GetEdgeBar(key, &close, &date, &time, TRUE)) return;
  BindCurrentTool();
  NotifyToolLastValue(1, close, date, time);
  RefreshToolAfterData(TRUE);
  SetFollowLastBar(TRUE);
}

// Fills rows afresh and answers their number, 0 when there is nothing to show. rows must not be
// null.
int CTickKWnd::GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  if (!key || !model || model->GetBarCount() <= 0 || !IsFreqAvailable()) return 0;
  const RECT main = GetAreaRect(0), sub = GetAreaRect(1);
  const int area = pt.y >= sub.top && pt.y < sub.bottom ? 1 : 0;
  const RECT& rect = area == 1 ? sub : main;
  CToolAnchor anchor;
  BOOL pastLast = FALSE;
  POINT at = pt;
  // A point outside the plot is replaced by the rightmost pixel column of the area, so the lines
  // then describe the bar at the right edge. In a rectangle from 0 to 600 that is x = 599.
  if (at.x < rect.left || at.x >= rect.right || at.y < main.top || at.y >= sub.bottom) at = POINT{rect.right - 1, rect.top};
  if (!model->PointToAnchor(key, area, rect, GetBarOffset(), FALSE, at, &anchor, &pastLast)) return 0;
  std::vector<CInspectGroup> groups;
  model->GetInspectorLines(key, area, anchor, &groups, 0);
  for (const CInspectGroup& g : groups)
    for (const CInspectLine& l : g) rows->push_back(CTickInspectRow{l.label, l.value, l.color});
  return static_cast<int>(rows->size());
}

BOOL CTickKWnd::ShowInspectorTips(POINT pt, BOOL show) {
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  CTickModeData* md = GetTickModeData();
  // A call with show FALSE takes the same way out as a point outside both areas: area -1, which
  // hides the tips.
  const int area = show && key && model && md && IsFreqAvailable() ? HitTestArea(&pt, nullptr, FALSE) : -1;
  CToolChartPos pos;
  if (area < 0 || !PointToAnchor(area, &pt, &pos)) {
    m_tips.Hide();
    return FALSE;
  }
  CFontRef* font = md->GetSmallerFont(1);
  const RECT rect = GetAreaRect(area), plot = GetPlotRect();
  CString value, date;
  POINT valueAt{}, dateAt{};
  // The labels are computed from the bar and value the point resolved to, not from the raw pixel.
  // The date is placed from the bottom of the whole plot, also when the mouse is in the upper
  // area.
  model->CalcCursorLabels(key, nullptr, pos.nBar, pos.dValue, area, rect, plot.right + 2, plot.bottom, nullptr, &value,
                          &date, &valueAt, &dateAt, FALSE);
  // The tips appear as a pair: if either text is missing, both are hidden.
  if (value.IsEmpty() || date.IsEmpty()) {
    m_tips.Hide();
    return FALSE;
  }
  RECT client;
  GetClientRect(&client);
  const BOOL shown =
      m_tips.Show(this, font, 1, value, valueAt, CTickCursorTips::kLeftEndAt, rect.top, rect.bottom) &&
      m_tips.Show(this, font, 0, date, dateAt, CTickCursorTips::kCentreUnder, client.left, client.right);
  // Paints what the tips left invalid in this window at once instead of waiting for the next
  // WM_PAINT.
  UpdateWindow();
  return shown;
}

void CTickKWnd::OnMouseMove(UINT flags, CPoint pt) {
  // Comes before the frequency check, so that tips left from an earlier state vanish even when the
  // window has no bars to offer.
  if (!IsTickInspectorOn(this)) m_tips.Hide();
  if (!IsFreqAvailable()) return;
  // Only a tool surface passes the move to CTickChildWnd; otherwise that class is bypassed and
  // CWnd handles it.
  if (IsTickToolSurface(this)) CTickChildWnd::OnMouseMove(flags, pt);
  else CWnd::OnMouseMove(flags, pt);
}

void CTickKWnd::OnShowWindow(BOOL show, UINT status) {
  CWnd::OnShowWindow(show, status);
  // A hidden window gets no more mouse moves that could remove the tips, so they are hidden here.
  if (!show) m_tips.Hide();
}
