/*
 * Checks events, mutexes, semaphores, critical sections, interlocked operations, threads and
 * thread-local slots against the results and last-error codes Win32 callers expect. Most tests
 * make their objects in the test body, drive them from the main thread and short-lived helper
 * threads, and compare wait results. One test runs a child process to see a named mutex from
 * outside, and the last one repoints TMPDIR to try the folder checks behind named objects.
 * GetLastError is read straight after the call it belongs to, because a later call may overwrite
 * it.
 */
#include "platform/win32/sync.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "platform/win32/kernel_testutil.h"

namespace gox::test {
namespace {

class Sync : public KernelTest {};

TEST_F(Sync, EventsResetAsTheirKindSays) {
  struct Case {
    BOOL manual;
    DWORD secondWait;
  } cases[] = {{TRUE, WAIT_OBJECT_0}, {FALSE, WAIT_TIMEOUT}};
  for (const Case& c : cases) {
    HANDLE e = CreateEventA(nullptr, c.manual, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(e));
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    // The first successful wait consumes an auto-reset event, so the second times out; a
    // manual-reset event stays signalled until ResetEvent.
    EXPECT_EQ(WaitForSingleObject(e, 0), c.secondWait) << c.manual;
    ASSERT_TRUE(ResetEvent(e));
    EXPECT_EQ(WaitForSingleObject(e, 1), WAIT_TIMEOUT);
    CloseHandle(e);
  }
  // A waiter on another thread is released by SetEvent.
  HANDLE go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // WAIT_OBJECT_0 is zero, so a start value of 0 would pass even if the thread never stored its
  // result.
  std::atomic<DWORD> got{99};
  std::thread t([&] { got = WaitForSingleObject(go, INFINITE); });
  // This may run before the thread reaches its wait. The event then stays signalled until that
  // wait takes it, so neither order hangs.
  SetEvent(go);
  t.join();
  EXPECT_EQ(got, WAIT_OBJECT_0);
  CloseHandle(go);
}

TEST_F(Sync, WaitForMultipleObjectsAnyAndAll) {
  HANDLE e[3];
  for (HANDLE& h : e) h = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), WAIT_TIMEOUT);
  SetEvent(e[2]);
  SetEvent(e[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), WAIT_OBJECT_0 + 1);  // the lowest signalled index
  // e[1] and e[2] are signalled but e[0] is not, so a wait for all must still time out.
  EXPECT_EQ(WaitForMultipleObjects(3, e, TRUE, 0), WAIT_TIMEOUT);
  SetEvent(e[0]);
  EXPECT_EQ(WaitForMultipleObjects(3, e, TRUE, 10), WAIT_OBJECT_0);
  // Waiting for all takes all at once, or none: an auto event is not consumed by a failed wait.
  HANDLE a = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  // Only the first of the two is signalled, so the wait for both fails; the single wait on a
  // afterwards succeeds only if that failure left a untouched.
  HANDLE pair[2] = {a, CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  EXPECT_EQ(WaitForMultipleObjects(2, pair, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
  // The same handle twice in a wait for all is refused as a bad parameter, even though the count
  // and the handle itself are valid.
  HANDLE dup[2] = {a, a};
  EXPECT_EQ(WaitForMultipleObjects(2, dup, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  HANDLE bad[1] = {reinterpret_cast<HANDLE>(uintptr_t(0x7770))};
  EXPECT_EQ(WaitForMultipleObjects(1, bad, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  for (HANDLE h : e) CloseHandle(h);
  CloseHandle(pair[0]);
  CloseHandle(pair[1]);
}

TEST_F(Sync, MutexesAreRecursiveOwnedAndAbandoned) {
  // Created already owned, so the count is 1 and the wait below makes it 2. Two releases bring it
  // to 0 and a third has nothing to release.
  HANDLE m = CreateMutexA(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // the owner enters again
  std::atomic<DWORD> other{0}, release{0}, err{0};
  std::thread([&] {
    other = WaitForSingleObject(m, 0);
    release = ReleaseMutex(m);
    // Read inside the helper thread, since the last error is kept per thread and the main thread
    // would not see this one.
    err = GetLastError();
  }).join();
  EXPECT_EQ(other, WAIT_TIMEOUT);
  EXPECT_EQ(release, DWORD(FALSE));
  EXPECT_EQ(err, DWORD(ERROR_NOT_OWNER));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));  // released as often as taken
  // A thread that ends while owning it abandons it to the next waiter.
  std::thread([&] { WaitForSingleObject(m, 0); }).join();
  // WAIT_ABANDONED still hands over ownership, hence the release that follows. The next wait gives
  // plain WAIT_OBJECT_0: the abandonment is reported once.
  EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  ReleaseMutex(m);
  CloseHandle(m);
}

TEST_F(Sync, NamesAreSharedAndKindsKeptApart) {
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, "GoxTestEvent");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE b = CreateEventA(nullptr, TRUE, FALSE, "GoxTestEvent");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  SetEvent(b);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);  // one object
  // Events and mutexes share one set of names, so a name held by an event cannot be given to a
  // mutex.
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "GoxTestEvent"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, "NoSuchEvent"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  CloseHandle(a);
  CloseHandle(b);
  // Starts at 1 with a maximum of 2. One wait takes it to 0, the release of 2 reports the previous
  // 0 and fills it, and one more would make 3, which is refused.
  HANDLE s = CreateSemaphoreA(nullptr, 1, 2, nullptr);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
  LONG prev = -1;
  EXPECT_TRUE(ReleaseSemaphore(s, 2, &prev));
  EXPECT_EQ(prev, 0);
  EXPECT_FALSE(ReleaseSemaphore(s, 1, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
  CloseHandle(s);
}

TEST_F(Sync, NamedMutexIsSeenByAnotherProcess) {
  HANDLE m = CreateMutexA(nullptr, TRUE, "GoxSingleInstanceTest");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE out = nullptr;
  HANDLE child = StartChild("mutexprobe", {"GoxSingleInstanceTest"}, &out);
  ASSERT_NE(child, nullptr);
  std::string line;
  ASSERT_TRUE(ReadLine(out, &line));
  EXPECT_EQ(line, "183 258");  // ERROR_ALREADY_EXISTS, and WAIT_TIMEOUT while this process owns it
  // Released only after the child's first line has been read, so its probe is certain to have met
  // an owned mutex.
  ASSERT_TRUE(ReleaseMutex(m));
  ASSERT_TRUE(ReadLine(out, &line));
  EXPECT_EQ(line, "0");  // the child then gets it
  EXPECT_EQ(WaitForSingleObject(child, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(m, 20000), WAIT_OBJECT_0);  // and gives it back on its way out
  ReleaseMutex(m);
  CloseHandle(child);
  CloseHandle(out);
  CloseHandle(m);
  // Once nobody holds the name, it is new again.
  HANDLE again = CreateMutexA(nullptr, FALSE, "GoxSingleInstanceTest");
  // ERROR_SUCCESS instead of ERROR_ALREADY_EXISTS shows the name went away with its last handle,
  // here and in the ended child.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CloseHandle(again);
}

TEST_F(Sync, CriticalSectionsAreRecursiveAndExclusive) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  // Starts TRUE so that the FALSE expected below can only come from the helper thread's failed
  // try.
  std::atomic<BOOL> otherGot{TRUE};
  std::thread([&] { otherGot = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(otherGot);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  // A plain long on purpose: only the critical section keeps the 4 x 20000 increments from losing
  // updates.
  long counter = 0;
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&cs);
        ++counter;
        LeaveCriticalSection(&cs);
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(counter, 80000);
  DeleteCriticalSection(&cs);

  LONG v = 5;
  // Increment and decrement return the new value, the exchange calls the old one. v goes 5, 6, 10,
  // then 1 because it matched 10; the second compare finds 1, not 10, and changes nothing; then 7
  // and 6.
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 4), 6);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 10), 10);
  EXPECT_EQ(InterlockedCompareExchange(&v, 2, 10), 1);
  EXPECT_EQ(InterlockedExchange(&v, 7), 1);
  EXPECT_EQ(InterlockedDecrement(&v), 6);
}

DWORD WINAPI WaitThenReturn(LPVOID p) {
  WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
  return 42;
}

TEST_F(Sync, ThreadsAreWaitableWithExitCodes) {
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, WaitThenReturn, go, CREATE_SUSPENDED, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  // The id is known although the thread is still suspended, because CreateThread waits until the
  // new thread has recorded it.
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, DWORD(STILL_ACTIVE));
  EXPECT_EQ(ResumeThread(t), 1u);
  // Resumed, but now blocked on go, so its handle cannot be signalled yet.
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
  SetEvent(go);
  EXPECT_EQ(WaitForSingleObject(t, 20000), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 42u);
  // Needs the handle still open: a closed one would fail with ERROR_INVALID_HANDLE before the
  // unsupported call is reported.
  EXPECT_FALSE(TerminateThread(t, 1));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  CloseHandle(t);
  unsigned tid = 0;
  uintptr_t h = _beginthreadex(nullptr, 0, [](void*) -> unsigned { _endthreadex(7); }, nullptr, 0, &tid);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(h), 20000), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(reinterpret_cast<HANDLE>(h), &code));
  EXPECT_EQ(code, 7u);
  CloseHandle(reinterpret_cast<HANDLE>(h));
  CloseHandle(go);

  DWORD slot = TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  TlsSetValue(slot, &code);
  // Starts non-null so that the null expected below must have been read by the helper thread.
  void* seen = &code;
  std::thread([&] { seen = TlsGetValue(slot); }).join();
  EXPECT_EQ(seen, nullptr);  // per thread
  EXPECT_EQ(TlsGetValue(slot), &code);
  TlsFree(slot);
}

// Without XDG_RUNTIME_DIR the lock files live in a per-user folder of the temporary folder; one made
// by another user, or opened to others, is refused, so nobody else can fake a running instance.
TEST_F(Sync, RuntimeFolderFallbackMustBeOursAndPrivate) {
  const char* oldTmp = getenv("TMPDIR");
  // Copied, since setenv may invalidate the pointer getenv returned. From then on oldTmp only
  // tells whether the variable was set.
  std::string keepTmp = oldTmp ? oldTmp : "";
  unsetenv("XDG_RUNTIME_DIR");
  // Ends in the effective user id, so user 1000 gets a name ending in -1000.
  std::string top = "/miratholm-" + std::to_string(geteuid());
  struct Case {
    const char* what;
    std::function<void(const std::string& tmp)> prepare;
    bool accepted;
  };
  const Case cases[] = {
      {"made fresh", [](const std::string&) {}, true},
      {"ours, 0700", [&](const std::string& t) { mkdir((t + top).c_str(), 0700); }, true},
      {"opened to all", [&](const std::string& t) {
         mkdir((t + top).c_str(), 0700);
         // mkdir's mode is cut by the umask (0777 with 022 gives 0755), so chmod sets the exact
         // bits.
         chmod((t + top).c_str(), 0777);
       }, false},
      {"another user's", [&](const std::string& t) {
         mkdir((t + top).c_str(), 0700);
         // Giving a folder away needs privilege. Without it the folder is opened to the group
         // instead, so the case still has to be refused.
         if (chown((t + top).c_str(), geteuid() + 1, getegid()) != 0) chmod((t + top).c_str(), 0750);
       }, false},
      {"a link to our folder", [&](const std::string& t) {
         mkdir((t + "/real").c_str(), 0700);
         // The target is ours and 0700, so only a check of the link itself can refuse this.
         symlink((t + "/real").c_str(), (t + top).c_str());
       }, false},
      {"purpose folder readable by others", [&](const std::string& t) {
         mkdir((t + top).c_str(), 0700);
         mkdir((t + top + "/sync").c_str(), 0700);
         chmod((t + top + "/sync").c_str(), 0755);
       }, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder per case, t0 to t5, keeps one case's leftovers from deciding the next; n advances
    // below, where the mutex name takes the same number.
    std::string tmp = base_ + "/t" + std::to_string(n);
    ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
    setenv("TMPDIR", tmp.c_str(), 1);
    c.prepare(tmp);
    std::string name = "GoxRuntimeFallback" + std::to_string(n++);
    HANDLE m = CreateMutexA(nullptr, FALSE, name.c_str());
    if (c.accepted) {
      ASSERT_NE(m, nullptr);
      struct stat st;
      // lstat does not follow links, so this looks at the entry itself; the 07777 mask also
      // catches set-id and sticky bits.
      ASSERT_EQ(lstat((tmp + top + "/sync").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0700u);
      ASSERT_EQ(lstat((tmp + top).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0700u);
      CloseHandle(m);
    } else {
      EXPECT_EQ(m, nullptr);
      EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }
  }
  if (oldTmp) setenv("TMPDIR", keepTmp.c_str(), 1);
  else unsetenv("TMPDIR");
}

}  // namespace
}  // namespace gox::test
