// The warrant page's side bar: collapsing and expanding the cell, the shown item kept in the
// pane's settings, and the font size by screen width.
#include "miratholm/web/CUserHtmlSinkEx.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/layout/settings/user/CUserPaneModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/resstrings.h"

namespace {

// The pane as the sink sees it: its settings and the widths its cell was given.
struct FakePane : IUserSinkHost {
  CUserPaneModeData settings;
  std::vector<int> widths;
  int viewWidth = 1000;
  CString GetWarrantFilter() override { return settings.GetWFilterParam(); }
  void SetWarrantFilter(const CString& v) override { settings.SetWFilterParam(v); }
  void PostGroupChange(const CString& group) override { groups.push_back(group); }
  CUserPaneModeData* GetSinkSettings() override { return &settings; }
  void ResizeCell(int cx) override { widths.push_back(cx); }
  int GetPageViewWidth() override { return viewWidth; }
  std::vector<CString> groups;
};

class SideBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(top.CreateEx(0, nullptr, "pane", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr));
  }
  void TearDown() override {
    if (top.m_hWnd) top.DestroyWindow();
  }
  CUserHtmlSinkEx* Make() {
    auto* sink = new CUserHtmlSinkEx;  // deletes itself with its window
    sink->SetHost(&pane);
    if (!sink->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &top, 9650)) return nullptr;
    return sink;
  }
  FakePane pane;
  CWnd top;
};

// Every text the side bar asks for is in the string table: its items and the list group take
// their captions from their ids. First of the side bar's tests: a missing string is told once.
std::vector<UINT> g_missing;
TEST_F(SideBar, ItsCaptionsAreInTheStringTable) {
  g_missing.clear();
  SetResourceStringMissingHandler([](UINT id, const char*) { g_missing.push_back(id); });
  CUserHtmlSinkEx* sink = Make();
  SetResourceStringMissingHandler(nullptr);
  ASSERT_NE(sink, nullptr);
  EXPECT_EQ(g_missing, std::vector<UINT>{});
  CXTPShortcutBarItem* lists = sink->GetShortcutBar().FindItem(CUserHtmlSinkEx::kIdPanel);
  ASSERT_NE(lists, nullptr);
  CString want;
  ASSERT_TRUE(want.LoadString(62905));
  EXPECT_EQ(lists->GetCaption(), want);
}

TEST_F(SideBar, CollapsingAndExpandingGivesTheCellItsWidthBack) {
  CUserHtmlSinkEx* sink = Make();
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(sink->GetShortcutBar().IsWindowVisible());
  sink->ToggleCollapse();
  EXPECT_TRUE(sink->IsCollapsed());
  EXPECT_EQ(pane.settings.GetCollapse(), 1);
  EXPECT_EQ(CRect(pane.settings.GetPreClient()).Width(), 300);
  EXPECT_FALSE(sink->GetShortcutBar().IsWindowVisible());
  EXPECT_EQ(sink->GetCollapseButton().GetCheck(), 1);
  sink->ToggleCollapse();
  EXPECT_FALSE(sink->IsCollapsed());
  EXPECT_TRUE(sink->GetShortcutBar().IsWindowVisible());
  sink->ToggleCollapse();
  sink->ToggleCollapse();
  EXPECT_EQ(pane.widths, (std::vector<int>{16, 300, 16, 300}));
  // A page view that became narrower than the old width: a third of it.
  EXPECT_EQ(CUserHtmlSinkEx::ExpandedWidth(300, 600), 300);
  EXPECT_EQ(CUserHtmlSinkEx::ExpandedWidth(300, 240), 80);
}

TEST_F(SideBar, TheShownItemComesFromAndGoesToTheSettings) {
  pane.settings.SetActiveItem(static_cast<int>(CUserHtmlSinkEx::kIdPanel));
  CUserHtmlSinkEx* sink = Make();
  ASSERT_NE(sink, nullptr);
  ASSERT_NE(sink->GetShortcutBar().GetSelectedItem(), nullptr);
  EXPECT_EQ(sink->GetShortcutBar().GetSelectedItem()->GetID(), CUserHtmlSinkEx::kIdPanel);
  CXTPShortcutBarItem* page = sink->GetShortcutBar().FindItem(CUserHtmlSinkEx::kItemPage);
  ASSERT_NE(page, nullptr);
  sink->SendMessage(XTPWM_SHORTCUTBAR_NOTIFY, XTP_SBN_SELECTION_CHANGED, reinterpret_cast<LPARAM>(page));
  EXPECT_EQ(pane.settings.GetActiveItem(), static_cast<int>(CUserHtmlSinkEx::kItemPage));
  // The page is the page item's window.
  EXPECT_EQ(page->GetClientWindow(), static_cast<CWnd*>(sink->GetHtmlCtrl()));
}

// The sink printed into an off-screen page shows the page's own picture where the page is.
TEST_F(SideBar, PrintingDrawsThePagesPicture) {
  CGoxHtmlCtrl probe;
  CString why;
  if (!probe.EnableScript(&why)) GTEST_SKIP() << (LPCSTR)why;
  CUserHtmlSinkEx* sink = Make();
  ASSERT_NE(sink, nullptr);
  ASSERT_TRUE(sink->GetHtmlCtrl()->SetHtml("<html><body style='margin:0;background:#ff0000'></body></html>", "about:blank"));
  CClientDC screen(&top);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 400));
  CBitmap* old = mem.SelectObject(&bitmap);
  // Below the caption strip, in the bar's page item.
  COLORREF inPage = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    sink->DrawToDC(&mem, 1);
    inPage = mem.GetPixel(150, 60);
    if (inPage == RGB(255, 0, 0)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(inPage, RGB(255, 0, 0));
  EXPECT_NE(mem.GetPixel(150, 5), RGB(255, 0, 0)) << "the caption strip is the sink's own";
  mem.SelectObject(old);
}

TEST(SinkPrintScale, TheSideThatFillsThePaperFirstDecides) {
  struct Case {
    int cx, cy, horz, vert, f;
  } cases[] = {{400, 300, 4800, 6800, 11}, {400, 600, 4800, 3000, 4}, {1000, 1000, 500, 500, 1}, {0, 10, 100, 100, 1}};
  for (const Case& c : cases) EXPECT_EQ(CUserHtmlSink::PrintScale(c.cx, c.cy, c.horz, c.vert), c.f) << c.cx << "x" << c.cy;
}

TEST(SideBarLists, OnlyTheListsWarrantsBecomeTheGroup) {
  CHalpTestSource source;
  source.AddSymbol("2330.TW", "a", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  source.AddSymbol("03001P.TW", "b", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_WARRANT, 120);
  source.AddSymbol("03002P.TW", "c", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_WARRANT, 110);
  source.AddSymbol("0050.TW", "d", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_ETF, 9000);
  ASSERT_TRUE(HalpSetDataSource(&source));
  CSymbolTableMgr table;
  CStringArray list;
  for (const char* s : {"2330.TW", "03001P.TW", "", "9999.TW", "0050.TW", "03002P.TW"}) list.Add(s);
  EXPECT_EQ(CUserHtmlSinkEx::KeptSymbols(list, &table), "03001P.TW,03002P.TW");
  EXPECT_TRUE(CUserHtmlSinkEx::KeptSymbols(list, nullptr).IsEmpty());
  HalpFini();
}

TEST(SideBarFont, ScreensUpTo1024PixelsGetSize14) {
  EXPECT_EQ(CUserHtmlSinkEx::FontSizeForScreen(1024), 14);
  EXPECT_EQ(CUserHtmlSinkEx::FontSizeForScreen(800), 14);
  EXPECT_EQ(CUserHtmlSinkEx::FontSizeForScreen(1280), CHtmlViewWnd::kDefaultFontSize);
}

// Both sinks hear the quote service through the stock manager while their windows live.
TEST_F(SideBar, BothSinksAreTheStockManagersNoticeWindowsWhileTheyLive) {
  CStockMgr stocks;
  IStockMgr* before = g_pStockMgr;
  g_pStockMgr = &stocks;
  auto* plain = new CUserHtmlSink;  // deletes itself with its window
  plain->SetHost(&pane);
  ASSERT_TRUE(plain->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &top, 9651));
  CUserHtmlSinkEx* ex = Make();
  ASSERT_NE(ex, nullptr);
  for (CWnd* sink : {static_cast<CWnd*>(plain), static_cast<CWnd*>(ex)}) {
    const HWND hwnd = sink->GetSafeHwnd();
    EXPECT_FALSE(stocks.AddNotifyWnd(hwnd)) << "registered when made";
    sink->DestroyWindow();
    EXPECT_FALSE(stocks.RemoveNotifyWnd(hwnd)) << "gone with its window";
  }
  g_pStockMgr = before;
}

}  // namespace
