#include "clientlibs/HalpProxy/HalpTickSeries.h"

#include <cstring>
#include <numeric>

namespace {

uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t u) { return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1); }

// A number in as few little-endian bytes as it needs (0-8), the count kept apart.
unsigned BytesFor(uint64_t v) {
  unsigned n = 0;
  while (v) {
    n++;
    v >>= 8;
  }
  return n;
}

void PutBytes(std::vector<uint8_t>& out, uint64_t v, unsigned n) {
  for (unsigned i = 0; i < n; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads n bytes at p without a branch on n: the block's padding keeps the 8-byte load inside it.
uint64_t GetBytes(const uint8_t*& p, unsigned n) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  p += n;
  return n >= 8 ? v : v & ((1ull << (8 * n)) - 1);
}

// The rows of a block are at most this wide, so that a row and its bit offset in its first byte
// fit one 64-bit load.
constexpr unsigned kMaxRowBits = 56;
// Bytes after a block's rows, so that the load of the last row stays inside the block.
constexpr size_t kPad = 8;
constexpr uint64_t kPlain = 0xFF;  // a shape no coded block has (rows are at most 56 bits)

// The fields of a deal as numbers: time, side and trial flags, price, bid and ask from the price,
// volume, running total.
void Fields(const HalpTick& t, int64_t f[HalpTickSeries::kFields]) {
  f[0] = t.timeFlags & 0x3FFFF;
  f[1] = (t.timeFlags >> 18) & 7;
  f[2] = t.price;
  f[3] = int64_t{t.bid} - t.price;
  f[4] = int64_t{t.ask} - t.price;
  f[5] = t.volume;
  f[6] = t.totalVolume;
}

unsigned BitsFor(uint64_t v) {
  unsigned n = 0;
  while (v) {
    n++;
    v >>= 1;
  }
  return n;
}

}  // namespace

HalpTick HalpTick::From(const QuoteTick& t) {
  HalpTick h;
  int32_t time = t.time < 0 ? 0 : (t.time > 0x3FFFF ? 0x3FFFF : t.time);
  int side = t.side == QUOTE_SIDE_BID ? 1 : t.side == QUOTE_SIDE_ASK ? 2 : 0;
  h.timeFlags = time | (side << 18) | ((t.simulated ? 1 : 0) << 20);
  h.price = t.price;
  h.volume = t.volume;
  h.bid = t.bid;
  h.ask = t.ask;
  h.totalVolume = t.totalVolume;
  return h;
}

void HalpTickSeries::SetLadder(const std::vector<QuoteSpreadStep>&) {}

void HalpTickSeries::Append(const HalpTick& t) {
  if (m_open.empty()) m_open.reserve(kBlock);
  m_open.push_back(t);
  m_open.back().timeFlags &= 0x1FFFFF;
  m_last = m_open.back();
  m_size++;
  if (static_cast<int>(m_open.size()) == kBlock) Pack();
}

// A finished block: its rows first, each field's multiple of the step in the field's width, low
// bits first; then each field's least value (zigzag) and step less one in the bytes they need,
// after one byte a field with the two counts. The row width and the fields' widths go to the
// block's shape, kept beside the blocks, so that a read finds its row and the values it needs at
// once. A block whose rows would be too wide keeps the records (shape kPlain).
void HalpTickSeries::Pack() {
  int64_t lo[kFields], hi[kFields], f[kFields];
  Fields(m_open[0], lo);
  for (int j = 0; j < kFields; j++) hi[j] = lo[j];
  for (const HalpTick& t : m_open) {
    Fields(t, f);
    for (int j = 0; j < kFields; j++) {
      if (f[j] < lo[j]) lo[j] = f[j];
      if (f[j] > hi[j]) hi[j] = f[j];
    }
  }
  uint64_t step[kFields] = {};
  for (const HalpTick& t : m_open) {
    Fields(t, f);
    for (int j = 0; j < kFields; j++) step[j] = std::gcd(step[j], static_cast<uint64_t>(f[j]) - static_cast<uint64_t>(lo[j]));
  }
  unsigned width[kFields], bits = 0;
  for (int j = 0; j < kFields; j++) {
    if (step[j] == 0) step[j] = 1;
    width[j] = BitsFor((static_cast<uint64_t>(hi[j]) - static_cast<uint64_t>(lo[j])) / step[j]);
    bits += width[j];
  }
  std::vector<uint8_t> out;
  uint64_t shape = kPlain;
  if (bits > kMaxRowBits) {
    out.resize(m_open.size() * sizeof(HalpTick));
    std::memcpy(out.data(), m_open.data(), m_open.size() * sizeof(HalpTick));
  } else {
    shape = bits;
    for (int j = 0; j < kFields; j++) shape |= static_cast<uint64_t>(width[j]) << (8 * (j + 1));
    const size_t rowBytes = (kBlock * bits + 7) / 8;
    out.reserve(rowBytes + kFields * 17 + kPad);
    out.resize(rowBytes + 8, 0);  // room for the last row's wide store
    uint64_t bitPos = 0;
    for (const HalpTick& t : m_open) {
      Fields(t, f);
      uint64_t row = 0;
      unsigned at = 0;
      for (int j = 0; j < kFields; j++) {
        row |= ((static_cast<uint64_t>(f[j]) - static_cast<uint64_t>(lo[j])) / step[j]) << at;
        at += width[j];
      }
      uint8_t* p = out.data() + (bitPos >> 3);
      uint64_t word;
      std::memcpy(&word, p, 8);
      word |= row << (bitPos & 7);
      std::memcpy(p, &word, 8);
      bitPos += bits;
    }
    out.resize(rowBytes);
    unsigned baseBytes[kFields], stepBytes[kFields];
    for (int j = 0; j < kFields; j++) {
      baseBytes[j] = BytesFor(ZigZag(lo[j]));
      stepBytes[j] = BytesFor(step[j] - 1);
      out.push_back(static_cast<uint8_t>(baseBytes[j] << 4 | stepBytes[j]));
    }
    for (int j = 0; j < kFields; j++) {
      PutBytes(out, ZigZag(lo[j]), baseBytes[j]);
      PutBytes(out, step[j] - 1, stepBytes[j]);
    }
    out.resize(out.size() + kPad, 0);
  }
  out.shrink_to_fit();
  m_blocks.push_back(std::move(out));
  m_shapes.push_back(shape);
  m_open.clear();
}

void HalpTickSeries::Open(int block, int k) const {
  Cursor& c = m_cursor;
  const uint64_t shape = m_shapes[static_cast<size_t>(block)];
  const uint8_t* p = m_blocks[static_cast<size_t>(block)].data();
  c.block = block;
  c.rows = p;
  c.plain = shape == kPlain;
  if (c.plain) return;
  c.bits = static_cast<unsigned>(shape & 0xFF);
  // The row is fetched while the values are read.
  __builtin_prefetch(p + ((static_cast<uint64_t>(k) * c.bits) >> 3));
  const uint8_t* counts = p + (kBlock * c.bits + 7) / 8;
  p = counts + kFields;
  unsigned at = 0;
  for (int j = 0; j < kFields; j++) {
    const unsigned width = static_cast<unsigned>(shape >> (8 * (j + 1))) & 0xFF;
    c.base[j] = static_cast<uint64_t>(UnZigZag(GetBytes(p, counts[j] >> 4)));
    c.step[j] = GetBytes(p, counts[j] & 15) + 1;
    c.shift[j] = static_cast<uint8_t>(at);
    c.mask[j] = (1ull << width) - 1;  // widths stay under 57
    at += width;
  }
}

HalpTick HalpTickSeries::Read(int i) const {
  const int block = i >> kBlockBits, k = i & (kBlock - 1);
  if (block >= static_cast<int>(m_blocks.size())) return m_open[static_cast<size_t>(k)];
  if (m_cursor.block != block) Open(block, k);
  const Cursor& c = m_cursor;
  if (c.plain) {
    HalpTick t;
    std::memcpy(&t, c.rows + static_cast<size_t>(k) * sizeof(HalpTick), sizeof t);
    return t;
  }
  return Row(c, k);
}

void HalpTickSeries::Clear() {
  m_blocks.clear();
  m_blocks.shrink_to_fit();
  m_shapes.clear();
  m_shapes.shrink_to_fit();
  m_open.clear();
  m_open.shrink_to_fit();
  m_size = 0;
  m_last = HalpTick{};
  m_cursor = Cursor();
}

size_t HalpTickSeries::MemoryUsed() const {
  size_t n = m_blocks.capacity() * sizeof(m_blocks[0]) + m_shapes.capacity() * sizeof(uint64_t) +
             m_open.capacity() * sizeof(HalpTick);
  for (const std::vector<uint8_t>& b : m_blocks) n += b.capacity();
  return n;
}
