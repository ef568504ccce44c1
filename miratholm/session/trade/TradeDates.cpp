/*
 * Keeps the trade-date records of one service, passes them on through the Vorn and Yorv calls and
 * renews them from a worker thread. Records come in through HandleLoginTDate or UpdateTDate, and
 * both use SetTDate and SetAccTDate to store a record and then pass it on. Run looks about once a
 * second for a record whose change or refresh time has come and asks again for its key. m_mu
 * guards the maps, the node list and the flags; it is not recursive, so code holding it must not
 * call a method that locks it.
 */
#include "miratholm/session/trade/TradeDates.h"

#include <pthread.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvObj/YorvObj.h"

namespace {

CGoxLog& Log() { return GoxMainLog(); }

constexpr int kRefreshSeconds = 1800;
constexpr auto kRequestLimit = std::chrono::milliseconds(120000);
constexpr auto kRequestPoll = std::chrono::milliseconds(20);
constexpr auto kCheckEvery = std::chrono::milliseconds(1000);

// The underscore keeps apart pairs that would otherwise run together: key 1 with subKey 23 gives
// 1_23, key 12 with subKey 3 gives 12_3.
std::string RecordKey(int key, int subKey) { return std::to_string(key) + "_" + std::to_string(subKey); }

// The comma-separated items of a list up to the first empty one.
std::vector<std::string> Items(const char* text) {
  std::vector<std::string> items;
  std::string rest = text ? text : "";
  for (;;) {
    const size_t comma = rest.find(',');
    std::string item = rest.substr(0, comma);
    if (item.empty()) break;
    items.push_back(item);
    // The last item has no comma after it, so "7,8" ends here with both items, while "7,,8" ends
    // above with 7 alone.
    if (comma == std::string::npos) break;
    rest.erase(0, comma + 1);
  }
  return items;
}

void LogAdjust(const char* what, int type, time_t at) {
  std::tm t{};
  localtime_r(&at, &t);
  Log()(64).Write("CTradeSvcMorv2::%s(): NextAdjust Expire: %s=%d AdjustTime=%04d%02d%02d-%02d%02d%02d", what,
                  std::strcmp(what, "CheckNextTDate") == 0 ? "Type" : "AccType", type, t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

}  // namespace

CTradeDates::CTradeDates(const CString& tsid, ITSObject* ts) : m_strTSID(tsid), m_pTS(ts) {
  if (m_pTS) m_pTS->AddRef();
}

CTradeDates::~CTradeDates() {
  // The worker uses m_pTS and the maps, so it must be joined before they are cleared and the
  // reference is given back.
  Stop();
  std::lock_guard<std::mutex> lock(m_mu);
  m_dates.clear();
  m_accDates.clear();
  if (m_pTS) m_pTS->Release();
}

// Turns a yyyymmdd number into local midnight: 20240315 splits into year 2024, month 3 and day 15.
// Callers take a result of 0 as an unusable date.
time_t CTradeDates::DateToTime(int d) {
  if (d <= 0) return 0;
  std::tm t{};
  t.tm_year = d / 10000 - 1900;
  t.tm_mon = (d % 10000) / 100 - 1;
  t.tm_mday = d % 100;
  t.tm_isdst = 0;
  const time_t at = std::mktime(&t);
  return at > 0 ? at : 0;
}

// Gives 0 to 59 seconds unless m_randomDelay is set and supplies the value. The seed is the
// current second, so calls within one second return the same delay.
int CTradeDates::RandomDelay() const {
  if (m_randomDelay) return m_randomDelay();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  return std::rand() % 60;
}

// rec is taken by value because a missing timeNext is filled in here. The record is stored before
// the libraries are told, so it stays in m_dates even when a failed library call makes this return
// FALSE.
BOOL CTradeDates::SetTDate(int key, YorvP_TDATE rec, time_t offset) {
  if (rec.date == 0) return FALSE;
  if (DateToTime(rec.date) <= 0 || DateToTime(rec.dateNext) <= 0 || DateToTime(rec.dateLast) <= 0) {
    Log()(8).Write("CTradeSvcMorv2::SetTDate() date/dateNext/dateLast is invalid.date=%d dateNext=%d dateLast=%d\n",
                   rec.date, rec.dateNext, rec.dateLast);
    return FALSE;
  }
  if (rec.timeNext == 0) {
    Log()(8).Write("CTradeSvcMorv2::SetTDate() timeNext is invalid.\n");
    rec.timeNext = Now() + RandomDelay();
  }
  {
    std::lock_guard<std::mutex> lock(m_mu);
    Stored& stored = m_dates[RecordKey(key, rec.subKey)];
    stored.rec = rec;
    // timeNext is on the server's clock and offset is local minus server time: with the server at
    // 1000 and this machine at 1010, a change due at 1500 is stored as 1510.
    stored.nextChange = static_cast<time_t>(rec.timeNext) + offset;
  }
  Vorn_TDATE vorn{static_cast<int>(DateToTime(rec.date)), rec.curFlag, static_cast<int>(DateToTime(rec.dateLast)),
                  rec.subKey};
  if (!VornSetTDate(m_strTSID, key, &vorn)) {
    Log()(8).Write("CTradeSvcMorv2::SetTDate() VornSetTDate fail.\n");
    return FALSE;
  }
  YorvTDate yorv{vorn.tDate, vorn.nFlag, vorn.tLast, vorn.nSubKey};
  if (!YorvSetTDate(m_strTSID, key, &yorv)) {
    Log()(8).Write("CTradeSvcMorv2::SetTDate() YorvSetTDate fail.\n");
    return FALSE;
  }
  for (const std::string& id : Items(rec.ids)) {
    VornSetID2SubTT(m_strTSID, id.c_str(), key, rec.subKey);
    YorvSetID2SubTT(m_strTSID, id.c_str(), key, rec.subKey);
  }
  return TRUE;
}

BOOL CTradeDates::SetAccTDate(int accType, YorvP_ACCTDATE rec, time_t offset) {
  if (rec.date == 0) return FALSE;
  if (DateToTime(rec.date) <= 0) {
    Log()(8).Write("CTradeSvcMorv2::SetAccTDate() date is invalid.date=%d\n", rec.date);
    return FALSE;
  }
  if (rec.timeNext == 0) {
    Log()(8).Write("CTradeSvcMorv2::SetAccTDate() timeNext is invalid.\n");
    rec.timeNext = Now() + RandomDelay();
  }
  {
    std::lock_guard<std::mutex> lock(m_mu);
    // Only the low 16 bits form the key, so 0x10002 and 2 share an entry; the library call below
    // gets the whole accType.
    StoredAcc& stored = m_accDates[accType & 0xFFFF];
    stored.rec = rec;
    stored.nextChange = static_cast<time_t>(rec.timeNext) + offset;
  }
  const int date = static_cast<int>(DateToTime(rec.date));
  if (!VornSetAccTDate(m_strTSID, accType, &date)) {
    Log()(8).Write("CTradeSvcMorv2::SetAccTDate() VornSetAccTDate fail.\n");
    return FALSE;
  }
  for (const std::string& item : Items(rec.subTTs)) {
    VornSetSubTT2Session(m_strTSID, std::atoi(item.c_str()), rec.session);
    YorvSetSubTT2Session(m_strTSID, std::atoi(item.c_str()), rec.session);
  }
  return TRUE;
}

// The Clear calls come before the loops because SetAccTDate and SetTDate then set the mappings of
// the new answer. A rejected record does not stop those after it.
void CTradeDates::Apply(const YorvP_TDATE_ANSWER& answer) {
  const time_t now = Now();
  const time_t server = answer.serverTime > 0 ? static_cast<time_t>(answer.serverTime) : now;
  const time_t offset = now - server;
  VornClearTDateSubTTMap(m_strTSID);
  YorvTDateClearSubTTMap(m_strTSID);
  for (const auto& [type, rec] : answer.accDates) SetAccTDate(type, rec, offset);
  for (const auto& [key, rec] : answer.dates) SetTDate(key, rec, offset);
}

BOOL CTradeDates::HandleLoginTDate(const YorvP_TDATE_ANSWER& answer) {
  const time_t now = Now();
  const time_t server = answer.serverTime > 0 ? static_cast<time_t>(answer.serverTime) : now;
  const time_t offset = now - server;
  VornClearTDateSubTTMap(m_strTSID);
  YorvTDateClearSubTTMap(m_strTSID);
  for (const auto& [type, rec] : answer.accDates) SetAccTDate(type, rec, offset);
  for (const auto& [key, rec] : answer.dates) {
    if (!FindDateNode(rec.reqKey, TRUE)) continue;
    SetTDate(key, rec, offset);
    // Locked only now, because FindDateNode and SetTDate take m_mu themselves. The lookup can come
    // up empty if SetTDate rejected the record.
    std::lock_guard<std::mutex> lock(m_mu);
    auto it = m_dates.find(RecordKey(key, rec.subKey));
    if (it != m_dates.end()) it->second.nextRefresh = now + 1800;
  }
  return TRUE;
}

// Reports at most one due record per call and hands its reqKey to the caller, who has to fetch it;
// others wait for a later call. A date change goes before a refresh of the same record, and
// account dates are looked at only when no record here is due.
BOOL CTradeDates::CheckNextTDate(time_t now, int* key) {
  {
    std::lock_guard<std::mutex> lock(m_mu);
    for (auto& [name, stored] : m_dates) {
      const YorvP_TDATE& r = stored.rec;
      if (r.date < 1) continue;
      if (now >= stored.nextChange) {
        // The switch to the next date is made at once from the stored record, before the server is
        // asked again.
        Vorn_TDATE vorn{static_cast<int>(DateToTime(r.dateNext)), r.nextFlag, static_cast<int>(DateToTime(r.dateLast)), 0};
        const int type = r.type2 != 0 ? r.type2 : r.type;
        if (!VornSetTDate(m_strTSID, type, &vorn)) Log()(8).Write("CTradeSvcMorv2::CheckNextTDate() VornSetTDate fail.\n");
        LogAdjust("CheckNextTDate", type, stored.nextChange);
        if (key) *key = r.reqKey;
        // Without a new time, a failed fetch would leave this record due on each pass, ahead of
        // those behind it.
        stored.nextChange = now + RandomDelay();
        return TRUE;
      }
      if (now >= stored.nextRefresh) {
        if (key) *key = r.reqKey;
        return TRUE;
      }
    }
  }
  return CheckNextAccTDate(now, key);
}

BOOL CTradeDates::CheckNextAccTDate(time_t now, int* key) {
  std::lock_guard<std::mutex> lock(m_mu);
  for (auto& [type, stored] : m_accDates) {
    if (stored.rec.date <= 0 || now < stored.nextChange) continue;
    LogAdjust("CheckNextAccTDate", type, stored.nextChange);
    if (key) *key = stored.rec.reqKey;
    stored.nextChange = now + RandomDelay();
    return TRUE;
  }
  return FALSE;
}

// A key of -1 covers every record with a date. Success puts the next refresh 1800 seconds off,
// failure only a RandomDelay.
void CTradeDates::SetTDateRefresh(BOOL result, int key) {
  const time_t now = Now();
  std::lock_guard<std::mutex> lock(m_mu);
  for (auto& [name, stored] : m_dates)
    if (stored.rec.date > 0 && (key == -1 || stored.rec.reqKey == key))
      stored.nextRefresh = now + (result ? kRefreshSeconds : RandomDelay());
}

BOOL CTradeDates::FindDateNode(int key, BOOL create) {
  std::lock_guard<std::mutex> lock(m_mu);
  for (int node : m_nodes)
    if (node == key) return TRUE;
  if (!create) return FALSE;
  m_nodes.push_back(key);
  return TRUE;
}

BOOL CTradeDates::GetStored(int key, int subKey, Stored* out) {
  std::lock_guard<std::mutex> lock(m_mu);
  auto it = m_dates.find(RecordKey(key, subKey));
  if (it == m_dates.end()) return FALSE;
  if (out) *out = it->second;
  return TRUE;
}

int CTradeDates::GetTDateCount() {
  std::lock_guard<std::mutex> lock(m_mu);
  return static_cast<int>(m_dates.size());
}

int CTradeDates::GetAccTDateCount() {
  std::lock_guard<std::mutex> lock(m_mu);
  return static_cast<int>(m_accDates.size());
}

int CTradeDates::GetAccTDate(int accType) {
  std::lock_guard<std::mutex> lock(m_mu);
  auto it = m_accDates.find(accType & 0xFFFF);
  return it == m_accDates.end() ? 0 : it->second.rec.date;
}

bool CTradeDates::Stopping() {
  std::lock_guard<std::mutex> lock(m_mu);
  return m_stop;
}

BOOL CTradeDates::UpdateTDate(int key) {
  if (!m_pTS) return FALSE;
  YorvP_TDATE_Param param;
  param.nKey = key;
  ITSRequest* request = nullptr;
  if (!YorvPRequest_TDate(m_pTS, &request, &param) || !request) {
    Log()(8).Write("CTradeSvcMorv2::UpdateTDate() YorvPRequest_TDate fail.\n");
    return FALSE;
  }
  YorvP_ACCOUNT_INFO account{};
  if (m_pTS->GetAccount(0, &account)) request->SetAccountInfo(&account);
  std::memset(account.Password, 0, sizeof account.Password);
  if (request->CallNoWait() < 0) {
    Log()(8).Write("CTradeSvcMorv2::UpdateTDate() Call fail.\n");
    request->Release();
    return FALSE;
  }
  const auto limit = std::chrono::steady_clock::now() + kRequestLimit;
  {
    std::unique_lock<std::mutex> lock(m_mu);
    // The wait gives up m_mu while it sleeps, so other threads can get in. Stop ends it early; the
    // end of the request is noticed at the next 20 ms poll.
    while (request->IsRunning() && !m_stop && std::chrono::steady_clock::now() < limit)
      m_cv.wait_for(lock, kRequestPoll, [this] { return m_stop; });
  }
  if (request->IsRunning()) {
    request->Cancel();
    request->Release();
    return FALSE;
  }
  ITSResult* result = nullptr;
  if (!request->GetResult(&result) || !result) {
    Log()(8).Write("CTradeSvcMorv2::UpdateTDate() GetResult fail.\n");
    request->Release();
    return FALSE;
  }
  BOOL ok = FALSE;
  YorvP_TDATE_ANSWER answer;
  if (const int code = result->GetResultCode(); code != 0) {
    Log()(8).Write("CTradeSvcMorv2::UpdateTDate() GetResultCode() is %d\n", code);
  } else if (!YorvPResult_TDate(result, &answer)) {
    Log()(8).Write("CTradeSvcMorv2::UpdateTDate() YorvPResult_TDate fail.\n");
  } else {
    Apply(answer);
    ok = TRUE;
  }
  result->Release();
  request->Release();
  return ok;
}

BOOL CTradeDates::UpdateTDates(int key) {
  if (!m_pTS) return FALSE;
  std::vector<int> nodes;
  {
    std::lock_guard<std::mutex> lock(m_mu);
    for (int node : m_nodes)
      if (key == -1 || node == key) nodes.push_back(node);
  }
  BOOL result = FALSE;
  for (int node : nodes) {
    result = UpdateTDate(node);
    if (Stopping()) break;
    SetTDateRefresh(result, node);
  }
  // This is the outcome of the last node asked, or FALSE if no node matched the key.
  return result;
}

BOOL CTradeDates::Start() {
  // Assigning to a std::thread that is still joinable would terminate the process, so an earlier
  // worker is joined first. That also drops its nodes, while nodes registered before a first Start
  // are kept.
  Stop();
  {
    std::lock_guard<std::mutex> lock(m_mu);
    m_stop = false;
    m_all = false;
  }
  try {
    m_worker = std::thread([this] {
      pthread_setname_np(pthread_self(), "trade-dates");
      Run();
    });
  } catch (const std::system_error&) {
    Log()(8).Write("CTradeSvcMorv2::StartThread() AfxBeginThread fail.\n");
    return FALSE;
  }
  return TRUE;
}

void CTradeDates::Stop() {
  if (!m_worker.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_mu);
    m_stop = true;
  }
  m_cv.notify_all();
  // Joined without holding m_mu, as the worker needs it to see m_stop and leave.
  m_worker.join();
  std::lock_guard<std::mutex> lock(m_mu);
  m_dates.clear();
  m_nodes.clear();
}

void CTradeDates::RequestAll() {
  {
    std::lock_guard<std::mutex> lock(m_mu);
    m_all = true;
  }
  m_cv.notify_all();
}

void CTradeDates::Run() {
  // Records already stored from a login answer make this first fetch unnecessary.
  if (GetTDateCount() == 0) UpdateTDates(-1);
  std::unique_lock<std::mutex> lock(m_mu);
  while (!m_stop) {
    const bool woken = m_cv.wait_for(lock, kCheckEvery, [this] { return m_stop || m_all; });
    if (m_stop) break;
    if (woken && m_all) {
      // Reset before the round starts, so a RequestAll arriving during it leads to another round.
      m_all = false;
      lock.unlock();
      UpdateTDates(-1);
      lock.lock();
      continue;
    }
    lock.unlock();
    int key = 0;
    // A key without a node of its own is asked again within a minute, not every second.
    if (CheckNextTDate(Now(), &key) && !UpdateTDates(key) && !Stopping()) SetTDateRefresh(FALSE, key);
    lock.lock();
  }
}
