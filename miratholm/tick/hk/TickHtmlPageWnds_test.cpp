// The further information page windows over the simulated market: each kind is made as its
// class and lends the pane's one browser window its page kind; switching kinds moves the same
// window to the next page.
#include "miratholm/tick/hk/TickHtmlPageWnds.h"

#include <gtest/gtest.h>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/hk/CTickHtmlSink.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace {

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

class TickPageTest : public pane_test::Fixture<> {
 protected:
  TickPageTest() : clock_(SimMsFromDate(20260601, 10 * 3600)) {}
  void SetUp() override {
    SimMarketOptions o;
    o.clock = &clock_;
    o.minuteDays = 1;
    o.universe.activityScale = 0.05;
    market_ = std::make_unique<SimMarket>(o);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("tickpages", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(market_.get()));
    SetCommonHost(&urls_);
    RegisterTickPageKinds();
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
};

}  // namespace

TEST_F(TickPageTest, EachKindLendsTheSinkItsPageKind) {
  const struct {
    int kind, pageKind;
  } kinds[] = {{10, 3}, {11, 4}, {14, 41}, {15, 5}, {16, 7}, {17, 8}, {29, 39}, {33, 20}, {34, 18}, {36, 40}, {41, 55}};
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW", {10, 11, 14, 15, 16, 17, 29, 33, 34, 36, 41}));
  CTickHtmlSink* sink = CTickHtmlSink::FindForPane(pane_);
  ASSERT_NE(nullptr, sink);
  for (const auto& k : kinds) {
    ASSERT_TRUE(pane_->SwitchSubchart(k.kind)) << k.kind;
    Pump();
    auto* page = dynamic_cast<CTickHtmlSinkBaseWnd*>(pane_->GetChild(k.kind));
    ASSERT_NE(nullptr, page) << k.kind;
    EXPECT_EQ(page, sink->GetParent()) << k.kind;
    EXPECT_EQ(k.pageKind, sink->GetPageKind()) << k.kind;
    EXPECT_EQ(PageUrl(k.pageKind), sink->GetUrl()) << k.kind;
    EXPECT_EQ(sink, CTickHtmlSink::FindForPane(pane_));  // the one window moves on
  }
  EXPECT_EQ(1, CTickHtmlSink::SinkCount());
}
