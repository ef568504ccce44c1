// The alert marks of the pane's grids follow the pane's list.
#include <gtest/gtest.h>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/QuotePaneTestRig.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"

namespace {

using namespace quotepane_test;

// Stands in for the alert bar without a window: it remembers the symbol it was given and ignores
// the other calls.
class NullBar : public IAlertInspectSink {
 public:
  void ReloadList() override {}
  void ReloadListAndRedraw() override {}
  void MoveTo(const POINT*) override {}
  void Show(BOOL) override {}
  void ClearList() override {}
  void SetSymbol(const CString& s) override { symbol = s; }
  CString GetSymbol() override { return symbol; }
  void SetTag(int) override {}
  int GetTag() override { return 0; }
  CString symbol;
};

struct BarSource : IQuoteAlertBarSource {
  IAlertInspectSink* bar = nullptr;
  IAlertInspectSink* GetAlertBar(CWnd*) override { return bar; }
};

TEST_F(QuotePaneTest, ANewListDropsTheMarksOfTheListBefore) {
  alertmarktest::AlertList data;
  NullBar bar;
  BarSource source;
  source.bar = &bar;
  SetQuoteAlertBarSource(&source);
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&data, nullptr));
  data.Fire(Id(1).c_str(), 1, 1);
  TestPane* pane = Open();
  CQuoteGridWnd* grid = pane->GetGrid(0);
  // Forces a paint at once, so the mark is looked up only after the grid has drawn.
  grid->Invalidate();
  grid->UpdateWindow();
  EXPECT_NE(nullptr, grid->GetAlertMarkRect(Id(1).c_str()));
  // Replaces the list by message. No paint is forced afterwards, so the old mark has to be gone
  // when SendMessage returns.
  pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>("5,1105.TW,1106.TW"), 0);
  EXPECT_EQ(nullptr, grid->GetAlertMarkRect(Id(1).c_str()));
  // The pane is stopped before the alert manager is shut down and the bar source is unset; data,
  // bar and source are locals that must outlive their users.
  StopAll(pane_);
  pane_ = nullptr;
  FiniKelvoSymbolAlertMgr();
  SetQuoteAlertBarSource(nullptr);
}

}  // namespace
