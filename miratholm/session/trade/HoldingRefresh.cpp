/*
 * Keeps one worker thread that turns refresh requests into trade API queries, one per matching
 * account, and passes the symbols found to VornSetAccountHolding and the outcome to the listener.
 * Request sets a bit and wakes Run; Run takes the whole mask, walks the accounts with the lock
 * released and calls Update for each match. Update builds the query from the type's Kind row,
 * polls it until it ends, and reads the answer through HoldingsList. m_mu guards the pending mask,
 * the stop flag, the listener and the dates pointer, and is not held during a query or a listener
 * call.
 */
#include "miratholm/session/trade/HoldingRefresh.h"

#include <pthread.h>
#include <chrono>
#include <ctime>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/text/DateUtil.h"
#include "platform/mfc/CPtrArray.h"

namespace {

// How long one account's query may take, and how often the worker looks whether it ended.
constexpr auto kQueryLimit = std::chrono::seconds(120);
constexpr auto kQueryPoll = std::chrono::milliseconds(20);

// The waits before the next refresh of all accounts.
std::mutex g_intervalsMu;
std::chrono::milliseconds g_okInterval = std::chrono::minutes(30), g_failedInterval = std::chrono::minutes(1);

// What differs between the account types' queries. symbolFields are the indices given to
// rec->Field, and block holds the integers appended after the trade date, in order: a futures
// query carries the date, 8, 1.
struct Kind {
  const char* prefix;  // of the log lines
  BOOL (*request)(ITSObject*, ITSRequest**, ITSParam*);
  BOOL (*records)(ITSResult*, CPtrArray*);
  std::vector<int> symbolFields;
  bool once;  // each symbol listed once
  int market;  // whose trade date the query names
  std::vector<int> block;  // what follows the trade date in the query
};

// A null return is how Request and HoldingsList recognise an unknown type. The rows are built on
// the first call and never freed, so the pointers stay valid.
const Kind* KindOf(int type) {
  static const Kind stock{"CTradeSvcMorv2::UpdateHolding()", YorvPRequest_QueryHolding, YorvPResult_QueryHolding, {1},
                          false, 0, {1}};
  static const Kind futures{"CHoldingHanlderTFX::Update()", YorvPRequest_TFXQueryOI, YorvPResult_TFXQueryOI, {1, 4},
                            true, 3, {8, 1}};
  static const Kind foreign{"CTradeSvcMorv2::UpdateHoldingHK()", YorvPRequest_HKQueryHolding,
                            YorvPResult_HKQueryHolding, {0}, false, 100, {1}};
  switch (type) {
    case 1: return &stock;
    case 2: return &futures;
    case 3: return &foreign;
    default: return nullptr;
  }
}

CGoxLog& Log() { return GoxMainLog(); }

}  // namespace

// Reaches only objects constructed afterwards, because the constructor copies both waits and Run
// reads the copies.
void CHoldingRefresh::SetRefreshIntervals(std::chrono::milliseconds ok, std::chrono::milliseconds failed) {
  std::lock_guard<std::mutex> lock(g_intervalsMu);
  g_okInterval = ok;
  g_failedInterval = failed;
}

CHoldingRefresh::CHoldingRefresh(const CString& tsid, ITSObject* ts) : m_strTSID(tsid), m_pTS(ts) {
  if (m_pTS) m_pTS->AddRef();
  {
    std::lock_guard<std::mutex> lock(g_intervalsMu);
    m_okInterval = g_okInterval;
    m_failedInterval = g_failedInterval;
  }
  // Started last, once the reference and both waits are in place, because Run uses them without
  // further checks on their setup.
  m_worker = std::thread([this] {
    pthread_setname_np(pthread_self(), "holding-refresh");
    Run();
  });
}

CHoldingRefresh::~CHoldingRefresh() {
  {
    // Set under the lock so that the worker cannot test its wait condition, miss the change and
    // then sleep through the notify.
    std::lock_guard<std::mutex> lock(m_mu);
    m_stop = true;
  }
  m_cv.notify_all();
  // The join comes before the Release because the worker still calls m_pTS. It also waits for a
  // listener call in progress, so the object must be destroyed on another thread than the worker.
  if (m_worker.joinable()) m_worker.join();
  if (m_pTS) m_pTS->Release();
}

BOOL CHoldingRefresh::Request(int accountType) {
  if (!KindOf(accountType)) return FALSE;
  {
    std::lock_guard<std::mutex> lock(m_mu);
    // Requests of one type that arrive before the worker takes the mask merge into one refresh.
    // Types 1 and 3 together give 2 | 8 = 10.
    m_pending |= 1u << accountType;
  }
  m_cv.notify_all();
  return TRUE;
}

void CHoldingRefresh::SetListener(Listener fn) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_listener = std::move(fn);
}

BOOL CHoldingRefresh::HoldingsList(int accountType, ITSResult* result, CString* list) {
  const Kind* kind = KindOf(accountType);
  CPtrArray records;
  if (!kind || !list || !kind->records(result, &records)) return FALSE;
  std::string text;
  std::set<std::string> seen;
  for (int i = 0; i < records.GetSize(); ++i) {
    const auto* rec = static_cast<const YorvP_RECORD*>(records[i]);
    for (int field : kind->symbolFields) {
      std::string symbol(static_cast<LPCSTR>(rec->Field(field)));
      while (!symbol.empty() && symbol.back() == ' ') symbol.pop_back();
      // The set is consulted only for kinds listed once, so repeated stock symbols stay. Two
      // futures records with the legs "A ", "B" and "A", "" give "A,B": the second "A" is already
      // seen and the blank leg is skipped.
      if (symbol.empty() || (kind->once && !seen.insert(symbol).second)) continue;
      if (!text.empty()) text += ',';
      text += symbol;
    }
  }
  *list = text.c_str();
  return TRUE;
}

void CHoldingRefresh::Run() {
  constexpr unsigned kAllTypes = (1u << 1) | (1u << 2) | (1u << 3);
  std::unique_lock<std::mutex> lock(m_mu);
  bool scheduled = false;  // no timed refresh before the first one asked for
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    auto woken = [this] { return m_stop || m_pending != 0; };
    // Before the first request there is no deadline. Later, wait_until gives false only when the
    // deadline passes with neither a stop nor a request, and then all three types become pending.
    if (!scheduled) m_cv.wait(lock, woken);
    else if (!m_cv.wait_until(lock, next, woken)) m_pending = kAllTypes;
    if (m_stop) return;
    const unsigned pending = m_pending;
    m_pending = 0;
    // Update locks m_mu itself, and the mutex is not recursive. A request made while the lock is
    // free sets its bit again and is served in the next round.
    lock.unlock();
    bool running = true, allOk = true;
    for (int type = 1; type <= 3 && running; ++type) {
      if (!(pending & (1u << type)) || !m_pTS) continue;
      for (int i = 0; running; ++i) {
        YorvP_ACCOUNT_INFO account{};
        if (!m_pTS->GetAccount(i, &account)) break;
        CString list;
        const BOOL ok = account.Type == type && Update(account, type, &list);
        const bool asked = account.Type == type;
        // The record holds the account's password, which the request needed.
        std::memset(account.Password, 0, sizeof account.Password);
        if (!asked) continue;
        allOk = allOk && ok;
        Listener listener;
        {
          // The listener is copied here and called without the lock, so it may call Request or
          // SetListener without a deadlock.
          std::lock_guard<std::mutex> guard(m_mu);
          running = !m_stop;
          listener = m_listener;
        }
        if (listener && running) listener(account.TradeID, type, list, ok);
      }
    }
    lock.lock();
    // The wait counts from the end of the refresh. One failed account among several is enough for
    // the shorter wait.
    next = std::chrono::steady_clock::now() + (allOk ? m_okInterval : m_failedInterval);
    scheduled = true;
  }
}

void CHoldingRefresh::SetTradeDates(CTradeDates* dates) {
  std::lock_guard<std::mutex> guard(m_mu);
  m_dates = dates;
}

int CHoldingRefresh::TradeDateOf(CTradeDates* dates, int market) {
  CTradeDates::Stored stored{};
  if (dates == nullptr || !dates->GetStored(market, 0, &stored) || stored.rec.date == 0) return static_cast<int>(GetMarketToday());
  return stored.rec.date;
}

// Must be called without m_mu held. The list stays as passed in until HoldingsList succeeds, so a
// FALSE return can still come with a filled list when only the server's update failed.
BOOL CHoldingRefresh::Update(const YorvP_ACCOUNT_INFO& account, int type, CString* list) {
  const Kind* kind = KindOf(type);
  ITSRequest* request = nullptr;
  ITSParam* block = kind ? YorvPCreateTSParam() : nullptr;
  if (block != nullptr) {
    CTradeDates* dates = nullptr;
    {
      std::lock_guard<std::mutex> guard(m_mu);
      dates = m_dates;
    }
    block->AddInt(TradeDateOf(dates, kind->market));
    for (int v : kind->block) block->AddInt(v);
  }
  const BOOL made = block != nullptr && kind->request(m_pTS, &request, block);
  if (block != nullptr) block->Release();
  if (!made || !request) {
    if (type == 3) Log()(8).Write("%s YorvPRequest_HKQueryMyHolding fail.\n", kind ? kind->prefix : "");
    return FALSE;
  }
  if (request->SetAccountInfo(&account) < 0) {
    if (type == 3) Log()(8).Write("%s SetAccountInfo fail.\n", kind->prefix);
    request->Release();
    return FALSE;
  }
  if (request->CallNoWait() < 0) {
    request->Release();
    return FALSE;
  }
  const auto limit = std::chrono::steady_clock::now() + kQueryLimit;
  bool stopped = false;
  {
    std::unique_lock<std::mutex> lock(m_mu);
    // A stop ends the wait at once. A notify from Request does not, because the condition looks at
    // m_stop only. A finished query is noticed within about one poll interval.
    while (request->IsRunning() && !m_stop && std::chrono::steady_clock::now() < limit)
      m_cv.wait_for(lock, kQueryPoll, [this] { return m_stop; });
    stopped = m_stop;
  }
  // Asked again because the query may have ended during the last wait; its result is then used
  // even if the limit has just passed.
  if (request->IsRunning()) {
    // A cancelled request ends without a result; the trade API cannot refuse the cancel.
    request->Cancel();
    request->Release();
    if (!stopped) Log()(8).Write("%s time out.\n", kind->prefix);
    return FALSE;
  }
  ITSResult* result = nullptr;
  if (!request->GetResult(&result) || !result) {
    Log()(8).Write("%s GetResult fail.\n", kind->prefix);
    request->Release();
    return FALSE;
  }
  BOOL ok = FALSE;
  // The server is told only after a zero code and a readable list, so a failed query never
  // overwrites its list with an empty one.
  const int code = result->GetResultCode();
  if (code != 0) {
    Log()(8).Write("%s GetResultCode() is %d\n", kind->prefix, code);
  } else if (!HoldingsList(type, result, list)) {
    Log()(8).Write("%s YorvPResult_%s fail.\n", kind->prefix, type == 3 ? "HKQueryHolding" : "QueryHolding");
  } else if (!VornSetAccountHolding(m_strTSID, account.TradeID, type, *list)) {
    Log()(8).Write("%s VornSetAccountHolding fail.\n", kind->prefix);
  } else {
    ok = TRUE;
  }
  result->Release();
  request->Release();
  return ok;
}
