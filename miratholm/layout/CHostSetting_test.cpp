/*
 * Checks the host settings through the two process-wide host texts, which each case first sets to
 * "old" so that an Apply that did nothing shows up.
 */
#include "miratholm/layout/CHostSetting.h"

#include <gtest/gtest.h>

#include "clientlibs/VornProxy/VornProxy.h"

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
  // The second case has three groups but only two hosts once the empty piece is dropped, so
  // nothing is paired and "old" stays. The third pairs despite its trailing ";", the fourth keeps
  // the first host of a repeated group, and the last applies an unknown group.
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
    // Type 9 acts on the other text, so its value replaces the service host read above.
    if (c.type == 9) GetStrategyStoreHost(&now);
    EXPECT_EQ(now, CString(c.host)) << c.values << " " << c.group;
    CString name;
    EXPECT_EQ(*setting->GetName(&name), CString(c.type == 9 ? "StrategyStore" : "KelvoServiceHost"));
  }
}

// The host in use is login-information item 73 as the login service answers it now, nothing
// when it has none.
TEST(HostSetting, TheServiceHostInUseIsTheLoginInfoText) {
  CServiceHostSetting setting;
  CString now;
  const struct {
    const char* item73;
    const char* host;
  } cases[] = {{"quote.example:8080", "quote.example:8080"}, {nullptr, ""}};
  for (const auto& c : cases) {
    ServiceHostString() = "old";
    VornSetLoginInfo(73, c.item73);
    EXPECT_EQ(*setting.GetCurrent(&now), CString(c.host));
    EXPECT_EQ(GetLoginInfoCache(), CString(c.host));
  }
  // The text outlives the test, so it is emptied for whatever runs next in the process.
  ServiceHostString().Empty();
}

}  // namespace
