// The controls library's registration: one call registers every window class of the common
// controls ("Button", "Edit", "Static", "ScrollBar", "ComboBox", "ListBox", the tab, tree, list
// view, header, progress, up-down, trackbar, tool-tip, date-time and month-calendar classes) as
// classes of the window system, so that CreateWindowEx and dialog templates find them by name.
//
// Each control registers its own class from its own file through Register<Name>Class(),
// declared in the control's header; this umbrella only gathers those headers and calls them.
// The library also installs ControlsRegisterClasses as the window system's lazy class registrar
// when it is linked, so a program needs no explicit call; InitCommonControls(Ex) is the
// documented way to ask for it and is equally safe to call any number of times.
#pragma once

#include "platform/win32/wintypes.h"

#if __has_include("platform/controls/Button.h")
#include "platform/controls/Button.h"
#endif
#if __has_include("platform/controls/Static.h")
#include "platform/controls/Static.h"
#endif
#if __has_include("platform/controls/Edit.h")
#include "platform/controls/Edit.h"
#endif
#if __has_include("platform/controls/ScrollBarCtl.h")
#include "platform/controls/ScrollBarCtl.h"
#endif
#if __has_include("platform/controls/Progress.h")
#include "platform/controls/Progress.h"
#endif
#if __has_include("platform/controls/UpDown.h")
#include "platform/controls/UpDown.h"
#endif
#if __has_include("platform/controls/Trackbar.h")
#include "platform/controls/Trackbar.h"
#endif
#if __has_include("platform/controls/ComboBox.h")
#include "platform/controls/ComboBox.h"
#endif
#if __has_include("platform/controls/ListBox.h")
#include "platform/controls/ListBox.h"
#endif
#if __has_include("platform/controls/CheckListBox.h")
#include "platform/controls/CheckListBox.h"
#endif
#if __has_include("platform/controls/TabCtrl.h")
#include "platform/controls/TabCtrl.h"
#endif
#if __has_include("platform/controls/ToolTip.h")
#include "platform/controls/ToolTip.h"
#endif
#if __has_include("platform/controls/DateTime.h")
#include "platform/controls/DateTime.h"
#endif
#if __has_include("platform/controls/MonthCal.h")
#include "platform/controls/MonthCal.h"
#endif
#if __has_include("platform/controls/TreeCtrl.h")
#include "platform/controls/TreeCtrl.h"
#endif
#if __has_include("platform/controls/ListCtrl.h")
#include "platform/controls/ListCtrl.h"
#endif
#if __has_include("platform/controls/HeaderCtrl.h")
#include "platform/controls/HeaderCtrl.h"
#endif
#if __has_include("platform/controls/CImageList.h")
#include "platform/controls/CImageList.h"
#endif

// Registers every control class with the window system. Idempotent and thread-safe: the first
// call does the work, later ones return at once.
void ControlsRegisterClasses();

// The common-controls initialisation. Every class is registered whatever dwICC asks for (the
// classes are cheap and some dialogs use more than they announce); fails only on a bad size.
#ifndef ICC_LISTVIEW_CLASSES
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400
#define ICC_STANDARD_CLASSES 0x00004000
#endif

typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
void InitCommonControls();
