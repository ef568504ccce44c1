// Window classes and windows: registration, creation and destruction, the window tree and
// z-order, geometry, styles and window words, text and properties.
//
// Windows live in one table; an HWND is an index with a generation, so a handle kept after its
// window was destroyed is simply invalid (IsWindow is FALSE, calls fail with
// ERROR_INVALID_WINDOW_HANDLE) and never reaches a newer window. Any thread may query a window;
// its messages are delivered on the thread that created it.
#pragma once

#include "platform/user/winuser.h"

// ---- Classes --------------------------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
#define RegisterClass RegisterClassA
ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClass);
#define RegisterClassEx RegisterClassExA
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
#define UnregisterClass UnregisterClassA
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);
#define GetClassInfo GetClassInfoA
BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx);
#define GetClassInfoEx GetClassInfoExA
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
#define GetClassName GetClassNameA
ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex);
#define GetClassLongPtr GetClassLongPtrA
ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
#define SetClassLongPtr SetClassLongPtrA
DWORD GetClassLongA(HWND hWnd, int nIndex);
#define GetClassLong GetClassLongA
DWORD SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong);
#define SetClassLong SetClassLongA
WORD GetClassWord(HWND hWnd, int nIndex);

// Registers a class of the window system itself (the controls' "Button", "Edit", ...): global to
// the process, never unregistered; an application class of the same name is found first, as in
// Win32. The controls library calls it at start-up for each of its classes; until a class is
// registered, creating a window of it fails with ERROR_CANNOT_FIND_WND_CLASS.
ATOM UserRegisterSystemClass(const WNDCLASSEXA* lpWndClass);
// A hook run once, the first time any class is looked up by name, so the controls library can
// register its classes lazily. NULL removes it.
typedef void (*UserClassRegistrarProc)();
void UserSetSystemClassRegistrar(UserClassRegistrarProc proc);

// ---- Creation and destruction ---------------------------------------------------------------

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
#define CreateWindowEx CreateWindowExA
inline HWND CreateWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                          int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  return CreateWindowExA(0, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu,
                         hInstance, lpParam);
}
#define CreateWindow CreateWindowA
BOOL DestroyWindow(HWND hWnd);

// ---- State ----------------------------------------------------------------------------------

BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsChild(HWND hWndParent, HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL IsWindowUnicode(HWND hWnd);
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

// ---- Showing and placing --------------------------------------------------------------------

BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL ShowWindowAsync(HWND hWnd, int nCmdShow);
BOOL ShowOwnedPopups(HWND hWnd, BOOL fShow);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL BringWindowToTop(HWND hWnd);
BOOL CloseWindow(HWND hWnd);  // minimises, as Win32's does
BOOL OpenIcon(HWND hWnd);
HDWP BeginDeferWindowPos(int nNumWindows);
HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL EndDeferWindowPos(HDWP hWinPosInfo);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags);

// ---- Geometry -------------------------------------------------------------------------------

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);  // screen coordinates
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);  // (0, 0, width, height) of the client area
BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
HWND WindowFromPoint(POINT Point);
HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);
HWND RealChildWindowFromPoint(HWND hwndParent, POINT ptParentClientCoords);
// The window region: the part of the window, in window coordinates (0, 0 its top-left corner,
// frame included), where it is seen and takes the pointer; painting is clipped to it and the
// FromPoint calls pass over what lies outside it. After a successful SetWindowRgn the region
// belongs to the window system: the caller's handle is gone and must not be used or deleted (on
// failure it stays the caller's). NULL removes the region. bRedraw repaints the window and what
// its change uncovered. While the window is minimised the region waits: the minimised form is
// the window system's own. GetWindowRgn copies the region into hRgn and returns its type, or
// ERROR when the window has none.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
int GetWindowRgn(HWND hWnd, HRGN hRgn);

// ---- The window tree ------------------------------------------------------------------------

HWND GetParent(HWND hWnd);  // the parent of a child, the owner of a pop-up, else NULL
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetAncestor(HWND hwnd, UINT gaFlags);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
inline HWND GetNextWindow(HWND hWnd, UINT wCmd) { return GetWindow(hWnd, wCmd); }
HWND GetDesktopWindow();
HWND GetLastActivePopup(HWND hWnd);
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);
HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);
#define FindWindow FindWindowA
HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow);
#define FindWindowEx FindWindowExA
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
HMENU GetMenu(HWND hWnd);
BOOL SetMenu(HWND hWnd, HMENU hMenu);  // stores the menu; the menu bar itself is drawn by the menu code

// ---- Window words ---------------------------------------------------------------------------

LONG GetWindowLongA(HWND hWnd, int nIndex);
#define GetWindowLong GetWindowLongA
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
#define SetWindowLong SetWindowLongA
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
#define GetWindowLongPtr GetWindowLongPtrA
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
#define SetWindowLongPtr SetWindowLongPtrA
WORD GetWindowWord(HWND hWnd, int nIndex);
WORD SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord);

// ---- Text and properties --------------------------------------------------------------------

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
#define SetWindowText SetWindowTextA
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
#define GetWindowText GetWindowTextA
int GetWindowTextLengthA(HWND hWnd);
#define GetWindowTextLength GetWindowTextLengthA
// Properties: a string name or an atom (MAKEINTATOM) maps to a HANDLE-sized value.
BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData);
#define SetProp SetPropA
HANDLE GetPropA(HWND hWnd, LPCSTR lpString);
#define GetProp GetPropA
HANDLE RemovePropA(HWND hWnd, LPCSTR lpString);
#define RemoveProp RemovePropA
#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))

// ---- Default processing ---------------------------------------------------------------------

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
#define DefWindowProc DefWindowProcA
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
#define CallWindowProc CallWindowProcA
