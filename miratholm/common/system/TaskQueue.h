// Runs posted tasks one after another, in posting order, on one worker thread of its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

typedef std::function<void()> CTask;

// The pending tasks and the worker's wake-up.
class CTaskList {
 public:
  void Push(const CTask& task);
  // The head task, waiting for one; an empty task once the list is deactivated.
  CTask Take();
  void Clear();
  void SetActive(bool active);

 private:
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<CTask> m_tasks;
  bool m_active = true;
};

class CTaskQueue {
 public:
  CTaskQueue() = default;
  CTaskQueue(const CTaskQueue&) = delete;
  CTaskQueue& operator=(const CTaskQueue&) = delete;
  // Owners call Stop first; a worker still running is stopped and joined here all the same.
  ~CTaskQueue();

  // Starts the worker once; tasks posted before run after it. Nothing while running.
  void Start();
  // Drops the queued tasks, lets the running one finish and waits for the worker. Never from a task.
  void Stop();
  // Drops the queued tasks that have not started.
  void Clear();
  // Appends a copy of the task; from any thread, running or not. An empty task is skipped.
  void Post(const CTask& task);
  // As Post; the future is ready when the task has run and carries what it threw. A task that is
  // dropped (Stop, Clear) leaves the future with a broken promise.
  std::future<void> PostWaitable(const CTask& task);

 private:
  void WorkerLoop();

  std::mutex m_control;
  CTaskList m_list;
  std::atomic<int> m_running{0};
  std::unique_ptr<std::thread> m_worker;
};
