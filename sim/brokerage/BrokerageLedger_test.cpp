// The double's books on their own: orders against holdings and cash, fills, average costs,
// short positions, day rollover, conditional orders, and request texts that stay data.
#include "sim/brokerage/BrokerageLedger.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/tempdir_testutil.h"
#include "sim/brokerage/BrokerageLedgerPages.h"
#include "sim/clock/SimCalendar.h"

namespace sim {
namespace {

LedgerOrderRequest Order(const char* bs, const char* stock, const char* qty, const char* ot = "0") {
  LedgerOrderRequest o;
  o.aid = "A";
  o.tt = "0";
  o.ot = ot;
  o.bs = bs;
  o.stock = stock;
  o.quantity = qty;
  o.priceType = "L";
  o.price = "10";
  return o;
}

std::string OrderNo(BrokerageLedger& books, long long oid) {
  return books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
}

class Ledger : public ::testing::Test {
 protected:
  void SetUp() override {
    books_.SetClock([this] { return now_; });
    books_.AddAccount("A", "a", 100000, "B1");
    books_.AddStock("S1", "one", 10.0);
    books_.AddStock("S2", "two", 20.0, 100);
  }
  long long now_ = 1710464400;  // a fixed moment
  BrokerageLedger books_;
};

// A matcher sleeps until the books are written: every commit tells each listener, beside the
// push channel's hook, and a removed listener hears no more.
TEST_F(Ledger, CommitsTellEveryListenerUntilItIsRemoved) {
  int hook = 0, first = 0, second = 0;
  books_.OnCommit([&] { ++hook; });
  const int a = books_.AddCommitListener([&] { ++first; });
  const int b = books_.AddCommitListener([&] { ++second; });
  EXPECT_NE(a, b);
  ASSERT_TRUE(books_.PlaceOrder(Order("B", "S1", "1")).ok());
  EXPECT_GT(first, 0);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, hook);
  books_.RemoveCommitListener(a);
  const int before = first;
  ASSERT_TRUE(books_.PlaceOrder(Order("B", "S1", "1")).ok());
  EXPECT_EQ(first, before);
  EXPECT_GT(second, before);
  books_.OnCommit(nullptr);
  const int hooked = hook;
  ASSERT_TRUE(books_.PlaceOrder(Order("B", "S1", "1")).ok());
  EXPECT_EQ(hook, hooked);
  EXPECT_GT(second, first);
  books_.RemoveCommitListener(b);
}

TEST_F(Ledger, OrdersAreCheckedBeforeTheyAreBooked) {
  struct Case {
    LedgerOrderRequest order;
    const char* code;
  } cases[] = {
      {Order("B", "S9", "1"), "E101"},  {Order("X", "S1", "1"), "E102"}, {Order("B", "S1", "0"), "E103"},
      {Order("B", "S1", "1x"), "E103"}, {Order("S", "S1", "1"), "E105"},  // nothing held
      {Order("B", "S1", "1"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(books_.PlaceOrder(c.order).code, c.code);
  LedgerOrderRequest badPrice = Order("B", "S1", "1");
  badPrice.price = "abc";
  EXPECT_EQ(books_.PlaceOrder(badPrice).code, "E104");
}

TEST_F(Ledger, FillsMoveHoldingsCashAndGains) {
  LedgerResult buy = books_.PlaceOrder(Order("B", "S2", "3"));  // lots of 100
  ASSERT_TRUE(buy.ok());
  std::string no = OrderNo(books_, buy.id);
  EXPECT_EQ(books_.Fill(no, 400, 10.0).code, "E103");  // more than ordered
  ASSERT_TRUE(books_.Fill(no, 100, 10.0).ok());
  ASSERT_TRUE(books_.Fill(no, 200, 13.0).ok());
  EXPECT_EQ(books_.Fill(no, 1, 13.0).code, "E202");  // filled: final
  EXPECT_EQ(books_.Position("A", "S2", 0), 300);
  EXPECT_EQ(books_.Cash("A"), 100000 - 1000 - 20 - 2600 - 20);
  // A sell of 150 at 20: the cost is the average of what was bought, fees included.
  LedgerResult sell = books_.PlaceOrder(Order("S", "S2", "1"));  // 100 shares
  ASSERT_TRUE(sell.ok());
  EXPECT_EQ(books_.PlaceOrder(Order("S", "S2", "3")).code, "E105");  // 200 left unpledged
  ASSERT_TRUE(books_.Fill(OrderNo(books_, sell.id), 100, 20.0).ok());
  LedgerRows gains = books_.Query("SELECT bcost, scost FROM realized", {});
  ASSERT_EQ(gains.size(), 1u);
  EXPECT_EQ(gains[0]["bcost"], "1213");  // (1020 + 2620) / 300 * 100
  EXPECT_EQ(gains[0]["scost"], std::to_string(2000 - 20 - 6));
  EXPECT_EQ(books_.Position("A", "S2", 0), 200);
}

TEST_F(Ledger, ShortSalesGrowTheShortGroup) {
  LedgerResult sell = books_.PlaceOrder(Order("S", "S1", "1", "4"));
  ASSERT_TRUE(sell.ok());
  ASSERT_TRUE(books_.Fill(OrderNo(books_, sell.id), 1000, 10.0).ok());
  EXPECT_EQ(books_.Position("A", "S1", 2), 1000);
  LedgerResult cover = books_.PlaceOrder(Order("B", "S1", "1", "4"));
  ASSERT_TRUE(books_.Fill(OrderNo(books_, cover.id), 1000, 9.0).ok());
  EXPECT_EQ(books_.Position("A", "S1", 2), 0);
}

TEST_F(Ledger, DayTradeRightsComeFromTheAccountTheStockAndTheDaysMeasures) {
  books_.AddStock("S3", "three", 30.0);
  books_.AddStock("S4", "four", 40.0);
  books_.SetStockDayTrade("S2", 2);
  books_.SetEmergingStock("S3");
  books_.AddCaveat({"S4", books_.Today(), 5, 3, "處置", 40, 10, 5, books_.Today(), "", "", 2});
  EXPECT_EQ(books_.DayTradeRight("A", "S1"), 0) << "the account has not signed";
  books_.SetAccountDayTrade("A", true);
  const struct {
    const char* stock;
    int right;
  } cases[] = {{"S1", 1}, {"S2", 2}, {"S3", 0}, {"S4", 0}};
  for (const auto& c : cases) EXPECT_EQ(books_.DayTradeRight("A", c.stock), c.right) << c.stock;

  // Sold first where both ways are allowed, refused where only buying first is; the buy-back
  // covers the sale and leaves no cost behind.
  EXPECT_EQ(books_.PlaceOrder(Order("S", "S2", "1")).code, "E105");
  LedgerResult sell = books_.PlaceOrder(Order("S", "S1", "2"));
  ASSERT_TRUE(sell.ok()) << sell.code;
  ASSERT_TRUE(books_.Fill(OrderNo(books_, sell.id), 2000, 10.0).ok());
  EXPECT_EQ(books_.Position("A", "S1", 0), -2000);
  LedgerResult back = books_.PlaceOrder(Order("B", "S1", "2"));
  ASSERT_TRUE(books_.Fill(OrderNo(books_, back.id), 2000, 9.5).ok());
  EXPECT_EQ(books_.Position("A", "S1", 0), 0);
  EXPECT_DOUBLE_EQ(std::atof(books_.Query("SELECT cost FROM holdings WHERE aid = 'A' AND stock = 'S1'", {})[0]["cost"].c_str()), 0);
}

TEST_F(Ledger, SalesPayTaxByTheSecuritysKindAndDayTrades) {
  books_.AddStock("0050", "fund", 100.0);
  books_.SetAccountDayTrade("A", true);
  books_.SetHolding("A", "S1", 0, 1000, 10.0);
  books_.SetHolding("A", "0050", 0, 1000, 100.0);
  const struct {
    const char* stock;
    long long tax;  // a lot sold at 100
  } cases[] = {
      {"S1", 300},    // day-start lot: 0.3%
      {"S1", 150},    // beyond the day-start lot, sold first: a day trade, 0.15%
      {"0050", 100},  // a fund: 0.1%
      {"0050", 100},  // a fund's day trade: still 0.1%
  };
  for (const auto& c : cases) {
    LedgerResult sell = books_.PlaceOrder(Order("S", c.stock, "1"));
    ASSERT_TRUE(sell.ok()) << c.stock << " " << sell.code;
    ASSERT_TRUE(books_.Fill(OrderNo(books_, sell.id), 1000, 100.0).ok());
    EXPECT_EQ(books_.Query("SELECT tax FROM fills WHERE oid = ?1", {std::to_string(sell.id)})[0]["tax"],
              std::to_string(c.tax)) << c.stock;
  }
  EXPECT_EQ(BrokerageLedger::TaxOf("0050", 100000, false), 0) << "buys pay none";
}

TEST_F(Ledger, ChangesAndCancels) {
  LedgerResult buy = books_.PlaceOrder(Order("B", "S1", "3"));
  std::string no = OrderNo(books_, buy.id);
  EXPECT_EQ(books_.ChangeOrder("B", no, "", 0, "", "", "", "").code, "E201");  // another account's order
  EXPECT_EQ(books_.ChangeOrder("A", no, "", 1, "4", "", "", "").code, "E103");
  ASSERT_TRUE(books_.ChangeOrder("A", no, "", 1, "1", "", "", "").ok());
  ASSERT_TRUE(books_.ChangeOrder("A", "", std::to_string(buy.id), 2, "", "11", "", "F").ok());
  ASSERT_TRUE(books_.Fill(no, 1000, 11.0).ok());
  ASSERT_TRUE(books_.ChangeOrder("A", no, "", 0, "", "", "", "").ok());
  LedgerRows o = books_.Query("SELECT qcancel, qmatched, state, price, cond FROM orders", {});
  EXPECT_EQ(o[0]["qcancel"], "2000");
  EXPECT_EQ(o[0]["state"], "90");
  EXPECT_EQ(o[0]["price"], "11");
  EXPECT_EQ(o[0]["cond"], "F");
  EXPECT_EQ(books_.ChangeOrder("A", no, "", 0, "", "", "", "").code, "E202");
  // Every event has its own time, in order.
  LedgerRows events = books_.Query("SELECT create_time FROM events ORDER BY id", {});
  ASSERT_EQ(events.size(), 5u);
  for (size_t i = 1; i < events.size(); ++i) EXPECT_LT(events[i - 1]["create_time"], events[i]["create_time"]);
}

TEST_F(Ledger, ANewDayStartsFromYesterdaysPositions) {
  books_.SetHolding("A", "S1", 0, 2000, 9.0);
  LedgerResult sell = books_.PlaceOrder(Order("S", "S1", "1"));
  ASSERT_TRUE(books_.Fill(OrderNo(books_, sell.id), 1000, 10.0).ok());
  std::string day = books_.Today();
  now_ += 86400;
  EXPECT_NE(books_.Today(), day);
  LedgerRows h = books_.Query("SELECT yqty, qty FROM holdings", {});
  EXPECT_EQ(h[0]["yqty"], "1000");
  EXPECT_EQ(h[0]["qty"], "1000");
}

TEST_F(Ledger, ConditionalOrdersBecomeOrders) {
  LedgerCondRequest c;
  c.aid = "A";
  c.tt = "0";
  c.ot = "0";
  c.bs = "B";
  c.stock = "S2";
  c.quantity = "2";
  c.price = "20";
  LedgerResult set = books_.SetCondOrder(c);
  ASSERT_TRUE(set.ok());
  EXPECT_EQ(books_.ExecuteCondOrder("B", std::to_string(set.id)).code, "E301");
  ASSERT_TRUE(books_.ExecuteCondOrder("A", std::to_string(set.id)).ok());
  EXPECT_EQ(books_.CancelCondOrder("A", std::to_string(set.id)).code, "E302");
  LedgerRows o = books_.Query("SELECT qoriginal, ioid FROM orders", {});
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0]["qoriginal"], "200");  // two lots of 100, counted once
}

TEST_F(Ledger, RequestTextsStayData) {
  const char* hostile = "A' OR '1'='1";
  EXPECT_TRUE(books_.Query("SELECT aid FROM accounts WHERE aid = ?1", {hostile}).empty());
  LedgerOrderRequest o = Order("B", "S1", "1");
  o.aid = "x'); DROP TABLE orders; --";
  ASSERT_TRUE(books_.PlaceOrder(o).ok());
  EXPECT_EQ(books_.Query("SELECT aid FROM orders", {})[0]["aid"], o.aid);
  EXPECT_EQ(books_.ChangeOrder(hostile, "A0001", "", 0, "", "", "", "").code, "E201");
}

}  // namespace

// The books on a file survive kill -9 at any moment whole: every order has its event, every
// fill its holding, cash and bank rows. A child process books orders and fills until it is
// killed at a random moment; the parent then reopens the file and checks, several times over.
TEST(LedgerCrash, KilledAtRandomMomentsTheBooksStayWhole) {
  const std::string dir = gox::test::MakeTempDir("ledger_crash_");
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/books.db";
  {
    BrokerageLedger books(file);
    ASSERT_TRUE(books.IsOpen());
    books.AddAccount("A", "a", 100000000, "B1");
    books.AddStock("S1", "one", 10.0);
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  for (int round = 0; round < 8; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      BrokerageLedger books(file);
      for (int i = 0; i < 400; ++i) {
        LedgerResult placed = books.PlaceOrder(Order("B", "S1", "2"));
        if (!placed.ok()) break;
        books.Fill(OrderNo(books, placed.id), 1000, 10.0);
      }
      _exit(0);
    }
    usleep(static_cast<useconds_t>(5000 + std::rand() % 60000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    BrokerageLedger books(file);
    ASSERT_TRUE(books.IsOpen());
    auto one = [&](const char* sql) { return std::atoll(books.Query(sql, {})[0]["n"].c_str()); };
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(one("SELECT COUNT(*) AS n FROM orders WHERE order_no IS NULL OR "
                  "oid NOT IN (SELECT oid FROM events WHERE action = 0)"), 0);
    EXPECT_EQ(one("SELECT COUNT(*) AS n FROM fills WHERE omid NOT IN (SELECT omid FROM events WHERE action = 1)"), 0);
    EXPECT_EQ(one("SELECT COUNT(*) AS n FROM orders o WHERE qmatched != "
                  "(SELECT COALESCE(SUM(qty), 0) FROM fills f WHERE f.oid = o.oid)"), 0);
    EXPECT_EQ(one("SELECT (SELECT COUNT(*) FROM fills) - (SELECT COUNT(*) FROM bank WHERE note LIKE 'Buy %') AS n"), 0);
    EXPECT_EQ(one("SELECT (SELECT COALESCE(SUM(qty), 0) FROM fills) - "
                  "(SELECT COALESCE(SUM(qty), 0) FROM holdings WHERE aid = 'A') AS n"), 0);
    EXPECT_EQ(one("SELECT (SELECT cash FROM accounts WHERE aid = 'A') - 100000000 + "
                  "(SELECT COALESCE(SUM(withdraw), 0) FROM bank WHERE aid = 'A') AS n"), 0);
  }
  std::filesystem::remove_all(dir);
}

// What a poller of the books reads first: the change mark stays while nothing is written (reads
// included) and moves on a write through these books and on a commit of other books on the same
// file, as another process's are.
TEST(LedgerChangeMark, MovesOnTheWritesOfEveryHolderOfTheFileOnly) {
  const std::string dir = gox::test::MakeTempDir("ledger_mark_");
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/books.db";
  {
    BrokerageLedger mine(file), other(file);
    ASSERT_TRUE(mine.IsOpen() && other.IsOpen());
    mine.AddAccount("A", "a", 100000, "B1");
    mine.AddStock("S1", "one", 10.0);
    other.Query("SELECT COUNT(*) AS n FROM orders", {});  // its first look rolls its day in
    long long mark = mine.ChangeMark();
    EXPECT_EQ(mine.ChangeMark(), mark);
    mine.Query("SELECT COUNT(*) AS n FROM orders", {});
    other.Query("SELECT COUNT(*) AS n FROM orders", {});
    EXPECT_EQ(mine.ChangeMark(), mark) << "reads change nothing";
    ASSERT_TRUE(mine.PlaceOrder(Order("B", "S1", "1")).ok());
    EXPECT_NE(mine.ChangeMark(), mark) << "an order booked here";
    mark = mine.ChangeMark();
    ASSERT_TRUE(other.PlaceOrder(Order("B", "S1", "1")).ok());
    EXPECT_NE(mine.ChangeMark(), mark) << "an order booked by the other holder";
    mark = mine.ChangeMark();
    EXPECT_EQ(mine.ChangeMark(), mark);
  }
  std::filesystem::remove_all(dir);
}

// The order and match lists answer from rows the books keep from one answer to the next: after
// every kind of write (through these books, behind them by another holder of the file, a new
// day) each list equals the one of books opened afresh on the file, which keep nothing.
TEST(LedgerKeptLists, EveryListEqualsAFreshReadAfterEveryKindOfWrite) {
  const std::string dir = gox::test::MakeTempDir("ledger_kept_");
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/books.db";
  long long now = 1710464400;
  BrokerageLedger books(file);
  books.SetClock([&] { return now; });
  books.AddAccount("A", "a", 100000000, "B1");
  books.AddAccount("B", "b", 100000000, "B2");
  books.AddStock("S1", "one", 10.0);
  books.AddStock("S2", "two", 20.0, 100);
  auto place = [&](const char* aid, const char* stock) {
    LedgerOrderRequest o = Order("B", stock, "3");
    o.aid = aid;
    const LedgerResult r = books.PlaceOrder(o);
    EXPECT_TRUE(r.ok()) << r.code;
    return OrderNo(books, r.id);
  };
  const std::string a1 = place("A", "S1"), a2 = place("A", "S2"), b1 = place("B", "S1");
  ASSERT_TRUE(books.Fill(a1, 1000, 10.0).ok());

  struct Ask {
    const char* page;
    std::vector<std::pair<std::string, std::string>> params;
  };
  const std::vector<Ask> asks = {{"eQueryAll2", {{"u0", "A"}, {"p0", "0"}}},
                                 {"eQueryAll2", {{"u0", "A,B"}, {"p0", "1"}}},
                                 {"eQueryAll2", {{"u0", "A"}, {"p0", "0"}, {"p1", a2}}},
                                 {"eMatch2", {{"u0", "A,B"}}},
                                 {"eQueryTrade2", {{"u0", "A"}}}};
  auto answers = [&](BrokerageLedger& ledger) {
    BrokeragePages pages;
    AddLedgerPages(pages, ledger);
    std::vector<std::string> out;
    for (const Ask& ask : asks) {
      BrokerageRequest request;
      request.page = ask.page;
      request.params = ask.params;
      out.push_back(pages.Find(ask.page)(request, BrokeragePageContext{"2024/03/15 09:00:00"}).body);
    }
    return out;
  };
  auto fresh = [&] {
    BrokerageLedger other(file);
    other.SetClock([&] { return now; });
    return answers(other);
  };
  const std::vector<std::string> first = answers(books);
  ASSERT_EQ(first, fresh());
  ASSERT_NE(first[0].find(a1), std::string::npos);

  const struct {
    const char* write;
    std::function<void()> run;
  } writes[] = {
      {"a fill", [&] { ASSERT_TRUE(books.Fill(a1, 1000, 10.5).ok()); }},
      {"a new order", [&] { place("A", "S1"); }},
      {"a price change", [&] { ASSERT_TRUE(books.ChangeOrder("A", a2, "", 2, "", "21", "", "").ok()); }},
      {"a cut", [&] { ASSERT_TRUE(books.ChangeOrder("B", b1, "", 1, "1", "", "", "").ok()); }},
      {"a cancel", [&] { ASSERT_TRUE(books.ChangeOrder("A", a2, "", 0, "", "", "", "").ok()); }},
      {"a corrected fill",
       [&] {
         const std::string omid = books.Query("SELECT MIN(omid) AS n FROM fills", {})[0]["n"];
         ASSERT_TRUE(books.CorrectFill(std::atoll(omid.c_str()), 900, 9.9).ok());
       }},
      {"a renamed stock", [&] { books.AddStock("S1", "uno", 10.0); }},
      {"a refused order", [&] { EXPECT_FALSE(books.PlaceOrder(Order("X", "S1", "1")).ok()); }},
      {"a fill by another holder of the file",
       [&] {
         BrokerageLedger other(file);
         other.SetClock([&] { return now; });
         ASSERT_TRUE(other.Fill(b1, 1000, 10.0).ok());
       }},
      {"a write through a query", [&] { books.Query("UPDATE orders SET cid = 'X9' WHERE order_no = ?1", {a1}); }},
      {"the next day", [&] { now += 86400; }},
  };
  for (const auto& w : writes) {
    w.run();
    const std::vector<std::string> kept = answers(books), truth = fresh();
    for (size_t i = 0; i < asks.size(); ++i) EXPECT_EQ(kept[i], truth[i]) << w.write << ", " << asks[i].page << " " << i;
  }
  std::filesystem::remove_all(dir);
}

// ---- Order numbers --------------------------------------------------------------------------

namespace {

// The books' seconds of a market time (the books show them in the machine's zone).
long long MarketSeconds(int32_t date, int hh, int mm) {
  return LedgerSecondsOfMarketMs(SimMsFromDate(date, hh * 3600 + mm * 60));
}

// The numbers of a day's orders, in their order.
std::vector<std::string> NumbersOf(BrokerageLedger& books, const std::string& day) {
  std::vector<std::string> out;
  for (LedgerRow& r : books.Query("SELECT order_no FROM orders WHERE tdate = ?1 ORDER BY oid", {day}))
    out.push_back(r["order_no"]);
  return out;
}

// The order numbers the order list (eQueryAll2) answers for account A (its rows and their events).
std::set<std::string> ListedNumbers(BrokerageLedger& books) {
  BrokeragePages pages;
  AddLedgerPages(pages, books);
  BrokerageRequest request;
  request.page = "eQueryAll2";
  request.params = {{"u0", "A"}, {"p0", "0"}};
  const std::string body = pages.Find("eQueryAll2")(request, BrokeragePageContext{"2027/01/05 09:30:00"}).body;
  std::set<std::string> out;
  for (size_t at = body.find("OrderNo='"); at != std::string::npos; at = body.find("OrderNo='", at + 1))
    out.insert(body.substr(at + 9, body.find('\'', at + 9) - at - 9));
  return out;
}

}  // namespace

// Orders are numbered per trading day, a letter and four digits as the exchange's: the 10,000th
// of a day goes on to the next letter, each number is the day's only one, and the next day starts
// again without its list holding the numbers of the day before.
TEST(LedgerOrderNumbers, EveryOrderOfADayHasItsOwnNumberAndTheNextDayStartsAgain) {
  long long now = MarketSeconds(20270104, 10, 0);
  BrokerageLedger books;
  books.SetClock([&now] { return now; });
  books.AddAccount("A", "a", 1000000000, "B1");
  books.AddStock("S1", "one", 10.0);
  for (int i = 0; i < 10001; ++i) {
    const LedgerResult placed = books.PlaceOrder(Order("B", "S1", "1"));
    ASSERT_TRUE(placed.ok()) << i << " " << placed.code;
  }
  const std::vector<std::string> first = NumbersOf(books, "20270104");
  ASSERT_EQ(first.size(), 10001u);
  EXPECT_EQ(first[0], "A0001");
  EXPECT_EQ(first[9998], "A9999");
  EXPECT_EQ(first[9999], "B0000");
  EXPECT_EQ(first[10000], "B0001");
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());

  now = MarketSeconds(20270105, 9, 30);
  const LedgerResult next = books.PlaceOrder(Order("B", "S1", "1"));
  ASSERT_TRUE(next.ok());
  const LedgerResult second = books.PlaceOrder(Order("B", "S1", "1"));
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(OrderNo(books, next.id), "A0001");
  EXPECT_EQ(ListedNumbers(books), (std::set<std::string>{"A0001", "A0002"}));
  EXPECT_EQ(books.Query("SELECT COUNT(*) AS n FROM orders WHERE tdate = '20270105'", {})[0]["n"], "2");
  // A number names the day's order: a fill of A0001 fills today's, not the day before's.
  ASSERT_TRUE(books.Fill("A0001", 1000, 10.0).ok());
  EXPECT_EQ(books.Query("SELECT qmatched FROM orders WHERE oid = ?1", {std::to_string(next.id)})[0]["qmatched"], "1000");
  EXPECT_EQ(books.Query("SELECT qmatched FROM orders WHERE order_no = 'A0001' AND tdate = '20270104'", {})[0]["qmatched"],
            "0");
}

// A write of the order the books cannot make is an error answer, and the books keep nothing of
// the order: never a placed order without a number.
TEST(LedgerOrderNumbers, AnOrderTheBooksCannotWriteIsRefused) {
  const long long now = MarketSeconds(20270104, 10, 0);
  BrokerageLedger books;
  books.SetClock([now] { return now; });
  books.AddAccount("A", "a", 1000000, "B1");
  books.AddStock("S1", "one", 10.0);
  for (const char* trigger : {"BEFORE INSERT ON orders", "BEFORE UPDATE OF order_no ON orders",
                              "BEFORE INSERT ON events", "BEFORE INSERT ON order_counts"}) {
    SCOPED_TRACE(trigger);
    books.Query(std::string("CREATE TRIGGER fails ") + trigger + " BEGIN SELECT RAISE(ABORT, 'disk full'); END", {});
    const LedgerResult placed = books.PlaceOrder(Order("B", "S1", "1"));
    EXPECT_FALSE(placed.ok());
    EXPECT_EQ(placed.code, "E107");
    books.Query("DROP TRIGGER fails", {});
    EXPECT_TRUE(NumbersOf(books, "20270104").empty());
  }
  const LedgerResult placed = books.PlaceOrder(Order("B", "S1", "1"));
  ASSERT_TRUE(placed.ok());
  EXPECT_EQ(OrderNo(books, placed.id), "A0001");
}

// Books kept while a number was unique over all days (and empty once the count of all orders
// came round to one already given) open: their numbers are kept per day from then on, and their
// orders without a number get their day's next one.
TEST(LedgerOrderNumbers, BooksOfTheOlderSchemaAreMigrated) {
  const std::string dir = gox::test::MakeTempDir("ledger_numbers_");
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/books.db";
  long long now = MarketSeconds(20270105, 10, 0);
  {
    BrokerageLedger books(file);
    books.SetClock([&now] { return now; });
    books.AddStock("S1", "one", 10.0);
    books.Query("DROP TABLE orders", {});
    books.Query("DROP TABLE order_counts", {});
    books.Query("CREATE TABLE orders(oid INTEGER PRIMARY KEY, order_no TEXT UNIQUE, aid TEXT, tdate TEXT, tt TEXT, "
                "ot TEXT, bs TEXT, stock TEXT, price_type TEXT, price TEXT, cond TEXT, qoriginal INTEGER, "
                "qcancel INTEGER DEFAULT 0, qmatched INTEGER DEFAULT 0, state INTEGER, create_time TEXT, "
                "update_time TEXT, confirm_time TEXT, source TEXT, cid TEXT, pay_type TEXT, promote_broker TEXT, "
                "ioid INTEGER, pre_order INTEGER DEFAULT 0)",
                {});
    for (const char* row : {"(1, 'A0001', '20270104')", "(9999, 'A9999', '20270105')", "(10001, 'A0002', '20270105')",
                            "(10002, NULL, '20270105')"})
      books.Query(std::string("INSERT INTO orders(oid, order_no, tdate) VALUES ") + row, {});
    books.Query("UPDATE orders SET aid = 'A', stock = 'S1', tt = '0', ot = '0', bs = 'B', qoriginal = 1000, state = 30",
                {});
  }
  BrokerageLedger books(file);
  ASSERT_TRUE(books.IsOpen());
  books.SetClock([&now] { return now; });
  EXPECT_EQ(books.Query("SELECT sql FROM sqlite_master WHERE name = 'orders'", {})[0]["sql"].find("UNIQUE"),
            std::string::npos);
  EXPECT_EQ(NumbersOf(books, "20270104"), std::vector<std::string>{"A0001"});
  EXPECT_EQ(NumbersOf(books, "20270105"), (std::vector<std::string>{"A9999", "A0002", "B0000"}));
  const LedgerResult placed = books.PlaceOrder(Order("B", "S1", "1"));
  ASSERT_TRUE(placed.ok()) << placed.code;
  EXPECT_EQ(OrderNo(books, placed.id), "B0001");
  now = MarketSeconds(20270106, 10, 0);
  const LedgerResult next = books.PlaceOrder(Order("B", "S1", "1"));
  ASSERT_TRUE(next.ok());
  EXPECT_EQ(OrderNo(books, next.id), "A0001");
  std::filesystem::remove_all(dir);
}

// On a day the exchanges do not trade (a Saturday, New Year's Day) an order is booked as a
// pre-order for the next trading day; on a trading day it works at once.
TEST(LedgerPreOrders, OrdersOfDaysWithoutTradingArePreOrders) {
  const struct {
    int32_t date;
    const char* preOrder;
  } cases[] = {{20270102, "1"}, {20270101, "1"}, {20270104, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const long long now = MarketSeconds(c.date, 10, 0);
    BrokerageLedger books;
    books.SetClock([now] { return now; });
    books.AddAccount("A", "a", 1000000, "B1");
    books.AddStock("S1", "one", 10.0);
    const LedgerResult placed = books.PlaceOrder(Order("B", "S1", "1"));
    ASSERT_TRUE(placed.ok());
    EXPECT_EQ(books.Query("SELECT pre_order FROM orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["pre_order"],
              c.preOrder);
  }
}

// The day a day's list answers: the trade date it names, its own day when it names none (or no
// real date), and its own day for the trading day a closed day counts for.
TEST(LedgerAskedDay, TheNamedTradeDateOrTheBooksOwnDay) {
  struct Case {
    const char* today;
    const char* asked;
    const char* answered;
  };
  const Case cases[] = {
      {"20270106", "", "20270106"},          {"20270106", "20270105", "20270105"},
      {"20270106", "20270106", "20270106"},  {"20270106", "20271306", "20270106"},
      {"20270106", "2027010", "20270106"},   {"20270106", "2027O105", "20270106"},
      {"20270109", "20270111", "20270109"},  // a Saturday's orders are Monday's
      {"20270109", "20270108", "20270108"},  {"20270111", "20270112", "20270112"},
  };
  for (const Case& c : cases) EXPECT_EQ(LedgerAskedDay(c.today, c.asked), c.answered) << c.today << " " << c.asked;
}

}  // namespace sim
