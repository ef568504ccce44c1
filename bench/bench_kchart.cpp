// The K-line chart window of a 1920 x 1080 K-line pane on ten years of daily bars of one symbol
// with its default indicators (moving averages 5, 10 and 20, volume, KD and MACD), on the
// headless display over a stock manager and the quote library's test market: the first paint
// (load, calculation and painting of a new symbol), one live deal (the newest bar only), a page of
// scrolling and one zoom step, each timed per step with its 99th percentile, against a memcpy of
// the chart's surface timed in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchPaneRig.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 1920, kH = 1080;
constexpr int kToday = 20250310;

class BenchPane : public CKChartPaneWnd {
 public:
  CKChartModeData settings;
  CKChartModeData* GetKChartModeData() override { return &settings; }
};

// Ten years of trading days before today, a slow wave with a daily wobble.
std::vector<QuoteBar> TenYears() {
  std::vector<QuoteBar> out;
  std::tm t = {};
  t.tm_year = 2025 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 12;
  while (out.size() < 2500) {
    std::mktime(&t);
    if (t.tm_wday != 0 && t.tm_wday != 6) {
      const int i = static_cast<int>(out.size());
      QuoteBar b;
      b.date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
      b.close = 50000 + (i % 400 < 200 ? i % 400 : 400 - i % 400) * 100 + (i * 37) % 500;
      b.open = b.close - 150;
      b.high = b.close + 300;
      b.low = b.close - 400;
      b.volume = 10000 + (i * 131) % 9000;
      out.insert(out.begin(), b);
    }
    t.tm_mday -= 1;
  }
  return out;
}

struct Rig : bench_pane::LiveRig {
  CHalpTestSource src;
  BenchPane* pane = nullptr;
  int sym = 0, other = 0;

  Rig() : LiveRig("bench_kchart") {
    src.SetDate(kToday);
    sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    other = src.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src.SetHistory(sym, QUOTE_FREQ_DAY, TenYears());
    src.SetHistory(other, QUOTE_FREQ_DAY, TenYears());
    OpenDisplay(kW, kH);
    StartStockMgr(&src);
    src.Deal(sym, 32400, 60000, 5);
    src.Deal(other, 32400, 60000, 5);
    Pump();
    pane = new BenchPane;
    pane->settings.SetFontSize(12);
    pane->settings.SetFreq(8);
    pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kW, kH), &parent, 110);
    pane->OnInitialUpdate();
    Pump();
  }
  ~Rig() {
    pane->DestroyWindow();
    StopAll();
  }
  CTAChartWnd* Chart() const { return dynamic_cast<CTAChartWnd*>(pane->GetChartWnd()); }
  // The chart's pending repaint, done now.
  void Paint() const {
    if (CTAChartWnd* c = Chart()) c->UpdateWindow();
  }
};

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Runs step once per iteration, timing it; counters: the 99th percentile, the goal (10 ms) and
// the ratio of the median to a memcpy of the chart's surface timed in the same run.
template <typename Step>
void Timed(benchmark::State& state, Rig& rig, Step step) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    step();
    rig.Paint();
    ms.push_back(Ms(t0, Clock::now()));
  }
  std::vector<uint32_t> a(static_cast<size_t>(kW) * kH, 0x123456), b(a.size());
  double copy = 1e9;
  for (int i = 0; i < 20; i++) {
    const auto t0 = Clock::now();
    std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
    copy = std::min(copy, Ms(t0, Clock::now()));
  }
  std::sort(ms.begin(), ms.end());
  const double p99 = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  const double median = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["p99_ms"] = p99;
  state.counters["goal_p99_ms"] = 10;
  state.counters["memcpy_ms"] = copy;
  state.counters["median_over_memcpy"] = copy > 0 ? median / copy : 0;
}

// A new symbol: the history loaded, the indicators calculated and the whole chart painted.
void BM_FirstPaint(benchmark::State& state) {
  Rig rig;
  bool flip = false;
  Timed(state, rig, [&] {
    flip = !flip;
    rig.pane->ChangeSymbol(flip ? "2317.TW" : "2330.TW", TRUE);
  });
}
BENCHMARK(BM_FirstPaint)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// One deal of the chart's symbol: the newest bar and the newest indicator rows, repainted.
void BM_LiveTick(benchmark::State& state) {
  Rig rig;
  int s = 0;
  Timed(state, rig, [&] {
    ++s;
    rig.src.Deal(rig.sym, 32400 + s, 60000 + (s % 50) * 10, 1);
    Rig::Pump();
  });
}
BENCHMARK(BM_LiveTick)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page back and a page forth through the history.
void BM_ScrollPage(benchmark::State& state) {
  Rig rig;
  bool back = true;
  Timed(state, rig, [&] {
    CTAChartWnd* c = rig.Chart();
    c->ScrollByBars(back ? 1 - c->GetVisible() : c->GetVisible() - 1);
    back = !back;
  });
}
BENCHMARK(BM_ScrollPage)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// One zoom step in and out again.
void BM_ZoomStep(benchmark::State& state) {
  Rig rig;
  bool in = true;
  Timed(state, rig, [&] {
    rig.Chart()->OnZoomCommand(in ? kKChartZoomIn : kKChartZoomOut);
    in = !in;
  });
}
BENCHMARK(BM_ZoomStep)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
