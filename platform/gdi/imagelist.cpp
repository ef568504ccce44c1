// Image lists: same-sized images with optional masks, drawn normal, transparent, as a mask or
// blended with a highlight colour.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_private.h"

namespace {

// Both vectors are row-major with y * cx + x as the index, and the drawing code passes the list's
// current cx as their stride, so an image is only valid for the size it was made with.
struct ListImage {
  std::vector<uint32_t> color;  // cx * cy, 0x00RRGGBB (alpha in the top byte for 32-bit lists)
  // Stays 0 throughout in a list without ILC_MASK.
  std::vector<uint8_t> mask;    // 1 = transparent
  // Set per image, so one 32-bit list can hold images with and without alpha. Where it is set, the
  // mask and background drawing test the top byte (below 128 = transparent) instead of `mask`.
  bool alpha = false;
};

struct GdiImageList : GdiObject {
  GdiImageList() : GdiObject(GDI_KIND_IMAGELIST) {}
  int cx = 0, cy = 0;
  UINT flags = 0;
  int grow = 4;
  // While this is CLR_NONE, a masked list draws transparently by default, even without
  // ILD_TRANSPARENT.
  COLORREF bk = CLR_NONE;
  std::vector<ListImage> images;
  bool Masked() const { return flags & ILC_MASK; }
};

GdiImageList* List(HIMAGELIST h) { return GdiLookup<GdiImageList>(h, GDI_KIND_IMAGELIST); }

// Cuts a bitmap into images of the list's size, left to right; `maskOf` says per pixel whether
// it is transparent.
template <class MaskFn>
int AddStrip(GdiImageList* il, GdiBitmap* bm, MaskFn maskOf, int replaceAt = -1) {
  // Only whole images count: a strip 50 wide with cx 16 gives 3 images and its last 2 columns are
  // ignored. A bitmap narrower than one image is refused with -1.
  int n = bm->Width() / il->cx;
  if (n <= 0 || bm->Height() <= 0) return -1;
  // The index returned to the caller: for an append, the count before the first push, which is
  // where the first new image lands.
  int first = replaceAt >= 0 ? replaceAt : static_cast<int>(il->images.size());
  for (int k = 0; k < n; ++k) {
    ListImage img;
    // A bitmap lower than cy leaves the remaining rows as they are set here, black and opaque;
    // rows beyond cy are not read.
    img.color.assign(static_cast<size_t>(il->cx) * il->cy, 0);
    img.mask.assign(img.color.size(), 0);
    // 0xFE drops the ILC_MASK bit, leaving the colour depth to compare.
    bool keepAlpha = (il->flags & 0xFE) == ILC_COLOR32 && bm->bpp == 32;
    bool anyAlpha = false;
    for (int y = 0; y < il->cy && y < bm->Height(); ++y) {
      const uint32_t* row = bm->surface->Row(y);
      for (int x = 0; x < il->cx; ++x) {
        // Strip coordinates, not image ones: with cx 16, pixel 3 of image 2 is column 35. `maskOf`
        // gets the same sx, so a mask bitmap has to be laid out like the colour strip.
        int sx = k * il->cx + x;
        uint32_t p = row[sx];
        size_t i = static_cast<size_t>(y) * il->cx + x;
        img.color[i] = keepAlpha ? p : (p & 0xFFFFFF);
        if (keepAlpha && (p >> 24)) anyAlpha = true;
        img.mask[i] = il->Masked() && maskOf(sx, y, p);
      }
    }
    if (keepAlpha && !anyAlpha)
      for (uint32_t& p : img.color) p &= 0xFFFFFF;
    // One non-zero top byte is enough. A 32-bit bitmap whose top bytes are all 0 counts as having
    // no alpha; otherwise each of its pixels would pass for transparent.
    img.alpha = anyAlpha;
    if (replaceAt >= 0) {
      if (first + k < static_cast<int>(il->images.size())) il->images[first + k] = std::move(img);
    } else {
      il->images.push_back(std::move(img));
    }
    if (replaceAt >= 0) break;  // a replacement takes one image
  }
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
  if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* il = new GdiImageList;
  il->cx = cx;
  il->cy = cy;
  il->flags = flags;
  il->grow = std::max(1, cGrow);
  // Capacity only: the list starts with no images. A negative count is raised to 0 because it
  // would turn into a huge unsigned size.
  il->images.reserve(std::max(0, cInitial));
  return static_cast<HIMAGELIST>(GdiInsertObject(il));
}

BOOL ImageList_Destroy(HIMAGELIST h) {
  GdiImageList* il = List(h);
  if (!il) return FALSE;
  GdiDestroyObject(il);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST h) {
  GdiImageList* il = List(h);
  return il ? static_cast<int>(il->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST h, UINT n) {
  GdiImageList* il = List(h);
  if (!il) return FALSE;
  ListImage blank;
  blank.color.assign(static_cast<size_t>(il->cx) * il->cy, 0);
  blank.mask.assign(blank.color.size(), 0);
  // Shrinking drops images from the end; growing appends black, opaque ones to be filled by a
  // later replace.
  il->images.resize(n, blank);
  return TRUE;
}

int ImageList_Add(HIMAGELIST h, HBITMAP hbmImage, HBITMAP hbmMask) {
  GdiImageList* il = List(h);
  auto* bm = GdiLookup<GdiBitmap>(hbmImage, OBJ_BITMAP);
  if (!il || !bm || !bm->surface) return -1;
  auto* mk = hbmMask ? GdiLookup<GdiBitmap>(hbmMask, OBJ_BITMAP) : nullptr;
  // Without a usable mask bitmap, and for pixels outside a smaller one, the image is opaque.
  return AddStrip(il, bm, [mk](int x, int y, uint32_t) {
    // White (1) mask pixels are transparent.
    return mk && mk->surface && x < mk->Width() && y < mk->Height() && (mk->surface->Row(y)[x] & 0xFFFFFF) != 0;
  });
}

int ImageList_AddMasked(HIMAGELIST h, HBITMAP hbmImage, COLORREF crMask) {
  GdiImageList* il = List(h);
  auto* bm = GdiLookup<GdiBitmap>(hbmImage, OBJ_BITMAP);
  if (!il || !bm || !bm->surface) return -1;
  uint32_t key = GdiColorToPixel(crMask & 0xFFFFFF);
  // Tested apart from the key, since CLR_NONE cut to 24 bits would equal white and make white
  // pixels transparent.
  bool none = crMask == CLR_NONE;
  return AddStrip(il, bm, [key, none](int, int, uint32_t p) { return !none && (p & 0xFFFFFF) == key; });
}

BOOL ImageList_Replace(HIMAGELIST h, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
  GdiImageList* il = List(h);
  auto* bm = GdiLookup<GdiBitmap>(hbmImage, OBJ_BITMAP);
  // The index must already exist; unlike ImageList_ReplaceIcon, -1 does not append here.
  if (!il || !bm || !bm->surface || i < 0 || i >= static_cast<int>(il->images.size())) return FALSE;
  auto* mk = hbmMask ? GdiLookup<GdiBitmap>(hbmMask, OBJ_BITMAP) : nullptr;
  return AddStrip(il, bm,
                  [mk](int x, int y, uint32_t) {
                    return mk && mk->surface && x < mk->Width() && y < mk->Height() &&
                           (mk->surface->Row(y)[x] & 0xFFFFFF) != 0;
                  },
                  i) >= 0;
}

int ImageList_ReplaceIcon(HIMAGELIST h, int i, HICON hicon) {
  GdiImageList* il = List(h);
  GdiIcon* ic = GdiLookupIcon(hicon);
  if (!il || !ic || i < -1 || i >= static_cast<int>(il->images.size())) return -1;
  ListImage img;
  img.color.assign(static_cast<size_t>(il->cx) * il->cy, 0);
  img.mask.assign(img.color.size(), 1);
  bool keepAlpha = (il->flags & 0xFE) == ILC_COLOR32 && ic->hasAlpha;
  for (int y = 0; y < il->cy; ++y) {
    // Samples the source at the centre of each target pixel, in 64 bits so that the products
    // cannot overflow. From 32 rows to 16, row 0 reads row 1 and row 15 reads row 31, so sy stays
    // below the icon's height.
    int sy = static_cast<int>((2LL * y + 1) * ic->h / (2LL * il->cy));
    for (int x = 0; x < il->cx; ++x) {
      int sx = static_cast<int>((2LL * x + 1) * ic->w / (2LL * il->cx));
      size_t d = static_cast<size_t>(y) * il->cx + x, s = static_cast<size_t>(sy) * ic->w + sx;
      uint32_t p = ic->color[s];
      bool transparent = ic->hasAlpha ? (p >> 24) < 128 : ic->mask[s] != 0;
      // Without alpha to keep, transparent pixels are stored as black, which is what an unmasked
      // list then shows for them.
      img.color[d] = keepAlpha ? p : (transparent ? 0 : (p & 0xFFFFFF));
      img.mask[d] = il->Masked() ? transparent : 0;
    }
  }
  img.alpha = keepAlpha;
  if (i == -1) {
    il->images.push_back(std::move(img));
    return static_cast<int>(il->images.size()) - 1;
  }
  il->images[i] = std::move(img);
  return i;
}

BOOL ImageList_Remove(HIMAGELIST h, int i) {
  GdiImageList* il = List(h);
  if (!il) return FALSE;
  if (i == -1) {
    il->images.clear();
    return TRUE;
  }
  if (i < 0 || i >= static_cast<int>(il->images.size())) return FALSE;
  // Later images move down by one, so indices above i that a caller has kept now name a different
  // image.
  il->images.erase(il->images.begin() + i);
  return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST h, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF rgbBk, COLORREF rgbFg,
                      UINT style) {
  GdiImageList* il = List(h);
  GdiDC* dc = GdiGetDC(hdc);
  if (!il || !dc || i < 0 || i >= static_cast<int>(il->images.size())) return FALSE;
  const ListImage& img = il->images[i];
  // Zero or less means the full size and larger values are cut to it: the image is cropped, not
  // stretched. The source stride remains cx.
  int w = dx > 0 ? std::min(dx, il->cx) : il->cx;
  int ht = dy > 0 ? std::min(dy, il->cy) : il->cy;
  POINT o = GdiToDevice(dc, x, y);
  COLORREF bk = rgbBk == CLR_DEFAULT ? il->bk : rgbBk;
  bool transparent = il->Masked() && ((style & ILD_TRANSPARENT) || bk == CLR_NONE);
  if (style & ILD_MASK) {
    // Black where the image is opaque, white where it is transparent.
    std::vector<uint32_t> m(img.color.size());
    for (size_t k = 0; k < m.size(); ++k) {
      bool t = img.alpha ? (img.color[k] >> 24) < 128 : img.mask[k] != 0;
      m[k] = t ? 0xFFFFFF : 0;
    }
    GdiDrawMaskedImage(dc, o.x, o.y, w, ht, m.data(), il->cx, nullptr, 0, w, ht, false, DI_IMAGE);
    return TRUE;
  }
  const uint32_t* src = img.color.data();
  std::vector<uint32_t> tmp;
  if (style & (ILD_BLEND25 | ILD_BLEND50)) {
    // Mixed with the highlight colour: 25 % or 50 % of it.
    COLORREF fg = rgbFg == CLR_DEFAULT || rgbFg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : rgbFg;
    uint32_t f = GdiColorToPixel(fg);
    uint32_t a = (style & ILD_BLEND50) ? 128 : 64;
    tmp.resize(img.color.size());
    for (size_t k = 0; k < tmp.size(); ++k) {
      uint32_t s = img.color[k];
      // Weights add up to 256: at 25 % (a = 64), 200 mixed with 40 gives (200 * 192 + 40 * 64) >>
      // 8 = 160. The top byte is carried over unmixed so that alpha still works afterwards.
      auto mix = [a](uint32_t cs, uint32_t cf) { return (cs * (256 - a) + cf * a) >> 8; };
      tmp[k] = (s & 0xFF000000u) | (mix((s >> 16) & 0xFF, (f >> 16) & 0xFF) << 16) |
               (mix((s >> 8) & 0xFF, (f >> 8) & 0xFF) << 8) | mix(s & 0xFF, f & 0xFF);
    }
    src = tmp.data();
  }
  if (!transparent && il->Masked() && !(style & ILD_IMAGE)) {
    // Opaque drawing of a masked image: the background colour under its transparent pixels.
    std::vector<uint32_t> filled(src, src + img.color.size());
    // bk cannot be CLR_NONE here, as that would have made a masked list transparent above.
    uint32_t b = GdiColorToPixel(bk & 0xFFFFFF);
    for (size_t k = 0; k < filled.size(); ++k) {
      bool t = img.alpha ? (filled[k] >> 24) < 128 : img.mask[k] != 0;
      if (t) filled[k] = b;
      // Must follow the test, which still needs the alpha byte. Pixels with alpha of 128 or more
      // come out fully opaque.
      filled[k] &= 0xFFFFFF;
    }
    GdiDrawMaskedImage(dc, o.x, o.y, w, ht, filled.data(), il->cx, nullptr, 0, w, ht, false, DI_IMAGE);
    return TRUE;
  }
  if (style & ILD_IMAGE || !il->Masked()) {
    if (img.alpha)
      GdiDrawMaskedImage(dc, o.x, o.y, w, ht, src, il->cx, nullptr, 0, w, ht, true, DI_NORMAL);
    else
      GdiDrawMaskedImage(dc, o.x, o.y, w, ht, src, il->cx, nullptr, 0, w, ht, false, DI_IMAGE);
    return TRUE;
  }
  GdiDrawMaskedImage(dc, o.x, o.y, w, ht, src, il->cx, img.mask.data(), il->cx, w, ht, img.alpha, DI_NORMAL);
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST h, int i, HDC hdc, int x, int y, UINT style) {
  return ImageList_DrawEx(h, i, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  GdiImageList* il = List(h);
  if (!il || !cx || !cy) return FALSE;
  *cx = il->cx;
  *cy = il->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST h, int cx, int cy) {
  GdiImageList* il = List(h);
  if (!il || cx <= 0 || cy <= 0) return FALSE;
  // The stored pixels were sized for the old cx and cy, so they must go along with the change, or
  // drawing would index them with the wrong stride and length.
  il->cx = cx;
  il->cy = cy;
  il->images.clear();  // as Windows does: a new size empties the list
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF clr) {
  GdiImageList* il = List(h);
  if (!il) return CLR_NONE;
  COLORREF old = il->bk;
  il->bk = clr;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST h) {
  GdiImageList* il = List(h);
  return il ? il->bk : CLR_NONE;
}

HICON ImageList_GetIcon(HIMAGELIST h, int i, UINT) {
  GdiImageList* il = List(h);
  if (!il || i < 0 || i >= static_cast<int>(il->images.size())) return nullptr;
  const ListImage& img = il->images[i];
  auto* ic = new GdiIcon;
  ic->w = il->cx;
  ic->h = il->cy;
  ic->hotX = ic->w / 2;
  ic->hotY = ic->h / 2;
  // Colour and mask are copied, so the icon does not depend on later changes to the list.
  ic->color = img.color;
  ic->mask = img.mask;
  ic->hasAlpha = img.alpha;
  return static_cast<HICON>(GdiInsertObject(ic));
}

HIMAGELIST ImageList_LoadImageA(HINSTANCE hi, LPCSTR name, int cx, int cGrow, COLORREF crMask, UINT type, UINT flags) {
  if (type != IMAGE_BITMAP) {
    SetLastErrorGdi(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // LR_SHARED is removed because the bitmap is only a temporary, deleted below once its pixels are
  // in the list.
  HBITMAP hb = static_cast<HBITMAP>(LoadImageA(hi, name, IMAGE_BITMAP, 0, 0, flags & ~LR_SHARED));
  auto* bm = GdiLookup<GdiBitmap>(hb, OBJ_BITMAP);
  if (!bm) return nullptr;
  // Square images by default: a 128 x 16 bitmap gives 8 images of 16 x 16.
  if (cx <= 0) cx = bm->Height();
  HIMAGELIST il = ImageList_Create(cx, bm->Height(), ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0), 0, cGrow);
  if (il) ImageList_AddMasked(il, hb, crMask);
  DeleteObject(hb);
  return il;
}
