// Indicator calculations: every kind's full pass over 10 years of daily bars (2,500), a day of
// 1-minute bars (300) and 1,000,000 daily bars, reported as bars per second on one thread; and
// the realtime step of a chart, the newest bar changed and recomputed for 100 indicators; and the
// kinds TA-Lib and Tulip Indicators share with the chart, each against both libraries on the same
// 1,000,000 bars in the same run, where the build has them (GOX_BENCH_BASELINES).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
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

// The bars as the libraries and the plain loops take them: arrays of doubles, and the weighted
// price (L + 2C + H) / 4 the chart's MACD reads.
struct Arrays {
  int n = 0;
  std::vector<double> o, h, l, c, v, w;
};

Arrays ArraysOf(const CTABarSeries& bars) {
  Arrays a;
  a.n = bars.GetCount();
  for (std::vector<double>* x : {&a.o, &a.h, &a.l, &a.c, &a.v, &a.w}) x->resize(static_cast<size_t>(a.n));
  for (int i = 0; i < a.n; ++i) {
    const CTABar* bar = bars.GetAt(i);
    a.o[i] = bar->open;
    a.h[i] = bar->high;
    a.l[i] = bar->low;
    a.c[i] = bar->close;
    a.v[i] = bar->volume;
    a.w[i] = TAGetPrice(bar, 4);
  }
  return a;
}

#if GOX_HAVE_BASELINES
// Whether `got[j]` (bar j + begin) equals line `line` of our rows from bar `from` on, each value
// within 1e-12 of the largest the line holds over those bars (a difference of two averages,
// MACD's, is small beside the prices it is made of); the first bar that differs in `why`.
bool SameValues(const CTAOutputTable& ours, unsigned line, const double* got, int begin, int from, int n,
                std::string* why) {
  double scale = 0;
  for (int i = from; i < n; ++i)
    if (TAHasValue(ours.ValueAt(i, line))) scale = std::max(scale, std::fabs(ours.ValueAt(i, line)));
  for (int i = from; i < n; ++i) {
    const double a = ours.ValueAt(i, line), b = got[i - begin];
    if (a == b || (TAHasValue(a) && TAHasValue(b) && std::fabs(a - b) <= 1e-12 * scale)) continue;
    *why = "bar " + std::to_string(i) + " line " + std::to_string(line) + ": ours " + std::to_string(a) + ", theirs " +
           std::to_string(b);
    return false;
  }
  return true;
}
#endif

// One peer's computation of a kind: `run` fills its output arrays (element j of each is bar
// j + begin, which it gives back); the arrays' lines of ours in `lines`; the values agree from
// bar `from` on (before it their start differs: a seed that the averages forget). `other`, when
// set, says that the peer computes another quantity: it is timed, never counted in the share.
struct Peer {
  std::function<int(const Arrays&, double* const* out)> run;
  std::vector<unsigned> lines;
  int from = 0;
  const char* other = nullptr;
};

struct SharedKind {
  const char* name;
  Calc ours;
  Peer talib, tulip;
};

#if GOX_HAVE_BASELINES
int g_count = 0;  // TA-Lib's output length (read by no one)

// A peer computing what ours does on the same bars, its lines compared from bar `from`.
Peer Same(std::function<int(const Arrays&, double* const*)> run, std::vector<unsigned> lines, int from) {
  return {std::move(run), std::move(lines), from, nullptr};
}
Peer Other(std::function<int(const Arrays&, double* const*)> run, const char* what) {
  return {std::move(run), {}, 0, what};
}

std::vector<SharedKind> SharedKinds() {
  return {
      {"SMA20", Range(TACalcMA, {20, 0, 0}),
       Same([](const Arrays& a, double* const* out) {
              int begin = 0;
              TA_SMA(0, a.n - 1, a.c.data(), 20, &begin, &g_count, out[0]);
              return begin;
            }, {0}, 19),
       Same([](const Arrays& a, double* const* out) {
              const double opt[] = {20};
              const double* in[] = {a.c.data()};
              ti_sma(a.n, in, opt, out);
              return ti_sma_start(opt);
            }, {0}, 19)},
      // TA-Lib starts from the first window's mean, as ours does; Tulip from the first close.
      {"EMA20", Range(TACalcMA, {20, 1, 0}),
       Same([](const Arrays& a, double* const* out) {
              int begin = 0;
              TA_EMA(0, a.n - 1, a.c.data(), 20, &begin, &g_count, out[0]);
              return begin;
            }, {0}, 19),
       Same([](const Arrays& a, double* const* out) {
              const double opt[] = {20};
              const double* in[] = {a.c.data()};
              ti_ema(a.n, in, opt, out);
              return ti_ema_start(opt);
            }, {0}, 1000)},
      // Wilder's averages of the rises and falls, from the first 14 changes' means (ours from a
      // fixed share of the 14th close).
      {"RSI14", Whole(TACalcRSI, {14, 14}),
       Same([](const Arrays& a, double* const* out) {
              int begin = 0;
              TA_RSI(0, a.n - 1, a.c.data(), 14, &begin, &g_count, out[0]);
              return begin;
            }, {0}, 2000),
       Same([](const Arrays& a, double* const* out) {
              const double opt[] = {14};
              const double* in[] = {a.c.data()};
              ti_rsi(a.n, in, opt, out);
              return ti_rsi_start(opt);
            }, {0}, 2000)},
      // On the weighted price the chart's MACD reads. Tulip takes 0.15 and 0.075 for 12 and 26.
      {"MACD", Range(TACalcMACD, {12, 26, 9}),
       Same([](const Arrays& a, double* const* out) {
              int begin = 0;
              TA_MACD(0, a.n - 1, a.w.data(), 12, 26, 9, &begin, &g_count, out[0], out[1], out[2]);
              return begin;
            }, {0, 1, 2}, 2000),
       Other([](const Arrays& a, double* const* out) {
               const double opt[] = {12, 26, 9};
               const double* in[] = {a.w.data()};
               ti_macd(a.n, in, opt, out);
               return ti_macd_start(opt);
             }, "fixed weights 0.15 and 0.075")},
      // K and D are exponential averages of 5 (a third of the new value) of RSV and K.
      {"KD9", Range(TACalcKD, {9}),
       Same([](const Arrays& a, double* const* out) {
              int begin = 0;
              TA_STOCH(0, a.n - 1, a.h.data(), a.l.data(), a.c.data(), 9, 5, TA_MAType_EMA, 5, TA_MAType_EMA, &begin,
                       &g_count, out[0], out[1]);
              return begin;
            }, {0, 1}, 200),
       Other([](const Arrays& a, double* const* out) {
               const double* in[] = {a.h.data(), a.l.data(), a.c.data()};
               const double opt[] = {9, 3, 3};
               ti_stoch(a.n, in, opt, out);
               return ti_stoch_start(opt);
             }, "simple averages of 3")},
      {"BB20", Range(TACalcBollinger, {20, 200, 200, 1}),
       Same([](const Arrays& a, double* const* out) {
              int begin = 0;
              TA_BBANDS(0, a.n - 1, a.c.data(), 20, 2.0, 2.0, TA_MAType_SMA, &begin, &g_count, out[0], out[1], out[2]);
              return begin;
            }, {0, 1, 2}, 19),
       Same([](const Arrays& a, double* const* out) {
              const double opt[] = {20, 2};
              const double* in[] = {a.c.data()};
              // Tulip's lines are lower, middle, upper.
              double* const lines[] = {out[2], out[1], out[0]};
              ti_bbands(a.n, in, opt, lines);
              return ti_bbands_start(opt);
            }, {0, 1, 2}, 19)},
      // The chart's ATR is the mean of the last 14 true ranges: each library's true range and its
      // simple average (their own ATR smooths as Wilder). Their first range needs a close before.
      {"ATR14", Whole(TACalcATR, {14}),
       Same([](const Arrays& a, double* const* out) {
              int begin = 0, sbegin = 0;
              TA_TRANGE(0, a.n - 1, a.h.data(), a.l.data(), a.c.data(), &begin, &g_count, out[1]);
              TA_SMA(0, g_count - 1, out[1], 14, &sbegin, &g_count, out[0]);
              return begin + sbegin;
            }, {0}, 14),
       Same([](const Arrays& a, double* const* out) {
              const double* in[] = {a.h.data(), a.l.data(), a.c.data()};
              ti_tr(a.n, in, nullptr, &out[1]);
              const double opt[] = {14};
              const double* tr[] = {out[1] + 1};
              ti_sma(a.n - 1, tr, opt, out);
              return 1 + ti_sma_start(opt);
            }, {0}, 14)},
      // The running balance from 0 (TA-Lib's starts from the first bar's volume).
      {"OBV", Whole(TACalcOBV, {0}),
       Other([](const Arrays& a, double* const* out) {
               int begin = 0;
               TA_OBV(0, a.n - 1, a.c.data(), a.v.data(), &begin, &g_count, out[0]);
               return begin;
             }, "a balance from the first volume"),
       Same([](const Arrays& a, double* const* out) {
              const double* in[] = {a.c.data(), a.v.data()};
              ti_obv(a.n, in, nullptr, out);
              return ti_obv_start(nullptr);
            }, {0}, 0)},
      // The chart's DMI smooths in single precision from fixed seeds.
      {"ADX14", Whole(TACalcDMI, {14}),
       Other([](const Arrays& a, double* const* out) {
               int begin = 0;
               TA_ADX(0, a.n - 1, a.h.data(), a.l.data(), a.c.data(), 14, &begin, &g_count, out[0]);
               return begin;
             }, "Wilder's smoothing in double precision"),
       Other([](const Arrays& a, double* const* out) {
               const double* in[] = {a.h.data(), a.l.data(), a.c.data()};
               const double opt[] = {14};
               ti_adx(a.n, in, opt, out);
               return ti_adx_start(opt);
             }, "Wilder's smoothing in double precision")},
  };
}

// One shared kind over 1,000,000 bars: the chart's full pass (its rows prepared and computed, as
// FullPass does) and each library's over the same bars as arrays of doubles, interleaved in one
// loop so that all three see the same load. A library's values are compared with ours first
// (SameValues): one that differs fails the benchmark, one that computes another quantity is
// timed and named in `talib_other` or `tulip_other` (1) and left out of the share. Counters:
// `ours_ms`, `talib_ms`, `tulip_ms` and `share`, the faster comparable library's time over ours
// (goal 1.0: as fast as the faster of the two; 0 when neither computes our values).
void BM_AgainstBaselines(benchmark::State& state, size_t kind) {
  using Clock = std::chrono::steady_clock;
  const int n = 1000000;
  CTABarSeries bars = MakeBars(n);
  const Arrays a = ArraysOf(bars);
  std::vector<std::vector<double>> outs(5, std::vector<double>(n));
  const SharedKind k = SharedKinds()[kind];
  CTAOutputTable out;
  TAPrepareOutputRows(bars, out, 0, n);  // the table's rows made once, as a chart's are
  k.ours(bars, out, 0, n);
  const Peer* peers[] = {&k.talib, &k.tulip};
  const char* names[] = {"TA-Lib", "Tulip"};
  for (int p = 0; p < 2; ++p) {
    if (peers[p]->other) continue;
    double* outp[] = {outs[0].data(), outs[1].data(), outs[2].data(), outs[3].data(), outs[4].data()};
    const int begin = peers[p]->run(a, outp);
    std::string why;
    for (unsigned j = 0; j < peers[p]->lines.size(); ++j)
      if (!SameValues(out, peers[p]->lines[j], outp[j], begin, peers[p]->from, n, &why)) {
        state.SkipWithError((std::string(names[p]) + "'s values differ from ours: " + why).c_str());
        return;
      }
  }
  double ours = 0, times[2] = {0, 0};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    TAPrepareOutputRows(bars, out, 0, n);
    benchmark::DoNotOptimize(k.ours(bars, out, 0, n));
    ours += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    for (int p = 0; p < 2; ++p) {
      double* outp[] = {outs[0].data(), outs[1].data(), outs[2].data(), outs[3].data(), outs[4].data()};
      const auto t1 = Clock::now();
      benchmark::DoNotOptimize(peers[p]->run(a, outp));
      benchmark::ClobberMemory();
      times[p] += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    }
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / it;
  state.counters["talib_ms"] = times[0] / it;
  state.counters["tulip_ms"] = times[1] / it;
  state.counters["talib_other"] = k.talib.other ? 1 : 0;
  state.counters["tulip_other"] = k.tulip.other ? 1 : 0;
  double best = 0;
  for (int p = 0; p < 2; ++p)
    if (!peers[p]->other && (best == 0 || times[p] < best)) best = times[p];
  state.counters["share"] = ours > 0 ? best / ours : 0;
  state.counters["talib_share"] = ours > 0 ? times[0] / ours : 0;
  state.counters["goal"] = 1.0;
  std::string label;
  for (int p = 0; p < 2; ++p)
    if (peers[p]->other) label += std::string(label.empty() ? "" : "; ") + names[p] + ": " + peers[p]->other;
  if (!label.empty()) state.SetLabel(label);
}
#endif

// The plain loop of each kind whose values are fixed: the fastest loop over arrays of doubles that
// computes the values the chart's lines hold (each average's weights made once, Bollinger's
// deviation from the windows' integer sums), writing only the lines a reader sees: the limit of
// the chart's full pass, which also writes each row's state lines and marks.
struct LoopKind {
  const char* name;
  Calc ours;
  std::vector<unsigned> lines;  // our lines the loop's arrays hold, in order
  std::function<void(const Arrays& a, double* const* out)> loop;
};

std::vector<LoopKind> LoopKinds() {
  return {
      {"SMA20", Range(TACalcMA, {20, 0, 0}), {0},
       [](const Arrays& x, double* const* out) {
         const int p = 20, n = x.n;
         const double* c = x.c.data();
         double s = 0;
         for (int a = 0; a < n; ++a) {
           s = a == 0 ? c[0] : a < p ? s + c[a] : s + c[a] - c[a - p];
           out[0][a] = a >= p - 1 ? s / p : TA_NO_VALUE;
         }
       }},
      {"EMA20", Range(TACalcMA, {20, 1, 0}), {0},
       [](const Arrays& x, double* const* out) {
         const int p = 20, n = x.n;
         const double* c = x.c.data();
         const double keep = (p - 1.0) / (p + 1.0), take = 2.0 / (p + 1.0);
         for (int a = 0; a < p - 1 && a < n; ++a) out[0][a] = TA_NO_VALUE;
         double s = 0;
         for (int j = 0; j < p && j < n; ++j) s += c[j];
         double e = s / p;
         if (p - 1 < n) out[0][p - 1] = e;
         for (int a = p; a < n; ++a) out[0][a] = e = keep * e + take * c[a];
       }},
      {"RSI14", Whole(TACalcRSI, {14, 14}), {0},
       [](const Arrays& x, double* const* out) {
         const int p = 14, n = x.n;
         const double* c = x.c.data();
         const double keep = (p - 1.0) / p, take = 1.0 / p;
         double u = 0.0025 * c[p - 1], d = u;
         for (int i = 0; i < p && i < n; ++i) out[0][i] = TA_NO_VALUE;
         for (int i = 1; i < n; ++i) {
           // The rise and the fall picked without a branch (the sign of a change is random).
           const int64_t change = static_cast<int64_t>(c[i]) - static_cast<int64_t>(c[i - 1]);
           u = keep * u + take * static_cast<double>(std::max<int64_t>(change, 0));
           d = keep * d + take * static_cast<double>(std::max<int64_t>(-change, 0));
           if (i >= p) out[0][i] = u + d == 0 ? 0.0 : u / (u + d) * 100;
         }
       }},
      {"MACD", Range(TACalcMACD, {12, 26, 9}), {0, 1, 2},
       [](const Arrays& x, double* const* out) {
         const int n = x.n;
         const double *h = x.h.data(), *l = x.l.data(), *c = x.c.data();
         const double kf = 11.0 / 13.0, tf = 2.0 / 13.0, ks = 25.0 / 27.0, ts = 2.0 / 27.0, kg = 8.0 / 10.0,
                      tg = 2.0 / 10.0;
         // The weighted price (L + 2C + H) / 4 of each bar, as the chart reads it.
         const auto price = [&](int a) { return ((l[a] + c[a]) + (c[a] + h[a])) * 0.25; };
         double f = price(0), s = f, g = 0;
         for (int a = 0; a < 26 && a < n; ++a) out[0][a] = out[1][a] = out[2][a] = TA_NO_VALUE;
         for (int a = 1; a < n; ++a) {
           const double w = price(a);
           f = kf * f + tf * w;
           s = ks * s + ts * w;
           const double dif = f - s;
           g = kg * g + tg * dif;
           if (a >= 26) {
             out[0][a] = dif;
             out[1][a] = g;
             out[2][a] = dif - g;
           }
         }
       }},
      {"KD9", Range(TACalcKD, {9}), {0, 1},
       [](const Arrays& x, double* const* out) {
         const int p = 9, n = x.n;
         const double *h = x.h.data(), *l = x.l.data(), *c = x.c.data();
         // K = (2K' + RSV) / 3 and D = (K + 2D') / 3 (a third rounded), 2K and 2D carried: a
         // sum times two thirds is exactly twice the sum times a third.
         const double third = 1.0 / 3.0, twoThirds = 2 * third;
         double k2 = 100, d2 = 100;
         for (int a = 0; a < p - 2 && a < n; ++a) out[0][a] = out[1][a] = TA_NO_VALUE;
         for (int a = 0; a < n; ++a) {
           double rsv = 50;
           if (a >= p - 1) {
             double hi = h[a], lo = l[a];
             for (int j = a - p + 1; j < a; ++j) {
               hi = std::max(hi, h[j]);
               lo = std::min(lo, l[j]);
             }
             if (hi != lo) rsv = (c[a] - lo) / (hi - lo) * 100;
           }
           if (a < p - 1) k2 = d2 = 100;
           const double sk = k2 + rsv;
           const double k = sk * third;
           k2 = sk * twoThirds;
           const double sd = k + d2;
           const double d = sd * third;
           d2 = sd * twoThirds;
           if (a >= p - 2) {
             out[0][a] = k;
             out[1][a] = d;
           }
         }
       }},
      {"BB20", Range(TACalcBollinger, {20, 200, 200, 1}), {0, 1, 2},
       [](const Arrays& x, double* const* out) {
         const int p = 20, n = x.n;
         const double* c = x.c.data();
         const double perBar = 1.0 / p;
         int64_t sx = 0, sxx = 0;
         for (int i = 0; i < n; ++i) {
           const int64_t in = static_cast<int64_t>(c[i]);
           sx += in;
           sxx += in * in;
           if (i >= p) {
             const int64_t gone = static_cast<int64_t>(c[i - p]);
             sx -= gone;
             sxx -= gone * gone;
           }
           if (i < p - 1) {
             out[0][i] = out[1][i] = out[2][i] = TA_NO_VALUE;
             continue;
           }
           const double m = static_cast<double>(sx) / p;
           const double sigma = std::sqrt(static_cast<double>(p * sxx - sx * sx)) * perBar;
           out[0][i] = m + sigma * 2.0 * 1;
           out[1][i] = m;
           out[2][i] = m - sigma * 2.0 * 1;
         }
       }},
      // The chart's ATR is the plain mean of the last n true ranges (not the libraries' Wilder
      // smoothing): the running sum of the ranges, each range kept (in the fourth array) to be
      // taken off n bars later, over n.
      {"ATR14", Whole(TACalcATR, {14}), {0},
       [](const Arrays& x, double* const* out) {
         const int p = 14, n = x.n;
         const double *h = x.h.data(), *l = x.l.data(), *c = x.c.data();
         double* tr = out[3];
         double s = 0;
         for (int i = 0; i < n; ++i) {
           double range = h[i] - l[i];
           if (i > 0) range = std::max({range, std::fabs(c[i - 1] - h[i]), std::fabs(c[i - 1] - l[i])});
           tr[i] = range;
           s += i < p ? range : range - tr[i - p];
           out[0][i] = i >= p - 1 ? s / p : TA_NO_VALUE;
         }
       }},
      // The balance and the two lines of zeros beside it.
      {"OBV", Whole(TACalcOBV, {0}), {0, 1, 2},
       [](const Arrays& x, double* const* out) {
         const int n = x.n;
         const double *c = x.c.data(), *v = x.v.data();
         double m = 0;
         out[0][0] = 0.0;
         out[1][0] = out[2][0] = TA_NO_VALUE;
         for (int i = 1; i < n; ++i) {
           // The volume times the sign of the change (no branch on it): +v, -v or +0.
           m += v[i] * static_cast<double>((c[i] > c[i - 1]) - (c[i] < c[i - 1]));
           out[0][i] = m;
           out[1][i] = out[2][i] = 0.0;
         }
       }},
  };
}

// Whether `got[i]` equals line `line` of our rows on every bar, bit for bit; the first bar that
// differs in `why`.
bool SameBits(const CTAOutputTable& ours, unsigned line, const double* got, int n, std::string* why) {
  for (int i = 0; i < n; ++i) {
    const double a = ours.ValueAt(i, line), b = got[i];
    if (std::memcmp(&a, &b, sizeof a) == 0) continue;
    char text[160];
    std::snprintf(text, sizeof text, "bar %d line %u: ours %.17g, the loop's %.17g", i, line, a, b);
    *why = text;
    return false;
  }
  return true;
}

// One kind over 1,000,000 bars: the chart's full pass (rows prepared and computed) and the plain
// loop that computes its values, interleaved in one loop, the loop's values first checked against
// ours (every bar of every line it holds, bit for bit; a loop that differs fails the benchmark).
// Counters `ours_ms`, `loop_ms` and `loop_share` (the loop's time over ours; goal 0.9).
void BM_AgainstPlainLoop(benchmark::State& state, size_t kind) {
  using Clock = std::chrono::steady_clock;
  const int n = 1000000;
  CTABarSeries bars = MakeBars(n);
  const Arrays a = ArraysOf(bars);
  std::vector<std::vector<double>> outs(4, std::vector<double>(n));
  double* const outp[] = {outs[0].data(), outs[1].data(), outs[2].data(), outs[3].data()};
  const LoopKind k = LoopKinds()[kind];
  CTAOutputTable out;
  TAPrepareOutputRows(bars, out, 0, n);
  k.ours(bars, out, 0, n);
  k.loop(a, outp);
  for (size_t j = 0; j < k.lines.size(); ++j) {
    std::string why;
    if (!SameBits(out, k.lines[j], outp[j], n, &why)) {
      state.SkipWithError(("the loop's values differ from ours: " + why).c_str());
      return;
    }
  }
  double ours = 0, loop = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    TAPrepareOutputRows(bars, out, 0, n);
    benchmark::DoNotOptimize(k.ours(bars, out, 0, n));
    const auto t1 = Clock::now();
    k.loop(a, outp);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
    loop += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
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
