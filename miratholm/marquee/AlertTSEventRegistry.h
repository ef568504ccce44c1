// The process's listeners to the quote library's big-trade alerts: the time-and-sales marquees.
// The registry takes the library's alerts while it has a listener (from the first one added to
// the last one removed) and hands each to every listener on the library's own thread.
#pragma once
#include <atomic>
#include <mutex>
#include <set>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/marquee/TimeSalesMarquee.h"

class CAlertTSEventRegistry {
 public:
  static CAlertTSEventRegistry& Get();

  // A listener already there stays once.
  void AddListener(IAlertTSListener* pListener);
  // After it returns the listener is not called again (a listener must not remove itself).
  void RemoveListener(IAlertTSListener* pListener);
  int GetListenerCount() const;
  // Whether the registry takes the library's alerts now.
  BOOL IsSubscribed() const;

  // A record of the library as the listeners get it.
  static CAlertTSEvent EventOfRecord(const HalpAlertTSRecord& record);

 private:
  CAlertTSEventRegistry() = default;
  static void OnRecord(const HalpAlertTSRecord* pRecord);

  std::mutex m_registration;  // one change of the subscription at a time; never taken by a dispatch
  mutable std::mutex m_mutex;  // the listeners; held while they are called
  // Each listener once; records reach them in the order of their addresses.
  std::set<IAlertTSListener*> m_listeners;
  std::atomic<bool> m_bSubscribed{false};
};
