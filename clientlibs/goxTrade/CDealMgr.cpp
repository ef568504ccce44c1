/*
 * Implements the process-wide deal manager and the functions that start, publish and stop it. The
 * active service id, report listeners, hedge rights, lot sizes and volume units share one mutex,
 * which is released before listeners or the trade API are called. Requests to a service run
 * synchronously through HandleRequest, and hedge rights are kept per service and account until
 * they are dropped. The trade centre and the account manager sit in file-level pointers outside
 * that mutex.
 */
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"

#include <atomic>
#include <cstring>
#include <memory>

#include <pugixml.hpp>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CTradeCenter.h"
#include "clientlibs/goxUtil/CRequestTracker.h"

namespace {
// This mutex puts starts and stops in sequence. g_owner holds the manager's lifetime, while g_mgr
// is the copy that readers load without a lock.
std::mutex g_startMu;
std::unique_ptr<CDealMgr> g_owner;
std::atomic<CDealMgr*> g_mgr{nullptr};
}  // namespace

CString CDealMgr::GetActServiceTSID() {
  std::lock_guard<std::mutex> lock(mu_);
  return activeTSID_;
}

void CDealMgr::SetActServiceTSID(const CString& tsid) {
  std::lock_guard<std::mutex> lock(mu_);
  activeTSID_ = tsid;
}

// A null or empty id means the active service. A result that is not null has to be released by the
// caller, as the methods below do.
ITSObject* CDealMgr::GetTSObject(LPCSTR tsid) {
  CString id = tsid && *tsid ? CString(tsid) : GetActServiceTSID();
  if (id.IsEmpty()) return nullptr;
  return YorvPGetTSObject(id);
}

int CDealMgr::BuildRequestAccInfo(ITSObject* pObject, YorvP_ACCOUNT_INFO* pAccount, LPCSTR accountId,
                                  LPCSTR accountKey, char kind) {
  if (!pObject || !pAccount || !accountId || !*accountId) return 0;
  // The record is reset before the search, so an unknown account or a differing key leaves it
  // zeroed with Type -1 instead of showing an earlier account.
  std::memset(pAccount, 0, sizeof *pAccount);
  pAccount->Type = -1;
  YorvP_ACCOUNT_INFO found{};
  if (!pObject->FindAccount(accountId, &found)) return 0;
  // The second text is the account's trade key, as the account records and the orders carry it.
  if (accountKey && *accountKey && std::strncmp(found.TradeKey, accountKey, sizeof found.TradeKey) != 0) return 0;
  *pAccount = found;
  (void)kind;
  return 1;
}

int CDealMgr::AddActReportListener(ActReportListener fn) {
  if (!fn) return 0;
  std::lock_guard<std::mutex> lock(mu_);
  reportListeners_.emplace_back(++nextListener_, std::move(fn));
  // The lock is still held, so the number returned is the one just given to this listener.
  return nextListener_;
}

void CDealMgr::RemoveActReportListener(int id) {
  std::lock_guard<std::mutex> lock(mu_);
  std::erase_if(reportListeners_, [id](const auto& l) { return l.first == id; });
}

namespace {
// The trade centre's window belongs to the UI thread, which also ends it; a deal manager may end
// on another thread, so the centre is not one of its members.
std::unique_ptr<CTradeCenter> g_tradeCenter;
}  // namespace

// Creates the centre on first use. There is no lock here, so calls have to stay on the UI thread;
// HasTradeCenter asks without creating one.
CTradeCenter* CDealMgr::GetTradeCenter() {
  if (!g_tradeCenter) g_tradeCenter = std::make_unique<CTradeCenter>();
  return g_tradeCenter.get();
}

BOOL CDealMgr::HasTradeCenter() { return g_tradeCenter != nullptr; }

void CDealMgr::ReleaseTradeCenter() { g_tradeCenter.reset(); }

void CDealMgr::ActReportNotify(const COrder* order) {
  if (!order) return;
  // Listeners run from a copy with the mutex free, so they may add or remove listeners themselves.
  // One that is removed meanwhile can still receive this report.
  decltype(reportListeners_) listeners;
  {
    std::lock_guard<std::mutex> lock(mu_);
    listeners = reportListeners_;
  }
  for (const auto& [id, fn] : listeners) fn(*order);
}

// Sends the request and blocks until it completes or the time runs out. The caller keeps the
// request in either case and still has to release it.
BOOL CDealMgr::HandleRequest(ITSRequest* pRequest, ITSResult** ppResult, int nTimeoutSeconds) {
  if (!pRequest || !ppResult) return FALSE;
  *ppResult = nullptr;
  CRequestTracker tracker;
  if (!tracker.Init(nullptr, 1)) return FALSE;
  if (pRequest->Call(tracker.GetNotify()) < 0) return FALSE;
  TrackRequest(pRequest);
  int status = 0;
  // Both parts are needed: the wait can end in time with a status other than completed, and that
  // also counts as failure.
  const BOOL done = tracker.Wait(pRequest, nTimeoutSeconds, &status) && status == REQUEST_COMPLETED;
  UntrackRequest(pRequest);
  if (!done) {
    pRequest->Cancel();
    return FALSE;
  }
  return pRequest->GetResult(ppResult);
}

int CDealMgr::CanHedge(const CString& prodId, const CString& accountId, int) {
  if (prodId.IsEmpty() || accountId.IsEmpty()) return 0;
  // Has to run before the mutex is taken, because LoadHedgeRights locks the same one and it is not
  // recursive.
  LoadHedgeRights(accountId);
  const std::string key = std::string(GetActServiceTSID().GetString()) + "|" + accountId.GetString();
  std::lock_guard<std::mutex> lock(mu_);
  auto it = hedgeRights_.find(key);
  if (it == hedgeRights_.end()) return 0;
  auto right = it->second.find(prodId.GetString());
  return right == it->second.end() ? 0 : right->second;
}

void CDealMgr::LoadHedgeRights(const CString& accountId) {
  if (accountId.IsEmpty()) return;
  const CString tsid = GetActServiceTSID();
  const std::string key = std::string(tsid.GetString()) + "|" + accountId.GetString();
  {
    // The lock covers only this check, since the request below may wait up to 15 seconds. Two
    // threads may therefore both ask, and the later answer is the one kept.
    std::lock_guard<std::mutex> lock(mu_);
    if (hedgeRights_.count(key) != 0) return;
  }
  // Asked once; an answer that does not come keeps an empty list (nothing may be day-traded)
  // until the list is dropped.
  std::map<std::string, int> rights;
  ITSObject* ts = GetTSObject(tsid);
  YorvP_ACCOUNT_INFO account{};
  ITSParam* param = ts != nullptr ? YorvPCreateTSParam() : nullptr;
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  // The steps depend on each other from left to right. The first that fails skips the rest and
  // leaves rights empty.
  if (param != nullptr && BuildRequestAccInfo(ts, &account, accountId, nullptr, '5') &&
      YorvPRequest_MIXQueryData(ts, &request, "eDayTrade", param) && request != nullptr && request->AddAccount(&account) >= 0 &&
      HandleRequest(request, &result, 15) && result != nullptr && result->GetResultCode() == 0) {
    pugi::xml_document doc;
    if (doc.load_string(CString(result->GetXml()).GetString()))
      for (pugi::xpath_node row : doc.select_nodes("//Info/Data/Row")) {
        // Only 1 and 2 are stored. A missing attribute reads as 0 and is left out, which CanHedge
        // answers with 0 anyway.
        const int right = row.node().attribute("Right").as_int(0);
        if (right == 1 || right == 2) rights[row.node().attribute("StockID").as_string()] = right;
      }
  }
  std::memset(&account, 0, sizeof account);  // the record holds the password
  // No path above returns once these objects may exist, so each one that was obtained is released
  // here.
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  if (param != nullptr) param->Release();
  if (ts != nullptr) ts->Release();
  std::lock_guard<std::mutex> lock(mu_);
  hedgeRights_[key] = std::move(rights);
}

void CDealMgr::ForgetHedgeRights(const CString& accountId) {
  std::lock_guard<std::mutex> lock(mu_);
  if (accountId.IsEmpty()) {
    hedgeRights_.clear();
    return;
  }
  // The separator keeps the match to whole account ids: "|123" drops "BRK|123" but not "BRK|9123".
  // The account is dropped under every service.
  const std::string suffix = std::string("|") + accountId.GetString();
  std::erase_if(hedgeRights_, [&](const auto& e) { return e.first.ends_with(suffix); });
}

void CDealMgr::UpdateAccount(LPCSTR tsid, int /*nState*/) {
  // Gone or back, the accounts' kept lists may be another login's: they are asked for anew.
  const CString service = tsid != nullptr && *tsid != 0 ? CString(tsid) : GetActServiceTSID();
  // The separator does the same for the service: "BRK|" does not match the keys of "BRK2".
  const std::string prefix = std::string(service.GetString()) + "|";
  std::lock_guard<std::mutex> lock(mu_);
  std::erase_if(hedgeRights_, [&](const auto& e) { return e.first.starts_with(prefix); });
}

void CDealMgr::LoadSetting(LPCSTR /*folder*/) {
  safe_.Load();
  price_.Load();
}

BOOL CDealMgr::XferErrorCode(int code, CString& text) {
  // -1: the trade API had no readable answer of the service.
  if (code != -1) return FALSE;
  // The text is written for -1 only; with any other code the caller's text stays as it was.
  text = "Trade service did not answer";
  return TRUE;
}

BOOL CDealMgr::InvokeCaWeb(LPCSTR, LPCSTR, int) { return FALSE; }

BOOL CDealMgr::IsTradeSimType(int type) {
  std::lock_guard<std::mutex> lock(mu_);
  // A negative simType_ means that no type is set, so asking for -1 does not match it.
  return simType_ >= 0 && simType_ == type ? TRUE : FALSE;
}

void CDealMgr::SetTradeSimType(int type) {
  std::lock_guard<std::mutex> lock(mu_);
  simType_ = type;
}

int CDealMgr::GetProdLotSize(const CString& prodId) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = lotSizes_.find(prodId.GetString());
  return it == lotSizes_.end() ? 0 : it->second;
}

void CDealMgr::SetProdLotSize(const CString& prodId, int lotSize) {
  std::lock_guard<std::mutex> lock(mu_);
  lotSizes_[prodId.GetString()] = lotSize;
}

int CDealMgr::CLotSizeIF::GetLotSize(const char* symbol, void*) {
  constexpr int kLibraryLot = 1000;
  if (symbol == nullptr || *symbol == '\0') return kLibraryLot;
  // The lot set on the manager comes first, then the symbol table, then 1000. A stored lot of 0 or
  // less counts as unknown.
  if (const int lot = owner_->GetProdLotSize(symbol); lot > 0) return lot;
  int lot = 0;
  if (CSymbolTableMgr().LookUpSymbolGetInt(SF_LOTSIZE, symbol, "", &lot) && lot > 0) return lot;
  return kLibraryLot;
}

// Units are kept per pair of deal type and trade type, and 0 means none was set.
int CDealMgr::GetVolUnit(int dealType, int tradeType) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = volUnits_.find({dealType, tradeType});
  return it == volUnits_.end() ? 0 : it->second;
}

void CDealMgr::SetVolUnit(int dealType, int tradeType, int unit) {
  std::lock_guard<std::mutex> lock(mu_);
  volUnits_[{dealType, tradeType}] = unit;
}

DWORD CDealMgr::GetAccountSupportTrade(LPCSTR tsid) {
  constexpr DWORD kStockKinds = 0x01 | 0x20 | 0x80, kFuturesKinds = 0x02 | 0x04 | 0x08, kForeignKinds = 0x10;
  ITSObject* ts = GetTSObject(tsid);
  if (ts == nullptr) return 0;
  DWORD bits = 0;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->GetAccount(i, &a)) {
      // Bits of all accounts are joined: one account of type 1 and one of type 3 give 0xA1 | 0x10
      // = 0xB1. Other types add nothing.
      if (a.Type == 1 || a.Type == 4) bits |= kStockKinds;
      else if (a.Type == 2) bits |= kFuturesKinds;
      else if (a.Type == 3) bits |= kForeignKinds;
    }
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  ts->Release();
  return bits;
}

DWORD CDealMgr::GetSupportTrade(LPCSTR tsid) {
  // The object is fetched only to learn whether the service exists, so it is released at once.
  ITSObject* ts = GetTSObject(tsid);
  if (ts == nullptr) return 0;
  ts->Release();
  // The id is settled once, so both halves of the answer concern the same service even if the
  // active one changes meanwhile. A file value of 0x01 with an account of type 2 gives 0x0F.
  const CString id = tsid != nullptr && *tsid != '\0' ? CString(tsid) : GetActServiceTSID();
  // A service's file may name fewer kinds than its accounts trade; what they trade it offers.
  return static_cast<DWORD>(YorvGetTSServiceType(id)) | GetAccountSupportTrade(id);
}

namespace {
// Not owned: nothing here deletes it, so whoever set it must set nullptr before that object ends.
IAccountMgr* g_accountMgr = nullptr;
}  // namespace

void CDealMgr::SetAccMgrIF(IAccountMgr* pMgr) { g_accountMgr = pMgr; }

IAccountMgr* CDealMgr::GetAccMgrIF() { return g_accountMgr; }

CTradeColor CDealMgr::oColor;
BOOL CDealMgr::bShowReQueryMsg = FALSE;

// The acquire load pairs with the release store in DealMgrStart, so a reader that sees the pointer
// also sees the loaded settings. The pointer is good until the manager is stopped or started
// again.
CDealMgr* DealMgr() { return g_mgr.load(std::memory_order_acquire); }

CDealMgr* DealMgrStart() {
  std::lock_guard<std::mutex> lock(g_startMu);
  g_mgr.store(nullptr, std::memory_order_release);
  // The new manager is built before the assignment destroys the old one, so their addresses
  // differ. GetBrokerServiceInfo depends on this to notice a restart without a stop.
  g_owner = std::make_unique<CDealMgr>();
  g_owner->GetTradeSafeSetting()->Load();
  g_owner->GetTradeSetting()->Load();
  g_mgr.store(g_owner.get(), std::memory_order_release);
  return g_owner.get();
}

void DealMgrStop() {
  std::lock_guard<std::mutex> lock(g_startMu);
  // The pointer is withdrawn first, so that no new caller finds the manager while the cache is
  // emptied and the object destroyed.
  g_mgr.store(nullptr, std::memory_order_release);
  ResetBrokerServiceInfo();
  g_owner.reset();
}
