// The trading segments of a symbol's day: their times in seconds and their trading date.
#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"

namespace {

// Checks GetSegDataParam for a stock with one segment and a future whose second segment runs past
// midnight.
TEST(StockKeySegments, TheDaysSegmentsComeWithTheirTimesAndTradingDate) {
  CHalpTestSource src;
  src.SetDate(20240603);
  const int day = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  const int night = src.AddSymbol("FITX*1.TF", "FITX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2001000, "TSE.TW");
  // The packed value reads as start hhmm followed by end hhmm: 8451345 is 8:45 to 13:45, and
  // 15000500 is 15:00 to 5:00.
  src.Info(night).tradeTime[0] = 8451345;
  src.Info(night).tradeTime[1] = 15000500;
  (void)day;
  ASSERT_TRUE(HalpSetDataSource(&src));
  {
    const struct {
      const char* id;
      std::vector<long> starts, ends;
    } cases[] = {
        {"2330.TW", {9 * 3600}, {13 * 3600 + 30 * 60}},
        {"FITX*1.TF", {8 * 3600 + 45 * 60, 15 * 3600}, {13 * 3600 + 45 * 60, 5 * 3600}},  // over midnight
    };
    for (const auto& c : cases) {
      CStockKey key;
      ASSERT_EQ(1, key.Setup(c.id, 0, nullptr, "", 1, false)) << c.id;
      key.UpdateQuote();
      long starts[3] = {}, ends[3] = {}, dates[3] = {};
      int count = -1;
      ASSERT_TRUE(key.GetSegDataParam(starts, ends, dates, count)) << c.id;
      ASSERT_EQ(static_cast<int>(c.starts.size()), count) << c.id;
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(c.starts[i], starts[i]) << c.id << " " << i;
        EXPECT_EQ(c.ends[i], ends[i]) << c.id << " " << i;
        // Both segments of the future carry the same trading date, even the one that ends at 5:00
        // after midnight.
        EXPECT_EQ(20240603, dates[i]) << c.id << " " << i;
      }
      // A null output array is refused, and the count is still reset from -1 to 0.
      int unused = -1;
      EXPECT_FALSE(key.GetSegDataParam(nullptr, ends, dates, unused));
      EXPECT_EQ(0, unused);
    }
    // A key that was never set up succeeds with zero segments.
    CStockKey none;
    long s[3], e[3], d[3];
    int count = -1;
    EXPECT_TRUE(none.GetSegDataParam(s, e, d, count));
    EXPECT_EQ(0, count) << "no symbol, no segments";
  }
  // The keys went out of scope with the block above, before the library is shut down.
  HalpFini();
  goxStockFini();
}

}  // namespace
