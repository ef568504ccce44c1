/*
 * Runs real threads through both AfxBeginThread overloads and checks exit codes, call order and
 * failure results, then tests the synchronisation objects. Threads whose object is examined are
 * created suspended, have m_bAutoDelete cleared, are resumed, waited for and finally deleted by
 * the test. Results pass back through objects on the test's stack, so each test waits before it
 * reads them or lets them go out of scope.
 */
#include "platform/mfc/CWinThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/mfc/CSyncObject.h"
#include "platform/win32/handles.h"

namespace {

// counter is a plain long: workers touch it only while holding cs, and the test reads it once
// every worker has been waited for.
struct Shared {
  CCriticalSection cs;
  long counter = 0;
};

UINT AddThousand(LPVOID p) {
  Shared* s = static_cast<Shared*>(p);
  for (int i = 0; i < 1000; ++i) {
    // The lock is released at the end of each pass, so the workers can interleave between
    // increments.
    CSingleLock lock(&s->cs, TRUE);
    ++s->counter;
  }
  return 42;
}

UINT SignalAndEnd(LPVOID p) {
  static_cast<CEvent*>(p)->SetEvent();
  return 0;
}

// A user-interface thread made from its run-time class; records the framework's call order.
class CStepThread : public CWinThread {
  DECLARE_DYNCREATE(CStepThread)
 public:
  // Statics, because the framework makes the object itself and the test has no constructor call to
  // pass values through.
  static std::atomic<int> s_initResult;
  static std::vector<int>* s_steps;
  BOOL InitInstance() override {
    s_steps->push_back(1);
    // FALSE makes the framework skip Run but still call ExitInstance, which gives steps {1, 3}.
    return s_initResult.load();
  }
  int Run() override {
    s_steps->push_back(2);
    return CWinThread::Run();  // no message pump installed: straight to ExitInstance
  }
  int ExitInstance() override {
    s_steps->push_back(3);
    return 7;
  }
};
std::atomic<int> CStepThread::s_initResult{TRUE};
std::vector<int>* CStepThread::s_steps = nullptr;

// Needs m_bAutoDelete FALSE: otherwise the object, and the handle read here, could vanish when the
// thread ends.
DWORD WaitAndExitCode(CWinThread* t) {
  EXPECT_EQ(WaitForSingleObject(t->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t->m_hThread, &code));
  return code;
}

}  // namespace

IMPLEMENT_DYNCREATE(CStepThread, CWinThread)

TEST(CWinThreadTest, WorkerThreadsRunTheirFunctionWithItsParameter) {
  Shared shared;
  CWinThread* threads[4];
  for (CWinThread*& t : threads) {
    // Suspended creation leaves time to clear m_bAutoDelete before the thread can finish and
    // delete its object.
    t = AfxBeginThread(AddThousand, &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(t, nullptr);
    t->m_bAutoDelete = FALSE;
    EXPECT_NE(t->m_nThreadID, 0u);
  }
  for (CWinThread* t : threads) t->ResumeThread();
  for (CWinThread* t : threads) {
    EXPECT_EQ(WaitAndExitCode(t), 42u);
    delete t;
  }
  EXPECT_EQ(shared.counter, 4000);

  // Auto-deleting: the object goes away by itself (the leak checker sees to the rest).
  CEvent done;
  // The result is only compared with null, since the thread may already have deleted the object.
  ASSERT_NE(AfxBeginThread(SignalAndEnd, &done), nullptr);
  EXPECT_TRUE(done.Lock(10000));
  EXPECT_EQ(AfxBeginThread((AFX_THREADPROC) nullptr, nullptr), nullptr);
}

TEST(CWinThreadTest, UserInterfaceThreadsRunInitRunExit) {
  struct Case {
    BOOL init;
    std::vector<int> steps;
  } cases[] = {{TRUE, {1, 2, 3}}, {FALSE, {1, 3}}};
  for (const Case& c : cases) {
    std::vector<int> steps;
    CStepThread::s_steps = &steps;
    CStepThread::s_initResult = c.init;
    CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CStepThread), THREAD_PRIORITY_ABOVE_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsKindOf(RUNTIME_CLASS(CStepThread)));
    t->m_bAutoDelete = FALSE;
    t->ResumeThread();
    EXPECT_EQ(WaitAndExitCode(t), 7u);
    delete t;
    // Safe to read without a lock, as the thread that filled steps has ended.
    EXPECT_EQ(steps, c.steps);
  }
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CObject)), nullptr);  // not a thread class
}

TEST(CSyncObjectTest, EventsMutexesAndScopedLocks) {
  struct Case {
    BOOL manual;
    // An auto-reset event is consumed by the first successful Lock, giving TRUE then FALSE; a
    // manual one stays signalled until ResetEvent.
    std::vector<BOOL> locks;  // results of Lock(0) after one SetEvent
  } cases[] = {{FALSE, {TRUE, FALSE}}, {TRUE, {TRUE, TRUE, TRUE}}};
  for (const Case& c : cases) {
    CEvent e(FALSE, c.manual);
    EXPECT_FALSE(e.Lock(0));
    e.SetEvent();
    for (BOOL expected : c.locks) EXPECT_EQ(e.Lock(0), expected);
    e.ResetEvent();
    EXPECT_FALSE(e.Lock(0));
  }
  CEvent initially(TRUE, TRUE);
  EXPECT_TRUE(initially.Lock(0));

  CMutex mutex;
  {
    CSingleLock outer(&mutex, TRUE);
    EXPECT_TRUE(outer.IsLocked());
    CSingleLock inner(&mutex);
    EXPECT_TRUE(inner.Lock(0));  // the owner may take it again
    // Gives back only inner's hold; outer still owns the mutex, so the probe thread below must
    // fail.
    EXPECT_TRUE(inner.Unlock());
    EXPECT_FALSE(inner.IsLocked());
    // Another thread cannot take it while this one holds it.
    struct Probe {
      CMutex* m;
      // -1 means the probe never ran, which keeps that case apart from a refused lock (FALSE, 0).
      std::atomic<int> got{-1};
    } probe{&mutex};
    CWinThread* t = AfxBeginThread(
        [](LPVOID p) -> UINT {
          Probe* pr = static_cast<Probe*>(p);
          CSingleLock l(pr->m);
          pr->got = l.Lock(0);
          return 0;
        },
        &probe, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(t, nullptr);
    t->m_bAutoDelete = FALSE;
    t->ResumeThread();
    WaitAndExitCode(t);
    delete t;
    EXPECT_EQ(probe.got.load(), FALSE);
  }
  EXPECT_TRUE(mutex.Lock(0));  // released by the scope
  mutex.Unlock();
}
