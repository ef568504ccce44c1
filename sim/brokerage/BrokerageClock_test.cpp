// The books' stamps never come before the latest event the books hold within its day.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/win32/tempdir_testutil.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/clock/SimCalendar.h"
#include "sim/clock/SimWallClock.h"

namespace sim {
namespace {

// Seconds of the books' clock at a local date and time.
long long LocalAt(int yyyymmdd, int h, int m) {
  std::tm tm{};
  tm.tm_year = yyyymmdd / 10000 - 1900;
  tm.tm_mon = yyyymmdd / 100 % 100 - 1;
  tm.tm_mday = yyyymmdd % 100;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&tm));
}

LedgerOrderRequest Buy() {
  LedgerOrderRequest o;
  o.aid = "A";
  o.tt = "0";
  o.ot = "0";
  o.bs = "B";
  o.stock = "S1";
  o.quantity = "1";
  o.priceType = "L";
  o.price = "10";
  return o;
}

std::string Latest(BrokerageLedger& books, const char* sql) { return books.Query(sql, {})[0]["at"]; }

// A clock set to an hour plays it again at every start of the program, while the books on file
// keep what was traded: events of that day are stamped at the latest time held, not before it
// (a fill never comes before its order), and a later day stamps its own time.
TEST(LedgerClock, AfterARestartAtAnEarlierHourNoEventComesBeforeTheOnesHeld) {
  const std::string dir = gox::test::MakeTempDir("ledger_clock_");
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/books.db";
  long long now = LocalAt(20270121, 10, 6);
  std::string placed;
  {
    BrokerageLedger books(file);
    books.SetClock([&] { return now; });
    books.AddAccount("A", "a", 100000, "B1");
    books.AddStock("S1", "one", 10.0);
    const LedgerResult r = books.PlaceOrder(Buy());
    ASSERT_TRUE(r.ok()) << r.code;
    placed = books.Query("SELECT create_time FROM orders WHERE oid = ?1", {std::to_string(r.id)})[0]["create_time"];
    ASSERT_EQ(placed.substr(0, 13), "20270121 1006");
  }
  now = LocalAt(20270121, 10, 0);
  {
    BrokerageLedger books(file);
    books.SetClock([&] { return now; });
    const std::string no = books.Query("SELECT order_no FROM orders", {})[0]["order_no"];
    ASSERT_TRUE(books.Fill(no, 1000, 10.0).ok());
    const std::string filled = Latest(books, "SELECT MAX(create_time) AS at FROM events");
    EXPECT_GT(filled, placed) << "the fill comes after its order";
    EXPECT_EQ(filled.substr(0, 13), "20270121 1006");
    ASSERT_TRUE(books.PlaceOrder(Buy()).ok());
    EXPECT_GT(Latest(books, "SELECT MAX(create_time) AS at FROM orders"), filled);
    // Once the clock passes the held time, it stamps its own.
    now = LocalAt(20270121, 10, 9);
    ASSERT_TRUE(books.PlaceOrder(Buy()).ok());
    EXPECT_EQ(Latest(books, "SELECT MAX(create_time) AS at FROM orders").substr(0, 13), "20270121 1009");
  }
  now = LocalAt(20270122, 9, 0);
  {
    BrokerageLedger books(file);
    books.SetClock([&] { return now; });
    ASSERT_TRUE(books.PlaceOrder(Buy()).ok());
    EXPECT_EQ(Latest(books, "SELECT MAX(create_time) AS at FROM orders").substr(0, 13), "20270122 0900");
  }
}

// Books given no clock keep the market's: their day is the market's wall clock's (the day
// GOX_MARKET_CLOCK sets, or Taipei's), whatever the machine's date and time zone.
TEST(LedgerClock, BooksWithoutAClockKeepTheMarketsDay) {
  BrokerageLedger books(":memory:");
  auto marketDay = [] {
    int32_t date = 0, seconds = 0;
    SimDateTimeOfMs(SimWallNowMs(), &date, &seconds);
    return std::to_string(date);
  };
  const std::string before = marketDay();
  const std::string day = books.Today();
  const std::string after = marketDay();
  EXPECT_TRUE(day == before || day == after) << day << " against " << before;
  books.AddAccount("A", "a", 100000, "B1");
  books.AddStock("S1", "one", 10.0);
  const LedgerResult r = books.PlaceOrder(Buy());
  ASSERT_TRUE(r.ok()) << r.code;
  const std::string tdate = books.Query("SELECT tdate FROM orders WHERE oid = ?1", {std::to_string(r.id)})[0]["tdate"];
  EXPECT_TRUE(tdate == before || tdate == marketDay()) << tdate;
}

}  // namespace
}  // namespace sim
