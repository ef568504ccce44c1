/*
 * Turns numbered signal batches into one day's list: Classify weighs a batch's date and first
 * number against the two ends of the held list, Take carries out the verdict, and Trim cuts what
 * has grown too long. The join state and the first held number, both of which Classify may change,
 * steer the verdicts on later batches, so asking for one is not a plain read. m_seen remembers the
 * sequence numbers taken in, which lets overlapping batches through with their repeats left out.
 * The list lock is recursive because Take holds it while calling Classify and Reset; names have a
 * lock of their own.
 */
#include "miratholm/quote/SignalDayList.h"

#include <algorithm>

#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/StockFieldID.h"

CSignalDayList::CSignalDayList() {
  // The market names of the string table, as the list is made (after the strings are loaded).
  CString taiwan, hongKong, china;
  taiwan.LoadString(47337);
  hongKong.LoadString(47338);
  china.LoadString(47339);
  m_marketNames = {{1, taiwan}, {7, hongKong}, {8, china}, {9, china}};
}

CString CSignalDayList::AlertName(const CString& alertID) {
  std::lock_guard<std::mutex> lk(m_namesMu);
  if (const auto it = m_names.find(alertID); it != m_names.end()) return it->second;
  CString name;
  if (CStaticKey().GetFieldString(alertID, SF_NAME, name, 0) == QUOTE_NOVALUE) return CString();
  m_names.emplace(alertID, name);
  return name;
}

CString CSignalDayList::MarketName(int market) const {
  const auto it = m_marketNames.find(market);
  return it != m_marketNames.end() ? it->second : CString();
}

CSignalDayList::Verdict CSignalDayList::Classify(unsigned date, unsigned first, unsigned count) {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  if (m_held.empty()) {
    m_nJoin = 1;
    return kAppend;
  }
  const Entry& f = m_held.front();
  const Entry& l = m_held.back();
  if (!f.item || !l.item) return kIgnore;
  // Dates compare signed, sequence numbers unsigned.
  if (f.item->date > static_cast<int>(date)) return kIgnore;
  if (l.item->date < static_cast<int>(date)) return kNewDay;
  if (m_nJoin == 2) return first >= l.index ? kAppend : kMerge;
  // A gap is no obstacle: with 10 to 12 held, a batch starting at 20 is appended just like one
  // starting at 13.
  if (first > l.index) return kAppend;
  if (first >= f.index) return kMerge;
  // The batch must end right before the first held number or overlap it. With 10 held in front,
  // three records from 7 give 7 + 3 = 10 and join; three from 6 give 9 and do not.
  if (first + count >= f.index) {
    m_nJoin = 2;
    return kParkAndJoin;
  }
  if (m_parked.empty()) {
    // Later batches at or below the newest held number merge in time order from now on.
    m_held.front().index = 1;
    return kPark;
  }
  if (m_parked.back().index >= first) return kIgnore;
  return kPark;
}

BOOL CSignalDayList::Take(unsigned date, unsigned first, const std::vector<std::shared_ptr<CSignalItem>>& items,
                          Entries* out) {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  Entries told;
  const unsigned count = static_cast<unsigned>(items.size());
  Verdict v = Classify(date, first, count);
  // Reset empties the list and sets the join state to 0, so the state is put back to 1 here and
  // the batch goes on as the new day's first.
  if (v == kNewDay) {
    Reset();
    m_nJoin = 1;
    v = kAppend;
  }
  auto add = [&](Entries& to, Entries* also) {
    int added = 0;
    for (unsigned i = 0; i < count; ++i) {
      const unsigned s = first + i;
      // The null test comes first, so a missing item does not use up its number, and a later batch
      // can still deliver it.
      if (!items[i] || !m_seen.insert(s).second) continue;
      to.push_back({s, items[i]});
      if (also) also->push_back(to.back());
      ++added;
    }
    return added;
  };
  BOOL tell = FALSE;
  switch (v) {
    case kIgnore:
      break;
    case kAppend:
      add(m_held, &told);
      Trim(m_held, true);
      Trim(told, false);
      tell = !told.empty();
      break;
    case kPark:
      add(m_parked, nullptr);
      Trim(m_parked, false);
      break;
    case kParkAndJoin:
      add(m_parked, nullptr);
      Trim(m_parked, false);
      // The parked records go in front of the held ones; the listeners hear all of them.
      told = m_parked;
      m_parked.insert(m_parked.end(), m_held.begin(), m_held.end());
      m_held.clear();
      // m_held was emptied before the swap, so m_parked comes out empty and the joined list takes
      // its place.
      m_held.swap(m_parked);
      Trim(m_held, true);
      tell = !told.empty();
      break;
    case kMerge:
      if (add(m_held, &told) > 0) {
        std::sort(m_held.begin(), m_held.end(), [](const Entry& a, const Entry& b) { return a.item->time < b.item->time; });
        Trim(m_held, true);
        Trim(told, false);
        tell = TRUE;
      }
      break;
    case kNewDay:
      break;
  }
  // This runs for ignored batches too, so a vector the caller uses again does not keep the records
  // of an earlier call.
  if (out) *out = std::move(told);
  return tell;
}

void CSignalDayList::Trim(Entries& v, bool held) {
  if (m_keepAll || v.size() <= kTrimAbove) return;
  // Cutting starts above 10100 but goes down to 10000, so a full list is not shifted on each new
  // record: 10100 entries stay, 10101 lose their oldest 101.
  const size_t drop = v.size() - kKept;
  if (held)
    for (size_t i = 0; i < drop; ++i) m_seen.erase(v[i].index);
  v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(drop));
}

void CSignalDayList::Reset() {
  {
    std::lock_guard<std::recursive_mutex> lk(m_mu);
    m_nJoin = 0;
    m_held.clear();
    m_parked.clear();
    m_seen.clear();
  }
  // The next day may name the alert anew.
  std::lock_guard<std::mutex> names(m_namesMu);
  m_names.clear();
}

void CSignalDayList::SetKeepAll(bool keep) {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  m_keepAll = keep;
  // Cleared: the list goes back to its newest 10000 at once.
  if (!keep && m_held.size() > kKept) {
    const size_t drop = m_held.size() - kKept;
    for (size_t i = 0; i < drop; ++i) m_seen.erase(m_held[i].index);
    m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(drop));
  }
}

CSignalDayList::Entries CSignalDayList::GetHeld() const {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  return m_held;
}

size_t CSignalDayList::GetParkedCount() const {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  return m_parked.size();
}
