/*
 * Draws, hit-tests and places a set of evenly spaced parallel lines. Anchors 0 and 1 fix the base
 * line; anchor 2 only gives the distance to the next copy. ComputeStep turns the three pixel
 * points into a shift, and Family repeats the base line by that shift to both sides; DrawObject
 * and HitTestObject both go through this pair. Placement has two phases, kept in m_nPhase: 0 drags
 * out the base line, 1 waits for the press that sets the spacing, with the capture held in
 * between.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/Tools.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/user/input.h"

namespace {

// Half-open: a point on the right or bottom edge is outside.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// The shift is purely vertical for a flat base line and purely horizontal for a steep one, so the
// divisor is never zero once equal points are refused. It is measured from p2 to the line, without
// a sign: for (0,0)-(100,50) and p2 (40,50) the line is at y 20, so cy is 30. On FALSE *step is
// untouched.
BOOL CParallelTool::ComputeStep(POINT p0, POINT p1, POINT p2, SIZE* step) {
  if (p0.x == p1.x && p0.y == p1.y) return FALSE;
  if (p0.x > p1.x) std::swap(p0, p1);
  const int dx = p1.x - p0.x, dy = p1.y - p0.y;
  SIZE s = {0, 0};
  if (std::abs(dx) >= std::abs(dy)) s.cy = static_cast<LONG>(std::lround(std::fabs(p2.y - p0.y - static_cast<double>(p2.x - p0.x) * dy / dx)));
  else s.cx = static_cast<LONG>(std::lround(std::fabs(p2.x - p0.x - static_cast<double>(p2.y - p0.y) * dx / dy)));
  // Three pixels is the smallest spacing; a p2 on the base line gives 0 and is refused too.
  if (s.cx <= 2 && s.cy <= 2) return FALSE;
  *step = s;
  return TRUE;
}

std::vector<std::pair<POINT, POINT>> CParallelTool::Family(POINT p0, POINT p1, SIZE step, const RECT& r) {
  std::vector<std::pair<POINT, POINT>> out;
  if (r.right <= r.left || r.bottom <= r.top || (step.cx <= 0 && step.cy <= 0)) return out;
  const int dx = p1.x - p0.x, dy = p1.y - p0.y;
  // How far the base line runs across the rectangle along the shift, and so how many copies.
  const double run = step.cy > 0 ? (dx != 0 ? std::fabs(static_cast<double>(dy) * (r.right - r.left) / dx) : 0) + (r.bottom - r.top)
                                 : (dy != 0 ? std::fabs(static_cast<double>(dx) * (r.bottom - r.top) / dy) : 0) + (r.right - r.left);
  // Copies to each side: a 200 by 100 rectangle, a base line of dx 100, dy 50 and a shift of 30
  // give a run of 200, so n is 6 + 2 = 8.
  const int n = static_cast<int>(run / std::max(step.cx, step.cy)) + 2;
  for (int k = -n; k <= n && out.size() < 2000; ++k) {
    POINT a = {p0.x + k * step.cx, p0.y + k * step.cy}, b = {p1.x + k * step.cx, p1.y + k * step.cy};
    CBaseTool::ExtendLineToRect(r, &a, &b);
    // The rectangle grows by one pixel here because Inside leaves out the right and bottom edges,
    // where an extended line may well end.
    if (!Inside({r.left, r.top, r.right + 1, r.bottom + 1}, a) || !Inside({r.left, r.top, r.right + 1, r.bottom + 1}, b))
      continue;
    out.emplace_back(a, b);
  }
  return out;
}

BOOL CParallelTool::DrawShape(CToolPaneBase*, const CToolObject&, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                              BOOL xorMode) {
  if (x1 == x2 && y1 == y2) return FALSE;
  POINT a = {x1, y1}, b = {x2, y2};
  // While the spacing is chosen the base line crosses the area.
  if (m_nPhase == 1) ExtendLineToRect(*area, &a, &b);
  DrawSegment(dc, a.x, a.y, b.x, b.y, xorMode, area);
  return TRUE;
}

void CParallelTool::DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn*) {
  POINT pts[3];
  RECT area;
  SIZE step;
  if (!ObjectPoints(chart, obj, 2, pts, &area, nullptr)) return;
  BOOL loaded = FALSE;
  if (!AnchorToPoint(chart, obj, obj.anchors[2], &pts[2], &loaded) || !ComputeStep(pts[0], pts[1], pts[2], &step)) return;
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&area);
  HPEN pen = CreateObjectPen(obj, LineColorOf(chart, obj));
  HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), pen);
  dc->SetBkMode(TRANSPARENT);
  for (const auto& [a, b] : Family(pts[0], pts[1], step, area)) {
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
  }
  ::SelectObject(dc->GetSafeHdc(), old);
  ::DeleteObject(pen);
  // Also lifts the clipping to the area set above.
  dc->RestoreDC(saved);
}

BOOL CParallelTool::HitTestObject(CToolPaneBase* chart, const POINT* pt, const CToolObject& obj, BOOL anyFreq, BOOL exact) {
  const int a = chart->FindAreaByName(obj.strArea, exact);
  CToolAreaInfo info;
  if (a < 0 || !chart->GetAreaInfo(a, &info)) return FALSE;
  // The point (-1, -1) asks only whether the drawing's area exists.
  if (pt && pt->x == -1 && pt->y == -1) return TRUE;
  if (!pt || (!anyFreq && info.nFreq != obj.nFreq) || !Inside(info.rect, *pt)) return FALSE;
  POINT pts[3];
  SIZE step;
  BOOL loaded = FALSE;
  if (!ObjectPoints(chart, obj, 2, pts, nullptr, nullptr) || !AnchorToPoint(chart, obj, obj.anchors[2], &pts[2], &loaded) ||
      !ComputeStep(pts[0], pts[1], pts[2], &step))
    return FALSE;
  for (const auto& [p, q] : Family(pts[0], pts[1], step, info.rect))
    if (IsNearSegment(p, q, pt->x, pt->y)) return TRUE;
  return FALSE;
}

// While the spacing is chosen the cursor stays inside the drawing's area.
void CParallelTool::ConfineCursor(CToolPaneBase* chart) {
  RECT r;
  if (!chart->GetAreaRect(&r, chart->FindAreaByName(m_obj.strArea, TRUE))) return;
  POINT tl = {r.left, r.top}, br = {r.right, r.bottom};
  chart->ClientToScreen(&tl);
  chart->ClientToScreen(&br);
  const RECT screen = {tl.x, tl.y, br.x, br.y};
  ::ClipCursor(&screen);
}

void CParallelTool::AbortTracking(CToolPaneBase* chart) {
  CBaseTool::AbortTracking(chart);
  // Tested before the phase is reset, as only phase 1 confines the cursor here.
  if (m_nPhase == 1) ::ClipCursor(nullptr);
  m_nPhase = 0;
  m_p2 = {kToolNoPoint, kToolNoPoint};
}

int CParallelTool::OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) {
  if (!chart || !::IsWindow(chart->GetSafeHwnd())) return kToolNotHandled;
  const BOOL capturing = chart->IsToolCapturing();
  if (m_nPhase == 0 || !capturing) {
    // A lost capture drops a half-chosen spacing and starts over with the base line.
    m_nPhase = 0;
    if (message == WM_LBUTTONUP && capturing) {
      // TrackCursor works on a copy, so a failed call leaves the anchor as it was.
      CToolObjectAnchor a = m_obj.anchors[1];
      if (TrackCursor(chart, x, y, &a, TRUE)) m_obj.anchors[1] = a;
      CClientDC dc(chart);
      DrawTracking(chart, &dc, TRUE);
      const POINT end = m_ptFirst;
      // Released on its start: nothing is placed.
      if (m_obj.anchors[1] == m_obj.anchors[0] || (end.x == m_p1.x && end.y == m_p1.y)) {
        m_ptBand1 = m_ptBand2 = {kToolNoPoint, kToolNoPoint};
        ::ClipCursor(nullptr);
        return kToolReleaseCapture;
      }
      // The base line is set; the spacing comes next, with the capture kept.
      m_p2 = end;
      // The spacing starts at zero, on the end of the base line.
      m_obj.anchors[2] = m_obj.anchors[1];
      // DrawShape extends the line only in phase 1, so the short band is erased before this and
      // the long one drawn after.
      m_nPhase = 1;
      m_ptBand1 = m_p1;
      m_ptBand2 = end;
      DrawRubberBand(chart, &dc, m_ptBand1, m_ptBand2);
      m_bBandShown = 1;
      ConfineCursor(chart);
      return kToolHandled;
    }
    // Only a release without capture gets here as WM_LBUTTONUP; it is passed on as WM_NULL so that
    // it ends nothing.
    return OnTwoAnchorMouse(chart, message == WM_LBUTTONUP ? WM_NULL : message, flags, x, y, &m_p1, &m_p2);
  }
  // Choosing the spacing.
  if (message == WM_MOUSEMOVE) {
    CToolObjectAnchor a = m_obj.anchors[2];
    if (TrackCursor(chart, x, y, &a, FALSE)) m_obj.anchors[2] = a;
    return kToolHandled;
  }
  // Other messages, such as the button's release, are swallowed until the press that sets the
  // spacing.
  if (message != WM_LBUTTONDOWN) return kToolHandled;
  CToolObjectAnchor a = m_obj.anchors[2];
  if (TrackCursor(chart, x, y, &a, TRUE)) m_obj.anchors[2] = a;
  const POINT spacing = m_ptFirst;
  {
    CClientDC dc(chart);
    DrawTracking(chart, &dc, TRUE);
  }
  m_ptBand1 = m_ptBand2 = {kToolNoPoint, kToolNoPoint};
  // Reset only after the erase, which needs the phase the band was drawn in.
  m_nPhase = 0;
  POINT p0, p1;
  BOOL loaded = FALSE;
  SIZE step;
  // When a point cannot be found or the spacing is too small nothing is committed, yet the redraw
  // and the release of cursor and capture below still happen.
  if (AnchorToPoint(chart, m_obj, m_obj.anchors[0], &p0, &loaded) && AnchorToPoint(chart, m_obj, m_obj.anchors[1], &p1, &loaded) &&
      ComputeStep(p0, p1, spacing, &step)) {
    CToolAreaInfo info;
    if (chart->GetAreaInfo(m_nArea, &info)) m_obj.nFreq = info.nFreq;
    m_obj.bAllAreas = 0;
    chart->NormalizeAreaName(m_obj.strArea);
    CommitObject(chart, m_obj);
  }
  chart->Redraw(m_nArea, m_obj.strArea);
  ::ClipCursor(nullptr);
  return kToolReleaseCapture;
}

int CParallelTool::OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) {
  // These keys stand in for the mouse button at the cursor: the first press starts the base line,
  // the second ends it, the third sets the spacing.
  if ((key == 32 || key == 13) && message == WM_KEYDOWN) {
    POINT c;
    ::GetCursorPos(&c);
    chart->ScreenToClient(&c);
    if (!chart->IsToolCapturing()) return OnMouseMsg(chart, WM_LBUTTONDOWN, 0, c.x, c.y);
    return OnMouseMsg(chart, m_nPhase == 0 ? WM_LBUTTONUP : WM_LBUTTONDOWN, 0, c.x, c.y);
  }
  if (key == 32 || key == 13) return kToolHandled;
  // Escape while the spacing is chosen ends the placement at once, the cursor freed.
  if (key == VK_ESCAPE && message == WM_KEYDOWN && m_nPhase == 1 && chart->IsToolCapturing()) {
    ::ClipCursor(nullptr);
    chart->SendMessage(WM_CANCELMODE, 0, 0);
    return kToolHandled;
  }
  return CBaseTool::OnKeyMsg(chart, message, key, repeat, flags);
}
