// The option chain pane on the simulated TAIEX options of two months with 41 strikes each (164
// contracts), every contract updating ten times a second: the pane's share of a core per second
// of market against the notification path alone (the same market, manager and subscription of
// every contract, received by a window whose key pool only digests each notification), and the
// derived columns (implied volatility, delta, theoretical price) of the rows in view against the
// same figures for every row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/BenchFeed.h"
#include "bench/BenchPaneRig.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "miratholm/panes/option/COptionPaneWnd.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "platform/user/passquit.h"

namespace {

using bench_feed::CpuSeconds;

class BenchPane : public COptionPaneWnd {
 public:
  COptionModeData settings;
  COptionModeData* GetOptionModeData() override { return &settings; }
};

struct Rig : bench_pane::LiveRig {
  // Just after the open: the market plays the day up to its clock when it starts.
  SimManualClock clock{SimMsFromDate(20260601, 9 * 3600 + 30)};
  std::unique_ptr<SimMarket> market;
  BenchPane* pane = nullptr;
  CWnd sink;  // without a pane: the window that digests the notifications
  CStockkeyPoolMgr pool{0};
  int list = 0;

  explicit Rig(bool withPane, const std::vector<UINT>& columns = {}, int height = 360) : LiveRig("bench_option") {
    SimMarketOptions o;
    o.clock = &clock;
    o.minuteDays = 1;
    o.universe.strikesEachSide = 20;
    o.universe.updatesPerSecond = 10;
    market = std::make_unique<SimMarket>(o);
    OpenDisplay(1600, 1000);
    StartStockMgr(market.get());
    COptionTable::Get().SetRows({});
    if (withPane) {
      pane = new BenchPane;
      pane->settings.SetFontSize(12);
      if (!columns.empty()) {
        CUIntArray ids;
        for (UINT c : columns) ids.Add(c);
        pane->settings.SetTitleID(ids);
      }
      // By default a pane of a third of the screen's height: about a third of the rows in view.
      pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1600, height), &parent, 106);
      pane->OnInitialUpdate();
    } else {
      // The same contracts, subscribed and digested by a bare window.
      sink.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 1, 1, parent.GetSafeHwnd(), nullptr);
      mgr->AddNotifyWnd(sink.GetSafeHwnd());
      pool.Init("OptionPane");
      std::string ids;
      for (const OptionContract& c : LoadOptionContracts("TSE.TW")) ids += (ids.empty() ? "" : ",") + c.id;
      list = pool.AddQuoteListWithData(ids.c_str());
    }
    Pump();
  }
  ~Rig() {
    if (pane) pane->DestroyWindow();
    if (list) pool.RemoveQuoteListWithData(list);
    pool.ClearPoolStockKey();
    if (sink.m_hWnd) sink.DestroyWindow();
    COptionTable::Get().SetRows({});
    StopAll();
  }
  // A second of market in steps of 100 ms, each followed by the notifications it raised (the
  // bare window hands each to its pool, as the pane does).
  void RunSecond() {
    for (int step = 0; step < 10; ++step) {
      clock.Advance(100);
      market->Pump();
      MSG m;
      while (PeekMessagePassQuit(&m, nullptr, 0, 0)) {
        if (m.hwnd == sink.GetSafeHwnd() && m.message == WM_HALP_DATANOTIFY) pool.DoHalpSDataNotify(m.wParam, m.lParam);
        DispatchMessage(&m);
      }
      if (pane) pane->UpdateWindow();
      HeadlessPump();
    }
  }
};

// CPU seconds per second of market, as a share of one core, over `seconds` seconds.
double CorePercent(Rig& rig, int seconds) {
  rig.RunSecond();  // the first second loads the contracts
  const double cpu0 = CpuSeconds();
  for (int s = 0; s < seconds; ++s) rig.RunSecond();
  return (CpuSeconds() - cpu0) / seconds * 100;
}

// The two in turn, so that both see the same load: the whole process's share with the pane, of
// the path alone, and the pane's own share (the difference).
void BM_PaneAgainstNotificationPath(benchmark::State& state) {
  std::vector<double> pane, path, own;
  for (auto _ : state) {
    double alone = 0, live = 0;
    {
      Rig rig(false);
      alone = CorePercent(rig, 3);
    }
    {
      Rig rig(true);
      live = CorePercent(rig, 3);
    }
    path.push_back(alone);
    pane.push_back(live);
    own.push_back(live - alone);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["core_percent"] = median(pane);
  state.counters["path_core_percent"] = median(path);
  state.counters["pane_own_core_percent"] = median(own);
  state.counters["goal_pane_own_core_percent"] = 3;
}
BENCHMARK(BM_PaneAgainstNotificationPath)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The derived columns of the rows in view, as the pane paints them, against every row's (a pane
// tall enough to hold, and so to subscribe, every row).
void Derived(benchmark::State& state, bool everyRow) {
  Rig rig(true, {48, 137, 138, 143}, everyRow ? 1000 : 360);
  rig.RunSecond();
  BenchPane* pane = rig.pane;
  const int first = everyRow ? 0 : pane->TopRow();
  const int last = everyRow ? pane->RowCount() : std::min(pane->TopRow() + pane->VisibleRows(), pane->RowCount());
  int cells = 0;
  for (auto _ : state) {
    for (int r = first; r < last; ++r)
      for (bool call : {true, false})
        for (UINT f : {137u, 138u, 143u}) {
          benchmark::DoNotOptimize(pane->CellText(r, call, f));
          ++cells;
        }
  }
  state.SetItemsProcessed(cells);
  state.counters["rows"] = last - first;
}
void BM_DerivedRowsInView(benchmark::State& state) { Derived(state, false); }
BENCHMARK(BM_DerivedRowsInView)->Unit(benchmark::kMicrosecond);
void BM_DerivedEveryRow(benchmark::State& state) { Derived(state, true); }
BENCHMARK(BM_DerivedEveryRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
