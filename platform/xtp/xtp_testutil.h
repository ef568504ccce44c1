// What the toolkit's drawing tests share.
#pragma once

#include <algorithm>

#include "platform/mfc/mfc_testutil.h"

namespace xtptest {

// The bounds of the dark (text) pixels inside a rectangle of a surface; empty when none.
inline CRect Ink(mfctest::MemorySurface& s, const CRect& r) {
  CRect ink(r.right, r.bottom, r.left, r.top);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = s.At(x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 300) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.top = std::min<LONG>(ink.top, y);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  return ink;
}

}  // namespace xtptest
