// The process-wide log of procedures and keyed events: every line goes to the log given to Init
// (none before: lines are dropped). Lines:
//   "[category] key: text"                   WriteLog
//   "[category] begin name"                  WriteProcStart
//   "[category] end name (n ms)"             WriteProcEnd, with the time since its start
// Called on the UI thread.
#pragma once
#include "clientlibs/GoxLog/GoxLog.h"

class CGoxLogMgr {
 public:
  static void Init(CGoxLog* pLog);
  static CGoxLog* GetLog();
  static void WriteLog(LPCSTR szCategory, LPCSTR szKey, LPCSTR szText);
  static void WriteProcStart(LPCSTR szCategory, LPCSTR szName);
  static void WriteProcEnd(LPCSTR szCategory, LPCSTR szName);
};
