// Image files: BMP, ICO/CUR and PNG decoding, resource look-up by id, LoadImage and LoadBitmap.
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <tuple>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/gdi/gdi_private.h"
#include "platform/gdi/resource.h"
#include "platform/win32/pathmap.h"


namespace {

// Finds image files and resources, decodes them and turns them into bitmap or icon handles; other
// resource types are served as raw bytes. LoadImageA resolves a path, GdiDecodeImageFile picks a
// decoder by signature, and each decoder fills a GdiImage with top-down 0xAARRGGBB pixels, so
// resizing and handle creation need not know the format. CopyImage joins the same path at the
// resizing step, starting from a live object. The resource folder, the shared handles and the
// loaded custom resources are process-wide, each guarded by its own mutex.
std::mutex g_resMu;
std::string g_resDir;

// A folder that happens to carry the right name does not count: the path must lead to a regular
// file.
bool FileExists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
    out.insert(out.end(), buf, buf + n);
    // The limit is tested after each chunk is added, so a file of exactly 256 MiB still passes and
    // a larger one is given up without being read to its end.
    if (out.size() > (size_t{256} << 20)) {  // no image of ours is that large
      std::fclose(f);
      return false;
    }
  }
  std::fclose(f);
  return true;
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The bytes are joined one by one, so the little-endian file fields need no alignment. The top
// byte is widened to unsigned first, because shifting it as an int could reach the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// A DIB from memory (no file header): the info header, the colour table, the bits.
bool DecodeDib(const uint8_t* data, size_t n, const uint8_t* bitsOverride, size_t bitsAvail, int heightOverride,
               GdiImage* out) {
  if (n < sizeof(BITMAPINFOHEADER)) return false;
  uint32_t hsize = U32(data);
  // The header states its own length, and what follows it is located by that length. Lengths under
  // 40, such as the old 12-byte core header, are refused.
  if (hsize < sizeof(BITMAPINFOHEADER) || hsize > n) return false;
  // Rebuild a plain BITMAPINFO: header of 40 bytes, then masks or colours.
  BITMAPINFOHEADER h;
  std::memcpy(&h, data, sizeof(h));
  h.biSize = sizeof(BITMAPINFOHEADER);
  // Icon images pass half of the stored height here, since their header counts the mask rows as
  // well.
  if (heightOverride) h.biHeight = heightOverride;
  size_t colors = GdiDibColorCount(h);
  if (h.biBitCount > 8) colors = 0;
  if (colors > 256) return false;
  // The buffer is zero-filled and has room for 256 colours plus the masks however short the source
  // table is, so GdiDibView gets a header with a full-sized table behind it.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4 + 12);
  std::memcpy(info.data(), &h, sizeof(h));
  size_t after = hsize;
  if (h.biCompression == BI_BITFIELDS) {
    // A header of 52 bytes or more holds the three masks itself at offset 40. A 40-byte header has
    // them behind it, which moves the start of whatever follows by 12 bytes.
    if (hsize >= 52) {
      std::memcpy(info.data() + sizeof(h), data + 40, 12);  // masks inside a V4/V5 header
    } else {
      if (after + 12 > n) return false;
      std::memcpy(info.data() + sizeof(h), data + after, 12);
      after += 12;
    }
  }
  if (colors) {
    if (after + colors * 4 > n) return false;
    std::memcpy(info.data() + sizeof(h), data + after, colors * 4);
    after += colors * 4;
  }
  const uint8_t* bits = bitsOverride ? bitsOverride : data + after;
  size_t avail = bitsOverride ? bitsAvail : n - after;
  GdiDibView v;
  if (!v.Init(reinterpret_cast<const BITMAPINFO*>(info.data()), bits, DIB_RGB_COLORS)) return false;
  // This must come before the row loop, which reads without further checks. At 24 bpp a row of 10
  // pixels takes 32 bytes with padding, so 10 rows need 320.
  if (v.stride * v.h > avail) return false;
  out->w = v.w;
  out->h = v.h;
  out->px.resize(static_cast<size_t>(v.w) * v.h);
  for (int y = 0; y < v.h; ++y) v.ReadRow(y, 0, v.w, &out->px[static_cast<size_t>(y) * v.w]);
  out->hasAlpha = false;
  // Many 32 bpp files leave the top byte zero. Taken as alpha that would make the image invisible,
  // so one non-zero byte is needed before alpha counts; otherwise all pixels are set opaque below.
  if (v.bpp == 32) {
    for (uint32_t p : out->px)
      if (p >> 24) {
        out->hasAlpha = true;
        break;
      }
  }
  if (!out->hasAlpha)
    for (uint32_t& p : out->px) p |= 0xFF000000u;
  return true;
}

struct IcoEntry {
  int w, h, bpp;
  uint32_t size, offset;
  int hotX, hotY;
};

bool DecodeIco(const std::vector<uint8_t>& d, int cx, int cy, GdiImage* out) {
  if (d.size() < 6 || U16(&d[0]) != 0 || (U16(&d[2]) != 1 && U16(&d[2]) != 2)) return false;
  bool cursor = U16(&d[2]) == 2;
  int count = U16(&d[4]);
  // The 6-byte header is followed by 16 bytes for each entry, so this check covers all the reads
  // in the loop below.
  if (count <= 0 || d.size() < 6 + 16 * static_cast<size_t>(count)) return false;
  std::vector<IcoEntry> es;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = &d[6 + 16 * i];
    // A stored width or height of 0 stands for 256, which does not fit in a byte. The words at
    // offsets 4 and 6 are a cursor's hot spot; for an icon the centre replaces them below.
    IcoEntry x{e[0] ? e[0] : 256, e[1] ? e[1] : 256, U16(e + 6), U32(e + 8), U32(e + 12), U16(e + 4), U16(e + 6)};
    // Subtracting instead of adding keeps a large offset plus size from wrapping round in 32 bits.
    // A bad entry is skipped, and the others can still be used.
    if (x.offset >= d.size() || x.size > d.size() - x.offset) continue;
    if (!cursor) x.hotX = x.w / 2, x.hotY = x.h / 2;
    es.push_back(x);
  }
  if (es.empty()) return false;
  // Best entry: the requested size with the most colours; else the closest larger, else the largest.
  auto score = [&](const IcoEntry& e) {
    // The lowest score wins. Asked for 32 x 32, an entry of that size scores -32 at 32 bpp and -8
    // at 8 bpp, while 48 x 48 at 32 bpp scores 32 * 64 - 32 = 2016. Smaller entries start near
    // 100000 * 64, so they win only when nothing covers the request, the widest first.
    long diff = (e.w >= cx && e.h >= cy) ? (e.w - cx) + (e.h - cy) : 100000 - e.w;
    return diff * 64 - e.bpp;
  };
  const IcoEntry& best = *std::min_element(es.begin(), es.end(), [&](const IcoEntry& a, const IcoEntry& b) {
    return score(a) < score(b);
  });
  const uint8_t* p = &d[best.offset];
  out->hotX = best.hotX;
  out->hotY = best.hotY;
  if (best.size >= 8 && std::memcmp(p, "\x89PNG", 4) == 0) {
    if (!GdiDecodePng(p, best.size, out)) return false;
    out->andMask.assign(out->px.size(), 0);
    // Only fully clear pixels are marked in the mask; partly clear ones are left to the alpha
    // channel.
    for (size_t i = 0; i < out->px.size(); ++i) out->andMask[i] = (out->px[i] >> 24) == 0;
    return true;
  }
  if (best.size < sizeof(BITMAPINFOHEADER)) return false;
  int32_t dibH = static_cast<int32_t>(U32(p + 8));
  // The stored height covers the colour rows and the mask rows, so 64 means 32 rows of each. A
  // negative height is refused by the next check.
  int h = dibH / 2, w = static_cast<int32_t>(U32(p + 4));
  if (w <= 0 || h <= 0) return false;
  if (!DecodeDib(p, best.size, nullptr, 0, h, out)) return false;
  // The AND mask follows the colour bits: 1 bpp, bottom-up.
  BITMAPINFOHEADER hd;
  std::memcpy(&hd, p, sizeof(hd));
  size_t colors = hd.biBitCount <= 8 ? GdiDibColorCount(hd) : 0;
  size_t xorBytes = GdiDibStride(w, hd.biBitCount) * h;
  // For 32 x 32 at 32 bpp the mask starts at 40 + 0 + 128 * 32 = 4136 and takes 4 * 32 = 128
  // bytes. If the entry ends before that, the mask stays zero and the image is opaque.
  size_t maskOff = hd.biSize + colors * 4 + xorBytes;
  size_t maskStride = GdiDibStride(w, 1);
  out->andMask.assign(static_cast<size_t>(w) * h, 0);
  if (maskOff + maskStride * h <= best.size) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = p + maskOff + (h - 1 - y) * maskStride;
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
      for (int x = 0; x < w; ++x) out->andMask[static_cast<size_t>(y) * w + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
  }
  // Real alpha overrides the stored mask, so that both describe the same shape.
  if (out->hasAlpha) {
    for (size_t i = 0; i < out->px.size(); ++i) out->andMask[i] = (out->px[i] >> 24) == 0;
  }
  return true;
}

void Resize(GdiImage& img, int cx, int cy) {
  // If either size is zero or negative the image keeps both of its own sizes; callers rely on this
  // to mean "no size asked".
  if (cx <= 0 || cy <= 0 || (cx == img.w && cy == img.h) || img.w <= 0 || img.h <= 0) return;
  std::vector<uint32_t> px(static_cast<size_t>(cx) * cy);
  std::vector<uint8_t> mask(img.andMask.empty() ? 0 : px.size());
  for (int y = 0; y < cy; ++y) {
    // The nearest source row is taken at the pixel centre, without blending: from 48 rows to 32,
    // row 10 reads 21 * 48 / 64 = 15.
    int sy = static_cast<int>((2LL * y + 1) * img.h / (2LL * cy));
    for (int x = 0; x < cx; ++x) {
      int sx = static_cast<int>((2LL * x + 1) * img.w / (2LL * cx));
      px[static_cast<size_t>(y) * cx + x] = img.px[static_cast<size_t>(sy) * img.w + sx];
      if (!mask.empty()) mask[static_cast<size_t>(y) * cx + x] = img.andMask[static_cast<size_t>(sy) * img.w + sx];
    }
  }
  img.px.swap(px);
  img.andMask.swap(mask);
  img.w = cx;
  img.h = cy;
}

std::string ResourceDir() {
  {
    std::lock_guard<std::mutex> lock(g_resMu);
    // The string is copied while the lock is held, so a concurrent GdiSetResourceDir cannot change
    // it under the caller. A folder set there wins over both environment variables, and an empty
    // variable counts as unset.
    if (!g_resDir.empty()) return g_resDir;
  }
  if (const char* e = std::getenv("MIRATHOLM_RESOURCES"); e && *e) return e;
  if (const char* e = std::getenv("GOX_SOURCE_DIR"); e && *e) return std::string(e) + "/resources";
  return "resources";
}

HANDLE IconFromImage(const GdiImage& img, bool isIcon) {
  auto* ic = new GdiIcon;
  ic->isIcon = isIcon;
  ic->w = img.w;
  ic->h = img.h;
  ic->hotX = img.hotX;
  ic->hotY = img.hotY;
  ic->color = img.px;
  ic->hasAlpha = img.hasAlpha;
  // The decoders mark opaque pixels with 0xFF in the top byte, while an icon without alpha keeps
  // that byte zero.
  if (!ic->hasAlpha)
    for (uint32_t& p : ic->color) p &= 0xFFFFFF;
  ic->mask = img.andMask;
  // The drawing code indexes the mask like the colours, so an absent mask becomes a full-sized one
  // of zeros, opaque everywhere.
  if (ic->mask.empty()) ic->mask.assign(ic->color.size(), 0);
  return GdiInsertObject(ic);
}

// Two loads share a handle only if path, type, size and flags all agree; the same icon at 16 and
// at 32 pixels is two entries.
struct SharedKey {
  std::string path;
  UINT type;
  int cx, cy;
  UINT flags;
  bool operator<(const SharedKey& o) const {
    return std::tie(path, type, cx, cy, flags) < std::tie(o.path, o.type, o.cx, o.cy, o.flags);
  }
};

}  // namespace

void GdiSetResourceDir(const char* dir) {
  std::lock_guard<std::mutex> lock(g_resMu);
  // A null dir clears the setting, and later look-ups fall back to the environment.
  g_resDir = dir ? dir : "";
}

std::string GdiPosixPath(LPCSTR winPath) {
  return PosixPathFromWin(winPath);
}

std::string GdiResourcePath(const char* kind, LPCSTR name, const char* const* exts) {
  std::string base = ResourceDir() + "/" + kind + "/";
  std::string stem;
  if (IS_INTRESOURCE(name)) {
    // A numeric id becomes the file stem in decimal: id 101 with extension "bmp" looks for
    // "101.bmp".
    stem = std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
  } else {
    // A resource name must not reach outside the resource folder.
    for (const char* p = name; *p; ++p) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.') || (c == '.' && p[1] == '.')) return std::string();
    }
    stem = name;
  }
  // The order of exts is the order of preference, and the list must end with a null pointer.
  for (const char* const* e = exts; *e; ++e) {
    std::string p = base + stem + "." + *e;
    if (FileExists(p)) return p;
  }
  return std::string();
}

bool GdiDecodePng(const uint8_t* data, size_t n, GdiImage* out) {
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, n)) return false;
  // On a little-endian machine the byte order B, G, R, A reads as 0xAARRGGBB in a uint32_t, the
  // layout of GdiImage.
  img.format = PNG_FORMAT_BGRA;
  // The header's size is only a claim: before allocating, it must fit a sane maximum and the data
  // present. Every row holds a filter byte and at least one bit per pixel, and deflate packs at
  // most 1032 bytes into one, so a larger image cannot come out of n bytes.
  constexpr uint64_t kMaxSide = 32768, kMaxPixels = uint64_t{1} << 26, kMaxDeflateRatio = 1032;
  const uint64_t w = img.width, h = img.height;
  // A 1000 x 1000 image needs at least 1000 * (1 + 125) = 126000 unpacked bytes, so fewer than 123
  // bytes of input are refused before anything is allocated.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels ||
      h * (1 + (w + 7) / 8) > uint64_t(n) * kMaxDeflateRatio) {
    png_image_free(&img);
    return false;
  }
  std::vector<uint32_t> px(static_cast<size_t>(w * h), 0);
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  out->w = static_cast<int>(w);
  out->h = static_cast<int>(h);
  // The result is stored once decoding has succeeded, so a failed PNG leaves the size and pixels
  // of out as they were.
  out->px = std::move(px);
  out->hasAlpha = false;
  for (uint32_t p : out->px)
    if ((p >> 24) != 0xFF) {
      out->hasAlpha = true;
      break;
    }
  return true;
}

bool GdiDecodeBmp(const uint8_t* data, size_t n, bool fileHeader, GdiImage* out) {
  if (!fileHeader) return DecodeDib(data, n, nullptr, 0, 0, out);
  if (n < 14 + sizeof(BITMAPINFOHEADER) || data[0] != 'B' || data[1] != 'M') return false;
  uint32_t off = U32(data + 10);
  if (off >= n || off < 14) return false;
  // The offset in the file header counts from the start of the file, not from the info header at
  // byte 14. The bits are therefore passed separately and may lie beyond a gap after the colour
  // table.
  return DecodeDib(data + 14, n - 14, data + off, n - off, 0, out);
}

bool GdiDecodeImageFile(const std::string& path, UINT type, int cx, int cy, GdiImage* out) {
  std::vector<uint8_t> d;
  if (!ReadFile(path, d) || d.size() < 8) return false;
  bool ok;
  // The content decides, not the extension, so a PNG stored under an .ico name is decoded as a
  // PNG.
  if (std::memcmp(d.data(), "\x89PNG", 4) == 0) {
    ok = GdiDecodePng(d.data(), d.size(), out);
  } else if (d[0] == 'B' && d[1] == 'M') {
    ok = GdiDecodeBmp(d.data(), d.size(), true, out);
  } else {
    // With no size asked, 32 merely guides the choice of entry; the image returned still has the
    // size of the entry chosen.
    ok = DecodeIco(d, cx > 0 ? cx : 32, cy > 0 ? cy : 32, out);
  }
  if (!ok) return false;
  // A BMP or PNG loaded as an icon or cursor has no mask yet. It gets one from its alpha, or one
  // that is opaque everywhere.
  if (type != IMAGE_BITMAP && out->andMask.empty()) {
    out->andMask.assign(out->px.size(), 0);
    if (out->hasAlpha)
      for (size_t i = 0; i < out->px.size(); ++i) out->andMask[i] = (out->px[i] >> 24) == 0;
  }
  return true;
}

HBITMAP GdiBitmapFromImage(const GdiImage& img, bool dibSection) {
  HBITMAP hb;
  uint32_t* bits = nullptr;
  if (dibSection) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = img.w;
    // The negative height asks for a top-down DIB section, matching the row order of GdiImage.
    bi.bmiHeader.biHeight = -img.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pv = nullptr;
    hb = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pv, nullptr, 0);
    bits = static_cast<uint32_t*>(pv);
  } else {
    hb = CreateBitmap(img.w, img.h, 1, 32, nullptr);
  }
  if (!hb) return nullptr;
  GdiSurface* s = GdiGetBitmapSurface(hb);
  (void)bits;
  for (int y = 0; y < img.h; ++y) {
    uint32_t* row = s->Row(y);
    const uint32_t* src = &img.px[static_cast<size_t>(y) * img.w];
    for (int x = 0; x < img.w; ++x) row[x] = img.hasAlpha ? src[x] : (src[x] & 0xFFFFFF);
  }
  return hb;
}

// Steps run in a fixed order: resolve the path, look for a shared handle, decode, resize,
// recolour, create the handle. The shared look-up comes before decoding so that a repeated load
// costs no file read.
HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name || type > IMAGE_CURSOR) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string path;
  if (flags & LR_LOADFROMFILE) {
    if (IS_INTRESOURCE(name)) {
      SetLastErrorGdi(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    path = GdiPosixPath(name);
  } else {
    static const char* const bmpExt[] = {"bmp", "png", nullptr};
    static const char* const icoExt[] = {"ico", "png", nullptr};
    static const char* const curExt[] = {"cur", "ico", "png", nullptr};
    path = GdiResourcePath(type == IMAGE_BITMAP ? "bitmaps" : type == IMAGE_ICON ? "icons" : "cursors", name,
                           type == IMAGE_BITMAP ? bmpExt : type == IMAGE_ICON ? icoExt : curExt);
  }
  if (path.empty() || !FileExists(path)) {
    SetLastErrorGdi(flags & LR_LOADFROMFILE ? ERROR_FILE_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (type != IMAGE_BITMAP && (cx == 0 || cy == 0) && (flags & LR_DEFAULTSIZE)) {
    if (cx == 0) cx = 32;
    if (cy == 0) cy = 32;
  }
  static std::mutex sharedMu;
  // The map is allocated once and not deleted, so the shared handles outlast the destruction of
  // static objects at exit.
  static std::map<SharedKey, HANDLE>* shared = new std::map<SharedKey, HANDLE>;
  SharedKey key{path, type, cx, cy, flags};
  if (flags & LR_SHARED) {
    std::lock_guard<std::mutex> lock(sharedMu);
    auto it = shared->find(key);
    // A remembered handle may have been deleted since, so it is returned only while the object
    // table still knows it; otherwise the image is loaded again and the entry replaced.
    if (it != shared->end() && GdiLookupObject(it->second)) return it->second;
  }
  GdiImage img;
  if (!GdiDecodeImageFile(path, type, cx, cy, &img)) {
    SetLastErrorGdi(ERROR_INVALID_DATA);
    return nullptr;
  }
  if (type != IMAGE_BITMAP) {
    // Icons without a size asked take the entry's own size (LR_DEFAULTSIZE picks 32).
    Resize(img, cx, cy);
    HANDLE h = IconFromImage(img, type == IMAGE_ICON);
    if (h && (flags & LR_SHARED)) {
      // The mark makes DestroyIcon succeed without destroying, so one user cannot take the icon
      // away from the others.
      static_cast<GdiIcon*>(GdiLookupObject(h))->shared = true;
      std::lock_guard<std::mutex> lock(sharedMu);
      (*shared)[key] = h;
    }
    return h;
  }
  Resize(img, cx, cy);
  if (flags & LR_LOADMAP3DCOLORS) {
    // The classic greys of bitmap resources become the current 3-D colours.
    auto map = [](uint32_t p) -> uint32_t {
      switch (p & 0xFFFFFF) {
        case 0x808080: return GdiColorToPixel(GetSysColor(COLOR_3DSHADOW));
        case 0xC0C0C0: return GdiColorToPixel(GetSysColor(COLOR_3DFACE));
        case 0xDFDFDF: return GdiColorToPixel(GetSysColor(COLOR_3DLIGHT));
        default: return p;
      }
    };
    for (uint32_t& p : img.px) p = (p & 0xFF000000u) | map(p);
  }
  if ((flags & LR_LOADTRANSPARENT) && !img.px.empty()) {
    // The colour of the first pixel becomes the window colour.
    uint32_t key0 = img.px[0] & 0xFFFFFF, win = GdiColorToPixel(GetSysColor(COLOR_WINDOW));
    for (uint32_t& p : img.px)
      if ((p & 0xFFFFFF) == key0) p = (p & 0xFF000000u) | win;
  }
  HBITMAP hb;
  if (flags & LR_MONOCHROME) {
    hb = CreateBitmap(img.w, img.h, 1, 1, nullptr);
    if (hb) {
      GdiSurface* s = GdiGetBitmapSurface(hb);
      for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
          uint32_t p = img.px[static_cast<size_t>(y) * img.w + x];
          // The three channels sum to at most 765, and the cut is at half: grey 127 gives 381 and
          // turns black, grey 128 gives 384 and turns white.
          s->Row(y)[x] = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 382 ? 0xFFFFFF : 0;
        }
    }
  } else {
    hb = GdiBitmapFromImage(img, (flags & LR_CREATEDIBSECTION) != 0);
  }
  if (hb && (flags & LR_SHARED)) {
    std::lock_guard<std::mutex> lock(sharedMu);
    (*shared)[key] = hb;
  }
  return hb;
}

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR name) {
  // No size and no flags: the bitmap keeps its own size, and each call makes a new handle that the
  // caller must delete.
  return static_cast<HBITMAP>(LoadImageA(hInstance, name, IMAGE_BITMAP, 0, 0, 0));
}

HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags) {
  if (type == IMAGE_BITMAP) {
    auto* bm = GdiLookup<GdiBitmap>(h, OBJ_BITMAP);
    if (!bm || !bm->surface) return nullptr;
    GdiImage img;
    img.w = bm->Width();
    img.h = bm->Height();
    img.px.resize(static_cast<size_t>(img.w) * img.h);
    for (int y = 0; y < img.h; ++y)
      std::memcpy(&img.px[static_cast<size_t>(y) * img.w], bm->surface->Row(y), static_cast<size_t>(img.w) * 4);
    img.hasAlpha = true;  // keep the top byte as it is
    Resize(img, cx, cy);
    HBITMAP nb;
    // A 1 bpp bitmap stays monochrome when copied, unless a DIB section is asked for, which is
    // made at 32 bpp.
    if (bm->bpp == 1 && !(flags & LR_CREATEDIBSECTION)) {
      nb = CreateBitmap(img.w, img.h, 1, 1, nullptr);
      if (nb) {
        GdiSurface* s = GdiGetBitmapSurface(nb);
        for (int y = 0; y < img.h; ++y)
          std::memcpy(s->Row(y), &img.px[static_cast<size_t>(y) * img.w], static_cast<size_t>(img.w) * 4);
      }
    } else {
      nb = GdiBitmapFromImage(img, (flags & LR_CREATEDIBSECTION) != 0);
    }
    // The original is deleted only once the copy exists, so a failed copy leaves the caller's
    // handle valid.
    if (nb && (flags & 0x0008 /* LR_COPYDELETEORG */)) DeleteObject(h);
    return nb;
  }
  GdiIcon* ic = GdiLookupIcon(static_cast<HICON>(h));
  if (!ic) return nullptr;
  GdiImage img;
  img.w = ic->w;
  img.h = ic->h;
  img.px = ic->color;
  img.andMask = ic->mask;
  img.hasAlpha = ic->hasAlpha;
  img.hotX = ic->hotX;
  img.hotY = ic->hotY;
  Resize(img, cx, cy);
  // The copy is not marked shared even if its source is, so DestroyIcon really destroys it.
  HANDLE nh = IconFromImage(img, ic->isIcon);
  if (nh && (flags & 0x0008)) DestroyIcon(static_cast<HICON>(h));
  return nh;
}

namespace {

// A custom-type resource read from its file: its bytes stay put for the life of the process, so
// the pointer LockResource gives is as lasting as a module's resource data.
struct CustomResource {
  std::vector<uint8_t> data;
};

}  // namespace

HRSRC FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
  // Types given as numbers are refused, since the type has to name a folder.
  if (!name || !type || IS_INTRESOURCE(type)) {
    SetLastErrorGdi(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  // The type names a folder: letters, digits and "_" only, so that it stays inside the resources.
  std::string kind;
  for (const char* p = type; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (!std::isalnum(c) && c != '_') {
      SetLastErrorGdi(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return nullptr;
    }
    // The folder name is lower-cased, so type "WAVE" looks in "wave"; the resource name keeps its
    // case.
    kind += static_cast<char>(std::tolower(c));
  }
  if (kind.empty()) {
    SetLastErrorGdi(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  std::string stem;
  if (IS_INTRESOURCE(name)) {
    stem = std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
  } else {
    for (const char* p = name; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (!std::isalnum(c) && c != '_' && c != '-') {
        SetLastErrorGdi(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
      }
    }
    stem = name;
  }
  const std::string folder = ResourceDir() + "/" + kind;
  std::string path = folder + "/" + stem;
  // A file named exactly like the resource, without an extension, is preferred over the folder
  // search.
  if (!FileExists(path)) {
    path.clear();
    std::error_code ec;
    // With the error code argument a missing folder gives an empty loop instead of an exception.
    // The order of entries is unspecified, so a name should exist with one extension only.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::string file = entry.path().filename().string();
      // The dot is part of the comparison, so "12" matches "12.bin" but not "123.bin", and at
      // least one character must follow it.
      if (file.size() > stem.size() + 1 && file.compare(0, stem.size() + 1, stem + ".") == 0 &&
          FileExists(entry.path().string())) {
        path = entry.path().string();
        break;
      }
    }
  }
  if (path.empty()) {
    SetLastErrorGdi(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  static std::mutex mu;
  static auto* loaded = new std::map<std::string, CustomResource*>;
  std::lock_guard<std::mutex> lock(mu);
  // This inserts a null entry for a new path. If reading fails, the entry is erased again so that
  // failed paths do not pile up in the map.
  CustomResource*& res = (*loaded)[path];
  if (res == nullptr) {
    auto fresh = std::make_unique<CustomResource>();
    if (!ReadFile(path, fresh->data)) {
      loaded->erase(path);
      SetLastErrorGdi(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    res = fresh.release();
  }
  // The handle is the pointer to the cached entry. Finding the same path again returns the same
  // handle, and later changes to the file are not seen.
  return reinterpret_cast<HRSRC>(res);
}

// FindResourceA has already read the bytes, so the same pointer simply passes on under another
// handle type.
HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) { return reinterpret_cast<HGLOBAL>(hResInfo); }

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
  const auto* res = reinterpret_cast<const CustomResource*>(hResInfo);
  return res ? static_cast<DWORD>(res->data.size()) : 0;
}

LPVOID LockResource(HGLOBAL hResData) {
  auto* res = reinterpret_cast<CustomResource*>(hResData);
  // An empty resource gives null, as a null handle does. Otherwise all callers of one path get the
  // same buffer, so a write through it is seen by each of them.
  return res && !res->data.empty() ? res->data.data() : nullptr;
}
