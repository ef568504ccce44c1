// The typed-code search over a whole symbol table (30 000 symbols), one search per typed
// character of "2330" and of a name; each must stay far under 2 ms.
#include <benchmark/benchmark.h>

#include <string>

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

void BM_SearchTypedCode(benchmark::State& state) {
  Table();
  const std::string typed = state.range(0) == 0 ? std::string("2330") : std::string(ACP("台積電"));
  size_t n = 0;
  for (auto _ : state) {
    // One search per character as the user types it.
    for (size_t len = 1; len <= typed.size(); ++len) n += CSymbolSearcher::Search(typed.substr(0, len)).size();
  }
  benchmark::DoNotOptimize(n);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * typed.size()));
}
BENCHMARK(BM_SearchTypedCode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
