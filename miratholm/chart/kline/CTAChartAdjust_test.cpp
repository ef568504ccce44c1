// The adjusted day, week and month charts of a symbol with ex-dates, and the plain fallback of one
// without.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/kline/CTLBChartWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "platform/mfc/CMenu.h"

namespace {

// Holds the chart settings by value and hands them out through the override, so a test can set
// them before the window exists and read back what a menu command stored.
class AdjustPane : public CKChartPaneWnd {
 public:
  CKChartModeData settings;
  CKChartModeData* GetKChartModeData() override { return &settings; }
};

// One day's prices derived from its close: 1000 gives open 995, high 1010, low 990. The four
// differ, so a price read from the wrong field shows up as a mismatch.
QuoteBar Bar(int date, int close) {
  QuoteBar b;
  b.date = date;
  b.open = close - 5;
  b.high = close + 10;
  b.low = close - 10;
  b.close = close;
  b.volume = 100;
  return b;
}

// Trading days (Monday to Friday) of January to early March 2025.
std::vector<QuoteBar> Days() {
  // The weekday runs on across the month ends, which leaves 23 + 20 + 5 = 48 bars from 20250101 to
  // 20250307. Closes cycle between 1000 and 1089: bar 12 closes at 1084, bar 13 (91 % 90) at 1001.
  std::vector<QuoteBar> out;
  const int monthDays[] = {31, 28, 7};
  int weekday = 3;  // 1 January 2025 is a Wednesday
  for (int m = 0; m < 3; m++)
    for (int d = 1; d <= monthDays[m]; d++, weekday = (weekday + 1) % 7)
      if (weekday != 0 && weekday != 6)
        out.push_back(Bar(20250000 + (m + 1) * 100 + d, 1000 + static_cast<int>(out.size()) * 7 % 90));
  return out;
}

// Both symbols get the same daily history and the same deal; only sym_ has adjustment factors, so
// any difference between their charts comes from those. Histories and factors are set before the
// stock manager starts, the deals after it.
class KChartAdjustTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    other_ = src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days());
    src_.SetHistory(other_, QUOTE_FREQ_DAY, Days());
    src_.SetAdjustFactors(sym_, {{20250203, QUOTE_ADJUST_DIVIDEND, 0.9}, {20250305, QUOTE_ADJUST_RIGHTS, 0.95}});
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("kchartadjust", 900, 500));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    src_.Deal(sym_, 32400, 1200, 5);
    src_.Deal(other_, 32400, 1200, 5);
    Pump();
  }
  void TearDown() override { StopAll(pane_); }
  // A failed assertion here returns from Open only, not from the test, which is why the tests
  // check Chart() before using it.
  void Open(const char* symbol, int freq) {
    pane_ = new AdjustPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetFreq(freq);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), &parent_, 110));
    pane_->OnInitialUpdate();
    Pump();
  }
  // Null when the pane hosts another kind of chart, such as the three-line break.
  CTAChartWnd* Chart() { return dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd()); }
  // Entries without a date are left out, so the result lines up index by index with Days().
  std::vector<GoxHistData> Shown() {
    std::vector<GoxHistData> out;
    for (const GoxHistData& b : Chart()->GetTAObj()->GetCalcBars())
      if (b.nDate > 0) out.push_back(b);
    return out;
  }
  CHalpTestSource src_;
  int sym_ = 0, other_ = 0;
  AdjustPane* pane_ = nullptr;
};

TEST_F(KChartAdjustTest, TheAdjustedChartShowsPricesBeforeAnExDateOnTheNewFooting) {
  Open("2330.TW", 8);
  ASSERT_NE(nullptr, Chart());
  {
    CMenu menu;
    RECT r;
    Chart()->GetAreaRectByIndex(0, &r);
    CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The menu is asked for at a screen point, so the middle of the main area is converted from
    // client coordinates first.
    Chart()->ClientToScreen(&p);
    CMenu* m = pane_->BuildContextMenu(p, menu);
    ASSERT_NE(nullptr, m);
    // GetMenuState answers 0xFFFFFFFF for an id the menu does not hold.
    EXPECT_NE(0xFFFFFFFFu, m->GetMenuState(8614, MF_BYCOMMAND));  // the adjusted frequencies are offered
    // The frequency button's popup offers them too.
    CMenu freqMenu;
    CMenu* f = pane_->BuildFreqMenu(freqMenu);
    ASSERT_NE(nullptr, f);
    for (UINT id : {8614u, 8615u, 8616u}) EXPECT_NE(0xFFFFFFFFu, f->GetMenuState(id, MF_BYCOMMAND)) << id;
    EXPECT_EQ(0xFFFFFFFFu, f->GetMenuState(8602, MF_BYCOMMAND));
  }
  pane_->SendMessage(WM_COMMAND, 8614, 0);  // adjusted day
  EXPECT_EQ(11, pane_->settings.GetFreq());
  EXPECT_EQ(11, CTABaseWnd::GetEffectiveFreq(pane_->GetStockKey(), &pane_->settings));
  const std::vector<QuoteBar> plain = Days();
  const std::vector<GoxHistData> shown = Shown();
  // Must be fatal: the loop below indexes shown by plain's positions.
  ASSERT_EQ(plain.size() + 1, shown.size());  // and today's
  for (size_t i = 0; i < plain.size(); i++) {
    // Factors accumulate backwards: a bar takes the factor of each ex-date after it, and a bar on
    // the ex-date itself no longer takes that one. The first bar's close of 1000 becomes 855 (0.95
    // * 0.9) and its low of 990 becomes 846; 20250203 takes 0.95 alone, 20250305 none.
    const double f = plain[i].date < 20250203 ? 0.95 * 0.9 : plain[i].date < 20250305 ? 0.95 : 1;
    ASSERT_EQ(plain[i].date, shown[i].nDate);
    EXPECT_EQ(std::llround(plain[i].close * f), shown[i].nClose) << plain[i].date;
    EXPECT_EQ(std::llround(plain[i].low * f), shown[i].nLow) << plain[i].date;
  }
  EXPECT_EQ(1200, shown.back().nClose);  // today trades after both ex-dates
  // The picture is written only when the variable names a directory; an ordinary run skips it.
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-adjusted-day.png").c_str()));
  }

  // The adjusted month of February opens on February's footing and closes on March's.
  pane_->SendMessage(WM_COMMAND, 8616, 0);
  EXPECT_EQ(13, pane_->settings.GetFreq());
  const std::vector<GoxHistData> months = Shown();
  ASSERT_EQ(3u, months.size());
  EXPECT_EQ(20250228, months[1].nDate);
  ASSERT_EQ(20250307, plain.back().date);
  const QuoteBar* firstFeb = nullptr;
  const QuoteBar* lastFeb = nullptr;
  for (const QuoteBar& b : plain)
    if (b.date / 100 == 202502) {
      if (!firstFeb) firstFeb = &b;
      lastFeb = &b;
    }
  // The first February bar is 20250203 (open 1066, shown as 1013) and the last 20250228 (close
  // 1024, shown as 973). Both lie before 20250305 only, hence the single factor.
  EXPECT_EQ(std::llround(firstFeb->open * 0.95), months[1].nOpen);
  EXPECT_EQ(std::llround(lastFeb->close * 0.95), months[1].nClose);
  EXPECT_EQ(std::llround(plain.front().open * 0.95 * 0.9), months[0].nOpen);
}

TEST_F(KChartAdjustTest, ASymbolWithoutExDatesDrawsAndStoresThePlainFrequency) {
  Open("2317.TW", 8);
  ASSERT_NE(nullptr, Chart());
  pane_->SendMessage(WM_COMMAND, 8615, 0);  // adjusted week
  EXPECT_EQ(9, pane_->settings.GetFreq());
  // Set directly, past the menu command that stores 9 for this symbol, to check that
  // GetEffectiveFreq itself falls back from 12 to 9.
  pane_->settings.SetFreq(12);
  EXPECT_EQ(9, CTABaseWnd::GetEffectiveFreq(pane_->GetStockKey(), &pane_->settings));
  // The three-line-break chart stores the plain frequency too.
  pane_->SendMessage(WM_COMMAND, 8611, 0);  // day
  pane_->SendMessage(WM_COMMAND, 8622, 0);  // three-line break
  // Confirms the chart was really replaced; otherwise the next command would test the K-line chart
  // again.
  ASSERT_NE(nullptr, dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd()));
  pane_->SendMessage(WM_COMMAND, 8616, 0);  // adjusted month
  EXPECT_EQ(10, pane_->settings.GetFreq());
}

// A pane outside any main frame has no drawing-tool manager; changed indicator settings still
// build the new indicators (keeping the old ones would show them under the new settings).
TEST_F(KChartAdjustTest, WithoutAToolManagerTheChartTakesNewIndicators) {
  Open("2330.TW", 8);
  ASSERT_NE(nullptr, Chart());
  // The precondition of this case: with a manager present, the path under test would not be taken.
  ASSERT_EQ(nullptr, CDrawToolMgr::FromWindow(Chart()));
  ASSERT_GE(Chart()->GetTAObj()->GetSubTA().size(), 2u);
  pane_->settings.GetSubChartSetting(8, 1)->SetKind(1, 1001);
  // The setting was edited in place, so the chart is told of it explicitly. The size is checked
  // again afterwards because element 1 is read from the list as it stands after the change.
  Chart()->OnIndicatorChanged();
  ASSERT_GE(Chart()->GetTAObj()->GetSubTA().size(), 2u);
  EXPECT_EQ(1001, Chart()->GetTAObj()->GetSubTA()[1]->GetKind());
}

}  // namespace
