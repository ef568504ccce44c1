// The multi-chart pane at 1920 x 1080 with a 3 x 3 page of symbols that have traded every minute
// of the morning, on the headless display over a stock manager and the quote library's test
// market: the first paint of the page (pooling, scales, layout and painting of all nine cells)
// and one deal on every cell repainted, against the same work done by nine 1 x 1 panes of a third
// of the size each, timed in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchPaneRig.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/chart/multichart/CMultiChartPaneWnd.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 1920, kH = 1080;
constexpr int kToday = 20250310;
constexpr int kSymbols = 9;

class BenchPane : public CMultiChartPaneWnd {
 public:
  CMultiChartModeData settings;
  CMultiChartModeData* GetMultiChartModeData() override { return &settings; }
};

struct Rig : bench_pane::LiveRig {
  CHalpTestSource src;
  std::vector<int> syms;
  std::vector<std::string> ids;
  std::vector<BenchPane*> panes;
  int second = 32400;

  // One 3 x 3 pane over the whole area (single false) or nine 1 x 1 panes in a grid.
  explicit Rig(bool single) : LiveRig("bench_multichart") {
    src.SetDate(kToday);
    for (int i = 0; i < kSymbols; ++i) {
      ids.push_back(std::to_string(2301 + i) + ".TW");
      syms.push_back(src.AddSymbol(ids.back().c_str(), ids.back().c_str(), QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK,
                                   QUOTE_SUB_COMMON, 10000));
    }
    OpenDisplay(kW, kH);
    StartStockMgr(&src);
    // A morning of deals: every symbol trades every minute from 09:00 to 11:30.
    for (int m = 0; m < 150; ++m)
      for (int i = 0; i < kSymbols; ++i) src.Deal(syms[static_cast<size_t>(i)], 32400 + m * 60, 10000 + ((m * 7 + i * 13) % 60 - 30) * 5, 3);
    second = 32400 + 150 * 60;
    Pump();
    if (single) {
      panes.push_back(Make(ids, 3, 3, CRect(0, 0, kW, kH)));
    } else {
      for (int i = 0; i < kSymbols; ++i)
        panes.push_back(Make({ids[static_cast<size_t>(i)]}, 1, 1,
                             CRect(i % 3 * kW / 3, i / 3 * kH / 3, (i % 3 + 1) * kW / 3, (i / 3 + 1) * kH / 3)));
    }
    Pump();
  }
  BenchPane* Make(const std::vector<std::string>& list, int cols, int rows, const CRect& r) {
    auto* pane = new BenchPane;
    std::string text = "5";
    for (const std::string& id : list) text += "," + id;
    CListID id;
    id.FromString(text.c_str());
    pane->settings.SetListID(&id);
    pane->settings.SetCol(cols);
    pane->settings.SetRow(rows);
    pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, r, &parent, 110);
    pane->OnInitialUpdate();
    return pane;
  }
  ~Rig() {
    for (BenchPane* p : panes) p->DestroyWindow();
    StopAll();
  }
  void Paint() const {
    for (BenchPane* p : panes) p->GetGrid().UpdateWindow();
  }
};

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

template <typename Step>
void Timed(benchmark::State& state, Rig& rig, Step step) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    step();
    rig.Paint();
    ms.push_back(Ms(t0, Clock::now()));
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// The page built anew: pooled, scaled, laid out and painted.
void FirstPaint(benchmark::State& state, bool single) {
  Rig rig(single);
  Timed(state, rig, [&] {
    for (BenchPane* p : rig.panes) {
      p->GetGrid().InitChart();
      p->GetGrid().Invalidate();
    }
  });
}
void BM_GridFirstPaint(benchmark::State& state) { FirstPaint(state, true); }
void BM_NinePanesFirstPaint(benchmark::State& state) { FirstPaint(state, false); }
BENCHMARK(BM_GridFirstPaint)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NinePanesFirstPaint)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// One deal on every symbol, each cell repainting its new end.
void TickEveryCell(benchmark::State& state, bool single) {
  Rig rig(single);
  int s = 0;
  Timed(state, rig, [&] {
    ++s;
    for (int i = 0; i < kSymbols; ++i) rig.src.Deal(rig.syms[static_cast<size_t>(i)], rig.second + s, 10000 + (s % 20) * 5, 1);
    Rig::Pump();
  });
}
void BM_GridTickEveryCell(benchmark::State& state) { TickEveryCell(state, true); }
void BM_NinePanesTickEveryCell(benchmark::State& state) { TickEveryCell(state, false); }
BENCHMARK(BM_GridTickEveryCell)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NinePanesTickEveryCell)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
