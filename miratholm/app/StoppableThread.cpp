/*
 * Runs a job on its own thread, with the stop flag in a reference-counted block. Start passes that
 * block on in a Launch, ThreadProc runs the job or Run, and Stop raises the flag, waits and posts
 * the outcome. The counting keeps the flag readable for a job that outlives its owner.
 */
#include "miratholm/app/StoppableThread.h"

#include <chrono>

#include "platform/user/message.h"
#include "platform/win32/handles.h"
#include "platform/win32/sync.h"
#include "platform/win32/threads.h"

// What the new thread needs: the shared flag and either the job or the object whose Run it calls.
struct CStoppableThread::Launch {
  std::shared_ptr<Shared> shared;
  Job job;
  CStoppableThread* owner = nullptr;
};

CStoppableThread::CStoppableThread() : m_shared(std::make_shared<Shared>()) {}

CStoppableThread::~CStoppableThread() { Stop(); }

DWORD WINAPI CStoppableThread::ThreadProc(LPVOID param) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(param));
  if (launch->job) {
    // The view has no thread handle, so its destructor's Stop returns at once and leaves the flag
    // alone.
    CStoppableThread view(launch->shared);
    launch->job(view);
  } else {
    launch->owner->Run();
  }
  return 0;
}

bool CStoppableThread::Start(Job job, HWND notify) {
  // The handle stays set after a job ends by itself, so Stop must come before another Start.
  if (m_thread) return false;
  {
    std::lock_guard<std::mutex> lk(m_shared->mu);
    m_shared->stop = false;
    m_shared->notify = notify;
  }
  auto* launch = new Launch{m_shared, std::move(job), this};
  m_thread = CreateThread(nullptr, 0, ThreadProc, launch, 0, nullptr);
  if (!m_thread) {
    delete launch;
    return false;
  }
  return true;
}

bool CStoppableThread::Start(HWND notify) { return Start(Job(), notify); }

void CStoppableThread::Run() {
  if (HWND w = NotifyWindow()) PostMessageA(w, kMsgStoppableThreadDone, 1, 0);
}

HWND CStoppableThread::NotifyWindow() const {
  std::lock_guard<std::mutex> lk(m_shared->mu);
  return m_shared->notify;
}

bool CStoppableThread::StopRequested() const {
  std::lock_guard<std::mutex> lk(m_shared->mu);
  return m_shared->stop;
}

void CStoppableThread::Stop() {
  if (!m_thread) return;
  HWND notify;
  {
    std::lock_guard<std::mutex> lk(m_shared->mu);
    // Set under the mutex, so a waiter cannot test the flag and then miss the wake-up.
    m_shared->stop = true;
    notify = m_shared->notify;
  }
  m_shared->cv.notify_all();
  if (WaitForSingleObject(m_thread, m_stopWaitMs) != WAIT_OBJECT_0) {
    DWORD code = 0;
    // The platform cannot end a thread from outside (TerminateThread fails); the job keeps its
    // own view of the flag and ends when it next returns.
    if (GetExitCodeThread(m_thread, &code) && code == STILL_ACTIVE) TerminateThread(m_thread, DWORD(-1));
  }
  CloseHandle(m_thread);
  m_thread = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_shared->mu);
    // A thread still running that asks for the window from now on gets none and posts nothing.
    m_shared->notify = nullptr;
  }
  if (notify) PostMessageA(notify, kMsgStoppableThreadDone, 0, 0);
}

bool CStoppableThread::WaitForStop(int ms) {
  std::unique_lock<std::mutex> lk(m_shared->mu);
  if (ms < 0) {
    m_shared->cv.wait(lk, [this] { return m_shared->stop; });
    return true;
  }
  // The predicate absorbs spurious wake-ups and returns at once when stop is already set; 0 ms is
  // a plain poll.
  return m_shared->cv.wait_for(lk, std::chrono::milliseconds(ms), [this] { return m_shared->stop; });
}
