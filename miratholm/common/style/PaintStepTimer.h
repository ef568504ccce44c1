// CPaintStepTimer: times a step of a window's painting or data handling while the program logs
// its performance (IPaintHost::IsPerformanceLogging, the [App] LogPerformance switch) and writes
// the step's line at level 64 to the program's log when it took more than its limit in whole
// milliseconds. Off, it reads no clock and writes nothing.
#pragma once
#include <algorithm>
#include <cstdarg>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/win32/wintime.h"

class CPaintStepTimer {
 public:
  // limitMs -1 logs every step.
  explicit CPaintStepTimer(int limitMs = 10) : m_limit(limitMs) {
    IPaintHost* host = GetPaintHost();
    m_log = host && host->IsPerformanceLogging() ? host->GetAppLog() : nullptr;
    if (m_log) m_start = Now();
  }
  bool IsOn() const { return m_log != nullptr; }
  void Restart() {
    if (m_log) m_start = Now();
  }
  // Whole milliseconds since the start; 0 while off.
  int ElapsedMs() const { return m_log ? static_cast<int>((Now() - m_start) / PerMs()) : 0; }
  // Writes the line when the step took more than the limit; TRUE when it wrote.
  bool LogIfOver(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    if (!m_log) return false;
    const int limit = LimitOverride() >= -1 ? LimitOverride() : m_limit;
    if (ElapsedMs() <= limit) return false;
    va_list args;
    va_start(args, fmt);
    (*m_log)(64).WriteV(fmt, args);
    va_end(args);
    return true;
  }
  // While -1 or more, every timer takes it as its limit; -2 gives the timers their own. Tests
  // set it, as they cannot make a step slow on demand.
  static int& LimitOverride() {
    static int limit = -2;
    return limit;
  }

 private:
  static long long Now() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
  }
  static long long PerMs() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return std::max<long long>(f.QuadPart / 1000, 1);
  }
  CGoxLog* m_log = nullptr;
  int m_limit;
  long long m_start = 0;
};
