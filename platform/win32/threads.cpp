// Threads over pthreads: a thread object in the handle table that becomes signalled when the
// thread ends, with its exit code; suspended start; the C runtime's _beginthread(ex).
#include "platform/win32/threads.h"

#include <pthread.h>
#include <sched.h>

#include <cerrno>
#include <condition_variable>

#include "platform/win32/kobject.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/sync.h"

namespace gox::kernel {

// Shared by the handle table and the running thread's EndGuard, so closing the handle early does
// not free it under the thread, and an open handle can still read the exit code after the end.
class ThreadObject : public KObject {
 public:
  ThreadObject() : KObject(Kind::Thread) {}
  bool Waitable() const override { return true; }
  // Waiting consumes nothing and ended never goes back to false, so any number of waits succeed
  // once the thread is over.
  bool Signaled(DWORD) override { return ended; }

  // Under SyncLock.
  bool ended = false;
  bool started = false;   // left the creation suspension
  DWORD exitCode = STILL_ACTIVE;
  // Zero until the new thread fills it in; CreateThread waits for that change.
  DWORD tid = 0;
  int priority = THREAD_PRIORITY_NORMAL;
  // Serves both directions, the creator waiting for tid and the thread waiting for started, which
  // is why it is notified with notify_all.
  std::condition_variable startCv;

  // Set before pthread_create and not changed after, so the new thread reads these without the
  // lock.
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID param = nullptr;
  // _beginthread closes its own handle at the end.
  HANDLE selfHandle = nullptr;
  bool closeOwnHandle = false;
};

namespace {

// Null on threads not started by CreateThread, such as the main thread. The raw pointer holds
// because EndGuard keeps the object alive and clears this at the end.
thread_local ThreadObject* t_self = nullptr;
// Carries the code from ThreadMain's return or from ExitThread to EndGuard, which publishes it.
thread_local DWORD t_exitCode = 0;

// Ends the thread's object on every way out of the thread (return, ExitThread's unwinding).
struct EndGuard {
  std::shared_ptr<ThreadObject> obj;
  ~EndGuard() {
    // Done before ended is set, so whoever waits for this thread to end does not get ahead of the
    // hand-over of its mutexes.
    AbandonOwnedMutexes();
    HANDLE own = nullptr;
    {
      std::lock_guard lk(SyncLock());
      // Code and flag change under one lock, so GetExitCodeThread cannot see an ended thread with
      // a stale code.
      obj->exitCode = t_exitCode;
      obj->ended = true;
      obj->WakeWaiters();
      if (obj->closeOwnHandle) own = obj->selfHandle;
    }
    // The handle may have been closed meanwhile and its value given to another object, so it is
    // removed only if it still names this one.
    if (own && GetObject(own).get() == obj.get()) RemoveHandle(own);
    t_self = nullptr;
  }
};

void* ThreadMain(void* arg) {
  // Takes over the reference CreateThread put on the heap. The guard exists before any user code
  // runs, so both ways out pass through it.
  EndGuard guard{std::shared_ptr<ThreadObject>(*static_cast<std::shared_ptr<ThreadObject>*>(arg))};
  delete static_cast<std::shared_ptr<ThreadObject>*>(arg);
  ThreadObject* self = guard.obj.get();
  t_self = self;
  {
    std::unique_lock lk(SyncLock());
    self->tid = CurrentTid();
    self->startCv.notify_all();  // the creator waits for the id
    // A suspended thread is a real pthread parked here. The wait gives up SyncLock, letting the
    // creator read tid, and returns at once if started is already true.
    self->startCv.wait(lk, [&] { return self->started; });
  }
  // When start ends through ExitThread this assignment is never reached, and the code set there
  // stands.
  t_exitCode = self->start(self->param);
  return nullptr;
}

}  // namespace
}  // namespace gox::kernel

using namespace gox::kernel;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  auto obj = std::make_shared<ThreadObject>();
  obj->start = lpStartAddress;
  obj->param = lpParameter;
  obj->started = !(dwCreationFlags & CREATE_SUSPENDED);
  HANDLE h = AddHandle(obj);
  obj->selfHandle = h;

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Nobody joins these threads; their end is seen through the ThreadObject.
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (dwStackSize) {
    // pthread_attr_setstacksize rejects sizes below PTHREAD_STACK_MIN, so small requests are
    // raised to it; 0 keeps the default size.
    size_t sz = dwStackSize < size_t(PTHREAD_STACK_MIN) ? size_t(PTHREAD_STACK_MIN) : dwStackSize;
    pthread_attr_setstacksize(&attr, sz);
  }
  pthread_t th;
  // The new thread's own reference. ThreadMain deletes it; if pthread_create fails, it is deleted
  // here.
  auto* arg = new std::shared_ptr<ThreadObject>(obj);
  int rc = pthread_create(&th, &attr, ThreadMain, arg);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete arg;
    RemoveHandle(h);
    // pthread_create returns its error code and does not set errno.
    SetLastError(rc == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : Win32ErrorFromErrno(rc));
    return NULL;
  }
  {
    // Applies to suspended threads too, since ThreadMain records the id before it parks.
    std::unique_lock lk(SyncLock());
    obj->startCv.wait(lk, [&] { return obj->tid != 0; });
  }
  if (lpThreadId) *lpThreadId = obj->tid;
  return h;
}

DWORD ResumeThread(HANDLE hThread) {
  auto t = GetAs<ThreadObject>(hThread, Kind::Thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return DWORD(-1);
  }
  std::lock_guard lk(SyncLock());
  // Creation suspension counts as one, so the first resume returns 1 and later ones 0.
  if (t->started) return 0;
  t->started = true;
  t->startCv.notify_all();
  return 1;
}

DWORD SuspendThread(HANDLE hThread) {
  if (!GetAs<ThreadObject>(hThread, Kind::Thread) && hThread != kPseudoThread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return DWORD(-1);
  }
  SetLastError(ERROR_NOT_SUPPORTED);
  return DWORD(-1);
}

void ExitThread(DWORD dwExitCode) {
  // Must be set before unwinding begins, because EndGuard reads it on the way out.
  t_exitCode = dwExitCode;
  // Unwinds the thread's stack (destructors run), then the end guard records the code.
  pthread_exit(nullptr);
}

BOOL TerminateThread(HANDLE hThread, DWORD) {
  if (!GetAs<ThreadObject>(hThread, Kind::Thread)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  if (!lpExitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The calling thread is running by definition, so no lookup is needed.
  if (hThread == kPseudoThread) {
    *lpExitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto t = GetAs<ThreadObject>(hThread, Kind::Thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A thread that returns 259 itself looks like STILL_ACTIVE; waiting on the handle tells the two
  // apart.
  std::lock_guard lk(SyncLock());
  *lpExitCode = t->ended ? t->exitCode : STILL_ACTIVE;
  return TRUE;
}

DWORD GetCurrentThreadId() { return CurrentTid(); }
HANDLE GetCurrentThread() { return kPseudoThread; }

DWORD GetThreadId(HANDLE Thread) {
  if (Thread == kPseudoThread) return CurrentTid();
  auto t = GetAs<ThreadObject>(Thread, Kind::Thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return t->tid;
}

namespace {
// Accepts -15, 15 and -2 to 2; 3, for example, is refused.
bool ValidPriority(int p) {
  return p == THREAD_PRIORITY_IDLE || p == THREAD_PRIORITY_TIME_CRITICAL ||
         (p >= THREAD_PRIORITY_LOWEST && p <= THREAD_PRIORITY_HIGHEST);
}
thread_local int t_ownPriority = THREAD_PRIORITY_NORMAL;
}  // namespace

BOOL SetThreadPriority(HANDLE hThread, int nPriority) {
  if (!ValidPriority(nPriority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hThread == kPseudoThread) {
    // Stored on the object as well, so other threads that ask through a real handle see the
    // change.
    if (t_self) {
      std::lock_guard lk(SyncLock());
      t_self->priority = nPriority;
    }
    t_ownPriority = nPriority;
    return TRUE;
  }
  auto t = GetAs<ThreadObject>(hThread, Kind::Thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lk(SyncLock());
  t->priority = nPriority;
  return TRUE;
}

int GetThreadPriority(HANDLE hThread) {
  if (hThread == kPseudoThread) {
    // The object comes first because another thread may have changed it through a real handle;
    // t_ownPriority serves threads without one.
    if (t_self) {
      std::lock_guard lk(SyncLock());
      return t_self->priority;
    }
    return t_ownPriority;
  }
  auto t = GetAs<ThreadObject>(hThread, Kind::Thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  std::lock_guard lk(SyncLock());
  return t->priority;
}

BOOL SwitchToThread() { return sched_yield() == 0 ? TRUE : FALSE; }

// ---- The C runtime's forms -----------------------------------------------------------------------
namespace {
// Exactly one of ex and plain is set, and CrtThunk picks the call by it.
struct CrtStart {
  _beginthreadex_proc_type ex;
  _beginthread_proc_type plain;
  void* arg;
};
DWORD WINAPI CrtThunk(LPVOID p) {
  CrtStart s = *static_cast<CrtStart*>(p);
  // Freed before the call, because the function may leave through _endthreadex and never come back
  // here.
  delete static_cast<CrtStart*>(p);
  if (s.ex) return s.ex(s.arg);
  s.plain(s.arg);
  return 0;
}
}  // namespace

uintptr_t _beginthreadex(void*, unsigned stack_size, _beginthreadex_proc_type start_address, void* arglist,
                         unsigned initflag, unsigned* thrdaddr) {
  if (!start_address) {
    errno = EINVAL;
    return 0;
  }
  auto* s = new CrtStart{start_address, nullptr, arglist};
  DWORD tid = 0;
  HANDLE h = CreateThread(nullptr, stack_size, CrtThunk, s, initflag & CREATE_SUSPENDED, &tid);
  if (!h) {
    // No thread was started, so CrtThunk will not free this.
    delete s;
    errno = EAGAIN;
    return 0;
  }
  if (thrdaddr) *thrdaddr = tid;
  return reinterpret_cast<uintptr_t>(h);
}

void _endthreadex(unsigned retval) { ExitThread(retval); }

uintptr_t _beginthread(_beginthread_proc_type start_address, unsigned stack_size, void* arglist) {
  if (!start_address) {
    errno = EINVAL;
    // Failure is -1 here, but 0 in _beginthreadex.
    return uintptr_t(-1);
  }
  auto* s = new CrtStart{nullptr, start_address, arglist};
  HANDLE h = CreateThread(nullptr, stack_size, CrtThunk, s, CREATE_SUSPENDED, nullptr);
  if (!h) {
    delete s;
    errno = EAGAIN;
    return uintptr_t(-1);
  }
  // The thread closes its own handle when it ends; set that before it can run.
  if (auto t = GetAs<ThreadObject>(h, Kind::Thread)) {
    std::lock_guard lk(SyncLock());
    t->closeOwnHandle = true;
  }
  // From here the thread may finish and close the handle at any moment, even before the caller
  // receives it.
  ResumeThread(h);
  return reinterpret_cast<uintptr_t>(h);
}

void _endthread() { ExitThread(0); }
