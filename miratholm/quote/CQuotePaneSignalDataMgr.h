// The message column of one quote pane: for every symbol of the pane the latest alert message
// of the last minute ("hh:mm:ss label", with a colour id of the colour scheme), expiring after
// three to four periods of the pane's message timer.
//
// Three threads meet here. The signal adapter calls OnSignalCallBack and DoSunrise on the quote
// library's thread; the manager turns each signal into a job for its own worker, which builds
// the messages, expires them and resubscribes; the pane calls everything else on its window's
// thread and learns of changes through its listener, called on the worker (or the library's)
// thread: OnMessagesChanged("0") after new messages, ("1") after an expiry, OnSunriseReset after
// the start of a day. The symbol filter the pane installs runs on the worker: it must take the
// pane's own reader lock to read its stock list.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "miratholm/common/system/TaskQueue.h"
#include "miratholm/common/quotelist/CReadWriteLock.h"
#include "miratholm/quote/CSignalCallBackDataAdapter.h"
#include "platform/mfc/CString.h"

// What the manager needs of the pane's settings.
struct CQuoteSignalSettings {
  BOOL showMessageField = FALSE;          // ShowMessageField
  std::vector<CString> checkedAlertIDs;   // CheckedAlertID
  std::vector<CAlertCondition> conditions;  // AlertCondition
};

class IQuotePaneSignalListener {
 public:
  virtual ~IQuotePaneSignalListener() = default;
  virtual void OnMessagesChanged(const char* what) = 0;
  virtual void OnSunriseReset() = 0;
};

struct CQuoteMessageRec {
  int Time = 0;  // seconds since midnight
  int Date = 0;
  CString AlertID;
  CString Text;
  int ColorID = 0;
};

// Four generations of symbols: a symbol's message expires when its generation is taken.
class CExpirySlots {
 public:
  void Add(const CString& symbol);
  void TakeOldest(std::set<CString>& out);
  void Clear();

 private:
  std::mutex m_indexLock;
  std::mutex m_setLock;
  int m_index = 0;
  std::set<CString> m_sets[4];
};

class IKelvoSymbolAlertData;

class CQuotePaneSignalDataMgr : public ISignalCallBackListener, public std::enable_shared_from_this<CQuotePaneSignalDataMgr> {
 public:
  // The adapter the manager listens to (NULL: none; Init, Subscribe and Unsubscribe then fail).
  // The alert definitions of the alert service's groups colour the messages (the service of the
  // process unless one is given; without any every message has the plain colour).
  explicit CQuotePaneSignalDataMgr(CSignalCallBackDataAdapter* adapter = CSignalCallBackDataAdapter::Get());
  CQuotePaneSignalDataMgr(CSignalCallBackDataAdapter* adapter, IKelvoSymbolAlertData* alerts);
  ~CQuotePaneSignalDataMgr() override;
  CQuotePaneSignalDataMgr(const CQuotePaneSignalDataMgr&) = delete;
  CQuotePaneSignalDataMgr& operator=(const CQuotePaneSignalDataMgr&) = delete;

  // ---- Window thread ----
  BOOL Init(std::shared_ptr<IQuotePaneSignalListener> listener);
  void SetSettings(const CQuoteSignalSettings& settings);
  BOOL ApplySettings();
  void EnableMessages(BOOL on);
  void SetSymbolFilter(std::function<bool(const CString&)> filter);
  void OnTimer();
  void Refresh();
  BOOL GetMessageText(const CString& symbol, CString& text, int& colorId) const;
  BOOL GetMessageTextOnly(const CString& symbol, CString& text) const;
  BOOL HasMessage(const CString& symbol) const;
  BOOL IsDirty() const;
  void SetDirty(BOOL dirty);
  void TakeExpiredSymbols(std::set<CString>& out);
  void Shutdown();
  BOOL IsSubscribed() const { return m_bSubscribed; }

  // ---- Adapter (quote library's thread) ----
  void OnSignalCallBack(const CString& alertID, int count, std::shared_ptr<CSignalItemList> items) override;
  void DoSunrise() override;

  // Waits until the worker has run every job posted so far (tests, and a pane that must read
  // settled messages).
  void WaitIdle();
  // The local time of day in seconds; tests set their own clock.
  void SetClock(std::function<int()> clock) { m_clock = std::move(clock); }

 private:
  BOOL Subscribe(const std::vector<CString>& ids);
  BOOL Unsubscribe();
  void StopAndClear();
  void ProcessSignals(const CString& alertID, std::shared_ptr<CSignalItemList> items);
  void FilterItems(const CSignalItemList& items, CSignalItemList& out);
  CString GetAlertLabel(const CString& alertID, const CSignalItem& item);
  void FillConditionText(CString& label, int market, int value);
  void ExpireMessages();
  void Resubscribe();
  // The colour id of an alert's messages by the display class of its definition.
  int MessageColor(const CString& alertID) const;
  void LoadMarketGroups(IKelvoSymbolAlertData* alerts);
  bool ShowsMessages();

  // The worker: one thread running posted jobs in order; jobs posted while it is stopped are
  // dropped.
  void StartWorker();
  void StopWorker();
  void Post(std::function<void()> job);

  CSignalCallBackDataAdapter* m_adapter;
  std::shared_ptr<IQuotePaneSignalListener> m_listener;
  std::mutex m_listenerLock;
  std::unique_ptr<CQuoteSignalSettings> m_settings;  // guarded by m_settingsLock
  mutable CReadWriteLock m_settingsLock;
  std::vector<CString> m_subscribedIDs;  // window thread
  std::mutex m_subLock;
  std::set<CString> m_subscribedSet;
  mutable std::mutex m_msgLock;
  std::map<CString, std::shared_ptr<CQuoteMessageRec>> m_messages;
  CExpirySlots m_expiry;
  BOOL m_bSubscribed = FALSE;
  std::map<CString, int> m_conditionIDs;
  std::set<CString> m_excludedIDs;
  mutable std::mutex m_dirtyLock;
  BOOL m_bDirty = FALSE;
  std::mutex m_labelLock;
  std::map<CString, CString> m_labels;
  std::map<int, CString> m_marketNames;
  // Per alert group of the markets 1, 7, 8 and 9 in turn: its alert ids with their display class.
  std::vector<std::vector<std::pair<CString, int>>> m_marketGroups;
  std::mutex m_filterLock;
  std::function<bool(const CString&)> m_filter;
  std::mutex m_expiredLock;
  std::set<CString> m_expired;
  std::function<int()> m_clock;

  CTaskQueue m_tasks;
  std::atomic<bool> m_workerOn{false};
};
