// The framework's calling-convention markers and the few Windows type names it uses that the
// Windows types header leaves out.
#pragma once
#include "platform/win32/wintypes.h"

#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef PASCAL
#define PASCAL
#endif
#ifndef AFX_CDECL
#define AFX_CDECL
#endif

typedef UINT* PUINT;
