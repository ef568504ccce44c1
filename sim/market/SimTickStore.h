// A day's tick series kept compactly: the market holds every deal, trial match and withdrawn
// order of every symbol for the whole day, and a QuoteTick is 56 bytes, most of them the same
// from one tick to the next (no money-market terms, a best bid and ask a few ticks from the price,
// a running volume that grows by the deal's). A plain tick takes about eight bytes here: a head
// byte (side, trial match, which quotes it has), then zigzag varints of the time and the price
// against the tick before, the volume, the running volume's step beyond the volume, and the bid
// and ask against the price. Whatever does not fit (terms, no price, a side of its own) is kept
// whole beside it, so every tick reads back exactly as it was added. Every 32nd tick starts
// afresh, so a tick is read from at most 31 before it.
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
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Empties the series and gives its memory back (a new day starts small).
  void clear();
  // The tick at i (i < size()).
  QuoteTick operator[](size_t i) const;
  QuoteTick back() const { return prev_; }
  // Appends the ticks from `from` on to out.
  void AppendTo(size_t from, std::vector<QuoteTick>& out) const;
  // Bytes held (for the benchmarks and the tests of the layout).
  size_t Bytes() const;

 private:
  static constexpr size_t kGroup = 32;
  // Calls each(tick) for the ticks [from, to), read from the start of from's group.
  template <typename F>
  void Read(size_t from, size_t to, F&& each) const;

  std::vector<uint8_t> bytes_;
  std::vector<uint32_t> groupStart_;                   // where each group of kGroup starts
  std::vector<std::pair<uint32_t, QuoteTick>> whole_;  // the ticks kept whole, by index
  size_t count_ = 0;
  QuoteTick prev_;  // the last tick added
};
