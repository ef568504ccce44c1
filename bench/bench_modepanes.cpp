// A page of six panes (quote, time and sales, bid/ask, index bar, market breadth, effect) on the
// simulated market's busiest minute, the opening one, against the notification path alone (the
// same market and stock manager, the page's symbols subscribed by a window whose key pool only
// digests each notification). The counter cpu_pct is the process's CPU time for the minute as a
// share of one core (the minute played in real time takes 60 s of wall time).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFeed.h"
#include "bench/BenchPaneRig.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/panes/modes/ModePanes.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace {

using bench_feed::CpuSeconds;

struct PageHost : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* frame = nullptr;
  CPageDocData* GetPageDocData() override { return model; }
  CWnd* GetMainFrame() override { return frame; }
};

// The window of the baseline: the page's symbols in a pool that digests every notification.
class DigestWnd : public CWnd {
 public:
  CStockkeyPoolMgr pool{0};
  int notes = 0;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_HALP_DATANOTIFY) {
      pool.DoHalpSDataNotify(w, l);
      ++notes;
      return 0;
    }
    return CWnd::WindowProc(msg, w, l);
  }
};

struct Rig : bench_pane::LiveRig {
  SimManualClock clock{SimMsFromDate(20260601, 9 * 3600)};
  std::unique_ptr<SimMarket> market;
  CPageDocData model;
  PageHost host;
  CPageViewWnd view;
  DigestWnd digest;

  explicit Rig(bool page) : LiveRig("bench_modepanes") {
    SimMarketOptions o;
    o.clock = &clock;
    o.minuteDays = 1;
    market = std::make_unique<SimMarket>(o);
    OpenDisplay(1920, 1080);
    StartStockMgr(market.get());
    RegisterQuotePaneMode();
    RegisterModePanes();
    if (page) {
      CPageArea area;
      area.SetExtent(1000, 1000);
      area.Split(0, SPLIT_VERT);
      area.Split(0, SPLIT_HORZ);
      area.Split(1, SPLIT_HORZ);
      area.Split(0, SPLIT_HORZ);
      area.Split(1, SPLIT_HORZ);
      auto* p = new CPageData;
      p->BuildFromLayout(area);
      const int modes[] = {4, 5, 7, 2, 3, 16};
      for (int i = 0; i < p->PaneNo && i < 6; ++i) p->GetActiveTabSet(i)->SetMode(modes[i]);
      model.pages.push_back(p);
      model.PageNo = 1;
      host.model = &model;
      host.frame = &parent;
      view.SetHost(&host);
      view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1920, 1080), &parent, 1);
      view.OnInitialUpdate();
    } else {
      digest.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 1, 1), &parent, 2);
      mgr->AddNotifyWnd(digest.GetSafeHwnd());
      digest.pool.Init("");
      for (const char* s : {"TSE.TW", "OTC.TW", "2330.TW", "2317.TW", "2454.TW", "2412.TW", "2882.TW"}) {
        if (CStockKey* key = digest.pool.AddPoolStockKey(s)) {
          key->UpdateQuote();
          key->UpdateTick(1, 0, 0);
        }
      }
    }
    Pump();
  }
  ~Rig() {
    if (view.m_hWnd) view.DestroyWindow();
    if (digest.m_hWnd) {
      mgr->RemoveNotifyWnd(digest.GetSafeHwnd());
      digest.DestroyWindow();
    }
    StopAll();
  }
  // The opening minute in steps of 200 ms of market time, each dispatched and painted.
  void PlayMinute() {
    for (int i = 0; i < 300; ++i) {
      clock.Advance(200);
      market->Pump();
      Pump();
      if (view.m_hWnd) view.UpdateWindow();
    }
  }
};

void BM_OpeningMinute(benchmark::State& state) {
  const bool page = state.range(0) != 0;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<Rig>(page);
    state.ResumeTiming();
    const double start = CpuSeconds();
    rig->PlayMinute();
    cpu += CpuSeconds() - start;
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
  state.counters["cpu_pct"] = benchmark::Counter(100.0 * cpu / 60.0 / static_cast<double>(state.iterations()));
  state.SetLabel(page ? "six-pane page" : "notification path alone");
}
BENCHMARK(BM_OpeningMinute)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
