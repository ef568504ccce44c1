// The holding proposals' send while the order's service does not trade: nothing goes out.
#include <gtest/gtest.h>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewHolding.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"

namespace {

using query_views_test::QueryViews;

TEST_F(QueryViews, AProposalOfAServiceThatDoesNotTradeIsNotSent) {
  ConfirmOrders();
  auto* view = MakeView<CViewHoldingSell>();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_GT(view->GetRowTotal(), 0);
  CLombReportCtrl* grid = view->GetGrid();
  auto* row = dynamic_cast<CStockHoldingDealRec*>(grid->GetRows()->GetAt(0)->GetRecord());
  ASSERT_NE(row, nullptr);
  row->GetOrder()->TSID = "NOSUCH";
  messages_.clear();
  PressRowButton(view, grid, 0, kCmdSendProposal);
  EXPECT_EQ(forms_, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], TradeString(37021).GetString());
  EXPECT_TRUE(server_->Ledger().Query("SELECT oid FROM orders", {}).empty());
}

}  // namespace
