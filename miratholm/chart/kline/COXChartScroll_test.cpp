// The point-and-figure window's grid and its horizontal scroll bar over a long history that the
// model pages and trims as it scrolls.
#include "miratholm/chart/kline/KChartPaneFixture_test.h"

// Scrolled back far enough for the newest columns to be dropped, the bar still reserves room
// after the window, so the chart can be moved forward again to today's columns.
TEST_F(KChartPaneTest, PointAndFigureScrollBarLeavesRoomTowardsDroppedNewerColumns) {
  OpenOnDays(6000, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(3); });
  ASSERT_NE(nullptr, pane_);
  auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, ox);
  const COXChartData& d = ox->GetData();
  ASSERT_TRUE(d.IsReady());
  const int newest = d.GetColumns().back().date;
  const int fit = ox->GetColumnsFit();
  ASSERT_GT(fit, 0);
  for (int i = 0; i < 200 && d.IsAtNewest(); ++i) ASSERT_TRUE(ox->ScrollColumns(-fit)) << i;
  ASSERT_FALSE(d.IsAtNewest()) << "the newer columns were dropped";
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  pane_->GetHScrollInfo(si);
  EXPECT_EQ(50, si.nMax - (si.nPos + static_cast<int>(si.nPage) - 1));
  // The bar's page steps bring the newest columns back.
  for (int i = 0; i < 2000 && !(d.IsAtNewest() && d.GetFirstVisible() + d.GetVisibleCount() == d.GetColumnCount()); ++i)
    pane_->SendMessage(WM_HSCROLL, SB_PAGEDOWN, 0);
  ASSERT_TRUE(d.IsAtNewest());
  EXPECT_EQ(newest, d.GetColumns().back().date);
}

// With the value scale switched off the price labels take no room: the grid runs from the left
// edge (no title) to 4 pixels inside the right one, as wide as the room is, not a whole number of
// cells; the rows still fit whole, the spare height moving the grid down.
TEST_F(KChartPaneTest, PointAndFigureGridWithoutTheValueScaleReachesTheRightMargin) {
  OpenOnDays(120, 402, 300, 1, [](CKChartModeData& s) {
    s.SetChartTypeAll(3);
    s.SetShowTitle(FALSE);
  });
  ASSERT_NE(nullptr, pane_);
  auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, ox);
  ASSERT_EQ(8, ox->GetCellSize());
  RECT client;
  ox->GetClientRect(&client);
  for (const BOOL scale : {TRUE, FALSE}) {
    ox->GetModeData()->SetShowRightScale(scale);
    ox->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    const RECT g = ox->GetGridRect();
    EXPECT_EQ(0, g.left) << scale;
    const int height = client.bottom - 8;
    EXPECT_EQ(4 + std::max(0, height % 8 - 1), g.top) << scale;
    EXPECT_EQ(client.bottom - 4, g.bottom) << scale;
    EXPECT_EQ(height / 8, ox->GetRowsFit()) << scale;
    if (scale) {
      EXPECT_LT(g.right, client.right - 8 - 20) << "the labels take their width";
      EXPECT_EQ(0, g.right % 8);
    } else {
      EXPECT_EQ(client.right - 4, g.right);
      EXPECT_EQ((client.right - 4) / 8, ox->GetColumnsFit());
    }
  }
}

// The inspector on the newest visible column keeps the tools following the newest column; on
// any other column, or with no grid, they stop following.
TEST_F(KChartPaneTest, PointAndFigureInspectorFollowsTheNewestOnlyOnTheLastVisibleColumn) {
  OpenOnDays(200, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(3); });
  ASSERT_NE(nullptr, pane_);
  auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, ox);
  ASSERT_TRUE(ox->GetData().IsReady());
  const RECT g = ox->GetGridRect();
  const int c = ox->GetCellSize();
  int lastCol = -1;
  for (int i = 0; i < ox->GetColumnsFit(); ++i)
    if (ox->GetData().GetVisibleColumn(i)) lastCol = i;
  ASSERT_GT(lastCol, 0);
  struct Case {
    int column;
    int area;
    BOOL follows;
  };
  for (const Case& t : {Case{lastCol, 0, TRUE}, Case{0, 0, FALSE}, Case{lastCol, 1, FALSE}}) {
    ox->SetFollowLastBar(t.area == 1);
    const POINT q = {g.left + c * t.column + c / 2, (g.top + g.bottom) / 2};
    CToolChartPos pos;
    ASSERT_TRUE(ox->PointToAnchor(0, &q, &pos));
    ox->OnInspectorMoved(t.area, &pos);
    EXPECT_EQ(t.area == 1 ? TRUE : t.follows, ox->IsFollowingLastBar()) << t.column << " " << t.area;
  }
}

// A pane outside any main frame has no drawing-tool manager; a symbol change still reads the
// new symbol's columns (keeping the old ones would show them under the new symbol's name).
TEST_F(KChartPaneTest, PointAndFigureWithoutAToolManagerTakesTheNewSymbolsColumns) {
  std::vector<QuoteBar> higher = Days(120);
  for (QuoteBar& b : higher) {
    b.open *= 3;
    b.high *= 3;
    b.low *= 3;
    b.close *= 3;
  }
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(120));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, higher);
  Start();
  CWnd bare;
  ASSERT_TRUE(bare.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 450, nullptr, nullptr));
  ASSERT_EQ(nullptr, CDrawToolMgr::FromWindow(&bare));
  pane_ = new TestPane;
  CKChartModeData& s = pane_->settings;
  s.SetFontSize(12);
  s.SetFreq(8);
  s.SetSymbolID("2330.TW", TRUE, FALSE);
  s.SetChartTypeAll(3);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &bare, 110));
  pane_->OnInitialUpdate();
  Pump();
  auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, ox);
  // The pane lays its chart out without a manager too.
  CRect placed;
  ox->GetWindowRect(&placed);
  EXPECT_GT(placed.Width(), 500);
  EXPECT_GT(placed.Height(), 300);
  ASSERT_TRUE(ox->GetData().IsReady());
  const int box = ox->GetData().GetBoxSize();
  ASSERT_TRUE(pane_->ChangeSymbol("2317.TW", TRUE));
  Pump();
  ASSERT_TRUE(ox->GetData().IsReady());
  EXPECT_GT(ox->GetData().GetBoxSize(), 2 * box);
  StopAll(pane_);
  pane_ = nullptr;
  bare.DestroyWindow();
}

// The tick and the one-minute point-and-figure charts read today's deals again at each one: a
// deal far above every box makes the newest column an X column reaching it.
TEST_F(KChartPaneTest, PointAndFigureTickAndMinuteColumnsFollowTodaysDeals) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(60));
  Start();
  Deal(sym_, 32400, 1200);
  Deal(sym_, 32430, 1190);
  for (int freq : {1, 2}) {
    Open(freq, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(3); });
    auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, ox) << freq;
    const COXChartData& d = ox->GetData();
    ASSERT_TRUE(d.IsReady()) << freq;
    ASSERT_GT(d.GetColumnCount(), 0) << freq;
    Deal(sym_, 32460 + 60 * freq, 1500);
    ASSERT_TRUE(d.IsReady()) << freq;
    EXPECT_EQ(1, d.GetColumns().back().kind) << freq;
    EXPECT_GE(d.GetColumns().back().top, 150000 - d.GetBoxSize()) << freq;
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// Deals that turn the tick and minute columns again and again, taken one by one, give the
// columns a chart opened afterwards builds at once, also where the minute history the library
// hands back already runs into today.
TEST_F(KChartPaneTest, PointAndFigureLiveColumnsEqualAFreshBuild) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(60));
  // The day before's minutes, swinging by more than three boxes, hold columns of their own.
  std::vector<QuoteBar> minutes;
  const int swing[] = {1200, 1260, 1180, 1290, 1150, 1230};
  for (int i = 0; i < 6; ++i) {
    QuoteBar b;
    b.date = 20250307;
    b.time = 90100 + i * 100;
    b.open = b.high = b.low = b.close = swing[i];
    b.volume = 10;
    minutes.push_back(b);
  }
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, minutes);
  Start();
  Deal(sym_, 32400, 1200);
  for (int freq : {1, 2}) {
    Open(freq, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(3); });
    auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, ox) << freq;
    // The day ends where it opened: both charts take the same box size.
    const int prices[] = {1300, 1150, 1400, 1100, 1250, 1500, 1200};
    for (size_t i = 0; i < std::size(prices); ++i) Deal(sym_, 32400 + 1000 * freq + 90 * static_cast<int>(i), prices[i]);
    const std::vector<COXColumn> live = ox->GetData().GetColumns();
    const int box = ox->GetData().GetBoxSize();
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
    Open(freq, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(3); });
    ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, ox) << freq;
    ASSERT_EQ(box, ox->GetData().GetBoxSize()) << freq;
    const std::vector<COXColumn>& fresh = ox->GetData().GetColumns();
    ASSERT_EQ(fresh.size(), live.size()) << freq;
    ASSERT_GT(std::count_if(live.begin(), live.end(), [](const COXColumn& c) { return c.firstRecord >= 0; }), 1) << freq;
    ASSERT_GT(std::count_if(live.begin(), live.end(), [](const COXColumn& c) { return c.firstRecord < 0; }), 1) << freq;
    for (size_t i = 0; i < live.size(); ++i) {
      EXPECT_EQ(fresh[i].kind, live[i].kind) << freq << " " << i;
      EXPECT_EQ(fresh[i].top, live[i].top) << freq << " " << i;
      EXPECT_EQ(fresh[i].bottom, live[i].bottom) << freq << " " << i;
      EXPECT_EQ(fresh[i].close, live[i].close) << freq << " " << i;
    }
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}
