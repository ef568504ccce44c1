// The rig of the list-style tick tables' tests: a tick pane with settings of its own showing one
// table kind over a real stock manager and the quote library's test market (with 2330.TW), under
// a page host whose system-page editing a test switches.
#pragma once
#include <gtest/gtest.h>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/StatTestSource.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace tick_table_test {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class EditingHost : public IDocHost {
 public:
  BOOL editing = FALSE;
  BOOL IsEditSystemPage() override { return editing; }
};

template <class Wnd, int Kind>
class Rig : public pane_test::Fixture<> {
 protected:
  Rig(const char* display, BOOL editing) : display_(display) { host_.editing = editing; }
  // Further symbols of a fixture, added before the stock manager starts.
  virtual void AddSymbols() {}
  void SetUp() override {
    RegisterTickChildWnds();
    SetDocHost(&host_);
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    AddSymbols();
    ASSERT_NO_FATAL_FAILURE(OpenDisplay(display_, 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
    SetDocHost(nullptr);
  }
  void OpenPane(const char* symbol, int height, int htType) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetHTType(htType);
    pane_->settings.SetSubchart(Kind);
    CUIntArray kinds;
    kinds.Add(Kind);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, height), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_TRUE(Table() && Table()->m_hWnd);
  }
  Wnd* Table() { return dynamic_cast<Wnd*>(pane_->GetChild(Kind)); }
  void Paint() {
    Table()->Invalidate();
    Table()->UpdateWindow();
    Pump();
  }

  const char* display_;
  EditingHost host_;
  CStatTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace tick_table_test
