/*
 * Tests the Hong Kong chart's model classes against a simulated market, with a real stock manager
 * and real fonts but without a chart window. The fixture adds its symbols, then opens the display
 * and starts the manager; a test sends deals, pumps them through and only then asks Key for a key
 * that has them loaded. Settings are one shared object that tests change between steps. Expected
 * pixels follow from small hand-picked rectangles or from measured text sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/hk/CHKChartScales.h"

namespace {

// Times are seconds since midnight: 9 * H + 30 * M is 34200, half past nine.
constexpr int H = 3600, M = 60;

// Either side being zero or negative is enough, which matches the check in GetArea.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

class HKChartModel : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    hk_ = src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 8000);
    // Hong Kong sessions as the exchange publishes them: the lunch break lies between them.
    src_.Info(hk_).tradeTime[0] = 9301200;
    // Start and end are packed as hours and minutes in one number: 9301200 is 09:30 to 12:00 and
    // 13001600 is 13:00 to 16:00, which the axis test reads back in seconds.
    src_.Info(hk_).tradeTime[1] = 13001600;
    index_ = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 10000);
    // A stock with its price limits (ten percent either side) and an index of seven digits.
    tw_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, 100000);
    wide_ = src_.AddSymbol("OTC.TW", "OTC", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2345678);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("hkchart", 400, 300));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    // The keys were set up while the stock manager ran, so they are destroyed before it stops.
    keys_.clear();
    StopAll(nullptr);
  }
  // The fixture owns the key, and the pointer stays good until TearDown even when keys_ grows,
  // because the vector moves the unique_ptrs and not the keys. Deals have to be sent and pumped
  // before the call, as the quote and ticks are brought up to date here. A failed Setup is
  // reported but the key is still returned.
  CStockKey* Key(const char* id) {
    keys_.emplace_back(new CStockKey);
    EXPECT_NE(0, keys_.back()->Setup(id, 0, nullptr, nullptr, 0, false)) << id;
    keys_.back()->UpdateQuote();
    keys_.back()->UpdateTick(1, 0, 0);
    return keys_.back().get();
  }
  CHalpTestSource src_;
  int hk_ = 0, index_ = 0, tw_ = 0, wide_ = 0;
  // Components are attached to its address, so a change made after attaching can reach them.
  CTickModeData settings_;
  std::vector<std::unique_ptr<CStockKey>> keys_;
};

TEST_F(HKChartModel, TheAxisSkipsTheLunchBreakAndHoldsTheClosingAuction) {
  CStockKey* key = Key("0005.hk");
  CHKTradeSessions sessions;
  sessions.Attach(key, &settings_);
  // Attach is not repeated in the loop, so Read has to take the benchmark setting afresh on each
  // call.
  for (BYTE benchmark : {0, 1}) {
    settings_.SetShowBenchmark(benchmark);
    int starts[2], ends[2];
    ASSERT_TRUE(sessions.Read(starts, ends));
    // Only the last session runs past its end: seven minutes for a stock, ten with compare
    // symbols shown.
    EXPECT_EQ(starts[0], 9 * H + 30 * M);
    EXPECT_EQ(ends[0], 12 * H);
    EXPECT_EQ(starts[1], 13 * H);
    EXPECT_EQ(ends[1], 16 * H + (benchmark ? 10 : 7) * M);
  }
  // Indexes and the other kinds the table names take ten minutes, everything else seven.
  for (int type : {2, 3, 4, 11, 15}) EXPECT_EQ(10, CHKTradeSessions::CloseExtension(type, FALSE)) << type;
  for (int type : {1, 6, 9, 16}) EXPECT_EQ(7, CHKTradeSessions::CloseExtension(type, FALSE)) << type;
  // The same type 16 that gets seven minutes above gets ten once the second argument is set.
  EXPECT_EQ(10, CHKTradeSessions::CloseExtension(16, TRUE));
  CHKTimeMap map;
  const RECT rc{0, 0, 341, 100};  // 340 columns for 340 minutes
  EXPECT_EQ(map.TimeToX(rc, 10 * H), 0) << "sessions unset: every time at the left edge";
  // The morning has 150 minutes and the afternoon with its extension 190, together 340, so one
  // column is one minute. 16:00 is then 150 + 180 = 330, and the whole lunch break falls on column
  // 150.
  map.SetSessions(9 * H + 30 * M, 13 * H, 12 * H, 16 * H + 10 * M);
  struct Case {
    int t, x;
  } cases[] = {{9 * H, 0},           {9 * H + 30 * M, 0},   {12 * H, 150},        {12 * H + 30 * M, 150},
               {13 * H, 150},        {16 * H, 330},         {16 * H + 10 * M, 340}, {17 * H, 340}};
  for (const Case& c : cases) EXPECT_EQ(map.TimeToX(rc, c.t), c.x) << c.t;
  // A column covers a minute, so a time sent to x and back may be off by up to 60 seconds.
  for (int t : {9 * H + 31 * M, 11 * H + 59 * M, 13 * H + 1 * M, 15 * H + 44 * M, 16 * H + 8 * M})
    EXPECT_NEAR(map.XToTime(map.TimeToX(rc, t), rc), t, 60) << t;
}

TEST_F(HKChartModel, TicksAreFoundByColumnAndByTime) {
  const int sym = hk_;
  const int times[] = {9 * H + 30 * M, 10 * H, 11 * H, 13 * H + 30 * M, 15 * H, 16 * H + 10 * M};
  for (int t : times) src_.Deal(sym, t, 8000 + t % 7, 400);
  Pump();
  CStockKey* key = Key("0005.hk");
  // This is the number of deals, while the indices found below count from 0: 2 is the deal at
  // 11:00 and 5 the one at 16:10.
  ASSERT_EQ(key->GetTickCurrentIndex(1), 6);
  CHKTimeMap map;
  map.SetSessions(9 * H + 30 * M, 13 * H, 12 * H, 16 * H + 10 * M);
  const RECT rc{0, 0, 341, 100};
  int i = -1;
  // One column past the deal at 10:00 the search moves on to the next deal, at 11:00.
  EXPECT_TRUE(map.FindTickAtX(key, rc, map.TimeToX(rc, 10 * H) + 1, &i));
  EXPECT_EQ(i, 2);
  // 13:29 is one column before the deal at 13:30, and the nearest deal is taken although it lies
  // to the right.
  EXPECT_TRUE(map.FindTickNearX(key, rc, map.TimeToX(rc, 13 * H + 29 * M), &i));
  EXPECT_EQ(i, 3);
  EXPECT_TRUE(map.FindTickAtTime(key, rc, map.TimeToX(rc, 12 * H + 15 * M), 12 * H + 15 * M, &i));
  EXPECT_EQ(i, 2) << "the lunch break finds the morning's last deal";
  EXPECT_TRUE(map.FindTickAtTime(key, rc, 340, 16 * H + 10 * M, &i));
  EXPECT_EQ(i, 5) << "the closing auction's deal is on the axis";
}

TEST_F(HKChartModel, PricesAndVolumesMapToPixels) {
  // The two parts share row 50: it is the last row of the upper and the first of the lower, so the
  // reference has one place.
  const RECT up{0, 0, 10, 51}, low{0, 50, 10, 101};
  EXPECT_EQ(PriceToY(110, up, low, 100, 110, 90, FALSE), 0);
  EXPECT_EQ(PriceToY(100, up, low, 100, 110, 90, FALSE), 50);
  EXPECT_EQ(PriceToY(90, up, low, 100, 110, 90, FALSE), 100);
  // In single mode the range of 90 to 110 fills the upper rectangle: 50 - 50 * 10 / 20 = 25.
  EXPECT_EQ(PriceToY(100, up, low, 100, 110, 90, TRUE), 25);
  EXPECT_NEAR(YToPrice(25, up, low, 100, 110, 90, FALSE), 105, 0.01);
  EXPECT_NEAR(YToPrice(75, up, low, 100, 110, 90, FALSE), 95, 0.01);
  const RECT plot{0, 0, 10, 101};
  EXPECT_EQ(VolumeToY(50, plot, 100), 50);
  // With a maximum of 0 the bar has no height and stays on the last row, 100.
  EXPECT_EQ(VolumeToY(5, plot, 0), 100);
  EXPECT_DOUBLE_EQ(YToVolume(50, plot, 100), 50);
}

TEST_F(HKChartModel, VolumeMinutesAndStep) {
  // The first two deals fall in the minute of 10:00 and add up to 1200. The next two fall in
  // 10:01, where the deal without volume adds nothing.
  src_.Deal(hk_, 10 * H + 5, 8000, 400);
  src_.Deal(hk_, 10 * H + 50, 8000, 800);
  src_.Deal(hk_, 10 * H + 61, 8000, 0);
  src_.Deal(hk_, 10 * H + 62, 8000, 1200);
  Pump();
  CStockKey* key = Key("0005.hk");
  CHKVolumeScale scale;
  settings_.SetVolumeScale(1);
  scale.AttachAll(key, &settings_);
  scale.BuildMinuteBuckets();
  EXPECT_EQ(scale.m_minutes, (std::vector<unsigned>{10 * H, 10 * H + 60}));
  EXPECT_EQ(scale.m_volumes, (std::vector<unsigned>{1200, 1200}));
  BOOL changed = FALSE;
  EXPECT_TRUE(scale.CalcMax(&changed));
  EXPECT_TRUE(changed);
  // Written directly, so that the step is tested on a known maximum and not on the one the deals
  // gave.
  scale.m_max = 123456;
  unsigned maximum = 0, step = 0;
  ASSERT_TRUE(scale.CalcStep(&maximum, &step));
  EXPECT_EQ(step, 50000u);
}

TEST_F(HKChartModel, ThePercentBandIsTheFirstTableEntryWideEnough) {
  CStockKey* key = Key("TSE.TW");
  CHKPriceScale scale;
  scale.AttachAll(key, &settings_);
  EXPECT_EQ(scale.GetRangeClass(), 2);
  // The side further from the reference decides for both: 10100 is 1 percent up and gets 2 percent
  // either way, 10600 is 6 percent up and gets 7.
  struct Case {
    int high, low, up, down;
  } cases[] = {{10100, 9950, 10200, 9800}, {10600, 9950, 10700, 9300}};
  for (const Case& c : cases) {
    // PercentBand overwrites its arguments, so each case works on copies.
    int high = c.high, low = c.low;
    scale.PercentBand(10000, &high, &low);
    EXPECT_EQ(high, c.up) << c.high;
    EXPECT_EQ(low, c.down) << c.high;
  }
}

// The band around the reference stops at the price limits while the scale keeps to them; an
// index's range is rounded to whole steps of its leading four digits.
TEST_F(HKChartModel, TheRangeStopsAtTheLimitsAndAnIndexRoundsToItsStep) {
  // The deal lies exactly on the upper limit, ten percent above 100000.
  src_.Deal(tw_, 9 * H + 5 * M, 110000, 5);
  Pump();
  struct Case {
    const char* id;
    // Scale 2 goes past the limits, to 15 percent either side. For the index, two percent around
    // 2345678 is 2298765 to 2392591, and the expected ends are the next whole thousands outside
    // that.
    int yScale, high, low;
  } cases[] = {{"2330.TW", 1, 110000, 90000}, {"2330.TW", 2, 115000, 85000}, {"OTC.TW", 1, 2393000, 2298000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.yScale);
    settings_.SetYScale(c.yScale);
    CHKPriceScale scale;
    scale.AttachAll(Key(c.id), &settings_);
    ASSERT_TRUE(scale.CalcRange({}, nullptr));
    EXPECT_EQ(scale.m_high, c.high);
    EXPECT_EQ(scale.m_low, c.low);
  }
}

// Labels need the plot split at the reference: a linear scale has none (its label column is
// still as wide as a price), nor has a range whose low end is the reference.
TEST_F(HKChartModel, WithoutASplitAtTheReferenceThereAreNoPriceLabels) {
  src_.Deal(tw_, 9 * H + 5 * M, 104000, 5);
  Pump();
  CStockKey* key = Key("2330.TW");
  CHKPriceScale scale;
  scale.AttachAll(key, &settings_);
  RECT client;
  parent_.GetClientRect(&client);
  const RECT plot{0, 0, client.right, client.bottom};
  // A label of 0 is an unused slot, so counting the others gives the labels in use.
  auto labels = [&] { return static_cast<int>(std::count_if(std::begin(scale.m_labels), std::end(scale.m_labels), [](int p) { return p != 0; })); };

  settings_.SetYScale(1);
  ASSERT_TRUE(scale.CalcRange({}, nullptr));
  scale.CalcLabels(nullptr, &parent_);
  EXPECT_EQ(scale.m_labels[0], 100000) << "the reference first";
  EXPECT_GT(labels(), 2);

  settings_.SetYScale(3);
  ASSERT_TRUE(scale.CalcRange({}, nullptr));
  EXPECT_EQ(scale.GetLayoutKind(), 3);
  RECT upper, lower;
  int high, low, ref;
  BOOL single = FALSE;
  ASSERT_TRUE(scale.GetMapping(plot, &upper, &lower, &high, &low, &ref, &single));
  // One mapping covers the whole plot, so the upper rectangle must equal it; the lower one is not
  // examined.
  EXPECT_TRUE(single);
  EXPECT_TRUE(upper.top == plot.top && upper.bottom == plot.bottom && upper.left == plot.left && upper.right == plot.right);
  scale.CalcLabels(nullptr, &parent_);
  EXPECT_EQ(labels(), 0);
  ASSERT_TRUE(scale.CalcLabelWidth(nullptr));
  CString zero;
  key->GetPriceString(0, zero);
  EXPECT_EQ(scale.m_labelWidth, scale.GetFont()->CalcTextSize(nullptr, zero).cx);

  settings_.SetYScale(1);
  ASSERT_TRUE(scale.CalcRange({}, nullptr));
  // The low end is moved onto the reference by hand, which leaves nothing below it to split off.
  scale.m_low = 100000;
  EXPECT_FALSE(scale.SplitAtReference(plot, &upper, &lower, nullptr));
  // The slots are filled first, so the count of 0 shows that CalcLabels clears old labels even
  // when it has none to set.
  std::fill(std::begin(scale.m_labels), std::end(scale.m_labels), 1);
  scale.CalcLabels(nullptr, &parent_);
  EXPECT_EQ(labels(), 0);
}

TEST_F(HKChartModel, ACompareDealRepaintsFromTheColumnBeforeItsOwn) {
  CHKTimeMap map;
  map.SetSessions(9 * H + 30 * M, 13 * H, 12 * H, 16 * H + 10 * M);
  // The plot is again 341 wide but starts at x = 10, so 10:00 is column 10 + 30 = 40.
  const RECT plot{10, 5, 351, 105};
  CHKCompareSet set;
  set.SetTimeMap(map);
  RECT strip;
  CStockKey* none = Key("TSE.TW");
  set.SetCurrentKey(none);
  EXPECT_FALSE(set.CalcNewestStrip(plot, &strip)) << "no deal";
  // One deal: from the plot's left edge; then two deals in one column: from the column before.
  src_.Deal(hk_, 10 * H, 8000, 400);
  Pump();
  CStockKey* one = Key("0005.hk");
  set.SetCurrentKey(one);
  ASSERT_TRUE(set.CalcNewestStrip(plot, &strip));
  EXPECT_EQ(strip.left, plot.left);
  EXPECT_EQ(strip.right, map.TimeToX(plot, 10 * H));
  EXPECT_EQ(strip.top, plot.top);
  EXPECT_EQ(strip.bottom, plot.bottom);
  // Both deals fall in the column of 11:00, x = 100. A strip from the previous deal would have no
  // width, so it has to reach back to the deal at 10:00.
  src_.Deal(hk_, 11 * H, 8010, 400);
  src_.Deal(hk_, 11 * H + 10, 8020, 400);
  Pump();
  CStockKey* three = Key("0005.hk");
  set.SetCurrentKey(three);
  ASSERT_EQ(three->GetTickCurrentIndex(1), 3);
  ASSERT_TRUE(set.CalcNewestStrip(plot, &strip));
  EXPECT_EQ(strip.left, map.TimeToX(plot, 10 * H));
  EXPECT_EQ(strip.right, map.TimeToX(plot, 11 * H + 10));
  // Their updates are followed only while compare symbols are shown.
  set.Attach(three, nullptr);
  // Without settings nothing is shown.
  EXPECT_FALSE(set.IsShown());
  for (BYTE shown : {0, 1}) {
    settings_.SetShowBenchmark(shown);
    set.Attach(three, &settings_);
    EXPECT_EQ(set.IsShown(), shown) << int(shown);
  }
}

TEST_F(HKChartModel, TheAreasOfAWideAndOfANarrowChart) {
  CHKChartLayout layout;
  layout.Attach(nullptr, &settings_);
  CFontRef* font = layout.GetFont();
  // Sizes are measured, not fixed, so the test does not depend on the font of the machine.
  ASSERT_NE(font, nullptr);
  const CSize time = font->CalcTextSize(nullptr, "00:00");
  const int lead = font->CalcTextSize(nullptr, "0.").cx;
  layout.m_nPriceLabelWidth = 40;
  layout.m_nVolumeLabelWidth = 30;
  RECT a[CHKChartLayout::kAreaCount];
  const RECT wide{0, 0, 600, 400};
  ASSERT_TRUE(layout.CalcAreas(nullptr, wide, a));
  // Refers into the array, so its checks have to come before the narrow layout refills it.
  const RECT& plot = a[CHKChartLayout::kPlot];
  // Of the 400 rows a border of 1 is taken at each end, then the time row and the margins of half
  // a text height plus 3.
  const int top = 1 + time.cy / 2 + 3, bottom = 399 - time.cy - time.cy / 2 - 3, height = bottom - top;
  EXPECT_EQ(plot.left, 1 + lead + 40 + 3) << "the wider label column and a gap";
  EXPECT_EQ(plot.right, 599 - 3);
  EXPECT_EQ(plot.top, top);
  EXPECT_EQ(plot.bottom, bottom);
  EXPECT_EQ(a[CHKChartLayout::kPricePlot].bottom, top + height - height * 33 / 100);
  EXPECT_EQ(a[CHKChartLayout::kVolumePlot].top, a[CHKChartLayout::kPricePlot].bottom);
  EXPECT_EQ(a[CHKChartLayout::kVolumeLabels].left, 1 + lead + 40 - 30) << "label columns end together";
  EXPECT_EQ(a[CHKChartLayout::kTimeRow].left, plot.left - time.cx / 2);
  EXPECT_EQ(a[CHKChartLayout::kTimeRow].bottom, 399);
  EXPECT_TRUE(Empty(a[CHKChartLayout::kUnused]));
  // Narrower than three time labels: the plot alone.
  const RECT narrow{0, 0, 2 + lead + 3 * time.cx - 1, 400};
  ASSERT_TRUE(layout.CalcAreas(nullptr, narrow, a));
  EXPECT_FALSE(Empty(a[CHKChartLayout::kPlot]));
  for (int area : {CHKChartLayout::kPricePlot, CHKChartLayout::kVolumePlot, CHKChartLayout::kTimeRow})
    EXPECT_TRUE(Empty(a[area])) << area;
  EXPECT_FALSE(layout.CalcAreas(nullptr, RECT{0, 0, 0, 0}, a));
}

}  // namespace
