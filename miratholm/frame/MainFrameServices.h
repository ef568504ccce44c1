// The services the main frame offers the rest of the program: the pre-made browser controls of
// the page desktops that HTML views take over, the refresh of every window after the display
// settings were read again, the pop-up about the push-message connection, the text hand-over to
// an HTML view and the spreadsheet export commands (CMainFrame's members are in MainFrame.h).
#pragma once
#include <vector>
#include <functional>

#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "platform/win32/wintypes.h"
#include "miratholm/docview/HtmlTextView.h"

class CWnd;

enum : UINT {
  kIdDesktopHtmlCtrl = 1,      // the control id of the desktops' browser controls
  kDesktopHtmlCtrlKind = 3,    // the kind they are made with
  kCmdExcelQuote = 6427,       // the spreadsheet export: quotes, K-line, history
  kCmdExcelKLine = 6428,
  kCmdExcelHist = 6429,
  kIdsExcelServerName = 47300, // the spreadsheet server's name
  kMsgPushMessage = 0x478,     // from the push-message module: wParam a kind
  kMsgStockMgrNotice = 0x46E,  // from the stock manager: wParam a kind, lParam its record
  kMsgColorSetChanged = 0x604, // to every window: the colours
  kMsgDisplayChanged = 0x609,  // to every window: the display settings
  kIdsPushConnected = 61340,   // the push-connection pop-up's lines
  kIdsPushReQuery1 = 61341,
  kIdsPushReQuery2 = 61342,
  kIdsPushDisconnected = 61343,
  kIdsPushRefused = 38986,     // the session's status text: the push server refused
};

// Kind 7 of kMsgPushMessage: the push-message connection changed; lParam its status (100 or 101
// connected, 200-202 lost, 205 refused by the server, 0 after the program's own disconnect).
constexpr WPARAM kPushConnectionState = 7;
// Kind 3 of kMsgStockMgrNotice carries a session message; its type 12 says the system
// parameters were saved, and the stock manager has read them again before it relays it.
constexpr WPARAM kStockMgrSessionMessage = 3;
constexpr int kSessionMessageSysParam = 12;
constexpr int kSessionMessageTypeOffset = 72;

// What only the session window (the frame manager) can do for the frames; the application
// installs it. Unset members stand for a frame manager that is not there.
struct CPushConnInfo;
struct CShellCmdData;

struct MainFrameServiceHooks {
  // Shows the lines in the frame manager's message pop-up.
  std::function<void(const CStringArray& lines)> showMessagePopup;
  // Shows the frame manager's message dialog, the quote connection's communication log its
  // command 1924 shows (the warning mark's click); FALSE when it cannot be shown.
  std::function<BOOL()> showMessageDialog;
  // The frame manager's own windows refresh their display settings.
  std::function<void()> refreshOwnWindows;
  // The frame manager's pop-up window (NULL when it has none).
  std::function<HWND()> popupWindow;
  // Shows the text as the session's status text.
  std::function<void(const CString& text)> showStatusText;
  // The push-message module's connections; FALSE without the module.
  std::function<BOOL(std::vector<CPushConnInfo>* conns)> pushConnections;
  // The push connections changed: their state (0 none, 1 all up, 2 some or all lost) and the
  // push pane's text, for the session's trade icon and status text.
  std::function<void(int state, const CString& text)> pushConnectionState;
  // The session's text of the current login for the frames' titles.
  std::function<CString()> loginText;
  // Runs a shell link (handed over by a second start or the command line) in the session's
  // active main frame.
  std::function<void(const CShellCmdData& link)> runShellLink;
  // The companion program for US markets (both unset without it): whether the user's day on
  // an exchange is over (no realtime rights there), and opening its page of a tag.
  std::function<BOOL(int exchange)> companionEndOfDay;
  std::function<BOOL(const CString& tag)> companionOpenPage;
  // Whether the session is logged in (unset: the frames have no session, nothing is held back
  // for a login), and the session's mini window (NULL when it has none).
  std::function<BOOL()> sessionLoggedIn;
  std::function<HWND()> miniWindow;
  // Whether the session shows its mini window in place of the frames (unset: never).
  std::function<BOOL()> miniMode;
  // The mini window's symbol popup command (its record, clientlibs/miniKelvo); FALSE when not taken.
  std::function<BOOL(const void* command)> miniSymbolPopup;
  // The web views' commands (the self commands of the brokerage's menus, the web trade window,
  // the web menu handlers): TRUE when the command text was one of them.
  std::function<BOOL(CWnd* frame, const CString& commandText)> webCommand;
  // The strategy store of the login: whether there is one to open (the menu item's state), and
  // its home page for the user, signed in anew (empty when it cannot be opened).
  std::function<BOOL()> strategyStoreAvailable;
  std::function<CString()> strategyStoreHome;
};
void SetMainFrameServiceHooks(MainFrameServiceHooks hooks);
const MainFrameServiceHooks& GetMainFrameServiceHooks();

// The trade API's process-wide mark that the push-connection pop-up is armed: the first change
// after start (or after a trade login or logout, which disarm it) only arms it.
BOOL IsReQueryMsgArmed();
void SetReQueryMsgArmed(BOOL bArmed);

