// One alert id's signals of one record class for the day, as the quote service's call-back data
// delivers them in numbered batches: a time-ordered list without repeated sequence numbers,
// older batches that do not reach the list yet parked until one joins them in front, a later
// day starting the list again, and the list kept to its newest 10000 unless everything is to be
// kept (the alert id the user shows). Thread-safe.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "miratholm/quote/CSignalCallBackDataAdapter.h"

class CSignalDayList {
 public:
  static constexpr size_t kKept = 10000, kTrimAbove = 10100;
  // What a batch does to the list.
  enum Verdict { kIgnore, kAppend, kPark, kParkAndJoin, kMerge, kNewDay };
  struct Entry {
    unsigned index = 0;  // the sequence number
    std::shared_ptr<CSignalItem> item;
  };
  using Entries = std::vector<Entry>;

  // A batch of the day date whose record i has the sequence number first + i. out gets what the
  // listeners are told (the new items in the order added; for a join, the parked ones); FALSE
  // when they are told nothing (ignored, parked only, or all repeats).
  CSignalDayList();

  BOOL Take(unsigned date, unsigned first, const std::vector<std::shared_ptr<CSignalItem>>& items, Entries* out);
  // The verdict Take would reach now (and its join-state change).
  Verdict Classify(unsigned date, unsigned first, unsigned count);
  void Reset();
  void SetKeepAll(bool keep);
  Entries GetHeld() const;
  size_t GetParkedCount() const;
  // The name of an alert id, read from the symbol table once and kept until the next Reset (an
  // id the table does not know is asked again next time); empty when it has none.
  CString AlertName(const CString& alertID);
  // The name of market 1 (Taiwan), 7 (Hong Kong), 8 or 9 (mainland China); empty for another.
  CString MarketName(int market) const;

 private:
  void Trim(Entries& v, bool held);
  mutable std::recursive_mutex m_mu;
  int m_nJoin = 0;  // 0 fresh, 1 started, 2 an older batch joined in front
  Entries m_held, m_parked;
  std::set<unsigned> m_seen;
  bool m_keepAll = false;
  // Taken after m_mu (a new day's reset inside Take), never before it.
  std::mutex m_namesMu;
  std::map<CString, CString> m_names;
  std::map<int, CString> m_marketNames;
};
