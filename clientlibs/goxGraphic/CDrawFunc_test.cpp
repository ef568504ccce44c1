/*
 * Draws each shape on a small memory surface, turns the pixels into text and compares that with a
 * picture written in the table. A case therefore checks the pixels that must stay white as well as
 * the drawn ones. The same loop confirms that the background colour survives each call, and a
 * second test covers the filled label box and the mapping of times to columns.
 */
#include "clientlibs/goxGraphic/CDrawFunc.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/mfc_testutil.h"

namespace {

constexpr COLORREF kInk = RGB(200, 0, 0), kFill = RGB(0, 0, 200), kWhite = RGB(255, 255, 255);

// The shared memory surface, white, with a background colour no shape uses; Rows() shows ink as
// '#', the second colour as 'o'.
class Surface {
 public:
  // The background colour is set after the white fill, because FillSolidRect changes it.
  Surface(int w, int h) : w_(w), h_(h), surface_(w, h) {
    surface_.dc()->FillSolidRect(0, 0, w, h, kWhite);
    surface_.dc()->SetBkColor(RGB(1, 2, 3));
  }
  CDC* dc() { return surface_.dc(); }
  std::string Rows() {
    std::string s;
    for (int y = 0; y < h_; y++) {
      for (int x = 0; x < w_; x++) {
        // Any colour other than the three known ones shows as '?', so a stray colour fails the
        // comparison.
        const COLORREF c = surface_.At(x, y);
        s += c == kInk ? '#' : c == kFill ? 'o' : c == kWhite ? '.' : '?';
      }
      // The bar ends a row, so each row takes w + 1 characters.
      s += '|';
    }
    return s;
  }

 private:
  int w_, h_;
  mfctest::MemorySurface surface_;
};

TEST(DrawFunc, ShapesFollowTheirPixelRules) {
  const struct {
    const char* what;
    int w, h;
    // A plain function pointer: the lambdas capture nothing, so each repeats the sizes given in w
    // and h.
    void (*draw)(CDC*);
    // Rows run from the top. In the first K bar, prices 3, 9, 1, 7 on 11 rows put the open on row
    // 7, the close on row 3 and the wick on rows 1 to 9.
    const char* rows;
  } cases[] = {
      {"triangle up 5x3", 5, 3, [](CDC* d) { CDrawFunc::DrawTriangle(d, CRect(0, 0, 5, 3), kInk, TRUE); }, "..#..|.###.|#####|"},
      {"triangle down 5x3", 5, 3, [](CDC* d) { CDrawFunc::DrawTriangle(d, CRect(0, 0, 5, 3), kInk, FALSE); }, "#####|.###.|..#..|"},
      {"triangle 4x4 centred", 4, 4, [](CDC* d) { CDrawFunc::DrawTriangle(d, CRect(0, 0, 4, 4), kInk, TRUE); }, "....|.#..|###.|....|"},
      {"arrow up", 5, 7, [](CDC* d) { CDrawFunc::DrawArrow(d, TRUE, kInk, 0, 0, 5, 5, 7); },
       ".....|..#..|.###.|#####|..#..|..#..|.....|"},
      {"arrow down, even width", 6, 5, [](CDC* d) { CDrawFunc::DrawArrow(d, FALSE, kInk, 0, 0, 6, 5, 5); },
       "..#...|..#...|#####.|.###..|..#...|"},
      {"even", 6, 8, [](CDC* d) { CDrawFunc::DrawEven(d, kInk, 0, 0, 6, 8); }, "......|......|.####.|......|......|.####.|......|......|"},
      {"dashed line", 10, 1, [](CDC* d) { CDrawFunc::DrawArtLine(d, 0, 0, 9, 0, 204, kInk, CLR_NONE); }, "##..##..##|"},
      {"dotted line on back", 5, 1, [](CDC* d) { CDrawFunc::DrawArtLine(d, 4, 0, 0, 0, 170, kInk, kFill); }, "#o#o#|"},
      {"diagonal", 3, 3, [](CDC* d) { CDrawFunc::DrawArtLine(d, 0, 0, 2, 2, 255, kInk, CLR_NONE); }, "#..|.#.|..#|"},
      {"border", 4, 3, [](CDC* d) { CDrawFunc::DrawChartBorder(d, CRect(0, 0, 4, 3), kInk, 1); }, "####|#..#|####|"},
      {"one-pixel bar", 3, 2, [](CDC* d) { CDrawFunc::DrawChartBorder(d, CRect(1, 0, 2, 2), kInk, 1); }, ".#.|.#.|"},
      {"bid bar from the right", 10, 1, [](CDC* d) { CBar::DrawBar(d, CRect(0, 0, 10, 1), 100, 30, kInk, 3); }, ".......###|"},
      {"ask bar from the left", 10, 1, [](CDC* d) { CBar::DrawBar(d, CRect(0, 0, 10, 1), 100, 30, kInk, 2); }, "###.......|"},
      {"bar over the maximum", 4, 1, [](CDC* d) { CBar::DrawBar(d, CRect(0, 0, 4, 1), 10, 99, kInk, 2); }, "####|"},
      {"bar without a value", 4, 1, [](CDC* d) { CBar::DrawBar(d, CRect(0, 0, 4, 1), 10, (int)0x80000000, kInk, 2); }, "....|"},
      {"K bar", 5, 11,
       [](CDC* d) { CKBar::DrawKBar(d, CRect(0, 0, 5, 11), 3, 9, 1, 7, 10, 0, kFill, kInk); },
       ".....|..#..|..#..|#####|#ooo#|#ooo#|#ooo#|#####|..#..|..#..|.....|"},
      {"K bar, open equals close", 5, 5,
       [](CDC* d) { CKBar::DrawKBar(d, CRect(0, 0, 5, 5), 2, 4, 0, 2, 4, 0, kFill, kInk); }, "..#..|..#..|#####|..#..|..#..|"},
      {"K bar without a price", 3, 3,
       [](CDC* d) { CKBar::DrawKBar(d, CRect(0, 0, 3, 3), (int)0x80000000, 2, 0, 1, 2, 0, kFill, kInk); }, "...|...|...|"},
  };
  for (const auto& c : cases) {
    // A new surface for each case, so no pixels carry over.
    Surface s(c.w, c.h);
    c.draw(s.dc());
    EXPECT_EQ(s.Rows(), c.rows) << c.what;
    EXPECT_EQ(s.dc()->GetBkColor(), RGB(1, 2, 3)) << c.what << ": the context is left as it was";
  }
}

TEST(DrawFunc, IconTextAndMinuteMapping) {
  Surface s(20, 12);
  // An empty label leaves the filled box alone, so the expected rows do not depend on a font.
  CDrawFunc::DrawTextICON(s.dc(), CRect(2, 1, 18, 11), "", kFill, kInk);
  std::string rows = s.Rows();
  EXPECT_EQ(rows.substr(0, 21), "....................|");
  // Offset 21 is the start of row 1, as 20 columns and the bar make up row 0.
  EXPECT_EQ(rows.substr(21, 21), "..oooooooooooooooo..|");

  const CRect r(100, 0, 202, 10);  // 100 pixels between the edges
  const int open = 9 * 3600, close = 13 * 3600 + 30 * 60;
  // The divisor is 16200 + 5 = 16205. The close gives 100 * 16200 / 16205 = 99, so 101 + 99 = 200.
  // Ten minutes before the open gives 98, raised to 100; an hour after the close gives 223, cut to
  // 201.
  const struct {
    int t, x;
  } cases[] = {{open, 101}, {open - 600, 100}, {close, 200}, {close + 3600, 201}, {open + (close - open + 5) / 2, 150}};
  for (const auto& c : cases) EXPECT_EQ(CDrawFunc::MapMinuteX(r, c.t, open, close), c.x) << c.t;
}

}  // namespace
