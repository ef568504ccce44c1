// The user web pane and the quick-report pane on a page: the user key goes as a cookie only to
// the HTML server's own host, the page address is loaded and reloaded by the sheet, and the
// quick-report pane takes its report type, trade-bar link and deal type and names its report.
#include "miratholm/panes/modes/CUserPaneWnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/user/CUserPaneModeData.h"
#include "miratholm/panes/modes/CQuickReportPaneWnd.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "platform/mfc/CCmdUI.h"

namespace {

TEST(UserPaneHeaders, TheUserKeyGoesOnlyToTheHtmlServersHost) {
  const struct {
    const char *url, *server;
    bool cookie;
  } kCases[] = {
      {"http://web.example.com/page?x=1", "web.example.com", true},
      {"https://WEB.example.com:8443/p", "http://web.example.com:8080", true},
      {"http://web.example.com.evil.net/p", "web.example.com", false},
      {"http://evil.net/?web.example.com", "web.example.com", false},
      {"http://web.example.com@evil.net/p", "web.example.com", false},
      {"file:///C:/page.html", "web.example.com", false},
      {"about:blank", "web.example.com", false},
      {"http://web.example.com/p", "", false},
  };
  for (const auto& c : kCases) {
    const CString h = UserPaneRequestHeaders(c.url, c.server, "K123");
    EXPECT_EQ(!h.IsEmpty(), c.cookie) << c.url << " " << c.server;
    if (c.cookie) {
      EXPECT_EQ(std::string(h.GetString()), "Cookie: UserKey=K123\r\n");
    }
  }
  // No key, or one that would break the header, sends nothing.
  EXPECT_TRUE(UserPaneRequestHeaders("http://web.example.com/", "web.example.com", "").IsEmpty());
  EXPECT_TRUE(UserPaneRequestHeaders("http://web.example.com/", "web.example.com", "K\r\nX-Evil: 1").IsEmpty());
}

class UserAndQuickPaneTest : public modepane_test::Fixture {};

TEST_F(UserAndQuickPaneTest, ThePanesTakeTheirSheetsAndKeepThemInThePageFile) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({13, 15}));
  auto* user = dynamic_cast<CUserPaneWnd*>(Pane(0));
  auto* quick = dynamic_cast<CQuickReportPaneWnd*>(Pane(1));
  ASSERT_TRUE(user && quick);
  ASSERT_NE(user->Host(), nullptr);
  EXPECT_EQ(std::string(user->LoadedAddress().GetString()), "about:blank");
  EXPECT_TRUE(user->LoadedHeaders().IsEmpty());
  host_page_.modified = -1;
  AcceptWith<CUserPaneModeData>([](CUserPaneModeData& d) {
    d.SetLinkAddr("about:blank#news");
    d.SetShowScroll(0);
  });
  user->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(std::string(user->LoadedAddress().GetString()), "about:blank#news");
  EXPECT_EQ(host_page_.modified, 2);

  // The quick report: the report's name in the tab; the sheet's type and link are taken.
  CString name;
  name.LoadString(CQuickReportPaneWnd::ReportNameId(0));
  EXPECT_EQ(quick->GetTitle(TRUE), name);
  AcceptWith<CQuickReportModeData>([](CQuickReportModeData& d) {
    d.SetLayout(8);
    d.m_nSyncTradeBar = 1;
    d.m_nMiniTradeDealType = 5;  // the sheet's deal type is not taken
  });
  quick->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  CQuickReportModeData* qd = quick->GetQuickSettings();
  EXPECT_EQ(qd->GetLayout(), 8);
  EXPECT_EQ(qd->m_nSyncTradeBar, 1);
  EXPECT_EQ(qd->m_nMiniTradeDealType, 0);
  name.LoadString(51062);
  EXPECT_EQ(quick->GetTitle(TRUE), name);
  // A linked symbol reaches the report only while the link is on.
  quick->SendMessage(CQuickReportPaneWnd::kMsgLinkedSymbol, reinterpret_cast<WPARAM>("2330.TW"), 0);
  quick->SendMessage(WM_COMMAND, CQuickReportPaneWnd::kCmdSyncTradeBar, 0);
  quick->SendMessage(CQuickReportPaneWnd::kMsgLinkedSymbol, reinterpret_cast<WPARAM>("2330.TW"), 0);
  EXPECT_EQ(quick->LinkedSymbols(), 1);
  EXPECT_EQ(quick->SendMessage(CQuickReportPaneWnd::kMsgLinkedSymbol, reinterpret_cast<WPARAM>("2330.TW"), 0), 1);
  // A report type past the known ones shows the stock orders: the link is taken there too.
  qd->SetLayout(19);
  static_cast<CPaneWnd*>(quick)->OnModeDataChanged(qd);
  EXPECT_EQ(quick->SendMessage(CQuickReportPaneWnd::kMsgLinkedSymbol, reinterpret_cast<WPARAM>("2330.TW"), 0), 1);
  EXPECT_EQ(quick->LinkedSymbols(), 1);
  qd->SetLayout(8);
  static_cast<CPaneWnd*>(quick)->OnModeDataChanged(qd);
  quick->SendMessage(CQuickReportPaneWnd::kMsgDealType, 3, 0);
  EXPECT_EQ(qd->m_nMiniTradeDealType, 3);
  // The pane's own drawing is the background alone: the hosted report paints itself.
  EXPECT_EQ(PaintedPixels(quick, host_.scheme.GetColor(20)), 0);
  KeepShot("modepanes-page3");

  std::unique_ptr<CPageDocData> back = modepane_test::RoundTrip(model_);
  auto* userBack = dynamic_cast<CUserPaneModeData*>(back->pages[0]->GetActiveTabSet(0)->GetModeData(13));
  auto* quickBack = dynamic_cast<CQuickReportModeData*>(back->pages[0]->GetActiveTabSet(1)->GetModeData(15));
  ASSERT_TRUE(userBack && quickBack);
  EXPECT_EQ(std::string(userBack->GetLinkAddr().GetString()), "about:blank#news");
  EXPECT_EQ(userBack->GetShowScroll(), 0);
  EXPECT_EQ(quickBack->GetLayout(), 8);
  EXPECT_EQ(quickBack->m_nMiniTradeDealType, 3);
}


// The page view's command 6113 is off while the pane shows the empty page or the main page.
TEST_F(UserAndQuickPaneTest, TheUserPaneDisablesThePageCommandOnTheEmptyAndMainPages) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({13}));
  auto* user = dynamic_cast<CUserPaneWnd*>(Pane(0));
  ASSERT_TRUE(user);
  struct Probe : CCmdUI {
    BOOL enabled = -1;
    void Enable(BOOL on) override { enabled = on; }
  };
  const struct {
    const char* address;
    BOOL enabled;
  } cases[] = {{"about:blank", FALSE},
               {"http://web.example.com/about:blank", FALSE},
               {"[WEB.MAINPAGE]", FALSE},
               {"x[WEB.MAINPAGE]y", FALSE},
               {"http://web.example.com/page", TRUE},
               {"", TRUE}};
  for (const auto& c : cases) {
    user->GetUserSettings()->SetLinkAddr(c.address);
    Probe ui;
    ui.m_nID = CUserPaneWnd::kCmdPageCommand;
    ui.DoUpdate(user, FALSE);
    EXPECT_EQ(c.enabled, ui.enabled) << c.address;
  }
}

std::vector<UINT> g_userMenu;

// The context menu is menu 9651, its save item on a system page only; none while the page
// rotates its tabs.
TEST_F(UserAndQuickPaneTest, TheUserPanesMenuIsTheResources) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({13}));
  auto* user = dynamic_cast<CUserPaneWnd*>(Pane(0));
  ASSERT_TRUE(user);
  const auto menu = [&] {
    g_userMenu.clear();
    HHOOK watch = ::SetWindowsHookExA(
        WH_CALLWNDPROC,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
          const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
          if (code == HC_ACTION && cwp != nullptr) {
            if (cwp->message == WM_INITMENUPOPUP && g_userMenu.empty()) {
              const HMENU m = reinterpret_cast<HMENU>(cwp->wParam);
              for (int i = 0; i < ::GetMenuItemCount(m); ++i) g_userMenu.push_back(::GetMenuItemID(m, i));
            }
            if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) ::EndMenu();
          }
          return ::CallNextHookEx(nullptr, code, wp, lp);
        },
        nullptr, ::GetCurrentThreadId());
    CRect rc;
    user->GetWindowRect(&rc);
    user->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(user->m_hWnd), MAKELPARAM(rc.left + 5, rc.top + 5));
    ::UnhookWindowsHookEx(watch);
    return g_userMenu;
  };
  EXPECT_EQ(menu(), (std::vector<UINT>{6115}));
  model_.System = TRUE;
  EXPECT_EQ(menu(), (std::vector<UINT>{6115, 6121}));
  model_.Rotate = TRUE;
  EXPECT_TRUE(menu().empty()) << "no menu while the page rotates";
  model_.Rotate = FALSE;
  model_.System = FALSE;
}

int g_hostRefreshes = 0;
WNDPROC g_hostProc = nullptr;

LRESULT CALLBACK HostSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == 0x605) ++g_hostRefreshes;
  return ::CallWindowProcA(g_hostProc, h, m, w, l);
}

// The pane draws nothing of its own: a new colour set repaints its page's host and a refresh
// is the host's; a group change is answered and dropped.
TEST_F(UserAndQuickPaneTest, TheUserPanePassesColoursAndRefreshesToItsHost) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({13}));
  auto* user = dynamic_cast<CUserPaneWnd*>(Pane(0));
  ASSERT_TRUE(user);
  HWND host = ::GetDlgItem(user->m_hWnd, CUserPaneWnd::kHostId);
  ASSERT_NE(host, nullptr);
  ::UpdateWindow(host);
  RECT dirty{};
  ASSERT_FALSE(::GetUpdateRect(host, &dirty, FALSE));
  user->SendMessage(0x604, 0, 0);
  EXPECT_TRUE(::GetUpdateRect(host, &dirty, FALSE)) << "the host repaints in the new colours";
  g_hostRefreshes = 0;
  g_hostProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostSpy)));
  user->SendMessage(0x605, 0, 0);
  EXPECT_EQ(user->SendMessage(0x602, 0, 0), 0);
  ::SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hostProc));
  EXPECT_EQ(g_hostRefreshes, 1);
}

// A hidden pane's page gives up its quote subscriptions; shown again, they stay with the page.
TEST_F(UserAndQuickPaneTest, HidingTheUserPaneDropsItsPagesSubscriptions) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({13}));
  auto* user = dynamic_cast<CUserPaneWnd*>(Pane(0));
  ASSERT_TRUE(user && user->Sink());
  CUserHtmlSink* sink = user->Sink();
  sink->AddSymbols("2330.TW", "");
  sink->AddQuoteList("2330.TW,2317.TW");
  ASSERT_EQ(sink->GetPageSymbolCount(), 1);
  ASSERT_TRUE(sink->HasQuoteList());
  user->OnShowPane(TRUE);
  EXPECT_EQ(sink->GetPageSymbolCount(), 1);
  EXPECT_TRUE(sink->HasQuoteList());
  user->OnShowPane(FALSE);
  EXPECT_EQ(sink->GetPageSymbolCount(), 0);
  EXPECT_FALSE(sink->HasQuoteList());
  EXPECT_TRUE(sink->AddSymbols("2330.TW", "")) << "the page may subscribe again";
}

int g_menuOpens = 0;

// A right click in the page reaches the page once: the framework's walk hands it to the page's
// window (the pane's child) before the pane, which opens its menu for it; the pane hands nothing
// on to the page again, which would open the menu a second time.
TEST_F(UserAndQuickPaneTest, ARightClickInThePageOpensThePanesMenuOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({13}));
  auto* user = dynamic_cast<CUserPaneWnd*>(Pane(0));
  ASSERT_TRUE(user && user->Sink());
  HWND host = ::GetDlgItem(user->m_hWnd, CUserPaneWnd::kHostId);
  ASSERT_NE(host, nullptr);
  HHOOK watch = ::SetWindowsHookExA(
      WH_CALLWNDPROC,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code == HC_ACTION && cwp != nullptr) {
          if (cwp->message == WM_INITMENUPOPUP) ++g_menuOpens;
          if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) ::EndMenu();
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
      },
      nullptr, ::GetCurrentThreadId());
  CRect rc;
  user->GetWindowRect(&rc);
  MSG click{};
  click.hwnd = host;
  click.message = WM_CONTEXTMENU;
  click.wParam = reinterpret_cast<WPARAM>(host);
  click.lParam = MAKELPARAM(rc.left + 5, rc.top + 5);
  g_menuOpens = 0;
  EXPECT_TRUE(CWnd::WalkPreTranslateTree(user->m_hWnd, &click));
  EXPECT_EQ(g_menuOpens, 1);
  g_menuOpens = 0;
  EXPECT_FALSE(user->PreTranslateMessage(&click));
  EXPECT_EQ(g_menuOpens, 0) << "the pane leaves the page's messages to the page";
  ::UnhookWindowsHookEx(watch);
}

}  // namespace
