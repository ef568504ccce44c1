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

// The pane's menu stays closed over a group entry and over the band's button, which have clicks
// and a menu of their own; elsewhere it opens.
TEST_F(TickPaneTest, NoPaneMenuOverTheGroupBand) {
  src_.SetGroups({QuoteGroupInfo{4, "TWII", "Index", {sym_, other_}}, QuoteGroupInfo{1, "24", "Semis", {sym_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(sym_, 32400, 100500);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetShowGroupInfo(1); });
  ASSERT_TRUE(pane_->IsGroupBandShown());
  const auto& e = pane_->GetGroups().Entries();
  ASSERT_FALSE(e.empty());
  const RECT item = e[0].rcItem, button = pane_->GetGroupButtonRect();
  ASSERT_GT(button.right, button.left);
  const struct {
    POINT at;
    BOOL band;
  } kPoints[] = {{{item.left + 1, (item.top + item.bottom) / 2}, TRUE},
                 {{(button.left + button.right) / 2, (button.top + button.bottom) / 2}, TRUE},
                 {{400, 400}, FALSE}};
  for (const auto& c : kPoints) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    CPoint screen(c.at.x, c.at.y);
    pane_->ClientToScreen(&screen);
    EXPECT_EQ(c.band, pane_->IsOnGroupBand(screen));
  }
}
