// The intraday chart's value texts, the deals behind an x by tick, the deal at a time, and the
// compare list a hosted chart takes from its host.
#include <gtest/gtest.h>

#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

namespace {
CString Scaled(CTickChartWnd* chart, CStockKey* key, double v, BOOL add) {
  CString s;
  chart->FormatScaledValue(key, v, s, add);
  return s;
}
}  // namespace

// A scaled value keeps the decimals the size of the reference leaves: a price of six digits
// none (its two decimals are extra digits), one of five digits one; bAddDigit one more. The
// price by spread has one decimal more than the price text.
TEST_F(TickPaneTest, TheChartsValueTextsFollowTheSizeOfThePrices) {
  Deal(sym_, 32430, 100000);
  Deal(other_, 32430, 10000);
  Open(2, 800, 500, [](CTickModeData&) {});
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(2, key->GetDecimalPt());
  EXPECT_STREQ("1001", Scaled(chart, key, 100070, FALSE));
  EXPECT_STREQ("1000.7", Scaled(chart, key, 100070, TRUE));
  CString s;
  chart->FormatPriceBySpread(key, 100050, s);
  EXPECT_STREQ("1000.500", s);
  chart->FormatPrice(key, 100050, s);
  EXPECT_STREQ("1000.50", s);
  chart->FormatPrice(key, kTickNoValue, s);
  EXPECT_STREQ("--", s);
  EXPECT_FALSE(chart->CalcPriceGridNone(nullptr, key, 0));
  EXPECT_FALSE(chart->CalcPriceGridNone2(nullptr, key, 4));

  ASSERT_TRUE(pane_->SetSymbol("2317.TW", TRUE, TRUE));
  Pump();
  key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(10000, chart->GetReferencePrice(key));
  EXPECT_STREQ("100.3", Scaled(chart, key, 10027, FALSE));
  EXPECT_STREQ("100.27", Scaled(chart, key, 10027, TRUE));
}

// By tick, the deals an x stands for: its own place's last deal of that second, back to the end
// of the stretch of the place before it of another second.
TEST_F(TickPaneTest, TheDealsBehindAnXByTick) {
  const int times[] = {32430, 32490, 32490, 32550, 32610};
  for (int i = 0; i < 5; ++i) Deal(sym_, times[i], 100000 + 50 * i);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetChart(3); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->IsTickAxis());
  CStockKey* key = chart->GetStockKey();
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const RECT& r = l.pricePlot;
  const int step = chart->GetTickStep();
  const struct {
    int x, first, last, prev, at;
  } kCases[] = {
      {static_cast<int>(r.left), 0, 0, 0, 0},                 // left of the first place
      {static_cast<int>(r.left) + 1, 0, 0, 0, 0},             // the first place
      {static_cast<int>(r.left) + 1 + step, 1, 2, 0, 1},      // two deals of one second
      {static_cast<int>(r.left) + 1 + 2 * step, 1, 2, 0, 2},  // the second of them
      {static_cast<int>(r.left) + 1 + 3 * step, 3, 3, 2, 3},
      {static_cast<int>(r.left) + 1 + 4 * step, 4, 4, 3, 4},  // the last place
      {static_cast<int>(r.right), 4, 4, 3, 4},                // right of it
  };
  for (const auto& c : kCases) {
    int first = -9, last = -9, prev = -9, at = -9;
    ASSERT_TRUE(chart->TickRangeAtX(key, r, c.x, 5, &first, &last, &prev, &at)) << c.x;
    EXPECT_EQ(c.first, first) << c.x;
    EXPECT_EQ(c.last, last) << c.x;
    EXPECT_EQ(c.prev, prev) << c.x;
    EXPECT_EQ(c.at, at) << c.x;
  }
  // A chart that shows nothing by tick has no deals at any x.
  CTickChartWnd bare;
  int a = 0, b = 0, c = 0, d = 0;
  EXPECT_FALSE(bare.TickRangeAtX(key, r, r.left + 1, 5, &a, &b, &c, &d));
}

// The deal at a time: the newest one of the time's minute up to it, of the main series the
// earliest of its second; 0 when none lies there.
TEST_F(TickPaneTest, TheDealAtATime) {
  const int times[] = {32430, 32490, 32490, 32550};
  for (int i = 0; i < 4; ++i) Deal(sym_, times[i], 100000 + 50 * i);
  Open(2, 800, 500, [](CTickModeData&) {});
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  const struct {
    unsigned secs;
    int tick;
  } kCases[] = {{32500, 1}, {32490, 1}, {32455, 0}, {32555, 3}, {32559, 3}, {32610, 0}, {32489, 0}};
  for (const auto& c : kCases) EXPECT_EQ(c.tick, chart->FindTickAtTime(key, 1, 4, c.secs)) << c.secs;
  EXPECT_EQ(0, chart->FindTickAtTime(key, 1, 0, 32500));
  EXPECT_EQ(0, chart->FindTickAtTime(nullptr, 1, 4, 32500));
}

namespace {
// A chart whose host keeps the related list chosen.
class CHostedChart : public CTickChartWnd {
 public:
  int index = 1;
  CStockKey* key = nullptr;
  int GetCompareListIndex() override { return index; }
  CStockKey* GetStockKey() override { return key; }
};
}  // namespace

// A chart that answers its host's list scales the compare values as that list does: the
// related list by the symbols' decimals, the benchmark list by their reference prices.
TEST_F(TickPaneTest, AHostedChartScalesByItsHostsCompareList) {
  Deal(sym_, 32430, 100000);
  Deal(other_, 32430, 10000);
  Pump();
  CHostedChart chart;
  CStockKey* mine = nullptr;
  CStockKey* theirs = nullptr;
  ASSERT_TRUE(CStockMgr::Get()->CreateStockKey("2330.TW", &mine, TRUE));
  ASSERT_TRUE(CStockMgr::Get()->CreateStockKey("2317.TW", &theirs, TRUE));
  chart.key = mine;
  EXPECT_DOUBLE_EQ(10000.0, chart.ScaleCompareValue(theirs, 10000));
  chart.index = 0;
  EXPECT_DOUBLE_EQ(100000.0, chart.ScaleCompareValue(theirs, 10000));
  chart.index = 2;
  EXPECT_DOUBLE_EQ(0.0, chart.ScaleCompareValue(theirs, 10000));
  delete mine;
  delete theirs;
}
