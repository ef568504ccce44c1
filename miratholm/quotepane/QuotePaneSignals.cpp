/*
 * Hands the pane's settings, timer ticks and text lookups to a signal data manager, and brings the
 * manager's change notices back as a posted window message. The listener keeps the pane's handle
 * in an atomic, since notices and Shutdown may run on different threads. Shutdown does its work
 * once, at the latest from the destructor.
 */
#include "miratholm/quotepane/QuotePaneSignals.h"

#include <atomic>

#include "miratholm/quote/CQuotePaneSignalDataMgr.h"

// Runs on the manager's threads: only posts, and only while the pane is there.
class CQuotePaneSignals::Listener : public IQuotePaneSignalListener {
 public:
  explicit Listener(HWND pane) : m_pane(pane) {}
  void OnMessagesChanged(const char*) override { Post(); }
  void OnSunriseReset() override { Post(); }
  void Detach() { m_pane.store(nullptr); }

 private:
  void Post() {
    // The handle is loaded once into a local, so a Detach between test and post cannot turn it
    // null. Posting does not make the manager's thread wait for the pane.
    if (HWND pane = m_pane.load()) ::PostMessage(pane, WM_QUOTE_MESSAGES_CHANGED, 0, 0);
  }
  std::atomic<HWND> m_pane;
};

CQuotePaneSignals::CQuotePaneSignals(HWND pane, std::function<bool(const CString&)> filter)
    : m_mgr(std::make_shared<CQuotePaneSignalDataMgr>()), m_listener(std::make_shared<Listener>(pane)) {
  // The filter is handed over only when Init succeeds.
  if (m_mgr->Init(m_listener)) m_mgr->SetSymbolFilter(std::move(filter));
}

CQuotePaneSignals::~CQuotePaneSignals() { Shutdown(); }

void CQuotePaneSignals::SetSettings(const CQuotePaneSignalSettings& settings) {
  CQuoteSignalSettings s;
  s.showMessageField = settings.showMessageField;
  s.checkedAlertIDs = settings.checkedAlertIDs;
  for (const auto& c : settings.conditions) {
    CAlertCondition condition;
    condition.Market = c.market;
    condition.Kind = c.kind;
    condition.Enabled = c.enabled;
    condition.Params = c.params;
    condition.AlertIndex = c.alertIndex;
    s.conditions.push_back(condition);
  }
  m_mgr->SetSettings(s);
}

void CQuotePaneSignals::EnableMessages(BOOL on) { m_mgr->EnableMessages(on); }

void CQuotePaneSignals::OnTimer() { m_mgr->OnTimer(); }

void CQuotePaneSignals::Refresh() { m_mgr->Refresh(); }

BOOL CQuotePaneSignals::GetMessageText(const CString& symbol, CString& text, int& colorId) const {
  return m_mgr->GetMessageText(symbol, text, colorId);
}

void CQuotePaneSignals::Shutdown() {
  if (m_bShutdown) return;
  m_bShutdown = true;
  // Detached first, so notices raised while the manager stops find no handle and post nothing.
  m_listener->Detach();
  m_mgr->Shutdown();
}
