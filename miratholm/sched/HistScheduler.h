// The historical-data scheduler's run-time: a thread that looks at every group and queues the
// groups whose window is open, whose policy is 1 and which were not updated today. It looks when
// a look could find something new: at the next edge of a window, at local midnight (a new day's
// trading day and updates), and when a group's window, policy or download changes; a window that
// lags behind the clock is moved on a day every 5 seconds. One scheduled download at a time (first in, first out) and downloads by hand beside it,
// one thread each, through a back-history source. Download threads post 1449 (progress: wParam
// the group, lParam 1 the total was set, 0 one more item) and 1447 (ended: wParam 1 completed,
// 0 cancelled, lParam the group) to the notify window, which hands the end to OnDownloadEnded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "miratholm/sched/HistSchedule.h"
#include "platform/win32/wintypes.h"

constexpr UINT WM_HIST_PROGRESS = 1449;
constexpr UINT WM_HIST_DONE = 1447;

// The back-history interface of the quote library: a job per (exchange, symbol type, data set,
// frequency) with a number of items, each downloaded by one Exec.
class IBackHistSource {
 public:
  virtual ~IBackHistSource() = default;
  // FALSE when no job can be made.
  virtual BOOL NewJob(int exchange, int symbolType, int dataSet, int freq, const CString& subType, void** job,
                      int* count) = 0;
  // TRUE when the item is done.
  virtual BOOL Exec(void* job, int index) = 0;
  virtual void Release(void* job) = 0;
  // From another thread: a running Exec returns soon.
  virtual void Abort(void* job) = 0;
};

class CScheduleExeQueue {
 public:
  explicit CScheduleExeQueue(CHistScheduler* owner) : m_owner(owner) {}
  void Add(CScheduleGroup* g);
  void Remove(CScheduleGroup* g);
  void Execute();
  void Clear();
  // Oldest first.
  std::vector<CScheduleGroup*> Groups() const;

 private:
  void ExecuteLocked();
  CHistScheduler* m_owner;
  mutable std::recursive_mutex m_mu;
  std::list<CScheduleGroup*> m_list;  // head: newest; tail: the one to run
};

class CHistDownloadWorker {
 public:
  CHistDownloadWorker(CScheduleGroup* group, int mode, IBackHistSource* source, HWND notify);
  ~CHistDownloadWorker();
  void Start();
  int Mode() const { return m_mode.load(); }
  bool Cancelled() const { return m_cancel.load(); }
  // Sets the cancel flag, aborts the running job and waits up to waitMs for the thread.
  void Cancel(int waitMs);
  bool Finished() const { return m_finished.load(); }

 private:
  void Run();
  CScheduleGroup* m_group;
  std::atomic<int> m_mode;
  std::atomic<bool> m_cancel{false}, m_finished{false};
  IBackHistSource* m_source;
  HWND m_notify;
  std::mutex m_jobMu;
  void* m_job = nullptr;
  std::thread m_thread;
  std::mutex m_endMu;
  std::condition_variable m_endCv;
};

class CHistScheduler {
 public:
  CHistScheduler();
  ~CHistScheduler();
  CHistScheduler(const CHistScheduler&) = delete;
  CHistScheduler& operator=(const CHistScheduler&) = delete;

  // The configuration document; an empty path or a file that cannot be read gives an empty
  // schedule (still a success).
  BOOL Load(const std::string& xmlPath);
  const std::map<int, std::unique_ptr<CScheduleExchange>>& Exchanges() const { return m_exchanges; }
  CScheduleGroup* FindGroup(int exchange, int type, int group) const;
  bool Contains(const CScheduleGroup* g) const;

  // Settings, the quote library's door, the window told of downloads, the clock.
  CScheduleStore store;
  IBackHistSource* source = nullptr;
  HWND notify = nullptr;
  std::function<time_t()> clock;
  // The dialog's row of a group changed (state, window, next run); called on the scheduler
  // thread (with Mutex held: post, never send, to the UI thread), or on the UI thread for the
  // end of a download.
  std::function<void(CScheduleGroup*)> refreshRow;
  time_t Now() const { return clock ? clock() : time(nullptr); }

  // Starts the thread, which looks at every group at once and then after every wait of
  // maxWaitMs (5 s); a stop ends the wait at once.
  static constexpr int kLookMs = 5000;
  BOOL Start(int maxWaitMs = kLookMs);
  void Stop();
  BOOL IsRunning() const { return m_thread.joinable(); }
  // One look at every group: enabled (the scheduler's tick) or disabled (cancels every download).
  void Tick(bool enabled);
  // The end of a download (message 1447 on the notify window's thread).
  void OnDownloadEnded(CScheduleGroup* g, BOOL completed);
  CScheduleExeQueue& Queue() { return m_queue; }
  // Held by every change of the groups' downloads and queue membership (the ticks, the end of a
  // download, the dialog's commands), so that one thread never sees another's half-done change.
  std::recursive_mutex& Mutex() const { return m_mu; }
  void Refresh(CScheduleGroup* g) {
    if (refreshRow) refreshRow(g);
  }

 private:
  void TickGroup(CScheduleGroup* g, bool enabled, time_t now);
  void Clear();
  std::map<int, std::unique_ptr<CScheduleExchange>> m_exchanges;
  mutable std::recursive_mutex m_mu;
  CScheduleExeQueue m_queue{this};
  std::thread m_thread;
  std::mutex m_stopMu;
  std::condition_variable m_stopCv;
  bool m_stop = false;
};
