// Lines and pens: end points, pixel choice, styles, wide pens, binary raster operations.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi_testutil.h"

namespace {

struct LineCase {
  int x0, y0, x1, y1;
};

TEST(Lines, LastPointIsLeftOutAndEveryStepHasOnePixel) {
  // Both axes, both diagonals, a shallow slope (8 by 3) and steep ones (2 by 9), mostly in both
  // directions. All points lie on the 10 by 10 canvas, so no pixel is lost to the edge and the ink
  // count can be exact.
  const LineCase cases[] = {{1, 1, 9, 1}, {9, 1, 1, 1}, {2, 0, 2, 9}, {2, 9, 2, 0}, {0, 0, 9, 9},
                            {9, 9, 0, 0}, {0, 9, 9, 0}, {1, 2, 9, 5}, {9, 5, 1, 2}, {3, 0, 5, 9}};
  for (const LineCase& c : cases) {
    Canvas cv(10, 10);
    MoveToEx(cv.dc, c.x0, c.y0, nullptr);
    LineTo(cv.dc, c.x1, c.y1);
    // One pixel per step along the longer axis: (1,2) to (9,5) gives max(8, 3) = 8 pixels, in
    // columns 1 to 8.
    int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(cv.InkCount(), steps) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_TRUE(cv.Ink(c.x0, c.y0));
    EXPECT_FALSE(cv.Ink(c.x1, c.y1));
    // The current position moves to the end point although its pixel stays blank, so a following
    // LineTo begins there and draws it once.
    POINT cur;
    GetCurrentPositionEx(cv.dc, &cur);
    EXPECT_EQ(cur.x, c.x1);
    EXPECT_EQ(cur.y, c.y1);
  }
}

TEST(Lines, PixelChoiceFollowsTheExactLine) {
  Canvas cv(6, 3);
  MoveToEx(cv.dc, 0, 0, nullptr);
  LineTo(cv.dc, 5, 2);  // y = 0.4 x: 0, 0.4, 0.8, 1.2, 1.6
  // Rounded to the nearest row, the five values give 0, 0, 1, 1, 2. Column 5 stays blank because
  // it holds the end point.
  EXPECT_EQ(cv.Map(), Rows({"##....", "..##..", "....#."}));
}

TEST(Lines, LinesAreClippedWithoutShiftingTheirPixels) {
  // A long line clipped by the surface edges has the same pixels as the visible part of the whole.
  Canvas whole(40, 40), part(40, 40);
  MoveToEx(whole.dc, 0, 3, nullptr);
  LineTo(whole.dc, 39, 31);
  HRGN clip = CreateRectRgn(10, 0, 25, 40);
  SelectClipRgn(part.dc, clip);
  // The region is gone before anything is drawn, so the DC has to keep the clip independently of
  // this handle.
  DeleteObject(clip);
  MoveToEx(part.dc, 0, 3, nullptr);
  LineTo(part.dc, 39, 31);
  // Equality both ways: a missing pixel in columns 10 to 24 fails, and so does ink outside them.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(part.Ink(x, y), x >= 10 && x < 25 && whole.Ink(x, y)) << x << "," << y;
  // Far outside coordinates cost nothing and draw the visible part.
  Canvas far(10, 10);
  MoveToEx(far.dc, -1000000, 5, nullptr);
  LineTo(far.dc, 1000000, 5);
  EXPECT_EQ(far.InkCount(), 10);
}

// Every slope, both ways, whole and through a clip box, plain and dotted: the pixels are the
// exact line's (along the major axis each step, the nearest minor coordinate, a tie going back
// towards the start), the dots go three on, three off from the first point, and clipping
// shifts none of them.
TEST(Lines, EverySlopeMatchesTheExactLineWholeAndClipped) {
  const int size = 48;
  for (int style : {PS_SOLID, PS_DOT})
    for (int clipped = 0; clipped < 2; ++clipped)
      for (int dx = -40; dx <= 40; dx += 3)
        for (int dy = -40; dy <= 40; dy += 7) {
          // The start moves to the far side for a negative delta, so both ends stay within 4..44
          // on the 48-pixel surface: dx = -40 runs from 44 to 4, dx = 38 from 4 to 42. Without a
          // clip, no pixel falls outside.
          const int x0 = 4 + (dx < 0 ? 40 : 0), y0 = 4 + (dy < 0 ? 40 : 0), x1 = x0 + dx, y1 = y0 + dy;
          Canvas cv(size, size);
          HPEN pen = CreatePen(style, 1, RGB(0, 0, 0));
          HGDIOBJ old = SelectObject(cv.dc, pen);
          if (clipped) {
            HRGN clip = CreateRectRgn(9, 11, 37, 33);
            SelectClipRgn(cv.dc, clip);
            DeleteObject(clip);
          }
          MoveToEx(cv.dc, x0, y0, nullptr);
          LineTo(cv.dc, x1, y1);
          // The pen is deselected first, so that DeleteObject frees it at once instead of only
          // marking it.
          SelectObject(cv.dc, old);
          DeleteObject(pen);
          std::vector<bool> want(size * size, false);
          const int adx = std::abs(dx), ady = std::abs(dy), n = std::max(adx, ady);
          const bool xMajor = adx >= ady;
          const int amaj = xMajor ? adx : ady, amin = xMajor ? ady : adx;
          for (int k = 0; k < n; ++k) {
            if (style == PS_DOT && k % 6 >= 3) continue;  // three on, three off
            // Integer rounding of k * amin / amaj to the nearest, with a half rounded down. For
            // amaj 4 and amin 2: k = 1 is 0.5 and gives (4 + 3) / 8 = 0, k = 2 gives 11 / 8 = 1, k
            // = 3 is 1.5 and gives 15 / 8 = 1. It works on absolute values and the sign is put
            // back below, so a tie goes towards the start in every direction.
            const int off = (2 * k * amin + amaj - 1) / (2 * amaj);
            const int x = xMajor ? x0 + (dx < 0 ? -k : k) : x0 + (dx < 0 ? -off : off);
            const int y = xMajor ? y0 + (dy < 0 ? -off : off) : y0 + (dy < 0 ? -k : k);
            // The clip filters pixels already computed from k, so neither the rounding nor the dot
            // phase can depend on it.
            if (!clipped || (x >= 9 && x < 37 && y >= 11 && y < 33)) want[y * size + x] = true;
          }
          // ASSERT rather than EXPECT: one wrong slope would otherwise report a failure for each
          // differing pixel.
          for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
              ASSERT_EQ(cv.Ink(x, y), want[y * size + x])
                  << "style " << style << (clipped ? " clipped " : " ") << x0 << "," << y0 << " -> " << x1 << "," << y1
                  << " at " << x << "," << y;
        }
}

// Every slope again, over a picture of many colours, through each kind of clip (none, one
// rectangle, a region of two), plain and dotted with the gaps left or filled: each pixel of the
// line is its pen's (or the gap's) colour mixed with the picture by the raster operation, bit
// by bit as its truth table says, and no other pixel changes.
TEST(Lines, EverySlopeMixesItsPixelsWithThePictureByTheRasterOperation) {
  const int size = 48;
  // These are surface pixels, with red in the high byte, whereas RGB() puts red in the low byte.
  // They must stay equal to the pen and background colours set below.
  const uint32_t ink = 0x00F0CC, gapInk = 0x3355AA;
  // The R2_ codes start at 1, and rop - 1 is a four-bit truth table indexed by pen * 2 + dst.
  // R2_XORPEN is 7, so the table is 0110: set for indices 1 and 2, where exactly one of the two
  // bits is set.
  auto mix = [](int rop, uint32_t pen, uint32_t dst) {
    uint32_t r = 0;
    for (int bit = 0; bit < 24; ++bit) {
      const int pb = (pen >> bit) & 1, db = (dst >> bit) & 1;
      r |= static_cast<uint32_t>(((rop - 1) >> (pb * 2 + db)) & 1) << bit;
    }
    return r;
  };
  // With x and y below 48 the channels reach at most 235, 235 and 189, so none spills into its
  // neighbour and the top byte stays 0.
  auto picture = [](int x, int y) { return static_cast<uint32_t>((x * 5) << 16 | (y * 5) << 8 | ((x ^ y) * 3 & 0xFF)); };
  // Must mirror the regions built below, right and bottom edges excluded. Kind 2 leaves columns 20
  // to 25 uncovered between its rectangles, so a line can leave the clip and enter it again.
  auto inClip = [](int kind, int x, int y) {
    if (kind == 1) return x >= 9 && x < 37 && y >= 11 && y < 33;
    if (kind == 2) return (x >= 3 && x < 20 && y >= 5 && y < 30) || (x >= 26 && x < 44 && y >= 14 && y < 41);
    return true;
  };
  for (int rop : {R2_COPYPEN, R2_NOT, R2_XORPEN, R2_MASKPEN})
    for (int style : {PS_SOLID, PS_DOT})
      for (int bk : {TRANSPARENT, OPAQUE})
        for (int clipKind = 0; clipKind < 3; ++clipKind)
          for (int dx = -40; dx <= 40; dx += 5)
            for (int dy = -40; dy <= 40; dy += 9) {
              if (style == PS_SOLID && bk == OPAQUE) continue;  // no gaps to fill
              const int x0 = 4 + (dx < 0 ? 40 : 0), y0 = 4 + (dy < 0 ? 40 : 0), x1 = x0 + dx, y1 = y0 + dy;
              Canvas cv(size, size);
              // Written straight into the surface, so the starting picture does not depend on any
              // drawing call.
              for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) cv.surface.Row(y)[x] = picture(x, y);
              HPEN pen = CreatePen(style, 1, RGB(0x00, 0xF0, 0xCC));
              HGDIOBJ old = SelectObject(cv.dc, pen);
              SetROP2(cv.dc, rop);
              SetBkMode(cv.dc, bk);
              SetBkColor(cv.dc, RGB(0x33, 0x55, 0xAA));
              if (clipKind > 0) {
                HRGN clip = clipKind == 1 ? CreateRectRgn(9, 11, 37, 33) : CreateRectRgn(3, 5, 20, 30);
                if (clipKind == 2) {
                  HRGN second = CreateRectRgn(26, 14, 44, 41);
                  CombineRgn(clip, clip, second, RGN_OR);
                  DeleteObject(second);
                }
                SelectClipRgn(cv.dc, clip);
                DeleteObject(clip);
              }
              MoveToEx(cv.dc, x0, y0, nullptr);
              LineTo(cv.dc, x1, y1);
              SelectObject(cv.dc, old);
              DeleteObject(pen);
              std::vector<uint32_t> want(size * size);
              for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) want[y * size + x] = picture(x, y);
              const int adx = std::abs(dx), ady = std::abs(dy), n = std::max(adx, ady);
              const bool xMajor = adx >= ady;
              const int amaj = xMajor ? adx : ady, amin = xMajor ? ady : adx;
              for (int k = 0; k < n; ++k) {
                // The phase counts steps from the first point, clipped or not. An opaque gap goes
                // through the raster operation like the pen does, only with the background colour
                // as its source.
                const bool gap = style == PS_DOT && k % 6 >= 3;
                if (gap && bk == TRANSPARENT) continue;
                const int off = (2 * k * amin + amaj - 1) / (2 * amaj);
                const int x = xMajor ? x0 + (dx < 0 ? -k : k) : x0 + (dx < 0 ? -off : off);
                const int y = xMajor ? y0 + (dy < 0 ? -off : off) : y0 + (dy < 0 ? -k : k);
                // Mixing with the original picture is enough: the major coordinate differs for
                // each k, so no pixel is visited twice.
                if (inClip(clipKind, x, y)) want[y * size + x] = mix(rop, gap ? gapInk : ink, picture(x, y));
              }
              ASSERT_EQ(cv.Pixels(), want) << "rop " << rop << " style " << style << " bk " << bk << " clip " << clipKind
                                           << " " << x0 << "," << y0 << " -> " << x1 << "," << y1;
            }
}

struct StyleCase {
  int style;
  const char* row;  // 30 pixels of a horizontal line
};

TEST(Lines, CosmeticStylesUseWindowsDashLengths) {
  // Run lengths: dot 3 on, 3 off; dash 18, 6; dash-dot 9, 6, 3, 6; dash-dot-dot 9, 3, 3, 3, 3, 3.
  // The last three repeat after 24 pixels, so 30 columns show one full period and the start of the
  // next.
  const StyleCase cases[] = {
      {PS_SOLID, "##############################"},
      {PS_DOT, "###...###...###...###...###..."},
      {PS_DASH, "##################......######"},
      {PS_DASHDOT, "#########......###......######"},
      {PS_DASHDOTDOT, "#########...###...###...######"},
  };
  for (const StyleCase& c : cases) {
    Canvas cv(30, 1);
    SetBkMode(cv.dc, TRANSPARENT);
    HPEN pen = CreatePen(c.style, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(cv.dc, pen);
    MoveToEx(cv.dc, 0, 0, nullptr);
    // The end point x = 30 is just off the canvas, so all 30 columns are drawn.
    LineTo(cv.dc, 30, 0);
    EXPECT_EQ(cv.Map(), std::string(c.row) + "\n") << "style " << c.style;
    SelectObject(cv.dc, old);
    DeleteObject(pen);
  }
}

TEST(Lines, StyleContinuesAcrossPolylineSegmentsAndGapsTakeTheBackgroundWhenOpaque) {
  Canvas cv(8, 8);
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  SelectObject(cv.dc, pen);
  SetBkColor(cv.dc, RGB(255, 0, 0));
  SetBkMode(cv.dc, OPAQUE);
  POINT pts[] = {{0, 0}, {4, 0}, {4, 5}};
  Polyline(cv.dc, pts, 3);
  // Dots of 3: x 0..2 on, 3 off, then down the second segment (from (4,0)) continuing: off, off, on, on, on.
  const char* expect = "KKKRRRKKK";
  // Four steps along the first segment and five down the second. The corner (4,0) appears once, as
  // the first point of the second segment.
  POINT order[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}};
  for (int i = 0; i < 9; ++i) {
    COLORREF c = cv.Color(order[i].x, order[i].y);
    EXPECT_EQ(c, expect[i] == 'K' ? RGB(0, 0, 0) : RGB(255, 0, 0)) << i;
  }
  EXPECT_EQ(cv.Color(4, 5), RGB(255, 255, 255));  // the last point
  // SelectObject returns the dotted pen, by then out of the DC, and DeleteObject frees it.
  DeleteObject(SelectObject(cv.dc, GetStockObject(BLACK_PEN)));
}

TEST(Lines, AllBinaryRasterOperations) {
  // Each mix against its truth table: bit (pen ? 2 : 0) + (dst ? 1 : 0) of (rop - 1).
  const uint32_t pen = 0x00F0CC, dst = 0x0033AA;
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    Canvas cv(4, 1);
    cv.surface.Row(0)[0] = dst;
    HPEN p = CreatePen(PS_SOLID, 1, RGB(0x00, 0xF0, 0xCC));  // the pixel 0x00F0CC
    SelectObject(cv.dc, p);
    SetROP2(cv.dc, rop);
    MoveToEx(cv.dc, 0, 0, nullptr);
    LineTo(cv.dc, 1, 0);
    uint32_t expect = 0;
    for (int bit = 0; bit < 24; ++bit) {
      int pb = (pen >> bit) & 1, db = (dst >> bit) & 1;
      expect |= static_cast<uint32_t>(((rop - 1) >> (pb * 2 + db)) & 1) << bit;
    }
    EXPECT_EQ(cv.At(0, 0), expect) << "rop " << rop;
    DeleteObject(SelectObject(cv.dc, GetStockObject(BLACK_PEN)));
  }
}

// With a white pen, XOR inverts a pixel just as R2_NOT does. Two identical passes invert each
// covered pixel an even number of times, so the picture returns only if a stroke covers the same
// pixels each time and mixes them exactly.
TEST(Lines, XorTwiceRestoresEveryKindOfStroke) {
  Canvas cv(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) cv.surface.Row(y)[x] = (x * 4) << 16 | (y * 4) << 8 | ((x ^ y) & 0xFF);
  std::vector<uint32_t> before = cv.Pixels();
  LOGBRUSH lb{BS_SOLID, RGB(255, 255, 255), 0};
  HPEN pens[] = {CreatePen(PS_SOLID, 1, RGB(255, 255, 255)), CreatePen(PS_DOT, 1, RGB(255, 255, 255)),
                 CreatePen(PS_SOLID, 5, RGB(255, 255, 255)),
                 ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 3, &lb, 0, nullptr)};
  SetBkMode(cv.dc, TRANSPARENT);
  // Without a brush, the closed shapes contribute their outlines only.
  SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
  for (int pass = 0; pass < 2; ++pass) {
    for (HPEN pen : pens) {
      SelectObject(cv.dc, pen);
      // Set again for each pen, since the R2_NOT line at the end of the loop body leaves its own
      // mode behind.
      SetROP2(cv.dc, R2_XORPEN);
      POINT pts[] = {{3, 3}, {60, 10}, {30, 58}, {5, 40}, {50, 45}};
      Polyline(cv.dc, pts, 5);
      Ellipse(cv.dc, 10, 10, 50, 40);
      Rectangle(cv.dc, 2, 2, 62, 62);
      Polygon(cv.dc, pts, 5);
      SetROP2(cv.dc, R2_NOT);
      MoveToEx(cv.dc, 0, 32, nullptr);
      LineTo(cv.dc, 64, 20);
    }
    // Guards against passing because nothing was drawn at all.
    if (pass == 0) {
      EXPECT_NE(cv.Pixels(), before);
    }
  }
  EXPECT_EQ(cv.Pixels(), before);
  // The last pen of the loop is still selected and has to leave the DC before the pens are
  // deleted.
  SelectObject(cv.dc, GetStockObject(BLACK_PEN));
  for (HPEN p : pens) DeleteObject(p);
}

TEST(Lines, WidePensCoverTheirWidthWithTheirCaps) {
  struct Case {
    DWORD cap;
    int left, right;  // expected ink columns of row 10 for a line (10,10) -> (30,10) of width 5
  };
  // The right column is exclusive. A square cap adds half the width, so the stroke spans 7.5 to
  // 32.5 and holds columns 8 to 32. A round cap reaches equally far on the middle row.
  const Case cases[] = {{PS_ENDCAP_FLAT, 10, 30}, {PS_ENDCAP_SQUARE, 8, 33}, {PS_ENDCAP_ROUND, 8, 33}};
  for (const Case& c : cases) {
    Canvas cv(40, 20);
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | c.cap, 5, &lb, 0, nullptr);
    SelectObject(cv.dc, pen);
    MoveToEx(cv.dc, 10, 10, nullptr);
    LineTo(cv.dc, 30, 10);
    // The extremes start beyond the opposite edges, so a blank canvas fails the checks instead of
    // matching by chance.
    int l = 40, r = -1, top = 20, bottom = -1;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        if (cv.Ink(x, y)) {
          // Columns are taken from the middle row only, because a round cap is shorter on the
          // others.
          if (y == 10) l = std::min(l, x), r = std::max(r, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    EXPECT_EQ(l, c.left) << c.cap;
    EXPECT_EQ(r + 1, c.right) << c.cap;
    EXPECT_EQ(top, 8);
    EXPECT_EQ(bottom, 12);
    DeleteObject(SelectObject(cv.dc, GetStockObject(BLACK_PEN)));
  }
}

TEST(Lines, NullPenDrawsNothing) {
  Canvas cv(10, 10);
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  MoveToEx(cv.dc, 0, 0, nullptr);
  // A visible pen would leave 9 pixels here.
  LineTo(cv.dc, 9, 9);
  EXPECT_EQ(cv.InkCount(), 0);
}

}  // namespace
