// The menus of page layouts (the pane's context menu, the periods of the date-range title bar)
// come from the menu definitions of the resource folder (menus/<id>.txt beside strings/); the
// first load registers the definition under its id.
#pragma once
#include "platform/win32/wintypes.h"

class CMenu;

// FALSE when the definition is missing or does not read.
BOOL LoadLayoutMenu(UINT id, CMenu& menu);
