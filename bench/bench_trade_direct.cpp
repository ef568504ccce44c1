// The trade-service library's own order and fill round trip (see bench_trade.cpp): the order
// page, the books fill the order, then the fill list is read until the fill shows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "tsholm/service/CTradeServiceObject.h"

// Times one buy order and its fill straight through CTradeServiceObject, against a brokerage
// double in the same process. DirectRig starts the double and points the object at its two URLs;
// RoundTrip then places an order, fills it on the ledger and re-reads the fill list until it has
// grown. The two functions declared here and the program's main are defined in bench_trade.cpp, so
// both round trips run in one executable.
std::string BenchKeyFile();
void BenchDataRoot();

namespace {

struct DirectRig {
  sim::BrokerageServer server;
  CTradeServiceObject object;
  TSAccount account;
  CPtrArray accounts;
  TSCASign ca;
  bool ok = false;
  int fills = 0;

  DirectRig() : server(Config()) {
    BenchDataRoot();
    if (!server.Start()) return;
    server.AddAccount({"A123", "pw1", "B01", "C01", "bench"});
    server.Ledger().AddAccount("A123", "bench", 1000000000, "BANK-1");
    server.Ledger().AddStock("2330", "TSMC", 580.0);
    std::string init = "<TSInitData><StockServer>" + server.ServerUrl("query") + "</StockServer><StockServerForTrade>" +
                       server.ServerUrl("trade") + "</StockServerForTrade><KeyFile>" + BenchKeyFile() +
                       "</KeyFile></TSInitData>";
    if (!object.Init(init.c_str())) return;
    object.SetMarketFlags(31);
    account.u0 = "A123";
    account.u1 = "B01";
    account.u3 = "C01";
    account.password = "pw1";
    account.kind = 1;
    // The array keeps the member's address, not a copy, so the rig must stay where it was built.
    accounts.Add(&account);
    ok = true;
  }
  ~DirectRig() { server.Stop(); }
  static sim::BrokerageConfig Config() {
    sim::BrokerageConfig c;
    c.keysFile = BenchKeyFile();
    return c;
  }
  int CountFills() {
    CString result;
    TSStatusBlock status;
    object.ExecutePage(2, 4, &accounts, &ca, nullptr, nullptr, &result, &status);
    int n = 0;
    // Stepping past each hit keeps strstr from finding the same tag again; an empty result counts
    // 0.
    for (const char* p = result; (p = std::strstr(p, "<Record ")) != nullptr; ++p) ++n;
    return n;
  }
  bool RoundTrip() {
    CStringArray row;
    for (const char* v : {"", "0", "0", "1", "2330", "1", "L", "580", "", "", "", "", "0"}) row.Add(v);
    CPtrArray rows;
    rows.Add(&row);
    CString result;
    TSStatusBlock status;
    if (object.ExecutePage(2, 1, &accounts, &ca, &rows, nullptr, &result, &status) != 1) return false;
    const char* no = std::strstr(result, "F1='");
    if (!no) return false;
    std::string orderNo(no + 4, std::strchr(no + 4, '\'') - (no + 4));
    if (!server.Ledger().Fill(orderNo, 1000, 580.0).ok()) return false;
    for (int i = 0; i < 1000; ++i) {
      int n = CountFills();
      // With 3 fills seen by earlier trips, the first reading of 4 ends the wait.
      if (n > fills) {
        fills = n;
        return true;
      }
    }
    return false;
  }
};

void BM_TsholmOrderToFillQuery(benchmark::State& state) {
  // Static because the library may call this function several times while settling the iteration
  // count, and the fill count must stay matched to its ledger.
  static DirectRig rig;
  if (!rig.ok) return state.SkipWithError("trade-service rig did not start");
  for (auto _ : state)
    if (!rig.RoundTrip()) return state.SkipWithError("round trip failed");
}
BENCHMARK(BM_TsholmOrderToFillQuery)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
