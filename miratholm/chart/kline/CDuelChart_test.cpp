// The K-line pane's two-symbol chart: the compare symbol aligned on dates, its title button and
// the same symbol twice, ticks, hiding and the benchmark, the minute chart's blank slots, and the
// slot and ratio arithmetic.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "miratholm/chart/kline/KChartPaneFixture_test.h"

namespace {

// The two-symbol chart places the compare symbol's bars on the main symbol's dates: its holidays
// leave gaps, and its bars on days the main symbol did not trade are dropped.
TEST_F(KChartPaneTest, TwoSymbolChartAlignsTheCompareSymbolOnDates) {
  const std::vector<QuoteBar> main = Days(60);
  std::vector<QuoteBar> cmp;
  std::set<int> holidays;
  for (size_t i = 0; i < main.size(); ++i) {
    if (i % 7 == 3) {
      holidays.insert(main[i].date);
      continue;
    }
    cmp.push_back(DayBar(main[i].date, 500 + static_cast<int>(i)));
  }
  cmp.push_back(DayBar(20250308, 999));  // a Saturday, when the main symbol did not trade
  std::sort(cmp.begin(), cmp.end(), [](const QuoteBar& a, const QuoteBar& b) { return a.date < b.date; });
  src_.SetHistory(other_, QUOTE_FREQ_DAY, cmp);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, main);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  auto* duel = OpenDuel(8, [](CKChartModeData& s) {
    s.SetShowHighLowPrice(TRUE);
  });
  ASSERT_NE(nullptr, duel);
  ASSERT_NE(nullptr, duel->GetCompareKey());
  const auto& slots = duel->GetSlots();
  const auto& closes = duel->GetCompareCloses();
  ASSERT_FALSE(closes.empty());
  int gaps = 0;
  for (size_t i = 0; i < closes.size(); ++i) {
    const int date = slots[i].date;
    EXPECT_NE(20250308, date);
    EXPECT_NE(INT_MIN, duel->GetMainCloses()[i]) << date;
    if (holidays.count(date)) {
      EXPECT_EQ(INT_MIN, closes[i]) << date;
      ++gaps;
      continue;
    }
    const auto it = std::find_if(cmp.begin(), cmp.end(), [&](const QuoteBar& b) { return b.date == date; });
    ASSERT_NE(cmp.end(), it) << date;
    EXPECT_EQ(it->close, closes[i]) << date;
  }
  EXPECT_GT(gaps, 0);
  // The data inspector on a holiday of the compare symbol: the date, the main close, "--".
  for (size_t i = 0; i < closes.size(); ++i) {
    if (!holidays.count(slots[i].date)) continue;
    CToolChartPos pos;
    pos.nBar = duel->GetFirstBar() + static_cast<int>(i);
    pos.nDate = slots[i].date;
    std::vector<CToolInspectLine> lines;
    ASSERT_EQ(3, duel->GetInspectorText(0, &pos, &lines));
    CString date;
    date.Format("%d/%02d/%02d", pos.nDate / 10000, pos.nDate / 100 % 100, pos.nDate % 100);
    EXPECT_STREQ(lines[0].value, date);
    EXPECT_STREQ(lines[1].label, "TSMC");
    EXPECT_STREQ(lines[2].label, "Hon Hai");
    EXPECT_STREQ(lines[2].value, "--");
    break;
  }
  // Scrolling moves the window one bar, the dates with it.
  const int first = duel->GetFirstBar();
  if (duel->ScrollBars(-1)) {
    EXPECT_EQ(first - 1, duel->GetFirstBar());
  }
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-duel.png").c_str()));
  }
}

// The compare symbol's window is read to end where the main symbol's shown bars end: scrolled
// back to the oldest bars, and back to the newest again, every shown day has its compare close.
TEST_F(KChartPaneTest, TwoSymbolChartReadsTheCompareWindowWhereTheViewEnds) {
  const std::vector<QuoteBar> main = Days(700);
  std::vector<QuoteBar> cmp;
  for (size_t i = 0; i < main.size(); ++i) cmp.push_back(DayBar(main[i].date, 3000 + static_cast<int>(i % 50)));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, cmp);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, main);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  auto* duel = OpenDuel();
  ASSERT_NE(nullptr, duel);
  ASSERT_NE(nullptr, duel->GetCompareKey());
  auto check = [&](const char* where) {
    const auto& slots = duel->GetSlots();
    const auto& closes = duel->GetCompareCloses();
    int shown = 0;
    for (size_t i = 0; i < closes.size(); ++i) {
      if (duel->GetMainCloses()[i] == INT_MIN) continue;
      ++shown;
      const auto it = std::find_if(cmp.begin(), cmp.end(), [&](const QuoteBar& b) { return b.date == slots[i].date; });
      ASSERT_NE(cmp.end(), it) << where << " " << slots[i].date;
      EXPECT_EQ(it->close, closes[i]) << where << " " << slots[i].date;
    }
    EXPECT_GT(shown, 10) << where;
  };
  check("newest");
  const int newestFirst = duel->GetFirstBar();
  ASSERT_GT(newestFirst, 300);
  for (int step : {-150, -150, -10000}) duel->ScrollBars(step);
  EXPECT_EQ(0, duel->GetFirstBar());
  check("oldest");
  EXPECT_EQ(main.front().date, duel->GetSlots().front().date);
  // The compare model draws the compare symbol's close line in the compare colour on the plot.
  {
    RECT client;
    duel->GetClientRect(&client);
    CDC dc;
    CBitmap bm;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, client.right, client.bottom));
    CBitmap* old = dc.SelectObject(&bm);
    duel->DrawChart(&dc, client);
    const RECT plot = duel->GetPlotRect();
    const COLORREF line = host_.scheme.GetColor(222);
    int n = 0;
    for (int y = plot.top + 1; y < plot.bottom - 1; ++y)
      for (int x = plot.left + 1; x < plot.right - 1; ++x) n += dc.GetPixel(x, y) == line;
    dc.SelectObject(old);
    EXPECT_GT(n, plot.right - plot.left) << "a line across the plot";
  }
  duel->ScrollBars(10000);
  EXPECT_EQ(newestFirst, duel->GetFirstBar());
  check("newest again");
}

// The main symbol's line, its high and low marks and the time axis' separators come from the
// main symbol's own model, whose window is read to end where the view ends: every shown main bar
// is a row of that window at its slot, from the newest bars to the oldest.
TEST_F(KChartPaneTest, TwoSymbolChartDrawsTheMainLineFromTheMainModelsWindow) {
  const std::vector<QuoteBar> main = Days(700);
  std::vector<QuoteBar> cmp;
  for (size_t i = 0; i < main.size(); ++i) cmp.push_back(DayBar(main[i].date, 3000 + static_cast<int>(i % 50)));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, cmp);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, main);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  auto* duel = OpenDuel(8, [](CKChartModeData& s) {
    s.SetShowHighLowPrice(TRUE);
    s.SetShowGrid(TRUE);
  });
  ASSERT_NE(nullptr, duel);
  CString first;  // the first time label of the last check
  auto check = [&](const char* where) {
    first.Empty();
    const CTAObj& model = duel->GetMainModel();
    const auto& slots = duel->GetSlots();
    const auto& closes = duel->GetMainCloses();
    std::vector<std::pair<int, int>> dates;
    int shown = 0, highest = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
      const bool bar = i < closes.size() && closes[i] != INT_MIN;
      dates.push_back(bar ? std::make_pair(slots[i].date, slots[i].time) : std::make_pair(0, 0));
      shown += bar;
      if (bar && (highest < 0 || closes[i] > closes[static_cast<size_t>(highest)])) highest = static_cast<int>(i);
    }
    std::vector<std::pair<int, int>> points;
    model.CollectDuelPoints(duel->GetStockKey(), dates, 0, static_cast<int>(slots.size()) - 1, &points);
    ASSERT_GT(shown, 10) << where;
    EXPECT_EQ(static_cast<size_t>(shown), points.size()) << where;
    CTASeriesRef s = model.GetKSeries();
    ASSERT_TRUE(s && s->GetData()) << where;
    const auto* rec = static_cast<const GoxHistData*>(s->GetData());
    for (const auto& p : points) EXPECT_EQ(closes[static_cast<size_t>(p.first)], rec[p.second].nClose) << where;
    // Painted: the main line across the plot, the high mark on the highest close's row and the
    // separators of the shown months.
    RECT client;
    duel->GetClientRect(&client);
    CDC dc;
    CBitmap bm;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, client.right, client.bottom));
    CBitmap* old = dc.SelectObject(&bm);
    duel->DrawChart(&dc, client);
    const RECT plot = duel->GetPlotRect();
    const COLORREF line = host_.scheme.GetColor(223);
    int n = 0;
    for (int y = plot.top + 1; y < plot.bottom - 1; ++y)
      for (int x = plot.left + 1; x < plot.right - 1; ++x) n += dc.GetPixel(x, y) == line;
    dc.SelectObject(old);
    EXPECT_GT(n, plot.right - plot.left) << where;
    const auto at = std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.first == highest; });
    ASSERT_NE(points.end(), at) << where;
    EXPECT_EQ(at->second, model.GetHighBar()) << where;
    EXPECT_FALSE(model.GetSeparatorX().empty()) << where;
    for (int x : model.GetSeparatorX()) {
      EXPECT_GE(x, plot.left) << where;
      EXPECT_LT(x, plot.right) << where;
    }
    // The labels under the plot are the model's time-axis pass over the window as it now
    // stands: in order along the plot, each on the time strip, none the next one overlaps.
    const RECT axis = duel->GetTimeRect();
    const auto& labels = model.GetAxisLabels();
    EXPECT_GE(labels.size(), 2u) << where;
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_GE(labels[i].x, plot.left) << where;
      EXPECT_LT(labels[i].x, axis.right) << where;
      EXPECT_FALSE(labels[i].text.IsEmpty()) << where;
      if (i > 0) EXPECT_GT(labels[i].x, labels[i - 1].x) << where;
    }
    if (!labels.empty()) first = labels.front().text;
  };
  check("newest");
  const CString newest = first;
  for (int step : {-150, -10000}) duel->ScrollBars(step);
  ASSERT_EQ(0, duel->GetFirstBar());
  check("oldest");
  EXPECT_NE(newest, first) << "a scroll chooses the labels again";
  duel->ScrollBars(300);
  check("in between");
  // A resize chooses them for the narrower plot, a reload for the newest bars again.
  RECT r;
  duel->GetWindowRect(&r);
  duel->SetWindowPos(nullptr, 0, 0, (r.right - r.left) * 2 / 3, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  check("narrower");
  duel->Reload();
  check("reloaded");
}

// The window counts the main model's bars: a history longer than one request of bars is scrolled
// to its very oldest bar, a page on and back to today's bar, and the scroll bar spans every bar
// with the blank slots after the newest.
TEST_F(KChartPaneTest, TwoSymbolChartScrollsOverTheMainModelsWholeHistory) {
  const std::vector<QuoteBar> main = Days(2600);
  std::vector<QuoteBar> cmp;
  for (size_t i = 0; i < main.size(); ++i) cmp.push_back(DayBar(main[i].date, 3000 + static_cast<int>(i % 50)));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, cmp);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, main);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1200);
  auto* duel = OpenDuel();
  ASSERT_NE(nullptr, duel);
  const int bars = duel->GetBarCount(), visible = duel->GetVisibleSlots(), blank = duel->GetBlankSlots();
  ASSERT_EQ(2601, bars) << "the history and today's bar";
  auto scroll = [&] {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    pane_->GetHScrollInfo(si);
    return si;
  };
  auto expectWindow = [&](const char* where, int first, int firstDate, int lastDate) {
    EXPECT_EQ(first, duel->GetFirstBar()) << where;
    EXPECT_EQ(first + visible - 1, duel->GetLastBar()) << where;
    const std::vector<GoxHistData>& shown = duel->GetShownMainBars();
    ASSERT_FALSE(shown.empty()) << where;
    EXPECT_EQ(firstDate, shown.front().nDate) << where;
    EXPECT_EQ(lastDate, shown.back().nDate) << where;
    EXPECT_EQ(duel->GetSlots().front().date, firstDate) << where;
    const SCROLLINFO si = scroll();
    EXPECT_EQ(bars + blank - 1, si.nMax) << where;
    EXPECT_EQ(static_cast<UINT>(visible), si.nPage) << where;
    EXPECT_EQ(first, si.nPos) << where;
  };
  const int newestFirst = bars + blank - visible;
  expectWindow("newest", newestFirst, main[static_cast<size_t>(newestFirst)].date, kToday);
  EXPECT_EQ(static_cast<size_t>(visible - blank), duel->GetShownMainBars().size()) << "the blank slots hold no bar";
  EXPECT_TRUE(duel->ScrollBars(-100000));
  expectWindow("oldest", 0, main.front().date, main[static_cast<size_t>(visible - 1)].date);
  EXPECT_FALSE(duel->ScrollBars(-1)) << "nothing moves at the oldest bar";
  // Narrower bars at the oldest bar: the window still starts there and fills the wider page.
  duel->OnZoomCommand(kKChartZoomOut);
  {
    const int wider = duel->GetVisibleSlots();
    EXPECT_GT(wider, visible);
    EXPECT_EQ(0, duel->GetFirstBar());
    EXPECT_EQ(wider - 1, duel->GetLastBar());
    ASSERT_EQ(static_cast<size_t>(wider), duel->GetShownMainBars().size());
    EXPECT_EQ(main.front().date, duel->GetShownMainBars().front().nDate);
    EXPECT_EQ(main[static_cast<size_t>(wider - 1)].date, duel->GetShownMainBars().back().nDate);
  }
  // Back to the wider bars the window keeps its last bar; at the oldest again for what follows.
  duel->OnZoomCommand(kKChartZoomIn);
  ASSERT_EQ(visible, duel->GetVisibleSlots());
  EXPECT_EQ(duel->GetFirstBar() + visible - 1, duel->GetLastBar());
  EXPECT_EQ(main[static_cast<size_t>(duel->GetLastBar())].date, duel->GetShownMainBars().back().nDate);
  duel->ScrollBars(-100000);
  ASSERT_EQ(0, duel->GetFirstBar());
  EXPECT_TRUE(duel->ScrollBars(visible - 1));
  expectWindow("a page on", visible - 1, main[static_cast<size_t>(visible - 1)].date,
               main[static_cast<size_t>(2 * visible - 2)].date);
  // The thumb two and a half pages back: two pages, then the rest.
  const int target = newestFirst - (5 * (visible - 1)) / 2;
  duel->ScrollBars(100000);
  duel->OnChartHScroll(SB_THUMBTRACK, static_cast<UINT>(target));
  expectWindow("thumb", target, main[static_cast<size_t>(target)].date, main[static_cast<size_t>(target + visible - 1)].date);
  EXPECT_TRUE(duel->ScrollBars(100000));
  expectWindow("newest again", newestFirst, main[static_cast<size_t>(newestFirst)].date, kToday);
  EXPECT_FALSE(duel->ScrollBars(1)) << "nothing moves past the blank slots";
  // A deal leaves a window scrolled back where it is; at the newest bar today's bar takes it.
  EXPECT_TRUE(duel->ScrollBars(-100));
  const int back = duel->GetFirstBar();
  const int backDate = duel->GetShownMainBars().front().nDate;
  Deal(sym_, 33000, 1250);
  expectWindow("a deal while scrolled back", back, backDate, main[static_cast<size_t>(back + visible - 1)].date);
  EXPECT_TRUE(duel->ScrollBars(100000));
  Deal(sym_, 33600, 1260);
  expectWindow("a deal at the newest", newestFirst, main[static_cast<size_t>(newestFirst)].date, kToday);
  EXPECT_EQ(1260, duel->GetShownMainBars().back().nClose);
  EXPECT_EQ(1260, duel->GetMainCloses()[duel->GetShownMainBars().size() - 1]);
  // Today's high, above every bar of the history, is inside the main scale.
  double hi = 0, lo = 0;
  duel->GetShownRange(0, &hi, &lo);
  EXPECT_GE(hi, 1260.0);
  EXPECT_EQ(1260, duel->GetShownMainBars().back().nHigh);
}

// The two-symbol chart's compare line: its own title line and button (the button's tip is the
// command's name without its ellipsis); the button lets the user choose the compare symbol,
// which every frequency takes. A compare symbol equal to the main symbol shows one title line
// and no button, and its scale at the left repeats the main one; both keys still load.
TEST_F(KChartPaneTest, TwoSymbolChartCompareTitleButtonAndTheSameSymbol) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(60));
  std::vector<QuoteBar> cmp = Days(60);
  for (size_t i = 0; i < cmp.size(); ++i) cmp[i].close = cmp[i].open = cmp[i].high = cmp[i].low = 2000 + 10 * static_cast<int>(i % 9);
  src_.SetHistory(other_, QUOTE_FREQ_DAY, cmp);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1200);
  Deal(other_, 32400, 2100);
  auto* duel = OpenDuel();
  ASSERT_NE(nullptr, duel);
  ASSERT_NE(nullptr, duel->GetCompareKey());
  const RECT line = duel->GetCompareLine(), band = duel->GetTitleBand();
  EXPECT_GT(line.bottom, line.top);
  EXPECT_EQ(band.bottom, line.top);
  CString tip = Str(43681);
  if (tip.Find('.') >= 0) tip = tip.Left(tip.Find('.'));
  EXPECT_STREQ(duel->GetCompareButtonTip(), tip);
  EXPECT_TRUE(duel->GetCompareButton().IsWindowVisible());
  EXPECT_FALSE(pane_->GetVScrollBar().IsWindowVisible()) << "the chart pages by bars only";
  RECT b;
  duel->GetCompareButton().GetWindowRect(&b);
  duel->ScreenToClient(&b);
  EXPECT_GE(b.left, duel->GetCompareTitleRect().right);
  EXPECT_GE(b.top, line.top);
  EXPECT_LE(b.bottom, line.bottom);
  // Printing and copying draw the button at its place: its picture's colours, not the chart's
  // background alone.
  auto buttonPixels = [&] {
    CClientDC screen(pane_);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    RECT pr;
    pane_->GetClientRect(&pr);
    bmp.CreateCompatibleBitmap(&screen, pr.right, pr.bottom);
    CBitmap* old = mem.SelectObject(&bmp);
    pane_->Paint(&mem, 1);
    RECT at = b;
    duel->ClientToScreen(&at);
    pane_->ScreenToClient(&at);
    std::vector<COLORREF> px;
    for (int y = at.top; y < at.bottom; ++y)
      for (int x = at.left; x < at.right; ++x) px.push_back(mem.GetPixel(x, y));
    mem.SelectObject(old);
    return px;
  };
  const std::vector<COLORREF> shown = buttonPixels();
  EXPECT_GE(std::set<COLORREF>(shown.begin(), shown.end()).size(), 4u);
  // The compare title shows the compare symbol's newest bar, today's from its quote.
  EXPECT_EQ(2100, duel->GetCompareQuoteBars()[2].nClose);
  // Both scales keep their data and share one high/low ratio (within the rounding of the rule).
  double hi[2], lo[2];
  for (int k = 0; k < 2; ++k) duel->GetShownRange(k, &hi[k], &lo[k]);
  EXPECT_GE(hi[1], 2080);
  EXPECT_LE(lo[1], 2000);
  EXPECT_GT(hi[1] / lo[1], 1.04);
  const RECT plot = duel->GetPlotRect();
  // Each model's value labels are laid out for exactly its scale: the model keeps the shown
  // range, and every label's value lies in it, its height on the plot.
  for (int k = 0; k < 2; ++k) {
    const CTAObj& model = k ? duel->GetCompareModel() : duel->GetMainModel();
    EXPECT_DOUBLE_EQ(hi[k], model.GetAreaMax(0)) << k;
    EXPECT_DOUBLE_EQ(lo[k], model.GetAreaMin(0)) << k;
    ASSERT_FALSE(model.GetValueLabels().empty()) << k;
    const double unit = std::pow(10.0, (k ? duel->GetCompareKey() : duel->GetStockKey())->GetDecimalPt());
    for (const CTAObj::ValueLabel& label : model.GetValueLabels()) {
      EXPECT_GE(label.y, plot.top) << k;
      EXPECT_LE(label.y, plot.bottom) << k;
      const double v = std::atof(label.text) * unit;
      EXPECT_GE(v, lo[k] - 1e-6) << k << " " << static_cast<LPCSTR>(label.text);
      EXPECT_LE(v, hi[k] + 1e-6) << k << " " << static_cast<LPCSTR>(label.text);
    }
  }
  // The lines' tips name their symbols: somewhere down the plot's middle column lies each line.
  bool seen[2] = {false, false};
  RECT r;
  std::string tips[2];
  for (int y = plot.top; y < plot.bottom; ++y) {
    const CPoint at((plot.left + plot.right) / 2, y);
    const int id = duel->HitTestTip(at, &r);
    if (id != CDuelChartWnd::kTipMainLine && id != CDuelChartWnd::kTipCompareLine) continue;
    seen[id] = true;
    // The tip asks the window for its text as the thread's tip does.
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    ASSERT_EQ(id, duel->OnToolHitTest(at, &ti));
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = nullptr;
    info.hdr.idFrom = ti.uId;
    info.hdr.code = TTN_NEEDTEXTA;
    duel->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    tips[id] = info.szText;
  }
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[1]);
  EXPECT_EQ(tips[0], "TSMC");
  EXPECT_EQ(tips[1], "Hon Hai");
  EXPECT_EQ(-1, duel->HitTestTip(CPoint(plot.left - 5, plot.top - 5), &r));

  // The inspector's labels: the value beside the right scale, the bar's date on the time axis,
  // never past the right scale's right edge; both go when the tool lets go.
  CToolChartPos newest;
  const RECT plotRect = duel->GetPlotRect();
  const POINT right = {plotRect.right + 50, (plotRect.top + plotRect.bottom) / 2};
  ASSERT_TRUE(duel->PointToAnchor(0, &right, &newest));
  duel->ShowValueLabel(newest.dValue, 0, newest, 0, TRUE);
  ASSERT_NE(nullptr, duel->GetValueLabel());
  ASSERT_NE(nullptr, duel->GetDateLabel());
  EXPECT_TRUE(duel->GetValueLabel()->IsWindowVisible());
  EXPECT_TRUE(duel->GetDateLabel()->IsWindowVisible());
  CString dateText;
  duel->GetDateLabel()->GetWindowText(dateText);
  CString expected;
  expected.Format("%d/%02d/%02d", newest.nDate / 10000, newest.nDate / 100 % 100, newest.nDate % 100);
  EXPECT_STREQ(dateText, expected);
  RECT dl, client;
  duel->GetDateLabel()->GetWindowRect(&dl);
  duel->ScreenToClient(&dl);
  duel->GetClientRect(&client);
  EXPECT_LE(dl.right, client.right - 2);
  duel->ShowValueLabel(-1, -1, CToolChartPos(), 0, FALSE);
  EXPECT_FALSE(duel->GetValueLabel()->IsWindowVisible());
  EXPECT_FALSE(duel->GetDateLabel()->IsWindowVisible());

  // A click on either symbol's title hands it to the linked panes and then goes on to the
  // drawing tool as any press does: the pane takes the keys.
  for (const RECT title : {duel->GetSymbolRect(), duel->GetCompareTitleRect()}) {
    ASSERT_GT(title.right, title.left);
    duel->GetCompareButton().SetFocus();
    ASSERT_NE(::GetFocus(), pane_->m_hWnd);
    const CPoint at((title.left + title.right) / 2, (title.top + title.bottom) / 2);
    duel->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    duel->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(::GetFocus(), pane_->m_hWnd) << title.left;
  }

  // The button hands the choice to the pane: the main symbol itself.
  static const char* picked = nullptr;
  auto* const saved = CKChartPaneWnd::pickSymbol;
  CKChartPaneWnd::pickSymbol = [](HWND, CString* symbol) {
    *symbol = picked;
    return TRUE;
  };
  picked = "2330.TW";
  duel->GetCompareButton().SendMessage(BM_CLICK, 0, 0);
  Pump();
  CKChartPaneWnd::pickSymbol = saved;
  duel = dynamic_cast<CDuelChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, duel);
  for (int f : {8, 9, 5}) EXPECT_STREQ(pane_->settings.GetMainSetting(f)->GetCompareSymbol(), "2330.TW") << f;
  EXPECT_TRUE(duel->IsSameSymbol());
  const RECT one = duel->GetCompareLine();
  EXPECT_TRUE(one.bottom <= one.top);
  const RECT none = duel->GetCompareTitleRect();
  EXPECT_TRUE(none.right <= none.left);
  EXPECT_FALSE(duel->GetCompareButton().IsWindowVisible());
  ASSERT_NE(nullptr, duel->GetCompareKey());
  EXPECT_EQ(duel->GetMainCloses(), duel->GetCompareCloses());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-duel-same.png").c_str()));
  }
}

// The two-symbol chart and its data: a deal of the compare symbol alone moves the compare line;
// a reload notice while the pane is hidden only marks the chart, which reloads when shown; a
// hidden chart holds no compare key. Without a compare symbol the chart takes the main symbol's
// benchmark (its market's index) for every frequency.
TEST_F(KChartPaneTest, TwoSymbolChartFollowsTicksHidingAndTakesTheBenchmark) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, QUOTE_SUB_COMMON, 1);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(40));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(40));
  src_.SetHistory(index, QUOTE_FREQ_DAY, Days(40));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1200);
  Deal(other_, 32400, 1300);
  auto* duel = OpenDuel();
  ASSERT_NE(nullptr, duel);
  ASSERT_NE(nullptr, duel->GetCompareKey());
  auto newestCompare = [&] {
    const std::vector<int>& c = duel->GetCompareCloses();
    for (size_t i = c.size(); i-- > 0;)
      if (c[i] != INT_MIN) return c[i];
    return INT_MIN;
  };
  const int before = newestCompare();
  Deal(other_, 32500, 1333);
  EXPECT_NE(before, newestCompare());
  EXPECT_EQ(1333, newestCompare());
  EXPECT_EQ(1333, duel->GetCompareQuoteBars()[2].nClose);

  // Hidden: a new day's notice marks the chart; the compare key goes with the pane's.
  pane_->ShowWindow(SW_HIDE);
  HalpNotifyRecord rec;
  rec.Clear();
  duel->OnDataNotify(HALPS_EXCHCHANGE, &rec, 1);
  EXPECT_TRUE(duel->IsDirtyWhileHidden());
  pane_->OnShowPane(FALSE);
  EXPECT_EQ(nullptr, duel->GetCompareKey());
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(45));
  pane_->ShowWindow(SW_SHOW);
  pane_->OnShowPane(TRUE);
  Pump();
  duel = dynamic_cast<CDuelChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, duel);
  EXPECT_FALSE(duel->IsDirtyWhileHidden());
  EXPECT_NE(nullptr, duel->GetCompareKey());
  EXPECT_GE(duel->GetBarCount(), 45);

  // No compare symbol: the benchmark.
  pane_->settings.SetCompareSymbolAll(CString());
  duel->InitChart();
  for (int f : {8, 9, 5}) EXPECT_STREQ(pane_->settings.GetMainSetting(f)->GetCompareSymbol(), "TSE.TW") << f;
  ASSERT_NE(nullptr, duel->GetCompareKey());
  CString id;
  duel->GetCompareKey()->GetID(id);
  EXPECT_STREQ(id, "TSE.TW");
}

// Hidden and shown again, the chart reads the compare symbol anew: its line is still there once
// the window moves.
TEST_F(KChartPaneTest, TwoSymbolChartShownAgainKeepsTheCompareLineWhenItScrolls) {
  const std::vector<QuoteBar> main = Days(300);
  std::vector<QuoteBar> cmp;
  for (size_t i = 0; i < main.size(); ++i) cmp.push_back(DayBar(main[i].date, 3000 + static_cast<int>(i % 50)));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, cmp);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, main);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  auto* duel = OpenDuel();
  ASSERT_NE(nullptr, duel);
  pane_->ShowWindow(SW_HIDE);
  pane_->OnShowPane(FALSE);
  ASSERT_EQ(nullptr, duel->GetCompareKey());
  pane_->ShowWindow(SW_SHOW);
  pane_->OnShowPane(TRUE);
  Pump();
  ASSERT_EQ(duel, dynamic_cast<CDuelChartWnd*>(pane_->GetChartWnd()));
  ASSERT_NE(nullptr, duel->GetCompareKey());
  ASSERT_TRUE(duel->ScrollBars(-20));
  int placed = 0;
  for (size_t i = 0; i < duel->GetCompareCloses().size(); ++i) {
    if (duel->GetMainCloses()[i] == INT_MIN) continue;
    const auto it = std::find_if(cmp.begin(), cmp.end(), [&](const QuoteBar& b) { return b.date == duel->GetSlots()[i].date; });
    ASSERT_NE(cmp.end(), it);
    EXPECT_EQ(it->close, duel->GetCompareCloses()[i]) << duel->GetSlots()[i].date;
    ++placed;
  }
  EXPECT_GT(placed, 10);
}

// A tick that moves neither range nor window repaints the newest bar's slot alone, or the whole
// plot while the high and low marks are shown.
TEST_F(KChartPaneTest, ATickOfTheTwoSymbolChartRepaintsTheNewestSlot) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(120));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(120));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1050);
  auto* duel = OpenDuel(8, [&](CKChartModeData& s) { s.SetShowTitle(FALSE); });
  ASSERT_NE(nullptr, duel);
  for (const BOOL marks : {FALSE, TRUE}) {
    pane_->settings.SetShowHighLowPrice(marks);
    duel->Invalidate(FALSE);
    Pump();
    const RECT plot = duel->GetPlotRect();
    duel->ValidateRect(nullptr);
    duel->ForceTickUpdate();
    RECT dirty = {};
    ASSERT_TRUE(duel->GetUpdateRect(&dirty)) << marks;
    EXPECT_EQ(plot.top, dirty.top) << marks;
    if (marks) {
      EXPECT_LE(dirty.left, plot.left);
      EXPECT_GE(dirty.right, plot.right);
    } else {
      EXPECT_GT(dirty.left, plot.left + (plot.right - plot.left) / 2) << "the newest slot's side";
      EXPECT_LT(dirty.right - dirty.left, (plot.right - plot.left) / 4);
    }
  }
}

// A minute chart that shows its newest bar: new minutes use up the blank slots at the right;
// once none is left the blank is renewed and the chart starts again at the newest bar.
TEST_F(KChartPaneTest, TwoSymbolMinuteChartUsesUpItsBlankSlots) {
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, Minutes(120, 1000));
  src_.SetHistory(other_, QUOTE_FREQ_MIN1, Minutes(120, 2000));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32410, 1200);
  Deal(other_, 32410, 2200);
  auto* duel = OpenDuel(2);
  ASSERT_NE(nullptr, duel);
  const int visible = duel->GetVisibleSlots();
  ASSERT_EQ(3, duel->GetBlankSlots());
  auto atNewest = [&] { return duel->GetFirstBar() + duel->GetVisibleSlots() == duel->GetBarCount() + duel->GetBlankSlots(); };
  ASSERT_TRUE(atNewest());
  const int bars = duel->GetBarCount();
  // Two new minutes: two blank slots used, the window stays where it is.
  const int first = duel->GetFirstBar();
  for (int m = 1; m <= 2; ++m) Deal(sym_, 32410 + 60 * m, 1200 + m);
  EXPECT_EQ(bars + 2, duel->GetBarCount());
  EXPECT_EQ(1, duel->GetBlankSlots());
  EXPECT_EQ(1, duel->GetMainModel().GetBlankSlots()) << "the main model is told the blank slots";
  EXPECT_EQ(first, duel->GetFirstBar());
  // Two more: none left, so the chart starts again at the newest bar with three blank slots.
  for (int m = 3; m <= 4; ++m) Deal(sym_, 32410 + 60 * m, 1200 + m);
  EXPECT_EQ(bars + 4, duel->GetBarCount());
  EXPECT_EQ(3, duel->GetBlankSlots());
  EXPECT_EQ(3, duel->GetMainModel().GetBlankSlots());
  EXPECT_EQ(visible, duel->GetVisibleSlots());
  EXPECT_TRUE(atNewest());
}

// A minute chart scrolled back into the earlier days' minutes and forward again ends on today's
// newest minute where it began.
TEST_F(KChartPaneTest, TwoSymbolMinuteChartScrollsBackAndForthOverTodaysMinutes) {
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, Minutes(300, 1000));
  src_.SetHistory(other_, QUOTE_FREQ_MIN1, Minutes(300, 2000));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  for (int m = 0; m < 5; ++m) {
    Deal(sym_, 32410 + 60 * m, 1200 + m);
    Deal(other_, 32410 + 60 * m, 2200 + m);
  }
  auto* duel = OpenDuel(2);
  ASSERT_NE(nullptr, duel);
  const int first = duel->GetFirstBar(), bars = duel->GetBarCount();
  ASSERT_EQ(305, bars);
  ASSERT_FALSE(duel->GetShownMainBars().empty());
  const GoxHistData newest = duel->GetShownMainBars().back();
  EXPECT_EQ(kToday, newest.nDate);
  EXPECT_EQ(1204, newest.nClose);
  EXPECT_TRUE(duel->ScrollBars(-1000));
  EXPECT_EQ(0, duel->GetFirstBar());
  EXPECT_EQ(90100, duel->GetShownMainBars().front().nTime);
  EXPECT_TRUE(duel->ScrollBars(1000));
  EXPECT_EQ(first, duel->GetFirstBar());
  EXPECT_EQ(newest.nDate, duel->GetShownMainBars().back().nDate);
  EXPECT_EQ(newest.nTime, duel->GetShownMainBars().back().nTime);
  EXPECT_EQ(1204, duel->GetShownMainBars().back().nClose);
  int placed = 0;
  for (int c : duel->GetCompareCloses()) placed += c != INT_MIN;
  EXPECT_GT(placed, 10);
}

// A weekly chart: today opens a new week after last Friday's bar; the window reaches back to the
// oldest week and forward again to today's week, where both symbols have their close.
TEST_F(KChartPaneTest, TwoSymbolWeeklyChartScrollsToItsOldestWeekAndBackToToday) {
  const std::vector<QuoteBar> days = Days(1500);
  // Weekly bars dated by each week's last day (every fifth trading day here).
  std::vector<QuoteBar> main, cmp;
  for (size_t i = 4; i < days.size(); i += 5) {
    main.push_back(days[i]);
    cmp.push_back(DayBar(days[i].date, 3000 + static_cast<int>(i % 50)));
  }
  src_.SetHistory(sym_, QUOTE_FREQ_WEEK, main);
  src_.SetHistory(other_, QUOTE_FREQ_WEEK, cmp);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1200);
  Deal(other_, 32400, 3333);
  auto* duel = OpenDuel(9);
  ASSERT_NE(nullptr, duel);
  ASSERT_EQ(static_cast<int>(main.size()) + 1, duel->GetBarCount()) << "the weeks and this week";
  auto newest = [&] {
    const GoxHistData& b = duel->GetShownMainBars().back();
    EXPECT_EQ(kToday, b.nDate);
    EXPECT_EQ(1200, b.nClose);
    EXPECT_EQ(3333, duel->GetCompareCloses()[duel->GetShownMainBars().size() - 1]);
  };
  newest();
  const int first = duel->GetFirstBar();
  EXPECT_TRUE(duel->ScrollBars(-100000));
  EXPECT_EQ(main.front().date, duel->GetShownMainBars().front().nDate);
  EXPECT_EQ(cmp.front().close, duel->GetCompareCloses().front());
  EXPECT_TRUE(duel->ScrollBars(100000));
  EXPECT_EQ(first, duel->GetFirstBar());
  newest();
}

// Wherever the window is moved, by lines, pages, the thumb, to an end or by a zoom, it shows the main
// symbol's bars first..last in order, today's bar as the newest, and the compare closes of the
// same days.
TEST_F(KChartPaneTest, TwoSymbolChartShowsItsWindowsBarsWhereverItMoves) {
  std::vector<QuoteBar> main = Days(2200), cmp;
  unsigned seed = 12345;
  int price = 5000;
  for (size_t i = 0; i < main.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    price = std::max(1000, price + static_cast<int>((seed >> 16) % 201) - 100);
    main[i] = DayBar(main[i].date, price);
    if (i % 11 != 5) cmp.push_back(DayBar(main[i].date, 3000 + static_cast<int>((seed >> 8) % 500)));
  }
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, main);
  src_.SetHistory(other_, QUOTE_FREQ_DAY, cmp);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1200);
  Deal(other_, 32400, 3333);
  auto* duel = OpenDuel();
  ASSERT_NE(nullptr, duel);
  const int bars = duel->GetBarCount();
  ASSERT_EQ(static_cast<int>(main.size()) + 1, bars);
  auto dateOf = [&](int bar) { return bar < static_cast<int>(main.size()) ? main[static_cast<size_t>(bar)].date : kToday; };
  auto check = [&](const std::string& where) {
    const int first = duel->GetFirstBar(), last = duel->GetLastBar();
    const std::vector<GoxHistData>& shown = duel->GetShownMainBars();
    ASSERT_EQ(duel->GetVisibleSlots(), last - first + 1) << where;
    ASSERT_EQ(static_cast<size_t>(std::min(last, bars - 1) - first + 1), shown.size()) << where;
    for (size_t i = 0; i < shown.size(); ++i) {
      ASSERT_EQ(dateOf(first + static_cast<int>(i)), shown[i].nDate) << where << " slot " << i;
      const int c = duel->GetCompareCloses()[i];
      const auto it = std::find_if(cmp.begin(), cmp.end(), [&](const QuoteBar& b) { return b.date == shown[i].nDate; });
      if (shown[i].nDate == kToday) EXPECT_EQ(3333, c) << where;
      else if (it == cmp.end()) EXPECT_EQ(INT_MIN, c) << where << " " << shown[i].nDate;
      else EXPECT_EQ(it->close, c) << where << " " << shown[i].nDate;
    }
  };
  check("newest");
  for (int k = 0; k < 60 && !HasFatalFailure(); ++k) {
    seed = seed * 1103515245u + 12345u;
    const int kind = static_cast<int>((seed >> 16) % 6);
    const int n = static_cast<int>((seed >> 4) % 700) - 350;
    if (kind == 0) duel->ScrollBars(n);
    else if (kind == 1) duel->OnChartHScroll(n < 0 ? SB_PAGELEFT : SB_PAGERIGHT, 0);
    else if (kind == 2) duel->OnChartHScroll(SB_THUMBTRACK, static_cast<UINT>(std::max(0, duel->GetFirstBar() + 3 * n)));
    else if (kind == 5) duel->ScrollBars(n < 0 ? -100000 : 100000);  // to either end
    else duel->OnZoomCommand(kind == 3 ? kKChartZoomOut : kKChartZoomIn);
    check("move " + std::to_string(k) + " kind " + std::to_string(kind) + " by " + std::to_string(n));
  }
}

// A minute chart moved about while deals add minutes: every bar index keeps naming the same
// minute, and the window's bars are its first..last in order.
TEST_F(KChartPaneTest, TwoSymbolMinuteChartKeepsItsBarsWhileDealsAndMovesComeIn) {
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, Minutes(300, 1000));
  src_.SetHistory(other_, QUOTE_FREQ_MIN1, Minutes(300, 2000));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  int minute = 0;
  Deal(sym_, 32410, 1200);
  auto* duel = OpenDuel(2);
  ASSERT_NE(nullptr, duel);
  std::map<int, std::pair<int, int>> seen;  // bar index -> (date, time)
  auto check = [&](const std::string& where) {
    const int first = duel->GetFirstBar(), last = duel->GetLastBar(), bars = duel->GetBarCount();
    const std::vector<GoxHistData>& shown = duel->GetShownMainBars();
    ASSERT_EQ(duel->GetVisibleSlots(), last - first + 1) << where;
    ASSERT_EQ(static_cast<size_t>(std::min(last, bars - 1) - first + 1), shown.size()) << where;
    for (size_t i = 0; i < shown.size(); ++i) {
      const auto at = std::make_pair(shown[i].nDate, shown[i].nTime);
      if (i > 0) ASSERT_LT(std::make_pair(shown[i - 1].nDate, shown[i - 1].nTime), at) << where;
      const auto [it, fresh] = seen.emplace(first + static_cast<int>(i), at);
      if (!fresh) ASSERT_EQ(it->second, at) << where << " bar " << first + static_cast<int>(i);
    }
  };
  check("open");
  unsigned seed = 777;
  for (int k = 0; k < 60 && !HasFatalFailure(); ++k) {
    seed = seed * 1103515245u + 12345u;
    const int kind = static_cast<int>((seed >> 16) % 5);
    const int n = static_cast<int>((seed >> 4) % 200) - 100;
    if (kind <= 1) {
      ++minute;
      Deal(sym_, 32410 + 60 * minute, 1200 + minute % 9);
    }
    else if (kind == 2) duel->ScrollBars(n);
    else if (kind == 3) duel->ScrollBars(n < 0 ? -100000 : 100000);
    else duel->OnZoomCommand(n < 0 ? kKChartZoomOut : kKChartZoomIn);
    check("move " + std::to_string(k) + " kind " + std::to_string(kind) + " by " + std::to_string(n));
  }
  EXPECT_EQ(301 + minute, duel->GetBarCount());
}

// A short history in a window made wider: after the first load and after a refit alike the
// slots are the bars and the blank ones, so the line keeps its spacing.
TEST_F(KChartPaneTest, ARefitTwoSymbolChartKeepsAShortHistoryToItsBars) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(10));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(10));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1200);
  Deal(other_, 32400, 2200);
  auto* duel = OpenDuel(8);
  ASSERT_NE(nullptr, duel);
  EXPECT_EQ(duel->GetBarCount() + duel->GetBlankSlots(), duel->GetVisibleSlots());
  pane_->MoveWindow(0, 0, 1000, 400);
  Pump();
  const RECT plot = duel->GetPlotRect();
  ASSERT_GT(CDuelChartWnd::SlotsForWidth(plot.right - plot.left, duel->GetBarWidth()),
            duel->GetBarCount() + duel->GetBlankSlots() + 1);
  EXPECT_EQ(duel->GetBarCount() + duel->GetBlankSlots(), duel->GetVisibleSlots());
  EXPECT_EQ(static_cast<size_t>(duel->GetVisibleSlots()), duel->GetSlots().size());
  EXPECT_EQ(0, duel->GetFirstBar());
  // The blank slots carry the newest date.
  EXPECT_EQ(duel->GetSlots()[static_cast<size_t>(duel->GetBarCount() - 1)].date, duel->GetSlots().back().date);
  // A tick keeps the window to the bars and the blank ones.
  Deal(sym_, 32500, 1201);
  EXPECT_EQ(0, duel->GetFirstBar());
  EXPECT_EQ(duel->GetBarCount() + duel->GetBlankSlots(), duel->GetVisibleSlots());
  // Letting the button go over the plot repaints the plot; over the titles it repaints nothing.
  const RECT band = duel->GetTitleBand();
  const struct {
    POINT at;
    bool repaints;
  } kReleases[] = {{{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2}, true},
                   {{band.left + 1, band.top + 1}, false}};
  for (const auto& c : kReleases) {
    Pump();
    ASSERT_FALSE(duel->GetUpdateRect(nullptr, FALSE));
    duel->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.at.x, c.at.y));
    RECT dirty = {};
    EXPECT_EQ(c.repaints, duel->GetUpdateRect(&dirty, FALSE) != FALSE) << c.at.x << "," << c.at.y;
    if (c.repaints) {
      EXPECT_EQ(0, std::memcmp(&dirty, &plot, sizeof(RECT)));
    }
  }
}

// A new comment's font follows the pane's: four sizes smaller where the table has them, as far
// as it goes near its small end, and the pane's own size where that is off the table.
TEST_F(KChartPaneTest, TwoSymbolChartGivesANewObjectASmallerFontThanThePanes) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(10));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(10));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  auto* duel = OpenDuel(8);
  ASSERT_NE(nullptr, duel);
  ASSERT_NE(nullptr, duel->GetModeData());
  CToolPaneBase* surface = duel;
  const struct {
    int pane, expected;
  } kCases[] = {{20, 14}, {32, 24}, {13, 10}, {10, 10}, {17, 17}};
  for (const auto& c : kCases) {
    duel->GetModeData()->SetFontSize(c.pane);
    CFontSetting font;
    font.SetFontSize(28);
    surface->InitNewObjectStyle(&font);
    EXPECT_EQ(c.expected, font.FontSize()) << c.pane;
  }
  // A chart without a font of its own starts new objects at the smallest size.
  CToolPaneBase plain;
  CFontSetting font;
  font.SetFontSize(28);
  plain.InitNewObjectStyle(&font);
  EXPECT_EQ(10, font.FontSize());
}

// The status bar describes the main symbol's bar under a tool: its name, the bar's date and its
// close, whichever slot the tool is on; off the chart's one area nothing.
TEST_F(KChartPaneTest, TwoSymbolChartsStatusTextDescribesTheMainSymbolsBar) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(60));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(60));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  auto* duel = OpenDuel(8);
  ASSERT_NE(nullptr, duel);
  const std::string lang = GetResourceLanguage();
  SetResourceLanguage("en");
  const RECT plot = duel->GetPlotRect();
  for (const int x : {plot.left + 2, (plot.left + plot.right) / 2}) {
    const POINT q = {x, (plot.top + plot.bottom) / 2};
    CToolChartPos pos;
    ASSERT_TRUE(duel->PointToAnchor(0, &q, &pos)) << x;
    CString status, date, close;
    duel->FormatStatusText(0, &pos, &status);
    date.Format("%04d/%02d/%02d", pos.nDate / 10000, pos.nDate / 100 % 100, pos.nDate % 100);
    duel->GetStockKey()->GetPriceString(pos.anBarValue[3], close, 0);
    EXPECT_EQ(0, status.Find("TSMC ")) << status.GetString();
    EXPECT_NE(-1, status.Find(date)) << status.GetString();
    EXPECT_NE(-1, status.Find(CString(" C ") + close)) << status.GetString();
    CString none;
    duel->FormatStatusText(1, &pos, &none);
    EXPECT_TRUE(none.IsEmpty());
  }
  SetResourceLanguage(lang.c_str());
}

// The window arithmetic and the scales' common ratio.
TEST(DuelChartMath, SlotsBlanksAndEqualRatios) {
  EXPECT_EQ(1, CDuelChartWnd::SlotsForWidth(2, 8));  // narrower than 3 pixels: one slot
  EXPECT_EQ(1, CDuelChartWnd::SlotsForWidth(5, 8));
  EXPECT_EQ(12, CDuelChartWnd::SlotsForWidth(100, 8));
  const struct {
    int freq, visible, blank;
  } kBlanks[] = {{8, 50, 3}, {5, 50, 3}, {8, 3, 2}, {8, 1, 0}, {8, 0, 0}, {1, 50, 10}};
  for (const auto& c : kBlanks) EXPECT_EQ(c.blank, CDuelChartWnd::DefaultBlankSlots(c.freq, c.visible)) << c.freq << " " << c.visible;
  // Ratios 2.0 (10..20) and 1.5 (20..30): the larger, 2.0, for both.
  double hi = 20, lo = 10;
  CDuelChartWnd::EqualiseRange(&hi, &lo, 2.0);
  EXPECT_NEAR(20, hi, 1e-9);
  EXPECT_NEAR(10, lo, 1e-9);
  hi = 30, lo = 20;
  CDuelChartWnd::EqualiseRange(&hi, &lo, 2.0);
  EXPECT_NEAR(34.641, hi, 1e-3);
  EXPECT_NEAR(18.612, lo, 1e-3);
}

// A window's real bars, its blank slots past the newest bar and the older bars read before it.
TEST(DuelChartMath, SplitWindowSeparatesBlankSlotsAndLookBack) {
  const struct {
    int visible, first, last, longest, bars, fetch, pre, spill;
  } kCases[] = {
      {50, 0, 49, 0, 100, 50, 0, 0},     // the oldest bars: nothing before them
      {50, 10, 59, 0, 100, 50, 1, 0},    // one bar before, whatever the indicators need
      {50, 10, 59, 20, 100, 50, 10, 0},  // the bars there are
      {50, 30, 79, 20, 100, 50, 19, 0},  // the longest period less one
      {53, 50, 102, 0, 100, 50, 1, 3},   // the newest bar and three blank slots
      {53, 0, 52, 0, 50, 50, 0, 3},
  };
  for (const auto& c : kCases) {
    int fetch = -1, pre = -1, spill = -1;
    CDuelChartWnd::SplitWindow(c.visible, c.first, c.last, c.longest, c.bars, &fetch, &pre, &spill);
    EXPECT_EQ(c.fetch, fetch) << c.first << ".." << c.last;
    EXPECT_EQ(c.pre, pre) << c.first << ".." << c.last;
    EXPECT_EQ(c.spill, spill) << c.first << ".." << c.last;
  }
}

}  // namespace
