#include "platform/gdi/text.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/fontengine.h"
#include "platform/gdi/fontmap.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/textinternal.h"
#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// A white surface with a DC on it; ink is any pixel that is no longer white.
class TextTest : public ::testing::Test {
 protected:
  TextTest() : surface_(200, 100) {
    surface_.Clear(kWhite);
    dc_ = GdiCreateSurfaceDC(&surface_);
    SetBkMode(dc_, TRANSPARENT);
  }
  ~TextTest() override {
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    for (HFONT f : fonts_) DeleteObject(f);
    DeleteDC(dc_);
  }
  HFONT Use(const char* face_utf8, int height, int weight = FW_NORMAL) {
    HFONT f = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, ACP(face_utf8));
    fonts_.push_back(f);
    SelectObject(dc_, f);
    return f;
  }
  void Clear() { surface_.Clear(kWhite); }
  uint32_t Px(int x, int y) const { return surface_.Row(y)[x]; }
  // The surface's top `rows` rows, row by row.
  std::vector<uint32_t> Rows(int rows) const {
    std::vector<uint32_t> px;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 200; ++x) px.push_back(Px(x, y));
    return px;
  }
  // Bounding box of the ink within `area` (whole surface by default); empty when none.
  RECT Ink(RECT area = {0, 0, 200, 100}, int* count = nullptr) const {
    RECT box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (Px(x, y) != kWhite) {
          ++n;
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    if (count) *count = n;
    return n ? box : RECT{0, 0, 0, 0};
  }
  SIZE Extent(const char* s) {
    SIZE z{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc_, s, (int)std::strlen(s), &z));
    return z;
  }
  TEXTMETRICA Metrics() {
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc_, &tm));
    return tm;
  }
  RECT Calc(const char* s, int width, UINT flags) {
    RECT r = {10, 5, 10 + width, 6};
    DrawTextA(dc_, s, -1, &r, flags | DT_CALCRECT);
    return r;
  }

  GdiSurface surface_;
  HDC dc_;
  std::vector<HFONT> fonts_;
};

TEST_F(TextTest, MetricsFollowTheHeightRules) {
  const char* faces[] = {"新細明體", "Arial", "微軟正黑體", "標楷體", "Courier New"};
  for (const char* face : faces) {
    for (int h : {-12, -16, 20}) {
      Use(face, h);
      TEXTMETRICA tm = Metrics();
      EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << face << h;
      if (h < 0) {
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -h) << face << " em size";
      } else {
        EXPECT_EQ(tm.tmHeight, h) << face << " cell height";
      }
      EXPECT_EQ(Extent("Xy").cy, tm.tmHeight);
    }
  }
  // The Ming face has no internal leading, the sans CJK face a lot: callers trim it.
  Use("新細明體", -16);
  EXPECT_EQ(Metrics().tmInternalLeading, 0);
  EXPECT_EQ(Metrics().tmAveCharWidth, 8);
  EXPECT_EQ(Metrics().tmCharSet, CHINESEBIG5_CHARSET);
  Use("微軟正黑體", -16);
  EXPECT_GE(Metrics().tmInternalLeading, 4);
  Use("Arial", -16, FW_BOLD);
  TEXTMETRICA tm = Metrics();
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);  // set means proportional
  Use("Courier New", -16);
  EXPECT_FALSE(Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH);
}

TEST_F(TextTest, FontObjectsAndFaces) {
  HFONT f = Use("標楷體", 20, FW_BOLD);
  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(f, sizeof lf, &lf), (int)sizeof lf);
  EXPECT_EQ(lf.lfHeight, 20);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_STREQ(lf.lfFaceName, ACP("標楷體"));
  EXPECT_EQ(GetObjectA(f, 0, nullptr), (int)sizeof(LOGFONTA));
  // GetTextFace answers the face drawn: a Windows face this machine lacks answers the installed
  // family that stands in for it, a family the machine has answers itself.
  char face[64];
  const int n = GetTextFaceA(dc_, sizeof face, face);
  EXPECT_EQ(n, (int)std::strlen(face) + 1);
  EXPECT_STRNE(face, ACP("標楷體"));
  EXPECT_TRUE(FontEngine::HasFamily(AcpToUtf8(face))) << face;
  if (FontEngine::HasFamily(FontMapLookup("標楷體", GetACP()))) {
    EXPECT_STREQ(face, FontMapLookup("標楷體", GetACP()));
  }
  EXPECT_STREQ(lf.lfFaceName, ACP("標楷體")) << "the font keeps the face asked for";
  for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
    if (!FontEngine::HasFamily(family)) continue;
    Use(family, -12);
    GetTextFaceA(dc_, sizeof face, face);
    EXPECT_STREQ(face, family);
  }
  // An unknown face reports the face drawn in its place.
  Use("No Such Face", -12);
  GetTextFaceA(dc_, sizeof face, face);
  EXPECT_STRNE(face, "No Such Face");
  EXPECT_GT(std::strlen(face), 0u);
  // Without a face name the character set picks the face (the one the table draws it with).
  struct Blank {
    BYTE charset;
    const char* face;
  } blanks[] = {{ANSI_CHARSET, "Arial"}, {CHINESEBIG5_CHARSET, "新細明體"}, {DEFAULT_CHARSET, "新細明體"}, {GB2312_CHARSET, "宋体"}};
  for (const Blank& b : blanks) {
    HFONT h = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, b.charset, 0, 0, 0, 0, "");
    fonts_.push_back(h);
    SelectObject(dc_, h);
    GetTextFaceA(dc_, sizeof face, face);
    const char* drawn = FontMapLookup(b.face, GetACP());
    ASSERT_NE(drawn, nullptr) << b.face;
    if (FontEngine::HasFamily(drawn)) {
      EXPECT_STREQ(face, drawn) << (int)b.charset;
    }
  }
  // A short buffer takes what fits; a face name never ends in half a double-byte character.
  Use("No Such Face", -12);
  char small[4];
  EXPECT_EQ(GetTextFaceA(dc_, sizeof small, small), 4);
  EXPECT_EQ(std::strlen(small), 3u);
  std::string long_name;
  for (int i = 0; i < 16; ++i) long_name += ACP("國");
  HFONT cut = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, long_name.c_str());
  fonts_.push_back(cut);
  ASSERT_EQ(GetObjectA(cut, sizeof lf, &lf), (int)sizeof lf);
  EXPECT_EQ(std::strlen(lf.lfFaceName), 30u);

  // The stock GUI font is the 9-point Ming face; deleting a stock object leaves it alone.
  HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
  ASSERT_NE(gui, nullptr);
  ASSERT_EQ(GetObjectA(gui, sizeof lf, &lf), (int)sizeof lf);
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_STREQ(lf.lfFaceName, ACP("新細明體"));
  EXPECT_TRUE(DeleteObject(gui));
  EXPECT_EQ(GetObjectA(gui, sizeof lf, &lf), (int)sizeof lf);
  EXPECT_EQ(GdiGetStockFont(WHITE_BRUSH), nullptr);
}

TEST_F(TextTest, ChineseInTheMingFaceHasInkAndFullWidthCells) {
  Use("細明體", -16);  // the fixed Ming face: half-width Latin cells
  EXPECT_EQ(Extent(ACP("台積電")).cx, 48);
  EXPECT_EQ(Extent(ACP("AB台")).cx, 32);  // two half-width cells make one double-byte cell
  const char* guo = ACP("國");
  UINT code = ((BYTE)guo[0] << 8) | (BYTE)guo[1];
  INT w[2] = {};
  ASSERT_TRUE(GetCharWidth32A(dc_, code, code, w));
  EXPECT_EQ(w[0], 16);
  ASSERT_TRUE(GetCharWidth32A(dc_, 'A', 'B', w));
  EXPECT_EQ(w[0], 8);
  EXPECT_EQ(w[1], 8);

  // Partial extents and the fit count go by whole characters.
  const char* mixed = ACP("A台B");
  INT dx[4] = {};
  INT fit = -1;
  SIZE z{};
  ASSERT_TRUE(GetTextExtentExPointA(dc_, mixed, 4, 20, &fit, dx, &z));
  EXPECT_EQ(fit, 1);  // "A台" is 24 wide
  EXPECT_EQ(std::vector<INT>(dx, dx + 4), (std::vector<INT>{8, 24, 24, 32}));
  EXPECT_EQ(z.cx, 32);
  GetTextExtentExPointA(dc_, mixed, 4, 24, &fit, nullptr, &z);
  EXPECT_EQ(fit, 3);

  ASSERT_TRUE(TextOutA(dc_, 20, 20, ACP("台積電"), 6));
  int n = 0;
  RECT ink = Ink({0, 0, 200, 100}, &n);
  EXPECT_GT(n, 60);
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 20 + 48);
  EXPECT_GE(ink.right - ink.left, 40);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 36);
  // Each character fills its own cell.
  for (int i = 0; i < 3; ++i) {
    int cell = 0;
    Ink({20 + 16 * i, 20, 36 + 16 * i, 36}, &cell);
    EXPECT_GT(cell, 15) << i;
  }
  // Anti-aliased glyphs have grey edges (at 20 pixels, where the face has no bitmaps);
  // NONANTIALIASED_QUALITY gives pure text colour only.
  auto greys = [&] {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) n += Px(x, y) != kWhite && Px(x, y) != 0;
    return n;
  };
  Clear();
  Use("新細明體", -20);
  TextOutA(dc_, 20, 20, ACP("台積電"), 6);
  EXPECT_GT(greys(), 10);
  Clear();
  HFONT mono = CreateFontA(-20, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, ACP("新細明體"));
  fonts_.push_back(mono);
  SelectObject(dc_, mono);
  TextOutA(dc_, 20, 20, ACP("台積電"), 6);
  Ink({0, 0, 200, 100}, &n);
  EXPECT_GT(n, 40);
  EXPECT_EQ(greys(), 0);
}

// 新細明體 has proportional Latin letters (細明體 fixed ones), and at the sizes its stand-in
// carries embedded bitmaps for (fontconfig allowing) text is drawn crisp from them, Latin
// included, as Windows draws it without font smoothing.
TEST_F(TextTest, ProportionalMingFaceHasProportionalCrispLatin) {
  struct {
    const char* face;
    int height;
    bool proportional;
    bool crisp;
  } cases[] = {
      {"新細明體", -12, true, true},  {"新細明體", -16, true, true},   {"新細明體", -20, true, false},
      {"細明體", -12, false, true},   {"PMingLiU", -12, true, true},  {"Arial", -12, true, false},
  };
  for (const auto& c : cases) {
    Use(c.face, c.height);
    INT w[3] = {};
    ASSERT_TRUE(GetCharWidth32A(dc_, 'i', 'i', &w[0]));
    ASSERT_TRUE(GetCharWidth32A(dc_, 'M', 'M', &w[1]));
    EXPECT_EQ(w[0] < w[1], c.proportional) << c.face << c.height << ": i " << w[0] << ", M " << w[1];
    if (std::string(c.face) != "Arial") {
      const char* guo = ACP("國");
      UINT code = ((BYTE)guo[0] << 8) | (BYTE)guo[1];
      ASSERT_TRUE(GetCharWidth32A(dc_, code, code, &w[2]));
      EXPECT_EQ(w[2], -c.height) << c.face;  // Chinese keeps its full-width cell
    }
    Clear();
    const char* text = ACP("台積電 Quote Wq");
    TextOutA(dc_, 10, 10, text, (int)std::strlen(text));
    int ink = 0, grey = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        ink += Px(x, y) != kWhite;
        grey += Px(x, y) != kWhite && Px(x, y) != 0;
      }
    EXPECT_GT(ink, 40) << c.face << c.height;
    EXPECT_EQ(grey == 0, c.crisp) << c.face << c.height << ": " << grey << " grey pixels";
  }
}

TEST_F(TextTest, TextAlignPlacesTheReferencePoint) {
  Use("Arial", -20);
  TEXTMETRICA tm = Metrics();
  int cx = Extent("HH").cx;
  struct Case {
    UINT align;
    int x, y;
    int left_min, left_max;  // expected ink left
    int base;                // expected baseline (ink bottom, exclusive, of "HH")
  } cases[] = {
      {TA_LEFT | TA_TOP, 50, 20, 50, 53, 20 + tm.tmAscent},
      {TA_RIGHT | TA_BASELINE, 150, 60, 150 - cx, 150 - cx + 3, 60},
      {TA_CENTER | TA_BOTTOM, 100, 90, 100 - cx / 2, 100 - cx / 2 + 3, 90 - tm.tmDescent},
  };
  for (const Case& c : cases) {
    Clear();
    SetTextAlign(dc_, c.align);
    ASSERT_TRUE(TextOutA(dc_, c.x, c.y, "HH", 2));
    RECT ink = Ink();
    EXPECT_GE(ink.left, c.left_min) << c.align;
    EXPECT_LE(ink.left, c.left_max) << c.align;
    EXPECT_LE(ink.right, c.left_min + cx) << c.align;
    EXPECT_NEAR(ink.bottom, c.base, 1) << c.align;
  }
  // TA_UPDATECP: text starts at the current position, which moves past it.
  SetTextAlign(dc_, TA_UPDATECP);
  MoveToEx(dc_, 10, 30, nullptr);
  TextOutA(dc_, 0, 0, "HH", 2);
  TextOutA(dc_, 0, 0, "HH", 2);
  POINT cp;
  GetCurrentPositionEx(dc_, &cp);
  EXPECT_EQ(cp.x, 10 + 2 * cx);
  EXPECT_EQ(cp.y, 30);
}

TEST_F(TextTest, TurnedTextTurnsAboutTheReferencePoint) {
  Use("Arial", -20);
  TEXTMETRICA tm = Metrics();
  int cx = Extent("HHHH").cx;
  SetBkColor(dc_, RGB(0, 0, 255));
  struct Case {
    int escapement, x, y;
    RECT cell;  // the text cell: the reference point is its top-left corner in the text's frame
  } cases[] = {
      {900, 50, 90, {50, 90 - cx, 50 + tm.tmHeight, 90}},     // reads upward
      {2700, 150, 10, {150 - tm.tmHeight, 10, 150, 10 + cx}},  // reads downward
  };
  for (const Case& c : cases) {
    HFONT f = CreateFontA(-20, 0, c.escapement, c.escapement, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    fonts_.push_back(f);
    SelectObject(dc_, f);
    Clear();
    SetBkMode(dc_, TRANSPARENT);
    TextOutA(dc_, c.x, c.y, "HHHH", 4);
    RECT ink = Ink();
    EXPECT_GE(ink.left, c.cell.left) << c.escapement;
    EXPECT_LE(ink.right, c.cell.right) << c.escapement;
    EXPECT_GE(ink.top, c.cell.top - 1) << c.escapement;
    EXPECT_LE(ink.bottom, c.cell.bottom + 1) << c.escapement;
    EXPECT_GT(ink.bottom - ink.top, cx - 4) << c.escapement;
    // The opaque cell turns with the text.
    Clear();
    SetBkMode(dc_, OPAQUE);
    TextOutA(dc_, c.x, c.y, "HHHH", 4);
    RECT box = Ink();
    EXPECT_EQ(std::vector<LONG>({box.left, box.top, box.right, box.bottom}),
              std::vector<LONG>({c.cell.left, c.cell.top, c.cell.right, c.cell.bottom}))
        << c.escapement;
  }
}

TEST_F(TextTest, OpaqueBackgrounds) {
  Use("Arial", -16);
  SetBkColor(dc_, RGB(0, 0, 255));
  SetTextColor(dc_, RGB(255, 0, 0));
  const uint32_t blue = 0x0000FF;
  // ETO_OPAQUE fills the whole rectangle, text or not.
  RECT r = {10, 10, 90, 40};
  ASSERT_TRUE(ExtTextOutA(dc_, 12, 12, ETO_OPAQUE, &r, "ab", 2, nullptr));
  EXPECT_EQ(Px(10, 10), blue);
  EXPECT_EQ(Px(89, 39), blue);
  EXPECT_EQ(Px(90, 39), kWhite);
  EXPECT_EQ(Px(89, 40), kWhite);
  EXPECT_EQ(Px(9, 10), kWhite);
  // Without text (a solid fill) the same rectangle, through the DC's mapping; the text's place
  // does not matter, nor the background mode.
  for (const char* text : {static_cast<const char*>(nullptr), ""}) {
    Clear();
    SetViewportOrgEx(dc_, 5, 7, nullptr);
    ASSERT_TRUE(ExtTextOutA(dc_, 300, 300, ETO_OPAQUE, &r, text, 0, nullptr));
    SetViewportOrgEx(dc_, 0, 0, nullptr);
    EXPECT_EQ(Px(15, 17), blue);
    EXPECT_EQ(Px(94, 46), blue);
    EXPECT_EQ(Px(95, 46), kWhite);
    EXPECT_EQ(Px(94, 47), kWhite);
    EXPECT_EQ(Px(14, 17), kWhite);
    ASSERT_TRUE(ExtTextOutA(dc_, 12, 12, 0, &r, text, 0, nullptr));  // no ETO_OPAQUE: nothing
    EXPECT_EQ(Px(10, 10), kWhite);
  }
  SetLastError(0);
  EXPECT_FALSE(ExtTextOutA(reinterpret_cast<HDC>(static_cast<uintptr_t>(0x7777)), 0, 0, ETO_OPAQUE, &r, nullptr, 0,
                           nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // An opaque background mode fills exactly the text cell.
  Clear();
  SetBkMode(dc_, OPAQUE);
  SIZE z = Extent("ab");
  TextOutA(dc_, 100, 50, "ab", 2);
  EXPECT_EQ(Px(100, 50), blue);
  EXPECT_EQ(Px(100 + z.cx - 1, 50 + z.cy - 1), blue);
  EXPECT_EQ(Px(100 + z.cx, 50), kWhite);
  EXPECT_EQ(Px(100, 50 + z.cy), kWhite);
  EXPECT_EQ(Px(99, 50), kWhite);
}

TEST_F(TextTest, TextStaysInsideTheClip) {
  Use("Arial", -16);
  const char* s = "WWWWWWWWWWWWWWWW";
  IntersectClipRect(dc_, 0, 0, 60, 100);
  TextOutA(dc_, 10, 10, s, 16);
  RECT ink = Ink();
  EXPECT_EQ(ink.right, 60);
  EXPECT_EQ(ink.left, 10);
  SelectClipRgn(dc_, nullptr);
  // Clipping cuts the ink without changing it, wherever the clip edge falls within a glyph.
  SetTextColor(dc_, RGB(200, 30, 90));
  for (int edge : {33, 34, 35, 36}) {
    Clear();
    TextOutA(dc_, 10, 40, s, 16);
    std::vector<uint32_t> whole;
    for (int y = 40; y < 60; ++y)
      for (int x = edge; x < 90; ++x) whole.push_back(Px(x, y));
    Clear();
    IntersectClipRect(dc_, edge, 0, 90, 100);
    TextOutA(dc_, 10, 40, s, 16);
    SelectClipRgn(dc_, nullptr);
    std::vector<uint32_t> cut;
    for (int y = 40; y < 60; ++y)
      for (int x = edge; x < 90; ++x) cut.push_back(Px(x, y));
    EXPECT_EQ(cut, whole) << edge;
    RECT ink = Ink();
    EXPECT_EQ(ink.left, edge);
    EXPECT_EQ(ink.right, 90);
  }
  SetTextColor(dc_, RGB(0, 0, 0));
  // ETO_CLIPPED keeps the ink in the rectangle as well.
  Clear();
  RECT r = {30, 12, 70, 20};
  ExtTextOutA(dc_, 10, 10, ETO_CLIPPED, &r, s, 16, nullptr);
  ink = Ink();
  EXPECT_GE(ink.left, 30);
  EXPECT_LE(ink.right, 70);
  EXPECT_GE(ink.top, 12);
  EXPECT_LE(ink.bottom, 20);
  EXPECT_GT(ink.right - ink.left, 30);
  // DrawText clips to its rectangle unless told not to.
  Clear();
  RECT d = {10, 10, 50, 40};
  DrawTextA(dc_, s, -1, &d, DT_SINGLELINE);
  EXPECT_LE(Ink().right, 50);
  Clear();
  DrawTextA(dc_, s, -1, &d, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink().right, 100);
}

// A text drawn again (a grid's cells, repainted) is blended from what its first drawing learnt;
// the pixels are the same as the first time, in every clip, for glyphs that touch or overlap too.
TEST_F(TextTest, TextDrawnAgainLeavesTheSamePixels) {
  struct Case {
    const char* face;
    int height;
    bool italic;
    int clip;  // 0 none, 1 a rectangle through the text, 2 an ellipse
    const char* text;
  } cases[] = {
      {"新細明體", -16, false, 0, "台積電 1,085.00 +1.40% q1"},
      {"新細明體", -16, false, 1, "鴻海 203.50 -2.50 q2"},
      {"Arial", -15, false, 2, "WAVE fifty ffi 45,210 q3"},
      {"Arial", -18, true, 0, "ffffjjjj AVAW Tyyy q4"},
      {"Courier New", -13, true, 2, "mmmm //// \\\\ q5"},
  };
  for (const Case& c : cases) {
    HFONT f = CreateFontA(c.height, 0, 0, 0, FW_NORMAL, c.italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, ACP(c.face));
    fonts_.push_back(f);
    SelectObject(dc_, f);
    SetTextColor(dc_, RGB(200, 30, 90));
    const std::string t = ACP(c.text);
    std::vector<uint32_t> first;
    for (int round = 0; round < 3; ++round) {
      Clear();
      if (c.clip == 1) IntersectClipRect(dc_, 37, 0, 141, 100);
      if (c.clip == 2) {
        HRGN r = CreateEllipticRgn(20, 5, 180, 60);
        SelectClipRgn(dc_, r);
        DeleteObject(r);
      }
      TextOutA(dc_, 6, 20, t.c_str(), (int)t.size());
      RECT cell = {0, 40, 190, 70};
      DrawTextA(dc_, t.c_str(), (int)t.size(), &cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
      SelectClipRgn(dc_, nullptr);
      const std::vector<uint32_t> px = Rows(100);
      if (round == 0) {
        int ink = 0;
        Ink(RECT{0, 0, 200, 100}, &ink);
        EXPECT_GT(ink, 50) << c.text;
        first = px;
      } else {
        EXPECT_EQ(px, first) << c.text << " round " << round;
      }
    }
  }
}

// Live prices that come back once (composed at their second drawing) do not pile up in the font's
// run cache over a session: the composed runs not drawn again since the last sweep go, while a
// page's texts drawn again and again stay.
TEST_F(TextTest, RunsOfPassingTextsAreLetGoAndAPagesTextsStay) {
  Use("Arial", -27);  // a size no other test draws at: the realisation (and its runs) is this test's
  auto counts = [this] {
    std::lock_guard<std::mutex> lock(FontEngine::Mutex());
    FontInstance* font = TextRealize(GdiGetDC(dc_));
    return font ? TextRunCacheOf(font) : TextRunCacheCounts{};
  };
  auto draw = [this](const std::string& t) { TextOutA(dc_, 4, 10, t.c_str(), (int)t.size()); };
  const size_t before = counts().composed;
  std::vector<std::string> page;
  for (int i = 0; i < 300; ++i) page.push_back("page " + std::to_string(1000 + i));
  for (int round = 0; round < 2; ++round)
    for (const std::string& t : page) draw(t);
  ASSERT_EQ(counts().composed, before + page.size());
  size_t most = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string price = std::to_string(40000 + i) + ".50";
    draw(price);
    draw(price);
    if (i % 500 == 0)
      for (const std::string& t : page) draw(t);
    most = std::max(most, counts().composed);
  }
  EXPECT_LE(most, 1024u);
  // The page drawn again adds no run: every one of its texts is still kept.
  const size_t runs = counts().runs;
  for (const std::string& t : page) draw(t);
  EXPECT_EQ(counts().runs, runs);
}

// A text drawn again over its background takes the pixels it was blended to there before; where
// the destination is not that background (a stripe, single pixels, another row's colour, another
// ink) the pixels are still what blending gives. The reference is the same text drawn through a
// clip that is not one rectangle (which blends without keeping pixels), on the same destination.
TEST_F(TextTest, TextDrawnAgainOverItsBackgroundLeavesTheBlendedPixels) {
  Use("Arial", -16);
  const std::string t = ACP("1,085.00 +1.40%");
  struct Look {
    uint32_t background;
    COLORREF ink;
    int stripe;  // 0 none, 1 a 3-pixel column through the text, 2 scattered pixels, 3 a column
                 // through the text's last pixels
  };
  const Look looks[] = {{kWhite, RGB(200, 30, 90), 0},    {0x202020, RGB(200, 30, 90), 0},
                        {kWhite, RGB(0, 160, 0), 0},      {0x202020, RGB(255, 255, 0), 0},
                        {kWhite, RGB(200, 30, 90), 1},    {0x202020, RGB(0, 160, 0), 2},
                        {0x102030, RGB(255, 255, 255), 0}, {kWhite, RGB(200, 30, 90), 3},
                        {0x202020, RGB(0, 160, 0), 3}};
  auto paint = [&](const Look& l, bool reference) {
    surface_.Clear(l.background);
    if (l.stripe == 1)
      for (int y = 0; y < 100; ++y)
        for (int x = 40; x < 43; ++x) surface_.Row(y)[x] = 0x00FF00;
    if (l.stripe == 2)
      for (int y = 0; y < 100; y += 3)
        for (int x = y % 7; x < 200; x += 11) surface_.Row(y)[x] = 0x0000FF;
    if (l.stripe == 3)
      for (int y = 0; y < 100; ++y)
        for (int x = 183; x < 189; x += 2) surface_.Row(y)[x] = 0x00FF00;
    if (reference) {
      HRGN all = CreateRectRgn(0, 0, 200, 100), notch = CreateRectRgn(199, 99, 200, 100);
      CombineRgn(all, all, notch, RGN_DIFF);
      SelectClipRgn(dc_, all);
      DeleteObject(all);
      DeleteObject(notch);
    }
    SetTextColor(dc_, l.ink);
    RECT cell = {0, 10, 190, 40};
    DrawTextA(dc_, t.c_str(), (int)t.size(), &cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    SelectClipRgn(dc_, nullptr);
    return Rows(50);
  };
  // Twice over, so that the looks' kept pixels are taken, replaced (more looks than a run keeps)
  // and made again.
  for (int pass = 0; pass < 2; ++pass)
    for (const Look& l : looks)
      for (int round = 0; round < 3; ++round)
        ASSERT_EQ(paint(l, false), paint(l, true)) << "pass " << pass << " look " << (&l - looks) << " round " << round;
  // More texts than the kept pixels' bound holds (a busy grid's prices): what is kept goes and
  // is made again, and every text still comes out as blending gives it.
  SetTextColor(dc_, RGB(200, 30, 90));
  for (int i = 0; i < 1500; ++i) {
    const std::string price = std::to_string(100000 + i * 7) + ".25 +" + std::to_string(i % 97) + ".5%";
    for (int round = 0; round < 3; ++round) {
      surface_.Clear(round % 2 ? kWhite : 0x202020);
      RECT cell = {0, 10, 190, 40};
      DrawTextA(dc_, price.c_str(), (int)price.size(), &cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
  }
  for (const Look& l : looks) ASSERT_EQ(paint(l, false), paint(l, true)) << "after many texts, look " << (&l - looks);
}

TEST_F(TextTest, DrawTextAlignsSingleLines) {
  Use("Arial", -16);
  TEXTMETRICA tm = Metrics();
  SIZE z = Extent("Hello");
  const RECT rc = {20, 10, 180, 60};
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  struct Case {
    UINT flags;
    int x, y, ret;
  } cases[] = {
      {DT_LEFT | DT_TOP, rc.left, rc.top, tm.tmHeight},
      {DT_CENTER | DT_TOP, rc.left + (w - z.cx) / 2, rc.top, tm.tmHeight},
      {DT_RIGHT | DT_TOP, rc.right - z.cx, rc.top, tm.tmHeight},
      {DT_LEFT | DT_VCENTER, rc.left, rc.top + (h - tm.tmHeight) / 2, (h - tm.tmHeight) / 2 + tm.tmHeight},
      {DT_CENTER | DT_VCENTER, rc.left + (w - z.cx) / 2, rc.top + (h - tm.tmHeight) / 2,
       (h - tm.tmHeight) / 2 + tm.tmHeight},
      {DT_RIGHT | DT_BOTTOM, rc.right - z.cx, rc.bottom - tm.tmHeight, h},
      // Both vertical flags: centring wins.
      {DT_VCENTER | DT_BOTTOM, rc.left, rc.top + (h - tm.tmHeight) / 2, (h - tm.tmHeight) / 2 + tm.tmHeight},
  };
  for (const Case& c : cases) {
    Clear();
    RECT r = rc;
    EXPECT_EQ(DrawTextA(dc_, "Hello", -1, &r, c.flags | DT_SINGLELINE), c.ret) << c.flags;
    RECT ink = Ink();
    EXPECT_GE(ink.left, c.x) << c.flags;
    EXPECT_LE(ink.left, c.x + 3) << c.flags;
    EXPECT_LE(ink.right, c.x + z.cx + 1) << c.flags;
    EXPECT_GE(ink.top, c.y) << c.flags;
    EXPECT_NEAR(ink.bottom, c.y + tm.tmAscent, 1) << c.flags;
  }
  // Without DT_SINGLELINE the vertical flags do nothing.
  Clear();
  RECT r = rc;
  DrawTextA(dc_, "Hello", -1, &r, DT_VCENTER);
  EXPECT_LE(Ink().bottom, rc.top + tm.tmAscent + 1);
}

// A single line that needs no layout goes straight to the run painter; the same line with
// DT_EXPANDTABS (it has no tab) takes the general layout. Both give the same pixels and height.
TEST_F(TextTest, SingleLinesWithoutLayoutDrawAsTheGeneralLayoutDoes) {
  HFONT plain = Use("Arial", -16);
  HFONT underlined = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, TRUE, TRUE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  fonts_.push_back(underlined);
  struct Case {
    const char* text;  // UTF-8
    UINT flags;
    bool opaque, underline;
  } cases[] = {
      {"1,085.00", DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, false, false},
      {"1,085.00", DT_SINGLELINE | DT_CENTER | DT_BOTTOM, false, false},
      {"Hello", DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP, true, false},
      {"台積電 2330", DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, false, false},
      {"-0.45%", DT_SINGLELINE | DT_VCENTER | DT_RIGHT, true, true},
      // Wider than the cell: cut by the rectangle, or ended by an ellipsis.
      {"123,456,789.25 +12.5%", DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, false, false},
      {"123,456,789.25 +12.5%", DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS, false, false},
      {"12.5%", DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX, true, false},
      // An & with the prefix on: the general layout underlines the next character.
      {"A&B", DT_SINGLELINE | DT_CENTER, false, false},
  };
  for (const Case& c : cases) {
    SelectObject(dc_, c.underline ? underlined : plain);
    SetBkMode(dc_, c.opaque ? OPAQUE : TRANSPARENT);
    SetBkColor(dc_, RGB(10, 20, 200));
    SetTextColor(dc_, RGB(200, 30, 90));
    const std::string t = ACP(c.text);
    std::vector<uint32_t> px[2];
    int ret[2];
    for (int general = 0; general < 2; ++general) {
      Clear();
      RECT cell = {30, 20, 130, 50};
      ret[general] = DrawTextA(dc_, t.c_str(), (int)t.size(), &cell, c.flags | (general ? DT_EXPANDTABS : 0));
      px[general] = Rows(100);
    }
    EXPECT_EQ(ret[0], ret[1]) << c.text << " " << c.flags;
    EXPECT_EQ(px[0], px[1]) << c.text << " " << c.flags;
    int ink = 0;
    Ink(RECT{0, 0, 200, 100}, &ink);
    EXPECT_GT(ink, 20) << c.text;
  }
  SetBkMode(dc_, TRANSPARENT);
}

TEST_F(TextTest, WordBreakMeasuresLines) {
  Use("Arial", -16);
  int th = Metrics().tmHeight;
  int two = Extent("abcd abcd").cx;
  struct Case {
    const char* text;
    int width;
    UINT flags;
    int lines;
    int right;  // expected width of the measured rectangle
  } cases[] = {
      {"abcd abcd abcd abcd", two, DT_WORDBREAK, 2, two},
      {"abcd abcd abcd abcd", two - 1, DT_WORDBREAK, 4, Extent("abcd").cx},
      {"abcd   abcd", Extent("abcd").cx, DT_WORDBREAK, 2, Extent("abcd").cx},  // blanks at a break vanish
      {"abcdefghijklmnop", 20, DT_WORDBREAK, 1, Extent("abcdefghijklmnop").cx},  // words are not split
      {"ab\ncd\r\nef", 200, 0, 3, Extent("ab").cx},
      {"ab\n", 200, 0, 1, Extent("ab").cx},
      {"abcd abcd", 20, DT_SINGLELINE | DT_WORDBREAK, 1, two},
  };
  for (const Case& c : cases) {
    RECT r = {10, 5, 10 + c.width, 6};
    int ret = DrawTextA(dc_, c.text, -1, &r, c.flags | DT_CALCRECT);
    EXPECT_EQ(ret, c.lines * th) << c.text << " " << c.width;
    EXPECT_EQ(r.bottom - r.top, c.lines * th) << c.text << " " << c.width;
    EXPECT_EQ(r.right - r.left, c.right) << c.text << " " << c.width;
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 5);
  }
  // Chinese wraps between characters, never inside one.
  Use("細明體", -16);
  const char* cjk = ACP("一二三四五六七八");
  RECT r = Calc(cjk, 50, DT_WORDBREAK);
  EXPECT_EQ(r.bottom - r.top, 3 * 16);
  EXPECT_EQ(r.right - r.left, 48);
  r = Calc(cjk, 10, DT_WORDBREAK);
  EXPECT_EQ(r.bottom - r.top, 8 * 16);
  EXPECT_EQ(r.right - r.left, 16);
  r = Calc(ACP("股價 stock 上漲"), 90, DT_WORDBREAK);  // "股價 stock" is 80 wide
  EXPECT_EQ(r.bottom - r.top, 2 * 16);
  EXPECT_EQ(r.right - r.left, 80);
  // Drawn, the wrapped lines stack one cell apart.
  RECT d = {10, 10, 60, 90};
  EXPECT_EQ(DrawTextA(dc_, cjk, -1, &d, DT_WORDBREAK), 3 * 16);
  RECT ink = Ink();
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 10 + 3 * 16);
  EXPECT_GT(ink.bottom, 10 + 2 * 16);
  EXPECT_LE(ink.right, 10 + 48);
}

TEST_F(TextTest, EndEllipsisShortensWhatDoesNotFit) {
  Use("Arial", -16);
  const char* s = "The quick brown fox";
  int dots = Extent("...").cx;
  RECT r = {10, 10, 80, 40};
  DrawTextA(dc_, s, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  RECT ink = Ink();
  EXPECT_LE(ink.right, 80);
  EXPECT_GT(ink.right, 80 - dots - 8);
  // The dots stand on the baseline at the end.
  int n = 0;
  Ink({ink.right - dots, 10, ink.right, 10 + Metrics().tmAscent - 4}, &n);
  EXPECT_EQ(n, 0);
  // A text that fits is left as it is; measuring never shortens.
  Clear();
  DrawTextA(dc_, "fox", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(Ink().right, 10 + Extent("fox").cx + 1);
  EXPECT_EQ(Calc(s, 70, DT_SINGLELINE | DT_END_ELLIPSIS).right, 10 + Extent(s).cx);
  // Double-byte text is cut between characters.
  Clear();
  Use("新細明體", -16);
  RECT c = {10, 10, 80, 40};
  DrawTextA(dc_, ACP("台積電股份有限公司"), -1, &c, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  ink = Ink();
  EXPECT_LE(ink.right, 80);
  int first = 0;
  Ink({10, 10, 26, 30}, &first);
  EXPECT_GT(first, 15);
}

TEST_F(TextTest, PrefixUnderlinesAndNoPrefix) {
  Use("Arial", -16);
  EXPECT_EQ(Calc("&File", 200, DT_SINGLELINE).right - 10, Extent("File").cx);
  EXPECT_EQ(Calc("&File", 200, DT_SINGLELINE | DT_NOPREFIX).right - 10, Extent("&File").cx);
  EXPECT_EQ(Calc("A&&B", 200, DT_SINGLELINE).right - 10, Extent("A&B").cx);
  TEXTMETRICA tm = Metrics();
  int f_width = Extent("F").cx;
  struct Case {
    UINT flags;
    bool underline;
  } cases[] = {{DT_SINGLELINE, true}, {DT_SINGLELINE | DT_HIDEPREFIX, false}, {DT_SINGLELINE | DT_NOPREFIX, false}};
  for (const Case& c : cases) {
    Clear();
    RECT r = {20, 20, 180, 60};
    DrawTextA(dc_, "&File", -1, &r, c.flags);
    int below = 0;
    Ink({20, 20 + tm.tmAscent, 20 + f_width, 20 + tm.tmHeight}, &below);
    EXPECT_EQ(below > 0, c.underline) << c.flags;
  }
}

TEST_F(TextTest, TabsExpandToEightAverageWidths) {
  Use("Arial", -16);
  int ave = Metrics().tmAveCharWidth;
  EXPECT_EQ(Calc("a\tb", 300, DT_SINGLELINE | DT_EXPANDTABS).right - 10, 8 * ave + Extent("b").cx);
  // DT_TABSTOP takes the tab size from the second byte (which then means no other flag).
  RECT r = {10, 10, 190, 40};
  DrawTextA(dc_, "a\tb", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (3 << 8));
  RECT b = Ink({10 + Extent("a").cx + 1, 10, 190, 40});
  EXPECT_GE(b.left, 10 + 3 * ave);
  EXPECT_LE(b.left, 10 + 3 * ave + 2);
}

TEST_F(TextTest, MappingModeScalesText) {
  Use("Arial", -32);
  SIZE big = Extent("Hello");
  SetMapMode(dc_, MM_ANISOTROPIC);
  SetWindowExtEx(dc_, 2, 2, nullptr);
  SetViewportExtEx(dc_, 1, 1, nullptr);
  // A logical 32-pixel font is 16 device pixels; extents come back in logical units.
  TEXTMETRICA tm = Metrics();
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 32);
  EXPECT_NEAR(Extent("Hello").cx, big.cx, big.cx / 20);  // hinting differs a little by size
  TextOutA(dc_, 40, 40, "Hello", 5);
  RECT ink = Ink();
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 20 + big.cx / 2 + 2);
}

TEST_F(TextTest, MarlettButtonsAreDrawn) {
  Use("Marlett", 12);
  RECT r = {40, 40, 56, 55};
  DrawTextA(dc_, "r", 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  int n = 0;
  RECT ink = Ink({0, 0, 200, 100}, &n);
  EXPECT_GT(n, 8);
  EXPECT_NEAR((ink.left + ink.right) / 2, 48, 2);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 47, 2);
}

struct Found {
  std::vector<std::string> names;
  bool all_truetype = true;
};

int CALLBACK Collect(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM lp) {
  auto* f = reinterpret_cast<Found*>(lp);
  f->names.push_back(reinterpret_cast<const ENUMLOGFONTEXA*>(lf)->elfFullName[0]
                         ? (const char*)reinterpret_cast<const ENUMLOGFONTEXA*>(lf)->elfFullName
                         : lf->lfFaceName);
  f->all_truetype = f->all_truetype && (type & TRUETYPE_FONTTYPE);
  return 1;
}

bool Has(const Found& f, const std::string& name) {
  return std::find(f.names.begin(), f.names.end(), name) != f.names.end();
}

TEST_F(TextTest, EnumerationListsFacesAndSkipsVerticalOnes) {
  // Install a face whose family begins with "@", as vertical-writing faces do: a copy of the
  // Ming face renamed while fontconfig scans it.
  std::string templ = (std::filesystem::temp_directory_path() / "textenumXXXXXX").string();
  std::vector<char> dir(templ.begin(), templ.end());
  dir.push_back(0);
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string ming;
  {
    std::lock_guard<std::mutex> lock(FontEngine::Mutex());
    FontEngine::Families();  // fontconfig is up
    FcPattern* p = FcNameParse((const FcChar8*)"AR PL UMing TW");
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, p, &r);
    FcChar8* file = nullptr;
    if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) ming = (const char*)file;
    if (m) FcPatternDestroy(m);
    FcPatternDestroy(p);
  }
  ASSERT_FALSE(ming.empty());
  std::string link = std::string(dir.data()) + "/vertical.ttc";
  ASSERT_EQ(symlink(ming.c_str(), link.c_str()), 0);
  std::string rule =
      "<?xml version=\"1.0\"?><fontconfig><match target=\"scan\"><test name=\"file\"><string>" + link +
      "</string></test><edit name=\"family\" mode=\"assign_replace\"><string>@Vertical Ming</string></edit>"
      "</match></fontconfig>";
  {
    std::lock_guard<std::mutex> lock(FontEngine::Mutex());
    ASSERT_TRUE(FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), (const FcChar8*)rule.c_str(), FcTrue));
    ASSERT_TRUE(FcConfigAppFontAddFile(FcConfigGetCurrent(), (const FcChar8*)link.c_str()));
    FontEngine::ForgetFamilies();
    ASSERT_TRUE(FontEngine::HasFamily("@Vertical Ming"));
  }
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  Found all;
  EXPECT_EQ(EnumFontFamiliesExA(dc_, &lf, Collect, (LPARAM)&all, 0), 1);
  EXPECT_TRUE(all.all_truetype);
  for (const std::string& n : all.names) EXPECT_NE(n[0], '@') << n;
  EXPECT_TRUE(Has(all, ACP("新細明體")));
  EXPECT_TRUE(Has(all, ACP("微軟正黑體")));
  EXPECT_TRUE(Has(all, "Arial"));
  EXPECT_TRUE(Has(all, "AR PL UMing TW"));
  EXPECT_TRUE(Has(all, "Liberation Sans"));
  // A named face lists that face only; a Chinese character set lists the Chinese faces only.
  std::strcpy(lf.lfFaceName, "arial");
  Found one;
  EnumFontFamiliesExA(dc_, &lf, Collect, (LPARAM)&one, 0);
  EXPECT_EQ(one.names, std::vector<std::string>{"Arial"});
  lf.lfFaceName[0] = 0;
  lf.lfCharSet = CHINESEBIG5_CHARSET;
  Found chinese;
  EnumFontFamiliesExA(dc_, &lf, Collect, (LPARAM)&chinese, 0);
  EXPECT_TRUE(Has(chinese, ACP("新細明體")));
  EXPECT_FALSE(Has(chinese, "Arial"));
  unlink(link.c_str());
  rmdir(dir.data());
}

}  // namespace
