#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxUtil/CRequestTracker.h"

#include <pthread.h>
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxUtil/CRequestTracker.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "clientlibs/YorvProxy2/TSEngine.h"
#include "platform/user/message.h"
#include "platform/win32/modules.h"
#include "platform/win32/pathmap.h"

namespace {

CGoxLog& Log() {
  static CGoxLog* log = new CGoxLog(nullptr, "Yorv", "Yorv", TRUE, TRUE);
  return *log;
}

std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
#define FIELD(record, name) Text((record).name, sizeof((record).name))

// ---- the worker: every request runs on it, one after the other -------------------------------

class Worker {
 public:
  static Worker& Get() {
    static Worker* w = new Worker;
    return *w;
  }
  void Post(std::function<void()> job) {
    std::lock_guard lk(mu_);
    if (!thread_.joinable()) thread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "yorv-jobs");
      Run();
    });
    jobs_.push_back(std::move(job));
    cv_.notify_one();
  }
  // Runs the jobs left and ends the thread.
  void Stop() {
    {
      std::lock_guard lk(mu_);
      if (!thread_.joinable()) return;
      stop_ = true;
      cv_.notify_one();
    }
    thread_.join();
    std::lock_guard lk(mu_);
    stop_ = false;
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lk(mu_);
        cv_.wait(lk, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::thread thread_;
  bool stop_ = false;
};

// ---- parameters and results ---------------------------------------------------------------------

class Param final : public ITSParam {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  int GetCount() override { return static_cast<int>(values_.size()); }
  CString GetText(int i) override { return i >= 0 && i < GetCount() ? CString(values_[i].c_str()) : CString(); }
  int GetInt(int i) override { return std::atoi(GetText(i)); }
  void AddText(LPCSTR text) override { values_.emplace_back(text ? text : ""); }
  void AddInt(int value) override { values_.push_back(std::to_string(value)); }
  void SetCount(int n) override { values_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  BOOL SetText(int i, LPCSTR text) override {
    if (i < 0 || i >= GetCount()) return FALSE;
    values_[static_cast<size_t>(i)] = text ? text : "";
    return TRUE;
  }
  BOOL SetInt(int i, int value) override { return SetText(i, std::to_string(value).c_str()); }
  const std::vector<std::string>& Values() const { return values_; }

 private:
  std::atomic<ULONG> refs_{1};
  std::vector<std::string> values_;
};

void ForgetLogin(const ITSResult* result);

class Result final : public ITSResult {
 public:
  explicit Result(std::string name = std::string()) : name_(std::move(name)) {}
  ~Result() { ForgetLogin(this); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  int GetResultCode() override { return code_; }
  CString GetCodeText() override { return errCode_.c_str(); }
  CString GetCodeMessage() override { return desc_.c_str(); }
  BOOL GetServerTime(int* y, int* mo, int* d, int* h, int* mi, int* s) override {
    // "yyyy/mm/dd hh:mm:ss" or "yyyymmdd hhmmss"
    int v[6];
    const char* t = serverTime_.c_str();
    if (std::sscanf(t, "%4d/%2d/%2d %2d:%2d:%2d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6 &&
        std::sscanf(t, "%4d%2d%2d %2d%2d%2d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
      return FALSE;
    int* out[6] = {y, mo, d, h, mi, s};
    for (int i = 0; i < 6; ++i)
      if (out[i]) *out[i] = v[i];
    return TRUE;
  }
  CString GetXml() override { return xml_.c_str(); }
  int GetRecordCount() override { return static_cast<int>(records_.size()); }
  const YorvP_RECORD* GetRecord(int i) override {
    return i >= 0 && i < GetRecordCount() ? &records_[i] : nullptr;
  }
  CString GetRequestName() override { return name_.c_str(); }
  void GetIds(int* id1, int* id2) override {
    if (id1) *id1 = id1_;
    if (id2) *id2 = id2_;
  }
  void SetIds(int id1, int id2) {
    id1_ = id1;
    id2_ = id2;
  }
  CString GetInfoValue(LPCSTR name) override {
    auto it = info_.find(name ? name : "");
    return it == info_.end() ? CString() : CString(it->second.c_str());
  }

  // Reads the trade-service library's result document.
  void Read(const TSEngineAnswer& answer) {
    xml_ = answer.xml;
    pugi::xml_document doc;
    // The document is Big5: the bytes pass through as they are.
    if (!doc.load_buffer(xml_.data(), xml_.size(), pugi::parse_default, pugi::encoding_utf8)) {
      code_ = -1;
      errCode_ = answer.errCode.empty() ? "Y002" : answer.errCode;
      desc_ = answer.desc.empty() ? "unreadable result" : answer.desc;
      return;
    }
    pugi::xml_node root = doc.child("Result");
    code_ = root.attribute("Code") ? root.attribute("Code").as_int() : -1;
    errCode_ = root.child("Error").child_value("ErrCode");
    desc_ = root.child("Error").child_value("Desc");
    serverTime_ = root.child("Data").child_value("ServerTime");
    for (pugi::xml_attribute a : root.child("Data").child("Info").child("Data").attributes()) info_[a.name()] = a.value();
    for (pugi::xml_node r : root.child("Data").child("Records").children("Record")) {
      YorvP_RECORD record;
      record.fields = Fields(r);
      for (pugi::xml_node d : r.children("Detail")) record.details.push_back(Fields(d));
      records_.push_back(std::move(record));
    }
  }
  void Fail(const char* code, const char* desc) {
    code_ = -1;
    errCode_ = code;
    desc_ = desc;
  }

 private:
  static std::vector<CString> Fields(const pugi::xml_node& node) {
    std::vector<CString> out;
    for (pugi::xml_attribute a : node.attributes()) {
      const char* name = a.name();
      if (name[0] != 'F' || !name[1]) continue;
      int n = std::atoi(name + 1);
      if (n < 0 || n > 4096) continue;
      if (static_cast<int>(out.size()) <= n) out.resize(n + 1);
      out[n] = a.value();
    }
    return out;
  }
  std::atomic<ULONG> refs_{1};
  std::string name_;
  int id1_ = 0, id2_ = 0;
  int code_ = -1;
  std::string errCode_, desc_, serverTime_, xml_;
  std::vector<YorvP_RECORD> records_;
  std::map<std::string, std::string> info_;
};

// ---- services ---------------------------------------------------------------------------------

struct Account {
  YorvP_ACCOUNT_INFO info;
};

class Service;

struct Globals {
  std::mutex mu;
  bool init = false;
  HWND window = nullptr;
  std::vector<Service*> services;
  std::atomic<int> nextId{1};
  int booksWatch = 0;  // the push channel's watch of the books (YorvMAddBooksWatch)
};
Globals& G() {
  static Globals* g = new Globals;
  return *g;
}

// The trade-service account of an account record: the part after the branch is the account.
TSEngineAccount EngineAccount(const YorvP_ACCOUNT_INFO& a) {
  TSEngineAccount out;
  std::string tradeId = FIELD(a, TradeID);
  size_t dash = tradeId.find('-');
  out.u1 = dash == std::string::npos ? std::string() : tradeId.substr(0, dash);
  out.u0 = dash == std::string::npos ? tradeId : tradeId.substr(dash + 1);
  out.id = out.u0;
  out.u3 = FIELD(a, UID);
  out.password = FIELD(a, Password);
  out.kind = a.Type > 0 ? a.Type : 1;
  return out;
}

// What the pushes of one service have seen: orders by account and number with their state,
// fills by account, id, order and quantity.
struct PushSeen {
  std::map<std::string, std::string> orders;
  std::set<std::string> fills;
};

// What woke the pushes since their last pass, by account (trade id): orders named by number
// (an order request's answer, the push channel's order or fill), accounts whose fill list the
// channel changed, and accounts, or all of them, to read whole (a change that names no order).
struct PushWakes {
  bool whole = false;
  std::set<std::string> wholeAccounts;
  std::map<std::string, std::set<std::string>> orders;
  std::set<std::string> fills;
  // A change the push channel does not carry (an order request on an account the channel has not
  // brought anything of): the whole day is read one interval later, as the brokerage's fills of
  // that order come with no wake.
  bool soon = false;
  bool Any() const { return whole || soon || !wholeAccounts.empty() || !orders.empty() || !fills.empty(); }
};

bool PushPass(Service* service, PushSeen& seen, bool first, const PushWakes* named = nullptr, bool* missed = nullptr);
void PushLoop(Service* service, std::shared_ptr<PushSeen> seen, std::shared_future<void> learnt);

class Service final : public ITSObject, public ITSInfo {
 public:
  Service(std::string tsid, std::string name, std::string init, int types, int pushMs, std::string webLogin)
      : tsid_(std::move(tsid)), name_(std::move(name)), init_(std::move(init)), types_(types), pushMs_(pushMs),
        webLogin_(std::move(webLogin)) {}
  void AddCASetting(const YorvP_CASETTINGS& c) { ca_.push_back(c); }
  BOOL GetCASetting(int type, YorvP_CASETTINGS* settings) override {
    for (const YorvP_CASETTINGS& c : ca_)
      if (c.Type == type) {
        if (settings) *settings = c;
        return TRUE;
      }
    return FALSE;
  }
  void SetServiceInfo(std::string xml) { serviceInfo_ = std::move(xml); }
  CString GetServiceInfo() override { return serviceInfo_.c_str(); }
  // The brokerage's own name of the service (the service file's DisplayName), item 3.
  void SetDisplayName(std::string name) { displayName_ = std::move(name); }
  BOOL GetInfo(ITSInfo** info) override {
    if (!info) return FALSE;
    AddRef();
    *info = this;
    return TRUE;
  }
  BOOL Query(YorvP_TSINFO_ITEM* item) override {
    if (!item) return FALSE;
    item->Text[0] = '\0';
    if (item->Kind != 3 || displayName_.empty()) return FALSE;
    YorvCopyField(item->Text, sizeof item->Text, displayName_.c_str());
    return TRUE;
  }
  void SetLoginConfig(int idTypes, std::string branches, std::string brokerUrl) {
    idTypes_ = idTypes;
    branches_ = std::move(branches);
    brokerUrl_ = std::move(brokerUrl);
  }
  ~Service() { StopPush(); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  CString GetTSID() override { return tsid_.c_str(); }
  CString GetName() override { return name_.c_str(); }
  BOOL GetState(int* state) override {
    if (!state) return FALSE;
    *state = state_;
    return TRUE;
  }
  BOOL SetState(int state) override {
    state_ = state;
    return TRUE;
  }
  BOOL GetConfig(YorvP_TSCONFIG* c) override {
    if (!c) return FALSE;
    std::memset(c, 0, sizeof *c);
    // The server record: host and path of the stock query server.
    std::string server = InitValue("StockServer");
    size_t scheme = server.find("://");
    std::string rest = scheme == std::string::npos ? server : server.substr(scheme + 3);
    size_t slash = rest.find('/');
    YorvCopyField(c->ServerHost, sizeof c->ServerHost, rest.substr(0, slash).c_str());
    YorvCopyField(c->ServerPath, sizeof c->ServerPath, slash == std::string::npos ? "" : rest.substr(slash).c_str());
    YorvCopyField(c->TSID, sizeof c->TSID, tsid_.c_str());
    YorvCopyField(c->Name, sizeof c->Name, name_.c_str());
    YorvCopyField(c->BrokerCode, sizeof c->BrokerCode, tsid_.c_str());
    YorvCopyField(c->WebLoginPath, sizeof c->WebLoginPath, webLogin_.c_str());
    c->IdTypes = idTypes_;
    YorvCopyField(c->Branches, sizeof c->Branches, branches_.c_str());
    YorvCopyField(c->BrokerUrl, sizeof c->BrokerUrl, brokerUrl_.c_str());
    YorvCopyField(c->KeyFile, sizeof c->KeyFile, InitValue("KeyFile").c_str());
    return TRUE;
  }
  int GetAccCount() override {
    std::lock_guard lk(mu_);
    return static_cast<int>(accounts_.size());
  }
  BOOL GetAccount(int i, YorvP_ACCOUNT_INFO* a) override {
    std::lock_guard lk(mu_);
    if (!a || i < 0 || i >= static_cast<int>(accounts_.size())) return FALSE;
    *a = accounts_[i].info;
    return TRUE;
  }
  BOOL FindAccount(LPCSTR tradeId, YorvP_ACCOUNT_INFO* a) override {
    std::lock_guard lk(mu_);
    for (const Account& x : accounts_)
      if (tradeId && FIELD(x.info, TradeID) == tradeId) {
        if (a) *a = x.info;
        return TRUE;
      }
    return FALSE;
  }
  void AddAccount(const YorvP_ACCOUNT_INFO* a) override {
    if (!a) return;
    {
      std::lock_guard lk(mu_);
      for (Account& x : accounts_)
        if (FIELD(x.info, TradeID) == FIELD(*a, TradeID)) {
          x.info = *a;
          return;
        }
      accounts_.push_back(Account{*a});
    }
    StartPush();
  }
  void ClearAccounts() override {
    StopPush();
    std::lock_guard lk(mu_);
    accounts_.clear();
  }
  void SetLoginPair(LPCSTR uid, LPCSTR password) override {
    std::lock_guard lk(mu_);
    uid_ = uid ? uid : "";
    password_ = password ? password : "";
  }
  CString GetLoginUID() override {
    std::lock_guard lk(mu_);
    return uid_.c_str();
  }

  const std::string& Init() const { return init_; }
  int MarketFlags() const { return 31; }
  int Types() const { return types_; }
  std::vector<YorvP_ACCOUNT_INFO> Accounts() {
    std::lock_guard lk(mu_);
    std::vector<YorvP_ACCOUNT_INFO> out;
    for (const Account& a : accounts_) out.push_back(a.info);
    return out;
  }

  // Pushes.
  void StartPush() {
    std::lock_guard lk(pushMu_);
    if (pushThread_.joinable() || pushMs_ <= 0) return;
    pushStop_ = false;
    // A new login learns again what the channel carries.
    wakes_ = PushWakes{};
    carried_.clear();
    // The first look runs on the worker before any request started after the accounts came, so
    // an order placed through the library afterwards is always new to the pushes.
    auto seen = std::make_shared<PushSeen>();
    auto learnt = std::make_shared<std::promise<void>>();
    std::shared_future<void> done = learnt->get_future().share();
    Worker::Get().Post([this, seen, learnt] {
      PushPass(this, *seen, true);
      learnt->set_value();
    });
    pushThread_ = std::thread([this, seen, done] {
      pthread_setname_np(pthread_self(), "yorv-push");
      PushLoop(this, seen, done);
    });
  }
  void StopPush() {
    {
      std::lock_guard lk(pushMu_);
      if (!pushThread_.joinable()) return;
      pushStop_ = true;
      pushCv_.notify_all();
    }
    pushThread_.join();
  }
  int PushInterval() const { return pushMs_; }
  // Waits until the next timed read, or less when a request of this library or the push channel
  // changed the books (*wakes says what); false when the pushes stop.
  bool PushWait(std::chrono::steady_clock::time_point until, PushWakes* wakes) {
    std::unique_lock lk(pushMu_);
    pushCv_.wait_until(lk, until, [this] { return pushStop_ || wakes_.Any(); });
    *wakes = std::move(wakes_);
    wakes_ = PushWakes{};
    return !pushStop_;
  }
  // An order request of this library has its answer: the push comes as the brokerage answered it
  // and not up to an interval later. numbers: the orders it named (none: the accounts are read
  // whole); tradeIds: its accounts (none: every account).
  void WakeForRequest(const std::vector<std::string>& tradeIds, const std::vector<std::string>& numbers) {
    std::lock_guard lk(pushMu_);
    if (tradeIds.empty()) wakes_.whole = true;
    for (const std::string& id : tradeIds) {
      if (numbers.empty())
        wakes_.wholeAccounts.insert(id);
      else
        wakes_.orders[id].insert(numbers.begin(), numbers.end());
      if (!carried_.count(id)) wakes_.soon = true;
    }
    if (tradeIds.empty()) wakes_.soon = true;
    pushCv_.notify_all();
  }
  // The push channel brought an order or fill of the account key: that order is read (a futures
  // account's day, or the account's without a number, whole), and for a fill the fill list.
  void WakeForChannel(const char* key, const char* orderNo, bool fill) {
    std::vector<std::pair<std::string, int>> held;
    {
      std::lock_guard lk(mu_);
      for (const Account& a : accounts_)
        if (IsChannelKey(a.info, key)) held.emplace_back(FIELD(a.info, TradeID), a.info.Type);
    }
    if (held.empty()) return;
    std::lock_guard lk(pushMu_);
    for (const auto& [id, type] : held) {
      carried_.insert(id);
      if (type == 2 || !orderNo || !*orderNo) {
        wakes_.wholeAccounts.insert(id);
        continue;
      }
      wakes_.orders[id].insert(orderNo);
      if (fill) wakes_.fills.insert(id);
    }
    pushCv_.notify_all();
  }
  bool PushStopping() {
    std::lock_guard lk(pushMu_);
    return pushStop_;
  }
  // Whether the push channel has brought orders or fills of every account of the service: then
  // what changes their books comes with a wake.
  bool ChannelCarriesAll() {
    std::vector<std::string> ids;
    {
      std::lock_guard lk(mu_);
      for (const Account& a : accounts_) ids.push_back(FIELD(a.info, TradeID));
    }
    std::lock_guard lk(pushMu_);
    for (const std::string& id : ids)
      if (!carried_.count(id)) return false;
    return !ids.empty();
  }
  // Whether an account of this service is the push channel's account key: the account's MsgKey,
  // or its trade id's part after the branch when the login named no channel.
  static bool IsChannelKey(const YorvP_ACCOUNT_INFO& a, const char* key) {
    const std::string msgKey = FIELD(a, MsgKey);
    return msgKey.empty() ? EngineAccount(a).u0 == key : msgKey == key;
  }

 private:
  std::string InitValue(const char* key) const {
    std::string open = std::string("<") + key + ">", close = std::string("</") + key + ">";
    size_t a = init_.find(open);
    if (a == std::string::npos) return std::string();
    a += open.size();
    size_t b = init_.find(close, a);
    return b == std::string::npos ? std::string() : init_.substr(a, b - a);
  }

  std::atomic<ULONG> refs_{1};
  std::string tsid_, name_, init_, displayName_;
  int types_ = 1;
  int pushMs_ = 500;
  std::string webLogin_;
  int idTypes_ = 2;
  std::string branches_, brokerUrl_, serviceInfo_;
  std::vector<YorvP_CASETTINGS> ca_;
  std::atomic<int> state_{0};
  std::mutex mu_;
  std::vector<Account> accounts_;
  std::string uid_, password_;
  std::mutex pushMu_;
  std::condition_variable pushCv_;
  std::thread pushThread_;
  bool pushStop_ = false;
  PushWakes wakes_;
  std::set<std::string> carried_;  // accounts whose orders or fills the push channel brought
};

// ---- requests ---------------------------------------------------------------------------------

// What a request does with its answer before the result is handed back (the login reads the
// account out of the call).
using ResultHook = std::function<void(Result*)>;

std::string MaskedRow(const std::vector<std::string>& row) {
  std::string out;
  for (size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + row[i];
  return out;
}

// The commands that place, change or cancel orders (stock, futures and options, Hong Kong).
bool ChangesOrders(int market, int command) {
  if (market == 2) return command == 1 || command == 2 || command == 10 || command == 12;
  return (market == 4 || market == 5) && (command == 1 || command == 2);
}

class Request final : public ITSRequest {
 public:
  Request(Service* service, std::string name, int market, int command, std::vector<std::string> row)
      : service_(service), name_(std::move(name)), id1_(G().nextId++), id2_(market * 1000 + command) {
    service_->AddRef();
    call_.market = market;
    call_.command = command;
    if (!row.empty()) call_.rows.push_back(std::move(row));
  }
  ~Request() {
    service_->Release();
    if (result_) result_->Release();
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  void GetIds(int* id1, int* id2) override {
    if (id1) *id1 = id1_;
    if (id2) *id2 = id2_;
  }
  int AddAccount(const YorvP_ACCOUNT_INFO* a) override {
    if (!a || a->Type < 0 || !a->TradeID[0]) return -1;
    std::lock_guard lk(mu_);
    if (started_) return -1;
    call_.accounts.push_back(EngineAccount(*a));
    return static_cast<int>(call_.accounts.size()) - 1;
  }
  void SetCASign(LPCSTR ca1, LPCSTR ca2, LPCSTR ca5, LPCSTR ca0, LPCSTR ca3) override {
    std::lock_guard lk(mu_);
    LPCSTR v[5] = {ca1, ca2, ca5, ca0, ca3};
    for (int i = 0; i < 5; ++i) call_.ca[i] = v[i] ? v[i] : "";
  }
  int Start(const YorvP_NOTIFY* notify) override {
    if (!notify) return -1;
    YorvP_NOTIFY n = *notify;
    return Run([n] { PostMessage(n.hWnd, n.uMsg, 0, reinterpret_cast<LPARAM>(n.pContext)); });
  }
  int Call(CRequestNotify* notify) override {
    if (!notify) return -1;
    return Run([notify, this] { notify->Complete(this, nullptr); });
  }
  int CallNoWait() override {
    return Run(nullptr);
  }
  BOOL IsRunning() override {
    std::lock_guard lk(mu_);
    return started_ && !done_;
  }
  void Cancel() override {
    std::lock_guard lk(mu_);
    cancelled_ = true;
  }
  BOOL GetResult(ITSResult** out) override {
    if (!out) return FALSE;
    std::lock_guard lk(mu_);
    if (!done_ || cancelled_ || !result_) return FALSE;
    result_->AddRef();
    *out = result_;
    return TRUE;
  }
  CString GetName() override { return name_.c_str(); }
  BOOL SignWith(ICAPlugin* plugin, LPCSTR signer, LPCSTR signerKey, LPCSTR text) override {
    if (!plugin || !signer || !*signer) {
      error_ = "no plug-in or signer";
      return FALSE;
    }
    char* signature = nullptr;
    if (!plugin->SignData(signer, signerKey ? signerKey : "", "", text ? text : "", &signature) || !signature) {
      // The plug-in's own reason (a wrong certificate password, no certificate) where it gives one.
      CString why;
      int code = 0;
      const BOOL known = plugin->GetLastError(&why, &code);
      error_ = known && !why.IsEmpty() ? why.GetString() : "the plug-in did not sign";
      errorNo_ = known ? code : 0;
      return FALSE;
    }
    std::lock_guard lk(mu_);
    call_.ca[0] = signer;           // CA1: the signer
    call_.ca[1] = text ? text : ""; // CA2: the signed text
    call_.ca[3] = signature;        // CA0: the signature
    std::free(signature);
    return TRUE;
  }
  CString GetErrorText() override { return error_.c_str(); }
  int GetErrorNo() override { return errorNo_; }

  void SetHook(ResultHook hook) { hook_ = std::move(hook); }
  // The row carries a secret: the log names the request without its values.
  void HideRow() { hideRow_ = true; }
  TSEngineCall& Call() { return call_; }

 private:
  int Run(std::function<void()> tell) {
    {
      std::lock_guard lk(mu_);
      if (started_ || !TSEngine::IsLoaded()) return -1;
      started_ = true;
    }
    AddRef();
    Worker::Get().Post([this, tell] {
      bool cancelled;
      std::vector<std::string> numbers;
      {
        std::lock_guard lk(mu_);
        cancelled = cancelled_;
      }
      if (!cancelled) {
        LogRequest();
        TSEngineAnswer answer = TSEngine::Execute(service_->Init(), service_->MarketFlags(), call_);
        Result* result = new Result(name_);
        result->SetIds(id1_, id2_);
        result->Read(answer);
        if (ChangesOrders(call_.market, call_.command)) numbers = NamedOrders(*result);
        if (hook_) hook_(result);
        Log()(64).Write("%s #%d done: code %d %s %s", name_.c_str(), id1_, result->GetResultCode(),
                        static_cast<LPCSTR>(result->GetCodeText()), static_cast<LPCSTR>(result->GetCodeMessage()));
        std::lock_guard lk(mu_);
        result_ = result;
        done_ = true;
        cancelled = cancelled_;
      } else {
        std::lock_guard lk(mu_);
        done_ = true;
      }
      if (!cancelled && tell) tell();
      // After the answer is told: the order's push comes after its answer.
      if (ChangesOrders(call_.market, call_.command)) WakePushes(numbers);
      Release();
    });
    return id1_;
  }
  // The pushes read the orders a stock order or its change names in its answer; any other order
  // request (several orders, cancels of several, futures and foreign orders) has its accounts
  // read whole.
  std::vector<std::string> NamedOrders(Result& result) const {
    std::vector<std::string> numbers;
    if (call_.market != 2 || (call_.command != 1 && call_.command != 2)) return numbers;
    for (int i = 0; i < result.GetRecordCount(); ++i) {
      const YorvP_RECORD* r = result.GetRecord(i);
      const std::string no = r ? static_cast<LPCSTR>(r->Field(1)) : "";
      if (no.empty()) return {};
      numbers.push_back(no);
    }
    return numbers;
  }
  void WakePushes(const std::vector<std::string>& numbers) {
    std::vector<std::string> tradeIds;
    for (const TSEngineAccount& a : call_.accounts) tradeIds.push_back(a.u1.empty() ? a.u0 : a.u1 + "-" + a.u0);
    service_->WakeForRequest(tradeIds, numbers);
  }
  // The request as it leaves: accounts by id, the row's values; never a password, signature or
  // token (the row of a request holds none: they travel in the account and signature records).
  void LogRequest() {
    std::string accounts;
    for (const TSEngineAccount& a : call_.accounts) accounts += (accounts.empty() ? "" : ",") + a.u1 + "-" + a.u0;
    std::string rows;
    for (const auto& row : call_.rows) rows += hideRow_ ? std::string("[***]") : "[" + MaskedRow(row) + "]";
    bool signed_ = !call_.ca[3].empty();
    Log()(64).Write("%s #%d (%s) market %d command %d accounts %s rows %s%s", name_.c_str(), id1_,
                    static_cast<LPCSTR>(service_->GetTSID()), call_.market, call_.command, accounts.c_str(),
                    rows.c_str(), signed_ ? " signed" : "");
  }

  std::atomic<ULONG> refs_{1};
  Service* service_;
  std::string name_;
  int id1_, id2_;
  TSEngineCall call_;
  ResultHook hook_;
  std::string error_;
  int errorNo_ = 0;
  std::mutex mu_;
  bool started_ = false, done_ = false, cancelled_ = false;
  Result* result_ = nullptr;
  bool hideRow_ = false;
};

// ---- login -----------------------------------------------------------------------------------

class LoginAnswer final : public ITSResultLogin {
 public:
  ULONG Release() override {
    delete this;
    return 0;
  }
  int GetLoginCode() override { return code; }
  CString GetErrCode() override { return errCode.c_str(); }
  CString GetDesc() override { return desc.c_str(); }
  long long GetServerTime() override { return serverTime; }
  CString GetTradeID() override { return tradeId.c_str(); }
  int GetAccCount() override { return static_cast<int>(accounts.size()); }
  BOOL GetAccount(int i, YorvP_ACCOUNT_INFO* a) override {
    if (!a || i < 0 || i >= GetAccCount()) return FALSE;
    *a = accounts[i];
    return TRUE;
  }
  BOOL IsTestAccount() override { return FALSE; }
  CString GetAuthKey() override { return authKey.c_str(); }
  CString GetForceUpdate() override { return CString(); }
  CString GetTradeExtraValue(LPCSTR name) override {
    auto it = name ? extra.find(name) : extra.end();
    return it == extra.end() ? CString() : CString(it->second.c_str());
  }
  CString GetTradeExtraText() override {
    std::string text;
    for (const auto& [name, value] : extra) text += name + "=" + value + "\n";
    return CString(text.c_str());
  }
  const YorvP_QUOTE_ACC_INFO* GetQuoteAccInfo() override { return hasQuote ? &quote : nullptr; }
  BOOL GetTDates(YorvP_TDATE_ANSWER* answer) override {
    if (!answer || !hasDates) return FALSE;
    *answer = dates;
    return TRUE;
  }

  bool hasDates = false;
  YorvP_TDATE_ANSWER dates;
  int code = 0;
  std::string errCode, desc, tradeId, authKey;
  long long serverTime = 0;
  std::vector<YorvP_ACCOUNT_INFO> accounts;
  std::map<std::string, std::string> extra;
  bool hasQuote = false;
  YorvP_QUOTE_ACC_INFO quote{};
};

// The login's account: branch "-" login id. Kept with the login's result for YorvPResult_Login.
struct LoginRecord {
  YorvP_ACCOUNT_INFO account;
  std::string uid;
  std::map<std::string, std::string> extra;
  // The holder's futures and options account, when the brokerage names one (Type 0: none).
  YorvP_ACCOUNT_INFO futures{};
  // The holder's Hong Kong account, when the brokerage names one (Type 0: none).
  YorvP_ACCOUNT_INFO foreign{};
  // A session login's quote account, as the brokerage names it (empty rights: none asked).
  std::string quoteRights, quoteKey;
  // The service's trade dates that came with the login.
  bool hasDates = false;
  YorvP_TDATE_ANSWER dates;
};
std::mutex g_loginMu;
std::map<const ITSResult*, LoginRecord> g_logins;

void ForgetLogin(const ITSResult* result) {
  std::lock_guard lk(g_loginMu);
  g_logins.erase(result);
}

// ---- pushes ----------------------------------------------------------------------------------

// The side of the trade service's side number (odd buys, even sells; 1-6).
const char* SideLetter(const CString& number) {
  int n = std::atoi(number.GetString());
  if (n < 1 || n > 6) return "";
  return n % 2 ? "B" : "S";
}

// Where the day's order and fill answers of a market keep what a push tells: the order's number,
// symbol, side, price, quantity ordered, quantity ordered less cancelled, state text, creation
// date and clock; the fill's order number, symbol, side, price, quantity, date and clock, and the
// stock fill's own id (-1: the answer has none).
struct PushFields {
  int market;
  int no, stock, side, price, ordered, current, text, date, clock;
  int fillNo, fillStock, fillSide, fillPrice, fillQty, fillDate, fillClock, fillId;
};
constexpr PushFields kStockPush{2, 8, 2, 3, 6, 7, 22, 16, 13, 14, 8, 2, 3, 5, 6, 9, 10, 15};
constexpr PushFields kFuturesPush{4, 3, 5, 7, 12, 17, 18, 22, 13, 14, 15, 2, 4, 6, 7, 0, 16, -1};

// Tells the orders of a list (the day's, or one order's) whose state, quantity or price changed
// since the last look, unless this is the first look, which only learns them.
bool TellOrders(Service* service, HWND window, PushSeen& seen, bool first, const PushFields& f,
                const std::string& account, Result& orderList) {
  bool changed = false;
  for (int i = 0; i < orderList.GetRecordCount(); ++i) {
    const YorvP_RECORD* r = orderList.GetRecord(i);
    std::string no = static_cast<LPCSTR>(r->Field(f.no));
    // A change of price is a change of the order as much as one of its quantity or state.
    std::string state = std::string(r->Field(f.current)) + "|" + std::string(r->Field(f.text)) + "|" +
                        std::string(r->Field(f.ordered)) + "|" + std::string(r->Field(f.price));
    std::string& last = seen.orders[account + "|" + no];
    if (last == state) continue;
    last = state;
    changed = true;
    if (first) continue;
    YorvNotifyRecord n{};
    YorvCopyField(n.TSID, sizeof n.TSID, service->GetTSID());
    YorvCopyField(n.Account, sizeof n.Account, account.c_str());
    YorvCopyField(n.OrderNo, sizeof n.OrderNo, no.c_str());
    YorvCopyField(n.Stock, sizeof n.Stock, r->Field(f.stock));
    YorvCopyField(n.Price, sizeof n.Price, r->Field(f.price));
    YorvCopyField(n.Qty, sizeof n.Qty, r->Field(f.current));
    YorvCopyField(n.QtyDone, sizeof n.QtyDone, r->Field(f.ordered));
    YorvCopyField(n.Text, sizeof n.Text, r->Field(f.text));
    YorvCopyField(n.BS, sizeof n.BS, SideLetter(r->Field(f.side)));
    YorvCopyField(n.Time, sizeof n.Time, (std::string(r->Field(f.date)) + " " + std::string(r->Field(f.clock))).c_str());
    YorvPostNotify(window, YORV_NOTIFY_ORDER, n);
  }
  return changed;
}

// Tells the fills of the day's fill list not seen before, in the order they happened: the fill
// list is sorted by time to the second only, the stock fill numbers count up. A futures fill has
// no number of its own: it is known by its order, contract, time, quantity, price and how many
// such came before it.
bool TellFills(Service* service, HWND window, PushSeen& seen, bool first, const PushFields& f,
               const std::string& account, Result& fillList) {
  std::vector<std::pair<const YorvP_RECORD*, std::string>> fresh;
  std::map<std::string, int> alike;
  for (int i = 0; i < fillList.GetRecordCount(); ++i) {
    const YorvP_RECORD* r = fillList.GetRecord(i);
    std::string id = account + "|" + std::string(r->Field(f.fillNo)) + "|" + std::string(r->Field(f.fillStock)) + "|" +
                     std::string(r->Field(f.fillQty));
    if (f.fillId >= 0) {
      id += "|" + std::string(r->Field(f.fillId));
    } else {
      id += "|" + std::string(r->Field(f.fillDate)) + std::string(r->Field(f.fillClock)) + "|" +
            std::string(r->Field(f.fillPrice));
      id += "#" + std::to_string(++alike[id]);
    }
    if (seen.fills.insert(id).second && !first)
      fresh.emplace_back(r, f.fillId >= 0 ? std::string(r->Field(f.fillId)) : id);
  }
  if (f.fillId >= 0)
    std::stable_sort(fresh.begin(), fresh.end(), [&f](const auto& x, const auto& y) {
      return std::atoll(x.first->Field(f.fillId)) < std::atoll(y.first->Field(f.fillId));
    });
  for (const auto& [r, id] : fresh) {
    YorvNotifyRecord n{};
    YorvCopyField(n.TSID, sizeof n.TSID, service->GetTSID());
    YorvCopyField(n.Account, sizeof n.Account, account.c_str());
    YorvCopyField(n.OrderNo, sizeof n.OrderNo, r->Field(f.fillNo));
    YorvCopyField(n.Stock, sizeof n.Stock, r->Field(f.fillStock));
    YorvCopyField(n.Price, sizeof n.Price, r->Field(f.fillPrice));
    YorvCopyField(n.Qty, sizeof n.Qty, r->Field(f.fillQty));
    YorvCopyField(n.QtyDone, sizeof n.QtyDone, id.c_str());
    YorvCopyField(n.BS, sizeof n.BS, SideLetter(r->Field(f.fillSide)));
    std::string date = r->Field(f.fillDate).GetString();
    YorvCopyField(n.Time, sizeof n.Time, (date + " " + std::string(r->Field(f.fillClock))).c_str());
    YorvPostNotify(window, YORV_NOTIFY_FILL, n);
  }
  return !fresh.empty();
}

// One look at the service's accounts (a futures and options account's on the futures pages): the
// day's orders and fills of each, or, for a pass named by wakes, only what they name (an order
// alone by its number, the fill list of an account whose fills the channel changed); tells what
// is new unless this is the first look, which only learns the day. Each read of the library goes
// after the user's requests waiting for it.
bool PushPass(Service* service, PushSeen& seen, bool first, const PushWakes* named, bool* missed) {
  bool changed = false;
  HWND window;
  {
    std::lock_guard lk(G().mu);
    window = G().window;
  }
  // A named read the brokerage did not answer leaves its change to the next whole read (*missed).
  auto read = [service, named, missed](const TSEngineCall& call, Result& answer) {
    answer.Read(TSEngine::Execute(service->Init(), service->MarketFlags(), call, true));
    const int code = answer.GetResultCode();
    if (named && missed && code != 0 && code != 100) *missed = true;
  };
  for (const YorvP_ACCOUNT_INFO& a : service->Accounts()) {
    // A Hong Kong account has no day on the stock or futures pages: its views ask for it.
    if (a.Type == 3) continue;
    const PushFields& f = a.Type == 2 ? kFuturesPush : kStockPush;
    std::string account = FIELD(a, TradeID);
    TSEngineCall call;
    call.accounts.push_back(EngineAccount(a));
    call.market = f.market;
    const bool whole = !named || named->whole || named->wholeAccounts.count(account);
    if (whole) {
      call.command = 3;
      Result orderList;
      read(call, orderList);
      changed = TellOrders(service, window, seen, first, f, account, orderList) || changed;
      call.command = 4;
      Result fillList;
      read(call, fillList);
      changed = TellFills(service, window, seen, first, f, account, fillList) || changed;
      continue;
    }
    auto orders = named->orders.find(account);
    if (orders != named->orders.end()) {
      call.command = 3;
      for (const std::string& no : orders->second) {
        // Every order, not only the working ones: a filled or cancelled one is told too.
        call.rows = {{"0", no}};
        Result one;
        read(call, one);
        changed = TellOrders(service, window, seen, first, f, account, one) || changed;
      }
      call.rows.clear();
    }
    if (named->fills.count(account)) {
      call.command = 4;
      Result fillList;
      read(call, fillList);
      changed = TellFills(service, window, seen, first, f, account, fillList) || changed;
    }
  }
  return changed;
}

// The books are read whole one interval after a read that found something new, a change the
// push channel does not carry (an order request on an account the channel has brought nothing
// of) or a read of a wake's orders that the brokerage did not answer, and then, while nothing changes, at twice the wait before each time, up to kIdleReads
// intervals. A wake between the timed reads reads only what it names (an order request's orders,
// the channel's order or fill): what changes the books comes with a wake (the channel carries the
// brokerage's own fills and other sessions' orders), so the day's whole lists are not read again
// for every order, and an idle program is not woken twice a second to find nothing. Once the
// channel has carried every account of the service, the timed reads are only what stands in for
// a channel that stops: what they find does not bring the next one nearer (the channel's wake of
// it follows), and their wait grows to kCarriedIdleMs at least, the longest wait of the shipped
// interval, however short the service's.
constexpr int kIdleReads = 16;
constexpr int kCarriedIdleMs = 16 * 500;

void PushLoop(Service* service, std::shared_ptr<PushSeen> seen, std::shared_future<void> learnt) {
  using Clock = std::chrono::steady_clock;
  learnt.wait();
  const std::chrono::milliseconds interval(service->PushInterval());
  std::chrono::milliseconds wait = interval;
  Clock::time_point due = Clock::now() + wait;
  PushWakes wakes;
  while (service->PushWait(due, &wakes)) {
    const bool timed = Clock::now() >= due;
    const bool whole = timed || wakes.whole;
    bool missed = false;
    const bool changed = PushPass(service, *seen, false, whole ? nullptr : &wakes, &missed);
    if (whole) {
      const bool carried = service->ChannelCarriesAll();
      const std::chrono::milliseconds longest =
          carried ? std::max(interval * kIdleReads, std::chrono::milliseconds(kCarriedIdleMs)) : interval * kIdleReads;
      wait = changed && !carried ? interval : std::min(wait * 2, longest);
      due = Clock::now() + wait;
    }
    if (wakes.soon || missed) {
      wait = interval;
      due = std::min(due, Clock::now() + interval);
    }
  }
}

// The push channel brought an order or fill of an account: the services holding it read what it
// names now, so the push follows the channel's and not the next interval. The pushes still come
// from the services' reads, so what they carry and their order are those of every other read.
void OnChannelBooks(void*, LPCSTR, LPCSTR account, LPCSTR orderNo, BOOL fill) {
  if (!account || !*account) return;
  std::lock_guard lk(G().mu);
  for (Service* s : G().services) s->WakeForChannel(account, orderNo, fill != FALSE);
}

Service* FindService(LPCSTR tsid) {
  std::lock_guard lk(G().mu);
  for (Service* s : G().services)
    if (!tsid || !*tsid || s->GetTSID() == tsid) return s;
  return nullptr;
}

Service* AsService(ITSObject* object) {
  std::lock_guard lk(G().mu);
  for (Service* s : G().services)
    if (s == object) return s;
  return nullptr;
}

BOOL MakeRequest(const char* name, int market, int command, ITSObject* object, ITSRequest** out,
                 std::vector<std::string> row) {
  if (!out) return FALSE;
  *out = nullptr;
  Service* service = AsService(object);
  if (!service) return FALSE;
  *out = new Request(service, name, market, command, std::move(row));
  return TRUE;
}

std::vector<std::string> RowOf(ITSParam* param) {
  std::vector<std::string> row;
  for (int i = 0; param && i < param->GetCount(); ++i) row.emplace_back(param->GetText(i));
  return row;
}

BOOL ReadRecords(ITSResult* result, const char* name, CPtrArray* records) {
  if (!result || !records || result->GetRequestName() != name) return FALSE;
  int code = result->GetResultCode();
  if (code != 0 && code != 100) return FALSE;
  for (int i = 0; i < result->GetRecordCount(); ++i) records->Add(const_cast<YorvP_RECORD*>(result->GetRecord(i)));
  return TRUE;
}

const YorvPPair kPairs[] = {
#define YORV_PAIR(name, market, command) {#name, market, command},
#include "clientlibs/YorvProxy2/YorvPPairs.h"
#undef YORV_PAIR
};

// The service file: <TradeServices><Service TSID Name DisplayName Types PushInterval><TSInitData/></Service>.
bool ReadServices(const std::string& path, std::vector<Service*>* out) {
  pugi::xml_document doc;
  if (!doc.load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8)) return false;
  for (pugi::xml_node s : doc.child("TradeServices").children("Service")) {
    std::string tsid = s.attribute("TSID").value();
    if (tsid.empty() || tsid.size() > 31) continue;
    pugi::xml_node init = s.child("TSInitData");
    std::ostringstream text;
    init.print(text, "", pugi::format_raw);
    auto* service = new Service(tsid, s.attribute("Name").value(), text.str(), s.attribute("Types").as_int(1),
                                s.attribute("PushInterval").as_int(500), s.attribute("WebLoginPath").value());
    service->SetLoginConfig(s.attribute("IdTypes").as_int(2), s.attribute("Branches").value(),
                            s.attribute("BrokerUrl").value());
    service->SetDisplayName(s.attribute("DisplayName").value());
    if (pugi::xml_node info = s.child("ServiceInfo")) {
      std::ostringstream xml;
      info.print(xml, "", pugi::format_raw);
      service->SetServiceInfo(xml.str());
    }
    for (pugi::xml_node ca : s.children("CA")) {
      YorvP_CASETTINGS c{};
      c.Type = ca.attribute("Type").as_int();
      c.Require = ca.attribute("Require").as_int();
      YorvCopyField(c.CLSID, sizeof c.CLSID, ca.attribute("CLSID").value());
      YorvCopyField(c.Param, sizeof c.Param, ca.attribute("Param").value());
      YorvCopyField(c.Signer, sizeof c.Signer, ca.attribute("Signer").value());
      YorvCopyField(c.SignerKey, sizeof c.SignerKey, ca.attribute("SignerKey").value());
      YorvCopyField(c.Msg, sizeof c.Msg, ca.attribute("Msg").value());
      YorvCopyField(c.InitSignString, sizeof c.InitSignString, ca.attribute("InitSignString").value());
      service->AddCASetting(c);
    }
    out->push_back(service);
  }
  return !out->empty();
}

// Stops the pushes and lets the services go; the lot-size interface stays.
void CloseServices();

}  // namespace

// ---- the entry points --------------------------------------------------------------------------

BOOL YorvPInit(HWND hWnd, LPCSTR szServiceFile, int) {
  if (!szServiceFile || !*szServiceFile) return FALSE;
  CloseServices();
  std::string path = szServiceFile;
  if (path[0] != '/' && !(path.size() > 1 && path[1] == ':')) path = GetDataRoot() + "/" + path;
  else path = PosixPathFromWin(path.c_str());
  if (!TSEngine::Load()) {
    Log()(8).Write("YorvPInit: the trade-service library cannot be loaded");
    return FALSE;
  }
  std::vector<Service*> services;
  if (!ReadServices(path, &services)) {
    Log()(8).Write("YorvPInit: no trade service in %s", path.c_str());
    return FALSE;
  }
  for (Service* s : services) YorvSetTSServiceType(s->GetTSID(), s->Types());
  const int watch = YorvMAddBooksWatch(OnChannelBooks, nullptr);
  std::lock_guard lk(G().mu);
  G().window = hWnd;
  G().services = std::move(services);
  G().init = true;
  G().booksWatch = watch;
  return TRUE;
}

void SetIYorvLotSize(IYorvLotSize* pLotSize) { TSEngine::SetLotSize(pLotSize); }

void YorvPFini() {
  CloseServices();
  // The interface's owner (the trade manager) may end once the trade API is closed.
  TSEngine::SetLotSize(nullptr);
}

namespace {

void CloseServices() {
  int watch;
  {
    std::lock_guard lk(G().mu);
    watch = G().booksWatch;
    G().booksWatch = 0;
  }
  // Outside the lock: a channel's call of the watch takes it.
  if (watch) YorvMRemoveBooksWatch(watch);
  std::vector<Service*> services;
  {
    std::lock_guard lk(G().mu);
    services.swap(G().services);
    G().init = false;
    G().window = nullptr;
  }
  for (Service* s : services) s->StopPush();
  Worker::Get().Stop();
  for (Service* s : services) s->Release();
}

}  // namespace

namespace {
std::mutex g_clockMu;
int g_serverDate = 0, g_serverTime = -1;
}  // namespace

BOOL YorvSetServerTime(int nDate, int nTime) {
  const int y = nDate / 10000, mo = nDate / 100 % 100, d = nDate % 100;
  const int h = nTime / 10000, mi = nTime / 100 % 100, s = nTime % 100;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1]) return FALSE;
  if (mo == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))) return FALSE;
  if (nTime < 0 || h > 23 || mi > 59 || s > 59) return FALSE;
  std::lock_guard<std::mutex> lock(g_clockMu);
  g_serverDate = nDate;
  g_serverTime = nTime;
  return TRUE;
}

BOOL YorvGetServerTime(int* pDate, int* pTime) {
  std::lock_guard<std::mutex> lock(g_clockMu);
  if (g_serverTime < 0) return FALSE;
  if (pDate) *pDate = g_serverDate;
  if (pTime) *pTime = g_serverTime;
  return TRUE;
}

int YorvPGetTSCount() {
  std::lock_guard lk(G().mu);
  return static_cast<int>(G().services.size());
}

BOOL YorvPGetTSInfo(int nIndex, YorvP_TSINFO* pInfo) {
  if (!pInfo) return FALSE;
  std::lock_guard lk(G().mu);
  if (nIndex < 0 || nIndex >= static_cast<int>(G().services.size())) return FALSE;
  Service* s = G().services[nIndex];
  YorvCopyField(pInfo->TSID, sizeof pInfo->TSID, s->GetTSID());
  YorvCopyField(pInfo->Name, sizeof pInfo->Name, s->GetName());
  return TRUE;
}

ITSObject* YorvPGetTSObject(LPCSTR szTSID) {
  Service* s = FindService(szTSID);
  if (s) {
    s->AddRef();
  } else {
    YorvSetLastError(TSEngine::IsLoaded() ? 4 : 1, "", szTSID ? szTSID : "");
  }
  return s;
}

namespace {

std::atomic<int> g_testCAStateDays{0};

// The trade API's test plug-in: a signature is a digest of the signer and the text.
class TestCAPlugin final : public ICAPlugin {
 public:
  HRESULT QueryInterface(const GUID&, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override {
    delete this;
    return 0;
  }
  BOOL Init(LPCSTR) override { return TRUE; }
  BOOL SignWithCallback(LPCSTR, LPCSTR, LPCSTR, ISignSource*, CString*, char**) override { return FALSE; }
  BOOL Invoke(LPCSTR, LPCSTR) override { return FALSE; }
  BOOL SignData(LPCSTR signer, LPCSTR, LPCSTR, LPCSTR text, char** signature) override {
    if (!signer || !*signer || !signature) return FALSE;
    unsigned long long h = 1469598103934665603ULL;
    for (const char* p : {signer, "\n", text ? text : ""})
      for (; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ULL;
    char* copy = static_cast<char*>(std::malloc(17));
    if (!copy) return FALSE;
    std::snprintf(copy, 17, "%016llx", h);
    *signature = copy;
    return TRUE;
  }
  BOOL GetLastError(CString* text, int* code) override {
    if (text) text->Empty();
    if (code) *code = 0;
    return FALSE;
  }
  void ResetStrings() override {}
  BOOL WebCAInfo(WebCAInfoRequest* info) override {
    if (!info) return FALSE;
    if (info->type == 4) {
      g_testCAStateDays = info->value;
      info->value = 1;  // a valid certificate
    }
    return TRUE;
  }
};

}  // namespace

BOOL YorvPGetCAObject(LPCSTR szCLSID, ICAPlugin** ppPlugin) {
  if (!ppPlugin || !szCLSID || !*szCLSID) return FALSE;
  *ppPlugin = nullptr;
  if (std::strcmp(szCLSID, "TestCA") == 0) {
    *ppPlugin = new TestCAPlugin;
    return TRUE;
  }
  static HMODULE module = LoadLibraryA("caholm.dll");
  if (!module) return FALSE;
  auto get = reinterpret_cast<PFN_GetCAPlugin>(reinterpret_cast<void*>(GetProcAddress(module, "GetCAPlugin")));
  return get && get(ppPlugin) == 1 && *ppPlugin;
}

ITSParam* YorvPCreateTSParam() { return new Param; }
ITSResult* YorvPCreateResult() { return new Result; }

BOOL YorvPCreateTSParam(ITSParam** ppParam) {
  if (!ppParam) return FALSE;
  *ppParam = YorvPCreateTSParam();
  return *ppParam != nullptr;
}

BOOL YorvPCreateResult(int nId1, int nId2, LPCSTR szStoreText, ITSResult** ppResult) {
  if (!ppResult) return FALSE;
  *ppResult = nullptr;
  const char* cut = szStoreText ? std::strchr(szStoreText, '\n') : nullptr;
  if (!cut) return FALSE;
  const std::string name(szStoreText, cut);
  ITSResult* result = YorvPCreateResult(name.c_str(), cut + 1);
  if (!result) return FALSE;
  static_cast<Result*>(result)->SetIds(nId1, nId2);
  *ppResult = result;
  return TRUE;
}

ITSResult* YorvPCreateResult(LPCSTR szRequestName, LPCSTR szXml) {
  if (!szRequestName || !*szRequestName || !szXml || !*szXml) return nullptr;
  // A kept document is read as it was when it came; one that no longer reads gives no result.
  pugi::xml_document doc;
  const size_t size = std::strlen(szXml);
  if (!doc.load_buffer(szXml, size, pugi::parse_default, pugi::encoding_utf8) || !doc.child("Result")) return nullptr;
  TSEngineAnswer answer;
  answer.xml.assign(szXml, size);
  auto* result = new Result(szRequestName);
  result->Read(answer);
  return result;
}

BOOL YorvPRequest_Login(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_LOGIN_INFO* pInfo) {
  if (!pInfo) return FALSE;
  std::string loginId = FIELD(*pInfo, LoginID);
  if (loginId.empty()) return FALSE;
  if (!MakeRequest("Login", 1, 10, pObject, ppRequest, {})) return FALSE;
  // The login checks the id and password with the brokerage on the account's status page.
  YorvP_ACCOUNT_INFO a{};
  a.Type = 1;
  std::string branch = FIELD(*pInfo, BranchID);
  YorvCopyField(a.TradeID, sizeof a.TradeID, (branch.empty() ? loginId : branch + "-" + loginId).c_str());
  YorvCopyField(a.UID, sizeof a.UID, loginId.c_str());
  YorvCopyField(a.Password, sizeof a.Password, FIELD(*pInfo, Password).c_str());
  Request* request = static_cast<Request*>(*ppRequest);
  request->AddAccount(&a);
  request->Call().checkPassword = true;
  std::memset(a.Password, 0, sizeof a.Password);
  Service* service = AsService(pObject);
  const bool sessionLogin = pInfo->SessionFlag == 0;
  request->SetHook([a, loginId, request, service, sessionLogin](Result* result) mutable {
    std::map<std::string, std::string> extra;
    YorvP_ACCOUNT_INFO futures{};
    YorvP_ACCOUNT_INFO foreign{};
    std::string quoteRights, quoteKey;
    bool hasDates = false;
    YorvP_TDATE_ANSWER dates;
    if (result->GetResultCode() == 0) {
      // Whether the brokerage wants the password changed before the account trades.
      TSEngineCall state = request->Call();
      state.page = "ePwdState";
      state.rows.clear();
      Result answer;
      answer.Read(TSEngine::Execute(service->Init(), service->MarketFlags(), state));
      a.ChangePwd = answer.GetResultCode() == 0 && answer.GetInfoValue("ChangePwd") == "1" ? 1 : 0;
      // Whether the account trades on credit (margin and short sales).
      a.Credit = answer.GetResultCode() == 0 && answer.GetInfoValue("Credit") == "1" ? 1 : 0;
      // The brokerage's reminder that the password is due for a change soon.
      if (answer.GetResultCode() == 0) YorvCopyField(a.PwdAlert, sizeof a.PwdAlert, answer.GetInfoValue("PwdAlert"));
      // The account's message channel, where the brokerage pushes its orders and fills.
      if (answer.GetResultCode() == 0) {
        YorvCopyField(a.MsgSvr, sizeof a.MsgSvr, answer.GetInfoValue("MsgSvr"));
        a.MsgPort = std::atoi(answer.GetInfoValue("MsgPort"));
        YorvCopyField(a.MsgID, sizeof a.MsgID, answer.GetInfoValue("MsgID"));
        YorvCopyField(a.MsgKey, sizeof a.MsgKey, answer.GetInfoValue("MsgKey"));
        YorvCopyField(a.MsgSvrName, sizeof a.MsgSvrName, answer.GetInfoValue("MsgSvrName"));
      }
      // The trade extra values come with the login's answer or the account state's.
      for (const char* name : {"MultiUID"}) {
        CString value = result->GetInfoValue(name);
        if (value.IsEmpty() && answer.GetResultCode() == 0) value = answer.GetInfoValue(name);
        if (!value.IsEmpty()) extra[name] = static_cast<LPCSTR>(value);
      }
      // The brokerage names the holder's futures and options account of the same id and
      // password, which the login gives as an account of its own.
      const CString fut = answer.GetResultCode() == 0 ? answer.GetInfoValue("FutAccount") : CString();
      if (!fut.IsEmpty()) {
        futures = a;
        futures.Type = 2;
        YorvCopyField(futures.TradeID, sizeof futures.TradeID, fut.GetString());
      }
      // Likewise the holder's Hong Kong account (kind 3), which the Hong Kong views list.
      const CString hk = answer.GetResultCode() == 0 ? answer.GetInfoValue("HKAccount") : CString();
      if (!hk.IsEmpty()) {
        foreign = a;
        foreign.Type = 3;
        YorvCopyField(foreign.TradeID, sizeof foreign.TradeID, hk.GetString());
      }
      // A login that is also the session login brings the holder's quote account.
      if (sessionLogin && answer.GetResultCode() == 0) {
        quoteRights = static_cast<LPCSTR>(answer.GetInfoValue("QuoteExch"));
        quoteKey = static_cast<LPCSTR>(answer.GetInfoValue("QuoteKey"));
      }
      // The login brings the service's trade dates of every session, as its trade-date request
      // (key 0) gives them.
      TSEngineCall dateCall = request->Call();
      dateCall.page.clear();
      dateCall.market = 1;
      dateCall.command = 20;
      dateCall.rows.assign(1, {"0"});
      Result dateAnswer("TDate");
      dateAnswer.Read(TSEngine::Execute(service->Init(), service->MarketFlags(), dateCall));
      hasDates = YorvPResult_TDate(&dateAnswer, &dates) ? true : false;
    }
    std::lock_guard lk(g_loginMu);
    LoginRecord kept;
    kept.account = a;
    kept.uid = loginId;
    kept.extra = std::move(extra);
    kept.futures = futures;
    kept.foreign = foreign;
    kept.quoteRights = std::move(quoteRights);
    kept.quoteKey = std::move(quoteKey);
    kept.hasDates = hasDates;
    kept.dates = std::move(dates);
    g_logins[result] = std::move(kept);
  });
  return TRUE;
}

BOOL YorvPResult_Login(ITSResult* pResult, ITSResultLogin** ppLogin) {
  if (!pResult || !ppLogin || pResult->GetRequestName() != "Login") return FALSE;
  LoginRecord record;
  {
    std::lock_guard lk(g_loginMu);
    auto it = g_logins.find(pResult);
    if (it == g_logins.end()) return FALSE;
    record = it->second;
    g_logins.erase(it);
  }
  auto* login = new LoginAnswer;
  int code = pResult->GetResultCode();
  login->code = code == 0 ? 0 : (code > 0 ? code : 1);
  login->errCode = pResult->GetCodeText();
  login->desc = pResult->GetCodeMessage();
  int t[6];
  if (pResult->GetServerTime(&t[0], &t[1], &t[2], &t[3], &t[4], &t[5])) {
    std::tm tm{};
    tm.tm_year = t[0] - 1900;
    tm.tm_mon = t[1] - 1;
    tm.tm_mday = t[2];
    tm.tm_hour = t[3];
    tm.tm_min = t[4];
    tm.tm_sec = t[5];
    tm.tm_isdst = -1;
    login->serverTime = static_cast<long long>(std::mktime(&tm));
  }
  if (login->code == 0) {
    login->tradeId = record.uid;
    login->accounts.push_back(record.account);
    if (record.futures.Type == 2) login->accounts.push_back(record.futures);
    if (record.foreign.Type == 3) login->accounts.push_back(record.foreign);
    login->extra = record.extra;
    login->hasDates = record.hasDates;
    login->dates = record.dates;
    if (!record.quoteRights.empty()) {
      login->hasQuote = true;
      YorvCopyField(login->quote.ExchRight, sizeof login->quote.ExchRight, record.quoteRights.c_str());
      YorvCopyField(login->quote.Key, sizeof login->quote.Key, record.quoteKey.c_str());
      YorvCopyField(login->quote.UserIDFull, sizeof login->quote.UserIDFull, record.uid.c_str());
    }
  }
  *ppLogin = login;
  return TRUE;
}

BOOL YorvPRequest_ChangePwd(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_CHANGEPWD_INFO* pInfo) {
  if (!pInfo) return FALSE;
  Service* service = AsService(pObject);
  if (!service) return FALSE;
  std::string uid = pInfo->UIDMode == 0 ? std::string(static_cast<LPCSTR>(service->GetLoginUID())) : FIELD(*pInfo, UID);
  std::string fresh = FIELD(*pInfo, NewPassword);
  if (uid.empty() || fresh.empty()) return FALSE;
  std::string branch = FIELD(*pInfo, BranchID);
  std::string tradeId = branch.empty() ? std::string() : branch + "-" + uid;
  if (tradeId.empty()) {
    for (const YorvP_ACCOUNT_INFO& x : service->Accounts())
      if (FIELD(x, UID) == uid) {
        tradeId = FIELD(x, TradeID);
        break;
      }
    if (tradeId.empty()) tradeId = uid;
  }
  // The new password rides in the element both sides' logs mask; the current one is u4.
  if (!MakeRequest("ChangePwd", 6, 5, pObject, ppRequest, {"<CA0>" + fresh + "</CA0>"})) return FALSE;
  YorvP_ACCOUNT_INFO a{};
  a.Type = 1;
  YorvCopyField(a.TradeID, sizeof a.TradeID, tradeId.c_str());
  YorvCopyField(a.UID, sizeof a.UID, uid.c_str());
  YorvCopyField(a.Password, sizeof a.Password, FIELD(*pInfo, Password).c_str());
  Request* request = static_cast<Request*>(*ppRequest);
  request->AddAccount(&a);
  std::memset(a.Password, 0, sizeof a.Password);
  request->Call().checkPassword = true;
  request->Call().page = "eChangePwd";
  request->HideRow();
  request->SetHook([service, tradeId, fresh](Result* result) {
    if (result->GetResultCode() != 0) return;
    for (YorvP_ACCOUNT_INFO x : service->Accounts())
      if (FIELD(x, TradeID) == tradeId) {
        YorvCopyField(x.Password, sizeof x.Password, fresh.c_str());
        x.ChangePwd = 0;
        service->AddAccount(&x);
      }
  });
  return TRUE;
}

BOOL YorvPResult_ChangePwd(ITSResult* pResult, BOOL* pFailed) {
  if (!pResult || !pFailed || pResult->GetRequestName() != "ChangePwd") return FALSE;
  *pFailed = pResult->GetResultCode() != 0 || pResult->GetInfoValue("Code") != "0";
  return TRUE;
}

BOOL YorvPRequest_Logout(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_LOGOUT_INFO* pInfo) {
  if (!pInfo) return FALSE;
  Service* service = AsService(pObject);
  if (!service) return FALSE;
  // The brokerage's pages keep no session: logging out ends the service's pushes and forgets
  // the accounts of that login id; the request itself only reaches the status page.
  std::string loginId = FIELD(*pInfo, LoginID);
  if (!MakeRequest("Logout", 1, 9, pObject, ppRequest, {})) return FALSE;
  std::vector<YorvP_ACCOUNT_INFO> keep;
  for (const YorvP_ACCOUNT_INFO& a : service->Accounts())
    if (loginId.empty() || FIELD(a, UID) != loginId) keep.push_back(a);
  service->ClearAccounts();
  for (const YorvP_ACCOUNT_INFO& a : keep) service->AddAccount(&a);
  return TRUE;
}

BOOL YorvPRequest_MIXQueryData(ITSObject* pObject, ITSRequest** ppRequest, int nQueryId, ITSParam* pParam) {
  if (nQueryId <= 0) return FALSE;
  return MakeRequest("MIXQueryData", 2, nQueryId, pObject, ppRequest, RowOf(pParam));
}

namespace {
// A MIX query by page name under the request name given.
BOOL PageQuery(const char* name, ITSObject* pObject, ITSRequest** ppRequest, LPCSTR szQueryId, ITSParam* pParam,
               BOOL bSecretRow) {
  if (!szQueryId || !*szQueryId) return FALSE;
  for (const char* p = szQueryId; *p; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_' && *p != '-') return FALSE;
  if (!MakeRequest(name, 6, 5, pObject, ppRequest, RowOf(pParam))) return FALSE;
  Request* request = static_cast<Request*>(*ppRequest);
  request->Call().page = szQueryId;
  if (bSecretRow) request->HideRow();
  return TRUE;
}
}  // namespace

BOOL YorvPRequest_MIXQueryData(ITSObject* pObject, ITSRequest** ppRequest, LPCSTR szQueryId, ITSParam* pParam,
                               BOOL bSecretRow) {
  return PageQuery("MIXQueryData", pObject, ppRequest, szQueryId, pParam, bSecretRow);
}

BOOL YorvPRequest_MIXHKQueryData(ITSObject* pObject, ITSRequest** ppRequest, LPCSTR szQueryId, ITSParam* pParam) {
  return PageQuery("MIXHKQueryData", pObject, ppRequest, szQueryId, pParam, FALSE);
}

BOOL YorvPRequest_TFXQueryOrder(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_TFX_QUERY_INFO* pInfo) {
  if (pInfo == nullptr) return FALSE;
  auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
  return MakeRequest("TFXQueryOrder", 4, 50, pObject, ppRequest,
                     {std::to_string(pInfo->Flags), std::to_string(pInfo->TradeType), std::to_string(pInfo->Refresh),
                      text(pInfo->Serial, sizeof pInfo->Serial), text(pInfo->OrderNo, sizeof pInfo->OrderNo),
                      std::to_string(pInfo->Reserved)});
}

BOOL YorvPRequest_QueryOrderDetail(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_QUERY_INFO* pInfo) {
  if (pInfo == nullptr) return FALSE;
  auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
  return MakeRequest("QueryOrderDetail", 2, 54, pObject, ppRequest,
                     {std::to_string(pInfo->TDate), std::to_string(pInfo->TradeType), std::to_string(pInfo->Refresh),
                      text(pInfo->Serial, sizeof pInfo->Serial), text(pInfo->OrderNo, sizeof pInfo->OrderNo)});
}

BOOL YorvPResult_QueryOrderDetail(ITSResult* pResult, CPtrArray* pRecords) {
  return ReadRecords(pResult, "QueryOrderDetail", pRecords);
}

BOOL YorvPRequest_TFXQueryOrderDetail(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_TFX_QUERY_INFO* pInfo) {
  if (pInfo == nullptr) return FALSE;
  auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
  return MakeRequest("TFXQueryOrderDetail", 4, 52, pObject, ppRequest,
                     {std::to_string(pInfo->Flags), std::to_string(pInfo->TradeType), std::to_string(pInfo->Refresh),
                      text(pInfo->Serial, sizeof pInfo->Serial), text(pInfo->OrderNo, sizeof pInfo->OrderNo)});
}

BOOL YorvPResult_TFXQueryOrderDetail(ITSResult* pResult, CPtrArray* pRecords) {
  return ReadRecords(pResult, "TFXQueryOrderDetail", pRecords);
}

BOOL YorvPResult_MIXQueryData(ITSResult* pResult, CPtrArray* pRecords) {
  return ReadRecords(pResult, "MIXQueryData", pRecords);
}

#define YORV_PAIR(name, market, command)                                                    \
  BOOL YorvPRequest_##name(ITSObject* pObject, ITSRequest** ppRequest, ITSParam* pParam) {  \
    return MakeRequest(#name, market, command, pObject, ppRequest, RowOf(pParam));          \
  }                                                                                         \
  BOOL YorvPResult_##name(ITSResult* pResult, CPtrArray* pRecords) {                        \
    return ReadRecords(pResult, #name, pRecords);                                           \
  }
#include "clientlibs/YorvProxy2/YorvPPairs.h"
#undef YORV_PAIR

// ---- typed requests and results ----------------------------------------------------------------

namespace {

template <class Row>
class RowSet final : public ITSRowSet<Row> {
 public:
  explicit RowSet(ITSResult* result) : result_(result) { result_->AddRef(); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  int GetCount() override { return static_cast<int>(rows_.size()); }
  const Row* GetAt(int i) override { return i >= 0 && i < GetCount() ? &rows_[static_cast<size_t>(i)] : nullptr; }
  const YorvP_RECORD* GetSource(int i) override {
    return i >= 0 && i < GetCount() ? sources_[static_cast<size_t>(i)] : nullptr;
  }
  ITSResult* GetResult() override { return result_; }
  void Add(const Row& row, const YorvP_RECORD* source) {
    rows_.push_back(row);
    sources_.push_back(source);
  }

 private:
  ~RowSet() { result_->Release(); }
  std::atomic<ULONG> refs_{1};
  ITSResult* result_;
  std::vector<Row> rows_;
  std::vector<const YorvP_RECORD*> sources_;
};

template <size_t N>
void Put(char (&field)[N], const CString& text) {
  YorvCopyField(field, N, text.GetString());
}
template <size_t N>
std::string TextOf(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}
int IntOf(const YorvP_RECORD& r, int n) { return std::atoi(r.Field(n)); }
double RealOf(const YorvP_RECORD& r, int n) { return std::atof(r.Field(n)); }
// The answers' side numbers (odd buys, even sells) as 1 buy and 2 sell; 0 for none.
int SideOf(const CString& text) {
  if (text == "B") return 1;
  if (text == "S") return 2;
  const int n = std::atoi(text);
  return n >= 1 && n <= 6 ? (n % 2 ? 1 : 2) : 0;
}
// The market code a symbol id carries after its "." ("" without one).
CString MarketOf(const CString& symbol) {
  const int dot = symbol.Find('.');
  return dot < 0 ? CString() : symbol.Mid(dot + 1);
}

// Reads the records of a pair's result into a new set; FALSE for another pair or a failed one.
template <class Row, class Fill>
BOOL ReadSet(ITSResult* result, const char* name, ITSRowSet<Row>** out, Fill fill) {
  if (!out) return FALSE;
  *out = nullptr;
  CPtrArray records;
  if (!ReadRecords(result, name, &records)) return FALSE;
  auto* set = new RowSet<Row>(result);
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const auto* source = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    Row row{};
    fill(*source, row);
    set->Add(row, source);
  }
  *out = set;
  return TRUE;
}

}  // namespace

BOOL YorvPRequest_Caveator(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_CAVEATOR_INFO* pInfo) {
  if (!pInfo) return FALSE;
  // The brokerage's list takes the symbol filter; kind and category are sorted out on the rows.
  return MakeRequest("Caveator", 2, 21, pObject, ppRequest, {TextOf(pInfo->Symbol)});
}

// The Hong Kong pages take no values: the day and the refresh flag are the service's own.
BOOL YorvPRequest_HKQueryHolding(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_QUERY_INFO2* pInfo) {
  return pInfo ? MakeRequest("HKQueryHolding", 5, 7, pObject, ppRequest, {}) : FALSE;
}

BOOL YorvPRequest_HKQueryMatch(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_QUERY_INFO* pInfo) {
  return pInfo ? MakeRequest("HKQueryMatch", 5, 5, pObject, ppRequest, {}) : FALSE;
}

BOOL YorvPRequest_HKQueryMergeOrder(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_QUERY_INFO* pInfo) {
  return pInfo ? MakeRequest("HKQueryMergeOrder", 5, 24, pObject, ppRequest, {}) : FALSE;
}

BOOL YorvPRequest_TFXQueryHisMatch(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_TFX_QUERYHISORDER_INFO* pInfo) {
  if (!pInfo) return FALSE;
  return MakeRequest("TFXQueryHisMatch", 4, 6, pObject, ppRequest,
                     {std::to_string(pInfo->StartDate), std::to_string(pInfo->EndDate), std::to_string(pInfo->Kind)});
}

BOOL YorvPResult_Caveator(ITSResult* pResult, ITSResultCaveator** ppSet) {
  if (!ppSet) return FALSE;
  *ppSet = nullptr;
  CPtrArray none;
  if (!ReadRecords(pResult, "Caveator", &none)) return FALSE;
  // The list comes as the page's rows in the answer's information element.
  pugi::xml_document doc;
  const CString xml = pResult->GetXml();
  auto* set = new RowSet<YorvP_CAVEATOR_REC>(pResult);
  if (doc.load_buffer(xml.GetString(), static_cast<size_t>(xml.GetLength()), pugi::parse_default, pugi::encoding_utf8)) {
    // The page's rows stand in its data element (or in the information element itself).
    const pugi::xml_node info = doc.child("Result").child("Data").child("Info");
    const pugi::xml_node rows = info.child("Data") ? info.child("Data") : info;
    for (pugi::xml_node n = rows.first_child(); n; n = n.next_sibling()) {
      if (std::strcmp(n.name(), "Row") != 0) continue;
      YorvP_CAVEATOR_REC row{};
      row.TDate = n.attribute("TDate").as_int();
      Put(row.StockID, n.attribute("StockID").value());
      Put(row.StockName, n.attribute("StockName").value());
      row.Interval = n.attribute("Interval").as_int();
      row.Count = n.attribute("Count").as_int();
      Put(row.Kind, n.attribute("Kind").value());
      row.Close = n.attribute("Close").as_double();
      row.Days = n.attribute("Days").as_int();
      row.Lots = n.attribute("Lots").as_int();
      Put(row.FromDate, n.attribute("FromDate").value());
      Put(row.ToDate, n.attribute("ToDate").value());
      Put(row.Reason, n.attribute("Reason").value());
      row.Category = n.attribute("Category").as_int();
      row.Code = static_cast<unsigned char>(n.attribute("Code").value()[0]);
      row.Amount = n.attribute("Amount").as_double();
      Put(row.GroupID, n.attribute("GroupID").value());
      set->Add(row, nullptr);
    }
  }
  *ppSet = set;
  return TRUE;
}

// Hong Kong holding: 0 symbol, 2 position, 7 currency, 8 name, 9 trade type, 12 cost,
// 14 previous close.
BOOL YorvPResult_HKQueryHolding(ITSResult* pResult, ITSResultHKHolding** ppSet) {
  return ReadSet(pResult, "HKQueryHolding", ppSet, [](const YorvP_RECORD& r, YorvP_HOLDING& row) {
    row.TT = IntOf(r, 9);
    Put(row.ProdID, r.Field(0));
    row.Qty = IntOf(r, 2);
    Put(row.ProdName, r.Field(8));
    Put(row.Currency, r.Field(7));
    Put(row.Market, MarketOf(r.Field(0)));
    row.Price = RealOf(r, 14);
    row.Cost = RealOf(r, 12);
  });
}

// Hong Kong fill: 0 date, 1 trade type, 2 symbol, 3 side, 4 order type, 5 price, 6 filled,
// 8 order number, 13 order id, 15 currency, 22 account, 26 amount.
BOOL YorvPResult_HKQueryMatch(ITSResult* pResult, ITSResultHKQueryMatch** ppSet) {
  return ReadSet(pResult, "HKQueryMatch", ppSet, [](const YorvP_RECORD& r, YorvP_QUERYMATCH_RECORD_HK& row) {
    row.TDate = IntOf(r, 0);
    row.TT = IntOf(r, 1);
    Put(row.ProdID, r.Field(2));
    row.OT = IntOf(r, 4);
    row.BS = SideOf(r.Field(3));
    row.Price = RealOf(r, 5);
    row.MatchQty = IntOf(r, 6);
    row.Amount = RealOf(r, 26);
    Put(row.OrderNo, r.Field(8));
    Put(row.OID, r.Field(13));
    Put(row.Currency, r.Field(15));
    Put(row.Market, MarketOf(r.Field(2)));
    Put(row.AccDeal, r.Field(22));
  });
}

// Hong Kong day's order: 0 date, 1 trade type, 2 symbol, 3 side, 4 order type, 5 price type,
// 6 price, 7 ordered, 8 order number, 9 filled, 10 reduced, 11 flags, 15 state text, 16 order id,
// 21 currency, 22 state, 25 account.
BOOL YorvPResult_HKQueryOrder(ITSResult* pResult, ITSResultHKQueryOrder** ppSet) {
  return ReadSet(pResult, "HKQueryMergeOrder", ppSet, [](const YorvP_RECORD& r, YorvP_QUERYORDER_RECORD_HK& row) {
    row.TDate = IntOf(r, 0);
    row.TT = IntOf(r, 1);
    Put(row.ProdID, r.Field(2));
    row.BS = SideOf(r.Field(3));
    row.OT = IntOf(r, 4);
    const CString pt = r.Field(5);
    row.PT = pt == "L" ? 0 : pt == "M" ? 4 : pt == "O" ? 24 : std::atoi(pt);
    row.Price = RealOf(r, 6);
    row.Qty = IntOf(r, 7);
    Put(row.OrderNo, r.Field(8));
    row.MatchQty = IntOf(r, 9);
    row.CancelQty = IntOf(r, 10);
    row.Flags = IntOf(r, 11);
    Put(row.StateText, r.Field(15));
    Put(row.OID, r.Field(16));
    Put(row.Currency, r.Field(21));
    row.State = IntOf(r, 22);
    Put(row.Market, MarketOf(r.Field(2)));
    Put(row.AccDeal, r.Field(25));
  });
}

// Past futures fill: 0 date, 1 trade type, 2/3 first leg and its name, 4 side, 5 price,
// 6 quantity, 7-11 the second leg's symbol, name, side, price and quantity, 12 order number,
// 14 fee, 15 tax, 20 open/close code, 25 premium, 26 month, 27 strike.
BOOL YorvPResult_TFXQueryHisMatch(ITSResult* pResult, ITSResultTFXHisMatch** ppSet) {
  return ReadSet(pResult, "TFXQueryHisMatch", ppSet, [](const YorvP_RECORD& r, YorvP_TFX_QUERYHISMATCH_REC& row) {
    row.TDate = IntOf(r, 0);
    row.TT = IntOf(r, 1);
    Put(row.ProdID, r.Field(2));
    Put(row.ProdName, r.Field(3));
    Put(row.Month, r.Field(26));
    Put(row.Strike, r.Field(27));
    // 1 buys; any other code sells.
    auto side = [&](int n) { return std::atoi(r.Field(n)) == 1 || r.Field(n) == "B" ? 1 : 2; };
    row.BS = side(4);
    row.Price = RealOf(r, 5);
    row.Qty = IntOf(r, 6);
    Put(row.ProdID2, r.Field(7));
    Put(row.ProdName2, r.Field(8));
    row.BS2 = side(9);
    row.Price2 = RealOf(r, 10);
    row.Qty2 = IntOf(r, 11);
    Put(row.OrderNo, r.Field(12));
    row.Fee = RealOf(r, 14);
    row.Tax = RealOf(r, 15);
    row.Offset = IntOf(r, 20);
    row.Premium = RealOf(r, 25);
  });
}

BOOL YorvPRequest_TDate(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_TDATE_Param* pParam) {
  if (!pParam) return FALSE;
  return MakeRequest("TDate", 1, 20, pObject, ppRequest, {std::to_string(pParam->nKey)});
}

BOOL YorvPResult_TDate(ITSResult* pResult, YorvP_TDATE_ANSWER* pAnswer) {
  CPtrArray records;
  if (!pAnswer || !ReadRecords(pResult, "TDate", &records)) return FALSE;
  *pAnswer = YorvP_TDATE_ANSWER();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s) && y >= 1970) {
    std::tm t{};
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
    pAnswer->serverTime = static_cast<long long>(timegm(&t));
  }
  auto num = [](const YorvP_RECORD* r, int f) { return std::atoi(r->Field(f)); };
  auto copy = [](char* to, size_t size, const CString& text) {
    std::strncpy(to, text, size - 1);
    to[size - 1] = 0;
  };
  for (int i = 0; i < records.GetSize(); ++i) {
    const auto* r = static_cast<const YorvP_RECORD*>(records[i]);
    const CString kind = r->Field(0);
    if (kind == "T") {
      YorvP_TDATE t;
      t.date = num(r, 2), t.curFlag = num(r, 3), t.timeNext = std::atoll(r->Field(4));
      t.dateNext = num(r, 5), t.nextFlag = num(r, 6), t.dateLast = num(r, 7);
      t.type = num(r, 8), t.type2 = num(r, 9), t.subKey = num(r, 10);
      copy(t.ids, sizeof t.ids, r->Field(11));
      t.reqKey = num(r, 12);
      pAnswer->dates.emplace_back(num(r, 1), t);
    } else if (kind == "A") {
      YorvP_ACCTDATE a;
      a.date = num(r, 2), a.timeNext = std::atoll(r->Field(4)), a.reqKey = num(r, 12);
      copy(a.subTTs, sizeof a.subTTs, r->Field(14));
      a.session = num(r, 15);
      pAnswer->accDates.emplace_back(num(r, 13), a);
    }
  }
  return TRUE;
}

namespace {

// The day's orders narrowed to one order number (the second value of the row), run to its end.
BOOL GetOneOrder(ITSObject* object, const YorvP_ACCOUNT_INFO* account, const char* name, int market, int command,
                 std::vector<std::string> row, ITSResult** out, int timeoutSeconds) {
  if (!out) return FALSE;
  *out = nullptr;
  // The order is named by its number (the second value) or by its key (the third).
  if (!account || row.size() < 2 || (row[1].empty() && (row.size() < 3 || row[2].empty()))) return FALSE;
  ITSRequest* request = nullptr;
  if (!MakeRequest(name, market, command, object, &request, std::move(row)) || !request) return FALSE;
  BOOL ok = FALSE;
  CRequestTracker tracker;
  if (request->AddAccount(account) >= 0 && tracker.Init(nullptr, 1) && request->Call(tracker.GetNotify()) >= 0) {
    int status = 0;
    if (tracker.Wait(request, timeoutSeconds, &status) && status == REQUEST_COMPLETED) {
      ITSResult* result = nullptr;
      if (request->GetResult(&result) && result) {
        if (result->GetResultCode() == 0 || result->GetResultCode() == 100) {
          *out = result;
          ok = TRUE;
        } else {
          result->Release();
        }
      }
    } else {
      request->Cancel();
    }
  }
  request->Release();
  return ok;
}

std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

BOOL YorvPGet_QueryOrderMatch2(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                               const YorvP_QUERYORDERNO_INFO* pInfo, ITSResult** ppResult, int nTimeoutSeconds) {
  if (!pInfo) return FALSE;
  // Every order, not only the working ones, so that a filled or cancelled one is told too.
  return GetOneOrder(pObject, pAccount, "QueryAll", 2, 3, {"0", Bounded(pInfo->OrderNo, sizeof pInfo->OrderNo)},
                     ppResult, nTimeoutSeconds);
}

BOOL YorvPGet_QueryOrderMatch(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount, const YorvP_QUERYOID_INFO* pInfo,
                              ITSResult** ppResult, int nTimeoutSeconds) {
  if (!pInfo) return FALSE;
  return GetOneOrder(pObject, pAccount, "QueryAll", 2, 3, {"0", "", Bounded(pInfo->OrderKey, sizeof pInfo->OrderKey)},
                     ppResult, nTimeoutSeconds);
}

BOOL YorvPGet_TFXQueryOrderMatch2(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                                  const YorvP_TFX_QUERYORDERNO_INFO* pInfo, ITSResult** ppResult,
                                  int nTimeoutSeconds) {
  if (!pInfo) return FALSE;
  return GetOneOrder(pObject, pAccount, "TFXQueryAll", 4, 3, {"", Bounded(pInfo->OrderNo, sizeof pInfo->OrderNo)},
                     ppResult, nTimeoutSeconds);
}

BOOL YorvPGet_TFXQueryOrderMatch(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                                 const YorvP_TFX_QUERYOID_INFO* pInfo, ITSResult** ppResult, int nTimeoutSeconds) {
  if (!pInfo) return FALSE;
  // The futures page drops the row's first value; the order number stays empty, the key follows.
  return GetOneOrder(pObject, pAccount, "TFXQueryAll", 4, 3, {"", "", Bounded(pInfo->OrderKey, sizeof pInfo->OrderKey)},
                     ppResult, nTimeoutSeconds);
}

const YorvPPair* YorvPPairTable(int* pCount) {
  if (pCount) *pCount = static_cast<int>(sizeof kPairs / sizeof kPairs[0]);
  return kPairs;
}

BOOL YorvPRequestByName(LPCSTR szName, ITSObject* pObject, ITSRequest** ppRequest, ITSParam* pParam) {
  if (!szName) return FALSE;
  for (const YorvPPair& p : kPairs)
    if (std::strcmp(p.name, szName) == 0) return MakeRequest(p.name, p.market, p.command, pObject, ppRequest, RowOf(pParam));
  return FALSE;
}

int YorvTestCAStateDays() { return g_testCAStateDays.load(); }
