#include "platform/controls/controls.h"

#include <mutex>

#include "platform/user/window.h"

// A control whose header has not landed yet, or does not declare its registration yet, falls
// back to these templates: a declared non-template function of the same name is always the
// better match, so the real registration wins as soon as it exists.
namespace controls_pending {
template <class = void> void RegisterButtonClass() {}
template <class = void> void RegisterStaticClass() {}
template <class = void> void RegisterEditClass() {}
template <class = void> void RegisterScrollBarCtlClass() {}
template <class = void> void RegisterProgressClass() {}
template <class = void> void RegisterUpDownClass() {}
template <class = void> void RegisterTrackbarClass() {}
template <class = void> void RegisterComboBoxClass() {}
template <class = void> void RegisterListBoxClass() {}
template <class = void> void RegisterTabCtrlClass() {}
template <class = void> void RegisterToolTipClass() {}
template <class = void> void RegisterDateTimeClass() {}
template <class = void> void RegisterMonthCalClass() {}
template <class = void> void RegisterTreeCtrlClass() {}
template <class = void> void RegisterListCtrlClass() {}
template <class = void> void RegisterHeaderCtrlClass() {}
}  // namespace controls_pending

namespace {
// A control is registered once its source is in the tree: its header may land first, and a
// declaration without a definition must not break the link of every program.
void RegisterAll() {
  using namespace controls_pending;
#if __has_include("platform/controls/Button.cpp")
  RegisterButtonClass();
#endif
#if __has_include("platform/controls/Static.cpp")
  RegisterStaticClass();
#endif
#if __has_include("platform/controls/Edit.cpp")
  RegisterEditClass();
#endif
#if __has_include("platform/controls/ScrollBarCtl.cpp")
  RegisterScrollBarCtlClass();
#endif
#if __has_include("platform/controls/Progress.cpp")
  RegisterProgressClass();
#endif
#if __has_include("platform/controls/UpDown.cpp")
  RegisterUpDownClass();
#endif
#if __has_include("platform/controls/Trackbar.cpp")
  RegisterTrackbarClass();
#endif
#if __has_include("platform/controls/ComboBox.cpp")
  RegisterComboBoxClass();
#endif
#if __has_include("platform/controls/ListBox.cpp")
  RegisterListBoxClass();
#endif
#if __has_include("platform/controls/TabCtrl.cpp")
  RegisterTabCtrlClass();
#endif
#if __has_include("platform/controls/ToolTip.cpp")
  RegisterToolTipClass();
#endif
#if __has_include("platform/controls/DateTime.cpp")
  RegisterDateTimeClass();
#endif
#if __has_include("platform/controls/MonthCal.cpp")
  RegisterMonthCalClass();
#endif
#if __has_include("platform/controls/TreeCtrl.cpp")
  RegisterTreeCtrlClass();
#endif
#if __has_include("platform/controls/ListCtrl.cpp")
  RegisterListCtrlClass();
#endif
#if __has_include("platform/controls/HeaderCtrl.cpp")
  RegisterHeaderCtrlClass();
#endif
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
