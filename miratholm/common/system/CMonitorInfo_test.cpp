// Monitor geometry: monitors from the desktop (at most 16), the monitors main frames occupy,
// choosing a free monitor for a frame, and fitting a rectangle into a work area.
#include "miratholm/common/system/CMonitorInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "miratholm/common/system/CommonHost.h"
#include "platform/display/headlessbackend.h"
#include "platform/user/backend.h"

namespace {

// A desktop of n monitors side by side, 1920 x 1080 each with a 40-pixel task bar.
class Desk : public HeadlessBackend {
 public:
  explicit Desk(int n) : n_(n) {}
  std::vector<UserMonitor> GetMonitors() override {
    std::vector<UserMonitor> v;
    for (int i = 0; i < n_; ++i) {
      UserMonitor m = {};
      m.rcMonitor = RECT{1920 * i, 0, 1920 * (i + 1), 1080};
      m.rcWork = RECT{1920 * i, 0, 1920 * (i + 1), 1040};
      m.primary = i == 0;
      std::snprintf(m.name, sizeof m.name, "\\\\.\\DISPLAY%d", i + 1);
      v.push_back(m);
    }
    return v;
  }

 private:
  int n_;
};

struct FrameHost : ICommonHost {
  std::map<HWND, int> numbers;
  int GetMainFrameNumber(HWND h) override {
    auto it = numbers.find(h);
    return it == numbers.end() ? 0 : it->second;
  }
};

class MonitorTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HWND h : windows_) ::DestroyWindow(h);
    SetCommonHost(nullptr);
    SetUserBackend(nullptr);
    desk_.reset();
  }
  void Install(int monitors) {
    desk_ = std::make_unique<Desk>(monitors);
    SetUserBackend(desk_.get());
  }
  HWND Top(RECT r) {
    HWND h = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    windows_.push_back(h);
    return h;
  }
  std::vector<HWND> windows_;
  std::unique_ptr<Desk> desk_;
};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(MonitorTest, FramesGetAFreeMonitor) {
  Install(2);
  FrameHost host;
  SetCommonHost(&host);
  CMonitorInfo info;
  RECT r;
  EXPECT_EQ(info.ChooseMonitorForFrame(1, &r), -1);  // nothing enumerated yet
  ASSERT_TRUE(info.EnumMonitors());
  ASSERT_EQ(info.GetMonitorCount(), 2);
  ASSERT_TRUE(info.GetWorkRect(1, &r));
  EXPECT_TRUE(Same(r, RECT{1920, 0, 3840, 1040}));
  ASSERT_TRUE(info.GetMonitorRect(1, &r));
  EXPECT_TRUE(Same(r, RECT{1920, 0, 3840, 1080}));
  EXPECT_FALSE(info.GetWorkRect(2, &r));

  HWND frame2 = Top(RECT{2100, 200, 2900, 800});
  HWND other = Top(RECT{100, 100, 900, 700});  // not a main frame
  host.numbers[frame2] = 2;
  EXPECT_EQ(info.FindMonitorOfWindow(frame2), 1);
  EXPECT_EQ(info.FindMonitorOfWindow(other), 0);
  EXPECT_EQ(info.EnumFrameWindows(), 1);

  RECT saved{2000, 100, 2600, 700};
  EXPECT_EQ(info.ChooseMonitorForFrame(1, &saved), 0);  // the only free one, though it does not overlap
  EXPECT_EQ(info.ChooseMonitorForFrame(2, &saved), 1);  // its own monitor counts as free
  EXPECT_EQ(info.FindFreeMonitor(1), 0);
  EXPECT_EQ(info.FindFreeMonitor(0), 0);
  host.numbers[other] = 3;
  info.EnumFrameWindows();
  EXPECT_EQ(info.FindFreeMonitor(-1), -1);
  EXPECT_EQ(info.FindFreeMonitor(1, 2), 1);  // frame 2 asking for itself: its own monitor is free
  EXPECT_EQ(info.FindFreeMonitor(-1, 3), 0);
}

TEST_F(MonitorTest, RectanglesFitIntoTheWorkArea) {
  Install(17);  // the 17th is ignored
  CMonitorInfo info;
  ASSERT_TRUE(info.EnumMonitors());
  EXPECT_EQ(info.GetMonitorCount(), 16);

  struct {
    RECT in, reference, out;
  } cases[] = {
      {{1800, 100, 2400, 500}, {1800, 100, 2400, 500}, {1320, 100, 1920, 500}},  // moved in
      {{-100, -100, 2500, 1200}, {-100, -100, 2500, 1200}, {0, 0, 1920, 1040}},  // shrunk to the area
      {{-100, 100, 2500, 500}, {-100, 100, 2500, 500}, {0, 100, 1820, 500}},     // shrunk, then cut
      {{100, 100, 500, 500}, {0, 0, 10, 10}, {100, 100, 500, 500}},              // inside: kept
      {{-300, 1100, -100, 1200}, {0, 0, 10, 10}, {0, 0, 1920, 1040}},            // nothing left: the area
  };
  for (const auto& c : cases) {
    RECT r = c.in;
    info.FitRectToMonitor(0, &c.reference, &r);
    EXPECT_TRUE(Same(r, c.out)) << c.in.left << "," << c.in.top << " -> " << r.left << "," << r.top << "," << r.right
                                << "," << r.bottom;
  }
  RECT r{1, 2, 3, 4};
  info.FitRectToMonitor(16, &r, &r);
  EXPECT_TRUE(Same(r, RECT{1, 2, 3, 4}));
}

}  // namespace
