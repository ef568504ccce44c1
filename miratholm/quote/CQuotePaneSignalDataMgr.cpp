/*
 * Keeps the latest alert message of each symbol for a quote pane, from the adapter's callback to
 * the text and colour the pane reads. OnSignalCallBack only queues a job; the worker filters the
 * items by subscription, user conditions and symbol filter, stores the survivors and tells the
 * listener. OnTimer queues the job that removes old messages through a ring of four symbol sets.
 * Settings, messages, labels, subscriptions and listener each have their own lock, since the
 * worker and the callers share them. Init must come before signals can arrive, and a change of
 * settings drops everything and subscribes afresh.
 */
#include "miratholm/quote/CQuotePaneSignalDataMgr.h"

#include <algorithm>
#include <ctime>
#include <iterator>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/goxStock/CStaticKey.h"

namespace {

// Seconds since local midnight, the unit the signal items' times are compared in: 09:30:05 gives 9
// * 3600 + 30 * 60 + 5 = 34205.
int LocalSecondsOfDay() {
  time_t now = time(nullptr);
  struct tm lt = {};
  localtime_r(&now, &lt);
  return lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec;
}

// The greatest age a signal may have on arrival. How long a stored message then stays is decided
// by the expiry slots and the timer, not by this number.
constexpr int kMessageLifeSeconds = 60;
// The colour of a message whose alert belongs to no market group.
constexpr int kDefaultMessageColor = 27;

}  // namespace

// ---- CExpirySlots --------------------------------------------------------------------------------

void CExpirySlots::Add(const CString& symbol) {
  // New symbols go into the slot just behind the index, the last one TakeOldest will reach. With
  // index 0 that is slot 3, taken by the fourth call from now, so a message lasts more than three
  // timer ticks and at most four.
  int index;
  {
    std::lock_guard<std::mutex> lk(m_indexLock);
    index = m_index;
  }
  int previous = (index + 3) % 4;
  std::lock_guard<std::mutex> lk(m_setLock);
  // A symbol may be in one slot only. Left in an older slot, a refreshed message would be removed
  // on its predecessor's schedule.
  for (int i = 0; i < 4; i++)
    if (i != previous) m_sets[i].erase(symbol);
  m_sets[previous].insert(symbol);
}

void CExpirySlots::TakeOldest(std::set<CString>& out) {
  out.clear();
  int index;
  {
    std::lock_guard<std::mutex> lk(m_indexLock);
    index = m_index;
    // Advancing the index makes the slot just emptied the newest one, ready for the next Add.
    m_index = (m_index + 1) % 4;
  }
  std::lock_guard<std::mutex> lk(m_setLock);
  out.swap(m_sets[index]);
}

void CExpirySlots::Clear() {
  // Add and TakeOldest release the index lock before taking the set lock, so holding both here, in
  // this order, cannot deadlock with them.
  std::lock_guard<std::mutex> li(m_indexLock);
  std::lock_guard<std::mutex> ls(m_setLock);
  for (auto& s : m_sets) s.clear();
  m_index = 0;
}

// ---- Life ----------------------------------------------------------------------------------------

CQuotePaneSignalDataMgr::CQuotePaneSignalDataMgr(CSignalCallBackDataAdapter* adapter)
    : CQuotePaneSignalDataMgr(adapter, GetIKelvoSymbolAlertData()) {}

CQuotePaneSignalDataMgr::CQuotePaneSignalDataMgr(CSignalCallBackDataAdapter* adapter, IKelvoSymbolAlertData* alerts)
    : m_adapter(adapter), m_clock(LocalSecondsOfDay) {
  LoadMarketGroups(alerts);
  // Only the keys matter here: signals of these alerts must exceed a threshold from the user's
  // conditions, and their labels may carry that threshold.
  m_conditionIDs = {{"AL000134.TW", 0}, {"AL000057.HK", 0}, {"AL000064.SH", 0}};
  for (const char* id : {"AL000146.TW", "AL000147.TW", "AL000148.TW", "AL000149.TW", "AL000150.TW", "AL000151.TW",
                         "AL000152.TW"})
    m_excludedIDs.insert(id);
  const int ids[] = {47337, 47338, 47339};
  CString names[3];
  for (int i = 0; i < 3; i++)
    if (!names[i].LoadString(static_cast<UINT>(ids[i]))) names[i].Empty();
  // Markets 8 and 9 share the third name.
  m_marketNames = {{1, names[0]}, {7, names[1]}, {8, names[2]}, {9, names[2]}};
}

void CQuotePaneSignalDataMgr::LoadMarketGroups(IKelvoSymbolAlertData* alerts) {
  if (!alerts) return;
  // The alert groups of type 12 are those of the markets 1, 7, 8 and 9, in that order.
  static const int kMarkets[] = {1, 7, 8, 9};
  // The smaller count wins, so neither list is read past its end: two groups load markets 1 and 7
  // only.
  const size_t groups = std::min<size_t>(alerts->GetAlertGroups(12).size(), std::size(kMarkets));
  for (size_t i = 0; i < groups; ++i) {
    std::vector<std::pair<CString, int>> group;
    for (const KelvoAlertDef& def : alerts->GetAlertDefs(kMarkets[i])) group.emplace_back(def.id, def.displayClass);
    m_marketGroups.push_back(std::move(group));
  }
}

int CQuotePaneSignalDataMgr::MessageColor(const CString& alertID) const {
  // The first definition of a group that names the alert; a later group's replaces an earlier's.
  int side = -1;
  bool found = false;
  for (const auto& group : m_marketGroups)
    for (const auto& [id, displayClass] : group)
      if (id == alertID) {
        side = displayClass;
        found = true;
        // Leaves this group only; the search goes on, which lets a later group override the
        // result.
        break;
      }
  if (!found || side == 2) return kDefaultMessageColor;
  return side == 0 ? 28 : side == 1 ? 29 : 20;
}

CQuotePaneSignalDataMgr::~CQuotePaneSignalDataMgr() {
  // Leaving the adapter comes first because a signal arriving after StopWorker would start the
  // worker again.
  if (m_adapter) m_adapter->RemoveListener(this);
  StopWorker();
}

BOOL CQuotePaneSignalDataMgr::Init(std::shared_ptr<IQuotePaneSignalListener> listener) {
  {
    std::lock_guard<std::mutex> lk(m_listenerLock);
    // Stored before the adapter is joined, so the first callback already finds its listener. It is
    // kept even when there is no adapter and FALSE is returned.
    m_listener = std::move(listener);
  }
  if (!m_adapter) return FALSE;
  m_adapter->AddListener(this);
  return TRUE;
}

void CQuotePaneSignalDataMgr::Shutdown() {
  if (m_adapter) m_adapter->RemoveListener(this);
  Unsubscribe();
  StopAndClear();
  std::lock_guard<std::mutex> lk(m_listenerLock);
  m_listener.reset();
}

// ---- Settings and subscriptions ------------------------------------------------------------------

void CQuotePaneSignalDataMgr::SetSettings(const CQuoteSignalSettings& settings) {
  m_settingsLock.LockExclusive();
  m_settings = std::make_unique<CQuoteSignalSettings>(settings);
  // Released before ApplySettings, which takes the same lock itself.
  m_settingsLock.UnlockExclusive();
  ApplySettings();
}

bool CQuotePaneSignalDataMgr::ShowsMessages() {
  m_settingsLock.LockShared();
  bool on = m_settings && m_settings->showMessageField;
  m_settingsLock.UnlockShared();
  return on;
}

BOOL CQuotePaneSignalDataMgr::ApplySettings() {
  // The order matters: Subscribe does nothing while a subscription stands, and StopAndClear
  // empties the set of subscribed alerts that Subscribe then fills. The result is FALSE only when
  // no settings were ever given.
  Unsubscribe();
  StopAndClear();
  std::vector<CString> ids;
  m_settingsLock.LockShared();
  bool have = m_settings != nullptr;
  bool on = have && m_settings->showMessageField;
  if (on) ids = m_settings->checkedAlertIDs;
  m_settingsLock.UnlockShared();
  if (!have) return FALSE;
  if (on) Subscribe(ids);
  return TRUE;
}

void CQuotePaneSignalDataMgr::EnableMessages(BOOL on) {
  std::vector<CString> ids;
  m_settingsLock.LockShared();
  bool shows = m_settings && m_settings->showMessageField;
  if (shows) ids = m_settings->checkedAlertIDs;
  m_settingsLock.UnlockShared();
  if (!shows) return;
  if (on) {
    Subscribe(ids);
  } else {
    Unsubscribe();
    StopAndClear();
  }
}

BOOL CQuotePaneSignalDataMgr::Subscribe(const std::vector<CString>& ids) {
  // An existing subscription is left as it is, so a changed list takes effect only after
  // Unsubscribe.
  if (m_bSubscribed || ids.empty()) return TRUE;
  if (!m_adapter) return FALSE;
  m_subscribedIDs = ids;
  {
    std::lock_guard<std::mutex> lk(m_subLock);
    // Filled before the adapter is asked, because ProcessSignals drops alerts that are not in this
    // set and the first signals could otherwise be lost.
    m_subscribedSet = std::set<CString>(ids.begin(), ids.end());
  }
  m_adapter->Subscribe(ids, "");
  m_bSubscribed = TRUE;
  return TRUE;
}

BOOL CQuotePaneSignalDataMgr::Unsubscribe() {
  if (!m_bSubscribed || m_subscribedIDs.empty()) return TRUE;
  if (!m_adapter) return FALSE;
  m_adapter->Unsubscribe(m_subscribedIDs);
  m_bSubscribed = FALSE;
  return TRUE;
}

void CQuotePaneSignalDataMgr::StopAndClear() {
  // Stopped before the data is cleared, so that queued jobs do not fill it again.
  StopWorker();
  m_expiry.Clear();
  {
    std::lock_guard<std::mutex> lk(m_subLock);
    m_subscribedSet.clear();
  }
  {
    std::lock_guard<std::mutex> lk(m_msgLock);
    m_messages.clear();
  }
  std::lock_guard<std::mutex> lk(m_labelLock);
  // Labels can contain thresholds from the settings, so they must be rebuilt when those change.
  m_labels.clear();
}

void CQuotePaneSignalDataMgr::SetSymbolFilter(std::function<bool(const CString&)> filter) {
  // ProcessSignals calls the filter with this lock and the message lock held, so a filter must not
  // call the message readers or this setter.
  std::lock_guard<std::mutex> lk(m_filterLock);
  m_filter = std::move(filter);
}

void CQuotePaneSignalDataMgr::OnTimer() {
  Post([this] { ExpireMessages(); });
}

void CQuotePaneSignalDataMgr::Refresh() {
  // Drops waiting jobs, unprocessed signals included. The worker is started before posting because
  // Post discards jobs while it is off.
  m_tasks.Clear();
  StartWorker();
  Post([this] { Resubscribe(); });
}

// ---- Readers -------------------------------------------------------------------------------------

BOOL CQuotePaneSignalDataMgr::GetMessageText(const CString& symbol, CString& text, int& colorId) const {
  std::lock_guard<std::mutex> lk(m_msgLock);
  // Without a message, text and colorId keep the caller's values.
  auto it = m_messages.find(symbol);
  if (it == m_messages.end()) return FALSE;
  text = it->second->Text;
  colorId = it->second->ColorID;
  return TRUE;
}

BOOL CQuotePaneSignalDataMgr::GetMessageTextOnly(const CString& symbol, CString& text) const {
  int color = 0;
  return GetMessageText(symbol, text, color);
}

BOOL CQuotePaneSignalDataMgr::HasMessage(const CString& symbol) const {
  std::lock_guard<std::mutex> lk(m_msgLock);
  return m_messages.count(symbol) ? TRUE : FALSE;
}

BOOL CQuotePaneSignalDataMgr::IsDirty() const {
  std::lock_guard<std::mutex> lk(m_dirtyLock);
  return m_bDirty;
}

void CQuotePaneSignalDataMgr::SetDirty(BOOL dirty) {
  std::lock_guard<std::mutex> lk(m_dirtyLock);
  m_bDirty = dirty;
}

void CQuotePaneSignalDataMgr::TakeExpiredSymbols(std::set<CString>& out) {
  out.clear();
  std::lock_guard<std::mutex> lk(m_expiredLock);
  out.swap(m_expired);
}

// ---- Adapter -------------------------------------------------------------------------------------

void CQuotePaneSignalDataMgr::OnSignalCallBack(const CString& alertID, int count,
                                               std::shared_ptr<CSignalItemList> items) {
  if (count <= 0 || !items || items->empty() || m_excludedIDs.count(alertID)) return;
  StartWorker();
  // The job holds its own share of the list, which keeps the items alive until the worker reaches
  // them.
  Post([this, alertID, items] { ProcessSignals(alertID, items); });
}

void CQuotePaneSignalDataMgr::DoSunrise() {
  if (!ShowsMessages()) return;
  // Subscriptions and labels stay, so new signals are shown again without subscribing anew.
  m_expiry.Clear();
  {
    std::lock_guard<std::mutex> lk(m_msgLock);
    m_messages.clear();
  }
  std::lock_guard<std::mutex> lk(m_listenerLock);
  if (m_listener) m_listener->OnSunriseReset();
}

// ---- Worker jobs ---------------------------------------------------------------------------------

void CQuotePaneSignalDataMgr::FilterItems(const CSignalItemList& items, CSignalItemList& out) {
  out.clear();
  std::vector<CAlertCondition> conditions;
  m_settingsLock.LockShared();
  bool have = m_settings != nullptr;
  if (have) conditions = m_settings->conditions;
  m_settingsLock.UnlockShared();
  if (!have) return;
  for (const auto& item : items) {
    // Alerts without a threshold pass unchecked; for the others, no matching enabled condition
    // means the item is dropped.
    if (!m_conditionIDs.count(item->alertID)) {
      out.push_back(item);
      continue;
    }
    const CAlertCondition* rule = nullptr;
    for (const CAlertCondition& c : conditions)
      if (c.Enabled == 1 && c.Market == item->market && c.Kind == 0) {
        rule = &c;
        break;
      }
    if (!rule || rule->Params.empty()) continue;
    // For market 7 the parameter counts in units of 10000: 5 means the value must exceed 50000,
    // and exactly 50000 fails. The product is 64-bit because 300000 * 10000 would overflow an int.
    long long threshold = static_cast<long long>(rule->Params[0]) * (item->market == 7 ? 10000 : 1);
    if (item->value > threshold) out.push_back(item);
  }
}

void CQuotePaneSignalDataMgr::FillConditionText(CString& label, int market, int value) {
  if (value <= 0) return;
  int multiplier = market == 7 ? 10000 : 1;
  // Market 9 uses the conditions set for market 8.
  if (market == 9) market = 8;
  std::vector<CAlertCondition> conditions;
  m_settingsLock.LockShared();
  if (m_settings) conditions = m_settings->conditions;
  m_settingsLock.UnlockShared();
  const CAlertCondition* rule = nullptr;
  for (const CAlertCondition& c : conditions)
    if (c.Enabled == 1 && c.Market == market && !c.Params.empty()) {
      rule = &c;
      break;
    }
  if (!rule) return;
  for (size_t i = 1; i <= rule->Params.size(); i++) {
    if (static_cast<long long>(value) > static_cast<long long>(rule->Params[0]) * multiplier) {
      CString mark, number;
      // For i = 1 the format gives "%1", the placeholder replaced in the label.
      mark.Format("%%%d", static_cast<int>(i));
      number.Format("%d", rule->Params[0]);
      label.Replace(mark, number);
    } else {
      label.Empty();
    }
  }
}

CString CQuotePaneSignalDataMgr::GetAlertLabel(const CString& alertID, const CSignalItem& item) {
  std::lock_guard<std::mutex> lk(m_labelLock);
  auto it = m_labels.find(alertID);
  if (it != m_labels.end()) return it->second;
  CStaticKey key(alertID);
  CString name;
  // A failed lookup is not cached, so the next signal of this alert tries the name again.
  if (key.GetFieldString(nullptr, 2, name) == static_cast<int>(0x80000000) || name == "--" || name.IsEmpty())
    return CString();
  int market = 0;
  const std::pair<const char*, int> suffixes[] = {{".TW", 1}, {".HK", 7}, {".SH", 8}, {".SZ", 9}};
  for (const auto& s : suffixes)
    if (alertID.Right(3) == s.first) {
      market = s.second;
      break;
    }
  CString marketName = market ? m_marketNames[market] : CString();
  CString label;
  if (!marketName.IsEmpty())
    label.Format("%s(%s)", name.GetString(), marketName.GetString());
  else
    label = name;
  if (m_conditionIDs.count(alertID)) FillConditionText(label, market, item.value);
  m_labels[alertID] = label;
  return label;
}

void CQuotePaneSignalDataMgr::ProcessSignals(const CString& alertID, std::shared_ptr<CSignalItemList> items) {
  {
    std::lock_guard<std::mutex> lk(m_subLock);
    // A job may have waited while its alert was dropped from the subscription.
    if (!m_subscribedSet.count(alertID)) return;
  }
  CSignalItemList passed;
  FilterItems(*items, passed);
  if (passed.empty()) return;
  const int now = m_clock();
  {
    std::lock_guard<std::mutex> lk(m_msgLock);
    for (const auto& item : passed) {
      // A signal from 09:00:00 (32400) is taken at 32459 and refused at 32460. A time of 0 is
      // refused as well.
      if (item->time == 0 || now - item->time >= kMessageLifeSeconds) continue;
      auto old = m_messages.find(item->symbol);
      // Only a strictly newer stored message wins; with equal date and time the arriving one
      // replaces it.
      if (old != m_messages.end() &&
          (old->second->Date > item->date || (old->second->Date == item->date && old->second->Time > item->time)))
        continue;
      {
        std::lock_guard<std::mutex> fl(m_filterLock);
        if (m_filter && !m_filter(item->symbol)) continue;
      }
      auto rec = std::make_shared<CQuoteMessageRec>();
      rec->Time = item->time;
      rec->Date = item->date;
      rec->AlertID = alertID;
      rec->Text.Format("%02d:%02d:%02d %s", item->time / 3600, item->time / 60 % 60, item->time % 60,
                       GetAlertLabel(alertID, *item).GetString());
      rec->ColorID = MessageColor(alertID);
      // Adding the symbol again moves it to the newest slot, so the replacement gets a full life
      // of its own.
      m_expiry.Add(item->symbol);
      m_messages[item->symbol] = rec;
    }
  }
  // The message lock is released by now, so the listener can read messages from its callback. The
  // dirty flag is raised first so that it is already visible there.
  std::lock_guard<std::mutex> lk(m_listenerLock);
  if (m_listener) {
    SetDirty(TRUE);
    m_listener->OnMessagesChanged("0");
  }
}

void CQuotePaneSignalDataMgr::ExpireMessages() {
  std::set<CString> gone;
  m_expiry.TakeOldest(gone);
  {
    std::lock_guard<std::mutex> lk(m_expiredLock);
    // Published before the listener is told, so its callback can fetch the batch with
    // TakeExpiredSymbols. Each run replaces the previous batch, even with an empty one.
    m_expired = gone;
  }
  if (gone.empty()) return;
  {
    std::lock_guard<std::mutex> lk(m_msgLock);
    for (const CString& s : gone) m_messages.erase(s);
  }
  std::lock_guard<std::mutex> lk(m_listenerLock);
  if (m_listener) m_listener->OnMessagesChanged("1");
}

void CQuotePaneSignalDataMgr::Resubscribe() {
  if (m_adapter) m_adapter->ResubscribeAll();
}

// ---- Worker --------------------------------------------------------------------------------------

void CQuotePaneSignalDataMgr::StartWorker() {
  m_workerOn = true;
  m_tasks.Start();
}

void CQuotePaneSignalDataMgr::StopWorker() {
  // Cleared first so that Post accepts nothing more while the queue stops.
  m_workerOn = false;
  m_tasks.Stop();
}

void CQuotePaneSignalDataMgr::Post(std::function<void()> job) {
  // Without a worker the job is silently dropped, so OnTimer does not advance the expiry slots
  // then.
  if (m_workerOn) m_tasks.Post(job);
}

void CQuotePaneSignalDataMgr::WaitIdle() {
  if (!m_workerOn) return;
  // Runs after every job posted before it; a stop drops it, which ends the wait as well.
  m_tasks.PostWaitable([] {}).wait();
}
