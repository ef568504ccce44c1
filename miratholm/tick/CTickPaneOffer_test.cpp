// The tick pane's rule of the real-time exchanges for the kinds it offers.
#include <gtest/gtest.h>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

namespace {
struct LoginHost : ICommonHost {
  CString realtime;
  CString GetLoginValue(const CString& name) override { return name == "REALTIMEEXCHAUTH" ? realtime : CString(); }
};
}  // namespace

// The symbol's own exchange must be in the login's list of real-time exchanges; another
// exchange listed, or none, does not count.
TEST_F(TickPaneTest, TheSymbolsExchangeInTheRealtimeLogin) {
  Open(4);
  ICommonHost* before = GetCommonHost();
  LoginHost host;
  SetCommonHost(&host);
  const struct {
    const char* listed;
    bool expected;
  } kCases[] = {{"1,110,2", true}, {"2,7", false}, {"", false}, {"11", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.listed);
    host.realtime = c.listed;
    EXPECT_EQ(c.expected, pane_->IsExchangeListedRealtime());
  }
  SetCommonHost(before);
}
