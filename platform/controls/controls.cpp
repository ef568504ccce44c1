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
// A control is registered once its source is in the tree (the build defines GOX_CONTROL_<Name>
// for each): its header may land first, and a declaration without a definition must not break
// the link of every program.
void RegisterAll() {
  using namespace controls_pending;
#ifdef GOX_CONTROL_Button
  RegisterButtonClass();
#endif
#ifdef GOX_CONTROL_Static
  RegisterStaticClass();
#endif
#ifdef GOX_CONTROL_Edit
  RegisterEditClass();
#endif
#ifdef GOX_CONTROL_ScrollBarCtl
  RegisterScrollBarCtlClass();
#endif
#ifdef GOX_CONTROL_Progress
  RegisterProgressClass();
#endif
#ifdef GOX_CONTROL_UpDown
  RegisterUpDownClass();
#endif
#ifdef GOX_CONTROL_Trackbar
  RegisterTrackbarClass();
#endif
#ifdef GOX_CONTROL_ComboBox
  RegisterComboBoxClass();
#endif
#ifdef GOX_CONTROL_ListBox
  RegisterListBoxClass();
#endif
#ifdef GOX_CONTROL_TabCtrl
  RegisterTabCtrlClass();
#endif
#ifdef GOX_CONTROL_ToolTip
  RegisterToolTipClass();
#endif
#ifdef GOX_CONTROL_DateTime
  RegisterDateTimeClass();
#endif
#ifdef GOX_CONTROL_MonthCal
  RegisterMonthCalClass();
#endif
#ifdef GOX_CONTROL_TreeCtrl
  RegisterTreeCtrlClass();
#endif
#ifdef GOX_CONTROL_ListCtrl
  RegisterListCtrlClass();
#endif
#ifdef GOX_CONTROL_HeaderCtrl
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
