// The odd-lot time-and-sales list over a real stock manager and the quote library's test
// market: share counts grouped by four digits, the rows equal the day's odd-lot deals, the two
// series choices, a pending trial match standing apart in the bottom band, the list keeping a
// scrolled-up user's rows, and the notice for a symbol without odd-lot trading.
#include "miratholm/tick/child/CTickTSOddWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class OddTSTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.Info(sym_).oddTradeTime[0] = 9101330;
    plain_ = src_.AddSymbol("1101.TW", "TCC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 4000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("oddts", 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(const char* symbol = "2330.TW", int height = 700) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindOddTS);
    CUIntArray kinds;
    kinds.Add(kTickKindOddTS);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, height), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_NE(nullptr, List());
    ASSERT_TRUE(List()->m_hWnd);
  }
  CTickTSOddWnd* List() { return dynamic_cast<CTickTSOddWnd*>(pane_->GetChild(kTickKindOddTS)); }
  void Paint() {
    List()->Invalidate();
    List()->UpdateWindow();
    Pump();
  }
  void Deals(int n, int from = 0) {
    for (int i = from; i < from + n; ++i) src_.OddDeal(sym_, 9 * 3600 + 60 + i, 100000 + 5 * (i % 3), 10 + i);
    Pump();
  }

  CHalpTestSource src_;
  int sym_ = 0;
  int plain_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST(OddTSText, GroupsByFourDigits) {
  const char* cases[][2] = {{"12345678", "1234,5678"}, {"1234567", "123,4567"}, {"1234", "1234"},
                            {"12345.67", "1,2345.67"}, {"-123456", "-12,3456"},  {"--", "--"}};
  for (const auto& c : cases) EXPECT_STREQ(c[1], CTickTSOddWnd::GroupByFour(c[0]).GetString()) << c[0];
}

// The rows are the odd-lot deals, oldest first; the simulated matching (no trial match yet)
// lists none and has no total column.
TEST_F(OddTSTest, RowsAreTheOddLotDeals) {
  Open();
  Deals(5);
  Paint();
  CTickTSOddWnd* l = List();
  ASSERT_EQ(5, l->GetRowCount());
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), l->GetDrawnRows());
  int color, back;
  EXPECT_STREQ("14", l->CellText(4, 51, &color, &back).GetString());
  EXPECT_EQ(7, l->GetColumnCount());
  l->SendMessage(WM_COMMAND, 1102);
  EXPECT_EQ(1, pane_->settings.GetOddTSSimulate());
  EXPECT_EQ(6, l->GetColumnCount());
  EXPECT_EQ(0, l->GetRowCount());
  CString sim;
  sim.LoadString(64819);
  EXPECT_EQ(sim, l->GetColumnTitle(51));
  l->SendMessage(WM_COMMAND, 1101);
  EXPECT_EQ(0, pane_->settings.GetOddTSSimulate());
  EXPECT_EQ(5, l->GetRowCount());
}

// At the end the list follows new deals; scrolled up it keeps the rows in view.
TEST_F(OddTSTest, KeepsTheUsersPositionWhileDealsArrive) {
  Open("2330.TW", 220);
  Deals(40);
  CTickTSOddWnd* l = List();
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  l->GetScrollBar().GetScrollInfo(&si);
  ASSERT_GT(si.nPage, 0u);
  EXPECT_EQ(40 - static_cast<int>(si.nPage), si.nPos);  // at the end
  Deals(2, 40);
  l->GetScrollBar().GetScrollInfo(&si);
  EXPECT_EQ(42 - static_cast<int>(si.nPage), si.nPos);  // followed
  l->SendMessage(WM_KEYDOWN, VK_UP, 0);
  l->SendMessage(WM_KEYDOWN, VK_UP, 0);
  l->GetScrollBar().GetScrollInfo(&si);
  const int held = si.nPos;
  Deals(3, 42);
  l->GetScrollBar().GetScrollInfo(&si);
  EXPECT_EQ(held, si.nPos);
  EXPECT_EQ(44, si.nMax);
}

TEST_F(OddTSTest, SymbolWithoutOddLotTradingShowsTheNotice) {
  Open("1101.TW");
  Paint();
  EXPECT_TRUE(List()->DrewNotice());
  EXPECT_TRUE(List()->GetDrawnRows().empty());
}

// A list the pane's settings no longer resolve to shows the notice in place of its rows.
TEST_F(OddTSTest, AListThePaneDoesNotResolveToShowsTheNotice) {
  Open();
  Deals(3);
  Paint();
  ASSERT_FALSE(List()->DrewNotice());
  CUIntArray kinds;
  kinds.Add(kTickKindOddTS);
  kinds.Add(1);
  pane_->settings.SetRotatePaneIDs(kinds);
  pane_->RefreshSubchartTabs();
  pane_->settings.SetSubchart(1);
  ASSERT_EQ(1, pane_->ResolveSubchartKind(1, pane_->settings.GetEffectiveLayout()));
  Paint();
  EXPECT_TRUE(List()->DrewNotice());
  EXPECT_TRUE(List()->GetDrawnRows().empty());
}

// The difference column: each odd-lot deal's price less the board lot's last deal at or before
// it; "--" before the board lot's first deal.
TEST_F(OddTSTest, TheDifferenceColumnComparesWithTheBoardLotsLastDeal) {
  src_.OddDeal(sym_, 9 * 3600 + 30, 100500, 10);
  src_.Deal(sym_, 9 * 3600 + 60, 100000, 5);
  src_.OddDeal(sym_, 9 * 3600 + 90, 100500, 10);
  src_.Deal(sym_, 9 * 3600 + 120, 101000, 5);
  src_.OddDeal(sym_, 9 * 3600 + 150, 100500, 10);
  Open();
  CTickTSOddWnd* l = List();
  ASSERT_EQ(3, l->GetRowCount());
  EXPECT_EQ(SF_ODDPRICEDIFF, l->GetColumns()[4]);
  int color, back;
  const char* want[] = {"--", "5.00", "-5.00"};
  for (int r = 0; r < 3; ++r) EXPECT_STREQ(want[r], l->CellText(r, SF_ODDPRICEDIFF, &color, &back).GetString()) << r;
  EXPECT_EQ(27, color);
}

// A newest entry that is a trial match leaves the rows for the bottom band; the next deal takes
// the band away. The simulated matching lists the trial matches and never shows the band.
TEST_F(OddTSTest, APendingTrialMatchStandsInTheBand) {
  Open();
  Deals(3);
  src_.OddDeal(sym_, 9 * 3600 + 100, 100500, 7, true);
  Pump();
  Paint();
  CTickTSOddWnd* l = List();
  ASSERT_TRUE(l->IsBandShown());
  EXPECT_EQ(3, l->GetRowCount());
  EXPECT_EQ((std::vector<int>{0, 1, 2}), l->GetDrawnRows());
  const RECT band = l->GetBandRect();
  EXPECT_GT(band.bottom, band.top);
  CStockKey* key = l->GetStockKey();
  EXPECT_EQ(3, key->GetField(SF_ODDDEALS));
  int color, back;
  EXPECT_STREQ("7", l->CellText(3, 51, &color, &back).GetString());  // the band's row
  src_.OddDeal(sym_, 9 * 3600 + 110, 100500, 9);
  Pump();
  EXPECT_FALSE(l->IsBandShown());
  EXPECT_EQ(5, l->GetRowCount());
  l->SendMessage(WM_COMMAND, 1102);
  EXPECT_FALSE(l->IsBandShown());
  ASSERT_EQ(1, l->GetRowCount());
  EXPECT_STREQ("7", l->CellText(0, 51, &color, &back).GetString());
  // The trial match is the newest entry of the simulated list too: back on the deals, whose
  // newest entry is a real deal, the band stays away and every deal keeps its row.
  EXPECT_TRUE(key->GetTickField(TS_ODDTRIAL, 0, SF_TICKFLAGS) & SF_TICKFLAG_TRIAL);
  l->SendMessage(WM_COMMAND, 1101);
  EXPECT_FALSE(l->IsBandShown());
  EXPECT_EQ(5, l->GetRowCount());
}

// The header's titles by column; the share column names the simulated matching's shares.
TEST_F(OddTSTest, TheHeaderTitlesEachColumn) {
  Open();
  CTickTSOddWnd* l = List();
  auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  };
  const struct {
    int field, choice;
    UINT id;
  } cases[] = {{47, 0, 39003}, {48, 0, 39001}, {49, 0, 39007}, {50, 0, 39008}, {51, 0, 37588},
               {51, 1, 64819}, {52, 0, 64818}, {SF_ODDPRICEDIFF, 0, 40050}};
  for (const auto& c : cases) {
    l->SendMessage(WM_COMMAND, c.choice == 1 ? 1102 : 1101);
    EXPECT_EQ(text(c.id), l->GetColumnTitle(c.field)) << c.field;
  }
}
