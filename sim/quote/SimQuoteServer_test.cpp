// What the quote server hands the quote library of the market's symbols.
#include "sim/quote/SimQuoteServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "sim/market/sim_market_testutil.h"

namespace {

// A quiet day at 10:30 (one day of minute bars, no news) served by a quote server.
struct QuietDay {
  static SimMarketOptions Options(ISimClock* clock, uint64_t seed) {
    SimMarketOptions o;
    o.seed = seed;
    o.clock = clock;
    o.minuteDays = 1;
    o.newsPerDay = 0;
    return o;
  }
  explicit QuietDay(uint64_t seed = SimMarketOptions{}.seed) : market(Options(&clock, seed)), server(&market) {}
  SimManualClock clock{simtest::At(20240603, 10, 30)};
  SimMarket market;
  sim::SimQuoteServer server;
};

// The library's average price is turnover / (volume x lot size x multiplier); for every kind of
// board-lot or contract symbol it must land inside the day's range.
TEST(SimQuoteServerSymbols, TheLibrarysAveragePriceOfTheTurnoverLiesInTheDaysRange) {
  QuietDay day(7);
  sim::SimQuoteServer& server = day.server;
  std::vector<QuoteSymbolInfo> symbols;
  server.GetSymbols(symbols);
  for (const char* id : {"2330.TW", "0056.TW", "FITX*1.TF"}) {
    SCOPED_TRACE(id);
    const QuoteSymbolInfo* info = nullptr;
    for (const QuoteSymbolInfo& i : symbols)
      if (i.id == id) info = &i;
    ASSERT_NE(nullptr, info);
    QuoteSnapshot q;
    ASSERT_TRUE(server.GetSnapshot(info->index, q));
    ASSERT_GT(q.totalVolume, 0);
    double scale = 1;
    for (int d = 0; d < info->decimalPt; ++d) scale *= 10;
    const double average = q.amount / (static_cast<double>(q.totalVolume) * info->lotSize * info->multiplier) * scale;
    EXPECT_GE(average, q.low - 1);
    EXPECT_LE(average, q.high + 1);
  }
}

// The futures market's tables the option pane's arbitrage reads: the products' multipliers and
// the near futures linked to each option underlying.
TEST(SimQuoteServerInfo, TheMultipliersAndTheLinkedFuturesOfTheOptionUnderlyings) {
  QuietDay day;
  sim::SimQuoteServer& server = day.server;
  std::string text;
  ASSERT_EQ(server.GetInfoData(21, text), 1);
  EXPECT_EQ(text, "TSE.TW\tFITX*1.TF,FIMTX*1.TF\n");
  ASSERT_EQ(server.GetInfoData(12, text), 1);
  for (const char* row : {"FITX\t200\t", "FIMTX\t50\t", "TXO\t50\t"})
    EXPECT_NE(("\n" + text).find(std::string("\n") + row), std::string::npos) << row << text;
}

// The profile piece of the tick pane's information pages names the industry, not its code.
TEST(SimQuoteServerHtml, TheProfileNamesTheIndustry) {
  QuietDay day;
  sim::SimQuoteServer& server = day.server;
  std::string html;
  ASSERT_EQ(server.GetHtmlData("2330.TW", "Profile", "", html), 1);
  EXPECT_NE(html.find("<td>半導體</td>"), std::string::npos) << html;
}

// The quote server keeps the market's ranked lists: it answers them as the market ranks them,
// names their industries in information table 25, and tells their changes while the client's
// RT channel is up.
TEST(SimQuoteServerRanks, TheServerKeepsTheMarketsRankedLists) {
  QuietDay day(3);
  sim::SimQuoteServer& server = day.server;
  std::string names;
  ASSERT_EQ(server.GetInfoData(25, names), 1);
  for (const char* id : {"02A.SH", "02B.SH", "01AB.SH", "03BA.SH"}) {
    QuoteRankList viaServer, viaMarket;
    ASSERT_TRUE(server.GetRankList(id, viaServer)) << id;
    ASSERT_TRUE(day.market.GetRankList(id, viaMarket)) << id;
    ASSERT_EQ(viaMarket.rows.size(), viaServer.rows.size()) << id;
    for (size_t i = 0; i < viaServer.rows.size(); ++i) EXPECT_EQ(viaMarket.rows[i].code, viaServer.rows[i].code) << id;
    if (id[1] == '2') {
      ASSERT_FALSE(viaServer.rows.empty());
      for (const QuoteRankRow& r : viaServer.rows) EXPECT_NE(("\n" + names).find("\n" + r.code + "\t"), std::string::npos) << r.code;
    }
  }
  QuoteRankList none;
  EXPECT_FALSE(server.GetRankList("TSE.TW", none));

  struct Sink : IQuoteDataSink {
    std::vector<std::string> told;
    void OnQuoteChange(const QuoteChange&) override {}
    void OnNews(const QuoteNews&) override {}
    void OnMarketEvent(int, int, int32_t) override {}
    void OnMessageEvent(int, const void*, int) override {}
    void OnRankListChange(const std::string& id) override { told.push_back(id); }
  } sink;
  server.SetSink(&sink);  // the server takes the market's pushes
  day.market.AdvanceTo(simtest::At(20240603, 10, 31));
  EXPECT_TRUE(sink.told.empty()) << "no RT channel, no pushes";
  ASSERT_EQ(QUOTE_LINK_ALIVE, server.OpenChannel(QUOTE_CHANNEL_RT, "rt.sim", 9000, 0, "key"));
  day.market.AdvanceTo(simtest::At(20240603, 10, 32));
  server.SetSink(nullptr);
  EXPECT_FALSE(sink.told.empty());
}

}  // namespace
