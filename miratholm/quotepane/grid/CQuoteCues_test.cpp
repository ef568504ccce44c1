// Change cues: their colours, recording, expiry on time and the repaint of their cells; the
// price-range snapshots.
#include "miratholm/quotepane/grid/CQuoteCues.h"

#include <gtest/gtest.h>

#include "miratholm/quotepane/grid/QuoteGridMatrix.h"
#include "miratholm/quotepane/grid/QuoteGridTestSupport.h"

namespace {

using namespace quotegridtest;

// The field ids of the title set: 1, 2 (155 at level 1), 48, 78, 51 and 253.
class QuoteCueTest : public GridFixture {
 protected:
  CStockKey* Key(int i) { return pane_.pool.GetPoolStockKey(kIds[i]); }
};

TEST_F(QuoteCueTest, CueColoursFollowTheLastPriceAgainstTheReference) {
  // Against the open (field 7): up, down, back to it.
  Deal(0, 5000, 1);
  Deal(0, 5100, 1);
  Deal(1, 6000, 1);
  Deal(1, 5900, 1);
  Deal(2, 7000, 1);
  Deal(2, 7100, 1);
  Deal(2, 7000, 1);
  struct Case {
    int symbol, field, color;
    bool active;
  } cases[] = {
      {0, 2, kCueRise, true},      {1, 2, kCueFall, true},     {2, 2, kCueNone, false},
      {3, 2, kCueNone, false},  // no trade yet: no last price
      {0, 48, kCueLastPrice, true}, {0, 51, kCueVolume, true}, {0, 49, kCueNone, false},
  };
  for (const Case& c : cases) {
    bool active = !c.active;
    EXPECT_EQ(c.color, CQuoteCueTables::ComputeCue(c.field, Key(c.symbol), &active)) << c.symbol << "/" << c.field;
    EXPECT_EQ(c.active, active) << c.symbol << "/" << c.field;
  }
  bool active = true;
  EXPECT_EQ(kCueNone, CQuoteCueTables::ComputeCue(2, nullptr, &active));
  EXPECT_FALSE(active);
}

TEST_F(QuoteCueTest, CuesClearOnTimeAndAreRepaintedInEveryGridThatShowsThem) {
  Deal(0, 5000, 1);
  Deal(0, 5100, 1);
  CQuoteCueTables& cues = pane_.cues;
  cues.RecordCues(0, Key(0), true, true, true, 1000);
  cues.RecordCues(1, Key(1), true, true, false, 1000);  // unchanged: only the signal cue
  EXPECT_EQ(1u, cues.BkCues().size());
  EXPECT_EQ(2u, cues.SignalCues().size());
  EXPECT_EQ(kCueRise, cues.GetCellCueColor(0, 2));
  EXPECT_EQ(kCueLastPrice, cues.GetCellCueColor(1, 48));
  EXPECT_EQ(-1, cues.GetCellCueColor(0, 51));

  EXPECT_TRUE(cues.ExpireBkCues(1002).empty());  // expiry 1001 is not before 1001
  EXPECT_EQ(std::vector<int>{0}, cues.ExpireBkCues(1003));
  EXPECT_EQ(-1, cues.GetCellCueColor(0, 2));
  EXPECT_EQ(1u, cues.BkCues().size());  // kept, at the background colour
  EXPECT_TRUE(cues.ExpireBkCues(1010).empty());
  EXPECT_EQ((std::vector<int>{0, 1}), cues.ExpireSignalCues(1003));

  // The same symbol shown in two grids: its cue cell is repainted in both.
  ProbeGrid second;
  ASSERT_TRUE(second.Create(RECT{0, 0, 500, 240}, &pane_, 2));
  CUIntArray widths;
  for (UINT w : {70u, 80u, 70u, 70u, 80u, 40u}) widths.Add(w);
  second.SetupColumns(&widths);
  second.SetFixedColumnMode(2);
  second.RecalcLayout();
  second.SetRows(grid_.GetRows(), kSymbols);
  second.SetRowCount(kSymbols);
  second.SetFirstRow(0);
  HeadlessPump();
  CClientDC a(&grid_), b(&second);
  const RECT cell = Cell(0, 1);
  a.FillSolidRect(&cell, RGB(1, 2, 3));
  b.FillSolidRect(&cell, RGB(1, 2, 3));
  RedrawQuoteCueCells({&grid_, &second}, {0}, 2);
  EXPECT_NE(RGB(1, 2, 3), a.GetPixel(cell.left + 2, cell.top + 2));
  EXPECT_NE(RGB(1, 2, 3), b.GetPixel(cell.left + 2, cell.top + 2));
  second.DestroyWindow();

  EXPECT_EQ(std::vector<int>{1}, FindQuoteFieldColumns(&pane_, 2));
  EXPECT_EQ((std::vector<int>{1, 1}), FindQuoteFieldColumns(&pane_, 155));  // levels 1 and 2 of column 1
  EXPECT_EQ(std::vector<int>{6}, FindQuoteFieldColumns(&pane_, kMessageFieldId));
  EXPECT_TRUE(FindQuoteFieldColumns(&pane_, 999).empty());
}

TEST_F(QuoteCueTest, PriceRangeSnapshotsReportOnlyChanges) {
  CQuoteCueTables& cues = pane_.cues;
  Deal(0, 5100, 1);
  EXPECT_TRUE(cues.UpdatePriceSnapshot(0, Key(0)));  // a row without a snapshot
  EXPECT_FALSE(cues.UpdatePriceSnapshot(0, Key(0)));
  Deal(0, 5200, 1);
  EXPECT_TRUE(cues.UpdatePriceSnapshot(0, Key(0)));
  EXPECT_FALSE(cues.UpdatePriceSnapshot(1, nullptr));
  cues.LoadPriceSnapshots({0, 1, 100000}, [&](int i) { return Key(i); });
  EXPECT_EQ(2u, cues.PriceRanges().size());
  EXPECT_EQ(5200, cues.PriceRanges().at(0)[3]);
}

}  // namespace
