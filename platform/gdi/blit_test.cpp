// Blits and bitmaps: raster operations, colour conversions, stretching, DIB transfers, images.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/gdi/gdi_testutil.h"
#include "platform/gdi/resource.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// A memory DC with a 32-bit bitmap of the given pixels.
struct MemBitmap {
  HDC dc;
  HBITMAP bm;
  HGDIOBJ old;
  // The bitmap is made compatible with a colour canvas because a new memory DC holds a monochrome
  // bitmap, and compatibility with that would give one bit per pixel. The canvas is needed only
  // during construction.
  MemBitmap(int w, int h) {
    Canvas ref(1, 1);
    dc = CreateCompatibleDC(nullptr);
    bm = CreateCompatibleBitmap(ref.dc, w, h);
    old = SelectObject(dc, bm);
  }
  // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap that
  // is still selected.
  ~MemBitmap() {
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
  // Gives direct access to the pixels as 0xRRGGBB, so tests can set up a source without going
  // through the drawing calls.
  GdiSurface* S() { return GdiGetBitmapSurface(bm); }
};

TEST(Blit, TernaryRopsMatchTheirTruthTables) {
  // The last two codes, 0xB8 and 0xE2, have no case of their own in GdiRop3Row, so they exercise
  // the generic truth-table path.
  const DWORD rops[] = {SRCCOPY, SRCPAINT, SRCAND,   SRCINVERT, SRCERASE,  NOTSRCCOPY, NOTSRCERASE, MERGECOPY,
                        MERGEPAINT, PATCOPY, PATPAINT, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, 0x00B8074A,
                        0x00E20746};
  // The low bytes alone contain all eight combinations of P, S and D. Bit 7 has P = 0, S = 1, D =
  // 1 and bit 2 has all three clear, so each entry of a table is checked by at least one bit.
  const uint32_t P = 0x0F0F33, S = 0x3355F0, D = 0x55AAAA;
  for (DWORD rop : rops) {
    Canvas cv(2, 1);
    cv.surface.Row(0)[0] = D;
    MemBitmap src(2, 1);
    src.S()->Row(0)[0] = S;
    HBRUSH br = CreateSolidBrush(RGB(0x0F, 0x0F, 0x33));
    SelectObject(cv.dc, br);
    ASSERT_TRUE(BitBlt(cv.dc, 0, 0, 1, 1, src.dc, 0, 0, rop));
    // The expected pixel is worked out bit by bit from the table, independently of the row code.
    // At bit 7 the index is 0 * 4 + 1 * 2 + 1 = 3, and SRCCOPY's 0xCC has bit 3 set, so the result
    // bit is 1, as in S.
    uint8_t table = static_cast<uint8_t>(rop >> 16);
    uint32_t want = 0;
    for (int bit = 0; bit < 24; ++bit) {
      int idx = ((P >> bit) & 1) * 4 + ((S >> bit) & 1) * 2 + ((D >> bit) & 1);
      want |= static_cast<uint32_t>((table >> idx) & 1) << bit;
    }
    EXPECT_EQ(cv.At(0, 0), want) << std::hex << rop;
    EXPECT_EQ(cv.At(1, 0), 0xFFFFFFu) << "outside the blit";
    // The brush is deselected before deletion, for the canvas DC outlives it within this
    // iteration.
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(br);
  }
}

TEST(Blit, MonochromeAndColourConvertThroughTheDCColours) {
  // Monochrome -> colour: 0 bits take the destination's text colour, 1 bits its background colour.
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, "\x40\x00");  // pixel 0 = 0, pixel 1 = 1
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldm = SelectObject(mdc, mono);
  Canvas cv(2, 1);
  // Colours far from black and white show that the bits really pass through the DC's colours and
  // are not simply expanded.
  SetTextColor(cv.dc, RGB(200, 0, 0));
  SetBkColor(cv.dc, RGB(0, 0, 200));
  BitBlt(cv.dc, 0, 0, 2, 1, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(cv.Color(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(cv.Color(1, 0), RGB(0, 0, 200));
  // Colour -> monochrome: the source's background colour becomes white, everything else black.
  cv.surface.Row(0)[0] = 0x123456;
  cv.surface.Row(0)[1] = 0x00FF00;
  SetBkColor(cv.dc, RGB(0x12, 0x34, 0x56));
  // The roles are swapped: cv.dc is now the source, and it is its background colour, set just
  // above, that decides which pixels turn white. The second pixel differs from it and turns black.
  BitBlt(mdc, 0, 0, 2, 1, cv.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mdc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mdc, 1, 0), RGB(0, 0, 0));
  SelectObject(mdc, oldm);
  DeleteObject(mono);
  DeleteDC(mdc);
}

TEST(Blit, OverlappingBlitWithinOneSurfaceScrolls) {
  Canvas cv(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) cv.surface.Row(y)[x] = y * 16 + x;
  // Each pixel holds a distinct value, as x stays below 16, so a misplaced pixel cannot pass for
  // the right one. The snapshot is the picture the blit must read from.
  std::vector<uint32_t> before = cv.Pixels();
  BitBlt(cv.dc, 2, 3, 7, 6, cv.dc, 1, 1, SRCCOPY);  // down and right, overlapping
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      bool moved = x >= 2 && x < 9 && y >= 3 && y < 9;
      // The block moves by (1, 2). Copied downwards in place, destination row 5 would read row 3
      // after that row had already been overwritten; the expected values rule this out.
      uint32_t want = moved ? before[(y - 2) * 10 + (x - 1)] : before[y * 10 + x];
      EXPECT_EQ(cv.At(x, y), want) << x << "," << y;
    }
  BitBlt(cv.dc, 0, 0, 8, 8, cv.dc, 2, 2, SRCCOPY);  // up and left
  EXPECT_EQ(cv.At(0, 0), before[2 * 10 + 2]);        // (2, 2) was outside the first move
  EXPECT_EQ(cv.At(0, 1), before[1 * 10 + 1]);        // (2, 3) held what came from (1, 1)
}

TEST(Blit, StretchAndMirror) {
  MemBitmap src(2, 2);
  src.S()->Row(0)[0] = 0x000001;
  src.S()->Row(0)[1] = 0x000002;
  src.S()->Row(1)[0] = 0x000003;
  src.S()->Row(1)[1] = 0x000004;
  Canvas cv(4, 4);
  // COLORONCOLOR picks single source pixels, so the enlarged picture holds only the four source
  // values.
  SetStretchBltMode(cv.dc, COLORONCOLOR);
  StretchBlt(cv.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY);
  const uint32_t grow[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(cv.At(x, y), grow[y][x]);
  Canvas m(2, 2);
  // Mirrored left-right: a negative width runs leftwards from the pixel at xDest.
  StretchBlt(m.dc, 1, 0, -2, 2, src.dc, 0, 0, 2, 2, SRCCOPY);
  // Column 0 of the destination gets the source's right column. Starting at 1 with width -2 covers
  // columns 1 and 0, so nothing falls off the canvas.
  EXPECT_EQ(m.At(0, 0), 2u);
  EXPECT_EQ(m.At(1, 0), 1u);
  EXPECT_EQ(m.At(0, 1), 4u);
  // Halftone shrinking averages.
  Canvas h(1, 1);
  SetStretchBltMode(h.dc, HALFTONE);
  // Two black and two full-blue pixels average to 127.5, which must round up to 0x80.
  src.S()->Row(0)[0] = 0x000000;
  src.S()->Row(0)[1] = 0x0000FF;
  src.S()->Row(1)[0] = 0x0000FF;
  src.S()->Row(1)[1] = 0x000000;
  StretchBlt(h.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(h.At(0, 0), 0x000080u);
}

TEST(Blit, PatBltWithTheBrushAndDestinationOps) {
  Canvas cv(6, 6);
  HBRUSH br = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(cv.dc, br);
  PatBlt(cv.dc, 1, 1, 4, 4, PATCOPY);
  EXPECT_EQ(cv.Color(1, 1), RGB(0, 255, 0));
  EXPECT_EQ(cv.Color(5, 5), RGB(255, 255, 255));
  // Inverting works on what is already there: green turns magenta inside the painted square and
  // the untouched white border turns black.
  PatBlt(cv.dc, 0, 0, 6, 6, DSTINVERT);
  EXPECT_EQ(cv.Color(1, 1), RGB(255, 0, 255));
  EXPECT_EQ(cv.Color(0, 0), RGB(0, 0, 0));
  // Back to a known all-white canvas, so that the next check sees only the black rectangle.
  PatBlt(cv.dc, 0, 0, 6, 6, WHITENESS);
  PatBlt(cv.dc, 5, 5, -5, -5, BLACKNESS);  // negative sizes extend left and up
  EXPECT_EQ(cv.Color(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(cv.Color(4, 4), RGB(0, 0, 0));
  // The corner at (5, 5) is exclusive, so the rectangle covers 0 to 4 and this pixel keeps its
  // white.
  EXPECT_EQ(cv.Color(5, 5), RGB(255, 255, 255));
  EXPECT_FALSE(PatBlt(cv.dc, 0, 0, 1, 1, SRCCOPY));  // needs a source
  SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(br);
}

// PatBlt's rectangles move with the DC's origins, take either corner first, scale with the
// mapping, and copy the brush whatever the DC's binary raster operation.
TEST(Blit, PatBltRectanglesLandWhereTheMappingPutsThem) {
  struct Case {
    // The expected mapping is (value - window origin) * scale + viewport origin, on each axis.
    int vpX, vpY, winX, winY, scale;
    int x, y, w, h;
    // Half open, with ordered sides. In the third case x = 5 and w = -3 give edges 5 - 1 + 3 = 7
    // and 2 - 1 + 3 = 4, so columns 4 to 6 are painted.
    RECT box;  // the pixels painted
  } cases[] = {
      {0, 0, 0, 0, 1, 1, 2, 3, 1, {1, 2, 4, 3}},
      {3, 2, 0, 0, 1, 1, 1, 1, 4, {4, 3, 5, 7}},
      {3, 2, 1, 0, 1, 5, 4, -3, -2, {4, 4, 7, 6}},
      {0, 0, 0, 0, 2, 1, 1, 2, 1, {2, 2, 6, 4}},
      {1, 1, 0, 0, 2, 3, 2, -1, 2, {5, 5, 7, 9}},
  };
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  for (const Case& c : cases) {
    // Every case runs through PatBlt with the brush selected and through PolyPatBlt with the brush
    // in the rectangle, and both must fill the same box.
    for (bool poly : {false, true}) {
      Canvas cv(12, 12);
      // If this mode leaked into the copy, the white canvas would turn black instead of red.
      SetROP2(cv.dc, R2_NOT);
      // The mapping mode comes first, because the extent calls have effect only in a mode that
      // lets them be changed.
      if (c.scale != 1) {
        SetMapMode(cv.dc, MM_ANISOTROPIC);
        SetWindowExtEx(cv.dc, 1, 1, nullptr);
        SetViewportExtEx(cv.dc, c.scale, c.scale, nullptr);
      }
      // The origins are set for unscaled cases too, which covers the path that only moves the
      // rectangle as well as the one that maps both corners.
      SetViewportOrgEx(cv.dc, c.vpX, c.vpY, nullptr);
      SetWindowOrgEx(cv.dc, c.winX, c.winY, nullptr);
      if (poly) {
        const POLYPATBLT r = {c.x, c.y, c.w, c.h, red};
        ASSERT_TRUE(PolyPatBlt(cv.dc, PATCOPY, &r, 1, 0));
      } else {
        HGDIOBJ old = SelectObject(cv.dc, red);
        ASSERT_TRUE(PatBlt(cv.dc, c.x, c.y, c.w, c.h, PATCOPY));
        SelectObject(cv.dc, old);
      }
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
          const bool in = x >= c.box.left && x < c.box.right && y >= c.box.top && y < c.box.bottom;
          // Pixels outside the box are checked as well, so a rectangle one pixel too large fails.
          ASSERT_EQ(cv.Color(x, y), in ? RGB(255, 0, 0) : RGB(255, 255, 255))
              << (&c - cases) << (poly ? " poly " : " one ") << x << "," << y;
        }
    }
  }
  DeleteObject(red);
}

// Several rectangles in one call paint as PatBlt paints each: its own brush, the DC's for a null
// one, the DC brush in the DC's brush colour, a pattern's operation through the blitter; a bad
// brush handle or a mode other than 0 paints nothing.
TEST(Blit, PolyPatBltPaintsAsPatBltPerRectangle) {
  // The first canvas is the reference, painted by single PatBlt calls; the second gets the same
  // rectangles in one call.
  Canvas one(8, 8), many(8, 8);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
  for (HDC dc : {one.dc, many.dc}) {
    // The hatch is selected in both DCs, so a rectangle with a null brush has a patterned brush to
    // fall back on.
    SelectObject(dc, hatch);
    SetDCBrushColor(dc, RGB(0, 128, 0));
  }
  // The first two rectangles overlap at (7, 0), which makes the painting order visible. The last
  // has negative sizes: from (6, 7) it covers columns 0 to 5 of row 6.
  const POLYPATBLT rects[] = {{0, 0, 8, 1, red},
                              {7, 0, 1, 7, static_cast<HBRUSH>(GetStockObject(DC_BRUSH))},
                              {1, 1, 5, 5, nullptr},
                              {6, 7, -6, -1, red}};
  for (const POLYPATBLT& r : rects) {
    // A null brush means the DC's current one, so nothing is selected and the hatch stays in
    // place.
    HGDIOBJ old = r.hBrush ? SelectObject(one.dc, r.hBrush) : nullptr;
    PatBlt(one.dc, r.nXLeft, r.nYLeft, r.nWidth, r.nHeight, PATCOPY);
    if (old) SelectObject(one.dc, old);
  }
  ASSERT_TRUE(PolyPatBlt(many.dc, PATCOPY, rects, 4, 0));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(many.Color(x, y), one.Color(x, y)) << x << "," << y;
  // These two fixed colours make sure the canvases do not merely agree with each other: one pixel
  // comes from the DC brush, the other from the rectangle with negative sizes.
  EXPECT_EQ(many.Color(7, 3), RGB(0, 128, 0));
  EXPECT_EQ(many.Color(3, 6), RGB(255, 0, 0));

  // An operation of pattern and destination through the blitter (DPa: the brush AND the
  // destination), per rectangle.
  constexpr DWORD kDPa = 0x00A000C9;
  // One rectangle has its own brush and one uses the DC's, so both ways through the blitter are
  // covered.
  const POLYPATBLT paint[] = {{0, 0, 4, 4, red}, {4, 4, 4, 4, nullptr}};
  SelectObject(one.dc, red);
  PatBlt(one.dc, 0, 0, 4, 4, kDPa);
  SelectObject(one.dc, hatch);
  PatBlt(one.dc, 4, 4, 4, 4, kDPa);
  ASSERT_TRUE(PolyPatBlt(many.dc, kDPa, paint, 2, 0));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(many.Color(x, y), one.Color(x, y)) << x << "," << y;
  // The blitter path puts a rectangle's brush into the DC for a moment; the selected brush must be
  // back afterwards.
  EXPECT_EQ(GetCurrentObject(many.dc, OBJ_BRUSH), hatch);

  const COLORREF before = many.Color(0, 0);
  // The handle is now stale, so the lookup pass fails on the first entry, before the later
  // rectangles with usable brushes are reached.
  DeleteObject(red);
  EXPECT_FALSE(PolyPatBlt(many.dc, PATCOPY, rects, 4, 0));  // the first brush is gone
  EXPECT_EQ(many.Color(7, 3), RGB(0, 128, 0));
  EXPECT_EQ(many.Color(0, 0), before);
  // This rectangle has a null brush, which is allowed, so the call can fail only for its mode, and
  // the next one only for an operation that needs a source.
  EXPECT_FALSE(PolyPatBlt(many.dc, PATCOPY, rects + 2, 1, 1));
  EXPECT_FALSE(PolyPatBlt(many.dc, SRCCOPY, rects + 2, 1, 0));
  // With a count of zero the rectangle pointer is not read, so null is accepted.
  EXPECT_TRUE(PolyPatBlt(many.dc, PATCOPY, nullptr, 0, 0));
  for (HDC dc : {one.dc, many.dc}) SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(hatch);
}

// Through a clip of one rectangle and of two, more rectangles than one call batches, in a brush
// and the DC's.
TEST(Blit, PolyPatBltKeepsToTheClip) {
  Canvas one(8, 8), many(8, 8);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The DC brush takes its colour from the DC, so both canvases need the same one.
  for (HDC dc : {one.dc, many.dc}) SetDCBrushColor(dc, RGB(0, 128, 0));
  std::vector<POLYPATBLT> lots;
  // Forty entries exceed the 16 brush pointers kept on the stack, so the longer list is used too.
  // Every fifth rectangle changes the brush, which forces the pending ones out in between. The
  // varied sizes make neighbours overlap and some run past the right edge.
  for (int i = 0; i < 40; ++i)
    lots.push_back({i % 8, i / 8, 1 + i % 3, 1 + i % 2,
                    i % 5 == 0 ? static_cast<HBRUSH>(GetStockObject(DC_BRUSH)) : red});
  HRGN oneRect = CreateRectRgn(1, 1, 6, 7), two = CreateRectRgn(0, 0, 3, 3);
  HRGN lower = CreateRectRgn(4, 4, 8, 8);
  // The result is a region of two separate rectangles, so a rectangle that spans the gap has to be
  // cut into pieces.
  CombineRgn(two, two, lower, RGN_OR);
  for (HRGN clip : {oneRect, two}) {
    for (HDC dc : {one.dc, many.dc}) {
      // The clip is lifted before the canvas is whitened; otherwise pixels painted under the
      // previous clip would survive outside the new one.
      SelectClipRgn(dc, nullptr);
      PatBlt(dc, 0, 0, 8, 8, WHITENESS);
      SelectClipRgn(dc, clip);
    }
    for (const POLYPATBLT& r : lots) {
      HGDIOBJ old = SelectObject(one.dc, r.hBrush);
      PatBlt(one.dc, r.nXLeft, r.nYLeft, r.nWidth, r.nHeight, PATCOPY);
      SelectObject(one.dc, old);
    }
    // Order matters here as well, because the rectangles overlap in different colours and the
    // later one has to win, just as with the single calls above.
    ASSERT_TRUE(PolyPatBlt(many.dc, PATCOPY, lots.data(), static_cast<DWORD>(lots.size()), 0));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(many.Color(x, y), one.Color(x, y)) << x << "," << y;
    EXPECT_EQ(many.Color(7, 0), RGB(255, 255, 255));  // outside either clip
    // The last rectangle over this pixel is i = 18, placed at (2, 2); 18 % 5 = 3, so it is red.
    EXPECT_EQ(many.Color(2, 2), RGB(255, 0, 0));
  }
  // The regions can be deleted in any order, since a DC works with its own copy of a clip region.
  for (HDC dc : {one.dc, many.dc}) SelectClipRgn(dc, nullptr);
  for (HRGN r : {oneRect, two, lower}) DeleteObject(r);
  DeleteObject(red);
}

TEST(Dib, GetAndSetBitsRoundTripInEveryOrientation) {
  MemBitmap src(5, 3);
  // Each channel depends on the position in its own way, so swapped channels, rows or columns all
  // show up as a wrong value.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) src.S()->Row(y)[x] = (x * 40) << 16 | (y * 80) << 8 | (x + y);
  for (int bpp : {24, 32}) {
    // The sign goes into the header's height: positive stands for a bottom-up buffer, negative for
    // a top-down one.
    for (int sign : {1, -1}) {
      BITMAPINFO bi{};
      bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      // With no buffer and a zero bit count, the call only fills in the header; the fields changed
      // below build on that.
      EXPECT_TRUE(GetDIBits(src.dc, src.bm, 0, 0, nullptr, &bi, DIB_RGB_COLORS));  // describe
      EXPECT_EQ(bi.bmiHeader.biWidth, 5);
      EXPECT_EQ(bi.bmiHeader.biHeight, 3);
      bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
      bi.bmiHeader.biHeight = 3 * sign;
      bi.bmiHeader.biCompression = BI_RGB;
      // Rows are padded to four bytes: 24 bits give ((120 + 31) / 32) * 4 = 16 bytes, of which 15
      // hold pixels, and 32 bits give 20.
      size_t stride = ((5 * bpp + 31) / 32) * 4;
      std::vector<uint8_t> bits(stride * 3);
      ASSERT_EQ(GetDIBits(src.dc, src.bm, 0, 3, bits.data(), &bi, DIB_RGB_COLORS), 3);
      // Bottom-up buffers start with the bottom row.
      int firstRow = sign > 0 ? 2 : 0;
      uint32_t p = src.S()->Row(firstRow)[1];
      // DIB pixels are stored blue, green, red, so offset 2 within pixel 1 is its red byte.
      EXPECT_EQ(bits[bpp / 8 * 1 + 2], (p >> 16) & 0xFF);
      MemBitmap dst(5, 3);
      // Reading the buffer back into a second bitmap tests the opposite direction. The comparison
      // masks the top byte, which holds no colour.
      ASSERT_EQ(SetDIBits(dst.dc, dst.bm, 0, 3, bits.data(), &bi, DIB_RGB_COLORS), 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(dst.S()->Row(y)[x] & 0xFFFFFF, src.S()->Row(y)[x]) << bpp << sign;
      // StretchDIBits draws the picture upright whatever the row order of the buffer.
      Canvas cv(5, 3);
      ASSERT_GT(StretchDIBits(cv.dc, 0, 0, 5, 3, 0, 0, 5, 3, bits.data(), &bi, DIB_RGB_COLORS, SRCCOPY), 0);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(cv.At(x, y), src.S()->Row(y)[x]);
    }
  }
}

// Every memory DC starts with the one shared default bitmap: drawing on such DCs, from two
// threads at once too, changes no pixel another DC reads, and the default bitmap stays black.
TEST(Dib, MemoryDCsWithoutABitmapShareNoPixel) {
  // No bitmap is selected, so both DCs draw on the default one; white written through the first
  // must not show through the second.
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  SetPixel(a, 0, 0, RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(a, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(b, 0, 0), RGB(0, 0, 0));
  DeleteDC(b);
  DeleteDC(a);
  std::atomic<int> wrong{0};
  auto draw = [&wrong](COLORREF mine) {
    HDC mem = CreateCompatibleDC(nullptr);
    // The many repetitions give the two threads time to interleave. Were the pixel shared, the
    // thread writing white would sooner or later read the other's black.
    for (int i = 0; i < 20000; ++i) {
      SetPixel(mem, 0, 0, mine);
      if (GetPixel(mem, 0, 0) != mine) ++wrong;
    }
    DeleteDC(mem);
  };
  std::thread white(draw, RGB(255, 255, 255)), black(draw, RGB(0, 0, 0));
  // Both threads must have finished before the counter is compared.
  white.join();
  black.join();
  EXPECT_EQ(wrong.load(), 0);
  HDC mem = CreateCompatibleDC(nullptr);
  uint32_t bits = 0xFFFFFFFF;
  // A one-bit DIB has two palette entries, while BITMAPINFO declares room for only one, so the
  // header is followed by space for both.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[2];
  } bi{};
  bi.h.biSize = sizeof(BITMAPINFOHEADER);
  HBITMAP def = static_cast<HBITMAP>(GetCurrentObject(mem, OBJ_BITMAP));
  ASSERT_TRUE(GetDIBits(mem, def, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS));
  ASSERT_EQ(GetDIBits(mem, def, 0, 1, &bits, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS), 1);
  // The leftmost pixel is the top bit of the first byte. The buffer started as all ones, so a
  // clear bit proves that it was written and that the bitmap is still black.
  EXPECT_EQ(bits & 0x80, 0u);
  DeleteDC(mem);
}

TEST(Dib, MonochromeOutputHasATwoColourTable) {
  // A fresh memory DC provides the monochrome bitmap for this test: the default one, a single
  // pixel in size.
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP def = static_cast<HBITMAP>(GetCurrentObject(mem, OBJ_BITMAP));
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[2];
  } bi{};
  bi.h.biSize = sizeof(BITMAPINFOHEADER);
  ASSERT_TRUE(GetDIBits(mem, def, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS));
  EXPECT_EQ(bi.h.biBitCount, 1);
  EXPECT_EQ(bi.h.biWidth, 1);
  uint32_t bits = 0xFFFFFFFF;
  ASSERT_EQ(GetDIBits(mem, def, 0, 1, &bits, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS), 1);
  EXPECT_EQ(bits & 0x80, 0u);  // the default bitmap is black
  // Entry 1 of the colour table has to be white, so that a set bit reads as white.
  EXPECT_EQ(bi.colors[1].rgbRed, 255);
  DeleteDC(mem);
}

TEST(Dib, DibSectionBitsAreThePixels) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 4;
  // Rows are stored in reverse, so GDI's row 0 begins at element 4 of the buffer, after the four
  // pixels of row 1.
  bi.bmiHeader.biHeight = 2;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pv = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pv, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, dib);
  SetPixel(mem, 1, 0, RGB(1, 2, 3));  // the top row is the last in memory
  EXPECT_EQ(static_cast<uint32_t*>(pv)[4 + 1], 0x010203u);
  // Now the other way round: a write to the memory must be visible to GDI. Element 2 belongs to
  // the first stored row, which is the bottom one, hence (2, 1).
  static_cast<uint32_t*>(pv)[2] = 0x0A0B0C;
  EXPECT_EQ(GetPixel(mem, 2, 1), RGB(0x0A, 0x0B, 0x0C));
  DIBSECTION ds{};
  // Asking with the size of a DIBSECTION returns the full structure, including the pixel pointer
  // and the header with its original height.
  EXPECT_EQ(GetObject(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
  EXPECT_EQ(ds.dsBm.bmBits, pv);
  EXPECT_EQ(ds.dsBmih.biHeight, 2);
  bi.bmiHeader.biBitCount = 24;
  // Only the bit count has changed since the successful call, so it is the 24-bit depth that is
  // refused.
  EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pv, nullptr, 0), nullptr);
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
}

std::string TempDir() {
  return gox::test::MakeTempDir("gdi_test_");
}

TEST(Images, LoadImageReadsBmpAndPngFiles) {
  std::string dir = TempDir();
  // A 3x2 24-bit bottom-up BMP.
  const int w = 3, h = 2, stride = 12;
  // The headers take 14 + 40 = 54 bytes. A row has 3 * 3 = 9 bytes of pixels and is padded to 12.
  std::vector<uint8_t> f(54 + stride * h, 0);
  f[0] = 'B';
  f[1] = 'M';
  // BMP fields are little-endian, so the bytes are written lowest first whatever the host's order.
  auto put32 = [&](int off, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[off + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(2, static_cast<uint32_t>(f.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  f[26] = 1;
  f[28] = 24;
  // Bottom row first: pure blue at (0, 1); top row: red at (2, 0).
  f[54 + 0] = 0xFF;
  // The second stored row is the top one; 2 * 3 skips two pixels and + 2 reaches the red byte of
  // the third.
  f[54 + stride + 2 * 3 + 2] = 0xFF;
  std::string bmp = dir + "/a.bmp";
  FILE* fp = std::fopen(bmp.c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  std::fwrite(f.data(), 1, f.size(), fp);
  std::fclose(fp);
  HBITMAP hb = static_cast<HBITMAP>(LoadImage(nullptr, bmp.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hb, nullptr);
  GdiSurface* s = GdiGetBitmapSurface(hb);
  EXPECT_EQ(s->Width(), 3);
  // Blue at the bottom left and red at the top right show that both the row order and the channel
  // order were read correctly.
  EXPECT_EQ(s->Row(1)[0] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(s->Row(0)[2] & 0xFFFFFF, 0xFF0000u);
  DeleteObject(hb);
  // PNG through our own writer.
  GdiSurface pic(4, 3);
  pic.Clear(0x00FF00);
  // One odd pixel in the last row and column would expose a flipped or shifted picture, which a
  // plain fill would hide.
  pic.Row(2)[3] = 0x123456;
  std::string png = dir + "/b.png";
  ASSERT_TRUE(pic.WritePng(png));
  hb = static_cast<HBITMAP>(LoadImage(nullptr, png.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(hb, nullptr);
  s = GdiGetBitmapSurface(hb);
  EXPECT_EQ(s->Row(2)[3] & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(s->Row(0)[0] & 0xFFFFFF, 0x00FF00u);
  DeleteObject(hb);
  // A file that does not exist gives a null handle.
  EXPECT_EQ(LoadImage(nullptr, (dir + "/missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  std::remove(bmp.c_str());
  std::remove(png.c_str());
  ::rmdir(dir.c_str());
}

// A PNG header claims a size; the loader must not believe more than the data can hold.
TEST(Images, PngSizeIsBoundedByTheDataPresent) {
  // PNG's CRC-32, worked out bit by bit. The generated files need correct checksums, or the loader
  // could turn them down for that and not for their size.
  auto crc = [](const std::vector<uint8_t>& b, size_t from) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < b.size(); ++i) {
      c ^= b[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  // PNG stores its integers with the highest byte first, unlike the BMP and icon formats used
  // elsewhere in these tests.
  auto be32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto chunk = [&](std::vector<uint8_t>& f, const char* type, const std::vector<uint8_t>& data) {
    be32(f, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written.
    size_t start = f.size();
    f.insert(f.end(), type, type + 4);
    f.insert(f.end(), data.begin(), data.end());
    be32(f, crc(f, start));
  };
  // Builds a complete file with the given dimensions in its header but the same few bytes of image
  // data each time.
  auto png = [&](uint32_t w, uint32_t h) {
    std::vector<uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk(f, "IHDR", ihdr);
    chunk(f, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    chunk(f, "IEND", {});
    return f;
  };
  auto ico = [](const std::vector<uint8_t>& image) {
    std::vector<uint8_t> f = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
    // The image begins at offset 22, right after the 14 bytes above and the two 4-byte fields
    // written by this loop.
    for (uint32_t v : {uint32_t(image.size()), 22u})
      for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i)));
    f.insert(f.end(), image.begin(), image.end());
    return f;
  };
  std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  // The file is removed as soon as it has been loaded, so the folder is empty when it is deleted
  // at the end.
  auto load = [&](const std::vector<uint8_t>& bytes, const char* name, UINT type) {
    std::string path = dir + "/" + name;
    FILE* fp = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
    HANDLE h = LoadImage(nullptr, path.c_str(), type, 0, 0, LR_LOADFROMFILE);
    std::remove(path.c_str());
    return h;
  };
  // At four bytes a pixel, a side of 30000 needs 3.6 billion bytes, which still fits 32 bits
  // unsigned, while 65535 squared times four does not. The last value is the largest signed 32-bit
  // number.
  for (uint32_t side : {30000u, 65535u, 0x7FFFFFFFu}) {
    SCOPED_TRACE(side);
    std::vector<uint8_t> f = png(side, side);
    // The whole file is 66 bytes: 8 for the signature, 25 for the header chunk, 21 for the data
    // and 12 for the end.
    EXPECT_LT(f.size(), 80u);
    EXPECT_EQ(load(f, "big.png", IMAGE_BITMAP), nullptr);
    // The same PNG wrapped in an icon file must be refused too, as the size claim then arrives by
    // another route.
    EXPECT_EQ(load(ico(f), "big.ico", IMAGE_ICON), nullptr);
  }
  // A large image that compresses well is what it claims, and loads.
  GdiSurface pic(1024, 1024);
  // A single colour compresses to a small part of its size, so a limit set too tightly against the
  // file size would reject this honest picture.
  pic.Clear(0x336699);
  std::string path = dir + "/plain.png";
  ASSERT_TRUE(pic.WritePng(path));
  HBITMAP hb = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hb, nullptr);
  EXPECT_EQ(GdiGetBitmapSurface(hb)->Width(), 1024);
  DeleteObject(hb);
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

// Resources of the program's own types come from the type's folder of the resource folder, by id
// or name, with or without an extension; a type or name that would leave the folder finds nothing.
TEST(Images, CustomTypeResourcesAreTheFilesOfTheirTypesFolder) {
  std::string dir = TempDir();
  ASSERT_EQ(::mkdir((dir + "/anigif").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir + "/file").c_str(), 0700), 0);
  auto put = [](const std::string& path, const std::string& bytes) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    // A fatal assertion can be used inside the lambda because it returns nothing; it ends the
    // lambda, not the test.
    ASSERT_NE(fp, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
  };
  // The length is given explicitly because the data contains a zero byte, at which an ordinary
  // string would stop.
  put(dir + "/anigif/1000.gif", std::string("GIF89a\0x", 8));
  put(dir + "/file/146", "1=255");
  // This file lies beside the type folders. The cases with ".." point at it and must not find it.
  put(dir + "/secret", "no");
  // Look-ups depend on this setting, so it has to precede the first FindResource.
  GdiSetResourceDir(dir.c_str());
  const struct {
    // The types are given in upper and lower case while the folder is lower case, so matching must
    // not depend on case.
    LPCSTR type;
    // Either an integer id or a string. "100" must not match 1000.gif, so the name is compared
    // whole and not as a prefix.
    LPCSTR name;
    const char* bytes;  // nullptr: not found
    size_t size;
  } cases[] = {
      {"ANIGIF", MAKEINTRESOURCE(1000), "GIF89a\0x", 8},
      {"anigif", "1000", "GIF89a\0x", 8},
      {"FILE", MAKEINTRESOURCE(146), "1=255", 5},
      {"ANIGIF", MAKEINTRESOURCE(1001), nullptr, 0},
      {"ANIGIF", "100", nullptr, 0},
      {"..", "secret", nullptr, 0},
      {"file", "../secret", nullptr, 0},
      {MAKEINTRESOURCE(10), MAKEINTRESOURCE(146), nullptr, 0},
  };
  for (const auto& c : cases) {
    // An integer id is not a pointer to text, so it is printed as a number; building a string from
    // it would read a bad address.
    SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<uintptr_t>(c.name)) : std::string(c.name));
    HRSRC found = FindResource(nullptr, c.name, c.type);
    if (!c.bytes) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(nullptr, found), c.size);
    const void* data = LockResource(LoadResource(nullptr, found));
    ASSERT_NE(data, nullptr);
    // Both strings are built with their length, so the bytes after the embedded zero are compared
    // as well.
    EXPECT_EQ(std::string(static_cast<const char*>(data), c.size), std::string(c.bytes, c.size));
    // A second look-up hands out the same lasting data.
    EXPECT_EQ(LockResource(LoadResource(nullptr, FindResource(nullptr, c.name, c.type))), data);
  }
  // Cleared before the folder is deleted, so that later tests do not look for resources in a
  // folder that is gone.
  GdiSetResourceDir(nullptr);
  std::filesystem::remove_all(dir);
}

TEST(Images, IconFilesDrawThroughTheirMask) {
  // A 4x4 icon: a 32-bit BGRA image (bottom-up) whose alpha clears the top-left pixel, and the AND mask.
  std::vector<uint8_t> f;
  auto u16 = [&](int v) { f.push_back(v & 0xFF); f.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.push_back((v >> (8 * i)) & 0xFF); };
  u16(0); u16(1); u16(1);                               // ICONDIR: one icon
  f.push_back(4); f.push_back(4); f.push_back(0); f.push_back(0);
  // The data size is the 40-byte header, 4 * 4 * 4 = 64 bytes of pixels and 4 mask rows of 4 bytes
  // each. It starts at 22, after the 6-byte directory and its one 16-byte entry.
  u16(1); u16(32); u32(40 + 64 + 16); u32(22);          // entry: size and offset
  // The height is given as 8, twice the real 4, because in an icon it counts the image and the
  // mask together.
  u32(40); u32(4); u32(8); u16(1); u16(32); u32(0); u32(0); u32(0); u32(0); u32(0); u32(0);
  for (int row = 0; row < 4; ++row)                     // stored bottom row first
    for (int x = 0; x < 4; ++x) {
      // Rows are stored from the bottom, so row 3 is the top one and this is the top-left pixel.
      bool clear = row == 3 && x == 0;
      f.push_back(0x00); f.push_back(0x00); f.push_back(0xFF); f.push_back(clear ? 0 : 0xFF);  // red
    }
  // Written lowest byte first, 0x80 puts its set bit at the left end of the row, over the same
  // top-left pixel.
  for (int row = 0; row < 4; ++row) u32(row == 3 ? 0x80 : 0);  // AND mask agrees
  std::string dir = TempDir(), path = dir + "/i.ico";
  FILE* fp = std::fopen(path.c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  std::fwrite(f.data(), 1, f.size(), fp);
  std::fclose(fp);
  HICON ic = static_cast<HICON>(LoadImage(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(ic, nullptr);
  Canvas cv(4, 4);
  // A width and height of zero without DI_DEFAULTSIZE draw the icon at its own size.
  ASSERT_TRUE(DrawIconEx(cv.dc, 0, 0, ic, 0, 0, 0, nullptr, DI_NORMAL));
  // The white canvas shows through the transparent corner. The bottom-left pixel checked below
  // would be the clear one if the rows were read upside down.
  EXPECT_EQ(cv.Color(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(cv.Color(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(cv.Color(0, 3), RGB(255, 0, 0));
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(ic, &ii));
  BITMAP bm{};
  GetObject(ii.hbmMask, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidth, 4);
  // GetIconInfo hands out new bitmaps that belong to the caller, so both are deleted here, apart
  // from the icon itself.
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  DestroyIcon(ic);
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

TEST(Images, ImageListMasksAndIcons) {
  // Two 4x4 images side by side; magenta marks the transparent pixels.
  MemBitmap strip(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) strip.S()->Row(y)[x] = (x == 0 || x == 4) ? 0xFF00FF : (x < 4 ? 0x0000FF : 0x00FF00);
  SelectObject(strip.dc, strip.old);  // a bitmap in a DC may still be added; release it anyway
  HIMAGELIST il = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 2);
  // The 8-pixel strip is cut into two 4-pixel images, and the call returns the index of the first,
  // 0 in an empty list.
  ASSERT_EQ(ImageList_AddMasked(il, strip.bm, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(il), 2);
  int cx, cy;
  ImageList_GetIconSize(il, &cx, &cy);
  EXPECT_EQ(cx, 4);
  Canvas cv(8, 4);
  ImageList_Draw(il, 1, cv.dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(cv.Color(0, 0), RGB(255, 255, 255));  // masked: the background shows
  EXPECT_EQ(cv.Color(1, 0), RGB(0, 255, 0));
  // Drawing the mask alone gives white where the image is transparent and black where it is
  // opaque.
  ImageList_Draw(il, 0, cv.dc, 4, 0, ILD_MASK);
  EXPECT_EQ(cv.Color(4, 0), RGB(255, 255, 255));
  EXPECT_EQ(cv.Color(5, 0), RGB(0, 0, 0));
  // With a background colour set, ILD_NORMAL fills the transparent pixels with it, whereas the
  // earlier draw left the canvas visible there.
  ImageList_SetBkColor(il, RGB(9, 9, 9));
  ImageList_Draw(il, 0, cv.dc, 4, 0, ILD_NORMAL);  // an opaque background under the mask
  EXPECT_EQ(cv.Color(4, 0), RGB(9, 9, 9));
  EXPECT_EQ(cv.Color(5, 0), RGB(0, 0, 255));
  // Through an icon and back.
  HICON ic = ImageList_GetIcon(il, 1, ILD_NORMAL);
  ASSERT_NE(ic, nullptr);
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(ic, &ii));
  HICON copy = CreateIconIndirect(&ii);
  // CreateIconIndirect makes copies, so these bitmaps may be deleted before the new icon is drawn.
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  Canvas ci(4, 4);
  DrawIconEx(ci.dc, 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(ci.Color(0, 2), RGB(255, 255, 255));
  EXPECT_EQ(ci.Color(2, 2), RGB(0, 255, 0));
  // The list already holds two images, so the new one gets index 2 and the list must grow beyond
  // its initial size.
  EXPECT_EQ(ImageList_AddIcon(il, copy), 2);
  EXPECT_TRUE(DestroyIcon(copy));
  EXPECT_TRUE(DestroyIcon(ic));
  // The handle died with the first call, so destroying it again has to fail.
  EXPECT_FALSE(DestroyIcon(ic));
  EXPECT_TRUE(ImageList_Remove(il, 0));
  // Three images less the removed one.
  EXPECT_EQ(ImageList_GetImageCount(il), 2);
  EXPECT_TRUE(ImageList_Destroy(il));
  EXPECT_EQ(ImageList_GetImageCount(il), 0);
  // Selecting the bitmap again returns the DC's default one, which is what MemBitmap's destructor
  // puts back before it deletes the strip.
  strip.old = SelectObject(strip.dc, strip.bm);
}

}  // namespace
