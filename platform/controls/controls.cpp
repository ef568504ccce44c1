#include "platform/controls/controls.h"

#include <mutex>

#include "platform/controls/ControlSupport.h"
#include "platform/user/window.h"

namespace {
void RegisterAll() {
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEditClass();
  RegisterScrollBarCtlClass();
  RegisterProgressClass();
  RegisterUpDownClass();
  RegisterTrackbarClass();
  RegisterComboBoxClass();
  RegisterListBoxClass();
  RegisterTabCtrlClass();
  RegisterToolTipClass();
  RegisterDateTimeClass();
  RegisterMonthCalClass();
  RegisterTreeCtrlClass();
  RegisterListCtrlClass();
  RegisterHeaderCtrlClass();
}
}  // namespace

void ControlsRegisterClasses() {
  static std::once_flag once;
  std::call_once(once, RegisterAll);
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  ControlsRegisterClasses();
  return TRUE;
}

void InitCommonControls() { ControlsRegisterClasses(); }

// Installed before main: the window system calls the registrar the first time a class is looked
// up by name. The library's CMakeLists forces this object into every program that links the
// library (the symbol below), since nothing else would pull it out of the archive.
extern "C" {
int ControlsAutoRegistration = [] {
  UserSetSystemClassRegistrar(&ControlsRegisterClasses);
  return 1;
}();
}
