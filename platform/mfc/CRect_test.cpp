#include "platform/mfc/CRect.h"

#include <gtest/gtest.h>

namespace {

std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(CRectTest, IntersectUnionSubtractFollowWin32) {
  struct Case {
    CRect a, b;
    const char* inter;
    BOOL interOk;
    const char* uni;
    BOOL uniOk;
    const char* sub;  // a - b
    BOOL subOk;
  } cases[] = {
      // Overlapping: the common part; the union the bounding box; b covers no whole side of a.
      {{0, 0, 10, 10}, {5, 5, 15, 15}, "5,5,10,10", TRUE, "0,0,15,15", TRUE, "0,0,10,10", TRUE},
      // Touching edges do not intersect (right and bottom are exclusive).
      {{0, 0, 10, 10}, {10, 0, 20, 10}, "0,0,0,0", FALSE, "0,0,20,10", TRUE, "0,0,10,10", TRUE},
      // An empty rectangle takes no part in a union; intersection with it is empty.
      {{0, 0, 10, 10}, {3, 3, 3, 8}, "0,0,0,0", FALSE, "0,0,10,10", TRUE, "0,0,10,10", TRUE},
      {{5, 5, 5, 5}, {1, 1, 4, 4}, "0,0,0,0", FALSE, "1,1,4,4", TRUE, "0,0,0,0", FALSE},
      {{2, 2, 2, 9}, {4, 4, 1, 6}, "0,0,0,0", FALSE, "0,0,0,0", FALSE, "0,0,0,0", FALSE},
      // b spans the width of a and covers its top: the remainder is the bottom band.
      {{0, 0, 10, 10}, {-1, -1, 11, 4}, "0,0,10,4", TRUE, "-1,-1,11,10", TRUE, "0,4,10,10", TRUE},
      // b covers a's right side over the whole height.
      {{0, 0, 10, 10}, {6, -2, 12, 12}, "6,0,10,10", TRUE, "0,-2,12,12", TRUE, "0,0,6,10", TRUE},
      // b covers all of a.
      {{0, 0, 10, 10}, {0, 0, 10, 10}, "0,0,10,10", TRUE, "0,0,10,10", TRUE, "0,0,0,0", FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.a) + " with " + Str(c.b));
    CRect r(99, 99, 99, 99);
    EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.interOk);
    EXPECT_EQ(Str(r), c.inter);
    EXPECT_EQ(Str(c.a & c.b), c.inter);
    EXPECT_EQ(r.UnionRect(&c.a, &c.b), c.uniOk);
    EXPECT_EQ(Str(r), c.uni);
    EXPECT_EQ(Str(c.a | c.b), c.uni);
    EXPECT_EQ(r.SubtractRect(&c.a, &c.b), c.subOk);
    EXPECT_EQ(Str(r), c.sub);
  }
}

TEST(CRectTest, GeometryAndInPlaceOperations) {
  CRect r(10, 20, 30, 60);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_EQ(r.Size(), CSize(20, 40));
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
  EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1));  // rounds towards zero

  // Edges: left and top inside, right and bottom outside.
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_TRUE(r.PtInRect(CPoint(29, 59)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 59)));
  EXPECT_FALSE(r.PtInRect(CPoint(29, 60)));

  struct Case {
    const char* what;
    void (*op)(CRect&);
    const char* expected;
  } cases[] = {
      {"inflate x y", [](CRect& x) { x.InflateRect(2, 3); }, "8,17,32,63"},
      {"inflate sides", [](CRect& x) { x.InflateRect(1, 2, 3, 4); }, "9,18,33,64"},
      {"inflate by rect", [](CRect& x) { RECT d = {1, 2, 3, 4}; x.InflateRect(&d); }, "9,18,33,64"},
      {"deflate size", [](CRect& x) { x.DeflateRect(CSize(5, 5)); }, "15,25,25,55"},
      {"deflate sides", [](CRect& x) { x.DeflateRect(1, 2, 3, 4); }, "11,22,27,56"},
      {"offset point", [](CRect& x) { x.OffsetRect(CPoint(-10, 5)); }, "0,25,20,65"},
      {"move to xy", [](CRect& x) { x.MoveToXY(0, 0); }, "0,0,20,40"},
      {"move to y", [](CRect& x) { x.MoveToY(-5); }, "10,-5,30,35"},
      {"top left ref", [](CRect& x) { x.TopLeft() = CPoint(0, 1); }, "0,1,30,60"},
      {"bottom right ref", [](CRect& x) { x.BottomRight().Offset(1, 1); }, "10,20,31,61"},
      {"normalize", [](CRect& x) { x.SetRect(30, 60, 10, 20); x.NormalizeRect(); }, "10,20,30,60"},
      {"swap left right", [](CRect& x) { x.SwapLeftRight(); }, "30,20,10,60"},
      {"+= size", [](CRect& x) { x += CSize(1, 2); }, "11,22,31,62"},
      {"-= rect deflates", [](CRect& x) { RECT d = {1, 1, 1, 1}; x -= &d; }, "11,21,29,59"},
      {"&= rect", [](CRect& x) { x &= CRect(0, 0, 15, 25); }, "10,20,15,25"},
      {"|= rect", [](CRect& x) { x |= CRect(0, 0, 5, 5); }, "0,0,30,60"},
      {"set empty", [](CRect& x) { x.SetRectEmpty(); }, "0,0,0,0"},
  };
  for (const Case& c : cases) {
    CRect x = r;
    c.op(x);
    EXPECT_EQ(Str(x), c.expected) << c.what;
  }
}

TEST(CRectTest, EmptyNullAndArithmetic) {
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(CRect().IsRectEmpty());
  EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
  EXPECT_TRUE(CRect(5, 5, 4, 10).IsRectEmpty());
  EXPECT_FALSE(CRect(5, 5, 4, 10).IsRectNull());
  EXPECT_FALSE(CRect(0, 0, 1, 1).IsRectEmpty());

  EXPECT_EQ(Str(CRect(1, 2, 3, 4) + CPoint(10, 20)), "11,22,13,24");
  EXPECT_EQ(Str(CRect(1, 2, 3, 4) - CSize(1, 2)), "0,0,2,2");
  EXPECT_EQ(Str(CPoint(1, 1) + CRect(0, 0, 2, 2)), "1,1,3,3");
  EXPECT_EQ(CPoint(5, 7) - CPoint(2, 3), CSize(3, 4));
  EXPECT_EQ(CPoint(5, 7) + CSize(1, 1), CPoint(6, 8));
  EXPECT_EQ(-CSize(2, -3), CSize(-2, 3));
  EXPECT_TRUE(CRect(1, 2, 3, 4) == CRect(1, 2, 3, 4));
  EXPECT_TRUE(CRect(1, 2, 3, 4) != CRect(1, 2, 3, 5));

  // Mouse positions arrive packed as signed 16-bit halves.
  CPoint p((LPARAM)MAKELPARAM(-5, -300));
  EXPECT_EQ(p, CPoint(-5, -300));
  CSize s((DWORD)MAKELONG(-1, 2));
  EXPECT_EQ(s, CSize(-1, 2));

  // MulDiv rounds half away from zero; a zero divisor gives -1 everywhere.
  EXPECT_EQ(Str(CRect(1, 3, 5, -3).MulDiv(1, 2)), "1,2,3,-2");
  EXPECT_EQ(Str(CRect(10, 20, 30, 40).MulDiv(3, -2)), "-15,-30,-45,-60");
  EXPECT_EQ(Str(CRect(1, 2, 3, 4).MulDiv(5, 0)), "-1,-1,-1,-1");

  // CRect is a RECT: arrays of CPoint are arrays of POINT.
  static_assert(sizeof(CRect) == sizeof(RECT));
  static_assert(sizeof(CPoint) == sizeof(POINT));
}

}  // namespace
