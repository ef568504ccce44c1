// The report colour table by style and id.
#include "miratholm/common/style/CReportColorStyle.h"

#include <gtest/gtest.h>

namespace {

// Checks ids inside the table, at its ends and outside its blocks. Ids such as 0, 5, 42, 271 and
// -1 must answer like id 1.
TEST(ReportColorStyle, ColoursByStyleAndId) {
  CReportColorStyle style;
  EXPECT_EQ(1, style.GetStyle());
  struct Case {
    int id;
    COLORREF light, dark;
  };
  const Case cases[] = {
      {17, 0x242424, 0xFFFFFF}, {2, 0xF2F2F1, 0x242424},  {4, 0x00C000, 0x00C000},  {9, 0xFF0000, 0xFCA2FF},
      {46, 0xFF0000, 0xFCA2FF}, {144, 0xD59000, 0xFFFF00}, {196, 0x008C00, 0x0000FF}, {270, 0xFF6633, 0xFF6633},
      {0, 0x000000, 0xFFFFFF},  {5, 0x000000, 0xFFFFFF},   {271, 0x000000, 0xFFFFFF}, {-1, 0x000000, 0xFFFFFF},
      {1, 0x000000, 0xFFFFFF},  {42, 0x000000, 0xFFFFFF},  {43, 0x000000, 0xFFFFFF},
  };
  // 1, 2 and -1 must all give the light column; only 0 gives the dark one.
  for (int s : {1, 2, -1, 0}) {
    style.SetStyle(s);
    for (const Case& c : cases) EXPECT_EQ(s == 0 ? c.dark : c.light, style.GetStyleColor(c.id)) << "style " << s << " id " << c.id;
  }
  // The loop ends on style 0, so the copy must show 0 and not the default 1.
  CReportColorStyle copy = style;
  EXPECT_EQ(0, copy.GetStyle());
}

}  // namespace
