/*
 * Turns each alert record of the quote library into an event and calls the registered listeners
 * with it. A record enters through the static OnRecord, is copied by EventOfRecord and goes to the
 * listeners while m_mutex is held. AddListener and RemoveListener take m_registration first and
 * m_mutex second, and call the library with only m_registration held.
 */
#include "miratholm/marquee/AlertTSEventRegistry.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/HalpProxy/HalpProxy.h"

CAlertTSEventRegistry& CAlertTSEventRegistry::Get() {
  static CAlertTSEventRegistry registry;
  return registry;
}

CAlertTSEvent CAlertTSEventRegistry::EventOfRecord(const HalpAlertTSRecord& record) {
  CAlertTSEvent ev;
  ev.exchangeId = record.nExchID;
  // The copy takes the whole of szCode, and this check at compile time keeps at least one byte of
  // code beyond it.
  static_assert(sizeof ev.code > sizeof record.szCode);
  std::memcpy(ev.code, record.szCode, sizeof record.szCode);
  ev.reference = record.nReference;
  ev.price = record.nPrice;
  ev.altPrice = record.nAltPrice;
  ev.limitUp = record.nLimitUp;
  ev.limitDown = record.nLimitDown;
  ev.time = record.nTime;
  return ev;
}

void CAlertTSEventRegistry::OnRecord(const HalpAlertTSRecord* pRecord) {
  if (pRecord == nullptr) return;
  const CAlertTSEvent ev = EventOfRecord(*pRecord);
  CAlertTSEventRegistry& self = Get();
  std::lock_guard<std::mutex> lock(self.m_mutex);
  for (IAlertTSListener* listener : self.m_listeners) listener->OnAlertTSEvent(&ev);
}

void CAlertTSEventRegistry::AddListener(IAlertTSListener* pListener) {
  if (pListener == nullptr) return;
  std::lock_guard<std::mutex> reg(m_registration);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_listeners.insert(pListener).second) return;
    // Only the insertion that takes the set from empty to one listener goes on to register the
    // callback; a second listener shares it.
    if (m_listeners.size() > 1) return;
  }
  m_bSubscribed = HalpAddAlertTSEvent(&CAlertTSEventRegistry::OnRecord) != FALSE;
}

void CAlertTSEventRegistry::RemoveListener(IAlertTSListener* pListener) {
  if (pListener == nullptr) return;
  std::lock_guard<std::mutex> reg(m_registration);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(pListener);
    // An empty set unregisters the callback, also when the listener was never added.
    if (!m_listeners.empty()) return;
  }
  // Outside the listeners' lock: the library waits for a dispatch that may be waiting for it.
  HalpRemoveAlertTSEvent(&CAlertTSEventRegistry::OnRecord);
  m_bSubscribed = false;
}

int CAlertTSEventRegistry::GetListenerCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(m_listeners.size());
}

BOOL CAlertTSEventRegistry::IsSubscribed() const { return m_bSubscribed ? TRUE : FALSE; }
