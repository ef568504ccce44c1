// How many window-system objects the process holds.
#pragma once

#include "platform/gdi/gdi.h"

// The number of the process's objects of a kind that are alive: GR_GDIOBJECTS the drawing
// objects and DCs of the handle table (stock objects included); other kinds 0. The process
// handle is ignored: there is only this process.
#define GR_GDIOBJECTS 0
#define GR_USEROBJECTS 1
DWORD GetGuiResources(HANDLE hProcess, DWORD uiFlags);
