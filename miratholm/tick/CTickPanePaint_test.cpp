// The tick pane's painting.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "platform/mfc/CDC.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// With performance logging a slow update of the quote table after the pane's paint is logged
// with its slot; a layout without the quote table and the switch off log nothing.
TEST_F(TickPaneTest, WithPerformanceLoggingTheQuoteTablesSlowUpdateIsLogged) {
  Deal(sym_, 32400, 100000, 5);
  struct Restore {
    ~Restore() { CPaintStepTimer::LimitOverride() = -2; }
  } restore;
  CPaintStepTimer::LimitOverride() = -1;
  const struct {
    int layout;
    bool perf;
    const char* line;
  } kCases[] = {{4, true, "TickPaneWnd Child(1) UpdateWindow over elapse("}, {4, false, nullptr}, {2, true, nullptr}};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(i);
    Open(c.layout);
    const std::string name = "PanePaint" + std::to_string(i);
    CGoxLog log((dir_ + "/log").c_str(), name.c_str(), "PP", FALSE, TRUE);
    host_.log = &log;
    host_.perf = c.perf;
    pane_->Invalidate(FALSE);
    pane_->UpdateWindow();
    host_.log = nullptr;
    host_.perf = false;
    log.Flush();
    int seen = 0, logged = 0;
    std::ifstream in(dir_ + "/log/" + name + ".log");
    for (std::string line; std::getline(in, line);) {
      if (line.find("UpdateWindow over elapse(") == std::string::npos) continue;
      ++logged;
      if (c.line && line.find(c.line) != std::string::npos) ++seen;
    }
    EXPECT_EQ(c.line ? 1 : 0, logged);
    EXPECT_EQ(c.line ? 1 : 0, seen);
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// Printed, the pane shows its tab strip's tabs at the strip's place (over the background).
TEST_F(TickPaneTest, PrintingDrawsTheTabStrip) {
  Deal(sym_, 32400, 100000, 5);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetShowTab(1); });
  CWnd& tabs = pane_->GetTabCtrl();
  ASSERT_GT(pane_->GetTabCtrl().GetTabCount(), 1);
  RECT r = WindowIn(&tabs, pane_);
  ASSERT_GT(r.right - r.left, 0);
  ASSERT_GT(r.bottom - r.top, 0);
  CClientDC screen(pane_);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 800, 500));
  CBitmap* old = mem.SelectObject(&bmp);
  pane_->Paint(&mem, 1);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(pane_) : nullptr;
  ASSERT_NE(nullptr, scheme);
  const COLORREF back = scheme->GetColor(20);
  int drawn = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; x += 2) drawn += mem.GetPixel(x, y) != back;
  mem.SelectObject(old);
  EXPECT_GT(drawn, 20);
}

// A symbol under no trading mark whose quote status has a badge (a halted Hong Kong stock)
// shows that badge before its name, with the status's tip.
TEST_F(TickPaneTest, TheQuoteStatusBadgeStandsInForAMissingMarkBadge) {
  const int hk = src_.AddSymbol("0700.hk", "TENCENT", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 380000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(hk, 34200, 380000);
  src_.State(hk, QUOTE_STATE_HALTED);
  Pump();
  Open(2, 800, 500, [](CTickModeData& s) { s.SetSymbolID("0700.hk", TRUE, FALSE); });
  ASSERT_NE(nullptr, pane_->GetStockKey());
  const int status = static_cast<int>(pane_->GetStockKey()->GetField(5));
  CString want;
  ASSERT_TRUE(GetQuoteStatusTip(status, want)) << "status " << status;
  pane_->Invalidate(FALSE);
  pane_->UpdateWindow();
  const RECT badge = pane_->GetBadgeRect();
  EXPECT_GT(badge.right, badge.left);
  EXPECT_GE(pane_->GetSymbolTextRect().left, badge.right);
  EXPECT_STREQ(want.Left(79), pane_->GetBadgeTipText());
}

// The screen image of the pane carries the group band's button; the printed page leaves it out
// and still shows the band and the pane's children.
TEST_F(TickPaneTest, ThePrintedPageLeavesOutTheGroupButton) {
  src_.SetGroups({QuoteGroupInfo{4, "TWII", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(sym_, 32400, 100500);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetShowGroupInfo(1); });
  ASSERT_TRUE(pane_->IsGroupBandShown());
  const RECT button = pane_->GetGroupButtonRect();
  ASSERT_GT(button.right, button.left);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(pane_) : nullptr;
  ASSERT_NE(nullptr, scheme);
  const COLORREF back = scheme->GetColor(20);
  CClientDC screen(pane_);
  auto drawnIn = [&](bool page, const RECT& r) {
    CDC mem;
    EXPECT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bmp;
    EXPECT_TRUE(bmp.CreateCompatibleBitmap(&screen, 800, 500));
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 800, 500, back);
    if (page)
      pane_->PrintPage(&mem, 1, 1, CRect(0, 0, 800, 500), 0, 0);
    else
      pane_->Paint(&mem, 1);
    int drawn = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) drawn += mem.GetPixel(x, y) != back;
    mem.SelectObject(old);
    return drawn;
  };
  EXPECT_GT(drawnIn(false, button), 10);
  EXPECT_EQ(0, drawnIn(true, button));
  const RECT lower{0, 300, 800, 500};
  EXPECT_GT(drawnIn(true, lower), 20);
}
