// The multi-row order grids with the quotes running: each kind of row is laid out by its order,
// filled from its cells' pickers and choices alone and read back from the brokerage's books; a
// bad cell is named in its row and sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/HKOrderPrice.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/common/text/OrderText.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/CViewHKTradeM.h"
#include "miratholm/trade/orderentry/CViewTradeMEmerge.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/orderentry/layout_frame_testutil.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/display/headlessinput.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

// A handed order goes on top of the grid's rows (a grid of its own rows may append): the orders
// handed in the order that makes the rows stand as listed, top to bottom.
std::vector<COrder> TopDown(const CViewTradeM* grid, std::vector<COrder> orders) {
  if (grid->PutsNewRowsFirst()) std::reverse(orders.begin(), orders.end());
  return orders;
}

COrder Bare(const char* symbol, int dealType, int side) {
  COrder o;
  o.ProdID = symbol;
  o.DealType = dealType;
  o.BS = side;
  return o;
}

// The texts a picker lists, opened on a row without a grid.
std::vector<CString> Listed(COrderEntryRec& row, CLombPicker& picker) {
  picker.SetProvider(&row);
  picker.OnPick(CRect(), "");
  return picker.GetChoices();
}

// The side of every layout is a pair of radio buttons tinted by the side; a two-leg order's side
// is only shown.
TEST(OrderGridRow, TheSideIsChosenByRadioButtons) {
  const struct {
    const char* symbol;
    int dealType, side, item, selected;
    BOOL readOnly;
    COLORREF back;
  } rows[] = {
      {"2330", 0, 'B', COrderEntryRec::kStkSide, 0, FALSE, GetColor(2)},
      {"2330", 0, 'S', COrderEntryRec::kStkSide, 1, FALSE, GetColor(3)},
      {"2330", 0, 0, COrderEntryRec::kStkSide, -1, FALSE, GetColor(6)},
      {"TXFA7", 1, 'S', COrderEntryRec::kFoSide, 1, FALSE, GetColor(3)},
      {"TXFA7", 3, 'B', COrderEntryRec::kFoSide, 0, TRUE, ::GetSysColor(COLOR_BTNFACE)},
      {"6488", 5, 'S', COrderEntryRec::kEmSide, 1, FALSE, GetColor(3)},
  };
  for (const auto& r : rows) {
    COrderEntryRec row(new COrder(Bare(r.symbol, r.dealType, r.side)), FALSE);
    ASSERT_EQ(row.SideItem(), r.item) << r.symbol << " " << r.dealType;
    auto* cell = dynamic_cast<CLombRadioChoiceItem*>(row.GetItem(r.item));
    ASSERT_NE(cell, nullptr) << r.symbol << " " << r.dealType;
    EXPECT_EQ(cell->GetSelected(), r.selected) << r.symbol << " " << r.dealType;
    EXPECT_EQ(cell->IsReadOnly(), r.readOnly) << r.symbol << " " << r.dealType;
    EXPECT_EQ(cell->BackColor(), r.back) << r.symbol << " " << r.dealType;
    EXPECT_EQ(COrderEntryRec::SideOfCell(cell), r.side) << r.symbol << " " << r.dealType;
  }
}

// Rows alone (no service): the layouts and the spin and picker answers of each kind.
TEST(OrderGridRow, EachKindHasItsLayoutAndItsStepsWithoutAQuote) {
  COrder odd = Bare("2330", 0, 'B');
  odd.TT = 1;
  odd.Vol = 600;
  COrderEntryRec oddRow(new COrder(odd), TRUE);
  EXPECT_EQ(oddRow.GetLayout(), COrderEntryRec::Layout::Stock);
  EXPECT_EQ(oddRow.GetCellText(COrderEntryRec::kStkVolume), "600") << "odd lots count shares";
  auto* credit = dynamic_cast<CLombRecItemCombo*>(oddRow.GetItem(COrderEntryRec::kStkCredit));
  ASSERT_NE(credit, nullptr);
  EXPECT_FALSE(credit->IsEnabled()) << "odd lots are for cash only";

  COrder board = Bare("2330", 0, 'S');
  board.Vol = 3000;
  board.Price = 49.95;
  COrderEntryRec boardRow(new COrder(board), TRUE);
  EXPECT_EQ(boardRow.GetCellText(COrderEntryRec::kStkVolume), "3") << "board lots count lots";
  EXPECT_EQ(boardRow.VolumeUnit(), 1000);

  COrder after = board;
  after.TT = 2;
  COrderEntryRec afterRow(new COrder(after), TRUE);
  auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(afterRow.GetItem(COrderEntryRec::kStkPrice));
  ASSERT_NE(price, nullptr);
  EXPECT_FALSE(price->IsEnabled()) << "after-hours trading has no price to give";
  EXPECT_TRUE(price->IsActive());
  after.ExtraText = "note";
  COrderEntryRec noteRow(new COrder(after), TRUE);
  EXPECT_EQ(noteRow.GetCellText(COrderEntryRec::kStkExtra), "note") << "the order's extra text";
  // A foreign order of neither row kind takes the stock layout; its price kinds follow its option.
  for (const int option : {0, 1}) {
    COrder foreign = Bare("0005", 4, 'B');
    foreign.OptionFlag = option;
    COrderEntryRec foreignRow(new COrder(foreign), TRUE);
    ASSERT_EQ(foreignRow.GetLayout(), COrderEntryRec::Layout::Stock);
    auto* kinds = dynamic_cast<CLombRecItemComboSpinButton*>(foreignRow.GetItem(COrderEntryRec::kStkPrice));
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->IsActive(), option == 1) << option;
  }

  COrder future = Bare("TXFA7", 1, 'B');
  future.Vol = 2;
  future.Price = 22000;
  COrderEntryRec futRow(new COrder(future), TRUE);
  EXPECT_EQ(futRow.GetLayout(), COrderEntryRec::Layout::FutOpt);
  EXPECT_EQ(futRow.VolumeItem(), COrderEntryRec::kFoVolume);
  EXPECT_NE(futRow.GetCellText(COrderEntryRec::kFoSymbol).Find("TXFA7"), -1);

  COrder pair = Bare("TXO22000A7", 3, 'B');
  pair.ProdID2 = "TXO22100A7";
  COrderEntryRec pairRow(new COrder(pair), TRUE);
  COrder spread = Bare("TXFA7", 6, 'B');
  spread.ProdID2 = "TXFB7";
  COrderEntryRec spreadRow(new COrder(spread), TRUE);

  COrder emerging = Bare("7781", 5, 'B');
  emerging.Vol = 1000;
  COrderEntryRec emRow(new COrder(emerging), TRUE);
  EXPECT_EQ(emRow.GetLayout(), COrderEntryRec::Layout::Emerging);
  EXPECT_EQ(emRow.GetCellText(COrderEntryRec::kEmVolume), "1000") << "the emerging board counts shares";
  for (int item : {COrderEntryRec::kEmKind, COrderEntryRec::kEmOrderType})
    EXPECT_FALSE(emRow.GetItem(item)->IsFocusable()) << "the board's fixed kind texts, item " << item;
  auto* emPrice = dynamic_cast<CLombRecItemComboSpin*>(emRow.GetItem(COrderEntryRec::kEmPrice));
  ASSERT_NE(emPrice, nullptr);
  EXPECT_EQ(emPrice->GetMaxTextLength(), 9);
  auto* broker = dynamic_cast<CLombRecItemComboBroke*>(emRow.GetItem(COrderEntryRec::kEmBroker));
  ASSERT_NE(broker, nullptr) << "the broker is chosen from a list";
  emerging.Broker = "9A00";
  emerging.Broker2 = "Main";
  COrderEntryRec brokered(new COrder(emerging), TRUE);
  broker = dynamic_cast<CLombRecItemComboBroke*>(brokered.GetItem(COrderEntryRec::kEmBroker));
  ASSERT_NE(broker, nullptr);
  EXPECT_EQ(broker->GetBrokerText(), COrderUtil::ConvertBroker("9A00", "Main"));

  // The arrows: prices along the market's ladder, counts by whole units (the emerging board by a
  // lot from a lot up), never past the most one order carries.
  const struct {
    const char* what;
    COrderEntryRec* row;
    int kind, steps;
    double value, next;
  } steps[] = {
      {"a stock up across 50", &boardRow, 1, 1, 49.95, 50},
      {"and on up by 0.1", &boardRow, 1, 1, 50, 50.1},
      {"a stock down across 50", &boardRow, 1, -1, 50, 49.95},
      {"three ticks down", &boardRow, 1, -3, 100, 99.7},
      {"an off-ladder price brought onto it", &boardRow, 1, 0, 50.03, 50},
      {"futures by the point", &futRow, 1, 1, 22000, 22001},
      {"an options pair up from below zero", &pairRow, 1, 1, -0.5, -0.4},
      {"an options pair down through zero", &pairRow, 1, -2, 0.1, -0.1},
      {"an options pair kept where it is", &pairRow, 1, 0, 1.2, 1.2},
      {"a futures spread down below zero", &spreadRow, 1, -1, -3, -4},
      {"a futures spread up from zero", &spreadRow, 1, 1, 0, 1},
      {"a futures spread down to zero", &spreadRow, 1, -1, 1, 0},
      {"lots by one", &boardRow, 2, 1, 3, 4},
      {"never past 499 lots", &boardRow, 2, 5, 498, 499},
      {"never below one", &boardRow, 2, -5, 3, 1},
      {"odd shares up to 999", &oddRow, 2, 10, 995, 999},
      {"emerging up by a lot from a lot", &emRow, 2, 1, 1000, 2000},
      {"emerging down by a lot above 1001", &emRow, 2, -1, 2000, 1000},
      {"emerging by a share below", &emRow, 2, 1, 999, 1000},
      {"emerging down by a share at 1001", &emRow, 2, -1, 1001, 1000},
  };
  for (const auto& s : steps)
    EXPECT_DOUBLE_EQ(s.row->GetSpinValue(s.steps, s.kind, s.value), s.next) << s.what;
  double below = 0;
  EXPECT_TRUE(pairRow.SpinStep(pairRow.PriceItem(), 0.1, -1, &below)) << "a pair's price arrows go below zero";
  EXPECT_DOUBLE_EQ(below, 0.0);
  EXPECT_TRUE(pairRow.SpinStep(pairRow.PriceItem(), 0.0, -1, &below));
  EXPECT_DOUBLE_EQ(below, -0.1);
  EXPECT_FALSE(boardRow.SpinStep(boardRow.PriceItem(), 0.0, -1, &below)) << "a stock's price stays above zero";

  // The pickers: the counts as the picker lists them; no prices without a quote.
  CLombVolPicker lots(nullptr, 0, 1), shares(nullptr, 1, 1), contracts(nullptr, 2, 1);
  EXPECT_EQ(Listed(boardRow, lots).back(), "500");
  EXPECT_EQ(Listed(oddRow, shares).back(), "500");
  EXPECT_EQ(Listed(boardRow, lots).front(), "1");
  CLombPricePicker2 prices(nullptr, 0);
  EXPECT_TRUE(Listed(boardRow, prices).empty());
  EXPECT_TRUE(Listed(futRow, prices).empty());

  // A row without an order answers nothing.
  COrderEntryRec empty(nullptr, TRUE);
  EXPECT_EQ(empty.ProvidePickerData(&prices), 0);
  CLombVolPicker foreign(nullptr, 6, 1);
  EXPECT_EQ(empty.ProvidePickerData(&foreign), 0);
  EXPECT_EQ(empty.GetSpinValue(1, 1, 10), 0);
}

// The open/close cell counts as the trade API's offset choices do (2 a day trade, 3 automatic),
// the orders as they always have (3 a day trade, 2 automatic); each kind offers its own actions.
TEST(OrderGridRow, TheOpenCloseCellOffersItsKindsActionsOverTheOrdersOwnOffsets) {
  const struct {
    int offset, action;
  } codes[] = {{0, 0}, {1, 1}, {3, 2}, {2, 3}};
  for (const auto& c : codes) {
    EXPECT_EQ(COrderEntryRec::ActionOfOffset(c.offset), c.action) << c.offset;
    EXPECT_EQ(COrderEntryRec::OffsetOfAction(c.action), c.offset) << c.action;
  }
  EXPECT_EQ(COrderEntryRec::ActionOfOffset(4), -1);
  EXPECT_EQ(COrderEntryRec::OffsetOfAction(-1), -1);

  CXTPReportColumn column(COrderEntryRec::kFoOffset, "", 80);
  const struct {
    const char* what;
    int dealType, offset;
    std::vector<int> actions;
    UINT shown;
  } kinds[] = {
      {"a future's day trade", 1, 3, {0, 1, 2, 3}, kStrOffsetDayTrade},
      {"an option to close", 2, 1, {0, 1, 2, 3}, kStrOffsetClose},
      {"a spread's automatic", 6, 2, {0, 1, 2}, kStrOffsetAutomatic},
  };
  for (const auto& k : kinds) {
    COrder o = Bare(k.dealType == 6 ? "TXFA7" : "TXFB7", k.dealType, 'B');
    if (k.dealType == 6) o.ProdID2 = "TXFB7";
    o.Offset = k.offset;
    COrderEntryRec row(new COrder(o), TRUE);
    auto* cell = dynamic_cast<CLombRecItemComboAction*>(row.GetItem(COrderEntryRec::kFoOffset));
    ASSERT_NE(cell, nullptr) << k.what;
    EXPECT_EQ(cell->GetCaption(&column), OrderEntryString(k.shown)) << k.what;
    CXTPReportRecordItemEditOptions* own = cell->GetEditOptions(nullptr);
    ASSERT_NE(own, nullptr) << k.what << ": the row's own choices";
    EXPECT_FALSE(own->m_bAllowEdit);
    EXPECT_TRUE(own->m_bConstraintEdit);
    ASSERT_EQ(own->GetConstraints()->GetCount(), static_cast<int>(k.actions.size())) << k.what;
    for (size_t i = 0; i < k.actions.size(); ++i) {
      CXTPReportRecordItemConstraint* c = own->GetConstraints()->GetAt(static_cast<int>(i));
      EXPECT_EQ(c->m_dwData, static_cast<DWORD_PTR>(k.actions[i])) << k.what;
      CString text;
      EXPECT_EQ(c->m_strConstraint, *GetOrderActionText(&text, k.actions[i])) << k.what;
    }
  }
}

// A two-leg order's price is a difference of its legs: typed below zero it keeps its sign; a
// single contract's price never does. An options pair has no drop-down.
TEST(OrderGridRow, OnlyATwoLegPriceTakesAMinus) {
  const struct {
    int dealType;
    const char* typed;
    BOOL button;
  } kinds[] = {{1, "5", TRUE}, {2, "5", TRUE}, {6, "-5", TRUE}, {3, "-5", FALSE}};
  for (const auto& k : kinds) {
    COrder o = Bare("TXFA7", k.dealType, 'B');
    if (k.dealType == 3 || k.dealType == 6) o.ProdID2 = "TXFB7";
    COrderEntryRec row(new COrder(o), TRUE);
    auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(row.GetItem(COrderEntryRec::kFoPrice));
    ASSERT_NE(price, nullptr) << k.dealType;
    EXPECT_EQ(price->CleanText("-5"), k.typed) << k.dealType;
    EXPECT_EQ(price->IsButtonShown(), k.button) << k.dealType;
    EXPECT_EQ(price->GetMaxTextLength(), 9) << k.dealType;
  }
}

// A futures or options order the strategy-order view made is a strategy leg: no account, a
// button that changes the contract, the last price it came with, the open/close shown only.
TEST(OrderGridRow, AStrategyLegHasItsContractButtonAndShowsItsOpenClose) {
  COrder leg = Bare("TXO22000A7", 2, 'S');
  leg.Flags = ORDER_FLAG_STRATEGY;
  leg.RTPrice = 125;
  leg.Vol = 3;
  leg.Price = 123;
  leg.Offset = 3;
  leg.Cond = 'I';
  COrderEntryRec row(new COrder(leg), TRUE);
  EXPECT_EQ(row.GetLayout(), COrderEntryRec::Layout::Strategy);
  EXPECT_EQ(row.GetItemCount(), COrderEntryRec::kSgStatus + 1);
  EXPECT_EQ(row.SideItem(), COrderEntryRec::kSgSide);
  EXPECT_EQ(row.VolumeItem(), COrderEntryRec::kSgVolume);
  EXPECT_EQ(row.PriceItem(), COrderEntryRec::kSgPrice);
  EXPECT_EQ(row.QuoteItem(), COrderEntryRec::kSgQuote);
  auto* side = dynamic_cast<CLombRadioChoiceItem*>(row.GetItem(COrderEntryRec::kSgSide));
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->GetSelected(), 1);
  EXPECT_NE(row.GetCellText(COrderEntryRec::kSgSymbol).Find("TXO22000A7"), -1);
  EXPECT_NE(dynamic_cast<CLombPushButtonItem*>(row.GetItem(COrderEntryRec::kSgContract)), nullptr);
  EXPECT_EQ(row.GetCellText(COrderEntryRec::kSgQuote), "125");
  EXPECT_EQ(row.GetCellText(COrderEntryRec::kSgVolume), "3");
  auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(row.GetItem(COrderEntryRec::kSgPrice));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->GetMaxTextLength(), 9);
  EXPECT_EQ(row.GetCellText(COrderEntryRec::kSgOffset), OrderEntryString(kStrOffsetDayTrade));
  EXPECT_FALSE(row.GetItem(COrderEntryRec::kSgOffset)->IsEditable());
  EXPECT_FALSE(row.GetItem(COrderEntryRec::kSgOffset)->IsFocusable());
  EXPECT_NE(dynamic_cast<CLombRecItemComboCond*>(row.GetItem(COrderEntryRec::kSgCond)), nullptr);
  row.SetStatus("sent");
  EXPECT_EQ(row.GetCellText(COrderEntryRec::kSgStatus), "sent");
  // A future's offset 4 shows nothing; a leg without the flag is a plain futures row.
  COrder future = Bare("TXFA7", 1, 'B');
  future.Flags = ORDER_FLAG_STRATEGY;
  future.Offset = 4;
  COrderEntryRec futureLeg(new COrder(future), TRUE);
  EXPECT_EQ(futureLeg.GetCellText(COrderEntryRec::kSgOffset), "");
  future.Flags = 0;
  EXPECT_EQ(COrderEntryRec(new COrder(future), TRUE).GetLayout(), COrderEntryRec::Layout::FutOpt);
}

class OrderGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    QuoteSpreadTable points;  // futures: one point
    points.decimalPt = 2;
    points.steps = {{INT32_MAX, 100}};
    QuoteSpreadTable premiums;  // TAIEX options
    premiums.decimalPt = 2;
    premiums.steps = {{1000, 10}, {5000, 50}, {50000, 100}, {100000, 500}, {INT32_MAX, 1000}};
    const int pointTable = src_.AddSpreadTable(points), premiumTable = src_.AddSpreadTable(premiums);
    tsmc_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
    txf_ = src_.AddSymbol("FITXA7.TF", "TX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2200000);
    src_.Info(txf_).spreadTable = pointTable;
    txfNext_ = src_.AddSymbol("FITXB7.TF", "TX next", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2201000);
    src_.Info(txfNext_).spreadTable = pointTable;
    txo_ = src_.AddSymbol("TXO22000A7.TF", "TXO call", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 12000);
    src_.Info(txo_).spreadTable = premiumTable;
    QuoteSpreadTable etf;  // an ETF's finer ladder
    etf.decimalPt = 2;
    etf.steps = {{5000, 1}, {INT32_MAX, 5}};
    const int fund = src_.AddSymbol("0050.TW", "TW50", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_ETF, 18500);
    src_.Info(fund).spreadTable = src_.AddSpreadTable(etf);
    honHai_ = src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 18500);
    hsbc_ = src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 6200);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 5000000));
    frame_ = new tradetest::CLayoutFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 300)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
    CStockMgr2* quotes = StockMgrStart();
    ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
    // The customer's stock account trades on credit; a futures account beside it.
    ITSObject* ts = YorvPGetTSObject("BRK");
    ASSERT_NE(ts, nullptr);
    ts->ClearAccounts();
    YorvP_ACCOUNT_INFO a{};
    a.Type = 1;
    a.Credit = 1;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A123");
    YorvCopyField(a.UID, sizeof a.UID, "C01");
    YorvCopyField(a.Password, sizeof a.Password, "pw1");
    ts->AddAccount(&a);
    ts->Release();
    server_->FuturesLedger().AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
    server_->FuturesLedger().AddContract("TXO22000A7", "call", "1", 120, 50, 10000);
    ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
    DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    CViewTrade::SetMessageSink([this](CWnd*, const CString& text, UINT) {
      messages_.push_back(text.GetString());
      return IDOK;
    });
  }
  void TearDown() override {
    CViewTrade::SetMessageSink(nullptr);
    for (CViewTradeM* v : views_) {
      if (v->GetSafeHwnd() != nullptr) v->DestroyWindow();
      delete v;
    }
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    StockMgrStop();
    YorvPFini();
    DealMgrStop();
    server_->Stop();
    HalpSetDataSource(nullptr);
    HalpFini();
  }
  template <class TView>
  TView* MakeView() {
    auto* view = new TView;
    views_.push_back(view);
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59660 + static_cast<UINT>(views_.size())));
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    view->ShowWindow(SW_SHOW);  // as the desktop shows its tab
    return view;
  }
  template <class P>
  static bool PumpUntil(P pred) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end && !pred();) {
      usertest::Pump();
      Sleep(1);
    }
    return pred();
  }
  // Picks the entry of that text from the cell's drop-down, as a click on its button and one on
  // the entry do.
  static void Pick(CViewTradeM* view, COrderEntryRec* row, int item, const char* text) {
    CLombPicker* picker = view->OpenCellPicker(row, item);
    ASSERT_NE(picker, nullptr) << "item " << item;
    const std::vector<CString>& choices = picker->GetChoices();
    int at = -1;
    for (int i = 0; i < static_cast<int>(choices.size()); ++i)
      if (choices[i] == text) at = i;
    ASSERT_NE(at, -1) << text << " is not offered in item " << item;
    ASSERT_TRUE(picker->Pick(at));
    view->GetGrid()->EndEditing(TRUE);
  }
  // Chooses the cell's choice of that value from its list.
  static void Choose(CViewTradeM* view, COrderEntryRec* row, int item, DWORD_PTR value) {
    CLombReportCtrl* grid = view->GetGrid();
    view->PrepareCell(row, item);
    CXTPReportColumn* col = grid->GetColumns()->Find(item);
    ASSERT_NE(col, nullptr);
    // A cell's own choices (a row's open/close choices) come before the column's.
    CXTPReportRecordItemConstraint* c = row->GetItem(item)->GetEditOptions(col)->FindConstraint(value);
    ASSERT_NE(c, nullptr) << "no choice " << value << " in item " << item;
    CXTPReportRow* shown = nullptr;
    for (int i = 0; i < grid->GetRows()->GetCount(); ++i)
      if (grid->GetRows()->GetAt(i)->GetRecord() == row) shown = grid->GetRows()->GetAt(i);
    ASSERT_NE(shown, nullptr);
    if (dynamic_cast<CLombRadioChoiceItem*>(row->GetItem(item)) != nullptr) {
      // Radio buttons: a click in the choice's slot, as the mouse gives it.
      CXTPReportRecordItemConstraints* all = col->GetEditOptions()->GetConstraints();
      int at = 0;
      while (at < all->GetCount() && all->GetAt(at) != c) ++at;
      grid->Invalidate();
      grid->UpdateWindow();  // the rows are laid out as they paint
      const CRect cell = shown->GetItemRect(row->GetItem(item));
      ASSERT_FALSE(cell.IsRectEmpty()) << "item " << item << " is not in view";
      const int slot = cell.Width() / all->GetCount();
      const LPARAM pt = MAKELPARAM(cell.left + slot * at + slot / 2, cell.CenterPoint().y);
      grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pt);
      grid->SendMessage(WM_LBUTTONUP, 0, pt);
      return;
    }
    XTP_REPORTRECORDITEM_ARGS args(grid, shown, col);
    args.pItem = row->GetItem(item);
    grid->EditItem(&args);
    grid->OnInplaceListChoice(c);
    grid->EndEditing(TRUE);
  }

  CHalpTestSource src_;
  int tsmc_ = 0, txf_ = 0, txfNext_ = 0, txo_ = 0, honHai_ = 0, hsbc_ = 0;
  std::unique_ptr<sim::BrokerageServer> server_;
  CFrameWnd* frame_ = nullptr;
  std::vector<CViewTradeM*> views_;
  std::vector<std::string> messages_;
};

// A stock, a credit, an odd-lot, a futures and an option row, each filled from its cells' lists
// and pickers (no typing: the quantity and the price are picked around the last deal), sent from
// the grid and read back from the books.
TEST_F(OrderGrid, EachKindOfRowIsFilledFromItsPickersAndReachesTheBooks) {
  src_.Deal(tsmc_, 93000, 58100, 1000);
  src_.Deal(txf_, 93000, 2200300, 10);
  src_.Deal(txo_, 93000, 12500, 10);
  auto* stocks = MakeView<CViewTradeM>();
  ASSERT_TRUE(stocks->LoadOrders(TopDown(stocks, {Bare("2330", 0, 'B'), Bare("2330", 0, 'B'), Bare("2330", 0, 'S')})));
  ASSERT_EQ(stocks->GetRowCount(), 3);
  ASSERT_TRUE(PumpUntil([&] { return stocks->GetRow(0)->QuotedLast() == 581.0; }));
  EXPECT_EQ(stocks->GetRow(0)->GetCellText(COrderEntryRec::kStkQuote), "0");
  stocks->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("2330.TW"));  // the stock manager's notice
  EXPECT_EQ(stocks->GetRow(0)->GetCellText(COrderEntryRec::kStkQuote), "581") << "the last deal in its column";
  // Rows are inserted in order; find them by their order's side and make the second one credit
  // and the sell an odd lot.
  COrderEntryRec *cash = stocks->GetRow(0), *margin = stocks->GetRow(1), *odd = stocks->GetRow(2);
  // The price pickers offer the books: the board's for board lots, the odd-lot book for odd lots.
  src_.Book(tsmc_, 58000, 10, 58300, 10);
  src_.OddBook(tsmc_, 57900, 10, 58200, 10);
  src_.Book(txf_, 2200100, 1, 2200300, 1);
  src_.Book(txo_, 12300, 1, 12500, 1);
  usertest::Pump();
  ASSERT_NO_FATAL_FAILURE(Choose(stocks, margin, COrderEntryRec::kStkCredit, 3));
  ASSERT_NO_FATAL_FAILURE(Choose(stocks, odd, COrderEntryRec::kStkMarket, 1));
  ASSERT_NO_FATAL_FAILURE(Choose(stocks, odd, COrderEntryRec::kStkSide, 'B'));
  ASSERT_NO_FATAL_FAILURE(Pick(stocks, cash, COrderEntryRec::kStkVolume, "2"));
  ASSERT_NO_FATAL_FAILURE(Pick(stocks, cash, COrderEntryRec::kStkPrice, "580.00"));
  ASSERT_NO_FATAL_FAILURE(Pick(stocks, margin, COrderEntryRec::kStkVolume, "3"));
  ASSERT_NO_FATAL_FAILURE(Pick(stocks, margin, COrderEntryRec::kStkPrice, "583.00"));
  ASSERT_NO_FATAL_FAILURE(Pick(stocks, odd, COrderEntryRec::kStkVolume, "50"));
  ASSERT_NO_FATAL_FAILURE(Pick(stocks, odd, COrderEntryRec::kStkPrice, "579.00"));
  EXPECT_EQ(cash->GetStatus(), "");
  EXPECT_EQ(odd->GetStatus(), "");
  EXPECT_EQ(stocks->SendChecked(), 3);
  auto books = server_->Ledger().Query("SELECT tt, ot, bs, qoriginal, price FROM orders ORDER BY oid", {});
  ASSERT_EQ(books.size(), 3u);
  const struct {
    const char *tt, *ot, *bs, *shares;
    double price;
  } want[] = {{"0", "0", "B", "2000", 580}, {"0", "3", "B", "3000", 583}, {"1", "0", "B", "50", 579}};
  for (size_t i = 0; i < books.size(); ++i) {
    EXPECT_EQ(books[i]["tt"], want[i].tt) << i;
    EXPECT_EQ(books[i]["ot"], want[i].ot) << i;
    EXPECT_EQ(books[i]["bs"], want[i].bs) << i;
    EXPECT_EQ(books[i]["qoriginal"], want[i].shares) << i;
    EXPECT_DOUBLE_EQ(std::atof(books[i]["price"].c_str()), want[i].price) << i;
  }
  EXPECT_EQ(stocks->GetRowCount(), 0) << "the sent rows leave the grid";

  EXPECT_FALSE(stocks->LoadOrders({Bare("TXFA7", 1, 'B')})) << "a futures row is the futures grid's";
  EXPECT_EQ(stocks->GetRowCount(), 0);

  auto* futures = MakeView<CViewTradeMFutOpt>();
  EXPECT_FALSE(futures->LoadOrders({Bare("2330", 0, 'B')})) << "and a stock row the stock grid's";
  COrder option = Bare("TXO22000A7", 2, 'S');
  ASSERT_TRUE(futures->LoadOrders(TopDown(futures, {Bare("TXFA7", 1, 'B'), option})));
  ASSERT_EQ(futures->GetRowCount(), 2);
  COrderEntryRec *fut = futures->GetRow(0), *opt = futures->GetRow(1);
  ASSERT_TRUE(PumpUntil([&] { return opt->QuotedLast() == 125.0; }));
  ASSERT_NO_FATAL_FAILURE(Choose(futures, opt, COrderEntryRec::kFoSide, 'B'));
  ASSERT_NO_FATAL_FAILURE(Choose(futures, fut, COrderEntryRec::kFoOffset, 1));
  ASSERT_NO_FATAL_FAILURE(Pick(futures, fut, COrderEntryRec::kFoVolume, "2"));
  ASSERT_NO_FATAL_FAILURE(Pick(futures, fut, COrderEntryRec::kFoPrice, "22001.00"));
  ASSERT_NO_FATAL_FAILURE(Pick(futures, opt, COrderEntryRec::kFoVolume, "5"));
  ASSERT_NO_FATAL_FAILURE(Pick(futures, opt, COrderEntryRec::kFoPrice, "123.00"));
  EXPECT_EQ(futures->SendChecked(), 2);
  books = server_->FuturesLedger().Query("SELECT product_type, comm, bs, qoriginal, price, offset FROM fut_orders ORDER BY oid", {});
  ASSERT_EQ(books.size(), 2u);
  EXPECT_EQ(books[0]["comm"], "TXFA7");
  EXPECT_EQ(books[0]["qoriginal"], "2");
  EXPECT_EQ(books[0]["offset"], "1");
  EXPECT_DOUBLE_EQ(std::atof(books[0]["price"].c_str()), 22001);
  EXPECT_EQ(books[1]["product_type"], "1");
  EXPECT_EQ(books[1]["bs"], "B");
  EXPECT_EQ(books[1]["qoriginal"], "5");
  EXPECT_DOUBLE_EQ(std::atof(books[1]["price"].c_str()), 123);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// An emerging-board row's broker: a choice of its list reaches the order; a text the list does
// not hold changes nothing.
TEST_F(OrderGrid, AnEmergingRowsBrokerChoiceReachesItsOrder) {
  auto* grid = MakeView<CViewTradeM>();
  COrder emerging = Bare("7781", 5, 'B');
  emerging.Broker = "9A00";
  emerging.Broker2 = "Main";
  COrderEntryRec row(new COrder(emerging), TRUE);
  EXPECT_FALSE(grid->ApplyCellEdit(&row, COrderEntryRec::kEmBroker)) << "a broker the list does not hold";
  EXPECT_EQ(row.GetOrder()->Broker, "9A00");
  row.GetItem(COrderEntryRec::kEmBroker)->OnEditChanged(nullptr, COrderUtil::ConvertBroker("", ""));
  EXPECT_TRUE(grid->ApplyCellEdit(&row, COrderEntryRec::kEmBroker));
  EXPECT_TRUE(row.GetOrder()->Broker.IsEmpty()) << "the empty broker chosen";
  EXPECT_TRUE(row.GetOrder()->Broker2.IsEmpty());
}

// A bad cell is named in its row with what the trader typed still in it, and no order leaves.
TEST_F(OrderGrid, ABadCellIsNamedInItsRowAndNothingLeaves) {
  auto* grid = MakeView<CViewTradeM>();
  COrder good = Bare("2330", 0, 'B');
  good.Vol = 1000;
  good.Price = 580;
  COrder unknown = good;
  unknown.ProdID = "9999";
  ASSERT_TRUE(grid->LoadOrders(TopDown(grid, {good, unknown})));
  COrderEntryRec* row = grid->GetRow(0);
  auto typed = [&](COrderEntryRec* r, int item, const char* text) {
    r->GetItem(item)->OnEditChanged(nullptr, text);
    EXPECT_TRUE(grid->ApplyCellEdit(r, item));
  };
  const struct {
    const char* what;
    int item;
    const char* text;
    UINT field;
  } cases[] = {
      {"a price off the tick", COrderEntryRec::kStkPrice, "575.5", kStrFieldPrice},
      {"no quantity", COrderEntryRec::kStkVolume, "0", kStrFieldQuantity},
      {"more lots than an order carries", COrderEntryRec::kStkVolume, "500", kStrFieldQuantity},
  };
  for (const auto& c : cases) {
    typed(row, c.item, c.text);
    EXPECT_EQ(row->GetStatus().Find(OrderEntryString(c.field)), 0) << c.what << ": " << row->GetStatus().GetString();
    EXPECT_EQ(row->GetCellText(c.item), c.text) << c.what << ": what was typed stays";
    EXPECT_EQ(grid->SendChecked(), 0) << c.what;
    typed(row, c.item, c.item == COrderEntryRec::kStkPrice ? "580" : "1");
  }
  // Not a whole lot: refused at once with the check's text, the cell shows the lots again.
  messages_.clear();
  row->GetItem(COrderEntryRec::kStkVolume)->OnEditChanged(nullptr, "2.5");
  EXPECT_FALSE(grid->ApplyCellEdit(row, COrderEntryRec::kStkVolume));
  EXPECT_EQ(row->GetOrder()->Vol, 1000);
  EXPECT_EQ(row->GetCellText(COrderEntryRec::kStkVolume), "1");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], COrderUtil::OrderCheckErrorString(-12, "", 999).GetString());
  EXPECT_TRUE(server_->Ledger().Query("SELECT * FROM orders", {}).empty());
  // Mended, the good row passes and the unknown symbol stops the send with its reason.
  EXPECT_EQ(grid->SendChecked(), 0);
  EXPECT_EQ(grid->GetRow(1)->GetStatus().Find(OrderEntryString(kStrFieldSymbol)), 0) << grid->GetRow(1)->GetStatus().GetString();
  EXPECT_TRUE(server_->Ledger().Query("SELECT * FROM orders", {}).empty());
  // Unchecked, it stays and the good row goes.
  grid->GetRow(1)->GetItem(COrderEntryRec::kCheck)->SetChecked(FALSE);
  EXPECT_EQ(grid->SendChecked(), 1);
  ASSERT_EQ(grid->GetRowCount(), 1);
  EXPECT_EQ(grid->GetRow(0)->GetOrder()->ProdID, "9999");
}

// A row's own buttons: send that row alone, delete it after asking.
TEST_F(OrderGrid, ARowsOwnButtonsSendItAloneOrDeleteIt) {
  auto* grid = MakeView<CViewTradeM>();
  COrder o = Bare("2330", 0, 'B');
  o.Vol = 1000;
  o.Price = 575;
  COrder p = o;
  p.Price = 576;
  ASSERT_TRUE(grid->LoadOrders(TopDown(grid, {o, p})));
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_TRUE(grid->RunRowButton(grid->GetRow(1), COrderEntryRec::kCmdSendRow));
  auto books = server_->Ledger().Query("SELECT price FROM orders", {});
  ASSERT_EQ(books.size(), 1u);
  EXPECT_DOUBLE_EQ(std::atof(books[0]["price"].c_str()), 576);
  ASSERT_EQ(grid->GetRowCount(), 1);
  int answer = IDNO;
  std::vector<std::string> asked;
  CViewTrade::SetMessageSink([&](CWnd*, const CString& text, UINT) {
    asked.push_back(text.GetString());
    return answer;
  });
  EXPECT_FALSE(grid->RunRowButton(grid->GetRow(0), COrderEntryRec::kCmdDeleteRow));
  EXPECT_EQ(grid->GetRowCount(), 1);
  // The Delete key on the focused row asks the same.
  grid->GetGrid()->FocusRecord(grid->GetRow(0));
  MSG key{grid->GetGrid()->GetSafeHwnd(), WM_KEYDOWN, VK_DELETE, 0, 0, {0, 0}};
  EXPECT_TRUE(grid->PreTranslateMessage(&key));
  EXPECT_EQ(grid->GetRowCount(), 1);
  answer = IDYES;
  EXPECT_TRUE(grid->PreTranslateMessage(&key));
  EXPECT_EQ(grid->GetRowCount(), 0);
  // The button and the key ask the grid's one delete question.
  ASSERT_EQ(asked.size(), 3u);
  for (const auto& text : asked) EXPECT_EQ(text, OrderEntryString(37463).GetString());
  ASSERT_TRUE(grid->LoadOrders({o}));
  EXPECT_TRUE(grid->RunRowButton(grid->GetRow(0), COrderEntryRec::kCmdDeleteRow));
  EXPECT_EQ(grid->GetRowCount(), 0);
  EXPECT_EQ(server_->Ledger().Query("SELECT * FROM orders", {}).size(), 1u);
}

}  // namespace

namespace {

// A pair of legs back at a limit is priced from both legs on their own sides: a combination
// whose legs trade on the same side at their sum, otherwise (and a spread always) at the second
// less the first; a leg without a price gives none.
TEST_F(OrderGrid, APairOfLegsBackAtALimitTakesBothLegsPrices) {
  auto* grid = MakeView<CViewTradeMFutOpt>();
  COrder pair = Bare("TXFA7", 3, 'B');
  pair.ProdID2 = "TXFB7";
  pair.QtyAry[5] = 'B';
  pair.TT = 8;
  pair.Vol = 1;
  pair.PT = 4;
  ASSERT_TRUE(grid->LoadOrders({pair}));
  // Before any deal each leg is priced at its reference (22000 and 22010).
  ASSERT_TRUE(PumpUntil([&] { return TwoLegFitPrice(3, "TXFA7", "TXFB7", 'B', 'B') != 0; }));
  const struct {
    int dealType, side1, side2;
    const char* second;
    double price;
  } cases[] = {{3, 'B', 'B', "TXFB7", 44010}, {3, 'S', 'S', "TXFB7", 44010}, {3, 'B', 'S', "TXFB7", 10},
               {6, 'B', 'B', "TXFB7", 10},     {1, 'B', 'S', "TXFB7", 0},     {3, 'B', 'B', "TXFC7", 0}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(TwoLegFitPrice(c.dealType, "TXFA7", c.second, c.side1, c.side2), c.price)
        << c.dealType << " " << static_cast<char>(c.side1) << static_cast<char>(c.side2) << " " << c.second;
  // The row set back from the market to a limit takes the pair's price.
  COrderEntryRec* row = grid->GetRow(0);
  ASSERT_NE(row, nullptr);
  auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(COrderEntryRec::kFoPrice));
  ASSERT_NE(price, nullptr);
  price->SetChoice(0);
  XTP_REPORTRECORDITEM_CLICKARGS args;
  args.pControl = grid->GetGrid();
  args.pRow = grid->GetGrid()->GetRows()->GetAt(0);
  args.pItem = price;
  EXPECT_EQ(grid->SendMessage(kMsgSpinChoiceChanged, reinterpret_cast<WPARAM>(&args), 0), 1);
  EXPECT_DOUBLE_EQ(row->GetOrder()->Price, 44010);
}

// A futures row set to the market: its time in force leaves ROD (IOC in its place) and its list
// offers IOC and FOK only; it reaches the books as a market order.
TEST_F(OrderGrid, AFuturesMarketRowKeepsToIocAndFok) {
  src_.Deal(txf_, 93000, 2200300, 10);
  auto* grid = MakeView<CViewTradeMFutOpt>();
  COrder o = Bare("TXFA7", 1, 'B');
  o.Vol = 1;
  o.Price = 22003;
  ASSERT_TRUE(grid->LoadOrders({o}));
  COrderEntryRec* row = grid->GetRow(0);
  auto choices = [&] {
    grid->PrepareCell(row, COrderEntryRec::kFoCond);
    std::vector<DWORD_PTR> out;
    CXTPReportRecordItemConstraints* list = grid->GetGrid()->GetColumns()->Find(COrderEntryRec::kFoCond)->GetEditOptions()->GetConstraints();
    for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetAt(i)->m_dwData);
    return out;
  };
  EXPECT_EQ(choices(), (std::vector<DWORD_PTR>{'R', 'I', 'F'}));
  auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(COrderEntryRec::kFoPrice));
  ASSERT_NE(price, nullptr);
  price->SetChoice(4);  // the market button, as its click leaves it before telling the view
  XTP_REPORTRECORDITEM_CLICKARGS args;
  args.pControl = grid->GetGrid();
  args.pRow = grid->GetGrid()->GetRows()->GetAt(0);
  args.pItem = price;
  EXPECT_EQ(grid->SendMessage(kMsgSpinChoiceChanged, reinterpret_cast<WPARAM>(&args), 0), 1);
  EXPECT_EQ(row->GetOrder()->PT, 4);
  EXPECT_EQ(row->GetOrder()->Cond, 'I');
  EXPECT_EQ(choices(), (std::vector<DWORD_PTR>{'I', 'F'}));
  EXPECT_EQ(row->GetStatus(), "") << row->GetStatus().GetString();
  // A limit again takes the book's price now (the last deal, the book being empty) and ROD.
  src_.Deal(txf_, 93001, 2200500, 1);
  usertest::Pump();
  price->SetChoice(0);
  EXPECT_EQ(grid->SendMessage(kMsgSpinChoiceChanged, reinterpret_cast<WPARAM>(&args), 0), 1);
  EXPECT_DOUBLE_EQ(row->GetOrder()->Price, 22005);
  EXPECT_EQ(row->GetOrder()->Cond, 'R');
  price->SetChoice(4);
  EXPECT_EQ(grid->SendMessage(kMsgSpinChoiceChanged, reinterpret_cast<WPARAM>(&args), 0), 1);
  EXPECT_EQ(grid->SendChecked(), 1);
  auto books = server_->FuturesLedger().Query("SELECT price_type, cond FROM fut_orders", {});
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0]["price_type"], "M");
  EXPECT_EQ(books[0]["cond"], "I");
}

// The account column shows only when there are two stock accounts or more to tell the rows apart.
TEST_F(OrderGrid, TheAccountColumnShowsOnlyWithAccountsToChooseFrom) {
  auto* grid = MakeView<CViewTradeM>();
  CXTPReportColumn* account = grid->GetGrid()->GetColumns()->Find(COrderEntryRec::kStkAccount);
  ASSERT_NE(account, nullptr);
  grid->SetTradeService("BRK", TRUE);
  EXPECT_FALSE(account->IsVisible()) << "one stock account (the futures one is another grid's)";
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  tradetest::AddCustomerAccount(ts, 1, "B01-A124");
  grid->SetTradeService("BRK", TRUE);
  EXPECT_TRUE(account->IsVisible());
  // An account of no particular market counts on the futures grid beside its futures account.
  auto* futures = MakeView<CViewTradeMFutOpt>();
  CXTPReportColumn* futAccount = futures->GetGrid()->GetColumns()->Find(COrderEntryRec::kFoAccount);
  ASSERT_NE(futAccount, nullptr);
  futures->SetTradeService("BRK", TRUE);
  EXPECT_FALSE(futAccount->IsVisible()) << "one futures account";
  tradetest::AddCustomerAccount(ts, 0, "A01-A125");
  ts->Release();
  futures->SetTradeService("BRK", TRUE);
  EXPECT_TRUE(futAccount->IsVisible());
}

}  // namespace

namespace {

// A row's market type changes the unit its count is in (odd shares, board lots), takes credit
// away from odd lots and the price from after-hours trading; a lost service takes the rows.
TEST_F(OrderGrid, TheMarketTypeChangesTheUnitCreditAndPriceOfARow) {
  auto* grid = MakeView<CViewTradeM>();
  COrder o = Bare("2330", 0, 'B');
  o.TT = 1;
  o.Vol = 600;
  o.Price = 580;
  ASSERT_TRUE(grid->LoadOrders({o}));
  COrderEntryRec* row = grid->GetRow(0);
  auto* market = dynamic_cast<CLombRecItemCombo*>(row->GetItem(COrderEntryRec::kStkMarket));
  auto* credit = dynamic_cast<CLombRecItemCombo*>(row->GetItem(COrderEntryRec::kStkCredit));
  auto* price = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(COrderEntryRec::kStkPrice));
  ASSERT_TRUE(market != nullptr && credit != nullptr && price != nullptr);
  const struct {
    int tt;
    int shares;
    const char* shown;
    BOOL creditOn, priceOn;
    double price;
  } steps[] = {
      {0, 499000, "499", TRUE, TRUE, 580},   // 600 odd shares become the most board lots
      {1, 499, "499", FALSE, TRUE, 580},     // and back: 499 shares
      {2, 499000, "499", TRUE, FALSE, 0},    // after-hours trading: lots, no price
      {0, 499000, "499", TRUE, TRUE, 580},   // a limit price again: the quote's (its reference)
  };
  for (const auto& s : steps) {
    market->SetValue(static_cast<UINT>(s.tt));
    ASSERT_TRUE(grid->ApplyCellEdit(row, COrderEntryRec::kStkMarket));
    EXPECT_EQ(row->GetOrder()->TT, s.tt);
    EXPECT_EQ(row->GetOrder()->Vol, s.shares) << s.tt;
    EXPECT_EQ(row->GetCellText(COrderEntryRec::kStkVolume), s.shown) << s.tt;
    EXPECT_EQ(credit->IsEnabled(), s.creditOn) << s.tt;
    EXPECT_EQ(price->IsEnabled(), s.priceOn) << s.tt;
    EXPECT_DOUBLE_EQ(row->GetOrder()->Price, s.price) << s.tt;
  }
  credit->SetValue(3);
  ASSERT_TRUE(grid->ApplyCellEdit(row, COrderEntryRec::kStkCredit));
  market->SetValue(1);
  ASSERT_TRUE(grid->ApplyCellEdit(row, COrderEntryRec::kStkMarket));
  EXPECT_EQ(row->GetOrder()->OT, 0) << "odd lots are for cash only";

  EXPECT_NE(StockMgr()->GetPoolStockKey("2330.TW"), nullptr) << "a row keeps its quote coming";
  grid->SetTradeService("BRK", FALSE);
  EXPECT_EQ(grid->GetRowCount(), 0) << "the rows of a lost service cannot be sent";
  EXPECT_EQ(StockMgr()->GetPoolStockKey("2330.TW"), nullptr) << "and a row gone gives its quote back";
  EXPECT_FALSE(grid->GetDlgItem(kMultiLoadId)->IsWindowEnabled()) << "no bucket files without the service";
  EXPECT_FALSE(grid->GetDlgItem(kMultiSaveId)->IsWindowEnabled());
  grid->SetTradeService("BRK", TRUE);
  EXPECT_EQ(grid->GetRowCount(), 0);
  EXPECT_TRUE(grid->GetDlgItem(kMultiLoadId)->IsWindowEnabled());
}

}  // namespace

namespace {

// With a quote, a row's steps follow the symbol's own ladder (an ETF's finer one) and stop at the
// day's limits; its price list ends there too.
TEST_F(OrderGrid, StepsFollowTheSymbolsOwnLadderAndStopAtTheLimits) {
  COrderEntryRec etfRow(new COrder(Bare("0050", 0, 'B')), TRUE), stockRow(new COrder(Bare("2317", 0, 'B')), TRUE);
  COrderEntryRec futRow(new COrder(Bare("TXFA7", 1, 'B')), TRUE);
  ASSERT_TRUE(PumpUntil([&] { return etfRow.QuotedLast() == 185.0 && futRow.QuotedLast() == 22000.0; }));
  const struct {
    const char* what;
    COrderEntryRec* row;
    int steps;
    double value, next;
  } cases[] = {
      {"an ETF price on its ladder stays", &etfRow, 0, 185.15, 185.15},
      {"an ETF steps by 0.05 above 50", &etfRow, 1, 185.15, 185.2},
      {"a stock at 185.15 is brought onto its 0.5 ladder", &stockRow, 0, 185.15, 185.0},
      {"a stock steps by 0.5", &stockRow, 1, 185, 185.5},
      {"not past the limit up", &stockRow, 3, 203, 203.5},
      {"nor below the limit down", &stockRow, -2, 167, 166.5},
      {"futures stop at the limit up", &futRow, 5, 24198, 24200},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.row->GetSpinValue(c.steps, 1, c.value), c.next) << c.what;
  // The price list: the limit up, the five asks from the highest, the five bids from the best,
  // the limit down and the reference, each once.
  src_.Book(honHai_, 18500, 10, 18550, 10);
  usertest::Pump();
  CLombPricePicker2 prices(nullptr, 0);
  const std::vector<CString> listed = Listed(stockRow, prices);
  const std::vector<CString> want = {"203.50", "185.70", "185.65", "185.60", "185.55", "185.50", "185.00",
                                     "184.95", "184.90", "184.85", "184.80", "166.50"};
  EXPECT_EQ(listed, want);
  EXPECT_TRUE(prices.GetUserData().empty()) << "the key has no price list";
  // Its price list, inside the limits and named by the information table, from the highest
  // price down, a later item before an earlier one of the same price, each price on the ladder.
  src_.DBRecords(honHai_, 2, {{0, {"A1", "186.00,1"}}, {0, {"A2", "186"}}, {0, {"A1", "210"}}, {0, {"ZZ", "190"}},
                              {0, {"A2", "180.1"}}, {0, {"A1", "160"}}, {0, {"A1", "0"}}});
  CStockKey::AddInfoData(2);
  CPtrArray* names = CStockKey::GetInfoArray(2);
  ASSERT_NE(names, nullptr);
  const char* const table[][2] = {{"A1", "Alpha"}, {"A2", "Beta"}};
  for (const auto& row : table) {
    auto* texts = new CStringArray;
    texts->Add(row[0]);
    texts->Add(row[1]);
    names->Add(texts);
  }
  const std::vector<CString> withList = Listed(stockRow, prices);
  CStockKey::RemoveInfoData(2);
  const std::vector<CString> rows = {"Beta;186.00", "Alpha;186.00", "Beta;180.00"};
  EXPECT_EQ(prices.GetUserData(), rows);
  // The list follows the book, each price once, shown with its name.
  std::vector<CString> listedWant = want;
  listedWant.insert(listedWant.end(), {"Beta 186.00", "Beta 180.00"});
  EXPECT_EQ(withList, listedWant);
}

}  // namespace

namespace {

void Click(CWnd* view, UINT id) {
  CWnd* button = view->GetDlgItem(static_cast<int>(id));
  ASSERT_NE(button, nullptr) << id;
  view->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
}

// The price-for-all button: a buy row takes the day's limit up as its price, a sell row the limit
// down, an after-hours row (no price to give) stays as it was; a row reaches the books at its
// price. The futures grid's makes every row a market order that does not stay for the day.
TEST_F(OrderGrid, ThePriceForAllButtonGivesEachRowItsSidesLimitOrTheMarket) {
  auto* grid = MakeView<CViewTradeM>();
  ASSERT_TRUE(grid->IsSidePriceShown());
  EXPECT_TRUE(grid->GetDlgItem(kMultiSidePriceId)->IsWindowVisible());
  COrder buy = Bare("2330", 0, 'B');
  buy.Vol = 1000;
  buy.Price = 580;
  COrder sell = buy, after = buy;
  sell.BS = 'S';
  after.TT = 2;
  after.Price = 0;
  ASSERT_TRUE(grid->LoadOrders(TopDown(grid, {buy, sell, after})));
  ASSERT_TRUE(PumpUntil([&] { return grid->GetRow(0)->QuotedLast() == 580.0; }));
  ASSERT_NO_FATAL_FAILURE(Click(grid, kMultiSidePriceId));
  const struct {
    int row;
    double price;
  } want[] = {{0, 638}, {1, 522}, {2, 0}};
  for (const auto& w : want) {
    EXPECT_DOUBLE_EQ(grid->GetRow(w.row)->GetOrder()->Price, w.price) << w.row;
    EXPECT_EQ(grid->GetRow(w.row)->GetOrder()->PT, 0) << w.row;
  }
  EXPECT_NE(grid->GetRow(0)->GetCellText(COrderEntryRec::kStkPrice).Find("638"), -1);
  EXPECT_EQ(grid->GetRow(0)->GetStatus(), "") << grid->GetRow(0)->GetStatus().GetString();
  // The buy row reaches the books at the limit up (the account holds no stock to sell).
  EXPECT_TRUE(grid->RunRowButton(grid->GetRow(0), COrderEntryRec::kCmdSendRow)) << grid->GetRow(0)->GetStatus().GetString();
  auto books = server_->Ledger().Query("SELECT bs, price FROM orders", {});
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0]["bs"], "B");
  EXPECT_DOUBLE_EQ(std::atof(books[0]["price"].c_str()), 638);

  auto* futures = MakeView<CViewTradeMFutOpt>();
  COrder fut = Bare("TXFA7", 1, 'B');
  fut.Vol = 1;
  fut.Price = 22003;
  ASSERT_TRUE(futures->LoadOrders({fut}));
  ASSERT_NO_FATAL_FAILURE(Click(futures, kMultiSidePriceId));
  EXPECT_EQ(futures->GetRow(0)->GetOrder()->PT, 4);
  EXPECT_EQ(futures->GetRow(0)->GetOrder()->Cond, 'I');
  EXPECT_EQ(futures->SendChecked(), 1);
  auto futBooks = server_->FuturesLedger().Query("SELECT price_type, cond FROM fut_orders", {});
  ASSERT_EQ(futBooks.size(), 1u);
  EXPECT_EQ(futBooks[0]["price_type"], "M");
  EXPECT_EQ(futBooks[0]["cond"], "I");
}

// The Hong Kong grid lays its rows out as the stock grid does, on the bar's Hong Kong form. Its
// button puts every row at the market without a price; a row set back to a limit takes the price
// that trades against the book now: the ask for a buy, the bid for a sell, else the reference.
TEST_F(OrderGrid, HongKongRowsGoToTheMarketAndBackToTheBooksPrice) {
  auto* grid = MakeView<CViewHKTradeM>();
  auto* stocks = MakeView<CViewTradeM>();
  EXPECT_EQ(6, grid->GetTradeBar().GetTrade());
  ASSERT_EQ(stocks->GetGrid()->GetColumns()->GetCount(), grid->GetGrid()->GetColumns()->GetCount());
  COrder buy = Bare("0005", 4, 'B');
  buy.Vol = 400;
  buy.Price = 60;
  COrder sell = buy;
  sell.BS = 'S';
  ASSERT_TRUE(grid->LoadOrders(TopDown(grid, {buy, sell})));
  ASSERT_EQ(2, grid->GetRowCount());
  ASSERT_TRUE(PumpUntil([&] { return grid->GetRow(0)->QuotedLast() > 0; }));
  auto priceCell = [&](int row) {
    return dynamic_cast<CLombRecItemComboSpinButton*>(grid->GetRow(row)->GetItem(COrderEntryRec::kStkPrice));
  };
  ASSERT_NE(priceCell(0), nullptr);

  EXPECT_EQ(2, grid->PriceAllRows());
  for (int row : {0, 1}) {
    EXPECT_EQ(4, grid->GetRow(row)->GetOrder()->PT) << row;
    EXPECT_EQ(0.0, grid->GetRow(row)->GetOrder()->Price) << row;
    EXPECT_EQ(4, priceCell(row)->GetChoice()) << row;
  }

  // Without a book both sides fall back to the reference; with one, each side takes its own.
  const struct {
    bool book;
    int row;
    double price;
  } cases[] = {{false, 0, 62.0}, {false, 1, 62.0}, {true, 0, 62.5}, {true, 1, 62.4}};
  for (const auto& c : cases) {
    if (c.book) {
      src_.Book(hsbc_, 6240, 10, 6250, 10);
      ASSERT_TRUE(PumpUntil([&] {
        double price = 0;
        return CalcPricePT4HK(StockMgr()->GetPoolStockKey("0005.hk"), &price, TRUE) && price == 62.5;
      }));
    }
    COrderEntryRec* row = grid->GetRow(c.row);
    ASSERT_TRUE(grid->SetHKMarketPrice(row, FALSE));
    EXPECT_EQ(0, row->GetOrder()->PT) << c.row;
    EXPECT_DOUBLE_EQ(c.price, row->GetOrder()->Price) << c.book << " " << c.row;
    EXPECT_DOUBLE_EQ(c.price, priceCell(c.row)->GetValue()) << c.row;
    EXPECT_EQ(0, priceCell(c.row)->GetChoice()) << c.row;
  }
  double none = 1;
  EXPECT_FALSE(CalcPricePT4HK(nullptr, &none, TRUE));
  EXPECT_EQ(0.0, none);
  EXPECT_FALSE(stocks->SetHKMarketPrice(nullptr, TRUE));
}

// The order grids' columns carry their captions and widths.
TEST_F(OrderGrid, TheGridsColumnsHaveTheirCaptionsAndWidths) {
  struct Column {
    int item;
    UINT caption;
    int width;
  };
  const std::vector<Column> stock = {
      {COrderEntryRec::kStkCheck, 37500, 36},   {COrderEntryRec::kStkLead, 37508, 38},   {COrderEntryRec::kStkAccount, 37502, 170},
      {COrderEntryRec::kStkMarket, 37517, 80},  {COrderEntryRec::kStkCredit, 37503, 80}, {COrderEntryRec::kStkSide, 37504, 100},
      {COrderEntryRec::kStkKind, 37510, 96},    {COrderEntryRec::kStkSymbol, 37505, 180}, {COrderEntryRec::kStkQuote, 37519, 64},
      {COrderEntryRec::kStkVolume, 37506, 96},  {COrderEntryRec::kStkPrice, 37520, 204}, {COrderEntryRec::kStkExtra, 37511, 64},
      {COrderEntryRec::kStkMarketOrder, 37516, 80}, {COrderEntryRec::kStkTail, 37518, 38}};
  const std::vector<Column> futures = {
      {COrderEntryRec::kFoCheck, 37500, 36},   {COrderEntryRec::kFoLead, 37508, 38},   {COrderEntryRec::kFoAccount, 37502, 170},
      {COrderEntryRec::kFoSide, 37504, 100},   {COrderEntryRec::kFoSymbol, 37515, 216}, {COrderEntryRec::kFoQuote, 37519, 64},
      {COrderEntryRec::kFoVolume, 37512, 96},  {COrderEntryRec::kFoPrice, 37520, 164}, {COrderEntryRec::kFoOffset, 37513, 70},
      {COrderEntryRec::kFoCond, 37514, 60}};
  const auto check = [](CViewTradeM* view, const std::vector<Column>& columns) {
    ASSERT_NE(view, nullptr);
    for (const Column& c : columns) {
      CXTPReportColumn* col = view->GetGrid()->GetColumns()->Find(c.item);
      ASSERT_NE(col, nullptr) << c.item;
      CString text;
      text.LoadString(c.caption);
      EXPECT_FALSE(text.IsEmpty()) << c.caption;
      EXPECT_EQ(std::string(text.GetString()), std::string(col->GetCaption().GetString())) << c.item;
      EXPECT_EQ(c.width, col->GetWidth()) << c.item;
    }
  };
  CViewTradeM* stocks = MakeView<CViewTradeM>();
  check(stocks, stock);
  EXPECT_EQ(stocks->GetGrid()->GetColumns()->GetCount(), 14) << "the fourteen columns, the send button's last";
  EXPECT_EQ(stocks->GetGrid()->GetColumns()->Find(COrderEntryRec::kStkStatus), nullptr);
  // The text columns of the stock grid are centred, its numbers right-aligned.
  for (const auto& [item, align] : std::vector<std::pair<int, int>>{{COrderEntryRec::kStkAccount, DT_CENTER},
                                                                    {COrderEntryRec::kStkSymbol, DT_CENTER},
                                                                    {COrderEntryRec::kStkKind, DT_CENTER},
                                                                    {COrderEntryRec::kStkQuote, DT_RIGHT},
                                                                    {COrderEntryRec::kStkVolume, DT_RIGHT},
                                                                    {COrderEntryRec::kStkPrice, DT_RIGHT}})
    EXPECT_EQ(stocks->GetGrid()->GetColumns()->Find(item)->GetAlignment() & (DT_CENTER | DT_RIGHT), align) << item;
  check(MakeView<CViewTradeMFutOpt>(), futures);
  using Emerge = CEmergeOrderEntryRec;
  check(MakeView<CViewTradeMEmerge>(),
        {{Emerge::kCheck, 37500, 36}, {Emerge::kAccount, 37502, 170}, {Emerge::kMarket, 37517, 80}, {Emerge::kCredit, 37503, 80},
         {Emerge::kSide, 37504, 100}, {Emerge::kSymbol, 37505, 180}, {Emerge::kLast, 37519, 64}, {Emerge::kVolume, 59107, 170},
         {Emerge::kPrice, 37520, 110}, {Emerge::kNote, 61017, 240}});
  using Quil = CStockQuilTradeRec;
  check(MakeView<CViewQuilTradeM>(),
        {{Quil::kCheck, 37500, 36}, {Quil::kButtons, 37508, 76}, {Quil::kAccount, 37502, 170}, {Quil::kOrderType, 37503, 80},
         {Quil::kSide, 37504, 100}, {Quil::kKind, 37510, 96}, {Quil::kSymbol, 37505, 180}, {Quil::kQuote, 37509, 64},
         {Quil::kVolume, 37506, 110}, {Quil::kPrice, 37507, 100}, {Quil::kExtra, 37511, 64}, {Quil::kMarket, 37516, 80}});
}

// The grid's view paints the trade colours' gradient from left to right behind its buttons.
TEST_F(OrderGrid, TheViewPaintsTheTradeGradientFromLeftToRight) {
  ASSERT_NE(GetColor(6), GetColor(4)) << "the gradient's ends must differ for the test to tell";
  CViewTradeM* view = MakeView<CViewTradeM>();
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 200, 40);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  view->PaintBackground(CDC::FromHandle(mem), CRect(0, 0, 200, 40));
  EXPECT_EQ(::GetPixel(mem, 0, 20), GetColor(6));
  EXPECT_EQ(::GetPixel(mem, 199, 20), GetColor(4));
  EXPECT_EQ(::GetPixel(mem, 100, 0), ::GetPixel(mem, 100, 39)) << "the same colour down a column";
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  // The keep-rows box stands on the gradient in the gradient's colour at its middle, not in the
  // dialog face.
  CRect client, box;
  view->GetClientRect(&client);
  view->ExcludeFooter(client);
  CWnd* keep = view->GetDlgItem(kMultiKeepId);
  ASSERT_NE(keep, nullptr);
  keep->GetWindowRect(&box);
  view->ScreenToClient(&box);
  HBITMAP whole = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  old = ::SelectObject(mem, whole);
  view->PaintBackground(CDC::FromHandle(mem), client);
  const COLORREF under = ::GetPixel(mem, box.CenterPoint().x, box.CenterPoint().y);
  ::SelectObject(mem, old);
  ::DeleteObject(whole);
  auto* brush = reinterpret_cast<HBRUSH>(
      view->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(keep->GetSafeHwnd())));
  ASSERT_NE(brush, nullptr);
  LOGBRUSH lb{};
  ASSERT_NE(::GetObject(brush, sizeof lb, &lb), 0);
  for (int shift : {0, 8, 16})
    EXPECT_LE(std::abs(static_cast<int>((lb.lbColor >> shift) & 0xFF) - static_cast<int>((under >> shift) & 0xFF)), 2)
        << std::hex << lb.lbColor << " over " << under;
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}

// After-hours trading has no price column and no price-for-all button; the stock grid shows no
// Hong Kong columns; set back, the trade type brings them again and the buttons close the gap.
TEST_F(OrderGrid, TheTradeTypeHidesThePriceAndTheButtonForAfterHours) {
  auto* grid = MakeView<CViewTradeM>();
  CXTPReportColumns* cols = grid->GetGrid()->GetColumns();
  auto shown = [&](int item) { return cols->Find(item)->IsVisible() != FALSE; };
  auto left = [&](UINT id) {
    CRect rc;
    grid->GetDlgItem(static_cast<int>(id))->GetWindowRect(&rc);
    return rc.left;
  };
  for (int item : {COrderEntryRec::kStkKind, COrderEntryRec::kStkExtra, COrderEntryRec::kStkMarketOrder})
    EXPECT_FALSE(shown(item)) << item;
  EXPECT_TRUE(shown(COrderEntryRec::kStkMarket));
  const long sendWithButton = left(kMultiSendId);
  grid->SetTradeType(2);
  EXPECT_FALSE(shown(COrderEntryRec::kStkPrice));
  EXPECT_FALSE(grid->IsSidePriceShown());
  EXPECT_FALSE(grid->GetDlgItem(kMultiSidePriceId)->IsWindowVisible());
  EXPECT_FALSE(grid->GetDlgItem(kMultiSidePriceId)->IsWindowEnabled());
  EXPECT_LT(left(kMultiSendId), sendWithButton) << "the send button takes the hidden button's place";
  grid->SetTradeType(0);
  EXPECT_TRUE(shown(COrderEntryRec::kStkPrice));
  EXPECT_TRUE(grid->GetDlgItem(kMultiSidePriceId)->IsWindowEnabled());
  EXPECT_EQ(left(kMultiSendId), sendWithButton);
  // Trading Hong Kong stocks: no market or credit types, the exchange and currency instead; no
  // market-order check while the service's defaults offer no market orders.
  grid->GetTradeBar().SetTrade(6);
  grid->SetTradeType(0);
  const struct {
    int item;
    bool shown;
  } hk[] = {{COrderEntryRec::kStkMarket, false}, {COrderEntryRec::kStkCredit, false}, {COrderEntryRec::kStkKind, true},
            {COrderEntryRec::kStkExtra, true},   {COrderEntryRec::kStkMarketOrder, false}};
  for (const auto& c : hk) EXPECT_EQ(shown(c.item), c.shown) << c.item;
  EXPECT_TRUE(grid->IsSidePriceShown());
}

// Space on the focused row checks and unchecks it (the grid's key notice): only the checked row
// goes with the view's send; Delete asks, then removes the row.
TEST_F(OrderGrid, SpaceChecksTheFocusedRowAndDeleteRemovesItAfterAsking) {
  auto* grid = MakeView<CViewTradeM>();
  COrder o = Bare("2330", 0, 'B');
  o.Vol = 1000;
  o.Price = 575;
  COrder p = o;
  p.Price = 576;
  ASSERT_TRUE(grid->LoadOrders(TopDown(grid, {o, p})));
  CLombReportCtrl* ctl = grid->GetGrid();
  ctl->SetFocus();
  ctl->FocusRecord(grid->GetRow(0));
  auto press = [&](UINT vk) {
    ctl->SendMessage(WM_KEYDOWN, vk, 0);
    if (vk == VK_SPACE) ctl->SendMessage(WM_CHAR, ' ', 0);  // the character the key makes
  };
  ctl->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_FALSE(grid->GetRow(0)->IsRowChecked()) << "the key itself toggles the row";
  ctl->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(grid->GetRow(0)->IsRowChecked());
  press(VK_SPACE);
  EXPECT_FALSE(grid->GetRow(0)->IsRowChecked()) << "one toggle, not one for the key and one for its character";
  EXPECT_TRUE(grid->GetRow(1)->IsRowChecked());
  EXPECT_EQ(grid->SendChecked(), 1);
  auto books = server_->Ledger().Query("SELECT price FROM orders", {});
  ASSERT_EQ(books.size(), 1u);
  EXPECT_DOUBLE_EQ(std::atof(books[0]["price"].c_str()), 576);
  ASSERT_EQ(grid->GetRowCount(), 1);
  ctl->FocusRecord(grid->GetRow(0));
  press(VK_SPACE);
  EXPECT_TRUE(grid->GetRow(0)->IsRowChecked());
  int answer = IDNO;
  CViewTrade::SetMessageSink([&answer](CWnd*, const CString&, UINT) { return answer; });
  press(VK_DELETE);
  EXPECT_EQ(grid->GetRowCount(), 1);
  answer = IDYES;
  press(VK_DELETE);
  EXPECT_EQ(grid->GetRowCount(), 0);
}

// The delete button removes the checked rows only once the customer agrees; with none checked it
// says so.
TEST_F(OrderGrid, TheDeleteButtonAsksBeforeRemovingTheCheckedRows) {
  auto* grid = MakeView<CViewTradeM>();
  COrder o = Bare("2330", 0, 'B');
  o.Vol = 1000;
  o.Price = 575;
  ASSERT_TRUE(grid->LoadOrders({o, o}));
  int answer = IDNO;
  std::vector<std::string> asked;
  std::vector<UINT> types;
  CViewTrade::SetMessageSink([&](CWnd*, const CString& text, UINT type) {
    asked.push_back(text.GetString());
    types.push_back(type);
    return answer;
  });
  const struct {
    bool checkFirst;
    int answer;
    const char* question;
    int removed, left;
  } cases[] = {
      {false, IDYES, nullptr, 0, 2},  // none checked: said, nothing asked
      {true, IDNO, "ask", 0, 2},
      {true, IDYES, "ask", 1, 1},
  };
  // Both boxes stay on top of the grid the user works in.
  const UINT said = MB_OK | MB_TOPMOST, question = MB_YESNO | MB_ICONQUESTION | MB_TOPMOST;
  for (const auto& c : cases) {
    grid->UncheckAll();
    if (c.checkFirst) grid->GetRow(0)->GetItem(COrderEntryRec::kCheck)->SetChecked(TRUE);
    answer = c.answer;
    asked.clear();
    types.clear();
    EXPECT_EQ(grid->DeleteChecked(), c.removed);
    EXPECT_EQ(grid->GetRowCount(), c.left);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], OrderEntryString(c.question ? 37463 : 37462).GetString());
    EXPECT_EQ(types[0], c.question ? question : said);
  }
}

// Each refused send writes one line of the program log with the check's tag and the reason the
// row shows; a send with no row checked says so and logs CHECK_SEL.
TEST_F(OrderGrid, EachRefusedSendIsLoggedWithItsCheck) {
  const char* tmp = getenv("TMPDIR");
  std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gridlog.XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  CGoxLog log;
  ASSERT_TRUE(log.Open(dir.c_str(), "Gox", "Test", FALSE, TRUE));
  CGoxLogMgr::Init(&log);
  auto* grid = MakeView<CViewTradeM>();
  EXPECT_EQ(grid->SendChecked(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], OrderEntryString(kStrNoRowChecked).GetString());
  COrder noSide = Bare("2330", 0, 0), noPrice = Bare("2330", 0, 'B'), noVolume = Bare("2330", 0, 'S');
  noSide.Vol = noPrice.Vol = 1000;
  noSide.Price = noVolume.Price = 580;
  ASSERT_TRUE(grid->LoadOrders(TopDown(grid, {noSide, noPrice, noVolume})));
  // Each send stops at the first refused row, says why and focuses it; unchecked, the next one
  // refuses the send.
  const UINT reasons[] = {kStrSendNeedsSide, kStrSendNeedsPrice, kStrSendNeedsVolume};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(grid->SendChecked(), 0);
    EXPECT_EQ(grid->GetRow(i)->GetStatus(), OrderEntryString(reasons[i])) << i;
    ASSERT_NE(grid->GetGrid()->GetFocusedRow(), nullptr);
    EXPECT_EQ(grid->GetGrid()->GetFocusedRow()->GetRecord(), grid->GetRow(i)) << "the first refused row is focused";
    ASSERT_EQ(messages_.size(), 2u + static_cast<size_t>(i));
    EXPECT_EQ(messages_.back(), grid->GetRow(i)->GetStatus().GetString());
    grid->GetRow(i)->GetItem(COrderEntryRec::kCheck)->SetChecked(FALSE);
  }
  EXPECT_EQ(grid->SendChecked(), 0);
  EXPECT_EQ(messages_.size(), 5u);
  // A service that does not trade now sends none of the rows, says so and logs CHECK_STOP.
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  ts->SetState(0);
  ts->Release();
  grid->CheckAll();
  EXPECT_EQ(grid->SendChecked(), 0);
  ASSERT_EQ(messages_.size(), 6u);
  EXPECT_EQ(messages_[5], OrderEntryString(kStrTradingStopped).GetString());
  EXPECT_TRUE(server_->Ledger().Query("SELECT oid FROM orders", {}).empty());
  CGoxLogMgr::Init(nullptr);
  std::stringstream text;
  text << std::ifstream(log.GetFilePath()).rdbuf();
  const std::string s = text.str();
  const std::string sel = "[CViewTradeM] CHECK_SEL: " + std::string(OrderEntryString(kStrNoRowChecked).GetString());
  const std::string lines[] = {
      sel,
      "[CViewTradeM] CHECK_BS: " + std::string(grid->GetRow(0)->GetStatus().GetString()),
      "[CViewTradeM] CHECK_PRICE: " + std::string(grid->GetRow(1)->GetStatus().GetString()),
      "[CViewTradeM] CHECK_VOL: " + std::string(grid->GetRow(2)->GetStatus().GetString()),
      sel,
      "[CViewTradeM] CHECK_STOP: " + std::string(OrderEntryString(kStrTradingStopped).GetString()),
  };
  size_t at = 0;
  for (const std::string& line : lines) {
    at = s.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << s;
    at += line.size();
  }
  (void)std::system(("rm -rf '" + dir + "'").c_str());
}

// Orders handed over together: one its check refuses is left out, and one whose row the grid
// cannot make ends the list there, with the rows made so far kept.
TEST_F(OrderGrid, HandedOverOrdersStopAtTheFirstRowTheGridCannotMake) {
  auto* grid = MakeView<CViewTradeM>();
  int answer = IDNO;
  CViewTrade::SetMessageSink([&answer](CWnd*, const CString&, UINT) { return answer; });
  COrder good = Bare("2330", 0, 'B');
  good.Vol = 1000;
  good.Price = 580;
  COrder refused = good, futures = Bare("TXFA7", 1, 'B'), last = good;
  refused.Vol = 0;
  futures.Vol = 1;
  futures.Price = 22000;
  last.ProdID = "2317";
  last.Price = 185;
  CPtrArray orders;
  for (COrder* o : {&good, &refused, &futures, &last}) orders.Add(o);
  EXPECT_EQ(grid->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(kTradeBarAddOrders), reinterpret_cast<LPARAM>(&orders)), 0);
  ASSERT_EQ(grid->GetRowCount(), 1) << "the refused order left out, the list ended at the futures order";
  EXPECT_EQ(grid->GetRow(0)->GetOrder()->ProdID, "2330");
  orders.RemoveAt(2);
  answer = IDYES;  // the refused order is taken when the customer says so
  CXTPReportColumns* columns = grid->GetGrid()->GetColumns();
  columns->GetSortOrder()->Add(columns->Find(COrderEntryRec::kStkSymbol));
  EXPECT_EQ(grid->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(kTradeBarAddOrders), reinterpret_cast<LPARAM>(&orders)), 1);
  EXPECT_EQ(grid->GetRowCount(), 4);
  EXPECT_EQ(columns->GetSortOrder()->GetCount(), 0) << "the rows stand as they came in";
  CViewTrade::SetMessageSink(nullptr);
}

// Each handed order, from the bar or from another window, stands on top of the rows before it,
// in the stock grid as in the futures grid.
TEST_F(OrderGrid, AHandedOrderStandsOnTopOfTheRowsBeforeIt) {
  struct Case {
    const char* name;
    std::function<CViewTradeM*()> make;
    const char* symbol;
    int dealType;
    double price;
    int unit;
  } cases[] = {
      {"stock", [this] { return MakeView<CViewTradeM>(); }, "2330", 0, 580, 1000},
      {"futures", [this] { return MakeView<CViewTradeMFutOpt>(); }, "TXFA7", 1, 22000, 1},
  };
  for (const Case& c : cases) {
    CViewTradeM* grid = c.make();
    auto order = [&c](int lots) {
      COrder o = Bare(c.symbol, c.dealType, 'B');
      o.Vol = lots * c.unit;
      o.Price = c.price;
      return o;
    };
    // The rows are told apart by their lots: 1 and 2 handed by another window, 3 from the bar.
    ASSERT_TRUE(grid->LoadOrders({order(1), order(2)})) << c.name;
    CPtrArray fromBar;
    COrder third = order(3);
    fromBar.Add(&third);
    EXPECT_EQ(grid->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(kTradeBarAddOrders), reinterpret_cast<LPARAM>(&fromBar)), 1)
        << c.name;
    ASSERT_EQ(grid->GetRowCount(), 3) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grid->GetRow(i)->GetOrder()->Vol, (3 - i) * c.unit) << c.name << " row " << i;
  }
}

// The view's settings keep its rows, in their order, and the keep-rows box: a new view of the same
// grid reads them back; a grid of another kind leaves rows it does not take.
TEST_F(OrderGrid, TheViewsSettingsKeepItsRowsInTheirOrderAndTheKeepBox) {
  COrder first = Bare("2330", 0, 'B'), second = Bare("2317", 0, 'S');
  first.Vol = 2000;
  first.Price = 580;
  second.Vol = 1000;
  second.Price = 185;
  COrder near = Bare("TXFA7", 1, 'B'), far = Bare("TXFB7", 1, 'S');
  near.Vol = far.Vol = 1;
  near.Price = 22000;
  far.Price = 22010;
  struct Case {
    const char* name;
    std::function<CViewTradeM*()> make, makeOther;
    std::vector<COrder> orders;
  } cases[] = {
      {"stock", [this] { return MakeView<CViewTradeM>(); }, [this] { return MakeView<CViewTradeMFutOpt>(); }, {first, second}},
      {"futures", [this] { return MakeView<CViewTradeMFutOpt>(); }, [this] { return MakeView<CViewTradeM>(); }, {near, far}},
  };
  for (const Case& c : cases) {
    CViewTradeM* view = c.make();
    ASSERT_TRUE(view->LoadOrders(TopDown(view, c.orders))) << c.name;
    ASSERT_EQ(view->GetRowCount(), 2) << c.name;
    view->SetKeepRows(TRUE);
    CXTPPropExchangeXMLNode store(FALSE, nullptr, "View-1");
    view->DoPropExchange(&store);
    const CString xml = store.GetXML();
    EXPECT_NE(xml.Find("KeepOrder"), -1) << xml.GetString();

    CXTPPropExchangeXMLNode load(TRUE, nullptr, "View-1");
    ASSERT_TRUE(load.LoadFromString(xml)) << c.name;
    CViewTradeM* again = c.make();
    ASSERT_EQ(again->IsDlgButtonChecked(kMultiKeepId), 0u);
    again->DoPropExchange(&load);
    ASSERT_EQ(again->GetRowCount(), 2) << c.name << ": " << xml.GetString();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(again->GetRow(i)->GetOrder()->ProdID, c.orders[i].ProdID) << c.name << " row " << i;
      EXPECT_EQ(again->GetRow(i)->GetOrder()->Vol, c.orders[i].Vol) << c.name << " row " << i;
      EXPECT_EQ(again->GetRow(i)->GetOrder()->AccDeal, view->GetRow(i)->GetOrder()->AccDeal) << c.name;
    }
    EXPECT_EQ(again->IsDlgButtonChecked(kMultiKeepId), 1u) << c.name;
    // Stored again, the section holds the rows once.
    CXTPPropExchangeXMLNode twice(FALSE, nullptr, "View-1");
    again->DoPropExchange(&twice);
    int orders = 0;
    for (int at = twice.GetXML().Find("<Order>"); at != -1; at = twice.GetXML().Find("<Order>", at + 1)) ++orders;
    EXPECT_EQ(orders, 2) << c.name << ": " << twice.GetXML().GetString();

    CXTPPropExchangeXMLNode other(TRUE, nullptr, "View-1");
    ASSERT_TRUE(other.LoadFromString(xml));
    CViewTradeM* foreign = c.makeOther();
    foreign->DoPropExchange(&other);
    EXPECT_EQ(foreign->GetRowCount(), 0) << c.name << ": rows of another kind";
  }
  EXPECT_TRUE(messages_.empty());
}

}  // namespace

namespace {

// A row's order is completed as the views complete an order before it is shown and sent: a name
// from the quotes where it has none, its exchange and market, the price decimals of its market.
TEST_F(OrderGrid, ARowsOrderIsCompletedBeforeItShows) {
  auto* stocks = MakeView<CViewTradeM>();
  COrder o = Bare("2330", 0, 'B');
  o.TSID = "BRK";
  ASSERT_TRUE(stocks->LoadOrders({o}));
  const COrder& row = *stocks->GetRow(0)->GetOrder();
  EXPECT_EQ(row.ProdName, "TSMC");
  EXPECT_EQ(row.PriceDecimals, 2);
  auto* futures = MakeView<CViewTradeMFutOpt>();
  COrder f = Bare("TXFA7", 1, 'B');
  f.TSID = "BRK";
  f.PriceDecimals = 1;
  ASSERT_TRUE(futures->LoadOrders({f}));
  EXPECT_EQ(futures->GetRow(0)->GetOrder()->PriceDecimals, 1) << "decimals it has stay";
  EXPECT_EQ(futures->GetRow(0)->GetOrder()->PriceDecimals2, 4);
}

}  // namespace

namespace {

// The screen point at the middle of a window.
POINT Middle(CWnd* w) {
  CRect r;
  w->GetWindowRect(&r);
  return POINT{r.CenterPoint().x, r.CenterPoint().y};
}

CString Text(CWnd* w) {
  CString s;
  w->GetWindowText(s);
  return s;
}

// Serves the thread's messages as the program's loop does: each goes through the windows'
// pre-translation first (the form's Tab) up to the top-level window.
void PumpAsTheProgram(HWND top) {
  MSG msg;
  for (int i = 0; i < 64; ++i) {
    int served = 0;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ++served;
      if (CWnd::WalkPreTranslateTree(top, &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    if (served == 0) break;
  }
}

}  // namespace

// The bar above the grid as the user drives it: a symbol typed and Tab gives its reference
// price, which the price typed at once replaces; a click into the price box does the same;
// another symbol takes its own reference, so the bar's order is a row at a price of that stock.
// A row's price or quantity cell opens its drop-down with one click, and from the keyboard
// with F4.
TEST_F(OrderGrid, TheBarsPriceFollowsItsSymbolAndARowsCellOpensItsPickerAtOnce) {
  auto* view = MakeView<CViewTradeM>();
  CTradeBarStock* form = view->GetTradeBar().GetActiveTradeDlg();
  ASSERT_NE(form, nullptr);
  CWnd* symbol = form->GetDlgItem(CTradeBarStock::kIdSymbol);
  CWnd* price = form->GetDlgItem(CTradeBarStock::kIdPrice);
  ASSERT_TRUE(symbol != nullptr && price != nullptr);
  const HWND top = frame_->GetSafeHwnd();
  auto key = [&](UINT vk) {
    HeadlessKeyPress(vk);
    PumpAsTheProgram(top);
  };
  auto type = [&](const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
      const char one[2] = {*c, '\0'};
      HeadlessType(one);
      PumpAsTheProgram(top);
    }
  };
  int clicks = 0;  // each click elsewhere in the box, so that no two make a double click
  auto clearSymbol = [&] {
    const POINT at = Middle(symbol);
    HeadlessClick(at.x - 12 + 6 * (clicks++ % 4), at.y);
    PumpAsTheProgram(top);
    key(VK_END);
    for (int i = 0; i < 6; ++i) key(VK_BACK);
  };
  clearSymbol();
  type("2330");
  key(VK_TAB);
  EXPECT_EQ(::GetFocus(), form->GetDlgItem(CTradeBarStock::kIdPriceType)->GetSafeHwnd()) << "Tab goes on to the price kind";
  key(VK_TAB);
  EXPECT_EQ(::GetFocus(), price->GetSafeHwnd()) << "and on to the price";
  EXPECT_EQ(Text(price), "580") << "the reference of 2330";
  type("575");
  EXPECT_EQ(Text(price), "575") << "what is typed right after Tab replaces the reference";
  // A quote read while the user types fills nothing in.
  key(VK_BACK);
  form->RefreshQuote();
  type("6");
  EXPECT_EQ(Text(price), "576");

  // By the mouse: another symbol, then a click into the price box and a price typed.
  clearSymbol();
  type("2317");
  const POINT inPrice = Middle(price);
  HeadlessClick(inPrice.x, inPrice.y);
  PumpAsTheProgram(top);
  EXPECT_EQ(::GetFocus(), price->GetSafeHwnd()) << ::GetFocus() << " " << symbol->GetSafeHwnd();
  type("186");
  EXPECT_EQ(Text(price), "186") << "typed over the reference, not after it";

  // Another symbol left by Tab takes its own reference in place of the last one's price.
  clearSymbol();
  type("2330");
  key(VK_TAB);
  EXPECT_EQ(Text(price), "580");
  clearSymbol();
  type("2317");
  key(VK_TAB);
  key(VK_TAB);
  EXPECT_EQ(Text(price), "185") << "another stock's price is its own reference";
  const POINT send = Middle(form->GetDlgItem(CTradeBarStock::kIdSend));
  HeadlessClick(send.x, send.y);
  PumpAsTheProgram(top);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_EQ(view->GetRowCount(), 1);
  COrderEntryRec* row = view->GetRow(0);
  EXPECT_EQ(row->GetOrder()->ProdID, "2317");
  EXPECT_DOUBLE_EQ(row->GetOrder()->Price, 185);

  CLombReportCtrl* grid = view->GetGrid();
  grid->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);  // the rows' cells are laid out when drawn
  CXTPReportRow* shown = grid->GetRows()->GetAt(0);
  CXTPReportColumn* priceColumn = grid->GetColumns()->Find(row->PriceItem());
  ASSERT_TRUE(shown != nullptr && priceColumn != nullptr);
  POINT cell{priceColumn->GetRect().left + 8, shown->GetRect().CenterPoint().y};
  ::ClientToScreen(grid->GetSafeHwnd(), &cell);
  HeadlessClick(cell.x, cell.y);
  PumpAsTheProgram(top);
  auto* lomb = dynamic_cast<CLombReportCol*>(priceColumn);
  CLombPicker* picker = lomb != nullptr ? lomb->GetPicker() : nullptr;
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->IsOpen()) << "one click on the cell opens its prices";
  EXPECT_FALSE(picker->GetChoices().empty());
  picker->Hide();
  grid->EndEditing(TRUE);
  grid->SetFocus();
  key(VK_F4);
  EXPECT_TRUE(picker->IsOpen()) << "F4 opens the focused cell's drop-down";
  picker->Hide();
  grid->EndEditing(TRUE);
}

// An open position is valued at its quote's trial-matching price before any deal and at the last
// deal after it; its product's point value comes from the quote service's product table when it
// lists the product.
TEST_F(OrderGrid, APositionIsValuedAtItsQuotesPriceAndItsProductsPointValue) {
  CStockKey* key = StockMgr()->AddPoolStockKey("FITXA7.TF", 0);
  ASSERT_NE(key, nullptr);
  key->UpdateQuote();
  EXPECT_DOUBLE_EQ(PositionPriceNow(*key), kNoPriceValue) << "neither a deal nor a trial match";
  src_.TrialMatch(txf_, 84500, 2200100, 3);
  ASSERT_TRUE(PumpUntil([&] {
    key->UpdateQuote();
    return PositionPriceNow(*key) != kNoPriceValue;
  }));
  EXPECT_DOUBLE_EQ(PositionPriceNow(*key), 22001);
  src_.Deal(txf_, 93000, 2200300, 10);
  ASSERT_TRUE(PumpUntil([&] {
    key->UpdateQuote();
    return PositionPriceNow(*key) == 22003;
  }));

  src_.SetInfo(12, "ZXF\tSmall index futures\t10\nTXF\tIndex futures\t200\n");
  CStockKey::RemoveInfoData(12);  // an earlier picker may have added it before the source had it
  ASSERT_TRUE(CStockKey::AddInfoData(12));
  ASSERT_TRUE(PumpUntil([] {
    const CPtrArray* table = CStockKey::GetInfoArray(12);
    return table != nullptr && table->GetSize() == 2;
  }));
  EXPECT_DOUBLE_EQ(FutOptMultiplier("ZXFA7"), 10);
  EXPECT_DOUBLE_EQ(FutOptMultiplier("MXFA7"), 50) << "a product the table lacks keeps its built-in value";
  EXPECT_DOUBLE_EQ(FutOptMultiplier("QQQA7"), 1);
  CStockKey::RemoveInfoData(12);
}

// An order handed to a form without a price is priced from the market only while the service is
// connecting or connected, and never for a two-leg kind (3, 6); the no-value price becomes no price.
TEST_F(OrderGrid, AnUnpricedOrderHandedToAFormTakesTheLastDealWhileTheServiceIsUp) {
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  int up = 0;
  ASSERT_TRUE(ts->GetState(&up));
  const struct { int dealType; double price; int state; int flag; double priceAfter; } cases[] = {
      {0, 0.0, 2, 1, 0.0},   {0, 0.0, 3, 1, 0.0},          {0, 0.0, 1, 0, 0.0},   {0, 0.0, 0, 0, 0.0},
      {1, 0.0, 3, 1, 0.0},   {4, 0.0, 3, 1, 0.0},          {3, 0.0, 3, 0, 0.0},   {6, 0.0, 3, 0, 0.0},
      {0, 575.0, 3, 0, 575.0}, {0, -2147483648.0, 3, 0, 0.0}, {6, -2147483648.0, 3, 0, 0.0}};
  for (const auto& c : cases) {
    ts->SetState(c.state);
    COrder order;
    order.DealType = c.dealType;
    order.Price = c.price;
    int flag = -1;
    EXPECT_TRUE(GetOrderQuoteFlag(&order, DealMgr(), &flag));
    EXPECT_EQ(flag, c.flag) << "kind " << c.dealType << " price " << c.price << " state " << c.state;
    EXPECT_EQ(order.Price, c.priceAfter);
  }
  COrder none;
  int flag = -1;
  EXPECT_FALSE(GetOrderQuoteFlag(&none, nullptr, &flag));
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(GetOrderQuoteFlag(nullptr, DealMgr(), &flag));
  // The form: the last deal (581) over the reference (580) while connected; the reference while not.
  src_.Deal(tsmc_, 93000, 58100, 1000);
  usertest::Pump();
  auto* view = new CViewTrade;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59660));
  view->SendMessage(WM_INITIALUPDATE, 0, 0);
  for (int state : {3, 0}) {
    ts->SetState(state);
    SCOPED_TRACE(state);
    COrder order;
    order.DealType = 0;
    order.ProdID = "2330";
    order.BS = 'B';
    order.Vol = 1000;
    ASSERT_TRUE(view->LoadOrder(&order));
    CTradeBarStock* form = view->GetTradeBar().GetActiveTradeDlg();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetFieldText(CTradeBarStock::kIdPrice), state == 3 ? "581" : "580");
    form->SetFieldText(CTradeBarStock::kIdSymbol, "");
    form->SetFieldText(CTradeBarStock::kIdPrice, "");
  }
  ts->SetState(up);
  ts->Release();
  view->DestroyWindow();
  delete view;
}

// The futures and Hong Kong forms take the last deal the same way (the reference while the
// service is down).
TEST_F(OrderGrid, TheFuturesAndHongKongFormsTakeTheLastDealForAnUnpricedOrder) {
  src_.Deal(txf_, 93000, 2200300, 10);
  src_.Deal(hsbc_, 93000, 6250, 400);
  usertest::Pump();
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  int up = 0;
  ASSERT_TRUE(ts->GetState(&up));
  std::unique_ptr<CViewTrade> futures(new CViewTradeFutOpt), hk(new CViewHKTrade);
  ASSERT_TRUE(futures->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59661));
  ASSERT_TRUE(hk->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59662));
  futures->SendMessage(WM_INITIALUPDATE, 0, 0);
  hk->SendMessage(WM_INITIALUPDATE, 0, 0);
  hk->SetTradeType(3);
  for (int state : {3, 0}) {
    SCOPED_TRACE(state);
    ts->SetState(state);
    COrder contract = Bare("TXFA7", 1, 'B');
    contract.Vol = 1;
    ASSERT_TRUE(futures->LoadOrder(&contract));
    CTradeBarFutOpt* futOpt = futures->GetTradeBar().GetActiveFutOptDlg();
    ASSERT_NE(futOpt, nullptr);
    EXPECT_EQ(futOpt->GetFieldText(CTradeBarFutOpt::kIdPrice), FormatOrderPrice(state == 3 ? 22003 : 22000));
    futOpt->SetFieldText(CTradeBarFutOpt::kIdContract, "");
    futOpt->SetFieldText(CTradeBarFutOpt::kIdPrice, "");
    COrder stock = Bare("0005", 4, 'B');
    stock.Vol = 400;
    ASSERT_TRUE(hk->LoadOrder(&stock));
    CTradeBarHK* hkForm = hk->GetTradeBar().GetActiveHKDlg();
    ASSERT_NE(hkForm, nullptr);
    EXPECT_EQ(hkForm->GetFieldText(CTradeBarHK::kIdPrice), FormatHKPrice(state == 3 ? 62.5 : 62.0));
    hkForm->SetFieldText(CTradeBarHK::kIdSymbol, "");
    hkForm->SetFieldText(CTradeBarHK::kIdPrice, "");
  }
  ts->SetState(up);
  ts->Release();
  futures->DestroyWindow();
  hk->DestroyWindow();
}
