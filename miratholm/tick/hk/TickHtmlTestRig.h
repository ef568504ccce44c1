// The tick pane tests of the HTML page windows: the pane over the simulated market with the
// HTML server's page address (type 7) answered by a common host of their own.
#pragma once
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace tickhtml_test {

struct UrlHost : ICommonHost {
  BOOL GetUrlByType(int type, CString& url) override {
    if (type != 7) return FALSE;
    url = "http://h.example/tick/info?page=%d&type=%d&sub=%d&@symbolid=[Mirat.SYMBOL]";
    return TRUE;
  }
  CString ExpandMacros(const CString& text, LPCSTR symbol) override {
    CString out = text;
    if (symbol) out.Replace("[Mirat.SYMBOL]", symbol);
    return out;
  }
};

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

// The tick pane over the simulated market with the HTML server's page address of type 7; tag names
// the fixture's private folder, registerKinds the tick window kinds under test.
class Fixture : public pane_test::Fixture<> {
 protected:
  Fixture(const char* tag, void (*registerKinds)())
      : clock_(SimMsFromDate(20260601, 10 * 3600)), tag_(tag), registerKinds_(registerKinds) {}
  void SetUp() override {
    SimMarketOptions o;
    o.clock = &clock_;
    o.minuteDays = 1;
    o.universe.activityScale = 0.05;
    market_ = std::make_unique<SimMarket>(o);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay(tag_, 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(market_.get()));
    SetCommonHost(&urls_);
    registerKinds_();
  }
  void TearDown() override {
    StopAll(pane_);
    SetCommonHost(nullptr);
  }
  void Open(const char* symbol, std::initializer_list<int> kinds) {
    pane_ = new TestPane;
    CTickModeData& s = pane_->settings;
    s.SetFontSize(12);
    s.SetLayout(1);
    CUIntArray ids;
    for (int k : kinds) ids.Add(static_cast<UINT>(k));
    s.SetRotatePaneIDs(ids);
    s.SetSubchart(*kinds.begin());
    s.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 680), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  CString PageUrl(int pageKind) const {
    CStockKey* key = pane_->GetStockKey();
    CString url;
    url.Format("http://h.example/tick/info?page=%d&type=%d&sub=%d&@symbolid=2330.TW", pageKind, key->GetSymbolType(),
               key->GetSubType());
    return url;
  }

  SimManualClock clock_;
  std::unique_ptr<SimMarket> market_;
  UrlHost urls_;
  TestPane* pane_ = nullptr;
  const char* tag_;
  void (*registerKinds_)();
};

}  // namespace tickhtml_test
