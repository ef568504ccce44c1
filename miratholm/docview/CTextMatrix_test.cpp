// The text matrix: fills with their defaults, the fitting rule, column widths by content and
// the rows drawn inside the area.
#include "miratholm/docview/CTextMatrix.h"

#include <gtest/gtest.h>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/user/user_testutil.h"

namespace {

class TextMatrix : public usertest::UserTest {};

TEST(TextMatrixFit, NarrowCellsShowTwoDotsOneDotOrNothing) {
  // W = 16, D = 8.
  const struct {
    int text, cell;
    const char* shown;
  } cases[] = {{20, 25, "abc"}, {20, 24, ".."}, {20, 17, ".."}, {20, 16, "."}, {20, 8, "."}, {20, 7, ""},
               {8, 9, "abc"},   {8, 8, "."},    {8, 4, "."},    {8, 3, ""}};
  for (const auto& c : cases) EXPECT_EQ(CTextMatrix::FitText("abc", c.text, c.cell, 16, 8), c.shown) << c.text << "/" << c.cell;
  EXPECT_EQ(CTextMatrix::FitText("", 20, 1, 16, 8), "");
}

TEST_F(TextMatrix, ShortSourcesTakeDefaultsAndColumnsAreSizedByTheirLongestText) {
  CClientDC screen(nullptr);
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "MS Shell Dlg"));
  CTextMatrix m;
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 400, 100));
  CBitmap* old = mem.SelectObject(&bmp);
  m.SetFonts(&font, &font);
  m.SetDimensions(2, 3);
  CStringArray none;
  m.SetCellTexts(&none);
  EXPECT_FALSE(m.Draw(&mem, CRect(0, 0, 400, 100))) << "no texts, nothing drawn";
  CStringArray texts;
  for (const char* t : {"C", "P", "Strike price", "18000", "", ""}) texts.Add(t);
  m.SetCellTexts(&texts);
  m.SetCellFonts(nullptr, FALSE);
  CArray<COLORREF, COLORREF> colors;
  colors.Add(RGB(255, 0, 0));
  m.SetCellColors(&colors, FALSE);
  m.SetCellFormats(nullptr, FALSE);
  EXPECT_EQ(m.GetCellCount(), 6);
  ASSERT_TRUE(m.Draw(&mem, CRect(10, 0, 400, 100)));
  const auto& cols = m.GetCellColumns();
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].left, 10);
  EXPECT_EQ(cols[1].left, cols[0].right);
  EXPECT_GT(cols[1].Width(), cols[0].Width()) << "sized by the longest text";
  // The spare width is shared over the two columns with text, and the empty one gets a share
  // as well (it may reach past the area; drawing stops there).
  const int share = cols[2].Width();
  EXPECT_GT(share, 0);
  EXPECT_NEAR(cols[1].right, 400, 2) << "the columns with text fill the area";
  mem.SelectObject(old);

  CTextMatrix noFont;
  noFont.SetDimensions(2, 2);
  noFont.SetCellFonts(nullptr, FALSE);
  CStringArray some;
  some.Add("x");
  noFont.SetCellTexts(&some);
  EXPECT_EQ(noFont.GetCellCount(), 4) << "a short text list is padded with empty texts";
  EXPECT_TRUE(noFont.Draw(&screen, CRect(0, 0, 100, 100))) << "without fonts nothing is drawn, nothing read past a list";
}

}  // namespace
