/*
 * Draws Fibonacci fans, speed lines, arcs and time sections, and tells whether a point hits them.
 * Drawing and hit test share one geometry helper per tool (FanLines, StrokeRegion, Sections), so a
 * change there moves both together. The helpers keep no state: they work from the pixel points
 * passed in, and the sections also from the chart's bars. Under xorMode the shapes are drawn with
 * R2_NOT, so drawing the same shape again takes it away.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/Tools.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

namespace {

const double kFibRatios[3] = {0.382, 0.5, 0.618};
// The ratio 0 takes nothing off the span, so the first speed line runs through the second point
// itself.
const double kSpeedRatios[3] = {0, 0.333, 0.666};
constexpr int kColFibFan = 268;

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// ---- Fibonacci fan and speed lines ---------------------------------------------------------

int CFanTool::FanLines(POINT a, POINT b, const RECT& area, POINT (*out)[2]) const {
  // A vertical base has no slope; leaving here also keeps the division by b.x - a.x below from
  // meeting zero.
  if (a.x == b.x) return 0;
  // The rays start at the left point whichever way the tool was dragged.
  if (a.x > b.x) std::swap(a, b);
  const double* ratios = m_nType == kToolFibFan ? kFibRatios : kSpeedRatios;
  if (a.y == b.y) {
    // A level base: the speed lines are one horizontal line; the fan has none.
    if (m_nType == kToolFibFan) return 0;
    // Three rays of a level base would coincide, so one is given. Only the entries below the
    // returned count are filled in out.
    out[0][0] = a;
    out[0][1] = {area.right, b.y};
    return 1;
  }
  const double span = std::abs(b.y - a.y);
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    // The ray passes below or above b.x at the span less its ratio. From (0,0) to (100,100) the
    // ratio 0.382 gives h = 38.2, a height of 61.8 at x = 100 and so a slope of 0.618.
    const double h = span * ratios[i];
    const bool down = a.y < b.y;
    const double slope = ((down ? b.y - h : b.y + h) - a.y) / static_cast<double>(b.x - a.x);
    POINT end;
    if (slope == 0) {
      end = {area.right, a.y};
    } else {
      // The ray is followed to the bottom or top edge and cut at the right edge if it gets there
      // first. With slope 0.618 from (0,0) in an area of right 200 and bottom 150, x would be 242,
      // so the end is (200,123).
      const int edge = down ? area.bottom : area.top;
      const double x = (edge - a.y) / slope + a.x;
      end = x > area.right ? POINT{area.right, static_cast<int>(a.y + slope * (area.right - a.x))}
                           : POINT{static_cast<int>(x), edge};
    }
    out[n][0] = a;
    out[n][1] = end;
    ++n;
  }
  return n;
}

BOOL CFanTool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2,
                         const RECT* area, BOOL xorMode) {
  if (x1 == x2) return FALSE;
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(area);
  if (m_nType == kToolFibFan) {
    // From the left point to the right one, so that a fan dragged either way has the same dots.
    const bool leftFirst = x1 < x2;
    // Only the fan needs its base drawn apart; the base of the speed lines is already their first
    // ray.
    CPen dotted(PS_DOT, 1, chart->GetSchemeColor(kColFibFan));
    CPen* old = dc->SelectObject(&dotted);
    DrawSegment(dc, leftFirst ? x1 : x2, leftFirst ? y1 : y2, leftFirst ? x2 : x1, leftFirst ? y2 : y1, xorMode, area);
    dc->SelectObject(old);
  }
  // Set only now, since DrawSegment is told of xorMode itself. The rays use the pen the caller has
  // selected.
  if (xorMode) dc->SetROP2(R2_NOT);
  POINT lines[3][2];
  const int n = FanLines({x1, y1}, {x2, y2}, *area, lines);
  for (int i = 0; i < n; ++i) {
    dc->MoveTo(lines[i][0].x, lines[i][0].y);
    dc->LineTo(lines[i][1].x, lines[i][1].y);
  }
  dc->RestoreDC(saved);
  return TRUE;
}

BOOL CFanTool::HitShape(CToolPaneBase*, const CToolObject&, POINT a, POINT b, const RECT& area, POINT pt) {
  if (!Inside(area, pt) || a.x == b.x) return FALSE;
  if (m_nType == kToolFibFan && IsNearSegment(a, b, pt.x, pt.y)) return TRUE;
  // A level fan draws no lines, yet is hit along the horizontal from its left point to the
  // area's right edge, where its lines would lie.
  if (m_nType == kToolFibFan && a.y == b.y) return IsNearSegment(a.x < b.x ? a : b, {area.right, a.y}, pt.x, pt.y);
  POINT lines[3][2];
  const int n = FanLines(a, b, area, lines);
  for (int i = 0; i < n; ++i)
    if (IsNearSegment(lines[i][0], lines[i][1], pt.x, pt.y)) return TRUE;
  return FALSE;
}

// ---- Fibonacci arcs ------------------------------------------------------------------------

HRGN CFibArcTool::StrokeRegion(POINT a, POINT b) {
  // Null for a vertical base, which callers take as nothing to draw or hit. Otherwise the caller
  // owns the returned region and must delete it.
  if (a.x == b.x) return nullptr;
  POINT l = a, r = b;
  if (l.x > r.x) std::swap(l, r);
  // The base line's band: a pixel either side of it across its minor axis, a pixel beyond its
  // ends along the major one.
  POINT band[4];
  // The far sides add 2 because a region leaves out its right and bottom edges: a flat base from x
  // = 0 to 100 covers the pixels -1 to 101.
  if (std::abs(r.x - l.x) >= std::abs(r.y - l.y)) {
    band[0] = {l.x - 1, l.y - 1};
    band[1] = {r.x + 2, r.y - 1};
    band[2] = {r.x + 2, r.y + 2};
    band[3] = {l.x - 1, l.y + 2};
  } else {
    // For a steep base the ends are ordered top to bottom, since the band is now widened sideways.
    const POINT t = l.y < r.y ? l : r, u = l.y < r.y ? r : l;
    band[0] = {t.x - 1, t.y - 1};
    band[1] = {t.x + 2, t.y - 1};
    band[2] = {u.x + 2, u.y + 2};
    band[3] = {u.x - 1, u.y + 2};
  }
  HRGN out = ::CreatePolygonRgn(band, 4, ALTERNATE);
  if (!out) return nullptr;
  // The right point is the centre and the base's length the full radius. For (0,0) to (30,40) it
  // is 50, so the ratio 0.382 gives t = 19.1 and the box 10, 20, 49, 59 after truncation.
  const double radius = std::hypot(r.x - l.x, r.y - l.y);
  for (double q : kFibRatios) {
    const double t = radius * q;
    const RECT box = {static_cast<int>(r.x - t), static_cast<int>(r.y - t), static_cast<int>(r.x + t),
                      static_cast<int>(r.y + t)};
    // The half the arc opens into, towards the other point.
    const RECT half = l.y == r.y ? RECT{box.left - 2, box.top - 2, r.x + 1, box.bottom + 3}
                      : l.y < r.y ? RECT{box.left - 2, box.top - 2, box.right + 3, r.y + 1}
                                  : RECT{box.left - 2, r.y, box.right + 3, box.bottom + 3};
    HRGN side = ::CreateRectRgnIndirect(&half);
    // The outer ellipse less the inner one leaves a thin ring around the arc's line, which makes
    // the arc easier to hit than a single pixel would.
    HRGN ring = ::CreateEllipticRgn(box.left - 1, box.top - 1, box.right + 2, box.bottom + 2);
    HRGN hole = ::CreateEllipticRgn(box.left + 1, box.top + 1, box.right, box.bottom);
    // If one of the three regions cannot be made, this arc is left out while the base and the
    // other arcs stay; the handles that were made are still freed below.
    if (ring && hole && side) {
      ::CombineRgn(ring, ring, hole, RGN_DIFF);
      ::CombineRgn(ring, ring, side, RGN_AND);
      ::CombineRgn(out, out, ring, RGN_OR);
    }
    for (HRGN h : {side, ring, hole})
      if (h) ::DeleteObject(h);
  }
  return out;
}

BOOL CFibArcTool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2,
                            const RECT* area, BOOL xorMode) {
  if (x1 == x2) return FALSE;
  POINT l = {x1, y1}, r = {x2, y2};
  if (l.x > r.x) std::swap(l, r);
  // The same region the hit test uses becomes the clip, so nothing is painted where a click would
  // miss.
  HRGN stroke = StrokeRegion(l, r);
  if (!stroke) return FALSE;
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(area);
  // The region is in the DC's logical units: the clip takes device ones.
  POINT origin = {0, 0};
  ::LPtoDP(dc->GetSafeHdc(), &origin, 1);
  ::OffsetRgn(stroke, origin.x, origin.y);
  ::ExtSelectClipRgn(dc->GetSafeHdc(), stroke, RGN_AND);
  ::DeleteObject(stroke);
  {
    CPen dotted(PS_DOT, 1, LineColorOf(chart, obj));
    CPen* old = dc->SelectObject(&dotted);
    // Drawn from left to right, so the dots fall alike for either drag direction.
    DrawSegment(dc, l.x, l.y, r.x, r.y, xorMode, area);
    dc->SelectObject(old);
  }
  // The arcs replace what lies under them unless inverted, whatever mode the caller left set.
  dc->SetROP2(xorMode ? R2_NOT : R2_COPYPEN);
  const double radius = std::hypot(r.x - l.x, r.y - l.y);
  for (double q : kFibRatios) {
    const double t = radius * q;
    const RECT box = {static_cast<int>(r.x - t), static_cast<int>(r.y - t), static_cast<int>(r.x + t),
                      static_cast<int>(r.y + t)};
    if (box.right - box.left < 1) continue;
    // With the arc running counter-clockwise, right to left passes over the top, which faces a
    // left point that lies higher; left to right passes under the centre.
    const POINT top = {r.x, box.top}, bottom = {r.x, box.bottom}, left = {box.left, r.y}, right = {box.right, r.y};
    // The half facing the other point, drawn counter-clockwise.
    if (l.y == r.y) dc->Arc(&box, top, bottom);
    else if (l.y < r.y) dc->Arc(&box, right, left);
    else dc->Arc(&box, left, right);
  }
  dc->RestoreDC(saved);
  return TRUE;
}

BOOL CFibArcTool::HitShape(CToolPaneBase*, const CToolObject&, POINT a, POINT b, const RECT& area, POINT pt) {
  if (!Inside(area, pt)) return FALSE;
  HRGN stroke = StrokeRegion(a, b);
  if (!stroke) return FALSE;
  const BOOL in = ::PtInRegion(stroke, pt.x, pt.y);
  ::DeleteObject(stroke);
  return in;
}

// ---- Fibonacci time sections ---------------------------------------------------------------

std::vector<std::pair<int, int>> CFibSectionTool::Sections(CToolPaneBase* chart, int x, const RECT& all) {
  std::vector<std::pair<int, int>> out;
  // A width below 1 must end here, or the loop below would never advance.
  const int step = chart->GetBarWidth();
  if (step < 1) return out;
  int counted = 0, lastBar = -2147483647;
  // The section numbers 1, 2, 3, 5, 8 ...: each the sum of the two before it.
  int before = 1, next = 1;
  // Walks bar by bar to the right and emits a line whenever the count reaches the next section
  // number. The bars counted 1, 2, 3, 5 and 8 get lines; after 3 the sum 2 + 3 makes 5 the next
  // one.
  for (; x < all.right; x += step) {
    POINT p = {x, (all.top + all.bottom) / 2};
    CToolChartPos pos;
    const int area = chart->HitTestArea(&p, nullptr, TRUE);
    if (area < 0 || !chart->PointToAnchor(area, &p, &pos)) continue;
    // A column that falls on the bar already counted, or on an earlier one, is skipped, so each
    // bar counts once even if steps and bars drift apart.
    if (counted > 0 && pos.nBar <= lastBar) continue;
    lastBar = pos.nBar;
    ++counted;
    if (counted == next) {
      out.emplace_back(x, next);
      const int sum = out.size() == 1 ? 2 : before + next;
      before = next;
      next = sum;
    }
  }
  return out;
}

BOOL CFibSectionTool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int, int, int,
                                const RECT* area, BOOL xorMode) {
  RECT all;
  // The lines span the rectangle asked for with -1, not the area passed in; HitShape asks for the
  // same one.
  if (!chart->GetAreaRect(&all, -1)) return FALSE;
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&all);
  if (xorMode) dc->SetROP2(R2_NOT);
  const COLORREF colour = LineColorOf(chart, obj);
  CPen dotted(PS_DOT, 1, colour);
  CObjectLabelFont label(chart);
  if (CFont* font = label.Get()) dc->SelectObject(font);
  dc->SetTextColor(colour);
  for (const auto& [x, number] : Sections(chart, x1, all)) {
    // Only the starting line is dotted; the others keep the pen the caller selected.
    CPen* old = number == 1 && !xorMode ? dc->SelectObject(&dotted) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(x, all.top);
    dc->LineTo(x, all.bottom);
    if (old) dc->SelectObject(old);
    // Of 1, 2, 3, 5, 8, 13, 21 and 34 only 2, 8 and 34 are labelled, which leaves room between the
    // crowded first lines.
    if (!xorMode && number % 2 == 0) {
      CString label;
      label.Format("%d", number);
      RECT r = {0, 0, 0, 0};
      dc->DrawText(label, &r, DT_CALCRECT | DT_SINGLELINE);
      const int w = r.right - r.left, h = r.bottom - r.top;
      r = {x - w / 2, all.top, x - w / 2 + w, all.top + h};
      dc->DrawText(label, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
  }
  // Takes the font and pens out of the DC before their owners go out of scope.
  dc->RestoreDC(saved);
  return TRUE;
}

void CFibSectionTool::DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn*) {
  POINT pt;
  RECT all;
  if (!ObjectPoints(chart, obj, 1, &pt, nullptr, nullptr) || !chart->GetAreaRect(&all, -1)) return;
  const int saved = dc->SaveDC();
  // The pen must be selected out again before it is deleted, as GDI does not free a pen still in
  // use.
  HPEN pen = CreateObjectPen(obj, LineColorOf(chart, obj));
  HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), pen);
  // The sections need only the starting x, so the one point stands for both.
  DrawShape(chart, obj, dc, pt.x, pt.y, pt.x, pt.y, &all, FALSE);
  ::SelectObject(dc->GetSafeHdc(), old);
  ::DeleteObject(pen);
  dc->RestoreDC(saved);
}

BOOL CFibSectionTool::HitShape(CToolPaneBase* chart, const CToolObject&, POINT a, POINT, const RECT&, POINT pt) {
  RECT all;
  if (!chart->GetAreaRect(&all, -1) || !Inside(all, pt)) return FALSE;
  // The lines are worked out afresh from the chart's present bars; two pixels either side make
  // each five pixels wide to the mouse.
  for (const auto& [x, number] : Sections(chart, a.x, all))
    if (std::abs(pt.x - x) <= 2) return TRUE;
  return FALSE;
}

// Two sections are the same when frequency and starting date and time agree; area and value are
// not compared. An object already in the list finds itself.
BOOL CFibSectionTool::IsDuplicate(CToolPaneBase* chart, const CToolObject& obj) {
  std::vector<CToolObject>* list = chart->GetToolList();
  if (!list) return FALSE;
  for (const CToolObject& o : *list)
    if (o.nType == kToolFibSection && o.nFreq == obj.nFreq && o.anchors[0].nDate == obj.anchors[0].nDate &&
        o.anchors[0].nTime == obj.anchors[0].nTime)
      return TRUE;
  return FALSE;
}
