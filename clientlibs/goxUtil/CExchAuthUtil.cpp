/*
 * Answers what the user may see of an exchange and whether it is trading now, from two tables
 * keyed by exchange id and a replaceable clock. SetRight and SetSessions fill the tables, and the
 * queries only read them. All of this is static state without a lock, and ClearRights leaves the
 * sessions in place.
 */
#include "clientlibs/goxUtil/CExchAuthUtil.h"

#include <ctime>
#include <map>
#include <vector>

namespace {

struct Right {
  int kind = EXCH_RIGHT_RT;
  int delay = 0;
};

std::map<int, Right> g_rights;
std::map<int, std::vector<int>> g_sessions;
int (*g_now)() = nullptr;

int SecondsOfDay() {
  if (g_now) return g_now();
  time_t t = time(nullptr);
  struct tm lt;
  localtime_r(&t, &lt);
  return lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec;
}

// QUOTE_STATE_CLOSED of the quote data source: the day's last session has ended.
constexpr int kMarketClosed = 5;

// Unpacks 15000500 into 15:00 and 05:00, or 54000 and 18000 seconds. As the start is later than
// the end, 23:00 and 04:59 are both inside. The end itself is outside, and equal times mean no
// session.
bool InSession(int packed, int now) {
  const int from = (packed / 1000000) * 3600 + (packed / 10000 % 100) * 60;
  const int to = (packed / 100 % 100) * 3600 + (packed % 100) * 60;
  if (from == to) return false;
  return from < to ? now >= from && now < to : now >= from || now < to;
}

}  // namespace

void CExchAuthUtil::SetRight(int nExchID, int nRight, int nDelayMinutes) {
  // Minutes are kept for a delayed right only, so a stray value given with another right is
  // dropped.
  g_rights[nExchID] = Right{nRight, nRight == EXCH_RIGHT_DELAY ? nDelayMinutes : 0};
}

void CExchAuthUtil::ClearRights() { g_rights.clear(); }

int CExchAuthUtil::GetRight(int nExchID) {
  auto it = g_rights.find(nExchID);
  return it == g_rights.end() ? EXCH_RIGHT_RT : it->second.kind;
}

void CExchAuthUtil::SetSessions(int nExchID, const int* pPacked, int nCount) {
  // Replaces the earlier sessions. The entry exists from here on even when no session is added,
  // and IsTWClose tells that apart from an exchange that was never set.
  std::vector<int>& s = g_sessions[nExchID];
  s.clear();
  for (int i = 0; pPacked != nullptr && i < nCount; i++)
    if (pPacked[i] != 0) s.push_back(pPacked[i]);
}

void CExchAuthUtil::SetTimeSource(int (*pfnSecondsOfDay)()) { g_now = pfnSecondsOfDay; }

// The states are character codes: the digit '0' counts as trading, the number 0 does not.
BOOL CExchAuthUtil::IsInTradingTime(int nQuoteState) { return nQuoteState == '0' || nQuoteState == '2' || nQuoteState == '3'; }

BOOL CExchAuthUtil::IsEOD(int nExchID, int /*nMarketState*/) { return GetRight(nExchID) == EXCH_RIGHT_EOD; }

std::pair<BOOL, int> CExchAuthUtil::IsDelay(int nExchID, int /*nMarketState*/) {
  auto it = g_rights.find(nExchID);
  if (it == g_rights.end() || it->second.kind != EXCH_RIGHT_DELAY) return {FALSE, 0};
  return {TRUE, it->second.delay};
}

BOOL CExchAuthUtil::IsInSession(int nExchID) {
  auto it = g_sessions.find(nExchID);
  if (it == g_sessions.end()) return FALSE;
  const int now = SecondsOfDay();
  for (int packed : it->second)
    if (InSession(packed, now)) return TRUE;
  return FALSE;
}

BOOL CExchAuthUtil::IsTWClose(int nExchID, int nMarketState) {
  bool taiwan = false;
  for (int id : EXCH_TW_IDS) taiwan = taiwan || id == nExchID;
  // Without a session entry there is nothing to judge by, so the answer is FALSE rather than
  // closed.
  if (!taiwan || nMarketState == kMarketClosed || g_sessions.find(nExchID) == g_sessions.end()) return FALSE;
  return !IsInSession(nExchID);
}
