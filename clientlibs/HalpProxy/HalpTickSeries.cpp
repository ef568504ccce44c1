#include "clientlibs/HalpProxy/HalpTickSeries.h"

namespace {

uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t u) { return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1); }

void Put(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

uint64_t Get(const std::vector<uint8_t>& in, size_t& pos) {
  uint8_t first = in[pos++];
  if (first < 0x80) return first;
  uint64_t v = first & 0x7F;
  for (int shift = 7;; shift += 7) {
    uint8_t b = in[pos++];
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) return v;
  }
}

// A step counted in ticks when it is a whole number of them (the low bit clear), else as it is.
void PutSteps(std::vector<uint8_t>& out, int64_t d, int64_t tick) {
  if (d % tick == 0) Put(out, ZigZag(d / tick) << 1);
  else Put(out, (ZigZag(d) << 1) | 1);
}

int64_t GetSteps(const std::vector<uint8_t>& in, size_t& pos, int64_t tick) {
  uint64_t v = Get(in, pos);
  int64_t d = UnZigZag(v >> 1);
  return v & 1 ? d : d * tick;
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

void HalpTickSeries::SetLadder(const std::vector<QuoteSpreadStep>& ladder) {
  if (m_size == 0) m_ladder = ladder;
}

int64_t HalpTickSeries::TickAt(int64_t price) const {
  if (m_ladder.empty()) return 1;
  // Prices mostly stay within one step of the ladder: look there first.
  size_t i = m_step < m_ladder.size() ? m_step : 0;
  if (!(price < m_ladder[i].below && (i == 0 || price >= m_ladder[i - 1].below))) {
    for (i = 0; i < m_ladder.size() && price >= m_ladder[i].below; i++) {
    }
    if (i == m_ladder.size()) return 1;
    m_step = i;
  }
  return m_ladder[i].tick > 0 ? m_ladder[i].tick : 1;
}

// Each deal, against the deal before it: a head (time step, side, trial flag, whether the total
// is given), the steps of price, bid and ask in ticks, the volume, and the total's difference
// from the previous total plus the volume when the head says so. A block's first deal is coded
// against the state its block entry keeps.
void HalpTickSeries::Append(const HalpTick& t) {
  if ((m_size & (kBlock - 1)) == 0) {
    if (!m_blocks.empty()) m_blocks.back().bytes.shrink_to_fit();
    Block b;
    if (m_size) b.before = m_last;
    m_blocks.push_back(std::move(b));
  }
  Block& b = m_blocks.back();
  const HalpTick& prev = m_size ? m_last : b.before;
  const int64_t totalDiff = t.totalVolume - (prev.totalVolume + t.volume);
  const uint64_t flags = static_cast<uint64_t>((t.timeFlags >> 18) & 7);  // side (2 bits), trial
  Put(b.bytes, (ZigZag(int64_t{t.Time()} - prev.Time()) << 4) | (flags << 1) | (totalDiff != 0));
  PutSteps(b.bytes, int64_t{t.price} - prev.price, TickAt(prev.price));
  PutSteps(b.bytes, int64_t{t.bid} - prev.bid, TickAt(prev.bid));
  PutSteps(b.bytes, int64_t{t.ask} - prev.ask, TickAt(prev.ask));
  Put(b.bytes, ZigZag(t.volume));
  if (totalDiff != 0) Put(b.bytes, ZigZag(totalDiff));
  m_last = t;
  m_last.timeFlags &= 0x1FFFFF;
  m_size++;
}

HalpTick HalpTickSeries::Decode(const Block& b, Cursor& c) const {
  const HalpTick& prev = c.next ? c.tick : b.before;
  const std::vector<uint8_t>& in = b.bytes;
  const uint64_t head = Get(in, c.pos);
  const int32_t timeFlags =
      static_cast<int32_t>((prev.Time() + UnZigZag(head >> 4)) | static_cast<int64_t>((head >> 1) & 7) << 18);
  const int32_t price = static_cast<int32_t>(prev.price + GetSteps(in, c.pos, TickAt(prev.price)));
  const int32_t bid = static_cast<int32_t>(prev.bid + GetSteps(in, c.pos, TickAt(prev.bid)));
  const int32_t ask = static_cast<int32_t>(prev.ask + GetSteps(in, c.pos, TickAt(prev.ask)));
  const int32_t volume = static_cast<int32_t>(UnZigZag(Get(in, c.pos)));
  const int64_t total = prev.totalVolume + volume + (head & 1 ? UnZigZag(Get(in, c.pos)) : 0);
  // Field by field, never as a whole from memory just written: a wide load of narrow stores
  // waits for them to reach the cache.
  HalpTick& k = c.tick;
  k.timeFlags = timeFlags;
  k.price = price;
  k.volume = volume;
  k.bid = bid;
  k.ask = ask;
  k.totalVolume = total;
  c.next++;
  HalpTick t;
  t.timeFlags = timeFlags;
  t.price = price;
  t.volume = volume;
  t.bid = bid;
  t.ask = ask;
  t.totalVolume = total;
  return t;
}

// The deal is returned from the decoding itself, not read back from the cursor just written.
HalpTick HalpTickSeries::operator[](int i) const {
  if (i == m_size - 1) return m_last;
  const int block = i >> kBlockBits, k = i & (kBlock - 1);
  Cursor& c = m_cursor;
  if (c.block == block && c.next == k + 1) return c.tick;
  if (c.block != block || c.next > k) {
    c.block = block;
    c.next = 0;
    c.pos = 0;
  }
  const Block& b = m_blocks[static_cast<size_t>(block)];
  HalpTick t;
  do {
    t = Decode(b, c);
  } while (c.next <= k);
  return t;
}

void HalpTickSeries::Clear() {
  m_blocks.clear();
  m_size = 0;
  m_last = HalpTick{};
  m_cursor = Cursor();
}

size_t HalpTickSeries::MemoryUsed() const {
  size_t n = m_blocks.capacity() * sizeof(Block) + m_ladder.capacity() * sizeof(QuoteSpreadStep);
  for (const Block& b : m_blocks) n += b.bytes.capacity();
  return n;
}
