// Today's bar of the three-line-break chart as the quote gives it: a bid-quoted symbol's day
// closes at its bid.
#include "miratholm/chart/kline/KChartPaneFixture_test.h"

TEST_F(KChartPaneTest, TheThreeLineBreakDayOfABidQuotedSymbolClosesAtItsBid) {
  const int sym = src_.AddSymbol("991.TW", "991.TW", QUOTE_EXCH_TSE, QUOTE_TYPE_CNSTOCK, 1, 1000);
  std::vector<QuoteBar> rise = Days(40);
  for (size_t i = 0; i < rise.size(); ++i) rise[i] = DayBar(rise[i].date, 1000 + static_cast<int>(i));
  src_.SetHistory(sym, QUOTE_FREQ_DAY, rise);
  Start();
  Open(8, 600, 400, 1, [](CKChartModeData& s) {
    s.SetSymbolID("991.TW", TRUE, FALSE);
    s.SetChartTypeAll(6);
  });
  src_.Book(sym, 1100, 3, 1210, 4);
  Deal(sym, 32400, 1200);
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const CTATLBObj& m = tlb->GetModel();
  ASSERT_GT(m.GetLineCount(), 0);
  EXPECT_EQ(1100.0, m.GetLine(m.GetLineCount() - 1).GetValue(0)) << "the bid, not the last deal";
}
