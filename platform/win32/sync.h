// Synchronisation: critical sections, SRW locks, events, mutexes, semaphores, the wait calls,
// the interlocked operations and thread-local slots, with Win32's semantics.
//
// Events, mutexes and semaphores are kernel objects in the handle table (handles.h): closed by
// CloseHandle, waited on with WaitForSingleObject/WaitForMultipleObjects together with thread
// and process handles. Names: one name space per process for events, mutexes and semaphores
// (opening a name of another kind fails with ERROR_INVALID_HANDLE, as Windows); a NAMED MUTEX is
// also machine-wide for the user: it is held through a lock file under $XDG_RUNTIME_DIR, so a
// second process creating the same name gets ERROR_ALREADY_EXISTS and can wait for ownership.
// The "Global\" and "Local\" prefixes are accepted and ignored.
#pragma once
#include <atomic>

#include "platform/win32/wintypes.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define WAIT_IO_COMPLETION 0x000000C0u
#define MAXIMUM_WAIT_OBJECTS 64
#define STATUS_WAIT_0 ((DWORD)0x00000000L)
#define STATUS_ABANDONED_WAIT_0 ((DWORD)0x00000080L)

#define MUTEX_ALL_ACCESS 0x1F0001
#define EVENT_ALL_ACCESS 0x1F0003
#define EVENT_MODIFY_STATE 0x0002
#define SEMAPHORE_ALL_ACCESS 0x1F0003
#define SEMAPHORE_MODIFY_STATE 0x0002
#define CREATE_EVENT_MANUAL_RESET 0x00000001
#define CREATE_EVENT_INITIAL_SET 0x00000002
#define CREATE_MUTEX_INITIAL_OWNER 0x00000001

// ---- Critical sections --------------------------------------------------------------------------
// Recursive, owned by the entering thread, as Win32's. Fast path: one atomic operation to enter
// and one to leave when nobody contends; a contended enter spins briefly, then sleeps on a
// futex. The structure is opaque storage; do not copy it once initialised.
typedef struct _RTL_CRITICAL_SECTION {
  std::atomic<int32_t> LockCount;  // 0 free, 1 held, 2 held with sleepers
  int32_t RecursionCount;
  std::atomic<DWORD> OwningThread;  // thread id of the owner, 0 when free
  DWORD SpinCount;
  void* DebugInfo;
} CRITICAL_SECTION, *LPCRITICAL_SECTION, RTL_CRITICAL_SECTION, *PRTL_CRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// ---- Slim reader/writer locks (not recursive) ----------------------------------------------------
typedef struct _RTL_SRWLOCK {
  PVOID Ptr;
} SRWLOCK, *PSRWLOCK;
#define SRWLOCK_INIT {0}
void InitializeSRWLock(PSRWLOCK SRWLock);
void AcquireSRWLockExclusive(PSRWLOCK SRWLock);
void ReleaseSRWLockExclusive(PSRWLOCK SRWLock);
void AcquireSRWLockShared(PSRWLOCK SRWLock);
void ReleaseSRWLockShared(PSRWLOCK SRWLock);
BOOLEAN TryAcquireSRWLockExclusive(PSRWLOCK SRWLock);
BOOLEAN TryAcquireSRWLockShared(PSRWLOCK SRWLock);

// ---- Events ------------------------------------------------------------------------------------
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName);
inline constexpr auto& CreateEvent = CreateEventA;
HANDLE OpenEventA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
inline constexpr auto& OpenEvent = OpenEventA;
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);
// Releases the threads waiting now (all for a manual event, one for an auto event) and leaves
// the event reset.
BOOL PulseEvent(HANDLE hEvent);

// ---- Mutexes -----------------------------------------------------------------------------------
// Recursive and owner-tracked; ReleaseMutex by a thread that does not own it fails with
// ERROR_NOT_OWNER. A thread that ends while owning a mutex abandons it: the next wait gets
// WAIT_ABANDONED and the ownership. Across processes a dead owner's lock is released by the
// system; the next owner then gets WAIT_OBJECT_0 (the abandonment is not seen across processes).
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
inline constexpr auto& CreateMutex = CreateMutexA;
HANDLE OpenMutexA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
inline constexpr auto& OpenMutex = OpenMutexA;
BOOL ReleaseMutex(HANDLE hMutex);

// ---- Semaphores --------------------------------------------------------------------------------
HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount,
                        LPCSTR lpName);
inline constexpr auto& CreateSemaphore = CreateSemaphoreA;
HANDLE OpenSemaphoreA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
inline constexpr auto& OpenSemaphore = OpenSemaphoreA;
// FALSE with ERROR_TOO_MANY_POSTS when the count would pass the maximum.
BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);

// ---- Waits -------------------------------------------------------------------------------------
// Waitable: events, mutexes, semaphores, threads (signalled when ended), processes (signalled
// when ended). A file or other handle gives WAIT_FAILED with ERROR_INVALID_HANDLE.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
// bWaitAll FALSE: WAIT_OBJECT_0 + the lowest index signalled (WAIT_ABANDONED_0 + index for an
// abandoned mutex); TRUE: returns when all are signalled at once, acquiring all atomically.
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable);
DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds,
                               BOOL bAlertable);
// Signals one object and waits on another (the two steps are not atomic here).
DWORD SignalObjectAndWait(HANDLE hObjectToSignal, HANDLE hObjectToWaitOn, DWORD dwMilliseconds, BOOL bAlertable);

// ---- Interlocked -------------------------------------------------------------------------------
// Full barriers, on 32-bit LONG as Win32 (and the 64-bit and pointer forms).
LONG InterlockedIncrement(LONG volatile* Addend);
LONG InterlockedDecrement(LONG volatile* Addend);
LONG InterlockedExchange(LONG volatile* Target, LONG Value);
LONG InterlockedCompareExchange(LONG volatile* Destination, LONG Exchange, LONG Comparand);
LONG InterlockedExchangeAdd(LONG volatile* Addend, LONG Value);
LONGLONG InterlockedIncrement64(LONGLONG volatile* Addend);
LONGLONG InterlockedDecrement64(LONGLONG volatile* Addend);
LONGLONG InterlockedExchange64(LONGLONG volatile* Target, LONGLONG Value);
LONGLONG InterlockedCompareExchange64(LONGLONG volatile* Destination, LONGLONG Exchange, LONGLONG Comparand);
LONGLONG InterlockedExchangeAdd64(LONGLONG volatile* Addend, LONGLONG Value);
PVOID InterlockedExchangePointer(PVOID volatile* Target, PVOID Value);
PVOID InterlockedCompareExchangePointer(PVOID volatile* Destination, PVOID Exchange, PVOID Comparand);

// ---- Thread-local slots ------------------------------------------------------------------------
#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)
DWORD TlsAlloc();
BOOL TlsFree(DWORD dwTlsIndex);
LPVOID TlsGetValue(DWORD dwTlsIndex);  // clears the last error on success, as Win32
BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue);
