/*
 * Keeps one alert's signals under a mutex and judges built-in alert conditions. Batches enter
 * through AddItems or MergeItems, which filter items through TakeLocked, restore time order where
 * needed and then cap the length; readers get shared pointers to the items. The vector and the two
 * index sets must change together, or duplicates slip in and new items are turned away. The Locked
 * helpers expect m_lock to be held already, since std::mutex cannot be locked twice by one thread.
 */
#include "miratholm/panes/signals/SignalUIList.h"

#include <algorithm>

#include "clientlibs/HalpProxy/CHalpCore.h"

void CSignalUIList::Init() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_items = std::make_shared<CSignalItemList>();
  m_seen24.clear();
  m_seen25.clear();
}

// "ALL" takes repeats and every record class, and leaves the index sets untouched.
bool CSignalUIList::TakeLocked(const std::shared_ptr<CSignalItem>& item) {
  if (!item) return false;
  if (IsAll()) return true;
  std::set<unsigned>* seen = item->recordClass == 24 ? &m_seen24 : item->recordClass == 25 ? &m_seen25 : nullptr;
  return seen != nullptr && seen->insert(item->index).second;
}

void CSignalUIList::SortLocked() {
  std::stable_sort(m_items->begin(), m_items->end(), [](const auto& a, const auto& b) { return a->time < b->time; });
}

// Forgets the indexes of the items it drops, so a dropped signal counts as new if it comes again.
// Cutting 10500 items to 10000 drops the first 500.
void CSignalUIList::CutToLocked(size_t count) {
  if (!m_items || m_items->size() <= count) return;
  const auto end = m_items->end() - static_cast<std::ptrdiff_t>(count);
  if (!IsAll())
    for (auto it = m_items->begin(); it != end; ++it) ((*it)->recordClass == 24 ? m_seen24 : m_seen25).erase((*it)->index);
  m_items->erase(m_items->begin(), end);
}

// 10100 items stay as they are; 10101 are cut to 10000. Callers make sure that m_items exists.
void CSignalUIList::CapLocked() {
  if (!m_bKeepAll && m_items->size() > kTrimAbove) CutToLocked(kCap);
}

BOOL CSignalUIList::AddItems(const CSignalItemList& incoming) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (incoming.empty() || !m_items) return FALSE;
  // The loaded items go before the held ones: the sort puts both in time order.
  auto items = std::make_shared<CSignalItemList>();
  for (const auto& item : incoming)
    if (TakeLocked(item)) items->push_back(item);
  // The sort is stable, so at equal times loaded items stay before held ones.
  items->insert(items->end(), m_items->begin(), m_items->end());
  m_items = std::move(items);
  SortLocked();
  CapLocked();
  return TRUE;
}

BOOL CSignalUIList::MergeItems(const CSignalItemList& batch, CSignalItemList& added, BOOL& inOrder) {
  inOrder = TRUE;
  added.clear();
  // An empty slot carries nothing to show or to order by.
  CSignalItemList incoming;
  // Nulls must go first, because front() and back() are dereferenced below.
  for (const auto& item : batch)
    if (item) incoming.push_back(item);
  std::lock_guard<std::mutex> lock(m_lock);
  if (incoming.empty() || !m_items) return FALSE;
  bool resort = false;
  if (!m_items->empty()) {
    // Both refer into held items, so neither may be read once the list is cleared.
    const CSignalItem& oldest = *m_items->front();
    const CSignalItem& newest = *m_items->back();
    if (incoming.front()->date < oldest.date) return FALSE;  // a batch of an earlier day
    if (newest.date < incoming.front()->date) {
      // A new trading day: the old day's items go.
      m_items->clear();
      // The new day may reuse sequence numbers, which the old sets would reject.
      m_seen24.clear();
      m_seen25.clear();
    } else if (!m_bKeepAll && m_items->size() >= kCap && oldest.time >= incoming.back()->time) {
      return FALSE;  // the cap would cut the whole batch away at once
    } else if (newest.time - incoming.front()->time > kSortSlack) {
      resort = true;
    }
  }
  for (const auto& item : incoming)
    if (TakeLocked(item)) {
      m_items->push_back(item);
      if (!IsAll()) added.push_back(item);
    }
  if (resort) {
    inOrder = FALSE;
    SortLocked();
  }
  CapLocked();
  return TRUE;
}

BOOL CSignalUIList::CopyItems(CSignalItemList& out) const {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_items) return FALSE;
  out.insert(out.end(), m_items->begin(), m_items->end());
  return TRUE;
}

std::shared_ptr<CSignalItem> CSignalUIList::GetAt(int row) const {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_items || row < 0 || static_cast<size_t>(row) >= m_items->size()) return nullptr;
  // With three items held, row 0 reads element 2.
  return (*m_items)[m_items->size() - 1 - static_cast<size_t>(row)];
}

int CSignalUIList::GetCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_items ? static_cast<int>(m_items->size()) : 0;
}

void CSignalUIList::Clear() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_items) m_items->clear();
  m_seen24.clear();
  m_seen25.clear();
}

// Turning this off cuts nothing by itself; Trim or the next accepted batch does.
void CSignalUIList::SetKeepAll(BOOL keep) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bKeepAll = keep ? TRUE : FALSE;
}

BOOL CSignalUIList::GetKeepAll() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_bKeepAll;
}

void CSignalUIList::Trim() {
  std::lock_guard<std::mutex> lock(m_lock);
  // Ignores both the keep-all flag and the slack up to kTrimAbove.
  CutToLocked(kCap);
}

CBuiltInAlertGroups::CBuiltInAlertGroups()
    : m_groups{{"AL000134.TW", 0}, {"AL000135.TW", 1}, {"AL000057.HK", 0},
               {"AL000058.HK", 1}, {"AL000064.SH", 0}, {"AL000065.SH", 1}} {}

// Leaves group untouched when the id is unknown.
BOOL CBuiltInAlertGroups::Lookup(const CString& id, int& group) const {
  const auto it = m_groups.find(id);
  if (it == m_groups.end()) return FALSE;
  group = it->second;
  return TRUE;
}

BOOL CBuiltInAlertGroups::PassCondition(int group, double threshold, const CSignalItem& item) {
  // Strictly above: volume 300 against 100 times 3.0 fails, against 100 times 2.5 passes.
  if (group == 1) return item.volume > item.value2 * threshold ? TRUE : FALSE;
  if (group != 0) return FALSE;
  auto it = m_lotSizes.find(item.symbol);
  if (it == m_lotSizes.end()) {
    int lot = 0;
    if (m_lotSizeReader) {
      lot = m_lotSizeReader(item.symbol);
    } else if (const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(item.symbol))) {
      lot = sym->lotSize;
    }
    // An unknown lot size is asked again next time: the symbol table may know it by then.
    if (lot <= 0) return FALSE;
    it = m_lotSizes.emplace(item.symbol, lot).first;
  }
  // Multiplies as double, so a large volume cannot overflow an integer product. Ten lots of 1000
  // pass a threshold of 5000 but not one of 10000.
  return static_cast<double>(item.volume) * it->second > threshold ? TRUE : FALSE;
}
