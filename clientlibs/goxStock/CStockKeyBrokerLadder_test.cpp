// The broker queue in the price-ladder form: every valid price from each side's best level to its
// furthest, each with the orders, the book's volume and the brokers queued there.
#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"

namespace {

std::vector<long> Series(CStockKey& key, int series) {
  key.UpdateTick(series, 0, 0);
  std::vector<long> out;
  for (int i = 0; i < key.GetTickCurrentIndex(series); ++i) out.push_back(key.GetTickField(series, i, 48));
  return out;
}

TEST(StockKeyBrokerLadder, StepsEveryPriceFromTheBestLevelAndKeepsEachLevelsBrokers) {
  CHalpTestSource src;
  // 20.00: every valid price is 0.05 apart.
  const int sym = src.AddSymbol("2303.TW", "聯電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 2000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  src.Book(sym, 2000, 10, 2005, 20);
  QuoteBrokerQueue q;
  q.bid = {{2000, 4, {1001, 2005}}, {1990, 2, {1003}}};
  q.ask = {{2005, 3, {2010}}};
  src.Brokers(sym, q);
  {
    CStockKey key;
    ASSERT_TRUE(key.Setup("2303.TW", 0, nullptr, "", 1, false));
    ASSERT_FALSE(Series(key, 9).empty());
    // 19.95 has no level of its own: it stands in the ladder with no orders and no brokers.
    const std::vector<long> want = {1, 3, 1, 2000, 2005, 4, 10, 0, 11, 2, 12, 3, 20,
                                    2, 0, 1, 1, 1001, 2005, 1003, 2010};
    EXPECT_EQ(Series(key, TS_BROKERLADDER), want);
    // A queue of one side holds that side's best price alone.
    q.bid.clear();
    src.Brokers(sym, q);
    EXPECT_EQ(Series(key, TS_BROKERLADDER), (std::vector<long>{1, 0, 1, 2005, 3, 20, 1, 2010}));
  }
  HalpFini();
  goxStockFini();
}

}  // namespace
