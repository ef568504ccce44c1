// The books' clock: the market's wall clock unless the books are given one, and stamps that never
// come before the latest event the books hold within its day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/win32/tempdir_testutil.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"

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

// Books built without a clock of their own keep the market's wall clock, the day and hour
// GOX_MARKET_CLOCK sets, not the machine's. Each case runs in a fresh process, since the
// setting is read once.
TEST(LedgerClock, BooksWithoutAClockKeepTheMarketsDayAndHour) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* tz : {"Asia/Taipei", "America/New_York", "UTC"}) {
    EXPECT_EXIT(
        {
          setenv("TZ", tz, 1);
          tzset();
          setenv("GOX_MARKET_CLOCK", "20270121 13:20", 1);
          BrokerageLedger books;
          BrokerageFuturesLedger futures;
          books.AddAccount("A", "a", 100000, "B1");
          books.AddStock("S1", "one", 10.0);
          const LedgerResult r = books.PlaceOrder(Buy());
          const std::string at =
              r.ok() ? books.Query("SELECT create_time FROM orders WHERE oid = ?1", {std::to_string(r.id)})[0]["create_time"]
                     : std::string();
          const bool ok = books.Today() == "20270121" && futures.Today() == "20270121" && at.substr(0, 13) == "20270121 1320";
          if (!ok) std::fprintf(stderr, "%s: today %s, futures %s, order at '%s'\n", tz, books.Today().c_str(),
                                futures.Today().c_str(), at.c_str());
          std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << tz;
  }
}

}  // namespace
}  // namespace sim
