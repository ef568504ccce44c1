#include "clientlibs/DrixProxy/DrixProxy.h"

#include <pthread.h>
#include <httplib.h>
#include <pugixml.hpp>

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/user/message.h"
#include "platform/win32/nosigpipe.h"

namespace {

constexpr size_t kMaxAnswerBytes = 1u << 20;
constexpr size_t kMaxBlocks = 64;
constexpr size_t kMaxAccounts = 4096;
constexpr size_t kMaxRequests = 4096;
constexpr int kReadTimeoutS = 10;

// A text field of a request record: at most its width less one, stopping at the first zero.
std::string FieldText(const char* field, size_t width) {
  size_t n = 0;
  while (n + 1 < width && field[n]) ++n;
  return std::string(field, n);
}

std::string UrlEncode(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
    else {
      out += '%';
      out += d[c >> 4];
      out += d[c & 15];
    }
  }
  return out;
}

bool FromHex(const char* text, std::string& out) {
  size_t n = std::strlen(text);
  if (n % 2 || n / 2 > kMaxAnswerBytes) return false;
  out.clear();
  out.reserve(n / 2);
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < n; i += 2) {
    int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

struct Endpoint {
  std::string host;
  int port = 80;
  std::string path;
  std::string ticket;  // the login's report ticket
};

std::optional<Endpoint> ParseEndpoint(const char* host, const char* path) {
  if (!host || !*host || std::strlen(host) > 255 || (path && std::strlen(path) > 255)) return std::nullopt;
  Endpoint e;
  std::string h = host;
  size_t colon = h.rfind(':');
  if (colon != std::string::npos) {
    std::string digits = h.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return std::nullopt;
    e.port = std::atoi(digits.c_str());
    h = h.substr(0, colon);
  }
  if (h.empty() || e.port <= 0 || e.port > 65535) return std::nullopt;
  for (char c : h)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return std::nullopt;
  e.host = h;
  e.path = path && *path ? path : "TDS";
  for (char c : e.path)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return std::nullopt;
  return e;
}

struct Answer {
  int notice = DRIX_NOTICE_ANSWER;
  pugi::xml_document doc;
  pugi::xml_node result;
};

// Posts one request to the service; the notice kind tells how it went.
void Call(const Endpoint& e, const std::string& page, const std::string& body, Answer& a) {
  httplib::Client cli(e.host, e.port);
  cli.set_connection_timeout(2, 0);
  cli.set_read_timeout(kReadTimeoutS, 0);
  cli.set_write_timeout(5, 0);
  std::string text;
  bool tooLong = false;
  httplib::Request req;
  req.method = "POST";
  req.path = "/" + e.path + "/" + page;
  req.body = body;
  req.set_header("Content-Type", "application/x-www-form-urlencoded");
  if (!e.ticket.empty()) req.set_header("X-Drix-Ticket", e.ticket);
  req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
    if (text.size() + n > kMaxAnswerBytes) {
      tooLong = true;
      return false;
    }
    text.append(data, n);
    return true;
  };
  httplib::Response res;
  httplib::Error err = httplib::Error::Success;
  NoSigPipe guard;
  if (!cli.send(req, res, err)) {
    a.notice = tooLong ? DRIX_NOTICE_DAMAGED : err == httplib::Error::Read ? DRIX_NOTICE_TIMEOUT : DRIX_NOTICE_UNREACHABLE;
    return;
  }
  if (res.status != 200) {
    a.notice = DRIX_NOTICE_REFUSED;
    return;
  }
  if (!a.doc.load_buffer(text.data(), text.size()) || !(a.result = a.doc.child("Result")) ||
      !a.result.attribute("Status")) {
    a.notice = DRIX_NOTICE_DAMAGED;
    return;
  }
  a.notice = DRIX_NOTICE_ANSWER;
}

class Block final : public IDrixTDFBlock {
 public:
  std::string code, header, records;
  int recordSize = 0, count = 0, date = 0;

  LPCSTR GetCode() const override { return code.c_str(); }
  short GetHeaderLength() const override { return static_cast<short>(header.size()); }
  short GetRecordSize() const override { return static_cast<short>(recordSize); }
  int GetRecordCount() const override { return count; }
  int GetReportDate() const override { return date; }
  BOOL GetHeader(void* p, int n) const override { return Copy(header, p, n); }
  BOOL GetRecords(void* p, int n) const override { return Copy(records, p, n); }

 private:
  static BOOL Copy(const std::string& bytes, void* p, int n) {
    if (!p || n < 0 || static_cast<size_t>(n) < bytes.size()) return FALSE;
    std::memcpy(p, bytes.data(), bytes.size());
    return TRUE;
  }
};

// The blocks of a TDF answer; false (nothing kept) when one is damaged.
bool ReadBlocks(pugi::xml_node result, std::vector<std::unique_ptr<Block>>& out) {
  out.clear();
  for (pugi::xml_node n = result.child("Block"); n; n = n.next_sibling("Block")) {
    if (out.size() >= kMaxBlocks) return false;
    auto b = std::make_unique<Block>();
    b->code = n.attribute("Code").value();
    b->date = n.attribute("Date").as_int();
    b->recordSize = n.attribute("RecordSize").as_int();
    b->count = n.attribute("Count").as_int();
    if (b->code.empty() || b->code.size() > 16 || !FromHex(n.attribute("Header").value(), b->header) ||
        !FromHex(n.attribute("Records").value(), b->records) || b->header.size() > 32767 || b->recordSize < 0 ||
        b->recordSize > 32767 || b->count < 0 ||
        static_cast<size_t>(b->recordSize) * static_cast<size_t>(b->count) != b->records.size())
      return false;
    out.push_back(std::move(b));
  }
  return true;
}

enum class Kind { Query, AsyncQuery, Verify, ChangePwd };

struct Request final : IDrixTDF, IDrixVerify, IDrixChangePasswd {
  Kind kind = Kind::Query;
  unsigned long handle = 0;
  std::string account;  // the report account the request names
  std::string body;     // the form sent (without the token)
  bool done = false, cancelled = false;
  int status = -1;
  std::string ready;    // an asynchronous query's ready id, once the service gave it
  bool readySeen = false;
  std::vector<std::unique_ptr<Block>> blocks;
  DrixVerifyResult verify{};

  int GetStatus() const override { return status; }
  int GetBlockCount() const override { return static_cast<int>(blocks.size()); }
  BOOL GetBlock(LPCSTR code, IDrixTDFBlock** pp) const override {
    if (!pp) return FALSE;
    *pp = nullptr;
    for (const auto& b : blocks)
      if (code && b->code == code) {
        *pp = b.get();
        return TRUE;
      }
    return FALSE;
  }
  const DrixVerifyResult* GetResult() const override { return done && status >= 0 ? &verify : nullptr; }
};

class SalesAuth final : public IDrixSalesAuth {
 public:
  int status = 0;
  std::vector<std::string> accounts;
  int GetStatus() const override { return status; }
  int GetAccountCount() const override { return static_cast<int>(accounts.size()); }
  LPCSTR GetAccount(int i) const override {
    return i >= 0 && static_cast<size_t>(i) < accounts.size() ? accounts[static_cast<size_t>(i)].c_str() : nullptr;
  }
  void Release() override { delete this; }
};

struct Job {
  unsigned long handle = 0;
  std::string page;
};

struct State {
  std::mutex mu;
  std::condition_variable cv;
  bool started = false, stopping = false;
  HWND hwnd = nullptr;
  std::optional<Endpoint> endpoint;
  unsigned long generation = 0;  // a connect or disconnect drops what runs under the old one
  std::map<std::string, std::string> tokens;  // report account -> token
  std::map<unsigned long, std::unique_ptr<Request>> requests;
  std::deque<Job> jobs;
  // Ready notices that came before their query's acceptance (the notice and the answer travel
  // apart): kept for the query that is still waiting for its answer.
  std::deque<std::string> earlyReady;
  unsigned long nextHandle = 1;
  std::thread worker;
  int date = 0, time = -1;
};

State& S() {
  static State s;
  return s;
}

void Announce(HWND hwnd, int notice, unsigned long handle) {
  if (hwnd) PostMessage(hwnd, WM_DRIX_NOTIFY, static_cast<WPARAM>(notice), static_cast<LPARAM>(handle));
}

// Runs one queued job on the worker thread.
void RunJob(const Job& job) {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mu);
  auto it = s.requests.find(job.handle);
  if (it == s.requests.end() || it->second->cancelled) return;
  Request& r = *it->second;
  if (!s.endpoint) {
    r.done = true;
    Announce(s.hwnd, DRIX_NOTICE_NOT_CONNECTED, r.handle);
    return;
  }
  Endpoint e = *s.endpoint;
  unsigned long generation = s.generation;
  std::string body = r.body;
  if (r.kind == Kind::Query || r.kind == Kind::AsyncQuery) {
    auto t = s.tokens.find(r.account);
    body += "&token=" + UrlEncode(t == s.tokens.end() ? std::string() : t->second);
  }
  Kind kind = r.kind;
  lock.unlock();

  Answer a;
  Call(e, job.page, body, a);
  std::vector<std::unique_ptr<Block>> blocks;
  int status = a.notice == DRIX_NOTICE_ANSWER ? a.result.attribute("Status").as_int(-1) : -1;
  if (a.notice == DRIX_NOTICE_ANSWER && (kind == Kind::Query || job.page == "tdfready") && !ReadBlocks(a.result, blocks))
    a.notice = DRIX_NOTICE_DAMAGED;
  std::string ready = a.notice == DRIX_NOTICE_ANSWER ? a.result.attribute("Ready").value() : "";
  if (job.page == "tdfasync" && a.notice == DRIX_NOTICE_ANSWER && status == DRIX_STATUS_ASYNC_OK && ready.size() != 16)
    a.notice = DRIX_NOTICE_DAMAGED;

  lock.lock();
  it = s.requests.find(job.handle);
  if (it == s.requests.end() || it->second->cancelled || generation != s.generation) return;
  Request& q = *it->second;
  if (a.notice != DRIX_NOTICE_ANSWER) {
    q.done = true;
    Announce(s.hwnd, a.notice, q.handle);
    return;
  }
  if (job.page == "tdfasync" && status == DRIX_STATUS_ASYNC_OK) {
    // Accepted: the answer is fetched once the service's ready notice names this query.
    q.ready = ready;
    auto early = std::find(s.earlyReady.begin(), s.earlyReady.end(), ready);
    if (early != s.earlyReady.end()) {
      s.earlyReady.erase(early);
      q.readySeen = true;
      q.body = "ready=" + UrlEncode(ready);
      s.jobs.push_back({q.handle, "tdfready"});
      s.cv.notify_all();
    }
    return;
  }
  q.status = status;
  q.blocks = std::move(blocks);
  if (kind == Kind::Verify) {
    std::strncpy(q.verify.szAccount, q.account.c_str(), sizeof q.verify.szAccount - 1);
    q.verify.nStatus = status;
    std::string token = a.result.attribute("Token").value();
    if (status == DRIX_STATUS_OK && !token.empty() && token.size() <= 256) s.tokens[q.account] = token;
  }
  if (kind == Kind::ChangePwd && status == DRIX_STATUS_OK) s.tokens.erase(q.account);
  q.done = true;
  Announce(s.hwnd, DRIX_NOTICE_ANSWER, q.handle);
}

void Worker() {
  State& s = S();
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(s.mu);
      s.cv.wait(lock, [&] { return s.stopping || !s.jobs.empty(); });
      if (s.stopping) return;
      job = s.jobs.front();
      s.jobs.pop_front();
    }
    RunJob(job);
  }
}

BOOL Submit(Kind kind, const std::string& page, const std::string& account, const std::string& body,
            unsigned long* pHandle) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  if (!s.started || !pHandle || s.requests.size() >= kMaxRequests) return FALSE;
  auto r = std::make_unique<Request>();
  r->kind = kind;
  r->handle = s.nextHandle++;
  if (s.nextHandle == 0) s.nextHandle = 1;
  r->account = account;
  r->body = body;
  *pHandle = r->handle;
  s.jobs.push_back({r->handle, page});
  s.requests[r->handle] = std::move(r);
  s.cv.notify_all();
  return TRUE;
}

std::string QueryBody(const DrixParamQueryTDF* p) {
  return "title=" + UrlEncode(FieldText(p->szTitle, sizeof p->szTitle)) + "&branch=" +
         UrlEncode(FieldText(p->szEntry, sizeof p->szEntry)) + "&account=" +
         UrlEncode(FieldText(p->szAccount, sizeof p->szAccount)) + "&codes=" +
         UrlEncode(FieldText(p->szCodes, sizeof p->szCodes)) + "&request=" + std::to_string(p->nRequest);
}

// A synchronous call on the caller's thread; FALSE when not connected or the call failed.
bool CallNow(const std::string& page, const std::string& body, Answer& a, bool withToken, const std::string& account) {
  std::optional<Endpoint> e;
  std::string full = body;
  {
    std::lock_guard<std::mutex> lock(S().mu);
    if (!S().started || !S().endpoint) return false;
    e = S().endpoint;
    if (withToken) {
      auto t = S().tokens.find(account);
      full += "&token=" + UrlEncode(t == S().tokens.end() ? std::string() : t->second);
    }
  }
  Call(*e, page, full, a);
  return a.notice == DRIX_NOTICE_ANSWER;
}

template <class I>
BOOL GetInterface(unsigned long handle, I** out, Kind kind) {
  if (!out) return FALSE;
  *out = nullptr;
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().requests.find(handle);
  if (it == S().requests.end() || it->second->kind != kind || !it->second->done || it->second->status < 0) return FALSE;
  *out = it->second.get();
  return TRUE;
}

}  // namespace

BOOL DrixInit(HINSTANCE, LPCSTR, LPCSTR, LPCSTR) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  if (s.started) return TRUE;
  s.started = true;
  s.stopping = false;
  s.worker = std::thread([] {
    pthread_setname_np(pthread_self(), "drix-worker");
    Worker();
  });
  return TRUE;
}

BOOL DrixProcessCmdLine(LPCSTR, BOOL*, int* pnResult) {
  if (pnResult) *pnResult = 0;
  return TRUE;
}

BOOL DrixInitData() { return S().started ? TRUE : FALSE; }
BOOL DrixRegisterClassFactory() { return S().started ? TRUE : FALSE; }

BOOL DrixProxyInit(HWND hWnd, int, LPCSTR, LPCSTR) {
  std::lock_guard<std::mutex> lock(S().mu);
  if (!S().started) return FALSE;
  S().hwnd = hWnd;
  return TRUE;
}

void DrixProxyFini() {
  std::lock_guard<std::mutex> lock(S().mu);
  S().hwnd = nullptr;
}

void DrixFiniData() {
  std::lock_guard<std::mutex> lock(S().mu);
  S().requests.clear();
  S().jobs.clear();
}

void DrixFini() {
  State& s = S();
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    s.stopping = true;
    worker = std::move(s.worker);
  }
  s.cv.notify_all();
  if (worker.joinable()) worker.join();
  std::lock_guard<std::mutex> lock(s.mu);
  s.started = false;
  s.stopping = false;
  s.hwnd = nullptr;
  s.endpoint.reset();
  s.tokens.clear();
  s.requests.clear();
  s.jobs.clear();
  ++s.generation;
  s.date = 0;
  s.time = -1;
}

BOOL DrixConnect(LPCSTR lpszHost, LPCSTR lpszPath, LPCSTR lpszTicket) {
  auto e = ParseEndpoint(lpszHost, lpszPath);
  const std::string ticket = lpszTicket ? lpszTicket : "";
  std::lock_guard<std::mutex> lock(S().mu);
  if (!S().started || !e || ticket.size() > 256 ||
      ticket.find_first_of("\r\n") != std::string::npos)
    return FALSE;
  e->ticket = ticket;
  S().endpoint = e;
  S().tokens.clear();
  ++S().generation;
  return TRUE;
}

void DrixDisConnect() {
  std::lock_guard<std::mutex> lock(S().mu);
  S().endpoint.reset();
  S().tokens.clear();
  ++S().generation;
}

BOOL DrixIsConnected() {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().endpoint ? TRUE : FALSE;
}

void DrixSetServerTime(int nDate, int nTime) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().date = nDate;
  S().time = nTime;
}

BOOL DrixGetServerTime(int* pnDate, int* pnTime) {
  std::lock_guard<std::mutex> lock(S().mu);
  if (S().time < 0) return FALSE;
  if (pnDate) *pnDate = S().date;
  if (pnTime) *pnTime = S().time;
  return TRUE;
}

BOOL DrixQueryTDF(const DrixParamQueryTDF* p, unsigned long* pHandle) {
  if (!p) return FALSE;
  return Submit(Kind::Query, "tdf", FieldText(p->szAccount, sizeof p->szAccount), QueryBody(p), pHandle);
}

BOOL DrixAsyncQueryTDF(const DrixParamQueryTDF* p, unsigned long* pHandle) {
  if (!p) return FALSE;
  return Submit(Kind::AsyncQuery, "tdfasync", FieldText(p->szAccount, sizeof p->szAccount), QueryBody(p), pHandle);
}

BOOL DrixAsyncTDFReady(const DrixParamAsyncTDFReady* p) {
  if (!p) return FALSE;
  std::string id = FieldText(p->szReadyID, sizeof p->szReadyID);
  if (id.size() != 16) return FALSE;
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  for (auto& [h, r] : s.requests) {
    if (r->kind != Kind::AsyncQuery || r->done || r->cancelled || r->ready != id || r->readySeen) continue;
    r->readySeen = true;
    r->body = "ready=" + UrlEncode(id);
    s.jobs.push_back({h, "tdfready"});
    s.cv.notify_all();
    return TRUE;
  }
  // A query whose acceptance is still on its way may be the one.
  for (auto& [h, r] : s.requests) {
    if (r->kind != Kind::AsyncQuery || r->done || r->cancelled || !r->ready.empty()) continue;
    if (std::find(s.earlyReady.begin(), s.earlyReady.end(), id) == s.earlyReady.end()) s.earlyReady.push_back(id);
    if (s.earlyReady.size() > 64) s.earlyReady.pop_front();
    return TRUE;
  }
  return FALSE;
}

BOOL DrixVerify(const DrixParamVerify* p, unsigned long* pHandle) {
  if (!p) return FALSE;
  std::string account = FieldText(p->szAccount, sizeof p->szAccount);
  std::string body = "title=" + UrlEncode(FieldText(p->szTitle, sizeof p->szTitle)) + "&branch=" +
                     UrlEncode(FieldText(p->szBranch, sizeof p->szBranch)) + "&account=" + UrlEncode(account) +
                     "&user=" + UrlEncode(FieldText(p->szUser, sizeof p->szUser)) + "&code=" +
                     UrlEncode(FieldText(p->szCode, sizeof p->szCode));
  return Submit(Kind::Verify, "verify", account, body, pHandle);
}

BOOL DrixChangePwd(const DrixParamChangePwd* p, unsigned long* pHandle) {
  if (!p) return FALSE;
  std::string account = FieldText(p->szAccount, sizeof p->szAccount);
  std::string body = "title=" + UrlEncode(FieldText(p->szTitle, sizeof p->szTitle)) + "&branch=" +
                     UrlEncode(FieldText(p->szBranch, sizeof p->szBranch)) + "&account=" + UrlEncode(account) +
                     "&old=" + UrlEncode(FieldText(p->szOld, sizeof p->szOld)) + "&new=" +
                     UrlEncode(FieldText(p->szNew, sizeof p->szNew));
  return Submit(Kind::ChangePwd, "passwd", account, body, pHandle);
}

// The check codes given whole: a code longer than the record's field is sent as typed, so the
// service judges it, not a cut copy.
BOOL DrixVerifyCode(const DrixParamVerify* p, LPCSTR lpszCode, unsigned long* pHandle) {
  if (!p || !lpszCode) return FALSE;
  std::string account = FieldText(p->szAccount, sizeof p->szAccount);
  std::string body = "title=" + UrlEncode(FieldText(p->szTitle, sizeof p->szTitle)) + "&branch=" +
                     UrlEncode(FieldText(p->szBranch, sizeof p->szBranch)) + "&account=" + UrlEncode(account) +
                     "&user=" + UrlEncode(FieldText(p->szUser, sizeof p->szUser)) + "&code=" + UrlEncode(lpszCode);
  return Submit(Kind::Verify, "verify", account, body, pHandle);
}

BOOL DrixChangePwdCodes(const DrixParamChangePwd* p, LPCSTR lpszOld, LPCSTR lpszNew, unsigned long* pHandle) {
  if (!p || !lpszOld || !lpszNew) return FALSE;
  std::string account = FieldText(p->szAccount, sizeof p->szAccount);
  std::string body = "title=" + UrlEncode(FieldText(p->szTitle, sizeof p->szTitle)) + "&branch=" +
                     UrlEncode(FieldText(p->szBranch, sizeof p->szBranch)) + "&account=" + UrlEncode(account) +
                     "&old=" + UrlEncode(lpszOld) + "&new=" + UrlEncode(lpszNew);
  return Submit(Kind::ChangePwd, "passwd", account, body, pHandle);
}

BOOL DrixOpenPage(const DrixParamOpenPage* p) {
  if (!p) return FALSE;
  std::string account = FieldText(p->szAccount, sizeof p->szAccount);
  Answer a;
  std::string body = "title=" + UrlEncode(FieldText(p->szTitle, sizeof p->szTitle)) + "&branch=" +
                     UrlEncode(FieldText(p->szEntry, sizeof p->szEntry)) + "&account=" + UrlEncode(account) +
                     "&user=" + UrlEncode(FieldText(p->szUser, sizeof p->szUser)) + "&page=" + std::to_string(p->nPage);
  if (!CallNow("openpage", body, a, true, account)) return FALSE;
  return a.result.attribute("Status").as_int() == DRIX_STATUS_OK ? TRUE : FALSE;
}

BOOL DrixGetSalesAuth(const DrixParamSalesAuth* p, IDrixSalesAuth** ppAnswer) {
  if (!p || !ppAnswer) return FALSE;
  *ppAnswer = nullptr;
  Answer a;
  std::string body = "title=" + UrlEncode(FieldText(p->szTitle, sizeof p->szTitle)) + "&branch=" +
                     UrlEncode(FieldText(p->szBranch, sizeof p->szBranch));
  if (!CallNow("salesauth", body, a, false, std::string())) return FALSE;
  auto answer = std::make_unique<SalesAuth>();
  answer->status = a.result.attribute("Status").as_int();
  for (pugi::xml_node n = a.result.child("Account"); n; n = n.next_sibling("Account")) {
    std::string id = n.attribute("ID").value();
    if (answer->accounts.size() >= kMaxAccounts || id.empty() || id.size() > 16) return FALSE;
    answer->accounts.push_back(id);
  }
  *ppAnswer = answer.release();
  return TRUE;
}

BOOL DrixUniqueAID(const DrixParamUniqueAID* p) {
  if (!p) return FALSE;
  Answer a;
  std::string body = "account=" + UrlEncode(FieldText(p->szAccount, sizeof p->szAccount)) +
                     "&flag=" + std::to_string(p->nFlag ? 1 : 0);
  if (!CallNow("uniqueaid", body, a, false, std::string())) return FALSE;
  return a.result.attribute("Status").as_int() == DRIX_STATUS_OK ? TRUE : FALSE;
}

BOOL DrixGetInterfaceQueryTDF(unsigned long h, IDrixTDF** pp) { return GetInterface<IDrixTDF>(h, pp, Kind::Query); }
BOOL DrixGetInterfaceAsyncQueryTDF(unsigned long h, IDrixTDF** pp) {
  return GetInterface<IDrixTDF>(h, pp, Kind::AsyncQuery);
}
BOOL DrixGetInterfaceVerify(unsigned long h, IDrixVerify** pp) { return GetInterface<IDrixVerify>(h, pp, Kind::Verify); }
BOOL DrixGetInterfaceChangePasswd(unsigned long h, IDrixChangePasswd** pp) {
  return GetInterface<IDrixChangePasswd>(h, pp, Kind::ChangePwd);
}

BOOL DrixCancel(unsigned long h) {
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().requests.find(h);
  if (it == S().requests.end()) return FALSE;
  it->second->cancelled = true;
  return TRUE;
}

BOOL DrixRelease(unsigned long h) {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().requests.erase(h) ? TRUE : FALSE;
}
