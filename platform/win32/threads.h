// Threads with Win32's calls: CreateThread and the C runtime's _beginthreadex/_beginthread,
// waitable thread handles, exit codes, suspended start, thread ids and priorities.
//
// Every thread the program starts is meant to end by returning from its function (or ExitThread
// / _endthreadex); TerminateThread is not offered, because killing a thread mid-way leaves its
// locks and heap in an unknown state: it fails with ERROR_NOT_SUPPORTED and the caller's
// fall-back (waiting again, logging) takes over.
#pragma once
#include "platform/win32/wintypes.h"

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

#define STILL_ACTIVE 259
#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7fffffff

// lpThreadId may be NULL. With CREATE_SUSPENDED the thread starts at the first ResumeThread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                    LPDWORD lpThreadId);
// The creation suspension only: resuming a started thread does nothing and returns 0; a thread
// cannot be suspended once it runs (SuspendThread fails with ERROR_NOT_SUPPORTED). Returns the
// previous suspend count, (DWORD)-1 on failure.
DWORD ResumeThread(HANDLE hThread);
DWORD SuspendThread(HANDLE hThread);
[[noreturn]] void ExitThread(DWORD dwExitCode);
BOOL TerminateThread(HANDLE hThread, DWORD dwExitCode);
// STILL_ACTIVE while the thread runs.
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
DWORD GetCurrentThreadId();
// A pseudo-handle meaning "the calling thread" (not closed; CloseHandle on it does nothing).
HANDLE GetCurrentThread();
DWORD GetThreadId(HANDLE Thread);
// The priority is kept on the thread and reported back; Linux gives an unprivileged process no
// way to raise a thread above others, so the scheduler is not told.
BOOL SetThreadPriority(HANDLE hThread, int nPriority);
int GetThreadPriority(HANDLE hThread);
// Gives the processor to another ready thread; TRUE when there was one to run (as best known).
BOOL SwitchToThread();

// The C runtime's forms. _beginthreadex returns the thread handle as uintptr_t (0 on failure,
// errno set); _beginthread's handle is closed by the thread itself when it ends (so it must not
// be waited on after that), as the C runtime does.
typedef unsigned(__stdcall* _beginthreadex_proc_type)(void*);
typedef void(__cdecl* _beginthread_proc_type)(void*);
uintptr_t _beginthreadex(void* security, unsigned stack_size, _beginthreadex_proc_type start_address,
                         void* arglist, unsigned initflag, unsigned* thrdaddr);
[[noreturn]] void _endthreadex(unsigned retval);
uintptr_t _beginthread(_beginthread_proc_type start_address, unsigned stack_size, void* arglist);
[[noreturn]] void _endthread();
