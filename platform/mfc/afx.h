// The non-window part of the application framework: strings, collections, runtime classes,
// files, dates and times, synchronisation, worker threads.
#pragma once
#include "platform/windows.h"
#if __has_include("platform/mfc/CString.h")
#include "platform/mfc/CString.h"
#endif
#if __has_include("platform/mfc/core.h")
#include "platform/mfc/core.h"
#endif
