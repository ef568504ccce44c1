// The edition's day views against the brokerage double after a day of trading: the orders and
// fills each filter shows and the totals under them are the books' orders and fills.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "miratholm/trade/edition/EditionViewsTest.h"

namespace {

using editiontest::EditionViews;
using editiontest::Row;

TEST(EditionFilters, TheStatusItemsSplitOpenRefusedAndDoneOrders) {
  struct Case {
    const char* what;
    int qty, filled, cancelled;
    bool accepted;
    bool open, refused, done;
  };
  const Case cases[] = {
      {"working", 5, 0, 0, true, true, false, false},   {"partly filled", 5, 2, 0, true, true, false, false},
      {"filled", 5, 5, 0, true, false, false, true},    {"filled and cancelled", 5, 3, 2, true, false, false, true},
      {"cancelled unfilled", 5, 0, 5, true, false, false, false}, {"refused", 5, 0, 0, false, false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(BrevStatusAccepts(0, c.qty, c.filled, c.cancelled, c.accepted)) << c.what;
    EXPECT_EQ(BrevStatusAccepts(1, c.qty, c.filled, c.cancelled, c.accepted), c.open) << c.what;
    EXPECT_EQ(BrevStatusAccepts(2, c.qty, c.filled, c.cancelled, c.accepted), c.refused) << c.what;
    EXPECT_EQ(BrevStatusAccepts(3, c.qty, c.filled, c.cancelled, c.accepted), c.done) << c.what;
  }
  EXPECT_TRUE(BrevKindAccepts(4, 2)) << "every kind";
  EXPECT_FALSE(BrevKindAccepts(0, 1));
}

// The checked-row order road: the first failing check of an order names its message and log.
TEST(EditionTradeM, TheFirstFailingCheckOfAnOrderNamesItsMessageAndLog) {
  struct Case {
    const char* what;
    int kind, tt, side, pt;
    double price;
    int vol;
    UINT text;
    const char* check;
  };
  const Case cases[] = {
      {"a whole-lot limit buy", 0, 0, 'B', 0, 600.0, 2000, 0, ""},
      {"no side", 0, 0, 'N', 0, 600.0, 1000, 37453, "CHECK_BS"},
      {"limit at price 0", 0, 0, 'B', 0, 0.0, 1000, 37452, "CHECK_PRICE"},
      {"no price entry kind at price 0", 0, 2, 'S', 0, 0.0, 1000, 0, ""},
      {"market at price 0", 0, 0, 'B', 4, 0.0, 1000, 0, ""},
      {"no volume", 0, 0, 'B', 0, 600.0, 0, 37460, "CHECK_VOL"},
      {"board lot not whole", 0, 0, 'B', 0, 600.0, 1500, 59590, "CHECK_VOL"},
      {"odd lot of a lot or more", 0, 1, 'B', 0, 600.0, 1000, 59590, "CHECK_VOL"},
      {"lot-checked kind under a lot", 5, 0, 'B', 0, 60.0, 500, 0, ""},
      {"lot-checked kind, two lots", 5, 0, 'B', 0, 60.0, 2000, 0, ""},
      {"lot-checked kind, a lot and a half", 5, 0, 'B', 0, 60.0, 1500, 59590, "CHECK_ZERO"},
      {"lot-checked kind at price 0 even at market", 5, 0, 'B', 4, 0.0, 1000, 37452, "CHECK_PRICE"},
  };
  for (const Case& c : cases) {
    COrder o;
    o.DealType = c.kind;
    o.TT = c.tt;
    o.BS = c.side;
    o.PT = c.pt;
    o.Price = c.price;
    o.Vol = c.vol;
    const BrevOrderRefusal r = BrevCheckOrderForSend(o, 1000);
    EXPECT_EQ(r.nText, c.text) << c.what;
    EXPECT_STREQ(r.pszCheck, c.check) << c.what;
  }
  // A futures pair at price 0: legs on opposite sides pass, legs on one side need a price.
  const struct {
    int first, second, pt;
    UINT text;
  } pairs[] = {{'B', 'S', 0, 0}, {'S', 'B', 0, 0}, {'B', 'B', 0, 37452}, {'S', 'S', 0, 37452}, {'B', 'B', 4, 0}};
  for (const auto& p : pairs) {
    COrder o;
    o.DealType = 3;
    o.BS = o.QtyAry[0] = p.first;
    o.QtyAry[5] = p.second;
    o.PT = p.pt;
    o.Vol = 1;
    EXPECT_EQ(BrevCheckOrderForSend(o, 1).nText, p.text) << char(p.first) << char(p.second) << p.pt;
  }
  EXPECT_EQ(BrevParseSide(" b "), 'B');
  EXPECT_EQ(BrevParseSide("sell"), 'S');
  EXPECT_EQ(BrevParseSide("x"), 0);
}

// Fields: 1 trade type, 2 symbol, 3 side, 4 credit kind, 5 price, 6 quantity, 8 order number.
TEST(EditionFilters, GroupedFillsSumPerOrderAndTheTotalsCountOnlyBuysAndSells) {
  const std::vector<YorvP_RECORD> fills = {
      Row({{1, "0"}, {2, "2330"}, {3, "1"}, {5, "580"}, {6, "1000"}, {8, "A1"}}),
      Row({{1, "0"}, {2, "2330"}, {3, "1"}, {5, "590"}, {6, "3000"}, {8, "A1"}}),
      Row({{1, "0"}, {2, "2330"}, {3, "2"}, {5, "600"}, {6, "1000"}, {8, "A2"}}),
      Row({{1, "1"}, {2, "2317"}, {3, "4"}, {5, "100"}, {6, "50"}, {8, "A3"}}),
      Row({{1, "0"}, {2, "2317"}, {3, "9"}, {5, "100"}, {6, "10"}, {8, "A4"}}),
  };
  BrevFillTotals each, grouped, cash;
  EXPECT_EQ(BuildBrevFillRows(fills, 4, false, &each).size(), 5u);
  const std::vector<BrevFillRow> rows = BuildBrevFillRows(fills, 4, true, &grouped);
  ASSERT_EQ(rows.size(), 4u) << "the two fills of A1 together";
  EXPECT_EQ(rows[0].qty, 4000);
  EXPECT_DOUBLE_EQ(rows[0].Price(), (580.0 * 1000 + 590.0 * 3000) / 4000);
  EXPECT_DOUBLE_EQ(each.bought, 580.0 * 1000 + 590.0 * 3000);
  EXPECT_DOUBLE_EQ(each.sold, 600.0 * 1000 + 100.0 * 50) << "side 9 is neither";
  EXPECT_DOUBLE_EQ(grouped.Difference(), each.Difference());
  EXPECT_EQ(BuildBrevFillRows(fills, 0, false, &cash).size(), 4u) << "cash trades only";
  EXPECT_DOUBLE_EQ(cash.sold, 600.0 * 1000) << "the filter's rows make the totals";
}

// Fields: 1 trade type, 2 symbol, 6 price, 7 quantity, 10 filled, 22 live, 27 refusal code.
TEST(EditionFilters, OrderTotalsCountTakenRowsOfTheFiltersAndTheSymbol) {
  const std::vector<YorvP_RECORD> orders = {
      Row({{1, "0"}, {2, "2330"}, {6, "580"}, {7, "2000"}, {10, "1000"}, {22, "2000"}}),
      Row({{1, "0"}, {2, "2317"}, {6, "100"}, {7, "3000"}, {10, "0"}, {22, "3000"}}),
      Row({{1, "1"}, {2, "2330"}, {6, "590"}, {7, "400"}, {10, "400"}, {22, "400"}}),
      Row({{1, "0"}, {2, "2330"}, {6, "600"}, {7, "1000"}, {22, "1000"}, {27, "5"}}),
  };
  const struct {
    int kind;
    const char* symbol;
    double ordered, filled;
  } cases[] = {{4, "", 580.0 * 2000 + 100.0 * 3000 + 590.0 * 400, 580.0 * 1000 + 590.0 * 400},
               {4, "2330", 580.0 * 2000 + 590.0 * 400, 580.0 * 1000 + 590.0 * 400},
               {0, "2330", 580.0 * 2000, 580.0 * 1000},
               {4, "2317", 100.0 * 3000, 0}};
  for (const auto& c : cases) {
    const BrevOrderTotals t = ComputeBrevOrderTotals(orders, c.kind, 0, c.symbol);
    EXPECT_DOUBLE_EQ(t.ordered, c.ordered) << c.kind << " " << c.symbol;
    EXPECT_DOUBLE_EQ(t.filled, c.filled) << c.kind << " " << c.symbol;
  }
}

// Order and fill times show their milliseconds when the answer's clock carries them.
TEST(EditionFilters, TimesShowTheAnswersMilliseconds) {
  const struct {
    int clock;
    const char* format;
    const char* text;
  } cases[] = {{93001250, "%Y/%m/%d %H:%M:%S", "2027/01/05 09:30:01.250"},
               {93001007, "%H:%M:%S", "09:30:01.007"},
               {93001, "%H:%M:%S", "09:30:01.000"}};
  for (const auto& c : cases)
    EXPECT_EQ(BrevMillisTimeText(COrderUtil::ConvertTime(20270105, c.clock), c.clock, c.format), c.text) << c.clock;
  EXPECT_EQ(BrevMillisTimeText(0, 93001250, "%H:%M:%S"), "");
}

// The holdings view with its hand-off to the order form kept here.
class CHoldingProbe : public CViewBrevStockHolding {
 public:
  std::vector<COrder> handed;

 protected:
  BOOL HandToOrderForm(const COrder& order) override {
    handed.push_back(order);
    return TRUE;
  }
};

// The stock orders with the select menu's choice made here.
class CStockSelectProbe : public CViewBrevStockQueryOrder {
 public:
  UINT chosen = 0;
  int entries = 0;

 protected:
  UINT TrackSelectMenu(CMenu* pMenu, CPoint) override {
    entries = pMenu->GetMenuItemCount();
    return chosen;
  }
};

// The stock orders' select button opens the menu of the working buys, the working sells, all and
// none; closing the menu changes nothing.
TEST_F(EditionViews, TheStockOrdersSelectMenuChecksTheWorkingOrdersOfASide) {
  TradeTheDay();
  auto* view = MakeView<CStockSelectProbe>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  auto checked = [&](int side) {
    int n = 0;
    for (int i = 0; i < Rows(grid); ++i) {
      const auto* rec = dynamic_cast<CStockTradeRec*>(grid->GetRows()->GetAt(i)->GetRecord());
      if (rec != nullptr && rec->GetOrder()->BS == side && rec->GetItem(0)->IsChecked()) ++n;
      EXPECT_EQ(rec->GetItem(0)->IsChecked(), view->IsRowChecked(i)) << i;
    }
    return n;
  };
  const struct {
    UINT command;
    int buys, sells;
  } steps[] = {{CViewBrevStockQueryOrder::kSelectBuys, 2, 0}, {CViewBrevStockQueryOrder::kSelectNone, 0, 0},
               {CViewBrevStockQueryOrder::kSelectAll, 2, 0},  {0, 2, 0},
               {CViewBrevStockQueryOrder::kSelectSells, 0, 0}};
  for (const auto& step : steps) {
    view->chosen = step.command;
    view->SendMessage(WM_COMMAND, MAKEWPARAM(750, BN_CLICKED), 0);
    EXPECT_EQ(view->entries, 4);
    EXPECT_EQ(checked('B'), step.buys) << step.command;
    EXPECT_EQ(checked('S'), step.sells) << step.command;
  }
}

// The stock orders with the reply box's opening caught here.
class CStockReplyProbe : public CViewBrevStockQueryOrder {
 public:
  std::vector<CString> asked;

 protected:
  void OpenReplyDetail(const COrder& order) override { asked.push_back(order.OrderNo); }
};

// An order's message cell is a red link to the service's reply; only a click on that link asks
// about the row's order.
TEST_F(EditionViews, TheStockOrdersMessageLinksToTheServicesReply) {
  TradeTheDay();
  auto* view = MakeView<CStockReplyProbe>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_GT(Rows(grid), 0);
  CXTPReportRow* row = grid->GetRows()->GetAt(0);
  const auto* rec = dynamic_cast<CStockTradeRec*>(row->GetRecord());
  ASSERT_NE(rec, nullptr);
  ASSERT_FALSE(rec->GetOrder()->OrderNo.IsEmpty());
  CXTPReportRecordItem* message = row->GetRecord()->GetItem(CViewBrevStockQueryOrder::kMessageItem);
  EXPECT_EQ(message->GetHyperlinksCount(), 1);
  EXPECT_EQ(message->GetTextColor(), RGB(255, 0, 0));
  EXPECT_TRUE(view->IsLinkCell(CViewBrevStockQueryOrder::kMessageItem, 0));
  EXPECT_FALSE(view->IsLinkCell(2, 0));
  auto click = [&](int item, int link) {
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = kReportGridId;
    nm.hdr.code = static_cast<UINT>(XTP_NM_REPORT_HYPERLINK);
    nm.pRow = row;
    nm.pItem = row->GetRecord()->GetItem(item);
    nm.nHyperlink = link;
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  };
  click(CViewBrevStockQueryOrder::kMessageItem, -1);
  click(2, 0);
  EXPECT_TRUE(view->asked.empty());
  click(CViewBrevStockQueryOrder::kMessageItem, 0);
  ASSERT_EQ(view->asked.size(), 1u);
  EXPECT_EQ(view->asked[0], rec->GetOrder()->OrderNo);
}

// A fill notice of a listed order asks for that order alone and merges it in place: its row shows
// the fill and keeps its check mark, and no other order is fetched.
TEST_F(EditionViews, AFillNoticeMergesItsOrderInPlace) {
  const std::string tsmc = Place("2330", "B", "0", "2", "580");
  auto* view = MakeView<CViewBrevStockQueryOrder>();
  frame_->active = view;
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1);
  const CString before = Cell(grid, 0, 12);
  view->ToggleRowCheck(0);
  ASSERT_TRUE(view->IsRowChecked(0));
  Place("2317", "B", "0", "1", "99");
  ASSERT_TRUE(server_->Ledger().Fill(tsmc, 1000, 580).ok());
  const size_t asked = server_->Requests().size();
  YorvNotifyRecord fill{};
  YorvCopyField(fill.TSID, sizeof fill.TSID, DealMgr()->GetActServiceTSID());
  YorvCopyField(fill.Account, sizeof fill.Account, "B01-A123");
  YorvCopyField(fill.OrderNo, sizeof fill.OrderNo, tsmc.c_str());
  StockMgr()->Broadcast(WM_TRADE_PUSH, YORV_NOTIFY_FILL, reinterpret_cast<LPARAM>(&fill));
  ASSERT_TRUE(PumpUntil([&] { return Cell(grid, 0, 12) != before; }));
  usertest::Pump();
  EXPECT_EQ(Rows(grid), 1) << "the other order is not fetched";
  EXPECT_EQ(server_->Requests().size(), asked + 1) << "one order asked for";
  EXPECT_TRUE(view->IsRowChecked(0)) << "the check mark stays";
  EXPECT_TRUE(grid->GetRows()->GetAt(0)->GetRecord()->GetItem(0)->IsChecked());
  frame_->active = nullptr;
}

// The grid holds one record for every row: a header click sorts the kept rows by the column's
// keys, up, down and back to the answer's order, each row's tick going with its order, and the
// batch cancel collects the ticked order alone.
TEST_F(EditionViews, TheStockOrdersSortByTheHeaderAndTheirTicksFollowTheirOrders) {
  TradeTheDay();
  auto* view = MakeView<CViewBrevStockQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_TRUE(grid->IsVirtualMode());
  ASSERT_EQ(Rows(grid), 4);
  auto prices = [&] {
    std::vector<CString> out;
    for (int i = 0; i < Rows(grid); ++i) out.push_back(Cell(grid, i, 9));
    return out;
  };
  const std::vector<CString> stored = prices();
  int lots = -1;  // the working Hon Hai lots
  for (int i = 0; i < Rows(grid); ++i)
    if (Cell(grid, i, 9) == "99.00") lots = i;
  ASSERT_GE(lots, 0);
  view->ToggleRowCheck(lots);
  CXTPReportColumn* price = grid->GetColumns()->Find(9);
  auto sort = [&](int direction) {
    view->SendMessage(WM_LOMB_HEADER_CLICK, reinterpret_cast<WPARAM>(price), 0);
    if (direction == 0) grid->GetColumns()->GetSortOrder()->Clear();
    else grid->GetColumns()->SetSortColumn(price, direction > 0);
    grid->SendNotifyMessage(XTP_NM_REPORT_SORTORDERCHANGED);
  };
  sort(1);
  EXPECT_EQ(view->GetSortColumn(), 9);
  EXPECT_EQ(prices(), (std::vector<CString>{"99.00", "100.00", "580.00", "600.00"}));
  EXPECT_TRUE(view->IsRowChecked(0)) << "the tick goes with its order";
  sort(-1);
  EXPECT_EQ(prices(), (std::vector<CString>{"600.00", "580.00", "100.00", "99.00"}));
  EXPECT_TRUE(view->IsRowChecked(3));
  EXPECT_FALSE(view->IsRowChecked(0));
  std::vector<COrder> checked;
  ASSERT_TRUE(view->CollectCheckedOrdersVirtual(grid, checked, 0));
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].ProdID, "2317");
  EXPECT_EQ(checked[0].Vol, 3000);
  sort(0);
  EXPECT_EQ(prices(), stored);
  // The side column sorts one side's orders by their credit type.
  view->SendMessage(WM_LOMB_HEADER_CLICK, reinterpret_cast<WPARAM>(grid->GetColumns()->Find(7)), 0);
  EXPECT_EQ(view->GetSortColumn(), 7);
  EXPECT_EQ(view->GetSecondSortColumn(), 999);
}

// The time-in-force column shows but on the block-trade desktop and in simulated trading.
TEST_F(EditionViews, TheOrdersTimeInForceColumnFollowsTheDesktopAndSimulatedTrading) {
  TradeTheDay();
  auto* view = MakeView<CViewBrevStockQueryOrder>();
  const struct {
    int desktopKind, simType;
    BOOL shown;
  } cases[] = {{-1, -1, TRUE}, {11, -1, FALSE}, {5, -1, TRUE}, {5, 0, FALSE}, {-1, -1, TRUE}};
  for (const auto& c : cases) {
    frame_->serviceKind = c.desktopKind;
    DealMgr()->SetTradeSimType(c.simType);
    ASSERT_TRUE(RunQuery(view));
    EXPECT_EQ(view->GetGrid()->GetColumns()->Find(8)->IsVisible(), c.shown) << c.desktopKind << " " << c.simType;
  }
}

// The trade kinds of the orders and of the fills follow the service (the emerging board when it
// trades it) and the desktop: the odd-lot desktop opens on block trades, the emerging desktop on
// the emerging board.
TEST_F(EditionViews, TheOrdersAndFillsTradeKindsFollowTheServiceAndTheDesktop) {
  const bool emerging = (DealMgr()->GetSupportTrade(nullptr) & 0x20) != 0;
  const struct {
    int desktopKind;
    int data;
    bool fills;
  } cases[] = {{-1, 4, false}, {0, 4, false}, {5, 11, false}, {11, emerging ? 9 : 4, false},
               {-1, 4, true},  {5, 11, true}, {11, emerging ? 9 : 4, true}};
  for (const auto& c : cases) {
    frame_->serviceKind = c.desktopKind;
    CBrevFilterBar& bar = c.fills ? MakeView<CViewBrevStockQueryMatch>()->GetFilters()
                                  : MakeView<CViewBrevStockQueryOrder>()->GetFilters();
    CComboBox& kinds = bar.m_kind;
    ASSERT_EQ(kinds.GetCount(), emerging ? 6 : 5);
    EXPECT_EQ(static_cast<int>(kinds.GetItemData(kinds.GetCurSel())), c.data) << c.desktopKind << " " << c.fills;
    if (emerging) {
      EXPECT_EQ(static_cast<int>(kinds.GetItemData(5)), 9);
    }
  }
}

// Each filtering fits the columns to the grid: together they take its whole width, the
// stretching ones sharing what is spare.
TEST_F(EditionViews, TheStockOrdersColumnsFillTheGridAfterEachFilter) {
  TradeTheDay();
  auto* view = MakeView<CViewBrevStockQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  CBrevFilterBar& bar = view->GetFilters();
  auto shownWidth = [&] {
    int sum = 0;
    for (int i = 0; i < grid->GetColumns()->GetCount(); ++i)
      if (grid->GetColumns()->GetAt(i)->IsVisible()) sum += grid->GetColumns()->GetAt(i)->GetWidth();
    return sum;
  };
  for (int status : {0, 1, 3}) {
    Select(bar.m_second, status, view, 672);
    EXPECT_EQ(shownWidth(), grid->GetReportRectangle().Width()) << status;
  }
}

TEST_F(EditionViews, TheOrdersEachFilterShowsAndTheirTotalsAreTheBooks) {
  TradeTheDay();
  auto* view = MakeView<CViewBrevStockQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 4);
  // The totals from the books: ordered and filled shares at each order's price.
  double ordered = 0, filled = 0;
  for (const auto& o : server_->Ledger().Query("SELECT qoriginal, qmatched, price FROM orders WHERE aid = 'A123'", {})) {
    ordered += std::atof(o.at("qoriginal").c_str()) * std::atof(o.at("price").c_str());
    filled += std::atof(o.at("qmatched").c_str()) * std::atof(o.at("price").c_str());
  }
  EXPECT_DOUBLE_EQ(view->GetTotals().ordered, ordered);
  EXPECT_DOUBLE_EQ(view->GetTotals().filled, filled);
  EXPECT_DOUBLE_EQ(filled, 2000 * 580.0 + 150 * 100.0);
  // The totals line is the report's owner-drawn summary list under the grid.
  auto* totals = static_cast<CListCtrl*>(view->GetDlgItem(1203));
  ASSERT_NE(totals, nullptr);
  EXPECT_EQ(totals, view->GetFilters().GetTotalsList());
  EXPECT_NE(totals->GetStyle() & LVS_OWNERDRAWFIXED, 0u);
  EXPECT_NE(totals->GetStyle() & WS_VISIBLE, 0u) << view->IsWindowVisible();
  const std::vector<CString> line = {totals->GetItemText(0, 0), totals->GetItemText(0, 1), totals->GetItemText(0, 2),
                                     totals->GetItemText(0, 3)};
  EXPECT_EQ(line, (std::vector<CString>{TradeString(61244), BrevAmountText(ordered), TradeString(61245), BrevAmountText(filled)}));

  CBrevFilterBar& bar = view->GetFilters();
  const size_t asked = server_->Requests().size();
  struct Case {
    int kind, status, rows;
    const char* what;
  };
  const Case cases[] = {{0, 1, 2, "open: the working lots and the partly filled odd lot"},
                        {0, 3, 1, "done: the filled TSMC purchase"},
                        {0, 2, 0, "nothing was refused"},
                        {4, 0, 1, "odd lots"},
                        {1, 1, 1, "open cash trades"}};
  for (const Case& c : cases) {
    Select(bar.m_kind, c.kind, view, 671);
    Select(bar.m_second, c.status, view, 672);
    EXPECT_EQ(Rows(grid), c.rows) << c.what;
  }
  // Open cash trades: the Hon Hai lots, with cancel, change of quantity and change of price.
  ASSERT_EQ(Rows(grid), 1);
  EXPECT_NE(Cell(grid, 0, 6).Find("2317"), -1);
  EXPECT_EQ(Cell(grid, 0, 11), "3");
  EXPECT_DOUBLE_EQ(view->GetTotals().ordered, 3000 * 99.0);
  EXPECT_DOUBLE_EQ(view->GetTotals().filled, 0);
  EXPECT_EQ(server_->Requests().size(), asked) << "a filter change asks nothing anew";

  std::vector<COrder> none;
  EXPECT_EQ(view->ConfirmCommand(6901, none), 10) << "nothing checked";
  EXPECT_EQ(messages_.size(), 1u);
  auto* rec = dynamic_cast<CStockTradeRec*>(grid->GetRows()->GetAt(0)->GetRecord());
  ASSERT_NE(rec, nullptr);
  std::vector<COrder> one = {*rec->GetOrder()};
  EXPECT_EQ(view->ConfirmCommand(6901, one), 7);
  COrder done = one[0];
  done.RemainVol = 0;
  std::vector<COrder> filledOnly = {done};
  EXPECT_EQ(view->ConfirmCommand(6901, filledOnly), 6) << "nothing left to cancel";
}

TEST_F(EditionViews, TheFillsAreTheBooksFillsOneByOneOrPerOrder) {
  TradeTheDay();
  auto* view = MakeView<CViewBrevStockQueryMatch>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  const auto books = server_->Ledger().Query("SELECT qty, price, bs FROM fills WHERE aid = 'A123'", {});
  ASSERT_EQ(Rows(grid), static_cast<int>(books.size()));
  ASSERT_EQ(Rows(grid), 3);
  // A fill's time to the millisecond, as the answer's clock gives it.
  for (int r = 0; r < 3; ++r) {
    const CString time = Cell(grid, r, 7);
    ASSERT_EQ(time.GetLength(), 23) << time.GetString();
    EXPECT_EQ(time[19], '.') << time.GetString();
  }
  double bought = 0;
  for (const auto& f : books) bought += std::atof(f.at("qty").c_str()) * std::atof(f.at("price").c_str());
  EXPECT_DOUBLE_EQ(view->GetTotals().bought, bought);
  EXPECT_DOUBLE_EQ(view->GetTotals().sold, 0);

  CBrevFilterBar& bar = view->GetFilters();
  Select(bar.m_second, 0, view, 672);
  ASSERT_TRUE(view->IsGrouped());
  ASSERT_EQ(Rows(grid), 2) << "the TSMC fills together";
  const int tsmc = Cell(grid, 0, 2).Find("2330") != -1 ? 0 : 1;
  EXPECT_NE(Cell(grid, tsmc, 2).Find("2330"), -1);
  EXPECT_EQ(Cell(grid, tsmc, 4), "2,000");
  EXPECT_EQ(Cell(grid, tsmc, 5), "579.50");
  EXPECT_EQ(Cell(grid, tsmc, 6), "1,159,000");
  EXPECT_FALSE(grid->GetColumns()->Find(0)->IsVisible()) << "no single order number";
  EXPECT_DOUBLE_EQ(view->GetTotals().bought, bought);
  Select(bar.m_kind, 4, view, 671);
  EXPECT_EQ(Rows(grid), 1) << "odd lots";
  EXPECT_DOUBLE_EQ(view->GetTotals().bought, 150 * 100.0);
}

// The day's stock orders and fills are asked for the trade date the login server tells for
// stocks, and show that day's books; with no date told they name none and the books answer their
// own day.
TEST_F(EditionViews, TheDaysOrdersAndFillsAreAskedForTheServicesTradeDate) {
  sim::BrokerageLedger& books = server_->Ledger();
  auto local = [](int day, int hour) {
    std::tm t{};
    t.tm_year = 2027 - 1900, t.tm_mon = 0, t.tm_mday = day, t.tm_hour = hour, t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
  };
  // Wednesday 6 and Thursday 7 January, each at ten in the morning.
  long long now = local(6, 10);
  books.SetClock([&now] { return now; });
  ASSERT_TRUE(books.Fill(Place("2330", "B", "0", "3", "580"), 1000, 580.0).ok());
  now = local(7, 10);
  Place("2330", "S", "0", "1", "590");
  auto* orders = MakeView<CViewBrevStockQueryOrder>();
  auto* fills = MakeView<CViewBrevStockQueryMatch>();
  const struct {
    int day;
    int orders, fills;
  } cases[] = {{6, 1, 1}, {7, 1, 0}, {0, 1, 0}};
  for (const auto& c : cases) {
    const std::string asked = c.day == 0 ? "" : "2027010" + std::to_string(c.day);
    tradetest::TellTradeDay(asked);
    server_->ClearRequests();
    ASSERT_TRUE(RunQuery(orders));
    ASSERT_TRUE(RunQuery(fills));
    std::vector<std::string> dates;
    for (const sim::BrokerageRequest& r : server_->Requests()) {
      if (r.page == "eQueryAll2") dates.push_back("orders " + r.Param("p5").value_or("-"));
      if (r.page == "eMatch2") dates.push_back("fills " + r.Param("p0").value_or("-"));
    }
    // The views' own first queries may still be on their way: each list once.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    EXPECT_EQ(dates, (std::vector<std::string>{"fills " + asked, "orders " + asked})) << c.day;
    EXPECT_EQ(Rows(orders->GetGrid()), c.orders) << c.day;
    EXPECT_EQ(Rows(fills->GetGrid()), c.fills) << c.day;
  }
  tradetest::TellTradeDay("");
}

// A click on a holding's quantity makes the order that quantity allows: its side, credit kind
// and volume, at the current price.
TEST_F(EditionViews, EachHoldingQuantityMakesTheOrderItAllows) {
  COrder held;
  held.DealType = 0;
  held.ProdID = "2330";
  held.RTPrice = 585;
  held.QtyAry[0] = 3500;      // cash opening
  held.QtyAry[3] = 2000;      // cash bought
  held.QtyAry[4] = 1000;      // cash sell ordered
  held.QtyAry[7] = 5000;      // margin opening
  held.QtyAry[7 + 4] = 1000;  // margin sell ordered
  held.QtyAry[7 + 3] = 3000;  // margin bought
  held.QtyAry[14] = 2000;     // short opening
  held.QtyAry[14 + 4] = 1000; // short sell ordered
  held.QtyAry[21] = 800;      // odd opening
  held.QtyAry[21 + 4] = 100;  // odd sell ordered
  const int unit = held.GetVolUnit();
  ASSERT_EQ(unit, 1000);
  const struct {
    int item;
    BOOL dayTrade;
    char side;
    int credit, volume, tradeType;
  } cases[] = {{2, TRUE, 'S', 0, 3000, 0},   {2, FALSE, 'S', 0, 2000, 0}, {5, FALSE, 'S', 0, 2000, 0},
               {7, FALSE, 'B', 0, 0, 0},      {10, FALSE, 'S', 5, 4000, 0}, {13, FALSE, 'S', 6, 2000, 0},
               {17, FALSE, 'B', 6, 2000, 0},  {22, FALSE, 'B', 5, 0, 0},   {24, FALSE, 'S', 0, 700, 11},
               {8, FALSE, 'S', 0, 0, 0}};
  for (const auto& c : cases) {
    const COrder o = CViewBrevStockHolding::OrderFromHolding(held, c.item, c.dayTrade, 0);
    EXPECT_EQ(o.BS, c.side) << c.item;
    EXPECT_EQ(o.OT, c.credit) << c.item;
    EXPECT_EQ(o.Vol, c.volume) << c.item << (c.dayTrade ? " day trade" : "");
    EXPECT_EQ(o.TT, c.tradeType) << c.item;
    EXPECT_DOUBLE_EQ(o.Price, 585) << c.item;
  }
  // The lot-checked kind counts its lots a thousandfold; its other quantities keep the holding's
  // side.
  COrder checked = held;
  checked.DealType = 5;
  checked.BS = 'B';
  const int checkedUnit = checked.GetVolUnit(), sellable = 3500 - 1000;
  EXPECT_EQ(CViewBrevStockHolding::OrderFromHolding(checked, 2, FALSE, 0).Vol,
            (sellable - sellable % checkedUnit) / checkedUnit * checkedUnit * 1000);
  EXPECT_EQ(CViewBrevStockHolding::OrderFromHolding(checked, 10, FALSE, 0).BS, 'B');
  EXPECT_EQ(CViewBrevStockHolding::OrderFromHolding(checked, 13, FALSE, 2.7).Vol, 2) << "the cell's own value";

  // The odd-lot cells are the odd-lot holding's shares; the lot-checked kind's are the odd part
  // of its odd and cash shares of the same role.
  held.QtyAry[21 + 3] = 30;  // odd bought
  held.QtyAry[21 + 5] = 50;  // odd sold
  const struct {
    int kind;
    const char* cells[7];
  } odd[] = {{0, {"800", "", "", "30", "100", "50", "780"}}, {5, {"300", "", "", "30", "100", "50", "280"}}};
  // The depository's shares, whole lots of them.
  held.Amt[1] = 2500.7;
  {
    CBrevStockHoldingRec row(new COrder(held));
    EXPECT_EQ(std::string(row.GetItem(9)->GetCaption(nullptr)), "2");
  }
  // (The lot-checked kind in lots of 1000 here.)
  const int checkedLot = DealMgr()->GetVolUnit(5, 0);
  DealMgr()->SetVolUnit(5, 0, 1000);
  for (const auto& c : odd) {
    auto* order = new COrder(held);
    order->DealType = c.kind;
    CBrevStockHoldingRec row(order);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(std::string(row.GetItem(24 + i)->GetCaption(nullptr)), c.cells[i]) << c.kind << " " << 24 + i;
  }
  DealMgr()->SetVolUnit(5, 0, checkedLot);
}

TEST_F(EditionViews, TheHoldingsAreTheBooksPositionsAndTheirValueAtTheReferencePrice) {
  TradeTheDay();
  auto* view = MakeView<CViewBrevStockHolding>();
  view->SetTradeType(static_cast<DWORD>(view->GetTradeType()));
  EXPECT_EQ(view->GetTitleText(), TradeString(37301)) << "the holdings title, not the open quantity's 62206";
  EXPECT_FALSE(view->HasTotal());
  ASSERT_TRUE(RunQuery(view));
  {
    // The request names the stock accounts' trade date and the user's own query.
    std::optional<sim::BrokerageRequest> asked;
    for (const sim::BrokerageRequest& r : server_->Requests())
      if (r.page == "eRtPosition2") asked = r;
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Param("p0").value_or("").size(), 8u) << "YYYYMMDD " << asked->plainBody;
    EXPECT_EQ(asked->Param("p1"), "0");
  }
  {
    // Another view's broadcast asks again only for the stock kind, while the view is the shown
    // tab, and never the view's own; a choice of account asks at once.
    frame_->active = view;
    const struct {
      HWND from;
      LPARAM kind;
      bool asks;
    } broadcasts[] = {{frame_->GetSafeHwnd(), 1, true}, {frame_->GetSafeHwnd(), 2, false}, {view->GetSafeHwnd(), 1, false}};
    for (const auto& b : broadcasts) {
      const size_t asked = server_->Requests().size();
      view->SendMessage(WM_TRADE_REQUERY, reinterpret_cast<WPARAM>(b.from), b.kind);
      ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
      EXPECT_EQ(server_->Requests().size() > asked, b.asks) << b.kind;
    }
    frame_->active = nullptr;
    const size_t asked = server_->Requests().size();
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)view->GetAccountCombo().GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return server_->Requests().size() > asked && view->GetPendingCount() == 0; }));
  }
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_TRUE(view->HasTotal());
  EXPECT_FALSE(grid->GetColumns()->Find(1)->IsVisible()) << "the price column starts hidden";
  EXPECT_TRUE(grid->GetColumns()->Find(0)->IsVisible());
  double value = 0;
  int rows = 0;
  for (int i = 0; i < Rows(grid); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(grid->GetRecords()->GetAt(i));
    ASSERT_NE(rec, nullptr);
    const COrder& o = *rec->GetOrder();
    if (o.ProdID == "2330") {
      ++rows;
      // The books' opening holding plus the two lots bought today, at the reference price.
      const auto held = server_->Ledger().Query("SELECT qty FROM holdings WHERE aid = 'A123' AND stock = '2330' AND grp = 0", {});
      ASSERT_FALSE(held.empty());
      EXPECT_EQ(o.QtyAry[1], std::atoi(held[0].at("qty").c_str()));
      EXPECT_EQ(Cell(grid, i, 5), "2") << "two lots bought";
      EXPECT_DOUBLE_EQ(BrevHoldingValue(o, 580.0), o.QtyAry[1] * 580.0);
    }
    value += BrevHoldingValue(o, o.RTPrice);
  }
  EXPECT_EQ(rows, 1);
  EXPECT_DOUBLE_EQ(view->GetTotal(), value);
  // The header groups the quantities by holding kind and side.
  auto* header = dynamic_cast<CTreeReportHeader*>(grid->GetReportHeader());
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->NodeCount(), 44u);
  EXPECT_EQ(header->GetColumnFullCaption(5).Find(TradeString(61315)), 0) << "cash first";
  EXPECT_NE(header->GetColumnFullCaption(5).Find(TradeString(37547)), -1);
  EXPECT_EQ(header->GetColumnFullCaption(24).Find(TradeString(61316)), 0) << "odd lots";
  // The opening quantity is a link; the second quantity is none. A click on the link hands the
  // order it makes to the order form.
  auto* probe = MakeView<CHoldingProbe>();
  ASSERT_TRUE(RunQuery(probe));
  CLombReportCtrl* links = probe->GetGrid();
  int tsmc = -1;
  for (int i = 0; i < Rows(links); ++i)
    if (dynamic_cast<CStockTradeRec*>(links->GetRecords()->GetAt(i))->GetOrder()->ProdID == "2330") tsmc = i;
  ASSERT_GE(tsmc, 0);
  CXTPReportRecord* rec = links->GetRecords()->GetAt(tsmc);
  EXPECT_EQ(rec->GetItem(0)->GetHyperlinksCount(), 1);
  EXPECT_EQ(rec->GetItem(2)->GetHyperlinksCount(), 1);
  EXPECT_EQ(rec->GetItem(3)->GetHyperlinksCount(), 0);
  CXTPReportRow* row = nullptr;
  for (int i = 0; i < links->GetRows()->GetCount(); ++i)
    if (links->GetRows()->GetAt(i)->GetRecord() == rec) row = links->GetRows()->GetAt(i);
  ASSERT_NE(row, nullptr);
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = links->GetSafeHwnd();
  nm.hdr.idFrom = kReportGridId;
  nm.hdr.code = static_cast<UINT>(XTP_NM_REPORT_HYPERLINK);
  nm.pRow = row;
  nm.pItem = rec->GetItem(2);
  nm.nHyperlink = 0;
  probe->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  ASSERT_EQ(probe->handed.size(), 1u);
  const COrder* held = dynamic_cast<CStockTradeRec*>(rec)->GetOrder();
  EXPECT_EQ(probe->handed[0].ProdID, "2330");
  EXPECT_EQ(probe->handed[0].BS, 'S');
  auto* held2 = dynamic_cast<CBrevStockHoldingRec*>(rec);
  ASSERT_NE(held2, nullptr);
  EXPECT_EQ(probe->handed[0].Vol, CViewBrevStockHolding::OrderFromHolding(*held, 2, held2->IsDayTrade(), 0).Vol);
  EXPECT_EQ(probe->handed[0].Vol % held->GetVolUnit(), 0) << "whole lots";
  EXPECT_DOUBLE_EQ(probe->handed[0].Price, held->RTPrice);
  nm.nHyperlink = -1;
  probe->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(probe->handed.size(), 1u) << "a click beside the link makes no order";
  // A command cell's sell command hands the holding itself as a sale at the current price; any
  // other command of a cell nothing.
  nm.hdr.code = kNotifyCellButton;
  nm.pt.x = 6904;
  probe->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(probe->handed.size(), 1u);
  nm.pt.x = 6908;
  probe->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  ASSERT_EQ(probe->handed.size(), 2u);
  EXPECT_EQ(probe->handed[1].BS, 'S');
  EXPECT_EQ(probe->handed[1].Vol, held->Vol) << "the holding's own quantity";
  EXPECT_EQ(probe->handed[1].OT, held->OT);
  EXPECT_DOUBLE_EQ(probe->handed[1].Price, held->RTPrice);
  COrder none;
  EXPECT_EQ(BrevHoldingValue(none, 580.0), 0.0);
  none.QtyAry[7 + 1] = 3500;  // a margin position: its whole lots count
  EXPECT_DOUBLE_EQ(BrevHoldingValue(none, 10.0), 3000 * 10.0);
  EXPECT_EQ(BrevHoldingValue(none, 0.0), 0.0) << "no price, no value";
  none.Amt[0] = 12000;  // the margin loan is not the holder's
  EXPECT_DOUBLE_EQ(BrevHoldingValue(none, 10.0), 3000 * 10.0 - 12000);
  none.IntAmt[0] = 200;  // no cash balance: the other cash shares count
  EXPECT_DOUBLE_EQ(BrevHoldingValue(none, 10.0), 3000 * 10.0 - 12000 + 200 * 10.0);
}

TEST_F(EditionViews, ThePastFillsAndOrdersAreTheBooksNarrowedByKindAndSymbol) {
  EXPECT_EQ(BrevDateTimeText("20261230", "9:05:07"), "2026/12/30 09:05:07");
  EXPECT_EQ(BrevDateTimeText("20261330", "090507"), "");
  struct PriceCase {
    double price;
    int decimals;
    const char* shown;
  } prices[] = {{580.5, 2, "580.50"}, {1050, 2, "1050.00"}, {0, 2, "--"}, {-1, 2, "--"},
                {580.4, 0, "580"},    {12.3456, 3, "12.346"}, {1.5, -1, "1.500000"}, {0, -1, "--"}};
  for (const PriceCase& c : prices) EXPECT_EQ(BrevHisPriceText(c.price, c.decimals), c.shown) << c.price << " " << c.decimals;
  EXPECT_EQ(BrevHisPriceText(580.5), "580.50") << "the stock default";
  // An order without its number shows its replacement number.
  struct NumberCase {
    const char *number, *replacement, *shown;
  } numbers[] = {{"A0001", "R0009", "A0001"}, {"", "R0009", "R0009"}, {"", "", ""}};
  for (const NumberCase& c : numbers) {
    YorvP_RECORD rec;
    rec.fields.resize(22);
    rec.fields[8] = c.number;
    rec.fields[21] = c.replacement;
    EXPECT_EQ(BrevHisOrderNumberText(rec), c.shown) << c.number << "/" << c.replacement;
  }
  TradeTheDay();
  sim::BrokerageLedger& books = server_->Ledger();
  auto* fills = MakeView<CViewBrevStockHisMatch>();
  ASSERT_TRUE(RunQuery(fills));
  CLombReportCtrl* grid = fills->GetGrid();
  const auto booked = books.Query("SELECT qty FROM fills WHERE aid = 'A123'", {});
  ASSERT_EQ(Rows(grid), static_cast<int>(booked.size()));
  EXPECT_TRUE(grid->IsVirtualMode()) << "one record serves every row";
  ASSERT_EQ(Rows(grid), 3);
  // The side in the trade colour of buys and sells, in the fills' and the orders' lists.
  auto sideColors = [](CLombReportCtrl* g, int item) {
    for (int row = 0; row < g->GetRows()->GetCount(); ++row) {
      const CString side = g->GetRows()->GetAt(row)->GetRecord()->GetItem(item)->GetCaption(g->GetColumns()->Find(item));
      const int kind = side.Find(TradeString(kStrBuy)) >= 0 ? 0 : side.Find(TradeString(kStrSell)) >= 0 ? 1 : 5;
      EXPECT_EQ(DrawnColor(g, row, item), GetColor(kind)) << row << " " << side.GetString();
    }
  };
  sideColors(grid, 2);
  struct Case {
    int kind, rows;
  } kinds[] = {{4, 3}, {0, 2}, {1, 1}, {2, 0}};  // every kind, board lots, odd lots, after hours
  for (const Case& c : kinds) {
    ASSERT_TRUE(fills->SelectKindItem(c.kind));
    fills->SendMessage(WM_COMMAND, MAKEWPARAM(671, CBN_SELCHANGE), (LPARAM)fills->GetKindCombo().GetSafeHwnd());
    EXPECT_EQ(Rows(grid), c.rows) << "kind " << c.kind;
    if (c.kind == 0 || c.kind == 1) {
      EXPECT_EQ(Cell(grid, 0, 1), TradeString(c.kind == 1 ? 37146 : 62067)) << c.kind;
    }
    if (c.kind == 1) {
      EXPECT_EQ(Cell(grid, 0, 4), "150") << "the odd lot's fill";
      EXPECT_EQ(Cell(grid, 0, 6), "15,000");
    }
  }
  // The file counts a missing quantity as none; price and amount keep their mark.
  struct CsvCase {
    int item;
    const char *shown, *written;
  } csv[] = {{4, "--", "0"}, {4, "150", "150"}, {5, "--", "--"}, {6, "--", "--"}};
  for (const CsvCase& c : csv) EXPECT_EQ(fills->GetCsvCellText(c.item, c.shown), c.written) << c.item << " " << c.shown;
  // A stock narrows the next answer; the kept answer shows in a view made anew, without asking.
  fills->SelectKindItem(4);
  fills->SetSymbolText("2330.TW");
  ASSERT_TRUE(RunQuery(fills));
  EXPECT_EQ(Rows(grid), 2);
  EXPECT_EQ(Cell(grid, 0, 6) + Cell(grid, 1, 6), Cell(grid, 0, 6) == "580,000" ? "580,000579,000" : "579,000580,000");
  // The query button asks neither for a symbol the quotes do not know nor for a start after
  // the end (that one is said).
  {
    const size_t before = server_->Requests().size();
    fills->SetSymbolText("ZZ99");
    fills->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return fills->GetPendingCount() == 0; }));
    EXPECT_EQ(server_->Requests().size(), before) << "an unknown symbol";
    EXPECT_TRUE(messages_.empty());
    fills->SetSymbolText("");
    const long start = fills->GetStartDate(), end = fills->GetEndDate();
    ASSERT_TRUE(fills->SetDateRange(20261230, 20261229));
    fills->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return fills->GetPendingCount() == 0; }));
    EXPECT_EQ(server_->Requests().size(), before) << "a start after the end";
    EXPECT_EQ(messages_.size(), 1u);
    messages_.clear();
    ASSERT_TRUE(fills->SetDateRange(start, end));
    fills->SetSymbolText("2330.TW");
  }
  const size_t asked = server_->Requests().size();
  auto* again = MakeView<CViewBrevStockHisMatch>();
  usertest::Pump();
  EXPECT_EQ(Rows(again->GetGrid()), 2);
  EXPECT_EQ(server_->Requests().size(), asked);

  auto* orders = MakeView<CViewBrevStockHisOrder>();
  ASSERT_TRUE(RunQuery(orders));
  grid = orders->GetGrid();
  ASSERT_EQ(Rows(grid), static_cast<int>(books.Query("SELECT oid FROM orders WHERE aid = 'A123'", {}).size()));
  ASSERT_EQ(Rows(grid), 4);
  EXPECT_FALSE(grid->GetColumns()->Find(9)->IsVisible()) << "the fills' price stays hidden";
  sideColors(grid, 3);
  int odd = -1;
  for (int i = 0; i < Rows(grid); ++i)
    if (Cell(grid, i, 5) == "400") odd = i;
  ASSERT_GE(odd, 0) << "the odd-lot order of 400 shares";
  EXPECT_EQ(Cell(grid, odd, 8), "150");
  EXPECT_TRUE(messages_.empty());
}

// A past order the brokerage gave no order number shows the brokerage's own number for it.
TEST_F(EditionViews, APastOrderWithoutANumberShowsTheBrokeragesNumber) {
  const std::string numbered = Place("2317", "B", "0", "2", "99");
  const std::string bare = Place("2330", "B", "0", "1", "570");
  sim::BrokerageLedger& books = server_->Ledger();
  const std::string oid = books.Query("SELECT oid FROM orders WHERE order_no = ?1", {bare})[0]["oid"];
  books.Query("UPDATE orders SET order_no = '' WHERE oid = ?1", {oid});
  ASSERT_TRUE(books.Query("SELECT oid FROM orders WHERE order_no = ?1", {bare}).empty());
  auto* view = MakeView<CViewBrevStockHisOrder>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  const int row = Cell(grid, 0, 4).Find("2330") >= 0 ? 0 : 1;
  EXPECT_EQ(Cell(grid, row, 1), CString(oid.c_str()));
  EXPECT_EQ(Cell(grid, 1 - row, 1), CString(numbered.c_str())) << "a numbered order keeps its number";
}

// A past order the exchange refused shows its status as a red link; the link, and only it,
// opens the error box with the exchange's code and reason.
TEST_F(EditionViews, ARefusedPastOrdersStatusLinksToTheExchangesReason) {
  const std::string refused = Place("2330", "B", "0", "1", "570");
  Place("2317", "B", "0", "2", "99");
  ASSERT_TRUE(server_->Ledger().RefuseOrder(refused, "E311", "price beyond the day's limit").ok());
  EXPECT_FALSE(server_->Ledger().RefuseOrder(refused, "E311", "again").ok()) << "a refused order has ended";
  auto* view = MakeView<CViewBrevStockHisOrder>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  EXPECT_TRUE(grid->IsVirtualMode()) << "one record serves every row";
  const int bad = Cell(grid, 0, 4).Find("2330") >= 0 ? 0 : 1, good = 1 - bad;
  // One record serves every row: each row is asked for as it is used.
  auto statusOf = [&](int row) { return grid->GetRows()->GetAt(row)->GetRecord()->GetItem(CViewBrevStockHisOrder::kStatusItem); };
  EXPECT_EQ(statusOf(bad)->GetHyperlinksCount(), 1);
  EXPECT_EQ(statusOf(good)->GetHyperlinksCount(), 0);
  EXPECT_TRUE(view->IsLinkCell(CViewBrevStockHisOrder::kStatusItem, bad));
  EXPECT_FALSE(view->IsLinkCell(CViewBrevStockHisOrder::kStatusItem, good));
  EXPECT_FALSE(view->IsLinkCell(4, bad)) << "only the status cell";
  auto click = [&](int index, int item, int link) {
    CXTPReportRow* row = grid->GetRows()->GetAt(index);
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = kReportGridId;
    nm.hdr.code = static_cast<UINT>(XTP_NM_REPORT_HYPERLINK);
    nm.pRow = row;
    nm.pItem = row->GetRecord()->GetItem(item);
    nm.nHyperlink = link;
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  };
  messages_.clear();
  click(bad, CViewBrevStockHisOrder::kStatusItem, -1);  // the cell, not its link
  click(good, CViewBrevStockHisOrder::kStatusItem, 0);
  EXPECT_TRUE(messages_.empty());
  click(bad, CViewBrevStockHisOrder::kStatusItem, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], CViewErrMsgBox::FormatText("E311", "price beyond the day's limit").GetString());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    view->ShowWindow(SW_SHOW);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(view->GetSafeHwnd(), (std::string(keep) + "/hisorder.png").c_str()));
    CViewErrMsgBox box("BRK", "price beyond the day's limit", "E311", frame_);
    ASSERT_TRUE(box.Create(kErrMsgBoxDialog, frame_));
    box.ShowWindow(SW_SHOW);
    box.UpdateWindow();
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(box.GetSafeHwnd(), (std::string(keep) + "/hisorder-box.png").c_str()));
    box.DestroyWindow();
  }
}

// The past fills and the past orders carry one title.
TEST_F(EditionViews, ThePastFillsAndOrdersShareOneTitle) {
  CViewTitleBase* views[] = {MakeView<CViewBrevStockHisMatch>(), MakeView<CViewBrevStockHisOrder>()};
  for (CViewTitleBase* v : views) EXPECT_EQ(v->GetTitleText(), TradeString(37314)) << v->GetRuntimeClass()->m_lpszClassName;
}

// The past orders' file writes no quantity ("--") as 0 in the three quantity columns only.
TEST_F(EditionViews, ThePastOrdersFileWritesNoQuantityAsZero) {
  auto* view = MakeView<CViewBrevStockHisOrder>();
  const struct {
    int item;
    const char* shown;
    const char* written;
  } cases[] = {{5, "--", "0"}, {7, "--", "0"}, {8, "--", "0"}, {8, "1,000", "1,000"}, {9, "--", "--"}, {6, "--", "--"}};
  for (const auto& c : cases) EXPECT_EQ(view->GetCsvCellText(c.item, c.shown), c.written) << c.item;
}

TEST_F(EditionViews, TheCreditQuotasAreTheBrokeragesForEveryAccount) {
  struct Case {
    const char* value;
    BOOL stopped;
    double key;
  } cases[] = {{"999999", FALSE, -1}, {"999999", TRUE, -2}, {"5000", TRUE, -2}, {"5000", FALSE, 5000}};
  for (const Case& c : cases) EXPECT_EQ(CViewBrevQueryQuota::QuotaSortValue(c.value, c.stopped), c.key) << c.value;

  TradeTheDay();
  auto* view = MakeView<CViewBrevQueryQuota>();
  EXPECT_FALSE(view->GetAccountCombo().IsWindowVisible());
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), static_cast<int>(server_->Ledger().Query("SELECT stock FROM stocks", {}).size()));
  EXPECT_TRUE(grid->IsVirtualMode()) << "one record serves every row";
  // A symbol the quotes do not know asks nothing.
  CHalpTestSource quotes;
  quotes.AddSymbol("2317.TW", "HonHai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  ASSERT_TRUE(HalpSetDataSource(&quotes));
  const size_t asked = server_->Requests().size();
  view->SetSymbolText("ZZ99");
  view->SendMessage(WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED), 0);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  EXPECT_EQ(server_->Requests().size(), asked);
  // Hon Hai at 100 a share: the standard margin limit of 500,000 is 5 lots.
  view->SetSymbolText("2317.TW");
  view->SendMessage(WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED), 0);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  HalpSetDataSource(nullptr);
  ASSERT_EQ(Rows(grid), 1);
  EXPECT_EQ(Cell(grid, 0, 0), "2317");
  EXPECT_EQ(Cell(grid, 0, 1), "5,000");
  EXPECT_EQ(Cell(grid, 0, 2), "") << "nothing used shows empty";
  EXPECT_EQ(Cell(grid, 0, 3), "3,000");
  // The whole list again, the symbol emptied.
  view->SendMessage(WM_COMMAND, MAKEWPARAM(1102, BN_CLICKED), 0);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  EXPECT_GT(Rows(grid), 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(EditionViews, TheWarningStocksNarrowByGroupAndCategoryWithoutAsking) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.AddCaveat({"2317", "20261230", 5, 3, "M", 101.5, 10, 5, "", "", "three notices", 2, "B"});
  books.AddCaveat({"2330", "20261230", 20, 1, "N", 580, 0, 0, "", "", "price", 1, "A"});
  books.AddCaveat({"9999", "20261229", 20, 1, "N", 0, 0, 0, "", "", "", 1, "A"});
  const size_t made = server_->Requests().size();
  auto* view = MakeView<CViewBrevWarnStock>();
  EXPECT_FALSE(view->GetAccountCombo().IsWindowVisible());
  // The groups come with the view; a press asks for the list alone.
  ASSERT_TRUE(PumpUntil([&] { return view->GetGroupCombo().GetCount() == 3 && view->GetPendingCount() == 0; }))
      << "every group and the two of the list";
  ASSERT_EQ(server_->Requests().size(), made + 1);
  EXPECT_EQ(server_->Requests()[made].page, "eCaveatorGroup");
  const size_t asked = server_->Requests().size();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(server_->Requests().size(), asked + 1);
  EXPECT_EQ(server_->Requests()[asked].page, "eCaveator");
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 3);
  EXPECT_TRUE(grid->IsVirtualMode()) << "one record serves every row";
  const int honHai = Cell(grid, 0, 0).Find("2317") != -1 ? 0 : Cell(grid, 1, 0).Find("2317") != -1 ? 1 : 2;
  EXPECT_EQ(Cell(grid, honHai, 1), "three notices");
  EXPECT_EQ(Cell(grid, honHai, 2), "B");
  EXPECT_EQ(Cell(grid, honHai, 3), "507,500") << "five lots at the close";
  for (int row = 0; row < 3; ++row) {
    if (Cell(grid, row, 0).Find("9999") != -1) {
      EXPECT_EQ(Cell(grid, row, 3), "0") << "no amount shows 0";
    }
  }
  // A group, then a category, narrow the kept list; a new list shows every category again.
  const size_t before = server_->Requests().size();
  Select(view->GetGroupCombo(), 1, view, 672);
  EXPECT_EQ(Rows(grid), 2) << "group A";
  Select(view->GetGroupCombo(), 0, view, 672);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(745, BN_CLICKED), 0);
  EXPECT_EQ(Rows(grid), 1) << "the measures";
  EXPECT_EQ(view->GetCategory(), 2);
  EXPECT_EQ(server_->Requests().size(), before);
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(view->GetCategory(), 0);
  EXPECT_EQ(Rows(grid), 3);
  // The groups asked for again come with every group selected.
  Select(view->GetGroupCombo(), 1, view, 672);
  static_cast<CHolmAccountView*>(view)->OnInitialUpdate();
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  EXPECT_EQ(view->GetGroupCombo().GetCurSel(), 0);
  ASSERT_TRUE(RunQuery(view));
  // A dropped service takes the list and the use of the category buttons.
  EXPECT_TRUE(view->GetCategoryButton(0).IsWindowEnabled());
  view->SetTradeService(DealMgr()->GetActServiceTSID(), FALSE);
  EXPECT_EQ(Rows(grid), 0);
  for (int i : {0, 1}) EXPECT_FALSE(view->GetCategoryButton(i).IsWindowEnabled()) << i;
  EXPECT_TRUE(messages_.empty());
}

// The day's stock orders and fills ask again for another view's broadcast only of the stock
// kind while shown, never for their own, and for a newly chosen account at once.
TEST_F(EditionViews, TheStockOrdersAndFillsAskAgainForAStockBroadcastAndANewAccount) {
  TradeTheDay();
  CViewTitleBase* views[] = {MakeView<CViewBrevStockQueryOrder>(), MakeView<CViewBrevStockQueryMatch>()};
  for (CViewTitleBase* view : views) {
    const char* name = view->GetRuntimeClass()->m_lpszClassName;
    ASSERT_TRUE(RunQuery(view)) << name;
    frame_->active = view;
    const struct {
      HWND from;
      LPARAM kind;
      bool asks;
    } broadcasts[] = {{frame_->GetSafeHwnd(), 1, true}, {frame_->GetSafeHwnd(), 2, false}, {view->GetSafeHwnd(), 1, false}};
    for (const auto& b : broadcasts) {
      const size_t asked = server_->Requests().size();
      view->SendMessage(WM_TRADE_REQUERY, reinterpret_cast<WPARAM>(b.from), b.kind);
      ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
      EXPECT_EQ(server_->Requests().size() > asked, b.asks) << name << " " << b.kind;
    }
    frame_->active = nullptr;
    const size_t asked = server_->Requests().size();
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)view->GetAccountCombo().GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return server_->Requests().size() > asked && view->GetPendingCount() == 0; })) << name;
  }
  EXPECT_TRUE(messages_.empty());
}

// The lending list is the statement's rows of the dates asked for, one per fill of the books,
// and a totals row of their amounts; a stock narrows the next answer.
TEST_F(EditionViews, TheLendingRowsAreTheStatementsAndTheTotalsSumThem) {
  TradeTheDay();
  auto* view = MakeView<CBrevViewStockQueryTrans>();
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 1);
  EXPECT_FALSE(grid->GetColumns()->Find(1)->IsVisible()) << "one account: no account column, answer or not";
  ASSERT_TRUE(RunQuery(view));
  const auto fills = server_->Ledger().Query("SELECT price, qty, fee FROM fills WHERE aid = 'A123'", {});
  ASSERT_EQ(fills.size(), 3u);
  ASSERT_EQ(Rows(grid), 4) << "a row per fill and the totals";
  long long amount = 0, fee = 0;
  for (const auto& f : fills) {
    amount += std::llround(std::atof(f.at("price").c_str()) * std::atof(f.at("qty").c_str()));
    fee += std::atoll(f.at("fee").c_str());
  }
  ASSERT_EQ(view->GetTotals().size(), 10u);
  EXPECT_EQ(view->GetTotals()[0], amount);
  EXPECT_EQ(view->GetTotals()[1], fee);
  EXPECT_EQ(Cell(grid, 3, 6), COrderUtil::ConvertNumber(std::to_string(amount).c_str(), -1));
  EXPECT_EQ(Cell(grid, 3, 5), TradeString(61109));
  EXPECT_EQ(server_->Requests().back().page, "eTrans");
  // A symbol the quotes know narrows the next answer; one they do not know asks nothing.
  CHalpTestSource quotes;
  quotes.AddSymbol("2317.TW", "HonHai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  ASSERT_TRUE(HalpSetDataSource(&quotes));
  const size_t asked = server_->Requests().size();
  for (const char* typed : {"ZZ99", "2317"}) {
    view->SetSymbolText(typed);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
    EXPECT_EQ(server_->Requests().size(), asked + (typed[0] == '2' ? 1 : 0)) << typed;
  }
  HalpSetDataSource(nullptr);
  EXPECT_EQ(Rows(grid), 2) << "the odd-lot fill of Hon Hai and the totals";
  EXPECT_EQ(Cell(grid, 0, 1), view->GetSelectedAccount()->strDisplay) << "the account as the combo names it";
  EXPECT_TRUE(messages_.empty());
}

// The stock box names the stock of the next query: an unknown one asks nothing and leaves the
// rows; a known one is shown by its code and name, and its orders alone stay listed, with their
// totals, until the next query, whatever is typed meanwhile.
TEST_F(EditionViews, TheDaysOrdersAreTheQueriedStocksUntilTheNextQuery) {
  TradeTheDay();
  auto* view = MakeView<CViewBrevStockQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  const int every = Rows(grid);
  CHalpTestSource quotes;
  quotes.AddSymbol("2317.TW", "HonHai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  quotes.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  ASSERT_TRUE(HalpSetDataSource(&quotes));
  CEdit& box = view->GetFilters().m_symbol;
  auto query = [&](const char* typed) {
    box.SetWindowText(typed);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
    return PumpUntil([&] { return view->GetPendingCount() == 0; });
  };
  auto symbols = [&] {
    std::set<std::string> out;
    for (int i = 0; i < Rows(grid); ++i) out.insert(Cell(grid, i, 6).Left(4).GetString());
    return out;
  };
  const size_t asked = server_->Requests().size();
  ASSERT_TRUE(query("ZZ99"));
  EXPECT_EQ(server_->Requests().size(), asked) << "an unknown stock";
  EXPECT_EQ(Rows(grid), every);
  ASSERT_TRUE(query("2317"));
  EXPECT_EQ(server_->Requests().size(), asked + 1);
  CString shown;
  box.GetWindowText(shown);
  EXPECT_EQ(shown, "2317 HonHai");
  ASSERT_GT(Rows(grid), 0);
  EXPECT_EQ(symbols(), (std::set<std::string>{"2317"}));
  const double ordered = view->GetTotals().ordered;
  box.SetWindowText("2330");
  Select(view->GetFilters().m_second, 0, view, 672);
  EXPECT_EQ(symbols(), (std::set<std::string>{"2317"})) << "typed, not asked";
  EXPECT_DOUBLE_EQ(view->GetTotals().ordered, ordered);
  ASSERT_TRUE(query(""));
  EXPECT_EQ(Rows(grid), every);
  HalpSetDataSource(nullptr);
}

// The lending books: shares lent out and borrowed show among the day's transactions with their
// amounts and fees; another day's and another account's lending do not.
TEST_F(EditionViews, TheLendingBooksTransactionsShowWithTheirAmountsAndFees) {
  sim::BrokerageLedger& books = server_->Ledger();
  const std::string today = books.Today();
  ASSERT_TRUE(books.AddLending("A123", today, "2330", "S", "0", 2000, 580, 500).ok());
  ASSERT_TRUE(books.AddLending("A123", today, "2317", "B", "0", 1000, 100, 150).ok());
  ASSERT_TRUE(books.AddLending("A123", "20000103", "2330", "S", "0", 1000, 100, 50).ok());
  ASSERT_TRUE(books.AddLending("A999", today, "2330", "S", "0", 1000, 580, 50).ok());
  EXPECT_FALSE(books.AddLending("A123", today, "2330", "X", "0", 1000, 580, 50).ok()) << "no such side";
  EXPECT_FALSE(books.AddLending("A123", today, "2330", "S", "0", 0, 580, 50).ok()) << "no shares";
  auto* view = MakeView<CBrevViewStockQueryTrans>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 3) << "the two lending transactions of the day and the totals";
  int lent = -1;
  for (int r = 0; r < 2; ++r)
    if (Cell(grid, r, 3).Find("2330") != -1) lent = r;
  ASSERT_GE(lent, 0);
  EXPECT_EQ(Cell(grid, lent, 4), "2,000");
  EXPECT_EQ(Cell(grid, lent, 6), "1,160,000");
  EXPECT_EQ(Cell(grid, lent, 7), "500");
  ASSERT_EQ(view->GetTotals().size(), 10u);
  EXPECT_EQ(view->GetTotals()[0], 1160000 + 100000) << "the amounts";
  EXPECT_EQ(view->GetTotals()[1], 650) << "the fees";
  EXPECT_EQ(view->GetTotals()[9], (1160000 - 500) - (100000 + 150)) << "lent brings, borrowed costs";
  EXPECT_TRUE(messages_.empty());
}

TEST_F(EditionViews, TheSettlementsAreTheBooksNetOfEachTradeDate) {
  TradeTheDay();
  auto* view = MakeView<CViewBrevStockPayMoney>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1) << "one trade date";
  long long net = 0;
  for (const auto& f : server_->Ledger().Query("SELECT bs, price, qty, fee, tax FROM fills WHERE aid = 'A123'", {})) {
    const long long amount = std::llround(std::atof(f.at("price").c_str()) * std::atof(f.at("qty").c_str()));
    const long long fee = std::atoll(f.at("fee").c_str()), tax = std::atoll(f.at("tax").c_str());
    net += f.at("bs").back() == 'S' ? amount - fee - tax : -(amount + fee);
  }
  EXPECT_EQ(Cell(grid, 0, 2), COrderUtil::ConvertNumber(std::to_string(net).c_str(), -1));
  EXPECT_FALSE(Cell(grid, 0, 1).IsEmpty());
  CString csv;
  ASSERT_TRUE(view->BuildCsv(csv));

  // The day's money: what was bought and sold today, and the same net, to pay.
  auto* day = MakeView<CBrevViewStockBusinessTran>();
  ASSERT_TRUE(RunQuery(day));
  ASSERT_EQ(day->GetDays().size(), 1u);
  EXPECT_DOUBLE_EQ(day->GetDays()[0].net, static_cast<double>(net));
  EXPECT_EQ(Cell(day->GetGrid(), 0, net < 0 ? 6 : 5), COrderUtil::ConvertNumber(std::to_string(std::llabs(net)).c_str(), -1));
  EXPECT_EQ(Cell(day->GetGrid(), 0, net < 0 ? 5 : 6), "");
  // The file holds all eight columns, a hidden one too.
  CString full;
  ASSERT_TRUE(day->BuildCsv(full));
  day->GetGrid()->GetColumns()->Find(7)->SetVisible(FALSE);
  ASSERT_TRUE(day->BuildCsv(csv));
  EXPECT_EQ(csv, full);
  EXPECT_FALSE(day->GetGrid()->GetColumns()->Find(7)->IsVisible()) << "and it stays hidden";
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
