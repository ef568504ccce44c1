/*
 * Hands tasks from the posting threads to one worker through a locked deque and a condition
 * variable. m_control serialises Start, Stop and Clear, while the list's own lock covers the deque
 * and its active flag, so Post does not wait for a Stop that is joining the worker.
 */
#include "miratholm/common/system/TaskQueue.h"

#include <cstdio>
#include <exception>

void CTaskList::Push(const CTask& task) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_tasks.push_back(task);
  }
  m_wake.notify_one();
}

CTask CTaskList::Take() {
  std::unique_lock<std::mutex> hold(m_lock);
  m_wake.wait(hold, [this] { return !m_active || !m_tasks.empty(); });
  // An inactive list yields an empty task even if tasks are queued; those stay for the next Start.
  if (!m_active) return CTask();
  CTask task = std::move(m_tasks.front());
  m_tasks.pop_front();
  return task;
}

void CTaskList::Clear() {
  std::deque<CTask> dropped;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    dropped.swap(m_tasks);
  }
  // Dropped tasks are destroyed outside the lock: their captures may do anything.
}

void CTaskList::SetActive(bool active) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_active = active;
  }
  if (!active) m_wake.notify_all();
}

CTaskQueue::~CTaskQueue() {
  Stop();
}

void CTaskQueue::Start() {
  std::lock_guard<std::mutex> hold(m_control);
  if (m_running.load() != 0) return;
  // Raised before the thread exists, because WorkerLoop tests it first and would end at once on 0.
  m_running.fetch_add(1);
  m_list.SetActive(true);
  // The previous worker, if any, has ended: Stop joined it.
  m_worker = std::make_unique<std::thread>([this] { WorkerLoop(); });
}

void CTaskQueue::Stop() {
  std::lock_guard<std::mutex> hold(m_control);
  if (m_running.load() == 0) return;
  // Lowered before the list is deactivated: the worker woken by that must read 0 here to leave its
  // loop.
  m_running.fetch_sub(1);
  m_list.Clear();
  m_list.SetActive(false);
  if (m_worker && m_worker->joinable()) m_worker->join();
}

void CTaskQueue::Clear() {
  std::lock_guard<std::mutex> hold(m_control);
  m_list.Clear();
}

void CTaskQueue::Post(const CTask& task) {
  m_list.Push(task);
}

std::future<void> CTaskQueue::PostWaitable(const CTask& task) {
  // std::function needs a copyable callable and a promise can only be moved, hence the shared
  // pointer.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> result = done->get_future();
  m_list.Push([task, done] {
    try {
      // The wrapper itself is never empty, so an empty task still completes its future.
      if (task) task();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
      // Thrown on so that WorkerLoop logs the failure too.
      throw;
    }
  });
  return result;
}

void CTaskQueue::WorkerLoop() {
  while (m_running.load() != 0) {
    CTask task = m_list.Take();
    if (!task) continue;
    // A failing task is logged and the worker goes on: one bad task must not stall every later one.
    try {
      task();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Bryl indicator %s exception\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "Bryl indicator unknown exception\n");
    }
  }
}
