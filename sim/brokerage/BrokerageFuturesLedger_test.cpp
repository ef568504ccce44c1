// The futures books: what fills do to positions, gains and equity, and refusals that leave the
// books as they were.
#include "sim/brokerage/BrokerageFuturesLedger.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/win32/tempdir_testutil.h"
#include "sim/clock/SimCalendar.h"

namespace sim {
namespace {

// A limit order of account F1.
FuturesOrderRequest LimitOrder(const char* comm, const char* side, const std::string& price, long long qty) {
  FuturesOrderRequest q;
  q.aid = "F1";
  q.comm = comm;
  q.bs = side;
  q.priceType = "L";
  q.price = price;
  q.quantity = std::to_string(qty);
  return q;
}

class FuturesBooks : public ::testing::Test {
 protected:
  void SetUp() override {
    books_.AddAccount("F1", 1000000, "");
    books_.AddContract("TX", "index", "0", 100, 10, 1000);
  }
  // Places an order and fills it whole at the price.
  void Trade(const char* side, long long qty, double price) {
    LedgerResult placed = books_.PlaceOrder(LimitOrder("TX", side, "100", qty));
    ASSERT_TRUE(placed.ok()) << placed.code;
    LedgerRows rows = books_.Query("SELECT order_no FROM fut_orders WHERE oid=?1", {std::to_string(placed.id)});
    ASSERT_TRUE(books_.Fill(rows[0]["order_no"], qty, price).ok());
  }
  BrokerageFuturesLedger books_;
};

TEST_F(FuturesBooks, FillsMovePositionsAndBookGains) {
  struct Step {
    const char* side;
    long long qty;
    double price;
    long long net;
    double avg, realized;  // realized: the gain this step books
  } steps[] = {
      {"B", 2, 100, 2, 100, 0},
      {"B", 2, 110, 4, 105, 0},     // adds at the average
      {"S", 1, 120, 3, 105, 150},   // offsets one: (120 - 105) * 10
      {"S", 5, 90, -2, 90, -450},   // offsets three at a loss, turns short at the fill's price
      {"B", 2, 80, 0, 0, 200},      // closes the short: (90 - 80) * 2 * 10
  };
  double realized = 0;
  long long contracts = 0;
  for (const Step& s : steps) {
    Trade(s.side, s.qty, s.price);
    contracts += s.qty;
    realized += s.realized;
    EXPECT_EQ(books_.Position("F1", "TX"), s.net) << s.side << s.qty;
    LedgerRows rows = books_.Query("SELECT avg FROM fut_positions WHERE aid='F1'", {});
    if (s.net != 0) {
      EXPECT_DOUBLE_EQ(std::atof(rows[0]["avg"].c_str()), s.avg);
    }
    FuturesEquity e = books_.Equity("F1");
    EXPECT_DOUBLE_EQ(e.realized, realized);
    EXPECT_DOUBLE_EQ(e.fees, BrokerageFuturesLedger::kFeePerContract * static_cast<double>(contracts));
  }
}

TEST_F(FuturesBooks, RefusalsLeaveTheBooksUnchanged) {
  FuturesOrderRequest q;
  q.aid = "F1";
  q.comm = "TX";
  q.bs = "B";
  q.priceType = "L";
  q.price = "100";
  struct Case { const char *comm, *bs, *qty, *price, *code; } cases[] = {
      {"NO", "B", "1", "100", "F101"},   {"TX", "X", "1", "100", "F102"},  {"TX", "B", "0", "100", "F103"},
      {"TX", "B", "-1", "100", "F103"},  {"TX", "B", "99999999999999", "100", "F103"},
      {"TX", "B", "1", "1e999", "F104"}, {"TX", "B", "1001", "100", "F105"},
  };
  for (const Case& c : cases) {
    q.comm = c.comm;
    q.bs = c.bs;
    q.quantity = c.qty;
    q.price = c.price;
    EXPECT_EQ(books_.PlaceOrder(q).code, c.code) << c.qty;
  }
  EXPECT_TRUE(books_.Query("SELECT oid FROM fut_orders", {}).empty());
  // A change of an unknown or final order, and a fill beyond what is left.
  q.comm = "TX";
  q.bs = "B";
  q.quantity = "2";
  q.price = "100";
  LedgerResult placed = books_.PlaceOrder(q);
  ASSERT_TRUE(placed.ok());
  std::string no = books_.Query("SELECT order_no FROM fut_orders", {})[0]["order_no"];
  EXPECT_EQ(books_.ChangeOrder("F1", "F99999", "", 0, "", "", "").code, "F201");
  EXPECT_EQ(books_.ChangeOrder("F1", no, "", 1, "3", "", "").code, "F103");
  EXPECT_EQ(books_.ChangeOrder("F1", no, "", 7, "", "", "").code, "F203");
  EXPECT_EQ(books_.Fill(no, 3, 100).code, "F103");
  ASSERT_TRUE(books_.ChangeOrder("F1", no, "", 0, "", "", "").ok());
  EXPECT_EQ(books_.ChangeOrder("F1", no, "", 0, "", "", "").code, "F202");
  EXPECT_EQ(books_.Fill(no, 1, 100).code, "F202");
  EXPECT_EQ(books_.Query("SELECT COUNT(*) AS n FROM fut_events", {})[0]["n"], "2");
  EXPECT_EQ(books_.Position("F1", "TX"), 0);
}

// The exchange refuses the rest of a partly filled order at a price: the rest is cancelled, the
// order keeps the refusal and the price, and it neither fills nor is refused again.
TEST_F(FuturesBooks, ARefusedOrderKeepsItsPriceAndWorksNoMore) {
  LedgerResult placed = books_.PlaceOrder(LimitOrder("TX", "B", "120", 3));
  ASSERT_TRUE(placed.ok());
  const std::string no = books_.Query("SELECT order_no FROM fut_orders", {})[0]["order_no"];
  ASSERT_TRUE(books_.Fill(no, 1, 100).ok());
  EXPECT_EQ(books_.Reject("F99999", 110).code, "F201");
  ASSERT_TRUE(books_.Reject(no, 110).ok());
  const LedgerRow o = books_.Query("SELECT state, qcancel, qmatched, reject_flag, reject_price FROM fut_orders", {})[0];
  EXPECT_EQ(o.at("state"), "90");
  EXPECT_EQ(o.at("qcancel"), "2");
  EXPECT_EQ(o.at("qmatched"), "1");
  EXPECT_EQ(o.at("reject_flag"), "1");
  EXPECT_EQ(o.at("reject_price"), "110.00");
  EXPECT_EQ(books_.Reject(no, 110).code, "F202");
  EXPECT_EQ(books_.Fill(no, 1, 100).code, "F202");
}

}  // namespace

// The futures books on a file survive kill -9 at any moment whole: every order has its placing
// event, every fill its event, its order's matched quantity, its fee and its part of the net
// position. A child trades until it is killed at a random moment; the parent checks the file.
TEST(FuturesBooksCrash, KilledAtRandomMomentsTheBooksStayWhole) {
  const std::string dir = gox::test::MakeTempDir("futures_crash_");
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/books.db";
  {
    BrokerageFuturesLedger books(file);
    ASSERT_TRUE(books.IsOpen());
    books.AddAccount("F1", 1e12, "");
    books.AddContract("TX", "index", "0", 100, 10, 1000);
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  for (int round = 0; round < 6; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      BrokerageFuturesLedger books(file);
      for (int i = 0; i < 400; ++i) {
        FuturesOrderRequest q;
        q.aid = "F1";
        q.comm = "TX";
        q.bs = i % 3 == 2 ? "S" : "B";
        q.priceType = "L";
        q.price = "100";
        q.quantity = "2";
        LedgerResult placed = books.PlaceOrder(q);
        if (!placed.ok()) break;
        LedgerRows rows = books.Query("SELECT order_no FROM fut_orders WHERE oid=?1", {std::to_string(placed.id)});
        books.Fill(rows[0]["order_no"], 1, 100 + i % 7);
      }
      _exit(0);
    }
    usleep(static_cast<useconds_t>(5000 + std::rand() % 60000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    BrokerageFuturesLedger books(file);
    ASSERT_TRUE(books.IsOpen());
    auto one = [&](const char* sql) { return books.Query(sql, {})[0]["n"]; };
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(one("SELECT COUNT(*) AS n FROM fut_orders WHERE order_no IS NULL OR "
                  "oid NOT IN (SELECT oid FROM fut_events WHERE action = 0)"), "0");
    EXPECT_EQ(one("SELECT COUNT(*) AS n FROM fut_fills WHERE omid NOT IN (SELECT omid FROM fut_events WHERE action = 1)"),
              "0");
    EXPECT_EQ(one("SELECT COUNT(*) AS n FROM fut_orders o WHERE qmatched != "
                  "(SELECT COALESCE(SUM(qty), 0) FROM fut_fills f WHERE f.oid = o.oid)"), "0");
    EXPECT_EQ(one("SELECT (SELECT COALESCE(SUM(CASE WHEN bs='B' THEN qty ELSE -qty END), 0) FROM fut_fills) - "
                  "(SELECT COALESCE(SUM(net), 0) FROM fut_positions) AS n"), "0");
    EXPECT_EQ(one("SELECT CAST((SELECT fees FROM fut_accounts WHERE aid='F1') - "
                  "50 * (SELECT COALESCE(SUM(qty), 0) FROM fut_fills) AS INTEGER) AS n"), "0");
  }
  std::filesystem::remove_all(dir);
}

// A two-leg order fills both legs, each as a fill of its own contract that moves its own
// position: a net price splits at the first leg's reference price (at the second leg's when the
// first would leave no price), or each leg takes its own given price; an order of one leg takes
// no second price.
TEST(FuturesBooksTwoLegs, BothLegsFillAtPricesThatMakeTheNetPrice) {
  struct Case {
    const char *comm, *bs, *comm2, *bs2;
    double net, second;      // second: the second leg's price given (net is then the first's), 0 none
    double price1, price2;   // price1 0: refused, nothing filled
  } cases[] = {
      {"TX", "S", "TXN", "B", 5, 0, 100, 105},     // calendar spread: the far bought less the near sold
      {"TX", "B", "TXN", "S", 3, 0, 100, 97},      // the bought first leg less the sold second
      {"TX", "B", "TXN", "S", 110, 0, 214, 104},   // the second would be no price: it keeps its own
      {"TXC", "B", "TXP", "B", 52, 0, 30, 22},     // straddle: the two add up
      {"TXC", "S", "TXP", "S", 20, 0, 0, 0},       // no two prices above 0 make 20
      {"TX", "S", "TXN", "B", 99, 106, 99, 106},   // each leg's own price
      {"TX", "S", "TXN", "B", -4, 0, 100, 96},     // the far leg below the near: a net below zero
      {"TX", "B", "TXN", "S", 0, 0, 100, 100},     // legs at one price
      {"TX", "S", "TXN", "B", -2, 106, 0, 0},      // a leg's own price is never below zero
  };
  for (const Case& c : cases) {
    BrokerageFuturesLedger books;
    books.AddAccount("F1", 1000000, "");
    books.AddContract("TX", "index", "0", 100, 10, 1000);
    books.AddContract("TXN", "index next", "0", 104, 10, 1000);
    books.AddContract("TXC", "call", "0", 30, 10, 1000);
    books.AddContract("TXP", "put", "0", 25, 10, 1000);
    FuturesOrderRequest q = LimitOrder(c.comm, c.bs, std::to_string(c.net), 2);
    q.comm2 = c.comm2;
    q.bs2 = c.bs2;
    ASSERT_TRUE(books.PlaceOrder(q).ok()) << c.comm2;
    const std::string no = books.Query("SELECT order_no FROM fut_orders", {}).at(0)["order_no"];
    const LedgerResult r = c.second != 0 ? books.Fill(no, 2, c.net, c.second) : books.Fill(no, 2, c.net);
    const std::string name = std::string(c.comm) + c.bs + c.comm2 + c.bs2 + " " + std::to_string(c.net);
    if (c.price1 == 0) {
      EXPECT_EQ(r.code, "F104") << name;
      EXPECT_TRUE(books.Query("SELECT oid FROM fut_fills", {}).empty()) << name;
      EXPECT_EQ(books.Position("F1", c.comm), 0) << name;
      continue;
    }
    ASSERT_TRUE(r.ok()) << name << " " << r.code;
    LedgerRows fills = books.Query("SELECT comm, bs, price, qty FROM fut_fills ORDER BY omid", {});
    ASSERT_EQ(fills.size(), 2u) << name;
    EXPECT_EQ(fills[0]["comm"], c.comm) << name;
    EXPECT_EQ(fills[1]["comm"], c.comm2) << name;
    EXPECT_EQ(fills[1]["bs"], c.bs2) << name;
    EXPECT_EQ(fills[1]["qty"], "2") << name;
    EXPECT_DOUBLE_EQ(std::atof(fills[0]["price"].c_str()), c.price1) << name;
    EXPECT_DOUBLE_EQ(std::atof(fills[1]["price"].c_str()), c.price2) << name;
    EXPECT_EQ(books.Position("F1", c.comm), std::string(c.bs) == "B" ? 2 : -2) << name;
    EXPECT_EQ(books.Position("F1", c.comm2), std::string(c.bs2) == "B" ? 2 : -2) << name;
    EXPECT_EQ(books.Query("SELECT state FROM fut_orders", {}).at(0)["state"], "50") << name;
    EXPECT_DOUBLE_EQ(books.Equity("F1").fees, 4 * BrokerageFuturesLedger::kFeePerContract) << name;
  }
  BrokerageFuturesLedger books;
  books.AddContract("TX", "index", "0", 100, 10, 1000);
  ASSERT_TRUE(books.PlaceOrder(LimitOrder("TX", "B", "100", 1)).ok());
  const std::string no = books.Query("SELECT order_no FROM fut_orders", {}).at(0)["order_no"];
  EXPECT_EQ(books.Fill(no, 1, 100, 100).code, "F104");
  EXPECT_TRUE(books.Fill(no, 1, 100).ok());
}

// Futures orders are numbered per trade day too: past the count of all days' orders, each day
// from F00001, a number naming the day's order; an order whose number cannot be written is
// refused.
TEST(FuturesOrderNumbers, EachDayIsNumberedAfreshAndAFailedWriteIsRefused) {
  long long now = LedgerSecondsOfMarketMs(SimMsFromDate(20270104, 10 * 3600));
  BrokerageFuturesLedger books;
  books.SetClock([&now] { return now; });
  books.AddAccount("F1", 1000000, "");
  books.AddContract("TX", "index", "0", 100, 10, 1000);
  auto place = [&] {
    const LedgerResult r = books.PlaceOrder(LimitOrder("TX", "B", "100", 1));
    EXPECT_TRUE(r.ok()) << r.code;
    return books.Query("SELECT order_no FROM fut_orders WHERE oid=?1", {std::to_string(r.id)}).at(0)["order_no"];
  };
  EXPECT_EQ(place(), "F00001");
  EXPECT_EQ(place(), "F00002");
  now = LedgerSecondsOfMarketMs(SimMsFromDate(20270105, 10 * 3600));
  EXPECT_EQ(place(), "F00001");
  ASSERT_TRUE(books.Fill("F00001", 1, 100).ok());
  EXPECT_EQ(books.Query("SELECT tdate FROM fut_orders WHERE qmatched = 1", {}).at(0)["tdate"], "20270105");
  books.Query("CREATE TRIGGER fails BEFORE UPDATE OF order_no ON fut_orders BEGIN SELECT RAISE(ABORT, 'full'); END",
              {});
  EXPECT_EQ(books.PlaceOrder(LimitOrder("TX", "B", "100", 1)).code, "F106");
  EXPECT_EQ(books.Query("SELECT COUNT(*) AS n FROM fut_orders", {}).at(0)["n"], "3");
}

}  // namespace sim
