// Painting: update regions and WM_PAINT, window DCs over the top-level's surface, scrolling
// window contents.
//
// Every window draws into the surface of its top-level window; a window DC is a GDI DC over that
// surface with the window's origin and its visible region as system clip (WS_CLIPCHILDREN and
// WS_CLIPSIBLINGS honoured). Invalidations accumulate in the window's update region and turn into
// one WM_PAINT when the thread's queue is otherwise empty; what was painted is presented by the
// display back end when the painting is done.
#pragma once

#include "platform/user/winuser.h"

// ---- Update regions -------------------------------------------------------------------------

// Client coordinates; NULL means the whole client area. Invisible windows collect nothing.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL ValidateRgn(HWND hWnd, HRGN hRgn);
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
int ExcludeUpdateRgn(HDC hDC, HWND hWnd);
BOOL LockWindowUpdate(HWND hWndLock);

// ---- Painting -------------------------------------------------------------------------------

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// ---- Window DCs -----------------------------------------------------------------------------

// GetDC(NULL) is a DC of the screen (for measuring text and device capabilities).
HDC GetDC(HWND hWnd);
HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
HWND WindowFromDC(HDC hDC);

// ---- Scrolling ------------------------------------------------------------------------------

// Moves the pixels of the client area (or of prcScroll, limited to prcClip) by dx, dy and
// invalidates what was uncovered (SW_INVALIDATE, SW_ERASE); SW_SCROLLCHILDREN moves the children
// too. Returns the region type of the uncovered area, ERROR on failure.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags);
// The older form: always invalidates (with erase); with both rectangles NULL it moves the
// children too.
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);
BOOL ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip, HRGN hrgnUpdate,
              LPRECT lprcUpdate);
