// Benchmarks of the simulated market: what an update costs at the rate the quote library's load
// test drives (2,000 symbols, 10 updates a second each, every one pushed to a sink), what it
// costs to build a market (years of history), and history requests.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

// Every allocation of the process is counted, so the update benchmark can show that playing the
// market does not allocate per update.
std::atomic<int64_t> g_allocations{0};

namespace {

class CountingSink final : public IQuoteDataSink {
 public:
  void OnQuoteChange(const QuoteChange& c) override {
    ++changes;
    last = c.snapshot->last;
  }
  void OnNews(const QuoteNews&) override {}
  void OnMarketEvent(int, int, int32_t) override {}
  void OnMessageEvent(int, const void*, int) override {}
  int64_t changes = 0;
  int32_t last = 0;
};

// Market time advanced one second per iteration through continuous trading.
void BM_UpdatesPushedToASink(benchmark::State& state) {
  const int64_t start = SimMsFromDate(20240603, 9 * 3600 + 60);
  SimManualClock clock(start);
  SimMarketOptions o;
  o.seed = 1;
  o.clock = &clock;
  o.universe.updatesPerSecond = 10;
  o.universe.extraStocks = static_cast<int>(state.range(0));
  SimMarket market(o);
  CountingSink sink;
  for (int sym = 0; sym < market.Universe().Count(); ++sym) market.Subscribe(sym, true);
  market.SetSink(&sink);
  int64_t t = start;
  market.AdvanceTo(t += 60000);  // let the tick series reach their working size
  const int64_t before = sink.changes, allocations = g_allocations.load();
  for (auto _ : state) {
    t += 1000;
    market.AdvanceTo(t);
  }
  const int64_t allocated = g_allocations.load() - allocations;
  sink.changes -= before;
  market.SetSink(nullptr);
  state.counters["allocs/update"] = static_cast<double>(allocated) / static_cast<double>(std::max<int64_t>(1, sink.changes));
  state.counters["symbols"] = market.Universe().Count();
  state.counters["updates/s of market"] = static_cast<double>(sink.changes) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(sink.changes);
}
// 300 seconds of market, all inside the morning session.
BENCHMARK(BM_UpdatesPushedToASink)->Arg(1600)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_BuildMarket(benchmark::State& state) {
  SimManualClock clock(SimMsFromDate(20240603, 7 * 3600));
  for (auto _ : state) {
    SimMarketOptions o;
    o.clock = &clock;
    SimMarket market(o);
    benchmark::DoNotOptimize(market.Universe().Count());
  }
}
BENCHMARK(BM_BuildMarket)->Unit(benchmark::kMillisecond);

void BM_History(benchmark::State& state) {
  SimManualClock clock(SimMsFromDate(20240603, 7 * 3600));
  SimMarketOptions o;
  o.clock = &clock;
  SimMarket market(o);
  const int sym = market.Find("2330.TW");
  const QuoteFreq freq = static_cast<QuoteFreq>(state.range(0));
  std::vector<QuoteBar> bars;
  for (auto _ : state) {
    market.GetHistory(sym, freq, 0, static_cast<int>(state.range(1)), bars);
    benchmark::DoNotOptimize(bars.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * bars.size()));
}
BENCHMARK(BM_History)->Args({QUOTE_FREQ_DAY, 250})->Args({QUOTE_FREQ_DAY, 0})->Args({QUOTE_FREQ_WEEK, 100})
    ->Args({QUOTE_FREQ_MIN1, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

// The replaced pair must match malloc and free; GCC cannot see that the two belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
