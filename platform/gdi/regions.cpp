// Region objects (HRGN) and painting with them.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/gdi/gdi_private.h"

namespace {

// Resolves a handle only if it names a region; callers test the result for null before touching
// rgn.
GdiRgnObject* Rgn(HRGN h) { return GdiLookup<GdiRgnObject>(h, OBJ_REGION); }

HRGN NewRgn(GdiRgnObject* r) { return static_cast<HRGN>(GdiInsertObject(r)); }

void SortSpans(std::vector<GdiRegion::Span>& s) {
  std::sort(s.begin(), s.end(),
            [](const GdiRegion::Span& a, const GdiRegion::Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
}

// Turns a scanned shape into a region with at most one span per row. The x arrays are indexed from
// shape.top, so with top 5, row 7 reads index 2. Rows whose x0 is not below x1 are left out, and a
// shape with no rows gives an empty region.
HRGN FromRowShape(const GdiRowShape& shape) {
  std::vector<GdiRegion::Span> spans;
  for (int y = shape.top; y < shape.bottom; ++y) {
    int i = y - shape.top;
    if (shape.x0[i] < shape.x1[i]) spans.push_back(GdiRegion::Span{y, shape.x0[i], shape.x1[i]});
  }
  auto* r = new GdiRgnObject;
  r->rgn.SetSpans(spans.data(), spans.size());
  return NewRgn(r);
}

// A region given in logical units, in surface coordinates of the DC.
void ToSurface(GdiDC* dc, const GdiRegion& in, GdiRegion& out) {
  // The scale flag and offsets read below are cached values, so a stale transform has to be
  // refreshed first.
  if (!dc->xformValid) GdiUpdateXform(dc);
  if (dc->xformIdentityScale) {
    out.Combine(in, in, RGN_COPY);
    out.Offset(dc->offX + dc->originX, dc->offY + dc->originY);
    return;
  }
  std::vector<RECT> rs;
  rs.reserve(in.Rects().size());
  for (const RECT& r : in.Rects()) {
    // Under scaling, each rectangle is mapped by two opposite corners. A negative scale swaps
    // them, so min and max restore the order: edges 2 and 5 mapped to -2 and -5 become left -5,
    // right -2.
    POINT a = GdiToDevice(dc, r.left, r.top), b = GdiToDevice(dc, r.right, r.bottom);
    rs.push_back(RECT{std::min(a.x, b.x) + dc->originX, std::min(a.y, b.y) + dc->originY,
                      std::max(a.x, b.x) + dc->originX, std::max(a.y, b.y) + dc->originY});
  }
  out.SetRects(rs.data(), rs.size());
}

}  // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  auto* r = new GdiRgnObject;
  r->rgn.SetRect(x1, y1, x2, y2);
  return NewRgn(r);
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
  if (!rc) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
  GdiRowShape s;
  // Reversed corners and oversized roundings are accepted: the scan swaps the corners and caps w
  // and h at the box size, so w 30 on a box 20 wide acts as 20.
  GdiScanRoundRect(x1, y1, x2, y2, w, h, s);
  return FromRowShape(s);
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  GdiRowShape s;
  GdiScanEllipse(x1, y1, x2, y2, s);
  return FromRowShape(s);
}

HRGN CreateEllipticRgnIndirect(const RECT* rc) {
  if (!rc) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int mode) {
  if (!pts || !counts || polys <= 0 || (mode != ALTERNATE && mode != WINDING)) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // All counts are checked before the scan, because each one also advances the index into pts. A
  // count of zero is allowed and adds no edges.
  for (int i = 0; i < polys; ++i)
    if (counts[i] < 0) {
      SetLastErrorGdi(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  // The thread's scratch spans: small polygon regions are made for every marked cell painted.
  thread_local std::vector<GdiRegion::Span> spans;
  // The vector outlives the call, so spans of the previous region would otherwise join this one.
  // Clearing keeps its capacity.
  spans.clear();
  GdiScanPolygon(pts, counts, polys, mode, spans);
  SortSpans(spans);
  auto* r = new GdiRgnObject;
  r->rgn.SetSpans(spans.data(), spans.size());
  return NewRgn(r);
}

HRGN CreatePolygonRgn(const POINT* pts, int n, int mode) {
  INT c = n;
  return CreatePolyPolygonRgn(pts, &c, 1, mode);
}

HRGN ExtCreateRegion(const void* xform, DWORD nCount, const RGNDATA* data) {
  if (xform || !data || data->rdh.iType != RDH_RECTANGLES ||
      nCount < sizeof(RGNDATAHEADER) + data->rdh.nCount * sizeof(RECT)) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<RECT> rs(data->rdh.nCount);
  // A count of zero is valid and gives an empty region; the copy is skipped because an empty
  // vector may have a null data pointer.
  if (!rs.empty()) std::memcpy(rs.data(), data->Buffer, rs.size() * sizeof(RECT));
  auto* r = new GdiRgnObject;
  r->rgn.SetRects(rs.data(), rs.size());
  return NewRgn(r);
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  GdiRgnObject* d = Rgn(dst);
  GdiRgnObject* a = Rgn(src1);
  // RGN_COPY reads only src1, so b stands in for a and src2 may be null without failing the check
  // below.
  GdiRgnObject* b = mode == RGN_COPY ? a : Rgn(src2);
  if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  // dst may be the same region as a source, so Combine has to cope with its output being one of
  // its inputs.
  d->rgn.Combine(a->rgn, b->rgn, mode);
  return d->rgn.Type();
}

BOOL EqualRgn(HRGN h1, HRGN h2) {
  GdiRgnObject* a = Rgn(h1);
  GdiRgnObject* b = Rgn(h2);
  // ERROR is 0, so a bad handle gives the same answer as two unequal regions.
  if (!a || !b) return ERROR;
  return a->rgn.Equals(b->rgn) ? TRUE : FALSE;
}

int OffsetRgn(HRGN h, int x, int y) {
  GdiRgnObject* r = Rgn(h);
  if (!r) return ERROR;
  r->rgn.Offset(x, y);
  return r->rgn.Type();
}

BOOL PtInRegion(HRGN h, int x, int y) {
  GdiRgnObject* r = Rgn(h);
  return r && r->rgn.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN h, const RECT* rc) {
  GdiRgnObject* r = Rgn(h);
  if (!r || !rc) return FALSE;
  // Puts a reversed query in order first: (8,8)-(2,2) is tested as (2,2)-(8,8).
  RECT q{std::min(rc->left, rc->right), std::min(rc->top, rc->bottom), std::max(rc->left, rc->right),
         std::max(rc->top, rc->bottom)};
  return r->rgn.Intersects(q) ? TRUE : FALSE;
}

int GetRgnBox(HRGN h, LPRECT rc) {
  GdiRgnObject* r = Rgn(h);
  if (!r || !rc) return ERROR;
  *rc = r->rgn.Box();
  return r->rgn.Type();
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  GdiRgnObject* g = Rgn(h);
  if (!g) return FALSE;
  g->rgn.SetRect(l, t, r, b);
  return TRUE;
}

DWORD GetRegionData(HRGN h, DWORD nCount, LPRGNDATA data) {
  GdiRgnObject* r = Rgn(h);
  if (!r) return 0;
  const auto& rects = r->rgn.Rects();
  DWORD need = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  // A null buffer asks for the size, so callers can call once to learn it and again to fetch the
  // data.
  if (!data) return need;
  // A buffer that is too small is left untouched.
  if (nCount < need) return 0;
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(rects.size());
  data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  data->rdh.rcBound = r->rgn.Box();
  if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  // On success the result is the buffer size passed in, which may exceed need; rdh.nRgnSize holds
  // the exact size of the rectangles.
  return nCount;
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiRgnObject* r = Rgn(hrgn);
  GdiObject* b = GdiLookupObject(hbr, OBJ_BRUSH);
  if (!dc || !r || !b) return FALSE;
  GdiPaint p;
  GdiBrushPaint(dc, b, &p);
  if (!dc->xformValid) GdiUpdateXform(dc);
  if (dc->xformIdentityScale) {
    // Unscaled, the region's rectangles only move: painted in batches as they are, with no copy
    // of the region (a cell's arrow or triangle, filled by the thousand).
    const int dx = dc->offX + dc->originX, dy = dc->offY + dc->originY;
    RECT batch[32];
    size_t n = 0;
    for (const RECT& rc : r->rgn.Rects()) {
      batch[n++] = RECT{rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
      // A full batch is painted at once and the array reused, so 70 rectangles go out as 32, 32
      // and 6.
      if (n == std::size(batch)) {
        GdiRasterRects(dc, p, batch, n);
        n = 0;
      }
    }
    // Paints the remainder; nothing is left when the count is a multiple of 32 or the region is
    // empty.
    if (n) GdiRasterRects(dc, p, batch, n);
    return TRUE;
  }
  GdiRegion s;
  ToSurface(dc, r->rgn, s);
  GdiRasterRegion(dc, p, s);
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !dc->st.brush) return FALSE;
  return FillRgn(hdc, hrgn, static_cast<HBRUSH>(dc->st.brush->handle));
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiRgnObject* r = Rgn(hrgn);
  GdiObject* b = GdiLookupObject(hbr, OBJ_BRUSH);
  if (!dc || !r || !b || w <= 0 || h <= 0) return FALSE;
  GdiRegion s;
  ToSurface(dc, r->rgn, s);
  // Scaling down could make a length 0, and an unshifted copy would then leave no frame, so each
  // side is at least one pixel.
  int dw = std::max(1, GdiScaleLengthX(dc, w)), dh = std::max(1, GdiScaleLengthY(dc, h));
  // The frame is the region minus the region shrunk by the frame's width and height.
  GdiRegion inner, shifted;
  inner.Combine(s, s, RGN_COPY);
  const int offs[4][2] = {{dw, 0}, {-dw, 0}, {0, dh}, {0, -dh}};
  for (const auto& o : offs) {
    // Each pass starts again from s, so the four offsets do not add up. For a square 0..10 and a
    // frame of 1, the copies shifted right and left cut x to 1..9, and the vertical pair does the
    // same for y. The difference below is then a ring one pixel wide.
    shifted.Combine(s, s, RGN_COPY);
    shifted.Offset(o[0], o[1]);
    inner.Combine(inner, shifted, RGN_AND);
  }
  GdiRegion frame;
  frame.Combine(s, inner, RGN_DIFF);
  GdiPaint p;
  GdiBrushPaint(dc, b, &p);
  GdiRasterRegion(dc, p, frame);
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiRgnObject* r = Rgn(hrgn);
  if (!dc || !r) return FALSE;
  GdiRegion s;
  ToSurface(dc, r->rgn, s);
  GdiPaint p;
  // This paint is built by hand rather than from a brush, so it must be marked as painting. R2_NOT
  // inverts the pixels already there and needs no colour.
  p.none = false;
  p.SetRop2(R2_NOT);
  GdiRasterRegion(dc, p, s);
  return TRUE;
}
