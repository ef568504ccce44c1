#include "clientlibs/YorvProxy2/TSEngine.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "clientlibs/TSBoundary/ITSObject.h"
#include "clientlibs/TSBoundary/TSRecord.h"
#include "clientlibs/YorvProxy2/YorvLotSize.h"
#include "platform/win32/modules.h"

namespace {

std::mutex g_mu;
HMODULE g_module = nullptr;
ITSObject* g_ts = nullptr;
std::string g_lastInit;
bool g_initOk = false;

// The library holds this one provider from its load on; it asks whatever interface the trade API
// was handed last. Swapping the interface never waits for a call in progress (the library's
// calls run under g_mu, some for seconds).
std::atomic<IYorvLotSize*> g_lotSize{nullptr};

class LotSizeProvider final : public ITSLotSizeProvider {
 public:
  int GetLotSize(const char* symbol, void* context) override {
    constexpr int kLibraryLot = 1000;  // the library's own lot without a provider
    IYorvLotSize* lots = g_lotSize.load(std::memory_order_acquire);
    return lots ? lots->GetLotSize(symbol, context) : kLibraryLot;
  }
};
LotSizeProvider g_lotSizeProvider;

// Who may call the library next: a user's request goes before the pushes' reads, which wait while
// one is waiting or running, so an order or a pane's query waits for at most the one read in
// progress and never for the reads queued behind it.
std::mutex g_gateMu;
std::condition_variable g_gateCv;
bool g_busy = false;
int g_usersWaiting = 0;
int g_backgroundWaiting = 0;

// The records a call's pages appended, freed through their base's virtual destructor: their
// classes are the library's own.
struct RecordList {
  CPtrArray list;
  RecordList() = default;
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;
  ~RecordList() {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<TSRecord*>(list.GetAt(i));
  }
};

class Turn {
 public:
  explicit Turn(bool background) {
    std::unique_lock lk(g_gateMu);
    int& waiting = background ? g_backgroundWaiting : g_usersWaiting;
    ++waiting;
    g_gateCv.wait(lk, [background] { return !g_busy && (!background || g_usersWaiting == 0); });
    --waiting;
    g_busy = true;
  }
  ~Turn() {
    {
      std::lock_guard lk(g_gateMu);
      g_busy = false;
    }
    g_gateCv.notify_all();
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;
};

}  // namespace

bool TSEngine::Load() {
  std::lock_guard lk(g_mu);
  if (g_ts) return true;
  if (!g_module) g_module = LoadLibraryA("tsholm.dll");
  if (!g_module) return false;
  auto get = reinterpret_cast<PFN_GetTSObject>(reinterpret_cast<void*>(GetProcAddress(g_module, "GetTSObject")));
  ITSObject* ts = nullptr;
  if (!get || get(&ts) != 1 || !ts) return false;
  ts->SetLotSizeProvider(&g_lotSizeProvider);
  g_ts = ts;
  return true;
}

bool TSEngine::IsLoaded() {
  std::lock_guard lk(g_mu);
  return g_ts != nullptr;
}

TSEngineAnswer TSEngine::Execute(const std::string& initXml, int marketFlags, const TSEngineCall& call,
                                 bool background) {
  TSEngineAnswer answer;
  Turn turn(background);
  std::lock_guard lk(g_mu);
  if (!g_ts) {
    answer.errCode = "Y001";
    answer.desc = "trade-service library not loaded";
    return answer;
  }
  std::string init = initXml;
  if (call.checkPassword) {
    // Level 1 sends the password with the request; the service's own level stays for the rest.
    size_t at = init.rfind("</TSInitData>");
    if (at != std::string::npos) init.insert(at, "<StockPwdLevel>1</StockPwdLevel>");
  }
  if (init != g_lastInit || !g_initOk) {
    g_initOk = g_ts->Init(init.c_str()) == 1;
    g_lastInit = init;
  }
  g_ts->SetMarketFlags(marketFlags);
  std::vector<TSAccount> accounts(call.accounts.size());
  CPtrArray accountList;
  for (size_t i = 0; i < call.accounts.size(); ++i) {
    const TSEngineAccount& a = call.accounts[i];
    accounts[i].id = a.id.c_str();
    accounts[i].u0 = a.u0.c_str();
    accounts[i].u1 = a.u1.c_str();
    accounts[i].u3 = a.u3.c_str();
    accounts[i].password = a.password.c_str();
    accounts[i].u6 = a.u6.c_str();
    accounts[i].kind = a.kind;
    accountList.Add(&accounts[i]);
  }
  TSCASign ca;
  ca.CA1 = call.ca[0].c_str();
  ca.CA2 = call.ca[1].c_str();
  ca.CA5 = call.ca[2].c_str();
  ca.CA0 = call.ca[3].c_str();
  ca.CA3 = call.ca[4].c_str();
  std::vector<CStringArray> rows(call.rows.size());
  CPtrArray rowList;
  for (size_t i = 0; i < call.rows.size(); ++i) {
    for (const std::string& v : call.rows[i]) rows[i].Add(v.c_str());
    rowList.Add(&rows[i]);
  }
  CString result;
  TSStatusBlock status;
  // The pages build their typed records (an order's lots turned into shares among them) only into
  // a record list the caller gives; the answer reaches the trade API as its XML, so the records
  // are the call's own and go with it. The key map points into the list and owns nothing.
  RecordList records;
  CMapStringToPtr keys;
  status.RecordList = &records.list;
  status.KeyMap = &keys;
  CPtrArray* rowArg = rows.empty() ? nullptr : &rowList;
  if (call.page.empty())
    answer.ok = g_ts->ExecutePage(call.market, call.command, &accountList, &ca, rowArg, nullptr, &result, &status);
  else
    answer.ok = g_ts->ExecutePage2(6, 5, call.page.c_str(), &accountList, rowArg, nullptr, &result, &status);
  answer.xml = static_cast<LPCSTR>(result);
  answer.code = static_cast<LPCSTR>(status.Code);
  answer.errCode = static_cast<LPCSTR>(status.ErrCode);
  answer.desc = static_cast<LPCSTR>(status.Desc);
  answer.serverTime = static_cast<LPCSTR>(status.ServerTime);
  return answer;
}

void TSEngine::SetLotSize(IYorvLotSize* lots) { g_lotSize.store(lots, std::memory_order_release); }

int TSEngine::LotSize(const char* symbol, void* context) { return g_lotSizeProvider.GetLotSize(symbol, context); }

int TSEngine::Waiting(bool background) {
  std::lock_guard lk(g_gateMu);
  return background ? g_backgroundWaiting : g_usersWaiting;
}
