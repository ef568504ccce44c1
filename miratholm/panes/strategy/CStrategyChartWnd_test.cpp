// The analysis chart on a small hand-made leg set: the symmetric value scale, the price scale at
// whole hundreds, which series are drawn and where, and the hover tip with its lines, its place
// on the monitor, its timer and the keys that walk it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

#include "miratholm/panes/strategy/CStrategyChartWnd.h"
#include "platform/display/display.h"
#include "platform/mfc/CDC.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {

// Two legs over 81 prices from 16850 in steps of 5: a bought call rising from 0 to 40 and a
// sold put falling from 20 to -20; kind 2 is a small greek.
CStrategyLegSet Fixture() {
  CStrategyLegSet set;
  set.legs.resize(2);
  set.legs[0].side = 'B';
  set.legs[0].contract = "TXO17000C";
  set.legs[0].series.colour = RGB(1, 241, 1);
  set.legs[1].side = 'S';
  set.legs[1].contract = "TXO16900P";
  set.legs[1].series.colour = RGB(0, 173, 239);
  set.priceStep = 5;
  set.firstPrice = 16850;
  set.lastPrice = 16850 + 80 * 5;
  // Point i stands for the price 16850 + 5 * i in all three series, so index 10 is 16900 and index
  // 80 is 17250, the lastPrice set above. The tests rely on this when they turn an index into a
  // place on the price scale.
  for (int i = 0; i <= 80; ++i) {
    StrategyPoint p;
    p.index = i;
    p.price = 16850 + i * 5;
    // One value per kind, in the order that set.kind indexes them. Kind 0 of the bought leg
    // reaches 40 at i = 80, which is the larger extreme that the symmetric scale is built on.
    p.values = {i * 0.5, 0.5, 0.001 * i, -1, 2, 0.1};
    set.legs[0].series.points.push_back(p);
    p.values = {20 - i * 0.5, -0.5, -0.001 * i, -1, 2, 0.1};
    set.legs[1].series.points.push_back(p);
    // Both operands are read back from the stored points, because p itself holds the second leg's
    // values by now. For kind 0 the slopes cancel: at i = 40 the sum is 20 + 0, at i = 80 it is 40
    // - 20, so the total is a flat line at 20.
    for (size_t k = 0; k < p.values.size(); ++k)
      p.values[k] = set.legs[0].series.points.back().values[k] + set.legs[1].series.points.back().values[k];
    set.total.points.push_back(p);
  }
  // The lowest and highest value of each kind are set by hand and not worked out from the points.
  // A test that changes the values has to change the extremes as well.
  set.extremes = {{{-20, 40}, {-0.5, 0.5}, {-0.08, 0.08}, {-2, -1}, {2, 4}, {0.1, 0.2}}};
  return set;
}

// Gives each test a visible 560 by 360 parent with the chart filling it, already painted once.
// That first paint matters: the plot rectangle, the zero line and the points' positions that the
// tests read come from painting.
class StrategyChartWnd : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, "panel", WS_POPUP | WS_VISIBLE, 40, 40, 560, 360, nullptr, nullptr));
    ASSERT_TRUE(chart_.CreateChart(&parent_));
    chart_.MoveWindow(0, 0, 560, 360);
    set_ = Fixture();
    // The chart keeps only this pointer. Assigning a new value to set_ therefore needs no second
    // SetLegSet, just a repaint.
    chart_.SetLegSet(&set_);
    Paint();
  }
  void TearDown() override {
    chart_.DestroyWindow();
    parent_.DestroyWindow();
    UserTest::TearDown();
  }
  // RDW_UPDATENOW paints before the call returns, so positions can be read on the next line
  // without a message loop.
  void Paint() { chart_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
  // A mouse move over the chart as the message pump hands it on.
  void Move(CPoint pt, WPARAM flags = 0) {
    // No pump runs here, so the message is built by hand and given straight to
    // PreTranslateMessage. This does not move the system's cursor, which matters to the timer
    // test.
    MSG m{};
    m.hwnd = chart_.m_hWnd;
    m.message = WM_MOUSEMOVE;
    m.wParam = flags;
    m.lParam = MAKELPARAM(pt.x, pt.y);
    chart_.PreTranslateMessage(&m);
    Paint();
  }
  CPoint Inside() const {
    const CRect p = chart_.PlotRect();
    // A quarter down lies above the zero line, which is at half the height. For kind 0 the value
    // at the cursor is then about (1/2 - 1/4) * 80 = 20.
    return CPoint(p.left + p.Width() / 3, p.top + p.Height() / 4);
  }
  CWnd parent_;
  CStrategyChartWnd chart_;
  CStrategyLegSet set_;
};

TEST_F(StrategyChartWnd, TheValueScaleIsSymmetricAroundTheZeroLine) {
  struct Case {
    int kind;
    double m;           // the larger absolute extreme
    const char* first;  // the label of the first step up
  };
  // Kind 0 lies between -20 and 40, so its scale runs from -40 to 40. Kind 2 spans only 0.16 in
  // all, and two decimals would make its steps look alike.
  for (const Case& c : {Case{0, 40, "%.2f"}, Case{2, 0.08, "%.4f"}}) {
    set_.kind = c.kind;
    Paint();
    const CRect plot = chart_.PlotRect();
    const int zero = chart_.ZeroLine();
    EXPECT_EQ(zero, plot.top + plot.Height() / 2);
    const auto& labels = chart_.ValueLabels();
    ASSERT_GE(labels.size(), 5u) << c.kind;
    EXPECT_EQ(labels[0].pos, zero);
    EXPECT_EQ(std::string(labels[0].text), c.kind == 0 ? "0.00" : "0.0000");
    // Above each label its mirror below, at the same distance, with a minus sign.
    for (size_t i = 1; i + 1 < labels.size(); i += 2) {
      // The labels come as zero, first step up, first step down, second step up and so on. An odd
      // i is thus above the line and i + 1 is its mirror.
      EXPECT_LT(labels[i].pos, zero);
      EXPECT_EQ(zero - labels[i].pos, labels[i + 1].pos - zero) << i;
      EXPECT_EQ("-" + std::string(labels[i].text), std::string(labels[i + 1].text)) << i;
      EXPECT_GE(labels[i].pos, plot.top);
    }
    // The step is the range (2m) over the rows of text that fit, 21 when more than 20 fit.
    CClientDC dc(&chart_);
    // The text is measured in the paint manager's regular font, so the expected step follows the
    // font metrics of the machine the test runs on.
    CFont* old = dc.SelectObject(CXTPPaintManager::XTPPaintManager()->GetRegularFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    // With text 12 high a row takes 16 pixels: a plot 320 high has 20 rows and a step of 80 / 20 =
    // 4.00, while one 400 high would fit 25, is held at 21 and steps by 80 / 21 = 3.81.
    int rows = plot.Height() / (tm.tmHeight + 4);
    if (rows > 20) rows = 21;
    CString want;
    want.Format(c.first, 2 * c.m / rows);
    EXPECT_EQ(std::string(labels[1].text), std::string(want)) << c.kind;
  }
}

TEST_F(StrategyChartWnd, AllZeroValuesDrawOnlyTheZeroLabelAndFlatCurves) {
  // Values and extremes go to zero together, which makes the range 0. There is no step to label
  // then, and a point's height cannot come from a division by the range.
  for (StrategySeries* s : {&set_.total, &set_.legs[0].series, &set_.legs[1].series})
    for (StrategyPoint& p : s->points) p.values[0] = 0;
  set_.extremes[0] = {0, 0};
  Paint();
  ASSERT_EQ(chart_.ValueLabels().size(), 1u);
  EXPECT_EQ(std::string(chart_.ValueLabels()[0].text), "0.00");
  for (const StrategyPoint& p : set_.total.points) EXPECT_EQ(p.y, chart_.ZeroLine());
}

TEST_F(StrategyChartWnd, PricesAreLabelledAtWholeHundredsFarEnoughApart) {
  const auto& labels = chart_.PriceLabels();
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(std::string(labels[0].text), "16900");  // the first hundred not below 16850
  CClientDC dc(&chart_);
  const int apart = labels[1].pos - labels[0].pos;
  const int step = std::atoi(labels[1].text) - std::atoi(labels[0].text);
  // The first of 100, 200, 400, 700, ... whose labels are far enough apart.
  const std::vector<int> steps = {100, 200, 400, 700, 1100};
  // The gaps between the candidates grow by 100 each time: 200 is 100 more, 400 is 200 more, 700
  // is 300 more.
  ASSERT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
  const double pointWidth = static_cast<double>(chart_.PlotRect().Width()) / 81;
  // A price step of 100 covers 100 / 5 = 20 points, so at 6 pixels a point the labels stand 120
  // apart. One pixel of slack covers the rounding of the two positions.
  EXPECT_NEAR(apart, step * pointWidth / 5, 1.0);
  for (const auto& l : labels) EXPECT_LE(std::atoi(l.text), set_.lastPrice);
  const CRect plot = chart_.PlotRect();
  EXPECT_EQ(labels[0].pos, plot.left + static_cast<int>(std::lround(10 * pointWidth)));
}

TEST_F(StrategyChartWnd, TheSeriesChoiceDecidesWhatIsDrawnAndWhere) {
  struct Case {
    int choice;
    bool total, leg0, leg1;
  };
  for (const Case& c : {Case{0, true, true, true}, Case{1, true, false, false}, Case{3, false, false, true}}) {
    // Painting writes x and y into the points it draws. A fresh fixture per case is what lets x ==
    // 0 mean that the series was left out.
    set_ = Fixture();
    set_.choice = c.choice;
    Paint();
    const CRect plot = chart_.PlotRect();
    const double range = 80, h = plot.Height();
    const std::pair<const StrategySeries*, bool> series[] = {
        {&set_.total, c.total}, {&set_.legs[0].series, c.leg0}, {&set_.legs[1].series, c.leg1}};
    for (const auto& [s, drawn] : series) {
      const StrategyPoint& p = s->points[40];
      if (!drawn) {
        EXPECT_EQ(p.x, 0) << c.choice;
        continue;
      }
      EXPECT_EQ(p.x, plot.left + static_cast<int>(std::lround(40 * plot.Width() / 81.0))) << c.choice;
      // In a plot 300 high the bought leg's 20 at index 40 lies 300 * 20 / 80 = 75 pixels above
      // the zero line. The height is cut to a whole pixel, while x is rounded.
      EXPECT_EQ(p.y, chart_.ZeroLine() - static_cast<int>(h * p.values[0] / range)) << c.choice;
    }
    // The bought call's top reaches the top of the plot.
    if (c.leg0) {
      EXPECT_EQ(set_.legs[0].series.points.back().y, chart_.ZeroLine() - plot.Height() / 2);
    }
  }
}

TEST_F(StrategyChartWnd, HoverShowsTheTipWithEachDrawnCurvesValue) {
  CString buy, sell, total;
  buy.LoadString(37143);
  sell.LoadString(37144);
  total.LoadString(37360);
  struct Case {
    int choice;
    std::vector<std::string> labels;
  };
  const std::string b = buy.GetString(), s = sell.GetString(), t = total.GetString();
  // Choice 0 lists the total first and then the legs in their order, choice 1 the total alone, and
  // choice 2 the first leg alone. A leg's label is its side's word, a dash and its contract.
  const Case cases[] = {{0, {t, b + "-TXO17000C", s + "-TXO16900P"}}, {1, {t}}, {2, {b + "-TXO17000C"}}};
  for (const Case& c : cases) {
    set_.choice = c.choice;
    set_.kind = 0;
    Paint();
    const CPoint at = Inside();
    Move(at);
    ASSERT_TRUE(chart_.Tip().IsWindowVisible()) << c.choice;
    EXPECT_EQ(chart_.HoverTimer(), CStrategyChartWnd::kHoverTimer);
    EXPECT_EQ(chart_.HoverPoint(), at);
    // The point under the cursor: the one drawn at the nearest x.
    const StrategySeries* s2 = set_.ChosenSeries();
    // The strict comparison keeps the left one of two points that are equally near.
    size_t near = 0;
    for (size_t i = 0; i < s2->points.size(); ++i)
      if (std::abs(s2->points[i].x - at.x) < std::abs(s2->points[near].x - at.x)) near = i;
    CStrategyValueTip& tip = chart_.Tip();
    EXPECT_EQ(tip.m_nPrice, s2->points[near].price);
    // This is the drawing formula turned round: pixels above the zero line times the range of 80,
    // over the plot's height.
    EXPECT_NEAR(tip.m_dValue, (chart_.ZeroLine() - at.y) * 80.0 / chart_.PlotRect().Height(), 1e-9);
    ASSERT_EQ(static_cast<size_t>(tip.m_lines.GetSize()), c.labels.size()) << c.choice;
    for (size_t i = 0; i < c.labels.size(); ++i) {
      const StrategySeries& from = c.choice == 2 || i > 0 ? set_.legs[c.choice == 2 ? 0 : i - 1].series : set_.total;
      CString want;
      want.Format("%s,%.4f,%d", c.labels[i].c_str(), from.points[near].values[0], static_cast<int>(from.colour));
      EXPECT_EQ(std::string(tip.m_lines[static_cast<INT_PTR>(i)]), std::string(want)) << c.choice;
    }
    // Leaving the plot closes it.
    Move(CPoint(1, 1));
    EXPECT_FALSE(chart_.Tip().IsWindowVisible());
    EXPECT_EQ(chart_.HoverPoint(), CPoint(-1, -1));
    EXPECT_EQ(chart_.HoverTimer(), 0u);
  }
  CString prefix, gamma;
  prefix.LoadString(37362);
  gamma.LoadString(37355);
  set_.kind = 2;
  Move(Inside());
  EXPECT_EQ(std::string(chart_.Tip().Title()), std::string(prefix + gamma));
}

TEST_F(StrategyChartWnd, NoTipWhileHoverIsOffOrAButtonIsHeld) {
  chart_.EnableHover(FALSE);
  Move(Inside());
  EXPECT_FALSE(chart_.Tip().IsWindowVisible());
  chart_.EnableHover(TRUE);
  // The held button travels in wParam. The plain move after it brings the tip up, which shows that
  // the flag kept it away and not the place.
  Move(Inside(), MK_LBUTTON);
  EXPECT_FALSE(chart_.Tip().IsWindowVisible());
  Move(Inside());
  EXPECT_TRUE(chart_.Tip().IsWindowVisible());
}

TEST_F(StrategyChartWnd, TheTipStaysInsideTheWorkArea) {
  CRect win;
  chart_.GetWindowRect(&win);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromPoint(win.TopLeft(), MONITOR_DEFAULTTONEAREST), &mi));
  const CRect work(mi.rcWork);
  // The chart at the monitor's bottom right: the tip would fall off both edges.
  parent_.MoveWindow(work.right - 300, work.bottom - 200, 300, 200);
  chart_.MoveWindow(0, 0, 300, 200);
  Paint();
  const CRect plot = chart_.PlotRect();
  for (CPoint at : {CPoint(plot.left + 2, plot.top + 2), CPoint(plot.right - 2, plot.bottom - 2)}) {
    Move(at);
    ASSERT_TRUE(chart_.Tip().IsWindowVisible());
    CRect tip;
    chart_.Tip().GetWindowRect(&tip);
    EXPECT_GE(tip.left, work.left);
    EXPECT_LE(tip.right, work.right);
    EXPECT_LE(tip.bottom, work.bottom);
    // The tip has to be shifted into the work area at its full size, not cut down to fit.
    EXPECT_EQ(tip.Size(), chart_.Tip().TipSize());
  }
}

TEST_F(StrategyChartWnd, TheTimerClosesTheTipOnceTheCursorLeftAndArrowsMoveTheCursor) {
  Move(Inside());
  ASSERT_TRUE(chart_.Tip().IsWindowVisible());
  CPoint screen = Inside();
  chart_.ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  // Sending WM_TIMER runs the handler at once. It looks at the real cursor, so the cursor was
  // first put over the plot; the simulated move alone would not do.
  chart_.SendMessage(WM_TIMER, CStrategyChartWnd::kHoverTimer);
  EXPECT_TRUE(chart_.Tip().IsWindowVisible()) << "the cursor is still over the plot";
  for (const auto& [key, dx, dy] : {std::tuple{VK_LEFT, -1, 0}, {VK_RIGHT, 1, 0}, {VK_UP, 0, -1}, {VK_DOWN, 0, 1}}) {
    CPoint before, after;
    ::GetCursorPos(&before);
    chart_.SendMessage(WM_KEYDOWN, static_cast<WPARAM>(key));
    ::GetCursorPos(&after);
    // Screen y grows downwards, hence -1 for VK_UP. The keys move the system's cursor itself, so
    // the check reads it back before and after.
    EXPECT_EQ(after, CPoint(before.x + dx, before.y + dy)) << key;
  }
  EXPECT_EQ(chart_.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTALLKEYS));
  ::SetCursorPos(screen.x - 2000, screen.y);
  chart_.SendMessage(WM_TIMER, CStrategyChartWnd::kHoverTimer);
  EXPECT_FALSE(chart_.Tip().IsWindowVisible());
  EXPECT_EQ(chart_.HoverTimer(), 0u);
  EXPECT_EQ(chart_.HoverPoint(), CPoint(-1, -1));
}

TEST_F(StrategyChartWnd, TheTipPaintsEachLineInItsSeriesColour) {
  Move(Inside());
  CStrategyValueTip& tip = chart_.Tip();
  ASSERT_TRUE(tip.IsWindowVisible());
  CRect rc;
  tip.GetClientRect(&rc);
  CClientDC screen(&tip);
  // The tip is drawn into a bitmap of its own size, where pixels can be read back whatever else
  // covers the screen.
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height()));
  CBitmap* old = mem.SelectObject(&bmp);
  tip.Draw(&mem);
  int green = 0, blue = 0, red = 0;
  for (int y = 0; y < rc.Height(); ++y)
    for (int x = 0; x < rc.Width(); ++x) {
      const COLORREF c = mem.GetPixel(x, y);
      // Each match adds 1. The legs' colours are set in the fixture; the total's is not, so its
      // line is counted in the series' default colour.
      green += c == set_.legs[0].series.colour;
      blue += c == set_.legs[1].series.colour;
      red += c == set_.total.colour;
    }
  // The double frame: colour 21 outside, 16 inside.
  EXPECT_EQ(mem.GetPixel(rc.Width() / 2, 0), GetXtremeColor(21));
  EXPECT_EQ(mem.GetPixel(rc.Width() / 2, 1), GetXtremeColor(16));
  // The bitmap must be out of the device context before it is destroyed, and bmp is destroyed
  // before mem.
  mem.SelectObject(old);
  EXPECT_GT(green, 0);
  EXPECT_GT(blue, 0);
  EXPECT_GT(red, 0);
}

}  // namespace
