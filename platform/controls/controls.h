// The controls library beyond the common controls' vocabulary (platform/controls/commctrl.h):
// the registration of every window class it draws ("Button", "Edit", "Static", "ScrollBar",
// "ComboBox", "ListBox", the tab, tree, list-view, header, progress, up-down, trackbar, tool-tip,
// date-time and month-calendar classes) with the window system, so that CreateWindowEx and
// dialog templates find them by name; the list box's per-item check and enable state that the
// framework's check list box draws; and the calendar arithmetic the date controls share.
//
// Each control registers its own class from its own file through Register<Name>Class(). The
// library also installs ControlsRegisterClasses as the window system's lazy class registrar
// when it is linked, so a program needs no explicit call; InitCommonControls(Ex) is the
// documented way to ask for it and is equally safe to call any number of times.
#pragma once

#include "platform/controls/commctrl.h"

// Registers every control class with the window system. Idempotent and thread-safe: the first
// call does the work, later ones return at once.
void ControlsRegisterClasses();

// The check state of an item as a check list box keeps it (0 clear, 1 checked, 2 indeterminate)
// and whether the item is enabled; kept by the list so insertions and deletions move them with
// their items. LB_ERR / FALSE for a bad index or a window that is no list box.
int ListBoxGetItemCheck(HWND hwnd, int index);
BOOL ListBoxSetItemCheck(HWND hwnd, int index, int check);
BOOL ListBoxIsItemEnabled(HWND hwnd, int index);
BOOL ListBoxEnableItem(HWND hwnd, int index, BOOL enable);

// Calendar arithmetic the date controls share.
namespace caldate {
int DaysInMonth(int year, int month);
int DayOfWeek(int year, int month, int day);  // 0 Sunday
bool ValidDate(const SYSTEMTIME& st);
// Orders by date only (dateOnly) or by date and time.
int Compare(const SYSTEMTIME& a, const SYSTEMTIME& b, bool dateOnly);
// The date moved by days (through months and years), the time kept.
SYSTEMTIME AddDays(const SYSTEMTIME& st, int days);
}  // namespace caldate
