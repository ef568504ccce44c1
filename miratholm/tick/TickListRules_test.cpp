// The time-and-sales lists' shared rules: where the view stands after new rows (it follows the
// end only while the user had it in view), where a scroll request takes it, and the colours of a
// deal's price and volume.
#include "miratholm/tick/TickListRules.h"

#include <gtest/gtest.h>

#include "miratholm/tick/TickQuoteFields.h"

namespace {
SCROLLINFO Info(int pos, int page, int max) {
  SCROLLINFO si = {};
  si.nMin = 0;
  si.nMax = max;
  si.nPage = static_cast<UINT>(page);
  si.nPos = pos;
  // A track position that differs from every starting position below, so a thumb step can reach 7
  // only by reading it.
  si.nTrackPos = 7;
  return si;
}
}  // namespace

TEST(TickListRules, TheViewFollowsTheEndOnlyWhileItWasThere) {
  struct Case {
    const char* what;
    int reason, pos, page, max, newest, want;
  };
  // The old range is 0 to 40 with a page of 10. Position 31 shows row 40 and so counts as the end,
  // while 20 does not. The new last page starts at 45.
  const Case cases[] = {
      {"another symbol: the last page", 1, 3, 10, 40, 45, 45},
      {"a redraw at once: the last page", 5, 3, 10, 40, 45, 45},
      {"new rows while at the end", 3, 31, 10, 40, 45, 45},
      {"new rows while scrolled up", 3, 20, 10, 40, 45, 20},
      {"no range yet", 4, 0, 0, 0, 45, 45},
      {"past the newest page already", 2, 46, 10, 40, 45, 45},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TickListScrollPos(c.reason, Info(c.pos, c.page, c.max), c.newest), c.want) << c.what;

  // The last page starts at 40 - 10 + 1 = 31. A page down from 25 would reach 34 and is held
  // there, and a line up from 0 stays at 0. SB_ENDSCROLL moves nothing.
  const struct {
    UINT code;
    int pos, want;
  } steps[] = {{SB_LINEUP, 5, 4},    {SB_LINEUP, 0, 0},        {SB_LINEDOWN, 30, 31}, {SB_LINEDOWN, 31, 31},
               {SB_PAGEUP, 20, 11},  {SB_PAGEDOWN, 20, 29},    {SB_PAGEDOWN, 25, 31}, {SB_THUMBTRACK, 20, 7},
               {SB_ENDSCROLL, 20, 20}};
  for (const auto& s : steps) EXPECT_EQ(TickListScrollTarget(Info(s.pos, 10, 40), s.code), s.want) << s.code << " " << s.pos;
}

TEST(TickListRules, PriceAndVolumeColours) {
  const long none = kTickQuoteNoValue;
  struct Case {
    long price, up, down, reference;
    int color, back;
  };
  // The flat rows cover three separate reasons: a price equal to the reference, a missing
  // reference and a reference of 0.
  const Case cases[] = {{110, 110, 90, 100, kTqUpLimitText, kTqUpLimitBack}, {90, 110, 90, 100, kTqDownLimitText, kTqDownLimitBack},
                        {105, 110, 90, 100, kTqUp, 0},  {95, none, none, 100, kTqDown, 0},
                        {100, 110, 90, 100, kTqFlat, 0}, {105, 110, 90, none, kTqFlat, 0},
                        {105, 110, 90, 0, kTqFlat, 0}};
  for (const Case& c : cases) {
    // Starting at -1 shows that the background of 0 was really written.
    int color = -1, back = -1;
    TickPriceColours(c.price, c.up, c.down, c.reference, &color, &back);
    EXPECT_EQ(color, c.color) << c.price << " " << c.reference;
    EXPECT_EQ(back, c.back) << c.price << " " << c.reference;
  }
  // In these four checks the side contradicts the price move, so taking the wrong branch for the
  // symbol type would give the opposite colour.
  EXPECT_EQ(TickVolumeColour(3, 101, 100, '1'), kTqUp) << "a future: the price against the previous deal's";
  EXPECT_EQ(TickVolumeColour(3, 99, 100, '2'), kTqDown);
  EXPECT_EQ(TickVolumeColour(1, 101, 100, '1'), kTqDown) << "a stock: the deal's side";
  EXPECT_EQ(TickVolumeColour(1, 99, 100, '2'), kTqUp);
  // No side leaves a stock's volume flat, although its price fell.
  EXPECT_EQ(TickVolumeColour(1, 99, 100, 0), kTqFlat);
}
