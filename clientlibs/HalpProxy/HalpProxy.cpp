/*
 * Puts a flat C-style interface over the single CHalpCore object, which holds the source, windows,
 * quotes and symbols. Most calls pass straight through; the list calls turn the core's results
 * into arrays allocated with new[] that the caller owns, after first clearing the outputs so that
 * a failure leaves NULL and 0. Quote snapshots are written into the caller's own buffer instead.
 * Big-trade alerts keep their own callback list here, fed by one message-event callback registered
 * with the core.
 */
#include "clientlibs/HalpProxy/HalpProxy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpCallBackData.h"

namespace {

// Splits at commas, trims blanks and tabs and drops empty entries: " 2330.TW, ,2317.TW" gives two
// ids. NULL gives none.
std::vector<std::string> SplitIds(LPCSTR csv) {
  std::vector<std::string> ids;
  if (!csv) return ids;
  std::string cur;
  for (const char* p = csv;; p++) {
    // The closing NUL is handled like a comma, so the last id is stored before the loop ends.
    if (*p == ',' || *p == 0) {
      size_t b = cur.find_first_not_of(" \t"), e = cur.find_last_not_of(" \t");
      if (b != std::string::npos) ids.push_back(cur.substr(b, e - b + 1));
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
  return ids;
}

}  // namespace

// When the core is in server mode, that mode is ended first: Fini runs while the flag is still
// set, and the flag is cleared before the new source is attached.
BOOL HalpSetDataSource(IQuoteDataSource* pSource) {
  CHalpCore& core = CHalpCore::Get();
  if (core.ServerMode()) {
    core.Fini();
    core.SetServerMode(false);
  }
  return core.Attach(pSource);
}

IQuoteDataSource* HalpGetDataSource() { return CHalpCore::Get().Source(); }

void HalpConnectReset();  // HalpConnect.cpp

void HalpEndStartUp();  // HalpInit.cpp

// Goes further than HalpSFini, which only removes the windows: the core, the connection state and
// the start-up state are all reset.
void HalpFini() {
  CHalpCore::Get().Reset();
  HalpConnectReset();
  HalpEndStartUp();
}

BOOL HalpSInit(HWND hWnd, int, LPCSTR, LPCSTR, int) { return CHalpCore::Get().AddWindow(hWnd); }

BOOL HalpSFini() {
  CHalpCore::Get().RemoveWindows();
  return TRUE;
}

// Either output may be NULL. When pRecord is given it needs room for HALP_NOTIFY_SIZE bytes,
// whatever the kind of notification.
BOOL HalpGetNotify(LPARAM hNotify, void* pRecord, int* pKind) {
  const HalpNotifyPacket* p = CHalpCore::Get().PacketOf(hNotify);
  if (!p || p->magic != HalpNotifyPacket::kMagic) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (pRecord) std::memcpy(pRecord, p->rec.data, HALP_NOTIFY_SIZE);
  if (pKind) *pKind = p->kind;
  return TRUE;
}

int HalpAddQuote(LPCSTR szSymbols, int, int) { return CHalpCore::Get().AddQuote(szSymbols); }

BOOL HalpUpdateQuote(int hQuote, LPCSTR szSymbols, int, int) { return CHalpCore::Get().UpdateQuote(hQuote, szSymbols); }

BOOL HalpRemoveQuote(int hQuote, int, int) { return CHalpCore::Get().RemoveQuote(hQuote); }

// Finding nothing counts as failure, so a TRUE result has at least one record.
BOOL HalpFindSymbol(LPCSTR szText, SymbolInfo** ppRecords, int* pCount, int, int, int nLimit) {
  if (ppRecords) *ppRecords = nullptr;
  if (pCount) *pCount = 0;
  if (!szText || !ppRecords || !pCount) return FALSE;
  std::vector<HalpSymbolPtr> hits = CHalpCore::Get().Search(szText, nLimit);
  if (hits.empty()) return FALSE;
  SymbolInfo* recs = new SymbolInfo[hits.size()];
  for (size_t i = 0; i < hits.size(); i++) hits[i]->FillSymbolInfo(recs[i]);
  *ppRecords = recs;
  *pCount = static_cast<int>(hits.size());
  return TRUE;
}

BOOL HalpGetBaseAttrs(LPCSTR szSymbols, HalpBaseAttr** ppRecords, int* pCount, int) {
  if (ppRecords) *ppRecords = nullptr;
  if (pCount) *pCount = 0;
  if (!ppRecords || !pCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HalpSymbolPtr> found;
  // Unknown ids are skipped and repeated ones are kept, so the records need not line up with the
  // ids asked for; a caller has to match them by content.
  for (const std::string& id : SplitIds(szSymbols))
    if (HalpSymbolPtr s = CHalpCore::Get().Find(id)) found.push_back(s);
  if (found.empty()) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  HalpBaseAttr* recs = new HalpBaseAttr[found.size()];
  for (size_t i = 0; i < found.size(); i++) found[i]->FillBaseAttr(recs[i]);
  *ppRecords = recs;
  *pCount = static_cast<int>(found.size());
  return TRUE;
}

BOOL HalpGetExch(HalpExchInfo** ppList, int* pCount, int) {
  if (ppList) *ppList = nullptr;
  if (pCount) *pCount = 0;
  if (!ppList || !pCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<QuoteExchangeInfo> ex = CHalpCore::Get().Exchanges();
  if (ex.empty()) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  HalpExchInfo* list = new HalpExchInfo[ex.size()];
  // Zeroing first is what terminates the texts: strncpy below copies at most one byte less than
  // the field, and a longer name is cut.
  std::memset(list, 0, sizeof(HalpExchInfo) * ex.size());
  for (size_t i = 0; i < ex.size(); i++) {
    list[i].nExchID = ex[i].id;
    std::strncpy(list[i].szCode, ex[i].code.c_str(), sizeof(list[i].szCode) - 1);
    std::strncpy(list[i].szName, ex[i].name.c_str(), sizeof(list[i].szName) - 1);
    list[i].nAvailable = ex[i].available;
  }
  *ppList = list;
  *pCount = static_cast<int>(ex.size());
  return TRUE;
}

// The buffer holds nCount blocks in a row, each a symbol field, a HalpQuoteAttr and nDataLength
// bytes that receive the snapshot. A failure at one block ends the call, but blocks before it are
// already filled.
BOOL HalpGetQuote(void* pBuffer, int nSize, int nCount, LPCSTR) {
  CHalpCore& core = CHalpCore::Get();
  if (!pBuffer || nSize < 0 || nCount < 0 || !core.Source()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BYTE* p = static_cast<BYTE*>(pBuffer);
  BYTE* end = p + nSize;
  const int head = HALP_QUOTE_SYMBOL_SIZE + static_cast<int>(sizeof(HalpQuoteAttr));
  for (int i = 0; i < nCount; i++) {
    if (end - p < head) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    HalpQuoteAttr attr;
    // Copied out because a block can start at an address not aligned for the structure.
    std::memcpy(&attr, p + HALP_QUOTE_SYMBOL_SIZE, sizeof(attr));
    // Compares against the bytes that remain instead of adding to p, so a huge length cannot push
    // the sum past the end.
    if (attr.nDataLength < 0 || end - p - head < attr.nDataLength) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    // The symbol field may be full and have no NUL, so it is taken by size, then cut at the first
    // NUL and stripped of trailing blanks.
    std::string id(reinterpret_cast<const char*>(p), HALP_QUOTE_SYMBOL_SIZE);
    id = id.substr(0, id.find('\0'));
    size_t last = id.find_last_not_of(' ');
    id = last == std::string::npos ? std::string() : id.substr(0, last + 1);
    HalpSymbolPtr sym = core.Find(id);
    if (!sym || attr.nDataLength < static_cast<int>(sizeof(QuoteSnapshot))) {
      SetLastError(sym ? ERROR_INSUFFICIENT_BUFFER : ERROR_NOT_FOUND);
      return FALSE;
    }
    QuoteSnapshot snap;
    if (!core.Source()->GetSnapshot(sym->index, snap)) {
      SetLastError(ERROR_NOT_FOUND);
      return FALSE;
    }
    std::memcpy(p + head, &snap, sizeof(snap));
    // Steps by the length the caller declared, not by the snapshot's size, so a larger data area
    // keeps its extra bytes and the next block is still found.
    p += head + attr.nDataLength;
  }
  return TRUE;
}

BOOL HalpAddMsgEvent(HALPMSGEVENTPROC pfn) { return CHalpCore::Get().AddMsgEvent(pfn); }

BOOL HalpRemoveMsgEvent(HALPMSGEVENTPROC pfn) { return CHalpCore::Get().RemoveMsgEvent(pfn); }

namespace {

// The big-trade alert callbacks, over one message-event callback of their own while any is
// registered. The lock is held while they run, so a removal waits for a running dispatch.
struct AlertTSProcs {
  std::mutex registration;  // one registration at a time; never taken by a dispatch
  std::mutex mutex;
  std::vector<HALPALERTTSPROC> procs;
};

AlertTSProcs& AlertProcs() {
  static AlertTSProcs procs;
  return procs;
}

// Returns 1 only for an event it handled. The callbacks run in the order added and get a pointer
// to a local copy, valid only during the call. They must not add or remove an alert callback
// themselves, because this thread holds the list lock and std::mutex is not recursive.
int DispatchAlertTS(int nEvent, const void* pData, int nLength) {
  if (nEvent != 3 || pData == nullptr || nLength != static_cast<int>(sizeof(HalpAlertTSRecord))) return 0;
  HalpAlertTSRecord record;
  std::memcpy(&record, pData, sizeof record);
  AlertTSProcs& all = AlertProcs();
  std::lock_guard<std::mutex> lk(all.mutex);
  for (HALPALERTTSPROC pfn : all.procs) pfn(&record);
  return 1;
}

}  // namespace

BOOL HalpAddAlertTSEvent(HALPALERTTSPROC pfn) {
  if (!pfn) return FALSE;
  AlertTSProcs& all = AlertProcs();
  // Held to the end, so the list and the core's registration change together. Otherwise a removal
  // of the last callback could unregister the dispatcher just after another thread had added a new
  // one.
  std::lock_guard<std::mutex> reg(all.registration);
  {
    // This lock ends with the block, so the core is not called while holding a lock that a
    // dispatch needs.
    std::lock_guard<std::mutex> lk(all.mutex);
    if (std::find(all.procs.begin(), all.procs.end(), pfn) != all.procs.end()) return FALSE;
    all.procs.push_back(pfn);
  }
  // Registered again each time: HalpFini forgets the message-event callbacks.
  HalpAddMsgEvent(DispatchAlertTS);
  return TRUE;
}

BOOL HalpRemoveAlertTSEvent(HALPALERTTSPROC pfn) {
  AlertTSProcs& all = AlertProcs();
  std::lock_guard<std::mutex> reg(all.registration);
  bool last = false;
  {
    std::lock_guard<std::mutex> lk(all.mutex);
    auto it = std::find(all.procs.begin(), all.procs.end(), pfn);
    if (it == all.procs.end()) return FALSE;
    all.procs.erase(it);
    last = all.procs.empty();
  }
  // The dispatcher stays registered while other callbacks remain.
  if (last) HalpRemoveMsgEvent(DispatchAlertTS);
  return TRUE;
}

// The subscriptions ride on the call-back data's counted ids (service 2), which already follow a
// change of source; the records come back as message event 3.
static_assert(sizeof(QuoteTSAlert) == sizeof(HalpAlertTSRecord) &&
              offsetof(QuoteTSAlert, reference) == offsetof(HalpAlertTSRecord, nReference) &&
              offsetof(QuoteTSAlert, time) == offsetof(HalpAlertTSRecord, nTime));
// DispatchAlertTS tests for the literal 3, so a change of the constant has to stop the build here.
static_assert(QUOTE_EVENT_TSALERT == 3);

BOOL HalpAddAlertTS(LPCSTR szSymbols) { return HalpAddCallBackData(QUOTE_CALLBACK_TSALERT, szSymbols); }

BOOL HalpRemoveAlertTS(LPCSTR szSymbols) { return HalpRemoveCallBackData(QUOTE_CALLBACK_TSALERT, szSymbols); }

BOOL HalpAddMsgDataNotify(int nValue, int) {
  CHalpCore::Get().QueueMsgData(nValue);
  return TRUE;
}

// The core's handle 0 means the back-fill did not start. With a NULL pHandle it still runs, but
// the caller has no handle for HalpBackProcAbort.
BOOL HalpBackProcAllItems(LPCSTR szSymbols, int* pHandle) {
  if (pHandle) *pHandle = 0;
  int h = CHalpCore::Get().StartBackFill(szSymbols);
  if (!h) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (pHandle) *pHandle = h;
  return TRUE;
}

BOOL HalpBackProcAbort(int hBackProc) { return CHalpCore::Get().AbortBackFill(hBackProc); }
