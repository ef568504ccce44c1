// For tests: the application's run mode as the common host tells it, for one scope; the host in
// place before comes back at the end.
#pragma once
#include "miratholm/common/system/CommonHost.h"

class CRunModeTestHost : public ICommonHost {
 public:
  explicit CRunModeTestHost(int runMode, BOOL app = TRUE) : m_previous(GetCommonHost()), m_runMode(runMode), m_app(app) {
    SetCommonHost(this);
  }
  ~CRunModeTestHost() override { SetCommonHost(m_previous); }
  CRunModeTestHost(const CRunModeTestHost&) = delete;
  CRunModeTestHost& operator=(const CRunModeTestHost&) = delete;
  BOOL HasApp() override { return m_app; }
  int GetRunMode() override { return m_runMode; }

 private:
  ICommonHost* m_previous;
  int m_runMode;
  BOOL m_app;
};
