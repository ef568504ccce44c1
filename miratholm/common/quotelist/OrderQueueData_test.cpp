#include "miratholm/common/quotelist/OrderQueueData.h"

#include <gtest/gtest.h>

#include <vector>

#include "miratholm/common/text/QuoteTestSource.h"

namespace {

// A series given entry by entry; entry 0 (the price) reads as its number.
class VectorSeries : public IOrderQueueSeries {
 public:
  explicit VectorSeries(std::vector<long> e) : e_(std::move(e)) {}
  int GetCount() const override { return static_cast<int>(e_.size()); }
  long GetEntry(int i) const override { return i >= 0 && i < GetCount() ? e_[i] : -1; }
  void GetEntryText(int i, CString& text) const override { text.Format("%ld", GetEntry(i)); }

 private:
  std::vector<long> e_;
};

TEST(OrderQueueData, VolumesWithoutUpdates) {
  COrderQueueData q;
  ASSERT_TRUE(q.Load(VectorSeries({585, 3, 10, 20, 30})));
  EXPECT_STREQ("585", q.GetPrice());
  EXPECT_EQ(3, q.GetVolumeCount());
  EXPECT_EQ(10, q.GetVolume(0));
  EXPECT_EQ(30, q.GetVolume(2));
  EXPECT_EQ(0, q.GetVolume(3));
  EXPECT_EQ(0, q.GetVolume(-1));
  EXPECT_EQ(0, q.GetUpdateCommandCount());
  q.SetVolume(1, 25);
  q.SetVolume(5, 99);  // ignored
  EXPECT_EQ(25, q.GetVolume(1));
}

TEST(OrderQueueData, RefusedSeriesKeepWhatWasRead) {
  struct Case {
    std::vector<long> entries;
    const char* price;
    int count;
  } cases[] = {
      {{}, "", 0},
      {{585}, "585", 0},
      {{585, 0, 7}, "585", 0},       // no volumes
      {{585, 2}, "585", 2},          // nothing after the count
      {{585, 9, 1, 2}, "585", 9},    // claims more volumes than the series holds
  };
  for (const Case& c : cases) {
    COrderQueueData q;
    EXPECT_FALSE(q.Load(VectorSeries(c.entries)));
    EXPECT_STREQ(c.price, q.GetPrice());
    EXPECT_EQ(c.count, q.GetVolumeCount());
    EXPECT_EQ(0, q.GetVolumeListSize());
  }
}

TEST(OrderQueueData, UpdateCommands) {
  COrderQueueData q;
  // Two volumes, then: type 2; type 5 with the value 7; type 3 with one pair 8,9.
  ASSERT_TRUE(q.Load(VectorSeries({585, 2, 10, 20, 2, 5, 7, 3, 1, 8, 9})));
  ASSERT_EQ(3, q.GetUpdateCommandCount());
  EXPECT_EQ(2, q.GetUpdateType(0));
  EXPECT_EQ(0, q.GetUpdateCount(0));
  EXPECT_STREQ("", q.GetUpdateValue(0, 0));
  EXPECT_EQ(5, q.GetUpdateType(1));
  EXPECT_EQ(1, q.GetUpdateCount(1));
  EXPECT_STREQ("7", q.GetUpdateValue(1, 0));
  EXPECT_EQ(3, q.GetUpdateType(2));
  EXPECT_EQ(1, q.GetUpdateCount(2));
  EXPECT_STREQ("8,9", q.GetUpdateValue(2, 0));
  EXPECT_EQ(0, q.GetUpdateType(3));
  EXPECT_STREQ("", q.GetUpdateValue(2, 1));
}

TEST(OrderQueueData, ParseLimitsAndEnds) {
  COrderQueueData q;
  // Six commands of type 2: only five are read.
  ASSERT_TRUE(q.Load(VectorSeries({1, 1, 5, 2, 2, 2, 2, 2, 2})));
  EXPECT_EQ(5, q.GetUpdateCommandCount());
  // A count that runs past the series: the missing values read as -1.
  ASSERT_TRUE(q.Load(VectorSeries({1, 1, 5, 1, 3, 42})));
  ASSERT_EQ(1, q.GetUpdateCommandCount());
  EXPECT_EQ(3, q.GetUpdateCount(0));
  EXPECT_STREQ("42", q.GetUpdateValue(0, 0));
  EXPECT_STREQ("-1", q.GetUpdateValue(0, 1));
  EXPECT_STREQ("-1", q.GetUpdateValue(0, 2));
  // Type 0 ends the parse; the commands before it stay. A negative count does the same.
  ASSERT_TRUE(q.Load(VectorSeries({1, 1, 5, 4, 1, 6, 0, 2})));
  ASSERT_EQ(1, q.GetUpdateCommandCount());
  EXPECT_EQ(4, q.GetUpdateType(0));
  ASSERT_TRUE(q.Load(VectorSeries({1, 1, 5, 2, 1, -3, 9})));
  EXPECT_EQ(1, q.GetUpdateCommandCount());
  // A runaway count keeps a bounded number of values and ends the parse.
  ASSERT_TRUE(q.Load(VectorSeries({1, 1, 5, 1, 2000000000, 2})));
  ASSERT_EQ(1, q.GetUpdateCommandCount());
  EXPECT_EQ(2000000000, q.GetUpdateCount(0));
}

TEST(OrderQueueData, EqualityAndCopies) {
  const VectorSeries a({585, 2, 10, 20, 1, 2, 3, 4});
  const VectorSeries b({585, 2, 10, 20, 1, 2, 3, 5});  // one value text differs
  COrderQueueData x, y;
  ASSERT_TRUE(x.Load(a));
  ASSERT_TRUE(y.Load(a));
  EXPECT_TRUE(x == y);
  ASSERT_TRUE(y.Load(b));
  EXPECT_TRUE(x != y);
  COrderQueueData copy(x);
  EXPECT_TRUE(copy == x);
  copy = y;
  EXPECT_TRUE(copy == y);
  COrderQueueData& self = copy;
  copy = self;  // assigning to itself changes nothing
  EXPECT_TRUE(copy == y);
  y.Clear();
  EXPECT_TRUE(copy != y);  // the copy owns its own commands
  EXPECT_EQ(1, copy.GetUpdateCommandCount());
  EXPECT_STREQ("", y.GetPrice());
  EXPECT_EQ(0, y.GetVolumeCount());
}

class OrderQueueKeyTest : public mira::test::QuoteTest {};

TEST_F(OrderQueueKeyTest, LoadsTheQueueSeriesOfAKey) {
  src_.Queue(stock_, 58500, {10, 20, 30});
  CStockKey* key = Key("2330.TW");
  COrderQueueData q;
  ASSERT_TRUE(q.Load(key, 30));
  EXPECT_EQ(3, q.GetVolumeCount());
  EXPECT_EQ(20, q.GetVolume(1));
  EXPECT_FALSE(q.GetPrice().IsEmpty());
  EXPECT_FALSE(q.Load(key, 31));  // no queue on the ask side
  EXPECT_FALSE(q.Load(nullptr, 30));
}

}  // namespace
