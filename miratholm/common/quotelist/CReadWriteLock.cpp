/*
 * Readers are counted under m_counterLock, while m_gate keeps newcomers out for as long as a
 * writer waits or writes. A per-thread tally lets a thread that is already reading be counted in
 * without the gate. Where both locks are held the gate is taken first, an order that new code must
 * keep.
 */
#include "miratholm/common/quotelist/CReadWriteLock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// The shared stays of the calling thread, per lock: what lets a nested read skip the gate.
thread_local std::vector<std::pair<const CReadWriteLock*, int>> t_reads;

int* ReadsOf(const CReadWriteLock* lock) {
  for (auto& r : t_reads)
    if (r.first == lock) return &r.second;
  return nullptr;
}
}  // namespace

void CReadWriteLock::LockShared() {
  int* mine = ReadsOf(this);
  // The tally alone is not enough: a stay released on another thread leaves it above 0 here, so
  // the shared count decides, and a stale tally falls through to the gate.
  if (mine != nullptr && *mine > 0) {
    std::lock_guard<std::mutex> counter(m_counterLock);
    // Readers inside means no writer is: a writer only enters once the count reached 0.
    if (m_readers > 0) {
      ++m_readers;
      ++*mine;
      return;
    }
  }
  {
    std::lock_guard<std::mutex> gate(m_gate);
    std::lock_guard<std::mutex> counter(m_counterLock);
    ++m_readers;
  }
  if (mine != nullptr)
    ++*mine;
  else
    t_reads.emplace_back(this, 1);
}

void CReadWriteLock::UnlockShared() {
  if (int* mine = ReadsOf(this)) {
    if (--*mine <= 0)
      t_reads.erase(std::find_if(t_reads.begin(), t_reads.end(), [this](const auto& r) { return r.first == this; }));
  }
  std::lock_guard<std::mutex> counter(m_counterLock);
  --m_readers;
  if (m_readers == 0 && m_writerWaiting) {
    m_writerWaiting = false;
    m_readersLeft = true;
    m_readersLeftCv.notify_one();
  }
}

void CReadWriteLock::LockExclusive() {
  m_gate.lock();
  std::unique_lock<std::mutex> counter(m_counterLock);
  if (m_readers > 0) {
    m_writerWaiting = true;
    // The wait gives up the counter lock so that readers can leave; the flag, not the wakeup, ends
    // it, so a spurious wakeup just waits again.
    m_readersLeftCv.wait(counter, [this] { return m_readersLeft; });
    m_readersLeft = false;
  }
}

void CReadWriteLock::UnlockExclusive() { m_gate.unlock(); }

int CReadWriteLock::GetReaderCount() {
  std::lock_guard<std::mutex> counter(m_counterLock);
  return m_readers;
}

BOOL CReadWriteLock::IsWriterWaiting() {
  std::lock_guard<std::mutex> counter(m_counterLock);
  return m_writerWaiting;
}

void ReleaseReadWriteLock(ReadWriteLockGuard* guard) {
  if (guard == nullptr || guard->lock == nullptr) return;
  if (guard->shared)
    guard->lock->UnlockShared();
  else
    guard->lock->UnlockExclusive();
}
