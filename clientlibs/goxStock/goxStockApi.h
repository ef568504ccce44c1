// The stock-key library's process-wide calls.
#pragma once
#include "platform/windows.h"

// The stock manager tells the library of every notification it relays (window, wParam,
// lParam). The keys read the quote library's entries directly, so the library has nothing to
// catch up on; it answers 0.
int goxStockHalpSDataNotify(HWND hWnd, WPARAM wParam, LPARAM lParam);
// Frees the library's shared tables (the information tables).
void goxStockFini();
