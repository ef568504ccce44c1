// The program's task thread pool: a fixed set of worker threads that take queued tasks (a
// routine with two arguments) in order and run them off the UI thread. The start-up starts it
// with one worker, room for 24 and 1024 task records; records grow by 64 when all are in use
// and keep their addresses while queued or running.
//
// Stop drops the tasks still waiting (they never run), tells every worker to end, and joins
// each one (a running task finishes first). A task submitted after the stop is refused, so no
// task ever runs on what its submitter has already freed on the way out.
#pragma once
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
  CTaskThreadPool() = default;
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

  // Running workers; -1 before the first start and after a stop.
  int GetThreadCount() const;
  unsigned GetRecordCapacity() const;
  int GetQueuedCount() const;
  // Stop has dropped the queue and waits for the workers.
  bool IsStopping() const;

  // The process-wide pool.
  static CTaskThreadPool& Get();

 private:
  struct Worker {
    std::thread thread;
    bool retire = false;
    bool ended = false;
  };
  void Run(Worker* self);
  void FreeSlot(CTaskRecord* r);

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<CTaskRecord*> m_queue;
  std::vector<int> m_freeSlots;       // entry i is i while record i is free, -1 while in use
  std::deque<CTaskRecord> m_records;  // a deque keeps its elements in place as it grows
  std::vector<std::unique_ptr<Worker>> m_workers;
  bool m_tables = false;
  bool m_stopping = false;
  int m_nThreads = -1;
  unsigned m_nMaxThreads = 24;
  unsigned m_nCapacity = 1024;
};

// The login-information text (item 73 of the login service), cached for the docking panes.
CString& GetLoginInfoCache();
CString ReadLoginInfoText(CString& cache);
