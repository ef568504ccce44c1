// The bid/ask chart's strip of chart kinds along its bottom: shown in the frame's usual display
// modes, given up in the second full-screen mode, where the plot takes its height.
#include <gtest/gtest.h>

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

}  // namespace
