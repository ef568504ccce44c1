// The fills view's rows against the brokerage double: each fill's order type reads with its side.
#include <gtest/gtest.h>

#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewMatch.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"

namespace {

using query_views_test::QueryViews;

TEST_F(QueryViews, AFillsOrderTypeCellCarriesItsSide) {
  FillOrder(PlaceOrder("2330", "B", "1", "575"), 1000, 574.0);
  FillOrder(PlaceOrder("2330", "S", "1", "570"), 1000, 571.0);
  auto* view = MakeView<CViewMatch>();
  ASSERT_TRUE(RunQuery(view));
  CXTListCtrl& list = view->GetList();
  ASSERT_EQ(list.GetItemCount(), 2);
  const struct {
    const char* price;
    UINT side;
  } cases[] = {{"574", 37143}, {"571", 37144}};
  for (const auto& c : cases) {
    int row = -1;
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 5) == c.price) row = i;
    ASSERT_GE(row, 0) << c.price;
    // A cash order's type is cash whatever the broker's credit mode.
    EXPECT_EQ(list.GetItemText(row, 2), TradeString(37153) + TradeString(c.side)) << c.price;
  }
}

}  // namespace
