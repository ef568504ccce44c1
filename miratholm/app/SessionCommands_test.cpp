/*
 * Checks the session commands, the small services, the view states and the copying of user
 * folders. The Session and Views fixtures fill the hooks with lambdas that append short strings to
 * a call list, and the tests compare whole lists, so a wrong order or an extra recorded call fails
 * as well as a missing one. Table rows that change state get a fresh fixture. The folder test
 * works on real files in a temporary directory, and the menu test on real menu handles.
 */
#include "miratholm/app/SessionCommands.h"

#include <gtest/gtest.h>

#include "platform/win32/resstrings.h"

#include <cstdlib>
#include <map>
#include <string_view>
#include <string>
#include <vector>

namespace {

// Builds the expected box from the same resource the command formats, so a change of wording does
// not break the tests. The "box " prefix matches what the messageBox hook records.
std::string CannotStart(const char* name) {
  std::string_view format;
  // EXPECT rather than ASSERT, because the fatal form can only be used in functions that return
  // void.
  EXPECT_TRUE(FindResourceString(37171, &format));
  CString text;
  text.Format(std::string(format).c_str(), name);
  return std::string("box ") + (LPCSTR)text;
}

// The hooks capture this, so a Session must stay where it was built; the lambdas in a copy would
// still write to the first object.
struct Session {
  BOOL loggedIn = FALSE;
  std::map<int, BOOL> connected;
  std::vector<std::string> calls;
  BOOL frameTakes = TRUE;
  BOOL guardFree = TRUE;
  BOOL launchOk = FALSE;
  CSessionCommands cmds;

  Session() {
    auto& h = cmds.m_hooks;
    h.loggedIn = [this] { return loggedIn; };
    h.editionTag = [] { return TRUE; };
    // AutoPro 2 throughout: this is why 1927 is expected to be disabled even when logged in.
    h.autoPro = [] { return 2; };
    // The map's operator[] adds FALSE for an unknown index, so only services a test has set count
    // as connected.
    h.tradeConnected = [this](int i) { return connected[i]; };
    h.connectTrade = [this](int i, BOOL c) {
      calls.push_back((c ? "connect " : "disconnect ") + std::to_string(i));
      return TRUE;
    };
    h.externalProgram = [](int id, BOOL* enabled, CString* name) {
      // Covers the three answers the rules tell apart: 1900 exists and is enabled, 1901 exists but
      // is disabled, and other ids have no program.
      if (id == 1900 || id == 1901) {
        *enabled = id == 1900;
        *name = id == 1900 ? "Chart" : "Off";
        return TRUE;
      }
      return FALSE;
    };
    h.launchProgram = [this](int id, int entry) {
      // Recorded before the result is returned, so a failed launch still shows in the list, ahead
      // of its fallback.
      calls.push_back("launch " + std::to_string(id) + "/" + std::to_string(entry));
      return launchOk;
    };
    h.openHelpFile = [this] {
      calls.push_back("help");
      return TRUE;
    };
    h.messageBox = [this](const CString& text, UINT) { calls.push_back(std::string("box ") + (LPCSTR)text); };
    h.modalDialogFree = [this] { return guardFree; };
    // Reads the marker inside the hook. A check after the command could only show that it was
    // cleared, not that it had been set.
    h.closeSession = [this](int) { calls.push_back(cmds.ModalMarker() ? "close(marked)" : "close"); };
    h.sendToShownFrame = [this](UINT id) {
      calls.push_back("frame " + std::to_string(id));
      return frameTakes;
    };
    h.stockMgrDialog = [this](UINT id) {
      calls.push_back("stockmgr " + std::to_string(id));
      return TRUE;
    };
    h.alertSetup = [this](const CString& s) {
      // With an empty symbol the text has two spaces, "alert  marked", as the row for 1930
      // expects.
      calls.push_back(std::string("alert ") + (LPCSTR)s + (cmds.ModalMarker() ? " marked" : ""));
      return TRUE;
    };
    h.dataRefresh = [this] {
      calls.push_back(cmds.ModalMarker() ? "refresh(marked)" : "refresh");
      return TRUE;
    };
    h.storeShowPopup = [this](DWORD v) { calls.push_back("store " + std::to_string(v)); };
  }
};

// One Session can serve all the rows because IsEnabled is const and each row sets the login state
// itself.
TEST(SessionCommands, EnabledRulesFollowLoginTradeStateAndPrograms) {
  Session s;
  // Service 3 is the connected one: 1953 and 1978 are its connect and disconnect ids, while 1950
  // and 1975 ask the same of service 0, which is not connected.
  s.connected[3] = TRUE;
  struct Case {
    UINT id;
    BOOL loggedIn, enabled;
  } cases[] = {
      {1940, FALSE, TRUE},  {1940, TRUE, FALSE}, {1941, FALSE, FALSE}, {1941, TRUE, TRUE},
      {1922, TRUE, TRUE},   {25178, FALSE, FALSE}, {1942, FALSE, TRUE}, {1805, FALSE, TRUE},
      {1920, FALSE, TRUE},  {1924, FALSE, TRUE}, {1921, FALSE, FALSE}, {1923, TRUE, TRUE},
      {1926, TRUE, TRUE},   {1939, FALSE, FALSE}, {1927, TRUE, FALSE},  // AutoPro 2 locks it
      {1900, FALSE, TRUE},  {1901, FALSE, FALSE}, {1902, FALSE, FALSE},
      {1950, FALSE, TRUE},  {1953, FALSE, FALSE}, {1975, FALSE, FALSE}, {1978, FALSE, TRUE},
      {1911, FALSE, FALSE}, {1911, TRUE, TRUE},  {1912, FALSE, TRUE},
  };
  for (const Case& c : cases) {
    s.loggedIn = c.loggedIn;
    BOOL known = FALSE;
    EXPECT_EQ(s.cmds.IsEnabled(c.id, nullptr, &known), c.enabled) << c.id << " logged in " << c.loggedIn;
    // Tells a known command that is disabled from an id no rule covers, since both return FALSE.
    EXPECT_TRUE(known) << c.id;
  }
  // Starts at TRUE so that the check below proves the call cleared it.
  BOOL known = TRUE, checked = FALSE;
  EXPECT_FALSE(s.cmds.IsEnabled(6000, nullptr, &known));
  EXPECT_FALSE(known);
  EXPECT_TRUE(s.cmds.IsEnabled(1910, &checked));
  EXPECT_TRUE(checked);
  // The pop-up flag starts TRUE, so one toggle clears it and stores 0.
  s.cmds.OnCommand(1910);
  s.cmds.IsEnabled(1910, &checked);
  EXPECT_FALSE(checked);
  // A single entry also shows that the queries before and after the toggle recorded no hook calls.
  EXPECT_EQ(s.calls, std::vector<std::string>{"store 0"});
}

// Each row names the answers its hooks give and the calls expected in order. For 1800 with
// launchOk FALSE, the list holds the launch of 1900 with entry 1 and then the help file.
TEST(SessionCommands, CommandsReachTheirTargets) {
  struct Case {
    UINT id;
    BOOL frameTakes, launchOk, guardFree;
    std::vector<std::string> calls;
  } cases[] = {
      {1950, TRUE, FALSE, TRUE, {"connect 0"}},
      {1953, TRUE, FALSE, TRUE, {}},  // already connected
      {1978, TRUE, FALSE, TRUE, {"disconnect 3"}},
      {1975, TRUE, FALSE, TRUE, {}},  // not connected
      {1900, TRUE, TRUE, TRUE, {"launch 1900/0"}},
      {1900, TRUE, FALSE, TRUE, {"launch 1900/0", CannotStart("Chart")}},
      {1905, TRUE, TRUE, TRUE, {CannotStart("")}},  // no such program: an empty name
      {1800, TRUE, FALSE, TRUE, {"launch 1900/1", "help"}},
      {1928, TRUE, FALSE, TRUE, {"frame 6410"}},
      {1929, FALSE, FALSE, TRUE, {"frame 6411", "stockmgr 1929"}},
      {1940, TRUE, FALSE, TRUE, {"close(marked)"}},
      {1941, TRUE, FALSE, FALSE, {}},  // another modal dialog is up
      {1930, TRUE, FALSE, TRUE, {"alert  marked"}},
      {1932, TRUE, FALSE, TRUE, {"refresh(marked)"}},
  };
  for (const Case& c : cases) {
    // A new Session for each row keeps recorded calls from leaking into the next one.
    Session s;
    s.connected[3] = TRUE;
    s.frameTakes = c.frameTakes;
    s.launchOk = c.launchOk;
    s.guardFree = c.guardFree;
    // Holds for rows with an empty call list too: a command that finds nothing to do is still
    // recognised.
    EXPECT_TRUE(s.cmds.OnCommand(c.id));
    EXPECT_EQ(s.calls, c.calls) << c.id;
    // The marker must be down again after each command, whichever path it took.
    EXPECT_FALSE(s.cmds.ModalMarker()) << c.id;
  }
  Session s;
  EXPECT_FALSE(s.cmds.OnCommand(6000));
  // 1445 without a symbol does nothing and leaves no marker; with one it sets up that alert.
  s.cmds.OnAlertSetup(nullptr);
  EXPECT_TRUE(s.calls.empty());
  CString sym = "2330";
  s.cmds.OnAlertSetup(&sym);
  EXPECT_EQ(s.calls, std::vector<std::string>{"alert 2330 marked"});
  EXPECT_FALSE(s.cmds.ModalMarker());
}

TEST(SessionCommands, ActReportOptionsNeedExactlyTwoDigits) {
  // "2x" has the right length and a valid first digit, so it also proves that nothing is stored
  // before the second character is checked.
  for (const char* bad : {"2", "123", "", "2x"}) {
    int stores = 0;
    EXPECT_FALSE(ApplyActReportOptions(bad, [&](const char*, int) { ++stores; })) << bad;
    EXPECT_EQ(stores, 0) << bad;
  }
  std::map<std::string, int> stored;
  // The two digits differ, so storing them under each other's names would be noticed.
  EXPECT_TRUE(ApplyActReportOptions("21", [&](const char* n, int v) { stored[n] = v; }));
  EXPECT_EQ(stored, (std::map<std::string, int>{{"ActReportAuto", 2}, {"ActReportSound", 1}}));
}

TEST(SessionCommands, PendingCommLogDropsRepeatsAndTenMinuteStepRunsOncePerMark) {
  CPendingCommLog log;
  std::vector<std::string> added;
  auto add = [&](const CString& t) { added.push_back((LPCSTR)t); };
  // A new log has nothing pending, so add must not be called.
  EXPECT_FALSE(log.Flush(add));
  log.Set(7, "a");
  EXPECT_TRUE(log.Flush(add));
  // The first entry is already written, so only the remembered id can cause this drop.
  log.Set(7, "again");  // same id as the last one
  EXPECT_FALSE(log.Flush(add));
  log.Set(8, "b");
  log.Set(9, "c");  // only the latest pending text is written
  EXPECT_TRUE(log.Flush(add));
  EXPECT_EQ(added, (std::vector<std::string>{"a", "c"}));

  CTenMinuteStep step;
  int runs = 0;
  // 36000 is 60 times 600 and 36600 is 61 times 600. Their repeats must not count again, and the
  // seconds beside them not at all, which leaves two runs.
  for (int sec : {35999, 36000, 36000, 36000, 36001, 36599, 36600, 36600})
    if (step.OnTick(sec)) ++runs;
  EXPECT_EQ(runs, 2);
}

// The connection starts in state 2, so switches go through unless a test changes it. The changing,
// changed and refused hooks are left empty here and do not appear in the call lists.
struct Views {
  int conn = 2;
  std::vector<std::string> calls;
  CViewStates v;
  Views() {
    auto& h = v.m_hooks;
    h.quoteConnState = [this] { return conn; };
    // The returned lambda copies this and the name pointer, so it stays valid after rec goes out
    // of scope; the names are string literals.
    auto rec = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
    auto recb = [this](const char* name) {
      // A plus stands for TRUE and a minus for FALSE, so "frames-" means the main frames were told
      // to hide.
      return [this, name](BOOL b) { calls.push_back(std::string(name) + (b ? "+" : "-")); };
    };
    h.showTrayIcons = recb("tray");
    h.showMainFrames = recb("frames");
    h.showFloatingWindows = recb("floating");
    h.alertMessages = recb("alerts");
    h.showPlugins = recb("plugins");
    h.showMiniWindow = [this](BOOL b) {
      calls.push_back(std::string("mini") + (b ? "+" : "-"));
      return TRUE;
    };
    h.hidePopups = rec("hidePopups");
    h.hidePlugins = rec("hidePlugins");
    h.restorePlugins = rec("restorePlugins");
    h.cancelTooltips = rec("tooltips");
    h.refreshHotKeyMenus = rec("hotkeyMenus");
    h.tellTradeStockMgr = rec("1379");
  }
};

// Plays key sequences against the default keys 112 and 113. For 112, 113, 113 the state goes 0, 1,
// 2 and back to 1, because the hidden state remembers where it was entered from. Key 65 is neither
// hot key and changes nothing.
TEST(ViewStates, HotKeysMoveBetweenNormalMiniAndHidden) {
  struct Case {
    std::vector<int> keys;
    int state;
  } cases[] = {
      {{112}, 1},
      {{112, 112}, 0},
      {{113}, 2},
      {{113, 112}, 2},  // hot key 1 in the hidden state does nothing
      {{112, 113}, 2},
      {{112, 113, 113}, 1},  // hot key 2 twice from mini comes back to mini
      {{113, 113}, 0},
      {{65}, 0},
  };
  for (const Case& c : cases) {
    Views w;
    for (int k : c.keys) w.v.OnHotKey(k);
    EXPECT_EQ(w.v.ViewState(), c.state) << c.keys.size() << " keys";
  }
}

// A single Views walks through the states in turn. The list is cleared between switches, so each
// comparison covers one pair of previous and target state.
TEST(ViewStates, EachSwitchDoesWhatTheTargetAndPreviousStateAsk) {
  Views w;
  w.v.OnHotKey(112);  // normal -> mini
  EXPECT_EQ(w.calls, (std::vector<std::string>{"hidePopups", "alerts-", "hidePlugins", "plugins-", "frames-", "mini+",
                                                "tooltips"}));
  w.calls.clear();
  w.v.OnHotKey(113);  // mini -> hidden
  EXPECT_EQ(w.calls, (std::vector<std::string>{"tray-", "mini-", "floating-", "restorePlugins"}));
  w.calls.clear();
  w.v.OnHotKey(113);  // hidden -> mini
  EXPECT_EQ(w.calls, (std::vector<std::string>{"tray+", "mini+"}));
  w.calls.clear();
  // The program is in the mini state here, so the refresh is only noted; it shows up as the last
  // call when the frames return.
  EXPECT_TRUE(w.v.SetHotKey(0, 114));  // away from normal: the menus wait
  EXPECT_TRUE(w.v.HotKeyRefreshPending());
  // Setting the same key again and using an index past 1 both report no change.
  EXPECT_FALSE(w.v.SetHotKey(0, 114));
  EXPECT_FALSE(w.v.SetHotKey(2, 115));
  w.v.OnHotKey(112);  // the old key 1 is no hot key any more
  EXPECT_TRUE(w.calls.empty());
  w.v.OnHotKey(114);  // mini -> normal
  EXPECT_EQ(w.calls, (std::vector<std::string>{"alerts+", "mini-", "frames+", "restorePlugins", "tooltips", "1379",
                                                "hotkeyMenus"}));
  EXPECT_FALSE(w.v.HotKeyRefreshPending());
  EXPECT_EQ(w.v.GetHotKey(0), 114);
  EXPECT_EQ(w.v.GetHotKey(1), 113);

  // While the quote connection is not up nothing is switched, on screen or in the state, and the
  // refusal names the connection's state.
  for (int conn : {0, 4}) {
    Views down;
    down.conn = conn;
    std::vector<int> refusals, changes;
    down.v.m_hooks.refused = [&](int c) { refusals.push_back(c); };
    down.v.m_hooks.changed = [&](int s) { changes.push_back(s); };
    down.v.OnHotKey(113);
    // Returns the connection state, not the view state. With the hot key before it, this is the
    // second refusal, hence two entries in the list.
    EXPECT_EQ(down.v.SetViewState(1), conn);
    EXPECT_EQ(down.v.ViewState(), 0);
    EXPECT_EQ(down.v.PreviousViewState(), 0);
    EXPECT_TRUE(down.calls.empty());
    EXPECT_EQ(refusals, (std::vector<int>{conn, conn}));
    EXPECT_TRUE(changes.empty()) << "a refused switch tells no one of a new state";
    // Once it is up, the switch runs from the state that was kept.
    down.conn = 2;
    // Starts from the kept state 0: key 1 gives 1, key 2 gives 2, and key 2 again gives 1, with 2
    // left as the previous state.
    down.v.OnHotKey(112);
    down.v.OnHotKey(113);
    down.v.OnHotKey(113);
    EXPECT_EQ(down.v.ViewState(), 1);
    EXPECT_EQ(down.v.PreviousViewState(), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));
  }
  // ... but the way back to the frames from the mini view is never refused.
  Views lost;
  lost.v.OnHotKey(112);
  lost.calls.clear();
  // The connection drops only after the mini view was reached; with it down from the start, that
  // first switch would be refused.
  lost.conn = 0;
  lost.v.OnHotKey(112);
  EXPECT_EQ(lost.v.ViewState(), 0);
  // No "hotkeyMenus" at the end, since no key was changed in this run.
  EXPECT_EQ(lost.calls, (std::vector<std::string>{"alerts+", "mini-", "frames+", "restorePlugins", "tooltips", "1379"}));
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "miratholm/app/FrameMgr.h"

namespace {

TEST(UserFolders, CopyBetweenTheSharedAndThePersonalFolder) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/usersXXXXXX";
  // mkdtemp writes the chosen name over the X characters in place, so the buffer must be writable
  // and root can be built only afterwards.
  ASSERT_NE(mkdtemp(base.data()), nullptr);
  const std::filesystem::path root = base;
  auto write = [](const std::filesystem::path& p, const char* text) {
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // copy starts.
    std::ofstream(p) << text;
  };
  write(root / "Layout/a.xml", "layout");
  write(root / "Page/sub/p.xml", "page");
  write(root / "Data/SysParam.xml", "params");
  // Sits beside SysParam.xml to show that the copy selects files in Data instead of taking the
  // whole folder.
  write(root / "Data/Other.xml", "not a settings file");
  ASSERT_TRUE(CopyUserFolders(root.string(), "demo", TRUE));
  EXPECT_TRUE(std::filesystem::exists(root / "demo/Layout/a.xml"));
  EXPECT_TRUE(std::filesystem::exists(root / "demo/Page/sub/p.xml"));
  EXPECT_TRUE(std::filesystem::exists(root / "demo/Data/SysParam.xml"));
  EXPECT_FALSE(std::filesystem::exists(root / "demo/Data/Other.xml"));
  EXPECT_FALSE(std::filesystem::exists(root / "demo/Favorite"));  // missing: skipped
  // And back: the personal copy replaces the shared one.
  write(root / "demo/Data/SysParam.xml", "mine");
  ASSERT_TRUE(CopyUserFolders(root.string(), "demo", FALSE));
  std::ifstream f(root / "Data/SysParam.xml");
  std::string text;
  std::getline(f, text);
  EXPECT_EQ(text, "mine");
  // Names that are empty, point to the same or the parent folder, or contain a separator must be
  // refused.
  for (const char* bad : {"", "..", "a/b", "."}) EXPECT_FALSE(CopyUserFolders(root.string(), bad, TRUE)) << bad;
  std::filesystem::remove_all(root);
}

}  // namespace

namespace {

TEST(SessionCommands, TheSessionMenuShowsTheRules) {
  Session s;
  s.loggedIn = TRUE;
  // Built first, because its handle is needed when the parent menu's entry is added.
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 1975, "disconnect 0");
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1940, "login");
  AppendMenuA(menu, MF_STRING, 1941, "logout");
  // Greyed beforehand: if UpdateMenu touched unknown ids, this would not stay as it is.
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 6000, "not a session command");
  AppendMenuA(menu, MF_STRING, 1910, "pop-ups");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "service");
  s.cmds.UpdateMenu(menu);
  EXPECT_TRUE(GetMenuState(menu, 1940, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(menu, 1941, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, 6000, MF_BYCOMMAND) & MF_GRAYED);  // left as it was
  EXPECT_TRUE(GetMenuState(menu, 1910, MF_BYCOMMAND) & MF_CHECKED);
  // Asks the sub-menu directly, which shows that the rules reached items one level down.
  EXPECT_TRUE(GetMenuState(sub, 1975, MF_BYCOMMAND) & MF_GRAYED);  // service 0 not connected
  // Destroys the attached sub-menu as well, so sub needs no call of its own.
  DestroyMenu(menu);
}

}  // namespace
