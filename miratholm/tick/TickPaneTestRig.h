// The tick pane over the headless display, a real stock manager and the quote library's test
// market, shared by the tick pane's test files: a pane with settings of its own, opened on a
// layout with the first symbol, and the waits its chart's worker needs.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/win32/pathmap.h"

namespace tick_test {

class TestPane : public CTickPaneWnd {
 public:
  using CTickPaneWnd::DrawTitleField;
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

inline constexpr int kToday = 20250310;

// What a test's panes kept with their symbols and symbol types is not the next test's.
inline void ForgetSymbolData() {
  CStockKey::fnStockDataFlush();
  std::error_code ec;
  std::filesystem::remove_all(GetDataRoot() + "/StockData", ec);
}

class TickPaneTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(kToday);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    other_ = src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    third_ = src_.AddSymbol("2454.TW", "MediaTek", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 90000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("tickpane", 900, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    StopAll(pane_);
    ForgetSymbolData();
  }
  TestPane* Open(int layout, int w = 800, int h = 500, const std::function<void(CTickModeData&)>& adjust = {}) {
    pane_ = new TestPane;
    CTickModeData& s = pane_->settings;
    s.SetFontSize(12);
    s.SetLayout(layout);
    s.SetSymbolID("2330.TW", TRUE, FALSE);
    if (adjust) adjust(s);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    return pane_;
  }
  CTickChartWnd* Chart() { return pane_ ? dynamic_cast<CTickChartWnd*>(pane_->GetChild(1)) : nullptr; }
  void Deal(int sym, int seconds, int price, int volume = 5) {
    src_.Deal(sym, seconds, price, volume);
    Pump();
  }
  static RECT WindowIn(CWnd* w, CWnd* parent) {
    RECT r;
    w->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
  }
  // Waits for the worker's completion (and the one rerun it owes), with a generous bound.
  static void WaitForWorker(CTickChartWnd* chart) {
    for (int round = 0; round < 30000 && (chart->IsJobRunning() || chart->GetPendingRuns()); ++round) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  CString Symbol() {
    CString s;
    pane_->settings.GetSymbolID(&s);
    return s;
  }

  CHalpTestSource src_;
  int sym_ = 0, other_ = 0, third_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace tick_test
