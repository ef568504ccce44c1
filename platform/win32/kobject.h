// Inside the kernel services: the kernel objects behind HANDLEs and the one table that maps
// handles to them. Not for callers outside platform/win32.
//
// Waiting: every waitable object is guarded by one process-wide lock (SyncLock()). A waiter
// registers itself on each object it waits for and sleeps on its own condition variable; a
// change of state wakes the registered waiters, which then check again. One lock keeps
// WaitForMultipleObjects(all) atomic and simple; the hot locks of the program are critical
// sections, which never come here.
#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/wintypes.h"

namespace gox::kernel {

enum class Kind { File, Pipe, Thread, Process, Event, Mutex, Semaphore, Find, Other };

struct Waiter {
  std::condition_variable cv;
};

std::mutex& SyncLock();

class KObject {
 public:
  explicit KObject(Kind k) : kind(k) {}
  virtual ~KObject() = default;
  const Kind kind;

  // ---- waitable protocol (called with SyncLock held) ----
  virtual bool Waitable() const { return false; }
  // Whether a wait by thread tid would be satisfied now.
  virtual bool Signaled(DWORD tid) { return false; }
  // Takes the signal (auto-reset event, semaphore unit, mutex ownership). Returns true when the
  // acquisition found the object abandoned (mutexes).
  virtual bool Acquire(DWORD tid) { return false; }
  // Objects whose state another process changes without telling us (named mutexes): a waiter
  // polls them.
  virtual bool NeedsPolling() const { return false; }

  // Wakes the waiters (SyncLock held).
  // Called when the last handle of the object is closed (another thread may still be inside a
  // call on it: blocking calls use this to give up).
  virtual void OnLastHandleClosed() {}
  std::atomic<int> handleCount{0};

  void WakeWaiters() {
    for (Waiter* w : waiters) w->cv.notify_all();
  }
  std::vector<Waiter*> waiters;
};

// Objects that ReadFile/WriteFile work on: files (Kind::File) and pipes (Kind::Pipe).
class StreamObject : public KObject {
 public:
  explicit StreamObject(Kind k) : KObject(k) {}
  virtual BOOL Read(void* buf, DWORD n, DWORD* got) = 0;
  virtual BOOL Write(const void* buf, DWORD n, DWORD* put) = 0;
  virtual BOOL Flush() = 0;
  // The descriptor (for handing to a child process); -1 when there is none.
  virtual int Fd() const = 0;
};
inline StreamObject* AsStream(const std::shared_ptr<KObject>& o) {
  return o && (o->kind == Kind::File || o->kind == Kind::Pipe) ? static_cast<StreamObject*>(o.get()) : nullptr;
}
// A handle for an anonymous pipe end or another descriptor this layer made (namedpipe.cpp).
HANDLE HandleForPipeFd(int fd, bool readable, bool writable);
// CreateFile on "\\.\pipe\name" (namedpipe.cpp).
HANDLE OpenPipeClient(const char* name, DWORD access);
// Whether text names a pipe ("\\.\pipe\...", any case).
bool IsPipeName(const char* name);

// The handle table. Handles are small multiples of 4 so they never collide with the pseudo
// handles (-1, -2) or with NULL.
HANDLE AddHandle(std::shared_ptr<KObject> obj);
// The object of a handle, or null (and ERROR_INVALID_HANDLE set) for an unknown one.
std::shared_ptr<KObject> GetObject(HANDLE h);
template <class T>
std::shared_ptr<T> GetAs(HANDLE h, Kind k) {
  std::shared_ptr<KObject> o = GetObject(h);
  if (!o || o->kind != k) return nullptr;
  return std::static_pointer_cast<T>(o);
}
// Removes the handle; the object goes when its last reference does.
std::shared_ptr<KObject> RemoveHandle(HANDLE h);

// The calling thread's id (cached).
DWORD CurrentTid();

// Per-thread bookkeeping hooks: mutexes owned by a thread are abandoned when it ends.
class MutexObject;
void NoteOwned(MutexObject* m);
void NoteReleased(MutexObject* m);
// Called by a thread on its way out (not under SyncLock).
void AbandonOwnedMutexes();

// The pseudo handles of GetCurrentProcess and GetCurrentThread.
inline HANDLE const kPseudoProcess = reinterpret_cast<HANDLE>(intptr_t{-1});
inline HANDLE const kPseudoThread = reinterpret_cast<HANDLE>(intptr_t{-2});

// ---- helpers shared by the implementation files ----
// The user's private runtime folder for a purpose ("sync", "pipes"): $XDG_RUNTIME_DIR/miratholm-<what>,
// else $TMPDIR (or /tmp)/miratholm-<uid>/<what>; created 0700. Empty (and SetLastError) when it cannot
// be made, or when a folder on the way is not this user's own with mode 0700 (ERROR_ACCESS_DENIED).
std::string RuntimeDir(const char* what);
// Thread objects of threads.cpp: marks the thread's end (exit code, abandoned mutexes, waiters).
class ThreadObject;
// Monotonic milliseconds for time-outs.
uint64_t NowMs();

}  // namespace gox::kernel

// The full Windows path of a name, from the text alone (files.cpp; PathCombine uses it too).
std::string FullWinPath(LPCSTR name);
