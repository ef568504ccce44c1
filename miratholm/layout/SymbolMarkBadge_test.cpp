// Symbol-mark badges: the mark table (labels, scheme colours, tooltips), the badge's place and
// the room it needs, and the odd-lot check without a symbol.
#include "miratholm/layout/SymbolMarkBadge.h"

#include <gtest/gtest.h>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/PageTestFixture.h"
#include "platform/mfc/CDC.h"

namespace pagetest {
namespace {

TEST(SymbolMarks, EachMarkHasItsLabelColoursAndTip) {
  CColorScheme scheme;
  // The '7', '9' row shows that an unknown sub-mark does not disturb a mark; '0' and 0 show that
  // the sub-mark decides when the mark has no row.
  const struct {
    char mark, sub;
    UINT label;
    int back, text;
    UINT tip;  // 0: no badge
  } cases[] = {{'2', '1', 64791, 551, 556, 40112}, {'3', 0, 64793, 553, 558, 40113}, {'7', '9', 64792, 552, 557, 40116},
               {'0', '1', 64790, 554, 559, 64795}, {0, '2', 64790, 555, 560, 64796},    {'0', '3', 0, 0, 0, 0},
               {0, 0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    // The tip starts with text so that a lookup without a result can be seen to empty it.
    CString label, tip = "stale";
    COLORREF back = 1, text = 1;
    const BOOL has = GetSymbolMarkBadge(c.mark, c.sub, &label, &back, &text, &scheme);
    EXPECT_EQ(has != FALSE, c.tip != 0) << c.mark << c.sub;
    EXPECT_EQ(GetSymbolMarkTipText(c.mark, c.sub, &tip) != FALSE, c.tip != 0);
    if (c.tip == 0) {
      EXPECT_TRUE(tip.IsEmpty()) << "the tip is emptied";
      // The label and colours are not compared here, since nothing is promised about them without
      // a badge.
      continue;
    }
    CString wantLabel, wantTip;
    wantLabel.LoadString(c.label);
    wantTip.LoadString(c.tip);
    EXPECT_EQ(label, wantLabel);
    EXPECT_EQ(tip, wantTip);
    EXPECT_EQ(back, scheme.GetColor(c.back));
    EXPECT_EQ(text, scheme.GetColor(c.text));
  }
  // Mark '2' has a badge, so the FALSE can only come from the missing scheme.
  EXPECT_FALSE(GetSymbolMarkBadge('2', 0, nullptr, nullptr, nullptr, nullptr)) << "no scheme";
  EXPECT_FALSE(HasOddLotTradeTime(nullptr));
}

class SymbolMarkDraw : public PageFixture {};

TEST_F(SymbolMarkDraw, BadgesSitAFontHeightPlusEightApartAndNeedRoom) {
  CColorScheme scheme;
  CClientDC screen(&top);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 40));
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  LOGFONT lf{};
  // The negative height checks that the badge uses the absolute value, 20.
  lf.lfHeight = -20;
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  CFont* oldFont = dc.SelectObject(&font);

  CRect area(10, 0, 300, 30);
  DrawSymbolMarkBadge(&dc, &area, '2', 0, &scheme);
  EXPECT_EQ(area.left, 10 + 20 + 8);
  // The second badge starts where the first left the edge: 38 + 28 = 66. Mark '0' has no row, so
  // this is the attention badge.
  DrawSymbolMarkBadge(&dc, &area, '0', '1', &scheme);
  EXPECT_EQ(area.left, 10 + 2 * 28);
  EXPECT_EQ(dc.GetCurrentFont()->m_hObject, font.m_hObject) << "the DC's font is put back";
  // No badge for an unmarked symbol; none where the square does not fit (width below h + 4).
  DrawSymbolMarkBadge(&dc, &area, '0', '0', &scheme);
  EXPECT_EQ(area.left, 66);
  // The square would run from 4 to 24, one pixel past the right edge at 23.
  CRect narrow(0, 0, 23, 30);
  DrawSymbolMarkBadge(&dc, &narrow, '3', 0, &scheme);
  EXPECT_EQ(narrow.left, 0);
  // At width 24 the square just fits. The edge still moves the full 28, so it ends to the right of
  // the area's own right side.
  CRect fits(0, 0, 24, 30);
  DrawSymbolMarkBadge(&dc, &fits, '3', 0, &scheme);
  EXPECT_EQ(fits.left, 28);

  // The font and bitmap are destroyed before the DC, so both must be selected out of it first.
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBitmap);
}

}  // namespace
}  // namespace pagetest
