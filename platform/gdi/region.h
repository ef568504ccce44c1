// A region as the window system and GDI use it: a set of pixels kept as y-bands of x-spans.
//
// The rectangles are sorted by top, then by left; the rectangles of one band share top and
// bottom, do not touch one another, and adjacent bands with equal spans are merged. That form
// is canonical, so equality is a plain comparison, and combining two regions is one sweep over
// their bands. Coordinates are half-open: a rectangle covers left..right-1, top..bottom-1.
#pragma once

#include <vector>

#include "platform/win32/wintypes.h"

class GdiRegion {
 public:
  GdiRegion() = default;
  explicit GdiRegion(const RECT& r) { SetRect(r); }

  void SetEmpty();
  void SetRect(const RECT& r);
  void SetRect(int left, int top, int right, int bottom);
  // Builds the region from rows of spans: spans[i] covers x0..x1-1 of row y. Used by the
  // shape scanners; rows must come in increasing y, spans of a row in increasing x
  // (they may overlap, they are merged).
  struct Span {
    int y, x0, x1;
  };
  void SetSpans(const Span* spans, size_t count);
  // Rectangles in any order, possibly overlapping (RGNDATA, update-region unions).
  void SetRects(const RECT* rects, size_t count);

  bool IsEmpty() const { return rects_.empty(); }
  bool IsRect() const { return rects_.size() == 1; }
  int Type() const;  // NULLREGION, SIMPLEREGION, COMPLEXREGION
  const RECT& Box() const { return box_; }
  const std::vector<RECT>& Rects() const { return rects_; }

  void Offset(int dx, int dy);
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;
  bool ContainsRect(const RECT& r) const;
  bool Equals(const GdiRegion& o) const;

  // this = a op b with op RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY (b unused). Any of the
  // three may be the same object.
  void Combine(const GdiRegion& a, const GdiRegion& b, int op);
  void IntersectRect(const RECT& r);
  void UnionRect(const RECT& r);
  void SubtractRect(const RECT& r);

  // Index of the first rectangle whose band may hold row y (bottom > y); Rects().size() if none.
  size_t FirstBandAtOrBelow(int y) const;

 private:
  void RecomputeBox();
  void SetIntersection(const RECT& a, const RECT& b);
  std::vector<RECT> rects_;
  RECT box_ = {0, 0, 0, 0};
};
