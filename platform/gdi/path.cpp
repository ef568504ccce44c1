// Paths: BeginPath .. EndPath record the figures that drawing calls would draw (in device
// coordinates); PathToRegion, FillPath, StrokePath and SelectClipPath use them.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_private.h"

// A path is either recording (open) or finished, and the helpers below hand it out in one state
// only. BeginPath creates it, the GdiPath functions append figures while it is open, EndPath
// freezes it, and the calls that use it free it on success.
struct GdiPath {
  struct Figure {
    std::vector<POINT> pts;
    bool closed = false;
  };
  std::vector<Figure> figures;
  bool open = true;     // between BeginPath and EndPath
  // While true, the next GdiPathLineTo starts a figure of its own instead of extending the last
  // one.
  bool newFigure = true;
};

namespace {

GdiPath* OpenPath(GdiDC* dc) { return dc->path && dc->path->open ? dc->path : nullptr; }

GdiPath* ClosedPath(GdiDC* dc) { return dc->path && !dc->path->open ? dc->path : nullptr; }

// The figures as polygons (every figure is closed for filling).
bool PathRegion(GdiDC* dc, GdiRegion& rgn) {
  GdiPath* p = ClosedPath(dc);
  if (!p) return false;
  std::vector<POINT> pts;
  std::vector<int> counts;
  // pts holds all figures end to end and counts says where each ends, so both must skip the same
  // figures. A lone GdiPathMoveTo leaves a one-point figure, which encloses nothing.
  for (const auto& f : p->figures) {
    if (f.pts.size() < 2) continue;
    pts.insert(pts.end(), f.pts.begin(), f.pts.end());
    counts.push_back(static_cast<int>(f.pts.size()));
  }
  std::vector<GdiRegion::Span> spans;
  // A finished path without usable figures still succeeds, with an empty region.
  if (!counts.empty())
    GdiScanPolygon(pts.data(), counts.data(), static_cast<int>(counts.size()), dc->st.polyFillMode, spans);
  std::sort(spans.begin(), spans.end(),
            [](const GdiRegion::Span& a, const GdiRegion::Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
  rgn.SetSpans(spans.data(), spans.size());
  return true;
}

}  // namespace

bool GdiPathOpen(GdiDC* dc) { return OpenPath(dc) != nullptr; }

void GdiPathFree(GdiDC* dc) {
  delete dc->path;
  dc->path = nullptr;
}

void GdiPathMoveTo(GdiDC* dc, POINT p) {
  GdiPath* path = OpenPath(dc);
  if (!path) return;
  // Moves in a row overwrite the one pending start point, so they leave no stray figures.
  if (!path->figures.empty() && path->figures.back().pts.size() == 1 && !path->newFigure)
    path->figures.back().pts[0] = p;
  else
    path->figures.push_back(GdiPath::Figure{{p}, false});
  path->newFigure = false;
}

void GdiPathLineTo(GdiDC* dc, POINT p) {
  GdiPath* path = OpenPath(dc);
  if (!path) return;
  // The start is curPos as it stands now, so the call has to come before the DC's position moves
  // on to p. Only the start is converted; p is stored as given.
  if (path->newFigure || path->figures.empty() || path->figures.back().closed) {
    POINT start = GdiToDevice(dc, dc->st.curPos.x, dc->st.curPos.y);
    path->figures.push_back(GdiPath::Figure{{start}, false});
    path->newFigure = false;
  }
  path->figures.back().pts.push_back(p);
}

void GdiPathAddPolygon(GdiDC* dc, const POINT* pts, int n) {
  GdiPath* path = OpenPath(dc);
  if (!path || n <= 0) return;
  path->figures.push_back(GdiPath::Figure{std::vector<POINT>(pts, pts + n), true});
  // Keeps a later line from being attached to the polygon's last point.
  path->newFigure = true;
}

void GdiFlattenArc(double l, double t, double r, double b, double xs, double ys, double xe, double ye, bool ccw,
                   bool full, std::vector<POINT>& out) {
  double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
  // Parameter of the ellipse point on a radial (math angles: y up).
  auto param = [&](double x, double y) {
    // The radial's angle is not the ellipse's parameter unless rx equals ry. With rx 20 and ry 10,
    // a 45 degree radial gives atan2(2, 1), about 63.4 degrees, and that point (8.9, 8.9) does lie
    // on the radial.
    double phi = std::atan2(-(y - cy), x - cx);
    return std::atan2(rx * std::sin(phi), ry * std::cos(phi));
  };
  double ts = param(xs, ys), te = param(xe, ye);
  double sweep;
  if (ccw) {
    // Adding two turns keeps fmod's argument positive. From 90 to 0 degrees counterclockwise: -90
    // + 720 = 630, which leaves 270; clockwise: 90 + 720 = 810, which leaves 90, negated.
    sweep = std::fmod(te - ts + 4 * M_PI, 2 * M_PI);
  } else {
    sweep = -std::fmod(ts - te + 4 * M_PI, 2 * M_PI);
  }
  // Equal radials give a sweep of zero, which stands for the whole ellipse only if the caller asks
  // for it.
  if (std::fabs(sweep) < 1e-12 && full) sweep = ccw ? 2 * M_PI : -2 * M_PI;
  // Aims at chords of about two pixels: a full circle of radius 100 takes 315 steps. The cap of
  // 720 makes chords longer on big arcs.
  int n = static_cast<int>(std::ceil(std::fabs(sweep) * std::max(rx, ry) / 2));
  n = std::clamp(n, 2, 720);
  for (int i = 0; i <= n; ++i) {
    double a = ts + sweep * i / n;
    POINT p{static_cast<LONG>(std::lround(cx + rx * std::cos(a))), static_cast<LONG>(std::lround(cy - ry * std::sin(a)))};
    // Rounding can repeat a pixel. The test also covers a point already in out, so arcs appended
    // in turn share their joint.
    if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
  }
}

BOOL BeginPath(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return FALSE;
  GdiPathFree(dc);
  dc->path = new GdiPath;
  return TRUE;
}

BOOL EndPath(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !OpenPath(dc)) return FALSE;
  dc->path->open = false;
  return TRUE;
}

BOOL AbortPath(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return FALSE;
  GdiPathFree(dc);
  return TRUE;
}

BOOL CloseFigure(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiPath* p = dc ? OpenPath(dc) : nullptr;
  if (!p || p->figures.empty()) return FALSE;
  // No point is added: the flag makes StrokePathImpl ask for the closing edge, while filling
  // ignores it.
  p->figures.back().closed = true;
  p->newFigure = true;
  return TRUE;
}

HRGN PathToRegion(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return nullptr;
  auto* r = new GdiRgnObject;
  if (!PathRegion(dc, r->rgn)) {
    delete r;
    SetLastErrorGdi(ERROR_CAN_NOT_COMPLETE);
    return nullptr;
  }
  // Only success uses the path up; a path still being recorded survives the failure above.
  GdiPathFree(dc);
  return static_cast<HRGN>(GdiInsertObject(r));
}

namespace {

bool FillPathImpl(GdiDC* dc) {
  GdiRegion rgn;
  if (!PathRegion(dc, rgn)) return false;
  rgn.Offset(dc->originX, dc->originY);
  GdiPaint paint;
  GdiBrushPaint(dc, nullptr, &paint);
  GdiRasterRegion(dc, paint, rgn);
  return true;
}

bool StrokePathImpl(GdiDC* dc) {
  GdiPath* p = ClosedPath(dc);
  if (!p) return false;
  GdiPenInfo pen;
  GdiPenSetup(dc, &pen);
  for (const auto& f : p->figures)
    GdiDrawPolyline(dc, pen, f.pts.data(), static_cast<int>(f.pts.size()), f.closed);
  return true;
}

}  // namespace

BOOL FillPath(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !FillPathImpl(dc)) return FALSE;
  GdiPathFree(dc);
  return TRUE;
}

BOOL StrokePath(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !StrokePathImpl(dc)) return FALSE;
  GdiPathFree(dc);
  return TRUE;
}

BOOL StrokeAndFillPath(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !FillPathImpl(dc)) return FALSE;
  // Drawn after the fill so that the line lies on top. Its result can be ignored, as it fails only
  // without a finished path, and the fill has just found one.
  StrokePathImpl(dc);
  GdiPathFree(dc);
  return TRUE;
}

BOOL SelectClipPath(HDC hdc, int mode) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return FALSE;
  // This already frees the path, so it is gone even if the clip call then fails.
  HRGN r = PathToRegion(hdc);
  if (!r) return FALSE;
  int res = ExtSelectClipRgn(hdc, r, mode);
  DeleteObject(r);
  return res != ERROR;
}
