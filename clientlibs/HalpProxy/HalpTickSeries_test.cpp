#include "clientlibs/HalpProxy/HalpTickSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "clientlibs/HalpProxy/HalpSymbolData.h"

namespace {

// The Taiwan stock ladder in price units of two decimals.
const std::vector<QuoteSpreadStep> kLadder = {{1000, 1}, {5000, 5}, {10000, 10}, {50000, 50}, {100000, 100},
                                              {INT32_MAX, 500}};

HalpTick Deal(int32_t time, int32_t price, int32_t volume, int64_t total, int32_t bid, int32_t ask, char side = 0,
              bool trial = false) {
  QuoteTick q;
  q.time = time;
  q.price = price;
  q.volume = volume;
  q.totalVolume = total;
  q.bid = bid;
  q.ask = ask;
  q.side = side;
  q.simulated = trial;
  return HalpTick::From(q);
}

void ExpectSame(const HalpTick& a, const HalpTick& b, int i) {
  EXPECT_EQ(a.timeFlags, b.timeFlags) << i;
  EXPECT_EQ(a.price, b.price) << i;
  EXPECT_EQ(a.volume, b.volume) << i;
  EXPECT_EQ(a.bid, b.bid) << i;
  EXPECT_EQ(a.ask, b.ask) << i;
  EXPECT_EQ(int64_t{a.totalVolume}, int64_t{b.totalVolume}) << i;  // copies: the members are packed
}

// A day of a busy stock: a random walk in ticks around 585.00, a deal every 0-2 seconds, the
// book one tick around the price, now and then a trial price or a total that jumps.
std::vector<HalpTick> Day(int n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<HalpTick> day;
  int32_t time = 32400, price = 58500;
  int64_t total = 0;
  for (int i = 0; i < n; i++) {
    time += static_cast<int32_t>(rng() % 3);
    int32_t tick = price < 50000 ? 50 : 100;
    price += (static_cast<int32_t>(rng() % 5) - 2) * tick;
    int32_t volume = 1 + static_cast<int32_t>(rng() % 20);
    total += volume + (rng() % 500 == 0 ? 1000 : 0);
    char side = rng() % 2 ? QUOTE_SIDE_BID : QUOTE_SIDE_ASK;
    day.push_back(Deal(time, price, volume, total, price - (rng() % 2) * tick, price + tick, side, rng() % 300 == 0));
  }
  return day;
}

TEST(HalpTickSeriesTest, EveryDealReadsBackWhateverItHolds) {
  std::vector<HalpTick> deals = {
      Deal(0, 58500, 1, 1, 58400, 58500, QUOTE_SIDE_ASK),
      Deal(0x3FFFF, 58500, 2, 3, 58400, 58600, QUOTE_SIDE_BID, true),  // the latest time, a trial
      Deal(30000, 999, 5, 8, 995, 1000),                               // earlier (a late deal), across steps
      Deal(30001, 1003, 0, 8, QUOTE_NOVALUE, QUOTE_NOVALUE),           // no book, not a whole tick
      Deal(30002, QUOTE_NOVALUE, 0, 0, QUOTE_NOVALUE, 1005),           // no price, the total restarts
      Deal(30003, INT32_MAX, INT32_MAX, INT64_MAX, INT32_MIN, INT32_MAX),
      Deal(30004, -250, -3, -1, -300, -200),                            // a spread's negative price
  };
  std::vector<HalpTick> day = Day(1000, 7);
  deals.insert(deals.end(), day.begin(), day.end());
  HalpTickSeries s;
  s.SetLadder(kLadder);
  for (const HalpTick& t : deals) s.Append(t);
  ASSERT_EQ(s.Size(), static_cast<int>(deals.size()));
  ExpectSame(*s.Last(), deals.back(), -1);
  for (int i = 0; i < s.Size(); i++) ExpectSame(s[i], deals[i], i);  // in order
  std::vector<int> order(deals.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  for (int i : order) ExpectSame(s[i], deals[static_cast<size_t>(i)], i);  // at random
  for (int i = s.Size() - 1; i >= 0; i -= 37) ExpectSame(s[i], deals[static_cast<size_t>(i)], i);  // backwards

  HalpTickSeries copy = s;
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Last(), nullptr);
  for (int i = 0; i < copy.Size(); i += 101) ExpectSame(copy[i], deals[static_cast<size_t>(i)], i);
  s.Append(deals[5]);
  ExpectSame(s[0], deals[5], 0);
}

// A block whose day's volume spans the whole 64-bit range in one step (the least and the greatest
// number, nothing between) is coded with a step past the signed range: it reads back all the
// same, as do the other fields at their extremes.
TEST(HalpTickSeriesTest, ABlockSpanningTheWholeRangeReadsBack) {
  std::vector<HalpTick> deals;
  for (int i = 0; i < 2 * HalpTickSeries::kBlock; i++) {
    const bool high = i % 2 != 0;
    deals.push_back(Deal(i, high ? INT32_MAX : INT32_MIN, high ? INT32_MAX : INT32_MIN, high ? INT64_MAX : INT64_MIN,
                         high ? INT32_MIN : INT32_MAX, high ? INT32_MAX : INT32_MIN));
  }
  HalpTickSeries s;
  for (const HalpTick& t : deals) s.Append(t);
  for (int i = s.Size() - 1; i >= 0; i--) ExpectSame(s[i], deals[static_cast<size_t>(i)], i);
  for (int i = 0; i < s.Size(); i++) ExpectSame(s[i], deals[static_cast<size_t>(i)], i);
}

// What the layout is for: a day of 162,000 deals in at most 8 bytes a deal.
TEST(HalpTickSeriesTest, ABusyDayTakesAtMostEightBytesADeal) {
  std::vector<HalpTick> day = Day(162000, 11);
  HalpTickSeries s;
  s.SetLadder(kLadder);
  for (const HalpTick& t : day) s.Append(t);
  EXPECT_LE(static_cast<double>(s.MemoryUsed()) / s.Size(), 8.0);
  for (int i = 0; i < s.Size(); i += 997) ExpectSame(s[i], day[static_cast<size_t>(i)], i);
}

}  // namespace

namespace {

// A deal's minute bar ends at the next whole minute; a time the feed sends near the largest
// number ends its bar there, after the earlier bars, rather than at a minute past it.
TEST(HalpSymbolDataTest, MinuteBarsEndInsideTheRangeOfTimes) {
  HalpSymbolData& d = *new HalpSymbolData(nullptr);
  auto deal = [&](int32_t time, int32_t price) {
    QuoteTick t;
    t.time = time;
    t.price = price;
    t.volume = 1;
    d.AppendTick(t);
  };
  deal(-5, 100);
  deal(61, 101);
  deal(INT32_MAX - 3, 102);
  deal(INT32_MAX, 103);
  ASSERT_EQ(d.minutes.size(), 3u);
  EXPECT_EQ(d.minutes[0].endTime, 0);
  EXPECT_EQ(d.minutes[1].endTime, 120);
  EXPECT_EQ(d.minutes[2].endTime, INT32_MAX);
  EXPECT_EQ(d.minutes[2].open, 102);
  EXPECT_EQ(d.minutes[2].close, 103);
  EXPECT_EQ(d.minutes[2].volume, 2);
  d.Release();
}

}  // namespace
