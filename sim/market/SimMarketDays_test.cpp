// The simulated market over days and minutes: its statistics and breadth series, its calendar
// of weekends and sessions, and the pump that paces it.
#include "sim/market/SimMarket.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "sim/market/SimBars.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimCloseSeries.h"
#include "sim/market/sim_market_testutil.h"

namespace {

using simtest::At;
using simtest::Options;
constexpr int32_t NV = QUOTE_NOVALUE;

// An index's market statistics: a row at each minute since the open, then the row of now, which
// holds the order and deal totals of its exchange's symbols; the other series split the same
// symbols, and a futures contract keeps its own.
TEST(SimMarketStats, TheIndexSeriesTotalsItsExchangesOrdersAndDealsEachMinute) {
  constexpr int32_t kDay = 20240603;
  SimManualClock clock(At(kDay, 8, 55));
  SimMarket market(Options(&clock, 11, 0.25));
  const int ix = market.Find("TSE.TW");
  ASSERT_GE(ix, 0);
  std::vector<QuoteStatRow> rows;
  for (int m = 1; m <= 6; ++m) {
    market.AdvanceTo(At(kDay, 9, m, 30));
    rows.clear();
    const int n = market.GetStatSeries(ix, QUOTE_STAT_MARKET, 0, rows);
    ASSERT_EQ(n, static_cast<int>(rows.size()));
  }
  ASSERT_GE(rows.size(), 6u);
  std::vector<QuoteStatRow> late;
  market.GetStatSeries(ix, QUOTE_STAT_STOCKS, 0, late);
  ASSERT_FALSE(late.empty());
  EXPECT_EQ(late.front().time, rows.front().time) << "a series first asked now still starts at the open";
  EXPECT_LE(rows.front().time, 9 * 3600 + 60);
  for (size_t i = 1; i + 1 < rows.size(); ++i) {
    EXPECT_EQ(rows[i].time % 60, 0) << i;
    EXPECT_GT(rows[i].time, rows[i - 1].time) << i;
  }
  const QuoteStatRow& now = rows.back();
  auto last = [&](int kind) {
    std::vector<QuoteStatRow> r;
    market.GetStatSeries(ix, kind, 0, r);
    return r.empty() ? QuoteStatRow{} : r.back();
  };
  // The stocks' own totals, from their snapshots, and the warrants' deals: the money-market
  // rates (face values in dollars) are none of the exchange's warrants.
  QuoteStatRow stocks, warrants;
  const int16_t exch = market.Universe().At(ix).info.exchId;
  for (const SimSymbolDef& d : market.Universe().Symbols()) {
    if (d.info.exchId != exch || d.info.id[0] == 'Z') continue;
    QuoteSnapshot q;
    market.GetSnapshot(d.info.index, q);
    if (d.kind == SIM_KIND_WARRANT && d.info.symbolType != QUOTE_TYPE_CHEQUE) warrants.dealVolume += q.totalVolume;
    if (d.kind != SIM_KIND_STOCK) continue;
    for (const QuoteBookLevel& b : q.bids) stocks.bidVolume += b.price != NV ? b.volume : 0;
    for (const QuoteBookLevel& a : q.asks) stocks.askVolume += a.price != NV ? a.volume : 0;
    stocks.dealVolume += q.totalVolume;
    stocks.dealCount += q.tickCount;
  }
  const QuoteStatRow s = last(QUOTE_STAT_STOCKS), f = last(QUOTE_STAT_FUNDS), w = last(QUOTE_STAT_WARRANTS);
  EXPECT_EQ(s.bidVolume, stocks.bidVolume);
  EXPECT_EQ(s.askVolume, stocks.askVolume);
  EXPECT_EQ(s.dealVolume, stocks.dealVolume);
  EXPECT_EQ(s.dealCount, stocks.dealCount);
  EXPECT_GT(s.bidVolume, 0);
  EXPECT_GE(s.bidVolume, s.bidCount) << "an order holds at least one unit";
  EXPECT_GT(s.bidCount, 0);
  EXPECT_LE(s.boughtCount + s.soldCount, s.dealCount);
  // The whole market is its stocks, funds and warrants; the two halves by weight split the index.
  EXPECT_EQ(now.bidVolume, s.bidVolume + f.bidVolume + w.bidVolume);
  EXPECT_EQ(now.dealCount, s.dealCount + f.dealCount + w.dealCount);
  EXPECT_GT(w.dealCount + w.bidCount, 0) << "the exchange lists warrants";
  EXPECT_EQ(w.dealVolume, warrants.dealVolume);
  const QuoteStatRow big = last(QUOTE_STAT_LARGER), small = last(QUOTE_STAT_SMALLER);
  EXPECT_GT(big.dealVolume, 0);
  EXPECT_GT(small.dealVolume, 0);
  EXPECT_LE(big.dealVolume + small.dealVolume, s.dealVolume);
  // From an index on; none for a stock or an unknown kind; a contract has its own.
  std::vector<QuoteStatRow> tail;
  const int total = market.GetStatSeries(ix, QUOTE_STAT_MARKET, static_cast<int>(rows.size()) - 1, tail);
  EXPECT_EQ(total, static_cast<int>(rows.size()));
  EXPECT_EQ(tail.size(), 1u);
  EXPECT_EQ(market.GetStatSeries(market.Find("2330.TW"), QUOTE_STAT_MARKET, 0, tail), -1);
  EXPECT_EQ(market.GetStatSeries(ix, 38, 0, tail), -1);
  const int fut = market.Universe().NearFuture();
  EXPECT_EQ(market.GetStatSeries(fut, QUOTE_STAT_MARKET, 0, tail), -1);
  tail.clear();
  ASSERT_GT(market.GetStatSeries(fut, QUOTE_STAT_OWN, 0, tail), 0);
  QuoteSnapshot q;
  market.GetSnapshot(fut, q);
  EXPECT_EQ(tail.back().dealVolume, q.totalVolume);
  EXPECT_LE(tail.back().boughtCount + tail.back().soldCount, q.tickCount);
  // A stock keeps its own too: its five levels' orders and its deals, a row a minute.
  const int stock = market.Find("2330.TW");
  tail.clear();
  ASSERT_GE(market.GetStatSeries(stock, QUOTE_STAT_OWN, 0, tail), 3);
  market.GetSnapshot(stock, q);
  int64_t bids = 0;
  for (const QuoteBookLevel& b : q.bids) bids += b.price != NV ? b.volume : 0;
  EXPECT_EQ(tail.back().bidVolume, bids);
  EXPECT_GT(tail.back().bidCount, 0);
  EXPECT_EQ(tail.back().dealVolume, q.totalVolume);
  EXPECT_EQ(tail.back().dealCount, q.tickCount);
  EXPECT_EQ(tail[1].time % 60, 0);
}

}  // namespace

namespace {

// An index's breadth: a row at the first update of each minute since the open, whoever asked,
// and the row of now, which counts its members as they stand.
TEST(SimMarketCensus, TheIndexBreadthCountsItsMembersEachMinuteSinceTheOpen) {
  constexpr int32_t kDay = 20240603;
  SimManualClock clock(At(kDay, 8, 55));
  SimMarket market(Options(&clock, 11, 0.25));
  const int ix = market.Find("OTC.TW");
  ASSERT_GE(ix, 0);
  market.AdvanceTo(At(kDay, 9, 20, 30));
  std::vector<QuoteCensusRow> rows;
  const int n = market.GetCensusSeries(ix, 0, rows);
  ASSERT_EQ(n, static_cast<int>(rows.size()));
  ASSERT_GE(rows.size(), 20u);
  for (size_t i = 1; i + 1 < rows.size(); ++i) EXPECT_GT(rows[i].time / 60, rows[i - 1].time / 60) << i;
  QuoteCensusRow sum;
  for (int m : market.Universe().At(ix).members) {
    QuoteSnapshot q;
    market.GetSnapshot(m, q);
    const bool traded = q.last != NV && !q.simulated;
    if (!traded || q.last == q.reference) ++sum.unchanged;
    else if (q.last > q.reference) ++sum.advancing, sum.advVolume += q.totalVolume, sum.limitUp += q.last >= q.upperLimit;
    else ++sum.declining, sum.decVolume += q.totalVolume, sum.limitDown += q.last <= q.lowerLimit;
    if (traded) sum.aboveOpen += q.last > q.open, sum.atLow += q.last == q.low;
    sum.outerVolume += q.outerVolume;
    for (const QuoteBookLevel& b : q.bids) sum.bidBook += b.price != NV ? b.volume : 0;
  }
  const QuoteCensusRow& now = rows.back();
  EXPECT_EQ(now.advancing, sum.advancing);
  EXPECT_EQ(now.declining, sum.declining);
  EXPECT_EQ(now.unchanged, sum.unchanged);
  EXPECT_EQ(now.limitUp, sum.limitUp);
  EXPECT_EQ(now.limitDown, sum.limitDown);
  EXPECT_EQ(now.advVolume, sum.advVolume);
  EXPECT_EQ(now.decVolume, sum.decVolume);
  EXPECT_EQ(now.aboveOpen, sum.aboveOpen);
  EXPECT_EQ(now.atLow, sum.atLow);
  EXPECT_EQ(now.outerVolume, sum.outerVolume);
  EXPECT_EQ(now.bidBook, sum.bidBook);
  EXPECT_GT(now.advancing + now.declining, 0);
  QuoteSnapshot index;
  market.GetSnapshot(ix, index);
  EXPECT_EQ(now.indexValue, index.last);
  // From an index on; none for a stock.
  std::vector<QuoteCensusRow> tail;
  EXPECT_EQ(market.GetCensusSeries(ix, n - 1, tail), n);
  EXPECT_EQ(tail.size(), 1u);
  EXPECT_EQ(market.GetCensusSeries(market.Find("2330.TW"), 0, tail), -1);
}

}  // namespace

namespace {

// A China index's lead line: its reference moved by the mean change of its exchange's A shares,
// a row at the first publication of each minute and the row of now.
TEST(SimMarketCensus, AChinaIndexLeadWeighsItsExchangesSharesAlike) {
  constexpr int32_t kDay = 20240603;
  SimManualClock clock(At(kDay, 9, 0));
  SimMarket market(Options(&clock, 11, 0.25));
  const int ix = market.Find("000001.SH");
  ASSERT_GE(ix, 0);
  market.AdvanceTo(At(kDay, 10, 0, 30));
  std::vector<QuoteCensusRow> rows;
  ASSERT_GT(market.GetCensusSeries(ix, 0, rows), 10);
  QuoteSnapshot index;
  market.GetSnapshot(ix, index);
  double sum = 0;
  int n = 0;
  for (int m = 0; m < market.Universe().Count(); ++m) {
    const SimSymbolDef& d = market.Universe().At(m);
    QuoteSnapshot q;
    if (d.kind != SIM_KIND_CNSTOCK || d.info.exchId != QUOTE_EXCH_SH || !market.GetSnapshot(m, q) || q.last == NV) continue;
    sum += static_cast<double>(q.last) / q.reference, ++n;
  }
  ASSERT_GT(n, 0);
  EXPECT_NEAR(rows.back().indexValue, index.reference * sum / n, 1.0);
  for (size_t i = 1; i + 1 < rows.size(); ++i) EXPECT_GT(rows[i].time / 60, rows[i - 1].time / 60) << i;
}

}  // namespace

namespace {

// The ticks of every symbol of a kind (futures, or Taiwan stocks) as the snapshots count them.
int64_t TicksOf(SimMarket& market, bool futures) {
  int64_t n = 0;
  for (const SimSymbolDef& d : market.Universe().Symbols()) {
    if (futures ? d.kind != SIM_KIND_FUTURE : d.schedule != SIM_SCHED_TW) continue;
    QuoteSnapshot q;
    if (market.GetSnapshot(d.info.index, q)) n += q.tickCount;
  }
  return n;
}

TEST(SimMarketCalendar, AWeekendDealsNothingAndTheSessionsDealInTheirHours) {
  constexpr int32_t kSunday = 20261227, kMonday = 20261228, kTuesday = 20261229;
  SimManualClock clock(At(kSunday, 10, 0));
  SimMarket market(Options(&clock, 9, 0.25));
  simtest::HashSink sink;
  market.SetSink(&sink);
  for (int s = 0; s < market.Universe().Count(); ++s) market.Subscribe(s, true);
  const int64_t stocks = TicksOf(market, false), futures = TicksOf(market, true);
  // Sunday, then Monday before the day begins: nothing at all comes, however the clock moves.
  while (clock.NowMs() < At(kMonday, 6, 59)) {
    clock.Advance(60 * 1000);
    market.AdvanceTo(clock.NowMs());
  }
  EXPECT_EQ(sink.changes, 0u);
  EXPECT_EQ(TicksOf(market, false), stocks);
  EXPECT_EQ(TicksOf(market, true), futures);
  // Monday's session deals.
  clock.Set(At(kMonday, 9, 30));
  market.AdvanceTo(clock.NowMs());
  EXPECT_GT(TicksOf(market, false), 0);
  // Between the day session and the night's trial matching: nothing; in the night session only
  // the futures deal.
  clock.Set(At(kMonday, 14, 0));
  market.AdvanceTo(clock.NowMs());
  const int64_t dayStocks = TicksOf(market, false), dayFutures = TicksOf(market, true);
  clock.Set(At(kMonday, 14, 49));
  market.AdvanceTo(clock.NowMs());
  EXPECT_EQ(TicksOf(market, true), dayFutures);
  clock.Set(At(kMonday, 20, 0));
  market.AdvanceTo(clock.NowMs());
  EXPECT_GT(TicksOf(market, true), dayFutures);
  EXPECT_EQ(TicksOf(market, false), dayStocks);
  // After the night session, before Tuesday's day begins: nothing.
  clock.Set(At(kTuesday, 5, 30));
  market.AdvanceTo(clock.NowMs());
  const size_t quiet = sink.changes;
  clock.Set(At(kTuesday, 6, 59));
  market.AdvanceTo(clock.NowMs());
  EXPECT_EQ(sink.changes, quiet);
  market.SetSink(nullptr);
}

}  // namespace

namespace {

// The market's thread sleeps as long as nothing is due on a clock whose pace it knows: a weekend
// until the next day begins (hours, not a minute at a time), a session hardly at all; a clock
// moved by hand gives no such promise.
TEST(SimMarketCalendar, TheMarketSaysHowLongNothingIsDue) {
  SimScaledClock sunday(At(20261227, 10, 0), 1.0);
  SimMarket closed(Options(&sunday, 9, 0.25));
  EXPECT_GE(closed.IdleMs(), 3600000);
  SimScaledClock session(At(20261228, 10, 0), 1.0);
  SimMarket open(Options(&session, 9, 0.25));
  EXPECT_LT(open.IdleMs(), 1000);
  SimManualClock manual(At(20261227, 10, 0));
  SimMarket driven(Options(&manual, 9, 0.25));
  EXPECT_EQ(driven.IdleMs(), 0);
}

}  // namespace

namespace {

// A paced pump with an hour of nothing to do sleeps it out, unless woken (its clock moved): then
// it is called again at once; a stop ends its sleep at once as well.
TEST(SimPumpThread, AWakeEndsTheSleepOfAPacedPump) {
  std::mutex mu;
  std::condition_variable cv;
  int calls = 0;
  SimPumpThread pump;
  ASSERT_TRUE(pump.StartPaced(
      [&] {
        std::lock_guard<std::mutex> lock(mu);
        ++calls;
        cv.notify_all();
        return 3600000;
      },
      1));
  const auto calledTimes = [&](int n) {
    std::unique_lock<std::mutex> lock(mu);
    return cv.wait_for(lock, std::chrono::seconds(20), [&] { return calls >= n; });
  };
  ASSERT_TRUE(calledTimes(1));
  pump.Wake();
  EXPECT_TRUE(calledTimes(2)) << "the woken pump still sleeps its hour";
  pump.Stop();
  EXPECT_FALSE(pump.Running());
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_EQ(calls, 2);
}

}  // namespace
