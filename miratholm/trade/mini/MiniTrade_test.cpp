// The floating order dialog against the brokerage double: its tabs hold the order forms, an order
// selects its tab and fills the form, the form's order is checked and reaches the ledger, a bad
// field is refused by name, and the pin and the frame behave as a floating form should.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/mini/CMiniTradeTabDlg.h"
#include "platform/user/sysmenu.h"
#include "miratholm/trade/mini/CMiniTradeTabPage.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/CTradeBarMiniForms.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

TEST(MiniTradeTabs, OrdersFindTheirTabAndAreReadiedForTheForm) {
  const struct {
    int dealType, tt, tab;
  } tabs[] = {{0, 0, 0}, {0, 2, 0}, {0, 1, 7}, {0, 11, 7}, {5, 9, 5}, {1, 0, 1}, {2, 0, 3},
              {4, 100, 6}, {3, 8, 4}, {6, 10, 2}, {9, 0, -1}};
  for (const auto& c : tabs) {
    COrder o;
    o.DealType = c.dealType;
    o.TT = c.tt;
    EXPECT_EQ(CMiniTradeTabDlg::TabTypeOfOrder(o), c.tab) << c.dealType << " " << c.tt;
  }
  EXPECT_EQ(CMiniTradeTabDlg::FormTypes(), (std::vector<int>{0, 1, 3, 2, 4, 5, 6, 7})) << "every kind has its form";

  // A kind has its form only when the service trades it; foreign stocks also need an account.
  const std::vector<int> order{0, 1, 3, 2, 4, 5, 6, 7};
  const struct {
    DWORD service, accounts;
    std::vector<int> types;
  } kinds[] = {
      {0xFF, 0xFF, {0, 1, 3, 2, 4, 5, 6, 7}},
      {0xFF, 0xEF, {0, 1, 3, 2, 4, 5, 7}},  // no foreign account
      {0xEF, 0xFF, {0, 1, 3, 2, 4, 5, 7}},  // a service without foreign stocks
      {0x01, 0x01, {0}},
      {0x02, 0x00, {1, 2}},                 // futures and their spreads share a bit
      {0x04 | 0x08, 0x00, {3, 4}},
      {0x20 | 0x80, 0x00, {5, 7}},
      {0x10, 0x10, {6}},
      {0x40, 0xFF, {}},                     // a bit no form stands for
  };
  for (const auto& c : kinds)
    EXPECT_EQ(CMiniTradeTabDlg::SupportedFormTypes(order, c.service, c.accounts), c.types) << c.service << " " << c.accounts;
  EXPECT_EQ(CMiniTradeTabDlg::SupportedFormTypes({6, 0, 9, 7}, 0xFF, 0xFF), (std::vector<int>{6, 0, 7})) << "in the given order";

  const struct {
    int dealType;
    double price;
    BOOL connected;
    int flag;
    double after;
  } prices[] = {
      {0, 0, TRUE, 1, 0},                   // no price while connected: the form prices it
      {0, 0, FALSE, 0, 0},                  // not connected
      {0, 575, TRUE, 0, 575},               // a price of its own
      {3, 0, TRUE, 0, 0},                   // an option combination never
      {6, 0, TRUE, 0, 0},                   // nor a futures combination
      {0, -2147483648.0, TRUE, 0, 0},       // the empty marker is no price, and no auto price
  };
  for (const auto& c : prices) {
    COrder o;
    o.DealType = c.dealType;
    o.Price = c.price;
    EXPECT_EQ(CMiniTradeTabDlg::PrepareOrderForForm(&o, c.connected), c.flag) << c.dealType << " " << c.price;
    EXPECT_EQ(o.Price, c.after);
  }
}

// A futures spread typed into the pane's order page goes to its form as its two legs, and only
// when both are contracts the quotes know.
TEST(MiniTradeTabs, AFuturesSpreadGoesAsItsTwoKnownLegs) {
  CHalpTestSource quotes;
  quotes.SetDate(20250310);
  quotes.AddSymbol("TXFC5.TF", "TX March", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2200000);
  quotes.AddSymbol("TXFD5.TF", "TX April", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2199000);
  ASSERT_TRUE(HalpSetDataSource(&quotes));
  struct Unset {
    ~Unset() { HalpSetDataSource(nullptr); }
  } unset;
  const struct {
    const char* symbol;
    bool ok;
    const char *first, *second;
  } cases[] = {
      {"TXFC5.TF/TXFD5.TF", true, "TXFC5.TF", "TXFD5.TF"},
      {"TXFC5.TF/TXFZ9.TF", false, "", ""},  // a leg the quotes do not know
      {"TXFC5.TF", false, "", ""},           // no second leg
      {"TXFC5.TF/TXFD5.TF/TXFC5.TF", false, "", ""},
  };
  for (const auto& c : cases) {
    CString first, second;
    EXPECT_EQ(CMiniTradeTabPage::SpreadLegs(c.symbol, &first, &second) != FALSE, c.ok) << c.symbol;
    EXPECT_EQ(first, c.first) << c.symbol;
    EXPECT_EQ(second, c.second) << c.symbol;
  }
}

class MiniTradeDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 5000000, ServiceInfo()));
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 600)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
    ITSObject* ts = YorvPGetTSObject("BRK");
    ASSERT_NE(ts, nullptr);
    tradetest::AddCustomerAccount(ts, 2, "F01-A123");
    if (ForeignAccount()) tradetest::AddCustomerAccount(ts, 3, "H01-A123");
    ts->Release();
    DealMgr()->SetOrderConfirm([this](CWnd*, const CString&) {
      ++confirms_;
      return IDYES;
    });
    CViewTrade::SetMessageSink([this](CWnd*, const CString& text, UINT) {
      messages_.push_back(text.GetString());
      return IDOK;
    });
    dlg_ = std::make_unique<CMiniTradeTabDlg>();
    ASSERT_TRUE(dlg_->CreateDlg(frame_));
    dlg_->SetOwnerFrame(frame_->GetSafeHwnd());
  }
  void TearDown() override {
    CViewTrade::SetMessageSink(nullptr);
    if (CDealMgr* deal = DealMgr()) deal->SetOrderConfirm(nullptr);
    if (dlg_ && dlg_->GetSafeHwnd()) dlg_->DestroyWindow();
    dlg_.reset();
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    YorvPFini();
    DealMgrStop();
    server_->Stop();
  }
  sim::LedgerRows Orders() { return server_->Ledger().Query("SELECT * FROM orders ORDER BY oid", {}); }
  // The service's <ServiceInfo> element (none here).
  virtual std::string ServiceInfo() const { return ""; }
  // Whether the customer also has a foreign-stock account (here a stock and a futures one).
  virtual bool ForeignAccount() const { return false; }
  // A one-lot pair of the front and second futures months, bought against sold.
  static COrder FuturesPair() {
    COrder combination;
    combination.DealType = 6;
    combination.ProdID = "TXFA7/TXFB7";
    combination.BS = 'B';
    combination.QtyAry[5] = 'S';
    combination.Vol = 1;
    return combination;
  }

  std::unique_ptr<sim::BrokerageServer> server_;
  CFrameWnd* frame_ = nullptr;
  std::unique_ptr<CMiniTradeTabDlg> dlg_;
  int confirms_ = 0;
  std::vector<std::string> messages_;
};

TEST_F(MiniTradeDialog, AnOrderSelectsItsFormAndTheFormsOrderReachesTheLedger) {
  ASSERT_EQ(dlg_->GetTabCount(), 6) << "every form but the TT11 one and the foreign one, which no account trades";
  const int types[] = {0, 1, 3, 2, 4, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dlg_->TabType(i), types[i]) << i;
  EXPECT_EQ(dlg_->GetForm(6), nullptr);
  // A Hong Kong order finds no form: nothing is loaded.
  COrder hk;
  hk.DealType = 4;
  hk.ProdID = "0005";
  EXPECT_EQ(dlg_->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(-11), reinterpret_cast<LPARAM>(&hk)), 1);
  EXPECT_EQ(dlg_->SelectedTabType(), 0);
  dlg_->SelectTab(0);
  EXPECT_EQ(dlg_->SelectedTabType(), 0);
  auto* stock = dynamic_cast<CTradeBarStock*>(dlg_->GetSelectedForm());
  ASSERT_NE(stock, nullptr);
  EXPECT_TRUE(stock->IsWindowVisible() || !dlg_->IsWindowVisible());
  EXPECT_EQ(stock->GetFieldText(CTradeBarStock::kIdAccount), "B01-A123");
  auto* options = dynamic_cast<CTradeBarFutOpt*>(dlg_->GetForm(3));
  ASSERT_NE(options, nullptr);
  COrder built;
  options->BuildOrder(&built);
  EXPECT_EQ(built.DealType, 2) << "the options tab's form opens on options";
  EXPECT_EQ(options->GetFieldText(CTradeBarFutOpt::kIdAccount), "F01-A123");

  // An order handed to the dialog (0x537, -11) selects its tab and fills its form.
  COrder futures;
  futures.DealType = 1;
  futures.ProdID = "TXFA7";
  futures.BS = 'S';
  futures.Price = 22001;
  futures.Vol = 2;
  EXPECT_EQ(dlg_->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(-11), reinterpret_cast<LPARAM>(&futures)), 1);
  EXPECT_EQ(dlg_->SelectedTabType(), 1);
  auto* fut = dynamic_cast<CTradeBarFutOpt*>(dlg_->GetSelectedForm());
  ASSERT_NE(fut, nullptr);
  EXPECT_EQ(fut->GetFieldText(CTradeBarFutOpt::kIdContract), "TXFA7");
  EXPECT_EQ(fut->GetFieldText(CTradeBarFutOpt::kIdPrice), "22001");
  EXPECT_EQ(fut->GetFieldText(CTradeBarFutOpt::kIdQuantity), "2");
  COrder unknown;
  unknown.DealType = 9;
  EXPECT_TRUE(dlg_->ShowOrder(&unknown, 0)) << "no tab takes it: nothing loaded";
  EXPECT_EQ(dlg_->SelectedTabType(), 0) << "the dialog's first tab again";
  EXPECT_EQ(fut->GetFieldText(CTradeBarFutOpt::kIdContract), "TXFA7");
  // A futures pair has its spread form, both legs in it.
  COrder combination = FuturesPair();
  ASSERT_TRUE(dlg_->ShowOrder(&combination, 0));
  EXPECT_EQ(dlg_->SelectedTabType(), 2);
  auto* spread = dynamic_cast<CTradeBarCombo*>(dlg_->GetSelectedForm());
  ASSERT_NE(spread, nullptr);
  EXPECT_FALSE(spread->IsOptions());
  EXPECT_EQ(spread->GetFieldText(CTradeBarCombo::kIdLeg1), "TXFA7");
  EXPECT_EQ(spread->GetFieldText(CTradeBarCombo::kIdLeg2), "TXFB7");
  // However narrow the form, the second leg's symbol and side share a row.
  {
    CRect before;
    spread->GetWindowRect(&before);
    for (int width = 260; width <= 900; width += 20) {
      spread->MoveWindow(0, 0, width, before.Height());
      CRect leg, side;
      spread->GetDlgItem(CTradeBarCombo::kIdLeg2)->GetWindowRect(&leg);
      spread->GetDlgItem(CTradeBarCombo::kIdSide2)->GetWindowRect(&side);
      EXPECT_EQ(side.top, leg.top) << width;
      EXPECT_GT(side.left, leg.left) << width;
    }
    spread->GetParent()->ScreenToClient(&before);
    spread->MoveWindow(before);
  }
  COrder pair;
  spread->BuildOrder(&pair);
  EXPECT_EQ(pair.DealType, 6);
  EXPECT_EQ(pair.TT, 10);
  EXPECT_EQ(pair.ProdID2, "TXFB7");
  EXPECT_EQ(pair.SecondBS(), 'S');
  EXPECT_EQ(pair.Vol, 1);

  // The stock form's send: checked, confirmed once and in the ledger with its fields.
  COrder buy;
  buy.ProdID = "2330";
  buy.BS = 'B';
  buy.Price = 575;
  buy.Vol = 2000;  // shares: two board lots
  ASSERT_TRUE(dlg_->ShowOrder(&buy, 0));
  ASSERT_EQ(dlg_->SelectedTabType(), 0);
  ASSERT_TRUE(stock->Send()) << stock->GetStatus().GetString();
  EXPECT_EQ(confirms_, 1);
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["stock"], "2330");
  EXPECT_EQ(rows[0]["bs"], "B");
  EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), 575.0);
  EXPECT_EQ(rows[0]["qoriginal"], "2000");
  EXPECT_NE(stock->GetStatus().Find(rows[0]["order_no"].c_str()), -1) << stock->GetStatus().GetString();
  EXPECT_TRUE(messages_.empty());

  // A price off the tick is refused by name, and nothing is sent.
  stock->SetFieldText(CTradeBarStock::kIdPrice, "575.5");
  EXPECT_FALSE(stock->Send());
  EXPECT_EQ(Orders().size(), 1u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(OrderEntryString(kStrFieldPrice).GetString()), std::string::npos) << messages_[0];
  EXPECT_EQ(stock->GetStatus(), CString(messages_[0].c_str()));
}

TEST_F(MiniTradeDialog, ItFloatsPinnedOrNotAndSizesOnlySideways) {
  dlg_->ShowWindow(SW_SHOW);
  usertest::Pump();
  EXPECT_FALSE(dlg_->GetExStyle() & WS_EX_TOPMOST);
  dlg_->ToggleTopMost();
  EXPECT_TRUE(dlg_->IsTopMost());
  EXPECT_TRUE(dlg_->GetExStyle() & WS_EX_TOPMOST);
  dlg_->ToggleTopMost();
  EXPECT_FALSE(dlg_->GetExStyle() & WS_EX_TOPMOST);
  // The window menu's item pins it too and carries a check mark while pinned.
  HMENU sys = ::GetSystemMenu(dlg_->GetSafeHwnd(), FALSE);
  ASSERT_NE(sys, nullptr);
  dlg_->SendMessage(WM_SYSCOMMAND, 16);
  EXPECT_TRUE(dlg_->IsTopMost());
  EXPECT_TRUE(::GetMenuState(sys, 16, MF_BYCOMMAND) & MF_CHECKED);
  dlg_->SendMessage(WM_SYSCOMMAND, 16);
  EXPECT_FALSE(dlg_->IsTopMost());
  EXPECT_FALSE(::GetMenuState(sys, 16, MF_BYCOMMAND) & MF_CHECKED);

  // The forms fit: the window is as wide as the form and the frame.
  CRect window, client;
  dlg_->GetWindowRect(&window);
  dlg_->GetClientRect(&client);
  ASSERT_NE(dlg_->GetSelectedForm(), nullptr);
  CRect form;
  dlg_->GetSelectedForm()->GetWindowRect(&form);
  EXPECT_EQ(client.Width(), form.Width());
  EXPECT_GE(client.bottom, form.bottom - window.top - (window.Height() - client.Height()) + 1);

  // The frame's edges do not size it, the side edges only while expanded.
  const CPoint bottom(window.CenterPoint().x, window.bottom - 1), right(window.right - 1, window.CenterPoint().y);
  const auto hit = [this](CPoint p) { return dlg_->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)); };
  EXPECT_NE(hit(bottom), HTBOTTOM);
  EXPECT_NE(hit(right), HTRIGHT);
  dlg_->SendMessage(kMsgMiniTradeExpand);
  EXPECT_TRUE(dlg_->IsExpanded());
  dlg_->SendMessage(kMsgMiniTradeExpand);

  // Enter leaves it open; minimising hides it.
  dlg_->SendMessage(WM_COMMAND, IDOK);
  EXPECT_TRUE(dlg_->IsWindowVisible());
  dlg_->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_FALSE(dlg_->IsWindowVisible());
}

// The quick-report pane as the page sees it: what the page tells it.
struct PaneProbe : CWnd {
  std::vector<std::pair<UINT, WPARAM>> heard;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgMiniTradeDealType || message == 0x605 || message == WM_COMMAND) heard.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(MiniTradeDialog, ThePaneKindTakesTheOrdersItsAccountsTradeAndTellsThePane) {
  PaneProbe pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 200), frame_, 100));
  CMiniTradeTabPage page(3);
  ASSERT_TRUE(page.Create(&pane, 4));
  ASSERT_EQ(page.GetTabCount(), 6) << "the dialog's forms but the TT11 one";
  EXPECT_EQ(page.SelectedTabType(), 3) << "it opens on the pane's kept trade type";

  // The accounts trade stocks, futures and options, not Hong Kong stocks.
  COrder hk;
  hk.DealType = 4;
  hk.ProdID = "0005";
  EXPECT_FALSE(page.ShowOrderIfSupported(&hk, 0));
  EXPECT_EQ(page.SelectedTabType(), 3);
  EXPECT_TRUE(pane.heard.empty());
  COrder buy;
  buy.ProdID = "2330";
  buy.BS = 'B';
  buy.Price = 575;
  buy.Vol = 1000;
  ASSERT_TRUE(page.ShowOrderIfSupported(&buy, 0));
  EXPECT_EQ(page.SelectedTabType(), 0);
  ASSERT_EQ(pane.heard.size(), 1u);
  EXPECT_EQ(pane.heard[0], std::make_pair(static_cast<UINT>(kMsgMiniTradeDealType), WPARAM{0})) << "the pane keeps the type";

  // The form's order is checked and reaches the books once.
  auto* stock = dynamic_cast<CTradeBarStock*>(page.GetSelectedForm());
  ASSERT_NE(stock, nullptr);
  ASSERT_TRUE(stock->Send()) << stock->GetStatus().GetString();
  EXPECT_EQ(Orders().size(), 1u);
  stock->SetFieldText(CTradeBarStock::kIdQuantity, "0");
  EXPECT_FALSE(stock->Send());
  EXPECT_EQ(Orders().size(), 1u) << "a refused quantity sends nothing";

  // F5 refreshes the pane, F10 is the pane's command; typed keys stay in the form.
  pane.heard.clear();
  MSG f5{stock->GetSafeHwnd(), WM_KEYDOWN, VK_F5, 0, 0, {}}, f10{stock->GetSafeHwnd(), WM_SYSKEYDOWN, VK_F10, 0, 0, {}},
      digit{stock->GetSafeHwnd(), WM_CHAR, '5', 0, 0, {}};
  EXPECT_FALSE(page.PreTranslateMessage(&f5));
  EXPECT_TRUE(page.PreTranslateMessage(&f10));
  page.PreTranslateMessage(&digit);
  ASSERT_EQ(pane.heard.size(), 2u);
  EXPECT_EQ(pane.heard[0].first, 0x605u);
  EXPECT_EQ(pane.heard[1], std::make_pair(static_cast<UINT>(WM_COMMAND), WPARAM{6206}));
  page.DestroyWindow();
  pane.DestroyWindow();
}

}  // namespace

namespace {

// Both order windows hear the stock manager's notices; the page's forms follow a trade
// service's logout and login.
TEST_F(MiniTradeDialog, ThePageFollowsTheServicesLoginThroughTheStockManager) {
  ASSERT_TRUE(StockMgrStart()->Create(nullptr, TRUE));
  struct Stop {
    ~Stop() { StockMgrStop(); }
  } stop;
  CMiniTradeTabDlg popup;
  ASSERT_TRUE(popup.CreateDlg(frame_));
  PaneProbe pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 200), frame_, 100));
  CMiniTradeTabPage page(0);
  ASSERT_TRUE(page.Create(&pane, 4));
  EXPECT_EQ(StockMgr()->GetNotifyWndCount(), 2);
  auto* stock = dynamic_cast<CTradeBarStock*>(page.GetSelectedForm());
  ASSERT_NE(stock, nullptr);
  stock->SetFieldText(CTradeBarStock::kIdQuantity, "1");
  CMiniTradeTabPage::ServiceNotice notice{"BRK", 0};
  StockMgr()->Broadcast(0x46e, 8, reinterpret_cast<LPARAM>(&notice));
  EXPECT_FALSE(stock->Send());
  EXPECT_EQ(stock->GetStatus(), OrderEntryString(kStrNotConnectedOrder)) << "logged out: nothing goes";
  notice.nState = 2;
  StockMgr()->Broadcast(0x46e, 8, reinterpret_cast<LPARAM>(&notice));
  EXPECT_NE(stock->GetStatus(), OrderEntryString(kStrNotConnectedOrder));
  stock->SetStatus("");
  stock->Send();
  EXPECT_NE(stock->GetStatus(), OrderEntryString(kStrNotConnectedOrder)) << "logged in again: the form sends";
  page.DestroyWindow();
  popup.DestroyWindow();
  EXPECT_EQ(StockMgr()->GetNotifyWndCount(), 0) << "gone windows leave the list";
  pane.DestroyWindow();
}

TEST_F(MiniTradeDialog, OddLotsOpenTheTT11FormAndItsSharesReachTheLedger) {
  COrder odd;
  odd.ProdID = "2330";
  odd.BS = 'B';
  odd.TT = 11;
  odd.Price = 575;
  odd.Vol = 25;
  ASSERT_TRUE(dlg_->ShowOrder(&odd, 0));
  ASSERT_EQ(dlg_->GetTabCount(), 1) << "the TT11 mode shows its form alone";
  EXPECT_EQ(dlg_->SelectedTabType(), 7);
  CString title;
  dlg_->GetWindowText(title);
  EXPECT_EQ(title, OrderEntryString(62649));
  auto* form = dynamic_cast<CTradeBarOddLot*>(dlg_->GetSelectedForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetHours(), 11);
  EXPECT_EQ(form->GetFieldText(CTradeBarOddLot::kIdQuantity), "25");
  form->SetFieldText(CTradeBarOddLot::kIdAccount, "B01-A123");
  form->SetFieldText(CTradeBarOddLot::kIdQuantity, "1000");
  EXPECT_FALSE(form->Send()) << "an odd lot is 1 to 999 shares";
  EXPECT_TRUE(Orders().empty());
  form->SetFieldText(CTradeBarOddLot::kIdQuantity, "25");
  ASSERT_TRUE(form->Send()) << form->GetStatus().GetString();
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["tt"], "11");
  EXPECT_EQ(rows[0]["qoriginal"], "25") << "shares, not lots";

  // Any other order leaves the TT11 mode: every other form again, the plain title.
  COrder stock;
  stock.ProdID = "2330";
  ASSERT_TRUE(dlg_->ShowOrder(&stock, 0));
  EXPECT_EQ(dlg_->GetTabCount(), 6);
  EXPECT_EQ(dlg_->SelectedTabType(), 0);
  dlg_->GetWindowText(title);
  EXPECT_EQ(title, OrderEntryString(62648));
}

// A spread's price is the difference of its legs: typed at zero or below zero in the spread form
// it is checked, sent and booked as typed, and the books fill both legs at prices that make it.
TEST_F(MiniTradeDialog, ASpreadPricedAtOrBelowZeroIsSentAndFilled) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddAccount("A123", 5000000, "");
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  books.AddContract("TXFB7", "TXF02", "0", 21990, 200, 100000);
  const struct {
    const char* typed;
    double price;
  } prices[] = {{"-5", -5}, {"0", 0}};
  for (const auto& p : prices) {
    COrder combination = FuturesPair();
    ASSERT_TRUE(dlg_->ShowOrder(&combination, 0));
    auto* spread = dynamic_cast<CTradeBarCombo*>(dlg_->GetSelectedForm());
    ASSERT_NE(spread, nullptr);
    spread->SetFieldText(CTradeBarCombo::kIdPrice, p.typed);
    spread->SetFieldText(CTradeBarCombo::kIdQuantity, "1");
    ASSERT_TRUE(spread->Send()) << p.typed << ": " << spread->GetStatus().GetString();
    sim::LedgerRows rows = books.Query("SELECT * FROM fut_orders ORDER BY oid DESC LIMIT 1", {});
    ASSERT_EQ(rows.size(), 1u) << p.typed;
    EXPECT_EQ(rows[0]["comm"], "TXFA7");
    EXPECT_EQ(rows[0]["comm2"], "TXFB7");
    EXPECT_EQ(rows[0]["bs2"], "S");
    EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), p.price) << p.typed;
    ASSERT_TRUE(books.Fill(rows[0]["order_no"], 1, p.price).ok()) << p.typed;
    sim::LedgerRows legs = books.Query(
        "SELECT price FROM fut_fills WHERE oid = ?1 ORDER BY omid", {rows[0]["oid"]});
    ASSERT_EQ(legs.size(), 2u) << p.typed;
    // The bought near leg less the sold far one makes the pair's price.
    EXPECT_DOUBLE_EQ(std::atof(legs[0]["price"].c_str()) - std::atof(legs[1]["price"].c_str()), p.price) << p.typed;
  }
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(MiniTradeDialog, EmergingAndOptionSpreadOrdersHaveTheirForms) {
  COrder emerging;
  emerging.DealType = 5;
  emerging.ProdID = "6610";
  emerging.BS = 'S';
  emerging.Price = 25.5;
  emerging.Vol = 1500;
  ASSERT_TRUE(dlg_->ShowOrder(&emerging, 0));
  EXPECT_EQ(dlg_->SelectedTabType(), 5);
  auto* form = dynamic_cast<CTradeBarEmerge*>(dlg_->GetSelectedForm());
  ASSERT_NE(form, nullptr);
  COrder built;
  form->BuildOrder(&built);
  EXPECT_EQ(built.DealType, 5);
  EXPECT_EQ(built.TT, 9);
  EXPECT_EQ(built.ProdID, "6610");
  EXPECT_EQ(built.BS, 'S');
  EXPECT_EQ(built.Vol, 1500) << "shares as typed";
  EXPECT_DOUBLE_EQ(built.Price, 25.5);

  COrder spread;
  spread.DealType = 3;
  spread.ProdID = "TXO17000A7";
  spread.ProdID2 = "TXO17100A7";
  spread.BS = 'B';
  spread.QtyAry[5] = 'B';
  spread.Price = -3;
  ASSERT_TRUE(dlg_->ShowOrder(&spread, 0));
  EXPECT_EQ(dlg_->SelectedTabType(), 4);
  auto* options = dynamic_cast<CTradeBarCombo*>(dlg_->GetSelectedForm());
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->IsOptions());
  COrder pair;
  options->BuildOrder(&pair);
  EXPECT_EQ(pair.DealType, 3);
  EXPECT_EQ(pair.TT, 8);
  EXPECT_EQ(pair.SecondBS(), 'B');
  EXPECT_DOUBLE_EQ(pair.Price, -3) << "a spread's price may be below zero";
}

}  // namespace

namespace {

// A service that orders the trade bar's kinds itself and has an odd-lot hint.
class MiniTradeDialogOfAService : public MiniTradeDialog {
 protected:
  std::string ServiceInfo() const override {
    return "<ServiceInfo><Config Name='TradeBarSeq'>6,0,3,7</Config>"
           "<Message Id='10011' Name='TT11Hint' Text='Odd lots match every minute'/></ServiceInfo>";
  }
  bool ForeignAccount() const override { return true; }
};

// What the dialog hears: the forms' message and the tab notice.
struct Heard {
  UINT message;
  WPARAM w;
  LPARAM l;
  std::string symbol;
  int dealType;
};
std::vector<Heard>* g_heard = nullptr;
WNDPROC g_dialogProc = nullptr;

LRESULT CALLBACK Listen(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (g_heard != nullptr && m == WM_TRADEBAR_MESSAGE && static_cast<int>(w) == -3) {
    const auto* o = reinterpret_cast<const COrder*>(l);
    g_heard->push_back({m, w, l, o->ProdID.GetString(), o->DealType});
  } else if (g_heard != nullptr && m == kMsgMiniTradeTabClick) {
    g_heard->push_back({m, w, l, "", 0});
  }
  return CallWindowProc(g_dialogProc, h, m, w, l);
}

// The service's order of kinds gives the tabs (a kind it does not name has none); a click on
// another tab tells the dialog the new form's symbol (code -3) and both tabs (0x5e1); the odd-lot
// mode shows the service's hint once.
TEST_F(MiniTradeDialogOfAService, TheServiceOrdersTheTabsAndAClickTellsTheDialog) {
  ASSERT_EQ(dlg_->GetTabCount(), 3) << "the odd-lot form shows in its own mode only";
  const int types[] = {6, 0, 3};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg_->TabType(i), types[i]) << i;
  COrder stock;
  stock.ProdID = "2330";
  ASSERT_TRUE(dlg_->ShowOrder(&stock, 0));
  ASSERT_EQ(dlg_->SelectedTabType(), 0);
  std::vector<Heard> heard;
  g_heard = &heard;
  g_dialogProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(dlg_->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Listen)));
  CWnd* tabs = dlg_->GetDlgItem(IDC_MINI_TRADE_TABS);
  ASSERT_NE(tabs, nullptr);
  auto click = [&](int tab) {
    CRect item;
    ASSERT_TRUE(static_cast<CTabCtrl*>(tabs)->GetItemRect(tab, &item));
    tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
    tabs->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
  };
  ASSERT_NO_FATAL_FAILURE(click(2));
  ASSERT_NO_FATAL_FAILURE(click(1));
  ::SetWindowLongPtr(dlg_->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_dialogProc));
  g_heard = nullptr;
  EXPECT_EQ(dlg_->SelectedTabType(), 0);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0].message, static_cast<UINT>(WM_TRADEBAR_MESSAGE));
  EXPECT_EQ(heard[1].message, static_cast<UINT>(kMsgMiniTradeTabClick));
  EXPECT_EQ(heard[1].w, 1u) << "the tab before the click";
  EXPECT_EQ(heard[1].l, 2) << "the tab clicked";
  EXPECT_EQ(heard[2].symbol, "2330") << "the stock form's symbol";
  EXPECT_EQ(heard[3].w, 2u);
  EXPECT_EQ(heard[3].l, 1);

  COrder odd = stock;
  odd.TT = 11;
  ASSERT_TRUE(dlg_->ShowOrder(&odd, 0));
  EXPECT_EQ(dlg_->SelectedTabType(), 7);
  EXPECT_FALSE(DealMgr()->ShowTT11Hint(nullptr)) << "the odd-lot mode showed the hint already";
}

}  // namespace

namespace {

// A customer with a foreign-stock account as well.
class MiniTradeDialogWithForeignAccount : public MiniTradeDialog {
 protected:
  bool ForeignAccount() const override { return true; }
};

// The foreign form joins both windows once an account trades foreign stocks, and a Hong Kong
// order fills it with that account; the page still has no odd-lot form.
TEST_F(MiniTradeDialogWithForeignAccount, TheForeignFormComesWithItsAccount) {
  ASSERT_EQ(dlg_->GetTabCount(), 7);
  EXPECT_EQ(dlg_->TabType(6), 6);
  COrder hk;
  hk.DealType = 4;
  hk.ProdID = "0005";
  hk.BS = 'B';
  hk.OT = 12;
  hk.Price = 62.5;
  hk.Vol = 400;
  EXPECT_EQ(dlg_->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(-11), reinterpret_cast<LPARAM>(&hk)), 1);
  EXPECT_EQ(dlg_->SelectedTabType(), 6);
  auto* hkForm = dynamic_cast<CTradeBarHK*>(dlg_->GetSelectedForm());
  ASSERT_NE(hkForm, nullptr);
  EXPECT_EQ(hkForm->GetFieldText(CTradeBarHK::kIdSymbol), "0005");
  EXPECT_EQ(hkForm->GetFieldText(CTradeBarHK::kIdAccount), "H01-A123");

  PaneProbe pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 200), frame_, 100));
  CMiniTradeTabPage page(6);
  ASSERT_TRUE(page.Create(&pane, 4));
  ASSERT_EQ(page.GetTabCount(), 7);
  EXPECT_EQ(page.SelectedTabType(), 6);
  EXPECT_EQ(page.GetForm(7), nullptr);
  EXPECT_TRUE(page.ShowOrderIfSupported(&hk, 0));
  page.DestroyWindow();
  pane.DestroyWindow();
}

}  // namespace
