// The program's task thread pool: a fixed set of worker threads that take queued tasks (a
// routine with two arguments) in order and run them off the UI thread. The start-up starts it
// with one worker, room for 24 and 1024 task records; records grow by 64 when all are in use
// and keep their addresses while queued or running.
//
// Stop drops the tasks still waiting (they never run), tells every worker to end, and waits for
// each one (a running task finishes first) up to a limit, 60 s. A worker still running a task
// then is let go rather than killed (killing a thread mid-task would leave whatever it holds
// locked): it touches nothing of the pool again and ends when its task returns. A task submitted after the stop is refused, so no
// task ever runs on what its submitter has already freed on the way out.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/mfc/afx.h"

struct CTaskRecord {
  void* pArg1 = nullptr;
  void (*pfnRoutine)(void*, void*) = nullptr;  // null: nothing to run
  void* pArg2 = nullptr;
  int nSlot = 0;
};

class CTaskThreadPool {
 public:
  CTaskThreadPool();
  virtual ~CTaskThreadPool();
  CTaskThreadPool(const CTaskThreadPool&) = delete;
  CTaskThreadPool& operator=(const CTaskThreadPool&) = delete;

  // Brings the running workers to minThreads (more are made, surplus ones retire), with room
  // for maxThreads; the record capacity is taken while no records exist yet. false when
  // minThreads is 0 or maxThreads is below it.
  bool Start(int minThreads, unsigned maxThreads, unsigned records);
  // Queues the task's first three fields; false for a null task or a pool not started (or
  // stopped).
  bool Submit(const CTaskRecord* task);
  void Stop();
  // How long Stop waits for each worker.
  void SetStopLimit(std::chrono::milliseconds limit) { m_stopLimit = limit; }

  // Running workers; -1 before the first start and after a stop.
  int GetThreadCount() const;
  unsigned GetRecordCapacity() const;
  int GetQueuedCount() const;
  // Stop has dropped the queue and waits for the workers.
  bool IsStopping() const;

  // The process-wide pool, one of the global service objects (GetTaskThreadPool).
  static CTaskThreadPool& Get();

 private:
  struct Worker {
    std::thread thread;
    bool retire = false;
    std::atomic<bool> ended{false};
    // Taken by the worker from a task's return until it holds the pool's lock again, and by
    // Stop to let the worker go.
    std::mutex handover;
    bool abandoned = false;
  };
  void Run(Worker* self);
  void FreeSlot(CTaskRecord* r);

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<CTaskRecord*> m_queue;
  std::vector<int> m_freeSlots;       // entry i is i while record i is free, -1 while in use
  std::deque<CTaskRecord> m_records;  // a deque keeps its elements in place as it grows
  std::vector<std::shared_ptr<Worker>> m_workers;
  bool m_tables = false;
  bool m_stopping = false;
  int m_nThreads = -1;
  unsigned m_nMaxThreads = 24;
  unsigned m_nCapacity = 1024;
  std::chrono::milliseconds m_stopLimit{60000};
  // The pool's named mutex, held for the pool's life; other processes of the program can open it.
  HANDLE m_hSyncMutex = nullptr;
};

