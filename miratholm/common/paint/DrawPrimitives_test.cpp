#include "miratholm/common/paint/DrawPrimitives.h"

#include <gtest/gtest.h>

#include <iterator>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"

namespace {

using painttest::Canvas;
using painttest::Rows;

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 128, 0);
const std::map<COLORREF, char> kLegend = {{RGB(255, 255, 255), '.'}, {kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'},
                                          {RGB(0, 0, 0), 'k'}};

TEST(DrawPrimitives, ArrowsMarksAndTrianglesHaveTheirFixedGeometry) {
  {
    Canvas c(9, 14);
    DrawUpDownArrow(c.dc(), TRUE, kRed, 1, 0, 7, 14, 14);  // W 6, stem 2, eight points
    EXPECT_EQ(Rows({".........", ".........", "....rr...", "...rrrr..", "...rrrr..", "..rrrrrr.", "....rr...",
                    "....rr...", "....rr...", "....rr...", "....rr...", "....rr...", ".........", "........."}),
              c.Map(kLegend));
  }
  {
    Canvas c(5, 10);
    DrawUpDownArrow(c.dc(), FALSE, kGreen, 1, 0, 3, 10, 10);  // W 3, stem 1, seven points
    EXPECT_EQ(Rows({".....", "..g..", "..g..", "..g..", "..g..", ".ggg.", "..gg.", "..g..", ".....", "....."}),
              c.Map(kLegend));
  }
  {
    // A short arrow is centred in a taller cell: height 12 in 20 moves down by 4.
    Canvas a(9, 24), b(9, 24);
    DrawUpDownArrow(a.dc(), TRUE, kRed, 1, 0, 7, 12, 20);
    DrawUpDownArrow(b.dc(), TRUE, kRed, 1, 4, 7, 12, 0);
    EXPECT_EQ(b.Map(kLegend), a.Map(kLegend));
  }
  {
    Canvas c(8, 9);
    DrawFlatMark(c.dc(), kBlue, 0, 0, 8, 9);  // d = 3: lines at 4 and 6, x 1..6
    EXPECT_EQ(Rows({"........", "........", "........", "........", ".bbbbbb.", "........", ".bbbbbb.", "........",
                    "........"}),
              c.Map(kLegend));
  }
  {
    Canvas c(9, 7);
    FillTriangle(c.dc(), {0, 0, 9, 7}, kRed, TRUE);
    EXPECT_EQ(Rows({".........", ".........", "....r....", "...rrr...", "...rrrr..", "..rrrrrr.", "........."}),
              c.Map(kLegend));
    Canvas e(4, 4);
    FillTriangle(e.dc(), {0, 0, 2, 2}, kRed, TRUE);  // nothing left after shrinking
    EXPECT_EQ(0, e.Count(kRed, {0, 0, 4, 4}));
  }
}

// The marks keep their shapes by size and their brushes by colour; a DC whose mapping is not the
// plain one (here an identity anisotropic mapping, the same pixels) draws them itself. Both ways
// give the same pixels at every size and place, through a clip, in colours that take turns.
TEST(DrawPrimitives, KeptMarkShapesPaintWhatTheMarksDrawThemselves) {
  const std::map<COLORREF, char> legend = {{RGB(255, 255, 255), '.'}, {kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}};
  auto identity = [](CDC* dc) {
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(1, 1);
    dc->SetViewportExt(1, 1);
  };
  struct Size {
    int w, h, maxH;
  } sizes[] = {{7, 14, 14}, {3, 10, 10}, {2, 6, 6}, {7, 12, 20}, {8, 12, 0}, {9, 16, 18}, {11, 20, 14}, {5, 4, 9}};
  int drawn = 0;
  for (const Size& z : sizes)
    for (int place = 0; place < 3; ++place) {
      Canvas kept(40, 40), direct(40, 40);
      identity(direct.dc());
      ASSERT_EQ(MM_ANISOTROPIC, direct.dc()->GetMapMode());
      if (place == 2)  // a clip through the middle of the marks
        for (Canvas* c : {&kept, &direct}) c->dc()->IntersectClipRect(0, 0, 40, 9);
      const int x = 1 + place * 5, y = place * 3;
      for (Canvas* c : {&kept, &direct}) {
        DrawUpDownArrow(c->dc(), TRUE, kRed, x, y, z.w, z.h, z.maxH);
        DrawUpDownArrow(c->dc(), FALSE, kGreen, x + 14, y, z.w, z.h, z.maxH);
        DrawUpDownArrow(c->dc(), TRUE, kBlue, x + 14, y + 20, z.w, z.h, z.maxH);
        FillTriangle(c->dc(), RECT{x, y + 20, x + z.w + 2, y + 20 + z.h / 2 + 2}, kGreen, TRUE);
        FillTriangle(c->dc(), RECT{x + 26, y, x + 28 + z.w, y + 2 + z.h}, kRed, FALSE);
      }
      const std::string k = kept.Map(legend);
      EXPECT_EQ(direct.Map(legend), k) << z.w << "x" << z.h << "/" << z.maxH << " place " << place;
      drawn += kept.Count(kRed, {0, 0, 40, 40}) > 0;
    }
  EXPECT_EQ(static_cast<int>(std::size(sizes)) * 3, drawn);
  // Another drawing mode combines the pen with the fill: the arrow is drawn, not taken as kept.
  Canvas inverted(12, 16, kRed), reference(12, 16, kRed);
  inverted.dc()->SetROP2(R2_XORPEN);
  reference.dc()->SetROP2(R2_XORPEN);
  identity(reference.dc());
  DrawUpDownArrow(inverted.dc(), TRUE, kRed, 1, 0, 7, 14, 14);
  DrawUpDownArrow(reference.dc(), TRUE, kRed, 1, 0, 7, 14, 14);
  EXPECT_EQ(reference.Map(kLegend), inverted.Map(kLegend));
}

TEST(DrawPrimitives, DottedLinesFollowTheirPattern) {
  // The two inverting passes leave the fore colour where the pattern is set over a background of
  // the back colour, and that background elsewhere.
  Canvas c(16, 3, kBlue);
  DrawDottedLine(c.dc(), 0, 1, 16, 1, 0xAA, kRed, kBlue);
  EXPECT_EQ(std::string("rbrbrbrbrbrbrbrb\n"), c.Map(kLegend, {0, 1, 16, 2}));
  Canvas v(3, 8, kBlue);
  DrawDottedLine(v.dc(), 1, 0, 1, 8, 0xFF, kRed, kBlue);
  EXPECT_EQ(std::string("r\nr\nr\nr\nr\nr\nr\nr\n"), v.Map(kLegend, {1, 0, 2, 8}));
  Canvas s(16, 3, kBlue);
  DrawDottedLine(s.dc(), 0, 1, 16, 1, 0, kRed, kBlue);  // rows of 0xFF: nothing set
  EXPECT_EQ(std::string("bbbbbbbbbbbbbbbb\n"), s.Map(kLegend, {0, 1, 16, 2}));
}

TEST(DrawPrimitives, GaugesAndBars) {
  {
    Canvas c(14, 12);
    DrawPercentGauge(c.dc(), {0, 0, 14, 12}, kRed, 100, kBlue, 0, kGreen, FALSE);
    EXPECT_EQ(Rows({"..............", "..............", "..............", "..gggggggggg..", "..grrrrrrrrg..",
                    "..grrrrrrrrg..", "..grrrrrrrrg..", "..gggggggggg..", "..............", "..............",
                    "..............", ".............."}),
              c.Map(kLegend));
    Canvas n(14, 12);
    DrawPercentGauge(n.dc(), {0, 0, 14, 12}, kRed, 0, kBlue, 0, kGreen, TRUE);
    EXPECT_EQ(0, n.Count(kRed, {0, 0, 14, 12}) + n.Count(kBlue, {0, 0, 14, 12}));
    EXPECT_EQ(26, n.Count(kGreen, {0, 0, 14, 12}));  // the outline of the 10 x 5 frame only
  }
  // A row without data gives column 160 the value -1: the range is -1 to 0, no positive maximum.
  CDerivedQuoteCache cache;
  CStringArray ids;
  ids.Add("2330.TW");
  CUIntArray rows;
  rows.Add(0);
  const int field160[] = {160};
  cache.BuildForSymbols(nullptr, ids, field160, 1, rows);
  cache.RecalcColumn160Range();
  ASSERT_EQ(0, cache.GetColumn160Max());
  ASSERT_EQ(-1, cache.GetColumn160Min());
  {
    Canvas c(24, 12);
    DrawValueBar(c.dc(), &cache, {0, 0, 24, 12}, kRed, 0);
    DrawValueBar(c.dc(), &cache, {0, 0, 24, 12}, kRed, -1);  // in range, nothing to scale by
    EXPECT_EQ(0, c.Count(kRed, {0, 0, 24, 12}));
    DrawValueBar(c.dc(), &cache, {0, 0, 24, 12}, kRed, -5);  // below the range: the whole bar and "-"
    EXPECT_GT(c.Count(kRed, {2, 4, 22, 7}), 30);
    EXPECT_EQ(0, c.Count(kRed, {0, 0, 24, 4}) + c.Count(kRed, {0, 7, 24, 12}));
  }
  {
    // Signed bars: an empty change range leaves a positive value above it: background and "+".
    Canvas c(24, 12);
    DrawSignedValueBar(c.dc(), &cache, {0, 0, 24, 12}, kRed, kGreen, 30, kBlue);
    EXPECT_GT(c.Count(kBlue, {2, 4, 22, 7}), 30);
    EXPECT_EQ(0, c.Count(kRed, {0, 0, 24, 12}) + c.Count(kGreen, {0, 0, 24, 12}));
  }
}

TEST(DrawPrimitives, ScalesTextsAndSuffixes) {
  struct Case {
    int value, min, max, lo, hi, want;
  } pixels[] = {{0, 0, 100, 10, 110, 11}, {100, 0, 100, 10, 110, 104}, {1000, 0, 100, 10, 110, 109}, {-50, 0, 100, 10, 110, 10}};
  for (const Case& c : pixels) EXPECT_EQ(c.want, MapValueToPixel(c.value, c.min, c.max, c.lo, 0, c.hi)) << c.value;

  struct Strip {
    const char* in;
    BOOL strip;
    const char* out;
  } strips[] = {{"2330.TW  ", TRUE, "2330"}, {"2330.TW ", FALSE, "2330.TW"}, {"TSE", TRUE, "TSE"}, {".TW", TRUE, ""},
                {"A.B.C", TRUE, "A.B"}};
  for (const Strip& s : strips) {
    CString t = s.in;
    StripExchangeSuffix(&t, s.strip);
    EXPECT_STREQ(s.out, t) << s.in;
  }
  struct Huge {
    double v;
    int mode;
    BOOL two;
    const char* want;
  } huge[] = {{2.5e12, 2, TRUE, "2.50MM"}, {-2.5e12, 2, TRUE, "-2.50MM"}, {3e10, 2, FALSE, "3HM"}, {3e10, 0, FALSE, "3"}};
  for (const Huge& h : huge) {
    double v = h.v;
    CString out;
    FormatHugeValue(&v, &out, h.mode, h.two);
    EXPECT_STREQ(h.want, out) << h.v;
  }
}

TEST(DrawPrimitives, TiledCopiesMatchTheBlockCopyAndGuardsRestore) {
  Canvas src(120, 75), direct(120, 75), tiled(120, 75);
  for (int y = 0; y < 75; y += 5)
    for (int x = 0; x < 120; x += 7) src.dc()->FillSolidRect(x, y, 3, 2, RGB(x * 2, y * 3, 100));
  CopyDCRect(direct.dc(), src.dc(), 0, 0, 120, 75, TRUE);
  CopyDCRect(tiled.dc(), src.dc(), 0, 0, 120, 75, FALSE);
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(direct.At(x, y), tiled.At(x, y)) << x << "," << y;

  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(100, 50, FALSE);
  ASSERT_NE(nullptr, dc);
  EXPECT_EQ(dc, cache.GetMemDC(80, 60, FALSE));
  EXPECT_EQ(100, cache.GetWidth());
  EXPECT_EQ(60, cache.GetHeight());
  cache.GetMemDC(90, 40, FALSE);
  EXPECT_EQ(100, cache.GetWidth());
  cache.GetMemDC(90, 40, TRUE);
  EXPECT_EQ(90, cache.GetWidth());
  EXPECT_EQ(40, cache.GetHeight());

  Canvas c(4, 4);
  CFont a, b;
  ASSERT_TRUE(a.CreatePointFont(90, "Arial"));
  ASSERT_TRUE(b.CreatePointFont(120, "Arial"));
  HGDIOBJ before = ::GetCurrentObject(c.dc()->GetSafeHdc(), OBJ_FONT);
  {
    CFontSelector sel(c.dc(), &a);
    EXPECT_EQ(a.GetSafeHandle(), ::GetCurrentObject(c.dc()->GetSafeHdc(), OBJ_FONT));
    sel.Select(&b);
    EXPECT_EQ(b.GetSafeHandle(), ::GetCurrentObject(c.dc()->GetSafeHdc(), OBJ_FONT));
    sel.Select(nullptr);
    EXPECT_EQ(before, ::GetCurrentObject(c.dc()->GetSafeHdc(), OBJ_FONT));
  }
  EXPECT_EQ(before, ::GetCurrentObject(c.dc()->GetSafeHdc(), OBJ_FONT));
  CFontSelector none(nullptr, &a);  // a guard without a DC does nothing
}

}  // namespace
