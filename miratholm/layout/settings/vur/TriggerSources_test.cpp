#include "miratholm/layout/settings/vur/TriggerSources.h"

#include <gtest/gtest.h>

namespace {

// The one kinds object answers as the sources are available now: kind 1 always, kind 0 while
// the installed check allows it, no other kind ever; its list is never empty.
TEST(MonitorSourceKinds, TheObjectListsAndNamesTheAvailableKinds) {
  CMonitorSourceKinds* kinds = GetMonitorSourceKinds(0);
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(kinds, GetMonitorSourceKinds(7));
  const struct {
    bool zero;
    std::vector<int> listed;
  } cases[] = {{true, {0, 1}}, {false, {1}}};
  for (const auto& c : cases) {
    SetTriggerSourceZeroCheck([&c] { return c.zero; });
    std::vector<int> listed{5};
    EXPECT_FALSE(kinds->ListAvailable(listed)) << c.zero;
    EXPECT_EQ(listed, c.listed) << c.zero;
    EXPECT_EQ(kinds->IsAvailable(0), c.zero ? TRUE : FALSE);
    EXPECT_TRUE(kinds->IsAvailable(1));
    EXPECT_FALSE(kinds->IsAvailable(2));
    EXPECT_FALSE(kinds->IsAvailable(-1));
  }
  SetTriggerSourceZeroCheck(nullptr);
  CString name = "x";
  kinds->GetName(name, 2);
  EXPECT_TRUE(name.IsEmpty());
  kinds->GetName(name, 0);
  EXPECT_EQ(name, GetTriggerSourceName(0));
  kinds->GetName(name, 1);
  EXPECT_EQ(name, GetTriggerSourceName(1));
}

}  // namespace
