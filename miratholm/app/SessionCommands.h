// The session window's commands and small session-wide services, apart from the window: the
// enabled/checked rules of the session commands, the commands themselves (through hooks into the
// rest of the session), the login server's order-report options, the pending communication-log
// entry handed over from other threads, the ten-minute memory report and the three view states
// (normal, mini, hidden) switched by two hot keys.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/windows.h"

enum : UINT {
  kSessionCmdExtHelpFirst = 1800,   // 1800-1809: an external program's second entry (its help)
  kSessionCmdExtProgFirst = 1900,   // 1900-1909: launch an external program
  kSessionCmdToggleShowPopup = 1910,
  kSessionCmdActReportSettings = 1911,
  kSessionCmdConnectionSettings = 1912,
  kSessionCmdUpdateDialog = 1921,
  kSessionCmdMessageHistory = 1922,
  kSessionCmdChangePassword = 1927,
  kSessionCmdSymbolList = 1928,
  kSessionCmdTitleList = 1929,
  kSessionCmdAlertSetup = 1930,
  kSessionCmdAlertHistory = 1931,
  kSessionCmdHelpFile = 1934,
  kSessionCmdTradeAccounts = 1935,
  kSessionCmdFutPassword = 1936,
  kSessionCmdLogin = 1940,
  kSessionCmdLogout = 1941,
  kSessionCmdExit = 1942,
  kSessionCmdTradeConnectFirst = 1950,     // 1950-1974: connect trade service (id - 1950)
  kSessionCmdTradeDisconnectFirst = 1975,  // 1975-1999: disconnect trade service (id - 1975)
  kSessionCmdTradeServiceMenu = 1943,      // where the trade services' menus go in the session menu
  kSessionCmdValueGallery = 7004,  // the session menu's value gallery
  kSessionCmdFrames9253 = 9253,
  kSessionCmdForward25178 = 25178,
};

// Messages that carry commands from other windows.
constexpr UINT kMsgAlertSetup = 1445;      // lParam CString* symbol
constexpr UINT kMsgAlertHistory = 1446;
constexpr UINT kMsgOrderErrorBox = 1476;   // lParam owner window or NULL
constexpr UINT kMsgOpenWilmPage = 1339;
constexpr UINT kMsgHotKey = WM_APP + 101;  // 32869, wParam the virtual-key code

class CSessionCommands {
 public:
  // What the commands ask of the session; an empty hook is "not available" (a command that needs
  // it does nothing, a rule that asks it answers FALSE).
  struct Hooks {
    std::function<BOOL()> loggedIn, editionTag;
    std::function<int()> autoPro;  // the user settings' AutoPro (2: preset by the installation)
    std::function<BOOL(int)> tradeConnected;
    std::function<BOOL(int, BOOL)> connectTrade;  // (service index, connect)
    // The external programs: enabled state and name by command id (1900 + i); FALSE when none.
    std::function<BOOL(int id, BOOL* enabled, CString* name)> externalProgram;
    std::function<BOOL(int id, int entry)> launchProgram;  // entry 0 the program, 1 its help
    std::function<BOOL()> openHelpFile;
    std::function<BOOL(UINT id)> showDialog;   // the session's modeless dialogs by command id
    std::function<void(int mode)> closeSession;  // login when logged out, else logout
    std::function<BOOL()> modalDialogFree;       // the modal-dialog guard allows a dialog
    std::function<void()> exit;
    std::function<BOOL(UINT id)> sendToShownFrame;  // WM_COMMAND to the first shown main frame
    std::function<void(UINT id)> everyFrame;        // WM_COMMAND to every main frame
    std::function<BOOL(UINT id)> stockMgrDialog;    // 1928/1929 when no frame took them
    std::function<void(const CString& text, UINT type)> messageBox;
    std::function<BOOL(const CString& symbol)> alertSetup;
    std::function<BOOL()> alertHistory;
    std::function<BOOL()> changePassword, tradeAccounts, futPassword, actReportSettings, connectionSettings;
    std::function<BOOL()> dataRefresh;
    std::function<void(DWORD value)> storeShowPopup;  // registry Settings\ShowPopup
  } m_hooks;

  // The command's enabled state (and checked state in *checked); FALSE for an id that is no
  // session command (*known FALSE then).
  BOOL IsEnabled(UINT id, BOOL* checked = nullptr, BOOL* known = nullptr) const;
  // Runs a session command; FALSE when the id is none of them.
  BOOL OnCommand(UINT id);
  // Message 1445 (with a symbol: the alert set-up for it; without: nothing) and 1446.
  void OnAlertSetup(const CString* symbol);
  // Enables, disables and checks every item of a session menu (and its sub-menus) by the rules.
  void UpdateMenu(HMENU menu) const;

  BOOL ShowPopup() const { return m_showPopup; }
  void SetShowPopup(BOOL show) { m_showPopup = show; }
  void ToggleShowPopup();
  // TRUE while a command runs a modal operation of its own (the tray and close handling wait).
  BOOL ModalMarker() const { return m_marker; }

 private:
  BOOL Call(const std::function<BOOL()>& f) const { return f ? f() : FALSE; }
  BOOL m_showPopup = TRUE;
  BOOL m_marker = FALSE;
};

// The login server's order-report options: a value of exactly two digits gives ActReportAuto and
// ActReportSound; each is stored through store(name, value). FALSE (nothing changed) otherwise.
BOOL ApplyActReportOptions(const CString& value, const std::function<void(const char*, int)>& store);

// A communication-log entry handed to the UI thread: the same id as the last one is dropped.
class CPendingCommLog {
 public:
  void Set(int id, const CString& text);
  // Hands the pending text to add (UI thread); FALSE when nothing was pending.
  BOOL Flush(const std::function<void(const CString&)>& add);

 private:
  std::mutex m_mu;
  int m_lastId = -1;
  CString m_text;
  BOOL m_pending = FALSE;
};

// The refresh timer's ten-minute step: TRUE once for each local second of the day that is a
// multiple of 600, however often the timer ticks in that second.
class CTenMinuteStep {
 public:
  BOOL OnTick(int secondsOfDay);

 private:
  int m_last = -1;
};

// The program's three view states: 0 normal (main frames shown), 1 mini (frames hidden, the mini
// window shown), 2 hidden (nothing shown, tray icons hidden).
class CViewStates {
 public:
  struct Hooks {
    std::function<int()> quoteConnState;  // the switch is made only in state 2 or 3
    std::function<void(BOOL)> showTrayIcons, showMainFrames, showFloatingWindows, alertMessages;
    std::function<BOOL(BOOL)> showMiniWindow;
    std::function<void()> hidePopups, hidePlugins, restorePlugins, cancelTooltips, refreshHotKeyMenus,
        tellTradeStockMgr;
    std::function<void(BOOL)> showPlugins;
    // Before a change of the view state is applied.
    std::function<void()> changing;
    // After a change has gone through (not after a refused one): the state now.
    std::function<void(int)> changed;
    // A change refused because the quote connection is in this state (neither 2 nor 3): the
    // view state stays as it was, and the user is told why.
    std::function<void(int)> refused;
  } m_hooks;

  int ViewState() const { return m_state; }
  int PreviousViewState() const { return m_previous; }
  // The connection state; a refused change leaves the view state and the previous one as they
  // were.
  int SetViewState(int s);
  // The keyboard hook's key (message 32869); any key but the two hot keys is ignored.
  void OnHotKey(int vk);
  // index 0 or 1; TRUE when the key changed. In a state other than normal the frames' menu texts
  // are refreshed when the program is back to normal.
  BOOL SetHotKey(int index, int vk);
  int GetHotKey(int index) const { return index == 0 ? m_key1 : index == 1 ? m_key2 : 0; }
  BOOL HotKeyRefreshPending() const { return m_refreshPending; }
  // What the target state asks, by the previous one, when the quote connection's state is 2 or 3
  // (nothing is done in any other); that state.
  int ApplyViewState(int s);

 private:
  void ApplyFor(int s);
  // Moves to s from the current state, or keeps both states when the switch is refused.
  int MoveTo(int s, int previous);
  void Run(const std::function<void()>& f) const {
    if (f) f();
  }
  void Run(const std::function<void(BOOL)>& f, BOOL b) const {
    if (f) f(b);
  }
  int m_state = 0, m_previous = 0;
  int m_key1 = 112, m_key2 = 113;  // F1, F2
  BOOL m_refreshPending = FALSE;
};
