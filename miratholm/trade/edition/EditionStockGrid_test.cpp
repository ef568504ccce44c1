// The edition's stock order grid: its columns by trade type, its own row, the side and hedge
// actions and the price buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "miratholm/trade/edition/EditionTradeM.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

namespace {

using S = CBrevStockTradeRec;

class EditionStockRows : public accounttest::AccountViewTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400));
    CViewTrade::SetMessageSink([](CWnd*, const CString&, UINT) { return IDOK; });
  }
  void TearDown() override {
    CViewTrade::SetMessageSink(nullptr);
    accounttest::AccountViewTest::TearDown();
  }
  static COrder Stock(int nSide) {
    COrder o;
    o.ProdID = "2330";
    o.BS = nSide;
    o.Price = 580;
    o.Vol = 3000;
    o.AccDeal = "B01-A123";
    return o;
  }
  // The notice of an in-cell action on the top row's cell of that item.
  static void Act(CViewBrevTradeM* pView, int nItem, UINT nCode = kNotifyCellChanged) {
    pView->GetGrid()->Populate();
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = pView->GetGrid()->GetSafeHwnd();
    nm.hdr.idFrom = kMultiGridId;
    nm.hdr.code = nCode;
    nm.pRow = pView->GetGrid()->GetRows()->GetAt(0);
    nm.pColumn = pView->GetGrid()->GetColumns()->Find(nItem);
    nm.pItem = pView->GetRow(0)->GetItem(nItem);
    pView->SendMessage(WM_NOTIFY, kMultiGridId, reinterpret_cast<LPARAM>(&nm));
  }
};

// Sixteen columns, item i in place i; a stock bar shows no exchange, currency or price-type-5
// check, and after-hours trading no price. A row without an account takes a stock account, counts
// lots and names its trade type.
TEST_F(EditionStockRows, TheGridHasItsSixteenColumnsByTradeType) {
  auto* view = MakeView<CViewBrevTradeM>();
  const UINT captions[] = {37500, 37508, 37518, 37502, 37517, 61213, 61239, 37504,
                           37510, 62068, 61105, 37506, 61039, 61040, 37511, 37516};
  CXTPReportColumns* list = view->GetGrid()->GetColumns();
  ASSERT_EQ(list->GetCount(), 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(list->GetAt(i)->GetItemIndex(), i);
    EXPECT_EQ(CString(list->GetAt(i)->GetCaption()), TradeString(captions[i])) << i;
  }
  const struct {
    DWORD type;
    std::vector<int> hidden;
  } types[] = {{0, {S::kSend, S::kExchange, S::kCurrency, S::kTypeFive}},
               {2, {S::kSend, S::kExchange, S::kPrice, S::kCurrency, S::kTypeFive}}};
  for (const auto& t : types) {
    for (int i = 0; i < 16; ++i) list->GetAt(i)->SetVisible(i != S::kSend);
    view->SetTradeType(t.type);
    for (int i = 0; i < 16; ++i) {
      const bool hidden = std::find(t.hidden.begin(), t.hidden.end(), i) != t.hidden.end();
      EXPECT_EQ(list->GetAt(i)->IsVisible(), !hidden) << t.type << " " << i;
    }
  }
  // An order without an account takes the service's first stock account.
  COrder unnamed = Stock('B');
  unnamed.AccDeal.Empty();
  ASSERT_TRUE(view->AddOrder(new COrder(unnamed)));
  EXPECT_FALSE(view->GetRow(0)->GetOrder()->AccDeal.IsEmpty());
  const std::vector<CString> accounts = CViewBrevTradeM::AccountsFor(unnamed);
  EXPECT_NE(std::find(accounts.begin(), accounts.end(), view->GetRow(0)->GetOrder()->AccDeal), accounts.end());
  EXPECT_EQ(CString(view->GetRow(0)->GetItem(S::kVolume)->GetCaption(nullptr)), "3");
  EXPECT_EQ(CString(view->GetRow(0)->GetItem(S::kTradeType)->GetCaption(nullptr)), TradeString(kStrTTFirst));
}

// The side cell's action sets the side; the hedge check makes the order credit type 16 and its
// clearing the credit cell's type again; a price button names the price type and leaves no price.
TEST_F(EditionStockRows, TheSideHedgeAndPriceButtonsGoIntoTheOrder) {
  auto* view = MakeView<CViewBrevTradeM>();
  ASSERT_TRUE(view->AddOrder(new COrder(Stock('B'))));
  auto* row = dynamic_cast<CBrevStockTradeRec*>(view->GetRow(0));
  ASSERT_NE(row, nullptr);
  COrder& o = *row->GetOrder();
  auto* side = dynamic_cast<CLombRadioChoiceItem*>(row->GetItem(S::kSide));
  ASSERT_NE(side, nullptr);
  side->SetSelected(1);
  Act(view, S::kSide);
  EXPECT_EQ(o.BS, 'S');
  for (const BOOL hedged : {TRUE, FALSE}) {
    row->GetItem(S::kHedge)->SetChecked(hedged);
    Act(view, S::kHedge);
    EXPECT_EQ(o.OT, hedged ? int{S::kCreditHedge} : 0) << hedged;
  }
  auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(S::kPrice));
  ASSERT_NE(price, nullptr);
  XTP_REPORTRECORDITEM_CLICKARGS args;
  args.pControl = view->GetGrid();
  args.pRow = view->GetGrid()->GetRows()->GetAt(0);
  args.pItem = price;
  for (const int button : {4, 2}) {
    price->SetChoice(button);
    EXPECT_EQ(view->SendMessage(kMsgSpinChoiceChanged, reinterpret_cast<WPARAM>(&args), 0), 1);
    EXPECT_EQ(o.PT, button);
    EXPECT_DOUBLE_EQ(o.Price, 0);
  }
}

// A click in the lots cell gives the column the picker of the row's kind: board lots for a
// board-lot row, shares for an odd-lot one.
TEST_F(EditionStockRows, TheLotsPickerFollowsTheClickedRowsKind) {
  auto* view = MakeView<CViewBrevTradeM>();
  auto* col = dynamic_cast<CLombReportCol*>(view->GetGrid()->GetColumns()->Find(S::kVolume));
  ASSERT_NE(col, nullptr);
  for (const int tt : {1, 0}) {
    COrder o = Stock('B');
    o.TT = tt;
    o.Vol = tt == 1 ? 300 : 2000;
    ASSERT_TRUE(view->AddOrder(new COrder(o)));
    Act(view, S::kVolume, static_cast<UINT>(NM_CLICK));
    ASSERT_NE(col->GetPicker(), nullptr);
    EXPECT_EQ(col->GetPicker()->GetPickerType(), tt == 1 ? 1 : 0) << tt;
  }
}

// An order the trade bar hands over comes in at the top of an unsorted grid; check all and
// uncheck all then take every order with its box.
TEST_F(EditionStockRows, AnOrderHandedOverEndsTheSortAndComesInAtTheTop) {
  // The hand-over checks the order against its quote.
  StockMgrStop();
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  auto* view = MakeView<CViewBrevTradeM>();
  ASSERT_TRUE(view->AddOrder(new COrder(Stock('B'))));
  CXTPReportColumns* columns = view->GetGrid()->GetColumns();
  columns->GetSortOrder()->Add(columns->Find(S::kSymbol));
  ASSERT_EQ(columns->GetSortOrder()->GetCount(), 1);
  COrder sale = Stock('S');
  EXPECT_EQ(view->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(kTradeBarAddOrder), reinterpret_cast<LPARAM>(&sale)), 1);
  EXPECT_EQ(columns->GetSortOrder()->GetCount(), 0);
  ASSERT_EQ(view->GetRowCount(), 2);
  EXPECT_EQ(view->GetRow(0)->GetOrder()->BS, 'S');
  // Check all and uncheck all set the orders' checked flags with their boxes.
  for (const UINT id : {kMultiUncheckAllId, kMultiCheckAllId}) {
    view->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    for (int i = 0; i < view->GetRowCount(); ++i) {
      EXPECT_EQ(view->GetRow(i)->GetOrder()->Selected, id == kMultiCheckAllId) << id << " " << i;
      EXPECT_EQ(view->GetRow(i)->IsRowChecked(), id == kMultiCheckAllId) << id << " " << i;
    }
  }
  view->DestroyWindow();
  StockMgrStop();
  HalpSetDataSource(nullptr);
  HalpFini();
}

// A stock grid on the foreign bar (6).
class CForeignBarGrid : public CViewBrevTradeM {
 public:
  CForeignBarGrid() { GetTradeBar().SetTrade(6); }
};

CXTPReportRecordItemConstraints* PriceKinds(CViewBrevTradeM* pView) {
  return pView->GetGrid()->GetColumns()->Find(S::kPrice)->GetEditOptions()->GetConstraints();
}

// The lots take digits only in their editor; on the foreign bar the price offers no price kind
// where the service's foreign option offers none.
TEST_F(EditionStockRows, TheLotsTakeDigitsOnlyAndTheForeignBarOffersNoPriceKind) {
  auto* view = MakeView<CViewBrevTradeM>();
  CViewBrevTradeM* foreign = MakeView<CForeignBarGrid>();
  for (CViewBrevTradeM* v : {view, foreign}) {
    CXTPReportColumns* columns = v->GetGrid()->GetColumns();
    EXPECT_NE(columns->Find(S::kVolume)->GetEditOptions()->m_dwEditStyle & ES_NUMBER, 0u);
    EXPECT_EQ(columns->Find(S::kPrice)->GetEditOptions()->m_dwEditStyle & ES_NUMBER, 0u);
  }
  EXPECT_GT(PriceKinds(view)->GetCount(), 1);
  EXPECT_EQ(PriceKinds(foreign)->GetCount(), 0);
}

class EditionForeignPriceKinds : public EditionStockRows {
 protected:
  void SetUp() override {
    serviceInfo_ = "<ServiceInfo><TradeConfig HKPriceKinds='1'/></ServiceInfo>";
    EditionStockRows::SetUp();
  }
};

// Where the service's foreign option offers price kinds, the foreign bar's price offers the
// market price alone.
TEST_F(EditionForeignPriceKinds, TheForeignBarOffersTheMarketPriceAlone) {
  CXTPReportRecordItemConstraints* kinds = PriceKinds(MakeView<CForeignBarGrid>());
  ASSERT_EQ(kinds->GetCount(), 1);
  EXPECT_EQ(kinds->GetAt(0)->m_dwData, 4u);
  EXPECT_EQ(kinds->GetAt(0)->m_strConstraint, TradeString(kStrPriceMarket));
}

// A sort and a delete of the checked rows fit the columns again from their own widths: spare
// room stretched over them before is given back.
TEST_F(EditionStockRows, TheColumnsFitAgainAfterASortAndADelete) {
  auto* view = MakeView<CViewBrevTradeM>();
  view->SetWindowPos(nullptr, 0, 0, 2400, 460, SWP_NOMOVE | SWP_NOZORDER);
  for (const int side : {'B', 'S'}) ASSERT_TRUE(view->AddOrder(new COrder(Stock(side))));
  CLombReportCtrl* grid = view->GetGrid();
  CRect client;
  grid->GetClientRect(&client);
  auto total = [grid] {
    int sum = 0;
    CXTPReportColumns* columns = grid->GetColumns();
    for (int i = 0; i < columns->GetCount(); ++i)
      if (columns->GetAt(i)->IsVisible()) sum += columns->GetAt(i)->GetWidth();
    return sum;
  };
  grid->AutoFitColumns(TRUE, nullptr);
  ASSERT_EQ(total(), client.Width());
  NMHDR sorted{grid->GetSafeHwnd(), kMultiGridId, static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)};
  view->SendMessage(WM_NOTIFY, kMultiGridId, reinterpret_cast<LPARAM>(&sorted));
  const int own = total();
  EXPECT_LT(own, client.Width());
  grid->AutoFitColumns(TRUE, nullptr);
  view->GetRow(1)->GetItem(S::kCheck)->SetChecked(FALSE);
  CViewTrade::SetMessageSink([](CWnd*, const CString&, UINT) { return IDYES; });
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kMultiDeleteId, BN_CLICKED), 0);
  EXPECT_EQ(view->GetRowCount(), 1);
  EXPECT_EQ(total(), own);
}

// A row sent alone is refused for its volume before its price; the checked rows' road asks for
// the price first.
TEST(EditionStockRoad, ARowSentAloneIsCheckedForItsVolumeBeforeItsPrice) {
  COrder o;
  o.ProdID = "2330";
  o.BS = 'B';
  o.PT = 0;
  o.Price = 0;
  o.Vol = 0;
  EXPECT_STREQ(BrevCheckOrderForSend(o, 1000).pszCheck, "CHECK_PRICE");
  EXPECT_STREQ(BrevCheckOrderForSend(o, 1000, true).pszCheck, "CHECK_VOL");
  o.Vol = 1500;  // not a whole lot
  EXPECT_STREQ(BrevCheckOrderForSend(o, 1000).pszCheck, "CHECK_PRICE");
  EXPECT_STREQ(BrevCheckOrderForSend(o, 1000, true).pszCheck, "CHECK_VOL");
}

}  // namespace
