// The time-and-sales pane's menus, commands and its marquee and row scroll bar, on a page over the
// simulated market.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/marquee/TimeSalesMarquee.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "miratholm/panes/signals/CAlertGrid.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"

namespace {

class TimeSalesPaneTest : public modepane_test::Fixture {
 protected:
  VURPaneWnd* OpenTimeSales() {
    OpenPage({5, 3});
    return HasFatalFailure() ? nullptr : dynamic_cast<VURPaneWnd*>(Pane(0));
  }
  static void AddAlerts(CAlertGrid* grid, int n, int first) {
    for (int i = 0; i < n; ++i) {
      auto a = std::make_shared<KelvoSymbolAlertCenterDataItem>();
      a->symbol = "2330.TW";
      a->side = 1;
      a->price = 600;
      a->sensorId = "AL000001.TW";
      a->sensorName = "high";
      a->sequence = first + i;
      a->triggerTime = 93000 + first + i;
      a->triggerDate = 20260601;
      grid->GetRows().Add(a);
    }
    grid->Refresh();
  }
  // The state of a menu item by command: 'g' greyed, 'c' checked, '-' neither.
  static std::string State(CMenu& menu, UINT id) {
    const UINT s = menu.GetMenuState(id, MF_BYCOMMAND);
    if (s == static_cast<UINT>(-1)) return "none";
    std::string out;
    if (s & MF_GRAYED) out += 'g';
    if (s & MF_CHECKED) out += 'c';
    return out.empty() ? "-" : out;
  }
};

// The alert grid's rows scroll by the pane's own bar: it stands at the right while rows are out
// of view (the grid has none of its own then), pages by the wheel, stops at the last page, keeps
// the rows a reader looks at while new ones come on top, and prints with the pane.
TEST_F(TimeSalesPaneTest, TheAlertGridsRowsScrollByThePanesBarAndStayInPlaceAsRowsCome) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_TRUE(ts && ts->IsAlertGrid() && ts->GetAlertGrid());
  CAlertGrid* grid = ts->GetAlertGrid();
  CFlatScrollbar& bar = ts->GetRowScrollBar();
  ASSERT_TRUE(bar.GetSafeHwnd());
  EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(VURPaneWnd::kRowScrollId));
  EXPECT_FALSE(bar.IsWindowVisible()) << "no rows, no bar";
  AddAlerts(grid, 80, 0);
  Pump();
  ASSERT_TRUE(ts->NeedsRowScroll());
  ASSERT_TRUE(bar.IsWindowVisible());
  EXPECT_EQ(grid->GetStyle() & WS_VSCROLL, 0u);
  CRect client, barRect, gridRect;
  ts->GetClientRect(&client);
  bar.GetWindowRect(&barRect);
  grid->GetWindowRect(&gridRect);
  ts->ScreenToClient(&barRect);
  ts->ScreenToClient(&gridRect);
  EXPECT_EQ(barRect.Width(), 16);
  EXPECT_EQ(barRect.right, client.right);
  EXPECT_LE(gridRect.right, barRect.left);
  const int v = ts->GetVisibleRows(), m = ts->GetMaxRowIndex();
  ASSERT_GT(v, 1);
  ASSERT_EQ(m, 79);
  // Wheel notches page; a part notch does nothing.
  struct {
    short delta;
    int top;
  } kWheel[] = {{60, 0}, {-240, v}, {120, 0}};
  for (const auto& w : kWheel) {
    ts->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(w.delta)), 0);
    EXPECT_EQ(grid->GetTopRow(), w.top) << w.delta;
    EXPECT_EQ(bar.GetScrollPos(), w.top) << w.delta;
  }
  // Near the end a page down shows the last rows.
  ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, m - v - 1), 0);
  ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  EXPECT_EQ(grid->GetTopRow(), m + 1 - v);
  ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(grid->GetTopRow(), m + 1 - v);
  // Scrolled down, five new rows on top move the rows in view down by five.
  ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  AddAlerts(grid, 5, 100);
  Pump();
  EXPECT_EQ(grid->GetTopRow(), 15);
  EXPECT_EQ(bar.GetScrollPos(), 15);
  // At the top the newest rows show.
  ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  AddAlerts(grid, 5, 200);
  Pump();
  EXPECT_EQ(grid->GetTopRow(), 0);
  KeepShot("timesales-rowscroll");
  // The print holds the bar, which the pane's own drawing leaves to the child.
  {
    CClientDC screen(ts);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    ts->Draw(&mem);
    const COLORREF drawn = mem.GetPixel(barRect.CenterPoint().x, barRect.bottom - 3);
    ts->Paint(&mem, 1);
    int changed = 0;
    for (int y = barRect.top; y < barRect.bottom; y += 3)
      if (mem.GetPixel(barRect.left + 8, y) != drawn) ++changed;
    EXPECT_GT(changed, 3);
    mem.SelectObject(old);
  }
  // The bar starts at the grid's top; with columns out of view it starts below the header,
  // where the column buttons stand. Both ways, by a pane wide enough and one too narrow.
  const bool overflowed = grid->ColumnsWiderThan(0) != FALSE;
  for (const bool outOfView : {overflowed, !overflowed}) {
    if (outOfView != overflowed) {
      ts->GetParent()->MoveWindow(0, 0, outOfView ? 260 : 3000, 400);
      Pump();
    }
    SCOPED_TRACE(outOfView ? "columns out of view" : "columns in view");
    ASSERT_EQ(grid->ColumnsWiderThan(0) != FALSE, outOfView);
    ASSERT_TRUE(bar.IsWindowVisible());
    bar.GetWindowRect(&barRect);
    grid->GetWindowRect(&gridRect);
    ts->ScreenToClient(&barRect);
    ts->ScreenToClient(&gridRect);
    EXPECT_EQ(barRect.top, gridRect.top + (outOfView ? grid->GetHeaderHeight() : 0));
    EXPECT_EQ(barRect.bottom, gridRect.bottom);
  }
}

// Dispatches what the queue holds, at most limit messages; the number dispatched.
int DispatchAtMost(int limit) {
  int n = 0;
  MSG msg;
  while (n < limit && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++n;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return n;
}

// A desk left while its alert grid needs the row bar: the hidden page is laid out again (the
// frame sizes its desks as a whole) and settles at once; nothing keeps coming back to the queue.
TEST_F(TimeSalesPaneTest, AnAlertGridOnALeftDeskSettlesItsLayoutAtOnce) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_TRUE(ts && ts->IsAlertGrid() && ts->GetAlertGrid());
  AddAlerts(ts->GetAlertGrid(), 80, 0);
  Pump();
  ASSERT_TRUE(ts->NeedsRowScroll());
  CWnd* desk = ts->GetParent();
  while (desk && desk->GetParent() && desk->GetParent() != &parent_) desk = desk->GetParent();
  ASSERT_NE(desk, nullptr);
  for (const CSize size : {CSize(900, 640), CSize(1000, 700)}) {
    desk->ShowWindow(SW_HIDE);
    desk->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_LT(DispatchAtMost(200), 200) << "the layout keeps feeding itself";
    MSG left;
    EXPECT_FALSE(::PeekMessageA(&left, ts->GetSafeHwnd(), kMsgAlertRowsChanged, kMsgAlertRowsChanged, PM_NOREMOVE));
    EXPECT_TRUE(ts->NeedsRowScroll());
    // Back on the desk: the bar stands beside the rows.
    desk->ShowWindow(SW_SHOW);
    Pump();
    EXPECT_TRUE(ts->GetRowScrollBar().IsWindowVisible());
  }
}

// A column button's face is its glyph of bitmap 90, by direction and colour style, from the upper
// row while enabled and the lower while disabled, inside its raised frame.
TEST_F(TimeSalesPaneTest, TheColumnButtonsShowTheirGlyphOfTheStrip) {
  const struct {
    UINT id;
    int style, column;
  } cases[] = {{8068, 0, 0}, {8069, 0, 1}, {8068, 1, 2}, {8069, 2, 5}, {8068, 4, 2}};
  for (const auto& c : cases) EXPECT_EQ(VURColumnButton::GlyphColumn(c.id, c.style), c.column) << c.id << " " << c.style;
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_TRUE(ts && ts->IsAlertGrid());
  const int style = host_.scheme.GetStyle();
  CBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(VURColumnButton::kGlyphBitmap));
  CClientDC screen(ts);
  CDC glyphs, face;
  ASSERT_TRUE(glyphs.CreateCompatibleDC(&screen) && face.CreateCompatibleDC(&screen));
  CBitmap* oldGlyphs = glyphs.SelectObject(&strip);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&screen, VURColumnButton::kGlyphWidth, VURColumnButton::kGlyphHeight);
  CBitmap* oldFace = face.SelectObject(&canvas);
  for (int right : {0, 1}) {
    VURColumnButton& button = ts->GetColumnButton(right);
    ASSERT_TRUE(button.GetSafeHwnd()) << right;
    for (BOOL enabled : {TRUE, FALSE}) {
      button.EnableWindow(enabled);
      button.DrawFace(&face, CRect(0, 0, VURColumnButton::kGlyphWidth, VURColumnButton::kGlyphHeight));
      const int x0 = VURColumnButton::GlyphColumn(static_cast<UINT>(button.GetDlgCtrlID()), style) * VURColumnButton::kGlyphWidth;
      const int y0 = enabled ? 0 : VURColumnButton::kGlyphHeight;
      int differ = 0;
      // Inside the frame the face is the glyph pixel for pixel (the frame covers the edge).
      for (int y = 1; y < VURColumnButton::kGlyphHeight - 1; ++y)
        for (int x = 1; x < VURColumnButton::kGlyphWidth - 1; ++x) differ += face.GetPixel(x, y) != glyphs.GetPixel(x0 + x, y0 + y);
      EXPECT_EQ(differ, 0) << right << " " << enabled;
      EXPECT_EQ(face.GetPixel(0, 0) == host_.scheme.GetColor(52), enabled != FALSE) << "the raised frame";
    }
  }
  face.SelectObject(oldFace);
  glyphs.SelectObject(oldGlyphs);
}

// The pane menu comes from menu 9001: its column count and marquee speed serve the lists and the
// marquee (not the alert grid), each item enabled and checked as the settings say, and the
// adding of the content's symbols is there, greyed while it shows none.
TEST_F(TimeSalesPaneTest, ThePaneMenuFollowsTheContentAndItsCommandsChangeTheSettings) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  VURModeData* md = ts->GetVURSettings();
  ASSERT_NE(md, nullptr);
  struct {
    UINT kind;
    int type;
    std::string columns, speed, fit, add;  // 9004, 9009 (mid speed), 8007, 9294
  } kCases[] = {
      {VURPaneWnd::kCmdKindAlertGrid, -1, "", "", "-", "g"},
      {VURPaneWnd::kCmdKindSymbolList, 1, "-", "g", "g", "-"},
      {VURPaneWnd::kCmdKindMarquee, 2, "g", "c", "g", "g"},
      {VURPaneWnd::kCmdKindDealList, 3, "-", "c", "g", "either"},
  };
  for (const auto& c : kCases) {
    ts->SendMessage(WM_COMMAND, c.kind, 0);
    if (c.type > 0) {
      EXPECT_EQ(md->GetType(), c.type);
    }
    md->SetColumn(1);
    CMenu menu;
    ASSERT_TRUE(ts->BuildPaneMenu(menu)) << c.kind;
    const bool grid = c.type < 0;
    EXPECT_TRUE(menu.GetMenuState(2, MF_BYPOSITION) & MF_GRAYED ? grid : !grid) << c.kind;
    EXPECT_TRUE(menu.GetMenuState(3, MF_BYPOSITION) & MF_GRAYED ? grid : !grid) << c.kind;
    if (!grid) {
      EXPECT_EQ(State(menu, 9004), c.columns) << c.kind;
      EXPECT_EQ(State(menu, 9003), c.columns == "g" ? "g" : "c") << c.kind;
      EXPECT_EQ(State(menu, VURPaneWnd::kCmdMarqueeMid), c.speed) << c.kind;
    }
    EXPECT_EQ(State(menu, VURPaneWnd::kCmdFitColumns), c.fit) << c.kind;
    EXPECT_EQ(State(menu, c.kind), "c") << c.kind;
    const int last = menu.GetMenuItemCount() - 1;
    EXPECT_EQ(menu.GetMenuItemID(last), VURPaneWnd::kCmdAddToGroup) << c.kind;
    CString symbols;
    EXPECT_EQ((menu.GetMenuState(last, MF_BYPOSITION) & MF_GRAYED) != 0, ts->GetSelectedSymbols(symbols) < 1) << c.kind;
    if (c.add != "either") {
      EXPECT_EQ(State(menu, VURPaneWnd::kCmdAddToGroup), c.add) << c.kind;
    }
    menu.DestroyMenu();
  }
  // The speeds: each changes the settings once and marks the page; the same speed again nothing.
  struct {
    UINT id;
    int speed, modified;
  } kSpeeds[] = {{VURPaneWnd::kCmdMarqueeFast, 6, 2}, {VURPaneWnd::kCmdMarqueeFast, 6, -1},
                 {VURPaneWnd::kCmdMarqueeSlow, 0, 2}, {VURPaneWnd::kCmdMarqueeMid, 3, 2}};
  for (const auto& s : kSpeeds) {
    host_page_.modified = -1;
    ts->SendMessage(WM_COMMAND, s.id, 0);
    EXPECT_EQ(md->GetMarqueeData(), s.speed) << s.id;
    EXPECT_EQ(host_page_.modified, s.modified) << s.id;
  }
}

// The marquee content scrolls the alerts the quote server sends for the locked list's symbols:
// the pane holds them on the alert feed, the marquee takes only theirs, and prints with the pane.
TEST_F(TimeSalesPaneTest, TheMarqueeScrollsTheAlertsOfTheListsSymbols) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindMarquee, 0);
  ASSERT_TRUE(ts->IsMarquee());
  CTimeSalesMarqueeWnd* marquee = ts->GetMarquee();
  ASSERT_NE(marquee, nullptr);
  EXPECT_TRUE(marquee->IsWindowVisible());
  ASSERT_FALSE(ts->Symbols().empty());
  EXPECT_EQ(ts->Symbols().size(), server_->TSAlertSymbols().size());
  std::vector<CString> heard;
  for (int i = 0; i < 60 && heard.size() < 2; ++i) {
    Play(5);
    heard.clear();
    marquee->WithQueue([&](CAlertTickerQueue& q) {
      for (const CAlertTickerEntry& e : q.GetQueue()) heard.push_back(e.symbol);
    });
  }
  ASSERT_GE(heard.size(), 2u);
  for (const CString& s : heard)
    EXPECT_NE(std::find(ts->Symbols().begin(), ts->Symbols().end(), std::string(s.GetString())), ts->Symbols().end()) << s.GetString();
  CString symbols;
  EXPECT_GT(ts->GetSelectedSymbols(symbols), 0);
  // The strip takes them as it moves on.
  for (int i = 0; i < 400; ++i) marquee->SendMessage(WM_TIMER, 1, 0);
  Pump();
  KeepShot("timesales-marquee");
  EXPECT_GT(PaintedPixels(ts, host_.scheme.GetColor(20), true), PaintedPixels(ts, host_.scheme.GetColor(20)));
  // The speed commands reach the running strip.
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdMarqueeFast, 0);
  EXPECT_EQ(marquee->GetSpeed().GetSpeed(), 6);
  // Another kind: the marquee goes; the settings sheet brings it back at the speed it names.
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindAlertGrid, 0);
  EXPECT_EQ(ts->GetMarquee(), nullptr);
  AcceptWith<VURModeData>([](VURModeData& d) {
    d.SetUIType(0);
    d.SetType(2);
    d.SetMarqueeData(0);
  });
  ts->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  ASSERT_TRUE(ts->IsMarquee());
  ASSERT_NE(ts->GetMarquee(), nullptr);
  EXPECT_EQ(ts->GetMarquee()->GetSpeed().GetSpeed(), 0);
  EXPECT_FALSE(ts->GetAlertGrid() && ts->GetAlertGrid()->IsWindowVisible());
}

// Hiding the pane stops the alert feed of its list and showing it again resumes the feed into
// the same content; only a pane that missed data while hidden is built afresh. A refresh lays the
// content out again and keeps it.
TEST_F(TimeSalesPaneTest, ShowingThePaneAgainResumesTheFeedIntoTheSameContent) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindMarquee, 0);
  CTimeSalesMarqueeWnd* marquee = ts->GetMarquee();
  ASSERT_NE(marquee, nullptr);
  const size_t symbols = server_->TSAlertSymbols().size();
  ASSERT_GT(symbols, 0u);
  // A speed of the strip itself, not of the settings, tells the strip from one built afresh.
  const int speed = ts->GetVURSettings()->GetMarqueeData(), own = speed == 6 ? 0 : 6;
  marquee->SetSpeedIndex(own);
  ts->OnShowPane(FALSE);
  EXPECT_TRUE(server_->TSAlertSymbols().empty());
  ts->OnShowPane(TRUE);
  EXPECT_EQ(server_->TSAlertSymbols().size(), symbols);
  ASSERT_EQ(ts->GetMarquee(), marquee);
  EXPECT_EQ(marquee->GetSpeed().GetSpeed(), own);
  ts->SendMessage(0x605, 0, 0);
  ASSERT_EQ(ts->GetMarquee(), marquee);
  EXPECT_EQ(marquee->GetSpeed().GetSpeed(), own);
  EXPECT_EQ(server_->TSAlertSymbols().size(), symbols);
  ts->OnShowPane(FALSE);
  ts->SetNeedRefresh(TRUE);
  ts->OnShowPane(TRUE);
  EXPECT_FALSE(ts->NeedsRefresh());
  ASSERT_NE(ts->GetMarquee(), nullptr);
  EXPECT_EQ(ts->GetMarquee()->GetSpeed().GetSpeed(), speed) << "built afresh";
  EXPECT_EQ(server_->TSAlertSymbols().size(), symbols);
}

// A grid row's and a list row's symbol menus: the main frame's menu of the symbol, then adding it
// to a list (6120) and its alert set-up (6426), which asks the program's alert set-up for the symbol.
TEST_F(TimeSalesPaneTest, TheSymbolMenusAddToAListAndSetUpTheSymbolsAlerts) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  struct Source : IQuoteSymbolMenuSource {
    HMENU CreateSymbolMenu(CStockKey*, const CString&) override {
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, 8041, "frame");
      return menu;
    }
  } source;
  std::vector<CString> setUps;
  VURPaneWnd::SetAlertSetupHandler([&](const CString& s) { setUps.push_back(s); });
  CMenu none;
  EXPECT_FALSE(ts->BuildGridSymbolMenu("2330.TW", none)) << "no frame menu, no menu";
  SetQuoteSymbolMenuSource(&source);
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindSymbolList, 0);
  ASSERT_FALSE(ts->Symbols().empty());
  const CString listed(ts->Symbols().front().c_str());
  for (int kind : {0, 1}) {
    CMenu menu;
    ASSERT_TRUE(kind == 0 ? ts->BuildGridSymbolMenu("2317.TW", menu) : ts->BuildRowSymbolMenu(0, menu)) << kind;
    ASSERT_EQ(menu.GetMenuItemCount(), 4) << kind;
    EXPECT_EQ(menu.GetMenuItemID(0), 8041u);
    EXPECT_EQ(menu.GetMenuItemID(2), VURPaneWnd::kCmdAddToList);
    EXPECT_EQ(menu.GetMenuItemID(3), VURPaneWnd::kCmdAlertSetup);
    menu.DestroyMenu();
    ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdAlertSetup, 0);
  }
  SetQuoteSymbolMenuSource(nullptr);
  VURPaneWnd::SetAlertSetupHandler({});
  EXPECT_EQ(setUps, (std::vector<CString>{"2317.TW", listed}));
}

// The content's symbols go to a user list each once, after the list's own; nothing is written
// when none is new or the list is not the user's.
TEST_F(TimeSalesPaneTest, TheContentsSymbolsGoToAUserListEachOnce) {
  CGoxSymbolListMgr* lists = CStockMgr::Get()->GetSymbolListMgr();
  ASSERT_NE(lists, nullptr);
  std::vector<CGoxSymbolListMgr::ListData> mine = lists->GetUserLists();
  mine.push_back({"TS_T", "t", {"2330.TW"}});
  ASSERT_NE(lists->SetUserLists(mine), 0);
  struct {
    const char* list;
    const char* symbols;
    int added;
    std::vector<std::string> after;
  } kCases[] = {
      {"TS_T", "2317.TW, 2330.tw,0050.TW,2317.TW", 2, {"2330.TW", "2317.TW", "0050.TW"}},
      {"TS_T", "0050.TW", 0, {"2330.TW", "2317.TW", "0050.TW"}},
      {"NO_SUCH", "1101.TW", 0, {"2330.TW", "2317.TW", "0050.TW"}},
      {"TS_T", ",,", 0, {"2330.TW", "2317.TW", "0050.TW"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(AddSymbolsToUserList(lists, c.list, c.symbols), c.added) << c.symbols;
    const std::vector<CGoxSymbolListMgr::ListData> now = lists->GetUserLists();
    auto it = std::find_if(now.begin(), now.end(), [](const auto& l) { return l.id == "TS_T"; });
    ASSERT_NE(it, now.end());
    EXPECT_EQ(it->entries, c.after) << c.symbols;
  }
  EXPECT_EQ(AddSymbolsToUserList(nullptr, "TS_T", "1101.TW"), 0);
}

// The tab title names the content: the alert list, or the quote list of a named symbol list
// (a list without a name gives the plain title).
TEST_F(TimeSalesPaneTest, TheTitleNamesTheAlertListOrTheNamedQuoteList) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  VURModeData* md = ts->GetVURSettings();
  ASSERT_NE(md, nullptr);
  ASSERT_TRUE(CStockMgr::Get()->GetSymbolListMgr()->AddSymbolList("TS_MINE", LISTID_USER, "Mine", "2330.TW,", FALSE));
  CString base, quotes, alerts;
  base.LoadString(36006);
  quotes.LoadString(63854);
  alerts.LoadString(63855);
  // The name is the manager's, never the one the settings remembered.
  const struct {
    int uiType, kind;
    const char* code;
    CString title;
  } cases[] = {{1, LISTID_USER, "TS_MINE", base + "-" + alerts},
               {0, LISTID_USER, "TS_MINE", CString("Mine ") + base + "-" + quotes},
               {0, LISTID_GROUP, "NO_SUCH,GROUP", base}};
  for (const auto& c : cases) {
    md->SetUIType(c.uiType);
    md->GetListID(TRUE)->SetData(c.kind, c.code, FALSE);
    md->GetListID(TRUE)->SetNameAndList("Stale", "");
    EXPECT_EQ(c.title, ts->GetTitle(TRUE)) << c.uiType << " " << c.code;
  }
}

// The contents ask the pane for their columns: the shown symbol columns lead, then every entry of
// the content's field list (entries 0 and 1 included), read as kinds; past the list, none.
TEST_F(TimeSalesPaneTest, TheColumnModelLeadsWithTheSymbolColumnsThenTheFieldList) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  VURModeData* md = ts->GetVURSettings();
  ASSERT_NE(md, nullptr);
  md->SetUIType(0);
  md->SetNameField(3);
  CStringArray list;
  for (const char* e : {"2", "-3", "1", "x"}) list.Add(e);
  md->SetCheckField(list);
  const struct {
    int id, name;
    std::vector<int> kinds;
  } cases[] = {{1, 1, {0, 1, 2, -3, 1, 0, INT_MIN}}, {0, 1, {1, 2, -3, 1, 0, INT_MIN}}, {0, 0, {2, -3, 1, 0, INT_MIN}}};
  for (const auto& c : cases) {
    md->SetShowSymbolIDField(c.id);
    md->SetShowSymbolnNameField(c.name);
    EXPECT_EQ(ts->GetLeadColumnCount(), c.id + c.name);
    std::vector<int> kinds;
    for (size_t col = 0; col < c.kinds.size(); ++col) kinds.push_back(ts->GetColumnKind(static_cast<int>(col)));
    EXPECT_EQ(kinds, c.kinds) << c.id << c.name;
    EXPECT_EQ(ts->Columns(), std::vector<int>(c.kinds.begin(), c.kinds.end() - 1)) << c.id << c.name;
  }
  // Fields: the name column by NameField, a negative kind as itself, none past the list.
  md->SetShowSymbolnNameField(1);
  EXPECT_EQ(ts->GetColumnField(0), 156);
  EXPECT_EQ(ts->GetNameFieldNumber(), 156);
  EXPECT_EQ(ts->GetColumnField(2), -3);
  EXPECT_EQ(ts->GetColumnField(9), INT_MIN);
  CString title, want;
  ASSERT_TRUE(VURPaneWnd::LoadColumnTitle(-3, title));
  want.LoadString(63858);
  EXPECT_EQ(title, want);
  // The alert grid's list is AlertCheckField.
  md->SetUIType(1);
  CStringArray alerts;
  alerts.Add("11");
  md->SetAlertCheckField(alerts);
  EXPECT_EQ(ts->GetColumnKind(1), 11);
  // The alert grid shows the pane's columns: their fields in the pane's order (the mark column
  // 10 lives in the name cells).
  if (CAlertGrid* grid = ts->GetAlertGrid()) {
    alerts.RemoveAll();
    for (const char* e : {"3", "10", "-3", "1", "y"}) alerts.Add(e);
    md->SetAlertCheckField(alerts);
    md->SetShowSymbolIDField(0);
    // The columns are built before the alert services are looked up.
    grid->ApplySettings(md->GetListID(FALSE), md);
    const std::vector<int> want = {156, 48, -3, 156, 1};
    std::vector<int> fields, shown;
    for (int c = 0; c < grid->GetColumnCount(); ++c) fields.push_back(grid->GetColumnField(c));
    EXPECT_EQ(fields, want);
    for (int c = 0; c < 6; ++c)
      if (ts->GetColumnKind(c) != 10) shown.push_back(ts->GetColumnField(c));
    EXPECT_EQ(shown, want);
  } else {
    ADD_FAILURE() << "the pane shows no alert grid";
  }
  // Lists that differ only in letter case are not the same.
  VURModeData other, upper;
  other.SetUIType(0);
  upper.SetUIType(0);
  list.RemoveAll();
  list.Add("a");
  other.SetCheckField(list);
  list.SetAt(0, "A");
  upper.SetCheckField(list);
  EXPECT_FALSE(VURPaneWnd::SameFieldLists(&other, &upper));
  list.SetAt(0, "a");
  upper.SetCheckField(list);
  EXPECT_TRUE(VURPaneWnd::SameFieldLists(&other, &upper));
  upper.SetNameField(other.GetNameField() + 1);
  EXPECT_FALSE(VURPaneWnd::SameFieldLists(&other, &upper));
}

// Without a deal manager whose active service trades foreign markets, the pane built anew shows
// the alert grid whatever content its settings asked.
TEST_F(TimeSalesPaneTest, WithoutForeignTradingThePaneShowsTheAlertGrid) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  VURModeData* md = ts->GetVURSettings();
  ASSERT_NE(md, nullptr);
  for (const BOOL allowed : {TRUE, FALSE}) {
    if (allowed) {
      VURPaneWnd::SetListViewRule([] { return TRUE; });
    } else {
      VURPaneWnd::SetListViewRule({});  // the deal manager's rule: there is none here
    }
    md->SetUIType(0);
    md->SetType(0);
    ts->OnInitialUpdate();
    EXPECT_EQ(md->GetUIType(), allowed ? 0 : 1);
    EXPECT_EQ(ts->IsAlertGrid(), !allowed);
    EXPECT_EQ(ts->GetAlertGrid() != nullptr, !allowed);
  }
}

// The title band is the text font's height + 4; the alert grid's source label lies at its right
// end, as wide as string 47052 in that font; without the title there is neither.
TEST_F(TimeSalesPaneTest, TheTitleBandAndTheSourceLabelFollowTheTextFont) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_TRUE(ts && ts->IsAlertGrid());
  VURModeData* md = ts->GetVURSettings();
  ASSERT_TRUE(md && md->GetFont(0));
  const CRect client(0, 0, 400, 300);
  md->SetShowTitle(1);
  CRect label;
  const CRect title = ts->GetTitleRect(client, &label);
  EXPECT_EQ(title, CRect(0, 0, 400, md->GetFont(0)->GetHeight() + 4));
  CClientDC dc(ts);
  const int cjk = static_cast<int>(md->GetFont(0)->CalcTextSizeCached(&dc, CString(Utf8ToAcp("國").c_str())).cx);
  EXPECT_EQ(label, CRect(400 - 2 * cjk, 0, 400, title.bottom));
  ts->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 320));
  CRect rc;
  ts->GetClientRect(&rc);
  CString text;
  text.LoadString(47052);
  const int w = static_cast<int>(md->GetFont(0)->CalcTextSizeCached(&dc, text).cx);
  EXPECT_EQ(ts->GetSourceLabelRect(), CRect(rc.right - w, 0, rc.right, title.bottom));
  md->SetShowTitle(0);
  EXPECT_TRUE(ts->GetTitleRect(client, &label).IsRectEmpty());
  EXPECT_TRUE(label.IsRectEmpty());
  ts->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 320));
  EXPECT_TRUE(ts->GetSourceLabelRect().IsRectEmpty());
}

// Fitting the columns fits every one of them, those with a width of their own too.
TEST_F(TimeSalesPaneTest, FittingTheColumnsFitsEveryColumn) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_TRUE(ts && ts->IsAlertGrid() && ts->GetAlertGrid());
  CAlertGrid* grid = ts->GetAlertGrid();
  AddAlerts(grid, 5, 0);
  Pump();
  ASSERT_GT(grid->GetColumnCount(), 1);
  for (int c = 0; c < grid->GetColumnCount(); ++c) ASSERT_TRUE(grid->SetColumnWidth(c, 400));
  grid->StoreColumnWidths();
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdFitColumns, 0);
  for (int c = 0; c < grid->GetColumnCount(); ++c) EXPECT_LT(grid->GetColumnWidth(c), 400) << c;
}

// A search asked for from the alert grid shows the title band when it is hidden, and only then.
TEST_F(TimeSalesPaneTest, TheGridsSearchShowsAHiddenTitleOnce) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  VURModeData* md = ts->GetVURSettings();
  ASSERT_NE(md, nullptr);
  for (int shown : {0, 1}) {
    md->SetShowTitle(shown);
    ts->ShowTitleIfHidden();
    EXPECT_EQ(md->GetShowTitle(), 1) << shown;
  }
}

}  // namespace

// Commands 9292 and 9293 show every alert or one row a symbol: a change starts at the top row with
// the pane's bar, the settings keep it; the mode already shown changes nothing.
TEST_F(TimeSalesPaneTest, TheListModeCommandsSwitchTheGridFromItsTopRow) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_TRUE(ts && ts->IsAlertGrid() && ts->GetAlertGrid());
  CAlertGrid* grid = ts->GetAlertGrid();
  VURModeData* md = ts->GetVURSettings();
  constexpr int kAlerts = 120, kSymbols = 60;
  for (int i = 0; i < kAlerts; ++i) {
    auto a = std::make_shared<KelvoSymbolAlertCenterDataItem>();
    a->symbol.Format("%d.TW", 2300 + i % kSymbols);
    a->side = 1;
    a->price = 600;
    a->sensorId = "AL000001.TW";
    a->sensorName = "high";
    a->sequence = i;
    a->triggerTime = 93000 + i;
    a->triggerDate = 20260601;
    grid->GetRows().Add(a);
  }
  grid->Refresh();
  Pump();
  ASSERT_TRUE(ts->NeedsRowScroll());
  const struct {
    UINT cmd;
    int scrolledTo, sortField, rows, top;
  } kSteps[] = {{9292, 10, 0, kAlerts, 10}, {9293, 10, 1, kSymbols, 0}, {9293, 5, 1, kSymbols, 5}, {9292, 5, 0, kAlerts, 0}};
  for (const auto& st : kSteps) {
    SCOPED_TRACE(st.cmd);
    ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, st.scrolledTo), 0);
    ASSERT_EQ(grid->GetTopRow(), st.scrolledTo);
    ts->SendMessage(WM_COMMAND, st.cmd, 0);
    Pump();
    EXPECT_EQ(md->GetSortField(), st.sortField);
    EXPECT_EQ(grid->GetRows().GetListMode(), st.sortField);
    EXPECT_EQ(grid->GetRows().GetRowCount(), st.rows);
    EXPECT_EQ(grid->GetTopRow(), st.top);
    EXPECT_EQ(ts->GetRowScrollBar().GetScrollPos(), st.top);
  }
}

// A reset of the grid's view (message 1660 to the grid) has the pane build the grid again from its
// settings at the first row and mark the page; 1659 sorts and shows the rows again in place.
TEST_F(TimeSalesPaneTest, TheGridsViewResetRebuildsItFromTheTop) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_TRUE(ts && ts->IsAlertGrid() && ts->GetAlertGrid());
  CAlertGrid* grid = ts->GetAlertGrid();
  AddAlerts(grid, 80, 0);
  Pump();
  ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  ASSERT_EQ(grid->GetTopRow(), 10);
  host_page_.modified = -1;
  EXPECT_EQ(grid->SendMessage(CAlertGrid::kMsgRowsChanged), 1);
  Pump();
  EXPECT_EQ(grid->GetTopRow(), 10) << "the rows stay where they were";
  EXPECT_EQ(host_page_.modified, -1);
  EXPECT_EQ(grid->SendMessage(CAlertGrid::kMsgViewReset), 1);
  Pump();
  ASSERT_EQ(ts->GetAlertGrid(), grid) << "the same grid takes the settings again";
  EXPECT_EQ(grid->GetTopRow(), 0);
  EXPECT_EQ(ts->GetRowScrollBar().GetScrollPos(), 0);
  EXPECT_EQ(host_page_.modified, 2);
}

// Settings that change only the grid's list mode show it from the top row, keeping the grid and
// its alerts; the page is marked.
TEST_F(TimeSalesPaneTest, SettingsChangingOnlyTheListModeReshowTheGridFromTheTop) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_TRUE(ts && ts->IsAlertGrid() && ts->GetAlertGrid());
  CAlertGrid* grid = ts->GetAlertGrid();
  AddAlerts(grid, 80, 0);
  Pump();
  ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  ASSERT_EQ(grid->GetTopRow(), 10);
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    VURModeData edited;
    edited.CopyBaseFrom(ts->GetVURSettings());
    edited.CopyFrom(*ts->GetVURSettings());
    edited.SetSortField(mode);
    host_page_.modified = -1;
    static_cast<CPaneWnd*>(ts)->OnModeDataChanged(&edited);
    Pump();
    ASSERT_EQ(ts->GetAlertGrid(), grid);
    EXPECT_EQ(ts->GetVURSettings()->GetSortField(), mode);
    EXPECT_EQ(grid->GetRows().GetListMode(), mode);
    EXPECT_EQ(grid->GetRows().GetAllCount(), 80) << "the alerts stay";
    EXPECT_EQ(grid->GetTopRow(), 0);
    EXPECT_EQ(host_page_.modified, 2);
  }
}

namespace {

// A quote notice record as the library sends it (472 bytes, zeroed).
struct NoticeRecord {
  alignas(8) unsigned char data[HALP_NOTIFY_SIZE] = {};
  void Int16(int at, int16_t v) { std::memcpy(data + at, &v, sizeof v); }
  void Int32(int at, int32_t v) { std::memcpy(data + at, &v, sizeof v); }
  void Text(int at, const std::string& s) { std::memcpy(data + at, s.data(), s.size()); }
  LPARAM Param() { return reinterpret_cast<LPARAM>(data); }
};

// The exchange id of a symbol as its quote key knows it.
int ExchangeOf(const std::string& symbol) {
  CStockKey* key = nullptr;
  if (!CStockMgr::Get()->CreateStockKey(symbol.c_str(), &key, 1) || key == nullptr) return -1;
  const int exch = key->GetExchID();
  delete key;
  return exch;
}

// The symbol fields of a change of an exchange's symbols: 19 characters each, blank padded.
std::string Fields(const std::vector<std::string>& symbols) {
  std::string out;
  for (const std::string& s : symbols) out += s + std::string(19 - s.size(), ' ');
  return out;
}

// A change of an exchange's symbols (kind 2) under the exchange id.
NoticeRecord SymbolChange(const std::vector<std::string>& symbols, int exch) {
  NoticeRecord r;
  r.Int32(HALP_SYMCHANGE_COUNT, static_cast<int32_t>(symbols.size()));
  r.Text(HALP_SYMCHANGE_SYMBOLS, Fields(symbols));
  r.Int16(HALP_SYMCHANGE_EXCH, static_cast<int16_t>(exch));
  return r;
}

}  // namespace

// The quote notices of a list content: symbol changes gather their texts by exchange key, a
// later notice for a key whose text names list symbols reloads the pane once, a notice of no
// text or of symbols off the list leaves it alone, and the first non-zero notice marks the
// stock manager's data as flowing.
TEST_F(TimeSalesPaneTest, KeyTextNoticesGatherTextsAndReloadOnceForTheListsSymbols) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindDealList, 0);
  ASSERT_TRUE(ts->IsDealList());
  ASSERT_TRUE(ts->HasLockedList());
  Play(2);
  ASSERT_GE(ts->Symbols().size(), 2u);
  const std::string first = ts->Symbols()[0], second = ts->Symbols()[1];
  const int exch = ExchangeOf(first);
  ASSERT_GE(exch, 0);
  const short key = static_cast<short>(exch);
  CStockMgr::Get()->SetDataMode(0);

  NoticeRecord a = SymbolChange({first}, exch);
  EXPECT_NE(ts->SendMessage(WM_HALP_DATANOTIFY, 2, a.Param()), 0);
  EXPECT_EQ(CStockMgr::Get()->GetDataMode(), 1);
  ASSERT_NE(ts->KeyText(key), nullptr);
  EXPECT_STREQ(ts->KeyText(key)->GetString(), Fields({first}).c_str());
  NoticeRecord b = SymbolChange({first, second}, exch);
  EXPECT_NE(ts->SendMessage(WM_HALP_DATANOTIFY, 2, b.Param()), 0);
  EXPECT_STREQ(ts->KeyText(key)->GetString(), (Fields({first}) + " " + Fields({first, second})).c_str());

  struct Case {
    const char* what;
    short key;
    int reloads;
  };
  const short unseen = static_cast<short>(exch + 101), blank = static_cast<short>(exch + 102);
  NoticeRecord add35;
  add35.Int16(0, blank);
  EXPECT_NE(ts->SendMessage(WM_HALP_DATANOTIFY, 35, add35.Param()), 0);
  ASSERT_NE(ts->KeyText(blank), nullptr);
  EXPECT_TRUE(ts->KeyText(blank)->IsEmpty());
  const Case cases[] = {
      {"a text naming two list symbols", key, 1},
      {"a key never seen", unseen, 0},
      {"a key of an empty text", blank, 0},
  };
  for (const Case& c : cases) {
    const int before = ts->ReloadCount();
    NoticeRecord n;
    n.Int16(0, c.key);
    ts->SendMessage(WM_HALP_DATANOTIFY, 36, n.Param());
    EXPECT_EQ(ts->ReloadCount() - before, c.reloads) << c.what;
  }
  // Kind 1: the pane reloads at once while shown, and answers 1.
  const int before = ts->ReloadCount();
  EXPECT_EQ(ts->SendMessage(WM_HALP_DATANOTIFY, 1, 0), 1);
  EXPECT_EQ(ts->ReloadCount() - before, 1);
}

// A group's list reaches a pane that follows a list (not a locked symbol, not a list of type 3):
// the settings take it and the pane reloads on its symbols; the same list again does nothing.
TEST_F(TimeSalesPaneTest, AGroupsListReloadsAPaneThatFollowsItsList) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindDealList, 0);
  VURModeData* md = ts->GetVURSettings();
  ASSERT_NE(md, nullptr);
  ASSERT_GE(ts->Symbols().size(), 2u);
  const std::string pick = ts->Symbols()[1];
  struct Case {
    const char* what;
    int type;
    BOOL locked;
    bool taken;
  };
  const Case cases[] = {
      {"a special list is left alone", LISTID_SPECIAL, FALSE, false},
      {"a locked symbol keeps its list", LISTID_BASEATTR, TRUE, false},
      {"a new list is taken", LISTID_BASEATTR, FALSE, true},
  };
  for (const Case& c : cases) {
    const CListID before = *md->GetListID(TRUE);
    CListID id(c.type, pick.c_str());
    md->SetLockSymbol(c.locked);
    const int reloads = ts->ReloadCount();
    EXPECT_EQ(ts->SendMessage(0x602, reinterpret_cast<WPARAM>(&id), 0), 0);
    EXPECT_EQ(*md->GetListID(TRUE) == (c.taken ? id : before), true) << c.what;
    EXPECT_EQ(ts->ReloadCount() - reloads, c.taken ? 1 : 0) << c.what;
  }
  EXPECT_EQ(ts->Symbols(), std::vector<std::string>{pick});
  md->SetLockSymbol(FALSE);
  const int reloads = ts->ReloadCount();
  CListID same = *md->GetListID(TRUE);
  ts->SendMessage(0x602, reinterpret_cast<WPARAM>(&same), 0);
  EXPECT_EQ(ts->ReloadCount(), reloads) << "the same list again";
}

// A list the settings change to reaches the other panes of the sync group, which take it; a pane
// of another group keeps its own.
TEST_F(TimeSalesPaneTest, AListTakenFromTheSettingsReachesTheSyncGroup) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({5, 5, 5}));
  VURPaneWnd* panes[3];
  for (int i = 0; i < 3; ++i) {
    panes[i] = dynamic_cast<VURPaneWnd*>(Pane(i));
    ASSERT_NE(panes[i], nullptr) << i;
    panes[i]->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindDealList, 0);
    model_.pages[0]->GetActiveTabSet(i)->SetSyncID(i < 2 ? 1 : 2);
  }
  ASSERT_GE(panes[0]->Symbols().size(), 2u);
  const CListID other = *panes[2]->GetVURSettings()->GetListID(TRUE);
  CListID picked(LISTID_BASEATTR, panes[0]->Symbols()[1].c_str());
  AcceptWith<VURModeData>([&](VURModeData& d) { d.SetListID(&picked); });
  panes[0]->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_TRUE(*panes[0]->GetVURSettings()->GetListID(TRUE) == picked);
  EXPECT_TRUE(*panes[1]->GetVURSettings()->GetListID(TRUE) == picked) << "the same group follows";
  EXPECT_EQ(panes[1]->Symbols(), panes[0]->Symbols());
  EXPECT_TRUE(*panes[2]->GetVURSettings()->GetListID(TRUE) == other) << "another group keeps its list";
  // The main frame's list choosers show it as a quote list.
  ASSERT_FALSE(host_page_.listBars.empty());
  EXPECT_EQ(host_page_.listBars.back(), (std::pair<int, CString>{4, picked.ToString()}));
}

// A service notice that a symbol list changed (kind 3, type 4 at byte 72) locks a list content's
// list anew only when the list no longer holds the symbols the pane locked.
TEST_F(TimeSalesPaneTest, AListChangeNoticeReloadsOnlyAChangedList) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindDealList, 0);
  VURModeData* md = ts->GetVURSettings();
  ASSERT_TRUE(md && ts->HasLockedList());
  // Only a list content stored as UIType 0 follows these notices.
  md->SetUIType(0);
  ASSERT_TRUE(ts->IsDealList());
  ASSERT_GE(ts->Symbols().size(), 2u);
  const std::string pick = ts->Symbols()[1];
  const CListID locked = *md->GetListID(TRUE);
  CListID changed(LISTID_BASEATTR, pick.c_str());
  struct Case {
    const char* what;
    WPARAM kind;
    int32_t type;
    bool listChanged;
    int reloads;
  };
  const Case cases[] = {
      {"another notice kind", 2, 4, true, 0},
      {"another record type", 3, 5, true, 0},
      {"the list still holds the symbols", 3, 4, false, 0},
      {"the list changed", 3, 4, true, 1},
  };
  for (const Case& c : cases) {
    CListID id = c.listChanged ? changed : locked;
    md->SetListID(&id);
    NoticeRecord r;
    r.Int32(72, c.type);
    const int before = ts->ReloadCount();
    EXPECT_EQ(ts->SendMessage(0x46e, c.kind, r.Param()), 0) << c.what;
    EXPECT_EQ(ts->ReloadCount() - before, c.reloads) << c.what;
  }
  EXPECT_EQ(ts->Symbols(), std::vector<std::string>{pick});
}

// A reload holds the marquee still while the list is locked anew and leaves it as it found it:
// held by an open menu it stays held, running it runs on.
TEST_F(TimeSalesPaneTest, AReloadLeavesTheMarqueeHeldAsItWas) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindMarquee, 0);
  ASSERT_TRUE(ts->IsMarquee() && ts->GetMarquee());
  for (int hold : {1, 0}) {
    ts->SetContentHold(hold);
    ts->SendMessage(WM_HALP_DATANOTIFY, 1, 0);
    ASSERT_NE(ts->GetMarquee(), nullptr);
    EXPECT_EQ(ts->GetMarquee()->IsBusy(), hold) << hold;
    EXPECT_EQ(ts->GetContentHold(), hold) << hold;
  }
}

// The deal list takes the alerts of its symbols as the market plays: the feed hears them on the
// library's thread and asks the library for its message-data notice, which has the pane move
// them into the rows on the UI thread. A notice of that value while nothing waits, or of another
// value, leaves the rows as they are.
TEST_F(TimeSalesPaneTest, TheDealListTakesTheAlertsOnTheLibrarysNotice) {
  VURPaneWnd* ts = OpenTimeSales();
  ASSERT_NE(ts, nullptr);
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindDealList, 0);
  ASSERT_TRUE(ts->IsDealList());
  ASSERT_FALSE(server_->TSAlertSymbols().empty());
  for (int i = 0; i < 120 && ts->Deals().size() < 2; ++i) Play(5);
  ASSERT_GE(ts->Deals().size(), 2u);
  for (const auto& d : ts->Deals())
    EXPECT_NE(std::find(ts->Symbols().begin(), ts->Symbols().end(), d.symbol), ts->Symbols().end()) << d.symbol;
  const size_t rows = ts->Deals().size();
  for (int16_t value : {int16_t{VURPaneWnd::kAlertsNotice}, int16_t{7}}) {
    int32_t record[16] = {};
    std::memcpy(record, &value, sizeof value);
    EXPECT_EQ(ts->SendMessage(WM_HALP_DATANOTIFY, HALPS_MSGDATA, reinterpret_cast<LPARAM>(record)), 0) << value;
    EXPECT_EQ(ts->Deals().size(), rows) << value;
  }
}
