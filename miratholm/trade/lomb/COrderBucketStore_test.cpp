#include "miratholm/trade/lomb/COrderBucketStore.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<COrderBucket> Bucket(const CString& key, int orders) {
  auto b = std::make_unique<COrderBucket>();
  b->strKey = key;
  b->orders.resize(static_cast<size_t>(orders));
  return b;
}

TEST(OrderBucketStore, BucketsAreKeptByAccountTypeAndViewAndListedByAccount) {
  COrderBucketStore store;
  const CString a = COrderBucketStore::MakeKey("B01-A1", 1, {"CViewTradeM", "0"});
  const CString b = COrderBucketStore::MakeKey("B01-A1", 1, {"CViewTradeM", "1"});
  const CString other = COrderBucketStore::MakeKey("B01-A10", 1, {"CViewTradeM", "0"});
  EXPECT_EQ(a, "B01-A1|1|CViewTradeM|0");
  ASSERT_TRUE(store.AddBucket(Bucket(a, 2)));
  ASSERT_TRUE(store.AddBucket(Bucket(b, 1)));
  ASSERT_TRUE(store.AddBucket(Bucket(other, 3)));
  EXPECT_FALSE(store.AddBucket(Bucket(a, 5))) << "a kept key keeps its bucket";
  EXPECT_FALSE(store.AddBucket(Bucket("", 1)));
  EXPECT_FALSE(store.AddBucket(nullptr));
  ASSERT_NE(store.FindBucket(a), nullptr);
  EXPECT_EQ(store.FindBucket(a)->orders.size(), 2u);
  EXPECT_EQ(store.FindBucket("B01-A1|1"), nullptr) << "found by the whole key only";

  std::vector<COrderBucket*> listed;
  store.GetBuckets(&listed, COrderBucketStore::MakeKey("B01-A1", 1));
  ASSERT_EQ(listed.size(), 2u) << "B01-A10 is another account";
  EXPECT_EQ(listed[0]->strKey, a);
  EXPECT_EQ(listed[1]->strKey, b);
  store.GetBuckets(&listed, "");
  EXPECT_TRUE(listed.empty());
  store.Clear();
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_EQ(store.FindBucket(a), nullptr);
}

}  // namespace
