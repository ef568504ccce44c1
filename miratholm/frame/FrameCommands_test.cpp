// The frame's command gate before and after the demo user's login, the frame commands from
// outside (0x40C), the desktop keys, the pane commands, the start pages, the active document as a
// home page, the symbol toolbar's end controls and the stock manager's list notices, through a
// real main frame with the demo user's delivered menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CNewsArticleHtml.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/frame/ToolbarHostControl.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/frame/DemoLogin_test.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CWinApp.h"
#include "miratholm/frame/NewsBarConfig.h"
#include "miratholm/frame/FrameIds.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/user/accel.h"
#include "platform/user/menu.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/tempdir_testutil.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPImageManager.h"

namespace {

// What the session window is told, in order; a close query is answered "close the frame".
std::vector<std::string> g_session;
LRESULT CALLBACK SessionProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) g_session.push_back(std::to_string(LOWORD(w)));
  if (m == kMsgFrameToSessionViewState) g_session.push_back("view:" + std::to_string(w));
  if (m == kMsgFrameToSessionCloseQuery) return kCloseAnswerFrame;
  return ::DefWindowProcA(h, m, w, l);
}

// The messages of one number that windows were sent or posted, by window.
class MessageSpy {
 public:
  explicit MessageSpy(UINT msg) : m_msg(msg) {
    s_self = this;
    m_sent = ::SetWindowsHookExA(WH_CALLWNDPROC, Sent, nullptr, ::GetCurrentThreadId());
    m_posted = ::SetWindowsHookExA(WH_GETMESSAGE, Posted, nullptr, ::GetCurrentThreadId());
  }
  ~MessageSpy() {
    ::UnhookWindowsHookEx(m_sent);
    ::UnhookWindowsHookEx(m_posted);
    s_self = nullptr;
  }
  MessageSpy(const MessageSpy&) = delete;
  MessageSpy& operator=(const MessageSpy&) = delete;
  struct Seen {
    HWND hwnd;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Seen> seen;
  size_t CountFor(HWND h) const {
    size_t n = 0;
    for (const Seen& s : seen) n += s.hwnd == h ? 1 : 0;
    return n;
  }

 private:
  static LRESULT CALLBACK Sent(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPSTRUCT*>(lp);
    if (code >= 0 && s_self != nullptr && m->message == s_self->m_msg) s_self->seen.push_back({m->hwnd, m->wParam, m->lParam});
    return ::CallNextHookEx(nullptr, code, wp, lp);
  }
  static LRESULT CALLBACK Posted(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<MSG*>(lp);
    if (code >= 0 && wp == PM_REMOVE && s_self != nullptr && m->message == s_self->m_msg)
      s_self->seen.push_back({m->hwnd, m->wParam, m->lParam});
    return ::CallNextHookEx(nullptr, code, wp, lp);
  }
  static inline MessageSpy* s_self = nullptr;
  UINT m_msg;
  HHOOK m_sent = nullptr, m_posted = nullptr;
};

// The state an item is given: -1 when nothing answered.
class RecordingCmdUI : public CCmdUI {
 public:
  explicit RecordingCmdUI(UINT id) { m_nID = id; }
  void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
  int enabled = -1;
};

struct AskingHost : ICommonHost {
  std::vector<UINT> asked;
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    asked.push_back(nId);
    return IDOK;
  }
};

// The window that stands for the session's mini window: what it was sent.
std::vector<UINT> g_mini;
LRESULT CALLBACK MiniProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == 0x605 || m == 0x609) g_mini.push_back(m);
  return ::DefWindowProcA(h, m, w, l);
}

// A module view with a window of its own below it, standing for the Hong Kong module view.
class CHKStandInWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CHKStandInWnd)

 public:
  CWnd m_child;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
    return m_child.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, 1) ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CHKStandInWnd, CChildViewWnd)
BEGIN_MESSAGE_MAP(CHKStandInWnd, CChildViewWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class CGateApp : public CWinApp {
 public:
  CGateApp() : CWinApp("MiratFrameGate") {}
};

class FrameGateTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    SetCommonHost(&host_);
    folder_ = gox::test::MakeTempDir("frame_gate");
    GetSysParam().Load(folder_.c_str());
    WNDCLASSA wc{};
    wc.lpfnWndProc = SessionProc;
    wc.lpszClassName = "FrameGateSession";
    ::RegisterClassA(&wc);
    wc.lpfnWndProc = MiniProc;
    wc.lpszClassName = "FrameGateMini";
    ::RegisterClassA(&wc);
    session_ = ::CreateWindowExA(0, "FrameGateSession", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    mini_ = ::CreateWindowExA(0, "FrameGateMini", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(session_ != nullptr && mini_ != nullptr);
    g_session.clear();
    g_mini.clear();
    // The program's session: the login library's state (a test of other things than the gate
    // is logged in as far as the frame knows), and the mini window.
    MainFrameServiceHooks hooks;
    hooks.sessionLoggedIn = [this] { return !gated_ || VornIsLogin(); };
    HWND mini = mini_;
    hooks.miniWindow = [mini] { return mini; };
    SetMainFrameServiceHooks(hooks);
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
    usertest::Pump();
    login_.End();
    SetMainFrameServiceHooks({});
    ::DestroyWindow(mini_);
    ::DestroyWindow(session_);
    GetSysParam().ResetToDefaults();
    SetCommonHost(nullptr);
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  void MakeFrame(std::string config = DemoConfig()) {
    CMainFrameInit init;
    init.frameIndex = 6;
    init.userConfigXml = std::move(config);
    init.sessionWnd = session_;
    HWND h = CreateMiratMainFrame(init);
    ASSERT_NE(h, nullptr);
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
    usertest::Pump();
  }
  void Command(UINT id) {
    frame_->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    usertest::Pump();
  }
  int ItemState(UINT id) {
    RecordingCmdUI ui(id);
    frame_->OnCmdMsg(id, (int)CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.enabled;
  }
  CString Url() {
    CgoxDoc* doc = frame_->GetCurrentDoc();
    return doc != nullptr ? doc->GetUrlInfo().GetUrl() : CString();
  }
  CPageViewWnd* PageView() {
    auto* view = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
    auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
    return host != nullptr ? host->GetPageView() : nullptr;
  }
  CGateApp app_;
  bool gated_ = false;
  FrameSchemeHost paint_;
  AskingHost host_;
  std::string folder_;
  HWND session_ = nullptr, mini_ = nullptr;
  DemoLogin login_;
  CMainFrame* frame_ = nullptr;
};

// Before the login only the login commands, the desktop commands and refresh run, and the items
// of every other command are disabled but five; after the login everything runs again.
TEST_F(FrameGateTest, BeforeTheLoginOnlyTheAlwaysAllowedCommandsRun) {
  gated_ = true;
  MakeFrame();
  ASSERT_FALSE(CMainFrame::IsSessionLoggedIn());
  // The session's message list (1922) is held back; the desktop command runs.
  Command(1922);
  EXPECT_EQ(g_session, std::vector<std::string>{});
  const BOOL statusShown = frame_->GetMainStatusBar()->IsWindowVisible();
  Command(kCmdToggleStatusBar);
  EXPECT_EQ(frame_->GetMainStatusBar()->IsWindowVisible(), statusShown);
  Command(kCmdFirstDesktop + 1);
  EXPECT_EQ(frame_->GetActiveDesktopID(), 1);
  Command(kCmdFirstDesktop);
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);
  {
    // Refresh reaches every window below the view, the page's panes too.
    MessageSpy refresh(0x605);
    Command(6203);
    EXPECT_GE(refresh.seen.size(), 2u);
  }
  const struct {
    UINT id;
    int before;  // what the item is given before the login (-1: its own handlers, which enable it)
  } items[] = {
      {1912, 1}, {1940, 1}, {6258, 1}, {7007, 1}, {7008, 1},  // enabled, though held back
      {1922, 0}, {kCmdToggleStatusBar, 0}, {kCmdFullScreen, 0}, {kCmdSystemParameters, 0},
      {kCmdFirstDesktop, -1}, {kCmdShowTradeDesktop, -1}, {6203, -1}, {kCmdLogout, -1},
  };
  for (const auto& item : items) {
    if (item.before < 0) {
      EXPECT_NE(ItemState(item.id), 0) << item.id;
    } else {
      EXPECT_EQ(ItemState(item.id), item.before) << item.id;
    }
  }

  ASSERT_TRUE(login_.LogIn());
  for (UINT id : {1922u, (UINT)kCmdToggleStatusBar, (UINT)kCmdSystemParameters}) EXPECT_NE(ItemState(id), 0) << id;
  Command(1922);
  EXPECT_EQ(g_session, std::vector<std::string>{"1922"});
  Command(kCmdToggleStatusBar);
  EXPECT_NE(frame_->GetMainStatusBar()->IsWindowVisible(), statusShown);
}

// The Hong Kong module view refreshes its windows itself: refresh tells it alone.
TEST_F(FrameGateTest, RefreshTellsTheHongKongModuleViewAlone) {
  MakeFrame();
  ASSERT_TRUE(login_.LogIn());
  struct Restore {
    CRuntimeClass* cls = GetModuleViewClass(16);
    ~Restore() { SetModuleViewClass(16, cls); }
  } restore;
  SetModuleViewClass(16, RUNTIME_CLASS(CHKStandInWnd));
  CString url = "module://16";
  ASSERT_TRUE(frame_->OpenUrl(url, 2));
  auto* view = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
  ASSERT_NE(view, nullptr);
  auto* module = dynamic_cast<CHKStandInWnd*>(view->GetHostedWnd());
  ASSERT_NE(module, nullptr);
  MessageSpy refresh(0x605);
  Command(6203);
  EXPECT_EQ(refresh.seen.size(), 1u);
  EXPECT_EQ(refresh.CountFor(module->GetSafeHwnd()), 1u);
}

// The commands carried out by the command bars' own controls and pop-ups, and the news embed
// page, are always enabled.
TEST_F(FrameGateTest, TheCommandBarsControlCommandsAreAlwaysEnabled) {
  MakeFrame();
  ASSERT_TRUE(login_.LogIn());
  for (UINT id : {6150u, 5012u, 5017u, 5031u, 5039u, 5041u, 6286u, 6290u, 6450u, 6458u, 6257u, 6260u, 6268u, 7130u, 7145u, 26078u})
    EXPECT_EQ(ItemState(id), 1) << id;
}

// Each action of 0x40C: what the session is told, the link it posts, and the answer; the actions
// that need an argument answer 0 without one, and so do those with no window to go to.
TEST_F(FrameGateTest, FrameCommandsFromOutsideDoWhatTheirActionSays) {
  MakeFrame();
  const CString symbol = "2330.TW";
  const struct {
    WPARAM action;
    const CString* text;
    LRESULT answer;
    std::vector<std::string> session;
    int linkType;  // the link it posts (-1: none)
    BOOL tradeUrl;
  } cases[] = {
      {1, nullptr, 1, {"view:2"}, -1, FALSE},
      {5, nullptr, 1, {"view:0"}, -1, FALSE},
      {4, &symbol, 1, {"view:0"}, 51, FALSE},
      {7, &symbol, 1, {"view:0"}, 52, FALSE},
      {4, nullptr, 0, {}, -1, FALSE},
      {10, nullptr, 0, {}, -1, FALSE},
      {8, nullptr, 0, {}, -1, FALSE},
      {2, nullptr, 0, {}, -1, FALSE},
      {6, &symbol, 0, {}, -1, FALSE},  // no mini-mode pop-up
      {10, &symbol, 1, {"view:0"}, 51, TRUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    g_session.clear();
    MessageSpy posted(WM_COMMAND);
    const LRESULT answer = frame_->SendMessage(kMsgOutsideCommand, c.action, reinterpret_cast<LPARAM>(c.text));
    usertest::Pump();
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(g_session, c.session);
    if (c.linkType >= 0) {
      EXPECT_EQ(frame_->GetLinkType(), c.linkType);
      EXPECT_EQ(frame_->GetLinkSymbol(), symbol);
      const UINT cmd = c.linkType == 51 ? kCmdLinkSymbolPage1 : kCmdLinkSymbolPage0;
      bool seen = false;
      for (const auto& s : posted.seen) seen = seen || (s.hwnd == frame_->m_hWnd && LOWORD(s.wParam) == cmd);
      EXPECT_TRUE(seen) << "the link command is posted";
    }
    EXPECT_EQ(frame_->IsTradeUrlOpened(), c.tradeUrl);
  }
  // An order goes to the trade desktop, which takes it (and lets it go without a trade pane).
  EXPECT_EQ(frame_->SendMessage(kMsgOutsideCommand, 8, reinterpret_cast<LPARAM>(new COrder)), 1);
  // A news header shows its article in the article window; action 3 closes it.
  NewsHeader header;
  std::memset(&header, 0, sizeof header);
  EXPECT_EQ(frame_->SendMessage(kMsgOutsideCommand, 2, reinterpret_cast<LPARAM>(&header)), 1);
  CNewsArticleHtml* article = frame_->GetNewsArticle();
  ASSERT_TRUE(article != nullptr && article->m_pDockFrame != nullptr);
  EXPECT_TRUE(article->m_pDockFrame->IsWindowVisible());
  EXPECT_EQ(frame_->SendMessage(kMsgOutsideCommand, 3, 0), 1);
  usertest::Pump();
  EXPECT_FALSE(article->m_pDockFrame->IsWindowVisible());
  // The mini window refreshes.
  EXPECT_EQ(frame_->SendMessage(kMsgOutsideCommand, 9, 0), 1);
  EXPECT_EQ(g_mini, std::vector<UINT>{0x605});

  // A close while a modal dialog disables a frame says so and keeps the frame; else it closes.
  frame_->EnableWindow(FALSE);
  EXPECT_EQ(frame_->SendMessage(kMsgOutsideCommand, 0, 0), 1);
  EXPECT_EQ(host_.asked, std::vector<UINT>{63000});
  EXPECT_TRUE(::IsWindow(frame_->m_hWnd));
  frame_->EnableWindow(TRUE);
  const HWND hFrame = frame_->m_hWnd;
  frame_->SendMessage(kMsgOutsideCommand, 0, 0);
  usertest::Pump();
  EXPECT_FALSE(::IsWindow(hFrame));
  frame_ = nullptr;
}

// The desktop keys: 9254-9262 always switch; 9242-9252 switch unless the view takes the key (with
// the trading keyboard every view but a page view does).
TEST_F(FrameGateTest, DesktopKeysSwitchUnlessTheViewTakesTheKey) {
  MakeFrame();
  const struct {
    int keyboard;
    const char* url;  // what desktop 0 shows
    UINT command;
    int desktop;  // the active desktop afterwards
  } cases[] = {
      {0, kDefaultPageUrl, 9255, 1}, {0, kDefaultPageUrl, 9257, 3}, {0, kDefaultPageUrl, 9243, 1},
      {1, kDefaultPageUrl, 9243, 1},  // a page view whose panes do not take the key
      {1, kDefaultPageUrl, 9256, 0},  // desktop 2 is not available: no switch
      {0, "module://5?1000", 9243, 1},
      {1, "module://5?1000", 9243, 0},  // a module view takes the key
      {1, "module://5?1000", 9255, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " " + std::to_string(c.command));
    GetSysParam().SetKeyBoardType(0);
    Command(kCmdFirstDesktop);
    CString url = c.url;
    ASSERT_TRUE(frame_->OpenUrl(url, 2));
    GetSysParam().SetKeyBoardType(c.keyboard);
    Command(c.command);
    EXPECT_EQ(frame_->GetActiveDesktopID(), c.desktop);
  }
}

// Printing is at hand as in a desktop program: 檔案 offers 列印 (with Ctrl+P beside it) and 預覽列印
// before 列印設定, both keyboards give Ctrl+P to the print command, the standard toolbar carries
// the print button (so does the symbol toolbar), and the print command reaches the active view, whose print dialog opens.
TEST_F(FrameGateTest, FileMenuKeysAndStandardBarPrintTheActiveView) {
  HMENU bar = UserLoadResourceMenu(kIdMainMenu);
  ASSERT_NE(bar, nullptr);
  HMENU file = ::GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  std::vector<UINT> ids;
  for (int i = 0; i < ::GetMenuItemCount(file); ++i) ids.push_back(::GetMenuItemID(file, i));
  const auto print = std::find(ids.begin(), ids.end(), static_cast<UINT>(ID_FILE_PRINT));
  ASSERT_NE(print, ids.end());
  ASSERT_LT(print + 2, ids.end());
  EXPECT_EQ(print[1], static_cast<UINT>(ID_FILE_PRINT_PREVIEW));
  EXPECT_EQ(print[2], static_cast<UINT>(ID_FILE_PRINT_SETUP));
  char text[128] = {};
  ::GetMenuStringA(file, ID_FILE_PRINT, text, sizeof text, MF_BYCOMMAND);
  EXPECT_NE(std::string(text).find("\tCtrl+P"), std::string::npos) << text;
  ::DestroyMenu(bar);

  MakeFrame();
  for (int keyboard : {0, 1}) {
    GetSysParam().SetKeyBoardType(keyboard);
    ASSERT_TRUE(frame_->LoadFrameAccelerators());
    std::vector<ACCEL> keys(static_cast<size_t>(::CopyAcceleratorTableA(frame_->m_hAccelTable, nullptr, 0)));
    ::CopyAcceleratorTableA(frame_->m_hAccelTable, keys.data(), static_cast<int>(keys.size()));
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const ACCEL& a) {
      return a.key == 'P' && a.cmd == ID_FILE_PRINT && (a.fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT)) == (FVIRTKEY | FCONTROL);
    })) << "keyboard " << keyboard;
  }
  GetSysParam().SetKeyBoardType(0);
  frame_->LoadFrameAccelerators();
  CXTPToolBar* standard = frame_->GetToolBarSlot(0);
  ASSERT_NE(standard, nullptr);
  EXPECT_NE(standard->GetControls()->FindControl(6008), nullptr);
  // The symbol toolbar, the bar a first start shows, in either display mode.
  CXTPControl* button = frame_->GetSymbolToolBar()->GetControls()->FindControl(6008, FALSE, FALSE);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsVisible());

  Command(kCmdFirstDesktop);
  CString url = kDefaultPageUrl;
  ASSERT_TRUE(frame_->OpenUrl(url, 2));
  usertest::Pump();
  int dialogs = 0;
  CPrintDialog::SetChooser([&](CPrintDialog&) {
    ++dialogs;
    return IDCANCEL;
  });
  for (UINT id : {static_cast<UINT>(ID_FILE_PRINT), 6008u}) Command(id);
  CPrintDialog::SetChooser({});
  EXPECT_EQ(dialogs, 2);
}

// 6252 opens the focused pane frame's menu at its corner; 6256 docks and shows the help pane, and
// hides it again.
TEST_F(FrameGateTest, PaneCommandsGoToTheFocusedPaneFrame) {
  MakeFrame();
  CPageViewWnd* page = PageView();
  ASSERT_NE(page, nullptr);
  CPaneFrame* pane = page->GetActivePaneFrame();
  ASSERT_TRUE(pane != nullptr && pane->GetSafeHwnd() != nullptr);
  {
    MessageSpy menu(WM_CONTEXTMENU);
    Command(6252);
    ASSERT_EQ(menu.CountFor(pane->m_hWnd), 1u);
    CRect rc;
    pane->GetWindowRect(&rc);
    EXPECT_EQ(menu.seen.front().wParam, reinterpret_cast<WPARAM>(page->m_hWnd));
    EXPECT_EQ(menu.seen.front().lParam, MAKELPARAM(rc.left, rc.top));
  }
  ASSERT_NE(frame_->FindHelpPane(kHelpPaneId), nullptr);
  EXPECT_EQ(frame_->FindHelpPane(1), nullptr);
  const BOOL shown = frame_->IsHelpPaneShown(kHelpPaneId);
  Command(6256);
  EXPECT_NE(frame_->IsHelpPaneShown(kHelpPaneId), shown);
  Command(6256);
  EXPECT_EQ(frame_->IsHelpPaneShown(kHelpPaneId), shown);

  // 6255 shows the explorer where it last stood (floating when it floated); 6256 docks it at the
  // frame's left.
  CMainDockingPaneManager* panes = frame_->GetHelpPaneManager();
  CXTPDockingPane* explorer = frame_->FindHelpPane(kHelpPaneId);
  if (!frame_->IsHelpPaneShown(kHelpPaneId)) Command(6256);
  ASSERT_TRUE(frame_->IsHelpPaneShown(kHelpPaneId));
  panes->FloatPane(explorer, CRect(100, 100, 360, 500));
  Command(kCmdToggleHelpPane);
  ASSERT_FALSE(frame_->IsHelpPaneShown(kHelpPaneId));
  Command(kCmdToggleHelpPane);
  EXPECT_TRUE(frame_->IsHelpPaneShown(kHelpPaneId));
  EXPECT_TRUE(explorer->IsFloating()) << "6255 leaves it floating";
  Command(kCmdToggleHelpPane);
  Command(6256);
  EXPECT_TRUE(frame_->IsHelpPaneShown(kHelpPaneId));
  EXPECT_FALSE(explorer->IsFloating()) << "6256 docks it";
  EXPECT_EQ(explorer->GetDirection(), xtpPaneDockLeft);

  // Its close button (the frame hears the pane closing) folds it, and the next document opens
  // without it rather than keeping the folded strip.
  panes->OnDocumentUrl("page://Tick.goxp");
  ASSERT_TRUE(frame_->IsHelpPaneShown(kHelpPaneId));
  panes->NotifyAction(xtpPaneActionClosing, explorer);
  panes->OnDocumentUrl("page://Quote.goxp");
  EXPECT_FALSE(frame_->IsHelpPaneShown(kHelpPaneId));
  Command(kCmdToggleHelpPane);
  EXPECT_TRUE(frame_->IsHelpPaneShown(kHelpPaneId)) << "the command shows it again";
  EXPECT_FALSE(panes->GetExplorer().IsCollapsed());
  // Docked by the user, it is the document kind's choice again.
  Command(kCmdToggleHelpPane);
  ASSERT_FALSE(frame_->IsHelpPaneShown(kHelpPaneId));
  panes->NotifyAction(xtpPaneActionDocked, explorer);
  panes->OnDocumentUrl("page://Tick.goxp");
  EXPECT_TRUE(frame_->IsHelpPaneShown(kHelpPaneId));
}

// The documents' host asks the session whether it is in mini mode (no session: it is not).
TEST_F(FrameGateTest, TheDocumentHostAsksTheSessionForMiniMode) {
  MakeFrame();
  ASSERT_NE(GetDocHost(), nullptr);
  EXPECT_FALSE(GetDocHost()->IsMiniModeActive());
  for (const BOOL on : {TRUE, FALSE}) {
    MainFrameServiceHooks hooks = GetMainFrameServiceHooks();
    hooks.miniMode = [on] { return on; };
    SetMainFrameServiceHooks(hooks);
    EXPECT_EQ(GetDocHost()->IsMiniModeActive(), on);
  }
}

// The home pages of HomePageType 0 (the configuration's start page of the desktop) and 1 (the
// desktop's own page of the last close), each falling back to its desktop's start page (the demo
// configuration starts desktop 0 on the quote page and desktop 1 on the chart page).
TEST_F(FrameGateTest, HomePagesFollowTheirTypeAndFallBackToTheStartPage) {
  MakeFrame();
  CString url, desc;
  ASSERT_TRUE(CMainFrame::GetStartPageFunction(2, url, desc));
  EXPECT_EQ(url, CString("module://5?1000"));
  ASSERT_TRUE(CMainFrame::GetStartPageFunction(9, url, desc));  // past the end: the first
  EXPECT_EQ(url, CString(kDefaultPageUrl));
  const CString section = frame_->GetSettingSection();
  CWinApp* app = AfxGetApp();
  ASSERT_NE(app, nullptr);
  const struct {
    int desktop, type;
    const char *lastUrl, *lastTitle;  // the desktop's values of the last close (NULL: none)
    const char *url, *title;
  } cases[] = {
      {0, 0, nullptr, nullptr, kDefaultPageUrl, nullptr},
      {1, 1, "page://last/one", "Last one", "page://last/one", "Last one"},
      {1, 1, nullptr, nullptr, kChartPageUrl, nullptr},  // nothing saved: the start page
      {0, 1, "page://last/one", "Last one", kDefaultPageUrl, nullptr},  // desktop 1's page is not desktop 0's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.desktop) + "/" + std::to_string(c.type));
    app->WriteProfileString(section, "LastUrl1", c.lastUrl != nullptr ? c.lastUrl : "");
    app->WriteProfileString(section, "LastUrlTitle1", c.lastTitle != nullptr ? c.lastTitle : "");
    GetSysParam().SetHomePageType(c.desktop, c.type);
    CString title;
    EXPECT_EQ(frame_->GetDesktopHomePage(c.desktop, title), CString(c.url));
    if (c.title != nullptr) {
      EXPECT_EQ(title, CString(c.title));
    }
  }
  app->WriteProfileString(section, "LastUrl1", nullptr);
  app->WriteProfileString(section, "LastUrlTitle1", nullptr);
  // Type 2, the desktop's "HomePageUrl": the title ends at the first '@'; without one the whole
  // entry is the address.
  const struct {
    const char *entry, *title, *url;
  } entries[] = {{"Mine@http://127.0.0.1/a@b", "Mine", "http://127.0.0.1/a@b"},
                 {"http://127.0.0.1/plain", "", "http://127.0.0.1/plain"},
                 {"@http://127.0.0.1/none", "", "http://127.0.0.1/none"}};
  GetSysParam().SetHomePageType(1, 2);
  for (const auto& e : entries) {
    GetSysParam().SetHomePageUrl(1, e.entry);
    CString title;
    EXPECT_EQ(frame_->GetDesktopHomePage(1, title), CString(e.url)) << e.entry;
    EXPECT_EQ(title, CString(e.title)) << e.entry;
  }
  GetSysParam().SetHomePageType(1, 0);
  GetSysParam().SetHomePageUrl(1, "");

  // The active document as a home page: the quote page is one, a blank page is not.
  CString title, msg;
  ASSERT_TRUE(frame_->GetActiveDocumentUrl(url, title, msg)) << (LPCSTR)msg;
  EXPECT_EQ(url, Url());
  EXPECT_TRUE(msg.IsEmpty());
  CString blank = "page://";
  ASSERT_TRUE(frame_->OpenUrl(blank, 2));
  EXPECT_FALSE(frame_->GetActiveDocumentUrl(url, title, msg));
  CString expected;
  expected.LoadString(47446);
  EXPECT_EQ(msg, expected);
  EXPECT_TRUE(url.IsEmpty());
}

TEST_F(FrameGateTest, WithoutStartPagesTheHomePageIsTheSystemQuotePage) {
  MakeFrame(std::string());
  CString url, desc, title;
  EXPECT_FALSE(CMainFrame::GetStartPageFunction(0, url, desc));
  EXPECT_TRUE(url.IsEmpty());
  EXPECT_EQ(frame_->GetDesktopHomePage(0, title), CString(kDefaultPageUrl));
}

// The symbol toolbar ends with the hidden holder of static 6300 and button 6070.
TEST_F(FrameGateTest, SymbolToolBarEndsWithTheStaticHolderAndTheServiceButton) {
  MakeFrame();
  CXTPToolBar* bar = frame_->GetSymbolToolBar();
  ASSERT_NE(bar, nullptr);
  CXTPControls* controls = bar->GetControls();
  const int n = controls->GetCount();
  ASSERT_GE(n, 2);
  auto* holder = dynamic_cast<CXTPControlCustom*>(controls->GetAt(n - 2));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetID(), 6300);
  EXPECT_FALSE(holder->IsVisible());
  EXPECT_EQ(holder->GetFlags() & xtpFlagRightAlign, (DWORD)xtpFlagRightAlign);
  CWnd* statics = holder->GetControl();
  ASSERT_TRUE(statics != nullptr && statics->GetSafeHwnd() != nullptr);
  EXPECT_EQ(::GetDlgCtrlID(statics->m_hWnd), 6300);
  CRect rc;
  statics->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(24, 24));
  // The bar's click and hot tracking reach the static as the mouse messages it handles itself.
  auto* host = dynamic_cast<CToolbarHostControl*>(holder);
  ASSERT_NE(host, nullptr);
  static std::vector<UINT> seen;
  static WNDPROC original = nullptr;
  seen.clear();
  original = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
      statics->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_LBUTTONDOWN || m == WM_MOUSEHOVER || m == WM_MOUSELEAVE) seen.push_back(m);
        return ::CallWindowProcA(original, h, m, w, l);
      })));
  host->OnClick();
  host->OnSetSelected(TRUE);
  host->OnSetSelected(FALSE);
  ::SetWindowLongPtrA(statics->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEHOVER, WM_MOUSELEAVE}));
  CXTPControl* button = controls->GetAt(n - 1);
  EXPECT_EQ(button->GetID(), (int)kCmdFirstMenu1950Page);
  EXPECT_EQ(button->GetIconId(), 6072);
  EXPECT_TRUE(frame_->GetCommandBars()->GetImageManager()->HasIcon(6072));
  CString tip;
  tip.LoadString(6071);
  EXPECT_FALSE(tip.IsEmpty());
  EXPECT_EQ(button->GetTooltip(), tip);
}

// A warning notice of the quote service shows the mark at the symbol toolbar's end; its end hides it.
TEST_F(FrameGateTest, WarningNoticesShowTheMarkOnTheSymbolToolBar) {
  MakeFrame();
  CXTPToolBar* bar = frame_->GetSymbolToolBar();
  ASSERT_NE(bar, nullptr);
  CXTPControls* controls = bar->GetControls();
  CXTPControl* holder = controls->GetAt(controls->GetCount() - 2);
  CWarningMarkStatic* mark = frame_->GetWarningMark();
  ASSERT_NE(mark, nullptr);
  mark->m_miniWarning = [] { return TRUE; };
  frame_->OnWarningNotice(1, TRUE);
  EXPECT_TRUE(holder->IsVisible());
  EXPECT_TRUE(mark->GetStyle() & WS_VISIBLE);
  bar->OnRecalcLayout();
  CRect barRc, markRc;
  bar->GetWindowRect(&barRc);
  mark->GetWindowRect(&markRc);
  EXPECT_EQ(markRc.Size(), CSize(24, 24));
  EXPECT_TRUE(barRc.PtInRect(markRc.CenterPoint())) << markRc.left << "," << markRc.top << " in " << barRc.left << ","
                                                    << barRc.top << "-" << barRc.right << "," << barRc.bottom;
  // A click shows the session's message dialog; a session that cannot show it leaves the frame
  // its command 1924.
  const MainFrameServiceHooks kept = GetMainFrameServiceHooks();
  for (BOOL shown : {TRUE, FALSE}) {
    MainFrameServiceHooks hooks = kept;
    int asked = 0;
    hooks.showMessageDialog = [&asked, shown]() -> BOOL {
      ++asked;
      return shown;
    };
    SetMainFrameServiceHooks(hooks);
    MessageSpy commands(WM_COMMAND);
    mark->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    usertest::Pump();
    size_t posted = 0;
    for (const auto& m : commands.seen) posted += m.hwnd == frame_->m_hWnd && LOWORD(m.wParam) == 1924;
    EXPECT_EQ(asked, 1) << shown;
    EXPECT_EQ(posted, shown ? 0u : 1u) << shown;
  }
  SetMainFrameServiceHooks(kept);
  frame_->OnWarningNotice(1, FALSE);
  EXPECT_FALSE(holder->IsVisible());
  EXPECT_FALSE(mark->GetStyle() & WS_VISIBLE);
}

// The frame hides the windows it owns that show and brings back only those.
TEST_F(FrameGateTest, TheFramesFloatingWindowsHideAndComeBackWithIt) {
  MakeFrame();
  auto owned = [this](BOOL visible) {
    HWND h = ::CreateWindowExA(0, "STATIC", "floating", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 20, 20,
                               frame_->m_hWnd, nullptr, nullptr, nullptr);
    EXPECT_NE(h, nullptr);
    return h;
  };
  const HWND shown = owned(TRUE), closed = owned(FALSE);
  frame_->ShowFloatingWindows(FALSE);
  EXPECT_FALSE(::IsWindowVisible(shown));
  frame_->ShowFloatingWindows(FALSE);  // twice: still one to bring back
  frame_->ShowFloatingWindows(TRUE);
  EXPECT_TRUE(::IsWindowVisible(shown));
  EXPECT_FALSE(::IsWindowVisible(closed)) << "a window that was not showing stays hidden";
  frame_->ShowFloatingWindows(FALSE);
  ::DestroyWindow(shown);
  frame_->ShowFloatingWindows(TRUE);  // a window gone meanwhile is passed over
  ::DestroyWindow(closed);
}

// The stock manager's list notices: the colours (25) and display settings (24, the mini window
// too) reach every window, the last pages are restored again (20); other sub-kinds are not these.
TEST_F(FrameGateTest, ListNoticesOfTheStockManagerReachTheWindows) {
  MakeFrame();
  const auto notice = [this](int32_t kind, const char* text) {
    std::vector<BYTE> record(512, 0);
    std::memcpy(record.data() + 72, &kind, sizeof kind);
    std::memcpy(record.data() + 76, text, std::strlen(text));
    frame_->SendMessage(kMsgStockMgrNotice, kStockMgrSessionMessage, reinterpret_cast<LPARAM>(record.data()));
    usertest::Pump();
  };
  const HWND view = frame_->GetCurrentView()->m_hWnd;
  {
    MessageSpy colours(kMsgColorSetChanged);
    notice(25, "");
    EXPECT_GE(colours.CountFor(view), 1u);
  }
  {
    MessageSpy display(kMsgDisplayChanged);
    notice(24, "");
    EXPECT_GE(display.CountFor(view), 1u);
    EXPECT_EQ(g_mini, std::vector<UINT>{0x609});
  }
  {
    MessageSpy restore(WM_COMMAND);
    notice(20, "");
    bool seen = false;
    for (const auto& s : restore.seen) seen = seen || (s.hwnd == frame_->m_hWnd && LOWORD(s.wParam) == kCmdRestoreLastUrls);
    EXPECT_TRUE(seen);
  }
  EXPECT_FALSE(frame_->OnSymbolListNotice(7, ""));
  EXPECT_TRUE(frame_->OnSymbolListNotice(4, ""));
  EXPECT_EQ(CMainFrame::GetListNoticeText(std::vector<BYTE>(512, 'x').data()).GetLength(), 512 - 76);
}

// The news bar's settings (6254) live in the frame's settings section: a new frame reads what
// was kept, an empty section gives the defaults. The adapter addresses (25178) wait for the login.
TEST_F(FrameGateTest, NewsBarSettingsAreKeptAndTheAdapterDialogWaitsForTheLogin) {
  gated_ = true;
  MakeFrame();
  EXPECT_EQ(ItemState(kCmdAdapterAddresses), 0);
  ASSERT_TRUE(login_.LogIn());
  EXPECT_EQ(ItemState(kCmdAdapterAddresses), 1);
  for (UINT id : {(UINT)kCmdNewsBarSettings, (UINT)kCmdAdapterAddresses}) {
    AFX_CMDHANDLERINFO info{};
    EXPECT_TRUE(frame_->OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << id;
  }
  const CNewsBarModeData defaults;
  EXPECT_FALSE(frame_->GetNewsBarSettings().Differs(defaults));
  const CString section = frame_->GetSettingSection();
  frame_->DestroyWindow();
  usertest::Pump();
  frame_ = nullptr;

  CNewsBarModeData kept;
  kept.SetRows(7);
  kept.SetTextFontFace("Face A");
  kept.m_nFilterProvider = 1;
  kept.m_arProvider.Add("CNA");
  kept.m_arProvider.Add("MIR");
  kept.m_nFilterCat = 1;
  kept.m_arCat.Add("01");
  SaveNewsBarConfig(kept, section);
  MakeFrame();
  const CNewsBarModeData& read = frame_->GetNewsBarSettings();
  EXPECT_FALSE(read.Differs(kept));
  EXPECT_EQ(read.GetRows(), 7);
  EXPECT_EQ(read.GetTextFontFace(), "Face A");
  ASSERT_EQ(read.m_arProvider.GetSize(), 2);
  EXPECT_EQ(read.m_arProvider[1], "MIR");

  // The lists are kept as the ids joined with ","; empty pieces read back as nothing, and the
  // counted form kept before still reads as its ids.
  EXPECT_EQ(AfxGetApp()->GetProfileString(section, "arProvider", ""), "CNA,MIR");
  struct Kept { const char* text; std::vector<const char*> ids; };
  for (const Kept& k : {Kept{",CNA,,MIR,", {"CNA", "MIR"}}, Kept{"", {}}, Kept{"2,CNA,MIR", {"CNA", "MIR"}}, Kept{"3,CNA", {"3", "CNA"}}}) {
    AfxGetApp()->WriteProfileString(section, "arProvider", k.text);
    CNewsBarModeData back;
    LoadNewsBarConfig(back, section);
    ASSERT_EQ(back.m_arProvider.GetSize(), static_cast<INT_PTR>(k.ids.size())) << k.text;
    for (size_t i = 0; i < k.ids.size(); ++i) EXPECT_EQ(back.m_arProvider[static_cast<INT_PTR>(i)], k.ids[i]) << k.text;
  }
  CNewsBarModeData empty;
  SaveNewsBarConfig(empty, section);
  EXPECT_EQ(AfxGetApp()->GetProfileString(section, "arCat", "x"), "");

  CNewsBarModeData fresh;
  LoadNewsBarConfig(fresh, "NoSuchSection");
  EXPECT_FALSE(fresh.Differs(defaults));
  EXPECT_EQ(fresh.GetTextFontFace(), defaults.GetTextFontFace());
}

}  // namespace
