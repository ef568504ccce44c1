// The bid/ask pane's keys: space and backspace step the chart's kind, or with only the table
// shown the space key steps the rows' sampling.
#include "miratholm/panes/modes/CBidAskPaneWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/panes/tools/CBidAskWnds.h"
#include "platform/mfc/CMenu.h"

namespace {

TEST(BidAskPaneKeys, TheSpaceKeyStepsTheSampling) {
  const struct {
    int freq, next;
  } kCases[] = {{105, 101}, {101, 115}, {115, 105}, {1, 105}, {0, 105}};
  for (const auto& c : kCases) EXPECT_EQ(c.next, CBidAskPaneWnd::NextSpaceFrequency(c.freq)) << c.freq;
}

class BidAskKeysTest : public modepane_test::Fixture {};

TEST_F(BidAskKeysTest, SpaceAndBackspaceStepTheChartsKindOrTheTablesSampling) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({7}));
  auto* bidask = dynamic_cast<CBidAskPaneWnd*>(Pane(0));
  ASSERT_TRUE(bidask);
  CBidAskModeData* md = bidask->GetBidAskSettings();
  ASSERT_TRUE(md && bidask->Splitter().GetChart());
  const std::vector<unsigned> ids = md->GetShownChartIDs();
  ASSERT_GE(ids.size(), 3u);
  md->SetType(static_cast<int>(ids[1]) + 1);
  host_page_.modified = -1;
  bidask->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(md->GetType(), static_cast<int>(ids[2]) + 1);
  EXPECT_EQ(host_page_.modified, 1);
  bidask->SendMessage(WM_KEYDOWN, VK_BACK, 0);
  bidask->SendMessage(WM_KEYDOWN, VK_BACK, 0);
  EXPECT_EQ(md->GetType(), static_cast<int>(ids[0]) + 1);
  EXPECT_EQ(host_page_.modified, 2);
  EXPECT_EQ(md->GetFreq(), 105) << "the chart shown, the sampling stays";

  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetShowChart(0); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  Pump();
  ASSERT_FALSE(bidask->Splitter().GetChart());
  ASSERT_TRUE(bidask->Splitter().GetTable());
  const int type = md->GetType();
  for (int want : {101, 115, 105}) {
    bidask->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(md->GetFreq(), want);
    EXPECT_EQ(bidask->StatRows().freq, want);
  }
  bidask->SendMessage(WM_KEYDOWN, VK_BACK, 0);
  EXPECT_EQ(md->GetType(), type) << "no chart, no kind to step";
}

// A whole notch of the wheel over the pane or its table turns the quote table a page; less does
// nothing.
TEST_F(BidAskKeysTest, TheWheelTurnsTheTableAPage) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({7}));
  auto* bidask = dynamic_cast<CBidAskPaneWnd*>(Pane(0));
  ASSERT_TRUE(bidask);
  Play(900);
  bidask->SendMessage(WM_COMMAND, CBidAskPaneWnd::kCmdFreqLast, 0);
  CBidAskQuoteTable* table = bidask->Splitter().GetTable();
  ASSERT_TRUE(table);
  const int n = bidask->BidAskRowCount(), page = table->VisibleRows();
  ASSERT_GT(page, 0);
  ASSERT_GT(n, 3 * page) << "rows enough for pages";
  ASSERT_EQ(table->BottomRow(), n - 1);
  const struct {
    short delta;
    int bottom;
  } kTurns[] = {{60, n - 1}, {120, n - 1 - page}, {240, n - 1 - 2 * page}, {-119, n - 1 - 2 * page}, {-120, n - 1 - page}};
  for (const auto& t : kTurns) {
    bidask->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(t.delta)), 0);
    EXPECT_EQ(t.bottom, table->BottomRow()) << t.delta;
  }
  // The table holding the focus gets the wheel first and leaves it to the pane: a page, too.
  table->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(120)), 0);
  EXPECT_EQ(n - 1 - 2 * page, table->BottomRow());
}

// A linked symbol is taken only when it closes a market group (an index of the market
// statistics); a stock is not for the pane.
TEST_F(BidAskKeysTest, ALinkedSymbolIsTakenOnlyWhenItIsAMarkets) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({7}));
  auto* bidask = dynamic_cast<CBidAskPaneWnd*>(Pane(0));
  ASSERT_TRUE(bidask);
  EXPECT_TRUE(CBidAskModeData::IsMarketSymbol("OTC.TW"));
  EXPECT_FALSE(CBidAskModeData::IsMarketSymbol("2330.TW"));
  EXPECT_FALSE(CBidAskModeData::IsMarketSymbol(""));
  // The page asks the pane before it hands on a symbol linked from another pane.
  const struct {
    const char* symbol;
    BOOL accepted;
  } kLinks[] = {{"OTC.TW", TRUE}, {"OTC.TW|L1", TRUE}, {"FITX*1.TF", TRUE}, {"FITX*2.TF", FALSE},
                {"2330.TW", FALSE}, {"", FALSE}};
  for (const auto& l : kLinks) {
    const CString text(l.symbol);
    EXPECT_EQ(bidask->AcceptsSymbol(&text), l.accepted) << l.symbol;
  }
  host_page_.modified = -1;
  bidask->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("2330.TW"), 0);
  EXPECT_EQ(bidask->GetBidAskSettings()->GetID(), CString("TSE.TW"));
  EXPECT_EQ(host_page_.modified, -1);
  bidask->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("OTC.TW"), 0);
  EXPECT_EQ(bidask->GetBidAskSettings()->GetID(), CString("OTC.TW"));
  EXPECT_EQ(host_page_.modified, 1);
  // A future's near month is a market of its own.
  bidask->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("FITX*1.TF"), 0);
  EXPECT_EQ(bidask->GetBidAskSettings()->GetID(), CString("FITX*1.TF"));
}

// The tab's title names the market of the pane's group before the pane's own title: the market,
// its sectors or the emerging market by the group's place; a symbol of no group, the title alone.
TEST_F(BidAskKeysTest, TheTitleNamesTheMarketOfTheSymbolsGroup) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({7}));
  auto* bidask = dynamic_cast<CBidAskPaneWnd*>(Pane(0));
  ASSERT_TRUE(bidask);
  CString mode;
  mode.LoadString(36001 + 7);
  CString market, sectors;
  market.LoadString(43141);
  sectors.LoadString(43142);
  const struct {
    const char* id;
    CString title;
  } kCases[] = {{"TSE.TW", market + " " + mode}, {"OTC.TW", sectors + " " + mode}, {"2330.TW", mode}, {"FITX*1.TF", mode}, {"TSE.TW,OTC.TW", mode}};
  for (const auto& c : kCases) {
    bidask->GetBidAskSettings()->SetID(c.id);
    EXPECT_EQ(std::string(c.title.GetString()), std::string(bidask->GetTitle(TRUE).GetString())) << c.id;
  }
}

// The menu offers only the chart kinds of the tabs.
TEST_F(BidAskKeysTest, TheMenuOffersTheKindsOfTheTabs) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({7}));
  auto* bidask = dynamic_cast<CBidAskPaneWnd*>(Pane(0));
  ASSERT_TRUE(bidask);
  auto kinds = [&] {
    CMenu menu;
    std::vector<UINT> out;
    if (!bidask->BuildPaneMenu(menu)) return out;
    CMenu* popup = menu.GetSubMenu(0);
    for (int i = 0; popup != nullptr && i < static_cast<int>(popup->GetMenuItemCount()); ++i) {
      const UINT id = popup->GetMenuItemID(i);
      if (id >= CBidAskPaneWnd::kCmdKindFirst && id <= CBidAskPaneWnd::kCmdKindLast) out.push_back(id - CBidAskPaneWnd::kCmdKindFirst);
    }
    menu.DestroyMenu();
    return out;
  };
  EXPECT_EQ(kinds().size(), 10u);
  CUIntArray ids;
  ids.Add(2);
  ids.Add(7);
  bidask->GetBidAskSettings()->SetChartID(ids);
  EXPECT_EQ((std::vector<UINT>{2, 7}), kinds());
}

// The title reads in colour 21, in 25 while the user has no rights on the symbol's exchange;
// the tool broadcast (0x603) is answered.
TEST_F(BidAskKeysTest, TheTitleWarnsWithoutExchangeRights) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({7}));
  auto* bidask = dynamic_cast<CBidAskPaneWnd*>(Pane(0));
  ASSERT_TRUE(bidask);
  CStockMgr* mgr = CStockMgr::Get();
  ASSERT_TRUE(mgr && mgr->GetSymbolTableMgr());
  CColorScheme* scheme = bidask->Scheme();
  ASSERT_NE(scheme, nullptr);
  CRect client, split;
  bidask->GetClientRect(&client);
  bidask->Splitter().GetWindowRect(&split);
  bidask->ScreenToClient(&split);
  const int band = split.top;
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  auto count = [&](int color) {
    bidask->Draw(CDC::FromHandle(mem));
    int n = 0;
    for (int y = 0; y < band; ++y)
      for (int x = 0; x < client.Width(); ++x) n += ::GetPixel(mem, x, y) == scheme->GetColor(color);
    return n;
  };
  ASSERT_GT(band, 0);
  // (A few edge pixels of the text may happen to match the other colour.)
  const int text = count(21);
  EXPECT_GT(text, 10 * count(25));
  mgr->GetSymbolTableMgr()->InitAuthorizedExch("NONE");
  EXPECT_GT(count(25), 10 * count(21));
  EXPECT_GT(count(25), text / 2);
  mgr->GetSymbolTableMgr()->InitAuthorizedExch(nullptr);
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  for (LPARAM flag : {0, 1}) EXPECT_EQ(bidask->SendMessage(0x603, 0, flag), 1);
}

}  // namespace
