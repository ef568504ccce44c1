// VornProxy: the login-server library. The login result is handed out item by item: login
// information kinds (numbers), some of them keyed (kind 28, the per-exchange mapping, is keyed
// by the exchange id as decimal text). Login options are kept here as well, as decimal text.
#pragma once

#include "platform/win32/wintypes.h"

// Login information kind nItem (under lpszKey for a keyed kind, else NULL) copied into a buffer
// of nSize bytes, terminator included (longer text is cut). FALSE when the library holds no
// such information, or for a null or empty buffer.
BOOL VornGetLoginInfo(int nItem, LPSTR lpBuffer, int nSize, LPCSTR lpszKey = nullptr);
// Stores the text of kind nItem (under lpszKey); a null text removes it.
BOOL VornSetLoginInfo(int nItem, LPCSTR lpszValue, LPCSTR lpszKey = nullptr);
