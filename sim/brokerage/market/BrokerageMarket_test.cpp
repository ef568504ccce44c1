// The double's books against the simulated market: the market's stocks are the books' stocks,
// and working orders fill at the market's best prices while it trades.
#include "sim/brokerage/market/BrokerageMarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace sim {
namespace {

constexpr int64_t kHour = 3600 * 1000;

class MarketBooks : public ::testing::Test {
 protected:
  MarketBooks()
      : day_(SimTradingDayOnOrBefore(SimDaysFromDate(20240614))), clock_(SimMsFromDays(day_, 8 * kHour)),
        market_(Options()), trading_(market_) {
    books_.SetClock([this] { return booksNow_; });
  }

  SimMarketOptions Options() {
    SimMarketOptions o;
    o.seed = 7;
    o.clock = &clock_;
    o.minuteDays = 1;
    return o;
  }

  QuoteSnapshot Snapshot(const char* id) {
    QuoteSnapshot s;
    EXPECT_TRUE(market_.GetSnapshot(market_.Find(id), s));
    return s;
  }

  long long Place(const char* bs, const char* tt, const char* qty, const char* priceType, const std::string& price) {
    LedgerOrderRequest o;
    o.aid = "9801-1";
    o.tt = tt;
    o.ot = "0";
    o.bs = bs;
    o.stock = "2330";
    o.quantity = qty;
    o.priceType = priceType;
    o.price = price;
    LedgerResult r = books_.PlaceOrder(o);
    EXPECT_TRUE(r.ok()) << r.code << " " << r.message;
    return r.id;
  }

  LedgerRow Order(long long oid) {
    return books_.Query("SELECT state, qmatched, (SELECT MAX(price) FROM fills WHERE fills.oid = orders.oid) AS price "
                        "FROM orders WHERE oid = ?1",
                        {std::to_string(oid)})[0];
  }

  int32_t day_;
  SimManualClock clock_;
  SimMarket market_;
  BrokerageMarket trading_;
  BrokerageLedger books_;
  long long booksNow_ = 1718330400;  // the books' day (a fixed moment)
};

std::string Price(int32_t scaled) { return LedgerMoney(scaled / 100.0); }
// A price of the books (a REAL column) against a scaled price of the market.
double Books(const std::string& text) { return text.empty() ? -1 : std::atof(text.c_str()); }
double Market(int32_t scaled) { return scaled / 100.0; }

TEST_F(MarketBooks, TheMarketsStocksAreTheBooksStocks) {
  EXPECT_EQ(BrokerageMarket::StockCode("2330.TW"), "2330");
  EXPECT_EQ(BrokerageMarket::StockCode("0700.hk"), "");
  EXPECT_EQ(BrokerageMarket::StockCode(".TW"), "");
  const int loaded = trading_.LoadStocks(books_);
  EXPECT_GT(loaded, 50);
  LedgerRows row = books_.Query("SELECT name, ref, lot FROM stocks WHERE stock = '2330'", {});
  ASSERT_EQ(row.size(), 1u);
  const QuoteSymbolInfo& info = market_.Universe().At(market_.Find("2330.TW")).info;
  EXPECT_EQ(row[0]["name"], info.name);
  EXPECT_DOUBLE_EQ(Books(row[0]["ref"]), Market(Snapshot("2330.TW").reference));
  EXPECT_EQ(row[0]["lot"], "1000");
  // Indices, futures and foreign symbols are not the stock books'.
  EXPECT_EQ(books_.Query("SELECT COUNT(*) AS n FROM stocks", {})[0]["n"], std::to_string(loaded));
  EXPECT_TRUE(books_.Query("SELECT stock FROM stocks WHERE stock LIKE 'TSE%' OR stock LIKE 'FITX%'", {}).empty());
}

TEST_F(MarketBooks, WorkingOrdersFillAtTheBestPricesWhileTheMarketTrades) {
  trading_.LoadStocks(books_);
  books_.SetHolding("9801-1", "2330", 0, 5000, 500);
  const QuoteSnapshot before = Snapshot("2330.TW");
  ASSERT_NE(before.upperLimit, QUOTE_NOVALUE);
  booksNow_ -= 86400;
  const long long yesterdays = Place("B", "0", "1", "M", "");  // a day order of the day before
  booksNow_ += 86400;
  const long long buyAtLimit = Place("B", "0", "1", "L", Price(before.upperLimit));
  const long long buyMarket = Place("B", "0", "1", "M", "");
  const long long sellAtLimit = Place("S", "0", "1", "L", Price(before.lowerLimit));
  const long long buyLow = Place("B", "0", "1", "L", Price(before.lowerLimit));
  const long long oddBuy = Place("B", "1", "10", "L", Price(before.upperLimit));
  // Before the opening nothing trades.
  EXPECT_EQ(trading_.Match(books_), 0);
  EXPECT_EQ(Order(buyAtLimit)["state"], "30");

  clock_.Set(SimMsFromDays(day_, 10 * kHour));
  const int fills = trading_.Match(books_);
  const QuoteSnapshot open = Snapshot("2330.TW");
  ASSERT_EQ(open.state, QUOTE_STATE_OPEN);
  ASSERT_NE(open.asks[0].price, QUOTE_NOVALUE);
  ASSERT_NE(open.bids[0].price, QUOTE_NOVALUE);
  struct Case {
    long long oid;
    const char* state;
    double price;  // of its fills; -1 none
  } cases[] = {
      {buyAtLimit, "50", Market(open.asks[0].price)},
      {buyMarket, "50", Market(open.asks[0].price)},
      {sellAtLimit, "50", Market(open.bids[0].price)},
      {buyLow, "30", -1},  // below the bid: it waits
      {yesterdays, "30", -1},  // not today's
  };
  for (const Case& c : cases) {
    LedgerRow o = Order(c.oid);
    EXPECT_EQ(o["state"], c.state) << c.oid;
    EXPECT_DOUBLE_EQ(Books(o["price"]), c.price) << c.oid;
  }
  EXPECT_EQ(Order(buyAtLimit)["qmatched"], "1000");
  // The odd-lot order takes the odd-lot book, at most its best level's shares at a time.
  LedgerRow odd = Order(oddBuy);
  ASSERT_NE(open.oddAsks[0].price, QUOTE_NOVALUE);
  EXPECT_DOUBLE_EQ(Books(odd["price"]), Market(open.oddAsks[0].price));
  EXPECT_EQ(std::atoll(odd["qmatched"].c_str()), std::min<long long>(10, open.oddAsks[0].volume));
  EXPECT_EQ(fills, 4);
  EXPECT_EQ(books_.Position("9801-1", "2330", 0), 5000 + 1000 + 1000 - 1000 + std::atoll(odd["qmatched"].c_str()));
  // Filled orders are final: another pass fills nothing more of them.
  trading_.Match(books_);
  EXPECT_EQ(Order(buyAtLimit)["qmatched"], "1000");
}

// Books that held no working order at the last pass (which then looks at their change mark
// only) still fill the order booked after it.
TEST_F(MarketBooks, AnOrderBookedAfterPassesOverEmptyBooksFillsAtTheNext) {
  trading_.LoadStocks(books_);
  clock_.Set(SimMsFromDays(day_, 10 * kHour));
  const QuoteSnapshot open = Snapshot("2330.TW");
  ASSERT_NE(open.upperLimit, QUOTE_NOVALUE);
  EXPECT_EQ(trading_.Match(books_), 0);
  EXPECT_EQ(trading_.Match(books_), 0);
  const long long buy = Place("B", "0", "1", "L", Price(open.upperLimit));
  EXPECT_EQ(trading_.Match(books_), 1);
  EXPECT_EQ(Order(buy)["state"], "50");
}

TEST_F(MarketBooks, TheMarketsFuturesAndOptionsAreTheFuturesBooksContractsAndFill) {
  const struct {
    const char* id;
    const char* code;
  } codes[] = {{"FITXA7.TF", "TXFA7"}, {"FIMTXF4.TF", "MXFF4"}, {"TXO17000M5.TF", "TXO17000M5"},
               {"FITX*1.TF", ""},      {"2330.TW", ""},         {"FITX.TF", ""},
               {"TX127800A7.TF", "TX127800A7"}, {"TX1.TF", ""}};
  for (const auto& c : codes) EXPECT_EQ(BrokerageMarket::FuturesCode(c.id), c.code) << c.id;
  BrokerageFuturesLedger futures;
  futures.SetClock([this] { return booksNow_; });
  EXPECT_GT(trading_.LoadFutures(futures), 40);
  const QuoteSymbolInfo& near = market_.Universe().At(market_.Find("FITX*1.TF")).info;
  const std::string txf = BrokerageMarket::FuturesCode(near.readId);
  ASSERT_EQ(txf.substr(0, 3), "TXF");
  LedgerRows row = futures.Query("SELECT ref, multiplier, product_type FROM fut_contracts WHERE comm = ?1", {txf});
  ASSERT_EQ(row.size(), 1u);
  EXPECT_DOUBLE_EQ(Books(row[0]["ref"]), Snapshot("FITX*1.TF").reference);
  EXPECT_DOUBLE_EQ(Books(row[0]["multiplier"]), 200);
  EXPECT_EQ(row[0]["product_type"], "0");
  EXPECT_EQ(futures.Query("SELECT product_type FROM fut_contracts WHERE comm LIKE 'TXO%' LIMIT 1", {})[0]["product_type"],
            "1");

  futures.AddAccount("D1", 50000000, "");
  FuturesOrderRequest o;
  o.aid = "D1";
  o.productType = "0";
  o.comm = txf;
  o.bs = "B";
  o.priceType = "M";
  o.quantity = "1";
  const LedgerResult buy = futures.PlaceOrder(o);
  ASSERT_TRUE(buy.ok()) << buy.code << " " << buy.message;
  o.bs = "S";
  o.priceType = "L";
  o.price = LedgerMoney(Snapshot("FITX*1.TF").upperLimit);  // far above the bid: it waits
  const LedgerResult sellHigh = futures.PlaceOrder(o);
  ASSERT_TRUE(sellHigh.ok());
  EXPECT_EQ(trading_.MatchFutures(futures), 0);  // before the opening
  clock_.Set(SimMsFromDays(day_, 10 * kHour));
  EXPECT_EQ(trading_.MatchFutures(futures), 1);
  const QuoteSnapshot open = Snapshot("FITX*1.TF");
  ASSERT_EQ(open.state, QUOTE_STATE_OPEN);
  EXPECT_EQ(futures.Position("D1", txf), 1);
  EXPECT_DOUBLE_EQ(Books(futures.Query("SELECT price FROM fut_fills", {})[0]["price"]), open.asks[0].price);
  EXPECT_EQ(futures.Query("SELECT state FROM fut_orders WHERE oid = ?1", {std::to_string(sellHigh.id)})[0]["state"],
            "30");
}

// The market's Hong Kong stocks are the foreign books' stocks; an at-auction buy fills at the
// best ask once the market trades, a limit buy under the bid waits.
TEST_F(MarketBooks, TheMarketsHongKongStocksAreTheForeignBooksStocksAndFill) {
  BrokerageForeignLedger foreign;
  foreign.SetClock([this] { return booksNow_; });
  EXPECT_GT(trading_.LoadForeign(foreign), 20);
  LedgerRows row = foreign.Query("SELECT lot, ref FROM hk_stocks WHERE stock = '0005'", {});
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0]["lot"], "400");
  const QuoteSymbolInfo& info = market_.Universe().At(market_.Find("0005.hk")).info;
  const double scale = std::pow(10.0, info.decimalPt);
  EXPECT_DOUBLE_EQ(Books(row[0]["ref"]), Snapshot("0005.hk").reference / scale);
  foreign.AddAccount("D1", 1000000, "");
  auto place = [&](const char* ot, const std::string& price) {
    ForeignOrderRequest o;
    o.aid = "D1";
    o.tt = "0";
    o.stock = "0005";
    o.ot = ot;
    o.bs = "B";
    o.quantity = "400";
    o.price = price;
    o.priceType = "0";
    const LedgerResult r = foreign.PlaceOrder(o);
    EXPECT_TRUE(r.ok()) << r.code << " " << r.message;
    return std::to_string(r.id);
  };
  const std::string auction = place("10", "0"), low = place("12", "0.01");
  EXPECT_EQ(trading_.MatchForeign(foreign), 0);  // before the opening
  clock_.Set(SimMsFromDays(day_, 10 * kHour));
  EXPECT_EQ(trading_.MatchForeign(foreign), 1);
  const QuoteSnapshot open = Snapshot("0005.hk");
  ASSERT_EQ(open.state, QUOTE_STATE_OPEN);
  EXPECT_EQ(foreign.Holding("D1", "0005"), 400);
  EXPECT_DOUBLE_EQ(Books(foreign.Query("SELECT price FROM hk_fills", {})[0]["price"]), open.asks[0].price / scale);
  EXPECT_EQ(foreign.Query("SELECT state FROM hk_orders WHERE oid = ?1", {auction})[0]["state"], "50");
  EXPECT_EQ(foreign.Query("SELECT state FROM hk_orders WHERE oid = ?1", {low})[0]["state"], "30");
}

// The market of the quote server's options: its seed and clock, and where a fast market starts.
TEST(BrokerageMarketClock, OptionsAndStart) {
  struct Case {
    const char* options;
    bool ok, fast;
    unsigned long long seed;
  } cases[] = {
      {"", true, false, 1},          {"seed=5", true, false, 5},  {"seed=2;speed=600", true, true, 2},
      {"speed=1;", true, true, 1},   {"speed=0", false, false, 1}, {"speed=x", false, false, 1},
      {"colour=red", false, false, 1}, {"seed=", false, false, 1}, {"seed=-1", false, false, 1},
      {"seed=3x", false, false, 1},
  };
  for (const Case& c : cases) {
    unsigned long long seed = 0;
    std::unique_ptr<ISimClock> clock = BrokerageMarketClock(c.options, &seed);
    EXPECT_EQ(clock != nullptr, c.ok) << c.options;
    if (!clock) continue;
    EXPECT_EQ(seed, c.seed) << c.options;
    EXPECT_EQ(dynamic_cast<SimScaledClock*>(clock.get()) != nullptr, c.fast) << c.options;
  }
  // A fast market starts where the real clock is: a closed market is not replayed from an
  // earlier session, the calendar says when it trades.
  unsigned long long seed = 0;
  std::unique_ptr<ISimClock> fast = BrokerageMarketClock("speed=1", &seed);
  ASSERT_NE(fast, nullptr);
  EXPECT_LT(std::llabs(fast->NowMs() - SimWallNowMs()), 60 * 1000LL);
}

}  // namespace
}  // namespace sim
