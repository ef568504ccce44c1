// The headlines a scrolling headline window shows, handed out one at a time: newly arrived ones
// first, newest first, and when none are left the newest ten of the source list again (or, with
// no source, the last ten taken). UI thread only.
#pragma once
#include <deque>

#include "miratholm/quote/news/CNewsHeadlineList.h"

struct NEWS_TICKER_ITEM {
  CString time;     // hhmmss of the header
  CString title;
  CString symbols;  // the entry's symbol codes joined by ","
  NEWS_HEADER header{};
};

class CNewsTickerQueue {
 public:
  static constexpr int kCapacity = 10;
  virtual ~CNewsTickerQueue() = default;

  void Reset();
  // Takes the list's headlines newer than the last one taken, oldest first, to the head of the
  // pending and the recent items (ten each at most). Nothing for NULL.
  void AddFrom(const CNewsHeadlineList* list);
  // The next item; FALSE for a NULL out or when there is none.
  BOOL GetNext(NEWS_TICKER_ITEM* item, const CNewsHeadlineList* list);
  int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
  int GetRecentCount() const { return static_cast<int>(m_recent.size()); }
  const NEWS_HEADER& GetLastHeader() const { return m_last; }

 private:
  static bool MakeItem(const CNewsHeadlineList* list, int i, NEWS_TICKER_ITEM* out);

  std::deque<NEWS_TICKER_ITEM> m_pending;
  std::deque<NEWS_TICKER_ITEM> m_recent;
  NEWS_HEADER m_last{};
};
