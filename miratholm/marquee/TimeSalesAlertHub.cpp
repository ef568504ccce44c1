#include "miratholm/marquee/TimeSalesAlertHub.h"

#include "clientlibs/HalpProxy/HalpProxy.h"

namespace {

// The library's callback: a null record delivers nothing.
void OnAlertRecord(const HalpAlertTSRecord* pRecord) {
  if (pRecord == nullptr) return;
  CTimeSalesAlertHub::Instance().Dispatch(pRecord);
}

}  // namespace

CTimeSalesAlertHub& CTimeSalesAlertHub::Instance() {
  static CTimeSalesAlertHub hub;
  return hub;
}

void CTimeSalesAlertHub::Dispatch(const void* record) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (ITSAlertListener* listener : m_listeners) listener->OnTSAlert(record);
}

void CTimeSalesAlertHub::AddListener(ITSAlertListener* pListener) {
  if (pListener == nullptr) return;
  std::lock_guard<std::mutex> reg(m_registration);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_listeners.insert(pListener).second) return;
    if (m_listeners.size() > 1) return;
  }
  // Outside the listeners' lock: the library may be dispatching to them.
  m_bSubscribed = HalpAddAlertTSEvent(&OnAlertRecord) != FALSE;
}

void CTimeSalesAlertHub::RemoveListener(ITSAlertListener* pListener) {
  if (pListener == nullptr) return;
  std::lock_guard<std::mutex> reg(m_registration);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(pListener);
    if (!m_listeners.empty()) return;
  }
  // Outside the listeners' lock: the library waits for a dispatch that may be waiting for it.
  HalpRemoveAlertTSEvent(&OnAlertRecord);
  m_bSubscribed = false;
}

int CTimeSalesAlertHub::GetListenerCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(m_listeners.size());
}

BOOL CTimeSalesAlertHub::IsSubscribed() const { return m_bSubscribed ? TRUE : FALSE; }
