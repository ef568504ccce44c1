// The simulated quote server's ranked lists against the rule each list id names, worked out
// directly from the market's own snapshots and withdrawals on seeded days at several hours.
#include "sim/market/SimRankLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "sim/market/SimMarket.h"
#include "sim/market/sim_market_testutil.h"

namespace {

using simtest::At;
constexpr int32_t NV = QUOTE_NOVALUE;
constexpr int32_t kDay = 20240603;

SimMarketOptions Options(ISimClock* clock, uint64_t seed) {
  SimMarketOptions o;
  o.seed = seed;
  o.clock = clock;
  o.minuteDays = 1;
  o.universe.activityScale = 1.0;
  return o;
}

std::vector<QuoteSymbolInfo> Shares(const SimMarket& m, int exch) {
  std::vector<QuoteSymbolInfo> all, out;
  m.GetSymbols(all);
  for (const QuoteSymbolInfo& s : all)
    if (s.symbolType == QUOTE_TYPE_CNSTOCK && s.exchId == exch) out.push_back(s);
  return out;
}

// Larger figures first, figures without a value below every value, then the code.
bool Stands(int32_t va, const std::string& ca, int32_t vb, const std::string& cb) {
  if ((va == NV) != (vb == NV)) return va != NV;
  if (va != NV && va != vb) return va > vb;
  return ca < cb;
}

std::string Hms(int32_t t) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
  return b;
}

// The industries' list: every industry of the exchange once, its figure the rounded mean of its
// traded members' changes (hundredths of a percent), the members contiguous in table 28 in the
// order of their own changes, adjacent rows standing as the rule says.
void CheckIndustries(const SimMarket& m, int exch, const QuoteRankList& list) {
  std::map<std::string, std::map<std::string, int32_t>> want;  // industry -> member -> change
  for (const QuoteSymbolInfo& s : Shares(m, exch)) {
    QuoteSnapshot q;
    ASSERT_TRUE(m.GetSnapshot(s.index, q));
    const double change = q.last == NV ? NAN : (static_cast<double>(q.last) - q.reference) / q.reference * 10000.0;
    want[sim_rank::IndustryOf(s.id).code][s.id] = std::isnan(change) ? NV : static_cast<int32_t>(std::llround(change));
  }
  ASSERT_EQ(want.size(), list.rows.size());
  size_t p = 0;
  for (size_t i = 0; i < list.rows.size(); ++i) {
    const QuoteRankRow& r = list.rows[i];
    ASSERT_TRUE(want.count(r.code)) << r.code;
    const auto& members = want[r.code];
    double sum = 0;
    int traded = 0;
    for (const auto& [id, c] : members)
      if (c != NV) sum += c, ++traded;
    EXPECT_EQ(traded ? static_cast<int32_t>(std::llround(sum / traded)) : NV, r.value) << r.code;
    ASSERT_EQ(static_cast<int32_t>(members.size()), r.members) << r.code;
    if (i > 0) {
      EXPECT_TRUE(Stands(list.rows[i - 1].value, list.rows[i - 1].code, r.value, r.code)) << i;
    }
    for (size_t k = 0; k < members.size(); ++k, ++p) {
      ASSERT_LT(p, list.members.size());
      const QuoteRankRow& mr = list.members[p];
      ASSERT_TRUE(members.count(mr.code)) << r.code << " " << mr.code;
      EXPECT_EQ(members.at(mr.code), mr.value) << mr.code;
      if (k > 0) {
        EXPECT_TRUE(Stands(list.members[p - 1].value, list.members[p - 1].code, mr.value, mr.code)) << mr.code;
      }
    }
  }
  EXPECT_EQ(p, list.members.size());
}

// The withdrawals' lists: the ten largest withdrawn orders of the side, by volume, then stock,
// time and price.
void CheckCancels(const SimMarket& m, int exch, char side, const QuoteRankList& list) {
  std::vector<std::tuple<int32_t, std::string, int32_t, int32_t>> all;  // -volume, id, time, price
  for (const QuoteSymbolInfo& s : Shares(m, exch)) {
    std::vector<QuoteTick> cancels;
    m.GetCancelOrders(s.index, 0, cancels);
    for (const QuoteTick& t : cancels)
      if (t.side == side && t.volume > 0) all.emplace_back(-t.volume, s.id, t.time, t.price);
  }
  std::sort(all.begin(), all.end());
  all.resize(std::min<size_t>(all.size(), 10));
  ASSERT_EQ(all.size(), list.rows.size());
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& [v, id, time, price] = all[i];
    EXPECT_EQ(id, list.rows[i].code) << i;
    EXPECT_EQ(-v, list.rows[i].value) << i;
    EXPECT_EQ(Hms(time), list.rows[i].text) << i;
    EXPECT_EQ(price, list.rows[i].price) << i;
  }
}

// The accumulated cancels' lists: the ten stocks whose withdrawn orders of the side add up to
// the largest volume.
void CheckAccumulatedCancels(const SimMarket& m, int exch, char side, const QuoteRankList& list) {
  std::vector<std::pair<int64_t, std::string>> all;  // -total, id
  for (const QuoteSymbolInfo& s : Shares(m, exch)) {
    std::vector<QuoteTick> cancels;
    m.GetCancelOrders(s.index, 0, cancels);
    int64_t total = 0;
    for (const QuoteTick& t : cancels)
      if (t.side == side && t.volume > 0) total += t.volume;
    if (total > 0) all.emplace_back(-total, s.id);
  }
  std::sort(all.begin(), all.end());
  all.resize(std::min<size_t>(all.size(), 10));
  ASSERT_EQ(all.size(), list.rows.size());
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].second, list.rows[i].code) << i;
    EXPECT_EQ(-all[i].first, list.rows[i].value) << i;
  }
}

// The books' lists: the ten stocks of the largest five-level volume of the side, with the day's
// volume and the side's amount in thousands.
void CheckBooks(const SimMarket& m, int exch, bool bid, const QuoteRankList& list) {
  struct Want {
    int64_t volume;
    std::string id;
    int32_t total, amount;
  };
  std::vector<Want> all;
  for (const QuoteSymbolInfo& s : Shares(m, exch)) {
    QuoteSnapshot q;
    ASSERT_TRUE(m.GetSnapshot(s.index, q));
    int64_t v = 0;
    double amount = 0;
    bool any = false;
    for (int k = 0; k < 5; ++k) {
      const QuoteBookLevel& l = bid ? q.bids[k] : q.asks[k];
      if (l.price == NV || l.volume <= 0) continue;
      any = true;
      v += l.volume;
      amount += l.price / std::pow(10.0, s.decimalPt) * l.volume * s.lotSize;
    }
    all.push_back(Want{any ? v : -1, s.id, static_cast<int32_t>(q.totalVolume), any ? static_cast<int32_t>(std::llround(amount / 1000)) : NV});
  }
  std::sort(all.begin(), all.end(), [](const Want& a, const Want& b) {
    return a.volume != b.volume ? a.volume > b.volume : a.id < b.id;
  });
  all.resize(std::min<size_t>(all.size(), 10));
  ASSERT_EQ(all.size(), list.rows.size());
  for (size_t i = 0; i < all.size(); ++i) {
    const QuoteRankRow& r = list.rows[i];
    EXPECT_EQ(all[i].id, r.code) << i;
    EXPECT_EQ(all[i].volume < 0 ? NV : all[i].volume, r.count) << i;
    EXPECT_EQ(all[i].total, r.value) << i;
    EXPECT_EQ(all[i].amount, r.amount) << i;
    EXPECT_EQ(all[i].amount == NV ? NV : 1000, r.amountFactor) << i;
  }
}

}  // namespace

TEST(SimRankLists, EveryListIsItsRuleOverTheMarketAsItStands) {
  const int hours[][2] = {{9, 20}, {9, 45}, {10, 30}, {12, 0}, {14, 40}, {15, 30}};
  int withdrawn = 0, traded = 0, accumulated = 0;
  for (uint64_t seed : {1u, 7u, 23u}) {
    SimManualClock clock(At(kDay, 8, 0));
    SimMarket market(Options(&clock, seed));
    for (const auto& hm : hours) {
      market.AdvanceTo(At(kDay, hm[0], hm[1]));
      SCOPED_TRACE(testing::Message() << "seed " << seed << " at " << hm[0] << ":" << hm[1]);
      for (int exch : {QUOTE_EXCH_SH, QUOTE_EXCH_SZ}) {
        const std::vector<std::string> ids = sim_rank::ListIdsOf(exch);
        ASSERT_EQ(7u, ids.size());
        for (const std::string& id : ids) {
          QuoteRankList list;
          ASSERT_TRUE(market.GetRankList(id, list)) << id;
          int32_t date = 0, now = 0;
          market.GetClock(&date, &now);
          EXPECT_EQ(now, list.time);
          SCOPED_TRACE(id);
          if (id.starts_with("02")) {
            CheckIndustries(market, exch, list);
            for (const QuoteRankRow& r : list.rows) traded += r.value != NV;
          } else if (id.starts_with("03")) {
            CheckCancels(market, exch, id[3] == 'B' ? QUOTE_SIDE_BID : QUOTE_SIDE_ASK, list);
            withdrawn += static_cast<int>(list.rows.size());
          } else if (id.starts_with("04")) {
            CheckAccumulatedCancels(market, exch, id[3] == 'B' ? QUOTE_SIDE_BID : QUOTE_SIDE_ASK, list);
            accumulated += static_cast<int>(list.rows.size());
          } else {
            CheckBooks(market, exch, id[2] == 'A', list);
          }
        }
      }
    }
  }
  // The days are alive: industries moved and orders were withdrawn.
  EXPECT_GT(traded, 0);
  EXPECT_GT(withdrawn, 0);
  EXPECT_GT(accumulated, 0);
  SimManualClock clock(At(kDay, 10, 0));
  SimMarket market(Options(&clock, 1));
  QuoteRankList list;
  EXPECT_FALSE(market.GetRankList("02C.SH", list));
  EXPECT_FALSE(market.GetRankList("", list));
  EXPECT_TRUE(sim_rank::ListIdsOf(QUOTE_EXCH_TSE).empty());
}

namespace {
struct RankSink : IQuoteDataSink {
  std::multiset<std::string> told;
  void OnQuoteChange(const QuoteChange&) override {}
  void OnNews(const QuoteNews&) override {}
  void OnMarketEvent(int, int, int32_t) override {}
  void OnMessageEvent(int, const void*, int) override {}
  void OnRankListChange(const std::string& id) override { told.insert(id); }
};
}  // namespace

// A change of any A share tells its exchange's lists, whether or not anyone subscribed it; the
// market's other symbols tell none.
TEST(SimRankLists, AChangeOfAShareTellsItsExchangesLists) {
  SimManualClock clock(At(kDay, 10, 0));
  SimMarket market(Options(&clock, 5));
  RankSink sink;
  market.SetSink(&sink);
  market.AdvanceTo(At(kDay, 10, 5));
  market.SetSink(nullptr);
  std::set<std::string> all;
  for (int exch : {QUOTE_EXCH_SH, QUOTE_EXCH_SZ})
    for (const std::string& id : sim_rank::ListIdsOf(exch)) all.insert(id);
  ASSERT_FALSE(sink.told.empty());
  for (const std::string& id : all) EXPECT_GT(sink.told.count(id), 0u) << id;
  for (const std::string& id : sink.told) EXPECT_TRUE(all.count(id)) << id;
  // Each exchange's lists are told together, once per change.
  EXPECT_EQ(sink.told.count("02A.SH"), sink.told.count("01BB.SH"));
  EXPECT_EQ(sink.told.count("02B.SH"), sink.told.count("03BA.SH"));
}
