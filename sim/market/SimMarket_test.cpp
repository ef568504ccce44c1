// The simulated market as a data source: prices on their ladders and inside their limits, books
// never crossed and one-sided when locked, the day's bars equal to its ticks, sessions, seeds,
// day rolls, subscriptions.
#include "sim/market/SimMarket.h"
#include "sim/market/SimTradingDays.h"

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

bool IsIndex(const SimSymbolDef& d) { return d.kind == SIM_KIND_INDEX || d.kind == SIM_KIND_CNINDEX; }

// What must hold for every book the market shows: levels best first, on the ladder, inside the
// limits, no holes, bid below ask, and a side that sits at a limit leaves the other side empty.
std::string CheckBook(const SimUniverse& u, int sym, const QuoteSnapshot& q, const QuoteBookLevel* bids,
                      const QuoteBookLevel* asks, int32_t unit) {
  const SimSpreadLadder& ladder = u.Ladder(sym);
  for (int side = 0; side < 2; ++side) {
    const QuoteBookLevel* levels = side ? asks : bids;
    bool ended = false;
    for (int k = 0; k < 5; ++k) {
      const QuoteBookLevel& l = levels[k];
      if (l.price == NV) {
        if (l.volume != 0) return "empty level with volume";
        ended = true;
        continue;
      }
      if (ended) return "hole in the book";
      if (!ladder.IsValid(l.price)) return "book price off the ladder: " + std::to_string(l.price);
      if (q.upperLimit != NV && l.price > q.upperLimit) return "book above the limit";
      if (q.lowerLimit != NV && l.price < q.lowerLimit) return "book below the limit";
      if (l.price <= 0) return "book price not positive";
      if (l.volume <= 0 || l.volume % unit) return "bad level volume " + std::to_string(l.volume);
      if (k > 0 && (side ? l.price <= levels[k - 1].price : l.price >= levels[k - 1].price))
        return "levels out of order";
    }
  }
  if (bids[0].price != NV && asks[0].price != NV && bids[0].price >= asks[0].price) return "crossed book";
  if (q.upperLimit != NV && bids[0].price == q.upperLimit && asks[0].price != NV) return "limit-up bid with asks";
  if (q.lowerLimit != NV && asks[0].price == q.lowerLimit && bids[0].price != NV) return "limit-down ask with bids";
  return "";
}

// The ten-level book of the A shares: levels 6 to 10 go on from the fifth as the five do (and
// only where there is a fifth), each side's whole book holds at least its ten levels at an
// average price on the ladder no better than its best price; elsewhere nothing of it.
std::string CheckDeepBook(const SimUniverse& u, int sym, const QuoteSnapshot& q) {
  const SimSymbolDef& d = u.At(sym);
  const bool deep = d.kind == SIM_KIND_CNSTOCK;
  for (int side = 0; side < 2; ++side) {
    const QuoteBookLevel* five = side ? q.asks : q.bids;
    const QuoteBookLevel* more = side ? q.deepAsks : q.deepBids;
    const QuoteBookLevel& total = side ? q.askTotal : q.bidTotal;
    if (!deep) {
      for (int k = 0; k < 5; ++k)
        if (more[k].price != NV) return "ten levels on a symbol without them";
      if (total.price != NV) return "a side total on a symbol without them";
      continue;
    }
    QuoteBookLevel ten[10], none[10];
    std::copy(five, five + 5, ten);
    std::copy(more, more + 5, ten + 5);
    // Levels 4-8 hold the joint, 6-10 the rest (1-5 are checked as the book).
    for (int from : {3, 5}) {
      const QuoteBookLevel* part = ten + from;
      if (std::string w = side ? CheckBook(u, sym, q, none, part, d.unit) : CheckBook(u, sym, q, part, none, d.unit);
          !w.empty())
        return "ten levels: " + w;
    }
    if (five[4].price == NV && more[0].price != NV) return "a sixth level without a fifth";
    if (five[0].price == NV) {
      if (total.price != NV) return "a total of an empty side";
      continue;
    }
    int64_t sum = 0;
    for (int k = 0; k < 10; ++k) sum += ten[k].price == NV ? 0 : ten[k].volume;
    if (total.price == NV || total.volume < sum) return "the side total is less than its ten levels";
    if (!u.Ladder(sym).IsValid(total.price)) return "the side's average price off the ladder";
    if (side ? total.price < five[0].price : total.price > five[0].price) return "the side's average beats its best price";
  }
  return "";
}

std::string CheckPrice(const SimUniverse& u, int sym, const QuoteSnapshot& q, int32_t p) {
  if (p == NV) return "";
  if (IsIndex(u.At(sym))) return p > 0 ? "" : "index not positive";
  if (!u.Ladder(sym).IsValid(p)) return "price off the ladder: " + std::to_string(p);
  if (q.upperLimit != NV && p > q.upperLimit) return "price above the limit";
  if (q.lowerLimit != NV && p < q.lowerLimit) return "price below the limit";
  return p > 0 ? "" : "price not positive";
}

// Checks every push as it comes.
class CheckingSink final : public IQuoteDataSink {
 public:
  explicit CheckingSink(const SimUniverse& u)
      : u_(u), seq_(u.Count(), 0), ticks_(u.Count(), 0), odd_(u.Count(), 0), total_(u.Count(), 0), oddTotal_(u.Count(), 0) {}

  void OnQuoteChange(const QuoteChange& c) override {
    ++changes;
    const std::string why = Check(c);
    if (!why.empty() && problems.size() < 20) problems.push_back(u_.At(c.sym).info.id + ": " + why);
    const QuoteSnapshot& q = *c.snapshot;
    if (q.upperLimit != NV && q.bids[0].price == q.upperLimit && q.asks[0].price == NV) ++locksUp;
    if (q.lowerLimit != NV && q.asks[0].price == q.lowerLimit && q.bids[0].price == NV) ++locksDown;
    if (q.deepBids[4].price != NV && q.deepAsks[4].price != NV && q.bidTotal.price != NV) ++tenLevels;
  }
  void OnNews(const QuoteNews& n) override { news.push_back(n.id); }
  void OnMarketEvent(int event, int exchId, int32_t value) override { events.push_back({event, exchId, value}); }
  void OnMessageEvent(int, const void*, int) override {}

  size_t changes = 0, locksUp = 0, locksDown = 0, tenLevels = 0;
  std::vector<std::string> problems;
  std::vector<int32_t> news;
  struct Event {
    int event, exchId;
    int32_t value;
  };
  std::vector<Event> events;

 private:
  std::string Check(const QuoteChange& c) {
    const size_t s = static_cast<size_t>(c.sym);
    const SimSymbolDef& d = u_.At(c.sym);
    const QuoteSnapshot& q = *c.snapshot;
    if (q.seq <= seq_[s]) return "sequence did not grow";
    seq_[s] = q.seq;
    if (std::string w = CheckBook(u_, c.sym, q, q.bids, q.asks, d.unit); !w.empty()) return w;
    if (std::string w = CheckBook(u_, c.sym, q, q.oddBids, q.oddAsks, 1); !w.empty()) return "odd " + w;
    if (std::string w = CheckDeepBook(u_, c.sym, q); !w.empty()) return w;
    for (int32_t p : {q.last, q.open, q.high, q.low, q.oddLast})
      if (std::string w = CheckPrice(u_, c.sym, q, p); !w.empty()) return w;
    if (q.tickCount != static_cast<int32_t>(ticks_[s] + c.tickCount)) return "tick count does not add up";
    for (int odd = 0; odd < 2; ++odd) {
      const QuoteTick* t = odd ? c.oddTicks : c.ticks;
      const int n = odd ? c.oddTickCount : c.tickCount;
      size_t& seen = odd ? odd_[s] : ticks_[s];
      int64_t& total = odd ? oddTotal_[s] : total_[s];
      if (n > 0 && (odd ? c.firstOddTick : c.firstTick) != static_cast<int>(seen)) return "ticks skipped";
      for (int i = 0; i < n; ++i) {
        if (std::string w = CheckPrice(u_, c.sym, q, t[i].price); !w.empty()) return "tick " + w;
        if (!t[i].simulated) total += t[i].volume;
        if (t[i].totalVolume != total) return "tick total volume does not add up";
        if (!IsIndex(d) && (t[i].volume <= 0 || (!odd && t[i].volume % d.unit))) return "bad deal volume";
      }
      seen += static_cast<size_t>(n);
    }
    if (!IsIndex(d) && q.totalVolume != total_[s]) return "snapshot volume is not the ticks' sum";
    return "";
  }

  const SimUniverse& u_;
  std::vector<uint32_t> seq_;
  std::vector<size_t> ticks_, odd_;
  std::vector<int64_t> total_, oddTotal_;
};

// One day played from 07:00 to the end of the night session, minute by minute, with every
// symbol subscribed and every push checked.
class PlayedDay : public testing::Test {
 protected:
  static constexpr int32_t kDate = 20240603;
  static void SetUpTestSuite() {
    clock_ = new SimManualClock(At(kDate, 7, 0));
    market_ = new SimMarket(Options(clock_, 11, 0.25));
    sink_ = new CheckingSink(market_->Universe());
    for (int sym = 0; sym < market_->Universe().Count(); ++sym) market_->Subscribe(sym, true);
    market_->SetSink(sink_);
    for (int64_t t = At(kDate, 7, 0); t <= At(kDate, 30, 59); t += 60000) market_->AdvanceTo(t);
    market_->SetSink(nullptr);
  }
  static void TearDownTestSuite() {
    delete market_;
    delete sink_;
    delete clock_;
  }
  static int Sym(const char* id) {
    const int s = market_->Find(id);
    EXPECT_GE(s, 0) << id;
    return s;
  }
  static std::vector<QuoteTick> Ticks(int sym, bool odd = false) {
    std::vector<QuoteTick> t;
    if (odd) {
      market_->GetOddTicks(sym, 0, t);
    } else {
      market_->GetTicks(sym, 0, t);
    }
    return t;
  }
  static SimManualClock* clock_;
  static SimMarket* market_;
  static CheckingSink* sink_;
};
SimManualClock* PlayedDay::clock_ = nullptr;
SimMarket* PlayedDay::market_ = nullptr;
CheckingSink* PlayedDay::sink_ = nullptr;

TEST_F(PlayedDay, EveryPushKeepsTheBookUncrossedAndPricesOnTheLadder) {
  EXPECT_GT(sink_->changes, 100000u);
  EXPECT_GT(sink_->tenLevels, 1000u) << "the A shares' books go ten levels deep";
  for (const std::string& p : sink_->problems) ADD_FAILURE() << p;
  // The end-of-day state of every symbol passes the same checks.
  const SimUniverse& u = market_->Universe();
  for (int sym = 0; sym < u.Count(); ++sym) {
    QuoteSnapshot q;
    ASSERT_TRUE(market_->GetSnapshot(sym, q));
    EXPECT_EQ(CheckBook(u, sym, q, q.bids, q.asks, u.At(sym).unit), "") << u.At(sym).info.id;
    EXPECT_EQ(q.state, u.At(sym).halted ? QUOTE_STATE_HALTED : QUOTE_STATE_CLOSED) << u.At(sym).info.id;
    EXPECT_EQ(q.tradeDate, kDate);
  }
}

// The A shares publish the queues at their best prices (at the day's end: the queue waiting at
// the close's best level, its orders adding up to the level when all are shown); other symbols
// publish none.
TEST_F(PlayedDay, TheASharesPublishTheirBestLevelsQueues) {
  const SimUniverse& u = market_->Universe();
  int queues = 0;
  for (int sym = 0; sym < u.Count(); ++sym) {
    QuoteOrderQueue out;
    const bool cn = u.At(sym).kind == SIM_KIND_CNSTOCK;
    EXPECT_EQ(cn, market_->GetOrderQueue(sym, QUOTE_SIDE_BID, out)) << u.At(sym).info.id;
    if (!cn) continue;
    QuoteSnapshot q;
    ASSERT_TRUE(market_->GetSnapshot(sym, q));
    EXPECT_EQ(q.bids[0].price, out.price) << u.At(sym).info.id;
    ASSERT_FALSE(out.commands.empty());
    EXPECT_EQ(QUOTE_QUEUE_TOTAL, out.commands.back().type);
    if (out.commands.size() == 1 && out.commands.back().values[0] < 50 && q.bids[0].price != NV) {
      int64_t sum = 0;
      for (uint32_t v : out.volumes) sum += v;
      EXPECT_EQ(q.bids[0].volume, sum) << u.At(sym).info.id;
      ++queues;
    }
  }
  EXPECT_GT(queues, 0);
}

// Database type 47: the days of the symbol's one-minute history before the market's date, a record a month,
// newest first, each day of them holding minute bars.
TEST_F(PlayedDay, TheTradingDayListIsTheDaysOfTheMinuteHistory) {
  const int sym = Sym("2330.TW");
  std::vector<QuoteDBRecord> recs;
  ASSERT_TRUE(market_->GetDBRecords(sym, 47, recs));
  std::vector<QuoteBar> minutes;
  ASSERT_TRUE(market_->GetHistory(sym, QUOTE_FREQ_MIN1, 0, 100000, minutes));
  int32_t today = 0, seconds = 0;
  market_->GetClock(&today, &seconds);
  std::set<int32_t> held;
  for (const QuoteBar& b : minutes)
    if (b.date < today) held.insert(b.date);
  std::vector<int32_t> listed;
  for (const QuoteDBRecord& r : recs) {
    ASSERT_EQ(1u, r.texts.size());
    for (size_t at = 0; at < r.texts[0].size();) {
      const size_t comma = std::min(r.texts[0].find(',', at), r.texts[0].size());
      const int32_t d = std::atoi(r.texts[0].substr(at, comma - at).c_str());
      EXPECT_EQ(r.date / 100, d / 100) << "a month's record holds its own days";
      listed.push_back(d);
      at = comma + 1;
    }
  }
  ASSERT_FALSE(listed.empty());
  EXPECT_TRUE(std::is_sorted(listed.rbegin(), listed.rend())) << "newest first";
  EXPECT_EQ(std::vector<int32_t>(held.rbegin(), held.rend()), listed);
}

// Database type 16: the daily closes of the days before the market's date, oldest first, each
// the day bar's close in the symbol's decimals.
TEST_F(PlayedDay, TheDailyClosesAreTheDayBarsBeforeToday) {
  const int sym = Sym("0700.hk");
  std::vector<QuoteDBRecord> recs;
  ASSERT_TRUE(market_->GetDBRecords(sym, 16, recs));
  std::vector<QuoteBar> days;
  ASSERT_TRUE(market_->GetHistory(sym, QUOTE_FREQ_DAY, 0, 400, days));
  int32_t today = 0, seconds = 0;
  market_->GetClock(&today, &seconds);
  std::map<int32_t, int32_t> closes;
  for (const QuoteBar& b : days)
    if (b.date < today && b.close > 0) closes[b.date] = b.close;
  ASSERT_GE(recs.size(), 20u);
  EXPECT_LE(recs.size(), 60u);
  EXPECT_EQ(closes.rbegin()->first, recs.back().date) << "the newest day last";
  for (size_t i = 0; i < recs.size(); ++i) {
    ASSERT_EQ(1u, recs[i].texts.size());
    if (i > 0) EXPECT_LT(recs[i - 1].date, recs[i].date);
    ASSERT_EQ(1u, closes.count(recs[i].date)) << recs[i].date;
    char want[32];
    std::snprintf(want, sizeof want, "%.3f", closes[recs[i].date] / 1000.0);
    EXPECT_EQ(want, recs[i].texts[0]) << recs[i].date;
  }
}

// The marked stocks: one halted the whole day (no deal, no bar of the day), two trading under
// the exchange's attention or disposition notice; the others carry no notice.
TEST_F(PlayedDay, MarkedStocksCarryTheirMarksAllDay) {
  const struct {
    const char* id;
    int8_t state;
    char notice;
  } cases[] = {{"1409.TW", QUOTE_STATE_HALTED, 0}, {"1440.TW", QUOTE_STATE_CLOSED, '1'},
               {"1434.TW", QUOTE_STATE_CLOSED, '2'}, {"2330.TW", QUOTE_STATE_CLOSED, 0},
               {"1357.hk", QUOTE_STATE_HALTED, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const int sym = Sym(c.id);
    QuoteSnapshot q;
    ASSERT_TRUE(market_->GetSnapshot(sym, q));
    EXPECT_EQ(c.state, q.state);
    EXPECT_EQ(c.notice, q.notice);
    const bool halted = c.state == QUOTE_STATE_HALTED;
    EXPECT_EQ(halted, Ticks(sym).empty());
    EXPECT_EQ(halted, q.last == QUOTE_NOVALUE);
    EXPECT_NE(QUOTE_NOVALUE, q.reference);
    std::vector<QuoteBar> days;
    ASSERT_TRUE(market_->GetHistory(sym, QUOTE_FREQ_DAY, 0, 5, days));
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(halted, days.back().date != kDate);
  }
}

TEST_F(PlayedDay, TheDaysBarIsWhatItsTicksAddUpTo) {
  for (const char* id : {"2330.TW", "1314.TW", "0056.TW", "5274.TW", "TSE.TW", "OTC.TW", "FITX*1.TF", "FIMTX*1.TF",
                         "0005.hk", "0136.hk", "2800.hk", "HSI.hk", "000001.SH"}) {
    SCOPED_TRACE(id);
    const int sym = Sym(id);
    QuoteSnapshot q;
    market_->GetSnapshot(sym, q);
    const std::vector<QuoteTick> ticks = Ticks(sym);
    QuoteBar fromTicks;
    ASSERT_TRUE(SimDayBarFromTicks(q, ticks.data(), static_cast<int>(ticks.size()), fromTicks));
    std::vector<QuoteBar> days;
    ASSERT_TRUE(market_->GetHistory(sym, QUOTE_FREQ_DAY, 0, 30, days));
    ASSERT_EQ(days.size(), 30u);
    const QuoteBar& today = days.back();
    EXPECT_EQ(today.date, kDate);
    EXPECT_EQ(today.open, q.open);
    EXPECT_EQ(today.high, q.high);
    EXPECT_EQ(today.low, q.low);
    EXPECT_EQ(today.close, q.last);
    EXPECT_EQ(today.volume, static_cast<double>(q.totalVolume));
    EXPECT_EQ(today.amount, q.amount);
    EXPECT_EQ(simtest::HashBar(0, today), simtest::HashBar(0, fromTicks));
    // Yesterday's close is today's reference; dates ascend and every bar holds its own range.
    EXPECT_EQ(days[days.size() - 2].close, q.reference);
    for (size_t i = 0; i < days.size(); ++i) {
      EXPECT_LE(days[i].low, std::min(days[i].open, days[i].close));
      EXPECT_GE(days[i].high, std::max(days[i].open, days[i].close));
      if (i) {
        EXPECT_LT(days[i - 1].date, days[i].date);
      }
    }
    // Weeks and months end with today, holding today's volume.
    for (QuoteFreq f : {QUOTE_FREQ_WEEK, QUOTE_FREQ_MONTH}) {
      std::vector<QuoteBar> bars;
      ASSERT_TRUE(market_->GetHistory(sym, f, 0, 3, bars));
      ASSERT_EQ(bars.size(), 3u);
      EXPECT_EQ(bars.back().date, kDate);
      EXPECT_EQ(bars.back().close, q.last);
      EXPECT_GE(bars.back().volume, today.volume);
    }
  }
}

// The indicators' extra data: one record per bar of the same answer, in and out volume adding up
// to the bar's volume, open interest only where a future keeps it, the same answer twice.
TEST_F(PlayedDay, ExtraDataFollowsTheBars) {
  for (const char* id : {"2330.TW", "TSE.TW", "FITX*1.TF", "0005.hk"}) {
    SCOPED_TRACE(id);
    const int sym = Sym(id);
    for (QuoteFreq f : {QUOTE_FREQ_DAY, QUOTE_FREQ_WEEK, QUOTE_FREQ_MIN1}) {
      std::vector<QuoteBar> bars;
      ASSERT_TRUE(market_->GetHistory(sym, f, 0, 40, bars));
      std::vector<QuoteTAValue> inOut, again, oi, book;
      ASSERT_EQ(market_->GetTADataValueCount(11, f), 2);
      ASSERT_TRUE(market_->GetTAData(sym, 11, f, "", 0, 40, inOut));
      ASSERT_TRUE(market_->GetTAData(sym, 11, f, "", 0, 40, again));
      size_t b = 0;
      for (size_t i = 0; i < inOut.size(); ++i) {
        while (b < bars.size() && (bars[b].date != inOut[i].date || bars[b].time != inOut[i].time)) ++b;
        ASSERT_LT(b, bars.size()) << "a record without its bar";
        EXPECT_EQ(inOut[i].values[0] + inOut[i].values[1], bars[b].volume);
        EXPECT_GE(inOut[i].values[0], 0);
        EXPECT_EQ(inOut[i].values[0], again[i].values[0]);
      }
      EXPECT_GE(inOut.size() * 2, bars.size()) << "only bars without volume lack a record";
      ASSERT_TRUE(market_->GetTAData(sym, 14, f, "", 0, 40, book));
      EXPECT_EQ(book.size(), inOut.size());
      // The opening book in orders: its volumes in the symbol's usual deal size.
      std::vector<QuoteTAValue> volumes, orders;
      ASSERT_TRUE(market_->GetTAData(sym, 13, f, "0", 0, 40, volumes));
      ASSERT_TRUE(market_->GetTAData(sym, 13, f, "1", 0, 40, orders));
      ASSERT_EQ(volumes.size(), orders.size());
      const double size = std::max(1.0, market_->Universe().At(sym).dealSize);
      for (size_t i = 0; i < orders.size(); ++i)
        for (int k = 0; k < 2; ++k)
          EXPECT_EQ(std::max(1.0, std::round(volumes[i].values[k] / size)), orders[i].values[k]) << i;
      ASSERT_TRUE(market_->GetTAData(sym, 22, f, "", 0, 40, oi));
      if (f == QUOTE_FREQ_DAY) {
        EXPECT_EQ(oi.empty(), std::string(id).find(".TF") == std::string::npos);
      }
    }
  }
  std::vector<QuoteTAValue> none;
  EXPECT_EQ(market_->GetTADataValueCount(25, QUOTE_FREQ_DAY), 0);
  EXPECT_FALSE(market_->GetTAData(Sym("2330.TW"), 25, QUOTE_FREQ_DAY, "", 0, 10, none));
  EXPECT_FALSE(market_->GetTAData(-1, 11, QUOTE_FREQ_DAY, "", 0, 10, none));
}

// The analysis figures beside the quote: a future's basis over its index, an option's figures
// on its own last price and its chain's put/call ratios, a stock's book figures, none for an
// index; and the days' figures of the same kinds in the extra-data history.
TEST_F(PlayedDay, TheQuoteCarriesTheFiguresOfItsKind) {
  const SimUniverse& u = market_->Universe();
  const int ixSym = Sym("TSE.TW"), futSym = Sym("FITX*1.TF");
  auto points = [&](int sym, int32_t price) { return price / std::pow(10.0, u.At(sym).info.decimalPt); };
  QuoteSnapshot ix, fut, stock;
  market_->GetSnapshot(ixSym, ix);
  market_->GetSnapshot(futSym, fut);
  market_->GetSnapshot(Sym("2330.TW"), stock);
  // The night session deals after the index has closed.
  EXPECT_NEAR(fut.figures.basis, points(futSym, fut.last) - points(ixSym, ix.last), 1e-9);
  EXPECT_EQ(QUOTE_NOFIGURE, ix.figures.basis);
  // An index's book figures are its members' books together.
  double bids = 0, orders = 0;
  for (int m : u.At(ixSym).members) {
    QuoteSnapshot q;
    market_->GetSnapshot(m, q);
    const double size = std::max(1.0, u.At(m).dealSize);
    for (const QuoteBookLevel& l : q.bids)
      if (l.price != NV && l.volume > 0) bids += l.volume, orders += std::max(1.0, std::round(l.volume / size));
  }
  ASSERT_GT(orders, 0);
  EXPECT_NEAR(ix.figures.avgBidSize, bids / orders, 1e-9 * bids);
  EXPECT_GT(ix.figures.openBidOrders, 0);
  EXPECT_EQ(QUOTE_NOFIGURE, stock.figures.delta);
  ASSERT_NE(QUOTE_NOFIGURE, stock.figures.openBidVolume);
  EXPECT_GE(stock.figures.openBidOrders, 1);
  EXPECT_LE(stock.figures.openBidOrders, stock.figures.openBidVolume);
  EXPECT_GT(stock.figures.avgAskSize, 0);

  double volume[2] = {0, 0}, interest[2] = {0, 0};
  std::vector<QuoteSnapshot> chain;
  int priced = 0;
  for (const SimSymbolDef& d : u.Symbols()) {
    if (d.kind != SIM_KIND_OPTION || d.underlying != futSym) continue;
    QuoteSnapshot q;
    market_->GetSnapshot(d.info.index, q);
    volume[d.call ? 0 : 1] += static_cast<double>(q.totalVolume);
    if (q.openInterest != NV) interest[d.call ? 0 : 1] += q.openInterest;
    chain.push_back(q);
    if (q.last == NV) continue;
    SCOPED_TRACE(d.info.id);
    ++priced;
    EXPECT_NEAR(q.figures.innerValue + q.figures.timeValue, points(d.info.index, q.last), 1e-9);
    EXPECT_GE(q.figures.innerValue, 0);
    EXPECT_GE(q.figures.delta, d.call ? 0 : -1);
    EXPECT_LE(q.figures.delta, d.call ? 1 : 0);
    EXPECT_GT(q.figures.gamma, 0);
    EXPECT_LT(q.figures.theta, 0);
  }
  ASSERT_GT(priced, 10);
  // The chain's last deal saw every other option's final volume and open interest.
  bool final = false;
  for (const QuoteSnapshot& q : chain)
    final = final || (std::fabs(q.figures.putCallVolume - volume[1] / volume[0]) < 1e-12 &&
                      std::fabs(q.figures.putCallOpenInterest - interest[1] / interest[0]) < 1e-12);
  EXPECT_TRUE(final);

  // The history of the basis: each day's future close less the index's.
  std::vector<QuoteBar> futBars, ixBars;
  ASSERT_TRUE(market_->GetHistory(futSym, QUOTE_FREQ_DAY, 0, 10, futBars));
  ASSERT_TRUE(market_->GetHistory(ixSym, QUOTE_FREQ_DAY, 0, 20, ixBars));
  std::vector<QuoteTAValue> basis, none;
  ASSERT_EQ(1, market_->GetTADataValueCount(23, QUOTE_FREQ_DAY));
  ASSERT_TRUE(market_->GetTAData(futSym, 23, QUOTE_FREQ_DAY, "", 0, 10, basis));
  ASSERT_EQ(futBars.size(), basis.size());
  for (size_t i = 0; i < basis.size(); ++i) {
    const auto day = std::find_if(ixBars.begin(), ixBars.end(), [&](const QuoteBar& b) { return b.date == basis[i].date; });
    ASSERT_NE(day, ixBars.end()) << basis[i].date;
    EXPECT_NEAR(basis[i].values[0], points(futSym, futBars[i].close) - points(ixSym, day->close), 1e-9);
  }
  ASSERT_TRUE(market_->GetTAData(Sym("2330.TW"), 23, QUOTE_FREQ_DAY, "", 0, 10, none));
  EXPECT_TRUE(none.empty()) << "a stock has no basis";
  // An option's figures of the days it traded; a future has none of them.
  int call = -1;
  for (const SimSymbolDef& d : u.Symbols())
    if (d.kind == SIM_KIND_OPTION && d.call && d.underlying == futSym &&
        (call < 0 || std::fabs(d.strikePoints - points(futSym, fut.last)) <
                         std::fabs(u.At(call).strikePoints - points(futSym, fut.last))))
      call = d.info.index;
  ASSERT_GE(call, 0);
  for (int type = 24; type <= 40; type = type == 24 ? 28 : type + 1) {
    std::vector<QuoteTAValue> option, future;
    ASSERT_TRUE(market_->GetTAData(call, type, QUOTE_FREQ_DAY, "", 0, 10, option)) << type;
    EXPECT_FALSE(option.empty()) << type;
    ASSERT_TRUE(market_->GetTAData(futSym, type, QUOTE_FREQ_DAY, "", 0, 10, future)) << type;
    EXPECT_TRUE(future.empty()) << type;
  }
}

TEST_F(PlayedDay, MinuteBarsAddUpToTheirDay) {
  for (const char* id : {"2330.TW", "FITX*1.TF", "0700.hk", "TSE.TW"}) {
    SCOPED_TRACE(id);
    const int sym = Sym(id);
    std::vector<QuoteBar> minutes, days;
    ASSERT_TRUE(market_->GetHistory(sym, QUOTE_FREQ_MIN1, 0, 0, minutes));
    ASSERT_TRUE(market_->GetHistory(sym, QUOTE_FREQ_DAY, 0, 0, days));
    std::map<int32_t, QuoteBar> byDay;
    for (const QuoteBar& m : minutes) {
      auto [it, first] = byDay.try_emplace(m.date, m);
      QuoteBar& b = it->second;
      if (!first) {
        EXPECT_GT(m.time, b.time);
        b.high = std::max(b.high, m.high);
        b.low = std::min(b.low, m.low);
        b.close = m.close;
        b.volume += m.volume;
        b.time = m.time;
      }
    }
    ASSERT_EQ(byDay.size(), 21u);  // twenty days kept before today, and today
    size_t checked = 0;
    for (const QuoteBar& d : days) {
      auto it = byDay.find(d.date);
      if (it == byDay.end()) continue;
      SCOPED_TRACE(d.date);
      EXPECT_EQ(it->second.open, d.open);
      EXPECT_EQ(it->second.high, d.high);
      EXPECT_EQ(it->second.low, d.low);
      EXPECT_EQ(it->second.close, d.close);
      EXPECT_EQ(it->second.volume, d.volume);
      ++checked;
    }
    EXPECT_EQ(checked, 21u);
  }
}

TEST_F(PlayedDay, TicksStayInsideTheSessions) {
  constexpr int32_t H = 3600, M = 60;
  struct Window {
    int32_t from, to;  // seconds of day, both included
  };
  struct Case {
    const char* id;
    bool odd;
    std::vector<Window> deals, trials;
    int32_t first, last;  // the first and last deal (opening and closing calls)
    int32_t step;         // indices publish on a fixed step
  } cases[] = {
      {"2330.TW", false, {{9 * H, 13 * H + 25 * M - 1}, {13 * H + 30 * M, 13 * H + 30 * M}}, {}, 9 * H, 13 * H + 30 * M, 0},
      {"2330.TW", true, {{9 * H + 10 * M, 13 * H + 30 * M - 1}, {14 * H + 30 * M, 14 * H + 30 * M}},
       {{9 * H + 10 * M, 13 * H + 30 * M - 1}, {13 * H + 40 * M, 14 * H + 30 * M - 1}}, -1, 14 * H + 30 * M, 0},
      {"00878.TW", false, {{9 * H, 13 * H + 25 * M - 1}, {13 * H + 30 * M, 13 * H + 30 * M}}, {}, 9 * H, 13 * H + 30 * M, 0},
      {"FITX*1.TF", false, {{8 * H + 45 * M, 13 * H + 45 * M - 1}, {15 * H, 29 * H}},
       {{8 * H + 30 * M, 8 * H + 45 * M - 1}, {14 * H + 50 * M, 15 * H - 1}}, 8 * H + 45 * M, 29 * H, 0},
      {"0005.hk", false, {{9 * H + 30 * M, 12 * H - 1}, {13 * H, 16 * H}}, {}, 9 * H + 30 * M, 16 * H, 0},
      {"TSE.TW", false, {{9 * H, 13 * H + 30 * M}}, {}, 9 * H, 13 * H + 30 * M, 5},
      {"HSI.hk", false, {{9 * H + 30 * M, 12 * H - 1}, {13 * H, 16 * H}}, {}, 9 * H + 30 * M, 16 * H, 2},
      {"000300.SH", false, {{9 * H + 30 * M, 11 * H + 30 * M - 1}, {13 * H, 15 * H}}, {}, 9 * H + 30 * M, 15 * H, 3},
  };
  const auto inside = [](const std::vector<Window>& ws, int32_t t) {
    return std::any_of(ws.begin(), ws.end(), [t](const Window& w) { return t >= w.from && t <= w.to; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << (c.odd ? " odd lots" : ""));
    const std::vector<QuoteTick> ticks = Ticks(Sym(c.id), c.odd);
    ASSERT_GT(ticks.size(), 50u);
    int32_t first = -1, last = -1, previous = 0;
    for (const QuoteTick& t : ticks) {
      EXPECT_GE(t.time, previous);
      previous = t.time;
      if (t.simulated) {
        EXPECT_TRUE(inside(c.trials, t.time)) << "trial at " << t.time;
        continue;
      }
      EXPECT_TRUE(inside(c.deals, t.time)) << "deal at " << t.time;
      if (c.step) {
        EXPECT_EQ((t.time - c.deals[0].from) % c.step, 0) << t.time;
      }
      if (first < 0) first = t.time;
      last = t.time;
    }
    if (c.first >= 0) {
      EXPECT_EQ(first, c.first);
    }
    EXPECT_EQ(last, c.last);
  }
}

TEST_F(PlayedDay, MoneyMarketDealsCarryTheirTermsAndRatesDoNot) {
  const std::vector<QuoteTick> deals = Ticks(Sym("SIRQ.TW"));
  ASSERT_GT(deals.size(), 200u);
  // New deals number 1, 2, ... in order; a correction or cancellation names an earlier deal with
  // its terms; each kind turns up over a day.
  std::map<int32_t, QuoteDealTerms> seen;
  int kinds[3] = {0, 0, 0};
  for (const QuoteTick& t : deals) {
    const QuoteDealTerms& d = t.terms;
    ASSERT_TRUE(d.kind >= QUOTE_DEAL_NORMAL && d.kind <= QUOTE_DEAL_CANCEL) << d.kind;
    kinds[d.kind]++;
    if (d.kind == QUOTE_DEAL_NORMAL) {
      EXPECT_EQ(d.id, static_cast<int32_t>(seen.size()) + 1);
      EXPECT_TRUE(d.paper >= 1 && d.paper <= 5 && (d.side == 1 || d.side == 2) && d.days >= 1 && d.days <= 180)
          << d.paper << " " << d.side << " " << d.days;
      seen[d.id] = d;
      continue;
    }
    auto it = seen.find(d.id);
    ASSERT_NE(it, seen.end()) << d.id;
    EXPECT_EQ(std::make_tuple(d.paper, d.side, d.days), std::make_tuple(it->second.paper, it->second.side, it->second.days));
  }
  EXPECT_GT(kinds[QUOTE_DEAL_CORRECTION], 0);
  EXPECT_GT(kinds[QUOTE_DEAL_CANCEL], 0);
  // Rates of a tenor are quotes: no terms; their symbol type is the money market's.
  for (const char* id : {"rit01.TW", "rit12.TW", "ri01.TW", "ri12.TW"}) {
    const int sym = Sym(id);
    EXPECT_EQ(market_->Universe().At(sym).info.symbolType, QUOTE_TYPE_CHEQUE) << id;
    const std::vector<QuoteTick> ticks = Ticks(sym);
    EXPECT_FALSE(ticks.empty()) << id;
    for (const QuoteTick& t : ticks) ASSERT_EQ(t.terms.id, QUOTE_NOVALUE) << id;
  }
}

// Money-market volumes are face value in dollars, dealt in whole millions; the client's quote
// formatting shows these symbol types in millions, so a deal must carry at least one million. The
// day's total goes out as a 32-bit figure, so it must stay within one, and every total shown (each
// deal's and the quote's) is the sum of the day's deals so far.
TEST_F(PlayedDay, MoneyMarketVolumesAreFaceValueInWholeMillions) {
  int symbols = 0;
  for (int sym = 0; sym < market_->Universe().Count(); ++sym) {
    const std::string& id = market_->Universe().At(sym).info.id;
    if (market_->Universe().At(sym).info.symbolType != QUOTE_TYPE_CHEQUE) continue;
    ++symbols;
    const std::vector<QuoteTick> ticks = Ticks(sym);
    ASSERT_FALSE(ticks.empty()) << id;
    int64_t sum = 0;
    for (const QuoteTick& t : ticks) {
      ASSERT_GE(t.volume, 1000000) << id;
      ASSERT_EQ(t.volume % 1000000, 0) << id << " " << t.volume;
      sum += t.volume;
      ASSERT_EQ(t.totalVolume, sum) << id << " at " << t.time;
    }
    EXPECT_LE(sum, int64_t{INT32_MAX}) << id;
    QuoteSnapshot q;
    ASSERT_TRUE(market_->GetSnapshot(sym, q)) << id;
    EXPECT_EQ(q.totalVolume, sum) << id;
  }
  EXPECT_EQ(symbols, 11);
}

TEST_F(PlayedDay, ExchangesAnnounceTheirSessions) {
  std::map<int, std::vector<int32_t>> byExchange;
  for (const CheckingSink::Event& e : sink_->events)
    if (e.event == QUOTE_EVENT_SESSION) byExchange[e.exchId].push_back(e.value);
  using V = std::vector<int32_t>;
  const V tw = {QUOTE_STATE_PREOPEN, QUOTE_STATE_OPEN, QUOTE_STATE_CLOSED};
  EXPECT_EQ(byExchange[QUOTE_EXCH_TSE], tw);
  EXPECT_EQ(byExchange[QUOTE_EXCH_OTC], tw);
  EXPECT_EQ(byExchange[QUOTE_EXCH_TAIFEX], (V{QUOTE_STATE_PREOPEN, QUOTE_STATE_OPEN, QUOTE_STATE_BREAK, QUOTE_STATE_PREOPEN,
                                               QUOTE_STATE_OPEN, QUOTE_STATE_CLOSED}));
  EXPECT_EQ(byExchange[QUOTE_EXCH_HK], (V{QUOTE_STATE_PREOPEN, QUOTE_STATE_OPEN, QUOTE_STATE_BREAK, QUOTE_STATE_OPEN,
                                           QUOTE_STATE_CLOSED}));
  EXPECT_EQ(byExchange[QUOTE_EXCH_CHINA], (V{QUOTE_STATE_OPEN, QUOTE_STATE_BREAK, QUOTE_STATE_OPEN, QUOTE_STATE_CLOSED}));
}

TEST_F(PlayedDay, IndicesAreTheirMembersAndFuturesFollowThem) {
  const SimUniverse& u = market_->Universe();
  const int ix = Sym("TSE.TW");
  QuoteSnapshot index;
  market_->GetSnapshot(ix, index);
  std::vector<int32_t> closes;
  int up = 0, down = 0, same = 0;
  for (int m : u.At(ix).members) {
    QuoteSnapshot q;
    market_->GetSnapshot(m, q);
    closes.push_back(q.last);
    up += q.last > q.reference;
    down += q.last < q.reference;
    same += q.last == q.reference;
  }
  EXPECT_EQ(index.last, SimHistory::IndexValue(u.At(ix), closes.data()));
  EXPECT_EQ(index.advances, up);
  EXPECT_EQ(index.declines, down);
  EXPECT_EQ(index.unchanged, same);
  EXPECT_GT(u.At(ix).members.size(), 150u);
  // The day session settles near the index's close (points vs. hundredths of a point).
  QuoteSnapshot fut;
  market_->GetSnapshot(Sym("FITX*1.TF"), fut);
  ASSERT_NE(fut.settlement, NV);
  EXPECT_NEAR(fut.settlement * 100.0 / index.last, 1.0, 0.01);
  // The chain prices off its future: a call deep in the money is worth at least its intrinsic value.
  int deepCall = -1;
  for (const SimSymbolDef& d : u.Symbols())
    if (d.kind == SIM_KIND_OPTION && d.call && d.underlying == Sym("FITX*1.TF") &&
        (deepCall < 0 || d.strikePoints < u.At(deepCall).strikePoints))
      deepCall = d.info.index;
  ASSERT_GE(deepCall, 0);
  QuoteSnapshot call;
  market_->GetSnapshot(deepCall, call);
  EXPECT_GE(call.last / 10.0, fut.last - u.At(deepCall).strikePoints - 10);
}

// The sub-indices and the industries' indices follow every other symbol but the day's option
// chain, and are their members, chosen by industry or size.
// The Hong Kong index families the Hong Kong module's bands list: the stock indices from HSI.hk
// on, and the industry indices (named "...行業...") beside HSCI.hk; each moves with its members.
TEST_F(PlayedDay, HongKongIndexFamiliesAreServedWithTheirMembers) {
  const SimUniverse& u = market_->Universe();
  std::map<std::string, std::vector<int>> families;
  for (const QuoteGroupInfo& g : u.Groups())
    if (g.type == 7) families[g.id] = g.members;
  const std::vector<int>& stock = families["G03010,G13010010"];
  const std::vector<int>& industry = families["G03010,G13010015"];
  ASSERT_GE(stock.size(), 3u);
  EXPECT_EQ(u.At(stock[0]).info.id, "HSI.hk");
  EXPECT_EQ(u.At(stock[1]).info.name, "國企指數");
  ASSERT_GT(industry.size(), 10u);
  EXPECT_EQ(u.At(industry[0]).info.id, "HSCI.hk");
  for (size_t i = 0; i < industry.size(); ++i) {
    const SimSymbolDef& d = u.At(industry[i]);
    EXPECT_EQ(d.info.name.find("行業") != std::string::npos, i > 0) << d.info.name;
  }
  for (const auto& [id, members] : families)
    for (int ix : members) {
      const SimSymbolDef& d = u.At(ix);
      EXPECT_EQ(d.kind, SIM_KIND_INDEX) << d.info.id;
      EXPECT_EQ(d.info.exchId, QUOTE_EXCH_HK) << d.info.id;
      ASSERT_FALSE(d.members.empty()) << d.info.id;
      for (int m : d.members) EXPECT_EQ(u.At(m).info.exchId, QUOTE_EXCH_HK) << d.info.id;
      QuoteSnapshot q;
      ASSERT_TRUE(market_->GetSnapshot(ix, q)) << d.info.id;
      EXPECT_NE(q.reference, NV) << d.info.id;
    }
}

TEST_F(PlayedDay, SubIndicesComeLastAndAreTheirChosenMembers) {
  const SimUniverse& u = market_->Universe();
  // The alert keys that follow are no securities.
  int firstOption = 0;
  while (firstOption < u.Count() && u.At(firstOption).kind != SIM_KIND_OPTION &&
         u.At(firstOption).info.symbolType != QUOTE_TYPE_ALERT)
    ++firstOption;
  const int first = Sym("TSE23.TW");
  struct Case {
    const char* id;
    bool (*member)(const SimSymbolDef&);
  } cases[] = {
      {"TSE23.TW", [](const SimSymbolDef& d) { return d.info.exchId == QUOTE_EXCH_TSE && d.info.industry != "17"; }},
      {"TSE28.TW",
       [](const SimSymbolDef& d) {
         return d.info.exchId == QUOTE_EXCH_TSE && (d.info.industry < "24" || d.info.industry > "31");
       }},
      {"TW50.TW", [](const SimSymbolDef& d) { return d.info.exchId == QUOTE_EXCH_TSE; }},
      {"DJEI.TE", [](const SimSymbolDef& d) { return d.info.exchId == QUOTE_EXCH_OTC; }},
      {"IX01.TW", [](const SimSymbolDef& d) { return d.info.exchId == QUOTE_EXCH_TSE && d.info.industry == "01"; }},
      {"IX24.TW", [](const SimSymbolDef& d) { return d.info.exchId == QUOTE_EXCH_TSE && d.info.industry == "24"; }},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.id);
    const int ix = Sym(c.id);
    ASSERT_GE(ix, first);
    if (k < 4) {
      EXPECT_EQ(ix, first + static_cast<int>(k));
    }
    ASSERT_LT(ix, firstOption);
    EXPECT_TRUE(u.IsSubIndex(ix));
    const std::vector<int>& members = u.At(ix).members;
    ASSERT_GT(members.size(), 1u);
    std::vector<int32_t> closes;
    for (int m : members) {
      EXPECT_EQ(u.At(m).kind, SIM_KIND_STOCK);
      EXPECT_TRUE(c.member(u.At(m))) << u.At(m).info.id;
      QuoteSnapshot q;
      market_->GetSnapshot(m, q);
      closes.push_back(q.last != NV && !q.simulated ? q.last : q.reference);
    }
    QuoteSnapshot index;
    market_->GetSnapshot(ix, index);
    EXPECT_EQ(index.last, SimHistory::IndexValue(u.At(ix), closes.data()));
    std::vector<QuoteCensusRow> census;
    EXPECT_GT(market_->GetCensusSeries(ix, 0, census), 10);
    std::vector<QuoteStatRow> stats;
    EXPECT_GT(market_->GetStatSeries(ix, QUOTE_STAT_OWN, 0, stats), 0);
    EXPECT_EQ(market_->GetStatSeries(ix, QUOTE_STAT_WARRANTS, 0, stats), -1);
  }
  EXPECT_EQ(u.At(Sym("TW50.TW")).members.size(), 50u);
  EXPECT_FALSE(u.IsSubIndex(Sym("TSE.TW")));
  // Every industry's index stands in one group, each listed stock in its industry's index.
  std::vector<int> grouped;
  for (const QuoteGroupInfo& g : u.Groups())
    if (g.type == 6) grouped = g.members;
  ASSERT_GT(grouped.size(), 10u);
  EXPECT_EQ(grouped.back(), firstOption - 1);
  size_t counted = 0;
  for (int ix : grouped) counted += u.At(ix).members.size();
  size_t listed = 0;
  for (const SimSymbolDef& d : u.Symbols())
    listed += d.kind == SIM_KIND_STOCK && d.info.exchId == QUOTE_EXCH_TSE && d.info.id[0] != 'Z' && !d.halted;
  EXPECT_EQ(counted, listed);
}

TEST_F(PlayedDay, HeadlinesComeOutAsTheDayGoes) {
  EXPECT_EQ(sink_->news.size(), 60u);
  std::vector<QuoteNews> all;
  market_->GetNews(0, all);
  ASSERT_EQ(all.size(), 120u);  // yesterday's and today's
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].id, all[i].id);
  EXPECT_EQ(all.back().id, sink_->news.back());
  std::vector<QuoteNews> later;
  market_->GetNews(all[100].id, later);
  EXPECT_EQ(later.size(), 19u);
  std::string body;
  EXPECT_TRUE(market_->GetNewsDetail(all[5].id, body));
  EXPECT_NE(body.find(all[5].title), std::string::npos);
  EXPECT_FALSE(market_->GetNewsDetail(-1, body));
  for (const QuoteNews& n : all) {
    EXPECT_FALSE(n.title.empty());
    EXPECT_EQ(n.title.find('{'), std::string::npos) << n.title;
    EXPECT_GE(market_->Find(n.symbols.substr(0, n.symbols.find(','))), 0) << n.symbols;
  }
}

// The heaviest Hong Kong stock is in every day's news (its articles in HTML), and its relations are the other members
// of its industry index (a halted one among them), read as the symbol table's industry.
TEST_F(PlayedDay, TheHeaviestHongKongStockHasNewsEachDayAndItsIndustrysPeers) {
  std::vector<QuoteNews> all;
  market_->GetNews(0, all);
  std::map<int32_t, int> perDay;
  int32_t articleId = -1;
  for (const QuoteNews& n : all)
    if (n.symbols == "0700.hk") ++perDay[n.date], articleId = n.id;
  // Its article is HTML, a paragraph each for the lead, the report and the note.
  std::string body;
  ASSERT_TRUE(market_->GetNewsDetail(articleId, body));
  EXPECT_EQ(body.rfind("<P>", 0), 0u) << body;
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 2) << body;
  ASSERT_EQ(perDay.size(), 2u);  // yesterday's and today's
  for (const auto& [date, count] : perDay) EXPECT_GE(count, 1) << date;
  const int tencent = Sym("0700.hk");
  EXPECT_EQ(market_->Universe().At(tencent).info.industry, "HSCIIT");
  std::vector<QuoteDBRecord> recs;
  ASSERT_TRUE(market_->GetDBRecords(tencent, kSimDBRelations, recs));
  ASSERT_EQ(recs.size(), 1u);
  ASSERT_EQ(recs[0].texts.size(), 2u);
  EXPECT_EQ(recs[0].texts[0], "2");
  EXPECT_EQ(recs[0].texts[1], "0981.hk,1810.hk,3690.hk,9988.hk,9618.hk,1024.hk,0136.hk,1357.hk");
  // A stock outside every industry index still has none.
  recs.clear();
  ASSERT_TRUE(market_->GetDBRecords(Sym("2800.hk"), kSimDBRelations, recs));
  EXPECT_TRUE(recs.empty());
}

// ---- Limits ------------------------------------------------------------------------------------

TEST(SimMarketLimits, ALockedDayHoldsTheBookAtTheLimit) {
  // Find days the model closes at a limit, then play them.
  const int32_t last = SimDaysFromDate(20240628);
  const SimUniverse universe(last, SimUniverseOptions{});
  const SimHistory history(universe, 3, last, 20);
  struct Lock {
    int sym = -1;
    int32_t days = 0;
  } up, down;
  for (int32_t dn = SimDaysFromDate(20240603); dn <= last && (up.sym < 0 || down.sym < 0); dn = SimNextTradingDay(dn)) {
    for (const SimSymbolDef& d : universe.Symbols()) {
      if (d.kind != SIM_KIND_STOCK) continue;
      int32_t hi, lo;
      history.Limits(d.info.index, dn, &hi, &lo);
      const int32_t close = history.Close(d.info.index, dn);
      if (close == hi && up.sym < 0) up = {d.info.index, dn};
      if (close == lo && down.sym < 0) down = {d.info.index, dn};
    }
  }
  ASSERT_GE(up.sym, 0) << "no limit-up day in the sample";
  ASSERT_GE(down.sym, 0) << "no limit-down day in the sample";
  for (int pass = 0; pass < 2; ++pass) {
    const bool isUp = pass == 0;
    const Lock& lock = isUp ? up : down;
    SimManualClock clock(SimMsFromDays(lock.days, 7 * 3600 * 1000LL));
    SimMarket market(Options(&clock, 3, 0.1));
    market.AdvanceTo(SimMsFromDays(lock.days, (13 * 3600 + 31 * 60) * 1000LL));
    QuoteSnapshot q;
    market.GetSnapshot(lock.sym, q);
    SCOPED_TRACE(market.Universe().At(lock.sym).info.id);
    EXPECT_EQ(q.last, isUp ? q.upperLimit : q.lowerLimit);
    if (isUp) {
      EXPECT_EQ(q.bids[0].price, q.upperLimit);
      EXPECT_EQ(q.asks[0].price, NV);
      EXPECT_EQ(q.high, q.upperLimit);
    } else {
      EXPECT_EQ(q.asks[0].price, q.lowerLimit);
      EXPECT_EQ(q.bids[0].price, NV);
      EXPECT_EQ(q.low, q.lowerLimit);
    }
    // While locked, every deal is at the limit.
    std::vector<QuoteTick> ticks;
    market.GetTicks(lock.sym, 0, ticks);
    size_t locked = 0;
    for (const QuoteTick& t : ticks) {
      if (isUp ? (t.bid == q.upperLimit && t.ask == NV) : (t.ask == q.lowerLimit && t.bid == NV)) {
        EXPECT_EQ(t.price, isUp ? q.upperLimit : q.lowerLimit) << t.time;
        ++locked;
      }
    }
    EXPECT_GT(locked, 0u);
  }
}

// The market builds its history once, before the option chain, the emerging board and the Hong
// Kong index families join the universe, and then walks only what joined: every symbol's model
// must be the one a history built over the whole universe gives, through later days too.
TEST(SimHistoryGrowth, SymbolsAddedLaterWalkAsIfTheyWereThereFromTheStart) {
  const int32_t today = SimDaysFromDate(20240603);
  SimUniverse universe(today, SimUniverseOptions{});
  SimHistory grown(universe, 7, today, 20);
  const int before = universe.Count();
  universe.AddOptionChain(grown.Reference(universe.NearFuture(), today), grown.Reference(universe.NextFuture(), today));
  universe.AddEmerging();
  universe.AddHongKongIndices();
  ASSERT_GT(universe.Count(), before);
  grown.AddNewSymbols();
  SimHistory whole(universe, 7, today, 20);
  const int32_t later = SimDaysFromDate(20240614);
  grown.ExtendTo(later);
  whole.ExtendTo(later);
  ASSERT_EQ(grown.FirstDays(), whole.FirstDays());
  std::set<int> seen;
  for (const SimSymbolDef& d : universe.Symbols()) {
    const int sym = d.info.index;
    SCOPED_TRACE(d.info.id);
    seen.insert(d.kind);
    for (int32_t dn = whole.FirstDays(); dn <= later; dn = SimNextTradingDay(dn)) {
      ASSERT_EQ(grown.Close(sym, dn), whole.Close(sym, dn)) << SimDateFromDays(dn);
      ASSERT_EQ(grown.Gap(sym, dn), whole.Gap(sym, dn)) << SimDateFromDays(dn);
      ASSERT_EQ(grown.OpenInterest(sym, dn), whole.OpenInterest(sym, dn)) << SimDateFromDays(dn);
    }
    std::vector<QuoteBar> a, b;
    grown.MinuteBars(sym, SimPrevTradingDay(later), a);
    whole.MinuteBars(sym, SimPrevTradingDay(later), b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
      ASSERT_EQ(std::tie(a[i].time, a[i].open, a[i].high, a[i].low, a[i].close, a[i].volume, a[i].amount),
                std::tie(b[i].time, b[i].open, b[i].high, b[i].low, b[i].close, b[i].volume, b[i].amount))
          << i;
  }
  // Stocks, indices, futures and options at least, among those walked before and after.
  EXPECT_GE(seen.size(), 4u);
}

// Every value the history serves, asked in the order a start asks (today's figures of every
// symbol first, then its past, then the days after a later extension), folded into one digest.
// The digest was taken from the history as it stored every close and gap whole; however the
// history keeps its days, it must serve those values to the bit.
uint64_t HistoryDigest(SimHistory& h, const SimUniverse& universe, int32_t today, int32_t later) {
  uint64_t d = 1469598103934665603ull;
  auto mix = [&d](uint64_t v) {
    for (int i = 0; i < 8; ++i) d = (d ^ ((v >> (8 * i)) & 0xff)) * 1099511628211ull;
  };
  auto mixDouble = [&mix](double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    mix(bits);
  };
  auto mixBars = [&](const std::vector<QuoteBar>& bars) {
    mix(bars.size());
    for (const QuoteBar& b : bars) {
      mix(static_cast<uint64_t>(b.date) << 32 | static_cast<uint32_t>(b.time));
      mix(static_cast<uint64_t>(static_cast<uint32_t>(b.open)) << 32 | static_cast<uint32_t>(b.high));
      mix(static_cast<uint64_t>(static_cast<uint32_t>(b.low)) << 32 | static_cast<uint32_t>(b.close));
      mixDouble(b.volume);
      mixDouble(b.amount);
      mix(static_cast<uint32_t>(b.openInterest));
    }
  };
  auto mixDay = [&](int sym, int32_t dn) {
    int32_t upper = 0, lower = 0;
    h.Limits(sym, dn, &upper, &lower);
    mix(static_cast<uint64_t>(static_cast<uint32_t>(h.Close(sym, dn))) << 32 |
        static_cast<uint32_t>(h.Reference(sym, dn)));
    mix(static_cast<uint64_t>(static_cast<uint32_t>(upper)) << 32 | static_cast<uint32_t>(lower));
    mixDouble(h.Gap(sym, dn));
    mix(static_cast<uint32_t>(h.Open(sym, dn)));
    mix(static_cast<uint32_t>(h.OpenInterest(sym, dn)));
  };
  // The alert keys never trade: what they serve is no history kept.
  auto kept = [](const SimSymbolDef& s) { return s.info.symbolType != QUOTE_TYPE_ALERT; };
  for (const SimSymbolDef& s : universe.Symbols())
    if (kept(s)) mixDay(s.info.index, today);
  for (const SimSymbolDef& s : universe.Symbols()) {
    if (!kept(s)) continue;
    const int sym = s.info.index;
    for (int32_t dn = h.FirstDays(); dn < today; dn = SimNextTradingDay(dn)) mixDay(sym, dn);
    std::vector<QuoteBar> bars;
    h.DayBars(sym, h.FirstDays(), today, bars);
    mixBars(bars);
    for (int32_t dn = SimPrevTradingDay(today), k = 0; k < 3; dn = SimPrevTradingDay(dn), ++k) {
      bars.clear();
      h.MinuteBars(sym, dn, bars);
      mixBars(bars);
    }
  }
  h.ExtendTo(later);
  for (const SimSymbolDef& s : universe.Symbols()) {
    const int sym = s.info.index;
    for (int32_t dn = SimPrevTradingDay(today); dn <= later; dn = SimNextTradingDay(dn)) mixDay(sym, dn);
    std::vector<QuoteBar> bars;
    h.DayBars(sym, SimPrevTradingDay(today), later, bars);
    mixBars(bars);
  }
  return d;
}

TEST(SimHistoryStorage, EveryCloseReadsBackAsItWasAdded) {
  // Each series: how its closes are drawn; they cross block edges, spread past two bytes in the
  // middle of a block and at its first day, and come back within them.
  struct Case {
    const char* what;
    std::function<int32_t(int)> close;
  };
  const Case cases[] = {
      {"a stock's small moves", [](int i) { return 58000 + (i * 37 % 11) * 50 - 250; }},
      {"an index's points (every block spread)", [](int i) { return 1700000 + i * 9000 - (i % 3) * 40000; }},
      {"a jump in the middle of a block", [](int i) { return i < 21 ? 1000 + i : 90000 + i; }},
      {"a jump on a block's first day", [](int i) { return i < 32 ? 500 : 200000; }},
      {"the differences at the edges", [](int i) { return i % 16 == 0 ? 0 : (i % 2 ? INT16_MAX : INT16_MIN); }},
      {"the extremes", [](int i) { return i % 2 ? INT32_MAX : INT32_MIN + 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimCloseSeries series;
    series.reserve(40);
    for (int i = 0; i < 75; ++i) {
      // A walk gives back its spare room, and a later day's walk adds to the series again.
      if (i == 40) series.Trim();
      if (i == 41) series.reserve(75);
      series.push_back(c.close(i));
      ASSERT_EQ(series.size(), static_cast<size_t>(i + 1));
      ASSERT_EQ(series[static_cast<size_t>(i)], c.close(i)) << i;
    }
    for (int i = 0; i < 75; ++i) ASSERT_EQ(series[static_cast<size_t>(i)], c.close(i)) << i;
  }
}

TEST(SimHistoryStorage, EveryValueServedIsTheOneOfTheHistoryKeptWhole) {
  const int32_t today = SimDaysFromDate(20241230), later = SimDaysFromDate(20250114);
  SimUniverse universe(today, SimUniverseOptions{});
  SimHistory history(universe, 7, today, 20);
  universe.AddOptionChain(history.Reference(universe.NearFuture(), today),
                          history.Reference(universe.NextFuture(), today));
  universe.AddEmerging();
  universe.AddHongKongIndices();
  universe.AddDealerQuoted();
  history.AddNewSymbols();
  // A second history whose first question is every symbol's first day: whatever the history
  // works out only when asked comes out the same whichever day is asked first.
  SimHistory pastFirst(universe, 7, today, 20);
  for (const SimSymbolDef& s : universe.Symbols()) EXPECT_EQ(pastFirst.Gap(s.info.index, pastFirst.FirstDays()),
                                                             history.Gap(s.info.index, history.FirstDays()));
  // A third walked where only one core may run it (a process pinned to a core): on one thread,
  // not split over several.
  std::unique_ptr<SimHistory> oneCore;
  std::thread([&] {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    int first = 0;
    while (!CPU_ISSET(first, &set)) ++first;
    CPU_ZERO(&set);
    CPU_SET(first, &set);
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof set, &set), 0);
    oneCore = std::make_unique<SimHistory>(universe, 7, today, 20);
  }).join();
  ASSERT_NE(oneCore, nullptr);
  constexpr uint64_t kKeptWhole = 10497827283534936932ull;  // 2025-01-01 is no trading day
  EXPECT_EQ(HistoryDigest(history, universe, today, later), kKeptWhole);
  EXPECT_EQ(HistoryDigest(pastFirst, universe, today, later), kKeptWhole);
  EXPECT_EQ(HistoryDigest(*oneCore, universe, today, later), kKeptWhole);
}

TEST(SimMarketLimits, PricesKeepToLaddersAndLimitsOverManySeeds) {
  for (uint64_t seed : {21u, 22u}) {
    SCOPED_TRACE(seed);
    const int32_t date = 20240610 + static_cast<int32_t>(seed % 4);
    SimManualClock clock(At(date, 7, 0));
    SimMarket market(Options(&clock, seed, 0.05));
    CheckingSink sink(market.Universe());
    for (int sym = 0; sym < market.Universe().Count(); ++sym) market.Subscribe(sym, true);
    market.SetSink(&sink);
    market.AdvanceTo(At(date, 29, 30));
    market.SetSink(nullptr);
    EXPECT_GT(sink.changes, 10000u);
    for (const std::string& p : sink.problems) ADD_FAILURE() << p;
  }
}

// ---- Seeds and days ------------------------------------------------------------------------------

uint64_t HashState(const SimMarket& m) {
  uint64_t h = 0;
  std::vector<QuoteTick> ticks;
  for (int sym = 0; sym < m.Universe().Count(); ++sym) {
    QuoteSnapshot q;
    m.GetSnapshot(sym, q);
    h = simtest::HashSnapshot(h, q);
    ticks.clear();
    m.GetTicks(sym, 0, ticks);
    m.GetOddTicks(sym, 0, ticks);
    for (const QuoteTick& t : ticks) h = simtest::HashTick(h, t);
  }
  return h;
}

TEST(SimMarketSeed, ASeedReproducesTheDayHoweverTheClockMoves) {
  constexpr int32_t kDate = 20240605;
  const int64_t start = At(kDate, 7, 0), end = At(kDate, 16, 30);
  struct Run {
    SimManualClock clock;
    SimMarket market;
    simtest::HashSink sink;
    Run(int64_t t, uint64_t seed) : clock(t), market(Options(&clock, seed, 0.1)) {
      for (int sym = 0; sym < market.Universe().Count(); ++sym) market.Subscribe(sym, true);
      market.SetSink(&sink);
    }
  };
  Run once(start, 5), steps(start, 5), other(start, 6);
  once.market.AdvanceTo(end);
  other.market.AdvanceTo(end);
  SimRandom r(1);
  for (int64_t t = start; t < end;) {
    t = std::min(end, t + 1 + static_cast<int64_t>(r.Exponential() * 40000));
    steps.market.AdvanceTo(t);
    steps.market.AdvanceTo(t - 5000);  // asking for the past changes nothing
  }
  EXPECT_GT(once.sink.changes, 10000u);
  EXPECT_EQ(once.sink.changes, steps.sink.changes);
  EXPECT_EQ(once.sink.hash, steps.sink.hash);
  EXPECT_EQ(HashState(once.market), HashState(steps.market));
  EXPECT_NE(HashState(once.market), HashState(other.market));
  // History is part of the day: the same bars for the same seed.
  std::vector<QuoteBar> a, b;
  const int sym = once.market.Find("2330.TW");
  once.market.GetHistory(sym, QUOTE_FREQ_DAY, 0, 500, a);
  steps.market.GetHistory(sym, QUOTE_FREQ_DAY, 0, 500, b);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(simtest::HashBar(0, a[i]), simtest::HashBar(0, b[i]));
}

// A start that leaves the replay to the market's thread: the references are there at once, and
// whatever asks the market after CatchUpInBackground sees the day played up to the clock.
TEST(SimMarketSeed, ADeferredCatchUpPlaysTheSameDay) {
  constexpr int32_t kDate = 20240605;
  const struct {
    int hour, minute;
  } times[] = {{7, 0}, {10, 57}, {13, 25}};
  for (const auto& t : times) {
    SimManualClock clock(At(kDate, t.hour, t.minute));
    SimMarket played(Options(&clock, 5, 0.1));
    SimMarketOptions o = Options(&clock, 5, 0.1);
    o.deferCatchUp = true;
    SimMarket deferred(o);
    const int sym = deferred.Find("2330.TW");
    QuoteSnapshot before, after;
    ASSERT_TRUE(deferred.GetSnapshot(sym, before));
    ASSERT_TRUE(played.GetSnapshot(sym, after));
    EXPECT_EQ(before.reference, after.reference) << t.hour;
    deferred.CatchUpInBackground();
    deferred.CatchUpInBackground();  // once only
    EXPECT_EQ(deferred.PlayedMs(), played.PlayedMs()) << t.hour;
    EXPECT_EQ(HashState(deferred), HashState(played)) << t.hour;
  }
}

// A background replay tells its end once, without the lock (the callback may call into the market);
// one cut short by Stop tells nothing and leaves the rest to the next advance, which ends on the
// same day as a replay at once, over a day's roll too (set up at 23:10, played the next morning).
TEST(SimMarketSeed, AReplayCutShortGoesOnAtTheNextAdvance) {
  constexpr int32_t kDate = 20240605, kNext = 20240606;
  const struct {
    int64_t from, to;
    bool stop;
  } cases[] = {
      {At(kDate, 10, 57), At(kDate, 10, 57), false}, {At(kDate, 10, 57), At(kDate, 10, 57), true},
      {At(kDate, 13, 25), At(kDate, 13, 25), true},  {At(kDate, 23, 10), At(kNext, 10, 57), false},
      {At(kDate, 23, 10), At(kNext, 10, 57), true},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.from) + (c.stop ? " stopped" : "");
    SimManualClock clock(c.from);
    SimMarket played(Options(&clock, 5, 0.1));
    played.AdvanceTo(c.to);
    SimMarketOptions o = Options(&clock, 5, 0.1);
    o.deferCatchUp = true;
    SimMarket deferred(o);
    clock.Set(c.to);
    std::mutex mu;
    std::condition_variable cv;
    int told = 0;
    int64_t toldAt = 0;
    deferred.CatchUpInBackground([&] {
      const int64_t at = deferred.PlayedMs();  // the lock is free again
      std::lock_guard<std::mutex> lk(mu);
      toldAt = at;
      ++told;
      cv.notify_all();
    });
    if (c.stop) {
      deferred.Stop();
      std::lock_guard<std::mutex> lk(mu);
      EXPECT_TRUE(told == 0 || toldAt == played.PlayedMs()) << what;
    } else {
      std::unique_lock<std::mutex> lk(mu);
      // (A day and a half played; under ThreadSanitizer on a loaded machine that takes over 30 s.)
      ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(180), [&] { return told > 0; })) << what;
      EXPECT_EQ(toldAt, played.PlayedMs()) << what;
    }
    deferred.AdvanceTo(c.to);
    EXPECT_EQ(deferred.PlayedMs(), played.PlayedMs()) << what;
    EXPECT_EQ(deferred.TradingDays(), played.TradingDays()) << what;
    EXPECT_EQ(HashState(deferred), HashState(played)) << what;
    std::lock_guard<std::mutex> lk(mu);
    EXPECT_LE(told, 1) << what;
  }
}

TEST(SimMarketDay, TheNextTradingDayStartsFromThePlayedClose) {
  constexpr int32_t kFriday = 20240607, kMonday = 20240610;
  SimManualClock clock(At(kFriday, 7, 0));
  SimMarket market(Options(&clock, 9, 0.05));
  CheckingSink sink(market.Universe());
  market.SetSink(&sink);
  market.AdvanceTo(At(kFriday, 23, 0));
  const std::vector<int> syms = {market.Find("2330.TW"), market.Find("TSE.TW"), market.Find("0005.hk")};
  std::vector<QuoteSnapshot> friday(syms.size());
  std::vector<QuoteBar> playedBars(syms.size());
  std::vector<std::vector<QuoteBar>> playedMinutes(syms.size());
  market.AdvanceTo(At(kFriday + 1, 6, 0));  // the night session is over; still Friday's day
  for (size_t i = 0; i < syms.size(); ++i) {
    market.GetSnapshot(syms[i], friday[i]);
    std::vector<QuoteBar> bars;
    market.GetHistory(syms[i], QUOTE_FREQ_DAY, 0, 1, bars);
    ASSERT_EQ(bars.size(), 1u);
    playedBars[i] = bars[0];
    market.GetHistory(syms[i], QUOTE_FREQ_MIN1, kFriday, 0, playedMinutes[i]);
    std::erase_if(playedMinutes[i], [](const QuoteBar& b) { return b.date != kFriday; });
  }
  // No new day over the weekend.
  market.AdvanceTo(At(kMonday, 6, 59, 59));
  EXPECT_EQ(market.TradingDays(), SimDaysFromDate(kFriday));
  size_t newDays = 0;
  for (const CheckingSink::Event& e : sink.events) newDays += e.event == QUOTE_EVENT_NEWDAY;
  EXPECT_EQ(newDays, 0u);
  market.AdvanceTo(At(kMonday, 7, 0));
  EXPECT_EQ(market.TradingDays(), SimDaysFromDate(kMonday));
  std::set<int> exchanges;
  for (const CheckingSink::Event& e : sink.events)
    if (e.event == QUOTE_EVENT_NEWDAY) {
      EXPECT_EQ(e.value, kMonday);
      exchanges.insert(e.exchId);
    }
  EXPECT_EQ(exchanges.size(), market.Universe().Exchanges().size());
  for (size_t i = 0; i < syms.size(); ++i) {
    SCOPED_TRACE(market.Universe().At(syms[i]).info.id);
    QuoteSnapshot monday;
    market.GetSnapshot(syms[i], monday);
    EXPECT_EQ(monday.reference, friday[i].last);
    EXPECT_EQ(monday.tradeDate, kMonday);
    EXPECT_EQ(monday.state, QUOTE_STATE_BEFORE);
    EXPECT_EQ(monday.tickCount, 0);
    EXPECT_GT(monday.seq, friday[i].seq);
    std::vector<QuoteBar> bars;
    market.GetHistory(syms[i], QUOTE_FREQ_DAY, 0, 1, bars);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(simtest::HashBar(0, bars[0]), simtest::HashBar(0, playedBars[i])) << "Friday as played";
    std::vector<QuoteBar> minutes;
    market.GetHistory(syms[i], QUOTE_FREQ_MIN1, kFriday, 0, minutes);
    std::erase_if(minutes, [](const QuoteBar& b) { return b.date != kFriday; });
    ASSERT_GT(minutes.size(), 100u);
    ASSERT_EQ(minutes.size(), playedMinutes[i].size());
    for (size_t k = 0; k < minutes.size(); ++k)
      ASSERT_EQ(simtest::HashBar(0, minutes[k]), simtest::HashBar(0, playedMinutes[i][k]));
  }
  // A jump over days plays only the last; the days skipped are in the history.
  market.AdvanceTo(At(kMonday + 3, 10, 0));
  EXPECT_EQ(market.TradingDays(), SimDaysFromDate(kMonday + 3));
  std::vector<QuoteBar> bars;
  market.GetHistory(syms[0], QUOTE_FREQ_DAY, 0, 4, bars);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[0].date, kFriday);
  EXPECT_EQ(bars[3].date, kMonday + 2);
  QuoteSnapshot thursday;
  market.GetSnapshot(syms[0], thursday);
  EXPECT_EQ(thursday.reference, bars[3].close);
  market.SetSink(nullptr);
  for (const std::string& p : sink.problems) ADD_FAILURE() << p;
}

// ---- The source's interface ----------------------------------------------------------------------

// The exchanges' holidays: on New Year's Day the market holds the last trading day's close, the
// near-ten-days history skips the holiday, and the index futures' expiry on a holiday moves to
// the next trading day.
TEST(SimMarketCalendar, HolidaysTradeNothingAndTheHistorySkipsThem) {
  {
    SimManualClock clock(At(20270101, 10, 0));
    SimMarket market(Options(&clock, 1, 0.1));
    market.AdvanceTo(At(20270101, 13, 0));
    const int sym = market.Find("2330.TW");
    QuoteSnapshot q;
    ASSERT_TRUE(market.GetSnapshot(sym, q));
    EXPECT_EQ(q.tradeDate, 20261231);
    EXPECT_EQ(q.state, QUOTE_STATE_CLOSED);
  }
  SimManualClock clock(At(20270112, 8, 0));
  SimMarket market(Options(&clock, 1, 0.1));
  std::vector<QuoteBar> days;
  ASSERT_TRUE(market.GetHistory(market.Find("2330.TW"), QUOTE_FREQ_DAY, 0, 10, days));
  std::vector<int32_t> dates;
  for (const QuoteBar& b : days) dates.push_back(b.date);
  EXPECT_EQ(dates, (std::vector<int32_t>{20261228, 20261229, 20261230, 20261231, 20270104, 20270105, 20270106,
                                         20270107, 20270108, 20270111}));
  // The week of New Year's Day has four days: its bar ends on the Thursday.
  std::vector<QuoteBar> weeks;
  ASSERT_TRUE(market.GetHistory(market.Find("2330.TW"), QUOTE_FREQ_WEEK, 0, 3, weeks));
  ASSERT_EQ(weeks.size(), 3u);
  EXPECT_EQ(weeks[0].date, 20261231);
  EXPECT_EQ(weeks[1].date, 20270108);
  {
    SimManualClock september(At(20270913, 8, 0));
    SimMarket before(Options(&september, 1, 0.1));
    EXPECT_EQ(before.Universe().At(before.Find("FITX*1.TF")).info.expiry, 20270916);  // not the mid-autumn festival
  }
}

TEST(SimMarketSource, TableAndRequests) {
  SimManualClock clock(At(20240603, 8, 0));
  SimMarketOptions o = Options(&clock, 1, 0.1);
  o.universe.extraStocks = 30;
  SimMarket market(o);
  std::vector<QuoteSymbolInfo> table;
  market.GetSymbols(table);
  int taiwan = 0, chain = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    ASSERT_EQ(table[i].index, static_cast<int>(i));
    taiwan += table[i].symbolType == QUOTE_TYPE_STOCK && table[i].id[0] != 'Z';
    chain += table[i].symbolType == QUOTE_TYPE_OPTIONS;
  }
  EXPECT_GE(taiwan, 200);
  EXPECT_EQ(chain, 2 * 2 * 21);
  const QuoteSymbolInfo& tsmc = table[static_cast<size_t>(market.Find("2330.TW"))];
  EXPECT_EQ(tsmc.name, "台積電");
  EXPECT_EQ(tsmc.lotSize, 1000);
  EXPECT_EQ(tsmc.exchId, QUOTE_EXCH_TSE);
  EXPECT_EQ(tsmc.industry, "24");
  EXPECT_EQ(tsmc.tradeTime[0], 9001330);
  EXPECT_EQ(tsmc.oddTradeTime[0], 9101330);
  EXPECT_EQ(tsmc.oddTradeTime[1], 13401430);
  const QuoteSymbolInfo& fut = table[static_cast<size_t>(market.Find("FITX*1.TF"))];
  EXPECT_EQ(fut.tradeTime[1], 15000500);
  EXPECT_EQ(fut.readId, "FITXF4.TF");  // June 2024
  EXPECT_EQ(fut.expiry, 20240619);
  EXPECT_GE(market.Find("Z0030.TW"), 0);
  EXPECT_GE(market.Find("000001.SH"), 0);
  EXPECT_EQ(table[static_cast<size_t>(market.Find("0005.hk"))].lotSize, 400);
  // The tracker fund the simulated brokerage's Hong Kong books hold trades here too, in its lots.
  ASSERT_GE(market.Find("2800.hk"), 0);
  const QuoteSymbolInfo& tracker = table[static_cast<size_t>(market.Find("2800.hk"))];
  EXPECT_EQ(tracker.lotSize, 500);
  EXPECT_EQ(tracker.currency, "HKD");
  EXPECT_EQ(tracker.exchId, QUOTE_EXCH_HK);
  std::vector<QuoteSpreadTable> spreads;
  market.GetSpreadTables(spreads);
  EXPECT_EQ(spreads[static_cast<size_t>(tsmc.spreadTable)].steps.back().below, INT32_MAX);
  // The chain's strikes sit around the future's reference.
  QuoteSnapshot f;
  market.GetSnapshot(fut.index, f);
  std::vector<QuoteGroupInfo> groups;
  market.GetGroups(groups);
  const auto near = std::find_if(groups.begin(), groups.end(), [](const QuoteGroupInfo& g) { return g.id == "TXO202406"; });
  ASSERT_NE(near, groups.end());
  ASSERT_EQ(near->members.size(), 42u);
  const int32_t lowStrike = table[static_cast<size_t>(near->members.front())].strike / 10;
  const int32_t highStrike = table[static_cast<size_t>(near->members.back())].strike / 10;
  EXPECT_LT(lowStrike, f.reference);
  EXPECT_GT(highStrike, f.reference);
  EXPECT_EQ(highStrike - lowStrike, 2000);
  // Requests out of the table fail the documented way.
  QuoteSnapshot q;
  std::vector<QuoteTick> ticks;
  std::vector<QuoteBar> bars;
  EXPECT_FALSE(market.GetSnapshot(-1, q));
  EXPECT_FALSE(market.GetSnapshot(static_cast<int>(table.size()), q));
  EXPECT_EQ(market.GetTicks(static_cast<int>(table.size()), 0, ticks), -1);
  EXPECT_EQ(market.GetOddTicks(-5, 0, ticks), -1);
  EXPECT_FALSE(market.GetHistory(-1, QUOTE_FREQ_DAY, 0, 10, bars));
  EXPECT_FALSE(market.GetHistory(0, static_cast<QuoteFreq>(99), 0, 10, bars));
  // History stops at an end date and takes the last `count` bars before it.
  ASSERT_TRUE(market.GetHistory(tsmc.index, QUOTE_FREQ_DAY, 20240517, 5, bars));
  ASSERT_EQ(bars.size(), 5u);
  EXPECT_EQ(bars.back().date, 20240517);
  EXPECT_EQ(bars.front().date, 20240513);
  ASSERT_TRUE(market.GetHistory(tsmc.index, QUOTE_FREQ_DAY, 0, 0, bars));
  EXPECT_GT(bars.size(), 2500u) << "ten years of history";
  EXPECT_EQ(bars.front().date, 20140102);
  EXPECT_EQ(bars.back().date, 20240531) << "today is not in the history before the close";
  int32_t date = 0, sec = 0;
  market.GetClock(&date, &sec);
  EXPECT_EQ(date, 20240603);
  EXPECT_EQ(sec, 8 * 3600);
}

// The funds' creation baskets and the indices' constituents, each also a basket group of its
// own symbol.
// The markets are groups of one symbol each, the market's own, in board order and then the
// futures' near months; no stock and no far month is a market.
TEST(SimMarketSource, EachMarketIsAGroupOfItsOwnSymbol) {
  SimManualClock clock(At(20240603, 8, 0));
  SimMarket market(Options(&clock, 1, 1));
  std::vector<QuoteGroupInfo> groups;
  market.GetGroups(groups);
  std::vector<std::string> ids;
  for (const QuoteGroupInfo& g : groups) {
    if (g.type != kSimMarketGroupType) continue;
    SCOPED_TRACE(g.id);
    ASSERT_EQ(g.members.size(), 1u);
    EXPECT_EQ(g.members[0], market.Find(g.id));
    EXPECT_FALSE(g.name.empty());
    ids.push_back(g.id);
  }
  const std::vector<std::string> expected = {"TSE.TW", "OTC.TW", "DJEI.TE", "FITX*1.TF", "FIMTX*1.TF", "CDF*1.TF"};
  EXPECT_EQ(ids, expected);
}

TEST(SimMarketSource, BasketsListTheirMembersAndEachHasAGroup) {
  SimManualClock clock(At(20240603, 8, 0));
  SimMarket market(Options(&clock, 1, 1));
  std::vector<QuoteSymbolInfo> table;
  market.GetSymbols(table);
  struct Case {
    const char* basket;
    size_t size;
    const char* holds;  // a member it must hold
  } cases[] = {{"0050.TW", 50, "2330.TW"}, {"006208.TW", 50, "2330.TW"}, {"0052.TW", 30, "2454.TW"},
               {"0056.TW", 50, nullptr},  {"00929.TW", 40, nullptr},    {"TSE.TW", 0, "2330.TW"},
               {"HSI.hk", 0, "0005.hk"}};
  std::vector<QuoteGroupInfo> groups;
  market.GetGroups(groups);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basket);
    const int sym = market.Find(c.basket);
    ASSERT_GE(sym, 0);
    std::vector<int> members;
    ASSERT_TRUE(market.GetBasket(sym, members));
    if (c.size) {
      EXPECT_EQ(members.size(), c.size);
    }
    EXPECT_FALSE(members.empty());
    std::set<int> distinct(members.begin(), members.end());
    EXPECT_EQ(distinct.size(), members.size());
    for (int m : members) {
      ASSERT_GE(m, 0);
      const QuoteSymbolInfo& info = table[static_cast<size_t>(m)];
      EXPECT_TRUE(info.symbolType == QUOTE_TYPE_STOCK || info.symbolType == QUOTE_TYPE_HKSTOCK) << info.id;
      if (table[static_cast<size_t>(sym)].symbolType == QUOTE_TYPE_STOCK) {
        EXPECT_EQ(info.exchId, QUOTE_EXCH_TSE) << info.id;
        EXPECT_EQ(info.subType, QUOTE_SUB_COMMON) << info.id;
      }
    }
    if (c.holds) {
      EXPECT_EQ(distinct.count(market.Find(c.holds)), 1u);
    }
    // A fund's extended attribute 12 names its largest members in order, as many as the quote
    // library's record holds.
    const auto attr = table[static_cast<size_t>(sym)].extAttrs.find(12);
    if (table[static_cast<size_t>(sym)].symbolType == QUOTE_TYPE_STOCK) {
      ASSERT_NE(attr, table[static_cast<size_t>(sym)].extAttrs.end());
      ASSERT_EQ(attr->second.rfind("V1=", 0), 0u);
      EXPECT_LE(attr->second.size(), 127u);
      std::vector<std::string> named;
      std::stringstream parts(attr->second.substr(3));
      for (std::string id; std::getline(parts, id, ',');) named.push_back(id);
      ASSERT_GE(named.size(), 10u);
      for (size_t i = 0; i < named.size(); ++i) EXPECT_EQ(named[i], table[static_cast<size_t>(members[i])].id);
    } else {
      EXPECT_EQ(attr, table[static_cast<size_t>(sym)].extAttrs.end());
    }
    const auto g = std::find_if(groups.begin(), groups.end(),
                                [&](const QuoteGroupInfo& x) { return x.type == 5 && x.id == c.basket; });
    ASSERT_NE(g, groups.end());
    EXPECT_EQ(g->members, std::vector<int>{sym});
    EXPECT_EQ(g->name, table[static_cast<size_t>(sym)].name);
  }
  // 0050 holds the fifty largest listed companies, largest first: a listed stock it leaves out
  // is worth no more than its smallest member.
  std::vector<int> fifty;
  market.GetBasket(market.Find("0050.TW"), fifty);
  const SimUniverse& u = market.Universe();
  auto worth = [&](int sym) { return u.At(sym).weight * u.At(sym).base; };
  for (size_t i = 1; i < fifty.size(); ++i) EXPECT_GE(worth(fifty[i - 1]), worth(fifty[i]));
  for (const SimSymbolDef& d : u.Symbols()) {
    if (d.kind == SIM_KIND_STOCK && d.info.exchId == QUOTE_EXCH_TSE && d.info.id[0] != 'Z' &&
        std::find(fifty.begin(), fifty.end(), d.info.index) == fifty.end()) {
      EXPECT_LE(worth(d.info.index), worth(fifty.back())) << d.info.id;
    }
  }
  // Plain stocks, futures and the China indices are no baskets; neither is an index out of the table.
  std::vector<int> none{7};
  for (const char* id : {"2330.TW", "FITX*1.TF", "000001.SH"}) {
    EXPECT_FALSE(market.GetBasket(market.Find(id), none)) << id;
    EXPECT_TRUE(none.empty()) << id;
  }
  EXPECT_FALSE(market.GetBasket(-1, none));
  EXPECT_FALSE(market.GetBasket(static_cast<int>(table.size()), none));
  // Another market of the same seed draws the same baskets.
  SimMarket again(Options(&clock, 1, 1));
  std::vector<int> a, b;
  market.GetBasket(market.Find("00878.TW"), a);
  again.GetBasket(again.Find("00878.TW"), b);
  EXPECT_EQ(a, b);
}

TEST(SimMarketSource, RelatedListsNameFundsDerivativesAndBaskets) {
  SimManualClock clock(At(20240603, 8, 0));
  SimMarket market(Options(&clock, 1, 1));
  auto list = [&](const char* id, int type) {
    std::vector<QuoteDBRecord> recs;
    EXPECT_TRUE(market.GetDBRecords(market.Find(id), type, recs)) << id;
    EXPECT_LE(recs.size(), 1u);
    return recs.empty() || recs[0].texts.empty() ? std::string() : recs[0].texts[0];
  };
  // A stock's list 37: the funds holding it first, then its warrants and futures.
  const std::string funds = list("2330.TW", 37);
  EXPECT_EQ(0u, funds.find("0050.TW,")) << funds;
  EXPECT_NE(std::string::npos, funds.find("006208.TW")) << funds;
  EXPECT_NE(std::string::npos, funds.find(",03001P.TW,03002P.TW,03003P.TW,CDF*1.TF")) << funds;
  EXPECT_EQ(std::string::npos, funds.find("0056.TW")) << funds;
  // A fund's lists are its basket; a warrant's list 38 its underlying and the underlying's other
  // derivatives; a stock's list 38 its own derivatives.
  std::vector<int> basket;
  ASSERT_TRUE(market.GetBasket(market.Find("0050.TW"), basket));
  std::string joined;
  for (int m : basket) joined += (joined.empty() ? "" : ",") + market.Universe().At(m).info.id;
  EXPECT_EQ(joined, list("0050.TW", 37));
  EXPECT_EQ(joined, list("0050.TW", 38));
  EXPECT_EQ("2330.TW,03001P.TW,03003P.TW,CDF*1.TF", list("03002P.TW", 38));
  EXPECT_EQ("03001P.TW,03002P.TW,03003P.TW,CDF*1.TF", list("2330.TW", 38));
  // The related futures the quote library's relation 7 reads: a stock's is its stock future, the
  // market index's the index futures, each future's its spot.
  const auto related = [&](const char* id) { return market.Universe().At(market.Find(id)).info.relatedId; };
  EXPECT_EQ("2330.TW", related("CDF*1.TF"));
  EXPECT_EQ("FITX*1.TF", related("TSE.TW"));
  EXPECT_EQ("TSE.TW", related("FITX*1.TF"));
  // The market index's extended attribute 17 links it to its near-month futures.
  const auto& indexAttrs = market.Universe().At(market.Find("TSE.TW")).info.extAttrs;
  ASSERT_EQ(1u, indexAttrs.count(17));
  EXPECT_EQ("V1=FITX*1.TF", indexAttrs.at(17));
  // The relations (type 35): entry "1" the derivatives, entry "2" the underlying or, for a
  // symbol on none, the other symbols of its industry and symbol type, in table order.
  auto relations = [&](const char* id) {
    std::vector<QuoteDBRecord> recs;
    EXPECT_TRUE(market.GetDBRecords(market.Find(id), 35, recs)) << id;
    std::vector<std::string> out;
    for (const QuoteDBRecord& r : recs) out.push_back(r.texts.front() + ":" + r.texts.back());
    return out;
  };
  auto members = [&](const char* id) {
    const SimSymbolDef& me = market.Universe().At(market.Find(id));
    std::string out;
    for (const SimSymbolDef& d : market.Universe().Symbols())
      if (d.kind == me.kind && d.info.industry == me.info.industry && d.info.id != me.info.id)
        out += (out.empty() ? "" : ",") + d.info.id;
    return out;
  };
  ASSERT_FALSE(members("2330.TW").empty());
  EXPECT_EQ(std::string::npos, members("2330.TW").find("2330.TW"));
  EXPECT_EQ((std::vector<std::string>{"1:03001P.TW,03002P.TW,03003P.TW,CDF*1.TF", "2:" + members("2330.TW")}),
            relations("2330.TW"));
  EXPECT_EQ((std::vector<std::string>{"2:2330.TW"}), relations("03002P.TW"));
  EXPECT_EQ((std::vector<std::string>{"2:" + members("2317.TW")}), relations("2317.TW"));
  EXPECT_EQ(relations("2330.TW").back().find("2317.TW") != std::string::npos,
            market.Universe().At(market.Find("2317.TW")).info.industry ==
                market.Universe().At(market.Find("2330.TW")).info.industry);
  // Nothing related: no record; other types and symbols outside the table: none either.
  EXPECT_EQ("", list("000001.SH", 38));
  std::vector<QuoteDBRecord> recs;
  EXPECT_FALSE(market.GetDBRecords(-1, 37, recs));
  EXPECT_FALSE(market.GetDBRecords(market.Find("2330.TW"), 36, recs));
}

// The price-volume sessions (database types 1 and 9): the minutes' volumes at their closes, a
// record a price from the lowest; type 9 takes today in once the day is closed, and the records'
// date tells which day they reach.
TEST(SimMarketSource, PriceVolumeSessionsOfTheHistoryAndOfTheClosedDay) {
  SimManualClock clock(At(20240603, 8, 0));
  SimMarket market(Options(&clock, 1, 1));
  const int sym = market.Find("2330.TW");
  auto read = [&](int type, int32_t* date, int64_t* total) {
    std::vector<QuoteDBRecord> recs;
    EXPECT_TRUE(market.GetDBRecords(sym, type, recs));
    *date = recs.empty() ? 0 : recs[0].date;
    *total = 0;
    double last = -1;
    for (const QuoteDBRecord& r : recs) {
      EXPECT_EQ(2u, r.texts.size());
      EXPECT_EQ(*date, r.date);
      const double price = std::atof(r.texts[0].c_str());
      EXPECT_GT(price, last) << "lowest price first, each price once";
      last = price;
      *total += std::atoll(r.texts[1].c_str());
    }
    return recs.size();
  };
  std::vector<QuoteBar> bars;
  ASSERT_TRUE(market.GetHistory(sym, QUOTE_FREQ_MIN1, 20240531, 400 * 300, bars));
  int64_t minutes = 0;
  for (const QuoteBar& b : bars) minutes += b.close > 0 && b.close != QUOTE_NOVALUE ? b.volume : 0;
  int32_t date1 = 0, date9 = 0;
  int64_t total1 = 0, total9 = 0;
  ASSERT_GT(read(1, &date1, &total1), 0u);
  read(9, &date9, &total9);
  EXPECT_EQ(20240531, date1);
  EXPECT_EQ(20240531, date9) << "before the close the day is not in it";
  EXPECT_EQ(minutes, total1);
  EXPECT_EQ(total1, total9);
  market.AdvanceTo(At(20240603, 14, 0));
  read(1, &date1, &total1);
  read(9, &date9, &total9);
  EXPECT_EQ(20240531, date1);
  EXPECT_EQ(20240603, date9);
  QuoteSnapshot q;
  ASSERT_TRUE(market.GetSnapshot(sym, q));
  EXPECT_EQ(total1 + q.totalVolume, total9) << "the closed day's deals added";
}

TEST(SimMarketSource, PushesOnlyWhatIsSubscribedUntilTheSinkLetsGo) {
  SimManualClock clock(At(20240603, 8, 59));
  SimMarket market(Options(&clock, 1, 1));
  struct Counting : simtest::HashSink {
    std::map<int, int> bySym;
    void OnQuoteChange(const QuoteChange& c) override {
      HashSink::OnQuoteChange(c);
      ++bySym[c.sym];
    }
  } sink;
  const int a = market.Find("2330.TW"), b = market.Find("2317.TW");
  market.Subscribe(a, true);
  market.Subscribe(b, true);
  market.SetSink(&sink);
  market.AdvanceTo(At(20240603, 9, 10));
  EXPECT_EQ(sink.bySym.size(), 2u);
  EXPECT_GT(sink.bySym[a], 100);
  EXPECT_GT(sink.bySym[b], 10);
  market.Subscribe(b, false);
  const int before = sink.bySym[b];
  market.AdvanceTo(At(20240603, 9, 20));
  EXPECT_EQ(sink.bySym[b], before);
  market.SetSink(nullptr);
  const size_t changes = sink.changes;
  market.AdvanceTo(At(20240603, 9, 30));
  EXPECT_EQ(sink.changes, changes);
}

TEST(SimMarketSource, UpdatesPerSecondSetsEverySymbolsPace) {
  SimManualClock clock(At(20240603, 8, 59));
  SimMarketOptions o = Options(&clock, 1, 1);
  o.universe.updatesPerSecond = 10;
  o.universe.extraStocks = 20;
  SimMarket market(o);
  simtest::HashSink sink;
  std::vector<int> syms = {market.Find("Z0007.TW"), market.Find("1314.TW"), market.Find("FITX*2.TF")};
  for (int s : syms) market.Subscribe(s, true);
  market.SetSink(&sink);
  market.AdvanceTo(At(20240603, 9, 0) - 1);
  const size_t preOpen = sink.changes;
  market.AdvanceTo(At(20240603, 9, 0, 20) - 1);
  market.SetSink(nullptr);
  sink.changes -= preOpen;
  EXPECT_GT(sink.changes, syms.size() * 150);  // 200 expected per symbol
  EXPECT_LT(sink.changes, syms.size() * 250);
}

TEST(SimMarketSource, RunsOnItsOwnThreadUntilStopped) {
  SimManualClock clock(At(20240603, 9, 0));
  SimMarket market(Options(&clock, 1, 0.1));
  CheckingSink sink(market.Universe());
  market.SetSink(&sink);
  ASSERT_TRUE(market.Start(1));
  EXPECT_FALSE(market.Start(1));
  const int64_t target = At(20240603, 9, 5);
  clock.Set(target);
  // Readers on another thread meanwhile see whole snapshots and series.
  const int sym = market.Find("2330.TW");
  std::vector<QuoteTick> ticks;
  std::vector<QuoteBar> bars;
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20); std::chrono::steady_clock::now() < end && market.PlayedMs() < target;) {
    QuoteSnapshot q;
    ASSERT_TRUE(market.GetSnapshot(sym, q));
    ticks.clear();
    const int n = market.GetTicks(sym, 0, ticks);
    ASSERT_EQ(static_cast<size_t>(n), ticks.size());
    ASSERT_TRUE(market.GetHistory(sym, QUOTE_FREQ_DAY, 0, 5, bars));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(market.PlayedMs(), target);
  market.Stop();
  // Live from the market's thread while it ran, stopped when it stopped, nothing between.
  std::vector<int32_t> status;
  for (const CheckingSink::Event& e : sink.events)
    if (e.event == QUOTE_EVENT_STATUS) status.push_back(e.value);
  EXPECT_EQ(status, (std::vector<int32_t>{1, 0}));
  market.SetSink(nullptr);
  clock.Set(target + 60000);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(market.PlayedMs(), target) << "a stopped market stays where it was";
}

// The market clock a whole run can be set to: a time today or on a given date, and what is not one.
TEST(SimMarketClock, ParsesAMarketTimeOfTodayOrOfADate) {
  const struct {
    const char* text;
    bool ok;
    int64_t at;
  } cases[] = {
      {"08:55", true, At(20240603, 8, 55)},
      {"13:25:30", true, At(20240603, 13, 25) + 30000},
      {"20241231 15:00", true, At(20241231, 15, 0)},
      {"00:00", true, At(20240603, 0, 0)},
      {"23:59:59", true, At(20240603, 23, 59) + 59000},
      {"24:00", false, 0},
      {"10:60", false, 0},
      {"9:30", false, 0},
      {"10:30:", false, 0},
      {"10.30", false, 0},
      {"20240230 10:30", false, 0},
      {"2024060 10:30", false, 0},
      {"20240603T10:30", false, 0},
      {"20240603 ", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    int64_t at = -1;
    EXPECT_EQ(SimParseMarketClock(c.text, 20240603, &at), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(at, c.at) << c.text;
    }
  }
}

// The clock a real-time market runs on follows GOX_MARKET_CLOCK from the process's first reading
// on; a bad value leaves the machine's clock and says why. Each case runs in a fresh process,
// since the setting is read once.
TEST(SimMarketClock, TheEnvironmentSetsTheWallClockOfAProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("GOX_MARKET_CLOCK", "20240603 10:30", 1);
        SimRealClock clock;
        const int64_t first = clock.NowMs();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int64_t later = SimWallNowMs();
        // The wall clock runs on from the set time; a machine clock being slewed by its time
        // service may count a few milliseconds less than the sleep did.
        const bool ok = *SimMarketClockError() == 0 && first >= At(20240603, 10, 30) &&
                        first < At(20240603, 10, 31) && later >= first + 40;
        // The child's output is all a failure shows: say what was read.
        if (!ok) std::fprintf(stderr, "error '%s' first %lld later %lld\n", SimMarketClockError(),
                              static_cast<long long>(first), static_cast<long long>(later));
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        setenv("GOX_MARKET_CLOCK", "25:00", 1);
        const int64_t machine =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count() +
            SIM_UTC_OFFSET_MS;
        const int64_t wall = SimWallNowMs();
        const bool ok = *SimMarketClockError() != 0 && wall >= machine && wall < machine + 60000;
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

// An index is its members' weighted sum, and its members' deals stay on the side of the spread
// their price leans to: the index moves as its members do, not up and down their bid-ask
// bounce (one tick of TSE.TW's heaviest member is some 40 points). Measured between the
// publications of the continuous session: a bounce shows as steps that undo the step before.
TEST_F(PlayedDay, AnIndexMovesWithItsMembersWithoutABidAskBounce) {
  for (const char* id : {"TSE.TW", "OTC.TW"}) {
    std::vector<double> moves;
    int32_t prev = NV;
    for (const QuoteTick& t : Ticks(Sym(id))) {
      if (t.time < 9 * 3600 + 300 || t.time > 13 * 3600 + 1500) continue;
      if (prev != NV) moves.push_back(static_cast<double>(t.price - prev));
      prev = t.price;
    }
    ASSERT_GT(moves.size(), 2000u) << id;
    double sq = 0, lag = 0;
    for (size_t i = 0; i + 1 < moves.size(); ++i) {
      sq += moves[i] * moves[i];
      lag += moves[i] * moves[i + 1];
    }
    ASSERT_GT(sq, 0) << id;
    EXPECT_GT(lag / sq, -0.15) << id << ": each step undoes much of the one before";
    // A day's 1% spread over 3,000 steps is about 0.02% a step.
    EXPECT_LT(std::sqrt(sq / static_cast<double>(moves.size())) / prev, 0.0006) << id;
  }
}

// The options close at the end of their night session (05:00 of the next day): with a delayed
// close their closing call goes on in the delayed state until it ends.
TEST(SimMarketDay, AnOptionsCloseIsDelayedAtTheEndOfTheNight) {
  struct Case {
    int minute;  // minutes after 05:00 of the next day
    int8_t state;
  } cases[] = {{1, QUOTE_STATE_CLOSEDELAY}, {11, QUOTE_STATE_CLOSED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minute);
    SimManualClock clock(At(20240603, 8, 0));
    SimMarketOptions options = Options(&clock, 1, 0.1);
    options.closeDelaySeconds = 600;
    SimMarket market(options);
    int option = -1;
    for (const SimSymbolDef& d : market.Universe().Symbols())
      if (d.kind == SIM_KIND_OPTION && option < 0) option = d.info.index;
    ASSERT_GE(option, 0);
    market.AdvanceTo(At(20240603, 29, c.minute));
    QuoteSnapshot q;
    ASSERT_TRUE(market.GetSnapshot(option, q));
    EXPECT_EQ(c.state, q.state);
  }
}

// With a delayed close set, the closing call of a stock goes on past the
// close in the delayed state, and the close comes that much later; an index closes on time.
// Without it, every symbol is closed a minute after the close.
TEST(SimMarketDay, ADelayedCloseHoldsTheClosingCallInItsOwnState) {
  struct Case {
    int delay;
    int minute;  // minutes after 13:00
    int8_t stock, index;
  } cases[] = {
      {0, 31, QUOTE_STATE_CLOSED, QUOTE_STATE_CLOSED},
      {300, 29, QUOTE_STATE_OPEN, QUOTE_STATE_OPEN},
      {300, 31, QUOTE_STATE_CLOSEDELAY, QUOTE_STATE_CLOSED},
      {300, 36, QUOTE_STATE_CLOSED, QUOTE_STATE_CLOSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delay << "s, 13:" << c.minute);
    SimManualClock clock(At(20240603, 8, 0));
    SimMarketOptions options = Options(&clock, 1, 0.1);
    options.closeDelaySeconds = c.delay;
    SimMarket market(options);
    market.AdvanceTo(At(20240603, 13, c.minute));
    QuoteSnapshot q;
    ASSERT_TRUE(market.GetSnapshot(market.Find("2330.TW"), q));
    EXPECT_EQ(c.stock, q.state);
    ASSERT_TRUE(market.GetSnapshot(market.Find("TSE.TW"), q));
    EXPECT_EQ(c.index, q.state);
  }
}
