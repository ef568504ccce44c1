#include "miratholm/panes/sector/SectorValues.h"

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "miratholm/panes/sector/CSectorDynamicWnd.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace sector;

BubbleSource Member(const char* id, long change, long volume, bool valid = true) {
  BubbleSource s;
  s.present = true;
  s.valid = valid;
  s.id = id;
  s.name = std::string("n") + id;
  s.changeRatio = change;
  s.volume = volume;
  return s;
}

TEST(SectorValues, BubblesTakeTheMarketsShareAndChangeLargestFirst) {
  BubbleSet set;
  // 1000 lots traded in the market: shares 10 %, 30 %, none (as large as the market), none.
  set.Compute({Member("A", 150, 100), Member("B", -320, 300), Member("C", 50, 1000), Member("D", kNoField, kNoField),
               Member("E", 10, 100)},
              true, 1000);
  const auto& it = set.Items();
  ASSERT_EQ(it.size(), 5u);
  EXPECT_EQ(it[0].id, "B");
  EXPECT_DOUBLE_EQ(it[0].x, 30.0);
  EXPECT_DOUBLE_EQ(it[0].y, -3.2);
  // Equal volumes keep the set's order.
  EXPECT_EQ(it[1].id, "A");
  EXPECT_EQ(it[2].id, "E");
  EXPECT_DOUBLE_EQ(it[1].x, 10.0);
  for (size_t i = 3; i < 5; ++i) EXPECT_EQ(it[i].volume, 0) << it[i].id;
  EXPECT_DOUBLE_EQ(set.XMax(), 45.0);  // 30 % and room for its bubble
  EXPECT_DOUBLE_EQ(set.YMax(), 2.5);
  EXPECT_DOUBLE_EQ(set.YMin(), -4.2);
  // A market without a valid index leaves every bubble as it was, the ranges at their start.
  set.Compute({Member("A", 900, 500), Member("B", 900, 500), Member("C", 900, 500), Member("D", 1, 1), Member("E", 1, 1)},
              false, 1000);
  EXPECT_EQ(set.Items()[0].id, "B");
  EXPECT_DOUBLE_EQ(set.Items()[0].x, 30.0);
  EXPECT_DOUBLE_EQ(set.YMax(), 1.0);
  EXPECT_DOUBLE_EQ(set.XMax(), 1.5);
}

TEST(SectorValues, BubblesOfTheWholeMarketCoverTheirShareOfThePlot) {
  const double pi = 3.14159265358979;
  struct Case {
    int w, h;
    double f;
  } cases[] = {{100, 300, 1 / 48.0}, {110, 200, 1 / 36.0}, {450, 500, 1 / 12.0}, {600, 500, 1 / 16.0}, {900, 500, 1 / 20.0},
               {1200, 500, 1 / 24.0}};
  for (const Case& c : cases) {
    const int r = BubbleRadius(c.w, c.h, 1000, 1000);
    EXPECT_NEAR(pi * r * r, c.w * c.h * c.f, 2 * pi * r + 4) << c.w << "x" << c.h;
  }
  EXPECT_EQ(BubbleRadius(500, 500, 1, 1e9), 2);
  EXPECT_EQ(BubbleRadius(500, 500, 0, 1000), 0);
  EXPECT_EQ(BubbleRadius(500, 500, 10, 0), 0);
}

TEST(SectorValues, TheTrailRunsOnTheMarketsMinutesAndLeavesBadDataOut) {
  const std::vector<MinuteBar> index = {{32460, 0, 1000}, {32520, 0, 1000}, {32580, 0, 2000}, {32700, 0, 1000}};
  const std::vector<MinuteBar> other = {{32460, 0, 500}, {32520, 0, 500}, {32580, 0, 500}};
  // Reference 100.00: the minute at 32640 has no market minute, 32700 a wild close.
  const std::vector<MinuteBar> member = {
      {32460, 10100, 10}, {32520, 10200, 100}, {32580, 9900, 50}, {32640, 10000, 50}, {32700, 30000, 10}};
  std::vector<int> dirty;
  const std::vector<TrailPoint> one = BuildTrail(index, nullptr, member, 10000, &dirty);
  EXPECT_EQ(dirty, std::vector<int>{32700}) << "the wild minute is told, for the log";
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0].time, 32520);
  EXPECT_DOUBLE_EQ(one[0].share, 10.0);  // 100 of 1000
  EXPECT_DOUBLE_EQ(one[0].change, 2.0);
  EXPECT_DOUBLE_EQ(one[1].share, 5.0);  // 150 of 3000
  EXPECT_DOUBLE_EQ(one[1].change, -1.0);
  // With the other market: its minutes count too, and a minute it lacks is left out.
  const std::vector<TrailPoint> two = BuildTrail(index, &other, member, 10000);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_DOUBLE_EQ(two[0].share, 100.0 * 100 / 1500);
  EXPECT_DOUBLE_EQ(two[1].share, 100.0 * 150 / 4000);
  EXPECT_TRUE(BuildTrail(index, nullptr, {}, 10000).empty());
}

TEST(SectorValues, TheBarScaleIsWholeAndBalanced) {
  struct Case {
    double low, high;
    int type;
    double wantLow, wantHigh;
  } cases[] = {
      {-2.3, 4.1, 1, -5, 5}, {0, 3.2, 1, -4, 4}, {-1.5, 0, 1, -2, 2}, {0, 0, 1, 0, 0}, {0, 100, 2, 0, 100}, {0, 37.5, 2, 0, 38},
  };
  for (const Case& c : cases) {
    double low = c.low, high = c.high;
    BalanceScale(low, high, c.type);
    EXPECT_DOUBLE_EQ(low, c.wantLow) << c.low << ".." << c.high;
    EXPECT_DOUBLE_EQ(high, c.wantHigh) << c.low << ".." << c.high;
  }
  EXPECT_EQ(ScaleLines(0, 12), -1);
  EXPECT_EQ(ScaleLines(60, 12), 0);
  EXPECT_EQ(ScaleLines(72, 12), 3);
  EXPECT_EQ(ScaleLines(130, 12), 5);
  EXPECT_EQ(ScaleLines(264, 12), 11);
  EXPECT_DOUBLE_EQ(ChangeBarValue(-250), -2.5);
  EXPECT_DOUBLE_EQ(ChangeBarValue(kNoField), 0);
  EXPECT_DOUBLE_EQ(ChangeBarValue(100001), 0);
}

TEST(SectorIdxInfo, BaseShareAndItsChangeAgainstTheAverage) {
  struct Case {
    double value;
    std::vector<long> bases;
    int type;
    long unit;
    bool ok;
    long d;
    const char* text;
  } cases[] = {
      {2, {1000, 3000}, 3, 1, true, 500, "0.05"},        // S
      {2, {1000, 3000}, 1, 1, true, 0, "0.00"},          // S x 10000
      {8, {1000, 3000}, 16, 0, true, 2000, "0.20"},      // S x unit, 0 counts as 1
      {8, {1000, 3000}, 16, 2, true, 1000, "0.10"},
      {8, {1000, 3000}, 16, kNoField, false, kNoField, "--"},
      {0, {1000}, 3, 1, false, kNoField, "--"},          // no stock value
      {2, {}, 3, 1, false, kNoField, "--"},              // no base stock
      {2, {1000, 0}, 3, 1, false, kNoField, "--"},       // a base without volume
      {2, {1000, kNoField}, 3, 1, false, kNoField, "--"},
  };
  for (const Case& c : cases) {
    long d = 7;
    std::string text;
    EXPECT_EQ(c.ok, BaseShare(c.value, c.bases, c.type, c.unit, &d, &text)) << c.text;
    EXPECT_EQ(c.d, d);
    EXPECT_EQ(c.text, text);
  }
  EXPECT_EQ("0.02", ShareChangeText(true, "0.05", true, "0.0003"));
  EXPECT_EQ("-2.95", ShareChangeText(true, "0.05", true, "0.03"));
  EXPECT_EQ("--", ShareChangeText(true, "0.05", false, ""));
  EXPECT_EQ("--", ShareChangeText(false, "--", true, "0.01"));
  EXPECT_EQ("--", ShareChangeText(true, "x", true, "0.01"));
}

// The grid's computed columns from the key's share today and its ten-day average.
TEST(SectorIdxInfo, TheComputedColumnsTextsAndColours) {
  const struct {
    int field;
    bool hasShare;
    double share;
    bool hasAverage;
    const char* average;
    const char* text;
    int color;
  } cases[] = {
      {kFieldShare, true, 12.5, true, "0.1", "12.50", 21},      {kFieldShare, false, 0, true, "0.1", "--", 21},
      {kFieldShareChange, true, 12.5, true, "0.1", "+2.50", 28}, {kFieldShareChange, true, 12.5, true, "0.125", "0.00", 21},
      {kFieldShareChange, true, 12.5, true, "0.2", "-7.50", 29}, {kFieldShareChange, true, 12.5, false, "", "--", 21},
      {kFieldShareChange, false, 0, true, "0.1", "--", 21},
  };
  for (const auto& c : cases) {
    int color = -1;
    EXPECT_EQ(c.text, IdxComputedText(c.field, c.hasShare, c.share, c.hasAverage, c.average, &color)) << c.text;
    EXPECT_EQ(c.color, color) << c.text;
  }
}

TEST(SectorIdxInfo, ColumnWidthsByField) {
  // Sample 40, digit 7, marker 12, time sample 60.
  struct {
    int field;
    bool upDown;
    int width;
  } cases[] = {{2, true, 52},   {47, true, 60},  {48, true, 54},  {78, true, 54},  {78, false, 47},
               {79, true, 45},  {199, true, 45}, {225, false, 45}, {52, true, 47},  {159, true, 47}};
  for (const auto& c : cases) EXPECT_EQ(IdxColumnWidth(c.field, 40, 7, 12, 60, c.upDown), c.width) << c.field;
  // A title takes its text and 0.8 of a wide character (12 pixels: 9 more).
  EXPECT_EQ(IdxTitleWidth(36, 12), 45);
  EXPECT_EQ(IdxTitleWidth(36, 11), 44);
}

TEST(SectorIdxInfo, ColumnsFitTheWindowAndPagesStayInTheList) {
  std::vector<int> w = {50, 40, 30};
  FitColumnWidths(w, 150);  // 30 spare: 10 each
  EXPECT_EQ((std::vector<int>{60, 50, 40}), w);
  w = {50, 40, 30};
  FitColumnWidths(w, 131);  // the last open column ends at the edge
  EXPECT_EQ(131, w[0] + w[1] + w[2]);
  EXPECT_EQ(35, w[2]);
  w = {50, 40, 30, 30};
  FitColumnWidths(w, 100);  // the last two go, the first two stay and share the rest
  EXPECT_EQ((std::vector<int>{55, 45, 0, 0}), w);
  w = {80, 70, 30};
  FitColumnWidths(w, 100);  // never fewer than two
  EXPECT_EQ((std::vector<int>{80, 70, 0}), w);

  ListView v = PageListDown({20, 12}, 25, 10);
  EXPECT_EQ(24, v.selected);
  EXPECT_EQ(15, v.top);
  v = PageListUp({3, 2}, 25, 10);
  EXPECT_EQ(0, v.selected);
  EXPECT_EQ(0, v.top);
  v = PageListDown({0, 0}, 0, 10);
  EXPECT_EQ(0, v.selected);
  EXPECT_EQ(0, ClampTopRow(5, 8, 10));
  EXPECT_EQ(3, ClampTopRow(5, 13, 10));

  // The tabs of each window and the column sets they stand for.
  EXPECT_EQ(3u, IdxTabTitles(false).size());
  EXPECT_EQ(2u, IdxTabTitles(true).size());
  EXPECT_EQ(3, IdxTabToSet(false, 2));
  EXPECT_EQ(1, IdxTabToSet(true, 1));
  ASSERT_NE(nullptr, IdxColumnSet(true, 1));
  EXPECT_EQ(kFieldShareChange, IdxColumnSet(true, 1)->fields.back());
  EXPECT_EQ(nullptr, IdxColumnSet(true, 2));
  EXPECT_EQ(nullptr, IdxColumnSet(false, 4));
  for (int set = 0; set < 4; ++set) EXPECT_EQ(IdxColumnSet(false, set)->fields.size(), IdxColumnSet(false, set)->titles.size());
}

TEST(SectorBubbles, TheShareChangeViewTakesTheAverageOffBothSidesOfZero) {
  std::vector<BubbleSource> set(3);
  for (int i = 0; i < 3; ++i) {
    set[i].present = set[i].valid = true;
    set[i].id = set[i].name = std::string(1, static_cast<char>('a' + i));
    set[i].changeRatio = 100;
  }
  set[0].volume = 300, set[0].hasAverage = true, set[0].average = 0.01;   // 3% now, 1% usually
  set[1].volume = 100, set[1].hasAverage = true, set[1].average = 0.04;   // 1% now, 4% usually
  set[2].volume = 200;                                                   // no average: 0
  BubbleSet b;
  b.Compute(set, true, 10000, true);
  ASSERT_EQ(3u, b.Items().size());
  EXPECT_DOUBLE_EQ(2, b.Items()[0].x);
  EXPECT_DOUBLE_EQ(0, b.Items()[1].x);
  EXPECT_DOUBLE_EQ(-3, b.Items()[2].x);
  EXPECT_DOUBLE_EQ(-4.5, b.XMin());
  EXPECT_DOUBLE_EQ(3, b.XMax());
  b.Compute(set, true, 10000, false);
  EXPECT_DOUBLE_EQ(3, b.Items()[0].x);
  EXPECT_DOUBLE_EQ(0, b.XMin());
  // Both markets make 10000, the one read last 250: in the change view only the members below
  // 250 count, their shares of the 10000; the volume view counts all below the total. A member
  // without a valid quote counts only there.
  set[2].valid = false;
  struct View { bool change; std::vector<int> volumes; } views[] = {{true, {100, 0, 0}}, {false, {300, 200, 100}}};
  for (const View& v : views) {
    BubbleSet c;
    c.Compute(set, true, 10000, v.change, 250);
    ASSERT_EQ(3u, c.Items().size());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(v.volumes[i], c.Items()[i].volume) << v.change << " " << i;
  }
}

// The market's volume takes a second index by the index's exchange and the pane's market:
// Taiwan's other market, Shenzhen's component index for Shanghai, none elsewhere.
TEST(SectorBubbles, TheSecondIndexFollowsTheExchangeAndTheMarket) {
  const struct {
    int exchange;
    const char* market;
    const char* second;
  } cases[] = {
      {QUOTE_EXCH_TSE, "T", "OTC.TW"},   {QUOTE_EXCH_TSE, "O", "TSE.TW"},   {QUOTE_EXCH_OTC, "T", "OTC.TW"},
      {QUOTE_EXCH_TAIFEX, "O", "TSE.TW"}, {QUOTE_EXCH_TSE, "", ""},          {QUOTE_EXCH_TSE, "t", ""},
      {QUOTE_EXCH_SH, "T", "399001.SZ"}, {QUOTE_EXCH_SH, "", "399001.SZ"},  {QUOTE_EXCH_SZ, "T", ""},
      {QUOTE_EXCH_HK, "T", ""},          {QUOTE_EXCH_EMERGING, "O", ""},    {0, "T", ""},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(c.second, CSectorDynamicWnd::SecondIndexSymbol(c.exchange, c.market)) << c.exchange << " " << c.market;
}

}  // namespace
