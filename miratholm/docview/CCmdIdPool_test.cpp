/*
 * Fills pools until Add returns 0 and checks the order of the ids, their reuse and the separation
 * of the ranges. The expected numbers follow from the hint starting on the first id, which is
 * therefore reached last.
 */
#include "miratholm/docview/CCmdIdPool.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CCmdIdPool, HandsOutEveryIdOnceThenWrapsThenIsFull) {
  CCmdIdPool pool;
  pool.SetRange(kCmdPool3First, kCmdPool3Limit);
  std::set<WORD> seen;
  // 498 ids run from 3502 to 3999; the wrap then adds 3501, which makes 499, the limit minus the
  // first id.
  for (int i = 0; i < 498; ++i) {
    const WORD id = pool.Add("u", "c", "t");
    EXPECT_EQ(id, 3502 + i);
    EXPECT_TRUE(seen.insert(id).second);
  }
  EXPECT_EQ(pool.Add("u", "c", "t"), 3501);  // the wrap reaches the first id
  EXPECT_EQ(pool.Add("u", "c", "t"), 0);     // full; the limit is never handed out
  EXPECT_EQ(pool.GetCount(), 499);
}

TEST(CCmdIdPool, FreedIdsComeBackOnlyAfterTheWrap) {
  CCmdIdPool pool;
  pool.SetRange(10, 15);  // 11, 12, 13, 14, then 10
  EXPECT_EQ(pool.Add("a", "A", "1"), 11);
  EXPECT_EQ(pool.Add("b", "B", "2"), 12);
  ASSERT_TRUE(pool.Remove(11));
  EXPECT_FALSE(pool.Remove(11));
  CString url = "kept", caption = "kept", title = "kept";
  EXPECT_FALSE(pool.Lookup(11, url, caption, title));
  EXPECT_STREQ(url, "kept");
  EXPECT_EQ(pool.Add("c", "C", "3"), 13);
  EXPECT_EQ(pool.Add("d", "D", "4"), 14);
  EXPECT_EQ(pool.Add("e", "E", "5"), 10);
  // 11 was free since the Remove, but the search went on upwards through 13 and 14 and took 10 on
  // the wrap before coming to it.
  EXPECT_EQ(pool.Add("f", "F", "6"), 11);
  ASSERT_TRUE(pool.Lookup(12, url, caption, title));
  EXPECT_STREQ(url, "b");
  EXPECT_STREQ(caption, "B");
  EXPECT_STREQ(title, "2");
  pool.Clear();
  EXPECT_EQ(pool.GetHint(), 10);
  EXPECT_EQ(pool.Add("g", "G", "7"), 11);
}

TEST(CCmdIdPool, TheFourPoolsNeverShareAnId) {
  const WORD ranges[4][2] = {{kCmdPool1First, kCmdPool1Limit},
                             {kCmdPool2First, kCmdPool2Limit},
                             {kCmdPool3First, kCmdPool3Limit},
                             {kCmdPool4First, kCmdPool4Limit}};
  std::set<WORD> all;
  size_t handed = 0;
  for (const auto& r : ranges) {
    CCmdIdPool pool;
    pool.SetRange(r[0], r[1]);
    for (WORD id = pool.Add("u", "c", "t"); id != 0; id = pool.Add("u", "c", "t")) {
      EXPECT_GE(id, r[0]);
      EXPECT_LT(id, r[1]);
      all.insert(id);
      ++handed;
    }
  }
  // An id handed out by two pools would enter the set once but be counted twice, so equal numbers
  // prove the ranges disjoint.
  EXPECT_EQ(all.size(), handed);
  EXPECT_EQ(handed, (size_t)(1499 + 3999 + 499 + 999));
}

}  // namespace
