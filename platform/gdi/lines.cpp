// Lines: cosmetic pens (one pixel, styled per pixel, last point excluded) and wide geometric
// pens (filled outlines with caps and joins).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi_private.h"
#include "platform/gdi/printjob.h"

namespace {

// Cosmetic dash patterns in pixels, as the display draws them.
const int kDash[] = {18, 6};
const int kDot[] = {3, 3};
const int kDashDot[] = {9, 6, 3, 6};
const int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
const int kAlternate[] = {1, 1};
// Geometric dash patterns, in multiples of the pen width.
const int kGeoDash[] = {3, 1};
const int kGeoDot[] = {1, 1};
const int kGeoDashDot[] = {3, 1, 1, 1};
const int kGeoDashDotDot[] = {3, 1, 1, 1, 1, 1};

void SetCosmeticStyle(GdiLineStyle& st, const int* d, int n) {
  st.styled = true;
  st.period = 0;
  st.pos = 0;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < d[i] && st.period < static_cast<int>(sizeof(st.on)); ++k) st.on[st.period++] = !(i & 1);
  }
  if (st.period == 0) st.styled = false;
}

void SetGeometricStyle(GdiLineStyle& st, const int* d, int n, int unit) {
  st.styled = true;
  st.count = std::min(n, 16);
  st.period = 0;
  st.pos = 0;
  for (int i = 0; i < st.count; ++i) {
    st.dashes[i] = std::max(1, d[i] * unit);
    st.period += st.dashes[i];
  }
}

inline int64_t CeilDiv64(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return q;
}

inline void Plot(GdiSurface* s, const GdiPaint& p, int x, int y) {
  uint32_t* row = s->Row(y);
  if (!p.pat && p.rop2 == R2_COPYPEN)
    row[x] = p.color;
  else
    GdiPaintRow(row, y, x, x + 1, p);
}

// A solid paint reduced to one formula a pixel, d' = ((d & a) ^ x) & m, with the same result
// as Plot and GdiPaintRow give it: the pen's colour stored as it is for R2_COPYPEN, the
// operation's store for any other that replaces the destination, nothing for one that leaves
// it as it is (or a null paint), else the mix kept to the colour bits.
struct SolidOp {
  uint32_t a = 0xFFFFFFFFu, x = 0, m = 0xFFFFFFFFu;
  bool skip = true;
  bool store = false;  // a == 0 and m is every bit: the pixel becomes x
};

// False for a pattern brush, which has no such formula. asPlot: the pixel path's R2_COPYPEN
// store of the colour itself (a row keeps only its colour bits).
inline bool SolidOpOf(const GdiPaint& p, bool asPlot, SolidOp* o) {
  *o = SolidOp();
  if (p.none) return true;
  if (p.pat) return false;
  o->skip = false;
  if (asPlot && p.rop2 == R2_COPYPEN) {
    o->a = 0;
    o->x = p.color;
    o->store = true;
    return true;
  }
  const uint32_t a = p.mix.And(p.color), x = p.mix.Xor(p.color);
  if (a == 0) {
    o->a = 0;
    o->x = x;
    o->store = true;
  } else if (a == 0xFFFFFFu && x == 0) {
    o->skip = true;
  } else {
    o->a = a;
    o->x = x;
    o->m = 0xFFFFFFu;
  }
  return true;
}

inline void Apply(uint32_t* d, const SolidOp& o) { *d = ((*d & o.a) ^ o.x) & o.m; }

// One cosmetic segment in surface coordinates, last point excluded. The pixel choice follows
// the exact line: along the major axis each step, the minor coordinate is the nearest one, a
// tie going back towards the start.
void CosmeticSegment(GdiDC* dc, GdiPenInfo& pen, int x0, int y0, int x1, int y1) {
  int64_t dx = static_cast<int64_t>(x1) - x0, dy = static_cast<int64_t>(y1) - y0;
  int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  int64_t n = std::max(adx, ady);
  if (n == 0) return;
  GdiLineStyle& st = pen.style;
  int startPos = st.pos;
  if (st.styled) st.pos = static_cast<int>((st.pos + n) % st.period);
  const GdiRegion& clip = GdiGetClip(dc);
  if (clip.IsEmpty()) return;
  const RECT& box = clip.Box();
  // A segment whose box (both ends) misses the clip's box draws nothing: no pixel arithmetic.
  if (std::max(x0, x1) < box.left || std::min(x0, x1) >= box.right || std::max(y0, y1) < box.top ||
      std::min(y0, y1) >= box.bottom)
    return;
  GdiSurface* s = dc->surface;

  bool xMajor = adx >= ady;
  int64_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
  int sm = (xMajor ? dx : dy) < 0 ? -1 : 1;
  int sn = (xMajor ? dy : dx) < 0 ? -1 : 1;
  int64_t amaj = xMajor ? adx : ady, amin = xMajor ? ady : adx;
  int64_t mLo = xMajor ? box.left : box.top, mHi = xMajor ? box.right : box.bottom;  // [lo, hi)
  int64_t nLo = xMajor ? box.top : box.left, nHi = xMajor ? box.bottom : box.right;

  // k range from the major axis.
  int64_t ka = 0, kb = n;  // [ka, kb)
  if (sm > 0) {
    ka = std::max(ka, mLo - m0);
    kb = std::min(kb, mHi - m0);
  } else {
    ka = std::max(ka, m0 - (mHi - 1));
    kb = std::min(kb, m0 - mLo + 1);
  }
  // ... and from the minor axis: off(k) = floor((2 k amin + amaj - 1) / (2 amaj)).
  int64_t offLo, offHi;  // allowed offsets [offLo, offHi]
  if (sn > 0) {
    offLo = nLo - n0;
    offHi = nHi - 1 - n0;
  } else {
    offLo = n0 - (nHi - 1);
    offHi = n0 - nLo;
  }
  if (amin == 0) {
    if (offLo > 0 || offHi < 0) return;
  } else {
    if (offLo > 0) ka = std::max(ka, CeilDiv64(2 * offLo * amaj - amaj + 1, 2 * amin));
    if (offHi < amin) kb = std::min(kb, CeilDiv64(2 * (offHi + 1) * amaj - amaj + 1, 2 * amin));
  }
  if (ka >= kb) return;

  int64_t num = 2 * ka * amin + amaj - 1;
  int64_t den = 2 * amaj;
  int64_t off = num / den, rem = num % den;
  {
    // The pixels from ka to kb - 1 lie in the box of those two.
    int64_t offEnd = (2 * (kb - 1) * amin + amaj - 1) / den;
    int64_t ma = m0 + sm * ka, mb = m0 + sm * (kb - 1), na = n0 + sn * off, nb = n0 + sn * offEnd;
    int64_t mLo2 = std::min(ma, mb), mHi2 = std::max(ma, mb) + 1, nLo2 = std::min(na, nb), nHi2 = std::max(na, nb) + 1;
    if (xMajor) GdiTouch(dc, int(mLo2), int(nLo2), int(mHi2), int(nHi2));
    else GdiTouch(dc, int(nLo2), int(mLo2), int(nHi2), int(mHi2));
  }
  bool rectClip = clip.IsRect();
  bool plain = !st.styled;
  const ptrdiff_t stride = s->Stride();
  SolidOp on, gap;
  // Within one clip rectangle every pixel from ka to kb is inside it, and a solid paint is one
  // formula: the pixels are stepped through by pointer, the major axis each step and the minor
  // one where the error term carries, with no clip test, row look-up or call a pixel.
  const bool rowSemantics = plain && xMajor;  // its pixels go out as the rows' spans did
  const bool direct = rectClip && SolidOpOf(pen.paint, !rowSemantics, &on) && (plain || SolidOpOf(pen.gap, true, &gap));
  // Horizontal runs of an unstyled x-major line go out as spans, unless they are short (under
  // eight pixels on average) and the pointer steps cost less than a division a run.
  // A run's length comes from the error term at once: the steps until it reaches the next row
  // (den - rem over 2 amin, rounded up; each step moves at most one row, as amin <= amaj), not
  // from stepping its pixels one by one.
  const bool runs = rowSemantics && !(direct && amin * 8 > amaj);
  if (runs) {
    if (direct && on.skip) return;
    int64_t k = ka;
    while (k < kb) {
      const int64_t runOff = off;
      const int64_t kStart = k;
      const int64_t left = kb - k;
      const int64_t toNext = amin == 0 ? left + 1 : (den - rem + 2 * amin - 1) / (2 * amin);
      if (toNext <= left) {
        k += toNext;
        rem += toNext * 2 * amin - den;
        ++off;
      } else {
        k = kb;
        rem += left * 2 * amin;
      }
      int y = static_cast<int>(n0 + sn * runOff);
      int xa = static_cast<int>(m0 + sm * kStart), xb = static_cast<int>(m0 + sm * (k - 1));
      if (xa > xb) std::swap(xa, xb);
      if (direct) {
        uint32_t* row = s->Row(y);
        // A steep line's runs are a pixel or a few: stored here; a long one goes to the row fill.
        if (on.store && xb - xa >= 8) {
          GdiPaintRow(row, y, xa, xb + 1, pen.paint);
        } else {
          for (int x = xa; x <= xb; ++x) Apply(row + x, on);
        }
      } else if (rectClip) {
        GdiPaintRow(s->Row(y), y, xa, xb + 1, pen.paint);
      } else {
        GdiRasterSpan(dc, pen.paint, y, xa, xb + 1);
      }
    }
    return;
  }
  // The style's phase steps with k (no division a pixel).
  int64_t phase = plain ? 0 : (startPos + ka) % st.period;
  if (direct) {
    const int x = static_cast<int>(xMajor ? m0 + sm * ka : n0 + sn * off);
    const int y = static_cast<int>(xMajor ? n0 + sn * off : m0 + sm * ka);
    uint32_t* d = s->Row(y) + x;
    const ptrdiff_t dMaj = xMajor ? sm : sm * stride, dMin = xMajor ? sn * stride : sn;
    const int64_t step = 2 * amin;
    if (plain) {
      if (on.skip) return;
      for (int64_t k = ka; k < kb; ++k) {
        Apply(d, on);
        d += dMaj;
        rem += step;
        if (rem >= den) {
          rem -= den;
          d += dMin;
        }
      }
      return;
    }
    const int period = st.period;
    int ph = static_cast<int>(phase);
    for (int64_t k = ka; k < kb; ++k) {
      const SolidOp& o = st.on[ph] ? on : gap;
      if (++ph == period) ph = 0;
      if (!o.skip) Apply(d, o);
      d += dMaj;
      rem += step;
      if (rem >= den) {
        rem -= den;
        d += dMin;
      }
    }
    return;
  }
  for (int64_t k = ka; k < kb; ++k) {
    int x = static_cast<int>(xMajor ? m0 + sm * k : n0 + sn * off);
    int y = static_cast<int>(xMajor ? n0 + sn * off : m0 + sm * k);
    const GdiPaint* p = &pen.paint;
    if (!plain) {
      if (!st.on[phase]) p = &pen.gap;
      if (++phase == st.period) phase = 0;
    }
    if (!p->none && (rectClip || clip.Contains(x, y))) Plot(s, *p, x, y);
    rem += 2 * amin;
    if (rem >= den) {
      rem -= den;
      ++off;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Wide lines: each piece is a polygon in fixed point; all pieces of one call are gathered as
// spans and painted once, so that overlaps do not mix twice (XOR stays exact).

struct Vec {
  double x, y;
};

void AddQuad(std::vector<GdiFixPoint>& pts, std::vector<int>& counts, Vec a, Vec b, Vec c, Vec d) {
  auto fix = [](Vec v) { return GdiFixPoint{std::llround(v.x * 256), std::llround(v.y * 256)}; };
  pts.push_back(fix(a));
  pts.push_back(fix(b));
  pts.push_back(fix(c));
  pts.push_back(fix(d));
  counts.push_back(4);
}

void AddDisc(std::vector<GdiFixPoint>& pts, std::vector<int>& counts, Vec c, double radius) {
  int n = std::clamp(static_cast<int>(radius * 4), 8, 256);
  for (int i = 0; i < n; ++i) {
    double a = (2 * M_PI * i) / n;
    pts.push_back(GdiFixPoint{std::llround((c.x + radius * std::cos(a)) * 256), std::llround((c.y + radius * std::sin(a)) * 256)});
  }
  counts.push_back(n);
}

void AddTriangle(std::vector<GdiFixPoint>& pts, std::vector<int>& counts, Vec a, Vec b, Vec c) {
  auto fix = [](Vec v) { return GdiFixPoint{std::llround(v.x * 256), std::llround(v.y * 256)}; };
  pts.push_back(fix(a));
  pts.push_back(fix(b));
  pts.push_back(fix(c));
  counts.push_back(3);
}

// A straight piece from a to b with the given end treatments (true = apply the pen's cap).
void AddPiece(std::vector<GdiFixPoint>& pts, std::vector<int>& counts, Vec a, Vec b, double hw, DWORD cap, bool capA,
              bool capB) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len = std::sqrt(dx * dx + dy * dy);
  if (len < 1e-9) {
    if (cap == PS_ENDCAP_ROUND && (capA || capB)) AddDisc(pts, counts, a, hw);
    if (cap == PS_ENDCAP_SQUARE && (capA || capB))
      AddQuad(pts, counts, {a.x - hw, a.y - hw}, {a.x + hw, a.y - hw}, {a.x + hw, a.y + hw}, {a.x - hw, a.y + hw});
    return;
  }
  double ux = dx / len, uy = dy / len;
  double nx = -uy * hw, ny = ux * hw;
  Vec a2 = a, b2 = b;
  if (cap == PS_ENDCAP_SQUARE) {
    if (capA) a2 = Vec{a.x - ux * hw, a.y - uy * hw};
    if (capB) b2 = Vec{b.x + ux * hw, b.y + uy * hw};
  }
  AddQuad(pts, counts, {a2.x + nx, a2.y + ny}, {b2.x + nx, b2.y + ny}, {b2.x - nx, b2.y - ny}, {a2.x - nx, a2.y - ny});
  if (cap == PS_ENDCAP_ROUND) {
    if (capA) AddDisc(pts, counts, a, hw);
    if (capB) AddDisc(pts, counts, b, hw);
  }
}

void AddJoin(std::vector<GdiFixPoint>& pts, std::vector<int>& counts, Vec prev, Vec p, Vec next, double hw, DWORD join) {
  if (join == PS_JOIN_ROUND) {
    AddDisc(pts, counts, p, hw);
    return;
  }
  double d1x = p.x - prev.x, d1y = p.y - prev.y, d2x = next.x - p.x, d2y = next.y - p.y;
  double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
  if (l1 < 1e-9 || l2 < 1e-9) return;
  d1x /= l1;
  d1y /= l1;
  d2x /= l2;
  d2y /= l2;
  double cross = d1x * d2y - d1y * d2x;
  if (std::fabs(cross) < 1e-9) return;
  // The outer side of the turn.
  double s = cross > 0 ? -1 : 1;
  Vec o1{p.x - d1y * hw * s, p.y + d1x * hw * s};
  Vec o2{p.x - d2y * hw * s, p.y + d2x * hw * s};
  if (join == PS_JOIN_MITER) {
    // Miter tip where the two outer edges meet, unless the miter would be longer than 10 widths.
    double cosHalf = std::sqrt(std::max(0.0, (1 + (d1x * d2x + d1y * d2y)) / 2));
    if (cosHalf > 0.05) {
      double ml = hw / cosHalf;
      double bx = (o1.x + o2.x) / 2 - p.x, by = (o1.y + o2.y) / 2 - p.y;
      double bl = std::hypot(bx, by);
      if (bl > 1e-9) {
        Vec tip{p.x + bx / bl * ml, p.y + by / bl * ml};
        AddQuad(pts, counts, p, o1, tip, o2);
        return;
      }
    }
  }
  AddTriangle(pts, counts, p, o1, o2);
}

void WidePolyline(GdiDC* dc, GdiPenInfo& pen, const POINT* in, int n, bool closed) {
  thread_local std::vector<GdiFixPoint> pts;
  thread_local std::vector<int> counts;
  thread_local std::vector<GdiRegion::Span> spans;
  thread_local std::vector<Vec> v;
  pts.clear();
  counts.clear();
  spans.clear();
  v.clear();
  // Wide lines centre on the pixel points they join.
  for (int i = 0; i < n; ++i) {
    Vec p{static_cast<double>(in[i].x + dc->originX), static_cast<double>(in[i].y + dc->originY)};
    if (v.empty() || p.x != v.back().x || p.y != v.back().y) v.push_back(p);
  }
  if (closed && v.size() > 2 && v.front().x == v.back().x && v.front().y == v.back().y) v.pop_back();
  double hw = pen.width / 2.0;
  DWORD cap = pen.endCap;
  int segs = static_cast<int>(v.size()) - (closed ? 0 : 1);
  if (v.size() == 1) {
    AddPiece(pts, counts, v[0], v[0], hw, cap, true, true);
  } else if (!pen.style.styled) {
    for (int i = 0; i < segs; ++i) {
      Vec a = v[i], b = v[(i + 1) % v.size()];
      AddPiece(pts, counts, a, b, hw, cap, !closed && i == 0, !closed && i == segs - 1);
      bool hasJoin = closed || i + 1 < segs;
      if (hasJoin) AddJoin(pts, counts, a, b, v[(i + 2) % v.size()], hw, pen.join);
    }
  } else {
    // Dashes along the path; the pen's caps at the two ends, flat ends inside.
    GdiLineStyle& st = pen.style;
    int di = 0;
    double left = st.dashes[0];
    for (int i = 0; i < segs; ++i) {
      Vec a = v[i], b = v[(i + 1) % v.size()];
      double len = std::hypot(b.x - a.x, b.y - a.y);
      double t = 0;
      while (t < len) {
        double step = std::min(left, len - t);
        if (!(di & 1)) {
          Vec p{a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len};
          Vec q{a.x + (b.x - a.x) * (t + step) / len, a.y + (b.y - a.y) * (t + step) / len};
          AddPiece(pts, counts, p, q, hw, cap, !closed && i == 0 && t == 0, !closed && i == segs - 1 && t + step >= len);
        }
        t += step;
        left -= step;
        if (left <= 1e-9) {
          di = (di + 1) % st.count;
          left = st.dashes[di];
        }
      }
      if (!(di & 1) && (closed || i + 1 < segs)) AddJoin(pts, counts, a, b, v[(i + 2) % v.size()], hw, pen.join);
    }
  }
  if (counts.empty()) return;
  const GdiRegion& clip = GdiGetClip(dc);
  if (clip.IsEmpty()) return;
  // Each piece on its own (a piece is convex); the union is taken span by span.
  size_t base = 0;
  for (int c : counts) {
    GdiScanPolygonFix(&pts[base], &c, 1, WINDING, spans, clip.Box().top, clip.Box().bottom);
    base += c;
  }
  std::sort(spans.begin(), spans.end(), [](const GdiRegion::Span& a, const GdiRegion::Span& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  GdiRasterSpans(dc, pen.paint, spans);
}

}  // namespace

void GdiPenSetup(GdiDC* dc, GdiPenInfo* pen) {
  // Field by field: the dash table is large and needs no clearing.
  pen->none = true;
  pen->cosmetic = true;
  pen->width = 1;
  pen->endCap = PS_ENDCAP_ROUND;
  pen->join = PS_JOIN_ROUND;
  pen->insideFrame = false;
  pen->paint = GdiPaint();
  pen->gap = GdiPaint();
  pen->style.styled = false;
  pen->style.period = 0;
  pen->style.pos = 0;
  pen->style.count = 0;
  GdiObject* o = dc->st.pen;
  if (!o || (o->kind != OBJ_PEN && o->kind != OBJ_EXTPEN)) return;
  auto* p = static_cast<GdiPen*>(o);
  if (p->style == PS_NULL) return;
  pen->none = false;
  COLORREF color = GdiIsDCPen(p) ? dc->st.dcPenColor : p->color;
  GdiSolidPaint(dc, color, &pen->paint);
  bool ext = p->kind == OBJ_EXTPEN;
  int width = 1;
  if (!ext || p->geometric) width = p->width == 0 ? 1 : std::max(1, GdiScaleLengthX(dc, p->width));
  if (ext && !p->geometric) width = 1;
  pen->width = width;
  pen->insideFrame = p->style == PS_INSIDEFRAME;
  pen->cosmetic = width <= 1 && !(ext && p->geometric && p->width > 1);
  if (ext) {
    pen->endCap = p->fullStyle & PS_ENDCAP_MASK;
    pen->join = p->fullStyle & PS_JOIN_MASK;
  }
  if (pen->cosmetic) {
    const int* d = nullptr;
    int n = 0;
    switch (p->style) {
      case PS_DASH: d = kDash; n = 2; break;
      case PS_DOT: d = kDot; n = 2; break;
      case PS_DASHDOT: d = kDashDot; n = 4; break;
      case PS_DASHDOTDOT: d = kDashDotDot; n = 6; break;
      case PS_ALTERNATE: d = kAlternate; n = 2; break;
      default: break;
    }
    if (p->style == PS_USERSTYLE && !p->userStyle.empty()) {
      int tmp[16];
      int c = std::min<int>(16, static_cast<int>(p->userStyle.size()));
      for (int i = 0; i < c; ++i) tmp[i] = static_cast<int>(std::min<DWORD>(p->userStyle[i], 64));
      SetCosmeticStyle(pen->style, tmp, c);
    } else if (d) {
      SetCosmeticStyle(pen->style, d, n);
    }
    if (pen->style.styled && dc->st.bkMode == OPAQUE) GdiSolidPaint(dc, dc->st.bkColor, &pen->gap);
    return;
  }
  // Wide pens. CreatePen's wide pens are solid with round ends; ExtCreatePen's keep their style.
  if (ext) {
    const int* d = nullptr;
    int n = 0;
    switch (p->style) {
      case PS_DASH: d = kGeoDash; n = 2; break;
      case PS_DOT: d = kGeoDot; n = 2; break;
      case PS_DASHDOT: d = kGeoDashDot; n = 4; break;
      case PS_DASHDOTDOT: d = kGeoDashDotDot; n = 6; break;
      default: break;
    }
    if (p->style == PS_USERSTYLE && !p->userStyle.empty()) {
      int tmp[16];
      int c = std::min<int>(16, static_cast<int>(p->userStyle.size()));
      for (int i = 0; i < c; ++i) tmp[i] = std::max(1, GdiScaleLengthX(dc, static_cast<int>(p->userStyle[i])));
      SetGeometricStyle(pen->style, tmp, c, 1);
    } else if (d) {
      SetGeometricStyle(pen->style, d, n, width);
    }
  }
}

void GdiDrawPolyline(GdiDC* dc, GdiPenInfo& pen, const POINT* pts, int n, bool closed) {
  if (pen.none || n <= 0 || !dc->surface) return;
  GdiTouchPause pause(dc, dc->job && GdiPrinterPolyline(dc, pen, pts, n, closed));
  if (!pen.cosmetic) {
    WidePolyline(dc, pen, pts, n, closed);
    return;
  }
  int ox = dc->originX, oy = dc->originY;
  for (int i = 0; i + 1 < n; ++i)
    CosmeticSegment(dc, pen, pts[i].x + ox, pts[i].y + oy, pts[i + 1].x + ox, pts[i + 1].y + oy);
  if (closed && n > 1) CosmeticSegment(dc, pen, pts[n - 1].x + ox, pts[n - 1].y + oy, pts[0].x + ox, pts[0].y + oy);
}
