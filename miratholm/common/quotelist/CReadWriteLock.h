// CReadWriteLock: many readers at a time or one writer. A writer holds the gate for its whole
// stay, so no new reader counts itself in meanwhile; readers already inside finish and the last
// one wakes the writer. A thread that already reads may read again while a writer waits: it is
// counted in without passing the gate, so a nested read never deadlocks against that writer.
// Any thread may take and release the lock; a writer releases on the thread that took it.
#pragma once
#include <condition_variable>
#include <mutex>

#include "platform/win32/wintypes.h"

class CReadWriteLock {
 public:
  CReadWriteLock() = default;
  CReadWriteLock(const CReadWriteLock&) = delete;
  CReadWriteLock& operator=(const CReadWriteLock&) = delete;

  void LockShared();
  void UnlockShared();
  // Returns with the gate held once every reader inside has left.
  void LockExclusive();
  void UnlockExclusive();

  int GetReaderCount();
  BOOL IsWriterWaiting();

 private:
  std::mutex m_gate;         // held by a writer; readers pass through it to count themselves in
  std::mutex m_counterLock;  // guards the fields below; never held by a waiting writer
  std::condition_variable m_readersLeftCv;
  bool m_readersLeft = false;  // set when the last reader leaves while a writer waits
  int m_readers = 0;
  bool m_writerWaiting = false;
};

// A taken lock and its mode, filled by the user after LockShared (shared TRUE) or LockExclusive.
struct ReadWriteLockGuard {
  CReadWriteLock* lock = nullptr;
  BOOL shared = FALSE;
};

// Releases the guard's lock in its mode; nothing without a lock.
void ReleaseReadWriteLock(ReadWriteLockGuard* guard);

// Holds a ReadWriteLockGuard for a scope, released also when an exception leaves it.
class CReadWriteLockScope {
 public:
  CReadWriteLockScope(CReadWriteLock* lock, BOOL shared) : m_guard{lock, shared} {
    if (lock == nullptr) return;
    if (shared)
      lock->LockShared();
    else
      lock->LockExclusive();
  }
  ~CReadWriteLockScope() { ReleaseReadWriteLock(&m_guard); }
  CReadWriteLockScope(const CReadWriteLockScope&) = delete;
  CReadWriteLockScope& operator=(const CReadWriteLockScope&) = delete;

 private:
  ReadWriteLockGuard m_guard;
};
