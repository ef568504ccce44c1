// The analysis of the ticked legs at a chosen number of days before expiry: the total is the sum
// of its legs, the days are bounded by the nearest expiry, and the panel refuses days beyond it.
#include "miratholm/panes/strategy/StrategyAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "miratholm/panes/strategy/CStrategyAnalysisPanel.h"
#include "miratholm/panes/strategy/StrategyModel.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CHeaderCtrl.h"
#include "platform/display/display.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"

namespace {

StrategyPack One(LegKind kind, char side, double strike, double premium, int32_t expiry, int units = 1) {
  StrategyLeg l;
  l.kind = kind;
  l.side = side;
  l.strike = strike;
  l.premium = premium;
  l.expiry = expiry;
  l.id = "TXO" + std::to_string(int(strike)) + "A7.TF";
  StrategyPack p;
  for (int i = 0; i < units; ++i) p.legs.push_back(l);
  return p;
}

const int32_t kToday = 20261230;

TEST(StrategyAnalysis, DaysAcrossMonthsAndYears) {
  const struct {
    int32_t a, b;
    int days;
  } cases[] = {{20261230, 20270120, 21}, {20270226, 20270301, 3}, {20280228, 20280301, 2}, {20270120, 20270120, 0}, {20261301, 20270101, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(DaysBetween(c.a, c.b), c.days) << c.a << " " << c.b;
    if (c.days > 0) {
      EXPECT_EQ(DaysBefore(c.b, c.days), c.a) << c.b;
    }
  }
  // The limit is the nearest expiry still ahead; without one it is a single day.
  const std::vector<StrategyPack> spread = {One(LegKind::kCall, 'B', 17000, 300, 20270217),
                                            One(LegKind::kCall, 'S', 17200, 200, 20270120)};
  EXPECT_EQ(AnalysisDaysLimit(spread, kToday), 21);
  EXPECT_EQ(AnalysisDaysLimit({One(LegKind::kFutures, 'B', 0, 17000, 20270120)}, kToday), 1);
  EXPECT_EQ(AnalysisDaysLimit({}, kToday), 1);
}

TEST(StrategyAnalysis, TotalIsTheSumOfItsLegsAtTheChosenDays) {
  const std::vector<StrategyPack> legs = {One(LegKind::kCall, 'B', 17000, 320, 20270120, 2),
                                          One(LegKind::kPut, 'S', 16800, 150, 20270120),
                                          One(LegKind::kFutures, 'S', 0, 17050, 20270120)};
  const double u = 17020, sigma = 0.2;
  for (int days : {0, 1, 7, 21, 400}) {
    const StrategyAnalysis a = AnalyseLegs(legs, u, sigma, kToday, days);
    ASSERT_GE(a.prices.size(), 50u);
    ASSERT_LE(a.prices.size(), 202u);
    ASSERT_EQ(a.legs.size(), legs.size());
    const int d = std::clamp(days, 1, 21);
    EXPECT_EQ(a.valuedOn, DaysBefore(20270120, d)) << days;
    StrategyPack whole;
    for (const StrategyPack& p : legs) whole.legs.insert(whole.legs.end(), p.legs.begin(), p.legs.end());
    for (size_t i = 0; i < a.prices.size(); i += 7) {
      const double x = a.prices[i];
      EXPECT_EQ(x, std::floor(x));
      EXPECT_NEAR(a.total.values[0][i], ProfitNow(whole, x, sigma, a.valuedOn), 1e-6) << x;
      EXPECT_NEAR(a.total.expiry[i], ProfitAtExpiry(whole, x), 1e-9) << x;
      for (int k = 0; k < kAnalysisKinds; ++k) {
        double sum = 0;
        for (const AnalysisSeries& s : a.legs) sum += s.values[size_t(k)][i];
        EXPECT_NEAR(a.total.values[size_t(k)][i], sum, 1e-9) << k;
        EXPECT_GE(a.total.values[size_t(k)][i], a.extremes[size_t(k)][0]);
        EXPECT_LE(a.total.values[size_t(k)][i], a.extremes[size_t(k)][1]);
      }
    }
  }
  // Nothing to value: no legs, no price or no volatility.
  EXPECT_TRUE(AnalyseLegs({}, u, sigma, kToday, 5).prices.empty());
  EXPECT_TRUE(AnalyseLegs(legs, 0, sigma, kToday, 5).prices.empty());
  EXPECT_TRUE(AnalyseLegs(legs, u, 0, kToday, 5).prices.empty());
}

TEST(StrategyAnalysis, PanelPutsBackDaysTypedBeyondTheSlider) {
  CStrategyAnalysisPanel panel;
  panel.SetLegs({One(LegKind::kCall, 'B', 17000, 320, 20270120)}, {"買 17000 1月CALL x1"}, 17020, 0.2, kToday);
  EXPECT_EQ(panel.GetDaysLimit(), 21);
  EXPECT_EQ(panel.GetDays(), 21);
  panel.TypeDays("5");
  EXPECT_EQ(panel.GetDays(), 5);
  EXPECT_EQ(panel.Analysis().valuedOn, 20270115);
  for (const char* bad : {"22", "0", "x", "5x"}) {
    panel.TypeDays(bad);
    EXPECT_EQ(panel.GetDays(), 5) << bad;
  }
  // Days still within the new legs' limit stay; without legs there are none.
  panel.SetLegs({One(LegKind::kCall, 'B', 17000, 320, 20270217)}, {"x"}, 17020, 0.2, kToday);
  EXPECT_EQ(panel.GetDays(), 5);
  panel.SetLegs({}, {}, 17020, 0.2, kToday);
  EXPECT_EQ(panel.GetDays(), 0);
  EXPECT_TRUE(panel.Analysis().prices.empty());
}

// The sixth value kind, rho: the premium's change per point of the interest rate, minus the
// years left times Black's premium for a bought option, the opposite for a sold one; none for a
// futures leg or at expiry.
TEST(StrategyAnalysis, RhoIsTheDiscountOfThePremiumOverTheTimeLeft) {
  const double u = 17020, sigma = 0.2;
  const std::vector<StrategyPack> legs = {One(LegKind::kCall, 'B', 17000, 320, 20270120), One(LegKind::kPut, 'S', 16800, 90, 20270217),
                                          One(LegKind::kFutures, 'B', 0, 17010, 0)};
  const StrategyAnalysis a = AnalyseLegs(legs, u, sigma, kToday, 21);
  ASSERT_FALSE(a.prices.empty());
  const int i = NearestPriceIndex(a, u);
  ASSERT_GE(i, 0);
  const double x = a.prices[size_t(i)];
  const double t0 = YearsBetween(a.valuedOn, 20270120), t1 = YearsBetween(a.valuedOn, 20270217);
  ASSERT_GT(t0, 0);
  const double call = gox_option::BlackPrice(true, x, 17000, sigma, t0), put = gox_option::BlackPrice(false, x, 16800, sigma, t1);
  const double want[3] = {-t0 * call * 0.01, t1 * put * 0.01, 0};
  for (size_t j = 0; j < 3; ++j) EXPECT_NEAR(a.legs[j].values[5][size_t(i)], want[j], 1e-9) << j;
  EXPECT_LT(a.legs[0].values[5][size_t(i)], 0) << "bought: a higher rate costs";
  // At the nearest expiry's last day the call has no time left: no rho from it.
  const StrategyAnalysis late = AnalyseLegs({legs[0]}, u, sigma, 20270120, 1);
  for (double v : late.total.values[5]) EXPECT_EQ(v, 0);
  // The panel offers the six kinds and shows them all in its table.
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Analysis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
  CStrategyAnalysisPanel panel;
  ASSERT_TRUE(panel.CreatePanel(frame, 2)) << "the panel's window";
  panel.SetLegs(legs, {"a", "b", "c"}, u, sigma, kToday);
  EXPECT_EQ(panel.KindCombo().GetCount(), 6);
  EXPECT_EQ(panel.Table().GetHeaderCtrl()->GetItemCount(), 7);
  panel.SelectKind(5);
  EXPECT_EQ(panel.GetKind(), 5);
  panel.SelectKind(6);
  EXPECT_EQ(panel.GetKind(), 5) << "no seventh kind";
  panel.DestroyWindow();
  frame->DestroyWindow();
}

// A leg's series entry is its side's text and its contract through the entry format.
TEST(StrategyAnalysis, ALegsSeriesEntryNamesItsSideAndContract) {
  CString format, buy, sell;
  format.LoadString(37361);
  buy.LoadString(37143);
  sell.LoadString(37144);
  ASSERT_FALSE(format.IsEmpty());
  for (const char side : {'B', 'S'}) {
    CString want;
    want.Format(format.GetString(), (side == 'S' ? sell : buy).GetString(), Utf8ToAcp("17000 1月CALL").c_str());
    EXPECT_EQ(AnalysisLegName(side, "17000 1月CALL"), AcpToUtf8(want.GetString())) << side;
  }
  EXPECT_NE(AnalysisLegName('B', "TXF07"), AnalysisLegName('S', "TXF07"));
}

TEST(StrategyAnalysis, LegColoursTakeUnusedEntriesFirstThenTheLeastUsed) {
  std::array<unsigned char, kAnalysisPaletteSize> uses{};
  // Counts never go down: a removed leg's entry is not handed out again while others are unused.
  for (int i = 0; i < kAnalysisPaletteSize; ++i) EXPECT_EQ(TakeAnalysisColour(&uses), i);
  EXPECT_EQ(TakeAnalysisColour(&uses), 0);
  EXPECT_EQ(TakeAnalysisColour(&uses), 1);
  uses.fill(3);
  uses[7] = 2;
  uses[9] = 2;
  EXPECT_EQ(TakeAnalysisColour(&uses), 7);
  EXPECT_EQ(TakeAnalysisColour(&uses), 9);
  EXPECT_NE(AnalysisLegColour(0), AnalysisLegColour(1));
}

}  // namespace

namespace {

// The chart draws the panel's leg set: the legs' sides and contracts for the tip, the analysis'
// points and range, and the kind and series the combos chose; hovering works again once the
// legs are set.
TEST(StrategyAnalysis, TheChartDrawsThePanelsLegSet) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Analysis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
  CStrategyAnalysisPanel panel;
  ASSERT_TRUE(panel.CreatePanel(frame, 2));
  panel.MoveWindow(0, 0, 680, 460);
  panel.SetLegs({One(LegKind::kCall, 'B', 17000, 320, 20270120), One(LegKind::kPut, 'S', 16800, 90, 20270120)}, {"a", "b"}, 17020,
                0.2, kToday);
  panel.SelectKind(1);
  panel.SelectSeries(3);
  const CStrategyLegSet& set = panel.LegSet();
  ASSERT_EQ(set.legs.size(), 2u);
  EXPECT_EQ(set.legs[1].side, 'S');
  EXPECT_EQ(set.legs[1].contract, "TXO16800A7.TF");
  EXPECT_EQ(set.kind, 1);
  EXPECT_EQ(set.choice, 3);
  const StrategyAnalysis& a = panel.Analysis();
  ASSERT_EQ(set.total.points.size(), a.prices.size());
  EXPECT_EQ(set.firstPrice, static_cast<int>(std::lround(a.prices.front())));
  EXPECT_EQ(set.lastPrice, static_cast<int>(std::lround(a.prices.back())));
  EXPECT_EQ(set.priceStep, static_cast<int>(std::lround(a.prices[1] - a.prices[0])));
  EXPECT_DOUBLE_EQ(set.legs[1].series.points[3].values[1], a.legs[1].values[1][3]);
  CStrategyChartWnd& chart = panel.Chart();
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const CRect plot = chart.PlotRect();
  ASSERT_FALSE(plot.IsRectEmpty());
  MSG m{};
  m.hwnd = chart.m_hWnd;
  m.message = WM_MOUSEMOVE;
  m.lParam = MAKELPARAM(plot.CenterPoint().x, plot.CenterPoint().y);
  chart.PreTranslateMessage(&m);
  EXPECT_TRUE(chart.Tip().IsWindowVisible());
  ASSERT_EQ(chart.Tip().m_lines.GetSize(), 1);
  CString sell;
  sell.LoadString(37144);
  EXPECT_EQ(std::string(chart.Tip().m_lines[0]).rfind(std::string(sell) + "-TXO16800A7.TF,", 0), 0u);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    panel.SelectKind(0);
    panel.SelectSeries(0);
    chart.PreTranslateMessage(&m);
    usertest::Pump();
    DisplayScreenshot(nullptr, (std::string(keep) + "/strategy-analysis.png").c_str());
  }
  panel.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace

namespace {

// The days can be chosen on the table tab and for the profit chart, not for a greek's chart; the
// kinds are named by their strings, and the kind combo shows the profit and is locked on the
// table tab.
TEST(StrategyAnalysis, TheDaysAreOfferedForTheTableAndTheProfitChartOnly) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Analysis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
  CStrategyAnalysisPanel panel;
  ASSERT_TRUE(panel.CreatePanel(frame, 2));
  panel.SetLegs({One(LegKind::kCall, 'B', 17000, 320, 20270120)}, {"a"}, 17020, 0.2, kToday);
  for (int k = 0; k < kAnalysisKinds; ++k) {
    CString want, got;
    want.LoadString(37353 + static_cast<UINT>(k));
    panel.KindCombo().GetLBText(k, got);
    EXPECT_EQ(std::string(got), std::string(want)) << k;
  }
  const struct {
    int tab, kind;
    BOOL days, kindCombo;
    int shownKind;
  } cases[] = {{0, 0, TRUE, TRUE, 0}, {0, 2, FALSE, TRUE, 2}, {1, 2, TRUE, FALSE, 0}, {0, 2, FALSE, TRUE, 2}};
  for (const auto& c : cases) {
    panel.SelectTab(c.tab);
    panel.SelectKind(c.kind);
    EXPECT_EQ(panel.DaysEdit().IsWindowEnabled(), c.days) << c.tab << "/" << c.kind;
    EXPECT_EQ(panel.KindCombo().IsWindowEnabled(), c.kindCombo) << c.tab << "/" << c.kind;
    EXPECT_EQ(panel.KindCombo().GetCurSel(), c.shownKind) << c.tab << "/" << c.kind;
  }
  panel.DestroyWindow();
  frame->DestroyWindow();
}

// However narrow the docked pane, down to the width it has beside the grid on a trade desktop,
// the series combo, the days label, the slider and the days edit stand apart, left to right,
// inside the pane, and the label keeps its width.
TEST(StrategyAnalysis, TheDaysControlsStayApartInANarrowPane) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Analysis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 500)));
  CStrategyAnalysisPanel panel;
  ASSERT_TRUE(panel.CreatePanel(frame, 2));
  CWnd* label = panel.GetDlgItem(0xFFFF);
  CWnd* slider = panel.GetDlgItem(CStrategyAnalysisPanel::kIdDays);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(slider, nullptr);
  auto rectOf = [&](CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    panel.ScreenToClient(&rc);
    return rc;
  };
  for (int width : {534, 620, 900}) {
    panel.MoveWindow(0, 0, width, 300);
    const CRect series = rectOf(&panel.SeriesCombo()), days = rectOf(label), bar = rectOf(slider),
                edit = rectOf(&panel.DaysEdit());
    EXPECT_LE(series.right, days.left) << width;
    EXPECT_EQ(days.Width(), 64) << width;
    EXPECT_LE(days.right, bar.left) << width;
    EXPECT_LE(bar.right, edit.left) << width;
    EXPECT_LE(edit.right, width) << width;
    EXPECT_GE(series.Width(), 100) << width;
  }
  panel.DestroyWindow();
  frame->DestroyWindow();
}

// Docked narrower still (a trade desktop on a smaller screen), the series combo gives up more of
// its width, so the days label, slider and edit stay inside the pane and apart.
TEST(StrategyAnalysis, TheDaysControlsStayInsideAPaneNarrowerThanTheSeriesCombosWidth) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Analysis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 500)));
  CStrategyAnalysisPanel panel;
  ASSERT_TRUE(panel.CreatePanel(frame, 2));
  CWnd* label = panel.GetDlgItem(0xFFFF);
  CWnd* slider = panel.GetDlgItem(CStrategyAnalysisPanel::kIdDays);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(slider, nullptr);
  auto rectOf = [&](CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    panel.ScreenToClient(&rc);
    return rc;
  };
  for (int width : {445, 465, 500}) {
    panel.MoveWindow(0, 0, width, 300);
    const CRect series = rectOf(&panel.SeriesCombo()), days = rectOf(label), bar = rectOf(slider),
                edit = rectOf(&panel.DaysEdit());
    EXPECT_LE(series.right, days.left) << width;
    EXPECT_LE(days.right, bar.left) << width;
    EXPECT_LE(bar.right, edit.left) << width;
    EXPECT_LE(edit.right, width) << width;
    EXPECT_GE(series.Width(), 40) << width;
  }
  panel.DestroyWindow();
  frame->DestroyWindow();
}

// A row selected in the table stays selected, by its price, when a new day count refills it.
TEST(StrategyAnalysis, TheTableKeepsTheSelectedPriceThroughARefill) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Analysis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
  CStrategyAnalysisPanel panel;
  ASSERT_TRUE(panel.CreatePanel(frame, 2));
  panel.SetLegs({One(LegKind::kCall, 'B', 17000, 320, 20270120)}, {"a"}, 17020, 0.2, kToday);
  panel.SelectTab(1);
  CListCtrl& table = panel.Table();
  ASSERT_GT(table.GetItemCount(), 10);
  const int at = table.GetNextItem(-1, LVNI_SELECTED);
  const int pick = at > 5 ? 2 : at + 5;
  table.SetItemState(pick, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const CString price = table.GetItemText(pick, 0);
  panel.TypeDays("5");
  ASSERT_EQ(panel.GetDays(), 5);
  const int now = table.GetNextItem(-1, LVNI_SELECTED);
  ASSERT_GE(now, 0);
  EXPECT_EQ(std::string(table.GetItemText(now, 0)), std::string(price));
  panel.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace

namespace {

// The panel's message: a series colour for the total or a leg, which the leg keeps through a
// new set of legs, or a recalculation; a series beyond the legs changes nothing.
TEST(StrategyAnalysis, ThePanelMessageSetsSeriesColoursAndRecalculates) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Analysis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
  CStrategyAnalysisPanel panel;
  ASSERT_TRUE(panel.CreatePanel(frame, 2));
  const StrategyPack a = One(LegKind::kCall, 'B', 17000, 320, 20270120), b = One(LegKind::kPut, 'S', 16800, 90, 20270120);
  panel.SetLegs({a, b}, {"a", "b"}, 17020, 0.2, kToday);
  const COLORREF before0 = panel.LegSet().legs[0].series.colour;
  const struct {
    WPARAM series;
    COLORREF colour;
  } sets[] = {{0, RGB(1, 2, 3)}, {2, RGB(4, 5, 6)}, {3, RGB(7, 8, 9)}};
  for (const auto& c : sets) panel.SendMessage(CStrategyAnalysisPanel::kMsgPanel, c.series, static_cast<LPARAM>(c.colour));
  EXPECT_EQ(panel.LegSet().total.colour, RGB(1, 2, 3));
  EXPECT_EQ(panel.LegSet().legs[0].series.colour, before0);
  EXPECT_EQ(panel.LegSet().legs[1].series.colour, RGB(4, 5, 6));
  // The legs again, the other way round: the sold put keeps its colour.
  panel.SetLegs({b, a}, {"b", "a"}, 17020, 0.2, kToday);
  EXPECT_EQ(panel.LegSet().legs[0].series.colour, RGB(4, 5, 6));
  EXPECT_EQ(panel.LegSet().total.colour, RGB(1, 2, 3));
  // High word 1: the analysis is made again from the legs.
  const size_t points = panel.Analysis().prices.size();
  ASSERT_GT(points, 0u);
  panel.SelectKind(0);
  panel.SendMessage(CStrategyAnalysisPanel::kMsgPanel, 0x10000, 0);
  EXPECT_EQ(panel.Analysis().prices.size(), points);
  EXPECT_EQ(panel.LegSet().total.points.size(), points);
  panel.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace

namespace {

// The tab control covers the panel and holds the chart and the table as its tabs' windows: a
// click on a tab shows that tab's window in the control and tells the panel, whose choices stay
// on the tab row beside the tabs and take their own clicks.
TEST(StrategyAnalysis, TheChartAndTheTableAreTheTabControlsWindows) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Analysis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
  CStrategyAnalysisPanel panel;
  ASSERT_TRUE(panel.CreatePanel(frame, 2));
  panel.MoveWindow(0, 0, 680, 460);
  panel.SetLegs({One(LegKind::kCall, 'B', 17000, 320, 20270120)}, {"a"}, 17020, 0.2, kToday);
  CXTPTabControl& tabs = panel.Tabs();
  ASSERT_EQ(panel.GetDlgItem(CStrategyAnalysisPanel::kIdTab), &tabs);
  EXPECT_EQ(::GetParent(panel.Chart().m_hWnd), tabs.m_hWnd);
  EXPECT_EQ(::GetParent(panel.Table().m_hWnd), tabs.m_hWnd);
  CRect whole, inTabs;
  panel.GetClientRect(&whole);
  tabs.GetWindowRect(&inTabs);
  panel.ScreenToClient(&inTabs);
  EXPECT_EQ(inTabs, whole);
  ASSERT_EQ(tabs.GetItemCount(), 2);
  CString chartTab, tableTab;
  chartTab.LoadString(37349);
  tableTab.LoadString(37350);
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), std::string(chartTab));
  EXPECT_EQ(std::string(tabs.GetItem(1)->GetCaption()), std::string(tableTab));
  EXPECT_EQ(tabs.GetItem(0)->GetHandle(), panel.Chart().m_hWnd);
  EXPECT_EQ(tabs.GetItem(1)->GetHandle(), panel.Table().m_hWnd);
  const struct {
    int tab;
    BOOL chart, table;
  } cases[] = {{1, FALSE, TRUE}, {0, TRUE, FALSE}};
  for (const auto& c : cases) {
    tabs.OnItemClick(tabs.GetItem(c.tab));
    EXPECT_EQ(panel.GetTab(), c.tab);
    EXPECT_EQ(panel.Chart().IsWindowVisible(), c.chart) << c.tab;
    EXPECT_EQ(panel.Table().IsWindowVisible(), c.table) << c.tab;
  }
  // The kind combo on the tab row is the window a click there reaches.
  CRect kind;
  panel.KindCombo().GetWindowRect(&kind);
  panel.ScreenToClient(&kind);
  EXPECT_EQ(::ChildWindowFromPoint(panel.m_hWnd, kind.CenterPoint()), panel.KindCombo().m_hWnd);
  panel.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace
