// The display at start-up and screenshots.
//
// DisplayInit picks the back end once, before the first window: X11 when DISPLAY is set and the
// server answers, headless with --headless or when there is no display; it installs it in the
// window system (SetUserBackend) and returns it. Options it reads from the command line (left in
// argv for the program's own parser to skip):
//   --headless            no X window even when a display is there
//   --screenshot FILE     (or --screenshot=FILE) where the program should write its screenshot;
//                         DisplayScreenshotPath() hands it on, the program decides when
#pragma once

#include "platform/user/backend.h"

UserBackend* DisplayInit(int argc, char** argv);
// Takes the back end out of the window system and closes it (X connection and event thread).
// Call after the last window is destroyed.
void DisplayShutdown();
// The back end DisplayInit installed, NULL before it or after DisplayShutdown.
UserBackend* DisplayBackend();
bool DisplayIsHeadless();
// The --screenshot argument, NULL when none was given.
const char* DisplayScreenshotPath();

// Writes what a window shows as an 8-bit RGB PNG (pngPath: a file-system path in UTF-8, as given
// on the command line). A window gives the part of the screen it covers, frame included, as the
// screen shows it: its own pixels with every visible top-level window above it (menus,
// tool-tips) over them. hwnd NULL gives the virtual screen:
// the desktop colour with every visible top-level window on it, composited in z-order. The
// calling thread's pending WM_PAINTs are sent first, so the picture is current; windows of
// other threads are taken as they stand. FALSE with ERROR_INVALID_WINDOW_HANDLE for a bad
// window, or the file error when the file cannot be written.
BOOL DisplayScreenshot(HWND hwnd, const char* pngPath);
