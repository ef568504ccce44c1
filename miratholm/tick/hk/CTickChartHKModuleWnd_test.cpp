// The Hong Kong intraday chart inside a tick pane: what its compare symbols' notices change,
// which names its line tips give, what its picture shows and what the data inspector reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/tick/TickPaneTestRig.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/Tools.h"
#include "platform/mfc/CDC.h"

using namespace tick_test;

namespace {

class HKChartWindow : public TickPaneTest {
 protected:
  // The pane's symbol and one compare symbol dealing the same relative prices, so that their
  // lines lie on one another; the chart sits in the pane as its Hong Kong pages place it.
  void OpenChart(BOOL shown, const std::function<void()>& deals = {},
                 const std::function<void(CTickModeData&)>& adjust = {}, int width = 600) {
    if (deals) {
      deals();
    } else {
      for (int i = 0; i < 20; ++i) {
        src_.Deal(sym_, 32400 + 600 * i, 100000 + 500 * (i % 5), 5);
        src_.Deal(other_, 32400 + 600 * i, 10000 + 50 * (i % 5), 5);
      }
    }
    Pump();
    Open(2, 800, 500, [shown, adjust](CTickModeData& s) {
      s.SetShowBenchmark(shown);
      if (adjust) adjust(s);
    });
    pane_->GetCompareList(0).Add("2317.TW", 1);
    CloseChart();
    chart_ = new CTickChartHKModuleWnd;
    chart_->SetOwnerPane(pane_);
    ASSERT_TRUE(chart_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 400), pane_, 0x7001));
    chart_->OnShowChanged(TRUE);
    Pump();
  }
  void CloseChart() {
    if (chart_ == nullptr) return;
    chart_->DestroyWindow();
    delete chart_;
    chart_ = nullptr;
  }
  void TearDown() override {
    CloseChart();
    TickPaneTest::TearDown();
  }
  // The masks of every line tip over the price plot.
  std::vector<int> TipMasks() {
    RECT a[CHKChartLayout::kAreaCount];
    EXPECT_TRUE(chart_->GetAreas(nullptr, a));
    const RECT& plot = a[CHKChartLayout::kPricePlot];
    std::vector<int> masks;
    for (int y = plot.top; y < plot.bottom; ++y)
      for (int x = plot.left; x < plot.right; x += 2) {
        const INT_PTR id = chart_->OnToolHitTest(CPoint(x, y), nullptr);
        if (id != -1) masks.push_back(static_cast<int>(id & 0xFFFF));
      }
    return masks;
  }
  // The chart's picture as a print takes it, after a paint gave the layout its label columns.
  void Picture(const std::function<void(CDC&)>& check) {
    chart_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT client;
    chart_->GetClientRect(&client);
    CClientDC screen(chart_);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, client.right, client.bottom));
    CBitmap* old = mem.SelectObject(&bmp);
    chart_->DrawBackground(&mem, 1);
    check(mem);
    mem.SelectObject(old);
  }
  COLORREF Colour(int id) { return chart_->GetColorScheme()->GetColor(id); }
  static bool Finds(CDC& dc, const RECT& r, COLORREF c) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (dc.GetPixel(x, y) == c) return true;
    return false;
  }
  CTickChartHKModuleWnd* chart_ = nullptr;
};

TEST_F(HKChartWindow, LineTipsNameTheComparedLinesOnlyWhileTheyAreShown) {
  for (BOOL shown : {FALSE, TRUE}) {
    SCOPED_TRACE(shown);
    ASSERT_NO_FATAL_FAILURE(OpenChart(shown));
    const std::vector<int> masks = TipMasks();
    ASSERT_FALSE(masks.empty()) << "the symbol's line gives tips";
    const bool both = std::find(masks.begin(), masks.end(), 3) != masks.end();
    const bool compareOnly = std::find(masks.begin(), masks.end(), 2) != masks.end();
    EXPECT_EQ(both, static_cast<bool>(shown));
    EXPECT_FALSE(compareOnly) << "the lines lie on one another";
    if (shown) {
      EXPECT_EQ(chart_->GetLinesTipText(3), CString("TSMC\r\nHon Hai"));
      // A wide request gets the whole text from the chart, however many names it joins.
      NMTTDISPINFOW wide{};
      wide.hdr.hwndFrom = nullptr;
      wide.hdr.code = TTN_NEEDTEXTW;
      wide.hdr.idFrom = 3;
      chart_->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
      ASSERT_NE(wide.lpszText, nullptr);
      EXPECT_EQ(std::wstring(wide.lpszText), std::wstring(L"TSMC\r\nHon Hai"));
    }
    CloseChart();
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

TEST_F(HKChartWindow, ACompareSymbolsNewDealsMoveTheRangeOnlyWhileItIsShown) {
  for (BOOL shown : {FALSE, TRUE}) {
    SCOPED_TRACE(shown);
    ASSERT_NO_FATAL_FAILURE(OpenChart(shown));
    const int high = chart_->GetPriceScale().m_high;
    ASSERT_GT(high, 0);
    // A compare deal far above anything the symbol dealt: in the symbol's terms far above its
    // range.
    src_.Deal(other_, 32400 + 600 * 21, 13000, 5);
    Pump();
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol("2317.TW");
    rec.SetInt16(20, TS_TICK);
    chart_->OnHalpDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(&rec), FALSE);
    if (shown) {
      EXPECT_GT(chart_->GetPriceScale().m_high, high);
    } else {
      EXPECT_EQ(chart_->GetPriceScale().m_high, high);
    }
    CloseChart();
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// Direction colouring: a column whose deals went 100, 98, 99 after a column that ended at 101
// joins in the falling colour, falls from 100 to 99 and rises from 98 to 99; the limit-up price
// labels in its own colours.
TEST_F(HKChartWindow, ThePictureColoursColumnsByDirectionAndMarksTheLimitUpLabel) {
  ASSERT_NO_FATAL_FAILURE(OpenChart(
      FALSE,
      [this] {
        src_.Deal(sym_, 32400, 101000, 5);
        for (int price : {100000, 98000, 99000}) src_.Deal(sym_, 36000, price, 5);
        src_.Deal(sym_, 39600, 110000, 5);
      },
      [](CTickModeData& s) { s.SetLineColor(2); }));
  const CHKPriceScale& scale = chart_->GetShownPriceScale();
  ASSERT_NE(std::find(std::begin(scale.m_labels), std::end(scale.m_labels), 110000), std::end(scale.m_labels))
      << "the limit-up price is the top label";
  Picture([&](CDC& dc) {
    RECT a[CHKChartLayout::kAreaCount];
    ASSERT_TRUE(chart_->GetAreas(&dc, a));
    const RECT& plot = a[CHKChartLayout::kPricePlot];
    RECT upper, lower;
    int high, low, ref;
    BOOL single;
    ASSERT_TRUE(scale.GetMapping(plot, &upper, &lower, &high, &low, &ref, &single));
    auto y = [&](int p) { return PriceToY(p, upper, lower, ref, high, low, single); };
    const int x0 = chart_->GetTimeMap().TimeToX(plot, 32400), x1 = chart_->GetTimeMap().TimeToX(plot, 36000);
    ASSERT_GT(y(99000) - y(100000), 4);
    EXPECT_EQ(dc.GetPixel(x1, (y(100000) + y(99000)) / 2), Colour(77)) << "down from the column's top";
    EXPECT_EQ(dc.GetPixel(x1, (y(98000) + y(99000)) / 2), Colour(76)) << "up from the column's bottom";
    const int mx = (x0 + x1) / 2, my = (y(101000) + y(100000)) / 2;
    EXPECT_TRUE(Finds(dc, RECT{mx - 1, my - 1, mx + 2, my + 2}, Colour(77))) << "the join into a lower first price";
    EXPECT_FALSE(Finds(dc, plot, Colour(78))) << "no equal prices to join";
    const RECT& column = a[CHKChartLayout::kPriceLabels];
    const RECT top{column.left, y(110000) - 2, column.right, y(110000) + 3};
    EXPECT_TRUE(Finds(dc, top, Colour(31))) << "the limit-up label's background";
  });
}

// Narrower than three time labels: the plot's background, its dotted hour lines and its frame,
// no label and no line.
TEST_F(HKChartWindow, ANarrowChartShowsOnlyItsPlotWithHourLinesAndFrame) {
  ASSERT_NO_FATAL_FAILURE(OpenChart(FALSE, {}, {}, 60));
  Picture([&](CDC& dc) {
    RECT client;
    chart_->GetClientRect(&client);
    RECT a[CHKChartLayout::kAreaCount];
    ASSERT_TRUE(chart_->GetAreas(&dc, a));
    const RECT& plot = a[CHKChartLayout::kPlot];
    ASSERT_LT(plot.right - plot.left, 3 * 30);
    EXPECT_EQ(dc.GetPixel(plot.left, plot.top), Colour(70)) << "the frame round the plot";
    EXPECT_TRUE(Finds(dc, plot, Colour(73))) << "dotted hour lines";
    // Hour labels and ticks, price and volume labels and the line (one colour in the light style).
    for (int id : {74, 21, 27, 78}) EXPECT_FALSE(Finds(dc, client, Colour(id))) << id;
  });
}

// The inspector reads an anchor: off the plot the chart as a whole finds no deal, shows the
// missing-value text and still lists the compare symbols; a deal's change fields it lacks read
// "--"; the time and value tips stand at the anchor; a price step keeps the deal's price in
// the anchor; the status text summarises the deal; a deal is a bar only at the tick frequency.
TEST_F(HKChartWindow, TheInspectorReadsAnchorsAndTheDealsAreTickBars) {
  ASSERT_NO_FATAL_FAILURE(OpenChart(TRUE));
  chart_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(key, nullptr);
  CString missing;
  missing.LoadString(39119);
  std::vector<CToolInspectLine> lines;
  CToolChartPos none;
  ASSERT_EQ(chart_->GetInspectorText(2, &none, &lines), 9 + 3) << "nine lines and three for the compare symbol";
  EXPECT_EQ(lines[2].value, missing) << "no deal's price";
  EXPECT_EQ(lines[5].value, missing) << "no deal's volume";
  EXPECT_EQ(lines[9].value, CString("Hon Hai"));
  EXPECT_EQ(lines[10].value, missing) << "the compare symbol has no deal at no time";

  CToolAreaInfo price;
  ASSERT_TRUE(chart_->GetAreaInfo(0, &price));
  const POINT right{price.rect.right - 2, (price.rect.top + price.rect.bottom) / 2};
  CToolChartPos at;
  ASSERT_TRUE(chart_->PointToAnchor(0, &right, &at));
  ASSERT_EQ(chart_->GetInspectorText(0, &at, &lines), 10 + 3);
  EXPECT_EQ(lines[3].value, CString("--")) << "the deal list carries no change";
  EXPECT_EQ(lines[4].value, CString("--"));
  CString deal;
  key->GetTickFieldString(1, at.nTime, 48, deal, 1);
  EXPECT_EQ(lines[2].value, deal);
  EXPECT_NE(lines[11].value, missing) << "the compare symbol's deal at the same time";

  // The tips stand at the anchor (a deal's price here), not where the mouse is.
  CToolChartPos dealAt = at;
  dealAt.dValue = key->GetTickField(1, at.nTime, 48);
  POINT anchor{};
  ASSERT_TRUE(chart_->AnchorToPoint(0, dealAt, &anchor));
  chart_->ShowAxisLabels(0, &dealAt, TRUE);
  std::vector<RECT> tips;
  for (HWND h = ::GetWindow(chart_->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (::GetDlgCtrlID(h) == 9000 && ::IsWindowVisible(h)) {
      RECT r;
      ::GetWindowRect(h, &r);
      chart_->ScreenToClient(&r);
      tips.push_back(r);
    }
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_NEAR((tips[0].left + tips[0].right) / 2, anchor.x, 1) << "the time under the anchor's column";
  EXPECT_EQ(tips[1].right, price.rect.left - 3) << "the value left of the plot";
  EXPECT_NEAR((tips[1].top + tips[1].bottom) / 2, anchor.y, 1) << "at the anchor's height";
  chart_->ShowAxisLabels(0, &dealAt, FALSE);
  for (HWND h = ::GetWindow(chart_->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    EXPECT_FALSE(::GetDlgCtrlID(h) == 9000 && ::IsWindowVisible(h)) << "hidden again";

  // A price step moves the value and keeps the deal's price in the anchor's copies.
  CToolChartPos stepped;
  ASSERT_TRUE(chart_->StepAnchor(0, &dealAt, &stepped, 0, -1));
  EXPECT_GT(stepped.dValue, dealAt.dValue);
  EXPECT_EQ(stepped.anBarValue[3], key->GetTickField(1, at.nTime, 48));

  CString status;
  chart_->FormatStatusText(0, &at, &status);
  EXPECT_NE(status.Find("TSMC"), -1) << status;
  EXPECT_NE(status.Find(deal), -1) << status;

  EXPECT_TRUE(chart_->HasBarAt(&at, 1, 0));
  EXPECT_FALSE(chart_->HasBarAt(&at, 2, 0)) << "a minute frequency";
  CToolChartPos off = at;
  off.dValue = chart_->GetPriceScale().m_high + 100000;
  EXPECT_FALSE(chart_->HasBarAt(&off, 1, 0)) << "a value above the range";
  CToolAreaInfo volume;
  ASSERT_TRUE(chart_->GetAreaInfo(1, &volume));
  off.dValue = volume.rect.top - 5;
  EXPECT_FALSE(chart_->HasBarAt(&off, 1, 1)) << "above the volume plot's rows";
  off.dValue = volume.rect.top + 1;
  EXPECT_TRUE(chart_->HasBarAt(&off, 1, 1));
}

// The data inspector works in the chart as the inspector tool: the arrows step it a deal, the
// frame's bar hears of each deal and the time tip names it; put down, the tips go.
TEST_F(HKChartWindow, TheInspectorToolStepsTheDealsWithItsTips) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  std::vector<CToolChartPos> shown;
  tools.showInspectorLines = [&shown](CToolPaneBase*, const CToolChartPos& pos, int, int,
                                      const std::vector<CToolInspectLine>& lines, BOOL, BOOL) {
    shown.push_back(pos);
    return lines.empty() ? FALSE : TRUE;
  };
  ASSERT_NO_FATAL_FAILURE(OpenChart(FALSE));
  chart_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  tools.isActivePane = [this](CWnd* w) { return w == chart_ ? TRUE : FALSE; };
  ASSERT_TRUE(chart_->SupportsInspectorTool());
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(key, nullptr);
  tools.SelectTool(kToolInspector);
  auto* inspector = dynamic_cast<CInspectorTool*>(tools.GetCurrentTool().get());
  ASSERT_NE(inspector, nullptr);
  CToolChartPos pos;
  BOOL inRange = FALSE;
  ASSERT_TRUE(chart_->ResolveAnchor(0, 1, chart_->GetTradingDate(), 10, key->GetTickField(1, 10, 48), &pos, &inRange));
  ASSERT_TRUE(inRange);
  tools.SetToolWnd(chart_, TRUE);
  ASSERT_TRUE(inspector->InspectAt(chart_, 0, pos));
  // The visible tips' texts (the time tip first).
  const auto tips = [this] {
    std::vector<std::string> out;
    for (HWND h = ::GetWindow(chart_->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
      if (::GetDlgCtrlID(h) == 9000 && ::IsWindowVisible(h)) {
        char text[64] = {};
        ::GetWindowTextA(h, text, sizeof text);
        out.emplace_back(text);
      }
    return out;
  };
  const struct {
    UINT key;
    int deal;
  } kSteps[] = {{VK_LEFT, 9}, {VK_LEFT, 8}, {VK_RIGHT, 9}};
  for (const auto& c : kSteps) {
    chart_->SendMessage(WM_KEYDOWN, c.key, 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().nTime, c.deal);
    const long t = key->GetTickField(1, c.deal, 47) % 86400;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02ld:%02ld", t / 3600, t / 60 % 60);
    const std::vector<std::string> now = tips();
    ASSERT_EQ(now.size(), 2u) << c.deal;
    EXPECT_EQ(now[0].rfind(clock, 0), 0u) << now[0] << " " << clock;
  }
  tools.SelectTool(kToolModify);
  EXPECT_TRUE(tips().empty());
}

}  // namespace

namespace {
// The rectangles the chart is asked to paint, as its paints find them.
std::vector<RECT> g_hkPainted;
WNDPROC g_hkProc = nullptr;
LRESULT CALLBACK HKPaintSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    RECT r{};
    if (::GetUpdateRect(h, &r, FALSE)) g_hkPainted.push_back(r);
  }
  return ::CallWindowProcA(g_hkProc, h, m, w, l);
}
}  // namespace

// A compare deal inside the price range repaints the newest segment's strip, widened by the line
// width on both sides: the pen spreads beyond the segment's end columns, and a strip that ended
// on them would leave part of the stroke stale.
TEST_F(HKChartWindow, ACompareDealRepaintsItsSegmentWithThePensSpread) {
  RECT painted[2] = {};
  const int widths[2] = {1, 4};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(widths[i]);
    ASSERT_NO_FATAL_FAILURE(OpenChart(TRUE, {}, [&](CTickModeData& s) { s.SetLineWidth(widths[i]); }));
    chart_->UpdateWindow();
    g_hkProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(chart_->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HKPaintSpy)));
    ASSERT_NE(nullptr, g_hkProc);
    g_hkPainted.clear();
    const int high = chart_->GetPriceScale().m_high;
    src_.Deal(other_, 32400 + 600 * 21, 10100, 5);
    Pump();
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol("2317.TW");
    rec.SetInt16(20, TS_TICK);
    chart_->OnHalpDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(&rec), FALSE);
    ASSERT_EQ(high, chart_->GetPriceScale().m_high) << "inside the range";
    ASSERT_FALSE(g_hkPainted.empty());
    painted[i] = g_hkPainted.back();
    RECT client;
    chart_->GetClientRect(&client);
    EXPECT_LT(painted[i].right - painted[i].left, client.right / 2) << "a strip, not the chart";
    ::SetWindowLongPtrA(chart_->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hkProc));
    CloseChart();
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
  EXPECT_EQ(painted[0].left - 3, painted[1].left);
  EXPECT_EQ(painted[0].right + 3, painted[1].right);
}
