// Icons and cursors: a colour image with an AND mask (or an alpha channel), drawn through it.
#include <algorithm>
#include <cstring>

#include "platform/gdi/blend.h"
#include "platform/gdi/gdi_private.h"

namespace {

// Builds icon and cursor objects from bitmaps, takes them apart again and paints them through a
// mask or an alpha channel. CreateIconIndirect copies the pixels of its bitmaps into the arrays of
// one GdiIcon, and GetIconInfo copies them back out into new bitmaps. DrawIconEx settles size and
// position, then hands the arrays to GdiDrawMaskedImage, which does the clipped, scaled painting.
// Icons and cursors are the same object, told apart by isIcon, so the destroy calls share one
// path.
constexpr int kIconSize = 32;  // SM_CXICON / SM_CYICON of a 96-dpi screen


}  // namespace

GdiIcon* GdiLookupIcon(HICON h) { return GdiLookup<GdiIcon>(h, GDI_KIND_ICON); }

void GdiDrawMaskedImage(GdiDC* dc, int dx, int dy, int dw, int dh, const uint32_t* color, int cstride,
                        const uint8_t* mask, int mstride, int sw, int sh, bool alpha, UINT flags) {
  if (!dc->surface || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const GdiRegion& clip = GdiGetClip(dc);
  if (clip.IsEmpty()) return;
  int X = dx + dc->originX, Y = dy + dc->originY;
  RECT r{X, Y, X + dw, Y + dh};
  bool useMask = (flags & DI_MASK) != 0, useImage = (flags & DI_IMAGE) != 0;
  const std::vector<RECT>& rs = clip.Rects();
  // The clip rectangles are ordered from top to bottom, so the search starts at the first band
  // that can reach the image and the loop stops at the first one below it.
  for (size_t ci = clip.FirstBandAtOrBelow(r.top); ci < rs.size(); ++ci) {
    const RECT& c = rs[ci];
    if (c.top >= r.bottom) break;
    int x0 = std::max(r.left, c.left), x1 = std::min(r.right, c.right);
    if (x0 >= x1) continue;
    int y0 = std::max(r.top, c.top), y1 = std::min(r.bottom, c.bottom);
    GdiTouch(dc, x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y) {
      // Scaling samples the source at the centre of each destination pixel: with sh 16 and dh 32,
      // row 5 gives 11 * 16 / 64 = 2. The result stays below sh, and the 64-bit product cannot
      // overflow.
      int sy = dh == sh ? y - Y : static_cast<int>((2LL * (y - Y) + 1) * sh / (2LL * dh));
      uint32_t* row = dc->surface->Row(y);
      for (int x = x0; x < x1; ++x) {
        int sx = dw == sw ? x - X : static_cast<int>((2LL * (x - X) + 1) * sw / (2LL * dw));
        uint32_t cpx = color ? color[static_cast<size_t>(sy) * cstride + sx] : 0;
        bool transparent = mask && mask[static_cast<size_t>(sy) * mstride + sx];
        uint32_t& d = row[x];
        if (useMask && useImage) {
          if (alpha) {
            uint32_t a = cpx >> 24;
            if (a == 255)
              d = GdiDCPixel(dc, GdiPixelToColor(cpx & 0xFFFFFF));
            else if (a)
              d = dc->mono ? (a >= 128 ? GdiDCPixel(dc, GdiPixelToColor(cpx & 0xFFFFFF)) : d) : GdiMixPixel(d, cpx & 0xFFFFFFu, a);
          } else if (!transparent) {
            d = dc->mono ? GdiDCPixel(dc, GdiPixelToColor(cpx & 0xFFFFFF)) : (cpx & 0xFFFFFF);
          }
        } else if (useMask) {
          // The mask alone: black where the icon is opaque, the destination kept elsewhere.
          bool opaque = alpha ? (cpx >> 24) >= 128 : !transparent;
          if (opaque) d = 0;
        } else if (useImage) {
          // With the image alone neither mask nor alpha is consulted, so the transparent pixels of
          // the box are painted too.
          d = dc->mono ? GdiDCPixel(dc, GdiPixelToColor(cpx & 0xFFFFFF)) : (cpx & 0xFFFFFF);
        }
      }
    }
  }
}

// The pixels are copied, so the icon does not depend on the two bitmaps afterwards and they stay
// the caller's to delete. The mask is required; the colour bitmap may be absent, which means a
// monochrome icon.
HICON CreateIconIndirect(PICONINFO ii) {
  if (!ii || !ii->hbmMask) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* m = GdiLookup<GdiBitmap>(ii->hbmMask, OBJ_BITMAP);
  auto* c = ii->hbmColor ? GdiLookup<GdiBitmap>(ii->hbmColor, OBJ_BITMAP) : nullptr;
  if (!m || !m->surface || (ii->hbmColor && (!c || !c->surface))) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* ic = new GdiIcon;
  ic->isIcon = ii->fIcon != FALSE;
  ic->w = m->Width();
  // Without a colour bitmap the mask holds two stacked halves: a 32 x 64 mask makes a 32 x 32
  // icon. With one, the smaller of both sizes keeps every row and column read below inside both
  // surfaces.
  ic->h = c ? std::min(m->Height(), c->Height()) : m->Height() / 2;
  if (c) ic->w = std::min(ic->w, c->Width());
  if (ic->w <= 0 || ic->h <= 0) {
    delete ic;
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // An icon takes its centre as the hot spot whatever the caller passed; a cursor keeps the given
  // one.
  ic->hotX = ic->isIcon ? ic->w / 2 : static_cast<int>(ii->xHotspot);
  ic->hotY = ic->isIcon ? ic->h / 2 : static_cast<int>(ii->yHotspot);
  size_t n = static_cast<size_t>(ic->w) * ic->h;
  ic->color.assign(n, 0);
  ic->mask.assign(n, 0);
  bool anyAlpha = false;
  for (int y = 0; y < ic->h; ++y) {
    const uint32_t* mr = m->surface->Row(y);
    for (int x = 0; x < ic->w; ++x) ic->mask[static_cast<size_t>(y) * ic->w + x] = (mr[x] & 0xFFFFFF) != 0;
    if (c) {
      const uint32_t* cr = c->surface->Row(y);
      for (int x = 0; x < ic->w; ++x) {
        ic->color[static_cast<size_t>(y) * ic->w + x] = cr[x];
        // One non-zero top byte in a 32 bpp bitmap makes the whole image an alpha image, drawn by
        // alpha instead of by its mask.
        if (c->bpp == 32 && (cr[x] >> 24)) anyAlpha = true;
      }
    } else {
      // A monochrome icon: the XOR half below the AND half.
      const uint32_t* xr = m->surface->Row(y + ic->h);
      for (int x = 0; x < ic->w; ++x) ic->color[static_cast<size_t>(y) * ic->w + x] = xr[x] & 0xFFFFFF;
    }
  }
  ic->hasAlpha = anyAlpha;
  if (!anyAlpha)
    for (uint32_t& p : ic->color) p &= 0xFFFFFF;
  return static_cast<HICON>(GdiInsertObject(ic));
}

HICON CopyIcon(HICON h) { return static_cast<HICON>(CopyImage(h, IMAGE_ICON, 0, 0, 0)); }

BOOL DestroyIcon(HICON h) {
  GdiIcon* ic = GdiLookupIcon(h);
  if (!ic) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (ic->shared) return TRUE;  // LR_SHARED images live as long as the process
  GdiDestroyObject(ic);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR h) { return DestroyIcon(h); }

// The two bitmaps made here belong to the caller, who must delete them. A monochrome icon also
// comes back as a 32 bpp colour bitmap with a mask of single height.
BOOL GetIconInfo(HICON h, PICONINFO ii) {
  GdiIcon* ic = GdiLookupIcon(h);
  if (!ic || !ii) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  HBITMAP color = CreateBitmap(ic->w, ic->h, 1, 32, nullptr);
  HBITMAP mask = CreateBitmap(ic->w, ic->h, 1, 1, nullptr);
  if (!color || !mask) {
    DeleteObject(color);
    DeleteObject(mask);
    return FALSE;
  }
  GdiSurface* cs = GdiGetBitmapSurface(color);
  GdiSurface* ms = GdiGetBitmapSurface(mask);
  for (int y = 0; y < ic->h; ++y) {
    for (int x = 0; x < ic->w; ++x) {
      size_t i = static_cast<size_t>(y) * ic->w + x;
      cs->Row(y)[x] = ic->color[i];
      ms->Row(y)[x] = ic->mask[i] ? 0xFFFFFF : 0;
    }
  }
  ii->fIcon = ic->isIcon;
  ii->xHotspot = static_cast<DWORD>(ic->hotX);
  ii->yHotspot = static_cast<DWORD>(ic->hotY);
  ii->hbmColor = color;
  ii->hbmMask = mask;
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH hbrFlicker, UINT flags) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiIcon* ic = GdiLookupIcon(hIcon);
  if (!dc || !ic) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if ((flags & DI_NORMAL) == 0) flags |= DI_NORMAL;
  // A size of zero means 32 with DI_DEFAULTSIZE, else the icon's own size; width and height are
  // settled separately.
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? kIconSize : ic->w;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? kIconSize : ic->h;
  POINT a = GdiToDevice(dc, x, y), b = GdiToDevice(dc, x + cx, y + cy);
  // A mapping with a flipped axis, or a negative size, can put the second corner before the first.
  // Corners 40 and 8 give width 32 from 8, and the image is not mirrored.
  int dw = std::abs(b.x - a.x), dh = std::abs(b.y - a.y);
  POINT o{std::min(a.x, b.x), std::min(a.y, b.y)};
  if (hbrFlicker) {
    // Drawn over the brush, as the flicker-free off-screen drawing would show it.
    RECT r{x, y, x + cx, y + cy};
    FillRect(hdc, &r, hbrFlicker);
  }
  GdiDrawMaskedImage(dc, o.x, o.y, dw, dh, ic->color.data(), ic->w, ic->mask.data(), ic->w, ic->w, ic->h, ic->hasAlpha,
                     flags);
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon) {
  return DrawIconEx(hdc, x, y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
