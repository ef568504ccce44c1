// How the tick pane hands the quote library's notifications to its windows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// With performance logging each shown window's slow handling of a notification is logged with
// its slot and the notification's kind; with the switch off nothing is.
TEST_F(TickPaneTest, WithPerformanceLoggingASlowWindowsNotificationIsLogged) {
  Deal(sym_, 32400, 100000, 5);
  Open(2);
  CGoxLog log((dir_ + "/log").c_str(), "PaneTiming", "PT", FALSE, TRUE);
  host_.log = &log;
  struct Restore {
    ~Restore() { CPaintStepTimer::LimitOverride() = -2; }
  } restore;
  // Every call is slow while the limits are forced below 0; the switch alone decides.
  CPaintStepTimer::LimitOverride() = -1;
  for (bool perf : {false, true}) {
    host_.perf = perf;
    pane_->DataNotify(HALPS_SUNRISE, 0);
  }
  host_.log = nullptr;
  host_.perf = false;
  log.Flush();
  int child[2] = {0, 0}, other = 0;
  std::ifstream in(dir_ + "/log/PaneTiming.log");
  for (std::string line; std::getline(in, line);) {
    if (line.find("OnHalpDataNotify over elapse([") == std::string::npos) continue;
    const std::string kind = "message=[" + std::to_string(HALPS_SUNRISE) + "])!";
    if (line.find("TickPaneWnd Child(0)") != std::string::npos && line.find(kind) != std::string::npos) ++child[0];
    else if (line.find("TickPaneWnd Child(1)") != std::string::npos && line.find(kind) != std::string::npos) ++child[1];
    else ++other;
  }
  EXPECT_EQ(1, child[0]);
  EXPECT_EQ(1, child[1]);
  EXPECT_EQ(0, other);
}
