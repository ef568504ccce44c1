// The typed-code search over a whole symbol table (30 000 symbols), one search per typed
// character of "2330" and of a name ("台積"); each must stay far under 2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/frame/SymbolSearch.h"
#include "platform/win32/codepage.h"

namespace {

CHalpTestSource& Table() {
  static CHalpTestSource* src = [] {
    auto* s = new CHalpTestSource;
    const char* names[] = {"台積電", "鴻海", "聯電", "中鋼", "台塑", "國泰金", "富邦金", "長榮"};
    for (int i = 0; i < 30000; ++i) {
      std::string id = std::to_string(1000 + i) + (i % 3 ? ".TW" : ".TWO");
      s->AddSymbol(id, std::string(names[i % 8]) + std::to_string(i % 100), i % 3 ? QUOTE_EXCH_TSE : QUOTE_EXCH_OTC,
                   QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    }
    HalpSetDataSource(s);
    return s;
  }();
  return *src;
}

// What the user types, a character at a time (a Chinese character arrives whole from the input
// method): 0 "2330", 1 "台積".
std::vector<std::string> Typed(int64_t which) {
  if (which == 0) return {"2", "23", "233", "2330"};
  return {ACP("台"), ACP("台積")};
}

// The exchanges a search looks in: range 1 = 0 every exchange at once, 1 the login's order
// (the listed market, then the over-the-counter one), as a logged-in user's searches run.
std::vector<int> Order(int64_t which) {
  if (which == 0) return {};
  return {QUOTE_EXCH_TSE, QUOTE_EXCH_OTC};
}

void BM_SearchTypedCode(benchmark::State& state) {
  Table();
  const std::vector<std::string> typed = Typed(state.range(0));
  const std::vector<int> order = Order(state.range(1));
  size_t n = 0;
  for (auto _ : state) {
    // One search per character as the user types it.
    for (const std::string& text : typed) n += CSymbolSearcher::Search(text, CSymbolSearcher::kLimit, order).size();
  }
  benchmark::DoNotOptimize(n);
  const double chars = static_cast<double>(typed.size());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(typed.size()));
  // Seconds a typed character (the goal: under 2 ms).
  state.counters["s_per_char"] =
      benchmark::Counter(chars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["goal_s_per_char"] = 0.002;
}
BENCHMARK(BM_SearchTypedCode)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
