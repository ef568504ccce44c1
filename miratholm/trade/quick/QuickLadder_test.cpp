// The price ladder in a real window against the brokerage double: clicks on its rows send one
// order at exactly the row's price through the deal manager's confirmation, the working orders
// show at their prices from the service's day's orders, fills and cancels update them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "miratholm/trade/quick/CQuickTradeBook.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CQTReportItemText.h"
#include "miratholm/trade/records/QuickTradeRecords.h"
#include "miratholm/trade/quick/QTProductPanel.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/backend.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

COrder Working(const char* symbol, int side, double price, int vol, int matched) {
  COrder o;
  o.ProdID = symbol;
  o.BS = side;
  o.Price = price;
  o.Vol = vol;
  o.MatchVol = matched;
  o.RemainVol = vol - matched;
  o.Flags = ORDER_FLAG_CANCELLABLE;
  return o;
}

COrder NotCancellable(COrder o) {
  o.Flags &= ~ORDER_FLAG_CANCELLABLE;
  return o;
}

TEST(QuickLadderRows, PricesFollowTheTicksAndOrdersShowInLots) {
  // The cells are the ladder grid's: the ladder in a window.
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Rows", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 700)));
  CQTLadderWnd ladder;
  ASSERT_TRUE(ladder.CreateLadder(frame, CRect(0, 0, 400, 600)));
  const struct {
    int kind;
    double last, up, down;
    double above, below;  // the rows next to the last price
    int rows;
    double highest, lowest;  // the first and last price rows
  } cases[] = {
      // With both limits: a market row, every price from limit up to limit down, a market row,
      // the empty row.
      {0, 580, 638, 522, 581, 579, 1 + 117 + 2, 638, 522},
      {0, 9.5, 10.45, 8.55, 9.51, 9.49, 1 + 10 + 145 + 2, 10.45, 8.55},  // 0.05 from 10 up, 0.01 below
      {0, 636, 638, 522, 637, 635, 1 + 117 + 2, 638, 522},
      {1, 17000, 18700, 15300, 17001, 16999, 1 + 3401 + 2, 18700, 15300},
      // Without them: a market row, 49 ticks above, the last price, 48 below, a market row, the
      // empty row.
      {0, 500, 0, 0, 501, 499.5, 101, 549, 476},  // the tick changes under 500
      {0, 10, 0, 0, 10.05, 9.99, 101, 12.45, 9.52},
      {1, 22000, 0, 0, 22001, 21999, 101, 22049, 21952},
      {2, 50, 0, 0, 51, 49.5, 101, 99, 26},
      {0, 580, 522, 638, 581, 579, 101, 629, 532},  // limits the wrong way round: no range
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ladder.SetSymbol(c.kind == 0 ? "2330" : "TXFA7", c.kind, 1000));
    LadderQuote q;
    q.last = c.last;
    q.up = c.up;
    q.down = c.down;
    ladder.SetQuote(q);
    const int row = ladder.GetLastPriceRow(), count = ladder.GetRowCount();
    EXPECT_DOUBLE_EQ(ladder.GetRowPrice(row), c.last) << c.last;
    EXPECT_DOUBLE_EQ(ladder.GetRowPrice(row - 1), c.above) << c.last;
    EXPECT_DOUBLE_EQ(ladder.GetRowPrice(row + 1), c.below) << c.last;
    EXPECT_EQ(count, c.rows) << c.last;
    EXPECT_TRUE(ladder.IsMarketRow(0) && ladder.IsMarketRow(count - 2)) << c.last;
    EXPECT_DOUBLE_EQ(ladder.GetRowPrice(1), c.highest) << c.last;
    EXPECT_DOUBLE_EQ(ladder.GetRowPrice(count - 3), c.lowest) << c.last;
    EXPECT_DOUBLE_EQ(ladder.GetRowPrice(count - 1), 0) << "the totals' room";
  }
  ASSERT_TRUE(ladder.SetSymbol("2330", 0, 1000));
  EXPECT_FALSE(ladder.SetSymbol("", 0, 1000));
  EXPECT_EQ(ladder.GetRowCount(), 101) << "no price yet: empty rows";
  EXPECT_EQ(ladder.GetCellText(50, CQTLadderWnd::kColPrice), "");
  {
    // Before the first deal the rows centre on the reference price and mark its row.
    LadderQuote ref;
    ref.reference = 575;
    ladder.SetQuote(ref);
    const int row = ladder.FindPriceRow(575);
    ASSERT_EQ(ladder.GetLastPriceRow(), row);
    EXPECT_EQ(ladder.GetCellText(row, CQTLadderWnd::kColPrice), "575");
    EXPECT_TRUE(ladder.GetGrid().TextCell(row, CQTLadderWnd::kColPrice)->IsFramed());
    EXPECT_FALSE(ladder.GetGrid().TextCell(row - 1, CQTLadderWnd::kColPrice)->IsFramed());
  }
  LadderQuote q;
  q.last = 580;
  q.bid[0] = 579;
  q.bidVol[0] = 12;
  q.ask[1] = 582;
  q.askVol[1] = 7;
  q.timeText = "13:24:05";
  ladder.SetQuote(q);
  // An order the service no longer lets be cancelled, or one of no volume, is not counted.
  ladder.SetOrders({Working("2330", 'B', 579, 3000, 1000), Working("2330", 'B', 579, 1000, 0),
                    NotCancellable(Working("2330", 'B', 579, 5000, 0)), Working("2330", 'B', 579, 0, 0),
                    Working("2330", 'S', 582, 2000, 2000), Working("2317", 'S', 582, 1000, 0)});
  const int r579 = ladder.FindPriceRow(579), r582 = ladder.FindPriceRow(582);
  EXPECT_EQ(ladder.GetCellText(r579, CQTLadderWnd::kColBuys), "4(1)") << "lots of 1000 shares";
  EXPECT_EQ(ladder.GetCellText(r579, CQTLadderWnd::kColBid), "12");
  EXPECT_EQ(ladder.GetCellText(r579, CQTLadderWnd::kColCancelBuy), "X");
  EXPECT_EQ(ladder.GetCellText(r582, CQTLadderWnd::kColSells), "") << "filled whole and another symbol: nothing works";
  EXPECT_EQ(ladder.GetCellText(r582, CQTLadderWnd::kColAsk), "7");
  EXPECT_EQ(ladder.GetCellText(r582, CQTLadderWnd::kColPrice), "582");
  EXPECT_EQ(ladder.GetCellText(-1, CQTLadderWnd::kColBuys), "4(1)") << "the totals row";
  EXPECT_EQ(ladder.GetCellText(-1, CQTLadderWnd::kColSells), "");
  EXPECT_EQ(ladder.GetCellText(-1, CQTLadderWnd::kColPrice), "13:24:05") << "the last deal's time";

  // Orders at the market: buys on the top market row, sells on the bottom one, nowhere else.
  COrder buy = Working("2330", 'B', 0, 2000, 0), sell = Working("2330", 'S', 0, 1000, 0);
  buy.PT = sell.PT = 4;
  ladder.SetOrders({buy, sell});
  const int top = 0, bottom = ladder.GetRowCount() - 2;
  ASSERT_TRUE(ladder.IsMarketRow(top));
  ASSERT_TRUE(ladder.IsMarketRow(bottom));
  EXPECT_FALSE(ladder.IsMarketRow(1));
  EXPECT_EQ(ladder.FindPriceRow(CQTLadderWnd::kMarketPrice), top);
  EXPECT_EQ(ladder.GetCellText(top, CQTLadderWnd::kColBuys), "2(0)");
  EXPECT_EQ(ladder.GetCellText(top, CQTLadderWnd::kColSells), "");
  EXPECT_EQ(ladder.GetCellText(bottom, CQTLadderWnd::kColSells), "1(0)");
  EXPECT_EQ(ladder.GetCellText(bottom, CQTLadderWnd::kColCancelBuy), "");
  EXPECT_EQ(ladder.GetCellText(bottom, CQTLadderWnd::kColCancelSell), "X");
  EXPECT_FALSE(ladder.GetCellText(top, CQTLadderWnd::kColPrice).IsEmpty());
  EXPECT_EQ(ladder.GetCellText(-1, CQTLadderWnd::kColBuys), "2(0)");
  ladder.DestroyWindow();
  frame->DestroyWindow();
}

// Across the edges of the tick steps every row stays on the grid: a row above an edge is a whole
// number of the upper step's ticks, and neighbouring rows lie one tick of the lower one apart.
// The font size steps go from the largest (0) to the smallest (3), as the window's sizes do.
TEST(QuickLadderRows, TheFontShrinksFromStepZeroToStepThree) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Fonts", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 700)));
  CQTLadderWnd ladder;
  ASSERT_TRUE(ladder.CreateLadder(frame, CRect(0, 0, 400, 600)));
  int previous = 1000;
  for (int step = 0; step < 4; ++step) {
    ladder.SetFontSize(step);
    CFont* font = ladder.GetGrid().GetPaintManager()->GetTextFont();
    LOGFONT lf{};
    font->GetLogFont(&lf);
    EXPECT_LT(std::abs(lf.lfHeight), previous) << step;
    previous = std::abs(lf.lfHeight);
  }
  frame->DestroyWindow();
}

// The list's highest price is on red and its lowest on green, in the window of ticks of a quote
// without limits as in the list from limit to limit; the last deal's row between them takes its
// side's item.
TEST(QuickLadderRows, TheHighestPriceIsRedAndTheLowestGreenInEitherList) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Ends", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 700)));
  CQTLadderWnd ladder;
  ASSERT_TRUE(ladder.CreateLadder(frame, CRect(0, 0, 400, 600)));
  ASSERT_TRUE(ladder.SetSymbol("2330", 0, 1000));
  std::array<QTColorPair, kQTColorItems> colors;
  for (int k = 0; k < kQTColorItems; ++k) colors[static_cast<size_t>(k)] = {RGB(10 + k, 20, 30), RGB(40, 50 + k, 60)};
  ladder.SetColors(colors);
  const QTColorPair red{RGB(255, 0, 0), colors[2].fore}, green{RGB(0, 255, 0), colors[2].fore};
  LadderQuote q;
  q.last = 49.9;
  q.lastSide = '1';
  for (const bool limits : {false, true}) {
    SCOPED_TRACE(limits ? "limit to limit" : "window of ticks");
    if (limits) {
      q.up = 54.8;
      q.down = 44.95;
    }
    ladder.SetQuote(q);
    const int n = ladder.GetRowCount();
    ASSERT_TRUE(ladder.IsMarketRow(0) && ladder.IsMarketRow(n - 2));
    if (limits) EXPECT_EQ(ladder.GetRowPrice(1), 54.8);
    if (limits) EXPECT_EQ(ladder.GetRowPrice(n - 3), 44.95);
    const struct {
      int row;
      QTColorPair colour;
    } cases[] = {{1, red}, {n - 3, green}, {2, colors[2]}, {n - 4, colors[2]}, {ladder.GetLastPriceRow(), colors[5]}};
    for (const auto& c : cases) {
      const QTColorPair got = ladder.CellColors(c.row, CQTLadderWnd::kColPrice);
      EXPECT_EQ(got.back, c.colour.back) << c.row;
      EXPECT_EQ(got.fore, c.colour.fore) << c.row;
    }
  }
  ladder.DestroyWindow();
  frame->DestroyWindow();
}

// Centring puts the last price in the middle of the price rows above the totals row, one row
// higher when they are even in number, and never scrolls past either end of the list: the
// highest price stays at the top and the totals take the empty last row at the bottom.
TEST(QuickLadderRows, CentringPutsTheLastPriceInTheMiddleOfThePriceRowsAndStopsAtTheEnds) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Centre", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 900)));
  CQTLadderWnd ladder;
  ASSERT_TRUE(ladder.CreateLadder(frame, CRect(0, 0, 400, 600)));
  ASSERT_TRUE(ladder.SetSymbol("2330", 0, 1000));
  LadderQuote q;
  q.last = 50;
  ladder.SetQuote(q);
  ASSERT_EQ(ladder.GetRowCount(), 101);
  std::set<int> parities;
  for (int h = 300; h <= 560; h += 11) {
    ladder.MoveWindow(0, 0, 400, h);
    const int rows = ladder.GetVisibleRows();  // the price rows above the totals row
    parities.insert(rows % 2);
    const int above = ladder.GetLastPriceRow() - ladder.GetTopRow(), below = rows - 1 - above;
    EXPECT_EQ(above, (rows - 1) / 2) << h;
    EXPECT_EQ(below, rows / 2) << h;
  }
  EXPECT_EQ(parities.size(), 2u) << "odd and even row counts both tried";
  // Too low for a price row above the totals: the last price is the top row all the same.
  int low = 0;
  for (int h = 60; h <= 240; h += 4) {
    ladder.MoveWindow(0, 0, 400, h);
    if (ladder.GetGrid().GetPlaces() > 2) continue;
    ++low;
    EXPECT_EQ(ladder.GetTopRow(), ladder.GetLastPriceRow()) << h;
  }
  EXPECT_GT(low, 0);
  ladder.MoveWindow(0, 0, 400, 500);
  // Settings that turn centring on bring the last price back to the middle of rows scrolled
  // away from it.
  ladder.SetFiveCenter(FALSE);
  const int centred = ladder.GetTopRow();
  ladder.ScrollRows(-20);
  ASSERT_EQ(ladder.GetTopRow(), centred - 20);
  ladder.SetFiveCenter(TRUE);
  EXPECT_EQ(ladder.GetTopRow(), centred);
  q.up = 55;
  q.down = 45.05;
  for (const double last : {55.0, 54.9, 45.05, 45.1}) {
    q.last = last;
    ladder.SetQuote(q);
    ASSERT_DOUBLE_EQ(ladder.GetRowPrice(1), 55);
    const int rows = ladder.GetVisibleRows(), top = ladder.GetTopRow();
    if (last > 50) EXPECT_EQ(top, 0) << last;
    else EXPECT_EQ(top + rows + 1, ladder.GetRowCount()) << last << ": the totals on the empty last row";
    EXPECT_GE(ladder.GetLastPriceRow(), top) << last;
    EXPECT_LT(ladder.GetLastPriceRow(), top + rows) << last;
  }
  ladder.DestroyWindow();
  frame->DestroyWindow();
}

TEST(QuickLadderRows, RowsStayOnTheTicksAcrossTheStepsEdges) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Edges", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 700)));
  CQTLadderWnd ladder;
  ASSERT_TRUE(ladder.CreateLadder(frame, CRect(0, 0, 400, 600)));
  const struct {
    int kind;
    double last;
    int ticks;  // rows above the last price (below when negative)
    double price;
  } cases[] = {
      {0, 9.99, 1, 10},     {0, 9.99, 2, 10.05},  {0, 9.99, -1, 9.98},   {0, 10, 1, 10.05},
      {0, 10, -1, 9.99},    {0, 49.9, 2, 50},     {0, 49.9, 3, 50.1},    {0, 49.9, 4, 50.2},
      {0, 49.9, 20, 51.8},  {0, 99.5, 5, 100},    {0, 99.5, 6, 100.5},   {0, 99.5, 7, 101},
      {0, 499, 2, 500},     {0, 499, 3, 501},     {0, 995, 5, 1000},     {0, 995, 6, 1005},
      {0, 995, 7, 1010},    {0, 1005, -2, 999},   {0, 1005, -7, 994},    {0, 50.2, -4, 49.9},
      {0, 100.5, -2, 99.9}, {2, 9.9, 1, 10},      {2, 9.9, 2, 10.5},     {2, 51, -2, 49.5},
      {2, 995, 1, 1000},    {2, 995, 2, 1010},    {2, 1010, -2, 995},    {1, 17000, 30, 17030},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ladder.SetSymbol(c.kind == 0 ? "2330" : c.kind == 1 ? "TXFA7" : "TXO17000A7", c.kind, 1000));
    LadderQuote q;
    q.last = c.last;
    ladder.SetQuote(q);
    const int row = ladder.GetLastPriceRow();
    EXPECT_DOUBLE_EQ(ladder.GetRowPrice(row - c.ticks), c.price) << c.last << " " << c.ticks;
    if (c.kind != 0) continue;
    for (int r = 1; r + 1 < ladder.GetRowCount() - 2; ++r) {
      const long long above = std::llround(ladder.GetRowPrice(r) * 100), below = std::llround(ladder.GetRowPrice(r + 1) * 100);
      const long long tick = std::llround(StockTickSize(static_cast<double>(below) / 100.0) * 100);
      EXPECT_EQ(above - below, tick) << "rows " << r << " and " << r + 1 << " around " << c.last;
      EXPECT_EQ(below % tick, 0) << "row " << r + 1 << " around " << c.last;
    }
  }
  ladder.DestroyWindow();
  frame->DestroyWindow();
}

// A typed or quoted price is checked in the quote's units, rounded: on a tick and within the
// limits; without a limit any positive price passes, and the service judges it.
TEST(QuickLadderRows, APriceIsCheckedRoundedOnTheTicksWithinTheLimits) {
  CQTLadderWnd ladder;
  const struct {
    int kind;
    double up, down, price;
    BOOL ok;
  } cases[] = {
      {1, 18700, 15300, 17021.004, TRUE},  // the binary fraction of a decimal text
      {1, 18700, 15300, 17021.5, FALSE},
      {1, 18700, 15300, 18700, TRUE},
      {1, 18700, 15300, 15300, TRUE},
      {1, 18700, 15300, 18701, FALSE},
      {1, 18700, 15300, 15299, FALSE},
      {0, 638, 522, 579, TRUE},
      {0, 638, 522, 579.5, FALSE},
      {0, 638, 522, 638.004, FALSE},  // above limit up before any rounding
      {0, 10.45, 8.55, 10.05, TRUE},
      {0, 10.45, 8.55, 10.01, FALSE},
      {0, 10.45, 8.55, 9.99, TRUE},
      {0, 0, 522, 579.37, TRUE},  // a limit not known
      {0, 638, 0, 0.5, TRUE},
      {0, 522, 638, 579, FALSE},  // limit up below limit down
      {0, 0, 0, 0, FALSE},
      {0, 0, 0, -5, FALSE},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ladder.SetSymbol(c.kind == 0 ? "2330" : "TXFA7", c.kind, 1000));
    LadderQuote q;
    q.last = c.kind == 0 ? 580 : 17000;
    q.up = c.up;
    q.down = c.down;
    ladder.SetQuote(q);
    EXPECT_EQ(ladder.CheckPrice(c.price), c.ok) << c.price << " in " << c.down << ".." << c.up;
  }
}

// The columns keep their base widths at 345 pixels and share any other width by sevenths, the
// price column taking the remainder; a narrower window takes the same share from each.
TEST(QuickLadderRows, ColumnsShareTheWidthBySevenths) {
  const struct {
    int width;
    int widths[CQTLadderWnd::kColumns];
  } cases[] = {
      {345, {38, 52, 52, 61, 52, 52, 38}},
      {352, {39, 53, 53, 62, 53, 53, 39}},
      {350, {38, 52, 52, 66, 52, 52, 38}},
      {344, {37, 51, 51, 66, 51, 51, 37}},
      {400, {45, 59, 59, 74, 59, 59, 45}},
      {50, {5, 7, 7, 8, 7, 7, 9}},  // too narrow for a share: each its part
  };
  for (const auto& c : cases) {
    int widths[CQTLadderWnd::kColumns];
    CQTLadderWnd::FitColumns(c.width, widths);
    int sum = 0;
    for (int i = 0; i < CQTLadderWnd::kColumns; ++i) {
      EXPECT_EQ(widths[i], c.widths[i]) << c.width << " column " << i;
      sum += widths[i];
    }
    EXPECT_EQ(sum, c.width);
  }
}

class QuickLadder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 5000000));
    server_->FuturesLedger().AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
    server_->FuturesLedger().AddAccount("A123", 5000000, "");
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Quick", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 700)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
    ITSObject* ts = YorvPGetTSObject("BRK");
    YorvP_ACCOUNT_INFO a{};
    a.Type = 2;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "F01-A123");
    YorvCopyField(a.UID, sizeof a.UID, "C01");
    YorvCopyField(a.Password, sizeof a.Password, "pw1");
    ts->AddAccount(&a);
    ts->Release();
    DealMgr()->SetOrderConfirm([this](CWnd*, const CString& form) {
      forms_.push_back(form.GetString());
      return answer_;
    });
    ladder_ = std::make_unique<CQTLadderWnd>();
    ASSERT_TRUE(ladder_->CreateLadder(frame_, CRect(0, 0, 400, 600)));
    book_ = std::make_unique<CQuickTradeBook>();
    ASSERT_TRUE(book_->CreateBook(frame_, ladder_.get()));
  }
  void TearDown() override {
    book_.reset();
    ladder_.reset();
    if (frame_ && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    YorvPFini();
    DealMgrStop();
    server_->Stop();
  }
  void Open(const char* account, const char* symbol, double last, double up, double down, int volume,
            const StockLadder& ladder = {}) {
    book_->SetAccount(account);
    book_->SetVolume(volume);
    ASSERT_TRUE(book_->SetSymbol(symbol));
    book_->SetLimits(last, up, down, ladder);
    LadderQuote q;
    q.last = last;
    q.up = up;
    q.down = down;
    q.ladder = ladder;
    ladder_->SetQuote(q);
    Settle();
  }
  // Serves messages until the day's orders have come back (bounded).
  void Settle() {
    for (int i = 0; i < 30000; ++i) {
      // The queries asked for start as their timers fire.
      for (bool positions : {false, true})
        if (book_->IsQueryScheduled(positions))
          book_->SendMessage(WM_TIMER, positions ? CQuickTradeBook::kTimerQueryPositions : CQuickTradeBook::kTimerQueryOrders);
      usertest::Pump();
      if (!book_->IsQueryRunning()) break;
      Sleep(1);
    }
    usertest::Pump();
  }
  // Mouse messages at the middle of a cell, as the user's hand gives them.
  // The rows are the grid's: the messages go to it, at the cell's place in its client area.
  void Mouse(UINT msg, int row, int col) {
    CPoint c = ladder_->GetCellRect(row, col).CenterPoint();
    ladder_->MapWindowPoints(&ladder_->GetGrid(), &c, 1);
    const WPARAM keys = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP ? 0
                        : msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK ? MK_RBUTTON
                                                                         : MK_LBUTTON;
    ladder_->GetGrid().SendMessage(msg, keys, MAKELPARAM(c.x, c.y));
  }
  void RightClick(int row, int col) {
    Mouse(WM_RBUTTONDOWN, row, col);
    Mouse(WM_RBUTTONUP, row, col);
  }
  void Leave() { ladder_->GetGrid().SendMessage(WM_MOUSELEAVE); }
  CWnd* Button(UINT id) { return ladder_->GetGrid().GetDlgItem(static_cast<int>(id)); }
  void Click(int row, int col) {
    Mouse(WM_LBUTTONDOWN, row, col);
    Mouse(WM_LBUTTONUP, row, col);
  }
  void DoubleClick(int row, int col) {
    Click(row, col);
    Mouse(WM_LBUTTONDBLCLK, row, col);
    Mouse(WM_LBUTTONUP, row, col);
  }
  void Push() {
    YorvNotifyRecord r{};
    YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
    YorvCopyField(r.Account, sizeof r.Account, book_->GetAccount());
    book_->SendMessage(kMsgQuickTradePush, YORV_NOTIFY_ORDER, reinterpret_cast<LPARAM>(&r));
    Settle();
  }
  sim::LedgerRows Orders() { return server_->Ledger().Query("SELECT * FROM orders ORDER BY oid", {}); }
  sim::LedgerRows Futures() { return server_->FuturesLedger().Query("SELECT * FROM fut_orders ORDER BY oid", {}); }

  std::unique_ptr<sim::BrokerageServer> server_;
  CFrameWnd* frame_ = nullptr;
  std::unique_ptr<CQTLadderWnd> ladder_;
  std::unique_ptr<CQuickTradeBook> book_;
  std::vector<std::string> forms_;
  int answer_ = IDYES;
};

TEST_F(QuickLadder, AStockBuyAndSellAtLadderPricesAreTrackedFilledAndCancelled) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 2));
  server_->Ledger().SetHolding("A123", "2330", 0, 5000, 500.0);
  const int r579 = ladder_->FindPriceRow(579), r583 = ladder_->FindPriceRow(583);
  ASSERT_GE(r579, 0);
  ASSERT_FALSE(ladder_->GetCellRect(r583, 0).IsRectEmpty()) << "the rows around the last price are in view";

  // Double click mode (the default): one click places nothing, a double click one order.
  Click(r579, CQTLadderWnd::kColBid);
  EXPECT_TRUE(forms_.empty());
  DoubleClick(r579, CQTLadderWnd::kColBid);
  Settle();
  ASSERT_EQ(forms_.size(), 1u) << "confirmed once";
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["bs"], "B");
  EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), 579.0) << "exactly the row's price";
  EXPECT_EQ(rows[0]["qoriginal"], "2000");
  EXPECT_EQ(ladder_->GetCellText(r579, CQTLadderWnd::kColBuys), "2(0)");

  // Single click mode: the double click's second press sends nothing again.
  ladder_->SetDblClk(FALSE);
  DoubleClick(r583, CQTLadderWnd::kColSells);
  Settle();
  ASSERT_EQ(Orders().size(), 2u);
  EXPECT_EQ(Orders()[1]["bs"], "S");
  EXPECT_DOUBLE_EQ(std::atof(Orders()[1]["price"].c_str()), 583.0);
  EXPECT_EQ(ladder_->GetCellText(r583, CQTLadderWnd::kColSells), "2(0)");

  // A press, then the ladder scrolls, then the release: nothing, at no price.
  Mouse(WM_LBUTTONDOWN, r579, CQTLadderWnd::kColBuys);
  ladder_->ScrollRows(1);
  Mouse(WM_LBUTTONUP, r579, CQTLadderWnd::kColBuys);
  ladder_->ScrollRows(-1);
  // The last price moving: the rows stay while the pointer is on them and centre on it again
  // once the pointer has left.
  const int top = ladder_->GetTopRow();
  Mouse(WM_LBUTTONDOWN, r579, CQTLadderWnd::kColPrice);
  LadderQuote moved;
  moved.last = 584;
  moved.up = 638;
  moved.down = 522;
  ladder_->SetQuote(moved);
  EXPECT_EQ(ladder_->GetTopRow(), top) << "held";
  Mouse(WM_LBUTTONUP, r579, CQTLadderWnd::kColPrice);
  EXPECT_EQ(ladder_->GetTopRow(), top) << "the pointer is still there";
  Leave();
  EXPECT_EQ(ladder_->GetTopRow(), top - 4) << "the last price back in the middle";
  moved.last = 580;
  ladder_->SetQuote(moved);
  EXPECT_EQ(ladder_->GetTopRow(), top);
  // A declined confirmation sends nothing either.
  answer_ = IDNO;
  Click(r579, CQTLadderWnd::kColBuys);
  answer_ = IDYES;
  EXPECT_EQ(Orders().size(), 2u);

  // A fill the service reports shows on the next push.
  ASSERT_TRUE(server_->Ledger().Fill(rows[0]["order_no"], 1000, 579).ok());
  Push();
  EXPECT_EQ(ladder_->GetCellText(r579, CQTLadderWnd::kColBuys), "2(1)");
  EXPECT_EQ(ladder_->GetCellText(-1, CQTLadderWnd::kColBuys), "2(1)");

  // The cancel column cancels the orders of that side at that price.
  const size_t before = forms_.size();
  Click(r583, CQTLadderWnd::kColCancelSell);
  // A second click before the service answered sends no second cancel.
  Click(r583, CQTLadderWnd::kColCancelSell);
  Settle();
  EXPECT_EQ(forms_.size(), before + 1);
  EXPECT_EQ(Orders()[1]["qcancel"], "2000") << book_->GetStatus().GetString();
  EXPECT_EQ(ladder_->GetCellText(r583, CQTLadderWnd::kColSells), "");
  EXPECT_EQ(Orders()[0]["qcancel"], "0") << "the buy works on";
  // The side panel's counts: the cancelled sell works no more, the buy half filled works on.
  QuickOrderTotals totals[2];
  SumQuickOrders(book_->GetOrders(), 1000, totals);
  EXPECT_EQ(totals[1].ordered, 2);
  EXPECT_EQ(totals[1].cancelled, 2);
  EXPECT_EQ(totals[1].working, 0);
  EXPECT_EQ(totals[0].cancelled, 0);
  EXPECT_EQ(totals[0].matched, 1);
  EXPECT_EQ(totals[0].working, 1);

  // A buy at the market rests on the top market row until its cancel cell cancels it.
  Button(CQTLadderWnd::kIdMarketBuy)->SendMessage(BM_CLICK);
  Settle();
  ASSERT_EQ(Orders().size(), 3u);
  EXPECT_EQ(Orders()[2]["price_type"], "M");
  EXPECT_EQ(ladder_->GetCellText(0, CQTLadderWnd::kColBuys), "2(0)");
  // The bottom market row shows no buys, so its buy cells cancel none of them.
  ladder_->SetRBtnDel(TRUE);
  const int bottom = ladder_->GetRowCount() - 2;
  ladder_->ScrollRows(1000);
  ASSERT_TRUE(ladder_->IsMarketRow(bottom));
  EXPECT_EQ(ladder_->GetCellText(bottom, CQTLadderWnd::kColBuys), "");
  RightClick(bottom, CQTLadderWnd::kColBuys);
  Settle();
  EXPECT_EQ(Orders()[2]["qcancel"], "0") << "the market buy still works";
  ladder_->SetRBtnDel(FALSE);
  ladder_->ScrollRows(-1000);
  Click(0, CQTLadderWnd::kColCancelBuy);
  Settle();
  EXPECT_EQ(Orders()[2]["qcancel"], "2000") << book_->GetStatus().GetString();
  EXPECT_EQ(Orders()[0]["qcancel"], "0");
  EXPECT_EQ(ladder_->GetCellText(0, CQTLadderWnd::kColBuys), "");
}

// The day's odd-lot orders of the symbol are not the ladder's: they show in no row and a side's
// cancel leaves them working.
TEST_F(QuickLadder, OddLotOrdersOfTheDayStayOffTheLadderAndItsCancels) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 2));
  sim::LedgerOrderRequest odd;
  odd.aid = "A123";
  odd.tt = "1";
  odd.ot = "0";
  odd.bs = "B";
  odd.stock = "2330";
  odd.priceType = "L";
  odd.price = "579";
  odd.cond = "R";
  odd.quantity = "500";
  ASSERT_TRUE(server_->Ledger().PlaceOrder(odd).ok());
  Push();
  const int r579 = ladder_->FindPriceRow(579);
  ASSERT_GE(r579, 0);
  EXPECT_EQ(ladder_->GetCellText(r579, CQTLadderWnd::kColBuys), "");
  EXPECT_EQ(ladder_->GetCellText(-1, CQTLadderWnd::kColBuys), "");
  DoubleClick(r579, CQTLadderWnd::kColBid);
  Settle();
  ASSERT_EQ(Orders().size(), 2u);
  EXPECT_EQ(ladder_->GetCellText(r579, CQTLadderWnd::kColBuys), "2(0)");
  Button(CQTLadderWnd::kIdCancelBuys)->SendMessage(BM_CLICK);
  Settle();
  EXPECT_EQ(Orders()[1]["qcancel"], "2000") << book_->GetStatus().GetString();
  EXPECT_EQ(Orders()[0]["qcancel"], "0") << "the odd-lot buy works on";
}

// The rows are the ladder grid's own rows: one ladder row per price, whose cells read what the
// ladder shows. The cancel buttons show where orders of their side work; the totals row and the
// market rows take no order; the cell under the pointer is framed (the price never is), the last
// price's cell marked while centring; with double click and right-button cancel on, a right
// double click cancels.
TEST_F(QuickLadder, TheRowsAreLadderRowsOfTheGridWhoseCellsActAsTheirColumnsSay) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  CQTLombReportCtrl4& grid = ladder_->GetGrid();
  ASSERT_EQ(grid.GetRowCount(), ladder_->GetRowCount());
  for (int r = 0; r < grid.GetRowCount(); ++r)
    ASSERT_TRUE(grid.GetRows()->GetAt(r)->GetRecord()->IsKindOf(RUNTIME_CLASS(CQuickTradeRec3))) << r;
  const int r579 = ladder_->FindPriceRow(579);
  DoubleClick(r579, CQTLadderWnd::kColBid);
  Settle();
  ASSERT_EQ(Orders().size(), 1u) << book_->GetStatus().GetString();
  auto shown = [&](int row, int col) { return grid.ButtonCell(row, col)->IsButtonShown(0) != FALSE; };
  EXPECT_TRUE(shown(r579, CQTLadderWnd::kColCancelBuy));
  EXPECT_FALSE(shown(r579, CQTLadderWnd::kColCancelSell));
  EXPECT_FALSE(shown(r579 - 1, CQTLadderWnd::kColCancelBuy));
  EXPECT_EQ(grid.TextCell(r579, CQTLadderWnd::kColBuys)->GetCaption(nullptr), "1(0)");
  EXPECT_EQ(grid.TextCell(r579, CQTLadderWnd::kColPrice)->GetPriceValue(), 57900);
  EXPECT_EQ(grid.TextCell(0, CQTLadderWnd::kColPrice)->GetPriceValue(), 0) << "a market row has no price";

  // The pointer frames the cell it is on; the price cell takes no frame.
  Mouse(WM_MOUSEMOVE, r579, CQTLadderWnd::kColAsk);
  EXPECT_TRUE(ladder_->IsCellHot(r579, CQTLadderWnd::kColAsk));
  Mouse(WM_MOUSEMOVE, r579, CQTLadderWnd::kColPrice);
  EXPECT_FALSE(ladder_->IsCellHot(r579, CQTLadderWnd::kColAsk));
  EXPECT_FALSE(ladder_->IsCellHot(r579, CQTLadderWnd::kColPrice));
  Leave();
  const int last = ladder_->GetLastPriceRow();
  EXPECT_TRUE(grid.TextCell(last, CQTLadderWnd::kColPrice)->IsFramed()) << "the last price, while centring";
  EXPECT_FALSE(grid.TextCell(last + 1, CQTLadderWnd::kColPrice)->IsFramed());

  // The totals row and the market rows place nothing, whatever is clicked.
  const int totals = grid.GetTotalsRow();
  ASSERT_TRUE(grid.IsTotalsRow(totals));
  ASSERT_FALSE(ladder_->GetCellRect(-1, CQTLadderWnd::kColBid).IsRectEmpty());
  DoubleClick(-1, CQTLadderWnd::kColBid);
  ladder_->ScrollRows(-1000);
  ladder_->SetFiveCenter(FALSE);
  ladder_->ScrollRows(-1000);
  ASSERT_TRUE(ladder_->IsMarketRow(0));
  DoubleClick(0, CQTLadderWnd::kColBid);
  DoubleClick(0, CQTLadderWnd::kColAsk);
  Settle();
  EXPECT_EQ(Orders().size(), 1u);
  EXPECT_FALSE(ladder_->IsCellPressed(0, CQTLadderWnd::kColBid));
  ladder_->SetFiveCenter(TRUE);
  ladder_->CentreOnLastPrice();

  // Right-button cancel with double click on: a right click does nothing, a right double click
  // cancels the buys at the price.
  ladder_->SetRBtnDel(TRUE);
  RightClick(r579, CQTLadderWnd::kColBuys);
  Settle();
  EXPECT_EQ(Orders()[0]["qcancel"], "0");
  RightClick(r579, CQTLadderWnd::kColBuys);
  Mouse(WM_RBUTTONDBLCLK, r579, CQTLadderWnd::kColBuys);
  Mouse(WM_RBUTTONUP, r579, CQTLadderWnd::kColBuys);
  Settle();
  EXPECT_EQ(Orders()[0]["qcancel"], "1000") << book_->GetStatus().GetString();
  EXPECT_FALSE(shown(r579, CQTLadderWnd::kColCancelBuy));

  // The wheel is a scroll by hand: the centring ends first, then the rows move three a notch.
  ASSERT_TRUE(ladder_->GetFiveCenter());
  const int top = ladder_->GetTopRow();
  CPoint at = ladder_->GetCellRect(r579, CQTLadderWnd::kColBid).CenterPoint();
  ladder_->ClientToScreen(&at);
  grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(at.x, at.y));
  EXPECT_FALSE(ladder_->GetFiveCenter());
  EXPECT_EQ(ladder_->GetTopRow(), top + 3);
}

// Whatever the market does under a held button (the ticks change, the last price jumps to new
// limits), every row keeps its price: the release orders at the price pressed, which the
// window's checks then judge by the market now. Once the pointer has left, the rows follow.
TEST_F(QuickLadder, AReleaseUnderAMovingMarketActsAtThePricePressed) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  ladder_->SetDblClk(FALSE);
  LadderQuote start;
  start.last = 580;
  start.up = 638;
  start.down = 522;
  LadderQuote ticks = start;  // the same last price on a ladder of 0.05 steps
  ticks.ladder = {{LLONG_MAX, 5}};
  LadderQuote jumped;  // the last price far outside the rows, new limits with it
  jumped.last = 700;
  jumped.up = 770;
  jumped.down = 630;
  const struct {
    const char* what;
    LadderQuote quote;
    size_t orders;  // after the release
    int rowsAfter;  // once the pointer left
    double highest;
  } cases[] = {{"the ticks changed", ticks, 1, 1 + 2321 + 2, 638}, {"the last price jumped", jumped, 1, 1 + 141 + 2, 770}};
  // The window gives the book and the ladder the same quote.
  auto quote = [this](const LadderQuote& q) {
    book_->SetLimits(q.last, q.up, q.down, q.ladder);
    ladder_->SetQuote(q);
  };
  for (const auto& c : cases) {
    quote(start);
    Leave();
    const int row = ladder_->FindPriceRow(579), top = ladder_->GetTopRow();
    ASSERT_GE(row, 0) << c.what;
    Mouse(WM_LBUTTONDOWN, row, CQTLadderWnd::kColBuys);
    quote(c.quote);
    ASSERT_EQ(ladder_->GetTopRow(), top) << c.what << ": the rows did not move";
    ASSERT_DOUBLE_EQ(ladder_->GetRowPrice(row), 579) << c.what << ": nor did their prices";
    Mouse(WM_LBUTTONUP, row, CQTLadderWnd::kColBuys);
    Settle();
    EXPECT_EQ(Orders().size(), c.orders) << c.what << ": " << book_->GetStatus().GetString();
    Leave();
    EXPECT_EQ(ladder_->GetRowCount(), c.rowsAfter) << c.what;
    EXPECT_DOUBLE_EQ(ladder_->GetRowPrice(1), c.highest) << c.what;
  }
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_DOUBLE_EQ(std::atof(Orders()[0]["price"].c_str()), 579.0);
  EXPECT_FALSE(book_->GetStatus().IsEmpty()) << "579 is below the new limit down: refused by name";
}

// The trader's hand on the ladder: while the pointer rests on it the market moves every row's
// volumes and the last price's mark, but no row changes its price or place, so the double
// click orders the row aimed at. The centre button brings the last price to the middle at
// once; leaving the ladder does it as the centring setting says.
TEST_F(QuickLadder, RowsHoldStillUnderARestingPointerAndTheDoubleClickOrdersTheRowAimedAt) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  ASSERT_TRUE(ladder_->GetFiveCenter());
  const struct {
    const char* what;
    double up, down;
  } cases[] = {{"rows from limit to limit", 638, 522}, {"a window of ticks (no limits)", 0, 0}};
  auto quote = [this](double last, double up, double down) {
    LadderQuote q;
    q.last = last;
    q.up = up;
    q.down = down;
    q.bid[0] = last - 1;
    q.bidVol[0] = 7;
    book_->SetLimits(last, up, down);
    ladder_->SetQuote(q);
  };
  // Every visible row's price, top to bottom.
  auto shown = [this] {
    std::vector<double> out;
    for (int r = 0; r < ladder_->GetRowCount(); ++r)
      if (!ladder_->GetCellRect(r, CQTLadderWnd::kColPrice).IsRectEmpty()) out.push_back(ladder_->GetRowPrice(r));
    return out;
  };
  auto middle = [this] {
    const int row = ladder_->GetLastPriceRow();
    return std::abs(ladder_->GetTopRow() + ladder_->GetVisibleRows() / 2 - row) <= 1;
  };
  // The user's hand: pointer events at a cell's middle, and away onto the frame beside it.
  auto hand = [this](UINT action, int row, int col) {
    CPoint p = ladder_->GetCellRect(row, col).CenterPoint();
    ladder_->ClientToScreen(&p);
    UserInjectMouse(p.x, p.y, action, action == USER_MOUSE_LDOWN ? MK_LBUTTON : 0);
    usertest::Pump();
  };
  auto away = [this] {
    CPoint p(410, 650);
    frame_->ClientToScreen(&p);
    UserInjectMouse(p.x, p.y, USER_MOUSE_MOVE, 0);
    usertest::Pump();
  };
  size_t orders = 0;
  for (const auto& c : cases) {
    quote(580, c.up, c.down);
    away();
    ASSERT_FALSE(ladder_->IsHeld()) << c.what;
    ASSERT_TRUE(middle()) << c.what;
    const int aimed = ladder_->FindPriceRow(579);
    ASSERT_GE(aimed, 0) << c.what;
    hand(USER_MOUSE_MOVE, aimed, CQTLadderWnd::kColBid);
    ASSERT_TRUE(ladder_->IsHeld()) << c.what;
    const int top = ladder_->GetTopRow();
    const std::vector<double> before = shown();
    for (double last : {583.0, 575.0, 590.0, 571.0}) {
      quote(last, c.up, c.down);
      EXPECT_EQ(ladder_->GetTopRow(), top) << c.what << " " << last;
      EXPECT_EQ(shown(), before) << c.what << " " << last;
      EXPECT_DOUBLE_EQ(ladder_->GetRowPrice(ladder_->GetLastPriceRow()), last) << c.what << ": the mark moves";
      EXPECT_EQ(ladder_->GetCellText(ladder_->FindPriceRow(last - 1), CQTLadderWnd::kColBid), "7") << c.what;
    }
    for (UINT action : {USER_MOUSE_LDOWN, USER_MOUSE_LUP, USER_MOUSE_LDOWN, USER_MOUSE_LUP})
      hand(action, aimed, CQTLadderWnd::kColBid);
    Settle();
    ASSERT_EQ(Orders().size(), ++orders) << c.what << ": " << book_->GetStatus().GetString();
    EXPECT_DOUBLE_EQ(std::atof(Orders().back()["price"].c_str()), 579.0) << c.what;
    EXPECT_EQ(shown(), before) << c.what << ": the click moved nothing either";
    // The centre button is the user's word: the last price to the middle now (and centring
    // turns off; a second press turns it on again and centres too).
    Button(CQTLadderWnd::kIdCentre)->SendMessage(BM_CLICK);
    EXPECT_FALSE(ladder_->GetFiveCenter()) << c.what;
    EXPECT_TRUE(middle()) << c.what;
    EXPECT_NE(ladder_->GetTopRow(), top) << c.what;
    Button(CQTLadderWnd::kIdCentre)->SendMessage(BM_CLICK);
    EXPECT_TRUE(ladder_->GetFiveCenter()) << c.what;
    // Back on the rows, the market moves again; the pointer leaving lets the rows follow it.
    hand(USER_MOUSE_MOVE, aimed, CQTLadderWnd::kColBid);
    ASSERT_TRUE(ladder_->IsHeld()) << c.what;
    const int held = ladder_->GetTopRow();
    quote(566, c.up, c.down);
    EXPECT_EQ(ladder_->GetTopRow(), held) << c.what;
    away();
    EXPECT_FALSE(ladder_->IsHeld());
    EXPECT_TRUE(middle()) << c.what;
    EXPECT_DOUBLE_EQ(ladder_->GetRowPrice(ladder_->GetLastPriceRow()), 566) << c.what;
  }
  // From limit to limit: both limits are rows, which the centring keeps in view at the ends;
  // a double click on limit up buys at limit up.
  quote(580, 638, 522);
  const int up = ladder_->FindPriceRow(638), down = ladder_->FindPriceRow(522);
  ASSERT_EQ(up, 1);
  ASSERT_EQ(down, ladder_->GetRowCount() - 3);
  ASSERT_FALSE(ladder_->GetCellRect(up, CQTLadderWnd::kColBid).IsRectEmpty());
  ASSERT_FALSE(ladder_->GetCellRect(down, CQTLadderWnd::kColAsk).IsRectEmpty());
  DoubleClick(up, CQTLadderWnd::kColBid);
  Settle();
  ASSERT_EQ(Orders().size(), orders + 1) << book_->GetStatus().GetString();
  EXPECT_DOUBLE_EQ(std::atof(Orders().back()["price"].c_str()), 638.0);
}

// Spread settings come from a file anybody can edit: whatever is asked, a spread covers at most
// ten rows at most three ticks apart, as the settings sheet allows.
TEST_F(QuickLadder, ASpreadReachesNoFurtherThanTheSettingsSheetAllows) {
  ASSERT_NO_FATAL_FAILURE(Open("F01-A123", "TXFA7", 22000, 24200, 19800, 1));
  ladder_->SetFiveCenter(FALSE);
  const struct {
    int pt, num;
    int rows, step;
  } cases[] = {{50, 1000, 10, 3}, {0, -4, 1, 1}, {2, 3, 3, 2}};
  for (const auto& c : cases) {
    ladder_->SetSpread(TRUE, c.pt, c.num);
    const int from = ladder_->FindPriceRow(21990);
    Mouse(WM_MOUSEMOVE, from, CQTLadderWnd::kColBuys);
    std::vector<double> hot;
    for (int r = 0; r < ladder_->GetRowCount(); ++r)
      if (ladder_->IsCellHot(r, CQTLadderWnd::kColBuys)) hot.push_back(ladder_->GetRowPrice(r));
    ASSERT_EQ(hot.size(), static_cast<size_t>(c.rows)) << c.pt << " " << c.num;
    EXPECT_DOUBLE_EQ(hot.front(), 21990) << c.pt << " " << c.num;
    EXPECT_DOUBLE_EQ(hot.back(), 21990 - c.step * (c.rows - 1)) << c.pt << " " << c.num;
  }
}

// Across a step's edge the rows keep to the ticks on each side of it (49.90: 49.95, 50, 50.10
// above; 50.20: 50.10, 50, 49.95 below), in the window of ticks and in the list from limit to
// limit alike, and a double click on such a row sends exactly its price.
TEST_F(QuickLadder, RowsAcrossAStepsEdgeKeepToTheTicksAndTheirDoubleClickIsTaken) {
  server_->Ledger().SetHolding("A123", "2330", 0, 50000, 40.0);
  const struct {
    double last, up, down;
    std::vector<double> above, below;  // the rows next to the last price's, outwards
    double buy, sell;                  // rows double-clicked
  } cases[] = {
      {49.9, 54.8, 44.95, {49.95, 50, 50.1, 50.2}, {49.85, 49.8}, 49.85, 50.1},
      {50.2, 55.2, 45.2, {50.3, 50.4}, {50.1, 50, 49.95, 49.9}, 49.95, 50.3},
  };
  size_t sent = 0;
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", c.last, c.up, c.down, 1));
    for (const char* list : {"window of ticks", "limit to limit"}) {
      const bool limits = list[0] == 'l';
      LadderQuote q;
      q.last = c.last;
      q.up = limits ? c.up : 0;
      q.down = limits ? c.down : 0;
      ladder_->SetQuote(q);
      const int row = ladder_->GetLastPriceRow();
      ASSERT_DOUBLE_EQ(ladder_->GetRowPrice(row), c.last) << list;
      for (size_t i = 0; i < c.above.size(); ++i)
        EXPECT_DOUBLE_EQ(ladder_->GetRowPrice(row - 1 - static_cast<int>(i)), c.above[i]) << c.last << " " << list;
      for (size_t i = 0; i < c.below.size(); ++i)
        EXPECT_DOUBLE_EQ(ladder_->GetRowPrice(row + 1 + static_cast<int>(i)), c.below[i]) << c.last << " " << list;
      for (const auto& [price, col] : {std::pair{c.buy, +CQTLadderWnd::kColBid}, std::pair{c.sell, +CQTLadderWnd::kColAsk}}) {
        const int at = ladder_->FindPriceRow(price);
        ASSERT_GE(at, 0) << price;
        ASSERT_FALSE(ladder_->GetCellRect(at, col).IsRectEmpty()) << price << " in view";
        DoubleClick(at, col);
        Settle();
        ASSERT_EQ(Orders().size(), ++sent) << price << " " << list << ": " << book_->GetStatus().GetString();
        EXPECT_EQ(Orders().back()["bs"], col == CQTLadderWnd::kColBid ? "B" : "S") << price;
        EXPECT_DOUBLE_EQ(std::atof(Orders().back()["price"].c_str()), price) << list;
      }
    }
  }
}

// A query the service leaves unanswered is given up when its time is over (the timer's message
// stands in for the minute), so the book does not wait for it for ever; one asked for meanwhile
// goes then, and its answer is taken.
TEST_F(QuickLadder, AnUnansweredQueryIsGivenUpInTimeAndTheOneAskedMeanwhileGoes) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  ASSERT_FALSE(book_->IsQueryRunning());
  for (UINT timer : {+CQuickTradeBook::kTimerOrders, +CQuickTradeBook::kTimerPositions}) {
    auto ask = [&] { return timer == CQuickTradeBook::kTimerOrders ? book_->Query() : book_->QueryPositions(); };
    ASSERT_TRUE(ask()) << timer;
    ASSERT_TRUE(book_->IsQueryRunning()) << timer;
    book_->SendMessage(WM_TIMER, timer);
    EXPECT_FALSE(book_->IsQueryRunning()) << timer << ": given up";
    Settle();
    // Asked again while the first one waits: the second goes when the first is given up.
    ASSERT_TRUE(ask()) << timer;
    ASSERT_TRUE(ask()) << timer;
    book_->SendMessage(WM_TIMER, timer);
    EXPECT_TRUE(book_->IsQueryRunning()) << timer << ": the one asked meanwhile";
    Settle();
    EXPECT_FALSE(book_->IsQueryRunning()) << timer << ": answered";
  }
  // The orders' answer after all that is the ladder's as ever.
  DoubleClick(ladder_->FindPriceRow(579), CQTLadderWnd::kColBid);
  Settle();
  ASSERT_EQ(Orders().size(), 1u) << book_->GetStatus().GetString();
  EXPECT_EQ(ladder_->GetCellText(ladder_->FindPriceRow(579), CQTLadderWnd::kColBuys), "1(0)");
}

// What asks for the queries only asks: each channel's query starts when its timer fires (3 the
// orders', 4 the positions'), once however often it was asked for, and only with an account.
TEST_F(QuickLadder, AskedQueriesStartOnceWhenTheirTimersFire) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  const struct {
    const char* what;
    std::function<void()> ask;
    bool orders, positions;
  } cases[] = {{"refresh", [&] { book_->RequestRefresh(); }, true, true},
               {"full refresh", [&] { book_->RequestFullRefresh(); }, true, true},
               {"clear finished", [&] { book_->ClearFinishedOrders(); }, true, false},
               {"new symbol", [&] { book_->SetSymbol(book_->GetSymbol() == "2330" ? "2317" : "2330"); }, true, true}};
  for (const auto& c : cases) {
    ASSERT_FALSE(book_->IsQueryRunning()) << c.what;
    c.ask();
    c.ask();
    for (bool positions : {false, true}) {
      const bool asked = positions ? c.positions : c.orders;
      EXPECT_EQ(book_->IsQueryScheduled(positions) != FALSE, asked) << c.what << " " << positions;
      EXPECT_FALSE(book_->IsQueryPending(positions)) << c.what << ": not before its timer";
      if (!asked) continue;
      book_->SendMessage(WM_TIMER, positions ? CQuickTradeBook::kTimerQueryPositions : CQuickTradeBook::kTimerQueryOrders);
      EXPECT_FALSE(book_->IsQueryScheduled(positions)) << c.what;
      EXPECT_TRUE(book_->IsQueryPending(positions)) << c.what << " " << positions;
    }
    Settle();
  }
  // Without an account a timer asks nothing.
  book_->SetAccount("");
  book_->RequestRefresh();
  for (UINT timer : {+CQuickTradeBook::kTimerQueryOrders, +CQuickTradeBook::kTimerQueryPositions}) book_->SendMessage(WM_TIMER, timer);
  EXPECT_FALSE(book_->IsQueryRunning());
}

// A query's done message (0x539) and its result (0x590) name the query type: a result is taken
// only from the channel's own request of that type, and only once it is done.
TEST_F(QuickLadder, AResultIsTakenOnlyFromTheChannelsRequestOfItsType) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  ASSERT_TRUE(book_->Query());
  ASSERT_TRUE(book_->QueryPositions());
  const struct {
    UINT message;
    int type;
  } others[] = {{kMsgQuickRequestResult, kQueryFutOptOrders}, {kMsgQuickRequestResult, kQueryFutOptPositions},
                {kMsgQuickRequestResult, 7},                 {kMsgQuickRequestDone, -1},
                {kMsgQuickRequestDone, 4}};
  for (const auto& c : others) {
    EXPECT_EQ(book_->SendMessage(c.message, 0, c.type), 1) << c.message << " " << c.type;
    EXPECT_TRUE(book_->IsQueryPending(false)) << c.message << " " << c.type << ": a stock symbol's orders";
    EXPECT_TRUE(book_->IsQueryPending(true)) << c.message << " " << c.type << ": a stock's holdings";
  }
  Settle();
  EXPECT_FALSE(book_->IsQueryPending(false)) << "its own result taken";
  EXPECT_FALSE(book_->IsQueryPending(true));
}

// A push asks again only for this window's account of the active trade service.
TEST_F(QuickLadder, APushOfAnotherServiceOrAccountAsksNothing) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  const struct {
    const char *tsid, *account;
    bool asks;
  } cases[] = {{"OTHER", "B01-A123", false}, {"BRK", "B01-A999", false}, {"BRK", "", false},
               {"brk", "B01-A123", false},   {"", "B01-A123", false},     {"BRK", "B01-A123", true}};
  for (const auto& c : cases) {
    ASSERT_FALSE(book_->IsQueryRunning());
    YorvNotifyRecord r{};
    YorvCopyField(r.TSID, sizeof r.TSID, c.tsid);
    YorvCopyField(r.Account, sizeof r.Account, c.account);
    book_->SendMessage(kMsgQuickTradePush, YORV_NOTIFY_ORDER, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(book_->IsQueryRunning() != FALSE, c.asks) << c.tsid << " " << c.account;
    Settle();
  }
}

// An ETF's quote gives its own ladder (0.01 below 50, 0.05 from there): its rows step by it and
// a click on one sends that price.
TEST_F(QuickLadder, AnETFsRowsFollowItsOwnLadderAndItsOrdersGoOutOnIt) {
  server_->Ledger().AddStock("0050", "TW50", 185.1);
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "0050", 185.1, 203.6, 166.6, 1, {{5000, 1}, {LLONG_MAX, 5}}));
  const int row = ladder_->GetLastPriceRow();
  EXPECT_DOUBLE_EQ(ladder_->GetRowPrice(row - 1), 185.15);
  EXPECT_DOUBLE_EQ(ladder_->GetRowPrice(row + 1), 185.05);
  ladder_->SetDblClk(FALSE);
  Click(row - 1, CQTLadderWnd::kColBuys);
  Settle();
  ASSERT_EQ(Orders().size(), 1u) << book_->GetStatus().GetString();
  EXPECT_DOUBLE_EQ(std::atof(Orders()[0]["price"].c_str()), 185.15);
}

TEST_F(QuickLadder, WithoutTheConfirmationALadderOrderGoesOutAtOnceAndTheLadderSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  const int r579 = ladder_->FindPriceRow(579);
  ASSERT_GE(r579, 0);
  const CRect before = ladder_->GetCellRect(r579, CQTLadderWnd::kColBid);
  book_->SetNoConfirm(TRUE);
  ladder_->SetNoConfirmNotice(TRUE);
  // The notice takes a band above the column titles: the rows move down under it.
  const int row = ladder_->FindPriceRow(579);
  EXPECT_NE(ladder_->GetCellRect(row, CQTLadderWnd::kColBid), before);
  DoubleClick(row, CQTLadderWnd::kColBid);
  Settle();
  EXPECT_TRUE(forms_.empty()) << "no order form";
  ASSERT_EQ(Orders().size(), 1u) << book_->GetStatus().GetString();
  EXPECT_DOUBLE_EQ(std::atof(Orders()[0]["price"].c_str()), 579.0);
  // Back on, the next order is asked for again.
  book_->SetNoConfirm(FALSE);
  ladder_->SetNoConfirmNotice(FALSE);
  DoubleClick(ladder_->FindPriceRow(578), CQTLadderWnd::kColBid);
  Settle();
  EXPECT_EQ(forms_.size(), 1u);
  EXPECT_EQ(Orders().size(), 2u);
}

TEST_F(QuickLadder, WithTheWindowsBarTheOrderTakesItsFieldsAndGoesOutOnlyForTheLaddersSymbol) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  COrder given;
  BOOL fills = TRUE;
  book_->SetOrderFiller([&](COrder* order, CString* reason) {
    if (!fills) {
      *reason = "no account";
      return FALSE;
    }
    *order = given;
    return TRUE;
  });
  std::vector<CString> told;
  book_->SetRefusedListener([&](const CString& reason) { told.push_back(reason); });
  given.AccDeal = "B01-A123";
  given.ProdID = "2330";
  given.Vol = 3;  // lots
  given.Cond = 'I';
  DoubleClick(ladder_->FindPriceRow(579), CQTLadderWnd::kColBid);
  Settle();
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 1u) << book_->GetStatus().GetString();
  EXPECT_EQ(rows[0]["qoriginal"], "3000") << "the bar's lots, not the book's";
  EXPECT_EQ(rows[0]["cond"], "I");
  EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), 579.0);
  // A bar that shows another product, or cannot fill, sends nothing and says why.
  given.ProdID = "2317";
  DoubleClick(ladder_->FindPriceRow(578), CQTLadderWnd::kColBid);
  Settle();
  EXPECT_EQ(book_->GetStatus(), OrderEntryString(kStrNeedSymbol));
  fills = FALSE;
  DoubleClick(ladder_->FindPriceRow(577), CQTLadderWnd::kColBid);
  Settle();
  EXPECT_EQ(book_->GetStatus(), "no account");
  EXPECT_EQ(Orders().size(), 1u);
  EXPECT_EQ(forms_.size(), 1u) << "no order form for what is not sent";
  // Each order stopped so is told to the user with its reason; the one sent is not.
  EXPECT_EQ(told, (std::vector<CString>{OrderEntryString(kStrNeedSymbol), "no account"}));
  // A quantity the bar leaves at 0 is stopped by the field check, and told too.
  fills = TRUE;
  given.ProdID = "2330";
  given.Vol = 0;
  DoubleClick(ladder_->FindPriceRow(576), CQTLadderWnd::kColBid);
  Settle();
  EXPECT_EQ(Orders().size(), 1u);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_FALSE(told.back().IsEmpty());
}

TEST_F(QuickLadder, TheColourItemsPaintTheirCellsAndTheTotalsRow) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  std::array<QTColorPair, kQTColorItems> colors;
  for (int k = 0; k < kQTColorItems; ++k) colors[static_cast<size_t>(k)] = {RGB(10 + k, 20, 30), RGB(40, 50 + k, 60)};
  ladder_->SetColors(colors);
  const int r = ladder_->FindPriceRow(575);
  const struct {
    int row, col, item;
  } cases[] = {{r, CQTLadderWnd::kColBuys, 0}, {r, CQTLadderWnd::kColBid, 1},      {r, CQTLadderWnd::kColPrice, 2},
               {r, CQTLadderWnd::kColAsk, 3},  {r, CQTLadderWnd::kColSells, 4},    {-1, CQTLadderWnd::kColBuys, 9},
               {-1, CQTLadderWnd::kColBid, 10}, {-1, CQTLadderWnd::kColPrice, 11}, {-1, CQTLadderWnd::kColAsk, 13},
               {-1, CQTLadderWnd::kColSells, 12}};
  for (const auto& c : cases) {
    const QTColorPair p = ladder_->CellColors(c.row, c.col);
    EXPECT_EQ(p.back, colors[static_cast<size_t>(c.item)].back) << c.row << " " << c.col;
    EXPECT_EQ(p.fore, colors[static_cast<size_t>(c.item)].fore) << c.row << " " << c.col;
  }
  // The last price's row by the side the quote gives its deal: at the bid item 5, at the ask
  // item 6, untold the price cells' item 2 (whatever the bid).
  LadderQuote q;
  q.last = 580;
  q.up = 638;
  q.down = 522;
  for (const auto& c : {std::pair{'1', 5}, std::pair{'2', 6}, std::pair{'\0', 2}, std::pair{'3', 2}}) {
    for (double bid : {579.0, 580.0}) {
      q.lastSide = c.first;
      q.bid[0] = bid;
      ladder_->SetQuote(q);
      EXPECT_EQ(ladder_->CellColors(ladder_->GetLastPriceRow(), CQTLadderWnd::kColPrice).back,
                colors[static_cast<size_t>(c.second)].back)
          << c.first << " bid " << bid;
    }
  }
}

TEST_F(QuickLadder, FuturesOrdersGoToTheFuturesAccountAndABadFieldSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(Open("F01-A123", "TXFA7", 22000, 24200, 19800, 1));
  ladder_->SetDblClk(FALSE);
  const int below = ladder_->FindPriceRow(21998);
  ASSERT_GE(below, 0);
  Click(below, CQTLadderWnd::kColBuys);
  Click(ladder_->FindPriceRow(22003), CQTLadderWnd::kColAsk);
  Settle();
  auto rows = Futures();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["bs"], "B");
  EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), 21998);
  EXPECT_EQ(rows[1]["bs"], "S");
  EXPECT_DOUBLE_EQ(std::atof(rows[1]["price"].c_str()), 22003);
  EXPECT_EQ(ladder_->GetCellText(below, CQTLadderWnd::kColBuys), "1(0)");
  // The clicked cells show pressed; a click on a price places nothing and shows nothing.
  EXPECT_TRUE(ladder_->IsCellPressed(below, CQTLadderWnd::kColBuys));
  EXPECT_TRUE(ladder_->IsCellPressed(ladder_->FindPriceRow(22003), CQTLadderWnd::kColAsk));
  Click(below, CQTLadderWnd::kColPrice);
  EXPECT_FALSE(ladder_->IsCellPressed(below, CQTLadderWnd::kColPrice));
  ladder_->UpdateWindow();
  // The right button cancels only while right-button cancel is on, and only on its own side.
  RightClick(below, CQTLadderWnd::kColBuys);
  Settle();
  EXPECT_EQ(Futures()[0]["qcancel"], "0");
  ladder_->SetRBtnDel(TRUE);
  RightClick(below, CQTLadderWnd::kColAsk);
  Settle();
  EXPECT_EQ(Futures()[0]["qcancel"], "0") << "no sell works at that price";
  RightClick(below, CQTLadderWnd::kColBid);
  Settle();
  EXPECT_EQ(Futures()[0]["qcancel"], "1");
  EXPECT_EQ(ladder_->GetCellText(below, CQTLadderWnd::kColBuys), "");
  EXPECT_EQ(Futures()[1]["qcancel"], "0");
  // The order form's quantity rule holds for the ladder's orders too.
  book_->SetVolume(101);
  forms_.clear();
  Click(below, CQTLadderWnd::kColBuys);
  EXPECT_TRUE(forms_.empty());
  EXPECT_FALSE(book_->GetStatus().IsEmpty());
  EXPECT_EQ(Futures().size(), 2u);
}

TEST_F(QuickLadder, TheFooterCancelsASideAndOrdersAtTheMarketAtTypedAndQuotedPricesAndInSpreads) {
  ASSERT_NO_FATAL_FAILURE(Open("F01-A123", "TXFA7", 22000, 24200, 19800, 1));
  LadderQuote q;
  q.last = 22000;
  q.up = 24200;
  q.down = 19800;
  q.bid[0] = 21999;
  q.ask[0] = 22001;
  ladder_->SetQuote(q);
  std::vector<std::string> asked;
  int reply = IDNO;
  ladder_->SetAsk([&](const CString& text, UINT) {
    asked.push_back(text.GetString());
    return reply;
  });
  auto press = [this](UINT id) {
    Button(id)->SendMessage(BM_CLICK);
    Settle();
  };
  auto price = [](const sim::LedgerRow& r) { return std::atof(r.at("price").c_str()); };
  ladder_->SetDblClk(FALSE);
  Click(ladder_->FindPriceRow(21998), CQTLadderWnd::kColBuys);
  Click(ladder_->FindPriceRow(21997), CQTLadderWnd::kColBid);
  Click(ladder_->FindPriceRow(22003), CQTLadderWnd::kColSells);
  Settle();
  ASSERT_EQ(Futures().size(), 3u);
  forms_.clear();

  // Every working buy at once, under one confirmation; the sell works on.
  press(CQTLadderWnd::kIdCancelBuys);
  EXPECT_EQ(forms_.size(), 1u);
  EXPECT_EQ(Futures()[0]["qcancel"], "1");
  EXPECT_EQ(Futures()[1]["qcancel"], "1");
  EXPECT_EQ(Futures()[2]["qcancel"], "0");
  EXPECT_EQ(ladder_->GetCellText(-1, CQTLadderWnd::kColBuys), "");

  // At the market: no price, immediate or cancel.
  press(CQTLadderWnd::kIdMarketBuy);
  ASSERT_EQ(Futures().size(), 4u);
  EXPECT_EQ(Futures()[3]["bs"], "B");
  EXPECT_EQ(Futures()[3]["price_type"], "M");
  EXPECT_NE(Futures()[3]["cond"], Futures()[0]["cond"]) << "not resting for the day";

  // A press on a row (with double click on: it places nothing) puts its price into the box.
  ladder_->SetDblClk(TRUE);
  Click(ladder_->FindPriceRow(21996), CQTLadderWnd::kColPrice);
  CString box;
  ladder_->PriceBox().GetWindowText(box);
  EXPECT_EQ(box, "21996");
  press(CQTLadderWnd::kIdSellTyped);
  ASSERT_EQ(Futures().size(), 5u);
  EXPECT_EQ(Futures()[4]["bs"], "S");
  EXPECT_DOUBLE_EQ(price(Futures()[4]), 21996);
  // Typed prices: blanks are fine; a second point or a letter is no price; a price off the
  // ticks is asked about and No sends nothing; the best bid and ask from the quote.
  // A price answered No (its question or its order form) leaves the box; a text that is no
  // price stays to be mended.
  const struct {
    const char* text;
    UINT button;
    int reply, form;  // the answers to the ladder's question and to the order form
    size_t asks, orders;
    double price;
    const char* box;  // the price box after the press
  } typed[] = {
      {" 21995 ", CQTLadderWnd::kIdBuyTyped, IDNO, IDYES, 0, 6, 21995, " 21995 "},
      {"12.5.0", CQTLadderWnd::kIdBuyTyped, IDNO, IDYES, 1, 6, 0, "12.5.0"},
      {"abc", CQTLadderWnd::kIdSellTyped, IDNO, IDYES, 1, 6, 0, "abc"},
      {"21995.5", CQTLadderWnd::kIdBuyTyped, IDNO, IDYES, 1, 6, 0, ""},
      {"21994", CQTLadderWnd::kIdBuyTyped, IDNO, IDNO, 0, 6, 0, ""},
      {"", CQTLadderWnd::kIdSellBid, IDNO, IDYES, 0, 7, 21999, ""},
      {"", CQTLadderWnd::kIdBuyAsk, IDNO, IDYES, 0, 8, 22001, ""},
  };
  for (const auto& t : typed) {
    asked.clear();
    reply = t.reply;
    answer_ = t.form;
    ladder_->PriceBox().SetWindowText(t.text);
    press(t.button);
    EXPECT_EQ(asked.size(), t.asks) << t.text;
    ASSERT_EQ(Futures().size(), t.orders) << t.text;
    if (t.price > 0) {
      EXPECT_DOUBLE_EQ(price(Futures().back()), t.price) << t.text;
    }
    CString after;
    ladder_->PriceBox().GetWindowText(after);
    EXPECT_EQ(std::string(after.GetString()), t.box) << t.text;
  }
  answer_ = IDYES;

  // Spread orders: three buys two rows apart from the clicked row down, one confirmation.
  forms_.clear();
  ladder_->SetFiveCenter(FALSE);  // no rows pinned at the ends: every row at its place
  ladder_->SetSpread(TRUE, 2, 3);
  // Before the click the mouse shows the cells it would order at.
  Mouse(WM_MOUSEMOVE, ladder_->FindPriceRow(21990), CQTLadderWnd::kColBuys);
  for (double p : {21990.0, 21988.0, 21986.0})
    EXPECT_TRUE(ladder_->IsCellHot(ladder_->FindPriceRow(p), CQTLadderWnd::kColBuys)) << p;
  EXPECT_FALSE(ladder_->IsCellHot(ladder_->FindPriceRow(21989), CQTLadderWnd::kColBuys));
  EXPECT_FALSE(ladder_->IsCellHot(ladder_->FindPriceRow(21990), CQTLadderWnd::kColBid));
  DoubleClick(ladder_->FindPriceRow(21990), CQTLadderWnd::kColBuys);
  Settle();
  EXPECT_EQ(forms_.size(), 1u);
  auto rows = Futures();
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_DOUBLE_EQ(price(rows[8]), 21990);
  EXPECT_DOUBLE_EQ(price(rows[9]), 21988);
  EXPECT_DOUBLE_EQ(price(rows[10]), 21986);
  // Sells spread upwards.
  DoubleClick(ladder_->FindPriceRow(22010), CQTLadderWnd::kColAsk);
  Settle();
  rows = Futures();
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_DOUBLE_EQ(price(rows[13]), 22014);
  EXPECT_EQ(rows[13]["bs"], "S");

  // A fill opens a position of the symbol, which the next push brings.
  EXPECT_TRUE(book_->GetPositions().empty());
  ASSERT_TRUE(server_->FuturesLedger().Fill(rows[8]["order_no"], 1, 21990).ok());
  Push();
  ASSERT_EQ(book_->GetPositions().size(), 1u);
  EXPECT_EQ(book_->GetPositions()[0].BS, 'B');
  EXPECT_EQ(book_->GetPositions()[0].Vol, 1);
  EXPECT_DOUBLE_EQ(book_->GetPositions()[0].Price, 21990);

  // The quick bar's fields: fill or kill, to close the position.
  book_->SetCond('F');
  book_->SetOffset(1);
  press(CQTLadderWnd::kIdMarketSell);
  rows = Futures();
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_NE(rows[14]["cond"], rows[0]["cond"]);
  EXPECT_NE(rows[14]["cond"], rows[3]["cond"]);
  EXPECT_NE(rows[14]["offset"], rows[0]["offset"]);
}

TEST_F(QuickLadder, TheWindowsKeysAndTheCentreButton) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  std::vector<int> keys;
  book_->SetKeyListener([&](int key) {
    keys.push_back(key);
    return key != VK_HOME;
  });
  std::vector<BOOL> centred;
  ladder_->SetFiveCenterListener([&](BOOL on) { centred.push_back(on); });
  ladder_->SetFiveCenter(TRUE);
  // While centring, the market rows and the list's highest and lowest prices stay at the ends
  // of the view.
  const int count = ladder_->GetRowCount();
  ASSERT_GT(ladder_->GetTopRow(), 1);
  const CRect first = ladder_->GetCellRect(0, CQTLadderWnd::kColPrice), second = ladder_->GetCellRect(1, CQTLadderWnd::kColPrice);
  const CRect last = ladder_->GetCellRect(count - 2, CQTLadderWnd::kColPrice), totals = ladder_->GetCellRect(-1, CQTLadderWnd::kColPrice);
  EXPECT_FALSE(first.IsRectEmpty());
  EXPECT_EQ(second.top, first.bottom);
  EXPECT_TRUE(ladder_->IsMarketRow(0));
  EXPECT_EQ(last.bottom, totals.top);
  EXPECT_EQ(ladder_->GetCellRect(count - 3, CQTLadderWnd::kColPrice).bottom, last.top);
  for (UINT key : {UINT{VK_ESCAPE}, UINT{VK_INSERT}, UINT{VK_HOME}, UINT{'A'}}) ladder_->SendMessage(WM_KEYDOWN, key, 0);
  EXPECT_EQ(keys, (std::vector<int>{VK_ESCAPE, VK_INSERT, VK_HOME}));
  // Home the window left alone presses the centre button.
  EXPECT_EQ(centred, std::vector<BOOL>{FALSE});
  Button(CQTLadderWnd::kIdCentre)->SendMessage(BM_CLICK);
  EXPECT_EQ(centred, (std::vector<BOOL>{FALSE, TRUE}));
  // A scroll by hand ends the centring, and the ends take their places in the list again.
  ladder_->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_FALSE(ladder_->GetFiveCenter());
  EXPECT_TRUE(ladder_->GetCellRect(0, CQTLadderWnd::kColPrice).IsRectEmpty());
  EXPECT_EQ(centred.size(), 3u);
}

// Digits typed in the ladder go to the window's bar as one number, digit by digit; a number the
// bar refuses starts again at the digit typed, and another key, a click or the focus leaving ends
// the number.
TEST_F(QuickLadder, DigitsTypedInTheLadderGoToTheBarAsOneNumber) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  std::vector<int> given;
  book_->SetTypedValueListener([&](int value) {
    given.push_back(value);
    return value >= 1 && value <= 499;  // the bar's quantities
  });
  auto type = [&](std::initializer_list<UINT> keys) {
    given.clear();
    for (UINT key : keys) ladder_->SendMessage(WM_KEYDOWN, key, 0);
    return given;
  };
  const struct {
    std::initializer_list<UINT> keys;
    std::vector<int> given;
  } cases[] = {
      {{'1', '5'}, {1, 15}},
      {{VK_NUMPAD2, VK_NUMPAD0, '4'}, {2, 20, 204}},
      {{'4', '9', '9', '7'}, {4, 49, 499, 4997, 7}},  // past the bar's largest: the 7 alone
      {{'0', '3'}, {0, 3}},
      {{'1', 'A', '2'}, {1, 2}},         // a letter ends the number
      {{'1', VK_DOWN, '2'}, {1, 2}},     // so does a scroll
  };
  for (const auto& c : cases) {
    ladder_->SendMessage(WM_KEYDOWN, 'X', 0);
    EXPECT_EQ(type(c.keys), c.given);
  }
  type({'3'});
  Click(ladder_->GetLastPriceRow(), CQTLadderWnd::kColPrice);
  EXPECT_EQ(type({'4'}), std::vector<int>{4}) << "a click ends the number";
  ladder_->SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(type({'5'}), std::vector<int>{5}) << "so does the focus leaving";
  EXPECT_TRUE(Orders().empty()) << "typing orders nothing";
}

}  // namespace

// The ladder's working orders are kept from the service's pushes and answers: one filled since
// (no push yet) is still shown working, and its cancel goes out. The service refuses it, and the
// ladder says the service's reason, not the order as cancelled.
TEST_F(QuickLadder, ACancelOfAnOrderFilledSinceTheLastAnswerShowsTheServicesRefusal) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 2));
  const int r579 = ladder_->FindPriceRow(579);
  ASSERT_GE(r579, 0);
  DoubleClick(r579, CQTLadderWnd::kColBid);
  Settle();
  ASSERT_EQ(Orders().size(), 1u) << book_->GetStatus().GetString();
  ASSERT_EQ(ladder_->GetCellText(r579, CQTLadderWnd::kColBuys), "2(0)");
  ASSERT_TRUE(server_->Ledger().Fill(Orders()[0]["order_no"], 2000, 579).ok());
  EXPECT_EQ(ladder_->GetCellText(r579, CQTLadderWnd::kColBuys), "2(0)") << "no push yet";
  const size_t asked = forms_.size();
  Click(r579, CQTLadderWnd::kColCancelBuy);
  Settle();
  EXPECT_EQ(forms_.size(), asked + 1) << "the cancel went out";
  EXPECT_EQ(Orders()[0]["qcancel"], "0");
  EXPECT_NE(book_->GetStatus().Find(Utf8ToAcp("委託已全部成交或已刪單").c_str()), -1) << book_->GetStatus().GetString();
}

// A stock's holdings come with its orders: a fill the service reports raises the cash holding
// on the stock panel, in lots; a push that names the order updates that order at once, without
// asking for the whole day.
TEST_F(QuickLadder, AFillRaisesTheStockHoldingOnTheStockPanelAndItsOrderIsAskedForAlone) {
  server_->Ledger().SetHolding("A123", "2330", 0, 5000, 500.0);
  server_->Ledger().SetHolding("A123", "2317", 0, 9000, 100.0);
  CQTProductPanel panel(TRUE);
  ASSERT_TRUE(panel.Create(frame_, 1));
  book_->SetHoldingsListener([&](const QuickHoldingTotals& t) { panel.SetHoldingTotals(t.cash, t.margin, t.shortSold); });
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 2));
  panel.SetSymbol("2330", 0);
  book_->RequestFullRefresh();
  Settle();
  EXPECT_EQ(panel.HoldingText(0), "5") << "another stock's shares are not this one's";
  EXPECT_EQ(panel.HoldingText(1), "0");

  const int r579 = ladder_->FindPriceRow(579);
  DoubleClick(r579, CQTLadderWnd::kColBid);
  Settle();
  ASSERT_EQ(Orders().size(), 1u) << book_->GetStatus().GetString();
  const std::string orderNo = Orders()[0]["order_no"];
  ASSERT_TRUE(server_->Ledger().Fill(orderNo, 1000, 579).ok());
  YorvNotifyRecord r{};
  YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
  YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
  YorvCopyField(r.OrderNo, sizeof r.OrderNo, orderNo.c_str());
  YorvCopyField(r.Stock, sizeof r.Stock, "2330");
  book_->SendMessage(kMsgQuickTradePush, YORV_NOTIFY_FILL, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(ladder_->GetCellText(r579, CQTLadderWnd::kColBuys), "2(1)") << "the order itself, before any answer";
  Settle();
  EXPECT_EQ(panel.HoldingText(0), "6");
  EXPECT_EQ(book_->GetHoldingTotals(), (QuickHoldingTotals{6, 0, 0}));

  // Another stock's push leaves this one's book alone.
  ASSERT_TRUE(server_->Ledger().Fill(orderNo, 1000, 579).ok());
  YorvCopyField(r.Stock, sizeof r.Stock, "2317");
  book_->SendMessage(kMsgQuickTradePush, YORV_NOTIFY_FILL, reinterpret_cast<LPARAM>(&r));
  Settle();
  EXPECT_EQ(ladder_->GetCellText(r579, CQTLadderWnd::kColBuys), "2(1)");
  EXPECT_EQ(panel.HoldingText(0), "6");
  panel.DestroyWindow();
}

// Clearing the finished orders leaves out those done from the oldest up to the first still
// working, also in later answers, until a full refresh brings them back.
TEST_F(QuickLadder, ClearingTheFinishedOrdersHidesTheDoneOnesUpToTheOldestWorkingOne) {
  ASSERT_NO_FATAL_FAILURE(Open("B01-A123", "2330", 580, 638, 522, 1));
  ladder_->SetDblClk(FALSE);
  for (double price : {579.0, 578.0, 577.0}) {
    Click(ladder_->FindPriceRow(price), CQTLadderWnd::kColBid);
    Settle();
  }
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 3u) << book_->GetStatus().GetString();
  // The oldest filled, the second working, the newest filled.
  ASSERT_TRUE(server_->Ledger().Fill(rows[0]["order_no"], 1000, 579).ok());
  ASSERT_TRUE(server_->Ledger().Fill(rows[2]["order_no"], 1000, 577).ok());
  Push();
  ASSERT_EQ(book_->GetOrders().size(), 3u);
  // Which orders are listed (an answer may list orders of one second in either order).
  auto numbers = [&] {
    std::vector<std::string> listed;
    for (const COrder& o : book_->GetOrders()) listed.emplace_back(o.OrderNo.GetString());
    std::sort(listed.begin(), listed.end());
    std::string s;
    for (const std::string& n : listed) s += (s.empty() ? "" : ",") + n;
    return s;
  };
  std::string second = rows[1]["order_no"], third = rows[2]["order_no"];
  if (third < second) std::swap(second, third);
  book_->ClearFinishedOrders();
  Settle();
  EXPECT_EQ(numbers(), second + "," + third) << "the newest is done but younger than a working one";
  Push();
  EXPECT_EQ(numbers(), second + "," + third) << "still left out";
  book_->RequestFullRefresh();
  Settle();
  EXPECT_EQ(book_->GetOrders().size(), 3u);
}
