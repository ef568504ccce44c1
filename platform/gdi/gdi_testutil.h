// Helpers shared by the GDI pixel tests: a surface with a DC over it, pixel maps as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

// A small white surface and a window-style DC on it.
struct Canvas {
  GdiSurface surface;
  HDC dc;
  Canvas(int w, int h) : surface(w, h), dc(GdiCreateSurfaceDC(&surface)) { surface.Clear(0xFFFFFF); }
  ~Canvas() { DeleteDC(dc); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  uint32_t At(int x, int y) const { return surface.Row(y)[x] & 0xFFFFFF; }
  COLORREF Color(int x, int y) const {
    uint32_t p = At(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  bool Ink(int x, int y) const { return At(x, y) != 0xFFFFFF; }
  int InkCount() const {
    int n = 0;
    for (int y = 0; y < surface.Height(); ++y)
      for (int x = 0; x < surface.Width(); ++x) n += Ink(x, y);
    return n;
  }
  // Rows of '#' (ink) and '.' (white), one string per row.
  std::string Map() const {
    std::string s;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) s += Ink(x, y) ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> v;
    for (int y = 0; y < surface.Height(); ++y)
      for (int x = 0; x < surface.Width(); ++x) v.push_back(At(x, y));
    return v;
  }
};

// Joins rows into the form Canvas::Map returns.
inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) {
    s += r;
    s += '\n';
  }
  return s;
}
