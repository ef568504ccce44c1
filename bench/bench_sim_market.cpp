// Benchmarks of the simulated market: what an update costs at the rate the quote library's load
// test drives (2,000 symbols, 10 updates a second each, every one pushed to a sink), what it
// costs to build a market (years of history), and history requests; and what a played session
// holds hour by hour, and whether that levels off from one day to the next.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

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

// The heap in use (this program plays the market on its one thread, so the main arena is all of
// it) and the resident set, MB.
double LiveHeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }
double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Five trading days played second by second as the program's pump plays them, every symbol
// subscribed, keeping the range's count of days of minute bars (the shipped market keeps 20): the
// live heap and the resident set at 09:00, each hour's growth to 14:00, and each day's end. What
// a day gathers (its ticks, the indexes' minute rows) grows through the session and is dropped at
// the day's roll (its room kept for the next day); what stays is the played days' minute bars,
// one day's worth a day until the kept days are full, after which a day's end is where the
// last one's was.
void BM_PlayedSessionMemory(benchmark::State& state) {
  const int32_t dates[] = {20240603, 20240604, 20240605, 20240606, 20240607};
  constexpr int kDays = 5;
  for (auto _ : state) {
    SimManualClock clock(SimMsFromDate(dates[0], 8 * 3600));
    SimMarketOptions o;
    o.seed = 1;
    o.clock = &clock;
    o.minuteDays = static_cast<int>(state.range(0));
    SimMarket market(o);
    CountingSink sink;
    for (int sym = 0; sym < market.Universe().Count(); ++sym) market.Subscribe(sym, true);
    market.SetSink(&sink);
    double open = 0, firstHour = 0, lastHour = 0, end[kDays] = {}, rss[kDays] = {};
    for (int d = 0; d < kDays; ++d) {
      const int64_t day0 = SimMsFromDate(dates[d], 0);
      market.AdvanceTo(day0 + 9 * 3600 * 1000LL);
      double before = LiveHeapMb();
      if (d == 0) open = before;
      for (int h = 9; h < 14; ++h) {
        for (int64_t t = day0 + h * 3600 * 1000LL; t < day0 + (h + 1) * 3600 * 1000LL;) market.AdvanceTo(t += 1000);
        const double now = LiveHeapMb();
        if (d == 0 && h == 9) firstHour = now - before;
        if (d == 0 && h == 13) lastHour = now - before;
        before = now;
      }
      market.AdvanceTo(day0 + 23 * 3600 * 1000LL);
      end[d] = LiveHeapMb();
      rss[d] = ResidentMb();
    }
    market.SetSink(nullptr);
    state.counters["heap_open_mb"] = open;
    state.counters["heap_first_hour_mb"] = firstHour;
    state.counters["heap_last_hour_mb"] = lastHour;
    for (int d = 0; d < kDays; ++d) {
      state.counters["heap_day" + std::to_string(d + 1) + "_end_mb"] = end[d];
      state.counters["rss_day" + std::to_string(d + 1) + "_end_mb"] = rss[d];
    }
    // One day's minute bars: what each further day keeps until the kept days are full.
    state.counters["heap_second_day_mb"] = end[1] - end[0];
    state.counters["heap_last_day_mb"] = end[kDays - 1] - end[kDays - 2];
    state.counters["rss_last_day_mb"] = rss[kDays - 1] - rss[kDays - 2];
    state.counters["changes"] = static_cast<double>(sink.changes);
  }
}
// Minute bars kept for 2 days (levelling off within the five) and for the shipped 20.
BENCHMARK(BM_PlayedSessionMemory)->Arg(2)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The replaced pair must match malloc and free; GCC cannot see that the two belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The standard library's temporary buffers take the nothrow form: it is counted and freed the same way.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
