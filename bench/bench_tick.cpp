// The tick pane on a symbol of 160,000 deals on the headless display: the first paint of the
// intraday chart, one new deal (its update rectangle only) and a resize, each against a memcpy
// of the pane's surface; the 99th percentile of one chart paint (counter p99_ms, to stay under
// 16 ms); the whole-day seconds-bucket fold that the worker runs against a plain loop over the
// same deals; the recalculation of every scale after a new deal against their first calculation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchPaneRig.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CSecsJob.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr int kDeals = 160000;
constexpr int kWidth = 1200, kHeight = 800;

class BenchPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

using bench_pane::Pump;

// The market of one symbol with the day's deals, the display, the stock manager and a tick pane
// showing the chart alone (layout 1) at chart setting `chart` (1 by time, 3 by tick, 5 seconds).
struct Rig : bench_pane::LiveRig {
  CHalpTestSource src;
  BenchPane* pane = nullptr;
  int sym = 0;
  int next = 0;  // the next deal's number

  explicit Rig(int chart) : LiveRig("bench_tick") {
    sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    // 160,000 deals over the session, about ten a second, the price wandering inside the limits.
    for (; next < kDeals; ++next) src.Deal(sym, Time(next), Price(next), 1 + next % 17);
    HalpSetDataSource(&src);
    OpenDisplay(kWidth, kHeight);
    StartStockMgr(nullptr);  // the market is already set
    pane = new BenchPane;
    pane->settings.SetFontSize(14);
    pane->settings.SetLayout(1);
    pane->settings.SetSubchart(1);
    pane->settings.SetChart(chart);
    pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent, 101);
    pane->OnInitialUpdate();
    WaitForWorker();
    Pump();
  }
  ~Rig() {
    pane->DestroyWindow();
    StopAll();
  }
  static int32_t Time(int n) { return 32400 + n / 10; }
  static int32_t Price(int n) { return 100000 + ((n * 7919) % 4001) - 2000; }
  CTickChartWnd* Chart() { return dynamic_cast<CTickChartWnd*>(pane->GetChild(1)); }
  void WaitForWorker() {
    for (CTickChartWnd* c = Chart(); c && (c->IsJobRunning() || c->GetPendingRuns());) Pump();
  }
  // One more deal in the last second of the day so far, pushed and digested.
  void Deal() {
    src.Deal(sym, Time(kDeals - 1), Price(next), 3);
    ++next;
    Pump();
  }
};

void Repaint(CWnd* w) {
  w->Invalidate(FALSE);
  w->UpdateWindow();
}

void FirstPaint(benchmark::State& state, int chart) {
  Rig rig(chart);
  CTickChartWnd* c = rig.Chart();
  for (auto _ : state) {
    c->OnSymbolChanged();  // everything recomputed and painted anew
    c->UpdateWindow();
  }
}

void BM_FirstPaintByTime(benchmark::State& state) { FirstPaint(state, 1); }
void BM_FirstPaintByTick(benchmark::State& state) { FirstPaint(state, 3); }
BENCHMARK(BM_FirstPaintByTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintByTick)->Unit(benchmark::kMillisecond);

// A new deal inside the scale: the notification and the repaint of its update rectangle.
void BM_NewDeal(benchmark::State& state) {
  Rig rig(1);
  CTickChartWnd* c = rig.Chart();
  RECT client;
  c->GetClientRect(&client);
  double share = 0;
  int64_t n = 0;
  for (auto _ : state) {
    rig.Deal();
    c->UpdateWindow();
    const RECT d = c->GetLastDirty();
    share += static_cast<double>((d.right - d.left) * (d.bottom - d.top)) / ((client.right - client.left) * (client.bottom - client.top));
    ++n;
  }
  state.counters["dirty_share"] = n ? share / static_cast<double>(n) : 0;
}
BENCHMARK(BM_NewDeal)->Unit(benchmark::kMicrosecond);

// The whole chart repainted, for the same pane: the cost a new deal saves.
void BM_FullRepaint(benchmark::State& state) {
  Rig rig(1);
  CTickChartWnd* c = rig.Chart();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    Repaint(c);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_Resize(benchmark::State& state) {
  Rig rig(1);
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    rig.pane->MoveWindow(0, 0, wide ? kWidth : kWidth - 200, wide ? kHeight : kHeight - 100, TRUE);
    rig.pane->UpdateWindow();
    rig.Chart()->UpdateWindow();
  }
}
BENCHMARK(BM_Resize)->Unit(benchmark::kMillisecond);

// The pane's surface copied once: the floor of any repaint.
void BM_SurfaceMemcpy(benchmark::State& state) {
  std::vector<uint32_t> a(static_cast<size_t>(kWidth) * kHeight, 0x00ffffffu), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SurfaceMemcpy)->Unit(benchmark::kMicrosecond);

// The worker's fold of the whole day into 5-second buckets, over a private copy of the key.
void BM_SecondsFold(benchmark::State& state) {
  Rig rig(5);
  CStockKey copy;
  CStockKey::fnDupCopy(&copy, rig.pane->GetStockKey());
  TickFoldRules rules;
  rules.symbolType = copy.GetSymbolType();
  CKeyFoldSource source(&copy, TS_TICK, &rules);
  const TickSessionTable& sessions = rig.Chart()->GetSessions();
  const int buckets = static_cast<int>(sessions.TotalLength() / 5 + 1);
  std::atomic<bool> stop{false};
  for (auto _ : state) {
    std::vector<CSecsBucket> out;
    int first = -1, used = 0;
    FoldAllTicks(source, sessions, 5, buckets, stop, &out, &first, &used);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["deals"] = source.Count();
}
BENCHMARK(BM_SecondsFold)->Unit(benchmark::kMillisecond);

// A plain loop over the same deals: time, price and volume of each read and summed.
void BM_PlainLoopOverDeals(benchmark::State& state) {
  Rig rig(5);
  CStockKey copy;
  CStockKey::fnDupCopy(&copy, rig.pane->GetStockKey());
  const int n = copy.GetTickCurrentIndex(TS_TICK);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int i = 0; i < n; ++i)
      sum += copy.GetTickField(TS_TICK, i, SF_TIME) + copy.GetTickField(TS_TICK, i, SF_PRICE) +
             copy.GetTickField(TS_TICK, i, SF_VOLUME);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["deals"] = n;
}
BENCHMARK(BM_PlainLoopOverDeals)->Unit(benchmark::kMillisecond);

// The scales calculated from nothing (price range, volume top, label grid and widths), as when
// the chart opens on the symbol.
void BM_ScalesFirstCalc(benchmark::State& state) {
  Rig rig(1);
  CTickChartWnd* c = rig.Chart();
  for (auto _ : state) {
    c->ResetChartState(TRUE);
    c->RecalcAllLabels(nullptr);
    benchmark::DoNotOptimize(c->GetPriceTop());
  }
}
BENCHMARK(BM_ScalesFirstCalc)->Unit(benchmark::kMicrosecond);

// What the chart recalculates when a deal comes (average line, ranges, volume top and the part to
// repaint), the deal's arrival itself left out of the measure.
struct NewTicksAccess : CTickChartWnd {
  using CTickChartWnd::OnNewTicks;
};
void BM_ScalesAfterNewDeal(benchmark::State& state) {
  Rig rig(1);
  CTickChartWnd* c = rig.Chart();
  RECT (CTickChartWnd::*recalc)() = &NewTicksAccess::OnNewTicks;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Deal();
    state.ResumeTiming();
    benchmark::DoNotOptimize((c->*recalc)());
  }
}
BENCHMARK(BM_ScalesAfterNewDeal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
