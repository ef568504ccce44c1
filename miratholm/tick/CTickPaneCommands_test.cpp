// The command states of the tick pane.
#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/tick/TickPaneTestRig.h"
#include "platform/mfc/CMenu.h"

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
  // The button: 13 pixels square at the band's inner left, 4 below the inner top.
  const RECT band = pane_->GetBandRect();
  const RECT want{band.left + 4, band.top + 6, band.left + 17, band.top + 19};
  EXPECT_TRUE(CRect(want) == button) << button.left << "," << button.top << " " << button.right << "," << button.bottom;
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

// A symbol of end-of-day data that the companion program shows live: both the pane's menu and
// the symbol text's menu end with the companion's tick and K-line windows, and the pane opens
// them for the main frame's link symbol. Without the bridge, with the companion showing the
// exchange itself, or with live data, neither menu offers them.
TEST_F(TickPaneTest, EndOfDayDataOffersTheCompanionsWindows) {
  struct Source : IQuoteSymbolMenuSource {
    HMENU CreateSymbolMenu(CStockKey*, const CString&) override {
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, 6001, "frame");
      return menu;
    }
  } source;
  Open(2);
  std::vector<CString> opened;
  struct Case {
    BOOL eod, bridge, companionShows, offered;
  } cases[] = {{TRUE, TRUE, FALSE, TRUE}, {TRUE, FALSE, FALSE, FALSE}, {TRUE, TRUE, TRUE, FALSE}, {FALSE, TRUE, FALSE, FALSE}};
  const auto ends = [](CMenu* m) {
    const int n = static_cast<int>(m->GetMenuItemCount());
    return n >= 2 && m->GetMenuItemID(n - 2) == 8041u && m->GetMenuItemID(n - 1) == 8042u;
  };
  SetQuoteSymbolMenuSource(&source);
  for (const Case& c : cases) {
    if (c.eod) CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_EOD);
    else CExchAuthUtil::ClearRights();
    PaneProgramServices services;
    services.companionBridge = [&c] { return c.bridge; };
    services.companionSwitch = [] { return TRUE; };
    services.companionCheckEod = [&c](int) { return c.companionShows; };
    services.linkSymbol = [](CWnd*) { return CString("2330.TW|1,5"); };
    services.companionTick = [&opened](const CString& s) -> BOOL {
      opened.push_back(s);
      return TRUE;
    };
    SetPaneProgramServices(services);
    CMenu pane, symbol;
    CMenu* m = pane_->BuildContextMenu(pane);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(c.offered, ends(m)) << c.eod << c.bridge << c.companionShows;
    ASSERT_TRUE(pane_->BuildSymbolMenu(symbol));
    EXPECT_EQ(c.offered, ends(&symbol)) << c.eod << c.bridge << c.companionShows;
    symbol.DestroyMenu();
  }
  SetQuoteSymbolMenuSource(nullptr);
  pane_->SendMessage(WM_COMMAND, 8041, 0);
  EXPECT_EQ(std::vector<CString>{"2330.TW"}, opened);
  SetPaneProgramServices({});
  CExchAuthUtil::ClearRights();
}

// On the symbol text the menu is the frame's menu of the pane's symbol with the item that adds
// it to a list; it acts on the pane's symbol, whatever a window set before.
TEST_F(TickPaneTest, TheSymbolTextsMenuIsTheFramesWithAddToList) {
  struct Source : IQuoteSymbolMenuSource {
    std::vector<CString> asked;
    HMENU CreateSymbolMenu(CStockKey* key, const CString& symbol) override {
      asked.push_back(key ? symbol : CString("no key"));
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, 8041, "frame");
      return menu;
    }
  } source;
  Open(2);
  CMenu none;
  EXPECT_FALSE(pane_->BuildSymbolMenu(none)) << "no frame menu, no menu";
  SetQuoteSymbolMenuSource(&source);
  pane_->SetMenuSymbol("2317.TW");
  CMenu menu;
  const BOOL built = pane_->BuildSymbolMenu(menu);
  SetQuoteSymbolMenuSource(nullptr);
  ASSERT_TRUE(built);
  EXPECT_EQ((std::vector<CString>{"2330.TW"}), source.asked);
  ASSERT_EQ(2, static_cast<int>(menu.GetMenuItemCount()));
  EXPECT_EQ(8041u, menu.GetMenuItemID(0));
  EXPECT_EQ(6118u, menu.GetMenuItemID(1));
  CString text, add;
  menu.GetMenuString(1, text, MF_BYPOSITION);
  add.LoadString(40031);
  EXPECT_EQ(add, text);
  EXPECT_TRUE(pane_->GetMenuSymbol().IsEmpty());
  menu.DestroyMenu();
}
