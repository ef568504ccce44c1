#include "clientlibs/HalpProxy/HalpTickSeries.h"

#include <cstring>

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

HalpTickSeries& HalpTickSeries::operator=(const HalpTickSeries& other) {
  if (this == &other) return *this;
  Clear();
  for (int i = 0; i < other.m_size; i += kBlock) {
    m_blocks.emplace_back(new HalpTick[kBlock]);
    int n = other.m_size - i < kBlock ? other.m_size - i : kBlock;
    std::memcpy(m_blocks.back().get(), other.m_blocks[i >> kBlockBits].get(), sizeof(HalpTick) * n);
  }
  m_size = other.m_size;
  return *this;
}

void HalpTickSeries::Append(const HalpTick& t) {
  if ((m_size & (kBlock - 1)) == 0 && (m_size >> kBlockBits) == static_cast<int>(m_blocks.size()))
    m_blocks.emplace_back(new HalpTick[kBlock]);
  m_blocks[m_size >> kBlockBits][m_size & (kBlock - 1)] = t;
  m_size++;
}

void HalpTickSeries::Clear() {
  m_blocks.clear();
  m_size = 0;
}

size_t HalpTickSeries::MemoryUsed() const {
  return m_blocks.capacity() * sizeof(m_blocks[0]) + m_blocks.size() * sizeof(HalpTick) * kBlock;
}
