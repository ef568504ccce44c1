/*
 * Carries the server's time forward as a fixed offset from the local clock. Update reads the
 * server's date and time, stores the difference, and until the next reading adds it to the local
 * clock; Now runs Update first.
 */
#include "miratholm/session/quote/CServerClock.h"

#include "clientlibs/HalpProxy/HalpConnect.h"

CServerClock::CServerClock()
    : m_local([] { return std::time(nullptr); }), m_date(HalpGetServerDate), m_time(HalpGetServerTime) {}

void CServerClock::SetSources(std::function<time_t()> local, std::function<int()> date, std::function<int()> time) {
  m_local = std::move(local);
  m_date = std::move(date);
  m_time = std::move(time);
}

void CServerClock::Clear() { m_localRead = m_offset = m_server = m_lastSync = 0; }

// Before the first reading m_localRead is 0, so even an unforced call asks the server. A failed
// reading sets m_lastSync too, so unforced calls then give local time until 300 seconds pass.
void CServerClock::Update(bool force) {
  if (!force && m_localRead != 0) {
    time_t now = m_local();
    m_localRead = now;
    time_t since = now - m_lastSync;
    if (m_lastSync <= 0 || (since >= 0 && since < 300)) {
      if (m_server != 0) m_server = now + m_offset;
      return;
    }
  }
  time_t local = m_local();
  m_localRead = local;
  int date = m_date(), hhmmss = m_time();
  if (hhmmss < 0 || date <= 0) {
    m_server = 0;
  } else {
    // 20240315 and 93005 become year 124, month 2, day 15, 9:30:05; mktime takes them in this
    // machine's time zone.
    struct tm tm = {};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date % 10000 / 100 - 1;
    tm.tm_mday = date % 100;
    tm.tm_hour = hhmmss / 10000;
    tm.tm_min = hhmmss / 100 % 100;
    tm.tm_sec = hhmmss % 100;
    tm.tm_isdst = -1;
    time_t server = mktime(&tm);
    m_server = server == static_cast<time_t>(-1) ? 0 : server;
    m_offset = m_server ? m_server - local : 0;
  }
  m_lastSync = local;
}

time_t CServerClock::Now(bool force) {
  Update(force);
  return m_server != 0 ? m_server : m_localRead;
}
