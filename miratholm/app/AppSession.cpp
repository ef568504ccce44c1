#include "miratholm/app/AppSession.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornLocalPeers.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/app/AppCompanion.h"
#include "miratholm/app/AppDiag.h"
#include "miratholm/app/AppMacros.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/AppQuote.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/app/AppUpgrade.h"
#include "miratholm/companion/CompanionBridge.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/frame/ExchangeRightsDlg.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/StoredValue.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "platform/display/display.h"
#include "platform/win32/profile.h"

CVornModule::CVornModule() { SetMgrVorn(&m_vorn); }

CVornModule::~CVornModule() {
  if (GetMgrVorn() == &m_vorn) SetMgrVorn(nullptr);
  if (m_vorn.GetSafeHwnd() != nullptr) m_vorn.DestroyWindow();
  m_session.Detach();
}

BOOL CVornModule::InitPre(BOOL* pContinue) {
  m_vorn.SetServerList(&m_list);
  return m_vorn.InitPre(pContinue);
}

BOOL CVornModule::InitPos(HWND parent) {
  if (parent == nullptr || !::IsWindow(parent)) return FALSE;
  if (m_session.GetSafeHwnd() == nullptr) m_session.Attach(parent);
  return m_vorn.InitPos(&m_session);
}

BOOL CVornModule::Term() {
  GetUserSettings().Serialize(FALSE, FALSE);
  BOOL ok = m_vorn.TermPre();
  if (m_vorn.GetSafeHwnd() != nullptr) m_vorn.DestroyWindow();
  m_session.Detach();
  return ok;
}

void CVornModule::WorkerExit() { m_vorn.TermPos(); }

HWND CAppSessionHost::GetSessionWnd() { return m_frames != nullptr ? m_frames->GetSafeHwnd() : nullptr; }

INT_PTR CAppSessionHost::RunLoginDialog(CDialog* dialog) {
  return m_frames != nullptr ? m_frames->RunLoginDialog(dialog) : ISessionHost::RunLoginDialog(dialog);
}

BOOL CAppSessionHost::IsLoginDialogOpen(BOOL bringForward) {
  return m_frames != nullptr && m_frames->IsLoginDialogActive(bringForward);
}

CWnd* CAppSessionHost::GetFirstMainFrame() {
  if (m_frames == nullptr || m_frames->MainFrames().empty()) return nullptr;
  return CWnd::FromHandlePermanent(m_frames->MainFrames().front());
}

int CAppSessionHost::GetFirstFrameColorStyle() {
  auto* frame = dynamic_cast<CMainFrame*>(GetFirstMainFrame());
  CColorScheme* scheme = frame != nullptr ? frame->GetFrameColorScheme() : nullptr;
  return scheme != nullptr ? scheme->GetStyle() : -1;
}

BOOL CAppSessionHost::PostOrderToFrame(COrder* order) {
  CWnd* frame = GetFirstMainFrame();
  return order != nullptr && frame != nullptr && frame->GetSafeHwnd() &&
         ::PostMessageA(frame->GetSafeHwnd(), kMsgOrder, static_cast<WPARAM>(kOrderCodeTradeDesktop),
                        reinterpret_cast<LPARAM>(order));
}

HWND CAppSessionHost::GetStockMgrWnd() {
  CStockMgr* stocks = CStockMgr::Get();
  HWND h = stocks != nullptr ? stocks->GetSafeHwnd() : nullptr;
  return h != nullptr && ::IsWindow(h) ? h : nullptr;
}

void CAppSessionHost::OnOrderRoutingConnected() {
  if (CStockMgr* stocks = CStockMgr::Get()) stocks->ReloadAccounts(TRUE);
  // The stock manager hears the push messages (0x478) and the message-query answers (0x48C).
  if (CMgrMsg* msg = GetMgrMsg()) {
    msg->RegisterWnd(0x478, GetStockMgrWnd());
    msg->RegisterWnd(0x48C, GetStockMgrWnd());
  }
}

// The alert manager's questions: the stock manager's symbol-list and symbol-table managers.
void* CAppSessionHost::GetSymbolListMgr() {
  CStockMgr* stocks = CStockMgr::Get();
  return stocks != nullptr ? stocks->GetSymbolListMgr() : nullptr;
}

void* CAppSessionHost::GetSymbolTableMgr() {
  CStockMgr* stocks = CStockMgr::Get();
  return stocks != nullptr ? stocks->GetSymbolTableMgr() : nullptr;
}

void CAppSessionHost::BroadcastFrameAction(int action) {
  if (m_frames == nullptr) return;
  // The frames build their menus and bars from what the login delivered: it is theirs first.
  if (action == kFrameActionLoginBars && VornIsLogin()) DeliverLoginConfiguration(*m_frames);
  for (HWND f : m_frames->MainFrames()) ::SendMessageA(f, kMsgFrameAction, static_cast<WPARAM>(action), 0);
}

void CAppSessionHost::RunServerCommand22() {
  if (m_frames != nullptr) m_frames->RunServerCommand22();
}

void CAppSessionHost::UpgradeContinue(int option) {
  if (m_frames != nullptr) m_frames->UpgradeContinue(option);
}

void CAppSessionHost::StartForcedUpdate(const CString& info) {
  GoxMainLog()(GOXLOG_INFO).Write("A login demands a newer program (%d bytes of update information)", info.GetLength());
  if (m_frames != nullptr) m_frames->UpgradeContinue(1);
}

void CAppSessionHost::ShowUpgradeDialog() {
  if (m_frames == nullptr) return;
  CFrameMgr* frames = m_frames;
  PromptForcedUpgrade(LastLoginServerMessage(), [frames](int option) { frames->UpgradeContinue(option); });
}

void CAppSessionHost::ShowUpgradeInfo() {
  if (m_frames == nullptr) return;
  // A changed offer runs the update information by itself; an unchanged one still answers.
  if (!m_frames->CheckUpgradeOffers()) m_frames->UpgradeInfoUpdate();
}

BOOL CAppSessionHost::SetActReportOptions(const CString& value) {
  return m_frames != nullptr ? m_frames->SetActReportOptions(value) : FALSE;
}

BOOL CAppSessionHost::RunLoginDataRefresh(CWnd* parent) { return RefreshQuoteBaseData(parent); }

void CAppSessionHost::SetQuoteRefreshMarker(int marker) {
  if (CMgrHalp* halp = GetMgrHalp()) halp->SetRefreshMarker(marker);
}

void CAppSessionHost::ShowExchangeRights(CWnd* owner) {
  if (m_frames == nullptr || m_frames->MainFrames().empty()) {
    m_bExchangeRightsOwed = true;
    return;
  }
  m_bExchangeRightsOwed = false;
  // The box stands over what the user sees: the owner asked for while it is shown, else the
  // first shown main frame (the login-server module's own window never shows).
  CWnd* over = owner != nullptr && owner->GetSafeHwnd() != nullptr && ::IsWindowVisible(owner->GetSafeHwnd()) ? owner : nullptr;
  // The frames behind the box are painted before the box's loop holds the thread.
  for (HWND frame : m_frames->MainFrames())
    if (::IsWindowVisible(frame)) {
      ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      if (over == nullptr) over = CWnd::FromHandle(frame);
    }
  RunExchangeRightsDlg(over != nullptr ? over : owner, IsUnattended());
}

void CAppSessionHost::RunOwedExchangeRights() {
  if (!m_bExchangeRightsOwed || m_frames == nullptr || m_frames->MainFrames().empty()) return;
  ShowExchangeRights(CWnd::FromHandle(m_frames->MainFrames().front()));
}

void CAppSessionHost::ResetQuoteAfterLogin() {
  MgrVorn* vorn = GetMgrVorn();
  ApplyQuoteLoginValues(vorn != nullptr ? vorn->GetDetectTime() : 0);
  ApplyMessageWebUrl();
  StartQuoteHealthCheck();
}

BOOL CAppSessionHost::SwitchTradeAccount(const CString& tsid, const CString& uid) {
  if (m_frames == nullptr) return FALSE;
  m_frames->SwitchTradeAccount(tsid, uid);
  return TRUE;
}

void CAppSessionHost::OnLoginApplied() {
  if (!m_frames) return;
  // A login while the frames stand (a login again): the first frame shows the login's notice.
  if (!m_frames->MainFrames().empty())
    ::PostMessageA(m_frames->MainFrames().front(), kMsgFrameAction, kFrameActionNotice, 0);
  m_frames->AttachAlertLibraries();
  // What the login delivered is the frames' before anything opens in them: the page a waiting
  // link opens is one the configuration names (their menus and bars follow at frame action 4).
  if (VornIsLogin()) {
    DeliverLoginConfiguration(*m_frames);
    if (!m_frames->MainFrames().empty()) GetUserMenuConfig().Reload();
  }
  // A shell link that came while nobody was logged in opens now.
  m_frames->RunPendingShellLinkAfterLogin();
  // The plug-ins' listeners hear that the account is logged in.
  if (CPluginAppService* service = m_frames->AppService()) service->NotifyAccountState(0);
}

void CAppSessionHost::OnOrderRoutingDisconnected() {
  if (CMgrMsg* msg = GetMgrMsg()) {
    msg->UnregisterWnd(0x478, GetStockMgrWnd());
    msg->UnregisterWnd(0x48C, nullptr);
  }
}

void CAppSessionHost::ShowConnState(int state, const CString& text) {
  if (text.IsEmpty()) {
    // The tray tells the communication status dialog, with the state's tooltip.
    if (m_frames != nullptr) m_frames->SetConnectionState(state);
    return;
  }
  // A trade service's state (the text names the service) is the service's own: the login
  // server holds the session, so its state and lights stay. The main frames hear it through
  // the stock manager's session message 18, "<state> <service>".
  if (CStockMgr* stocks = CStockMgr::Get()) {
    CString notice;
    notice.Format("%d %s", state, text.GetString());
    stocks->AnnounceUserChange(18, notice);
  }
  // A connected trade service has its login's accounts loaded, a disconnected one has them
  // cleared: the trading plug-in is checked with the login's user id, and the plug-ins hear it.
  if (m_frames == nullptr) return;
  if (state == 2) {
    m_frames->CheckWilmPlugin();
    m_frames->BroadcastPluginUIAction(5, nullptr);
  } else if (state == 0) {
    m_frames->BroadcastPluginUIAction(3, nullptr);
  }
}

void CAppSessionHost::ShowStatusNote(const CString& text) {
  GoxMainLog()(GOXLOG_ERROR).Write("%s", text.GetString());
  if (m_frames != nullptr) m_frames->SetStatusNote(text);
}

BOOL CAppSessionHost::HasEditionTag() { return ::HasEditionTag(); }

int CAppSessionHost::GetDisplayMode() { return m_frames != nullptr ? m_frames->GetDisplayMode() : 0; }

void CAppSessionHost::SetDisplayMode(int mode) {
  if (m_frames != nullptr) m_frames->SetDisplayMode(mode);
}

void CAppSessionHost::SetMessageWebUrl(const CString& url) { GetMsgRecDlg().SetWebUrl(url); }

BOOL CAppSessionHost::BuildWebHeaders(const CString& url, CString* headers) { return BuildAppWebHeaders(url, headers); }

void CAppSessionHost::ShowPopupLogout(const CString& text) {
  GoxMainLog()(GOXLOG_INFO).Write("Session logout: %s", text.GetString());
  if (m_frames == nullptr) return;
  for (HWND f : m_frames->MainFrames())
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f)))
      frame->GetMainStatusBar()->SetNote(text);
  GetSessionPopups().ShowPopupLogout(text);
}

void CAppSessionHost::ShowQuoteWarning(int type, int param, BOOL on) {
  CSessionPopups& popups = GetSessionPopups();
  popups.m_warnType.Format("%d", type);
  popups.m_warnParam.Format("%d", param);
  popups.m_warnShow.Format("%d", on ? 1 : 0);
  if (m_frames == nullptr) return;
  // The warning and its end stand in the quote connection's communication log, which the
  // frames' warning marks open.
  CString text;
  text.LoadString(type >= 1 && type <= 4 ? 64965 + static_cast<UINT>(type) : 64960);
  if (type >= 1 && type <= 4) {
    CString state;
    state.LoadString(on ? 64990 : 64991);
    text += state;
  }
  GetSessionDiag().AddCommLog(0, text);
  if (type == 4) {
    popups.ShowWarningPopup();
    return;
  }
  for (HWND f : m_frames->MainFrames())
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f))) frame->OnWarningNotice(type, on);
  popups.ShowWarningBanner();
}

void CAppSessionHost::PostPopupMessage(int kind, const CString& text, int) {
  if (m_frames == nullptr) return;
  GetSessionDiag().AddCommLog(kind, text);
}

void CAppSessionHost::ShowSysMsgLink(const CString& address) { ShowSysMsgLinkDialog(address); }

void CAppSessionHost::ShowPopup(int kind, const CString& title, const CString& body) {
  GoxMainLog()(GOXLOG_INFO).Write("Session notice: %s", body.GetString());
  if (m_frames == nullptr) return;
  CString text = body;
  text.Replace("\n", " ");
  for (HWND f : m_frames->MainFrames())
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f)))
      frame->GetMainStatusBar()->SetNote(text);
  // The notice pop-up: a plain notice, or the login server's system messages (kind 2), whose
  // own page comes as an address in place of the lines.
  CSessionPopups& popups = GetSessionPopups();
  if (!popups.IsPopupClosed()) popups.ClosePopup();
  CString lines = body;
  lines.Replace("\r\n", "\n");
  lines.Replace("\n", "\r\n");
  popups.m_notice.kind = kind == 2 ? 2 : 0;
  popups.m_notice.showDelay = 15000;
  popups.m_notice.linkData.Empty();
  popups.m_notice.linkText.Empty();
  popups.m_notice.body = lines;
  if (kind == 2) {
    const CString lower = CString(body).MakeLower();
    if (lower.Find("http://") == 0 || lower.Find("https://") == 0) {
      popups.m_notice.linkData = body;
      popups.m_notice.body = title;
    }
    // The link's second field is the received message's sequence, stored as read on a click.
    popups.m_notice.linkText.Format(",%d", GetUserSettings().m_nSysMsgSeqRecv);
    popups.m_notice.linkCommand = ID_POPUP_MESSAGE_LINK;
  }
  popups.ShowPopupNotice();
}

void CAppSessionHost::ShowMessagePopup(const CString& title, const CString& text, const CString& link) {
  RecordInstanceMessage(title, text, link);
  CSessionPopups& popups = GetSessionPopups();
  popups.m_message.content = text;
  popups.m_message.title = title;
  popups.m_message.link = link;
  popups.m_message.showDelay = 0;
  popups.m_message.linkItemId = ID_POPUP_MESSAGE_LINK;
  popups.ShowMessagePopup();
}

void CAppSessionHost::Logout(int mode) {
  // A trade login lives inside the session: it ends with it, or its service would go on asking the
  // brokerage and the trade panes would keep its accounts and their order buttons.
  if (m_frames && m_frames->Morv())
    for (IMorvModule* m : m_frames->Morv()->Modules())
      if (auto* trade = dynamic_cast<CYorvModule*>(m); trade != nullptr && trade->Started()) {
        CMgrYorv2& yorv = trade->Yorv();
        for (int i = 0; i < yorv.GetServiceCount(); ++i)
          if (yorv.TradeConnState(i) != 0) yorv.ConnectService(i, FALSE, TRUE);
      }
  // The quote session ends with the login: left connected, its RT channel would go on carrying
  // quotes, ticks and signals to the panes of a session that is over.
  if (MgrVorn* vorn = GetMgrVorn(); vorn != nullptr && vorn->Connect(FALSE, 1))
    if (CMgrHalp* halp = GetMgrHalp()) halp->Connect(FALSE, 3);
  // The health check of the quote channel ends with the session: left running, it would move a
  // channel that is down on purpose to another server group and connect it again.
  if (CMgrHalp* halp = GetMgrHalp())
    while (halp->GetCheckTimerCount() > 0) halp->StopCheckTimer();
  m_sessionState = 0;
  if (m_frames) {
    m_frames->LogoutAlertLibraries();
    if (CPluginAppService* service = m_frames->AppService()) service->NotifyAccountState(2);
  }
}

void CAppSessionHost::Relogin(int mode) {
  MgrVorn* vorn = GetMgrVorn();
  const int state = vorn != nullptr ? vorn->GetConnState() : 0;
  if (state == 2 || state == 3) {
    // Logged in: the session ends, the companion program's with it. A re-login the user asked
    // for (mode 0) starts the next login by hand.
    Logout(1);
    CUserSettings& us = GetUserSettings();
    us.m_strAutoLogoutTime.Empty();
    if (CCompanionBridge* companion = GetSessionCompanion()) companion->closekelvous();
    if (mode == 0 && !::HasEditionTag()) us.ClearAutoLogin();
    if (m_frames) m_frames->SetConnectionState(0);
    return;
  }
  // Logged out: the quote channel starts again with the login (mode 1 silent, 0 the dialog).
  if (CMgrHalp* halp = GetMgrHalp()) halp->Connect(FALSE, 3);
  if (vorn != nullptr) vorn->Connect(TRUE, mode);
}

BOOL CAppSessionHost::IsHeadless() { return DisplayIsHeadless() ? TRUE : FALSE; }

void CLoginConfig::Read(const std::string& iniPath) {
  const char* f = iniPath.c_str();
  passwordUnreadable = false;
  localPeers = static_cast<int>(GetPrivateProfileIntA("Vorn", "LocalPeers", 0, f));
  char buf[256] = "";
  GetPrivateProfileStringA("Vorn", "UserAuto", "", buf, sizeof buf, f);
  autoUser = buf;
  GetPrivateProfileStringA("Vorn", "AutoUserPassword", "", buf, sizeof buf, f);
  autoUserPassword = buf;
  explicit_bzero(buf, sizeof buf);
  // The installation's password comes in the clear (the default files hold it); from its first
  // read on the file keeps it protected for this user, and the file is the user's alone.
  if (!autoUserPassword.empty()) {
    const std::string stored = EncodeStoredSecret(autoUserPassword);
    if (!stored.empty() && WritePrivateProfileStringA("Vorn", "AutoUserPasswordProtected", stored.c_str(), f))
      WritePrivateProfileStringA("Vorn", "AutoUserPassword", nullptr, f);
  } else {
    char protectedText[2048] = "";
    GetPrivateProfileStringA("Vorn", "AutoUserPasswordProtected", "", protectedText, sizeof protectedText, f);
    autoUserPassword = DecodeStoredSecret(protectedText);
    passwordUnreadable = protectedText[0] != '\0' && autoUserPassword.empty();
  }
  struct stat st;
  if (!autoUserPassword.empty() && stat(f, &st) == 0 && (st.st_mode & 077) != 0) chmod(f, 0600);
}

bool CLoginConfig::StorePassword(const std::string& iniPath, const std::string& password) {
  if (password.empty()) return false;
  const std::string stored = EncodeStoredSecret(password);
  const char* f = iniPath.c_str();
  if (stored.empty() || !WritePrivateProfileStringA("Vorn", "AutoUserPasswordProtected", stored.c_str(), f)) return false;
  chmod(f, 0600);
  autoUserPassword = password;
  passwordUnreadable = false;
  return true;
}

void PrepareLocalPeers(const std::string& iniPath) {
  if (GetPrivateProfileIntA("Vorn", "LocalPeers", 0, iniPath.c_str()) == 0) return;
  VornPrepareLocalPeers(ReadLocalQuoteServer(iniPath).c_str());
}

BOOL StartLocalPeers(const CVornServerList& list, CString* brokerage, CString* push, const std::string& market) {
  int port = 0;
  for (int i = 0; i < list.GetCount() && port == 0; ++i) {
    const char* host = list.GetAt(i).szHost;
    if (std::strncmp(host, "127.0.0.1:", 10) == 0) port = std::atoi(host + 10);
  }
  CString login, why;
  if (port > 0 && VornStartLocalPeers(port, &login, brokerage, push, &why, market.c_str())) return TRUE;
  if (VornStartLocalPeers(0, &login, brokerage, push, &why, market.c_str())) {
    GoxMainLog()(GOXLOG_INFO).Write("Local peers on free ports: login server %s", login.GetString());
    return TRUE;
  }
  GoxMainLog()(GOXLOG_ERROR).Write("Local peers cannot start: %s", why.GetString());
  return FALSE;
}

namespace {
CString g_loginNotice;
}  // namespace

void SetSessionLoginNotice(const CString& text) { g_loginNotice = text; }
CString GetSessionLoginNotice() { return g_loginNotice; }

BOOL RunSessionLogin(CVornModule& module, CFrameMgr& frames) {
  CUserSettings& us = GetUserSettings();
  CLoginDlg dlg(nullptr);
  dlg.m_strNotice = g_loginNotice;
  dlg.SetModules(&module.Vorn(), GetMgrHalp());
  dlg.m_strUser = us.m_strUserName;
  dlg.m_strPassword = us.m_nAutoLogin != 0 ? us.m_strPassword : CString();
  dlg.m_strSessionKey = us.m_strKey;
  INT_PTR r = GetSessionHost()->RunLoginDialog(&dlg);
  BOOL loggedIn = r == IDOK && VornIsLogin();
  if (loggedIn) {
    ApplyQuoteLoginValues(module.Vorn().GetDetectTime());
    ApplyMessageWebUrl();
    StartQuoteHealthCheck();
    us.Serialize(FALSE, FALSE);
    DeliverLoginConfiguration(frames);
  }
  return loggedIn;
}

void DeliverLoginConfiguration(CFrameMgr& frames) {
  const CUserSettings& us = GetUserSettings();
  // The delivered user configuration (user information 11) shapes the main frames' menus.
  std::string xml(1 << 18, '\0');
  if (VornGetUserInfo(11, xml.data(), static_cast<int>(xml.size())))
    xml.resize(std::strlen(xml.c_str()));
  else
    xml.clear();
  CMenuAuthority authority;
  authority.features = us.m_strAppID.GetString();
  std::string exch = us.m_strExchID.GetString();
  authority.exchangeAuthorised = [exch](const std::string& e) {
    return ("," + exch + ",").find("," + e + ",") != std::string::npos;
  };
  frames.SetFrameTemplate(xml, authority, 2);
}
