/*
 * Drives the request tracker through its ways of ending a wait: completion, abort, time-out and
 * quit. Each test gets a fresh tracker and a window whose WM_USER handler runs a step of the
 * test's choice. Since that message is posted before Wait is called, the step can only run inside
 * the tracker's nested loop. Status variables start at 99, which is no tracker status, so a check
 * also proves that Wait wrote one.
 */
#include "clientlibs/goxUtil/CRequestTracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// A window of the test whose WM_USER runs a step inside the tracker's loop.
std::function<void()> g_onUser;
// Counts WM_USER messages handled, as proof that the nested loop dispatched messages to other
// windows.
int g_served = 0;

LRESULT CALLBACK TestProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    g_served++;
    if (g_onUser) g_onUser();
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class Tracker : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = "TrackerTestWnd";
    // From the second test on, the class already exists and this call fails without effect, so its
    // result is not checked.
    RegisterClassA(&wc);
    wnd = CreateWindowExA(0, "TrackerTestWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(tracker.Init(wnd, 1));
    g_served = 0;
    g_onUser = nullptr;
  }
  void TearDown() override {
    // The worker uses the tracker's notification block, so it must end before Fini and before the
    // fixture is destroyed.
    if (worker.joinable()) worker.join();
    tracker.Fini();
    DestroyWindow(wnd);
    g_onUser = nullptr;
  }
  HWND wnd = nullptr;
  CRequestTracker tracker;
  std::thread worker;
  int request = 0, other = 0, result = 0;
};

TEST_F(Tracker, ReturnsOnCompletionFromAnotherThreadWhileServingMessages) {
  // The worker starts only once the UI thread has served a message inside the wait, and first
  // completes another request, which must not end this wait.
  g_onUser = [&] {
    worker = std::thread([this] {
      // Both entries may be queued before the UI thread sees the first message. The wait then
      // still picks &request by its pointer and leaves &other behind.
      tracker.GetNotify()->Complete(&other, nullptr);
      tracker.GetNotify()->Complete(&request, &result);
    });
  };
  PostMessageA(wnd, WM_USER, 0, 0);
  int status = 99;
  ASSERT_TRUE(tracker.Wait(&request, 60, &status));
  EXPECT_EQ(status, REQUEST_COMPLETED);
  EXPECT_EQ(tracker.GetResult(), &result);
  EXPECT_EQ(g_served, 1);
  // The other request's completion was kept for its own wait.
  ASSERT_TRUE(tracker.Wait(&other, 60, &status));
  EXPECT_EQ(status, REQUEST_COMPLETED);
  // A NULL result is legal, so success shows in the status and not in GetResult.
  EXPECT_EQ(tracker.GetResult(), nullptr);
}

TEST_F(Tracker, CompletionBeforeTheWaitCountsAndAnyRequestWaitTakesIt) {
  tracker.GetNotify()->Complete(&request, &result);
  int status = 99;
  // A null request accepts whatever completion is queued, here the one made just above, so no
  // message loop is needed.
  ASSERT_TRUE(tracker.Wait(nullptr, 60, &status));
  EXPECT_EQ(status, REQUEST_COMPLETED);
  EXPECT_EQ(tracker.GetResult(), &result);
}

TEST_F(Tracker, AbortFromAHandlerEndsTheWait) {
  int status = 99;
  g_onUser = [&] {
    EXPECT_TRUE(tracker.IsWaiting());
    int nested = 0;
    EXPECT_FALSE(tracker.Wait(&other, 1, &nested)) << "one wait at a time";
    // Abort only marks the wait as done; Wait returns after this handler has finished and the loop
    // tests its flag again.
    tracker.Abort();
  };
  PostMessageA(wnd, WM_USER, 0, 0);
  ASSERT_TRUE(tracker.Wait(&request, 60, &status));
  EXPECT_EQ(status, REQUEST_ABORTED);
  EXPECT_FALSE(tracker.IsWaiting());
}

TEST_F(Tracker, TimesOutAndAQuitEndsTheWaitAndIsKept) {
  int status = 99;
  // g_onUser is empty here, so the message is merely counted while the one-second time-out runs.
  PostMessageA(wnd, WM_USER, 0, 0);
  ASSERT_TRUE(tracker.Wait(&request, 1, &status));
  EXPECT_EQ(status, REQUEST_TIMEDOUT);
  EXPECT_EQ(g_served, 1) << "messages were served while waiting";

  PostQuitMessage(7);
  ASSERT_TRUE(tracker.Wait(&request, 60, &status));
  EXPECT_EQ(status, REQUEST_ABORTED);
  MSG msg;
  // Proves that the quit was posted again with its code 7, and also removes it from the thread's
  // queue, where it would end the next message loop.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);

  CRequestTracker idle;
  EXPECT_FALSE(idle.Wait(&request, 1, &status)) << "not initialised";
  tracker.Fini();
  // Fini has cleared the window handle in the shared state, so Complete returns before queuing
  // anything.
  tracker.GetNotify()->Complete(&request, &result);  // dropped, no crash
}

}  // namespace
