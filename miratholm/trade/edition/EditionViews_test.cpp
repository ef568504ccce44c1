// The edition's day views against the brokerage double after a day of trading: the orders and
// fills each filter shows and the totals under them are the books' orders and fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "miratholm/trade/edition/EditionAccountViews.h"
#include "miratholm/trade/edition/EditionHistory.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/common/controls/CMiratVariantReportCtrl.h"
#include "miratholm/trade/edition/EditionHoldingDetail.h"
#include "miratholm/trade/edition/EditionHoldingOrders.h"
#include "miratholm/trade/edition/EditionSubscription.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "miratholm/trade/edition/EditionTradeM.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "miratholm/trade/edition/EditionWithdraw.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/display/display.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

YorvP_RECORD Row(std::vector<std::pair<int, const char*>> fields) {
  YorvP_RECORD r;
  for (auto& [n, v] : fields) {
    if (static_cast<int>(r.fields.size()) <= n) r.fields.resize(n + 1);
    r.fields[n] = v;
  }
  return r;
}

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

class EditionViews : public accounttest::AccountViewTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400)); }
  void SeedBooks() override { server_->Ledger().AddStock("2317", "HonHai", 100.0); }
  static void Select(CComboBox& combo, int index, CWnd* view, UINT id) {
    combo.SetCurSel(index);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  }
  std::string Place(const char* stock, const char* bs, const char* tt, const char* qty, const char* price) {
    return tradetest::PlaceStock(server_->Ledger(), tradetest::StockOrder(stock, bs, qty, price, tt));
  }
  // The day: TSMC bought (2 lots at 580, filled in two fills at 580 and 579), a working Hon Hai
  // purchase of 3 lots at 99, an odd-lot Hon Hai purchase of 400 shares at 100 partly filled
  // (150) and a TSMC sale of 1 lot at 600 cancelled.
  void TradeTheDay() {
    sim::BrokerageLedger& books = server_->Ledger();
    const std::string tsmc = Place("2330", "B", "0", "2", "580");
    ASSERT_TRUE(books.Fill(tsmc, 1000, 580).ok());
    ASSERT_TRUE(books.Fill(tsmc, 1000, 579).ok());
    Place("2317", "B", "0", "3", "99");
    ASSERT_TRUE(books.Fill(Place("2317", "B", "1", "400", "100"), 150, 100).ok());
    const std::string sale = Place("2330", "S", "0", "1", "600");
    ASSERT_TRUE(books.ChangeOrder("A123", sale, "", 0, "", "", "", "").ok());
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
  CXTPReportRecords* records = view->GetGrid()->GetRecords();
  auto checked = [&](int side) {
    int n = 0;
    for (int i = 0; i < records->GetCount(); ++i) {
      const auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
      if (rec != nullptr && rec->GetOrder()->BS == side && rec->GetItem(0)->IsChecked()) ++n;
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
  grid->SetRecordCheck(grid->GetRecords()->GetAt(0), 0, TRUE);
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
  EXPECT_TRUE(grid->GetRecords()->GetAt(0)->GetItem(0)->IsChecked()) << "the check mark stays";
  frame_->active = nullptr;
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
  auto* rec = dynamic_cast<CStockTradeRec*>(grid->GetRecords()->GetAt(0));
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
    const char* shown;
  } prices[] = {{580.5, "580.50"}, {1050, "1050.00"}, {0, "--"}, {-1, "--"}};
  for (const PriceCase& c : prices) EXPECT_EQ(BrevHisPriceText(c.price), c.shown) << c.price;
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

TEST_F(EditionViews, ASubscriptionIsAppliedForAndCancelledFromItsRowAndTheListFollowsTheBooks) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.AddUnderwritingIssue("6666", "NewCo", 50.0, 2000, "20991231");
  books.AddUnderwritingIssue("7777", "OldCo", 40.0, 1000, "20000101");
  auto* view = MakeView<CViewBrevStockAskBuy>();
  ASSERT_TRUE(RunQuery(view));
  {
    // The request names today as its first and last day.
    const std::optional<sim::BrokerageRequest> asked = server_->LastRequest();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Param("p0"), "0");
    EXPECT_EQ(asked->Param("p1").value_or("").size(), 8u) << "YYYYMMDD";
    EXPECT_EQ(asked->Param("p2"), asked->Param("p1"));
  }
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1) << "only the open issue";
  EXPECT_NE(Cell(grid, 0, 2).Find("6666"), -1);
  EXPECT_EQ(Cell(grid, 0, 4), "50.00");
  EXPECT_EQ(Cell(grid, 0, 10), "2,000");
  // The period stands in one cell as its first and last day, one below the other.
  EXPECT_NE(dynamic_cast<CBrevVariantReportCtrl*>(grid), nullptr);
  auto* period = dynamic_cast<CMiratReportRecordItemVariant*>(grid->GetRecords()->GetAt(0)->GetItem(5));
  ASSERT_NE(period, nullptr);
  ASSERT_EQ(period->GetSubItemCount(), 2);
  EXPECT_EQ(std::string(period->GetSubItem(1)->GetCaption(nullptr)), "2099/12/31");

  // The user says no: nothing is sent.
  int answer = IDCANCEL;
  CViewTitleBase::SetMessageSink([&](CWnd*, const CString& text, UINT) {
    messages_.push_back(text.GetString());
    return answer;
  });
  BOOL sent = TRUE;
  EXPECT_EQ(view->RunRowCommand(6909, 0, &sent), "");
  EXPECT_FALSE(sent);
  EXPECT_TRUE(books.Query("SELECT oid FROM uw_orders", {}).empty());
  // Confirmed: the application is booked; the list then shows it with its cancel.
  answer = IDOK;
  EXPECT_EQ(view->RunRowCommand(6909, 0, &sent), "");
  EXPECT_TRUE(sent);
  EXPECT_EQ(books.Query("SELECT oid FROM uw_orders WHERE aid = 'A123' AND status = 0", {}).size(), 1u);
  // A second application of the same issue is refused, and says why.
  EXPECT_FALSE(view->RunRowCommand(6909, 0, &sent).IsEmpty()) << "the answer's refusal";
  EXPECT_FALSE(sent);
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(grid), 1);
  EXPECT_EQ(view->RunRowCommand(6906, 0, &sent), "");
  EXPECT_TRUE(sent);
  EXPECT_TRUE(books.Query("SELECT oid FROM uw_orders WHERE status = 0", {}).empty());
  EXPECT_FALSE(view->RunRowCommand(6909, 5, &sent).IsEmpty()) << "no such row";
}

// A subscriptions list whose main frame shows the desktop a test gives.
class CDesktopAskBuy : public CViewBrevStockAskBuy {
 public:
  int GetActiveDesktopId() override { return desktop; }
  int desktop = 3;
};

TEST_F(EditionViews, ARequeryBroadcastReachesOnlyTheSubscriptionsListShownOnTheTradeDesktop) {
  server_->Ledger().AddUnderwritingIssue("6666", "NewCo", 50.0, 2000, "20991231");
  auto* view = MakeView<CDesktopAskBuy>();
  auto* sender = MakeView<CDesktopAskBuy>();
  ASSERT_TRUE(RunQuery(view));
  struct Case {
    const char* what;
    bool shown;
    int desktop;
    HWND from;
    LPARAM kind;
    bool asks;
  } cases[] = {
      {"the shown list of the trade desktop", true, 3, sender->GetSafeHwnd(), 1, true},
      {"a list of another tab", false, 3, sender->GetSafeHwnd(), 1, false},
      {"another desktop shown", true, 1, sender->GetSafeHwnd(), 1, false},
      {"a broadcast of another kind", true, 3, sender->GetSafeHwnd(), 2, false},
      {"its own broadcast", true, 3, view->GetSafeHwnd(), 1, false},
      {"its own re-query, wherever it is", false, 1, nullptr, 0, true},
  };
  for (const Case& c : cases) {
    frame_->active = c.shown ? view : nullptr;
    view->desktop = c.desktop;
    const size_t asked = server_->Requests().size();
    view->SendMessage(WM_TRADE_REQUERY, reinterpret_cast<WPARAM>(c.from), c.kind);
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
    EXPECT_EQ(server_->Requests().size(), asked + (c.asks ? 1 : 0)) << c.what;
  }
  frame_->active = nullptr;
  EXPECT_TRUE(messages_.empty()) << "a re-query is not the user's";
}

// A subscriptions list whose confirmation dialog ends as a test says, without showing it.
class CAnsweredAskBuy : public CViewBrevStockAskBuy {
 public:
  INT_PTR RunAskDialog(CBrevStockAskBuyDlg&) override {
    ++opened;
    return answer;
  }
  INT_PTR answer = IDCANCEL;
  int opened = 0;
};

TEST_F(EditionViews, AConfirmedSubscriptionCommandAsksForTheListAgainAfterItsClick) {
  server_->Ledger().AddUnderwritingIssue("6666", "NewCo", 50.0, 2000, "20991231");
  auto* view = MakeView<CAnsweredAskBuy>();
  ASSERT_TRUE(RunQuery(view));
  CXTPReportRow* row = view->GetGrid()->GetRows()->GetAt(0);
  ASSERT_NE(row, nullptr);
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = view->GetGrid()->GetSafeHwnd();
  nm.hdr.idFrom = kReportGridId;
  nm.hdr.code = kNotifyCellButton;
  nm.pRow = row;
  nm.pItem = row->GetRecord()->GetItem(0);
  nm.pt = CPoint(6909, 0);
  for (const INT_PTR answer : {INT_PTR(IDCANCEL), INT_PTR(IDOK)}) {
    view->answer = answer;
    const size_t asked = server_->Requests().size();
    EXPECT_EQ(view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm)), 1);
    EXPECT_EQ(view->GetPendingCount(), 0) << "nothing is asked while the click is handled";
    if (answer == IDOK) {
      ASSERT_TRUE(PumpUntil([&] { return server_->Requests().size() > asked; }));
    }
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
    EXPECT_EQ(server_->Requests().size(), asked + (answer == IDOK ? 1 : 0)) << answer;
  }
  EXPECT_EQ(view->opened, 2);
  EXPECT_TRUE(messages_.empty()) << "the list asked again is not the user's query";
}

// Subscriptions of an account type that needs a certificate: the confirmation dialog has the
// certificate plug-in sign what it sends, and the brokerage takes a request only when the
// signature covers it.
class SignedSubscriptions : public accounttest::AccountViewTest {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(accounttest::IssueSimCertificates()); }
  void SetUp() override {
    serviceInfo_ =
        "<CA Type='1' Require='1' CLSID='{BE728D04-7C9B-4863-92DF-434104020000}' Signer='A123456789' "
        "SignerKey='sim-holm-pin'/>";
    ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400));
    server_->Ledger().AddUnderwritingIssue("6666", "NewCo", 50.0, 2000, "20991231");
  }
  // The dialog of the view's first subscription, open (modeless) over the frame.
  template <class D = CBrevStockAskBuyDlg>
  std::unique_ptr<D> Open(CViewBrevStockAskBuy* view, UINT command) {
    EXPECT_FALSE(view->GetRecords().empty());
    ITSObject* ts = YorvPGetTSObject("BRK");
    YorvP_ACCOUNT_INFO account{};
    EXPECT_GT(view->BuildAccountInfo(ts, &account), 0);
    ts->Release();
    auto dialog = std::make_unique<D>(command, view->GetRecords().at(0), account, frame_);
    EXPECT_TRUE(dialog->Create(CBrevStockAskBuyDlg::kDialogId, frame_));
    return dialog;
  }
  // The applications of the books that are open (status 0).
  size_t OpenApplications() { return server_->Ledger().Query("SELECT oid FROM uw_orders WHERE status = 0", {}).size(); }
};

// A dialog whose signature covers ten times the lots the request asks for.
class CTamperedAskBuyDlg : public CBrevStockAskBuyDlg {
 public:
  using CBrevStockAskBuyDlg::CBrevStockAskBuyDlg;

 protected:
  CString BuildSignText() const override { return SubscriptionSignText(6909, m_rec) + "0"; }
};

TEST_F(SignedSubscriptions, TheBrokerageTakesOnlyARequestItsSignatureCoversAndTheDialogSaysWhyNot) {
  auto* view = MakeView<CViewBrevStockAskBuy>();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(view->GetGrid()), 1);

  // The table shows what is asked.
  auto tampered = Open<CTamperedAskBuyDlg>(view, 6909);
  const auto& items = tampered->GetDetail().GetItems();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_NE(items[0].second.Find("6666"), -1);
  EXPECT_EQ(items[1].first, view->GetGrid()->GetColumns()->Find(10)->GetCaption()) << "the lots issued, as in the list";
  EXPECT_EQ(items[1].second, "2000");
  EXPECT_EQ(items[2].second, "50.00");
  // A signature over other content is refused, and the dialog stays with the reason and no way
  // to send again.
  EXPECT_FALSE(tampered->Send());
  EXPECT_EQ(tampered->GetState(), CBrevStockAskBuyDlg::kFailed);
  EXPECT_NE(tampered->GetMessageText().Find("5061"), -1) << tampered->GetMessageText().GetString();
  EXPECT_FALSE(tampered->GetDlgItem(IDOK)->IsWindowEnabled());
  CString shown;
  tampered->GetDlgItem(CBrevStockAskBuyDlg::kMessageId)->GetWindowText(shown);
  EXPECT_EQ(shown, tampered->GetMessageText());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    tampered->ShowWindow(SW_SHOW);
    tampered->UpdateWindow();
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(tampered->GetSafeHwnd(), (std::string(keep) + "/askbuy.png").c_str()));
  }
  EXPECT_EQ(OpenApplications(), 0u);
  const auto refused = server_->Requests().back();
  EXPECT_EQ(refused.page, "eOrderUnderwriting");
  EXPECT_TRUE(refused.Param("ca0").has_value()) << "the request went signed";
  tampered->DestroyWindow();

  // Signed over what it asks: booked.
  auto apply = Open(view, 6909);
  EXPECT_TRUE(apply->Send());
  EXPECT_EQ(apply->GetMessageText(), "");
  EXPECT_EQ(OpenApplications(), 1u);
  apply->DestroyWindow();

  // The cancellation of the application, signed the same way.
  ASSERT_TRUE(RunQuery(view));
  auto cancel = Open(view, 6906);
  EXPECT_TRUE(cancel->Send()) << cancel->GetMessageText().GetString();
  EXPECT_EQ(OpenApplications(), 0u);
  cancel->DestroyWindow();
}

TEST(EditionSubscriptionTable, TheTableDrawsLargeTextsBetweenLinesTwoPixelsThick) {
  CBrevAskBuyDetail detail;
  ASSERT_TRUE(detail.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "", WS_POPUP, CRect(0, 0, 600, 90), nullptr, 0));
  detail.SetItems("6666 NewCo", "2000", "50.00", "Apply");
  HDC screen = ::GetDC(nullptr);
  CDC dc;
  dc.Attach(::CreateCompatibleDC(screen));
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 600, 90);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ oldBmp = ::SelectObject(dc.GetSafeHdc(), bmp);
  HGDIOBJ before = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
  detail.Paint(&dc);
  EXPECT_EQ(::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT), before) << "the font is put back";
  const COLORREF line = RGB(0xB6, 0xB3, 0xB1), caption = RGB(0xFD, 0xE6, 0xE8);
  // Content from (6, 6) to (592, 82), its caption row above y 44.
  EXPECT_EQ(dc.GetPixel(6, 20), line);
  EXPECT_EQ(dc.GetPixel(7, 20), line) << "the left edge doubled to its right";
  EXPECT_EQ(dc.GetPixel(20, 6), line);
  EXPECT_EQ(dc.GetPixel(20, 7), line) << "the top line doubled below";
  EXPECT_EQ(dc.GetPixel(20, 44), line);
  EXPECT_EQ(dc.GetPixel(20, 45), line) << "the line between caption and value";
  EXPECT_EQ(dc.GetPixel(9, 9), caption);
  EXPECT_EQ(dc.GetPixel(9, 80), RGB(0xF1, 0xF2, 0xF2)) << "the first value cell";
  EXPECT_EQ(dc.GetPixel(560, 80), RGB(255, 255, 255)) << "the last value cell";
  auto rightmost = [&](int y) {
    int x = 599;
    while (x > 0 && dc.GetPixel(x, y) != line) --x;
    return x;
  };
  EXPECT_EQ(rightmost(82), rightmost(20)) << "the line under the values reaches under the doubled right edge";
  EXPECT_EQ(rightmost(83), rightmost(82));
  // The first value's text, in a 24-pixel face, stands more than 14 pixels tall.
  int top = 90, bottom = -1;
  for (int y = 46; y < 82; ++y)
    for (int x = 8; x < 140; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      if (c != RGB(0xF1, 0xF2, 0xF2) && c != line && c != RGB(255, 255, 255)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  EXPECT_GT(bottom - top, 14) << top << ".." << bottom;
  ::SelectObject(dc.GetSafeHdc(), oldBmp);
  ::DeleteObject(bmp);
  ::DeleteDC(dc.Detach());
  detail.DestroyWindow();
}

TEST(EditionPositions, MergedPositionsSumTheirSharesAndCutTheAveragePrice) {
  // Fields: 1 account, 2 kind, 3 symbol, 6 price, 9 financed, 12 shares.
  const std::vector<YorvP_RECORD> records = {
      Row({{1, "A1"}, {2, "1"}, {3, "2330"}, {6, "333"}, {9, "100"}, {12, "2"}}),
      Row({{1, "A1"}, {2, "1"}, {3, "2330"}, {6, "335"}, {9, "50"}, {12, "1"}}),
      Row({{1, "A1"}, {2, "3"}, {3, "2330"}, {6, "300"}, {12, "1"}}),
      Row({{1, "A1"}, {2, "7"}, {3, "2317"}, {6, "100"}, {12, "10"}}),
  };
  EXPECT_EQ(BuildBrevPositionRows(records, false).size(), 4u);
  const std::vector<BrevPositionRow> merged = BuildBrevPositionRows(records, true);
  ASSERT_EQ(merged.size(), 3u) << "kinds 1 and 3 stay apart";
  EXPECT_EQ(merged[0].qty, 3);
  EXPECT_DOUBLE_EQ(merged[0].price, 333.66) << "1001 over 3, cut";
  EXPECT_DOUBLE_EQ(merged[0].financed, 150);
  EXPECT_EQ(merged[0].DisplayKind(), 5);
  EXPECT_EQ(merged[2].DisplayKind(), 0) << "an unknown kind is cash";
  struct Case {
    int kind;
    double value, gain;
  } cases[] = {{0, 1100, 100}, {1, 1100 - 400, 100}, {2, 900 + 1000 - 1100, -100}};
  for (const Case& c : cases) {
    BrevPositionRow r;
    r.kind = c.kind;
    r.qty = 10;
    r.price = 100;
    r.financed = 400;
    r.shortAmount1 = 900;
    r.shortAmount2 = 1000;
    EXPECT_DOUBLE_EQ(BrevPositionValue(r, 110), c.value) << c.kind;
    EXPECT_DOUBLE_EQ(BrevPositionGain(r, 110), c.gain) << c.kind;
  }
}

// A positions view whose last prices are given.
class CPricedHoldingDetail : public CViewBrevStockHoldingDetail {
 public:
  double LastPrice(const CString& strSymbol, double* pReference) override {
    ++priced;
    if (pReference != nullptr) *pReference = 0;
    return strSymbol == "2330" ? 600.0 : 0.0;
  }
  int priced = 0;  // prices asked for
  // The rows of an answer holding the given records.
  void Answer(std::vector<YorvP_RECORD> records) {
    m_records = std::move(records);
    RebuildRows();
  }
  // The summary's percentage as the list shows it, after the account's percentage was r.
  CString RatioAfter(double r, const std::function<void()>& change) {
    m_dRatio = r;
    change();
    std::vector<std::pair<CString, CString>> pairs;
    GetSummary(pairs);
    return pairs.empty() ? CString() : pairs[0].second;
  }
};

TEST_F(EditionViews, ThePositionsAreTheBooksValuedAtTheLastPrice) {
  TradeTheDay();
  auto* view = MakeView<CPricedHoldingDetail>();
  ASSERT_TRUE(RunQuery(view));
  const auto& rows = view->GetShownRows();
  ASSERT_FALSE(rows.empty());
  const BrevPositionRow* tsmc = nullptr;
  for (const BrevPositionRow& r : rows)
    if (r.symbol == "2330") tsmc = &r;
  ASSERT_NE(tsmc, nullptr);
  EXPECT_EQ(tsmc->qty, static_cast<int>(server_->Ledger().Position("A123", "2330", 0)));
  EXPECT_DOUBLE_EQ(view->RefreshQuotes(), std::round((600.0 - tsmc->price) * tsmc->qty))
      << "the total is the positions' gain at the last price (Hon Hai has none)";
  CLombReportCtrl* grid = view->GetGrid();
  EXPECT_EQ(Rows(grid), static_cast<int>(rows.size()) + 1) << "and the totals row";
  EXPECT_TRUE(view->IsMerged());
  EXPECT_FALSE(grid->GetColumns()->Find(9)->IsVisible()) << "merged rows hide the row's own value";
  // One account hides its column, yet the file names each row's account; the hidden value does
  // not go to the file.
  ASSERT_FALSE(grid->GetColumns()->Find(0)->IsVisible());
  CString csv;
  ASSERT_TRUE(view->BuildCsv(csv));
  const CString header = csv.Left(csv.Find('\n'));
  EXPECT_NE(header.Find(grid->GetColumns()->Find(0)->GetCaption()), -1) << header.GetString();
  EXPECT_EQ(header.Find(grid->GetColumns()->Find(9)->GetCaption()), -1) << header.GetString();
  EXPECT_NE(csv.Find("A123"), -1) << csv.GetString();
  Select(view->GetKindCombo(), 1, view, 671);
  EXPECT_FALSE(view->IsMerged());
  EXPECT_TRUE(grid->GetColumns()->Find(9)->IsVisible());
  EXPECT_EQ(view->RatioAfter(12.5, [] {}), "12.50%");
  // The percentage belongs to the rows it came with: none when the service goes.
  EXPECT_EQ(view->RatioAfter(12.5, [view] { view->SetTradeService("", FALSE); }), "--");
  EXPECT_EQ(Rows(grid), 0);
}

TEST_F(EditionViews, APositionNamesItsOwnAccountNotTheSelectedOne) {
  auto* view = MakeView<CPricedHoldingDetail>();
  ASSERT_TRUE(RunQuery(view));
  const TradeAccount* selected = view->GetSelectedAccount();
  ASSERT_NE(selected, nullptr);
  view->Answer({Row({{1, "A123"}, {2, "0"}, {3, "2330"}, {6, "500"}, {12, "1000"}}),
                Row({{1, "Z999"}, {2, "0"}, {3, "2317"}, {6, "100"}, {12, "1000"}})});
  CXTPReportRecords* records = view->GetGrid()->GetRecords();
  ASSERT_EQ(records->GetCount(), 3);
  EXPECT_EQ(records->GetAt(0)->GetItem(0)->GetCaption(nullptr), selected->strDisplay);
  EXPECT_EQ(records->GetAt(1)->GetItem(0)->GetCaption(nullptr), "") << "no account entry offers Z999";
  // A quote of a held stock values the rows again; one of a stock no row holds, of another
  // market or without a symbol changes nothing.
  const struct {
    WPARAM kind;
    const char* symbol;
    bool values;
  } quotes[] = {{3, "2330.TW", true}, {6, "2317.TWO", true}, {3, "2454.TW", false},
                {3, "2330.hk", false}, {3, "", false},        {2, "2330.TW", false}};
  for (const auto& q : quotes) {
    const int before = view->priced;
    view->SendMessage(WM_STOCKMGR2_QUOTE, q.kind, reinterpret_cast<LPARAM>(q.symbol));
    EXPECT_EQ(view->priced > before, q.values) << q.kind << " " << q.symbol;
  }
}

TEST_F(EditionViews, ThePersonalPageIsTheBrokeragesPageOfTheQueriedAccount) {
  auto* view = MakeView<CBrevViewStockPersonalInfo>();
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(server_->Requests().back().page, "eQueryAccountHtm");
  EXPECT_NE(view->GetHtml().Find("<html>"), -1);
  EXPECT_NE(view->GetHtml().Find("A123"), -1) << "the account's own page";
  EXPECT_FALSE(view->GetGrid()->IsWindowVisible()) << "the page stands in the grid's place";
  // The account chosen again asks nothing and leaves the page; a dropped service empties it.
  const size_t asked = server_->Requests().size();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)view->GetAccountCombo().GetSafeHwnd());
  EXPECT_EQ(server_->Requests().size(), asked);
  EXPECT_NE(view->GetHtml().Find("A123"), -1);
  view->SetTradeService(DealMgr()->GetActServiceTSID(), FALSE);
  EXPECT_TRUE(view->GetHtml().IsEmpty());
  EXPECT_TRUE(messages_.empty());
}

// The proposals of each holding order view, from one holding's quantities (QtyAry: group g at
// 7g, slots day's start, position, buys working, bought, sells working, sold, sellable; group 3
// the odd lots).
TEST_F(EditionViews, EachHoldingOrderViewProposesTheOrdersItsHoldingAllows) {
  ASSERT_EQ(COrderUtil::GetVolUnit(0, 0, "2330"), 1000);
  auto price = [](const COrder&, int kind, int arg) { return kind == kBrevFitSide ? (arg == 'B' ? 101.0 : 99.0) : 100.0; };
  COrder h;
  h.ProdID = "2330";
  h.Price = 580;
  h.QtyAry[0] = 3500;   // cash opening: 3 lots and 500 odd shares
  h.QtyAry[21] = 500;   // of which odd
  auto volumes = [&](int view, const COrder& held, BrevHoldingContext c) {
    std::vector<std::string> out;
    for (const BrevHoldingProposal& p : BrevProposeHoldingOrders(view, held, c, price))
      out.push_back(std::to_string(p.order.Vol) + "/" + std::to_string(p.order.TT) + "/" + std::to_string(p.order.OT) + "/" +
                    char(p.order.BS) + "/" + std::to_string(p.nImage));
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(volumes(kBrevHoldingSell, h, {}), (V{"3000/0/0/S/11", "500/1/0/S/11"})) << "nothing ordered, no day trade";
  COrder dayTraded = h;
  dayTraded.QtyAry[3] = 2000;  // bought today
  dayTraded.QtyAry[4] = 1000;  // a sale working
  EXPECT_EQ(volumes(kBrevHoldingSell, dayTraded, {1, 0, 0}).front(), "3000/0/0/S/11") << "the buys cover the sale";
  EXPECT_EQ(volumes(kBrevHoldingSell, dayTraded, {0, 0, 0}).front(), "2000/0/0/S/11") << "without day trade the sale counts";
  COrder margin = h;
  margin.QtyAry[7] = 5200;      // margin opening
  margin.QtyAry[7 + 4] = 1000;  // margin sale working
  EXPECT_EQ(volumes(kBrevHoldingSell, margin, {}).back(), "4000/0/5/S/17") << "whole lots of the margin position";
  COrder checked = h;
  checked.DealType = 5;
  checked.QtyAry[0] = 2500;
  EXPECT_EQ(volumes(kBrevHoldingSell, checked, {0, 0, 1000}), (V{"2000/9/0/S/11", "500/9/0/S/11"}))
      << "the lot-checked kind: whole units and the remainder, both emerging-board orders";
  COrder foreign = h;
  foreign.DealType = 4;
  EXPECT_TRUE(volumes(kBrevHoldingSell, foreign, {}).empty()) << "the Sell view sells stocks of its two kinds only";
  // Buy: a sell-first day trade bought back, the short position bought back (its row shows the
  // position's side; it goes out as a buy).
  COrder shortHeld = h;
  shortHeld.QtyAry[0] = shortHeld.QtyAry[21] = 0;
  shortHeld.QtyAry[5] = 2000;       // cash sold today
  shortHeld.QtyAry[2] = 1000;       // a buy working
  shortHeld.QtyAry[14] = 3400;      // short opening
  shortHeld.QtyAry[14 + 2] = 1000;  // a cover working
  EXPECT_EQ(volumes(kBrevHoldingBuy, shortHeld, {1, 2, 0}), (V{"1000/0/0/S/26", "2000/2/6/S/18"}));
  EXPECT_EQ(volumes(kBrevHoldingBuy, shortHeld, {2, 0, 0}), (V{"2000/0/6/S/18"})) << "bought first only: no buy-back of a sale";
  COrder foreignShort = shortHeld;
  foreignShort.DealType = 4;
  EXPECT_EQ(volumes(kBrevHoldingBuy, foreignShort, {}).size(), 1u) << "Buy proposes for every kind";
  const std::vector<BrevHoldingProposal> backs = BrevProposeHoldingOrders(kBrevHoldingBuy, shortHeld, {1, 0, 0}, price);
  EXPECT_DOUBLE_EQ(backs[0].order.Price, 101.0) << "the ask";
  EXPECT_DOUBLE_EQ(backs[1].order.Price, 100.0) << "the price now";
  // Equal: the day trades both ways, the margin bought less the short sales working (before the
  // short row), the short sold less the margin buys working.
  COrder day;
  day.ProdID = "2317";
  day.QtyAry[0] = 1000;
  day.QtyAry[3] = 2000;        // cash bought
  day.QtyAry[5] = 1000;        // cash sold
  day.QtyAry[7 + 3] = 3000;    // margin bought
  day.QtyAry[14 + 4] = 1000;   // short sale working
  day.QtyAry[14 + 5] = 2000;   // short sold
  EXPECT_EQ(volumes(kBrevHoldingEqual, day, {1, 0, 0}), (V{"1000/0/0/S/26", "2000/0/0/B/11", "2000/0/5/B/19", "2000/0/6/S/16"}));
}

// The three views on the books' holdings: the rows each trade type shows, their cells, the menu,
// a row's refusal and the orders the books take from a row's button and from the checked rows.
TEST_F(EditionViews, TheHoldingOrderViewsProposeTheBooksHoldingsAndSendThem) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.SetHolding("A123", "2330", 0, 2500, 570);
  books.SetHolding("A123", "2317", 1, 3000, 95);
  books.SetHolding("A123", "2317", 2, 2000, 96);
  int forms = 0;
  DealMgr()->SetOrderConfirm([&forms](CWnd*, const CString&) {
    ++forms;
    return IDYES;
  });
  auto* sell = MakeView<CViewBrevStockHoldingSell>();
  EXPECT_EQ(sell->GetTitleText(), TradeString(50480));
  ASSERT_TRUE(RunQuery(sell));
  CLombReportCtrl* grid = sell->GetGrid();
  auto shown = [](CLombReportCtrl* g) {
    std::vector<std::string> out;
    for (int i = 0; i < g->GetRows()->GetCount(); ++i) {
      const COrder* o = dynamic_cast<CStockTradeRec*>(g->GetRows()->GetAt(i)->GetRecord())->GetOrder();
      out.push_back(std::string(o->ProdID) + " " + std::to_string(o->Vol) + " " + std::to_string(o->OT));
    }
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(shown(grid), (V{"2317 3000 5", "2330 2000 0"})) << "board lots: the odd lot waits for its trade type";
  ASSERT_EQ(Rows(grid), 3);
  int tsmc = -1;
  for (int i = 0; i < Rows(grid); ++i)
    if (const COrder* o = sell->GetRow(i)->GetOrder(); o->ProdID == "2330" && o->TT == 0) tsmc = i;
  ASSERT_GE(tsmc, 0);
  EXPECT_NE(Cell(grid, tsmc, CBrevHoldingOrderRec::kSymbol).Find("2330"), -1);
  EXPECT_NE(Cell(grid, tsmc, CBrevHoldingOrderRec::kQuantity).Find("2,000"), -1);
  EXPECT_EQ(Cell(grid, tsmc, CBrevHoldingOrderRec::kVolume), "2") << "in lots";
  EXPECT_EQ(Cell(grid, tsmc, CBrevHoldingOrderRec::kCode), TradeString(62067));
  EXPECT_DOUBLE_EQ(sell->GetRow(tsmc)->GetOrder()->Price, 580) << "no quote: the holding's reference price";
  // The menu: cash rows checked alone, all unchecked; no market price after hours.
  sell->RunMenuCommand(CViewBrevHoldingOrders::kMenuCheckCash);
  for (int i = 0; i < Rows(grid); ++i)
    EXPECT_EQ(grid->GetRecords()->GetAt(i)->GetItem(0)->IsChecked(), i == tsmc) << i;
  EXPECT_EQ(sell->GetMenuItems().size(), 5u);
  EXPECT_TRUE(sell->GetMenuItems().back().second);
  // A volume taken down to nothing stops the send and names why; nothing is booked.
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(sell->GetRow(tsmc)->GetItem(CBrevHoldingOrderRec::kVolume));
  ASSERT_NE(volume, nullptr);
  volume->SetValue(0);
  ASSERT_TRUE(sell->OnValueChanged(sell->GetRow(tsmc), CBrevHoldingOrderRec::kVolume));
  EXPECT_EQ(sell->SendChecked(), 11);
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back(), TradeString(37460).GetString());
  EXPECT_TRUE(books.Query("SELECT oid FROM orders", {}).empty());
  volume->SetValue(1);
  sell->OnValueChanged(sell->GetRow(tsmc), CBrevHoldingOrderRec::kVolume);
  EXPECT_EQ(sell->GetRow(tsmc)->GetOrder()->Vol, 1000);
  // Typing the market mark prices the row at the market; any other number is its price.
  auto* price = dynamic_cast<CLombRecItemComboSpinButton2*>(sell->GetRow(tsmc)->GetItem(CBrevHoldingOrderRec::kPrice));
  ASSERT_NE(price, nullptr);
  price->SetValue(575);
  sell->OnValueChanged(sell->GetRow(tsmc), CBrevHoldingOrderRec::kPrice);
  EXPECT_DOUBLE_EQ(sell->GetRow(tsmc)->GetOrder()->Price, 575);
  EXPECT_EQ(price->GetChoice(), 0);
  // The row's own button sends it: a sale of one lot at 575.
  CXTPReportRow* row = grid->GetRows()->Find(grid->GetRecords()->GetAt(tsmc));
  ASSERT_NE(row, nullptr);
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = grid->GetSafeHwnd();
  nm.hdr.idFrom = kReportGridId;
  nm.hdr.code = kNotifyCellButton;
  nm.pRow = row;
  nm.pItem = row->GetRecord()->GetItem(CBrevHoldingOrderRec::kButton);
  nm.pt.x = CViewBrevHoldingOrders::kCmdSendRow;
  sell->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  auto booked = books.Query("SELECT stock, bs, ot, qoriginal, price FROM orders ORDER BY rowid", {});
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(booked[0].at("stock"), "2330");
  EXPECT_EQ(booked[0].at("bs"), "S");
  EXPECT_EQ(booked[0].at("ot"), "0");
  EXPECT_DOUBLE_EQ(std::atof(booked[0].at("price").c_str()), 575);
  EXPECT_EQ(forms, 1);
  // The odd-lot trade type shows the odd shares' row, in shares; the menu's market price stays.
  Select(sell->GetTradeTypeCombo(), 3, sell, CViewBrevHoldingOrders::kTradeTypeComboId);
  EXPECT_EQ(sell->GetChosenCode(), 1);
  ASSERT_TRUE(PumpUntil([&] { return sell->GetPendingCount() == 0 && shown(grid) == V{"2330 500 0"}; }))
      << (shown(grid).empty() ? "" : shown(grid)[0]);
  Select(sell->GetTradeTypeCombo(), 1, sell, CViewBrevHoldingOrders::kTradeTypeComboId);
  EXPECT_FALSE(sell->GetMenuItems().back().second) << "after hours: no market price";
  // The sort notice: with the trade type first the symbol and the credit sort under it.
  NMHDR sortNotice{grid->GetSafeHwnd(), kReportGridId, CViewBrevHoldingOrders::kNotifySortColumns};
  sell->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&sortNotice));
  EXPECT_EQ(grid->GetColumns()->GetSortOrder()->GetCount(), 0) << "the check box is first";
  grid->GetColumns()->ChangeColumnOrder(0, grid->GetColumns()->IndexOf(grid->GetColumns()->Find(CBrevHoldingOrderRec::kCode)));
  ASSERT_EQ(grid->GetColumns()->GetAt(0)->GetItemIndex(), CBrevHoldingOrderRec::kCode);
  sell->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&sortNotice));
  ASSERT_EQ(grid->GetColumns()->GetSortOrder()->GetCount(), 2);
  EXPECT_EQ(grid->GetColumns()->GetSortOrder()->GetAt(0)->GetItemIndex(), CBrevHoldingOrderRec::kSymbol);
  EXPECT_EQ(grid->GetColumns()->GetSortOrder()->GetAt(1)->GetItemIndex(), CBrevHoldingOrderRec::kCredit);

  // Buy: the short position, shown as the position's side, goes out as a buy of short credit.
  auto* buy = MakeView<CViewBrevStockHoldingBuy>();
  ASSERT_TRUE(RunQuery(buy));
  EXPECT_EQ(shown(buy->GetGrid()), (V{"2317 2000 6"}));
  EXPECT_EQ(buy->GetRow(0)->GetOrder()->BS, 'S');
  EXPECT_EQ(Cell(buy->GetGrid(), 0, CBrevHoldingOrderRec::kQuantity), "2") << "in lots";
  buy->CheckAll();
  EXPECT_EQ(buy->SendChecked(), 4) << "sent; no desktop here shows the order after it";
  booked = books.Query("SELECT stock, bs, ot FROM orders ORDER BY rowid", {});
  ASSERT_EQ(booked.size(), 2u);
  EXPECT_EQ(booked[1].at("stock"), "2317");
  EXPECT_EQ(booked[1].at("bs"), "B");
  EXPECT_EQ(booked[1].at("ot"), "4");

  // Equal: the offsets go out with side and credit swapped; its rows leave the time in force.
  auto* equal = MakeView<CViewBrevStockHoldingEqual>();
  COrder offset;
  offset.ProdID = "2317";
  offset.OT = 5;
  offset.BS = 'B';
  offset.Vol = 1000;
  std::vector<COrder> in{offset}, out;
  EXPECT_EQ(equal->PrepareOrders(out, CViewBrevHoldingOrders::kCmdSendRow, in), 8);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].OT, 6);
  EXPECT_EQ(out[0].BS, 'S');
  CBrevStockHoldingEqualRec rec(BrevHoldingProposal{offset, 19});
  EXPECT_EQ(CString(rec.GetItem(CBrevHoldingOrderRec::kCond)->GetCaption(nullptr)), "");
  EXPECT_EQ(rec.GetVolumeLimit(), 1000);
}

// Another account chosen in the combo is asked for at once: its holdings replace the rows of
// the account left.
TEST_F(EditionViews, AHoldingOrderViewAsksForTheAccountChosen) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.AddAccount("A124", "Wang", 1000000, "BANK-2");
  server_->AddAccount({"A124", "pw1", "B01", "C01", "Wang"});
  books.SetHolding("A123", "2330", 0, 2000, 570);
  books.SetHolding("A124", "2317", 0, 3000, 95);
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  tradetest::AddCustomerAccount(ts, 1, "B01-A124");
  ts->Release();
  auto* sell = MakeView<CViewBrevStockHoldingSell>();
  ASSERT_TRUE(PumpUntil([&] { return sell->GetPendingCount() == 0; }));
  ASSERT_TRUE(sell->SelectAccount("B01-A123", FALSE));
  ASSERT_TRUE(RunQuery(sell));
  auto symbols = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < sell->GetRowTotal(); ++i) out.push_back(std::string(sell->GetRow(i)->GetOrder()->ProdID));
    return out;
  };
  ASSERT_EQ(symbols(), std::vector<std::string>{"2330"});
  CComboBox& combo = sell->GetAccountCombo();
  int other = -1;
  for (int i = 0; i < combo.GetCount(); ++i)
    if (const auto* a = static_cast<const TradeAccount*>(combo.GetItemDataPtr(i)); a != nullptr && a->strId == "B01-A124") other = i;
  ASSERT_GE(other, 0);
  combo.SetCurSel(other);
  sell->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  ASSERT_TRUE(PumpUntil([&] { return sell->GetPendingCount() == 0 && symbols() == std::vector<std::string>{"2317"}; }))
      << "the chosen account's holdings";
  EXPECT_EQ(sell->GetRow(0)->GetOrder()->AccDeal, "B01-A124");
}

// A row's credit cell carries the group of its credit kind: cash 0, the buying kinds 1, the
// selling kinds 2, any other -1.
TEST(EditionHoldingRows, TheCreditCellCarriesItsKindsGroup) {
  const struct {
    int credit;
    DWORD_PTR group;
  } cases[] = {{0, 0}, {1, 1}, {3, 1}, {5, 1}, {2, 2}, {4, 2}, {6, 2}, {7, static_cast<DWORD_PTR>(-1)}};
  for (const auto& c : cases) {
    COrder o;
    o.ProdID = "2330";
    o.OT = c.credit;
    o.BS = 'S';
    o.Vol = 1000;
    CBrevStockHoldingSellRec rec(BrevHoldingProposal{o, 11});
    EXPECT_EQ(rec.GetItem(CBrevHoldingOrderRec::kCredit)->GetItemData(), c.group) << c.credit;
  }
}

// With the symbol's quote: a sale is proposed at the price now and its row shows it; the menu
// prices every row at the market, the limit button brings the price now back, the market mark
// typed is the market; the desktop's odd-lot kind selects the odd-lot trade type; a new trade
// date empties the offsets.
TEST_F(EditionViews, AQuotedHoldingsRowsArePricedFromTheQuote) {
  server_->Ledger().SetHolding("A123", "2330", 0, 2000, 570);
  StockMgrStop();
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  auto* sell = MakeView<CViewBrevStockHoldingSell>();
  ASSERT_TRUE(RunQuery(sell));
  ASSERT_EQ(sell->GetRowTotal(), 1);
  CBrevHoldingOrderRec* row = sell->GetRow(0);
  COrder& o = *row->GetOrder();
  EXPECT_DOUBLE_EQ(o.Price, 585) << "the price now, not the books' reference";
  EXPECT_EQ(Cell(sell->GetGrid(), 0, CBrevHoldingOrderRec::kQuote), "585");
  sell->RunMenuCommand(CViewBrevHoldingOrders::kMenuPriceAll);
  EXPECT_EQ(o.PT, 4) << "real trading: the market";
  EXPECT_EQ(o.Price, 0);
  auto* price = dynamic_cast<CLombRecItemComboSpinButton2*>(row->GetItem(CBrevHoldingOrderRec::kPrice));
  ASSERT_NE(price, nullptr);
  price->SetChoice(0);
  EXPECT_EQ(sell->OnCellAction(row), 0);
  EXPECT_EQ(o.PT, 0);
  EXPECT_DOUBLE_EQ(o.Price, 585);
  price->SetChoice(2);
  EXPECT_EQ(sell->OnCellAction(row), 1);
  EXPECT_EQ(o.PT, 2);
  price->SetValue(999999999);
  sell->OnValueChanged(row, CBrevHoldingOrderRec::kPrice);
  EXPECT_EQ(o.PT, 4);
  EXPECT_EQ(price->GetChoice(), 4);
  // A quote's change after the user priced the row leaves its price.
  src.Deal(tsmc, 93000, 59000, 1);
  EXPECT_TRUE(PumpUntil([&] {
    sell->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("2330.TW"));
    return Cell(sell->GetGrid(), 0, CBrevHoldingOrderRec::kQuote) == "590";
  }));
  EXPECT_EQ(o.Price, 0);
  // The holdings follow the quote as well: the price now, and the value at it.
  auto* holdings = MakeView<CViewBrevStockHolding>();
  ASSERT_TRUE(RunQuery(holdings));
  const COrder* tsmcHeld = nullptr;
  for (int i = 0; i < Rows(holdings->GetGrid()); ++i)
    if (const COrder* h = dynamic_cast<CStockTradeRec*>(holdings->GetGrid()->GetRecords()->GetAt(i))->GetOrder(); h->ProdID == "2330")
      tsmcHeld = h;
  ASSERT_NE(tsmcHeld, nullptr);
  EXPECT_DOUBLE_EQ(tsmcHeld->RTPrice, 590) << "the price now, not the books' reference";
  const double before = holdings->GetTotal();
  src.Deal(tsmc, 93100, 59500, 1);
  EXPECT_TRUE(PumpUntil([&] {
    holdings->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("2330.TW"));
    return tsmcHeld->RTPrice == 595;
  }));
  EXPECT_DOUBLE_EQ(holdings->GetTotal() - before, BrevHoldingValue(*tsmcHeld, 595) - BrevHoldingValue(*tsmcHeld, 590));
  frame_->serviceKind = 5;
  sell->SendMessage(0x5F3, 0, 0);
  EXPECT_EQ(sell->GetChosenCode(), 11) << "the desktop's odd lots";
  frame_->serviceKind = 7;
  sell->SendMessage(0x5F3, 0, 0);
  EXPECT_EQ(sell->GetChosenCode(), 11) << "a group without a trade type of its own changes nothing";
  // A Sell view opened on the odd-lot group starts on its trade type.
  frame_->serviceKind = 5;
  EXPECT_EQ(MakeView<CViewBrevStockHoldingSell>()->GetChosenCode(), 11);
  // The offsets of a day are gone with its trade date.
  auto* equal = MakeView<CViewBrevStockHoldingEqual>();
  ASSERT_TRUE(equal->GetGrid()->GetRecords() != nullptr);
  COrder offset = o;
  offset.OT = 5;
  offset.BS = 'B';
  equal->GetGrid()->AddRecord(new CBrevStockHoldingEqualRec(BrevHoldingProposal{offset, 19}));
  const int day = 1800000000;
  const Vorn_TDATE today{day, 0, day, 0}, next{day, 0, day + 86400, 0};
  ASSERT_TRUE(VornSetTDate("BRK", 0, &today));
  ASSERT_TRUE(VornSetTDate("BRK", 2, &next));
  const struct {
    const char* key;
    int flag, stamp;
    int rows;
  } notices[] = {{"OTHER", 1, day + 90000, 1}, {"BRK", 0, day + 90000, 1}, {"BRK", 1, day - 10, 1},
                 {"BRK", 1, day + 10, 1},      {"BRK", 1, day + 86400, 0}};
  for (const auto& n : notices) {
    CBrevTradeDateNotice notice{};
    std::strncpy(notice.szKey, n.key, sizeof notice.szKey - 1);
    notice.nFlag = n.flag;
    notice.nStamp = n.stamp;
    equal->SendMessage(WM_STOCKMGR2_SERVICE, 12, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(equal->GetRowTotal(), n.rows) << n.key << " " << n.flag << " " << n.stamp - day;
  }
  sell->DestroyWindow();
  equal->DestroyWindow();
  StockMgrStop();
  HalpSetDataSource(nullptr);
  HalpFini();
}

TEST_F(EditionViews, TheHongKongRowsGoOutInSharesOnTheEditionsRoad) {
  StockMgrStop();  // no quotes here: the stocks are the books'
  server_->ForeignLedger().AddStock("0005", "HSBC", 62.5, 400);
  DealMgr()->SetProdLotSize("0005", 400);
  int forms = 0;
  DealMgr()->SetOrderConfirm([&forms](CWnd*, const CString&) {
    ++forms;
    return IDYES;
  });
  auto* view = MakeView<CViewBrevHKTradeM>();
  EXPECT_EQ(view->GetTradeBar().GetTrade(), 6);
  COrder hk;
  hk.DealType = 4;
  hk.ProdID = "0005";
  hk.BS = 'B';
  hk.OT = 12;
  hk.Price = 62.5;
  hk.Vol = 800;
  hk.AccDeal = "B01-A123";
  COrder noSide = hk;
  noSide.BS = 0;
  ASSERT_TRUE(view->LoadOrders({hk, noSide}));
  ASSERT_NE(view->GetGrid()->GetColumns()->Find(CBrevHKTradeRec::kExchange), nullptr);
  CXTPReportRecord* first = view->GetGrid()->GetRecords()->GetAt(0);
  EXPECT_EQ(CString(first->GetItem(CBrevHKTradeRec::kExchange)->GetCaption(nullptr)), TradeString(62646));
  EXPECT_EQ(CString(first->GetItem(CBrevHKTradeRec::kCurrency)->GetCaption(nullptr)), "HKD");
  view->RefreshLastPrices();
  EXPECT_EQ(CString(first->GetItem(CBrevHKTradeRec::kExchange)->GetCaption(nullptr)), TradeString(62646))
      << "the current price has a cell of its own";
  EXPECT_EQ(CString(first->GetItem(CBrevHKTradeRec::kCurrent)->GetCaption(nullptr)), "0") << "no quotes here";
  EXPECT_EQ(view->SendCheckedOrders(), 0) << "a row without a side stops the send";
  EXPECT_TRUE(server_->ForeignLedger().Query("SELECT oid FROM hk_orders", {}).empty());
  view->GetRow(0)->GetOrder()->BS = 'B';
  EXPECT_EQ(view->SendCheckedOrders(), 2);
  const auto booked = server_->ForeignLedger().Query("SELECT qoriginal FROM hk_orders", {});
  ASSERT_EQ(booked.size(), 2u);
  EXPECT_EQ(booked[0].at("qoriginal"), "800");
  EXPECT_EQ(forms, 1);
}

// The Hong Kong grid's own columns and cells: shares counted one by one and kept whole and
// within an order's maximum, the price and side as changed, the credit column never shown and
// the price column hidden for after-hours trading; a row sent from its own button is booked so.
TEST_F(EditionViews, TheHongKongGridsCellsAreItsOwnAndTheirChangesGoIntoTheOrder) {
  StockMgrStop();
  server_->ForeignLedger().AddStock("0005", "HSBC", 62.5, 400);
  DealMgr()->SetProdLotSize("0005", 400);
  DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
  auto* view = MakeView<CViewBrevHKTradeM>();
  CXTPReportColumns* columns = view->GetGrid()->GetColumns();
  ASSERT_EQ(columns->GetCount(), 12);
  // The customer has one foreign account: no account column to choose from.
  const struct {
    int item;
    UINT caption;
    BOOL visible;
  } expected[] = {{CBrevHKTradeRec::kCheck, 37500, TRUE},    {CBrevHKTradeRec::kButtons, 37508, TRUE},
                  {CBrevHKTradeRec::kAccount, 37502, FALSE}, {CBrevHKTradeRec::kCredit, 37503, FALSE},
                  {CBrevHKTradeRec::kSide, 37504, TRUE},     {CBrevHKTradeRec::kExchange, 37510, TRUE},
                  {CBrevHKTradeRec::kSymbol, 37505, TRUE},   {CBrevHKTradeRec::kCurrent, 37509, TRUE},
                  {CBrevHKTradeRec::kVolume, 37506, TRUE},   {CBrevHKTradeRec::kPrice, 37520, TRUE},
                  {CBrevHKTradeRec::kCurrency, 37511, TRUE}, {CBrevHKTradeRec::kSend, 37518, FALSE}};
  for (int i = 0; i < 12; ++i) {
    CXTPReportColumn* col = columns->GetAt(i);
    EXPECT_EQ(col->GetItemIndex(), expected[i].item) << i;
    EXPECT_EQ(col->GetCaption(), TradeString(expected[i].caption)) << i;
    EXPECT_EQ(col->IsVisible(), expected[i].visible) << i;
  }
  COrder hk;
  hk.DealType = 4;
  hk.ProdID = "0005";
  hk.BS = 'B';
  hk.OT = 12;
  hk.Price = 62.5;
  hk.Vol = 500;
  hk.AccDeal = "B01-A123";
  ASSERT_TRUE(view->LoadOrders({hk}));
  auto* row = dynamic_cast<CBrevHKTradeRec*>(view->GetRow(0));
  ASSERT_NE(row, nullptr);
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(CBrevHKTradeRec::kVolume));
  auto* price = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(CBrevHKTradeRec::kPrice));
  ASSERT_NE(volume, nullptr);
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(volume->GetValue(), 500) << "shares, not lots";
  const int maximum = row->GetOrder()->GetMaxVol(nullptr);
  std::vector<CString> refusals;
  CViewTrade::SetMessageSink([&refusals](CWnd*, const CString& text, UINT) {
    refusals.push_back(text);
    return IDOK;
  });
  const CString tooMany = COrderUtil::OrderCheckErrorString(-11, "", 999);
  const CString notWhole = COrderUtil::OrderCheckErrorString(-12, "", 999);
  const struct {
    double typed;
    BOOL taken;
    int vol;
    CString refusal;  // "" when taken
  } edits[] = {{800, TRUE, 800, ""},
               {2.5, FALSE, 800, notWhole},  // the cell goes back to the order's shares
               {-1, FALSE, 800, tooMany},    // out of range, and the order keeps its shares
               {maximum + 1.0, FALSE, maximum, tooMany},  // the cell and the order take the maximum
               {1200, TRUE, 1200, ""}};
  for (const auto& e : edits) {
    refusals.clear();
    volume->SetValue(e.typed);
    EXPECT_EQ(view->ApplyRowEdit(row, CBrevHKTradeRec::kVolume), e.taken) << e.typed;
    EXPECT_EQ(row->GetOrder()->Vol, e.vol) << e.typed;
    EXPECT_EQ(volume->GetValue(), static_cast<double>(e.vol)) << e.typed;
    EXPECT_EQ(refusals, e.taken ? std::vector<CString>{} : std::vector<CString>{e.refusal}) << e.typed;
  }
  CViewTrade::SetMessageSink(nullptr);
  price->SetValue(63);
  ASSERT_TRUE(view->ApplyRowEdit(row, CBrevHKTradeRec::kPrice));
  EXPECT_DOUBLE_EQ(row->GetOrder()->Price, 63);
  static_cast<CLombRecItemCombo*>(row->GetItem(CBrevHKTradeRec::kSide))->SetValue('S');
  ASSERT_TRUE(view->ApplyRowEdit(row, CBrevHKTradeRec::kSide));
  EXPECT_EQ(row->GetOrder()->BS, 'S');
  static_cast<CLombRecItemCombo*>(row->GetItem(CBrevHKTradeRec::kSide))->SetValue('B');
  ASSERT_TRUE(view->ApplyRowEdit(row, CBrevHKTradeRec::kSide));
  EXPECT_FALSE(view->ApplyRowEdit(row, CBrevHKTradeRec::kSymbol)) << "the symbol is not changed in place";
  view->SetTradeType(2);
  EXPECT_FALSE(columns->Find(CBrevHKTradeRec::kPrice)->IsVisible()) << "after hours: no price";
  EXPECT_FALSE(columns->Find(CBrevHKTradeRec::kCredit)->IsVisible());
  view->SetTradeType(0);
  EXPECT_TRUE(columns->Find(CBrevHKTradeRec::kPrice)->IsVisible());
  // The row's own send button: booked with the shares and price as changed.
  messages_.clear();
  ASSERT_TRUE(view->RunRowCommand(row, CBrevStockTradeRec::kCmdSendRow));
  const auto booked = server_->ForeignLedger().Query("SELECT qoriginal, price, bs FROM hk_orders", {});
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(booked[0].at("qoriginal"), "1200");
  EXPECT_DOUBLE_EQ(std::atof(booked[0].at("price").c_str()), 63);
  EXPECT_EQ(booked[0].at("bs"), "B");
  // Command 752: every row but an after-hours one to its side's best price.
  COrder sale = hk, late = hk;
  sale.BS = 'S';
  late.TT = 2;
  ASSERT_TRUE(view->LoadOrders({sale, late, hk}));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CViewBrevHKTradeM::kLimitAllCommand, 0), 0);
  std::vector<int> kinds;
  for (int i = 0; i < view->GetRowCount(); ++i) kinds.push_back(view->GetRow(i)->GetOrder()->PT);
  EXPECT_EQ(kinds, (std::vector<int>{1, 0, 2})) << "the purchase, the after-hours row as it was, the sale";
}

// Each order grid takes its own kinds of account: the account column shows when the service has
// two or more of them. A Hong Kong order loaded into its grid comes selected, and a click on the
// row's check box is the order's selection.
TEST_F(EditionViews, EachGridShowsTheAccountColumnForTwoOfItsAccountsAndTheCheckBoxIsTheSelection) {
  auto* stocks = MakeView<CViewBrevTradeM>();
  auto* futures = MakeView<CViewBrevTradeMFutOpt>();
  auto* hk = MakeView<CViewBrevHKTradeM>();
  const CString service = DealMgr()->GetActServiceTSID();
  ITSObject* ts = DealMgr()->GetTSObject(service);
  ASSERT_NE(ts, nullptr);
  std::vector<YorvP_ACCOUNT_INFO> kept(static_cast<size_t>(ts->GetAccCount()));
  for (int i = 0; i < ts->GetAccCount(); ++i) ASSERT_TRUE(ts->GetAccount(i, &kept[static_cast<size_t>(i)]));
  auto shown = [](CViewBrevTradeM* view, int item) { return view->GetGrid()->GetColumns()->Find(item)->IsVisible(); };
  const struct {
    std::vector<int> types;
    BOOL stock, futures, hk;
  } cases[] = {
      {{1, 2, 3}, FALSE, FALSE, FALSE}, {{1, 4}, TRUE, FALSE, FALSE}, {{3, 4}, FALSE, FALSE, TRUE},
      {{0, 2}, FALSE, TRUE, FALSE},     {{2, 2}, FALSE, TRUE, FALSE}, {{0, 1, 2, 3}, TRUE, TRUE, TRUE},
  };
  for (const auto& c : cases) {
    ts->ClearAccounts();
    int n = 0;
    for (int type : c.types) {
      YorvP_ACCOUNT_INFO a{};
      a.Type = type;
      const std::string id = "X" + std::to_string(n++);
      YorvCopyField(a.TradeID, sizeof a.TradeID, id.c_str());
      ts->AddAccount(&a);
    }
    for (CViewBrevTradeM* view : {static_cast<CViewBrevTradeM*>(stocks), static_cast<CViewBrevTradeM*>(futures),
                                  static_cast<CViewBrevTradeM*>(hk)})
      view->SetTradeService(service, TRUE);
    const std::string what = ::testing::PrintToString(c.types);
    EXPECT_EQ(shown(stocks, CBrevStockTradeRec::kAccount), c.stock) << what;
    EXPECT_EQ(shown(futures, CBrevFutOptTradeRec::kAccount), c.futures) << what;
    EXPECT_EQ(shown(hk, CBrevHKTradeRec::kAccount), c.hk) << what;
  }
  ts->ClearAccounts();
  for (YorvP_ACCOUNT_INFO& a : kept) {
    ts->AddAccount(&a);
    std::memset(&a, 0, sizeof a);
  }
  ts->Release();

  COrder order;
  order.DealType = 4;
  order.ProdID = "0005";
  order.BS = 'B';
  order.Price = 62.5;
  order.Vol = 400;
  order.AccDeal = "B01-A123";
  ASSERT_FALSE(order.Selected);
  ASSERT_TRUE(hk->LoadOrders({order}));
  COrderEntryRec* row = hk->GetRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->GetOrder()->Selected) << "a loaded order is a selected one";
  // Clicks on the row's check box, as the user makes them.
  CLombReportCtrl* grid = hk->GetGrid();
  grid->Populate();
  CPoint box(-1, -1);
  CRect client;
  grid->GetClientRect(&client);
  for (int y = client.top; y < client.bottom && box.x < 0; ++y)
    if (CXTPReportRow* at = grid->HitTest(CPoint(client.left + 1, y)); at != nullptr && at->GetRecord() == row)
      for (int x = client.left; x < client.right && box.x < 0; ++x) {
        CRect cell;
        CXTPReportColumn* col = nullptr;
        at->HitTest(CPoint(x, at->GetRect().CenterPoint().y), &cell, &col);
        if (col != nullptr && col->GetItemIndex() == CBrevHKTradeRec::kCheck) box = cell.CenterPoint();
      }
  ASSERT_GE(box.x, 0);
  for (BOOL expected : {FALSE, TRUE}) {
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    EXPECT_EQ(row->IsRowChecked(), expected);
    EXPECT_EQ(row->GetOrder()->Selected, static_cast<bool>(expected));
  }
}

// A stock row's credit type is a list of what its account trades: cash alone, or margin and
// short as well on a credit account; an odd lot stays cash.
TEST_F(EditionViews, AStockRowsCreditTypeListsWhatItsAccountTrades) {
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  YorvP_ACCOUNT_INFO credit{};
  credit.Type = 1;
  credit.Credit = 1;
  YorvCopyField(credit.TradeID, sizeof credit.TradeID, "B01-C777");
  ts->AddAccount(&credit);
  ts->Release();
  COrder order;
  order.ProdID = "2330";
  order.BS = 'B';
  order.Price = 580;
  order.Vol = 1000;
  order.AccDeal = "B01-A123";
  EXPECT_EQ(CViewBrevTradeM::CreditChoices(order), std::vector<int>{0});
  order.AccDeal = "B01-C777";
  // A service whose credit setting is not mode 2 lists margin and short as 5 and 6.
  EXPECT_EQ(CViewBrevTradeM::CreditChoices(order), (std::vector<int>{0, 5, 6}));
  COrder odd = order;
  odd.TT = 1;
  EXPECT_EQ(CViewBrevTradeM::CreditChoices(odd), std::vector<int>{0});

  auto* view = MakeView<CViewBrevTradeM>();
  ASSERT_NE(view->GetGrid()->GetColumns()->Find(CBrevStockTradeRec::kCredit), nullptr);
  ASSERT_TRUE(view->AddOrder(new COrder(order)));
  COrderEntryRec* row = view->GetRow(0);
  auto* cell = dynamic_cast<CXTPReportRecordItemText*>(row->GetItem(CBrevStockTradeRec::kCredit));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetEditOptions(nullptr)->GetConstraints()->GetCount(), 3);
  EXPECT_EQ(CViewBrevTradeM::CreditText(5), TradeString(37158));
  EXPECT_EQ(CViewBrevTradeM::CreditText(6), TradeString(37159));
  cell->SetValue(CViewBrevTradeM::CreditText(5));
  ASSERT_TRUE(view->ApplyTextEdit(row, CBrevStockTradeRec::kCredit));
  EXPECT_EQ(row->GetOrder()->OT, 5) << "margin";
  // The cash-only account takes the row back to cash.
  auto* account = dynamic_cast<CXTPReportRecordItemText*>(row->GetItem(CBrevStockTradeRec::kAccount));
  ASSERT_NE(account, nullptr);
  account->SetValue("B01-A123");
  ASSERT_TRUE(view->ApplyTextEdit(row, CBrevStockTradeRec::kAccount));
  EXPECT_EQ(row->GetOrder()->AccDeal, "B01-A123");
  EXPECT_EQ(row->GetOrder()->OT, 0);
  EXPECT_EQ(CString(cell->GetCaption(nullptr)), CViewBrevTradeM::CreditText(0));

  // A service that goes away takes the rows, and the bucket's load and save, with it.
  const CString service = DealMgr()->GetActServiceTSID();
  view->SetTradeService(service, FALSE);
  EXPECT_EQ(view->GetRowCount(), 0);
  for (UINT id : {kMultiLoadId, kMultiSaveId}) EXPECT_FALSE(view->GetDlgItem(id)->IsWindowEnabled()) << id;
  view->SetTradeService(service, TRUE);
  for (UINT id : {kMultiLoadId, kMultiSaveId}) EXPECT_TRUE(view->GetDlgItem(id)->IsWindowEnabled()) << id;
  ASSERT_TRUE(view->AddOrder(new COrder(order)));

  // The price-for-all button puts every row at the market but an after-hours one.
  COrder afterHours = order;
  afterHours.TT = 2;
  ASSERT_TRUE(view->AddOrder(new COrder(afterHours)));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kBrevMarketAllId, BN_CLICKED), 0);
  ASSERT_EQ(view->GetRowCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const COrder* o = view->GetRow(i)->GetOrder();
    EXPECT_EQ(o->PT, o->TT == 2 ? 0 : 4) << o->TT;
    EXPECT_DOUBLE_EQ(o->Price, o->TT == 2 ? 580 : 0) << o->TT;
  }
}

}  // namespace
