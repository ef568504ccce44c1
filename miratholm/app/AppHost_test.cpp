#include "miratholm/app/AppHost.h"

#include <gtest/gtest.h>

#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/quotelist/CDerivedQuoteEntry.h"

namespace {

// The painters that hide delayed values (the quote entries' delayed mask, the volume ratio bar)
// ask the installed host, which answers with the rights the login gave.
TEST(AppHost, RealTimeRightsFollowTheLoginsRights) {
  CAppHost host("", FALSE);
  host.Install();
  const struct {
    int right;
    BOOL realtime;
  } cases[] = {{EXCH_RIGHT_RT, TRUE}, {EXCH_RIGHT_DELAY, FALSE}, {EXCH_RIGHT_EOD, FALSE}, {EXCH_RIGHT_NONE, FALSE}};
  for (const auto& c : cases) {
    CExchAuthUtil::SetRight(7, c.right, 15);
    EXPECT_EQ(c.realtime, GetPaintHost()->IsRealTimeExchange(7)) << c.right;
    EXPECT_EQ(c.realtime, CDerivedQuoteEntry::HasRealtimeRight()) << c.right;
    EXPECT_TRUE(GetPaintHost()->IsRealTimeExchange(12)) << c.right;  // no entry: real-time
  }
  CExchAuthUtil::ClearRights();
  EXPECT_TRUE(CDerivedQuoteEntry::HasRealtimeRight());
  host.Uninstall();
}

}  // namespace
