#include "miratholm/layout/CHostSetting.h"

#include <gtest/gtest.h>

namespace {

TEST(HostSetting, AGroupSwitchesToItsHostOnlyWhenTheListsPair) {
  EXPECT_EQ(CreateHostSetting(3), nullptr);
  struct Case {
    int type;
    std::vector<CString> groups;
    const char* values;
    const char* group;
    const char* host;  // the host in use after Apply
  };
  for (const Case& c : {Case{9, {"A", "B"}, "h1;h2", "B", "h2"}, Case{9, {"A", "B", "C"}, "h1;;h2", "C", "old"},
                        Case{14, {"A", "B"}, "h1;h2;", "A", "h1"}, Case{14, {"A", "A"}, "h1;h2", "A", "h1"},
                        Case{14, {"A"}, "h1", "Z", "old"}}) {
    std::shared_ptr<CHostSetting> setting = CreateHostSetting(c.type);
    ASSERT_NE(setting, nullptr);
    SetStrategyStoreHost("old");
    ServiceHostString() = "old";
    setting->SetGroupValues(c.groups, c.values);
    setting->Apply(c.group, 0);
    CString now = ServiceHostString();
    if (c.type == 9) GetStrategyStoreHost(&now);
    EXPECT_EQ(now, CString(c.host)) << c.values << " " << c.group;
    CString name;
    EXPECT_EQ(*setting->GetName(&name), CString(c.type == 9 ? "StrategyStore" : "KelvoServiceHost"));
  }
}

}  // namespace
