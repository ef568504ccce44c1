// The quick report pane in a main frame of desktops: another pane's query reaches it as the
// refresh broadcast, which it leaves alone while the frame shows the trade desktop or a special
// one; the stock fills types show their columns; the market buttons never show; an account of
// another market makes the report type that market's; a futures order's status link opens its
// detail; showing the pane asks its report again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/panes/modes/CModePaneBase.h"
#include "miratholm/panes/modes/CQuickReportPaneWnd.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "miratholm/trade/view/COrderDetailDlg.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/user/user_testutil.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

// A main frame of desktops that says which desktop it shows.
class CDesktopTestWnd : public CWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return active; }
  void SetActiveDesktopID(int id) override { active = id; }
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  int active = 0;
};

class QuickReportFrameTest : public modepane_test::Fixture {
 protected:
  void SetUp() override {
    modepane_test::Fixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 5000000));
    StockMgrStart()->Create(nullptr, TRUE);
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(parent_.GetSafeHwnd()));
    DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    // The panes' window sits in a main frame of desktops.
    ASSERT_TRUE(frame_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr));
    parent_.ModifyStyle(WS_POPUP, WS_CHILD);
    parent_.SetParent(&frame_);
  }
  void TearDown() override {
    if (view_.m_hWnd) view_.DestroyWindow();
    usertest::Pump();
    parent_.SetParent(nullptr);
    parent_.ModifyStyle(WS_CHILD, WS_POPUP);
    frame_.DestroyWindow();
    YorvPFini();
    StockMgrStop();
    DealMgrStop();
    server_->Stop();
    modepane_test::Fixture::TearDown();
  }
  template <class P>
  bool PumpUntil(P pred) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end && !pred();) {
      usertest::Pump();
      Sleep(1);
    }
    return pred();
  }
  void Place(const char* symbol) {
    COrder o;
    o.TSID = "BRK";
    o.AccDeal = "B01-A123";
    o.ProdID = symbol;
    o.BS = 'B';
    o.Vol = 1000;
    o.Price = 580;
    int out = 0;
    EXPECT_TRUE(DealMgr()->SendOrder(&o, AUTH_NEW, &out, nullptr)) << o.StatusText;
  }

  // The report type chosen on the pane's settings sheet.
  void ChooseLayout(CQuickReportPaneWnd* quick, int layout) {
    AcceptWith<CQuickReportModeData>([layout](CQuickReportModeData& d) { d.SetLayout(layout); });
    quick->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  }

  std::unique_ptr<sim::BrokerageServer> server_;
  CDesktopTestWnd frame_;
};

TEST_F(QuickReportFrameTest, AnotherPanesQueryIsLeftAloneWhileTheFrameShowsATradeOrSpecialDesktop) {
  Place("2330");
  OpenPage({15});
  auto* quick = dynamic_cast<CQuickReportPaneWnd*>(Pane(0));
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick->GetReport(), nullptr);
  ASSERT_EQ(FindDesktopFrame(quick->GetReport()), static_cast<IDesktopFrame*>(&frame_));
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 1; }));
  Place("2330");
  // Another pane's window and the stock market's code: a query of the same market elsewhere.
  const auto other = reinterpret_cast<WPARAM>(frame_.GetSafeHwnd());
  for (int desktop : {3, 4, 6}) {
    frame_.active = desktop;
    quick->GetReport()->SendMessage(kMsgReportRefresh, other, 1);
    EXPECT_FALSE(c->IsBusy()) << "desktop " << desktop;
  }
  EXPECT_EQ(c->GetOrderRowCount(), 1);
  frame_.active = 2;
  quick->GetReport()->SendMessage(kMsgReportRefresh, other, 1);
  EXPECT_TRUE(c->IsBusy()) << "a page desktop's report asks again";
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 2; }));
}

// The stock fills type puts side, symbol, shares, price, amount, time and name first, each as its
// table shows it by default; the expanded type shows all of them and nothing else, and going back
// hides again the ones hidden by default.
TEST_F(QuickReportFrameTest, TheStockFillsTypesShowTheirColumnsAndTheNormalTypeItsDefaults) {
  OpenPage({15});
  auto* quick = dynamic_cast<CQuickReportPaneWnd*>(Pane(0));
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick->GetReport(), nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  auto shown = [&] {
    std::vector<int> items;
    CXTPReportColumns* columns = c->GetFillsGrid()->GetColumns();
    for (int i = 0; i < columns->GetCount(); ++i)
      if (columns->GetAt(i)->IsVisible()) items.push_back(columns->GetAt(i)->GetItemIndex());
    return items;
  };
  ChooseLayout(quick, 1);
  EXPECT_EQ(shown(), (std::vector<int>{3, 2, 5, 4, 6}));
  ChooseLayout(quick, 16);
  EXPECT_EQ(shown(), (std::vector<int>{3, 2, 5, 4, 7, 6, 0}));
  ChooseLayout(quick, 1);
  EXPECT_EQ(shown(), (std::vector<int>{3, 2, 5, 4, 6})) << "the amount and the name hidden again";
}

// The quick report's market buttons stay hidden however many markets the accounts span; each is
// enabled as some account has its market.
TEST_F(QuickReportFrameTest, TheMarketButtonsNeverShowAndAreEnabledByTheAccountsMarkets) {
  OpenPage({15});
  auto* quick = dynamic_cast<CQuickReportPaneWnd*>(Pane(0));
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick->GetReport(), nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  ASSERT_FALSE(c->GetAccounts().empty());
  // The stock account brings its sub-brokerage books' Hong Kong market too.
  const bool enabled[3] = {true, false, true};
  for (int m = 0; m < 3; ++m) {
    CWnd* button = c->GetControl(kIdReportMarketFirst + static_cast<UINT>(m));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsWindowVisible()) << "market " << m;
    EXPECT_EQ(button->IsWindowEnabled() != FALSE, enabled[m]) << "market " << m;
  }
}

// An account of another market chosen in the combo makes the report type that market's, keeping
// whether it shows the fills and the expanded set; the same account chosen again changes nothing.
TEST_F(QuickReportFrameTest, AnAccountOfAnotherMarketMakesTheReportTypeThatMarkets) {
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  OpenPage({15});
  auto* quick = dynamic_cast<CQuickReportPaneWnd*>(Pane(0));
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick->GetReport(), nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  auto* combo = dynamic_cast<CComboBox*>(c->GetControl(kIdReportAccount));
  ASSERT_NE(combo, nullptr);
  auto choose = [&](int type) {
    const auto& accounts = c->GetAccounts();
    for (size_t i = 0; i < accounts.size(); ++i)
      if (accounts[i].nType == type) {
        combo->SetCurSel(static_cast<int>(i));
        quick->GetReport()->SendMessage(WM_COMMAND, MAKEWPARAM(kIdReportAccount, CBN_SELCHANGE),
                                        reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
        return true;
      }
    return false;
  };
  struct Case {
    int layout, type, expected;
  };
  for (const Case k : {Case{2, 2, 15}, Case{15, 2, 15}, Case{15, 1, 2}, Case{1, 2, 12}, Case{12, 1, 1}, Case{0, 2, 11}}) {
    ChooseLayout(quick, k.layout);
    ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
    ASSERT_TRUE(choose(k.type)) << k.type;
    EXPECT_EQ(quick->GetQuickSettings()->GetLayout(), k.expected) << "type " << k.layout << ", account " << k.type;
    EXPECT_EQ(c->GetShownMarket(), CQuickReportPaneWnd::MarketOfLayout(k.expected));
    ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  }
}

// The status link of a futures order without texts of its own opens the error box that asks the
// service for the order's error.
TEST_F(QuickReportFrameTest, AFuturesOrdersStatusLinkOpensItsErrorBox) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  const std::string number = tradetest::PlaceFutures(books, "TXFA7", "B", "1", "21990");
  ASSERT_FALSE(number.empty());
  OpenPage({15});
  auto* quick = dynamic_cast<CQuickReportPaneWnd*>(Pane(0));
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick->GetReport(), nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ChooseLayout(quick, 11);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 1; }));
  std::vector<std::string> opened;
  c->SetModalRunner([&](CDialog& dialog, COrder& order) -> INT_PTR {
    EXPECT_NE(dynamic_cast<CViewErrMsgBox*>(&dialog), nullptr);
    opened.push_back(std::string(order.OrderNo));
    return IDCANCEL;
  });
  // A status the service words itself is the link.
  const_cast<COrder*>(c->GetSource(false)->OrderOfRow(0))->StatusKind = 2;
  EXPECT_EQ(c->OnStatusClick(0), 1);
  EXPECT_EQ(opened, std::vector<std::string>{number});
}

// Shown again, with its frame activated or on a refresh, the pane's report asks again: the
// orders that came while it was hidden show without a push.
TEST_F(QuickReportFrameTest, ShowingThePaneActivatingItsFrameOrARefreshAsksTheReportAgain) {
  Place("2330");
  OpenPage({15});
  auto* quick = dynamic_cast<CQuickReportPaneWnd*>(Pane(0));
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick->GetReport(), nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 1; }));
  CPaneWnd* pane = quick;
  Place("2330");
  pane->OnShowPane(TRUE);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 2; }));
  Place("2330");
  pane->OnActivateFrame(TRUE);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 3; }));
  // A refresh (F5) presses the query button.
  Place("2330");
  quick->SendMessage(0x605, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 4; }));
}

}  // namespace
