// The alert grid's rows under a busy alert day: 5,000 alerts held and 100 new ones a second,
// each second's rows taken three times (the grid's 300 ms repaint), in list mode 0 (newest
// first) and list mode 1 sorted by price; against inserting the same alerts into a vector kept
// sorted by price, in the same run. One iteration is one second of alerts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "miratholm/panes/signals/AlertGridRows.h"

namespace {

constexpr int kHeld = 5000;
constexpr int kPerSecond = 100;
constexpr int kSymbols = 1700;

AlertItemPtr MakeAlert(int i) {
  auto a = std::make_shared<KelvoSymbolAlertCenterDataItem>();
  a->symbol.Format("%04d.TW", 1000 + i % kSymbols);
  a->sensorId = i % 3 == 0 ? "AL000001.TW" : "AL000003.TW";
  a->sensorName = i % 3 == 0 ? "high" : "burst";
  a->side = 1 + i % 2;
  a->price = 10.0 + (i * 7919 % 100000) / 100.0;
  a->triggerDate = 20261219;
  a->triggerTime = 90000 + i % 40000;
  a->sequence = i;
  return a;
}

void AlertGridRows(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  CAlertGridRows rows;
  for (int i = 0; i < kHeld; ++i) rows.Add(MakeAlert(i));
  rows.SetListMode(mode);
  if (mode == 1) rows.SetSort(kAlertFieldPrice, 1);
  int next = kHeld;
  size_t shown = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPerSecond; ++i) rows.Add(MakeAlert(next++));
    for (int r = 0; r < 3; ++r) shown += rows.GetRows().size();
  }
  benchmark::DoNotOptimize(shown);
  state.SetLabel(mode == 0 ? "list mode 0" : "list mode 1 by price");
}
BENCHMARK(AlertGridRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void SortedArrayInsert(benchmark::State& state) {
  std::vector<AlertItemPtr> sorted;
  auto byPrice = [](const AlertItemPtr& a, const AlertItemPtr& b) { return a->price > b->price; };
  for (int i = 0; i < kHeld; ++i) sorted.push_back(MakeAlert(i));
  std::sort(sorted.begin(), sorted.end(), byPrice);
  int next = kHeld;
  for (auto _ : state) {
    for (int i = 0; i < kPerSecond; ++i) {
      AlertItemPtr a = MakeAlert(next++);
      sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), a, byPrice), a);
    }
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetLabel("baseline");
}
BENCHMARK(SortedArrayInsert)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
