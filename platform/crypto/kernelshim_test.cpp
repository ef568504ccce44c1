// Stand-ins for kernel calls whose implementation has not landed yet, for this test program
// only. They are weak: the kernel's own definitions win as soon as they are linked in.
#include <cerrno>
#include <cstdlib>

#include "platform/win32/globalmem.h"
#include "platform/win32/lasterror.h"

namespace {
thread_local DWORD t_lastError = 0;
}

__attribute__((weak)) DWORD GetLastError() { return t_lastError; }
__attribute__((weak)) void SetLastError(DWORD e) { t_lastError = e; }
__attribute__((weak)) DWORD Win32ErrorFromErrno(int err) {
  return err == ENOENT ? ERROR_FILE_NOT_FOUND : err == EACCES ? ERROR_ACCESS_DENIED : 31;
}
__attribute__((weak)) HLOCAL LocalAlloc(UINT, SIZE_T n) { return calloc(1, n ? n : 1); }
__attribute__((weak)) HLOCAL LocalFree(HLOCAL p) {
  free(p);
  return nullptr;
}
