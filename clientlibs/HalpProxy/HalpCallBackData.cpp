/*
 * Links the quote source to the client's callbacks through one process-wide object with two
 * halves. The subscription half counts the holders of an id per service under m_subMu and calls
 * SetCallBackData on the attached source for the first and the last holder. The delivery half
 * copies blocks into m_queue under m_queueMu in Push, and one worker thread, started with the
 * first callback, hands them out. A block for a service without a callback is dropped, so a client
 * registers its callback before it subscribes. Where both locks are needed, m_subMu is taken
 * first.
 */
#include "clientlibs/HalpProxy/HalpCallBackData.h"

#include <pthread.h>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The text " A, B ,,A" gives {"A", "B"}: repeats are kept once, so a single call never counts an
// id twice. At the last piece end is s.size(), which puts start one past it and ends the loop.
std::vector<std::string> SplitIds(LPCSTR text) {
  std::vector<std::string> out;
  if (text == nullptr) return out;
  std::string s(text);
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(',', start);
    if (end == std::string::npos) end = s.size();
    std::string id = s.substr(start, end - start);
    // For a piece of blanks only, erase(0, npos) empties the string; the next search then gives
    // npos, whose + 1 wraps to 0, so the second erase has nothing to remove.
    id.erase(0, id.find_first_not_of(" \t"));
    id.erase(id.find_last_not_of(" \t") + 1);
    if (!id.empty() && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    start = end + 1;
  }
  return out;
}

class CallBackData {
 public:
  static CallBackData& Get() {
    static CallBackData data;
    return data;
  }

  BOOL AddProc(short service, HALPCALLBACKDATAPROC pfn) {
    if (pfn == nullptr) return FALSE;
    std::lock_guard<std::mutex> lk(m_queueMu);
    auto& procs = m_procs[service];
    if (std::find(procs.begin(), procs.end(), pfn) != procs.end()) return FALSE;
    procs.push_back(pfn);
    // The new thread first locks m_queueMu in Run, so it gets no further until this call has
    // stored m_thread and returned.
    if (!m_thread.joinable()) m_thread = std::thread([this] {
      pthread_setname_np(pthread_self(), "halp-callback");
      Run();
    });
    return TRUE;
  }

  // The wait is skipped on the dispatch thread, which would otherwise wait for a flag that only it
  // can clear.
  BOOL RemoveProc(short service, HALPCALLBACKDATAPROC pfn) {
    std::unique_lock<std::mutex> lk(m_queueMu);
    auto it = m_procs.find(service);
    if (it == m_procs.end()) return FALSE;
    auto at = std::find(it->second.begin(), it->second.end(), pfn);
    if (at == it->second.end()) return FALSE;
    it->second.erase(at);
    // A dispatch running now may still hold the callback: wait it out.
    if (std::this_thread::get_id() != m_threadId) m_cv.wait(lk, [this] { return !m_dispatching; });
    return TRUE;
  }

  BOOL Change(short service, LPCSTR ids, int delta) {
    const std::vector<std::string> list = SplitIds(ids);
    if (list.empty()) return FALSE;
    std::lock_guard<std::mutex> lk(m_subMu);
    for (const std::string& id : list) {
      auto key = std::make_pair(service, id);
      auto it = m_counts.find(key);
      const int before = it == m_counts.end() ? 0 : it->second;
      // With two holders the count goes 0, 1, 2, 1, 0, and the source is called only at the first
      // and the last step. Removing an id nobody holds stays at 0, calls nothing and still returns
      // TRUE.
      const int n = std::max(0, before + delta);
      if (n == 0 && it != m_counts.end()) m_counts.erase(it);
      else if (n > 0) m_counts[key] = n;
      // The server hears of an id when its first holder comes and its last goes.
      if (m_src != nullptr && (before == 0) != (n == 0)) m_src->SetCallBackData(service, id, n > 0);
    }
    return TRUE;
  }

  BOOL Renew(LPCSTR ids, short service) {
    const std::vector<std::string> list = SplitIds(ids);
    std::lock_guard<std::mutex> lk(m_subMu);
    BOOL any = FALSE;
    for (const std::string& id : list) {
      if (m_counts.count({service, id}) == 0) continue;
      any = TRUE;
      if (m_src != nullptr) m_src->RenewCallBackData(service, id);
    }
    return any;
  }

  void RenewAll() {
    std::lock_guard<std::mutex> lk(m_subMu);
    if (m_src == nullptr) return;
    for (const auto& [key, n] : m_counts) m_src->RenewCallBackData(key.first, key.second);
  }

  // The order matters: the old source is told to stop, its waiting blocks are dropped, and only
  // then is the new one asked, so nothing the new source sends in answer is cleared.
  void Attach(IQuoteDataSource* src) {
    std::lock_guard<std::mutex> lk(m_subMu);
    if (src == m_src) return;
    if (m_src != nullptr)
      for (const auto& [key, n] : m_counts) m_src->SetCallBackData(key.first, key.second, false);
    {
      std::lock_guard<std::mutex> q(m_queueMu);
      m_queue.clear();  // the old source's
    }
    m_src = src;
    if (m_src != nullptr)
      for (const auto& [key, n] : m_counts) m_src->SetCallBackData(key.first, key.second, true);
  }

  // Takes m_queueMu but not m_subMu, so a source may push from inside a SetCallBackData or
  // RenewCallBackData call without a deadlock. The bytes are copied, and an empty block (length 0)
  // is queued like another.
  void Push(int service, const void* data, int length) {
    if (length < 0 || (length > 0 && data == nullptr)) return;
    std::lock_guard<std::mutex> lk(m_queueMu);
    if (m_stop || m_procs[static_cast<short>(service)].empty()) return;
    const char* p = static_cast<const char*>(data);
    m_queue.emplace_back(static_cast<short>(service), std::vector<char>(p, p + length));
    m_cv.notify_all();
  }

 private:
  CallBackData() = default;
  ~CallBackData() {
    {
      // The lock is let go before the join, because Run needs it to wake and see m_stop. Blocks
      // still queued are not delivered.
      std::lock_guard<std::mutex> lk(m_queueMu);
      m_stop = true;
      m_cv.notify_all();
    }
    if (m_thread.joinable()) m_thread.join();
  }

  void Run() {
    std::unique_lock<std::mutex> lk(m_queueMu);
    m_threadId = std::this_thread::get_id();
    std::vector<HALPCALLBACKDATAPROC> procs;
    for (;;) {
      m_cv.wait(lk, [this] { return m_stop || !m_queue.empty(); });
      if (m_stop) break;
      std::pair<short, std::vector<char>> block = std::move(m_queue.front());
      m_queue.pop_front();
      // A copy, since callbacks run unlocked and may register others meanwhile; those hear the
      // next block.
      procs = m_procs[block.first];
      m_dispatching = true;
      lk.unlock();
      for (HALPCALLBACKDATAPROC p : procs) p(block.first, block.second.data(), static_cast<int>(block.second.size()));
      lk.lock();
      m_dispatching = false;
      // Wakes a RemoveProc waiting for the dispatch to end; m_cv serves both it and Run, hence
      // notify_all throughout.
      m_cv.notify_all();
    }
  }

  // Subscriptions: held around every call to the source, never while a block is queued.
  std::mutex m_subMu;
  std::map<std::pair<short, std::string>, int> m_counts;
  IQuoteDataSource* m_src = nullptr;
  // Callbacks and the blocks waiting for them.
  std::mutex m_queueMu;
  std::condition_variable m_cv;
  std::map<short, std::vector<HALPCALLBACKDATAPROC>> m_procs;
  std::deque<std::pair<short, std::vector<char>>> m_queue;
  bool m_dispatching = false;
  bool m_stop = false;
  std::thread::id m_threadId;
  std::thread m_thread;
};

}  // namespace

BOOL HalpAddCallBackDataEvent(short nService, HALPCALLBACKDATAPROC pfn) { return CallBackData::Get().AddProc(nService, pfn); }

BOOL HalpRemoveCallBackDataEvent(short nService, HALPCALLBACKDATAPROC pfn) {
  return CallBackData::Get().RemoveProc(nService, pfn);
}

BOOL HalpAddCallBackData(short nService, LPCSTR szIds) { return CallBackData::Get().Change(nService, szIds, 1); }

BOOL HalpRemoveCallBackData(short nService, LPCSTR szIds) { return CallBackData::Get().Change(nService, szIds, -1); }

BOOL HalpUpdateData(LPCSTR szIds, short nService, LPCSTR) { return CallBackData::Get().Renew(szIds, nService); }

void HalpCallBackDataAttach(IQuoteDataSource* pSource) { CallBackData::Get().Attach(pSource); }

void HalpCallBackDataRenewAll() { CallBackData::Get().RenewAll(); }

void HalpCallBackDataPush(int nService, const void* pData, int nLength) { CallBackData::Get().Push(nService, pData, nLength); }
