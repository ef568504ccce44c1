/*
 * Ties the quote, message, alert and CDrixModule proxies to the program's start and end, prepares
 * the quote manager after a login and runs the connection status dialog. Each module's InitPos
 * attaches m_session to the parent window and gives that session to its proxy; Term calls the
 * proxy's TermPre while the session is still attached and detaches it afterwards. The login
 * functions reach the quote manager through GetMgrHalp and do nothing without one. The status
 * dialog draws on a state and text kept at file level, so news that comes before it exists is not
 * lost.
 */
#include "miratholm/app/AppQuote.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpLocalServer.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/quote/CCommStatusDlg.h"
#include "miratholm/session/quote/CLoginDataRefreshDlg.h"
#include "platform/win32/profile.h"

CHalpModule::CHalpModule(std::string localServer) : m_local(std::move(localServer)) {}

// Covers a module destroyed without Term: the window goes first, while the session it was given is
// still attached.
CHalpModule::~CHalpModule() {
  if (m_halp.GetSafeHwnd() != nullptr) m_halp.DestroyWindow();
  m_session.Detach();
}

BOOL CHalpModule::InitPre(BOOL* pContinue) { return m_halp.InitPre(pContinue); }

// Can be called again: an attached session keeps its first parent, and a running local server is
// not started twice. A local server that fails to start is logged but does not fail the call; the
// result is the proxy's alone.
BOOL CHalpModule::InitPos(HWND parent) {
  if (parent == nullptr || !::IsWindow(parent)) return FALSE;
  if (m_session.GetSafeHwnd() == nullptr) m_session.Attach(parent);
  if (!m_local.empty() && !m_localUp) {
    m_localUp = HalpStartLocalServer(m_local.c_str()) != FALSE;
    if (!m_localUp) GoxMainLog()(GOXLOG_ERROR).Write("The local quote server cannot start (%s)", m_local.c_str());
  }
  m_halp.SetLanguage(GetSessionHost()->GetLanguage());
  return m_halp.InitPos(&m_session);
}

// The result is TermPre's, whatever the later steps do. The local server is stopped only if this
// module started it, and after the quote window is gone; clearing m_localUp lets a later InitPos
// start it again.
BOOL CHalpModule::Term() {
  BOOL ok = m_halp.TermPre();
  if (m_halp.GetSafeHwnd() != nullptr) m_halp.DestroyWindow();
  m_session.Detach();
  if (m_localUp) HalpStopLocalServer();
  m_localUp = false;
  return ok;
}

void CHalpModule::WorkerExit() { m_halp.TermPos(); }

// A missing key gives an empty string, with which InitPos starts no local server; a value over 255
// characters is cut to fit the buffer.
std::string ReadLocalQuoteServer(const std::string& iniPath) {
  char buf[256] = "";
  GetPrivateProfileStringA("RT", "LocalServer", "", buf, sizeof buf, iniPath.c_str());
  return buf;
}

// A detectTime of 0 or less leaves the manager's present value. The user settings must already
// hold m_strExchID, since the frequencies are paired with it.
void ApplyQuoteLoginValues(int detectTime) {
  CMgrHalp* halp = GetMgrHalp();
  if (halp == nullptr) return;
  // A login without a version names version 0.
  char version[64] = "";
  halp->SetRTVersion(VornGetUserExtraValue("", "RTVer", version, sizeof version) ? std::atoi(version) : 0);
  if (detectTime > 0) halp->SetDetectTime(detectTime);
  // The pull frequencies (login item 10) pair with the exchange rights, one per exchange.
  char freq[1024] = "";
  if (VornGetLoginInfo(10, freq, 1023)) halp->SetPullFreq(GetUserSettings().m_strExchID, freq);
}

void ApplyMessageWebUrl() {
  // The login server names the user's message page; an empty name keeps the one there is.
  char url[1024] = "";
  if (VornGetUserExtraValue("", "MsgWebUrl", url, sizeof url) && url[0]) GetMsgRecDlg().SetWebUrl(url);
}

// TRUE means that the dialog was run, not that the refresh succeeded: the result of RunModal is
// not looked at.
BOOL RefreshQuoteBaseData(CWnd* parent) {
  if (GetMgrHalp() == nullptr || GetUserSettings().m_bDataRefreshed) return FALSE;
  CLoginDataRefreshDlg dlg(parent);
  GetSessionHost()->RunModal(&dlg);
  return TRUE;
}

void StartQuoteHealthCheck() {
  CMgrHalp* halp = GetMgrHalp();
  if (halp == nullptr) return;
  halp->InitCalcTime();
  // A channel that came up before this point (inside the login dialog) counts as alive now;
  // else the check would take the login for one without an alive status after 10 s.
  int status = halp->GetLastStatus();
  // Replays the last status as a notice: with the connection alive and status 106, the record
  // carries 106 in its first bytes and zeros after. Any other status is left for the timer's
  // check. This has to follow InitCalcTime and come before the timer starts.
  if (halp->GetConnState() == HALPCONN_ALIVE && (status == 100 || status == 106 || status == 108)) {
    BYTE record[HALP_NOTIFY_SIZE] = {};
    std::memcpy(record, &status, sizeof status);
    halp->SystemStatus(record);
  }
  halp->StartCheckTimer();
  halp->ResetErrorCounts();
  halp->ResetSwitchState();
  halp->SetDataModeChanged(FALSE);
}

CMsgModule::~CMsgModule() {
  if (m_msg.GetSafeHwnd() != nullptr) m_msg.DestroyWindow();
  m_session.Detach();
}

BOOL CMsgModule::InitPos(HWND parent) {
  if (parent == nullptr || !::IsWindow(parent)) return FALSE;
  if (m_session.GetSafeHwnd() == nullptr) m_session.Attach(parent);
  return m_msg.InitPos(&m_session);
}

BOOL CMsgModule::Term() {
  BOOL ok = m_msg.TermPre();
  if (m_msg.GetSafeHwnd() != nullptr) m_msg.DestroyWindow();
  m_session.Detach();
  return ok;
}

// The proxy finishes its own work before YorvMFini ends the channels.
void CMsgModule::WorkerExit() {
  m_msg.TermPos();
  YorvMFini();  // the channels end with the program
}

BOOL CAlertModule::InitPos(HWND parent) {
  if (parent == nullptr || !::IsWindow(parent)) return FALSE;
  if (m_session.GetSafeHwnd() == nullptr) m_session.Attach(parent);
  return m_alert.InitPos(&m_session);
}

BOOL CAlertModule::Term() {
  BOOL ok = m_alert.TermPre();
  m_session.Detach();
  return ok;
}

CDrixModule::~CDrixModule() {
  if (m_drix.GetSafeHwnd() != nullptr) m_drix.DestroyWindow();
  m_session.Detach();
}

BOOL CDrixModule::InitPos(HWND parent) {
  if (parent == nullptr || !::IsWindow(parent)) return FALSE;
  if (m_session.GetSafeHwnd() == nullptr) m_session.Attach(parent);
  return m_drix.InitPos(&m_session);
}

BOOL CDrixModule::Term() {
  BOOL ok = m_drix.TermPre();
  if (m_drix.GetSafeHwnd() != nullptr) m_drix.DestroyWindow();
  m_session.Detach();
  return ok;
}

namespace {
// Outlives the dialog: holds the last state of 3, 4 or 5 and its text, starting from 5.
std::unique_ptr<CCommStatusDlg> g_commStatus;
int g_commState = 5;
CString g_commText;
}  // namespace

void ShowCommStatusDialog() {
  if (!g_commStatus) {
    // The dialog hears the login server's notices (the end of a group switch) through the stock
    // manager.
    CCommStatusDlg::SetNotifyRegistrar([](HWND h, bool on) {
      if (CStockMgr* stocks = CStockMgr::Get()) on ? stocks->AddNotifyWnd(h) : stocks->RemoveNotifyWnd(h);
    });
    CCommStatusDlg::SetTradeServerSource([](CString& host, CString& path) {
      auto* app = dynamic_cast<CgoxApp*>(AfxGetApp());
      if (!HasEditionTag() || app == nullptr || app->TradeModule() == nullptr) return FALSE;
      app->TradeModule()->Yorv().GetServerAddress(host, path, 0, TRUE);
      return TRUE;
    });
    g_commStatus = std::make_unique<CCommStatusDlg>();
    g_commStatus->SetConnState(g_commState, g_commText);
  }
  // The object can be there without a window, so the window is made again on the same object. If
  // that fails, the object is dropped and the next call starts afresh.
  if (!g_commStatus->GetSafeHwnd()) {
    if (!g_commStatus->CreateModeless(nullptr)) {
      g_commStatus.reset();
      return;
    }
    // Made afresh it opens centred on the frame the user works in, not at the screen's corner.
    CFrameMgr* frames = GetFrameMgr();
    if (CMainFrame* frame = frames ? frames->FindActiveMainFrame() : nullptr) g_commStatus->CenterWindow(frame);
  }
  // A reused dialog may last have been given a state that is not kept; this puts the kept one
  // back.
  g_commStatus->SetConnState(g_commState, g_commText);
  g_commStatus->ShowWindow(SW_SHOW);
}

// State 4 is both kept and passed on; state 1 reaches only a dialog that exists now, and the next
// ShowCommStatusDialog replaces it with the kept state.
void NotifyCommStatus(int state, const CString& text) {
  if (state == 3 || state == 4 || state == 5) {
    g_commState = state;
    g_commText = text;
  }
  if (g_commStatus) g_commStatus->SetConnState(state, text);
}

// The window is destroyed before its object is freed. The kept state stays for the next dialog.
void CloseCommStatusDialog() {
  if (g_commStatus && g_commStatus->GetSafeHwnd()) g_commStatus->DestroyWindow();
  g_commStatus.reset();
}
