/*
 * Table-driven checks of how quote values become text and how that text is fitted into a cell. The
 * value tests compare exact strings for chosen mixes of type, sub type, field, reference and
 * scale. The fitting tests use a made-up font with a fixed width per byte, so expected cuts can be
 * worked out by hand and do not depend on installed fonts.
 */
#include "miratholm/docview/QuoteValueFormat.h"

#include <gtest/gtest.h>

#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"
#include "platform/user/winuser.h"

namespace {

TEST(QuoteValueFormat, FineTextsHaveOneDecimalMore) {
  // The unit of a value depends on the row. For the price rows it is a ten-thousandth, so 1234500
  // / 10000 gives 123.45. For type 15 with sub type 1 it is 149999999 / 100000000 = 1.49999999,
  // which rounds up to 1.5000.
  const struct {
    int type, sub, field, reference, scale;
    double value;
    const char* text;
  } cases[] = {
      {2, 0, 72, 0, 1, 1234500, "123.45"},  // a two-decimal price field
      {2, 0, 163, 0, 1, 1234500, "123.450"},
      {3, 0, 51, 30000, 1, 1234500, "123.45000"},
      {3, 0, 51, 30001, 1, 1234500, "123.450"},
      {2, 0, 51, 0, 1, 1234500, "123.450"},  // field 51 is special for types 3 and 4 only
      {4, 0, 9, 0, 1, 0, "0"},
      {15, 1, 9, 10, 1, 149999999, "1.5000"},
      {15, 1, 9, 1000000000, 1, 149999999, "1.500"},
      {15, 2, 9, 0, 1, -1, "0.0"},
      {15, 7, 9, 0, 1, 2500000, "2.50M"},
      {15, 1, 9, 0, 1, -2147483648.0, "--"},
      {16, 1, 9, 0, 1, 12, "12.0"},
      {16, 2, 9, 0, 1, 15000, "15K"},
      {17, 0, 9, 0, 1, 0, "0"},
      {17, 0, 9, 0, 2, 5, "10.0"},
      {31, 0, 9, 0, 1, -5, "--"},
      {32, 0, 9, 0, 1, 3000000, "3"},
      {12, 0, 22, 0, 1, 7, "7.0"},
      {1, 0, 9, 0, 1, 42, "42.0"},
  };
  for (const auto& c : cases) {
    // The preset text shows that the function replaces what the string held; appending, or leaving
    // it alone, would fail the comparison.
    CString out = "preset";
    FormatQuoteFieldValueFine("2330", c.type, c.sub, &out, c.value, c.field, c.reference, c.scale);
    EXPECT_STREQ(out, c.text) << c.type << "/" << c.sub << " field " << c.field << " value " << c.value;
  }
}

TEST(QuoteValueFormat, TextFieldsAndDisplayCodes) {
  EXPECT_TRUE(IsQuoteTextField(1));
  EXPECT_TRUE(IsQuoteTextField(393));
  EXPECT_FALSE(IsQuoteTextField(72));
  const struct {
    const char* in;
    const char* out;
  } codes[] = {{"2330.TW  ", "2330"}, {"A.B.C", "A.B"}, {".TW", ""}, {"2330", "2330"}};
  for (const auto& c : codes) {
    CString text = c.in;
    GetSymbolDisplayCode(&text, TRUE);  // no stock manager: the text's own '.'
    EXPECT_STREQ(text, c.out) << c.in;
  }
  // Two entries make index 2 the first one out of range, and the output must then keep its old
  // text.
  std::vector<CString> list = {"1101.TW", "2330.TW"};
  CString out = "kept";
  GetListSymbolDisplayCode(&out, list, 2, FALSE);
  EXPECT_STREQ(out, "kept");
  GetListSymbolDisplayCode(&out, list, 1, FALSE);
  EXPECT_STREQ(out, "2330");
}

// Ten pixels a byte.
class FixedFont : public CFontRef {
 public:
  CFont* GetFont() override { return nullptr; }
  // The DC is ignored, so a width is simply the byte count times ten.
  CSize CalcTextSize(CDC*, const CString& text) override { return CSize(text.GetLength() * 10, 12); }
  CSize CalcTextSizeCached(CDC* dc, const CString& text) override { return CalcTextSize(dc, text); }
};

TEST(QuoteValueFormat, FittingKeepsTheEndBehindAnEllipsis) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  FixedFont font;
  CString text = "ABCDEFGHIJ";  // 100 pixels
  // Sixty pixels hold six bytes: three go to the dots, which leaves room for the last three
  // letters.
  FitTextWithLeadingEllipsis(&dc, &font, &text, RECT{0, 0, 60, 10});
  EXPECT_STREQ(text, "...HIJ");
  text = "ABC";
  FitTextWithLeadingEllipsis(&dc, &font, &text, RECT{0, 0, 60, 10});
  EXPECT_STREQ(text, "ABC");

  // 99 is neither 0 nor DT_RIGHT, so the check below proves that the format was written.
  UINT format = 99;
  text = "123.45";
  FitQuoteCellText(&dc, &font, &text, &format, RECT{0, 0, 80, 10}, 72);
  EXPECT_EQ(format, (UINT)DT_RIGHT);
  EXPECT_STREQ(text, "123.45");
  FitQuoteCellText(&dc, &font, &text, &format, RECT{0, 0, 5, 10}, 72);  // narrower than "1"
  EXPECT_STREQ(text, "");
  text = "Name";
  FitQuoteCellText(&dc, &font, &text, &format, RECT{0, 0, 100, 10}, 2);
  EXPECT_EQ(format, 0u);
  EXPECT_STREQ(text, "Name");
  FitQuoteCellText(&dc, &font, &text, &format, RECT{0, 0, 20, 10}, 2);  // narrower than "..."
  EXPECT_STREQ(text, "");
}

}  // namespace
