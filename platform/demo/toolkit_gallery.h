// The toolkit page of the gallery: the UI toolkit's parts in one frame window, with live-looking
// quote rows, so that a screenshot shows at a glance how they look.
#pragma once

#include "platform/win32/wintypes.h"

// Makes and shows the page's window (NULL when it cannot).
HWND CreateToolkitGallery();
// Runs the page until it is closed; with shot, writes its picture to that PNG file once it has
// painted, and returns (0 when the file was written).
int RunToolkitGallery(const char* shot);
