// Critical sections, SRW locks, events, mutexes (named ones machine-wide through lock files),
// semaphores, the wait calls, interlocked operations and TLS slots.
#include "platform/win32/sync.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/win32/kobject.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/threads.h"

using namespace gox::kernel;

// ---- Critical sections -------------------------------------------------------------------------
// LockCount is a three-state futex word: 0 free, 1 held, 2 held and somebody sleeps on it.

void InitializeCriticalSection(LPCRITICAL_SECTION cs) { InitializeCriticalSectionAndSpinCount(cs, 4000); }

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD dwSpinCount) {
  cs->LockCount.store(0, std::memory_order_relaxed);
  cs->RecursionCount = 0;
  cs->OwningThread.store(0, std::memory_order_relaxed);
  // Only the low 24 bits are kept as the spin count, so flags in the top byte are dropped:
  // 0x80000FA0 is stored as 0xFA0, which is 4000 spins.
  cs->SpinCount = dwSpinCount & 0x00FFFFFF;
  cs->DebugInfo = nullptr;
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  DWORD me = CurrentTid();
  // A relaxed read is enough here. A thread's id is stored only by that thread, so seeing our own
  // id means we already hold the section, and any other value, however stale, sends us down the
  // locking path.
  if (cs->OwningThread.load(std::memory_order_relaxed) == me) {
    ++cs->RecursionCount;
    return;
  }
  int32_t c = 0;
  if (!cs->LockCount.compare_exchange_strong(c, 1, std::memory_order_acquire)) {
    // Spinning bets on a short hold and saves the cost of a sleep. The plain load comes before the
    // exchange so that waiting threads mostly read the word instead of contending to write it. A
    // spin count of 0 goes straight to the sleeping path.
    for (DWORD spin = cs->SpinCount; spin > 0; --spin) {
      c = 0;
      if (cs->LockCount.load(std::memory_order_relaxed) == 0 &&
          cs->LockCount.compare_exchange_weak(c, 1, std::memory_order_acquire))
        goto owned;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    // Announce a sleeper (2) and sleep until the word changes; whoever takes it after a sleep
    // keeps it at 2 so that its leave wakes the next sleeper.
    c = cs->LockCount.exchange(2, std::memory_order_acquire);
    // A result of 0 means the word was free and this thread has just taken it. Otherwise wait(2)
    // sleeps only while the word is still 2, so a leave that slips in between the exchange and the
    // wait is not missed. Example: the holder leaves 2 -> 0 and notifies, the sleeper swaps in 2,
    // gets 0 back and owns the section with the word at 2.
    while (c != 0) {
      cs->LockCount.wait(2, std::memory_order_relaxed);
      c = cs->LockCount.exchange(2, std::memory_order_acquire);
    }
  }
owned:
  // The word is already ours, so the owner id and the depth can be written without further
  // locking. Only the owning thread changes RecursionCount while the section is held.
  cs->OwningThread.store(me, std::memory_order_relaxed);
  cs->RecursionCount = 1;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  DWORD me = CurrentTid();
  if (cs->OwningThread.load(std::memory_order_relaxed) == me) {
    ++cs->RecursionCount;
    return TRUE;
  }
  int32_t c = 0;
  // One attempt, with no spinning and no sleeping. It never writes 2, so a failed try does not
  // make the holder issue a wake.
  if (!cs->LockCount.compare_exchange_strong(c, 1, std::memory_order_acquire)) return FALSE;
  cs->OwningThread.store(me, std::memory_order_relaxed);
  cs->RecursionCount = 1;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs->OwningThread.load(std::memory_order_relaxed) != CurrentTid()) return;  // not ours: as Windows, undefined; ignored
  if (--cs->RecursionCount > 0) return;
  // The owner id must be cleared before the word is released. Done afterwards, it could overwrite
  // the id that the next owner has just stored, and that thread's recursive enters and its leave
  // would no longer recognise it.
  cs->OwningThread.store(0, std::memory_order_relaxed);
  // The release ordering publishes the protected data to the next thread that acquires. A wake is
  // issued only if the old value was 2, and one sleeper is enough because it puts 2 back and so
  // passes the wake on at its own leave.
  if (cs->LockCount.exchange(0, std::memory_order_release) == 2) cs->LockCount.notify_one();
}

// Resets the fields without waking anyone, so no thread may still hold the section or sleep on it
// at this point.
void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  cs->OwningThread.store(0, std::memory_order_relaxed);
  cs->RecursionCount = 0;
  cs->LockCount.store(0, std::memory_order_relaxed);
}

// ---- SRW locks ---------------------------------------------------------------------------------
// The pointer-sized word: bit 0 = a writer holds it, the rest = twice the number of readers.
namespace {
// The word is the lock's own pointer member, reached as that type and read as a number.
class SrwWord {
 public:
  // Binds an atomic_ref to the lock's own storage, so the wrapper holds no state and a temporary
  // one per call is enough. While any such reference exists, the word must be accessed through
  // atomic_ref only.
  explicit SrwWord(PSRWLOCK l) : a_(l->Ptr) {}
  uintptr_t load(std::memory_order o) const { return reinterpret_cast<uintptr_t>(a_.load(o)); }
  void store(uintptr_t v, std::memory_order o) { a_.store(reinterpret_cast<void*>(v), o); }
  // As with std::atomic, a failed exchange puts the value actually found into expected, which lets
  // callers retry without a separate load.
  bool compare_exchange_weak(uintptr_t& expected, uintptr_t desired, std::memory_order o) {
    void* e = reinterpret_cast<void*>(expected);
    bool ok = a_.compare_exchange_weak(e, reinterpret_cast<void*>(desired), o, std::memory_order_relaxed);
    expected = reinterpret_cast<uintptr_t>(e);
    return ok;
  }
  bool compare_exchange_strong(uintptr_t& expected, uintptr_t desired, std::memory_order o) {
    void* e = reinterpret_cast<void*>(expected);
    bool ok = a_.compare_exchange_strong(e, reinterpret_cast<void*>(desired), o, std::memory_order_relaxed);
    expected = reinterpret_cast<uintptr_t>(e);
    return ok;
  }
  // A void* has no atomic arithmetic, so the subtraction is a compare-exchange loop. Returns the
  // value from before the subtraction, which the last reader's test in ReleaseSRWLockShared relies
  // on.
  uintptr_t fetch_sub(uintptr_t d, std::memory_order o) {
    uintptr_t v = load(std::memory_order_relaxed);
    while (!compare_exchange_weak(v, v - d, o)) {
    }
    return v;
  }
  void wait(uintptr_t old, std::memory_order o) const { a_.wait(reinterpret_cast<void*>(old), o); }
  void notify_all() { a_.notify_all(); }

 private:
  std::atomic_ref<void*> a_;
};
}  // namespace

// A plain, non-atomic write: it must not run while another thread uses the lock.
void InitializeSRWLock(PSRWLOCK l) { l->Ptr = nullptr; }

void AcquireSRWLockExclusive(PSRWLOCK l) {
  auto w = SrwWord(l);
  for (;;) {
    uintptr_t v = 0;
    if (w.compare_exchange_weak(v, 1, std::memory_order_acquire)) return;
    w.wait(v, std::memory_order_relaxed);
  }
}
BOOLEAN TryAcquireSRWLockExclusive(PSRWLOCK l) {
  uintptr_t v = 0;
  return SrwWord(l).compare_exchange_strong(v, 1, std::memory_order_acquire) ? TRUE : FALSE;
}
void ReleaseSRWLockExclusive(PSRWLOCK l) {
  auto w = SrwWord(l);
  // While bit 0 is set no reader can add itself and no writer can get in, so the word is exactly 1
  // and storing 0 loses nothing.
  w.store(0, std::memory_order_release);
  // Readers and writers sleep on the same word. Waking all of them lets every waiting reader in at
  // once, while writers compete again.
  w.notify_all();
}
void AcquireSRWLockShared(PSRWLOCK l) {
  auto w = SrwWord(l);
  for (;;) {
    uintptr_t v = w.load(std::memory_order_relaxed);
    if (v & 1) {
      w.wait(v, std::memory_order_relaxed);
      continue;
    }
    // Each reader adds 2 and leaves bit 0 clear: with two readers the word is 4, and a third makes
    // it 6. If the word changed since the load, the loop looks again, because a writer may have
    // come in. Waiting writers are not recorded in the word, so they do not hold back new readers.
    if (w.compare_exchange_weak(v, v + 2, std::memory_order_acquire)) return;
  }
}
BOOLEAN TryAcquireSRWLockShared(PSRWLOCK l) {
  auto w = SrwWord(l);
  uintptr_t v = w.load(std::memory_order_relaxed);
  // The loop repeats only when the exchange fails with no writer present, for example because
  // another reader arrived. The failed exchange refreshes v, so a new writer ends the loop.
  while (!(v & 1)) {
    if (w.compare_exchange_weak(v, v + 2, std::memory_order_acquire)) return TRUE;
  }
  return FALSE;
}
void ReleaseSRWLockShared(PSRWLOCK l) {
  auto w = SrwWord(l);
  // An old value of 2 means this was the last reader and the word is now 0. While other readers
  // remain a writer could not enter anyway, so no wake is sent.
  if (w.fetch_sub(2, std::memory_order_release) == 2) w.notify_all();
}

// ---- The objects ---------------------------------------------------------------------------------
namespace gox::kernel {

// State of an event, read and changed under SyncLock. WaitImpl calls Signaled and then Acquire
// without dropping that lock, so an auto-reset event releases exactly one wait for each time it is
// set.
class EventObject : public KObject {
 public:
  EventObject(bool manual, bool initial) : KObject(Kind::Event), manual(manual), signaled(initial) {}
  bool Waitable() const override { return true; }
  bool Signaled(DWORD) override { return signaled; }
  bool Acquire(DWORD) override {
    if (!manual) signaled = false;
    // Counts a pulse down. With three threads waiting on a manual event pulseLeft starts at 3, and
    // the third Acquire resets the event. The false returned below means "not abandoned", a result
    // only mutexes vary.
    if (pulseLeft > 0 && --pulseLeft == 0) signaled = false;
    return false;
  }
  bool manual;
  bool signaled;
  size_t pulseLeft = 0;  // waiters a PulseEvent still releases
};

// Invariant: 0 <= count <= max. CreateSemaphoreA checks the starting values, ReleaseSemaphore
// guards the upper end, and the lower end holds because Acquire runs only after Signaled has seen
// count > 0 under the same lock.
class SemaphoreObject : public KObject {
 public:
  SemaphoreObject(LONG initial, LONG maximum) : KObject(Kind::Semaphore), count(initial), max(maximum) {}
  bool Waitable() const override { return true; }
  bool Signaled(DWORD) override { return count > 0; }
  bool Acquire(DWORD) override {
    --count;
    return false;
  }
  LONG count;
  LONG max;
};

// A mutex; a named one also holds an open lock file whose byte 0 carries a shared lock for every
// process that has the name open (existence) and byte 1 an exclusive lock for the process that
// owns it (ownership). Open-file-description locks are used: their conversion is atomic and they
// belong to this descriptor only.
class MutexObject : public KObject, public std::enable_shared_from_this<MutexObject> {
 public:
  MutexObject() : KObject(Kind::Mutex) {}
  ~MutexObject() override {
    if (fd >= 0) close(fd);  // releases both byte locks
  }
  bool Waitable() const override { return true; }
  // Another process that releases the byte lock cannot notify a condition variable in this one, so
  // waits that include a named mutex have to look again at intervals.
  bool NeedsPolling() const override { return fd >= 0; }
  // Not a pure test: for a named mutex with no local owner it tries to take the ownership byte and
  // keeps it on success. The caller must follow up with Acquire, or with Unprobe if it does not
  // take the mutex after all.
  bool Signaled(DWORD tid) override {
    // The owner's own wait succeeds at once, which makes the mutex recursive. A different owner
    // thread in this process refuses it without asking the system, since the byte lock belongs to
    // the descriptor and cannot tell threads apart.
    if (owner == tid) return true;
    if (owner != 0) return false;
    if (fd < 0 || osHeld) return true;
    osHeld = LockByte(1, F_WRLCK, false);
    return osHeld;
  }
  bool Acquire(DWORD tid) override {
    if (owner == tid) {
      ++count;
      return false;
    }
    owner = tid;
    count = 1;
    // Noted only on first ownership, not on recursive acquires, so the thread's list has one entry
    // per owned mutex and NoteReleased removes just one. It needs a weak reference, so the object
    // must already be managed by a shared_ptr.
    NoteOwned(this);
    bool was = abandoned;
    // The abandoned mark is handed out once: the first new owner gets true and later ones get
    // false.
    abandoned = false;
    return was;
  }
  // After a failed all-wait: give back an ownership lock taken only to look.
  void Unprobe() {
    // The owner == 0 test matters: with a local owner the byte lock is that thread's real
    // ownership and must stay.
    if (fd >= 0 && osHeld && owner == 0) {
      LockByte(1, F_UNLCK, false);
      osHeld = false;
    }
  }
  // Drops ownership whatever the recursion depth and leaves the thread's owned list alone. Callers
  // hold SyncLock, update that list and wake the waiters themselves.
  void ReleaseOwnership() {
    owner = 0;
    count = 0;
    if (fd >= 0 && osHeld) {
      LockByte(1, F_UNLCK, false);
      osHeld = false;
    }
  }
  bool LockByte(off_t byte, short type, bool wait) {
    // Zeroing also clears l_pid, which the open-file-description lock commands require to be 0.
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    int r;
    // A signal can interrupt the call, which is then repeated. On any other failure errno is left
    // as set, for callers that turn it into a last error.
    do r = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    while (r != 0 && errno == EINTR);
    return r == 0;
  }

  DWORD owner = 0;
  LONG count = 0;
  bool abandoned = false;
  int fd = -1;
  bool osHeld = false;
};

// Mutexes owned by the calling thread, abandoned when it ends. Weak references: a mutex whose
// last handle is closed while owned simply disappears from the list.
namespace {
struct OwnedList {
  std::vector<std::weak_ptr<MutexObject>> list;
  ~OwnedList() { Abandon(); }
  void Abandon() {
    if (list.empty()) return;
    // Holds strong references so that no mutex is destroyed, and no lock file closed, while
    // SyncLock is held. It has to be declared before the lock guard, since locals are destroyed in
    // reverse order.
    std::vector<std::shared_ptr<MutexObject>> keep;  // released after the lock
    std::lock_guard lk(SyncLock());
    for (auto& w : list)
      if (auto m = w.lock()) {
        m->ReleaseOwnership();
        m->abandoned = true;
        m->WakeWaiters();
        keep.push_back(std::move(m));
      }
    // Emptying the list makes a second call a no-op, so AbandonOwnedMutexes can run before the
    // thread-local destructor does the same.
    list.clear();
  }
};
thread_local OwnedList t_owned;
}  // namespace

// Both called with SyncLock held.
void NoteOwned(MutexObject* m) { t_owned.list.push_back(m->weak_from_this()); }
void NoteReleased(MutexObject* m) {
  auto& v = t_owned.list;
  // Walks backwards so that erasing does not shift entries still to be visited. Entries whose
  // mutex is gone are dropped along the way, and the walk stops once m itself is found.
  for (size_t i = v.size(); i-- > 0;) {
    auto p = v[i].lock();
    if (!p || p.get() == m) {
      v.erase(v.begin() + i);
      if (p) return;
    }
  }
}
void AbandonOwnedMutexes() { t_owned.Abandon(); }

}  // namespace gox::kernel

namespace {

// The process's name space of named objects (events, mutexes, semaphores).
std::unordered_map<std::string, std::weak_ptr<KObject>>& Names() {
  // The map is never freed, so it stays usable by threads or destructors that run late in process
  // exit. It holds weak references: a name does not keep its object alive. Access needs SyncLock.
  static auto* m = new std::unordered_map<std::string, std::weak_ptr<KObject>>;
  return *m;
}

// Strips one prefix, so "Global\X", "Local\X" and "X" all name the same object. The comparison is
// case-sensitive, and name must not be null.
std::string NormaliseName(LPCSTR name) {
  std::string s(name);
  if (s.compare(0, 7, "Global\\") == 0) s.erase(0, 7);
  else if (s.compare(0, 6, "Local\\") == 0) s.erase(0, 6);
  return s;
}

// A file name for an object name: safe characters kept, the rest as %XX.
std::string LockFileName(const std::string& name) {
  // "My App" becomes "mutex-My%20App". Since '%' is itself escaped (%25), different names cannot
  // share a file, and since '/' becomes %2F the result is always a single path component. The
  // characters are read as unsigned so that bytes above 127 index the hex table correctly.
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "mutex-";
  for (unsigned char c : name) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.') out += char(c);
    else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Looks a name up (SyncLock held): the live object, or null.
std::shared_ptr<KObject> FindName(const std::string& name) {
  auto it = Names().find(name);
  if (it == Names().end()) return nullptr;
  std::shared_ptr<KObject> o = it->second.lock();
  // Dead names are removed only when somebody looks them up. Nothing else needs to unregister an
  // object when its last reference goes.
  if (!o) Names().erase(it);
  return o;
}

template <class T>
HANDLE OpenExisting(Kind kind, LPCSTR lpName) {
  if (!lpName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  std::shared_ptr<KObject> o;
  {
    std::lock_guard lk(SyncLock());
    o = FindName(NormaliseName(lpName));
  }
  if (!o) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return NULL;
  }
  if (o->kind != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  // The lock is already dropped here. The shared_ptr o keeps the object alive until the new handle
  // refers to it, even if its other handles are closed meanwhile.
  return AddHandle(o);
}

}  // namespace

// ---- Events ------------------------------------------------------------------------------------
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
  std::shared_ptr<KObject> obj;
  DWORD err = ERROR_SUCCESS;
  {
    std::lock_guard lk(SyncLock());
    // A null or empty name makes an anonymous event that is never entered in the name table.
    std::string name = lpName && *lpName ? NormaliseName(lpName) : std::string();
    if (!name.empty()) {
      obj = FindName(name);
      if (obj && obj->kind != Kind::Event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
      }
      // An existing event is returned as it is: bManualReset and bInitialState are ignored, and
      // the caller learns of it through ERROR_ALREADY_EXISTS on an otherwise successful call.
      if (obj) err = ERROR_ALREADY_EXISTS;
    }
    if (!obj) {
      obj = std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE);
      if (!name.empty()) Names()[name] = obj;
    }
  }
  HANDLE h = AddHandle(obj);
  // Set last, so that nothing AddHandle does can hide whether the object was new or already
  // existed.
  SetLastError(err);
  return h;
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR lpName) { return OpenExisting<EventObject>(Kind::Event, lpName); }

BOOL SetEvent(HANDLE hEvent) {
  auto e = GetAs<EventObject>(hEvent, Kind::Event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lk(SyncLock());
  e->signaled = true;
  // Cancels a pulse still in progress. Otherwise its remaining count would reset a manual event
  // that SetEvent is meant to leave signalled.
  e->pulseLeft = 0;
  e->WakeWaiters();
  return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
  auto e = GetAs<EventObject>(hEvent, Kind::Event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lk(SyncLock());
  e->signaled = false;
  e->pulseLeft = 0;
  return TRUE;
}

BOOL PulseEvent(HANDLE hEvent) {
  auto e = GetAs<EventObject>(hEvent, Kind::Event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lk(SyncLock());
  // A pulse with nobody waiting leaves no trace. The waiters list is accurate here because a wait
  // registers and sleeps without releasing SyncLock in between.
  if (e->waiters.empty()) {
    e->signaled = false;
    return TRUE;
  }
  e->signaled = true;
  e->pulseLeft = e->manual ? e->waiters.size() : 1;
  e->WakeWaiters();
  return TRUE;
}

// ---- Mutexes -----------------------------------------------------------------------------------
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
  std::string name = lpName && *lpName ? NormaliseName(lpName) : std::string();
  std::shared_ptr<KObject> obj;
  DWORD err = ERROR_SUCCESS;
  // Held to the end, so that the name lookup, the file locking and the entry in Names() form one
  // step for the other threads of this process.
  std::lock_guard lk(SyncLock());
  if (!name.empty()) {
    obj = FindName(name);
    if (obj && obj->kind != Kind::Mutex) {
      SetLastError(ERROR_INVALID_HANDLE);
      return NULL;
    }
    if (obj) err = ERROR_ALREADY_EXISTS;  // the initial owner flag is ignored then, as Windows
  }
  if (!obj) {
    auto m = std::make_shared<MutexObject>();
    bool own = bInitialOwner != FALSE;
    if (!name.empty()) {
      std::string dir = RuntimeDir("sync");
      if (dir.empty()) return NULL;
      std::string path = dir + "/" + LockFileName(name);
      // O_CLOEXEC matters because a descriptor inherited across exec would share the same open
      // file description and keep its locks alive after this process let go.
      int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return NULL;
      }
      m->fd = fd;
      // First holder of the name: it gets byte 0 exclusively for a moment.
      if (m->LockByte(0, F_WRLCK, false)) {
        if (own) {
          m->osHeld = m->LockByte(1, F_WRLCK, false);
          own = m->osHeld;  // another process cannot own a name nobody had open; defensive
        }
        m->LockByte(0, F_RDLCK, false);
      } else {
        err = ERROR_ALREADY_EXISTS;
        own = false;
        // This may block, but only against an exclusive holder of byte 0; the shared locks of
        // other processes using the name do not conflict.
        if (!m->LockByte(0, F_RDLCK, true)) {
          SetLastErrorFromErrno(errno);
          return NULL;
        }
      }
      Names()[name] = m;
    }
    // For a named mutex osHeld is already true when own is still set, so the thread's ownership
    // and the byte lock agree.
    if (own) m->Acquire(CurrentTid());
    obj = m;
  }
  HANDLE h = AddHandle(obj);
  SetLastError(err);
  return h;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR lpName) {
  HANDLE h = OpenExisting<MutexObject>(Kind::Mutex, lpName);
  // Only "not found" goes on to the lock file. A null name has already returned with
  // ERROR_INVALID_PARAMETER, so lpName is valid below.
  if (h || GetLastError() != ERROR_FILE_NOT_FOUND) return h;
  // Opened by another process only: join it when its lock file shows holders.
  std::string dir = RuntimeDir("sync");
  if (dir.empty()) return NULL;
  std::string name = NormaliseName(lpName);
  // Without O_CREAT, since opening must not create a name. The file being there proves nothing by
  // itself: byte 0 decides whether the name is in use.
  int fd = open((dir + "/" + LockFileName(name)).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return NULL;
  }
  auto m = std::make_shared<MutexObject>();
  m->fd = fd;
  std::lock_guard lk(SyncLock());
  // SyncLock was not held since the first lookup, so another thread may have registered the name
  // meanwhile. Its object is used and ours is dropped; closing our descriptor leaves the other
  // one's locks alone, as they belong to separate open file descriptions.
  if (std::shared_ptr<KObject> raced = FindName(name)) {
    return raced->kind == Kind::Mutex ? AddHandle(raced) : (SetLastError(ERROR_INVALID_HANDLE), HANDLE(NULL));
  }
  if (m->LockByte(0, F_WRLCK, false)) {  // nobody holds it: the name does not exist
    SetLastError(ERROR_FILE_NOT_FOUND);
    // Returning destroys m, whose destructor closes the descriptor and so gives back the exclusive
    // lock just taken.
    return NULL;
  }
  if (!m->LockByte(0, F_RDLCK, true)) {
    SetLastErrorFromErrno(errno);
    return NULL;
  }
  Names()[name] = m;
  return AddHandle(m);
}

BOOL ReleaseMutex(HANDLE hMutex) {
  auto m = GetAs<MutexObject>(hMutex, Kind::Mutex);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lk(SyncLock());
  if (m->owner != CurrentTid()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  // Each successful wait by the owner needs its own release: after three acquires, the first two
  // calls only lower the count and the third frees the mutex.
  if (--m->count == 0) {
    NoteReleased(m.get());
    m->ReleaseOwnership();
    m->WakeWaiters();
  }
  return TRUE;
}

// ---- Semaphores --------------------------------------------------------------------------------
HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName) {
  // Checked even when the name turns out to exist, in which case the two counts are otherwise
  // ignored.
  if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  std::shared_ptr<KObject> obj;
  DWORD err = ERROR_SUCCESS;
  {
    std::lock_guard lk(SyncLock());
    std::string name = lpName && *lpName ? NormaliseName(lpName) : std::string();
    if (!name.empty()) {
      obj = FindName(name);
      if (obj && obj->kind != Kind::Semaphore) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
      }
      if (obj) err = ERROR_ALREADY_EXISTS;
    }
    if (!obj) {
      obj = std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount);
      if (!name.empty()) Names()[name] = obj;
    }
  }
  HANDLE h = AddHandle(obj);
  SetLastError(err);
  return h;
}

HANDLE OpenSemaphoreA(DWORD, BOOL, LPCSTR lpName) { return OpenExisting<SemaphoreObject>(Kind::Semaphore, lpName); }

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
  auto s = GetAs<SemaphoreObject>(hSemaphore, Kind::Semaphore);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (lReleaseCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lk(SyncLock());
  // Added in 64 bits so that a large release count cannot overflow a LONG. The release is all or
  // nothing: with count 2 and max 3, releasing 2 gives 4, so the call fails and the count stays 2.
  if (int64_t(s->count) + lReleaseCount > s->max) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  if (lpPreviousCount) *lpPreviousCount = s->count;
  s->count += lReleaseCount;
  s->WakeWaiters();
  return TRUE;
}

// ---- Waits -------------------------------------------------------------------------------------
namespace {

// Shared core of all the wait calls. It tests the objects under SyncLock, takes what it can, and
// otherwise sleeps on its own Waiter and tests again after each wake, so a spurious wake does no
// harm.
DWORD WaitImpl(DWORD n, const HANDLE* handles, bool all, DWORD ms) {
  if (n == 0 || n > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::shared_ptr<KObject> objs[MAXIMUM_WAIT_OBJECTS];
  bool polling = false;
  for (DWORD i = 0; i < n; ++i) {
    // The strong references keep the objects alive for the whole wait, even if another thread
    // closes the handles.
    objs[i] = GetObject(handles[i]);
    if (!objs[i] || !objs[i]->Waitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    polling |= objs[i]->NeedsPolling();
    // An all-wait tests every object before taking any, so a duplicate would break it: a semaphore
    // with count 1 given twice would pass both tests and then be taken down to -1.
    if (all)
      for (DWORD j = 0; j < i; ++j)
        if (objs[j] == objs[i]) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return WAIT_FAILED;
        }
  }
  const DWORD tid = CurrentTid();
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::milliseconds(ms);
  Waiter w;
  bool registered = false;
  int pollMs = 1;
  std::unique_lock lk(SyncLock());
  // w lives on this stack frame, so its address must leave every waiters list before the function
  // returns. If an any-wait names an object twice, two entries were added; each pass removes one.
  auto unregister = [&] {
    if (!registered) return;
    for (DWORD i = 0; i < n; ++i) {
      auto& v = objs[i]->waiters;
      for (size_t k = v.size(); k-- > 0;)
        if (v[k] == &w) {
          v.erase(v.begin() + k);
          break;
        }
    }
  };
  for (;;) {
    if (all) {
      bool ok = true;
      // Nothing is acquired until all objects have passed, and SyncLock stays held from the first
      // test to the last Acquire, so no other thread in the process can take one in between.
      for (DWORD i = 0; i < n && ok; ++i) ok = objs[i]->Signaled(tid);
      if (ok) {
        DWORD abandonedAt = WAIT_OBJECT_0;
        // Every object is acquired, and the lowest abandoned index decides the result: if only
        // index 2 was abandoned the wait returns 0x82, and if none was it returns WAIT_OBJECT_0.
        for (DWORD i = 0; i < n; ++i)
          if (objs[i]->Acquire(tid) && abandonedAt == WAIT_OBJECT_0) abandonedAt = WAIT_ABANDONED_0 + i;
        unregister();
        return abandonedAt;
      }
      // The tests may have locked a named mutex's ownership byte. Keeping it while asleep would
      // block other processes for a mutex nobody here owns.
      for (DWORD i = 0; i < n; ++i)
        if (objs[i]->kind == Kind::Mutex) static_cast<MutexObject*>(objs[i].get())->Unprobe();
    } else {
      // The lowest signalled index wins, and only that object is acquired; the others keep their
      // state.
      for (DWORD i = 0; i < n; ++i)
        if (objs[i]->Signaled(tid)) {
          bool abandoned = objs[i]->Acquire(tid);
          unregister();
          return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
        }
    }
    // The objects are always tested before the time, so a zero timeout still makes one attempt,
    // and an object signalled right at the deadline is still taken.
    if (ms == 0) break;
    auto now = std::chrono::steady_clock::now();
    if (ms != INFINITE && now >= deadline) break;
    if (!registered) {
      // Done once, after the first failed test. SyncLock is held from that test until the
      // condition variable releases it in the sleep, so a signal cannot fall in between unnoticed.
      for (DWORD i = 0; i < n; ++i) objs[i]->waiters.push_back(&w);
      registered = true;
    }
    if (polling) {
      auto until = now + std::chrono::milliseconds(pollMs);
      if (ms != INFINITE && until > deadline) until = deadline;
      w.cv.wait_until(lk, until);
      // The pause doubles while it is below 20: 1, 2, 4, 8, 16, 32 ms, and then stays at 32. A
      // signal from within this process can still end it early.
      if (pollMs < 20) pollMs *= 2;
    } else if (ms == INFINITE) {
      w.cv.wait(lk);
    } else {
      w.cv.wait_until(lk, deadline);
    }
  }
  unregister();
  return WAIT_TIMEOUT;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) { return WaitImpl(1, &hHandle, false, dwMilliseconds); }

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  return WaitImpl(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds);
}

DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL) {
  // The alertable flag is ignored, here and in the other calls that take one, so
  // WAIT_IO_COMPLETION is never returned.
  return WaitImpl(1, &hHandle, false, dwMilliseconds);
}

DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds, BOOL) {
  return WaitImpl(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds);
}

DWORD SignalObjectAndWait(HANDLE hObjectToSignal, HANDLE hObjectToWaitOn, DWORD dwMilliseconds, BOOL) {
  std::shared_ptr<KObject> o = GetObject(hObjectToSignal);
  if (!o) return WAIT_FAILED;
  BOOL ok = FALSE;
  switch (o->kind) {
    case Kind::Event: ok = SetEvent(hObjectToSignal); break;
    // This fails if the calling thread does not own the mutex, and then no wait is started; the
    // last error set by the failed call is kept.
    case Kind::Mutex: ok = ReleaseMutex(hObjectToSignal); break;
    case Kind::Semaphore: ok = ReleaseSemaphore(hObjectToSignal, 1, nullptr); break;
    default: SetLastError(ERROR_INVALID_HANDLE);
  }
  if (!ok) return WAIT_FAILED;
  return WaitImpl(1, &hObjectToWaitOn, false, dwMilliseconds);
}

// ---- Interlocked -------------------------------------------------------------------------------
LONG InterlockedIncrement(LONG volatile* a) { return __atomic_add_fetch(a, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(LONG volatile* a) { return __atomic_sub_fetch(a, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchange(LONG volatile* t, LONG v) { return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST); }
LONG InterlockedCompareExchange(LONG volatile* d, LONG x, LONG c) {
  // c ends up as the old value either way. With *d at 5, c 5 and x 9, the swap happens and 5 is
  // returned; with *d at 7, the builtin writes 7 into c and *d is unchanged.
  __atomic_compare_exchange_n(d, &c, x, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return c;
}
LONG InterlockedExchangeAdd(LONG volatile* a, LONG v) { return __atomic_fetch_add(a, v, __ATOMIC_SEQ_CST); }
LONGLONG InterlockedIncrement64(LONGLONG volatile* a) { return __atomic_add_fetch(a, 1, __ATOMIC_SEQ_CST); }
LONGLONG InterlockedDecrement64(LONGLONG volatile* a) { return __atomic_sub_fetch(a, 1, __ATOMIC_SEQ_CST); }
LONGLONG InterlockedExchange64(LONGLONG volatile* t, LONGLONG v) { return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST); }
LONGLONG InterlockedCompareExchange64(LONGLONG volatile* d, LONGLONG x, LONGLONG c) {
  __atomic_compare_exchange_n(d, &c, x, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return c;
}
LONGLONG InterlockedExchangeAdd64(LONGLONG volatile* a, LONGLONG v) { return __atomic_fetch_add(a, v, __ATOMIC_SEQ_CST); }
PVOID InterlockedExchangePointer(PVOID volatile* t, PVOID v) { return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST); }
PVOID InterlockedCompareExchangePointer(PVOID volatile* d, PVOID x, PVOID c) {
  __atomic_compare_exchange_n(d, &c, x, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return c;
}

// ---- TLS -----------------------------------------------------------------------------------------
// A slot's generation rises with every TlsAlloc, so a value left by a freed slot's former user
// reads as NULL, as Windows clears the slot in every thread.
namespace {
constexpr DWORD kTlsSlots = 1088;
std::mutex g_tlsLock;
bool g_tlsUsed[kTlsSlots];
uint32_t g_tlsGen[kTlsSlots];
// One thread's value for a slot, with the slot's generation at the time it was stored. It counts
// only while that generation is still the current one.
struct TlsEntry {
  uint32_t gen;
  void* value;
};
thread_local std::vector<TlsEntry> t_tls;
}  // namespace

DWORD TlsAlloc() {
  std::lock_guard lk(g_tlsLock);
  for (DWORD i = 0; i < kTlsSlots; ++i)
    if (!g_tlsUsed[i]) {
      g_tlsUsed[i] = true;
      // Example: slot 5 is allocated (generation 1), set and freed, then allocated again
      // (generation 2). Entries stored under 1 no longer match, so no thread's table has to be
      // visited. The increment is atomic because TlsGetValue and TlsSetValue read the generation
      // without g_tlsLock.
      __atomic_add_fetch(&g_tlsGen[i], 1, __ATOMIC_RELEASE);
      return i;
    }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD i) {
  std::lock_guard lk(g_tlsLock);
  if (i >= kTlsSlots || !g_tlsUsed[i]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only the in-use flag changes; the stored values go out of reach when the next TlsAlloc raises
  // the generation. Whatever they point to is not freed.
  g_tlsUsed[i] = false;
  return TRUE;
}

LPVOID TlsGetValue(DWORD i) {
  if (i >= kTlsSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // NULL is also a legitimate stored value, so the cleared error is how a caller tells it from a
  // bad index.
  SetLastError(ERROR_SUCCESS);
  // This thread has never stored anything at this index or above it, so its table does not reach
  // that far.
  if (i >= t_tls.size()) return nullptr;
  const TlsEntry& e = t_tls[i];
  return e.gen == __atomic_load_n(&g_tlsGen[i], __ATOMIC_ACQUIRE) ? e.value : nullptr;
}

BOOL TlsSetValue(DWORD i, LPVOID v) {
  if (i >= kTlsSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The table grows on demand and belongs to this thread alone, so no lock is needed: the first
  // store to slot 5 gives it six entries, with the new ones holding null.
  if (i >= t_tls.size()) t_tls.resize(i + 1, TlsEntry{0, nullptr});
  t_tls[i] = TlsEntry{__atomic_load_n(&g_tlsGen[i], __ATOMIC_ACQUIRE), v};
  return TRUE;
}
