// The common helpers' service objects exist once each, from before main on.
#include "miratholm/common/system/GlobalServices.h"

#include <gtest/gtest.h>

#include "miratholm/common/system/CMonitorInfo.h"

TEST(GlobalServices, OneObjectEachMadeEmpty) {
  EXPECT_EQ(GetMonitorObject(), GetMonitorObject());
  EXPECT_EQ(GetMonitorObject()->GetMonitorCount(), 0);  // enumerated by the application at start-up
  EXPECT_EQ(GetRecentSymbols(), GetRecentSymbols());
  EXPECT_EQ(GetBarFontSetting(), GetBarFontSetting());
  for (int i = 0; i < kPaneModeCount; ++i) EXPECT_TRUE(GetPaneModeTitles()[i].IsEmpty());
}
