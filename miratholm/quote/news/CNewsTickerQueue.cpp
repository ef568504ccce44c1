/*
 * Feeds a ticker from a headline list through two capped queues. AddFrom puts headlines newer than
 * m_last at the head of both, and GetNext drains the pending one, refilling it from the list or
 * from the recent items. Refilling leaves m_last alone, so replayed headlines do not hide new
 * ones.
 */
#include "miratholm/quote/news/CNewsTickerQueue.h"

#include <algorithm>
#include <cstring>

namespace {
// The header's fields have a fixed size and may fill it without a terminating zero, hence the
// bounded length.
CString Field(const char* p, size_t n) { return CString(p, static_cast<int>(strnlen(p, n))); }
}  // namespace

void CNewsTickerQueue::Reset() {
  std::memset(&m_last, 0, sizeof m_last);
  m_pending.clear();
  m_recent.clear();
}

bool CNewsTickerQueue::MakeItem(const CNewsHeadlineList* list, int i, NEWS_TICKER_ITEM* out) {
  NEWS_HEADER h;
  if (!list->GetHeader(i, &h)) return false;
  out->header = h;
  out->time = Field(h.szTime, sizeof h.szTime);
  out->title = Field(h.szTitle, sizeof h.szTitle);
  const CNewsHeadlineItem* entry = list->GetItem(i);
  out->symbols = entry ? entry->m_strSymbols : CString();
  return true;
}

void CNewsTickerQueue::AddFrom(const CNewsHeadlineList* list) {
  if (!list) return;
  int a = list->FindHeader(&m_last);
  // An unknown last header, as after Reset, makes the whole list count as new.
  if (a < 0) a = list->GetCount();
  for (int i = a - 1; i >= 0; --i) {
    NEWS_TICKER_ITEM item;
    if (!MakeItem(list, i, &item)) continue;
    m_last = item.header;
    // The oldest item is at the back, so a full queue loses that one.
    if (static_cast<int>(m_pending.size()) >= kCapacity) m_pending.pop_back();
    m_pending.push_front(item);
    if (static_cast<int>(m_recent.size()) >= kCapacity) m_recent.pop_back();
    m_recent.push_front(item);
  }
}

BOOL CNewsTickerQueue::GetNext(NEWS_TICKER_ITEM* item, const CNewsHeadlineList* list) {
  if (!item) return FALSE;
  if (m_pending.empty()) {
    if (list && list->GetCount() > 0) {
      // Runs from the older to the newest entry, because push_front reverses the order.
      for (int i = std::min(list->GetCount(), kCapacity) - 1; i >= 0; --i) {
        NEWS_TICKER_ITEM it;
        if (MakeItem(list, i, &it)) m_pending.push_front(it);
      }
    } else {
      m_pending.assign(m_recent.begin(), m_recent.end());
    }
  }
  if (m_pending.empty()) return FALSE;
  *item = m_pending.front();
  m_pending.pop_front();
  return TRUE;
}
