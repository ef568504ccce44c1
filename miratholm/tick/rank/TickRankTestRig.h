// The rig of the rank and list windows' tests: a tick pane with settings of its own showing one
// window kind for one symbol, over the simulated market at a market time that stands still
// until a test moves the clock; GOX_SHOT_DIR keeps pictures of what the tests show. Tests only.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/display/display.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/rank/TickRankKinds.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace tick_rank_test {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class Rig : public pane_test::Fixture<> {
 protected:
  // The market on 2026-06-01 at seconds after midnight (Taipei's time), its activity scaled, under
  // a display of w x h named after tag; the pane fills it less a 20-pixel margin.
  Rig(int seconds, double activity, const char* tag, int w, int h)
      : clock_(SimMsFromDate(20260601, seconds)), activity_(activity), tag_(tag), w_(w), h_(h) {}
  void SetUp() override {
    SimMarketOptions o;
    o.clock = &clock_;
    o.minuteDays = 1;
    o.universe.activityScale = activity_;
    market_ = std::make_unique<SimMarket>(o);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay(tag_, w_, h_));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(market_.get()));
    RegisterTickRankKinds();
  }
  void TearDown() override { StopAll(pane_); }
  // The pane showing the window of the kind for the symbol; null when it made none.
  template <class W>
  W* Open(int kind, const char* symbol) {
    pane_ = new TestPane;
    CTickModeData& s = pane_->settings;
    s.SetFontSize(12);
    s.SetLayout(1);
    CUIntArray kinds;
    kinds.Add(static_cast<UINT>(kind));
    s.SetRotatePaneIDs(kinds);
    s.SetSubchart(kind);
    s.SetSymbolID(symbol, TRUE, FALSE);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, w_ - 20, h_ - 20), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    auto* w = dynamic_cast<W*>(pane_->GetChild(kind));
    return w && w->m_hWnd ? w : nullptr;
  }
  // With GOX_SHOT_DIR set, a picture of the display as it stands, as DIR/name.png.
  void Shot(const char* name) {
    Pump();
    if (const char* dir = std::getenv("GOX_SHOT_DIR"); dir && *dir) {
      EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(dir) + "/" + name + ".png").c_str()));
    }
  }
  // The market's index of the symbol, -1 when it lists none of that id.
  int SymbolIndex(const char* id) {
    std::vector<QuoteSymbolInfo> all;
    market_->GetSymbols(all);
    for (const QuoteSymbolInfo& s : all)
      if (s.id == id) return s.index;
    return -1;
  }

  SimManualClock clock_;
  std::unique_ptr<SimMarket> market_;
  TestPane* pane_ = nullptr;

 private:
  double activity_;
  const char* tag_;
  int w_, h_;
};

}  // namespace tick_rank_test
