// The edition's futures and options order grid: its columns, its own row, the price buttons and
// the time in force that follows them, the market for every row, and the contracts typed in place.
#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "miratholm/trade/edition/EditionTradeM.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

namespace {

using R = CBrevFutOptTradeRec;

class EditionFutOptRows : public accounttest::AccountViewTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400));
    CViewTrade::SetMessageSink([this](CWnd*, const CString& text, UINT) {
      messages_.push_back(text.GetString());
      return IDOK;
    });
  }
  void TearDown() override {
    CViewTrade::SetMessageSink(nullptr);
    accounttest::AccountViewTest::TearDown();
  }
  static COrder Futures(int nPriceType, int nCond) {
    COrder o;
    o.DealType = 1;
    o.ProdID = "TXFA7";
    o.BS = 'B';
    o.Vol = 2;
    o.PT = nPriceType;
    o.Price = nPriceType == 0 ? 18000 : 0;
    o.Cond = nCond;
    o.AccDeal = "F01-A123";
    return o;
  }
  static std::vector<CString> Choices(CXTPReportRecordItem* pCell) {
    std::vector<CString> out;
    CXTPReportRecordItemConstraints* list = pCell->GetEditOptions(nullptr)->GetConstraints();
    for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetAt(i)->m_strConstraint);
    return out;
  }
};

// Eleven columns in this order, item i in place i; the send column of its own is kept hidden, the
// stretching columns share the spare width and the price column's buttons are limit, market and
// the range market.
TEST_F(EditionFutOptRows, TheGridHasItsElevenColumnsAndThePriceButtons) {
  auto* view = MakeView<CViewBrevTradeMFutOpt>();
  const struct {
    UINT caption;
    int width;
    BOOL visible;
  } columns[] = {{37500, 36, TRUE}, {37508, 76, TRUE}, {37518, 38, FALSE}, {37502, 170, TRUE},
                 {37504, 100, TRUE}, {61034, 216, TRUE}, {61105, 64, TRUE}, {37512, 96, TRUE},
                 {37520, 196, TRUE}, {37513, 70, TRUE}, {37514, 60, TRUE}};
  CXTPReportColumns* list = view->GetGrid()->GetColumns();
  ASSERT_EQ(list->GetCount(), 11);
  for (int i = 0; i < 11; ++i) {
    CXTPReportColumn* col = list->GetAt(i);
    EXPECT_EQ(col->GetItemIndex(), i);
    EXPECT_EQ(CString(col->GetCaption()), TradeString(columns[i].caption)) << i;
    // The stretching columns (account, contract, price now) take the spare width.
    const bool stretches = i == R::kAccount || i == R::kSymbol || i == R::kCurrent;
    EXPECT_TRUE(stretches ? col->GetWidth() >= columns[i].width : col->GetWidth() == columns[i].width) << i;
    if (i != R::kAccount) {
      EXPECT_EQ(col->IsVisible(), columns[i].visible) << i;
    }
  }
  CXTPReportRecordItemConstraints* buttons = list->Find(R::kPrice)->GetEditOptions()->GetConstraints();
  ASSERT_EQ(buttons->GetCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons->GetAt(i)->m_dwData, (std::vector<DWORD_PTR>{0, 4, 24})[static_cast<size_t>(i)]);

  // A futures pair shows both legs in one contract text, and its side only as its legs give it.
  COrder pair = Futures(0, 'I');
  pair.DealType = 3;
  pair.TT = 8;
  pair.ProdID2 = "TXFB7";
  pair.QtyAry[0] = 'S';
  ASSERT_TRUE(view->AddOrder(new COrder(pair)));
  const CString symbol = view->GetRow(0)->GetItem(R::kSymbol)->GetCaption(nullptr);
  EXPECT_NE(symbol.Find("TXFA7"), -1) << symbol.GetString();
  EXPECT_NE(symbol.Find("TXFB7"), -1) << symbol.GetString();
  EXPECT_FALSE(view->GetRow(0)->GetItem(R::kSide)->IsEditable());
}

// The market button makes a ROD row IOC and takes ROD off its list; the limit button again makes
// an IOC row ROD. The market for every row (753) leaves each without a price.
TEST_F(EditionFutOptRows, ThePriceButtonsLeadTheTimeInForceAndTheMarketGoesToEveryRow) {
  auto* view = MakeView<CViewBrevTradeMFutOpt>();
  ASSERT_TRUE(view->AddOrder(new COrder(Futures(0, 'R'))));
  COrderEntryRec* row = view->GetRow(0);
  auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(R::kPrice));
  ASSERT_NE(price, nullptr);
  view->GetGrid()->Populate();
  XTP_REPORTRECORDITEM_CLICKARGS args;
  args.pControl = view->GetGrid();
  args.pRow = view->GetGrid()->GetRows()->GetAt(0);
  args.pItem = price;
  const CString rod = CViewBrevTradeMFutOpt::CondText('R'), ioc = CViewBrevTradeMFutOpt::CondText('I'),
                fok = CViewBrevTradeMFutOpt::CondText('F');
  price->SetChoice(4);  // as the button's click leaves it before telling the view
  EXPECT_EQ(view->SendMessage(kMsgSpinChoiceChanged, reinterpret_cast<WPARAM>(&args), 0), 1);
  EXPECT_EQ(row->GetOrder()->PT, 4);
  EXPECT_DOUBLE_EQ(row->GetOrder()->Price, 0);
  EXPECT_EQ(row->GetOrder()->Cond, 'I');
  EXPECT_EQ(Choices(row->GetItem(R::kCond)), (std::vector<CString>{ioc, fok}));
  price->SetChoice(0);
  EXPECT_EQ(view->SendMessage(kMsgSpinChoiceChanged, reinterpret_cast<WPARAM>(&args), 0), 0) << "the number takes the click";
  EXPECT_EQ(row->GetOrder()->PT, 0);
  EXPECT_EQ(row->GetOrder()->Cond, 'R');
  EXPECT_EQ(Choices(row->GetItem(R::kCond)), (std::vector<CString>{rod, ioc, fok}));

  ASSERT_TRUE(view->AddOrder(new COrder(Futures(0, 'F'))));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kBrevMarketAllId, BN_CLICKED), 0);
  for (int i = 0; i < view->GetRowCount(); ++i) {
    const COrder& o = *view->GetRow(i)->GetOrder();
    EXPECT_EQ(o.PT, 4) << i;
    EXPECT_DOUBLE_EQ(o.Price, 0) << i;
    EXPECT_EQ(o.Cond, 'I') << i;
    EXPECT_EQ(dynamic_cast<CLombRecItemComboSpinButton*>(view->GetRow(i)->GetItem(R::kPrice))->GetChoice(), 4) << i;
  }
}

// A row without an account takes the futures account. Contracts typed in place: a whole number
// is the order's; a fraction is refused with its reason and the cell shows the contracts again.
// The contracts' editor takes digits only.
TEST_F(EditionFutOptRows, ARowTakesTheFuturesAccountAndItsContractsTypedInPlaceAreWhole) {
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  auto* view = MakeView<CViewBrevTradeMFutOpt>();
  EXPECT_NE(view->GetGrid()->GetColumns()->Find(R::kVolume)->GetEditOptions()->m_dwEditStyle & ES_NUMBER, 0u);
  // An order without an account takes the service's futures account.
  COrder unnamed = Futures(0, 'R');
  unnamed.AccDeal.Empty();
  ASSERT_TRUE(view->AddOrder(new COrder(unnamed)));
  EXPECT_STREQ(view->GetRow(0)->GetOrder()->AccDeal, "F01-A123");
  view->GetGrid()->Populate();
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(view->GetRow(0)->GetItem(R::kVolume));
  ASSERT_NE(volume, nullptr);
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = view->GetGrid()->GetSafeHwnd();
  nm.hdr.idFrom = kMultiGridId;
  nm.hdr.code = XTP_NM_REPORT_VALUECHANGED;
  nm.pRow = view->GetGrid()->GetRows()->GetAt(0);
  nm.pColumn = view->GetGrid()->GetColumns()->Find(R::kVolume);
  const struct {
    double typed;
    int vol;
    bool refused;
  } cases[] = {{3, 3, false}, {1.5, 3, true}, {5, 5, false}};
  for (const auto& c : cases) {
    messages_.clear();
    volume->SetValue(c.typed);
    view->SendMessage(WM_NOTIFY, kMultiGridId, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(view->GetRow(0)->GetOrder()->Vol, c.vol) << c.typed;
    EXPECT_DOUBLE_EQ(volume->GetValue(), c.vol) << c.typed;
    EXPECT_EQ(messages_.size(), c.refused ? 1u : 0u) << c.typed;
  }
}

}  // namespace
