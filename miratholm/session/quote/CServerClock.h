// An estimate of the quote server's current time: the server's date and time are read from the
// quote library now and then (at most every 300 seconds, or when the local clock went back) and
// carried on by the local clock in between.
#pragma once
#include <ctime>
#include <functional>

class CServerClock {
 public:
  CServerClock();
  void Clear();
  void Update(bool force);
  // The server's time (seconds since 1970), or the local time of the last reading when the
  // server gave none.
  time_t Now(bool force);

  // Where the readings come from: the local clock and the server's date (yyyymmdd) and time
  // (hhmmss); the quote library's by default.
  void SetSources(std::function<time_t()> local, std::function<int()> date, std::function<int()> time);

 private:
  time_t m_localRead = 0;
  time_t m_offset = 0;
  time_t m_server = 0;
  time_t m_lastSync = 0;
  std::function<time_t()> m_local;
  std::function<int()> m_date, m_time;
};
