// The title bar's account combo against the brokerage double: what filling it from the service
// does to the combo itself.
#include <gtest/gtest.h>

#include "miratholm/trade/grid/TradeColors.h"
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

// The account look-ups by id: the display text of the combo's item, the request block of that
// account, and the selected account's leading text; an id matched only in part finds nothing.
TEST_F(QueryViews, TheAccountLookUpsFindTheComboItemOfAnExactId) {
  auto* view = MakeView<CViewStockHoldings>();
  usertest::Pump();
  view->SetTradeService("BRK", TRUE);
  CComboBox& combo = view->GetAccountCombo();
  ASSERT_EQ(combo.GetCount(), 1);
  combo.SetCurSel(0);
  EXPECT_EQ(CViewTitleBase::GetAccountDisplayNameById(combo, "B01-A123"), "B01-A123");
  for (const char* other : {"", "B01", "B01-A1234", "b01-a123"})
    EXPECT_EQ(CViewTitleBase::GetAccountDisplayNameById(combo, other), "") << other;
  EXPECT_EQ(GetAccountDisplayName(view->FindAccount("B01-A123")), "B01-A123");
  EXPECT_EQ(GetAccountDisplayName(nullptr), "");
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  YorvP_ACCOUNT_INFO selected{}, byId{}, none{};
  const int built = view->BuildAccountInfo(ts, &selected);
  EXPECT_NE(built, 0);
  EXPECT_EQ(view->BuildAccountInfoFor(ts, &byId, "B01-A123"), built);
  EXPECT_STREQ(byId.TradeID, selected.TradeID);
  EXPECT_STREQ(byId.TradeKey, selected.TradeKey);
  EXPECT_EQ(view->BuildAccountInfoFor(ts, &none, "B01"), 0);
  EXPECT_STREQ(none.TradeID, "");
  EXPECT_EQ(view->GetAccountInfoText(), "B01-A123");
  combo.SetCurSel(-1);
  EXPECT_EQ(view->GetAccountInfoText(), "");
  EXPECT_EQ(view->BuildAccountInfoFor(ts, &byId, "B01-A123"), built) << "by id, not by selection";
  ts->Release();
}

// The title bar's labels take the trade colours 7, 17 and 41 for their texts and the back value
// 0: they stand on the view's own background.
TEST_F(QueryViews, TheTitleBarLabelsTakeTheirTradeTextColoursOnBackValueZero) {
  auto* view = MakeView<CViewStockHoldings>();
  const struct {
    int label, colour;
  } cases[] = {{0, 7}, {1, 17}, {2, 41}};
  for (const auto& c : cases) {
    EXPECT_EQ(view->GetTitleBarLabel(c.label).GetTextColor(), GetColor(c.colour)) << c.label;
    EXPECT_EQ(view->GetTitleBarLabel(c.label).GetBackColor(), COLORREF{0}) << c.label;
  }
}

// Choosing an account in a view's box makes it the trade library's last account of its market
// (the one views of that market open on) and the last trade account; the other markets' stay.
TEST_F(QueryViews, TheChosenAccountBecomesTheLastViewAccountOfItsMarket) {
  auto* view = MakeView<CViewStockHoldings>();
  usertest::Pump();
  view->SetTradeService("BRK", TRUE);
  CComboBox& combo = view->GetAccountCombo();
  ASSERT_GE(combo.GetCount(), 1);
  DealMgr()->strViewAccLastTradeID = "";
  DealMgr()->strViewAccLastTradeIDFutOpt = "F-KEPT";
  combo.SetCurSel(0);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  EXPECT_EQ(CViewTitleBase::GetLastAccountId(1), "B01-A123");
  EXPECT_EQ(DealMgr()->strAccLastTradeID, "B01-A123");
  EXPECT_EQ(CViewTitleBase::GetLastAccountId(2), "F-KEPT") << "the futures market's own stays";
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

// The update time sizes the status label to its text in the label's own font, at the same place
// and height, and a later size change of the view leaves it so, wide or narrow.
TEST_F(QueryViews, TheStatusLabelTakesTheWidthOfItsUpdateTime) {
  auto* view = MakeView<CViewStockHoldings>();
  auto& label = static_cast<CTitleLabel&>(view->GetStatusLabel());
  const auto rectOf = [&] {
    CRect rc;
    label.GetWindowRect(&rc);
    view->ScreenToClient(&rc);
    return rc;
  };
  const CRect before = rectOf();
  for (const char* time : {"20270104 101500", "20270104 091500"}) {
    SCOPED_TRACE(time);
    view->SetUpdateTime(time);
    EXPECT_NE(view->GetStatusText().Find("[2027/01/04 "), -1);
    const int width = label.MeasureText(view->GetStatusText());
    ASSERT_GT(width, 0);
    const CRect rc = rectOf();
    EXPECT_EQ(CRect(before.left, before.top, before.left + width, before.bottom), rc);
    for (int cx : {before.left + width / 2, 3000}) {
      view->MoveWindow(0, 0, cx, 460);
      EXPECT_EQ(rc, rectOf()) << cx;
    }
    view->MoveWindow(0, 0, 980, 460);
  }
}

}  // namespace
