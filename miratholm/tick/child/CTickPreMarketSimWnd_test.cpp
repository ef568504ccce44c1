// The pre-market simulation window over a real stock manager and the quote library's test
// market: which symbols have it, the periods read from the symbol, the list of the trial ticks,
// and the view choice kept in the settings.
#include "miratholm/tick/child/CTickPreMarketSimWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

TEST(PreMarketSim, SymbolsAndPeriods) {
  const struct {
    int exch, type, sub;
    bool has;
  } cases[] = {{3, 9, 1, true}, {3, 6, 2, true}, {3, 6, 1, false}, {1, 9, 1, false}, {3, 1, 1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(c.has, CTickPreMarketSimWnd::IsPreMarketSymbol(c.exch, c.type, c.sub)) << c.exch << c.type << c.sub;
  // The second period runs two minutes longer; none without the texts.
  const TickSessionTable t = CTickPMSChartWnd::PeriodsOf("08300845", "08450900", 2);
  EXPECT_EQ((std::vector<unsigned>{8 * 3600 + 1800, 8 * 3600 + 2700}), t.starts);
  EXPECT_EQ((std::vector<unsigned>{8 * 3600 + 2700, 9 * 3600 + 120}), t.ends);
  EXPECT_EQ(0, CTickPMSChartWnd::PeriodsOf("", "", 2).Count());
  // A text whose end is not after its start names no period: the chart's time axis spreads the
  // periods' lengths over its width and has nothing to spread a period of no length over.
  const struct {
    const char *v1, *v2;
    int count;
  } garbled[] = {{"08450830", "", 0}, {"08300830", "", 0}, {"08300845", "09000850", 1}, {"", "09000856", 0}};
  for (const auto& g : garbled) EXPECT_EQ(g.count, CTickPMSChartWnd::PeriodsOf(g.v1, g.v2, 2).Count()) << g.v1 << "/" << g.v2;
}

// Five-minute labels over the periods; the boundary of two periods names both periods' times
// once, the longer end of the last period has no label of its own; no periods, no labels.
TEST(PreMarketSim, AxisLabelsJoinAtThePeriodBoundary) {
  auto texts = [](const TickSessionTable& t) {
    std::vector<std::string> out;
    for (const PmsAxisLabel& l : CTickPMSChartWnd::AxisLabels(t)) out.push_back(std::string(l.text.GetString()));
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"08:30", "08:35", "08:40", "08:45/08:45", "08:50", "08:55", "09:00"}),
            texts(CTickPMSChartWnd::PeriodsOf("08300845", "08450900", 2)));
  EXPECT_EQ((std::vector<std::string>{"08:30", "08:35", "08:40", "08:45"}), texts(CTickPMSChartWnd::PeriodsOf("08300845", "", 2)));
  EXPECT_TRUE(texts(CTickPMSChartWnd::PeriodsOf("", "", 2)).empty());
  const std::vector<PmsAxisLabel> joint = CTickPMSChartWnd::AxisLabels(CTickPMSChartWnd::PeriodsOf("08300845", "08450900", 2));
  ASSERT_EQ(7u, joint.size());
  EXPECT_EQ(8u * 3600 + 2700, joint[3].time);
}

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class PreMarketTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    fut_ = src_.AddSymbol("FITX*1.TF", "台指近", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000);
    src_.Info(fut_).preTradeTime[0] = 8300845;
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("premarket", 900, 700));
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
    pane_->settings.SetSubchart(kTickKindPreMarketSim);
    CUIntArray kinds;
    kinds.Add(kTickKindPreMarketSim);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_NE(nullptr, Wnd());
    ASSERT_TRUE(Wnd()->m_hWnd);
  }
  CTickPreMarketSimWnd* Wnd() {
    return dynamic_cast<CTickPreMarketSimWnd*>(pane_->GetChild(kTickKindPreMarketSim));
  }
  void Paint() {
    Wnd()->Invalidate();
    Wnd()->UpdateWindow();
    Pump();
  }

  CHalpTestSource src_;
  int fut_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

// The list holds the trial matches only, in the simulation's columns; the chart runs over the
// symbol's periods; the view button switches and the choice is kept.
TEST_F(PreMarketTest, TheTrialMatchesAsListOrChart) {
  for (int i = 0; i < 4; ++i) src_.Deal(fut_, 8 * 3600 + 1800 + 60 * i, 2000000 + 100 * i, 2 + i, QUOTE_SIDE_NONE, {}, true);
  src_.Deal(fut_, 8 * 3600 + 2700, 2000500, 30);  // the opening deal is no simulation
  ASSERT_NO_FATAL_FAILURE(Open("FITX*1.TF"));
  Paint();
  CTickPMSTSWnd* list = Wnd()->GetList();
  ASSERT_NE(nullptr, list);
  EXPECT_TRUE(list->IsWindowVisible());
  EXPECT_EQ(4, list->GetRowCount());
  EXPECT_EQ(1, Wnd()->GetView());
  // The buttons: 32 wide every 36 pixels under a strip of 2; the shown view's stands up.
  struct Want {
    int view;     // after pressing
    int pressed;  // the button pressed
    int listCheck, chartCheck;
  };
  const Want wants[] = {{1, 0, 0, 1}, {2, 1, 1, 0}, {2, 1, 1, 0}};
  for (const Want& w : wants) {
    CGoxTwoStateBtn& b = Wnd()->GetButton(w.pressed);
    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    b.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    Pump();
    EXPECT_EQ(w.view, Wnd()->GetView()) << w.pressed;
    EXPECT_EQ(w.listCheck, Wnd()->GetButton(0).GetCheck()) << w.pressed;
    EXPECT_EQ(w.chartCheck, Wnd()->GetButton(1).GetCheck()) << w.pressed;
  }
  const RECT listButton = Wnd()->GetButtonRect(0), chartButton = Wnd()->GetButtonRect(1);
  const int placed[2][4] = {{0, 2, 32, 22}, {36, 2, 68, 22}};
  for (int i = 0; i < 2; ++i) {
    const RECT& r = i == 0 ? listButton : chartButton;
    EXPECT_EQ(placed[i][0], r.left) << i;
    EXPECT_EQ(placed[i][1], r.top) << i;
    EXPECT_EQ(placed[i][2], r.right) << i;
    EXPECT_EQ(placed[i][3], r.bottom) << i;
  }
  EXPECT_EQ(2, pane_->settings.GetPreMarketSim());
  Paint();
  EXPECT_TRUE(Wnd()->GetChart()->IsWindowVisible());
  EXPECT_EQ(1, Wnd()->GetChart()->GetPeriods().Count());
  // The chart's axis is the periods' own, its first label the first period's start.
  Wnd()->GetChart()->Invalidate();
  Wnd()->GetChart()->UpdateWindow();
  const auto& drawn = Wnd()->GetChart()->GetDrawnLabels();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(Wnd()->GetChart()->GetPeriods().starts[0], drawn[0].time);
  EXPECT_FALSE(Wnd()->GetChart()->OffersInspector()) << "the simulation chart takes no tools";
}

// The pane's picture holds the view buttons as the screen shows them.
TEST_F(PreMarketTest, ThePicturePaintsTheViewButtons) {
  ASSERT_NO_FATAL_FAILURE(Open("FITX*1.TF"));
  Paint();
  CClientDC screen(Wnd());
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 600, 400));
  CBitmap* old = mem.SelectObject(&bmp);
  Wnd()->DrawBackground(&mem, 1);
  const RECT list = Wnd()->GetButtonRect(0), chart = Wnd()->GetButtonRect(1);
  ASSERT_GT(list.right, list.left);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(Wnd());
  ASSERT_NE(scheme, nullptr);
  // Each button's picture is there: its ink differs from the window's background.
  for (const RECT& r : {list, chart}) {
    int ink = 0;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y) ink += mem.GetPixel(x, y) != scheme->GetColor(20);
    EXPECT_GT(ink, 20) << r.left;
  }
  // Painted where the pane puts the window's origin, the picture is the same, moved with it.
  std::vector<COLORREF> atZero;
  for (const RECT& r : {list, chart})
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y) atZero.push_back(mem.GetPixel(x, y));
  mem.FillSolidRect(0, 0, 600, 400, RGB(1, 2, 3));
  const POINT origin = {100, 50};
  mem.SetViewportOrg(origin.x, origin.y);
  Wnd()->DrawBackground(&mem, 1);
  mem.SetViewportOrg(0, 0);
  size_t k = 0, same = 0;
  for (const RECT& r : {list, chart})
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y) same += mem.GetPixel(x + origin.x, y + origin.y) == atZero[k++];
  EXPECT_EQ(atZero.size(), same);
  mem.SelectObject(old);
}

TEST_F(PreMarketTest, AStockShowsTheNoticeAndNoWindows) {
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW"));
  Paint();
  EXPECT_FALSE(Wnd()->GetList()->IsWindowVisible());
  EXPECT_FALSE(Wnd()->GetChart()->IsWindowVisible());
  EXPECT_FALSE(Wnd()->GetButton(0).IsWindowVisible());
  EXPECT_FALSE(Wnd()->GetButton(1).IsWindowVisible());
}

// The list keeps settings of its own: the symbol and kind 40, and the pane's fonts from its
// creation on, taken over again when the pane's settings change.
TEST_F(PreMarketTest, TheListKeepsItsOwnSettingsWithThePanesFonts) {
  pane_ = new TestPane;
  pane_->settings.SetFontSize(15);
  pane_->settings.SetTextFontFace("Pane Text");
  pane_->settings.SetDigitFontFace("Pane Digits");
  pane_->settings.SetSymbolID("FITX*1.TF", TRUE, FALSE);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 101));
  pane_->OnInitialUpdate();
  Pump();
  CTickPreMarketSimWnd host;
  host.SetOwnerPane(pane_);
  ASSERT_TRUE(host.Create(nullptr, "", WS_CHILD, CRect(0, 0, 300, 200), pane_, 7001));
  CTickPMSTSWnd* list = host.GetList();
  ASSERT_NE(nullptr, list);
  CTickModeData* own = list->GetTickModeData();
  ASSERT_NE(&pane_->settings, own);
  EXPECT_EQ(15, own->GetFontSize());
  EXPECT_EQ(CString("Pane Text"), own->GetTextFontFace());
  EXPECT_EQ(CString("Pane Digits"), own->GetDigitFontFace());
  EXPECT_EQ(kTickKindPreMarketSim, own->GetSubchart());
  pane_->settings.SetFontSize(11);
  list->OnSettingsChanged();
  EXPECT_EQ(11, own->GetFontSize());
  host.DestroyWindow();
}

// A simulated match without shares shows the no-figure text in the flat colour; one with shares
// its count.
TEST_F(PreMarketTest, AMatchWithoutSharesShowsNoFigure) {
  src_.Deal(fut_, 8 * 3600 + 1800, 2000000, 0, QUOTE_SIDE_NONE, {}, true);
  src_.Deal(fut_, 8 * 3600 + 1860, 2000100, 7, QUOTE_SIDE_NONE, {}, true);
  ASSERT_NO_FATAL_FAILURE(Open("FITX*1.TF"));
  CTickPMSTSWnd* list = Wnd()->GetList();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(2, list->GetRowCount());
  CString none;
  none.LoadString(39118);
  int color = 0, back = 0;
  EXPECT_EQ(none, list->CellText(0, 51, &color, &back));
  EXPECT_EQ(27, color);
  EXPECT_EQ(CString("7"), list->CellText(1, 51, &color, &back));
}

// The chart's line, bars and price range come from the trial matches alone: the day's deals
// after the open neither widen the range nor draw; each match stands at its own time.
TEST_F(PreMarketTest, TheChartDrawsTheTrialMatchesOnly) {
  const long prices[] = {2000000, 2000300, 2000100};
  for (int i = 0; i < 3; ++i) src_.Deal(fut_, 8 * 3600 + 1800 + 120 * i, prices[i], 5 + i, QUOTE_SIDE_NONE, {}, true);
  src_.Deal(fut_, 8 * 3600 + 2700, 2100000, 30);
  ASSERT_NO_FATAL_FAILURE(Open("FITX*1.TF"));
  Wnd()->SetView(2);
  Paint();
  CTickPMSChartWnd* chart = Wnd()->GetChart();
  chart->Invalidate();
  chart->UpdateWindow();
  Pump();
  EXPECT_EQ(2000300, chart->GetLineHigh());
  EXPECT_EQ(8u * 3600 + 1800 + 120, chart->GetLineHighTime());
  EXPECT_EQ(2000000, chart->GetLineLow());
  EXPECT_EQ(8u * 3600 + 1800, chart->GetLineLowTime());
  EXPECT_LT(chart->GetPriceTop(), 2100000) << "the opening deal is no part of the range";
  EXPECT_LE(chart->GetPriceBottom(), 2000000);
  // The picture: a line pixel and a volume bar in the column of the highest match.
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  CClientDC screen(chart);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 600, 400));
  CBitmap* old = mem.SelectObject(&bmp);
  chart->DrawBackground(&mem, 1);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(chart);
  ASSERT_NE(scheme, nullptr);
  const RECT& p = l.pricePlot;
  const int x = TickTimeToX(chart->GetSessions(), 8 * 3600 + 1800 + 120, p.left + CTickChartWnd::kTimeInset, p.right);
  bool line = false, bar = false;
  for (int y = p.top; y < p.bottom; ++y) {
    const COLORREF c = mem.GetPixel(x, y);
    line = line || c == scheme->GetColor(78) || c == scheme->GetColor(76);
    bar = bar || c == scheme->GetColor(75);
  }
  EXPECT_TRUE(line) << "the line reaches the match at its time";
  EXPECT_TRUE(bar) << "the match's volume bar";
  mem.SelectObject(old);
}
