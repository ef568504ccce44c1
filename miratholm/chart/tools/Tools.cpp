/*
 * Creates drawing tools by key and implements how their objects are drawn, previewed while
 * dragging, and hit. CDrawingTool does the shared part: ObjectPoints turns stored anchors into
 * client points, and DrawObject and HitTestObject hand these to the virtual DrawShape and
 * HitShape, which hold a tool's geometry. With xorMode set, DrawShape gives the drag feedback.
 * LevelRows, FanLines, ComputeChannel and ArrowPolygon serve both drawing and hit testing, so
 * changing one moves the picture and its sensitive places together. The eraser stands apart and
 * acts on the chart directly.
 */
#include "miratholm/chart/tools/Tools.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/user/input.h"

namespace {

// Scheme colour numbers: the background set for value labels, and the two arrow colours, which
// CMarkTool uses in place of the object's own line colour.
constexpr int kColLabelBack = 20;
constexpr int kColArrowUp = 278;
constexpr int kColArrowDown = 279;

// Half open, as Win32 rectangles are: with left 10 and right 20, x 10 is inside and x 20 is not,
// so two adjoining areas do not both claim their common edge.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Selects the object's pen (and nothing else) for the guard's lifetime.
class ObjectPen {
 public:
  ObjectPen(CDC* dc, const CToolObject& obj, COLORREF colour) : m_dc(dc), m_pen(CBaseTool::CreateObjectPen(obj, colour)) {
    // The guard owns the pen. Its destructor selects the old pen first, because a GDI pen must not
    // be deleted while it is selected in a DC.
    m_old = ::SelectObject(dc->GetSafeHdc(), m_pen);
  }
  ~ObjectPen() {
    ::SelectObject(m_dc->GetSafeHdc(), m_old);
    ::DeleteObject(m_pen);
  }

 private:
  CDC* m_dc;
  HPEN m_pen;
  HGDIOBJ m_old;
};

void Line(CDC* dc, int x1, int y1, int x2, int y2) {
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}

}  // namespace

CObjectLabelFont::CObjectLabelFont(CToolPaneBase* chart) {
  // Without a chart the settings stay as they were constructed.
  if (chart) chart->InitNewObjectStyle(&m_setting);
}

CFont* CObjectLabelFont::Get() {
  CFontRef* font = m_setting.GetFont(1, FALSE);
  // May be null; the drawing code then keeps the font already in the DC.
  return font ? font->GetFont() : nullptr;
}

// ---- Defaults ------------------------------------------------------------------------------

int ToolDefaultLineColorId(int type) {
  if (type >= 1 && type <= 12) return 260 + type;
  if (type == kToolRect) return 280;
  if (type == kToolCircle) return 281;
  return -1;
}

int ToolDefaultFillColorId(int type) {
  if (type == kToolRect) return 284;
  if (type == kToolCircle) return 283;
  return -1;
}

std::shared_ptr<CTool> CreateDrawTool(int key) {
  // Where one class serves two figures, the key goes to its constructor and decides later which
  // one is drawn. An unknown key gives null, so callers must test the result.
  switch (key) {
    case kToolModify:
    case kToolModify2: return std::make_shared<CModifyTool>();
    case kToolTrend:
    case kToolLine: return std::make_shared<CTrendTool>(key);
    case kToolVert:
    case kToolHorz: return std::make_shared<COneAnchorLineTool>(key);
    case kToolFibRetracement: return std::make_shared<CFibRetracementTool>();
    case kToolGann: return std::make_shared<CGannTool>();
    case kToolRegression: return std::make_shared<CLRATool>();
    case kToolFibFan:
    case kToolSpeedLine: return std::make_shared<CFanTool>(key);
    case kToolFibArc: return std::make_shared<CFibArcTool>();
    case kToolParallel: return std::make_shared<CParallelTool>();
    case kToolFibSection: return std::make_shared<CFibSectionTool>();
    case kToolEraser: return std::make_shared<CEraserTool>();
    case kToolRect:
    case kToolCircle: return std::make_shared<CShapeTool>(key);
    case kToolArrowUp:
    case kToolArrowDown: return std::make_shared<CMarkTool>(key);
    case kToolComment: return std::make_shared<CCommentTool>();
    case kToolInspector: return std::make_shared<CInspectorTool>(1);
    default: return nullptr;
  }
}

// ---- Drawing tools' common part ------------------------------------------------------------

BOOL CDrawingTool::ObjectPoints(CToolPaneBase* chart, const CToolObject& obj, int count, POINT* pts, RECT* area,
                                int* areaIndex) {
  // All or nothing: a missing area, or one anchor that cannot be placed or is not loaded, fails
  // the whole call. area and areaIndex are written on success alone, but pts may already hold
  // earlier points after a failure. pts needs room for count points.
  const int a = chart->FindAreaByName(obj.strArea, TRUE);
  CToolAreaInfo info;
  if (a < 0 || !chart->GetAreaInfo(a, &info)) return FALSE;
  for (int i = 0; i < count; ++i) {
    BOOL loaded = FALSE;
    if (!AnchorToPoint(chart, obj, obj.anchors[i], &pts[i], &loaded) || !loaded) return FALSE;
  }
  if (area) *area = info.rect;
  if (areaIndex) *areaIndex = a;
  return TRUE;
}

BOOL CDrawingTool::IsObjectDrawable(CToolPaneBase* chart, BOOL firstOnly) {
  // A tool with one anchor passes without asking the chart. With firstOnly, a tool with two needs
  // just its first point to be placeable.
  if (AnchorCount() < 2) return TRUE;
  POINT pts[2];
  return ObjectPoints(chart, m_obj, firstOnly ? 1 : 2, pts, nullptr, nullptr);
}

void CDrawingTool::DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn*) {
  // Room for two points, so a tool that uses this method must not have an AnchorCount above 2.
  POINT pts[2] = {};
  RECT area;
  if (!ObjectPoints(chart, obj, AnchorCount(), pts, &area, nullptr)) return;
  // A drawing stays within its area: where the paint's clip misses the area (a few uncovered
  // pixels elsewhere) there is nothing of it to draw, its labels' texts included.
  RECT box;
  const int clip = dc->GetClipBox(&box);
  // If GetClipBox fails, the box says nothing, so the object is drawn as if nothing were clipped.
  if (clip == NULLREGION ||
      (clip != ERROR && (box.right <= area.left || box.left >= area.right || box.bottom <= area.top || box.top >= area.bottom)))
    return;
  // A tool with one anchor gets its point twice, so DrawShape and HitShape have the same form for
  // both kinds.
  if (AnchorCount() < 2) pts[1] = pts[0];
  const int saved = dc->SaveDC();
  ObjectPen pen(dc, obj, LineColorOf(chart, obj));
  DrawShape(chart, obj, dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y, &area, FALSE);
  // Restoring the DC also takes out the pen and whatever DrawShape selected, before the ObjectPen
  // guard deletes the pen.
  dc->RestoreDC(saved);
}

BOOL CDrawingTool::HitTestObject(CToolPaneBase* chart, const POINT* pt, const CToolObject& obj, BOOL anyFreq, BOOL exact) {
  const int a = chart->FindAreaByName(obj.strArea, exact);
  CToolAreaInfo info;
  if (a < 0 || !chart->GetAreaInfo(a, &info)) return FALSE;
  // The point (-1, -1) asks just whether the object's area is found. It is answered before the
  // frequency test, so a differing nFreq does not matter here.
  if (pt && pt->x == -1 && pt->y == -1) return TRUE;
  if (!pt || (!anyFreq && info.nFreq != obj.nFreq)) return FALSE;
  POINT pts[2] = {};
  RECT area = info.rect;
  if (!ObjectPoints(chart, obj, AnchorCount(), pts, &area, nullptr)) return FALSE;
  if (AnchorCount() < 2) pts[1] = pts[0];
  // Widening must come after ObjectPoints, which has just written the single area's rectangle into
  // area and would overwrite the wider one.
  if (obj.bAllAreas) chart->GetAreaRect(&area, -1);
  return HitShape(chart, obj, pts[0], pts[1], area, *pt);
}

BOOL CDrawingTool::HitShape(CToolPaneBase*, const CToolObject&, POINT a, POINT b, const RECT& area, POINT pt) {
  return Inside(area, pt) && IsNearSegment(a, b, pt.x, pt.y);
}

// ---- Trend line and plain line -------------------------------------------------------------

BOOL CTrendTool::DrawShape(CToolPaneBase*, const CToolObject&, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                           BOOL xorMode) {
  // A segment without length is no figure: a plain line leaves no dot behind.
  if ((xorMode || m_nType == kToolLine) && x1 == x2 && y1 == y2) return FALSE;
  POINT a = {x1, y1}, b = {x2, y2};
  // A trend line runs on past its two points within the area, while a plain line ends at them.
  if (m_nType == kToolTrend) ExtendLineToRect(*area, &a, &b);
  DrawSegment(dc, a.x, a.y, b.x, b.y, xorMode, area);
  return TRUE;
}

BOOL CTrendTool::HitShape(CToolPaneBase*, const CToolObject&, POINT a, POINT b, const RECT& area, POINT pt) {
  if (!Inside(area, pt)) return FALSE;
  if (m_nType == kToolLine) return IsNearSegment(a, b, pt.x, pt.y);
  // The trend line is tested as an endless line, from its direction and one point, so a click
  // beyond the anchors still hits it, matching the extended drawing.
  return IsNearLine(b.x - a.x, b.y - a.y, b.x, b.y, pt.x, pt.y);
}

// ---- Vertical and horizontal lines ---------------------------------------------------------

BOOL COneAnchorLineTool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int, int,
                                   const RECT* area, BOOL xorMode) {
  if (m_nType == kToolVert) {
    DrawSegment(dc, x1, area->top, x1, area->bottom + 1, xorMode, area);
    return TRUE;
  }
  DrawSegment(dc, area->left, y1, area->right + 1, y1, xorMode, area);
  if (xorMode) return TRUE;
  // The value at the line's right end, standing on it.
  CString text;
  // The last column inside the half-open area; right itself would already lie outside.
  POINT at = {area->right - 1, y1};
  const int a = chart->HitTestArea(&at, nullptr, FALSE);
  if (a < 0 || !chart->FormatAreaValue(a, obj.anchors[0].dValue, &text)) return TRUE;
  const int saved = dc->SaveDC();
  CObjectLabelFont label(chart);
  if (CFont* font = label.Get()) dc->SelectObject(font);
  const CSize sz = dc->GetTextExtent(text);
  // No label without room above the line: with top 50, a line at 60 and text 14 high, the text
  // would start at 46, so it is left out.
  if (y1 - sz.cy > area->top) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(LineColorOf(chart, obj));
    dc->SetBkColor(chart->GetSchemeColor(kColLabelBack));
    dc->TextOut(area->right - 1 - sz.cx, y1 - sz.cy, text);
  }
  dc->RestoreDC(saved);
  return TRUE;
}

void COneAnchorLineTool::DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn* clip) {
  if (m_nType != kToolVert) return CDrawingTool::DrawObject(chart, dc, obj, clip);
  POINT pt;
  RECT all;
  // A vertical line crosses the rectangle the chart gives for -1, not just its own area. It
  // therefore cannot use the base method, which skips drawing when the clip misses that one area.
  if (!ObjectPoints(chart, obj, 1, &pt, nullptr, nullptr) || !chart->GetAreaRect(&all, -1)) return;
  const int saved = dc->SaveDC();
  ObjectPen pen(dc, obj, LineColorOf(chart, obj));
  DrawShape(chart, obj, dc, pt.x, pt.y, pt.x, pt.y, &all, FALSE);
  dc->RestoreDC(saved);
}

BOOL COneAnchorLineTool::HitShape(CToolPaneBase*, const CToolObject&, POINT a, POINT, const RECT& area, POINT pt) {
  if (!Inside(area, pt)) return FALSE;
  // Two pixels either side count: a vertical line at x 100 is hit from 98 to 102.
  return m_nType == kToolVert ? std::abs(pt.x - a.x) < 3 : std::abs(pt.y - a.y) < 3;
}

BOOL COneAnchorLineTool::IsDuplicate(CToolPaneBase* chart, const CToolObject& obj) {
  std::vector<CToolObject>* list = chart->GetToolList();
  if (!list) return FALSE;
  for (const CToolObject& o : *list) {
    if (o.nType != obj.nType || o.nFreq != obj.nFreq) continue;
    // Vertical lines are equal when date and time agree, whatever their area.
    if (m_nType == kToolVert) {
      if (o.anchors[0].nDate == obj.anchors[0].nDate && o.anchors[0].nTime == obj.anchors[0].nTime) return TRUE;
      continue;
    }
    // Horizontal lines must share an area. Equal values settle it; otherwise two values that fall
    // on the same pixel row count as equal too, since they would look like one line.
    if (o.strArea != obj.strArea) continue;
    if (o.anchors[0].dValue == obj.anchors[0].dValue) return TRUE;
    POINT p1, p2;
    if (ObjectPoints(chart, o, 1, &p1, nullptr, nullptr) && ObjectPoints(chart, obj, 1, &p2, nullptr, nullptr) &&
        p1.y == p2.y)
      return TRUE;
  }
  return FALSE;
}

// ---- Fibonacci retracement -----------------------------------------------------------------

const int CFibRetracementTool::kLevels[9] = {0, 236, 382, 500, 618, 1000, 1618, 2618, 4236};

std::vector<std::pair<int, int>> CFibRetracementTool::LevelRows(CToolPaneBase* chart, const CToolObject& obj,
                                                                const RECT& area, BOOL stopAtEdge) {
  std::vector<std::pair<int, int>> rows;
  const double v0 = obj.anchors[0].dValue, v1 = obj.anchors[1].dValue;
  // Equal anchor values would put the nine levels on top of each other, so there are no rows, and
  // DrawShape returns FALSE.
  if (v1 == v0) return rows;
  int last = kToolNoPoint;
  // Each level stands at the second anchor's bar with a value of its own.
  const CToolObjectAnchor& at = obj.anchors[1];
  const int a = chart->FindAreaByName(obj.strArea, TRUE);
  for (int i = 0; i < 9; ++i) {
    // Levels are thousandths of the move from the first anchor to the second: from 100 to 110,
    // level 382 stands at 103.82 and level 1618 at 116.18.
    const double value = v0 + kLevels[i] * (v1 - v0) * 0.001;
    POINT p;
    BOOL loaded = FALSE;
    // A level beyond the area's range is where the drawing stops.
    CToolChartPos pos;
    BOOL inRange = FALSE;
    if (a < 0 || !chart->ResolveAnchor(a, obj.nFreq, at.nDate, at.nTime, value, &pos, &inRange)) break;
    pos.dValue = value;
    loaded = chart->AnchorToViewPoint(a, &p, &pos, TRUE);
    // The levels rise steadily, so their values move one way from the first anchor. Once one is
    // neither loaded nor in range, the later ones lie further out still and the walk can end.
    if (!loaded && !inRange) break;
    const int y = p.y;
    const bool edge = y == area.top || y == area.top + 1 || y == area.bottom || y == area.bottom - 1;
    // With stopAtEdge, a row on the area's border ends the list. Level 0 is just skipped, because
    // the first anchor may sit on the border while the later levels run into the area.
    if (stopAtEdge && edge) {
      if (i == 0) continue;
      break;
    }
    // Neighbouring levels on one pixel row are listed once, under the first level's index. last
    // starts as kToolNoPoint, so the first row is kept.
    if (y == last) continue;
    rows.emplace_back(i, y);
    last = y;
  }
  return rows;
}

BOOL CFibRetracementTool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2,
                                    const RECT* area, BOOL xorMode) {
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(area);
  if (xorMode) {
    dc->SetROP2(R2_NOT);
    Line(dc, x1, y1, x2, y2);
    // The levels where the chart puts their values, past the area's edges too (the clip keeps
    // them inside), so that the set shown while dragging is the one the drop draws.
    for (const auto& [i, y] : LevelRows(chart, obj, *area, FALSE)) Line(dc, area->left, y, area->right, y);
    dc->RestoreDC(saved);
    return TRUE;
  }
  const std::vector<std::pair<int, int>> rows = LevelRows(chart, obj, *area, TRUE);
  const COLORREF colour = LineColorOf(chart, obj);
  CPen dotted(PS_DOT, 1, colour);
  CObjectLabelFont label(chart);
  if (CFont* font = label.Get()) dc->SelectObject(font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(colour);
  dc->SetBkColor(chart->GetSchemeColor(kColLabelBack));
  const BOOL rising = obj.anchors[0].dValue < obj.anchors[1].dValue;
  // A label stands in the font's height above its line: one outside the clip (a paint of a few
  // uncovered pixels) is neither formatted nor measured.
  RECT box;
  TEXTMETRIC tm{};
  // With an empty clip or no text metrics, clipped is false and both shortcuts below are off; the
  // test on the measured text then decides alone.
  const bool clipped = dc->GetClipBox(&box) != NULLREGION && dc->GetTextMetrics(&tm);
  int bound = area->top;
  for (size_t k = 0; k < rows.size(); ++k) {
    const int i = rows[k].first, y = rows[k].second;
    // Index 3 is level 500, the halfway line, and the one that is dotted.
    CPen* old = i == 3 ? dc->SelectObject(&dotted) : nullptr;
    Line(dc, area->left, y, area->right, y);
    if (old) dc->SelectObject(old);
    if (clipped && (y <= box.top || y - tm.tmHeight >= box.bottom)) {
      if (!rising) bound = y;
      continue;
    }
    // Room above the line: up to the next higher level (rising) or the level above (falling).
    const int room = rising ? (k + 1 < rows.size() ? rows[k + 1].second : area->top) : bound;
    // A label is the font's height tall: one that cannot fit is neither formatted nor measured.
    if (clipped && !(y - tm.tmHeight > area->top && y - tm.tmHeight > room && y >= area->top && y <= area->bottom)) {
      if (!rising) bound = y;
      continue;
    }
    // Its price and fraction above the line, when they fit.
    CString price;
    POINT at = {area->right - 1, y};
    const int a = chart->HitTestArea(&at, nullptr, FALSE);
    // The same formula as in LevelRows, so the price printed is that of the line beneath it.
    const double v = obj.anchors[0].dValue + kLevels[i] * (obj.anchors[1].dValue - obj.anchors[0].dValue) * 0.001;
    if (a >= 0 && chart->FormatAreaValue(a, v, &price)) {
      // The level's fraction as kLevels has it, in thousandths.
      static const char* const kFractions[9] = {"0", "0.236", "0.382", "0.500", "0.618", "1.000", "1.618", "2.618", "4.236"};
      CString label = price;
      label += " ( ";
      label += kFractions[i];
      label += ")";
      const CSize sz = dc->GetTextExtent(label);
      if (y - sz.cy > area->top && y - sz.cy > room && y >= area->top && y <= area->bottom)
        dc->TextOut(area->left + 1, y - sz.cy, label);
    }
    if (!rising) bound = y;
  }
  dc->RestoreDC(saved);
  return !rows.empty();
}

BOOL CFibRetracementTool::HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT, POINT, const RECT& area, POINT pt) {
  if (!Inside(area, pt)) return FALSE;
  for (const auto& [i, y] : LevelRows(chart, obj, area, FALSE))
    if (std::abs(y - pt.y) <= 2) return TRUE;
  return FALSE;
}

// ---- Gann fan ------------------------------------------------------------------------------

int CGannTool::FanLines(POINT a, POINT b, const RECT& area, POINT (*out)[2]) {
  // Cuts the area down to the quarter the drag points into, with the first point as its corner.
  // The added 1 keeps that point inside where it is the right or bottom border.
  RECT extent = area;
  if (a.x < b.x) extent.left = a.x;
  else extent.right = a.x + 1;
  if (a.y < b.y) extent.top = a.y;
  else extent.bottom = a.y + 1;
  const int dx = b.x - a.x, dy = b.y - a.y;
  // Nine directions, from steep to flat. A drag by (40, -40) gives (5, -40), (10, -40), (13, -40),
  // (20, -40), (40, -40) and then the flat ones (40, -5) to (40, -20).
  const int dirs[9][2] = {{dx / 8, dy}, {dx / 4, dy}, {dx / 3, dy}, {dx / 2, dy}, {dx, dy},
                          {dx, dy / 8}, {dx, dy / 4}, {dx, dy / 3}, {dx, dy / 2}};
  int n = 0;
  for (const auto& d : dirs) {
    // Integer division can leave no direction: a drag by (3, 0) makes the first two entries (0,
    // 0), so 7 lines remain. Callers must use the returned count, and out needs room for 9.
    if (d[0] == 0 && d[1] == 0) continue;
    POINT p = a, q = {a.x + d[0], a.y + d[1]};
    ExtendLineToRect(extent, &p, &q);
    // Keep the half of the line on the drag's side of the first point.
    const long along = static_cast<long>(q.x - a.x) * d[0] + static_cast<long>(q.y - a.y) * d[1];
    out[n][0] = a;
    // The product is negative when q lies against the drag, and then p is the end to keep.
    out[n][1] = along >= 0 ? q : p;
    ++n;
  }
  return n;
}

BOOL CGannTool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2,
                          const RECT* area, BOOL xorMode) {
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(area);
  if (xorMode) dc->SetROP2(R2_NOT);
  else dc->SetBkMode(TRANSPARENT);
  const RECT box = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) + 1};
  {
    // The dotted pen serves the box alone. It is swapped out before the block destroys it, so the
    // fan lines use the pen that was in the DC before. During feedback the DC's own pen draws
    // both.
    CPen dotted(PS_DOT, 1, LineColorOf(chart, obj));
    CPen* old = xorMode ? nullptr : dc->SelectObject(&dotted);
    CGdiObject* brush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&box);
    if (brush) dc->SelectObject(brush);
    if (old) dc->SelectObject(old);
  }
  POINT lines[9][2];
  const int n = FanLines({x1, y1}, {x2, y2}, *area, lines);
  for (int i = 0; i < n; ++i) Line(dc, lines[i][0].x, lines[i][0].y, lines[i][1].x, lines[i][1].y);
  dc->RestoreDC(saved);
  return TRUE;
}

BOOL CGannTool::HitShape(CToolPaneBase*, const CToolObject&, POINT a, POINT b, const RECT& area, POINT pt) {
  if (!Inside(area, pt)) return FALSE;
  const RECT box = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y) + 1};
  const bool inBox = pt.x >= box.left && pt.x < box.right && pt.y >= box.top && pt.y < box.bottom;
  const bool inInner = pt.x >= box.left + 1 && pt.x < box.right - 1 && pt.y >= box.top + 1 && pt.y < box.bottom - 1;
  // The box counts on its one-pixel outline, not its inside. For points (10, 10) and (20, 20) the
  // outline runs over columns 10 to 19 and rows 10 to 20, as Rectangle leaves out the right and
  // bottom borders.
  if (inBox && !inInner) return TRUE;
  // Each line's region stays inside the part of the area the fan spreads into.
  RECT extent = area;
  if (a.x < b.x) extent.left = a.x;
  else extent.right = a.x + 1;
  if (a.y < b.y) extent.top = a.y;
  else extent.bottom = a.y + 1;
  if (!Inside(extent, pt)) return FALSE;
  POINT lines[9][2];
  const int n = FanLines(a, b, area, lines);
  for (int i = 0; i < n; ++i)
    if (InSegmentRegion(lines[i][0], lines[i][1], pt.x, pt.y)) return TRUE;
  return FALSE;
}

// ---- Regression channel --------------------------------------------------------------------

int CLRATool::OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) {
  // The channel belongs to the main chart: over a sub-chart the tool is not there at all
  // (no press, no tracking), unless a drag begun in the main chart goes on.
  POINT pt = {x, y};
  if (!chart->IsToolCapturing() && chart->HitTestArea(&pt, nullptr, FALSE) != 0) return kToolNotHandled;
  return CDrawingTool::OnMouseMsg(chart, message, flags, x, y);
}

int CLRATool::OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) {
  // A key message brings no position, so the mouse pointer's place decides whether the main chart,
  // area 0, is meant.
  POINT pt;
  ::GetCursorPos(&pt);
  chart->ScreenToClient(&pt);
  if (chart->HitTestArea(&pt, nullptr, FALSE) != 0) return kToolNotHandled;
  return CDrawingTool::OnKeyMsg(chart, message, key, repeat, flags);
}

// A channel whose range is partly scrolled out of the area is neither drawn nor hit: its fit
// would stand on the visible bars only.
BOOL CLRATool::WithinArea(POINT a, POINT b, const RECT& area) {
  // Both borders count here, the right one too, unlike in Inside.
  return a.x >= area.left && a.x <= area.right && b.x >= area.left && b.x <= area.right;
}

BOOL CLRATool::ComputeChannel(CToolPaneBase* chart, POINT a, POINT b, const RECT& area, Channel* out) {
  // The walk goes from left to right, so a drag made leftwards is turned round first.
  if (a.x > b.x) std::swap(a, b);
  const int step = chart->GetBarWidth();
  if (step < 1) return FALSE;
  std::vector<POINT> close, high, low;
  int lastBar = -2147483647;
  CToolChartPos end;
  POINT e = b;
  if (!chart->PointToAnchor(0, &e, &end)) return FALSE;
  // One step per bar width, with half a bar of slack for a start off the bars' rhythm: from 100 to
  // 121 in steps of 8 the walk visits 100, 108, 116 and also 124, which 121 alone would cut off.
  for (int x = a.x; x < area.right && x <= b.x + step / 2; x += step) {
    POINT p = {x, a.y};
    CToolChartPos pos;
    // Two steps can land on one bar; lastBar lets a bar in once, so none weighs double in the fit.
    if (!chart->PointToAnchor(0, &p, &pos) || pos.nBar <= lastBar) continue;
    // The slack may reach the bar after the range's last one, which must not join the fit.
    if (pos.nBar > end.nBar) break;
    lastBar = pos.nBar;
    // Indexes into anBarValue, which holds open, high, low, close: so close, high, low, in the
    // order of series.
    const int idx[3] = {3, 1, 2};
    std::vector<POINT>* series[3] = {&close, &high, &low};
    for (int s = 0; s < 3; ++s) {
      CToolChartPos v = pos;
      v.dValue = pos.anBarValue[idx[s]];
      POINT q;
      chart->AnchorToViewPoint(0, &q, &v, TRUE);
      series[s]->push_back(q);
    }
  }
  const size_t n = close.size();
  // A line needs two bars; a single one leaves the slope undefined, and n - 1 below would be 0.
  if (n < 2) return FALSE;
  double mx = 0, my = 0;
  for (const POINT& p : close) {
    mx += p.x;
    my += p.y;
  }
  // Least squares over the closes in client pixels, not prices, so the slope is pixels down per
  // pixel right. Closes at (0, 10), (10, 20) and (20, 30) give cov 100 and var 100, so slope 1 and
  // intercept 10.
  mx /= n;
  my /= n;
  double cov = 0, var = 0;
  for (const POINT& p : close) {
    cov += (p.y - my) * (p.x - mx);
    var += (p.x - mx) * (p.x - mx);
  }
  cov /= static_cast<double>(n - 1);
  var /= static_cast<double>(n - 1);
  if (var == 0) return FALSE;
  out->slope = cov / var;
  out->intercept = my - out->slope * mx;
  auto across = [&](double intercept, POINT* seg) {
    seg[0] = {area.left, static_cast<int>(intercept + out->slope * area.left)};
    seg[1] = {area.right, static_cast<int>(intercept + out->slope * area.right)};
  };
  const BOOL bounds = chart->UsesHighLowBounds();
  const std::vector<POINT>& up = bounds ? high : close;
  const std::vector<POINT>& down = bounds ? low : close;
  size_t iu = 0, id = 0;
  // Finds the bars furthest above and below the fitted line. y grows downwards, so the upper
  // border has the smallest y - slope * x: with slope 1, points (0, 8), (10, 15) and (20, 29) give
  // 8, 5 and 9, and the upper line starts from 5.
  for (size_t i = 1; i < n; ++i) {
    if (up[i].y - out->slope * up[i].x < up[iu].y - out->slope * up[iu].x) iu = i;
    if (down[i].y - out->slope * down[i].x > down[id].y - out->slope * down[id].x) id = i;
  }
  across(out->intercept, out->lines[0]);
  across(up[iu].y - out->slope * up[iu].x, out->lines[1]);
  across(down[id].y - out->slope * down[id].x, out->lines[2]);
  out->firstX = close.front().x;
  out->lastX = close.back().x;
  return TRUE;
}

BOOL CLRATool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2,
                         const RECT* area, BOOL xorMode) {
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(area);
  if (xorMode) {
    // The band of the bars dragged over.
    RECT band = {std::min(x1, x2), area->top, std::max(x1, x2) + 1, area->bottom};
    // Inverting the same band twice brings the pixels back, so the feedback can be taken away by
    // drawing it again.
    dc->InvertRect(&band);
    dc->RestoreDC(saved);
    return TRUE;
  }
  Channel c;
  if (!WithinArea({x1, y1}, {x2, y2}, *area) || !ComputeChannel(chart, {x1, y1}, {x2, y2}, *area, &c)) {
    dc->RestoreDC(saved);
    return FALSE;
  }
  dc->SetBkMode(TRANSPARENT);
  for (const auto& seg : c.lines) Line(dc, seg[0].x, seg[0].y, seg[1].x, seg[1].y);
  CPen dotted(PS_DOT, 1, LineColorOf(chart, obj));
  // Selected after the three channel lines, which keep the object's pen; RestoreDC takes it out
  // before it is destroyed.
  dc->SelectObject(&dotted);
  Line(dc, c.firstX, area->top, c.firstX, area->bottom);
  Line(dc, c.lastX, area->top, c.lastX, area->bottom);
  dc->RestoreDC(saved);
  return TRUE;
}

BOOL CLRATool::HitShape(CToolPaneBase* chart, const CToolObject&, POINT a, POINT b, const RECT& area, POINT pt) {
  if (!Inside(area, pt) || !WithinArea(a, b, area)) return FALSE;
  Channel c;
  if (!ComputeChannel(chart, a, b, area, &c)) return FALSE;
  for (const auto& seg : c.lines)
    if (IsNearSegment(seg[0], seg[1], pt.x, pt.y)) return TRUE;
  // The dotted lines at the first and last bar count as well, two pixels either side.
  return std::abs(pt.x - c.firstX) < 3 || std::abs(pt.x - c.lastX) < 3;
}

// ---- Rectangles and circles ----------------------------------------------------------------

BOOL CShapeTool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2,
                           const RECT* area, BOOL xorMode) {
  // A rectangle without width or height, or a circle of one point, is not drawn.
  if (!chart || !dc || (m_nType == kToolRect ? x1 == x2 || y1 == y2 : x1 == x2 && y1 == y2)) return FALSE;
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(area);
  // Rectangle and Ellipse leave out the right and bottom borders, so the added 1 makes corners at
  // 10 and 20 cover pixels 10 to 20.
  const RECT r = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  // Declared outside the branch so that the brush outlives the drawing and is destroyed after
  // RestoreDC has deselected it.
  CBrush fill;
  if (xorMode) {
    dc->SetROP2(R2_NOT);
    dc->SelectStockObject(NULL_BRUSH);
  } else {
    // A fill of -1 is scheme colour 0 (a new shape gets its type's fill when committed).
    fill.CreateSolidBrush(obj.crFill != static_cast<COLORREF>(-1) ? obj.crFill : chart->GetSchemeColor(0));
    dc->SelectObject(&fill);
  }
  // The feedback of both is the inverted rectangle through the two points.
  if (m_nType == kToolRect || xorMode) dc->Rectangle(&r);
  else dc->Ellipse(&r);
  dc->RestoreDC(saved);
  return TRUE;
}

BOOL CShapeTool::HitShape(CToolPaneBase*, const CToolObject&, POINT a, POINT b, const RECT& area, POINT pt) {
  if (!Inside(area, pt)) return FALSE;
  // The shape as it is drawn: the rectangle through the two points, its outline included, or
  // the ellipse inscribed in it.
  const RECT r = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
  if (m_nType == kToolRect) return Inside(r, pt);
  // Windows works out the ellipse as a region, so its whole inside counts as a hit. The region
  // belongs to this method and is deleted before returning.
  HRGN rgn = ::CreateEllipticRgnIndirect(&r);
  const BOOL in = rgn && ::PtInRegion(rgn, pt.x, pt.y);
  if (rgn) ::DeleteObject(rgn);
  return in;
}

// ---- Arrows -------------------------------------------------------------------

void CMarkTool::ArrowPolygon(CToolPaneBase* chart, POINT at, POINT (*out)[7]) const {
  // The size is the bar width of the chart's settings (2 without them): the tip 2c from the
  // anchor, the head's base c from it, the shaft c wide and reaching c beyond the anchor.
  const int width = chart->GetSettingsBarWidth();
  const int c = width > 0 ? width : 2, d = c / 2;
  // With an up arrow at (100, 100) and c 4, the tip is at y 92, the head's base at 96 from x 96 to
  // 104, and the shaft runs from x 98 to 102 down to y 104. A width of 1 makes d 0, so the shaft
  // shrinks to a line.
  const int s = m_nType == kToolArrowUp ? -1 : 1;  // the tip's side
  const int a = at.x, b = at.y;
  const POINT pts[7] = {{a, b + s * 2 * c}, {a - c, b + s * c}, {a - d, b + s * c}, {a - d, b - s * c},
                        {a + d, b - s * c}, {a + d, b + s * c}, {a + c, b + s * c}};
  std::copy(pts, pts + 7, *out);
}

BOOL CMarkTool::DrawShape(CToolPaneBase* chart, const CToolObject&, CDC* dc, int x1, int y1, int, int, const RECT* area,
                          BOOL xorMode) {
  if (!dc) return FALSE;
  POINT pts[7];
  ArrowPolygon(chart, {x1, y1}, &pts);
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(area);
  const COLORREF colour = chart->GetSchemeColor(m_nType == kToolArrowUp ? kColArrowUp : kColArrowDown);
  CBrush fill(colour);
  CPen pen(PS_SOLID, 1, colour);
  // The feedback inverts the whole arrow, its inside too, with the DC's pen.
  dc->SelectObject(&fill);
  if (xorMode) {
    dc->SetROP2(R2_NOT);
  } else {
    dc->SelectObject(&pen);
    dc->SetROP2(R2_COPYPEN);
  }
  dc->Polygon(pts, 7);
  dc->RestoreDC(saved);
  return TRUE;
}

void CMarkTool::DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn*) {
  POINT pt;
  RECT area;
  // No ObjectPen is needed, as DrawShape selects a pen and brush of its own and clips to the area
  // itself.
  if (!ObjectPoints(chart, obj, 1, &pt, &area, nullptr)) return;
  DrawShape(chart, obj, dc, pt.x, pt.y, pt.x, pt.y, &area, FALSE);
}

BOOL CMarkTool::HitShape(CToolPaneBase* chart, const CToolObject&, POINT a, POINT, const RECT& area, POINT pt) {
  if (!Inside(area, pt)) return FALSE;
  POINT pts[7];
  ArrowPolygon(chart, a, &pts);
  // The same seven points as the drawing, so a click counts on the arrow's head and shaft but not
  // beside the shaft.
  HRGN rgn = ::CreatePolygonRgn(pts, 7, ALTERNATE);
  const BOOL in = rgn && ::PtInRegion(rgn, pt.x, pt.y);
  if (rgn) ::DeleteObject(rgn);
  return in;
}

// ---- Eraser --------------------------------------------------------------------------------

int CEraserTool::OnMouseMsg(CToolPaneBase* chart, UINT message, UINT, int x, int y) {
  if (message != WM_LBUTTONDOWN) return kToolNotHandled;
  POINT pt = {x, y};
  m_nArea = chart->HitTestArea(&pt, nullptr, FALSE);
  if (m_nArea < 0) return kToolNotHandled;
  chart->EraseObjects(m_nArea, &pt, FALSE, FALSE);
  return kToolHandled;
}

int CEraserTool::OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT, UINT) {
  // 13 and 32 erase at the pointer, 37 to 40 move it; other keys go unhandled.
  if (key != 13 && key != 32 && (key < 37 || key > 40)) return kToolNotHandled;
  // The press was already dealt with as WM_KEYDOWN, so its character message is just taken and
  // does nothing more.
  if (message == WM_CHAR) return kToolHandled;
  if (message != WM_KEYDOWN) return kToolNotHandled;
  RECT all;
  POINT pt;
  ::GetCursorPos(&pt);
  chart->ScreenToClient(&pt);
  // Outside the chart's areas the key is still taken, but nothing is erased or moved.
  if (!chart->GetAreaRect(&all, -1) || !Inside(all, pt)) return kToolHandled;
  if (key == 13 || key == 32) {
    m_nArea = chart->HitTestArea(&pt, nullptr, FALSE);
    if (m_nArea >= 0) chart->EraseObjects(m_nArea, &pt, FALSE, FALSE);
    return kToolHandled;
  }
  // keyDown, when set, answers in place of the keyboard. GetAsyncKeyState is negative while the
  // key is held, as its top bit is then set.
  const BOOL ctrl = CDrawToolMgr::keyDown ? CDrawToolMgr::keyDown(VK_CONTROL) : ::GetAsyncKeyState(VK_CONTROL) < 0;
  const int n = ctrl ? 3 : 1;
  // The steps are client pixels, 3 with Ctrl and 1 without: left, up, right, down.
  if (key == 37) pt.x -= n;
  if (key == 38) pt.y -= n;
  if (key == 39) pt.x += n;
  if (key == 40) pt.y += n;
  // Keeps the pointer on the areas. right is exclusive, so with right 400 the furthest x is 399;
  // at 400 the Inside test above would refuse the next key.
  pt.x = std::clamp(pt.x, static_cast<int>(all.left), static_cast<int>(all.right) - 1);
  pt.y = std::clamp(pt.y, static_cast<int>(all.top), static_cast<int>(all.bottom) - 1);
  chart->ClientToScreen(&pt);
  ::SetCursorPos(pt.x, pt.y);
  return kToolHandled;
}
