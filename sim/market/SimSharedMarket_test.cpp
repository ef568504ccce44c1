#include "sim/market/SimSharedMarket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>

#include "sim/market/SimCalendar.h"

namespace {

TEST(SimSharedMarket, OneMarketPerOptionsWhileHeld) {
  std::shared_ptr<SimSharedMarket> a = SimSharedMarket::Acquire(11, 1);
  std::shared_ptr<SimSharedMarket> b = SimSharedMarket::Acquire(11, 1);
  std::shared_ptr<SimSharedMarket> otherSeed = SimSharedMarket::Acquire(12, 1);
  std::shared_ptr<SimSharedMarket> otherSpeed = SimSharedMarket::Acquire(11, 0);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(&a->Market(), &b->Market());
  EXPECT_NE(a.get(), otherSeed.get());
  EXPECT_NE(a.get(), otherSpeed.get());
  // Released by every user, the market goes; the next user builds one anew.
  const SimSharedMarket* first = a.get();
  a.reset();
  EXPECT_EQ(SimSharedMarket::Acquire(11, 1).get(), first);  // b still holds it
  b.reset();
  std::weak_ptr<SimSharedMarket> gone = SimSharedMarket::Acquire(11, 1);
  EXPECT_TRUE(gone.expired());
}

TEST(SimSharedMarket, WhenPlayedTellsEveryUserOnceAndNotAForgottenOne) {
  std::shared_ptr<SimSharedMarket> m = SimSharedMarket::Acquire(21, 600);
  std::mutex mu;
  std::condition_variable cv;
  int told = 0;
  std::atomic<int> forgotten{0};
  auto tell = [&] {
    std::lock_guard<std::mutex> lock(mu);
    ++told;
    cv.notify_all();
  };
  m->WhenPlayed(tell);
  const int token = m->WhenPlayed([&] { ++forgotten; });
  m->Forget(token);
  m->Play();
  m->Play();  // once
  {
    std::unique_lock<std::mutex> lock(mu);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return told == 1; }));
  }
  // A user that comes after the replay is told at once, on its own thread.
  m->WhenPlayed(tell);
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(forgotten, 0);
  EXPECT_GT(m->Market().PlayedMs(), 0);
}

TEST(SimSharedMarket, AScaledClockStartsAtTheWallClocksNow) {
  // Not at an earlier session: a weekend or a night without a session deals nothing.
  std::shared_ptr<SimSharedMarket> m = SimSharedMarket::Acquire(13, 1);
  EXPECT_LT(std::llabs(m->Clock().NowMs() - SimWallNowMs()), 60 * 1000LL);
}

// The delayed close the process's market plays is a whole number of seconds up to an hour; anything
// else is refused with its reason and plays no delay.
TEST(SimSharedMarket, TheCloseDelaySettingIsWholeSecondsUpToAnHour) {
  struct Case {
    const char* text;
    bool ok;
    int seconds;
  } cases[] = {
      {nullptr, true, 0}, {"", true, 0},     {"0", true, 0},      {"120", true, 120}, {"3600", true, 3600},
      {"3601", false, 0}, {"-5", false, 0}, {"12s", false, 0},   {" 60", false, 0},  {"99999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(unset)");
    int seconds = -1;
    std::string error;
    EXPECT_EQ(c.ok, SimParseCloseDelay(c.text, &seconds, &error));
    EXPECT_EQ(c.seconds, seconds);
    EXPECT_EQ(c.ok, error.empty());
    if (!c.ok) EXPECT_NE(std::string::npos, error.find("GOX_SIM_CLOSE_DELAY"));
  }
}

}  // namespace
