/*
 * Loads groups from one XML text into a single map and checks what is stored, what falls back to
 * defaults and what a repeated load replaces. The steps share that map, so their order matters:
 * group 500 must still be there when 501 is loaded, and Clear comes last.
 */
#include "miratholm/docview/CViewGroupLayout.h"

#include <gtest/gtest.h>

namespace {

// Group 500 announces three views but holds only View-0, and ID 501 occurs twice to let one
// section replace another.
const char kGroups[] =
    "<ZophConfig>"
    "<GroupDoc ID=\"500\" HtmlMode=\"2\" ViewCount=\"3\" PreCreate=\"1\" InitView=\"1\" OrderView=\"0,1\">"
    "<View-0 Description=\"Order\" Kind=\"7\"/></GroupDoc>"
    "<GroupDoc ID=\"501\" HtmlMode=\"1\" ViewCount=\"1\"><View-0 Description=\"First\"/></GroupDoc>"
    "<GroupDoc ID=\"501\" ViewCount=\"1\"><View-0 Description=\"Second\"/></GroupDoc>"
    "</ZophConfig>";

TEST(CViewGroupLayoutMap, ReadsTheRequestedGroupWithDefaultsForWhatIsMissing) {
  CViewGroupLayoutMap map;
  ASSERT_TRUE(map.LoadGroupFromXml(kGroups, 500));
  EXPECT_EQ(map.FindGroup(501), nullptr);  // only the requested id is read
  CViewGroupLayout* group = map.FindGroup(500);
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->HtmlMode);  // 2 is not 1
  EXPECT_TRUE(group->PreCreate);
  EXPECT_EQ(group->InitView, 1);
  EXPECT_EQ(group->OrderView.x, 0);
  EXPECT_EQ(group->OrderView.y, 1);
  EXPECT_EQ(group->QueryView.x, -1);
  EXPECT_STREQ(group->GetViewDescription(0), "Order");
  EXPECT_NE(CString(group->GetViewXml(0)).Find("Kind=\"7\""), -1);
  // Views without a section still count, described as unknown.
  EXPECT_STREQ(group->GetViewDescription(2), "Unkown");
  EXPECT_STREQ(group->GetViewXml(2), "");
  EXPECT_STREQ(group->GetViewDescription(3), "");
  EXPECT_STREQ(group->GetViewDescription(-1), "");

  ASSERT_TRUE(map.LoadGroupFromXml(kGroups, 501));
  ASSERT_NE(map.FindGroup(501), nullptr);
  EXPECT_STREQ(map.FindGroup(501)->GetViewDescription(0), "Second");  // the later section wins
  // Loading 501 erases only that ID, so the group read before it stays.
  EXPECT_NE(map.FindGroup(500), nullptr);

  EXPECT_FALSE(map.LoadGroupFromXml("", 500));
  // A root other than ZophConfig is refused before the map is touched.
  EXPECT_FALSE(map.LoadGroupFromXml("<Other/>", 500));
  EXPECT_FALSE(map.LoadGroup(nullptr, 500));
  map.Clear();
  EXPECT_EQ(map.FindGroup(500), nullptr);
}

}  // namespace
