// The single order cancel rank (kind 49): its order, and over the simulated market the tables of
// Shanghai's withdrawn buy and sell orders equal a direct sort of the market's own withdrawals.
#include "miratholm/tick/rank/CSingleOrderCancelRank.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/rank/TickRankKinds.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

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

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class CancelRankTest : public pane_test::Fixture<> {
 protected:
  CancelRankTest() : clock_(SimMsFromDate(20260601, 11 * 3600)) {}
  void SetUp() override {
    SimMarketOptions o;
    o.clock = &clock_;
    o.minuteDays = 1;
    o.universe.activityScale = 0.2;
    market_ = std::make_unique<SimMarket>(o);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("cancelrank", 800, 500));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(market_.get()));
    RegisterTickRankKinds();
    VornSetLoginInfo(28, "68", "8");
  }
  void TearDown() override {
    StopAll(pane_);
    VornSetLoginInfo(28, nullptr, "8");
  }
  CSingleOrderCancelRank* Open(const char* symbol) {
    pane_ = new TestPane;
    CTickModeData& s = pane_->settings;
    s.SetFontSize(12);
    s.SetLayout(1);
    CUIntArray kinds;
    kinds.Add(kTickKindCancelRank);
    s.SetRotatePaneIDs(kinds);
    s.SetSubchart(kTickKindCancelRank);
    s.SetSymbolID(symbol, TRUE, FALSE);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 480), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    auto* w = dynamic_cast<CSingleOrderCancelRank*>(pane_->GetChild(kTickKindCancelRank));
    return w && w->m_hWnd ? w : nullptr;
  }

  SimManualClock clock_;
  std::unique_ptr<SimMarket> market_;
  TestPane* pane_ = nullptr;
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
