#include "sim/market/SimTickStore.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint32_t kTimeBits = 24;
constexpr uint32_t kTimeMask = (1u << kTimeBits) - 1;
constexpr uint32_t kSideShift = kTimeBits;     // 2 bits: none, bid, ask
constexpr uint32_t kSimulated = 1u << 26;
constexpr uint32_t kKeptWhole = 1u << 27;

bool DefaultTerms(const QuoteDealTerms& t) {
  return t.id == QUOTE_NOVALUE && t.paper == QUOTE_NOVALUE && t.side == QUOTE_NOVALUE && t.days == QUOTE_NOVALUE &&
         t.kind == QUOTE_NOVALUE;
}

// A quote against the price as 16 bits, when it fits.
bool QuoteOffset(int32_t quote, int32_t price, int16_t noQuote, int16_t* out) {
  if (quote == QUOTE_NOVALUE) {
    *out = noQuote;
    return true;
  }
  if (price == QUOTE_NOVALUE) return false;
  const int64_t d = static_cast<int64_t>(quote) - price;
  if (d <= noQuote || d > std::numeric_limits<int16_t>::max()) return false;
  *out = static_cast<int16_t>(d);
  return true;
}

int32_t FromOffset(int16_t off, int32_t price, int16_t noQuote) {
  return off == noQuote ? QUOTE_NOVALUE : static_cast<int32_t>(price + off);
}

}  // namespace

void SimTickStore::push_back(const QuoteTick& t) {
  const size_t i = packed_.size();
  if (i % kGroup == 0) groupTotal_.push_back(t.totalVolume);
  if (packed_.size() == packed_.capacity()) packed_.reserve(i + std::max<size_t>(16, i / 4));
  Packed p{};
  const int64_t off = t.totalVolume - groupTotal_.back();
  const uint32_t side = t.side == QUOTE_SIDE_NONE ? 0u : t.side == QUOTE_SIDE_BID ? 1u : t.side == QUOTE_SIDE_ASK ? 2u : 3u;
  const bool fits = t.time >= 0 && static_cast<uint32_t>(t.time) <= kTimeMask && side < 3 && DefaultTerms(t.terms) &&
                    off >= std::numeric_limits<int32_t>::min() && off <= std::numeric_limits<int32_t>::max() &&
                    QuoteOffset(t.bid, t.price, kNoQuote, &p.bidOff) && QuoteOffset(t.ask, t.price, kNoQuote, &p.askOff);
  if (!fits) {
    p.timeFlags = kKeptWhole;
    whole_.emplace_back(static_cast<uint32_t>(i), t);
    packed_.push_back(p);
    return;
  }
  p.timeFlags = static_cast<uint32_t>(t.time) | side << kSideShift | (t.simulated ? kSimulated : 0u);
  p.price = t.price;
  p.volume = t.volume;
  p.totalOff = static_cast<int32_t>(off);
  packed_.push_back(p);
}

void SimTickStore::clear() {
  std::vector<Packed>().swap(packed_);
  std::vector<int64_t>().swap(groupTotal_);
  std::vector<std::pair<uint32_t, QuoteTick>>().swap(whole_);
}

QuoteTick SimTickStore::Whole(size_t i) const {
  const auto it = std::lower_bound(whole_.begin(), whole_.end(), static_cast<uint32_t>(i),
                                   [](const std::pair<uint32_t, QuoteTick>& w, uint32_t at) { return w.first < at; });
  return it->second;
}

QuoteTick SimTickStore::operator[](size_t i) const {
  const Packed& p = packed_[i];
  if (p.timeFlags & kKeptWhole) return Whole(i);
  QuoteTick t;
  t.time = static_cast<int32_t>(p.timeFlags & kTimeMask);
  const uint32_t side = (p.timeFlags >> kSideShift) & 3u;
  t.side = side == 0 ? static_cast<char>(QUOTE_SIDE_NONE) : side == 1 ? static_cast<char>(QUOTE_SIDE_BID)
                                                                       : static_cast<char>(QUOTE_SIDE_ASK);
  t.simulated = (p.timeFlags & kSimulated) != 0;
  t.price = p.price;
  t.volume = p.volume;
  t.totalVolume = groupTotal_[i / kGroup] + p.totalOff;
  t.bid = FromOffset(p.bidOff, p.price, kNoQuote);
  t.ask = FromOffset(p.askOff, p.price, kNoQuote);
  return t;
}

void SimTickStore::AppendTo(size_t from, std::vector<QuoteTick>& out) const {
  if (from >= packed_.size()) return;
  out.reserve(out.size() + packed_.size() - from);
  for (size_t i = from; i < packed_.size(); ++i) out.push_back((*this)[i]);
}

size_t SimTickStore::Bytes() const {
  return packed_.capacity() * sizeof(Packed) + groupTotal_.capacity() * sizeof(int64_t) +
         whole_.capacity() * sizeof(whole_[0]);
}
