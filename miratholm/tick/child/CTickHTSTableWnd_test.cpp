// The tick table over a real stock manager and the quote library's test market: offered only
// while system pages are edited, its list of the symbol's deals in either order, and the order
// book panel of a future with the statistics of its series; and how it and the time-and-sales
// list (of board or odd-lot deals) follow the deal under a chart's inspector.
#include "miratholm/tick/child/CTickHTSTableWnd.h"

#include <gtest/gtest.h>

#include "miratholm/tick/CTickTSWnd.h"
#include "miratholm/tick/child/TickTableTestRig.h"
#include "platform/mfc/CDC.h"

namespace {

class HTSTableTest : public tick_table_test::Rig<CTickHTSTableWnd, kTickKindHTSTable> {
 protected:
  HTSTableTest() : Rig("htstable", TRUE) {}
  void AddSymbols() override {
    fut_ = src_.AddSymbol("FITX*1.TF", "TX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000);
  }
  void Open(const char* symbol, int height = 600) { OpenPane(symbol, height, 0); }

  int fut_ = 0;
};

class TSListTest : public tick_table_test::Rig<CTickTSWnd, 3> {
 protected:
  TSListTest() : Rig("tslist", FALSE) {}
  void AddSymbols() override {
    odd_ = src_.AddSymbol("2330O.TW", "TSMC odd", QUOTE_EXCH_TSE, 16, 201, 100000);
    src_.Info(odd_).oddTradeTime[0] = 9101330;
    // The same kind of symbol without odd-lot sessions keeps its own deals.
    plain_ = src_.AddSymbol("2331O.TW", "plain", QUOTE_EXCH_TSE, 16, 201, 100000);
  }

  int odd_ = 0;
  int plain_ = 0;
};

}  // namespace

TEST(HTSTableColumns, EachSymbolTypeHasItsColumns) {
  const struct {
    int type;
    std::vector<int> columns;
  } cases[] = {{1, {47, 49, 50, 48, 51, 52}}, {2, {47, 48, 51, 52}}, {7, {47, 48}}, {17, {47, 49, 50, 99}},
               {5, {47, 49, 50, 51, 52}}};
  for (const auto& c : cases)
    EXPECT_EQ(c.columns, CTickHTSTableWnd::ColumnsOfGroup(CTickHTSTableWnd::GetColumnGroup(c.type))) << c.type;
}

// The list of the deals, oldest first by default and newest first after the order button; a deal
// without a time never becomes a row. Off the editing switch the window is not offered.
TEST_F(HTSTableTest, TheListShowsTheDealsInEitherOrder) {
  for (int i = 0; i < 30; ++i) src_.Deal(sym_, 9 * 3600 + i * 10, 100000 + i * 5, 1 + i % 3, i % 2 ? QUOTE_SIDE_BID : QUOTE_SIDE_ASK);
  src_.Deal(sym_, 0, 100000, 1);
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW", 300));
  CTickHTSTableWnd* t = Table();
  EXPECT_TRUE(t->IsAvailable());
  // The view buttons are 32 x 16 pictures side by side at the top left, the shown view's held.
  for (int i = 0; i < 2; ++i) {
    CGoxTwoStateBtn& b = t->GetViewButton(i);
    CString caption;
    b.GetWindowText(caption);
    EXPECT_TRUE(caption.IsEmpty()) << i << caption.GetString();
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), b.GetStyle() & 0x0F) << i;
    CRect r;
    b.GetWindowRect(&r);
    t->ScreenToClient(&r);
    EXPECT_EQ(CRect(1 + i * 34, 9, 33 + i * 34, 25), r) << i;
    EXPECT_EQ(i == 0 ? 1 : 0, b.GetState()) << i;
  }
  t->GetViewButton(1).SendMessage(BM_CLICK);
  Pump();
  ASSERT_EQ(1, t->GetView());
  EXPECT_EQ(0, t->GetViewButton(0).GetState());
  EXPECT_EQ(1, t->GetViewButton(1).GetState());
  EXPECT_EQ(30u, t->GetRows().size());
  Paint();
  ASSERT_FALSE(t->GetDrawnRows().empty());
  EXPECT_LT(t->GetDrawnRows().size(), 30u) << "the view scrolls";
  EXPECT_EQ(29, t->GetDrawnRows().back()) << "oldest first shows the newest rows at the end";
  EXPECT_TRUE(t->GetScrollBar().IsWindowVisible());
  // The 16-pixel order button holds a picture: a caption would be cut off there.
  CWnd* order = t->GetDlgItem(39464);
  ASSERT_NE(order, nullptr);
  CString caption;
  order->GetWindowText(caption);
  EXPECT_TRUE(caption.IsEmpty()) << caption.GetString();
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), order->GetStyle() & 0x0F);
  // Its tip names the order the rows show in.
  CString oldest, newest;
  oldest.LoadString(40121);
  newest.LoadString(40120);
  EXPECT_EQ(oldest, t->GetOrderTip());
  t->SendMessage(WM_COMMAND, 39464);
  Pump();
  EXPECT_TRUE(t->IsNewestFirst());
  EXPECT_EQ(newest, t->GetOrderTip());
  EXPECT_EQ(1, pane_->settings.GetTickTableOrder());
  Paint();
  EXPECT_EQ(29, t->GetDrawnRows().front()) << "newest first";
  // A new deal appears at the top.
  src_.Deal(sym_, 9 * 3600 + 400, 100000, 2);
  Pump();
  Paint();
  EXPECT_EQ(31u, t->GetRows().size());
  EXPECT_EQ(30, t->GetDrawnRows().front());
  host_.editing = FALSE;
  EXPECT_FALSE(t->IsAvailable());
  Paint();
  EXPECT_FALSE(t->GetScrollBar().IsWindowVisible());
}

// Oldest first, new deals move the view only when it shows the newest rows; scrolled back, the
// view stays where it is.
TEST_F(HTSTableTest, NewDealsFollowTheViewOnlyAtTheEnd) {
  for (int i = 0; i < 30; ++i) src_.Deal(sym_, 9 * 3600 + i * 10, 100000 + i * 5, 1 + i % 3);
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW", 300));
  CTickHTSTableWnd* t = Table();
  t->GetViewButton(1).SendMessage(BM_CLICK);
  Pump();
  ASSERT_FALSE(t->IsNewestFirst());
  for (int i = 0; i < 5; ++i) t->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
  Paint();
  ASSERT_FALSE(t->GetDrawnRows().empty());
  EXPECT_EQ(0, t->GetDrawnRows().front());
  const std::vector<int> back = t->GetDrawnRows();
  src_.Deal(sym_, 9 * 3600 + 400, 100000, 2);
  Pump();
  EXPECT_EQ(31u, t->GetRows().size());
  Paint();
  EXPECT_EQ(back, t->GetDrawnRows());
  for (int i = 0; i < 5; ++i) t->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  Paint();
  EXPECT_EQ(30, t->GetDrawnRows().back());
  src_.Deal(sym_, 9 * 3600 + 410, 100000, 2);
  Pump();
  Paint();
  EXPECT_EQ(31, t->GetDrawnRows().back());
}

// The pane hands on the deal under a chart's inspector: the list scrolls just far enough to show
// its row, in either order; a deal the list does not hold moves nothing.
TEST_F(HTSTableTest, TheListBringsTheInspectedDealIntoView) {
  for (int i = 0; i < 30; ++i) src_.Deal(sym_, 9 * 3600 + i * 10, 100000 + i * 5, 1);
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW", 300));
  CTickHTSTableWnd* t = Table();
  t->GetViewButton(1).SendMessage(BM_CLICK);
  Pump();
  ASSERT_FALSE(t->IsNewestFirst());
  pane_->SyncTickIndex(5);
  Paint();
  ASSERT_FALSE(t->GetDrawnRows().empty());
  EXPECT_EQ(5, t->GetDrawnRows().front());
  pane_->SyncTickIndex(29);
  Paint();
  EXPECT_EQ(29, t->GetDrawnRows().back());
  const std::vector<int> end = t->GetDrawnRows();
  pane_->SyncTickIndex(99);
  Paint();
  EXPECT_EQ(end, t->GetDrawnRows());
  t->SendMessage(WM_COMMAND, 39464);
  Pump();
  ASSERT_TRUE(t->IsNewestFirst());
  pane_->SyncTickIndex(5);
  Paint();
  EXPECT_EQ(5, t->GetDrawnRows().back());
  pane_->SyncTickIndex(29);
  Paint();
  EXPECT_EQ(29, t->GetDrawnRows().front());
}

// The time-and-sales list takes the inspected deal as its first row, as far as the rows go; a
// deal past the rows brings the list back to the top.
TEST_F(TSListTest, TheListStartsAtTheInspectedDeal) {
  for (int i = 0; i < 40; ++i) src_.Deal(sym_, 9 * 3600 + i * 10, 100000 + i * 5, 1);
  ASSERT_NO_FATAL_FAILURE(OpenPane("2330.TW", 300, 0));
  CFlatScrollbar& bar = Table()->GetScrollBar();
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  bar.GetScrollInfo(&si);
  ASSERT_GT(si.nPage, 0u);
  const int last = si.nMax - static_cast<int>(si.nPage) + 1;
  ASSERT_GT(last, 5);
  const struct {
    int tick, pos;
  } cases[] = {{5, 5}, {39, last}, {40, 0}, {7, 7}, {-1, 0}};
  for (const auto& c : cases) {
    pane_->SyncTickIndex(c.tick);
    EXPECT_EQ(c.pos, bar.GetScrollPos()) << c.tick;
  }
}

// An odd-lot symbol lists its odd-lot deals and indexes the time of every 2000th, extended as deals
// arrive; a board deal under the inspector maps to the odd-lot deal of its time that belongs to it,
// found through each branch of the index (on an entry, between two, past the last), and a board
// deal no odd-lot deal shares a time with maps to none.
TEST_F(TSListTest, AnOddLotListMapsTheInspectedBoardDealToItsOddLotDeal) {
  for (int i = 0; i < 22; ++i) src_.Deal(odd_, 32400 + 1000 * i, 100000, 1);
  src_.Deal(odd_, 54403, 100000, 1);
  for (int j = 0; j < 3999; ++j) src_.OddDeal(odd_, 32400 + 5 * j, 100000 + j % 7, 10);
  ASSERT_NO_FATAL_FAILURE(OpenPane("2330O.TW", 300, 0));
  CTickTSWnd* t = Table();
  EXPECT_EQ(TS_ODD, t->GetTickSeries());
  EXPECT_EQ(3999, t->GetRowCount());
  EXPECT_EQ((std::vector<int>{32400, 42400}), t->GetOddLotTimeIndex());
  for (int j = 3999; j < 4002; ++j) src_.OddDeal(odd_, 32400 + 5 * j, 100000, 10);
  Pump();
  ASSERT_EQ(4002, t->GetRowCount());
  EXPECT_EQ((std::vector<int>{32400, 42400, 52400}), t->GetOddLotTimeIndex());
  const struct {
    int board, row;
  } cases[] = {{0, 0}, {2, 400}, {4, 800}, {10, 2000}, {20, 4000}, {21, -1}, {22, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(c.row, t->MapBoardTickToRow(c.board)) << c.board;
  for (int j = 4002; j < 4201; ++j) src_.OddDeal(odd_, 32400 + 5 * j, 100000, 10);
  Pump();
  EXPECT_EQ(4200, t->MapBoardTickToRow(21));
  // The list follows: the mapped deal becomes the first row; none brings it back to the top.
  CFlatScrollbar& bar = t->GetScrollBar();
  pane_->SyncTickIndex(2);
  EXPECT_EQ(400, bar.GetScrollPos());
  pane_->SyncTickIndex(22);
  EXPECT_EQ(0, bar.GetScrollPos());
}

TEST_F(TSListTest, ASymbolWithoutOddLotSessionsListsItsOwnDeals) {
  for (int i = 0; i < 5; ++i) src_.Deal(plain_, 32400 + 10 * i, 100000, 1);
  src_.OddDeal(plain_, 32400, 100000, 10);
  ASSERT_NO_FATAL_FAILURE(OpenPane("2331O.TW", 300, 0));
  EXPECT_EQ(TS_TICK, Table()->GetTickSeries());
  EXPECT_EQ(5, Table()->GetRowCount());
  EXPECT_EQ(3, Table()->MapBoardTickToRow(3));
}

// A future's panel: the book, and the order statistics of the newest entry of its series with
// their differences and ratios; a divisor of 0 shows "--".
TEST_F(HTSTableTest, AFuturesPanelShowsItsBookAndOrderStatistics) {
  using S = CStatTestSource;
  src_.Book(fut_, 2000000, 5, 2000100, 8);
  src_.stats[{fut_, 2}] = {S::Row(32400, 1, 1, 1, 1, 0, 0), S::Row(32460, 30, 90, 40, 100, 0, 0)};
  ASSERT_NO_FATAL_FAILURE(Open("FITX*1.TF"));
  CTickHTSTableWnd* t = Table();
  ASSERT_EQ(0, t->GetView());
  Paint();
  EXPECT_TRUE(t->PanelUsedBars());
  struct Case {
    int row, column;
    const char* text;
    int color;
  } cases[] = {{1, 1, "30", 28}, {2, 2, "100", 29}, {1, 3, "0.33", 28}, {2, 3, "0.40", 29},
               {3, 1, "-10", 29}, {3, 2, "-10", 29}, {3, 3, "-0.07", 29}};
  for (const Case& c : cases) {
    int color = 0;
    EXPECT_EQ(CString(c.text), t->PanelStatText(c.row, c.column, &color)) << c.row << "," << c.column;
    EXPECT_EQ(c.color, color) << c.row << "," << c.column;
  }
  src_.stats[{fut_, 2}] = {S::Row(32460, 30, 0, 30, 100, 0, 0)};
  t->OnSymbolChanged();
  int color = 0;
  EXPECT_EQ(CString("--"), t->PanelStatText(1, 3, &color));
  EXPECT_EQ(CString("--"), t->PanelStatText(3, 3, &color));
  EXPECT_EQ(CString("0"), t->PanelStatText(3, 1, &color)) << "equal counts";
  EXPECT_EQ(21, color);
}

// The four-column book: measured widths when even they do not fit, all at the widest when that
// fits, else the narrower columns share what the wider ones leave, level by level.
TEST(HTSTableLayout, TheFourColumnBookSharesItsWidth) {
  const struct {
    int in[4], width, out[4], gap;
  } cases[] = {{{10, 10, 10, 10}, 40, {10, 10, 10, 10}, 5},
               {{10, 20, 20, 10}, 100, {20, 20, 20, 20}, 6},
               {{10, 40, 12, 10}, 100, {15, 40, 15, 15}, 5},
               {{10, 50, 20, 10}, 110, {12, 50, 20, 12}, 5}};
  for (const auto& c : cases) {
    int w[4] = {c.in[0], c.in[1], c.in[2], c.in[3]}, gap = 0;
    CTickHTSTableWnd::ShareBookColumns(w, c.width, &gap);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.out[i], w[i]) << c.width << " column " << i;
    EXPECT_EQ(c.gap, gap) << c.width;
  }
}

// The statistics columns: the spacing counts only the columns that have a width.
TEST(HTSTableLayout, TheStatisticsSpacingCountsTheColumnsThatShow) {
  const struct {
    int in[4], width, out[4], spacing;
  } cases[] = {{{30, 40, 20, 25}, 200, {40, 40, 40, 40}, 12},
               {{30, 40, 0, 25}, 200, {40, 40, 0, 40}, 39},
               {{30, 60, 20, 25}, 200, {30, 60, 20, 25}, 20},
               {{30, 60, 20, 25}, 100, {30, 60, 20, 25}, 1},
               {{50, 0, 0, 0}, 100, {50, 0, 0, 0}, 0}};
  for (const auto& c : cases) {
    int w[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_EQ(c.spacing, CTickHTSTableWnd::PlaceStatColumns(w, c.width)) << c.width;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.out[i], w[i]) << c.width << " column " << i;
  }
}
