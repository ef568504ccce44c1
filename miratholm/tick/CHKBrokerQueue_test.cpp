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
