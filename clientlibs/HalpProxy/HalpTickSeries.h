// The deals of one symbol's day, kept compact: blocks of 64 deals, each deal coded against the
// one before it as variable-length numbers (time as the step from the previous deal, price, bid
// and ask as their steps in ticks of the symbol's ladder, the volume, and the running total only
// where it is not the previous total plus the volume). A small block index (the state before
// each block's first deal) gives random access by index: reading a deal decodes at most its
// block from the start, and reading in order continues where the last read stopped, so each
// deal costs O(1) amortised. About 6.5 bytes a
// deal against 28 for the plain records; a growing day never copies a finished block.
//
// The series is read and written on one thread at a time (the UI thread for the library's
// entries): a read moves the decoding cursor.
#pragma once
#include <cstdint>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

#pragma pack(push, 4)
struct HalpTick {
  // Seconds of day in the low 18 bits (a night session reaches 2 x 86400); the side in bits
  // 18-19 (0 none, 1 bid, 2 ask); bit 20 a trial-matching price.
  int32_t timeFlags;
  int32_t price;
  int32_t volume;
  int32_t bid;
  int32_t ask;
  int64_t totalVolume;

  int32_t Time() const { return timeFlags & 0x3FFFF; }
  char Side() const {
    int s = (timeFlags >> 18) & 3;
    return s == 1 ? QUOTE_SIDE_BID : s == 2 ? QUOTE_SIDE_ASK : QUOTE_SIDE_NONE;
  }
  bool Simulated() const { return (timeFlags >> 20) & 1; }
  static HalpTick From(const QuoteTick& t);
};
#pragma pack(pop)
static_assert(sizeof(HalpTick) == 28);

class HalpTickSeries {
 public:
  static constexpr int kBlockBits = 6;
  static constexpr int kBlock = 1 << kBlockBits;

  // The tick-size ladder the prices are counted in (empty: a tick of 1). Any ladder decodes what
  // it coded; it is taken only while the series is empty.
  void SetLadder(const std::vector<QuoteSpreadStep>& ladder);

  int Size() const { return m_size; }
  // The deal at index i (0 <= i < Size()).
  HalpTick operator[](int i) const;
  const HalpTick* Last() const { return m_size ? &m_last : nullptr; }
  void Append(const HalpTick& t);
  void Clear();
  // Bytes held: the block index and every block's coded deals.
  size_t MemoryUsed() const;

 private:
  // A block's first deal is coded against the deal before it (zeros for the first block).
  struct Block {
    HalpTick before{};
    std::vector<uint8_t> bytes;
  };
  // Where decoding stands: the next deal of a block, and the deal decoded last.
  struct Cursor {
    int block = -1;
    int next = 0;
    size_t pos = 0;
    HalpTick tick{};
  };
  int64_t TickAt(int64_t price) const;
  HalpTick Decode(const Block& b, Cursor& c) const;

  std::vector<QuoteSpreadStep> m_ladder;
  std::vector<Block> m_blocks;
  int m_size = 0;
  HalpTick m_last{};
  mutable Cursor m_cursor;
  mutable size_t m_step = 0;  // the ladder step TickAt found last
};
