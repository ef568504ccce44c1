// The program's reader-writer lock: the last reader wakes a waiting writer, a nested read
// passes a waiting writer instead of deadlocking, and readers and writers on several threads
// never see a half-made change.
#include "miratholm/common/quotelist/CReadWriteLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Waits until the condition holds; the threads involved only block on the lock itself.
template <typename F>
void Until(F f) {
  while (!f()) std::this_thread::yield();
}

TEST(ReadWriteLock, LastOfThreeReadersWakesTheWaitingWriter) {
  CReadWriteLock lock;
  ReadWriteLockGuard readers[3];
  for (auto& r : readers) {
    lock.LockShared();
    r = {&lock, TRUE};
  }
  std::atomic<bool> writing{false};
  std::thread writer([&] {
    lock.LockExclusive();
    writing = true;
    ReadWriteLockGuard g{&lock, FALSE};
    ReleaseReadWriteLock(&g);
  });
  Until([&] { return lock.IsWriterWaiting() == TRUE; });
  ReleaseReadWriteLock(&readers[0]);
  ReleaseReadWriteLock(&readers[1]);
  EXPECT_FALSE(writing);
  EXPECT_TRUE(lock.IsWriterWaiting());
  ReleaseReadWriteLock(&readers[2]);
  writer.join();
  EXPECT_TRUE(writing);
  EXPECT_EQ(lock.GetReaderCount(), 0);
  EXPECT_FALSE(lock.IsWriterWaiting());
}

TEST(ReadWriteLock, NestedReadPassesAWaitingWriter) {
  CReadWriteLock lock;
  lock.LockShared();
  std::thread writer([&] {
    CReadWriteLockScope w(&lock, FALSE);
  });
  Until([&] { return lock.IsWriterWaiting() == TRUE; });
  {
    CReadWriteLockScope again(&lock, TRUE);  // would wait on the writer's gate forever
    EXPECT_EQ(lock.GetReaderCount(), 2);
  }
  lock.UnlockShared();
  writer.join();
  // With nobody inside a new read goes through the gate as usual.
  { CReadWriteLockScope r(&lock, TRUE); }
  EXPECT_EQ(lock.GetReaderCount(), 0);
}

TEST(ReadWriteLock, ReadersAndWritersOnSeveralThreadsSeeWholeChanges) {
  CReadWriteLock lock;
  long a = 0, b = 0;  // a writer keeps them equal; a reader must never see them apart
  std::atomic<int> torn{0};
  constexpr int kWriters = 3, kReaders = 5, kRounds = 2000;
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        CReadWriteLockScope s(&lock, FALSE);
        ++a;
        std::this_thread::yield();
        ++b;
      }
    });
  for (int r = 0; r < kReaders; ++r)
    threads.emplace_back([&, r] {
      for (int i = 0; i < kRounds; ++i) {
        CReadWriteLockScope s(&lock, TRUE);
        if (a != b) ++torn;
        if ((i + r) % 7 == 0) {  // a nested read now and then, as callers of list helpers do
          CReadWriteLockScope again(&lock, TRUE);
          if (a != b) ++torn;
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(a, kWriters * kRounds);
  EXPECT_EQ(b, a);
  EXPECT_EQ(lock.GetReaderCount(), 0);
}

}  // namespace
