// The session's login road in the program: the login-server module as the module manager's
// first module, the host through which the session's modules reach the session window, its
// main frames and the stock manager, the simulated peers the default installation logs in to,
// and the login that runs between the session window's set-up and the first main frame.
#pragma once
#include <string>

#include "miratholm/app/MorvMgr.h"
#include "miratholm/session/AppList.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/VornServerList.h"
#include "platform/mfc/afxwin.h"

class CFrameMgr;

// The login-server module driven through the module manager's steps.
class CVornModule : public IMorvModule {
 public:
  CVornModule();
  ~CVornModule() override;
  const char* Name() const override { return "MgrVorn"; }
  BOOL InitPre(BOOL* pContinue) override;
  BOOL InitPos(HWND parent) override;
  BOOL Term() override;
  void WorkerExit() override;
  MgrVorn& Vorn() { return m_vorn; }
  CVornServerList& ServerList() { return m_list; }

 private:
  MgrVorn m_vorn;
  CVornServerList m_list;
  CWnd m_session;  // the session window's handle, mapped for the module's parent
};

class CAppSessionHost : public ISessionHost {
 public:
  CAppSessionHost(CFrameMgr* frames, std::string edition) : m_frames(frames), m_edition(std::move(edition)) {}
  // The frame manager goes before the modules end: what they still report reaches no frame.
  void ForgetFrames() { m_frames = nullptr; }
  HWND GetSessionWnd() override;
  INT_PTR RunLoginDialog(CDialog* dialog) override;
  BOOL IsLoginDialogOpen(BOOL bringForward) override;
  CWnd* GetFirstMainFrame() override;
  HWND GetStockMgrWnd() override;
  void ShowConnState(int state, const CString& text) override;
  void ShowStatusNote(const CString& text) override;
  void ShowPopupLogout(const CString& text) override;
  // Type 4 as its pop-up; the others on every main frame's warning mark, then the banner.
  void ShowQuoteWarning(int type, int param, BOOL on) override;
  // The quote connection's messages stand in its communication log.
  void PostPopupMessage(int kind, const CString& text, int value) override;
  void GetRTOptions(int* echo, int* noDelay, CString* monitor) override {
    *echo = m_rtEcho;
    *noDelay = m_rtNoDelay;
    *monitor = m_rtMonitor;
  }
  void SetRTOptions(int echo, int noDelay, const CString& monitor) {
    m_rtEcho = echo;
    m_rtNoDelay = noDelay;
    m_rtMonitor = monitor;
  }
  int GetRTVersionOverride() override { return m_rtVersion; }
  void SetRTVersionOverride(int version) { m_rtVersion = version; }
  void ShowPopup(int kind, const CString& title, const CString& body) override;
  void ShowMessagePopup(const CString& title, const CString& text, const CString& link) override;
  void ShowSysMsgLink(const CString& address) override;
  void SetSessionConnState(int state) override { m_sessionState = state; }
  int GetSessionConnState() override { return m_sessionState; }
  void Logout(int mode) override;
  void Relogin(int mode) override;
  BOOL IsHeadless() override;
  // Nobody answers the session's boxes: a headless run, or one started for its screenshot.
  BOOL IsUnattended() override { return IsHeadless() || m_bUnattended; }
  void SetUnattended(bool bUnattended) { m_bUnattended = bUnattended; }
  CString GetEditionIdentity() override { return m_edition.c_str(); }
  BOOL HasEditionTag() override;
  int GetDisplayMode() override;
  void SetDisplayMode(int mode) override;
  void SetMessageWebUrl(const CString& url) override;
  BOOL BuildWebHeaders(const CString& url, CString* headers) override;
  int GetFirstFrameColorStyle() override;
  void OnOrderRoutingConnected() override;
  void OnOrderRoutingDisconnected() override;
  void* GetSymbolListMgr() override;
  void* GetSymbolTableMgr() override;
  BOOL SetActReportOptions(const CString& value) override;
  void UpgradeContinue(int option) override;
  void RunServerCommand22() override;
  // The update dialog goes on to the announced update's download and installation.
  void StartForcedUpdate(const CString& info) override;
  void ShowUpgradeDialog() override;
  void ShowUpgradeInfo() override;
  void BroadcastFrameAction(int action) override;
  // The first main frame's order channel takes the order (it deletes what nothing takes).
  BOOL PostOrderToFrame(COrder* order) override;
  // The login's rights are in force: the alert libraries are attached to the session and the
  // plug-ins' listeners hear of the logged-in account (of the logged-out one on Logout).
  void OnLoginApplied() override;
  void ResetQuoteAfterLogin() override;
  BOOL SwitchTradeAccount(const CString& tsid, const CString& uid) override;
  BOOL RunLoginDataRefresh(CWnd* parent) override;
  void SetQuoteRefreshMarker(int marker) override;
  // At the program's start the login runs before the main frames exist: the box waits for them,
  // so it comes over a frame that is shown and painted (RunOwedExchangeRights); a login while
  // the frames stand shows it at once.
  void ShowExchangeRights(CWnd* owner) override;
  void RunOwedExchangeRights();
  bool ExchangeRightsOwed() const { return m_bExchangeRightsOwed; }

 private:
  CFrameMgr* m_frames;
  std::string m_edition;
  int m_sessionState = 0;
  bool m_bUnattended = false;
  int m_rtEcho = 0, m_rtNoDelay = 1;
  CString m_rtMonitor;
  int m_rtVersion = -1;
  bool m_bExchangeRightsOwed = false;
};

// Settings of the installation's login ([Vorn] of gox.ini): LocalPeers=1 starts the simulated
// peers in the process; UserAuto and AutoUserPassword name the installation's automatic user.
// A password given in the clear is kept protected for the user (AutoUserPasswordProtected) from
// its first read on, the clear value removed, and the file made the user's alone (0600).
// A protected password that no longer opens (the key that protected it, kept in the user's
// configuration folder, is gone or another's) gives no password and marks passwordUnreadable:
// the login then asks for the password and says why.
struct CLoginConfig {
  int localPeers = 0;
  std::string autoUser, autoUserPassword;
  bool passwordUnreadable = false;
  void Read(const std::string& iniPath);
  // The automatic user's password the user typed once the stored one could not be read: kept
  // protected again, under the key of this configuration folder, for the next starts.
  bool StorePassword(const std::string& iniPath, const std::string& password);
};

// The note the next login dialog shows in its message box ("" none); the program sets it when
// the login cannot go on by itself for a reason the user should hear.
void SetSessionLoginNotice(const CString& text);
CString GetSessionLoginNotice();

// Starts the simulated peers on the port of the server list's first loopback host (free ports
// when it is taken); the live login server becomes the first host of the login library.
// *brokerage (when given) gets the brokerage double's address ("http://127.0.0.1:PORT"), *push
// the push server's ("127.0.0.1:PORT", also the symbol-alert server).
// market: the local quote server's options ([RT] LocalServer), which the peers' market follows.
BOOL StartLocalPeers(const CVornServerList& list, CString* brokerage = nullptr, CString* push = nullptr,
                     const std::string& market = std::string());
// When gox.ini ([Vorn] LocalPeers) asks for the simulated peers, starts building their market
// (that of [RT] LocalServer) on a thread of its own, for the StartLocalPeers that follows.
void PrepareLocalPeers(const std::string& iniPath);

// Runs the login dialog (it logs in by itself for an automatic user); TRUE when logged in.
// Afterwards the main frames get the delivered user configuration and the connection state.
BOOL RunSessionLogin(CVornModule& module, CFrameMgr& frames);
// What the login delivered (the user configuration, what the user may see) goes to the session
// window for the frames made later and to the frames that stand.
void DeliverLoginConfiguration(CFrameMgr& frames);
