// The deals of one symbol's day, kept compact: 28 bytes a deal in blocks of 1024, so a
// growing day never copies what it already holds and wastes at most one block.
#pragma once
#include <cstdint>
#include <memory>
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
  static constexpr int kBlockBits = 10;
  static constexpr int kBlock = 1 << kBlockBits;

  HalpTickSeries() = default;
  HalpTickSeries(const HalpTickSeries& other) { *this = other; }
  HalpTickSeries& operator=(const HalpTickSeries& other);
  HalpTickSeries(HalpTickSeries&&) = default;
  HalpTickSeries& operator=(HalpTickSeries&&) = default;

  int Size() const { return m_size; }
  const HalpTick& operator[](int i) const { return m_blocks[i >> kBlockBits][i & (kBlock - 1)]; }
  const HalpTick* Last() const { return m_size ? &(*this)[m_size - 1] : nullptr; }
  void Append(const HalpTick& t);
  void Clear();
  // Bytes held, blocks and their table included.
  size_t MemoryUsed() const;

 private:
  std::vector<std::unique_ptr<HalpTick[]>> m_blocks;
  int m_size = 0;
};
