#include "sim/market/SimTickStore.h"

#include <algorithm>

namespace {

// The head byte of a tick: its side, whether it is a trial match, which quotes it has, and
// whether it is kept whole instead.
constexpr uint8_t kSideMask = 3;  // 0 none, 1 bid, 2 ask
constexpr uint8_t kSimulated = 1 << 2;
constexpr uint8_t kHasBid = 1 << 3;
constexpr uint8_t kHasAsk = 1 << 4;
constexpr uint8_t kKeptWhole = 1 << 5;

bool DefaultTerms(const QuoteDealTerms& t) {
  return t.id == QUOTE_NOVALUE && t.paper == QUOTE_NOVALUE && t.side == QUOTE_NOVALUE && t.days == QUOTE_NOVALUE &&
         t.kind == QUOTE_NOVALUE;
}

void Put(std::vector<uint8_t>& out, int64_t d) {
  // Zigzag: small changes either way take few bytes.
  uint64_t z = (static_cast<uint64_t>(d) << 1) ^ static_cast<uint64_t>(d >> 63);
  while (z >= 0x80) {
    out.push_back(static_cast<uint8_t>(z | 0x80));
    z >>= 7;
  }
  out.push_back(static_cast<uint8_t>(z));
}

int64_t Get(const uint8_t*& p) {
  uint64_t z = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    z |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
}

// Makes room for one more element, a quarter more at a time: a day's series is never done
// growing, so a doubled block would stand half empty for much of it.
template <typename T>
void RoomForOne(std::vector<T>& v) {
  if (v.size() < v.capacity()) return;
  v.reserve(v.size() + std::max<size_t>(16, v.size() / 4));
}

}  // namespace

void SimTickStore::push_back(const QuoteTick& t) {
  const size_t i = count_;
  if (i % kGroup == 0) {
    RoomForOne(groupStart_);
    groupStart_.push_back(static_cast<uint32_t>(bytes_.size()));
    prev_ = QuoteTick{};  // a group reads from its own start
    prev_.price = 0;
  }
  // Room for a tick at its longest, grown a quarter at a time.
  const size_t need = bytes_.size() + 48;
  if (need > bytes_.capacity()) bytes_.reserve(std::max(need, bytes_.size() + std::max<size_t>(64, bytes_.size() / 4)));
  const uint8_t side = t.side == QUOTE_SIDE_NONE ? 0 : t.side == QUOTE_SIDE_BID ? 1 : t.side == QUOTE_SIDE_ASK ? 2 : 3;
  if (side == 3 || t.price == QUOTE_NOVALUE || !DefaultTerms(t.terms)) {
    bytes_.push_back(kKeptWhole);
    RoomForOne(whole_);
    whole_.emplace_back(static_cast<uint32_t>(i), t);
  } else {
    uint8_t head = side;
    if (t.simulated) head |= kSimulated;
    if (t.bid != QUOTE_NOVALUE) head |= kHasBid;
    if (t.ask != QUOTE_NOVALUE) head |= kHasAsk;
    bytes_.push_back(head);
    Put(bytes_, static_cast<int64_t>(t.time) - prev_.time);
    Put(bytes_, static_cast<int64_t>(t.price) - prev_.price);
    Put(bytes_, t.volume);
    // The running volume is nearly always the last one plus this deal's.
    Put(bytes_, static_cast<int64_t>(static_cast<uint64_t>(t.totalVolume) - static_cast<uint64_t>(prev_.totalVolume) -
                                     static_cast<uint64_t>(static_cast<int64_t>(t.volume))));
    if (head & kHasBid) Put(bytes_, static_cast<int64_t>(t.bid) - t.price);
    if (head & kHasAsk) Put(bytes_, static_cast<int64_t>(t.ask) - t.price);
  }
  prev_ = t;
  ++count_;
}

void SimTickStore::clear() {
  std::vector<uint8_t>().swap(bytes_);
  std::vector<uint32_t>().swap(groupStart_);
  std::vector<std::pair<uint32_t, QuoteTick>>().swap(whole_);
  count_ = 0;
  prev_ = QuoteTick{};
}

template <typename F>
void SimTickStore::Read(size_t from, size_t to, F&& each) const {
  if (from >= to) return;
  size_t i = from / kGroup * kGroup;
  const uint8_t* p = bytes_.data() + groupStart_[i / kGroup];
  auto whole = std::lower_bound(whole_.begin(), whole_.end(), static_cast<uint32_t>(i),
                                [](const std::pair<uint32_t, QuoteTick>& w, uint32_t at) { return w.first < at; });
  QuoteTick prev;
  for (; i < to; ++i) {
    if (i % kGroup == 0) {
      prev = QuoteTick{};
      prev.price = 0;
    }
    const uint8_t head = *p++;
    QuoteTick t;
    if (head & kKeptWhole) {
      t = whole->second;
      ++whole;
    } else {
      const uint8_t side = head & kSideMask;
      t.side = side == 0 ? static_cast<char>(QUOTE_SIDE_NONE) : side == 1 ? static_cast<char>(QUOTE_SIDE_BID)
                                                                         : static_cast<char>(QUOTE_SIDE_ASK);
      t.simulated = (head & kSimulated) != 0;
      t.time = static_cast<int32_t>(prev.time + Get(p));
      t.price = static_cast<int32_t>(prev.price + Get(p));
      t.volume = static_cast<int32_t>(Get(p));
      t.totalVolume = static_cast<int64_t>(static_cast<uint64_t>(prev.totalVolume) +
                                           static_cast<uint64_t>(static_cast<int64_t>(t.volume)) +
                                           static_cast<uint64_t>(Get(p)));
      if (head & kHasBid) t.bid = static_cast<int32_t>(t.price + Get(p));
      if (head & kHasAsk) t.ask = static_cast<int32_t>(t.price + Get(p));
    }
    if (i >= from) each(t);
    prev = t;
  }
}

QuoteTick SimTickStore::operator[](size_t i) const {
  if (i + 1 == count_) return prev_;
  QuoteTick out;
  Read(i, i + 1, [&out](const QuoteTick& t) { out = t; });
  return out;
}

void SimTickStore::AppendTo(size_t from, std::vector<QuoteTick>& out) const {
  if (from >= count_) return;
  // A push's one new tick is the last one, kept as it is.
  if (from + 1 == count_) {
    out.push_back(prev_);
    return;
  }
  out.reserve(out.size() + count_ - from);
  Read(from, count_, [&out](const QuoteTick& t) { out.push_back(t); });
}

size_t SimTickStore::Bytes() const {
  return bytes_.capacity() + groupStart_.capacity() * sizeof(uint32_t) + whole_.capacity() * sizeof(whole_[0]);
}
