// The tick pane's list and book windows on a symbol of 160,000 deals on the headless display:
// the time-and-sales list opened, paged through the middle of the day and fed 50 new deals (a
// second's worth of a busy stock), each against a memcpy of the list's surface in the same run;
// one book change of the best bid/ask window, whose counter core_pct_at_10hz is the share of a
// core ten such updates a second take (goal under 0.5).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchPaneRig.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CTickBestBuySellWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/CTickTSWnd.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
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

// One symbol with the day's deals and a tick pane of layout 4 (chart, quote table and the
// time-and-sales list, or with `book` the best bid/ask window in the list's place).
struct Rig : bench_pane::LiveRig {
  CHalpTestSource src;
  BenchPane* pane = nullptr;
  int sym = 0;
  int next = 0;

  explicit Rig(bool book) : LiveRig("bench_tick_windows") {
    sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src.Book(sym, 99500, 40, 100500, 60);
    for (; next < kDeals; ++next) src.Deal(sym, Time(next), Price(next), 1 + next % 17, next % 2 ? QUOTE_SIDE_ASK : QUOTE_SIDE_BID);
    HalpSetDataSource(&src);
    OpenDisplay(kWidth, kHeight);
    StartStockMgr(nullptr);  // the market is already set
    pane = new BenchPane;
    if (book) {
      CUIntArray ids;
      ids.Add(kTickKindBestBuySell);
      pane->settings.SetRotatePaneIDs(ids);
    }
    pane->settings.SetFontSize(12);
    pane->settings.SetLayout(4);
    pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent, 101);
    pane->OnInitialUpdate();
    Pump();
  }
  ~Rig() {
    pane->DestroyWindow();
    StopAll();
  }
  static int32_t Time(int n) { return 32400 + n / 10; }
  static int32_t Price(int n) { return 100000 + ((n * 7919) % 4001) - 2000; }
  CTickTSWnd* List() { return dynamic_cast<CTickTSWnd*>(pane->GetChild(kTickKindTimeSales)); }
  CTickBestBuySellWnd* Book() { return dynamic_cast<CTickBestBuySellWnd*>(pane->GetChild(kTickKindBestBuySell)); }
  size_t SurfacePixels(CWnd* w) {
    RECT r;
    w->GetClientRect(&r);
    return static_cast<size_t>(r.right - r.left) * static_cast<size_t>(r.bottom - r.top);
  }
};

// The list shown anew on its symbol: the day's rows counted, widths measured, the end painted.
void BM_TimeSalesOpen(benchmark::State& state) {
  Rig rig(false);
  CTickTSWnd* list = rig.List();
  for (auto _ : state) {
    list->OnSymbolChanged();
    list->UpdateWindow();
  }
  state.counters["deals"] = kDeals;
}
BENCHMARK(BM_TimeSalesOpen)->Unit(benchmark::kMillisecond);

// A page of the middle of the day painted: the user paging down from the day's middle.
void BM_TimeSalesPageInTheMiddle(benchmark::State& state) {
  Rig rig(false);
  CTickTSWnd* list = rig.List();
  const int mid = kDeals / 2;
  list->GetScrollBar().SetScrollPos(mid, TRUE);
  list->UpdateWindow();
  bool down = true;
  for (auto _ : state) {
    list->SendMessage(WM_VSCROLL, down ? SB_PAGEDOWN : SB_PAGEUP, 0);
    list->UpdateWindow();
    down = !down;
  }
  state.counters["top_row"] = list->GetScrollBar().GetScrollPos();
}
BENCHMARK(BM_TimeSalesPageInTheMiddle)->Unit(benchmark::kMicrosecond);

// A second of a busy stock: 50 new deals pushed, digested and the list following at its end.
void BM_TimeSales50NewDeals(benchmark::State& state) {
  Rig rig(false);
  CTickTSWnd* list = rig.List();
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i, ++rig.next) rig.src.Deal(rig.sym, Rig::Time(kDeals - 1), Rig::Price(rig.next), 2);
    Pump();
    list->UpdateWindow();
  }
}
BENCHMARK(BM_TimeSales50NewDeals)->Unit(benchmark::kMillisecond);

// The list's surface copied once, in the same run: the floor of any repaint of it.
void BM_TimeSalesSurfaceMemcpy(benchmark::State& state) {
  Rig rig(false);
  std::vector<uint32_t> a(rig.SurfacePixels(rig.List()), 0x00ffffffu), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = static_cast<double>(a.size());
}
BENCHMARK(BM_TimeSalesSurfaceMemcpy)->Unit(benchmark::kMicrosecond);

// One book change: pushed, digested and the best bid/ask window repainted.
void BM_BestBuySellUpdate(benchmark::State& state) {
  Rig rig(true);
  CTickBestBuySellWnd* book = rig.Book();
  int n = 0;
  for (auto _ : state) {
    ++n;
    rig.src.Book(rig.sym, 99500 - 5 * (n % 3), 40 + n % 50, 100500 + 5 * (n % 3), 60 + n % 70);
    Pump();
    book->UpdateWindow();
  }
  // Ten updates a second of t seconds each take 10 t of every second: 1000 t per cent.
  state.counters["core_pct_at_10hz"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BestBuySellUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
