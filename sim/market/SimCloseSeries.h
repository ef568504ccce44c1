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
  size_t size() const { return size_; }
  // Gives back what reserve and growth left unused (a series of whole blocks uses no offsets).
  void Trim() {
    offsets_.shrink_to_fit();
    blocks_.shrink_to_fit();
    whole_.shrink_to_fit();
  }

  void push_back(int32_t close) {
    const size_t at = size_++;
    if (at % kBlock == 0) {
      blocks_.push_back(Block{close, static_cast<uint32_t>(offsets_.size())});
      offsets_.push_back(0);
      return;
    }
    Block& b = blocks_.back();
    const int64_t diff = static_cast<int64_t>(close) - b.base;
    if (!(b.start & kWhole) && diff >= INT16_MIN && diff <= INT16_MAX) {
      offsets_.push_back(static_cast<int16_t>(diff));
      return;
    }
    if (!(b.start & kWhole)) {
      // The block is the last one: its differences so far, at the end of offsets_, move to
      // whole storage in their places.
      const size_t had = at % kBlock;
      const size_t start = whole_.size();
      if (whole_.capacity() < start + kBlock) whole_.reserve(start + kBlock + start / 4);
      whole_.resize(start + kBlock, 0);
      for (size_t i = 0; i < had; ++i) whole_[start + i] = b.base + offsets_[b.start + i];
      offsets_.resize(b.start);
      b.start = static_cast<uint32_t>(start) | kWhole;
    }
    whole_[(b.start & ~kWhole) + at % kBlock] = close;
  }

  int32_t operator[](size_t day) const {
    const Block& b = blocks_[day / kBlock];
    return b.start & kWhole ? whole_[(b.start & ~kWhole) + day % kBlock] : b.base + offsets_[b.start + day % kBlock];
  }

 private:
  static constexpr size_t kBlock = 16;
  static constexpr uint32_t kWhole = 0x80000000u;
  struct Block {
    int32_t base;    // the block's first close
    uint32_t start;  // where its days start in offsets_, or with kWhole set in whole_
  };
  size_t size_ = 0;
  std::vector<int16_t> offsets_;
  std::vector<Block> blocks_;
  std::vector<int32_t> whole_;
};
