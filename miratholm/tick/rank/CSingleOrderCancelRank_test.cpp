// The single order cancel rank (kind 49): its order, and over the simulated market the tables of
// Shanghai's withdrawn buy and sell orders equal a direct sort of the market's own withdrawals.
#include "miratholm/tick/rank/CSingleOrderCancelRank.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/tick/rank/TickRankTestRig.h"

TEST(CancelRank, OrderIsStrictAndVolumeFirst) {
  std::vector<CancelRankEntry> v = {{"600519.SH", 100, 10, 50}, {"000858.SZ", 200, 10, 70}, {"600519.SH", 90, 10, 50},
                                    {"000001.SH", 300, 10, 50}};
  std::vector<CancelRankEntry> w = v;
  std::reverse(w.begin(), w.end());
  std::sort(v.begin(), v.end(), CancelRankBefore);
  std::sort(w.begin(), w.end(), CancelRankBefore);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].symbol, w[i].symbol) << i;
    EXPECT_EQ(v[i].time, w[i].time) << i;
  }
  EXPECT_EQ(v[0].volume, 70);
  EXPECT_EQ(v[1].symbol, "000001.SH") << "equal volumes by symbol";
  EXPECT_EQ(v[2].time, 90) << "then by time";
  EXPECT_FALSE(CancelRankBefore(v[0], v[0]));
}

namespace {

class CancelRankTest : public tick_rank_test::Rig {
 protected:
  CancelRankTest() : Rig(11 * 3600, 0.2, "cancelrank", 800, 500) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Rig::SetUp());
    VornSetLoginInfo(28, "68", "8");
  }
  void TearDown() override {
    Rig::TearDown();
    VornSetLoginInfo(28, nullptr, "8");
  }
  CSingleOrderCancelRank* Open(const char* symbol) { return Rig::Open<CSingleOrderCancelRank>(kTickKindCancelRank, symbol); }
};

}  // namespace

TEST_F(CancelRankTest, TablesAreTheMarketsLargestWithdrawals) {
  CSingleOrderCancelRank* w = Open("600519.SH");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsAvailable());
  w->OnShowChanged(TRUE);
  for (int i = 0; i < 4; ++i) Pump();
  w->RedrawNow();
  // The market's own withdrawals of its Shanghai stocks, sorted directly.
  std::vector<CancelRankEntry> want[2];
  std::vector<QuoteSymbolInfo> all;
  market_->GetSymbols(all);
  for (const QuoteSymbolInfo& s : all) {
    if (s.exchId != QUOTE_EXCH_SH || s.symbolType != QUOTE_TYPE_CNSTOCK) continue;
    std::vector<QuoteTick> cancels;
    market_->GetCancelOrders(s.index, 0, cancels);
    for (const QuoteTick& t : cancels)
      want[t.side == QUOTE_SIDE_BID ? 0 : 1].push_back(CancelRankEntry{s.id, t.time, t.price, t.volume});
  }
  ASSERT_FALSE(want[0].empty() && want[1].empty()) << "the market withdrew some orders";
  for (int t = 0; t < 2; ++t) {
    std::sort(want[t].begin(), want[t].end(), CancelRankBefore);
    if (want[t].size() > 10) want[t].resize(10);
    const auto& got = w->GetRanked(t);
    ASSERT_EQ(got.size(), want[t].size()) << t;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].symbol, want[t][i].symbol) << t << " " << i;
      EXPECT_EQ(got[i].volume, want[t][i].volume) << t << " " << i;
    }
    ASSERT_EQ(w->GetRows(t).size(), 10u) << "ten rows, dashes past the list";
    EXPECT_EQ(w->GetRows(t)[9].cells[0].text, CString("10"));
  }
  // Without the login's mark it is not offered.
  VornSetLoginInfo(28, "0", "8");
  EXPECT_FALSE(w->IsAvailable());
}
