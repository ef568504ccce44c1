/*
 * Turns timer ticks and quote events into redraw decisions, client calls, a morning reset and a
 * tick report. Both redraw tests share m_lastRefresh, so a redraw granted by either restarts the
 * wait of both. OnRefreshTick gathers the counts that OnQuoteTimerEvent later reports and clears.
 */
#include "miratholm/app/SessionTimers.h"

#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"

time_t ServerTimeToLocal(int date, int hhmmss) {
  struct tm t = {};
  t.tm_year = date / 10000 - 1900;
  t.tm_mon = date / 100 % 100 - 1;
  t.tm_mday = date % 100;
  t.tm_hour = hhmmss / 10000;
  t.tm_min = hhmmss / 100 % 100;
  t.tm_sec = hhmmss % 100;
  t.tm_isdst = -1;
  return mktime(&t);
}

bool IsAutoLogoutDue(time_t t, const char* logoutTime) {
  // Only a time of that form is one: the login server gives "0" (or nothing) for none.
  if (logoutTime == nullptr || std::strlen(logoutTime) != 15 || logoutTime[8] != '-') return false;
  for (int i = 0; i < 15; ++i)
    if (i != 8 && (logoutTime[i] < '0' || logoutTime[i] > '9')) return false;
  struct tm lt = {};
  if (localtime_r(&t, &lt) == nullptr) return false;
  char now[32] = "";
  strftime(now, sizeof now, "%Y%m%d-%H%M%S", &lt);
  // Both texts are zero-padded and of one width, so text order is time order; the very second of
  // the logout is not yet due.
  return std::strcmp(now, logoutTime) > 0;
}

void CSessionClock::Set(int date, int hhmmss, time_t localNow) {
  time_t server = ServerTimeToLocal(date, hhmmss);
  // A time mktime cannot express keeps the previous offset.
  if (server == static_cast<time_t>(-1)) return;
  m_offset = server - localNow;
  m_known = true;
}

bool CSessionTimers::OnRefreshTick(DWORD now) {
  if (m_lastTick == 0) m_lastTick = now;
  DWORD gap = now - m_lastTick;
  ++m_ticks;
  m_lastGap = gap;
  if (gap > kBusyGapMs) ++m_busy;
  m_lastTick = now;
  if (now - m_lastRefresh < 1000) return false;
  m_lastRefresh = now;
  // A client may remove itself from its callback: walk a copy.
  std::set<ISecondTimerClient*> clients = m_clients;
  for (ISecondTimerClient* c : clients) {
    // An earlier callback may have removed this client, and its pointer must then not be used.
    if (!m_clients.count(c)) continue;
    try {
      c->OnSecondTimer();
    } catch (...) {
    }
  }
  return true;
}

bool CSessionTimers::OnServerTimeTick(DWORD now) {
  if (now - m_lastRefresh < 1600) return false;
  m_lastRefresh = now;
  return true;
}

void CSessionTimers::OnAlertResetTick(int x, const std::function<bool()>& reset) {
  if (x == 0) return;
  if (x >= 70000 && x < 71000 && !m_alertReset) {
    if (reset && reset()) m_alertReset = true;
  }
  // Re-arms the reset for the next morning, just after the window it may run in.
  if (x >= 71000 && x < 72000) m_alertReset = false;
}

bool CSessionTimers::OnQuoteTimerEvent() {
  DWORD gap = m_lastGap.load();
  if (gap >= 2000) {
    GoxMainLog()(GOXLOG_INFO).Write("TimerShift equal %d s (record when more than 2 seconds)",
                                    static_cast<int>(gap / 1000));
    m_lastGap = 0;
  }
  bool written = false;
  // Tested before this event is counted: the first check falls on the 301st event, later ones 300
  // apart.
  if (m_events.load() >= kReportEvents) {
    written = WriteTickReport();
    m_events = 0;
  }
  ++m_events;
  return written;
}

bool CSessionTimers::WriteTickReport() {
  const DWORD count = m_ticks.exchange(0), busy = m_busy.exchange(0);
  // Under 100 ticks always report, so 0 is never divided by; of 1500 ticks, 450 late (0.3) stay
  // silent and 500 report.
  if (count >= 100 && static_cast<double>(busy) / count <= 0.3) return false;
  GoxMainLog()(GOXLOG_INFO).Write("TimerShift WM_TIMER count : %d , WM_TIMER busy count : %d", static_cast<int>(count),
                                  static_cast<int>(busy));
  return true;
}
