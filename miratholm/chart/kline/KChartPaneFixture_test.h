// What the K-line pane's tests share: a pane that keeps its own settings, a market whose history
// answers late, a frame that records the articles it shows, dialog helpers, bar makers and the
// fixture over the quote library's test market.
#pragma once
#include "miratholm/chart/kline/CKChartPaneWnd.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/chart/kline/CDuelChartWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/chart/kline/CKChartPaneAction.h"
#include "miratholm/chart/kline/CSubChartDlg.h"
#include "miratholm/chart/kline/COXChartWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/kline/CTANewsListWnd.h"
#include "miratholm/chart/kline/CTLBChartWnd.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CPrintDialog.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"


class TestPane : public CKChartPaneWnd {
 public:
  CKChartModeData settings;
  CKChartModeData* GetKChartModeData() override { return &settings; }
  // Stands in for the user at the settings sheet: edits the sheet's copy and answers.
  std::function<INT_PTR(CKChartPropertySheet*)> user;
  int sheets = 0;
  INT_PTR RunSettingsSheet(CKChartPropertySheet* sheet) override {
    ++sheets;
    return user ? user(sheet) : IDCANCEL;
  }
  // Stands in for the user at a sub-chart dialog, which it gets before the dialog has a window.
  std::function<INT_PTR(CDialog*)> dialogUser;
  int dialogs = 0;
  INT_PTR RunSubChartDialog(CDialog* dlg) override {
    ++dialogs;
    return dialogUser ? dialogUser(dlg) : IDCANCEL;
  }
};

// Opens a sub-chart dialog as the modal run would, lets the user act on it and presses OK: the
// answer is IDOK only when the dialog accepted its values and closed.
inline INT_PTR AcceptDialog(CDialog* dlg, UINT idd, CWnd* parent, const std::function<void(CDialog*)>& act) {
  if (!dlg->Create(idd, parent)) return IDCANCEL;
  if (act) act(dlg);
  dlg->SendMessage(WM_COMMAND, IDOK, 0);
  const BOOL closed = !dlg->IsWindowVisible();
  dlg->DestroyWindow();
  // The idle time after a modal run drops the temporary objects of the dialog's handles.
  CGdiObject::DeleteTempMap();
  return closed ? IDOK : IDCANCEL;
}

inline CString ItemText(CDialog* dlg, int id) {
  CString text;
  dlg->GetDlgItemText(id, text);
  return text;
}

inline CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

inline BOOL ItemShown(CDialog* dlg, int id) {
  CWnd* w = dlg->GetDlgItem(id);
  return w && (w->GetStyle() & WS_VISIBLE) != 0;
}

constexpr int kToday = 20250310;

// A market whose history answers only once it is up, as a remote market before its connection.
struct LateSource : CHalpTestSource {
  bool historyDown = false;
  bool GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count, std::vector<QuoteBar>& out) const override {
    return !historyDown && CHalpTestSource::GetHistory(sym, freq, endDate, count, out);
  }
};

inline QuoteBar DayBar(int date, int close) {
  QuoteBar b;
  b.date = date;
  b.open = close - 5;
  b.high = close + 10;
  b.low = close - 10;
  b.close = close;
  b.volume = 100;
  return b;
}

// n trading days ending the Friday before today.
inline std::vector<QuoteBar> Days(int n) {
  std::vector<QuoteBar> out;
  std::tm t = {};
  t.tm_year = 2025 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 12;
  while (static_cast<int>(out.size()) < n) {
    std::mktime(&t);
    if (t.tm_wday != 0 && t.tm_wday != 6)
      out.insert(out.begin(), DayBar((t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday,
                                     1000 + static_cast<int>(out.size() % 40) * 3));
    t.tm_mday -= 1;
  }
  return out;
}

// n minute bars of the Friday before today from 09:01 on, closing at base + 0 .. base + 6.
inline std::vector<QuoteBar> Minutes(int n, int base) {
  std::vector<QuoteBar> out;
  for (int i = 0; i < n; i++) {
    QuoteBar b = DayBar(20250307, base + i % 7);
    b.time = 90100 + i / 60 * 10000 + i % 60 * 100;
    out.push_back(b);
  }
  return out;
}

// The main frame of the panes: it records the news articles it is asked to show and the
// commands it is sent.
struct ArticleFrame : CFrameWnd {
  std::vector<std::string> titles;
  std::vector<UINT> commands;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_COMMAND) commands.push_back(LOWORD(wp));
    if ((msg == WM_SHOW_STOCK_NEWS_ARTICLE || msg == WM_SHOW_NEWS_ARTICLE) && wp) {
      std::string title = msg == WM_SHOW_NEWS_ARTICLE ? reinterpret_cast<const NewsHeader*>(wp)->szTitle
                                                      : reinterpret_cast<const StockNewsHeadline*>(wp)->title;
      title.erase(title.find_last_not_of(' ') + 1);
      titles.push_back(title);
      return 1;
    }
    return CFrameWnd::WindowProc(msg, wp, lp);
  }

 protected:
  void PostNcDestroy() override {}
};

// The paint host of the panes, whose main frame a test may put in its second full-screen mode.
struct KChartHost : pane_test::Host<ArticleFrame> {
  bool fullScreen2 = false;
  BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return fullScreen2; }
};

class KChartPaneTest : public pane_test::Fixture<KChartHost> {
 protected:
  void SetUp() override {
    src_.SetDate(kToday);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    other_ = src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("kchartpane", 900, 500));
    // The main frame's drawing-tool manager, which the pane's keys need.
    ASSERT_TRUE(tools_.CreateTools(&parent_));
  }
  void Start() { ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_)); }
  void TearDown() override { StopAll(pane_); }
  // A pane on 2330.TW at frequency freq with the volume sub-chart, w x h; adjust changes its
  // settings further before the pane is made.
  TestPane* Open(int freq = 8, int w = 600, int h = 400, int slots = 1,
                 const std::function<void(CKChartModeData&)>& adjust = {}) {
    pane_ = new TestPane;
    CKChartModeData& s = pane_->settings;
    s.SetFontSize(12);
    s.SetFreq(freq);
    s.SetSymbolID("2330.TW", TRUE, FALSE);
    for (int i = 0; i < 6; ++i) s.GetSubChartSetting(freq, i)->SetShown(i < slots);
    if (adjust) adjust(s);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &parent_, 110));
    pane_->OnInitialUpdate();
    Pump();
    return pane_;
  }
  // The usual start: days of daily history for 2330.TW, the market running with one deal at
  // 09:00 at 1200, and a daily pane opened as Open does; its chart window.
  CTAChartWnd* OpenOnDays(int days, int w = 600, int h = 400, int slots = 1,
                          const std::function<void(CKChartModeData&)>& adjust = {}) {
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(days));
    Start();
    if (HasFatalFailure()) return nullptr;
    Deal(sym_, 32400, 1200);
    Open(8, w, h, slots, adjust);
    return Chart();
  }
  CTAChartWnd* Chart() { return dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd()); }
  // A two-symbol chart of 2330.TW against 2317.TW, 800 x 400 without sub-charts, as Open makes
  // it; adjust changes its settings further.
  CDuelChartWnd* OpenDuel(int freq = 8, const std::function<void(CKChartModeData&)>& adjust = {}) {
    Open(freq, 800, 400, 0, [&](CKChartModeData& s) {
      s.SetChartTypeAll(4);
      s.SetCompareSymbolAll("2317.TW");
      if (adjust) adjust(s);
    });
    return dynamic_cast<CDuelChartWnd*>(pane_->GetChartWnd());
  }
  void Deal(int sym, int seconds, int price) {
    src_.Deal(sym, seconds, price, 5);
    Pump();
  }
  // The newest model row that holds a bar.
  GoxHistData Newest() {
    const auto& bars = Chart()->GetTAObj()->GetCalcBars();
    for (size_t i = bars.size(); i-- > 0;)
      if (bars[i].nDate > 0) return bars[i];
    return GoxHistData{};
  }
  void Key(UINT vk) {
    pane_->SendMessage(WM_KEYDOWN, vk, 0);
    Pump();
  }

  LateSource src_;
  int sym_ = 0, other_ = 0;
  TestPane* pane_ = nullptr;
  CDrawToolMgr tools_;
};
