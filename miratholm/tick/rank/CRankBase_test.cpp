// The rank windows in a tick pane over the simulated market: their rankings equal a direct sort
// of the quote library's values, for either exchange, and an industry opens onto its members;
// the derivatives and comparison lists of a stock; the benchmark chart of a stock on its day.
#include "miratholm/tick/rank/CRankBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/text/LargeNumber.h"
#include "miratholm/tick/rank/CBenchMarkWnd.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "miratholm/tick/rank/TickRankTestRig.h"

namespace {

class RankTest : public tick_rank_test::Rig {
 protected:
  RankTest() : Rig(10 * 3600, 0.05, "tickrank", 900, 700) {}
  template <class W = CRankBase>
  W* Open(int kind) {
    return Rig::Open<W>(kind, "2330.TW");
  }
  // The field as a key of its own reads it from the quote library.
  static long Direct(const std::string& id, int field) {
    CStockKey k;
    if (!k.Setup(id.c_str(), 0, nullptr, "", 0, false)) return kRankNoValue;
    k.UpdateQuote();
    return k.GetField(field);
  }
  static int Exchange(const std::string& id) {
    CStockKey k;
    return k.Setup(id.c_str(), 0, nullptr, "", 0, false) ? k.GetExchID() : -1;
  }
};

}  // namespace

TEST_F(RankTest, IndustriesAndTheirMembersAreADirectSortOfEachExchangesChanges) {
  auto* rank = dynamic_cast<CTransIndustryRank*>(Open(kTickKindIndustryRank));
  ASSERT_NE(nullptr, rank);
  for (int exch : {0, 1}) {
    rank->SetExchangeIndex(exch);
    const auto& got = rank->GetIndustries();
    ASSERT_GE(got.size(), 2u) << exch;
    ASSERT_NE(kRankNoValue, got.front().value) << exch;  // the market has traded
    // The same industries by a plain sort of the values read afresh.
    struct Ind {
      std::string code;
      double mean;
      std::vector<std::pair<long, std::string>> members;
    };
    std::vector<Ind> want;
    for (const RankIndustry& g : got) {
      Ind ind{g.code, 0, {}};
      long long sum = 0;
      int n = 0;
      for (const RankEntry& m : g.members) {
        EXPECT_EQ(CExchSelWnd::ExchangeOf(exch), Exchange(m.symbol)) << m.symbol;
        const long v = Direct(m.symbol, 79);
        ind.members.push_back({v, m.symbol});
        if (v != kRankNoValue) sum += v, ++n;
      }
      ind.mean = n ? static_cast<double>(sum / n) : -1e18;
      std::sort(ind.members.begin(), ind.members.end(), [](const auto& a, const auto& b) {
        const long av = a.first == kRankNoValue ? LONG_MIN : a.first, bv = b.first == kRankNoValue ? LONG_MIN : b.first;
        return av != bv ? av > bv : a.second < b.second;
      });
      want.push_back(ind);
    }
    std::sort(want.begin(), want.end(), [](const Ind& a, const Ind& b) {
      return a.mean != b.mean ? a.mean > b.mean : a.code < b.code;
    });
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(want[i].code, got[i].code) << exch << " " << i;
      ASSERT_EQ(want[i].members.size(), got[i].members.size());
      for (size_t m = 0; m < got[i].members.size(); ++m) {
        EXPECT_EQ(want[i].members[m].second, got[i].members[m].symbol);
        EXPECT_EQ(want[i].members[m].first, got[i].members[m].value);
      }
    }
  }
}

TEST_F(RankTest, AnIndustryOpensUnderItselfAndClosesOnASecondClick) {
  auto* rank = dynamic_cast<CTransIndustryRank*>(Open(kTickKindIndustryRank));
  ASSERT_NE(nullptr, rank);
  const size_t industries = rank->GetIndustries().size();
  ASSERT_GE(industries, 3u);
  rank->OpenIndustry(2);
  const size_t members = rank->GetIndustries()[2].members.size();
  ASSERT_EQ(2, rank->GetOpenIndustry());
  const auto& rows = rank->GetRows(0);
  ASSERT_EQ(industries + 1 + members, rows.size());
  EXPECT_TRUE(rows[3].header);
  EXPECT_EQ(CString(rank->GetIndustries()[2].members[0].symbol.c_str()), rows[4].symbol);
  rank->OpenIndustry(1);  // another one closes the first
  EXPECT_EQ(1, rank->GetOpenIndustry());
  rank->OpenIndustry(1);
  EXPECT_EQ(-1, rank->GetOpenIndustry());
  EXPECT_EQ(industries, rank->GetRows(0).size());
}

TEST_F(RankTest, TotalOrderTablesAreTheTenLargestBidAndAskTotals) {
  auto* rank = dynamic_cast<CTotalOrderRank*>(Open(kTickKindTotalOrderRank));
  ASSERT_NE(nullptr, rank);
  for (int t = 0; t < 2; ++t) {
    const auto& ranked = rank->GetRanked(t);
    ASSERT_GE(ranked.size(), 10u);
    std::vector<std::pair<long, std::string>> want;
    for (const RankEntry& e : ranked) {
      long sum = 0;
      bool any = false;
      for (int level = 0; level < 5; ++level) {
        const long v = Direct(e.symbol, (t == 0 ? 22 : 32) + level);
        if (v != kRankNoValue && v > 0) sum += v, any = true;
      }
      want.push_back({any ? sum : LONG_MIN, e.symbol});
    }
    std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (size_t i = 0; i < ranked.size(); ++i) ASSERT_EQ(want[i].second, ranked[i].symbol) << t << " " << i;
    ASSERT_EQ(10u, rank->GetRows(t).size());
    EXPECT_EQ(CString(ranked[0].symbol.c_str()), rank->GetRows(t)[0].symbol);
  }
}

TEST_F(RankTest, TheDerivativesListOf2330ListsItsWarrantsAndFutures) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindDerived);
  ASSERT_NE(nullptr, list);
  int warrants = 0, futures = 0;
  for (const std::string& id : list->GetSymbols()) {
    CStockKey k;
    ASSERT_TRUE(k.Setup(id.c_str(), 0, nullptr, "", 0, false)) << id;
    CString under;
    k.GetFieldString(208, under);
    EXPECT_EQ(CString("2330.TW"), under) << id;
    warrants += k.GetSymbolType() == 1 && k.GetSubType() == 2;
    futures += k.GetSymbolType() == 6;
    EXPECT_NE(CString("--"), list->CellText(id, 48)) << id;  // subscribed and quoted
  }
  EXPECT_GE(warrants, 1);
  EXPECT_GE(futures, 1);
  // A header click on the last price sorts high to low, then low to high, then list order, by
  // the price in points: the list mixes decimal scales (warrants, futures, options).
  const auto order = list->GetSymbols();
  std::set<int> scales;
  auto prices = [&] {
    std::vector<std::pair<bool, double>> out;  // has a price, the price
    for (const std::string& id : list->GetShownSymbols()) {
      CStockKey k;
      k.Setup(id.c_str(), 0, nullptr, "", 0, false);
      k.UpdateQuote();
      const long v = k.GetField(48);
      scales.insert(k.GetDecimalPt());
      const bool has = v != kRankNoValue && v != 0;
      out.push_back({has, has ? static_cast<double>(v) / std::pow(10.0, k.GetDecimalPt()) : 0.0});
    }
    return out;
  };
  // Rows without a price stand below every price: last high to low, first low to high.
  auto inOrder = [](std::vector<std::pair<bool, double>> v, bool down) {
    if (down) std::reverse(v.begin(), v.end());
    return std::is_sorted(v.begin(), v.end());
  };
  // The sort waits for the bulk fill of every row.
  auto sortBy = [&](int column) {
    list->SortByColumn(column);
    for (int round = 0; round < 20000 && list->GetBulkFill(); ++round) Pump();
    EXPECT_EQ(0, list->GetBulkFill());
  };
  sortBy(1);
  EXPECT_TRUE(inOrder(prices(), true));
  EXPECT_GE(scales.size(), 2u);
  sortBy(1);
  EXPECT_TRUE(inOrder(prices(), false));
  sortBy(1);
  EXPECT_EQ(order, list->GetShownSymbols());
  // The kind column (121) sorts by the kind: warrants, futures, options.
  sortBy(4);
  std::vector<int> kinds;
  for (const std::string& id : list->GetShownSymbols()) {
    CStockKey k;
    k.Setup(id.c_str(), 0, nullptr, "", 0, false);
    kinds.push_back(k.GetSymbolType() == 6 ? 1 : k.GetSymbolType() == 9 ? 2 : 0);
  }
  EXPECT_TRUE(std::is_sorted(kinds.rbegin(), kinds.rend()));
}

// The sort order on generated rows: every adjacent pair stands as the rule says (a value below
// every value for a row without one, ties by symbol), for numbers and for texts.
TEST(TickListSortOrder, AdjacentRowsStandAsTheRuleSays) {
  std::mt19937 rng(48158);
  for (int round = 0; round < 4000; ++round) {
    const size_t n = rng() % 40;
    const bool byText = round % 5 == 0;
    const int dir = round % 2 ? 1 : -1;
    std::vector<TickListSortKey> keys(n);
    std::vector<std::string> symbols(n);
    for (size_t i = 0; i < n; ++i) {
      symbols[i] = "S" + std::to_string(rng() % 1000) + "_" + std::to_string(i);
      keys[i].has = rng() % 6 != 0;
      keys[i].value = static_cast<double>(static_cast<int>(rng() % 9) - 2) * (rng() % 2 ? 0.05 : 1180.0);
      keys[i].text = CString(std::string(1, static_cast<char>('a' + rng() % 4)).c_str());
    }
    const std::vector<int> order = TickListSortOrder(keys, symbols, byText, dir);
    ASSERT_EQ(n, order.size());
    std::vector<int> seen = order;
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(static_cast<int>(i), seen[i]);
    for (size_t p = 1; p < n; ++p) {
      const auto& a = keys[static_cast<size_t>(order[p - 1])];
      const auto& b = keys[static_cast<size_t>(order[p])];
      const std::string& sa = symbols[static_cast<size_t>(order[p - 1])];
      const std::string& sb = symbols[static_cast<size_t>(order[p])];
      bool before;
      if (a.has != b.has) {
        before = dir > 0 ? a.has : b.has;
      } else if (!a.has) {
        before = sa < sb;
      } else {
        const int c = byText ? std::strcmp(a.text.GetString(), b.text.GetString()) : (a.value < b.value ? -1 : a.value > b.value);
        before = c == 0 ? sa < sb : dir > 0 ? c > 0 : c < 0;
      }
      ASSERT_TRUE(before) << round << " at " << p;
    }
    EXPECT_EQ(order, TickListSortOrder(keys, symbols, byText, dir));
    std::vector<int> listOrder(n);
    for (size_t i = 0; i < n; ++i) listOrder[i] = static_cast<int>(i);
    EXPECT_EQ(listOrder, TickListSortOrder(keys, symbols, byText, 0));
  }
}

// The number a cell shows, on generated texts: decimals of every scale, signs, the unit words.
TEST(TickListShownValue, ReadsTheNumberOfTheText) {
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const int decimals = static_cast<int>(rng() % 5);
    const long long raw = static_cast<long long>(rng() % 2000000) - 1000000;
    const double v = static_cast<double>(raw) / std::pow(10.0, decimals);
    char buf[64];
    std::snprintf(buf, sizeof buf, i % 3 == 0 ? "%+.*f" : "%.*f", decimals, v);
    double got = -1;
    ASSERT_TRUE(TickListShownValue(CString(buf), &got)) << buf;
    ASSERT_NEAR(v, got, 1e-9 * (1 + std::fabs(v))) << buf;
  }
  double got = 0;
  EXPECT_FALSE(TickListShownValue(CString("--"), &got));
  EXPECT_FALSE(TickListShownValue(CString(""), &got));
  CString big, small;
  FormatLargeNumber(123456789.0, &big, FALSE);
  FormatLargeNumber(56789.0, &small, FALSE);
  ASSERT_TRUE(TickListShownValue(big, &got));
  EXPECT_NEAR(123456789.0, got, 1e6);
  ASSERT_TRUE(TickListShownValue(small, &got));
  EXPECT_NEAR(56789.0, got, 100);
}

TEST_F(RankTest, TheComparisonListHoldsTheOtherStocksOfTheIndustry) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare);
  ASSERT_NE(nullptr, list);
  ASSERT_FALSE(list->GetSymbols().empty());
  for (const std::string& id : list->GetSymbols()) {
    EXPECT_NE("2330.TW", id);
    CStockKey k;
    ASSERT_TRUE(k.Setup(id.c_str(), 0, nullptr, "", 0, false));
    EXPECT_EQ(1, k.GetSymbolType()) << id;
  }
}

TEST(TickListQuoteWindow, RowsAroundTheView) {
  const struct {
    int top, visible, count, start, end;
  } cases[] = {{0, 10, 40, 0, 30}, {15, 10, 40, 5, 35}, {30, 10, 40, 10, 40}, {0, 10, 25, 0, 25},
               {0, 4, 50, 0, 20},  {8, 4, 50, 4, 24}};
  for (const auto& c : cases) {
    int s = -1, e = -1;
    TickListQuoteWindow(c.top, c.visible, c.count, &s, &e);
    EXPECT_EQ(c.start, s) << c.top << "/" << c.count;
    EXPECT_EQ(c.end, e) << c.top << "/" << c.count;
  }
}

// The benchmark of a listed stock is the market's index, charted on the stock's own day: the
// axis opens at the stock's open, and every deal of the index lies inside the range, left to
// right along the axis.
TEST_F(RankTest, TheBenchmarkChartsTheIndexAlongTheStocksDay) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark);
  ASSERT_NE(nullptr, bench);
  bench->RedrawNow();
  Pump();
  EXPECT_EQ("TSE.TW", bench->GetBenchmarkID());
  CStockKey* index = bench->GetBenchmarkKey();
  ASSERT_NE(nullptr, index);
  CStockKey stock;
  ASSERT_TRUE(stock.Setup("2330.TW", 0, nullptr, "", 0, false));
  const int open = stock.GetTradeTime(0);
  EXPECT_EQ(open / 1000000 * 3600 + open / 10000 % 100 * 60, bench->GetSessions().start1);
  ASSERT_GT(bench->GetTop(), bench->GetBottom());
  const int n = index->GetTickCurrentIndex(1);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) {
    const long p = index->GetTickField(1, i, 48);
    EXPECT_LE(p, bench->GetTop());
    EXPECT_GE(p, bench->GetBottom());
  }
  const RECT plot = bench->GetPlotRect();
  const auto& pts = bench->GetLinePoints();
  ASSERT_GE(pts.size(), 2u);
  for (size_t i = 1; i < pts.size(); ++i) {
    EXPECT_GE(pts[i].x, pts[i - 1].x);
    EXPECT_GE(pts[i].y, plot.top);
    EXPECT_LT(pts[i].y, plot.bottom);
  }
  // The newest deal stands where its time falls on the axis.
  const long last = index->GetTickField(1, n - 1, 47);
  EXPECT_EQ(BenchTimeToX(bench->GetSessions(), static_cast<int>(last), plot.left, plot.right - plot.left), pts.back().x);
  EXPECT_FALSE(bench->GetLabels().empty());
}
