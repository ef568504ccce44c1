/*
 * Checks the code map from outside: a table of lookups over the sets and variants, a reload of one
 * map object, and the refusal of one code under a restrictive host. The last test changes the
 * process-wide common host, so it has to put it back before it ends.
 */
#include "miratholm/layout/CQuickCodeMap.h"

#include <gtest/gtest.h>

#include "miratholm/common/system/CommonHost.h"

namespace {

// An application whose run mode refuses the match-report feature.
struct NoMatchReportHost : ICommonHost {
  BOOL HasApp() override { return TRUE; }
  int GetRunMode() override { return 0; }
};

TEST(QuickCodeMap, CodeSetsGiveTheirIndexes) {
  const struct {
    int set, variant;
    const char* code;
    bool found;
    int index;
  } cases[] = {
      {1, 0, "*21", true, 0},   {1, 0, "*34", true, 13},  {1, 0, "*36", true, 15},  {1, 0, "*35", false, 0},
      {1, 1, "/21", false, 0},  {2, 0, "*1", true, 0},    {2, 0, "*4", true, 3},    {2, 0, "*5", false, 0},
      {2, 0, "*1 ", false, 0},  {3, 0, "*02", true, 2},   {3, 0, "/28", false, 0},  {3, 1, "/28", true, 2},
      {3, 1, "*02", false, 0},  {3, 0, "*09", true, 6},   {3, 0, "*06", false, 0},  {3, 0, "*71", true, 22},
      {3, 1, "/26", true, 30},  {3, 0, "/26", false, 0},  {3, 2, "*00", false, 0},  {4, 0, "*41", true, 1},
      {4, 0, "*70", true, 30},  {4, 0, "*72", true, 31},  {4, 0, "*76", true, 35},  {4, 0, "*71", true, 71},
      {4, 0, "*98", true, 42},  {4, 0, "*86", true, 43},  {4, 0, "*77", false, 0},  {4, 1, "/99", true, 99},
      {4, 1, "*41", false, 0},  {5, 0, "*79", true, 1},   {6, 0, "98", true, 0},    {6, 0, "89", true, 1},
      {6, 0, "981", false, 0},  {7, 0, "*1", false, 0},   {0, 0, "98", false, 0},
  };
  // The same text means different things by set: "*71" is index 22 in set 3 and 71 in set 4. A
  // fresh map for each row keeps one case from passing on another's codes.
  for (const auto& c : cases) {
    CQuickCodeMap map;
    map.LoadCodeSet(c.set, c.variant);
    // A value no set hands out, so the check below can tell that a failed lookup did not write it.
    int index = -7;
    EXPECT_EQ(map.Lookup(c.code, index) != FALSE, c.found) << c.set << "/" << c.variant << " " << c.code;
    if (c.found) {
      EXPECT_EQ(index, c.index) << c.code;
    }
    else EXPECT_EQ(index, -7) << c.code;
  }
}

TEST(QuickCodeMap, ReloadingReplacesTheOtherVariantAndTranslationNamesReportCodes) {
  CQuickCodeMap map;
  map.LoadCodeSet(3, 0);
  const int stars = map.GetCount();
  // The table has 31 rows, and the last two have no star code: 31 - 2 = 29.
  EXPECT_EQ(stars, 29);
  map.LoadCodeSet(3, 1);
  EXPECT_EQ(map.GetCount(), 31);
  int index = 0;
  // A star code must be gone after the slash variant is loaded, which shows that loading replaces
  // and does not merge.
  EXPECT_FALSE(map.Lookup("*02", index));
  EXPECT_TRUE(map.Lookup("/28", index));

  map.LoadCodeSet(6, 0);
  CString out = "x";
  ASSERT_TRUE(map.TranslateCode("98", out));
  EXPECT_EQ(std::string(out), "981");
  ASSERT_TRUE(map.TranslateCode("89", out));
  EXPECT_EQ(std::string(out), "891");
  // The string still holds "891" from the call before, so this also proves that a failure empties
  // it.
  EXPECT_FALSE(map.TranslateCode("99", out));
  EXPECT_TRUE(out.IsEmpty());
}

TEST(QuickCodeMap, TheMatchReportCodeIsRefusedWhileItsFeatureIsNot) {
  CQuickCodeMap map;
  map.LoadCodeSet(1, 0);
  int index = 0;
  EXPECT_TRUE(map.Lookup("*34", index));
  NoMatchReportHost host;
  SetCommonHost(&host);
  EXPECT_FALSE(map.Lookup("*34", index));
  // Another code of the same set still works, so the refusal is tied to "*34" and not to the whole
  // map.
  EXPECT_TRUE(map.Lookup("*33", index));
  // The host is a local object; leaving it set would give later tests a dangling pointer.
  SetCommonHost(nullptr);
}

}  // namespace
