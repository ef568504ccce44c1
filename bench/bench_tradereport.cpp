// The trade report pane with a day of 2,000 orders on the brokerage double's books: each
// iteration is one second's worth of 200 fills written to the books and pushed, which the pane
// takes as one query of the account's orders and fills (answers through the trade API and the
// trade-service library loaded by name) and its two grids rebuilt. Beside it, the same row
// updates on the report control alone: the 2,000 order rows and the fill rows rebuilt and
// populated without a query, so the query's and the pane's own cost show as the difference.
//
//   build/<dir>/bin/bench_tradereport
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/WembProxy/WembProxy.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/pane/CTradeReportModeData.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/message.h"
#include "platform/user/window.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/tempdir_testutil.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/push/PushServer.h"
#include "platform/user/passquit.h"

namespace {

constexpr int kOrders = 2000, kFillsPerSecond = 200;
// The quick report: 3,000 rows, 100 fills pushed a second, met by the pane's five refresh ticks.
constexpr int kQuickOrders = 3000, kQuickPushesPerSecond = 100, kTicksPerSecond = 5;

std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : GOX_SOURCE_DIR_DEFAULT) + "/resources/tsholm/TSKeys.ini";
}

// The longest the UI thread spent on one message (a dispatched one or a tick sent to the pane),
// in milliseconds: what a user's click waits for at worst.
double g_longestMessageMs = 0;

template <class F>
void Timed(F handle) {
  const auto start = std::chrono::steady_clock::now();
  handle();
  g_longestMessageMs =
      std::max(g_longestMessageMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void Pump() {
  MSG msg;
  while (PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    Timed([&] { DispatchMessageA(&msg); });
  }
}

// The trade API's pushes (0x496) reach the rig's top window; like the trade connection module
// (CMgrYorv2::OnTradeNotify) it takes each push's record and hands it to the pane as 1174.
HWND g_pushTarget = nullptr;
LRESULT CALLBACK PushTopProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_YORV_TRADE_NOTIFY) {
    BYTE block[YORV_NOTIFY_BLOCK];
    int kind = 0;
    if (YorvGetNotify(l, block, &kind) && kind == static_cast<int>(w) && ::IsWindow(g_pushTarget))
      ::SendMessage(g_pushTarget, kMsgReportTradePush, w, reinterpret_cast<LPARAM>(block));
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

struct PaneRig {
  sim::BrokerageServer server;
  // The push channel of the account's orders and fills, held open as the program's message
  // module holds it (only with the trade API's own pushes).
  std::unique_ptr<sim::PushServer> channel;
  HWND top = nullptr;
  CTradeReportModeData data;
  std::unique_ptr<CTradeReportPane> pane;
  std::vector<std::string> orderNos;
  size_t next = 0;
  bool ok = false;

  // pushMs > 0: the trade API polls the books that often and its pushes go to the pane through
  // the top window, as in the program; 0: no pushes, the benchmark pushes by hand.
  explicit PaneRig(int orders = kOrders, int layout = 2, int pushMs = 0) : server(Config()) {
    if (!std::getenv("MIRATHOLM_HOME")) {
      static const std::string dir = gox::test::MakeTempDir("bench_tradereport_");
      if (!dir.empty()) setenv("MIRATHOLM_HOME", dir.c_str(), 1);
    }
    if (!server.Start()) return;
    server.AddAccount({"A123", "pw1", "B01", "C01", "bench"});
    sim::BrokerageLedger& books = server.Ledger();
    books.AddAccount("A123", "bench", 1000000000000LL, "BANK-1");
    books.AddStock("2330", "TSMC", 580.0);
    for (int i = 0; i < orders; ++i) {
      sim::LedgerOrderRequest o;
      o.aid = "A123";
      o.tt = "0";
      o.ot = "0";
      o.bs = i % 2 ? "S" : "B";
      o.stock = "2330";
      o.quantity = "1";  // one board lot
      o.priceType = "L";
      o.price = "580";
      // Sells need shares on the books.
      if (i == 0) books.SetHolding("A123", "2330", 0, 1000LL * orders, 500.0);
      const sim::LedgerResult r = books.PlaceOrder(o);
      if (!r.ok()) {
        std::fprintf(stderr, "order %d refused: %s %s\n", i, r.code.c_str(), r.message.c_str());
        return;
      }
      orderNos.push_back(books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(r.id)})[0]["order_no"]);
    }
    std::ofstream(GetDataRoot() + "/BenchReportSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='" << pushMs << "'><TSInitData><StockServer>"
        << server.ServerUrl("query") << "</StockServer><StockServerForTrade>" << server.ServerUrl("trade")
        << "</StockServerForTrade><KeyFile>" << KeyFile() << "</KeyFile></TSInitData></Service></TradeServices>";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PushTopProc;
    wc.lpszClassName = "BenchPushTop";
    RegisterClassA(&wc);
    top = ::CreateWindowExA(0, pushMs > 0 ? "BenchPushTop" : "Static", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            1200, 600, nullptr, nullptr, nullptr, nullptr);
    if (!top || !YorvPInit(top, "BenchReportSvc.xml", 1)) return;
    if (pushMs > 0 && !OpenChannel()) return;
    ITSObject* ts = YorvPGetTSObject("BRK");
    YorvP_ACCOUNT_INFO a{};
    a.Type = 1;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A123");
    YorvCopyField(a.UID, sizeof a.UID, "C01");
    YorvCopyField(a.Password, sizeof a.Password, "pw1");
    ts->AddAccount(&a);
    ts->SetState(2);
    ts->Release();
    DealMgrStart()->SetActServiceTSID("BRK");
    DealMgr()->SetVolUnit(0, 0, 1000);
    StockMgrStart()->Create(nullptr, TRUE);
    data.SetLayout(layout);
    pane = std::make_unique<CTradeReportPane>();
    if (!pane->CreatePane(CWnd::FromHandle(top), 2, &data)) return;
    pane->MoveWindow(0, 0, 1200, 600);
    pane->ShowWindow(SW_SHOW);
    pane->OnServiceChanged("BRK", TRUE);
    g_pushTarget = pane->GetSafeHwnd();
    DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    ok = WaitIdle() && pane->GetController()->GetOrderRowCount() == orders;
    if (!ok) std::fprintf(stderr, "the pane shows %d orders\n", pane->GetController()->GetOrderRowCount());
  }
  ~PaneRig() {
    g_pushTarget = nullptr;
    if (pane && pane->GetSafeHwnd()) pane->DestroyWindow();
    pane.reset();
    if (channel) YorvMFini();
    channel.reset();
    YorvPFini();
    StockMgrStop();
    DealMgrStop();
    if (top) ::DestroyWindow(top);
    server.Stop();
  }
  // The push server on the double's books and the account's channel to it, polling.
  bool OpenChannel() {
    channel = std::make_unique<sim::PushServer>(&server.Ledger());
    channel->SetKeyCheck([](const std::string& key) { return key == "BENCH-KEY" ? std::string("C01") : std::string(); });
    channel->SetAccountCheck([](const std::string&, const std::string& account) { return account == "A123"; });
    if (!channel->Start() || !YorvMInit(top, nullptr) || !YorvAddMsg("SIMPUSH", "A123", 1) ||
        YorvMsgConnect(0, "SIMPUSH", "127.0.0.1", channel->Port(), 0, "C01", "BENCH-KEY", "", "BRK", 0) != 0)
      return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (channel->HeldPolls() == 0 && std::chrono::steady_clock::now() < end) Sleep(1);
    return channel->HeldPolls() > 0;
  }
  static sim::BrokerageConfig Config() {
    sim::BrokerageConfig c;
    c.keysFile = KeyFile();
    return c;
  }
  bool WaitIdle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pane->GetController()->IsBusy() && std::chrono::steady_clock::now() < end) {
      Pump();
      Sleep(0);
    }
    return !pane->GetController()->IsBusy();
  }
  // One second's fills on the books, pushed, and the pane's query answered and shown.
  bool Second() {
    for (int i = 0; i < kFillsPerSecond; ++i) {
      if (!server.Ledger().Fill(orderNos[next], 1000, 580.0).ok()) return false;
      Push(2, orderNos[next]);
      next = (next + 1) % orderNos.size();
    }
    return Show();
  }
  // One second of the quick report: per refresh tick its share of the fills written to the books,
  // each pushed, then the tick's one query answered and shown.
  bool QuickSecond() {
    for (int t = 0; t < kTicksPerSecond; ++t) {
      for (int i = 0; i < kQuickPushesPerSecond / kTicksPerSecond; ++i) {
        if (!server.Ledger().Fill(orderNos[next], 1000, 580.0).ok()) return false;
        Push(2, orderNos[next]);
        next = (next + 1) % orderNos.size();
      }
      if (!Show()) return false;
    }
    return true;
  }
  // The push of an order or a fill of the account, naming its order as the trade API's do.
  void Push(WPARAM kind, const std::string& orderNo) {
    YorvNotifyRecord r{};
    YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
    YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
    YorvCopyField(r.OrderNo, sizeof r.OrderNo, orderNo.c_str());
    pane->SendMessage(kMsgReportTradePush, kind, reinterpret_cast<LPARAM>(&r));
  }
  // The push and the pane's next refresh tick, then its answer shown.
  bool PushAndShow(WPARAM kind, const std::string& orderNo) {
    Push(kind, orderNo);
    return Show();
  }
  bool Show() {
    Timed([&] { pane->SendMessage(WM_TIMER, kTimerReportRefresh, 0); });
    if (!WaitIdle()) return false;
    ::UpdateWindow(pane->GetSafeHwnd());
    return true;
  }
};

// A trader's round trip on loopback: an order sent (its form confirmed at once) to its
// acknowledged row painted in the pane, and a fill written by the double to its painted row;
// beside them the double's own time for the same order and fill, in the same run.
void BM_OrderToAcknowledgedRow(benchmark::State& state) {
  PaneRig rig(20);
  if (!rig.ok) return state.SkipWithError("the pane rig did not start");
  int rows = rig.pane->GetController()->GetOrderRowCount();
  for (auto _ : state) {
    COrder o;
    o.AccDeal = "B01-A123";
    o.ProdID = "2330";
    o.BS = 'B';
    o.Vol = 1000;
    o.Price = 580;
    if (!DealMgr()->SendOrder(&o, AUTH_NEW, nullptr, nullptr) || !rig.PushAndShow(1, static_cast<LPCSTR>(o.OrderNo)) ||
        rig.pane->GetController()->GetOrderRowCount() != ++rows)
      return state.SkipWithError("the order's row did not show");
    rig.orderNos.push_back(static_cast<LPCSTR>(o.OrderNo));
  }
}

void BM_FillToPaintedRow(benchmark::State& state) {
  PaneRig rig(200);
  if (!rig.ok) return state.SkipWithError("the pane rig did not start");
  int fills = rig.pane->GetController()->GetFillRowCount();
  for (auto _ : state) {
    const std::string no = rig.orderNos[rig.next++ % rig.orderNos.size()];
    if (!rig.server.Ledger().Fill(no, 1000, 580.0).ok() || !rig.PushAndShow(2, no) ||
        rig.pane->GetController()->GetFillRowCount() != ++fills)
      return state.SkipWithError("the fill's row did not show");
  }
}

// The two round trips a trader sees, each timed alone over many orders (p50 and p99, ms): the
// order form's send (CViewTrade::SendOneOrder, its confirmation answered at once) to the order's
// row acknowledged and painted in the trade report pane, and a fill the brokerage double writes
// to its books to the fill's row painted. Nothing is pushed by hand: the order's and the fill's
// pushes come from the trade API's own reads of the books (through the top window to the pane, as
// the trade connection module forwards them), and the pane asks for the rows on its own refresh
// tick. Arguments: the number of orders, and the waits: 0 as the program ships them (the service
// file's push interval, 500 ms, which an order of the trade API's own cuts short and so does the
// push channel's news of the account's orders and fills, and the pane's tick once the queued
// pushes are handled), 1 with a push interval of 1 ms and the tick sent as each push arrives, so
// the path's own work shows apart from the interval.
struct RoundTripTimes {
  std::vector<double> ms;
  void Report(benchmark::State& state) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
    state.counters["orders"] = static_cast<double>(ms.size());
  }
};

constexpr int kShippedPushMs = 500;

// Runs the UI thread's message loop until done() holds (the refresh tick sent at once after
// each push when the waits are taken out); false after 10 s (a heartbeat timer wakes the loop).
template <class Done>
bool PumpUntil(PaneRig& rig, bool noWaits, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  ::SetTimer(rig.top, 1, 500, nullptr);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MSG msg;
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) return false;
    const bool push = msg.hwnd == rig.top && msg.message == WM_YORV_TRADE_NOTIFY;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (push && noWaits) rig.pane->SendMessage(WM_TIMER, kTimerReportRefresh, 0);
  }
  ::KillTimer(rig.top, 1);
  ::UpdateWindow(rig.pane->GetSafeHwnd());
  return true;
}

void BM_OrderFormToAcknowledgedRow(benchmark::State& state) {
  const int orders = static_cast<int>(state.range(0));
  const bool noWaits = state.range(1) != 0;
  PaneRig rig(0, 2, noWaits ? 1 : kShippedPushMs);
  if (!rig.ok) return state.SkipWithError("the pane rig did not start");
  CWnd* owner = CWnd::FromHandle(rig.top);
  RoundTripTimes times;
  for (auto _ : state) {
    for (int i = 0; i < orders; ++i) {
      const int rows = rig.pane->GetController()->GetOrderRowCount();
      COrder o;
      o.AccDeal = "B01-A123";
      o.ProdID = "2330";
      o.BS = 'B';
      o.Vol = 1000;
      o.Price = 580;
      const auto start = std::chrono::steady_clock::now();
      if (!CViewTrade::SendOneOrder(&o, owner) ||
          !PumpUntil(rig, noWaits, [&] {
            return !rig.pane->GetController()->IsBusy() && rig.pane->GetController()->GetOrderRowCount() > rows;
          }))
        return state.SkipWithError("the order's row did not show");
      times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      rig.orderNos.push_back(static_cast<LPCSTR>(o.OrderNo));
    }
  }
  times.Report(state);
  state.counters["push_interval_ms"] = noWaits ? 1 : kShippedPushMs;
}

void BM_BrokerageFillToPaintedRow(benchmark::State& state) {
  const int orders = static_cast<int>(state.range(0));
  const bool noWaits = state.range(1) != 0;
  PaneRig rig(orders, 2, noWaits ? 1 : kShippedPushMs);
  if (!rig.ok) return state.SkipWithError("the pane rig did not start");
  RoundTripTimes times;
  for (auto _ : state) {
    for (int i = 0; i < orders; ++i) {
      const int fills = rig.pane->GetController()->GetFillRowCount();
      const auto start = std::chrono::steady_clock::now();
      if (!rig.server.Ledger().Fill(rig.orderNos[static_cast<size_t>(i)], 1000, 580.0).ok() ||
          !PumpUntil(rig, noWaits, [&] {
            return !rig.pane->GetController()->IsBusy() && rig.pane->GetController()->GetFillRowCount() > fills;
          }))
        return state.SkipWithError("the fill's row did not show");
      times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  times.Report(state);
  state.counters["push_interval_ms"] = noWaits ? 1 : kShippedPushMs;
}

// The double alone: the same order written to its books, and a fill of it.
void BM_DoubleOrderAndFill(benchmark::State& state) {
  sim::BrokerageServer server(PaneRig::Config());
  if (!server.Start()) return state.SkipWithError("the double did not start");
  sim::BrokerageLedger& books = server.Ledger();
  books.AddAccount("A123", "bench", 1000000000000LL, "BANK-1");
  books.AddStock("2330", "TSMC", 580.0);
  for (auto _ : state) {
    sim::LedgerOrderRequest o;
    o.aid = "A123";
    o.tt = "0";
    o.ot = "0";
    o.bs = "B";
    o.stock = "2330";
    o.quantity = "1";
    o.priceType = "L";
    o.price = "580";
    const sim::LedgerResult r = books.PlaceOrder(o);
    if (!r.ok()) return state.SkipWithError("refused");
    const std::string no = books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(r.id)})[0]["order_no"];
    if (!books.Fill(no, 1000, 580.0).ok()) return state.SkipWithError("no fill");
  }
  server.Stop();
}

COrder* MakeOrder(int i, bool fill) {
  auto* o = new COrder;
  o->ProdID = "2330";
  o->ProdName = "TSMC";
  o->BS = i % 2 ? 'S' : 'B';
  o->Price = 580;
  o->PriceDecimals = 2;
  o->Vol = 1000;
  o->MatchVol = fill ? 1 : i % 3;
  o->RemainVol = o->Vol - o->MatchVol;
  o->OrderNo.Format("A%05d", i);
  o->OrderTime = 1767000000 + i;
  return o;
}

void BM_TradeReportPaneSecondOfFills(benchmark::State& state) {
  PaneRig rig;
  if (!rig.ok) return state.SkipWithError("the pane rig did not start");
  g_longestMessageMs = 0;
  for (auto _ : state)
    if (!rig.Second()) return state.SkipWithError("a second of fills did not show");
  state.SetItemsProcessed(state.iterations() * kFillsPerSecond);
  state.counters["ui_longest_ms"] = g_longestMessageMs;
}

// The quick report's fills type (orders over fills) over 3,000 orders, 100 fills pushed a second.
void BM_QuickReportSecondOfPushes(benchmark::State& state) {
  PaneRig rig(kQuickOrders, 1);
  if (!rig.ok) return state.SkipWithError("the pane rig did not start");
  g_longestMessageMs = 0;
  for (auto _ : state)
    if (!rig.QuickSecond()) return state.SkipWithError("a second of pushes did not show");
  state.SetItemsProcessed(state.iterations() * kQuickPushesPerSecond);
  state.counters["ui_longest_ms"] = g_longestMessageMs;
}

// The same row updates on the report control alone: both grids rebuilt and populated once per
// refresh (the pane's tick), over the given orders with the given fills a second.
void ControlAlone(benchmark::State& state, int nOrders, int fillsPerSecond, int refreshes) {
  DealMgrStart();
  HWND top = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 600, nullptr, nullptr, nullptr, nullptr);
  CLombReportCtrl orders, fills;
  orders.CreateControl(CWnd::FromHandle(top), 1, CRect(0, 0, 600, 600), 16, 16, 76, 0x50810115);
  fills.CreateControl(CWnd::FromHandle(top), 2, CRect(600, 0, 1200, 600), 16, 16, 76, 0x50810115);
  int filled = 0;
  for (auto _ : state) {
    for (int t = 0; t < refreshes; ++t) {
      orders.ResetContent(FALSE);
      for (int i = 0; i < nOrders; ++i)
        orders.AddRecord(new CStockQueryOrderRec(FALSE, new CPtrArray, MakeOrder(i, false), TRUE, nullptr));
      filled += fillsPerSecond / refreshes;
      fills.ResetContent(FALSE);
      for (int i = 0; i < filled; ++i) fills.AddRecord(new CStockQueryOrderRec(FALSE, new CPtrArray, MakeOrder(i, true), FALSE, nullptr));
      orders.Populate();
      fills.Populate();
      ::UpdateWindow(top);
    }
  }
  state.SetItemsProcessed(state.iterations() * fillsPerSecond);
  orders.ResetContent(FALSE);
  fills.ResetContent(FALSE);
  orders.DestroyWindow();
  fills.DestroyWindow();
  ::DestroyWindow(top);
  DealMgrStop();
}

void BM_ReportControlAloneSecondOfFills(benchmark::State& state) { ControlAlone(state, kOrders, kFillsPerSecond, 1); }
void BM_QuickReportControlAloneSecondOfPushes(benchmark::State& state) {
  ControlAlone(state, kQuickOrders, kQuickPushesPerSecond, kTicksPerSecond);
}

}  // namespace

BENCHMARK(BM_QuickReportSecondOfPushes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QuickReportControlAloneSecondOfPushes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TradeReportPaneSecondOfFills)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReportControlAloneSecondOfFills)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OrderToAcknowledgedRow)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_FillToPaintedRow)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_OrderFormToAcknowledgedRow)->Args({1000, 1})->Args({100, 0})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrokerageFillToPaintedRow)->Args({1000, 1})->Args({100, 0})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DoubleOrderAndFill)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_MAIN();
