// A day's tick series kept compactly: the market holds every deal, trial match and withdrawn
// order of every symbol for the whole day, and a QuoteTick is 56 bytes, most of them the same
// from one tick to the next (no money-market terms, a best bid and ask a few ticks from the price,
// a running volume). A plain tick takes 20 bytes here: the time with the side and flags, the
// price, the volume, the running volume against its group of 256's first, and the bid and ask
// against the price. Whatever does not fit (terms, a quote far from the price, a time outside
// the day, a running volume that jumps) is kept whole beside it, so every tick reads back exactly
// as it was added.
//
// The storage grows a quarter at a time, never doubling, so a day's series leaves little unused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

class SimTickStore {
 public:
  void push_back(const QuoteTick& tick);
  size_t size() const { return packed_.size(); }
  bool empty() const { return packed_.empty(); }
  // Empties the series and gives its memory back (a new day starts small).
  void clear();
  // The tick at i (i < size()).
  QuoteTick operator[](size_t i) const;
  QuoteTick back() const { return (*this)[packed_.size() - 1]; }
  // Appends the ticks from `from` on to out.
  void AppendTo(size_t from, std::vector<QuoteTick>& out) const;
  // Bytes held (for the benchmarks and the tests of the layout).
  size_t Bytes() const;

 private:
  struct Packed {
    uint32_t timeFlags;  // time in the low 24 bits, then the side (2 bits), simulated, kept whole
    int32_t price;
    int32_t volume;
    int32_t totalOff;    // totalVolume less the total of the group's first tick
    int16_t bidOff, askOff;  // bid and ask less the price; kNoQuote for QUOTE_NOVALUE
  };
  static_assert(sizeof(Packed) == 20, "a packed tick is 20 bytes");
  static constexpr size_t kGroup = 256;
  static constexpr int16_t kNoQuote = INT16_MIN;

  QuoteTick Whole(size_t i) const;

  std::vector<Packed> packed_;
  std::vector<int64_t> groupTotal_;                 // totalVolume of each group's first tick
  std::vector<std::pair<uint32_t, QuoteTick>> whole_;  // the ticks kept whole, by index
};
