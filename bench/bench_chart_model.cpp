// The chart model's realtime step: a deal changes today's bar of a day chart of 2,500 bars, the
// model rebuilds today's record, carries it into the view and recomputes 100 indicators. The
// first argument chooses the kinds: 1 only those a tick recomputes from stored state, 0 every
// price kind in turn (those without stored state recompute their whole series).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chart/taobj/CTAObj.h"

namespace {

const int kKinds[] = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011, 1001, 1002, 1003, 1004,
                      1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
                      1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 2001, 2002, 2003,
                      2004, 2005, 2006, 2009, 2010, 2011, 2012, 2013, 2014, 2015, 2016, 2017};

void BM_ModelTick(benchmark::State& state) {
  const bool rangeOnly = state.range(0) == 1;
  const int bars = 2500;
  CHalpTestSource src;
  int sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
  std::vector<QuoteBar> hist;
  for (int i = 0; i < bars; i++) {
    QuoteBar b;
    b.date = 19900101 + i / 28 * 100 + i % 28 + (i / 336) * 8800;  // valid days, ascending
    int c = 50000 + static_cast<int>(2000 * std::sin(i / 30.0)) + i;
    b.open = c - 20;
    b.high = c + 80;
    b.low = c - 90;
    b.close = c;
    b.volume = 1000 + i % 300;
    hist.push_back(b);
  }
  src.SetHistory(sym, QUOTE_FREQ_DAY, hist);
  HalpSetDataSource(&src);
  src.Deal(sym, 32400, 50100, 5);
  {
    CTAStockKey key;
    key.Setup("2330.TW", 0, nullptr, "", 1, false);
    key.UpdateQuote();
    key.UpdateTick(1);
    CTAObj obj;
    obj.LoadHistData(nullptr, &key, bars, FALSE, 0);
    for (size_t i = 0; obj.GetMainTA().size() + obj.GetSubTA().size() < 100; i++) {
      int kind = kKinds[i % (sizeof(kKinds) / sizeof(kKinds[0]))];
      if (rangeOnly && !FindTAKindInfo(kind)->range) continue;
      CTAIndicatorPtr p = CreateTAIndicatorEx(&obj, kind, 1, 10 + static_cast<int>(i % 5), 20, 3, 1, "");
      (kind >= 3001 ? obj.GetMainTA() : obj.GetSubTA()).push_back(p);
    }
    const int S = 300, L = 420, V = 300;
    obj.PrepareViewData(&key, S, V, L, 0, FALSE);
    obj.CalcMainChartTA(&key, 0, L + V);
    obj.CalcSubChartTA(&key, 0, L + V);
    int tick = 0;
    for (auto _ : state) {
      state.PauseTiming();
      src.Deal(sym, 32401 + tick, 50100 + (tick % 7) * 10, 1);
      tick++;
      key.UpdateQuote();
      key.UpdateTick(1);
      state.ResumeTiming();
      int n = obj.InstantDataUpdate(&key, 0);
      obj.UpdateDataByInstant(&key, n, S, V, L);
      obj.CalcMainChartTAInstant(&key, 0, L + V, n);
      benchmark::DoNotOptimize(obj.CalcSubChartTAInstant(&key, 0, L + V, n));
    }
  }
  HalpFini();
  goxStockFini();
}

}  // namespace

BENCHMARK(BM_ModelTick)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
