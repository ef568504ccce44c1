/*
 * Checks the text form of a title set by itself, then takes a manager through changing, saving and
 * reading back its sets in a temporary folder. The second part uses two managers on the same
 * folder, so what the later one returns must have come from the file. Field names, cuts to short
 * buffers and field groups are checked on that second manager.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// The second case drops the blanks, the "x" and the empty column and keeps 2, 48/0/52 and 7, with
// the middle zero holding its level. The third drops a fourth level.
TEST(GoxTitleTest, FieldListTextForm) {
  struct Case {
    const char* in;
    int count;
    GoxTitleField col1;
    const char* out;
  } cases[] = {
      {"2,48,49/50", 3, {{48, 0, 0}}, "2,48,49/50"},
      {"2, 48/0/52 ,x,,7", 3, {{48, 0, 52}}, "2,48/0/52,7"},
      {"1/2/3/4,5", 2, {{5, 0, 0}}, "1/2/3,5"},
      {"", 0, {{0, 0, 0}}, ""},
  };
  for (const Case& c : cases) {
    CGoxTitle t("T", "n", 3, c.in, FALSE);
    EXPECT_EQ(c.count, t.GetCount()) << c.in;
    EXPECT_STREQ(c.out, t.GetFieldList().GetString()) << c.in;
    GoxTitleField f;
    if (c.count > 1) {
      ASSERT_TRUE(t.GetTitleField(1, &f));
      for (int l = 0; l < 3; l++) EXPECT_EQ(c.col1.nField[l], f.nField[l]) << c.in << " level " << l;
    }
    // The count is one past the last column, where Columns in the editor relies on FALSE to stop.
    EXPECT_FALSE(t.GetTitleField(c.count, &f));
  }
}

TEST(GoxTitleTest, SetsAreCopiedSavedAndReadBack) {
  std::string dir = gox::test::MakeTempDir("goxtitle");
  {
    // The inner block destroys the first manager before the second one reads the folder.
    CGoxTitleMgr mgr;
    ASSERT_TRUE(mgr.Init(dir.c_str()));
    int sys = mgr.GetCount();
    ASSERT_GT(sys, 0);
    CGoxTitle* t = nullptr;
    ASSERT_TRUE(mgr.GetDefault(&t));
    EXPECT_TRUE(t->IsSystemTitle());
    CGoxTitle* c = t->Copy();
    EXPECT_TRUE(*c == *t);
    c->ChangeTitleField("2,48");
    EXPECT_TRUE(*c != *t);
    delete c;
    delete t;
    EXPECT_FALSE(mgr.GetTitle(sys, &t));
    // A failed lookup must also clear the pointer, which still held the deleted set.
    EXPECT_EQ(nullptr, t);
    EXPECT_FALSE(mgr.GetTitle("nothing", &t));

    ASSERT_TRUE(mgr.AddNewTitle("U1", "mine", 7, "2,48,52"));
    EXPECT_FALSE(mgr.AddNewTitle("SYS_QUOTE", "x", 0, "2"));  // system sets change another way
    EXPECT_FALSE(mgr.AddNewTitle("U2", "empty", 0, ""));
    ASSERT_TRUE(mgr.GetTitle("SYS_BOOK", &t));
    t->ChangeTitleField("2,17,27");
    ASSERT_TRUE(mgr.SaveSysTitleList(t));
    delete t;
    // One more than at the start: the two refused sets added nothing, and SYS_BOOK was replaced in
    // place.
    EXPECT_EQ(sys + 1, mgr.GetCount());
  }
  CGoxTitleMgr mgr;
  ASSERT_TRUE(mgr.Init(dir.c_str()));
  CGoxTitle* t = nullptr;
  ASSERT_TRUE(mgr.GetTitle("U1", &t));
  EXPECT_EQ(7, t->GetCycleTime());
  EXPECT_STREQ("2,48,52", t->GetFieldList().GetString());
  EXPECT_FALSE(t->IsSystemTitle());
  delete t;
  ASSERT_TRUE(mgr.GetTitle("SYS_BOOK", &t));
  EXPECT_STREQ("2,17,27", t->GetFieldList().GetString());
  // The stored line carries no system mark; it comes from the position of the id among the system
  // sets.
  EXPECT_TRUE(t->IsSystemTitle());
  delete t;

  char name[260];
  EXPECT_TRUE(mgr.GetFieldName(48, name));
  EXPECT_STREQ(ACP("成交"), name);
  EXPECT_FALSE(mgr.GetFieldName(4, name));
  EXPECT_STREQ("", name);
  // A shorter buffer gets what fits, cut between characters, and nothing beyond it.
  struct Cut {
    size_t size;
    const char* expected;
  } cuts[] = {{5, ACP("成交")}, {4, ACP("成")}, {3, ACP("成")}, {2, ""}, {1, ""}};
  for (const Cut& c : cuts) {
    char small[8];
    // The filler shows any byte written at or after the given size.
    std::memset(small, '#', sizeof small);
    EXPECT_TRUE(CGoxTitleMgr::FieldName(48, small, c.size)) << c.size;
    EXPECT_STREQ(c.expected, small) << c.size;
    for (size_t i = c.size; i < sizeof small; ++i) EXPECT_EQ(small[i], '#') << c.size;
  }
  EXPECT_FALSE(CGoxTitleMgr::FieldName(48, name, 0));
  EXPECT_GE(mgr.GetFieldCount(), 714);
  CStringArray groups;
  ASSERT_TRUE(mgr.GetFieldGroupNames(&groups));
  CUIntArray ids;
  ASSERT_TRUE(mgr.GetFieldGroupContent(1, &ids));
  EXPECT_EQ(20, ids.GetSize());
  // The number of groups is the first index out of range.
  EXPECT_FALSE(mgr.GetFieldGroupContent(static_cast<int>(groups.GetSize()), &ids));
  std::filesystem::remove_all(dir);
}

}  // namespace
