// The futures books: what fills do to positions, gains and equity, and refusals that leave the
// books as they were.
#include "sim/brokerage/BrokerageFuturesLedger.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

class FuturesBooks : public ::testing::Test {
 protected:
  void SetUp() override {
    books_.AddAccount("F1", 1000000, "");
    books_.AddContract("TX", "index", "0", 100, 10, 1000);
  }
  // Places an order and fills it whole at the price.
  void Trade(const char* side, long long qty, double price) {
    FuturesOrderRequest q;
    q.aid = "F1";
    q.comm = "TX";
    q.bs = side;
    q.priceType = "L";
    q.price = "100";
    q.quantity = std::to_string(qty);
    LedgerResult placed = books_.PlaceOrder(q);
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

}  // namespace
}  // namespace sim
