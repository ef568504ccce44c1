/*
 * Downloads history data by schedule, one queued group at a time. Load builds a tree of exchanges,
 * symbol types and groups from the configuration document and the stored settings; the thread made
 * by Start walks it and queues the groups whose daily window is open. The queue starts a worker
 * thread for its oldest group, and the worker posts its progress and its end to the notify window.
 * OnDownloadEnded closes the circle: it takes the group off the queue, which starts the next one.
 * Load, Tick and OnDownloadEnded hold the scheduler's recursive m_mu while they work on the tree.
 */
#include "miratholm/sched/HistScheduler.h"

#include <poll.h>
#include <pthread.h>
#include <pugixml.hpp>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <limits>
#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "platform/user/message.h"
#include "platform/win32/codepage.h"

namespace {

// Reads a comma list of at most cap bytes: "1,,7" gives 1 and 7, since empty or blank parts are
// skipped. A part that isn't a number counts as 0, as atoi has it.
std::vector<int> Numbers(const char* text, size_t cap) {
  std::string s(text ? text : "");
  if (s.size() > cap) s.resize(cap);
  std::vector<int> out;
  size_t from = 0;
  // from may equal the size after a trailing comma; the part is then empty and the loop ends.
  while (from <= s.size()) {
    size_t comma = s.find(',', from);
    std::string part = s.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (part.find_first_not_of(" ") != std::string::npos) out.push_back(std::atoi(part.c_str()));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

// An attribute's text in the program's code page (the document is UTF-8), cut to cap bytes.
CString Capped(const pugi::xml_attribute& a, size_t cap) {
  std::string s = Utf8ToAcp(a.value());
  if (s.size() > cap) s.resize(cap);
  return s.c_str();
}

// The format needs exactly one %s, which the name fills.
void Log(const char* format, const CString& name) { GoxMainLog()(GOXLOG_ALWAYS).Write(format, static_cast<LPCTSTR>(name)); }

}  // namespace

// ---- Execution queue --------------------------------------------------------------------------

void CScheduleExeQueue::Add(CScheduleGroup* g) {
  // New groups go in at the front and the back one runs, so the queue is first in, first out. A
  // group added to an empty queue starts before Add returns.
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  m_list.push_front(g);
  g->m_queued = true;
  Log("Schedule ExeQueue Add: %s", g->DisplayName());
  ExecuteLocked();
}

// Taking a group out also gives the next one its turn. A group that isn't queued changes nothing,
// so a second call for the same end does no harm.
void CScheduleExeQueue::Remove(CScheduleGroup* g) {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  auto it = std::find(m_list.begin(), m_list.end(), g);
  if (it == m_list.end()) return;
  m_list.erase(it);
  g->m_queued = false;
  Log("Schedule ExeQueue Del: %s", g->DisplayName());
  ExecuteLocked();
}

void CScheduleExeQueue::Execute() {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  ExecuteLocked();
}

// Expects m_mu to be held. The tail stays in the list while it downloads, and its worker is what
// keeps the others waiting; it leaves only through Remove or Clear.
void CScheduleExeQueue::ExecuteLocked() {
  if (m_list.empty()) return;
  CScheduleGroup* tail = m_list.back();
  if (tail->Download()) return;
  if (tail->StartDownload(0)) {
    Log("Schedule ExeQueue Exe: %s", tail->DisplayName());
    m_owner->Refresh(tail);
  }
}

void CScheduleExeQueue::Clear() {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  for (CScheduleGroup* g : m_list) g->m_queued = false;
  m_list.clear();
}

// Oldest first, in the order they will run: the reverse of how the list stores them.
std::vector<CScheduleGroup*> CScheduleExeQueue::Groups() const {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  return std::vector<CScheduleGroup*>(m_list.rbegin(), m_list.rend());
}

// ---- Downloads ------------------------------------------------------------------------------

CHistDownloadWorker::CHistDownloadWorker(CScheduleGroup* group, int mode, IBackHistSource* source, HWND notify)
    : m_group(group), m_mode(mode), m_source(source), m_notify(notify) {}

// Blocks until the thread has ended, since Run uses this object up to its last post. The abort is
// there to cut short a running Exec, which would otherwise hold up the join.
CHistDownloadWorker::~CHistDownloadWorker() {
  m_cancel = true;
  {
    std::lock_guard<std::mutex> lk(m_jobMu);
    if (m_job && m_source) m_source->Abort(m_job);
  }
  if (m_thread.joinable()) m_thread.join();
}

void CHistDownloadWorker::Start() {
  m_thread = std::thread([this] {
    pthread_setname_np(pthread_self(), "hist-download");
    Run();
  });
}

// Asks the worker to stop and waits at most waitMs for Run to finish; it doesn't join, so the
// thread may still be running when this returns. The object has to be kept until its destructor
// joins.
void CHistDownloadWorker::Cancel(int waitMs) {
  m_cancel = true;
  {
    std::lock_guard<std::mutex> lk(m_jobMu);
    if (m_job && m_source) m_source->Abort(m_job);
  }
  std::unique_lock<std::mutex> lk(m_endMu);
  m_endCv.wait_for(lk, std::chrono::milliseconds(waitMs), [this] { return m_finished.load(); });
}

void CHistDownloadWorker::Run() {
  CScheduleGroup* g = m_group;
  CScheduleSymbolType* type = g->type;
  CScheduleExchange* exch = type ? type->exchange : nullptr;
  auto post = [&](UINT msg, WPARAM w, LPARAM l) {
    if (m_notify) PostMessageA(m_notify, msg, w, l);
  };
  // The flag is set under m_endMu so that Cancel can't check it, find it false and then miss the
  // wake-up.
  auto finish = [&] {
    std::lock_guard<std::mutex> lk(m_endMu);
    m_finished = true;
    m_endCv.notify_all();
  };
  const int nSets = static_cast<int>(g->tas.size());
  for (const auto& ta : g->tas) {
    for (BYTE freq : ta->freqs) {
      void* job = nullptr;
      int count = 0;
      if (!m_source || !m_source->NewJob(exch->key, type->key, ta->id, freq, type->subType, &job, &count) || !job) break;
      {
        std::lock_guard<std::mutex> lk(m_jobMu);
        m_job = job;
      }
      // The job leaves the worker's hands before it goes: a cancel aborts it under the lock, so
      // once it is no longer the worker's job no cancel can reach it while it is deleted.
      auto release = [&] {
        {
          std::lock_guard<std::mutex> lk(m_jobMu);
          m_job = nullptr;
        }
        m_source->Release(job);
      };
      // A total of 0 means not yet worked out, so the first job sets it for the whole group: 2
      // frequencies with 10 items each in 3 sets give 2 * 10 * 3 = 60. The progress message
      // carries 1 for a new total and 0 for a finished item.
      if (g->total == 0) {
        const int total = static_cast<int>(ta->freqs.size()) * count * nSets;
        if (total == 0) {
          release();
          break;
        }
        g->total = total;
        post(WM_HIST_PROGRESS, reinterpret_cast<WPARAM>(g), 1);
      }
      // A cancel that came while NewJob was still running found no job to abort, so the flag is
      // looked at again once the job is known.
      if (m_cancel) {
        release();
        finish();
        return;
      }
      std::vector<int> left;
      for (int i = 0; i < count; ++i) left.push_back(i);
      // Up to three passes, each over what failed in the one before: if items 3 and 7 of 10 fail,
      // the second pass tries only those two.
      for (int pass = 0; pass < 3 && !left.empty() && !m_cancel; ++pass) {
        std::vector<int> still;
        for (int idx : left) {
          if (m_cancel) break;
          if (m_source->Exec(job, idx)) {
            ++g->done;
            post(WM_HIST_PROGRESS, reinterpret_cast<WPARAM>(g), 0);
          } else {
            still.push_back(idx);
          }
        }
        left.swap(still);
      }
      release();
      if (m_cancel) {
        finish();
        return;
      }
    }
    // A cancelled set gets no completion time, neither in memory nor in the store.
    if (m_cancel) {
      finish();
      return;
    }
    // Kept per set and stored at once, so the sets finished before a later cancel keep their time.
    // Load reads the same value back.
    const time_t now = g->owner ? g->owner->Now() : time(nullptr);
    ta->SetLastCompletion(now);
    if (g->owner) g->owner->store.SetDword("HistLastDuty", ta->ValueName(), static_cast<DWORD>(now));
  }
  finish();
  // Posted only when the run was not cancelled; for a cancelled one CancelDownload posts the
  // message, with 0 in place of 1.
  post(WM_HIST_DONE, 1, reinterpret_cast<LPARAM>(g));
}

// Mode 0 is a download from the queue, 1 one started by hand. The check comes first because Run
// uses the type and exchange without testing them. An earlier worker is ended and joined before
// the new one is made, so a group never has two.
BOOL CScheduleGroup::StartDownload(int mode) {
  if (!type || !type->exchange || !owner) return FALSE;
  DeleteDownload();
  m_download = std::make_unique<CHistDownloadWorker>(this, mode, owner->source, owner->notify);
  m_download->Start();
  Log(mode == 1 ? "UpdateNow: %s" : "ScheduleNow: %s", DisplayName());
  return TRUE;
}

// Waits up to 15 seconds and leaves the worker in place; OnDownloadEnded deletes it.
void CScheduleGroup::CancelDownload() {
  if (!m_download) return;
  Log("UpdateCancel: %s", DisplayName());
  m_download->Cancel(15000);
  if (owner && owner->notify) PostMessageA(owner->notify, WM_HIST_DONE, 0, reinterpret_cast<LPARAM>(this));
}

void CScheduleGroup::DeleteDownload() {
  if (!m_download) return;
  m_download.reset();
}

// ---- The scheduler --------------------------------------------------------------------------

CHistScheduler::CHistScheduler() = default;

// Stop joins the schedule thread first, so no Tick can walk the tree while Clear destroys it.
CHistScheduler::~CHistScheduler() {
  Stop();
  Clear();
}

void CHistScheduler::Clear() {
  // The queue goes first: it holds plain pointers to the groups and writes to each one as it
  // empties.
  m_queue.Clear();
  m_exchanges.clear();
}

// Null when any of the three numbers is unknown. The group belongs to the tree, so the pointer
// ends with the next Load or Clear.
CScheduleGroup* CHistScheduler::FindGroup(int exchange, int type, int group) const {
  auto e = m_exchanges.find(exchange);
  if (e == m_exchanges.end()) return nullptr;
  auto t = e->second->types.find(type);
  if (t == e->second->types.end()) return nullptr;
  auto g = t->second->groups.find(group);
  return g == t->second->groups.end() ? nullptr : g->second.get();
}

// Compares addresses only and never reads through g, so it can be asked about a group that is
// already gone.
bool CHistScheduler::Contains(const CScheduleGroup* g) const {
  for (const auto& [ek, e] : m_exchanges)
    for (const auto& [tk, t] : e->types)
      for (const auto& [gk, grp] : t->groups)
        if (grp.get() == g) return true;
  return false;
}

// Replaces the whole tree, which ends every group pointer handed out before. An empty path or a
// document that doesn't load leaves an empty schedule and still returns TRUE.
BOOL CHistScheduler::Load(const std::string& xmlPath) {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  Clear();
  pugi::xml_document doc;
  if (xmlPath.empty() || !doc.load_file(xmlPath.c_str())) return TRUE;
  int position = 0;
  for (pugi::xpath_node xn : doc.select_nodes("/Configuration/HistData/Exch")) {
    pugi::xml_node xe = xn.node();
    // Elements without an ID use up a position too, so sort is the place in the document.
    const int sortPos = position++;
    if (!xe.attribute("ID")) continue;
    const int ek = xe.attribute("ID").as_int();
    auto& exch = m_exchanges[ek];
    // A repeated exchange ID adds its symbol types to the first one, whose rest days and holidays
    // stay.
    if (!exch) {
      exch = std::make_unique<CScheduleExchange>();
      exch->key = ek;
      exch->sort = sortPos;
      for (int d : Numbers(xe.attribute("WeekDay").value(), 127)) exch->restDays.push_back(static_cast<BYTE>(d));
      std::string hol = xe.attribute("Holiday").value();
      if (hol.size() > 2303) hol.resize(2303);
      size_t from = 0;
      while (from < hol.size()) {
        size_t comma = hol.find(',', from);
        std::string d = hol.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        while (!d.empty() && d.front() == ' ') d.erase(0, 1);
        // The first eight characters are year, month and day: "20260601" becomes 2026 * 10000 + 6
        // * 100 + 1 = 20260601. Shorter entries are skipped.
        if (d.size() >= 8) {
          int y = std::atoi(d.substr(0, 4).c_str()), m = std::atoi(d.substr(4, 2).c_str()), day = std::atoi(d.substr(6, 2).c_str());
          exch->holidays.push_back(y * 10000 + m * 100 + day);
        }
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
    }
    for (pugi::xml_node xs : xe.children("Symbol")) {
      if (!xs.attribute("Type")) continue;
      const int tk = xs.attribute("Type").as_int();
      auto& type = exch->types[tk];
      if (!type) {
        type = std::make_unique<CScheduleSymbolType>();
        type->key = type->sort = tk;
        type->name = Capped(xs.attribute("Name"), 127);
        type->subType = Capped(xs.attribute("SubType"), 127);
        type->exchange = exch.get();
      }
      for (pugi::xml_node xg : xs.children("SchGroup")) {
        if (!xg.attribute("ID")) continue;
        const int gk = xg.attribute("ID").as_int();
        auto& g = type->groups[gk];
        if (!g) {
          g = std::make_unique<CScheduleGroup>();
          g->key = g->sort = gk;
          g->name = Capped(xg.attribute("Name"), 127);
          g->type = type.get();
          g->owner = this;
        }
        g->defaultFlag = xg.attribute("Default").as_int();
        time_t start = 0;
        int duration = 0;
        g->ParseWindow(Capped(xg.attribute("Time"), 127), &start, &duration);
        // The document's window is kept apart in cfgStart and cfgDuration; a saved window below
        // replaces only the one in force.
        g->cfgStart = start;
        g->cfgDuration = duration;
        g->SetWindowValues(start, duration);
        DWORD policy = 0;
        if (store.GetDword("HistPolicy", g->ValueName(), &policy)) g->SetPolicy(static_cast<int>(policy), FALSE);
        CString saved;
        if (store.GetString("HistSchTime", g->ValueName(), &saved) && !saved.IsEmpty()) {
          g->ParseWindow(saved, &start, &duration);
          g->SetWindowValues(start, duration);
        }
        for (pugi::xml_node xt : xg.children("TA")) {
          if (!xt.attribute("ID")) continue;
          auto ta = std::make_unique<CScheduleTA>();
          ta->id = xt.attribute("ID").as_int();
          for (int f : Numbers(xt.attribute("FreqType").value(), 127)) ta->freqs.push_back(static_cast<BYTE>(f));
          ta->group = g.get();
          DWORD last = 0;
          if (store.GetDword("HistLastDuty", ta->ValueName(), &last)) ta->SetLastCompletion(static_cast<time_t>(last));
          g->tas.push_back(std::move(ta));
        }
        if (g->GetState() == 2) g->AdvanceWindow();
      }
    }
  }
  return TRUE;
}

BOOL CHistScheduler::Start(int maxWaitMs) {
  // A second Start while the thread exists changes nothing, not even the wait.
  if (m_thread.joinable()) return TRUE;
  {
    std::lock_guard<std::mutex> lk(m_stopMu);
    m_stop = false;
  }
  // At least 1 ms, so that a wait of 0 or less doesn't turn the loop into a spin.
  const auto wait = std::chrono::milliseconds(std::max(maxWaitMs, 1));
  m_thread = std::thread([this, wait] {
    pthread_setname_np(pthread_self(), "hist-schedule");
    // A look at every group at once and after every wait; a stop ends the wait at once.
    std::unique_lock<std::mutex> lk(m_stopMu);
    while (!m_stop) {
      // m_stopMu is free during the look at the tree, so Stop can set the flag meanwhile; the wait
      // tests the flag before it sleeps and so can't miss it.
      lk.unlock();
      {
        std::lock_guard<std::recursive_mutex> tree(m_mu);
        Tick(true);
      }
      lk.lock();
      m_stopCv.wait_for(lk, wait, [this] { return m_stop; });
    }
  });
  GoxMainLog()(GOXLOG_ALWAYS).Write("HistData Scheduler Start");
  return TRUE;
}

void CHistScheduler::Stop() {
  if (!m_thread.joinable()) return;
  // Cancels the running downloads, waiting up to 15 seconds for each.
  Tick(false);
  {
    std::lock_guard<std::mutex> lk(m_stopMu);
    m_stop = true;
  }
  m_stopCv.notify_all();
  // Must not be called with m_mu held: the thread takes that lock for its Tick, and the join would
  // never return.
  m_thread.join();
  GoxMainLog()(GOXLOG_ALWAYS).Write("HistData Scheduler Stop");
}

void CHistScheduler::Tick(bool enabled) {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  const time_t now = Now();
  for (auto& [ek, e] : m_exchanges) {
    // On a day without trading the exchange's groups are left wholly alone. When stopping, every
    // exchange is visited, so that downloads are cancelled on such days too.
    if (enabled && !e->IsTradingDay(now)) continue;
    for (auto& [tk, t] : e->types)
      for (auto& [gk, g] : t->groups) TickGroup(g.get(), enabled, now);
  }
}

void CHistScheduler::TickGroup(CScheduleGroup* g, bool enabled, time_t now) {
  const time_t start = g->GetWindowStart();
  const time_t end = start + g->GetWindowDuration();
  // Both ends count as inside. A window from 22:00 with a duration of 14400 seconds ends at 02:00
  // the next day, so 01:30 is inside.
  const bool inside = start <= now && now <= end;
  CHistDownloadWorker* dl = g->Download();
  // A window that has passed moves on, except under a scheduled download: that one is cancelled
  // below and OnDownloadEnded moves its window, which would otherwise move twice. inside stays
  // false for this round.
  if (!inside && end < now && (!dl || dl->Mode() == 1)) {
    g->AdvanceWindow();
    Refresh(g);
  }
  if (!enabled) {
    if (dl) g->CancelDownload();
    return;
  }
  if (g->GetPolicy() == 1 && inside) {
    time_t last = g->GetLastUpdate();
    // One scheduled download per local day is enough; -1 means there has been none.
    if (last != -1 && IsSameLocalDay(last, now)) return;
    // Without a notify window the worker could not report its end.
    if (dl || g->IsQueued() || !notify) return;
    // Before Add, which may start the worker at once: Run works out a total only when it finds 0.
    g->total = 0;
    g->done = 0;
    m_queue.Add(g);
    Refresh(g);
    return;
  }
  // Reached when the window is closed or the schedule is off. A download started by hand goes on
  // regardless.
  if (dl && dl->Mode() == 0) {
    g->CancelDownload();
    return;
  }
  if (g->IsQueued()) {
    m_queue.Remove(g);
    Refresh(g);
  }
}

// The second argument is not used: a complete and a cancelled download are cleared up alike.
void CHistScheduler::OnDownloadEnded(CScheduleGroup* g, BOOL) {
  std::lock_guard<std::recursive_mutex> lk(m_mu);
  // The message was posted, so a Load may have replaced the tree before it arrived.
  if (!Contains(g)) return;
  CHistDownloadWorker* dl = g->Download();
  if (dl && dl->Mode() == 1) {
    g->DeleteDownload();
  } else {
    // Out of the queue before the worker goes: a tail without a worker would be started again by
    // the next Execute. A download by hand, above, touches neither queue nor window.
    m_queue.Remove(g);
    g->AdvanceWindow();
    g->DeleteDownload();
  }
  g->total = 0;
  g->done = 0;
  Refresh(g);
}
