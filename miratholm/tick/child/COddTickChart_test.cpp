// The odd-lot chart: its trading sections and time axis, the body's split, the volume labels'
// step, and the window made from its kind over the quote library's test market (the price line
// of fixture odd-lot deals, the options kept in the settings, the notice of a symbol without
// odd-lot trading).
#include "miratholm/tick/child/COddTickChart.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class OddChartTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.Info(sym_).oddTradeTime[0] = 9101330;
    plain_ = src_.AddSymbol("1101.TW", "TCC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 4000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("oddchart", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(const char* symbol) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindOddChart);
    CUIntArray kinds;
    kinds.Add(kTickKindOddChart);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  COddTickChart* Chart() { return dynamic_cast<COddTickChart*>(pane_->GetChild(kTickKindOddChart)); }
  void Paint() {
    Chart()->Invalidate();
    Chart()->UpdateWindow();
    Pump();
  }

  CHalpTestSource src_;
  int sym_ = 0;
  int plain_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

// Board lots 09:00-13:30 with odd lots 09:10-13:30 and 13:40-14:30: two sections, only the last
// one extended; a deal in the gap sits at the second section's start.
TEST(OddChartRules, SectionsAndTimeAxis) {
  const int board[] = {9001330, 0}, odd[] = {9101330, 13401430};
  const auto s = COddTickChart::MergeSections(board, 2, odd, 2, 7);
  ASSERT_EQ(2u, s.size());
  EXPECT_EQ(9 * 3600, s[0].start);
  EXPECT_EQ(13 * 3600 + 30 * 60, s[0].end);
  EXPECT_EQ(13 * 3600 + 40 * 60, s[1].start);
  EXPECT_EQ(14 * 3600 + 37 * 60, s[1].end);
  const int total = (s[0].end - s[0].start) + (s[1].end - s[1].start);
  const int second = 0 + (1000 - 1) * (s[0].end - s[0].start) / total;
  EXPECT_EQ(second, COddTickChart::TimeToX(s, 0, 1000, 13 * 3600 + 35 * 60, FALSE, 9 * 3600));
  EXPECT_EQ(0, COddTickChart::TimeToX(s, 0, 1000, 8 * 3600, FALSE, 0));
  EXPECT_EQ(999, COddTickChart::TimeToX(s, 0, 1000, 15 * 3600, FALSE, 0));
  EXPECT_EQ(0, COddTickChart::TimeToX({}, 0, 1000, 10 * 3600, FALSE, 0));

  EXPECT_EQ(201, COddTickChart::PriceAreaHeight(300));
  EXPECT_EQ(202, COddTickChart::PriceAreaHeight(301));
  EXPECT_EQ(500, COddTickChart::VolumeLabelStep(1234));
  EXPECT_EQ(2, COddTickChart::VolumeLabelStep(0));  // no volume: a small step all the same
}

// Odd-lot deals draw the line through their prices; the range holds them and the reference.
TEST_F(OddChartTest, DrawsTheOddLotDeals) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_NE(nullptr, c);
  ASSERT_TRUE(c->m_hWnd);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  src_.OddDeal(sym_, 9 * 3600 + 20 * 60, 99500, 300);
  src_.OddDeal(sym_, 9 * 3600 + 30 * 60, 101000, 50);
  Pump();
  Paint();
  EXPECT_FALSE(c->DrewNotice());
  EXPECT_EQ(3, c->GetDrawnPoints());
  EXPECT_GE(c->GetHigh(), 101000);
  EXPECT_LE(c->GetLow(), 99500);
  EXPECT_EQ(300, c->GetVolumeMax());
  const RECT body = c->GetBodyRect(), price = c->GetPriceRect(), volume = c->GetVolumeRect();
  EXPECT_EQ(COddTickChart::PriceAreaHeight(body.bottom - body.top), price.bottom - price.top);
  EXPECT_EQ(price.bottom, volume.top);
  EXPECT_EQ(body.bottom, volume.bottom);
}

// The scale commands mirror each other and are kept in the settings.
TEST_F(OddChartTest, OptionsAreKeptInTheSettings) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  EXPECT_TRUE(c->IsOptionChecked(26518));
  EXPECT_TRUE(c->RunOption(26518));  // checked: the scale from the limits
  EXPECT_EQ(1, pane_->settings.GetChartCoordTypeForOdd());
  EXPECT_TRUE(c->IsOptionChecked(26519));
  EXPECT_FALSE(c->IsOptionChecked(26518));
  EXPECT_TRUE(c->RunOption(26519));  // back to the data
  EXPECT_EQ(0, pane_->settings.GetChartCoordTypeForOdd());
  EXPECT_TRUE(c->RunOption(26515));
  EXPECT_EQ(0, pane_->settings.GetShowTickChartForOdd());
  EXPECT_FALSE(c->RunOption(26520));
}

TEST_F(OddChartTest, SymbolWithoutOddLotsShowsTheNotice) {
  Open("1101.TW");
  Paint();
  EXPECT_TRUE(Chart()->DrewNotice());
  EXPECT_EQ(0, Chart()->GetDrawnPoints());
}
