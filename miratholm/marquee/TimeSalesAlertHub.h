// The process's one fan-out of the quote library's big-trade (time-and-sales) alerts: windows
// register a listener, the hub holds the library's callback while at least one listener is
// registered (from the first added to the last removed), and hands every alert record, untouched,
// to every listener in the order of their addresses, on the library's own thread.
#pragma once
#include <atomic>
#include <mutex>
#include <set>

#include "platform/win32/wintypes.h"

// What hears the alerts. The record is the quote library's (a HalpAlertTSRecord), valid during
// the call only; a listener copies what it needs and hands it to its window, and never adds or
// removes listeners from inside the call.
class ITSAlertListener {
 public:
  virtual ~ITSAlertListener() = default;
  virtual void OnTSAlert(const void* record) = 0;
};

class CTimeSalesAlertHub {
 public:
  // Made at the first call, gone at process exit.
  static CTimeSalesAlertHub& Instance();

  // A listener already there stays once; null is ignored.
  void AddListener(ITSAlertListener* pListener);
  // After it returns the listener is not called again; with none left the callback goes, also
  // when the listener was never added. Null is ignored.
  void RemoveListener(ITSAlertListener* pListener);
  // Every registered listener hears the record, under the hub's lock.
  void Dispatch(const void* record);

  int GetListenerCount() const;
  // Whether the hub holds the library's callback now.
  BOOL IsSubscribed() const;

 private:
  CTimeSalesAlertHub() = default;

  std::mutex m_registration;  // one change of the subscription at a time; never taken by a dispatch
  mutable std::mutex m_mutex;  // the listeners; held while they are called
  std::set<ITSAlertListener*> m_listeners;
  std::atomic<bool> m_bSubscribed{false};
};
