// One order's round trip through the trade API against the brokerage double: a COrder goes
// through the deal manager's SendOrder (its order form confirmed at once), the request library
// (YorvPRequest_Order) and the trade-service library loaded by name, the double's books fill it, and the fill comes back to a window as the
// trade API's push (0x496). Beside it, the same order and fill through the trade-service library
// alone (bench_trade_direct.cpp: the order page, then the fill list until the fill shows), so the
// trade API's own cost shows as the difference.
//
//   build/<dir>/bin/bench_trade
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/user/message.h"
#include "platform/user/window.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/tempdir_testutil.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

std::string BenchKeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : GOX_SOURCE_DIR_DEFAULT) + "/resources/tsholm/TSKeys.ini";
}

void BenchDataRoot() {
  if (!std::getenv("MIRATHOLM_HOME")) {
    static const std::string dir = gox::test::MakeTempDir("bench_trade_");
    if (!dir.empty()) setenv("MIRATHOLM_HOME", dir.c_str(), 1);
  }
}

namespace {

int g_fills = 0;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_YORV_TRADE_NOTIFY) {
    YorvNotifyRecord n{};
    int kind = 0;
    if (YorvGetNotify(l, &n, &kind) && kind == YORV_NOTIFY_FILL) ++g_fills;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

struct ApiRig {
  sim::BrokerageServer server;
  HWND wnd = nullptr;
  ITSObject* ts = nullptr;
  YorvP_ACCOUNT_INFO account{};
  bool ok = false;

  ApiRig() : server(Config()) {
    BenchDataRoot();
    if (!server.Start()) return;
    server.AddAccount({"A123", "pw1", "B01", "C01", "bench"});
    server.Ledger().AddAccount("A123", "bench", 1000000000, "BANK-1");
    server.Ledger().AddStock("2330", "TSMC", 580.0);
    std::ofstream(GetDataRoot() + "/BenchTradeSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='1'><TSInitData><StockServer>"
        << server.ServerUrl("query") << "</StockServer><StockServerForTrade>" << server.ServerUrl("trade")
        << "</StockServerForTrade><KeyFile>" << BenchKeyFile() << "</KeyFile></TSInitData></Service></TradeServices>";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "BenchTradeWnd";
    RegisterClassA(&wc);
    wnd = CreateWindowExA(0, "BenchTradeWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!wnd || !YorvPInit(wnd, "BenchTradeSvc.xml", 1)) return;
    ts = YorvPGetTSObject("BRK");
    account.Type = 1;
    YorvCopyField(account.TradeID, sizeof account.TradeID, "B01-A123");
    YorvCopyField(account.UID, sizeof account.UID, "C01");
    YorvCopyField(account.Password, sizeof account.Password, "pw1");
    ts->AddAccount(&account);
    DealMgrStart()->SetActServiceTSID("BRK");
    DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    ok = true;
  }
  ~ApiRig() {
    if (ts) ts->Release();
    YorvPFini();
    DealMgrStop();
    server.Stop();
  }
  static sim::BrokerageConfig Config() {
    sim::BrokerageConfig c;
    c.keysFile = BenchKeyFile();
    return c;
  }
  // Places one order, fills it on the books and waits for the fill's push; false on a failure.
  bool RoundTrip() {
    COrder order;
    order.AccDeal = "B01-A123";
    order.ProdID = "2330";
    order.BS = 'B';
    order.Vol = 1000;
    order.Price = 580;
    if (!DealMgr()->SendOrder(&order, AUTH_NEW, nullptr, nullptr)) return false;
    std::string orderNo = static_cast<LPCSTR>(order.OrderNo);
    if (orderNo.empty() || !server.Ledger().Fill(orderNo, 1000, 580.0).ok()) return false;
    int want = g_fills + 1;
    for (int i = 0; i < 1000000 && g_fills < want; ++i) {
      MSG msg;
      if (GetMessageA(&msg, nullptr, 0, 0) <= 0) return false;
      DispatchMessageA(&msg);
    }
    return g_fills >= want;
  }
};

void BM_TradeApiOrderToFillPush(benchmark::State& state) {
  static ApiRig rig;
  if (!rig.ok) return state.SkipWithError("trade API rig did not start");
  for (auto _ : state)
    if (!rig.RoundTrip()) return state.SkipWithError("round trip failed");
}
BENCHMARK(BM_TradeApiOrderToFillPush)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
