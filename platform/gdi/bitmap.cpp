// Bitmaps: device-dependent bitmaps (32 bpp or monochrome), DIB sections, and the DIB transfer
// calls (GetDIBits, SetDIBits, StretchDIBits, SetDIBitsToDevice).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi_private.h"

namespace {

// A 32 bpp row is then at most 131072 bytes, so byte offsets within a row fit an int.
constexpr int kMaxDim = 1 << 15;  // larger bitmaps are refused rather than half-allocated

// Pixels are kept as 0x00RRGGBB; the reserved byte of the colour table entry is dropped.
inline uint32_t QuadToPixel(const RGBQUAD& q) {
  return (static_cast<uint32_t>(q.rgbRed) << 16) | (static_cast<uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
}

// White means a channel sum above half of 765: grey 0x7F sums to 381 and turns black, grey 0x80
// sums to 384 and turns white.
inline bool MonoWhite(uint32_t p) {
  return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 382;
}

// Position of the lowest set bit, 5 for 0x03E0. Zero has to return early, since the loop would
// find no set bit to stop at.
int MaskShift(uint32_t m) {
  if (!m) return 0;
  int s = 0;
  while (!(m & 1)) {
    m >>= 1;
    ++s;
  }
  return s;
}

// Length of the run of ones that starts at the lowest set bit: 0x7C00 shifts down to 0x1F and
// gives 5. A zero mask gives 0.
int MaskBits(uint32_t m) {
  int n = 0;
  m >>= MaskShift(m);
  while (m & 1) {
    m >>= 1;
    ++n;
  }
  return n;
}

// Turns one masked channel into 0..255. A missing channel (mask 0) reads as 0, and channels wider
// than 8 bits keep their top 8. With 5 bits, 0x10 becomes 0x80 and then 0x84, while 0x1F becomes
// 0xF8 and then 0xFF.
inline uint32_t Expand(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int s = MaskShift(mask), n = MaskBits(mask);
  uint32_t c = (v & mask) >> s;
  if (n >= 8) return c >> (n - 8);
  // Replicate the high bits so that full scale maps to 255.
  uint32_t r = c << (8 - n);
  for (int k = n; k < 8; k += n) r |= r >> n;
  return r & 0xFF;
}

// Returns null for a size outside 1..kMaxDim or a surface that could not be made. The caller owns
// the result until Insert gives it a handle.
GdiBitmap* NewBitmap(int w, int h, int bpp) {
  if (w <= 0 || h <= 0 || w > kMaxDim || h > kMaxDim) return nullptr;
  auto* bm = new GdiBitmap;
  bm->bpp = bpp;
  bm->surface = std::make_unique<GdiSurface>(w, h);
  // A surface of another width than requested counts as a failed allocation. No handle refers to
  // the object yet, so it is deleted here.
  if (bm->surface->Width() != w) {
    delete bm;
    return nullptr;
  }
  return bm;
}

// Accepts null so that callers can pass NewBitmap's result straight on; the error is then set in
// this one place, also for sizes NewBitmap refused.
HBITMAP Insert(GdiBitmap* bm) {
  if (!bm) {
    SetLastErrorGdi(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return static_cast<HBITMAP>(GdiInsertObject(bm));
}

// Fixed palettes for 4 and 8 bpp output: the 16 VGA colours; a 6x6x6 cube with grays.
const uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                           0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Fills all 256 entries. Cube colours sit at index 36r + 6g + b, so pure red (r = 5) is entry 180
// and white is entry 215.
void Palette8(uint32_t* pal) {
  int i = 0;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) pal[i++] = (r * 51u << 16) | (g * 51u << 8) | (b * 51u);
  // The remaining 40 entries run evenly from black at 216 to white at 255; entry 217 is grey 6.
  while (i < 256) {
    uint32_t v = static_cast<uint32_t>((i - 216) * 255 / 39);
    pal[i++] = (v << 16) | (v << 8) | v;
  }
}

// Smallest squared RGB distance wins. The comparison is strict, so equal colours resolve to the
// lower index: with Palette8 black gives 0, not 216. The largest possible distance, 195075, is far
// below the starting value.
int Nearest(const uint32_t* pal, int n, uint32_t p) {
  int best = 0;
  long bestD = 1L << 30;
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  for (int i = 0; i < n; ++i) {
    int dr = r - static_cast<int>((pal[i] >> 16) & 0xFF), dg = g - static_cast<int>((pal[i] >> 8) & 0xFF),
        db = b - static_cast<int>(pal[i] & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

size_t GdiDibColorCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount <= 8) {
    // biClrUsed counts only when it is nonzero and smaller than the full table: at 8 bpp, 16 gives
    // 16 entries, while 0 or 300 gives 256.
    size_t full = size_t{1} << h.biBitCount;
    return h.biClrUsed && h.biClrUsed < full ? h.biClrUsed : full;
  }
  return h.biClrUsed;
}

// Checks the header and fills the view. Masks and palette are copied, but bits stays a pointer
// into the caller's buffer, which must outlive the view. After a false return the fields may be
// partly set and must not be used.
bool GdiDibView::Init(const BITMAPINFO* bmi, const void* b, UINT usage) {
  if (!bmi || !b) return false;
  const BITMAPINFOHEADER& hd = bmi->bmiHeader;
  if (hd.biSize < sizeof(BITMAPINFOHEADER) || hd.biWidth <= 0 || hd.biHeight == 0 || hd.biPlanes != 1) return false;
  // The lower bound on the height is tested before the sign is removed below, so the negation
  // cannot overflow.
  if (hd.biWidth > kMaxDim || hd.biHeight > kMaxDim || hd.biHeight < -kMaxDim) return false;
  w = hd.biWidth;
  h = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
  topDown = hd.biHeight < 0;
  bpp = hd.biBitCount;
  bits = static_cast<const uint8_t*>(b);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  stride = GdiDibStride(w, bpp);
  const uint8_t* colors = reinterpret_cast<const uint8_t*>(bmi) + hd.biSize;
  if (hd.biCompression == BI_BITFIELDS) {
    if (bpp != 16 && bpp != 32) return false;
    std::memcpy(masks, colors, sizeof(masks));
  } else if (hd.biCompression == BI_RGB) {
    // Without explicit masks, 16 bpp means five bits per channel with the top bit unused.
    if (bpp == 16) {
      masks[0] = 0x7C00;
      masks[1] = 0x03E0;
      masks[2] = 0x001F;
    } else if (bpp == 32) {
      masks[0] = 0xFF0000;
      masks[1] = 0x00FF00;
      masks[2] = 0x0000FF;
    }
  } else {
    return false;
  }
  if (bpp <= 8) {
    // The usage value matters only where a colour table is read, so deeper formats are accepted
    // whatever it says.
    if (usage != DIB_RGB_COLORS) return false;
    palCount = static_cast<int>(GdiDibColorCount(hd));
    const RGBQUAD* q = reinterpret_cast<const RGBQUAD*>(colors);
    // Entries past the supplied table become black, so a pixel index beyond palCount still reads a
    // defined colour.
    for (int i = 0; i < 256; ++i) palette[i] = i < palCount ? QuadToPixel(q[i]) : 0;
  }
  return true;
}

// Decodes n pixels of one row into 0x00RRGGBB words. Callers clip first: the row must lie in the
// stored data, x0 + n must not exceed w, and out must hold n entries.
void GdiDibView::ReadRow(int rowFromTop, int x0, int n, uint32_t* out) const {
  // Bottom-up DIBs store the last row first: with h = 10, row 0 from the top is stored row 9.
  int r = topDown ? rowFromTop : h - 1 - rowFromTop;
  const uint8_t* p = bits + static_cast<size_t>(r) * stride;
  switch (bpp) {
    case 1:
      for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        out[i] = palette[(p[x >> 3] >> (7 - (x & 7))) & 1];
      }
      break;
    case 4:
      for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        // The high nibble holds the even, left-hand pixel.
        out[i] = palette[(x & 1) ? (p[x >> 1] & 0xF) : (p[x >> 1] >> 4)];
      }
      break;
    case 8:
      for (int i = 0; i < n; ++i) out[i] = palette[p[x0 + i]];
      break;
    case 16:
      for (int i = 0; i < n; ++i) {
        // Assembled from bytes, low byte first, so the row pointer needs no 16-bit alignment.
        uint32_t v = p[(x0 + i) * 2] | (p[(x0 + i) * 2 + 1] << 8);
        out[i] = (Expand(v, masks[0]) << 16) | (Expand(v, masks[1]) << 8) | Expand(v, masks[2]);
      }
      break;
    case 24:
      for (int i = 0; i < n; ++i) {
        const uint8_t* q = p + (x0 + i) * 3;
        out[i] = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
      }
      break;
    case 32:
      // The usual layout already matches the surface and is copied whole, including the top byte;
      // the masked path below leaves that byte 0.
      if (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF) {
        std::memcpy(out, p + x0 * 4, static_cast<size_t>(n) * 4);
      } else {
        for (int i = 0; i < n; ++i) {
          uint32_t v;
          std::memcpy(&v, p + (x0 + i) * 4, 4);
          out[i] = (Expand(v, masks[0]) << 16) | (Expand(v, masks[1]) << 8) | Expand(v, masks[2]);
        }
      }
      break;
  }
}

// ---------------------------------------------------------------------------------------------

GdiBitmap::~GdiBitmap() {
  // A DIB section's surface points into dibBits, so it has to go before that memory is freed. Left
  // to the member destructors, it would go after.
  surface.reset();
  std::free(dibBits);
}

// With a null pv it returns the size needed. A DIB section fills a DIBSECTION if cb has room and
// otherwise falls back to the plain BITMAP; a buffer too small for that gets 0 and stays
// untouched.
int GdiBitmap::GetInfo(int cb, void* pv) const {
  BITMAP b{};
  b.bmType = 0;
  b.bmWidth = Width();
  b.bmHeight = Height();
  b.bmPlanes = 1;
  b.bmBitsPixel = static_cast<WORD>(bpp);
  if (dib) {
    b.bmWidthBytes = static_cast<LONG>(GdiDibStride(b.bmWidth, bpp));
    b.bmBits = dibBits;
  } else {
    // Rows of ordinary bitmaps are padded to 16 bits: 17 monochrome pixels take 4 bytes.
    b.bmWidthBytes = bpp == 1 ? ((b.bmWidth + 15) / 16) * 2 : b.bmWidth * 4;
  }
  if (!pv) return dib ? sizeof(DIBSECTION) : sizeof(BITMAP);
  if (dib && cb >= static_cast<int>(sizeof(DIBSECTION))) {
    DIBSECTION ds{};
    ds.dsBm = b;
    ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    ds.dsBmih.biWidth = b.bmWidth;
    // The sign carries the row order: positive for bottom-up, negative for top-down.
    ds.dsBmih.biHeight = bottomUp ? b.bmHeight : -b.bmHeight;
    ds.dsBmih.biPlanes = 1;
    ds.dsBmih.biBitCount = static_cast<WORD>(bpp);
    ds.dsBmih.biCompression = BI_RGB;
    ds.dsBmih.biSizeImage = static_cast<DWORD>(b.bmWidthBytes * b.bmHeight);
    std::memcpy(pv, &ds, sizeof(ds));
    return sizeof(DIBSECTION);
  }
  if (cb < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(pv, &b, sizeof(b));
  return sizeof(BITMAP);
}

// The surface stays owned by the bitmap, so the pointer must not be kept beyond the bitmap's life.
// Null if the handle is not a bitmap.
GdiSurface* GdiGetBitmapSurface(HBITMAP hbm) {
  auto* bm = GdiLookup<GdiBitmap>(hbm, OBJ_BITMAP);
  return bm ? bm->surface.get() : nullptr;
}

HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bitCount, const void* bits) {
  if (w < 0 || h < 0 || planes != 1 || (bitCount != 1 && bitCount != 24 && bitCount != 32)) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // An empty size yields the shared default bitmap instead of a new object.
  if (w == 0 || h == 0) return static_cast<HBITMAP>(GdiDefaultBitmap()->handle);
  // 24 bpp input is widened, so the surface holds 32-bit pixels in each case and bpp records just
  // 1 or 32.
  GdiBitmap* bm = NewBitmap(w, h, bitCount == 1 ? 1 : 32);
  if (!bm) return Insert(nullptr);
  if (bits) {
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    if (bitCount == 1) {
      size_t rowBytes = ((w + 15) / 16) * 2;
      for (int y = 0; y < h; ++y) {
        uint32_t* row = bm->surface->Row(y);
        const uint8_t* src = p + y * rowBytes;
        // Monochrome pixels are stored as full black or white words, one per pixel, so drawing
        // needs no packed-bit format.
        for (int x = 0; x < w; ++x) row[x] = (src[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFu : 0u;
      }
    } else if (bitCount == 24) {
      // Source rows are padded to an even length: 3 pixels make 9 bytes, rounded up to 10.
      size_t rowBytes = ((w * 3 + 1) / 2) * 2;
      for (int y = 0; y < h; ++y) {
        uint32_t* row = bm->surface->Row(y);
        const uint8_t* src = p + y * rowBytes;
        for (int x = 0; x < w; ++x) row[x] = (src[x * 3 + 2] << 16) | (src[x * 3 + 1] << 8) | src[x * 3];
      }
    } else {
      for (int y = 0; y < h; ++y) std::memcpy(bm->surface->Row(y), p + static_cast<size_t>(y) * w * 4, w * 4);
    }
  }
  return Insert(bm);
}

HBITMAP CreateBitmapIndirect(const BITMAP* pbm) {
  if (!pbm) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // bmWidthBytes is not passed on; CreateBitmap derives the row length from width and depth, so
  // the bits must use its padding.
  return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || cx < 0 || cy < 0) {
    // Tells a bad DC handle from a negative size.
    SetLastErrorGdi(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (cx == 0 || cy == 0) return static_cast<HBITMAP>(GdiDefaultBitmap()->handle);
  // Compatible with a memory DC means compatible with its bitmap: monochrome stays monochrome.
  return Insert(NewBitmap(cx, cy, dc->mono ? 1 : 32));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD) {
  // Cleared first, so that each failure below leaves the caller with null.
  if (ppvBits) *ppvBits = nullptr;
  if (!bmi || hSection) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  int w = h.biWidth, ht = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  bool standardMasks = h.biCompression == BI_RGB;
  if (h.biCompression == BI_BITFIELDS) {
    const DWORD* m = reinterpret_cast<const DWORD*>(reinterpret_cast<const uint8_t*>(bmi) + h.biSize);
    standardMasks = m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF;
  }
  // Drawing happens on the section's own memory, so it must be our pixel format: 32 bpp BGRA.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || w <= 0 || ht <= 0 || w > kMaxDim || ht > kMaxDim || h.biPlanes != 1 ||
      h.biBitCount != 32 || !standardMasks || usage != DIB_RGB_COLORS) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Zeroed memory makes a new section start out black.
  void* mem = std::calloc(static_cast<size_t>(w) * ht, 4);
  if (!mem) return Insert(nullptr);
  auto* bm = new GdiBitmap;
  bm->dib = true;
  bm->bpp = 32;
  bm->dibBits = mem;
  bm->bottomUp = h.biHeight > 0;
  uint32_t* base = static_cast<uint32_t*>(mem);
  // A bottom-up section starts its surface at the last row in memory and steps backwards. With w =
  // 4 and ht = 3, row 0 is at pixel offset 8 and row 2 at offset 0, so drawing code can count rows
  // from the top either way.
  if (bm->bottomUp)
    bm->surface = std::make_unique<GdiSurface>(base + static_cast<size_t>(ht - 1) * w, w, ht, -w);
  else
    bm->surface = std::make_unique<GdiSurface>(base, w, ht, w);
  HBITMAP hb = Insert(bm);
  // The memory belongs to the bitmap, whose destructor frees it; the caller may draw through this
  // pointer but must not free it.
  if (hb && ppvBits) *ppvBits = mem;
  return hb;
}

// pbmih sets the size of the new bitmap, while pbmi describes the layout of pjBits. Without a
// valid DC the result is a colour bitmap.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits, const BITMAPINFO* pbmi,
                       UINT iUsage) {
  if (!pbmih) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int w = pbmih->biWidth, h = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
  GdiDC* dc = GdiGetDC(hdc);
  HBITMAP hb = Insert(NewBitmap(w, h, dc && dc->mono ? 1 : 32));
  if (!hb) return nullptr;
  if ((flInit & CBM_INIT) && pjBits && pbmi) {
    if (!SetDIBits(hdc, hb, 0, h, pjBits, pbmi, iUsage)) {
      // The handle has not been returned yet, so a failed fill must delete the bitmap here or it
      // would leak.
      DeleteObject(hb);
      return nullptr;
    }
  }
  return hb;
}

// Copies rows from the top in the packing CreateBitmap reads. A null buffer asks for the total
// size.
LONG GetBitmapBits(HBITMAP hbm, LONG cb, LPVOID bits) {
  auto* bm = GdiLookup<GdiBitmap>(hbm, OBJ_BITMAP);
  if (!bm || !bm->surface) return 0;
  int w = bm->Width(), h = bm->Height();
  size_t rowBytes = bm->bpp == 1 ? ((w + 15) / 16) * 2 : static_cast<size_t>(w) * 4;
  size_t total = rowBytes * h;
  if (!bits) return static_cast<LONG>(total);
  // A negative cb counts as 0.
  size_t n = std::min(total, static_cast<size_t>(std::max(cb, 0)));
  uint8_t* out = static_cast<uint8_t*>(bits);
  // The monochrome branch only sets bits, so the buffer must start out zero.
  std::memset(out, 0, n);
  for (int y = 0; y < h && (y * rowBytes) < n; ++y) {
    const uint32_t* row = bm->surface->Row(y);
    uint8_t* o = out + y * rowBytes;
    // The last row may be cut short: with 8-byte rows and n = 20, row 2 gets 4 bytes.
    size_t avail = std::min(rowBytes, n - y * rowBytes);
    if (bm->bpp == 1) {
      for (int x = 0; x < w && static_cast<size_t>(x >> 3) < avail; ++x)
        if (row[x] & 0xFFFFFF) o[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    } else {
      std::memcpy(o, row, avail);
    }
  }
  return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* bits) {
  auto* bm = GdiLookup<GdiBitmap>(hbm, OBJ_BITMAP);
  // Stock bitmaps are shared, so writing to them is refused.
  if (!bm || !bm->surface || !bits || bm->stock) return 0;
  int w = bm->Width(), h = bm->Height();
  size_t rowBytes = bm->bpp == 1 ? ((w + 15) / 16) * 2 : static_cast<size_t>(w) * 4;
  size_t n = std::min(rowBytes * h, static_cast<size_t>(cb));
  const uint8_t* in = static_cast<const uint8_t*>(bits);
  // Only complete rows are written: with 8-byte rows and cb = 20, rows 0 and 1 change and row 2
  // keeps its pixels.
  for (int y = 0; y < h && (y + 1) * rowBytes <= n; ++y) {
    uint32_t* row = bm->surface->Row(y);
    const uint8_t* s = in + y * rowBytes;
    if (bm->bpp == 1) {
      for (int x = 0; x < w; ++x) row[x] = (s[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFu : 0u;
    } else {
      std::memcpy(row, s, rowBytes);
    }
  }
  return static_cast<LONG>(n);
}

// Hands back the separately stored dimension, not the width and height in pixels.
BOOL GetBitmapDimensionEx(HBITMAP hbit, LPSIZE lpsize) {
  auto* bm = GdiLookup<GdiBitmap>(hbit, OBJ_BITMAP);
  if (!bm || !lpsize) return FALSE;
  *lpsize = bm->dimension;
  return TRUE;
}

// Works in three ways: a null buffer with biBitCount 0 describes the bitmap, a null buffer with a
// depth fills in the colour table and image size, and a real buffer also receives pixels. The
// bitmap is left unchanged.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO bmi, UINT usage) {
  auto* bm = GdiLookup<GdiBitmap>(hbm, OBJ_BITMAP);
  if (!bm || !bm->surface || !bmi || bmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  (void)hdc;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  int w = bm->Width(), ht = bm->Height();
  if (!lpvBits && h.biBitCount == 0) {
    // Describe the bitmap.
    h.biWidth = w;
    // A positive height describes the image as bottom-up, so a caller reusing this header gets the
    // last row first.
    h.biHeight = ht;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bm->bpp);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(GdiDibStride(w, h.biBitCount) * ht);
    h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
    h.biClrUsed = h.biClrImportant = 0;
    return 1;
  }
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (h.biCompression != BI_RGB || usage != DIB_RGB_COLORS) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The colour table of the output format.
  uint32_t pal[256];
  int palN = 0;
  if (bpp == 1) {
    pal[0] = 0;
    pal[1] = 0xFFFFFF;
    palN = 2;
  } else if (bpp == 4) {
    std::memcpy(pal, kVga, sizeof(kVga));
    palN = 16;
  } else if (bpp == 8) {
    Palette8(pal);
    palN = 256;
  }
  // Written even when no pixels are wanted, so bmi needs room for palN entries after the header:
  // 1024 bytes at 8 bpp.
  RGBQUAD* q = bmi->bmiColors;
  for (int i = 0; i < palN; ++i)
    q[i] = RGBQUAD{static_cast<BYTE>(pal[i]), static_cast<BYTE>(pal[i] >> 8), static_cast<BYTE>(pal[i] >> 16), 0};
  int outW = h.biWidth, outH = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // A header without a usable size takes the bitmap's own.
  if (outW <= 0 || outH == 0) outW = w, outH = ht;
  bool topDown = h.biHeight < 0;
  size_t stride = GdiDibStride(outW, bpp);
  h.biSizeImage = static_cast<DWORD>(stride * outH);
  if (!lpvBits) return 1;
  if (start >= static_cast<UINT>(outH)) return 0;
  // Clamped to the image: with outH = 10, start = 8 and cLines = 5, two lines are copied.
  UINT lines = std::min<UINT>(cLines, outH - start);
  uint8_t* out = static_cast<uint8_t*>(lpvBits);
  int cw = std::min(outW, w);
  // Remembers the last colour looked up, so runs of one colour skip the palette search. The index
  // starts at -1 because lastPx = 0 would otherwise match a first black pixel.
  int lastIdx = -1;
  uint32_t lastPx = 0;
  for (UINT k = 0; k < lines; ++k) {
    UINT scan = start + k;  // scan 0 is the first row of the buffer
    int rowFromTop = topDown ? static_cast<int>(scan) : outH - 1 - static_cast<int>(scan);
    uint8_t* o = out + static_cast<size_t>(k) * stride;
    // Clears the padding and any area beyond the bitmap, and gives the 1 and 4 bpp cases zero bits
    // to OR into.
    std::memset(o, 0, stride);
    // A DIB taller than the bitmap has rows with no source; they stay zero but still count as
    // lines.
    if (rowFromTop >= ht) continue;
    const uint32_t* src = bm->surface->Row(rowFromTop);
    for (int x = 0; x < cw; ++x) {
      uint32_t p = src[x] & 0xFFFFFF;
      switch (bpp) {
        case 1:
          if (MonoWhite(p)) o[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
          break;
        case 4:
        case 8: {
          int idx = (p == lastPx && lastIdx >= 0) ? lastIdx : Nearest(pal, palN, p);
          lastPx = p;
          lastIdx = idx;
          if (bpp == 8)
            o[x] = static_cast<uint8_t>(idx);
          else
            o[x >> 1] |= static_cast<uint8_t>((x & 1) ? idx : idx << 4);
          break;
        }
        case 24:
          o[x * 3] = static_cast<uint8_t>(p);
          o[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
          o[x * 3 + 2] = static_cast<uint8_t>(p >> 16);
          break;
        default:
          // Copies the untouched source word, not p, so the top byte survives.
          std::memcpy(o + x * 4, &src[x], 4);
          break;
      }
    }
  }
  return static_cast<int>(lines);
}

// Decodes rows through GdiDibView and writes the part that overlaps the bitmap; pixels outside the
// overlap are kept. Returns the scans taken from the buffer, including those below the bitmap's
// last row.
int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  auto* bm = GdiLookup<GdiBitmap>(hbm, OBJ_BITMAP);
  GdiDibView v;
  if (!bm || !bm->surface || bm->stock || !v.Init(bmi, bits, usage)) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The buffer holds scans start .. start+cLines-1 (scan 0 being the DIB's first stored row).
  int h = v.h;
  if (start >= static_cast<UINT>(h)) return 0;
  UINT lines = std::min<UINT>(cLines, h - start);
  int cw = std::min(v.w, bm->Width());
  std::vector<uint32_t> row(v.w);
  GdiDibView part = v;
  part.h = static_cast<int>(lines);
  for (UINT k = 0; k < lines; ++k) {
    UINT scan = start + k;
    // For a bottom-up DIB of height 10 with start = 2, the first buffer row is scan 2 and lands on
    // row 7 from the top.
    int rowFromTop = v.topDown ? static_cast<int>(scan) : h - 1 - static_cast<int>(scan);
    if (rowFromTop >= bm->Height()) continue;
    // Marking the copy top-down stops ReadRow from flipping k; the flip was already done in
    // rowFromTop.
    part.topDown = true;  // read the k-th stored row of the buffer
    part.ReadRow(static_cast<int>(k), 0, v.w, row.data());
    uint32_t* dst = bm->surface->Row(rowFromTop);
    // Monochrome targets must hold pure black or white. The top byte is kept just for 32 bpp
    // input, the one format that can carry it.
    for (int x = 0; x < cw; ++x) dst[x] = bm->bpp == 1 ? (MonoWhite(row[x]) ? 0xFFFFFFu : 0u) : (row[x] & (v.bpp == 32 ? 0xFFFFFFFFu : 0xFFFFFFu));
  }
  return static_cast<int>(lines);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiDibView v;
  if (!dc || !v.Init(bmi, bits, usage)) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The source rectangle counts from the bottom-left for bottom-up DIBs.
  int aw = wSrc < 0 ? -wSrc : wSrc, ah = hSrc < 0 ? -hSrc : hSrc;
  // A negative extent runs backwards from the start point: xSrc = 30 and wSrc = -10 cover columns
  // 20..29.
  int sx0 = wSrc < 0 ? xSrc + wSrc : xSrc;
  int sy0 = hSrc < 0 ? ySrc + hSrc : ySrc;
  // Converts to rows from the top: in a bottom-up DIB of height 100, sy0 = 10 with ah = 20 begins
  // at row 70.
  int topRow = v.topDown ? sy0 : v.h - sy0 - ah;
  // Decode just the rows and columns in use into a temporary surface.
  int cx0 = std::max(0, sx0), cx1 = std::min(v.w, sx0 + aw);
  int cy0 = std::max(0, topRow), cy1 = std::min(v.h, topRow + ah);
  // A source rectangle wholly outside the DIB draws nothing but still reports success.
  if (cx0 >= cx1 || cy0 >= cy1) return v.h;
  GdiSurface tmp(cx1 - cx0, cy1 - cy0);
  for (int y = cy0; y < cy1; ++y) v.ReadRow(y, cx0, cx1 - cx0, tmp.Row(y - cy0));
  GdiBlitSource src;
  src.surface = &tmp;
  src.mono = false;
  // Map the requested source rectangle into tmp's coordinates; mirroring is kept in the signs.
  int tx = sx0 - cx0, ty = topRow - cy0;
  int sw = wSrc, sh = hSrc;
  // A mirrored axis starts at the far edge and walks back by its negative extent.
  int sx = wSrc < 0 ? tx + aw : tx;
  int sy = hSrc < 0 ? ty + ah : ty;
  // Both corners are mapped and then subtracted, so the DC's scaling and direction end up in the
  // device extents.
  POINT a = GdiToDevice(dc, xDest, yDest), b = GdiToDevice(dc, xDest + wDest, yDest + hDest);
  if (!GdiBlit(dc, a.x, a.y, b.x - a.x, b.y - a.y, &src, sx, sy, sw, sh, rop)) return 0;
  return v.h;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan, UINT cLines,
                      const void* bits, const BITMAPINFO* bmi, UINT usage) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiDibView v;
  if (!dc || !v.Init(bmi, bits, usage)) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The buffer holds scans startScan .. startScan+cLines-1 of the whole DIB.
  int full = v.h;
  if (startScan >= static_cast<UINT>(full)) return 0;
  UINT lines = std::min<UINT>(cLines, full - startScan);
  GdiDibView part = v;
  part.h = static_cast<int>(lines);
  int aw = static_cast<int>(w), ah = static_cast<int>(h);
  // The same flip as in StretchDIBits, measured against the whole DIB and not just the rows
  // supplied.
  int topRow = v.topDown ? ySrc : full - ySrc - ah;  // rows of the whole DIB from the top
  // Rows of the whole DIB present in the buffer.
  int bufTop = v.topDown ? static_cast<int>(startScan) : full - static_cast<int>(startScan + lines);
  int bufBottom = bufTop + static_cast<int>(lines);
  int cx0 = std::max(0, xSrc), cx1 = std::min(v.w, xSrc + aw);
  // Keeps the rows that are inside the DIB, requested and present in the buffer.
  int cy0 = std::max({0, topRow, bufTop}), cy1 = std::min({full, topRow + ah, bufBottom});
  // Returns the line count, not 0, so a caller sending an image in bands does not take a band
  // outside the request for a failure.
  if (cx0 >= cx1 || cy0 >= cy1) return static_cast<int>(lines);
  GdiSurface tmp(cx1 - cx0, cy1 - cy0);
  for (int y = cy0; y < cy1; ++y) {
    int k = y - bufTop;  // row from the top of the buffer's rows
    // In the bottom-up example above, row 90 is k = 0 and is the last stored row, 9.
    int stored = v.topDown ? k : static_cast<int>(lines) - 1 - k;
    part.topDown = true;
    part.ReadRow(stored, cx0, cx1 - cx0, tmp.Row(y - cy0));
  }
  GdiBlitSource src;
  src.surface = &tmp;
  // Moves the destination by as much as was clipped from the left and top, so the remaining pixels
  // keep their place.
  POINT d = GdiToDevice(dc, xDest + (cx0 - xSrc), yDest + (cy0 - topRow));
  // Source and destination extents are equal in device pixels, so the image is not stretched by
  // the DC's mapping.
  if (!GdiBlit(dc, d.x, d.y, cx1 - cx0, cy1 - cy0, &src, 0, 0, cx1 - cx0, cy1 - cy0, SRCCOPY)) return 0;
  return static_cast<int>(lines);
}
