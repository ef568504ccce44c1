// The deals of one symbol's day, kept compact: blocks of 64 deals, each field of a block (time,
// side and trial flags, price, bid and ask as offsets from the price, volume, running total)
// coded as its block's least value plus a multiple of the block's common step (the greatest
// common divisor of the offsets: a tick of the price ladder, a board lot) in as few bits as the
// block's largest multiple needs. A deal's fields sit side by side in one row of those bits, so
// any deal of a finished block is read from one word in O(1), in order or not; the block being
// filled keeps its deals as they are. A block whose rows would not fit one word keeps its deals
// plain. About 5 bytes a deal on a busy day against 28 for the plain records; a growing day
// never copies a finished block.
//
// The series is read and written on one thread at a time (the UI thread for the library's
// entries): a read moves the decoding cursor.
#pragma once
#include <cstdint>
#include <cstring>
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

  HalpTickSeries() = default;
  // A copy reads its own blocks: the cursor, which points into a series' blocks, starts afresh.
  HalpTickSeries(const HalpTickSeries& o)
      : m_blocks(o.m_blocks), m_shapes(o.m_shapes), m_open(o.m_open), m_size(o.m_size), m_last(o.m_last) {}
  HalpTickSeries(HalpTickSeries&& o) noexcept
      : m_blocks(std::move(o.m_blocks)),
        m_shapes(std::move(o.m_shapes)),
        m_open(std::move(o.m_open)),
        m_size(o.m_size),
        m_last(o.m_last) {
    o.Clear();
  }
  HalpTickSeries& operator=(const HalpTickSeries& o) {
    if (this != &o) {
      m_blocks = o.m_blocks;
      m_shapes = o.m_shapes;
      m_open = o.m_open;
      m_size = o.m_size;
      m_last = o.m_last;
      m_cursor = Cursor();
    }
    return *this;
  }
  HalpTickSeries& operator=(HalpTickSeries&& o) noexcept {
    if (this != &o) {
      m_blocks = std::move(o.m_blocks);
      m_shapes = std::move(o.m_shapes);
      m_open = std::move(o.m_open);
      m_size = o.m_size;
      m_last = o.m_last;
      m_cursor = Cursor();
      o.Clear();
    }
    return *this;
  }

  // The tick-size ladder of the symbol's prices. Each block finds its own common step, so any
  // ladder (or none) reads back what was written; kept for the callers that name it.
  void SetLadder(const std::vector<QuoteSpreadStep>& ladder);

  int Size() const { return m_size; }
  // The deal at index i (0 <= i < Size()). A deal of the block the cursor stands on is read
  // here, in the caller.
  HalpTick operator[](int i) const {
    const int block = i >> kBlockBits;
    if (block == m_cursor.block && !m_cursor.plain) return Row(m_cursor, i & (kBlock - 1));
    return Read(i);
  }
  const HalpTick* Last() const { return m_size ? &m_last : nullptr; }
  void Append(const HalpTick& t);
  void Clear();
  // Bytes held: the block list, every finished block's coded deals and the open block.
  size_t MemoryUsed() const;

  static constexpr int kFields = 7;

 private:
  // What reading a finished block needs, taken from its head once per block the cursor visits.
  struct Cursor {
    int block = -1;
    bool plain = false;
    const uint8_t* rows = nullptr;
    unsigned bits = 0;  // a row's width
    uint8_t shift[kFields] = {};
    uint64_t mask[kFields] = {};
    // A field is base + multiple * step taken modulo 2^64: the value fits 64 bits, but a step
    // and a multiple of a block spanning more than half the range (a day's volume from the
    // least to the greatest number) do not as signed numbers.
    uint64_t base[kFields] = {};
    uint64_t step[kFields] = {};
  };
  void Pack();
  void Open(int block, int k) const;
  HalpTick Read(int i) const;
  // Deal k of the coded block the cursor stands on: one load, then each field's bits.
  static HalpTick Row(const Cursor& c, int k) {
    const uint64_t bitPos = static_cast<uint64_t>(k) * c.bits;
    uint64_t word;
    std::memcpy(&word, c.rows + (bitPos >> 3), 8);
    word >>= bitPos & 7;
    auto field = [&](int j) { return static_cast<int64_t>(c.base[j] + ((word >> c.shift[j]) & c.mask[j]) * c.step[j]); };
    const int64_t price = field(2);
    HalpTick t;
    t.timeFlags = static_cast<int32_t>(field(0) | field(1) << 18);
    t.price = static_cast<int32_t>(price);
    t.bid = static_cast<int32_t>(price + field(3));
    t.ask = static_cast<int32_t>(price + field(4));
    t.volume = static_cast<int32_t>(field(5));
    t.totalVolume = field(6);
    return t;
  }

  std::vector<std::vector<uint8_t>> m_blocks;  // finished blocks, each coded on its own
  std::vector<uint64_t> m_shapes;              // each block's row width and fields' widths
  std::vector<HalpTick> m_open;                // the deals of the block being filled
  int m_size = 0;
  HalpTick m_last{};
  mutable Cursor m_cursor;
};
