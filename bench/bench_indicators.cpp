// Indicator calculations: every kind's full pass over 10 years of daily bars (2,500), a day of
// 1-minute bars (300) and 1,000,000 daily bars, reported as bars per second on one thread; and
// the realtime step of a chart, the newest bar changed and recomputed for 100 indicators; and the
// kinds TA-Lib and Tulip Indicators share with the chart, each against both libraries on the same
// 1,000,000 bars in the same run, where the build has them (GOX_BENCH_BASELINES).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "miratholm/chartmodel/TACalc.h"
#include "miratholm/chartmodel/TACalcOsc.h"
#include "miratholm/chartmodel/TACalcOsc2.h"
#include "miratholm/chartmodel/TACalcVolume.h"

#if GOX_HAVE_BASELINES
#include "indicators.h"
#include "ta_libc.h"
#endif

namespace {

typedef std::function<BOOL(const CTABarSeries&, CTAOutputTable&, int, int)> Calc;

struct Kind {
  const char* name;
  Calc calc;
};

template <typename F>
Calc Range(F f, TAParams p) {
  return [f, p](const CTABarSeries& s, CTAOutputTable& o, int from, int to) { return f(s, o, p, 0, from, to); };
}
template <typename F>
Calc Whole(F f, TAParams p) {
  return [f, p](const CTABarSeries& s, CTAOutputTable& o, int, int) { return f(s, o, p); };
}

// The kinds with their default parameters; the range form is the one the realtime step calls.
const std::vector<Kind>& Catalogue() {
  static const std::vector<Kind> kinds = {
      {"SMA", Range(TACalcMA, {20, 0, 0})},
      {"EMA", Range(TACalcMA, {20, 1, 0})},
      {"WMA", Range(TACalcMA, {20, 2, 0})},
      {"Alligator", Whole(TACalcAlligator, {})},
      {"Envelope", Range(TACalcEnvelope, {10, 3, 3, 1})},
      {"Bollinger", Range(TACalcBollinger, {20, 200, 200, 1})},
      {"SAR", Whole(TACalcSAR, {2, 2, 2})},
      {"CDP", Range(TACalcCDP, {})},
      {"RSI", Whole(TACalcRSI, {6, 12})},
      {"KD", Range(TACalcKD, {9})},
      {"RSVK", Range(TACalcRSVK, {9})},
      {"StochasticJ", Range(TACalcStochasticJ, {9, 1})},
      {"MACD", Range(TACalcMACD, {12, 26, 9})},
      {"AR", Range(TACalcAR, {26})},
      {"BR", Range(TACalcBR, {26})},
      {"Bias", Range(TACalcBias, {5, 10, 20})},
      {"BiasDiff", Range(TACalcBiasDiff, {3, 6})},
      {"MAOsc", Whole(TACalcMAOsc, {5, 10})},
      {"Momentum", Range(TACalcMomentum, {10})},
      {"MomentumChange", Range(TACalcMomentumChange, {10})},
      {"WilliamsR", Range(TACalcWilliamsR, {14, 28, 42})},
      {"DMI", Whole(TACalcDMI, {14})},
      {"DMIOsc", Whole(TACalcDMIOsc, {14})},
      {"PSY", Range(TACalcPSY, {12, 24})},
      {"CCI", Range(TACalcCCI, {14, 28, 42})},
      {"ADOsc", Whole(TACalcADOsc, {1})},
      {"RangePosition", Whole(TACalcRangePosition, {14})},
      {"TrendState", Whole(TACalcTrendState, {3})},
      {"ATR", Whole(TACalcATR, {14})},
      {"DPO", Whole(TACalcDPO, {10})},
      {"MassIndex", Whole(TACalcMassIndex, {9, 25})},
      {"ROC", Whole(TACalcROC, {10})},
      {"ROCEMA", Whole(TACalcROCEMA, {12, 12})},
      {"TRIX", Whole(TACalcTRIX, {9, 15})},
      {"VHF", Whole(TACalcVHF, {42})},
      {"MADiff", Whole(TACalcMADiff, {10, 10})},
      {"LineBreak", Whole(TACalcLineBreak, {3})},
      {"VolumeMA", Range(TACalcVolumeMA, {5, 10, 0})},
      {"OBV", Whole(TACalcOBV, {300})},
      {"VR", Whole(TACalcVR, {26})},
      {"MFI", Whole(TACalcMFI, {6})},
      {"EMV", Whole(TACalcEMV, {14})},
      {"VolumeROC", Whole(TACalcVolumeROC, {12})},
      {"VolumeOsc", Whole(TACalcVolumeOsc, {10})},
  };
  return kinds;
}

// Incremental forms where they differ from the range form of the full pass.
Calc Incremental(const char* name, const Calc& full) {
  std::string n = name;
  if (n == "RSI") return Range(TACalcRSIFrom, {6, 12});
  if (n == "DMI") return Range(TACalcDMIFrom, {14});
  return full;
}

CTABarSeries MakeBars(int n) {
  CTABarSeries s;
  s.Reserve(n);
  unsigned x = 12345;
  int price = 50000;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    price += static_cast<int>((x >> 16) % 201) - 100;
    if (price < 1000) price = 1000;
    CTABar b;
    b.date = 19900101 + i;
    b.open = price - 20;
    b.high = price + 60 + static_cast<int>((x >> 8) % 50);
    b.low = price - 60 - static_cast<int>((x >> 4) % 50);
    b.close = price;
    b.volume = 1000 + (x >> 20) % 5000;
    s.Add(b);
  }
  return s;
}

void BM_FullPass(benchmark::State& state, size_t kind) {
  const int n = static_cast<int>(state.range(0));
  CTABarSeries bars = MakeBars(n);
  const Kind& k = Catalogue()[kind];
  CTAOutputTable out;
  for (auto _ : state) {
    TAPrepareOutputRows(bars, out, 0, n);
    benchmark::DoNotOptimize(k.calc(bars, out, 0, n));
  }
  state.counters["bars/s"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

// Whether the kind's realtime step continues from stored state rather than recomputing fully.
bool HasRangeForm(const char* name) {
  static const char* const whole[] = {"Alligator", "SAR", "MAOsc", "DMIOsc", "ADOsc", "RangePosition",
                                      "TrendState", "ATR", "DPO", "MassIndex", "ROC", "ROCEMA", "TRIX",
                                      "VHF", "MADiff", "LineBreak", "OBV", "VR", "MFI", "EMV",
                                      "VolumeROC", "VolumeOsc"};
  for (const char* w : whole)
    if (std::string(w) == name) return false;
  return true;
}

// 100 indicators on one chart of 2,500 bars: the newest bar changes and each indicator
// recomputes its last row, as a tick does. Argument 0 cycles through every kind (those without a
// range form recompute their whole series), 1 only through the kinds with a range form.
void BM_RealtimeStep(benchmark::State& state) {
  const bool rangeOnly = state.range(0) == 1;
  const int n = 2500;
  CTABarSeries bars = MakeBars(n);
  struct Live {
    Calc inc;
    std::unique_ptr<CTAOutputTable> out;
  };
  std::vector<Live> live;
  const std::vector<Kind>& kinds = Catalogue();
  for (int i = 0; live.size() < 100; ++i) {
    const Kind& k = kinds[static_cast<size_t>(i) % kinds.size()];
    if (rangeOnly && !HasRangeForm(k.name)) continue;
    Live l{Incremental(k.name, k.calc), std::make_unique<CTAOutputTable>()};
    TAPrepareOutputRows(bars, *l.out, 0, n);
    k.calc(bars, *l.out, 0, n);
    live.push_back(std::move(l));
  }
  int tick = 0;
  for (auto _ : state) {
    bars.GetAt(n - 1)->close = 50000 + (tick++ % 7) * 10;
    for (Live& l : live) {
      TAPrepareOutputRows(bars, *l.out, n - 1, n);
      if (!l.inc(bars, *l.out, n - 1, n)) {
        TAPrepareOutputRows(bars, *l.out, 0, n);
        l.inc(bars, *l.out, 0, n);
      }
    }
  }
}

// The kinds the two libraries share with the chart, with the chart's parameters and theirs.
struct SharedKind {
  const char* name;
  Calc ours;
  std::function<void(int n, const double* o, const double* h, const double* l, const double* c, const double* v,
                     double* const* out)>
      talib, tulip;
};

#if GOX_HAVE_BASELINES
// Where TA-Lib says its output begins and how long it is (read by no one).
int g_begin = 0, g_count = 0;

std::vector<SharedKind> SharedKinds() {
  return {
      {"SMA20", Range(TACalcMA, {20, 0, 0}),
       [](int n, auto, auto, auto, auto c, auto, double* const* out) { TA_SMA(0, n - 1, c, 20, &g_begin, &g_count, out[0]); },
       [](int n, auto, auto, auto, auto c, auto, double* const* out) {
         const double opt[] = {20};
         ti_sma(n, &c, opt, out);
       }},
      {"EMA20", Range(TACalcMA, {20, 1, 0}),
       [](int n, auto, auto, auto, auto c, auto, double* const* out) { TA_EMA(0, n - 1, c, 20, &g_begin, &g_count, out[0]); },
       [](int n, auto, auto, auto, auto c, auto, double* const* out) {
         const double opt[] = {20};
         ti_ema(n, &c, opt, out);
       }},
      {"RSI14", Whole(TACalcRSI, {14, 14}),
       [](int n, auto, auto, auto, auto c, auto, double* const* out) { TA_RSI(0, n - 1, c, 14, &g_begin, &g_count, out[0]); },
       [](int n, auto, auto, auto, auto c, auto, double* const* out) {
         const double opt[] = {14};
         ti_rsi(n, &c, opt, out);
       }},
      {"MACD", Range(TACalcMACD, {12, 26, 9}),
       [](int n, auto, auto, auto, auto c, auto, double* const* out) {
         TA_MACD(0, n - 1, c, 12, 26, 9, &g_begin, &g_count, out[0], out[1], out[2]);
       },
       [](int n, auto, auto, auto, auto c, auto, double* const* out) {
         const double opt[] = {12, 26, 9};
         ti_macd(n, &c, opt, out);
       }},
      {"KD9", Range(TACalcKD, {9}),
       [](int n, auto, auto h, auto l, auto c, auto, double* const* out) {
         TA_STOCH(0, n - 1, h, l, c, 9, 3, TA_MAType_SMA, 3, TA_MAType_SMA, &g_begin, &g_count, out[0], out[1]);
       },
       [](int n, auto, auto h, auto l, auto c, auto, double* const* out) {
         const double* in[] = {h, l, c};
         const double opt[] = {9, 3, 3};
         ti_stoch(n, in, opt, out);
       }},
      {"BB20", Range(TACalcBollinger, {20, 200, 200, 1}),
       [](int n, auto, auto, auto, auto c, auto, double* const* out) {
         TA_BBANDS(0, n - 1, c, 20, 2.0, 2.0, TA_MAType_SMA, &g_begin, &g_count, out[0], out[1], out[2]);
       },
       [](int n, auto, auto, auto, auto c, auto, double* const* out) {
         const double opt[] = {20, 2};
         ti_bbands(n, &c, opt, out);
       }},
      {"ATR14", Whole(TACalcATR, {14}),
       [](int n, auto, auto h, auto l, auto c, auto, double* const* out) { TA_ATR(0, n - 1, h, l, c, 14, &g_begin, &g_count, out[0]); },
       [](int n, auto, auto h, auto l, auto c, auto, double* const* out) {
         const double* in[] = {h, l, c};
         const double opt[] = {14};
         ti_atr(n, in, opt, out);
       }},
      {"OBV", Whole(TACalcOBV, {300}),
       [](int n, auto, auto, auto, auto c, auto v, double* const* out) { TA_OBV(0, n - 1, c, v, &g_begin, &g_count, out[0]); },
       [](int n, auto, auto, auto, auto c, auto v, double* const* out) {
         const double* in[] = {c, v};
         ti_obv(n, in, nullptr, out);
       }},
      {"ADX14", Whole(TACalcDMI, {14}),
       [](int n, auto, auto h, auto l, auto c, auto, double* const* out) { TA_ADX(0, n - 1, h, l, c, 14, &g_begin, &g_count, out[0]); },
       [](int n, auto, auto h, auto l, auto c, auto, double* const* out) {
         const double* in[] = {h, l, c};
         const double opt[] = {14};
         ti_adx(n, in, opt, out);
       }},
  };
}

// One shared kind over 1,000,000 bars: the chart's full pass (its rows prepared and computed, as
// FullPass does) and each library's over the same bars as arrays of doubles, interleaved in one
// loop so that all three see the same load. Counters: `ours_ms`, `talib_ms`, `tulip_ms` and
// `share`, the faster library's time over ours (goal 1.0: as fast as the faster of the two).
void BM_AgainstBaselines(benchmark::State& state, size_t kind) {
  using Clock = std::chrono::steady_clock;
  const int n = 1000000;
  CTABarSeries bars = MakeBars(n);
  std::vector<double> o(n), h(n), l(n), c(n), v(n);
  for (int i = 0; i < n; ++i) {
    const CTABar* bar = bars.GetAt(i);
    o[i] = bar->open;
    h[i] = bar->high;
    l[i] = bar->low;
    c[i] = bar->close;
    v[i] = bar->volume;
  }
  std::vector<std::vector<double>> outs(5, std::vector<double>(n));
  double* const outp[] = {outs[0].data(), outs[1].data(), outs[2].data(), outs[3].data(), outs[4].data()};
  const SharedKind k = SharedKinds()[kind];
  CTAOutputTable out;
  TAPrepareOutputRows(bars, out, 0, n);  // the table's rows made once, as a chart's are
  double ours = 0, talib = 0, tulip = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    TAPrepareOutputRows(bars, out, 0, n);
    benchmark::DoNotOptimize(k.ours(bars, out, 0, n));
    const auto t1 = Clock::now();
    k.talib(n, o.data(), h.data(), l.data(), c.data(), v.data(), outp);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    k.tulip(n, o.data(), h.data(), l.data(), c.data(), v.data(), outp);
    benchmark::ClobberMemory();
    const auto t3 = Clock::now();
    ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
    talib += std::chrono::duration<double, std::milli>(t2 - t1).count();
    tulip += std::chrono::duration<double, std::milli>(t3 - t2).count();
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / it;
  state.counters["talib_ms"] = talib / it;
  state.counters["tulip_ms"] = tulip / it;
  state.counters["share"] = ours > 0 ? std::min(talib, tulip) / ours : 0;
  state.counters["goal"] = 1.0;
}
#endif

// The kinds whose order of operations is fixed, each as a plain loop of the chart's own formula
// over arrays of doubles (the operations of TACalcDirect_test's direct computations, in the same
// order), writing only the lines a reader sees: the limit of the chart's full pass, which also
// writes each row's date, time and state lines.
struct LoopKind {
  const char* name;
  Calc ours;
  std::function<void(int n, const double* h, const double* l, const double* c, double* const* out)> loop;
};

std::vector<LoopKind> LoopKinds() {
  return {
      {"SMA20", Range(TACalcMA, {20, 0, 0}),
       [](int n, const double*, const double*, const double* c, double* const* out) {
         const int p = 20;
         double s = 0;
         for (int a = 0; a < n; ++a) {
           s = a == 0 ? c[0] : a < p ? s + c[a] : s + c[a] - c[a - p];
           out[0][a] = a >= p - 1 ? s / p : TA_NO_VALUE;
         }
       }},
      {"EMA20", Range(TACalcMA, {20, 1, 0}),
       [](int n, const double*, const double*, const double* c, double* const* out) {
         const int p = 20;
         for (int a = 0; a < p - 1 && a < n; ++a) out[0][a] = TA_NO_VALUE;
         double s = 0;
         for (int j = 0; j < p && j < n; ++j) s += c[j];
         double e = s / p;
         if (p - 1 < n) out[0][p - 1] = e;
         for (int a = p; a < n; ++a) out[0][a] = e = (2.0 * c[a] + (p - 1) * e) / (p + 1);
       }},
      {"RSI14", Whole(TACalcRSI, {14, 14}),
       [](int n, const double*, const double*, const double* c, double* const* out) {
         const int p = 14;
         double u = 0.0025 * c[p - 1], d = u;
         for (int i = 0; i < n; ++i) {
           if (i > 0) {
             const double change = c[i] - c[i - 1];
             u = u + ((change > 0 ? change : 0) - u) / p;
             d = d + ((change < 0 ? -change : 0) - d) / p;
           }
           out[0][i] = i >= p ? (u + d == 0 ? 0.0 : u / (u + d) * 100) : TA_NO_VALUE;
         }
       }},
      {"MACD", Range(TACalcMACD, {12, 26, 9}),
       [](int n, const double* h, const double* l, const double* c, double* const* out) {
         double f = 0, s = 0, g = 0;
         for (int a = 0; a < n; ++a) {
           const double x = (l[a] + 2.0 * c[a] + h[a]) * 0.25;
           double dif = 0;
           if (a == 0) {
             f = s = x;
             g = 0;
           } else {
             f = f + 2 * (x - f) / 13;
             s = s + 2 * (x - s) / 27;
             dif = f - s;
             g = g + 2 * (dif - g) / 10;
           }
           const bool shown = a >= 26;
           out[0][a] = shown ? dif : TA_NO_VALUE;
           out[1][a] = shown ? g : TA_NO_VALUE;
           out[2][a] = shown ? dif - g : TA_NO_VALUE;
         }
       }},
      {"BB20", Range(TACalcBollinger, {20, 200, 200, 1}),
       [](int n, const double*, const double*, const double* c, double* const* out) {
         const int p = 20;
         double s = 0;
         for (int i = 0; i < n; ++i) {
           s = i == 0 ? c[0] : i < p ? s + c[i] : s + c[i] - c[i - p];
           if (i < p - 1) {
             out[0][i] = out[1][i] = out[2][i] = TA_NO_VALUE;
             continue;
           }
           const double m = s / p;
           double sq = 0;
           for (int j = i; j > i - p; --j) sq += (c[j] - m) * (c[j] - m);
           const double sigma = std::sqrt(sq / p);
           out[0][i] = m + sigma * 2.0 * 1;
           out[1][i] = m;
           out[2][i] = m - sigma * 2.0 * 1;
         }
       }},
      // The chart's ATR is the plain mean of the last n true ranges (not the libraries' Wilder
      // smoothing): the running sum of the ranges, each range kept (in the second array) to be
      // taken off n bars later, over n.
      {"ATR14", Whole(TACalcATR, {14}),
       [](int n, const double* h, const double* l, const double* c, double* const* out) {
         const int p = 14;
         double* tr = out[1];
         double s = 0;
         for (int i = 0; i < n; ++i) {
           double range = h[i] - l[i];
           if (i > 0) range = std::max({range, std::fabs(c[i - 1] - h[i]), std::fabs(c[i - 1] - l[i])});
           tr[i] = range;
           s += i < p ? range : range - tr[i - p];
           out[0][i] = i >= p - 1 ? s / p : TA_NO_VALUE;
         }
       }},
  };
}

// One fixed-order kind over 1,000,000 bars: the chart's full pass (rows prepared and computed)
// and the plain loop of its formula, interleaved in one loop. Counters `ours_ms`, `loop_ms` and
// `loop_share` (the loop's time over ours; goal 0.9).
void BM_AgainstPlainLoop(benchmark::State& state, size_t kind) {
  using Clock = std::chrono::steady_clock;
  const int n = 1000000;
  CTABarSeries bars = MakeBars(n);
  std::vector<double> h(n), l(n), c(n);
  for (int i = 0; i < n; ++i) {
    const CTABar* bar = bars.GetAt(i);
    h[i] = bar->high;
    l[i] = bar->low;
    c[i] = bar->close;
  }
  std::vector<std::vector<double>> outs(3, std::vector<double>(n));
  double* const outp[] = {outs[0].data(), outs[1].data(), outs[2].data()};
  const LoopKind k = LoopKinds()[kind];
  CTAOutputTable out;
  TAPrepareOutputRows(bars, out, 0, n);
  double ours = 0, loop = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    TAPrepareOutputRows(bars, out, 0, n);
    benchmark::DoNotOptimize(k.ours(bars, out, 0, n));
    const auto t1 = Clock::now();
    k.loop(n, h.data(), l.data(), c.data(), outp);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
    loop += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  // The loop computes what the chart's first line holds, bit for bit (a check of the baseline).
  const CTAOutputLine* last = out.GetAt(n - 1);
  if (last && last->GetValue(0) != outs[0][static_cast<size_t>(n - 1)]) state.SkipWithError("the loop's value differs");
  const double it = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / it;
  state.counters["loop_ms"] = loop / it;
  state.counters["loop_share"] = ours > 0 ? loop / ours : 0;
  state.counters["goal"] = 0.9;
}

int Register() {
#if GOX_HAVE_BASELINES
  TA_Initialize();
  const std::vector<SharedKind> shared = SharedKinds();
  for (size_t i = 0; i < shared.size(); ++i)
    benchmark::RegisterBenchmark((std::string("AgainstBaselines/") + shared[i].name).c_str(), BM_AgainstBaselines, i)
        ->Unit(benchmark::kMillisecond);
  benchmark::AddCustomContext("baselines", "TA-Lib and Tulip Indicators");
#else
  benchmark::AddCustomContext("baselines",
                              "not built (configure with -DGOX_BENCH_BASELINES=ON): TA-Lib and Tulip rows left out");
#endif
  const std::vector<LoopKind> loops = LoopKinds();
  for (size_t i = 0; i < loops.size(); ++i)
    benchmark::RegisterBenchmark((std::string("AgainstPlainLoop/") + loops[i].name).c_str(), BM_AgainstPlainLoop, i)
        ->Unit(benchmark::kMillisecond);
  for (size_t i = 0; i < Catalogue().size(); ++i) {
    benchmark::RegisterBenchmark((std::string("FullPass/") + Catalogue()[i].name).c_str(), BM_FullPass, i)
        ->Arg(300)
        ->Arg(2500)
        ->Arg(1000000)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("RealtimeStep/100indicators", BM_RealtimeStep)
      ->Arg(0)
      ->Arg(1)
      ->Unit(benchmark::kMicrosecond);
  return 0;
}

const int registered = Register();

}  // namespace

BENCHMARK_MAIN();
