// A strategy's legs as futures and options orders: the contract codes, one order per contract
// and side, and the deal manager's confirmation seeing every leg before anything is sent.
#include "miratholm/panes/strategy/StrategyOrders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/panes/strategy/CStrategyViews.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/user/passquit.h"
#include "platform/win32/codepage.h"
#include "miratholm/trade/orderentry/trade_testutil.h"

namespace {

StrategyLeg Leg(const char* id, LegKind kind, char side, double premium) {
  StrategyLeg l;
  l.id = id;
  l.kind = kind;
  l.side = side;
  l.premium = premium;
  return l;
}

TEST(StrategyOrders, ContractCodesOfQuoteSymbols) {
  const std::pair<const char*, const char*> cases[] = {
      {"FITXA7.TF", "TXFA7"}, {"FIMTXF4.TF", "MXFF4"}, {"TXO17000M5.TF", "TXO17000M5"},
      {"2330.TW", ""}, {"TXO17000M5", ""}, {".TF", ""}, {"TXO.TF", ""}, {"", ""},
      // The options of a week are index options too.
      {"TX127800A7.TF", "TX127800A7"}, {"TX527800M7.TF", "TX527800M7"}, {"TX1.TF", ""}, {"TX627800A7.TF", ""},
  };
  for (const auto& [id, code] : cases) EXPECT_EQ(LegContractCode(id), code) << id;
}

TEST(StrategyOrders, OneOrderPerContractAndSideTimesTheMultiple) {
  StrategyPack ratio{{Leg("TXO28100A7.TF", LegKind::kCall, 'B', 380), Leg("TXO28100A7.TF", LegKind::kCall, 'B', 380),
                      Leg("TXO28000A7.TF", LegKind::kCall, 'S', 425), Leg("FITXA7.TF", LegKind::kFutures, 'B', 27998)}};
  std::vector<COrder> orders;
  CString reason;
  ASSERT_TRUE(BuildStrategyOrders(ratio, "SIM", "F01-1", 3, &orders, &reason));
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[0].ProdID, CString("TXO28100A7"));
  EXPECT_EQ(orders[0].Vol, 6);
  EXPECT_EQ(orders[0].BS, 'B');
  EXPECT_EQ(orders[0].DealType, 2);
  EXPECT_DOUBLE_EQ(orders[0].Price, 380);
  EXPECT_EQ(orders[1].BS, 'S');
  EXPECT_EQ(orders[1].Vol, 3);
  EXPECT_EQ(orders[2].ProdID, CString("TXFA7"));
  EXPECT_EQ(orders[2].DealType, 1);
  for (const COrder& o : orders) {
    EXPECT_EQ(o.TSID, CString("SIM"));
    EXPECT_EQ(o.AccDeal, CString("F01-1"));
    EXPECT_EQ(o.Offset, 0);
  }
  // Refused whole, with a reason: no price, a symbol of another market, a bad multiple, no legs.
  struct Bad {
    StrategyPack pack;
    int multiple;
  };
  const Bad bad[] = {
      {{{Leg("TXO28000A7.TF", LegKind::kCall, 'B', 0)}}, 1},
      {{{Leg("2330.TW", LegKind::kCall, 'B', 10)}}, 1},
      {ratio, 0},
      {ratio, 1000},
      {StrategyPack(), 1},
  };
  for (const Bad& b : bad) {
    reason.Empty();
    EXPECT_FALSE(BuildStrategyOrders(b.pack, "SIM", "F01-1", b.multiple, &orders, &reason));
    EXPECT_TRUE(orders.empty());
    EXPECT_FALSE(reason.IsEmpty());
  }
}

// The confirmation is asked only for an account that is logged in, so the legs go to the
// customer's futures account on the brokerage double.
TEST(StrategyOrders, EveryLegReachesTheConfirmationAndNothingGoesOutWhenDeclined) {
  std::unique_ptr<sim::BrokerageServer> server;
  ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server, 5000000));
  ASSERT_NO_FATAL_FAILURE(tradetest::StartService(nullptr));
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server));
  CDealMgr* deal = DealMgrStart();
  ASSERT_NE(deal, nullptr);
  CString form;
  int asked = 0;
  deal->SetOrderConfirm([&](CWnd*, const CString& text) {
    ++asked;
    form = text;
    return IDNO;
  });
  StrategyPack spread{{Leg("TXO28000A7.TF", LegKind::kCall, 'B', 430), Leg("TXO28100A7.TF", LegKind::kCall, 'S', 375)}};
  CString status;
  EXPECT_FALSE(SendStrategyOrdersTo(spread, 2, "BRK", "F01-A123", nullptr, &status));
  EXPECT_EQ(asked, 1);
  EXPECT_NE(form.Find("TXO28000A7"), -1);
  EXPECT_NE(form.Find("TXO28100A7"), -1);
  EXPECT_FALSE(status.IsEmpty());
  // A pack that cannot be ordered never reaches the form.
  StrategyPack unpriced{{Leg("TXO28000A7.TF", LegKind::kCall, 'B', 0)}};
  EXPECT_FALSE(SendStrategyOrdersTo(unpriced, 1, "BRK", "F01-A123", nullptr, &status));
  EXPECT_EQ(asked, 1);
  // Declined: the double received no order.
  EXPECT_EQ(server->FuturesLedger().Query("SELECT COUNT(*) AS n FROM fut_orders", {})[0]["n"], "0");
  deal->SetOrderConfirm({});
  DealMgrStop();
  YorvPFini();
  server->Stop();
}

// Two ticked legs, one of them a contract the books do not list: the listed one goes out and
// leaves the grid, the refused one stays with the books' reason; an unticked row stays as it is.
TEST(StrategyOrders, OnlyTheLegsThatWentOutLeaveTheGrid) {
  std::unique_ptr<sim::BrokerageServer> server;
  ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server, 5000000));
  ASSERT_NO_FATAL_FAILURE(tradetest::StartService(nullptr));
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server));
  server->FuturesLedger().AddContract("TXO28000A7", "call", "1", 430, 50, 20000);
  CDealMgr* deal = DealMgr();  // the one the service was started with
  ASSERT_NE(deal, nullptr);
  deal->SetOrderConfirm([](CWnd*, const CString&) { return IDOK; });
  auto row = [](const char* id, bool checked) {
    DealLeg r;
    r.leg = Leg(id, LegKind::kCall, 'B', 430);
    r.leg.strike = 28000;
    r.checked = checked;
    return r;
  };
  // The functions alone: which rows went.
  std::vector<DealLeg> rows = {row("TXO28000Z9.TF", true), row("TXO28100A7.TF", false), row("TXO28000A7.TF", true)};
  std::vector<size_t> went{7};
  CString status;
  EXPECT_TRUE(SendLegOrders(rows, nullptr, &status, &went)) << AcpToUtf8(status.GetString());
  EXPECT_EQ(went, (std::vector<size_t>{2}));
  EXPECT_NE(status.Find("F101"), -1) << status.GetString();
  // The view: only the row that went out leaves; the user is told why the other did not, and
  // the desktop stays on the send tab.
  CViewStrategyDeal view;
  std::vector<std::string> told;
  view.SetNotice([&](CWnd*, const CString& text) { told.push_back(AcpToUtf8(text.GetString())); });
  view.Rows() = rows;
  EXPECT_TRUE(view.SendChecked());
  ASSERT_EQ(view.Rows().size(), 2u);
  EXPECT_EQ(view.Rows()[0].leg.id, "TXO28000Z9.TF");
  EXPECT_TRUE(view.Rows()[0].checked);
  EXPECT_EQ(view.Rows()[1].leg.id, "TXO28100A7.TF");
  EXPECT_NE(view.StatusText().Find("F101"), -1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("TXO28000Z9"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("無此商品代號(F101)"), std::string::npos) << told[0];
  EXPECT_EQ(told[0].find("TXO28000A7"), std::string::npos) << told[0];
  EXPECT_FALSE(view.FollowedLastSend());
  // Nothing goes out: every row stays.
  EXPECT_FALSE(view.SendChecked());
  EXPECT_EQ(view.Rows().size(), 2u);
  // Kept: the sent legs stay too.
  view.Rows().push_back(row("TXO28000A7.TF", true));
  view.SetKeepSent(true);
  EXPECT_TRUE(view.SendChecked());
  EXPECT_EQ(view.Rows().size(), 3u);
  // Every ticked leg went out: nothing to tell, and the desktop follows the orders.
  told.clear();
  view.Rows()[0].checked = false;
  EXPECT_TRUE(view.SendChecked());
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(view.FollowedLastSend());
  EXPECT_EQ(server->FuturesLedger().Query("SELECT COUNT(*) AS n FROM fut_orders", {})[0]["n"], "4");
  // The service's login gone: no leg goes, the user is told trading stopped, every row stays.
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  ts->SetState(0);
  told.clear();
  const size_t before = view.Rows().size();
  EXPECT_FALSE(view.SendChecked());
  EXPECT_EQ(view.Rows().size(), before);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], AcpToUtf8(TradeString(37021).GetString()));
  EXPECT_FALSE(view.FollowedLastSend());
  ts->SetState(2);
  ts->Release();
  EXPECT_EQ(server->FuturesLedger().Query("SELECT COUNT(*) AS n FROM fut_orders", {})[0]["n"], "4");
  deal->SetOrderConfirm({});
  DealMgrStop();
  YorvPFini();
  server->Stop();
}

// A user whose order defaults ask for day trades gets futures legs that day-trade; option legs
// open, and without that default every leg opens. The legs go out only through a connected
// service with a futures account.
TEST(StrategyOrders, NewFuturesLegsDayTradeWhenTheUsersDefaultsSaySo) {
  for (const bool dayTrade : {true, false}) {
    std::unique_ptr<sim::BrokerageServer> server;
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(
        server, 5000000, dayTrade ? "<ServiceInfo><TradeDefault Values='78,0,0,0,1'/></ServiceInfo>" : ""));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(nullptr));
    if (dayTrade) {
      ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server));
    }
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1200, 800), nullptr, 0));
    CViewStrategyDeal view;
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1150, 600), &parent, 5));
    // The send button only with a connected service that has a futures account.
    for (const BOOL connected : {TRUE, FALSE}) {
      view.SetTradeService("BRK", connected);
      EXPECT_EQ(view.ActionButton(CViewStrategyDeal::kIdSend)->IsWindowEnabled() != FALSE, connected && dayTrade)
          << connected << " " << dayTrade;
    }
    ASSERT_TRUE(view.AddPacks({StrategyPack{{Leg("TXO28000A7.TF", LegKind::kCall, 'B', 430),
                                             Leg("FITXA7.TF", LegKind::kFutures, 'S', 27998)}}}));
    ASSERT_EQ(view.Rows().size(), 2u);
    for (const DealLeg& r : view.Rows())
      EXPECT_EQ(r.openClose, r.leg.kind == LegKind::kFutures && dayTrade ? 3 : 0) << r.leg.id << " " << dayTrade;
    // The order the leg becomes says day trade in the order's own code.
    EXPECT_EQ(LegOrder(view.Rows()[1]).Offset, dayTrade ? 3 : 0);
    view.DestroyWindow();
    parent.DestroyWindow();
    DealMgrStop();
    YorvPFini();
    server->Stop();
  }
}

// The positions query asks for the service's trade date, every kind and in the background; the
// answer's positions become the legs.
TEST(StrategyOrders, ThePositionsQueryNamesTheTradeDateEveryKindAndTheBackground) {
  std::unique_ptr<sim::BrokerageServer> server;
  ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server, 5000000));
  ASSERT_NO_FATAL_FAILURE(tradetest::StartService(nullptr));
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server));
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1200, 800), nullptr, 0));
  CViewStrategyDeal view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1150, 600), &parent, 5));
  view.SetTradeService("BRK", TRUE);
  ASSERT_TRUE(view.QueryPositions());
  auto asked = [&] {
    const std::optional<sim::BrokerageRequest> r = server->LastRequest();
    return r && r->page == "efPosition";
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // a hang guard
  while (!asked() && std::chrono::steady_clock::now() < end) {
    MSG m;
    while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(asked());
  const sim::BrokerageRequest r = *server->LastRequest();
  EXPECT_EQ(r.Param("p0").value_or("").size(), 8u) << "YYYYMMDD";
  EXPECT_EQ(r.Param("p1"), "8");
  EXPECT_EQ(r.Param("p2"), "1");
  view.DestroyWindow();
  parent.DestroyWindow();
  DealMgrStop();
  YorvPFini();
  server->Stop();
}

}  // namespace
