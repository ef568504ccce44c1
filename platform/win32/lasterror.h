// The calling thread's last-error code, as Win32 keeps it: every call of this layer that fails
// sets it; most calls that succeed leave it as it was (those that document otherwise clear it).
#pragma once
#include "platform/win32/winerror.h"
#include "platform/win32/wintypes.h"

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

// The Win32 code for an errno value (ENOENT -> ERROR_FILE_NOT_FOUND, EACCES -> ERROR_ACCESS_DENIED,
// ...). Used at the boundary with Linux calls, so that every part maps errors the same way.
DWORD Win32ErrorFromErrno(int err);
// SetLastError(Win32ErrorFromErrno(err)).
void SetLastErrorFromErrno(int err);
