// Monitors, system metrics and system parameters, and the small desktop services (beep, flash).
//
// Monitors come from the display back end (one 1920x1080 monitor without a display). Metrics
// are those of the classic Windows look at 96 dpi, since layouts of the program were measured
// against them.
#pragma once

#include "platform/user/winuser.h"

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags);
HMONITOR MonitorFromRect(LPCRECT lprc, DWORD dwFlags);
// Takes MONITORINFO or MONITORINFOEX (by cbSize).
BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi);
#define GetMonitorInfo GetMonitorInfoA
// hdc NULL: every monitor (limited to lprcClip if given) in virtual-screen coordinates.
BOOL EnumDisplayMonitors(HDC hdc, LPCRECT lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData);

int GetSystemMetrics(int nIndex);
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
#define SystemParametersInfo SystemParametersInfoA

BOOL MessageBeep(UINT uType);
// There is no task bar to flash: returns whether the caption was drawn active before, as Win32.
BOOL FlashWindow(HWND hWnd, BOOL bInvert);
BOOL FlashWindowEx(PFLASHWINFO pfwi);
