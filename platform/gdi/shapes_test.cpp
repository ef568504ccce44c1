// Closed shapes and brushes: edges, fill rules, symmetry, hatches and pattern origins.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/gdi/gdi_testutil.h"

namespace {

// The tests paint onto small canvases that start out white, then compare the pixels with a drawn
// map, an ink count or a colour worked out by the test; one compares regions alone, with no
// canvas. Each test makes its own canvases and GDI objects, so none relies on state left by
// another. What a call paints depends on what its device context holds at that moment (pen, brush,
// mix mode, background, origins), so those are set before the call. Expected areas are half-open:
// the right and bottom coordinates lie just past the last painted pixel.
TEST(Shapes, RectangleExcludesRightAndBottomAndKeepsThePenInside) {
  Canvas cv(8, 6);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(cv.dc, red);
  // Columns 1 to 5 and rows 1 to 4 are covered. The default black pen takes the outermost ring of
  // these, which leaves red only at columns 2 to 4 of rows 2 and 3.
  Rectangle(cv.dc, 1, 1, 6, 5);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inBox = x >= 1 && x < 6 && y >= 1 && y < 5;
      bool edge = inBox && (x == 1 || x == 5 || y == 1 || y == 4);
      COLORREF want = !inBox ? RGB(255, 255, 255) : edge ? RGB(0, 0, 0) : RGB(255, 0, 0);
      EXPECT_EQ(cv.Color(x, y), want) << x << "," << y;
    }
  // With a null pen the filled area is one pixel smaller on the right and bottom.
  Canvas np(8, 6);
  SelectObject(np.dc, GetStockObject(NULL_PEN));
  SelectObject(np.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(np.dc, 1, 1, 6, 5);
  // The box loses column 5 and row 4, where the pen would have drawn, so 4 by 3 pixels remain.
  EXPECT_EQ(np.Map(), Rows({"........", ".####...", ".####...", ".####...", "........", "........"}));
  // Reversed corners mean the same rectangle.
  Canvas rv(8, 6);
  SelectObject(rv.dc, GetStockObject(NULL_PEN));
  SelectObject(rv.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(rv.dc, 6, 5, 1, 1);
  EXPECT_EQ(rv.Map(), np.Map());
  // A brush must not be deleted while a device context still has it selected, so a stock brush
  // takes its place first.
  SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST(Shapes, FillRectAndFrameRect) {
  Canvas cv(8, 6);
  RECT r{1, 1, 7, 5};
  // The frame is drawn with the brush passed in, not with the selected pen, and lies inside the
  // rectangle: 2 * 6 pixels for top and bottom plus 2 * 2 for the sides make 16.
  FrameRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(cv.Map(), Rows({"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}));
  RECT in{2, 2, 6, 4};
  FillRect(cv.dc, &in, reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1));  // system colour index + 1
  // The second rectangle fits exactly into the hollow of the frame, 4 by 2 pixels, so the counts
  // add up without overlap.
  EXPECT_EQ(cv.InkCount(), 16 + 8);
  // FillRect paints the brush as it is, whatever the mix mode.
  SetROP2(cv.dc, R2_NOP);
  RECT all{0, 0, 8, 6};
  FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // All 8 * 6 pixels are ink. Had R2_NOP been obeyed, the count would have stayed at 24.
  EXPECT_EQ(cv.InkCount(), 48);
}

// Solid fills go in wide stores with a few pixels left over: every width from 1 to 20 at each
// start modulo 4, one row and three, in a colour with unequal bytes, in grey and in black (whose
// bytes are all equal), covers its pixels and no others.
TEST(Shapes, SolidFillsOfEveryWidthCoverExactlyTheirPixels) {
  for (COLORREF color : {RGB(1, 2, 3), RGB(128, 128, 128), RGB(0, 0, 0)}) {
    HBRUSH brush = CreateSolidBrush(color);
    for (int rows : {1, 3})
      for (int left = 0; left < 4; ++left)
        for (int width = 1; width <= 20; ++width) {
          // A white row above and below and spare columns on the right expose a store that runs
          // too far. The rightmost fill ends at column 3 + 20 - 1 = 22 of 28.
          Canvas cv(28, rows + 2);
          RECT r{left, 1, left + width, 1 + rows};
          FillRect(cv.dc, &r, brush);
          for (int y = 0; y < rows + 2; ++y)
            for (int x = 0; x < 28; ++x) {
              const bool inside = y >= 1 && y <= rows && x >= left && x < left + width;
              // ASSERT ends the test at the first wrong pixel, which keeps a broken fill from
              // printing thousands of failures; the message names the combination.
              ASSERT_EQ(cv.Color(x, y), inside ? color : RGB(255, 255, 255))
                  << "rows " << rows << " left " << left << " width " << width << " x " << x << " y " << y;
            }
        }
    DeleteObject(brush);
  }
}

TEST(Shapes, RegionPaintingFramesFillsAndInverts) {
  Canvas cv(8, 6);
  HRGN r = CreateRectRgn(1, 1, 7, 5);
  ASSERT_TRUE(FrameRgn(cv.dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1));
  EXPECT_EQ(cv.Map(), Rows({"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}));
  std::vector<uint32_t> before = cv.Pixels();
  HRGN l = CreateEllipticRgn(0, 0, 8, 6);
  // Inverting is its own inverse: the first call must change something, or the equality after the
  // second would prove nothing.
  InvertRgn(cv.dc, l);
  EXPECT_NE(cv.Pixels(), before);
  InvertRgn(cv.dc, l);
  EXPECT_EQ(cv.Pixels(), before);
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  PaintRgn(cv.dc, r);
  // The region holds 6 * 4 pixels. The frame drawn earlier lies within it and the ellipse was
  // inverted back, so no other ink is counted.
  EXPECT_EQ(cv.InkCount(), 24);
  DeleteObject(r);
  DeleteObject(l);
}

TEST(Shapes, EllipsesAreSymmetricAndTouchTheirBox) {
  // The sizes mix odd and even widths and heights, since an even side has no middle pixel and
  // rounds differently from an odd one. The narrow 3 by 17 box covers a steep, thin shape.
  const RECT boxes[] = {{0, 0, 4, 4}, {0, 0, 5, 5}, {1, 2, 12, 9}, {2, 1, 18, 8}, {0, 0, 3, 17}, {3, 3, 30, 29}};
  for (const RECT& b : boxes) {
    for (bool nullPen : {false, true}) {
      Canvas cv(32, 32);
      SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
      SelectObject(cv.dc, GetStockObject(nullPen ? NULL_PEN : BLACK_PEN));
      Ellipse(cv.dc, b.left, b.top, b.right, b.bottom);
      // A null pen takes one pixel off the right and bottom, so the painted extent of {0, 0, 4, 4}
      // is 4 by 4 with a pen and 3 by 3 without.
      int r = b.right - (nullPen ? 1 : 0), bt = b.bottom - (nullPen ? 1 : 0);
      bool top = false, bottom = false, left = false, right = false;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          if (!cv.Ink(x, y)) continue;
          ASSERT_TRUE(x >= b.left && x < r && y >= b.top && y < bt) << "outside box at " << x << "," << y;
          // The mirror of x is the first column plus the last column minus x. For the box from 1
          // to 12 with a pen, column 1 pairs with 1 + 12 - 1 - 1 = 11.
          EXPECT_TRUE(cv.Ink(b.left + r - 1 - x, y)) << "not mirrored left-right";
          EXPECT_TRUE(cv.Ink(x, b.top + bt - 1 - y)) << "not mirrored top-bottom";
          top |= y == b.top;
          bottom |= y == bt - 1;
          left |= x == b.left;
          right |= x == r - 1;
        }
      // Symmetry and staying inside would also hold for an ellipse that is too small, so ink is
      // required on all four sides of the box.
      EXPECT_TRUE(top && bottom && left && right) << b.left << "," << b.top << "," << b.right << "," << b.bottom;
    }
  }
}

TEST(Shapes, EllipseOutlineIsOnePixelAndClosed) {
  Canvas cv(20, 20);
  // Without a brush only the pen leaves ink, so the inside has to stay white.
  SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
  Ellipse(cv.dc, 2, 3, 17, 15);
  // Every ink pixel has exactly-connected neighbours: an 8-connected ring with no interior ink.
  int ink = cv.InkCount();
  EXPECT_GT(ink, 30);
  EXPECT_FALSE(cv.Ink(9, 9));  // centre
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      if (!cv.Ink(x, y)) continue;
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && x + dx >= 0 && y + dy >= 0 && x + dx < 20 && y + dy < 20) n += cv.Ink(x + dx, y + dy);
      // A pixel on a closed ring has a neighbour on both sides, while one at the end of a gap
      // would have just one. The neighbour loop skips positions off the canvas.
      EXPECT_GE(n, 2) << "a gap in the outline at " << x << "," << y;
    }
}

TEST(Shapes, PolygonAlternateAndWinding) {
  // A square drawn twice in the same direction: ALTERNATE cancels the inner overlap, WINDING keeps it.
  POINT pts[] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}, {9, 1}, {9, 9}, {1, 9}};
  // The order of the points visits every second tip, so the edges cross and go round the centre
  // twice. Two is even, which makes a hole for ALTERNATE, but not zero, which fills it for
  // WINDING. The tips are wound once and fill in both modes.
  POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas cv(21, 21);
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(cv.dc, mode);
    Polygon(cv.dc, star, 5);
    EXPECT_EQ(cv.Ink(10, 10), mode == WINDING) << "star centre";
    EXPECT_TRUE(cv.Ink(10, 3));  // a point of the star
    Canvas sq(12, 12);
    SelectObject(sq.dc, GetStockObject(NULL_PEN));
    SelectObject(sq.dc, GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(sq.dc, mode);
    // The eight points are split into two polygons of four, filled as one shape rather than one
    // after the other; that is why the overlap can cancel.
    INT counts[] = {4, 4};
    PolyPolygon(sq.dc, pts, counts, 2);
    // The square covers columns and rows 1 to 8, which is 64 pixels.
    EXPECT_EQ(sq.InkCount(), mode == WINDING ? 64 : 0);
  }
  // Integer vertices fill exactly the half-open area.
  Canvas cv(12, 12);
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  POINT box[] = {{2, 2}, {10, 2}, {10, 7}, {2, 7}};
  Polygon(cv.dc, box, 4);
  // Columns 2 to 9 and rows 2 to 6 are inside; column 10 and row 7 belong to the far edges and
  // stay white.
  EXPECT_EQ(cv.InkCount(), 8 * 5);
  EXPECT_TRUE(cv.Ink(2, 2));
  EXPECT_FALSE(cv.Ink(10, 2));
  EXPECT_FALSE(cv.Ink(2, 7));
}

// A polygon's region is the same wherever it lies: far from the origin its edges are scanned in
// wider arithmetic than near it, and both give the same pixels.
TEST(Shapes, PolygonRegionsAreTheSameFarFromTheOrigin) {
  const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  // Long, almost flat edges move many pixels sideways per row, so a small difference in rounding
  // shows up in the region.
  const POINT sliver[] = {{0, 0}, {997, 3}, {1, 7}, {-613, 5}};
  for (int mode : {ALTERNATE, WINDING}) {
    for (const auto& shape : {std::vector<POINT>(std::begin(star), std::end(star)),
                              std::vector<POINT>(std::begin(sliver), std::end(sliver))}) {
      HRGN near = CreatePolygonRgn(shape.data(), static_cast<int>(shape.size()), mode);
      ASSERT_NE(near, nullptr);
      // The offsets lie on both sides of 2^22 and well past it, in both directions. Moved by 2^22
      // - 700, the sliver itself crosses that value, because its points reach 997 to the right.
      for (int d : {1 << 20, (1 << 22) - 700, (1 << 22) + 5, 1 << 26, -(1 << 22) - 5, -(1 << 26)}) {
        std::vector<POINT> moved = shape;
        // x and y move in opposite directions, so each offset tries large positive and large
        // negative coordinates together.
        for (POINT& p : moved) p.x += d, p.y -= d;
        HRGN far = CreatePolygonRgn(moved.data(), static_cast<int>(moved.size()), mode);
        ASSERT_NE(far, nullptr) << d;
        // The region is moved back by the opposite of the points' shift, because EqualRgn compares
        // position as well as shape.
        OffsetRgn(far, -d, d);
        EXPECT_TRUE(EqualRgn(near, far)) << "mode " << mode << " offset " << d;
        DeleteObject(far);
      }
      DeleteObject(near);
    }
  }
}

TEST(Shapes, HatchBrushesHonourTheBackgroundMode) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Canvas cv(16, 16);
    HBRUSH h = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    SetBkColor(cv.dc, RGB(255, 255, 0));
    SetBkMode(cv.dc, mode);
    SelectObject(cv.dc, h);
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    // With a null pen the last column and row are dropped, so 17 is needed to cover all 16 by 16
    // pixels.
    Rectangle(cv.dc, 0, 0, 17, 17);
    int blue = 0, yellow = 0, white = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        COLORREF c = cv.Color(x, y);
        blue += c == RGB(0, 0, 255);
        yellow += c == RGB(255, 255, 0);
        white += c == RGB(255, 255, 255);
      }
    // A cell has 8 + 8 - 1 = 15 line pixels, as the row and column share one, and the canvas holds
    // four cells.
    EXPECT_EQ(blue, 4 * 15);  // one row and one column of every 8x8 cell
    EXPECT_EQ(yellow, mode == OPAQUE ? 256 - 60 : 0);
    // In TRANSPARENT mode the gaps between the lines are not painted, so the canvas's white shows
    // through.
    EXPECT_EQ(white, mode == OPAQUE ? 0 : 256 - 60);
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(h);
  }
}

TEST(Shapes, PatternBrushFollowsTheBrushOrigin) {
  // A 2x2 monochrome pattern: black (0) top-left, white (1) elsewhere.
  const BYTE bits[4] = {0x7F, 0xFF, 0xFF, 0xFF};  // rows are padded to 16 bits
  HBITMAP bm = CreateBitmap(2, 2, 1, 1, bits);
  HBRUSH br = CreatePatternBrush(bm);
  DeleteObject(bm);  // the brush keeps its own copy
  for (int org : {0, 1}) {
    Canvas cv(4, 4);
    SetTextColor(cv.dc, RGB(255, 0, 0));  // 0 bits of a monochrome pattern
    SetBkColor(cv.dc, RGB(0, 255, 0));    // 1 bits
    SetBrushOrgEx(cv.dc, org, 0, nullptr);
    RECT r{0, 0, 4, 4};
    FillRect(cv.dc, &r, br);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        // With origin 1 the red pixels move from columns 0 and 2 to columns 1 and 3. The mask also
        // works for x - org = -1, which gives 1 and so counts as green.
        bool zero = ((x - org) & 1) == 0 && (y & 1) == 0;
        EXPECT_EQ(cv.Color(x, y), zero ? RGB(255, 0, 0) : RGB(0, 255, 0)) << org << ": " << x << "," << y;
      }
  }
  DeleteObject(br);
}

// A colour pattern brush, narrow and wider than a row's reduction covers, mixes each pixel with
// the destination by the operation: pattern pixel ((x - origin) mod width, y mod height).
TEST(Shapes, ColourPatternFillsMixEveryPixelByTheirRasterOperation) {
  // An operation's code minus one is a four-entry table, indexed by the pen bit times two plus the
  // destination bit. R2_COPYPEN is 13, and 12 is binary 1100: the result is 1 exactly where the
  // pen bit is 1.
  auto mix = [](int rop, uint32_t pen, uint32_t dst) {
    uint32_t r = 0;
    for (int bit = 0; bit < 24; ++bit) {
      int pb = (pen >> bit) & 1, db = (dst >> bit) & 1;
      r |= static_cast<uint32_t>(((rop - 1) >> (pb * 2 + db)) & 1) << bit;
    }
    return r;
  };
  // The destination varies from pixel to pixel, so a fill that reads the wrong neighbour gives a
  // different result. The masks keep each channel in its own byte and leave the top byte zero.
  auto dstAt = [](int x, int y) { return static_cast<uint32_t>(((x * 37) & 0xFF) << 16 | ((y * 53) & 0xFF) << 8 | ((x * y * 29) & 0xFF)); };
  for (int width : {3, 70}) {
    const int height = 2;
    std::vector<uint32_t> bits(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) bits[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>((x * 71 + y * 13) & 0xFF) << 16 | 0x00A500u | static_cast<uint32_t>((x * 5) & 0xFF);
    HBITMAP bm = CreateBitmap(width, height, 1, 32, bits.data());
    HBRUSH br = CreatePatternBrush(bm);
    DeleteObject(bm);
    // The mix modes are numbered 1 to 16 without gaps, so this runs through all of them.
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
      Canvas cv(90, 6);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 90; ++x) cv.surface.Row(y)[x] = dstAt(x, y);
      SetBrushOrgEx(cv.dc, 1, 0, nullptr);
      SetROP2(cv.dc, rop);
      RECT r{2, 1, 88, 5};
      HGDIOBJ old = SelectObject(cv.dc, br);
      SelectObject(cv.dc, GetStockObject(NULL_PEN));
      // The extra column and row make up for what the null pen drops, so exactly the pixels of r
      // are painted. That is 86 columns, enough for the 70-wide pattern to start again within a
      // row.
      Rectangle(cv.dc, r.left, r.top, r.right + 1, r.bottom + 1);
      SelectObject(cv.dc, old);
      int wrong = 0;
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 90; ++x) {
          const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          // C++ gives a negative remainder for a negative operand, so the width is added before
          // the second modulo: at x = 0 and width 3, -1 becomes 2. The 1 is the brush origin set
          // above.
          const uint32_t pat = bits[static_cast<size_t>(y % height) * width + ((x - 1) % width + width) % width];
          const uint32_t expect = in ? mix(rop, pat, dstAt(x, y)) : dstAt(x, y);
          // Every mismatch is counted but only the first is reported, which shows where it starts
          // without flooding the log.
          if (cv.At(x, y) != expect && wrong++ == 0)
            ADD_FAILURE() << "width " << width << " rop " << rop << " at " << x << "," << y << ": " << std::hex << cv.At(x, y)
                          << " not " << expect;
        }
      EXPECT_EQ(wrong, 0) << "width " << width << " rop " << rop;
    }
    DeleteObject(br);
  }
}

TEST(Shapes, PieAndChordFillTheirPart) {
  Canvas pie(21, 21), chord(21, 21);
  for (Canvas* cv : {&pie, &chord}) {
    SelectObject(cv->dc, GetStockObject(BLACK_BRUSH));
    SelectObject(cv->dc, GetStockObject(NULL_PEN));
  }
  // The upper half: counter-clockwise from the right radial to the left one.
  Pie(pie.dc, 0, 0, 21, 21, 20, 10, 0, 10);
  Chord(chord.dc, 0, 0, 21, 21, 20, 10, 0, 10);
  for (Canvas* cv : {&pie, &chord}) {
    EXPECT_TRUE(cv->Ink(10, 3));
    EXPECT_FALSE(cv->Ink(10, 16));
    // This point and the next lie near the left rim, on either side of the dividing line.
    EXPECT_TRUE(cv->Ink(3, 8));
    EXPECT_FALSE(cv->Ink(3, 13));
  }
  // A quarter pie (top-right) and the same with the arc direction reversed (the other three quarters).
  Canvas q(21, 21);
  SelectObject(q.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(q.dc, GetStockObject(NULL_PEN));
  Pie(q.dc, 0, 0, 21, 21, 20, 10, 10, 0);
  EXPECT_TRUE(q.Ink(15, 5));
  EXPECT_FALSE(q.Ink(5, 5));
  EXPECT_FALSE(q.Ink(15, 15));
  Canvas q3(21, 21);
  SelectObject(q3.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(q3.dc, GetStockObject(NULL_PEN));
  SetArcDirection(q3.dc, AD_CLOCKWISE);
  // The radials are the same as for the quarter, but the arc now runs from the right through the
  // bottom and left to the top.
  Pie(q3.dc, 0, 0, 21, 21, 20, 10, 10, 0);
  EXPECT_FALSE(q3.Ink(15, 5));
  EXPECT_TRUE(q3.Ink(5, 5));
  EXPECT_TRUE(q3.Ink(15, 15));
}

TEST(Shapes, PathsBecomeRegionsAndFills) {
  Canvas cv(21, 21);
  ASSERT_TRUE(BeginPath(cv.dc));
  Chord(cv.dc, 0, 0, 21, 21, 20, 10, 0, 10);  // the upper half disc
  ASSERT_TRUE(EndPath(cv.dc));
  // The region belongs to the caller and must be deleted, while the path it was made from is gone
  // from the device context.
  HRGN half = PathToRegion(cv.dc);
  ASSERT_NE(half, nullptr);
  EXPECT_TRUE(PtInRegion(half, 10, 2));
  EXPECT_TRUE(PtInRegion(half, 2, 9));
  EXPECT_FALSE(PtInRegion(half, 10, 15));
  EXPECT_FALSE(PtInRegion(half, 1, 1));  // outside the disc
  EXPECT_EQ(PathToRegion(cv.dc), nullptr);  // the path is used up
  EXPECT_EQ(cv.InkCount(), 0);              // nothing drawn while recording
  BeginPath(cv.dc);
  MoveToEx(cv.dc, 2, 2, nullptr);
  LineTo(cv.dc, 12, 2);
  LineTo(cv.dc, 12, 8);
  // This adds the edge from (12, 8) back to (2, 2), making a triangle. At column 11 the slanted
  // edge is at about y = 7.4, so (11, 3) is inside; at column 3 it is at 2.6, so (3, 7) is below
  // it.
  CloseFigure(cv.dc);
  EndPath(cv.dc);
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  ASSERT_TRUE(FillPath(cv.dc));
  EXPECT_TRUE(cv.Ink(11, 3));
  EXPECT_FALSE(cv.Ink(3, 7));
  DeleteObject(half);
}

TEST(Shapes, RoundRectCornersAreCut) {
  Canvas cv(20, 20);
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  // The corner ellipse is 8 by 8, so rounding reaches 4 pixels in from each corner and the middles
  // of the sides still touch the box.
  RoundRect(cv.dc, 0, 0, 20, 20, 8, 8);
  EXPECT_FALSE(cv.Ink(0, 0));
  EXPECT_FALSE(cv.Ink(19, 19));
  EXPECT_TRUE(cv.Ink(10, 0));
  EXPECT_TRUE(cv.Ink(0, 10));
  EXPECT_TRUE(cv.Ink(19, 10));
  EXPECT_TRUE(cv.Ink(10, 19));
}

TEST(Shapes, GradientFillEndsOnItsVertexColours) {
  for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
    Canvas cv(10, 10);
    // Vertex channels are 16 bits wide, with the colour in the high byte: 0xFF00 stands for 255.
    // The second vertex is exclusive, so the last painted pixel is (8, 8).
    TRIVERTEX v[2] = {{1, 1, 0xFF00, 0x0000, 0x0000, 0}, {9, 9, 0x0000, 0x0000, 0xFF00, 0}};
    GRADIENT_RECT gr{0, 1};
    ASSERT_TRUE(GradientFill(cv.dc, v, 2, &gr, 1, mode));
    EXPECT_EQ(cv.Color(1, 1), RGB(255, 0, 0));
    // The last pixel has to carry the full end colour, not a value one step short of it, although
    // the vertex lies at 9.
    EXPECT_EQ(cv.Color(8, 8), RGB(0, 0, 255));
    if (mode == GRADIENT_FILL_RECT_H) {
      // A horizontal gradient depends on x alone, so the bottom of the first column is still red;
      // the vertical case swaps the two corners.
      EXPECT_EQ(cv.Color(1, 8), RGB(255, 0, 0));
      EXPECT_EQ(cv.Color(8, 1), RGB(0, 0, 255));
    } else {
      EXPECT_EQ(cv.Color(8, 1), RGB(255, 0, 0));
      EXPECT_EQ(cv.Color(1, 8), RGB(0, 0, 255));
    }
    EXPECT_FALSE(cv.Ink(9, 9));
    EXPECT_FALSE(cv.Ink(0, 0));
  }
}

TEST(Shapes, FocusRectAndInvertRectUndoThemselves) {
  Canvas cv(12, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) cv.surface.Row(y)[x] = 0x102030 * (x + y);
  std::vector<uint32_t> before = cv.Pixels();
  RECT r{1, 1, 11, 9};
  DrawFocusRect(cv.dc, &r);
  // Every other pixel of the frame changed, nothing inside.
  int changed = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) changed += cv.At(x, y) != before[y * 12 + x];
  // The frame of the 10 by 8 rectangle has 32 pixels, counting each corner once, and half of them
  // are inverted.
  EXPECT_EQ(changed, (2 * 10 + 2 * 6) / 2);
  EXPECT_EQ(cv.At(5, 5), before[5 * 12 + 5]);
  // The focus rectangle is drawn by exclusive or, so drawing it again in the same place removes
  // it.
  DrawFocusRect(cv.dc, &r);
  EXPECT_EQ(cv.Pixels(), before);
  InvertRect(cv.dc, &r);
  // Only the three colour bytes count: 0xA141E0 at this pixel becomes 0x5EBE1F, with the top byte
  // zero.
  EXPECT_EQ(cv.At(5, 5), (~before[5 * 12 + 5]) & 0xFFFFFF);
  InvertRect(cv.dc, &r);
  EXPECT_EQ(cv.Pixels(), before);
}

TEST(Shapes, DrawEdgeUsesTheThreeDColoursAndAdjusts) {
  Canvas cv(10, 10);
  RECT r{0, 0, 10, 10};
  // A sunken edge is two lines thick, an outer and an inner one. BF_ADJUST shrinks r past both, by
  // 2 on each side, and BF_MIDDLE fills what is left with the face colour.
  ASSERT_TRUE(DrawEdge(cv.dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.right, 8);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(cv.Color(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(cv.Color(9, 9), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(cv.Color(9, 0), GetSysColor(COLOR_3DHILIGHT));  // bottom-right lines own the far corners
  EXPECT_EQ(cv.Color(1, 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(cv.Color(8, 8), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(cv.Color(5, 5), GetSysColor(COLOR_3DFACE));
  RECT raised{0, 0, 10, 10};
  // No BF_MIDDLE and only two sides are asked for, so the rest of the canvas must keep what the
  // sunken edge left there.
  DrawEdge(cv.dc, &raised, EDGE_RAISED, BF_LEFT | BF_TOP);
  EXPECT_EQ(cv.Color(0, 5), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(cv.Color(1, 5), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(cv.Color(9, 9), GetSysColor(COLOR_3DHILIGHT));  // right and bottom untouched
}

TEST(Shapes, FrameControlsDrawCheckedStates) {
  Canvas off(13, 13), on(13, 13);
  RECT r{0, 0, 13, 13};
  DrawFrameControl(off.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK);
  DrawFrameControl(on.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  EXPECT_EQ(off.Color(6, 6), GetSysColor(COLOR_WINDOW));
  // The centre of the 13 by 13 box lies under the tick, and below under the radio dot, so this one
  // pixel tells checked from unchecked.
  EXPECT_EQ(on.Color(6, 6), GetSysColor(COLOR_WINDOWTEXT));
  Canvas roff(13, 13), ron(13, 13);
  DrawFrameControl(roff.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIO);
  DrawFrameControl(ron.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(roff.Color(6, 6), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ron.Color(6, 6), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_NE(ron.Color(0, 0), GetSysColor(COLOR_3DSHADOW));  // round: the corner stays untouched
}

// FillRgn paints every rectangle of the region where FillRect paints it, whatever the origins,
// the scale, the clip (one rectangle or several) or the brush, and regions of more rectangles
// than are painted at once.
TEST(Shapes, FillRgnPaintsTheRegionsRectanglesAsFillRectDoes) {
  // A logical x lands at (x - winX) * scale + vpX. With vpX 3 and winX 1, x = 5 goes to 7; with
  // vpX 2 and scale 2, it goes to 12.
  struct Case {
    int vpX, vpY, winX, scale;
    bool clipped;  // a clip of two rectangles
    bool hatched;
  } cases[] = {{0, 0, 0, 1, false, false}, {3, 2, 1, 1, false, false}, {3, 2, 1, 1, true, false},
               {0, 0, 0, 1, false, true},  {2, 1, 0, 2, false, false}, {1, 1, 0, 2, true, true}};
  // Two shapes made of many rectangles and one made of a single rectangle. At scale 2 the ellipse
  // also runs off the 64-pixel canvas.
  HRGN shapes[] = {CreateEllipticRgn(1, 1, 40, 44), CreateRoundRectRgn(4, 3, 30, 20, 9, 9), CreateRectRgn(5, 6, 9, 7)};
  for (const Case& c : cases) {
    HBRUSH br = c.hatched ? CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255)) : CreateSolidBrush(RGB(255, 0, 0));
    for (HRGN rgn : shapes) {
      Canvas one(64, 64), many(64, 64);
      // Both canvases get identical settings, so any difference in the pixels comes from the fill
      // calls.
      for (HDC dc : {one.dc, many.dc}) {
        if (c.scale != 1) {
          // The mapping mode has to come first, because window and viewport extents can be changed
          // only in a scalable mode.
          SetMapMode(dc, MM_ANISOTROPIC);
          SetWindowExtEx(dc, 1, 1, nullptr);
          SetViewportExtEx(dc, c.scale, c.scale, nullptr);
        }
        SetViewportOrgEx(dc, c.vpX, c.vpY, nullptr);
        SetWindowOrgEx(dc, c.winX, 0, nullptr);
        if (c.clipped) {
          // Columns 20 to 23 lie between the two rectangles and have to stay white, so a region
          // rectangle crossing them is painted in pieces.
          HRGN clip = CreateRectRgn(0, 0, 20, 64), right = CreateRectRgn(24, 10, 64, 30);
          CombineRgn(clip, clip, right, RGN_OR);
          // The device context keeps its own copy of the clip, which is why both regions can be
          // deleted straight away. Clip coordinates are device pixels, not affected by the origins
          // or the scale.
          SelectClipRgn(dc, clip);
          DeleteObject(clip);
          DeleteObject(right);
        }
      }
      // Called without a buffer, GetRegionData returns the size in bytes that the second call
      // needs.
      std::vector<char> data(GetRegionData(rgn, 0, nullptr));
      auto* rd = reinterpret_cast<RGNDATA*>(data.data());
      ASSERT_GT(GetRegionData(rgn, static_cast<DWORD>(data.size()), rd), 0u);
      const RECT* rects = reinterpret_cast<const RECT*>(rd->Buffer);
      // The rectangles are in the region's own coordinates, which FillRgn also takes as logical,
      // so both calls go through the same mapping.
      for (DWORD i = 0; i < rd->rdh.nCount; ++i) FillRect(one.dc, &rects[i], br);
      ASSERT_TRUE(FillRgn(many.dc, rgn, br));
      // Two blank canvases would also be equal, so some ink is required first.
      ASSERT_GT(many.InkCount(), 0);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          ASSERT_EQ(many.At(x, y), one.At(x, y)) << "case " << (&c - cases) << " region " << (&rgn - shapes) << " at "
                                                 << x << "," << y;
    }
    DeleteObject(br);
  }
  for (HRGN rgn : shapes) DeleteObject(rgn);
}

}  // namespace

TEST(Shapes, BrushFillsMixEveryPixelByTheirRasterOperation) {
  // Solid and hatched brushes (opaque and transparent) over a destination that differs from
  // pixel to pixel, against each operation's truth table: bit (pen ? 2 : 0) + (dst ? 1 : 0) of
  // (rop - 1). A transparent hatch leaves its background pixels alone.
  auto mix = [](int rop, uint32_t pen, uint32_t dst) {
    uint32_t r = 0;
    for (int bit = 0; bit < 24; ++bit) {
      int pb = (pen >> bit) & 1, db = (dst >> bit) & 1;
      // For R2_XORPEN, code 7, the table is 6 or binary 0110: the bit is set where pen and
      // destination differ.
      r |= static_cast<uint32_t>(((rop - 1) >> (pb * 2 + db)) & 1) << bit;
    }
    return r;
  };
  auto dstAt = [](int x, int y) { return static_cast<uint32_t>(((x * 37) & 0xFF) << 16 | ((y * 53) & 0xFF) << 8 | ((x * y * 29) & 0xFF)); };
  // A surface pixel has red in the high colour byte and blue in the low one, while a COLORREF has
  // them the other way round, so the values are written out here instead of using RGB().
  const uint32_t ink = 0x00F0CC, back = 0x5A1E96;  // pixels of RGB(0x00,0xF0,0xCC), RGB(0x5A,0x1E,0x96)
  struct Kind {
    const char* name;
    bool hatched;
    int bkMode;
  } kinds[] = {{"solid", false, OPAQUE}, {"hatch", true, OPAQUE}, {"transparent hatch", true, TRANSPARENT}};
  for (const Kind& k : kinds) {
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
      Canvas cv(24, 12);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) cv.surface.Row(y)[x] = dstAt(x, y);
      HBRUSH br = k.hatched ? CreateHatchBrush(HS_DIAGCROSS, RGB(0x00, 0xF0, 0xCC)) : CreateSolidBrush(RGB(0x00, 0xF0, 0xCC));
      SetBkColor(cv.dc, RGB(0x5A, 0x1E, 0x96));
      SetBkMode(cv.dc, k.bkMode);
      SelectObject(cv.dc, GetStockObject(NULL_PEN));
      HGDIOBJ old = SelectObject(cv.dc, br);
      SetROP2(cv.dc, rop);
      // One more than the canvas size in both directions, so that with the null pen the fill still
      // reaches the last column and row.
      Rectangle(cv.dc, 0, 0, 25, 13);
      int wrong = 0;
      for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 23; ++x) {
          // A solid brush counts as line everywhere. For the hatch, a pixel is on one of the two
          // diagonals of its 8 by 8 cell: (2, 5) is, since 2 + 5 = 7, and (3, 5) is not.
          bool line = !k.hatched || ((x & 7) == (y & 7)) || ((x & 7) + (y & 7) == 7);
          // Gaps in an opaque hatch are mixed with the background colour by the same operation,
          // not simply painted over.
          uint32_t expect = line ? mix(rop, ink, dstAt(x, y))
                                 : k.bkMode == TRANSPARENT ? dstAt(x, y) : mix(rop, back, dstAt(x, y));
          if (cv.At(x, y) != expect && wrong++ == 0) ADD_FAILURE() << k.name << " rop " << rop << " at " << x << "," << y << ": " << std::hex << cv.At(x, y) << " not " << expect;
        }
      EXPECT_EQ(wrong, 0) << k.name << " rop " << rop;
      // The old brush goes back before br is deleted, since the canvas and its device context
      // still exist here.
      SelectObject(cv.dc, old);
      DeleteObject(br);
    }
  }
}
