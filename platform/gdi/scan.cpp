// Scan conversion of polygons, ellipses and rounded rectangles into spans.
//
// Conventions, as GDI fills: a polygon with integer vertices covers pixel (x, y) when the point
// (x, y) is inside, with left/top edges in and right/bottom edges out, so the polygon
// (0,0) (10,0) (10,10) (0,10) fills exactly x 0..9, y 0..9. An ellipse "in the box [l, r) x [t, b)"
// covers the pixels whose centres (x + 0.5, y + 0.5) lie inside the ellipse inscribed in the box;
// that keeps every ellipse symmetric and within its box.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_private.h"

namespace {

constexpr int64_t kFix = 256;

struct Edge {
  int64_t x0, y0, x1, y1;  // fixed point, y0 < y1
  int dir;
  int rowLo, rowHi;        // integer rows covered: rowLo <= y < rowHi
};

int64_t FloorDiv(__int128 a, __int128 b) {  // b > 0
  __int128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return static_cast<int64_t>(q);
}

int64_t CeilDiv(__int128 a, __int128 b) { return -FloorDiv(-a, b); }

struct Crossing {
  int x;  // first pixel at or right of the crossing
  int dir;
  bool operator<(const Crossing& o) const { return x < o.x; }
};

// Below this magnitude (fixed point) an edge's crossing is exact in 64-bit arithmetic: each of
// its two products stay under 2^61 and 2^62, their sum under 2^63. Larger coordinates take 128
// bits.
constexpr int64_t kSmall = int64_t{1} << 30;

bool SmallEdge(const Edge& e) {
  return e.x0 > -kSmall && e.x0 < kSmall && e.x1 > -kSmall && e.x1 < kSmall && e.y0 > -kSmall && e.y0 < kSmall &&
         e.y1 > -kSmall && e.y1 < kSmall;
}

int CrossingX(const Edge& e, int y) {
  if (SmallEdge(e) && y > -(kSmall / kFix) && y < kSmall / kFix) {
    const int64_t dy = e.y1 - e.y0;
    const int64_t num = e.x0 * dy + (static_cast<int64_t>(y) * kFix - e.y0) * (e.x1 - e.x0);
    const int64_t den = dy * kFix;
    // Ceiling of num / den for den > 0.
    int64_t q = num / den;
    if (num % den != 0 && num > 0) ++q;
    return static_cast<int>(q);
  }
  const __int128 dy = e.y1 - e.y0;
  const __int128 num = static_cast<__int128>(e.x0) * dy + (static_cast<__int128>(y) * kFix - e.y0) * (e.x1 - e.x0);
  return static_cast<int>(CeilDiv(num, dy * kFix));
}

void ScanEdges(std::vector<Edge>& edges, int mode, std::vector<GdiRegion::Span>& out, int rowLo, int rowHi) {
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.rowLo < b.rowLo; });
  int yStart = std::max(edges.front().rowLo, rowLo);
  int yEnd = rowLo;
  for (const Edge& e : edges) yEnd = std::max(yEnd, e.rowHi);
  yEnd = std::min(yEnd, rowHi);
  thread_local std::vector<const Edge*> active;
  thread_local std::vector<Crossing> xs;
  active.clear();
  size_t next = 0;
  for (int y = yStart; y < yEnd; ++y) {
    while (next < edges.size() && edges[next].rowLo <= y) {
      if (edges[next].rowHi > y) active.push_back(&edges[next]);
      ++next;
    }
    xs.clear();
    size_t keep = 0;
    for (size_t i = 0; i < active.size(); ++i) {
      const Edge* e = active[i];
      if (e->rowHi <= y) continue;
      active[keep++] = e;
      // x of the edge at sample row y, rounded up to the first pixel whose point is at or right of it.
      xs.push_back(Crossing{CrossingX(*e, y), e->dir});
    }
    active.resize(keep);
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end());
    if (mode == WINDING) {
      int w = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        w += xs[i].dir;
        if (w != 0 && xs[i + 1].x > xs[i].x) out.push_back(GdiRegion::Span{y, xs[i].x, xs[i + 1].x});
      }
    } else {
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        if (xs[i + 1].x > xs[i].x) out.push_back(GdiRegion::Span{y, xs[i].x, xs[i + 1].x});
    }
  }
  // Spans of one row come out ordered by x already; overlapping ones (WINDING) are merged later.
}

void AddEdge(std::vector<Edge>& edges, int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  if (ay == by) return;
  Edge e;
  e.dir = ay < by ? 1 : -1;
  if (ay > by) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  e.x0 = ax;
  e.y0 = ay;
  e.x1 = bx;
  e.y1 = by;
  e.rowLo = static_cast<int>(CeilDiv(ay, kFix));  // first row whose sample y >= y0
  e.rowHi = static_cast<int>(CeilDiv(by, kFix));  // rows with sample y < y1
  if (e.rowLo < e.rowHi) edges.push_back(e);
}

int64_t ISqrt(int64_t v) {
  if (v <= 0) return 0;
  int64_t r = static_cast<int64_t>(std::sqrt(static_cast<long double>(v)));
  while (r > 0 && r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

// Half-extent of row y of the ellipse in box [l, r) x [t, b): the row covers x0 .. x1-1.
void EllipseRow(int l, int t, int r, int b, int y, int& x0, int& x1) {
  int64_t W = r - l, H = b - t;
  int64_t Y = 2 * static_cast<int64_t>(y) + 1 - (static_cast<int64_t>(t) + b);
  __int128 q = static_cast<__int128>(W * W) * (H * H - Y * Y) / (H * H);
  int64_t m = ISqrt(static_cast<int64_t>(q));
  if ((m & 1) != ((W + 1) & 1)) --m;  // X = 2(x - l) + 1 - W has the parity of W + 1
  // The ellipse reaches all four sides of its box, however thin: no row is empty and the middle
  // row (or two) spans the whole width.
  if (m < 0) m = (W + 1) & 1;
  if (Y >= -1 && Y <= 1) m = W - 1;
  x0 = static_cast<int>(l + (W - 1 - m) / 2);
  x1 = static_cast<int>(l + (W - 1 + m) / 2 + 1);
}

}  // namespace

void GdiScanPolygon(const POINT* pts, const int* counts, int polys, int mode, std::vector<GdiRegion::Span>& out,
                    int rowLo, int rowHi) {
  thread_local std::vector<Edge> edges;
  edges.clear();
  int base = 0;
  for (int p = 0; p < polys; ++p) {
    int n = counts[p];
    for (int i = 0; i < n; ++i) {
      const POINT& a = pts[base + i];
      const POINT& b = pts[base + (i + 1) % n];
      AddEdge(edges, a.x * kFix, a.y * kFix, b.x * kFix, b.y * kFix);
    }
    base += n;
  }
  ScanEdges(edges, mode, out, rowLo, rowHi);
}

void GdiScanPolygonFix(const GdiFixPoint* pts, const int* counts, int polys, int mode,
                       std::vector<GdiRegion::Span>& out, int rowLo, int rowHi) {
  thread_local std::vector<Edge> edges;
  edges.clear();
  int base = 0;
  for (int p = 0; p < polys; ++p) {
    int n = counts[p];
    for (int i = 0; i < n; ++i) {
      const GdiFixPoint& a = pts[base + i];
      const GdiFixPoint& b = pts[base + (i + 1) % n];
      AddEdge(edges, a.x, a.y, b.x, b.y);
    }
    base += n;
  }
  ScanEdges(edges, mode, out, rowLo, rowHi);
}

void GdiScanEllipse(int l, int t, int r, int b, GdiRowShape& out, int rowLo, int rowHi) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  out.top = std::max(t, rowLo);
  out.bottom = std::min(b, rowHi);
  if (out.bottom < out.top || r == l || b == t) out.bottom = out.top;
  int n = out.bottom - out.top;
  out.x0.resize(n);
  out.x1.resize(n);
  for (int i = 0; i < n; ++i) EllipseRow(l, t, r, b, out.top + i, out.x0[i], out.x1[i]);
}

void GdiScanRoundRect(int l, int t, int r, int b, int ew, int eh, GdiRowShape& out, int rowLo, int rowHi) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  ew = std::min(std::abs(ew), r - l);
  eh = std::min(std::abs(eh), b - t);
  out.top = std::max(t, rowLo);
  out.bottom = std::min(b, rowHi);
  if (out.bottom < out.top || r == l || b == t) out.bottom = out.top;
  int n = out.bottom - out.top;
  out.x0.resize(n);
  out.x1.resize(n);
  for (int i = 0; i < n; ++i) {
    int y = out.top + i;
    int fromTop = y - t, fromBottom = b - 1 - y;
    int k = std::min(fromTop, fromBottom);
    int inset = 0;
    if (ew > 0 && eh > 0 && k < (eh + 1) / 2) {
      // Row k of the corner ellipse (box ew x eh): its left end is the inset of this row.
      int ex0, ex1;
      EllipseRow(0, 0, ew, eh, k, ex0, ex1);
      inset = ex0 < ex1 ? ex0 : ew / 2;
    }
    out.x0[i] = l + inset;
    out.x1[i] = r - inset;
    if (out.x0[i] > out.x1[i]) out.x0[i] = out.x1[i];
  }
}

void GdiShapeOutline(const GdiRowShape& s, std::vector<GdiRegion::Span>& outline, std::vector<GdiRegion::Span>* inside) {
  int n = s.bottom - s.top;
  for (int i = 0; i < n; ++i) {
    int a = s.x0[i], b = s.x1[i];
    if (a >= b) continue;
    int y = s.top + i;
    // Interior pixels: not at the row's ends and present in the rows above and below.
    int lo = a + 1, hi = b - 1;
    if (i > 0 && s.x0[i - 1] < s.x1[i - 1]) {
      lo = std::max(lo, s.x0[i - 1]);
      hi = std::min(hi, s.x1[i - 1]);
    } else {
      hi = lo;  // first row of the shape: all outline
    }
    if (i + 1 < n && s.x0[i + 1] < s.x1[i + 1]) {
      lo = std::max(lo, s.x0[i + 1]);
      hi = std::min(hi, s.x1[i + 1]);
    } else {
      hi = lo;
    }
    if (lo >= hi) {
      outline.push_back(GdiRegion::Span{y, a, b});
      continue;
    }
    outline.push_back(GdiRegion::Span{y, a, lo});
    if (inside) inside->push_back(GdiRegion::Span{y, lo, hi});
    outline.push_back(GdiRegion::Span{y, hi, b});
  }
}
