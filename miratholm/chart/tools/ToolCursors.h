// The cursor of each drawing tool: a crosshair with the tool's own small picture beside it,
// drawn once per type and kept for the process. NULL for a type without one.
#pragma once
#include "platform/win32/wintypes.h"

HCURSOR GetToolCursor(int type);
