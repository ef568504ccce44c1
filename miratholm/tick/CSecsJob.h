// A full rebuild of the intraday chart's seconds buckets on a worker thread. The job works on a
// private copy of the symbol's key, taken when it starts, so that new deals keep arriving on the
// UI thread meanwhile. It fills buckets of its own and hands them over only when it ran to the
// end: a job stopped part-way leaves nothing half-written anywhere. The chart owns the job; its
// stop flag is the one thing both threads touch while the worker runs.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/tick/TickSessions.h"

// The main tick series of a key (series 1) as the fold reads it.
class CKeyFoldSource : public ITickFoldSource {
 public:
  CKeyFoldSource(const CStockKey* key, int series, const TickFoldRules* rules) : m_key(key), m_series(series), m_rules(rules) {}
  int Count() const override;
  long Time(int i) const override;
  long Price(int i) const override;
  long Volume(int i) const override;
  bool Usable(int i) const override;

 private:
  const CStockKey* m_key;
  int m_series;
  const TickFoldRules* m_rules;
};

// The one line a job logs about bad data: for the first deal not left out that has no time
// ("... invalid time!") or a price its symbol cannot have ("... invalid price"); nullptr when
// every deal is sound. A day of bad deals logs once, not once a deal.
const char* FirstBadTickLine(const CStockKey* key, int series, const TickFoldRules& rules);

// Folds ticks 0..source.Count()-1 into `out` (sized bucketCount, zeroed first); polls `stop`
// before every tick. TRUE when every tick was folded; FALSE when stopped, `out` then untouched.
bool FoldAllTicks(const ITickFoldSource& source, const TickSessionTable& sessions, int width, int bucketCount,
                  const std::atomic<bool>& stop, std::vector<CSecsBucket>* out, int* first, int* used);

class CSecsJob {
 public:
  // Takes a private copy of the key; `done` runs on the worker thread after a complete run (the
  // chart posts itself its completion message there).
  CSecsJob(const CStockKey* key, int width, int bucketCount, const TickFoldRules& rules, const TickSessionTable& sessions);
  ~CSecsJob();  // stops and joins
  CSecsJob(const CSecsJob&) = delete;
  CSecsJob& operator=(const CSecsJob&) = delete;

  bool HasKey() const { return m_key != nullptr; }
  int GetTickCount() const { return m_nTickCount; }
  // Starts the worker; FALSE when the thread could not be made.
  bool Start(std::function<void()> done);
  // Asks the worker to stop and waits until its thread has ended.
  void StopAndJoin();
  // Waits for a worker that finished (after its completion message).
  void Join();
  bool Completed() const { return m_completed.load(); }
  bool StopRequested() const { return m_stop.load(); }

  // The results; read only after Join.
  const std::vector<CSecsBucket>& Buckets() const { return m_buckets; }
  int FirstBucket() const { return m_first; }
  int UsedBuckets() const { return m_used; }

  // The worker body (public for the tests, which run it on their own thread).
  void Run(const std::function<void()>& done);

 private:
  std::unique_ptr<CStockKey> m_key;
  int m_width;
  int m_bucketCount;
  int m_nTickCount = 0;
  TickFoldRules m_rules;
  TickSessionTable m_sessions;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_completed{false};
  std::vector<CSecsBucket> m_buckets;
  int m_first = -1;
  int m_used = 0;
};
