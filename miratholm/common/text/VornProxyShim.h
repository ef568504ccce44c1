// The login-server library's (VornProxy) call that the symbol helpers make, declared here because
// that library has not landed yet; the login library defines it (tests bring their own).
#pragma once

#include "platform/win32/wintypes.h"

// Login information item nItem (keyed by lpszKey for the per-key items, such as item 28, the
// per-exchange mapping keyed by the exchange id as decimal text) into a buffer of nSize bytes,
// terminator included. FALSE when the login library has no such information.
BOOL VornGetLoginInfo(int nItem, LPSTR lpBuffer, int nSize, LPCSTR lpszKey);
