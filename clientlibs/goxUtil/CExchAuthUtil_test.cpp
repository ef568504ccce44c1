/*
 * Tests sessions, the Taiwan close and the rights against a clock the tests set themselves. The
 * class under test holds static state, so the fixture installs sessions and clock before each test
 * and clears rights both before and after.
 */
#include "clientlibs/goxUtil/CExchAuthUtil.h"

#include <gtest/gtest.h>

namespace {

// The time that Now reports, in seconds of the day; a test sets it before asking.
int g_now = 0;
int Now() { return g_now; }
int At(int h, int m) { return h * 3600 + m * 60; }

// The sessions the simulated market publishes for its kinds of symbol.
class ExchAuth : public ::testing::Test {
 protected:
  void SetUp() override {
    // The leading zero of 09:00 is left out, because a number starting with 0 would be read as
    // octal. The second taifex session runs from 15:00 past midnight to 05:00.
    const int tw[] = {9001330}, taifex[] = {8451345, 15000500}, hk[] = {9301200, 13001600};
    CExchAuthUtil::SetSessions(1, tw, 1);
    CExchAuthUtil::SetSessions(3, taifex, 2);
    CExchAuthUtil::SetSessions(7, hk, 2);
    CExchAuthUtil::SetTimeSource(Now);
    CExchAuthUtil::ClearRights();
  }
  void TearDown() override {
    // Restores the local clock for tests that run later in the same process; the sessions stay
    // set.
    CExchAuthUtil::SetTimeSource(nullptr);
    CExchAuthUtil::ClearRights();
  }
};

TEST_F(ExchAuth, SessionsAndTheTaiwanCloseAtChosenTimes) {
  constexpr int kOpen = 2, kClosed = 5;
  // The times sit on the edges: 9:00 is inside, 13:30 already outside. Exchange 3 is closed at
  // 14:00, between its two sessions. Exchange 7 at 12:30 is out of session but not a Taiwan
  // market, and exchange 2 has no sessions, so neither counts as a Taiwan close.
  const struct {
    int time, exch, state;
    BOOL inSession, twClose;
  } cases[] = {
      {At(8, 59), 1, kOpen, FALSE, TRUE},   {At(9, 0), 1, kOpen, TRUE, FALSE},     {At(13, 29), 1, kOpen, TRUE, FALSE},
      {At(13, 30), 1, kOpen, FALSE, TRUE},  {At(13, 30), 1, kClosed, FALSE, FALSE}, {At(14, 0), 3, kOpen, FALSE, TRUE},
      {At(23, 0), 3, kOpen, TRUE, FALSE},   {At(4, 59), 3, kOpen, TRUE, FALSE},     {At(5, 0), 3, kOpen, FALSE, TRUE},
      {At(12, 30), 7, kOpen, FALSE, FALSE}, {At(13, 0), 7, kOpen, TRUE, FALSE},     {At(10, 0), 2, kOpen, FALSE, FALSE},
  };
  for (const auto& c : cases) {
    g_now = c.time;
    EXPECT_EQ(CExchAuthUtil::IsInSession(c.exch), c.inSession) << c.exch << " at " << c.time / 60;
    EXPECT_EQ(CExchAuthUtil::IsTWClose(c.exch, c.state), c.twClose) << c.exch << " at " << c.time / 60;
  }
}

TEST_F(ExchAuth, RightsOfTheLoginAnswer) {
  CExchAuthUtil::SetRight(7, EXCH_RIGHT_DELAY, 15);
  CExchAuthUtil::SetRight(10, EXCH_RIGHT_EOD);
  const struct {
    int exch;
    BOOL eod, delayed;
    int minutes;
    // Exchange 1 gets no right in this test and therefore has to show as real-time.
    BOOL rt;
  } cases[] = {{1, FALSE, FALSE, 0, TRUE}, {7, FALSE, TRUE, 15, FALSE}, {10, TRUE, FALSE, 0, FALSE}};
  for (const auto& c : cases) {
    EXPECT_EQ(CExchAuthUtil::IsEOD(c.exch, 2), c.eod) << c.exch;
    auto d = CExchAuthUtil::IsDelay(c.exch, 2);
    EXPECT_EQ(d.first, c.delayed) << c.exch;
    EXPECT_EQ(d.second, c.minutes) << c.exch;
    EXPECT_EQ(CDirectoryExchAuthUtil::IsRT(c.exch), c.rt) << c.exch;
  }
  for (int s : {(int)'0', (int)'2', (int)'3'}) EXPECT_TRUE(CExchAuthUtil::IsInTradingTime(s)) << (char)s;
  // The number 0 differs from the character '0', and a value with only the top bit set must not
  // pass as a state either.
  for (int s : {0, (int)'1', (int)0x80000000}) EXPECT_FALSE(CExchAuthUtil::IsInTradingTime(s)) << s;
}

}  // namespace
