// The point-and-figure model reading history from the quote library's test market: pages of
// older and newer history as the window scrolls, and the trimming that keeps a long history
// from piling up in memory.
#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/chart/kline/COXChartData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"

namespace {

constexpr int kToday = 20250310;

// n day bars on consecutive calendar days before today, each swinging far across the previous
// one, so that every bar opens a column of its own.
std::vector<QuoteBar> Swings(int n) {
  std::vector<QuoteBar> out;
  int y = 2020, m = 1, d = 1;
  for (int i = 0; i < n; ++i) {
    QuoteBar b;
    b.date = y * 10000 + m * 100 + d;
    const int base = i % 2 ? 1000 : 1100;
    b.open = b.close = base + 5;
    b.high = base + 10;
    b.low = base;
    b.volume = 10;
    out.push_back(b);
    if (++d > 28) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
  return out;
}

class OXPagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src_.SetDate(kToday);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    settings_.SetFreq(8);
    // Boxes of 0.20 with a reversal of three: a swing of 1.00 is five boxes.
    settings_.GetMainSetting(8)->SetOXValues(0, 2000, 3);
  }
  void TearDown() override {
    HalpFini();
    goxStockFini();
  }
  CStockKey* Key(int days) {
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, Swings(days));
    key_ = pool_.AddPoolStockKey("2330.TW");
    return key_;
  }
  // The dates of the columns in view.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (int i = 0; i < data_.GetVisibleCount(); ++i) out.push_back(data_.GetVisibleColumn(i)->date);
    return out;
  }
  // Whether the window moved by step columns: what it showed at one end it shows at the other.
  static bool Moved(const std::vector<int>& older, const std::vector<int>& newer, int step) {
    return std::vector<int>(older.begin() + step, older.end()) == std::vector<int>(newer.begin(), newer.end() - step);
  }

  CHalpTestSource src_;
  int sym_ = 0;
  CStockkeyPoolMgr pool_{0};
  CStockKey* key_ = nullptr;
  CKChartModeData settings_;
  COXChartData data_;
};

// A load reads pages of 201 records until the window's columns exist; a shorter page is the
// oldest history.
TEST_F(OXPagingTest, LoadReadsPagesUntilTheWindowIsFull) {
  struct Case {
    int days, window;
    int history;
    bool oldest;
  } cases[] = {
      {150, 20, 150, true},    // one short page
      {600, 20, 201, false},   // one full page gives the columns
      {600, 250, 401, false},  // a second page, its boundary record held once
      {300, 250, 300, true},   // the second page is short
  };
  for (const Case& c : cases) {
    CStockKey* key = Key(c.days);
    ASSERT_TRUE(data_.Load(&settings_, key, c.window)) << c.days;
    EXPECT_TRUE(data_.IsReady()) << c.days;
    EXPECT_EQ(c.history, data_.GetHistoryCount()) << c.days << " " << c.window;
    EXPECT_EQ(c.oldest, !!data_.IsAtOldest()) << c.days << " " << c.window;
    EXPECT_TRUE(data_.IsAtNewest());
    EXPECT_EQ(data_.GetColumnCount(), data_.GetFirstVisible() + data_.GetVisibleCount()) << c.days;
    pool_.DelPoolStockKey("2330.TW");
  }
}

// Scrolling back past the columns held reads older pages and then drops the columns after the
// window with their records; scrolling forward again reads them anew and drops the older ones,
// until the newest history is reached again.
TEST_F(OXPagingTest, ScrollsPageAndTrimTheFarSide) {
  CStockKey* key = Key(1000);
  const int need = 50, step = 40;
  ASSERT_TRUE(data_.Load(&settings_, key, need));
  const int newest = data_.GetColumns().back().date;
  int after = 0;
  ASSERT_TRUE(data_.GetNewerCount(&after));
  EXPECT_EQ(0, after);
  bool trimmed = false;
  for (int i = 0; i < 40 && !data_.IsAtOldest(); ++i) {
    const std::vector<int> before = Shown();
    const bool loads = data_.GetFirstVisible() - step < 1;
    ASSERT_TRUE(data_.ScrollBackward(&settings_, key, step, need)) << i;
    ASSERT_TRUE(data_.IsReady());
    ASSERT_EQ(need, data_.GetVisibleCount());
    EXPECT_TRUE(Moved(Shown(), before, step)) << i;
    if (loads && data_.GetColumnCount() > 200) {
      trimmed = true;
      EXPECT_EQ(data_.GetColumnCount(), data_.GetFirstVisible() + need) << i;
      EXPECT_FALSE(data_.IsAtNewest());
      EXPECT_FALSE(data_.IsLiveMerged());
      EXPECT_FALSE(data_.GetNewerCount(&after));
      EXPECT_EQ(-1, after);
    }
  }
  ASSERT_TRUE(trimmed);
  ASSERT_TRUE(data_.IsAtOldest());
  EXPECT_EQ(Swings(1000).front().date, data_.GetColumn(0).date);
  EXPECT_LT(data_.GetHistoryCount(), 1000);
  bool trimmedOlder = false;
  for (int i = 0; i < 40 && !data_.IsAtNewest(); ++i) {
    const std::vector<int> before = Shown();
    const bool loads = data_.GetColumnCount() - (data_.GetFirstVisible() + step) - need < 1;
    ASSERT_TRUE(data_.ScrollForward(&settings_, key, step, need)) << i;
    ASSERT_EQ(need, data_.GetVisibleCount());
    if (!data_.IsAtNewest()) {
      EXPECT_TRUE(Moved(before, Shown(), step)) << i;
    }
    if (loads && data_.GetColumnCount() > 200) {
      trimmedOlder = true;
      EXPECT_EQ(0, data_.GetFirstVisible()) << i;
      EXPECT_FALSE(data_.IsAtOldest());
      // The columns kept point at their own opening records in the shortened history.
      EXPECT_EQ(0, data_.GetColumn(0).firstRecord);
      for (int j = 1; j < data_.GetColumnCount(); ++j) {
        const COXColumn& prev = data_.GetColumn(j - 1);
        EXPECT_EQ(prev.firstRecord + prev.recordCount, data_.GetColumn(j).firstRecord) << i << " " << j;
      }
    }
  }
  EXPECT_TRUE(trimmedOlder);
  ASSERT_TRUE(data_.IsAtNewest());
  EXPECT_LT(data_.GetHistoryCount(), 1000);
  ASSERT_TRUE(data_.ScrollForward(&settings_, key, 1000, need));
  EXPECT_EQ(newest, data_.GetColumns().back().date);
  ASSERT_TRUE(data_.GetNewerCount(&after));
  EXPECT_EQ(0, after);
}

// n one-minute bars on each of the given days, swinging between 10.00 and 11.00 so that each
// bar's four deals make a column of their own.
std::vector<QuoteBar> MinuteSwings(const std::vector<int>& days, int n) {
  std::vector<QuoteBar> out;
  for (int day : days)
    for (int i = 0; i < n; ++i) {
      QuoteBar b;
      b.date = day;
      const int end = 9 * 60 + 1 + i;  // minutes of the bar's end
      b.time = end / 60 * 10000 + end % 60 * 100;
      const bool up = i % 2 == 0;
      b.open = up ? 1000 : 1100;
      b.close = up ? 1100 : 1000;
      b.high = 1100;
      b.low = 1000;
      b.volume = 8;
      out.push_back(b);
    }
  return out;
}

// The tick chart pages through the deals of earlier days as the bar charts page through bars:
// a load reads pages until the window's columns exist, scrolling back reads older ones until
// the first deal, each deal held once, and scrolling forward comes back to the newest.
TEST_F(OXPagingTest, TheTickChartPagesThroughTheDealsOfEarlierDays) {
  settings_.SetFreq(1);
  settings_.GetMainSetting(1)->SetOXValues(0, 2000, 3);
  const std::vector<int> days = {20250305, 20250306, 20250307};
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, MinuteSwings(days, 120));
  CStockKey* key = pool_.AddPoolStockKey("2330.TW");
  struct Case {
    int window, history;
  } cases[] = {{30, 201}, {60, 401}};  // a full page with too few columns reads the next one
  for (const Case& c : cases) {
    ASSERT_TRUE(data_.Load(&settings_, key, c.window)) << c.window;
    EXPECT_TRUE(data_.IsReady());
    EXPECT_EQ(c.history, data_.GetHistoryCount()) << c.window;
    EXPECT_FALSE(data_.IsAtOldest());
    EXPECT_EQ(days.back(), data_.GetColumns().back().date);
  }
  auto ordered = [&] {
    for (int i = 1; i < data_.GetHistoryCount(); ++i) {
      const GoxHistData &a = data_.GetHistory()[static_cast<size_t>(i - 1)], &b = data_.GetHistory()[static_cast<size_t>(i)];
      if (a.nDate > b.nDate || (a.nDate == b.nDate && a.nTime >= b.nTime)) return false;
    }
    return true;
  };
  const int need = 60;
  ASSERT_TRUE(data_.Load(&settings_, key, need));
  for (int i = 0; i < 40 && !data_.IsAtOldest(); ++i) {
    ASSERT_TRUE(data_.ScrollBackward(&settings_, key, 50, need)) << i;
    ASSERT_EQ(need, data_.GetVisibleCount()) << i;
    ASSERT_TRUE(ordered()) << i;
  }
  ASSERT_TRUE(data_.IsAtOldest());
  EXPECT_EQ(days.front(), data_.GetColumn(0).date);
  EXPECT_EQ(20250305, data_.GetHistory().front().nDate);
  EXPECT_EQ(90015, data_.GetHistory().front().nTime);  // the first bar's open, 45 s before its end
  EXPECT_EQ(1000, data_.GetHistory().front().nClose);
  for (int i = 0; i < 40 && !data_.IsAtNewest(); ++i) {
    ASSERT_TRUE(data_.ScrollForward(&settings_, key, 50, need)) << i;
    ASSERT_TRUE(ordered()) << i;
  }
  ASSERT_TRUE(data_.IsAtNewest());
  EXPECT_EQ(days.back(), data_.GetColumns().back().date);
  EXPECT_EQ(110000, data_.GetHistory().back().nTime);  // the last bar's close
}

}  // namespace
