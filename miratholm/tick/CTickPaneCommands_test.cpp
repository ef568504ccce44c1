// The command states of the tick pane.
#include <gtest/gtest.h>

#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// Adding the symbol to a list is always offered (the command needs the key, the item does not);
// its second entry point needs the key.
TEST_F(TickPaneTest, AddingToAListIsAlwaysOffered) {
  for (const char* symbol : {"2330.TW", "NONE.XX"}) {
    SCOPED_TRACE(symbol);
    Open(2, 800, 500, [symbol](CTickModeData& s) { s.SetSymbolID(symbol, TRUE, FALSE); });
    const bool key = pane_->GetStockKey() != nullptr;
    EXPECT_EQ(symbol[0] == '2', key);
    BOOL enabled = FALSE, checked = TRUE;
    ASSERT_TRUE(pane_->GetCommandState(6118, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    ASSERT_TRUE(pane_->GetCommandState(6123, &enabled, &checked));
    EXPECT_EQ(key, enabled != FALSE);
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}
