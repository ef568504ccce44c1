// Test support of the pane modes: a pane mode's window and settings classes set for a test's
// scope and put back when it ends, so later tests see the program's own table.
#pragma once
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"

namespace panemodetest {

struct PaneMode {
  int mode;
  CRuntimeClass* pane = GetPaneWndClass(mode);
  CRuntimeClass* settings = GetModeDataClass(mode);
  PaneMode(int m, CRuntimeClass* paneClass, CRuntimeClass* settingsClass) : mode(m) {
    SetPaneWndClass(mode, paneClass);
    SetModeDataClass(mode, settingsClass);
  }
  ~PaneMode() {
    SetPaneWndClass(mode, pane);
    SetModeDataClass(mode, settings);
  }
  PaneMode(const PaneMode&) = delete;
  PaneMode& operator=(const PaneMode&) = delete;
};

}  // namespace panemodetest
