#include "miratholm/session/trade/TradeDates.h"

#include <gtest/gtest.h>

#include <cstring>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "platform/win32/date_testutil.h"

namespace {

struct TradeDatesTest : ::testing::Test {
  TradeDatesTest() {
    dates.m_now = [this] { return now; };
    dates.m_randomDelay = [this] { return delay; };
  }
  static YorvP_TDATE Record(int date, long long next, int subKey = 0, const char* ids = "") {
    YorvP_TDATE t;
    t.date = date, t.dateNext = gox::test::AddDays(date, 1), t.dateLast = gox::test::AddDays(date, -1), t.timeNext = next;
    t.type = 1, t.subKey = subKey, t.reqKey = 1;
    std::strncpy(t.ids, ids, sizeof t.ids - 1);
    return t;
  }
  time_t now = 1800000000;
  int delay = 37;
  CTradeDates dates{"TDT", nullptr};
};

TEST_F(TradeDatesTest, AMissingNextTimeExpiresWithinAMinuteAndSwitchesToTheNextDate) {
  ASSERT_TRUE(dates.SetTDate(1, Record(20261230, 0), 0));
  CTradeDates::Stored s;
  ASSERT_TRUE(dates.GetStored(1, 0, &s));
  EXPECT_EQ(s.nextChange, now + 37);
  int key = 0;
  dates.SetTDateRefresh(TRUE, -1);
  EXPECT_FALSE(dates.CheckNextTDate(now + 36, &key));
  ASSERT_TRUE(dates.CheckNextTDate(now + 37, &key));
  EXPECT_EQ(key, 1);
  Vorn_TDATE v{};
  ASSERT_TRUE(VornGetTDate("TDT", 1, &v));
  EXPECT_EQ(v.tDate, CTradeDates::DateToTime(20261231));
  EXPECT_EQ(v.tLast, CTradeDates::DateToTime(20261229));
  // The fired expiry comes again within a minute until fresh dates replace the record.
  ASSERT_TRUE(dates.GetStored(1, 0, &s));
  EXPECT_EQ(s.nextChange, now + 37 + 37);
}

TEST_F(TradeDatesTest, RecordsAreCheckedStoredAndReplaced) {
  EXPECT_FALSE(dates.SetTDate(1, Record(0, 100), 0));  // no date: nothing stored
  EXPECT_FALSE(dates.SetTDate(1, Record(19600101, 100), 0));
  EXPECT_EQ(dates.GetTDateCount(), 0);
  // An empty item ends the id walk.
  ASSERT_TRUE(dates.SetTDate(2, Record(20261230, now + 500, 3, "FITX,,TXO"), 0));
  int k = 0, sub = 0;
  EXPECT_TRUE(YorvGetID2SubTT("TDT", "FITX", &k, &sub));
  EXPECT_EQ(k, 2);
  EXPECT_EQ(sub, 3);
  EXPECT_FALSE(YorvGetID2SubTT("TDT", "TXO", &k, &sub));
  // The same key and sub-key: the later record replaces the earlier.
  ASSERT_TRUE(dates.SetTDate(2, Record(20261231, now + 900, 3), 0));
  CTradeDates::Stored s;
  ASSERT_TRUE(dates.GetStored(2, 3, &s));
  EXPECT_EQ(s.rec.date, 20261231);
  EXPECT_EQ(dates.GetTDateCount(), 1);
}

TEST_F(TradeDatesTest, AnAnswerAppliesWithTheServersOffsetAndRefreshesByResult) {
  YorvP_TDATE_ANSWER answer;
  answer.serverTime = 0;  // none: offset 0
  answer.dates.push_back({1, Record(20261230, now + 3600)});
  YorvP_ACCTDATE acc;
  acc.date = 20261230, acc.timeNext = now + 3600, acc.reqKey = 1, acc.session = 5;
  std::strcpy(acc.subTTs, "7,8");
  answer.accDates.push_back({1, acc});
  dates.Apply(answer);
  CTradeDates::Stored s;
  ASSERT_TRUE(dates.GetStored(1, 0, &s));
  EXPECT_EQ(s.nextChange, now + 3600);
  EXPECT_EQ(dates.GetAccTDate(1), 20261230);
  EXPECT_EQ(VornGetSubTT2Session("TDT", 8), 5);
  // A server an hour behind: the change comes an hour later by the local clock.
  answer.serverTime = now - 3600;
  dates.Apply(answer);
  ASSERT_TRUE(dates.GetStored(1, 0, &s));
  EXPECT_EQ(s.nextChange, now + 7200);
  dates.SetTDateRefresh(FALSE, 1);
  ASSERT_TRUE(dates.GetStored(1, 0, &s));
  EXPECT_EQ(s.nextRefresh, now + 37);
  dates.SetTDateRefresh(TRUE, 1);
  ASSERT_TRUE(dates.GetStored(1, 0, &s));
  EXPECT_EQ(s.nextRefresh, now + 1800);
  int key = 0;
  EXPECT_FALSE(dates.CheckNextTDate(now + 1799, &key));
  EXPECT_TRUE(dates.CheckNextTDate(now + 1800, &key));  // due for refresh
  // The account date expires on its own.
  dates.SetTDateRefresh(TRUE, 1);
  EXPECT_FALSE(dates.CheckNextAccTDate(now + 7199, &key));
  EXPECT_TRUE(dates.CheckNextAccTDate(now + 7200, &key));
}

// The dates of a trade login: every record is kept under a date node of its request key and is
// asked for again in 30 minutes; a record without a date is passed over.
TEST_F(TradeDatesTest, TheLoginsDatesMakeTheirNodesAndWaitHalfAnHour) {
  YorvP_TDATE_ANSWER answer;
  answer.serverTime = now - 60;  // the server a minute behind
  YorvP_TDATE futures = Record(20261230, now + 600);
  futures.reqKey = 2;
  answer.dates.push_back({2, futures});
  answer.dates.push_back({1, Record(0, now + 600)});
  YorvP_ACCTDATE acc;
  acc.date = 20261230, acc.timeNext = now + 600, acc.reqKey = 2, acc.session = 3;
  std::strcpy(acc.subTTs, "4");
  answer.accDates.push_back({2, acc});
  EXPECT_FALSE(dates.FindDateNode(2, FALSE));
  ASSERT_TRUE(dates.HandleLoginTDate(answer));
  EXPECT_TRUE(dates.FindDateNode(2, FALSE));
  CTradeDates::Stored s;
  ASSERT_TRUE(dates.GetStored(2, 0, &s));
  EXPECT_EQ(s.nextChange, now + 660);
  EXPECT_EQ(s.nextRefresh, now + 1800);
  EXPECT_EQ(dates.GetTDateCount(), 1);
  EXPECT_EQ(dates.GetAccTDate(2), 20261230);
  EXPECT_EQ(VornGetSubTT2Session("TDT", 4), 3);
  int key = 0;
  EXPECT_FALSE(dates.CheckNextTDate(now + 659, &key));
  ASSERT_TRUE(dates.CheckNextTDate(now + 660, &key));  // the next date takes effect
  EXPECT_EQ(key, 2);
}

}  // namespace
