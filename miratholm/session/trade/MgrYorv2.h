// The trade connection module: starts and stops the trade API, keeps one trade-service object
// per trade service the trade API reports, holds each service's connection state, logs a
// service in and out, and forwards the trade API's order and fill notifications (1174) to the
// windows registered with it. The login server holds the session in this program: trade logins
// are logins of the services only.
//
// Everything but InitPre and TermPos runs on the UI thread; synchronous trade requests wait in
// the request tracker's message loop.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "miratholm/session/ChangePwdDlg.h"

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxUtil/CRequestTracker.h"
#include "miratholm/session/CMgrBase.h"
#include "miratholm/session/trade/HoldingRefresh.h"
#include "miratholm/session/trade/TradeDates.h"
#include "platform/mfc/CMenu.h"

class CVornServerList;

#define WM_TRADE_NOTIFY 1174
#define WM_TRADE_PWD_DIALOG 1454
#define WM_TRADE_CA_NOTICE 1460

// One trade service: its id, display name, the trade UID of the logged-in user and its
// trade-service object of the trade API.
class CTradeSvcMorv2 {
 public:
  CTradeSvcMorv2(const CString& tsid, const CString& name) : m_strTSID(tsid), m_strName(name) {}
  ~CTradeSvcMorv2();
  CTradeSvcMorv2(const CTradeSvcMorv2&) = delete;
  CTradeSvcMorv2& operator=(const CTradeSvcMorv2&) = delete;

  const CString& GetTSID() const { return m_strTSID; }
  const CString& GetName() const { return m_strName; }
  // Assigns a non-empty value; returns the current trade UID.
  CString TradeUID(const CString& value);
  // Takes the service's object from the trade API once; FALSE when it has none.
  BOOL InitTSObject();
  ITSObject* GetTSObject() const { return m_pTS; }
  // The display name the brokerage gives (the trade-service object's information item 3), when it
  // gives one; nothing without a trade-service object.
  void RefreshName();
  // Marks the holdings of the service's accounts of that type (1, 2 or 3) to be read again and
  // told to the login server by the service's worker (HoldingRefresh.h), which starts with the
  // first refresh. FALSE without a trade-service object or for another type.
  BOOL RequestHoldingRefresh(int accountType, CHoldingRefresh::Listener listener);
  // After a login: the service's trade dates are kept by a worker of their own, with a date node
  // per account type of its accounts, and the login server hears that the service is up. FALSE
  // without a trade-service object.
  BOOL StartProcTradeData();
  // The trade dates of the login's answer go to the service's trade dates (none while the
  // service keeps no trade data); TRUE.
  BOOL HandleLoginTDate(ITSResultLogin* login);
  // At a logout: the worker ends, its records and nodes go, and the login server hears that the
  // service is down. The holdings refresh ends too: no answer read before the logout is told
  // after it (the next refresh starts a new one).
  BOOL StopProcTradeData();
  CTradeDates* GetTradeDates() const { return m_dates.get(); }
  // The trade date (YYYYMMDD) of an account type, 0 when none is known.
  int GetAccTDate(int accountType) const { return m_dates ? m_dates->GetAccTDate(accountType) : 0; }

 private:
  CString m_strTSID, m_strName, m_strTradeUID;
  ITSObject* m_pTS = nullptr;
  std::unique_ptr<CHoldingRefresh> m_holdings;
  std::unique_ptr<CTradeDates> m_dates;
};

class CMgrYorv2;

// Shares of one board lot of a Taiwan stock, as the trade module tells the trade API.
inline constexpr int kBoardLotShares = 1000;

// The change-password dialog for a trade password: the old one must be the stored trade
// password and the change goes to the trade service.
class CTradeChangePwdDlg : public CChangePwdDlg {
 public:
  CTradeChangePwdDlg(CMgrYorv2* module, int index, CWnd* pParent);

 protected:
  BOOL Change(const CString& newPassword, CString* error) override;
  // The broker's password length rule of the service.
  BOOL GetLengthLimits(int* pMin, int* pMax) const override;

 private:
  CMgrYorv2* m_pModule;
  int m_nIndex;
};

class CMgrYorv2 : public CMgrBase {
 public:
  CMgrYorv2();
  ~CMgrYorv2() override;

  // The two login-server addresses the trade API is given ("host/path"), set before InitPre.
  void SetLoginServers(const CString& primary, const CString& second) {
    m_strPrimary = primary;
    m_strSecond = second;
  }
  // The same from the login-server list: the first entry that is no backup is the primary, and
  // every other entry in turn the second (so the last of them stays).
  void SetLoginServers(const CVornServerList& list);
  CString GetPrimaryLoginServer() const { return m_strPrimary; }
  CString GetSecondLoginServer() const { return m_strSecond; }

  BOOL InitPre(BOOL* pOk) override;
  BOOL InitPos(CWnd* pParent) override;
  BOOL TermPre() override;
  BOOL TermPos() override;

  BOOL ConnectService(int i, BOOL bConnect, BOOL bSilent);
  // Told (service index, TRUE) after a connect and (index, FALSE) after a disconnect that went
  // through, before the service's accounts are cleared: the push-message module follows them.
  void SetServiceConnListener(std::function<void(int, BOOL)> fn) { m_connListener = std::move(fn); }
  // Told around a login again of a connected service: (i, TRUE) before the login, while the
  // service still holds the accounts it had; (i, FALSE) after a login that failed, which leaves
  // those accounts. A login that goes through tells the connection listener instead.
  void SetServiceReLoginListener(std::function<void(int, BOOL)> fn) { m_reLoginListener = std::move(fn); }
  // After a fill: the holdings of service i's accounts of that account type are read again and
  // told to the login server, on the service's worker thread. FALSE for an index out of range.
  BOOL RequestHoldingRefresh(int i, int accountType);
  // The same for the service of that TSID, or for every service when the TSID is empty; 0 when
  // no service has that TSID.
  int MarkHoldingsPending(LPCSTR tsid, int accountType);
  // Told on a service's worker thread after each account's holdings were read (service id,
  // account, type, list, whether the login server took it); set before the first refresh.
  using HoldingsListener =
      std::function<void(const CString& tsid, const CString& account, int type, const CString& list, BOOL ok)>;
  void SetHoldingsListener(HoldingsListener fn) { m_holdingsListener = std::move(fn); }
  int TradeConnState(int i);
  void TradeConnState(int i, int state, BOOL bForce);
  CTradeSvcMorv2* GetService(int i) const;
  // The system time changed: each trade service's worker asks for its trade dates again (only
  // the service of that TSID when one is given). The number of services woken.
  int WakeTradeDateChecks(LPCSTR tsid = nullptr);
  int GetServiceCount() const { return static_cast<int>(m_services.size()); }
  // Each service takes the brokerage's display name, which the identity store keeps under its
  // TSID.
  void RefreshServiceNames();
  ITSObject* GetServiceTSObject(int i) const;
  CTradeSvcMorv2* FindService(LPCSTR tsid) const;
  int FindServiceIndex(LPCSTR tsid) const;
  ITSObject* GetTSObjectByTSID(LPCSTR tsid) const;
  CString GetServiceTSID(int i) const;
  CString ServiceTradeUID(int i, const CString& value);
  // A popup per service (its display name): connect 1950 + k, disconnect 1975 + k. FALSE for a
  // null menu or one without a handle.
  BOOL AppendServiceMenus(CMenu* menu);
  // Only 1174 is taken; a window is registered once.
  void RegisterNotifyWnd(UINT msg, HWND wnd);
  BOOL GetServerAddress(CString& host, CString& path, int i, BOOL bFallback);
  // The brokerage's web trade for the trade-menu command: service 0's web-login path with the
  // user's trade login id and the service's first account (both URL-encoded), in the scheme the
  // frame hands to the outside browser. FALSE without the service, its configuration, an
  // account or a path.
  BOOL GetWebLoginUrl(CString& url);
  // The login's extra value of the name without its "<key>", "</key>" and "<key/>" tags; FALSE
  // when the login has none or it is empty.
  static BOOL GetExtraXmlValue(LPCSTR key, CString& value);

  BOOL DoTradeConnect(int i, BOOL bSilent);
  BOOL DoTradeDisconnect(int i, BOOL bSilent);
  // method and sessionFlag -1: from the settings.
  BOOL HandleConn(int i, CWnd* pOwner, BOOL bFirstLogin, int method, int sessionFlag);
  BOOL HandleConnResult(int i, ITSResultLogin* login, BOOL sessionFlag, CWnd* pOwner, BOOL bFirstLogin);
  // The session half of a trade login that is also the session login: the quote account's
  // rights, keys, data servers and data set, as after a login of the login server.
  BOOL ApplySessionLogin(ITSResultLogin* login, const CString& uid, CWnd* pOwner);
  // Set when a session login changed the data set of a running program (process-wide, never
  // cleared): every later session login fails until the program restarts.
  static BOOL IsRestartMarked();
  BOOL CloseTradeConnection(int i);
  BOOL SendLogoutRequest(int i);

  // Logs service i in again with the settings (method -1: the settings' trade method) while it
  // is connected, as a re-login of the same UID; the state is set 2 again on success.
  BOOL ReLoginService(LPCSTR tsid, int i, CWnd* owner, int method);
  // Logs service i in with the settings' (other) account in place of the current login: on
  // success the service's accounts, trade UID and identity entry are those of the new login and
  // a different previous UID is logged out.
  BOOL ReconnectService(LPCSTR tsid, int i, CWnd* owner, int method);
  // Another user id on a logged-in service: logs it in (an empty password asks for one,
  // AskPassword, until a login succeeds or the user cancels) or out. The service's own accounts
  // are left alone: the identity store keeps the user's.
  BOOL ConnectUID(LPCSTR tsid, LPCSTR uid, LPCSTR password, BOOL bConnect, CWnd* owner);
  BOOL HandleConnUID(LPCSTR tsid, LPCSTR uid, LPCSTR password, CWnd* owner);
  BOOL HandleDisconnUID(LPCSTR tsid, LPCSTR uid, CWnd* owner);
  // The service's trade-service object takes the accounts and certificate settings of uid and
  // uid becomes the identity entry's current user. FALSE when the entry does not list uid.
  BOOL SwitchAccountUID(LPCSTR tsid, LPCSTR uid);
  // The re-login dialog for the active service; on OK the change-password check of the new
  // account.
  BOOL LoginOtherAccount();
  // The same with the trade password dialog (11068) for the settings' user name on the active
  // service (parent: the given window, else the first main frame).
  BOOL LoginOtherAccount(CWnd* parent);

  const CString& GetErrorText() const { return m_strError; }
  void ClearErrorText() { m_strError.Empty(); }
  CString GetLastErrorText() const { return m_strError; }
  int GetLastLoginCode() const { return m_nLastLoginCode; }
  int GetLastLoginError() const { return m_nLastLoginError; }
  // An account of service i must change its password (the first such account into *pAccount).
  BOOL CheckNotifyChangePwd(int i, YorvP_ACCOUNT_INFO* pAccount);
  // The same walk for the re-login commands: with bMatchAccount only the account of *account's
  // trade id counts (any due account when account is null); with bPost 1454 is posted (lParam
  // account, which the handler frees; a copy not posted stays the caller's).
  BOOL CheckNotifyChangePwd(int i, BOOL bMatchAccount, YorvP_ACCOUNT_INFO* account, BOOL bPost);
  // The active service's first account carries a password-change alert: the user changes the
  // password now (command 6417 to the main frame) or says the alert was seen (NotifyChangePWD).
  // 0 without a service; otherwise 1.
  BOOL CheckIsNotifyModifyPassword();
  // Tells the service that the alert of account was seen ("ePwdChangAlert" with the login
  // password in the trade-service field cipher); *message the reason on failure.
  BOOL NotifyChangePWD(const YorvP_ACCOUNT_INFO* account, CString* message);

  // Changes the trade password of service i at the service (uidMode 0: the service's current
  // trade UID; otherwise uid) and keeps the service's account in step; the reason in
  // GetErrorText on failure. The current password is the settings' TradePWD.
  BOOL ChangePwd(int i, LPCSTR newPassword, LPCSTR branch, int uidMode, LPCSTR uid, int flag);
  // The first account of service i whose trade id is branch "-" uid (uid alone without a
  // branch) takes the new password.
  BOOL UpdateAccountPassword(int i, LPCSTR branch, LPCSTR uid, LPCSTR newPassword);
  // The change-password dialog for service i (forced: opened because the service demands it).
  // On OK the new password becomes the settings' TradePWD. Frees account.
  BOOL ShowChangePasswordDialog(int i, BOOL bForced, YorvP_ACCOUNT_INFO* account);

  // The certificate plug-in signs the settings' sign string and the service checks it. Releases
  // one reference of object on every path.
  BOOL SignCheck(ITSObject* object, const YorvP_CASETTINGS* settings);
  BOOL CheckTwoStageCertification(int i, LPCSTR uid, CString* message, CWnd* owner);
  // The certificate set-up after a connect: for each account type of service i (the first
  // account of each type) whether it needs a certificate and a signature; a signature posts
  // 1460 (high word 1, low word i), a certificate runs ApplyCA for the types found. SetupTypeCA
  // looks at the first account of one type only.
  BOOL SetupCA(int i);
  BOOL SetupTypeCA(int i, int type);
  // needCA: the type's settings require a certificate; needSign: and they name a signer and a
  // sign string. Releases one reference of object; TRUE when object was given.
  BOOL CheckCASetting(ITSObject* object, int type, BOOL* needCA, BOOL* needSign);
  // The certificate state of the active service's accounts of type (-1: every type), one query
  // per distinct certificate; an expired, revoked or missing one asks whether to apply for a
  // certificate now. Returns TRUE.
  BOOL ApplyCA(int type);
  // The plug-in's state of the certificate of type (-1: the first type that has settings).
  BOOL QueryCAState(int* state, int type);
  // Code 7002 only: gives the plug-in the identification text of the current user.
  BOOL SetCAIdentity(int code, const CString& text);
  // The plug-ins of service i forget their cached strings.
  void ReleaseCAPlugins(int i);

  // The answer to a Yes/No question (headless: Yes).
  virtual int Ask(CWnd* owner, const CString& text, UINT type);

  CRequestTracker& Tracker() { return m_tracker; }
  // How many times message 1460 ran the sign-check dialog.
  int GetSignCheckCount() const { return m_nSignChecks; }

 protected:
  // Runs the change-password dialog modally through the session window; its result.
  virtual int RunPwdDialog(CChangePwdDlg* dlg);
  // Runs a dialog of the module (the re-login dialog) modally through the session window.
  virtual int RunDialog(CDialog* dlg);
  // After another account's login: the change-password check of service 0's account of the
  // settings' branch and login id.
  void CheckOtherAccountPassword();
  // The login id of the settings' trade method (personal id, account, futures id or general id).
  static CString SettingsLoginId();
  // The trade-data query dialog, modally; its result.
  virtual int RunTradeDataQuery(CWnd* parent);
  // The password-change alert's answer: 1 change the password now, 2 the alert was seen.
  virtual int AskPwdAlert(const CString& alert);
  // The password of uid from the user (IDOK with *password), or IDCANCEL.
  virtual int AskPassword(CWnd* owner, const CString& uid, CString* password);
  afx_msg LRESULT OnTradeNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPwdDialog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCANotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The request cycle of every synchronous request; the result on success (counted).
  ITSResult* RunRequest(ITSRequest* request, LPCSTR prefix, UINT internalErrorId, BOOL loginTexts, int line);
  CString InternalError(UINT id, int line) const;
  // The same cycle for the certificate check, with the check's own failure texts.
  ITSResult* RunSignCheckRequest(ITSRequest* request, LPCSTR prefix);

  std::vector<std::unique_ptr<CTradeSvcMorv2>> m_services;
  CRequestTracker m_tracker;
  CString m_strError;
  int m_nLastLoginCode = 0;
  int m_nLastLoginError = 0;
  std::vector<HWND> m_notifyWnds;
  // Per service: the login method and id of its last successful login, which its logout names.
  std::map<int, std::pair<int, CString>> m_loggedInAs;
  CString m_strPrimary, m_strSecond;
  std::function<void(int, BOOL)> m_connListener;
  std::function<void(int, BOOL)> m_reLoginListener;
  HoldingsListener m_holdingsListener;
  int m_nSignChecks = 0;
};
