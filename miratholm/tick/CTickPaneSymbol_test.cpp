// What a change of the tick pane's symbol does to the tools bound to its chart.
#include <gtest/gtest.h>

#include <vector>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// A tool bound to the chart stays bound across a symbol change; a forced change puts it on the
// newest deal, an unforced one leaves the follow flag alone.
TEST_F(TickPaneTest, ASymbolChangeRebindsTheChartsTool) {
  for (int i = 0; i < 5; ++i) {
    Deal(sym_, 32400 + 60 * i, 100000, 5);
    Deal(other_, 32400 + 60 * i, 10000, 5);
  }
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  Open(2);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  tools.SelectTool(kToolModify);
  chart->BindCurrentTool();
  ASSERT_TRUE(tools.IsCurrentToolBoundTo(chart));
  for (BOOL force : {FALSE, TRUE}) {
    SCOPED_TRACE(force);
    chart->SetFollowLastBar(FALSE);
    pane_->settings.SetSymbolID(force ? "2330.TW" : "2317.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->ChangeSymbol(force));
    EXPECT_TRUE(tools.IsCurrentToolBoundTo(chart));
    EXPECT_EQ(force, chart->IsFollowingLastBar());
  }
}

namespace {
// A lent HTML window that keeps every show and hide it is told.
class RecordingSink : public CWnd {
 public:
  static std::vector<int>& Shows() {
    static std::vector<int> shows;
    return shows;
  }
  static CWnd* Make(CTickPaneWnd* pane) {
    auto* sink = new RecordingSink;
    if (!sink->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pane, 7544)) {
      delete sink;
      return nullptr;
    }
    return sink;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SHOWWINDOW) Shows().push_back(wParam ? 1 : 0);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override { delete this; }
};
}  // namespace

// While a new symbol rebuilds the pane's windows its HTML window is hidden, and it is shown again
// once they stand; a locked symbol changes nothing, the HTML window included.
TEST_F(TickPaneTest, TheHtmlWindowIsHiddenWhileANewSymbolRebuildsThePane) {
  SetTickHtmlSinkMaker(&RecordingSink::Make);
  struct Restore {
    ~Restore() { SetTickHtmlSinkMaker(nullptr); }
  } restore;
  Open(2);
  CWnd* sink = pane_->GetHtmlSinkWnd();
  ASSERT_NE(nullptr, sink);
  RecordingSink::Shows().clear();
  ASSERT_TRUE(pane_->SetSymbol("2317.TW", FALSE, FALSE));
  EXPECT_EQ((std::vector<int>{0, 1}), RecordingSink::Shows());
  EXPECT_TRUE(sink->GetStyle() & WS_VISIBLE);
  RecordingSink::Shows().clear();
  pane_->settings.SetLockSymbol(1);
  EXPECT_FALSE(pane_->SetSymbol("2454.TW", FALSE, FALSE));
  EXPECT_TRUE(RecordingSink::Shows().empty());
  EXPECT_EQ(CString("2317.TW"), Symbol());
}
