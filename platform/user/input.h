// Input: keyboard state and virtual keys, focus and activation, mouse capture and tracking,
// cursors, and the caret.
//
// Input reaches the program through the display back end (backend.h); mouse messages go to the
// capture window or the window under the pointer, key messages to the focus window (to the
// active window as WM_SYSKEY* when nothing has focus).
#pragma once

#include "platform/user/winuser.h"

// ---- Keyboard -------------------------------------------------------------------------------

// State as of the last input message the calling thread retrieved: bit 15 down, bit 0 toggled.
SHORT GetKeyState(int nVirtKey);
// State now: bit 15 down; bit 0 pressed since the previous call.
SHORT GetAsyncKeyState(int vKey);
BOOL GetKeyboardState(PBYTE lpKeyState);
BOOL SetKeyboardState(LPBYTE lpKeyState);
UINT MapVirtualKeyA(UINT uCode, UINT uMapType);
#define MapVirtualKey MapVirtualKeyA
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3

// Keyboard layouts, by their eight-hex-digit names ("00000409"): each thread has an active
// layout (initially "00000409"); a layout's handle carries its language in both words. The
// layout names what the thread's programs choose; key input itself comes from the display.
#define KL_NAMELENGTH 9
#define KLF_ACTIVATE 0x00000001
#define KLF_SETFORPROCESS 0x00000100
// The active layout's name into a buffer of KL_NAMELENGTH characters.
BOOL GetKeyboardLayoutNameA(LPSTR pwszKLID);
#define GetKeyboardLayoutName GetKeyboardLayoutNameA
// The layout of a name (NULL for one that is not eight hex digits); with KLF_ACTIVATE it becomes
// the calling thread's active layout.
HKL LoadKeyboardLayoutA(LPCSTR pwszKLID, UINT Flags);
#define LoadKeyboardLayout LoadKeyboardLayoutA
// Makes a loaded layout active; the layout active before, NULL for an unknown handle.
HKL ActivateKeyboardLayout(HKL hkl, UINT Flags);
// The calling thread's active layout (the thread id is not looked at).
HKL GetKeyboardLayout(DWORD idThread);

// ---- Focus and activation -------------------------------------------------------------------

HWND SetFocus(HWND hWnd);
HWND GetFocus();  // NULL unless the focus window belongs to the calling thread
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();

// ---- Mouse ----------------------------------------------------------------------------------

HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
inline BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) { return TrackMouseEvent(lpEventTrack); }
// Synthesised pointer input, queued like the desktop's own: a move (dx, dy relative in pixels,
// or with MOUSEEVENTF_ABSOLUTE 0..65535 across the primary monitor), then the button presses and
// releases the flags name, in the order of their bits, at the cursor position; dwData carries a
// wheel's delta. The buttons are the physical ones (swapped buttons swap them as for the user's).
#define MOUSEEVENTF_MOVE 0x0001
#define MOUSEEVENTF_LEFTDOWN 0x0002
#define MOUSEEVENTF_LEFTUP 0x0004
#define MOUSEEVENTF_RIGHTDOWN 0x0008
#define MOUSEEVENTF_RIGHTUP 0x0010
#define MOUSEEVENTF_MIDDLEDOWN 0x0020
#define MOUSEEVENTF_MIDDLEUP 0x0040
#define MOUSEEVENTF_WHEEL 0x0800
#define MOUSEEVENTF_HWHEEL 0x1000
#define MOUSEEVENTF_ABSOLUTE 0x8000
void mouse_event(DWORD dwFlags, DWORD dx, DWORD dy, DWORD dwData, ULONG_PTR dwExtraInfo);
// Swaps (TRUE) or restores the meanings of the left and right buttons; TRUE when they were
// swapped before. GetSystemMetrics(SM_SWAPBUTTON) tells the current state.
BOOL SwapMouseButton(BOOL fSwap);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT);
BOOL DragDetect(HWND hwnd, POINT pt);

// ---- Cursors --------------------------------------------------------------------------------

// hInstance NULL with an IDC_ id gives a standard cursor (shared, never destroyed); otherwise the
// cursor resource is loaded by GDI's image loader.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
#define LoadCursor LoadCursorA
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
#define LoadIcon LoadIconA
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int X, int Y);
int ShowCursor(BOOL bShow);
BOOL ClipCursor(const RECT* lpRect);
BOOL GetClipCursor(LPRECT lpRect);
// The IDC_ number of a standard cursor handle (32512 for IDC_ARROW ...), 0 for any other.
int UserStandardCursorId(HCURSOR hCursor);

// ---- Caret ----------------------------------------------------------------------------------

// hBitmap NULL: a solid caret; (HBITMAP)1: a grey one; else the bitmap's shape. The caret is
// drawn by inverting pixels, blinks on a timer, and is hidden while its window paints.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);
