// Related-item rows: the short name's cut, the cells of each kind and detail, the price text.
#include "miratholm/tick/CRelatedItemRow.h"

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"

namespace {

// The cut works on bytes of the active code page, so the UTF-8 literals are converted through
// UTF-16 first. A text that does not fit in 64 wide characters gives an empty string.
CString InActiveCodePage(const char* utf8) {
  WCHAR wide[64] = {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 64);
  char out[128] = {};
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide, -1, out, sizeof(out), nullptr, nullptr);
  return CString(out);
}

}  // namespace

TEST(RelatedItemRow, TheShortNameKeepsFourDoubleByteCharacters) {
  const struct {
    const char* text;
    const char* cut;
  } cases[] = {{"中華郵政公司", "中華郵政"}, {"AB中華郵政公司", "AB中華郵政"}, {"中華", "中華"},
               {"中華郵政", "中華郵政"},       {"River Bills", "River Bills"}, {"中A華B郵C政D公", "中A華B郵C政"},
               {"", ""}};
  // The expected cuts depend on which bytes are lead bytes, so the test stops here under another
  // code page.
  ASSERT_EQ(GetACP(), 950u);
  for (const auto& c : cases) EXPECT_EQ(InActiveCodePage(c.cut), CutAfterDoubleByteChars(InActiveCodePage(c.text), 4)) << c.text;
}

TEST(RelatedItemRow, CellsFollowTheKindAndTheDetail) {
  CRelatedItemRow row;
  EXPECT_EQ(1, row.GetKind());
  EXPECT_EQ(static_cast<int>(0x80000000u), row.GetPrice());
  // The value 12.6 shows the rounding of "%.0f": the cells below expect "13".
  row.Set("5850", 12.6, 4800);
  // Names need a key: without one they stay empty.
  row.FillNames(nullptr, TRUE);
  EXPECT_TRUE(row.GetName().IsEmpty());
  CString t[4];
  row.FormatCells(t, TRUE, nullptr);
  EXPECT_EQ(CString("5850"), t[0]);
  EXPECT_EQ(CString("13"), t[3]);
  row.FormatCells(t, FALSE, nullptr);
  EXPECT_EQ(CString("5850"), t[0]);
  EXPECT_EQ(CString("13"), t[1]);
  // The detailed call before filled this cell, so this also checks that FormatCells empties all
  // four.
  EXPECT_TRUE(t[3].IsEmpty());
  row.SetKind(5);
  row.FormatCells(t, FALSE, nullptr);
  EXPECT_TRUE(t[0].IsEmpty());
  EXPECT_EQ(CString("13"), t[1]);
  EXPECT_TRUE(t[2].IsEmpty()) << "no price text without attributes";
  row.Reset();
  EXPECT_EQ(1, row.GetKind());
  EXPECT_TRUE(row.GetCode().IsEmpty());
  EXPECT_EQ(0.0, row.GetValue());
  // A non-empty start proves that the text is cleared and not merely left alone.
  CString price("x");
  row.GetPriceText(price, nullptr);
  EXPECT_TRUE(price.IsEmpty());
}
