#include "miratholm/app/AppNotify.h"
#include "miratholm/app/GoxApp.h"

#include "miratholm/web/CMenuHandlers.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clientlibs/GoxAlert/GoxAlertDlg.h"
#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/CSysMsgLinkDlg.h"
#include "miratholm/layout/settings/sheets/report/MatchReportAccountList.h"
#include "miratholm/layout/settings/vur/TriggerSources.h"
#include "miratholm/panes/strategy/StrategyStore.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/diag/CommLog.h"
#include "miratholm/diag/ShellUtil.h"
#include "miratholm/app/AppCompanion.h"
#include "miratholm/app/AppDiag.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppNotifySettings.h"
#include "miratholm/app/AppPush.h"
#include "miratholm/app/AppQuote.h"
#include "miratholm/app/AppQuickTrade.h"
#include "miratholm/app/AppSymbolAlertPopup.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/app/AppUpgrade.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/frame/MatchReportRowPage.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/reports/MatchReportPane.h"
#include "miratholm/trade/reports/MatchReportBar.h"
#include "miratholm/trade/reports/QuickReportFollow.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/companion/CompanionBridge.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/panes/strategy/StrategyStore.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/session/MgrAlert.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/app/AppSched.h"
#include "miratholm/app/AppWebLogin.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/processes.h"
#include "platform/win32/resstrings.h"

namespace {

// The trade-service id of the trade connection module's service i ("" without one).
CMgrYorv2* TradeConnections() {
  CFrameMgr* mgr = GetFrameMgr();
  if (!mgr || !mgr->Morv()) return nullptr;
  for (IMorvModule* m : mgr->Morv()->Modules())
    if (auto* yorv = dynamic_cast<CYorvModule*>(m)) return &yorv->Yorv();
  return nullptr;
}

CString ServiceTsid(int service) {
  CMgrYorv2* trade = TradeConnections();
  return trade ? trade->GetServiceTSID(service) : CString();
}

std::vector<CMainFrame*> OpenMainFrames() {
  std::vector<CMainFrame*> frames;
  if (CFrameMgr* mgr = GetFrameMgr())
    for (HWND f : mgr->MainFrames())
      if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f))) frames.push_back(frame);
  return frames;
}

// What the main frames ask of the session window: its message pop-up, the refresh of its own
// windows after the display settings were read again, its pop-up window (the symbol-alert
// pop-up, once made) and its status text, which the frames' status bars show.
MainFrameServiceHooks SessionServiceHooks() {
  MainFrameServiceHooks hooks;
  hooks.webCommand = [](CWnd* frame, const CString& text) { return RunWebCommand(frame, text); };
  // The strategy store's home page: with the symbol-alert data service and a store the login names.
  hooks.strategyStoreAvailable = []() -> BOOL { return GetIKelvoSymbolAlertData() != nullptr && IsStrategyStoreNamed(); };
  hooks.strategyStoreHome = [] {
    CStrategyStoreClient client;
    return StrategyStoreHomeUrl(&client);
  };
  // The warning mark's click: the quote connection's communication log (dialog 239).
  hooks.showMessageDialog = []() -> BOOL {
    CFrameMgr* mgr = GetFrameMgr();
    return mgr ? mgr->ShowDialog(GetSessionDiag().CommLogDialog(0), IDD_COMMLOG, TRUE) : FALSE;
  };
  // The user's ActReportAutoClose (bit 0x02) closes the connection notice by itself.
  hooks.showMessagePopup = [](const CStringArray& lines) {
    CSessionPopups& popups = GetSessionPopups();
    popups.m_actReportAutoClose = static_cast<DWORD>(GetUserSettings().GetLoginOption(LOGIN_OPT_ACTREPORT_AUTOCLOSE));
    popups.ShowMsgConnPopup(lines);
  };
  hooks.refreshOwnWindows = [] {
    CFrameMgr* mgr = GetFrameMgr();
    CSymbolAlertPopup* popup = mgr ? mgr->GetSymbolAlertPopup() : nullptr;
    const std::vector<CMainFrame*> frames = OpenMainFrames();
    // The symbol-alert pop-up wears the first main frame's background.
    if (popup && popup->GetSafeHwnd() && !frames.empty() && frames.front()->GetFrameColorScheme())
      popup->SetBackColor(frames.front()->GetFrameColorScheme()->GetColor(0));
  };
  hooks.popupWindow = []() -> HWND {
    CFrameMgr* mgr = GetFrameMgr();
    CSymbolAlertPopup* popup = mgr ? mgr->GetSymbolAlertPopup() : nullptr;
    return popup ? popup->GetSafeHwnd() : nullptr;
  };
  hooks.pushConnections = [](std::vector<CPushConnInfo>* conns) -> BOOL {
    CMgrMsg* msg = GetMgrMsg();
    if (!msg) return FALSE;
    for (const CMgrMsg::Connection& c : msg->GetConnections()) conns->push_back({c.name, c.server, c.port, c.connected});
    return TRUE;
  };
  // The titles name the logged-in user.
  hooks.loginText = [] { return GetUserSettings().m_strUserName; };
  hooks.runShellLink = [](const CShellCmdData& link) {
    if (CFrameMgr* mgr = GetFrameMgr()) mgr->RunShellLink(link);
  };
  // The companion bridge comes and goes with the session: asked at each use.
  hooks.companionEndOfDay = [](int exchange) -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge == nullptr || bridge->CheckEOD(exchange);
  };
  hooks.companionOpenPage = [](const CString& tag) -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge != nullptr && bridge->OpenPage(tag);
  };
  hooks.showStatusText = [](const CString& text) {
    for (CMainFrame* frame : OpenMainFrames()) frame->GetMainStatusBar()->SetNote(text);
  };
  hooks.pushConnectionState = [](int state, const CString& text) {
    GetSessionTray().SetTradeIconState(state, text);
    for (CMainFrame* frame : OpenMainFrames()) frame->GetMainStatusBar()->SetNote(text);
  };
  hooks.sessionLoggedIn = [] { return VornIsLogin(); };
  hooks.miniWindow = []() -> HWND {
    CFrameMgr* mgr = GetFrameMgr();
    IMiniWindow* mini = mgr ? mgr->GetMiniWindow() : nullptr;
    return mini ? mini->GetHwnd() : nullptr;
  };
  hooks.miniMode = []() -> BOOL { return IsMiniMode(GetFrameMgr()); };
  hooks.miniSymbolPopup = [](const void* command) -> BOOL {
    CFrameMgr* mgr = GetFrameMgr();
    return mgr && mgr->OnMiniSymbolPopup(static_cast<const mSymbolPopupCommand*>(command));
  };
  return hooks;
}

}  // namespace

namespace {

class CAppSysMsgLinkHost : public ISysMsgLinkHost {
 public:
  CString BuildPageRequestHeaders() override {
    CString headers;
    if (MgrVorn* vorn = GetMgrVorn()) vorn->BuildPageRequestHeaders(headers);
    return headers;
  }
  CString GetServiceTSID() override { return ServiceTsid(0); }
};

}  // namespace

void ShowSysMsgLinkDialog(const CString& address) {
  static CAppSysMsgLinkHost host;
  SetSysMsgLinkHost(&host);
  HWND hSession = GetSessionHost()->GetSessionWnd();
  CWnd* session = hSession ? CWnd::FromHandle(hSession) : nullptr;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(session)) return;
  CSysMsgLinkDlg dialog(session);
  dialog.SetLinkAddress(address);
  GetSessionHost()->RunModal(&dialog);
}

void InstallTriggerSourceCheck() {
  SetTriggerSourceZeroCheck([] {
    VORN_DRIX_INFO drix;
    if (VornGetDrixInfo(&drix) && !drix.strServer.IsEmpty() && drix.nKind != 0) return false;
    char info[1024] = "";
    CStrategyStoreClient store;
    return VornGetUserExtraValue("", "StrategyStoreURL", info, sizeof info) && store.ParseStoreInfo(CString(info));
  });
}

void RegisterMatchReportPanes() {
  // The quick report's sent cancels and changes tell the report's main frame, as its trade notice.
  SetQuickReportFollower([](CWnd* from, const CString& link) {
    auto* frame = dynamic_cast<CMainFrame*>(GetPaintHost()->FindOwnerFrame(from));
    // The frame takes it as its trade notice: a query view on the trade desktop, nothing that
    // moves the user off the desktop they are on.
    return frame != nullptr && frame->OnTradeNotifyText(link);
  });
  CMatchReportAccountHost accounts;
  accounts.isAuthorized = [](const CString& account) {
    CStockMgr* stocks = CStockMgr::Get();
    return stocks != nullptr && stocks->IsAuthorizedAccount(account);
  };
  accounts.broker = [](CString* broker) { return CStockMgr::GetDrixServiceName(broker, nullptr, 0, TRUE); };
  accounts.channel = [](int kind, CString* id) { return CStockMgr::GetDrixServiceName(id, nullptr, kind, TRUE); };
  accounts.userName = [] { return GetUserSettings().m_strUserName; };
  accounts.notify = [](HWND h, BOOL join) {
    if (CStockMgr* stocks = CStockMgr::Get()) join ? stocks->AddNotifyWnd(h) : stocks->RemoveNotifyWnd(h);
  };
  SetDefaultMatchReportAccountHost({accounts.isAuthorized, accounts.userName, accounts.notify});
  accounts.openRow = [](CWnd* pane, const CString& text, int market) { return OpenMatchReportRowPage(pane, text, market); };
  // The system pages' accounts: MatchReport.xml in the user's data folder.
  auto file = [] { return UserSubFolder("Data") + "\\MatchReport.xml"; };
  accounts.load = [file](CString* bid, CStringArray* list) { return LoadMatchReportAccountFile(file(), bid, list); };
  accounts.save = [file](const CString& bid, const CStringArray& list) {
    return SaveMatchReportAccountFile(file(), bid, list);
  };
  // The account subscriptions are the stock manager's, made at the session's push module.
  CStockMgr::AccountPush push;
  push.subscribe = [](const CString& msgId, const CString& msgKey, BOOL add) {
    CMgrMsg* msg = GetMgrMsg();
    if (msg == nullptr) return FALSE;
    if (add) return msg->AddRef(msgId, msgKey, 0);
    msg->RemoveRef(msgId, msgKey);
    return TRUE;
  };
  push.refresh = [](const CString& msgId, const CString& msgKey) {
    CMgrMsg* msg = GetMgrMsg();
    return msg != nullptr && msg->RedeliverMessage(msgId, msgKey);
  };
  CStockMgr::SetAccountPush(std::move(push));
  accounts.subscribe = [](const CString& msgId, const CString& account, BOOL add) {
    CStockMgr* stocks = CStockMgr::Get();
    return stocks != nullptr && stocks->SetAccountSubscription(msgId, account, add);
  };
  accounts.subscribeAccounts = [](const CStringArray& add, const CStringArray& remove, int kind) {
    CStockMgr* stocks = CStockMgr::Get();
    return stocks != nullptr && stocks->SubscribeAccountMessages(&add, &remove, kind, TRUE);
  };
  accounts.refresh = [](const CString& msgId, const CString& account) {
    CStockMgr* stocks = CStockMgr::Get();
    return stocks != nullptr && stocks->RefreshAccountMessage(msgId, account);
  };
  auto book = [](int service) {
    ActReportBook reports;
    reports.Load(ServiceTsid(service));
    return reports;
  };
  // The main frames' match-report bars ask the same.
  RegisterMatchReportBar({[] { return GetMgrMsg(); }, book, accounts});
  RegisterMatchReportPaneMode([] { return GetMgrMsg(); }, book, std::move(accounts));
}

CSessionPopups& GetSessionPopups() {
  static CSessionPopups popups;
  return popups;
}

void InitSessionPopups(HWND session) {
  CSessionPopups& p = GetSessionPopups();
  p.SetParent(session);
  p.m_programFolder = WinPathFromPosix(GetDataRoot()).c_str();
  p.m_openUrl = [](const CString& url) { ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL); };
  p.m_storeSysMsgSeq = [](UINT seq) { GetUserSettings().m_nSysMsgSeq = static_cast<int>(seq); };
  // A system message's details: the login server hears it was read, and its page opens with the
  // login server's page headers.
  p.m_openMessagePage = [](const CString& url) {
    CString headers;
    if (MgrVorn* vorn = GetMgrVorn()) {
      vorn->BuildPageRequestHeaders(headers, url);
      vorn->ConfirmSysMessage();
    }
    CString title;
    title.LoadString(37093);
    OpenUrlInExplorer(url, headers, title, CString());
  };
  p.m_mainFrames = [] { return GetFrameMgr() ? GetFrameMgr()->MainFrames() : std::vector<HWND>(); };
  p.m_firstTsid = [] { return ServiceTsid(0); };
  p.m_otherPopups = [] {
    std::vector<CRect> shown;
    CSymbolAlertPopup* alert = GetFrameMgr() ? GetFrameMgr()->GetSymbolAlertPopup() : nullptr;
    if (alert != nullptr && alert->GetSafeHwnd() && alert->IsWindowVisible()) {
      CRect rc;
      alert->GetWindowRect(&rc);
      shown.push_back(rc);
    }
    return shown;
  };
  p.m_miniWarning = [] { return GetSysParam().GetMiniWarningMsg() != 0 ? TRUE : FALSE; };
  // Warnings wait while a main frame is full screen without its bars.
  p.m_fullScreenNoToolBar = [] {
    if (CFrameMgr* frames = GetFrameMgr())
      for (HWND f : frames->MainFrames())
        if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f)); frame != nullptr && frame->IsFullScreenNoToolBar())
          return TRUE;
    return FALSE;
  };
  // The trade service's act-report table hides a report type with an option of 0 or less.
  // The details link shows the order in the first main frame's trade view.
  p.m_showOrder = [](const ActReport& r) {
    const std::vector<CMainFrame*> frames = OpenMainFrames();
    if (frames.empty() || r.link.IsEmpty()) return;
    CMainFrame* frame = frames.front();
    if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    frame->RunTradeLink(r.link);
  };
  p.m_actTable = [](const CString& tsid, int group, int reportType) {
    const CBrokerServiceInfo* info = GetBrokerServiceInfo(tsid);
    return info != nullptr ? info->GetActReportOption(group, reportType) : 1;
  };
  CSessionTray& tray = GetSessionTray();
  tray.m_hooks.commLog = [](int kind, const CString& text) { GetSessionDiag().AddCommLog(kind, text); };
  tray.m_hooks.canShowActReport = [](const ActReport& r) { return GetSessionPopups().CanShowActWarning(&r); };
  // Connected: the settings are saved, their proxy part only when this session did not change
  // the data mode itself (the quote module's switch is not the user's choice).
  tray.m_hooks.saveUserSettings = [] {
    if (CMgrHalp* halp = GetMgrHalp()) GetUserSettings().Serialize(FALSE, halp->IsDataModeChanged() ? FALSE : TRUE);
  };
  tray.m_hooks.startScheduler = [] { StartSessionScheduler(); };
  tray.m_hooks.stopScheduler = [] { StopSessionScheduler(); };
  // A click on the icon while a modal dialog holds a main frame does nothing.
  tray.m_hooks.anyFrameDisabled = [] { return CMainFrame::IsAnyMainFrameDisabled(); };
  // A click on the icon while a login dialog runs brings that dialog forward.
  tray.m_hooks.activeLoginDialog = []() -> HWND {
    CFrameMgr* frames = GetFrameMgr();
    if (frames == nullptr || !frames->IsLoginDialogActive(FALSE)) return nullptr;
    return frames->GetActiveLoginDialog()->GetSafeHwnd();
  };
  // The login server hears each state with its text (code 18).
  tray.m_hooks.tellLoginServer = [](const CString& text) { VornCall("", -1, 18, text); };
  tray.m_hooks.commStatus = [](int state, const CString& tooltip) { NotifyCommStatus(state, tooltip); };
  // The trade API keeps the state; the frames lay their bars out again for it.
  tray.m_hooks.connectionState = [](int state) {
    if (CDealMgr* deals = DealMgr()) deals->SetSessionConnState(state);
    for (CMainFrame* frame : OpenMainFrames()) frame->RecalcLayout();
  };
  // A click waits while the login module runs a login step.
  tray.m_hooks.loginBusy = []() -> BOOL {
    MgrVorn* vorn = GetMgrVorn();
    return vorn != nullptr && vorn->IsBusy();
  };
  // The trade icon shows the push connections as the first main frame's status bar has them.
  tray.m_hooks.tradeConnectionState = [] {
    const std::vector<CMainFrame*> frames = OpenMainFrames();
    return frames.empty() ? -1 : frames.front()->GetMainStatusBar()->GetPushConnState();
  };
  tray.m_hooks.showTradePanes = [] {
    for (CMainFrame* frame : OpenMainFrames()) frame->UpdatePushConnPane();
  };
  tray.m_hooks.restoreMiniWindow = []() -> BOOL {
    CFrameMgr* frames = GetFrameMgr();
    IMiniWindow* mini = frames ? frames->GetMiniWindow() : nullptr;
    if (frames == nullptr || frames->ViewStates().ViewState() != 1 || mini == nullptr) return FALSE;
    HWND wnd = mini->GetHwnd();
    if (wnd == nullptr || !::IsWindowVisible(wnd)) return FALSE;
    if (::IsIconic(wnd)) ::ShowWindow(wnd, SW_RESTORE);
    ::SetForegroundWindow(wnd);
    return TRUE;
  };
  tray.CreateTrayIcons(session, HasEditionTag());
  CWebLoginHandoff& web = GetWebLoginHandoff();
  web.m_webBranch = ReadWebLoginBranch();
  // Logged in as the session module says (connected or logged in), not as the icon last showed.
  web.m_isLoggedIn = [] {
    MgrVorn* vorn = GetMgrVorn();
    const int state = vorn ? vorn->GetConnState() : 0;
    return state == 2 || state == 3 ? TRUE : FALSE;
  };
  web.m_login = [session] { PostMessageA(session, WM_COMMAND, ID_TRAY_DEFAULT, 0); };
  // The trade web-login dialog of the active service takes the handed-over login once.
  web.m_markWebLogin = [] {
    CDealMgr* deals = DealMgr();
    if (CBrokerServiceInfo* info = deals ? GetBrokerServiceInfo(deals->GetActServiceTSID()) : nullptr)
      info->m_bLaunchLoginPending = TRUE;
  };
  // The trade API's stock manager reloads the trade data (0 or 1), as its panes are told.
  web.m_reload = [](int kind) {
    CStockMgr2* trade = ::StockMgr();
    if (trade != nullptr && trade->GetSafeHwnd() != nullptr)
      ::PostMessageA(trade->GetSafeHwnd(), WM_STOCKMGR2_REFRESH, static_cast<WPARAM>(kind), 0);
  };
  // The web side ends the session, not the program: its frames stay, logged out.
  web.m_logout = [session] {
    if (ISessionHost* host = GetSessionHost()) host->Logout(1);
    if (auto* frames = dynamic_cast<CFrameMgr*>(CWnd::FromHandlePermanent(session))) frames->SetConnectionState(0);
  };
  // The push module's own order and fill reports.
  CActReportNotifyWnd& reports = GetActReportNotifyWnd();
  reports.m_serviceTsid = ServiceTsid;
  reports.m_handOver = [](const COrder& order) {
    if (CDealMgr* deals = DealMgr()) deals->ActReportNotify(&order);
  };
  // The trade panes' report lists hear the fills and order reports too.
  reports.m_report = reports.m_handOver;
  reports.m_refreshHoldings = [](int service, int accountType) {
    if (CMgrYorv2* trade = TradeConnections()) trade->RequestHoldingRefresh(service, accountType);
  };
  // A futures position query: every service's futures and options holdings are read again.
  COpenInterestDlg::SetHoldingsRefresh([](int accountType) {
    if (CMgrYorv2* trade = TradeConnections()) trade->MarkHoldingsPending("", accountType);
  });
  if (!reports.Create(session, GetMgrMsg())) GoxMainLog()(GOXLOG_ERROR).Write("Create report window fail\n");
  // The login server's refusal of this version, once the login dialog has closed.
  CForcedUpgradeWatch& upgrade = GetForcedUpgradeWatch();
  upgrade.m_onForcedUpgrade = [session] {
    if (auto* frames = dynamic_cast<CFrameMgr*>(CWnd::FromHandlePermanent(session))) RunLoginForcedUpgrade(*frames);
  };
  if (!upgrade.Create(session)) GoxMainLog()(GOXLOG_ERROR).Write("Create forced-upgrade watch fail\n");
  SetMainFrameServiceHooks(SessionServiceHooks());
  CreateMsgRecFolder();
  CMsgRecDlg& history = GetMsgRecDlg();
  history.m_firstTsid = [] { return ServiceTsid(0); };
  history.m_pageHeaders = [](const CString& url) {
    CString headers;
    if (MgrVorn* vorn = GetMgrVorn()) vorn->BuildPageRequestHeaders(headers, url);
    return headers;
  };
  history.m_openUrl = [](const CString& url, const CString& headers, const CString& title) {
    OpenUrlInExplorer(url, headers, title, CString());
  };
}

CMsgRecDlg& GetMsgRecDlg() {
  static CMsgRecDlg dlg;
  return dlg;
}

BOOL ShowMessageHistory(HWND session) {
  CMsgRecDlg& dlg = GetMsgRecDlg();
  // The login server names the user's message page.
  char url[1024] = "";
  if (VornGetUserExtraValue("", "MsgWebUrl", url, sizeof url) && url[0]) dlg.SetWebUrl(url);
  return dlg.Open(CWnd::FromHandle(session));
}

void RecordInstanceMessage(const CString& title, const CString& text, const CString& link) {
  auto* msg = new MsgRecData;
  msg->Title = title;
  msg->Content = text;
  const int first = link.Find(','), second = first < 0 ? -1 : link.Find(',', first + 1);
  msg->Source = first < 0 ? link : link.Left(first);
  const CString date = first < 0 ? CString() : second < 0 ? link.Mid(first + 1) : link.Mid(first + 1, second - first - 1);
  msg->Link = second < 0 ? CString() : link.Mid(second + 1);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  if (std::sscanf(date, "%4d%2d%2d-%2d%2d%2d", &y, &mo, &d, &h, &mi, &sec) != 6 || msg->Time.SetDateTime(y, mo, d, h, mi, sec) != 0)
    msg->Time.SetStatus(COleDateTime::invalid);
  CPtrArray records;
  records.Add(msg);
  ExchangeMsgRecFiles(FALSE, &records, "");
  if (!GetMsgRecDlg().AddMessages(records)) delete msg;
}

CSessionTray& GetSessionTray() {
  static CSessionTray tray;
  return tray;
}

BOOL ShowPriceAlert(int id) {
  MgrAlert* alerts = GetMgrAlert();
  if (alerts == nullptr || id <= 0) return FALSE;
  // The newest record of the alert is the one that just fired.
  for (const GoxAlertHit& hit : alerts->GetHistory()) {
    if (hit.nID != id) continue;
    const CString text = GoxAlertHitText(hit);
    GoxMainLog()(GOXLOG_INFO).Write("Price alert: %s", text.GetString());
    std::string_view title;
    MessageBeep(MB_ICONASTERISK);
    GetSessionHost()->ShowPopup(0, FindResourceString(39148, &title) ? CString(std::string(title).c_str()) : CString(),
                                text);
    return TRUE;
  }
  return FALSE;
}

BOOL SessionNotifyMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case XTPWM_POPUPCONTROL_NOTIFY: *result = GetSessionPopups().OnPopupNotify(wp, lp); return TRUE;
    case WM_TRAY_NOTIFY: *result = GetSessionTray().OnTrayNotify(lp); return TRUE;
    case WM_SHOW_TRAY_MENU: GetSessionTray().OnShowTrayMenu(); *result = 0; return TRUE;
    case kMsgWebLogin:
      *result = GetWebLoginHandoff().OnWebLoginCommand(static_cast<int>(wp), lp ? *reinterpret_cast<const CString*>(lp) : CString());
      return TRUE;
    case kMsgOrderDialog:
      *result = ShowOrderDialog(GetFrameMgr() ? GetFrameMgr()->GetSafeHwnd() : nullptr, reinterpret_cast<HWND>(wp),
                                reinterpret_cast<const COrder*>(lp));
      return TRUE;
    case WM_GOXALERT_NOTIFY:
      *result = ShowPriceAlert(static_cast<int>(wp));
      return TRUE;
    case kMsgOrderErrorArray: {
      const auto* orders = reinterpret_cast<const CPtrArray*>(lp);
      if (wp <= 2 && orders)
        for (INT_PTR i = 0; i < orders->GetSize(); i++)
          if (const auto* o = static_cast<const COrder*>(orders->GetAt(i))) {
            ActReport report = ActReportFromOrder(*o, o->ReportFlags);
            report.cancelledVolume = o->CancelVol;
            report.altLayout = o->ForeignMarker != 0;
            GetSessionPopups().ShowOrderErrorWarning(report);
          }
      *result = 1;
      return TRUE;
    }
    case kMsgOfflineLogout: {
      GoxMainLog()(GOXLOG_ERROR).Write("Do Offline logout\n");
      std::string_view text;
      GetSessionPopups().ShowPopupLogout(FindResourceString(37224, &text) ? std::string(text).c_str() : "");
      *result = 1;
      return TRUE;
    }
    default: return FALSE;
  }
}

void TermSessionPopups() {
  SetMainFrameServiceHooks({});
  COpenInterestDlg::SetHoldingsRefresh(nullptr);
  CloseOrderDialog();
  if (GetMsgRecDlg().GetSafeHwnd()) GetMsgRecDlg().DestroyWindow();
  if (GetActReportNotifyWnd().GetSafeHwnd()) GetActReportNotifyWnd().DestroyWindow();
  GetForcedUpgradeWatch().Destroy();
  GetSessionPopups().DestroyAll();
  GetSessionTray().HideIcons();
}
