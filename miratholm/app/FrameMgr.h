// The session window: a hidden top-level window ("MiratFrameMgr" + edition) that owns the main
// frames and the session timers, runs the hand-offs of second starts, and ends the session when
// the last main frame closes.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/miniKelvo/miniKelvo.h"
#include "miratholm/app/MorvMgr.h"
#include "miratholm/frame/FunctionMenus.h"
#include "miratholm/frame/plugins/KelvoPlugin.h"
#include "miratholm/frame/plugins/PluginRegistry.h"
#include "miratholm/app/SessionCommands.h"
#include "miratholm/app/SessionTimers.h"
#include "miratholm/session/quote/CServerClock.h"
#include "platform/windows.h"

// A second start asks for one more main frame (also handed over as the text "1924").
constexpr UINT kMsgNewMainFrame = WM_USER + 900;  // 1924
constexpr UINT kMsgShellLink = 1467;
constexpr UINT kMsgMainFrameClosed = 1461;
// A main frame asks for the next quick-trade window (wParam: the frame's window).
constexpr UINT kMsgOpenQuickTrade = 1498;

class CAppList;
class CDialog;
class CUserInfoDlg;
class CStartMessageDlg;
class CSymbolAlertPopup;
class CMiniSymbolPopup;
class CSymbolAlertNotices;
struct SymbolAlertPopupRequest;
class CXTPCommandBar;
struct XTP_COMMANDBARS_CREATECONTROL;
class CQuickTradeDlg3;
class CMainFrame;
struct CShellCmdData;
class CQuickTradeSettings;
struct UpgradeAnnouncement;

class IKelvoPluginHost;
class ISessionHost;
class CMultiAccountMgr;
class CSessionDockBar;

class CFrameMgr : public ISecondTimerHost {
 public:
  // settingsKey: the user's registry key (HKEY_CURRENT_USER) of the session's settings.
  CFrameMgr(CMorvMgr* morv, std::string edition, std::string settingsKey);
  ~CFrameMgr();
  CFrameMgr(const CFrameMgr&) = delete;
  CFrameMgr& operator=(const CFrameMgr&) = delete;

  // Creates the session window, starts timers 4 and 5 and runs the modules' InitPos.
  BOOL Init(int addAP, int timerInterval);
  // Opens count main frames (at least one, at most the frame limit); FALSE when none opened.
  BOOL CreateMainFrames(int count);
  // The session's trade book bar (made by Init, floating hidden from the session window) holds
  // the book of the trade service active now, on its first tab; FALSE without the bar or a book
  // of the service. The start runs it once after the first frames.
  BOOL ReloadTradeBook();
  CSessionDockBar* GetTradeBookBar() const { return m_tradeBookBar.get(); }
  // One more main frame: openMode 0 at start-up, 1 a frame the user asked for, 2 the same on the
  // trade desktop, 3 on the report desktop; copyFrom (one of the main frames, else ignored) gives
  // its place. NULL when refused (the frame limit, the session closing) or when creation failed.
  HWND CreateMainFrame(int openMode = 0, HWND copyFrom = nullptr);
  // A second start's hand-off: one more frame (open mode 1), and the normal view again when the
  // session was in the mini view or hidden. FALSE when no frame was made.
  BOOL OnActivateRequest();
  // Another program's command text handed over (the hand-off socket in place of a copy-data
  // message): "loginGorv", "logoutGorv", "reloadGorv", "reloadGorv2" and "reloginGorv" with
  // their parameter after a comma go to the web login hand-off as kinds 1 to 5, each said in a
  // message box first; loginGorv keeps the whole text as the external login text, logoutGorv
  // clears it. FALSE for any other text.
  BOOL OnExternalCommand(const std::string& text);
  // Any other text: typed into the first main frame's symbol box and entered there; FALSE
  // without a frame or a box.
  BOOL OnTitleText(const std::string& text);
  const CString& ExternalLoginText() const { return m_externalLogin; }
  // A main frame's close (its window): kCloseAnswerFrame while the session is ending; the only
  // frame asks whether the program ends (Yes: the exit is posted, kCloseAnswerExit); one of
  // several lets the user choose between ending the program and closing only it.
  LRESULT OnFrameCloseQuery(HWND frame);
  // Ends the close-choice question asked over the mini window with Cancel (the view changes).
  void CancelCloseChoice();
  // What every main frame opened from now on gets: the login's user configuration, what the
  // user may see, and the connection state. The frames that stand take the configuration too;
  // they build their menus and bars from it when the login asks them (frame action 4).
  void SetFrameTemplate(std::string userConfigXml, CMenuAuthority authority, int connectionState);
  // The connection state shown by every main frame's status bar (and by the next ones).
  void SetConnectionState(int state);
  // The note pane's text of every main frame's status bar, and of those opened later.
  void SetStatusNote(const CString& text);
  HWND GetSafeHwnd() const { return m_hWnd; }
  // The session window's object (the application's main window while the window lives).
  CWnd* SessionWnd() const { return m_sessionWnd.get(); }
  // Makes the session window the thread object's main window until the session window goes.
  void SetMainWndOf(CWinThread* owner) {
    m_mainWndOwner = owner;
    if (owner) owner->m_pMainWnd = m_sessionWnd.get();
  }
  std::string ClassName() const { return "MiratFrameMgr" + m_edition; }
  const std::string& Edition() const { return m_edition; }
  const std::vector<HWND>& MainFrames() const { return m_frames; }
  int FrameLimit() const { return 2 * std::max(1, m_monitors + m_addAP); }

  // From any thread: a hand-off message of a second start ("1924" or "ShellCmd:<links>").
  void PostHandOff(const std::string& message);
  // The shell link handed over that waits for the login (empty, or the one link: a later one
  // replaces it); a link that comes while the session is logged in runs at once instead.
  std::vector<std::string> PendingShellCommands() const;
  // The main frame a shell link runs in: the active one, else the first with a window (NULL
  // without any).
  CMainFrame* FindActiveMainFrame() const;
  // Runs a parsed shell link in that frame; FALSE without a frame or when nothing opened.
  BOOL RunShellLink(const CShellCmdData& link);
  // The waiting link runs once the session is logged in to the login server and a frame stands
  // (after the first frames, after a login); it then waits no more.
  void RunPendingShellLinkAfterLogin();

  // Called once the first main frame has painted (the screenshot waits for it).
  // Called when the session closes, after its sub-objects went (the shutdown splash).
  void SetClosingHandler(std::function<void()> h) { m_onClosing = std::move(h); }
  void SetFirstPaintHandler(std::function<void(HWND)> h) { m_onFirstPaint = std::move(h); }
  // Closes every main frame (the last first, the first one posted) after noting their number for
  // the next start; the last one's close ends the session.
  void CloseAll();
  bool ExitRequested() const { return m_exitRequested; }
  // Runs a login dialog modally while the session knows it (IDOK for none): a close of the
  // session cancels it first.
  INT_PTR RunLoginDialog(CDialog* dlg);
  // A login dialog (the login or the trade login) runs now; with bActivate it comes to the
  // front.
  BOOL IsLoginDialogActive(BOOL bActivate);
  CDialog* GetActiveLoginDialog() const { return m_activeLogin; }
  // Every main frame hears the message (sent, in list order); FALSE and nothing sent without a
  // main frame or, with bCheckReady, while the login library's application state is not a ready
  // one (IsAppRestartState).
  BOOL BroadcastToMainFrames(UINT msg, WPARAM wp, LPARAM lp, BOOL bCheckReady);
  // The first main frame that is not minimised hears the message (sent); FALSE and nothing sent
  // while the application state is not a ready one, without a main frame, or when every frame is
  // minimised.
  BOOL SendToShownMainFrame(UINT msg, WPARAM wp, LPARAM lp);
  // The frame shows or hides the bar at once; a shown bar takes the focus.
  static void ShowBarAndFocus(CFrameWnd* frame, CControlBar* bar, BOOL show);
  CSessionTimers& Timers() { return m_timers; }
  // The once-a-second clients, called from the refresh tick (installed as the windows' host from
  // Init to the manager's end).
  void AddSecondTimerClient(ISecondTimerClient* pClient) override { m_timers.AddClient(pClient); }
  void RemoveSecondTimerClient(ISecondTimerClient* pClient) override { m_timers.RemoveClient(pClient); }
  CSessionClock& Clock() { return m_clock; }
  // The quote server's time as the server clock estimates it (bResync: read the server's date and
  // time again); 0 while the quote service's modules have not started the clock.
  time_t GetServerTime(BOOL bResync);

  // The session commands (menus of the session icon and commands the main frames forward) and
  // the view states of the hot keys.
  CSessionCommands& Commands() { return m_commands; }
  CMorvMgr* Morv() const { return m_morv; }
  // The product's installed programs (the external programs of the session menu; not owned).
  void SetAppList(CAppList* list) { m_appList = list; }
  CAppList* AppList() const { return m_appList; }
  // The session's modeless dialogs by command (1921 the update dialog); FALSE when it has none.
  BOOL ShowSessionDialog(UINT id);
  // Command 1912: the connection settings, stored on OK.
  BOOL ShowConnectionSettings();
  // The trade-account list of a trade service's identity entry, modal (nothing while another
  // modal dialog is up); command 1935 for the active service.
  BOOL ShowTradeAccountList(const CString& tsid, HWND owner);
  // Another logged-in user of the service becomes its current account; the main frames hear
  // 1458 before and 1459 after (TRUE). FALSE, and no message, for a user the entry lacks, one
  // not logged in, or the current one.
  BOOL SwitchTradeAccount(const CString& tsid, const CString& uid);
  // A main frame's user-id menu: the user becomes the service's current account, or the account
  // list opens over the frame to log the user in first; an empty uid opens the list (6699).
  BOOL OnFrameTradeUserRequest(HWND frame, const CString& tsid, const CString& uid);
  // A main frame passes on the stock manager's trade-pane notice (message 1936): the service's
  // pane state, 2 connected or 0 gone, with the notice's record. The session keeps the last
  // state of each service; -1 for a service not heard of.
  void OnTradePaneNotification(int state, const char* serviceKey);
  // Shows a modeless dialog of the session: made from its template with this window as parent
  // when it has no window yet, restored when iconic, brought to the front. FALSE for no dialog
  // or when it cannot be made.
  BOOL ShowDialog(CDialog* pDialog, UINT nTemplateId, BOOL bShow);
  int GetTradePaneState(const CString& serviceKey) const;
  // The login server changed the login password: the library, the settings' login and trade
  // passwords take it.
  void OnLoginPasswordChanged(const CString& password);
  // The "CfgFile" of the program list's entry of this program; "" when none.
  CString GetOwnCfgFile() const;
  void SetOwnProgramName(const std::string& name) { m_ownProgramName = name; }
  // The login server's launch request "a,b,<program>": the program's second entry, else help.
  void LaunchProgramFromText(const CString& text);
  CViewStates& ViewStates() { return m_views; }
  // The login server's order-report options ("21": pop-ups 2, sound 1), into the user settings
  // and the registry; FALSE for any value that is not two digits.
  BOOL SetActReportOptions(const CString& value);
  // A communication-log line from any thread, written by the UI thread at its next flush.
  void SetPendingCommLog(int id, const CString& text);
  void FlushPendingCommLog();
  // Whether the trading plug-in of the Plugin folder wants to be offered (it asks the user and
  // posts 1339 when the account manager does not take it); FALSE without the plug-in.
  BOOL CheckWilmPlugin();
  // Every loaded plug-in library that listens hears of the action (5: a trade service's
  // accounts were loaded, 3: they were cleared).
  BOOL BroadcastPluginUIAction(int action, void* data);
  // Every main frame shown or hidden, its floating windows with it.
  void ShowMainFrames(BOOL show);
  // Every main frame shows or hides its floating windows.
  void ShowFramesFloatingWindows(BOOL show);
  // The plug-ins the session hid for the mini view, and their restore.
  void HidePluginWindows();
  void RestorePluginWindows();
  void ShowPluginWindows(BOOL show);
  // What the session window does with a message before it is dispatched (it is the thread's
  // main window, so windows outside every main frame, a plug-in's own, come here too): the
  // alert history, the mini window while it replaces the frames, then the plug-ins. TRUE when
  // one of them took it.
  BOOL PreTranslateSessionMessage(MSG* pMsg);
  const std::vector<IKelvoPlugin*>& HiddenPlugins() const { return m_hiddenPlugins; }
  // The mini view's window (made on the way to the mini view, released on the way out); FALSE
  // when there is none to show or hide.
  BOOL ShowMiniWindow(BOOL show);
  IMiniWindow* GetMiniWindow() const { return m_mini; }
  // A main frame's request to the symbol-alert pop-up (show, hide, update, set an option): made
  // on its first show; FALSE only when it cannot be made.
  BOOL OnSymbolAlertPopup(SymbolAlertPopupRequest* request);
  CSymbolAlertPopup* GetSymbolAlertPopup() const { return m_alertPopup.get(); }
  // The mini window's symbol popup (show, hide, fading); FALSE when it cannot be made.
  BOOL OnMiniSymbolPopup(const mSymbolPopupCommand* command);
  CMiniSymbolPopup* GetMiniSymbolPopup() const { return m_symbolPopup.get(); }
  // The newest alert that the alert data service brought since the last one shown goes to the
  // pop-up, in the corner of the first main frame's monitor.
  void ShowSymbolAlertNotices();
  // The first remaining main frame becomes the mini window's (its frame closed).
  BOOL RetargetMiniWindow();
  // The user's minimode.xml (program path) holding the hot keys and the mini window's place.
  std::string MiniModeFile() const;
  // Hot key index 0 or 1: changed with the keyboard hook and kept in minimode.xml; TRUE when it
  // changed. ReloadHotKeys reads both keys from the file again: a key the file does not name is
  // dropped (no file: F1 and F2, as at a start).
  BOOL SetHotKey(int index, int vk);
  void ReloadHotKeys();
  // Every main frame's colour scheme reads its symbol-colour or field-colour list from the
  // system parameters again.
  void ReloadSymbolColorLists();
  void ReloadFieldColorLists();
  // The keyboard hook's key (message 32869). The second key (hide everything) is taken only
  // when the hook hears keys with no window of the program shown; otherwise nothing could bring
  // the program back.
  void OnHookHotKey(int vk);
  // Every main frame's "<n>\Setting" of the application's profile copied to "<n>\<user>-Setting"
  // (toPersonal) or back; FALSE for a user id that is no plain name.
  BOOL CopyFrameSettings(BOOL toPersonal, const std::string& userId);
  // The system parameters' per-account switch changed (the system parameter dialog of a main
  // frame): the user's folders, then every main frame's settings, copied toward the user's own
  // (toPersonal) or back; FALSE for a user id that is no plain name.
  BOOL SwitchSettingsByAccount(BOOL toPersonal, const std::string& userId);
  // The quote service authorised the session: the alert libraries take the service object (the
  // history window, the symbol-alert manager over its data service, logged in to the alert
  // server with the session's quote key); FALSE without the service object or an alert manager.
  // A second attach changes nothing; after LogoutAlertLibraries it logs in again. Detached when
  // the session window goes.
  BOOL AttachAlertLibraries();
  // The alert reset timer's tick at local time HHMMSS: the day's symbol alerts are cleared
  // once a morning (07:00:00-07:09:59).
  void OnAlertResetTick(int hhmmss);
  void LogoutAlertLibraries();
  void DetachAlertLibraries();
  // The symbol-alert server ("host:port"), read at the next alert login.
  void SetAlertServer(const std::string& host) { m_alertServer = host; }
  // The service object plug-ins receive (bound to this window from Init to its end); NULL
  // outside that time.
  CPluginAppService* AppService() const { return m_appService.get(); }
  // The registry of the session's loaded plug-ins: made empty by Init (CreatePluginRegistry),
  // installed as the registry the main frames load into, freed with every plug-in when the
  // window ends; NULL before and after.
  void CreatePluginRegistry();
  CPluginRegistry* GetPluginRegistry() const { return m_plugins.get(); }
  // The host callback object every plug-in is advised with (the registry's; NULL without one).
  IKelvoPluginHost* GetPluginHostSink() const;
  // The trade services' connect/disconnect menus in the session menu.
  BOOL BuildTradeServiceMenu();
  // The display mode: the application's value (1 from start-up on) decides; SetDisplayMode
  // stores a different one and tells every main frame (1457, wParam 2).
  // The session logs out, with its notice, once the server's time has passed the login's
  // automatic logout time.
  void CheckAutoLogout(time_t serverTime);
  int GetDisplayMode() const;
  void SetDisplayMode(int mode);
  int DisplaySetting() const { return m_displaySetting; }
  // The update dialog (command 1921) and the upgrade road.
  BOOL ShowUpdateDialog();
  void DestroyUpdateDialog();
  CUserInfoDlg* UpdateDialog() const { return m_updateDlg.get(); }
  // The programs against the login server's announcements: the upgrade notice when something is
  // announced and the dialog is not shown; TRUE when some program has a newer version.
  // find: the announcements (the login-server module's when empty).
  BOOL UpgradeInfoUpdate(const std::function<BOOL(const CString&, UpgradeAnnouncement*)>& find = {});
  // A trade service's version document applied to the programs.
  BOOL ApplyVersionXml(const CString& xml);
  // The version answer (1134, wParam 5) posted to the update dialog when it has a window and
  // the user's own version check is pending; that check is taken. TRUE when posted.
  BOOL PostVersionAnswer(LPARAM found);
  // Shows the update dialog with its continue option (1: take the newest offer on at once).
  void UpgradeContinue(int option);
  // Server command 22: the update dialog shown, its version page told to download or install
  // (6657) the offer it has chosen.
  void RunServerCommand22();
  // Shows a downloaded setup with its folder (never runs it); TRUE also when the user declines.
  BOOL UpgradeInstall(const CString& path, BOOL ask, HWND owner);
  // The notice's install link: the first program's ready setup, checked against its offer.
  void InstallReadySetup();
  // Once a second: a changed offer of the program list runs UpgradeInfoUpdate; TRUE then.
  BOOL CheckUpgradeOffers();
  // The quick-trade windows (up to five, each with its settings) and QTBarSetting.xml.
  BOOL ShowQuickTradeDialog(HWND frame);
  BOOL SyncQuickTradeSettings(const CQuickTradeSettings* changed);
  LRESULT OnQuickTradeMessage(UINT msg, WPARAM wp, LPARAM lp);
  BOOL SaveQuickBarSettings();
  // A trade login or logout: the quick-trade windows list their accounts again.
  void PostQuickTradeAccounts();
  // The session's close: the windows go, then the settings are written.
  void CloseQuickTrade();
  CQuickTradeDlg3* QuickTradeDialog(int slot) const { return slot >= 0 && slot < 5 ? m_qtDialogs[slot].get() : nullptr; }
  CQuickTradeSettings* QuickTradeSettings(int slot) {
    EnsureQuickTradeSettings();
    return slot >= 0 && slot < 5 ? m_qtSettings[slot].get() : nullptr;
  }
  // The trade service's start message in the start-message window (its text a page when it
  // starts with "<", else plain text); FALSE when the service has none, TRUE (nothing shown)
  // without the window or a trade API.
  BOOL ShowStartMessage(const CString& tsid);
  CStartMessageDlg* StartMessageWindow() const { return m_startMessage.get(); }
  // The companion program's quote-to-order request: the order entry of the first main frame's
  // trade pane. FALSE without a main frame, and when that frame is on its trade desktop: the
  // desktop's trade bar takes the quote itself.
  BOOL Quote2Trade(const CString& symbol, char side, double price);
  // The frame's trade pane takes the symbol and opens its order entry for the side ('B' the
  // buy entry, 'S' the sell entry, else the order as it is) at the price, where the user's trade
  // settings send orders; the frame comes to the front. FALSE without the frame's trade panes
  // or a symbol the quote data knows.
  BOOL OpenOrderEntry(HWND frame, const CString& symbol, char side, double price);
  // The toolkit's notifications about the session's command bars: a popup being shown (10331:
  // its help entry 1934 becomes one help entry per external program, command id - 100), a
  // control being made (10334: 1900 becomes a popup of the enabled external programs; TRUE
  // when made) and a control made (10335: ids 2002-3499 lose their parameter text).
  void OnInitSessionPopup(CXTPCommandBar* popup);
  BOOL OnCreateSessionControl(XTP_COMMANDBARS_CREATECONTROL* request);
  void OnSessionControlCreated(XTP_COMMANDBARS_CREATECONTROL* request);
  // Every ten minutes on the clock (refresh timer): the memory status in the log.
  void OnTenMinuteStep();
  // The trade colour table of the resource module (resource 146 of type FILE: file/146 of the
  // resource root, beside the string tables) handed to the trade library; the entries it took
  // (0 without the file or with an empty one).
  static constexpr int kTradeColorResource = 146;
  static int LoadTradeColorTable(const std::string& resourceRoot);
  // WM_TIMECHANGE: the trade services check their trade dates again; the server time is forgotten.
  void OnTimeChange();
  // Message 1339: the trading plug-in's page in the first main frame.
  void OpenWilmPage();

  static LRESULT CALLBACK SessionProc(HWND, UINT, WPARAM, LPARAM);
  // The quote service's clock event (date YYYYMMDD, time HHMMSS): the time goes to the session window.
  static void CALLBACK OnQuoteTimerEvent(WPARAM date, LPARAM time);
  static LRESULT CALLBACK FrameProc(HWND, UINT, WPARAM, LPARAM);

 private:
  void OnFrameDestroyed(HWND frame);
  void CloseSessionIfLast();
  void OnClose();
  void OnDestroy();

  CMorvMgr* m_morv;
  std::string m_edition, m_settingsKey;
  bool m_exitRequested = false;
  CDialog* m_activeLogin = nullptr;  // the dialog RunLoginDialog runs
  // The frames CloseAll asked to close; once all of them are gone the exit is over. Kept by
  // window, so that the notice of a frame closed alone earlier does not count for them.
  std::vector<HWND> m_framesClosing;
  HWND m_hWnd = nullptr;
  std::vector<HWND> m_frames;
  int m_addAP = 0, m_monitors = 1;
  bool m_painted = false, m_closing = false;
  CString m_statusNote;
  std::function<void(HWND)> m_onFirstPaint;
  std::function<void()> m_onClosing;
  CSessionTimers m_timers;
  std::map<std::string, int> m_tradePaneStates;
  CSessionClock m_clock;
  bool m_quoteClock = false;  // the quote service's clock event is registered
  std::unique_ptr<CServerClock> m_serverClock;  // made when the quote service's modules start
  mutable std::mutex m_mu;
  std::vector<std::string> m_inbox;
  CString m_externalLogin;
  std::string m_pendingShell;  // the text of the pending shell link
  std::string m_userConfigXml;
  CMenuAuthority m_authority;
  int m_connectionState = 0;
  int m_loginState = -1;
  CSessionCommands m_commands;
  CViewStates m_views;
  CPendingCommLog m_pendingLog;
  CTenMinuteStep m_tenMinutes;
  std::unique_ptr<CPluginRegistry> m_plugins;
  std::vector<IKelvoPlugin*> m_hiddenPlugins;
  // The frames' floating windows (their notice, news and trade book bars, the windows they own)
  // hidden with them, shown again with them.
  // The session window as the service object's owner, and the service object.
  std::unique_ptr<CWnd> m_sessionWnd;
  // The trade book bar floats from the session window's object and goes before it.
  std::unique_ptr<CSessionDockBar> m_tradeBookBar;
  void DestroyTradeBookBar();
  CWinThread* m_mainWndOwner = nullptr;
  std::unique_ptr<CPluginAppService> m_appService;
  // The login ids and default accounts the trade API asks for, registered for the session's life.
  std::unique_ptr<CMultiAccountMgr> m_accountMgr;
  void EndAppService();
  bool m_alertsAttached = false;
  bool m_alertsLoggedIn = false;
  std::string m_alertServer;
  // At a start a key the file does not name keeps its default (F1, F2); see ReloadHotKeys.
  void InitHotKeys(BOOL bReload);
  void RegisterHookKey(int index, int vk);
  void EndMiniMode();
  IMiniWindow* m_mini = nullptr;
  CDialog* m_closeChoice = nullptr;  // the close-choice question over the mini window, while it runs
  std::unique_ptr<IMiniHotKey> m_hotKeySink;
  bool m_tradeMenusBuilt = false;
  CAppList* m_appList = nullptr;
  std::string m_ownProgramName;
  int m_displaySetting = 1;
  std::unique_ptr<CUserInfoDlg> m_updateDlg;
  std::unique_ptr<CStartMessageDlg> m_startMessage;
  std::unique_ptr<CSymbolAlertPopup> m_alertPopup;
  std::unique_ptr<CMiniSymbolPopup> m_symbolPopup;
  std::unique_ptr<CSymbolAlertNotices> m_alertNotices;
  std::shared_ptr<void> m_popupAlert;  // the alert the pop-up shows
  void EnsureQuickTradeSettings();
  std::array<std::unique_ptr<CQuickTradeSettings>, 5> m_qtSettings;
  std::array<std::unique_ptr<CQuickTradeDlg3>, 5> m_qtDialogs;
  std::string m_offerSignature;
  bool m_offersSeen = false;
};

// Copies a user's settings folders (Favorite, Layout, Page, Recent, Sound) and settings files of
// Data between the shared user folder (userRoot, POSIX) and the user's own folder under it,
// toward the user's with toPersonal; a missing item is skipped. FALSE for a user id that is no
// plain folder name or a folder that cannot be made.
BOOL CopyUserFolders(const std::string& userRoot, const std::string& userId, BOOL toPersonal);

// The session shows its mini view: the mini window exists and the view state is 1.
BOOL IsMiniMode(CFrameMgr* mgr);

// The active trade service's trade switch (its configuration's Switch): 1 without a trade
// manager or a configuration. The panes offer their US-market functions only while it is on.
int QueryTradeConfigSwitch();

// The question before a logout of the session's menu (37024, top-most, No the default), over
// the host's first main frame; TRUE when the logout goes on (Yes, or nobody to ask: no host or
// no display).
BOOL ConfirmSessionLogout(ISessionHost* host);

// Gives the session commands and view states their hooks into the running session.
void WireSessionCommands(CFrameMgr& mgr);
