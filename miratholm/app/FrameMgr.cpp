#include "miratholm/session/trade/MultiAccountMgr.h"
#include "miratholm/app/FrameMgr.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "clientlibs/GoxAlert/GoxAlert.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "miratholm/app/TimeCost.h"
#include "miratholm/frame/BarThemes.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/SymbolSearch.h"
#include "miratholm/frame/TradeBook.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/app/AppCloseChoice.h"
#include "miratholm/app/AppQuote.h"
#include "miratholm/app/AppDiag.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/app/AppWebLogin.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppPush.h"
#include "miratholm/app/AppQuickTrade.h"
#include "miratholm/trade/mini/CMiniTradeTabDlg.h"
#include "miratholm/trade/mini/MiniSymbolPopup.h"
#include "miratholm/app/AppUpgrade.h"
#include "miratholm/session/UserForm.h"
#include "miratholm/app/AppCompanion.h"
#include "miratholm/companion/CompanionBridge.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/trade/LoginTrade2Dlg.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/app/AppStartMessage.h"
#include "miratholm/app/AppSymbolAlertPopup.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CShellCmdAction.h"
#include "miratholm/common/system/ShellCmd.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/frame/plugins/PluginRegistry.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CWinApp.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/win32/registry.h"
#include "platform/win32/resstrings.h"
#include "clientlibs/goxCommon/goxCommon.h"

namespace {

// The session window's object: the thread's main window, through which every message that no
// window under it took is offered to the session. A frame window, so that the session's trade
// book bar floats from it.
class CSessionWindow : public CFrameWnd {
 public:
  explicit CSessionWindow(CFrameMgr* mgr) : m_mgr(mgr) {}
  BOOL PreTranslateMessage(MSG* pMsg) override { return m_mgr->PreTranslateSessionMessage(pMsg); }

 private:
  CFrameMgr* m_mgr;
};

}  // namespace

namespace {

CFrameMgr* g_frameMgr = nullptr;
// A further command-bar notification of the toolkit, which the session takes and ignores.
constexpr UINT kMsgCommandBarsNotice = 10337;
constexpr char kFrameClass[] = "MiratMainFrame";

bool RegisterOnce(const char* name, WNDPROC proc) {
  WNDCLASSA wc = {};
  if (GetClassInfoA(nullptr, name, &wc)) return true;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

CFrameMgr::CFrameMgr(CMorvMgr* morv, std::string edition, std::string settingsKey)
    : m_morv(morv),
      m_edition(std::move(edition)),
      m_settingsKey(std::move(settingsKey)),
      m_accountMgr(std::make_unique<CMultiAccountMgr>()) {
  CDealMgr::SetAccMgrIF(m_accountMgr.get());
}

CFrameMgr::~CFrameMgr() {
  // A window that never ended (its start failed) still takes its registry out of use.
  if (m_plugins) {
    m_plugins->Clear();
    if (::GetPluginRegistry() == m_plugins.get()) SetPluginRegistry(nullptr);
  }
  // The manager keeps what it loaded (a manager that loaded nothing has no file to write).
  if (CDealMgr::GetAccMgrIF() == m_accountMgr.get()) CDealMgr::SetAccMgrIF(nullptr);
  m_accountMgr->Save();
  m_accountMgr.reset();
  DestroyUpdateDialog();
  m_startMessage.reset();
  m_alertPopup.reset();
  m_symbolPopup.reset();
  for (auto& d : m_qtDialogs) d.reset();
  CloseCommStatusDialog();
  GetSessionDiag().Destroy();
  TermSessionPopups();
  // A session that did not close (its start failed half-way) goes without ending the loop.
  if (g_frameMgr == this) g_frameMgr = nullptr;
  if (GetSecondTimerHost() == this) SetSecondTimerHost(nullptr);
  for (HWND f : std::vector<HWND>(m_frames)) DestroyWindow(f);
  DestroyTradeBookBar();
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  EndAppService();
  if (m_mini || m_hotKeySink) EndMiniMode();
  // The session's theme goes with it (the frames that drew with it are gone).
  if (dynamic_cast<CAppMenuTheme*>(CXTPPaintManager::XTPPaintManager())) CXTPPaintManager::SetTheme(xtpThemeOffice2000);
}

BOOL CFrameMgr::Init(int addAP, int timerInterval) {
  m_addAP = addAP;
  m_monitors = std::max(1, GetSystemMetrics(SM_CMONITORS));
  if (!RegisterOnce(ClassName().c_str(), SessionProc) || !RegisterOnce(kFrameClass, FrameProc)) return FALSE;
  g_frameMgr = this;
  m_hWnd = CreateWindowExA(0, ClassName().c_str(), "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!m_hWnd) return FALSE;
  // Every frame's bars and pop-ups take the program's command-bar theme.
  CXTPPaintManager::XTPPaintManager();
  CXTPPaintManager::SetCustomTheme(new CAppMenuTheme);
  // The bars write in the 9-point system face.
  CGoxToolBar::SetToolbarFont(CXTPPaintManager::XTPPaintManager()->GetRegularFont());
  // The hot keys of minimode.xml, heard through the keyboard hook.
  InitHotKeys(FALSE);
  // The plug-ins' service object, bound to this window before any main frame can load one.
  m_sessionWnd = std::make_unique<CSessionWindow>(this);
  m_sessionWnd->Attach(m_hWnd);
  m_appService = std::make_unique<CPluginAppService>();
  m_appService->Bind(m_sessionWnd.get());
  CreatePluginRegistry();
  m_plugins->SetApp(m_appService.get());
  SetSecondTimerHost(this);
  if (timerInterval > 0) {
    m_timers.Start(GetTickCount());
    SetTimer(m_hWnd, kRefreshTimerId, static_cast<UINT>(timerInterval), nullptr);
  }
  SetTimer(m_hWnd, kAlertResetTimerId, kAlertResetPeriodMs, nullptr);
  if (m_morv && !m_morv->InitPos(m_hWnd)) return FALSE;
  // The connection modules map objects of their own on this window for their libraries; the
  // session's object takes it back, so that what reaches the window as the thread's main window
  // (the pre-translation of messages) is the session's.
  m_sessionWnd->Attach(m_hWnd);
  // With the modules up, the quote service's clock sets the status bars' clocks.
  if (m_morv) {
    m_serverClock = std::make_unique<CServerClock>();
    m_serverClock->Update(true);
    m_quoteClock = HalpAddTimerEvent(OnQuoteTimerEvent) != FALSE;
  }
  // The stock manager's hidden window is a child of the session window.
  if (CStockMgr* stocks = CStockMgr::Get())
    if (!stocks->CreateWnd(m_hWnd, STOCKMGR_WINDOW_ID) || !stocks->Init()) return FALSE;
  // The session's trade book bar, floating hidden until a main frame shows it.
  m_tradeBookBar = std::make_unique<CSessionDockBar>();
  if (!m_tradeBookBar->Create(static_cast<CFrameWnd*>(m_sessionWnd.get()), kIdsTradeBookTitle)) return FALSE;
  // The trade-service library's order pages count lots in the trade manager's units.
  {
    CDealMgr* deals = DealMgr();
    SetIYorvLotSize(deals != nullptr ? deals->GetLotSizeIF() : nullptr);
  }
  // The trade windows' colours of the deployment's resource module, when it has any.
  {
    std::string root = GetResourceFolder();
    while (!root.empty() && root.back() == '/') root.pop_back();
    const size_t slash = root.rfind('/');
    LoadTradeColorTable(slash == std::string::npos ? std::string(".") : root.substr(0, slash));
  }
  // The symbol box's recent symbols of earlier runs; the stock manager checks each one.
  GetRecentSymbols()->Load();
  GetSessionDiag().Create(m_hWnd, m_settingsKey);
  m_startMessage = std::make_unique<CStartMessageDlg>();
  InitSessionPopups(m_hWnd);
  WireSessionCommands(*this);
  // Text pushes of the push-message module become message pop-ups of this window.
  GetPushTextSink().SetSessionWnd(m_hWnd);
  if (CMgrMsg* msg = GetMgrMsg()) msg->AddListener(&GetPushTextSink());
  BuildTradeServiceMenu();
  // The common library's boxes look for their owner among this window alone until a dialog of
  // the program names its own (the hidden session window gives way to the active one).
  goxSetFilterHwnd(&m_hWnd, 1, 0);
  // Links of the command line came before this window: their turn comes with its first messages.
  {
    std::lock_guard<std::mutex> lk(m_mu);
    if (!m_inbox.empty()) PostMessageA(m_hWnd, kMsgShellLink, 0, 0);
  }
  return TRUE;
}

BOOL CFrameMgr::CreateMainFrames(int count) {
  count = std::clamp(count, 1, FrameLimit());
  for (int i = 0; i < count; ++i)
    if (!CreateMainFrame()) break;
  if (m_frames.empty()) return FALSE;
  // A login that came before the frames (the web site's launch): the first of them shows the
  // login's notice.
  if (VornIsLogin()) ::PostMessageA(m_frames.front(), kMsgFrameAction, kFrameActionNotice, 0);
  RunPendingShellLinkAfterLogin();
  return TRUE;
}

BOOL CFrameMgr::ReloadTradeBook() {
  return m_tradeBookBar && m_tradeBookBar->GetSafeHwnd() != nullptr ? m_tradeBookBar->ReloadTradeBook() : FALSE;
}

void CFrameMgr::DestroyTradeBookBar() {
  // The bar and its floating frame go before the session window's object they float from.
  if (!m_tradeBookBar) return;
  CGoxDockFrame* dock = m_tradeBookBar->m_pDockFrame;
  if (m_tradeBookBar->GetSafeHwnd() != nullptr) m_tradeBookBar->DestroyWindow();
  if (dock != nullptr && dock->GetSafeHwnd() != nullptr) dock->DestroyWindow();
  m_tradeBookBar.reset();
}

HWND CFrameMgr::CreateMainFrame(int openMode, HWND copyFrom) {
  if (m_closing) return nullptr;
  if (static_cast<int>(m_frames.size()) >= FrameLimit()) {
    goxSetErrCode(35002);
    std::string_view format, title;
    CString text;
    if (FindResourceString(35006, &format))
      text.Format(std::string(format).c_str(), 2, FindResourceString(57344, &title) ? std::string(title).c_str() : "");
    AppMessageBox(m_hWnd, text, 0);
    return nullptr;
  }
  int n = static_cast<int>(m_frames.size());
  CMainFrameInit init;
  init.userConfigXml = m_userConfigXml;
  init.authority = m_authority;
  init.connectionState = m_connectionState;
  init.loginState = m_loginState;
  init.sessionWnd = m_hWnd;
  init.clock = [this] { return m_clock.GetTime(time(nullptr)); };
  // The smallest number from 1 that no open main frame holds.
  while (std::any_of(m_frames.begin(), m_frames.end(),
                     [&](HWND f) { return CMainFrame::FindMainFrameIndex(f) == init.frameIndex; }))
    ++init.frameIndex;
  init.rect = CRect(40 + 24 * n, 40 + 24 * n, 40 + 24 * n + 1024, 40 + 24 * n + 700);
  init.openMode = openMode >= 0 && openMode <= 3 ? openMode : 1;
  // A window handle from a message is only taken when it is one of this session's frames.
  if (copyFrom != nullptr && std::find(m_frames.begin(), m_frames.end(), copyFrom) != m_frames.end())
    init.copyFrom = copyFrom;
  init.onDestroyed = [this](HWND f) { OnFrameDestroyed(f); };
  init.onShown = [this](HWND f) {
    m_frames.push_back(f);
    // The trade-menu command opens the brokerage's web trade of the trade connection module.
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f)))
      frame->SetWebLoginUrlSource([this](CString* url) {
        if (url == nullptr || Morv() == nullptr) return FALSE;
        for (IMorvModule* m : Morv()->Modules())
          if (auto* yorv = dynamic_cast<CYorvModule*>(m)) return yorv->Yorv().GetWebLoginUrl(*url);
        return FALSE;
      });
    if (!m_statusNote.IsEmpty())
      if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f))) frame->GetMainStatusBar()->SetNote(m_statusNote);
    if (m_views.m_hooks.refreshHotKeyMenus) m_views.m_hooks.refreshHotKeyMenus();
    if (!m_painted) {
      m_painted = true;
      if (m_onFirstPaint) m_onFirstPaint(f);
    }
  };
  return CreateMiratMainFrame(init);
}

int CFrameMgr::LoadTradeColorTable(const std::string& resourceRoot) {
  std::ifstream in(resourceRoot + "/file/" + std::to_string(kTradeColorResource), std::ios::binary);
  if (!in) return 0;
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  return all.empty() ? 0 : CDealMgr::oColor.SetColor(all.c_str());
}

void CFrameMgr::OnTimeChange() {
  // The trade dates and the login server's clock were reckoned against the old local time.
  if (Morv() != nullptr)
    for (IMorvModule* m : Morv()->Modules())
      if (auto* yorv = dynamic_cast<CYorvModule*>(m)) yorv->Yorv().WakeTradeDateChecks();
  HalpSetServerTime(-1, -1);
}

BOOL CFrameMgr::OnActivateRequest() {
  if (CreateMainFrame(1) == nullptr) return FALSE;
  if (m_views.ViewState() != 0) m_views.SetViewState(0);
  return TRUE;
}

LRESULT CFrameMgr::OnFrameCloseQuery(HWND frame) {
  if (m_exitRequested || m_closing) return kCloseAnswerFrame;
  // In the mini view the question stands over the mini window (the frames are hidden).
  HWND owner = frame;
  if (m_views.ViewState() == 1 && m_mini != nullptr && m_mini->GetHwnd() != nullptr) owner = m_mini->GetHwnd();
  bool exit = false;
  if (m_frames.size() <= 1) {
    std::string_view format, title;
    CString text;
    if (FindResourceString(230, &format))
      text.Format(std::string(format).c_str(), FindResourceString(57344, &title) ? std::string(title).c_str() : "");
    if (AppMessageBox(owner, text, MB_YESNO | MB_ICONQUESTION) != IDYES) return kCloseAnswerStay;
    exit = true;
  } else {
    CCloseChoiceDlg dlg(CWnd::FromHandle(owner));
    // Over the mini window the question goes when the view changes (the window it stands over
    // may go).
    if (owner != frame) m_closeChoice = &dlg;
    const INT_PTR result = dlg.DoModal();
    m_closeChoice = nullptr;
    if (result == IDCANCEL || result == -1) return kCloseAnswerStay;
    exit = dlg.GetChoice() == 1;
  }
  if (!exit) return kCloseAnswerFrame;
  // The frames close from the message loop, not inside the asking frame's own close.
  PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
  return kCloseAnswerExit;
}

void CFrameMgr::CancelCloseChoice() {
  if (m_closeChoice != nullptr && m_closeChoice->GetSafeHwnd() != nullptr) m_closeChoice->EndDialog(IDCANCEL);
}

void CFrameMgr::SetFrameTemplate(std::string userConfigXml, CMenuAuthority authority, int connectionState) {
  m_userConfigXml = std::move(userConfigXml);
  m_authority = std::move(authority);
  m_connectionState = connectionState;
  for (HWND f : m_frames)
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f))) frame->SetUserConfiguration(m_userConfigXml, m_authority);
}

void CFrameMgr::SetConnectionState(int state) {
  m_connectionState = state;
  if (state >= 0 && state <= 2) m_loginState = state;  // the login pane keeps it past the quote's states
  GetSessionTray().SetConnStateIcon(state, "");
  for (HWND f : m_frames)
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f)))
      frame->GetMainStatusBar()->SetConnectionState(state);
  // The plug-ins' listeners hear it too.
  if (m_appService) m_appService->NotifyConnectionState(state);
}

void CFrameMgr::SetStatusNote(const CString& text) {
  m_statusNote = text;
  for (HWND f : m_frames)
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f))) frame->GetMainStatusBar()->SetNote(text);
}

void CFrameMgr::PostHandOff(const std::string& message) {
  {
    std::lock_guard<std::mutex> lk(m_mu);
    m_inbox.push_back(message);
  }
  if (m_hWnd) PostMessageA(m_hWnd, kMsgShellLink, 0, 0);
}

std::vector<std::string> CFrameMgr::PendingShellCommands() const {
  const CShellCmdData* pending = GetPendingShellCmd();
  if (pending == nullptr || pending->m_nValid != 1) return {};
  std::lock_guard<std::mutex> lk(m_mu);
  return {m_pendingShell};
}

CMainFrame* CFrameMgr::FindActiveMainFrame() const {
  const HWND active = ::GetActiveWindow();
  for (HWND f : m_frames)
    if (f == active && ::IsWindow(f))
      if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f))) return frame;
  for (HWND f : m_frames)
    if (::IsWindow(f))
      if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f))) return frame;
  return nullptr;
}

void CFrameMgr::RunPendingShellLinkAfterLogin() {
  CShellCmdData* pending = GetPendingShellCmd();
  if (pending == nullptr || pending->m_nValid != 1 || !VornIsLogin() || FindActiveMainFrame() == nullptr) return;
  const CShellCmdData link = *pending;
  ClearPendingShellCmd();
  RunShellLink(link);
}

BOOL CFrameMgr::RunShellLink(const CShellCmdData& link) {
  CMainFrame* frame = FindActiveMainFrame();
  if (frame == nullptr) return FALSE;
  CShellCmdData copy = link;
  return CShellCmdAction::Instance()->Execute(&copy, frame) ? TRUE : FALSE;
}

void CFrameMgr::CloseAll() {
  m_exitRequested = true;
  int n = static_cast<int>(m_frames.size());
  // The next start opens as many frames, unless it is one a monitor.
  DWORD last = n == m_monitors ? 0 : static_cast<DWORD>(n);
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, m_settingsKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    RegSetValueExA(key, "LastMonitorOpened", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&last), sizeof last);
    RegCloseKey(key);
  }
  // The companion program ends with the session's frames.
  if (CCompanionBridge* companion = GetSessionCompanion()) companion->closekelvous();
  if (n < 1) {
    CloseSessionIfLast();
    return;
  }
  m_framesClosing = m_frames;
  std::vector<HWND> frames = m_frames;
  for (int i = n - 1; i >= 1; --i) SendMessageA(frames[static_cast<size_t>(i)], WM_CLOSE, 0, 0);
  PostMessageA(frames[0], WM_CLOSE, 0, 0);
}

time_t CFrameMgr::GetServerTime(BOOL bResync) { return m_serverClock ? m_serverClock->Now(bResync != FALSE) : 0; }

void CFrameMgr::OnFrameDestroyed(HWND frame) {
  m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), frame), m_frames.end());
  // The mini window moves to the first remaining frame; otherwise the plug-ins the closing frame
  // opened lose their owner (the other frames keep theirs).
  if (!m_frames.empty() && m_mini && m_mini->GetHwnd()) {
    RetargetMiniWindow();
  } else if (!m_frames.empty() && m_plugins && !m_plugins->IsEmpty()) {
    if (CWnd* owner = CWnd::FromHandlePermanent(frame)) m_plugins->ResetOwnedBy(owner);
  }
  if (m_hWnd) PostMessageA(m_hWnd, kMsgMainFrameClosed, 0, 0);
  if (m_frames.empty()) CloseSessionIfLast();
}

void CFrameMgr::CloseSessionIfLast() {
  if (m_closing || !m_hWnd) return;
  if (VornApCount("") <= 1) {
    m_closing = true;
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return;
  }
  // Another program of the product keeps the login server: the session stays for it (a second
  // start or the session icon opens a frame again); an exit only gives up this program's place.
  GoxMainLog()(GOXLOG_INFO).Write("CFrameMgr::CloseSessionIfLast: %d programs share the login server", VornApCount(""));
  if (m_exitRequested)
    if (MgrVorn* vorn = GetMgrVorn()) vorn->ReleaseRegistration();
}

INT_PTR CFrameMgr::RunLoginDialog(CDialog* dlg) {
  m_activeLogin = dlg;
  if (dlg == nullptr) return IDOK;
  // The modal dialog opens in front of the program's other windows.
  if (m_hWnd != nullptr) {
    ::SetForegroundWindow(m_hWnd);
    ::SetActiveWindow(m_hWnd);
  }
  const INT_PTR result = dlg->DoModal();
  m_activeLogin = nullptr;
  return result;
}

BOOL CFrameMgr::BroadcastToMainFrames(UINT msg, WPARAM wp, LPARAM lp, BOOL bCheckReady) {
  if (bCheckReady && !IsAppRestartState()) return FALSE;
  if (m_frames.empty()) return FALSE;
  // A frame may close while it handles the message: the list is walked as it was.
  for (HWND f : std::vector<HWND>(m_frames))
    if (::IsWindow(f)) ::SendMessageA(f, msg, wp, lp);
  return TRUE;
}

BOOL CFrameMgr::SendToShownMainFrame(UINT msg, WPARAM wp, LPARAM lp) {
  if (!IsAppRestartState() || m_frames.empty()) return FALSE;
  for (HWND f : std::vector<HWND>(m_frames)) {
    WINDOWPLACEMENT wp0 = {};
    wp0.length = sizeof wp0;
    if (!::IsWindow(f) || !::GetWindowPlacement(f, &wp0) || wp0.showCmd == SW_SHOWMINIMIZED) continue;
    ::SendMessageA(f, msg, wp, lp);
    return TRUE;
  }
  return FALSE;
}

void CFrameMgr::ShowBarAndFocus(CFrameWnd* frame, CControlBar* bar, BOOL show) {
  if (frame == nullptr || bar == nullptr) return;
  frame->ShowControlBar(bar, show, FALSE);
  if (show) bar->SetFocus();
}

BOOL IsMiniMode(CFrameMgr* mgr) {
  return mgr != nullptr && mgr->GetMiniWindow() != nullptr && mgr->ViewStates().ViewState() == 1 ? TRUE : FALSE;
}

int QueryTradeConfigSwitch() {
  CDealMgr* deals = DealMgr();
  ITSConfig* config = deals != nullptr ? deals->GetConfigObject() : nullptr;
  if (config == nullptr) return 1;
  const int value = config->GetSwitch();
  config->Release();
  return value;
}

void CFrameMgr::CreatePluginRegistry() {
  if (!m_plugins) m_plugins = std::make_unique<CPluginRegistry>();
  m_plugins->SetSessionWindow(m_sessionWnd.get());
  SetPluginRegistry(m_plugins.get());
}

BOOL CFrameMgr::IsLoginDialogActive(BOOL bActivate) {
  CDialog* dlg = m_activeLogin;
  if (dlg == nullptr) return FALSE;
  if (dynamic_cast<CLoginDlg*>(dlg) == nullptr && dynamic_cast<CLoginTrade2Dlg*>(dlg) == nullptr) return FALSE;
  if (bActivate) ForceForegroundWindow(dlg);
  return TRUE;
}

namespace {

// The first enabled and visible window of the thread: the modal dialog that runs.
BOOL CALLBACK FindShownThreadWindow(HWND h, LPARAM param) {
  if (!::IsWindowEnabled(h) || !::IsWindowVisible(h)) return TRUE;
  *reinterpret_cast<HWND*>(param) = h;
  return FALSE;
}

}  // namespace

void CFrameMgr::OnClose() {
  {
    CTimeCostScope t("CFrameMgr::OnClose");
    // A modal operation that runs (a login dialog) is cancelled before the session goes.
    if (m_activeLogin != nullptr || m_commands.ModalMarker()) {
      HWND shown = nullptr;
      ::EnumThreadWindows(::GetCurrentThreadId(), FindShownThreadWindow, reinterpret_cast<LPARAM>(&shown));
      if (shown != nullptr) ::SendMessageA(shown, WM_COMMAND, IDCANCEL, 0);
    }
    // The session's own dialogs go with it (the communication logs write their closing line).
    DestroyUpdateDialog();
    m_startMessage.reset();
    m_alertPopup.reset();
    m_symbolPopup.reset();
    CloseQuickTrade();
    GetSessionDiag().Destroy();
    TermSessionPopups();
    if (m_onClosing) m_onClosing();
    // A session that ends logged in logs out first: the login server learns it at once.
    MgrVorn* vorn = GetMgrVorn();
    const int state = vorn ? vorn->GetConnState() : 0;
    if (state == 2 || state == 3)
      if (ISessionHost* host = GetSessionHost()) host->Logout(1);
  }
  DestroyWindow(m_hWnd);
}

BOOL CFrameMgr::OnExternalCommand(const std::string& text) {
  std::vector<std::string> fields;
  for (size_t at = 0; at <= text.size();) {
    const size_t comma = std::min(text.find(',', at), text.size());
    if (comma > at) fields.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  if (fields.empty()) return FALSE;
  static const struct {
    const char* name;
    int kind;
  } kCommands[] = {{"loginGorv", 1}, {"logoutGorv", 2}, {"reloadGorv", 3}, {"reloadGorv2", 4}, {"reloginGorv", 5}};
  const auto* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const auto& c) { return fields[0] == c.name; });
  if (command == std::end(kCommands) || !m_hWnd) return FALSE;
  if (command->kind == 1) m_externalLogin = text.c_str();
  if (command->kind == 2) m_externalLogin.Empty();
  AppMessageBox(m_hWnd, command->name, 0);
  const CString parameter(fields.size() > 1 ? fields[1].c_str() : "");
  ::SendMessageA(m_hWnd, kMsgWebLogin, static_cast<WPARAM>(command->kind), reinterpret_cast<LPARAM>(&parameter));
  return TRUE;
}

BOOL CFrameMgr::OnTitleText(const std::string& text) {
  auto* frame = m_frames.empty() ? nullptr : dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(m_frames.front()));
  CSymbolComboBox* box = frame != nullptr ? frame->FindSymbolBox(TRUE) : nullptr;
  if (box == nullptr) return FALSE;
  box->SetEditText(text.c_str());
  frame->PostMessage(WM_COMMAND, MAKEWPARAM(kCmdSymbolEntry, 0), 0);
  return TRUE;
}

BOOL CFrameMgr::ShowStartMessage(const CString& tsid) {
  if (!m_startMessage || !DealMgr()) return TRUE;
  // The trade service's own start message: a page, else a plain text, at the size it asks for.
  CString html, text;
  int cx = 0, cy = 0;
  DealMgr()->GetHtmlTextMessage(tsid, 10001, "StartMessage", html, text, &cx, &cy);
  if (html.IsEmpty() && text.IsEmpty()) return FALSE;
  m_startMessage->SetSize(cx, cy);
  if (!html.IsEmpty())
    m_startMessage->SetHtmlText(html);
  else
    m_startMessage->SetPlainText(text);
  return m_startMessage->ShowUnder(m_sessionWnd.get());
}

BOOL CFrameMgr::AttachAlertLibraries() {
  if (!m_appService) return FALSE;
  auto* alerts = static_cast<CGoxAlertMgr*>(m_appService->GetService(7));
  if (!alerts) return FALSE;
  if (!m_alertsAttached) {
    m_alertsAttached = true;
    InitKelvoSymbolAlertData(alerts);
    if (IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData()) {
      if (!m_alertNotices) m_alertNotices = std::make_unique<CSymbolAlertNotices>();
      m_alertNotices->SetTarget(m_hWnd);
      data->AddListener(m_alertNotices.get());
    }
    alerts->SetAlertHistSys(GetSysParam().GetAlertHistDlgShow());
    alerts->AddAlertHistDlg(m_appService.get());
  }
  if (m_alertsLoggedIn) return TRUE;
  auto* data = static_cast<IKelvoSymbolAlertData*>(m_appService->GetService(18));
  if (!data) return TRUE;
  // The data service logs in before the manager starts over it, so the manager's first
  // questions already reach the alert server. The login values come from the host itself: the
  // service object answers them only once a main frame exists, which the first login precedes.
  IPluginAppHost* host = GetPluginAppHost();
  AlertLoginInfo info;
  info.str[0] = m_alertServer.c_str();
  info.str[1] = m_edition.c_str();
  info.str[4] = host->GetLoginValue("HalpKEY");
  if (LoginKelvoSymbolAlertData(info, host->GetLoginValue("EXCHAUTH"), m_appService.get())) {
    m_alertsLoggedIn = true;
    EnableKelvoSymbolAlertData(TRUE);
  } else {
    GoxMainLog()(GOXLOG_INFO).Write("Symbol alerts: %s", m_alertServer.empty() ? "no alert server" : "no quote key");
  }
  if (!GetIKelvoSymbolAlertMgr()) InitKelvoSymbolAlertMgr(data, m_appService.get());
  return TRUE;
}

void CFrameMgr::LogoutAlertLibraries() {
  if (!m_alertsLoggedIn) return;
  m_alertsLoggedIn = false;
  LogoutKelvoSymbolAlertData();
}

void CFrameMgr::DetachAlertLibraries() {
  if (!m_alertsAttached) return;
  m_alertsAttached = false;
  m_alertsLoggedIn = false;
  if (m_appService)
    if (auto* alerts = static_cast<CGoxAlertMgr*>(m_appService->GetService(7))) alerts->RemoveAlertHistDlg(m_appService.get());
  FiniKelvoSymbolAlertMgr();
  if (m_alertNotices) {
    if (IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData()) data->RemoveListener(m_alertNotices.get());
    m_alertNotices->SetTarget(nullptr);
  }
  FinitKelvoSymbolAlertData();
}

void CFrameMgr::EndAppService() {
  if (m_appService && m_plugins && m_plugins->GetApp() == m_appService.get()) m_plugins->SetApp(nullptr);
  m_appService.reset();
  // The application's main window goes with the session window.
  // The owner is remembered: another application object made meanwhile (a second start's, which
  // hands over and ends) leaves AfxGetApp() pointing elsewhere.
  for (CWinThread* owner : {m_mainWndOwner, static_cast<CWinThread*>(AfxGetApp())})
    if (owner && m_sessionWnd && owner->m_pMainWnd == m_sessionWnd.get()) owner->m_pMainWnd = nullptr;
  m_mainWndOwner = nullptr;
  if (m_sessionWnd) m_sessionWnd->Detach();
  m_sessionWnd.reset();
}

void CFrameMgr::OnDestroy() {
  KillTimer(m_hWnd, kRefreshTimerId);
  KillTimer(m_hWnd, kAlertResetTimerId);
  goxRemoveFilterHwnd(m_hWnd);
  if (CMgrMsg* msg = GetMgrMsg()) msg->RemoveListener(&GetPushTextSink());
  GetPushTextSink().SetSessionWnd(nullptr);
  // Plug-ins end before the modules they may call; the registry goes with them.
  if (m_plugins) {
    m_plugins->Clear();
    if (::GetPluginRegistry() == m_plugins.get()) SetPluginRegistry(nullptr);
    m_plugins.reset();
  }
  m_hiddenPlugins.clear();
  DestroyTradeBookBar();
  DetachAlertLibraries();
  EndAppService();
  EndMiniMode();
  if (m_quoteClock) HalpRemoveTimerEvent();
  m_quoteClock = false;
  m_serverClock.reset();
  // The display setting of the session goes with the other settings of the user.
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, m_settingsKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    const DWORD display = static_cast<DWORD>(m_displaySetting);
    RegSetValueExA(key, "VerType", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&display), sizeof display);
    RegCloseKey(key);
  }
  if (m_morv) {
    CTimeCostScope t("MorvTerm");
    m_morv->Term();
  }
  CStockMgr::Destroy();
  m_hWnd = nullptr;
  PostQuitMessage(0);
}

void CFrameMgr::CheckAutoLogout(time_t serverTime) {
  CUserSettings& us = GetUserSettings();
  if (!IsAutoLogoutDue(serverTime, us.m_strAutoLogoutTime)) return;
  MgrVorn* vorn = GetMgrVorn();
  const int state = vorn ? vorn->GetConnState() : 0;
  if (state != 2 && state != 3) return;
  // The logout ends this session's automatic logout: the check fires once.
  us.m_strAutoLogoutTime.Empty();
  ISessionHost* host = GetSessionHost();
  if (host == nullptr) return;
  host->Logout(1);
  SetConnectionState(0);
  CString text;
  text.LoadString(37210);
  host->ShowPopupLogout(text);
}

void CFrameMgr::OnAlertResetTick(int hhmmss) {
  // Without the alert data service yet (not authorised), the morning's later ticks try again.
  m_timers.OnAlertResetTick(hhmmss, [] {
    IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle();
    if (!handle) return false;
    handle->Reset();
    return true;
  });
}

void CALLBACK CFrameMgr::OnQuoteTimerEvent(WPARAM date, LPARAM time) {
  CFrameMgr* self = g_frameMgr;
  if (!self) return;
  self->m_timers.OnQuoteTimerEvent();
  if (self->m_hWnd && IsWindow(self->m_hWnd)) PostMessage(self->m_hWnd, kMsgServerTimeTick, date, time);
}

void CFrameMgr::OnTradePaneNotification(int state, const char* serviceKey) {
  // The record's key field is 32 bytes, not always ended within them.
  m_tradePaneStates[std::string(serviceKey, strnlen(serviceKey, sizeof(CTradePaneNotice::szKey)))] = state;
}

BOOL CFrameMgr::ShowDialog(CDialog* pDialog, UINT nTemplateId, BOOL bShow) {
  if (pDialog == nullptr) return FALSE;
  if (pDialog->GetSafeHwnd() == nullptr && !pDialog->Create(nTemplateId, CWnd::FromHandle(m_hWnd))) return FALSE;
  if (!bShow) return TRUE;
  pDialog->ShowWindow(pDialog->IsIconic() ? SW_RESTORE : SW_SHOW);
  pDialog->BringWindowToTop();
  return TRUE;
}

int CFrameMgr::GetTradePaneState(const CString& serviceKey) const {
  auto it = m_tradePaneStates.find(std::string(serviceKey.GetString()));
  return it == m_tradePaneStates.end() ? -1 : it->second;
}

LRESULT CALLBACK CFrameMgr::SessionProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  CFrameMgr* self = g_frameMgr;
  if (!self) return DefWindowProcA(h, msg, wp, lp);
  switch (msg) {
    case WM_WINDOWPOSCHANGING: {
      // The session window only owns the dialogs and carries the messages; it is never shown,
      // not even when a dialog it owns shows its owner again on closing.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (pos && (pos->flags & SWP_SHOWWINDOW))
        pos->flags = (pos->flags & ~static_cast<UINT>(SWP_SHOWWINDOW)) | SWP_NOACTIVATE;
      return DefWindowProcA(h, msg, wp, lp);
    }
    case WM_TIMER:
      if (wp == kRefreshTimerId) {
        if (self->m_timers.OnRefreshTick(GetTickCount()))
          for (HWND f : self->m_frames) InvalidateRect(f, nullptr, FALSE);
        self->OnTenMinuteStep();
        self->CheckUpgradeOffers();
      } else if (wp == kAlertResetTimerId) {
        // The morning reset goes by the server's time of day, read again for it.
        time_t t = self->GetServerTime(TRUE);
        struct tm lt = {};
        int x = (t != 0 && localtime_r(&t, &lt)) ? lt.tm_hour * 10000 + lt.tm_min * 100 + lt.tm_sec : 0;
        self->OnAlertResetTick(x);
      }
      return 0;
    case kMsgServerTimeTick:
      self->m_clock.Set(static_cast<int>(wp), static_cast<int>(lp), time(nullptr));
      // With the clocks the push panes: the push-message module tells its connections' changes
      // to the stock manager's window only.
      for (HWND f : self->m_frames)
        if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f))) {
          frame->GetMainStatusBar()->SetClock(frame->GetClockTime());
          frame->UpdatePushConnPane();
        }
      if (self->m_mini && self->m_mini->GetHwnd())  // the mini window's clock keeps the same time
        ::SendMessageA(self->m_mini->GetHwnd(), mServerTimeMessage, wp, lp);
      if (self->m_timers.OnServerTimeTick(GetTickCount()))
        for (HWND f : self->m_frames) InvalidateRect(f, nullptr, FALSE);
      self->CheckAutoLogout(ServerTimeToLocal(static_cast<int>(wp), static_cast<int>(lp)));
      return 0;
    case kMsgNewMainFrame:
      return self->OnActivateRequest();
    case kMsgFrameToSessionNewFrame:
      // A main frame's own command: its open mode (2 the trade desktop), its place.
      self->CreateMainFrame(wp >= 1 && wp <= 3 ? static_cast<int>(wp) : 1, reinterpret_cast<HWND>(lp));
      return 0;
    case kMsgFrameToSessionCloseQuery:
      return self->OnFrameCloseQuery(reinterpret_cast<HWND>(wp));
    case kMsgFrameToSessionTradeUser: {
      const auto* request = reinterpret_cast<const std::pair<CString, CString>*>(lp);
      return request ? self->OnFrameTradeUserRequest(reinterpret_cast<HWND>(wp), request->first, request->second) : FALSE;
    }
    case kMsgFrameToSessionTradePane:
      if (const auto* notice = reinterpret_cast<const CTradePaneNotice*>(lp))
        self->OnTradePaneNotification(static_cast<int>(wp), notice->szKey);
      return 0;
    case kMsgFrameToSessionExiting:
      return self->m_exitRequested || self->m_closing ? 1 : 0;
    case kMsgFrameToSessionViewState:  // a main frame's mini-window and hide-all commands
      self->m_views.SetViewState(static_cast<int>(wp));
      return 1;
    case kMsgShellLink: {
      std::vector<std::string> inbox;
      {
        std::lock_guard<std::mutex> lk(self->m_mu);
        inbox.swap(self->m_inbox);
      }
      for (const std::string& m : inbox) {
        if (m == "1924") {
          self->OnActivateRequest();
        } else if (self->OnExternalCommand(m)) {
          continue;
        } else if (m.rfind("ShellCmd:", 0) == 0) {
          // A link runs at once in the active frame while the session is logged in; otherwise it
          // waits for the login (a later link replaces it). Anything else is dropped.
          const std::string text = m.substr(9);
          CShellCmdData link;
          if (!ParseShellCmd(text.c_str(), &link) || link.m_nValid != 1) continue;
          // Before the first frame stands the link waits as it does before the login.
          if (VornIsLogin() && self->FindActiveMainFrame() != nullptr) {
            self->RunShellLink(link);
          } else {
            SetPendingShellCmd(&link);
            std::lock_guard<std::mutex> lk(self->m_mu);
            self->m_pendingShell = text;
          }
        } else {
          self->OnTitleText(m);
        }
      }
      return 0;
    }
    case XTPWM_POPUPCONTROL_NOTIFY:
    case WM_TRAY_NOTIFY:
    case WM_SHOW_TRAY_MENU:
    case kMsgOfflineLogout:
    case kMsgOrderErrorArray:
    case WM_GOXALERT_NOTIFY:
    case kMsgOrderDialog:
    case kMsgWebLogin: {
      LRESULT r = 0;
      SessionNotifyMessage(msg, wp, lp, &r);
      return r;
    }
    case WM_COMMAND:
      if (GetSessionDiag().OnCommand(LOWORD(wp))) return 0;
      if (LOWORD(wp) == ID_APP_EXIT) {
        self->CloseAll();
        return 0;
      }
      if (LOWORD(wp) == kCmdCommStatus) {
        ShowCommStatusDialog();
        return 0;
      }
      if (self->m_commands.OnCommand(LOWORD(wp))) return 0;
      if (TradeSessionCommand(LOWORD(wp))) return 0;
      return DefWindowProcA(h, msg, wp, lp);
    case kMsgAlertSetup:
      self->m_commands.OnAlertSetup(reinterpret_cast<const CString*>(lp));
      return 0;
    case kMsgSymbolAlertNotice:
      self->ShowSymbolAlertNotices();
      return 0;
    case kMsgAlertHistory:
      self->m_commands.OnCommand(kSessionCmdAlertHistory);
      return 0;
    case kMsgOrderErrorBox:
      AppMessageBoxId(reinterpret_cast<HWND>(lp), 41302, 0);
      return 1;
    case kMsgOpenWilmPage:
      self->OpenWilmPage();
      return 1;
    case kMsgQuickTradeChanged:
    case kMsgQuickTradeRemove:
    case kMsgQuickTradeStored:
      return self->OnQuickTradeMessage(msg, wp, lp);
    case kMsgOpenQuickTrade:
      self->ShowQuickTradeDialog(reinterpret_cast<HWND>(wp));
      return 1;
    case kMsgPushText:
      return OnPushTextMessage(lp);
    case kMsgHotKey:
      self->OnHookHotKey(static_cast<int>(wp));
      return 0;
    case WM_XTP_INITCOMMANDSPOPUP:
      self->OnInitSessionPopup(reinterpret_cast<CXTPCommandBar*>(lp));
      return 0;
    case WM_XTP_CREATECONTROL:
      return self->OnCreateSessionControl(reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lp));
    case WM_XTP_AFTERCREATECONTROL:
      self->OnSessionControlCreated(reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lp));
      return 0;
    case kMsgCommandBarsNotice:
      return 0;
    case kMsgMainFrameClosed:
      if (!self->m_framesClosing.empty()) {
        auto& closing = self->m_framesClosing;
        closing.erase(std::remove_if(closing.begin(), closing.end(),
                                     [&](HWND f) {
                                       return std::find(self->m_frames.begin(), self->m_frames.end(), f) ==
                                              self->m_frames.end();
                                     }),
                      closing.end());
        if (closing.empty()) self->m_exitRequested = false;
      }
      return 1;
    case WM_CLOSE:
      self->OnClose();
      return 0;
    case WM_DESTROY:
      if (h == self->m_hWnd) self->OnDestroy();
      return 0;
    case WM_SYSCOMMAND:
      return 0;
    case WM_TIMECHANGE:
      if (h == self->m_hWnd) self->OnTimeChange();
      return 0;
    case WM_QUERYCENTERWND: {
      // The dialogs the hidden session window owns open over the main frame the user works in.
      CMainFrame* frame = self->FindActiveMainFrame();
      return reinterpret_cast<LRESULT>(frame != nullptr ? frame->GetSafeHwnd() : nullptr);
    }
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}

LRESULT CALLBACK CFrameMgr::FrameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  CFrameMgr* self = g_frameMgr;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      FillRect(dc, &rc, GetSysColorBrush(COLOR_APPWORKSPACE));
      EndPaint(h, &ps);
      if (self && !self->m_painted) {
        self->m_painted = true;
        if (self->m_onFirstPaint) self->m_onFirstPaint(h);
      }
      return 0;
    }
    case WM_DESTROY:
      if (self) self->OnFrameDestroyed(h);
      return 0;
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}
