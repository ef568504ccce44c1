// The timer thread: what it refuses to start, the interval it takes, its posts reaching the window,
// the counted suspension and the restart that replaces the worker.
#include "miratholm/marquee/TimerThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/user/user_testutil.h"

namespace {

constexpr UINT kPing = WM_USER + 3;

class TimerThreadTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    hwnd_ = Top(WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
    ASSERT_NE(hwnd_, nullptr);
  }
  // Takes the window's pings from its queue until n have come or ten seconds have gone by.
  int TakePings(int n) {
    int got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got < n && std::chrono::steady_clock::now() < deadline) {
      MSG msg;
      while (got < n && ::PeekMessageA(&msg, hwnd_, kPing, kPing, PM_REMOVE)) ++got;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
  }
  HWND hwnd_ = nullptr;
};

TEST_F(TimerThreadTest, RefusesWhatItCannotPostToAndStartsWithTheDefaultInterval) {
  CWnd unmade;
  struct Case {
    CWnd* target;
    UINT msg;
    int interval;
  };
  for (const Case& c : {Case{nullptr, kPing, 20}, Case{&unmade, kPing, 20}, Case{CWnd::FromHandle(hwnd_), 0, 20},
                        Case{CWnd::FromHandle(hwnd_), kPing, -1}}) {
    CTimerThread timer;
    EXPECT_FALSE(timer.Start(c.target, c.msg, c.interval));
    EXPECT_FALSE(timer.IsRunning());
    // Nothing to suspend without a worker.
    timer.Suspend();
    EXPECT_EQ(timer.GetSuspendCount(), 0);
  }
  CTimerThread timer;
  ASSERT_TRUE(timer.Start(CWnd::FromHandle(hwnd_), kPing, 0));
  EXPECT_EQ(timer.GetInterval(), CTimerThread::kDefaultIntervalMs);
  // A second start replaces the worker with one of the new interval.
  ASSERT_TRUE(timer.Start(CWnd::FromHandle(hwnd_), kPing, 5));
  EXPECT_EQ(timer.GetInterval(), 5);
  EXPECT_EQ(TakePings(3), 3);
  // A failed start leaves no worker behind.
  EXPECT_FALSE(timer.Start(CWnd::FromHandle(hwnd_), 0, 5));
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerThreadTest, EachSuspensionNeedsItsResumeAndStopEndsASuspendedWorker) {
  CTimerThread timer;
  ASSERT_TRUE(timer.Start(CWnd::FromHandle(hwnd_), kPing, 5));
  EXPECT_EQ(TakePings(2), 2);
  timer.Suspend();
  timer.Suspend();
  timer.Resume();
  EXPECT_EQ(timer.GetSuspendCount(), 1);
  timer.Resume();
  timer.Resume();  // one too many changes nothing
  EXPECT_EQ(timer.GetSuspendCount(), 0);
  EXPECT_EQ(TakePings(2), 2);
  timer.Suspend();
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.GetSuspendCount(), 0);
}

}  // namespace
