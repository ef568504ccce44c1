#include "miratholm/tick/CHKBrokerQueue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"

namespace {

constexpr int kNoValue = static_cast<int>(0x80000000);
constexpr int kExchHK = 7;

}  // namespace

void CHKBrokerQueue::Reset() {
  m_bid.clear();
  m_ask.clear();
  m_brokers.clear();
  m_bidExtra.clear();
  m_askExtra.clear();
  m_bidPair.clear();
  m_askPair.clear();
  m_total = m_bidTotal = m_askTotal = 0;
  m_pairEnd = 0;
  m_form = 0;
}

BOOL CHKBrokerQueue::Decode(CStockKey* key, int list) {
  Reset();
  if (!key || key->GetExchID() != kExchHK) return FALSE;
  const int mapped = CStockKey::ModifyHKTickID(list);
  const int n = key->GetTickCurrentIndex(mapped);
  std::vector<long> e;
  e.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) e.push_back(key->GetTickField(mapped, i, 48));
  if (mapped == 9) return DecodeEntries(e);
  return DecodeLadderEntries(
      e, [key](int p) { return key->FindLowerPrice(p); }, [key](int p) { return key->FindUpperPrice(p); });
}

BOOL CHKBrokerQueue::DecodeLadderEntries(const std::vector<long>& e, const std::function<int(int)>& lower,
                                         const std::function<int(int)>& upper) {
  Reset();
  m_form = 1;
  const int64_t n = static_cast<int64_t>(e.size());
  auto fail = [this] {
    Reset();
    return FALSE;
  };
  if (n < 3 || n > INT32_MAX) return fail();
  const int64_t bids = e[1] > 0 ? e[1] : 0;
  const int64_t asks = e[2] > 0 ? e[2] : 0;
  // Every level has at least its broker count in the record.
  if (bids >= n || asks >= n || bids + asks > n) return fail();
  const int sides = (bids > 0) + (asks > 0);
  if (3 + sides > n) return fail();
  auto steps = [](int first, int64_t count, const std::function<int(int)>& next, std::vector<CHKBrokerQueueLevel>& out) {
    int price = first;
    for (int64_t i = 0; i < count; ++i) {
      CHKBrokerQueueLevel l;
      l.valueA = price;
      out.push_back(std::move(l));
      if (price != kNoValue) price = next(price);
    }
  };
  steps(bids > 0 ? static_cast<int>(e[3]) : kNoValue, bids, lower, m_bid);
  if (asks > 0) steps(static_cast<int>(e[bids > 0 ? 4 : 3]), asks, upper, m_ask);
  // The pairs stand right behind the prices the record holds (one per side with levels).
  int64_t p = 3 + sides;
  auto pairs = [&](int64_t count, std::vector<CHKBrokerQueueLevel>& levels, std::vector<unsigned>& pairValues,
                   std::vector<unsigned>& extra) {
    for (int64_t i = 0; i < std::min<int64_t>(count, 5); ++i, p += 2) {
      if (p + 1 >= n) return false;
      const long x = e[static_cast<size_t>(p)];
      pairValues.push_back(static_cast<unsigned>(e[static_cast<size_t>(p + 1)]));
      extra.push_back(static_cast<unsigned>(x));
      levels[static_cast<size_t>(i)].valueB = static_cast<int>(x);
    }
    return true;
  };
  if (!pairs(bids, m_bid, m_bidPair, m_bidExtra) || !pairs(asks, m_ask, m_askPair, m_askExtra)) return fail();
  m_pairEnd = static_cast<int>(p);
  if (p + bids + asks > n) return fail();
  int64_t at = p + bids + asks;
  auto brokers = [&](std::vector<CHKBrokerQueueLevel>& levels, int64_t countsAt, int* total) {
    int64_t sum = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
      const long c = e[static_cast<size_t>(countsAt + static_cast<int64_t>(i))];
      const int64_t count = c > 0 ? c : 0;
      if (count > n - at) return false;
      levels[i].count = static_cast<int>(count);
      levels[i].start = static_cast<int>(sum);
      for (int64_t k = 0; k < count; ++k) levels[i].brokers.push_back(static_cast<unsigned>(e[static_cast<size_t>(at++)]));
      sum += count;
    }
    *total = static_cast<int>(sum);
    return true;
  };
  if (!brokers(m_bid, p, &m_bidTotal) || !brokers(m_ask, p + bids, &m_askTotal)) return fail();
  m_total = m_bidTotal + m_askTotal;
  return TRUE;
}

BOOL CHKBrokerQueue::DecodeEntries(const std::vector<long>& e) {
  Reset();
  // Every index and sum below is taken in 64 bits and checked against the record before it is
  // used: a count comes from the feed and may be anything a long holds.
  const int64_t n = static_cast<int64_t>(e.size());
  if (n <= 0 || n > INT32_MAX) return FALSE;
  const int64_t bids = e[0] > 0 ? e[0] : 0;
  const int64_t asks = n > 1 && e[1] > 0 ? e[1] : 0;
  // The level triples must lie inside the record (each count is below n, so 3 * (bids + asks)
  // cannot overflow).
  if (bids >= n || asks >= n || 2 + 3 * (bids + asks) > n) return FALSE;
  const int64_t first = 2 + 3 * (bids + asks);
  const int64_t room = n - first;  // the entries left for the brokers
  int64_t start = 0;
  auto readLevels = [&](int64_t from, int64_t count, std::vector<CHKBrokerQueueLevel>& out, int* total) {
    int64_t sum = 0;
    for (int64_t i = 0; i < count; ++i) {
      const long brokers = e[static_cast<size_t>(from + 3 * i + 2)];
      const int64_t c = brokers > 0 ? brokers : 0;
      // A level naming more brokers than the record holds after its levels is damage.
      if (c > room - start) return false;
      CHKBrokerQueueLevel l;
      l.valueA = static_cast<int>(e[static_cast<size_t>(from + 3 * i)]);
      l.valueB = static_cast<int>(e[static_cast<size_t>(from + 3 * i + 1)]);
      l.count = static_cast<int>(c);
      l.start = static_cast<int>(start);
      start += c;
      sum += c;
      out.push_back(l);
    }
    *total = static_cast<int>(sum);
    return true;
  };
  if (!readLevels(2, bids, m_bid, &m_bidTotal) || !readLevels(2 + 3 * bids, asks, m_ask, &m_askTotal)) {
    Reset();
    return FALSE;
  }
  // start is the brokers of both sides, at most room: every broker the counts name is there.
  const int64_t total = start;
  m_total = static_cast<int>(total);
  m_brokers.reserve(static_cast<size_t>(total));
  for (int64_t j = 0; j < total; ++j) m_brokers.push_back(static_cast<unsigned>(e[static_cast<size_t>(first + j)]));
  int64_t i = first + total;
  for (int k = 0; k < 5 && i < n; ++k, ++i) m_bidExtra.push_back(static_cast<unsigned>(e[static_cast<size_t>(i)]));
  if (m_bidExtra.size() == 5)
    for (int k = 0; k < 5 && i < n; ++k, ++i) m_askExtra.push_back(static_cast<unsigned>(e[static_cast<size_t>(i)]));
  return TRUE;
}

int CHKBrokerQueue::GetLevelStart(int level, int side) const {
  if (side != 0 && side != 1) return kNoValue;
  const auto& l = Levels(side);
  return level >= 0 && level < static_cast<int>(l.size()) ? l[static_cast<size_t>(level)].start : kNoValue;
}

int CHKBrokerQueue::GetLevelPrice(int level, int side) const {
  if (side != 0 && side != 1) return kNoValue;
  const auto& l = Levels(side);
  return level >= 0 && level < static_cast<int>(l.size()) ? l[static_cast<size_t>(level)].valueA : kNoValue;
}

int CHKBrokerQueue::GetBrokerCount(int level, int side) const {
  if (side != 0 && side != 1) return 0;
  const auto& l = Levels(side);
  return level >= 0 && level < static_cast<int>(l.size()) ? l[static_cast<size_t>(level)].count : 0;
}

int CHKBrokerQueue::GetBrokerAt(int level, int side, int k) const {
  if (m_form == 1) {
    if ((side != 0 && side != 1) || level < 0 || level >= GetLevelCount(side) || k < 0) return kNoValue;
    const auto& own = Levels(side)[static_cast<size_t>(level)].brokers;
    return k < static_cast<int>(own.size()) ? static_cast<int>(own[static_cast<size_t>(k)]) : kNoValue;
  }
  const int start = GetLevelStart(level, side);
  if (start == kNoValue || k < 0 || k >= GetBrokerCount(level, side)) return kNoValue;
  // The ask levels' starts continue after the bid side's brokers.
  const int64_t at = static_cast<int64_t>(start) + k;
  if (at >= m_total || at >= static_cast<int64_t>(m_brokers.size())) return kNoValue;
  return static_cast<int>(m_brokers[static_cast<size_t>(at)]);
}

int CHKBrokerQueue::GetPairValue(int index, int side) const {
  const std::vector<unsigned>& v =
      m_form == 1 ? (side == 0 ? m_bidPair : m_askPair) : (side == 0 ? m_bidExtra : m_askExtra);
  if ((side != 0 && side != 1) || index < 0 || index >= static_cast<int>(v.size())) return 0;
  return static_cast<int>(v[static_cast<size_t>(index)]);
}

int CHKBrokerQueue::GetLevelValueText(int index, int side, CString& text) const {
  if ((side != 0 && side != 1) || index < 0 || index >= GetLevelCount(side)) {
    text = "--";
    return kNoValue;
  }
  const int v = Levels(side)[static_cast<size_t>(index)].valueB;
  text.Format("%d", v);
  return v;
}

int GetBestPriceText(CStockKey* key, int side, CString& text) {
  text = "--";
  if (!key || (side != 0 && side != 1)) return kNoValue;
  const long v = key->GetField(side == 0 ? 17 : 27);
  if (v > 0 && v != kNoValue) key->GetPriceString(static_cast<int>(v), text);
  return static_cast<int>(v);
}
