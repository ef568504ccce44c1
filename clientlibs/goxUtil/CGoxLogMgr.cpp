/*
 * Formats log lines and times named procedures, using one log pointer and one map of start ticks
 * shared by the whole process. A start stores its tick under category and name, and the matching
 * end takes it out again to compute the duration. Null texts are written as empty ones.
 */
#include "clientlibs/goxUtil/CGoxLogMgr.h"

#include <map>
#include <string>

#include "platform/win32/kernel.h"

namespace {

CGoxLog* g_log = nullptr;
std::map<std::string, DWORD> g_started;  // "category\nname" -> tick count at its start

constexpr int kLevel = 1;

const char* Or(LPCSTR s) { return s ? s : ""; }

}  // namespace

void CGoxLogMgr::Init(CGoxLog* pLog) { g_log = pLog; }

CGoxLog* CGoxLogMgr::GetLog() { return g_log; }

void CGoxLogMgr::WriteLog(LPCSTR szCategory, LPCSTR szKey, LPCSTR szText) {
  if (g_log) (*g_log)(kLevel).Write("[%s] %s: %s", Or(szCategory), Or(szKey), Or(szText));
}

void CGoxLogMgr::WriteProcStart(LPCSTR szCategory, LPCSTR szName) {
  // Recorded even without a log, so a procedure begun before Init still gets its time at the end.
  // A second start under the same names replaces the first.
  g_started[std::string(Or(szCategory)) + "\n" + Or(szName)] = GetTickCount();
  if (g_log) (*g_log)(kLevel).Write("[%s] begin %s", Or(szCategory), Or(szName));
}

void CGoxLogMgr::WriteProcEnd(LPCSTR szCategory, LPCSTR szName) {
  auto it = g_started.find(std::string(Or(szCategory)) + "\n" + Or(szName));
  DWORD ms = 0;
  if (it != g_started.end()) {
    // Unsigned subtraction stays right when the tick count wraps: start 0xFFFFFFF0 and now 0x10
    // give 32 ms. An end without a start reports 0 ms.
    ms = GetTickCount() - it->second;
    g_started.erase(it);
  }
  if (g_log) (*g_log)(kLevel).Write("[%s] end %s (%lu ms)", Or(szCategory), Or(szName), (unsigned long)ms);
}
