// The drawing tools' test fixture: a K-line chart pane over the quote library's test market with
// sixty trading days, the tool manager, and mouse and key helpers in the chart's coordinates.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/kline/CDuelChartWnd.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/COXChartWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/kline/CTANewsListWnd.h"
#include "miratholm/chart/kline/CTLBChartWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolDataFile.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/chart/tools/ToolDialogs.h"
#include "miratholm/chart/tools/ToolCursors.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"
#include "miratholm/quote/PaneTestRig.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CMenu.h"
#include "platform/user/menu.h"
#include "platform/user/backend.h"
#include "platform/user/input.h"


namespace chart_tools_test {


class ToolPane : public CKChartPaneWnd {
 public:
  CKChartModeData settings;
  CPaneModeSet* tab = nullptr;
  CKChartModeData* GetKChartModeData() override { return &settings; }
  CPaneModeSet* GetModeDataSet() override { return tab; }
};

inline QuoteBar Bar(int date, int close) {
  QuoteBar b;
  b.date = date;
  b.open = close - 5;
  b.high = close + 10;
  b.low = close - 10;
  b.close = close;
  b.volume = 100;
  return b;
}

// n trading days ending 2025-03-07, the closes rising by 3 then falling back every 40 days.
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
      out.insert(out.begin(), Bar((t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday,
                                  1000 + static_cast<int>((n - 1 - out.size()) % 40) * 3 + (out.size() % 3 == 0 ? 4 : 0)));
    t.tm_mday -= 1;
  }
  return out;
}

class ChartToolsTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    other_ = src_.AddSymbol("2317.TW", "HONHAI", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("charttools", 900, 500));
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(60));
    src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(60));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    ASSERT_TRUE(mgr_tools_.CreateTools(&parent_));
    pane_ = Open(&tab_);
    chart_ = dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, chart_);
    ASSERT_GT(chart_->GetTotal(), 0);
  }
  void TearDown() override { StopAll(pane_); }

  ToolPane* Open(CPaneModeSet* tab, int freq = 8) {
    auto* pane = new ToolPane;
    pane->tab = tab;
    CKChartModeData& s = pane->settings;
    s.SetFontSize(12);
    s.SetFreq(freq);
    s.SetSymbolID("2330.TW", TRUE, FALSE);
    for (int i = 0; i < 6; ++i) s.GetSubChartSetting(freq, i)->SetShown(i < 1);
    EXPECT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 450), &parent_, 110));
    pane->OnInitialUpdate();
    Pump();
    return pane;
  }
  // The pane's chart window after a chart-type command (8620 point and figure, 8621 two
  // symbols, 8622 three-line break), as W; null when the pane shows another window.
  template <class W>
  W* ShowChartType(UINT command) {
    pane_->SendMessage(WM_COMMAND, command, 0);
    Pump();
    return dynamic_cast<W*>(pane_->GetChartWnd());
  }
  // A client point of the main chart at fractions of its width and height.
  POINT At(double fx, double fy, int area = 0) const {
    const RECT r = chart_->GetArea(area);
    return {r.left + static_cast<int>((r.right - r.left) * fx), r.top + static_cast<int>((r.bottom - r.top) * fy)};
  }
  POINT Screen(POINT p) const {
    chart_->ClientToScreen(&p);
    return p;
  }
  void Drag(POINT a, POINT b) {
    const POINT s = Screen(a), e = Screen(b);
    HeadlessDrag(s.x, s.y, e.x, e.y, 6);
    Pump();
  }
  void Click(POINT a) {
    const POINT s = Screen(a);
    HeadlessClick(s.x, s.y);
    Pump();
  }
  // The left button pressed (down) or let go at a client point, or the mouse moved there with it held.
  void Press(POINT a, int action) {
    const POINT s = Screen(a);
    UserInjectMouse(s.x, s.y, USER_MOUSE_MOVE, 0);
    UserInjectMouse(s.x, s.y, action, 0);
    Pump();
  }
  void Key(UINT vk, BOOL down) {
    HeadlessKey(vk, down);
    Pump();
  }
  std::vector<CToolObject> Objects() {
    std::vector<CToolObject>* list = chart_->GetToolList();
    return list ? *list : std::vector<CToolObject>();
  }
  // What the edit dialog holds after the user's changes, each told to the comment tool as the
  // dialog tells it (the dialog's own tests drive its controls).
  void Change(CCommentTextDlg& dlg, const CString& text, int size, int style, int align, COLORREF color) {
    dlg.SetText(text);
    dlg.SetFontSize(size);
    dlg.SetStyleFlags(style);
    dlg.SetAlignment(align);
    dlg.SetColor(color);
    auto* tool = dynamic_cast<CCommentTool*>(mgr_tools_.FindTool(kToolComment).get());
    ASSERT_NE(nullptr, tool);
    static_cast<ICommentTool*>(tool)->ApplyCommentStyle(chart_, text, size, align, color, style, dlg.GetCommentIndex());
  }
  // The box a comment drawing covers on the chart (empty when the tool places none).
  RECT CommentBox(const CToolObject& comment) {
    auto* tool = dynamic_cast<CCommentTool*>(mgr_tools_.FindTool(kToolComment).get());
    POINT pts[2];
    RECT area;
    if (!tool || !tool->ObjectPoints(chart_, comment, 2, pts, &area, nullptr)) {
      ADD_FAILURE() << "the comment has no points";
      return RECT{};
    }
    return {std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
            std::max(pts[0].y, pts[1].y)};
  }
  // The chart painted anew, then the number of its pixels in r of colour c.
  int PaintedInk(const RECT& r, COLORREF c) {
    chart_->Invalidate(FALSE);
    chart_->UpdateWindow();
    HDC dc = ::GetDC(chart_->m_hWnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += ::GetPixel(dc, x, y) == c;
    ::ReleaseDC(chart_->m_hWnd, dc);
    return n;
  }
  CToolChartPos PosAt(POINT p, int area = 0) {
    CToolChartPos pos;
    EXPECT_TRUE(chart_->PointToAnchor(area, &p, &pos));
    return pos;
  }

  CHalpTestSource src_;
  int sym_ = 0, other_ = 0;
  CDrawToolMgr mgr_tools_;
  CPaneModeSet tab_;
  ToolPane* pane_ = nullptr;
  CTAChartWnd* chart_ = nullptr;
};

}  // namespace chart_tools_test
