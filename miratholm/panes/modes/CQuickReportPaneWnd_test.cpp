// The quick-report pane against the brokerage double: the active service's account shows its
// day's orders with the newest marked, a fill and an order and their push bring both in, a
// working order is cancelled from its row at the brokerage, the report type chooses the market
// and the fills grid, and the report follows the trade login.
#include "miratholm/panes/modes/CQuickReportPaneWnd.h"
#include "miratholm/trade/reports/QuickReportFollow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <chrono>
#include <climits>
#include <memory>
#include <string>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/trade/mini/CBrokerWebPageDlg.h"
#include "miratholm/trade/mini/CMiniTradeTabPage.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "miratholm/trade/orderentry/CHKHoldingDlg.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/orderentry/CStockHoldingDlg.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "miratholm/trade/pane/CTradeReportRecords.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "miratholm/trade/pane/report_testutil.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/user/user_testutil.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

class QuickReportPaneTest : public modepane_test::Fixture {
 protected:
  void SetUp() override {
    modepane_test::Fixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 5000000));
    server_->Ledger().AddStock("2317", "Hon Hai", 100.0);
    StockMgrStart()->Create(nullptr, TRUE);
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(parent_.GetSafeHwnd()));
    DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    // The day's lists are asked for the books' day, as the trade login tells it.
    tradetest::TellTradeDay(server_->Ledger().Today());
  }
  void TearDown() override {
    tradetest::TellTradeDay("");
    if (view_.m_hWnd) view_.DestroyWindow();
    usertest::Pump();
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
  std::string Place(const char* symbol, int vol, double price) {
    COrder o;
    o.TSID = "BRK";
    o.AccDeal = "B01-A123";
    o.ProdID = symbol;
    o.BS = 'B';
    o.Vol = vol;
    o.Price = price;
    int out = 0;
    EXPECT_TRUE(DealMgr()->SendOrder(&o, AUTH_NEW, &out, nullptr)) << o.StatusText;
    return std::string(o.OrderNo);
  }
  CQuickReportPaneWnd* OpenQuick() {
    OpenPage({15});
    auto* quick = dynamic_cast<CQuickReportPaneWnd*>(Pane(0));
    return quick;
  }
  // The pane of a page that keeps its settings as keep leaves them (the page file's), in kept_.
  template <class F>
  CQuickReportPaneWnd* OpenKept(F keep) {
    CPageData* page = modepane_test::MakePage({15});
    CPaneModeSet* set = page->GetActiveTabSet(0);
    EXPECT_TRUE(set->AddNewModeData(15));
    kept_ = dynamic_cast<CQuickReportModeData*>(set->GetModeData(15));
    if (kept_ == nullptr) return nullptr;
    keep(*kept_);
    model_.pages.push_back(page);
    model_.PageNo = 1;
    view_.SetHost(&host_page_);
    EXPECT_TRUE(view_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &parent_, 1));
    view_.OnInitialUpdate();
    Pump();
    return dynamic_cast<CQuickReportPaneWnd*>(Pane(0));
  }
  // The report type chosen on the pane's settings sheet.
  void ChooseLayout(CQuickReportPaneWnd* quick, int layout) {
    AcceptWith<CQuickReportModeData>([layout](CQuickReportModeData& d) { d.SetLayout(layout); });
    quick->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  }
  // The service's push of the kind for the customer's stock account (of one order, when named).
  static void Push(CQuickReportPaneWnd* quick, WPARAM kind, const std::string& orderNo = "") {
    YorvNotifyRecord r{};
    YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
    YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
    if (!orderNo.empty()) YorvCopyField(r.OrderNo, sizeof r.OrderNo, orderNo.c_str());
    quick->GetReport()->SendMessage(kMsgReportTradePush, kind, reinterpret_cast<LPARAM>(&r));
  }

  std::unique_ptr<sim::BrokerageServer> server_;
  CQuickReportModeData* kept_ = nullptr;
};

// The kind of each cell of a row record, one letter per item: t text, y type, c check, b order
// buttons, x the cancel button, d detail, p product, q quick number, r report number, n number,
// m time, v status.
std::string CellKinds(CXTPReportRecord* rec) {
  std::string kinds;
  for (int i = 0; rec != nullptr && i < rec->GetItemCount(); ++i) {
    CXTPReportRecordItem* item = rec->GetItem(i);
    if (dynamic_cast<CLombOwnerCheckTextItem*>(item)) kinds += 'c';
    else if (dynamic_cast<CTradeReportDetailItem*>(item)) kinds += 'd';
    else if (auto* b = dynamic_cast<CTradeReportButtonsItem*>(item)) kinds += b->GetButtonWidth() == 19 ? 'b' : 'x';
    else if (dynamic_cast<CRecordItemVirtualText*>(item)) kinds += 'v';
    else if (dynamic_cast<CQuickRecordItemType*>(item)) kinds += 'y';
    else if (dynamic_cast<CReportRecordItemProdID*>(item)) kinds += 'p';
    else if (dynamic_cast<CQuickRecordItemNumber*>(item)) kinds += 'q';
    else if (dynamic_cast<CReportRecordItemNumber*>(item)) kinds += 'r';
    else if (dynamic_cast<CXTPReportRecordItemNumber*>(item)) kinds += 'n';
    else if (dynamic_cast<CXTPReportRecordItemDateTime*>(item)) kinds += 'm';
    else if (dynamic_cast<CXTPReportRecordItemText*>(item)) kinds += 't';
    else kinds += '?';
  }
  return kinds;
}

// A hidden quick report's new type asks nothing; shown again it asks.
TEST_F(QuickReportPaneTest, AHiddenReportAsksNothingUntilItShows) {
  const std::string order = Place("2330", 2000, 580);
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 1; }));
  ASSERT_TRUE(server_->Ledger().Fill(order, 1000, 580.0).ok());
  quick->ShowWindow(SW_HIDE);
  ChooseLayout(quick, 1);
  EXPECT_TRUE(c->GetLayoutStyle()->ShowsFills());
  EXPECT_FALSE(c->IsBusy());
  Pump();
  EXPECT_EQ(c->GetFillRowCount(), 0);
  quick->ShowWindow(SW_SHOW);
  CPaneWnd* pane = quick;
  pane->OnShowPane(TRUE);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetFillRowCount() == 1; }));
}

// A fills report type shows the fills grid alone in the area under the bar, without the orders
// grid and its check and cancel buttons; an orders type the orders grid alone.
TEST_F(QuickReportPaneTest, AFillsReportShowsTheFillsAloneUnderTheBar) {
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  const auto shown = [&](UINT id) {
    CWnd* w = c->GetControl(id);
    return w != nullptr && w->GetSafeHwnd() != nullptr && (w->GetStyle() & WS_VISIBLE) != 0;
  };
  const struct {
    int layout;
    bool fills;
  } cases[] = {{1, true}, {10, true}, {12, true}, {16, true}, {17, true}, {18, true},
               {0, false}, {2, false}, {9, false}, {11, false}, {14, false}, {15, false}};
  for (const auto& k : cases) {
    ChooseLayout(quick, k.layout);
    Pump();
    const CTradeReportLayoutStyle* style = c->GetLayoutStyle();
    EXPECT_EQ(style->ShowsOrders(), !k.fills) << k.layout;
    EXPECT_EQ(style->ShowsFills(), k.fills) << k.layout;
    EXPECT_EQ(shown(kIdReportOrdersGrid), !k.fills) << k.layout;
    EXPECT_EQ(shown(kIdReportFillsGrid), k.fills) << k.layout;
    EXPECT_EQ(shown(kIdReportCheckMenu), !k.fills) << k.layout;
    EXPECT_EQ(shown(kIdReportCancelChecked), !k.fills) << k.layout;
    EXPECT_FALSE(shown(kIdReportFillsCaption)) << k.layout;
    CRect client;
    quick->GetReport()->GetClientRect(&client);
    const CRect& grid = k.fills ? style->GetFillsRect() : style->GetOrdersRect();
    EXPECT_EQ(grid.top, CTradeReportController::kRowHeight) << k.layout << " right under the bar";
    EXPECT_EQ(grid.bottom, client.bottom) << k.layout;
    EXPECT_TRUE((k.fills ? style->GetOrdersRect() : style->GetFillsRect()).IsRectEmpty()) << k.layout;
  }
}

TEST_F(QuickReportPaneTest, OrdersAndFillsArriveByPushMarkedNewestAndARowCancelReachesTheBrokerage) {
  const std::string first = Place("2330", 2000, 580);
  ASSERT_FALSE(first.empty());
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick->GetReport(), nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_FALSE(c->GetAccounts().empty());
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 1; }));
  EXPECT_EQ(std::string(c->GetOrderAt(0)->OrderNo), first);
  EXPECT_EQ(c->GetMarkedOrderRow(), 0) << "the first answer marks its newest row";
  EXPECT_EQ(c->GetLayoutStyle()->ShowsFills(), false) << "an orders report shows the orders alone";

  // A fills report: the fills grid shows (the orders still asked, for a fill's order); a fill, a
  // new order and their push come in.
  ChooseLayout(quick, 1);
  EXPECT_TRUE(c->GetLayoutStyle()->ShowsFills());
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  EXPECT_EQ(c->GetFillRowCount(), 0);
  ASSERT_TRUE(server_->Ledger().Fill(first, 1000, 580.0).ok());
  const std::string second = Place("2317", 1000, 100);
  Push(quick, 2);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetFillRowCount() == 1 && c->GetOrderRowCount() == 2; }));
  EXPECT_EQ(c->GetFillAt(0)->MatchVol, 1000);
  // The fills type's columns: side, symbol, shares, price first; the orders its type's set.
  std::vector<int> fills, orders;
  for (auto [grid, shown] : {std::pair{c->GetFillsGrid(), &fills}, std::pair{c->GetOrdersGrid(), &orders}})
    for (int i = 0; i < grid->GetColumns()->GetCount(); ++i)
      if (grid->GetColumns()->GetAt(i)->IsVisible()) shown->push_back(grid->GetColumns()->GetAt(i)->GetItemIndex());
  ASSERT_GE(fills.size(), 4u);
  EXPECT_EQ(std::vector<int>(fills.begin(), fills.begin() + 4), (std::vector<int>{3, 2, 5, 4}));
  EXPECT_EQ(orders, (std::vector<int>{2, 3, 4, 5, 12, 7, 8, 9, 10, 13})) << "the condition hidden for a simulated service";
  KeepShot("quick-report-pane");

  // The second order's cancel button: the brokerage cancels that order and no other, and the
  // report's main frame is asked to show the account's orders on the trade desktop.
  std::vector<std::pair<CWnd*, std::string>> followed;
  SetQuickReportFollower([&](CWnd* from, const CString& link) {
    followed.emplace_back(from, link.GetString());
    return TRUE;
  });
  bool sent = false;
  for (int i = 0; i < c->GetOrderRowCount(); ++i) {
    if (std::string(c->GetOrderAt(i)->OrderNo) != second) continue;
    sent = c->OnRowCommand(6901, i) != 0;
  }
  EXPECT_TRUE(sent);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  sim::LedgerRows rows = server_->Ledger().Query("SELECT order_no, qcancel FROM orders ORDER BY oid", {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["qcancel"], "0");
  EXPECT_EQ(rows[1]["qcancel"], "1000");
  SetQuickReportFollower({});
  ASSERT_EQ(followed.size(), 1u);
  EXPECT_EQ(followed[0].first, quick);
  const CString account = c->GetSelectedAccount()->strId;
  EXPECT_EQ(followed[0].second.substr(0, 2), "Q:");
  EXPECT_NE(followed[0].second.find(":0:0:" + std::string(account.GetString()) + ":1"), std::string::npos)
      << followed[0].second << " a stock order of the cash trade type, its account's query view";
}

// A Hong Kong fills report shows the day's Hong Kong orders and fills of the stock account's
// sub-brokerage books, and a new one that a push announces.
TEST_F(QuickReportPaneTest, AHongKongReportShowsTheBooksOrdersAndFills) {
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  // The foreign books keep the market's day (the rig's), their seconds running on; the service's
  // trade date is that day.
  const long long opened = sim::LedgerSecondsOfMarketMs(clock_.NowMs());
  const auto started = std::chrono::steady_clock::now();
  hk.SetClock([opened, started] {
    return opened + std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  });
  tradetest::TellTradeDay(hk.Today());
  hk.AddAccount("A123", 500000.0, "HK-1");
  hk.AddStock("0700", "Tencent", 320.0, 100);
  sim::LedgerResult r = hk.PlaceOrder({"A123", "0", "0700", "0", "B", "500", "318", "L", ""});
  ASSERT_TRUE(r.ok()) << r.message;
  const std::string no = hk.Query("SELECT order_no FROM hk_orders WHERE oid = ?1", {std::to_string(r.id)})[0]["order_no"];
  ASSERT_TRUE(hk.Fill(no, 200, 318.0).ok());
  const std::string today = hk.Today();
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ChooseLayout(quick, 17);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 1 && c->GetFillRowCount() == 1; }));
  // The fills were asked for the service's trade date, the orders for the market's date, both
  // the books' day.
  ASSERT_EQ(HalpGetServerDate(), std::atoi(today.c_str()));
  std::vector<std::string> asked;
  for (const sim::BrokerageRequest& r : server_->Requests())
    if (r.page == "eHKMatch" || r.page == "eHKQueryAll") asked.push_back(r.page + " " + r.Param("p0").value_or("-"));
  EXPECT_EQ(asked, (std::vector<std::string>{"eHKQueryAll " + today, "eHKMatch " + today}));
  EXPECT_EQ(std::string(c->GetOrderAt(0)->OrderNo), no);
  EXPECT_EQ(c->GetOrderAt(0)->RemainVol, 300);
  EXPECT_EQ(c->GetFillAt(0)->MatchVol, 200);
  KeepShot("quick-report-hong-kong");
  // Asked again, the fills grid shows nothing until the answer comes, then the same fill.
  ASSERT_TRUE(c->Query(FALSE));
  EXPECT_EQ(c->GetFillsGrid()->GetRows()->GetCount(), 0);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetFillsGrid()->GetRows()->GetCount() == 1; }));
  // The first order now waits for the next session; a new order on the books and its push: the
  // report asks again and shows both, the waiting order ahead of the newer one.
  hk.HoldForNextSession(no);
  sim::LedgerResult more = hk.PlaceOrder({"A123", "0", "0700", "0", "B", "100", "317", "L", ""});
  ASSERT_TRUE(more.ok()) << more.message;
  Push(quick, 1);
  quick->GetReport()->SendMessage(WM_TIMER, kTimerReportRefresh, 0);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 2; }));
  EXPECT_EQ(c->GetOrderAt(0)->Vol + c->GetOrderAt(1)->Vol, 600);
  EXPECT_EQ(std::string(c->GetOrderAt(0)->OrderNo), no);
  EXPECT_EQ(c->GetOrderAt(0)->OrderState, 5);
  EXPECT_EQ(c->GetOrderAt(1)->Vol, 100);
}

// An expanded orders report adds the name and order number and shows prices with all their decimals; the normal
// one cuts the trailing zeros. The expand button goes from one to the other.
TEST_F(QuickReportPaneTest, AnExpandedOrdersReportShowsTheAccountAndWholePrices) {
  Place("2330", 1000, 580.5);
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  const struct {
    int layout;
    bool account;
    const char* price;
  } kCases[] = {{0, false, "580.5"}, {2, true, "580.50"}, {0, false, "580.5"}};
  // The report's expand button swaps the type's column sets; the first case comes by the sheet.
  CWnd* expand = c->GetControl(kIdReportExpand);
  ASSERT_NE(expand, nullptr);
  for (const auto& k : kCases) {
    if (&k == kCases) {
      ChooseLayout(quick, k.layout);
    } else {
      ASSERT_TRUE(expand->IsWindowVisible());
      quick->GetReport()->SendMessage(WM_COMMAND, kIdReportExpand, 0);
    }
    EXPECT_EQ(quick->GetQuickSettings()->GetLayout(), k.layout);
    ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 1; })) << k.layout;
    // The expanded set adds the name and the order number.
    for (int item : {0, 17}) {
      CXTPReportColumn* column = c->GetOrdersGrid()->GetColumns()->Find(item);
      ASSERT_NE(column, nullptr);
      EXPECT_EQ(column->IsVisible() != FALSE, k.account) << k.layout << " " << item;
    }
    CXTPReportColumn* price = c->GetOrdersGrid()->GetColumns()->Find(7);
    ASSERT_NE(price, nullptr);
    CXTPReportRecord* rec = c->GetOrdersGrid()->GetRows()->GetAt(0)->GetRecord();
    EXPECT_EQ(std::string(rec->GetItem(7)->GetCaption(price)), k.price) << k.layout;
    EXPECT_EQ(c->GetMarkedOrderRow(), &k == kCases ? 0 : -1) << "a row seen before is not new after a switch";
  }
  // The pairs of types, each its own other's; a Hong Kong report has no expand button.
  for (const auto& [normal, wide] : {std::pair{0, 2}, {1, 16}, {9, 14}, {10, 17}, {11, 15}, {12, 18}}) {
    EXPECT_EQ(CQuickReportPaneWnd::ToggledLayout(normal), wide);
    EXPECT_EQ(CQuickReportPaneWnd::ToggledLayout(wide), normal);
  }
  EXPECT_EQ(CQuickReportPaneWnd::ToggledLayout(8), 8);
  ChooseLayout(quick, 9);
  EXPECT_FALSE(expand->IsWindowVisible());
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
}

// A page that keeps a Hong Kong fills report opens as one: that market, the fills under the orders.
TEST_F(QuickReportPaneTest, APageKeepingAFillsReportOpensWithTheFills) {
  auto* quick = OpenKept([](CQuickReportModeData& md) { md.SetLayout(17); });
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  EXPECT_TRUE(c->GetLayoutStyle()->ShowsFills());
  EXPECT_EQ(c->GetShownMarket(), 2);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
}

TEST_F(QuickReportPaneTest, TheReportTypeChoosesTheMarketAndTheFillsGrid) {
  const struct {
    int layout, market;
    bool fills;
  } kCases[] = {{0, 0, false}, {16, 0, true}, {11, 1, false}, {18, 1, true}, {9, 2, false}, {17, 2, true}};
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  for (const auto& k : kCases) {
    ChooseLayout(quick, k.layout);
    EXPECT_EQ(c->GetShownMarket(), k.market) << k.layout;
    EXPECT_EQ(c->GetLayoutStyle()->ShowsFills(), k.fills) << k.layout;
    ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  }
  // The report follows the trade login: logged out it lists no account, logged in again it does,
  // whatever state other than 0 the service gives.
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  ASSERT_FALSE(c->GetAccounts().empty());
  for (int state : {0, 2, 0, 1, 0, 3}) {
    ts->SetState(state);
    quick->SendMessage(WM_TIMER, CQuickReportPaneWnd::kTimerService, 0);
    EXPECT_EQ(c->GetAccounts().empty(), state == 0) << state;
  }
  ts->Release();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
}

// A page that keeps report type 6 shows the broker's order-status page in place of the report
// (7 the fill page); another type brings the report back.
TEST_F(QuickReportPaneTest, ReportTypesSixAndSevenShowTheBrokersWebPages) {
  EXPECT_EQ(CQuickReportPaneWnd::WebPageKindOfLayout(6), 3);
  EXPECT_EQ(CQuickReportPaneWnd::WebPageKindOfLayout(7), 4);
  EXPECT_EQ(CQuickReportPaneWnd::WebPageKindOfLayout(0), 0);
  auto* quick = OpenKept([](CQuickReportModeData& md) { LoadModeXml("<Mode Layout='6'/>", md); });
  ASSERT_NE(quick, nullptr);
  CBrokerWebPageDlg* web = quick->GetWebPage();
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->GetPageKind(), 3);
  EXPECT_TRUE(web->IsWindowVisible());
  EXPECT_FALSE(quick->GetReport()->IsWindowVisible());
  // The double's service names no broker pages: the fixed text shows.
  EXPECT_TRUE(web->ShowsFallback());
  KeepShot("quick-report-web-page");
  ChooseLayout(quick, 0);
  EXPECT_EQ(quick->GetWebPage(), nullptr);
  EXPECT_TRUE(quick->GetReport()->IsWindowVisible());
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
}

// A report type the report has no layout of (a later version's, kept as stored) shows the stock
// orders as type 0 does, and the expanded toggle leaves such a type as it is.
TEST_F(QuickReportPaneTest, AReportTypePastTheKnownOnesShowsTheStockOrders) {
  auto* quick = OpenKept([](CQuickReportModeData& md) { LoadModeXml("<Mode Layout='25'/>", md); });
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick->GetReport(), nullptr);
  ASSERT_EQ(25, quick->GetQuickSettings()->GetLayout());
  EXPECT_TRUE(quick->GetReport()->IsWindowVisible());
  EXPECT_EQ(quick->GetWebPage(), nullptr);
  EXPECT_EQ(quick->GetMiniTrade(), nullptr);
  EXPECT_EQ(quick->GetPositions(), nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  EXPECT_EQ(c->GetShownMarket(), 0);
  EXPECT_FALSE(c->GetLayoutStyle()->ShowsFills());
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  quick->ToggleExpanded();
  EXPECT_EQ(25, quick->GetQuickSettings()->GetLayout());
  EXPECT_TRUE(quick->GetReport()->IsWindowVisible());
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  // A type with a variant swaps with it, and back.
  ChooseLayout(quick, 12);
  for (int expected : {18, 12}) {
    quick->ToggleExpanded();
    EXPECT_EQ(expected, quick->GetQuickSettings()->GetLayout());
  }
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
}

// The pane paints its background: it must clip its hosted report, or a page's repaint wipes the
// report until the report itself repaints.
TEST_F(QuickReportPaneTest, ThePanesOwnPaintingLeavesTheReportShown) {
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  EXPECT_NE(0u, quick->GetStyle() & static_cast<DWORD>(WS_CLIPCHILDREN));
}

// A repaint put off while a pane border is dragged is made when the drag ends, once.
TEST_F(QuickReportPaneTest, ARepaintPutOffDuringABorderDragIsMadeWhenItEnds) {
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CPaneWnd* pane = quick;
  RECT dirty;
  quick->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_FALSE(::GetUpdateRect(quick->m_hWnd, &dirty, FALSE));
  quick->SetNeedRefresh(TRUE);
  pane->OnSplitterTracking(TRUE);
  EXPECT_FALSE(::GetUpdateRect(quick->m_hWnd, &dirty, FALSE)) << "still dragging";
  EXPECT_TRUE(quick->NeedsRefresh());
  pane->OnSplitterTracking(FALSE);
  EXPECT_TRUE(::GetUpdateRect(quick->m_hWnd, &dirty, FALSE));
  EXPECT_FALSE(quick->NeedsRefresh());
  quick->UpdateWindow();
  pane->OnSplitterTracking(FALSE);
  EXPECT_FALSE(::GetUpdateRect(quick->m_hWnd, &dirty, FALSE)) << "nothing put off";
}

// With no report over it, a press on the pane makes its frame the page's active one.
TEST_F(QuickReportPaneTest, APressOnThePaneActivatesItsFrame) {
  CPageData* page = modepane_test::MakePage({15, 0});
  ASSERT_TRUE(page->GetActiveTabSet(0)->AddNewModeData(15));
  auto* md = dynamic_cast<CQuickReportModeData*>(page->GetActiveTabSet(0)->GetModeData(15));
  ASSERT_NE(md, nullptr);
  LoadModeXml("<Mode Layout='19'/>", *md);
  model_.pages.push_back(page);
  model_.PageNo = 1;
  view_.SetHost(&host_page_);
  ASSERT_TRUE(view_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &parent_, 1));
  view_.OnInitialUpdate();
  Pump();
  auto* quick = dynamic_cast<CQuickReportPaneWnd*>(Pane(0));
  ASSERT_NE(quick, nullptr);
  for (UINT press : {static_cast<UINT>(WM_LBUTTONDOWN), static_cast<UINT>(WM_RBUTTONDOWN)}) {
    view_.ActivatePaneFrameOf(view_.GetPaneFrame(1));
    ASSERT_EQ(view_.GetPaneFrame(1), view_.GetActivePaneFrame());
    quick->SendMessage(press, press == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(view_.GetPaneFrame(0), view_.GetActivePaneFrame()) << press;
  }
}

// Report types 3 and 13 show the stock account's holdings, type 5 the Hong Kong holdings, type
// 4 the open positions, in place of the report; another type brings the report back.
TEST_F(QuickReportPaneTest, HoldingAndPositionTypesShowTheAccountsHoldingsAndPositions) {
  const struct {
    int layout, kind;
  } kinds[] = {{3, 1}, {5, 3}, {13, 1}, {4, 2}, {0, 0}, {8, 0}, {1, 0}};
  for (const auto& k : kinds) EXPECT_EQ(CQuickReportPaneWnd::PositionsKindOfLayout(k.layout), k.kind) << k.layout;
  server_->Ledger().SetHolding("A123", "2330", 0, 2000, 500.0);
  auto* quick = OpenKept([](CQuickReportModeData& md) { LoadModeXml("<Mode Layout='3'/>", md); });
  ASSERT_NE(quick, nullptr);
  auto* holdings = dynamic_cast<CStockHoldingDlg*>(quick->GetPositions());
  ASSERT_NE(holdings, nullptr);
  EXPECT_TRUE(holdings->IsWindowVisible());
  EXPECT_EQ(holdings->GetParent(), quick) << "inside the pane, not a pop-up";
  EXPECT_FALSE(quick->GetReport()->IsWindowVisible());
  ASSERT_TRUE(PumpUntil([&] { return !holdings->IsQueryRunning() && holdings->GetRowCount() > 0; }));
  EXPECT_NE(holdings->GetReport()->GetRecords()->GetAt(0)->GetItem(0)->GetCaption(nullptr).Find("2330"), -1);
  KeepShot("quick-report-holdings");
  // The pane's refresh and its showing ask the holdings again.
  auto asked = [&] {
    for (const sim::BrokerageRequest& r : server_->Requests())
      if (r.page != "check") return true;
    return false;
  };
  for (int step = 0; step < 2; ++step) {
    server_->ClearRequests();
    if (step == 0) quick->SendMessage(0x605, 0, 0);
    else static_cast<CPaneWnd*>(quick)->OnShowPane(TRUE);
    EXPECT_TRUE(PumpUntil([&] { return asked() && !holdings->IsQueryRunning(); })) << step;
  }
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  server_->ClearRequests();
  ChooseLayout(quick, 4);
  auto* positions = dynamic_cast<COpenInterestDlg*>(quick->GetPositions());
  ASSERT_NE(positions, nullptr);
  EXPECT_TRUE(positions->IsWindowVisible());
  EXPECT_TRUE(PumpUntil([&] { return asked() && !positions->IsQueryRunning(); })) << "the pane asks for the first query";
  server_->ForeignLedger().AddStock("0700", "Tencent", 380.0, 100);
  server_->ForeignLedger().SetHolding("A123", "0700", 300, 352.4);
  ChooseLayout(quick, 5);
  auto* hk = dynamic_cast<CHKHoldingDlg*>(quick->GetPositions());
  ASSERT_NE(hk, nullptr);
  EXPECT_TRUE(hk->IsWindowVisible());
  EXPECT_EQ(hk->GetParent(), quick);
  ASSERT_TRUE(PumpUntil([&] { return !hk->IsQueryRunning() && hk->GetRowCount() > 0; }));
  auto* hkRow = dynamic_cast<CStockTradeRec*>(hk->GetReport()->GetRecords()->GetAt(0));
  ASSERT_TRUE(hkRow != nullptr && hkRow->GetOrder() != nullptr);
  EXPECT_EQ(hkRow->GetOrder()->ProdID, "0700");
  EXPECT_EQ(hkRow->GetOrder()->DealType, 4);
  ChooseLayout(quick, 0);
  EXPECT_EQ(quick->GetPositions(), nullptr);
  EXPECT_TRUE(quick->GetReport()->IsWindowVisible());
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
}

// Report type 8: the order forms fill the pane on the kept trade type; a linked symbol and an
// order reach them only as the trade-bar link says.
TEST_F(QuickReportPaneTest, ReportTypeEightShowsTheOrderFormsOnTheKeptTradeType) {
  auto* quick = OpenKept([](CQuickReportModeData& md) { LoadModeXml("<Mode Layout='8' MiniTradeDealType='5'/>", md); });
  ASSERT_NE(quick, nullptr);
  CMiniTradeTabPage* forms = quick->GetMiniTrade();
  ASSERT_NE(forms, nullptr);
  EXPECT_TRUE(forms->IsWindowVisible());
  EXPECT_FALSE(quick->GetReport()->IsWindowVisible());
  EXPECT_EQ(forms->SelectedTabType(), 5) << "the pane's kept trade type (the stock account trades emerging-board stocks)";
  // An order handed to the pane goes to the forms, and the pane keeps the type they show.
  COrder buy;
  buy.ProdID = "2330";
  buy.BS = 'B';
  EXPECT_EQ(quick->SendMessage(0x537, static_cast<WPARAM>(-11), reinterpret_cast<LPARAM>(&buy)), 1);
  EXPECT_EQ(forms->SelectedTabType(), 0);
  EXPECT_EQ(kept_->m_nMiniTradeDealType, 0);
  // Without the trade-bar link an order for the symbol box is dropped (freed) here.
  EXPECT_EQ(quick->SendMessage(0x537, static_cast<WPARAM>(-18), reinterpret_cast<LPARAM>(new COrder)), 1);
  ChooseLayout(quick, 0);
  EXPECT_EQ(quick->GetMiniTrade(), nullptr);
  EXPECT_TRUE(quick->GetReport()->IsWindowVisible());
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
}

// A push names its order: that order alone is asked again and takes its row, a new one joins
// the grid as the newest; the day's orders are not asked for whole.
TEST_F(QuickReportPaneTest, APushedOrderIsAskedAloneAndTakesItsRow) {
  const std::string first = Place("2330", 2000, 580);
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 1; }));
  ASSERT_TRUE(server_->Ledger().Fill(first, 1000, 580.0).ok());
  const std::string second = Place("2317", 1000, 100);
  server_->ClearRequests();
  Push(quick, 2, first);
  Push(quick, 1, second);
  ASSERT_TRUE(PumpUntil([&] { return c->GetOrderRowCount() == 2; }));
  for (int i = 0; i < 2; ++i) {
    const std::optional<COrder> o = c->GetOrderAt(i);
    if (std::string(o->OrderNo) == first) {
      EXPECT_EQ(o->MatchVol, 1000) << "the filled order's row is the order now";
    }
  }
  EXPECT_EQ(std::string(c->GetOrderAt(c->GetMarkedOrderRow())->OrderNo), second) << "the new order is the newest";
  int asked = 0;
  for (const sim::BrokerageRequest& r : server_->Requests()) {
    if (r.page != "eQueryAll2") continue;
    ++asked;
    std::string p1, p2;
    for (const auto& kv : r.params) {
      if (kv.first == "p1") p1 = kv.second;
      if (kv.first == "p2") p2 = kv.second;
    }
    // An order the grid shows is asked by its key (the books' id of it), a new one by its number.
    const std::string number =
        p2.empty() ? p1 : server_->Ledger().Query("SELECT order_no FROM orders WHERE oid = ?1", {p2})[0].at("order_no");
    EXPECT_TRUE(number == first || number == second) << "an order asked alone, not the whole day: " << p1 << " " << p2;
    EXPECT_EQ(p2.empty(), number == second) << number;
  }
  EXPECT_EQ(asked, 2);
}

TEST_F(QuickReportPaneTest, AFuturesOrderIsAskedAloneByItsNumber) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  std::vector<std::string> numbers;
  for (const char* price : {"21990", "21980"}) numbers.push_back(tradetest::PlaceFutures(books, "TXFA7", "B", "1", price));
  ASSERT_FALSE(numbers[0].empty() || numbers[1].empty());
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  YorvP_ACCOUNT_INFO a{};
  ASSERT_TRUE(DealMgr()->BuildRequestAccInfo(ts, &a, "F01-A123", "", '5'));
  for (const std::string& number : {numbers[1], numbers[0], std::string("Z999")}) {
    YorvP_TFX_QUERYORDERNO_INFO info{};
    info.Flag = 1;
    YorvCopyField(info.OrderNo, sizeof info.OrderNo, number.c_str());
    ITSResult* result = nullptr;
    ASSERT_TRUE(YorvPGet_TFXQueryOrderMatch2(ts, &a, &info, &result)) << number;
    CPtrArray records;
    ASSERT_TRUE(YorvPResult_TFXQueryAll(result, &records));
    ASSERT_EQ(records.GetSize(), number == "Z999" ? 0 : 1) << number;
    if (records.GetSize() == 1) {
      COrder o;
      ASSERT_TRUE(o.ImportQueryFutOptData(static_cast<const YorvP_RECORD*>(records[0])));
      EXPECT_EQ(std::string(o.OrderNo), number);
    }
    result->Release();
  }
  ts->Release();
}

// A two-leg futures order shows as two rows, the second leg's under the order's, and the two
// stay together whatever the grid is sorted by.
TEST_F(QuickReportPaneTest, ATwoLegOrderShowsEachLegInARowOfItsOwn) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
  books.AddContract("TXFB7", "TXF", "0", 22050, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  ASSERT_FALSE(tradetest::PlaceFutures(books, "TXFA7", "B", "1", "21990").empty());
  sim::FuturesOrderRequest spread = tradetest::FuturesOrder("TXFA7", "B", "1", "50");
  spread.comm2 = "TXFB7";
  spread.bs2 = "S";
  ASSERT_FALSE(tradetest::PlaceFutures(books, spread).empty());
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  ChooseLayout(quick, 11);
  // Three rows for the two orders: a two-leg order takes two, both showing that order, the
  // second one naming the second leg and its side.
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 3; }));
  CXTPReportControl* grid = c->GetOrdersGrid();
  CXTPReportColumn* symbol = grid->GetColumns()->Find(3);
  CXTPReportColumn* side = grid->GetColumns()->Find(4);
  ASSERT_TRUE(symbol != nullptr && side != nullptr);
  for (BOOL ascending : {TRUE, FALSE}) {
    grid->GetColumns()->SetSortColumn(symbol, ascending);
    c->OnHeaderClick(symbol);
    c->OnSortChanged(false);
    ASSERT_EQ(grid->GetRows()->GetCount(), 3);
    int legs = 0;
    for (int i = 0; i < 3; ++i) {
      CXTPReportRecord* rec = grid->GetRows()->GetAt(i)->GetRecord();
      if (std::string(rec->GetItem(3)->GetCaption(symbol)).find("TXFB7") != 0) continue;
      ++legs;
      EXPECT_NE(std::string(rec->GetItem(4)->GetCaption(side)).find(std::string(GetSideText('S'))), std::string::npos);
      ASSERT_GT(i, 0);
      EXPECT_EQ(std::string(c->GetOrderAt(i - 1)->ProdID2), "TXFB7") << "under its order's row";
      EXPECT_EQ(std::string(c->GetOrderAt(i)->OrderNo), std::string(c->GetOrderAt(i - 1)->OrderNo));
      EXPECT_FALSE(c->GetSource(false)->IsRowCheckable(i));
      EXPECT_TRUE(c->GetSource(false)->GetCellButtons(i).empty()) << "the order's own row acts for both";
    }
    EXPECT_EQ(legs, 1) << ascending;
  }
}


// The futures report's rows build their columns' own cells: the order row's check, buttons,
// product, side text, quick numbers, times, status link and detail button; a second leg's row
// names only its leg and side. A click on the detail button opens the order's detail.
TEST_F(QuickReportPaneTest, TheFuturesRowsBuildTheirCellsAndTheDetailButtonOpensTheDetail) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
  books.AddContract("TXFB7", "TXF", "0", 22050, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  const std::string plain = tradetest::PlaceFutures(books, "TXFA7", "B", "2", "21990");
  ASSERT_FALSE(plain.empty());
  ASSERT_TRUE(books.Fill(plain, 1, 21990).ok());
  sim::FuturesOrderRequest spread = tradetest::FuturesOrder("TXFA7", "B", "1", "50");
  spread.comm2 = "TXFB7";
  spread.bs2 = "S";
  ASSERT_FALSE(tradetest::PlaceFutures(books, spread).empty());
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  ChooseLayout(quick, 12);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 3 && c->GetFillRowCount() == 1; }));
  CLombReportCtrl* grid = c->GetOrdersGrid();
  int plainRow = -1, legRow = -1;
  for (int i = 0; i < 3; ++i) {
    auto* rec = dynamic_cast<CTradeReportVirtualRec*>(grid->GetRows()->GetAt(i)->GetRecord());
    ASSERT_NE(rec, nullptr);
    rec->OnVirtualRow(i);
    EXPECT_EQ(CellKinds(rec), "tcbptqqqqqvmqmmtd");
    if (std::string(c->GetOrderAt(i)->OrderNo) == plain) plainRow = i;
    if (std::string(rec->GetCellText(3)).find("TXFB7") != 0) continue;
    legRow = i;
    for (int item = 0; item < rec->GetItemCount(); ++item)
      EXPECT_EQ(rec->GetCellText(item).IsEmpty(), item != 3 && item != 4) << "the leg's item " << item;
    EXPECT_TRUE(c->GetSource(false)->GetDetailButtons(i).empty()) << "the order's own row has the detail";
  }
  ASSERT_TRUE(plainRow >= 0 && legRow >= 0);
  auto* fills = dynamic_cast<CTradeReportVirtualRec*>(c->GetFillsGrid()->GetRows()->GetAt(0)->GetRecord());
  ASSERT_NE(fills, nullptr);
  fills->OnVirtualRow(0);
  EXPECT_EQ(CellKinds(fills), "tpttqqqmt");
  EXPECT_EQ(std::string(fills->GetCellText(4)), "1");

  // The detail column shown, a click on the plain order's button.
  const int detailItem = c->GetSource(false)->GetColumnTable().nDetail;
  CXTPReportColumn* detailColumn = grid->GetColumns()->Find(detailItem);
  ASSERT_NE(detailColumn, nullptr);
  detailColumn->SetVisible(TRUE);
  grid->GetColumns()->ChangeColumnOrder(0, detailColumn->GetIndex());
  grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The button's slot on the plain order's row.
  CPoint on(detailColumn->GetRect().left + 10, grid->GetReportRectangle().top);
  while (on.y < grid->GetReportRectangle().bottom && (grid->HitTest(on) == nullptr || grid->HitTest(on)->GetIndex() != plainRow))
    ++on.y;
  ASSERT_LT(on.y, grid->GetReportRectangle().bottom);
  std::vector<std::string> opened;
  c->SetModalRunner([&](CDialog&, COrder& o) -> INT_PTR {
    opened.push_back(std::string(o.OrderNo));
    return IDCANCEL;
  });
  grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
  grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on.x, on.y));
  EXPECT_EQ(opened, std::vector<std::string>{plain});
}

using reporttest::DrawCell;
using reporttest::StockOrderProbe;

// The quick report draws its cells in the scheme's text colour but the side (the side's colour)
// and the status (the scheme's text colour while it is plain text, else red); only the marked
// fills are drawn selected.
TEST_F(QuickReportPaneTest, CellsTakeTheSchemesTextColourButTheSideAndStatusAndMarkedFillsAreSelected) {
  // Both fills fall in one second (a report's order is its time in whole seconds), so both are
  // the newest however long booking them takes.
  const long long frozen = server_->Ledger().NowSeconds();
  server_->Ledger().SetClock([frozen] { return frozen; });
  const std::string first = Place("2330", 2000, 580);
  const std::string second = Place("2317", 1000, 100);
  ASSERT_TRUE(server_->Ledger().Fill(first, 1000, 580.0).ok());
  ASSERT_TRUE(server_->Ledger().Fill(second, 1000, 100.0).ok());
  CQuickReportPaneWnd* quick = OpenQuick();
  ASSERT_NE(quick, nullptr);
  CTradeReportController* c = quick->GetReport()->GetController();
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy(); }));
  ChooseLayout(quick, 1);
  ASSERT_TRUE(PumpUntil([&] { return !c->IsBusy() && c->GetOrderRowCount() == 2 && c->GetFillRowCount() == 2; }));
  const COLORREF text = host_.scheme.GetColor(21);
  ASSERT_NE(text, RGB(0, 0, 0));
  ASSERT_NE(text, GetColor(0));
  CTradeReportSource* orderSource = c->GetSource(false);
  CTradeReportSource* fillSource = c->GetSource(true);
  orderSource->ClearMarks(LLONG_MAX);
  fillSource->ClearMarks(LLONG_MAX);
  CLombReportCtrl* orders = c->GetOrdersGrid();
  auto* rec = dynamic_cast<CTradeReportVirtualRec*>(orders->GetRecords()->GetAt(0));
  ASSERT_NE(rec, nullptr);
  EXPECT_FALSE(rec->IsTradeReport());
  const int status = orderSource->GetColumnTable().nStatus;
  for (int row = 0; row < 2; ++row) {
    orders->GetRows()->GetAt(row)->SetSelected(FALSE);
    for (int item = 0; item < rec->GetItemCount(); ++item)
      EXPECT_EQ(DrawCell(orders, row, item).clrForeground, item == 5 ? GetColor(0) : text) << "row " << row << " item " << item;
  }
  EXPECT_EQ(rec->GetCachedTextColor(), text);
  EXPECT_EQ(rec->GetItem(status)->GetTextColor(), text) << "a working status in the scheme's text colour";
  StockOrderProbe probe(new COrder, orderSource, FALSE);
  XTP_REPORTRECORDITEM_DRAWARGS args;
  args.pControl = orders;
  XTP_REPORTRECORDITEM_METRICS m;
  probe.GetItemMetrics(&args, &m);  // the scheme's text colour seen while drawing
  COrder o = *c->GetOrderAt(0);
  for (auto [kind, colour] : {std::pair{1, text}, std::pair{2, RGB(255, 0, 0)}}) {
    o.StatusKind = kind;
    probe.Fill(o);
    EXPECT_EQ(probe.GetItem(status)->GetTextColor(), colour) << "status kind " << kind;
  }

  // The user's selection gives way to the marks: no fill is marked, then both (the newest).
  CLombReportCtrl* fills = c->GetFillsGrid();
  fills->GetRows()->GetAt(0)->SetSelected(TRUE);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(DrawCell(fills, row, 0).clrForeground, text);
    EXPECT_EQ(DrawCell(fills, row, 3).clrForeground, GetColor(0)) << "the side";
    EXPECT_FALSE(fills->GetRows()->GetAt(row)->IsSelected()) << "row " << row;
  }
  long long last = 0;
  ASSERT_TRUE(fillSource->MarkNewest(&last));
  for (int row = 0; row < 2; ++row) {
    ASSERT_TRUE(fillSource->IsRowMarked(row));
    DrawCell(fills, row, 0);
    EXPECT_TRUE(fills->GetRows()->GetAt(row)->IsSelected()) << "row " << row;
  }
}

// The page's order forms are those of its first quick report of report type 8, cells in order.
TEST_F(QuickReportPaneTest, ThePagesOrderFormsAreItsFirstQuickReportOfTypeEight) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({15, 15}));
  auto settings = [this](int cell) {
    return dynamic_cast<CQuickReportModeData*>(view_.GetPaneFrame(cell)->GetActiveModeSet()->GetActiveModeData());
  };
  ASSERT_TRUE(settings(0) && settings(1));
  const struct {
    int layout0, layout1;
    int found;  // the cell, -1 for none
  } cases[] = {{0, 0, -1}, {0, 8, 1}, {8, 8, 0}, {7, 9, -1}};
  for (const auto& c : cases) {
    settings(0)->SetLayout(c.layout0);
    settings(1)->SetLayout(c.layout1);
    EXPECT_EQ(view_.FindQuickReportPane(TRUE), c.found < 0 ? nullptr : Pane(c.found)) << c.layout0 << " " << c.layout1;
  }
}

std::vector<UINT> g_menuIds;

// The items of the pane's context menu, each by its command (0 a separator).
std::vector<UINT> MenuOf(CWnd* pane) {
  g_menuIds.clear();
  HHOOK watch = ::SetWindowsHookExA(
      WH_CALLWNDPROC,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code == HC_ACTION && cwp != nullptr) {
          if (cwp->message == WM_INITMENUPOPUP && g_menuIds.empty()) {
            const HMENU m = reinterpret_cast<HMENU>(cwp->wParam);
            for (int i = 0; i < ::GetMenuItemCount(m); ++i) g_menuIds.push_back(::GetMenuItemID(m, i));
          }
          if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) ::EndMenu();
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
      },
      nullptr, ::GetCurrentThreadId());
  CRect rc;
  pane->GetWindowRect(&rc);
  pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(rc.left + 5, rc.top + 5));
  ::UnhookWindowsHookEx(watch);
  return g_menuIds;
}

// The context menu is menu 9652: the trade-bar link before the settings item only for report
// type 8, the page's save item only on a system page. A trade login renews type 8's forms.
TEST_F(QuickReportPaneTest, TheMenuIsTheResourcesAndATradeLoginRenewsTheOrderForms) {
  auto* quick = OpenKept([](CQuickReportModeData& md) { LoadModeXml("<Mode Layout='8'/>", md); });
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(MenuOf(quick), (std::vector<UINT>{6206, 0, 25520, 6115}));
  model_.System = TRUE;
  EXPECT_EQ(MenuOf(quick), (std::vector<UINT>{6206, 0, 25520, 6115, 6121}));
  kept_->SetLayout(0);
  EXPECT_EQ(MenuOf(quick), (std::vector<UINT>{6206, 0, 6115, 6121}));
  model_.System = FALSE;
  kept_->SetLayout(8);

  ASSERT_NE(quick->GetMiniTrade(), nullptr);
  struct Case {
    WPARAM kind;
    int32_t state;
    int layout;
    bool renewed;
  } cases[] = {{8, 1, 8, true}, {8, 0, 8, false}, {3, 1, 8, false}, {8, 1, 0, false}};
  for (const Case& c : cases) {
    kept_->SetLayout(c.layout);
    const HWND before = quick->GetMiniTrade()->GetSafeHwnd();
    char record[512] = "BRK";
    std::memcpy(record + 32, &c.state, sizeof c.state);
    quick->SendMessage(0x46e, c.kind, reinterpret_cast<LPARAM>(record));
    ASSERT_NE(quick->GetMiniTrade(), nullptr);
    EXPECT_EQ(quick->GetMiniTrade()->GetSafeHwnd() != before, c.renewed) << c.kind << " " << c.state << " " << c.layout;
    EXPECT_TRUE(quick->GetMiniTrade()->IsWindowVisible());
  }
  kept_->SetLayout(8);
}

}  // namespace
