// The fills and statement views' order type cells against the brokerage double: each row's
// order type reads with its side.
#include <gtest/gtest.h>

#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewBookRate.h"
#include "miratholm/trade/view/CViewBookStock.h"
#include "miratholm/trade/view/CViewMatch.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"

namespace {

using query_views_test::QueryViews;

TEST_F(QueryViews, TheOrderTypeCellOfAFillOrAStatementRowCarriesItsSide) {
  FillOrder(PlaceOrder("2330", "B", "1", "575"), 1000, 574.0);
  FillOrder(PlaceOrder("2330", "S", "1", "570"), 1000, 571.0);
  const struct {
    CViewTitleListView* view;
    int priceColumn, typeColumn;
  } views[] = {{MakeView<CViewMatch>(), 5, 2}, {MakeView<CViewBookStock>(), 4, 1}};
  // A cash order's type is cash whatever the broker's credit mode.
  const struct {
    const char* price;
    UINT side;
  } rows[] = {{"574", 37143}, {"571", 37144}};
  for (const auto& v : views) {
    const char* name = v.view->GetRuntimeClass()->m_lpszClassName;
    ASSERT_TRUE(RunQuery(v.view)) << name;
    CXTListCtrl& list = v.view->GetList();
    ASSERT_EQ(list.GetItemCount(), 2) << name;
    for (const auto& r : rows) {
      int row = -1;
      for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, v.priceColumn) == r.price) row = i;
      ASSERT_GE(row, 0) << name << " " << r.price;
      EXPECT_EQ(list.GetItemText(row, v.typeColumn), TradeString(37153) + TradeString(r.side)) << name << " " << r.price;
    }
  }
}

}  // namespace

namespace {

TEST_F(QueryViews, TheCreditPositionsKindReadsByTheBrokersCreditMode) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.SetHolding("A123", "2330", 1, 2000, 500.0);  // on margin
  books.SetHolding("A123", "2330", 2, 1000, 600.0);  // sold short
  auto* view = MakeView<CViewBookRate>();
  ASSERT_TRUE(RunQuery(view));
  CXTListCtrl& list = view->GetList();
  ASSERT_EQ(list.GetItemCount(), 2);
  ASSERT_EQ(DealMgr()->GetCreditType(), 0);
  // A position has no side of its own: its kind is followed by the no-side mark.
  const struct {
    const char* shares;
    UINT kind;
  } rows[] = {{"2,000", 37158}, {"1,000", 37159}};
  for (const auto& r : rows) {
    const int row = list.GetItemText(0, 3) == r.shares ? 0 : 1;
    EXPECT_EQ(list.GetItemText(row, 3), r.shares);
    EXPECT_EQ(list.GetItemText(row, 2), TradeString(r.kind) + TradeString(37142)) << r.shares;
  }
}

}  // namespace
