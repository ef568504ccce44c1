// The timer thread: what it refuses to start, the interval it takes, its posts reaching the window
// the target has at the time, the counted suspension and the restart that replaces the worker.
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

TEST_F(TimerThreadTest, RefusesOnlyANullTargetOrNoMessageAndLeavesARunningWorkerAlone) {
  CWnd* target = CWnd::FromHandle(hwnd_);
  struct Case {
    CWnd* target;
    UINT msg;
  };
  for (const Case& c : {Case{nullptr, kPing}, Case{target, 0}}) {
    CTimerThread timer;
    EXPECT_FALSE(timer.Start(c.target, c.msg, 20));
    EXPECT_FALSE(timer.IsRunning());
    // Nothing to suspend or resume without a worker.
    EXPECT_EQ(timer.Suspend(), 0u);
    EXPECT_EQ(timer.Resume(), 0u);
    EXPECT_EQ(timer.GetResumeBalance(), 0);
    // A refused start does not stop the worker already running.
    ASSERT_TRUE(timer.Start(target, kPing, 5));
    EXPECT_FALSE(timer.Start(c.target, c.msg, 5));
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(TakePings(2), 2);
  }
  CTimerThread timer;
  ASSERT_TRUE(timer.Start(target, kPing, 0));
  EXPECT_EQ(timer.GetInterval(), CTimerThread::kDefaultIntervalMs);
  // A second start replaces the worker with one of the new interval.
  ASSERT_TRUE(timer.Start(target, kPing, 5));
  EXPECT_EQ(timer.GetInterval(), 5);
  EXPECT_EQ(TakePings(3), 3);
  // A negative interval is a long sleep after the first post, not a flood of posts. The 5 ms
  // worker is stopped and its last posts taken first, so that only the new worker's posts count.
  timer.Stop();
  MSG stale;
  while (::PeekMessageA(&stale, hwnd_, kPing, kPing, PM_REMOVE)) {
  }
  ASSERT_TRUE(timer.Start(target, kPing, -1));
  EXPECT_EQ(TakePings(1), 1);
  timer.Stop();
  MSG msg;
  EXPECT_FALSE(::PeekMessageA(&msg, hwnd_, kPing, kPing, PM_REMOVE));
}

TEST_F(TimerThreadTest, PostsToTheWindowTheTargetHasWhenItPosts) {
  CWnd later;
  CTimerThread timer;
  ASSERT_TRUE(timer.Start(&later, kPing, 5));
  ASSERT_TRUE(later.Attach(hwnd_));
  EXPECT_EQ(TakePings(2), 2);
  timer.Stop();
  later.Detach();
}

TEST_F(TimerThreadTest, SuspensionIsCountedAsAThreadsAndStopEndsASuspendedWorker) {
  CTimerThread timer;
  ASSERT_TRUE(timer.Start(CWnd::FromHandle(hwnd_), kPing, 5));
  EXPECT_EQ(timer.GetResumeBalance(), 1);
  EXPECT_EQ(TakePings(2), 2);
  // Each call returns the count it found.
  EXPECT_EQ(timer.Suspend(), 0u);
  EXPECT_EQ(timer.Suspend(), 1u);
  EXPECT_EQ(timer.Resume(), 2u);
  EXPECT_EQ(timer.GetSuspendCount(), 1);
  EXPECT_EQ(timer.Resume(), 1u);
  // One too many resumes nothing but still counts in the balance.
  EXPECT_EQ(timer.Resume(), 0u);
  EXPECT_EQ(timer.GetSuspendCount(), 0);
  EXPECT_EQ(timer.GetResumeBalance(), 2);
  EXPECT_EQ(TakePings(2), 2);
  // Suspended with the balance still above 0: Stop must resume it all the same.
  EXPECT_EQ(timer.Suspend(), 0u);
  EXPECT_EQ(timer.GetResumeBalance(), 1);
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.GetSuspendCount(), 0);
}

}  // namespace
