// The tick pane and its intraday chart on the headless display over a real stock manager and
// the quote library's test market: the pane-mode table, the layouts with kinds this build has no
// window of, the chart following deals (repainting only what a deal touches), the seconds
// buckets on the worker merged with the deals that came meanwhile, a stop when the chart goes,
// and keys and quick codes switching symbols and layouts. The volume scale and the drawing
// tools' surface have a file of their own.
#include "miratholm/tick/CTickPaneWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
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
#include "clientlibs/goxTrade/CTradeCenter.h"
#include "platform/mfc/CBalloonHelp.h"

using tick_test::kToday;
using tick_test::TestPane;
using tick_test::TickPaneTest;

TEST_F(TickPaneTest, TheModeTableOpensTheTickPane) {
  RegisterTickPaneMode();
  EXPECT_EQ(RUNTIME_CLASS(CTickPaneWnd), GetPaneWndClass(1));
  EXPECT_EQ(RUNTIME_CLASS(CTickModeData), GetModeDataClass(1));
  EXPECT_EQ(RUNTIME_CLASS(CTickChartWnd), GetTickChildClass(1));
  EXPECT_EQ(RUNTIME_CLASS(CTickQuoteWnd), GetTickChildClass(2));
  EXPECT_EQ(RUNTIME_CLASS(CTickTSWnd), GetTickChildClass(3));
  EXPECT_EQ(RUNTIME_CLASS(CTickBestBuySellWnd), GetTickChildClass(30));
  for (int kind : {0, 46, -1, 4}) EXPECT_EQ(nullptr, GetTickChildClass(kind)) << kind;
}

// Layout 4 shows the chart with the title above it, the quote table and time and sales; a single
// view of a kind without a window shows the first kind offered.
TEST_F(TickPaneTest, KindsWithoutWindowsLeaveTheirSlotsEmpty) {
  Deal(sym_, 32400, 100500);
  Open(4);
  ASSERT_NE(nullptr, pane_->GetStockKey());
  EXPECT_EQ(1, pane_->GetSlotKind(0));
  EXPECT_EQ(2, pane_->GetSlotKind(1));
  EXPECT_EQ(3, pane_->GetSlotKind(2));
  EXPECT_EQ(nullptr, pane_->GetChild(4));
  for (int kind : {2, 3}) {
    ASSERT_NE(nullptr, pane_->GetChild(kind)) << kind;
    EXPECT_TRUE(pane_->GetChild(kind)->IsWindowVisible()) << kind;
  }
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->m_hWnd);
  const RECT c = WindowIn(chart, pane_);
  const RECT title = pane_->GetTitleRect();
  EXPECT_EQ(0, c.left);
  EXPECT_EQ(title.bottom, c.top);
  EXPECT_EQ(c.right, title.right);  // the title spans the chart's column only
  EXPECT_GT(c.right, 200);
  EXPECT_LT(c.right, 800);
  // The single view of a kind that has no window shows the first kind offered, the chart, with
  // the notice that the kind wanted is not offered.
  pane_->settings.SetSubchart(9);
  pane_->settings.SetLayout(1);
  pane_->RefreshSubchartTabs();
  pane_->ApplyLayout(1);
  pane_->LayoutChildren(nullptr, 1);
  pane_->UpdateWindow();
  EXPECT_EQ(1, pane_->GetSlotKind(0));
  EXPECT_TRUE(chart->IsWindowVisible());
  CClientDC dc(chart);
  EXPECT_TRUE(chart->DrawNoDataNotice(&dc));
  CString name;
  name.LoadString(kStrTickKindNameBase + 9);
  EXPECT_GE(chart->NoDataNoticeText().Find(name), 0);
  // The windows offered only while system pages are edited say so.
  CString editOnly;
  ASSERT_TRUE(editOnly.LoadString(40123));
  for (int kind : {38, 39}) {
    pane_->settings.SetSubchart(kind);
    EXPECT_EQ(editOnly, chart->NoDataNoticeText()) << kind;
  }
  pane_->settings.SetSubchart(1);
  EXPECT_FALSE(chart->DrawNoDataNotice(&dc));
}

// Levels of equal price share one description, the highest record's first; unset levels
// never join.
TEST(TickChartCdp, EqualLevelsShareTheirDescriptions) {
  struct Case {
    int values[4];
    const char* want[4];
  } cases[] = {
      {{100, 100, 98, 95}, {"1\n0", "1\n0", "2", "3"}},
      {{100, 98, 98, 98}, {"0", "3\n2\n1", "3\n2\n1", "3\n2\n1"}},
      {{100, 100, 100, 100}, {"3\n2\n1\n0", "3\n2\n1\n0", "3\n2\n1\n0", "3\n2\n1\n0"}},
      {{kTickNoValue, kTickNoValue, 98, 95}, {"0", "1", "2", "3"}},
  };
  for (const Case& c : cases) {
    CTickCdpLine lines[4];
    for (int j = 0; j < 4; ++j) {
      lines[j].value = c.values[j];
      lines[j].desc.Format("%d", j);
    }
    ShareCdpDescriptions(lines);
    for (int j = 0; j < 4; ++j) EXPECT_STREQ(c.want[j], lines[j].desc) << c.values[0] << " " << c.values[1] << " record " << j;
  }
}

// CDP lines from the stock key: the four levels of the previous day (106 / 94 / 100 give 112,
// 106, 94 and 88), drawn across the price area in colour 441 with a mark in the strip; a level
// outside the painted range (the limits, 90 to 110) has neither; the tip over a mark names the level. An index prints
// its level as a whole number.
TEST_F(TickPaneTest, CdpLinesComeFromTheKeyAndMarkTheStrip) {
  QuoteBar day;
  day.date = kToday - 3;
  day.open = day.close = 100000;
  day.high = 106000;
  day.low = 94000;
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, {day});
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * (i % 3));
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetShowCDP(1);
    s.SetYScale(2);  // the day's limits
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  const int want[4] = {112000, 106000, 94000, 88000};
  const char* names[4] = {"AH", "NH", "NL", "AL"};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(want[j], chart->GetCdpLine(j).value) << j;
    EXPECT_FALSE(chart->GetCdpLine(j).desc.IsEmpty()) << j;
  }
  EXPECT_STREQ("1060.00", chart->GetCdpLine(1).text);
  ASSERT_EQ(110000, chart->GetPriceTop());
  ASSERT_EQ(90000, chart->GetPriceBottom());
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  chart->OnDraw(dc);
  const COLORREF line = host_.scheme.GetColor(441);
  for (int j = 0; j < 4; ++j) {
    const RECT m = chart->GetCdpLine(j).mark;
    if (want[j] > 110000 || want[j] < 90000) {
      EXPECT_TRUE(m.right <= m.left) << names[j];  // outside the range: no mark
      continue;
    }
    const int y = chart->PriceToY(want[j], l.pricePlot);
    EXPECT_EQ(line, dc->GetPixel((l.pricePlot.left + l.pricePlot.right) / 2 + 7, y)) << names[j];
    ASSERT_GT(m.right, m.left) << names[j];
    EXPECT_EQ(l.cdp.left, m.left);
    EXPECT_LE(m.top, y);
    EXPECT_GT(m.bottom, y);
    // The "*" is drawn in the mark's colour, which stands out from the background.
    bool star = false;
    for (int px = m.left; px < m.right && !star; ++px)
      for (int py = m.top - 2; py < m.bottom + 2 && !star; ++py) star = dc->GetPixel(px, py) == host_.scheme.GetColor(442);
    EXPECT_TRUE(star) << names[j];
    EXPECT_NE(host_.scheme.GetColor(442), host_.scheme.GetColor(20));
    const POINT in = {m.left, (m.top + m.bottom) / 2};
    EXPECT_EQ(j, chart->HitTestCdp(in)) << names[j];
    const CString tip = chart->GetCdpTipText(j);
    EXPECT_EQ(0, tip.Find(names[j])) << tip;
    EXPECT_GT(tip.Find("\n"), 0);
  }
  EXPECT_EQ(-1, chart->HitTestCdp(POINT{l.pricePlot.left + 5, l.pricePlot.top + 5}));
  // ShowCDP off: no line, no mark, no tip.
  pane_->settings.SetShowCDP(0);
  chart->OnSettingsChanged();
  ASSERT_TRUE(chart->GetLayout(&l));
  chart->OnDraw(dc);
  EXPECT_NE(line, dc->GetPixel((l.pricePlot.left + l.pricePlot.right) / 2 + 7, chart->PriceToY(106000, l.pricePlot)));
  EXPECT_EQ(-1, chart->HitTestCdp(POINT{chart->GetCdpLine(1).mark.left, chart->GetCdpLine(1).mark.top}));

  // An index at two decimals: 12345.67 prints as 12346, and four equal levels share one text.
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 1234567);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  day.high = day.low = day.close = day.open = 1234567;
  src_.SetHistory(index, QUOTE_FREQ_DAY, {day});
  CStockKey* key = nullptr;
  ASSERT_TRUE(mgr_->CreateStockKey("TSE.TW", &key, 0));
  EXPECT_TRUE(chart->LoadCdpLines(key));
  delete key;
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(1234567, chart->GetCdpLine(j).value) << j;
    EXPECT_STREQ("12346", chart->GetCdpLine(j).text) << j;
    EXPECT_STREQ(chart->GetCdpLine(0).desc, chart->GetCdpLine(j).desc) << j;
  }
  CString joined = chart->GetCdpLine(0).desc;
  EXPECT_EQ(3, joined.Replace("\n", "\n"));
}

// The hover help of the CDP marks: a balloon in the tool-tip colours, closing after 2 seconds,
// titled with the level's name and price over its description, its tail at the mark's left;
// moving within one mark keeps it, another mark replaces it, and a redraw closes it.
TEST_F(TickPaneTest, TheCdpMarksHoverHelpIsABalloonOfTheMarkUnderTheMouse) {
  QuoteBar day;
  day.date = kToday - 3;
  day.open = day.close = 100000;
  day.high = 103000;
  day.low = 97000;
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, {day});
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * (i % 3));
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetShowCDP(1);
    s.SetYScale(2);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  chart->Invalidate(FALSE);
  chart->UpdateWindow();
  Pump();
  const RECT nh = chart->GetCdpLine(1).mark, nl = chart->GetCdpLine(2).mark;
  ASSERT_TRUE(nh.right > nh.left && nl.right > nl.left);
  chart->OnMouseMoveHoverHelp(nh.left + 1, (nh.top + nh.bottom) / 2);
  CBalloonHelp* help = chart->GetHoverHelp();
  ASSERT_NE(nullptr, help);
  ASSERT_TRUE(help->GetSafeHwnd());
  EXPECT_EQ(1, chart->GetHotSpot());
  EXPECT_EQ(0, help->GetTitle().Find("NH")) << help->GetTitle();
  EXPECT_NE(-1, help->GetTitle().Find(chart->GetCdpLine(1).text));
  EXPECT_EQ(chart->GetCdpLine(1).desc, help->GetContent());
  EXPECT_EQ(2000u, help->GetTimeout());
  EXPECT_EQ(::GetSysColor(COLOR_INFOBK), help->GetBackgroundColor());
  EXPECT_EQ(::GetSysColor(COLOR_INFOTEXT), help->GetForegroundColor());
  POINT tip = {nh.left + 2, (nh.top + nh.bottom) / 2};
  chart->ClientToScreen(&tip);
  EXPECT_EQ(tip.x, help->GetAnchor().x);
  EXPECT_EQ(tip.y, help->GetAnchor().y);
  chart->OnMouseMoveHoverHelp(nh.right - 1, nh.bottom - 1);
  EXPECT_EQ(help, chart->GetHoverHelp()) << "the same mark keeps its balloon";
  chart->OnMouseMoveHoverHelp(nl.left + 1, (nl.top + nl.bottom) / 2);
  ASSERT_NE(nullptr, chart->GetHoverHelp());
  EXPECT_EQ(0, chart->GetHoverHelp()->GetTitle().Find("NL"));
  EXPECT_EQ(2, chart->GetHotSpot());
  // Off the marks the balloon stays until it times out, and the same mark brings a new one.
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  chart->OnMouseMoveHoverHelp(l.pricePlot.left + 5, l.pricePlot.top + 5);
  EXPECT_EQ(-1, chart->GetHotSpot());
  EXPECT_NE(nullptr, chart->GetHoverHelp());
  chart->RedrawNow();
  EXPECT_EQ(nullptr, chart->GetHoverHelp());
  // No tool tip over a mark: the balloon is its help.
  EXPECT_EQ(-1, chart->OnToolHitTest(CPoint(nl.left + 1, (nl.top + nl.bottom) / 2), nullptr));
  pane_->settings.SetShowCDP(0);
  chart->OnSettingsChanged();
  chart->OnMouseMoveHoverHelp(nh.left + 1, (nh.top + nh.bottom) / 2);
  EXPECT_EQ(nullptr, chart->GetHoverHelp());
}

// The inspector's lines for the deal under a point: its name, time, price, change and ratio
// coloured against the reference, its volume, the day's volume, its minute and the minute's
// volume, the value at the point's height, the average price, then the benchmark's name, price
// and ratio at that time. Left of the plot there is no deal: the values read "--".
// The inspector's value tips: the deal's time centred under it on the time axis, the value at
// the mouse's height ending left of the plot; the volume area counts by minute; none outside.
TEST_F(TickPaneTest, TheInspectorsValueTipsStandAtTheAxes) {
  for (int i = 0; i < 20; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * i, 5 + i);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(3);
    s.SetVolume(2);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const int x = TickTimeToX(chart->GetSessions(), 33030, l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);  // deal 10
  const int y = (l.pricePlot.top + l.pricePlot.bottom) / 2;
  // Both tips are made with the chart, hidden, as its children 9000.
  for (int i = 0; i < 2; ++i) {
    CWnd* w = chart->GetValueTip(i);
    ASSERT_TRUE(w && w->GetSafeHwnd()) << i;
    EXPECT_FALSE(w->IsWindowVisible()) << i;
    EXPECT_EQ(9000, w->GetDlgCtrlID()) << i;
    EXPECT_EQ(chart, w->GetParent()) << i;
  }
  ASSERT_TRUE(chart->ShowValueTips(POINT{x, y}, TRUE));
  auto tip = [&](int i, CString* text) {
    CWnd* w = chart->GetValueTip(i);
    RECT r = {};
    if (!w || !w->GetSafeHwnd() || !w->IsWindowVisible()) return r;
    w->GetWindowText(*text);
    w->GetWindowRect(&r);
    chart->ScreenToClient(&r);
    return r;
  };
  CString time, value;
  RECT t = tip(0, &time), v = tip(1, &value);
  EXPECT_STREQ("09:10:30", time);
  EXPECT_LE(std::abs((t.left + t.right) / 2 - x), 1);
  EXPECT_EQ(l.timeAxis.top, t.top);
  EXPECT_EQ(l.pricePlot.left - 3, v.right);
  EXPECT_LE(std::abs((v.top + v.bottom) / 2 - y), 1);
  EXPECT_FALSE(value.IsEmpty());
  // In the volume area the time is the deal's minute.
  ASSERT_TRUE(chart->ShowValueTips(POINT{x, (l.volumePlot.top + l.volumePlot.bottom) / 2}, TRUE));
  tip(0, &time);
  EXPECT_STREQ("09:10:00", time);
  // Outside the areas, or told to, they go.
  EXPECT_FALSE(chart->ShowValueTips(POINT{l.pricePlot.left - 5, y}, TRUE));
  EXPECT_FALSE(chart->GetValueTip(0)->IsWindowVisible());
  ASSERT_TRUE(chart->ShowValueTips(POINT{x, y}, TRUE));
  chart->ShowValueTips(POINT{x, y}, FALSE);
  EXPECT_FALSE(chart->GetValueTip(1)->IsWindowVisible());
}

// The value tip of a price reads like the symbol's price: an index (two decimals, seven digits)
// in the index form with one decimal more than its labels, a stock in its price text.
TEST_F(TickPaneTest, TheValueTipOfAnIndexReadsInTheIndexForm) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 20; ++i) {
    Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * i);
    Deal(index, 32400 + 60 * i + 30, 2000000 - 1000 * i);
  }
  const struct {
    const char* symbol;
    int decimals;
  } cases[] = {{"TSE.TW", 1}, {"2330.TW", 2}};
  for (const auto& c : cases) {
    Open(2, 800, 500, [&](CTickModeData& s) {
      s.SetSymbolID(c.symbol, TRUE, FALSE);
      s.SetYScale(3);
    });
    CTickChartWnd* chart = Chart();
    ASSERT_NE(nullptr, chart) << c.symbol;
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    const int x = TickTimeToX(chart->GetSessions(), 33030, l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
    ASSERT_TRUE(chart->ShowValueTips(POINT{x, (l.pricePlot.top + l.pricePlot.bottom) / 2}, TRUE)) << c.symbol;
    CString value;
    chart->GetValueTip(1)->GetWindowText(value);
    const int dot = value.Find('.');
    ASSERT_GE(dot, 0) << value.GetString();
    EXPECT_EQ(c.decimals, value.GetLength() - dot - 1) << c.symbol << " " << value.GetString();
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// Money-market volumes are face value in dollars: the inspector shows them in millions.
TEST_F(TickPaneTest, InspectorShowsMoneyMarketVolumesInMillions) {
  const int cp = src_.AddSymbol("rit01.TW", "CP", QUOTE_EXCH_TSE, QUOTE_TYPE_CHEQUE, 2, 15000);
  src_.Info(cp).decimalPt = 4;
  src_.Info(cp).tradeTime[0] = 9001330;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 5; ++i) Deal(cp, 32400 + 60 * i, 15000 + i, 40000000);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetSymbolID("rit01.TW", TRUE, FALSE);
    s.SetVolume(2);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const int x = TickTimeToX(chart->GetSessions(), 32400 + 120, l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
  std::vector<CTickInspectRow> rows;
  ASSERT_GT(chart->GetInspectorRows(POINT{x, (l.pricePlot.top + l.pricePlot.bottom) / 2}, &rows), 6);
  CString volume, total;
  volume.LoadString(39005);
  total.LoadString(39006);
  for (const CTickInspectRow& r : rows) {
    if (r.label == volume) {
      EXPECT_EQ(r.value, CString("40"));
    }
    if (r.label == total) {
      EXPECT_EQ(r.value, CString("120"));
    }
  }
}

TEST_F(TickPaneTest, InspectorLinesOfTheDealUnderThePoint) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.SetGroups({QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 20; ++i) {
    Deal(sym_, 32400 + 60 * i, 100000 + 100 * i, 5 + i);
    Deal(index, 32400 + 60 * i, 2000000 - 1000 * i);
  }
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(3);
    s.SetVolume(2);
    s.SetShowBenchmark(1);
    s.SetShowAvgLine(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(1u, chart->GetCompareKeys().size());
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  ASSERT_GT(l.volumePlot.bottom, l.volumePlot.top);
  const int x = TickTimeToX(chart->GetSessions(), 33000, l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);  // deal 10
  const int y = (l.pricePlot.top + l.pricePlot.bottom) / 2;
  std::vector<CTickInspectRow> rows;
  ASSERT_EQ(14, chart->GetInspectorRows(POINT{x, y}, &rows));
  auto label = [](UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  };
  CColorScheme& sc = host_.scheme;
  CString price, change, ratio, volume, total, unit, value;
  key->GetTickFieldString(1, 10, SF_PRICE, price, 1);
  key->GetPriceChangeString(1000, change);
  key->GetPriceChangeRatioString(100, ratio);
  GetVolumeUnitText(key, unit);
  FormatStockFieldValue(key, &volume, 15, SF_VOLUME, nullptr, 0);
  FormatStockFieldValue(key, &total, key->GetTickField(1, 10, SF_TOTALVOL), SF_TOTALVOL, nullptr, 0);
  struct Row {
    UINT label;
    CString value;
    COLORREF color;
  } want[] = {{39016, "TSMC", sc.GetColor(27)},
              {39122, "09:10:00", sc.GetColor(27)},
              {39001, price, sc.GetColor(28)},
              {40001, change, sc.GetColor(28)},
              {40002, ratio, sc.GetColor(28)},
              {39005, volume + unit, sc.GetColor(28)},  // dealt at the ask
              {39006, total + unit, sc.GetColor(27)},
              {39125, "09:10:00", sc.GetColor(27)},
              {39126, "+" + volume + unit, sc.GetColor(27)}};
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_STREQ(label(want[i].label), rows[i].label) << i;
    EXPECT_STREQ(want[i].value, rows[i].value) << i;
    EXPECT_EQ(want[i].color, rows[i].color) << i;
  }
  EXPECT_STREQ(label(39018), rows[9].label);   // the value at the point's height
  EXPECT_FALSE(rows[9].value.IsEmpty());
  EXPECT_STREQ(label(40006), rows[10].label);  // the average price
  EXPECT_NE("--", rows[10].value);
  // The benchmark half a percent down at 09:10: its own colour, then its price and ratio.
  EXPECT_STREQ("TAIEX", rows[11].value);
  EXPECT_EQ(sc.GetColor(79), rows[11].color);
  CStockKey* c = chart->GetCompareKeys()[0];
  CString cprice, cratio;
  c->GetTickFieldString(1, 10, SF_PRICE, cprice, 1);
  c->GetPriceChangeRatioString(-50, cratio);
  EXPECT_STREQ(cprice, rows[12].value);
  EXPECT_EQ(sc.GetColor(29), rows[12].color);
  EXPECT_STREQ(cratio, rows[13].value);

  // In the volume area the value row is a volume; left of the plot no deal is found.
  ASSERT_EQ(14, chart->GetInspectorRows(POINT{x, l.volumePlot.bottom - 2}, &rows));
  EXPECT_STREQ(label(39018), rows[9].label);
  ASSERT_GT(chart->GetInspectorRows(POINT{l.pricePlot.left - 5, y}, &rows), 5);
  EXPECT_STREQ("TSMC", rows[0].value);
  for (int i = 1; i < 9; ++i) EXPECT_STREQ(label(39119), rows[static_cast<size_t>(i)].value) << i;
}

// The minute line's styles over a minute that reached above and below its close: full bars
// (Chart 6) stroke the minute's whole range, the closes-only line (4) leaves its high alone, the
// line with reach (1) goes up to a high above the minutes before it (the lead-in at the
// reference price) but not down to a low that stays above them. Colour 78 is the line's.
TEST_F(TickPaneTest, MinuteLineStylesDrawTheMinutesReach) {
  Deal(sym_, 32430, 100000);  // 09:01 at the reference
  Deal(sym_, 32490, 102500);  // 09:02 opens,
  Deal(sym_, 32500, 104000);  // reaches its high,
  Deal(sym_, 32510, 101000);  // its low, above the reference,
  Deal(sym_, 32519, 102000);  // and closes
  Deal(sym_, 32590, 102000);  // 09:03
  Open(1, 800, 500, [](CTickModeData& s) {
    s.SetSubchart(1);
    s.SetYScale(3);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  const COLORREF line = host_.scheme.GetColor(78);
  ASSERT_NE(line, host_.scheme.GetColor(41));
  struct Case {
    int chart;
    bool high, low, close;  // the minute's high, low and close reached
  } cases[] = {{6, true, true, true}, {4, false, false, true}, {1, true, false, false}};
  for (const Case& c : cases) {
    pane_->settings.SetChart(c.chart);
    chart->OnChartSettingsChanged();
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    RECT client;
    chart->GetClientRect(&client);
    CMemDCCache cache;
    CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
    chart->OnDraw(dc);
    const int x = TickTimeToX(chart->GetSessions(), 32520, l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
    auto y = [&](int price) {
      return TickValueToY(price, chart->GetPriceBottom(), chart->GetPriceTop(), l.pricePlot.top, l.pricePlot.bottom);
    };
    EXPECT_EQ(c.high, dc->GetPixel(x, y(104000)) == line) << c.chart;
    EXPECT_EQ(c.low, dc->GetPixel(x, y(101000)) == line) << c.chart;
    EXPECT_EQ(c.close, dc->GetPixel(x, y(102000)) == line) << c.chart;
    // The first session starts 10 pixels in: the lead-in at the reference price fills that
    // margin, and the first label's tick mark hangs at the start's own x.
    const RECT& p = l.pricePlot;
    EXPECT_EQ(line, dc->GetPixel(p.left + 2, y(100000))) << c.chart;
    const int start = TickTimeToX(chart->GetSessions(), chart->GetSessions().starts.front(), p.left, p.right);
    EXPECT_EQ(start, p.left) << c.chart;
    const int base = (l.volumePlot.top >= p.bottom ? std::max(p.bottom, l.volumePlot.bottom) : p.bottom) + 1;
    EXPECT_EQ(host_.scheme.GetColor(74), dc->GetPixel(start + CTickChartWnd::kTimeInset, base)) << c.chart;
    EXPECT_NE(host_.scheme.GetColor(74), dc->GetPixel(start, base)) << c.chart;
  }
}

// The chart reads its data through its own accessors: without a key they answer nothing (0
// records, the no-value marker, "--"); with one, what the key answers. The average series counts
// only its own records, and the by-tick chart is the tick-line chart.
TEST_F(TickPaneTest, TheChartsAccessorsForwardToTheKey) {
  CTickChartWnd bare;
  CString text = "x";
  for (int series : {1, 50, 55, 60}) {
    EXPECT_EQ(0, bare.GetTickCurrentIndex(nullptr, series));
    EXPECT_EQ(kTickNoValue, bare.GetTickField(nullptr, series, 0, SF_PRICE));
    EXPECT_EQ(kTickNoValue, bare.GetTickFieldString(nullptr, series, 0, SF_PRICE, text, 0));
    EXPECT_STREQ("--", text);
  }
  text = "x";
  EXPECT_EQ(kTickNoValue, bare.GetQuoteField(nullptr, SF_PRICE));
  EXPECT_EQ(kTickNoValue, bare.GetQuoteFieldString(nullptr, SF_PRICE, text, 0));
  EXPECT_STREQ("--", text);
  EXPECT_FALSE(bare.HasAverageSeries());
  EXPECT_FALSE(bare.IsTickLineChart());

  for (int i = 0; i < 5; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 500 * i, 3 + i);
  Open(1);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(5, chart->GetTickCurrentIndex(key, 1));
  EXPECT_EQ(key->GetTickCurrentIndex(50), chart->GetTickCurrentIndex(key, 50));
  EXPECT_EQ(102000, chart->GetTickField(key, 1, 4, SF_PRICE));
  EXPECT_EQ(7, chart->GetTickField(key, 1, 4, SF_VOLUME));
  EXPECT_EQ(key->GetField(SF_PRICE), chart->GetQuoteField(key, SF_PRICE));
  CString want;
  key->GetFieldString(SF_PRICE, want, 0);
  EXPECT_EQ(key->GetField(SF_PRICE), chart->GetQuoteFieldString(key, SF_PRICE, text, 0));
  EXPECT_STREQ(want, text);
  key->GetTickFieldString(1, 4, SF_PRICE, want, 0);
  chart->GetTickFieldString(key, 1, 4, SF_PRICE, text, 0);
  EXPECT_STREQ(want, text);
  // Minute bars but no average prices.
  EXPECT_GT(chart->GetTickCurrentIndex(key, 50), 0);
  EXPECT_EQ(0, chart->GetTickCurrentIndex(key, kTickAverageSeries));
  EXPECT_FALSE(chart->HasAverageSeries());
  struct Case {
    int chart;
    BOOL tickLine;
  } cases[] = {{1, FALSE}, {3, TRUE}, {5, FALSE}};
  for (const Case& c : cases) {
    pane_->settings.SetChart(c.chart);
    chart->OnChartSettingsChanged();
    EXPECT_EQ(c.tickLine, chart->IsTickLineChart()) << c.chart;
  }
}

// The chart's scales follow the day: the limits by default; a deal inside the scale repaints
// only the stretch it touches, one above a range scale repaints the whole chart.
TEST_F(TickPaneTest, DealsMoveTheChartAndRepaintOnlyWhatTheyTouch) {
  for (int i = 0; i < 30; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 50 * (i % 7));
  // Without the indicator area, whose running sums move its own scale with every deal.
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(3);
    s.SetShowInd(0);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  // 13:30 and the ten minutes after the close that a benchmark line keeps.
  ASSERT_EQ(1, chart->GetSessions().Count());
  EXPECT_EQ(49200u, chart->GetSessions().ends[0]);
  EXPECT_GT(chart->GetTickCurrentIndex(chart->GetStockKey(), 50), 20);
  EXPECT_GT(chart->GetPriceTop(), 100300);
  EXPECT_LT(chart->GetPriceBottom(), 100000);
  EXPECT_GT(chart->GetVolumeMax(), 0);
  RECT client;
  chart->GetClientRect(&client);
  Deal(sym_, 32400 + 60 * 30, 100100);
  RECT d = chart->GetLastDirty();
  EXPECT_GT(d.right, d.left);
  EXPECT_LT(d.right - d.left, (client.right - client.left) / 4);
  // Above the range: the scale grows and the whole chart is repainted.
  Deal(sym_, 32400 + 60 * 31, 109000);
  d = chart->GetLastDirty();
  EXPECT_EQ(client.right, d.right - d.left);
  EXPECT_GE(chart->GetPriceTop(), 109000);
  // Another symbol's deal changes nothing here.
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2317.TW");
  rec.SetInt32(20, 2);
  rec.SetInt16(24, 1);
  rec.SetInt16(26, 50);
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(&rec));
  d = chart->GetLastDirty();
  EXPECT_EQ(d.left, d.right);
  // The default scale is the day's limits; without the benchmark the day ends 7 minutes after
  // the close.
  pane_->settings.SetYScale(1);
  pane_->settings.SetShowBenchmark(0);
  chart->OnChartSettingsChanged();
  EXPECT_EQ(49020u, chart->GetSessions().ends[0]);
  EXPECT_EQ(110000, chart->GetPriceTop());
  EXPECT_EQ(90000, chart->GetPriceBottom());
}

// More than 3000 deals in seconds mode: the worker folds the day while deals keep coming, and
// the merged buckets equal a fold of every deal.
TEST_F(TickPaneTest, SecondsBucketsOfTheWorkerMergeWithNewDeals) {
  for (int i = 0; i < 3600; ++i) src_.Deal(sym_, 32400 + i * 4, 100000 + (i * 37) % 900, 1 + i % 9);
  Pump();
  Open(1, 800, 500, [](CTickModeData& s) {
    s.SetChart(5);
    s.SetSubchart(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  EXPECT_TRUE(chart->IsSecsMode());
  EXPECT_EQ(5, chart->GetMergeSecs());
  // The opening fold went to the worker; once it is done, a new run, and a request during it,
  // which is only counted.
  WaitForWorker(chart);
  chart->StartSecondsCalc();
  EXPECT_TRUE(chart->IsJobRunning());
  chart->StartSecondsCalc();
  EXPECT_EQ(1, chart->GetPendingRuns());
  // Deals while the worker runs.
  for (int i = 0; i < 20; ++i) src_.Deal(sym_, 32400 + 3600 * 4 + i, 101000 + i, 2);
  WaitForWorker(chart);
  ASSERT_FALSE(chart->IsJobRunning());
  Pump();
  // A fold of every deal, straight.
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  TickFoldRules rules;
  rules.symbolType = key->GetSymbolType();
  CKeyFoldSource all(key, 1, &rules);
  std::atomic<bool> stop{false};
  std::vector<CSecsBucket> direct;
  int first = -1, used = 0;
  ASSERT_TRUE(FoldAllTicks(all, chart->GetSessions(), chart->GetMergeSecs(), static_cast<int>(chart->GetUIBuckets().size()),
                           stop, &direct, &first, &used));
  EXPECT_EQ(3620, all.Count());
  EXPECT_TRUE(direct == chart->GetUIBuckets());
  EXPECT_EQ(used, chart->GetUsedBuckets());
}

// The chart going away while its worker runs ends the worker first.
TEST_F(TickPaneTest, DestroyingTheChartStopsItsWorker) {
  for (int i = 0; i < 3500; ++i) src_.Deal(sym_, 32400 + i * 4, 100000 + i % 300, 3);
  Pump();
  Open(1, 800, 500, [](CTickModeData& s) {
    s.SetChart(5);
    s.SetSubchart(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  chart->StartSecondsCalc();
  ASSERT_TRUE(chart->IsJobRunning());
  pane_->DestroyWindow();
  pane_ = nullptr;
  Pump();
  SUCCEED();
}

// Space and Backspace step the tabs, Ctrl+Up toggles the single view, quick codes choose an
// offered kind (a fixed one does nothing, an unknown one is answered), and with KeyBoardType 1
// Page Down and Page Up walk the watch list; a locked symbol stays.
TEST_F(TickPaneTest, KeysAndQuickCodesSwitchSymbolsAndLayouts) {
  struct ListPane : TestPane {
    std::vector<UINT> messages;
    // Kinds 2-10 as plain tick windows, list-like.
    CRuntimeClass* GetChildWndClass(int kind) override {
      return kind >= 2 && kind <= 10 ? RUNTIME_CLASS(CTickChildWnd) : CTickPaneWnd::GetChildWndClass(kind);
    }
    void ShowQuickCodeMessage(UINT id) override { messages.push_back(id); }
  };
  auto* pane = new ListPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetSubchart(3);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  ASSERT_EQ((std::vector<int>{2, 3}), pane->GetOfferedKinds());  // "1,2,3" without the fixed chart
  EXPECT_EQ(3, pane->GetSlotKind(1));
  EXPECT_EQ(2, pane->GetTabCtrl().GetTabCount());
  GetSysParam().SetKeyBoardType(0);
  EXPECT_TRUE(pane->HandlePaneKey(VK_SPACE, FALSE));
  EXPECT_EQ(2, pane->GetSlotKind(1));
  EXPECT_EQ(2, pane->settings.GetSubchart());
  EXPECT_TRUE(pane->HandlePaneKey(VK_BACK, FALSE));
  EXPECT_EQ(3, pane->GetSlotKind(1));
  EXPECT_FALSE(pane->StepTab(VK_MULTIPLY));
  EXPECT_TRUE(pane->HandlePaneKey(VK_UP, TRUE));
  EXPECT_EQ(1, pane->settings.GetEffectiveLayout());
  EXPECT_EQ(3, pane->GetSlotKind(0));
  EXPECT_TRUE(pane->HandlePaneKey(VK_UP, TRUE));
  EXPECT_EQ(2, pane->settings.GetEffectiveLayout());
  EXPECT_EQ(1, pane->GetSlotKind(0));
  EXPECT_FALSE(pane->HandlePaneKey('A', FALSE));
  // Quick codes of set 4: "*42" is kind 2, "*41" the chart (fixed here), "*50" kind 10 (not
  // offered: answered with a message).
  EXPECT_TRUE(pane->HandleShortcut("*42"));
  EXPECT_EQ(2, pane->GetSlotKind(1));
  EXPECT_TRUE(pane->HandleShortcut("*41"));
  EXPECT_EQ(2, pane->GetSlotKind(1));
  EXPECT_TRUE(pane->messages.empty());
  EXPECT_TRUE(pane->HandleShortcut("*50"));
  EXPECT_EQ(std::vector<UINT>{42069}, pane->messages);
  EXPECT_FALSE(pane->HandleShortcut("nonsense"));
  // Offered kinds that no longer hold the shown one: the layout's default takes its place; a
  // single kind leaves the strip without tabs.
  CUIntArray only;
  only.Add(2);
  pane->settings.SetRotatePaneIDs(only);
  pane->settings.SetSubchart(3);
  pane->SelectSubchart(3);
  pane->RefreshSubchartTabs();
  ASSERT_EQ(std::vector<int>{2}, pane->GetOfferedKinds());
  EXPECT_EQ(2, pane->GetSlotKind(1));
  EXPECT_EQ(0, pane->GetTabCtrl().GetTabCount());
  CUIntArray both;
  both.Add(2);
  both.Add(3);
  pane->settings.SetRotatePaneIDs(both);
  pane->RefreshSubchartTabs();
  EXPECT_EQ(2, pane->GetTabCtrl().GetTabCount());
  EXPECT_EQ(1, pane->GetTabCtrl().GetCurSel());  // the wanted kind, offered again, is back
  pane->settings.SetSubchart(2);
  // The watch list by Page Down and Page Up under KeyBoardType 1, and by the commands.
  CListID list(LISTID_BASEATTR, "2317.TW,2330.TW,2454.TW");
  pane->settings.SetListID(&list);
  GetSysParam().SetKeyBoardType(1);
  struct Step {
    UINT key;
    const char* expect;
  } steps[] = {{VK_NEXT, "2454.TW"}, {VK_NEXT, "2317.TW"}, {VK_PRIOR, "2454.TW"}};
  for (const Step& st : steps) {
    BOOL keep = FALSE;
    EXPECT_TRUE(pane->TranslateHotKey(st.key, &keep));
    EXPECT_STREQ(st.expect, Symbol()) << st.key;
  }
  EXPECT_TRUE(pane->TranslateHotKey(VK_MULTIPLY, nullptr));  // the keypad "*" steps the tabs
  EXPECT_EQ(3, pane->GetSlotKind(1));
  // Two windows shown: the arrows are left to them.
  EXPECT_FALSE(pane->TranslateHotKey(VK_DOWN, nullptr));
  GetSysParam().SetKeyBoardType(0);
  EXPECT_FALSE(pane->TranslateHotKey(VK_NEXT, nullptr));
  pane->SendMessage(WM_COMMAND, kCmdPrevSymbol, 0);
  EXPECT_STREQ("2330.TW", Symbol());
  CString keyID;
  ASSERT_NE(nullptr, pane->GetStockKey());
  pane->GetStockKey()->GetID(keyID);
  EXPECT_STREQ("2330.TW", keyID);
  // The steps are offered while the list has symbols and the symbol is not locked.
  const struct {
    const char* list;
    BOOL locked, enabled;
  } states[] = {{"2317.TW,2330.TW", FALSE, TRUE}, {"", FALSE, FALSE}, {"2317.TW", TRUE, FALSE}};
  for (const auto& st : states) {
    CListID ids(LISTID_BASEATTR, st.list);
    pane->settings.SetListID(&ids);
    pane->settings.SetLockSymbol(st.locked);
    BOOL enabled = !st.enabled, checked = FALSE;
    EXPECT_TRUE(pane->GetCommandState(kCmdNextSymbol, &enabled, &checked));
    EXPECT_EQ(st.enabled, enabled) << st.list << st.locked;
  }
  pane->settings.SetListID(&list);
  pane->settings.SetLockSymbol(TRUE);
  pane->SendMessage(WM_COMMAND, kCmdNextSymbol, 0);
  EXPECT_STREQ("2330.TW", Symbol());
}

// The page parameter of a tick pane names its symbol, alone or before a watch list.
TEST_F(TickPaneTest, ThePageParameterNamesTheSymbol) {
  CTickModeData s;
  struct Case {
    const char* param;
    BOOL lock, respect;
    const char* symbol;
  } cases[] = {{"2454.TW", FALSE, TRUE, "2454.TW"},           {"2317.TW;M1", FALSE, TRUE, "2317.TW"},
               {"2454.TW", TRUE, TRUE, "2330.TW"},           {"2454.TW", TRUE, FALSE, "2454.TW"},
               {"9999.TW", FALSE, TRUE, "2330.TW"},          {"5,2317.TW,2454.TW", FALSE, TRUE, "2317.TW"},
               {"2454.TW|5,2317.TW,2454.TW", FALSE, TRUE, "2454.TW"}, {"", FALSE, TRUE, "2330.TW"}};
  for (const Case& c : cases) {
    s.SetSymbolID("2330.TW", TRUE, FALSE);
    s.SetLockSymbol(c.lock);
    s.SetParamString(c.param, c.respect);
    CString now;
    s.GetSymbolID(&now);
    EXPECT_STREQ(c.symbol, now) << c.param;
  }
}

TEST(TickTexts, PlaceholdersOfResourceTextsAreFilledLiterally) {
  struct Case {
    const char* text;
    const char* out;
  } cases[] = {{"Fixed range ±%d%%", "Fixed range ±7%"}, {"%s and %n stay", "%s and %n stay"},
               {"%d %d", "7 %d"},                        {"no placeholder", "no placeholder"},
               {"50%", "50%"}};
  for (const Case& c : cases) EXPECT_STREQ(c.out, FillIntPlaceholder(c.text, 7)) << c.text;
}

// The context menu lists the offered kinds (a fixed one checked and disabled) and the scales
// with the fixed range named by its percent; the settings sheet's edits are taken over; a scale
// command changes the chart's scale.
TEST_F(TickPaneTest, MenuSheetAndScaleCommands) {
  struct MenuPane : TestPane {
    std::function<INT_PTR(CTickModePropertySheet*)> user;
    CRuntimeClass* GetChildWndClass(int kind) override {
      return kind >= 2 && kind <= 10 ? RUNTIME_CLASS(CTickChildWnd) : CTickPaneWnd::GetChildWndClass(kind);
    }
    INT_PTR RunSettingsSheet(CTickModePropertySheet* sheet) override { return user ? user(sheet) : IDCANCEL; }
  };
  Deal(sym_, 32400, 100500);
  auto* pane = new MenuPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetSubchart(3);
  pane->settings.SetPercent(7);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  CMenu menu;
  CMenu* m = pane->BuildContextMenu(menu);
  ASSERT_NE(nullptr, m);
  CMenu* kinds = m->GetSubMenu(2);
  ASSERT_NE(nullptr, kinds);
  std::vector<UINT> ids;
  for (UINT i = 0; i < kinds->GetMenuItemCount(); ++i) ids.push_back(kinds->GetMenuItemID(static_cast<int>(i)));
  EXPECT_EQ((std::vector<UINT>{7516, 7517, 7518}), ids);
  EXPECT_EQ(static_cast<UINT>(MF_CHECKED | MF_GRAYED), kinds->GetMenuState(7516, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED));
  EXPECT_EQ(static_cast<UINT>(MF_CHECKED), kinds->GetMenuState(7518, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED));
  CMenu* scales = m->GetSubMenu(3);
  ASSERT_NE(nullptr, scales);
  EXPECT_EQ(7594u, scales->GetMenuItemID(3));
  CString text;
  scales->GetMenuString(7594, text, MF_BYCOMMAND);
  EXPECT_STREQ(ACP("Fixed range ±7%"), text);
  // A scale of the day's range.
  pane->SendMessage(WM_COMMAND, 7593, 0);
  EXPECT_EQ(3, pane->settings.GetYScale());
  ASSERT_NE(nullptr, Chart());
  EXPECT_LT(Chart()->GetPriceTop(), 110000);
  // The sheet: another symbol, the single layout and the tick axis.
  pane->user = [](CTickModePropertySheet* sheet) {
    sheet->m_data.SetSymbolID("2454.TW", TRUE, FALSE);
    sheet->m_data.SetLayout(1);
    sheet->m_data.SetSubchart(1);
    sheet->m_data.SetChart(3);
    return IDOK;
  };
  pane->SendMessage(WM_COMMAND, 6115, 0);
  EXPECT_STREQ("2454.TW", Symbol());
  EXPECT_EQ(1, pane->settings.GetLayout());
  EXPECT_EQ(1, pane->GetSlotKind(0));
  ASSERT_NE(nullptr, pane->GetStockKey());
  CString id;
  pane->GetStockKey()->GetID(id);
  EXPECT_STREQ("2454.TW", id);
  EXPECT_TRUE(Chart()->IsTickAxis());
  // Cancelled: nothing changes.
  pane->user = [](CTickModePropertySheet* sheet) {
    sheet->m_data.SetLayout(4);
    return IDCANCEL;
  };
  pane->SendMessage(WM_COMMAND, 6115, 0);
  EXPECT_EQ(1, pane->settings.GetLayout());
  // A kind list without the chosen kind: the kind shown instead becomes the choice.
  pane->user = [](CTickModePropertySheet* sheet) {
    CUIntArray kinds;
    kinds.Add(2);
    kinds.Add(5);
    sheet->m_data.SetRotatePaneIDs(kinds);
    return IDOK;
  };
  pane->SendMessage(WM_COMMAND, 6115, 0);
  EXPECT_EQ(2, pane->GetSlotKind(0));
  EXPECT_EQ(2, pane->settings.GetSubchart());
}

TEST(TickTexts, UrlPlaceholdersAreFilledLiterally) {
  struct Case {
    const char* format;
    const char* out;
  } cases[] = {{"page://doc?%s&x=%d&y=%ld", "page://doc?A;S&x=12&y=345"},
               {"%s%n%x%%", "A;S%n%x%"},
               {"%s %s %s %s", "A;S 12 345 %s"},
               {"plain", "plain"},
               {"100%", "100%"}};
  for (const Case& c : cases) EXPECT_STREQ(c.out, FillUrlPlaceholders(c.format, {"A;S", "12", "345"})) << c.format;
}

// Quick code 99 opens the symbol's document page of the configuration, its placeholders filled
// literally: a "%n" in the server's text stays text.
TEST_F(TickPaneTest, QuickCodeNinetyNineOpensTheDocumentPage) {
  struct Host2 : ICommonHost {
    BOOL GetUrlByType(int type, CString& url) override {
      if (type != 8) return FALSE;
      url = "page://doc?%s&t=%d&v=%ld&%n";
      return TRUE;
    }
  } host;
  SetCommonHost(&host);
  struct UrlPane : TestPane {
    std::vector<CString> urls;
    void OpenUrlInFrame(const CString& url) override { urls.push_back(url); }
  };
  Deal(sym_, 32400, 100500);
  auto* pane = new UrlPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(1);
  pane->settings.SetSubchart(1);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  EXPECT_TRUE(pane->HandleShortcut("*99"));
  SetCommonHost(nullptr);
  ASSERT_EQ(1u, pane->urls.size());
  EXPECT_EQ(0, pane->urls[0].Find("page://doc?2330.TW"));
  EXPECT_GE(pane->urls[0].Find(";SetSymbolToDoc&t="), 0);
  EXPECT_GE(pane->urls[0].Find("&%n"), 0);
}

// The title's fields give way as it narrows: 47 first, then 79, 52 and 78; those that stay keep
// the display order 47, 48, 78, 79, 52.
TEST(TickTitle, FieldsThatFitTheTitle) {
  const int widths[5] = {60, 50, 40, 45, 55};  // 47, 48, 78, 79, 52
  struct Case {
    int room;
    std::vector<int> fields;
  } cases[] = {{300, {47, 48, 78, 79, 52}}, {200, {48, 78, 79, 52}}, {150, {48, 78, 52}},
               {100, {48, 78}},             {60, {48}},                {40, {}}};
  for (const Case& c : cases) EXPECT_EQ(c.fields, CTickPaneWnd::FitTitleFields(widths, c.room)) << c.room;
}

// A title too narrow for the price shows no field at all: the price that does not fit still
// counts its width, so no shorter field of lower priority takes its place.
TEST_F(TickPaneTest, ATitleTooNarrowForThePriceShowsNoField) {
  Deal(sym_, 32430, 100500, 5);
  TestPane* pane = Open(2);
  CClientDC dc(pane);
  CFontRef* digit = pane->settings.GetLargerFont(1);
  CFontRef* text = pane->settings.GetLargerFont(0);
  ASSERT_TRUE(digit && text);
  static const int codes[] = {47, 48, 78, 79, 52};
  const RECT wide = {0, 0, 2000, 24};
  int full[5];
  for (int i = 0; i < 5; ++i) full[i] = pane->DrawTitleField(&dc, digit, text, wide, wide, TRUE, codes[i]);
  const int room = full[1] - 8 - 1;  // the price without its spacing needs one pixel more
  ASSERT_LT(*std::min_element(std::begin(full), std::end(full)), room) << "a field that would fit alone";
  const RECT narrow = {0, 0, room, 24};
  int widths[5];
  for (int i = 0; i < 5; ++i) widths[i] = pane->DrawTitleField(&dc, digit, text, narrow, narrow, TRUE, codes[i]);
  EXPECT_GT(widths[1], 0);
  EXPECT_TRUE(CTickPaneWnd::FitTitleFields(widths, room).empty());
}

// The mouse over the symbol's text in the title underlines it; anywhere else it does not.
TEST_F(TickPaneTest, TheSymbolTextFollowsTheMouse) {
  Deal(sym_, 32400, 100500);
  Open(2);
  const RECT r = pane_->GetSymbolTextRect();
  ASSERT_GT(r.right, r.left);
  EXPECT_LE(r.bottom, pane_->GetTitleRect().bottom + 1);
  pane_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  EXPECT_TRUE(pane_->IsSymbolHover());
  pane_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.right + 50, 300));
  EXPECT_FALSE(pane_->IsSymbolHover());
  pane_->settings.SetShowTitle(0);
  pane_->LayoutChildren(nullptr, 2);
  const RECT none = pane_->GetSymbolTextRect();
  EXPECT_EQ(none.left, none.right);
}

// Hiding the pane drops the key and the symbol's subscription; showing it again rebuilds
// everything for the settings' symbol. A new day while the window is not visible only marks the
// pane for a refresh.
TEST_F(TickPaneTest, HidingDropsTheKeyAndShowingRebuilds) {
  Deal(sym_, 32400, 100500);
  Open(2);
  ASSERT_NE(nullptr, pane_->GetStockKey());
  pane_->OnShowPane(FALSE);
  EXPECT_EQ(nullptr, pane_->GetStockKey());
  EXPECT_EQ(0, pane_->DataNotify(HALPS_SYMBOLTICK, 0));  // nothing reaches the windows
  pane_->settings.SetSymbolID("2317.TW", TRUE, FALSE);
  pane_->OnShowPane(TRUE);
  ASSERT_NE(nullptr, pane_->GetStockKey());
  CString id;
  pane_->GetStockKey()->GetID(id);
  EXPECT_STREQ("2317.TW", id);
  ASSERT_NE(nullptr, Chart());
  EXPECT_EQ(11000, Chart()->GetPriceTop());  // the new symbol's limits
  pane_->ShowWindow(SW_HIDE);
  pane_->SetNeedRefresh(FALSE);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetInt16(0, QUOTE_EXCH_TSE);
  pane_->DataNotify(HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(&rec));
  EXPECT_TRUE(pane_->NeedsRefresh());
}

// The ratio bar: group a alone as two proportional segments in the order's colours, group b in a
// row of its own, and the empty bar when there is nothing to show.
TEST_F(TickPaneTest, RatioBarSegments) {
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(102, 12, TRUE);
  ASSERT_NE(nullptr, dc);
  CColorScheme& s = host_.scheme;
  const RECT rc = {0, 0, 102, 12};
  CTickChildWnd::DrawRatioBar(dc, &s, "", "", 30, 0, 70, 0, 0, 0, TRUE, nullptr, rc, FALSE, 1);
  EXPECT_EQ(s.GetColor(33), dc->GetPixel(10, 5));   // a1, the second colour
  EXPECT_EQ(s.GetColor(28), dc->GetPixel(60, 5));   // a3, the first colour
  EXPECT_EQ(s.GetColor(301), dc->GetPixel(31, 5));  // the gap between them
  EXPECT_EQ(s.GetColor(301), dc->GetPixel(0, 5));   // the frame
  // Group b on top takes the upper row.
  CTickChildWnd::DrawRatioBar(dc, &s, "", "", 50, 0, 50, 25, 0, 75, TRUE, nullptr, rc, FALSE, 0);
  EXPECT_EQ(s.GetColor(28), dc->GetPixel(10, 2));   // b1 in the upper row, second colour of order 0
  EXPECT_EQ(s.GetColor(33), dc->GetPixel(80, 2));   // b3
  EXPECT_EQ(s.GetColor(28), dc->GetPixel(10, 8));   // a1 below
  // Nothing to show: the empty bar.
  CTickChildWnd::DrawRatioBar(dc, &s, "", "", 0, 5, 0, 0, 0, 0, TRUE, nullptr, rc, FALSE, 1);
  EXPECT_EQ(s.GetColor(302), dc->GetPixel(50, 5));
}

// With ShowGroupInfo the band under the title shows the symbol's groups and pushes the windows
// down; hovering underlines an entry, a click opens its page (URL type 9, filled literally) and
// the button's menu lists every item, "&" shown as itself. Without the setting there is no band.
TEST_F(TickPaneTest, TheGroupBandShowsAndOpensTheSymbolsGroups) {
  struct Host2 : ICommonHost {
    BOOL GetUrlByType(int type, CString& url) override {
      if (type != 9) return FALSE;
      url = "http://x/g?c=%s&i=%s&%d";
      return TRUE;
    }
  } host;
  SetCommonHost(&host);
  src_.SetGroups({QuoteGroupInfo{4, "TWII", "Index & co", {sym_, other_}}, QuoteGroupInfo{1, "24", "Semis", {sym_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(sym_, 32400, 100500);
  struct UrlPane : TestPane {
    std::vector<CString> urls;
    void OpenUrlInFrame(const CString& url) override { urls.push_back(url); }
  };
  auto* pane = new UrlPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetShowGroupInfo(1);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  ASSERT_TRUE(pane->IsGroupBandShown());
  const RECT band = pane->GetBandRect();
  EXPECT_EQ(pane->GetTitleRect().bottom + 4, band.top);
  EXPECT_GE(WindowIn(Chart(), pane).top, band.bottom + 2);
  const auto& e = pane->GetGroups().Entries();
  ASSERT_EQ(2u, e.size());
  EXPECT_STREQ("G00020", e[0].strCode);  // the exchange's order: industry before index members
  ASSERT_GT(e[0].rcItem.right, e[0].rcItem.left);
  EXPECT_GT(e[1].rcItem.left, e[0].rcItem.right);
  const RECT r = e[1].rcItem;
  pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 2, (r.top + r.bottom) / 2));
  EXPECT_TRUE(e[1].bHover);
  EXPECT_FALSE(e[0].bHover);
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, (r.top + r.bottom) / 2));
  pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(400, 400));
  EXPECT_FALSE(e[1].bHover);
  ASSERT_EQ(1u, pane->urls.size());
  EXPECT_STREQ("http://x/g?c=G00040&i=TWII&%d", pane->urls[0]);
  const auto items = pane->GetGroupMenuItems();
  ASSERT_EQ(2u, items.size());
  EXPECT_STREQ("Index && co", items[1].second);
  EXPECT_TRUE(pane->OnGroupItemCmd(1));
  EXPECT_FALSE(pane->OnGroupItemCmd(3));
  ASSERT_EQ(2u, pane->urls.size());
  EXPECT_STREQ("http://x/g?c=G00020&i=24&%d", pane->urls[1]);
  SetCommonHost(nullptr);
  pane->settings.SetShowGroupInfo(0);
  pane->LayoutChildren(nullptr, 2);
  EXPECT_FALSE(pane->IsGroupBandShown());
  EXPECT_EQ(pane->GetBandRect().right, pane->GetBandRect().left);
}

// The symbol's active price alerts are lines of the fixed alert colour across the price area
// (with ShowAlertPrice); inactive alerts and alerts on other fields are not. A price at the
// painted high or low is on the chart, one step beyond is not.
TEST_F(TickPaneTest, ActivePriceAlertsAreLinesAcrossThePriceArea) {
  CGoxAlertMgr alerts(TRUE);
  ASSERT_TRUE(alerts.Init(dir_.c_str(), "", nullptr, ""));
  ASSERT_EQ(&alerts, GoxHostAlertMgr());
  GoxAlertItem a;
  a.strSymbol = "2330.TW";
  a.strPrice = "1050";
  ASSERT_GT(alerts.AddAlert(a), 0);
  GoxAlertItem off = a;
  off.strPrice = "1040";
  alerts.SetAlertActive(alerts.AddAlert(off), FALSE);
  GoxAlertItem volume = a;
  volume.nFieldID = GOXALERT_FIELD_VOLUME;
  volume.nType = GOXALERT_TYPE_VALUE;
  volume.strPrice = "1030";
  ASSERT_GT(alerts.AddAlert(volume), 0);
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 50 * i);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(1);
    s.SetShowAlertPrice(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(1u, chart->GetAlertPrices().size());
  EXPECT_STREQ("1050", chart->GetAlertPrices()[0]);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const int y = chart->PriceToY(105000, l.pricePlot);
  ASSERT_NE(kTickNoValue, y);
  EXPECT_NE(kTickNoValue, chart->PriceToY(110000, l.pricePlot));
  EXPECT_NE(kTickNoValue, chart->PriceToY(90000, l.pricePlot));
  EXPECT_EQ(kTickNoValue, chart->PriceToY(110001, l.pricePlot));
  EXPECT_EQ(kTickNoValue, chart->PriceToY(89999, l.pricePlot));
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  ASSERT_NE(nullptr, dc);
  chart->OnDraw(dc);
  EXPECT_EQ(kTickAlertLineColor, dc->GetPixel(l.pricePlot.left + 20, y));
  const int inactiveY = chart->PriceToY(104000, l.pricePlot);
  EXPECT_NE(kTickAlertLineColor, dc->GetPixel(l.pricePlot.left + 20, inactiveY));
  pane_->settings.SetShowAlertPrice(0);
  chart->OnDraw(dc);
  EXPECT_NE(kTickAlertLineColor, dc->GetPixel(l.pricePlot.left + 20, y));
  alerts.Fini();
  EXPECT_EQ(nullptr, GoxHostAlertMgr());
}

// With ShowMOPrice the customer's working orders and fills of the symbol, as the trade centre
// answers them, are marked from their time and price in the side's colours: each mark of the
// deal lists is a chain at its own minute and price. A notice of the trade centre loads the lists
// again (without a deal manager, none); without the setting nothing is marked.
TEST_F(TickPaneTest, TheCustomersOrdersAreMarkedAtTheirTimeAndPrice) {
  // The pinned trading day, at 09:05 local time.
  std::tm tm{};
  tm.tm_year = kToday / 10000 - 1900;
  tm.tm_mon = kToday / 100 % 100 - 1;
  tm.tm_mday = kToday % 100;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_isdst = -1;
  const std::time_t at = std::mktime(&tm);
  COrder buy;
  buy.BS = 'B';
  buy.ProdID = "2330";
  buy.Price = 1002.5;
  buy.Vol = buy.RemainVol = 1000;
  buy.OrderTime = at;
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 50 * i);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(1);
    s.SetShowMOPrice(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  EXPECT_TRUE(chart->GetDealMarks().empty()) << "no deal manager, no records";
  chart->GetDealList(0).Add(new CDealRecord(buy));
  chart->BuildDealMarks();
  ASSERT_EQ(1u, chart->GetDealMarks().size());
  EXPECT_EQ(CString("32700_100250"), chart->GetDealMarks().begin()->first);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  POINT pt;
  ASSERT_TRUE(chart->OrderMarkAnchor(l, 100250, at, &pt));
  EXPECT_EQ(chart->PriceToY(100250, l.pricePlot), pt.y);
  tm.tm_hour = 8;
  EXPECT_FALSE(chart->OrderMarkAnchor(l, 100250, std::mktime(&tm), &pt));  // before the session
  EXPECT_FALSE(chart->OrderMarkAnchor(l, 120000, at, &pt));               // beyond the scale
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  ASSERT_NE(nullptr, dc);
  auto count = [&](int colourId) {
    const COLORREF c = chart->GetColorScheme()->GetColor(colourId);
    int n = 0;
    for (int y = l.pricePlot.top; y < l.pricePlot.bottom; ++y)
      for (int x = l.pricePlot.left; x < l.pricePlot.right; ++x) n += dc->GetPixel(x, y) == c;
    return n;
  };
  // The chart's own lines may share the marks' colours: the marks add to what is there without them.
  pane_->settings.SetShowMOPrice(0);
  chart->OnDraw(dc);
  const int buyBase = count(423), sellBase = count(426);
  pane_->settings.SetShowMOPrice(1);
  chart->OnDraw(dc);
  EXPECT_GT(count(423), buyBase);  // a working buy
  // The order was filled: the fill takes its place.
  COrder fill = buy;
  fill.BS = 'S';
  fill.RemainVol = 0;
  fill.MatchVol = 1000;
  chart->ClearDealLists();
  chart->GetDealList(1).Add(new CDealRecord(fill));
  chart->BuildDealMarks();
  chart->OnDraw(dc);
  EXPECT_EQ(buyBase, count(423));
  EXPECT_GT(count(426), sellBase);  // a sell fill
  // The trade centre's notice asks it again: without a deal manager there is nothing to mark.
  chart->SendMessage(WM_TRADECENTER_DEAL_CHANGED, 0, 0);
  EXPECT_TRUE(chart->GetDealMarks().empty());
  EXPECT_EQ(0, chart->GetDealList(1).GetSize());
}

// The deal marks' keys: a record's minute in seconds and its price in the symbol's decimals, with
// "_" between them for the orders and nothing for the fills; deals of one minute at one price
// share a mark; a limit order at limit up, limit down or the reference price is marked at the
// quote's price of that kind, a market order at its own.
TEST_F(TickPaneTest, DealMarksAreKeyedByMinuteAndMarkPrice) {
  Deal(sym_, 32400, 100000);
  Open(2, 800, 500);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(2, key->GetDecimalPt());
  std::tm tm{};
  tm.tm_year = kToday / 10000 - 1900;
  tm.tm_mon = kToday / 100 % 100 - 1;
  tm.tm_mday = kToday % 100;
  tm.tm_hour = 10;
  tm.tm_min = 5;
  tm.tm_sec = 30;
  tm.tm_isdst = -1;
  const std::time_t at = std::mktime(&tm);
  auto record = [&](double price, int priceType) {
    COrder o;
    o.BS = 'B';
    o.Price = price;
    o.PT = priceType;
    o.Vol = o.RemainVol = o.MatchVol = 1;
    o.OrderTime = at;
    return new CDealRecord(o);
  };
  const auto field = [&](int id) { return std::to_string(static_cast<long>(key->GetField(id))); };
  const std::string up = field(10), down = field(11), ref = field(6);
  ASSERT_NE(up, down);
  chart->GetDealList(0).Add(record(50.5, 0));
  chart->GetDealList(1).Add(record(50.5, 0));
  chart->GetDealList(1).Add(record(50.5, 0));  // the same minute and price: the same mark
  chart->GetDealList(0).Add(record(12.34, 2));  // limit up
  chart->GetDealList(0).Add(record(12.34, 3));  // limit down
  chart->GetDealList(1).Add(record(12.34, 1));  // the reference price
  chart->GetDealList(1).Add(record(77.7, 4));   // a market order
  chart->BuildDealMarks();
  const std::map<std::string, size_t> want = {{"36300_5050", 1},     {"363005050", 2},   {"36300_" + up, 1},
                                               {"36300_" + down, 1}, {"36300" + ref, 1}, {"363007770", 1}};
  std::map<std::string, size_t> got;
  for (const auto& [mark, records] : chart->GetDealMarks()) got[mark.GetString()] = records.size();
  EXPECT_EQ(want, got);
  chart->ClearDealLists();
  EXPECT_TRUE(chart->GetDealMarks().empty());
  EXPECT_EQ(0, chart->GetDealList(0).GetSize());
}

// With OddPrice the odd-lot deals of the sessions are a line of the odd-lot colour over the price
// area, and a new odd-lot deal asks for a repaint of that line; without the setting there is none.
TEST_F(TickPaneTest, OddLotDealsAreALineOfTheirOwn) {
  for (int i = 0; i < 10; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 100 * i);
  for (int i = 0; i < 10; ++i) src_.OddDeal(sym_, 33000 + 60 * i, 96300, 10);
  Pump();
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(1);
    s.SetOddPrice(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(10, chart->GetTickCurrentIndex(chart->GetStockKey(), TS_ODD));
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const int y = chart->PriceToY(96300, l.pricePlot);
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  ASSERT_NE(nullptr, dc);
  chart->OnDraw(dc);
  const RECT stretch = chart->GetOddPriceStretch(l);
  ASSERT_GT(stretch.right, stretch.left);
  const int x = stretch.right - 4;  // on the line between the last two deals
  EXPECT_EQ(host_.scheme.GetColor(612), dc->GetPixel(x, y));
  src_.OddDeal(sym_, 33000 + 60 * 10, 96400, 10);
  Pump();
  const RECT d = chart->GetLastDirty();
  EXPECT_GT(d.right, d.left);
  EXPECT_GE(d.right, stretch.right);
  pane_->settings.SetOddPrice(0);
  chart->OnDraw(dc);
  EXPECT_NE(host_.scheme.GetColor(612), dc->GetPixel(x, y));
}

// The compare lists: the symbol's benchmarks from the stock manager (shown when the quote
// library tags them 1), flags carried over by symbol within a kind only.
TEST(TickCompareList, FlagsCarryOverByExactSymbolWithinAKind) {
  CCompareSymbolList old(0), fresh(0), other(1);
  old.Add("TSE.TW", 1);
  old.Add("OTC.TW", 0);
  fresh.Add("OTC.TW", 1);
  fresh.Add("tse.tw", 0);
  fresh.Add("NEW.TW", 1);
  other.Add("OTC.TW", 1);
  ASSERT_TRUE(old.CopyShownTo(&fresh));
  EXPECT_EQ(0, fresh.IsShown(0));  // OTC.TW takes the old flag
  EXPECT_EQ(0, fresh.IsShown(1));  // ids are compared exactly
  EXPECT_EQ(1, fresh.IsShown(2));  // a new symbol keeps its own
  EXPECT_EQ(1, fresh.CountShown());
  EXPECT_FALSE(old.CopyShownTo(&other));
  EXPECT_EQ(1, other.IsShown(0));
  EXPECT_FALSE(old.CopyShownTo(nullptr));
}

// The compare dialog: a symbol with only a benchmark list shows one entry, the combo box stays
// disabled; the symbol's first benchmark (its own market's index) is shown from the start, the
// second listed but hidden; OK with the comparison on needs a ticked symbol; what was ticked
// reaches the pane, whose chart then draws that benchmark scaled to its reference price, and the
// line is named under the mouse.
TEST_F(TickPaneTest, TheCompareDialogChoosesTheBenchmarkLine) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  const int otc = src_.AddSymbol("OTC.TW", "OTC index", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.SetGroups({QuoteGroupInfo{4, "OTC.TW", "OTC", {sym_}}, QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 20; ++i) {
    Deal(sym_, 32400 + 60 * i, 100000 + 100 * i);
    Deal(index, 32400 + 60 * i, 2000000 + 1000 * i);
    Deal(otc, 32400 + 60 * i, 2000000 - 1000 * i);  // half a percent down per ten minutes
  }
  struct DialogPane : TestPane {
    std::function<void(CCompareSymbolDlg*)> act;
    INT_PTR RunCompareDialog(CCompareSymbolDlg* dlg) override {
      // Modeless here: the test drives it, then takes what OK left in the result lists.
      if (!dlg->Create(kCompareSymbolDialog, this)) return IDCANCEL;
      act(dlg);
      const bool accepted = dlg->GetList(0).CountShown() > 0;
      if (dlg->m_hWnd) dlg->DestroyWindow();
      return accepted ? IDOK : IDCANCEL;
    }
  };
  auto* pane = new DialogPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetYScale(3);
  pane->settings.SetShowBenchmark(1);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  // The own market's index first, shown; the other market's listed, hidden.
  ASSERT_EQ(2, pane->GetCompareList(0).GetCount());
  EXPECT_STREQ("TSE.TW", pane->GetCompareList(0).GetSymbolAt(0));
  EXPECT_STREQ("OTC.TW", pane->GetCompareList(0).GetSymbolAt(1));
  EXPECT_EQ(1, pane->GetCompareList(0).IsShown(0));
  EXPECT_EQ(0, pane->GetCompareList(0).IsShown(1));
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(1u, chart->GetCompareKeys().size());
  CString id;
  chart->GetCompareKeys()[0]->GetID(id);
  EXPECT_STREQ("TSE.TW", id);

  BOOL enabled = FALSE, checked = FALSE;
  ASSERT_TRUE(pane->GetCommandState(kCmdCompareSymbols, &enabled, &checked));
  EXPECT_TRUE(enabled);
  pane->act = [](CCompareSymbolDlg* dlg) {
    ASSERT_EQ(1, dlg->GetListCombo()->GetCount());
    EXPECT_FALSE(dlg->GetListCombo()->IsWindowEnabled());
    ASSERT_EQ(2, dlg->GetSymbolList().GetCount());
    EXPECT_EQ(1, dlg->GetSymbolList().GetCheck(0));
    dlg->GetSymbolList().SetCheck(0, 0);
    dlg->SendMessage(WM_COMMAND, IDOK, 0);  // nothing ticked: refused, still open
    ASSERT_NE(nullptr, dlg->m_hWnd);
    dlg->GetSymbolList().SetCheck(1, 1);
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
  };
  EXPECT_TRUE(pane->RunCommand(kCmdCompareSymbols));
  EXPECT_EQ(0, pane->GetCompareList(0).IsShown(0));
  EXPECT_EQ(1, pane->GetCompareList(0).IsShown(1));
  ASSERT_EQ(1u, chart->GetCompareKeys().size());
  chart->GetCompareKeys()[0]->GetID(id);
  EXPECT_STREQ("OTC.TW", id);
  // The benchmark's 1% fall is drawn 1% below the chart's reference price.
  EXPECT_DOUBLE_EQ(99000.0, chart->ScaleCompareValue(chart->GetCompareKeys()[0], 1980000));
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  chart->OnDraw(dc);
  // Where the benchmark's last minute is: its own colour, and the tip names it.
  const long t = chart->GetCompareKeys()[0]->GetTickField(TS_MINUTE, 10, SF_TIME);
  const long c = chart->GetCompareKeys()[0]->GetTickField(TS_MINUTE, 10, SF_BARCLOSE);
  ASSERT_GT(t, 0);
  const int x = TickTimeToX(chart->GetSessions(), static_cast<unsigned>(t), l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
  const int y = TickValueToY(static_cast<int64_t>(chart->ScaleCompareValue(chart->GetCompareKeys()[0], c)),
                             chart->GetPriceBottom(), chart->GetPriceTop(), l.pricePlot.top, l.pricePlot.bottom);
  EXPECT_EQ(host_.scheme.GetColor(79), dc->GetPixel(x, y));
  const RECT box = {x - 1, y - 1, x + 1, y + 1};
  const int code = chart->HitTestLines(l.pricePlot, box);
  EXPECT_EQ(4, code & 4);
  EXPECT_GE(chart->GetLinesTipText(code).Find("OTC index"), 0);
}

// A box whose corners all lie on one side of the segment's line is not crossed, even where the
// x ranges overlap; one the line runs through is.
TEST(TickChartLines, SegmentsCrossingABox) {
  struct Case {
    int x1, y1, x2, y2;
    RECT box;
    BOOL hit;
  } cases[] = {
      {0, 0, 10, 10, {4, 4, 6, 6}, TRUE},
      {0, 0, 10, 10, {6, 1, 8, 3}, FALSE},    // above the line
      {0, 10, 10, 10, {4, 9, 6, 11}, TRUE},   // a flat segment through the box
      {0, 10, 10, 10, {4, 12, 6, 14}, FALSE}, // below it
      {0, 0, 0, 10, {-1, 20, 1, 22}, FALSE},  // on the line, beyond the span
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.hit, TickSegmentCrossesBox(c.x1, c.y1, c.x2, c.y2, c.box)) << c.x1 << "," << c.y1 << " " << c.box.left;
}

// Limit-up and limit-down days: with the limits' scale the day's only price is the plot's top or
// bottom row; with the day's range the scale opens a few ticks from it within the limits, and the volume
// scale holds the day's largest minute.
TEST_F(TickPaneTest, RangesOnLimitUpAndLimitDownDays) {
  struct Case {
    int price, yScale;
  } cases[] = {{110000, 1}, {90000, 1}, {110000, 3}, {90000, 3}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string id = "990" + std::to_string(n++) + ".TW";
    const int sym = src_.AddSymbol(id, "Limit", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.Event(QUOTE_EVENT_TABLE, 0, 0);
    Pump();
    for (int i = 0; i < 5; ++i) Deal(sym, 32400 + 60 * i, c.price, 10 + i);
    Open(2, 800, 500, [&](CTickModeData& s) {
      s.SetYScale(c.yScale);
      s.SetSymbolID(id.c_str(), TRUE, FALSE);
    });
    ASSERT_NE(nullptr, pane_->GetStockKey());
    ASSERT_EQ(110000, pane_->GetStockKey()->GetField(SF_UPLIMIT));
    CTickChartWnd* chart = Chart();
    ASSERT_NE(nullptr, chart);
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    EXPECT_GT(chart->GetPriceTop(), chart->GetPriceBottom()) << c.price << " " << c.yScale;
    EXPECT_LE(chart->GetPriceBottom(), c.price);
    EXPECT_GE(chart->GetPriceTop(), c.price);
    const int y = chart->PriceToY(c.price, l.pricePlot);
    if (c.yScale == 1) {
      EXPECT_EQ(c.price == 110000 ? l.pricePlot.top : l.pricePlot.bottom - 1, y) << c.price;
    }
    else EXPECT_TRUE(c.price == 110000 ? chart->GetPriceBottom() < c.price : chart->GetPriceTop() > c.price) << c.price;
    EXPECT_GE(chart->GetVolumeMax(), 14);
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// A new deal repaints only its update rectangle: a full paint after the deal differs from the
// one before only inside that rectangle.
TEST_F(TickPaneTest, AnUpdateRectangleCoversEverythingADealChanges) {
  for (int i = 0; i < 40; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 50 * (i % 9), 5 + i % 4);
  // Without the indicator area, whose running sums move its own scale with every deal.
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetYScale(1);
    s.SetShowInd(0);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  RECT client;
  chart->GetClientRect(&client);
  CMemDCCache before, after;
  CDC* a = before.GetMemDC(client.right, client.bottom, TRUE);
  CDC* b = after.GetMemDC(client.right, client.bottom, TRUE);
  ASSERT_TRUE(a && b);
  chart->OnDraw(a);
  Deal(sym_, 32400 + 60 * 40, 100200, 6);
  const RECT d = chart->GetLastDirty();
  ASSERT_GT(d.right, d.left);
  ASSERT_LT(d.right - d.left, client.right / 4);
  chart->OnDraw(b);
  int changedInside = 0;
  for (int y = 0; y < client.bottom; y += 1)
    for (int x = 0; x < client.right; x += 1) {
      const bool inside = x >= d.left && x < d.right && y >= d.top && y < d.bottom;
      const bool same = a->GetPixel(x, y) == b->GetPixel(x, y);
      if (inside) changedInside += same ? 0 : 1;
      else if (!same) ADD_FAILURE() << "pixel " << x << "," << y << " outside the update rectangle changed";
      if (!inside && !same) return;
    }
  EXPECT_GT(changedInside, 0);
}

// A halted symbol's chart says so in large text behind the chart, and the halt repaints the
// whole chart; trading again takes the text away.
TEST_F(TickPaneTest, AHaltedSymbolsChartSaysSo) {
  for (int i = 0; i < 5; ++i) Deal(sym_, 32400 + 60 * i, 100000 + 100 * i);
  Open(2);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  EXPECT_TRUE(chart->GetTitleText(pane_->GetStockKey()).IsEmpty());
  src_.State(sym_, QUOTE_STATE_HALTED);
  Pump();
  CString halted;
  halted.LoadString(40112);
  ASSERT_FALSE(halted.IsEmpty());
  EXPECT_STREQ(halted, chart->GetTitleText(pane_->GetStockKey()));
  RECT client;
  chart->GetClientRect(&client);
  const RECT d = chart->GetLastDirty();
  EXPECT_EQ(client.right, d.right - d.left);
  src_.State(sym_, QUOTE_STATE_OPEN);
  Pump();
  EXPECT_TRUE(chart->GetTitleText(pane_->GetStockKey()).IsEmpty());
}

// A halted Hong Kong symbol (state 10) titles its chart with the Hong Kong halt notice, not the
// local market's halt text; trading again takes it away.
TEST_F(TickPaneTest, AHaltedHongKongSymbolsChartTakesItsNotice) {
  const int hk = src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 60000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 5; ++i) Deal(hk, 34200 + 60 * i, 60000 + 50 * i);
  Open(2, 400, 300, [](CTickModeData& s) { s.SetSymbolID("0005.hk", TRUE, FALSE); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  EXPECT_TRUE(chart->GetTitleText(pane_->GetStockKey()).IsEmpty());
  src_.State(hk, QUOTE_STATE_HALTED);
  Pump();
  ASSERT_EQ(10, pane_->GetStockKey()->GetField(SF_STATE));
  CString notice;
  notice.LoadString(40160);
  ASSERT_FALSE(notice.IsEmpty());
  EXPECT_STREQ(notice, chart->GetTitleText(pane_->GetStockKey()));
  src_.State(hk, QUOTE_STATE_OPEN);
  Pump();
  EXPECT_TRUE(chart->GetTitleText(pane_->GetStockKey()).IsEmpty());
}

// A symbol with warrants gets the "Related warrants" link at the title's right end: the title
// gives it its room, the mouse over it underlines it, a click opens the configuration's page for
// the symbol. Without warrants, or with ShowRelWarrant off, there is no link.
TEST_F(TickPaneTest, TheRelatedWarrantsLinkOfTheTitle) {
  struct Host2 : ICommonHost {
    BOOL GetUrlByType(int type, CString& url) override {
      if (type != 92) return FALSE;
      url = "http://w/list?s=[Mirat.SYMBOL]&%s%n";
      return TRUE;
    }
  } host;
  SetCommonHost(&host);
  src_.AddSymbol("0301A.TW", "TSMC call", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_WARRANT, 150, "2330.TW");
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  struct UrlPane : TestPane {
    std::vector<CString> urls;
    void OpenUrlInFrame(const CString& url) override { urls.push_back(url); }
  };
  Deal(sym_, 32400, 100500);
  auto* pane = new UrlPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  ASSERT_TRUE(pane->HasWarrants());
  const RECT link = pane->GetWarrantLinkRect();
  const RECT title = pane->GetTitleRect();
  ASSERT_GT(link.right, link.left);
  EXPECT_EQ(800, link.right);
  EXPECT_EQ(title.right, link.left);
  EXPECT_EQ(title.top, link.top);
  EXPECT_EQ(title.bottom, link.bottom);
  const CPoint mid((link.left + link.right) / 2, (link.top + link.bottom) / 2);
  pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(mid.x, mid.y));
  EXPECT_TRUE(pane->IsWarrantHover());
  pane->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(pane->IsWarrantHover());
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
  ASSERT_EQ(1u, pane->urls.size());
  EXPECT_STREQ("http://w/list?s=2330.TW&%s%n", pane->urls[0]);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(800, 500, TRUE);
  ASSERT_NE(nullptr, dc);
  // The link is drawn in its own colour, underlined under the mouse.
  pane->Draw(dc);
  EXPECT_NE(RGB(194, 206, 49), dc->GetPixel(link.left + 2, link.bottom - 1));
  pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(mid.x, mid.y));
  pane->Draw(dc);
  EXPECT_EQ(RGB(194, 206, 49), dc->GetPixel(link.left + 2, link.bottom - 1));
  EXPECT_TRUE(pane->IsWarrantHover());

  pane->settings.SetShowRelWarrant(0);
  pane->LayoutChildren(nullptr, 2);
  EXPECT_EQ(pane->GetWarrantLinkRect().left, pane->GetWarrantLinkRect().right);
  EXPECT_EQ(800, pane->GetTitleRect().right);
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
  EXPECT_EQ(1u, pane->urls.size());
  pane->settings.SetShowRelWarrant(1);
  // A symbol without warrants has no link.
  EXPECT_TRUE(pane->SetSymbol("2317.TW", TRUE, FALSE));
  Pump();
  EXPECT_FALSE(pane->HasWarrants());
  EXPECT_EQ(pane->GetWarrantLinkRect().left, pane->GetWarrantLinkRect().right);
  SetCommonHost(nullptr);
}

// The badge's tool tip is its mark's text, cut to what the tip's buffer holds; there is no tool
// outside the badge.
TEST_F(TickPaneTest, TheBadgeToolTip) {
  EXPECT_FALSE(CTickPaneWnd::BadgeTipText('2', 0).IsEmpty());
  EXPECT_LE(CTickPaneWnd::BadgeTipText('2', 0).GetLength(), 79);
  EXPECT_TRUE(CTickPaneWnd::BadgeTipText(0, 0).IsEmpty());
  Open(2);
  TOOLINFOA ti = {};
  EXPECT_EQ(-1, pane_->OnToolHitTest(CPoint(5, 5), &ti));
  EXPECT_EQ(-1, pane_->OnToolHitTest(CPoint(5, 5), nullptr));
}

// Switching the drawing tools on hands them to the shown intraday chart; a pane that shows no
// chart-like window keeps none. A change of the system colours repaints the pane.
TEST_F(TickPaneTest, ToolsGoToTheShownChartAndSystemColoursRepaint) {
  Deal(sym_, 32400, 100500);
  Open(2);
  ASSERT_NE(nullptr, Chart());
  EXPECT_EQ(nullptr, pane_->GetActiveChart());
  pane_->SendMessage(kTickToolsEnableMsg, 13, 1);
  EXPECT_EQ(Chart(), pane_->GetActiveChart());
  pane_->SendMessage(kTickToolsEnableMsg, 0, 0);  // off: the chart stays the tools' window
  EXPECT_EQ(Chart(), pane_->GetActiveChart());

  pane_->ValidateRect(nullptr);
  RECT r = {};
  EXPECT_FALSE(pane_->GetUpdateRect(&r));
  pane_->SendMessage(WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_TRUE(pane_->GetUpdateRect(&r));
  pane_->DestroyWindow();
  Pump();

  Open(1, 800, 500, [](CTickModeData& s) { s.SetSubchart(3); });
  pane_->SendMessage(kTickToolsEnableMsg, 13, 1);
  EXPECT_EQ(nullptr, pane_->GetActiveChart());
}

// The menu's symbol items: entering a symbol shows it (not while the symbol is locked), adding
// to a list opens the list dialog on the pane's symbol and list, the related-warrants item
// switches the title's link; saving the page is offered on a system page only.
TEST_F(TickPaneTest, TheMenusSymbolAndPageItems) {
  struct ItemPane : TestPane {
    CString typed;
    std::vector<std::pair<CString, CString>> added;
    BOOL AskForSymbol(CString* symbol) override {
      *symbol = typed;
      return !typed.IsEmpty();
    }
    void AddSymbolToUserList(const CString& symbol, const CString& list) override { added.emplace_back(symbol, list); }
  };
  Deal(sym_, 32400, 100500);
  auto* pane = new ItemPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  CListID list(6, "mine");
  pane->settings.SetListID(&list);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  CMenu menu;
  CMenu* m = pane->BuildContextMenu(menu);
  ASSERT_NE(nullptr, m);
  for (UINT id : {7513u, 6123u, 7561u}) EXPECT_NE(static_cast<UINT>(-1), m->GetMenuState(id, MF_BYCOMMAND)) << id;
  EXPECT_EQ(static_cast<UINT>(MF_CHECKED), m->GetMenuState(7561, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(static_cast<UINT>(-1), m->GetMenuState(6121, MF_BYCOMMAND));  // no system page here

  pane->typed = "2317.TW";
  pane->SendMessage(WM_COMMAND, 7513, 0);
  EXPECT_STREQ("2317.TW", Symbol());
  pane->SendMessage(WM_COMMAND, 6123, 0);
  pane->SendMessage(WM_COMMAND, 6118, 0);
  ASSERT_EQ(2u, pane->added.size());
  EXPECT_STREQ("2317.TW", pane->added[0].first);
  EXPECT_STREQ(list.ToString(), pane->added[0].second);
  // A window of the pane that showed its menu for another symbol: the item adds that one.
  pane->SetMenuSymbol("2454.TW");
  pane->SendMessage(WM_COMMAND, 6118, 0);
  ASSERT_EQ(3u, pane->added.size());
  EXPECT_STREQ("2454.TW", pane->added[2].first);
  pane->SetMenuSymbol(CString());
  pane->SendMessage(WM_COMMAND, 7561, 0);
  EXPECT_EQ(0, pane->settings.GetShowRelWarrant());
  pane->SendMessage(WM_COMMAND, 7561, 0);
  EXPECT_EQ(1, pane->settings.GetShowRelWarrant());

  pane->settings.SetLockSymbol(1);
  CMenu menu2;
  m = pane->BuildContextMenu(menu2);
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(static_cast<UINT>(MF_GRAYED), m->GetMenuState(7513, MF_BYCOMMAND) & MF_GRAYED);
  pane->typed = "2454.TW";
  pane->SendMessage(WM_COMMAND, 7513, 0);
  EXPECT_STREQ("2317.TW", Symbol());
}
