#include "platform/gdi/surface.h"

#include <png.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Window-sized surfaces are drawn a few rows here and there at every update (a changed cell is
// twenty rows 7.5 KB apart): on 4 KB pages every row of it is a page of its own to look up. They
// sit on 2 MB pages where the system gives them on request, when rounding up to whole pages adds
// at most an eighth (a surface just over one page would hold nearly twice its memory) and up to a
// 4K screen's size twice (larger bitmaps keep calloc's pages, made resident only where drawn).
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kMaxHugeSurface = size_t{64} << 20;

uint32_t* AllocPixels(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (n > (static_cast<size_t>(1) << 30)) return nullptr;  // 4 GiB of pixels: refuse
  const size_t bytes = n * sizeof(uint32_t);
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  if (bytes >= kHugePage && bytes <= kMaxHugeSurface && rounded - bytes <= bytes / 8) {
    if (void* p = std::aligned_alloc(kHugePage, rounded)) {
      madvise(p, rounded, MADV_HUGEPAGE);
      std::memset(p, 0, bytes);
      return static_cast<uint32_t*>(p);
    }
  }
  return static_cast<uint32_t*>(std::calloc(n, sizeof(uint32_t)));
}

}  // namespace

GdiSurface::GdiSurface(int width, int height) {
  bits_ = AllocPixels(width, height);
  if (bits_) {
    width_ = width;
    height_ = height;
    stride_ = width;
  }
}

GdiSurface::GdiSurface(uint32_t* bits, int width, int height, int stridePixels)
    : bits_(bits), width_(bits ? width : 0), height_(bits ? height : 0), stride_(stridePixels), owned_(false) {}

GdiSurface::~GdiSurface() {
  if (owned_) std::free(bits_);
}

bool GdiSurface::Resize(int width, int height) {
  if (!owned_) return false;
  if (width == width_ && height == height_) return true;
  if (width <= 0 || height <= 0) {
    std::free(bits_);
    bits_ = nullptr;
    width_ = height_ = stride_ = 0;
    return true;
  }
  uint32_t* nb = AllocPixels(width, height);
  if (!nb) return false;
  int cw = width < width_ ? width : width_;
  int ch = height < height_ ? height : height_;
  for (int y = 0; y < ch; ++y) std::memcpy(nb + static_cast<size_t>(y) * width, Row(y), cw * sizeof(uint32_t));
  std::free(bits_);
  bits_ = nb;
  width_ = width;
  height_ = height;
  stride_ = width;
  return true;
}

void GdiSurface::Clear(uint32_t pixel) {
  for (int y = 0; y < height_; ++y) {
    uint32_t* r = Row(y);
    if (pixel == 0) {
      std::memset(r, 0, width_ * sizeof(uint32_t));
    } else {
      for (int x = 0; x < width_; ++x) r[x] = pixel;
    }
  }
}

bool GdiSurface::WritePng(const std::string& utf8Path) const {
  return WritePngRows(
      utf8Path, width_, height_,
      [](void* self, int y, uint32_t* row) {
        const GdiSurface* s = static_cast<const GdiSurface*>(self);
        std::memcpy(row, s->Row(y), static_cast<size_t>(s->width_) * sizeof(uint32_t));
      },
      const_cast<GdiSurface*>(this));
}

bool GdiSurface::WritePngRows(const std::string& utf8Path, int width, int height, RowSource rowAt, void* context) {
  if (width <= 0 || height <= 0 || !rowAt) return false;
  FILE* f = std::fopen(utf8Path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    return false;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(width));
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  volatile bool ok = false;  // set after the setjmp, read after a longjmp
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      rowAt(context, y, pixels.data());
      for (int x = 0; x < width; ++x) {
        uint32_t p = pixels[x];
        row[x * 3] = static_cast<uint8_t>(p >> 16);
        row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) std::remove(utf8Path.c_str());
  return ok;
}
