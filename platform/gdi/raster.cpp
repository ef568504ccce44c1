// The bottom of the rasteriser: painting rows with solid colours and brush patterns through the
// binary raster operations, clipped to the DC's region; coverage masks for text.
#include <immintrin.h>

#include <algorithm>
#include <cstring>


#include "platform/gdi/blend.h"
#include "platform/gdi/gdi_private.h"
#include "platform/gdi/printjob.h"

namespace {

// 8x8 hatch patterns: 0 where the hatch line is (drawn in the brush colour), 0xFFFFFF for the
// background between the lines.
struct HatchTables {
  uint32_t pat[6][64];
  HatchTables() {
    for (int h = 0; h < 6; ++h)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pat[h][y * 8 + x] = GdiHatchBit(h, x, y) ? 0u : 0xFFFFFFu;
  }
};

const HatchTables& hatches() {
  static const HatchTables t;
  return t;
}

// Pattern rows up to this width are reduced to one (and, xor) pair a pattern pixel.
constexpr int kTileMax = 64;

inline int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

// A row fill at memory speed: 16-byte stores (the compiler does not vectorise a plain loop at
// -O2), memset when all bytes are equal.
inline void FillPixels(uint32_t* p, int n, uint32_t c) {
  if (n <= 0) return;
  if ((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF) && (c & 0xFF) == (c >> 24)) {
    std::memset(p, static_cast<int>(c & 0xFF), static_cast<size_t>(n) * 4);
    return;
  }
  typedef uint32_t V4 __attribute__((vector_size(16)));
  V4 v = {c, c, c, c};
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(p + i, &v, 16);
    std::memcpy(p + i + 4, &v, 16);
  }
  // The rest in at most one 16-byte store and three pixels: a cell's edges and frames are rows
  // of one to a few pixels, filled by the thousand.
  if (i + 4 <= n) {
    std::memcpy(p + i, &v, 16);
    i += 4;
  }
  for (; i < n; ++i) p[i] = c;
}

// Rows of eight pixels or more in 32-byte stores, the last one ending on the row's last pixel.
__attribute__((target("avx2"))) void FillRowsAvx2(GdiSurface* s, int l, int t, int b, int n, uint32_t c) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(c));
  const int last = n - 8;
  for (int y = t; y < b; ++y) {
    uint32_t* p = s->Row(y) + l;
    for (int i = 0; i < last; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + last), v);
  }
}

const bool kFillAvx2 = __builtin_cpu_supports("avx2");

// A rectangle of one colour, rows top to bottom. Its rows are all alike, so the way to store one
// is chosen once: a row of one to three pixels (a cell's vertical edges and lines, filled by the
// thousand) in plain stores down the column, a wider one in 16-byte stores (32-byte from eight
// pixels where the processor has them) whose last one ends at the row's end, overlapping pixels
// already stored rather than finishing pixel by pixel.
inline void FillRectPixels(GdiSurface* s, int l, int t, int r, int b, uint32_t c) {
  const int n = r - l;
  if (n <= 0 || t >= b) return;
  if (n < 4) {
    // Down the column a stride at a time, whatever the colour: a call of memset per row would
    // cost more than the one to three stores.
    const ptrdiff_t stride = s->Stride();
    uint32_t* p = s->Row(t) + l;
    uint32_t* const end = p + static_cast<ptrdiff_t>(b - t) * stride;
    if (n == 1) {
      for (; p != end; p += stride) p[0] = c;
    } else if (n == 2) {
      for (; p != end; p += stride) p[0] = p[1] = c;
    } else {
      for (; p != end; p += stride) p[0] = p[1] = p[2] = c;
    }
    return;
  }
  if ((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF) && (c & 0xFF) == (c >> 24)) {
    for (int y = t; y < b; ++y) std::memset(s->Row(y) + l, static_cast<int>(c & 0xFF), static_cast<size_t>(n) * 4);
    return;
  }
  if (n >= 8 && kFillAvx2) {
    FillRowsAvx2(s, l, t, b, n, c);
    return;
  }
  typedef uint32_t V4 __attribute__((vector_size(16)));
  const V4 v = {c, c, c, c};
  const int wide = n & ~7;
  const bool four = (n & 4) != 0, rest = (n & 3) != 0;
  for (int y = t; y < b; ++y) {
    uint32_t* p = s->Row(y) + l;
    for (int i = 0; i < wide; i += 8) {
      std::memcpy(p + i, &v, 16);
      std::memcpy(p + i + 4, &v, 16);
    }
    if (four) std::memcpy(p + wide, &v, 16);
    if (rest) std::memcpy(p + n - 4, &v, 16);
  }
}

template <class F>
inline void ForRow(uint32_t* row, int x0, int x1, F f) {
  for (int x = x0; x < x1; ++x) row[x] = f(row[x]) & 0xFFFFFFu;
}

// A solid row: the operation's (and, xor) pair for this colour, then the cheapest loop for it.
void SolidRow(uint32_t* row, int x0, int x1, const GdiRop2Mix& mix, uint32_t c) {
  const uint32_t a = mix.And(c), x = mix.Xor(c);
  if (a == 0) {
    FillPixels(row + x0, x1 - x0, x);
  } else if (a == 0xFFFFFFu && x == 0) {
    return;  // R2_NOP, or an operation that leaves this colour's destination as it is
  } else {
    ForRow(row, x0, x1, [a, x](uint32_t d) { return (d & a) ^ x; });
  }
}

// Rectangles of the clip that meet row y, through a callback (x0, x1) already clipped to [x0, x1).
template <class F>
inline void ForClipSpans(const GdiRegion& clip, int y, int x0, int x1, F f) {
  if (clip.IsEmpty()) return;
  const RECT& b = clip.Box();
  if (y < b.top || y >= b.bottom || x1 <= b.left || x0 >= b.right) return;
  if (clip.IsRect()) {
    f(std::max(x0, static_cast<int>(b.left)), std::min(x1, static_cast<int>(b.right)));
    return;
  }
  const std::vector<RECT>& rs = clip.Rects();
  for (size_t i = clip.FirstBandAtOrBelow(y); i < rs.size(); ++i) {
    const RECT& r = rs[i];
    if (r.top > y || r.left >= x1) break;
    if (r.right <= x0) continue;
    f(std::max(x0, static_cast<int>(r.left)), std::min(x1, static_cast<int>(r.right)));
  }
}

}  // namespace

bool GdiHatchBit(int hatch, int x, int y) {
  x &= 7;
  y &= 7;
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}

namespace {

GdiRop2Mix MixOf(int rop2) {
  // The operation's truth table, read off all-zero and all-one pens and destinations.
  const uint32_t m = 0xFFFFFFu;
  const uint32_t f00 = GdiRop2(rop2, 0, 0), f01 = GdiRop2(rop2, 0, m);
  const uint32_t f10 = GdiRop2(rop2, m, 0), f11 = GdiRop2(rop2, m, m);
  GdiRop2Mix r;
  r.x0 = f00;
  r.x1 = f10 ^ f00;
  r.a0 = f01 ^ f00;
  r.a1 = (f11 ^ f10) ^ r.a0;
  return r;
}

// Every paint reduces its operation (two per PatBlt rectangle batch), so the sixteen are reduced
// once.
struct Rop2Mixes {
  GdiRop2Mix mix[R2_LAST + 1];
  Rop2Mixes() {
    for (int r = 0; r <= R2_LAST; ++r) mix[r] = MixOf(r);
  }
};

const Rop2Mixes& rop2Mixes() {
  static const Rop2Mixes t;
  return t;
}

}  // namespace

GdiRop2Mix GdiRop2Mix::Of(int rop2) {
  if (rop2 >= R2_BLACK && rop2 <= R2_LAST) return rop2Mixes().mix[rop2];
  return MixOf(rop2);
}

uint32_t GdiRop2(int rop2, uint32_t p, uint32_t d) {
  uint32_t r;
  switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = ~p & d; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~p | d; break;
    case R2_COPYPEN: r = p; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_MERGEPEN: r = p | d; break;
    default: r = 0xFFFFFFu; break;  // R2_WHITE
  }
  return r & 0xFFFFFFu;
}

void GdiSolidPaint(GdiDC* dc, COLORREF color, GdiPaint* out) {
  *out = GdiPaint();
  out->none = false;
  out->SetRop2(dc->st.rop2);
  out->color = GdiDCPixel(dc, color);
}

void GdiBrushPaint(GdiDC* dc, GdiObject* obj, GdiPaint* out) {
  *out = GdiPaint();
  if (!obj) obj = dc->st.brush;
  if (!obj || obj->kind != OBJ_BRUSH) return;
  auto* b = static_cast<GdiBrush*>(obj);
  out->SetRop2(dc->st.rop2);
  out->orgX = dc->originX + dc->st.brushOrg.x;
  out->orgY = dc->originY + dc->st.brushOrg.y;
  switch (b->style) {
    case BS_SOLID:
      out->none = false;
      out->color = GdiDCPixel(dc, GdiIsDCBrush(b) ? dc->st.dcBrushColor : b->color);
      return;
    case BS_HATCHED:
      out->none = false;
      out->pat = hatches().pat[b->hatch];
      out->patW = out->patH = 8;
      out->patMono = true;
      out->fg = GdiDCPixel(dc, b->color);
      out->bg = GdiDCPixel(dc, dc->st.bkColor);
      out->skipBg = dc->st.bkMode == TRANSPARENT;
      return;
    case BS_PATTERN:
      if (b->pattern.empty()) return;
      out->none = false;
      out->pat = b->pattern.data();
      out->patW = b->patW;
      out->patH = b->patH;
      out->patMono = b->patMono;
      out->fg = GdiDCPixel(dc, dc->st.textColor);
      out->bg = GdiDCPixel(dc, dc->st.bkColor);
      return;
    default:
      return;
  }
}

void GdiPaintRow(uint32_t* row, int y, int x0, int x1, const GdiPaint& p) {
  if (x0 >= x1 || p.none) return;
  if (!p.pat) {
    SolidRow(row, x0, x1, p.mix, p.color);
    return;
  }
  const uint32_t* prow = p.pat + static_cast<size_t>(Mod(y - p.orgY, p.patH)) * p.patW;
  int px = Mod(x0 - p.orgX, p.patW);
  if (p.patW <= kTileMax) {
    // The pattern row's (and, xor) pairs once for the row, a pair a pattern pixel (a background
    // left alone is (all ones, 0)); then the row is a pass of one formula, with no branch and no
    // operation to reduce a pixel.
    uint32_t ta[kTileMax], tx[kTileMax];
    bool store = true;
    for (int i = 0; i < p.patW; ++i) {
      const uint32_t c = prow[i];
      if (!p.patMono) {
        ta[i] = p.mix.And(c);
        tx[i] = p.mix.Xor(c);
      } else if (c != 0) {
        ta[i] = p.skipBg ? 0xFFFFFFFFu : p.mix.And(p.bg);
        tx[i] = p.skipBg ? 0u : p.mix.Xor(p.bg);
      } else {
        ta[i] = p.mix.And(p.fg);
        tx[i] = p.mix.Xor(p.fg);
      }
      store = store && ta[i] == 0;
    }
    if (store) {
      for (int x = x0; x < x1; ++x) {
        row[x] = tx[px];
        if (++px == p.patW) px = 0;
      }
    } else {
      for (int x = x0; x < x1; ++x) {
        row[x] = (row[x] & ta[px]) ^ tx[px];
        if (++px == p.patW) px = 0;
      }
    }
    return;
  }
  if (p.patMono) {
    // Two colours: their (and, xor) pairs once for the row.
    const uint32_t fa = p.mix.And(p.fg), fx = p.mix.Xor(p.fg);
    const uint32_t ba = p.mix.And(p.bg), bx = p.mix.Xor(p.bg);
    for (int x = x0; x < x1; ++x) {
      const bool background = prow[px] != 0;
      if (++px == p.patW) px = 0;
      if (background) {
        if (!p.skipBg) row[x] = (row[x] & ba) ^ bx;
      } else {
        row[x] = (row[x] & fa) ^ fx;
      }
    }
    return;
  }
  for (int x = x0; x < x1; ++x) {
    const uint32_t c = prow[px];
    if (++px == p.patW) px = 0;
    row[x] = (row[x] & p.mix.And(c)) ^ p.mix.Xor(c);
  }
}

void GdiRasterSpan(GdiDC* dc, const GdiPaint& p, int y, int x0, int x1) {
  if (p.none || x0 >= x1) return;
  const GdiRegion& clip = GdiGetClip(dc);
  GdiSurface* s = dc->surface;
  ForClipSpans(clip, y, x0, x1, [&](int a, int b) {
    GdiPaintRow(s->Row(y), y, a, b, p);
    GdiTouch(dc, a, y, b, y + 1);
  });
}

void GdiRasterPixel(GdiDC* dc, const GdiPaint& p, int x, int y) {
  if (p.none) return;
  const GdiRegion& clip = GdiGetClip(dc);
  if (!clip.Contains(x, y)) return;
  GdiPaintRow(dc->surface->Row(y), y, x, x + 1, p);
  GdiTouch(dc, x, y, x + 1, y + 1);
}

void GdiRasterRect(GdiDC* dc, const GdiPaint& p, const RECT& r) {
  if (p.none || r.left >= r.right || r.top >= r.bottom) return;
  const GdiRegion& clip = GdiGetClip(dc);
  if (clip.IsEmpty()) return;
  GdiSurface* s = dc->surface;
  // A solid colour that replaces the destination (every fill of a background or a line) is
  // stored row by row here, its operation reduced once for the rectangle rather than per row.
  const bool store = !p.pat && p.mix.And(p.color) == 0;
  const uint32_t pixel = p.mix.Xor(p.color);
  GdiTouchPause pause(dc, dc->job && store && GdiPrinterRect(dc, r, pixel & 0xFFFFFF));
  if (store && clip.IsRect()) {
    // One clip rectangle (an off-screen row, a window's own DC): no bands to search.
    const RECT& c = clip.Box();
    const int l = std::max(r.left, c.left), rt = std::min(r.right, c.right);
    const int t = std::max(r.top, c.top), b = std::min(r.bottom, c.bottom);
    if (l >= rt || t >= b) return;
    FillRectPixels(s, l, t, rt, b, pixel);
    GdiTouch(dc, l, t, rt, b);
    return;
  }
  const std::vector<RECT>& rs = clip.Rects();
  for (size_t i = clip.FirstBandAtOrBelow(r.top); i < rs.size(); ++i) {
    const RECT& c = rs[i];
    if (c.top >= r.bottom) break;
    int l = std::max(r.left, c.left), rt = std::min(r.right, c.right);
    if (l >= rt) continue;
    int t = std::max(r.top, c.top), b = std::min(r.bottom, c.bottom);
    if (store) {
      FillRectPixels(s, l, t, rt, b, pixel);
    } else {
      for (int y = t; y < b; ++y) GdiPaintRow(s->Row(y), y, l, rt, p);
    }
    GdiTouch(dc, l, t, rt, b);
  }
}

void GdiRasterRects(GdiDC* dc, const GdiPaint& p, const RECT* rects, size_t n) {
  if (p.none || n == 0) return;
  const GdiRegion& clip = GdiGetClip(dc);
  if (clip.IsEmpty()) return;
  const std::vector<RECT>& cr = clip.Rects();
  if (dc->job) {  // a printed page: each rectangle also into its PDF
    for (size_t i = 0; i < n; ++i) GdiRasterRect(dc, p, rects[i]);
    return;
  }
  // Within one clip rectangle a solid store needs no band search (a cell's box: four thin sides).
  if (cr.size() != 1 || p.pat || p.mix.And(p.color) != 0) {
    for (size_t i = 0; i < n; ++i) GdiRasterRect(dc, p, rects[i]);
    return;
  }
  const RECT& c = cr[0];
  const uint32_t pixel = p.mix.Xor(p.color);
  GdiSurface* s = dc->surface;
  for (size_t i = 0; i < n; ++i) {
    const RECT& r = rects[i];
    const int l = std::max(r.left, c.left), rt = std::min(r.right, c.right);
    const int t = std::max(r.top, c.top), b = std::min(r.bottom, c.bottom);
    if (l >= rt || t >= b) continue;
    FillRectPixels(s, l, t, rt, b, pixel);
    GdiTouch(dc, l, t, rt, b);
  }
}

void GdiRasterSpans(GdiDC* dc, const GdiPaint& p, std::vector<GdiRegion::Span>& spans) {
  if (p.none || spans.empty()) return;
  size_t i = 0, n = spans.size();
  while (i < n) {
    int y = spans[i].y;
    int x0 = spans[i].x0, x1 = spans[i].x1;
    ++i;
    while (i < n && spans[i].y == y && spans[i].x0 <= x1) {
      x1 = std::max(x1, spans[i].x1);
      ++i;
    }
    GdiRasterSpan(dc, p, y, x0, x1);
  }
}

void GdiRasterRegion(GdiDC* dc, const GdiPaint& p, const GdiRegion& rgn) {
  if (p.none) return;
  for (const RECT& r : rgn.Rects()) GdiRasterRect(dc, p, r);
}

// ---------------------------------------------------------------------------------------------
void GdiBlendMask(HDC hdc, int devX, int devY, const uint8_t* coverage, int w, int h, int pitch, COLORREF color) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !coverage || w <= 0 || h <= 0) return;
  const GdiRegion& clip = GdiGetClip(dc);
  if (clip.IsEmpty()) return;
  int sx = devX + dc->originX, sy = devY + dc->originY;
  RECT mr{sx, sy, sx + w, sy + h};
  uint32_t c = GdiDCPixel(dc, color);
  const GdiBlendColor ink(c);
  GdiSurface* s = dc->surface;
  const std::vector<RECT>& rs = clip.Rects();
  for (size_t i = clip.FirstBandAtOrBelow(mr.top); i < rs.size(); ++i) {
    const RECT& k = rs[i];
    if (k.top >= mr.bottom) break;
    int l = std::max(mr.left, k.left), r = std::min(mr.right, k.right);
    if (l >= r) continue;
    int t = std::max(mr.top, k.top), b = std::min(mr.bottom, k.bottom);
    GdiTouch(dc, l, t, r, b);
    for (int y = t; y < b; ++y) {
      uint32_t* row = s->Row(y);
      const uint8_t* m = coverage + static_cast<ptrdiff_t>(y - sy) * pitch + (l - sx);
      if (!dc->mono) {
        GdiBlendCoverage(row + l, m, r - l, ink);
        continue;
      }
      // A monochrome bitmap takes the colour where the coverage is at least half.
      for (int x = l; x < r; ++x)
        if (m[x - l] >= 128) row[x] = c;
    }
  }
}

void GdiFillDeviceRect(HDC hdc, const RECT& devRect, COLORREF color) {
  if (GdiDC* dc = GdiGetDC(hdc)) GdiFillDeviceRect(dc, devRect, color);
}

void GdiFillDeviceRect(GdiDC* dc, const RECT& devRect, COLORREF color) {
  const uint32_t pixel = GdiDCPixel(dc, color);
  const RECT r{devRect.left + dc->originX, devRect.top + dc->originY, devRect.right + dc->originX,
               devRect.bottom + dc->originY};
  if (r.left >= r.right || r.top >= r.bottom) return;
  const GdiRegion& clip = GdiGetClip(dc);
  if (clip.IsRect() && !dc->job) {
    // Every cell background comes here: within one clip rectangle it is the store alone.
    const RECT& c = clip.Box();
    const int l = std::max(r.left, c.left), rt = std::min(r.right, c.right);
    const int t = std::max(r.top, c.top), b = std::min(r.bottom, c.bottom);
    if (l >= rt || t >= b) return;
    FillRectPixels(dc->surface, l, t, rt, b, pixel);
    GdiTouch(dc, l, t, rt, b);
    return;
  }
  GdiPaint p;
  p.none = false;
  p.color = pixel;
  GdiRasterRect(dc, p, r);
}
