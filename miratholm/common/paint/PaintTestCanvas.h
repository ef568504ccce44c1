// Test support of the painting helpers: a small memory DC over a white bitmap, and its pixels as
// rows of characters by a legend of colours ('.' white, '?' any colour the legend lacks).
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/mfc/CDC.h"

namespace painttest {

class Canvas {
 public:
  Canvas(int w, int h, COLORREF back = RGB(255, 255, 255)) : w_(w), h_(h) {
    EXPECT_TRUE(dc_.CreateCompatibleDC(nullptr));
    CDC* screen = CDC::FromHandle(::GetDC(nullptr));
    EXPECT_TRUE(bmp_.CreateCompatibleBitmap(screen, w, h));
    ::ReleaseDC(nullptr, screen->GetSafeHdc());
    old_ = dc_.SelectObject(&bmp_);
    dc_.FillSolidRect(0, 0, w, h, back);
  }
  ~Canvas() { dc_.SelectObject(old_); }
  CDC* dc() { return &dc_; }
  COLORREF At(int x, int y) const { return dc_.GetPixel(x, y); }
  // Rows of characters by the legend; the colours the legend lacks as '?'.
  std::string Map(const std::map<COLORREF, char>& legend, RECT r) const {
    std::string s;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        auto it = legend.find(At(x, y));
        s += it == legend.end() ? '?' : it->second;
      }
      s += '\n';
    }
    return s;
  }
  std::string Map(const std::map<COLORREF, char>& legend) const { return Map(legend, {0, 0, w_, h_}); }
  // Pixels of a colour inside r.
  int Count(COLORREF c, RECT r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
    return n;
  }
  // Columns that hold a pixel other than the background, within r: [first, last], or {-1, -1}.
  std::pair<int, int> InkColumns(RECT r, COLORREF back) const {
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (At(x, y) != back) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }

 private:
  int w_, h_;
  CDC dc_;
  CBitmap bmp_;
  CBitmap* old_ = nullptr;
};

inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) (s += r) += '\n';
  return s;
}

}  // namespace painttest
