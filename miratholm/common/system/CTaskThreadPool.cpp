/*
 * Runs queued tasks on worker threads that share one mutex, one queue and a table of reusable
 * records. A submitter copies its task into a free record and queues the record's address; a
 * worker takes it, runs it with the mutex released, then gives the slot back. Submitting works
 * only between a start and a stop, because the start builds the tables and the stop clears them.
 */
#include "miratholm/common/system/CTaskThreadPool.h"

#include <algorithm>

#include "miratholm/common/system/GlobalServices.h"
#include "platform/win32/handles.h"
#include "platform/win32/sync.h"

CTaskThreadPool::CTaskThreadPool() : m_hSyncMutex(CreateMutex(nullptr, FALSE, "ClientSync_ThreadPool")) {}

CTaskThreadPool::~CTaskThreadPool() {
  Stop();
  if (m_hSyncMutex != nullptr) CloseHandle(m_hSyncMutex);
}

CTaskThreadPool& CTaskThreadPool::Get() { return *GetTaskThreadPool(); }

bool CTaskThreadPool::Start(int minThreads, unsigned maxThreads, unsigned records) {
  if (minThreads <= 0 || maxThreads < static_cast<unsigned>(minThreads)) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  // Workers that retired earlier are joined now; they have left their loop.
  for (auto it = m_workers.begin(); it != m_workers.end();) {
    // A worker sets ended while holding m_mutex, so seeing it here under that mutex means the
    // worker has released it, and the join can't deadlock.
    if ((*it)->ended) {
      if ((*it)->thread.joinable()) (*it)->thread.join();
      it = m_workers.erase(it);
    } else {
      ++it;
    }
  }
  // While the tables exist, a further Start ignores records, since queued and running tasks still
  // point into them.
  if (!m_tables) {
    m_nCapacity = records;
    m_records.assign(m_nCapacity, CTaskRecord());
    m_freeSlots.resize(m_nCapacity);
    for (unsigned i = 0; i < m_nCapacity; ++i) m_freeSlots[i] = static_cast<int>(i);
    m_tables = true;
  }
  m_stopping = false;
  m_nMaxThreads = maxThreads;
  if (m_nThreads < 0) m_nThreads = 0;
  int running = 0;
  for (auto& w : m_workers)
    if (!w->retire) ++running;
  // With 3 workers running and minThreads 5, two are made; with 5 running and minThreads 2, the
  // last three retire below, each after any task it is on.
  for (; running < minThreads && static_cast<unsigned>(running) < m_nMaxThreads; ++running) {
    auto w = std::make_shared<Worker>();
    try {
      // The thread keeps its entry alive: a worker let go by Stop outlives the table.
      w->thread = std::thread([this, w] { Run(w.get()); });
    } catch (...) {
      break;
    }
    m_workers.push_back(std::move(w));
  }
  // Surplus workers retire, the most recent first.
  for (auto it = m_workers.rbegin(); it != m_workers.rend() && running > minThreads; ++it)
    if (!(*it)->retire) {
      (*it)->retire = true;
      --running;
    }
  m_nThreads = running;
  m_wake.notify_all();
  return true;
}

void CTaskThreadPool::FreeSlot(CTaskRecord* r) {
  // Read before the reset, which sets nSlot back to 0.
  const int slot = r->nSlot;
  *r = CTaskRecord();
  if (slot >= 0 && slot < static_cast<int>(m_freeSlots.size())) m_freeSlots[static_cast<size_t>(slot)] = slot;
}

bool CTaskThreadPool::Submit(const CTaskRecord* task) {
  if (!task) return false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_tables || m_stopping || m_nThreads < 0) return false;
    auto it = std::find_if(m_freeSlots.begin(), m_freeSlots.end(), [](int s) { return s >= 0; });
    // With all 1024 records in use, 64 more are appended, the task gets slot 1024 and the capacity
    // becomes 1088.
    if (it == m_freeSlots.end()) {
      const size_t base = m_records.size();
      for (size_t i = 0; i < 64; ++i) {
        m_records.emplace_back();
        m_freeSlots.push_back(static_cast<int>(base + i));
      }
      m_nCapacity += 64;
      it = m_freeSlots.begin() + static_cast<std::ptrdiff_t>(base);
    }
    const int slot = *it;
    *it = -1;
    CTaskRecord& r = m_records[static_cast<size_t>(slot)];
    r.pArg1 = task->pArg1;
    r.pfnRoutine = task->pfnRoutine;
    r.pArg2 = task->pArg2;
    r.nSlot = slot;
    m_queue.push_back(&r);
  }
  m_wake.notify_all();
  return true;
}

void CTaskThreadPool::Run(Worker* self) {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [&] { return m_stopping || self->retire || !m_queue.empty(); });
    if (m_stopping || self->retire) break;
    CTaskRecord* r = m_queue.front();
    m_queue.pop_front();
    lock.unlock();
    // Runs without the pool's mutex, so other workers go on and the routine may itself call
    // Submit.
    if (r->pfnRoutine) r->pfnRoutine(r->pArg1, r->pArg2);
    {
      // Stop takes handover without holding m_mutex, so taking m_mutex inside it can't deadlock.
      // An abandoned worker must leave before touching m_mutex, as the pool may be gone.
      std::lock_guard<std::mutex> handover(self->handover);
      if (self->abandoned) return;  // the pool has let this worker go
      lock.lock();
    }
    FreeSlot(r);
  }
  self->ended = true;
}

void CTaskThreadPool::Stop() {
  std::vector<std::shared_ptr<Worker>> workers;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_tables) return;
    m_stopping = true;
    // The tasks still waiting never run.
    for (CTaskRecord* r : m_queue) FreeSlot(r);
    m_queue.clear();
    // Taken out of the pool so that the waits below run without m_mutex, which the workers need in
    // order to finish.
    workers.swap(m_workers);
  }
  m_wake.notify_all();
  for (auto& w : workers) {
    // The limit starts afresh for each worker: three stuck ones at 60 s hold the caller for up to
    // 180 s.
    const auto end = std::chrono::steady_clock::now() + m_stopLimit;
    for (;;) {
      const auto left = end - std::chrono::steady_clock::now();
      if (w->ended || left <= std::chrono::steady_clock::duration::zero()) break;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(100)));
    }
    std::unique_lock<std::mutex> handover(w->handover);
    if (!w->ended) {
      w->abandoned = true;
      handover.unlock();
      if (w->thread.joinable()) w->thread.detach();
    } else {
      handover.unlock();
      if (w->thread.joinable()) w->thread.join();
    }
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  // From here Submit refuses until another Start.
  m_nThreads = -1;
  m_records.clear();
  m_freeSlots.clear();
  m_tables = false;
}

int CTaskThreadPool::GetThreadCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nThreads;
}

unsigned CTaskThreadPool::GetRecordCapacity() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nCapacity;
}

int CTaskThreadPool::GetQueuedCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(m_queue.size());
}

bool CTaskThreadPool::IsStopping() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_stopping;
}

