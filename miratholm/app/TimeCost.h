#pragma once
#include "platform/win32/wintypes.h"

// Logs how long a scope took, at level 256.
class CTimeCostScope {
 public:
  explicit CTimeCostScope(const char* name);
  ~CTimeCostScope();
  CTimeCostScope(const CTimeCostScope&) = delete;
  CTimeCostScope& operator=(const CTimeCostScope&) = delete;

 private:
  const char* m_name;
  DWORD m_start;
};

