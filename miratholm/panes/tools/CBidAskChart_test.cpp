// The bid/ask chart's strip of chart kinds along its bottom: shown in the frame's usual display
// modes, given up in the second full-screen mode, where the plot takes its height. And the break
// mark on the frame's left edge where the upper band of the first row meets the main area.
#include <gtest/gtest.h>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/panes/tools/CBidAskWnds.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

namespace {

// A pane with an empty statistics table: the chart draws its frame, axes and strip only.
class Host : public CWnd, public IBidAskHost {
 public:
  CBidAskModeData settings;
  CBidAskModeData* BidAskSettings() override { return &settings; }
  CStockKey* BidAskKey() override { return nullptr; }
  int BidAskRowCount() override { return 0; }
  int BidAskValue(int, int) override { return static_cast<int>(0x80000000u); }
  bool BidAskTwoDecimals() override { return true; }
  COLORREF BidAskColor(int) override { return RGB(0, 0, 0); }
  int BidAskColorStyle() override { return 0; }
  void BidAskKindChosen() override {}
};

struct FullScreenHost : IPaintHost {
  BOOL on = FALSE;
  CFrameWnd frame;  // stands for the chart's main frame; never created
  CFrameWnd* FindOwnerFrame(CWnd*) override { return &frame; }
  BOOL IsFullScreenNoToolBar(CFrameWnd* f) override { return f == &frame && on; }
};

TEST(BidAskChartStrip, TheSecondFullScreenModeGivesTheStripsHeightToThePlot) {
  Host host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  CWnd split;
  ASSERT_TRUE(split.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1));
  auto* chart = new CBidAskChart;  // the window deletes itself when destroyed
  ASSERT_TRUE(chart->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &split, 2));
  FullScreenHost paint;
  IPaintHost* const before = GetPaintHost();
  SetPaintHost(&paint);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  bmp.CreateBitmap(400, 300, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bmp);
  const struct {
    BOOL fullScreen;
    bool strip;
  } kCases[] = {{FALSE, true}, {TRUE, false}};
  int plotBottom[2] = {};
  for (int i = 0; i < 2; ++i) {
    paint.on = kCases[i].fullScreen;
    chart->Paint(&dc);
    EXPECT_EQ(kCases[i].strip, !chart->Tabs().empty()) << kCases[i].fullScreen;
    plotBottom[i] = chart->PlotRect().bottom;
  }
  EXPECT_EQ(plotBottom[0] + CBidAskChart::kTabHeight, plotBottom[1]);
  dc.SelectObject(old);
  SetPaintHost(before);
  chart->DestroyWindow();
  split.DestroyWindow();
  host.DestroyWindow();
}

// Two rows of volumes (kind 3): the first row's are far larger than the change after it, so the
// first row gets the band above the main area, and the frame's left edge breaks between them.
class BandHost : public Host {
 public:
  CStockKey key;
  CStockKey* BidAskKey() override { return &key; }
  int BidAskRowCount() override { return 2; }
  int BidAskValue(int row, int col) override {
    if (col == 0) return 32400 + 60 * row;
    return col >= 5 && col <= 7 ? 1000000 + 100 * row : 0;
  }
  // Every scheme colour its own, so that a pixel tells what drew it.
  COLORREF BidAskColor(int id) override { return RGB(id, 0, 0); }
};

TEST(BidAskChartBand, TheFramesLeftEdgeBreaksWhereTheBandMeetsTheMainArea) {
  BandHost host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  CWnd split;
  ASSERT_TRUE(split.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1));
  auto* chart = new CBidAskChart;  // the window deletes itself when destroyed
  ASSERT_TRUE(chart->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &split, 2));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  bmp.CreateBitmap(400, 300, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bmp);
  const struct {
    int kind;
    bool band;
  } kCases[] = {{3, true}, {5, false}};
  for (const auto& c : kCases) {
    host.settings.SetType(c.kind);
    chart->Recompute();
    chart->Paint(&dc);
    ASSERT_EQ(c.band, chart->ChartRange().twoArea) << c.kind;
    const CRect plot = chart->PlotRect();
    const int y = c.band ? chart->BandRect().bottom : plot.top + plot.Height() / 10;
    // The mark's lines (colour 21) inside the plot's left edge; no value label reaches there.
    int marks = 0;
    for (int x = plot.left; x < plot.left + 5; ++x)
      for (int dy = -4; dy < 4; ++dy) marks += dc.GetPixel(x, y + dy) == RGB(21, 0, 0);
    EXPECT_EQ(c.band, marks > 0) << c.kind;
    // The edge itself is cut: the background shows where the frame ran.
    EXPECT_EQ(c.band ? RGB(20, 0, 0) : RGB(70, 0, 0), dc.GetPixel(plot.left, y)) << c.kind;
  }
  dc.SelectObject(old);
  chart->DestroyWindow();
  split.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
