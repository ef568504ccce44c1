/*
 * Runs the task thread pool on real threads and ends with a check of the login-information text. A
 * Gate makes the timing predictable: the Blocker task reports that a worker has taken it, then
 * holds that worker until the test opens the gate, so the queue stands still while it is counted.
 * Each test that blocks a worker must open the gate before it can wait for that worker to finish.
 */
#include "miratholm/tick/hk/CTaskThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/layout/CHostSetting.h"
#include "platform/win32/files.h"
#include "platform/win32/handles.h"
#include "platform/win32/sync.h"

namespace {

// The promise tells the test that a worker is inside Blocker, the shared future keeps it there,
// and the counter is atomic because workers raise it while the test thread reads it. A promise can
// be set only once, so one Gate serves one Blocker task.
struct Gate {
  std::promise<void> entered;
  std::shared_future<void> open;
  std::atomic<int> ran{0};
};

void Blocker(void* a, void*) {
  auto* g = static_cast<Gate*>(a);
  g->entered.set_value();
  g->open.wait();
  g->ran++;
}

void Count(void* a, void*) { static_cast<Gate*>(a)->ran++; }

// The pool holds its named mutex from construction, before any start.
TEST(TaskThreadPool, HoldsItsNamedMutexFromConstruction) {
  CTaskThreadPool pool;
  HANDLE h = OpenMutex(SYNCHRONIZE, FALSE, "ClientSync_ThreadPool");
  ASSERT_NE(h, nullptr);
  CloseHandle(h);
}

TEST(TaskThreadPool, StartsOnceAndRefusesABadRange) {
  CTaskThreadPool pool;
  // A minimum above the maximum and a minimum of zero are both refused, and a refused start leaves
  // the count at -1, the value of a pool that is not running.
  EXPECT_FALSE(pool.Start(2, 1, 10));
  EXPECT_FALSE(pool.Start(0, 24, 10));
  EXPECT_EQ(pool.GetThreadCount(), -1);
  EXPECT_TRUE(pool.Start(1, 24, 1024));
  // A repeated start succeeds without adding a worker: the count below is still 1.
  EXPECT_TRUE(pool.Start(1, 24, 1024));
  EXPECT_EQ(pool.GetThreadCount(), 1);
  EXPECT_EQ(pool.GetRecordCapacity(), 1024u);
}

TEST(TaskThreadPool, GrowsItsRecordsAndRunsTasksInOrder) {
  CTaskThreadPool pool;
  ASSERT_TRUE(pool.Start(1, 24, 1024));
  std::promise<void> open;
  Gate g;
  g.open = open.get_future().share();
  const CTaskRecord block{&g, Blocker, nullptr, 0};
  ASSERT_TRUE(pool.Submit(&block));
  g.entered.get_future().wait();
  const CTaskRecord count{&g, Count, nullptr, 0};
  for (int i = 0; i < 1025; ++i) ASSERT_TRUE(pool.Submit(&count));
  // The only worker is held in Blocker, whose record has already left the queue, so all 1025
  // records wait. That is one more than the 1024 asked for, and the store has grown by 64 to 1088.
  EXPECT_EQ(pool.GetRecordCapacity(), 1088u);
  EXPECT_EQ(pool.GetQueuedCount(), 1025);
  const CTaskRecord none{nullptr, nullptr, nullptr, 0};
  EXPECT_TRUE(pool.Submit(&none));  // taken off the queue without a call
  std::promise<void> done;
  const CTaskRecord last{&done, [](void* p, void*) { static_cast<std::promise<void>*>(p)->set_value(); }, nullptr, 0};
  ASSERT_TRUE(pool.Submit(&last));
  open.set_value();
  // The last task was queued behind all the others, so its signal means they have run: one Blocker
  // and 1025 Count calls make 1026.
  done.get_future().wait();
  EXPECT_EQ(g.ran.load(), 1026);
}

TEST(TaskThreadPool, StopDropsQueuedTasksJoinsItsWorkersAndRefusesLaterTasks) {
  CTaskThreadPool pool;
  ASSERT_TRUE(pool.Start(1, 24, 16));
  std::promise<void> open;
  Gate g;
  g.open = open.get_future().share();
  const CTaskRecord block{&g, Blocker, nullptr, 0};
  ASSERT_TRUE(pool.Submit(&block));
  g.entered.get_future().wait();
  const CTaskRecord count{&g, Count, nullptr, 0};
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(pool.Submit(&count));
  // Stop waits for the running task, which only this thread can release, so it has to be called
  // from a thread of its own. The gate opens after the checks, which therefore see a pool that is
  // still stopping.
  std::thread stopper([&] { pool.Stop(); });
  // The stop drops the queue before it waits for the running task.
  while (!pool.IsStopping()) std::this_thread::yield();
  EXPECT_EQ(pool.GetQueuedCount(), 0);
  EXPECT_FALSE(pool.Submit(&count));
  open.set_value();
  stopper.join();
  EXPECT_EQ(g.ran.load(), 1);  // only the running task finished
  EXPECT_EQ(pool.GetThreadCount(), -1);
  EXPECT_FALSE(pool.Submit(&count));
  pool.Stop();  // a second stop changes nothing
}

TEST(TaskThreadPool, StopLetsGoOfAWorkerThatOutlastsTheLimit) {
  // The Gate and its promise stand outside the pool's block because the worker still uses them
  // after the pool is destroyed.
  Gate g;
  std::promise<void> open;
  g.open = open.get_future().share();
  {
    CTaskThreadPool pool;
    pool.SetStopLimit(std::chrono::milliseconds(20));
    ASSERT_TRUE(pool.Start(1, 24, 16));
    const CTaskRecord block{&g, Blocker, nullptr, 0};
    ASSERT_TRUE(pool.Submit(&block));
    g.entered.get_future().wait();
    pool.Stop();  // returns although the task still runs
    EXPECT_EQ(pool.GetThreadCount(), -1);
    EXPECT_EQ(g.ran.load(), 0);
    const CTaskRecord count{&g, Count, nullptr, 0};
    EXPECT_FALSE(pool.Submit(&count));
  }
  // The worker let go finishes its task after the pool is gone.
  open.set_value();
  // No thread is left to join, so the counter is polled: 60000 sleeps of at least 1 ms give the
  // worker a minute or more.
  for (int i = 0; i < 60000 && g.ran.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(g.ran.load(), 1);
}

TEST(TaskThreadPool, TheLoginInfoTextIsTheServiceHostTheSettingsKeep) {
  ASSERT_TRUE(VornSetLoginInfo(73, "quote.example:8080"));
  // An older text is planted first, so the checks show that the read also replaces the settings
  // string instead of only returning the new text.
  ServiceHostString() = "old";
  EXPECT_EQ(std::string(ReadLoginInfoText(GetLoginInfoCache())), "quote.example:8080");
  EXPECT_EQ(std::string(ServiceHostString()), "quote.example:8080");
  ServiceHostString() = "set by a pane";
  EXPECT_EQ(std::string(GetLoginInfoCache()), "set by a pane");
  VornSetLoginInfo(73, nullptr);
  // The settings string outlives the test, so it is emptied for whatever runs later in the same
  // process.
  ServiceHostString().Empty();
}

}  // namespace
