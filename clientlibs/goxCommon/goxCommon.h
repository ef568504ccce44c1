// The maker's common-dialog library: modal runs, the one message-box helper, the common error
// state and the edition test. Everything here belongs to the UI thread.
#pragma once
#include "platform/mfc/afxwin.h"
#include "platform/mfc/CPropertySheet.h"

// ---- Modal dialogs ----
// Runs the dialog modally and gives DoModal's answer. With bOnlyOne, a second dialog while
// another run by goxDoModal is up is refused: message 35077 is shown and the answer is -1.
// With bRestoreFocus the window that had the focus gets it back afterwards. bTopMost is kept
// for callers; the window system has no always-on-top band.
INT_PTR goxDoModal(CDialog* pDlg, BOOL bOnlyOne = FALSE, BOOL bRestoreFocus = TRUE, BOOL bTopMost = FALSE);
// A property sheet runs the same way and counts as one of those dialogs.
INT_PTR goxDoModal(CPropertySheet* pSheet, BOOL bOnlyOne = FALSE, BOOL bRestoreFocus = TRUE, BOOL bTopMost = FALSE);
// How many dialogs goxDoModal is running now.
int goxGetModalDepth();
// Hides the visible dialogs the library is running (a hidden program leaves none on the
// screen), remembering them, or shows those same dialogs again; one that went meanwhile is
// forgotten.
void goxShowTopWindow(BOOL bShow);

// ---- Message boxes ----
// The UI string nID (or the text) in a message box owned by hOwner; without an owner, by the
// first visible window of the filter (goxSetFilterHwnd), else the active window. "%1".."%3" in
// the text take the arguments, and so does each "%s" in turn. A type without an icon gets the
// exclamation icon. The caption is the application's name. Answer: the button pressed.
int goxShowMessage(HWND hOwner, UINT nID, UINT nType = 0, LPCSTR szArg1 = nullptr, LPCSTR szArg2 = nullptr,
                   LPCSTR szArg3 = nullptr);
int goxShowMessageStr(HWND hOwner, LPCSTR szText, UINT nType = 0);
// The same under a caption of its own (NULL or empty: the program's caption).
int goxShowMessageCaptioned(HWND hOwner, LPCSTR szText, LPCSTR szCaption, UINT nType = 0);
// The windows that may own message boxes shown without an owner: with nFlag 0 the list
// replaces the filter, with 1 it is added to it; an empty list with flag 0 clears it.
void goxSetFilterHwnd(const HWND* phWnds, int nCount, int nFlag);
// Takes one window out of that filter; 1 when it was in it, else 0.
int goxRemoveFilterHwnd(HWND hWnd);
// The pop-ups (drop-down lists of bar combos) that close when a modal dialog or a message box of
// the library comes up: each gets WM_CANCELMODE first, so none stays over the box or keeps the
// mouse. nFlag 0 adds the windows, 1 removes them; windows that went are forgotten.
void goxSetFilterPopupHwnd(const HWND* phWnds, int nCount, int nFlag);

// ---- The common error state ----
// One error at a time: a code (its text is the UI string of that number) or the text of an
// exception. Setting one replaces the other.
void goxSetErrCode(int nCode);
inline void _goxSetErrCode(int nCode) { goxSetErrCode(nCode); }
void goxSetErrException(const CException* pException);
void goxResetErrCode();
int goxGetErrCode();
// The error's text into the buffer (cut to nSize - 1 bytes, never inside a double-byte
// character); "" when there is none. The text's length.
int goxGetErrString(LPSTR szBuffer, int nSize);

// ---- Edition ----
// TRUE when the program runs in Traditional Chinese (code page 950).
BOOL IsTraditionChinese();
