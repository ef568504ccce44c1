// The industry rank of the tick pane over 1,800 stocks in 30 industries, refreshed as once a
// second: every member's value moves, the members are ranked within their industries (ties by
// symbol), the industries by their means; against a plain std::sort of the same 1,800 values in
// the same run. The counter core_pct_at_1hz is the share of a core one refresh a second takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "miratholm/tick/rank/RankOrder.h"

namespace {

constexpr int kStocks = 1800, kIndustries = 30;

std::vector<RankIndustry> MakeIndustries() {
  std::vector<RankIndustry> out(kIndustries);
  std::mt19937 rng(61);
  std::uniform_int_distribution<int> pct(-1000, 1000);
  for (int i = 0; i < kIndustries; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "%02d", i + 1);
    out[static_cast<size_t>(i)].code = code;
  }
  for (int s = 0; s < kStocks; ++s) {
    char id[24];
    std::snprintf(id, sizeof id, "%04d.TW", 1000 + s);
    // Changes in hundredths of a percent; many ties, as on a quiet market.
    out[static_cast<size_t>(s % kIndustries)].members.push_back(RankEntry{id, pct(rng) / 10 * 10});
  }
  return out;
}

// Every value moves a little between two refreshes.
void Move(std::vector<RankIndustry>& inds, std::mt19937& rng) {
  std::uniform_int_distribution<int> step(-20, 20);
  for (RankIndustry& ind : inds)
    for (RankEntry& m : ind.members) m.value += step(rng);
}

void BM_IndustryRankRefresh(benchmark::State& state) {
  std::vector<RankIndustry> base = MakeIndustries();
  std::mt19937 rng(7);
  for (auto _ : state) {
    state.PauseTiming();
    Move(base, rng);
    std::vector<RankIndustry> inds = base;
    state.ResumeTiming();
    RankIndustries(inds);
    benchmark::DoNotOptimize(inds.front().value);
  }
  state.counters["core_pct_at_1hz"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IndustryRankRefresh)->Unit(benchmark::kMicrosecond);

void BM_PlainSortOfTheSameValues(benchmark::State& state) {
  std::vector<RankIndustry> base = MakeIndustries();
  std::mt19937 rng(7);
  for (auto _ : state) {
    state.PauseTiming();
    Move(base, rng);
    std::vector<long> values;
    values.reserve(kStocks);
    for (const RankIndustry& ind : base)
      for (const RankEntry& m : ind.members) values.push_back(m.value);
    state.ResumeTiming();
    std::sort(values.begin(), values.end());
    benchmark::DoNotOptimize(values.front());
  }
  state.counters["core_pct_at_1hz"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainSortOfTheSameValues)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
