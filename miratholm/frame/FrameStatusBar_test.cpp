// The main frame's status bar and its tabs: the connection state and the clock (the server's
// time once known), the periodic tips and messages, the push pane, the desktops' and pages' tabs
// and their titles and tool tips, and the command that hides the bar.
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/frame/MainFrameFixture_test.h"

namespace {

// The login and quote panes follow the connection modules' states: enabled with the connected
// tool tip, disabled with the lost one; connecting keeps the login pane as it was and sets the
// quote pane's light going round (one timer however often it is told).
TEST_F(MainFrameTest, StatusBarShowsConnectionStateAndClock) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CMainStatusBar* bar = frame->GetMainStatusBar();
  auto pane = [&](UINT id) { return bar->FindPane(id); };
  auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(s.GetString());
  };
  ASSERT_NE(pane(kIdStatusLogin), nullptr);
  ASSERT_NE(pane(kIdStatusQuote), nullptr);
  // Panes in their order: tabs, message, note, login, quote, clock.
  EXPECT_LT(bar->CommandToIndex(0), bar->CommandToIndex(kIdStatusLogin));
  EXPECT_EQ(bar->CommandToIndex(kIdStatusLogin) + 1, bar->CommandToIndex(kIdStatusQuote));
  EXPECT_EQ(bar->CommandToIndex(kIdStatusQuote) + 1, bar->CommandToIndex(kIdStatusClock));
  EXPECT_EQ(std::string(pane(kIdStatusLogin)->GetText()), text(38248));
  EXPECT_EQ(std::string(pane(kIdStatusQuote)->GetText()), text(38249));
  EXPECT_TRUE(pane(kIdStatusLogin)->IsEnabled()) << "the frame came with the login connected";
  EXPECT_FALSE(pane(kIdStatusQuote)->IsEnabled());
  const HICON lost = bar->GetPaneIcon(kIdStatusQuote);
  ASSERT_NE(lost, nullptr);
  const struct {
    int state;
    bool login, quote, animating;
    UINT loginTip, quoteTip;
  } cases[] = {{1, true, false, false, 43781, 43779}, {0, false, false, false, 43782, 43779},
               {4, false, true, true, 43782, 43780},  {4, false, true, true, 43782, 43780},
               {3, false, true, false, 43782, 43778}, {2, true, true, false, 43781, 43778},
               {5, true, false, false, 43781, 43779}, {4, true, true, true, 43781, 43780},
               {9, true, false, false, 43781, 43779}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    bar->SetConnectionState(c.state);
    EXPECT_EQ(bar->GetConnectionState(), c.state);
    EXPECT_EQ(pane(kIdStatusLogin)->IsEnabled() != FALSE, c.login);
    EXPECT_EQ(pane(kIdStatusQuote)->IsEnabled() != FALSE, c.quote);
    EXPECT_EQ(std::string(pane(kIdStatusLogin)->GetTooltip()), text(c.loginTip));
    EXPECT_EQ(std::string(pane(kIdStatusQuote)->GetTooltip()), text(c.quoteTip));
    EXPECT_EQ(bar->IsAnimating() != FALSE, c.animating);
    if (c.state == 3) {
      EXPECT_NE(bar->GetPaneIcon(kIdStatusQuote), lost) << "the connected light";
    }
    if (!c.quote) {
      EXPECT_EQ(bar->GetPaneIcon(kIdStatusQuote), lost);
    }
    if (c.animating) {
      // The light goes round four pictures, one a tick (the first tick shows the first again).
      std::set<HICON> seen;
      for (int tick = 0; tick < 5; ++tick) {
        seen.insert(bar->GetPaneIcon(kIdStatusQuote));
        bar->SendMessage(WM_TIMER, 2, 0);
      }
      EXPECT_EQ(seen.size(), 4u);
      EXPECT_EQ(seen.count(lost), 0u);
    } else {
      EXPECT_EQ(bar->GetAnimationFrame(), 0);
    }
  }
  // Hovering a connection pane shows its tool tip.
  const CRect rc = pane(kIdStatusQuote)->GetRect();
  TOOLINFOA ti = {};
  EXPECT_EQ(bar->OnToolHitTest(rc.CenterPoint(), &ti), static_cast<INT_PTR>(kIdStatusQuote));
  EXPECT_EQ(std::string(ti.lpszText), text(43779));
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 11;
  tm.tm_mday = 19;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_sec = 7;
  tm.tm_isdst = -1;
  bar->SetClock(std::mktime(&tm));
  EXPECT_EQ(std::string(bar->GetClockText()), " 09:05:07 ");
  // The bar's own once-a-second step reads the frame's clock: the pane runs before any login
  // or server time moves the frame.
  const std::time_t start = std::mktime(&tm);
  std::time_t now = start + 3;
  frame->SetClockSource([&now] { return now; });
  bar->SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(std::string(bar->GetClockText()), " 09:05:10 ");
  now += 2;
  bar->SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(std::string(bar->GetClockText()), " 09:05:12 ");
}

// The periodic tip takes the message pane when due and stands against the idle text; another
// message ends it early (the next one a fifth of the period later, at least 10 s), its own time
// ends it with the next a whole period later. Without a text nothing shows and the tip stays due.
TEST_F(MainFrameTest, StatusBarTipComesPeriodicallyAndGivesWayToMessages) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CMainStatusBar* bar = frame->GetMainStatusBar();
  CString tip, idle;
  tip.LoadString(43784);
  idle.LoadString(57345);
  ASSERT_FALSE(tip.IsEmpty());
  const int message = bar->CommandToIndex(0);
  const std::time_t due = bar->GetNextTipTime();
  EXPECT_GE(due, std::time(nullptr) + 299) << "the first tip comes a period after the start";
  bar->CheckTip(due - 1);
  EXPECT_FALSE(bar->IsTipShowing());
  bar->CheckTip(due);
  ASSERT_TRUE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetNextTipTime(), due + 300);
  usertest::Pump();
  EXPECT_EQ(bar->GetPaneText(message), tip);
  // The framework's idle text or nothing leaves it standing; a prompt ends it.
  bar->SetWindowText(idle);
  bar->SetWindowText("");
  EXPECT_TRUE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetPaneText(message), tip);
  std::time_t before = std::time(nullptr);
  bar->SetWindowText("Open a page");
  EXPECT_FALSE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetPaneText(message), CString("Open a page"));
  EXPECT_GE(bar->GetNextTipTime(), before + 60);
  EXPECT_LE(bar->GetNextTipTime(), std::time(nullptr) + 60);
  // A tip due while one shows puts the next off; the tip's own time ends it.
  bar->CheckTip(bar->GetNextTipTime());
  ASSERT_TRUE(bar->IsTipShowing());
  const std::time_t showing = bar->GetNextTipTime();
  bar->CheckTip(showing);
  EXPECT_EQ(bar->GetNextTipTime(), showing + 60);
  before = std::time(nullptr);
  bar->SendMessage(WM_USER + 999, 1, 0);
  EXPECT_FALSE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetPaneText(message), idle);
  EXPECT_GE(bar->GetNextTipTime(), before + 300);
  // No text: nothing, and still due for the first second with one.
  bar->SetTipStringId(0);
  const std::time_t next = bar->GetNextTipTime();
  bar->CheckTip(next + 5);
  EXPECT_FALSE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetNextTipTime(), next);
  bar->SetTipStringId(43784);
  bar->CheckTip(next + 6);
  EXPECT_TRUE(bar->IsTipShowing());
  // A system command of the frame ends it.
  frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(bar->IsTipShowing());
  frame->DestroyWindow();
  usertest::Pump();
}

// When a tip comes up, the paint that follows draws the message pane alone (into a buffer over
// it): the rest of the bar stays as it was drawn. Any other paint draws the whole bar.
TEST_F(MainFrameTest, StatusBarTipPaintsTheMessagePaneAlone) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  // A clock that stands still: no other pane changes meanwhile.
  frame->SetClockSource([] { return static_cast<std::time_t>(1700000000); });
  frame->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
  usertest::Pump();
  CMainStatusBar* bar = frame->GetMainStatusBar();
  bar->UpdateWindow();
  const CRect login = bar->FindPane(kIdStatusLogin)->GetRect();
  const CRect message = bar->GetPane(bar->CommandToIndex(0))->GetRect();
  ASSERT_FALSE(login.IsRectEmpty());
  ASSERT_FALSE(message.IsRectEmpty());
  constexpr COLORREF kMark = RGB(1, 2, 3);
  {
    CClientDC dc(bar);
    dc.FillSolidRect(login, kMark);
    dc.FillSolidRect(message, kMark);
  }
  bar->CheckTip(bar->GetNextTipTime());
  ASSERT_TRUE(bar->IsTipShowing());
  usertest::Pump();
  EXPECT_FALSE(bar->IsTipRepaintPending());
  {
    CClientDC dc(bar);
    EXPECT_EQ(dc.GetPixel(login.CenterPoint().x, login.CenterPoint().y), kMark) << "the other panes are left as they were";
    EXPECT_NE(dc.GetPixel(message.right - 2, message.top + 1), kMark) << "the message pane is drawn anew";
    CString tip;
    tip.LoadString(43784);
    EXPECT_EQ(bar->GetPaneText(bar->CommandToIndex(0)), tip);
    bar->Invalidate(FALSE);
    bar->UpdateWindow();
    EXPECT_NE(dc.GetPixel(login.CenterPoint().x, login.CenterPoint().y), kMark);
  }
  frame->DestroyWindow();
  usertest::Pump();
}

// The push pane comes after the quote pane: no connection (poor connection said), some or all
// connected; a connection listed twice shows once in the tool tip but counts twice.
TEST_F(MainFrameTest, StatusBarPushPaneSumsUpThePushConnections) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CMainStatusBar* bar = frame->GetMainStatusBar();
  CString tip = "kept";
  int state = -1;
  bar->UpdatePushConnPane(nullptr, &tip, &state);
  EXPECT_EQ(state, -1) << "without the pane nothing is told";
  ASSERT_TRUE(bar->AddPushConnPane());
  EXPECT_EQ(bar->CommandToIndex(kIdStatusQuote) + 1, bar->CommandToIndex(kIdStatusPush));
  CXTPStatusBarPane* pane = bar->FindPane(kIdStatusPush);
  ASSERT_NE(pane, nullptr);
  auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(s.GetString());
  };
  const CPushConnInfo up{"RT", "10.0.0.1", 7000, TRUE}, down{"RT", "10.0.0.1", 7000, FALSE}, other{"Order", "10.0.0.2", 7001, FALSE};
  const struct {
    std::vector<CPushConnInfo> conns;
    int state;
    bool enabled;
    std::string tip;
  } cases[] = {
      {{}, 0, false, text(37173) + ": " + text(37377)},
      {{down, other}, 2, false, text(37173) + ":RT[10.0.0.1:7000]-" + text(38992) + " Order[10.0.0.2:7001]-" + text(38992) + " "},
      {{up, down}, 2, true, text(37173) + ":RT[10.0.0.1:7000]-" + text(38993) + " "},
      {{up, up}, 1, true, text(37173) + ":RT[10.0.0.1:7000]-" + text(38993) + " "},
  };
  std::set<HICON> lights;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    bar->UpdatePushConnPane(&c.conns, &tip, &state);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(pane->IsEnabled() != FALSE, c.enabled);
    EXPECT_EQ(std::string(tip), c.tip);
    EXPECT_EQ(std::string(pane->GetTooltip()), c.tip);
    lights.insert(bar->GetPaneIcon(kIdStatusPush));
  }
  EXPECT_EQ(lights.size(), 3u) << "off, some and all have lights of their own";
  frame->DestroyWindow();
  usertest::Pump();
}

// The session window hands each frame the server's time; before the quote service gave one (0)
// the clock shows the machine's time.
TEST_F(MainFrameTest, TheClockShowsTheServersTimeOnceItIsKnown) {
  const auto at = [](int h, int m, int s) {
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 19;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  };
  const auto text = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, " %H:%M:%S ", &tm);
    return std::string(buf);
  };
  auto server = std::make_shared<std::time_t>(0);
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  init.clock = [server] { return *server; };
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  CMainStatusBar* bar = frame->GetMainStatusBar();
  const std::string before = text(std::time(nullptr));
  frame->UpdateIdleUI(FALSE);
  const std::string shown = bar->GetClockText().GetString();
  EXPECT_TRUE(shown == before || shown == text(std::time(nullptr))) << shown;
  for (std::time_t t : {at(13, 29, 58), at(0, 0, 1), at(23, 59, 59)}) {
    *server = t;
    frame->UpdateIdleUI(FALSE);
    EXPECT_EQ(std::string(bar->GetClockText()), text(t));
    EXPECT_EQ(frame->GetClockTime(), t);
  }
  // The idle command update of the pane takes the same time.
  *server = at(9, 5, 7);
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_EQ(std::string(bar->GetClockText()), " 09:05:07 ");
  frame->DestroyWindow();
  usertest::Pump();
}

// The pointer resting on the desktop tabs or the clock brings up the frame's tool tips: the
// tabs' text and the server's date and time; the connection panes keep their own.
TEST_F(MainFrameTest, TheDesktopTabsAndTheClockShowTheFramesToolTips) {
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 1;
  tm.tm_mday = 3;
  tm.tm_hour = 4;
  tm.tm_min = 5;
  tm.tm_sec = 6;
  tm.tm_isdst = -1;
  const std::time_t server = std::mktime(&tm);
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  init.clock = [server] { return server; };
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  CMainStatusBar* bar = frame->GetMainStatusBar();
  frame->RecalcLayout();
  usertest::Pump();
  auto load = [](UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(s.GetString());
  };
  CString when;
  when.Format(load(43777).c_str(), 2026, 2, 3, 4, 5, 6);
  ASSERT_FALSE(load(43770).empty());
  // The tip the pointer at the centre of a pane brings up.
  auto tipAt = [&](const CRect& r) {
    MSG m{bar->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y), 0, {}};
    bar->PreTranslateMessage(&m);
    CToolTipCtrl* t = AfxGetThreadToolTip();
    if (t == nullptr) return std::string("<no tip>");
    t->SendMessage(WM_TIMER, TOOLTIP_TIMER_SHOW);
    char buf[128] = {};
    ::GetWindowTextA(t->m_hWnd, buf, sizeof buf);
    return ::IsWindowVisible(t->m_hWnd) ? std::string(buf) : std::string("<hidden>");
  };
  const CRect tabs = bar->GetPane(bar->CommandToIndex(kIdStatusDesktopTabs))->GetRect();
  const CRect clock = bar->GetPane(bar->CommandToIndex(kIdStatusClock))->GetRect();
  const CRect login = bar->GetPane(bar->CommandToIndex(kIdStatusLogin))->GetRect();
  ASSERT_FALSE(tabs.IsRectEmpty());
  ASSERT_FALSE(clock.IsRectEmpty());
  EXPECT_EQ(tipAt(clock), std::string(when.GetString()));
  EXPECT_EQ(tipAt(tabs), load(43770));
  EXPECT_EQ(tipAt(login), load(43781));
  EXPECT_EQ(tipAt(clock), std::string(when.GetString()));
  // The wide form is answered alike, cut to its buffer; other tools are not the frame's.
  NMTTDISPINFOW wide = {};
  wide.hdr.hwndFrom = frame->m_hWnd;
  wide.hdr.idFrom = reinterpret_cast<UINT_PTR>(bar->GetDesktopTabs().m_hWnd);
  wide.hdr.code = TTN_NEEDTEXTW;
  wide.uFlags = TTF_IDISHWND;
  EXPECT_EQ(frame->SendMessage(WM_NOTIFY, wide.hdr.idFrom, reinterpret_cast<LPARAM>(&wide)), 0);
  EXPECT_NE(wide.szText[0], 0);
  EXPECT_EQ(wide.szText[79], 0);
  // A text of 80 characters or more keeps its first 79, in either form.
  const CString longText(CString('x', 100));
  NMTTDISPINFOW longWide = {};
  longWide.hdr.code = TTN_NEEDTEXTW;
  CMainFrame::CopyToolTipText(&longWide.hdr, longText);
  NMTTDISPINFOA longNarrow = {};
  longNarrow.hdr.code = TTN_NEEDTEXTA;
  CMainFrame::CopyToolTipText(&longNarrow.hdr, longText);
  for (int i = 0; i < 79; ++i) {
    EXPECT_EQ(longWide.szText[i], L'x') << i;
    EXPECT_EQ(longNarrow.szText[i], 'x') << i;
  }
  EXPECT_EQ(longWide.szText[79], 0);
  EXPECT_EQ(longNarrow.szText[79], 0);
  NMTTDISPINFOA other = {};
  other.hdr.hwndFrom = frame->m_hWnd;
  other.hdr.idFrom = kIdStatusQuote;
  other.hdr.code = TTN_NEEDTEXTA;
  frame->SendMessage(WM_NOTIFY, other.hdr.idFrom, reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(other.szText[0], 0);
  EXPECT_EQ(frame->GetStatusToolTipText(kIdStatusQuote), "");
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, StatusBarCommandHidesAndShowsTheBar) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdToggleStatusBar, 0);
  EXPECT_FALSE(frame->GetMainStatusBar()->IsWindowVisible());
  frame->SendMessage(WM_COMMAND, kCmdToggleStatusBar, 0);
  EXPECT_TRUE(frame->GetMainStatusBar()->IsWindowVisible());
}

TEST_F(MainFrameTest, StatusBarTabsShowTheDesktopsAndAClickSwitches) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  frame->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
  usertest::Pump();
  CMainStatusBar* bar = frame->GetMainStatusBar();
  CDesktopTabCtrl& tabs = bar->GetDesktopTabs();
  ASSERT_EQ(tabs.GetItemCount(), 3);
  // The tabs' faces are the trade library's button colours.
  EXPECT_EQ(tabs.GetPaintManager()->m_clrButtonNormal, CLombButtonTheme::clrBack2);
  EXPECT_EQ(tabs.GetPaintManager()->m_clrButtonPressed, CLombButtonTheme::clrBackPushed2);
  EXPECT_EQ(tabs.GetPaintManager()->m_clrButtonHighlighted, CLombButtonTheme::clrBackHilite2);
  EXPECT_EQ(tabs.GetPaintManager()->m_clrButtonSelected, CLombButtonTheme::clrChecked2);
  struct Tab {
    int id;
    int kind;
  };
  const Tab expected[] = {{0, 1}, {1, 1}, {3, 3}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tabs.GetTabDesktopId(i), expected[i].id) << i;
    EXPECT_EQ(bar->GetDesktopKind(expected[i].id), expected[i].kind) << i;
  }
  EXPECT_EQ(bar->GetDesktopKind(2), 0);
  EXPECT_EQ(tabs.FindTradeDesktopId(), 3);
  EXPECT_EQ(tabs.CalcWidth(), tabs.GetItem(2)->GetRect().right - tabs.GetItem(0)->GetRect().left + 9);
  // The shown page desktop's tab carries its document's title.
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), std::string(frame->GetCurrentDoc()->GetTitle()).substr(0, 16));
  EXPECT_EQ(std::string(tabs.GetItem(1)->GetCaption()), " 2 ");

  // A click on the second tab shows desktop 1, one on the trade tab the trade desktop; a tab
  // that does not exist changes nothing.
  auto click = [&](int index) {
    CRect r = tabs.GetItem(index)->GetRect();
    CPoint p = r.CenterPoint();
    tabs.ClientToScreen(&p);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, 1000u + 100u * (DWORD)index);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, 1010u + 100u * (DWORD)index);
    usertest::Pump();
  };
  click(1);
  EXPECT_EQ(frame->GetActiveDesktopID(), 1);
  EXPECT_EQ(bar->GetSelectedDesktopId(), 1);
  click(2);
  EXPECT_EQ(frame->GetActiveDesktopID(), 3);
  EXPECT_EQ(bar->GetSelectedDesktopId(), 3);
  bar->SelectDesktopTab(5);  // no such tab
  EXPECT_EQ(bar->GetSelectedDesktopId(), 3);
  // A tab without a desktop says so through the program's message box and stays unselected.
  struct Boxes : ICommonHost {
    std::vector<std::string> texts;
    int AppMessageBoxText(CWnd*, LPCSTR text, UINT) override {
      texts.emplace_back(text);
      return IDOK;
    }
  } boxes;
  SetCommonHost(&boxes);
  tabs.InsertDesktopTab(0, "none", 9, 0);
  tabs.Reposition();
  click(0);
  SetCommonHost(nullptr);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{ACP("本系統暫不提供此功能")});
  EXPECT_EQ(bar->GetSelectedDesktopId(), 3);
  tabs.RemoveDesktopTab(9);
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  EXPECT_EQ(bar->GetSelectedDesktopId(), 0);
  frame->DestroyWindow();
  usertest::Pump();
}

// A page desktop that still shows its first document is titled after the home page it will
// open, when that page has a title; the shown desktop keeps its page's title.
TEST_F(MainFrameTest, DesktopTabsOfUnshownDesktopsTakeTheirHomePagesTitles) {
  const std::string longTitle = ACP("一個標題長過十六個位元組的首頁");
  const struct {
    std::string entry;
    std::string caption;
  } cases[] = {
      {ACP("自選股@http://127.0.0.1/mine"), ACP("自選股")},
      {longTitle + "@http://127.0.0.1/long", ""},  // shortened to the tab's limit
      {"http://127.0.0.1/untitled", " 2 "},         // no title: the numbered caption stays
      {ACP("遺失@page://missing.goxp"), " 2 "},     // a page file that is gone: the start page
  };
  for (const auto& c : cases) {
    GetSysParam().SetHomePageType(1, 2);
    GetSysParam().SetHomePageUrl(1, c.entry.c_str());
    CMainFrame* frame = Make("");
    ASSERT_NE(frame, nullptr) << c.entry;
    CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
    const std::string caption = tabs.GetItem(1)->GetCaption().GetString();
    if (c.caption.empty()) {
      // Twelve bytes of the title (six characters) and "...".
      EXPECT_EQ(caption, longTitle.substr(0, 12) + "...") << c.entry;
    } else {
      EXPECT_EQ(caption, c.caption) << c.entry;
    }
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0' && &c == &cases[0]) {
      frame->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOZORDER);
      usertest::Pump();
      EXPECT_TRUE(DisplayScreenshot(frame->m_hWnd, (std::string(keep) + "/desktop_tab_title.png").c_str()));
    }
    EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), std::string(frame->GetCurrentDoc()->GetTitle()).substr(0, 16));
    frame->DestroyWindow();
    usertest::Pump();
  }
  // The shown desktop has its page: a title of its home page does not replace that page's.
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
  const std::string shown = tabs.GetItem(0)->GetCaption().GetString();
  GetSysParam().SetHomePageType(0, 2);
  GetSysParam().SetHomePageUrl(0, ACP("首頁@http://127.0.0.1/zero"));
  frame->UpdateDesktopTabTitles();
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), shown);
  EXPECT_NE(shown, ACP("首頁"));
  frame->DestroyWindow();
  usertest::Pump();
  for (int id : {0, 1}) {
    GetSysParam().SetHomePageType(id, 0);
    GetSysParam().SetHomePageUrl(id, "");
  }
}

// A page the delivered configuration names with a title shows that title in its desktop's tab,
// not its file's name: the start page opens before the login that brings the configuration, and
// takes its title then; a page opened later has it at once.
TEST_F(MainFrameTest, PageTabsShowThePagesConfiguredTitles) {
  CMainFrame* frame = Make(std::string());
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  ASSERT_NE(frame->GetCurrentDoc(), nullptr);
  ASSERT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kDefaultPageUrl);
  CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
  // Before any configuration is known the start page is titled by its file's name (earlier tests
  // of this program may have left titles in the process's configuration).
  frame->GetCurrentDoc()->SetTitle("TWQuote");
  // The login brings the configuration: the menus and titles are read from it again.
  frame->SetUserConfiguration(DemoConfig(), CMenuAuthority());
  frame->ApplyDeliveredConfiguration();
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetTitle()), ACP("大盤報價"));
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), ACP("大盤報價"));
  CString chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(chart, 0));
  usertest::Pump();
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), ACP("K線"));
  frame->DestroyWindow();
  usertest::Pump();
  CMainFrame::RememberDeliveredConfiguration("");
}

// A new login may bring other home pages: the page desktops not yet shown take their titles then,
// and only then (not while the login lasts, not at its end).
TEST_F(MainFrameTest, ANewLoginRetitlesTheDesktopTabs) {
  GetSysParam().SetHomePageType(1, 2);
  GetSysParam().SetHomePageUrl(1, ACP("自選股@http://127.0.0.1/mine"));
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
  const struct {
    const char* entry;
    BOOL loggedIn;
    std::string caption;
  } steps[] = {
      {"A@http://127.0.0.1/a", TRUE, "A"},    // logged in
      {"B@http://127.0.0.1/b", TRUE, "A"},    // still the same login
      {"C@http://127.0.0.1/c", FALSE, "A"},   // the login ended
      {"D@http://127.0.0.1/d", FALSE, "A"},
      {"E@http://127.0.0.1/e", TRUE, "E"},    // a new login
      {"http://127.0.0.1/untitled", FALSE, "E"},
      {"http://127.0.0.1/untitled", TRUE, "E"},  // an untitled page leaves the caption
  };
  for (const auto& s : steps) {
    GetSysParam().SetHomePageUrl(1, s.entry);
    frame->FollowLoginState(s.loggedIn);
    EXPECT_EQ(std::string(tabs.GetItem(1)->GetCaption()), s.caption) << s.entry << " " << s.loggedIn;
  }
  // The shown desktop keeps its page's title.
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), std::string(frame->GetCurrentDoc()->GetTitle()).substr(0, 16));
  frame->DestroyWindow();
  usertest::Pump();
  GetSysParam().SetHomePageType(1, 0);
  GetSysParam().SetHomePageUrl(1, "");
}

}  // namespace
