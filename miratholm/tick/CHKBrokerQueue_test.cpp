// The broker queue's decoder against hostile counts: whatever the feed puts in a count, a record
// is either decoded whole inside its entries or refused whole, and no read leaves the record.
#include "miratholm/tick/CHKBrokerQueue.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

constexpr int kNo = static_cast<int>(0x80000000);

// Every broker of every level of both sides, side by side, as the getters give them.
std::vector<int> AllBrokers(const CHKBrokerQueue& q) {
  std::vector<int> out;
  for (int side = 0; side < 2; ++side)
    for (int level = 0; level < q.GetLevelCount(side); ++level)
      for (int k = 0; k < q.GetBrokerCount(level, side); ++k) out.push_back(q.GetBrokerAt(level, side, k));
  return out;
}

void ExpectEmpty(const CHKBrokerQueue& q, const char* what) {
  EXPECT_EQ(q.GetLevelCount(0), 0) << what;
  EXPECT_EQ(q.GetLevelCount(1), 0) << what;
  EXPECT_EQ(q.GetTotal(), 0) << what;
  EXPECT_EQ(q.GetPairValue(0, 0), 0) << what;
  for (int level = 0; level < 4; ++level)
    for (int side = 0; side < 2; ++side) EXPECT_EQ(q.GetBrokerAt(level, side, 0), kNo) << what;
}

// Broker counts that wrap a 32-bit sum: the first names two levels of 2^31 - 1 brokers each in
// a record of 13 entries, the second two bid counts whose sum passes INT_MAX. Both were read as a
// negative total and then at negative indexes.
TEST(HKBrokerQueue, CountsWrappingA32BitSumAreRefused) {
  const std::vector<std::vector<long>> records = {
      {3, 0, 100, 1, 2147483647, 99, 1, 2147483647, 98, 1, 4, 7, 8},
      {2, -318767103, 33554435, 16777216, 1459617792, -1375600636, 83886088, 1543503885, 10},
  };
  for (const auto& r : records) {
    CHKBrokerQueue q;
    EXPECT_FALSE(q.DecodeEntries(r));
    ExpectEmpty(q, "wrapping sum");
    EXPECT_EQ(q.GetBrokerAt(2, 0, 0), kNo);
  }
}

TEST(HKBrokerQueue, EveryCountIsCheckedAgainstTheRecord) {
  const struct Case {
    const char* what;
    std::vector<long> entries;
    bool ok;
    std::vector<int> brokers;  // when decoded: every broker, bids first
  } cases[] = {
      {"empty record", {}, false, {}},
      {"no ask count", {0}, false, {}},
      {"no levels", {0, 0}, true, {}},
      {"negative level counts read as none", {-3, -7}, true, {}},
      {"bid count beyond any record", {LONG_MAX, 0}, false, {}},
      {"ask count beyond any record", {0, LONG_MAX}, false, {}},
      {"bid count 2^32 + 1 is no single level", {4294967297L, 0, 100, 1, 0}, false, {}},
      {"level triple cut short", {1, 0, 100, 1}, false, {}},
      {"broker count beyond any record", {1, 0, 100, 1, LONG_MAX, 5}, false, {}},
      {"broker count 2^32 + 1 is no single broker", {1, 0, 100, 1, 4294967297L, 5}, false, {}},
      {"one broker short", {1, 0, 100, 1, 2, 42}, false, {}},
      {"brokers exactly filling the record", {1, 1, 100, 1, 1, 101, 1, 2, 7, 8, 9}, true, {7, 8, 9}},
      {"ask side one broker past the record", {1, 1, 100, 1, 1, 101, 1, 3, 7, 8, 9}, false, {}},
      {"negative broker count reads as none", {1, 0, 100, 1, -5, 6}, true, {}},
      {"negative ask broker count reads as none", {1, 1, 100, 1, 1, 101, 1, -1, 7}, true, {7}},
      {"both sides at INT_MAX", {1, 1, 100, 1, INT_MAX, 101, 1, INT_MAX, 7, 8}, false, {}},
  };
  for (const Case& c : cases) {
    CHKBrokerQueue q;
    EXPECT_EQ(q.DecodeEntries(c.entries), c.ok ? TRUE : FALSE) << c.what;
    if (!c.ok) {
      ExpectEmpty(q, c.what);
      continue;
    }
    EXPECT_EQ(AllBrokers(q), c.brokers) << c.what;
    EXPECT_EQ(q.GetTotal(), static_cast<int>(c.brokers.size())) << c.what;
  }
}

TEST(HKBrokerQueue, ARefusedRecordLeavesNothingOfTheOneBefore) {
  CHKBrokerQueue q;
  ASSERT_TRUE(q.DecodeEntries({1, 0, 100, 4, 1, 42, 4, 0, 0, 0, 0}));
  EXPECT_EQ(q.GetBrokerAt(0, 0, 0), 42);
  EXPECT_EQ(q.GetPairValue(0, 0), 4);
  EXPECT_FALSE(q.DecodeEntries({3, 0, 100, 1, 2147483647, 99, 1, 2147483647, 98, 1, 4, 7, 8}));
  ExpectEmpty(q, "after a refused record");
}

}  // namespace

// The price-ladder form: the best prices, each further level one step from the book, the orders
// and pair value of up to five levels a side, then each level's broker count and brokers.
TEST(HKBrokerQueue, ThePriceLadderFormStepsPricesAndKeepsEachLevelsBrokers) {
  const auto lower = [](int p) { return p - 1; };
  const auto upper = [](int p) { return p + 1; };
  const struct Case {
    const char* what;
    std::vector<long> entries;
    std::vector<int> bidPrices, askPrices, bidOrders, askOrders, bidPairs, askPairs;
    std::vector<int> brokers;  // every broker, bids first
    int pairEnd;
  } cases[] = {
      {"both sides",
       {1, 2, 1, 100, 101, 5, 500, 3, 300, 7, 700, 2, 1, 3, 11, 12, 13, 21, 22, 23},
       {100, 99}, {101}, {5, 3}, {7}, {500, 300}, {700}, {11, 12, 13, 21, 22, 23}, 11},
      {"asks alone", {1, 0, 2, 101, 4, 40, 6, 60, 1, 1, 8, 9}, {}, {101, 102}, {}, {4, 6}, {}, {40, 60}, {8, 9}, 8},
      {"no levels", {1, 0, 0}, {}, {}, {}, {}, {}, {}, {}, 3},
  };
  for (const auto& c : cases) {
    CHKBrokerQueue q;
    ASSERT_TRUE(q.DecodeLadderEntries(c.entries, lower, upper)) << c.what;
    EXPECT_EQ(q.GetForm(), 1) << c.what;
    EXPECT_EQ(q.GetPairEnd(), c.pairEnd) << c.what;
    for (int side = 0; side < 2; ++side) {
      const auto& prices = side == 0 ? c.bidPrices : c.askPrices;
      const auto& orders = side == 0 ? c.bidOrders : c.askOrders;
      const auto& pairs = side == 0 ? c.bidPairs : c.askPairs;
      ASSERT_EQ(q.GetLevelCount(side), static_cast<int>(prices.size())) << c.what;
      for (size_t i = 0; i < prices.size(); ++i) {
        EXPECT_EQ(q.GetLevelPrice(static_cast<int>(i), side), prices[i]) << c.what;
        CString text;
        EXPECT_EQ(q.GetLevelValueText(static_cast<int>(i), side, text), orders[i]) << c.what;
        EXPECT_EQ(q.GetPairValue(static_cast<int>(i), side), pairs[i]) << c.what;
        EXPECT_EQ(q.GetBrokerAt(static_cast<int>(i), side, q.GetBrokerCount(static_cast<int>(i), side)), kNo) << c.what;
      }
    }
    EXPECT_EQ(AllBrokers(q), c.brokers) << c.what;
    EXPECT_EQ(q.GetTotal(), static_cast<int>(c.brokers.size())) << c.what;
  }
  // A record whose counts name more brokers than it holds, or that stops inside its pairs, is
  // refused whole.
  for (const std::vector<long>& bad : std::vector<std::vector<long>>{
           {1, 2, 1, 100, 101, 5, 500, 3, 300, 7, 700, 2, 1, 9, 11},
           {1, 2, 1, 100, 101, 5, 500},
           {1, 0},
           {1, LONG_MAX, 0, 100}}) {
    CHKBrokerQueue q;
    EXPECT_FALSE(q.DecodeLadderEntries(bad, lower, upper));
    ExpectEmpty(q, "refused ladder");
    EXPECT_EQ(q.GetForm(), 0);
  }
}

// The broker-count form of the same getters: the extra values are its pair values.
TEST(HKBrokerQueue, TheBrokerCountFormSplitsBrokersByLevel) {
  CHKBrokerQueue q;
  ASSERT_TRUE(q.DecodeEntries({2, 1, 10, 1, 2, 9, 2, 1, 11, 3, 3, 61, 62, 63, 64, 65, 66, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(q.GetForm(), 0);
  EXPECT_EQ(AllBrokers(q), (std::vector<int>{61, 62, 63, 64, 65, 66}));
  EXPECT_EQ(q.GetBrokerAt(1, 0, 1), kNo);
  EXPECT_EQ(q.GetPairValue(4, 0), 5);
  EXPECT_EQ(q.GetPairValue(0, 1), 6);
  EXPECT_EQ(q.GetPairValue(1, 1), 0);
}
