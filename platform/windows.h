// The Win32 API as the program sees it: types, kernel, code pages, GDI and the window system.
// Each piece lives in its own folder; this header only gathers them.
#pragma once
#include "platform/win32/wintypes.h"
#include "platform/win32/winerror.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/user.h"
