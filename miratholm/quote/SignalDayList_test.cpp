// One alert id's day of signals from numbered batches: repeats dropped, older days ignored, a
// later day starting again, older batches parked and joined in front, merges in time order, and
// the list kept to its newest 10000.
#include "miratholm/quote/SignalDayList.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/date_testutil.h"

namespace {

constexpr unsigned kDay = 20261230;
const unsigned kDayBefore = static_cast<unsigned>(gox::test::AddDays(kDay, -1));
const unsigned kDayAfter = static_cast<unsigned>(gox::test::AddDays(kDay, 1));

std::vector<std::shared_ptr<CSignalItem>> Batch(std::vector<int> times, unsigned date = kDay) {
  std::vector<std::shared_ptr<CSignalItem>> out;
  for (int t : times) {
    auto item = std::make_shared<CSignalItem>();
    item->time = t;
    item->date = static_cast<int>(date);
    out.push_back(item);
  }
  return out;
}

std::vector<int> Times(const CSignalDayList::Entries& e) {
  std::vector<int> out;
  for (const auto& x : e) out.push_back(x.item->time);
  return out;
}

TEST(SignalDayList, BatchesAppendMergeAndLeaveRepeatsAndOlderDaysOut) {
  CSignalDayList list;
  CSignalDayList::Entries told;
  ASSERT_TRUE(list.Take(kDay, 10, Batch({100, 101, 102}), &told));
  EXPECT_EQ((std::vector<int>{100, 101, 102}), Times(told));
  EXPECT_FALSE(list.Take(kDay, 10, Batch({100, 101, 102}), &told)) << "all repeats: nobody is told";
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(list.Take(kDayBefore, 20, Batch({5}, kDayBefore), &told)) << "an older day";
  // Entirely older than the list with nothing parked: parked, not shown.
  EXPECT_FALSE(list.Take(kDay, 1, Batch({10, 11, 12}), &told));
  EXPECT_EQ(3u, list.GetParkedCount());
  EXPECT_EQ(3u, list.GetHeld().size());
  // From then on a batch below the newest number merges in time order.
  ASSERT_TRUE(list.Take(kDay, 5, Batch({50, 51}), &told));
  EXPECT_EQ((std::vector<int>{50, 51}), Times(told));
  EXPECT_EQ((std::vector<int>{50, 51, 100, 101, 102}), Times(list.GetHeld()));
  ASSERT_TRUE(list.Take(kDay, 13, Batch({103}), &told));
  EXPECT_EQ((std::vector<int>{103}), Times(told));
  // A later day starts the list again with its batch.
  ASSERT_TRUE(list.Take(kDayAfter, 1, Batch({90}, kDayAfter), &told));
  EXPECT_EQ((std::vector<int>{90}), Times(list.GetHeld()));
  EXPECT_EQ(0u, list.GetParkedCount());
}

TEST(SignalDayList, ABatchReachingTheListJoinsWhatWasParkedInFront) {
  CSignalDayList list;
  CSignalDayList::Entries told;
  ASSERT_TRUE(list.Take(kDay, 10, Batch({100, 101, 102}), &told));
  ASSERT_TRUE(list.Take(kDay, 7, Batch({97, 98, 99}), &told));
  EXPECT_EQ((std::vector<int>{97, 98, 99}), Times(told)) << "the listeners hear the joined records";
  EXPECT_EQ((std::vector<int>{97, 98, 99, 100, 101, 102}), Times(list.GetHeld()));
  EXPECT_EQ(0u, list.GetParkedCount());
  // After a join, a batch from the newest number on appends; below it, it merges.
  ASSERT_TRUE(list.Take(kDay, 13, Batch({103}), &told));
  EXPECT_EQ(CSignalDayList::kMerge, list.Classify(kDay, 9, 1));
}

TEST(SignalDayList, TheListKeepsItsNewest10000UnlessAllAreKept) {
  std::vector<int> times(10101);
  for (size_t i = 0; i < times.size(); ++i) times[i] = static_cast<int>(i);
  CSignalDayList::Entries told;
  CSignalDayList cut;
  ASSERT_TRUE(cut.Take(kDay, 1, Batch(times), &told));
  EXPECT_EQ(10000u, cut.GetHeld().size());
  EXPECT_EQ(101, cut.GetHeld().front().item->time);
  EXPECT_EQ(10000u, told.size());
  CSignalDayList all;
  all.SetKeepAll(true);
  ASSERT_TRUE(all.Take(kDay, 1, Batch(times), &told));
  EXPECT_EQ(10101u, all.GetHeld().size());
  all.SetKeepAll(false);
  EXPECT_EQ(10000u, all.GetHeld().size()) << "cleared: cut at once";
  // A number cut away may come again (older than the list: parked, not refused as a repeat).
  EXPECT_FALSE(all.Take(kDay, 1, Batch({0}), &told));
  EXPECT_EQ(1u, all.GetParkedCount());
}

}  // namespace
