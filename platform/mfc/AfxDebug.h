// Debugging aids of the framework: ASSERT, VERIFY, TRACE, ASSERT_VALID, AfxIsValidAddress.
//
// Assertions are active only in debug builds (_DEBUG or GOX_ASSERTS defined); in other builds
// ASSERT's expression is type-checked but never evaluated, exactly as the framework's release
// build does, and VERIFY still evaluates its expression. A failed assertion prints the file and
// line on stderr and aborts, which is what a run without a debugger comes to on Windows.
#pragma once
#include "platform/mfc/AfxDefs.h"

class CObject;

void AFXAPI AfxAssertFailedLine(const char* file, int line);
void AFXAPI AfxAssertValidObject(const CObject* pOb, const char* file, int line);
// Writes a printf-style message to stderr when the environment variable GOX_DEBUG is set, the
// stand-in for the debugger output window.
void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...) __attribute__((format(printf, 1, 2)));

// The framework only checks for NULL here (the modern framework does no more either): the
// address-space probes of old Windows versions cannot be told from a real fault.
inline BOOL AFXAPI AfxIsValidAddress(const void* p, UINT_PTR nBytes, BOOL bReadWrite = TRUE) {
  (void)nBytes;
  (void)bReadWrite;
  return p != nullptr;
}
inline BOOL AFXAPI AfxIsValidString(LPCSTR psz, int nLength = -1) {
  (void)nLength;
  return psz != nullptr;
}

#if defined(_DEBUG) || defined(GOX_ASSERTS)
#define ASSERT(f) ((f) ? (void)0 : ::AfxAssertFailedLine(__FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(pOb) (::AfxAssertValidObject(pOb, __FILE__, __LINE__))
#define TRACE(...) ::AfxTrace(__VA_ARGS__)
#else
#define ASSERT(f) ((void)sizeof(!(f)))
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(pOb) ((void)sizeof(pOb))
#define TRACE(...) (true ? (void)0 : ::AfxTrace(__VA_ARGS__))
#endif
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
#define DEBUG_NEW new
#define THIS_FILE __FILE__
