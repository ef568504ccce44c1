// The tick chart's volume scale (linear and logarithmic, its grid and its top), the odd-lot
// difference bars, and the chart as the drawing tools' surface (anchors, the restricted tick line,
// the tools of the tick kind and the inspector on the newest deal), over the tick pane's test rig.
#include "miratholm/tick/CTickPaneWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <string>

#include "clientlibs/GoxAlert/GoxAlert.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/LayoutControls.h"
#include "miratholm/layout/settings/sheets/tick/CTickModePropertySheet.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/win32/date_testutil.h"
#include "platform/mfc/CMenu.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickBestBuySellWnd.h"
#include "miratholm/tick/CTickQuoteWnd.h"
#include "miratholm/tick/CTickTSWnd.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

#include "miratholm/tick/TickPaneTestRig.h"

using tick_test::kToday;
using tick_test::TestPane;
using tick_test::TickPaneTest;

// The volume axis on its two scales: linear from the bottom line to the top; logarithmic with 0
// on the bottom line and each power of ten an equal step.
TEST(TickVolumeScale, ValuesToYAndTheLogarithmicTop) {
  struct Case {
    int64_t v, max;
    BOOL linear;
    int y;
  } cases[] = {{0, 100, TRUE, 100},   {100, 100, TRUE, 0},  {50, 100, TRUE, 50}, {0, 0, TRUE, 100},
               {200, 100, TRUE, 0},   {0, 1000, FALSE, 100}, {1, 1000, FALSE, 100}, {10, 1000, FALSE, 67},
               {100, 1000, FALSE, 34}, {1000, 1000, FALSE, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.y, TickVolumeToY(c.v, c.max, 0, 101, c.linear)) << c.v << "/" << c.max;
  // And back: the volume a height shows on the same axis (the cursor's value), a power of ten
  // each equal step on the logarithmic one.
  struct Back {
    int y;
    int64_t max;
    BOOL linear;
    int64_t v;
  } back[] = {{100, 100, TRUE, 0},     {50, 100, TRUE, 50},     {0, 100, TRUE, 100},  {-5, 100, TRUE, 100},
              {120, 100, TRUE, 0},     {100, 1000, FALSE, 0},   {0, 1000, FALSE, 1000}, {50, 10000, FALSE, 100},
              {25, 10000, FALSE, 1000}, {50, 1, FALSE, 0}};
  for (const Back& b : back) EXPECT_EQ(b.v, TickYToVolume(b.y, b.max, 0, 101, b.linear)) << b.y << "/" << b.max;
  // The top: the next power of ten (overlaid: always above), at least 10; below the prices it
  // grows so that its label keeps a line of its own.
  EXPECT_EQ(5, TickLogVolumeExponent(12345, FALSE, 1000, 12));
  EXPECT_EQ(2, TickLogVolumeExponent(100, FALSE, 1000, 12));
  EXPECT_EQ(3, TickLogVolumeExponent(100, TRUE, 1000, 12));
  EXPECT_EQ(1, TickLogVolumeExponent(3, FALSE, 1000, 12));
  EXPECT_EQ(3, TickLogVolumeExponent(100, FALSE, 40, 12));
  // Its labels: spread powers and the top; a small axis shows 0 and its top.
  EXPECT_EQ((std::vector<int64_t>{0, 10}), TickLogVolumeGrid(1, 0, 101, 12));
  EXPECT_EQ((std::vector<int64_t>{1, 100, 10000, 1000000}), TickLogVolumeGrid(6, 0, 301, 12));
}

// A linear volume axis: a round step of which about four fit (a top of 0 still steps by 2), the
// multiples that keep a label line above the bottom, widened when the area has few label lines;
// overlaid on the prices only the bottom and the top.
TEST(TickVolumeScale, LinearGridSteps) {
  struct Step {
    int64_t top, step;
  } steps[] = {{0, 2}, {3, 2}, {9, 3}, {100, 50}, {12345, 5000}};
  for (const Step& c : steps) EXPECT_EQ(c.step, TickVolumeGridStep(c.top)) << c.top;
  struct Grid {
    int64_t top;
    BOOL overlay;
    int bottom;
    std::vector<int64_t> want;
  } grids[] = {{12345, FALSE, 301, {0, 5000, 10000}},
               {12345, FALSE, 41, {0, 5000, 10000}},
               {9, FALSE, 301, {0, 3, 6, 9}},
               {9, FALSE, 31, {0, 9}},
               {12345, TRUE, 301, {0, 12345}},
               {12345, FALSE, 10, {}},
               {-1, FALSE, 301, {}}};
  for (const Grid& g : grids)
    EXPECT_EQ(g.want, TickLinearVolumeGrid(g.top, g.overlay, 0, g.bottom, 12)) << g.top << " in " << g.bottom;
}

// The volume scale ends at the day's largest volume, without room above it, by minute and in the
// seconds view; the logarithmic scale of the settings ends at the power of ten above it.
TEST_F(TickPaneTest, TheVolumeScaleIsTheLargestVolume) {
  Deal(sym_, 32400, 100000, 5);
  Deal(sym_, 32400 + 120, 100500, 14);
  Deal(sym_, 32400 + 240, 100000, 3);
  for (int chart : {1, 5}) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "chart " << chart << " scale " << scale);
      Open(1, 800, 500, [&](CTickModeData& s) {
        s.SetChart(chart);
        s.SetSubchart(1);
        s.SetVolume(2);
        s.SetVolumeScale(scale);
      });
      CTickChartWnd* c = Chart();
      ASSERT_NE(nullptr, c);
      WaitForWorker(c);
      Pump();
      EXPECT_EQ(14, c->GetVolumeMax());
      TickChartLayout l;
      ASSERT_TRUE(c->GetLayout(&l));
      CClientDC dc(c);
      EXPECT_EQ(scale == 1 ? 14 : 100, c->GetVolumeAxisTop(&dc, l));
      pane_->DestroyWindow();
      pane_ = nullptr;
      Pump();
    }
  }
}

// The seconds buckets drawn over the minutes scale their volume by the minute's: two deals of one
// minute in two buckets give the top of their minute, and the top never shrinks.
TEST_F(TickPaneTest, TheSecondsBucketsVolumeTopIsTheLargestMinutesAndOnlyGrows) {
  Deal(sym_, 32401, 100000, 5);  // the minute ending 09:01
  Deal(sym_, 32440, 100500, 9);
  Open(1, 800, 500, [&](CTickModeData& s) {
    s.SetChart(5);
    s.SetSubchart(1);
    s.SetVolume(2);
    s.SetVolumeScale(1);
  });
  CTickChartWnd* c = Chart();
  ASSERT_NE(nullptr, c);
  ASSERT_TRUE(c->IsSecsMode());
  WaitForWorker(c);
  Pump();
  EXPECT_EQ(14, c->GetVolumeMax());
  Deal(sym_, 32470, 100000, 2);  // a new, smaller minute
  WaitForWorker(c);
  Pump();
  EXPECT_EQ(14, c->GetVolumeMax());
  Deal(sym_, 32480, 100000, 20);
  WaitForWorker(c);
  Pump();
  EXPECT_EQ(22, c->GetVolumeMax());
}

// The odd-lot difference bars: each odd-lot deal against the board lot's price of its moment,
// above the zero line in colour 76 when dearer, below it in 77 when cheaper, straddling the top
// of the volume area with a pixel's gap; nothing without the setting.
TEST_F(TickPaneTest, OddLotDifferenceBars) {
  EXPECT_EQ(50, CTickChartWnd::SignedValueToY(0, 0, 101, 10));
  EXPECT_EQ(0, CTickChartWnd::SignedValueToY(10, 0, 101, 10));
  EXPECT_EQ(100, CTickChartWnd::SignedValueToY(-10, 0, 101, 10));
  EXPECT_EQ(25, CTickChartWnd::SignedValueToY(5, 0, 101, 10));
  src_.Info(sym_).oddTradeTime[0] = 9101330;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  Deal(sym_, 32400, 100000, 5);
  Deal(sym_, 36000, 101000, 5);
  src_.OddDeal(sym_, 36600, 101500, 120);  // 5.00 dearer than the board lot's 1010.00
  src_.OddDeal(sym_, 39600, 100000, 300);  // 10.00 cheaper
  Pump();
  for (int on : {1, 0}) {
    SCOPED_TRACE(on);
    Open(1, 800, 500, [&](CTickModeData& s) {
      s.SetSubchart(1);
      s.SetVolume(2);
      s.SetOddPriceDif(static_cast<BYTE>(on));
    });
    CTickChartWnd* c = Chart();
    ASSERT_NE(nullptr, c);
    Pump();
    const auto difs = c->GetOddPriceDifs();
    ASSERT_EQ(2u, difs.size());
    EXPECT_EQ(500, difs[0].second);
    EXPECT_EQ(-1000, difs[1].second);
    TickChartLayout l;
    ASSERT_TRUE(c->GetLayout(&l));
    RECT area;
    int zero = 0;
    ASSERT_TRUE(c->LayoutOddDifArea(l, &area, &zero));
    EXPECT_EQ(l.volumePlot.top, zero);
    CMemDCCache cache;
    RECT client;
    c->GetClientRect(&client);
    CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
    ASSERT_NE(nullptr, dc);
    c->OnDraw(dc);
    const COLORREF upColour = host_.scheme.GetColor(76), downColour = host_.scheme.GetColor(77);
    auto count = [&](int y, COLORREF colour) {
      int n = 0;
      for (int x = area.left; x < area.right; ++x) n += dc->GetPixel(x, y) == colour;
      return n;
    };
    // One bar each side, none on the other.
    EXPECT_EQ(on, count(zero - 3, upColour));
    EXPECT_EQ(on, count(zero + 3, downColour));
    EXPECT_EQ(0, count(zero + 3, upColour));
    EXPECT_EQ(0, count(zero - 3, downColour));
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// The chart as a drawing-tool surface: its areas by name, a point to the deal under it and back,
// an anchor found again by its date and deal index (clamped into the deals, refused for another
// day), the arrow keys' steps by deal and by pixel or price step, and the newest deal.
TEST_F(TickPaneTest, TheChartIsASurfaceOfTheDrawingTools) {
  for (int i = 0; i < 20; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 500 * (i % 7), 5 + i);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(3);
    s.SetVolume(2);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  EXPECT_TRUE(chart->AcceptsDrawingTools());
  EXPECT_EQ(2, chart->GetAreaCount());
  struct Name {
    const char* name;
    int area;
  } names[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"4", -1}, {"", -1}, {"1 ", -1}};
  for (const Name& n : names) {
    EXPECT_EQ(n.area, chart->FindAreaByName(n.name, TRUE)) << n.name;
    CString back;
    if (n.area >= 0) {
      EXPECT_TRUE(chart->GetAreaName(n.area, &back) && back == n.name) << n.name;
    }
  }
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const RECT& p = l.pricePlot;
  const int x = TickTimeToX(chart->GetSessions(), 33030, p.left + CTickChartWnd::kTimeInset, p.right);  // deal 10
  const int y = (p.top + p.bottom) / 2;
  CToolChartPos pos;
  POINT at = {x + 1, y};
  ASSERT_TRUE(chart->PointToAnchor(0, &at, &pos));
  EXPECT_EQ(kToday, pos.nDate);
  EXPECT_EQ(10, pos.nTime);
  EXPECT_EQ(10, pos.nBar);
  EXPECT_EQ(key->GetTickField(1, 10, SF_PRICE), pos.anBarValue[3]);  // a tool snaps to the deal's price
  EXPECT_GT(pos.dValue, chart->GetPriceBottom());
  EXPECT_LT(pos.dValue, chart->GetPriceTop());
  POINT back = {};
  ASSERT_TRUE(chart->AnchorToViewPoint(0, &back, &pos, FALSE));
  EXPECT_LE(std::abs(back.x - x), 1);
  EXPECT_LE(std::abs(back.y - y), 1);
  // Between two deals the nearer one; halfway between them the later one.
  {
    CToolChartPos at11 = pos;
    at11.nTime = at11.nBar = 11;
    POINT p10 = {}, p11 = {};
    ASSERT_TRUE(chart->AnchorToViewPoint(0, &p10, &pos, FALSE));
    ASSERT_TRUE(chart->AnchorToViewPoint(0, &p11, &at11, FALSE));
    ASSERT_GT(p11.x, p10.x);
    CToolChartPos found;
    for (int between = p10.x; between <= p11.x; ++between) {
      POINT pt = {between, y};
      ASSERT_TRUE(chart->PointToAnchor(0, &pt, &found));
      EXPECT_EQ(between - p10.x < p11.x - between ? 10 : 11, found.nTime) << between - p10.x << " of " << p11.x - p10.x;
    }
  }
  // Beside the deals: the first and the last one; below the area the height is clamped.
  POINT left = {p.left + 1, y}, right = {p.right - 2, y}, low = {x, p.bottom + 3};
  ASSERT_TRUE(chart->PointToAnchor(0, &left, &pos));
  EXPECT_EQ(0, pos.nTime);
  ASSERT_TRUE(chart->PointToAnchor(0, &right, &pos));
  EXPECT_EQ(19, pos.nTime);
  EXPECT_FALSE(chart->PointToAnchor(0, &low, &pos));
  EXPECT_FALSE(chart->PointToAnchor(2, &left, &pos));  // the reserved area holds no deal
  // Outside the plot the height names the area.
  POINT above = {x, p.top - 3}, below = {x, l.volumePlot.bottom + 3}, beside = {p.left - 5, l.volumePlot.top + 2};
  EXPECT_EQ(-1, chart->HitTestArea(&above, nullptr, FALSE));
  EXPECT_EQ(0, chart->HitTestArea(&above, nullptr, TRUE));
  EXPECT_EQ(1, chart->HitTestArea(&below, nullptr, TRUE));
  EXPECT_EQ(1, chart->HitTestArea(&beside, nullptr, TRUE));

  // Found again by date and index: the stored price's row, a clamped index, another day.
  const int price = key->GetTickField(1, 5, SF_PRICE);
  BOOL in = FALSE;
  ASSERT_TRUE(chart->ResolveAnchor(0, 1, kToday, 5, price, &pos, &in));
  EXPECT_TRUE(in);
  EXPECT_EQ(5, pos.nTime);
  ASSERT_TRUE(chart->AnchorToViewPoint(0, &back, &pos, FALSE));
  EXPECT_LE(std::abs(back.x - TickTimeToX(chart->GetSessions(), 32400 + 330, p.left + CTickChartWnd::kTimeInset, p.right)), 1);
  EXPECT_LE(std::abs(back.y - TickValueToY(price, chart->GetPriceBottom(), chart->GetPriceTop(), p.top, p.bottom)), 1);
  EXPECT_FALSE(chart->ResolveAnchor(0, 1, kToday, 40, price, &pos, &in));
  EXPECT_EQ(19, pos.nTime);
  EXPECT_FALSE(in);
  EXPECT_FALSE(chart->ResolveAnchor(0, 1, gox::test::AddDays(kToday, -1), 5, price, &pos, &in));
  EXPECT_FALSE(in);
  ASSERT_TRUE(chart->ResolveAnchor(0, 1, kToday, 5, chart->GetPriceTop() + 5000, &pos, &in));
  EXPECT_FALSE(in);  // a price off the drawn range is not placed

  // Arrow keys: a deal to the right takes its price; a step down moves at least a pixel.
  ASSERT_TRUE(chart->ResolveAnchor(0, 1, kToday, 10, key->GetTickField(1, 10, SF_PRICE), &pos, &in));
  CToolChartPos step;
  ASSERT_TRUE(chart->StepAnchor(0, &pos, &step, 1, 0));
  EXPECT_EQ(11, step.nTime);
  EXPECT_EQ(key->GetTickField(1, 11, SF_PRICE), step.dValue);
  ASSERT_TRUE(chart->StepAnchor(0, &pos, &step, 0, 1));
  EXPECT_LT(step.dValue, pos.dValue);
  POINT a = {}, b = {};
  chart->AnchorToViewPoint(0, &a, &pos, FALSE);
  chart->AnchorToViewPoint(0, &b, &step, FALSE);
  EXPECT_GE(b.y - a.y, 1);
  // From a price of the ladder one step moves a pixel only; each further step is a price of the
  // ladder.
  const double lower = key->FindLowerPrice(static_cast<int>(pos.dValue));
  const double pixelsPerStep = (pos.dValue - lower) * (p.bottom - p.top) / (chart->GetPriceTop() - chart->GetPriceBottom());
  ASSERT_GT(pixelsPerStep, 2.0);
  EXPECT_GT(step.dValue, lower);
  ASSERT_TRUE(chart->StepAnchor(0, &pos, &step, 0, 2));
  EXPECT_NEAR(lower, step.dValue, 1e-6);
  ASSERT_TRUE(chart->ResolveAnchor(0, 1, kToday, 19, key->GetTickField(1, 19, SF_PRICE), &pos, &in));
  EXPECT_FALSE(chart->StepAnchor(0, &pos, &step, 1, 0));  // the newest deal stays the newest
  EXPECT_TRUE(chart->IsFollowingLastBar());
  // The volume area steps by minutes and by pixels within its rows.
  const RECT& v = l.volumePlot;
  ASSERT_TRUE(chart->ResolveAnchor(1, 1, kToday, 3, v.top + 2, &pos, &in));
  EXPECT_TRUE(in);
  ASSERT_TRUE(chart->StepAnchor(1, &pos, &step, 1, 0));
  EXPECT_EQ(4, step.nTime);
  int to = -1;
  BOOL pastBottom = TRUE, pastTop = FALSE;
  ASSERT_TRUE(chart->StepAnchor(1, &pos, &step, 0, -5, &to, &pastBottom, &pastTop));
  EXPECT_EQ(v.top + 1, step.dValue);
  // A step up past the volume area's top leads on to the prices; within its rows it stays.
  EXPECT_EQ(0, to);
  EXPECT_TRUE(pastTop);
  EXPECT_FALSE(pastBottom);
  ASSERT_TRUE(chart->StepAnchor(1, &pos, &step, 0, 1, &to, &pastBottom, &pastTop));
  EXPECT_EQ(1, to);
  EXPECT_FALSE(pastTop || pastBottom);
  // A step down below the prices' range leads on to the volume area under them; one within the
  // range stays in the prices.
  ASSERT_EQ(1, chart->GetVolumeMode());
  const POINT nearLow = {x, p.bottom - 3};
  ASSERT_TRUE(chart->PointToAnchor(0, &nearLow, &pos));
  chart->StepAnchor(0, &pos, &step, 0, 20, &to, &pastBottom, &pastTop);
  EXPECT_EQ(1, to);
  EXPECT_TRUE(pastBottom);
  EXPECT_FALSE(pastTop);
  const POINT middle = {x, (p.top + p.bottom) / 2};
  ASSERT_TRUE(chart->PointToAnchor(0, &middle, &pos));
  ASSERT_TRUE(chart->StepAnchor(0, &pos, &step, 0, 1, &to, &pastBottom, &pastTop));
  EXPECT_EQ(0, to);
  EXPECT_FALSE(pastTop || pastBottom);
  EXPECT_EQ(0, chart->NextStepArea(1, TRUE));
  EXPECT_EQ(1, chart->NextStepArea(1, FALSE));
  EXPECT_EQ(0, chart->NextStepArea(0, TRUE));

  // The newest deal for the tools, and the status text of a deal.
  EXPECT_TRUE(chart->IsAnchorAtLastBar(0, kToday, 19));
  EXPECT_FALSE(chart->IsAnchorAtLastBar(0, kToday, 18));
  EXPECT_FALSE(chart->IsAnchorAtLastBar(2, kToday, 19));
  chart->SetFollowLastBar(FALSE);
  EXPECT_TRUE(chart->AnchorLastBar(FALSE));
  EXPECT_TRUE(chart->IsFollowingLastBar());
  CString tip, dealPrice;
  key->GetTickFieldString(1, 10, SF_PRICE, dealPrice, 1);
  pos.nTime = 10;
  ASSERT_TRUE(chart->FormatToolTipText(0, pos, &tip));
  EXPECT_NE(-1, tip.Find("TSMC"));
  EXPECT_NE(-1, tip.Find(dealPrice));
  EXPECT_EQ(-1, tip.Find("%s"));
  EXPECT_FALSE(chart->FormatToolTipText(2, pos, &tip));
}

// On the tick axis an anchor's bar counts from the first shown deal; the tick line of a Hong
// Kong stock without real-time quotes takes no tools.
TEST_F(TickPaneTest, TickAxisAnchorsAndTheRestrictedTickLine) {
  for (int i = 0; i < 30; ++i) Deal(sym_, 32400 + 10 * i, 100000 + 500 * (i % 3));
  Open(2, 300, 300, [](CTickModeData& s) {
    s.SetChart(3);
    s.SetVolume(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  EXPECT_EQ(1, chart->GetAreaCount());
  CToolChartPos pos;
  BOOL in = FALSE;
  ASSERT_TRUE(chart->ResolveAnchor(0, 1, kToday, 29, chart->GetPriceTop(), &pos, &in));
  RECT shown;
  int first = -1, last = -1;
  ASSERT_TRUE(chart->GetVisibleRange(0, &shown, &first, &last));
  EXPECT_EQ(29, last);
  EXPECT_EQ(29 - first, pos.nBar);
  POINT pt = {};
  ASSERT_TRUE(chart->AnchorToViewPoint(0, &pt, &pos, FALSE));
  CToolChartPos again;
  ASSERT_TRUE(chart->PointToAnchor(0, &pt, &again));
  EXPECT_EQ(29, again.nTime);
  pane_->DestroyWindow();
  pane_ = nullptr;
  Pump();

  const int hk = src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 60000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(hk, 34200, 60000);
  CExchAuthUtil::SetRight(QUOTE_EXCH_HK, EXCH_RIGHT_DELAY, 15);
  struct ClearRights {
    ~ClearRights() { CExchAuthUtil::ClearRights(); }
  } clearRights;
  for (int chartKind : {3, 1}) {
    Open(2, 400, 300, [&](CTickModeData& s) {
      s.SetSymbolID("0005.hk", TRUE, FALSE);
      s.SetChart(chartKind);
    });
    ASSERT_NE(nullptr, Chart());
    EXPECT_EQ(chartKind != 3, Chart()->AcceptsDrawingTools()) << chartKind;
    EXPECT_EQ(chartKind != 3, Chart()->ResolveAnchor(0, 1, kToday, 0, 60000, &pos, &in)) << chartKind;
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// The chart admits the tools of the tick charts' kind: the selection tool, not the K-line
// charts' drawing tools. With the tools handed to it the frame's inspector is put on the newest
// deal, with that deal's lines and the status text of its tooltip, and follows a new deal.
TEST_F(TickPaneTest, TheToolsOfTheTickKindAndTheInspectorOnTheNewestDeal) {
  for (int i = 0; i < 30; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * (i % 10), 5);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  std::vector<std::pair<int, CToolChartPos>> inspected;
  tools.inspectAt = [&](CToolPaneBase*, int area, const CToolChartPos& pos) { inspected.emplace_back(area, pos); };
  Open(2, 800, 500, [](CTickModeData& s) { s.SetVolume(2); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  EXPECT_FALSE(chart->CanUseTool(kToolTrend));  // a K-line drawing tool (pane mask 0x3006)
  EXPECT_TRUE(chart->CanUseTool(kToolModify));
  pane_->SendMessage(kTickToolsEnableMsg, 13, 1);
  ASSERT_FALSE(inspected.empty());
  EXPECT_EQ(0, inspected.back().first);
  EXPECT_EQ(29, inspected.back().second.nTime);
  EXPECT_EQ(kToday, inspected.back().second.nDate);
  EXPECT_TRUE(chart->IsFollowingLastBar());
  std::vector<CToolInspectLine> lines;
  ASSERT_GT(chart->GetInspectorText(0, &inspected.back().second, &lines), 5);
  EXPECT_EQ(CString("TSMC"), lines[0].value);
  EXPECT_EQ(CString("09:29:30"), lines[1].value);
  CString status;
  chart->FormatStatusText(0, &inspected.back().second, &status);
  EXPECT_NE(-1, status.Find("TSMC"));
  Deal(sym_, 32400 + 60 * 30 + 30, 100500);
  EXPECT_EQ(30, inspected.back().second.nTime);
  // Moved off the newest deal, it stays where it was put.
  CToolChartPos older = inspected.back().second;
  older.nTime = 10;
  chart->OnInspectorMoved(0, &older);
  EXPECT_FALSE(chart->IsFollowingLastBar());
  const size_t seen = inspected.size();
  Deal(sym_, 32400 + 60 * 31 + 30, 100600);
  EXPECT_EQ(seen, inspected.size());
}
