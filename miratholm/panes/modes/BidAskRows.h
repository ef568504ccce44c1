// The statistics rows of the bid/ask pane: for one symbol, rows of a time and twelve values
// taken from the statistics fields of its ticks, summed over the data kinds that the settings'
// data type selects and sampled at the chosen frequency (101 each minute, 105 every five
// minutes, 115 every tick). UI thread only.
#pragma once
#include <array>
#include <vector>

class CStockKey;

namespace bidask {

constexpr int kNoValue = static_cast<int>(0x80000000u);
constexpr int kColumns = 13;
using Row = std::array<int, kColumns>;

// The data kinds of a data type: each non-zero decimal digit, the units digit giving kind 6, the
// tens kind 5, and so on; data type 0 gives {0}.
std::vector<int> KindsOfDataType(int dataType);
// The tick series a data kind reads.
int TickKindOf(int dataKind);

struct Rows {
  std::vector<int> kinds{0};
  bool fallback = false;
  int freq = 105;
  int upDownLimit = 1;
  std::vector<Row> rows;

  // The series a data kind is read from: series 2 (the symbol's deals) for every kind while the
  // rows fall back and kind 0 is among the kinds, else the kind's own.
  int SeriesOf(int dataKind) const;
  // The smallest current tick index over the kinds' series.
  int TickCount(CStockKey* key) const;
  // All rows from the key's ticks (falling back when the kinds' series have none).
  void Rebuild(CStockKey* key);
  // The rows of the ticks from the last row's time on (the newest and any that closed since the
  // last notice), placed as the sampling says.
  void AppendNewest(CStockKey* key);
  // A row for tick i; FALSE for a tick without time.
  bool BuildRow(CStockKey* key, int i, Row* out) const;
  void Place(const Row& row, int i);
  int Value(int row, int column) const;
};

}  // namespace bidask
