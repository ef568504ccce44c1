/*
 * Keeps a pixel set as a sorted list of banded rectangles and does set algebra, hit tests and
 * moves on it. Building from spans, from loose rectangles or from two regions follows one path:
 * cut the plane into horizontal slabs, work out the x-spans of a slab, and hand them to
 * AppendBand, which joins equal neighbours. Slabs must arrive from top to bottom, since AppendBand
 * looks back at the last band only. Queries rely on the resulting order for a binary search and
 * early exits.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/gdi.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Index one past the last rectangle of the band that starts at i.
size_t BandEnd(const std::vector<RECT>& r, size_t i) {
  size_t j = i + 1;
  while (j < r.size() && r[j].top == r[i].top) ++j;
  return j;
}

// Appends the band [y0, y1) with the given x-spans (pairs), merging it into the previous band
// when that one ends at y0 with the same spans.
void AppendBand(std::vector<RECT>& out, size_t& prevStart, const int* xs, size_t nx, int y0, int y1) {
  // An empty slab writes nothing and leaves prevStart alone; the gap keeps the next band from
  // merging, because the earlier bottom no longer equals y0.
  if (nx == 0) return;
  size_t prevCount = out.size() - prevStart;
  if (prevCount * 2 == nx && prevCount > 0 && out[prevStart].bottom == y0) {
    bool same = true;
    for (size_t k = 0; k < prevCount && same; ++k)
      same = out[prevStart + k].left == xs[2 * k] && out[prevStart + k].right == xs[2 * k + 1];
    if (same) {
      // Growing the old band keeps the form canonical: [0,10) on rows 0..5 followed by [0,10) on
      // rows 5..10 becomes one rectangle with bottom 10.
      for (size_t k = prevStart; k < out.size(); ++k) out[k].bottom = y1;
      return;
    }
  }
  prevStart = out.size();
  for (size_t k = 0; k < nx; k += 2) out.push_back(RECT{xs[k], y0, xs[k + 1], y1});
}

// Boolean of two sorted, disjoint span lists (rects of one band each); writes x pairs.
void CombineSpans(const RECT* a, size_t na, const RECT* b, size_t nb, int op, std::vector<int>& xs) {
  xs.clear();
  // ia and ib count edges, not rectangles: even is a left edge, odd a right one, so edge 3 is the
  // right side of a[1].
  size_t ia = 0, ib = 0;
  bool inA = false, inB = false, inR = false;
  auto test = [op](bool x, bool y) {
    switch (op) {
      case RGN_AND: return x && y;
      case RGN_OR: return x || y;
      case RGN_XOR: return x != y;
      default: return x && !y;  // RGN_DIFF
    }
  };
  while (ia < na * 2 || ib < nb * 2) {
    int xa = ia < na * 2 ? (ia & 1 ? a[ia / 2].right : a[ia / 2].left) : INT_MAX;
    int xb = ib < nb * 2 ? (ib & 1 ? b[ib / 2].right : b[ib / 2].left) : INT_MAX;
    int x = std::min(xa, xb);
    // Both lists step at a shared x before the test. For OR of [0,5) and [5,9), x=5 ends one span
    // and starts the other, the result stays true, and xs is 0,9.
    if (xa == x) {
      inA = !(ia & 1);
      ++ia;
    }
    if (xb == x) {
      inB = !(ib & 1);
      ++ib;
    }
    bool r = test(inA, inB);
    // Only a change of the result writes an edge. Past the last edge both inputs are off and every
    // op gives false, so xs ends with an even count.
    if (r != inR) {
      if (!r && !xs.empty() && xs.back() == x) {
        xs.pop_back();  // empty span
      } else if (r && !xs.empty() && xs.back() == x) {
        xs.pop_back();  // touching spans merge
      } else {
        xs.push_back(x);
      }
      inR = r;
    }
  }
}

}  // namespace

void GdiRegion::SetEmpty() {
  rects_.clear();
  box_ = RECT{0, 0, 0, 0};
}

void GdiRegion::SetRect(const RECT& r) { SetRect(r.left, r.top, r.right, r.bottom); }

void GdiRegion::SetRect(int left, int top, int right, int bottom) {
  rects_.clear();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) {
    box_ = RECT{0, 0, 0, 0};
    return;
  }
  rects_.push_back(RECT{left, top, right, bottom});
  box_ = rects_[0];
}

void GdiRegion::SetIntersection(const RECT& a, const RECT& b) {
  int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
  int r = std::min(a.right, b.right), btm = std::min(a.bottom, b.bottom);
  // SetRect would swap crossed edges into a real rectangle, so disjoint inputs have to be caught
  // here: [0,3) and [5,8) give l=5, r=3.
  if (l >= r || t >= btm) {
    SetEmpty();
  } else {
    SetRect(l, t, r, btm);
  }
}

void GdiRegion::SetSpans(const Span* spans, size_t count) {
  rects_.clear();
  rects_.reserve(count);  // a span makes at most one rectangle
  thread_local std::vector<int> xs;
  size_t prevStart = 0;
  size_t i = 0;
  while (i < count) {
    int y = spans[i].y;
    xs.clear();
    for (; i < count && spans[i].y == y; ++i) {
      int x0 = spans[i].x0, x1 = spans[i].x1;
      if (x0 >= x1) continue;
      // xs.back() is the right end of the last span, so overlapping and touching spans both extend
      // it: 2..5 then 5..8 gives 2..8. The max keeps a nested span from shortening it.
      if (!xs.empty() && x0 <= xs.back()) {
        xs.back() = std::max(xs.back(), x1);
      } else {
        xs.push_back(x0);
        xs.push_back(x1);
      }
    }
    AppendBand(rects_, prevStart, xs.data(), xs.size(), y, y + 1);
  }
  // Rows that joined into taller bands leave room a kept region need not hold.
  if (rects_.capacity() > 2 * rects_.size() + 16) rects_.shrink_to_fit();
  RecomputeBox();
}

void GdiRegion::SetRects(const RECT* rects, size_t count) {
  std::vector<int> ys;
  ys.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    if (rects[i].left >= rects[i].right || rects[i].top >= rects[i].bottom) continue;
    ys.push_back(rects[i].top);
    ys.push_back(rects[i].bottom);
  }
  // The sorted distinct edges form slabs that no rectangle starts or ends inside, so each covers a
  // slab wholly or not at all. Rows 0..10 and 5..15 give slabs 0..5, 5..10 and 10..15.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  rects_.clear();
  size_t prevStart = 0;
  std::vector<std::pair<int, int>> iv;
  std::vector<int> xs;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    int y0 = ys[k], y1 = ys[k + 1];
    iv.clear();
    for (size_t i = 0; i < count; ++i) {
      const RECT& r = rects[i];
      if (r.left < r.right && r.top <= y0 && r.bottom >= y1) iv.emplace_back(r.left, r.right);
    }
    std::sort(iv.begin(), iv.end());
    xs.clear();
    for (auto& p : iv) {
      if (!xs.empty() && p.first <= xs.back()) {
        xs.back() = std::max(xs.back(), p.second);
      } else {
        xs.push_back(p.first);
        xs.push_back(p.second);
      }
    }
    AppendBand(rects_, prevStart, xs.data(), xs.size(), y0, y1);
  }
  RecomputeBox();
}

int GdiRegion::Type() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void GdiRegion::RecomputeBox() {
  if (rects_.empty()) {
    box_ = RECT{0, 0, 0, 0};
    return;
  }
  // Band order gives top and bottom directly; left and right need the scan because a middle band
  // can be the widest.
  box_ = RECT{INT_MAX, rects_.front().top, INT_MIN, rects_.back().bottom};
  for (const RECT& r : rects_) {
    box_.left = std::min(box_.left, r.left);
    box_.right = std::max(box_.right, r.right);
  }
}

void GdiRegion::Offset(int dx, int dy) {
  if (rects_.empty()) return;
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
  box_.left += dx;
  box_.right += dx;
  box_.top += dy;
  box_.bottom += dy;
}

size_t GdiRegion::FirstBandAtOrBelow(int y) const {
  // Bottoms never decrease along the list, which the binary search needs. With bands 0..5 and
  // 8..12, y=5 and y=6 both land on the second, so callers must still check top.
  auto it = std::upper_bound(rects_.begin(), rects_.end(), y, [](int v, const RECT& r) { return v < r.bottom; });
  return static_cast<size_t>(it - rects_.begin());
}

bool GdiRegion::Contains(int x, int y) const {
  if (rects_.empty() || x < box_.left || x >= box_.right || y < box_.top || y >= box_.bottom) return false;
  for (size_t i = FirstBandAtOrBelow(y); i < rects_.size(); ++i) {
    const RECT& r = rects_[i];
    // The walk can start below a gap or run on into the next band; a top greater than y ends it.
    // Within a band spans go left to right, so x < r.left rules out the rest.
    if (r.top > y) return false;
    if (x < r.left) return false;
    if (x < r.right) return true;
  }
  return false;
}

bool GdiRegion::Intersects(const RECT& q) const {
  if (rects_.empty() || q.left >= q.right || q.top >= q.bottom) return false;
  if (q.right <= box_.left || q.left >= box_.right || q.bottom <= box_.top || q.top >= box_.bottom) return false;
  for (size_t i = FirstBandAtOrBelow(q.top); i < rects_.size(); ++i) {
    const RECT& r = rects_[i];
    // Rectangles reached here have bottom > q.top, so this and the x test complete the overlap
    // check. The box alone cannot decide: q may lie in a hole.
    if (r.top >= q.bottom) return false;
    if (r.left < q.right && r.right > q.left) return true;
  }
  return false;
}

bool GdiRegion::ContainsRect(const RECT& q) const {
  // q is inside when nothing remains after taking this region away from it; a q without area
  // leaves nothing and yields true.
  GdiRegion t(q);
  t.Combine(t, *this, RGN_DIFF);
  return t.IsEmpty();
}

bool GdiRegion::Equals(const GdiRegion& o) const {
  if (rects_.size() != o.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); ++i)
    if (!SameRect(rects_[i], o.rects_[i])) return false;
  return true;
}

void GdiRegion::IntersectRect(const RECT& r) {
  if (rects_.empty()) return;
  if (rects_.size() == 1) {
    RECT a = rects_[0];
    SetIntersection(a, r);
    return;
  }
  GdiRegion b(r);
  Combine(*this, b, RGN_AND);
}

void GdiRegion::UnionRect(const RECT& r) {
  GdiRegion b(r);
  Combine(*this, b, RGN_OR);
}

void GdiRegion::SubtractRect(const RECT& r) {
  GdiRegion b(r);
  Combine(*this, b, RGN_DIFF);
}

void GdiRegion::Combine(const GdiRegion& a, const GdiRegion& b, int op) {
  if (op == RGN_COPY) {
    // Copying a region onto itself does nothing, which the shortcuts below use when this is
    // already the operand to keep.
    if (this != &a) {
      rects_ = a.rects_;
      box_ = a.box_;
    }
    return;
  }
  if (op < RGN_AND || op > RGN_DIFF) return;
  // Quick answers that need no sweep.
  if (op == RGN_AND && (a.IsEmpty() || b.IsEmpty() || a.box_.right <= b.box_.left || b.box_.right <= a.box_.left ||
                        a.box_.bottom <= b.box_.top || b.box_.bottom <= a.box_.top)) {
    SetEmpty();
    return;
  }
  if ((op == RGN_OR || op == RGN_XOR) && b.IsEmpty()) {
    Combine(a, a, RGN_COPY);
    return;
  }
  if ((op == RGN_OR || op == RGN_XOR) && a.IsEmpty()) {
    Combine(b, b, RGN_COPY);
    return;
  }
  if (op == RGN_DIFF && (a.IsEmpty() || b.IsEmpty())) {
    Combine(a, a, RGN_COPY);
    return;
  }
  if (op == RGN_AND && a.IsRect() && b.IsRect()) {
    RECT x = a.rects_[0], y = b.rects_[0];
    SetIntersection(x, y);
    return;
  }

  const std::vector<RECT>& ra = a.rects_;
  const std::vector<RECT>& rb = b.rects_;
  // The result is gathered apart and swapped in at the end, since ra or rb may be this region's
  // own list.
  std::vector<RECT> out;
  out.reserve(ra.size() + rb.size());
  std::vector<int> xs;
  size_t prevStart = 0;
  size_t ia = 0, ib = 0;
  int y = std::min(ra.empty() ? INT_MAX : ra[0].top, rb.empty() ? INT_MAX : rb[0].top);
  while (ia < ra.size() || ib < rb.size()) {
    while (ia < ra.size() && ra[ia].bottom <= y) ia = BandEnd(ra, ia);
    while (ib < rb.size() && rb[ib].bottom <= y) ib = BandEnd(rb, ib);
    if (ia >= ra.size() && ib >= rb.size()) break;
    // At y an operand is either inside a band, whose bottom is its next edge, or above one, whose
    // top is. For A on rows 0..10 and B on 5..15 the steps are 0..5, 5..10, 10..15.
    bool inA = ia < ra.size() && ra[ia].top <= y;
    bool inB = ib < rb.size() && rb[ib].top <= y;
    int nextA = ia < ra.size() ? (inA ? ra[ia].bottom : ra[ia].top) : INT_MAX;
    int nextB = ib < rb.size() ? (inB ? rb[ib].bottom : rb[ib].top) : INT_MAX;
    int y1 = std::min(nextA, nextB);
    if (inA || inB) {
      size_t ea = inA ? BandEnd(ra, ia) : ia;
      size_t eb = inB ? BandEnd(rb, ib) : ib;
      CombineSpans(inA ? &ra[ia] : nullptr, ea - ia, inB ? &rb[ib] : nullptr, eb - ib, op, xs);
      AppendBand(out, prevStart, xs.data(), xs.size(), y, y1);
    }
    y = y1;
  }
  rects_.swap(out);
  RecomputeBox();
}
