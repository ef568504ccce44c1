// The drawing calls: lines and curves through the current position, and the closed shapes
// (outlined with the pen, filled with the brush).
//
// GDI's rules kept here: a line leaves out its last point; a shape's box excludes its right and
// bottom edges; with a null pen the filled area is one pixel smaller on the right and bottom;
// a wide pen centres on the outline unless it is PS_INSIDEFRAME.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_private.h"

namespace {

using Spans = std::vector<GdiRegion::Span>;

// A logical box as a normalised device box (right/bottom exclusive).
RECT DevBox(GdiDC* dc, int l, int t, int r, int b) {
  // Either the caller or a negative scale can reverse the corners, so they are ordered after
  // mapping, not before.
  POINT a = GdiToDevice(dc, l, t), c = GdiToDevice(dc, r, b);
  return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// Moves a device box to surface coordinates by adding the DC's origin. The GdiRaster calls here
// take surface coordinates, while the path calls and GdiDrawPolyline take device coordinates, so
// the two must not be mixed.
RECT ToSurface(GdiDC* dc, RECT r) {
  return RECT{r.left + dc->originX, r.top + dc->originY, r.right + dc->originX, r.bottom + dc->originY};
}

void SortSpans(Spans& s) {
  std::sort(s.begin(), s.end(),
            [](const GdiRegion::Span& a, const GdiRegion::Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
}

void RowSpans(const GdiRowShape& s, Spans& out) {
  for (int y = s.top; y < s.bottom; ++y) {
    int i = y - s.top;
    if (s.x0[i] < s.x1[i]) out.push_back(GdiRegion::Span{y, s.x0[i], s.x1[i]});
  }
}

// out = rows of a minus rows of b (both one span per row).
void RingSpans(const GdiRowShape& a, const GdiRowShape& b, Spans& out) {
  for (int y = a.top; y < a.bottom; ++y) {
    int i = y - a.top;
    int x0 = a.x0[i], x1 = a.x1[i];
    if (x0 >= x1) continue;
    // Rows that b lacks are kept whole; they form the top and bottom of the ring. The test also
    // guards the index into b's rows below.
    if (!b.Has(y)) {
      out.push_back(GdiRegion::Span{y, x0, x1});
      continue;
    }
    int j = y - b.top;
    // The hole is cut to a's row, so a row 0..10 with a hole 3..7 yields 0..3 and 7..10. A hole
    // that is empty or lies outside the row leaves it whole.
    int i0 = std::max(x0, b.x0[j]), i1 = std::min(x1, b.x1[j]);
    if (i0 >= i1) {
      out.push_back(GdiRegion::Span{y, x0, x1});
      continue;
    }
    if (x0 < i0) out.push_back(GdiRegion::Span{y, x0, i0});
    if (i1 < x1) out.push_back(GdiRegion::Span{y, i1, x1});
  }
}

// Gives the rows worth scanning, or false for an empty clip, in which case lo and hi are not set.
// The extra row on each side matters to GdiShapeOutline, which treats the first and last scanned
// rows as all outline: with a clip starting at row 100 that false outline falls on row 99 and is
// clipped away.
bool ClipRows(GdiDC* dc, int& lo, int& hi) {
  const GdiRegion& c = GdiGetClip(dc);
  if (c.IsEmpty()) return false;
  lo = c.Box().top - 1;
  hi = c.Box().bottom + 1;
  return true;
}

// Whether the arc direction is counter-clockwise on the screen.
bool ScreenCCW(GdiDC* dc) {
  if (!dc->xformValid) GdiUpdateXform(dc);
  bool ccw = dc->st.arcDirection == AD_COUNTERCLOCKWISE;
  // Mirroring one axis reverses the direction of travel on the screen; mirroring both is a half
  // turn and leaves it as it was.
  if (!dc->xformIdentityScale && (dc->sx < 0) != (dc->sy < 0)) ccw = !ccw;
  return ccw;
}

// The angular range of an arc, in math angles (y up) around the box centre.
struct ArcRange {
  double cx, cy;
  double start, span;  // counter-clockwise from start over span (0 < span <= 2 pi)
  bool In(double px, double py) const {
    // Surface y grows downwards, so it is negated to get an angle that grows counter-clockwise.
    double a = std::atan2(-(py - cy), px - cx);
    // Both angles lie within -pi..pi, so adding 4 pi keeps the operand of fmod positive. With
    // start at 170 degrees and the point at -170, -340 + 720 = 380 gives 20 degrees into the
    // sweep.
    double d = std::fmod(a - start + 4 * M_PI, 2 * M_PI);
    // The small tolerance keeps a point on the end radial from being lost to rounding.
    return d <= span + 1e-12;
  }
  bool InPixel(int x, int y) const { return In(x + 0.5, y + 0.5); }
};

ArcRange MakeRange(const RECT& box, POINT ps, POINT pe, bool ccw) {
  ArcRange r;
  r.cx = (box.left + box.right) / 2.0;
  r.cy = (box.top + box.bottom) / 2.0;
  double as = std::atan2(-(ps.y - r.cy), ps.x - r.cx);
  double ae = std::atan2(-(pe.y - r.cy), pe.x - r.cx);
  // A clockwise sweep from ps to pe covers the same angles as a counter-clockwise one from pe to
  // ps, so only one direction is handled from here on.
  if (!ccw) std::swap(as, ae);
  r.start = as;
  r.span = std::fmod(ae - as + 4 * M_PI, 2 * M_PI);
  // Coinciding radials mean the whole ellipse, not an empty arc.
  if (r.span < 1e-12) r.span = 2 * M_PI;
  return r;
}

// The outline pixel where a radial from the centre meets the ellipse of box.
POINT RadialEnd(const RECT& box, POINT p) {
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  double vx = p.x - cx, vy = p.y - cy;
  // q is 1 on the ellipse and grows with the square of the distance from the centre, so dividing
  // by its root lands on the curve. With rx 10 and a point 20 to the right, q is 4, t is 0.5 and
  // the result is 10 to the right. A point at the centre has no direction and stays there.
  double q = (rx > 0 ? vx * vx / (rx * rx) : 0) + (ry > 0 ? vy * vy / (ry * ry) : 0);
  double t = q > 0 ? 1 / std::sqrt(q) : 0;
  double x = cx + vx * t, y = cy + vy * t;
  LONG ix = static_cast<LONG>(std::floor(x)), iy = static_cast<LONG>(std::floor(y));
  // The right and bottom edges are exclusive, so a point exactly on them is pulled back to the
  // last pixel. The inner max keeps the bounds of clamp in order for an empty box.
  ix = std::clamp<LONG>(ix, box.left, std::max(box.left, box.right - 1));
  iy = std::clamp<LONG>(iy, box.top, std::max(box.top, box.bottom - 1));
  return POINT{ix, iy};
}

// With range set, chordSide is not read and may be null; with range null, chordSide must hold the
// chord's start point followed by its direction.
void FilterSpans(const Spans& in, Spans& out, const ArcRange* range, double chordSide[4]) {
  // Keeps the pixels of the spans that are inside the angular range (pie) or on the arc side of
  // the chord (chord), pixel by pixel, merging runs back into spans.
  for (const auto& s : in) {
    int runStart = INT_MIN;
    // The loop runs one step past the span, where keep stays false, so a run reaching the end of
    // the span is closed too.
    for (int x = s.x0; x <= s.x1; ++x) {
      bool keep = false;
      if (x < s.x1) {
        if (range) {
          keep = range->InPixel(x, s.y);
        } else {
          double px = x + 0.5, py = s.y + 0.5;
          // The sign tells the side of the chord, given that it runs from the start to the end of
          // the counter-clockwise sweep. From (10,0) to (0,-10), the point (8,-8) near the arc
          // gives 80 - 20 = 60 and is kept, while the centre gives -100 and is dropped.
          double cross = chordSide[2] * (py - chordSide[1]) - chordSide[3] * (px - chordSide[0]);
          keep = cross >= 0;
        }
      }
      if (keep && runStart == INT_MIN) runStart = x;
      if (!keep && runStart != INT_MIN) {
        out.push_back(GdiRegion::Span{s.y, runStart, x});
        runStart = INT_MIN;
      }
    }
  }
}

enum class Curve { Ellipse, Arc, Pie, Chord };

// Ellipse, Arc, Pie and Chord share the drawing: the outline (1-pixel boundary or a wide ring),
// restricted to the arc's range, and the interior, restricted to the sector or segment.
BOOL DrawCurve(HDC hdc, Curve kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool roundRect = false,
               int ew = 0, int eh = 0) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return FALSE;
  RECT box = DevBox(dc, l, t, r, b);
  POINT ps = GdiToDevice(dc, xs, ys), pe = GdiToDevice(dc, xe, ye);
  bool ccw = ScreenCCW(dc);
  // An open path records the shape in device coordinates and paints nothing, so this comes before
  // the origin is added and before the surface is needed.
  if (GdiPathOpen(dc)) {
    std::vector<POINT> pts;
    if (roundRect) {
      // The corner size is capped at the box so that opposite corners cannot overlap.
      int cw = std::min<int>(std::abs(GdiScaleLengthX(dc, ew)), box.right - box.left);
      int ch = std::min<int>(std::abs(GdiScaleLengthY(dc, eh)), box.bottom - box.top);
      double L = box.left, T = box.top, R = box.right, B = box.bottom;
      // Appends a quarter of a corner ellipse to pts. The four calls go counter-clockwise round
      // the box, so the polygon's own edges between one arc's end and the next arc's start form
      // the straight sides.
      auto corner = [&](double cl, double ct, double sx, double sy, double ex, double ey) {
        GdiFlattenArc(cl, ct, cl + cw, ct + ch, sx, sy, ex, ey, true, false, pts);
      };
      corner(R - cw, T, R, T + ch / 2.0, R - cw / 2.0, T);      // top right
      corner(L, T, L + cw / 2.0, T, L, T + ch / 2.0);           // top left
      corner(L, B - ch, L, B - ch / 2.0, L + cw / 2.0, B);      // bottom left
      corner(R - cw, B - ch, R - cw / 2.0, B, R, B - ch / 2.0); // bottom right
      GdiPathAddPolygon(dc, pts.data(), static_cast<int>(pts.size()));
      return TRUE;
    }
    bool full = kind == Curve::Ellipse;
    if (full) {
      ps = POINT{box.right, (box.top + box.bottom) / 2};
      pe = ps;
    }
    GdiFlattenArc(box.left, box.top, box.right, box.bottom, ps.x, ps.y, pe.x, pe.y, full || ccw, true, pts);
    // The centre is added as a last vertex, so closing the polygon draws both radii. A chord needs
    // no extra point, as closing it joins the arc's two ends.
    if (kind == Curve::Pie) pts.push_back(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    if (kind == Curve::Arc) {
      // An arc stays an open figure, so it is added as a move and lines instead of a polygon.
      if (!pts.empty()) GdiPathMoveTo(dc, pts[0]);
      for (size_t i = 1; i < pts.size(); ++i) GdiPathLineTo(dc, pts[i]);
    } else {
      GdiPathAddPolygon(dc, pts.data(), static_cast<int>(pts.size()));
    }
    return TRUE;
  }
  // An empty box or a DC without a surface counts as success with nothing to paint.
  if (box.right == box.left || box.bottom == box.top || !dc->surface) return TRUE;
  // From here on the box and the radial points are in surface coordinates.
  box = ToSurface(dc, box);
  ps.x += dc->originX;
  ps.y += dc->originY;
  pe.x += dc->originX;
  pe.y += dc->originY;
  int lo, hi;
  if (!ClipRows(dc, lo, hi)) return TRUE;

  GdiPenInfo pen;
  GdiPenSetup(dc, &pen);
  GdiPaint brush;
  if (kind != Curve::Arc) GdiBrushPaint(dc, nullptr, &brush);
  int cw = roundRect ? GdiScaleLengthX(dc, ew) : 0;
  int ch = roundRect ? GdiScaleLengthY(dc, eh) : 0;
  auto scan = [&](int L, int T, int R, int B, int cwx, int chy, GdiRowShape& out) {
    if (roundRect)
      GdiScanRoundRect(L, T, R, B, cwx, chy, out, lo, hi);
    else
      GdiScanEllipse(L, T, R, B, out, lo, hi);
  };

  thread_local GdiRowShape outer, inner;
  thread_local Spans outline, inside, tmp;
  // These buffers still hold the previous curve drawn on this thread.
  outline.clear();
  inside.clear();
  ArcRange range = MakeRange(box, ps, pe, ccw);
  POINT es = RadialEnd(box, ps), ee = RadialEnd(box, pe);
  // Must match the swap inside MakeRange; otherwise the chord test would keep the wrong side.
  if (!ccw) std::swap(es, ee);  // es: where the counter-clockwise sweep starts
  bool wide = !pen.none && !pen.cosmetic;
  if (pen.none) {
    // With no pen the whole shape counts as interior and the outline stays empty.
    scan(box.left, box.top, box.right - 1, box.bottom - 1, cw, ch, outer);
    RowSpans(outer, inside);
  } else if (!wide) {
    scan(box.left, box.top, box.right, box.bottom, cw, ch, outer);
    GdiShapeOutline(outer, outline, &inside);
  } else {
    int w = pen.width;
    // Splits the pen's width around the outline pixel; an even width puts the extra pixel outside.
    // For width 4, a is 2 and c is 1, so a box 10..20 gets outer edges 8..21 and inner edges
    // 12..17: bands of four pixels around pixels 10 and 19.
    int a = pen.insideFrame ? 0 : w / 2, c = pen.insideFrame ? 0 : w - 1 - w / 2;
    RECT ob{box.left - a, box.top - a, box.right + c, box.bottom + c};
    RECT ib{ob.left + w, ob.top + w, ob.right - w, ob.bottom - w};
    // For a centred pen the outer box is w - 1 wider than the shape's box and the inner one w + 1
    // narrower. The corner sizes change by the same amounts, so the straight sides keep their
    // length.
    scan(ob.left, ob.top, ob.right, ob.bottom, cw + w - 1, ch + w - 1, outer);
    if (ib.left < ib.right && ib.top < ib.bottom) {
      scan(ib.left, ib.top, ib.right, ib.bottom, std::max(0, cw - w - 1), std::max(0, ch - w - 1), inner);
    } else {
      // The pen covers the whole shape. The inner rows must be emptied by hand, since no scan
      // replaces those of an earlier curve.
      inner.top = inner.bottom = 0;
      inner.x0.clear();
      inner.x1.clear();
    }
    RingSpans(outer, inner, outline);
    RowSpans(inner, inside);
  }
  // Restrict to the curve's part.
  double chord[4] = {static_cast<double>(es.x) + 0.5, static_cast<double>(es.y) + 0.5,
                     static_cast<double>(ee.x - es.x), static_cast<double>(ee.y - es.y)};
  // An arc's interior is not filtered because it is never painted.
  if (kind == Curve::Pie || kind == Curve::Arc) {
    tmp.clear();
    FilterSpans(outline, tmp, &range, nullptr);
    outline.swap(tmp);
    if (kind == Curve::Pie) {
      tmp.clear();
      FilterSpans(inside, tmp, &range, nullptr);
      inside.swap(tmp);
    }
  } else if (kind == Curve::Chord) {
    tmp.clear();
    // The curved outline is cut by angle, but the interior by the chord's line, since the segment
    // is not the same area as the sector.
    FilterSpans(outline, tmp, &range, nullptr);
    outline.swap(tmp);
    tmp.clear();
    FilterSpans(inside, tmp, nullptr, chord);
    inside.swap(tmp);
  }
  if (kind != Curve::Arc) {
    SortSpans(inside);
    // The fill goes down before the pen, because the straight edges of pies and chords run over
    // filled pixels.
    GdiRasterSpans(dc, brush, inside);
  }
  if (pen.none) return TRUE;
  if (pen.cosmetic && pen.style.styled && kind == Curve::Ellipse && !roundRect) {
    // A styled outline follows the curve so the dashes run along it.
    std::vector<POINT> pts;
    // These points name pixels, so the last column and row are right - 1 and bottom - 1.
    GdiFlattenArc(box.left, box.top, box.right - 1, box.bottom - 1, box.right - 1, (box.top + box.bottom) / 2,
                  box.right - 1, (box.top + box.bottom) / 2, true, true, pts);
    for (POINT& p : pts) {
      p.x -= dc->originX;
      p.y -= dc->originY;
    }
    GdiDrawPolyline(dc, pen, pts.data(), static_cast<int>(pts.size()), true);
    return TRUE;
  }
  SortSpans(outline);
  GdiRasterSpans(dc, pen.paint, outline);
  // The straight edges of pies and chords.
  POINT c{static_cast<LONG>(std::floor(range.cx)), static_cast<LONG>(std::floor(range.cy))};
  auto dev = [dc](POINT p) { return POINT{p.x - dc->originX, p.y - dc->originY}; };
  if (kind == Curve::Pie) {
    // Runs from one end through the centre to the other as an open polyline, so no line is drawn
    // from es back to ee.
    POINT line[3] = {dev(ee), dev(c), dev(es)};
    GdiDrawPolyline(dc, pen, line, 3, false);
  } else if (kind == Curve::Chord) {
    POINT line[2] = {dev(ee), dev(es)};
    GdiDrawPolyline(dc, pen, line, 2, false);
  }
  return TRUE;
}

thread_local std::vector<POINT> t_dev;

// The result points into a buffer shared by the whole thread and is valid only until the next
// call; a caller that needs the points longer must copy them.
const POINT* ToDevice(GdiDC* dc, const POINT* pts, int n) {
  t_dev.resize(n);
  for (int i = 0; i < n; ++i) t_dev[i] = GdiToDevice(dc, pts[i].x, pts[i].y);
  return t_dev.data();
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->st.curPos;
  dc->st.curPos = POINT{x, y};
  // The DC keeps its position in logical units, while the path is given device points.
  if (GdiPathOpen(dc)) GdiPathMoveTo(dc, GdiToDevice(dc, x, y));
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !lppt) return FALSE;
  *lppt = dc->st.curPos;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return FALSE;
  // The stored position is mapped only now, so a transform changed since the last move also shifts
  // the start of this line. With a path open only the end point is added, as the path already
  // holds its own current point.
  POINT pts[2] = {GdiToDevice(dc, dc->st.curPos.x, dc->st.curPos.y), GdiToDevice(dc, x, y)};
  if (GdiPathOpen(dc)) {
    GdiPathLineTo(dc, pts[1]);
  } else {
    GdiPenInfo pen;
    GdiPenSetup(dc, &pen);
    GdiDrawPolyline(dc, pen, pts, 2, false);
  }
  dc->st.curPos = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !apt || cpt < 2) return FALSE;
  const POINT* d = ToDevice(dc, apt, cpt);
  if (GdiPathOpen(dc)) {
    GdiPathMoveTo(dc, d[0]);
    for (int i = 1; i < cpt; ++i) GdiPathLineTo(dc, d[i]);
    return TRUE;
  }
  GdiPenInfo pen;
  GdiPenSetup(dc, &pen);
  GdiDrawPolyline(dc, pen, d, cpt, false);
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !apt) return FALSE;
  // Succeeds without moving the position, and keeps cpt - 1 below from wrapping around.
  if (cpt == 0) return TRUE;
  thread_local std::vector<POINT> d;
  d.resize(cpt + 1);
  // Slot 0 holds the current position, so the given points start at index 1 and the buffer needs
  // cpt + 1 entries.
  d[0] = GdiToDevice(dc, dc->st.curPos.x, dc->st.curPos.y);
  for (DWORD i = 0; i < cpt; ++i) d[i + 1] = GdiToDevice(dc, apt[i].x, apt[i].y);
  if (GdiPathOpen(dc)) {
    for (DWORD i = 1; i <= cpt; ++i) GdiPathLineTo(dc, d[i]);
  } else {
    GdiPenInfo pen;
    GdiPenSetup(dc, &pen);
    GdiDrawPolyline(dc, pen, d.data(), static_cast<int>(cpt + 1), false);
  }
  // The new position is the last point as given, in logical units, not its device form.
  dc->st.curPos = apt[cpt - 1];
  return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !apt || !asz) return FALSE;
  // Every count is checked before the first line is drawn, so a bad one leaves nothing half done.
  for (DWORD i = 0; i < csz; ++i)
    if (asz[i] < 2) return FALSE;
  size_t base = 0;
  for (DWORD i = 0; i < csz; ++i) {
    Polyline(hdc, apt + base, static_cast<int>(asz[i]));
    base += asz[i];
  }
  return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return DrawCurve(hdc, Curve::Arc, l, t, r, b, xs, ys, xe, ye);
}

BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return FALSE;
  // A line from the current position to the start of the arc, the arc, and the current
  // position moves to the arc's end.
  RECT box = DevBox(dc, l, t, r, b);
  // The radial points only give directions; the arc's real ends are where they meet the ellipse,
  // found here in device pixels.
  POINT ps = RadialEnd(box, GdiToDevice(dc, xs, ys)), pe = RadialEnd(box, GdiToDevice(dc, xe, ye));
  // LineTo takes logical units, so the start point has to be mapped back.
  POINT lps = GdiToLogical(dc, ps.x, ps.y);
  LineTo(hdc, lps.x, lps.y);
  DrawCurve(hdc, Curve::Arc, l, t, r, b, xs, ys, xe, ye);
  dc->st.curPos = GdiToLogical(dc, pe.x, pe.y);
  return TRUE;
}

// The zeros stand for radials, which do not restrict a full ellipse.
BOOL Ellipse(HDC hdc, int l, int t, int r, int b) { return DrawCurve(hdc, Curve::Ellipse, l, t, r, b, 0, 0, 0, 0); }

BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return DrawCurve(hdc, Curve::Pie, l, t, r, b, xs, ys, xe, ye);
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return DrawCurve(hdc, Curve::Chord, l, t, r, b, xs, ys, xe, ye);
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
  // Drawn as an Ellipse kind so that no sector or chord is cut out; the flag only switches the row
  // scan and the path outline.
  return DrawCurve(hdc, Curve::Ellipse, l, t, r, b, 0, 0, 0, 0, true, w, h);
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return FALSE;
  RECT box = DevBox(dc, l, t, r, b);
  if (GdiPathOpen(dc)) {
    POINT pts[4] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    GdiPathAddPolygon(dc, pts, 4);
    return TRUE;
  }
  if (box.left == box.right || box.top == box.bottom || !dc->surface) return TRUE;
  GdiPenInfo pen;
  GdiPenSetup(dc, &pen);
  GdiPaint brush;
  GdiBrushPaint(dc, nullptr, &brush);
  RECT s = ToSurface(dc, box);
  if (pen.none) {
    // For a box 0..10 this fills pixels 0..8 in each direction.
    GdiRasterRect(dc, brush, RECT{s.left, s.top, s.right - 1, s.bottom - 1});
    return TRUE;
  }
  int w = pen.cosmetic ? 1 : pen.width;
  RECT o = s;
  // Centres the pen as DrawCurve does. Cosmetic and inside-frame pens keep o equal to the box, so
  // their frame lies wholly within it.
  if (!pen.cosmetic && !pen.insideFrame) {
    int a = w / 2, c = w - 1 - w / 2;
    o = RECT{s.left - a, s.top - a, s.right + c, s.bottom + c};
  }
  RECT in{o.left + w, o.top + w, o.right - w, o.bottom - w};
  // The brush fills only what the frame leaves free, and nothing when the frame meets in the
  // middle.
  if (in.left < in.right && in.top < in.bottom) GdiRasterRect(dc, brush, in);
  if (pen.cosmetic && pen.style.styled) {
    // Drawn from box rather than s, because GdiDrawPolyline takes device coordinates.
    POINT pts[4] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}};
    GdiDrawPolyline(dc, pen, pts, 4, true);
    return TRUE;
  }
  if (!pen.cosmetic && pen.style.styled) {
    // A polyline is centred on its points, so an inside-frame pen moves them inwards by half its
    // width to stay within the box.
    int a = pen.insideFrame ? w / 2 : 0;
    POINT pts[4] = {{box.left + a, box.top + a}, {box.right - 1 - a, box.top + a},
                    {box.right - 1 - a, box.bottom - 1 - a}, {box.left + a, box.bottom - 1 - a}};
    GdiDrawPolyline(dc, pen, pts, 4, true);
    return TRUE;
  }
  // The frame as four bands that do not overlap.
  if (in.left >= in.right || in.top >= in.bottom) {
    GdiRasterRect(dc, pen.paint, o);
    return TRUE;
  }
  // The top and bottom bands take the full width and the side bands only the rows between. For a
  // box 0..10 and width 2 the sides cover rows 2..7. Under a raster operation such as XOR, a
  // corner painted twice would cancel itself out.
  GdiRasterRect(dc, pen.paint, RECT{o.left, o.top, o.right, in.top});
  GdiRasterRect(dc, pen.paint, RECT{o.left, in.bottom, o.right, o.bottom});
  GdiRasterRect(dc, pen.paint, RECT{o.left, in.top, in.left, in.bottom});
  GdiRasterRect(dc, pen.paint, RECT{in.right, in.top, o.right, in.bottom});
  return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !apt || !asz || csz <= 0) return FALSE;
  int total = 0;
  for (int i = 0; i < csz; ++i) {
    if (asz[i] < 2) return FALSE;
    total += asz[i];
  }
  const POINT* dp = ToDevice(dc, apt, total);
  thread_local std::vector<POINT> d;
  // Takes the points out of the shared conversion buffer, so a later ToDevice call cannot change
  // them.
  d.assign(dp, dp + total);
  if (GdiPathOpen(dc)) {
    int base = 0;
    for (int i = 0; i < csz; ++i) {
      GdiPathAddPolygon(dc, &d[base], asz[i]);
      base += asz[i];
    }
    return TRUE;
  }
  if (!dc->surface) return TRUE;
  GdiPaint brush;
  GdiBrushPaint(dc, nullptr, &brush);
  const GdiRegion& clip = GdiGetClip(dc);
  if (clip.IsEmpty()) return TRUE;
  if (!brush.none) {
    thread_local Spans spans;
    spans.clear();
    thread_local std::vector<POINT> s;
    // The fill needs surface points and the pen device points, so the origin is added to a second
    // copy and d stays as it is.
    s.assign(d.begin(), d.end());
    for (POINT& p : s) {
      p.x += dc->originX;
      p.y += dc->originY;
    }
    // All polygons are scanned together, so under ALTERNATE one inside another makes a hole. Rows
    // are limited to the clip box without the margin ClipRows adds, as no outline is derived from
    // them.
    GdiScanPolygon(s.data(), asz, csz, dc->st.polyFillMode, spans, clip.Box().top, clip.Box().bottom);
    SortSpans(spans);
    GdiRasterSpans(dc, brush, spans);
  }
  GdiPenInfo pen;
  GdiPenSetup(dc, &pen);
  int base = 0;
  for (int i = 0; i < csz; ++i) {
    // Each polygon is outlined by itself and closed, after the fill so that the pen ends up on
    // top.
    GdiDrawPolyline(dc, pen, &d[base], asz[i], true);
    base += asz[i];
  }
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) {
  INT n = cpt;
  return PolyPolygon(hdc, apt, &n, 1);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !dc->surface) return static_cast<COLORREF>(-1);
  POINT p = GdiToDevice(dc, x, y);
  p.x += dc->originX;
  p.y += dc->originY;
  // A pixel outside the clip is not written, and the caller gets the same value as for a failure.
  if (!GdiGetClip(dc).Contains(p.x, p.y)) return static_cast<COLORREF>(-1);
  uint32_t px = GdiDCPixel(dc, color);
  dc->surface->Row(p.y)[p.x] = px;
  // The pixel was written straight to the surface and not through a GdiRaster call, so the changed
  // area, one pixel in size, is passed on here.
  GdiTouch(dc, p.x, p.y, p.x + 1, p.y + 1);
  // Reports the colour as converted for this DC, which may differ from the one asked for.
  return GdiPixelToColor(px);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  return SetPixel(hdc, x, y, color) != static_cast<COLORREF>(-1);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !dc->surface) return CLR_INVALID;
  POINT p = GdiToDevice(dc, x, y);
  p.x += dc->originX;
  p.y += dc->originY;
  if (!GdiGetClip(dc).Contains(p.x, p.y)) return CLR_INVALID;
  // Only the low 24 bits are taken as colour; the top byte of the stored pixel is dropped.
  return GdiPixelToColor(dc->surface->Row(p.y)[p.x] & 0xFFFFFF);
}
