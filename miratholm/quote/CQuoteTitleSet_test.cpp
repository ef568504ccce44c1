// A window's column-title set over the title library: fields by level and column, the level
// count, field names, whole-id field membership and the comparison with the stored set.
#include "miratholm/quote/CQuoteTitleSet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Each test gets a title manager over its own temporary directory, so the ids U1 and U2 can be
// used again without meeting sets of another test.
class QuoteTitleSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = gox::test::MakeTempDir("titleset");
    ASSERT_TRUE(mgr.Init(dir.c_str()));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
  CGoxTitleMgr mgr;
};

// In the list, commas part the columns and slashes the levels. Column 1 is 48/0/49: level 1 is
// empty and falls back to 48, level 2 shows 49, and level 5 is treated as level 2.
TEST_F(QuoteTitleSetTest, FieldsFallBackToTheNearestLowerLevel) {
  ASSERT_TRUE(mgr.AddNewTitle("U1", "mine", 5, "1,48/0/49,50/52"));
  CQuoteTitleSet set(nullptr, &mgr);
  ASSERT_TRUE(set.SelectByID("U1"));
  EXPECT_EQ(3, set.GetCount());
  EXPECT_EQ(5, set.GetCycleTime());
  EXPECT_EQ(3, set.GetLevelCount());
  struct Case {
    int level, column, field;
  } cases[] = {{0, 0, 1},  {2, 0, 1},  {0, 1, 48}, {1, 1, 48}, {2, 1, 49}, {5, 1, 49}, {1, 2, 52},
               {2, 2, 52}, {-1, 0, 0}, {0, 3, 0},  {0, -1, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.field, set.GetFieldAt(c.level, c.column)) << c.level << "," << c.column;
  char name[CGoxTitleMgr::kFieldNameBuffer];
  EXPECT_GT(set.GetFieldName(0, 1, name), 0);
  CString expected;
  mgr.GetFieldName(48, expected);
  EXPECT_STREQ(expected.GetString(), name);
  // The buffer still holds the name of field 48; asking for a missing column must empty it.
  EXPECT_EQ(0, set.GetFieldName(0, 7, name));
  EXPECT_STREQ("", name);

  ASSERT_TRUE(mgr.AddNewTitle("U2", "flat", 0, "2,48"));
  // Selecting again replaces the held set, so the level count drops from 3 to 1.
  ASSERT_TRUE(set.SelectByID("U2"));
  EXPECT_EQ(1, set.GetLevelCount());
  CQuoteTitleSet empty(nullptr, &mgr);
  EXPECT_EQ(0, empty.GetLevelCount());
  EXPECT_EQ(0, empty.GetFieldAt(0, 0));
}

// 5, 1 and 4 occur only as digits of 15, 150 and 48. 0 and -15 are refused before the list is
// read.
TEST_F(QuoteTitleSetTest, FieldMembershipComparesWholeIds) {
  ASSERT_TRUE(mgr.AddNewTitle("U1", "mine", 0, "15,150/48"));
  CQuoteTitleSet set(nullptr, &mgr);
  ASSERT_TRUE(set.SelectByID("U1"));
  struct Case {
    int field;
    BOOL in;
  } cases[] = {{15, TRUE}, {150, TRUE}, {48, TRUE}, {5, FALSE}, {1, FALSE}, {4, FALSE}, {0, FALSE}, {-15, FALSE}};
  for (const Case& c : cases) EXPECT_EQ(c.in, set.HasFieldInList(c.field)) << c.field;
}

TEST_F(QuoteTitleSetTest, StoredChangesAreToldApart) {
  ASSERT_TRUE(mgr.AddNewTitle("U1", "mine", 5, "2,48"));
  CQuoteTitleSet set(nullptr, &mgr);
  ASSERT_TRUE(set.SelectByID("U1"));
  // Both start as TRUE to show that the call itself clears them.
  BOOL cycle = TRUE, fields = TRUE;
  EXPECT_TRUE(set.IsSameAsStored(cycle, fields));
  EXPECT_FALSE(cycle);
  EXPECT_FALSE(fields);
  struct Case {
    int cycle;
    const char* list;
    BOOL cycleChanged, fieldsChanged;
  } cases[] = {{9, "2,48", TRUE, FALSE}, {5, "2,49", FALSE, TRUE}, {5, "2,48,50", FALSE, TRUE}, {7, "2", TRUE, TRUE}};
  for (const Case& c : cases) {
    // Adding the same id again changes the stored set but not the held copy, so each case is
    // compared with cycle 5 and "2,48", not with the case before it.
    ASSERT_TRUE(mgr.AddNewTitle("U1", "mine", c.cycle, c.list));
    EXPECT_FALSE(set.IsSameAsStored(cycle, fields)) << c.list;
    EXPECT_EQ(c.cycleChanged, cycle) << c.list;
    EXPECT_EQ(c.fieldsChanged, fields) << c.list;
  }
  CQuoteTitleSet none(nullptr, nullptr);
  EXPECT_FALSE(none.SelectAt(0));
  EXPECT_FALSE(none.IsSameAsStored(cycle, fields));
  // The last case above left both flags TRUE, so this shows they are cleared even without a
  // manager.
  EXPECT_FALSE(cycle || fields);
}

}  // namespace
