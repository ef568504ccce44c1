// The quote table's minute bars: deals of a minute in one bar with each side's volume, the
// rolling sums of the last 16 minutes, deals seen again, older minutes, and the side totals and
// sums over ranges.
#include "miratholm/tick/TickMinuteBars.h"

#include <gtest/gtest.h>

#include <climits>

#include "clientlibs/goxStock/StockFieldID.h"

namespace {

struct Deal {
  long time, price, volume;
  int side;
};

class FakeDeals : public ITickSideSource {
 public:
  std::vector<Deal> deals;
  int type = 1;
  long inner = 40, outer = 60;
  int SymbolType() const override { return type; }
  int SubType() const override { return 0; }
  int Count(int series) const override { return series == 1 ? static_cast<int>(deals.size()) : 0; }
  long Field(int series, int i, int field) const override {
    const Deal& d = deals.at(static_cast<size_t>(i));
    if (field == SF_TIME) return d.time;
    if (field == SF_PRICE) return d.price;
    if (field == SF_VOLUME) return d.volume;
    return INT_MIN;
  }
  int Side(int i) const override { return deals.at(static_cast<size_t>(i)).side; }
  long Quote(int field) const override { return field == SF_INNERVOL ? inner : field == SF_OUTERVOL ? outer : INT_MIN; }
};

}  // namespace

TEST(TickMinuteBars, DealsOfAMinuteShareABarWithTheirSides) {
  FakeDeals src;
  src.deals = {{32400, 100, 5, 1}, {32430, 102, 3, 2}, {32459, 99, 2, 1}, {32460, 101, 4, 2}};
  CTickMinuteBars bars;
  EXPECT_EQ(1, bars.UpdateMinuteBars(&src, 0, 4));
  ASSERT_EQ(2u, bars.Bars().size());
  const CTickMinuteBar& first = bars.Bars()[0];
  EXPECT_EQ(32400, first.Minute);
  EXPECT_EQ(100, first.Open);
  EXPECT_EQ(102, first.High);
  EXPECT_EQ(99, first.Low);
  EXPECT_EQ(99, first.Close);
  EXPECT_EQ(10, first.Volume);
  EXPECT_EQ(7, first.Side1Volume);
  EXPECT_EQ(3, first.Side2Volume);
  EXPECT_EQ(0, first.FirstTick);
  EXPECT_EQ(3, first.EndTick);
  EXPECT_EQ(7, bars.Bars()[1].Side1Rolling);  // the minute before counts in the window
  EXPECT_EQ(7, bars.Bars()[1].Side2Rolling);
  // Deals counted before: recomputed, the volumes stay, the result says changed.
  EXPECT_EQ(1, bars.UpdateMinuteBars(&src, 0, 4));
  EXPECT_EQ(10, bars.Bars()[0].Volume);
  EXPECT_EQ(7, bars.Bars()[0].Side1Volume);
  // A late deal of the first minute extends that bar; one of a minute before every bar appends.
  src.deals.push_back({32420, 104, 1, 1});
  src.deals.push_back({32340, 98, 1, 2});
  EXPECT_EQ(1, bars.UpdateMinuteBars(&src, 4, 6));
  ASSERT_EQ(3u, bars.Bars().size());
  EXPECT_EQ(104, bars.Bars()[0].High);
  EXPECT_EQ(32340, bars.Bars()[2].Minute);
  // Bad arguments.
  EXPECT_EQ(0, bars.UpdateMinuteBars(&src, 3, 3));
  EXPECT_EQ(0, bars.UpdateMinuteBars(&src, 0, 7));
  EXPECT_EQ(0, bars.UpdateMinuteBars(nullptr, 0, 1));
}

TEST(TickMinuteBars, RollingSidesCoverSixteenMinutes) {
  FakeDeals src;
  for (int m = 0; m < 20; ++m) src.deals.push_back({32400 + 60 * m, 100, 1, 1});
  CTickMinuteBars bars;
  bars.ResetSideRing();
  bars.UpdateMinuteBars(&src, 0, 20);
  ASSERT_EQ(20u, bars.Bars().size());
  EXPECT_EQ(1, bars.Bars()[0].Side1Rolling);
  EXPECT_EQ(16, bars.Bars()[15].Side1Rolling);
  EXPECT_EQ(16, bars.Bars()[19].Side1Rolling);
  // A gap of a few minutes drops the minutes that left the window.
  src.deals.push_back({32400 + 60 * 23, 100, 1, 1});
  bars.UpdateMinuteBars(&src, 20, 21);
  EXPECT_EQ(13, bars.Bars().back().Side1Rolling);
  // More than 16 minutes later: the window starts anew.
  src.deals.push_back({32400 + 60 * 45, 100, 2, 2});
  bars.UpdateMinuteBars(&src, 21, 22);
  EXPECT_EQ(0, bars.Bars().back().Side1Rolling);
  EXPECT_EQ(2, bars.Bars().back().Side2Rolling);
  std::vector<int> stats;
  ASSERT_TRUE(bars.FillSideVolumeStats(&src, &stats));
  EXPECT_EQ((std::vector<int>{40, 60, 0, 2}), stats);
}

TEST(TickMinuteBars, SideSumsOverRanges) {
  FakeDeals src;
  src.deals = {{32400, 100, 5, 1}, {32460, 100, 3, 2}, {0, 100, 9, 1}, {32520, 100, 2, 1}, {32580, 100, 7, 2}};
  EXPECT_EQ(std::make_pair(7, 3), CTickMinuteBars::SumSideVolumesByIndex(&src, 0, 4));
  EXPECT_EQ(std::make_pair(2, 7), CTickMinuteBars::SumSideVolumesByTime(&src, 32500, 32600));
  EXPECT_EQ(std::make_pair(40, 60), CTickMinuteBars::GetTotalSideVolumes(&src));
  src.type = 7;  // no sides
  EXPECT_EQ(std::make_pair(0, 0), CTickMinuteBars::SumSideVolumesByIndex(&src, 0, 4));
  std::vector<int> stats{1};
  CTickMinuteBars bars;
  EXPECT_FALSE(bars.FillSideVolumeStats(&src, &stats));
  EXPECT_TRUE(stats.empty());
}
