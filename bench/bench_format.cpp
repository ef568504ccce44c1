// Quote-cell text: the formatters run for every painted cell, so a full screen of quote lists
// repainting at once is millions of calls. Each benchmark iteration formats one million cells
// drawn from a mix of symbol types (stocks, indices, futures, Hong Kong and China symbols,
// volume fields in K/M form) and reports the time per cell.
#include <benchmark/benchmark.h>

#include <vector>

#include "miratholm/common/text/NumberText.h"
#include "miratholm/common/text/QuoteValueText.h"

namespace {

struct Cell {
  int symbolType, subType, fieldId, reference, unit, flag;
  double value;
};

// A deterministic mix, roughly as a quote page shows it: mostly stock prices and volumes, then
// indices, futures, Hong Kong and China symbols.
std::vector<Cell> MakeCells() {
  const Cell kinds[] = {
      {1, 1, 48, 1000, 100, 0, 58500},     {1, 1, 52, 1000, 1, 0, 35210},      {1, 1, 79, 1000, 100, 0, -125},
      {2, 1, 48, 0, 100, 0, 2245367},      {2, 1, 40, 0, 1, 0, 3.1e8},         {2, 1, 48, 0, 100, 1, 45},
      {3, 1, 51, 120000, 1, 0, 777},       {6, 2, 48, 1, 1, 0, 22450},         {9, 1, 48, 1, 10, 0, 1325},
      {15, 1, 52, 2000, 1000000, 0, 5e6},  {15, 3, 52, 0, 1, 0, 3.2e9},        {16, 2, 52, 0, 1, 0, 1.25e7},
      {16, 1, 48, 0, 1000, 0, 356},        {16, 5, 22, 0, 1000, 0, 4.5e6},     {17, 1, 48, 0, 1, 0, 99},
      {31, 1, 52, 0, 1, 0, 7.5e9},         {1, 1, 48, 1000, 100, 0, -2147483648.0},
  };
  std::vector<Cell> cells;
  for (int i = 0; i < 4096; ++i) {
    Cell c = kinds[(i * 7) % (sizeof(kinds) / sizeof(kinds[0]))];
    if (c.value != kNoValueDouble) c.value += (i % 97) * 3;
    cells.push_back(c);
  }
  return cells;
}

constexpr int kCellsPerIteration = 1000000;

void BM_FormatQuoteCells(benchmark::State& state) {
  const std::vector<Cell> cells = MakeCells();
  const CString id = "2330.TW";
  CString out;
  double number = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCellsPerIteration; ++i) {
      const Cell& c = cells[static_cast<size_t>(i) & 4095];
      FormatQuoteFieldValue(id, c.symbolType, c.subType, &out, c.value, c.fieldId, c.reference, c.unit, &number,
                            c.flag);
      benchmark::DoNotOptimize(out.GetString());
    }
  }
  state.SetItemsProcessed(state.iterations() * kCellsPerIteration);
  state.counters["per_cell"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCellsPerIteration,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FormatQuoteCells)->Unit(benchmark::kMillisecond);

void BM_FormatChartVolumeLabels(benchmark::State& state) {
  const std::vector<Cell> cells = MakeCells();
  const CString id = "2330.TW";
  CString out;
  for (auto _ : state) {
    for (int i = 0; i < kCellsPerIteration; ++i) {
      const Cell& c = cells[static_cast<size_t>(i) & 4095];
      FormatChartVolumeValue(id, c.symbolType, c.subType, &out, c.value, c.fieldId, c.reference, c.unit);
      benchmark::DoNotOptimize(out.GetString());
    }
  }
  state.SetItemsProcessed(state.iterations() * kCellsPerIteration);
  state.counters["per_cell"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCellsPerIteration,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FormatChartVolumeLabels)->Unit(benchmark::kMillisecond);

// The compact K/M text alone, the most common volume form.
void BM_FormatNumberKM(benchmark::State& state) {
  CString out;
  double v = 1234;
  for (auto _ : state) {
    FormatNumberKM(v, &out, FALSE);
    benchmark::DoNotOptimize(out.GetString());
    v = v < 1e9 ? v * 1.37 : 1234;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatNumberKM);

}  // namespace

BENCHMARK_MAIN();
