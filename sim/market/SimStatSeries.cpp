#include "sim/market/SimStatSeries.h"

#include <algorithm>

namespace {

constexpr int kFields = 13;

void Fields(const QuoteStatRow& r, int64_t* f) {
  const int64_t v[kFields] = {r.time,          r.bidCount,       r.bidVolume,     r.askCount,      r.askVolume,
                              r.dealCount,     r.dealVolume,     r.boughtCount,   r.soldCount,     r.limitBidCount,
                              r.limitBidVolume, r.limitAskCount, r.limitAskVolume};
  std::copy(v, v + kFields, f);
}

QuoteStatRow Row(const int64_t* f) {
  QuoteStatRow r;
  r.time = static_cast<int32_t>(f[0]);
  r.bidCount = f[1], r.bidVolume = f[2], r.askCount = f[3], r.askVolume = f[4];
  r.dealCount = f[5], r.dealVolume = f[6], r.boughtCount = f[7], r.soldCount = f[8];
  r.limitBidCount = f[9], r.limitBidVolume = f[10], r.limitAskCount = f[11], r.limitAskVolume = f[12];
  return r;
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

}  // namespace

void SimStatSeries::push_back(const QuoteStatRow& row) {
  int64_t now[kFields], before[kFields] = {};
  Fields(row, now);
  if (rows_ > 0) Fields(last_, before);
  // Room for the row at its longest, grown a quarter at a time.
  const size_t need = bytes_.size() + kFields * 10;
  if (need > bytes_.capacity()) bytes_.reserve(std::max(need, bytes_.size() + bytes_.size() / 4));
  // The differences wrap as unsigned numbers do, so any two totals give one back exactly.
  for (int i = 0; i < kFields; ++i)
    Put(bytes_, static_cast<int64_t>(static_cast<uint64_t>(now[i]) - static_cast<uint64_t>(before[i])));
  last_ = row;
  ++rows_;
}

void SimStatSeries::AppendTo(std::vector<QuoteStatRow>& out) const {
  out.reserve(out.size() + rows_);
  int64_t f[kFields] = {};
  const uint8_t* p = bytes_.data();
  for (size_t r = 0; r < rows_; ++r) {
    for (int i = 0; i < kFields; ++i)
      f[i] = static_cast<int64_t>(static_cast<uint64_t>(f[i]) + static_cast<uint64_t>(Get(p)));
    out.push_back(Row(f));
  }
}
