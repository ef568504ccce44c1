// The single large order list (kind 48): its row order, running counts, the range it asks for on
// scrolling, page records and its bottom band; over the simulated market, the rows of a Shanghai
// stock are the market's single orders, oldest first, growing as they come, and the window is
// offered for no symbol outside exchanges 8 and 9.
#include "miratholm/tick/rank/CTickSingleBAOrderWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/tick/rank/TickRankTestRig.h"

TEST(SingleOrderList, RowsAndRunningCounts) {
  // Every entry at place 0, walked from the last: arrival order, oldest first.
  EXPECT_EQ(SingleOrderRows({{0, 0}, {0, 1}, {0, 2}}), (std::vector<int>{~0, ~1, ~2}));
  EXPECT_EQ(SingleOrderRows({{0, 2}, {0, 0}, {0, 1}}), (std::vector<int>{~0, ~1, ~2}));
  EXPECT_TRUE(SingleOrderRows({}).empty());

  struct Case {
    const char* what;
    std::vector<const char*> times;
    std::vector<std::pair<int, int>> counts;  // (row, count)
  };
  const Case cases[] = {
      {"three of one time", {"09:30:01", "09:30:01", "09:30:01"}, {{1, 2}, {2, 3}}},
      {"a new time starts again", {"09:30:01", "09:30:01", "09:30:02", "09:30:02"}, {{1, 2}, {3, 2}}},
      {"no value is skipped, not counted", {"09:30:01", "--", "09:30:01"}, {{2, 2}}},
      {"all different", {"09:30:01", "09:30:02"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> rows;
    for (size_t i = 0; i < c.times.size(); ++i) rows.push_back(~static_cast<int>(i));
    const auto got = SingleOrderRepeatCounts(rows, [&](int v) { return CString(c.times[static_cast<size_t>(~v)]); });
    EXPECT_EQ(got.size(), c.counts.size()) << c.what;
    for (const auto& [row, count] : c.counts) {
      const auto it = got.find(~row);
      ASSERT_NE(it, got.end()) << c.what << " row " << row;
      EXPECT_EQ(it->second, count) << c.what << " row " << row;
    }
  }
}

TEST(SingleOrderList, ScrollRangePagesAndBottomBand) {
  // Rows 100..199 and 1200..1299 are not loaded (price 0 or no value).
  const auto price = [](int r) -> long {
    if (r >= 100 && r < 200) return 0;
    if (r >= 1200 && r < 1300) return static_cast<long>(static_cast<int>(0x80000000u));
    return 1500;
  };
  int lo = -1, hi = -1;
  ASSERT_TRUE(SingleOrderUnloaded(600, 620, price, &lo, &hi));  // 500 above reaches row 100
  EXPECT_EQ(lo, 100);
  EXPECT_EQ(hi, 199);
  EXPECT_FALSE(SingleOrderUnloaded(701, 900, price, &lo, &hi));  // 201..900: all loaded
  ASSERT_TRUE(SingleOrderUnloaded(1250, 1260, price, &lo, &hi));
  EXPECT_EQ(lo, 1200);
  EXPECT_EQ(hi, 1260);
  EXPECT_FALSE(SingleOrderUnloaded(-1, 10, price, &lo, &hi));

  EXPECT_EQ(SingleOrderPageCount(-1), 1);
  EXPECT_EQ(SingleOrderPageCount(-2), -1);
  EXPECT_EQ(SingleOrderPageCount(7), 7);

  const RECT rc = {0, 0, 200, 300};
  struct Case {
    int layout, showTab, align;
    LONG bottom;
  };
  const Case cases[] = {{1, 0, 0, 300}, {3, 0, 0, 300 - 18 - 3}, {4, 1, 1, 279}, {4, 1, 2, 299}, {2, 1, 2, 300}};
  for (const Case& c : cases)
    EXPECT_EQ(SingleOrderBottomReserve(rc, c.layout, c.showTab, c.align, 12).bottom, c.bottom) << c.layout;
  EXPECT_EQ(SingleOrderBottomReserve({0, 0, 200, 10}, 3, 0, 0, 12).bottom, 0);  // never above the top
}

namespace {

class SingleOrderTest : public tick_rank_test::Rig {
 protected:
  // 10:30 in Shanghai (Taipei's time): an hour of trading behind.
  SingleOrderTest() : Rig(10 * 3600 + 30 * 60, 0.2, "ticksingle", 700, 500) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Rig::SetUp());
    // The login's rank mark of Shanghai (68) and Shenzhen (69).
    VornSetLoginInfo(28, "68", "8");
    VornSetLoginInfo(28, "69", "9");
  }
  void TearDown() override {
    Rig::TearDown();
    VornSetLoginInfo(28, nullptr, "8");
    VornSetLoginInfo(28, nullptr, "9");
  }
  CTickSingleBAOrderWnd* Open(const char* symbol) { return Rig::Open<CTickSingleBAOrderWnd>(kTickKindSingleOrder, symbol); }
};

}  // namespace

TEST_F(SingleOrderTest, RowsAreTheStocksSingleOrdersOldestFirst) {
  CTickSingleBAOrderWnd* w = Open("600519.SH");
  ASSERT_NE(w, nullptr);
  w->OnShowChanged(TRUE);
  for (int i = 0; i < 3; ++i) Pump();
  CStockKey* key = w->GetStockKey();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetExchID(), 8);
  EXPECT_TRUE(w->IsAvailable());
  std::vector<QuoteTick> singles, deals;
  const int sym = SymbolIndex("600519.SH");
  ASSERT_GT(market_->GetSingleOrders(sym, 0, singles), 0);
  market_->GetTicks(sym, 0, deals);
  EXPECT_LT(singles.size(), deals.size());  // only the large deals
  ASSERT_EQ(w->GetRowCount(), static_cast<int>(singles.size()));
  for (int i = 0; i < w->GetRowCount(); ++i) {
    const int v = w->GetRows()[static_cast<size_t>(i)];
    ASSERT_EQ(v, ~i);
    EXPECT_EQ(w->GetRowField(v, SF_TIME), singles[static_cast<size_t>(i)].time) << i;
    EXPECT_EQ(w->GetRowField(v, SF_PRICE), singles[static_cast<size_t>(i)].price) << i;
    EXPECT_EQ(w->GetRowField(v, SF_VOLUME), singles[static_cast<size_t>(i)].volume) << i;
  }

  // Orders pushed while shown join at the end.
  clock_.Set(SimMsFromDate(20260601, 11 * 3600));
  market_->Pump();
  for (int i = 0; i < 5; ++i) Pump();
  std::vector<QuoteTick> more;
  market_->GetSingleOrders(sym, 0, more);
  EXPECT_GT(more.size(), singles.size());
  EXPECT_EQ(w->GetRowCount(), static_cast<int>(more.size()));

  // Without the login's mark the window is not offered.
  VornSetLoginInfo(28, "0", "8");
  EXPECT_FALSE(w->IsAvailable());
}

TEST_F(SingleOrderTest, NotOfferedForAHongKongStock) {
  Open("0005.hk");
  auto* w = dynamic_cast<CTickSingleBAOrderWnd*>(pane_->GetChild(kTickKindSingleOrder));
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->GetStockKey(), nullptr);
  EXPECT_EQ(w->GetStockKey()->GetExchID(), 7);
  EXPECT_FALSE(w->IsAvailable());
}

TEST_F(SingleOrderTest, EntriesJoinOnlyAsPagesOfTheList) {
  CTickSingleBAOrderWnd* w = Open("600519.SH");
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 3; ++i) Pump();
  CStockKey* key = w->GetStockKey();
  ASSERT_NE(key, nullptr);
  const int n = w->GetRowCount();
  ASSERT_GT(n, 0);
  ASSERT_EQ(n, key->GetTickCurrentIndex(TS_SINGLE));

  // Pages count their entries from 1; count -1 is one entry and -2 no page at all.
  struct Case {
    const char* what;
    int start, count;
  };
  const Case inside[] = {{"no page", 1, -2}, {"one entry already listed", n, -1}, {"a page within the rows", 2, 3}};
  for (const Case& c : inside) {
    w->AppendPage(TS_SINGLE, c.start, c.count);
    EXPECT_EQ(w->GetRowCount(), n) << c.what;
  }

  // A second show keeps the rows and the request finds nothing new to page in.
  w->OnShowChanged(TRUE);
  EXPECT_EQ(w->GetRowCount(), n);
  for (int i = 0; i < 3; ++i) Pump();
  EXPECT_EQ(w->GetRowCount(), n);

  // Asking for entries back pages them in place: the rows do not grow.
  EXPECT_FALSE(key->UpdatePageupTickData(TS_SINGLE, -1, 5));
  EXPECT_FALSE(key->UpdatePageupTickData(TS_SINGLE, 0, 0));
  EXPECT_TRUE(key->UpdatePageupTickData(TS_SINGLE, 0, 5));
  for (int i = 0; i < 3; ++i) Pump();
  EXPECT_EQ(w->GetRowCount(), n);

  // New orders are told first (kind 5) and join when their page arrives, in arrival order.
  clock_.Set(SimMsFromDate(20260601, 11 * 3600));
  market_->Pump();
  for (int i = 0; i < 6; ++i) Pump();
  ASSERT_GT(key->GetTickCurrentIndex(TS_SINGLE), n);
  ASSERT_EQ(w->GetRowCount(), key->GetTickCurrentIndex(TS_SINGLE));
  for (int i = 0; i < w->GetRowCount(); ++i) EXPECT_EQ(w->GetRows()[static_cast<size_t>(i)], ~i) << i;
}

// The next trading day empties the table and fills it anew: the list holds the new day's orders
// only, never rows that name entries the table no longer has.
TEST_F(SingleOrderTest, TheNextDayListsOnlyItsOwnOrders) {
  CTickSingleBAOrderWnd* w = Open("600519.SH");
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 3; ++i) Pump();
  const int before = w->GetRowCount();
  ASSERT_GT(before, 0);
  clock_.Set(SimMsFromDate(20260602, 9 * 3600 + 45 * 60));
  market_->Pump();
  for (int i = 0; i < 8; ++i) Pump();
  // The new day's key may be another object.
  CStockKey* key = w->GetStockKey();
  ASSERT_NE(key, nullptr);
  const int n = key->GetTickCurrentIndex(TS_SINGLE);
  EXPECT_LT(n, before) << "a quarter hour of the new day holds fewer orders than the old day's hour and a half";
  ASSERT_EQ(w->GetRowCount(), n);
  for (int i = 0; i < w->GetRowCount(); ++i) EXPECT_EQ(w->GetRows()[static_cast<size_t>(i)], ~i) << i;
}
