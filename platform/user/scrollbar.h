// The scroll bars of a window (WS_HSCROLL / WS_VSCROLL), drawn in its non-client area. Setting
// a range that needs no scrolling hides the bar (or disables it with SIF_DISABLENOSCROLL);
// setting one that does shows it. Clicks on a bar send WM_HSCROLL / WM_VSCROLL with the
// SB_ codes, repeating while the button is held. SB_CTL is handed to the scroll-bar control's
// window procedure through the messages SBM_*, which the controls library implements.
#pragma once

#include "platform/user/winuser.h"

// Scroll-bar control messages (the controls library answers them).
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);
