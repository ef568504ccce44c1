// The window menu a window may extend: GetSystemMenu gives the window's own copy of its window
// menu (Restore ... Close), made on the first call, to which the caller may add items; the
// window menu then shows that copy, and a chosen item comes back as WM_SYSCOMMAND with its id.
// bRevert TRUE drops the copy (the result is NULL). The copy goes with its window.
#pragma once

#include "platform/user/winuser.h"

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);
