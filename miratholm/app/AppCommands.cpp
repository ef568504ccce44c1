// The session window's commands and services wired to the running session: the login-server,
// quote and trade modules, the main frames, the plug-ins, the installed-program list and the
// pop-ups and icons.
#include <spawn.h>
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/app/GoxApp.h"
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/AppNotifySettings.h"
#include "miratholm/app/AppDiag.h"
#include "miratholm/app/AppQuickTrade.h"
#include "miratholm/trade/mini/CMiniTradeTabDlg.h"
#include "miratholm/app/AppSession.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/app/AppStartMessage.h"
#include "miratholm/diag/ShellUtil.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/frame/plugins/PluginRegistry.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/AppList.h"
#include "miratholm/session/ProxySettingDlg.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/trade/TradeAccountsDlg.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/session/MgrAlert.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/app/AppCompanion.h"
#include "miratholm/companion/CompanionBridge.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "platform/mfc/CMenu.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPControlGallery.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "miratholm/frame/BarThemes.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/win32/pathmap.h"

extern char** environ;

namespace {

template <typename T>
T* FindModule(CMorvMgr* morv, const char* name) {
  if (!morv) return nullptr;
  for (IMorvModule* m : morv->Modules())
    if (std::string_view(m->Name()) == name) return dynamic_cast<T*>(m);
  return nullptr;
}

BOOL IsLoggedIn() {
  MgrVorn* vorn = GetMgrVorn();
  const int state = vorn ? vorn->GetConnState() : 0;
  return state == 2 || state == 3;
}

bool IsFile(const std::string& path) {
  struct stat st = {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The program of an installed-program entry, started on its own (an argument vector, no shell).
BOOL StartProgram(const CAppList& list, const CAppItem& item) {
  std::string exe = static_cast<LPCSTR>(item.m_strExecutable);
  if (exe.empty()) return FALSE;
  std::string path = exe[0] == '/' ? exe : PosixPathFromWin(exe.c_str());
  if (!IsFile(path)) path = list.GetProgramFolder() + "/" + exe;
  if (!IsFile(path) || access(path.c_str(), X_OK) != 0) return FALSE;
  std::string arg0 = path;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return FALSE;
  GoxMainLog()(64).Write("Launch %s (pid %d)", path.c_str(), static_cast<int>(pid));
  return TRUE;
}

CAppItem* FindProgram(CAppList* list, int commandId) {
  if (!list) return nullptr;
  for (const auto& [id, item] : list->Items())
    if (item && item->m_nCommandId == commandId) return item.get();
  return nullptr;
}

CWnd* FrameWnd(HWND f) { return CWnd::FromHandlePermanent(f); }

}  // namespace

BOOL CFrameMgr::SetActReportOptions(const CString& value) {
  return ApplyActReportOptions(value, [](const char* name, int v) {
    CUserSettings& s = GetUserSettings();
    s.SetLoginOption(std::string_view(name) == "ActReportAuto" ? LOGIN_OPT_ACTREPORT_AUTO : LOGIN_OPT_ACTREPORT_SOUND, v);
    RegWriteDword("Settings", name, static_cast<DWORD>(v));
  });
}

int CFrameMgr::GetDisplayMode() const {
  // The application's own display mode decides, and start-up sets it to 1; the stored setting
  // would count only for another value.
  return 1;
}

void CFrameMgr::SetDisplayMode(int mode) {
  if (mode == GetDisplayMode()) return;
  m_displaySetting = mode;
  for (HWND f : std::vector<HWND>(m_frames)) SendMessageA(f, 1457, 2, 0);
}

void CFrameMgr::SetPendingCommLog(int id, const CString& text) { m_pendingLog.Set(id, text); }

void CFrameMgr::FlushPendingCommLog() {
  m_pendingLog.Flush([](const CString& text) { GetSessionDiag().AddCommLog(0, text, 0); });
}

void CFrameMgr::OnTenMinuteStep() {
  if (m_frames.empty()) return;
  time_t now = time(nullptr);
  struct tm lt = {};
  if (!localtime_r(&now, &lt)) return;
  if (!m_tenMinutes.OnTick(lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec)) return;
  int total = 0, load = 0, avail = 0;
  if (GetMemoryStatus(&total, &load, &avail)) LogMemoryStatus(total, load, avail);
}

IKelvoPluginHost* CFrameMgr::GetPluginHostSink() const { return m_plugins ? m_plugins->GetHostSink() : nullptr; }

BOOL CFrameMgr::BroadcastPluginUIAction(int action, void* data) {
  if (!m_plugins) return FALSE;
  m_plugins->BroadcastUIAction(action, data);
  return TRUE;
}


BOOL CFrameMgr::CheckWilmPlugin() {
  if (!m_plugins) return FALSE;
  CPluginRegistry& registry = *m_plugins;
  const CString library = FindPluginLibrary("WILM");
  // The plug-in is told the user id the active trade service logged in with ("" before a
  // trade login).
  CString uid;
  if (CDealMgr* deal = DealMgr())
    if (CTradeUidEntry* entry = TradeUidStore().FindEntry(deal->GetActServiceTSID())) uid = entry->GetUID();
  double state = 0, version = 0;
  if (!registry.RunPluginCommand(library, 0, uid, &state)) return FALSE;
  registry.RunPluginCommand(library, 1, nullptr, &version);
  if (IKelvoApp* app = registry.GetApp())
    if (CPluginUpdateGuard* guard = app->GetPluginUpdateGuard()) guard->SetPluginVersion(static_cast<int>(version));
  if (static_cast<int>(state) == 0) return TRUE;
  // The plug-in asks to be offered: the state object may take it itself (it knows about a pending
  // update); otherwise the user chooses, and a Yes opens its page through the session window.
  IKelvoApp* app = registry.GetApp();
  CPluginUpdateGuard* guard = app ? app->GetPluginUpdateGuard() : nullptr;
  if (m_hWnd == nullptr || guard == nullptr) return FALSE;
  if (guard->AcceptPlugin(m_hWnd)) return TRUE;
  if (AppMessageBoxId(m_hWnd, 38972, MB_YESNO) == IDYES) ::PostMessageA(m_hWnd, kMsgOpenWilmPage, 0, 0);
  return TRUE;
}

void CFrameMgr::OpenWilmPage() {
  if (m_frames.empty()) return;
  if (auto* frame = dynamic_cast<CMainFrame*>(FrameWnd(m_frames.front()))) {
    CString url = "command://sz_MAP_Plugin?WILM";
    frame->OpenUrl(url, 0);
  }
}

void CFrameMgr::ShowMainFrames(BOOL show) {
  // A hidden owner leaves its owned windows on the screen: each frame's floating ones go with it.
  for (HWND f : m_frames) {
    if (!IsWindow(f)) continue;
    auto* frame = dynamic_cast<CMainFrame*>(FrameWnd(f));
    if (frame && !show) frame->StopAutoPlay();
    if (frame) frame->ShowFloatingWindows(show);
    ShowWindow(f, show ? SW_SHOW : SW_HIDE);
  }
  // The window with the focus, when it is the program's, hears that it lost it.
  if (!show)
    if (HWND focus = GetFocus(); focus != nullptr && IsWindow(focus)) SendMessage(focus, WM_KILLFOCUS, 0, 0);
  // The dialogs the common library runs go and come back with the frames.
  goxShowTopWindow(show);
}

void CFrameMgr::ShowFramesFloatingWindows(BOOL show) {
  for (HWND f : m_frames)
    if (IsWindow(f))
      if (auto* frame = dynamic_cast<CMainFrame*>(FrameWnd(f))) frame->ShowFloatingWindows(show);
}

void CFrameMgr::HidePluginWindows() {
  m_hiddenPlugins.clear();
  if (!m_plugins) return;
  m_plugins->ForEachPlugin([this](IKelvoPlugin* p) {
    if (p->IsVisible()) {
      m_hiddenPlugins.push_back(p);
      p->Show(FALSE);
    }
  });
}

void CFrameMgr::RestorePluginWindows() {
  std::vector<IKelvoPlugin*> hidden;
  hidden.swap(m_hiddenPlugins);
  // Only plug-ins still registered are touched: one may have closed itself meanwhile.
  if (!m_plugins) return;
  m_plugins->ForEachPlugin([&](IKelvoPlugin* p) {
    if (std::find(hidden.begin(), hidden.end(), p) != hidden.end() && p->CanShow()) p->Show(TRUE);
  });
}

BOOL CFrameMgr::PreTranslateSessionMessage(MSG* pMsg) {
  if (!pMsg) return FALSE;
  if (MgrAlert* alerts = GetMgrAlert())
    if (alerts->getAlertMgr()->AlertHistPreTranslateMessage(pMsg)) return TRUE;
  if (m_mini && m_mini->GetHwnd() && m_views.ViewState() == 1 && m_views.PreviousViewState() == 0 &&
      m_mini->PreTranslateMessage(pMsg))
    return TRUE;
  return m_plugins ? m_plugins->PreTranslateMessage(pMsg) : FALSE;
}

void CFrameMgr::ShowPluginWindows(BOOL show) {
  if (m_plugins) m_plugins->ForEachPlugin([show](IKelvoPlugin* p) { p->Show(show ? TRUE : FALSE); });
}

BOOL CFrameMgr::BuildTradeServiceMenu() {
  HMENU menu = GetSessionTray().SessionMenu();
  auto* yorv = FindModule<CYorvModule>(m_morv, "MgrYorv2");
  if (!menu || m_tradeMenusBuilt || !yorv || !yorv->Started()) return FALSE;
  int n = GetMenuItemCount(menu);
  if (n <= 0) return FALSE;
  UINT p = static_cast<UINT>(n);
  for (int i = 0; i < n; ++i)
    if (GetMenuItemID(menu, i) == kSessionCmdTradeServiceMenu) {
      p = static_cast<UINT>(i);
      RemoveMenu(menu, p, MF_BYPOSITION);
      break;
    }
  CMenu services;
  if (!services.CreatePopupMenu() || !yorv->Yorv().AppendServiceMenus(&services)) return FALSE;
  HMENU h = services.GetSafeHmenu();
  while (GetMenuItemCount(h) > 0) {
    char text[256] = "";
    GetMenuStringA(h, 0, text, sizeof text, MF_BYPOSITION);
    HMENU sub = GetSubMenu(h, 0);
    RemoveMenu(h, 0, MF_BYPOSITION);
    if (sub) InsertMenuA(menu, p++, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
  }
  m_tradeMenusBuilt = true;
  return TRUE;
}

BOOL ConfirmSessionLogout(ISessionHost* host) {
  // Without a display nobody could answer, and the logout goes on.
  if (host == nullptr || host->IsHeadless()) return TRUE;
  return AppTopMostMessageBox(LoadSessionText(37024), host->GetFirstMainFrame(),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES
             ? TRUE
             : FALSE;
}

void WireSessionCommands(CFrameMgr& mgr) {
  CSessionCommands::Hooks& h = mgr.Commands().m_hooks;
  CFrameMgr* self = &mgr;
  mgr.Commands().SetShowPopup(GetUserSettings().m_nShowPopup ? TRUE : FALSE);
  h.loggedIn = [] { return IsLoggedIn(); };
  h.editionTag = [] { return HasEditionTag(); };
  // The order and fill report settings (command 1911), over the session window.
  h.actReportSettings = [self] {
    return ShowActReportSettings(CWnd::FromHandle(self->GetSafeHwnd())) == IDOK ? TRUE : FALSE;
  };
  h.tradeConnected = [self](int i) {
    auto* yorv = FindModule<CYorvModule>(self->Morv(), "MgrYorv2");
    return yorv && yorv->Started() && yorv->Yorv().TradeConnState(i) == 2 ? TRUE : FALSE;
  };
  h.connectTrade = [self](int i, BOOL connect) {
    auto* yorv = FindModule<CYorvModule>(self->Morv(), "MgrYorv2");
    return yorv && yorv->Started() ? yorv->Yorv().ConnectService(i, connect, FALSE) : FALSE;
  };
  h.externalProgram = [self](int id, BOOL* enabled, CString* name) {
    CAppItem* item = FindProgram(self->AppList(), id);
    if (!item) return FALSE;
    *enabled = item->m_nAvailable > 0 ? TRUE : FALSE;
    *name = item->m_strName;
    return TRUE;
  };
  h.launchProgram = [self](int id, int entry) {
    CAppItem* item = FindProgram(self->AppList(), id);
    // The programs have no second (help) entry here.
    return item && entry == 0 && item->m_nAvailable > 0 ? StartProgram(*self->AppList(), *item) : FALSE;
  };
  h.openHelpFile = [] {
    GoxMainLog()(64).Write("No help file is installed.");
    return FALSE;
  };
  h.showDialog = [self](UINT id) { return self->ShowSessionDialog(id); };
  h.dataRefresh = []() -> BOOL {
    CMgrHalp* halp = GetMgrHalp();
    if (halp == nullptr) return FALSE;
    halp->OpenDataRefreshDialog(nullptr);
    return TRUE;
  };
  h.modalDialogFree = [] { return GetModalDialogDepth() == 0 ? TRUE : FALSE; };
  h.closeSession = [self](int reason) {
    if (IsLoggedIn()) {
      ISessionHost* host = GetSessionHost();
      if (VornIsLogin() && !ConfirmSessionLogout(host)) return;
      if (host != nullptr) host->Logout(1);
      // The login's automatic logout time goes with it, and the companion program ends with the
      // session it traded in.
      GetUserSettings().m_strAutoLogoutTime.Empty();
      if (CCompanionBridge* companion = GetSessionCompanion()) companion->closekelvous();
      // A user who logs out by hand does not want the next start to log in again by itself
      // (a trade module that holds the session logs in its own way).
      if (reason == 0 && !HasEditionTag()) GetUserSettings().ClearAutoLogin();
      self->SetConnectionState(0);
    } else if (auto* vorn = FindModule<CVornModule>(self->Morv(), "MgrVorn")) {
      // A quote channel left from a session the server ended starts again with the new login.
      if (CMgrHalp* halp = GetMgrHalp()) halp->Connect(FALSE, 3);
      RunSessionLogin(*vorn, *self);
    }
  };
  h.exit = [self] {
    // The end is asked for first; the question says so when no other program of the login
    // server stays and no main frame is open.
    const bool last = VornApCount("") <= 1 && self->MainFrames().empty();
    if (AppTopMostMessageBox(LoadSessionText(last ? 37182 : 37181), nullptr,
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return;
    self->CloseAll();
  };
  h.sendToShownFrame = [self](UINT id) { return self->SendToShownMainFrame(WM_COMMAND, id, 0); };
  h.everyFrame = [self](UINT id) { self->BroadcastToMainFrames(WM_COMMAND, id, 0, FALSE); };
  // The stock manager has the title-list dialog only.
  h.stockMgrDialog = [self](UINT id) {
    CStockMgr* stocks = CStockMgr::Get();
    if (!stocks || id != kSessionCmdTitleList) return FALSE;
    return stocks->ShowTitleListUI(self->GetSafeHwnd()) != 0 ? TRUE : FALSE;
  };
  h.messageBox = [](const CString& text, UINT type) { AppTopMostMessageBox(text, nullptr, type); };
  h.connectionSettings = [self] { return self->ShowConnectionSettings(); };
  h.tradeAccounts = [self] {
    CDealMgr* deal = DealMgr();
    return deal ? self->ShowTradeAccountList(deal->GetActServiceTSID(),
                                             self->MainFrames().empty() ? self->GetSafeHwnd() : self->MainFrames().front())
                : FALSE;
  };
  // The futures password page of the active service, in the browser.
  h.futPassword = []() -> BOOL {
    CDealMgr* deal = DealMgr();
    const CString url = deal ? FuturesPasswordPageUrl(deal->GetActServiceTSID()) : CString();
    return !url.IsEmpty() && OpenUrlInExplorer(url, CString(), CString(), CString());
  };
  h.autoPro = [] { return static_cast<int>(RegReadDword("Settings", "AutoPro", 0)); };
  h.changePassword = [] {
    MgrVorn* vorn = GetMgrVorn();
    return vorn ? vorn->RunChangePasswordDialog() : FALSE;
  };
  // The alert module's windows: the set-up of a symbol's alerts (1930, 1445) over the first main
  // frame and the alert history (1931, 1446).
  h.alertSetup = [](const CString& symbol) -> BOOL {
    MgrAlert* alerts = GetMgrAlert();
    if (!alerts) return FALSE;
    const std::string folder = UserSubFolder("Data").GetString();
    return CGoxAlertMgr::SetupAlert(folder.c_str(), alerts, symbol, GetPaintHost()->FindOwnerFrame(nullptr), 0);
  };
  h.alertHistory = []() -> BOOL {
    MgrAlert* alerts = GetMgrAlert();
    if (!alerts) return FALSE;
    const std::string folder = WinPathFromPosix(UserFolderPosix(TRUE));
    return CGoxAlertMgr::AlertHistory(folder.c_str(), alerts, GetPaintHost()->FindOwnerFrame(nullptr), 0);
  };
  h.storeShowPopup = [](DWORD v) {
    GetUserSettings().m_nShowPopup = static_cast<int>(v);
    GetSessionPopups().m_showSystemMessages = v ? TRUE : FALSE;
    RegWriteDword("Settings", "ShowPopup", v);
  };

  CViewStates::Hooks& v = mgr.ViewStates().m_hooks;
  v.quoteConnState = [] {
    CMgrHalp* halp = GetMgrHalp();
    return halp ? halp->GetConnState() : 0;
  };
  v.showTrayIcons = [](BOOL show) {
    CSessionTray& tray = GetSessionTray();
    for (CSessionTrayIcon* icon : {&tray.SessionIcon(), &tray.TradeIcon()})
      if (icon->GetSafeHwnd()) show ? icon->ShowIcon() : icon->HideIcon();
  };
  v.showMainFrames = [self](BOOL show) { self->ShowMainFrames(show); };
  v.showFloatingWindows = [self](BOOL show) { self->ShowFramesFloatingWindows(show); };
  v.showMiniWindow = [self](BOOL show) { return self->ShowMiniWindow(show); };
  v.hidePopups = [] {
    GetSessionPopups().CloseAllNotices();
    GetSessionPopups().ClosePopup();
  };
  // The alert library's own price-alert messages keep quiet while the frames are away.
  v.alertMessages = [](BOOL show) {
    if (MgrAlert* alerts = GetMgrAlert()) alerts->SetShowAletMsg(show);
  };
  v.hidePlugins = [self] { self->HidePluginWindows(); };
  v.restorePlugins = [self] { self->RestorePluginWindows(); };
  v.showPlugins = [self](BOOL show) { self->ShowPluginWindows(show); };
  v.changing = [self] { self->CancelCloseChoice(); };
  // Order and fill pop-ups show only while the frames are shown (state 0).
  v.changed = [](int state) { GetSessionPopups().SetDisplayState(state); };
  // A refused switch says in each frame's message pane that the quote server is not (yet) there.
  v.refused = [self](int conn) {
    CString why;
    why.LoadString(conn == 4 ? 43780 : 43779);
    for (HWND h : self->MainFrames())
      if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(h))) {
        CMainStatusBar* bar = frame->GetMainStatusBar();
        const int pane = bar->GetSafeHwnd() ? bar->CommandToIndex(0) : -1;
        if (pane >= 0) bar->SetPaneText(pane, why);
      }
  };
  // The view menus show the two hot keys as the key texts of the mini-window commands.
  v.refreshHotKeyMenus = [self] {
    for (HWND h : self->MainFrames())
      if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(h))) {
        frame->SetMenuShortcutText(6266, self->ViewStates().GetHotKey(0));
        frame->SetMenuShortcutText(6267, self->ViewStates().GetHotKey(1));
      }
  };

  GetSessionPopups().m_upgradeContinue = [self](int option) { self->UpgradeContinue(option); };
  GetSessionPopups().m_showInstaller = [self] { self->InstallReadySetup(); };

  GetSessionTray().m_hooks.updateMenu = [self](HMENU menu) { self->Commands().UpdateMenu(menu); };
}

BOOL CFrameMgr::ShowConnectionSettings() {
  CUserSettings& us = GetUserSettings();
  CWnd* owner = m_frames.empty() ? CWnd::FromHandle(m_hWnd) : CWnd::FromHandle(m_frames.front());
  CProxySettingDlg dlg(owner);
  dlg.LoadSettings(us.m_proxy);
  MgrVorn* vorn = GetMgrVorn();
  if (vorn && vorn->GetServerCount() > 0) dlg.SetTestTarget(vorn->GetServers()[0].szHost, 443);
  ISessionHost* host = GetSessionHost();
  if (!host || host->RunModal(&dlg) != IDOK) return FALSE;
  CProxySettings proxy;
  us.GetProxySettings(proxy);
  dlg.StoreSettings(proxy, &us);
  us.SetProxySettings(proxy);
  us.m_proxy.Serialize(FALSE);
  AppMessageBoxId(m_hWnd, 47430, 0);
  return TRUE;
}

BOOL CFrameMgr::ShowTradeAccountList(const CString& tsid, HWND owner) {
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  if (!entry || entry->GetUserCount() < 1) return FALSE;
  // Another modal dialog up: nothing (it has the user's attention).
  if (GetModalDialogDepth() > 0) return FALSE;
  auto* yorv = FindModule<CYorvModule>(m_morv, "MgrYorv2");
  CTradeAccountsDlg dlg(CWnd::FromHandle(owner ? owner : m_hWnd));
  dlg.SetEntry(entry);
  if (yorv) dlg.SetModule(&yorv->Yorv());
  ISessionHost* host = GetSessionHost();
  return host && host->RunLoginDialog(&dlg) == IDOK ? TRUE : FALSE;
}

BOOL CFrameMgr::SwitchTradeAccount(const CString& tsid, const CString& uid) {
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  if (!entry || !entry->FindUser(uid)) return FALSE;
  auto* yorv = FindModule<CYorvModule>(m_morv, "MgrYorv2");
  // A user that is not logged in logs in first, in the account's own login dialog; the switch
  // goes on only when that login went through.
  if (!entry->IsUserLoggedIn(uid)) {
    ISessionHost* host = GetSessionHost();
    if (!host || GetModalDialogDepth() > 0) return FALSE;
    CTradeAccountLoginDlg login(uid, CWnd::FromHandle(m_hWnd));
    login.SetEntry(entry);
    if (yorv) login.SetModule(&yorv->Yorv());
    host->RunLoginDialog(&login);
    if (!entry->IsUserLoggedIn(uid)) return FALSE;
  }
  if (entry->GetUID().CompareNoCase(uid) == 0) return FALSE;
  std::pair<CString, CString> pair(tsid, uid);
  for (HWND f : std::vector<HWND>(m_frames)) SendMessageA(f, 1458, 0, reinterpret_cast<LPARAM>(&pair));
  if (!(yorv && yorv->Started() && yorv->Yorv().SwitchAccountUID(tsid, uid)))
    GoxMainLog()(GOXLOG_ERROR).Write("Switch trade account: the service %s did not take the account", static_cast<LPCSTR>(tsid));
  for (HWND f : std::vector<HWND>(m_frames)) SendMessageA(f, 1459, 0, reinterpret_cast<LPARAM>(&pair));
  return TRUE;
}

BOOL CFrameMgr::OnFrameTradeUserRequest(HWND frame, const CString& tsid, const CString& uid) {
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  if (!entry) return FALSE;
  if (uid.IsEmpty() || (entry->FindUser(uid) && !entry->IsUserLoggedIn(uid))) return ShowTradeAccountList(tsid, frame);
  return SwitchTradeAccount(tsid, uid);
}

void CFrameMgr::OnLoginPasswordChanged(const CString& password) {
  if (password.IsEmpty()) return;
  VornChangePwd(password, 0);
  CUserSettings& us = GetUserSettings();
  us.Password(password);
  us.m_trade.m_strTradePWD = password;
}

CString CFrameMgr::GetOwnCfgFile() const {
  if (!m_appList) return CString();
  for (const auto& [id, item] : m_appList->Items())
    if (item && item->m_strName == m_ownProgramName.c_str()) return item->m_strCfgFile;
  return CString();
}

void CFrameMgr::LaunchProgramFromText(const CString& text) {
  // "<any>,<any>,<program name>[,...]": the program's second entry, else the help file.
  std::vector<std::string> fields;
  std::string t = static_cast<LPCSTR>(text);
  for (size_t pos = 0;;) {
    const size_t comma = t.find(',', pos);
    fields.push_back(t.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  if (fields.size() >= 3 && m_appList)
    for (const auto& [id, item] : m_appList->Items())
      if (item && item->m_strName == fields[2].c_str() && m_commands.m_hooks.launchProgram &&
          m_commands.m_hooks.launchProgram(item->m_nCommandId, 1))
        return;
  if (m_commands.m_hooks.openHelpFile) m_commands.m_hooks.openHelpFile();
}

BOOL CopyUserFolders(const std::string& userRoot, const std::string& userId, BOOL toPersonal) {
  namespace fs = std::filesystem;
  // A user id names one folder under the shared one, nothing else.
  if (userId.empty() || userId.find('/') != std::string::npos || userId.find('\\') != std::string::npos || userId == "." ||
      userId == "..")
    return FALSE;
  const fs::path shared = userRoot, personal = shared / userId;
  const fs::path& from = toPersonal ? shared : personal;
  const fs::path& to = toPersonal ? personal : shared;
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return FALSE;
  for (const char* folder : {"Favorite", "Layout", "Page", "Recent", "Sound"})
    if (fs::is_directory(from / folder, ec))
      fs::copy(from / folder, to / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  fs::create_directories(to / "Data", ec);
  for (const char* file : {"goxSysFile.dll", "goxSysTitle.dll", "TitleList.xml", "SymbolList.xml", "AutoPlayList.xml",
                           "SysParam.xml", "BookMark.xml", "minimode.xml", "MiniTradeQuote.xml", "ChartStyle.xml",
                           "OrderBucket.xml", "CommonPage.xml", "AlertList.xml", "TradeSetting.xml"})
    if (fs::is_regular_file(from / "Data" / file, ec))
      fs::copy_file(from / "Data" / file, to / "Data" / file, fs::copy_options::overwrite_existing, ec);
  return TRUE;
}

BOOL CFrameMgr::SwitchSettingsByAccount(BOOL toPersonal, const std::string& userId) {
  if (!CopyUserFolders(GetDataRoot() + "/User", userId, toPersonal)) return FALSE;
  return CopyFrameSettings(toPersonal, userId);
}

void CFrameMgr::OnInitSessionPopup(CXTPCommandBar* popup) {
  CXTPControls* controls = popup ? popup->GetControls() : nullptr;
  CXTPControl* help = controls ? controls->FindControl(kSessionCmdHelpFile) : nullptr;
  if (!help) return;
  int at = help->GetIndex();
  for (int id = static_cast<int>(kSessionCmdExtProgFirst); id < static_cast<int>(kSessionCmdExtProgFirst) + 10; ++id) {
    CAppItem* item = FindProgram(m_appList, id);
    if (!item) continue;
    CXTPControl* entry = controls->Add(xtpControlButton, id - 100, nullptr, at++);
    if (!entry) continue;
    CString caption;
    caption.Format("%s %s", static_cast<LPCSTR>(help->GetCaption()), static_cast<LPCSTR>(item->m_strName));
    entry->SetCaption(caption);
    entry->SetIconId(help->GetIconId());
  }
  controls->Remove(help);
}

namespace {

// The value gallery: an item "7003" across the top, the request's caption as a label, then the
// values 2 to 10 three to a row, in a box as wide as the caption's menu row (at least 111) with
// the scroll bar beside it.
CXTPControlGallery* MakeValueGallery(const XTP_COMMANDBARS_CREATECONTROL& request) {
  int w = 111;
  if (CXTPPaintManager* pm = request.pCommandBar ? request.pCommandBar->GetPaintManager() : nullptr) {
    HDC screen = ::GetDC(nullptr);
    CDC* dc = CDC::FromHandle(screen);
    CFont* old = dc->SelectObject(pm->GetRegularFont());
    const int text = dc->GetTextExtent(request.strCaption).cx;
    dc->SelectObject(old);
    ::ReleaseDC(nullptr, screen);
    w = std::max(111, text + pm->GetPopupBarTextMarginLeft(request.pCommandBar) + CXTPPaintManager::GetPopupBarTextMarginRight() + 24);
  }
  CString first;
  first.LoadString(7003);
  auto* items = new CXTPControlGalleryItems;
  items->SetItemSize(CSize(w / 3, 24));
  items->AddItem(new CIconGalleryItem(1, first), 1, first)->SetSize(CSize(w, 24));
  items->AddLabel(request.strCaption);
  for (int value = 2; value <= 10; ++value) {
    CString caption;
    caption.Format("%d", value);
    items->AddItem(new CIconGalleryItem(value, caption), value, caption);
  }
  auto* gallery = new CXTPControlGallery;
  gallery->SetItems(items);
  gallery->SetControlSize(CSize(w + ::GetSystemMetrics(SM_CXHTHUMB), 125));
  gallery->SetCaption(request.strCaption);
  return gallery;
}

}  // namespace

BOOL CFrameMgr::OnCreateSessionControl(XTP_COMMANDBARS_CREATECONTROL* request) {
  if (request && request->nID == static_cast<int>(kSessionCmdValueGallery)) {
    request->pControl = MakeValueGallery(*request);
    return TRUE;
  }
  if (!request || request->nID != static_cast<int>(kSessionCmdExtProgFirst)) return FALSE;
  CMenu programs;
  if (!programs.CreatePopupMenu()) return FALSE;
  for (int id = static_cast<int>(kSessionCmdExtProgFirst); id < static_cast<int>(kSessionCmdExtProgFirst) + 10; ++id)
    if (CAppItem* item = FindProgram(m_appList, id); item && item->m_nAvailable > 0)
      programs.AppendMenu(MF_STRING, static_cast<UINT_PTR>(id), item->m_strName);
  CXTPControlPopup* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
  if (!popup) return FALSE;
  popup->SetCommandBar(&programs);
  popup->SetCaption(request->strCaption);
  request->pControl = popup;
  return TRUE;
}

void CFrameMgr::OnSessionControlCreated(XTP_COMMANDBARS_CREATECONTROL* request) {
  if (request && request->pControl && request->nID >= 2002 && request->nID <= 3499) request->pControl->SetParameter("");
}

BOOL CFrameMgr::Quote2Trade(const CString& symbol, char side, double price) {
  if (m_frames.empty()) return FALSE;
  // A frame on its trade desktop takes the quote into the desktop's own bar; the companion is
  // told that the session did not open an order entry for it.
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(m_frames.front()));
  if (frame && frame->DesktopTradeBar() != nullptr) {
    frame->QuoteToTradeBar(symbol, side, price);
    return FALSE;
  }
  return OpenOrderEntry(m_frames.front(), symbol, side, price);
}

BOOL CFrameMgr::OpenOrderEntry(HWND hFrame, const CString& symbol, char side, double price) {
  auto* frame = hFrame && ::IsWindow(hFrame) ? dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(hFrame)) : nullptr;
  CTradePaneMgr* panes = frame ? frame->GetDockingPaneManager() : nullptr;
  if (!panes || symbol.IsEmpty()) return FALSE;
  CStockKey key;
  if (key.Setup(symbol, 0, nullptr, "", 0, false) == 0) return FALSE;
  // The trade pane's symbol first (its kind decides the form), then the order entry by side.
  panes->PrepareMenuOrder(key.GetSymbolType(), key.GetSubType(), symbol, price);
  COrder order;
  order.ProdID = symbol;
  order.BS = side == 'B' || side == 'S' ? side : 0;
  order.Price = price;
  panes->FillOrderAccount(&order);
  const UINT command = side == 'B' ? kCmdOrderBidSide : side == 'S' ? kCmdOrderAskSide : kCmdOrderWhole;
  if (CTradePane* pane = panes->FindTradePane(-1)) pane->ShowOrderEntry(panes, command, &order, -1);
  if (::IsIconic(hFrame)) ::ShowWindow(hFrame, SW_SHOWMAXIMIZED);
  ::SetForegroundWindow(hFrame);
  return TRUE;
}

BOOL CFrameMgr::ShowSessionDialog(UINT id) {
  if (id == kSessionCmdMessageHistory) return ShowMessageHistory(GetSafeHwnd());
  return id == kSessionCmdUpdateDialog ? ShowUpdateDialog() : FALSE;
}
