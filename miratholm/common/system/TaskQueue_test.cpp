#include "miratholm/common/system/TaskQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

TEST(CTaskQueue, RunsTasksInPostingOrderOnItsOwnThread) {
  CTaskQueue queue;
  std::vector<int> order;  // written by the worker only, read after the waits
  std::thread::id worker;
  for (int i = 1; i <= 3; ++i) queue.Post([&order, i] { order.push_back(i); });
  queue.Post(CTask());  // an empty task is skipped
  std::future<void> last = queue.PostWaitable([&] { worker = std::this_thread::get_id(); });
  queue.Start();
  queue.Start();  // a second start makes no second worker
  last.get();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_NE(worker, std::this_thread::get_id());
  queue.Stop();
  queue.Stop();
}

TEST(CTaskQueue, SurvivesFailingTasksAndReleasesTheirWaiters) {
  CTaskQueue queue;
  queue.Start();
  testing::internal::CaptureStderr();
  std::future<void> bad = queue.PostWaitable([] { throw std::runtime_error("boom"); });
  std::future<void> odd = queue.PostWaitable([] { throw 42; });
  int ran = 0;
  std::future<void> next = queue.PostWaitable([&] { ++ran; });
  EXPECT_THROW(bad.get(), std::runtime_error);
  EXPECT_THROW(odd.get(), int);
  next.get();
  queue.Stop();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ran, 1);
  EXPECT_NE(log.find("Bryl indicator boom exception\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Bryl indicator unknown exception\n"), std::string::npos) << log;
}

TEST(CTaskQueue, StopDropsQueuedTasksAndRestarts) {
  CTaskQueue queue;
  std::promise<void> entered, release;
  std::shared_future<void> gate = release.get_future().share();
  int ran = 0;
  queue.Start();
  std::future<void> running = queue.PostWaitable([&] {
    entered.set_value();
    gate.wait();
    ++ran;
  });
  std::future<void> dropped = queue.PostWaitable([&] { ran += 100; });
  entered.get_future().wait();
  std::thread stopper([&] { queue.Stop(); });
  // Stop drops the queued task at once, then waits for the running one.
  EXPECT_THROW(dropped.get(), std::future_error);
  release.set_value();
  stopper.join();
  running.get();
  EXPECT_EQ(ran, 1);

  // Posted while stopped: waits for the next start.
  std::future<void> later = queue.PostWaitable([&] { ran += 10; });
  queue.Start();
  later.get();
  EXPECT_EQ(ran, 11);
  queue.Stop();
}
