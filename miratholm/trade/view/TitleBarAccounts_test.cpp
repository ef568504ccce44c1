// The title bar's account combo against the brokerage double: what filling it from the service
// does to the combo itself.
#include <gtest/gtest.h>

#include "miratholm/trade/view/CViewHolding.h"
#include "miratholm/trade/view/CViewTitleListView.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"

namespace {

using query_views_test::QueryViews;

TEST_F(QueryViews, FillingTheAccountComboWidensItsListToTheLongestAccount) {
  auto* view = MakeView<CViewStockHoldings>();
  usertest::Pump();
  CComboBox& combo = view->GetAccountCombo();
  // A combo narrower than its account's name: the list drops wider than the combo.
  combo.MoveWindow(208, 3, 12, 200);
  view->SetTradeService("BRK", TRUE);
  ASSERT_EQ(combo.GetCount(), 1);
  CString name;
  combo.GetLBText(0, name);
  CClientDC dc(&combo);
  CFont* old = dc.SelectObject(combo.GetFont());
  const int text = dc.GetTextExtent(name).cx;
  dc.SelectObject(old);
  EXPECT_GT(combo.GetDroppedWidth(), 12);
  EXPECT_GE(combo.GetDroppedWidth(), text);
}

// Each showing of a view's tab sends its initial update again: a view does its first work once
// (again only after the service went away), an auto-query view redoes it every time.
TEST_F(QueryViews, AViewDoesItsInitialWorkOnceAndAnAutoQueryViewOnEveryShowing) {
  auto* once = MakeView<CViewTitleListView>();
  auto* every = MakeView<CViewStockHoldings>();
  usertest::Pump();
  ASSERT_EQ(once->GetInitialUpdateCount(), 1);
  ASSERT_EQ(every->GetInitialUpdateCount(), 1);
  EXPECT_TRUE(once->IsInitDeferred());
  EXPECT_FALSE(every->IsInitDeferred());
  for (int showing = 2; showing <= 3; ++showing) {
    once->SendMessage(WM_INITIALUPDATE, 0, 0);
    every->SendMessage(WM_INITIALUPDATE, 0, 0);
    EXPECT_EQ(once->GetInitialUpdateCount(), 1) << showing;
    EXPECT_EQ(every->GetInitialUpdateCount(), showing) << showing;
  }
  once->SetTradeService("BRK", FALSE);
  EXPECT_FALSE(once->IsInitDeferred());
  once->SendMessage(WM_INITIALUPDATE, 0, 0);
  EXPECT_EQ(once->GetInitialUpdateCount(), 2);
}

}  // namespace
