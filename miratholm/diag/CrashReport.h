// The crash reporter: a fatal signal (segmentation fault, bus error, illegal instruction,
// arithmetic fault, abort, trap) appends a record to the day's report <folder>/<prefix>YYYYMMDD.rpt
// with the time, the fault, the registers and the faulting thread's call stack, then hands the
// signal to the handler that was installed before (or to the system's own action, which ends the
// process). The handler uses only async-signal-safe calls: it writes the stack as program
// counters with their module and offset ("Call stack (raw):"); SymboliseCrashReports turns such
// records into function names and source lines afterwards (the program does it at its next
// start). There is no minidump: the system's core dump takes its place.
#pragma once

#include <signal.h>

#include <cstdint>
#include <string>

#include "platform/win32/wintypes.h"

namespace diag {

// Stores the folder (a Windows or POSIX path) and creates it with its missing parents. Also
// takes the local time's offset from UTC, which the handler uses for its time stamps.
void SetReportFolder(LPCSTR path);
void SetReportPrefix(LPCSTR prefix);
// The POSIX path of the day's report for a time (local date).
std::string ReportPath(time_t when);

// Installs the handler for the fatal signals, once (the previous handlers are remembered), with
// an alternate signal stack for the calling thread so that a stack overflow is reported too.
BOOL InstallCrashReportFilter();
// Puts the remembered handlers back.
void RemoveCrashReportFilter();
BOOL IsCrashReportFilterInstalled();

// Appends one record for the signal (info and context as a SA_SIGINFO handler gets them; either
// may be NULL). Async-signal-safe; concurrent callers write one after another. Returns 1, or 0
// when the calling thread is already writing a record (a fault inside the reporter).
int WriteCrashReport(const char* source, int sig, const siginfo_t* info, const void* context);

// The fault's code and name in the system's exception terms: a segmentation fault is
// C0000005 ACCESS_VIOLATION, an integer division by zero C0000094 INT_DIVIDE_BY_ZERO, ... A
// signal with no such code gets the signal number and its name ("SIGABRT").
struct CrashCode {
  uint32_t code;
  const char* name;
};
CrashCode CrashCodeOf(int sig, int siCode);

// Rewrites every report of the folder whose records still hold raw call stacks, giving each
// frame its function and source line (from the module's symbols, through addr2line). Frames
// that cannot be resolved keep their module and offset. Returns the number of records rewritten.
int SymboliseCrashReports(const std::string& folder);

}  // namespace diag
