// Blits: BitBlt, StretchBlt, PatBlt over the ternary raster operations, with the colour
// conversions GDI applies between monochrome and colour bitmaps.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/gdi/gdi_private.h"

namespace {

// Entry points turn logical rectangles into device pixels and hand them to one of two painters:
// GdiBlit for anything that reads a source or needs an unusual operation, or the span rasteriser
// for simple brush fills. GdiBlit normalises signs, trims to the existing source, intersects with
// the clip, then builds a source row and a pattern row per scanline and lets GdiRop3Row combine
// them with the destination. The raster operation travels as a DWORD whose bits 16 to 23 are an
// eight-entry truth table, and the source and pattern tests read that table to decide which inputs
// must be supplied.
inline uint8_t RopIndex(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }

// Runs f over the row in place and clears the top byte of each result, since an operation such as
// ~x would otherwise set it.
template <class F>
inline void Each(uint32_t* d, int n, F f) {
  for (int i = 0; i < n; ++i) d[i] = f(i, d[i]) & 0xFFFFFFu;
}

// Evaluates the truth table a whole pixel at a time. Entry i stands for the inputs P = bit 2, S =
// bit 1 and D = bit 0 of i, and t marks the bit positions where the three inputs have that
// combination. For 0xB8 the entries 3, 4, 5 and 7 are set, so r collects the positions of those
// four combinations.
uint32_t Rop3Generic(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(rop & (1 << i))) continue;
    uint32_t t = (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
    r |= t;
  }
  return r;
}

// Builds a pattern row for surface row y, columns x0..x0+n-1.
void PatternRow(const GdiPaint& p, int y, int x0, int n, uint32_t* out) {
  if (!p.pat) {
    std::fill(out, out + n, p.color);
    return;
  }
  // Tile coordinates are taken relative to the brush origin, so neighbouring blits continue the
  // same pattern. The second modulo handles positions left of or above the origin: with a width of
  // 8, offset -1 gives -1 % 8 = -1, then (-1 + 8) % 8 = 7.
  for (int i = 0; i < n; ++i) {
    int px = ((x0 + i - p.orgX) % p.patW + p.patW) % p.patW;
    int py = ((y - p.orgY) % p.patH + p.patH) % p.patH;
    uint32_t c = p.pat[static_cast<size_t>(py) * p.patW + px];
    // A monochrome tile holds no colours of its own: a nonzero pixel takes bg and a zero one fg.
    if (p.patMono) c = c ? p.bg : p.fg;
    out[i] = c;
  }
}

}  // namespace

// Compares each table entry with S = 1 to its partner with S = 0, two places lower; any difference
// means the source matters. 0xCC gives (0x33 ^ 0xCC) & 0x33 = 0x33, so it does; 0xF0 gives (0x3C ^
// 0xF0) & 0x33 = 0, so it does not.
bool GdiRopUsesSource(DWORD rop) {
  uint8_t b = RopIndex(rop);
  return (((b >> 2) ^ b) & 0x33) != 0;
}

// The same test for the pattern, whose entries lie four places apart: 0xF0 gives (0x0F ^ 0xF0) &
// 0x0F = 0x0F, while 0xCC gives (0x0C ^ 0xCC) & 0x0F = 0.
bool GdiRopUsesPattern(DWORD rop) {
  uint8_t b = RopIndex(rop);
  return (((b >> 4) ^ b) & 0x0F) != 0;
}

// Combines n pixels into d. The special cases index s and p without a null test, so a caller must
// supply each row that the operation depends on; GdiBlit does so by asking GdiRopUsesSource and
// GdiRopUsesPattern. The copy is a memcpy, so s must not overlap d.
void GdiRop3Row(uint8_t rop, uint32_t* d, const uint32_t* s, const uint32_t* p, int n) {
  switch (rop) {
    case 0xCC:
      std::memcpy(d, s, static_cast<size_t>(n) * 4);  // keeps the alpha byte of 32-bpp images
      return;
    case 0x00:
      std::fill(d, d + n, 0u);
      return;
    case 0xFF:
      std::fill(d, d + n, 0xFFFFFFu);
      return;
    case 0xAA:
      return;
    case 0xF0:
      Each(d, n, [p](int i, uint32_t) { return p[i]; });
      return;
    case 0x55:
      Each(d, n, [](int, uint32_t x) { return ~x; });
      return;
    case 0x5A:
      Each(d, n, [p](int i, uint32_t x) { return x ^ p[i]; });
      return;
    case 0x66:
      Each(d, n, [s](int i, uint32_t x) { return x ^ s[i]; });
      return;
    case 0x88:
      Each(d, n, [s](int i, uint32_t x) { return x & s[i]; });
      return;
    case 0xEE:
      Each(d, n, [s](int i, uint32_t x) { return x | s[i]; });
      return;
    case 0x33:
      Each(d, n, [s](int i, uint32_t) { return ~s[i]; });
      return;
    case 0x44:
      Each(d, n, [s](int i, uint32_t x) { return s[i] & ~x; });
      return;
    case 0x11:
      Each(d, n, [s](int i, uint32_t x) { return ~(s[i] | x); });
      return;
    case 0xC0:
      Each(d, n, [s, p](int i, uint32_t) { return p[i] & s[i]; });
      return;
    case 0xBB:
      Each(d, n, [s](int i, uint32_t x) { return ~s[i] | x; });
      return;
    case 0xFB:
      Each(d, n, [s, p](int i, uint32_t x) { return p[i] | ~s[i] | x; });
      return;
    // A missing row is replaced by zeros here. That cannot alter the result, because the table
    // entries for both values of an unused input are equal.
    default: {
      static const uint32_t zero = 0;
      for (int i = 0; i < n; ++i)
        d[i] = Rop3Generic(rop, p ? p[i] : zero, s ? s[i] : zero, d[i]) & 0xFFFFFFu;
      return;
    }
  }
}

// Destination coordinates arrive in device units without the DC's origin, which is added here;
// source coordinates must already include theirs. Returns false only when the operation needs a
// source and none is given. Empty, clipped-away and null-brush blits count as success.
bool GdiBlit(GdiDC* dst, int dx, int dy, int dw, int dh, const GdiBlitSource* src, int sx, int sy, int sw, int sh,
             DWORD rop) {
  uint8_t ri = RopIndex(rop);
  bool useSrc = GdiRopUsesSource(rop), usePat = GdiRopUsesPattern(rop);
  if (useSrc && (!src || !src->surface)) return false;
  if (!dst->surface) return true;
  if (dw == 0 || dh == 0) return true;
  // Each negative extent toggles its flag, so a negative width on both sides cancels out and the
  // picture is not mirrored.
  bool mirrorX = false, mirrorY = false;
  // A negative destination extent of a stretch mirrors; it runs from the pixel at (dx, dy)
  // backwards, so the usual "x + w - 1, -w" call covers the same pixels as "x, w". Without a source
  // it is just the rectangle's other corner.
  int back = useSrc ? 1 : 0;
  // With a source, dx = 1 and dw = -2 become dx = 0 and dw = 2, covering columns 0 and 1. Without
  // one, dx = 5 and dw = -5 become dx = 0 and dw = 5, covering columns 0 to 4.
  if (dw < 0) {
    dx += dw + back;
    dw = -dw;
    mirrorX = !mirrorX;
  }
  if (dh < 0) {
    dy += dh + back;
    dh = -dh;
    mirrorY = !mirrorY;
  }
  if (!useSrc) {
    sw = dw;
    sh = dh;
    sx = sy = 0;
  }
  // A negative source extent is taken as the other corner: sx = 4, sw = -3 reads columns 1 to 3.
  if (sw < 0) {
    sx += sw;
    sw = -sw;
    mirrorX = !mirrorX;
  }
  if (sh < 0) {
    sy += sh;
    sh = -sh;
    mirrorY = !mirrorY;
  }
  // Must come before the scaling below, which divides by sw and sh.
  if (useSrc && (sw == 0 || sh == 0)) return true;

  GdiPaint pat;
  if (usePat) {
    GdiBrushPaint(dst, nullptr, &pat);
    if (pat.none) return true;  // a null brush paints nothing
  }
  // From here on the rectangle is in surface pixels. DX and DY stay at the untrimmed corner, since
  // every source position is computed from the distance to it; only drect shrinks.
  int DX = dx + dst->originX, DY = dy + dst->originY;
  RECT drect{DX, DY, DX + dw, DY + dh};
  bool stretch = useSrc && (sw != dw || sh != dh);

  const GdiSurface* ss = useSrc ? src->surface : nullptr;
  std::unique_ptr<GdiSurface> copy;
  if (useSrc) {
    // Only the part of the source that exists is drawn.
    int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
    int x1 = std::min(sx + sw, ss->Width()), y1 = std::min(sy + sh, ss->Height());
    if (x0 >= x1 || y0 >= y1) return true;
    if (!stretch) {
      // Trim the destination by the same amounts (mirrored trims swap sides).
      int l = x0 - sx, r = (sx + sw) - x1, t = y0 - sy, b = (sy + sh) - y1;
      if (mirrorX) std::swap(l, r);
      if (mirrorY) std::swap(t, b);
      drect = RECT{DX + l, DY + t, DX + dw - r, DY + dh - b};
    } else {
      // Maps a source edge to a destination edge, rounding up: with 3 source columns over 4
      // destination columns, the edge after the first source column falls at (1 * 4 + 2) / 3 = 2.
      // The product is formed in 64 bits so large extents do not overflow.
      auto map = [](int v, int s0, int sLen, int d0, int dLen) {
        return d0 + static_cast<int>((static_cast<long long>(v - s0) * dLen + (v >= s0 ? sLen - 1 : 0)) / sLen);
      };
      int l = map(x0, sx, sw, DX, dw), r = map(x1, sx, sw, DX, dw);
      int t = map(y0, sy, sh, DY, dh), b = map(y1, sy, sh, DY, dh);
      // Reflects the covered span within the destination: with DX = 0 and dw = 10, columns 0 to 4
      // become 6 to 10.
      if (mirrorX) {
        int nl = DX + (DX + dw - r), nr = DX + (DX + dw - l);
        l = nl;
        r = nr;
      }
      if (mirrorY) {
        int nt = DY + (DY + dh - b), nb = DY + (DY + dh - t);
        t = nt;
        b = nb;
      }
      drect = RECT{std::max<LONG>(l, DX), std::max<LONG>(t, DY), std::min<LONG>(r, DX + dw), std::min<LONG>(b, DY + dh)};
    }
    // A blit within one surface reads the picture as it was before the blit.
    if (ss == dst->surface) {
      // Only the part that can be read is copied, and sx and sy are moved so that the same index
      // arithmetic finds it in the copy. The unique_ptr must outlive the loops below because ss
      // points into it.
      copy = std::make_unique<GdiSurface>(x1 - x0, y1 - y0);
      for (int y = y0; y < y1; ++y) std::memcpy(copy->Row(y - y0), ss->Row(y) + x0, static_cast<size_t>(x1 - x0) * 4);
      ss = copy.get();
      sx -= x0;
      sy -= y0;
    }
  }
  const GdiRegion& clip = GdiGetClip(dst);
  if (clip.IsEmpty() || drect.left >= drect.right || drect.top >= drect.bottom) return true;

  bool srcMono = useSrc && src->mono;
  // Conversion happens only when exactly one side is monochrome.
  bool convert = useSrc && srcMono != dst->mono;
  uint32_t fgPix = GdiDCPixel(dst, dst->st.textColor), bgPix = GdiDCPixel(dst, dst->st.bkColor);
  uint32_t srcBk = useSrc ? GdiColorToPixel(src->bkColor & 0xFFFFFF) : 0;
  auto conv = [&](uint32_t p) -> uint32_t {
    if (!convert) return p;
    if (srcMono) return (p & 0xFFFFFF) ? bgPix : fgPix;  // 0 bits take the text colour
    return (p & 0xFFFFFF) == srcBk ? 0xFFFFFFu : 0u;      // the background colour becomes white
  };
  int mode = dst->st.stretchMode;
  const std::vector<RECT>& rs = clip.Rects();

  // Nothing is altered per pixel here, so whole rows can be moved. Source and destination cannot
  // overlap, as a source on the same surface was replaced by the copy above.
  if (ri == 0xCC && !stretch && !mirrorX && !mirrorY && !convert) {
    // A plain copy (every off-screen picture shown in a window): rows straight from the source.
    for (size_t ci = clip.FirstBandAtOrBelow(drect.top); ci < rs.size(); ++ci) {
      const RECT& c = rs[ci];
      // Stopping here relies on the clip's rectangles being ordered by their top edge.
      if (c.top >= drect.bottom) break;
      const int x0 = std::max(drect.left, c.left), x1 = std::min(drect.right, c.right);
      if (x0 >= x1) continue;
      const int y0 = std::max(drect.top, c.top), y1 = std::min(drect.bottom, c.bottom);
      GdiTouch(dst, x0, y0, x1, y1);
      const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
      for (int y = y0; y < y1; ++y)
        std::memcpy(dst->surface->Row(y) + x0, ss->Row(sy + y - DY) + sx + (x0 - DX), bytes);
    }
    return true;
  }

  // The row buffers keep their storage between blits, and each thread has its own. They are
  // resized once per clip rectangle, so the pointers taken into them stay valid for all its rows.
  thread_local std::vector<uint32_t> srow, prow;
  for (size_t ci = clip.FirstBandAtOrBelow(drect.top); ci < rs.size(); ++ci) {
    const RECT& c = rs[ci];
    if (c.top >= drect.bottom) break;
    int x0 = std::max(drect.left, c.left), x1 = std::min(drect.right, c.right);
    if (x0 >= x1) continue;
    int y0 = std::max(drect.top, c.top), y1 = std::min(drect.bottom, c.bottom);
    GdiTouch(dst, x0, y0, x1, y1);
    int n = x1 - x0;
    srow.resize(n);
    prow.resize(n);
    for (int y = y0; y < y1; ++y) {
      uint32_t* drow = dst->surface->Row(y) + x0;
      const uint32_t* sp = nullptr;
      if (useSrc) {
        int j = y - DY;  // destination row within the blit
        if (mirrorY) j = dh - 1 - j;
        if (!stretch) {
          const uint32_t* srcRow = ss->Row(sy + j);
          int i0 = x0 - DX;
          // With neither mirroring nor conversion the row is read in place, without filling srow.
          if (!mirrorX && !convert) {
            sp = srcRow + sx + i0;
          } else {
            for (int i = 0; i < n; ++i) {
              // A mirrored column counts back from the right end of the whole blit, not of the
              // clipped piece, so each clip rectangle shows its proper share of the picture.
              int k = mirrorX ? dw - 1 - (i0 + i) : i0 + i;
              srow[i] = conv(srcRow[sx + k]);
            }
            sp = srow.data();
          }
        } else {
          // Rows and columns of the source that fall on this destination pixel.
          long long ry0 = sy + static_cast<long long>(j) * sh / dh, ry1 = sy + static_cast<long long>(j + 1) * sh / dh;
          // When several source rows fall on this pixel they are merged, unless the mode is
          // COLORONCOLOR. Otherwise one row is sampled at the pixel's centre: 2 rows over 4 give
          // (2 * 1 + 1) * 2 / 8 = 0 for j = 1 and 5 * 2 / 8 = 1 for j = 2.
          bool shrinkY = ry1 - ry0 > 1 && mode != COLORONCOLOR;
          if (!shrinkY) {
            ry0 = sy + (static_cast<long long>(2 * j + 1) * sh) / (2 * dh);
            ry1 = ry0 + 1;
          }
          // Keeps the range inside the surface and at least one row long. With the same clamp on
          // the columns, cnt below cannot be zero.
          ry0 = std::clamp<long long>(ry0, 0, ss->Height() - 1);
          ry1 = std::clamp<long long>(ry1, ry0 + 1, ss->Height());
          for (int i = 0; i < n; ++i) {
            int k = x0 - DX + i;
            if (mirrorX) k = dw - 1 - k;
            long long rx0 = sx + static_cast<long long>(k) * sw / dw, rx1 = sx + static_cast<long long>(k + 1) * sw / dw;
            bool shrinkX = rx1 - rx0 > 1 && mode != COLORONCOLOR;
            if (!shrinkX) {
              rx0 = sx + (static_cast<long long>(2 * k + 1) * sw) / (2 * dw);
              rx1 = rx0 + 1;
            }
            rx0 = std::clamp<long long>(rx0, 0, ss->Width() - 1);
            rx1 = std::clamp<long long>(rx1, rx0 + 1, ss->Width());
            uint32_t v;
            if (rx1 - rx0 == 1 && ry1 - ry0 == 1) {
              v = ss->Row(static_cast<int>(ry0))[rx0];
            } else if (mode == HALFTONE) {
              uint32_t r = 0, g = 0, b = 0, cnt = 0;
              for (long long yy = ry0; yy < ry1; ++yy) {
                const uint32_t* sr = ss->Row(static_cast<int>(yy));
                for (long long xx = rx0; xx < rx1; ++xx) {
                  uint32_t q = sr[xx];
                  r += (q >> 16) & 0xFF;
                  g += (q >> 8) & 0xFF;
                  b += q & 0xFF;
                  ++cnt;
                }
              }
              // Adding half the count rounds to nearest: channel values 0, 255, 255, 0 give (510 +
              // 2) / 4 = 128.
              v = ((r + cnt / 2) / cnt << 16) | ((g + cnt / 2) / cnt << 8) | ((b + cnt / 2) / cnt);
            } else {
              // BLACKONWHITE ANDs the merged pixels, so a black one wins; the remaining mode ORs
              // them, so a white one wins.
              bool andMode = mode == BLACKONWHITE;
              v = andMode ? 0xFFFFFFFFu : 0u;
              for (long long yy = ry0; yy < ry1; ++yy) {
                const uint32_t* sr = ss->Row(static_cast<int>(yy));
                for (long long xx = rx0; xx < rx1; ++xx) v = andMode ? (v & sr[xx]) : (v | sr[xx]);
              }
            }
            // Conversion follows the merge, so a colour source going to monochrome compares the
            // merged colour with its background, not each original pixel.
            srow[i] = conv(v);
          }
          sp = srow.data();
        }
      }
      if (usePat) PatternRow(pat, y, x0, n, prow.data());
      GdiRop3Row(ri, drow, sp, usePat ? prow.data() : nullptr, n);
    }
  }
  return true;
}

namespace {

// Fails for an unknown handle and also for a DC without a surface; StretchBlt reports both as an
// invalid handle.
bool SourceOf(HDC hdcSrc, GdiBlitSource* s, GdiDC** out) {
  GdiDC* sdc = GdiGetDC(hdcSrc);
  if (!sdc || !sdc->surface) return false;
  s->surface = sdc->surface;
  s->mono = sdc->mono;
  s->bkColor = sdc->st.bkColor;
  *out = sdc;
  return true;
}

}  // namespace

// The same logical size is given for both sides, but each DC maps it by itself, so DCs with
// different scales still stretch.
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  GdiDC* dc = GdiGetDC(hdcDest);
  if (!dc) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Both corners are mapped and subtracted, so scaling and the sign of the extents carry over into
  // device units.
  POINT a = GdiToDevice(dc, xDest, yDest), b = GdiToDevice(dc, xDest + wDest, yDest + hDest);
  // An operation without a source returns before hdcSrc is looked at, so that handle may be null.
  if (!GdiRopUsesSource(rop)) return GdiBlit(dc, a.x, a.y, b.x - a.x, b.y - a.y, nullptr, 0, 0, 0, 0, rop);
  GdiBlitSource src;
  GdiDC* sdc = nullptr;
  if (!SourceOf(hdcSrc, &src, &sdc)) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  POINT sa = GdiToDevice(sdc, xSrc, ySrc), sb = GdiToDevice(sdc, xSrc + wSrc, ySrc + hSrc);
  return GdiBlit(dc, a.x, a.y, b.x - a.x, b.y - a.y, &src, sa.x + sdc->originX, sa.y + sdc->originY, sb.x - sa.x,
                 sb.y - sa.y, rop)
             ? TRUE
             : FALSE;
}

namespace {

// A PatBlt rectangle in the surface's pixels, its sides in order whatever the signs of w and h.
RECT PatSurfaceRect(GdiDC* dc, int x, int y, int w, int h) {
  // The offsets and the identity flag read below are cached, so a stale transform has to be
  // refreshed first.
  if (!dc->xformValid) GdiUpdateXform(dc);
  if (dc->xformIdentityScale) {
    // Unscaled (every window and off-screen DC the program paints): a move, no rounding.
    const int l = x + dc->offX + dc->originX, t = y + dc->offY + dc->originY;
    return RECT{w < 0 ? l + w : l, h < 0 ? t + h : t, w < 0 ? l : l + w, h < 0 ? t : t + h};
  }
  POINT a = GdiToDevice(dc, x, y), b = GdiToDevice(dc, x + w, y + h);
  return RECT{std::min(a.x, b.x) + dc->originX, std::min(a.y, b.y) + dc->originY, std::max(a.x, b.x) + dc->originX,
              std::max(a.y, b.y) + dc->originY};
}

// One rectangle of PatBlt on a DC already looked up, with a brush of its own or (null) the DC's.
BOOL PatBltOn(GdiDC* dc, int x, int y, int w, int h, DWORD rop, GdiObject* brush) {
  POINT a = GdiToDevice(dc, x, y), b = GdiToDevice(dc, x + w, y + h);
  // The common operations are binary mixes of the brush: paint them as spans.
  int rop2 = 0;
  switch (RopIndex(rop)) {
    case 0xF0: rop2 = R2_COPYPEN; break;
    case 0x5A: rop2 = R2_XORPEN; break;
    case 0x55: rop2 = R2_NOT; break;
    case 0x00: rop2 = R2_BLACK; break;
    case 0xFF: rop2 = R2_WHITE; break;
    default: break;
  }
  // Zero can mean "no binary equivalent" because the R2 codes start at 1. Such operations go
  // through the general blitter.
  if (!rop2) {
    if (!brush) return GdiBlit(dc, a.x, a.y, b.x - a.x, b.y - a.y, nullptr, 0, 0, 0, 0, rop) ? TRUE : FALSE;
    // The blitter paints with the DC's brush: the rectangle's own stands in for it meanwhile.
    GdiObject* selected = dc->st.brush;
    dc->st.brush = brush;
    const bool done = GdiBlit(dc, a.x, a.y, b.x - a.x, b.y - a.y, nullptr, 0, 0, 0, 0, rop);
    dc->st.brush = selected;
    return done ? TRUE : FALSE;
  }
  GdiPaint p;
  // Only copying and XOR depend on the brush. Inverting, black and white ignore it, so they paint
  // even when the brush is null.
  if (rop2 == R2_COPYPEN || rop2 == R2_XORPEN) {
    GdiBrushPaint(dc, brush, &p);
    if (p.none) return TRUE;
    p.skipBg = false;
  } else {
    p.none = false;
  }
  // The operation comes from rop; the DC's own binary mode must not apply, so it is set after the
  // paint has been filled in.
  p.SetRop2(rop2);
  GdiRasterRect(dc, p, PatSurfaceRect(dc, x, y, w, h));
  return TRUE;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || GdiRopUsesSource(rop)) {
    SetLastErrorGdi(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return PatBltOn(dc, x, y, w, h, rop, nullptr);
}

// Returns FALSE on a bad DC, an operation that reads a source, a nonzero mode, or null rects with
// a nonzero count. A count of zero succeeds with nothing painted.
BOOL PolyPatBlt(HDC hdc, DWORD rop, const POLYPATBLT* rects, DWORD count, DWORD mode) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || GdiRopUsesSource(rop) || mode != 0 || (count && !rects)) {
    SetLastErrorGdi(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Every brush is checked before anything is painted: a bad handle paints nothing.
  GdiObject* brushes[16];
  std::vector<GdiObject*> more;
  // Up to 16 brush pointers fit on the stack; a longer list uses the vector, which has to live as
  // long as own.
  GdiObject** own = count <= 16 ? brushes : (more.resize(count), more.data());
  for (DWORD i = 0; i < count; ++i) {
    own[i] = nullptr;
    if (!rects[i].hBrush) continue;
    // A run of rectangles with the same handle costs one lookup, as the previous result is reused.
    own[i] = i > 0 && rects[i].hBrush == rects[i - 1].hBrush ? own[i - 1] : GdiLookupObject(rects[i].hBrush, OBJ_BRUSH);
    if (!own[i]) {
      SetLastErrorGdi(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  // A brush copied (the boxes and frames this call is for) is reduced to its paint once for all
  // the rectangles that share it.
  if (RopIndex(rop) == 0xF0) {
    // The marker equals neither null, which stands for the DC's brush, nor a looked-up object, so
    // the first rectangle is sure to set up p.
    GdiObject* last = reinterpret_cast<GdiObject*>(1);
    GdiPaint p;
    RECT batch[16];
    size_t n = 0;
    // All rectangles in a batch share p, so this has to run before p changes, when the batch is
    // full and once at the end.
    auto flush = [&] {
      if (n) GdiRasterRects(dc, p, batch, n);
      n = 0;
    };
    for (DWORD i = 0; i < count; ++i) {
      if (own[i] != last) {
        flush();
        last = own[i];
        GdiObject* o = own[i] ? own[i] : dc->st.brush;
        if (o && o->kind == OBJ_BRUSH && static_cast<GdiBrush*>(o)->style == BS_SOLID) {
          // A solid brush copied is its pixel alone (the sides of the boxes this call is for).
          const auto* b = static_cast<GdiBrush*>(o);
          // Starting from a fresh paint drops any pattern left by the previous brush.
          p = GdiPaint();
          p.none = false;
          p.color = GdiDCPixel(dc, GdiIsDCBrush(b) ? dc->st.dcBrushColor : b->color);
        } else {
          GdiBrushPaint(dc, own[i], &p);
          p.skipBg = false;
          p.SetRop2(R2_COPYPEN);
        }
      }
      if (p.none) continue;
      const POLYPATBLT& e = rects[i];
      batch[n++] = PatSurfaceRect(dc, e.nXLeft, e.nYLeft, e.nWidth, e.nHeight);
      if (n == std::size(batch)) flush();
    }
    flush();
    return TRUE;
  }
  // Other operations are painted one rectangle at a time in list order, so where rectangles
  // overlap a later one works on the result of an earlier one.
  for (DWORD i = 0; i < count; ++i)
    PatBltOn(dc, rects[i].nXLeft, rects[i].nYLeft, rects[i].nWidth, rects[i].nHeight, rop, own[i]);
  return TRUE;
}
