/*
 * Folds a copied tick series into seconds buckets on a worker thread. The constructor copies the
 * key, Start launches Run, and Run logs the first bad tick, folds with FoldAllTicks and publishes
 * the result. Results are written before m_completed is set and `done` is called, so the owner can
 * join and then read them.
 */
#include "miratholm/tick/CSecsJob.h"

#include <climits>
#include <exception>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/text/ValueValidity.h"

// Only Count accepts a null key. The readers below use the key directly, so their index must come
// from 0 to Count() - 1.
int CKeyFoldSource::Count() const { return m_key ? m_key->GetTickCurrentIndex(m_series) : 0; }
long CKeyFoldSource::Time(int i) const { return m_key->GetTickField(m_series, i, SF_TIME); }
long CKeyFoldSource::Price(int i) const { return m_key->GetTickField(m_series, i, SF_PRICE); }
long CKeyFoldSource::Volume(int i) const { return m_key->GetTickField(m_series, i, SF_VOLUME); }

bool CKeyFoldSource::Usable(int i) const {
  if (m_rules && m_rules->excluded.count(i)) return false;
  const long t = Time(i);
  if (!IsValidDaySeconds(static_cast<int>(t))) return false;
  const int type = m_rules ? m_rules->symbolType : 0, sub = m_rules ? m_rules->subType : 0;
  return IsValidPrice(static_cast<int>(Price(i)), type, sub) != FALSE;
}

const char* FirstBadTickLine(const CStockKey* key, int series, const TickFoldRules& rules) {
  const int n = key ? key->GetTickCurrentIndex(series) : 0;
  for (int i = 0; i < n; ++i) {
    if (rules.excluded.count(i)) continue;
    const long t = key->GetTickField(series, i, SF_TIME);
    if (t <= 0) return "CTickChartWnd::DoThreadProc invalid time!";
    if (!IsValidPrice(static_cast<int>(key->GetTickField(series, i, SF_PRICE)), rules.symbolType, rules.subType))
      return "CTickChartWnd::DoThreadProc invalid price";
  }
  return nullptr;
}

// Works in a local vector and moves it out at the end. `lo` keeps the lowest bucket touched: fold
// results 7, 3, -1, 9 give 3, and it stays -1 when no tick reached a bucket.
bool FoldAllTicks(const ITickFoldSource& source, const TickSessionTable& sessions, int width, int bucketCount,
                  const std::atomic<bool>& stop, std::vector<CSecsBucket>* out, int* first, int* used) {
  std::vector<CSecsBucket> buckets(static_cast<size_t>(std::max(bucketCount, 0)));
  CSecsFolder folder(source, sessions, width);
  int lo = -1, n = 0;
  const int count = source.Count();
  for (int j = 0; j < count; ++j) {
    // Relaxed order is enough, since the flag carries no other data with it.
    if (stop.load(std::memory_order_relaxed)) return false;
    const int k = folder.Fold(buckets, j, &n);
    if (k >= 0 && (lo < 0 || k < lo)) lo = k;
  }
  // Catches a stop that came during the last tick, or with no ticks to poll on.
  if (stop.load()) return false;
  *out = std::move(buckets);
  *first = lo;
  *used = n;
  return true;
}

CSecsJob::CSecsJob(const CStockKey* key, int width, int bucketCount, const TickFoldRules& rules,
                   const TickSessionTable& sessions)
    : m_width(width), m_bucketCount(bucketCount), m_rules(rules), m_sessions(sessions) {
  auto copy = std::make_unique<CStockKey>();
  // When the copy fails the key stays null, HasKey is false and the tick count stays 0.
  if (key && CStockKey::fnDupCopy(copy.get(), key)) {
    m_key = std::move(copy);
    m_nTickCount = m_key->GetTickCurrentIndex(TS_TICK);
  }
}

CSecsJob::~CSecsJob() { StopAndJoin(); }

bool CSecsJob::Start(std::function<void()> done) {
  // A thread that has ended but was not joined still counts as joinable, so Join must come before
  // another Start.
  if (m_thread.joinable()) return false;
  try {
    m_thread = std::thread([this, done = std::move(done)] { Run(done); });
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void CSecsJob::StopAndJoin() {
  // Nothing sets the flag back, so a job stopped once cannot complete a later run.
  m_stop.store(true);
  Join();
}

void CSecsJob::Join() {
  // `done` runs on the worker, and a thread cannot join itself.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void CSecsJob::Run(const std::function<void()>& done) {
  try {
    CKeyFoldSource source(m_key.get(), TS_TICK, &m_rules);
    // Bad ticks are only logged here; the fold still runs.
    if (const char* bad = FirstBadTickLine(m_key.get(), TS_TICK, m_rules)) GoxMainLog()(64).Text(bad);
    std::vector<CSecsBucket> buckets;
    int first = -1, used = 0;
    if (!FoldAllTicks(source, m_sessions, m_width, m_bucketCount, m_stop, &buckets, &first, &used)) {
      GoxMainLog()(64).Text("CTickChartWnd::DoThreadProc UI terminal!");
      return;
    }
    m_buckets = std::move(buckets);
    m_first = first;
    m_used = used;
    // Set after the results, so a thread that sees TRUE also sees finished buckets.
    m_completed.store(true);
    if (done) done();
  } catch (const std::exception&) {
    // An exception leaving the thread function would end the process.
    GoxMainLog()(64).Text("CTickChartWnd::DoThreadProc catch exception and break!");
  }
}
