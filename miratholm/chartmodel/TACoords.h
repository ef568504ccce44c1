// The chart's mapping between bar positions and values on one side and pixels on the other.
// Integer results are truncated toward zero.
#pragma once

#include <cmath>

#include "platform/mfc/afx.h"

// The centre x of the bar at `position` when the slots first..last share the rectangle's width;
// 0 for a bad slot range.
inline int TABarToX(const RECT& r, int position, int first, int last) {
  if (first < 0 || last < 0 || last < first) return 0;
  int q = (r.right - r.left) / (last - first + 1);
  return static_cast<int>(r.left + q * (position - first + 0.5));
}

// The bar offset under x when `count` slots share the rectangle's width.
inline int TAXToBarOffset(const RECT& r, int x, int count) {
  int q = count > 0 ? (r.right - r.left) / count : 0;
  if (q == 0) return 0;
  return static_cast<int>(static_cast<double>(x - r.left) / q);
}

inline double TALogOrZero(double v) {
  double l = v > 0.0 ? std::log(v) : 0.0;
  return l > 0.0 ? l : 0.0;
}

// The y of a value when `top` is shown at the rectangle's top and `bottom` at its bottom; on a
// logarithmic scale the three values are taken as natural logarithms (one not above 0 as 0).
inline int TAValueToY(double value, const RECT& r, double top, double bottom, BOOL logScale) {
  if (logScale) {
    value = TALogOrZero(value);
    top = TALogOrZero(top);
    bottom = TALogOrZero(bottom);
  }
  if (top == bottom) return r.bottom;
  double y = r.top + 0.5 + (r.bottom - r.top) * (top - value) / (top - bottom);
  // Far off the rectangle a y only has to stay off it.
  if (!(y > -1e9)) y = -1e9;
  if (y > 1e9) y = 1e9;
  return static_cast<int>(y);
}

// The indicators' linear value axis: the same mapping as TAValueToY's without a logarithm, in the
// order the indicator axes take it (the share of the height first, then the half pixel, then the
// top), so a value exactly on a pixel boundary lands where their labels put it.
inline int TAValueToYLinear(double value, const RECT& r, double max, double min) {
  if (max == min) return r.bottom;
  double y = (r.bottom - r.top) * (max - value) / (max - min) + 0.5 + r.top;
  if (!(y > -1e9)) y = -1e9;
  if (y > 1e9) y = 1e9;
  return static_cast<int>(y);
}

inline double TAYToValue(const RECT& r, int y, double top, double bottom, BOOL logScale) {
  if (logScale) {
    top = TALogOrZero(top);
    bottom = TALogOrZero(bottom);
  }
  if (r.bottom == r.top) return bottom;
  double v = bottom + static_cast<double>(r.bottom - y) * (top - bottom) / (r.bottom - r.top);
  return logScale ? std::exp(v) : v;
}

// The widest odd body from 41 down to 5 that leaves two pixels between bars, else 3.
inline int TABarBodyWidth(int plotWidth, int count) {
  for (int w = 41; w >= 5; w -= 2)
    if ((w + 2) * count < plotWidth) return w;
  return 3;
}

// The area less its frame and the reserve kept free at both sides.
inline RECT TAPlotRect(const RECT& area, int reserve) {
  RECT r = area;
  r.left += 1;
  r.right -= 1;
  r.bottom -= 1;
  if (reserve > 0) {
    r.left += reserve / 2;
    r.right -= reserve - reserve / 2;
  }
  return r;
}
