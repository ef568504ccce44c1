// The session with its main frames: plug-ins and their service object, hot keys, the alert
// windows, the frame limit, the trade desktop's frames and the panes the wizard sets up.
#include "miratholm/app/AppRun_test.h"

#include <cstring>
#include <optional>
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/AppDiag.h"
#include "miratholm/diag/CommLog.h"
#include "miratholm/app/AppWebLogin.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/MelkHook/MelkHook.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/app/AppSettingsHosts.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/UserFolders.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/PagePaths.h"
#include "clientlibs/GoxAlert/KelvoSymbolAlertItem.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/DesktopTabCtrl.h"
#include "miratholm/frame/ExchangeRightsDlg.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/panes/modes/CAdvPaneWnd.h"
#include "miratholm/panes/modes/CUserPaneWnd.h"
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "miratholm/panes/signals/CAlertGrid.h"
#include "miratholm/frame/MainStatusBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/frame/RecentList.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/layout/LayoutFiles.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "miratholm/layout/settings/sheets/CSysparamDlg.h"
#include "miratholm/sched/HistScheduleDlg.h"

// A plug-in opened by a main frame receives the session window's service object: it answers
// through it for the session's first main frame, and the trading plug-in's version reaches the
// update guard that object carries.
// The login at the start runs once the main frames stand: its exchange-rights box comes over the
// first frame, shown and painted, instead of over nothing.
TEST_F(AppRun, TheLoginsExchangeRightsBoxComesOverTheShownFrame) {
  static int s_boxes = 0;
  static HWND s_owner = nullptr;
  static bool s_ownerShown = false, s_ownerPainted = false;
  s_boxes = 0, s_owner = nullptr, s_ownerShown = s_ownerPainted = false;
  HHOOK hook = SetWindowsHookExA(
      WH_CALLWNDPROCRET,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(l);
        if (code == HC_ACTION && sent->message == WM_INITDIALOG &&
            GetDlgItem(sent->hwnd, CExchangeRightsDlg::kIdList) != nullptr) {
          ++s_boxes;
          s_owner = GetWindow(sent->hwnd, GW_OWNER);
          char cls[64] = "";
          if (s_owner != nullptr) GetClassNameA(s_owner, cls, sizeof cls);
          s_ownerShown = std::string_view(cls) == "MiratMainWnd" && IsWindowVisible(s_owner);
          RECT dirty{};
          s_ownerPainted = s_ownerShown && !GetUpdateRect(s_owner, &dirty, FALSE);
        }
        return CallNextHookEx(nullptr, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  CgoxApp app;
  app.RuntimeFolder = m_run;
  const BOOL started = app.InitInstance(Parse({"--headless"}));
  UnhookWindowsHookEx(hook);
  ASSERT_TRUE(started);
  EXPECT_EQ(s_boxes, 1) << "the login shows the exchange rights once";
  ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
  EXPECT_EQ(s_owner, app.GetFrameMgr()->MainFrames().front()) << "over the first frame";
  EXPECT_TRUE(s_ownerShown);
  EXPECT_TRUE(s_ownerPainted) << "the frame behind the box is painted";
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

namespace {
// Answers the plug-in's Yes/No offer with s_offerReply's key, counting the boxes asked.
char s_offerReply = 'n';
int s_offersAsked = 0;
HWND s_offerBox = nullptr;
void CALLBACK AnswerPluginOffer(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM) {
        char cls[64] = "";
        GetClassNameA(h, cls, sizeof cls);
        if (std::string_view(cls) == "#MessageBox" && IsWindowVisible(h) && h != s_offerBox) {
          s_offerBox = h;
          ++s_offersAsked;
          if (s_offerReply == 'n') PostMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);  // Yes has the focus
          PostMessageA(h, WM_KEYDOWN, VK_RETURN, 0);
        }
        return TRUE;
      },
      0);
}
}  // namespace

TEST_F(AppRun, PluginsReceiveTheSessionsServiceObject) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  EXPECT_EQ(GetPluginRegistry(), nullptr) << "no registry before the session window makes one";
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  CPluginAppService* service = mgr->AppService();
  ASSERT_NE(service, nullptr);
  ASSERT_NE(GetPluginRegistry(), nullptr);
  EXPECT_EQ(GetPluginRegistry()->GetApp(), service);
  // The windows below the session reach its once-a-second clients through the common hook.
  struct Client : ISecondTimerClient {
    void OnSecondTimer() override {}
  } client;
  EXPECT_EQ(GetSecondTimerHost(), static_cast<ISecondTimerHost*>(mgr));
  const size_t clients = mgr->Timers().ClientCount();
  AddSecondTimerClient(&client);
  EXPECT_EQ(mgr->Timers().ClientCount(), clients + 1);
  RemoveSecondTimerClient(&client);
  EXPECT_EQ(mgr->Timers().ClientCount(), clients);
  // A frame's trade-pane notice reaches the session window with the pane's state.
  EXPECT_EQ(mgr->GetTradePaneState("TS7"), -1);
  CTradePaneNotice notice{};
  std::memcpy(notice.szKey, "TS7TS7TS7TS7TS7TS7TS7TS7TS7TS7TS", 32);  // a key filling its field
  ::SendMessageA(mgr->GetSafeHwnd(), kMsgFrameToSessionTradePane, 2, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(mgr->GetTradePaneState("TS7TS7TS7TS7TS7TS7TS7TS7TS7TS7TS"), 2);
  std::memcpy(notice.szKey, "TS7\0", 4);
  ::SendMessageA(mgr->GetSafeHwnd(), kMsgFrameToSessionTradePane, 0, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(mgr->GetTradePaneState("TS7"), 0);
  // The frames' warning mark shows the session's message dialog, the quote connection's log.
  EXPECT_FALSE(mgr->ShowDialog(nullptr, IDD_COMMLOG, TRUE));
  ASSERT_TRUE(GetMainFrameServiceHooks().showMessageDialog);
  EXPECT_TRUE(GetMainFrameServiceHooks().showMessageDialog());
  CCommLogDlg* commLog = GetSessionDiag().CommLogDialog(0);
  ASSERT_TRUE(commLog && commLog->GetSafeHwnd());
  EXPECT_TRUE(commLog->IsWindowVisible());
  EXPECT_EQ(::GetWindow(commLog->GetSafeHwnd(), GW_OWNER), mgr->GetSafeHwnd());
  commLog->ShowWindow(SW_HIDE);
  const std::string folder = GetDataRoot() + "/Plugin";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(GOX_TEST_PLUGIN, folder + "/libgoxWilm.so",
                             std::filesystem::copy_options::overwrite_existing);
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  CString url = "command://sz_MAP_Plugin?WILM";
  EXPECT_TRUE(frame->OpenUrl(url, 0));
  CPluginEntry* entry = GetPluginRegistry()->Find("goxWilm.dll");
  ASSERT_NE(entry, nullptr);
  auto given = FindPluginExport<IKelvoApp* (*)()>(entry->module, "TestPluginApp");
  auto loginState = FindPluginExport<int (*)()>(entry->module, "TestPluginLoginState");
  ASSERT_TRUE(given && loginState);
  EXPECT_EQ(given(), static_cast<IKelvoApp*>(service));
  auto hostHandle = FindPluginExport<void* (*)()>(entry->module, "TestPluginHostHandle");
  ASSERT_NE(hostHandle, nullptr);
  CWnd* session = CWnd::FromHandlePermanent(mgr->GetSafeHwnd());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(hostHandle(), static_cast<void*>(session)) << "the plug-in is handed the session window";
  EXPECT_EQ(loginState(), VornIsLogin() ? 0 : 1);  // asked with a main frame
  EXPECT_EQ(service->GetFrameService(), frame->GetPluginColorService());
  EXPECT_EQ(service->GetAppValue("APPID"), CString(app.Identity().edition.c_str()));
  EXPECT_EQ(service->GetService(7), GetMgrAlert() ? GetMgrAlert()->getAlertMgr() : nullptr);
  EXPECT_TRUE(service->GetLoginValue("NoSuchValue").IsEmpty());
  // The alert libraries take the object once the session is authorised (twice changes nothing).
  ASSERT_TRUE(mgr->AttachAlertLibraries());
  EXPECT_TRUE(mgr->AttachAlertLibraries());
  EXPECT_NE(service->GetService(18), nullptr);
  EXPECT_NE(service->GetService(17), nullptr);
  // The plug-in sees every message the program pre-translates once, a frame's or one of a window
  // outside every frame (its own), after the frame.
  auto log = FindPluginExport<const char* (*)()>(entry->module, "TestPluginLog");
  ASSERT_NE(log, nullptr);
  log();
  CWnd outside;
  ASSERT_TRUE(outside.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  for (HWND target : {frame->m_hWnd, outside.m_hWnd}) {
    MSG mine{target, WM_USER + 77, 0, 0, 0, {0, 0}}, other{target, WM_USER + 78, 0, 0, 0, {0, 0}};
    EXPECT_TRUE(app.PreTranslateMessage(&mine));
    EXPECT_FALSE(app.PreTranslateMessage(&other));
    EXPECT_EQ(std::string(log()), "pre");
  }
  outside.DestroyWindow();
  EXPECT_TRUE(mgr->CheckWilmPlugin());
  ASSERT_NE(service->GetPluginUpdateGuard(), nullptr);
  EXPECT_EQ(service->GetPluginUpdateGuard()->GetPluginVersion(), 7);
  {
    // Once a trade login gave a user id the test plug-in asks to be offered: the user is asked,
    // Yes opens its page through the session window, No leaves it; either way it was offered.
    ASSERT_NE(DealMgrStart(), nullptr);
    const CString was = DealMgr()->GetActServiceTSID();
    DealMgr()->SetActServiceTSID("WLM");
    TradeUidStore().AddEntry("WLM")->SetUID("W01");
    for (char reply : {'n', 'y'}) {
      s_offerReply = reply;
      s_offersAsked = 0;
      s_offerBox = nullptr;
      {
        ModalAnswers answer(AnswerPluginOffer);
        EXPECT_TRUE(mgr->CheckWilmPlugin()) << reply;
      }
      EXPECT_EQ(s_offersAsked, 1) << reply;
      MSG posted{};
      EXPECT_EQ(PeekMessageA(&posted, mgr->GetSafeHwnd(), kMsgOpenWilmPage, kMsgOpenWilmPage, PM_REMOVE) != 0,
                reply == 'y');
    }
    TradeUidStore().Clear();
    DealMgr()->SetActServiceTSID(was);
  }
  // A plug-in's listener hears the session's connection changes.
  struct Sink : IAppEventSink {
    void OnAccountState(BOOL in) override { states.push_back(in ? 100 : 102); }
    void OnConnectionState(int state) override { states.push_back(state); }
    void OnDataMode(int mode) override { states.push_back(200 + mode); }
    std::vector<int> states;
  } sink;
  ASSERT_TRUE(given()->AddListener(&sink));
  mgr->SetConnectionState(3);
  GetSessionHost()->OnLoginApplied();  // and of the logged-in account
  EXPECT_EQ(sink.states, (std::vector<int>{3, 100}));
  EXPECT_TRUE(given()->RemoveListener(&sink));

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  // The plug-ins went with the session, and so did the object they were handed.
  EXPECT_EQ(GetPluginRegistry(), nullptr);
  EXPECT_EQ(GetIKelvoSymbolAlertData(), nullptr);
  EXPECT_EQ(GetIKelvoSymbolAlertMgr(), nullptr);
  std::filesystem::remove_all(folder);  // a later trade login here would be offered it
}

namespace {

// Puts a file of the data root back as the test found it (or removes it) when the test ends,
// so that a later test reads what a fresh start would.
struct DataRootFileBack {
  explicit DataRootFileBack(std::string p) : path(std::move(p)), had(std::filesystem::exists(path)) {
    if (had) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      text = s.str();
    }
  }
  ~DataRootFileBack() {
    if (had) std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    else std::filesystem::remove(path);
  }
  std::string path;
  bool had;
  std::string text;
};

constexpr UINT kNoProfileInt = 0x7fffffff;  // what a profile read answers for a missing value

std::string MiniModeFilePath() { return GetDataRoot() + "/User/Data/minimode.xml"; }

}  // namespace

// A reload takes the hot keys the user's minimode.xml gives now: a key the file no longer names
// is dropped, and without a file the keys are F1 and F2 again, as at a start.
TEST_F(AppRun, AReloadOfTheHotKeysDropsAKeyTheFileNoLongerNames) {
  const std::string file = MiniModeFilePath();
  DataRootFileBack keys(file);
  std::filesystem::create_directories(GetDataRoot() + "/User/Data");
  std::ofstream(file) << "<MiniMode><HotKey Index='0' Key='114'/><HotKey Index='1' Key='115'/></MiniMode>";
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  EXPECT_EQ(mgr->ViewStates().GetHotKey(0), 114);
  EXPECT_EQ(mgr->ViewStates().GetHotKey(1), 115);
  const struct {
    const char* xml;  // null: no file
    int key0, key1;
  } cases[] = {
      {"<MiniMode><HotKey Index='0' Key='116'/></MiniMode>", 116, 0},
      {"<MiniMode><HotKey Index='1' Key='117'/></MiniMode>", 0, 117},
      {"<MiniMode/>", 0, 0},
      {nullptr, 112, 113},
  };
  for (const auto& c : cases) {
    if (c.xml) std::ofstream(file) << c.xml;
    else std::filesystem::remove(file);
    mgr->ReloadHotKeys();
    EXPECT_EQ(mgr->ViewStates().GetHotKey(0), c.key0) << (c.xml ? c.xml : "no file");
    EXPECT_EQ(mgr->ViewStates().GetHotKey(1), c.key1) << (c.xml ? c.xml : "no file");
  }
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// While the keyboard hook hears only the program's own windows the hide-everything key is not
// taken from them: F2 (its default) reaches the window that has the keyboard, as every other key
// but the mini-window key does, also after the user changes it.
TEST_F(AppRun, TheHideEverythingKeyStaysWithTheWindowsWhileTheHookIsNotSystemWide) {
  const std::string file = MiniModeFilePath();
  DataRootFileBack keys(file);
  std::filesystem::remove(file);
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(MelkHookIsSystemWide());
  static std::vector<WPARAM> s_keys;
  s_keys.clear();
  WNDCLASSA wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_KEYDOWN) s_keys.push_back(w);
    return ::DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "HotKeyFocusSpy";
  ::RegisterClassA(&wc);
  HWND focus = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(focus, nullptr);
  const auto pressed = [&](int vk) {
    s_keys.clear();
    ::SetActiveWindow(focus);
    ::SetFocus(focus);
    HeadlessKeyPress(vk);
    HeadlessPump();
    return std::find(s_keys.begin(), s_keys.end(), static_cast<WPARAM>(vk)) != s_keys.end();
  };
  EXPECT_TRUE(pressed(VK_F2));
  EXPECT_TRUE(mgr->SetHotKey(1, VK_F7));
  EXPECT_TRUE(pressed(VK_F7));
  EXPECT_TRUE(pressed(VK_F2));
  EXPECT_FALSE(pressed(VK_F1)) << "the mini-window key is the hook's";
  ::DestroyWindow(focus);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A changed hot key shows in every main frame's view menu as the key text of its command.
TEST_F(AppRun, AChangedHotKeyShowsInTheViewMenusOfTheFrames) {
  DataRootFileBack keys(MiniModeFilePath());  // the changed keys are written there
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  CXTPMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  CXTPCommandBar* view = nullptr;
  for (int i = 0; i < bar->GetControlCount() && view == nullptr; ++i)
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i)))
      if (CString(popup->GetCaption()).Find(ACP("檢視")) == 0) view = popup->GetCommandBar();
  ASSERT_NE(view, nullptr);
  // The view menu's own mini-window and hide-all items.
  CXTPControl* mini = view->GetControls()->FindControl(6266);
  CXTPControl* hidden = view->GetControls()->FindControl(6267);
  ASSERT_NE(mini, nullptr);
  ASSERT_NE(hidden, nullptr);
  ASSERT_TRUE(mgr->SetHotKey(0, VK_F5));
  ASSERT_TRUE(mgr->SetHotKey(1, VK_F6));
  EXPECT_EQ(std::string(mini->GetShortcutText()), "F5");
  EXPECT_EQ(std::string(hidden->GetShortcutText()), "F6");
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// The trade channel's connection notice closes by itself after 3 s when the user's
// ActReportAutoClose asks for it (bit 0x02), and stays otherwise.
TEST_F(AppRun, TheConnectionNoticeClosesByItselfAsTheUserAsked) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_TRUE(GetMainFrameServiceHooks().showMessagePopup);
  CStringArray lines;
  lines.Add("BRK connected");
  for (int option : {2, 1, 0}) {
    GetUserSettings().SetLoginOption(LOGIN_OPT_ACTREPORT_AUTOCLOSE, option);
    GetMainFrameServiceHooks().showMessagePopup(lines);
    ASSERT_FALSE(GetSessionPopups().ActPopups().empty());
    EXPECT_EQ(GetSessionPopups().ActPopups().back()->GetShowDelay(), option & 2 ? 3000 : 0) << option;
  }
  GetSessionPopups().CloseAllAct();
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// The hot keys come from the user's minimode.xml and reach the session through the keyboard
// hook: the first one swaps the frames for the mini window, whose button brings them back; the
// second (hide everything) is not taken while nothing could bring the program back; a changed
// key is kept in the file. The frames' settings copy to a user's own key and back.
TEST_F(AppRun, HotKeysSwitchToTheMiniWindowAndBackAndFrameSettingsCopy) {
  const std::string file = MiniModeFilePath();
  DataRootFileBack keys(file);
  std::filesystem::create_directories(GetDataRoot() + "/User/Data");
  std::ofstream(file) << "<MiniMode><HotKey Index='0' Key='114'/></MiniMode>";
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  EXPECT_EQ(mgr->ViewStates().GetHotKey(0), 114);
  EXPECT_EQ(mgr->ViewStates().GetHotKey(1), 113);
  mgr->ViewStates().m_hooks.quoteConnState = [] { return 2; };
  HWND frame = mgr->MainFrames().front();
  // A floating window of the frame (one it owns) goes and comes back with it.
  HWND floating = ::CreateWindowExA(0, "STATIC", "floating", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, frame, nullptr,
                                    nullptr, nullptr);
  ASSERT_NE(floating, nullptr);
  ::SetActiveWindow(frame);
  ::SetFocus(frame);
  HeadlessKeyPress(114);
  Pump([&] { return mgr->ViewStates().ViewState() == 1; });
  EXPECT_EQ(mgr->ViewStates().ViewState(), 1);
  EXPECT_FALSE(::IsWindowVisible(frame));
  EXPECT_FALSE(::IsWindowVisible(floating));
  // No order or fill pop-up over the mini window; they come back with the frames.
  ActReport fill;
  fill.flags = ACT_FILL;
  EXPECT_FALSE(GetSessionPopups().CanShowActWarning(&fill));
  // Nor the alert library's price-alert messages.
  ASSERT_NE(GetMgrAlert(), nullptr);
  EXPECT_FALSE(GetMgrAlert()->GetShowAletMsg());
  ASSERT_NE(mgr->GetMiniWindow(), nullptr);
  HWND mini = mgr->GetMiniWindow()->GetHwnd();
  EXPECT_TRUE(::IsWindowVisible(mini));
  EXPECT_EQ(::GetActiveWindow(), mini) << "the hot keys reach the window that stands in for the frames";
  EXPECT_TRUE(IsMiniMode(mgr));
  // The frames' documents open without activating while the mini window stands in for them.
  ASSERT_TRUE(GetMainFrameServiceHooks().miniMode);
  EXPECT_TRUE(GetMainFrameServiceHooks().miniMode());
  auto* main = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(frame));
  auto MiniClockIsTheFrames = [&]() -> testing::AssertionResult {
    // The frame's pane pads its time with a space on either side; the mini window shows it bare.
    const auto shown = [main] {
      main->GetMainStatusBar()->SetClock(main->GetClockTime());
      CString text = main->GetMainStatusBar()->GetClockText();
      text.Trim();
      return std::string(text);
    };
    const std::string before = shown();
    const std::string clock = mgr->GetMiniWindow()->GetClockText();
    const std::string after = shown();
    if (clock == before || clock == after) return testing::AssertionSuccess();
    return testing::AssertionFailure() << clock << " " << before << " " << after;
  };
  // It shows the user's default list and hears the quote notifications the stock manager relays.
  EXPECT_NE(mgr->GetMiniWindow()->GetQuoteRowText(0), "");
  {
    // Its clock keeps the server's time, as the frame's status bar does, not the machine's.
    const time_t away = time(nullptr) + 5 * 3600 + 17 * 60;
    struct tm st = {};
    localtime_r(&away, &st);
    ::SendMessageA(mgr->GetSafeHwnd(), kMsgServerTimeTick,
                   static_cast<WPARAM>((st.tm_year + 1900) * 10000 + (st.tm_mon + 1) * 100 + st.tm_mday),
                   st.tm_hour * 10000 + st.tm_min * 100 + st.tm_sec);
    EXPECT_TRUE(MiniClockIsTheFrames());
  }
  const int listeners = CStockMgr::Get()->GetNotifyWndCount();
  ::SetActiveWindow(mini);
  ::SetFocus(mini);
  HeadlessKeyPress(113);
  HeadlessPump();
  HeadlessPump();
  EXPECT_EQ(mgr->ViewStates().ViewState(), 1) << "hiding everything would leave no way back";
  ::SendMessageA(mini, WM_COMMAND, 1, 0);  // its button
  Pump([&] { return mgr->GetMiniWindow() == nullptr; });
  EXPECT_EQ(CStockMgr::Get()->GetNotifyWndCount(), listeners - 1);
  EXPECT_EQ(mgr->ViewStates().ViewState(), 0);
  EXPECT_EQ(mgr->GetMiniWindow(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(frame));
  EXPECT_TRUE(::IsWindowVisible(floating));
  ::DestroyWindow(floating);
  EXPECT_FALSE(IsMiniMode(mgr));
  EXPECT_TRUE(GetSessionPopups().CanShowActWarning(&fill));
  EXPECT_TRUE(GetMgrAlert()->GetShowAletMsg());
  EXPECT_FALSE(::IsWindow(mini));
  // A new mini window starts at the server's time.
  ASSERT_TRUE(mgr->ShowMiniWindow(TRUE));
  EXPECT_TRUE(MiniClockIsTheFrames());
  EXPECT_TRUE(mgr->ShowMiniWindow(FALSE));

  EXPECT_TRUE(mgr->SetHotKey(1, 115));
  int key = 0;
  EXPECT_TRUE(GetHotkey(1, &key, mgr->MiniModeFile().c_str(), TRUE));
  EXPECT_EQ(key, 115);
  EXPECT_TRUE(GetHotkey(0, &key, mgr->MiniModeFile().c_str(), TRUE));
  EXPECT_EQ(key, 114);

  // The frames' settings as they were, and no user's copy, once the test is over.
  struct SettingsBack {
    const UINT colorSet = AfxGetApp()->GetProfileInt("1-Simple\\Setting", "ColorSet", kNoProfileInt);
    ~SettingsBack() {
      if (colorSet == kNoProfileInt) AfxGetApp()->WriteProfileString("1-Simple\\Setting", "ColorSet", nullptr);
      else AfxGetApp()->WriteProfileInt("1-Simple\\Setting", "ColorSet", static_cast<int>(colorSet));
      if (HKEY app = AfxGetApp()->GetAppRegistryKey()) {
        ::RegDeleteTree(app, "1-Simple\\demo-Setting");
        ::RegCloseKey(app);
      }
    }
  } settingsBack;
  AfxGetApp()->WriteProfileInt("1-Simple\\Setting", "ColorSet", 2);
  EXPECT_TRUE(mgr->CopyFrameSettings(TRUE, "demo"));
  EXPECT_EQ(AfxGetApp()->GetProfileInt("1-Simple\\demo-Setting", "ColorSet", -1), 2u);
  AfxGetApp()->WriteProfileInt("1-Simple\\demo-Setting", "ColorSet", 4);
  // A copy goes only into a section that holds nothing: the shared settings stay as they are.
  EXPECT_TRUE(mgr->CopyFrameSettings(FALSE, "demo"));
  EXPECT_EQ(AfxGetApp()->GetProfileInt("1-Simple\\Setting", "ColorSet", -1), 2u);
  if (HKEY appKey = AfxGetApp()->GetAppRegistryKey()) {
    ::RegDeleteTree(appKey, "1-Simple\\Setting");
    ::RegCloseKey(appKey);
  }
  EXPECT_TRUE(mgr->CopyFrameSettings(FALSE, "demo"));
  EXPECT_EQ(AfxGetApp()->GetProfileInt("1-Simple\\Setting", "ColorSet", -1), 4u);
  if (HKEY appKey = AfxGetApp()->GetAppRegistryKey()) {
    ::RegDeleteTree(appKey, "1-Simple\\demo-Setting");
    ::RegCloseKey(appKey);
  }
  for (const char* bad : {"", "..", "a\\b"}) EXPECT_FALSE(mgr->CopyFrameSettings(TRUE, bad)) << bad;
  // The per-account switch of the system parameters takes the user's folders along.
  std::filesystem::create_directories(GetDataRoot() + "/User/Page");
  std::ofstream(GetDataRoot() + "/User/Page/mine.goxp") << "<Page/>";
  AfxGetApp()->WriteProfileInt("1-Simple\\Setting", "ColorSet", 1);
  EXPECT_TRUE(mgr->SwitchSettingsByAccount(TRUE, "demo"));
  EXPECT_TRUE(std::filesystem::exists(GetDataRoot() + "/User/demo/Page/mine.goxp"));
  EXPECT_EQ(AfxGetApp()->GetProfileInt("1-Simple\\demo-Setting", "ColorSet", -1), 1u);
  EXPECT_FALSE(mgr->SwitchSettingsByAccount(TRUE, ".."));
  std::filesystem::remove_all(GetDataRoot() + "/User/demo");
  std::filesystem::remove(GetDataRoot() + "/User/Page/mine.goxp");

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

namespace {

std::vector<std::string> g_alertWindows;

// Notes the alert window that is up and closes it.
void CALLBACK CloseAlertWindow(HWND, UINT, UINT_PTR, DWORD) {
  CWnd* w = CWnd::FromHandlePermanent(::GetActiveWindow());
  const char* kind = dynamic_cast<CGoxAlertSetupDlg*>(w) ? "setup" : dynamic_cast<CGoxAlertHistDlg*>(w) ? "history" : nullptr;
  if (!kind) return;
  // Both run over the main frame (not ownerless, where a click on the frame hides them).
  const bool overFrame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(::GetWindow(w->GetSafeHwnd(), GW_OWNER))) != nullptr;
  g_alertWindows.push_back(std::string(kind) + (overFrame ? "" : " without an owner"));
  ::PostMessageA(w->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

// The session's alert commands open the alert module's windows: the set-up (1445 for its symbol,
// 1930 for every symbol) and the history (1931, 1446).
// The program (local peers, automatic user) logs the symbol-alert data service in to the push
// host once the session is authorised: it reads the alert server (its catalogue arrives), stops
// at the logout and reads again after the next login.
TEST_F(AppRun, SymbolAlertsReadThePushHostWhileTheSessionIsLoggedIn) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_TRUE(VornIsLogin());
  IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(mgr->AppService()->GetService(18), data);
  EXPECT_NE(GetIKelvoSymbolAlertMgr(), nullptr);
  EXPECT_EQ(mgr->AppService()->GetService(17), GetIKelvoSymbolAlertMgr());
  auto reading = [&] { return GetKelvoSymbolAlertDataState() == 1 && !data->GetAlertGroups(21).empty(); };
  Pump(reading);
  EXPECT_EQ(GetKelvoSymbolAlertDataState(), 1);
  EXPECT_FALSE(data->GetAlertGroups(21).empty());

  ASSERT_NE(GetMgrHalp(), nullptr);
  EXPECT_GT(GetMgrHalp()->GetCheckTimerCount(), 0) << "the login starts the quote channel's health check";
  GetSessionHost()->Logout(0);
  EXPECT_EQ(GetMgrHalp()->GetCheckTimerCount(), 0) << "and the logout ends it";
  EXPECT_EQ(GetKelvoSymbolAlertDataState(), 0);
  EXPECT_TRUE(data->GetAlertGroups(21).empty());
  // The login server's answer reaches the session window, which authorises the session again.
  MgrVorn* vorn = GetMgrVorn();
  ASSERT_NE(vorn, nullptr);
  ASSERT_TRUE(vorn->HandleConn("demo", "demo1234", nullptr, ""));
  Pump(reading);
  EXPECT_TRUE(VornIsLogin());
  EXPECT_EQ(GetIKelvoSymbolAlertData(), data);
  EXPECT_EQ(GetKelvoSymbolAlertDataState(), 1);
  EXPECT_FALSE(data->GetAlertGroups(21).empty());

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  EXPECT_EQ(GetIKelvoSymbolAlertData(), nullptr);
  EXPECT_EQ(GetIKelvoSymbolAlertMgr(), nullptr);
}

// Settings kept per account: the system parameter dialog's switch moves the user's folders to
// the account's own and every user file is read and written there; switched off, the shared
// folders come back; a later login with the switch on reads the account's own settings again.
TEST_F(AppRun, SettingsKeptPerAccountLiveInTheAccountsOwnFolders) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  ASSERT_TRUE(VornIsLogin());
  CStockMgr* stocks = CStockMgr::Get();
  ASSERT_NE(stocks, nullptr);
  const CString user = stocks->GetUserPart();
  ASSERT_FALSE(user.IsEmpty());
  ISysparamHost* host = GetSysparamHost();
  ASSERT_NE(host, nullptr);
  CSysParam& params = GetSysParam();
  const std::string shared = GetDataRoot() + "/User", own = shared + "/" + user.GetString();
  struct Back {
    std::string own;
    ~Back() {
      FollowUserFolders("");
      GetSysParam().m_nSaveSettingByAcc = 0;
      GetSysParam().Save();
      std::error_code ec;
      std::filesystem::remove_all(own, ec);
    }
  } back{own};
  // Where each user file goes, as the program's places ask for it.
  const auto folders = [&] {
    return std::vector<std::string>{PosixPathFromWin(GetUserPageFolder()),   PosixPathFromWin(GetUserLayoutFolder()),
                                    PosixPathFromWin(GetUserFavoriteFolder()), PosixPathFromWin(GetUserRecentFolder()),
                                    PosixPathFromWin(GetUserDataFolderPath()), PosixPathFromWin(params.GetFolder()),
                                    PosixPathFromWin(stocks->GetUserFolder())};
  };
  const auto under = [](const std::string& base) {
    return std::vector<std::string>{base + "/Page",   base + "/Layout", base + "/Favorite", base + "/Recent",
                                    base + "/Data",   base + "/Data",   base + "/Data"};
  };
  EXPECT_EQ(folders(), under(shared));
  params.m_nKeyBoardType = 0;
  ASSERT_TRUE(params.Save());
  std::ofstream(shared + "/Page/mine.goxp") << "<Page/>";

  params.m_nSaveSettingByAcc = 1;
  host->OnSaveSettingByAccChanged(0, 1);
  EXPECT_EQ(folders(), under(own));
  EXPECT_EQ(GetUserFolderPart(TRUE), "\\" + user);
  EXPECT_TRUE(std::filesystem::exists(own + "/Page/mine.goxp"));  // the user's pages came along
  EXPECT_EQ(params.m_nSaveSettingByAcc, 1);
  // A setting changed now is the account's; the shared file keeps the old one.
  params.m_nKeyBoardType = 1;
  ASSERT_TRUE(params.Save());
  CSysParam sharedParams;
  ASSERT_TRUE(sharedParams.Load(WinPathFromPosix(shared + "/Data").c_str()));
  EXPECT_EQ(sharedParams.m_nKeyBoardType, 0);

  // Switched off: the shared folders again, with the account's settings moved into them.
  params.m_nSaveSettingByAcc = 0;
  host->OnSaveSettingByAccChanged(1, 0);
  EXPECT_EQ(folders(), under(shared));
  EXPECT_EQ(params.m_nKeyBoardType, 1);
  // The shared settings change; the account's folder keeps its own.
  params.m_nKeyBoardType = 0;
  params.m_nSaveSettingByAcc = 1;
  ASSERT_TRUE(params.Save());
  // The account's own file names a text face of its own, which the frames take at the login.
  {
    CSysParam account;
    ASSERT_TRUE(account.Load(WinPathFromPosix(own + "/Data").c_str()));
    CString text, digit;
    account.GetDefaultFontFaces(text, digit);
    account.SetDefaultFontFaces("AccountFace", digit);
    ASSERT_TRUE(account.Save());
  }
  GetFontMgr()->SetDefaultTextFace("SharedFace");

  // The next login with the switch on reads the account's own folders.
  GetSessionHost()->Logout(0);
  ASSERT_FALSE(VornIsLogin());
  ASSERT_TRUE(GetMgrVorn()->HandleConn("demo", "demo1234", nullptr, ""));
  Pump([&] { return VornIsLogin() && !GetUserFolderPart().IsEmpty(); });
  EXPECT_EQ(folders(), under(own));
  EXPECT_EQ(params.m_nKeyBoardType, 1);
  EXPECT_EQ(params.m_nSaveSettingByAcc, 1);
  EXPECT_EQ(GetFontMgr()->GetDefaultTextFace(), "AccountFace") << "the frames took the account's fonts";
  // The frame's recent pages are the account's too.
  CMainFrame* frame = app.GetFrameMgr()->FindActiveMainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetRecentList().GetSection(), user + "-Setting");
  // So is the frame's settings section, asked anew at each read and write.
  const CString section = frame->GetSettingSection();
  EXPECT_EQ(section.Right(user.GetLength() + 9), "\\" + user + "-Setting") << section.GetString();
  params.m_nSaveSettingByAcc = 0;
  EXPECT_EQ(frame->GetSettingSection().Right(8), "\\Setting");
  params.m_nSaveSettingByAcc = 1;

  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A logout ends the quote session too: its RT channel closes, so no quote, tick or signal of
// the server reaches the windows while the frames say 未登入 (the market moving on meanwhile),
// and the next login opens it again.
TEST_F(AppRun, ALogoutClosesTheQuoteChannelUntilTheNextLogin) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  ASSERT_TRUE(VornIsLogin());
  Pump([] { return HalpIsRTConnected() != FALSE; });
  ASSERT_TRUE(HalpIsRTConnected());
  IQuoteDataSource* market = HalpGetDataSource();
  ASSERT_NE(market, nullptr);
  const auto marketSeconds = [market] {
    int32_t date = 0, seconds = 0;
    market->GetClock(&date, &seconds);
    return static_cast<int64_t>(date) * 86400 + seconds;
  };

  GetSessionHost()->Logout(0);
  ASSERT_FALSE(VornIsLogin());
  EXPECT_FALSE(HalpIsRTConnected());
  int before = 0;
  HalpGetFrameSummary(&before, nullptr, nullptr, nullptr);
  const int64_t from = marketSeconds();
  Pump([&] { return marketSeconds() >= from + 2; });
  int after = 0;
  HalpGetFrameSummary(&after, nullptr, nullptr, nullptr);
  EXPECT_EQ(after, before) << "pushes reached the library after the logout";
  EXPECT_FALSE(HalpIsRTConnected());

  MgrVorn* vorn = GetMgrVorn();
  ASSERT_NE(vorn, nullptr);
  ASSERT_TRUE(vorn->HandleConn("demo", "demo1234", nullptr, ""));
  Pump([] { return VornIsLogin() && HalpIsRTConnected() != FALSE; });
  EXPECT_TRUE(HalpIsRTConnected());

  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// The program ends while a history download by hand runs over the local quote server: the
// download is stopped and joined before the server goes (clean under the sanitizers).
TEST_F(AppRun, TheProgramEndsWhileHistoryDownloads) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  const auto running = [] {
    CHistScheduleDlg* d = SessionSchedulerDialog();
    return d != nullptr && d->Scheduler() != nullptr && d->Scheduler()->IsRunning();
  };
  Pump(running);
  ASSERT_TRUE(running());
  CHistScheduleDlg* dlg = SessionSchedulerDialog();
  CScheduleGroup* g = dlg->Scheduler()->FindGroup(1, 1, 2);  // the listed stocks' minute bars
  ASSERT_NE(g, nullptr);
  dlg->RunCommand(ID_SCHED_UPDATE_NOW, g);
  ASSERT_NE(g->Download(), nullptr);
  Pump([&] { return g->done > 0; });
  EXPECT_GT(g->done, 0);
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

TEST_F(AppRun, AlertCommandsOpenTheAlertWindows) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_NE(GetMgrAlert(), nullptr);
  ASSERT_TRUE(GetMgrAlert()->IsStarted());
  g_alertWindows.clear();
  {
    ModalAnswers closer(CloseAlertWindow);
    CString symbol = "2330.TW";
    ::SendMessageA(mgr->GetSafeHwnd(), kMsgAlertSetup, 0, reinterpret_cast<LPARAM>(&symbol));
    ::SendMessageA(mgr->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kSessionCmdAlertSetup, 0), 0);
    ::SendMessageA(mgr->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kSessionCmdAlertHistory, 0), 0);
    ::SendMessageA(mgr->GetSafeHwnd(), kMsgAlertHistory, 0, 0);
  }
  EXPECT_EQ(g_alertWindows, (std::vector<std::string>{"setup", "setup", "history", "history"}));
  EXPECT_FALSE(mgr->Commands().ModalMarker());
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// The web side's logout ends the session and leaves the program and its frames running.
TEST_F(AppRun, AWebLogoutLogsOutAndKeepsTheFrames) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_TRUE(VornIsLogin());
  const size_t frames = mgr->MainFrames().size();
  ASSERT_GT(frames, 0u);
  const CString noUser;
  ::SendMessageA(mgr->GetSafeHwnd(), kMsgWebLogin, 2, reinterpret_cast<LPARAM>(&noUser));
  Pump([] { return !VornIsLogin(); }, std::chrono::seconds(5));
  EXPECT_FALSE(VornIsLogin());
  MSG msg;
  EXPECT_FALSE(::PeekMessageA(&msg, mgr->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_NOREMOVE) &&
               LOWORD(msg.wParam) == ID_APP_EXIT);
  EXPECT_EQ(mgr->MainFrames().size(), frames);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A data-server warning waits while a main frame is full screen without its bars.
TEST_F(AppRun, AWarningShowsNoPopupWhileAFrameIsFullScreenWithoutBars) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  CSessionPopups& popups = GetSessionPopups();
  popups.m_warnType = "4";
  popups.m_warnParam = "1";
  popups.m_warnShow = "1";
  const size_t before = popups.Notices().size();
  frame->SetFullScreenMode(2);
  ASSERT_TRUE(frame->IsFullScreenNoToolBar());
  popups.ShowWarningPopup();
  EXPECT_EQ(popups.Notices().size(), before);
  frame->SetFullScreenMode(0);
  popups.ShowWarningPopup();
  EXPECT_EQ(popups.Notices().size(), before + 1);
  popups.m_warnShow = "0";
  popups.ShowWarningPopup();  // the warning is over: its pop-up goes
  EXPECT_EQ(popups.Notices().size(), before);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A click on the session icon opens the session menu, but not while a modal dialog holds a main
// frame disabled.
TEST_F(AppRun, TheSessionIconOpensNoMenuWhileAMainFrameIsDisabled) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  const HWND frame = mgr->MainFrames().front(), session = mgr->GetSafeHwnd();
  auto menuAsked = [session] {
    MSG msg;
    bool asked = false;
    while (::PeekMessageA(&msg, session, WM_SHOW_TRAY_MENU, WM_SHOW_TRAY_MENU, PM_REMOVE)) asked = true;
    return asked;
  };
  menuAsked();
  for (const BOOL enabled : {FALSE, TRUE}) {
    SCOPED_TRACE(enabled);
    ::EnableWindow(frame, enabled);
    EXPECT_EQ(GetSessionTray().OnTrayNotify(WM_LBUTTONUP), 1);
    EXPECT_EQ(menuAsked(), enabled == TRUE);
  }
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

TEST_F(AppRun, FrameLimitRefusesAThirdFrameAndDisplayModeTellsTheFrames) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_EQ(mgr->FrameLimit(), 2);  // one monitor, AddAP 0
  g_boxesAnswered = 0;
  {
    ModalAnswers answer(AnswerMessageBoxes);
    for (int i = 0; i < 3; ++i) ::SendMessageA(mgr->GetSafeHwnd(), kMsgNewMainFrame, 0, 0);
    Pump([&] { return mgr->MainFrames().size() == 2; });
    EXPECT_EQ(mgr->MainFrames().size(), 2u);
    EXPECT_EQ(goxGetErrCode(), 35002);
  }
  EXPECT_GE(g_boxesAnswered, 1);  // the refusal was shown
  // Frame numbers are reused: the first frame's number goes to the next new frame.
  const int firstNumber = CMainFrame::FindMainFrameIndex(mgr->MainFrames().front());
  g_closeAnswer = 'f';
  {
    ModalAnswers closeAnswer(AnswerCloseQuestions);
    ::SendMessageA(mgr->MainFrames().front(), WM_CLOSE, 0, 0);
  }
  Pump([&] { return mgr->MainFrames().size() == 1; });
  ::SendMessageA(mgr->GetSafeHwnd(), kMsgNewMainFrame, 0, 0);
  Pump([&] { return mgr->MainFrames().size() == 2; });
  ASSERT_EQ(mgr->MainFrames().size(), 2u);
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(mgr->MainFrames().back()), firstNumber);

  EXPECT_EQ(mgr->GetDisplayMode(), 1);
  mgr->SetDisplayMode(1);  // the same mode: nothing stored
  EXPECT_EQ(mgr->DisplaySetting(), 1);
  mgr->SetDisplayMode(0);  // stored, and sent again on every call since the mode stays 1
  EXPECT_EQ(mgr->DisplaySetting(), 0);
  EXPECT_EQ(mgr->GetDisplayMode(), 1);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A main frame's view-menu commands reach the session window: one more frame, the second one
// on the trade desktop in the asking frame's place, and the mini window's view state; a second
// start's request (its own message) then opens a plain frame and brings the normal view back.
TEST_F(AppRun, AFramesCommandsOpenAFrameOnTheTradeDesktopAndSwitchTheViewState) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_EQ(mgr->MainFrames().size(), 1u);
  HWND first = mgr->MainFrames().front();
  ::SendMessageA(first, WM_COMMAND, MAKEWPARAM(kCmdNewFrame2, 0), 0);
  Pump([&] { return mgr->MainFrames().size() == 2; });
  ASSERT_EQ(mgr->MainFrames().size(), 2u);
  auto* second = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().back()));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetActiveDesktopID(), kTradeDesktopId);
  auto* shown = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(first));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetActiveDesktopID(), 0);
  CRect asked, made;
  shown->GetWindowRect(&asked);
  second->GetWindowRect(&made);
  EXPECT_EQ(made, asked);

  // While the quote server is still being reached the mini view is refused: the view state stays
  // normal and the frames' message pane says why.
  mgr->ViewStates().m_hooks.quoteConnState = [] { return 4; };
  CString connecting;
  connecting.LoadString(43780);
  CMainStatusBar* bar = shown->GetMainStatusBar();
  auto message = [&] { return std::string(bar->GetPaneText(bar->CommandToIndex(0))); };
  ::SendMessageA(first, WM_COMMAND, MAKEWPARAM(kCmdMiniWindow, 0), 0);
  Pump([&] { return message() == std::string(connecting); });
  EXPECT_EQ(message(), std::string(connecting));
  EXPECT_EQ(mgr->ViewStates().ViewState(), 0);
  EXPECT_EQ(mgr->GetMiniWindow(), nullptr);
  // Once it is up (whatever the hour, however long the market takes to play its day) it switches.
  mgr->ViewStates().m_hooks.quoteConnState = [] { return 2; };

  // Over the mini window the choice goes when the view changes meanwhile: the frame stays.
  g_viewSession = mgr->GetSafeHwnd();
  for (char answer : {'v', 'f'}) {
    ::SendMessageA(first, WM_COMMAND, MAKEWPARAM(kCmdMiniWindow, 0), 0);
    Pump([&] { return mgr->ViewStates().ViewState() == 1; });
    ASSERT_EQ(mgr->ViewStates().ViewState(), 1);
    if (answer == 'f') break;
    g_closeAnswer = answer;
    g_closeAsked.clear();
    {
      ModalAnswers viewAnswer(AnswerCloseQuestions);
      ::SendMessageA(mgr->MainFrames().back(), WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(g_closeAsked, std::vector<std::string>{"choice"});
    EXPECT_EQ(mgr->ViewStates().ViewState(), 0);
    ASSERT_EQ(mgr->MainFrames().size(), 2u);
    auto* kept = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().back()));
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->IsClosing());
  }
  g_closeAnswer = 'f';
  {
    ModalAnswers closeAnswer(AnswerCloseQuestions);
    ::SendMessageA(mgr->MainFrames().back(), WM_CLOSE, 0, 0);
  }
  Pump([&] { return mgr->MainFrames().size() == 1; });
  ASSERT_EQ(mgr->MainFrames().size(), 1u);
  EXPECT_EQ(::SendMessageA(mgr->GetSafeHwnd(), kMsgNewMainFrame, 0, 0), 1);
  ASSERT_EQ(mgr->MainFrames().size(), 2u);
  auto* handedOff = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().back()));
  ASSERT_NE(handedOff, nullptr);
  EXPECT_EQ(handedOff->GetActiveDesktopID(), 0);
  EXPECT_EQ(mgr->ViewStates().ViewState(), 0);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A frame's close asks the session window: the only frame's question (No keeps it, Yes ends the
// program through the session), the choice of several (Cancel keeps the frame, "this window
// only" closes just it, "every window" ends the program).
TEST_F(AppRun, ClosingAFrameAsksWhetherTheProgramEnds) {
  struct Step {
    size_t frames;  // open before the close
    char answer;
    const char* asked;
    size_t left;    // frames once the close is through (0: the program ended)
  };
  const Step rounds[][3] = {
      {{1, 'n', "question", 1}, {2, 'c', "choice", 2}, {2, 'f', "choice", 1}},
      {{1, 'y', "question", 0}, {0, 0, nullptr, 0}, {0, 0, nullptr, 0}},
      {{2, 'x', "choice", 0}, {0, 0, nullptr, 0}, {0, 0, nullptr, 0}},
  };
  for (const auto& round : rounds) {
    CgoxApp app;
    app.RuntimeFolder = m_run;
    ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
    CFrameMgr* mgr = app.GetFrameMgr();
    bool ended = false;
    for (const Step& step : round) {
      if (step.asked == nullptr) break;
      SCOPED_TRACE(std::string(1, step.answer) + " with " + std::to_string(step.frames));
      while (mgr->MainFrames().size() < step.frames) ::SendMessageA(mgr->GetSafeHwnd(), kMsgNewMainFrame, 0, 0);
      ASSERT_EQ(mgr->MainFrames().size(), step.frames);
      g_closeAnswer = step.answer;
      g_closeAsked.clear();
      auto answer = std::make_unique<ModalAnswers>(AnswerCloseQuestions);
      ::SendMessageA(mgr->MainFrames().back(), WM_CLOSE, 0, 0);
      if (step.left == 0) {
        // The session ends the program: every frame closes without a further question.
        EXPECT_EQ(app.Run(), 0);
        answer.reset();
        EXPECT_EQ(g_closeAsked, std::vector<std::string>{step.asked});
        ended = true;
        break;
      }
      answer.reset();
      EXPECT_EQ(g_closeAsked, std::vector<std::string>{step.asked});
      Pump([&] { return mgr->MainFrames().size() == step.left; });
      ASSERT_EQ(mgr->MainFrames().size(), step.left);
      auto* kept = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().back()));
      ASSERT_NE(kept, nullptr);
      EXPECT_FALSE(kept->IsClosing());
    }
    if (!ended) {
      mgr->CloseAll();
      EXPECT_EQ(app.Run(), 0);
    }
    app.ExitInstance();
  }
}

// Help opens the login's help page in the desktop's browser, and the program's own browser
// window (what the browser chain falls back to) opens web addresses there too, nothing else.
TEST_F(AppRun, HelpAndTheOwnBrowserWindowOpenWebPagesInTheDesktopsBrowser) {
  const std::string opened = m_run + "/opened.txt", opener = m_run + "/opener.sh";
  std::ofstream(opener) << "#!/bin/sh\necho \"$@\" >> '" << opened << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  ::setenv("GOX_OPEN_COMMAND", opener.c_str(), 1);
  auto lines = [&] {
    std::vector<std::string> out;
    std::ifstream in(opened);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  ASSERT_TRUE(VornIsLogin());
  // The login's help page is the HTML server's, the simulated login server itself.
  char host[256] = "";
  ASSERT_TRUE(VornGetHtmlHost(host, sizeof host));
  const std::string help = std::string("http://") + host + "/help";
  // The login's message page went to the message window with the login's result.
  EXPECT_STREQ(GetMsgRecDlg().GetWebUrl(), (std::string("http://") + host + "/msg").c_str());
  app.WinHelp(0, 0);
  Pump([&] { return !lines().empty(); });
  EXPECT_EQ(lines(), std::vector<std::string>{help});
  // The system parameter dialog's help button opens the same page.
  ASSERT_NE(GetSysparamHost(), nullptr);
  GetSysparamHost()->ShowHelp();
  Pump([&] { return lines().size() >= 2; });
  EXPECT_EQ(lines(), (std::vector<std::string>{help, help}));
  EXPECT_FALSE(GetCommonHost()->OpenUrlInExplorer("file:///etc/passwd", "", "", ""));
  EXPECT_FALSE(GetCommonHost()->OpenUrlInExplorer("/usr/bin/xterm", "", "", ""));
  EXPECT_TRUE(GetCommonHost()->OpenUrlInExplorer("https://127.0.0.1/own", "", "", ""));
  Pump([&] { return lines().size() >= 3; });
  EXPECT_EQ(lines(), (std::vector<std::string>{help, help, "https://127.0.0.1/own"}));
  // A desktop without a browser to start is a failure, not a page shown.
  ::setenv("GOX_OPEN_COMMAND", (m_run + "/no-such-opener").c_str(), 1);
  EXPECT_FALSE(GetCommonHost()->OpenUrlInExplorer("https://127.0.0.1/own", "", "", ""));
  ::unsetenv("GOX_OPEN_COMMAND");
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A shell link on the command line of the first start opens its symbol's page once the start
// is through (the login and the first frame); one handed over while nobody is logged in opens
// at the next login.
TEST_F(AppRun, AShellLinkOnTheCommandLineOpensItsSymbolsPageOnceTheStartIsThrough) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless", "tw", "k", "2317.TW"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_TRUE(VornIsLogin());
  const auto shown = [&] {
    CMainFrame* frame = mgr->FindActiveMainFrame();
    CgoxDoc* doc = frame != nullptr ? frame->GetCurrentDoc() : nullptr;
    return doc != nullptr ? std::string((LPCSTR)doc->GetUrlInfo().GetUrl()) : std::string();
  };
  const auto opened = [&] {
    const std::string url = shown();
    return url.find("TWChart") != std::string::npos && url.find("2317.TW") != std::string::npos;
  };
  Pump(opened);
  EXPECT_TRUE(opened()) << shown();
  EXPECT_TRUE(mgr->PendingShellCommands().empty());
  // One handed over while logged out waits for the next login to the login server.
  GetSessionHost()->Logout(0);
  ASSERT_FALSE(VornIsLogin());
  mgr->PostHandOff("ShellCmd:tw,tick,1301.TW,");
  Pump([&] { return !mgr->PendingShellCommands().empty(); });
  EXPECT_TRUE(opened()) << shown();
  MgrVorn* vorn = GetMgrVorn();
  ASSERT_NE(vorn, nullptr);
  ASSERT_TRUE(vorn->HandleConn("demo", "demo1234", nullptr, ""));
  const auto tick = [&] { return shown().find("TWTick?1301.TW") != std::string::npos; };
  Pump(tick);
  EXPECT_TRUE(tick()) << shown();
  EXPECT_TRUE(mgr->PendingShellCommands().empty());
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// Other programs' command texts: the web site's commands reach the web login hand-off (and the
// external login text), any other text is entered in the first frame's symbol box.
TEST_F(AppRun, OtherProgramsCommandTextsReachTheWebLoginAndTheSymbolBox) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  // Each command is said in a message box first: Return answers it.
  static int s_boxes;
  s_boxes = 0;
  ModalAnswers answers([](HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM) {
          char cls[64] = "";
          GetClassNameA(h, cls, sizeof cls);
          if (std::string_view(cls) != "#MessageBox" || !IsWindowVisible(h)) return TRUE;
          ++s_boxes;
          HeadlessKeyPress(VK_RETURN);
          return FALSE;
        },
        0);
  });
  mgr->PostHandOff("loginGorv,a%3DA1");
  Pump([&] { return mgr->ExternalLoginText() == "loginGorv,a%3DA1"; });
  EXPECT_EQ(mgr->ExternalLoginText(), CString("loginGorv,a%3DA1"));
  EXPECT_GE(s_boxes, 1) << "said in a message box";
  // The reload reaches the trade panes through the trade API's stock manager.
  static WPARAM s_reloads;
  s_reloads = 99;
  WNDCLASSA listenerClass = {};
  listenerClass.lpszClassName = "TradeReloadListener";
  listenerClass.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_STOCKMGR2_REFRESH) s_reloads = w;
    return DefWindowProcA(h, m, w, l);
  };
  RegisterClassA(&listenerClass);
  HWND listener = CreateWindowExA(0, "TradeReloadListener", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(listener, nullptr);
  ASSERT_NE(::StockMgr(), nullptr);
  ::StockMgr()->AddNotifyWnd(listener);
  mgr->PostHandOff("reloadGorv,,a%3DB456%3Bc%3DT2");  // an empty field is no field
  Pump([&] { return GetWebLoginHandoff().LaunchToken() == "T2" && s_reloads != 99; });
  EXPECT_EQ(GetWebLoginHandoff().LaunchToken(), CString("T2"));
  EXPECT_EQ(s_reloads, 0u);
  if (::StockMgr() != nullptr) ::StockMgr()->RemoveNotifyWnd(listener);
  DestroyWindow(listener);
  EXPECT_EQ(GetUserSettings().m_trade.m_strTradePID, CString("B456"));
  const auto shown = [&] {
    CMainFrame* frame = mgr->FindActiveMainFrame();
    CgoxDoc* doc = frame != nullptr ? frame->GetCurrentDoc() : nullptr;
    return doc != nullptr ? std::string((LPCSTR)doc->GetUrlInfo().GetUrl()) : std::string();
  };
  mgr->PostHandOff("2317.TW");
  Pump([&] { return shown().find("2317.TW") != std::string::npos; });
  EXPECT_NE(shown().find("2317.TW"), std::string::npos) << shown();
  // The web side's logout ends the session (a symbol handed over later waits for the next login).
  mgr->PostHandOff("logoutGorv");
  Pump([&] { return mgr->ExternalLoginText().IsEmpty() && !VornIsLogin(); });
  EXPECT_TRUE(mgr->ExternalLoginText().IsEmpty());
  EXPECT_FALSE(VornIsLogin());
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// Every system page's desktop can be left for every other desktop and come back to: the hidden
// desktop's panes settle their layout at once, and the queue always runs dry again.
TEST_F(AppRun, EveryDesktopOfEverySystemPageIsLeftAndComeBackToWithoutStallingTheQueue) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  // The queue empties within a bound; a layout that feeds itself never lets it.
  auto settles = [] {
    constexpr int kMost = 50000;
    int n = 0;
    MSG msg;
    while (n < kMost && PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
      ++n;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    return n < kMost;
  };
  CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
  std::vector<int> desktops;
  for (int i = 0; i < tabs.GetItemCount(); ++i) desktops.push_back(tabs.GetTabDesktopId(i));
  ASSERT_GE(desktops.size(), 2u);
  const int home = frame->GetActiveDesktopID();
  for (const char* page : {"TWQuote", "TWTick", "TWChart", "TWRank", "TWMulti", "TWOption", "TWNews", "TWWeb"}) {
    SCOPED_TRACE(page);
    frame->SwitchDesktop(home, TRUE, TRUE);
    CString url = CString("page://[Mirat.RCFILE]\\") + page;
    ASSERT_TRUE(frame->OpenUrl(url, 0));
    Pump([&] { return frame->GetCurrentDoc() != nullptr; }, std::chrono::seconds(5));
    ASSERT_TRUE(settles());
    // Every alert grid of the page holds more rows than it shows, as on a busy day: its pane's
    // row bar stands beside them.
    auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
    auto* host = view ? dynamic_cast<CPageHostWnd*>(view->GetChildViewWnd()) : nullptr;
    CPageViewWnd* pageView = host ? host->GetPageView() : nullptr;
    for (int i = 0; pageView && i < pageView->GetPaneCount(); ++i) {
      CPaneFrame* cell = pageView->GetPaneFrame(i);
      auto* ts = cell ? dynamic_cast<VURPaneWnd*>(cell->GetActivePane()) : nullptr;
      if (!ts || !ts->IsAlertGrid() || !ts->GetAlertGrid()) continue;
      for (int n = 0; n < 80; ++n) {
        auto a = std::make_shared<KelvoSymbolAlertCenterDataItem>();
        a->symbol = "2603.TW";
        a->side = 1;
        a->price = 200;
        a->sensorId = "AL000001.TW";
        a->sequence = n;
        a->triggerTime = 93000 + n;
        a->triggerDate = 20260601;
        ts->GetAlertGrid()->GetRows().Add(a);
      }
      ts->GetAlertGrid()->Refresh();
      ASSERT_TRUE(settles());
      EXPECT_TRUE(ts->NeedsRowScroll());
    }
    for (int other : desktops) {
      if (other == home) continue;
      frame->SwitchDesktop(other, TRUE, TRUE);
      EXPECT_TRUE(settles()) << "leaving for desktop " << other;
      frame->SwitchDesktop(home, TRUE, TRUE);
      EXPECT_TRUE(settles()) << "back from desktop " << other;
    }
  }
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A pane set up from its menu through the wizard's defaults shows its content on the simulated
// market: the breadth pane its line on a scale of the index, whose quote comes after the pane was
// made; the time-and-sales pane the market's trade alerts; a custom page without a page of its
// own says where one is set.
// One symbol's quote held back by the simulated market's quote server inside this process (the
// module the quote library loaded, kept loaded while held), as a feed that has not sent it yet.
class QuoteHold {
 public:
  explicit QuoteHold(const char* symbol) : m_symbol(symbol), m_module(LoadLibraryA("simquote.dll")) {
    m_hold = m_module != nullptr ? reinterpret_cast<int (*)(const char*, int)>(
                                       reinterpret_cast<void (*)()>(GetProcAddress(m_module, "SimQuoteHoldQuote")))
                                 : nullptr;
    m_held = m_hold != nullptr && m_hold(m_symbol, 1) != 0;
  }
  ~QuoteHold() {
    LetGo();
    if (m_module != nullptr) FreeLibrary(m_module);
  }
  QuoteHold(const QuoteHold&) = delete;
  QuoteHold& operator=(const QuoteHold&) = delete;
  bool Held() const { return m_held; }
  void LetGo() {
    if (m_held) m_hold(m_symbol, 0);
    m_held = false;
  }

 private:
  const char* m_symbol;
  HMODULE m_module;
  int (*m_hold)(const char*, int) = nullptr;
  bool m_held = false;
};

TEST_F(AppRun, EachPaneModeSetUpByTheWizardShowsItsContent) {
  // The index's quote comes after the breadth pane has taken its range.
  QuoteHold index("TSE.TW");
  ASSERT_TRUE(index.Held());
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  CString home = "page://[Mirat.RCFILE]\\TWQuote";
  ASSERT_TRUE(frame->OpenUrl(home, 0));
  Pump([&] { return frame->GetCurrentDoc() != nullptr; }, std::chrono::seconds(5));
  const CgoxDoc* system = frame->GetCurrentDoc();
  frame->SendMessage(WM_COMMAND, kCmdCopyAsUserPage, 0);
  Pump([&] { return frame->GetCurrentDoc() != system; }, std::chrono::seconds(5));
  auto cell = [&]() -> CPaneFrame* {
    auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
    auto* host = view ? dynamic_cast<CPageHostWnd*>(view->GetChildViewWnd()) : nullptr;
    CPageViewWnd* pageView = host ? host->GetPageView() : nullptr;
    return pageView ? pageView->GetPaneFrame(0) : nullptr;
  };
  ASSERT_NE(cell(), nullptr);
  // The wizard opens on the mode's settings and is finished as it stands.
  ModalAnswers finish([](HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM) {
          if (!IsWindowVisible(h) || GetDlgItem(h, ID_WIZFINISH) == nullptr) return TRUE;
          PostMessageA(h, WM_COMMAND, ID_WIZFINISH, 0);
          return FALSE;
        },
        0);
  });
  auto setUp = [&](UINT command) {
    cell()->SendMessage(WM_COMMAND, command, 0);

    return cell()->GetActivePane();
  };

  auto* adv = dynamic_cast<CAdvPaneWnd*>(setUp(8478));  // 漲跌家數
  ASSERT_NE(adv, nullptr);
  EXPECT_EQ(adv->AdvID(), 1);
  // The pane has the breadth (its range taken) while the index has nothing yet.
  Pump([&] { return adv->BreadthPoints() >= 1; }, std::chrono::seconds(30));
  EXPECT_GE(adv->BreadthPoints(), 1) << "the breadth came";
  ASSERT_NE(adv->IndexKey(), nullptr);
  EXPECT_FALSE(adv->IndexKey()->GetField(SF_REFERENCE) > 0) << "the index is held back";
  index.LetGo();
  auto onScale = [&] {
    const double index = adv->IndexKey() != nullptr ? adv->IndexKey()->GetField(SF_REFERENCE) * 0.01 : 0;
    if (adv->BreadthPoints() < 2 || !(index > 1000)) return false;
    for (int i = 0; i < adv->BreadthPoints(); ++i)
      if (adv->BreadthA(i) < adv->BreadthMin() || adv->BreadthA(i) > adv->BreadthMax()) return false;
    // The scale centres on the index's level (the chart is drawn symmetric about its centre).
    return std::abs(adv->BreadthCentre() - index) < index * 0.05 && adv->BreadthMin() > index * 0.8 &&
           adv->BreadthMax() < index * 1.2;
  };
  Pump(onScale, std::chrono::seconds(30));
  EXPECT_TRUE(onScale()) << adv->BreadthPoints() << " points on " << adv->BreadthMin() << ".." << adv->BreadthMax()
                         << " about " << adv->BreadthCentre();

  auto* ts = dynamic_cast<VURPaneWnd*>(setUp(8480));  // 成交明細
  ASSERT_NE(ts, nullptr);
  ASSERT_TRUE(ts->IsAlertGrid());
  Pump([&] { return ts->GetAlertGrid() != nullptr && ts->GetAlertGrid()->GetRowCount() > 0; }, std::chrono::seconds(30));
  ASSERT_NE(ts->GetAlertGrid(), nullptr);
  EXPECT_GT(ts->GetAlertGrid()->GetRowCount(), 0) << "the market's trade alerts";

  auto* user = dynamic_cast<CUserPaneWnd*>(setUp(8488));  // 自訂頁
  ASSERT_NE(user, nullptr);
  ASSERT_NE(user->Host(), nullptr);
  EXPECT_EQ(std::string(user->LoadedAddress().GetString()), "about:blank");
  CString hint, body;
  ASSERT_TRUE(hint.LoadString(36125));
  Pump([&] { return user->Host()->GetHtmlBody(body) && body.Find(ACP("設定...")) >= 0; }, std::chrono::seconds(10));
  EXPECT_GE(body.Find(ACP("設定...")), 0) << body.GetString();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep)
    DisplayScreenshot(frame->GetSafeHwnd(), (std::string(keep) + "/custom-page-hint.png").c_str());
  // Kept, so that the end asks nothing.
  ASSERT_NE(frame->GetCurrentDoc(), nullptr);
  ASSERT_TRUE(frame->GetCurrentDoc()->DoSave(GetUserPageFolder() + "\\Modes.goxp", TRUE));
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

namespace {

// A login dialog that neither logs in nor cancels by itself: it waits for the session.
class CWaitingLoginDlg : public CLoginDlg {
 protected:
  BOOL OnInitDialog() override { return CXTResizeDialog::OnInitDialog(); }
};

bool g_loginOpenWhileRunning = false;
bool g_trayMenuWhileRunning = true;
HWND g_closedSession = nullptr;

}  // namespace

// The session knows the login dialog it runs, and closing the session cancels that dialog
// first.
TEST_F(AppRun, ClosingTheSessionCancelsTheLoginDialogThatRuns) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  EXPECT_FALSE(GetSessionHost()->IsLoginDialogOpen(FALSE));
  EXPECT_EQ(GetSessionHost()->RunLoginDialog(nullptr), IDOK);
  g_loginOpenWhileRunning = false;
  g_closedSession = mgr->GetSafeHwnd();
  INT_PTR result = 0;
  {
    ModalAnswers answer([](HWND, UINT, UINT_PTR, DWORD) {
      g_loginOpenWhileRunning = GetSessionHost()->IsLoginDialogOpen(FALSE) != FALSE;
      // The session icon brings the dialog forward instead of opening its menu.
      MSG msg;
      while (::PeekMessageA(&msg, g_closedSession, WM_SHOW_TRAY_MENU, WM_SHOW_TRAY_MENU, PM_REMOVE)) {}
      EXPECT_EQ(GetSessionTray().OnTrayNotify(WM_LBUTTONUP), 1);
      g_trayMenuWhileRunning = ::PeekMessageA(&msg, g_closedSession, WM_SHOW_TRAY_MENU, WM_SHOW_TRAY_MENU, PM_REMOVE) != FALSE;
      ::SendMessageA(g_closedSession, WM_CLOSE, 0, 0);
    });
    CWaitingLoginDlg dlg;
    result = GetSessionHost()->RunLoginDialog(&dlg);
  }
  EXPECT_TRUE(g_loginOpenWhileRunning);
  EXPECT_FALSE(g_trayMenuWhileRunning);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(::IsWindow(g_closedSession));
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

namespace {

// What stood when the login dialog opened: the shown main frames, and whether the first of them
// had menus delivered by a login.
struct LoginSeen {
  CgoxApp* app = nullptr;
  int dialogs = 0, shownFrames = 0;
  bool userMenus = false;
};
LoginSeen g_loginSeen;

LRESULT CALLBACK SeeLoginDialog(int code, WPARAM w, LPARAM l) {
  const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(l);
  if (code == HC_ACTION && sent->message == WM_INITDIALOG && g_loginSeen.app != nullptr &&
      dynamic_cast<CLoginDlg*>(CWnd::FromHandlePermanent(sent->hwnd)) != nullptr) {
    ++g_loginSeen.dialogs;
    const std::vector<HWND>& frames = g_loginSeen.app->GetFrameMgr()->MainFrames();
    g_loginSeen.shownFrames = static_cast<int>(std::count_if(frames.begin(), frames.end(), [](HWND f) { return IsWindowVisible(f) != FALSE; }));
    auto* first = frames.empty() ? nullptr : dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(frames.front()));
    g_loginSeen.userMenus = first != nullptr && first->HasUserMenus();
  }
  return CallNextHookEx(nullptr, code, w, l);
}

}  // namespace

// The start's login comes once the main frames stand: its dialog opens over a shown frame that
// has the built-in menus only; the login then builds that frame's menus and bars from what it
// delivered. A login the user cancels leaves the frames standing with the built-in menus.
TEST_F(AppRun, TheStartsLoginComesOverTheShownFramesWhoseMenusFollowIt) {
  const std::string ini = GetDataRoot() + "/gox.ini";
  std::string kept;
  if (std::filesystem::exists(ini)) {
    std::ifstream in(ini, std::ios::binary);
    kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "logged in");
    if (cancelled) {
      // Without a stored password the dialog waits for the user, who cancels it.
      std::ofstream(ini, std::ios::binary | std::ios::trunc) << "[Vorn]\nLocalPeers=1\nUserAuto=demo\n";
      GetUserSettings() = CUserSettings();
    }
    CgoxApp app;
    app.RuntimeFolder = m_run;
    g_loginSeen = LoginSeen{&app};
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, SeeLoginDialog, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    BOOL started = FALSE;
    {
      std::optional<ModalAnswers> cancel;
      if (cancelled)
        cancel.emplace([](HWND, UINT, UINT_PTR, DWORD) {
          EnumThreadWindows(
              GetCurrentThreadId(),
              [](HWND h, LPARAM) {
                if (dynamic_cast<CLoginDlg*>(CWnd::FromHandlePermanent(h)) != nullptr) PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
                return TRUE;
              },
              0);
        });
      started = app.InitInstance(Parse({"--headless"}));
    }
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(started);
    EXPECT_EQ(g_loginSeen.dialogs, 1);
    EXPECT_GE(g_loginSeen.shownFrames, 1) << "the frames stand when the login opens";
    EXPECT_FALSE(g_loginSeen.userMenus);
    CFrameMgr* mgr = app.GetFrameMgr();
    ASSERT_FALSE(mgr->MainFrames().empty());
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    MgrVorn* vorn = GetMgrVorn();
    ASSERT_NE(vorn, nullptr);
    const bool loggedIn = vorn->GetConnState() == 2 || vorn->GetConnState() == 3;
    if (cancelled) {
      EXPECT_FALSE(loggedIn);
      EXPECT_FALSE(frame->HasUserMenus());
      EXPECT_EQ(frame->GetFunctionMenus().GetTopMenu(0), nullptr);
    } else if (loggedIn) {
      EXPECT_TRUE(frame->HasUserMenus()) << "the login's menus reach the frame that stood before it";
      EXPECT_NE(frame->GetFunctionMenus().GetTopMenu(0), nullptr);
    }
    mgr->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
    g_loginSeen = LoginSeen{};
  }
  GetUserSettings() = CUserSettings();
  std::ofstream(ini, std::ios::binary | std::ios::trunc) << kept;
}
