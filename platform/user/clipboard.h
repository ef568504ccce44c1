// The clipboard: one per process, opened by one thread at a time. Data handles are GlobalAlloc
// blocks owned by the clipboard once set. CF_TEXT and CF_UNICODETEXT are each made from the other
// when only one was set; text is also handed to the display back end (the desktop's clipboard),
// and when another program owns that, CF_TEXT comes from it.
#pragma once

#include "platform/user/winuser.h"

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
// 0xC000..0xFFFF, shared with registered window messages; same name, same number.
UINT RegisterClipboardFormatA(LPCSTR lpszFormat);
#define RegisterClipboardFormat RegisterClipboardFormatA
int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount);
#define GetClipboardFormatName GetClipboardFormatNameA
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();
