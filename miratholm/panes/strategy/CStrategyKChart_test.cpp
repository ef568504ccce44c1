// The strategy view's index chart over the quote library's test market: its adjusted frequencies
// show the adjusted bars of a symbol with ex-dates, and the plain ones of a symbol without.
#include "miratholm/panes/strategy/CStrategyKChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/quote/PaneTestRig.h"
#include "platform/mfc/CMenu.h"
#include "platform/user/menu.h"

namespace {

// The chart keeps the menu it would show instead of tracking it.
class MenuChart : public CStrategyKChart {
 public:
  bool offered[3] = {};
  bool shown = false;
  POINT at = {};
  void TrackFrequencyMenu(CMenu* menu, POINT screen) override {
    shown = true;
    at = screen;
    for (UINT id = 8614; id <= 8616; ++id) offered[id - 8614] = menu->GetMenuState(id, MF_BYCOMMAND) != 0xFFFFFFFFu;
  }
  void ClickButton() {
    // The frequency button is the chart's child control; its click reaches the chart.
    HWND button = ::GetDlgItem(m_hWnd, kButtonId);
    ASSERT_NE(button, nullptr);
    SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  }
};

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

// The trading days of February and early March 2025.
std::vector<QuoteBar> Days() {
  std::vector<QuoteBar> out;
  int weekday = 6;  // 1 February 2025 is a Saturday
  for (int i = 0; i < 35; i++, weekday = (weekday + 1) % 7) {
    const int date = i < 28 ? 20250201 + i : 20250301 + i - 28;
    if (weekday != 0 && weekday != 6) out.push_back(Bar(date, 1000 + static_cast<int>(out.size()) * 11 % 70));
  }
  return out;
}

class StrategyKChartTest : public pane_test::Fixture<> {
 protected:
  void Start(bool withExDates) {
    src_.SetDate(20250310);
    const int sym = sym_ = src_.AddSymbol(CStrategyKChart::kSymbol, "Index", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src_.SetHistory(sym, QUOTE_FREQ_DAY, Days());
    if (withExDates) src_.SetAdjustFactors(sym, {{20250212, QUOTE_ADJUST_DIVIDEND, 0.9}, {20250304, QUOTE_ADJUST_RIGHTS, 0.8}});
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("strategykchart", 700, 400));
    // The frequency menu, as the program registers its menus at its start.
    ASSERT_TRUE(UserRegisterResourceMenu(CSmallKChart::kMenuFreq));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    src_.Deal(sym, 32400, 1200, 5);
    Pump();
    chart_ = new MenuChart;
    ASSERT_TRUE(chart_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 360), &parent_, 346));
    Pump();
    ASSERT_NE(nullptr, chart_->GetKey());
  }
  void TearDown() override {
    if (chart_) chart_->DestroyWindow();
    delete chart_;
    StopAll(nullptr);
  }
  std::vector<GoxHistData> Shown() {
    std::vector<GoxHistData> out;
    for (const GoxHistData& b : chart_->GetModel()->GetCalcBars())
      if (b.nDate > 0) out.push_back(b);
    return out;
  }
  CHalpTestSource src_;
  MenuChart* chart_ = nullptr;
  int sym_ = -1;
};

TEST_F(StrategyKChartTest, TheAdjustedDayShowsPricesBeforeEachExDateOnTheNewFooting) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  chart_->ClickButton();
  ASSERT_TRUE(chart_->shown);
  EXPECT_TRUE(chart_->offered[0] && chart_->offered[1] && chart_->offered[2]);
  EXPECT_TRUE(chart_->SwitchFrequency(8614));
  EXPECT_EQ(11, chart_->GetEffectiveFreq());
  const std::vector<QuoteBar> plain = Days();
  const std::vector<GoxHistData> shown = Shown();
  ASSERT_EQ(plain.size() + 1, shown.size());  // and today's
  for (size_t i = 0; i < plain.size(); i++) {
    const double f = plain[i].date < 20250212 ? 0.9 * 0.8 : plain[i].date < 20250304 ? 0.8 : 1;
    ASSERT_EQ(plain[i].date, shown[i].nDate);
    EXPECT_EQ(std::llround(plain[i].close * f), shown[i].nClose) << plain[i].date;
    EXPECT_EQ(std::llround(plain[i].high * f), shown[i].nHigh) << plain[i].date;
  }
}

TEST_F(StrategyKChartTest, ASymbolWithoutExDatesKeepsThePlainFrequencies) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  chart_->ClickButton();
  ASSERT_TRUE(chart_->shown);
  // The menu opens at the button's top-left corner.
  const RECT plot = chart_->GetChartRect();
  POINT corner = {0, 0};
  chart_->ClientToScreen(&corner);
  EXPECT_EQ(chart_->at.x - corner.x, plot.left + 2);
  EXPECT_EQ(chart_->at.y - corner.y, plot.top + 2);
  EXPECT_FALSE(chart_->offered[0] || chart_->offered[1] || chart_->offered[2]);
  EXPECT_TRUE(chart_->SwitchFrequency(8615));  // adjusted week: not taken
  EXPECT_EQ(8, chart_->GetEffectiveFreq());
  const std::vector<GoxHistData> shown = Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Days().front().close, shown.front().nClose);
}

// The chart's children: the frequency button in its place over the chart's top-left corner, shown
// only while the chart has room for it, and two hidden labels sharing one id.
TEST_F(StrategyKChartTest, TheButtonIsAChildControlAndTheLabelsStartHidden) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  EXPECT_NE(chart_->GetStyle() & WS_CLIPCHILDREN, 0u);
  CGoxIconButton& button = chart_->GetButton();
  ASSERT_EQ(::GetDlgItem(chart_->m_hWnd, CStrategyKChart::kButtonId), button.m_hWnd);
  EXPECT_TRUE(button.IsWindowVisible());
  CRect placed;
  button.GetWindowRect(&placed);
  chart_->ScreenToClient(&placed);
  const RECT plot = chart_->GetChartRect();
  EXPECT_EQ(placed, CRect(plot.left + 2, plot.top + 2, plot.left + 18, plot.top + 18));
  int labels = 0;
  for (HWND h = ::GetWindow(chart_->m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(h) != static_cast<int>(CStrategyKChart::kLabelId)) continue;
    ++labels;
    EXPECT_NE(dynamic_cast<CToolYValueWnd*>(CWnd::FromHandlePermanent(h)), nullptr);
    EXPECT_FALSE(::IsWindowVisible(h));
  }
  EXPECT_EQ(labels, 2);
  // Too low for a line of the price area: no button; room again brings it back.
  chart_->SetWindowPos(nullptr, 0, 0, 640, 30, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_FALSE(button.IsWindowVisible());
  chart_->SetWindowPos(nullptr, 0, 0, 640, 360, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_TRUE(button.IsWindowVisible());
  chart_->ClickButton();
  EXPECT_TRUE(chart_->shown);
}

// As a chart surface the chart is a price chart no drawing tool works on; its two areas have
// names that find them again, and a point finds the area that holds it.
TEST_F(StrategyKChartTest, TheChartNamesAndFindsItsTwoAreasAndTakesNoTool) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  CToolPaneBase* surface = chart_;
  EXPECT_EQ(surface->GetPaneKindMask(), 0x1001);
  for (int type : {-1, 0, 1, 5}) EXPECT_FALSE(surface->CanUseTool(type)) << type;
  const struct {
    int area;
    const char* name;
    const char* trimmed;
  } names[] = {{0, "2", "2"}, {1, "2001,5,10,2,1", "2001,5,10,2"}};
  for (const auto& n : names) {
    CString name;
    ASSERT_TRUE(surface->GetAreaName(n.area, &name)) << n.area;
    EXPECT_EQ(std::string(name), n.name);
    EXPECT_EQ(surface->FindAreaByName(name, TRUE), n.area) << n.name;
    surface->NormalizeAreaName(name);
    EXPECT_EQ(std::string(name), n.trimmed);
  }
  EXPECT_EQ(surface->FindAreaByName("2,3", TRUE), 0) << "not five fields";
  RECT all{};
  ASSERT_TRUE(surface->GetAreaRect(&all, -1));
  EXPECT_EQ(CRect(all), CRect(chart_->GetChartRect()));
  const RECT plot = chart_->GetChartRect();
  const struct {
    POINT pt;
    int area;
  } hits[] = {{{plot.left + 5, plot.top + 5}, 0}, {{plot.left + 5, plot.bottom - 2}, 1}, {{-1, -1}, -1}};
  for (const auto& h : hits) EXPECT_EQ(surface->HitTestArea(&h.pt, nullptr, FALSE), h.area) << h.pt.x << "," << h.pt.y;
}

// A new day of the exchange: the day that ended stands among the bars before the new day's.
TEST_F(StrategyKChartTest, ANewDayKeepsTheDayThatEndedBeforeTheNewOne) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  std::vector<QuoteBar> days = Days();
  days.push_back(Bar(20250310, 1200));
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, days);
  src_.NewDay(QUOTE_EXCH_TSE, 20250311);
  Pump();
  src_.Deal(sym_, 32400, 1300, 5);
  Pump();
  const std::vector<GoxHistData> shown = Shown();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(20250310, shown[shown.size() - 2].nDate);
  EXPECT_EQ(1200, shown[shown.size() - 2].nClose);
  EXPECT_EQ(20250311, shown.back().nDate);
  EXPECT_EQ(1300, shown.back().nClose);
}

}  // namespace
