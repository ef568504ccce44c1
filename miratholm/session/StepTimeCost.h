// Logs how long a step of a connection module took ("<module> <step>\t\tTimeCost: ms").
#pragma once
#include "clientlibs/GoxLog/GoxLog.h"
#include "platform/win32/wintime.h"

class CStepTimeCostScope {
 public:
  explicit CStepTimeCostScope(const char* name) : m_name(name), m_start(GetTickCount()) {}
  ~CStepTimeCostScope() {
    GoxMainLog()(GOXLOG_ALWAYS).Write("%s\t\tTimeCost: %d", m_name, static_cast<int>(GetTickCount() - m_start));
  }
  CStepTimeCostScope(const CStepTimeCostScope&) = delete;
  CStepTimeCostScope& operator=(const CStepTimeCostScope&) = delete;

 private:
  const char* m_name;
  DWORD m_start;
};
