// Regions: boolean combinations against a pixel-set model, canonical form, shapes, data round trip.
#include <gtest/gtest.h>

#include <random>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"

namespace {

constexpr int N = 24;
using Grid = std::vector<bool>;

Grid Model(const GdiRegion& r) {
  // Sampling 0..N-1 is enough for coordinates drawn from 0..N, as right and bottom edges are
  // exclusive.
  Grid g(N * N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) g[y * N + x] = r.Contains(x, y);
  return g;
}

// Checks the banded form itself: sorted, bands share top/bottom, spans apart, bands coalesced.
void ExpectCanonical(const GdiRegion& r) {
  const auto& rs = r.Rects();
  for (size_t i = 0; i < rs.size(); ++i) {
    ASSERT_LT(rs[i].left, rs[i].right);
    ASSERT_LT(rs[i].top, rs[i].bottom);
    if (i == 0) continue;
    const RECT& p = rs[i - 1];
    // An equal top means the same band, where spans need a gap of at least one pixel. A new band
    // may start exactly where the last one ends, as their spans can differ.
    if (p.top == rs[i].top) {
      ASSERT_EQ(p.bottom, rs[i].bottom);
      ASSERT_LT(p.right, rs[i].left) << "touching spans must be merged";
    } else {
      ASSERT_LE(p.bottom, rs[i].top);
    }
  }
}

TEST(Region, CombineMatchesPixelSets) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> d(0, N);
  for (int iter = 0; iter < 300; ++iter) {
    GdiRegion a, b;
    // Each operand is itself a union of a few rectangles, so complex bands meet.
    for (GdiRegion* r : {&a, &b}) {
      // k runs 1..4 while every third iter also subtracts, so twelve iterations pair each union
      // size with and without a cut.
      int k = 1 + iter % 4;
      // Corners are drawn unordered and may coincide; SetRect swaps them or leaves the rectangle
      // empty.
      for (int j = 0; j < k; ++j) r->UnionRect(RECT{d(rng), d(rng), d(rng), d(rng)});
      RECT rr{d(rng), d(rng), d(rng), d(rng)};
      if (iter % 3 == 0) r->SubtractRect(rr);
    }
    Grid ga = Model(a), gb = Model(b);
    for (int op : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
      GdiRegion out;
      out.Combine(a, b, op);
      ExpectCanonical(out);
      Grid go = Model(out);
      for (int i = 0; i < N * N; ++i) {
        bool want = op == RGN_AND ? ga[i] && gb[i] : op == RGN_OR ? ga[i] || gb[i] : op == RGN_XOR ? ga[i] != gb[i]
                  : op == RGN_DIFF ? ga[i] && !gb[i] : ga[i];
        ASSERT_EQ(go[i], want) << "op " << op << " iter " << iter << " at " << i % N << "," << i / N;
      }
      // In place: the destination may be an operand.
      GdiRegion self;
      // self is a copy of a, then both destination and first operand. Equals compares rectangle
      // lists, so the banding must match out as well as the pixels.
      self.Combine(a, a, RGN_COPY);
      self.Combine(self, b, op);
      EXPECT_TRUE(self.Equals(out));
    }
  }
}

TEST(Region, EqualityIsByPixelsWhateverTheConstruction) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(0, 0, 10, 5);
  HRGN c = CreateRectRgn(0, 5, 10, 10);
  HRGN u = CreateRectRgn(0, 0, 0, 0);
  // b and c meet at y=5 with equal spans, so the union has to come out as one rectangle to be
  // SIMPLEREGION.
  EXPECT_EQ(CombineRgn(u, b, c, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(a, u));
  EXPECT_EQ(CombineRgn(u, a, c, RGN_DIFF), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(u, b));
  EXPECT_EQ(CombineRgn(u, a, a, RGN_XOR), NULLREGION);
  HRGN hole = CreateRectRgn(3, 3, 6, 6);
  // Four rectangles are left: full-width rows 0..3 and 6..10, and a piece on either side of the
  // hole on rows 3..6.
  EXPECT_EQ(CombineRgn(u, a, hole, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(u, 4, 4));
  EXPECT_TRUE(PtInRegion(u, 2, 4));
  EXPECT_FALSE(PtInRegion(u, 10, 4));  // right edge is out
  // in covers pixels 3..4 on both axes, all within the hole; edge covers 5..6, and only its pixel
  // (5,5) is in the hole.
  RECT in{3, 3, 5, 5}, edge{5, 5, 7, 7};
  EXPECT_FALSE(RectInRegion(u, &in));
  EXPECT_TRUE(RectInRegion(u, &edge));
  RECT box;
  EXPECT_EQ(GetRgnBox(u, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.bottom, 10);
  EXPECT_EQ(OffsetRgn(u, 5, -2), COMPLEXREGION);
  // Before the move (14,0) was (9,2), inside the region, and (9,2) was (4,4), in the hole.
  EXPECT_TRUE(PtInRegion(u, 14, 0));
  EXPECT_FALSE(PtInRegion(u, 9, 2));
  for (HRGN h : {a, b, c, u, hole}) DeleteObject(h);
}

TEST(Region, RegionDataRoundTrip) {
  HRGN a = CreateEllipticRgn(0, 0, 17, 11);
  DWORD need = GetRegionData(a, 0, nullptr);
  ASSERT_GT(need, sizeof(RGNDATAHEADER));
  std::vector<char> buf(need);
  auto* data = reinterpret_cast<RGNDATA*>(buf.data());
  EXPECT_EQ(GetRegionData(a, need - 1, data), 0u);
  EXPECT_EQ(GetRegionData(a, need, data), need);
  HRGN b = ExtCreateRegion(nullptr, need, data);
  EXPECT_TRUE(EqualRgn(a, b));
  DeleteObject(a);
  DeleteObject(b);
}

TEST(Region, ShapesStayInsideTheirBoxAndAreSymmetric) {
  struct Case {
    HRGN (*make)(int, int, int, int);
  };
  auto ellipse = [](int l, int t, int r, int b) { return CreateEllipticRgn(l, t, r, b); };
  auto round = [](int l, int t, int r, int b) { return CreateRoundRectRgn(l, t, r, b, 6, 4); };
  // The + turns each lambda into a plain function pointer; two closure types could not share one
  // initializer list.
  for (auto make : {+ellipse, +round}) {
    HRGN h = make(2, 3, 21, 14);
    RECT box;
    GetRgnBox(h, &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.right, 21);
    EXPECT_EQ(box.bottom, 14);
    for (int y = 3; y < 14; ++y)
      for (int x = 2; x < 21; ++x) {
        // Columns run 2..20 and rows 3..13, so x mirrors to 22-x and y to 16-y: column 2 pairs
        // with 20.
        EXPECT_EQ(PtInRegion(h, x, y), PtInRegion(h, 2 + 20 - x, y));
        EXPECT_EQ(PtInRegion(h, x, y), PtInRegion(h, x, 3 + 13 - y));
      }
    DeleteObject(h);
  }
  // Polygon regions: ALTERNATE empties the doubly covered part, WINDING keeps it.
  POINT twice[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
  INT counts[] = {4, 4};
  HRGN alt = CreatePolyPolygonRgn(twice, counts, 2, ALTERNATE);
  HRGN win = CreatePolyPolygonRgn(twice, counts, 2, WINDING);
  EXPECT_FALSE(PtInRegion(alt, 4, 4));
  EXPECT_TRUE(PtInRegion(win, 4, 4));
  EXPECT_TRUE(PtInRegion(alt, 1, 1));
  DeleteObject(alt);
  DeleteObject(win);
}

}  // namespace
