// The quote pane on the headless display over a real stock manager and the quote library's test
// market: the list shown through the row table, only the row window around the screen
// subscribed as the screen scrolls, live quotes reaching the cells, sorting by header clicks
// with live updates keeping the order, the cursor keys, hiding and showing. The band buttons and
// the cycling have a file of their own.
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/quotepane/CSymbolListEditDlg.h"

#include <chrono>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/common/store/CPageArea.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/quote/CQuotePaneSignalDataMgr.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"
#include "miratholm/quotepane/grid/sheet/CQuoteModePropertySheet.h"
#include "miratholm/quote/CQuotePaneSignalDataMgr.h"
#include "miratholm/quotepane/QuotePaneTestRig.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"
#include "miratholm/layout/PrintDialogSource.h"
#include "platform/gdi/cupsqueue_testutil.h"
#include "platform/mfc/CPrintDialog.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace quotepane_test;

TEST_F(QuotePaneTest, ShowsTheListAndSubscribesOnlyTheRowWindow) {
  TestPane* pane = Open();
  ASSERT_NE(nullptr, pane->GetStockList());
  CString listText;  // what a link names: the shown list's id
  EXPECT_TRUE(static_cast<CPaneWnd*>(pane)->GetListIDString(&listText));
  EXPECT_STREQ("1,ID_1", listText.GetString());
  ASSERT_NE(nullptr, pane->GetTitleSet());
  EXPECT_EQ(kSymbols, pane->GetRowCount());
  EXPECT_EQ(1, pane->GetGridCount());
  EXPECT_EQ(5, pane->GetGrid(0)->GetColumnCount());
  const int v = pane->GetRowsPerScreen();
  ASSERT_GT(v, 3);
  ASSERT_LT(3 * v, kSymbols);
  EXPECT_TRUE(pane->GetScrollBar().IsWindowVisible());
  EXPECT_TRUE(pane->GetCycleButton().IsWindowVisible());
  EXPECT_FALSE(pane->GetPartialSortButton().IsWindowVisible());  // the list has no sub-titles
  EXPECT_FALSE(pane->GetColumnButton(true).IsWindowVisible());
  // Three screens from the top; the pool holds those symbols and no others.
  std::vector<int> rows = WindowRows();
  ASSERT_EQ(static_cast<size_t>(3 * v), rows.size());
  EXPECT_EQ(0, rows.front());
  EXPECT_EQ(3 * v - 1, rows.back());
  EXPECT_EQ(3 * v, pane->GetKeyPool().GetPoolCount());
  EXPECT_NE(nullptr, pane->GetStockKey(Id(0).c_str()));
  EXPECT_EQ(nullptr, pane->GetStockKey(Id(kSymbols - 1).c_str()));
  CString active;
  ASSERT_TRUE(pane->GetActiveSymbol(&active));
  EXPECT_STREQ(Id(0).c_str(), active.GetString());
}

TEST_F(QuotePaneTest, APaneMadeWithItsMainFrameShowsItsRowsOnceTheFrameAnswers) {
  host_.frameKnown = false;
  TestPane* pane = Open();
  EXPECT_EQ(0, pane->GetRowsPerScreen());
  host_.frameKnown = true;
  pane->SendMessage(WM_TIMER, kQuoteRelayoutTimer, 0);  // the retry that follows
  const int v = pane->GetRowsPerScreen();
  ASSERT_GT(v, 0);
  EXPECT_EQ(3 * v, pane->GetKeyPool().GetPoolCount());
  EXPECT_GT(pane->GetGrid(0)->GetColumnCount(), 0);
}

TEST_F(QuotePaneTest, TheTitleBandLinksUnderlineUnderTheMouse) {
  TestPane* pane = Open();
  pane->UpdateWindow();
  const CRect list = pane->GetLinkRect(false), title = pane->GetLinkRect(true);
  ASSERT_FALSE(list.IsRectEmpty());
  ASSERT_FALSE(title.IsRectEmpty());
  EXPECT_LT(list.right, title.left);
  EXPECT_GT(pane->GetTitleBandHeight(), 0);
  pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(list.left + 2, list.top + 2));
  EXPECT_TRUE(pane->IsLinkHovered(false));
  EXPECT_FALSE(pane->IsLinkHovered(true));
  // Over a link the pointer is the link cursor; elsewhere the arrow.
  pane->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pane->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::LoadCursorA(nullptr, IDC_HAND), ::GetCursor());
  pane->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(pane->IsLinkHovered(false));
  pane->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pane->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::LoadCursorA(nullptr, IDC_ARROW), ::GetCursor());
  // A list of symbols has no band.
  pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>("5,1101.TW,1102.TW"), 0);
  EXPECT_EQ(0, pane->GetTitleBandHeight());
}

TEST_F(QuotePaneTest, TheRowWindowFollowsScrolling) {
  TestPane* pane = Open();
  const int v = pane->GetRowsPerScreen();
  struct Step {
    UINT code;
    int pos;
    int start;  // expected screen start
  } steps[] = {
      {SB_PAGEDOWN, 0, v},       {SB_PAGEDOWN, 0, 2 * v}, {SB_LINEUP, 0, 2 * v - 1},
      {SB_THUMBPOSITION, 50, 50}, {SB_PAGEUP, 0, 50 - v}, {SB_THUMBPOSITION, 99, kSymbols - v},
  };
  for (const Step& s : steps) {
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(s.code, s.pos), 0);
    ASSERT_EQ(s.start, pane->GetScreenStart()) << s.code;
    EXPECT_EQ(s.start, pane->GetGrid(0)->GetFirstRow());
    std::vector<int> rows = WindowRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(std::max(0, s.start - v), rows.front()) << s.code;
    EXPECT_EQ(std::min(kSymbols, std::max(0, s.start - v) + 3 * v) - 1, rows.back()) << s.code;
    EXPECT_EQ(static_cast<int>(rows.size()), pane->GetKeyPool().GetPoolCount());
  }
  // The wheel pages.
  pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(v, pane->GetScreenStart());
  pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 7), 0);
  EXPECT_EQ(v, pane->GetScreenStart());
}

TEST_F(QuotePaneTest, ANarrowPaneScrollsItsColumnsByItsButtons) {
  TestPane* pane = Open(LISTID_USER, "ID_1", 240, 300);
  ASSERT_TRUE(pane->GetColumnButton(false).IsWindowVisible());
  ASSERT_TRUE(pane->GetColumnButton(true).IsWindowVisible());
  const int first = pane->GetGrid(0)->GetFirstColumn();
  auto click = [&](bool forward) {
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(forward ? IDC_QUOTE_COLUMN_FORWARD : IDC_QUOTE_COLUMN_BACK, BN_CLICKED),
                      reinterpret_cast<LPARAM>(pane->GetColumnButton(forward).m_hWnd));
  };
  // At the first scrolled column only the forward button has somewhere to go.
  EXPECT_FALSE(pane->GetColumnButton(false).IsWindowEnabled());
  EXPECT_TRUE(pane->GetColumnButton(true).IsWindowEnabled());
  click(true);
  EXPECT_GT(pane->GetGrid(0)->GetFirstColumn(), first);
  EXPECT_EQ(pane->GetGrid(0)->GetFirstColumn(), pane->settings.GetFirstCol());
  EXPECT_TRUE(pane->GetColumnButton(false).IsWindowEnabled());
  click(false);
  EXPECT_EQ(first, pane->GetGrid(0)->GetFirstColumn());
  EXPECT_FALSE(pane->GetColumnButton(false).IsWindowEnabled());
  // Scrolled on until the last column shows, the forward button goes off.
  for (int i = 0; i < 10 && pane->GetColumnButton(true).IsWindowEnabled(); ++i) click(true);
  EXPECT_FALSE(pane->GetColumnButton(true).IsWindowEnabled());
  EXPECT_TRUE(pane->GetColumnButton(false).IsWindowEnabled());
  for (int i = 0; i < 10 && pane->GetColumnButton(false).IsWindowEnabled(); ++i) click(false);
  EXPECT_EQ(first, pane->GetGrid(0)->GetFirstColumn());
  // Wide enough, the buttons go.
  pane->MoveWindow(0, 0, 800, 300);
  EXPECT_FALSE(pane->GetColumnButton(true).IsWindowVisible());
}

TEST_F(QuotePaneTest, ColumnsWithoutWidthsFitWhatTheyShowAndWidenAsValuesArrive) {
  pane_ = new TestPane;
  TestPane* pane = pane_;
  pane->settings.SetFontSize(14);
  CListID id(LISTID_USER, "ID_1");
  pane->settings.SetListID(&id);
  pane->settings.SetTitleListID("P1");
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 104));
  pane->OnInitialUpdate();
  CUIntArray* widths = pane->settings.GetColumnWidths();
  ASSERT_EQ(5, widths->GetSize());
  for (int c = 0; c < 5; ++c) EXPECT_GT(widths->GetAt(c), 0u) << c;
  EXPECT_EQ(1, pane->settings.GetAutoWidthPending());
  const UINT volume = widths->GetAt(4);
  Deal(0, 1100);
  src_.Deal(0, 32500, 1100, 123456789);  // a volume far wider than the column
  Pump();
  // Widened as soon as the value is there, not first at the periodic fit.
  EXPECT_GT(pane->settings.GetColumnWidths()->GetAt(4), volume);
  pane->SendMessage(WM_TIMER, kQuoteFitTimer, 0);
  EXPECT_GT(pane->settings.GetColumnWidths()->GetAt(4), volume);
  CGridColumn column;
  ASSERT_TRUE(pane->GetGrid(0)->GetColumnInfo(4, &column));
  EXPECT_EQ(static_cast<int>(pane->settings.GetColumnWidths()->GetAt(4)), column.width);
}

// With the performance switch on, a slow quote notice is logged with its symbol and kind; a
// notice that concerned nothing here is not.
TEST_F(QuotePaneTest, WithPerformanceLoggingSlowNoticesAreLogged) {
  TestPane* pane = Open();
  const std::string dir = gox::test::MakeTempDir("quote_pane_log_");
  ASSERT_FALSE(dir.empty());
  {
    CGoxLog log((dir + "/log").c_str(), "QPTiming", "QT", FALSE, TRUE);
    host_.log = &log;
    host_.perf = true;
    CPaintStepTimer::LimitOverride() = -1;  // every step counts as slow
    Deal(1, 1110);
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetInt16(0, 3);
    pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_INFOCHANGE, reinterpret_cast<LPARAM>(rec.data));
    CPaintStepTimer::LimitOverride() = -2;
    host_.perf = false;
    host_.log = nullptr;
    log.Flush();
    std::ifstream in(dir + "/log/QPTiming.log");
    int traded = 0, info = 0;
    for (std::string line; std::getline(in, line);) {
      traded += line.find("[" + Id(1) + "]QuotePaneWnd OnHalpDataNotify over elapse([") != std::string::npos;
      info += line.find("message=[11])!") != std::string::npos;
    }
    EXPECT_GE(traded, 1);
    EXPECT_EQ(0, info);
  }
  std::filesystem::remove_all(dir);
}

// The periodic fit acts at the first tick after a list load and then at every third tick: the
// first measures the columns, the later ones widen them to the longest texts the rows showed.
TEST_F(QuotePaneTest, ThePeriodicFitActsEveryThirdTick) {
  TestPane* pane = Open();
  pane->settings.SetAutoWidthPending(1);
  for (int i = 0; i < 4; ++i) Deal(i, 1100 + i);
  auto narrowed = [&] {
    for (int c = 0; c < 5; ++c) pane->settings.SetColumnWidth(c, 10, FALSE);
    mgr_->AnnounceUserChange(18, "1");  // the fit is wanted
    Pump();
  };
  auto widest = [&] {
    UINT w = 0;
    for (int c = 0; c < 5; ++c) w = std::max(w, pane->settings.GetColumnWidths()->GetAt(c));
    return w;
  };
  for (int round = 0; round < 2; ++round) {
    narrowed();
    for (int tick = 0; tick < 2 && round == 1; ++tick) {
      pane->SendMessage(WM_TIMER, kQuoteFitTimer, 0);
      EXPECT_EQ(10u, widest()) << "tick " << tick;
    }
    pane->SendMessage(WM_TIMER, kQuoteFitTimer, 0);
    EXPECT_GT(widest(), 10u) << "round " << round;
  }
}

// A row added to a fitted list brings values of its own (an index's reference, high and low, a
// large last volume) that no deal changes afterwards: the columns grow to show them whole.
TEST_F(QuotePaneTest, ARowAddedLaterWidensTheColumnsItsValuesNeed) {
  constexpr int kWide = 49;  // 1150.TW: an index-sized price with a reference of its own
  src_.Deal(kWide, 32400, 2837930, 1);
  src_.NewDay(QUOTE_EXCH_TSE, 20250311);
  src_.Deal(kWide, 32401, 2839990, 1);
  src_.Deal(kWide, 32402, 2835550, 4700000);
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_2", LISTID_USER, "few", "1101.TW,1102.TW", FALSE));
  ASSERT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("P2", "prices", 0, "2,48,6,8,9,51"));
  pane_ = new TestPane;
  TestPane* pane = pane_;
  pane->settings.SetFontSize(14);
  CListID id(LISTID_USER, "ID_2");
  pane->settings.SetListID(&id);
  pane->settings.SetTitleListID("P2");
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 300), &parent_, 104));
  pane->OnInitialUpdate();
  pane->OnShowPane(TRUE);
  Pump();
  ASSERT_EQ(1, pane->settings.GetAutoWidthPending());
  CUIntArray* widths = pane->settings.GetColumnWidths();
  ASSERT_EQ(6, widths->GetSize());
  std::vector<UINT> before;
  for (int c = 0; c < 6; ++c) before.push_back(widths->GetAt(c));
  pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_TRUE(pane->InsertSymbol(Id(kWide).c_str(), FALSE));
  Pump();
  ASSERT_EQ(3, pane->GetRowCount());
  // The reference (28379.30), the high and low and the last volume, none of which a deal of the
  // other rows widened.
  const struct {
    int column;
    const char* what;
  } kCases[] = {{2, "reference"}, {3, "high"}, {4, "low"}, {5, "volume"}};
  for (const auto& c : kCases)
    EXPECT_GT(pane->settings.GetColumnWidths()->GetAt(c.column), before[static_cast<size_t>(c.column)]) << c.what;
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    pane->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
    EXPECT_TRUE(DisplayScreenshot(pane->m_hWnd, (std::string(keep) + "/quote_row_added.png").c_str()));
  }
}

TEST_F(QuotePaneTest, LiveQuotesReachOnlyTheSubscribedRows) {
  TestPane* pane = Open();
  CDerivedQuoteCache* cache = pane->GetDerivedCache();
  ASSERT_NE(nullptr, cache);
  Deal(1, 1234);
  CString text;
  cache->GetCellText(1, 48, &text);
  EXPECT_STREQ("12.34", text.GetString());
  EXPECT_TRUE(cache->IsCellChanged(1, 48));
  // Outside the window: no key, no cache row, nothing painted.
  Deal(kSymbols - 1, 2222);
  EXPECT_EQ(nullptr, pane->GetStockKey(Id(kSymbols - 1).c_str()));
  EXPECT_EQ(nullptr, cache->FindEntry(kSymbols - 1));
  // Scrolled there, the row shows the price it missed.
  pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 99), 0);
  cache = pane->GetDerivedCache();
  ASSERT_NE(nullptr, pane->GetStockKey(Id(kSymbols - 1).c_str()));
  CString last;
  pane->GetStockKey(Id(kSymbols - 1).c_str())->GetFieldString(48, last, 0);
  EXPECT_STREQ("22.22", last.GetString());
}

TEST_F(QuotePaneTest, HeaderClicksSortDescendingAscendingThenListOrderAndLiveUpdatesKeepTheOrder) {
  TestPane* pane = Open(LISTID_BASEATTR, "1101.TW,1102.TW,1103.TW,1104.TW,1105.TW");
  const int prices[] = {1500, 1200, 1800, 1200, 900};
  for (int i = 0; i < 5; ++i) Deal(i, prices[i]);
  using V = std::vector<std::string>;
  struct Click {
    int column;
    int state;
    V order;
  } clicks[] = {
      {2, 1, V{"1103.TW", "1101.TW", "1102.TW", "1104.TW", "1105.TW"}},  // ties keep list order
      {2, 2, V{"1105.TW", "1102.TW", "1104.TW", "1101.TW", "1103.TW"}},
      {2, 0, V{"1101.TW", "1102.TW", "1103.TW", "1104.TW", "1105.TW"}},
      {0, 1, V{"1105.TW", "1104.TW", "1103.TW", "1102.TW", "1101.TW"}},  // another column: descending
  };
  for (const Click& c : clicks) {
    ClickHeader(c.column);
    EXPECT_EQ(c.state, pane->GetSortState()) << c.column;
    EXPECT_EQ(c.order, Order(5)) << c.column << "/" << c.state;
    EXPECT_EQ(c.state ? pane->GetTitleSet()->GetFieldAt(0, c.column) : -1, pane->settings.GetSortColumn());
    EXPECT_EQ(c.state, pane->settings.GetAscending());
    // The shown order is saved, list order included.
    const CUIntArray* saved = pane->settings.GetSortIdxInList();
    V shown;
    for (INT_PTR i = 0; i < saved->GetSize(); ++i) shown.push_back("110" + std::to_string(saved->GetAt(i) + 1) + ".TW");
    EXPECT_EQ(c.order, shown) << c.column << "/" << c.state;
  }
  // Under another modal dialog a header click is refused.
  const V before = Order(5);
  IncModalDialogDepth();
  ClickHeader(2);
  DecModalDialogDepth();
  EXPECT_EQ(1, pane->GetSortKey());  // still the first column's field
  EXPECT_EQ(before, Order(5));
  ClickHeader(2);
  ASSERT_EQ(1, pane->GetSortState());
  const V sorted = Order(5);
  Deal(4, 2000);  // the cheapest becomes the dearest: the order stays until the next sort
  EXPECT_EQ(sorted, Order(5));
  // The saved order brings the same rows back when the pane is set up again.
  EXPECT_EQ(5, pane->settings.GetSortIdxInList()->GetSize());
  pane->OnInitialUpdate();
  EXPECT_EQ(sorted, Order(5));
  EXPECT_EQ(1, pane->GetSortState());
}

TEST_F(QuotePaneTest, AReceivedSortTextOrdersTheRowsOnceAndATextWithoutAnOrderKeepsThem) {
  ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_4", LISTID_USER, "four", "1101.TW,1102.TW,1103.TW,1104.TW", FALSE));
  TestPane* pane = Open(LISTID_USER, "ID_4");
  auto order = [&] {
    std::string out;
    for (const CQuoteRow& r : pane->GetRows()) out += std::string(r.strSymbol.GetString()) + ",";
    return out;
  };
  auto send = [&](const char* text) { return pane->SendMessage(WM_QUOTE_SYNCLIST, 0, reinterpret_cast<LPARAM>(text)); };
  EXPECT_EQ(1, send("sort:1103.TW,0,48,1;order:2,0,1,3"));
  EXPECT_EQ("1103.TW,1101.TW,1102.TW,1104.TW,", order());
  EXPECT_EQ(1, pane->GetSortState());
  EXPECT_EQ(48, pane->GetSortKey());
  CString active;
  ASSERT_TRUE(pane->GetActiveSymbol(&active));
  EXPECT_STREQ("1103.TW", active.GetString());
  // The same order, state and column again change nothing, not even the screen start.
  pane->settings.SetScreenStart(3);
  send("sort:1103.TW,0,48,1;order:2,0,1,3");
  EXPECT_EQ(3, pane->settings.GetScreenStart());
  // An order that does not fit the table is refused and the rows stay.
  send("sort:1103.TW,0,48,2;order:2,0,7,3");
  EXPECT_EQ("1103.TW,1101.TW,1102.TW,1104.TW,", order());
  EXPECT_EQ(1, pane->GetSortState());
  // A new state without an order keeps the rows as they stand and stores no order.
  send("sort:1103.TW,0,48,2;order:");
  EXPECT_EQ("1103.TW,1101.TW,1102.TW,1104.TW,", order());
  EXPECT_EQ(2, pane->GetSortState());
  EXPECT_EQ(0, pane->settings.GetSortIdxInList()->GetSize());
}

TEST_F(QuotePaneTest, ALargeSortShowsItsProgressAndACancelRestoresTheOrder) {
  TestPane* pane = Open();  // 100 rows: the bulk fill shows its progress dialog
  for (int i = 0; i < 5; ++i) Deal(i, 1500 - i * 10);
  ClickHeader(2);
  EXPECT_EQ(100, pane->GetBackFillDialog()->GetTotal());
  EXPECT_EQ(nullptr, pane->GetBackFillDialog()->m_hWnd);  // closed when the fill finished
  ASSERT_EQ(1, pane->GetSortState());
  EXPECT_EQ((std::vector<std::string>{"1101.TW", "1102.TW", "1103.TW"}), Order(3));
  // Cancelling the next fill steps back to the column and state before it.
  NMHDR hdr{pane->GetGrid(0)->GetSafeHwnd(), IDC_QUOTE_GRID_FIRST, 3};
  pane->SendMessage(WM_NOTIFY, GRIDN_HEADERCLICK, reinterpret_cast<LPARAM>(&hdr));
  pane->SendMessage(WM_QUOTE_BACKFILLDONE, 2, 0);
  EXPECT_EQ(48, pane->GetSortKey());
  EXPECT_EQ(1, pane->GetSortState());
  EXPECT_EQ(48, pane->settings.GetSortColumn());
  for (int i = 0; i < 20; ++i) Pump();
  EXPECT_EQ((std::vector<std::string>{"1101.TW", "1102.TW", "1103.TW"}), Order(3));
}

TEST_F(QuotePaneTest, AHiddenPaneTakesNoQuotesAndRebuildsWhenShown) {
  TestPane* pane = Open();
  pane->OnShowPane(FALSE);
  EXPECT_EQ(0, pane->GetKeyPool().GetPoolCount());
  pane->ShowWindow(SW_HIDE);
  pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, 0);
  pane->ShowWindow(SW_SHOW);
  pane->OnShowPane(TRUE);
  EXPECT_EQ(3 * pane->GetRowsPerScreen(), pane->GetKeyPool().GetPoolCount());
  EXPECT_EQ(kSymbols, pane->GetRowCount());
}

TEST_F(QuotePaneTest, APaneWithoutAListStaysEmptyAndIgnoresInput) {
  // A user list that is gone gives way to the default list; a list of no symbols stays empty.
  TestPane* pane = Open(LISTID_BASEATTR, "");
  EXPECT_EQ(0, pane->GetRowCount());
  EXPECT_EQ(0, pane->GetKeyPool().GetPoolCount());
  for (UINT key : {VK_DOWN, VK_NEXT, VK_UP}) pane->SendMessage(WM_KEYDOWN, key, 0);
  pane->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  Deal(0, 1500);
  CString active;
  EXPECT_FALSE(pane->GetActiveSymbol(&active));
  EXPECT_EQ(0, pane->GetCurRow());
}

TEST_F(QuotePaneTest, BackgroundCuesFollowQuotesAndClearOnTime) {
  TestPane* pane = Open();
  pane->settings.SetBkCue(1);
  Deal(2, 1300);
  Deal(2, 1350);  // above the day's open: a rise cue on the name
  const CQuoteCueMap& cues = pane->GetCueTables()->BkCues();
  auto it = cues.find({2, 2});
  ASSERT_NE(cues.end(), it);
  EXPECT_TRUE(it->second.bActive);
  EXPECT_EQ(kCueRise, it->second.nColor);
  pane->ExpireCues(it->second.tExpiry);  // not yet a second past
  EXPECT_TRUE(cues.find({2, 2})->second.bActive);
  pane->ExpireCues(it->second.tExpiry + 2);
  EXPECT_FALSE(cues.find({2, 2})->second.bActive);
  // Switched off in the settings, the table empties.
  Deal(3, 900);
  EXPECT_FALSE(cues.empty());
  TestPane other;
  other.settings.CopyFrom(&pane->settings);
  other.settings.SetBkCue(0);
  pane->OnModeDataChanged(&other.settings);
  EXPECT_TRUE(pane->GetCueTables()->BkCues().empty());
}

TEST_F(QuotePaneTest, PictureOfALivePane) {
  TestPane* pane = Open(LISTID_USER, "ID_1", 640, 360);
  pane->settings.SetBkCue(1);
  for (int i = 0; i < 16; ++i) Deal(i, 1000 + 10 * i + (i % 3 - 1) * 25);
  pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  HeadlessPump();
  const std::string dir = gox::test::MakeTempDir("quote_pane_");
  ASSERT_FALSE(dir.empty());
  const char* keep = std::getenv("GOX_SHOT_DIR");
  const std::string path = (keep != nullptr && *keep != '\0' ? std::string(keep) : dir) + "/quote_pane_live.png";
  EXPECT_TRUE(DisplayScreenshot(pane->m_hWnd, path.c_str()));
  if (keep == nullptr || *keep == '\0') std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

TEST_F(QuotePaneTest, EditsAUserListInPlaceAndSavesIt) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_2", LISTID_USER, "edit", "1101.TW,1102.TW,Grp:,1103.TW,1104.TW", FALSE));
  TestPane* pane = Open(LISTID_USER, "ID_2");
  ASSERT_EQ(5, pane->GetRowCount());
  auto stored = [&] {
    CString text;
    lists->GetSymbolListIDs(LISTID_USER, "ID_2", &text, nullptr);
    return std::string(text.GetString());
  };
  auto cursor = [&] {
    CString s;
    pane->GetActiveSymbol(&s);
    return std::string(s.GetString());
  };
  pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);  // 1102.TW
  struct Step {
    const char* what;
    std::function<BOOL()> edit;
    BOOL result;
    const char* list;
    const char* cursor;
  } steps[] = {
      {"insert after", [&] { return pane->InsertSymbol("1110.TW", FALSE); }, TRUE,
       "1101.TW,1102.TW,1110.TW,Grp:,1103.TW,1104.TW", "1110.TW"},
      {"insert before", [&] { return pane->InsertSymbol("1111.TW", TRUE); }, TRUE,
       "1101.TW,1102.TW,1111.TW,1110.TW,Grp:,1103.TW,1104.TW", "1111.TW"},
      {"duplicate", [&] { return pane->InsertSymbol("1101.TW", TRUE); }, FALSE,
       "1101.TW,1102.TW,1111.TW,1110.TW,Grp:,1103.TW,1104.TW", "1101.TW"},
      {"first up", [&] { return pane->MoveCursorSymbol(TRUE); }, FALSE,
       "1101.TW,1102.TW,1111.TW,1110.TW,Grp:,1103.TW,1104.TW", "1101.TW"},
      {"down", [&] { return pane->MoveCursorSymbol(FALSE); }, TRUE,
       "1102.TW,1101.TW,1111.TW,1110.TW,Grp:,1103.TW,1104.TW", "1101.TW"},
      {"delete", [&] { return pane->DeleteCursorSymbol(); }, TRUE,
       "1102.TW,1111.TW,1110.TW,Grp:,1103.TW,1104.TW", "1111.TW"},
      {"replace", [&] { return pane->ReplaceCursorSymbol("1120.TW"); }, TRUE,
       "1102.TW,1120.TW,1110.TW,Grp:,1103.TW,1104.TW", "1120.TW"},
  };
  for (const Step& st : steps) {
    EXPECT_EQ(st.result, st.edit()) << st.what;
    EXPECT_EQ(st.list, stored()) << st.what;
    EXPECT_EQ(st.cursor, cursor()) << st.what;
    // The rows show the list as it now stands, with its sub-title row.
    std::string shown;
    for (const CQuoteRow& r : pane->GetRows())
      shown += (r.IsGroupRow() ? std::string(r.strText.GetString()) + ":" : std::string(r.strSymbol.GetString())) + ",";
    EXPECT_EQ(std::string(st.list) + ",", shown) << st.what;
  }
  BOOL first = FALSE, last = FALSE;
  pane->GetCursorEdgeFlags(first, last);
  EXPECT_FALSE(first);
  EXPECT_FALSE(last);
  // Delete saves the lists; a fresh list manager reads them back.
  pane->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ("1102.TW,1110.TW,Grp:,1103.TW,1104.TW", stored());
  CGoxSymbolListMgr reread;
  ASSERT_TRUE(reread.Init(dir_.c_str()));
  CString text;
  ASSERT_TRUE(reread.GetSymbolListIDs(LISTID_USER, "ID_2", &text, nullptr));
  EXPECT_STREQ("1102.TW,1110.TW,Grp:,1103.TW,1104.TW", text.GetString());
  // A list that is not the user's own is never changed.
  pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>("5,1101.TW,1102.TW"), 0);
  EXPECT_EQ(2, pane->GetRowCount());
  EXPECT_FALSE(pane->DeleteCursorSymbol());
  EXPECT_FALSE(pane->InsertSymbol("1130.TW", TRUE));
  EXPECT_EQ(2, pane->GetRowCount());
  // Reloaded, the user list shows its stored symbols.
  pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>("1,ID_2"), 0);
  EXPECT_EQ(5, pane->GetRowCount());
  // A list of one symbol keeps its cursor when a symbol goes in behind it; a longer list's
  // cursor moves onto the new symbol.
  ASSERT_TRUE(lists->AddSymbolList("ID_3", LISTID_USER, "one", "1101.TW", FALSE));
  pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>("1,ID_3"), 0);
  ASSERT_TRUE(pane->InsertSymbol("1105.TW", FALSE));
  EXPECT_EQ("1101.TW", cursor());
  ASSERT_TRUE(pane->InsertSymbol("1106.TW", FALSE));
  EXPECT_EQ("1106.TW", cursor());
  CString ids;
  lists->GetSymbolListIDs(LISTID_USER, "ID_3", &ids, nullptr);
  EXPECT_STREQ("1101.TW,1106.TW,1105.TW", ids.GetString());
}

// A page names the user's list by its id: the list manager's list is what every pane on it
// shows, from the first paint, whatever copy of the list the page's settings carry. Opening the
// page again (another desk, a restart) validates a fresh copy, which must not write a page
// file's empty or older copy over what the user added meanwhile.
TEST_F(QuotePaneTest, APageNamingAUserListShowsTheListAsTheManagerHoldsIt) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_2", LISTID_USER, ACP("自選股1"), "1101.TW,1102.TW,1103.TW", FALSE));
  auto stored = [&] {
    CString text;
    lists->GetSymbolListIDs(LISTID_USER, "ID_2", &text, nullptr);
    return std::string(text.GetString());
  };
  // The settings as the page file gives them: the id alone, then the id with the copy of the
  // list taken when it was chosen.
  auto fromPage = [](const char* attrs) {
    auto settings = std::make_unique<CQuoteModeData>();
    CXmlDoc doc;
    EXPECT_TRUE(doc.LoadString((std::string("<Mode Index=\"4\" Init=\"1\" ") + attrs + "/>").c_str()));
    CXmlAttrSet* in = CXmlAttrSet::Create(doc.GetRoot(), false);
    settings->Load(in, 109);
    in->Release();
    settings->Validate();
    return settings;
  };
  TestPane* pane = Open(LISTID_USER, "ID_2");
  ASSERT_EQ(3, pane->GetRowCount());
  // The settings sheet's working copy, taken before the user adds a symbol.
  CQuoteModeData sheet;
  sheet.CopyFrom(&pane->settings);
  pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_TRUE(pane->InsertSymbol("1150.TW", FALSE));
  ASSERT_EQ("1101.TW,1102.TW,1103.TW,1150.TW", stored());
  sheet.Validate();
  EXPECT_EQ("1101.TW,1102.TW,1103.TW,1150.TW", stored()) << "the sheet's older copy";
  for (const char* attrs : {"ListID=\"1,ID_2\"", "ListID=\"1,\""}) {
    std::unique_ptr<CQuoteModeData> settings = fromPage(attrs);
    EXPECT_EQ("1101.TW,1102.TW,1103.TW,1150.TW", stored()) << attrs;
  }
  std::unique_ptr<CQuoteModeData> page = fromPage("ListID=\"1,ID_2\"");
  EXPECT_EQ(std::string(page->GetListID(FALSE)->GetID().GetString()), "ID_2");
  EXPECT_EQ(lists->GetGoxSymbolListCount(LISTID_USER), 2) << "an id that names no list makes none";
  // The pane opened again on the page's settings shows the list with the added symbol.
  pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>("1,ID_2"), 0);
  EXPECT_EQ(4, pane->GetRowCount());
}

TEST_F(QuotePaneTest, PrintsEveryRowAsPagesDownThenAcrossIntoAPdf) {
  TestPane* pane = Open();
  Deal(0, 1100);
  CUIntArray before;
  before.Copy(*pane->settings.GetColumnWidths());
  CClientDC dc(pane);
  const int rowHeight = pane->GetTextFont()->GetHeight() + 20;
  // 30 rows a page; the five columns of 80 split after the third on a page 250 wide.
  EXPECT_EQ(8, pane->PreparePrint(&dc, 1, RECT{0, 0, 250, 30 * rowHeight}));
  EXPECT_EQ(30, pane->GetPrintRowsPerPage());
  EXPECT_EQ(4, pane->GetPrintPagesDown());
  EXPECT_EQ(2, pane->GetPrintPagesAcross());
  for (int i = 0; i < before.GetSize(); ++i) EXPECT_EQ(before[i], pane->settings.GetColumnWidths()->GetAt(i));
  EXPECT_EQ(1, pane->PreparePrint(&dc, 1, RECT{0, 0, 2000, 200 * rowHeight}));

  const char* keep = std::getenv("GOX_SHOT_DIR");
  const std::string pdf = (keep != nullptr && *keep != '\0' ? std::string(keep) : dir_) + "/quote_pane.pdf";
  ASSERT_TRUE(pane->PrintToPdf(pdf.c_str()));
  FILE* f = std::fopen(pdf.c_str(), "rb");
  ASSERT_NE(nullptr, f);
  std::string bytes(4096, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  EXPECT_EQ("%PDF-", bytes.substr(0, 5));
  // The quote list shrinks back to the row window after the report.
  EXPECT_EQ(3 * pane->GetRowsPerScreen(), pane->GetKeyPool().GetPoolCount());
}

// The state of a menu item by command id: 'g' grayed, 'c' checked, '-' plain, ' ' absent.
char ItemState(CMenu& menu, UINT id) {
  const UINT state = menu.GetMenuState(id, MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) return ' ';
  if (state & (MF_GRAYED | MF_DISABLED)) return 'g';
  return (state & MF_CHECKED) ? 'c' : '-';
}

TEST_F(QuotePaneTest, MenusOfferTheCommandsThatApply) {
  TestPane* pane = Open();
  CRect grid;
  pane->GetGrid(0)->GetWindowRect(&grid);
  pane->ScreenToClient(&grid);
  CMenu rows;
  ASSERT_TRUE(pane->BuildContextMenu(CPoint(grid.left + 20, grid.top + 60), rows));
  EXPECT_EQ(-1, pane->GetMenuColumn());
  struct Item {
    UINT id;
    char state;
  } items[] = {{8032, '-'}, {8033, 'g'}, {8031, 'g'}, {7503, 'c'}, {8057, '-'}, {8002, 'c'},
               {8003, '-'}, {8034, 'g'}, {8035, 'g'}, {6121, ' '}};
  for (const Item& it : items) EXPECT_EQ(it.state, ItemState(rows, it.id)) << it.id;
  rows.DestroyMenu();

  // Over the header: the column menu with the insert menu; column 0 cannot be removed.
  RECT cell;
  ASSERT_TRUE(pane->GetGrid(0)->GetCellRect(0, 0, &cell));
  for (int column : {0, 2}) {
    RECT header;
    ASSERT_TRUE(pane->GetGrid(0)->GetCellRect(0, column, &header));
    CMenu menu;
    ASSERT_TRUE(pane->BuildContextMenu(CPoint(grid.left + (header.left + header.right) / 2, grid.top + 2), menu));
    EXPECT_EQ(column, pane->GetMenuColumn());
    EXPECT_EQ(column == 0 ? 'g' : '-', ItemState(menu, 8155)) << column;
    EXPECT_EQ(4u, menu.GetMenuItemCount());
    ASSERT_NE(nullptr, menu.GetSubMenu(3));
    EXPECT_EQ(1u, menu.GetSubMenu(3)->GetMenuItemID(0));
    menu.DestroyMenu();
  }
}

TEST_F(QuotePaneTest, ThePaneMenuOffersTheSubTitleItemsForAListWithSubTitlesEvenWhileTheyAreHidden) {
  ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_2", LISTID_USER, "grp", "1101.TW,Grp:,1103.TW", FALSE));
  TestPane* pane = Open(LISTID_USER, "ID_2");
  pane->SendMessage(WM_COMMAND, 8031, 0);  // the sub-title rows go
  ASSERT_EQ(0, pane->GetQuoteModeData()->GetShowSubTitle());
  CRect grid;
  pane->GetGrid(0)->GetWindowRect(&grid);
  pane->ScreenToClient(&grid);
  CMenu menu;
  ASSERT_TRUE(pane->BuildContextMenu(CPoint(grid.left + 20, grid.top + 60), menu));
  EXPECT_EQ('c', ItemState(menu, 8033));
  EXPECT_EQ('-', ItemState(menu, 8031));
  EXPECT_EQ('-', ItemState(menu, 8057));
  menu.DestroyMenu();
}

TEST_F(QuotePaneTest, TitleColumnsAreInsertedAfterAndRemovedAtTheMenuColumn) {
  TestPane* pane = Open();
  RECT header;
  CRect grid;
  pane->GetGrid(0)->GetWindowRect(&grid);
  pane->ScreenToClient(&grid);
  auto menuAt = [&](int column) {
    ASSERT_TRUE(pane->GetGrid(0)->GetCellRect(0, column, &header));
    CMenu menu;
    ASSERT_TRUE(pane->BuildContextMenu(CPoint(grid.left + (header.left + header.right) / 2, grid.top + 2), menu));
    menu.DestroyMenu();
  };
  auto fields = [&] {
    std::vector<int> out;
    for (int c = 0; c < pane->GetTitleSet()->GetCount(); ++c) out.push_back(pane->GetTitleSet()->GetFieldAt(0, c));
    return out;
  };
  menuAt(1);
  ASSERT_TRUE(pane->DoCommand(52));
  EXPECT_EQ((std::vector<int>{1, 2, 52, 48, 78, 51}), fields());
  EXPECT_EQ(6, pane->GetGrid(0)->GetColumnCount());
  menuAt(5);
  ASSERT_TRUE(pane->DoCommand(7));  // after the last column: at the end
  EXPECT_EQ((std::vector<int>{1, 2, 52, 48, 78, 51, 7}), fields());
  menuAt(0);
  EXPECT_FALSE(pane->RemoveTitleColumn(FALSE));
  menuAt(6);
  EXPECT_TRUE(pane->RemoveTitleColumn(FALSE));
  menuAt(2);
  EXPECT_TRUE(pane->RemoveTitleColumn(FALSE));
  EXPECT_EQ((std::vector<int>{1, 2, 48, 78, 51}), fields());
  // The title set is stored: the manager gives the same fields.
  CGoxTitle* stored = nullptr;
  ASSERT_TRUE(mgr_->GetTitleMgr()->GetTitle("P1", &stored));
  EXPECT_STREQ("1,2,48,78,51", stored->GetFieldList().GetString());
  delete stored;
}

// Every page host names a list's first symbol from the stock manager; a list without symbols
// names none.
TEST_F(QuotePaneTest, APageHostNamesTheFirstSymbolOfAList) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_3", LISTID_USER, "three", "1102.TW,1101.TW", FALSE));
  ASSERT_TRUE(lists->AddSymbolList("ID_5", LISTID_USER, "none", "", FALSE));
  IPageViewHost host;
  CListID three(LISTID_USER, "ID_3"), none(LISTID_USER, "ID_5");
  CString first = "x";
  EXPECT_TRUE(host.GetFirstSymbolOfList(&three, &first));
  EXPECT_STREQ("1102.TW", first.GetString());
  EXPECT_STREQ("ID_3", three.GetID().GetString());
  EXPECT_FALSE(host.GetFirstSymbolOfList(&none, &first));
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_FALSE(host.GetFirstSymbolOfList(nullptr, &first));
}

// Two fixed columns hold the symbol and the name: the symbol does not move left, the name not
// right; a scrolled column moves either way, its neighbour taking its place in the title set.
TEST_F(QuotePaneTest, TheHeaderMenuMovesAColumnWithinItsBounds) {
  TestPane* pane = Open();
  ASSERT_EQ(2, pane->GetGrid(0)->GetFixedColumns());
  CRect grid;
  pane->GetGrid(0)->GetWindowRect(&grid);
  pane->ScreenToClient(&grid);
  auto moveItems = [&](int column) {
    RECT header;
    EXPECT_TRUE(pane->GetGrid(0)->GetCellRect(0, column, &header));
    CMenu menu;
    EXPECT_TRUE(pane->BuildContextMenu(CPoint(grid.left + (header.left + header.right) / 2, grid.top + 2), menu));
    std::string states;
    if (CMenu* move = menu.GetSubMenu(1)) {
      EXPECT_EQ(0u, menu.GetMenuState(1, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
      states = {ItemState(*move, 8156), ItemState(*move, 8157)};
    }
    menu.DestroyMenu();
    return states;
  };
  struct Case {
    int column;
    const char* states;  // left, right
  } cases[] = {{0, "g-"}, {1, "-g"}, {2, "--"}, {4, "--"}};
  for (const Case& c : cases) EXPECT_EQ(c.states, moveItems(c.column)) << c.column;
  auto fields = [&] {
    CGoxTitle* stored = nullptr;
    EXPECT_TRUE(mgr_->GetTitleMgr()->GetTitle("P1", &stored));
    const std::string out = stored ? stored->GetFieldList().GetString() : "";
    delete stored;
    return out;
  };
  moveItems(3);
  ASSERT_TRUE(pane->DoCommand(8156));
  EXPECT_EQ("1,2,78,48,51", fields());
  EXPECT_EQ(78, pane->GetTitleSet()->GetFieldAt(0, 2));
  moveItems(4);
  ASSERT_TRUE(pane->DoCommand(8157));  // past the last column: nothing moves
  EXPECT_EQ("1,2,78,48,51", fields());
  ASSERT_TRUE(pane->DoCommand(8156));
  EXPECT_EQ("1,2,78,51,48", fields());
}

TEST_F(QuotePaneTest, ViewCommandsChangeTheMatrixCyclingAndTheList) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_3", LISTID_USER, "three", "1101.TW,1102.TW,1103.TW", FALSE));
  const CString longName('W', 80);
  ASSERT_TRUE(lists->AddSymbolList("ID_4", LISTID_USER, longName, "1101.TW", FALSE));
  TestPane* pane = Open();
  {
    // The list combo's drop-down is wider than the box for a long name.
    auto* lists = static_cast<CComboBox*>(pane->GetDlgItem(IDC_QUOTE_LIST_COMBO));
    ASSERT_NE(nullptr, lists);
    CRect box;
    lists->GetWindowRect(&box);
    EXPECT_GT(lists->GetDroppedWidth(), std::max(150, box.Width()));
  }
  const int v = pane->GetRowsPerScreen();
  ASSERT_TRUE(pane->DoCommand(8004));  // three grid columns
  EXPECT_EQ(3, pane->GetGridCount());
  EXPECT_EQ(IDC_QUOTE_GRID_FIRST + 2, static_cast<UINT>(pane->GetGrid(2)->GetDlgCtrlID()));
  EXPECT_EQ(3, pane->settings.GetColumn());
  const int v3 = pane->GetRowsPerScreen();
  EXPECT_GE(v3, 2 * v);
  EXPECT_EQ(pane->GetScreenStart() + pane->GetRowsPerScreen() / 3, pane->GetGrid(1)->GetFirstRow());
  // Cycling pages through the list and back to the top.
  ASSERT_TRUE(pane->DoCommand(8057));
  EXPECT_EQ(1, pane->settings.GetCycleMode());
  std::vector<int> starts;
  for (int i = 0; i < 4; ++i) {
    pane->SendMessage(WM_TIMER, kQuoteCycleTimer, 0);
    starts.push_back(pane->GetScreenStart());
  }
  // Screens from the top, the last one full, then the first again.
  EXPECT_EQ(v3, starts[0]);
  const auto wrap = std::find(starts.begin(), starts.end(), 0);
  ASSERT_NE(starts.end(), wrap);
  EXPECT_EQ(kSymbols - v3, *(wrap - 1));
  ASSERT_TRUE(pane->DoCommand(8057));
  EXPECT_EQ(0, pane->settings.GetCycleMode());
  // The list combo box switches the pane to the chosen list.
  CComboBox* combo = static_cast<CComboBox*>(pane->GetDlgItem(IDC_QUOTE_LIST_COMBO));
  ASSERT_NE(nullptr, combo);
  int three = -1;
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    if (text == "three") three = i;
  }
  ASSERT_GE(three, 0);
  combo->SetCurSel(three);
  // Browsing the list is no choice yet; the choice made switches the list and names it in the field.
  const CString before = pane->settings.GetListID(FALSE)->GetID();
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUOTE_LIST_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
  EXPECT_STREQ(before.GetString(), pane->settings.GetListID(FALSE)->GetID().GetString());
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUOTE_LIST_COMBO, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo->m_hWnd));
  EXPECT_EQ(3, pane->GetRowCount());
  EXPECT_STREQ("ID_3", pane->settings.GetListID(FALSE)->GetID().GetString());
  EXPECT_STREQ("three", static_cast<CGoxCustomizeComboBox*>(combo)->GetCurSelString().GetString());
}

TEST_F(QuotePaneTest, TheGroupComboOffersTheChosenGroupsAndSwitchesToOne) {
  src_.SetGroups({{1, "24", "Semis", {0, 2, 4}}, {1, "28", "Parts", {1}}});
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src_));
  HalpSInit(mgr_->GetSafeHwnd(), 1, "", "", 0);
  mgr_->GetSymbolListMgr()->UpdateGroupType(1);
  pane_ = new TestPane;
  TestPane* pane = pane_;
  pane->settings.SetFontSize(14);
  CStringArray ids;
  ids.Add("");
  ids.Add("1");
  CUIntArray types, selected;
  types.Add(LISTID_USER);
  types.Add(LISTID_GROUP);
  selected.Add(0);
  selected.Add(1);
  pane->settings.SetGroupID(ids);
  pane->settings.SetGroupType(types);
  pane->settings.SetSelectedGroup(selected);
  CListID id(LISTID_USER, "ID_1");
  pane->settings.SetListID(&id);
  pane->settings.SetTitleListID("P1");
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent_, 104));
  pane->OnInitialUpdate();
  CComboBox* groups = static_cast<CComboBox*>(pane->GetDlgItem(IDC_QUOTE_GROUP_COMBO));
  ASSERT_NE(nullptr, groups);
  ASSERT_EQ(2, groups->GetCount());
  EXPECT_EQ(0, groups->GetCurSel());
  EXPECT_TRUE(groups->IsWindowVisible());
  groups->SetCurSel(1);
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUOTE_GROUP_COMBO, CBN_SELENDOK), reinterpret_cast<LPARAM>(groups->m_hWnd));
  EXPECT_EQ(LISTID_GROUP, pane->settings.GetListID(FALSE)->GetType());
  EXPECT_STREQ("1,24", pane->settings.GetListID(FALSE)->GetID().GetString());
  EXPECT_EQ(3, pane->GetRowCount());
  EXPECT_EQ(1, groups->GetCurSel());
}

// Groups that come later (notice 13 of their kind) join the group combo box.
TEST_F(QuotePaneTest, TheGroupComboTakesTheGroupsThatCameLater) {
  src_.SetGroups({{1, "24", "Semis", {0, 2, 4}}});
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src_));
  HalpSInit(mgr_->GetSafeHwnd(), 1, "", "", 0);
  mgr_->GetSymbolListMgr()->UpdateGroupType(1);
  pane_ = new TestPane;
  TestPane* pane = pane_;
  CStringArray ids;
  ids.Add("1");
  ids.Add("2");
  CUIntArray types, selected;
  types.Add(LISTID_GROUP);
  types.Add(LISTID_GROUP);
  selected.Add(0);
  selected.Add(1);
  pane->settings.SetGroupID(ids);
  pane->settings.SetGroupType(types);
  pane->settings.SetSelectedGroup(selected);
  CListID id(LISTID_GROUP, "1,24");
  pane->settings.SetListID(&id);
  pane->settings.SetTitleListID("P1");
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent_, 104));
  pane->OnInitialUpdate();
  CComboBox* groups = static_cast<CComboBox*>(pane->GetDlgItem(IDC_QUOTE_GROUP_COMBO));
  ASSERT_NE(nullptr, groups);
  ASSERT_EQ(1, groups->GetCount());
  src_.SetGroups({{1, "24", "Semis", {0, 2, 4}}, {2, "70", "Themes", {1}}});
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src_));
  HalpSInit(mgr_->GetSafeHwnd(), 1, "", "", 0);
  mgr_->GetSymbolListMgr()->UpdateGroupType(1);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetInt16(0, 1);
  pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_GROUPTYPECHANGE, reinterpret_cast<LPARAM>(rec.data));
  EXPECT_EQ(2, groups->GetCount());
}

TEST_F(QuotePaneTest, ABasketsRowsFollowItsMembersAndTheNewOnesAreSubscribed) {
  src_.SetGroups({{5, Id(1), "Basket", {1}}});
  src_.SetBasket(1, {3, 0, 7});
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src_));
  HalpSInit(mgr_->GetSafeHwnd(), 1, "", "", 0);
  mgr_->GetSymbolListMgr()->UpdateGroupType(5);
  TestPane* pane = Open(LISTID_SPECIAL, ("5," + Id(1)).c_str());
  ASSERT_NE(nullptr, dynamic_cast<CSpecialList*>(pane->GetStockList()));
  EXPECT_EQ((std::vector<std::string>{Id(3), Id(0), Id(7)}), Order(10));
  struct Step {
    std::vector<int> members;
    std::vector<std::string> rows;
    bool hidden;
  } steps[] = {
      {{5, 3}, {Id(5), Id(3)}, false},                      // one left, one came
      {{9, 5, 3, 2}, {Id(9), Id(5), Id(3), Id(2)}, false},  // the basket's order is the rows'
      {{4}, {Id(4)}, true},                                 // a hidden pane rebuilds when shown
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.rows.front());
    if (step.hidden) {
      pane->OnShowPane(FALSE);
      pane->ShowWindow(SW_HIDE);
    }
    src_.SetBasket(1, step.members);
    Pump();
    if (step.hidden) {
      EXPECT_EQ(0, pane->GetKeyPool().GetPoolCount()) << "a hidden pane takes no quotes";
      pane->ShowWindow(SW_SHOW);
      pane->OnShowPane(TRUE);
      Pump();
    }
    EXPECT_EQ(step.rows, Order(10));
    EXPECT_EQ(static_cast<int>(step.rows.size()), pane->GetRowCount());
    EXPECT_EQ(static_cast<int>(step.rows.size()), pane->GetKeyPool().GetPoolCount());
    for (const std::string& id : step.rows) EXPECT_NE(nullptr, pane->GetStockKey(id.c_str())) << id;
  }
  // A member's own quotes still reach its row.
  Deal(4, 1234);
  CString text;
  ASSERT_NE(nullptr, pane->GetDerivedCache());
  pane->GetDerivedCache()->GetCellText(0, 48, &text);
  EXPECT_STREQ("12.34", text.GetString());
}

TEST_F(QuotePaneTest, ListAndTitleChangesOfTheManagerReachThePane) {
  TestPane* pane = Open();
  // The stored list changes: the pane reloads it.
  CString all;
  for (int i = 0; i < 10; ++i) all += (Id(i) + ",").c_str();
  ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_1", LISTID_USER, "mine", all, FALSE));
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetInt32(72, 4);
  std::strcpy(reinterpret_cast<char*>(rec.data + 76), "ListCntChange");
  pane->SendMessage(WM_QUOTE_LISTCHANGE, 3, reinterpret_cast<LPARAM>(rec.data));
  EXPECT_EQ(10, pane->GetRowCount());
  // The stored title set changes: the grids take its columns.
  ASSERT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("P1", "pane", 0, "1,48"));
  rec.SetInt32(72, 5);
  pane->SendMessage(WM_QUOTE_LISTCHANGE, 3, reinterpret_cast<LPARAM>(rec.data));
  EXPECT_EQ(2, pane->GetTitleSet()->GetCount());
  EXPECT_EQ(2, pane->GetGrid(0)->GetColumnCount());
}

TEST_F(QuotePaneTest, ChangedSettingsAreAppliedToTheRunningPane) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_4", LISTID_USER, "four", "1101.TW,Grp:,1102.TW,1103.TW,1104.TW", FALSE));
  ASSERT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("P2", "short", 0, "1,48,51"));
  TestPane* pane = Open();
  struct Change {
    const char* what;
    std::function<void(CQuoteModeData&)> edit;
    std::function<bool()> check;
  } changes[] = {
      {"columns", [](CQuoteModeData& s) { s.SetColumn(2); }, [&] { return pane->GetGridCount() == 2; }},
      {"title set", [](CQuoteModeData& s) { s.SetTitleListID("P2"); },
       [&] { return pane->GetTitleSet()->GetCount() == 3 && pane->GetGrid(1)->GetColumnCount() == 3; }},
      {"list", [](CQuoteModeData& s) { CListID id(LISTID_USER, "ID_4"); s.SetListID(&id); },
       [&] { return pane->GetRowCount() == 5 && pane->GetRows()[1].IsGroupRow(); }},
      {"sub-titles off", [](CQuoteModeData& s) { s.SetShowSubTitle(0); },
       [&] { return pane->GetShownRowCount() == 4 && !pane->GetRows()[3].IsGroupRow(); }},
      {"header off", [](CQuoteModeData& s) { s.SetShowHeader(0); }, [&] { return !pane->GetGrid(0)->IsHeaderShown(); }},
  };
  for (const Change& c : changes) {
    TestPane edited;
    edited.settings.CopyFrom(&pane->settings);
    c.edit(edited.settings);
    pane->OnModeDataChanged(&edited.settings);
    EXPECT_TRUE(c.check()) << c.what;
  }
}

// What the user does in the settings sheet once it is up: the column count typed, then OK or
// Cancel. Run from a thread timer inside the sheet's modal loop.
struct SheetAction {
  const char* columns = nullptr;
  UINT button = IDOK;
  bool seen = false;
};
SheetAction g_sheetAction;
void CALLBACK ActOnSheet(HWND, UINT, UINT_PTR timer, DWORD) {
  auto* sheet = dynamic_cast<CQuoteModePropertySheet*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  if (!sheet) return;
  ::KillTimer(nullptr, timer);
  g_sheetAction.seen = true;
  if (g_sheetAction.columns) sheet->m_pageGeneral.m_spColumn.SetWindowText(g_sheetAction.columns);
  sheet->SendMessage(WM_COMMAND, MAKEWPARAM(g_sheetAction.button, BN_CLICKED), 0);
}

TEST_F(QuotePaneTest, TheSettingsSheetEditsACopyThatThePaneTakesOnOk) {
  TestPane* pane = Open();
  ASSERT_EQ(pane->settings.GetColumn(), 1);
  for (UINT button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    g_sheetAction = SheetAction{"2", button, false};
    ::SetTimer(nullptr, 0, 20, ActOnSheet);
    pane->SendMessage(WM_COMMAND, 6115, 0);
    Pump();
    EXPECT_TRUE(g_sheetAction.seen);
    const int want = button == IDOK ? 2 : 1;
    EXPECT_EQ(pane->settings.GetColumn(), want);
    EXPECT_EQ(pane->GetGridCount(), want);
  }
}

// What the user does in the list-editing dialog once it is up: each step types a symbol (when
// given) and clicks a button; the dialog's current symbol and the list then stand as given.
struct EditStep {
  const char* typed;
  UINT button;
  const char* current;
  const char* list;
};
struct EditAction {
  std::vector<EditStep> steps;
  std::function<std::string()> stored;
  std::string firstCurrent;
  BOOL firstAtFirst = FALSE;
  bool seen = false;
  std::string before;  // the list before the step
};
EditAction g_editAction;
void CALLBACK ActOnEditDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  auto* dlg = dynamic_cast<CSymbolListEditDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  if (!dlg) return;
  ::KillTimer(nullptr, timer);
  g_editAction.seen = true;
  g_editAction.firstCurrent = dlg->GetCurrentSymbol().GetString();
  g_editAction.firstAtFirst = dlg->IsAtFirst();
  g_editAction.before = g_editAction.stored();
  for (const EditStep& st : g_editAction.steps) {
    SCOPED_TRACE(st.button);
    if (st.typed) dlg->SetDlgItemText(IDC_SLE_NEW, st.typed);
    CWnd* button = dlg->GetDlgItem(st.button);
    ASSERT_TRUE(button);
    if (!button->IsWindowEnabled()) {
      ADD_FAILURE() << "button disabled";
      continue;
    }
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(st.button, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    EXPECT_STREQ(st.current, dlg->GetCurrentSymbol().GetString());
    EXPECT_EQ(st.list, g_editAction.stored());
    CString left;
    dlg->GetDlgItemText(IDC_SLE_NEW, left);
    if (st.button >= IDC_SLE_BEFORE) {
      EXPECT_EQ(left.IsEmpty(), st.list != g_editAction.before) << "an added symbol leaves the edit";
    }
    g_editAction.before = st.list;
  }
  // At the top of the list the previous and move-up buttons are off.
  EXPECT_EQ(dlg->IsAtFirst(), !dlg->GetDlgItem(IDC_SLE_PREV)->IsWindowEnabled());
  EXPECT_EQ(dlg->IsAtFirst(), !dlg->GetDlgItem(IDC_SLE_UP)->IsWindowEnabled());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    dlg->SetDlgItemText(IDC_SLE_NEW, "2330");
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(dlg->m_hWnd, (std::string(keep) + "/symbol_list_edit.png").c_str()));
  }
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

struct AnswerHost : ICommonHost {
  int answer = IDYES;
  int asked = 0;
  int AppMessageBoxId(CWnd*, UINT, UINT) override {
    ++asked;
    return answer;
  }
};

TEST_F(QuotePaneTest, TheListEditingDialogEditsAUserListThroughItsButtonsAndSavesWhenClosed) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_2", LISTID_USER, "edit", "1101.TW,1102.TW,1103.TW", FALSE));
  TestPane* pane = Open(LISTID_USER, "ID_2");
  ASSERT_EQ(3, pane->GetRowCount());
  g_editAction = EditAction{};
  g_editAction.stored = [&] {
    CString text;
    lists->GetSymbolListIDs(LISTID_USER, "ID_2", &text, nullptr);
    return std::string(text.GetString());
  };
  g_editAction.steps = {
      {nullptr, IDC_SLE_NEXT, "1102.TW", "1101.TW,1102.TW,1103.TW"},
      {"1110.TW  code and name", IDC_SLE_AFTER, "1110.TW", "1101.TW,1102.TW,1110.TW,1103.TW"},
      {"1111.TW", IDC_SLE_BEFORE, "1111.TW", "1101.TW,1102.TW,1111.TW,1110.TW,1103.TW"},
      {nullptr, IDC_SLE_UP, "1111.TW", "1101.TW,1111.TW,1102.TW,1110.TW,1103.TW"},
      {"1120.TW", IDC_SLE_REPLACE, "1120.TW", "1101.TW,1120.TW,1102.TW,1110.TW,1103.TW"},
      {nullptr, IDC_SLE_DELETE, "1102.TW", "1101.TW,1102.TW,1110.TW,1103.TW"},
      {nullptr, IDC_SLE_PREV, "1101.TW", "1101.TW,1102.TW,1110.TW,1103.TW"},
      // An unknown symbol changes nothing.
      {"NOSUCH", IDC_SLE_AFTER, "1101.TW", "1101.TW,1102.TW,1110.TW,1103.TW"},
      {nullptr, IDC_SLE_DOWN, "1101.TW", "1102.TW,1101.TW,1110.TW,1103.TW"},
  };
  ::SetTimer(nullptr, 0, 20, ActOnEditDialog);
  pane->SendMessage(WM_COMMAND, 8008, 0);
  Pump();
  ASSERT_TRUE(g_editAction.seen);
  EXPECT_EQ("1101.TW", g_editAction.firstCurrent);
  EXPECT_TRUE(g_editAction.firstAtFirst);
  EXPECT_EQ(std::vector<std::string>({"1102.TW", "1101.TW", "1110.TW", "1103.TW"}), Order(4));
  // Closing the dialog saved the lists: a fresh list manager reads the edited list.
  CGoxSymbolListMgr reread;
  ASSERT_TRUE(reread.Init(dir_.c_str()));
  CString text;
  ASSERT_TRUE(reread.GetSymbolListIDs(LISTID_USER, "ID_2", &text, nullptr));
  EXPECT_STREQ("1102.TW,1101.TW,1110.TW,1103.TW", text.GetString());
}

TEST_F(QuotePaneTest, TheListEditingDialogOpensOnlyOnAUserListAndStopsCyclingFirst) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_2", LISTID_USER, "edit", "1101.TW,1102.TW", FALSE));
  AnswerHost answers;
  SetCommonHost(&answers);
  TestPane* pane = Open(LISTID_USER, "ID_2");
  pane->settings.SetCycleMode(1);
  pane->settings.SetCycleTime(5);
  struct Case {
    const char* what;
    const char* listText;  // switched to first, when given
    int answer;
    bool opens;
    int cycleAfter;
  } cases[] = {
      {"cycling, declined", nullptr, IDNO, false, 1},
      {"cycling, accepted", nullptr, IDYES, true, 0},
      {"not cycling", nullptr, IDYES, true, 0},
      {"a list of symbols", "5,1101.TW,1102.TW", IDYES, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.listText) pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>(c.listText), 0);
    answers.answer = c.answer;
    g_editAction = EditAction{};
    g_editAction.stored = [] { return std::string(); };
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, ActOnEditDialog);
    pane->SendMessage(WM_COMMAND, 8008, 0);
    Pump();
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(c.opens, g_editAction.seen);
    EXPECT_EQ(c.cycleAfter, pane->settings.GetCycleMode());
  }
  EXPECT_EQ(2, answers.asked);
  SetCommonHost(nullptr);
}

// The main frame's symbol menu as a test gives it: one item per symbol it knows.
TEST_F(QuotePaneTest, ARowMenuIsTheSymbolMenuWithTheAddAndListEditingItems) {
  MenuSource source;
  TestPane* pane = Open();
  auto items = [](CMenu& menu) {
    std::vector<UINT> out;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) out.push_back(menu.GetMenuItemID(static_cast<int>(i)));
    return out;
  };
  struct Case {
    const char* what;
    const char* listText;
    bool withSource;
    int row;
    bool built;
    std::vector<UINT> ids;
  } cases[] = {
      {"user list, no frame menu", nullptr, false, 0, true, {6118, 8008}},
      {"user list, frame menu", nullptr, true, 2, true, {6300, 0, 6118, 8008}},
      {"row outside the table", nullptr, true, 500, false, {}},
      {"list of symbols, frame menu", "5,1101.TW,1102.TW", true, 1, true, {6300, 0, 6118}},
      {"list of symbols, no frame menu", nullptr, false, 1, true, {6118}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.listText) pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>(c.listText), 0);
    SetQuoteSymbolMenuSource(c.withSource ? &source : nullptr);
    CMenu menu;
    EXPECT_EQ(c.built, pane->BuildRowMenu(c.row, menu) != FALSE);
    if (c.built) {
      EXPECT_EQ(c.ids, items(menu));
    }
    if (menu.GetSafeHmenu()) menu.DestroyMenu();
  }
  // A delayed exchange's symbol also offers the companion program's live charts, and only then.
  for (bool eod : {false, true}) {
    PaneProgramServices services;
    services.companionBridge = []() -> BOOL { return TRUE; };
    services.companionSwitch = []() -> BOOL { return TRUE; };
    services.companionCheckEod = [](int) -> BOOL { return FALSE; };
    SetPaneProgramServices(services);
    SetQuoteSymbolMenuSource(&source);
    CExchAuthUtil::ClearRights();
    if (eod) CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_EOD);
    CMenu menu;
    ASSERT_TRUE(pane->BuildRowMenu(1, menu));
    EXPECT_EQ(eod ? std::vector<UINT>({6300, 0, 6118, 0, 8041, 8042}) : std::vector<UINT>({6300, 0, 6118}), items(menu))
        << eod;
    menu.DestroyMenu();
  }
  CExchAuthUtil::ClearRights();
  SetPaneProgramServices(PaneProgramServices{});
  SetQuoteSymbolMenuSource(nullptr);
  EXPECT_EQ(std::vector<std::string>({Id(2), "1102.TW", "1102.TW", "1102.TW"}), source.asked);
}

// The main frame's symbol box as a test gives it.
struct SymbolBox : IQuoteSymbolBox {
  CString text;
  const char* resolved = nullptr;  // nullptr: the text does not resolve
  CString GetSymbolBoxText() override { return text; }
  BOOL ResolveSymbolText(const CString&, CString& id) override {
    if (!resolved) return FALSE;
    id = resolved;
    return TRUE;
  }
};

// The library's dialogs as the user meets them: the first one up is looked at and answered.
struct LibraryDialog {
  std::string caption;   // of the dialog that appeared
  std::string symbol;    // the add dialog's symbol
  std::function<void(HWND)> answer;
  const char* shot = nullptr;  // a picture of it under GOX_SHOT_DIR, when named
};
LibraryDialog g_libDialog;
void CALLBACK ActOnLibraryDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dlg = ::GetActiveWindow();
  char caption[128] = {0};
  if (!dlg || !::GetWindowTextA(dlg, caption, sizeof caption) || !::GetDlgItem(dlg, IDOK)) return;
  ::KillTimer(nullptr, timer);
  g_libDialog.caption = caption;
  char symbol[64] = {0};
  if (HWND edit = ::GetDlgItem(dlg, 1001)) ::GetWindowTextA(edit, symbol, sizeof symbol);
  g_libDialog.symbol = symbol;
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep && g_libDialog.shot) {
    ::RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(dlg, (std::string(keep) + "/" + g_libDialog.shot).c_str()));
  }
  if (g_libDialog.answer) g_libDialog.answer(dlg);
  else
    ::SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(QuotePaneTest, AddingToAListTakesTheTypedTheMenuOrTheCursorSymbol) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_2", LISTID_USER, "small", "1101.TW,1102.TW,1103.TW", FALSE));
  SymbolBox box;
  SetQuoteSymbolBox(&box);
  AnswerHost answers;  // the message of a symbol already listed
  SetCommonHost(&answers);
  TestPane* pane = Open(LISTID_USER, "ID_2");
  auto stored = [&] {
    CString text;
    lists->GetSymbolListIDs(LISTID_USER, "ID_2", &text, nullptr);
    return std::string(text.GetString());
  };
  struct Case {
    const char* what;
    UINT command;
    const char* listText;  // switched to first, when given
    int cursor;            // the cursor row
    const char* typed;
    const char* resolved;
    int menuRow;           // a row menu opened first (-1: none)
    const char* dialogSymbol;  // nullptr: no dialog
    const char* list;      // ID_2 afterwards
  } cases[] = {
      {"typed: before the cursor", 6123, nullptr, 0, "1150", "1150.TW", -1, nullptr, "1150.TW,1101.TW,1102.TW,1103.TW"},
      {"typed, already listed: nothing", 6123, nullptr, 0, "1102", "1102.TW", -1, nullptr,
       "1150.TW,1101.TW,1102.TW,1103.TW"},
      {"typed, unknown: nothing", 6123, nullptr, 0, "zz", nullptr, -1, nullptr, "1150.TW,1101.TW,1102.TW,1103.TW"},
      {"typed, nothing chosen: the dialog, empty", 6123, nullptr, 0, "zz", "", -1, "",
       "1150.TW,1101.TW,1102.TW,1103.TW"},
      {"the menu row's symbol", 6118, nullptr, 1, "", nullptr, 3, "1103.TW", "1150.TW,1101.TW,1102.TW,1103.TW"},
      {"the first row of a menu", 6118, nullptr, 1, "", nullptr, 0, "1150.TW", "1150.TW,1101.TW,1102.TW,1103.TW"},
      {"the cursor's symbol", 6118, nullptr, 2, "", nullptr, -1, "1102.TW", "1150.TW,1101.TW,1102.TW,1103.TW"},
      {"typed on a list of symbols: the dialog", 6123, "5,1104.TW,1105.TW", 1, "1150", "1150.TW", -1, "1105.TW",
       "1150.TW,1101.TW,1102.TW,1103.TW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.listText) pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>(c.listText), 0);
    while (pane->GetCurRow() > 0) pane->SendMessage(WM_KEYDOWN, VK_UP, 0);
    for (int r = 0; r < c.cursor; ++r) pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(c.cursor, pane->GetCurRow());
    if (c.menuRow >= 0) {
      CMenu menu;
      ASSERT_TRUE(pane->BuildRowMenu(c.menuRow, menu));
      menu.DestroyMenu();
    }
    box.text = c.typed;
    box.resolved = c.resolved;
    g_libDialog = LibraryDialog{};
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, ActOnLibraryDialog);
    pane->SendMessage(WM_COMMAND, c.command, 0);
    Pump();
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(c.dialogSymbol != nullptr, !g_libDialog.caption.empty());
    if (c.dialogSymbol) {
      EXPECT_EQ(c.dialogSymbol, g_libDialog.symbol);
    }
    EXPECT_EQ(c.list, stored());
  }
  // Added through the dialog to the pane's own list: the pane shows it at once.
  pane->SendMessage(WM_QUOTE_SETLISTTEXT, reinterpret_cast<WPARAM>("1,ID_2"), 0);
  ASSERT_EQ(4, pane->GetRowCount());
  box.text = "";
  g_libDialog = LibraryDialog{};
  g_libDialog.shot = "add_to_list.png";
  g_libDialog.answer = [](HWND dlg) {
    ::SetWindowTextA(::GetDlgItem(dlg, 1001), "1160");
    ::SendMessageA(::GetDlgItem(dlg, 1002), LB_SETCURSEL, 1, 0);  // the second list: ID_2
    ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  };
  ::SetTimer(nullptr, 0, 20, ActOnLibraryDialog);
  pane->SendMessage(WM_COMMAND, 6118, 0);
  Pump();
  EXPECT_EQ("1150.TW,1101.TW,1102.TW,1103.TW,1160.TW", stored());
  EXPECT_EQ(5, pane->GetRowCount());
  EXPECT_EQ(1, answers.asked);
  SetQuoteSymbolBox(nullptr);
  SetCommonHost(nullptr);
}

TEST_F(QuotePaneTest, TheTitleBandLinksOpenTheListAndTitleEditors) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_2", LISTID_USER, "small", "1101.TW,1102.TW,1103.TW", FALSE));
  TestPane* pane = Open(LISTID_USER, "ID_2");
  pane->UpdateWindow();
  const CRect list = pane->GetLinkRect(false), title = pane->GetLinkRect(true);
  ASSERT_FALSE(list.IsRectEmpty());
  ASSERT_FALSE(title.IsRectEmpty());
  ASSERT_EQ(3, pane->GetRowCount());
  // The list editor opens on the pane's list; a symbol removed there leaves the pane too.
  g_libDialog = LibraryDialog{};
  g_libDialog.shot = "list_editor.png";
  g_libDialog.answer = [](HWND dlg) {
    ::SendMessageA(dlg, WM_COMMAND, 1114, 0);  // remove the first symbol
    ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  };
  ::SetTimer(nullptr, 0, 20, ActOnLibraryDialog);
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(list.left + 2, list.top + 2));
  Pump();
  EXPECT_EQ(CString(ACP("編輯自選股")).GetString(), g_libDialog.caption);
  EXPECT_EQ(std::vector<std::string>({"1102.TW", "1103.TW"}), Order(3));
  // The title editor opens on the pane's set; a column removed there leaves the pane's grids.
  const int columns = pane->GetTitleFieldCount();
  g_libDialog = LibraryDialog{};
  g_libDialog.shot = "title_editor.png";
  g_libDialog.answer = [](HWND dlg) {
    ::SendMessageA(::GetDlgItem(dlg, 1204), LB_SETCURSEL, 2, 0);
    ::SendMessageA(dlg, WM_COMMAND, 1207, 0);  // remove the third column
    ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  };
  ::SetTimer(nullptr, 0, 20, ActOnLibraryDialog);
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.left + 2, title.top + 2));
  Pump();
  EXPECT_EQ(CString(ACP("欄位設定")).GetString(), g_libDialog.caption);
  EXPECT_EQ(columns - 1, pane->GetTitleFieldCount());
  CGoxTitle* set = nullptr;
  ASSERT_TRUE(mgr_->GetTitleMgr()->GetTitle("P1", &set));
  EXPECT_STREQ("1,2,78,51", set->GetFieldList().GetString());
  delete set;
  // Under another modal dialog neither editor opens; the user is told.
  AnswerHost answers;
  SetCommonHost(&answers);
  CModalDialogGuard other;
  g_libDialog = LibraryDialog{};
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, ActOnLibraryDialog);
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(list.left + 2, list.top + 2));
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.left + 2, title.top + 2));
  Pump();
  ::KillTimer(nullptr, timer);
  EXPECT_EQ("", g_libDialog.caption);
  EXPECT_EQ(2, answers.asked);
  SetCommonHost(nullptr);
}

TEST_F(QuotePaneTest, TheSettingsSheetsListEditorChangesReachThePane) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_2", LISTID_USER, "small", "1101.TW,1102.TW,1103.TW", FALSE));
  TestPane* pane = Open(LISTID_USER, "ID_2");
  IQuoteSheetDialogs* dialogs = GetQuoteLibrarySheetDialogs();
  g_libDialog = LibraryDialog{};
  g_libDialog.answer = [](HWND dlg) {
    ::SendMessageA(dlg, WM_COMMAND, 1114, 0);  // remove the first symbol
    ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  };
  ::SetTimer(nullptr, 0, 20, ActOnLibraryDialog);
  EXPECT_TRUE(dialogs->EditList(pane, "ID_2"));
  Pump();
  EXPECT_EQ(std::vector<std::string>({"1102.TW", "1103.TW"}), Order(3));
  // The picker gives the list chosen: the second user list.
  g_libDialog = LibraryDialog{};
  g_libDialog.shot = "list_picker.png";
  g_libDialog.answer = [](HWND dlg) {
    ::SendMessageA(::GetDlgItem(dlg, 1202), LB_SETCURSEL, 0, 0);
    ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  };
  ::SetTimer(nullptr, 0, 20, ActOnLibraryDialog);
  int type = LISTID_USER;
  CString id = "ID_2";
  EXPECT_TRUE(dialogs->SelectList(pane, type, id));
  EXPECT_EQ(LISTID_USER, type);
  EXPECT_STREQ("ID_1", id.GetString());
  EXPECT_FALSE(dialogs->EditList(pane, "ID_9"));
}

TEST_F(QuotePaneTest, APriceRangeSortOrdersByTheDistanceFromTheOpen) {
  ASSERT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("P1", "pane", 0, "1,2,48,253"));
  ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_2", LISTID_USER, "small", "1101.TW,1102.TW,1103.TW", FALSE));
  TestPane* pane = Open(LISTID_USER, "ID_2");
  // 1101 opens at 10.00 and rises to 10.30, 1102 opens at 10.10 and falls to 9.90, 1103 never trades.
  Deal(0, 1000);
  Deal(0, 1030);
  Deal(1, 1010);
  Deal(1, 990);
  ClickHeader(3);
  ASSERT_EQ(1, pane->GetSortState());
  EXPECT_EQ(std::vector<std::string>({"1101.TW", "1102.TW", "1103.TW"}), Order(3));
  ClickHeader(3);
  EXPECT_EQ(std::vector<std::string>({"1103.TW", "1102.TW", "1101.TW"}), Order(3));
}

// The range bar is painted again at each price that moves it, also once the title set that
// shows it replaced one that did not.
TEST_F(QuotePaneTest, ARangeBarCellFollowsThePriceAfterTheTitleSetChanges) {
  ASSERT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("R1", "range", 0, "1,2,253,48"));
  TestPane* pane = Open();  // its title set shows no bar
  TestPane edited;
  edited.settings.CopyFrom(&pane->settings);
  edited.settings.SetTitleListID("R1");
  pane->OnModeDataChanged(&edited.settings);
  HeadlessPump();
  CQuoteGridWnd* grid = pane->GetGrid(0);
  ASSERT_NE(nullptr, grid);
  ASSERT_EQ(253, grid->GetColumnField(2));
  Deal(0, 1000);
  Deal(0, 1030);
  RECT bar{};
  ASSERT_TRUE(grid->GetCellRect(0, 2, &bar));
  CClientDC dc(grid);
  dc.FillSolidRect(&bar, RGB(1, 2, 3));
  Deal(0, 1060);
  EXPECT_NE(RGB(1, 2, 3), dc.GetPixel(bar.left + 3, bar.top + 3));
}

// A signal record of the quote server's message channel: symbol, alert id, value, base value,
// time (seconds of the day), date and market.
std::string SignalBytes(const std::string& symbol, const char* alert, int time, int date) {
  std::string r(60, '\0');
  std::memcpy(&r[0], symbol.c_str(), std::min<size_t>(symbol.size(), 19));
  std::memcpy(&r[20], alert, std::strlen(alert));
  const int32_t value = 1, base = 0;
  const int16_t market = 1;
  std::memcpy(&r[40], &value, 4);
  std::memcpy(&r[44], &base, 4);
  std::memcpy(&r[48], &time, 4);
  std::memcpy(&r[52], &date, 4);
  std::memcpy(&r[56], &market, 2);
  return r;
}

TEST_F(QuotePaneTest, TheMessageColumnShowsEachSymbolsLatestSignal) {
  pane_ = new TestPane;
  TestPane* pane = pane_;
  pane->settings.SetFontSize(14);
  CListID id(LISTID_USER, "ID_1");
  pane->settings.SetListID(&id);
  pane->settings.SetTitleListID("P1");
  pane->settings.SetShowMessageField(1);
  CStringArray alerts;
  alerts.Add("AL000001.TW");
  pane->settings.SetCheckedAlertID(alerts);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 104));
  pane->OnInitialUpdate();
  pane->OnShowPane(TRUE);
  ASSERT_NE(nullptr, pane->GetSignals());
  EXPECT_EQ(6, pane->GetGrid(0)->GetColumnCount());  // the title's five and the message column
  const time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  const int now = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  const int date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  src_.Message(2, SignalBytes(Id(1), "AL000001.TW", now, date) + SignalBytes("9999.TW", "AL000001.TW", now, date));
  // The signal goes through the library's and the manager's threads and comes back posted.
  CString text;
  int color = 0;
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && !pane->GetSignalMessage(Id(1).c_str(), text, &color);) {
    Pump();
    usleep(10000);
  }
  ASSERT_TRUE(pane->GetSignalMessage(Id(1).c_str(), text, &color));
  EXPECT_NE(-1, text.Find("Breakout")) << text.GetString();
  EXPECT_FALSE(pane->GetSignalMessage(Id(2).c_str(), text, &color));
  EXPECT_FALSE(pane->GetSignalMessage("9999.TW", text, &color));  // not in the pane's list
  // The library's message notice of kind 8 paints the rows with news and marks the news seen;
  // another kind leaves the news standing.
  CQuotePaneSignalDataMgr* mgr = pane->GetSignals()->GetManager();
  mgr->WaitIdle();
  ASSERT_TRUE(mgr->IsDirty());
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetInt16(0, 7);
  std::memcpy(rec.data + 2, "0", 2);
  pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_MSGDATA, reinterpret_cast<LPARAM>(rec.data));
  EXPECT_TRUE(mgr->IsDirty());
  rec.SetInt16(0, 8);
  std::memcpy(rec.data + 2, "1", 2);  // an expiry notice: the news waits for its own notice
  pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_MSGDATA, reinterpret_cast<LPARAM>(rec.data));
  EXPECT_TRUE(mgr->IsDirty());
  std::memcpy(rec.data + 2, "0", 2);
  pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_MSGDATA, reinterpret_cast<LPARAM>(rec.data));
  EXPECT_FALSE(mgr->IsDirty());
}

// The page view's questions, answered for one document.
struct PageHost : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* mainFrame = nullptr;
  int modified = -1;
  CPageDocData* GetPageDocData() override { return model; }
  void SetModifiedLevel(int level, BOOL, BOOL) override { modified = level; }
  CWnd* GetMainFrame() override { return mainFrame; }
  CString opened;
  BOOL PostLinkCommand(int nLinkType, const CString& linkParam) override {
    opened.Format("%d:%s", nLinkType, linkParam.GetString());
    return TRUE;
  }
  CString mainSymbol;
  void ApplySymbolToMainFrame(const CString& symbol) override { mainSymbol = symbol; }
  std::vector<CString> bars;  // "mode:list" handed to the main frame's list bars
  void UpdateListBars(int mode, CListID* list) override {
    CString entry;
    entry.Format("%d:%s", mode, list ? list->ToString().GetString() : "");
    bars.push_back(entry);
  }
  CString ownPageSymbol, ownPage;
  BOOL OpenSymbolPage(const CString& symbol, const CString& list) override {
    if (symbol != ownPageSymbol) return FALSE;
    ownPage = symbol + "|" + list;
    return TRUE;
  }
};

TEST_F(QuotePaneTest, APageShowsItsQuotePaneWithLivePrices) {
  RegisterQuotePaneMode();
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  area.Split(0, SPLIT_VERT);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName("Quotes");
  CPaneModeSet* set = page->GetActiveTabSet(0);
  set->SetMode(4);
  set->AddNewModeData(4);
  auto* settings = dynamic_cast<CQuoteModeData*>(set->GetModeData(4));
  ASSERT_NE(nullptr, settings);
  settings->SetFontSize(14);
  CListID id(LISTID_USER, "ID_1");
  settings->SetListID(&id);
  settings->SetTitleListID("P1");
  model.pages.push_back(page);
  model.PageNo = 1;
  PageHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  ASSERT_NE(nullptr, view.GetPaneFrame(0));
  auto* pane = dynamic_cast<CQuotePaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  EXPECT_EQ(settings, pane->GetQuoteModeData());
  EXPECT_EQ(kSymbols, pane->GetRowCount());
  const int v = pane->GetRowsPerScreen();
  ASSERT_GT(v, 0);
  EXPECT_EQ(std::min(3 * v, kSymbols), pane->GetKeyPool().GetPoolCount());
  Deal(0, 1234);
  CString text;
  pane->GetDerivedCache()->GetCellText(0, 48, &text);
  EXPECT_STREQ("12.34", text.GetString());
  // A row click makes its symbol the pane's, and the page is marked modified.
  NMHDR hdr{pane->GetGrid(0)->GetSafeHwnd(), IDC_QUOTE_GRID_FIRST, 2};
  pane->SendMessage(WM_NOTIFY, GRIDN_ROWCLICK, reinterpret_cast<LPARAM>(&hdr));
  CString active;
  settings->GetSymbolID(&active);
  EXPECT_STREQ(Id(2).c_str(), active.GetString());
  EXPECT_EQ(1, host.modified);
  // Enter has the main frame open the cursor symbol's page (with the pane's list), in place or,
  // with Ctrl held, in a frame of its own.
  const struct {
    bool ctrl;
    const char* link;
  } kEnters[] = {{false, "51:"}, {true, "52:"}, {false, "51:"}};
  for (const auto& e : kEnters) {
    BYTE keys[256] = {};
    keys[VK_CONTROL] = e.ctrl ? 0x80 : 0;
    ASSERT_TRUE(::SetKeyboardState(keys));
    host.opened.Empty();
    pane->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(0, host.opened.Find((e.link + Id(2) + "|").c_str())) << host.opened.GetString();
  }
  // A column dragged wider than the pane: the page keeps the width and the column buttons show.
  host.modified = -1;
  ASSERT_FALSE(pane->GetColumnButton(true).IsWindowVisible());
  NMHDR wide{pane->GetGrid(0)->GetSafeHwnd(), 2000, 1};
  pane->SendMessage(WM_NOTIFY, GRIDN_COLUMNWIDTH, reinterpret_cast<LPARAM>(&wide));
  EXPECT_EQ(2000u, settings->GetColumnWidths()->GetAt(1));
  EXPECT_EQ(2, host.modified);
  EXPECT_TRUE(pane->GetColumnButton(true).IsWindowVisible());
  // Saving the page back as the shipped one is offered on a system page only.
  CRect grid;
  pane->GetGrid(0)->GetWindowRect(&grid);
  pane->ScreenToClient(&grid);
  for (BOOL system : {FALSE, TRUE}) {
    model.System = system;
    CMenu menu;
    ASSERT_TRUE(pane->BuildContextMenu(CPoint(grid.left + 20, grid.top + 60), menu));
    EXPECT_EQ(system ? '-' : ' ', ItemState(menu, 6121)) << system;
    menu.DestroyMenu();
  }
  // Delete keeps the cursor on its row, where the next symbol now stands: that symbol is the
  // page's.
  host.mainSymbol.Empty();
  pane->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  settings->GetSymbolID(&active);
  EXPECT_STREQ(Id(3).c_str(), active.GetString());
  EXPECT_STREQ(Id(3).c_str(), host.mainSymbol.GetString());
  // A new number of grid columns is the page's: it is marked modified.
  host.modified = -1;
  pane->SendMessage(WM_COMMAND, 8003, 0);
  EXPECT_EQ(2, settings->GetColumn());
  EXPECT_EQ(2, host.modified);
  view.DestroyWindow();
  Pump();
  SetPaneWndClass(4, nullptr);
  SetModeDataClass(4, nullptr);
}

// A list chosen in the title band of the page's active pane goes through the page: the pane
// shows it, the main frame's bars name it, and a first symbol with a page of its own opens it.
TEST_F(QuotePaneTest, AListChosenInTheTitleBandOfThePagesPaneGoesThroughThePage) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_3", LISTID_USER, "three", (Id(2) + "," + Id(1) + "," + Id(0)).c_str(), FALSE));
  ASSERT_TRUE(lists->AddSymbolList("ID_4", LISTID_USER, "four", (Id(3) + "," + Id(0)).c_str(), FALSE));
  RegisterQuotePaneMode();
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  CPaneModeSet* set = page->GetActiveTabSet(0);
  set->SetMode(4);
  set->AddNewModeData(4);
  auto* settings = dynamic_cast<CQuoteModeData*>(set->GetModeData(4));
  ASSERT_NE(nullptr, settings);
  CListID id(LISTID_USER, "ID_1");
  settings->SetListID(&id);
  settings->SetTitleListID("P1");
  model.pages.push_back(page);
  model.PageNo = 1;
  PageHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  host.ownPageSymbol = Id(3).c_str();
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  auto* pane = dynamic_cast<CQuotePaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  ASSERT_EQ(pane, view.GetActivePaneWnd());
  CComboBox* combo = static_cast<CComboBox*>(pane->GetDlgItem(IDC_QUOTE_LIST_COMBO));
  ASSERT_NE(nullptr, combo);
  auto choose = [&](const char* name) {
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString text;
      combo->GetLBText(i, text);
      if (text == name) combo->SetCurSel(i);
    }
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUOTE_LIST_COMBO, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo->m_hWnd));
  };
  choose("three");
  EXPECT_STREQ("ID_3", settings->GetListID(FALSE)->GetID().GetString());
  EXPECT_EQ(3, pane->GetRowCount());
  ASSERT_FALSE(host.bars.empty());
  EXPECT_STREQ("4:1,ID_3", host.bars.back().GetString());
  EXPECT_TRUE(host.ownPage.IsEmpty());
  choose("four");
  EXPECT_STREQ((Id(3) + "|1,ID_4").c_str(), host.ownPage.GetString());
  view.DestroyWindow();
  Pump();
  SetPaneWndClass(4, nullptr);
  SetModeDataClass(4, nullptr);
}

// A change of an account's list that the page's pane shows is the frame's to accept: the pane
// then reads its list again, unsorted; a change of another account's list leaves it as it was.
TEST_F(QuotePaneTest, AnAccountListChangeThePaneShowsReadsItsListAgainUnsorted) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", (Id(0) + "," + Id(1)).c_str()));
  RegisterQuotePaneMode();
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  CPaneModeSet* set = page->GetActiveTabSet(0);
  set->SetMode(4);
  set->AddNewModeData(4);
  auto* settings = dynamic_cast<CQuoteModeData*>(set->GetModeData(4));
  ASSERT_NE(nullptr, settings);
  CListID id(LISTID_ACCOUNT, "1A1");
  settings->SetListID(&id);
  settings->SetTitleListID("P1");
  settings->SetSort(48, 1);
  model.pages.push_back(page);
  model.PageNo = 1;
  PageHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  auto* pane = dynamic_cast<CQuotePaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  ASSERT_EQ(48, pane->GetSortKey());
  auto notice = [&](const char* name) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetInt16(0, LISTID_ACCOUNT);
    std::strcpy(reinterpret_cast<char*>(rec.data) + 2, name);
    pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_GROUPCHANGE, reinterpret_cast<LPARAM>(rec.data));
  };
  notice("1A2");
  EXPECT_EQ(48, pane->GetSortKey());
  notice("1A1");
  EXPECT_LE(pane->GetSortKey(), 0) << "no longer sorted by the price";
  EXPECT_EQ(0, pane->GetTitleGroup());
  EXPECT_EQ(2, pane->GetRowCount());
  view.DestroyWindow();
  Pump();
  SetPaneWndClass(4, nullptr);
  SetModeDataClass(4, nullptr);
}

// In a page: a reloaded list whose group choice names a kind without lists tells the main
// frame's list bars of the list, and a changed title set marks the page modified (level 2).
TEST_F(QuotePaneTest, AStoredListOrTitleChangeInAPageReachesTheListBarsAndMarksThePage) {
  RegisterQuotePaneMode();
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  CPaneModeSet* set = page->GetActiveTabSet(0);
  set->SetMode(4);
  set->AddNewModeData(4);
  auto* settings = dynamic_cast<CQuoteModeData*>(set->GetModeData(4));
  ASSERT_NE(nullptr, settings);
  CListID id(LISTID_USER, "ID_1");
  settings->SetListID(&id);
  settings->SetTitleListID("P1");
  // The group choice: the user lists and the account lists, of which there are none.
  for (int type : {LISTID_USER, LISTID_ACCOUNT}) {
    settings->GetGroupType()->Add(static_cast<UINT>(type));
    settings->GetGroupID()->Add("");
    settings->GetSelectedGroup()->Add(static_cast<UINT>(settings->GetSelectedGroup()->GetSize()));
  }
  model.pages.push_back(page);
  model.PageNo = 1;
  PageHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  auto* pane = dynamic_cast<CQuotePaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetInt32(72, 4);
  ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_1", LISTID_USER, "mine", (Id(0) + "," + Id(1)).c_str(), FALSE));
  host.bars.clear();
  pane->SendMessage(WM_QUOTE_LISTCHANGE, 3, reinterpret_cast<LPARAM>(rec.data));
  EXPECT_EQ(2, pane->GetRowCount());
  ASSERT_FALSE(host.bars.empty());
  EXPECT_EQ("4:" + id.ToString(), host.bars.back());
  host.modified = -1;
  ASSERT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("P1", "pane", 0, "1,48"));
  rec.SetInt32(72, 5);
  pane->SendMessage(WM_QUOTE_LISTCHANGE, 3, reinterpret_cast<LPARAM>(rec.data));
  EXPECT_EQ(2, pane->GetTitleFieldCount());
  EXPECT_EQ(2, host.modified);
  view.DestroyWindow();
  Pump();
  SetPaneWndClass(4, nullptr);
  SetModeDataClass(4, nullptr);
}

TEST(QuotePaneMode, RegistrationMakesMode4AQuotePaneWithQuoteSettings) {
  RegisterQuotePaneMode();
  EXPECT_EQ(RUNTIME_CLASS(CQuotePaneWnd), GetPaneWndClass(4));
  std::unique_ptr<CModeData> settings(CreateModeData(4));
  EXPECT_NE(nullptr, dynamic_cast<CQuoteModeData*>(settings.get()));
  SetPaneWndClass(4, nullptr);
  SetModeDataClass(4, nullptr);
}

// The report goes to the printer the program's print dialog chose: on a CUPS queue every row
// and column page of it arrives, its symbols readable; a cancelled dialog prints nothing.
TEST_F(QuotePaneTest, TheReportGoesToTheQueueThePrintDialogChose) {
  gox::test::PrivateCups cups;
  std::string why;
  if (!cups.Start(&why)) GTEST_SKIP() << why;
  TestPane* pane = Open();
  Deal(0, 1100);
  SetPrintDialogFactory([](CWnd* parent) { return std::make_unique<CPrintDialog>(FALSE, PD_ALLPAGES, parent); });
  CPrintDialog::SetChooser([](CPrintDialog&) { return static_cast<INT_PTR>(IDCANCEL); });
  EXPECT_FALSE(pane->PrintReport());
  CPrintDialog::SetChooser([](CPrintDialog& dlg) {
    dlg.m_strPrinter = "testq";
    return static_cast<INT_PTR>(IDOK);
  });
  ASSERT_TRUE(pane->PrintReport());
  CPrintDialog::SetChooser({});
  SetPrintDialogFactory({});
  const std::string printed = cups.PrintedFile();
  ASSERT_FALSE(printed.empty()) << cups.ErrorLog();
  FILE* f = std::fopen(printed.c_str(), "rb");
  ASSERT_NE(nullptr, f);
  std::string bytes;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  size_t pages = 0;
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_EQ(static_cast<int>(pages), pane->GetPrintPagesDown() * pane->GetPrintPagesAcross());
  if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
    const std::string txt = printed + ".txt";
    ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + printed + "' '" + txt + "'").c_str()), 0);
    FILE* t = std::fopen(txt.c_str(), "rb");
    ASSERT_NE(nullptr, t);
    std::string text;
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, t)) > 0;) text.append(buf, n);
    std::fclose(t);
    // The first row's code (its symbol without the market) and its name.
    const std::string first = Order(1).at(0);
    EXPECT_NE(text.find(first.substr(0, first.find('.'))), std::string::npos) << text;
  }
}

// In the document view's print job the pane's pages are its report's: each page of the job, drawn
// under the job's scaling of the picture, holds the rows of its own report page.
TEST_F(QuotePaneTest, TheViewsPrintJobPrintsTheReportsPages) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TestPane* pane = Open(LISTID_USER, "ID_1", 600, 300);
  Deal(0, 1100);
  const std::string pdf = dir_ + "/job.pdf";
  DEVMODEA dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_PRINTQUALITY | DM_PAPERSIZE;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmPrintQuality = 300;
  CDC printer;
  ASSERT_TRUE(printer.CreateDC(nullptr, "Printer", nullptr, &dm));
  const int horz = printer.GetDeviceCaps(HORZRES);
  // Rows of three to a page, as a long list would need several.
  const int rowHeight = 3 * (pane->GetTextFont()->GetHeight() + 20);
  CPaneWnd* asPane = pane;
  const int pages = asPane->GetPrintPageCount(3, 0, 0, horz - 200, 3 * rowHeight, FALSE, 0);
  ASSERT_GE(pages, 2);
  DOCINFOA doc{sizeof doc, "job", pdf.c_str(), nullptr, 0};
  ASSERT_GT(printer.StartDoc(&doc), 0);
  CRect client;
  pane->GetClientRect(&client);
  for (int page = 1; page <= pages; ++page) {
    ASSERT_GT(printer.StartPage(), 0);
    printer.SetMapMode(MM_ISOTROPIC);
    printer.SetWindowExt(client.Width(), client.Height());
    printer.SetViewportExt(client.Width() * 4, client.Height() * 4);
    printer.SetViewportOrg(100, 100);
    asPane->PrintPage(&printer, 4, page, client, 0, 0);
    ASSERT_GT(printer.EndPage(), 0);
  }
  ASSERT_GT(printer.EndDoc(), 0);
  // The job's pages are the report's, down first and then across.
  EXPECT_EQ(pane->GetPrintPagesDown() * pane->GetPrintPagesAcross(), pages);
  for (int page = 1; page <= 2; ++page) {
    const std::string txt = pdf + std::to_string(page) + ".txt";
    const std::string cmd = "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " -enc UTF-8 '" + pdf +
                            "' '" + txt + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    FILE* t = std::fopen(txt.c_str(), "rb");
    ASSERT_NE(nullptr, t);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, t)) > 0;) text.append(buf, n);
    std::fclose(t);
    // Three rows a page: the first page the first row, the second the fourth.
    const std::string row = Order(4).at(page == 1 ? 0 : 3);
    EXPECT_NE(text.find(row.substr(0, row.find('.'))), std::string::npos) << page << ": " << text;
  }
}

}  // namespace
