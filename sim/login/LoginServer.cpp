#include "sim/login/LoginServer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "sim/brokerage/BrokerageHttp.h"
#include "sim/brokerage/GuessPace.h"
#include "sim/clock/SimCalendar.h"
#include "sim/clock/SimWallClock.h"
#include "sim/login/HttpForm.h"
#include "sim/login/InfoPages.h"
#include "sim/login/LoginStore.h"
#include "sim/login/Pbkdf2.h"
#include "sim/login/ReportService.h"

namespace sim {

namespace {

// A notice poll is held this long at most when it names a wait; wait=-1 holds it until there is
// something to answer (a notice, a newer poll of the session, its end, the client's hang-up or the
// server's stop), so a quiet session costs nothing.
constexpr int kMaxWaitMs = 30000;
constexpr size_t kMaxNoticesPerAnswer = 64;
constexpr size_t kMaxQueuedNotices = 256;
constexpr size_t kMaxLogLines = 2000;
constexpr size_t kMaxFarewells = 1024;
constexpr size_t kMaxFailureEntries = 4096;
// The answer to a wrong password of a name whose attempts wait; the program shows its text (Msg).
constexpr int kCodeTooMany = 10;

std::string Xml(const pugi::xml_document& doc) {
  std::ostringstream os;
  doc.save(os, "", pugi::format_raw | pugi::format_no_declaration);
  return os.str();
}

HttpResponse XmlAnswer(const pugi::xml_document& doc) {
  HttpResponse r;
  r.headers.push_back({"Content-Type", "text/xml"});
  r.body = Xml(doc);
  return r;
}

HttpResponse CodeAnswer(int code, const std::string& msg = std::string()) {
  pugi::xml_document doc;
  pugi::xml_node data = doc.append_child("Result").append_child("Data");
  data.append_attribute("Code") = code;
  if (!msg.empty()) data.append_attribute("Msg") = msg.c_str();
  return XmlAnswer(doc);
}

void Text(pugi::xml_node parent, const char* name, const std::string& text) {
  parent.append_child(name).text() = text.c_str();
}

void AppendHosts(pugi::xml_node data, const LoginGroup& g) {
  pugi::xml_node grp = data.append_child("ServerGroup");
  grp.append_attribute("ID") = g.id.c_str();
  grp.append_attribute("Name") = g.name.c_str();
  pugi::xml_node hosts = data.append_child("HalpSInfo");
  for (size_t i = 0; i < g.hosts.size(); ++i) {
    pugi::xml_node s = hosts.append_child("S");
    s.append_attribute("I") = static_cast<int>(i);
    s.text() = g.hosts[i].c_str();
  }
}

std::string NewKey() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) return std::string();
  return HexText(b, sizeof b);
}

// Which notice a page is: the first 16 hex digits of its SHA-256, so a changed page has another.
std::string NoticeCookieOf(const std::string& html) {
  if (html.empty()) return std::string();
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(html.data()), html.size(), digest);
  return "N" + HexText(digest, 8);
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The work of checking one password, spent for a name the store does not know, so that the
// answer's time does not tell which names are users.
void SpendHashTime(const std::string& password, int iterations) {
  static const unsigned char salt[16] = {0};
  unsigned char out[32];
  sim::Pbkdf2HmacSha256(password.data(), password.size(), salt, sizeof salt, std::max(iterations, 1), out, sizeof out);
}

HttpResponse Forbidden() {
  HttpResponse r;
  r.status = 403;
  r.reason = "Forbidden";
  return r;
}

}  // namespace

struct LoginServer::Impl {
  struct Session {
    std::string user;
    std::string group;
    std::string pushKey;  // this login's own message (push) key
    std::string reportTicket;  // what opens the report service to this login
    std::deque<LoginNotice> notices;
    // The session's newest notice poll: an older one still held (its client gave up on it and
    // asked again on another connection) answers at once, empty, and leaves the notices to it.
    unsigned long long poll = 0;
  };
  // Failed password checks of one user name or one client address, forgotten once none came for
  // the window.
  struct Failures {
    int count = 0;
    long long last = 0;  // ms of the last failure
  };

  LoginServerConfig config;
  LoginStore store;
  ReportService reports;
  BrokerageHttp http;
  mutable std::mutex mu;
  std::condition_variable cv;
  std::map<std::string, Session> sessions;  // by session key
  // Sessions ended by the server (a later login, a forced logout): freed at once, only the
  // notice that tells their client why is kept, until polled (the oldest go first).
  std::map<std::string, LoginNotice> farewells;
  std::deque<std::string> farewellOrder;
  std::map<std::string, Failures> userFailures, clientFailures;
  GuessTurns turns;  // the names' schedules of password checks
  std::vector<LoginUpdateItem> updates;
  std::deque<std::string> log;
  LoginFault fault = LoginFault::None;
  std::string forcedUpgrade;  // the message of code 17; "" serves every version
  std::function<void(const std::string&, const std::string&)> sink;
  bool stopping = false;
  int logins = 0;
  int heldPolls = 0;  // notice polls waiting in Notices
  std::string noticeHtml, noticeCookie;
  std::string kycHtml;                  // the know-your-customer page; "" asks no one for it
  std::vector<std::string> kycUsers;    // the Morv-USER header of each request of the page
  std::vector<std::pair<std::string, std::string>> kycForms;  // and its method and body

  void Log(const std::string& line) {
    log.push_back(line);
    if (log.size() > kMaxLogLines) log.pop_front();
  }

  void Queue(Session& s, const LoginNotice& n) {
    if (s.notices.size() < kMaxQueuedNotices) s.notices.push_back(n);
  }

  // Ends every session of a user at once (mu held); its client learns why on its next poll.
  void EndSessions(const std::string& user, const LoginNotice& why) {
    for (auto it = sessions.begin(); it != sessions.end();) {
      if (it->second.user != user) {
        ++it;
        continue;
      }
      if (farewellOrder.size() >= kMaxFarewells) {
        farewells.erase(farewellOrder.front());
        farewellOrder.pop_front();
      }
      farewells[it->first] = why;
      farewellOrder.push_back(it->first);
      it = sessions.erase(it);
    }
    cv.notify_all();
  }

  long long Now() const { return config.clockMs ? config.clockMs() : NowMs(); }
  GuessPace Pace() const { return GuessPace{config.maxUserFailures, config.firstGuessWaitMs, config.maxGuessWaitMs}; }
  // The failures of a name or client now (mu held); those of a window gone quiet are forgotten.
  int FailuresOf(std::map<std::string, Failures>& table, const std::string& key) {
    auto it = table.find(key);
    if (it == table.end()) return 0;
    if (Now() - it->second.last >= config.failureWindowSeconds * 1000LL) {
      table.erase(it);
      return 0;
    }
    return it->second.count;
  }
  int Fail(std::map<std::string, Failures>& table, const std::string& key) {
    const long long now = Now();
    if (table.size() >= kMaxFailureEntries && !table.count(key)) {
      // Full: the stalest windows go first.
      for (auto it = table.begin(); it != table.end();)
        it = now - it->second.last >= config.failureWindowSeconds * 1000LL ? table.erase(it) : std::next(it);
      if (table.size() >= kMaxFailureEntries) table.erase(table.begin());
    }
    Failures& f = table[key];
    f.last = now;
    return ++f.count;
  }
  // The answer to a wrong password of a name whose attempts wait: what the next one waits. It
  // tells nothing of the name (unknown names are slowed the same way).
  HttpResponse TooManyAttempts(int nextWaitMs) {
    return CodeAnswer(kCodeTooMany, "too many attempts, try again in " + std::to_string((nextWaitMs + 999) / 1000) + " s");
  }
  // Before a password of the name is checked (mu held): its turn in the name's schedule (the
  // guessing pace: the name's checks one after another, each no earlier than the one before it
  // plus the wait its failures ask for), no earlier than the client's slowdown once its address
  // failed often. An address is slowed, never refused: every local client shares 127.0.0.1, so
  // it cannot tell one user from another. nullopt: check it now (CheckUser ends the turn).
  // Otherwise the answer: parked until its turn (no thread waits), or a turn too far off
  // refused at once, unchecked; code 5 when the server stops.
  std::optional<HttpResponse> TakeTurn(std::unique_lock<std::mutex>& lock, const std::string& client,
                                       const std::string& shown, unsigned long long attempt) {
    for (;;) {
      if (stopping) return CodeAnswer(5);
      const int failures = FailuresOf(userFailures, shown);
      const bool first = !turns.Knows(attempt);
      const int slow = first && FailuresOf(clientFailures, client) >= config.maxClientFailures ? config.clientSlowMs : 0;
      const GuessTurns::Turn turn = turns.Ask(shown, attempt, Now(), failures, Pace(), slow);
      if (turn.kind == GuessTurns::Turn::kNow) return std::nullopt;
      if (turn.kind == GuessTurns::Turn::kRefused) return TooManyAttempts(turn.ms);
      if (first && Pace().WaitMs(failures) > 0) Log("attempt paused " + shown);
      if (first && slow > 0) Log("attempt slowed " + shown);
      if (!config.wait) {
        HttpResponse later;
        later.parkMs = turn.ms;
        return later;
      }
      lock.unlock();
      const bool waited = config.wait(turn.ms);
      lock.lock();
      if (!waited || stopping) {
        turns.Cancel(attempt);
        return CodeAnswer(5);
      }
    }
  }

  // Checks a user's password outside the server's lock (hashing is slow on purpose); for a name
  // the store does not know the same work is spent. A failure counts against the name and the
  // client; a success forgets the name's failures.
  // *nextWaitMs: after a wrong password, what the name's next attempt waits.
  std::optional<LoginUser> CheckUser(const std::string& name, const std::string& password, const std::string& client,
                                     bool* passwordOk, int* nextWaitMs) {
    std::optional<LoginUser> user;
    if (name.size() <= 64) user = store.GetUser(name);
    *passwordOk = user && store.CheckPassword(name, password);
    if (!user) SpendHashTime(password, config.hashIterations);
    std::lock_guard<std::mutex> lock(mu);
    const std::string key = name.substr(0, 64);
    *nextWaitMs = 0;
    if (*passwordOk) {
      // Failures that already slow the name stay: the guessing stays slow after the holder's login.
      if (FailuresOf(userFailures, key) < config.maxUserFailures) userFailures.erase(key);
    } else {
      const int failures = Fail(userFailures, key);
      *nextWaitMs = Pace().WaitMs(failures);
      Fail(clientFailures, client);
    }
    turns.Checked(key, Now(), Pace());
    if (*nextWaitMs > 0)
      *nextWaitMs = std::max(*nextWaitMs, turns.NextWaitMs(key, Now(), FailuresOf(userFailures, key), Pace()));
    return user;
  }

  HttpResponse Handle(const HttpRequest& req) {
    {
      std::unique_lock<std::mutex> lock(mu);
      if (fault == LoginFault::Slow)
        cv.wait_for(lock, std::chrono::milliseconds(config.slowMs), [&] { return stopping; });
      if (stopping) {
        HttpResponse r;
        r.status = 503;
        r.reason = "Service Unavailable";
        r.close = true;
        return r;
      }
    }
    std::string path = req.target.substr(0, req.target.find('?'));
    if (config.reportService && path.rfind("/TDS/", 0) == 0) return reports.Handle(req);
    if (req.method == "GET" && path == "/vornsvr/notice") return NoticePage();
    if (path == "/vornsvr/kyc") return KycPage(req);
    if (req.method == "GET" && !config.webFolder.empty() && path.rfind("/vornsvr/", 0) != 0) {
      // The information pages made from the market's data, else the folder's files.
      HttpResponse page;
      const size_t q = req.target.find('?');
      if (GenerateInfoPage(path, q == std::string::npos ? std::string() : req.target.substr(q + 1), &page.body)) {
        page.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
        return page;
      }
      return WebPage(path);
    }
    if (req.method != "POST" || path.rfind("/vornsvr/", 0) != 0) {
      HttpResponse r;
      r.status = 404;
      r.reason = "Not Found";
      return r;
    }
    std::string page = path.substr(9);
    auto form = DecodeForm(req.body);
    if (page == "login") return Login(form, req.peer, req.id);
    const std::string* key = req.Header("X-Vorn-Session");
    if (page == "notify") return Notices(key ? *key : std::string(), form, req);
    // A user whose password expired has no session: proving the old password is enough.
    if (page == "passwd" && !key) return ChangePassword(form["user"], form, false, req.peer, req.id);
    std::unique_lock<std::mutex> lock(mu);
    auto it = key ? sessions.find(*key) : sessions.end();
    if (it == sessions.end()) return Forbidden();
    if (page == "logout") {
      Log("logout " + it->second.user);
      sessions.erase(it);
      return CodeAnswer(0);
    }
    if (page == "group") {
      std::vector<LoginGroup> groups = store.Groups();
      if (groups.empty()) return CodeAnswer(5);
      LoginGroup pick = groups.front();
      auto user = store.GetUser(it->second.user);
      if (form["mode"] == "default") {
        if (user)
          for (const LoginGroup& g : groups)
            if (g.id == user->group) pick = g;
      } else {
        const std::string& current = form["current"];
        for (size_t i = 0; i < groups.size(); ++i)
          if (groups[i].id == current) pick = groups[(i + 1) % groups.size()];
      }
      const bool moved = it->second.group != pick.id;
      it->second.group = pick.id;
      Log("group " + it->second.user + " " + pick.id);
      // A session that moved hears that its switch is done (session message 18, state 3): the
      // windows that wait for it, or read their lists by the group, go on.
      if (moved) {
        Queue(it->second, {3, 0, 18, "3"});
        cv.notify_all();
      }
      pugi::xml_document doc;
      pugi::xml_node data = doc.append_child("Result").append_child("Data");
      data.append_attribute("Code") = 0;
      AppendHosts(data, Announced(pick));
      return XmlAnswer(doc);
    }
    if (page == "passwd") {
      std::string user = it->second.user;
      lock.unlock();
      return ChangePassword(user, form, true, req.peer, req.id);
    }
    if (page == "update") {
      pugi::xml_document doc;
      pugi::xml_node root = doc.append_child("Update");
      for (const LoginUpdateItem& item : updates) {
        pugi::xml_node n = root.append_child("Item");
        n.append_attribute("Name") = item.name.c_str();
        for (const LoginUpdateEntry& e : item.entries) {
          pugi::xml_node en = n.append_child("Entry");
          en.append_attribute("Name") = e.name.c_str();
          en.append_attribute("Version") = e.version.c_str();
          en.append_attribute("Url") = e.url.c_str();
          en.append_attribute("Desc") = e.description.c_str();
        }
      }
      return XmlAnswer(doc);
    }
    HttpResponse r;
    r.status = 404;
    r.reason = "Not Found";
    return r;
  }

  // Codes: 0 changed, 1 unknown user or wrong old password, 2 locked account, 6 new password
  // refused. The expired mark goes only once the new hash is stored.
  HttpResponse ChangePassword(const std::string& name, std::map<std::string, std::string>& form, bool inSession,
                              const std::string& client, unsigned long long attempt) {
    const std::string shown = name.size() <= 64 ? name : name.substr(0, 64);
    LoginFault f;
    {
      std::unique_lock<std::mutex> lock(mu);
      f = fault;
      if (std::optional<HttpResponse> notNow = TakeTurn(lock, client, shown, attempt)) return *notNow;
    }
    bool passwordOk = false;
    int nextWait = 0;
    std::optional<LoginUser> user = CheckUser(name, form["old"], client, &passwordOk, &nextWait);
    std::lock_guard<std::mutex> lock(mu);
    if (!user || (!inSession && f == LoginFault::WrongPassword) || !passwordOk) {
      Log("password change refused (user or password) " + shown);
      return nextWait > 0 ? TooManyAttempts(nextWait) : CodeAnswer(1);
    }
    if (!inSession && (user->locked || fault == LoginFault::Locked)) {
      Log("password change refused (locked) " + name);
      return CodeAnswer(2);
    }
    const std::string& fresh = form["new"];
    if (fresh.empty() || fresh.size() > 64 || !store.SetPassword(name, fresh) || !store.SetExpired(name, false))
      return CodeAnswer(6);
    Log("password changed " + name);
    return CodeAnswer(0);
  }

  // A file of the web folder. Every segment is plain ([A-Za-z0-9_.-], not starting with '.'),
  // so no request names a file outside the folder.
  HttpResponse WebPage(const std::string& path) {
    HttpResponse r;
    r.status = 404;
    r.reason = "Not Found";
    std::string rel = path.substr(1);
    if (rel.empty() || rel.size() > 200) return r;
    size_t start = 0;
    while (start <= rel.size()) {
      size_t end = rel.find('/', start);
      if (end == std::string::npos) end = rel.size();
      const std::string seg = rel.substr(start, end - start);
      if (seg.empty() || seg[0] == '.') return r;
      for (char c : seg)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return r;
      start = end + 1;
    }
    // A path without an extension names its ".html" file, or else its folder's index page
    // ("/quote/tse" is quote/tse.html or quote/index.html, which reads its market off the path).
    const size_t slash = rel.rfind('/');
    std::ifstream in;
    if (rel.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) {
      in.open(config.webFolder + "/" + rel + ".html", std::ios::binary);
      if (!in) {
        rel = (slash == std::string::npos ? std::string() : rel.substr(0, slash + 1)) + "index.html";
      } else {
        rel += ".html";
      }
    }
    if (!in.is_open()) in.open(config.webFolder + "/" + rel, std::ios::binary);
    if (!in) return r;
    std::stringstream body;
    body << in.rdbuf();
    const std::string ext = rel.substr(rel.rfind('.') + 1);
    const char* type = ext == "html" || ext == "aspx" ? "text/html; charset=utf-8"
                       : ext == "js" ? "application/javascript; charset=utf-8"
                       : ext == "css" ? "text/css; charset=utf-8"
                                      : "application/octet-stream";
    r.status = 200;
    r.reason = "OK";
    r.headers.push_back({"Content-Type", type});
    r.body = body.str();
    return r;
  }

  // A stored address of the pages' host without a port ("http://127.0.0.1/help", or its
  // outside-browser form "ohttp://127.0.0.1/help") names this server when it serves the pages.
  std::string OnThisServer(const std::string& value) const {
    if (config.webFolder.empty()) return value;
    for (const char* scheme : {"http", "ohttp"}) {
      const std::string bare = std::string(scheme) + "://127.0.0.1/";
      if (value.rfind(bare, 0) == 0)
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(http.Port()) + "/" + value.substr(bare.size());
    }
    return value;
  }

  // The group's hosts, with this server as the HTML server when it serves pages.
  LoginGroup Announced(const LoginGroup& g) const {
    LoginGroup out = g;
    if (!config.webFolder.empty() && !out.hosts.empty()) out.hosts[0] = "127.0.0.1:" + std::to_string(http.Port());
    return out;
  }

  HttpResponse NoticePage() {
    std::lock_guard<std::mutex> lock(mu);
    HttpResponse r;
    if (noticeHtml.empty()) {
      r.status = 404;
      r.reason = "Not Found";
      return r;
    }
    r.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
    r.body = noticeHtml;
    return r;
  }

  HttpResponse KycPage(const HttpRequest& req) {
    std::lock_guard<std::mutex> lock(mu);
    HttpResponse r;
    if (kycHtml.empty()) {
      r.status = 404;
      r.reason = "Not Found";
      return r;
    }
    const std::string* user = req.Header("Morv-USER");
    if (kycUsers.size() < kMaxLogLines) {
      kycUsers.push_back(user ? *user : std::string());
      kycForms.emplace_back(req.method, req.body);
    }
    r.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
    r.body = kycHtml;
    return r;
  }

  HttpResponse Login(std::map<std::string, std::string>& form, const std::string& client, unsigned long long attempt) {
    const std::string& name = form["user"];
    const std::string shown = name.size() <= 64 ? name : name.substr(0, 64);
    {
      std::unique_lock<std::mutex> lock(mu);
      if (std::optional<HttpResponse> notNow = TakeTurn(lock, client, shown, attempt)) return *notNow;
    }
    bool passwordOk = false;
    int nextWait = 0;
    std::optional<LoginUser> user = CheckUser(name, form["pwd"], client, &passwordOk, &nextWait);
    std::unique_lock<std::mutex> lock(mu);
    LoginFault f = fault;
    if (!user || f == LoginFault::WrongPassword || !passwordOk) {
      Log("login refused (user or password) " + shown);
      return nextWait > 0 ? TooManyAttempts(nextWait) : CodeAnswer(1);
    }
    if (user->locked || f == LoginFault::Locked) {
      Log("login refused (locked) " + name);
      return CodeAnswer(2);
    }
    if (user->expired || f == LoginFault::Expired) {
      Log("login refused (expired) " + name);
      return CodeAnswer(4);
    }
    if (!forcedUpgrade.empty()) {
      Log("login refused (version) " + name);
      return CodeAnswer(17, forcedUpgrade);
    }
    // Another login of the same user ends the earlier sessions (and their push keys).
    EndSessions(name, {1, 3, 0, std::string()});
    std::string key = NewKey(), pushKey = NewKey(), ticket = NewKey();
    if (key.empty() || pushKey.empty() || ticket.empty()) return CodeAnswer(5);
    auto group = store.GetGroup(user->group);
    if (!group) {
      auto all = store.Groups();
      if (!all.empty()) group = all.front();
    }
    Session s;
    s.user = name;
    s.group = group ? group->id : std::string();
    s.pushKey = pushKey;
    s.reportTicket = ticket;
    sessions[key] = s;
    ++logins;
    Log("login " + name);
    cv.notify_all();
    const std::string cookie = noticeCookie;
    const bool kyc = !kycHtml.empty();
    lock.unlock();

    pugi::xml_document doc;
    pugi::xml_node data = doc.append_child("Result").append_child("Data");
    data.append_attribute("Code") = 0;
    auto item = [&](int kind) {
      auto it = user->items.find({kind, ""});
      return it == user->items.end() ? std::string() : it->second;
    };
    // The moment the market's clock reads (seconds since 1970 UTC): the program's clock keeps it.
    const long long now = (SimWallNowMs() - SIM_UTC_OFFSET_MS) / 1000;
    std::string serverTime = std::to_string(now) + "-0";
    Text(data, "HalpKey", pushKey);
    Text(data, "App", item(2));
    Text(data, "Exch", item(0));
    Text(data, "News", item(1));
    Text(data, "LastAuthTime", item(3));
    Text(data, "DefExch", item(6));
    Text(data, "DefExchPush", item(7));
    Text(data, "UserIDFull", item(9));
    Text(data, "ServerTime", serverTime);
    Text(data, "AutoLogoutTime", item(14));
    for (const auto& [k, v] : user->extras) {
      pugi::xml_node e = data.append_child("Extra");
      e.append_attribute("Name") = k.c_str();
      e.text() = OnThisServer(v).c_str();
    }
    // The login asks the user to confirm the customer data on the know-your-customer page.
    if (kyc) {
      pugi::xml_node e = data.append_child("Extra");
      e.append_attribute("Name") = "KycUrl";
      e.text() = ("http://127.0.0.1:" + std::to_string(http.Port()) + "/vornsvr/kyc").c_str();
    }
    if (!cookie.empty()) {
      const std::string url = "http://127.0.0.1:" + std::to_string(http.Port()) + "/vornsvr/notice";
      for (const auto& [k, v] : {std::pair<const char*, std::string>{"Notice", url}, {"NoticeCookie", cookie}}) {
        pugi::xml_node e = data.append_child("Extra");
        e.append_attribute("Name") = k;
        e.text() = v.c_str();
      }
    }
    for (const auto& [k, v] : user->items) {
      static const int kNamed[] = {0, 1, 2, 3, 4, 6, 7, 9, 13, 14};
      if (std::find(std::begin(kNamed), std::end(kNamed), k.first) != std::end(kNamed)) continue;
      pugi::xml_node e = data.append_child("Item");
      e.append_attribute("Kind") = k.first;
      if (!k.second.empty()) e.append_attribute("Key") = k.second.c_str();
      e.text() = v.c_str();
    }
    for (const auto& [k, v] : user->userInfo) {
      pugi::xml_node e = data.append_child("UserInfo");
      e.append_attribute("Kind") = k.first;
      if (!k.second.empty()) e.append_attribute("Key") = k.second.c_str();
      e.text() = OnThisServer(v).c_str();
    }
    if (group) AppendHosts(data, Announced(*group));
    Text(data, "SessionKey", key);
    static const char* kAuthNames[][2] = {{"ExchAuth", "Exch"}, {"NewsAuth", "News"}, {"AppAuth", "App"}};
    for (int kind = 0; kind < 3; ++kind) {
      pugi::xml_node list;
      for (const LoginAuth& a : user->auths) {
        if (a.kind != kind) continue;
        if (!list) list = data.append_child(kAuthNames[kind][0]);
        pugi::xml_node r = list.append_child(kAuthNames[kind][1]);
        r.append_attribute("ID") = a.id.c_str();
        r.append_attribute("StartDate") = a.startDate.c_str();
        r.append_attribute("EndDate") = a.endDate.c_str();
        r.append_attribute("Valid") = a.valid ? "Y" : "N";
        r.append_attribute("Substitute") = a.substitute.c_str();
        r.append_attribute("ExchTitle") = a.exchTitle.c_str();
        r.append_attribute("RealExch") = a.realExch.c_str();
        r.append_attribute("US_RT_SIGN") = a.usRtSign.c_str();
      }
    }
    if (!user->configXml.empty()) Text(data, "UserConfig", user->configXml);
    // The demo user trades through the report service of this server.
    if (config.reportService && name == "demo") {
      pugi::xml_node drix = data.append_child("Drix");
      drix.append_attribute("BranchID") = reports.BranchID().c_str();
      drix.append_attribute("Title") = reports.Title().c_str();
      drix.append_attribute("Kind") = config.reportKind;
      drix.append_attribute("Accounts") = "";
      drix.append_attribute("Server") = ("127.0.0.1:" + std::to_string(http.Port()) + "\\TDS").c_str();
      drix.append_attribute("Key") = ticket.c_str();
      // The report service's push channel only where the login offers the report service: a
      // channel named but never served would leave the push connections part-way up.
      const ReportService::PushChannel channel = reports.GetPushChannel();
      if (!channel.name.empty() && config.reportKind != 0) {
        pugi::xml_node service = drix.append_child("Service");
        service.append_attribute("Name") = channel.name.c_str();
        service.append_attribute("Host") = channel.host.c_str();
        service.append_attribute("Port") = channel.port;
        for (const ReportService::PushChannel& more : reports.GetKindChannels()) {
          pugi::xml_node entry = drix.append_child("Service");
          entry.append_attribute("Name") = more.name.c_str();
          entry.append_attribute("Host") = more.host.c_str();
          entry.append_attribute("Port") = more.port;
        }
      }
    }
    return XmlAnswer(doc);
  }

  HttpResponse Notices(const std::string& key, std::map<std::string, std::string>& form, const HttpRequest& req) {
    const bool unbounded = form["wait"] == "-1";
    const int wait = unbounded ? 0 : std::clamp(std::atoi(form["wait"].c_str()), 0, kMaxWaitMs);
    std::unique_lock<std::mutex> lock(mu);
    unsigned long long mine = 0;
    if (auto it = sessions.find(key); it != sessions.end()) {
      mine = ++it->second.poll;
      cv.notify_all();  // a poll of the session still held ends
    }
    auto superseded = [&] {
      auto it = sessions.find(key);
      return it != sessions.end() && it->second.poll != mine;
    };
    auto ready = [&] {
      auto it = sessions.find(key);
      return stopping || req.Gone() || it == sessions.end() || !it->second.notices.empty() || it->second.poll != mine;
    };
    ++heldPolls;
    if (unbounded) cv.wait(lock, ready);
    else cv.wait_for(lock, std::chrono::milliseconds(wait), ready);
    --heldPolls;
    if (stopping) {
      // The server is going down, which is not the end of the session: the held poll is cut
      // like a lost connection, so that the client logs in again once the server is back.
      HttpResponse r;
      r.status = 503;
      r.reason = "Service Unavailable";
      r.close = true;
      return r;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Notify");
    // Nobody reads the answer: what is queued stays for the session's next poll.
    if (req.Gone()) return XmlAnswer(doc);
    auto append = [&root](const LoginNotice& ln) {
      pugi::xml_node e = root.append_child("N");
      e.append_attribute("Type") = ln.type;
      e.append_attribute("Code") = ln.code;
      e.append_attribute("Cmd") = ln.command;
      e.append_attribute("Text") = ln.text.c_str();
    };
    auto it = sessions.find(key);
    if (it == sessions.end()) {
      // An ended session: its client hears why once, then the key is unknown.
      auto bye = key.empty() ? farewells.end() : farewells.find(key);
      if (bye == farewells.end()) return Forbidden();
      append(bye->second);
      farewells.erase(bye);
      farewellOrder.erase(std::find(farewellOrder.begin(), farewellOrder.end(), key));
      return XmlAnswer(doc);
    }
    if (superseded()) return XmlAnswer(doc);
    for (size_t n = 0; n < kMaxNoticesPerAnswer && !it->second.notices.empty(); ++n) {
      append(it->second.notices.front());
      it->second.notices.pop_front();
    }
    return XmlAnswer(doc);
  }
};

LoginServer::LoginServer(LoginServerConfig config) : impl_(new Impl) {
  impl_->config = std::move(config);
  SetNotice(impl_->config.noticeHtml);
}

LoginServer::~LoginServer() { Stop(); }

bool LoginServer::Start(int port) {
  Stop();
  impl_->store.SetHashIterations(impl_->config.hashIterations);
  impl_->reports.SetHashIterations(std::min(impl_->config.hashIterations, 1000));
  if (impl_->config.reportService) impl_->reports.SeedDemo();
  // The report service hears only the live logins of this server, by their report tickets.
  impl_->reports.SetTicketCheck([impl = impl_.get()](const std::string& ticket) {
    std::lock_guard<std::mutex> lock(impl->mu);
    for (const auto& [k, s] : impl->sessions)
      if (s.reportTicket.size() == ticket.size() && CRYPTO_memcmp(s.reportTicket.data(), ticket.data(), ticket.size()) == 0)
        return s.user;
    return std::string();
  });
  if (!impl_->store.Open(impl_->config.storeFile)) return false;
  if (impl_->config.seedDemo && !impl_->store.SeedDemo(impl_->config.configXml, impl_->config.demoPassword))
    return false;
  if (impl_->config.completeStore && !impl_->config.completeStore(impl_->store)) return false;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->stopping = false;
    impl_->logins = 0;
  }
  HttpLimits limits;
  limits.name = "login";
  limits.maxBody = 64 * 1024;
  limits.maxConnections = 256;
  // A parked password whose client left gives its turn up.
  impl_->http.SetParkedGoneListener([impl = impl_.get()](unsigned long long id) {
    std::lock_guard<std::mutex> lock(impl->mu);
    impl->turns.Cancel(id);
  });
  // A held poll whose client hung up ends (its wait looks at the request's Gone).
  impl_->http.SetHangUpListener([impl = impl_.get()] {
    std::lock_guard<std::mutex> lock(impl->mu);
    impl->cv.notify_all();
  });
  return impl_->http.Start(port, [this](const HttpRequest& r) { return impl_->Handle(r); }, limits);
}

void LoginServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->stopping = true;
    impl_->sessions.clear();
    impl_->farewells.clear();
    impl_->farewellOrder.clear();
  }
  impl_->cv.notify_all();
  impl_->http.Stop();
}

int LoginServer::Port() const { return impl_->http.Port(); }
std::string LoginServer::Host() const { return "127.0.0.1:" + std::to_string(Port()); }
LoginStore& LoginServer::Store() { return impl_->store; }
ReportService& LoginServer::Reports() { return impl_->reports; }

void LoginServer::SetFault(LoginFault fault) {
  LoginFault old;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    old = impl_->fault;
    impl_->fault = fault;
  }
  impl_->cv.notify_all();
  if (fault == LoginFault::Down && old != LoginFault::Down) impl_->http.Refuse();
  if (fault != LoginFault::Down && old == LoginFault::Down) impl_->http.Accept();
}

void LoginServer::SetForcedUpgrade(const std::string& message) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->forcedUpgrade = message;
}

void LoginServer::ForceLogout(const std::string& user) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->EndSessions(user, {1, 0, 0, std::string()});
  impl_->Log("forced logout " + user);
}

void LoginServer::Disconnect(const std::string& user) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  for (auto it = impl_->sessions.begin(); it != impl_->sessions.end();)
    it = it->second.user == user ? impl_->sessions.erase(it) : std::next(it);
  impl_->Log("disconnect " + user);
  impl_->cv.notify_all();
}

bool LoginServer::ChangeServerGroup(const std::string& user, const std::string& group) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (!impl_->store.GetGroup(group) || !impl_->store.SetUserGroup(user, group)) return false;
  for (auto& [k, s] : impl_->sessions)
    if (s.user == user) impl_->Queue(s, {2, 0, 0, group});
  impl_->Log("server group " + user + " " + group);
  impl_->cv.notify_all();
  return true;
}

void LoginServer::Notify(const std::string& user, const LoginNotice& notice) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  for (auto& [k, s] : impl_->sessions)
    if (s.user == user) impl_->Queue(s, notice);
  impl_->cv.notify_all();
}

void LoginServer::NotifyVersion(const std::vector<LoginUpdateItem>& items) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->updates = items;
  for (auto& [k, s] : impl_->sessions) impl_->Queue(s, {5, 0, 0, std::string()});
  impl_->cv.notify_all();
}

void LoginServer::SetNotice(const std::string& html) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->noticeHtml = html;
  impl_->noticeCookie = NoticeCookieOf(html);
}

void LoginServer::SetKycPage(const std::string& html) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->kycHtml = html;
}

std::vector<std::string> LoginServer::KycRequestUsers() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->kycUsers;
}

std::vector<std::pair<std::string, std::string>> LoginServer::KycRequestForms() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->kycForms;
}

std::string LoginServer::NoticeCookie() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->noticeCookie;
}

void LoginServer::SetUpdateList(const std::vector<LoginUpdateItem>& items) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->updates = items;
}

std::string LoginServer::UserOfQuoteKey(const std::string& key) const {
  if (key.empty()) return std::string();
  std::lock_guard<std::mutex> lock(impl_->mu);
  for (const auto& [k, s] : impl_->sessions)
    if (s.pushKey.size() == key.size() && CRYPTO_memcmp(s.pushKey.data(), key.data(), key.size()) == 0) return s.user;
  return std::string();
}

std::string LoginServer::UserOfSession(const std::string& key) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = key.empty() ? impl_->sessions.end() : impl_->sessions.find(key);
  return it == impl_->sessions.end() ? std::string() : it->second.user;
}

int LoginServer::HeldNoticePolls() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->heldPolls;
}

int LoginServer::EndedSessionsKept() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return static_cast<int>(impl_->farewells.size());
}

void LoginServer::SetMessageSink(std::function<void(const std::string&, const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->sink = std::move(sink);
}

void LoginServer::SendText(const std::string& user, const std::string& text) {
  std::function<void(const std::string&, const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    sink = impl_->sink;
  }
  if (sink) sink(user, text);
}

int LoginServer::Sessions(const std::string& user) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  int n = 0;
  for (const auto& [k, s] : impl_->sessions) n += s.user == user;
  return n;
}

int LoginServer::Connections() const { return impl_->http.Accepted(); }

int LoginServer::Logins() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->logins;
}

std::vector<std::string> LoginServer::Log() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return std::vector<std::string>(impl_->log.begin(), impl_->log.end());
}

}  // namespace sim
