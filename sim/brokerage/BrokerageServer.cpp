#include "sim/brokerage/BrokerageServer.h"

#include <openssl/rand.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "sim/brokerage/BrokerageCodec.h"
#include "sim/brokerage/BrokerageHttp.h"
#include "sim/brokerage/BrokerageKeys.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageLedgerPages.h"
#include "sim/brokerage/BrokerageCrossPages.h"
#include "sim/brokerage/BrokerageForeignPages.h"
#include "sim/brokerage/BrokerageFuturesPages.h"
#include "sim/brokerage/BrokeragePageText.h"
#include "sim/brokerage/BrokeragePages.h"
#include "sim/brokerage/BrokerageSignature.h"
#include "sim/brokerage/GuessPace.h"
#include "platform/win32/setaside.h"

namespace sim {

namespace {

const char* const kServers[] = {"query", "trade", "hk", "hktrade", "sim", "simtrade"};

// Parameters whose values never leave the double: the password, the tokens, the signature.
bool IsSecret(const std::string& name) {
  static const std::set<std::string> names = {"u4", "t0", "t1", "ca0", "ca1", "ca2", "ca3", "ca4", "ca5"};
  return names.count(name) > 0;
}

// Block requests carry the signature as <CA0>..</CA5> elements inside p0.
std::string MaskSignatureElements(std::string v) {
  size_t pos = 0;
  while ((pos = v.find("<CA", pos)) != std::string::npos) {
    size_t open = v.find('>', pos);
    if (open == std::string::npos) break;
    std::string tag = v.substr(pos + 1, open - pos - 1);
    size_t close = v.find("</" + tag + ">", open);
    if (close == std::string::npos) break;
    v.replace(open + 1, close - open - 1, "***");
    pos = open + 4;
  }
  return v;
}

std::string MaskBody(const std::string& body) {
  std::string out;
  size_t pos = 0;
  while (pos < body.size()) {
    size_t amp = body.find('&', pos);
    std::string piece = body.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
    pos = amp == std::string::npos ? body.size() : amp + 1;
    size_t eq = piece.find('=');
    std::string name = BrokerageCodec::UrlDecode(piece.substr(0, eq));
    if (!out.empty()) out += '&';
    if (eq != std::string::npos && IsSecret(name)) out += piece.substr(0, eq) + "=***";
    else if (eq != std::string::npos && piece.find("%3CCA") != std::string::npos) out += piece.substr(0, eq) + "=***";
    else out += piece;
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

HttpResponse Xml(const std::string& body, int status = 200) {
  HttpResponse r;
  r.status = status;
  r.reason = status == 200 ? "OK" : status == 404 ? "Not Found" : status == 500 ? "Internal Server Error" : "Status";
  r.headers.emplace_back("Content-Type", "text/xml; charset=big5");
  r.body = body;
  return r;
}

// A fresh session token: 128 random bits as hex; empty when no randomness can be had.
std::string NewToken() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) return std::string();
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : b) out += hex[c >> 4], out += hex[c & 15];
  return out;
}

// The value of the cookie of that name among every Cookie header of the request; "" when absent.
std::string CookieValue(const HttpRequest& http, const std::string& name) {
  for (const auto& h : http.headers) {
    if (strcasecmp(h.first.c_str(), "Cookie") != 0) continue;
    size_t pos = 0;
    const std::string& v = h.second;
    while (pos < v.size()) {
      size_t semi = v.find(';', pos);
      std::string piece = v.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
      pos = semi == std::string::npos ? v.size() : semi + 1;
      size_t a = piece.find_first_not_of(' ');
      if (a == std::string::npos) continue;
      piece.erase(0, a);
      size_t eq = piece.find('=');
      if (eq != std::string::npos && piece.compare(0, eq, name) == 0) return piece.substr(eq + 1);
    }
  }
  return std::string();
}

// The double's own pages that answer without an account: the trade date, the certificate checks,
// the market's lists (the offerings open for subscription, the warning stocks and their groups,
// the credit quotas, the futures margins), the second step of the Hong Kong bank balance (its
// cookie names the account an earlier, proven request asked for), the keep-alive. Every other one
// reads or writes an account's books.
bool ActsForAnAccount(const std::string& page) {
  static const std::set<std::string> none = {"check",         "eTDate",         "eCASignCheck", "eCAStatusCheck",
                                             "eListUnderwriting", "eCaveator",  "eCaveatorGroup", "eQuota",
                                             "efQueryMargin", "eHKBankBalance2"};
  return none.count(page) == 0;
}

// Whether u0 is missing, empty, or names an empty account ("A," or ",").
bool NamesNoAccount(const BrokerageRequest& r) {
  const std::optional<std::string> u0 = r.Param("u0");
  if (!u0 || u0->empty()) return true;
  return u0->front() == ',' || u0->back() == ',' || u0->find(",,") != std::string::npos;
}

std::string ErrorResult(const std::string& serverTime, const std::string& code, const std::string& msg) {
  return "<?xml version='1.0' encoding='big5' ?><Result ServerTime='" + serverTime + "'><Error Code='" + code +
         "' Msg='" + ToBig5(msg) + "'/></Result>";
}

}  // namespace

std::optional<std::string> BrokerageRequest::Param(const std::string& name) const {
  for (const auto& p : params)
    if (p.first == name) return p.second;
  return std::nullopt;
}

std::optional<std::string> BrokerageRequest::Header(const std::string& name) const {
  for (const auto& h : headers)
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
  return std::nullopt;
}

struct BrokerageServer::Impl {
  BrokerageConfig config;
  BrokerageKeys keys;
  BrokerageCodec codec{keys};
  BrokerageHttp http;
  BrokeragePages pages;
  std::unique_ptr<BrokerageLedger> ledger;
  std::unique_ptr<BrokerageFuturesLedger> futures;
  std::unique_ptr<BrokerageForeignLedger> foreign;

  void OpenLedger() {
    // A file of its own beside the stock books for the futures and the foreign books: they never
    // wait for each other's locks. Books set aside earlier in this run stay unavailable until the
    // program starts again (a server made anew must not begin new books behind the user's back).
    const std::string files[] = {config.ledgerFile.empty() ? ":memory:" : config.ledgerFile,
                                 config.ledgerFile.empty() ? ":memory:" : config.ledgerFile + "-futures",
                                 config.ledgerFile.empty() ? ":memory:" : config.ledgerFile + "-foreign"};
    bool aside[3];
    for (int i = 0; i < 3; ++i) aside[i] = SetAsideThisRun(files[i], false);
    ledger = std::make_unique<BrokerageLedger>(aside[0] ? ":memory:" : files[0]);
    futures = std::make_unique<BrokerageFuturesLedger>(aside[1] ? ":memory:" : files[1]);
    foreign = std::make_unique<BrokerageForeignLedger>(aside[2] ? ":memory:" : files[2]);
    const bool open[] = {ledger->IsOpen() && !aside[0], futures->IsOpen() && !aside[1], foreign->IsOpen() && !aside[2]};
    AddBooksPages(open[0], [this](BrokeragePages& p) { AddLedgerPages(p, *ledger); });
    AddBooksPages(open[1], [this](BrokeragePages& p) { AddFuturesPages(p, *futures); });
    AddBooksPages(open[2], [this](BrokeragePages& p) { AddForeignPages(p, *foreign); });
    AddBooksPages(open[0] && open[1] && open[2],
                  [this](BrokeragePages& p) { AddCrossMarketPages(p, *ledger, *futures, *foreign); });
    // The books are money: damaged ones are kept for inspection, said so (the program's log and
    // status bar), and never taken for empty books.
    for (const BrokerageLedgerDb* db : {static_cast<const BrokerageLedgerDb*>(ledger.get()),
                                        static_cast<const BrokerageLedgerDb*>(futures.get()),
                                        static_cast<const BrokerageLedgerDb*>(foreign.get())})
      if (!db->Damage().empty()) {
        SetFileAside(db->File(), "the simulated brokerage answers \"books unavailable\" (" + db->Damage() +
                                     "); the program's next start begins new books");
        SetAsideThisRun(db->File(), true);
      }
  }
  // Whether the books' file was set aside as damaged in this run (mark: it is now).
  static bool SetAsideThisRun(const std::string& file, bool mark) {
    static std::mutex m;
    static std::set<std::string> files;
    std::lock_guard<std::mutex> g(m);
    if (mark) files.insert(file);
    return files.count(file) > 0;
  }
  // The pages of books that are open, or else the same pages answering that the books are
  // unavailable (rather than a wrong reason read off empty books).
  void AddBooksPages(bool open, const std::function<void(BrokeragePages&)>& add) {
    if (open) return add(pages);
    BrokeragePages own;
    add(own);
    for (const std::string& name : own.Names())
      pages.Set(name, [](const BrokerageRequest&, const BrokeragePageContext& ctx) {
        BrokerageAnswer a;
        a.body = ErrorResult(ctx.serverTime, BROKERAGE_ERR_NO_BOOKS, "帳務資料無法使用 (books unavailable)");
        return a;
      });
  }

  mutable std::mutex lock;
  std::vector<BrokerageAccount> accounts;
  // Trade sessions by token: the accounts each has proven, and when it was last used.
  struct TradeSession {
    std::set<std::string> accounts;
    long long used = 0;
  };
  std::map<std::string, TradeSession> sessions;
  // Wrong passwords of an account, and when the last one came.
  struct Failures {
    int count = 0;
    long long last = 0;
  };
  std::function<bool(int)> guessWaiter;
  std::function<long long()> guessClock;
  // The turns of the passwords per account (the pace, as a schedule), on the steady clock in ms.
  GuessTurns turns;
  static GuessPace Pace(const BrokerageConfig& cfg) {
    return GuessPace{cfg.maxPasswordFailures, cfg.firstGuessWaitMs, cfg.maxGuessWaitMs};
  }
  long long PaceNow() const {  // lock held
    if (guessClock) return guessClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // The account's failures (lock held); those of a window gone quiet are forgotten first.
  Failures* FailuresOf(const std::string& u0, long long now, const BrokerageConfig& cfg) {
    auto f = failures.find(u0);
    if (f == failures.end()) return nullptr;
    if (now - f->second.last >= cfg.passwordFailureWindowSeconds) {
      failures.erase(f);
      return nullptr;
    }
    return &f->second;
  }
  std::map<std::string, Failures> failures;
  BrokerageMessageChannel channel;
  BrokerageFault fault = BrokerageFault::None;
  std::map<std::string, BrokerageFault> pageFaults;
  std::map<std::string, BrokeragePageScript> scripts;
  std::function<long long()> clock;
  std::deque<BrokerageRequest> requests;

  long long Now() const {
    std::lock_guard<std::mutex> g(lock);
    return clock ? clock() : static_cast<long long>(time(nullptr));
  }
  static struct tm Local(long long t) {
    time_t tt = static_cast<time_t>(t);
    struct tm tm;
    localtime_r(&tt, &tm);
    return tm;
  }
  static std::string ServerTime(const struct tm& tm) {
    char buf[32];
    strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    return buf;
  }

  void Record(const BrokerageRequest& r) {
    std::lock_guard<std::mutex> g(lock);
    requests.push_back(r);
    while (requests.size() > std::max<size_t>(config.maxRecordedRequests, 1)) requests.pop_front();
  }

  HttpResponse Handle(const HttpRequest& http);
  // Why a request is refused: its error code and text; an empty code when it passes.
  struct Refusal {
    std::string code, text;
    int parkMs = -1;  // not yet: the password's turn is this far (the request is parked)
  };
  // Checks tokens, accounts and the proof of their holder (password or session; token is the
  // session cookie's value). A request whose password proved its last account leaves the session
  // it belongs to in *opened (a new one's token when the cookie named none). A password for an
  // account whose guessing is paced waits for its turn (attempt: the request's id).
  Refusal Check(BrokerageRequest& r, const std::vector<std::pair<std::string, std::string>>& form, long long now,
                const std::string& token, std::string* opened, unsigned long long attempt);
  std::string CookieName() const { return "TSSession" + std::to_string(http.Port()); }
  // The pages that read or change the account itself; nullopt for every other page.
  // The account's message channel as attributes of the state's Data (" MsgSvr='...' ..."); ""
  // without a channel. Called with the lock held.
  std::string ChannelAttributes(const std::string& u0) const;
  std::optional<BrokerageAnswer> AccountPage(const BrokerageRequest& r,
                                             const std::vector<std::pair<std::string, std::string>>& form,
                                             const std::string& serverTime);
  HttpResponse Faulted(BrokerageFault f, const BrokerageRequest& r, const std::string& serverTime);
  // The web trade pages (GET "/webtrade/start", "/webtrade/order?..."); nullopt for other paths.
  std::optional<HttpResponse> WebTrade(const HttpRequest& http);
  HttpResponse Finish(const BrokerageAnswer& answer, const HttpRequest& http, long long now);
};

BrokerageServer::Impl::Refusal BrokerageServer::Impl::Check(
    BrokerageRequest& r, const std::vector<std::pair<std::string, std::string>>& form, long long now,
    const std::string& token, std::string* opened, unsigned long long attempt) {
  auto get = [&](const char* name) -> const std::string* {
    for (const auto& p : form)
      if (p.first == name) return &p.second;
    return nullptr;
  };
  BrokerageConfig cfg;
  std::vector<BrokerageAccount> accts;
  {
    std::lock_guard<std::mutex> g(lock);
    cfg = config;
    accts = accounts;
  }
  const std::string* u0 = get("u0");
  const std::string* t0 = get("t0");
  const std::string* t1 = get("t1");
  r.hasTokens = t0 && t1;
  if (r.hasTokens) {
    // t0 is the client's minute, yyyymmddhhmm in local time.
    struct tm tm{};
    bool parsed = t0->size() == 12 && std::all_of(t0->begin(), t0->end(), ::isdigit) &&
                  strptime(t0->c_str(), "%Y%m%d%H%M", &tm) != nullptr;
    if (parsed) {
      tm.tm_isdst = -1;
      long long sent = static_cast<long long>(mktime(&tm));
      r.t0Ok = std::llabs(sent - now) <= cfg.maxSkewMinutes * 60LL + 59;
    }
    r.t1Ok = codec.ExpectedT1(u0 ? *u0 : std::string(), *t0) == *t1;
  }
  const std::string* u4 = get("u4");
  r.hasPassword = u4 != nullptr;
  // Whom the request is for: the accounts of u0 ("A,B" for an account list); the password
  // belongs to the last one, as the client sends it.
  const BrokerageAccount* last = nullptr;
  std::vector<std::string> named;
  bool allKnown = true;
  if (u0) {
    size_t pos = 0;
    while (pos <= u0->size()) {
      size_t comma = u0->find(',', pos);
      std::string id = u0->substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
      auto it = std::find_if(accts.begin(), accts.end(), [&](const BrokerageAccount& a) { return a.u0 == id; });
      if (it == accts.end()) allKnown = false;
      else last = &*it;
      named.push_back(id);
      if (comma == std::string::npos) break;
      pos = comma + 1;
    }
    if (!allKnown) last = nullptr;
  }
  auto refused = [](const char* code, const char* text = "請求檢查未通過") { return Refusal{code, text}; };
  if (cfg.checkTokens && u0 && !r.hasTokens) return refused(BROKERAGE_ERR_BAD_T0);
  if (cfg.checkTokens && r.hasTokens && !r.t0Ok) return refused(BROKERAGE_ERR_BAD_T0);
  if (cfg.checkTokens && r.hasTokens && !r.t1Ok) return refused(BROKERAGE_ERR_BAD_T1);
  if (u0 && !accts.empty() && !allKnown) return refused(BROKERAGE_ERR_BAD_ACCOUNT);

  std::unique_lock<std::mutex> g(lock);
  // The session the cookie names, while it lives.
  TradeSession* session = nullptr;
  if (!token.empty()) {
    auto it = sessions.find(token);
    if (it != sessions.end() && now - it->second.used > cfg.sessionIdleSeconds) sessions.erase(it);
    else if (it != sessions.end()) session = &it->second;
  }
  auto holds = [&](const std::string& id) { return session && session->accounts.count(id) > 0; };
  // A password for an account with many wrong ones waits for its turn, unless the request's
  // session holds the account already. The wait parks the request (no thread waits with it);
  // a turn too far off is refused at once, unchecked. Only tests wait on a waiter of their own.
  const bool paced = cfg.checkPasswords && r.hasPassword && last != nullptr && !holds(last->u0);
  const GuessPace pace = Pace(cfg);
  while (paced) {
    const Failures* f = FailuresOf(last->u0, now, cfg);
    const GuessTurns::Turn turn = turns.Ask(last->u0, attempt, PaceNow(), f ? f->count : 0, pace);
    if (turn.kind == GuessTurns::Turn::kNow) break;
    if (turn.kind == GuessTurns::Turn::kRefused) {
      Refusal later = refused(BROKERAGE_ERR_TOO_MANY);
      later.text = "密碼嘗試過於頻繁，請於 " + std::to_string((turn.ms + 999) / 1000) + " 秒後再試";
      return later;
    }
    if (!guessWaiter) {
      Refusal parked;
      parked.parkMs = turn.ms;
      return parked;
    }
    const std::function<bool(int)> waiter = guessWaiter;
    g.unlock();
    const bool waited = waiter(turn.ms);
    g.lock();
    if (!waited) {
      turns.Cancel(attempt);
      return refused(BROKERAGE_ERR_TOO_MANY);
    }
    // The session may have gone meanwhile; it is looked up again.
    session = nullptr;
    if (!token.empty()) {
      auto it = sessions.find(token);
      if (it != sessions.end()) session = &it->second;
    }
  }
  int nextWait = 0;  // what the next attempt waits after a wrong password past the free ones
  if (r.hasPassword && last != nullptr) {
    Failures* f = FailuresOf(last->u0, now, cfg);
    auto plain = codec.DecipherField("", *u4);
    r.passwordOk = plain && *plain == last->password;
    if (r.passwordOk) {
      // The right password forgets the failures before it, unless they already slow the account
      // (a stranger's guessing stays slow for the holder's every login).
      if (f && f->count < cfg.maxPasswordFailures) failures.erase(last->u0);
    } else {
      if (!f && failures.size() >= 4096) failures.erase(failures.begin());
      Failures& mine = failures[last->u0];
      ++mine.count;
      mine.last = now;
      nextWait = pace.WaitMs(mine.count);
    }
    if (paced) {
      turns.Checked(last->u0, PaceNow(), pace);
      if (nextWait > 0) {
        const Failures* after = FailuresOf(last->u0, now, cfg);
        nextWait = std::max(nextWait, turns.NextWaitMs(last->u0, PaceNow(), after ? after->count : 0, pace));
      }
    }
  }
  if (!cfg.checkPasswords || accts.empty()) return Refusal{};
  if (r.hasPassword && !r.passwordOk && nextWait > 0) {
    Refusal slowed = refused(BROKERAGE_ERR_TOO_MANY);
    slowed.text = "密碼錯誤次數過多，下次檢查須等候 " + std::to_string((nextWait + 999) / 1000) + " 秒";
    return slowed;
  }
  if (r.hasPassword && !r.passwordOk) return refused(BROKERAGE_ERR_BAD_PASSWORD, "密碼錯誤");
  // Every account the request names is its holder's: the password proves the last one, the
  // session the others (and the last one, when no password came).
  for (const std::string& id : named) {
    const bool proven = (r.passwordOk && id == last->u0) || holds(id);
    if (!proven) return refused(BROKERAGE_ERR_NOT_HOLDER, "請先以交易密碼登入此帳號");
  }
  if (r.passwordOk) {
    // The proven account joins the request's session, or a new one.
    if (!session) {
      std::string fresh = NewToken();
      if (!fresh.empty()) {
        if (sessions.size() >= 4096) {
          auto oldest = std::min_element(sessions.begin(), sessions.end(),
                                         [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
          sessions.erase(oldest);
        }
        session = &sessions[fresh];
        *opened = fresh;
      }
    }
    if (session) session->accounts.insert(last->u0);
  }
  if (session) session->used = now;
  return Refusal{};
}

std::string BrokerageServer::Impl::ChannelAttributes(const std::string& u0) const {
  if (channel.id.empty() || channel.server.empty() || channel.port <= 0) return std::string();
  auto attr = [](const char* name, const std::string& value) {
    return std::string(" ") + name + "='" + PageEscape(value) + "'";
  };
  return attr("MsgSvr", channel.server) + attr("MsgPort", std::to_string(channel.port)) + attr("MsgID", channel.id) +
         attr("MsgKey", u0) + attr("MsgSvrName", channel.name);
}

std::optional<BrokerageAnswer> BrokerageServer::Impl::AccountPage(
    const BrokerageRequest& r, const std::vector<std::pair<std::string, std::string>>& form,
    const std::string& serverTime) {
  if (r.page != "ePwdState" && r.page != "eChangePwd") return std::nullopt;
  auto get = [&](const char* name) -> std::string {
    for (const auto& p : form)
      if (p.first == name) return p.second;
    return std::string();
  };
  BrokerageAnswer answer;
  std::string u0 = get("u0");
  u0 = u0.substr(u0.rfind(',') == std::string::npos ? 0 : u0.rfind(',') + 1);
  std::lock_guard<std::mutex> g(lock);
  std::string head = "<?xml version='1.0' encoding='big5' ?><Result ServerTime='" + serverTime + "'><Data>";
  // A double without accounts takes every account (as its checks do): the state is a plain one.
  if (r.page == "ePwdState" && accounts.empty() && !u0.empty()) {
    answer.body = head.substr(0, head.size() - 1) + " ChangePwd='0'" + ChannelAttributes(u0) + "/></Result>";
    return answer;
  }
  // Only the holder of the current password reads or changes the account.
  if (!r.hasPassword || !r.passwordOk) {
    answer.body = ErrorResult(serverTime, BROKERAGE_ERR_BAD_PASSWORD, "密碼錯誤");
    return answer;
  }
  auto it = std::find_if(accounts.begin(), accounts.end(), [&](const BrokerageAccount& a) { return a.u0 == u0; });
  if (it == accounts.end()) {
    answer.body = ErrorResult(serverTime, BROKERAGE_ERR_BAD_ACCOUNT, "無此帳號");
    return answer;
  }
  if (r.page == "ePwdState") {
    const std::string futures =
        it->futuresAccount.empty() ? std::string() : " FutAccount='" + PageEscape(it->futuresAccount) + "'";
    const std::string foreign =
        it->foreignAccount.empty() ? std::string() : " HKAccount='" + PageEscape(it->foreignAccount) + "'";
    // An account the books give a credit line trades on margin and short.
    const LedgerRows credit = ledger->Query("SELECT credit_limit FROM accounts WHERE aid = ?1", {u0});
    const std::string margin = !credit.empty() && std::atoll(credit[0].at("credit_limit").c_str()) > 0 ? " Credit='1'" : "";
    const std::string quote = it->quoteRights.empty() ? std::string()
                                                      : " QuoteExch='" + PageEscape(it->quoteRights) + "' QuoteKey='" +
                                                            PageEscape(it->quoteKey) + "'";
    answer.body = head.substr(0, head.size() - 1) + " ChangePwd='" + (it->mustChangePassword ? "1" : "0") + "'" +
                  ChannelAttributes(u0) + futures + foreign + margin + quote + "/></Result>";
    return answer;
  }
  std::string p0 = get("p0");
  size_t open = p0.find("<CA0>"), close = p0.find("</CA0>");
  std::string fresh = open == std::string::npos || close == std::string::npos || close < open + 5
                          ? std::string()
                          : p0.substr(open + 5, close - open - 5);
  if (fresh.empty()) {
    answer.body = ErrorResult(serverTime, BROKERAGE_ERR_NO_NEW_PASSWORD, "未輸入新密碼");
    return answer;
  }
  it->password = fresh;
  it->mustChangePassword = false;
  answer.body = head.substr(0, head.size() - 1) + " Code='0'/></Result>";
  return answer;
}

HttpResponse BrokerageServer::Impl::Faulted(BrokerageFault f, const BrokerageRequest& r, const std::string& serverTime) {
  switch (f) {
    case BrokerageFault::Status500: {
      HttpResponse res = Xml("Internal Server Error", 500);
      res.headers.clear();
      return res;
    }
    case BrokerageFault::NotXml: return Xml("this is not XML <Result");
    case BrokerageFault::ResultError:
      return Xml(ErrorResult(serverTime, "E999", "系統忙碌中，請稍後再試"));
    case BrokerageFault::BadShape: return Xml("<?xml version='1.0' ?><Answer><Data><Row a='1'/></Data></Answer>");
    case BrokerageFault::BadData:
      return Xml("<?xml version='1.0' encoding='big5' ?><Result ServerTime='" + serverTime +
                 "'><Data><Row/><Row/></Data></Result>");
    case BrokerageFault::CorruptGzip: {
      HttpResponse res = Xml(std::string("\x1f\x8b\x08\x00garbage, not deflate data", 29));
      res.headers.emplace_back("Content-Encoding", "gzip");
      return res;
    }
    case BrokerageFault::BadEncKey: {
      HttpResponse res = Xml(std::string("\x13\x37\x42\x00", 4));
      res.headers.emplace_back("X-Zoph-EncMethod", "M1");
      res.headers.emplace_back("X-Zoph-EncKey", "20240101");
      return res;
    }
    default: break;
  }
  (void)r;
  return Xml(std::string());
}

HttpResponse BrokerageServer::Impl::Finish(const BrokerageAnswer& answer, const HttpRequest& http, long long now) {
  BrokerageConfig cfg;
  {
    std::lock_guard<std::mutex> g(lock);
    cfg = config;
  }
  HttpResponse res = Xml(answer.body, answer.status);
  res.close = answer.close;
  for (const auto& h : answer.headers) res.headers.push_back(h);
  // Encrypted first, then compressed: the client unzips first, then deciphers.
  if (answer.encrypt.value_or(cfg.encryptAnswers)) {
    struct tm tm = Local(now);
    int date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    int number = BrokerageCodec::KeyNumber(tm.tm_min, tm.tm_sec);
    res.body = codec.EncryptBody(res.body, date, number);
    res.headers.emplace_back("X-Zoph-EncMethod", "M1");
    res.headers.emplace_back("X-Zoph-EncKey", std::to_string(date) + "-" + std::to_string(number));
  }
  const std::string* accept = http.Header("Accept-Encoding");
  bool wantsGzip = accept && Lower(*accept).find("gzip") != std::string::npos;
  if (answer.gzip.value_or(cfg.gzipAnswers && wantsGzip)) {
    res.body = BrokerageCodec::Gzip(res.body);
    res.headers.emplace_back("Content-Encoding", "gzip");
  }
  return res;
}

namespace {

HttpResponse Html(const std::string& body, int status = 200) {
  HttpResponse r;
  r.status = status;
  r.reason = status == 200   ? "OK"
             : status == 403 ? "Forbidden"
             : status == 404 ? "Not Found"
             : status == 503 ? "Service Unavailable"
                             : "Bad Request";
  r.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
  r.body = "<html><head><title>Web trade</title></head><body>" + body + "</body></html>";
  return r;
}

std::string HtmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

}  // namespace

std::optional<HttpResponse> BrokerageServer::Impl::WebTrade(const HttpRequest& http) {
  const size_t q = http.target.find('?');
  const std::string path = http.target.substr(0, q);
  if (path.rfind("/webtrade/", 0) != 0) return std::nullopt;
  if (http.method != "GET") return Html("<p id='result'>refused: not a GET</p>", 400);
  if (path == "/webtrade/start") return Html("<h1 id='start'>Web trade</h1>");
  if (path != "/webtrade/order") return Html("not found", 404);
  std::map<std::string, std::string> v;
  const std::string query = q == std::string::npos ? std::string() : http.target.substr(q + 1);
  for (size_t at = 0; at <= query.size();) {
    size_t amp = query.find('&', at);
    if (amp == std::string::npos) amp = query.size();
    const std::string piece = query.substr(at, amp - at);
    const size_t eq = piece.find('=');
    if (eq != std::string::npos) v.emplace(piece.substr(0, eq), BrokerageCodec::UrlDecode(piece.substr(eq + 1)));
    at = amp + 1;
  }
  auto has = [&](const char* k) { return v.count(k) && !v[k].empty(); };
  // The sign-on values: the user, the branch of one of the customers, and the builder's stamp
  // (YYYYMMDDhhmm), hash and enciphered account.
  const std::string& stamp = v["d"];
  if (!has("a") || !has("b") || !has("c") || !has("e") || stamp.size() != 12 ||
      stamp.find_first_not_of("0123456789") != std::string::npos)
    return Html("<p id='result'>refused: not signed on</p>", 403);
  std::string aid;
  {
    std::lock_guard<std::mutex> lk(lock);
    for (const auto& a : accounts)
      if (a.u1 == v["b"]) aid = a.u0;
  }
  if (aid.empty()) return Html("<p id='result'>refused: unknown branch</p>", 403);
  if (!ledger->IsOpen()) return Html("<p id='result'>refused: books unavailable</p>", 503);
  const std::string& symbol = v["f"];
  const std::string& side = v["g"];
  char* end = nullptr;
  const double price = has("i") ? std::strtod(v["i"].c_str(), &end) : 0;
  if (symbol.empty() || symbol.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") !=
                            std::string::npos ||
      (side != "B" && side != "S") || v["h"] != "0" || !end || *end || !(price > 0))
    return Html("<p id='result'>refused: the order is not complete</p>", 400);
  LedgerOrderRequest o;
  o.aid = aid;
  o.tt = "0";
  o.ot = "0";
  o.bs = side;
  o.stock = symbol;
  o.quantity = "1";
  o.priceType = "L";
  o.price = v["i"];
  o.source = "web";
  const LedgerResult placed = ledger->PlaceOrder(o);
  if (!placed.ok()) return Html("<p id='result'>refused: " + HtmlText(placed.message) + "</p>", 400);
  return Html("<p id='result'>accepted " + std::to_string(placed.id) + "</p>");
}

HttpResponse BrokerageServer::Impl::Handle(const HttpRequest& http) {
  if (std::optional<HttpResponse> page = WebTrade(http)) return *page;
  const long long now = Now();
  // The time the answers show is the books' (the market's) time; the checks of the times the
  // clients send keep the double's own clock (Now).
  const std::string serverTime = ServerTime(Local(ledger->NowSeconds()));
  BrokerageRequest r;
  r.method = http.method;
  r.version = http.version;
  r.headers = http.headers;
  r.rawBody = http.body;
  // The session's token is a secret as the password is: what the double keeps shows "***".
  for (auto& h : r.headers) {
    if (strcasecmp(h.first.c_str(), "Cookie") != 0) continue;
    const std::string name = CookieName() + "=";
    for (size_t at = h.second.find(name); at != std::string::npos; at = h.second.find(name, at + 1)) {
      const size_t from = at + name.size(), end = h.second.find(';', from);
      h.second.replace(from, (end == std::string::npos ? h.second.size() : end) - from, "***");
    }
  }

  // "/<server>/<Page>.aspx"; the keep-alive URL may carry a doubled slash.
  std::string path = http.target.substr(0, http.target.find('?'));
  for (const char* s : kServers) {
    std::string prefix = std::string("/") + s + "/";
    if (path.compare(0, prefix.size(), prefix) == 0) {
      r.server = s;
      path.erase(0, prefix.size());
      break;
    }
  }
  while (!path.empty() && path[0] == '/') path.erase(0, 1);
  if (r.server.empty() || path.size() <= 5 || Lower(path.substr(path.size() - 5)) != ".aspx" ||
      path.find('/') != std::string::npos) {
    return Xml("not found", 404);
  }
  r.page = path.substr(0, path.size() - 5);
  if (Lower(r.page) == "check") r.page = "check";

  BrokerageFault fault;
  BrokeragePageScript script;
  BrokerageConfig cfg;
  {
    std::lock_guard<std::mutex> g(lock);
    auto pf = pageFaults.find(r.page);
    fault = pf != pageFaults.end() ? pf->second : this->fault;
    auto sc = scripts.find(r.page);
    if (sc == scripts.end()) sc = scripts.find("");
    if (sc != scripts.end()) script = sc->second;
    cfg = config;
  }

  // The body: "M1" encrypted text + "&Enc=M1" + NUL, or the form as it is.
  std::string body = http.body;
  const std::string* method = http.Header("X-Zoph-EncMethod");
  if (method && *method == "M1") {
    r.encrypted = true;
    const std::string* key = http.Header("X-Zoph-EncKey");
    int date = 0, number = -1;
    if (!key || !BrokerageCodec::ParseEncKey(*key, &date, &number)) {
      Record(r);
      return Xml(ErrorResult(serverTime, BROKERAGE_ERR_BAD_BODY, "傳輸加密資料錯誤"));
    }
    r.encDate = date;
    r.encNumber = number;
    body = codec.DecryptBody(http.body, date, number);
  }
  auto form = BrokerageCodec::DecodeForm(body);
  r.plainBody = MaskBody(body);
  for (const auto& p : form) {
    std::string v = IsSecret(p.first) ? std::string("***") : MaskSignatureElements(p.second);
    r.params.emplace_back(p.first, v);
  }
  if (r.encrypted) {
    auto enc = std::find_if(form.begin(), form.end(), [](const auto& p) { return p.first == "Enc"; });
    if (enc == form.end() || enc->second != "M1") {
      Record(r);
      return Xml(ErrorResult(serverTime, BROKERAGE_ERR_BAD_BODY, "傳輸資料解密失敗"));
    }
  }

  std::string opened;
  const Refusal refusal = Check(r, form, now, CookieValue(http, CookieName()), &opened, http.id);
  if (refusal.parkMs >= 0) {
    HttpResponse later;  // the listener hands the request over again at its turn
    later.parkMs = refusal.parkMs;
    return later;
  }
  Record(r);
  if (fault == BrokerageFault::Delay) {
    if (!this->http.Wait(cfg.delayMs)) return Xml(std::string());
  }
  if (fault != BrokerageFault::None && fault != BrokerageFault::Delay && fault != BrokerageFault::BigHeaders &&
      fault != BrokerageFault::Refuse) {
    return Faulted(fault, r, serverTime);
  }
  BrokerageAnswer answer;
  if (!refusal.code.empty()) {
    answer.body = ErrorResult(serverTime, refusal.code, refusal.text);
  } else if (script) {
    answer = script(r);
  } else if ((pages.Has(r.page) || r.page == "ePwdState" || r.page == "eChangePwd") && ActsForAnAccount(r.page) &&
             NamesNoAccount(r)) {
    answer.body = ErrorResult(serverTime, BROKERAGE_ERR_NO_ACCOUNT, "未指定帳號");
  } else if (auto own = AccountPage(r, form, serverTime)) {
    answer = *own;
  } else if (auto refused = OrderSignatureRefusal(r.page, form, serverTime)) {
    answer.body = *refused;  // a signed order whose certificate signature does not verify
  } else {
    BrokeragePageContext ctx{serverTime};
    answer = pages.Find(r.page)(r, ctx);
  }
  if (fault == BrokerageFault::BigHeaders) answer.headers.emplace_back("X-Padding", std::string(1100, 'p'));
  // The client keeps the session's cookie for the double's every server (the path is "/").
  if (!opened.empty()) answer.headers.emplace_back("Set-Cookie", CookieName() + "=" + opened + "; Path=/; HttpOnly");
  return Finish(answer, http, now);
}

// ---- The public face ---------------------------------------------------------------------------

BrokerageServer::BrokerageServer() : impl_(std::make_unique<Impl>()) { impl_->OpenLedger(); }

BrokerageServer::BrokerageServer(BrokerageConfig config) : impl_(std::make_unique<Impl>()) {
  impl_->config = std::move(config);
  impl_->OpenLedger();
}

BrokerageServer::~BrokerageServer() { Stop(); }

bool BrokerageServer::Start(int port) {
  if (impl_->http.Running()) return true;
  std::string error;
  if (!impl_->keys.Load(BrokerageKeys::Locate(impl_->config.keysFile), &error)) {
    fprintf(stderr, "brokerage double: %s\n", error.c_str());
    return false;
  }
  Impl* impl = impl_.get();
  HttpLimits limits;
  limits.name = "broker";
  limits.maxBody = impl_->config.maxBodyBytes;
  limits.maxConnections = impl_->config.maxConnections;
  limits.idleMs = impl_->config.idleTimeoutMs;
  // A parked password whose client left gives its turn up.
  impl_->http.SetParkedGoneListener([impl](unsigned long long id) {
    std::lock_guard<std::mutex> g(impl->lock);
    impl->turns.Cancel(id);
  });
  return impl_->http.Start(port, [impl](const HttpRequest& req) { return impl->Handle(req); }, limits);
}

void BrokerageServer::Stop() { impl_->http.Stop(); }

bool BrokerageServer::IsRunning() const { return impl_->http.Running(); }

int BrokerageServer::Port() const { return impl_->http.Port(); }

std::string BrokerageServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }

std::string BrokerageServer::ServerUrl(const std::string& server) const { return BaseUrl() + "/" + server + "/"; }

void BrokerageServer::SetMessageChannel(const BrokerageMessageChannel& channel) {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->channel = channel;
}

void BrokerageServer::AddAccount(const BrokerageAccount& account) {
  std::lock_guard<std::mutex> g(impl_->lock);
  auto& list = impl_->accounts;
  auto it = std::find_if(list.begin(), list.end(), [&](const BrokerageAccount& a) { return a.u0 == account.u0; });
  if (it != list.end()) *it = account;
  else list.push_back(account);
}

std::string BrokerageServer::SessionCookieName() const { return impl_->CookieName(); }

std::vector<std::string> BrokerageServer::PageNames() const { return impl_->pages.Names(); }

std::optional<BrokerageAccount> BrokerageServer::Account(const std::string& u0) const {
  std::lock_guard<std::mutex> g(impl_->lock);
  for (const BrokerageAccount& a : impl_->accounts)
    if (a.u0 == u0) return a;
  return std::nullopt;
}

void BrokerageServer::ClearAccounts() {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->accounts.clear();
  // What proved or guessed at the accounts goes with them.
  impl_->sessions.clear();
  impl_->failures.clear();
  impl_->turns.Clear();
}

void BrokerageServer::SetConfig(const BrokerageConfig& config) {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->config = config;
}

BrokerageConfig BrokerageServer::GetConfig() const {
  std::lock_guard<std::mutex> g(impl_->lock);
  return impl_->config;
}

void BrokerageServer::SetFault(BrokerageFault fault) {
  BrokerageFault old;
  {
    std::lock_guard<std::mutex> g(impl_->lock);
    old = impl_->fault;
    impl_->fault = fault;
  }
  if (fault == BrokerageFault::Refuse && old != BrokerageFault::Refuse) impl_->http.Refuse();
  if (fault != BrokerageFault::Refuse && old == BrokerageFault::Refuse) impl_->http.Accept();
}

void BrokerageServer::SetPageFault(const std::string& page, BrokerageFault fault) {
  // Refusing is a matter of the listener, not of one page.
  if (fault == BrokerageFault::Refuse) return SetFault(fault);
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->pageFaults[page] = fault;
}

void BrokerageServer::ClearFaults() {
  SetFault(BrokerageFault::None);
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->pageFaults.clear();
}

void BrokerageServer::SetPageAnswer(const std::string& page, const std::string& resultXml) {
  SetPageScript(page, [resultXml](const BrokerageRequest&) {
    BrokerageAnswer a;
    a.body = resultXml;
    return a;
  });
}

void BrokerageServer::SetPageScript(const std::string& page, BrokeragePageScript script) {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->scripts[page] = std::move(script);
}

void BrokerageServer::ClearPageAnswers() {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->scripts.clear();
}

void BrokerageServer::SetGuessWaiter(std::function<bool(int ms)> wait) {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->guessWaiter = std::move(wait);
}

void BrokerageServer::SetGuessClock(std::function<long long()> nowMs) {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->guessClock = std::move(nowMs);
}

void BrokerageServer::SetClock(std::function<long long()> nowSeconds) {
  // The books keep the double's time: trade dates and event times follow the same clock.
  impl_->ledger->SetClock(nowSeconds);
  impl_->futures->SetClock(nowSeconds);
  impl_->foreign->SetClock(nowSeconds);
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->clock = std::move(nowSeconds);
}

BrokerageLedger& BrokerageServer::Ledger() { return *impl_->ledger; }
BrokerageFuturesLedger& BrokerageServer::FuturesLedger() { return *impl_->futures; }
BrokerageForeignLedger& BrokerageServer::ForeignLedger() { return *impl_->foreign; }

int BrokerageServer::Connections() const { return impl_->http.Accepted(); }
int BrokerageServer::OpenConnections() const { return impl_->http.Open(); }

std::vector<BrokerageRequest> BrokerageServer::Requests() const {
  std::lock_guard<std::mutex> g(impl_->lock);
  return std::vector<BrokerageRequest>(impl_->requests.begin(), impl_->requests.end());
}

std::optional<BrokerageRequest> BrokerageServer::LastRequest() const {
  std::lock_guard<std::mutex> g(impl_->lock);
  if (impl_->requests.empty()) return std::nullopt;
  return impl_->requests.back();
}

void BrokerageServer::ClearRequests() {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->requests.clear();
}

}  // namespace sim
