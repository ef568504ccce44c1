// The K-line pane and its chart windows around the settings: the parameter registry that the
// chart windows fill from the shown frequency's records, and the menu of a notice-only chart.
#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/kline/CTLBChartWnd.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "platform/mfc/CMenu.h"

namespace {

class ParamsPane : public CKChartPaneWnd {
 public:
  CKChartModeData settings;
  CKChartModeData* GetKChartModeData() override { return &settings; }
};

class KChartParamsTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    std::vector<QuoteBar> bars;
    for (int d = 1; d <= 28; ++d) {
      QuoteBar b;
      b.date = 20250200 + d;
      b.open = 1000;
      b.high = 1010 + d;
      b.low = 990 - d;
      b.close = 1000 + d;
      b.volume = 100;
      bars.push_back(b);
    }
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, bars);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("kchartparams", 900, 500));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    src_.Deal(sym_, 32400, 1200, 5);
    Pump();
  }
  void TearDown() override {
    CExchAuthUtil::ClearRights();
    StopAll(pane_);
  }
  void Open(int freq) {
    pane_ = new ParamsPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetFreq(freq);
    pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), &parent_, 110));
    pane_->OnInitialUpdate();
    Pump();
  }
  CHalpTestSource src_;
  int sym_ = 0;
  ParamsPane* pane_ = nullptr;
};

TEST_F(KChartParamsTest, TheChartWindowsRegisterTheShownFrequencysParameters) {
  struct Case {
    int chartType;
    bool tlb;
  };
  for (const Case& c : std::vector<Case>{{0, false}, {6, true}}) {
    SCOPED_TRACE(c.chartType);
    if (pane_) {
      pane_->DestroyWindow();
      Pump();
    }
    pane_ = new ParamsPane;
    CKChartModeData& s = pane_->settings;
    s.SetFontSize(12);
    s.SetFreq(8);
    s.SetChartTypeAll(c.chartType);
    CSubChartSetting* slot = s.GetSubChartSetting(8, 1);
    slot->SetShown(TRUE);
    slot->SetKind(0, 1000);
    slot->SetKind(1, 1004);
    slot->SetParam(0, 10);
    slot->SetParam(1, 20);
    slot->SetParam(2, 5);
    // Another frequency's slot of the same kind is not this chart's.
    CSubChartSetting* week = s.GetSubChartSetting(9, 1);
    week->SetKind(1, 1004);
    week->SetParam(0, 30);
    s.SetSymbolID("2330.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), &parent_, 110));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_EQ(c.tlb, dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd()) != nullptr);

    // A slot given the same indicator takes the shown slot's values, not the frequency's defaults.
    CSubChartSetting fresh;
    fresh.SetKind(1, 1004);
    s.FillSubChartDefaults(8, &fresh);
    EXPECT_EQ(10, fresh.GetParam(0));
    EXPECT_EQ(20, fresh.GetParam(1));
    EXPECT_EQ(5, fresh.GetParam(2));
    const CTAParamInfo* ma = s.GetParamRegistry()->Find(3001);
    ASSERT_NE(nullptr, ma);
    EXPECT_EQ(s.GetMainSetting(8)->GetMA(0), ma->params[0]);
  }
}

// Two shown slots of one indicator each compute with their own values, not with the ones the
// registry holds last for the kind.
TEST_F(KChartParamsTest, TwoSlotsOfOneIndicatorKeepTheirOwnValues) {
  pane_ = new ParamsPane;
  CKChartModeData& s = pane_->settings;
  s.SetFontSize(12);
  s.SetFreq(8);
  s.SetChartTypeAll(0);
  const int firsts[] = {9, 14};
  for (int slot = 1; slot <= 2; ++slot) {
    CSubChartSetting* sub = s.GetSubChartSetting(8, slot);
    sub->SetShown(TRUE);
    sub->SetKind(0, 1000);
    sub->SetKind(1, 1001);
    sub->SetParam(0, firsts[slot - 1]);
    sub->SetParam(1, 3);
    sub->SetParam(2, 3);
  }
  s.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), &parent_, 110));
  pane_->OnInitialUpdate();
  Pump();
  auto* chart = dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, chart);
  ASSERT_NE(nullptr, chart->GetTAObj());
  std::vector<int> got;
  for (const auto& ind : chart->GetTAObj()->GetSubTA())
    if (ind && ind->GetKind() == 1001) got.push_back(ind->GetParam(0));
  EXPECT_EQ((std::vector<int>{9, 14}), got);
}

// Deep search: the menu holds the command at any level.
bool Holds(CMenu* m, UINT id) {
  for (int i = 0; m && i < static_cast<int>(m->GetMenuItemCount()); ++i) {
    if (m->GetMenuItemID(i) == id) return true;
    if (CMenu* sub = m->GetSubMenu(i); sub && Holds(sub, id)) return true;
  }
  return false;
}

TEST_F(KChartParamsTest, AnEndOfDaySymbolsIntradayChartOffersOnlyTheNoticeMenu) {
  struct Case {
    int freq;
    bool eod;
    bool subChartItems;
  };
  for (const Case& c : std::vector<Case>{{5, true, false}, {8, true, true}, {5, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.freq << " " << c.eod);
    if (pane_) {
      pane_->DestroyWindow();
      Pump();
      pane_ = nullptr;
    }
    CExchAuthUtil::ClearRights();
    ASSERT_NO_FATAL_FAILURE(Open(c.freq));
    if (c.eod) CExchAuthUtil::SetRight(pane_->GetStockKey()->GetExchID(), EXCH_RIGHT_EOD);
    ASSERT_EQ(c.eod && c.freq == 5, pane_->IsEODIntradayChart() != FALSE);
    CRect r;
    pane_->GetChartWnd()->GetWindowRect(&r);
    CMenu menu;
    CMenu* m = pane_->BuildContextMenu(r.CenterPoint(), menu);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(c.subChartItems, Holds(m, 8991));
    EXPECT_EQ(c.subChartItems, Holds(m, 8624));
    EXPECT_TRUE(Holds(m, 8611));
    EXPECT_TRUE(Holds(m, 6115));
    EXPECT_FALSE(Holds(m, 8602));
  }
}

// The pane's keys go to the drawing tools first: without a tool manager serving the pane the
// chart takes none of them, in either key layout (Page Up and Down of the second still step the
// symbol); with one, Home resets the zoom.
TEST_F(KChartParamsTest, WithoutAToolManagerThePaneTakesNoChartKeys) {
  struct Case {
    int layout;
    bool manager;
    bool reset;
  };
  for (const Case& c : std::vector<Case>{{0, false, false}, {1, false, false}, {0, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.layout << " " << c.manager);
    if (pane_) {
      pane_->DestroyWindow();
      Pump();
      pane_ = nullptr;
    }
    CDrawToolMgr tools;
    if (c.manager) {
      ASSERT_TRUE(tools.CreateTools(&parent_));
    }
    GetSysParam().SetKeyBoardType(c.layout);
    ASSERT_NO_FATAL_FAILURE(Open(8));
    pane_->SendMessage(WM_COMMAND, kKChartZoomIn, 0);
    pane_->SendMessage(WM_COMMAND, kKChartZoomIn, 0);
    Pump();
    const int zoomed = pane_->settings.GetStatusIdx();
    ASSERT_NE(3, zoomed);
    pane_->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    if (c.layout == 1) {
      BOOL handled = FALSE;
      EXPECT_FALSE(pane_->TranslateHotKey(VK_ADD, &handled));
    }
    Pump();
    EXPECT_EQ(c.reset ? 3 : zoomed, pane_->settings.GetStatusIdx());
    pane_->DestroyWindow();
    Pump();
    pane_ = nullptr;
  }
  GetSysParam().SetKeyBoardType(0);
}

// A linked pane's symbol (0x608) is taken even while the settings lock the symbol; a symbol to
// show (0x601) is not.
TEST_F(KChartParamsTest, ALinkedSymbolPassesTheSymbolLock) {
  src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
  struct Case {
    UINT msg;
    const char* shown;
  };
  for (const Case& c : {Case{WM_PANE_SHOW_SYMBOL, "2330.TW"}, Case{kKChartLinkSymbol, "2317.TW"}}) {
    SCOPED_TRACE(c.msg);
    if (pane_) {
      pane_->DestroyWindow();
      Pump();
      pane_ = nullptr;
    }
    ASSERT_NO_FATAL_FAILURE(Open(8));
    pane_->settings.SetLockSymbol(TRUE);
    pane_->SendMessage(c.msg, reinterpret_cast<WPARAM>("2317.TW"), 0);
    pane_->SendMessage(c.msg, reinterpret_cast<WPARAM>(""), 0);
    CString id;
    pane_->settings.GetSymbolID(&id);
    EXPECT_STREQ(c.shown, id);
  }
}

// The page hands a linked symbol to the pane unless its settings lock it on another symbol.
TEST_F(KChartParamsTest, ALockedPaneAcceptsOnlyItsOwnSymbol) {
  ASSERT_NO_FATAL_FAILURE(Open(8));
  const CString own("2330.TW"), other("2317.TW");
  for (const BOOL locked : {FALSE, TRUE}) {
    pane_->settings.SetLockSymbol(locked);
    EXPECT_TRUE(pane_->AcceptsSymbol(&own)) << locked;
    EXPECT_EQ(!locked, pane_->AcceptsSymbol(&other) != FALSE) << locked;
  }
}

// A watch list shown through the page (0x602) or through a linked symbol takes the name and the
// symbols the symbol-list manager has for it.
TEST_F(KChartParamsTest, TheWatchListTakesItsNameFromTheListManager) {
  ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_7", LISTID_USER, "mine", "2330.TW,", FALSE));
  ASSERT_NO_FATAL_FAILURE(Open(8));
  CListID list(LISTID_USER, "ID_7");
  pane_->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&list), 0);
  EXPECT_STREQ("mine", pane_->settings.GetListID(TRUE)->GetName());
  ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_7", LISTID_USER, "renamed", "2330.TW,", FALSE));
  pane_->SendMessage(kKChartLinkSymbol, reinterpret_cast<WPARAM>("2330.TW"), 0);
  EXPECT_STREQ("renamed", pane_->settings.GetListID(TRUE)->GetName());
}

// New past bars of the symbol reach the chart shown: it builds its view again with them.
TEST_F(KChartParamsTest, ChangedPastBarsAreShownAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Open(8));
  auto* chart = dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, chart);
  const int before = chart->GetTAObj()->GetBarCount();
  ASSERT_GT(before, 0);
  std::vector<QuoteBar> bars;
  for (int d = 1; d <= 28; ++d) {
    QuoteBar b;
    b.date = 20250200 + d;
    b.open = b.high = b.low = b.close = 1000;
    b.volume = 100;
    bars.push_back(b);
  }
  QuoteBar march = bars.back();
  march.date = 20250303;
  bars.push_back(march);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, bars);
  Pump();
  EXPECT_EQ(before + 1, chart->GetTAObj()->GetBarCount());
}

}  // namespace
