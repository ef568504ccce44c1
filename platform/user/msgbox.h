// Message boxes: a modal window with a text, an icon drawn by us and a row of standard buttons,
// run by its own message loop while its owner is disabled.
//
// Keyboard: Tab, Shift+Tab and the arrows move between the buttons, Enter and Space press the
// focused one (the MB_DEFBUTTONn button at first), a button's mnemonic presses it, and Escape
// (or the close box) answers IDCANCEL when there is a Cancel button, IDOK for an MB_OK box, and
// nothing otherwise. The owner gets WM_ENTERIDLE (MSGF_MESSAGEBOX, the box) when the queue is
// empty. Button texts follow the active code page: Traditional Chinese for 950, Simplified for
// 936.
//
// Without a display (the window system's null back end) nobody could answer: the box is not
// shown, its text goes to stderr and the answer is its default button.
#pragma once

#include "platform/user/winuser.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_USERICON 0x00000080L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define MB_MODEMASK 0x00003000L
#define MB_MISCMASK 0x0000C000L

// The id of the button pressed (IDOK, IDCANCEL, IDYES, ...); 0 when the box could not be made
// (an invalid owner: ERROR_INVALID_WINDOW_HANDLE; an unknown MB_ type: ERROR_INVALID_PARAMETER).
// lpCaption NULL: "Error", as in Win32. MB_TASKMODAL with no owner disables the thread's other
// top-level windows while the box is up.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
#define MessageBox MessageBoxA
int MessageBoxExA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType, WORD wLanguageId);
#define MessageBoxEx MessageBoxExA
