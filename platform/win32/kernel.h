// The Win32 kernel services of the platform layer, gathered: last error, the handle table,
// paths and files, the shell's path helpers, INI profiles, the registry, time, threads and
// synchronisation, processes and pipes, environment and modules, global memory.
#pragma once
#include "platform/win32/wintypes.h"
#include "platform/win32/winerror.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/handles.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/files.h"
#include "platform/win32/shellpath.h"
#include "platform/win32/profile.h"
#include "platform/win32/registry.h"
#include "platform/win32/wintime.h"
#include "platform/win32/sync.h"
#include "platform/win32/threads.h"
#include "platform/win32/processes.h"
#include "platform/win32/namedpipe.h"
#include "platform/win32/environment.h"
#include "platform/win32/modules.h"
#include "platform/win32/globalmem.h"
