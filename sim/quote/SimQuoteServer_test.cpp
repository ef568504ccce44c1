// What the quote server hands the quote library of the market's symbols.
#include "sim/quote/SimQuoteServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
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
  // Code, multiplier and point value; each contract names its product's code in field 184.
  for (const char* row : {"FITX\t200\t200\t", "FIMTX\t50\t50\t", "TXO\t50\t50\t", "CDF\t2000\t2000\t"})
    EXPECT_NE(("\n" + text).find(std::string("\n") + row), std::string::npos) << row << text;
  std::vector<QuoteSymbolInfo> symbols;
  server.GetSymbols(symbols);
  int contracts = 0;
  for (const QuoteSymbolInfo& s : symbols) {
    if (s.symbolType != QUOTE_TYPE_FUTURES && s.symbolType != QUOTE_TYPE_OPTIONS) continue;
    ++contracts;
    EXPECT_EQ(s.id.rfind(s.currency, 0), 0u) << s.id << " " << s.currency;
  }
  EXPECT_GT(contracts, 3);
}

// The dealer-quoted bonds (type 27) trade, their broker queues are the dealers' quotes (bids below
// the last price, asks above, best first), and information table 5 names every quoting dealer.
TEST(SimQuoteServerInfo, TheBondsDealersQuoteThemAndTableFiveNamesThem) {
  QuietDay day;
  sim::SimQuoteServer& server = day.server;
  std::string table;
  ASSERT_EQ(server.GetInfoData(5, table), 1);
  std::vector<QuoteSymbolInfo> symbols;
  server.GetSymbols(symbols);
  int bonds = 0;
  for (const QuoteSymbolInfo& s : symbols) {
    if (s.symbolType != QUOTE_TYPE_DEALER) continue;
    SCOPED_TRACE(s.id);
    ++bonds;
    QuoteSnapshot q;
    ASSERT_TRUE(server.GetSnapshot(s.index, q));
    const int32_t mid = q.last != QUOTE_NOVALUE ? q.last : q.reference;
    QuoteBrokerQueue dealers;
    ASSERT_TRUE(server.GetBrokerQueue(s.index, dealers));
    ASSERT_FALSE(dealers.bid.empty());
    ASSERT_FALSE(dealers.ask.empty());
    for (int side = 0; side < 2; ++side) {
      const auto& levels = side == 0 ? dealers.bid : dealers.ask;
      for (size_t k = 0; k < levels.size(); ++k) {
        EXPECT_TRUE(side == 0 ? levels[k].price < mid : levels[k].price > mid);
        if (k > 0) {
          EXPECT_TRUE(side == 0 ? levels[k].price <= levels[k - 1].price : levels[k].price >= levels[k - 1].price);
        }
        EXPECT_GT(levels[k].orders, 0);
        ASSERT_EQ(1u, levels[k].brokers.size());
        EXPECT_NE(std::string::npos, ("\n" + table).find("\n" + std::to_string(levels[k].brokers[0]) + "\t"));
      }
    }
  }
  EXPECT_EQ(3, bonds);
}

// The profile piece of the tick pane's information pages names the industry, not its code.
TEST(SimQuoteServerHtml, TheProfileNamesTheIndustry) {
  QuietDay day;
  sim::SimQuoteServer& server = day.server;
  std::string html;
  ASSERT_EQ(server.GetHtmlData("2330.TW", "Profile", "", html), 1);
  EXPECT_NE(html.find("<td>半導體</td>"), std::string::npos) << html;
}

// The money-flow catalogue (26): one record a Taiwan industry member, in group "1" with the
// industry as its sub-group, the member's symbol and name last.
TEST(SimQuoteServerInfo, TheMoneyFlowCatalogueListsTheTaiwanIndustriesMembers) {
  QuietDay day(3);
  std::string text;
  ASSERT_EQ(day.server.GetInfoData(26, text), 1);
  std::vector<QuoteSymbolInfo> symbols;
  day.market.GetSymbols(symbols);
  int rows = 0;
  bool tsmc = false;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    std::vector<std::string> f;
    for (size_t p = at;;) {
      const size_t tab = text.find('\t', p);
      f.push_back(text.substr(p, (tab == std::string::npos || tab > end ? end : tab) - p));
      if (tab == std::string::npos || tab > end) break;
      p = tab + 1;
    }
    at = end + 1;
    ASSERT_EQ(f.size(), 7u) << text.substr(0, 200);
    EXPECT_EQ(f[1], "1");
    EXPECT_EQ(f[2], "1");
    EXPECT_FALSE(f[3].empty());
    EXPECT_EQ(f[5].substr(f[5].size() - 3), ".TW");
    for (const QuoteSymbolInfo& i : symbols) {
      if (i.id == f[5]) {
        EXPECT_EQ(i.name, f[6]) << f[5];
      }
    }
    tsmc = tsmc || f[5] == "2330.TW";
    ++rows;
  }
  EXPECT_GT(rows, 5);
  EXPECT_TRUE(tsmc);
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

// A deal stands out when it is large or jumps from the deal before; the record carries the
// symbol's code without its suffix, blank padded, and the day's reference and limits.
TEST(SimQuoteServerTSAlerts, ADealStandsOutWhenLargeOrAJump) {
  QuoteSymbolInfo tw;
  tw.id = "2330.TW";
  tw.exchId = QUOTE_EXCH_TSE;
  tw.symbolType = QUOTE_TYPE_STOCK;
  QuoteSymbolInfo cn = tw;
  cn.id = "600519.SH";
  cn.exchId = QUOTE_EXCH_SH;
  cn.symbolType = QUOTE_TYPE_CNSTOCK;
  QuoteSnapshot snap;
  snap.reference = 10000;
  snap.upperLimit = 11000;
  snap.lowerLimit = 9000;
  struct Case {
    const QuoteSymbolInfo* info;
    int32_t price, volume, prev;
    bool simulated, alert;
  } cases[] = {
      {&tw, 10000, 50, 10000, false, true},            // large
      {&tw, 10000, 49, 10000, false, false},           // neither
      {&tw, 10050, 1, 10000, false, true},             // up 5 of 1000 of the reference
      {&tw, 9950, 1, 10000, false, true},              // down as much
      {&tw, 10049, 1, 10000, false, false},            // just short of a jump
      {&tw, 10500, 1, QUOTE_NOVALUE, false, false},    // the first deal jumps from nothing
      {&tw, 10000, 500, 10000, true, false},           // a trial price is no deal
      {&cn, 10000, 80, 10000, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.info->id << " " << c.price << " x " << c.volume);
    QuoteTick tick;
    tick.time = 36000;
    tick.price = c.price;
    tick.volume = c.volume;
    tick.simulated = c.simulated;
    QuoteTSAlert rec;
    ASSERT_EQ(c.alert, sim::SimQuoteServer::TSAlertOf(*c.info, snap, tick, c.prev, 50, 5, rec));
    if (!c.alert) continue;
    const bool isCn = c.info == &cn;
    EXPECT_EQ(c.info->exchId, rec.exchId);
    EXPECT_EQ(std::string(isCn ? "600519" : "2330").append(isCn ? 12 : 14, ' '), std::string(rec.code, sizeof rec.code));
    EXPECT_EQ(isCn ? QUOTE_NOVALUE : c.price, rec.price);
    EXPECT_EQ(isCn ? c.price : QUOTE_NOVALUE, rec.altPrice);
    EXPECT_EQ(10000, rec.reference);
    EXPECT_EQ(11000, rec.limitUp);
    EXPECT_EQ(9000, rec.limitDown);
    EXPECT_EQ(36000, rec.time);
  }
}

// Alerts go out for the watched symbols only, while the RT channel is up, as deals of the
// market that stand out (also of a symbol the client takes no quotes of), and stop when the
// symbol is let go.
TEST(SimQuoteServerTSAlerts, TheWatchedSymbolsDealsThatStandOutComeAsMessageEvent3) {
  QuietDay day(11);
  sim::SimQuoteServer& server = day.server;
  server.SetTSAlertRule(1, 0);  // every deal is large: each of the symbol's deals is told
  struct Sink : IQuoteDataSink {
    std::vector<QuoteTSAlert> alerts;
    int bad = 0;
    int changes = 0;
    void OnQuoteChange(const QuoteChange&) override { ++changes; }
    void OnNews(const QuoteNews&) override {}
    void OnMarketEvent(int, int, int32_t) override {}
    void OnMessageEvent(int event, const void* data, int length) override {
      if (event != QUOTE_EVENT_TSALERT) return;
      if (length != static_cast<int>(sizeof(QuoteTSAlert))) {
        ++bad;
        return;
      }
      QuoteTSAlert rec;
      std::memcpy(&rec, data, sizeof rec);
      alerts.push_back(rec);
    }
  } sink;
  server.SetSink(&sink);
  server.SetCallBackData(QUOTE_CALLBACK_TSALERT, "2330.TW", true);
  server.SetCallBackData(QUOTE_CALLBACK_TSALERT, "NOSUCH.TW", true);
  ASSERT_EQ(1u, server.TSAlertSymbols().size());
  std::vector<QuoteSymbolInfo> table;
  server.GetSymbols(table);
  int sym = -1;
  for (const QuoteSymbolInfo& i : table)
    if (i.id == "2330.TW") sym = i.index;
  ASSERT_GE(sym, 0);
  std::vector<QuoteTick> before;
  const int had = server.GetTicks(sym, 0, before);
  day.market.AdvanceTo(simtest::At(20240603, 10, 31));
  EXPECT_TRUE(sink.alerts.empty()) << "no RT channel, no alerts";
  ASSERT_EQ(QUOTE_LINK_ALIVE, server.OpenChannel(QUOTE_CHANNEL_RT, "rt.sim", 9000, 0, "key"));
  std::vector<QuoteTick> skipped;
  const int atOpen = server.GetTicks(sym, 0, skipped);
  day.market.AdvanceTo(simtest::At(20240603, 10, 40));
  std::vector<QuoteTick> ticks;
  const int now = server.GetTicks(sym, 0, ticks);
  ASSERT_GT(now, atOpen);
  ASSERT_GE(atOpen, had);
  EXPECT_EQ(0, sink.bad);
  EXPECT_EQ(0, sink.changes) << "the client asked no quotes: the server watches the deals for itself";
  size_t real = 0;
  for (int i = atOpen; i < now; ++i) real += ticks[static_cast<size_t>(i)].simulated ? 0 : 1;
  ASSERT_EQ(real, sink.alerts.size());
  size_t k = 0;
  for (int i = atOpen; i < now; ++i) {
    const QuoteTick& t = ticks[static_cast<size_t>(i)];
    if (t.simulated) continue;
    EXPECT_EQ(QUOTE_EXCH_TSE, sink.alerts[k].exchId);
    EXPECT_EQ(0, std::strncmp(sink.alerts[k].code, "2330 ", 5));
    EXPECT_EQ(t.time, sink.alerts[k].time);
    EXPECT_EQ(t.price, sink.alerts[k].price);
    ++k;
  }
  server.SetCallBackData(QUOTE_CALLBACK_TSALERT, "2330.TW", false);
  const size_t told = sink.alerts.size();
  day.market.AdvanceTo(simtest::At(20240603, 10, 45));
  EXPECT_EQ(told, sink.alerts.size());
  EXPECT_TRUE(server.TSAlertSymbols().empty());
  server.SetSink(nullptr);
}

// A held quote is one the feed has not sent: no snapshot, no deals, no pushes of it (others go
// on); let go, one change brings the whole snapshot and the day's deals.
TEST(SimQuoteServerHold, AHeldQuoteComesWholeWhenLetGo) {
  QuietDay day(5);
  sim::SimQuoteServer& server = day.server;
  struct Sink : IQuoteDataSink {
    std::vector<int> syms;
    QuoteSnapshot snap;
    int ticks = 0, firstTick = -1;
    int watched = -1;
    void OnQuoteChange(const QuoteChange& c) override {
      syms.push_back(c.sym);
      if (c.sym != watched) return;
      if (c.snapshot) snap = *c.snapshot;
      ticks = c.tickCount;
      firstTick = c.firstTick;
    }
    void OnNews(const QuoteNews&) override {}
    void OnMarketEvent(int, int, int32_t) override {}
    void OnMessageEvent(int, const void*, int) override {}
  } sink;
  std::vector<QuoteSymbolInfo> table;
  server.GetSymbols(table);
  int index = -1, other = -1;
  for (const QuoteSymbolInfo& i : table) {
    if (i.id == "TSE.TW") index = i.index;
    if (i.id == "2330.TW") other = i.index;
  }
  ASSERT_GE(index, 0);
  ASSERT_GE(other, 0);
  sink.watched = index;
  EXPECT_FALSE(server.HoldQuote("NOSUCH.TW", true));
  ASSERT_TRUE(server.HoldQuote("tse.tw", true));
  server.SetSink(&sink);
  ASSERT_EQ(QUOTE_LINK_ALIVE, server.OpenChannel(QUOTE_CHANNEL_RT, "rt.sim", 9000, 0, "key"));
  server.Subscribe(index, true);
  server.Subscribe(other, true);
  QuoteSnapshot q;
  std::vector<QuoteTick> ticks;
  EXPECT_FALSE(server.GetSnapshot(index, q));
  EXPECT_EQ(0, server.GetTicks(index, 0, ticks));
  EXPECT_TRUE(ticks.empty());
  EXPECT_TRUE(server.GetSnapshot(other, q)) << "only the held symbol is held";
  day.market.AdvanceTo(simtest::At(20240603, 10, 35));
  EXPECT_EQ(std::count(sink.syms.begin(), sink.syms.end(), index), 0) << "no push of the held symbol";
  EXPECT_GT(std::count(sink.syms.begin(), sink.syms.end(), other), 0);
  ASSERT_TRUE(server.HoldQuote("TSE.TW", false));
  ASSERT_EQ(std::count(sink.syms.begin(), sink.syms.end(), index), 1) << "one change when let go";
  ASSERT_TRUE(server.GetSnapshot(index, q));
  EXPECT_EQ(q.seq, sink.snap.seq);
  EXPECT_EQ(q.reference, sink.snap.reference);
  EXPECT_GT(q.reference, 0);
  const int all = server.GetTicks(index, 0, ticks);
  EXPECT_GT(all, 0);
  EXPECT_EQ(sink.firstTick, 0);
  EXPECT_EQ(sink.ticks, all) << "the day's deals so far";
  day.market.AdvanceTo(simtest::At(20240603, 10, 40));
  EXPECT_GT(std::count(sink.syms.begin(), sink.syms.end(), index), 1) << "and its pushes go on";
  server.SetSink(nullptr);
}

// The pages' renderer sleeps while nothing changes; a change of the market wakes it, and the
// rows it changed reach the client without anyone asking.
TEST(SimQuoteServerTele, AMarketChangeReachesThePagesWithoutAsking) {
  QuietDay day(5);
  sim::SimQuoteServer& server = day.server;
  struct Sink : IQuoteDataSink {
    std::atomic<int> rows{0};
    std::atomic<int> changes{0};
    void OnQuoteChange(const QuoteChange&) override { ++changes; }
    void OnNews(const QuoteNews&) override {}
    void OnMarketEvent(int, int, int32_t) override {}
    void OnMessageEvent(int, const void*, int) override {}
    void OnFixPageChange(const std::string& symbol, int, int, int) override {
      if (symbol != "9999.HK") ++rows;
    }
  } sink;
  server.SetSink(&sink);
  ASSERT_EQ(QUOTE_LINK_ALIVE, server.OpenChannel(QUOTE_CHANNEL_RT, "rt.sim", 9000, 0, "key"));
  std::vector<QuoteSymbolInfo> table;
  server.GetSymbols(table);
  for (const QuoteSymbolInfo& i : table)
    if (i.exchId == QUOTE_EXCH_HK) server.Subscribe(i.index, true);
  server.RefreshTelePages();  // the pages as they stand: what later rows are set against
  const int before = sink.rows;
  day.market.AdvanceTo(simtest::At(20240603, 11, 30));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (sink.rows == before && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(sink.changes, 0) << "no Hong Kong deal reached the client";
  EXPECT_GT(sink.rows, before) << "an hour of Hong Kong deals changed no page row";
  server.SetSink(nullptr);
}

// The breadth symbol follows the market's table: the exchange's breadth (the index's census
// series, its counts and its day, no prices or deals), told with every move of the index while it
// is held; the index stays on in the market while either the client or the breadth holds it.
TEST(SimQuoteServerBreadth, TheBreadthSymbolServesTheIndexsBreadthWhileItIsHeld) {
  QuietDay day(5);
  sim::SimQuoteServer& server = day.server;
  struct Sink : IQuoteDataSink {
    std::vector<int> syms;
    QuoteSnapshot snap;
    int breadth = -1, parts = 0, ticks = 0;
    void OnQuoteChange(const QuoteChange& c) override {
      syms.push_back(c.sym);
      if (c.sym != breadth) return;
      if (c.snapshot) snap = *c.snapshot;
      parts |= static_cast<int>(c.parts);
      ticks += c.tickCount;
    }
    void OnNews(const QuoteNews&) override {}
    void OnMarketEvent(int, int, int32_t) override {}
    void OnMessageEvent(int, const void*, int) override {}
  } sink;
  std::vector<QuoteSymbolInfo> table, market;
  server.GetSymbols(table);
  day.market.GetSymbols(market);
  ASSERT_EQ(table.size(), market.size() + 1);
  const QuoteSymbolInfo& info = table.back();
  EXPECT_EQ(info.id, "TSEADV.TW");
  EXPECT_EQ(info.index, static_cast<int>(market.size()));
  int index = -1;
  for (const QuoteSymbolInfo& i : table)
    if (i.id == "TSE.TW") index = i.index;
  ASSERT_GE(index, 0);
  EXPECT_EQ(info.exchId, table[static_cast<size_t>(index)].exchId);
  const int breadth = info.index;
  sink.breadth = breadth;

  std::vector<QuoteCensusRow> own, of;
  ASSERT_GT(server.GetCensusSeries(breadth, 0, own), 0);
  ASSERT_EQ(server.GetCensusSeries(index, 0, of), static_cast<int>(own.size()));
  EXPECT_EQ(own.back().time, of.back().time);
  EXPECT_EQ(own.back().advancing, of.back().advancing);
  EXPECT_EQ(own.back().declining, of.back().declining);
  QuoteSnapshot q, iq;
  ASSERT_TRUE(server.GetSnapshot(breadth, q));
  ASSERT_TRUE(server.GetSnapshot(index, iq));
  EXPECT_EQ(q.tradeDate, 20240603);
  EXPECT_EQ(q.time, iq.time);
  EXPECT_EQ(q.advances, iq.advances);
  EXPECT_EQ(q.last, QUOTE_NOVALUE) << "a breadth has no price";
  std::vector<QuoteTick> ticks;
  EXPECT_EQ(0, server.GetTicks(breadth, 0, ticks));
  EXPECT_TRUE(ticks.empty());

  server.SetSink(&sink);
  ASSERT_EQ(QUOTE_LINK_ALIVE, server.OpenChannel(QUOTE_CHANNEL_RT, "rt.sim", 9000, 0, "key"));
  // Held by the client as well, then let go by it: the breadth still moves.
  server.Subscribe(index, true);
  server.Subscribe(breadth, true);
  server.Subscribe(index, false);
  day.market.AdvanceTo(simtest::At(20240603, 10, 35));
  ASSERT_GT(std::count(sink.syms.begin(), sink.syms.end(), breadth), 0);
  EXPECT_EQ(sink.parts, QUOTE_CHANGED_QUOTE);
  EXPECT_EQ(sink.ticks, 0);
  ASSERT_TRUE(server.GetSnapshot(index, iq));
  EXPECT_EQ(sink.snap.time, iq.time) << "the newest move of the index";
  EXPECT_GT(sink.snap.time, q.time);
  // Let go: nothing more of it.
  server.Subscribe(breadth, false);
  sink.syms.clear();
  day.market.AdvanceTo(simtest::At(20240603, 10, 40));
  EXPECT_EQ(std::count(sink.syms.begin(), sink.syms.end(), breadth), 0);
  EXPECT_EQ(std::count(sink.syms.begin(), sink.syms.end(), index), 0) << "nobody holds the index";
  server.SetSink(nullptr);
}

}  // namespace
