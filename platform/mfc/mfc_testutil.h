// What tests of drawing code share: a 32-bit memory surface to draw into and read back.
#pragma once

#include "platform/mfc/CDC.h"

namespace mfctest {

// A top-down 32-bit DIB selected into a memory DC, wrapped as a CDC for the code under test.
class MemorySurface {
 public:
  MemorySurface(int w, int h) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    hdc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bmp_ = CreateDIBSection(hdc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(hdc_, bmp_);
    dc_.Attach(hdc_);
  }
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;
  ~MemorySurface() {
    dc_.Detach();
    SelectObject(hdc_, old_);
    DeleteObject(bmp_);
    DeleteDC(hdc_);
  }
  CDC* dc() { return &dc_; }
  COLORREF At(int x, int y) { return dc_.GetPixel(x, y) & 0xFFFFFF; }
  // Pixels of colour c in the rectangle.
  int Count(const CRect& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++) n += At(x, y) == c;
    return n;
  }

 private:
  HDC hdc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
  CDC dc_;
};

}  // namespace mfctest
