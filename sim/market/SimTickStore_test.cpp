#include "sim/market/SimTickStore.h"
#include "sim/market/SimStatSeries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace {

auto Fields(const QuoteTick& t) {
  return std::make_tuple(t.time, t.price, t.volume, t.totalVolume, t.bid, t.ask, t.side, t.simulated, t.terms.id,
                         t.terms.paper, t.terms.side, t.terms.days, t.terms.kind);
}

QuoteTick Tick(int32_t time, int32_t price, int32_t volume, int64_t total, int32_t bid, int32_t ask, char side) {
  QuoteTick t;
  t.time = time;
  t.price = price;
  t.volume = volume;
  t.totalVolume = total;
  t.bid = bid;
  t.ask = ask;
  t.side = side;
  return t;
}

// Every kind of tick the market keeps reads back field for field: the plain ones and each that
// strays from them (no book, no price, far quotes, times past either end of the day, a running
// volume that jumps or falls, a side of its own, terms, a trial match), in a series long enough
// to cross many groups, read one at a time and appended from any point.
TEST(SimTickStore, EveryTickReadsBackAsItWasAdded) {
  constexpr int32_t NV = QUOTE_NOVALUE;
  QuoteTick terms = Tick(33000, 10150, 5, 0, NV, NV, QUOTE_SIDE_NONE);
  terms.terms = QuoteDealTerms{7, 2, 1, 30, 0};
  QuoteTick trial = Tick(31500, 2000, 40, 40, 1995, 2005, QUOTE_SIDE_NONE);
  trial.simulated = true;
  const std::vector<QuoteTick> odd = {
      Tick(32400, 100000, 1000, 1000, 99500, 100500, QUOTE_SIDE_ASK),  // a plain deal
      Tick(32401, 100000, 1000, 2000, NV, NV, QUOTE_SIDE_BID),         // no book (locked, an index)
      Tick(32402, NV, 0, 2000, NV, 99000, QUOTE_SIDE_NONE),           // no price, a quote
      Tick(32403, 100000, 5, 2005, 100000 - 40000, 100500, QUOTE_SIDE_ASK),  // a bid far off
      Tick(32404, 100000, 5, 2010, 99500, INT32_MAX, QUOTE_SIDE_ASK),         // an ask as far as can be
      Tick(32405, -100000, 5, 2015, INT32_MIN + 1, 100500, QUOTE_SIDE_ASK),   // a price below zero
      Tick(-1, 100000, 5, 2020, 99500, 100500, QUOTE_SIDE_ASK),              // a time before midnight
      Tick(104400, 100000, 5, 2025, 99500, 100500, QUOTE_SIDE_ASK),          // the night, next day
      Tick(32406, 100000, 5, 2030 + (1LL << 33), 99500, 100500, QUOTE_SIDE_ASK),  // a jump in the total
      Tick(32407, 100000, 5, 2035 + (1LL << 33), 99500, 100500, 'x'),            // a side of its own
      terms,
      trial,
  };
  SimTickStore store;
  std::vector<QuoteTick> added;
  for (int i = 0; i < 700; ++i) {
    QuoteTick t = i % 50 < static_cast<int>(odd.size()) ? odd[static_cast<size_t>(i % 50)]
                                                        : Tick(34000 + i, 5000 + i % 7, 1 + i, 10LL * i, 4999, 5008, QUOTE_SIDE_BID);
    store.push_back(t);
    added.push_back(t);
  }
  ASSERT_EQ(store.size(), added.size());
  for (size_t i = 0; i < added.size(); ++i) ASSERT_EQ(Fields(store[i]), Fields(added[i])) << i;
  for (size_t from : {size_t{0}, size_t{31}, size_t{32}, size_t{255}, size_t{256}, size_t{699}, size_t{700}, size_t{900}}) {
    std::vector<QuoteTick> out = {added[3]};
    store.AppendTo(from, out);
    ASSERT_EQ(out.size(), 1 + added.size() - std::min(from, added.size())) << from;
    for (size_t i = 1; i < out.size(); ++i) ASSERT_EQ(Fields(out[i]), Fields(added[from + i - 1])) << from << " " << i;
  }
  EXPECT_EQ(Fields(store.back()), Fields(added.back()));
  store.clear();
  EXPECT_TRUE(store.empty());
  EXPECT_EQ(store.Bytes(), 0u);
  store.push_back(odd[0]);
  EXPECT_EQ(Fields(store[0]), Fields(odd[0]));
  // A day of plain deals takes a fraction of what the ticks themselves take.
  store.clear();
  for (int i = 0; i < 5000; ++i) store.push_back(Tick(32400 + i, 5000 + i % 9, 3, 3LL * (i + 1), 4995, 5010, QUOTE_SIDE_ASK));
  EXPECT_LT(store.Bytes(), 5000 * sizeof(QuoteTick) / 4);
}

// Ticks kept whole (deals with terms) and the groups' starts grow a quarter at a time as the
// packed bytes do: just past a power of two, a doubled block would stand nearly half empty.
TEST(SimTickStore, TicksKeptWholeLeaveLittleUnused) {
  QuoteTick t = Tick(33000, 10150, 5, 0, QUOTE_NOVALUE, QUOTE_NOVALUE, QUOTE_SIDE_NONE);
  t.terms = QuoteDealTerms{7, 2, 1, 30, 0};
  SimTickStore store;
  constexpr size_t kTicks = 4097;
  for (size_t i = 0; i < kTicks; ++i) {
    t.time = 33000 + static_cast<int32_t>(i);
    store.push_back(t);
  }
  const size_t held = kTicks * (1 + sizeof(std::pair<uint32_t, QuoteTick>)) + (kTicks / 32 + 1) * sizeof(uint32_t);
  EXPECT_LT(store.Bytes(), held + held / 3);
  EXPECT_EQ(store[kTicks - 2].time, t.time - 1);
}

}  // namespace

namespace {

// The statistics rows read back exactly whatever their totals do from one minute to the next:
// grow a little, fall, jump across the whole range of a 64-bit total.
TEST(SimStatSeries, EveryRowReadsBackAsItWasAdded) {
  auto fields = [](const QuoteStatRow& r) {
    return std::make_tuple(r.time, r.bidCount, r.bidVolume, r.askCount, r.askVolume, r.dealCount, r.dealVolume,
                           r.boughtCount, r.soldCount, r.limitBidCount, r.limitBidVolume, r.limitAskCount,
                           r.limitAskVolume);
  };
  std::vector<QuoteStatRow> added;
  for (int i = 0; i < 400; ++i) {
    QuoteStatRow r;
    r.time = 32400 + 60 * i;
    r.bidCount = 1000 + i % 17;
    r.bidVolume = 5000000 - 37LL * i * (i % 3 == 0 ? -1 : 1);
    r.askCount = i % 5 == 0 ? 0 : 900 + i;
    r.askVolume = i == 100 ? INT64_MAX : i == 101 ? INT64_MIN : 4000000 + i;
    r.dealCount = 10LL * i;
    r.dealVolume = (1LL << 40) + 12345LL * i;
    r.boughtCount = 6LL * i;
    r.soldCount = 4LL * i;
    r.limitBidCount = i > 300 ? 3 : 0;
    r.limitBidVolume = i > 300 ? 3000 : 0;
    r.limitAskCount = -i;  // nothing keeps them positive here
    r.limitAskVolume = i == 200 ? -(1LL << 50) : 0;
    added.push_back(r);
  }
  SimStatSeries series;
  for (const QuoteStatRow& r : added) {
    series.push_back(r);
    ASSERT_EQ(fields(series.back()), fields(r));
  }
  ASSERT_EQ(series.size(), added.size());
  std::vector<QuoteStatRow> out(1);
  series.AppendTo(out);
  ASSERT_EQ(out.size(), added.size() + 1);
  for (size_t i = 0; i < added.size(); ++i) ASSERT_EQ(fields(out[i + 1]), fields(added[i])) << i;
  EXPECT_LT(series.Bytes(), added.size() * sizeof(QuoteStatRow) / 2);
}

// The breadth rows the same way, their amounts (doubles) to the bit: growing, falling, a NaN, the
// infinities and a negative zero.
TEST(SimStatSeries, EveryBreadthRowReadsBackToTheBit) {
  const double odd[] = {0.0, -0.0, 1e300, -1e-300, std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  auto fields = [&bits](const QuoteCensusRow& r) {
    return std::make_tuple(r.time, r.advancing, r.declining, r.unchanged, r.limitUp, r.limitDown, r.advVolume,
                           r.decVolume, r.unchVolume, r.limitUpVolume, r.limitDownVolume, bits(r.advAmount),
                           bits(r.decAmount), bits(r.limitUpAmount), bits(r.limitDownAmount), r.aboveOpen, r.belowOpen,
                           r.atHigh, r.atLow, r.outerVolume, r.innerVolume, r.bidBook, r.askBook, r.indexValue,
                           r.indexVolume);
  };
  std::vector<QuoteCensusRow> added;
  for (int i = 0; i < 300; ++i) {
    QuoteCensusRow r;
    r.time = 32400 + 60 * i;
    r.advancing = 400 + i % 30, r.declining = 500 - i % 40, r.unchanged = 100, r.limitUp = i / 100, r.limitDown = 0;
    r.advVolume = 1000000LL * i, r.decVolume = 900000LL * i - 5, r.unchVolume = i % 2 ? INT64_MIN : INT64_MAX;
    r.limitUpVolume = 0, r.limitDownVolume = -i;
    r.advAmount = 1.25e9 * i + 0.1, r.decAmount = i % 10 == 0 ? odd[(i / 10) % 7] : 3.5e8 / (i + 1);
    r.limitUpAmount = -r.advAmount, r.limitDownAmount = odd[i % 7];
    r.aboveOpen = i, r.belowOpen = -i, r.atHigh = INT32_MAX - i, r.atLow = INT32_MIN + i;
    r.outerVolume = 7LL * i, r.innerVolume = 6LL * i, r.bidBook = 123456789LL - i, r.askBook = 987654321LL + i;
    r.indexValue = i == 5 ? QUOTE_NOVALUE : 1700000 + i * 3, r.indexVolume = i;
    added.push_back(r);
  }
  SimCensusSeries series;
  for (const QuoteCensusRow& r : added) series.push_back(r);
  std::vector<QuoteCensusRow> out;
  series.AppendTo(out);
  ASSERT_EQ(out.size(), added.size());
  for (size_t i = 0; i < added.size(); ++i) ASSERT_EQ(fields(out[i]), fields(added[i])) << i;
  EXPECT_EQ(fields(series.back()), fields(added.back()));
  series.clear();
  EXPECT_TRUE(series.empty());
}

}  // namespace
