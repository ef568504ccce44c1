// Every item of the menus the login hands out, through the whole program, headless, on the
// simulated peers: each menu of the menu bar opened by a click as the user does, its items read as
// the menu shows them (submenus too), and each item run: it opens a window, a box or a page, shows
// another view in the page, turns its mark, changes the colours, says in the status bar that its
// service offers nothing here, or hands an address to the desktop's opener. What it opened is
// closed again.
#include "miratholm/app/AppRun_test.h"

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/app/AppCloseChoice.h"
#include "miratholm/app/AppSched.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/RecentList.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/sched/HistScheduleDlg.h"
#include "miratholm/session/UserSettings.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPControl.h"

namespace {

class AppMenus : public AppRun {
 protected:
  void TearDown() override {
    GetUserSettings() = CUserSettings();
    AppRun::TearDown();
  }
  static CMainFrame* Frame(CgoxApp& app) {
    return app.GetFrameMgr()->MainFrames().empty()
               ? nullptr
               : dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
  }
  // The top windows of the thread that are shown, but for the market's alert pop-ups (they come
  // and go with the quotes, whatever the user does).
  static std::set<HWND> ShownWindows() {
    std::set<HWND> shown;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM p) {
          if (IsWindowVisible(h) && dynamic_cast<CSymbolAlertPopup*>(CWnd::FromHandlePermanent(h)) == nullptr)
            reinterpret_cast<std::set<HWND>*>(p)->insert(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
  }
  // Inside a box's own loop: every window shown since s_before is noted and closed (a box by its
  // close box or its No, a dialog by its cancel button, or by OK while s_agree).
  static void CALLBACK CloseNewWindows(HWND, UINT, UINT_PTR, DWORD) {
    for (HWND h : ShownWindows()) {
      if (s_before.count(h) != 0) continue;
      char cls[64] = "", title[128] = "";
      GetClassNameA(h, cls, sizeof cls);
      GetWindowTextA(h, title, sizeof title);
      s_boxes.push_back(std::string(title) + " [" + cls + "]");
      s_before.insert(h);
      if (std::string_view(cls) == "#MessageBox") {
        PostMessageA(h, WM_CLOSE, 0, 0);
        // A yes-or-no box has no close box: its 否(&N) answers it.
        PostMessageA(h, WM_CHAR, 'n', 0);
      } else if (s_agree) {
        // A second main frame's close asks what goes: this frame only.
        if (HWND frameOnly = GetDlgItem(h, kIdcCloseChoiceFrame)) {
          SendMessageA(GetDlgItem(h, kIdcCloseChoiceExit), BM_SETCHECK, BST_UNCHECKED, 0);
          SendMessageA(frameOnly, BM_SETCHECK, BST_CHECKED, 0);
        }
        PostMessageA(h, WM_COMMAND, IDOK, 0);
      } else {
        PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
      }
    }
  }
  static inline bool s_agree = false;  // a window's close asks: its question is agreed to (OK)
  static inline std::vector<std::string> s_boxes;
  static inline std::set<HWND> s_before;

  // The mark the frame gives an item (its update handler, which the menu shows), -1 for none.
  static int MarkOf(CMainFrame* frame, UINT id) {
    struct Probe : CCmdUI {
      int mark = -1;
      void Enable(BOOL) override {}
      void SetCheck(int n) override { mark = n; }
      void SetRadio(BOOL on) override { mark = on ? 1 : 0; }
      void SetText(LPCTSTR) override {}
    } probe;
    probe.m_nID = id;
    probe.m_nIndexMax = 1;
    probe.DoUpdate(frame, FALSE);
    return probe.mark;
  }
  // What the frame shows, as far as a menu item can change it: the page (its document, view,
  // title and address: a module page takes another map in place), the first entry of the recent list, and in a page of panes each cell's pane, its mode
  // and its symbol.
  static std::string Shown(CMainFrame* frame) {
    std::ostringstream out;
    CView* view = frame->GetCurrentView();
    CgoxDoc* doc = frame->GetCurrentDoc();
    CRecentList& recent = frame->GetRecentList();
    out << static_cast<const void*>(doc) << "|" << (view != nullptr ? view->GetSafeHwnd() : nullptr) << "|"
        << (doc != nullptr ? doc->GetTitle().GetString() : "") << "|"
        << (doc != nullptr ? (doc->GetAddress() + "?" + doc->GetUrlQuery()).GetString() : "") << "|"
        << (recent.GetSize() > 0 ? recent.GetAt(0).GetString() : "");
    auto* shown = dynamic_cast<CgoxView*>(view);
    CWnd* hosted = shown != nullptr ? shown->GetHostedWnd() : nullptr;
    if (hosted != nullptr && hosted->GetRuntimeClass() != nullptr) out << "|" << hosted->GetRuntimeClass()->m_lpszClassName;
    auto* host = dynamic_cast<CPageHostWnd*>(hosted);
    CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
    for (int i = 0; page != nullptr && i < page->GetPaneCount(); ++i)
      if (CPaneFrame* cell = page->GetPaneFrame(i))
        if (CPaneWnd* pane = cell->GetActivePane()) {
          CString symbol;
          pane->GetActiveSymbol(&symbol);
          out << "|" << pane->GetSafeHwnd() << ":" << pane->GetMode() << ":" << symbol.GetString();
        }
    return out.str();
  }
};

TEST_F(AppMenus, EveryItemOfTheShippedMenusDoesWhatItGives) {
  // How long a menu, a window or an item's effect may take to come: each wait ends as soon as it
  // comes, and a loaded machine's sanitizer build can take many seconds.
  constexpr auto kMost = std::chrono::seconds(30);
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  MgrVorn* vorn = GetMgrVorn();
  ASSERT_TRUE(vorn != nullptr && (vorn->GetConnState() == 2 || vorn->GetConnState() == 3))
      << "the session's automatic user logs in on the simulated login server";
  // The day starts with the quotes connected: what the quote connection brings (the history
  // scheduler's window, made when it comes up) is there before the menus are run. (Under load the
  // simulated quote server can take many seconds to answer after the login.)
  auto schedulerMade = [] { return SessionSchedulerDialog() != nullptr && SessionSchedulerDialog()->GetSafeHwnd() != nullptr; };
  PumpAsTheProgram(app, schedulerMade, std::chrono::seconds(90));
  ASSERT_TRUE(schedulerMade()) << "the quote connection comes up";
  auto sweep = [&] {
    CMainFrame* frame = Frame(app);
    ASSERT_NE(frame, nullptr);
    // The trade login, as a trader's day has it before the trade menus.
    ASSERT_NE(app.TradeModule(), nullptr);
    ASSERT_TRUE(LogInDemoTradeAccount(app)) << app.TradeModule()->Yorv().GetErrorText();
    CXTPMenuBar* bar = frame->GetCommandBars() != nullptr ? frame->GetCommandBars()->GetMenuBar() : nullptr;
    ASSERT_NE(bar, nullptr);
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
    MenuWatch menus;

    // Addresses for the desktop's opener are written to a file.
    const std::string opened = (std::filesystem::path(GetDataRoot()) / "opened.txt").string();
    const std::string opener = (std::filesystem::path(GetDataRoot()) / "opener.sh").string();
    std::ofstream(opener) << "#!/bin/sh\necho \"$@\" >> '" << opened << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* openWas = std::getenv("GOX_OPEN_COMMAND");
    const std::string openKept = openWas != nullptr ? openWas : "";
    ::setenv("GOX_OPEN_COMMAND", opener.c_str(), 1);
    struct Restore {
      ~Restore() {
        if (had) ::setenv("GOX_OPEN_COMMAND", was.c_str(), 1);
        else ::unsetenv("GOX_OPEN_COMMAND");
      }
      bool had;
      std::string was;
    } restore{openWas != nullptr, openKept};
    auto openedLines = [&] {
      std::ifstream in(opened);
      return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    };
    // Items that end or hide the session, run by their own tests.
    const std::set<UINT> notRun = {
        6018,   // 登出: logs the session out
        57665,  // 結束: ends the program
        6266,   // 迷你視窗: the session's mini window in place of every frame
        6267,   // 隱藏所有視窗: hides every window until the tray brings them back
        57609,  // 預覽列印: the print preview takes the frame's place, its bars hidden, until closed
    };
    // The menus of the bar, each opened by a click.
    // (The menu read is closed before the next opens: its drop-down loop has ended and the
    // pointer has left the bar.)
    auto menuShown = [] {
      bool shown = false;
      EnumThreadWindows(
          GetCurrentThreadId(),
          [](HWND h, LPARAM p) {
            char cls[16] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (IsWindowVisible(h) && std::string_view(cls) == "#32768") *reinterpret_cast<bool*>(p) = true;
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&shown));
      return shown;
    };
    auto topOf = [&](const std::string& caption) -> CXTPControl* {
      for (int i = 0; i < bar->GetControls()->GetCount(); ++i)
        if (std::string(bar->GetControls()->GetAt(i)->GetCaption().GetString()) == caption)
          return bar->GetControls()->GetAt(i);
      return nullptr;
    };
    // A click on the item whose menu was the last to close closes the bar's menu mode instead
    // of opening it (as a second click on an open menu's item would): another menu goes between.
    // A menu is named by its caption and its item looked up after every wait: the bar builds its
    // items anew when a menu's contents change (the news sources come with the market's first
    // news), and an item taken before the wait may be gone.
    std::string last;
    std::function<std::vector<MenuWatch::Item>(const std::string&)> open = [&](const std::string& caption) {
      if (caption == last)
        for (int i = 0; i < bar->GetControls()->GetCount(); ++i)
          if (CXTPControl* c = bar->GetControls()->GetAt(i);
              std::string(c->GetCaption().GetString()) != caption && c->GetType() == xtpControlPopup && c->IsVisible() &&
              c->GetEnabled()) {
            open(std::string(c->GetCaption().GetString()));
            break;
          }
      PumpAsTheProgram(app, [&] { return !menuShown(); }, kMost);
      // The simple display mode shows the symbol toolbar in the menu bar's place: the window
      // menu's item (6225) brings the menu bar, also after an item gave the symbol toolbar back.
      if (!bar->IsVisible()) {
        frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
        PumpAsTheProgram(app, [&] { return bar->IsVisible() != FALSE; }, kMost);
      }
      CXTPControl* top = topOf(caption);
      if (top == nullptr || top->GetType() != xtpControlPopup) return std::vector<MenuWatch::Item>();
      menus.Arm();
      CPoint at = top->GetRect().CenterPoint();
      bar->ClientToScreen(&at);
      HeadlessClick(at.x, at.y);
      PumpAsTheProgram(app, [&] { return menus.Opened(); }, kMost);
      last = caption;
      return menus.Items();
    };
    std::vector<std::pair<std::string, MenuWatch::Item>> items;  // (menu, item)
    std::vector<std::string> tops;
    for (int i = 0; i < bar->GetControls()->GetCount(); ++i) {
      CXTPControl* c = bar->GetControls()->GetAt(i);
      if (!c->IsVisible() || !c->GetEnabled()) continue;
      tops.emplace_back(c->GetCaption().GetString());
      if (c->GetType() != xtpControlPopup) {
        items.push_back({tops.back(), MenuWatch::Item{static_cast<UINT>(c->GetID()), tops.back(), false}});
        continue;
      }
      const std::vector<MenuWatch::Item> shown = open(tops.back());
      EXPECT_FALSE(shown.empty()) << tops.back() << " opens with its items";
      for (const MenuWatch::Item& it : shown) items.push_back({tops.back(), it});
    }
    EXPECT_GE(tops.size(), 4u);
    // The first colour set is the one in use: it is chosen after the second, so that it changes
    // the colours too.
    auto colourSet = [&](const char* name) {
      const std::string want = ACP(name);
      return std::find_if(items.begin(), items.end(), [&](const auto& e) {
        const std::string& t = e.second.text;
        return t.size() >= want.size() && t.compare(t.size() - want.size(), std::string::npos, want) == 0;
      });
    };
    const auto firstSet = colourSet("配色一"), secondSet = colourSet("配色二");
    EXPECT_TRUE(firstSet != items.end() && secondSet != items.end());
    if (firstSet != items.end() && secondSet != items.end()) std::iter_swap(firstSet, secondSet);
    auto checkedNow = [&](const std::string& menu, UINT id) {
      CXTPControl* top = topOf(menu);
      if (top == nullptr || top->GetType() != xtpControlPopup) return -1;
      for (const MenuWatch::Item& it : open(menu))
        if (it.id == id) return it.checked ? 1 : 0;
      return -1;
    };
    // The frame's word for an item whose command nothing here runs (string 60122, after its "%s").
    CString unavailable;
    unavailable.LoadString(60122);
    const std::string noEffect =
        unavailable.Find("%s") >= 0 ? std::string(unavailable.Mid(unavailable.Find("%s") + 2).GetString()) : std::string();
    EXPECT_FALSE(noEffect.empty());
    std::map<std::string, std::string> effects;  // by menu and item text
    std::string nowOf;                 // the menu read last, and its items
    std::vector<MenuWatch::Item> now;
    std::set<UINT> run;
    std::vector<std::string> faults;
    for (const auto& entry : items) {
      const std::string& menu = entry.first;
      if (!::IsWindow(frame->GetSafeHwnd())) break;
      // The item as its menu shows it now: a menu is built again when what it lists changes (the
      // news sources come with the market's first news), and its items' ids with it. Each menu is
      // read again as its first item's turn comes.
      MenuWatch::Item item = entry.second;
      if (CXTPControl* top = topOf(menu); top != nullptr && top->GetType() == xtpControlPopup) {
        if (menu != nowOf) {
          now = open(menu);
          nowOf = menu;
        }
        const auto same = std::find_if(now.begin(), now.end(), [&](const MenuWatch::Item& i) { return i.text == item.text; });
        if (same == now.end()) {
          effects[menu + " > " + item.text] = "not in the menu now";
          continue;
        }
        item = *same;
      }
      if (notRun.count(item.id) != 0 || !run.insert(item.id).second) continue;
      const std::string what = menu + " > " + item.text + " (" + std::to_string(item.id) + ")";
      const std::set<HWND> before = ShownWindows();
      const std::string page = Shown(frame);
      const int lines = openedLines();
      const int desk = frame->GetActiveDesktopID(), colours = frame->GetColorSet();
      // (An item whose service offers nothing here says so in the status bar's message pane.)
      auto said = [&] {
        CMainStatusBar* status = frame->GetMainStatusBar();
        const int pane = status->GetSafeHwnd() != nullptr ? status->CommandToIndex(0) : -1;
        return pane >= 0 ? std::string(status->GetPaneText(pane).GetString()) : std::string();
      };
      const std::string note = said();
      const int mark = MarkOf(frame, item.id);
      s_boxes.clear();
      s_before = before;
      std::string effect;
      {
        ModalAnswers answers(CloseNewWindows);
        frame->SendMessage(WM_COMMAND, item.id, 0);
        PumpAsTheProgram(app,
                         [&] {
                           return !s_boxes.empty() || Shown(frame) != page || openedLines() > lines ||
                                  ShownWindows().size() > before.size() || frame->GetActiveDesktopID() != desk ||
                                  frame->GetColorSet() != colours || said() != note || MarkOf(frame, item.id) != mark;
                         },
                         kMost);
      }
      if (!s_boxes.empty()) effect = "box " + s_boxes.front();
      else if (Shown(frame) != page) effect = "page";
      else if (openedLines() > lines) effect = "address";
      else if (frame->GetColorSet() != colours) effect = "colours";
      else if (said() != note) effect = "says " + said();
      if (frame->GetActiveDesktopID() != desk) {
        if (effect.empty()) effect = "desktop";
        frame->SwitchDesktop(desk, TRUE, FALSE);
        PumpAsTheProgram(app, [&] { return frame->GetActiveDesktopID() == desk; }, kMost);
      }
      // Windows it opened: each closed by its close box, and gone after.
      for (HWND w : ShownWindows()) {
        if (before.count(w) != 0) continue;
        char title[128] = "", cls[64] = "";
        ::GetWindowTextA(w, title, sizeof title);
        ::GetClassNameA(w, cls, sizeof cls);
        if (effect.empty()) {
          effect = std::string("window ") + title + " [" + cls + "]";
        }
        ModalAnswers answers(CloseNewWindows);
        s_before = ShownWindows();
        s_agree = true;  // (a second main frame's close asks whether it alone goes)
        ::PostMessageA(w, WM_CLOSE, 0, 0);
        PumpAsTheProgram(app, [&] { return !::IsWindow(w) || !::IsWindowVisible(w); }, kMost);
        s_agree = false;
        if (::IsWindow(w) && ::IsWindowVisible(w)) faults.push_back(what + " left " + title + " behind");
      }
      if (effect.empty() && MarkOf(frame, item.id) != mark) {
        // The menu shows the turned mark; the item again turns it back.
        effect = "mark";
        EXPECT_EQ(checkedNow(menu, item.id) == 1, !item.checked) << what << " as the menu shows it";
        frame->SendMessage(WM_COMMAND, item.id, 0);
        PumpAsTheProgram(app, [&] { return MarkOf(frame, item.id) == mark; }, kMost);
        EXPECT_EQ(MarkOf(frame, item.id), mark) << what << " turns back";
      }
      effects[menu + " > " + item.text] = effect;
      if (effect.empty()) faults.push_back(what + " does nothing");
      if (!noEffect.empty() && effect.find(noEffect) != std::string::npos) faults.push_back(what + " " + effect);
    }
    std::string table;
    for (const auto& [menu, item] : items) {
      const std::string key = menu + " > " + item.text;
      table += key + ": " + (effects.count(key) != 0 ? effects[key] : std::string("not run")) + "\n";
    }
    EXPECT_TRUE(faults.empty()) << [&] {
      std::string all;
      for (const std::string& f : faults) all += f + "\n";
      return all;
    }() << "--\n" << table;
    EXPECT_GE(items.size(), 40u) << table;
  };
  sweep();
  GetSessionPopups().DestroyAll();
  if (app.TradeModule() != nullptr) app.TradeModule()->Yorv().ConnectService(0, FALSE, TRUE);
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

}  // namespace
