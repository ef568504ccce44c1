// A pane that takes another symbol, list or sub-window hides the frame's alert bar, which showed
// the alerts of what the pane showed before.
#include <gtest/gtest.h>

#include <vector>

#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

namespace {

struct HidingBarSource : IQuoteAlertBarSource {
  IAlertInspectSink* GetAlertBar(CWnd*) override { return nullptr; }
  void HideAlertBar(CWnd* wnd) override { hidden.push_back(wnd); }
  std::vector<CWnd*> hidden;
};

}  // namespace

TEST_F(TickPaneTest, ANewSymbolListOrSubWindowHidesTheAlertBar) {
  Open(2);
  HidingBarSource source;
  SetQuoteAlertBarSource(&source);
  CListID list(6, "mine");
  const int other = pane_->GetOfferedKindAt(1) != 1 ? pane_->GetOfferedKindAt(1) : pane_->GetOfferedKindAt(0);
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"symbol", [&] { pane_->SetSymbol("2317.TW", FALSE, FALSE); }},
      {"sub-window", [&] { pane_->SwitchSubchart(other); }},
      {"list", [&] { pane_->SendMessage(0x602, reinterpret_cast<WPARAM>(&list), 0); }},
  };
  for (const auto& c : cases) {
    source.hidden.clear();
    c.act();
    EXPECT_FALSE(source.hidden.empty()) << c.what;
    for (CWnd* w : source.hidden) EXPECT_EQ(static_cast<CWnd*>(pane_), w) << c.what;
  }
  SetQuoteAlertBarSource(nullptr);
}
