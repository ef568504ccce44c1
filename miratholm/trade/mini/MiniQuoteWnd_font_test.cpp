// The mini quote window's own settings start one step below the program's default font size,
// stepping through the font size table.
#include <gtest/gtest.h>

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/mini/MiniQuoteWnd.h"

namespace {

struct FontHost : IPaintHost {
  int size = 0;
  int GetDefaultFontSize() override { return size; }
};

TEST(MiniQuoteFont, StartsOneTableStepBelowTheDefaultSize) {
  struct Case {
    int defaultSize, expected;
  } const cases[] = {{13, 12}, {18, 16}, {20, 18}, {10, 10}};
  FontHost host;
  SetPaintHost(&host);
  for (const Case& c : cases) {
    host.size = c.defaultSize;
    CMiniTradeQuoteWnd wnd;
    EXPECT_EQ(wnd.GetTickModeData()->GetFontSize(), c.expected) << c.defaultSize;
  }
  SetPaintHost(nullptr);
}

}  // namespace
