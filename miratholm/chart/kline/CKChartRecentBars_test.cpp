// The pane's three recent bars of symbols whose day bar the quote gives in its own way.
#include "miratholm/chart/kline/KChartPaneFixture_test.h"

// A daily pane opened before the first deal: today's bar comes from the quote once it deals, a
// Shanghai or Shenzhen share closing at its bid.
TEST_F(KChartPaneTest, RecentDayBarFollowsTheSymbolsQuote) {
  struct Case {
    int type, sub;
    int close;
    double volume;
  } cases[] = {
      {QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1200, 10},
      {QUOTE_TYPE_CNSTOCK, 1, 1190, 10},
  };
  int n = 0;
  std::vector<int> syms;
  for (const Case& c : cases) {
    const std::string id = "99" + std::to_string(n++) + ".TW";
    syms.push_back(src_.AddSymbol(id, id, QUOTE_EXCH_TSE, c.type, c.sub, 1000));
    src_.SetHistory(syms.back(), QUOTE_FREQ_DAY, Days(30));
  }
  Start();
  ASSERT_FALSE(HasFatalFailure());
  n = 0;
  for (const Case& c : cases) {
    const int sym = syms[static_cast<size_t>(n)];
    const std::string id = "99" + std::to_string(n++) + ".TW";
    Open(8, 600, 400, 1, [&](CKChartModeData& s) { s.SetSymbolID(id.c_str(), TRUE, FALSE); });
    src_.Book(sym, 1190, 3, 1210, 4);
    Deal(sym, 32400, 1200);
    Deal(sym, 32410, 1200);
    const GoxHistData* bars = pane_->GetRecentBars();
    EXPECT_EQ(20250306, bars[0].nDate) << c.type;
    EXPECT_EQ(20250307, bars[1].nDate) << c.type;
    EXPECT_EQ(kToday, bars[2].nDate) << c.type;
    EXPECT_EQ(kToday, bars[2].nDate2) << c.type;
    EXPECT_EQ(c.close, bars[2].nClose) << c.type;
    EXPECT_EQ(1200, bars[2].nHigh) << c.type;
    EXPECT_DOUBLE_EQ(c.volume, bars[2].dVolume) << c.type;
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// A weekly history that already holds this week's bar with today in it: the bar follows the
// quote's high, low and close, and today's volume, already counted there, is not added again.
TEST_F(KChartPaneTest, AHeldWeekBarFollowsTheQuoteWithoutCountingTodayTwice) {
  std::vector<QuoteBar> weeks;
  for (int d : {20250221, 20250228, 20250307, 20250310}) {
    QuoteBar b = DayBar(d, 1200);
    b.volume = 50;
    weeks.push_back(b);
  }
  src_.SetHistory(sym_, QUOTE_FREQ_WEEK, weeks);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(30));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1200);
  Open(9);
  const double before = pane_->GetRecentBars()[2].dVolume;
  ASSERT_EQ(kToday, pane_->GetRecentBars()[2].nDate);
  Deal(sym_, 32410, 1300);
  const GoxHistData* bars = pane_->GetRecentBars();
  EXPECT_EQ(kToday, bars[2].nDate);
  EXPECT_EQ(1300, bars[2].nClose);
  EXPECT_EQ(1300, bars[2].nHigh);
  EXPECT_DOUBLE_EQ(before, bars[2].dVolume);
}
