// The index bar's item catalogue and cells: each item pairs one of six index symbols with a cell
// kind, a statistic of the index drawn as a two-row ratio bar (two or five parts): the latest
// split and, beside it, the split 15 minutes earlier or the split of what was added during the
// last 15 minutes, read from the index's tick series. The numbers show only in the cell's
// tooltip text. UI thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CStockKey;

namespace barcells {

constexpr int kSymbolCount = 6;
// The symbols of the index bar, by symbol index.
const char* SymbolOf(int index);
// Symbol index and label string of an item id.
int ItemSymbolIndex(int id);
UINT ItemLabelId(int id);
// The cell kind of an item (1..13), 0 for an id outside the catalogue.
int ItemKind(int id);
// The tick series an item reads; -1 without a kind.
int ItemSeries(int id);

using Row = std::array<uint32_t, 5>;
constexpr int kTwoParts = 102, kFiveParts = 104;

// Shares in hundredths of a percent (10000 = 100 %) of a row of two or five parts.
Row NormaliseTwo(const Row& raw);
Row NormaliseFive(const Row& raw);

// The values of one cell taken from the key's ticks.
struct CellValues {
  Row row1{}, row2{};
  CString latestTime, earlierTime;
  bool increase = false;
  int parts = kTwoParts;
};
CellValues TakeValues(CStockKey* key, int id);
// The volumes (field 51) of ticks from..to (tick 0 has no earlier tick) split by the price move
// (field 48) against the tick before: up, down; equal prices add to neither. field(tick, id)
// reads a tick of the index's deal series.
void SumTickVolumes(const std::function<long(int tick, int field)>& field, int from, int to, uint32_t* up,
                    uint32_t* down);

// The tooltip text of a cell (at most 519 bytes).
CString TooltipText(int id, const CString& label, const CellValues& v, const Row& shares1, const Row& shares2);

}  // namespace barcells
