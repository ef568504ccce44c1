// The live quote pane: 2,000 listed symbols at 10 updates a second each, pushed by a market
// thread through the quote library and the stock manager into a 1920 x 1080 quote pane on the
// headless display, against the notification path alone (the same market, manager and
// subscription, received by a window that only lets its key pool digest each notification);
// the full repaint of the pane against a memcpy of its surface; the memory a listed symbol costs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFeed.h"
#include "bench/BenchPaneRig.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr int kSymbols = 2000;
using bench_feed::Clock;
using bench_feed::CpuSeconds;
using bench_feed::NowNs;

std::string Id(int i) { return std::to_string(1000 + i) + ".TW"; }

class BenchPane : public CQuotePaneWnd {
 public:
  CQuoteModeData settings;
  CQuoteModeData* GetQuoteModeData() override { return &settings; }
};

// The market, the display, the stock manager and (withPane) a 1920 x 1080 pane on a user list of
// every symbol. A recording window registered after the pane sees each notification once the
// pane has repainted what changed: the time from the push to it is the change-to-pixel time.
struct Rig : bench_pane::LiveRig {
  CHalpTestSource src;
  BenchPane* pane = nullptr;
  CStockkeyPoolMgr* pool = nullptr;  // the baseline's pool, without a pane
  HWND recorder = nullptr;
  std::vector<std::atomic<int64_t>> pending;
  std::vector<int64_t> latencies;
  int64_t handled = 0;

  explicit Rig(bool withPane) : LiveRig("bench_quotepane"), pending(kSymbols) {
    for (int i = 0; i < kSymbols; i++)
      src.AddSymbol(Id(i), "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    HalpSetDataSource(&src);
    OpenDisplay(1920, 1080);
    StartStockMgr(nullptr);  // the market is already set
    mgr->GetTitleMgr()->AddNewTitle("B1", "bench", 0, "1,2,48,78,79,51,52,7,8,9");
    std::string all;
    for (int i = 0; i < kSymbols; i++) all += Id(i) + ",";
    mgr->GetSymbolListMgr()->AddSymbolList("ID_1", LISTID_USER, "bench", all.c_str(), FALSE);
    Self() = this;
    if (withPane) {
      pane = new BenchPane;
      pane->settings.SetFontSize(14);
      CListID id(LISTID_USER, "ID_1");
      pane->settings.SetListID(&id);
      pane->settings.SetTitleListID("B1");
      pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1920, 1080), &parent, 104);
      pane->OnInitialUpdate();
      pane->OnShowPane(TRUE);
    } else {
      // The same subscription as the pane's row window: three screens from the top.
      pool = new CStockkeyPoolMgr(0);
      std::string window;
      for (int i = 0; i < 150; i++) window += Id(i) + ",";
      pool->AddQuoteListWithData(window.c_str());
    }
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "BenchQuotePaneRecorder";
    RegisterClassA(&wc);
    recorder = CreateWindowExA(0, "BenchQuotePaneRecorder", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    mgr->AddNotifyWnd(recorder);
    Pump();
  }
  ~Rig() {
    mgr->RemoveNotifyWnd(recorder);
    DestroyWindow(recorder);
    if (pane) pane->DestroyWindow();
    delete pool;
    StopAll();
    Self() = nullptr;
  }
  static Rig*& Self() {
    static Rig* r = nullptr;
    return r;
  }
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Rig* r = Self();
    if (msg == WM_HALP_DATANOTIFY && r && wp >= 3 && wp <= 6 && lp) {
      if (r->pool) r->pool->DoHalpSDataNotify(wp, lp);
      const int sym = atoi(reinterpret_cast<const char*>(lp)) - 1000;
      if (sym >= 0 && sym < kSymbols) {
        const int64_t t0 = r->pending[static_cast<size_t>(sym)].exchange(0);
        if (t0) r->latencies.push_back(NowNs() - t0);
      }
      r->handled++;
      return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
  }
  void Deal(int sym, int32_t time, int32_t price) {
    int64_t zero = 0;
    pending[static_cast<size_t>(sym)].compare_exchange_strong(zero, NowNs());
    src.Deal(sym, time, price, 1);
  }
};

struct SustainedResult {
  double corePercent = 0, pixelP99Ms = 0, reached = 0;
  long long updates = 0;
};

// 2,000 symbols at 10 updates a second (20,000 a second in bursts of 200 every 10 ms) for two
// seconds: the share of one core the process used, and the push-to-pixel times of the
// notifications that reached the screen's symbols.
SustainedResult RunSustained(bool withPane) {
  Rig rig(withPane);
  const double cpu0 = CpuSeconds();
  const auto wall0 = Clock::now();
  bench_feed::RunProducer([&] {
    bench_feed::PacedDeals(kSymbols, [&](int s, int32_t time, int32_t price) { rig.Deal(s, time, price); });
  });
  Rig::Pump();
  const double cpu = CpuSeconds() - cpu0;
  const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
  std::vector<int64_t>& l = rig.latencies;
  std::sort(l.begin(), l.end());
  SustainedResult r;
  r.updates = 200 * 200;
  r.corePercent = wall > 0 ? cpu / wall * 100 : 0;
  r.pixelP99Ms = l.empty() ? 0 : l[l.size() * 99 / 100] / 1e6;
  r.reached = static_cast<double>(l.size());
  return r;
}

void Sustained(benchmark::State& state, bool withPane) {
  SustainedResult r;
  for (auto _ : state) r = RunSustained(withPane);
  state.SetItemsProcessed(r.updates);
  state.counters["core_percent"] = r.corePercent;
  state.counters["goal_core_percent"] = 2.5;
  state.counters["pixel_p99_ms"] = r.pixelP99Ms;
  state.counters["goal_pixel_p99_ms"] = 5;
  state.counters["reached_screen"] = r.reached;
}

void BM_NotificationPathAlone(benchmark::State& state) { Sustained(state, false); }
BENCHMARK(BM_NotificationPathAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LivePane2000x10PerSecond(benchmark::State& state) { Sustained(state, true); }
BENCHMARK(BM_LivePane2000x10PerSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two in turn, a run of each an iteration, so that both see the same load: the medians of
// the whole process's share of a core with the pane, of the path alone, and of the pane's own
// share (the difference), which should be no more than the path's.
void BM_PaneAgainstNotificationPath(benchmark::State& state) {
  std::vector<double> pane, path, own, p99;
  for (auto _ : state) {
    const SustainedResult alone = RunSustained(false), live = RunSustained(true);
    path.push_back(alone.corePercent);
    pane.push_back(live.corePercent);
    own.push_back(live.corePercent - alone.corePercent);
    p99.push_back(live.pixelP99Ms);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["core_percent"] = median(pane);
  state.counters["path_core_percent"] = median(path);
  state.counters["pane_own_core_percent"] = median(own);
  state.counters["pixel_p99_ms"] = median(p99);
  state.counters["goal_core_percent"] = 2.5;
  state.counters["goal_pixel_p99_ms"] = 5;
}
BENCHMARK(BM_PaneAgainstNotificationPath)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole pane painted into a memory DC of its size, against a memcpy of that surface.
void BM_FullRepaint(benchmark::State& state) {
  Rig rig(true);
  for (int i = 0; i < 200; i++) rig.src.Deal(i, 32400, 10000 + i % 20 * 5, 1);
  Rig::Pump();
  CClientDC screen(rig.pane);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 1920, 1080);
  mem.SelectObject(&bitmap);
  for (auto _ : state) {
    rig.pane->Paint(&mem, 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1920LL * 1080 * 4);
  // The ratio to a memcpy of the surface, both timed here (the best of five batches each), so
  // that the load of the machine weighs on both alike.
  std::vector<uint32_t> a(1920 * 1080, 0x123456), b(1920 * 1080);
  auto best = [](auto&& f) {
    double ms = 1e9;
    for (int batch = 0; batch < 5; batch++) {
      const auto t0 = Clock::now();
      for (int i = 0; i < 10; i++) f();
      ms = std::min(ms, std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / 10);
    }
    return ms;
  };
  const double paint = best([&] {
    rig.pane->Paint(&mem, 1);
    benchmark::ClobberMemory();
  });
  const double copy = best([&] {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  });
  state.counters["repaint_ms"] = paint;
  state.counters["memcpy_ms"] = copy;
  state.counters["x_memcpy"] = copy > 0 ? paint / copy : 0;
  state.counters["goal_x_memcpy"] = 3;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_SurfaceMemcpy(benchmark::State& state) {
  std::vector<uint32_t> a(1920 * 1080, 0x123456), b(1920 * 1080);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1920LL * 1080 * 4);
}
BENCHMARK(BM_SurfaceMemcpy)->Unit(benchmark::kMillisecond);

// The heap a pane holds for its list, per listed symbol (rows, ids, the subscribed window's keys).
void BM_MemoryPerListedSymbol(benchmark::State& state) {
  double perSymbol = 0;
  for (auto _ : state) {
    Rig rig(false);
    const size_t before = mallinfo2().uordblks;
    BenchPane* pane = new BenchPane;
    pane->settings.SetFontSize(14);
    CListID id(LISTID_USER, "ID_1");
    pane->settings.SetListID(&id);
    pane->settings.SetTitleListID("B1");
    pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1920, 1080), &rig.parent, 105);
    pane->OnInitialUpdate();
    Rig::Pump();
    perSymbol = static_cast<double>(mallinfo2().uordblks - before) / kSymbols;
    pane->DestroyWindow();
  }
  state.counters["bytes_per_listed_symbol"] = perSymbol;
}
BENCHMARK(BM_MemoryPerListedSymbol)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
