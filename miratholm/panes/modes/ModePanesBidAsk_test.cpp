// The bid/ask pane on a page over the simulated market: an index's market statistics, a stock's
// own orders and deals, the chart and table as cells of its splitter, and the chart as the
// inspector's surface.
#include <gtest/gtest.h>

#include "clientlibs/goxUI/CFlatScrollbar.h"

#include <fstream>

#include <set>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>

#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/adv/CAdvModeData.h"
#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/modes/CAdvPaneWnd.h"
#include "miratholm/panes/modes/CBarPaneWnd.h"
#include "miratholm/panes/modes/CBidAskPaneWnd.h"
#include "miratholm/panes/modes/CEffectPaneWnd.h"
#include "miratholm/panes/modes/CSectorPaneWnd.h"
#include "miratholm/panes/modes/CUnassignedPaneWnd.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "miratholm/panes/signals/CAlertGrid.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/panes/tools/CEffectCompareWnd.h"
#include "platform/win32/date_testutil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"


namespace {

using modepane_test::Fixture;

class BidAskPaneTest : public Fixture {
 protected:
  // The page of sector, effect, bid/ask and sector panes with the market played seconds on; its
  // bid/ask pane.
  CBidAskPaneWnd* OpenBidAsk(int seconds) {
    OpenPage({9, 16, 7, 9});
    auto* bidask = HasFatalFailure() ? nullptr : dynamic_cast<CBidAskPaneWnd*>(Pane(2));
    if (bidask) Play(seconds);
    return bidask;
  }
};

}  // namespace

namespace {

// The bid/ask pane of an index reads its market statistics series: rows of the members' book
// totals, not the deals it falls back on without them.
TEST_F(BidAskPaneTest, TheBidAskPaneShowsTheIndexsMarketStatistics) {
  CBidAskPaneWnd* bidask = OpenBidAsk(660);
  ASSERT_TRUE(bidask);
  ASSERT_NE(bidask->Key(), nullptr);
  const bidask::Rows& rows = bidask->StatRows();
  EXPECT_FALSE(rows.fallback);
  ASSERT_GE(rows.rows.size(), 2u) << "a row each five minutes";
  CStockKey* key = bidask->Key();
  key->UpdateTick(TS_STATMARKET, 0, 0);
  const int n = key->GetTickCurrentIndex(TS_STATMARKET);
  ASSERT_GT(n, 0);
  const bidask::Row& last = rows.rows.back();
  EXPECT_EQ(last[1], key->GetTickField(TS_STATMARKET, n - 1, 40)) << "bid orders";
  EXPECT_EQ(last[5], key->GetTickField(TS_STATMARKET, n - 1, 41)) << "their volume";
  EXPECT_GT(last[1], 0);
  EXPECT_GT(last[9], 0) << "the volume ratio";
  KeepShot("bidask-stats");
  // The other markets of the index: its stocks (34) and the sums of two size classes (63).
  for (int type : {100, 11}) {
    AcceptWith<CBidAskModeData>([type](CBidAskModeData& d) { d.SetDataType(type); });
    bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
    Play(60);
    EXPECT_FALSE(bidask->StatRows().fallback) << type;
    EXPECT_GE(bidask->StatRows().rows.size(), 2u) << type;
  }
}

// An exchange's new day gives the shown pane a fresh key for its symbol, whatever the old key
// held, and its rows anew; a hidden pane only notes that it must refresh.
TEST_F(BidAskPaneTest, AnExchangesNewDayReloadsTheKeyOfAShownPane) {
  CBidAskPaneWnd* bidask = OpenBidAsk(660);
  ASSERT_TRUE(bidask);
  ASSERT_NE(bidask->Key(), nullptr);
  ASSERT_FALSE(bidask->StatRows().fallback);
  // The held key loses the series its rows read.
  for (int k : bidask->StatRows().kinds) bidask->Key()->RemoveTickID(bidask::TickKindOf(k));
  char record[472] = {};
  bidask->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(record));
  ASSERT_NE(bidask->Key(), nullptr);
  EXPECT_FALSE(bidask->StatRows().fallback);
  EXPECT_GE(bidask->StatRows().rows.size(), 2u);
  bidask->SetNeedRefresh(FALSE);
  bidask->ShowWindow(SW_HIDE);
  bidask->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(record));
  EXPECT_TRUE(bidask->NeedsRefresh());
}

// New settings of other series (here the limit moves) make the key ask its series afresh; a chart
// kind that is no longer shown gives way to the first shown one.
TEST_F(BidAskPaneTest, NewSettingsAskTheSeriesAfreshAndKeepAShownKind) {
  CBidAskPaneWnd* bidask = OpenBidAsk(660);
  ASSERT_TRUE(bidask);
  ASSERT_NE(bidask->Key(), nullptr);
  ASSERT_FALSE(bidask->StatRows().fallback);
  for (int k : bidask->StatRows().kinds) bidask->Key()->RemoveTickID(bidask::TickKindOf(k));
  const int limit = bidask->GetBidAskSettings()->GetUpDownLimit();
  AcceptWith<CBidAskModeData>([limit](CBidAskModeData& d) {
    d.SetUpDownLimit(limit ? 0 : 1);
    CUIntArray ids;
    for (unsigned k : {3u, 6u}) ids.Add(k);
    d.SetChartID(ids);
    d.SetSelectChartID(ids);
    d.SetType(1);
  });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_FALSE(bidask->StatRows().fallback);
  EXPECT_GE(bidask->StatRows().rows.size(), 2u);
  EXPECT_EQ(bidask->GetBidAskSettings()->GetType(), 4);
  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetType(7); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(bidask->GetBidAskSettings()->GetType(), 7) << "a shown kind stays";
}

// Hiding the chart lets the drawing tool go of it; the chart shown again has the tool at once.
TEST_F(BidAskPaneTest, TheChartHiddenAndShownAgainLetsGoAndTakesTheTool) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  CBidAskPaneWnd* bidask = OpenBidAsk(60);
  ASSERT_TRUE(bidask);
  CBidAskChart* chart = bidask->Splitter().GetChart();
  ASSERT_NE(chart, nullptr);
  tools.SelectTool(kToolTrend);
  chart->BindCurrentTool();
  ASSERT_TRUE(tools.IsCurrentToolBoundTo(chart));
  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetShowChart(0), d.SetShowTable(1); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  ASSERT_EQ(bidask->Splitter().GetChart(), nullptr);
  EXPECT_EQ(tools.GetBoundWnd(), nullptr);
  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetShowChart(1); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  chart = bidask->Splitter().GetChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(tools.IsCurrentToolBoundTo(chart));
}

// The pane names the chart of its split window as its tool surface, so the chart hears the pane
// become active (0x606) though it is no child of the pane: a tool it cannot take gives way to
// the selection tool, one it takes stays; with the chart hidden the pane names none.
TEST_F(BidAskPaneTest, TheSplitWindowsChartHearsItsPaneBecomeActive) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  CBidAskPaneWnd* bidask = OpenBidAsk(60);
  ASSERT_TRUE(bidask);
  CBidAskChart* chart = bidask->Splitter().GetChart();
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(chart->GetParent(), static_cast<CWnd*>(bidask));
  EXPECT_EQ(bidask->GetChartWnd(), chart);
  int refused = -1;
  for (int t = kToolModify + 1; t <= kToolInspector + 4 && refused < 0; ++t)
    if (t != kToolInspector && tools.FindTool(t) && !chart->CanUseTool(t)) refused = t;
  ASSERT_GT(refused, 0) << "a drawing tool the bid/ask chart cannot take";
  const struct {
    int tool, after;
  } cases[] = {{refused, kToolModify}, {kToolInspector, kToolInspector}};
  for (const auto& c : cases) {
    ASSERT_TRUE(tools.SelectTool(c.tool));
    EXPECT_EQ(1, chart->SendMessage(kMsgToolPaneActivated, 0, reinterpret_cast<LPARAM>(bidask->GetSafeHwnd())));
    EXPECT_EQ(c.after, tools.GetCurrentToolType()) << c.tool;
  }
  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetShowChart(0), d.SetShowTable(1); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(bidask->GetChartWnd(), nullptr);
}

// A stock given to the pane by its settings shows its own book's orders and its deals, a row
// each five minutes, and the rows go on with the trading.
TEST_F(BidAskPaneTest, TheBidAskPaneOfAStockFollowsItsOwnOrdersAndDeals) {
  CBidAskPaneWnd* bidask = OpenBidAsk(60);
  ASSERT_TRUE(bidask);
  static const char kStock[] = "2330.TW";
  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetID(kStock); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  Pump();
  ASSERT_NE(bidask->Key(), nullptr);
  CString held;
  bidask->Key()->GetID(held, 0);
  EXPECT_EQ(std::string(held), kStock);
  Play(900);
  const bidask::Rows& rows = bidask->StatRows();
  EXPECT_TRUE(rows.fallback) << "a stock has no market series: its own";
  ASSERT_GE(rows.rows.size(), 3u);
  const size_t seen = rows.rows.size();
  const int lastTime = rows.rows.back()[0];
  EXPECT_GT(rows.rows.back()[1], 0) << "bid orders";
  EXPECT_GT(rows.rows.back()[5], 0) << "their volume";
  EXPECT_GT(rows.rows.back()[3], 0) << "deals";
  Play(600);
  EXPECT_GT(rows.rows.size(), seen) << "the rows follow the trading without a reload";
  EXPECT_GT(rows.rows.back()[0], lastTime);
  ASSERT_NE(bidask->Splitter().GetTable(), nullptr);
  EXPECT_NE(std::string(bidask->Splitter().GetTable()->CellText(static_cast<int>(rows.rows.size()) - 1, 1)), "");
  KeepShot("bidask-stock");
}

// The same page at 20:00, the futures' night session under way.
class NightBidAskPaneTest : public BidAskPaneTest {
 protected:
  NightBidAskPaneTest() { clock_.Set(SimMsFromDate(20260601, 20 * 3600)); }
};

// At night the near-month future trades its night session: the chart's axis runs over that
// session, so the evening's rows stand inside the plot instead of on the right edge of the day's
// axis, and the table reads their clock times.
TEST_F(NightBidAskPaneTest, AFuturesChartAtNightRunsOverTheNightSession) {
  CBidAskPaneWnd* bidask = OpenBidAsk(5);
  ASSERT_TRUE(bidask);
  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetID("FITX*1.TF"); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  Play(1200);
  const bidask::Rows& rows = bidask->StatRows();
  ASSERT_GE(rows.rows.size(), 2u);
  CBidAskChart* chart = bidask->Splitter().GetChart();
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->AxisSession().open, 15 * 3600);
  EXPECT_EQ(chart->AxisSession().close, 29 * 3600);
  chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  const CRect plot = chart->PlotRect();
  ASSERT_GT(plot.Width(), 20);
  const int newest = chart->NewestRow();
  ASSERT_GE(newest, 0);
  // 20:00 lies five fourteenths into 15:00-05:00.
  const int x = chart->RowX(newest);
  EXPECT_GT(x, plot.left + plot.Width() / 4);
  EXPECT_LT(x, plot.left + plot.Width() / 2);
  CBidAskQuoteTable* table = bidask->Splitter().GetTable();
  ASSERT_TRUE(table);
  EXPECT_EQ(std::string(table->CellText(newest, 0)).substr(0, 3), "20:");
  // The title names the future as its key does.
  CString name;
  bidask->Key()->GetFieldString(SF_NAME, name);
  ASSERT_FALSE(name.IsEmpty());
  EXPECT_EQ(std::string(bidask->BandText()).rfind(std::string(name), 0), 0u) << bidask->BandText().GetString();
  // The inspector reaches only the night's rows: at the plot's left edge, and stepping back.
  CToolChartPos at, back;
  const POINT left = {plot.left + 1, plot.top + plot.Height() / 2};
  ASSERT_TRUE(chart->PointToAnchor(0, &left, &at));
  ASSERT_GE(at.nBar, 0);
  EXPECT_GE(rows.rows[static_cast<size_t>(at.nBar)][0] % 86400, 15 * 3600);
  ASSERT_TRUE(chart->StepAnchor(0, &at, &back, -1, 0));
  EXPECT_EQ(back.nBar, at.nBar);
  KeepShot("bidask-night");
}

}  // namespace

namespace {

// The chart and the table are cells of the pane's split window: the table lists the rows with
// their ordering, the chart's strip chooses the kind, a moved bar becomes the split weights, and
// hiding the table leaves the chart alone.
TEST_F(BidAskPaneTest, TheBidAskPanesChartAndTableAreCellsOfItsSplitter) {
  CBidAskPaneWnd* bidask = OpenBidAsk(660);
  ASSERT_TRUE(bidask);
  CBidAskSplitWnd& split = bidask->Splitter();
  ASSERT_EQ(split.GetPaneCount(), 2);
  CBidAskChart* chart = split.GetChart();
  CBidAskQuoteTable* table = split.GetTable();
  ASSERT_TRUE(chart && table);
  const int n = bidask->BidAskRowCount();
  ASSERT_GE(n, 2);
  EXPECT_EQ(table->BottomRow(), n - 1);
  EXPECT_EQ(table->CellText(n - 1, 0).GetLength(), 8) << "hh:mm:ss";
  EXPECT_TRUE(table->ColumnLaidOut(0));
  EXPECT_FALSE(table->CellText(0, 4).IsEmpty()) << "ordering of the counts";
  // A click on one of the strip's tabs chooses that kind; the strip is the chart's child along
  // its bottom.
  const std::vector<std::pair<CRect, unsigned>> tabs = chart->Tabs();
  ASSERT_GE(tabs.size(), 2u);
  CRect strip;
  chart->Strip().GetWindowRect(&strip);
  chart->ScreenToClient(&strip);
  CRect chartClient;
  chart->GetClientRect(&chartClient);
  EXPECT_EQ(strip, CRect(0, chartClient.bottom - CBidAskChart::kTabHeight, chartClient.right, chartClient.bottom));
  EXPECT_EQ(chart->Strip().GetDlgCtrlID(), static_cast<int>(CBidAskChart::kStripId));
  for (const auto& [rc, id] : {tabs[1], tabs[0]}) {
    const CPoint p = rc.CenterPoint() - strip.TopLeft();
    chart->Strip().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(bidask->GetBidAskSettings()->GetType(), static_cast<int>(id) + 1);
    CString caption;
    caption.LoadString(42030 + id);
    EXPECT_EQ(chart->Strip().GetTabLabel(chart->Strip().GetCurSel()), caption);
  }
  EXPECT_EQ(chart->ChartSeries().line[0].size(), static_cast<size_t>(n));
  // A moved bar: the cells' heights are the new weights.
  split.m_area.m_rcPane[0].bottom -= 20;
  split.m_area.m_rcPane[1].top -= 20;
  split.OnAction(1);
  int top = 0, down = 0;
  bidask->GetBidAskSettings()->GetSplitSizes(&top, &down);
  EXPECT_EQ(top, split.m_area.m_rcPane[0].bottom - split.m_area.m_rcPane[0].top);
  EXPECT_EQ(down, split.m_area.m_rcPane[1].bottom - split.m_area.m_rcPane[1].top);
  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetShowTable(0); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  Pump();
  EXPECT_EQ(split.GetPaneCount(), 1);
  EXPECT_TRUE(split.GetChart());
  EXPECT_FALSE(split.GetTable());
  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetShowTable(1); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  Pump();
  EXPECT_EQ(split.GetPaneCount(), 2);
  EXPECT_TRUE(split.GetTable());
  bidask->SendMessage(WM_COLORSET_CHANGED, 0, 0);
  Pump();
  // A picture of the pane carries the cells: the chart's strip at its place.
  chart = split.GetChart();
  ASSERT_TRUE(chart);
  {
    // With performance logging every paint of the chart is logged; a whole one as such.
    CGoxLog log((dir_ + "/log").c_str(), "BidAskTiming", "BA", FALSE, TRUE);
    host_.log = &log;
    host_.perf = true;
    chart->Invalidate();
    chart->UpdateWindow();
    const RECT corner = {0, 0, 4, 4};
    chart->InvalidateRect(&corner);
    chart->UpdateWindow();
    host_.perf = false;
    host_.log = nullptr;
    log.Flush();
    std::vector<std::string> lines;
    std::ifstream in(dir_ + "/log/BidAskTiming.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("BidAskChart OnPaint ReDraw All (["), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("BidAskChart OnPaint over elaspse (["), std::string::npos) << lines[1];
  }
  chart->UpdateWindow();
  ASSERT_GE(chart->Tabs().size(), 2u);
  CRect client, at;
  bidask->GetClientRect(&client);
  chart->GetWindowRect(&at);
  bidask->ScreenToClient(&at);
  CClientDC screen(bidask);
  CDC mem;
  CBitmap bmp;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen) && bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
  CBitmap* old = mem.SelectObject(&bmp);
  bidask->Paint(&mem, 1);
  // The strip's own picture, drawn apart, is the one the pane's picture carries at its place.
  CRect stripAt;
  chart->Strip().GetWindowRect(&stripAt);
  chart->ScreenToClient(&stripAt);
  CDC own;
  CBitmap ownBmp;
  ASSERT_TRUE(own.CreateCompatibleDC(&screen) && ownBmp.CreateCompatibleBitmap(&screen, stripAt.Width(), stripAt.Height()));
  CBitmap* ownOld = own.SelectObject(&ownBmp);
  chart->Strip().PrintTabs(&own);
  int same = 0, all = 0;
  for (int y = 0; y < stripAt.Height(); y += 3)
    for (int x = 0; x < stripAt.Width(); x += 3, ++all)
      same += own.GetPixel(x, y) == mem.GetPixel(at.left + stripAt.left + x, at.top + stripAt.top + y);
  own.SelectObject(ownOld);
  mem.SelectObject(old);
  EXPECT_EQ(same, all);
  KeepShot("bidask-cells");
}

}  // namespace

namespace {

// The chart is the inspector's surface: a point picks its row, the inspector's lines of a row
// carry its time, the symbol, the kind's heading, each series' value and the value under it; a row
// that no longer exists reads as the newest; standing on the newest row follows new rows. The
// While Rotate is on the chart's kinds step on timer 10, but not while the pane's context menu is
// up; the strip's rotation button turns the rotation off and on again.
CWnd* g_rotatingChart = nullptr;
int g_typeInMenu = 0;
CBidAskModeData* g_rotatingSettings = nullptr;

TEST_F(BidAskPaneTest, TheKindsRotateButHoldStillWhileThePanesMenuIsUp) {
  CBidAskPaneWnd* bidask = OpenBidAsk(660);
  ASSERT_TRUE(bidask);
  CBidAskChart* chart = bidask->Splitter().GetChart();
  ASSERT_TRUE(chart);
  CBidAskModeData* md = bidask->GetBidAskSettings();
  ASSERT_GE(md->GetShownChartIDs().size(), 2u);
  md->SetRotate(1);
  chart->ApplyRotation();
  EXPECT_TRUE(chart->Strip().GetTabRotate());
  const int first = md->GetType();
  chart->SendMessage(WM_TIMER, CBidAskChart::kRotateTimer, 0);
  const int second = md->GetType();
  EXPECT_NE(second, first);
  CString caption;
  caption.LoadString(42030 + static_cast<UINT>(second - 1));
  EXPECT_EQ(chart->Strip().GetTabLabel(chart->Strip().GetCurSel()), caption) << "the strip follows";
  // The timer fires while the menu is up: the kind stays.
  g_rotatingChart = chart;
  g_rotatingSettings = md;
  g_typeInMenu = 0;
  HHOOK watch = ::SetWindowsHookExA(
      WH_CALLWNDPROC,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code == HC_ACTION && cwp != nullptr && cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) {
          if (g_typeInMenu == 0) {
            g_rotatingChart->SendMessage(WM_TIMER, CBidAskChart::kRotateTimer, 0);
            g_typeInMenu = g_rotatingSettings->GetType();
          }
          ::EndMenu();
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
      },
      nullptr, ::GetCurrentThreadId());
  CRect rc;
  bidask->GetWindowRect(&rc);
  bidask->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bidask->m_hWnd), MAKELPARAM(rc.left + 20, rc.top + 20));
  ::UnhookWindowsHookEx(watch);
  EXPECT_EQ(g_typeInMenu, second);
  // The strip's rotation button: off, the timer changes nothing; the setting follows.
  chart->Strip().SetTabRotate(FALSE);
  chart->SendMessage(WM_COMMAND, MAKEWPARAM(CBidAskChart::kStripId, GTN_ROTATECHANGE), 0);
  EXPECT_EQ(md->GetRotate(), 0);
  chart->SendMessage(WM_TIMER, CBidAskChart::kRotateTimer, 0);
  EXPECT_EQ(md->GetType(), second);
}

// time and value labels stand at the row and repaint after the temporary font objects went.
TEST_F(BidAskPaneTest, TheBidAskChartIsTheInspectorsSurface) {
  CBidAskPaneWnd* bidask = OpenBidAsk(960);
  ASSERT_TRUE(bidask);
  CBidAskChart* chart = bidask->Splitter().GetChart();
  ASSERT_TRUE(chart);
  EXPECT_EQ(CToolPaneBase::InspectorSurfaceOf(bidask), chart) << "the chart inside the pane's split window";
  EXPECT_EQ(chart->GetPaneKindMask(), 0x1001);
  bidask->GetBidAskSettings()->SetType(5);
  chart->Recompute();
  chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const int n = bidask->BidAskRowCount();
  ASSERT_GE(n, 3);
  auto str = [](UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  };
  auto time = [&](int r) {
    const int t = bidask->BidAskValue(r, 0);
    CString s;
    s.Format("%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    return s;
  };
  auto count = [&](int r, int c) {
    CString s;
    s.Format(bidask->BidAskTwoDecimals() ? "%.2f" : "%.3f", bidask->BidAskValue(r, c) * 0.0001);
    return s;
  };
  const struct {
    int asked, shown;
  } kRows[] = {{1, 1}, {n - 1, n - 1}, {n + 4, n - 1}};
  for (const auto& c : kRows) {
    SCOPED_TRACE(c.asked);
    CToolChartPos pos;
    pos.nBar = c.asked;
    POINT pt;
    // The row's point picks the row again.
    if (c.asked < n) {
      ASSERT_TRUE(chart->AnchorToPoint(0, &pos, &pt));
      ASSERT_TRUE(chart->PointToAnchor(0, &pt, &pos));
      EXPECT_EQ(pos.nBar, c.asked);
      EXPECT_TRUE(chart->HasBarAt(&pos));
    }
    std::vector<CToolInspectLine> lines;
    ASSERT_EQ(chart->GetInspectorText(0, &pos, &lines), 7);
    EXPECT_EQ(lines[0].label, str(40202));
    EXPECT_EQ(lines[0].value, time(c.shown));
    EXPECT_EQ(lines[2].label, str(40222));
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(lines[3 + s].label, str(40203 + s));
      EXPECT_EQ(lines[3 + s].value, count(c.shown, 1 + s));
    }
    EXPECT_EQ(lines[6].label, str(39018));
    // Standing on the newest row follows it, an earlier row does not.
    chart->OnInspectorMoved(0, &pos);
    EXPECT_EQ(chart->IsFollowingLastBar() != FALSE, c.shown == n - 1);
  }
  // Row steps stay on the table (the newest row follows new rows); value steps stay in the area.
  {
    CToolChartPos from, to;
    from.nBar = 1;
    ASSERT_TRUE(chart->StepAnchor(0, &from, &to, 1, 0));
    EXPECT_EQ(to.nBar, 2);
    from.nBar = n - 1;
    chart->SetFollowLastBar(FALSE);
    ASSERT_TRUE(chart->StepAnchor(0, &from, &to, 1, 0));
    EXPECT_EQ(to.nBar, n - 1);
    EXPECT_TRUE(chart->IsFollowingLastBar());
    // A value step that keeps the point inside the area keeps the value; one that would take it
    // out goes three steps, turned back at the edge it crosses (kind 5 has no band: the main
    // area is the plot).
    RECT area;
    ASSERT_TRUE(chart->GetAreaRect(&area, 0));
    const int x = (area.left + area.right) / 2;
    const struct {
      int y, steps, shown;
    } kSteps[] = {
        {area.top + 20, -5, area.top + 20},   {area.top + 20, 5, area.top + 20},
        {area.top + 2, -5, area.top + 13},    {area.bottom - 1, 4, area.bottom - 11},
        {area.top + 20, -100000, area.bottom},
    };
    for (const auto& c : kSteps) {
      CToolChartPos at, stepped;
      const POINT p = {x, c.y};
      ASSERT_TRUE(chart->PointToAnchor(0, &p, &at));
      ASSERT_TRUE(chart->StepAnchor(0, &at, &stepped, 0, c.steps));
      POINT shown;
      ASSERT_TRUE(chart->AnchorToPoint(0, &stepped, &shown));
      EXPECT_NEAR(shown.y, c.shown, 1) << c.y << " " << c.steps;
    }
  }
  // The newest point as the tools get it.
  double value = 0;
  int date = 0, index = 0;
  ASSERT_TRUE(chart->GetNewestPoint(&value, &date, &index));
  EXPECT_EQ(index, n - 1);
  CToolChartPos newest;
  BOOL inRange = FALSE;
  ASSERT_TRUE(chart->ResolveAnchor(0, 0, date, index, value, &newest, &inRange));
  EXPECT_TRUE(inRange);
  EXPECT_FALSE(chart->ResolveAnchor(0, 0, gox::test::AddDays(date, 1), index, value, &newest, &inRange)) << "another day";
  {
    // A value inside the area is taken as it is; one whose point lies on the top edge or above
    // it is lifted by one.
    RECT area;
    ASSERT_TRUE(chart->GetAreaRect(&area, 0));
    CToolChartPos mid, top;
    const POINT p = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ASSERT_TRUE(chart->PointToAnchor(0, &p, &mid));
    const POINT q = {p.x, area.top - 5};
    ASSERT_TRUE(chart->PointToAnchor(0, &q, &top));
    CToolChartPos resolved;
    for (const double v : {mid.dValue, top.dValue, top.dValue * 1000}) {
      ASSERT_TRUE(chart->ResolveAnchor(0, 0, date, index, v, &resolved, &inRange)) << v;
      EXPECT_DOUBLE_EQ(resolved.dValue, v == mid.dValue ? v : v + 1) << v;
      EXPECT_EQ(resolved.nBar, index);
    }
    ASSERT_TRUE(chart->ResolveAnchor(0, 0, date, index, value, &newest, &inRange));
  }
  // The labels: the row's time under the plot, the value left of it.
  chart->ShowAxisLabels(0, &newest, TRUE);
  CWnd* labels[2] = {chart->AxisLabel(0), chart->AxisLabel(1)};
  ASSERT_TRUE(labels[0] && labels[1]);
  CString shown;
  labels[0]->GetWindowText(shown);
  EXPECT_EQ(shown, time(n - 1));
  CRect at;
  labels[1]->GetWindowRect(&at);
  chart->ScreenToClient(&at);
  EXPECT_LE(at.right, chart->PlotRect().left);
  CGdiObject::DeleteTempMap();
  for (CWnd* label : labels) {
    EXPECT_TRUE(label->IsWindowVisible());
    label->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  KeepShot("bidask-inspector");
  chart->ShowAxisLabels(0, &newest, FALSE);
  EXPECT_FALSE(labels[0]->IsWindowVisible());
}

// The pane holds the keys for its chart: with the data inspector at work in the chart the
// arrows step the tool a row, and the frame's bar and the chart's labels name that row.
TEST_F(BidAskPaneTest, ThePanesArrowKeysStepTheInspectorInItsChart) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  CBidAskPaneWnd* bidask = OpenBidAsk(960);
  ASSERT_TRUE(bidask);
  CBidAskChart* chart = bidask->Splitter().GetChart();
  ASSERT_TRUE(chart);
  chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const int n = bidask->BidAskRowCount();
  ASSERT_GE(n, 6);
  tools.isActivePane = [chart](CWnd* w) { return w == chart ? TRUE : FALSE; };
  CString barTime;
  tools.showInspectorLines = [&barTime](CToolPaneBase*, const CToolChartPos&, int, int,
                                        const std::vector<CToolInspectLine>& lines, BOOL, BOOL) {
    barTime = lines.empty() ? CString() : lines[0].value;
    return TRUE;
  };
  auto time = [&](int r) {
    const int t = bidask->BidAskValue(r, 0);
    CString s;
    s.Format("%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    return s;
  };
  ASSERT_TRUE(tools.SelectTool(kToolInspector));
  auto* inspector = dynamic_cast<CInspectorTool*>(tools.GetCurrentTool().get());
  ASSERT_TRUE(inspector);
  const int start = n / 2;
  CToolChartPos pos;
  pos.nBar = start;
  POINT pt;
  ASSERT_TRUE(chart->AnchorToPoint(0, &pos, &pt));
  pt.y = (chart->PlotRect().top + chart->PlotRect().bottom) / 2;
  ASSERT_TRUE(chart->PointToAnchor(0, &pt, &pos));
  tools.SetToolWnd(chart, TRUE);
  ASSERT_TRUE(inspector->InspectAt(chart, 0, pos));
  ASSERT_EQ(barTime, time(start));
  const struct {
    UINT key;
    int row;
  } kSteps[] = {{VK_LEFT, start - 1}, {VK_LEFT, start - 2}, {VK_RIGHT, start - 1}};
  for (const auto& c : kSteps) {
    bidask->SendMessage(WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(barTime, time(c.row)) << c.row;
    CWnd* label = chart->AxisLabel(0);
    ASSERT_TRUE(label);
    CString shown;
    label->GetWindowText(shown);
    EXPECT_TRUE(label->IsWindowVisible()) << c.row;
    EXPECT_EQ(shown, time(c.row));
  }
  tools.SelectTool(kToolModify);
}

// Another sampling or another symbol gives other rows: an inspector left on an earlier row
// stands on the newest one again and follows it.
TEST_F(BidAskPaneTest, ASamplingOrSymbolChangeSetsTheInspectorOnTheNewestRow) {
  CBidAskPaneWnd* bidask = OpenBidAsk(960);
  ASSERT_TRUE(bidask);
  CBidAskChart* chart = bidask->Splitter().GetChart();
  ASSERT_TRUE(chart);
  chart->SetFollowLastBar(FALSE);
  bidask->SendMessage(WM_COMMAND, CBidAskPaneWnd::kCmdFreqLast, 0);
  ASSERT_EQ(bidask->GetBidAskSettings()->GetFreq(), 115);
  ASSERT_GT(bidask->BidAskRowCount(), 0);
  EXPECT_TRUE(chart->IsFollowingLastBar()) << "the sampling";
  chart->SetFollowLastBar(FALSE);
  bidask->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("OTC.TW"), 0);
  ASSERT_EQ(bidask->GetBidAskSettings()->GetID(), CString("OTC.TW"));
  chart = bidask->Splitter().GetChart();
  ASSERT_TRUE(chart);
  double value = 0;
  int date = 0, index = 0;
  ASSERT_TRUE(chart->GetNewestPoint(&value, &date, &index)) << "the other market has rows";
  EXPECT_TRUE(chart->IsFollowingLastBar()) << "the symbol";
}

}  // namespace

namespace {

// The owner frame of the quick-code test: the commands it is sent.
struct CommandFrame : CFrameWnd {
  std::vector<UINT> commands;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_COMMAND) commands.push_back(LOWORD(wp));
    return CFrameWnd::WindowProc(msg, wp, lp);
  }

 protected:
  void PostNcDestroy() override {}
};

// The pane's quick codes choose a drawing tool of its frame; codes of other sets are left to the
// page view.
TEST_F(BidAskPaneTest, TheBidAskPanesQuickCodesChooseTheFramesTool) {
  CBidAskPaneWnd* bidask = OpenBidAsk(0);
  ASSERT_TRUE(bidask);
  pane_test::Host<CommandFrame> owner;
  owner.scheme.LoadStyle(0);
  ASSERT_TRUE(owner.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  SetPaintHost(&owner);
  const struct {
    const char* code;
    BOOL handled;
    std::vector<UINT> commands;
  } cases[] = {{"*71", TRUE, {6244}}, {"*79", TRUE, {6231}}, {"*72", FALSE, {}}, {"/71", FALSE, {}}, {"", FALSE, {}}};
  for (const auto& c : cases) {
    owner.frame.commands.clear();
    EXPECT_EQ(c.handled, bidask->HandleShortcut(c.code)) << c.code;
    EXPECT_EQ(c.commands, owner.frame.commands) << c.code;
  }
  EXPECT_FALSE(bidask->HandleShortcut(nullptr));
  SetPaintHost(&host_);
  owner.frame.DestroyWindow();
}

}  // namespace

namespace {

// The table's scroll bar stands at its right edge, and just outside it in the frame's second
// full-screen mode.
TEST_F(BidAskPaneTest, TheQuoteTablesScrollBarLeavesTheTableInTheSecondFullScreenMode) {
  CBidAskPaneWnd* bidask = OpenBidAsk(3600);
  ASSERT_TRUE(bidask);
  CBidAskQuoteTable* table = bidask->Splitter().GetTable();
  ASSERT_TRUE(table);
  struct FullScreen : IPaintHost {
    explicit FullScreen(IPaintHost* host) : base(host) {}
    IPaintHost* base;
    BOOL on = FALSE;
    CColorScheme* GetColorScheme(CWnd* w) override { return base->GetColorScheme(w); }
    CFrameWnd* FindOwnerFrame(CWnd* w) override { return base->FindOwnerFrame(w); }
    CGoxLog* GetAppLog() override { return base->GetAppLog(); }
    BOOL IsPerformanceLogging() override { return base->IsPerformanceLogging(); }
    BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return on; }
  } full(GetPaintHost());
  SetPaintHost(&full);
  const struct {
    BOOL fullScreen;
    int right;  // the bar's left edge from the table's right edge
  } kCases[] = {{FALSE, -15}, {TRUE, 0}};
  for (const auto& c : kCases) {
    full.on = c.fullScreen;
    CRect client;
    table->GetClientRect(&client);
    table->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    CWnd* bar = table->GetDlgItem(8058);
    ASSERT_NE(nullptr, bar);
    CRect r;
    bar->GetWindowRect(&r);
    table->ScreenToClient(&r);
    EXPECT_EQ(client.right + c.right, r.left) << c.fullScreen;
  }
  SetPaintHost(full.base);
}

// A picture of the pane carries the table's scroll bar while it shows, as the bar draws itself;
// a table not even one text line high has no header and so no columns.
TEST_F(BidAskPaneTest, TheTablesPictureCarriesItsScrollBarAndALowTableHasNoColumns) {
  CBidAskPaneWnd* bidask = OpenBidAsk(3600);
  ASSERT_TRUE(bidask);
  CBidAskQuoteTable* table = bidask->Splitter().GetTable();
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->ScrollShown());
  auto* bar = dynamic_cast<CFlatScrollbar*>(table->GetDlgItem(CBidAskQuoteTable::kScrollId));
  ASSERT_NE(bar, nullptr);
  CRect client, at;
  bidask->GetClientRect(&client);
  bar->GetWindowRect(&at);
  bidask->ScreenToClient(&at);
  ASSERT_GT(at.Width(), 0);
  ASSERT_GT(at.Height(), 0);
  CClientDC screen(bidask);
  CDC mem, own;
  CBitmap bmp, ownBmp;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen) && bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
  ASSERT_TRUE(own.CreateCompatibleDC(&screen) && ownBmp.CreateCompatibleBitmap(&screen, at.Width(), at.Height()));
  CBitmap* old = mem.SelectObject(&bmp);
  CBitmap* ownOld = own.SelectObject(&ownBmp);
  bidask->Paint(&mem, 1);
  bar->Printing(&own);
  int same = 0, all = 0;
  for (int y = 0; y < at.Height(); y += 3)
    for (int x = 0; x < at.Width(); x += 2, ++all) same += own.GetPixel(x, y) == mem.GetPixel(at.left + x, at.top + y);
  // The bar's picture is not the table's background: the comparison sees the bar itself.
  int differs = 0;
  const COLORREF back = mem.GetPixel(at.left - 30, at.top + at.Height() / 2);
  for (int y = 0; y < at.Height(); y += 3) differs += own.GetPixel(at.Width() / 2, y) != back;
  own.SelectObject(ownOld);
  mem.SelectObject(old);
  EXPECT_EQ(same, all);
  EXPECT_GT(differs, 0);

  CDC* dc = table->GetDC();
  ASSERT_NE(dc, nullptr);
  table->Paint(dc);
  EXPECT_TRUE(table->ColumnLaidOut(0));
  table->ReleaseDC(dc);
  CRect rc;
  table->GetWindowRect(&rc);
  table->GetParent()->ScreenToClient(&rc);
  table->MoveWindow(rc.left, rc.top, rc.Width(), 6);
  dc = table->GetDC();
  table->Paint(dc);
  table->ReleaseDC(dc);
  for (int c = 0; c < CBidAskQuoteTable::kCols; ++c) EXPECT_FALSE(table->ColumnLaidOut(c)) << c;
}

}  // namespace
