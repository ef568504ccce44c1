/*
 * A failed check ends in AfxAssertFailedLine, which aborts and never returns, so
 * AfxAssertValidObject can dereference the pointer right after its null test.
 */
#include "platform/mfc/AfxDebug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/mfc/CObject.h"

void AFXAPI AfxAssertFailedLine(const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s(%d)\n", file, line);
  std::fflush(stderr);
  std::abort();
}

void AFXAPI AfxAssertValidObject(const CObject* pOb, const char* file, int line) {
  if (pOb == nullptr) AfxAssertFailedLine(file, line);
  pOb->AssertValid();
}

void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...) {
  // Read once, on the first call: changing the variable later has no effect.
  static const bool enabled = std::getenv("GOX_DEBUG") != nullptr;
  if (!enabled || lpszFormat == nullptr) return;
  va_list args;
  va_start(args, lpszFormat);
  std::vfprintf(stderr, lpszFormat, args);
  va_end(args);
}
