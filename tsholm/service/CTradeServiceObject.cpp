/*
 * Carries brokerage commands from the caller to the page handlers and the result back. Init reads
 * the settings and creates the transport, without which the page and API calls return 0. A page
 * call picks servers, password level and time-outs by market and command, has the handlers
 * compose, sends the requests, then lets the handlers read the answers into one writer that is
 * serialised as the reply. The API calls split that path: one builds the bytes for the caller to
 * send, the other decodes what came back. Process-wide tables remember proven accounts and
 * repeated log lines.
 */
#include "tsholm/service/CTradeServiceObject.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/win32/pathmap.h"
#include "tsholm/net/CFormParamList.h"
#include "tsholm/net/CTextBuffer.h"
#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/LogMask.h"
#include "tsholm/net/RequestTokens.h"
#include "tsholm/net/TSExchange.h"
#include "tsholm/net/TSLog.h"
#include "tsholm/net/TSStrings.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/net/TextUtils.h"
#include "tsholm/service/TSConfigTexts.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

// Whether a command of a market runs on the multi-order time-outs.
bool IsMultiTrade(int market, int command) {
  // Command numbers are counted per market: 12 is a multi-order command in market 2 but not in
  // market 4, where 11 is one.
  return (market == 2 && (command == 10 || command == 12)) || (market == 4 && (command == 10 || command == 11)) ||
         (market == 6 && (command == 1 || command == 2));
}

// Market 6 commands 3, 4 and 6 of the block path belong to the foreign servers.
bool UsesForeignServers(int market, int command, bool block) {
  // Market 5 is foreign on either path, while market 6 command 3 sent without a block stays with
  // the stock servers.
  return market == 5 || (block && market == 6 && (command == 3 || command == 4 || command == 6));
}

// Returns 1 only when the whole text fits with its zero: a text of 5 characters needs a buffer of
// 6, and with 5 the call gives 0. A null buffer or a length of 0 or less is refused before
// anything is written.
int CopyText(const char* text, char* buffer, int bufferLength) {
  if (!buffer || bufferLength <= 0) return 0;
  size_t n = std::strlen(text);
  // The caller's buffer is never overrun: a buffer too small for the text and its zero gets
  // an empty text and the call fails.
  if (n + 1 > static_cast<size_t>(bufferLength)) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, text, n + 1);
  return 1;
}

// The member keeps its earlier value when the key is not found, so defaults survive a partial
// settings text. The found flag lets Init fall back to another setting instead.
void ReadTextKey(const MSXML2::IXMLDOMNode& root, const char* key, std::string* member, bool* found = nullptr) {
  std::string path = std::string("/TSInitData/") + key;
  std::string value;
  bool ok = SelectText(root, path.c_str(), &value);
  if (ok) *member = value;
  if (found) *found = ok;
}

// Unlike the text variant, this hands the member straight to SelectInt, so what a failed read
// leaves in it is up to that function.
void ReadIntKey(const MSXML2::IXMLDOMNode& root, const char* key, int* member, bool* found = nullptr) {
  std::string path = std::string("/TSInitData/") + key;
  bool ok = SelectInt(root, path.c_str(), member);
  if (found) *found = ok;
}

std::string LogFolder() {
  // What is the program folder on Windows is the per-user data root here; the logs live in its
  // "Log" folder, as they lived beside the library's folder.
  return WinPathFromPosix(GetDataRoot()) + "\\Log";
}

}  // namespace

// Reset times, trade stamps and the connection check all take the time from this one callable, so
// replacing it moves them together.
CTradeServiceObject::CTradeServiceObject() : now_([] { return std::time(nullptr); }) {}

CTradeServiceObject::~CTradeServiceObject() = default;

CTradeServiceObject& CTradeServiceObject::Instance() {
  static CTradeServiceObject object;
  return object;
}

// Afterwards page and API calls return 0 until Init runs again, and pointers obtained from
// GetConfigText are no longer valid. The settings that Init read stay in their members.
int CTradeServiceObject::Release() {
  transport_.reset();
  for (int i = 0; i < 3; ++i) {
    configTexts_[i].clear();
    configLoaded_[i] = false;
  }
  return 1;
}

int CTradeServiceObject::GetBrokerName(char* buffer, int bufferLength) {
  if (!buffer) return 0;
  // Emptiness marks the text as not loaded yet, so an empty resource is looked up again on each
  // call.
  if (resourceText2001_.empty()) resourceText2001_ = TSLoadString(IDS_TS_BROKERNAME);
  return CopyText(resourceText2001_.c_str(), buffer, bufferLength);
}

int CTradeServiceObject::GetBrokerCode(char* buffer, int bufferLength) {
  if (!buffer) return 0;
  return CopyText(TSLoadString(IDS_TS_BROKERCODE), buffer, bufferLength);
}

// Turns the two hhmm settings into the next moment each clock time comes round, in local time.
// With a setting of 830, a call at 08:00 gives 08:30 today, and one at 09:00 gives 08:30 tomorrow.
void CTradeServiceObject::ComputeResetTimes() {
  time_t now = now_();
  auto next = [now](int hhmm) {
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = hhmm / 100;
    tm.tm_min = hhmm % 100;
    tm.tm_sec = 0;
    // With -1, mktime works out whether daylight saving holds at the new hour instead of keeping
    // the flag of the current moment.
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    // A time equal to now is not moved on, so IsResetTimeDue reports it at once.
    if (t < now) t += 86400;
    return t;
  };
  nextStockReset_ = next(StockResetTime);
  nextFutureReset_ = next(FutureResetTime);
}

// Returns 0 for a null, empty or unparsable text and when the key file cannot be made ready. These
// checks come before the other settings are read, so a refused call changes nothing but KeyFile
// and leaves an existing transport in place.
int CTradeServiceObject::Init(const char* initXml) {
  MSXML2::IXMLDOMElement root;
  if (!initXml || !*initXml || !LoadXmlText(initXml, &root)) return 0;

  // The key material is a setting, never built in: without it nothing can be enciphered, so
  // the library is not ready.
  ReadTextKey(root, "KeyFile", &KeyFile);
  std::string keyPath = KeyFile.empty() ? std::string() : PosixPathFromWin(KeyFile.c_str());
  if (!CTradeServiceApp::Get().EnsureCryptoReady(keyPath)) return 0;

  ReadTextKey(root, "StockServer", &StockServer);
  ReadTextKey(root, "HKStockServer", &HKStockServer);
  ReadIntKey(root, "StockTradeCheckPeriod", &StockTradeCheckPeriod);
  ReadIntKey(root, "HKStockTradeCheckPeriod", &HKStockTradeCheckPeriod);
  ReadIntKey(root, "StockPwdLevel", &StockPwdLevel);
  ReadIntKey(root, "FuturePwdLevel", &FuturePwdLevel);
  ReadIntKey(root, "HKPwdLevel", &HKPwdLevel);
  ReadIntKey(root, "Encrypt", &Encrypt);
  ReadTextKey(root, "EncryptMethod", &EncryptMethod);
  ReadIntKey(root, "LogLevel", &LogLevel);
  ReadIntKey(root, "SocketOrder", &SocketOrder);
  ReadIntKey(root, "SocketEncrypt", &SocketEncrypt);
  ReadIntKey(root, "StockOrderExpireTime", &StockOrderExpireTime);
  ReadIntKey(root, "FutureOrderExpireTime", &FutureOrderExpireTime);
  ReadIntKey(root, "StockResetTime", &StockResetTime);
  ReadIntKey(root, "FutureResetTime", &FutureResetTime);
  // Must follow the two reads above, because it works from the members they set.
  ComputeResetTimes();
  ReadIntKey(root, "VornEncrypt", &VornEncrypt);
  ReadTextKey(root, "VornEncryptMethod", &VornEncryptMethod);
  // From here a missing trade setting takes the value of its general counterpart, so the general
  // one has to be read first. StockServerForTrade, for example, can only fall back correctly
  // because StockServer was read above.
  bool found = false;
  ReadTextKey(root, "StockServerForTrade", &StockServerForTrade, &found);
  if (!found) StockServerForTrade = StockServer;
  ReadTextKey(root, "HKStockServerForTrade", &HKStockServerForTrade, &found);
  if (!found) HKStockServerForTrade = HKStockServer;
  ReadTextKey(root, "StockServerSim", &StockServerSim);
  ReadTextKey(root, "StockServerSimForTrade", &StockServerSimForTrade, &found);
  if (!found) StockServerSimForTrade = StockServerSim;
  ReadIntKey(root, "SocketTimeout", &SocketTimeout);
  ReadIntKey(root, "HttpTimeout", &HttpTimeout);
  ReadIntKey(root, "TradeSocketTimeout", &TradeSocketTimeout, &found);
  if (!found) TradeSocketTimeout = SocketTimeout;
  ReadIntKey(root, "TradeHttpTimeout", &TradeHttpTimeout, &found);
  if (!found) TradeHttpTimeout = HttpTimeout;
  // The multi-order time-outs fall back to the general ones, not to the trade ones: SocketTimeout
  // 20 and TradeSocketTimeout 5 without a multi-order value give 20.
  ReadIntKey(root, "MultiTradeSocketTimeout", &MultiTradeSocketTimeout, &found);
  if (!found) MultiTradeSocketTimeout = SocketTimeout;
  ReadIntKey(root, "MultiTradeHttpTimeout", &MultiTradeHttpTimeout, &found);
  if (!found) MultiTradeHttpTimeout = HttpTimeout;

  // Limits of one answer: its size in bytes (also after inflating) and the seconds the whole
  // exchange may take; 0 or absent keeps the defaults.
  int maxAnswer = 0, deadline = 0;
  ReadIntKey(root, "MaxAnswerSize", &maxAnswer);
  ReadIntKey(root, "AnswerDeadline", &deadline);

  // A repeated Init replaces the transport, and nothing here passes the earlier client strings on,
  // so SetClientStrings has to be called again.
  transport_ = std::make_unique<CTradeServiceTransport>(Encrypt, SocketEncrypt, EncryptMethod);
  // A size of 0 or less goes as 0 and a deadline of 0 or less as -1. The seconds are capped at one
  // day before they become milliseconds, which keeps the product within an int: 90000 becomes
  // 86400 and then 86400000.
  transport_->SetLimits(maxAnswer > 0 ? static_cast<size_t>(maxAnswer) : 0,
                        deadline > 0 ? (deadline > 86400 ? 86400 : deadline) * 1000 : -1);
  TSLogOpen(LogFolder(), TSLoadString(IDS_TS_BROKERNAME));
  TSLogWrite(TSLOG_GOX, TSLOG_INFO, "ZIVAD Init OK Enc=%d EncMethod=%s", Encrypt, EncryptMethod.c_str());
  return 1;
}

int CTradeServiceObject::SetClientStrings(const char* proxyServer, const char* proxyBypass, const char* text3,
                                          const char* text4) {
  // The strings go to the transport, which exists only after a successful Init. Null texts are
  // passed on as empty ones.
  if (!transport_) return 0;
  transport_->SetClientStrings(proxyServer ? proxyServer : "", proxyBypass ? proxyBypass : "", text3 ? text3 : "",
                               text4 ? text4 : "");
  return 1;
}

// The leading :: selects the free function; without it the method would call itself endlessly.
void CTradeServiceObject::SetClockOffset(int seconds) { ::SetClockOffset(seconds); }

// Replaces all three values together, a null text becoming empty. Handlers get them in
// PrepareHandler, so a change counts for pages prepared after it.
void CTradeServiceObject::SetCAInfo(const CStringArray* caList1, const CStringArray* caList2, const char* caText) {
  caList1_ = TSTextsOf(caList1);
  caList2_ = TSTextsOf(caList2);
  caText_ = caText ? caText : "";
}

CString CTradeServiceObject::GetVornEncryptMethod() { return TSCString(VornEncryptMethod); }

CString CTradeServiceObject::GetResourceTextA() {
  if (resourceText2002_.empty()) resourceText2002_ = TSLoadString(IDS_TS_TEXT_A);
  return TSCString(resourceText2002_);
}

CString CTradeServiceObject::GetResourceTextB() {
  if (resourceText2003_.empty()) resourceText2003_ = TSLoadString(IDS_TS_TEXT_B);
  return TSCString(resourceText2003_);
}

// Fills the slots that GetConfigText serves: kind 0 from id 3001, kind 1 from 3000 and kind 2 from
// 3002, so the array's order is part of the interface. An id without text leaves its slot
// unloaded, and the call still returns 1.
int CTradeServiceObject::LoadConfigTexts() {
  static const int kIds[3] = {3001, 3000, 3002};
  for (int i = 0; i < 3; ++i) {
    configTexts_[i].clear();
    configLoaded_[i] = false;
    std::string_view text = TSConfigText(kIds[i]);
    if (text.empty()) continue;
    configTexts_[i].assign(text.begin(), text.end());
    // A string view guarantees no terminating zero, but GetConfigText hands this buffer out as a C
    // string.
    configTexts_[i].push_back('\0');
    configLoaded_[i] = true;
  }
  return 1;
}

// The pointer leads into the object's own buffer and lasts until the next LoadConfigTexts or
// Release. A kind outside 0 to 2 or a slot that was not loaded gives null.
const char* CTradeServiceObject::GetConfigText(int kind) {
  if (kind < 0 || kind > 2 || !configLoaded_[kind]) return nullptr;
  return configTexts_[kind].data();
}

HBITMAP CTradeServiceObject::LoadBannerBitmap() {
  // Loaded without LR_SHARED, so the caller owns the bitmap and frees it with DeleteObject.
  return static_cast<HBITMAP>(LoadImageA(nullptr, MAKEINTRESOURCEA(2500), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
}

// Chooses the slot of lastTrade_. Markets 2 and 4 trade through the same server and share slot 0,
// market 5 has slot 1, and -1 marks a market without a trade stamp, such as market 6.
int CTradeServiceObject::GroupOf(int market) {
  if (market == 2 || market == 4) return 0;
  if (market == 5) return 1;
  return -1;
}

void CTradeServiceObject::StampTradeTime(int market) {
  int group = GroupOf(market);
  if (group < 0) return;
  // Guards lastTrade_ against the connection check, which may run on another thread.
  std::lock_guard<std::mutex> guard(stampLock_);
  lastTrade_[group] = now_();
}

// Asking consumes the answer: a 1 also moves the reset on by 86400 seconds. Markets other than 2
// and 4 have no reset time and get 0.
int CTradeServiceObject::IsResetTimeDue(int market) {
  time_t* next = market == 2 ? &nextStockReset_ : market == 4 ? &nextFutureReset_ : nullptr;
  if (!next) return 0;
  if (*next > now_()) return 0;
  *next += 86400;
  return 1;
}

// Requests check.aspx from the trade server when the group's last trade lies more than the period
// back. With a period of 60 and a last trade at 1000, a call at 1060 does nothing and one at 1061
// sends. A period of 0 or less turns the check off.
void CTradeServiceObject::CheckTradeConnection(int market) {
  std::string server;
  int period, group;
  if (market == 5) {
    server = HKStockServerForTrade;
    period = HKStockTradeCheckPeriod;
    group = 1;
  } else {
    server = simulation_ ? StockServerSimForTrade : StockServerForTrade;
    period = StockTradeCheckPeriod;
    group = GroupOf(market);
  }
  if (period <= 0 || group < 0) return;
  time_t now = now_();
  {
    // The lock covers only the comparison and is released before the exchange; held longer, it
    // would make StampTradeTime wait for the network.
    std::lock_guard<std::mutex> guard(stampLock_);
    if (!(lastTrade_[group] + period < now)) return;
  }
  std::string url = server + "/check.aspx";
  bool ok = false;
  if (transport_) {
    TSExchange exchange;
    exchange.url = url;
    exchange.timeout = 120;
    exchange.encrypt = false;
    ok = transport_->Exchange(exchange) != FALSE;
  }
  if (!ok) TSLogWrite(TSLOG_TS, TSLOG_ERROR, "CheckTradeConnection Fail Cmd=[%d] Url=[%s]", market, url.c_str());
  // Stamped after a failure too, so a server that does not answer is asked again only once another
  // period has passed, not at the next call.
  std::lock_guard<std::mutex> guard(stampLock_);
  lastTrade_[group] = now;
}

// The command matters only for trades; a query gets HttpTimeout even when its market and command
// are on the multi-order list.
int CTradeServiceObject::HttpTimeoutFor(int market, int command, bool trade) const {
  if (!trade) return HttpTimeout;
  return IsMultiTrade(market, command) ? MultiTradeHttpTimeout : TradeHttpTimeout;
}

int CTradeServiceObject::SocketTimeoutFor(int market, int command, bool trade) const {
  if (!trade) return SocketTimeout;
  return IsMultiTrade(market, command) ? MultiTradeSocketTimeout : TradeSocketTimeout;
}

// Foreign is tested before simulation, so foreign pages go to the HK servers even while simulation
// is on. CheckTradeConnection picks its server in the same order, and the two have to stay in
// step.
void CTradeServiceObject::ServersFor(int market, bool foreign, std::string* query, std::string* trade) const {
  if (foreign) {
    *query = HKStockServer;
    *trade = HKStockServerForTrade;
  } else if (simulation_) {
    *query = StockServerSim;
    *trade = StockServerSimForTrade;
  } else {
    *query = StockServer;
    *trade = StockServerForTrade;
  }
}

// Every market but 4 and 5 uses the stock level, including market 6 commands that go to the
// foreign servers.
int CTradeServiceObject::PasswordLevelFor(int market) const {
  if (market == 4) return FuturePwdLevel;
  if (market == 5) return HKPwdLevel;
  return StockPwdLevel;
}

// Has to run before a request is composed, since the context, CA data and lot sizes are inputs to
// it. An empty context text leaves the handler's own untouched.
void CTradeServiceObject::PrepareHandler(CXMLParser& handler) const {
  if (!contextText_.empty()) handler.SetContextText(contextText_);
  handler.SetCAInfo(caList1_, caList2_, caText_);
  handler.SetLotSizeProvider(lotSizeProvider_);
}

// With a null result the XML is dropped, and the caller has only the returned number to go by.
void CTradeServiceObject::Serialise(const CTradeResultWriter& writer, CString* result) {
  if (!result) return;
  CTextBuffer buffer(1024, 1024);
  writer.WriteXml(buffer);
  *result = TSCString(buffer.View());
}

namespace {

// Does no masking of its own: the body goes into the line as it stands, so callers must pass the
// masked form.
std::string ExchangeLine(const char* kind, int duration, const std::string& where, const std::string& body,
                         const CTradeResultWriter& writer) {
  std::string line;
  line.reserve(64 + where.size() + body.size());
  line += "Dur=[";
  AppendDecimal(line, duration, 6);
  line += "] ";
  line += kind;
  line += "=[";
  line += where;
  line += '?';
  line += body;
  line += "] Err=[";
  AppendDecimal(line, writer.GetCode());
  line += "] Code=[";
  line += writer.GetErrCode();
  line += "] Msg=[";
  line += writer.GetDesc();
  line += ']';
  return line;
}

// A digest of text, carried on from h: the repeat check and the summaries of long answers keep
// this rather than the answers themselves (the standard library's hash, eight bytes a step).
uint64_t Digest(std::string_view text, uint64_t h = 0) {
  // The standard promises equal std::hash values only within one run of the program, so digests
  // must not be stored or compared between runs.
  return (h ^ std::hash<std::string_view>{}(text)) * 0x9e3779b97f4a7c15ull + text.size();
}

// An answer's digest with the server's clock taken out: polls that bring nothing new differ only
// there.
uint64_t DigestWithoutServerTime(std::string_view answer, uint64_t h) {
  // From <Result ServerTime='093001' n='1'> the digest takes the text up to the equals sign and
  // then the text after the closing quote, so only the clock drops out. Just the first ServerTime
  // is treated this way, and an answer without one, or with one that is cut off, is digested
  // whole.
  static const char kKey[] = "ServerTime=";
  const size_t at = answer.find(kKey);
  if (at == std::string_view::npos || at + sizeof kKey - 1 >= answer.size()) return Digest(answer, h);
  const size_t open = at + sizeof kKey - 1;
  // The character after the equals sign is taken as the quote, so single and double quotes both
  // work.
  const size_t close = answer.find(answer[open], open + 1);
  if (close == std::string_view::npos) return Digest(answer, h);
  return Digest(answer.substr(close + 1), Digest(answer.substr(0, open), h));
}

// A query's answer longer than this is logged as its size, rows and digest: the day's order and
// fill lists are read again after every change, and written whole each time they grew the log by
// the whole day on every read. A short answer (one order, a balance) and every trade request's,
// signed request's or failed request's answer are logged whole.
constexpr size_t kWholeAnswerLog = 16 * 1024;

std::string AnswerSummary(const std::string& answer) {
  size_t rows = 0;
  // Counts by text without parsing, so any tag whose name begins with Row is included.
  for (size_t at = answer.find("<Row"); at != std::string::npos; at = answer.find("<Row", at + 4)) ++rows;
  // Two counts of up to 20 digits, 16 hex digits and the fixed text come to at most 88 characters,
  // so nothing is cut off.
  char text[96];
  std::snprintf(text, sizeof text, " Answer=[%zu bytes, %zu rows, digest %016llx]", answer.size(), rows,
                static_cast<unsigned long long>(Digest(answer)));
  return text;
}

// The pushes and views poll the same pages every few hundred milliseconds: an exchange that
// repeats the last one of the same request (line and answer, apart from the time taken and the
// server's clock) is logged once; the next different one says how many repeats it follows.
class RepeatedExchanges {
 public:
  // -1 when the exchange repeats the last one of its request, else the repeats it follows.
  int Note(const std::string& request, uint64_t shape) {
    // For one request with the shapes A, A, A, B the calls return 0, -1, -1 and 2. Each new shape
    // replaces the stored one, so A after B counts as different again.
    std::lock_guard<std::mutex> lock(mu_);
    auto it = last_.find(request);
    if (it != last_.end() && it->second.shape == shape) {
      ++it->second.repeats;
      return -1;
    }
    // Emptying the table loses the pending repeat counts, and each request is then logged once
    // more as if new.
    if (it == last_.end() && last_.size() >= 512) last_.clear();  // bounded: requests carry no ids
    Last& entry = last_[request];
    const int repeats = entry.repeats;
    entry.shape = shape;
    entry.repeats = 0;
    return repeats;
  }

 private:
  struct Last {
    uint64_t shape = 0;
    int repeats = 0;
  };
  std::mutex mu_;
  std::map<std::string, Last> last_;
};

// The brokerage proves an account's holder by its password (u4) or by the trade session that an
// earlier password of the account opened (its cookie rides with every request). The accounts a
// server has seen proven in this process: until then a page sends the password even where the
// password level lets it go without; its answer opens the session that proves the pages after it.
class ProvenAccounts {
 public:
  // Cuts a url after its host and port, so a proof counts for every page of one server. The search
  // starts behind the scheme's own slashes, and a url without a path is kept whole because substr
  // then runs to the end.
  static std::string Origin(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return url.substr(0, path);
  }
  bool Has(const std::string& url, const TSAccount& a) {
    std::lock_guard<std::mutex> lock(mu_);
    // The key joins origin and account, so an account proven at the trade server is still unproven
    // at a query server with another origin.
    return proven_.count(Origin(url) + '|' + TSString(a.u0)) > 0;
  }
  // A null or empty list and null entries count as proven, so none of them makes RunPage raise the
  // password level.
  bool All(const std::string& url, const CPtrArray* accounts) {
    std::lock_guard<std::mutex> lock(mu_);
    const std::string origin = Origin(url);
    for (INT_PTR i = 0; accounts && i < accounts->GetSize(); ++i) {
      const TSAccount* a = static_cast<const TSAccount*>(accounts->GetAt(i));
      if (a && !proven_.count(origin + '|' + TSString(a->u0))) return false;
    }
    return true;
  }
  // The account whose password went (the last one, as the account block sends it).
  void Add(const std::string& url, const CPtrArray* accounts) {
    if (!accounts || accounts->GetSize() < 1) return;
    const TSAccount* a = static_cast<const TSAccount*>(accounts->GetAt(accounts->GetSize() - 1));
    if (!a) return;
    std::lock_guard<std::mutex> lock(mu_);
    if (proven_.size() >= 4096) proven_.clear();  // bounded: a forgotten account is proven again
    proven_.insert(Origin(url) + '|' + TSString(a->u0));
  }
  // Unlike Add, this takes out every account of the list, because the refusal is recognised by its
  // code alone, which names no account.
  void Forget(const std::string& url, const CPtrArray* accounts) {
    std::lock_guard<std::mutex> lock(mu_);
    for (INT_PTR i = 0; accounts && i < accounts->GetSize(); ++i) {
      const TSAccount* a = static_cast<const TSAccount*>(accounts->GetAt(i));
      if (a) proven_.erase(Origin(url) + '|' + TSString(a->u0));
    }
  }

 private:
  std::mutex mu_;
  std::set<std::string> proven_;
};

ProvenAccounts& Proven() {
  static ProvenAccounts* proven = new ProvenAccounts;  // lives past the exit of the threads
  return *proven;
}

// The brokerage's answer to a page that named an account without its holder's proof (the
// session it knew is gone): the page goes again with the password.
constexpr char kNotHolder[] = "9007";

// The name has to stand at the start of the body or after an ampersand, so a longer name such as
// xu4= does not match.
bool SendsPassword(const std::string& body) { return body.rfind("u4=", 0) == 0 || body.find("&u4=") != std::string::npos; }

RepeatedExchanges& Repeats() {
  static RepeatedExchanges* repeats = new RepeatedExchanges;  // lives past the exit of the threads
  return *repeats;
}

}  // namespace

// Proves every account but the last with a check page of its own, because the page itself carries
// only the last account's password. For A, B and C it sends check pages for A and B, skipping
// those already proven. The caller guarantees a transport and a list that is not null.
void CTradeServiceObject::ProveListAccounts(const std::string& server, CPtrArray* accounts, int timeout, bool encrypt) {
  for (INT_PTR i = 0; i + 1 < accounts->GetSize(); ++i) {
    TSAccount* account = static_cast<TSAccount*>(accounts->GetAt(i));
    if (!account || Proven().Has(server, *account)) continue;
    // In a list of one this account is also the last, the one whose password the account block
    // sends.
    CPtrArray one;
    one.Add(account);
    CFormParamList params(contextText_, caList1_, caList2_, caText_);
    params.AddAccountBlock(&one, true);
    TSExchange exchange;
    exchange.url = server + "check.aspx";
    exchange.body = params.GetText();
    exchange.timeout = timeout;
    exchange.encrypt = encrypt;
    // A refused proof leaves the account unproven: the list's answer then says why.
    if (transport_->Exchange(exchange) && exchange.answerText.find("<Error") == std::string::npos)
      Proven().Add(exchange.url, &one);
  }
}

// Works in three passes: compose all requests, exchange them all, and only then read the answers.
// A failure while composing therefore sends none of the pages, though account proofs may already
// have gone out, and a failed exchange leaves every answer unread. Exceptions in these passes
// become codes in the writer. The prove flag is set only on the repeat that follows a refused
// proof.
int CTradeServiceObject::RunPage(int market, int command, const char* pageName, bool block, CPtrArray* accounts,
                                 TSCASign* caSign, CPtrArray* rows, CPtrArray* rowList, CMapStringToPtr* blockMap,
                                 CString* result, TSStatusBlock* status, bool prove) {
  if (!transport_) return 0;
  std::string queryServer, tradeServer;
  ServersFor(market, UsesForeignServers(market, command, block), &queryServer, &tradeServer);
  const int pwdLevel = PasswordLevelFor(market);

  CTradeResultWriter writer;
  writer.SetStatusBlock(status);
  TSHandlerList handlers;
  std::vector<TSExchange> exchanges;
  bool failed = false;
  bool refusedProof = false;  // the brokerage asked for the holder's proof
  // The masked body goes into the transport's line and this exchange line only: with neither
  // log taking them, it is not built.
  const bool logsBodies = TSLogWanted(TSLOG_GOX, TSLOG_INFO) || TSLogWanted(TSLOG_TS, TSLOG_INFO) ||
                          TSLogWanted(TSLOG_TS, TSLOG_ERROR);

  // The codes set here are 8003 for a market and command without handlers, 8001 for an exception,
  // and 8000 for a failure that brings no code of its own. The second argument is 1 for failures
  // before the answers are read and 0 for those while reading them.
  if (!CreatePageHandlers(marketFlags_, market, command, handlers)) {
    writer.SetCode(8003, 1);
    failed = true;
  } else {
    try {
      exchanges.reserve(handlers.size());
      for (auto& handler : handlers) {
        bool trade = handler->IsTradeRequest() != FALSE;
        const std::string& server = trade ? tradeServer : queryServer;
        PrepareHandler(*handler);
        // Level 0 lets most pages go without the password; an account the server has not seen
        // proven yet needs it once (level 2 never sends it).
        const int level = pwdLevel == 0 && (prove || !Proven().All(server, accounts)) ? 1 : pwdLevel;
        // The level may be 1 by setting or raised from 0 just above. A single account needs no
        // check page, since its password goes with the page itself.
        if (level == 1 && accounts && accounts->GetSize() > 1)
          ProveListAccounts(server, accounts, HttpTimeoutFor(market, command, trade), handler->EncryptsBody() != FALSE);
        if (block) {
          handler->SetPageName(pageName ? pageName : "");
          handler->ComposeBlockRequest(level, server, accounts, rows, blockMap, &writer);
        } else {
          // Has to precede ComposeRequest, which builds the request in one call and takes no row
          // list as an argument.
          if (rowList) handler->SetRowList(rowList);
          handler->ComposeRequest(level, server, accounts, caSign, rows, &writer);
        }
        TSExchange exchange;
        exchange.url = handler->GetUrl();
        exchange.body = handler->GetBody();
        if (logsBodies) exchange.bodyLog = MaskedBodyForLog(exchange.body);
        exchange.timeout = HttpTimeoutFor(market, command, trade);
        exchange.encrypt = handler->EncryptsBody() != FALSE;
        exchange.handler = handler.get();
        exchanges.push_back(std::move(exchange));
      }
    } catch (...) {
      // Reset comes before SetCode, so whatever was written before the exception goes and the new
      // code stays.
      writer.Reset();
      writer.SetCode(8001, 1);
      failed = true;
    }
  }

  if (!failed) {
    try {
      for (TSExchange& exchange : exchanges) {
        // The first failure ends the pass: later requests are not sent, but earlier ones have
        // already reached the server.
        if (!transport_->Exchange(exchange)) {
          int code = exchange.errorCode ? exchange.errorCode : 8000;
          writer.SetCode(code, 1);
          writer.SetErrCodeNumber(code);
          writer.SetDesc(exchange.errorMessage);
          failed = true;
          break;
        }
        // Stamped as soon as the exchange succeeds and before the answer is read, so an order the
        // brokerage refuses still counts as use of the connection.
        if (exchange.handler->IsTradeRequest()) StampTradeTime(market);
      }
    } catch (...) {
      writer.Reset();
      writer.SetCode(8001, 1);
      failed = true;
    }
  }

  // After a failed exchange the loop logs exchange 0's line with the failure and ends.
  for (size_t i = 0; i < exchanges.size(); ++i) {
    TSExchange& exchange = exchanges[i];
    if (!failed) {
      try {
        if (!exchange.handler->HandleAnswer(&exchange, &writer)) {
          // A code the handler set itself is kept. Only a refusal that left the code at 0 becomes
          // 8000, so that it cannot pass for a success.
          if (writer.GetCode() == 0) {
            writer.Reset();
            writer.SetCode(8000, 0);
          }
          failed = true;
          // Code 9007 removes the accounts from the proven table and asks for one repeat. On a run
          // with prove set no further repeat follows, so the recursion goes one level deep at
          // most.
          if (writer.GetErrCode() == kNotHolder) {
            Proven().Forget(exchange.url, accounts);
            refusedProof = !prove;
          }
        } else if (SendsPassword(exchange.body)) {
          // An accepted answer to a page that carried the password proves the account, so at level
          // 0 later pages to this server can go without it.
          Proven().Add(exchange.url, accounts);
        }
      } catch (...) {
        writer.Reset();
        writer.SetCode(8001, 0);
        failed = true;
      }
    }
    if (failed) {
      if (TSLogWanted(TSLOG_TS, TSLOG_ERROR))
        TSLogContent(TSLOG_TS, TSLOG_ERROR, ExchangeLine("Url", exchange.duration, exchange.url, exchange.bodyLog, writer),
                     exchange.answerText);
      break;
    }
    if (!TSLogWanted(TSLOG_TS, TSLOG_INFO)) continue;
    std::string line = ExchangeLine("Url", exchange.duration, exchange.url, exchange.bodyLog, writer);
    // The shape is built from the line with its duration set to 0 and the answer without its
    // clock. Polls that took 12 and 30 therefore match when nothing else differs, while a change
    // in the code or message makes a new shape.
    const int repeats = Repeats().Note(
        exchange.url + '?' + exchange.bodyLog,
        DigestWithoutServerTime(exchange.answerText,
                                Digest(ExchangeLine("Url", 0, exchange.url, exchange.bodyLog, writer) + '\n')));
    if (repeats < 0) continue;
    if (repeats > 0) line += " Repeated=[" + std::to_string(repeats) + "]";
    if (exchange.handler->WantsAnswerLogged(LogLevel)) {
      // An answer of exactly 16384 bytes is still written whole; from 16385 on, an unsigned query
      // gets the summary.
      const bool whole = exchange.answerText.size() <= kWholeAnswerLog || exchange.handler->IsTradeRequest() ||
                         exchange.handler->SendsCaSignature();
      if (whole)
        TSLogContent(TSLOG_TS, TSLOG_INFO, line, exchange.answerText);
      else
        TSLogLine(TSLOG_TS, TSLOG_INFO, line + AnswerSummary(exchange.answerText));
    } else {
      TSLogLine(TSLOG_TS, TSLOG_INFO, line);
    }
  }

  // The exchanges point at the handlers without owning them, so they are cleared first.
  exchanges.clear();
  handlers.clear();
  // A refused proof changed nothing at the brokerage: the page goes again, with the password.
  if (refusedProof)
    return RunPage(market, command, pageName, block, accounts, caSign, rows, rowList, blockMap, result, status, true);
  // A run with a refused proof has returned above, so the result is written only by the repeat.
  Serialise(writer, result);
  return writer.GetResultKind();
}

int CTradeServiceObject::ExecutePage(int market, int command, CPtrArray* accounts, TSCASign* caSign,
                                     CPtrArray* rows, CPtrArray* rowList, CString* result, TSStatusBlock* status) {
  return RunPage(market, command, nullptr, false, accounts, caSign, rows, rowList, nullptr, result, status);
}

int CTradeServiceObject::ExecutePage2(int market, int command, const char* pageName, CPtrArray* accounts,
                                      CPtrArray* rows, CMapStringToPtr* blockMap, CString* result,
                                      TSStatusBlock* status) {
  return RunPage(market, command, pageName, true, accounts, nullptr, rows, nullptr, blockMap, result, status);
}

// Composes one trade request for a caller that sends it itself. On success the parameters,
// headers, bytes and time-out are in apiBlock, the result stays unwritten and 1 is returned; on
// failure the reason is serialised into the result. The answer comes back through ExecuteApi3.
int CTradeServiceObject::RunApi(int market, int command, const char* pageName, bool block, CPtrArray* accounts,
                                TSCASign* caSign, CPtrArray* rows, CPtrArray* rowList, CMapStringToPtr* blockMap,
                                TSApiBlock* apiBlock, CString* result, TSStatusBlock* status) {
  if (!transport_ || !apiBlock) return 0;
  CTradeResultWriter writer;
  writer.SetStatusBlock(status);
  TSHandlerList handlers;
  bool failed = false;
  std::string apiName, parametersLog;

  if (!CreatePageHandlers(marketFlags_, market, command, handlers)) {
    writer.SetCode(8003, 1);
    failed = true;
  } else if (handlers.size() != 1 || !handlers[0]->IsTradeRequest()) {
    // The block holds a single request, so a command with several handlers is refused, and so is
    // one that is not a trade.
    writer.SetCode(8001, 1);
    failed = true;
  } else {
    try {
      CXMLParser& handler = *handlers[0];
      apiName = handler.GetApiName();
      apiBlock->apiName = TSCString(apiName);
      PrepareHandler(handler);
      std::string parameters;
      // The level is used as configured: unlike RunPage, the API path neither consults nor fills
      // the table of proven accounts.
      int pwdLevel = PasswordLevelFor(market);
      if (block) {
        handler.SetPageName(pageName ? pageName : "");
        // The server is passed empty because only the body of the composed request is used.
        handler.ComposeBlockRequest(pwdLevel, std::string(), accounts, rows, blockMap, &writer);
        parameters = handler.GetBody();
      } else {
        if (rowList) handler.SetRowList(rowList);
        parameters = handler.BuildParameters(pwdLevel, accounts, caSign, rows, &writer, true);
      }
      parametersLog = MaskedBodyForLog(parameters);
      apiBlock->parameters = TSCString(parameters);
      // Kept in the block so that ExecuteApi3 can log the request without masking it again.
      apiBlock->parametersLog = TSCString(parametersLog);
      apiBlock->socketTimeout = SocketTimeoutFor(market, command, true);

      TSExchange exchange;
      exchange.body = parameters;
      exchange.encrypt = handler.EncryptsBody() != FALSE;
      TSHeaderList headers;
      std::string bytes;
      if (!transport_->PrepareApiRequest(exchange, &headers, &bytes)) {
        int code = exchange.errorCode ? exchange.errorCode : 8000;
        writer.SetCode(code, 1);
        writer.SetErrCodeNumber(code);
        writer.SetDesc(exchange.errorMessage);
        failed = true;
      } else {
        // The headers lie flat as name, value, name, value. Clearing first keeps those of an
        // earlier call out of a reused block.
        apiBlock->headers.RemoveAll();
        for (const auto& h : headers) {
          apiBlock->headers.Add(TSCString(h.first));
          apiBlock->headers.Add(TSCString(h.second));
        }
        apiBlock->SetBytes(bytes.data(), static_cast<int>(bytes.size()));
      }
    } catch (...) {
      writer.Reset();
      writer.SetCode(8001, 1);
      failed = true;
    }
  }
  handlers.clear();
  // A success is not logged here; ExecuteApi3 writes the line once the duration and the answer are
  // known.
  if (!failed) return 1;
  TSLogLine(TSLOG_TS, TSLOG_INFO, ExchangeLine("API", 0, apiName, parametersLog, writer));
  Serialise(writer, result);
  return writer.GetResultKind();
}

int CTradeServiceObject::ExecuteApi(int market, int command, CPtrArray* accounts, TSCASign* caSign, CPtrArray* rows,
                                    CPtrArray* rowList, TSApiBlock* block, CString* result, TSStatusBlock* status) {
  return RunApi(market, command, nullptr, false, accounts, caSign, rows, rowList, nullptr, block, result, status);
}

int CTradeServiceObject::ExecuteApi2(int market, int command, const char* pageName, CPtrArray* accounts,
                                     CPtrArray* rows, CMapStringToPtr* blockMap, TSApiBlock* block, CString* result,
                                     TSStatusBlock* status) {
  return RunApi(market, command, pageName, true, accounts, nullptr, rows, nullptr, blockMap, block, result, status);
}

// Reads the answer whose bytes, headers and duration the caller has put into the block. Market and
// command must be those of the request, as nothing here checks the block against them. The handler
// is a new one, so anything the composing handler kept in its own members is gone.
int CTradeServiceObject::ExecuteApi3(int market, int command, TSApiBlock* block, CString* result,
                                     TSStatusBlock* status) {
  if (!transport_ || !block) return 0;
  CTradeResultWriter writer;
  writer.SetStatusBlock(status);
  TSHandlerList handlers;
  bool failed = false;
  TSExchange exchange;

  if (!CreatePageHandlers(marketFlags_, market, command, handlers)) {
    writer.SetCode(8003, 0);
    failed = true;
  } else if (handlers.size() != 1 || !handlers[0]->IsTradeRequest()) {
    writer.SetCode(8001, 0);
    failed = true;
  } else {
    try {
      CXMLParser& handler = *handlers[0];
      PrepareHandler(handler);
      // A block without bytes is not refused here; the answer stays empty and DecodeApiAnswer
      // decides.
      if (block->bytes && block->byteLength > 0)
        exchange.answerBytes.assign(reinterpret_cast<const char*>(block->bytes), static_cast<size_t>(block->byteLength));
      TSHeaderList received;
      // The test on i + 1 drops a trailing name without a value: five entries give two pairs.
      for (INT_PTR i = 0; i + 1 < block->headers.GetSize(); i += 2)
        received.emplace_back(TSString(block->headers.GetAt(i)), TSString(block->headers.GetAt(i + 1)));
      exchange.handler = &handler;
      if (!transport_->DecodeApiAnswer(exchange, received)) {
        writer.SetCode(8000, 0);
        failed = true;
      } else if (!handler.HandleAnswer(&exchange, &writer)) {
        // As in RunPage, the handler's own code stands and a refusal with code 0 becomes 8000.
        if (writer.GetCode() == 0) {
          writer.Reset();
          writer.SetCode(8000, 0);
        }
        failed = true;
      }
    } catch (...) {
      writer.Reset();
      writer.SetCode(8001, 0);
      failed = true;
    }
  }
  // Uses the masked text that RunApi left in the block; when it is empty, the parameters are
  // masked here before they enter the line.
  std::string line =
      ExchangeLine("API", block->duration, TSString(block->apiName),
                   block->parametersLog.IsEmpty() ? MaskedBodyForLog(TSView(block->parameters))
                                                  : TSString(block->parametersLog),
                   writer);
  // This test has to come first: after a failure the handler list may be empty, and handlers[0] is
  // certain to exist only when nothing failed.
  if (failed) {
    TSLogContent(TSLOG_TS, TSLOG_ERROR, line, exchange.answerText);
  } else if (handlers[0]->WantsAnswerLogged(LogLevel)) {
    TSLogContent(TSLOG_TS, TSLOG_INFO, line, exchange.answerText);
  } else {
    TSLogLine(TSLOG_TS, TSLOG_INFO, line);
  }
  handlers.clear();
  Serialise(writer, result);
  return writer.GetResultKind();
}
