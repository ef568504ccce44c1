// One handle table for every kernel object of this layer (files, pipes, threads, processes,
// events, mutexes, semaphores, find handles, registry keys are separate). CloseHandle closes any
// of them; the object lives until its last handle is closed and nobody waits on it any more.
#pragma once
#include "platform/win32/wintypes.h"

#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002
#define HANDLE_FLAG_INHERIT 0x00000001

BOOL CloseHandle(HANDLE hObject);
// Only within this process (hSourceProcess and hTargetProcess are GetCurrentProcess()).
BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle,
                     DWORD dwOptions);
BOOL SetHandleInformation(HANDLE hObject, DWORD dwMask, DWORD dwFlags);
