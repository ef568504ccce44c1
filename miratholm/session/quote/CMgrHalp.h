// The quote-data connection module: it starts the quote library's session side, opens and
// closes the real-time (RT) and database (DB) channels to the quote server, registers the
// exchanges the user receives, watches the RT channel's health and moves it to another server
// group or data mode when it fails, carries out the quote server's RT messages (forced logout,
// relogin, server-group change) and relays every data notification (0x464) to the stock manager.
//
// Everything runs on the UI thread apart from InitPre and TermPos (the module manager's worker)
// and the message-event callback (the quote library's thread), which only copies and posts.
#pragma once
#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertItem.h"

#include "miratholm/common/system/TaskQueue.h"
#include "miratholm/common/system/QuoteMessageRelay.h"
#include "miratholm/session/CMgrBase.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CStringList.h"

#define WM_HALP_STRATEGY_EVENT 0x467  // a strategy-store message event: wParam its block, lParam its length
#define WM_HALP_RTMESSAGE 0x479  // an RT message: wParam the relay's block, lParam its length
#define WM_HALP_STRATEGY_TEXT 0x478   // a strategy-store text: wParam a new CString*, lParam 3
#define WM_HALP_SYMBOL_ALERT 0x47A    // a symbol-alert record waits in the queue: wParam its kind
#define WM_HALP_MARKET_NOTICE 0x47B   // a strategy-store market notice: wParam its market type

// Connection states of the module.
enum : int { HALPCONN_ALIVE = 3, HALPCONN_CONNECTING = 4, HALPCONN_DOWN = 5 };

class CMgrHalp : public CMgrBase, public IQuoteMessageSink {
 public:
  CMgrHalp();
  ~CMgrHalp() override;

  BOOL InitPre(BOOL* pContinue) override;
  BOOL InitPos(CWnd* pParent) override;
  BOOL TermPre() override;
  BOOL TermPos() override;
  // nState non-zero connects, 0 disconnects; nWhich: 1 RT, 2 DB, 3 both.
  BOOL Connect(int nState, int nWhich) override;
  int GetConnState() override { return m_nConnState; }
  void SetConnState(int nState) override { m_nConnState = nState; }
  LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam) override;

  void SetRTAlive(BOOL bAlive) { m_nRTAlive = bAlive ? 1 : 0; }
  BOOL IsRTAlive() const { return m_nRTAlive != 0; }
  void SetRTVersion(int n) { m_nRTVersion = n; }
  void SetDetectTime(int n) { m_nDetectTime = n; }
  void SetLanguage(const char* lang);
  const CString& GetLanguage() const { return m_strLanguage; }
  // The status of the quote library's last system notice (0 none).
  int GetLastStatus() const { return m_nLastStatus; }

  // Exchanges: on registers the user's push exchanges and releases the others; off releases all.
  void RegisterExchanges(BOOL bOn);
  const CStringArray& GetExchangeSlots() const { return m_exchSlots; }
  BOOL SetPullFreq(const char* exchanges, const char* frequencies);
  // The default exchange list of DefExch.xml in the folder ("1,2,...,9" when it is missing).
  static CString LoadDefExch(const CString& folder);
  // The list of the program folder's DefExch.xml.
  CString LoadDefExch() const;
  // The manual data-refresh dialog (command 1932).
  LRESULT OpenDataRefreshDialog(CWnd* pOwner);

  // ---- Health, server groups and data modes ----
  void SystemStatus(const BYTE* record);
  void InitCalcTime();
  void ResetErrorCounts();
  void ResetSwitchState();
  // The refresh marker the login dialogs set (0) before they connect the quote channels.
  void SetRefreshMarker(int nMarker) { m_nRefreshMarker = nMarker; }
  int GetRefreshMarker() const { return m_nRefreshMarker; }
  void SetDataModeChanged(BOOL b) { m_bDataModeChanged = b ? 1 : 0; }
  BOOL IsDataModeChanged() const { return m_bDataModeChanged; }
  void StartCheckTimer();
  void StopCheckTimer();
  int GetCheckTimerCount() const { return m_nCheckTimerCount; }
  BOOL HandleChangeServerGroup(BOOL bToDefault, const char* group);
  BOOL HandleChangeServerGroupOrChangeDataMode();
  BOOL HandleChangeDataMode(int nMode);
  BOOL IsNeedChangeServerGroup();
  int GetDataMode() const { return m_nDataMode; }
  int GetRetryCount() const { return m_nRetryCount; }
  // Timer 3's step (once a second while the check runs).
  void OnCheckTimer();
  // The clock of the health records (seconds since 1970); tests give their own.
  void SetClock(std::function<double()> clock) { m_clock = std::move(clock); }

  // ---- RT messages and relogin ----
  LRESULT OnRTMessage(WPARAM wParam, LPARAM lParam);
  void ScheduleRelogin(const CString& date, const CString& time);
  UINT_PTR GetReloginTimer() const { return m_nReloginTimer; }
  // RT messages read so far (whatever became of them).
  int GetRTMessageCount() const { return m_nRTMessages; }
  // Instance messages accepted so far, and the last one's title and text.
  int GetInstanceMessageCount() const { return m_nInstanceMessages; }
  const CString& GetLastInstanceText() const { return m_strLastInstanceText; }
  UINT_PTR GetForceLogoutTimer() const { return m_nForceLogoutTimer; }
  // Timers 1 (relogin), 2 (forced logout) and 3 (check).
  afx_msg void OnTimer(UINT_PTR nIDEvent);

  // A message event copied by the relay (the quote library's thread): RT messages go to the
  // module's window; strategy-store (1) and symbol-alert (2) events to the module's worker,
  // which reads them and posts what the symbol-alert data service is to hear.
  int OnQuoteMessage(int nType, void* pBlock, int nSize) override;
  int OnStrategyEvent(void* pBlock, int nSize);
  int OnSymbolAlertEvent(void* pBlock, int nSize);
  // The worker's tasks (also run directly by tests): a strategy-store message event (a
  // 3-digit type, a 4-byte length n, n bytes of header, a NUL-ended UTF-8 text) and a
  // symbol-alert event (a 2-digit kind, a 36-character record id, the record).
  void ReadStrategyEvent(const BYTE* pBlock, int nSize);
  void ReadSymbolAlertEvent(const BYTE* pBlock, int nSize);
  // The symbol-alert relay on the UI thread.
  LRESULT OnStrategyText(WPARAM wParam, LPARAM lParam);
  LRESULT OnSymbolAlert(WPARAM wParam, LPARAM lParam);
  LRESULT OnMarketNotice(WPARAM wParam, LPARAM lParam);
  // Texts and records handed to the symbol-alert data service so far, and market notices.
  int GetStrategyTextCount() const { return m_nStrategyTexts; }
  int GetSymbolAlertCount() const { return m_nSymbolAlerts; }
  int GetMarketNoticeCount() const { return m_nMarketNotices; }

 protected:
  DECLARE_MESSAGE_MAP()
  afx_msg LRESULT OnDataNotifyMsg(WPARAM wParam, LPARAM lParam);
  // A strategy-store event posted to the window: the block (freed with FreeQuoteMessageBlock)
  // goes to the worker as one from the quote library does.
  afx_msg LRESULT OnStrategyEventMsg(WPARAM wParam, LPARAM lParam);

 private:
  struct ErrorRecord {
    double begin = 0, end = 0;
    int count = 0;
  };
  double Now() const { return m_clock(); }
  ErrorRecord* Record(int code);
  void UpdateError(int code);
  void SetAllTimes(double t);
  void SwitchNow();
  BOOL Rule(const char* name, const int* alive, int nAlive, const int* errors);
  CString LoginTime() const;
  void ReconnectAll();
  CString LoadText(UINT id) const;
  void ShowConnState(int state);
  // A channel that cannot connect is said once (status bar and log) until one connects again;
  // never in a message box, which a retry would stack at every start.
  void TellConnectFailure(UINT textId);
  BOOL m_bToldConnectFailure = FALSE;

  CStringArray m_exchSlots;
  CStringList m_handledMessages;
  int m_nRefreshMarker = 0;
  int m_nRTAlive = 0;
  int m_nRTVersion = 0;
  int m_nDetectTime = 30;
  int m_nConnState = HALPCONN_DOWN;
  UINT_PTR m_nReloginTimer = 0;
  UINT_PTR m_nForceLogoutTimer = 0;
  CString m_strForceLogoutText;
  CString m_strLanguage;
  int m_nLastStatus = 0;

  // Health records.
  ErrorRecord m_err101, m_err102, m_err103, m_err107, m_err109;
  double m_t100 = 0, m_t106 = 0, m_t108 = 0;
  double m_tCalcStart = 0;
  int m_nRetryCount = 0;
  int m_nCycleIndex = 0;
  int m_nDataMode = 0;
  int m_nCheckTimerCount = 0;
  std::vector<int> m_cycle{0, 2};
  BYTE m_bSwitching = 0;
  BYTE m_bLoginCheckFired = 0;
  BYTE m_bDataModeChanged = 0;
  std::vector<double> m_first100, m_first106, m_first108;
  int m_nInstanceMessages = 0;
  int m_nRTMessages = 0;
  CString m_strLastInstanceText;

  std::function<double()> m_clock;

  // The worker of the message events, started with the first one.
  void PostTask(std::function<void()> task);
  void StopWorker();
  CTaskQueue m_tasks;
  // Symbol-alert records between the worker and the UI thread.
  std::mutex m_recordMu;
  std::deque<AlertItemPtr> m_records;
  int m_nStrategyTexts = 0, m_nSymbolAlerts = 0, m_nMarketNotices = 0;
};

// The program's quote-data module (NULL before it exists).
CMgrHalp* GetMgrHalp();
