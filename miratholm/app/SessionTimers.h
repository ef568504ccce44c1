// The session's time-driven work, apart from the window that drives it: the refresh tick
// (timer 4, every SystemTimeInterval ms) with its time-shift statistics and once-a-second
// clients, the morning alert reset (timer 5, every 180 s) and the server clock fed by the quote
// service's timer event (date YYYYMMDD, time HHMMSS).
#pragma once
#include <atomic>
#include <ctime>
#include <functional>
#include <set>

#include "miratholm/common/system/SecondTimer.h"
#include "platform/win32/wintypes.h"

constexpr UINT_PTR kRefreshTimerId = 4;
constexpr UINT_PTR kAlertResetTimerId = 5;
constexpr UINT kAlertResetPeriodMs = 180000;
constexpr UINT kMsgServerTimeTick = 1472;

// The server's time as the quote service last gave it, kept as an offset from the local clock (the
// session's own: the quote module's CServerClock is another class).
class CSessionClock {
 public:
  void Set(int date, int hhmmss, time_t localNow);
  // 0 until the first Set; else the local time moved by the last offset.
  time_t GetTime(time_t localNow) const { return m_known ? localNow + m_offset : 0; }

 private:
  bool m_known = false;
  time_t m_offset = 0;
};

// Local time_t of a YYYYMMDD date and HHMMSS time (daylight saving by the system).
time_t ServerTimeToLocal(int date, int hhmmss);

// Whether the server's time t has passed the session's automatic logout time, a
// "YYYYMMDD-HHMMSS" text from the login: t written the same way sorts after it. Never for an
// empty time or a text of another form (the login server's "0" for none).
bool IsAutoLogoutDue(time_t t, const char* logoutTime);

class CSessionTimers {
 public:
  // Timer 4: returns true when the main frames are to be redrawn (a second has passed); the
  // clients are then called in ascending pointer order, an exception of one dropped. A tick is
  // late (busy) when it comes more than 250 ms after the one before.
  bool OnRefreshTick(DWORD now);
  static constexpr DWORD kBusyGapMs = 250;
  // Message 1472: true when the frames are to be redrawn (1600 ms since the last redraw).
  bool OnServerTimeTick(DWORD now);
  // Timer 5 with the server's local time of day (HHMMSS; 0 without a server clock). reset is
  // called at most once a morning in 07:00:00-07:09:59 and may refuse (false: tried again).
  void OnAlertResetTick(int hhmmss, const std::function<bool()>& reset);
  // The quote service's timer event (any thread): logs a time shift of 2 s or more; every 300th
  // event reports timer 4's ticks and late ticks since the last report (when they were few, or
  // more than three in ten were late) and counts them anew. True when the report was written.
  bool OnQuoteTimerEvent();
  static constexpr DWORD kReportEvents = 300;

  void Start(DWORD now) { m_lastRefresh = now; }
  void AddClient(ISecondTimerClient* c) {
    if (c) m_clients.insert(c);
  }
  void RemoveClient(ISecondTimerClient* c) { m_clients.erase(c); }
  size_t ClientCount() const { return m_clients.size(); }

  DWORD TickCount() const { return m_ticks; }
  DWORD BusyCount() const { return m_busy; }
  DWORD LastGap() const { return m_lastGap.load(); }
  bool AlertResetDone() const { return m_alertReset; }

 private:
  std::set<ISecondTimerClient*> m_clients;
  bool WriteTickReport();
  DWORD m_lastTick = 0, m_lastRefresh = 0;
  // Timer 4 counts them on the UI thread; the quote event reports and clears them on its own.
  std::atomic<DWORD> m_ticks{0}, m_busy{0}, m_events{0};
  std::atomic<DWORD> m_lastGap{0};
  bool m_alertReset = false;
};
