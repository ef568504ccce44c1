// The Hong Kong intraday chart inside a tick pane: what its compare symbols' notices change and
// which names its line tips give.
#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/tick/TickPaneTestRig.h"
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"

using namespace tick_test;

namespace {

class HKChartWindow : public TickPaneTest {
 protected:
  // The pane's symbol and one compare symbol dealing the same relative prices, so that their
  // lines lie on one another; the chart sits in the pane as its Hong Kong pages place it.
  void OpenChart(BOOL shown) {
    for (int i = 0; i < 20; ++i) {
      src_.Deal(sym_, 32400 + 600 * i, 100000 + 500 * (i % 5), 5);
      src_.Deal(other_, 32400 + 600 * i, 10000 + 50 * (i % 5), 5);
    }
    Pump();
    Open(2, 800, 500, [shown](CTickModeData& s) { s.SetShowBenchmark(shown); });
    pane_->GetCompareList(0).Add("2317.TW", 1);
    CloseChart();
    chart_ = new CTickChartHKModuleWnd;
    chart_->SetOwnerPane(pane_);
    ASSERT_TRUE(chart_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), pane_, 0x7001));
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

}  // namespace
