// The symbol lists' sort values over a test market whose relations the test names: an
// emerging-board stock's volumes count its whole lots and the odd shares beyond them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/TickLayout.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "miratholm/tick/rank/TickRankKinds.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class ListSortTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("listsort", 900, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    RegisterTickRankKinds();
  }
  void TearDown() override { StopAll(pane_); }
  CTickSymbolListWnd* Open(int width = 880) {
    pane_ = new TestPane;
    CTickModeData& s = pane_->settings;
    s.SetFontSize(12);
    s.SetLayout(1);
    CUIntArray kinds;
    kinds.Add(static_cast<UINT>(kTickKindCompare));
    s.SetRotatePaneIDs(kinds);
    s.SetSubchart(kTickKindCompare);
    s.SetSymbolID("2330.TW", TRUE, FALSE);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 580), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    auto* w = dynamic_cast<CTickSymbolListWnd*>(pane_->GetChild(kTickKindCompare));
    return w && w->m_hWnd ? w : nullptr;
  }

  CHalpTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

// The last deal's volume (51) and the day's (52) of emerging-board stocks sort by their lots and
// odd shares, with no value for a stock without deals; they sort among the other stocks by that
// value.
TEST_F(ListSortTest, EmergingBoardVolumesSortByLotsAndOddShares) {
  const int e1 = src_.AddSymbol("7631.TWE", "E1", QUOTE_EXCH_EMERGING, QUOTE_TYPE_EMERGING, QUOTE_SUB_COMMON, 4800);
  const int e2 = src_.AddSymbol("6977.TWE", "E2", QUOTE_EXCH_EMERGING, QUOTE_TYPE_EMERGING, QUOTE_SUB_COMMON, 12600);
  src_.AddSymbol("7705.TWE", "E3", QUOTE_EXCH_EMERGING, QUOTE_TYPE_EMERGING, QUOTE_SUB_COMMON, 5800);
  const int plain = src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  src_.DBRecords(sym_, kDBRelations, {QuoteDBRecord{20250310, {"2", "7631.TWE,6977.TWE,7705.TWE,2317.TW"}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  src_.Deal(e1, 32400, 4800, 3);
  src_.Deal(e1, 32460, 4810, 4);
  src_.Deal(e2, 32400, 12600, 9);
  src_.Deal(plain, 32400, 10000, 5);
  Pump();
  CTickSymbolListWnd* list = Open();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ((std::vector<std::string>{"7631.TWE", "6977.TWE", "7705.TWE", "2317.TW"}), list->GetSymbols());
  const struct {
    const char* id;
    int field;
    bool has;
    double value;
  } kCases[] = {{"7631.TWE", 51, true, 4}, {"7631.TWE", 52, true, 7}, {"6977.TWE", 51, true, 9},
                {"6977.TWE", 52, true, 9}, {"7705.TWE", 51, false, 0}, {"2317.TW", 51, true, 5}};
  for (const auto& c : kCases) {
    const TickListSortKey key = list->SortKey(c.id, c.field);
    EXPECT_EQ(c.has, key.has) << c.id << " " << c.field;
    if (c.has) {
      EXPECT_DOUBLE_EQ(c.value, key.value) << c.id << " " << c.field;
    }
  }
  // Descending by the day's volume: 9, 7, 5, then the stock without deals.
  const std::vector<int>& fields = list->GetFields();
  const auto at = std::find(fields.begin(), fields.end(), 52);
  ASSERT_NE(fields.end(), at);
  list->SortByColumn(static_cast<int>(at - fields.begin()));
  for (int round = 0; round < 20000 && list->GetBulkFill(); ++round) Pump();
  ASSERT_EQ(1, list->GetSortDirection());
  const std::vector<std::string> shown = list->GetShownSymbols();
  ASSERT_EQ(4u, shown.size());
  EXPECT_EQ((std::vector<std::string>{"6977.TWE", "7631.TWE", "2317.TW"}), std::vector<std::string>(shown.begin(), shown.begin() + 3));
}

// A text that outgrows its column while the list shows it widens the column on the width tick,
// every third tick of timer 1 (nine seconds), and not before; the other columns keep theirs.
TEST_F(ListSortTest, AColumnOutgrownByItsTextWidensOnTheNineSecondTick) {
  const int other = src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  src_.DBRecords(sym_, kDBRelations, {QuoteDBRecord{20250310, {"2", "2317.TW"}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  src_.Deal(other, 32400, 10000, 5);
  Pump();
  // A narrow list: its columns have little room beyond their texts.
  CTickSymbolListWnd* list = Open(500);
  ASSERT_NE(nullptr, list);
  ASSERT_EQ((std::vector<std::string>{"2317.TW"}), list->GetSymbols());
  const std::vector<int>& fields = list->GetFields();
  const auto at = std::find(fields.begin(), fields.end(), 48);
  ASSERT_NE(fields.end(), at);
  const size_t price = static_cast<size_t>(at - fields.begin());
  const std::vector<int> before = list->GetColumnWidths();
  ASSERT_GT(before[price], 0) << "the deal price is shown";
  ASSERT_FALSE(list->AreWidthsDirty());
  // The deal price goes from 100.00 to 9999999.99: far wider than its column.
  src_.Deal(other, 32460, 999999999, 1);
  Pump();
  ASSERT_TRUE(list->AreWidthsDirty());
  for (int tick = 0; tick < 2; ++tick) {
    list->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(before, list->GetColumnWidths()) << "tick " << tick;
  }
  list->SendMessage(WM_TIMER, 1, 0);
  EXPECT_FALSE(list->AreWidthsDirty());
  const std::vector<int> after = list->GetColumnWidths();
  ASSERT_EQ(before.size(), after.size());
  EXPECT_GT(after[price], before[price]);
}

// The grid sorts the list's rows by a header click: a selected symbol that sorts out of view
// becomes the last row shown (below) or the first (above) and stays selected; the column and
// state go to the pane's settings under the list's kind and are read back from there.
TEST_F(ListSortTest, TheGridKeepsTheSelectionInViewAndItsSortInTheSettings) {
  std::string relations;
  for (int i = 0; i < 60; ++i) {
    const std::string id = std::to_string(1101 + i) + ".TW";
    // Prices rise with the list index: descending puts the first symbol last.
    const int s = src_.AddSymbol(id.c_str(), id.c_str(), QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000 + 10 * i);
    src_.Deal(s, 32400, 1000 + 10 * i, 1);
    relations += (relations.empty() ? "" : ",") + id;
  }
  src_.DBRecords(sym_, kDBRelations, {QuoteDBRecord{20250310, {"2", relations}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  CTickSymbolListWnd* list = Open();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(60u, list->GetSymbols().size());
  const int visible = list->GetVisibleRowCount();
  ASSERT_GT(visible, 1);
  ASSERT_LT(visible, 60) << "the list is longer than its view";
  const std::vector<int>& fields = list->GetFields();
  const auto at = std::find(fields.begin(), fields.end(), 48);
  ASSERT_NE(fields.end(), at);
  const int price = static_cast<int>(at - fields.begin());
  CQuoteListGridWnd& grid = list->GetGrid();
  const struct {
    const char* selected;  // the symbol selected before the click
    int state;             // the column's state after it
    bool last;             // shown as the last row (else the first)
  } kCases[] = {{"1101.TW", 1, true}, {"1101.TW", 2, false}, {"1160.TW", 0, true}};
  for (const auto& c : kCases) {
    const std::vector<std::string> shown = list->GetShownSymbols();
    const auto s = std::find(shown.begin(), shown.end(), c.selected);
    ASSERT_NE(shown.end(), s);
    const int pos = static_cast<int>(s - shown.begin());
    list->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
    RECT row;
    ASSERT_TRUE(grid.GetRowRect(pos - list->GetTopRow(), &row));
    // A click on the price cell (not on the name, which hands the symbol on).
    CGridColumn column;
    ASSERT_TRUE(grid.GetColumnInfo(price, &column));
    const LPARAM point = MAKELPARAM((column.rect.left + column.rect.right) / 2, (row.top + row.bottom) / 2);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    grid.SendMessage(WM_LBUTTONUP, 0, point);
    ASSERT_EQ(c.selected, list->GetShownSymbols()[static_cast<size_t>(list->GetSelectedRow())]) << "selected first";
    list->SortByColumn(price);
    for (int round = 0; round < 20000 && list->GetBulkFill(); ++round) Pump();
    EXPECT_EQ(c.state, grid.GetSortState()) << c.selected;
    const int sel = list->GetSelectedRow();
    ASSERT_GE(sel, 0);
    EXPECT_EQ(c.selected, list->GetShownSymbols()[static_cast<size_t>(sel)]) << c.state;
    EXPECT_EQ(c.last ? list->GetTopRow() + visible - 1 : list->GetTopRow(), sel) << c.state;
    int col = -2, st = -2;
    ASSERT_TRUE(pane_->settings.GetGridSortState(&col, &st, 19));
    EXPECT_EQ(price, col);
    EXPECT_EQ(c.state, st);
  }
  // The settings' sort is read back onto a cleared grid.
  pane_->settings.SetGridSortState(price, 2, 19);
  grid.ClearSortStates();
  grid.SetSortState(-1, 0);
  ASSERT_TRUE(grid.LoadSortState());
  EXPECT_EQ(price, grid.GetSortColumn());
  EXPECT_EQ(2, grid.GetSortState());
  EXPECT_EQ(-1, list->GetSortDirection());
  // A cache handed over drops the records; with the resort flag they are built and sorted
  // again at once with the grid's state (descending by price: the list order reversed).
  grid.SetSortState(price, 1);
  for (const BOOL resort : {FALSE, TRUE}) {
    grid.SetQuoteCache(list->GetQuoteCache(), 19, resort);
    EXPECT_EQ(resort, grid.HasSortTable()) << resort;
  }
  const std::vector<std::string> symbols = list->GetSymbols();
  EXPECT_EQ(std::vector<std::string>(symbols.rbegin(), symbols.rend()), list->GetShownSymbols());
}
