#include "miratholm/quote/CSignalCallBackDataAdapter.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpCallBackData.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/quote/SignalDayList.h"

namespace {

constexpr int kSymbolAlertEvent = 2;

CString FieldText(const char* p, size_t n) {
  size_t len = 0;
  while (len < n && p[len]) ++len;
  while (len > 0 && p[len - 1] == ' ') --len;
  return CString(std::string(p, len).c_str());
}

template <typename T>
T At(const unsigned char* p, size_t offset) {
  T v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

}  // namespace

BOOL ReadSignalCallBackBlock(const void* data, size_t length, SignalCallBackBlock* out) {
  if (data == nullptr || out == nullptr || length < 41) return FALSE;
  const auto* p = static_cast<const unsigned char*>(data);
  SignalCallBackBlock b;
  b.notifyType = At<int32_t>(p, 0);
  b.market = At<int16_t>(p, 4);
  const char* suffix = b.market == 7 ? "HK" : b.market == 8 ? "SH" : "TW";
  b.alertID = FieldText(reinterpret_cast<const char*>(p + 6), 21) + "." + suffix;
  b.tradeDate = At<uint32_t>(p, 27);
  b.recordClass = At<int16_t>(p, 35);
  if (b.notifyType == 0) {
    *out = std::move(b);
    return TRUE;
  }
  auto refuse = [&](const char* why) {
    GoxMainLog()(GOXLOG_ERROR).Write("CSignalCallBackDataAdapter: block of %zu bytes dropped: %s", length, why);
    return FALSE;
  };
  if (length < kSignalBlockHead) return refuse("shorter than its head");
  // Another kind of data on the same service is not ours: passed over without a word.
  if (At<int32_t>(p, 37) != 26) return FALSE;
  const uint32_t size = At<uint32_t>(p, 41), count = At<uint32_t>(p, 49);
  b.firstIndex = At<uint32_t>(p, 45);
  // The sizes come from the wire: the records must lie inside the block.
  if (size < kSignalRecordMin) return refuse("record size below a record");
  if (count > (length - kSignalBlockHead) / size) return refuse("more records than the block holds");
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char* r = p + kSignalBlockHead + static_cast<size_t>(i) * size;
    auto item = std::make_shared<CSignalItem>();
    item->time = At<int32_t>(r, 0);
    item->value = At<int32_t>(r, 4);
    item->volume = At<int32_t>(r, 8);
    item->totalVolume = At<int32_t>(r, 12);
    const signed char side = At<signed char>(r, 24);
    item->side = side == 0 ? '0' : side;
    item->symbol = FieldText(reinterpret_cast<const char*>(r + 34), 16);
    item->baseValue = At<int32_t>(r, 50);
    item->value2 = At<int32_t>(r, 54);
    item->date = static_cast<int>(b.tradeDate);
    item->market = static_cast<short>(b.market);
    item->alertID = b.alertID;
    item->index = b.firstIndex + i;
    item->recordClass = static_cast<short>(b.recordClass);
    b.items.push_back(std::move(item));
  }
  *out = std::move(b);
  return TRUE;
}

BOOL CSignalCallBackDataAdapter::DoSignalCallBack(const void* data, size_t length) {
  SignalCallBackBlock block;
  if (!ReadSignalCallBackBlock(data, length, &block)) return FALSE;
  std::lock_guard<std::mutex> lk(m_mu);
  if (block.notifyType == 0) {
    if (block.tradeDate == 0) return TRUE;
    GoxMainLog()(GOXLOG_INFO).Write("CSignalCallBackDataAdapter::DoSignalCallBack NotifyType_Sunrise strALID:%s, Msg TradeDate:%u",
                                    block.alertID.GetString(), block.tradeDate);
    auto it = m_lists.find(block.alertID.GetString());
    if (it != m_lists.end())
      for (auto& list : it->second) list->Reset();
    for (ISignalCallBackListener* l : m_listeners) l->OnSunrise(block.alertID);
    return TRUE;
  }
  // A batch without records still counts: of a later day, it starts the class's list again.
  if (block.notifyType != 1) return TRUE;
  auto it = m_lists.find(block.alertID.GetString());
  if (it == m_lists.end()) return TRUE;
  const int c = block.recordClass == kClasses[0] ? 0 : block.recordClass == kClasses[1] ? 1 : -1;
  if (c < 0) return TRUE;
  CSignalDayList& list = *it->second[static_cast<size_t>(c)];
  // The batch names its alert and market once for all of its items.
  const CString alertName = list.AlertName(block.alertID), marketName = list.MarketName(block.market);
  for (const std::shared_ptr<CSignalItem>& item : block.items) {
    item->alertName = alertName;
    item->marketName = marketName;
  }
  CSignalDayList::Entries taken;
  if (!list.Take(block.tradeDate, block.firstIndex, block.items, &taken)) return TRUE;
  auto items = std::make_shared<CSignalItemList>();
  items->reserve(taken.size());
  for (const CSignalDayList::Entry& e : taken) items->push_back(e.item);
  for (ISignalCallBackListener* l : m_listeners) l->OnSignalCallBack(block.alertID, static_cast<int>(items->size()), items);
  return TRUE;
}

CSignalCallBackDataAdapter* CSignalCallBackDataAdapter::Get() {
  static CSignalCallBackDataAdapter adapter;
  return &adapter;
}

CSignalCallBackDataAdapter::~CSignalCallBackDataAdapter() = default;

int CSignalCallBackDataAdapter::OnMsgEvent(int event, const void* data, int length) {
  if (event == kSymbolAlertEvent) Get()->Dispatch(data, length);
  return 0;
}

void CSignalCallBackDataAdapter::OnCallBackData(short service, const void* data, int length) {
  if (service == kService && length >= 0) Get()->DoSignalCallBack(data, static_cast<size_t>(length));
}

void CSignalCallBackDataAdapter::AddListener(ISignalCallBackListener* listener) {
  if (!listener) return;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
  }
  // The quote library forgets its message callbacks when it ends: the first listener registers
  // again (a repeat is refused there).
  HalpAddMsgEvent(&OnMsgEvent);
  HalpAddCallBackDataEvent(kService, &OnCallBackData);
}

void CSignalCallBackDataAdapter::RemoveListener(ISignalCallBackListener* listener) {
  bool last;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    const size_t before = m_listeners.size();
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
    last = m_listeners.empty() && before > 0;
  }
  // Outside the lock: the library waits for a dispatch in progress, which may need it.
  if (last) {
    HalpRemoveMsgEvent(&OnMsgEvent);
    HalpRemoveCallBackDataEvent(kService, &OnCallBackData);
  }
}

namespace {

CString Joined(const std::vector<CString>& ids) {
  CString text;
  for (const CString& id : ids) text += (text.IsEmpty() ? "" : ",") + id;
  return text;
}

}  // namespace

BOOL CSignalCallBackDataAdapter::Subscribe(const std::vector<CString>& ids, const CString& current) {
  // Held from the count to the library's call: two threads' subscribing and unsubscribing of an
  // id reach the library in the order their counts changed, so it never ends up holding an id
  // nobody counts (or dropping one somebody does).
  std::lock_guard<std::mutex> proxy(m_proxyMu);
  std::vector<CString> fresh;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    for (const CString& id : ids) {
      if (id.IsEmpty()) continue;
      if (m_refs[id.GetString()]++ > 0) continue;
      fresh.push_back(id);
      auto& lists = m_lists[id.GetString()];
      for (auto& list : lists) {
        list = std::make_shared<CSignalDayList>();
        list->SetKeepAll(id == current || m_active.count(id.GetString()) != 0);
        list->AlertName(id);
      }
    }
  }
  if (!fresh.empty()) HalpAddCallBackData(kService, Joined(fresh));
  return TRUE;
}

BOOL CSignalCallBackDataAdapter::Unsubscribe(const std::vector<CString>& ids) {
  std::lock_guard<std::mutex> proxy(m_proxyMu);
  std::vector<CString> gone;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    for (const CString& id : ids) {
      auto it = m_refs.find(id.GetString());
      if (it == m_refs.end() || --it->second > 0) continue;
      m_refs.erase(it);
      m_lists.erase(id.GetString());
      gone.push_back(id);
    }
  }
  if (!gone.empty()) HalpRemoveCallBackData(kService, Joined(gone));
  return TRUE;
}

BOOL CSignalCallBackDataAdapter::IsSubscribed(const CString& id) const {
  std::lock_guard<std::mutex> lk(m_mu);
  return m_refs.count(id.GetString()) ? TRUE : FALSE;
}

void CSignalCallBackDataAdapter::SetActiveAlertID(const CString& id, bool active) {
  if (id.IsEmpty()) return;
  std::lock_guard<std::mutex> proxy(m_proxyMu);
  {
    std::lock_guard<std::mutex> lk(m_mu);
    auto it = m_active.find(id.GetString());
    if (active) {
      if (it != m_active.end()) {
        ++it->second;
        return;
      }
      m_active[id.GetString()] = 1;
    } else {
      if (it == m_active.end() || --it->second > 0) return;
      m_active.erase(it);
    }
    auto lists = m_lists.find(id.GetString());
    if (lists != m_lists.end())
      for (auto& list : lists->second) list->SetKeepAll(active);
  }
  // The shown id is asked of the server for itself as well: the library counts each id's asks,
  // so the id stays asked for while either a subscription or a showing window wants it.
  if (active) HalpAddCallBackData(kService, id);
  else HalpRemoveCallBackData(kService, id);
}

BOOL CSignalCallBackDataAdapter::GetSignalItems(const CString& id, short recordClass, CSignalItemList* out) const {
  const int c = recordClass == kClasses[0] ? 0 : recordClass == kClasses[1] ? 1 : -1;
  std::lock_guard<std::mutex> lk(m_mu);
  auto it = m_lists.find(id.GetString());
  if (c < 0 || it == m_lists.end() || !it->second[static_cast<size_t>(c)]) return FALSE;
  // The caller's vector becomes the held list; an empty list leaves it as it was.
  const CSignalDayList::Entries held = it->second[static_cast<size_t>(c)]->GetHeld();
  if (out != nullptr && !held.empty()) {
    out->clear();
    for (const CSignalDayList::Entry& e : held) out->push_back(e.item);
  }
  return TRUE;
}

void CSignalCallBackDataAdapter::ResubscribeAll() {
  std::lock_guard<std::mutex> proxy(m_proxyMu);
  std::vector<CString> ids;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    for (const auto& [id, n] : m_refs) ids.emplace_back(id.c_str());
  }
  const CString text = Joined(ids);
  // The ids are dropped before the lists empty, so that no batch of the old subscription lands
  // in a list that has just started again.
  if (!text.IsEmpty()) HalpRemoveCallBackData(kService, text);
  {
    std::lock_guard<std::mutex> lk(m_mu);
    for (ISignalCallBackListener* l : m_listeners) l->DoSunrise();
    for (auto& [id, lists] : m_lists)
      for (auto& list : lists) list->Reset();
  }
  if (text.IsEmpty()) return;
  // Asked again from nothing: the quote server sends each id's day anew.
  HalpUpdateData(text, kService, "");
  HalpAddCallBackData(kService, text);
}

void CSignalCallBackDataAdapter::Dispatch(const void* data, int length) {
  if (!data || length < static_cast<int>(sizeof(SignalRecord))) return;
  const int n = length / static_cast<int>(sizeof(SignalRecord));
  std::vector<std::pair<CString, std::shared_ptr<CSignalItemList>>> byID;
  std::lock_guard<std::mutex> lk(m_mu);
  for (int i = 0; i < n; i++) {
    SignalRecord r;
    std::memcpy(&r, static_cast<const char*>(data) + static_cast<size_t>(i) * sizeof(r), sizeof(r));
    auto item = std::make_shared<CSignalItem>();
    item->symbol = FieldText(r.szSymbol, sizeof(r.szSymbol));
    item->alertID = FieldText(r.szAlertID, sizeof(r.szAlertID));
    if (!m_refs.count(item->alertID.GetString())) continue;
    item->value = r.nValue;
    item->baseValue = r.nBaseValue;
    item->time = r.nTime;
    item->date = r.nDate;
    item->market = r.nMarket;
    const auto lists = m_lists.find(item->alertID.GetString());
    if (lists != m_lists.end() && lists->second[0]) {
      item->alertName = lists->second[0]->AlertName(item->alertID);
      item->marketName = lists->second[0]->MarketName(r.nMarket);
    }
    auto it = std::find_if(byID.begin(), byID.end(), [&](const auto& p) { return p.first == item->alertID; });
    if (it == byID.end()) {
      byID.emplace_back(item->alertID, std::make_shared<CSignalItemList>());
      it = byID.end() - 1;
    }
    it->second->push_back(item);
  }
  for (const auto& p : byID)
    for (ISignalCallBackListener* l : m_listeners)
      l->OnSignalCallBack(p.first, static_cast<int>(p.second->size()), p.second);
}
