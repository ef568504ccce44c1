// The login-server module: the first connection module the module manager runs. It sets up the
// login library, hands it the server list and the last login's data, logs in (silently with the
// stored name and password, or through the login dialog), applies the login result to the
// session, and reacts to the login server's notices (offline, another login, changed rights,
// system commands).
#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/CMgrBase.h"

class CVornServerList;
class CAppList;
class CHttpDownloadThread;

// Login result codes the module gives meaning to beyond the library's own.
enum { LOGIN_CODE_NO_RIGHTS = 98, LOGIN_CODE_IGNORED = 999, LOGIN_CODE_UPGRADE = 17 };

class MgrVorn : public CMgrBase {
 public:
  MgrVorn();
  ~MgrVorn() override;

  // The server list the module copies into the login library (not owned).
  void SetServerList(const CVornServerList* list) { m_pServerList = list; }
  // The installed programs the login server asks about and new versions are offered to (not
  // owned; may be NULL).
  void SetAppList(CAppList* list) { m_pAppList = list; }
  // The library's questions: an installed program's "version,lang,key", its configuration
  // file's "file,time" (UTC+8, "19701231235959" when missing), and the system-message sequence.
  static BOOL OnVersionInfo(void* context, LPCSTR name, CString& out);
  static BOOL OnConfigInfo(void* context, LPCSTR name, CString& out);
  static BOOL OnSysMsgInfo(void* context, LPCSTR name, CString& out);
  // The quote-data module: connected after a login, disconnected after a failure (not owned).
  void SetQuoteModule(CMgrBase* quote) { m_pQuote = quote; }
  CMgrBase* GetQuoteModule() const { return m_pQuote; }
  // The push-message module, whose order-routing channels follow the login (Connect with -1).
  void SetMsgModule(CMgrBase* msg) { m_pMsg = msg; }
  // The order-routing module and the push module's order-routing channels, after a login that
  // names an order-routing service and at its logout.
  void ConnectOrderRouting(BOOL bConnect);

  BOOL InitPre(BOOL* pbContinue) override;
  BOOL InitPos(CWnd* pParent) override;
  BOOL TermPre() override;
  BOOL TermPos() override;
  BOOL Connect(int bConnect, int nMode) override;
  int GetConnState() override;
  // TRUE while a login step runs (a login, the logout and its question, the wait for the
  // product's other programs before an upgrade): the tray icon's clicks wait for it.
  BOOL IsBusy() const { return m_bBusy.load() || m_bWaiting.load() ? TRUE : FALSE; }
  void SetConnState(int nState) override;
  LRESULT OnDataNotify(WPARAM type, LPARAM data) override;

  BOOL HandleConn(const CString& name, const CString& password, CWnd* pNotify, const char* extra);
  int ApplyLoginResult(CWnd* pOwner, BOOL bSkip);
  // A login of the dialog is complete: the session is logged in and the program is told.
  void CompleteLogin();
  CString BuildLoginData();
  BOOL SaveAuthList(const CString& kind, const unsigned char* records, int count);
  // The help paths of the applications (id -> path) in section "HelpPath".
  void SaveHelpPaths(const std::map<std::string, std::string>& paths);
  // The quote rights of each exchange from the login's exchange authorisations (records of 412
  // bytes): real time while the record is valid and signed "RT" (or unsigned), else the previous
  // close only; exchanges without a record stay real time.
  static void ApplyQuoteRights(const unsigned char* records, int count);
  static UINT GetLoginErrorTextId(int code);
  // Whether a failed login may be tried again on another host.
  static BOOL IsRetryableCode(int code);
  CString GetLastErrorText();
  BOOL GetCurrentServer(CString& host, CString& path);
  BOOL GetServerRecord(BYTE record[522]);
  BOOL SelectServer(int n);
  BOOL RefreshServerList();
  int GetServerCount() const { return m_nServerCount; }
  const VORN_HOST_INFO* GetServers() const { return GetBlock<VORN_HOST_INFO>(); }
  int GetCurrentIndex() const { return m_nCurrentServer; }
  void SetCurrentIndex(int n) { m_nCurrentServer = n; }
  void SetDefaultHost(const CString& host) { m_strDefaultHost = host; }
  void SetSessionKey(const CString& key) { m_strSessionKey = key; }
  CString GetSessionKey() const { return m_strSessionKey; }
  // The user's exchanges with their per-exchange values ("code:value;..."), as the last
  // login gave them.
  void ApplyExchangeRights();
  CString GetExchangeRights() const { return m_strExchangeRights; }
  // The data-service (DB) server the login assigned; empty before a login gave one.
  CString GetDataServiceServer() const;
  int GetDetectTime() const { return m_nDetectTime; }
  BOOL ApplyDetectTime();
  void RefreshHtmlHost();
  BOOL SwitchServerGroup(BOOL bDefault, const char* current);
  // After a login: the login server's default server group (its HTML host taken on success),
  // and login item 27 handed to the quote-data module with the HTML host refreshed.
  BOOL SelectDefaultServerGroup() { return SwitchServerGroup(TRUE, nullptr); }
  BOOL ApplyLoginInfo() {
    const BOOL ok = ApplyDetectTime();
    RefreshHtmlHost();
    return ok;
  }
  BOOL RequestVersionCheck();
  // The version-check flag: set by RequestVersionCheck and taken (cleared) by the one answer
  // the update dialog then hears; a later answer without a new request goes unheard.
  BOOL IsVersionCheckPending() const { return m_bVersionCheck; }
  BOOL TakeVersionCheck() {
    const BOOL pending = m_bVersionCheck;
    m_bVersionCheck = FALSE;
    return pending;
  }
  // Asks the login server for the versions it offers, without the user's request (a login of
  // the dialog); the answer updates the offers only.
  BOOL VersionCheck() { return VornVersionCheck(); }
  BOOL RequestMessageCheck();
  BOOL ChangePassword(const CString& newPassword);
  // The change-password dialog for the login password in a live session; its new password
  // becomes the stored one. FALSE when another modal dialog is open.
  BOOL RunChangePasswordDialog();
  void NotifyAppInitState(int state);
  // The page-request headers of embedded pages; the quote key goes only to pages of the
  // configured HTML server's host (url empty: the headers without it).
  void BuildPageRequestHeaders(CString& out, const CString& url = CString());
  // A pending failure the login dialog shows when it opens (0: none).
  int TakePendingCode() {
    int c = m_nPendingCode;
    m_nPendingCode = 0;
    return c;
  }
  // Whether a restart was found necessary by a login's changed data set (process-wide).
  static BOOL IsRestartNeeded();

  // New system messages of the login server (item "SysMsgUpdate" of the update list) as the
  // session window's message popup: one line per message, its date and its text cut to 24 bytes.
  void DiffMessage();
  // The body line of one system message (time text YYYYMMDDhhmm..., message text).
  static CString SysMessageLine(const CString& time, const CString& text);
  // The newest entry with an address of an update item; FALSE when there is none.
  BOOL FindLatestUpdate(const CString& name, CString& version, CString& file, CString& url, CString& text);
  BOOL ConfirmSysMessage();
  // New configuration files of the login server: each one named by the update list is
  // downloaded into the data root's configuration folder, one after the other, and reported.
  void DiffConfig();
  // A name the server gives a configuration file: a plain file name (one leading backslash
  // allowed), no folder, no "..", no drive.
  static BOOL IsSafeConfigName(const std::string& name);
  // The folder configuration files go to (the data root's Config folder unless set).
  void SetConfigFolder(const std::string& folder) { m_strConfigFolder = folder; }
  std::string GetConfigFolder() const;
  BOOL IsDownloadingConfig() const { return m_pDownload != nullptr || !m_configJobs.empty(); }

  int GetUpgradeFlag();
  void SetUpgradeFlag(int v);
  // The upgrade the login server announces before any main frame opened: once the user agrees,
  // a worker waits (at most 31 passes a second apart) until this program is the last one of the
  // product attached to the login library, then closes the session window; a cleared upgrade
  // flag ends the wait. The pause between passes may be replaced (tests).
  BOOL IsWaitingForOtherApps() const { return m_bWaiting.load(); }
  void SetUpgradePause(std::function<void()> pause) { m_upgradePause = std::move(pause); }
  long GetRegistrationId() const { return m_nRegId; }
  // This program's registration with the login-server library is released (the program leaves
  // while another program of the product keeps the login server); FALSE when it holds none.
  BOOL ReleaseRegistration();

 protected:
  afx_msg LRESULT OnVornNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDownloadNotify(WPARAM wParam, LPARAM lParam);
  // The library's own windows (alert set-up and history, message history, communication status,
  // user information, password change) are the session window's to show: their commands go on
  // to it.
  afx_msg void OnLibraryWindowCommand(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT OnSystemCommand(const BYTE* record);
  void StartWaitForOtherApps();
  void WaitForOtherApps(HWND session);
  void EndWaitForOtherApps();
  void ReLogin();
  void PostSessionCommand(UINT id);
  CString LoadText(UINT id);

  const CVornServerList* m_pServerList = nullptr;
  CMgrBase* m_pQuote = nullptr;
  CMgrBase* m_pMsg = nullptr;
  CAppList* m_pAppList = nullptr;
  int m_nServerCount = 0;
  int m_nCurrentServer = 0;
  CString m_strDefaultHost;
  std::mutex m_upgradeMu;
  int m_nUpgrade = 0;
  std::thread m_upgradeThread;
  std::atomic<bool> m_bWaiting{false};
  std::atomic<bool> m_bBusy{false};
  std::function<void()> m_upgradePause;
  long m_nRegId = -1;
  std::vector<VORN_UPDATE_ITEM> m_updates;
  BOOL m_bMessageCheck = FALSE;
  BOOL m_bVersionCheck = FALSE;
  CString m_strSessionKey;
  int m_nPendingCode = 0;
  BOOL m_bLibraryUp = FALSE;
  struct ConfigJob {
    std::string url, target, item, name, time;
  };
  void StartNextConfigJob();
  std::deque<ConfigJob> m_configJobs;
  ConfigJob m_currentJob;
  std::unique_ptr<CHttpDownloadThread> m_pDownload;
  std::string m_strConfigFolder;
  CString m_strExchangeRights;
  int m_nDetectTime = 0;
};

// The module of the running program (set by the program while it runs, NULL otherwise).
MgrVorn* GetMgrVorn();
void SetMgrVorn(MgrVorn* module);
