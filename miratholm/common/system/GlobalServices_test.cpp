// The common helpers' service objects exist once each, from before main on.
#include "miratholm/common/system/GlobalServices.h"

#include <gtest/gtest.h>

#include "miratholm/common/system/CMonitorInfo.h"
#include "miratholm/common/system/CTaskThreadPool.h"

TEST(GlobalServices, OneObjectEachMadeEmpty) {
  EXPECT_EQ(GetMonitorObject(), GetMonitorObject());
  EXPECT_EQ(GetMonitorObject()->GetMonitorCount(), 0);  // enumerated by the application at start-up
  EXPECT_EQ(GetRecentSymbols(), GetRecentSymbols());
  EXPECT_EQ(GetBarFontSetting(), GetBarFontSetting());
  for (int i = 0; i < kPaneModeCount; ++i) EXPECT_TRUE(GetPaneModeTitles()[i].IsEmpty());
  // The task thread pool is the one the program starts; no worker runs before that.
  EXPECT_EQ(GetTaskThreadPool(), &CTaskThreadPool::Get());
  EXPECT_EQ(GetTaskThreadPool()->GetThreadCount(), -1);
  EXPECT_EQ(GetTaskThreadPool()->GetRecordCapacity(), 1024u);
}
