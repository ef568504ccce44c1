// The drawing tools on the K-line chart window of a 1920 x 1080 pane over ten years of daily
// bars: a repaint and one drag step of a chart holding 1,000 drawings (trend lines, horizontal
// lines, Fibonacci retracements and rectangles on the bars in view), each against the same chart
// without drawings in the same run. The drag step with drawings moves one of them with the
// selection tool (the chart repaints); without drawings, and over the drawings, a new trend line's
// rubber band follows the mouse. Each step is timed, with its 99th percentile (goal: 10 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/BenchPaneRig.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolDataFile.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "platform/user/backend.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 1920, kH = 1080;

class BenchPane : public CKChartPaneWnd {
 public:
  CKChartModeData settings;
  CPaneModeSet tab;
  CKChartModeData* GetKChartModeData() override { return &settings; }
  CPaneModeSet* GetModeDataSet() override { return &tab; }
};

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
      b.volume = 10000;
      out.insert(out.begin(), b);
    }
    t.tm_mday -= 1;
  }
  return out;
}

struct Rig : bench_pane::LiveRig {
  CHalpTestSource src;
  CDrawToolMgr tools;
  BenchPane* pane = nullptr;
  int sym = 0;

  explicit Rig(int drawings) : LiveRig("bench_drawtools") {
    src.SetDate(20250310);
    sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src.SetHistory(sym, QUOTE_FREQ_DAY, TenYears());
    OpenDisplay(kW, kH);
    StartStockMgr(&src);
    Pump();
    tools.CreateTools(&parent);
    pane = new BenchPane;
    pane->settings.SetFontSize(12);
    pane->settings.SetFreq(8);
    pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kW, kH), &parent, 110);
    pane->OnInitialUpdate();
    Pump();
    Fill(drawings);
    Chart()->Invalidate(FALSE);
    Paint();
  }
  ~Rig() {
    pane->DestroyWindow();
    StopAll();
  }
  CTAChartWnd* Chart() const { return dynamic_cast<CTAChartWnd*>(pane->GetChartWnd()); }
  void Paint() const { Chart()->UpdateWindow(); }
  POINT At(double fx, double fy) const {
    const RECT r = Chart()->GetArea(0);
    return {r.left + static_cast<int>((r.right - r.left) * fx), r.top + static_cast<int>((r.bottom - r.top) * fy)};
  }
  CToolChartPos Pos(POINT p) const {
    CToolChartPos pos;
    Chart()->PointToAnchor(0, &p, &pos);
    return pos;
  }
  // n drawings spread over the bars in view; the first is a trend line across the middle.
  void Fill(int n) {
    std::vector<CToolObject> list;
    const int types[] = {kToolTrend, kToolHorz, kToolFibRetracement, kToolRect};
    for (int i = 0; i < n; ++i) {
      CToolObject o;
      o.nType = i == 0 ? kToolTrend : types[i % 4];
      o.strArea = "2";
      o.nFreq = 8;
      const double f = i == 0 ? 0.3 : 0.05 + 0.9 * (i % 97) / 97.0;
      const CToolChartPos a = Pos(At(f, i == 0 ? 0.5 : 0.2 + 0.6 * (i % 13) / 13.0));
      const CToolChartPos b = Pos(At(std::min(f + 0.1 + (i % 7) * 0.02, 0.99), i == 0 ? 0.5 : 0.3 + 0.5 * (i % 11) / 11.0));
      o.anchors[0] = {a.nDate, a.nTime, a.dValue, a.nBar};
      o.anchors[1] = {b.nDate, b.nTime, b.dValue, b.nBar};
      o.crLine = RGB(200, 200, 0);
      o.crFill = RGB(60, 60, 60);
      list.push_back(o);
    }
    pane->tab.SetToolDataCommand(
        CToolDataFile::ReplaceSection("2330.TW", pane->tab.GetToolDataCommand(), CToolDataFile::FormatList(list)));
  }
  void Mouse(POINT p, UINT action) {
    Chart()->ClientToScreen(&p);
    UserInjectMouse(p.x, p.y, action, 0);
    Pump();
  }
};

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

template <typename Step>
void Timed(benchmark::State& state, Step step) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    step();
    ms.push_back(Ms(t0, Clock::now()));
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["goal_p99_ms"] = 10;
}

// The whole chart painted again, with its drawings.
void BM_Repaint(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  Timed(state, [&] {
    rig.Chart()->Invalidate(FALSE);
    rig.Paint();
  });
}
BENCHMARK(BM_Repaint)->Arg(0)->Arg(1000)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of a new trend line's rubber band (XOR over the picture, no repaint).
void BM_RubberBandStep(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  rig.tools.SelectTool(kToolTrend);
  const POINT start = rig.At(0.2, 0.7);
  rig.Mouse(start, USER_MOUSE_MOVE);
  rig.Mouse(start, USER_MOUSE_LDOWN);
  int i = 0;
  Timed(state, [&] {
    ++i;
    rig.Mouse(rig.At(0.5 + (i % 40) * 0.005, 0.3 + (i % 17) * 0.01), USER_MOUSE_MOVE);
    rig.Paint();
  });
  rig.Mouse(rig.At(0.6, 0.3), USER_MOUSE_LUP);
}
BENCHMARK(BM_RubberBandStep)->Arg(0)->Arg(1000)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of dragging the first drawing with the selection tool: the drawing moves a bar and
// the chart repaints with all its drawings.
void BM_MoveDrawingStep(benchmark::State& state) {
  Rig rig(1000);
  rig.tools.SelectTool(kToolModify);
  const CTAChartWnd* c = rig.Chart();
  const POINT grab = rig.At(0.35, 0.5);
  rig.Mouse(grab, USER_MOUSE_MOVE);
  rig.Mouse(grab, USER_MOUSE_LDOWN);
  const int step = std::max(1, const_cast<CTAChartWnd*>(c)->GetBarWidth());
  int i = 0;
  Timed(state, [&] {
    ++i;
    rig.Mouse({grab.x + (i % 2 ? step : 0), grab.y}, USER_MOUSE_MOVE);
    rig.Paint();
  });
  rig.Mouse(grab, USER_MOUSE_LUP);
}
BENCHMARK(BM_MoveDrawingStep)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
