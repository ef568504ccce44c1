// The quote notification path: a data source pushing 2,000 symbols to one registered window
// whose handler lets its key pool digest each notification and reads the last price from the
// key, as a quote pane does; and the memory a subscribed symbol holds with a day of deals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFeed.h"
#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/HalpProxy/HalpTickSeries.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "platform/user/passquit.h"

namespace {

constexpr int kSymbols = 2000;
using bench_feed::Clock;
using bench_feed::CpuSeconds;
using bench_feed::NowNs;

// The market of 2,000 symbols and a pane subscribed to all of them.
struct Rig {
  CHalpTestSource src;
  CStockkeyPoolMgr* pool = nullptr;
  HWND wnd = nullptr;
  std::vector<std::atomic<int64_t>> pending;  // first unseen push of each symbol (ns), 0 none
  std::vector<int64_t> latencies;
  int64_t handled = 0;
  long long priceSum = 0;

  Rig() : pending(kSymbols) {
    for (int i = 0; i < kSymbols; i++)
      src.AddSymbol(std::to_string(1000 + i) + ".TW", "S", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    HalpSetDataSource(&src);
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "BenchQuotePane";
    RegisterClassA(&wc);
    wnd = CreateWindowExA(0, "BenchQuotePane", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    HalpSInit(wnd, 1, "", "", 0);
    pool = new CStockkeyPoolMgr(0);
    std::string all;
    for (int i = 0; i < kSymbols; i++) all += (i ? "," : "") + std::to_string(1000 + i) + ".TW";
    pool->AddQuoteListWithData(all.c_str());
    Self() = this;
    Pump();
  }
  ~Rig() {
    // The library's last notices, sent while it shuts down, must not reach the deleted pool.
    Self() = nullptr;
    delete pool;
    HalpFini();
    DestroyWindow(wnd);
  }
  static Rig*& Self() {
    static Rig* r = nullptr;
    return r;
  }
  static void Pump() {
    MSG m;
    while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
  }
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Rig* r = Self();
    if (msg == WM_HALP_DATANOTIFY && r) {
      if (r->pool->DoHalpSDataNotify(wp, lp)) {
        const char* id = reinterpret_cast<const char*>(lp);
        CStockKey* key = r->pool->GetPoolStockKey(id);
        r->priceSum += key->GetField(SF_PRICE);
        int sym = atoi(id) - 1000;
        if (sym >= 0 && sym < kSymbols) {
          int64_t t0 = r->pending[sym].exchange(0);
          if (t0) r->latencies.push_back(NowNs() - t0);
        }
        r->handled++;
      }
      return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
  }
  void Deal(int sym, int32_t time, int32_t price) {
    int64_t zero = 0;
    pending[sym].compare_exchange_strong(zero, NowNs());
    src.Deal(sym, time, price, 1);
  }
};

void Report(benchmark::State& state, Rig& rig, long long updates, double cpu) {
  std::vector<int64_t>& l = rig.latencies;
  std::sort(l.begin(), l.end());
  double mean = 0;
  for (int64_t v : l) mean += static_cast<double>(v);
  mean = l.empty() ? 0 : mean / l.size();
  state.counters["cpu_us_per_update"] = updates ? cpu * 1e6 / updates : 0;
  state.counters["latency_mean_us"] = mean / 1e3;
  state.counters["latency_p99_us"] = l.empty() ? 0 : l[l.size() * 99 / 100] / 1e3;
  state.counters["latency_max_us"] = l.empty() ? 0 : l.back() / 1e3;
  state.counters["notifications"] = static_cast<double>(rig.handled);
  state.counters["updates"] = static_cast<double>(updates);
}

// As fast as it goes: the source pushes one deal for every symbol from its own thread, the UI
// thread takes them; the time per update is what the whole path costs.
void BM_PushThroughput(benchmark::State& state) {
  Rig rig;
  int32_t t = 32400;
  long long updates = 0;
  double cpu0 = CpuSeconds();
  for (auto _ : state) {
    t++;
    bench_feed::RunProducer([&] {
      for (int s = 0; s < kSymbols; s++) rig.Deal(s, t, 10000 + (t + s) % 20 * 5);
    });
    Rig::Pump();
    updates += kSymbols;
  }
  state.SetItemsProcessed(updates);
  Report(state, rig, updates, CpuSeconds() - cpu0);
}
BENCHMARK(BM_PushThroughput)->Unit(benchmark::kMillisecond);

// The sustained load: 2,000 symbols at 10 updates a second each (20,000 a second, in bursts of
// 200 every 10 ms) for two seconds; CPU per update and the time from a push to the handler.
void BM_Sustained2000x10PerSecond(benchmark::State& state) {
  Rig rig;
  long long updates = 0;
  double cpu = 0;
  for (auto _ : state) {
    double cpu0 = CpuSeconds();
    bench_feed::RunProducer([&] {
      bench_feed::PacedDeals(kSymbols, [&](int s, int32_t time, int32_t price) { rig.Deal(s, time, price); });
    });
    Rig::Pump();
    updates += 200 * 200;
    cpu += CpuSeconds() - cpu0;
  }
  state.SetItemsProcessed(updates);
  Report(state, rig, updates, cpu);
}
BENCHMARK(BM_Sustained2000x10PerSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Memory of a subscribed symbol after a day of deals (state.range(0) deals: a quiet stock, a
// busy one, and one dealing at every one of 10 updates a second through the session).
void BM_MemoryPerSubscribedSymbol(benchmark::State& state) {
  const int deals = static_cast<int>(state.range(0));
  const int symbols = 20;
  double bytes = 0;
  for (auto _ : state) {
    CHalpTestSource src;
    for (int i = 0; i < symbols; i++)
      src.AddSymbol(std::to_string(2000 + i) + ".TW", "S", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    HalpSetDataSource(&src);
    {
      CStockkeyPoolMgr pool(0);
      std::string all;
      for (int i = 0; i < symbols; i++) all += (i ? "," : "") + std::to_string(2000 + i) + ".TW";
      pool.AddQuoteListWithData(all.c_str());
      for (int d = 0; d < deals; d++) {
        for (int s = 0; s < symbols; s++) src.Deal(s, 32400 + static_cast<int>(int64_t{d} * 16200 / deals), 10000 + (d + s) % 20 * 5, 1);
        if (d % 64 == 63) Rig::Pump();
      }
      Rig::Pump();
      size_t total = 0;
      for (int s = 0; s < symbols; s++) total += pool.GetPoolStockKey((std::to_string(2000 + s) + ".TW").c_str())->Data()->MemoryUsed();
      bytes = static_cast<double>(total) / symbols;
    }
    HalpFini();
  }
  state.counters["bytes_per_symbol"] = bytes;
  state.counters["bytes_per_deal"] = bytes / deals;
  state.counters["goal_bytes_per_deal"] = 8;
}
BENCHMARK(BM_MemoryPerSubscribedSymbol)->Arg(5000)->Arg(40000)->Arg(162000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Typed-symbol search over a table of 40,000 symbols (stocks of two markets and an option
// chain's worth of codes): the quote library's indexed search against the scan of every record
// that a symbol box would otherwise do. Arg 0: a code that begins few ids; 1: a name prefix.
struct SearchRig {
  CHalpTestSource src;
  CGoxSymbolListMgr mgr;
  SearchRig() {
    for (int i = 0; i < 40000; i++)
      src.AddSymbol(std::to_string(100000 + i) + (i % 2 ? ".TW" : ".HK"), i % 7 ? "S" : "TSMC", QUOTE_EXCH_TSE,
                    QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    HalpSetDataSource(&src);
  }
  ~SearchRig() { HalpFini(); }
};
const char* SearchText(int arg) { return arg == 0 ? "12345" : "TSMC"; }

void BM_FindSymbolIndexed(benchmark::State& state) {
  SearchRig rig;
  int64_t found = 0;
  for (auto _ : state) {
    SymbolInfo* recs = nullptr;
    int n = 0;
    HalpFindSymbol(SearchText(static_cast<int>(state.range(0))), &recs, &n, 0, 0, -1);
    found += n;
    delete[] recs;
  }
  state.counters["matches"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindSymbolIndexed)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Baseline: every record of the table copied out and compared.
void BM_FindSymbolScan(benchmark::State& state) {
  SearchRig rig;
  const std::string text = SearchText(static_cast<int>(state.range(0)));
  int64_t found = 0;
  for (auto _ : state) {
    SymbolInfo* recs = nullptr;
    int n = 0;
    rig.mgr.GetSymbolInfos(-1, -1, &recs, &n);
    for (int i = 0; i < n; i++)
      found += std::strncmp(recs[i].szSymbol, text.c_str(), text.size()) == 0 ||
               std::strncmp(recs[i].szName, text.c_str(), text.size()) == 0;
    delete[] recs;
  }
  state.counters["matches"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindSymbolScan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A user list of 200 or 2,000 symbols read entry by entry, as a pane loads its list and as a
// grid row asks for its symbol's record. Goal: the cost of one entry does not grow with the
// list (counter `ns_per_entry` flat across the two sizes).
void BM_ListEntryRecord(benchmark::State& state) {
  CHalpTestSource src;
  const int n = static_cast<int>(state.range(0));
  std::string all;
  for (int i = 0; i < n; i++) {
    src.AddSymbol(std::to_string(1000 + i) + ".TW", "S", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    all += std::to_string(1000 + i) + ".TW,";
  }
  HalpSetDataSource(&src);
  {
    CGoxSymbolListMgr mgr;
    mgr.AddSymbolList("ID_1", 1, "bench", all.c_str(), FALSE);
    int64_t read = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
      const int count = mgr.GetGoxSymbolCount("ID_1", 1);
      for (int i = 0; i < count; i++) {
        SymbolInfo rec;
        read += mgr.GetGoxSymbolInfo("ID_1", i, &rec, 1);
        benchmark::DoNotOptimize(rec.szSymbol[0]);
      }
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    state.counters["ns_per_entry"] = read ? ns / static_cast<double>(read) : 0;
  }
  HalpFini();
}
BENCHMARK(BM_ListEntryRecord)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// ---- The tick series: bytes per deal and reading, against the plain 28-byte records ----------

// The plain layout: one 28-byte record a deal in blocks of 1024 (the baseline).
struct PlainTickSeries {
  std::vector<std::unique_ptr<HalpTick[]>> blocks;
  int size = 0;
  void SetLadder(const std::vector<QuoteSpreadStep>&) {}
  void Append(const HalpTick& t) {
    if ((size & 1023) == 0) blocks.emplace_back(new HalpTick[1024]);
    blocks.back()[size & 1023] = t;
    size++;
  }
  int Size() const { return size; }
  const HalpTick& operator[](int i) const { return blocks[i >> 10][i & 1023]; }
  size_t MemoryUsed() const { return blocks.capacity() * sizeof(blocks[0]) + blocks.size() * sizeof(HalpTick) * 1024; }
};

// A busy stock's day of 162,000 deals: a random walk in ticks, a deal every 0-2 seconds, the
// book one tick around the price.
template <class Series>
void FillDay(Series& s) {
  s.SetLadder({{1000, 1}, {5000, 5}, {10000, 10}, {50000, 50}, {100000, 100}, {INT32_MAX, 500}});
  std::mt19937 rng(5);
  int32_t time = 32400, price = 58500;
  int64_t total = 0;
  for (int i = 0; i < 162000; i++) {
    QuoteTick q;
    time += static_cast<int32_t>(rng() % 3);
    int32_t tick = price < 50000 ? 50 : 100;
    price += (static_cast<int32_t>(rng() % 5) - 2) * tick;
    q.time = time;
    q.price = price;
    q.volume = 1 + static_cast<int32_t>(rng() % 20);
    total += q.volume;
    q.totalVolume = total;
    q.bid = price - static_cast<int32_t>(rng() % 2) * tick;
    q.ask = price + tick;
    q.side = rng() % 2 ? QUOTE_SIDE_BID : QUOTE_SIDE_ASK;
    s.Append(HalpTick::From(q));
  }
}

// Arg 0: every deal in order (a tick window's repaint, an export); 1: deals at random indexes.
template <class Series>
void BM_TickSeriesRead(benchmark::State& state) {
  Series s;
  FillDay(s);
  std::vector<int> idx(static_cast<size_t>(s.Size()));
  for (int i = 0; i < s.Size(); i++) idx[static_cast<size_t>(i)] = i;
  if (state.range(0)) std::shuffle(idx.begin(), idx.end(), std::mt19937(9));
  int64_t sum = 0;
  for (auto _ : state) {
    for (int i : idx) sum += s[i].price;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * s.Size());
  state.counters["bytes_per_deal"] = static_cast<double>(s.MemoryUsed()) / s.Size();
  state.counters["goal_bytes_per_deal"] = 8;
}
BENCHMARK_TEMPLATE(BM_TickSeriesRead, PlainTickSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TickSeriesRead, HalpTickSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
