// The variants of the multi-row order grid: the emerging-board grid's rows, their market type
// switched by the stock's trading unit, shares typed as they are and the pickers by kind; the Hong
// Kong grid's market-price button by the service's option; the Quil edition's grid.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CViewHKTradeM.h"
#include "miratholm/trade/orderentry/CViewTradeMEmerge.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/layout_frame_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

// Builds an order of deal type 5, the kind the emerging-board grid takes. The meaning of vol
// depends on tt: shares when tt is 0, trading units when it is 1, so 7 with tt 1 is seven units.
COrder Emerging(const char* stock, int bs, int vol, double price, int tt = 0) {
  COrder o;
  o.DealType = 5;
  o.TT = tt;
  o.AccDeal = "B01-A123";
  o.ProdID = stock;
  o.BS = bs;
  o.Vol = vol;
  o.Price = price;
  return o;
}

// Starts the deal manager before any window and stops it after the last one is gone. The fixture
// owns the views through views_, while the frame deletes itself with its window. Message boxes of
// the views are caught by a sink, so a test can read their texts and never waits for a user.
class VariantGrids : public ::testing::Test {
 protected:
  void SetUp() override {
    deal_ = DealMgrStart();
    frame_ = new tradetest::CLayoutFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 300)));
    // Answers each message with IDOK at once and keeps its text in messages_. The lambda holds
    // this fixture's pointer, which is why TearDown removes the sink before anything else.
    CViewTrade::SetMessageSink([this](CWnd*, const CString& text, UINT) {
      messages_.push_back(text.GetString());
      return IDOK;
    });
  }
  void TearDown() override {
    CViewTrade::SetMessageSink(nullptr);
    // Destroying the frame destroys the child windows of the views with it; the view objects are
    // deleted only afterwards, so that none is freed while its window still exists.
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    for (CViewTradeM* v : views_) delete v;
    usertest::Pump();
    DealMgrStop();
  }
  template <class V>
  V* Make() {
    auto* view = new V;
    // Recorded before Create, so that TearDown frees the view even if its window could not be
    // made.
    views_.push_back(view);
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59648));
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    return view;
  }
  CDealMgr* deal_ = nullptr;
  CFrameWnd* frame_ = nullptr;
  std::vector<CViewTradeM*> views_;
  std::vector<std::string> messages_;
};

// Sets a unit of 500 for the stock, because with the usual 1000 a wrong use of a fixed unit would
// go unnoticed. The test then edits a single row cell by cell: each SetValue changes only the
// cell, and the Apply call that follows carries it into the order.
TEST_F(VariantGrids, EmergingRowsConvertByTheStocksTradingUnit) {
  deal_->SetProdLotSize("6610", 500);
  auto* grid = Make<CViewTradeMEmerge>();
  EXPECT_EQ(5, grid->GetTradeBar().GetTrade());
  EXPECT_FALSE(grid->AddOrder(new COrder)) << "a stock order is no row of this grid";
  // Two rows first and then one: a count of 1 after the second load, and not 3, shows that the old
  // rows were dropped.
  ASSERT_TRUE(grid->LoadOrders({Emerging("6610", 'B', 3000, 25.5), Emerging("6610", 'S', 7, 25, 1)}));
  ASSERT_EQ(2, grid->GetRowCount());
  ASSERT_TRUE(grid->LoadOrders({Emerging("6610", 'B', 3000, 25.5)}));
  ASSERT_EQ(1, grid->GetRowCount()) << "loading replaces the rows";
  CEmergeOrderEntryRec* row = grid->GetEmergeRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsRowChecked());
  // A reference into the row's own order, so every edit below can be read through it. It is taken
  // after the last LoadOrders, since another load would replace the row behind it.
  COrder& o = *row->GetOrder();

  // Round to odd lots and back: by the stock's unit of 500, not 1000.
  auto* market = dynamic_cast<CLombRecItemCombo*>(row->GetItem(CEmergeOrderEntryRec::kMarket));
  ASSERT_NE(market, nullptr);
  market->SetValue(1);
  ASSERT_TRUE(grid->ApplyEmergeCellEdit(row, CEmergeOrderEntryRec::kMarket));
  EXPECT_EQ(1, o.TT);
  // 3000 shares / 500 = 6 units; a fixed 1000 would have given 3. Switching back multiplies by the
  // same unit, 6 * 500 = 3000.
  EXPECT_EQ(6, o.Vol);
  market->SetValue(0);
  ASSERT_TRUE(grid->ApplyEmergeCellEdit(row, CEmergeOrderEntryRec::kMarket));
  EXPECT_EQ(0, o.TT);
  EXPECT_EQ(3000, o.Vol);
  // Applying an unchanged market type has to be refused, or the quantity would be converted a
  // second time although the type stayed as it was.
  EXPECT_FALSE(grid->ApplyEmergeCellEdit(row, CEmergeOrderEntryRec::kMarket)) << "the same market type";

  // Shares are typed as they are; a fraction or no number is refused and the cell restored.
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(CEmergeOrderEntryRec::kVolume));
  ASSERT_NE(volume, nullptr);
  const struct {
    double typed;
    BOOL taken;
    int vol;
    UINT message;  // 0: none
  } typed[] = {{1500, TRUE, 1500, 0}, {2.5, FALSE, 1500, 64392}, {0, FALSE, 1500, 64393}};
  // The order of the cases matters: 1500 is taken first, and the two refused entries after it must
  // leave that 1500 both in the order and in the cell. The texts are cleared on each pass, so a
  // message counts for its own entry only.
  for (const auto& t : typed) {
    messages_.clear();
    volume->SetValue(t.typed);
    EXPECT_EQ(t.taken, grid->ApplyEmergeCellEdit(row, CEmergeOrderEntryRec::kVolume)) << t.typed;
    EXPECT_EQ(t.vol, o.Vol) << t.typed;
    EXPECT_EQ(static_cast<double>(o.Vol), volume->GetValue()) << "the cell shows the shares";
    if (t.message == 0) {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(1u, messages_.size());
      EXPECT_EQ(OrderEntryString(t.message).GetString(), messages_[0]);
    }
  }

  // A typed price is a limit price; the side cell's second radio button sells.
  o.PT = 4;
  auto* price = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(CEmergeOrderEntryRec::kPrice));
  ASSERT_NE(price, nullptr);
  // PT was set to 4 just before, so the 0 expected below proves that typing a price changed the
  // price type and did not merely find it at 0.
  price->SetValue(26);
  ASSERT_TRUE(grid->ApplyEmergeCellEdit(row, CEmergeOrderEntryRec::kPrice));
  EXPECT_EQ(0, o.PT);
  EXPECT_EQ(26.0, o.Price);
  auto* side = dynamic_cast<CLombRadioChoiceItem*>(row->GetItem(CEmergeOrderEntryRec::kSide));
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->GetSelected(), 0) << "a buy";
  side->SetSelected(1);
  ASSERT_TRUE(grid->ApplySideCheck(row));
  EXPECT_EQ('S', o.BS);
}

// An emerging order's broker is picked from the brokers that make a market in its stock.
TEST_F(VariantGrids, AnEmergingRowsBrokerIsOneOfTheStocksMarketMakers) {
  CHalpTestSource src;
  src.AddSymbol("6610.TWO", "Emerging", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 2500);
  // Each line is one broker, its fields parted by tabs and the last field listing stocks. 9A00 and
  // 9C00 list 6610, while 9B00 lists only 1234 and must not be offered.
  src.SetInfo(1, "9A00\tAlpha\tA\t1\t6610,6488\n9B00\tBeta\tB\t2\t1234\n9C00\tGamma\tC\t3\t6610\n");
  ASSERT_TRUE(HalpSetDataSource(&src));
  auto* grid = Make<CViewTradeMEmerge>();
  COrder order = Emerging("6610", 'B', 1000, 25);
  order.Broker = "9C00";
  order.Broker2 = "Gamma";
  ASSERT_TRUE(grid->LoadOrders({order}));
  CEmergeOrderEntryRec* row = grid->GetEmergeRow(0);
  ASSERT_NE(row, nullptr);
  auto* broker = dynamic_cast<CLombRecItemComboBroke*>(row->GetItem(CEmergeOrderEntryRec::kBroker));
  ASSERT_NE(broker, nullptr);
  EXPECT_EQ(broker->GetCaption(nullptr), "9C00 Gamma") << "the order's own broker";
  CXTPReportRecordItemConstraints* choices = broker->GetEditOptions(nullptr)->GetConstraints();
  ASSERT_EQ(choices->GetCount(), 3) << "the empty broker and the two making a market in 6610";
  EXPECT_EQ(choices->GetAt(0)->m_strConstraint, "");
  EXPECT_EQ(choices->GetAt(1)->m_strConstraint, "9A00 Alpha");
  EXPECT_EQ(choices->GetAt(2)->m_strConstraint, "9C00 Gamma");
  // Stands for the user picking the second entry of the list. The cell then holds "9A00 Alpha",
  // and applying it splits the code into Broker and the name into Broker2.
  broker->OnConstraintChanged(nullptr, choices->GetAt(1));
  ASSERT_TRUE(grid->ApplyEmergeCellEdit(row, CEmergeOrderEntryRec::kBroker));
  EXPECT_EQ(row->GetOrder()->Broker, "9A00");
  EXPECT_EQ(row->GetOrder()->Broker2, "Alpha");
  // The source is a local of this test and TearDown runs after it has gone, so the window is
  // destroyed, the source detached and the library closed here, in that order.
  grid->DestroyWindow();
  HalpSetDataSource(nullptr);
  HalpFini();
}

// The volume column has one picker at a time, chosen from the order's deal type and, for deal type
// 0, from its TT as well. The test checks the choice itself and then the picker the column really
// holds afterwards.
TEST_F(VariantGrids, EmergingPickersFollowTheRowsKind) {
  auto* grid = Make<CViewTradeMEmerge>();
  CXTPReportColumns* columns = grid->GetGrid()->GetColumns();
  auto* volume = dynamic_cast<CLombReportCol*>(columns->Find(CEmergeOrderEntryRec::kVolume));
  auto* price = dynamic_cast<CLombReportCol*>(columns->Find(CEmergeOrderEntryRec::kPrice));
  ASSERT_TRUE(volume && price);
  ASSERT_NE(nullptr, dynamic_cast<CLombVolPicker*>(volume->GetPicker()));
  EXPECT_EQ(9, volume->GetPicker()->GetPickerType());
  ASSERT_NE(nullptr, dynamic_cast<CLombPricePicker2*>(price->GetPicker()));
  EXPECT_EQ(7, price->GetPicker()->GetPickerType());
  const struct {
    int dealType, tt, type;
  } kinds[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {2, 0, 4}, {3, 0, 4}, {4, 0, 6}, {5, 0, 9}, {7, 0, -1}};
  for (const auto& k : kinds) {
    COrder o = Emerging("6610", 'B', 1000, 25);
    o.DealType = k.dealType;
    o.TT = k.tt;
    EXPECT_EQ(k.type, CViewTradeMEmerge::VolumePickerType(o)) << k.dealType;
    // Changes the picker on the column, so the picker is asked for again on each pass instead of
    // being kept from before the loop. Type -1, given for deal type 7, leaves the column with no
    // picker at all.
    grid->PrepareVolumePicker(o);
    if (k.type < 0) {
      EXPECT_EQ(nullptr, volume->GetPicker());
    }
    else EXPECT_EQ(k.type, volume->GetPicker()->GetPickerType()) << k.dealType;
  }
}

}  // namespace


namespace {

// Builds an order of deal type 4 for the service BRK, the one StartService sets up, with the
// enhanced limit type. Tests that need another order type or a text row change the copy they get.
COrder HongKong(const char* code, int bs, int vol, double price) {
  COrder o;
  o.DealType = 4;
  o.TSID = "BRK";
  o.AccDeal = "B01-A123";
  o.ProdID = code;
  o.BS = bs;
  o.Vol = vol;
  o.Price = price;
  o.OT = kHKOrderEnhancedLimit;
  return o;
}

// A service whose file names (or not) the Hong Kong market-order option and the default settings'
// market-order switch.
void StartService(const char* serviceInfo) {
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before YorvPInit reads it. A failed ASSERT below leaves only this helper, which is why callers
  // wrap it in ASSERT_NO_FATAL_FAILURE; each of them also closes the service with YorvPFini.
  std::ofstream(GetDataRoot() + "/TradeSvc.xml")
      << "<TradeServices><Service TSID='BRK' Name='Broker'>" << serviceInfo << "</Service></TradeServices>";
  ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
  DealMgr()->SetActServiceTSID("BRK");
}

// Measures in the view's own client coordinates, so that controls of two different views can be
// compared wherever the views stand on the screen.
int LeftOf(CWnd* view, UINT id) {
  CRect rc;
  view->GetDlgItem(id)->GetWindowRect(&rc);
  view->ScreenToClient(&rc);
  return rc.left;
}

// Makes one grid before any service runs and a second one after a service with the option has
// started, then compares the two. The button exists in both; without the option it is hidden and
// disabled, and the other buttons stand as if it were not there.
TEST_F(VariantGrids, TheMarketPriceButtonShowsOnlyWithTheServicesHongKongOption) {
  auto* plain = Make<CViewHKTradeM>();
  EXPECT_FALSE(plain->IsMarketPriceShown());
  CWnd* market = plain->GetDlgItem(kMultiMarketPriceId);
  ASSERT_NE(market, nullptr);
  EXPECT_FALSE(market->IsWindowVisible());
  EXPECT_FALSE(market->IsWindowEnabled());
  const int sendAlone = LeftOf(plain, kMultiSendId);

  ASSERT_NO_FATAL_FAILURE(StartService("<ServiceInfo><TradeConfig HKPriceKinds='1'/></ServiceInfo>"));
  auto* offered = Make<CViewHKTradeM>();
  EXPECT_TRUE(offered->IsMarketPriceShown());
  EXPECT_TRUE(offered->GetDlgItem(kMultiMarketPriceId)->IsWindowEnabled());
  EXPECT_EQ(sendAlone, LeftOf(offered, kMultiMarketPriceId)) << "where the send button stood";
  // The shown button takes the place of the send button and pushes both send and delete 76 pixels
  // to the right, so the gap between those two stays the same.
  EXPECT_EQ(sendAlone + 76, LeftOf(offered, kMultiSendId));
  EXPECT_EQ(LeftOf(plain, kMultiDeleteId) + 76, LeftOf(offered, kMultiDeleteId));

  // The two rows differ in side, stock and price, so the loop below shows that one click reaches
  // both rows and not just a first or selected one.
  ASSERT_TRUE(offered->AddOrder(new COrder(HongKong("0005", 'B', 400, 62.5))));
  ASSERT_TRUE(offered->AddOrder(new COrder(HongKong("0700", 'S', 100, 390))));
  // Sends what a real click would send to the parent: the control's id with BN_CLICKED, and the
  // button's window handle as the second parameter.
  offered->SendMessage(WM_COMMAND, MAKEWPARAM(kMultiMarketPriceId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(offered->GetDlgItem(kMultiMarketPriceId)->GetSafeHwnd()));
  ASSERT_EQ(2, offered->GetRowCount());
  for (int i = 0; i < offered->GetRowCount(); ++i) {
    EXPECT_EQ(4, offered->GetRow(i)->GetOrder()->PT) << i;
    EXPECT_EQ(0.0, offered->GetRow(i)->GetOrder()->Price) << i;
    // The order and its price cell must agree: price type 4 in the order appears as choice 4 in
    // the cell, otherwise the row would show a price the order no longer has.
    auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(offered->GetRow(i)->GetItem(COrderEntryRec::kStkPrice));
    ASSERT_NE(price, nullptr) << i;
    EXPECT_EQ(4, price->GetChoice()) << i;
  }
  YorvPFini();
}

// The Hong Kong grid lays a foreign order out by its kind flags: the order type chosen in place
// (the grid's own orders), or the order's kind text with the price kinds the service's Hong Kong
// option offers.
TEST_F(VariantGrids, HongKongRowsChooseTheirOrderTypeOrShowTheirKindText) {
  for (const bool kinds : {false, true}) {
    SCOPED_TRACE(kinds ? "price kinds offered" : "no price kinds");
    ASSERT_NO_FATAL_FAILURE(StartService(kinds ? "<ServiceInfo><TradeConfig HKPriceKinds='1'/></ServiceInfo>" : "<ServiceInfo/>"));
    auto* grid = Make<CViewTradeMHK>();
    COrder typed = HongKong("0005", 'B', 400, 62.5);
    typed.ExtraText = "HKD";
    COrder auction = HongKong("0700", 'S', 100, 0);
    // No extra text is set on this order, only a currency, so the "CNY" expected in its extra cell
    // further down shows that the cell falls back to the currency.
    auction.OT = kHKOrderAtAuction;
    auction.Currency = "CNY";
    COrder text = HongKong("0005", 'S', 800, 63);
    text.KindFlags = ORDER_KIND_TEXT_ROW;
    text.KindText = "SEHK";
    text.ExtraText = "HKD";
    // Each row receives its own heap copy, so edits in the grid leave these three locals as they
    // were.
    for (const COrder& o : {typed, auction, text}) ASSERT_TRUE(grid->AddOrder(new COrder(o)));
    ASSERT_EQ(grid->GetRowCount(), 3);
    CHKOrderEntryRec *first = grid->GetHKRow(0), *second = grid->GetHKRow(1), *third = grid->GetHKRow(2);
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
    ASSERT_NE(grid->GetGrid()->GetColumns()->Find(CHKOrderEntryRec::kExtra), nullptr);
    if (!kinds) {
      // The columns' captions and widths before fitting.
      const struct {
        int item, width;
        UINT caption;
      } widths[] = {{CHKOrderEntryRec::kCheck, 36, 37500},    {CHKOrderEntryRec::kButtons, 76, 37508},
                    {CHKOrderEntryRec::kAccount, 170, 37502}, {CHKOrderEntryRec::kSide, 100, 37504},
                    {CHKOrderEntryRec::kOrderType, 64, 37579}, {CHKOrderEntryRec::kSymbol, 216, 37515},
                    {CHKOrderEntryRec::kLast, 64, 37509},     {CHKOrderEntryRec::kVolume, 96, 37553},
                    {CHKOrderEntryRec::kPrice, 164, 37507},   {CHKOrderEntryRec::kExtra, 70, 37511}};
      for (const auto& w : widths) {
        EXPECT_EQ(grid->GetGrid()->GetColumns()->Find(w.item)->GetWidth(), w.width) << w.item;
        EXPECT_EQ(grid->GetGrid()->GetColumns()->Find(w.item)->GetCaption(), TradeString(w.caption)) << w.item;
        EXPECT_FALSE(TradeString(w.caption).IsEmpty()) << w.caption;
      }
      EXPECT_EQ(grid->GetGrid()->GetColumns()->GetCount(), 10) << "the ten columns, no result column";
      EXPECT_EQ(grid->GetGrid()->GetColumns()->Find(CHKOrderEntryRec::kStatus), nullptr);
    }

    EXPECT_EQ(first->GetLayout(), COrderEntryRec::Layout::ForeignType);
    // The order was added with no kind flag set by the test; the grid itself marks it, and the
    // mark is what selects the ForeignType layout.
    EXPECT_NE(first->GetOrder()->KindFlags & ORDER_KIND_TYPE_ROW, 0) << "the grid's own orders choose their type";
    // The record has a status item although the grid shows no column for it, so a status can be
    // set and read through the record even where it is not displayed.
    EXPECT_EQ(first->GetItemCount(), CHKOrderEntryRec::kStatus + 1);
    auto* type = dynamic_cast<CLombRecItemCombo*>(first->GetItem(CHKOrderEntryRec::kOrderType));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetValue(), static_cast<UINT>(kHKOrderEnhancedLimit));
    EXPECT_TRUE(type->IsClearOnOutsidePress());
    auto* buttons = dynamic_cast<CLombButtonsItem*>(first->GetItem(CHKOrderEntryRec::kButtons));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->GetButtonCount(), 2) << "delete and send";
    EXPECT_NE(first->GetCellText(CHKOrderEntryRec::kSymbol).Find("0005"), -1);
    EXPECT_NE(dynamic_cast<CXTPReportRecordItemNumber*>(first->GetItem(CHKOrderEntryRec::kLast)), nullptr);
    EXPECT_EQ(first->GetCellText(CHKOrderEntryRec::kExtra), "HKD");
    auto* price = dynamic_cast<CLombRecItemComboSpin*>(first->GetItem(CHKOrderEntryRec::kPrice));
    ASSERT_NE(price, nullptr);
    // CLombRecItemComboSpinButton also passes the cast to CLombRecItemComboSpin above, so a second
    // cast is needed to rule it out. This holds in both passes; only the text row's price cell
    // changes with the option.
    EXPECT_EQ(dynamic_cast<CLombRecItemComboSpinButton*>(price), nullptr) << "a plain price whatever the option";
    EXPECT_EQ(price->GetMaxTextLength(), 9);
    EXPECT_TRUE(price->IsEnabled());
    auto* auctionPrice = dynamic_cast<CLombRecItemComboSpin*>(second->GetItem(CHKOrderEntryRec::kPrice));
    ASSERT_NE(auctionPrice, nullptr);
    EXPECT_FALSE(auctionPrice->IsEnabled()) << "an at-auction order has no price to give";
    EXPECT_EQ(second->GetCellText(CHKOrderEntryRec::kExtra), "CNY") << "its currency";

    EXPECT_EQ(third->GetLayout(), COrderEntryRec::Layout::ForeignText);
    EXPECT_EQ(third->GetItemCount(), CHKOrderEntryRec::kStatus + 1);
    EXPECT_EQ(third->GetCellText(CHKOrderEntryRec::kOrderType), "SEHK");
    EXPECT_EQ(dynamic_cast<CLombRecItemCombo*>(third->GetItem(CHKOrderEntryRec::kOrderType)), nullptr);
    auto* textPrice = dynamic_cast<CLombRecItemComboSpin*>(third->GetItem(CHKOrderEntryRec::kPrice));
    ASSERT_NE(textPrice, nullptr);
    EXPECT_EQ(dynamic_cast<CLombRecItemComboSpinButton*>(textPrice) != nullptr, kinds) << "the price kinds by the option";
    EXPECT_EQ(textPrice->GetMaxTextLength(), 9);
    EXPECT_EQ(third->GetCellText(CHKOrderEntryRec::kExtra), "HKD");
    // Its shares and price still go into its order; a type it does not have is not chosen.
    textPrice->SetValue(63.5);
    ASSERT_TRUE(grid->ApplyHKCellEdit(third, CHKOrderEntryRec::kPrice));
    EXPECT_EQ(third->GetOrder()->Price, 63.5);
    EXPECT_FALSE(grid->ApplyHKCellEdit(third, CHKOrderEntryRec::kOrderType));
    third->SetStatus("checked");
    EXPECT_EQ(third->GetCellText(CHKOrderEntryRec::kStatus), "checked");
    YorvPFini();
  }
  // A foreign order marked neither way, outside the Hong Kong grids, is laid out as a stock.
  EXPECT_EQ(COrderEntryRec(new COrder(HongKong("0005", 'B', 400, 62.5)), TRUE).GetLayout(), COrderEntryRec::Layout::Stock);
}

// Where the user's defaults for futures orders ask for it, a futures row's open/close is one check
// of the automatic choice; unchecked, the order is a day trade.
TEST_F(VariantGrids, AFuturesRowsOpenCloseIsTheAutomaticCheckWhereTheDefaultsAskForIt) {
  ASSERT_NO_FATAL_FAILURE(StartService("<ServiceInfo><TradeDefault Values='78,0,0,0,1'/></ServiceInfo>"));
  auto* grid = Make<CViewTradeMFutOpt>();
  COrder future = Emerging("TXFA7", 'B', 1, 22000);
  future.DealType = 1;
  // Ties the order to the service just started, whose defaults decide which kind of open/close
  // cell the row gets.
  future.TSID = "BRK";
  future.Offset = 2;
  // The row stands alone and is not added to the grid; the grid is used only for its
  // ApplyCellEdit, which takes the record by pointer.
  COrderEntryRec row(new COrder(future), TRUE);
  CXTPReportRecordItem* automatic = row.GetItem(COrderEntryRec::kFoOffset);
  ASSERT_NE(dynamic_cast<CLombKeyedTextItem*>(automatic), nullptr);
  EXPECT_EQ(row.GetCellText(COrderEntryRec::kFoOffset), OrderEntryString(kStrOffsetAutomatic));
  EXPECT_TRUE(automatic->IsChecked());
  automatic->SetChecked(FALSE);
  ASSERT_TRUE(grid->ApplyCellEdit(&row, COrderEntryRec::kFoOffset));
  // The check maps to two values of Offset: unchecked gives 3, checked gives 2. Since the order
  // began at 2, the round trip through 3 shows that both directions are written.
  EXPECT_EQ(row.GetOrder()->Offset, 3) << "a day trade";
  automatic->SetChecked(TRUE);
  ASSERT_TRUE(grid->ApplyCellEdit(&row, COrderEntryRec::kFoOffset));
  EXPECT_EQ(row.GetOrder()->Offset, 2);
  // An option, or a service whose defaults do not ask, chooses among the actions.
  COrder option = future;
  option.DealType = 2;
  COrderEntryRec optionRow(new COrder(option), TRUE);
  EXPECT_NE(dynamic_cast<CLombRecItemComboAction*>(optionRow.GetItem(COrderEntryRec::kFoOffset)), nullptr);
  YorvPFini();
  // The service is started again without defaults before the next row is built. The cell type is
  // settled while a record is constructed, so the rows made earlier keep the cells they have.
  ASSERT_NO_FATAL_FAILURE(StartService("<ServiceInfo/>"));
  COrderEntryRec plain(new COrder(future), TRUE);
  auto* choice = dynamic_cast<CLombRecItemComboAction*>(plain.GetItem(COrderEntryRec::kFoOffset));
  ASSERT_NE(choice, nullptr);
  choice->SetValue(2);
  ASSERT_TRUE(grid->ApplyCellEdit(&plain, COrderEntryRec::kFoOffset));
  // The number of the action and the order's Offset are separate counts: action 2 in the cell
  // becomes 3 in the order.
  EXPECT_EQ(plain.GetOrder()->Offset, 3) << "the day-trade action is the order's 3";
  // A spread's price typed below zero stays in its order; a single contract's becomes none.
  COrder spread = future;
  spread.DealType = 6;
  spread.ProdID2 = "TXFB7";
  // QtyAry[5] holds the side of the second leg, here a sell against the bought first leg.
  spread.QtyAry[5] = 'S';
  COrderEntryRec spreadRow(new COrder(spread), TRUE);
  // The same -5 goes to both rows, so the different results come from the deal type alone: the
  // spread keeps -5, the single contract ends at 0.
  for (COrderEntryRec* r : {&spreadRow, &plain}) {
    auto* price = dynamic_cast<CLombRecItemComboSpin*>(r->GetItem(COrderEntryRec::kFoPrice));
    ASSERT_NE(price, nullptr);
    price->SetValue(-5);
    ASSERT_TRUE(grid->ApplyCellEdit(r, COrderEntryRec::kFoPrice));
  }
  EXPECT_EQ(spreadRow.GetOrder()->Price, -5);
  EXPECT_EQ(plain.GetOrder()->Price, 0);
  // The spread's check takes its price at zero and below; the single contract's names its price.
  EXPECT_EQ(spreadRow.GetCellText(COrderEntryRec::kFoStatus), "");
  // A status that begins with the field's name marks the field at fault, so Find must return 0 and
  // not merely something other than -1. The contract's price became 0, which is no price for a
  // single contract.
  EXPECT_EQ(plain.GetCellText(COrderEntryRec::kFoStatus).Find(OrderEntryString(kStrFieldPrice)), 0)
      << plain.GetCellText(COrderEntryRec::kFoStatus).GetString();
  auto* spreadPrice = dynamic_cast<CLombRecItemComboSpin*>(spreadRow.GetItem(COrderEntryRec::kFoPrice));
  spreadPrice->SetValue(0);
  ASSERT_TRUE(grid->ApplyCellEdit(&spreadRow, COrderEntryRec::kFoPrice));
  EXPECT_EQ(spreadRow.GetOrder()->Price, 0);
  EXPECT_EQ(spreadRow.GetCellText(COrderEntryRec::kFoStatus), "");
  // Below zero the price still has to lie on a whole point: -5 passed above, -5.5 does not. The
  // edit itself is accepted and only the status reports it.
  spreadPrice->SetValue(-5.5);
  ASSERT_TRUE(grid->ApplyCellEdit(&spreadRow, COrderEntryRec::kFoPrice));
  EXPECT_EQ(spreadRow.GetCellText(COrderEntryRec::kFoStatus).Find(OrderEntryString(kStrFieldPrice)), 0)
      << "off the point below zero too";
  YorvPFini();
}

// Follows one appended row through every kind of edit: side, shares, price, order type and
// market-order check. Problems with a value show in the row's status instead of a refused edit,
// whereas the market-order check is refused outright when the service does not offer it.
TEST_F(VariantGrids, TheQuilGridAppendsItsRowsAndChecksEachChange) {
  ASSERT_NO_FATAL_FAILURE(StartService("<ServiceInfo><TradeDefault Values='78,1'/></ServiceInfo>"));
  deal_->SetProdLotSize("0005", 400);
  auto* grid = Make<CViewQuilTradeM>();
  EXPECT_EQ(6, grid->GetTradeBar().GetTrade());
  EXPECT_FALSE(grid->IsMarketPriceShown());
  EXPECT_FALSE(grid->AddOrder(new COrder)) << "no Hong Kong order";
  ASSERT_TRUE(grid->LoadOrders({HongKong("0005", 'B', 400, 62.5), HongKong("0700", 'S', 100, 390)}));
  ASSERT_TRUE(grid->AddOrder(new COrder(HongKong("0005", 'S', 800, 63))));
  ASSERT_EQ(3, grid->GetRowCount());
  CStockQuilTradeRec* last = grid->GetQuilRow(2);
  ASSERT_NE(last, nullptr);
  // No other row has 800 shares, so finding them at index 2 shows that AddOrder put the row behind
  // the two loaded ones and kept those.
  EXPECT_EQ(800, last->GetOrder()->Vol) << "appended at the end";
  auto* buttons = dynamic_cast<CLombButtonsItem*>(last->GetItem(CStockQuilTradeRec::kButtons));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(static_cast<int>(COrderEntryRec::kCmdDeleteRow), buttons->GetButton(0)->nId);
  EXPECT_EQ(5, buttons->GetButton(0)->nImage);
  EXPECT_EQ(7, buttons->GetButton(1)->nImage);
  // The row's cells: the side as radio buttons, the exchange as the order's kind, the symbol,
  // the quote, the currency as its extra text and the after-hours mark the service offers.
  auto* side = dynamic_cast<CLombRadioChoiceItem*>(last->GetItem(CStockQuilTradeRec::kSide));
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->GetSelected(), 1) << "a sell";
  EXPECT_EQ(last->GetCellText(CStockQuilTradeRec::kKind), "SEHK");
  EXPECT_NE(dynamic_cast<CReportRecordItemProdID*>(last->GetItem(CStockQuilTradeRec::kSymbol)), nullptr);
  EXPECT_NE(last->GetCellText(CStockQuilTradeRec::kSymbol).Find("0005"), -1);
  EXPECT_NE(dynamic_cast<CXTPReportRecordItemNumber*>(last->GetItem(CStockQuilTradeRec::kQuote)), nullptr);
  EXPECT_EQ(last->GetCellText(CStockQuilTradeRec::kExtra), "HKD");
  EXPECT_TRUE(last->GetItem(CStockQuilTradeRec::kMarket)->GetHasCheckbox());
  EXPECT_EQ(last->GetCellText(CStockQuilTradeRec::kMarket), TradeString(37230));
  side->SetSelected(0);
  ASSERT_TRUE(grid->ApplyQuilCellEdit(last, CStockQuilTradeRec::kSide));
  EXPECT_EQ('B', last->GetOrder()->BS);
  side->SetSelected(1);
  ASSERT_TRUE(grid->ApplyQuilCellEdit(last, CStockQuilTradeRec::kSide));
  // A futures order in the row class takes the futures grid's layout.
  CStockQuilTradeRec futures(TRUE, new CPtrArray, new COrder(HongKong("0005", 'B', 1, 1)));
  EXPECT_EQ(futures.GetItemCount(), 13);
  COrder contract = HongKong("TXFA7", 'B', 1, 22000);
  // The deal type alone moves the record to the futures layout; the record just above was built
  // the same way with deal type 4 and has 13 items.
  contract.DealType = 1;
  CStockQuilTradeRec futuresRow(TRUE, new CPtrArray, new COrder(contract));
  EXPECT_EQ(futuresRow.GetLayout(), COrderEntryRec::Layout::FutOpt);

  // Shares and price go into the order; a share count of no whole lot says so in the status.
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(last->GetItem(CStockQuilTradeRec::kVolume));
  ASSERT_NE(volume, nullptr);
  volume->SetValue(300);
  ASSERT_TRUE(grid->ApplyQuilCellEdit(last, CStockQuilTradeRec::kVolume));
  // With a lot of 400, 300 shares are no whole lot, so the status begins with the quantity's name
  // although the edit was taken. 1200 = 3 * 400 then has to clear it, which shows that the status
  // is worked out anew on each change.
  EXPECT_EQ(0, last->GetStatus().Find(OrderEntryString(kStrFieldQuantity))) << last->GetStatus().GetString();
  volume->SetValue(1200);
  ASSERT_TRUE(grid->ApplyQuilCellEdit(last, CStockQuilTradeRec::kVolume));
  EXPECT_EQ(1200, last->GetOrder()->Vol);
  EXPECT_TRUE(last->GetStatus().IsEmpty()) << last->GetStatus().GetString();
  auto* price = dynamic_cast<CLombRecItemComboSpin*>(last->GetItem(CStockQuilTradeRec::kPrice));
  price->SetValue(63.5);
  ASSERT_TRUE(grid->ApplyQuilCellEdit(last, CStockQuilTradeRec::kPrice));
  EXPECT_EQ(63.5, last->GetOrder()->Price);
  auto* type = dynamic_cast<CLombRecItemCombo*>(last->GetItem(CStockQuilTradeRec::kOrderType));
  // The price stands at 63.5 at this point, so the 0 expected next comes from the change of type.
  // The price cell is locked along with it, or a price could be typed into an order that carries
  // none.
  type->SetValue(kHKOrderAtAuction);
  ASSERT_TRUE(grid->ApplyQuilCellEdit(last, CStockQuilTradeRec::kOrderType));
  EXPECT_EQ(0.0, last->GetOrder()->Price) << "an at-auction order carries no price";
  EXPECT_FALSE(price->IsEditable());

  // The market-order check follows the service's default settings.
  last->GetItem(CStockQuilTradeRec::kMarket)->SetChecked(TRUE);
  // Accepted because the order's service, BRK, offers market orders in its defaults. The order
  // gets price type 5, which the refused attempt below must leave alone.
  EXPECT_TRUE(grid->ApplyMarketCheck(last));
  EXPECT_EQ(5, last->GetOrder()->PT);
  last->GetOrder()->TSID = "NONE";  // a service whose settings offer no market orders
  last->GetItem(CStockQuilTradeRec::kMarket)->SetChecked(FALSE);
  // The user's uncheck is refused and undone: the order keeps price type 5 and the cell is checked
  // again, so what the row shows and what would be sent stay the same.
  EXPECT_FALSE(grid->ApplyMarketCheck(last));
  EXPECT_EQ(5, last->GetOrder()->PT);
  EXPECT_TRUE(last->GetItem(CStockQuilTradeRec::kMarket)->IsChecked()) << "the check shows the order's";
  YorvPFini();
}

}  // namespace

namespace {

// Runs the whole way from typed fields to a grid row: an account is added to the service, the form
// picks it up, the fields are filled and Send puts an order into the grid that hosts the bar.
TEST_F(VariantGrids, TheEmergingFormInTheBarMakesCheckedRows) {
  ASSERT_NO_FATAL_FAILURE(StartService(""));
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  // Value-initialised, so every field the test does not set is zero when the account is added.
  YorvP_ACCOUNT_INFO a{};
  a.Type = 1;
  YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A123");
  ts->AddAccount(&a);
  // Gives back the reference that YorvPGetTSObject handed out; the account has already been added
  // by then.
  ts->Release();
  auto* grid = Make<CViewTradeMEmerge>();
  // Comes after AddAccount, because the form is expected to show the service's account right after
  // this call, with nothing chosen by hand.
  grid->SetTradeService("BRK", TRUE);
  CTradeBarEmerge& form = grid->GetEmergeForm();
  ASSERT_NE(form.GetSafeHwnd(), nullptr);
  EXPECT_NE(0u, form.GetStyle() & WS_VISIBLE) << "shown in the bar";
  EXPECT_EQ(form.GetFieldText(CTradeBarEmerge::kIdAccount), "B01-A123");
  form.SetFieldText(CTradeBarEmerge::kIdSymbol, "7631");
  form.SetFieldText(CTradeBarEmerge::kIdPrice, "48.5");
  form.SetFieldText(CTradeBarEmerge::kIdQuantity, "1500");
  form.SetSide('B');
  // Send reports success and adds the row by itself; on failure the form's status text explains
  // the reason, so it is printed with the assertion.
  ASSERT_TRUE(form.Send()) << form.GetStatus().GetString();
  ASSERT_EQ(1, grid->GetRowCount());
  const COrder* o = grid->GetEmergeRow(0)->GetOrder();
  EXPECT_EQ(5, o->DealType);
  EXPECT_EQ(1500, o->Vol) << "shares as typed";
  EXPECT_TRUE(grid->GetEmergeRow(0)->IsRowChecked());
  // Only the quantity is emptied and the other fields stay valid, so the refusal can be put down
  // to the quantity. The row count of 1 shows that nothing was added on the way.
  form.SetFieldText(CTradeBarEmerge::kIdQuantity, "");
  EXPECT_FALSE(form.Send()) << "no quantity: no row";
  EXPECT_EQ(1, grid->GetRowCount());
  // FromName finds a class only if it was registered for runtime creation, so a null result here
  // would mean that the view cannot be made from its name.
  CRuntimeClass* cls = CRuntimeClass::FromName("CViewTradeMEmerge");
  ASSERT_NE(cls, nullptr) << "the desktop makes it by its name";
  YorvPFini();
}

}  // namespace
