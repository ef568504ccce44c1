// The single order view's bar as the active trade pane's layout sets it up, its settings and the
// trade type it passes to the stock form.
#include <gtest/gtest.h>

#include <memory>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/layout_frame_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {

// A layout handler a trade layout may name for its bar.
class CTestBarLayout : public CTradeBarLayout {
  // Gives the class a runtime class that can make an object from its name; together with the
  // IMPLEMENT_DYNCREATE below it lets the text 'CTestBarLayout' in a layout lead to this handler.
  DECLARE_DYNCREATE(CTestBarLayout)
};
IMPLEMENT_DYNCREATE(CTestBarLayout, CTradeBarLayout)

using tradetest::CLayoutFrame;

// The frame is made with new and not deleted here, because an MFC frame window deletes itself once
// its window is destroyed. Views belong to the tests, which destroy each window before the
// unique_ptr frees the object.
class TradeBarSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new CLayoutFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 300)));
  }
  void TearDown() override {
    // TearDown runs even when the ASSERT in SetUp failed; the frame then has no window, and there
    // is nothing to destroy.
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
  }
  template <class View = CViewTrade>
  std::unique_ptr<View> MakeView() {
    auto view = std::make_unique<View>();
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function
    // returns the view.
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59648));
    return view;
  }
  CLayoutFrame* frame_ = nullptr;
};

TEST_F(TradeBarSetup, TheActivePanesLayoutNamesTheClassThatPlacesTheBarsForms) {
  struct Case {
    const char* layout;
    const char* handler;
  } cases[] = {
      {"<GroupDocs><InitDoc>500</InitDoc></GroupDocs>", "CTradeBarLayout"},
      {"<GroupDocs ClassBarLayoutHandler='CTestBarLayout'/>", "CTestBarLayout"},
      {"<GroupDocs ClassBarLayoutHandler='CNoSuchLayout'/>", "CTradeBarLayout"},
  };
  for (const Case& c : cases) {
    // The layout has to be set before the view is made: the handler is checked straight after
    // creation, with no later call that would choose it. A name that no class answers to falls
    // back to CTradeBarLayout, as does a layout that names none.
    frame_->SetLayout(c.layout);
    auto view = MakeView();
    CTradeBar& bar = view->GetTradeBar();
    EXPECT_NE(bar.GetSafeHwnd(), nullptr) << c.layout;
    ASSERT_NE(bar.GetLayoutHandler(), nullptr);
    EXPECT_STREQ(bar.GetLayoutHandler()->GetRuntimeClass()->m_lpszClassName, c.handler);
    EXPECT_EQ(bar.GetLayoutHandler()->GetKey(), "BRK");
    view->DestroyWindow();
  }
}

// Where the desktop shows a trade bar of its own, or the trade pane holds no layout, its views
// have none: every kind of order view then lives without one, and what would touch the bar
// does nothing.
TEST_F(TradeBarSetup, ADesktopWithATradeBarGivesItsViewsNone) {
  // The first layout names a handler as well as holding a TradeBar element, so it shows that the
  // element wins over the handler name. The cast gives both entries one type, which the braced
  // list needs.
  for (const char* layout : {"<GroupDocs ClassBarLayoutHandler='CTestBarLayout'><InitDoc>500</InitDoc><TradeBar/></GroupDocs>",
                             static_cast<const char*>(nullptr)}) {
    frame_->SetLayout(layout);
    auto stock = MakeView<CViewTrade>();
    auto futures = MakeView<CViewTradeFutOpt>();
    auto hk = MakeView<CViewHKTrade>();
    for (CViewTrade* view : {stock.get(), static_cast<CViewTrade*>(futures.get()), static_cast<CViewTrade*>(hk.get())}) {
      EXPECT_EQ(view->GetTradeBar().GetSafeHwnd(), nullptr) << (layout ? layout : "no layout");
      EXPECT_EQ(view->GetTradeBar().GetLayoutHandler(), nullptr) << "no bar is set up";
      view->SendMessage(WM_INITIALUPDATE, 0, 0);
      view->SetTradeType(0);
      view->SetTradeService("BRK", TRUE);
      COrder order;
      order.ProdID = "2330";
      EXPECT_FALSE(view->LoadOrder(&order));
      view->SendMessage(WM_SIZE, 0, MAKELPARAM(900, 200));
      view->DestroyWindow();
    }
  }
}

TEST_F(TradeBarSetup, TheBarsShownKindIsKeptInItsOwnSection) {
  frame_->SetLayout("<GroupDocs/>");
  CXTPPropExchangeXMLNode store(FALSE, nullptr, "View");
  {
    // The first view lives in its own block and is gone before the second is made, so the kind
    // read back later can only have come through the stored XML.
    auto view = MakeView();
    view->GetTradeBar().ChangeTrade(1, FALSE);
    view->DoPropExchange(&store);
    view->DestroyWindow();
  }
  EXPECT_NE(store.GetXML().Find("<TradeBar"), -1) << store.GetXML().GetString();
  CXTPPropExchangeXMLNode load(TRUE, nullptr, "View");
  ASSERT_TRUE(load.LoadFromString(store.GetXML()));
  auto view = MakeView();
  // A new bar starts at kind 0; without this check the 1 expected after loading might have been
  // there already.
  ASSERT_EQ(view->GetTradeBar().GetTrade(), 0);
  view->DoPropExchange(&load);
  EXPECT_EQ(view->GetTradeBar().GetTrade(), 1);
  EXPECT_NE(view->GetTradeBar().GetActiveFutOptDlg(), nullptr);
  view->DestroyWindow();
}

TEST_F(TradeBarSetup, TheViewsTradeTypeGoesToTheStockFormAndTheHongKongBarLearnsItsMarkets) {
  frame_->SetLayout("<GroupDocs/>");
  auto view = MakeView();
  CTradeBarStock* form = view->GetTradeBar().GetActiveTradeDlg();
  ASSERT_NE(form, nullptr);
  // The view's trade type reaches the form as a credit type too: 1 gives credit type 3, and 0
  // brings it back to 0. The -1 in between must change nothing, so the form still answers 1.
  view->SetTradeType(1);
  EXPECT_EQ(form->GetTradeType(), 1);
  EXPECT_EQ(form->GetCreditType(), 3) << "a credit view orders on margin";
  view->SetTradeType(static_cast<DWORD>(-1));
  EXPECT_EQ(form->GetTradeType(), 1) << "no trade type leaves the form";
  view->SetTradeType(0);
  EXPECT_EQ(form->GetCreditType(), 0);
  view->DestroyWindow();

  // The key changes before the Hong Kong view is made, and the market key expected below is this
  // new one.
  frame_->key = "HKS";
  auto hk = MakeView<CViewHKTrade>();
  hk->SetTradeType(2);
  EXPECT_EQ(hk->GetTradeBar().GetMarketKey(), "HKS");
  hk->DestroyWindow();
}

}  // namespace
