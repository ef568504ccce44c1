// A symbol's daily closes, one a trading day, kept in two bytes a day where they allow it: the
// days go in blocks of 16, each with its first close whole and the others as 16-bit differences
// from it; a block whose closes spread further than that (an index's points, a long jump) keeps
// its 16 closes whole instead. Every close reads back as it was added, at any day.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class SimCloseSeries {
 public:
  void reserve(size_t days) {
    offsets_.reserve(days);
    blocks_.reserve((days + kBlock - 1) / kBlock);
  }
  size_t size() const { return offsets_.size(); }

  void push_back(int32_t close) {
    const size_t at = offsets_.size();
    if (at % kBlock == 0) {
      blocks_.push_back(Block{close, -1});
      offsets_.push_back(0);
      return;
    }
    Block& b = blocks_.back();
    const int64_t diff = static_cast<int64_t>(close) - b.base;
    if (b.whole < 0 && diff >= INT16_MIN && diff <= INT16_MAX) {
      offsets_.push_back(static_cast<int16_t>(diff));
      return;
    }
    if (b.whole < 0) {
      // The block's closes so far move to whole storage, in their places.
      b.whole = static_cast<int32_t>(whole_.size());
      const size_t first = at - at % kBlock;
      whole_.resize(whole_.size() + kBlock, 0);
      for (size_t i = first; i < at; ++i) whole_[static_cast<size_t>(b.whole) + i - first] = b.base + offsets_[i];
    }
    whole_[static_cast<size_t>(b.whole) + at % kBlock] = close;
    offsets_.push_back(0);
  }

  int32_t operator[](size_t day) const {
    const Block& b = blocks_[day / kBlock];
    return b.whole < 0 ? b.base + offsets_[day] : whole_[static_cast<size_t>(b.whole) + day % kBlock];
  }

 private:
  static constexpr size_t kBlock = 16;
  struct Block {
    int32_t base;   // the block's first close
    int32_t whole;  // where its closes start in whole_, or -1 when they are offsets_
  };
  std::vector<int16_t> offsets_;
  std::vector<Block> blocks_;
  std::vector<int32_t> whole_;
};
