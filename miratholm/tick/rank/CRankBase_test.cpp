// The rank windows in a tick pane over the simulated market: their rankings equal a direct sort
// of the quote library's values, for either exchange, and an industry opens onto its members;
// the derivatives and comparison lists of a stock; the benchmark chart of a stock on its day.
#include "miratholm/tick/rank/CRankBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "clientlibs/HalpProxy/HalpProxy.h"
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
  // A header click on the last price sorts high to low, then low to high, then list order.
  const auto order = list->GetSymbols();
  auto prices = [&] {
    std::vector<long> out;
    for (const std::string& id : list->GetShownSymbols()) {
      CStockKey k;
      k.Setup(id.c_str(), 0, nullptr, "", 0, false);
      k.UpdateQuote();
      out.push_back(k.GetField(48));
    }
    return out;
  };
  // The sort waits for the bulk fill of every row.
  auto sortBy = [&](int column) {
    list->SortByColumn(column);
    for (int round = 0; round < 20000 && list->GetBulkFill(); ++round) Pump();
    EXPECT_EQ(0, list->GetBulkFill());
  };
  sortBy(1);
  const auto down = prices();
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  sortBy(1);
  const auto up = prices();
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  sortBy(1);
  EXPECT_EQ(order, list->GetShownSymbols());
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
