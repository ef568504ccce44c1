/*
 * Keeps the session's connection state in one static ConnState and turns the program's calls into
 * channel requests on the source held by CHalpCore. There is no lock, so the calls belong on one
 * thread. A source has to be set before either channel is connected, and HalpSetAuth has to give a
 * key before the RT channel is. Each channel remembers the source it was opened on and counts as
 * connected only while that is still the core's source. The clock functions ask the source's
 * market clock first and fall back on the offset taken from the login time.
 */
#include "clientlibs/HalpProxy/HalpConnect.h"

#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpRecords.h"

namespace {

// dbSource and rtSource are not owned and may outlive their object, so they are compared with the
// core's current source before they are called through.
struct ConnState {
  std::string key, exchAuth, newsAuth, appAuth;
  std::string exchList, rtExchList;  // the login's exchange-rights lists
  std::string dbAddress;
  bool db = false, rt = false;
  IQuoteDataSource* dbSource = nullptr;  // the source each channel was connected to
  IQuoteDataSource* rtSource = nullptr;
  int dataMode = 0;
  std::map<int, int> pullFreq;
  std::set<int> exchanges;
  int echo = 0, noDelay = 0;
  std::string monitor;
  bool hasServerTime = false;
  long long serverOffset = 0;  // server seconds minus local seconds
  int serverPart = 0;
};

ConnState& C() {
  static ConnState s;
  return s;
}

// True for a field that is neither empty nor without its terminating NUL; an unterminated one
// would be read past its end when used as a string.
bool Filled(const char* field, size_t size) { return field[0] != '\0' && std::memchr(field, '\0', size) != nullptr; }

// A market clock reading as a calendar date and time of day; a time past midnight (86400 and
// beyond) belongs to the next calendar day.
bool MarketClock(int* date, int* hhmmss) {
  if (!CHalpCore::Get().Source()) return false;
  int32_t d = 0, sec = 0;
  CHalpCore::Get().Clock(&d, &sec);
  if (d <= 0 || sec < 0) return false;
  std::tm tm{};
  tm.tm_year = d / 10000 - 1900;
  tm.tm_mon = d / 100 % 100 - 1;
  // mktime carries the extra day over the month's end: date 20240630 with 90000 seconds becomes 31
  // June, thus 20240701, and the remaining 3600 seconds read 10000 (01:00:00). Noon as the hour
  // keeps a daylight-saving shift from moving the date.
  tm.tm_mday = d % 100 + sec / 86400;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  if (std::mktime(&tm) == static_cast<std::time_t>(-1)) return false;
  sec %= 86400;
  *date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
  *hhmmss = sec / 3600 * 10000 + sec / 60 % 60 * 100 + sec % 60;
  return true;
}

bool LoginClock(int* date, int* hhmmss) {
  if (!C().hasServerTime) return false;
  std::time_t t = static_cast<std::time_t>(static_cast<long long>(std::time(nullptr)) + C().serverOffset);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return false;
  *date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
  *hhmmss = tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
  return true;
}

// Neither clock writes its outputs when it fails, so the callers' starting values (date 0, time
// -1) stand when both do.
bool ServerClock(int* date, int* hhmmss) { return MarketClock(date, hhmmss) || LoginClock(date, hhmmss); }

}  // namespace

// HalpFini's share: the channels, the key and the server clock are forgotten.
void HalpConnectReset() { C() = ConnState(); }

BOOL HalpSetAuth(LPCSTR szKey, LPCSTR szExchAuth, LPCSTR szNewsAuth, LPCSTR szAppAuth) {
  // Checked before anything is stored, so a missing text leaves the earlier rights whole.
  if (!szKey || !szExchAuth || !szNewsAuth || !szAppAuth) return FALSE;
  ConnState& c = C();
  c.key = szKey;
  c.exchAuth = szExchAuth;
  c.newsAuth = szNewsAuth;
  c.appAuth = szAppAuth;
  return TRUE;
}

BOOL HalpSetExch(LPCSTR szList) {
  if (!szList) return FALSE;
  C().exchList = szList;
  return TRUE;
}

BOOL HalpRTSetExch(LPCSTR szList) {
  if (!szList) return FALSE;
  C().rtExchList = szList;
  return TRUE;
}

// The pointer belongs to the kept string and holds until the list is set again or the state is
// reset.
LPCSTR HalpGetExchRights() { return C().exchList.c_str(); }
LPCSTR HalpRTGetExchRights() { return C().rtExchList.c_str(); }

BOOL HalpSetQuoteServer(IQuoteDataSource* pServer) {
  CHalpCore& core = CHalpCore::Get();
  // A different source, or the same one set as a plain market before, closes the core down first;
  // setting the same quote server again goes straight to Attach.
  if (!core.ServerMode() || core.Source() != pServer) {
    core.Fini();
    core.SetServerMode(pServer != nullptr);
  }
  return core.Attach(pServer);
}

BOOL HalpDBConnect(LPCSTR szAddress) {
  IQuoteDataSource* src = CHalpCore::Get().Source();
  if (!szAddress || !*szAddress || !src) return FALSE;
  // The state is written only after the channel opened, so a refusal leaves it as it was.
  if (src->OpenChannel(QUOTE_CHANNEL_DB, szAddress, 0, 0, C().key) != QUOTE_LINK_OK) return FALSE;
  C().dbAddress = szAddress;
  C().db = true;
  C().dbSource = src;
  return TRUE;
}

BOOL HalpDBDisconnect() {
  // A source that was replaced is not called any more; its channel is only forgotten.
  if (C().db && C().dbSource && C().dbSource == CHalpCore::Get().Source()) C().dbSource->CloseChannel(QUOTE_CHANNEL_DB);
  C().db = false;
  C().dbSource = nullptr;
  return TRUE;
}

BOOL HalpRTConnect(const ConnectionInfo* pInfo) {
  IQuoteDataSource* src = CHalpCore::Get().Source();
  if (!pInfo || !src || C().key.empty()) return FALSE;
  // Only the push host must have text; the other three may be empty but must be terminated.
  if (!Filled(pInfo->szPushHost, sizeof pInfo->szPushHost) ||
      !std::memchr(pInfo->szPullAddr, '\0', sizeof pInfo->szPullAddr) ||
      !std::memchr(pInfo->szAppVersion, '\0', sizeof pInfo->szAppVersion) ||
      !std::memchr(pInfo->szExtra, '\0', sizeof pInfo->szExtra))
    return FALSE;
  if (pInfo->nPort < 1 || pInfo->nPort > 65535 || pInfo->nDataMode < 0 || pInfo->nDataMode > 3) return FALSE;
  CHalpCore& core = CHalpCore::Get();
  if (C().rt && C().rtSource == src) {
    src->CloseChannel(QUOTE_CHANNEL_RT);
    core.SetFeed(false);
  }
  // Recorded before the server answers and kept even when the answer is an error, which is why
  // HalpIsRTConnected also asks whether the feed is open.
  C().rt = true;
  C().rtSource = src;
  C().dataMode = pInfo->nDataMode;
  int status = src->OpenChannel(QUOTE_CHANNEL_RT, pInfo->szPushHost, pInfo->nPort, pInfo->nDataMode, C().key);
  bool alive = status == QUOTE_LINK_ALIVE || status == QUOTE_LINK_ALIVE_PULL || status == QUOTE_LINK_ALIVE_STREAM;
  if (status == QUOTE_LINK_CONNECTING && core.ServerMode()) {
    // The windows hear of the channel when the server says it is up (or lost); until then
    // nothing flows, as on a link still connecting.
    core.AwaitFeed();
    return TRUE;
  }
  if (alive && core.ServerMode()) core.SetFeed(true);
  // Queued rather than sent, so the windows hear it from the message loop once this call has
  // returned.
  core.QueueStatus(status, nullptr);
  return TRUE;
}

BOOL HalpRTDisconnect() {
  CHalpCore& core = CHalpCore::Get();
  // The feed closes first: a push the server sends while it closes the channel is dropped.
  if (core.ServerMode()) core.SetFeed(false);
  if (C().rt && C().rtSource && C().rtSource == core.Source()) C().rtSource->CloseChannel(QUOTE_CHANNEL_RT);
  C().rt = false;
  C().rtSource = nullptr;
  return TRUE;
}

// Goes by the mode asked for in HalpRTConnect, where 2 is HTTP pulling.
int HalpRTGetPullState() { return HalpIsRTConnected() && C().dataMode == 2 ? 1 : 0; }

BOOL HalpGetFrameSummary(int* pFrames, int* pNotices, int* pStatuses, time_t* pLastFrame) {
  long long last = 0;
  CHalpCore::Get().FrameSummary(pFrames, pNotices, pStatuses, &last);
  if (pLastFrame) *pLastFrame = static_cast<time_t>(last);
  return TRUE;
}

BOOL HalpRTSetEcho(int nEcho) {
  C().echo = nEcho;
  return TRUE;
}

BOOL HalpRTSetNoDelay(int nNoDelay) {
  C().noDelay = nNoDelay;
  return TRUE;
}

BOOL HalpRTSetMonitorSymbol(LPCSTR szSymbol) {
  C().monitor = szSymbol ? szSymbol : "";
  return TRUE;
}

// The ids form a set: adding one twice returns TRUE both times, and a single removal takes it out.
BOOL HalpAddExchange(int nExchID) {
  if (nExchID <= 0 || nExchID > 32767) return FALSE;
  C().exchanges.insert(nExchID);
  return TRUE;
}

BOOL HalpRemoveExchange(int nExchID) { return C().exchanges.erase(nExchID) ? TRUE : FALSE; }

BOOL HalpIsExchangeAdded(int nExchID) { return C().exchanges.count(nExchID) ? TRUE : FALSE; }

BOOL HalpSetPullFreq(int nExchID, int nFreq) {
  if (nExchID <= 0 || nFreq < 0) return FALSE;
  C().pullFreq[nExchID] = nFreq;
  return TRUE;
}

// Negative frequencies are refused when set, so -1 cannot be mistaken for a kept value; 0 can be
// one.
int HalpGetPullFreq(int nExchID) {
  auto it = C().pullFreq.find(nExchID);
  return it == C().pullFreq.end() ? -1 : it->second;
}

BOOL HalpIsDBConnected() { return C().db && C().dbSource && C().dbSource == CHalpCore::Get().Source(); }

BOOL HalpIsRTConnected() {
  return C().rt && C().rtSource && C().rtSource == CHalpCore::Get().Source() && CHalpCore::Get().FeedOpen();
}

BOOL HalpSetServerTime(long long nServerTime, int nPart) {
  // Only the pair -1, -1 forgets the clock; -1 with another part falls through and is refused
  // below.
  if (nServerTime == -1 && nPart == -1) {
    C().hasServerTime = false;
    C().serverOffset = 0;
    C().serverPart = 0;
    return TRUE;
  }
  if (nServerTime <= 0) return FALSE;
  // With a server time of 1000 and a local time of 940 the offset is 60, so when the local clock
  // reads 1000 LoginClock works with 1060.
  C().serverOffset = nServerTime - static_cast<long long>(std::time(nullptr));
  C().serverPart = nPart;
  C().hasServerTime = true;
  return TRUE;
}

BOOL HalpServerClockTm(std::time_t t, std::tm* out) {
  if (!out) return FALSE;
  int date = 0, hhmmss = -1;
  if (ServerClock(&date, &hhmmss)) {
    std::tm server{};
    server.tm_year = date / 10000 - 1900;
    server.tm_mon = date / 100 % 100 - 1;
    server.tm_mday = date % 100;
    server.tm_hour = hhmmss / 10000;
    server.tm_min = hhmmss / 100 % 100;
    server.tm_sec = hhmmss % 100;
    server.tm_isdst = -1;
    const std::time_t serverNow = std::mktime(&server);
    if (serverNow != static_cast<std::time_t>(-1)) {
      if (t == 0) return localtime_r(&serverNow, out) ? TRUE : FALSE;
      // Server at 10:00:00 and machine at 14:00:00 give a gap of -14400 seconds, so a moment the
      // machine calls 13:00:00 is shown as 09:00:00.
      t += serverNow - std::time(nullptr);
    }
  }
  if (t == 0) t = std::time(nullptr);
  return localtime_r(&t, out) ? TRUE : FALSE;
}

int HalpGetServerDate() {
  int date = 0, time = -1;
  return ServerClock(&date, &time) ? date : 0;
}

int HalpGetServerTime() {
  int date = 0, time = -1;
  return ServerClock(&date, &time) ? time : -1;
}

namespace {

struct TimerEvent {
  HALPTIMEREVENTPROC proc = nullptr;
  UINT_PTR id = 0;
};

TimerEvent& Timer() {
  static TimerEvent t;
  return t;
}

void CALLBACK OnClockTimer(HWND, UINT, UINT_PTR, DWORD) {
  int date = 0, time = -1;
  // The callback is copied first, so it may remove or replace itself while it runs. A tick without
  // a known clock is passed over.
  if (HALPTIMEREVENTPROC p = Timer().proc; p && ServerClock(&date, &time))
    p(static_cast<WPARAM>(date), static_cast<LPARAM>(time));
}

}  // namespace

BOOL HalpAddTimerEvent(HALPTIMEREVENTPROC pfn) {
  if (!pfn) return FALSE;
  Timer().proc = pfn;
  // With no window the system picks the timer id, which is kept for KillTimer. A second
  // registration only swaps the callback; after a failed SetTimer the id is still 0 and the next
  // call tries again.
  if (Timer().id == 0) Timer().id = SetTimer(nullptr, 0, 1000, OnClockTimer);
  return Timer().id != 0;
}

BOOL HalpRemoveTimerEvent() {
  TimerEvent& t = Timer();
  if (!t.proc) return FALSE;
  if (t.id) KillTimer(nullptr, t.id);
  t = TimerEvent();
  return TRUE;
}
