// The control gallery of platform-demo: one window with every common control, each showing
// Latin and Chinese text, so that a screenshot shows at a glance how the controls look.
#pragma once

#include "platform/user/winuser.h"

// The menu commands of the gallery's bar.
enum : UINT { kGalleryOpen = 100, kGalleryExit = 101, kGalleryAbout = 120 };

// Makes and shows the gallery window (NULL when it cannot be made); the caller runs the loop.
HWND CreateGallery();
// Runs the gallery window until it is closed; with shot, writes its picture to that PNG file
// once it has painted, and returns (0 when the file was written).
int RunGallery(const char* shot);
