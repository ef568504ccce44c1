// A 32-bit pixel surface: what every DC finally draws on (a window's back buffer, a bitmap, a
// printer page). Pixels are 0x00RRGGBB, which in memory are the bytes B, G, R, 0 of a 32-bpp DIB.
// Rows are top-down; Row(y) is the only way to address a row, because a surface wrapping a
// bottom-up DIB section has a negative stride.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class GdiSurface {
 public:
  // An owned surface, cleared to black. A size of 0 or less gives an empty surface.
  GdiSurface(int width, int height);
  // A surface over memory owned by someone else (a DIB section's bits); stride in pixels, negative
  // for bottom-up memory (then `bits` is the top row). Resize fails on such a surface.
  GdiSurface(uint32_t* bits, int width, int height, int stridePixels);
  ~GdiSurface();
  GdiSurface(const GdiSurface&) = delete;
  GdiSurface& operator=(const GdiSurface&) = delete;

  // New size; the overlapping top-left part keeps its pixels, the rest is black. False when the
  // surface wraps outside memory or the size cannot be allocated.
  bool Resize(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }  // in pixels; negative for a bottom-up DIB section
  uint32_t* Row(int y) { return bits_ + static_cast<ptrdiff_t>(y) * stride_; }
  const uint32_t* Row(int y) const { return bits_ + static_cast<ptrdiff_t>(y) * stride_; }
  uint32_t* Bits() { return bits_; }  // the top row
  const uint32_t* Bits() const { return bits_; }
  bool OwnsBits() const { return owned_; }

  void Clear(uint32_t pixel);
  // The picture as an 8-bit RGB PNG file (UTF-8 path).
  bool WritePng(const std::string& utf8Path) const;
  // A picture made row by row as it is written, so no copy of the whole of it is held: rowAt
  // fills row y (width pixels, 0x00RRGGBB) each time it is called, top row first.
  using RowSource = void (*)(void* context, int y, uint32_t* row);
  static bool WritePngRows(const std::string& utf8Path, int width, int height, RowSource rowAt, void* context);

 private:
  uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  bool owned_ = true;
};
