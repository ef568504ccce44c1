// The frame's smaller commands through a real main frame with the demo user's delivered menus:
// what each hands the session window, which dialog it opens, which desktop it shows, and what an
// item of the delivered menus says when its command cannot run; the menu bar's items that follow
// the trade service and the run mode.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CListComboPair.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/DemoLogin_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/RecentList.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"
#include "miratholm/docview/CgoxDoc.h"
#include "platform/win32/tempdir_testutil.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "sim/login/LoginServer.h"
#include "miratholm/layout/PaneModeTestGuard.h"

namespace {

using panemodetest::PaneMode;

// What the session window is sent or posted, in order.
std::vector<std::string> g_session;
HWND g_newFrameFrom = nullptr;
LRESULT CALLBACK SessionSpyProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) g_session.push_back(std::to_string(LOWORD(w)));
  if (m == kMsgFrameToSessionViewState) g_session.push_back("view:" + std::to_string(w));
  if (m == kMsgFrameToSessionNewFrame) {
    g_session.push_back("frame:" + std::to_string(w));
    g_newFrameFrom = reinterpret_cast<HWND>(l);
  }
  return ::DefWindowProcA(h, m, w, l);
}

// Every dialog that opens is recorded by its caption and cancelled.
class DialogUser {
 public:
  DialogUser() {
    s_self = this;
    m_hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, ::GetCurrentThreadId());
  }
  ~DialogUser() {
    ::UnhookWindowsHookEx(m_hook);
    s_self = nullptr;
  }
  DialogUser(const DialogUser&) = delete;
  DialogUser& operator=(const DialogUser&) = delete;
  std::vector<std::string> opened;

 private:
  static LRESULT CALLBACK AfterInit(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
    if (code >= 0 && s_self != nullptr && m->message == WM_INITDIALOG) {
      char caption[128] = {};
      ::GetWindowTextA(m->hwnd, caption, sizeof caption);
      s_self->opened.emplace_back(caption);
      ::PostMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return ::CallNextHookEx(s_self != nullptr ? s_self->m_hook : nullptr, code, wp, lp);
  }
  static inline DialogUser* s_self = nullptr;
  HHOOK m_hook = nullptr;
};

// The application's side: the run mode, the answers to questions and the outside browser.
struct CommandsHost : ICommonHost {
  int runMode = 0;
  BOOL hasApp = FALSE;
  int answer = IDNO;
  std::vector<UINT> asked;
  std::vector<std::string> browsed;
  BOOL HasApp() override { return hasApp; }
  int GetRunMode() override { return runMode; }
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    asked.push_back(nId);
    return answer;
  }
  BOOL OpenUrlInExplorer(const CString& url, const CString&, const CString&, const CString&) override {
    browsed.emplace_back(url);
    return TRUE;
  }
};

class FrameCommandsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    SetCommonHost(&host_);
    folder_ = gox::test::MakeTempDir("frame_commands");
    GetSysParam().Load(folder_.c_str());
    WNDCLASSA wc{};
    wc.lpfnWndProc = SessionSpyProc;
    wc.lpszClassName = "FrameCommandsSessionSpy";
    ::RegisterClassA(&wc);
    session_ = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(session_, nullptr);
    ASSERT_TRUE(stockWnd_.CreateEx(0, nullptr, "stocks", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->DestroyWindow();
    usertest::Pump();
    if (quotes_) HalpFini();
    DropStockMgr();
    if (login_) {
      VornFini();
      login_->Stop();
      login_.reset();
      ::DestroyWindow(notify_);
    }
    stockWnd_.DestroyWindow();
    ::DestroyWindow(session_);
    GetSysParam().ResetToDefaults();
    ::unsetenv("GOX_OPEN_COMMAND");
    SetCommonHost(nullptr);
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  void MakeFrame() {
    CMainFrameInit init;
    init.frameIndex = 5;
    init.userConfigXml = DemoConfig();
    init.connectionState = 2;
    init.sessionWnd = session_;
    HWND h = CreateMiratMainFrame(init);
    ASSERT_NE(h, nullptr);
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
    usertest::Pump();
  }
  void MakeStockMgr() {
    stocks_ = new CStockMgr;
    stocks_->SetUserFolder(folder_.c_str());
    ASSERT_TRUE(stocks_->CreateWnd(stockWnd_.m_hWnd) && stocks_->Init());
    g_pStockMgr = stocks_;
  }
  // The stock manager on a quote library that knows the symbols (no history, no deals).
  void StartQuotes(std::initializer_list<const char*> symbols) {
    for (const char* id : symbols) src_.AddSymbol(id, id, QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    MakeStockMgr();
    HalpSInit(stocks_->GetSafeHwnd(), 1, "", "", 0);
    quotes_ = true;
    usertest::Pump();
  }
  void DropStockMgr() {
    g_pStockMgr = nullptr;
    if (stocks_ == nullptr) return;
    stocks_->Term();
    delete stocks_;
    stocks_ = nullptr;
  }
  // The demo user logs in at the simulated login server.
  void LogIn() {
    sim::LoginServerConfig config;
    config.hashIterations = 1000;
    login_ = std::make_unique<sim::LoginServer>(config);
    ASSERT_TRUE(login_->Start());
    notify_ = ::CreateWindowExA(0, "STATIC", "vorn", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(VornLogin(notify_, "demo", "demo1234", login_->Host().c_str(), "vornsvr", "", ""));
    ASSERT_TRUE(PumpUntil([] { return VornIsLogin() != FALSE; }));
  }
  // The id of the delivered menus' item with that text.
  UINT ItemId(const char* text) {
    CCmdIdPool& pool = frame_->GetFunctionMenus().FunctionPool();
    for (UINT id = pool.First(); id < pool.Limit(); ++id)
      if (const CCmdIdPool::Entry* e = pool.Find(id); e != nullptr && e->caption == ACP(text)) return id;
    ADD_FAILURE() << "no item " << text;
    return 0;
  }
  // The desktop's opener becomes a script that adds each address it is given to a file; the
  // addresses it got so far (what a page or command handed the outside browser).
  void InstallOpener() {
    opened_ = folder_ + "/opened.txt";
    const std::string opener = folder_ + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\necho \"$@\" >> '" << opened_ << "'\n";
    ::chmod(opener.c_str(), 0755);
    ::setenv("GOX_OPEN_COMMAND", opener.c_str(), 1);
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> lines;
    std::ifstream in(opened_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Waits until the opener was given n addresses in all.
  std::vector<std::string> OpenedWhenThereAre(size_t n) {
    EXPECT_TRUE(PumpUntil([&] { return Opened().size() >= n; })) << n;
    return Opened();
  }
  std::string StatusMessage() {
    CMainStatusBar* status = frame_->GetMainStatusBar();
    return std::string(status->GetPaneText(status->CommandToIndex(0)));
  }
  FrameSchemeHost paint_;
  CommandsHost host_;
  std::string folder_;
  HWND session_ = nullptr;
  CWnd stockWnd_;
  CStockMgr* stocks_ = nullptr;
  CHalpTestSource src_;
  bool quotes_ = false;
  std::unique_ptr<sim::LoginServer> login_;
  std::string opened_;
  HWND notify_ = nullptr;
  CMainFrame* frame_ = nullptr;
};

TEST_F(FrameCommandsTest, EachCommandReachesTheSessionOrOpensItsDialog) {
  MakeStockMgr();
  MakeFrame();
  // The login server's library opens its windows (calls 6-11) through the session window.
  VornSetNotify(session_);
  struct Case {
    UINT command;
    std::vector<std::string> session;
    std::vector<std::string> dialogs;
  };
  const Case loggedOut[] = {
      {kCmdFuturesPasswordPage, {}, {}},  // only while logged in
      {kCmdLoginServerCall21, {}, {}},
      {kCmdLogout, {"1941"}, {}},  // nobody is in: the session window logs in again
      {kCmdMiniWindow, {"view:1"}, {}},
      {kCmdHideAllWindows, {"view:2"}, {}},
      {kCmdNewFrame1, {"frame:1"}, {}},
      {kCmdNewFrame2, {"frame:2"}, {}},
      {kCmdFunctionKeyList, {}, {ACP("頁碼一覽表")}},
      {kCmdPageNumbers, {}, {ACP("頁碼設定")}},
      {kCmdSymbolListEditor, {}, {ACP("編輯自選股")}},
      {kCmdTitleListEditor, {}, {ACP("欄位設定")}},
  };
  const Case loggedIn[] = {
      {kCmdFuturesPasswordPage, {"1936"}, {}},
      {kCmdLogout, {"1941"}, {}},
  };
  const auto run = [this](const Case& c) {
    g_session.clear();
    g_newFrameFrom = nullptr;
    DialogUser user;
    frame_->SendMessage(WM_COMMAND, c.command, 0);
    usertest::Pump();
    EXPECT_EQ(g_session, c.session) << c.command;
    EXPECT_EQ(user.opened, c.dialogs) << c.command;
    if (!c.session.empty() && c.session[0].rfind("frame:", 0) == 0) {
      EXPECT_EQ(g_newFrameFrom, frame_->m_hWnd) << c.command;
    }
  };
  for (const Case& c : loggedOut) run(c);
  LogIn();
  for (const Case& c : loggedIn) run(c);
  // A user the installation preset (login type 2) has no password pages.
  GetUserSettings().m_nAutoLogin = 2;
  run({kCmdFuturesPasswordPage, {}, {}});
  run({kCmdFrameChangeLoginPassword, {}, {}});
  GetUserSettings().m_nAutoLogin = 0;
  run({kCmdFrameChangeLoginPassword, {"1927"}, {}});
  EXPECT_TRUE(host_.browsed.empty());

  // Call 22 of the login library only after a yes; No is the question's default.
  for (const int answer : {IDNO, IDYES}) {
    host_.asked.clear();
    host_.answer = answer;
    frame_->SendMessage(WM_COMMAND, kCmdLoginServerCall22, 0);
    EXPECT_EQ(host_.asked, std::vector<UINT>{38895}) << answer;
  }
  VornSetNotify(nullptr);
}

// The settings dialogs of the frame wait their turn: with another modal dialog up each is refused
// once with the common message and opens nothing.
TEST_F(FrameCommandsTest, SettingsDialogsAreRefusedWhileAnotherModalDialogIsUp) {
  MakeStockMgr();
  MakeFrame();
  for (const UINT command : {6418u, 6419u, 6420u}) {
    host_.asked.clear();
    DialogUser user;
    IncModalDialogDepth();
    frame_->SendMessage(WM_COMMAND, command, 0);
    usertest::Pump();
    DecModalDialogDepth();
    EXPECT_TRUE(user.opened.empty()) << command;
    EXPECT_EQ(host_.asked, std::vector<UINT>{IDS_MODAL_DIALOG_OPEN}) << command;
  }
}

// The toolbar's pane-mode box offers the match-report mode once the report desktop's tab shows.
TEST_F(FrameCommandsTest, TheReportTabRefillsThePaneModeBox) {
  MakeFrame();
  ASSERT_NE(frame_, nullptr);
  frame_->SetCustomBar(0, {5021}, 0);  // the pane-mode group
  auto* bar = dynamic_cast<CGoxToolBar*>(frame_->GetCustomToolBar(0));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetPaneModeCombo(), nullptr);
  auto offersMatchReport = [bar] {
    const CXTPControlComboBox* combo = bar->GetPaneModeCombo();
    for (int i = 0; i < combo->GetCount(); ++i)
      if (combo->GetItemData(i) == 14) return true;
    return false;
  };
  host_.hasApp = TRUE;
  EXPECT_FALSE(offersMatchReport());
  host_.runMode = 1;
  frame_->ShowDesktopTab(TRUE, kReportDesktopId);
  EXPECT_TRUE(offersMatchReport());
  host_.runMode = 0;
  frame_->ShowDesktopTab(FALSE, kReportDesktopId);
  EXPECT_FALSE(offersMatchReport());
  host_.hasApp = FALSE;
}

TEST_F(FrameCommandsTest, DeliveredItemsRunTheirCommandOrSayWhyNotInTheStatusBar) {
  MakeFrame();
  const struct {
    const char* item;
    bool said;        // the status bar says the item runs nothing
    const char* dialog;  // "" none
  } withoutStocks[] = {
      {"商品管理", true, ""},   // the symbol-list editor needs the stock manager
      {"欄位管理", true, ""},
      {"回報中心", true, ""},   // no report desktop
      {"外掛程式", true, ""},   // no plug-in manager in this program
      {"主帳號設定", false, ""},  // the frame's maintained-account settings (no trade API: nothing to choose)
      {"我的最愛", true, ""},   // the menus name no page code 2000
      {"應用程式", true, ""},   // nobody logged in: no information page
      {"配色二", false, ""},
  };
  for (const auto& c : withoutStocks) {
    frame_->GetMainStatusBar()->SetPaneText(frame_->GetMainStatusBar()->CommandToIndex(0), "");
    DialogUser user;
    frame_->SendMessage(WM_COMMAND, ItemId(c.item), 0);
    usertest::Pump();
    EXPECT_EQ(StatusMessage().find(ACP(c.item)) != std::string::npos, c.said) << c.item << ": " << StatusMessage();
    EXPECT_TRUE(user.opened.empty()) << c.item;
  }

  // With the stock manager, the login and the report service the same items run.
  MakeStockMgr();
  LogIn();
  host_.runMode = 1;
  ASSERT_TRUE(frame_->ShowDesktopTab(TRUE, kReportDesktopId));
  ASSERT_TRUE(frame_->ResetDesktop(kReportDesktopId));
  const struct {
    const char* item;
    const char* dialog;
    int desktop;
  } withStocks[] = {
      {"商品管理", "編輯自選股", 0},
      {"欄位管理", "欄位設定", 0},
      {"回報中心", "", kReportDesktopId},
  };
  for (const auto& c : withStocks) {
    frame_->GetMainStatusBar()->SetPaneText(frame_->GetMainStatusBar()->CommandToIndex(0), "");
    DialogUser user;
    frame_->SendMessage(WM_COMMAND, ItemId(c.item), 0);
    usertest::Pump();
    EXPECT_EQ(StatusMessage().find(ACP(c.item)), std::string::npos) << c.item << ": " << StatusMessage();
    EXPECT_EQ(user.opened, *c.dialog ? std::vector<std::string>{ACP(c.dialog)} : std::vector<std::string>{}) << c.item;
    EXPECT_EQ(frame_->GetActiveDesktopID(), c.desktop) << c.item;
  }
  // The report desktop shows its home, the first page of the report function: the delivered
  // menus' account reports, each a report window of the service.
  CChildFrame* reports = frame_->FindDesktopFrame(kReportDesktopId);
  ASSERT_NE(reports, nullptr);
  ASSERT_NE(reports->GetGoxDoc(), nullptr);
  EXPECT_EQ(std::string(reports->GetGoxDoc()->GetUrlInfo().GetUrl()), "module://5?1510");
  frame_->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);

  // The login's information page goes to the outside browser, so does the start page.
  InstallOpener();
  frame_->SendMessage(WM_COMMAND, ItemId("應用程式"), 0);
  EXPECT_EQ(OpenedWhenThereAre(1), std::vector<std::string>{"http://127.0.0.1/help"});
  CString start;
  ASSERT_TRUE(start.LoadString(39999) && !start.IsEmpty());
  frame_->SendMessage(WM_COMMAND, kCmdBrowserStartPage, 0);
  EXPECT_EQ(OpenedWhenThereAre(2), (std::vector<std::string>{"http://127.0.0.1/help", std::string(start)}));
}

// A web address the page cannot show leaves the page desktop's document, its name (the tab's
// text) and its view as they were, and says why.
TEST_F(FrameCommandsTest, AWebPageThatCannotBeShownLeavesThePageAsItWas) {
  MakeFrame();
  LogIn();
  frame_->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  usertest::Pump();
  auto* view = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetGoxDoc(), nullptr);
  const std::string title = view->GetGoxDoc()->GetTitle().GetString();
  const std::string address = view->GetGoxDoc()->GetUrlInfo().GetUrl().GetString();
  CWnd* hosted = view->GetHostedWnd();
  for (const char* url : {"http://127.0.0.1/info/quote?sym=2330.TW", "http2://127.0.0.1/x"}) {
    CString text = url;
    goxResetErrCode();
    EXPECT_FALSE(frame_->OpenUrl(text, 2)) << url;
    EXPECT_EQ(goxGetErrCode(), 35064) << url;
    usertest::Pump();
    ASSERT_EQ(frame_->GetCurrentView(), view) << url;
    EXPECT_EQ(std::string(view->GetGoxDoc()->GetTitle().GetString()), title) << url;
    EXPECT_EQ(std::string(view->GetGoxDoc()->GetUrlInfo().GetUrl().GetString()), address) << url;
    EXPECT_EQ(view->GetHostedWnd(), hosted) << url;
  }
  // The delivered configuration's symbol pages are pages of the data root, which open, and their
  // K-line cells show the page's symbol, not the chart's default one, though the chart page file
  // keeps that cell's tab without settings (the quote cell keeps its own list and row).
  PaneMode quoteMode(4, RUNTIME_CLASS(CQuotePaneWnd), RUNTIME_CLASS(CQuoteModeData));
  constexpr int kKChartMode = 10;
  PaneMode chartMode(kKChartMode, RUNTIME_CLASS(CKChartPaneWnd), RUNTIME_CLASS(CKChartModeData));
  StartQuotes({"TSE.TW", "2330.TW", "2317.TW"});
  const struct {
    int mode;
    const char* page;
    int chartCells;
  } pages[] = {{1, "TWTick?2317.TW", 0}, {0, "TWChart?2317.TW", 1}};
  for (const auto& c : pages) {
    EXPECT_TRUE(frame_->OpenSymbolPage("2317.TW", c.mode, FALSE)) << c.mode;
    usertest::Pump();
    auto* shown = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(std::string(shown->GetGoxDoc()->GetUrlInfo().GetUrl().GetString()).find(c.page), std::string::npos)
        << c.mode;
    auto* host = dynamic_cast<CPageHostWnd*>(shown->GetHostedWnd());
    CPageViewWnd* pageView = host != nullptr ? host->GetPageView() : nullptr;
    ASSERT_NE(pageView, nullptr) << c.page;
    int chartCells = 0;
    for (int i = 0; i < pageView->GetPaneCount(); ++i) {
      CPaneFrame* cell = pageView->GetPaneFrame(i);
      CPaneModeSet* set = cell != nullptr ? cell->GetActiveModeSet() : nullptr;
      if (set == nullptr || set->GetMode() != kKChartMode) continue;
      ++chartCells;
      CString symbol;
      EXPECT_TRUE(cell->GetActivePane() != nullptr && cell->GetActivePane()->GetActiveSymbol(&symbol)) << c.page;
      EXPECT_EQ(std::string(symbol.GetString()), "2317.TW") << c.page << " cell " << i;
    }
    EXPECT_EQ(chartCells, c.chartCells) << c.page;
  }
}

// The start page's grid shows the user's list 自選股1, as its settings name it, from the first
// paint and on every desk; a symbol added to it from the grid shows at once, and on the other
// desk too.
// A list chosen on a page starts at its first symbol: the page host asks the stock manager for
// the list, and leaves the caller's id as it was.
TEST_F(FrameCommandsTest, ThePageHostGivesTheFirstSymbolOfAList) {
  MakeFrame();
  auto* shown = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
  auto* host = shown != nullptr ? dynamic_cast<CPageHostWnd*>(shown->GetHostedWnd()) : nullptr;
  ASSERT_NE(host, nullptr);
  CListID list(LISTID_USER, "ID_1");
  CString first;
  EXPECT_FALSE(host->GetFirstSymbolOfList(&list, &first)) << "no stock manager";
  StartQuotes({"2330.TW", "2317.TW"});
  CGoxSymbolListMgr* lists = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  ASSERT_NE(lists, nullptr);
  CString text;
  lists->GetSymbolListIDs(LISTID_USER, "ID_1", &text, nullptr);
  ASSERT_FALSE(text.IsEmpty());
  const int comma = text.Find(',');
  const CString expected = comma >= 0 ? text.Left(comma) : text;
  ASSERT_TRUE(host->GetFirstSymbolOfList(&list, &first));
  EXPECT_EQ(first.CompareNoCase(expected), 0) << first << " of " << text;
  EXPECT_EQ(list.GetType(), LISTID_USER);
  EXPECT_EQ(std::string(list.GetID().GetString()), "ID_1");
  EXPECT_FALSE(host->GetFirstSymbolOfList(nullptr, &first));
}

TEST_F(FrameCommandsTest, TheStartPagesGridShowsTheUsersListOnEveryDesk) {
  MakeFrame();
  LogIn();
  PaneMode quoteMode(4, RUNTIME_CLASS(CQuotePaneWnd), RUNTIME_CLASS(CQuoteModeData));
  StartQuotes({"TSE.TW", "OTC.TW", "2330.TW", "2317.TW", "2454.TW", "2412.TW", "2882.TW", "2603.TW"});
  CGoxSymbolListMgr* lists = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  ASSERT_NE(lists, nullptr);
  const auto stored = [&] {
    CString text;
    lists->GetSymbolListIDs(LISTID_USER, "ID_1", &text, nullptr);
    return std::string(text.GetString());
  };
  const std::string before = stored();
  ASSERT_FALSE(before.empty()) << "the first start's list 自選股1";
  const auto grid = [&]() -> CQuotePaneWnd* {
    auto* shown = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
    auto* host = shown != nullptr ? dynamic_cast<CPageHostWnd*>(shown->GetHostedWnd()) : nullptr;
    CPageViewWnd* view = host != nullptr ? host->GetPageView() : nullptr;
    CPaneFrame* cell = view != nullptr ? view->GetPaneFrame(0) : nullptr;
    return cell != nullptr ? dynamic_cast<CQuotePaneWnd*>(cell->GetActivePane()) : nullptr;
  };
  const int symbols = static_cast<int>(std::count(before.begin(), before.end(), ',')) + 1;
  for (int desk : {0, 1, 0}) {
    frame_->SwitchDesktop(desk, FALSE, FALSE);
    CString home = "page://[Mirat.RCFILE]\\TWQuote";
    if (grid() == nullptr) {
      ASSERT_TRUE(frame_->OpenUrl(home, 2)) << desk;
    }
    usertest::Pump();
    CQuotePaneWnd* pane = grid();
    ASSERT_NE(pane, nullptr) << desk;
    ASSERT_NE(pane->GetQuoteModeData(), nullptr);
    CListID* shownList = pane->GetQuoteModeData()->GetListID(FALSE);
    EXPECT_EQ(shownList->GetType(), LISTID_USER) << desk;
    EXPECT_EQ(std::string(shownList->GetID().GetString()), "ID_1") << "the list the settings name, " << desk;
    EXPECT_EQ(pane->GetRowCount(), symbols) << desk;
    EXPECT_EQ(stored(), before) << "opening the page leaves the list as it was";
  }
  // The code typed into the symbol box goes into the shown list by the grid's add command.
  frame_->StartSymbolEntryText("2603.TW", FALSE, 0, 0, 0);
  grid()->SendMessage(WM_COMMAND, 6123, 0);
  usertest::Pump();
  EXPECT_EQ(grid()->GetRowCount(), symbols + 1);
  EXPECT_NE(stored().find("2603.TW"), std::string::npos);
  frame_->SwitchDesktop(1, FALSE, FALSE);
  usertest::Pump();
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(grid()->GetRowCount(), symbols + 1) << "the other desk's grid";
  EXPECT_NE(stored().find("2603.TW"), std::string::npos);
}

// 圖表 > K線圖 opens the chart page on the symbol the current page shows (its active pane's,
// which the toolbar box shows too), not on the chart's default index: the page inherits the
// symbol the menu hands it.
TEST_F(FrameCommandsTest, TheChartMenuOpensTheChartOnTheCurrentPagesSymbol) {
  MakeFrame();
  LogIn();
  frame_->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  usertest::Pump();
  PaneMode quoteMode(4, RUNTIME_CLASS(CQuotePaneWnd), RUNTIME_CLASS(CQuoteModeData));
  constexpr int kKChartMode = 10;
  PaneMode chartMode(kKChartMode, RUNTIME_CLASS(CKChartPaneWnd), RUNTIME_CLASS(CKChartModeData));
  StartQuotes({"TSE.TW", "2330.TW", "2317.TW"});
  const auto pageView = [&]() -> CPageViewWnd* {
    auto* shown = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
    auto* host = shown != nullptr ? dynamic_cast<CPageHostWnd*>(shown->GetHostedWnd()) : nullptr;
    return host != nullptr ? host->GetPageView() : nullptr;
  };
  const auto chartSymbol = [&](CPageViewWnd* view) {
    for (int i = 0; view != nullptr && i < view->GetPaneCount(); ++i) {
      CPaneFrame* cell = view->GetPaneFrame(i);
      CPaneModeSet* set = cell != nullptr ? cell->GetActiveModeSet() : nullptr;
      CString symbol;
      if (set != nullptr && set->GetMode() == kKChartMode && cell->GetActivePane() != nullptr &&
          cell->GetActivePane()->GetActiveSymbol(&symbol))
        return std::string(symbol.GetString());
    }
    return std::string("no chart");
  };
  // From the quote page with its cursor on 2317.TW (the row the toolbar box shows too).
  CString quotes = "page://[Mirat.RCFILE]\\TWQuote";
  ASSERT_TRUE(frame_->OpenUrl(quotes, 2));
  usertest::Pump();
  CPageViewWnd* view = pageView();
  ASSERT_NE(view, nullptr);
  CPaneWnd* grid = view->GetPaneFrame(0) != nullptr ? view->GetPaneFrame(0)->GetActivePane() : nullptr;
  ASSERT_NE(grid, nullptr);
  grid->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  usertest::Pump();
  CString row;
  ASSERT_TRUE(grid->GetActiveSymbol(&row));
  ASSERT_EQ(std::string(row.GetString()), "2317.TW");
  const UINT chart = ItemId("K線圖");
  ASSERT_NE(chart, 0u);
  frame_->SendMessage(WM_COMMAND, chart, 0);
  usertest::Pump();
  EXPECT_EQ(chartSymbol(pageView()), "2317.TW");
  // And from the chart page itself, on another symbol: the chart stays on it.
  ASSERT_TRUE(frame_->OpenSymbolPage("2330.TW", 0, FALSE));
  usertest::Pump();
  ASSERT_EQ(chartSymbol(pageView()), "2330.TW");
  frame_->SendMessage(WM_COMMAND, chart, 0);
  usertest::Pump();
  EXPECT_EQ(chartSymbol(pageView()), "2330.TW");
}

// The stock-page buttons open entry n of the delivered group 1104 (the current page's symbol is
// added as for every page address); an entry past the group's end opens nothing.
TEST_F(FrameCommandsTest, StockPagesOpenTheDeliveredGroupsEntries) {
  MakeFrame();
  LogIn();
  frame_->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  ASSERT_TRUE(frame_->OpenSymbolPage("2330.TW", 1, FALSE));
  usertest::Pump();
  const auto address = [&] {
    auto* view = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
    return view != nullptr && view->GetGoxDoc() != nullptr
               ? std::string(view->GetGoxDoc()->GetUrlInfo().GetUrl().GetString())
               : std::string();
  };
  ASSERT_NE(address().find("TWTick"), std::string::npos) << address();
  frame_->SendMessage(WM_COMMAND, kCmdStockPageFirst + 1, 0);
  usertest::Pump();
  EXPECT_NE(address().find("TWChart"), std::string::npos) << address();
  const std::string chart = address();
  for (UINT id : {UINT(kCmdStockPageFirst + 2), UINT(kCmdStockPageLast)}) {
    frame_->SendMessage(WM_COMMAND, id, 0);
    usertest::Pump();
    EXPECT_EQ(address(), chart) << id;
  }
}

// A web stock page names the symbol's area and the symbol; a symbol the quote library does not
// know (no area to read) leaves both the default area and an empty symbol; other pages are as
// their macros give them.
TEST(StockPageUrl, FillsTheAreaAndSymbolOfWebPagesOnly) {
  const struct {
    const char* tmpl;
    const char* symbol;
    const char* want;
  } cases[] = {
      {"http://127.0.0.1/s/[MiratSTKPAGE.AREA]/[MiratSTKPAGE.SYMBOL]", "NOSUCH.TW", "http://127.0.0.1/s/A-CN/"},
      {"http://127.0.0.1/s/[MiratSTKPAGE.AREA]/[MiratSTKPAGE.SYMBOL]", "", "http://127.0.0.1/s/A-CN/"},
      {"page://x/[MiratSTKPAGE.SYMBOL]", "2330.TW", "page://x/[MiratSTKPAGE.SYMBOL]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(CMainFrame::BuildStockPageUrl(c.tmpl, c.symbol).GetString()), c.want) << c.tmpl;
}

// What a page address hands the outside browser: the web address of an "ohttp"/"ohttps" one, a
// web address as it stands, and never a file, a program or a mail form.
TEST_F(FrameCommandsTest, OnlyWebPagesReachTheOutsideBrowser) {
  InstallOpener();
  const struct {
    const char* address;
    const char* opens;  // nullptr: refused
  } cases[] = {
      {"ohttp://127.0.0.1/help?a=1", "http://127.0.0.1/help?a=1"},
      {"OHTTPS://127.0.0.1/p", "https://127.0.0.1/p"},
      {"https://127.0.0.1/x", "https://127.0.0.1/x"},
      {"file:///etc/passwd", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"mailto:someone@127.0.0.1", nullptr},
      {"javascript:alert(1)", nullptr},
      {"http://127.0.0.1/a\nb", nullptr},
      {"", nullptr},
  };
  std::vector<std::string> want;
  for (const auto& c : cases) {
    EXPECT_EQ(OpenWebPageOutside(c.address), c.opens != nullptr) << c.address;
    if (c.opens != nullptr) want.emplace_back(c.opens);
  }
  // The last address tells when the earlier ones have all arrived.
  EXPECT_TRUE(OpenWebPageOutside("http://127.0.0.1/last"));
  want.emplace_back("http://127.0.0.1/last");
  std::vector<std::string> got = OpenedWhenThereAre(want.size());
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

// The file menu lists the frame's recent pages, numbered, newest first, each time it opens.
TEST_F(FrameCommandsTest, TheFileMenuListsTheRecentPages) {
  MakeFrame();
  CXTPCommandBar* file = CMainFrame::FindPopupByPath({ACP("檔案")}, frame_->GetCommandBars()->GetMenuBar());
  ASSERT_NE(file, nullptr);
  CXTPControls* controls = file->GetControls();
  ASSERT_NE(controls->FindControl(static_cast<int>(kRecentFirstCommand)), nullptr);
  const auto shown = [&] {
    frame_->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(file));
    std::vector<std::string> captions;
    for (int i = 0; i < controls->GetCount(); ++i) {
      CXTPControl* c = controls->GetAt(i);
      const UINT id = static_cast<UINT>(c->GetID());
      if (id >= kRecentFirstCommand && id <= kRecentLastCommand && c->IsVisible()) captions.emplace_back(c->GetCaption());
    }
    return captions;
  };
  ASSERT_TRUE(frame_->GetRecentList().Initialize(8));  // the start page it opened is forgotten
  EXPECT_TRUE(shown().empty()) << "no recent page, no item";
  frame_->GetRecentList().AddPath("C:\\Recent\\Quotes.goxl");
  frame_->GetRecentList().AddPath("C:\\Recent\\R&D.goxl");
  const std::vector<std::string> want = {"&1 R&&D", "&2 Quotes"};
  EXPECT_EQ(shown(), want);
  EXPECT_EQ(shown(), want) << "opened again, the items are not added twice";
}

TEST_F(FrameCommandsTest, TheMenuBarShowsTheSessionsCommandsAndHidesWhatTheRunModeRefuses) {
  MakeFrame();
  CXTPCommandBar* bar = frame_->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  const CString view = ACP("檢視"), file = ACP("檔案");
  // The built-in menus hold the logout and the session's view commands.
  const struct {
    CString popup;
    UINT command;
  } items[] = {{file, kCmdLogout},       {view, kCmdMiniWindow}, {view, kCmdHideAllWindows},
               {view, kCmdNewFrame1},    {view, kCmdNewFrame2}};
  for (const auto& item : items) {
    CXTPCommandBar* popup = CMainFrame::FindPopupByPath({item.popup}, bar);
    ASSERT_NE(popup, nullptr) << item.command;
    EXPECT_NE(popup->GetControls()->FindControl(static_cast<int>(item.command)), nullptr) << item.command;
  }

  // The window menu of button 6258, made afresh at each opening, shows the hot keys too.
  frame_->SetMenuShortcutText(kCmdMiniWindow, VK_F3);
  frame_->SetMenuShortcutText(kCmdHideAllWindows, VK_F4);
  CXTPControlPopup* windowButton = nullptr;
  for (int slot = 0; slot <= 10 && windowButton == nullptr; ++slot)
    if (CXTPToolBar* toolbar = frame_->GetToolBarSlot(slot))
      windowButton = dynamic_cast<CXTPControlPopup*>(toolbar->GetControls()->FindControl(6258));
  ASSERT_NE(windowButton, nullptr);
  CXTPPopupBar* windowMenu = CXTPPopupBar::CreatePopupBar(frame_->GetCommandBars());
  windowButton->SetCommandBar(windowMenu);
  ASSERT_TRUE(frame_->InitControlPopup(windowMenu));
  for (const auto& [command, key] : {std::pair<UINT, const char*>{kCmdMiniWindow, "F3"}, {kCmdHideAllWindows, "F4"}}) {
    CXTPControl* item = windowMenu->GetControls()->FindControl(static_cast<int>(command));
    ASSERT_NE(item, nullptr) << command;
    EXPECT_EQ(std::string(item->GetShortcutText()), key) << command;
  }
  for (const UINT command : {kCmdNewFrame1, kCmdNewFrame2})
    EXPECT_NE(windowMenu->GetControls()->FindControl(static_cast<int>(command)), nullptr) << command;

  // A bar of the menu bar's shape: the view menu's toolbar popup with the match-report bar's
  // commands, and the trade and page popups with their user-id lists.
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* test = bars->Add("commands test", xtpBarTop);
  ASSERT_NE(test, nullptr);
  const auto addPopup = [](CXTPControls* controls, int id, const char* caption) {
    auto* popup = dynamic_cast<CXTPControlPopup*>(controls->Add(xtpControlPopup, id));
    popup->SetCaption(caption);
    CMenu menu;
    menu.CreatePopupMenu();
    popup->SetCommandBar(&menu);
    return popup->GetCommandBar();
  };
  CXTPCommandBar* viewBar = addPopup(test->GetControls(), 0, ACP("檢視(&V)"));
  CXTPCommandBar* tools = addPopup(viewBar->GetControls(), 0, ACP("工具列(&T)"));
  CXTPControl* matchBar = tools->GetControls()->Add(xtpControlButton, static_cast<int>(kCmdMatchReportBar));
  CXTPControl* matchSettings = tools->GetControls()->Add(xtpControlButton, static_cast<int>(kCmdMatchReportSettings));
  CXTPCommandBar* trade = addPopup(test->GetControls(), static_cast<int>(kIdTradeMenuPopup), "trade");
  CXTPCommandBar* users = addPopup(trade->GetControls(), 0, "users");
  users->GetControls()->Add(xtpControlButton, static_cast<int>(kCmdUserIdList));
  CXTPControl* userList = trade->GetControls()->GetAt(0);

  host_.hasApp = TRUE;
  const struct {
    int runMode;  // 0 refuses the match-report pane
    bool matchShown;
  } modes[] = {{0, false}, {1, true}, {4, false}, {2, true}};
  for (const auto& m : modes) {
    host_.runMode = m.runMode;
    frame_->UpdateMenuBarItems(test);
    EXPECT_EQ(matchBar->IsVisible() != FALSE, m.matchShown) << m.runMode;
    EXPECT_EQ(matchSettings->IsVisible() != FALSE, m.matchShown) << m.runMode;
    EXPECT_TRUE(userList->IsVisible()) << "the frame has no trade service";
  }
  const struct {
    int users;  // -1: no identity entry
    bool shown;
  } entries[] = {{-1, true}, {0, false}, {2, true}, {-1, true}};
  for (const auto& e : entries) {
    CTradeUidEntry entry("TS1");
    for (int i = 0; i < e.users; ++i) entry.AddAccount(YorvP_ACCOUNT_INFO{}, CString(("U" + std::to_string(i)).c_str()));
    CMainFrame::ApplyUserIdLists(test, e.users >= 0 ? &entry : nullptr);
    EXPECT_EQ(userList->IsVisible() != FALSE, e.shown) << e.users;
  }

  const struct {
    const char* what;
    std::vector<CString> path;
    CXTPCommandBar* bar;
    BOOL result;
  } paths[] = {
      {"no bar", {view}, nullptr, FALSE},
      {"no path", {}, test, FALSE},
      {"a path that leads nowhere", {CString("nowhere")}, test, TRUE},
  };
  for (const auto& p : paths)
    EXPECT_EQ(CMainFrame::SetMenuItemVisibleByPath(p.path, p.bar, kCmdMatchReportBar, FALSE), p.result) << p.what;
  EXPECT_TRUE(matchBar->IsVisible()) << "nothing was hidden";
  EXPECT_FALSE(CMainFrame::SetUserIdListVisible(tools, kCmdUserIdList, FALSE)) << "no popup holds it";
}

}  // namespace

namespace {

std::vector<UINT> g_missingStrings;
void RecordMissingString(UINT id, const char*) { g_missingStrings.push_back(id); }

// What the session window is told by an item: its commands and the frame's own messages.
std::vector<UINT> g_told;
LRESULT CALLBACK TellSpyProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND || m >= WM_USER) g_told.push_back(m == WM_COMMAND ? LOWORD(w) : m);
  return ::DefWindowProcA(h, m, w, l);
}

// Whether the frame's windows were told of new colours.
bool g_recoloured = false;
LRESULT CALLBACK SeeRecolour(int code, WPARAM wp, LPARAM lp) {
  if (code >= 0 && reinterpret_cast<CWPRETSTRUCT*>(lp)->message == WM_COLORSET_CHANGED) g_recoloured = true;
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

// Every enabled item of an opened menu, depth first: its path of captions, its command and
// whether it shows a check.
struct WalkItem {
  std::string path;
  UINT id;
  bool checked;
};
void CollectItems(HMENU menu, const std::string& path, std::vector<WalkItem>& out) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) continue;
    char text[256] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      CollectItems(sub, path + ">" + text, out);
      continue;
    }
    const UINT id = ::GetMenuItemID(menu, i);
    if ((state & MF_GRAYED) == 0 && id != 0 && id != static_cast<UINT>(-1))
      out.push_back({path + ">" + text, id, (state & MF_CHECKED) != 0});
  }
}

// The menu bar's items as the user finds them on opening each top menu.
std::vector<WalkItem> OpenEveryMenu(CMainFrame* frame) {
  std::vector<WalkItem> items;
  CXTPMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
  for (int i = 0; bar != nullptr && i < bar->GetControlCount(); ++i) {
    auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i));
    auto* sub = popup ? dynamic_cast<CXTPPopupBar*>(popup->GetCommandBar()) : nullptr;
    if (sub == nullptr || !popup->IsVisible()) continue;
    HMENU menu = sub->BuildMenu();
    CollectItems(menu, std::string(popup->GetCaption()), items);
    ::DestroyMenu(menu);
  }
  return items;
}

std::string Checks(CMainFrame* frame) {
  std::string s;
  for (const WalkItem& item : OpenEveryMenu(frame)) s += item.checked ? '1' : '0';
  return s;
}

// What a user can see change: the windows shown, by class and title.
std::string VisibleWindows() {
  std::vector<std::string> seen;
  const auto add = [](HWND h, LPARAM p) -> BOOL {
    if (::IsWindowVisible(h)) {
      char cls[64] = {}, text[64] = {};
      ::GetClassNameA(h, cls, sizeof cls);
      ::GetWindowTextA(h, text, sizeof text);
      reinterpret_cast<std::vector<std::string>*>(p)->push_back(std::string(cls) + ":" + text);
    }
    return TRUE;
  };
  std::vector<HWND> tops;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tops));
  for (HWND top : tops) {
    add(top, reinterpret_cast<LPARAM>(&seen));
    if (::IsWindowVisible(top)) ::EnumChildWindows(top, add, reinterpret_cast<LPARAM>(&seen));
  }
  std::sort(seen.begin(), seen.end());
  std::string s;
  for (const std::string& w : seen) s += w + "|";
  return s;
}

}  // namespace

// The user opens every top menu, of the delivered configuration and of the built-in menus a
// failed login leaves, and chooses each item once: each shows what it names (a page, a desktop,
// a dialog, a window, a check), hands its command to the session or the outside browser, or says
// in the status bar that it has no effect here; none does nothing, none lacks a string.
TEST_F(FrameCommandsTest, EveryMenuItemDoesWhatItNamesOrSaysWhyNot) {
  MakeStockMgr();
  LogIn();
  InstallOpener();
  WNDCLASSA wc{};
  wc.lpfnWndProc = TellSpyProc;
  wc.lpszClassName = "FrameCommandsTellSpy";
  ::RegisterClassA(&wc);
  HWND spy = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(spy, nullptr);
  // The login server's library opens its windows through the session window.
  VornSetNotify(spy);
  SetResourceStringMissingHandler(RecordMissingString);
  HHOOK recolour = ::SetWindowsHookExA(WH_CALLWNDPROCRET, SeeRecolour, nullptr, ::GetCurrentThreadId());
  // The web views' commands go to the web command hook the program installs: here it records them.
  const MainFrameServiceHooks savedHooks = GetMainFrameServiceHooks();
  MainFrameServiceHooks hooks = savedHooks;
  size_t webCommands = 0;
  hooks.webCommand = [&](CWnd*, const CString& text) {
    const bool web = text.Find("sz_WebTrade") == 0 || text.Find("sz_WebMenu") == 0;
    if (web) ++webCommands;
    return web ? TRUE : FALSE;
  };
  SetMainFrameServiceHooks(hooks);
  const auto Url = [this] {
    CgoxDoc* doc = frame_->GetCurrentDoc();
    return doc ? std::string(doc->GetUrlInfo().GetUrl()) : std::string();
  };
  for (const bool delivered : {true, false}) {
    const auto make = [&] {
      CMainFrameInit init;
      init.frameIndex = 5;
      if (delivered) init.userConfigXml = DemoConfig();
      init.connectionState = 2;
      init.sessionWnd = spy;
      frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
      usertest::Pump();
    };
    make();
    ASSERT_NE(frame_, nullptr);
    const std::vector<WalkItem> items = OpenEveryMenu(frame_);
    EXPECT_GT(items.size(), delivered ? 60u : 30u);
    for (const WalkItem& item : items) {
      if (frame_ == nullptr || !::IsWindow(frame_->m_hWnd)) make();
      ASSERT_NE(frame_, nullptr);
      frame_->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
      // The items are chosen from the menu bar: it shows (in the symbol toolbar's place).
      if (!frame_->GetCommandBars()->GetMenuBar()->IsVisible()) frame_->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
      usertest::Pump();
      CMainStatusBar* status = frame_->GetMainStatusBar();
      status->SetPaneText(status->CommandToIndex(0), "");
      g_told.clear();
      g_missingStrings.clear();
      g_recoloured = false;
      const size_t asked = host_.asked.size(), browsed = host_.browsed.size(), opened = Opened().size();
      const size_t web = webCommands;
      const std::string windows = VisibleWindows(), url = Url(), checks = Checks(frame_);
      const int desktop = frame_->GetActiveDesktopID();
      std::string what;
      {
        DialogUser user;
        frame_->SendMessage(WM_COMMAND, item.id, 0);
        usertest::Pump();
        if (!user.opened.empty()) what += " dialog";
      }
      if (!::IsWindow(frame_->m_hWnd)) {
        what += " closed";
        frame_ = nullptr;
      } else {
        if (!StatusMessage().empty()) what += " status";
        if (Url() != url) what += " page";
        if (frame_->GetActiveDesktopID() != desktop) what += " desktop";
        if (Checks(frame_) != checks) what += " check";
      }
      if (!g_told.empty()) what += " session";
      if (webCommands != web) what += " web";
      if (g_recoloured) what += " colours";
      if (host_.asked.size() != asked) what += " asked";
      if (VisibleWindows() != windows) what += " windows";
      // The outside browser is a program of its own: it is waited for only when nothing else showed.
      if (host_.browsed.size() != browsed || (what.empty() ? PumpUntil([&] { return Opened().size() > opened; })
                                                           : Opened().size() > opened))
        what += " browser";
      EXPECT_FALSE(what.empty()) << item.path << " (" << item.id << ") does nothing";
      EXPECT_EQ(g_missingStrings, std::vector<UINT>{}) << item.path << " (" << item.id << ")";
    }
    if (frame_ != nullptr) frame_->DestroyWindow();
    frame_ = nullptr;
    usertest::Pump();
  }
  ::UnhookWindowsHookEx(recolour);
  SetMainFrameServiceHooks(savedHooks);
  SetResourceStringMissingHandler(nullptr);
  VornSetNotify(nullptr);
  ::DestroyWindow(spy);
}

namespace {

// The frame's accessors, the symbol-list choosers and the built-in command URLs, with the
// program's own settings (a key per test).
class CAccessorsApp : public CWinApp {
 public:
  CAccessorsApp() : CWinApp("MiratFrameAccessors") {}
};

class FrameAccessorsTest : public FrameCommandsTest {
 protected:
  void SetUp() override {
    FrameCommandsTest::SetUp();
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  CString DesktopUrl(int desktop) {
    CChildFrame* child = frame_->FindDesktopFrame(desktop);
    CgoxDoc* doc = child != nullptr ? child->GetGoxDoc() : nullptr;
    return doc != nullptr ? doc->GetUrlInfo().GetUrl() : CString("(none)");
  }
  // The settings of the active pane of the current page.
  CModeData* ActivePaneSettings() {
    auto* view = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
    auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
    CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
    CPaneFrame* pane = page != nullptr ? page->GetActivePaneFrame() : nullptr;
    CPaneModeSet* set = pane != nullptr ? pane->GetActiveModeSet() : nullptr;
    return set != nullptr ? set->GetActiveModeData() : nullptr;
  }
  CAccessorsApp app_;
};

// A chooser's rows: (chosen category's data or -1, chosen list's text or "").
std::pair<int, std::string> Rows(CListComboPair* chooser) {
  CXTPControlComboBox* categories = chooser->GetGroupCombo();
  CXTPControlComboBox* lists = chooser->GetListCombo();
  const int c = categories->GetCurSel(), l = lists->GetCurSel();
  return {c >= 0 ? static_cast<int>(categories->GetItemData(c)) : -1, l >= 0 ? std::string(lists->GetLBText(l)) : ""};
}

TEST_F(FrameAccessorsTest, SymbolListChoosersFollowThePaneAndHandItTheChosenList) {
  // The home page's quote pane with its settings, as the program registers them.
  CRuntimeClass* const paneClass = GetPaneWndClass(4);
  CRuntimeClass* const settingsClass = GetModeDataClass(4);
  SetPaneWndClass(4, RUNTIME_CLASS(CQuotePaneWnd));
  SetModeDataClass(4, RUNTIME_CLASS(CQuoteModeData));
  struct Restore {
    CRuntimeClass *pane, *settings;
    ~Restore() {
      SetPaneWndClass(4, pane);
      SetModeDataClass(4, settings);
    }
  } restore{paneClass, settingsClass};
  MakeStockMgr();
  CGoxSymbolListMgr* lists = stocks_->GetSymbolListMgr();
  ASSERT_NE(lists, nullptr);
  lists->AddSymbolList("L1", 1, "Alpha", "2330.TW", FALSE);
  lists->AddSymbolList("L2", 1, "Beta", "2317.TW,2330.TW", FALSE);
  MakeFrame();
  frame_->SetCustomBar(0, {5001}, 0);
  frame_->SetCustomBar(1, {5001, 6001}, 0);
  auto* first = dynamic_cast<CGoxToolBar*>(frame_->GetCustomToolBar(0));
  auto* second = dynamic_cast<CGoxToolBar*>(frame_->GetCustomToolBar(1));
  ASSERT_TRUE(first != nullptr && second != nullptr);
  CListComboPair* a = first->GetGroupSelector();
  CListComboPair* b = second->GetGroupSelector();
  ASSERT_TRUE(a != nullptr && b != nullptr);
  ASSERT_EQ(a->GetGroupCombo()->GetCount(), 0);
  frame_->UpdateIdleUI(FALSE);
  EXPECT_GE(a->GetGroupCombo()->GetCount(), 1) << "new choosers follow the quote pane at the idle update";
  const CListID beta(1, "L2"), unknown(1, "L9"), symbols(5, "2330.TW"), group(2, "G1,S1");
  const struct {
    int mode;
    const CListID* list;
    int categories;  // rows offered (-1: at least one)
    std::pair<int, std::string> rows;
  } cases[] = {
      {4, &beta, -1, {1, "Beta"}},      // the user's list chosen in the user lists
      {4, nullptr, -1, {-1, ""}},       // no list
      {1, &unknown, -1, {1, ""}},       // a user list that is gone: its category, no list
      {1, &symbols, -1, {-1, ""}},      // a symbol text is no list the choosers offer
      {1, &group, -1, {-1, ""}},        // a group the quote service does not have
      {2, &beta, 0, {-1, ""}},          // a pane that takes no lists: nothing to choose
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    frame_->SetSymbolComboList(c.mode, c.list);
    for (CListComboPair* chooser : {a, b}) {
      if (c.categories < 0) {
        EXPECT_GE(chooser->GetGroupCombo()->GetCount(), 1);
      }
      else EXPECT_EQ(chooser->GetGroupCombo()->GetCount(), c.categories);
      EXPECT_EQ(Rows(chooser), c.rows);
    }
  }

  // A pane hands its list to the choosers through its page view's host, which reaches the frame
  // as its desktop frame.
  IDesktopFrame* desktop = frame_;
  desktop->UpdateListBars(4, const_cast<CListID*>(&beta));
  for (CListComboPair* chooser : {a, b}) EXPECT_EQ(Rows(chooser), (std::pair<int, std::string>{1, "Beta"}));

  // The user picks the category in one chooser (the other follows, its first list chosen), then a list
  // (the other follows), then hands it to the page: the quote pane shows it, and the choosers
  // show the pane's list after the pane changed.
  frame_->SyncSymbolCombos();
  ASSERT_EQ(a->GetGroupCombo()->GetCount(), b->GetGroupCombo()->GetCount());
  a->GetGroupCombo()->SetCurSel(0);
  a->GetGroupCombo()->OnExecute();
  EXPECT_EQ(a->GetListCombo()->GetCurSel(), 0);
  EXPECT_EQ(Rows(a).first, 1);
  EXPECT_EQ(Rows(b), Rows(a));
  const int betaRow = b->GetListCombo()->FindStringExact(-1, "Beta");
  ASSERT_GE(betaRow, 0);
  b->GetListCombo()->SetCurSel(betaRow);
  b->GetListCombo()->OnExecute();
  EXPECT_EQ(Rows(a), (std::pair<int, std::string>{1, "Beta"}));
  ASSERT_EQ(frame_->GetActivePaneMode(), 4) << "the home page's quote pane";
  CModeData* settings = ActivePaneSettings();
  ASSERT_TRUE(settings != nullptr && settings->GetListID(TRUE) != nullptr) << DesktopUrl(0).GetString();
  ASSERT_NE(*settings->GetListID(TRUE), beta);
  CXTPControl* hand = nullptr;
  for (int i = 0; i < second->GetControlCount(); ++i)
    if (second->GetControl(i)->GetID() == CGoxToolBar::kListButton) hand = second->GetControl(i);
  ASSERT_NE(hand, nullptr);
  hand->OnExecute();
  usertest::Pump();
  settings = ActivePaneSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(*settings->GetListID(TRUE), beta);
  frame_->SetSymbolComboList(4, nullptr);
  frame_->SyncSymbolCombos();
  EXPECT_EQ(Rows(a), (std::pair<int, std::string>{1, "Beta"}));
  // The lists change: a reload keeps the choice where it is still offered.
  const int before = a->GetListCombo()->GetCount();
  lists->AddSymbolList("L0", 1, "Aardvark", "2330.TW", FALSE);
  frame_->ResetSymbolCombos();
  EXPECT_EQ(a->GetListCombo()->GetCount(), before + 1);
  EXPECT_EQ(Rows(a), (std::pair<int, std::string>{1, "Beta"}));
}

// A list handed to the frame (0x602) goes to the current view; the choosers take it for the
// active pane's mode, unless the pane is a quote pane that keeps its own group.
TEST_F(FrameAccessorsTest, AListHandedToTheFrameMovesTheChoosersUnlessTheQuotePaneKeepsItsGroup) {
  CRuntimeClass* const paneClass = GetPaneWndClass(4);
  CRuntimeClass* const settingsClass = GetModeDataClass(4);
  SetPaneWndClass(4, RUNTIME_CLASS(CQuotePaneWnd));
  SetModeDataClass(4, RUNTIME_CLASS(CQuoteModeData));
  struct Restore {
    CRuntimeClass *pane, *settings;
    ~Restore() {
      SetPaneWndClass(4, pane);
      SetModeDataClass(4, settings);
    }
  } restore{paneClass, settingsClass};
  MakeStockMgr();
  CGoxSymbolListMgr* lists = stocks_->GetSymbolListMgr();
  ASSERT_NE(lists, nullptr);
  lists->AddSymbolList("L1", 1, "Alpha", "2330.TW", FALSE);
  lists->AddSymbolList("L2", 1, "Beta", "2317.TW,2330.TW", FALSE);
  MakeFrame();
  frame_->SetCustomBar(0, {5001}, 0);
  auto* bar = dynamic_cast<CGoxToolBar*>(frame_->GetCustomToolBar(0));
  ASSERT_NE(bar, nullptr);
  CListComboPair* chooser = bar->GetGroupSelector();
  ASSERT_NE(chooser, nullptr);
  frame_->SyncSymbolCombos();
  ASSERT_EQ(frame_->GetActivePaneMode(), 4);
  auto* quotes = dynamic_cast<CQuoteModeData*>(ActivePaneSettings());
  ASSERT_NE(quotes, nullptr);
  frame_->SetSymbolComboList(4, nullptr);
  const CListID alpha(1, "L1"), beta(1, "L2");
  const struct {
    BOOL lockGroup;
    const CListID* list;
    LRESULT result;
    std::string chosen;  // the chooser's list afterwards
  } cases[] = {
      {FALSE, nullptr, 0, ""},      // nothing handed: nothing moves
      {FALSE, &beta, 1, "Beta"},    // the choosers follow the list
      {TRUE, &alpha, 1, "Beta"},    // a quote pane keeping its group keeps them where they are
      {FALSE, &alpha, 1, "Alpha"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    quotes->SetLockGroup(c.lockGroup);
    EXPECT_EQ(frame_->SendMessage(WM_GOX_SETLIST, reinterpret_cast<WPARAM>(c.list), 0), c.result);
    EXPECT_EQ(Rows(chooser).second, c.chosen);
  }
}

TEST_F(FrameAccessorsTest, DesktopsOpenTheirPagesWhileTheShownDesktopStays) {
  MakeFrame();
  ASSERT_EQ(frame_->GetActiveDesktopID(), 0);
  // Desktop 1 still holds its first document until it is first shown.
  ASSERT_TRUE(frame_->FindDesktopFrame(1) != nullptr);
  EXPECT_EQ(DesktopUrl(1), CString(BuildNullModuleUrl()));
  EXPECT_TRUE(frame_->OpenUrlInDesktop(1, kTickPageUrl, 0));
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);
  EXPECT_EQ(DesktopUrl(1), CString(kTickPageUrl));
  // A page that does not open leaves a blank page; a desktop not offered opens nothing.
  EXPECT_TRUE(frame_->OpenUrlInDesktop(1, "page://Nowhere\\Missing.goxp", 2));
  EXPECT_EQ(DesktopUrl(1), CString(BuildBlankPageUrl()));
  EXPECT_FALSE(frame_->OpenUrlInDesktop(2, kTickPageUrl, 0));
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);

  // The active document changes: a desktop's first document gives way to its home page once.
  frame_->ForgetDesktopFrame(1);
  ASSERT_TRUE(frame_->CreateDesktopDocument(1));
  ASSERT_TRUE(frame_->ActivateDesktop(1, FALSE, FALSE));
  ASSERT_EQ(DesktopUrl(1), CString(BuildNullModuleUrl()));
  frame_->SetDesktopStartEntry(1, CString("Chart;") + kChartPageUrl);
  EXPECT_EQ(frame_->OnActiveDocumentChanged(TRUE), 1);
  EXPECT_EQ(DesktopUrl(1), CString(kChartPageUrl));
  EXPECT_EQ(frame_->OnActiveDocumentChanged(TRUE), 0) << "a page is no first document";
  EXPECT_EQ(DesktopUrl(1), CString(kChartPageUrl));

  // The report desktop's login keeps its two texts with the frame.
  frame_->SetReportAccount("first", "second");
  CString x, y;
  frame_->GetReportAccount(x, y);
  EXPECT_EQ(x + "|" + y, CString("first|second"));
}

// A new login with the report service opens that login's home page on the report desktop,
// which the user does not see: the shown desktop stays.
TEST_F(FrameAccessorsTest, ANewLoginOpensTheReportHomePageBehindTheShownDesktop) {
  MakeStockMgr();
  LogIn();
  host_.runMode = 1;
  MakeFrame();
  // The demo's report home is the account reports' map.
  CString home;
  ASSERT_TRUE(CMainFrame::GetChangePwdFuncUrl(home));
  ASSERT_EQ(home, CString("module://5?1510"));
  frame_->FollowLoginState(TRUE);
  ASSERT_TRUE(frame_->OpenUrlInDesktop(kReportDesktopId, kTickPageUrl, 0));
  ASSERT_EQ(DesktopUrl(kReportDesktopId), CString(kTickPageUrl));
  ASSERT_TRUE(frame_->OpenUrlInDesktop(1, kChartPageUrl, 0));
  ASSERT_EQ(frame_->SwitchDesktop(1, FALSE, FALSE), 1);
  frame_->FollowLoginState(FALSE);
  ASSERT_EQ(frame_->SwitchDesktop(1, FALSE, FALSE), 1);
  frame_->FollowLoginState(TRUE);
  EXPECT_EQ(DesktopUrl(kReportDesktopId), home);
  EXPECT_EQ(frame_->GetActiveDesktopID(), 1);
  EXPECT_EQ(DesktopUrl(1), CString(kChartPageUrl));
}

// The stock manager's match-report mode acts on the frames: a login in a match-report mode opens
// the mode's page on the report desktop of each frame showing its tab (the shown desktop stays);
// the login's end brings the frames back from desktops above 1 and takes the tab away, after
// which a login opens nothing there.
TEST_F(FrameAccessorsTest, TheMatchReportModeOpensItsPageOnTheReportDesktopAndItsEndTakesTheTab) {
  MakeStockMgr();
  LogIn();
  host_.runMode = 1;
  MakeFrame();
  frame_->FollowLoginState(TRUE);
  CDesktopTabCtrl& tabs = frame_->GetMainStatusBar()->GetDesktopTabs();
  ASSERT_EQ(tabs.FindDesktopKind(kReportDesktopId), 2);
  CString home;
  ASSERT_TRUE(CMainFrame::GetChangePwdFuncUrl(home));
  ASSERT_TRUE(frame_->OpenUrlInDesktop(kReportDesktopId, kTickPageUrl, 0));
  ASSERT_EQ(frame_->SwitchDesktop(1, FALSE, FALSE), 1);

  const struct {
    int mode;
    const char* url;  // the report desktop's page after the login
  } logins[] = {{0, kTickPageUrl}, {1, nullptr}, {4, nullptr}};
  for (const auto& l : logins) {
    ASSERT_TRUE(frame_->OpenUrlInDesktop(kReportDesktopId, kTickPageUrl, 0));
    stocks_->SetMiratMode(l.mode);
    EXPECT_TRUE(stocks_->UpdateMatchReportMode(2));
    EXPECT_EQ(DesktopUrl(kReportDesktopId), l.url != nullptr ? CString(l.url) : home) << l.mode;
    EXPECT_EQ(frame_->GetActiveDesktopID(), 1) << l.mode;
  }

  ASSERT_TRUE(frame_->ActivateDesktop(kReportDesktopId, FALSE, FALSE));
  ASSERT_TRUE(frame_->OpenUrlInDesktop(kReportDesktopId, kTickPageUrl, 0));
  EXPECT_TRUE(stocks_->UpdateMatchReportMode(0));
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);
  EXPECT_EQ(tabs.FindDesktopKind(kReportDesktopId), 0);
  stocks_->SetMiratMode(1);
  EXPECT_TRUE(stocks_->UpdateMatchReportMode(2));
  EXPECT_EQ(DesktopUrl(kReportDesktopId), CString(kTickPageUrl)) << "no tab, no page";
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);
}

TEST_F(FrameAccessorsTest, TheSymbolEntryTextIsTheShownBoxsTrimmedText) {
  MakeFrame();
  auto* bar = dynamic_cast<CGoxToolBar*>(frame_->GetSymbolToolBar());
  ASSERT_TRUE(bar != nullptr && bar->GetSymbolCombo() != nullptr);
  bar->GetSymbolCombo()->SetEditText("  2330 ");
  EXPECT_EQ(frame_->GetSymbolEntryText(), CString("2330"));
  bar->SetVisible(FALSE);
  usertest::Pump();
  EXPECT_EQ(frame_->GetSymbolEntryText(), CString()) << "no box shown";
  EXPECT_FALSE(frame_->GetToolBarSlot(5)->IsVisible()) << "the floating bar is not brought up";
}

// The strategy store's command asks first: only a yes signs the user in to the store and opens
// its home page.
TEST_F(FrameAccessorsTest, StrategyStoreOpensOnlyAfterTheUserSaysYes) {
  MakeFrame();
  const MainFrameServiceHooks saved = GetMainFrameServiceHooks();
  MainFrameServiceHooks hooks = saved;
  int homes = 0;
  hooks.strategyStoreAvailable = []() -> BOOL { return TRUE; };
  hooks.strategyStoreHome = [&homes] {
    ++homes;
    return CString();
  };
  SetMainFrameServiceHooks(hooks);
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    host_.asked.clear();
    host_.answer = answer;
    homes = 0;
    CString url = "command://sz_StrategyStore";
    EXPECT_TRUE(frame_->OpenUrl(url, 0));
    EXPECT_EQ(host_.asked, std::vector<UINT>{6627});
    EXPECT_EQ(homes, answer == IDYES ? 1 : 0);
    // Chosen from the delivered menus, the command runs (and asks) once as well.
    host_.asked.clear();
    homes = 0;
    frame_->SendMessage(WM_COMMAND, ItemId("策略商城"), 0);
    EXPECT_EQ(host_.asked, std::vector<UINT>{6627});
    EXPECT_EQ(homes, answer == IDYES ? 1 : 0);
  }
  SetMainFrameServiceHooks(saved);
}

// The brokerage's built-in command URLs: the public-information and video pages open in the
// outside browser's "help" window from the user's settings (an https address stays one); the
// strategy store, the brokerage's menu handler and the certificate service are taken and open
// nothing here.
TEST_F(FrameAccessorsTest, BuiltInCommandsOpenTheirConfiguredPagesOrAreTakenQuietly) {
  InstallOpener();
  MakeFrame();
  const struct {
    const char* publicInfo;
    const char* video;
    const char* url;
    const char* opens;  // nullptr: nothing
  } cases[] = {
      {"http://127.0.0.1/co?lang=tw", "", "command://sz_PublicInfo", "http://127.0.0.1/co?lang=tw"},
      {"http://127.0.0.1/co", "", "command://x_sz_PublicInfo_y", "http://127.0.0.1/co"},
      {"", "https://127.0.0.1/video/1", "menu;command://sz_HolmVideo", "https://127.0.0.1/video/1"},
      {"", "", "command://sz_PublicInfo", nullptr},
      {"", "", "command://sz_HolmVideo", nullptr},
      {"http://127.0.0.1/co", "", "command://sz_StrategyStore", nullptr},
      {"", "", "command://sz_SelfCmd?12", nullptr},
      {"", "", "command://sz_InvokeCaWeb?1", nullptr},
      {"http://127.0.0.1/co", "", "command://other?sz_InvokeCaWeb", nullptr},
  };
  std::vector<std::string> want;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    AfxGetApp()->WriteProfileString("Settings", "PublicInfoUrl", c.publicInfo);
    AfxGetApp()->WriteProfileString("Settings", "HolmVideoUrl", c.video);
    CString url = c.url;
    EXPECT_TRUE(frame_->OpenUrl(url, 2));
    if (c.opens != nullptr) want.emplace_back(c.opens);
  }
  AfxGetApp()->WriteProfileString("Settings", "PublicInfoUrl", "http://127.0.0.1/last");
  CString last = "command://sz_PublicInfo";
  EXPECT_TRUE(frame_->OpenUrl(last, 2));
  want.emplace_back("http://127.0.0.1/last");
  std::vector<std::string> got = OpenedWhenThereAre(want.size());
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

}  // namespace

namespace {

// What the frame's window was told, in order: its text set ('T') and its frame painted ('P').
std::string g_frameEvents;
WNDPROC g_frameProc = nullptr;
LRESULT CALLBACK FrameSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SETTEXT) g_frameEvents += 'T';
  if (m == WM_NCPAINT) g_frameEvents += 'P';
  return ::CallWindowProcA(g_frameProc, h, m, w, l);
}

// The report desktop shown after the trade desktop gets its caption drawn with its own title,
// though the report bars are laid out with drawing off after the title changed.
TEST_F(FrameCommandsTest, TheCaptionIsDrawnAgainForTheReportDesktopAfterTheTradeDesktop) {
  MakeFrame();
  MakeStockMgr();
  LogIn();
  host_.runMode = 1;
  ASSERT_TRUE(frame_->ShowDesktopTab(TRUE, kReportDesktopId));
  ASSERT_TRUE(frame_->ResetDesktop(kReportDesktopId));
  frame_->ShowWindow(SW_SHOW);
  usertest::Pump();
  frame_->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  usertest::Pump();
  ASSERT_EQ(frame_->GetActiveDesktopID(), kTradeDesktopId);
  g_frameEvents.clear();
  g_frameProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(frame_->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameSpy)));
  frame_->SendMessage(WM_COMMAND, kCmdFirstDesktop + kReportDesktopId, 0);
  usertest::Pump();
  ::SetWindowLongPtrA(frame_->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
  ASSERT_EQ(frame_->GetActiveDesktopID(), kReportDesktopId);
  CString title, report;
  frame_->GetWindowText(title);
  ASSERT_TRUE(report.LoadString(47451));
  EXPECT_NE(title.Find("[" + report + "]"), -1) << title;
  const size_t lastText = g_frameEvents.rfind('T');
  ASSERT_NE(lastText, std::string::npos) << "the title changed";
  EXPECT_NE(g_frameEvents.find('P', lastText), std::string::npos) << g_frameEvents;
  host_.runMode = 0;
}

}  // namespace
