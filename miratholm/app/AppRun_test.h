// The session test programs' shared fixture: the whole start and end of the session with test
// modules, headless, in a run folder of its own, and what its tests share.
#pragma once
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/app/AppDiag.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/AppPrintSetup.h"
#include "miratholm/app/AppPush.h"
#include "miratholm/app/AppQuickTrade.h"
#include "miratholm/app/AppSched.h"
#include "miratholm/app/AppStartMessage.h"
#include "miratholm/app/AppSymbolAlertPopup.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/app/AppUpgrade.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/diag/CommLog.h"
#include "miratholm/diag/LogViewDlg.h"
#include "miratholm/app/AppCloseChoice.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/quote/CStockMgr.h"
#include "clientlibs/GoxAlert/GoxAlertDlg.h"
#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/session/MgrAlert.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/UserUpDlg.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/session/UserVerDlg.h"
#include "miratholm/docview/CGoxPrintDialog.h"
#include "miratholm/docview/CNoticeBar.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CMenu.h"
#include "miratholm/frame/plugins/PluginRegistry.h"
#include "miratholm/session/SessionRegistry.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/registry.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/user/passquit.h"

namespace {

inline std::string TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mira_app_XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

inline CAppCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "miratholm");
  return ParseAppCommandLine(static_cast<int>(args.size()), args.data());
}

// The whole start and end of the session, with test modules, headless.
class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    static char arg0[] = "app_test", arg1[] = "--headless";
    static char* argv[] = {arg0, arg1, nullptr};
    DisplayInit(2, argv);
    m_run = TempDir();
    m_logStart = LogSizes();
  }
  void TearDown() override {
    DisplayShutdown();
    std::filesystem::remove_all(m_run);
  }
  // Starts the program headless in the test's runtime folder with its main frames, logged in by
  // the installation's automatic user; the test is skipped when that user did not log in.
  void StartLoggedIn(CgoxApp& app) {
    app.RuntimeFolder = m_run;
    ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
    ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
    MgrVorn* vorn = GetMgrVorn();
    ASSERT_NE(vorn, nullptr);
    const int state = vorn->GetConnState();
    if (state != 2 && state != 3) GTEST_SKIP() << "the installation's automatic user did not log in";
  }
  // The main log's files in the order they are written: each day's file, then that day's parts
  // beyond the size limit ("Gox<yyyymmdd>[_<n>].log"). A run that passes midnight or the limit
  // goes on in the next file, so the lines of a test are read from all of them.
  static std::map<std::pair<std::string, int>, std::filesystem::path> LogFiles() {
    GoxLogFlushAll();
    std::map<std::pair<std::string, int>, std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(GoxMainLog().GetFilePath()).parent_path();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
      const std::string n = e.path().filename().string();
      if (n.size() < 15 || n.compare(0, 3, "Gox") != 0 || n.compare(n.size() - 4, 4, ".log") != 0) continue;
      const std::string day = n.substr(3, 8), rest = n.substr(11, n.size() - 15);
      if (day.find_first_not_of("0123456789") != std::string::npos) continue;
      int part = 0;
      if (!rest.empty()) {
        if (rest.size() < 2 || rest.size() > 6 || rest[0] != '_' || rest.find_first_not_of("0123456789", 1) != std::string::npos)
          continue;
        part = std::stoi(rest.substr(1));
      }
      files[{day, part}] = e.path();
    }
    return files;
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // How long each of the main log's files is now: the next lines start there.
  static std::map<std::filesystem::path, size_t> LogSizes() {
    std::map<std::filesystem::path, size_t> sizes;
    for (const auto& [key, path] : LogFiles()) sizes[path] = ReadFile(path).size();
    return sizes;
  }
  // What the main log got since the sizes were taken; a file that shrank meanwhile fails the test.
  std::string NewLog() const {
    std::string text;
    for (const auto& [key, path] : LogFiles()) {
      const std::string all = ReadFile(path);
      const auto start = m_logStart.find(path);
      const size_t from = start == m_logStart.end() ? 0 : start->second;
      EXPECT_LE(from, all.size()) << path << " shrank";
      text += all.substr(std::min(from, all.size()));
    }
    return text;
  }
  // The trade login of the demo account D0001, branch B01, by its password, as a trader's day has
  // it (the report pop-ups off).
  static bool LogInDemoTradeAccount(CgoxApp& app) {
    CTradeSettings& t = GetUserSettings().m_trade;
    t.m_nTradeMethod = 2;
    t.m_strTradeIVACNO = "D0001";
    t.m_strTradeBID = "B01";
    t.m_strTradePWD = "demo1234";
    GetUserSettings().SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 0);
    return app.TradeModule() != nullptr && app.TradeModule()->Yorv().ConnectService(0, TRUE, TRUE);
  }
  // Runs the thread's messages until `until` holds or the time is up (by the clock: a loaded
  // machine's sanitizer build takes many seconds for what is quick otherwise).
  static void Pump(const std::function<bool()>& until, std::chrono::milliseconds most = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + most;
    while (!until() && std::chrono::steady_clock::now() < end) {
      MSG msg;
      while (PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Serves the thread's messages as the program's loop does (each offered to the windows'
  // pre-translation first: the frame's keys, a form's Tab) until `until` holds.
  static void PumpAsTheProgram(CgoxApp& app, const std::function<bool()>& until,
                               std::chrono::milliseconds most = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + most;
    do {
      MSG msg;
      while (PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
        if (app.PreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (until()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
  }
  // The menu a click opens: its items (the submenus' too) read as it shows them, then closed.
  class MenuWatch {
   public:
    struct Item {
      UINT id;
      std::string text;
      bool checked;
    };
    MenuWatch() {
      s_self = this;
      m_hook = SetWindowsHookExA(WH_CALLWNDPROC, Watch, nullptr, GetCurrentThreadId());
      EXPECT_NE(m_hook, nullptr);
    }
    ~MenuWatch() {
      if (m_hook) UnhookWindowsHookEx(m_hook);
      s_self = nullptr;
    }
    MenuWatch(const MenuWatch&) = delete;
    MenuWatch& operator=(const MenuWatch&) = delete;
    void Arm() {
      m_armed = true;
      m_opened = false;
      m_menu = nullptr;
      m_items.clear();
    }
    bool Opened() const { return m_opened; }
    const std::vector<Item>& Items() const { return m_items; }

   private:
    void Read(HMENU menu, const std::string& path) {
      for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[256] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text - 1, MF_BYPOSITION);
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (HMENU sub = ::GetSubMenu(menu, i)) {
          Read(sub, path + text + " > ");
          continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        if ((state & MF_SEPARATOR) != 0 || id == 0 || id == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) != 0)
          continue;
        m_items.push_back(Item{id, path + text, (state & MF_CHECKED) != 0});
      }
    }
    static LRESULT CALLBACK Watch(int code, WPARAM w, LPARAM l) {
      MenuWatch* self = s_self;
      const auto* sent = reinterpret_cast<const CWPSTRUCT*>(l);
      if (self != nullptr && code == HC_ACTION && sent != nullptr && self->m_armed) {
        if (sent->message == WM_INITMENUPOPUP && self->m_menu == nullptr) self->m_menu = reinterpret_cast<HMENU>(sent->wParam);
        if (sent->message == WM_ENTERIDLE && sent->wParam == MSGF_MENU && self->m_menu != nullptr) {
          self->m_armed = false;
          self->Read(self->m_menu, "");
          self->m_opened = true;
          ::EndMenu();
        }
      }
      return CallNextHookEx(nullptr, code, w, l);
    }
    static inline MenuWatch* s_self = nullptr;
    HHOOK m_hook = nullptr;
    bool m_armed = false, m_opened = false;
    HMENU m_menu = nullptr;
    std::vector<Item> m_items;
  };
  std::string m_run;
  std::map<std::filesystem::path, size_t> m_logStart;
};

// While it lives, answers each modal window of this thread once, as soon as its loop has it up
// and waits for input: at the loop's idle messages (WM_ENTERIDLE to the owner, WM_KICKIDLE to an
// MFC dialog) or at the first message a dialog's or message box's own loop filters. The answer
// comes when the question is there, however slowly the machine runs; nothing waits on a timer.
class ModalAnswers {
 public:
  explicit ModalAnswers(TIMERPROC answer) {
    s_answer = answer;
    s_answered.clear();
    const DWORD thread = GetCurrentThreadId();
    m_sent = SetWindowsHookExA(WH_CALLWNDPROC, Sent, nullptr, thread);
    m_filtered = SetWindowsHookExA(WH_MSGFILTER, Filtered, nullptr, thread);
    EXPECT_TRUE(m_sent != nullptr && m_filtered != nullptr);
  }
  ~ModalAnswers() {
    if (m_sent) UnhookWindowsHookEx(m_sent);
    if (m_filtered) UnhookWindowsHookEx(m_filtered);
    s_answer = nullptr;
    s_answered.clear();
  }
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;

 private:
  // The window's loop keeps running until the answer's effect reaches it (an ended MFC dialog
  // stays up until its loop looks again), so a window is answered once.
  static void Answer(HWND modal) {
    if (!s_answer || !modal || !s_answered.insert(modal).second) return;
    s_answer(nullptr, 0, 0, 0);
  }
  static LRESULT CALLBACK Sent(int code, WPARAM w, LPARAM l) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(l);
    if (code == HC_ACTION) {
      if (sent->message == WM_ENTERIDLE) Answer(reinterpret_cast<HWND>(sent->lParam));
      else if (sent->message == WM_KICKIDLE) Answer(sent->hwnd);
      else if (sent->message == WM_NCDESTROY) s_answered.erase(sent->hwnd);  // its handle may come again
    }
    return CallNextHookEx(nullptr, code, w, l);
  }
  static LRESULT CALLBACK Filtered(int code, WPARAM w, LPARAM l) {
    const auto* msg = reinterpret_cast<const MSG*>(l);
    if ((code == MSGF_DIALOGBOX || code == MSGF_MESSAGEBOX) && msg->hwnd) Answer(GetAncestor(msg->hwnd, GA_ROOT));
    return CallNextHookEx(nullptr, code, w, l);
  }
  static inline TIMERPROC s_answer = nullptr;
  static inline std::set<HWND> s_answered;
  HHOOK m_sent = nullptr;
  HHOOK m_filtered = nullptr;
};

inline int g_boxesAnswered = 0;

// Closes every message box of this thread (runs inside the box's own loop).
inline void CALLBACK AnswerMessageBoxes(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM p) {
        char cls[64] = "";
        GetClassNameA(h, cls, sizeof cls);
        if (std::string_view(cls) == "#MessageBox" && IsWindowVisible(h)) {
          PostMessageA(h, WM_CLOSE, 0, 0);  // an OK box answers its close box with IDOK
          ++*reinterpret_cast<int*>(p);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&g_boxesAnswered));
}

// How the close questions are answered while AnswerCloseQuestions runs: for the only frame's
// Yes/No box 'y' or 'n'; for the choice of several 'c' cancel, 'f' this frame only, 'x' exit,
// 'v' no answer: the view goes back to normal under the choice (g_viewSession's view state).
// What was asked is recorded ("question", "choice").
inline char g_closeAnswer = 'f';
inline std::vector<std::string> g_closeAsked;
inline HWND g_viewSession = nullptr;
inline void CALLBACK AnswerCloseQuestions(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM) {
        char cls[64] = "";
        GetClassNameA(h, cls, sizeof cls);
        if (!IsWindowVisible(h)) return TRUE;
        if (std::string_view(cls) == "#MessageBox") {
          g_closeAsked.emplace_back("question");
          if (g_closeAnswer == 'n') SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);  // Yes has the focus first
          SendMessageA(h, WM_KEYDOWN, VK_RETURN, 0);
        } else if (HWND exit = GetDlgItem(h, kIdcCloseChoiceExit)) {
          g_closeAsked.emplace_back("choice");
          if (g_closeAnswer == 'v') {
            SendMessageA(g_viewSession, kMsgFrameToSessionViewState, 0, 0);
            if (!IsWindowVisible(h)) return TRUE;
            g_closeAsked.emplace_back("left open");
            SendMessageA(GetDlgItem(h, IDCANCEL), BM_CLICK, 0, 0);
            return TRUE;
          }
          if (g_closeAnswer == 'x') SendMessageA(exit, BM_CLICK, 0, 0);
          SendMessageA(GetDlgItem(h, g_closeAnswer == 'c' ? IDCANCEL : IDOK), BM_CLICK, 0, 0);
        }
        return TRUE;
      },
      0);
}

}  // namespace
