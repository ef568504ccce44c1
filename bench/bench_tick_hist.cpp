// The tick pane's history-day chart against the live day's intraday chart, on the headless
// display, in the same run: a past day's minute history (270 bars) loaded from the quote
// library and painted for the first time, and the live chart of a day of 270 minutes of deals
// shown anew and painted.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchPaneRig.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CHistTickChartWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

constexpr int kWidth = 1200, kHeight = 800;
constexpr int kMinutes = 270;

class BenchPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

using bench_pane::Pump;

// One stock with 20 past days of minute history and today's deals; a tick pane in the single
// layout showing the history-day chart (or, with live, the intraday chart).
struct Rig : bench_pane::LiveRig {
  CHalpTestSource src;
  BenchPane* pane = nullptr;
  int sym = 0;

  explicit Rig(bool live) : LiveRig("bench_tick_hist") {
    RegisterTickChildWnds();
    src.SetDate(20250310);
    sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    std::vector<QuoteBar> minutes, days;
    for (int d = 0; d < 20; ++d) {
      const int date = 20250210 + d;  // all before the live day
      QuoteBar day;
      day.date = date;
      day.open = day.high = day.low = day.close = 100000 + d * 100;
      days.push_back(day);
      for (int m = 0; m < kMinutes; ++m) {
        QuoteBar b;
        b.date = date;
        b.time = (9 + (m + 1) / 60) * 10000 + ((m + 1) % 60) * 100;
        b.close = 100000 + ((m * 37) % 41 - 20) * 50;
        b.open = b.close - 50;
        b.high = b.close + 100;
        b.low = b.close - 100;
        b.volume = 10 + m % 30;
        minutes.push_back(b);
      }
    }
    src.SetHistory(sym, QUOTE_FREQ_MIN1, minutes);
    src.SetHistory(sym, QUOTE_FREQ_DAY, days);
    for (int m = 0; m < kMinutes * 20; ++m) src.Deal(sym, 32400 + m * 3, 100000 + ((m * 7919) % 41 - 20) * 50, 1 + m % 9);
    HalpSetDataSource(&src);
    OpenDisplay(kWidth, kHeight);
    StartStockMgr(nullptr);
    pane = new BenchPane;
    pane->settings.SetFontSize(12);
    pane->settings.SetLayout(1);
    const int kind = live ? kTickKindChart : kTickKindHistChart;
    pane->settings.SetSubchart(kind);
    CUIntArray ids;
    ids.Add(static_cast<UINT>(kind));
    pane->settings.SetRotatePaneIDs(ids);
    pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent, 101);
    pane->OnInitialUpdate();
    Pump();
  }
  ~Rig() {
    pane->DestroyWindow();
    StopAll();
  }
};

// A past day picked: its minute history loaded and the chart painted for the first time.
void BM_HistDayLoadAndFirstPaint(benchmark::State& state) {
  Rig rig(false);
  auto* chart = dynamic_cast<CHistTickChartWnd*>(rig.pane->GetChild(kTickKindHistChart));
  int i = 0;
  for (auto _ : state) {
    chart->ShowDay(i++ % 2 ? 20250227 : 20250226);
    chart->UpdateWindow();
  }
  CStockKey* day = chart->GetStockKey();
  state.counters["bars"] = day ? static_cast<double>(day->GetTickCurrentIndex(TS_MINUTE)) : 0.0;
}
BENCHMARK(BM_HistDayLoadAndFirstPaint)->Unit(benchmark::kMillisecond);

// The live day's chart shown anew on its symbol and painted, in the same run.
void BM_LiveDayShowAndPaint(benchmark::State& state) {
  Rig rig(true);
  CTickChildWnd* chart = rig.pane->GetChild(kTickKindChart);
  for (auto _ : state) {
    chart->OnSymbolChanged();
    chart->UpdateWindow();
  }
}
BENCHMARK(BM_LiveDayShowAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
