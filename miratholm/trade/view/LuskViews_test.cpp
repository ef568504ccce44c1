// The brokerage's order list and Hong Kong holdings against the brokerage double: an order
// whose service does not trade is not sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CViewHKTradeM.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/view/CViewLuskHKHolding.h"
#include "miratholm/trade/view/CViewLuskHKTradeM.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "sim/brokerage/BrokerageForeignLedger.h"

namespace {

using query_views_test::QueryViews;

TEST_F(QueryViews, TheOrderListSendsNoneWhileAnOrdersServiceDoesNotTrade) {
  StockMgrStop();  // no quotes here: the stocks are the books'
  ConfirmOrders();
  std::vector<std::string> said;
  std::vector<UINT> types;
  CViewTrade::SetMessageSink([&said, &types](CWnd*, const CString& text, UINT type) {
    said.push_back(text.GetString());
    types.push_back(type);
    return IDYES;
  });
  auto* view = MakeView<CViewLuskHKTradeM>();
  COrder order;
  order.ProdID = "2330";
  order.BS = 'B';
  order.Price = 575;
  order.Vol = 1000;
  ASSERT_TRUE(view->LoadOrders({order}));
  ASSERT_EQ(view->GetRowCount(), 1);
  view->CheckAll();
  view->GetLuskRow(0)->GetOrder()->TSID = "NOSUCH";
  EXPECT_EQ(view->SendCheckedOrders(), 0);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], TradeString(37021).GetString());
  EXPECT_EQ(types[0], static_cast<UINT>(MB_OK | MB_TOPMOST));
  EXPECT_EQ(forms_, 0);
  EXPECT_EQ(view->GetRowCount(), 1) << "the row stays";
  EXPECT_TRUE(server_->Ledger().Query("SELECT oid FROM orders", {}).empty());
  CViewTrade::SetMessageSink(nullptr);
}

// Without a sink of their own the order views speak through the program's message box; the
// notices about the rows the user works on go on top, the one about an empty list does not.
TEST_F(QueryViews, TheOrderListsNoticesGoToTheProgramsMessageBox) {
  struct Host : ICommonHost {
    std::vector<std::pair<std::string, UINT>> shown;
    int AppMessageBoxText(CWnd*, LPCSTR text, UINT type) override {
      shown.emplace_back(text, type);
      return IDOK;
    }
  } host;
  ICommonHost* old = GetCommonHost();
  SetCommonHost(&host);
  CViewTrade::SetMessageSink(nullptr);
  auto* view = MakeView<CViewLuskHKTradeM>();
  EXPECT_EQ(view->SendCheckedOrders(), 0) << "no rows";
  COrder order;
  order.ProdID = "2330";
  order.BS = 'B';
  order.Price = 575;
  order.Vol = 1000;
  ASSERT_TRUE(view->LoadOrders({order}));
  view->UncheckAll();
  EXPECT_EQ(view->SendCheckedOrders(), 0) << "none ticked";
  SetCommonHost(old == &host ? nullptr : old);
  const std::string nothing = TradeString(37462).GetString();
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[0], std::make_pair(nothing, static_cast<UINT>(MB_OK)));
  EXPECT_EQ(host.shown[1], std::make_pair(nothing, static_cast<UINT>(MB_OK | MB_TOPMOST)));
}

// Both deletes of the order list ask the list's one question: the ticked rows' (on top) and a
// row's own; a "no" keeps the rows.
TEST_F(QueryViews, TheOrderListsDeletesAskTheListsQuestion) {
  std::vector<std::pair<std::string, UINT>> asked;
  int answer = IDYES;
  CViewTrade::SetMessageSink([&](CWnd*, const CString& text, UINT type) {
    asked.emplace_back(text.GetString(), type);
    return answer;
  });
  auto* view = MakeView<CViewLuskHKTradeM>();
  COrder order;
  order.ProdID = "2330";
  order.BS = 'B';
  order.Price = 575;
  order.Vol = 1000;
  ASSERT_TRUE(view->LoadOrders({order, order, order}));
  ASSERT_EQ(view->GetRowCount(), 3);
  const std::string question = TradeString(37463).GetString();
  view->UncheckAll();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kMultiDeleteId, BN_CLICKED), 0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(std::string(TradeString(37462).GetString()), static_cast<UINT>(MB_OK | MB_TOPMOST))) << "none ticked";
  view->CheckAll();
  answer = IDNO;
  EXPECT_EQ(view->DeleteCheckedRows(), 0);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], std::make_pair(question, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_TOPMOST)));
  EXPECT_FALSE(view->RunRowCommand(view->GetLuskRow(0), CLuskHKStockTradeRec::kCmdDeleteRow));
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2], std::make_pair(question, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION)));
  EXPECT_EQ(view->GetRowCount(), 3) << "no: every row stays";
  answer = IDYES;
  EXPECT_TRUE(view->RunRowCommand(view->GetLuskRow(0), CLuskHKStockTradeRec::kCmdDeleteRow));
  EXPECT_EQ(view->GetRowCount(), 2);
  view->GetGrid()->SetRecordCheck(view->GetLuskRow(0), CLuskHKStockTradeRec::kCheck, FALSE);
  // On a wide list the columns that fit after the delete leave the spare room as it is.
  view->MoveWindow(0, 0, 2400, 460);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kMultiDeleteId, BN_CLICKED), 0);
  EXPECT_EQ(view->GetRowCount(), 1) << "only the ticked row went";
  CRect grid;
  view->GetGrid()->GetClientRect(&grid);
  int widths = 0;
  CXTPReportColumns* columns = view->GetGrid()->GetColumns();
  for (int i = 0; i < columns->GetCount(); ++i)
    if (columns->GetAt(i)->IsVisible()) widths += columns->GetAt(i)->GetWidth();
  EXPECT_LT(widths, grid.Width()) << "the columns are not spread over the list";
  CViewTrade::SetMessageSink(nullptr);
}

TEST_F(QueryViews, AHongKongHoldingsSellOfAServiceThatDoesNotTradeIsRefused) {
  auto* view = MakeView<CViewLuskHKHolding>();
  COrder o;
  o.DealType = 4;
  o.ProdID = "0700";
  o.BS = 'S';
  o.Vol = 100;
  o.Price = 380;
  std::vector<COrder> trading{o};
  EXPECT_EQ(view->ConfirmCommand(6904, trading), 7);
  o.TSID = "NOSUCH";
  std::vector<COrder> stopped{o};
  EXPECT_EQ(view->ConfirmCommand(6904, stopped), 15);
  EXPECT_EQ(view->GetLastRefusal(), TradeString(37021));
}

// A user's answer asks the trade desktop's shown holdings list to follow, once; a list hidden
// behind another tab, the sender itself and a broadcast of another kind ask nothing, and a
// list's own re-query always asks.
TEST_F(QueryViews, AUsersHongKongHoldingsAnswerAsksOnlyTheShownListAgain) {
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  hk.AddStock("0700", "Tencent", 380.0, 100);
  hk.SetHolding("A123", "0700", 250, 352.4);
  DealMgr()->SetProdLotSize("0700", 100);
  auto* sender = MakeView<CViewLuskHKHolding>();
  auto* shown = MakeView<CViewLuskHKHolding>();
  auto* hidden = MakeView<CViewLuskHKHolding>();
  frame_->m_pActive = shown;
  for (CViewTitleBase* v : {static_cast<CViewTitleBase*>(sender), static_cast<CViewTitleBase*>(shown), static_cast<CViewTitleBase*>(hidden)})
    ASSERT_TRUE(RunQuery(v));
  const auto asked = [&] { return server_->Requests().size(); };
  const size_t before = asked();
  sender->SetUserQuery(TRUE);
  ASSERT_TRUE(sender->Query());
  ASSERT_TRUE(PumpUntil([&] { return asked() == before + 2 && sender->GetPendingCount() == 0 && shown->GetPendingCount() == 0; }));
  usertest::Pump();
  EXPECT_EQ(asked(), before + 2) << "the shown list's answer (not the user's) broadcasts nothing";
  EXPECT_EQ(shown->GetGrid()->GetRecords()->GetCount(), 2) << "board lots and the odd lot";
  const WPARAM from = reinterpret_cast<WPARAM>(sender->GetSafeHwnd());
  EXPECT_EQ(shown->SendMessage(WM_TRADE_REQUERY, from, 2), 1);
  EXPECT_EQ(hidden->SendMessage(WM_TRADE_REQUERY, from, 1), 1);
  EXPECT_EQ(sender->SendMessage(WM_TRADE_REQUERY, from, 1), 1);
  usertest::Pump();
  EXPECT_EQ(asked(), before + 2);
  hidden->SendMessage(WM_TRADE_REQUERY, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return asked() == before + 3 && hidden->GetPendingCount() == 0; }));
  // Choosing an account asks for it at once.
  CWnd* combo = hidden->GetDlgItem(static_cast<int>(kAccountComboId));
  ASSERT_NE(combo, nullptr);
  hidden->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
  ASSERT_TRUE(PumpUntil([&] { return asked() == before + 4 && hidden->GetPendingCount() == 0; }));
  frame_->m_pActive = nullptr;
}

// A stock row without a price that names its price by kind goes at the price its quote gives
// that kind: a sell at the day's limit down, a buy at its limit up, either at the reference.
TEST_F(QueryViews, AZeroPriceRowOfAQuotedKindGoesAtItsQuotePrice) {
  CHalpTestSource quotes;
  quotes.SetDate(20250310);
  quotes.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  ASSERT_TRUE(HalpSetDataSource(&quotes));
  ASSERT_TRUE(StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  ConfirmOrders();
  CViewTrade::SetMessageSink([](CWnd*, const CString&, UINT) { return IDYES; });
  COrder probe;
  probe.ProdID = "2330";
  OrderPriceLimits limits;
  ASSERT_TRUE(PumpUntil([&] { return ReadStockOrderQuote(StockMgr(), probe, &limits) && limits.dDown > 0; }));
  const struct {
    int side, kind;
    double price;
  } cases[] = {{'S', 2, limits.dDown}, {'B', 1, limits.dUp}, {'S', 3, limits.dReference}};
  for (const auto& c : cases) {
    auto* view = MakeView<CViewLuskHKTradeM>();
    COrder order;
    order.ProdID = "2330";
    order.BS = c.side;
    order.PT = c.kind;
    order.Vol = 1000;
    ASSERT_TRUE(view->LoadOrders({order}));
    view->CheckAll();
    EXPECT_EQ(view->SendCheckedOrders(), 1) << c.kind;
    const auto placed = server_->Ledger().Query("SELECT price FROM orders WHERE stock = '2330' ORDER BY oid DESC", {});
    ASSERT_FALSE(placed.empty()) << c.kind;
    EXPECT_DOUBLE_EQ(std::atof(placed[0].at("price").c_str()), c.price) << c.kind;
  }
  CViewTrade::SetMessageSink(nullptr);
  HalpSetDataSource(nullptr);
}

// The quantity and price drop-downs follow the clicked row's market, and what the user picks
// from them goes into the row's order; the arrows step prices along the market's ticks.
TEST_F(QueryViews, TheOrderListsDropDownsFollowTheRowsMarketAndFillItsOrder) {
  CHalpTestSource quotes;
  quotes.SetDate(20250310);
  quotes.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  quotes.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 6200);
  ASSERT_TRUE(HalpSetDataSource(&quotes));
  struct Unset {
    ~Unset() { HalpSetDataSource(nullptr); }
  } unset;
  ASSERT_TRUE(StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  COrder probe;
  probe.ProdID = "2330";
  OrderPriceLimits limits;
  ASSERT_TRUE(PumpUntil([&] { return ReadStockOrderQuote(StockMgr(), probe, &limits) && limits.dDown > 0; }));
  using Rec = CLuskHKStockTradeRec;
  auto* view = MakeView<CViewLuskHKTradeM>();
  view->ShowWindow(SW_SHOW);  // as the desktop shows its tab
  CXTPReportColumns* columns = view->GetGrid()->GetColumns();
  auto* volume = dynamic_cast<CLombReportCol*>(columns->Find(Rec::kVolume));
  auto* price = dynamic_cast<CLombReportCol*>(columns->Find(Rec::kPrice));
  ASSERT_TRUE(volume != nullptr && price != nullptr);
  ASSERT_NE(dynamic_cast<CLombVolPicker*>(volume->GetPicker()), nullptr);
  ASSERT_NE(dynamic_cast<CLombPricePicker2*>(price->GetPicker()), nullptr);
  EXPECT_EQ(volume->GetPicker()->GetPickerType(), 0);
  EXPECT_EQ(price->GetPicker()->GetPickerType(), 0);
  EXPECT_NE(volume->GetEditOptions()->m_dwEditStyle & ES_NUMBER, 0u) << "whole counts only";
  COrder board, odd, hk;
  board.ProdID = odd.ProdID = "2330";
  board.BS = odd.BS = hk.BS = 'B';
  board.Price = odd.Price = 575;
  board.Vol = 2000;
  odd.TT = 1;
  odd.Vol = 300;
  hk.DealType = 4;
  hk.ProdID = "0005";
  hk.Price = 62;
  hk.Vol = 400;
  ASSERT_TRUE(view->LoadOrders({board, odd, hk}));
  ASSERT_EQ(view->GetRowCount(), 3);
  // The rows keep their quotes in the pool while they live, for their price lists.
  EXPECT_NE(StockMgr()->GetPoolStockKey("0005.hk"), nullptr);
  // A new row goes to the top: the Hong Kong row, the odd lot, the board lot.
  const struct {
    int row, type;
    double at, up, down;
  } cases[] = {{0, 6, 62, 62.05, 61.95}, {1, 1, 575, 576, 574}, {2, 0, 575, 576, 574}, {0, 6, 62, 62.05, 61.95}};
  for (const auto& c : cases) {
    Rec* row = view->GetLuskRow(c.row);
    ASSERT_NE(row, nullptr);
    view->PrepareCell(row, Rec::kVolume);
    view->PrepareCell(row, Rec::kPrice);
    EXPECT_EQ(volume->GetPicker()->GetPickerType(), c.type) << c.row;
    EXPECT_EQ(price->GetPicker()->GetPickerType(), c.type) << c.row;
    double next = 0;
    ASSERT_TRUE(row->SpinStep(Rec::kPrice, c.at, 1, &next)) << c.row;
    EXPECT_NEAR(next, c.up, 1e-9) << c.row;
    ASSERT_TRUE(row->SpinStep(Rec::kPrice, c.at, -1, &next)) << c.row;
    EXPECT_NEAR(next, c.down, 1e-9) << c.row;
  }
  // Hong Kong shares step by whole board lots, the others by one count.
  const int lot = CViewTrade::HKLotShares("0005");
  ASSERT_GT(lot, 1);
  const struct {
    int row;
    double at, up, down;
  } counts[] = {{0, 2.0 * lot, 3.0 * lot, 1.0 * lot}, {0, 2.0 * lot + 1, 3.0 * lot, 1.0 * lot}, {0, 1.0 * lot, 2.0 * lot, 1.0 * lot},
                {1, 300, 301, 299}, {2, 2, 3, 1}};
  for (const auto& c : counts) {
    double next = 0;
    ASSERT_TRUE(view->GetLuskRow(c.row)->SpinStep(Rec::kVolume, c.at, 1, &next)) << c.row;
    EXPECT_DOUBLE_EQ(next, c.up) << c.row;
    ASSERT_TRUE(view->GetLuskRow(c.row)->SpinStep(Rec::kVolume, c.at, -1, &next)) << c.row;
    EXPECT_DOUBLE_EQ(next, c.down) << c.row;
  }
  // The board lot's price list offers the quote's prices; taking the day's limit down prices the
  // order with a price of its own.
  Rec* row = view->GetLuskRow(2);
  row->GetOrder()->PT = 1;
  CLombPicker* picker = view->OpenCellPicker(row, Rec::kPrice);
  ASSERT_NE(picker, nullptr);
  int at = -1;
  for (int i = 0; i < picker->GetCount(); ++i)
    if (std::atof(picker->GetEntryValue(i).GetString()) == limits.dDown) at = i;
  ASSERT_GE(at, 0) << "the limit down is offered";
  ASSERT_TRUE(picker->Pick(at));
  view->GetGrid()->EndEditing(TRUE);
  EXPECT_DOUBLE_EQ(row->GetOrder()->Price, limits.dDown);
  EXPECT_EQ(row->GetOrder()->PT, 0) << "a price of its own";
}

// Under the bar's Hong Kong trade type the drop-downs start with the Hong Kong kind, and the price
// column offers the market price only where the service's Hong Kong option allows it.
struct LuskColumnsProbe : CViewLuskHKTradeM {
  using CViewLuskHKTradeM::CreateColumns;
};
TEST_F(QueryViews, TheOrderListsHongKongColumnsOfferTheMarketAsTheServiceAllows) {
  auto* view = MakeView<LuskColumnsProbe>();
  view->GetTradeBar().SetTrade(4);
  ASSERT_TRUE(view->CreateColumns());
  CXTPReportColumns* columns = view->GetGrid()->GetColumns();
  auto* volume = dynamic_cast<CLombReportCol*>(columns->Find(CLuskHKStockTradeRec::kVolume));
  auto* price = dynamic_cast<CLombReportCol*>(columns->Find(CLuskHKStockTradeRec::kPrice));
  ASSERT_TRUE(volume != nullptr && price != nullptr && volume->GetPicker() != nullptr && price->GetPicker() != nullptr);
  EXPECT_EQ(volume->GetPicker()->GetPickerType(), 6);
  EXPECT_EQ(price->GetPicker()->GetPickerType(), 6);
  CXTPReportRecordItemConstraints* choices = price->GetEditOptions()->GetConstraints();
  ASSERT_EQ(choices->GetCount(), HKMarketOrdersOffered() ? 1 : 0);
  if (choices->GetCount() == 1) EXPECT_EQ(choices->GetAt(0)->m_dwData, 4u);
}

// A click on the check column's title checks every row, the next one unchecks them; another
// column's title checks nothing.
TEST_F(QueryViews, TheOrderListsCheckTitleChecksAllRowsAndThenNone) {
  StockMgrStop();  // no quotes here
  auto* view = MakeView<CViewLuskHKTradeM>();
  COrder order;
  order.ProdID = "2330";
  order.BS = 'B';
  order.Price = 575;
  order.Vol = 1000;
  ASSERT_TRUE(view->LoadOrders({order, order}));
  view->UncheckAll();
  CXTPReportColumns* columns = view->GetGrid()->GetColumns();
  const auto click = [&](int item) {
    return view->SendMessage(WM_LOMB_HEADER_CLICK, reinterpret_cast<WPARAM>(columns->Find(item)), 0);
  };
  const auto checked = [&] {
    int n = 0;
    for (int i = 0; i < view->GetRowCount(); ++i) n += view->GetLuskRow(i)->IsRowChecked() ? 1 : 0;
    return n;
  };
  const struct {
    int item;
    LRESULT taken;
    int checked;
  } clicks[] = {{CLuskHKStockTradeRec::kSymbol, 0, 0}, {CLuskHKStockTradeRec::kCheck, 1, 2},
                {CLuskHKStockTradeRec::kPrice, 0, 2}, {CLuskHKStockTradeRec::kCheck, 1, 0}};
  for (const auto& c : clicks) {
    EXPECT_EQ(click(c.item), c.taken) << c.item;
    EXPECT_EQ(checked(), c.checked) << c.item;
  }
}

// Button 752 puts each Taiwan row at its side's limit (the cell shows it, the order takes it
// from the quote when sent); after-hours and Hong Kong rows keep their prices.
TEST_F(QueryViews, TheOrderListsSidePriceButtonPutsTaiwanRowsAtTheirSidesLimit) {
  CHalpTestSource quotes;
  quotes.SetDate(20250310);
  quotes.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  ASSERT_TRUE(HalpSetDataSource(&quotes));
  struct Unset {
    ~Unset() { HalpSetDataSource(nullptr); }
  } unset;
  ASSERT_TRUE(StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  COrder probe;
  probe.ProdID = "2330";
  OrderPriceLimits limits;
  ASSERT_TRUE(PumpUntil([&] { return ReadStockOrderQuote(StockMgr(), probe, &limits) && limits.dDown > 0; }));
  auto* view = MakeView<CViewLuskHKTradeM>();
  COrder buy, sell, late, hk;
  buy.ProdID = sell.ProdID = late.ProdID = "2330";
  buy.BS = late.BS = hk.BS = 'B';
  sell.BS = 'S';
  buy.Price = sell.Price = late.Price = 575;
  buy.Vol = sell.Vol = late.Vol = 1000;
  late.TT = 2;
  hk.DealType = 4;
  hk.ProdID = "0005";
  hk.Price = 62;
  hk.Vol = 400;
  ASSERT_TRUE(view->LoadOrders({buy, sell, late, hk}));
  EXPECT_EQ(view->PriceAllRows(), 2);
  // The rows stand the last loaded first.
  const struct {
    int row, kind;
    double price, shown;
  } cases[] = {{3, 1, 0, limits.dUp}, {2, 2, 0, limits.dDown}, {1, 0, 575, 575}, {0, 0, 62, 62}};
  for (const auto& c : cases) {
    CLuskHKStockTradeRec* row = view->GetLuskRow(c.row);
    EXPECT_EQ(row->GetOrder()->PT, c.kind) << c.row;
    EXPECT_DOUBLE_EQ(row->GetOrder()->Price, c.price) << c.row;
    auto* cell = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(CLuskHKStockTradeRec::kPrice));
    ASSERT_NE(cell, nullptr);
    EXPECT_DOUBLE_EQ(cell->GetValue(), c.shown) << c.row;
  }
}

TEST(LuskSendChecks, TheBatchAndTheRowButtonAskForAPriceApart) {
  const auto order = [](int kind, int side, int side2, double price, int pt, int ot = 0, int vol = 2) {
    COrder o;
    o.DealType = kind;
    o.BS = side;
    o.QtyAry[5] = side2;
    o.Price = price;
    o.PT = pt;
    o.OT = ot;
    o.Vol = vol;
    return o;
  };
  const struct {
    const char* what;
    COrder order;
    const char* batch;
    const char* row;
  } cases[] = {
      {"a pair with legs apart needs no price", order(3, 'B', 'S', 0, 0), "", ""},
      {"a pair with legs on one side, own price", order(3, 'B', 'B', 0, 0), "CHECK_PRICE", "CHECK_PRICE"},
      {"a pair with legs on one side, quoted", order(3, 'S', 'S', 0, 1), "CHECK_PRICE", ""},
      {"a pair with legs on one side and a price", order(3, 'S', 'S', 12.5, 0), "", ""},
      {"an enhanced limit order from the quote", order(4, 'B', 0, 0, 4, 12, 400), "", ""},
      {"an enhanced limit order without one", order(4, 'B', 0, 0, 1, 12, 400), "", "CHECK_PRICE"},
      {"no volume and no price: the row asks the volume first", order(1, 'B', 0, 0, 0, 0, 0), "CHECK_PRICE",
       "CHECK_VOL"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(LuskCheckOrder(c.order, 400).pszCheck, c.batch) << c.what;
    EXPECT_STREQ(LuskCheckOrder(c.order, 400, TRUE).pszCheck, c.row) << c.what;
  }
}

TEST_F(QueryViews, TheOrderListHasNoPriceColumnForTheAfterHoursTradeType) {
  auto* view = MakeView<CViewLuskHKTradeM>();
  CXTPReportColumn* price = view->GetGrid()->GetColumns()->Find(CLuskHKStockTradeRec::kPrice);
  ASSERT_NE(price, nullptr);
  const struct {
    DWORD type;
    bool shown;
  } cases[] = {{2, false}, {0, true}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    view->SetTradeType(c.type);
    EXPECT_EQ(price->IsVisible() != FALSE, c.shown) << c.type;
  }
  // The special-session column: under the bar's trade kind 4 only when the default trade
  // settings offer it (this service's leave the second setting at 0); under another kind always.
  CXTPReportColumn* extra = view->GetGrid()->GetColumns()->Find(CLuskHKStockTradeRec::kExtra);
  CXTPReportColumn* kind = view->GetGrid()->GetColumns()->Find(CLuskHKStockTradeRec::kTradeKind);
  ASSERT_TRUE(extra != nullptr && kind != nullptr);
  EXPECT_TRUE(extra->IsVisible());
  view->GetTradeBar().SetTrade(4);
  view->SetTradeType(0);
  EXPECT_FALSE(extra->IsVisible());
  EXPECT_FALSE(kind->IsVisible());
  view->GetTradeBar().SetTrade(0);
  extra->SetVisible(TRUE);
  view->SetTradeType(0);
  EXPECT_TRUE(extra->IsVisible());
  EXPECT_FALSE(kind->IsVisible());
}

}  // namespace
