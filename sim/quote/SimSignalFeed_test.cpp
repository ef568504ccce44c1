// The quote server's signals of the built-in alerts: the market's day as numbered blocks per
// alert id and record class, new records only on each look, and a new day announced.
#include "sim/quote/SimSignalFeed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "sim/market/sim_market_testutil.h"

namespace {

// Copies the bytes out because block fields are not aligned; offset + sizeof(T) must lie within b.
template <typename T>
T At(const std::string& b, size_t offset) {
  T v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

// The index is not in the record's own bytes: it is the head's first index plus the record's place
// in the block.
struct Record {
  int cls;
  unsigned index;
  int32_t time, volume;
  std::string code;
};

// The records of data blocks, checked for the head they must carry.
std::vector<Record> Records(const std::vector<std::string>& blocks, const char* alid, int market) {
  std::vector<Record> out;
  for (const std::string& b : blocks) {
    EXPECT_GE(b.size(), 53u);
    // The failed expectation above does not stop the test, so a short block is skipped before the
    // reads that would run past its end.
    if (b.size() < 53) continue;
    EXPECT_EQ(1, At<int32_t>(b, 0));
    EXPECT_EQ(market, At<int16_t>(b, 4));
    EXPECT_STREQ(alid, b.c_str() + 6);
    EXPECT_EQ(26, At<int32_t>(b, 37));
    EXPECT_EQ(sim::SimSignalFeed::kRecordSize, At<int32_t>(b, 41));
    const unsigned first = At<uint32_t>(b, 45), count = At<uint32_t>(b, 49);
    EXPECT_LE(count, static_cast<unsigned>(sim::SimSignalFeed::kBlockRecords));
    EXPECT_EQ(53 + count * sim::SimSignalFeed::kRecordSize, b.size());
    // The size test keeps a wrong count in the head from reading beyond the block.
    for (unsigned i = 0; i < count && 53 + (i + 1) * 58 <= b.size(); ++i) {
      const std::string r = b.substr(53 + i * 58, 58);
      out.push_back({At<int16_t>(b, 35), first + i, At<int32_t>(r, 0), At<int32_t>(r, 8), std::string(r.c_str() + 34)});
    }
  }
  return out;
}

TEST(SimSignalFeed, TheDaysBigDealsComeNumberedPerClassThenOnlyNewOnesAndANewDayIsAnnounced) {
  SimManualClock clock(simtest::At(20240603, 11, 0));
  SimMarketOptions o;
  o.seed = 11;
  o.clock = &clock;
  o.minuteDays = 1;
  o.newsPerDay = 0;
  SimMarket market(o);
  std::vector<QuoteSymbolInfo> symbols;
  market.GetSymbols(symbols);
  std::map<std::string, std::string> subExchange;
  for (const QuoteSymbolInfo& s : symbols) subExchange[s.id] = s.subExchange;

  sim::SimSignalFeed feed(&market);
  EXPECT_TRUE(feed.Subscribe("AL000134.TW", true).empty()) << "nothing looked at yet";
  EXPECT_TRUE(feed.Subscribe("AL000999.TW", true).empty()) << "not served";
  // The feed had no date before this look, so no day-start block comes, and Records can expect
  // type 1 throughout.
  const std::vector<Record> day = Records(feed.Scan(), "AL000134", 1);
  ASSERT_FALSE(day.empty());
  // The number each class must give next; after the loop it is one past the last seen, which the
  // later look is measured against.
  std::map<int, unsigned> next = {{24, 1}, {25, 1}};
  std::map<int, int32_t> lastTime;
  for (const Record& r : day) {
    SCOPED_TRACE(r.code);
    ASSERT_TRUE(r.cls == 24 || r.cls == 25);
    EXPECT_EQ(r.cls == 25, subExchange[r.code] == "O") << "OTC stocks are class 25";
    EXPECT_EQ(next[r.cls]++, r.index) << "numbered from 1 per class";
    EXPECT_GE(r.time, lastTime[r.cls]) << "in time order";
    lastTime[r.cls] = r.time;
    EXPECT_GT(r.volume, 0);
  }
  EXPECT_GT(next[25], 1u) << "the OTC market fired too";

  EXPECT_TRUE(feed.Scan().empty()) << "the clock stood: nothing new";
  const std::vector<Record> again = Records(feed.DaySoFar("AL000134.TW"), "AL000134", 1);
  ASSERT_EQ(day.size(), again.size()) << "the day so far repeats what was sent";
  EXPECT_TRUE(feed.DaySoFar("AL000135.TW").empty()) << "not asked for";

  // Twenty minutes on, the same day: the feed must append and not start over.
  clock.Set(simtest::At(20240603, 11, 20));
  market.Pump();
  const std::vector<Record> later = Records(feed.Scan(), "AL000134", 1);
  // Only a lower bound, as next is not advanced here: it shows that no number already sent comes
  // back. An empty look passes too.
  for (const Record& r : later) EXPECT_GE(r.index, r.cls == 24 ? next[24] : next[25]) << "numbers go on";

  feed.Subscribe("AL000134.TW", false);
  // Also shows that the unserved id from the start was never stored, since only one id is dropped
  // here.
  EXPECT_FALSE(feed.Wanted());
  clock.Set(simtest::At(20240604, 9, 30));
  market.Pump();
  EXPECT_TRUE(feed.Scan().empty()) << "nobody wants any id";
  // Subscribed within the 4th, so the move to the 5th finds a wanted id to announce the day to.
  feed.Subscribe("AL000135.TW", true);
  clock.Set(simtest::At(20240605, 9, 30));
  market.Pump();
  const std::vector<std::string> blocks = feed.Scan();
  ASSERT_FALSE(blocks.empty());
  // A head alone, with no records behind it.
  ASSERT_EQ(53u, blocks[0].size());
  EXPECT_EQ(0, At<int32_t>(blocks[0], 0)) << "the day's start comes first";
  EXPECT_EQ(20240605u, At<uint32_t>(blocks[0], 27));
  EXPECT_STREQ("AL000135", blocks[0].c_str() + 6);
}

}  // namespace
