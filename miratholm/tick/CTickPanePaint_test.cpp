// The tick pane's painting.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// With performance logging a slow update of the quote table after the pane's paint is logged
// with its slot; a layout without the quote table and the switch off log nothing.
TEST_F(TickPaneTest, WithPerformanceLoggingTheQuoteTablesSlowUpdateIsLogged) {
  Deal(sym_, 32400, 100000, 5);
  struct Restore {
    ~Restore() { CPaintStepTimer::LimitOverride() = -2; }
  } restore;
  CPaintStepTimer::LimitOverride() = -1;
  const struct {
    int layout;
    bool perf;
    const char* line;
  } kCases[] = {{4, true, "TickPaneWnd Child(1) UpdateWindow over elapse("}, {4, false, nullptr}, {2, true, nullptr}};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(i);
    Open(c.layout);
    const std::string name = "PanePaint" + std::to_string(i);
    CGoxLog log((dir_ + "/log").c_str(), name.c_str(), "PP", FALSE, TRUE);
    host_.log = &log;
    host_.perf = c.perf;
    pane_->Invalidate(FALSE);
    pane_->UpdateWindow();
    host_.log = nullptr;
    host_.perf = false;
    log.Flush();
    int seen = 0, logged = 0;
    std::ifstream in(dir_ + "/log/" + name + ".log");
    for (std::string line; std::getline(in, line);) {
      if (line.find("UpdateWindow over elapse(") == std::string::npos) continue;
      ++logged;
      if (c.line && line.find(c.line) != std::string::npos) ++seen;
    }
    EXPECT_EQ(c.line ? 1 : 0, logged);
    EXPECT_EQ(c.line ? 1 : 0, seen);
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}
