#include "clientlibs/VornProxy/VornProxy.h"

#include <pthread.h>
#include <httplib.h>
#include <pugixml.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <atomic>
#include <condition_variable>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/user/message.h"
#include "platform/win32/nosigpipe.h"
#include "platform/win32/ownfolder.h"
#include "platform/win32/pathmap.h"

namespace {

// Bounds of what a server answer may hold.
constexpr size_t kMaxAnswerBytes = 1u << 20;
constexpr size_t kMaxText = 16 * 1024;
constexpr size_t kMaxConfigText = 256 * 1024;
constexpr size_t kMaxRecords = 4096;
constexpr size_t kMaxNoticesKept = 64;
// A notice poll is held by the server until it has something to say (a notice, the session's
// end, a newer poll): a quiet session wakes nobody. The read of such a poll has no time to end
// by; a dead server is found by the connection's keep-alive probes (the kernel's, which wake no
// thread here) instead, so its read time-out only bounds a server that answers none of them.
constexpr char kHeldPoll[] = "wait=-1";
constexpr int kHeldPollReadS = 24 * 3600;
constexpr int kAnswerWaitMs = 30000;  // how long the session's other answers (the update list) may take
constexpr int kRetryMs = 250;
constexpr int kLoginWaitMs = 10000;  // how long a login's answer may take
constexpr int kAuthRecord = 412;
constexpr int kNoticeRecord = 512;

using Key = std::pair<int, std::string>;

// The login result as the library holds it.
struct LoginResult {
  std::map<Key, std::string> items;
  std::map<std::string, std::string> extras;
  std::map<Key, std::string> info;
  std::vector<std::array<unsigned char, kAuthRecord>> auth[3];
  std::array<std::string, HalpSInfo::COUNT> hosts;
  std::string session;
  bool hasDrix = false;
  VORN_DRIX_INFO drix;
};

void CopyField(unsigned char* rec, int offset, int size, const char* text) {
  size_t n = std::min(std::strlen(text), static_cast<size_t>(size - 1));
  std::memcpy(rec + offset, text, n);
}

// One authorisation record from its element; false when a text is too long for its field.
bool AuthRecord(const pugi::xml_node& n, std::array<unsigned char, kAuthRecord>& rec) {
  struct F { const char* name; int offset, size; } fields[] = {
      {"ID", 0, 65},           {"StartDate", 65, 9},    {"EndDate", 74, 10},   {"Substitute", 88, 65},
      {"ExchTitle", 153, 129}, {"RealExch", 282, 65},   {"US_RT_SIGN", 347, 65}};
  rec.fill(0);
  for (const F& f : fields) {
    const char* v = n.attribute(f.name).value();
    if (std::strlen(v) >= static_cast<size_t>(f.size)) return false;
    CopyField(rec.data(), f.offset, f.size, v);
  }
  std::string valid = n.attribute("Valid").value();
  int32_t flag = valid == "Y" || valid == "1";
  std::memcpy(rec.data() + 84, &flag, 4);
  return true;
}

bool Bounded(const char* text, size_t limit = kMaxText) { return std::strlen(text) <= limit; }

// Reads a Result/Data document (a login answer or the login data document) into out. False for
// a damaged or overlong document; out is then unspecified and must be dropped.
bool ParseResult(const pugi::xml_node& data, LoginResult& out) {
  static const std::map<std::string, int> kNamed = {
      {"HalpKey", 4},    {"App", 2},          {"Exch", 0},        {"News", 1},
      {"LastAuthTime", 3}, {"DefExch", 6},    {"DefExchPush", 7}, {"UserIDFull", 9},
      {"ServerTime", 13}, {"AutoLogoutTime", 14}, {"SysMsgSeq", 8}};
  static const std::map<std::string, int> kHosts = {
      {"HTMLServer", HalpSInfo::HTML}, {"DBServer", HalpSInfo::DB}, {"RTServer", HalpSInfo::RT},
      {"RTServerPull", HalpSInfo::RT_PULL}, {"RTPort", HalpSInfo::RT_PORT}};
  static const std::map<std::string, int> kAuth = {{"ExchAuth", 0}, {"NewsAuth", 1}, {"AppAuth", 2}};
  size_t count = 0;
  for (pugi::xml_node n = data.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    if (++count > kMaxRecords) return false;
    std::string name = n.name();
    const char* text = n.text().get();
    if (name == "UserConfig") {
      if (!Bounded(text, kMaxConfigText)) return false;
      out.info[{11, ""}] = text;
      continue;
    }
    if (!Bounded(text)) return false;
    if (auto it = kNamed.find(name); it != kNamed.end()) {
      out.items[{it->second, ""}] = text;
    } else if (auto h = kHosts.find(name); h != kHosts.end()) {
      out.hosts[h->second] = text;
    } else if (name == "SessionKey") {
      out.session = text;
    } else if (name == "Item" || name == "UserInfo") {
      const char* key = n.attribute("Key").value();
      if (!n.attribute("Kind") || !Bounded(key, 256)) return false;
      (name == "Item" ? out.items : out.info)[{n.attribute("Kind").as_int(), key}] = text;
    } else if (name == "Extra") {
      const char* ename = n.attribute("Name").value();
      if (!*ename || !Bounded(ename, 256)) return false;
      out.extras[ename] = text;
    } else if (name == "ServerGroup") {
      if (!Bounded(n.attribute("ID").value(), 256) || !Bounded(n.attribute("Name").value(), 256)) return false;
      out.items[{29, ""}] = n.attribute("ID").value();
      out.items[{30, ""}] = n.attribute("Name").value();
    } else if (name == "HalpSInfo") {
      for (pugi::xml_node s = n.child("S"); s; s = s.next_sibling("S")) {
        int i = s.attribute("I").as_int(-1);
        if (i < 0 || i >= HalpSInfo::COUNT || !Bounded(s.text().get(), 1024)) return false;
        out.hosts[static_cast<size_t>(i)] = s.text().get();
      }
    } else if (auto a = kAuth.find(name); a != kAuth.end()) {
      for (pugi::xml_node r = n.first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element) continue;
        if (out.auth[a->second].size() >= kMaxRecords) return false;
        std::array<unsigned char, kAuthRecord> rec;
        if (!AuthRecord(r, rec)) return false;
        out.auth[a->second].push_back(rec);
      }
    } else if (name == "Drix") {
      out.hasDrix = true;
      for (const char* attr : {"BranchID", "Title", "Accounts", "Server", "Key"})
        if (!Bounded(n.attribute(attr).value(), 1024)) return false;
      out.drix.strBranchID = n.attribute("BranchID").value();
      out.drix.strTitle = n.attribute("Title").value();
      out.drix.strServer = n.attribute("Server").value();
      out.drix.nKind = n.attribute("Kind").as_int();
      out.drix.strAccounts = n.attribute("Accounts").value();
      out.drix.strKey = n.attribute("Key").value();
      for (pugi::xml_node s = n.child("Service"); s; s = s.next_sibling("Service")) {
        if (out.drix.services.size() >= 64 || !Bounded(s.attribute("Name").value(), 256) ||
            !Bounded(s.attribute("Host").value(), 256))
          return false;
        const pugi::xml_attribute key = s.attribute("Key");
        const int place = static_cast<int>(out.drix.services.size()) + 1;
        out.drix.services.push_back({s.attribute("Name").value(), s.attribute("Host").value(),
                                     s.attribute("Port").as_int(),
                                     key ? static_cast<int>(static_cast<uint16_t>(key.as_int())) : place});
      }
    } else if (name == "HelpSite") {
      // The help sites are the program's own; nothing of them is kept here.
    } else if (!n.first_element_by_path("*")) {
      out.extras[name] = text;  // an extra value under its own name
    }
  }
  return true;
}

// Parses a document whose root is Result/Data; the Data node, or none when damaged.
pugi::xml_node DataNode(pugi::xml_document& doc, const std::string& body) {
  if (body.empty() || body.size() > kMaxAnswerBytes) return pugi::xml_node();
  if (!doc.load_buffer(body.data(), body.size(), pugi::parse_default)) return pugi::xml_node();
  pugi::xml_node data = doc.child("Result").child("Data");
  if (!data || !data.attribute("Code")) return pugi::xml_node();
  return data;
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

// A server address "host:port" (port 80 when absent).
struct Endpoint {
  std::string host;
  int port = 80;
  std::string path;
};

std::optional<Endpoint> ParseEndpoint(const std::string& hostText, const std::string& pathText) {
  Endpoint e;
  std::string h = hostText;
  if (h.rfind("http://", 0) == 0) h = h.substr(7);
  size_t colon = h.rfind(':');
  if (colon != std::string::npos) {
    e.port = std::atoi(h.c_str() + colon + 1);
    h = h.substr(0, colon);
  }
  if (h.empty() || e.port <= 0 || e.port > 65535) return std::nullopt;
  e.host = h;
  e.path = pathText;
  while (!e.path.empty() && e.path.front() == '/') e.path.erase(0, 1);
  while (!e.path.empty() && e.path.back() == '/') e.path.pop_back();
  if (e.path.empty()) e.path = "vornsvr";
  return e;
}

struct Answer {
  int status = 0;  // 0: no answer (connection failed)
  std::string body;
  bool tooLong = false;
};

Answer Post(httplib::Client& cli, const Endpoint& e, const std::string& page, const std::string& body,
            const std::string& session) {
  httplib::Headers headers;
  if (!session.empty()) headers.emplace("X-Vorn-Session", session);
  Answer a;
  httplib::Request req;
  req.method = "POST";
  req.path = "/" + e.path + "/" + page;
  req.headers = headers;
  req.body = body;
  req.set_header("Content-Type", "application/x-www-form-urlencoded");
  req.content_receiver = [&a](const char* data, size_t n, uint64_t, uint64_t) {
    if (a.body.size() + n > kMaxAnswerBytes) {
      a.tooLong = true;
      return false;
    }
    a.body.append(data, n);
    return true;
  };
  httplib::Response res;
  httplib::Error err = httplib::Error::Success;
  NoSigPipe guard;
  if (!cli.send(req, res, err)) return a.tooLong ? Answer{200, std::string(), true} : Answer{};
  a.status = res.status;
  return a;
}

// Keep-alive probes after 20 s of silence, every 5 s, three unanswered: a peer gone without a
// word is found within 35 s.
void KeepAliveProbes(int fd) {
  int on = 1, idle = 20, interval = 5, count = 3;
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

std::unique_ptr<httplib::Client> NewClient(const Endpoint& e, int readMs) {
  auto cli = std::make_unique<httplib::Client>(e.host, e.port);
  cli->set_socket_options(KeepAliveProbes);
  cli->set_connection_timeout(2, 0);
  cli->set_read_timeout(readMs / 1000, (readMs % 1000) * 1000);
  cli->set_write_timeout(5, 0);
  cli->set_keep_alive(true);
  return cli;
}

struct Notice {
  int type = 0;
  std::array<unsigned char, kNoticeRecord> record{};
};

// A login session: the attempt, then the notice polling, on one thread.
struct Session {
  HWND hwnd = nullptr;
  Endpoint endpoint;
  std::string name, password, extra, mac;
  std::atomic<bool> stop{false};
  std::atomic<int> code{-1};  // the result of the login attempt, -1 while it runs
  std::mutex mu;  // guards cli and done (stop may come from another thread) and the wake-up
  std::condition_variable cv;
  httplib::Client* cli = nullptr;
  bool done = false;  // the session's thread has nothing more to do
  // A check asked for since the thread last looked: the notice poll out (polls counts them) is
  // cut, so that the check is made now and not once the poll's wait ends.
  bool wake = false;
  unsigned long long polls = 0;
  std::thread thread;
};

struct State {
  std::mutex mu;
  std::vector<VORN_HOST_INFO> hosts;
  HWND notifyWnd = nullptr;
  LoginResult result;
  std::map<int, std::string> settings;  // VornSetHalpSInfo ids beyond the record
  bool loggedIn = false;
  int connState = 0;
  std::string lastError;
  std::string session;  // the key of the live session
  std::shared_ptr<Session> live;
  std::map<LPARAM, Notice> notices;
  LPARAM nextNotice = 1;
  std::vector<VORN_UPDATE_ITEM> updates;
  bool versionCheck = false, messageCheck = false;
  // Version checks held back (VornSetVersionCheck): a notice or request meanwhile is kept as one
  // check made when they are allowed again.
  bool versionChecksOn = true, versionCheckHeld = false;
  unsigned int confirmedSeq = 0;
  int appInitState = 0;
  std::map<std::string, std::vector<long>> programs;
  long nextID = 1;
  std::map<std::pair<std::string, int>, Vorn_TDATE> tdates;
  std::map<std::pair<std::string, int>, int> accTDates;
  std::map<std::pair<std::string, std::string>, std::pair<int, int>> subTTIds;
  std::map<std::pair<std::string, int>, int> subTTSessions;
  std::map<std::string, int> tsStatus;
  std::vector<Vorn_TSINFO> tradeServices;
  std::map<std::string, std::vector<Vorn_ACCOUNTINFO>> tsAccounts;
  // The extra information of the last trade login (VornSetExtra, VornSetTradeExtra).
  std::map<std::string, std::string> loginExtra, tradeExtra;
  std::map<std::tuple<std::string, std::string, int>, std::string> holdings;
  std::deque<std::pair<int, std::string>> calls;
  VORNINFOPROC sysMsgProc = nullptr;
  void* sysMsgContext = nullptr;
};

State& S() {
  static State* s = new State;
  return *s;
}

void PostNotice(HWND hwnd, int type, int code, int command = 0, const std::string& text = std::string()) {
  if (!hwnd) return;
  LPARAM handle;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    Notice n;
    n.type = type;
    int32_t c = code, cmd = command;
    std::memcpy(n.record.data(), &c, 4);
    std::memcpy(n.record.data() + 72, &cmd, 4);
    CopyField(n.record.data(), 76, kNoticeRecord - 76, text.c_str());
    handle = s.nextNotice++;
    s.notices[handle] = n;
    while (s.notices.size() > kMaxNoticesKept) s.notices.erase(s.notices.begin());
  }
  PostMessage(hwnd, WM_VORN_NOTIFY, static_cast<WPARAM>(type), handle);
}

void PostResult(HWND hwnd, int code) {
  if (hwnd) PostMessage(hwnd, WM_VORN_NOTIFY, 0, code);
}

// Where the session's own notices go once its login has answered: the notification window of
// VornSetNotify, which lives as long as the program; the window that asked for the login (a
// login dialog, gone once it closed) only when there is none.
HWND SessionNoticeWnd(const Session& ss) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  return s.notifyWnd ? s.notifyWnd : ss.hwnd;
}

// The login options the program set (the automatic trade and the order-report settings) stay
// as it set them when a login answer or a stored login document takes the result's place.
void KeepProgramOptions(const LoginResult& from, LoginResult& to) {
  for (int k : {18, 19, 20, 21, 22, 31}) {
    auto it = from.items.find({k, ""});
    if (it != from.items.end()) to.items[{k, ""}] = it->second;
  }
}

// One login attempt of the session on its connection (the one its notice polls then keep
// using); the result code. On success the held result is replaced.
int DoLogin(Session& ss, httplib::Client& conn) {
  std::string seq;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    CString out;
    if (s.sysMsgProc && s.sysMsgProc(s.sysMsgContext, "", out)) seq = static_cast<LPCSTR>(out);
  }
  std::string body = "user=" + UrlEncode(ss.name) + "&pwd=" + UrlEncode(ss.password) + "&mac=" +
                     UrlEncode(ss.mac) + "&extra=" + UrlEncode(ss.extra) + "&seq=" + UrlEncode(seq);
  conn.set_read_timeout(kLoginWaitMs / 1000, (kLoginWaitMs % 1000) * 1000);
  httplib::Client* cli = &conn;
  {
    std::lock_guard<std::mutex> lock(ss.mu);
    if (ss.stop) return 100;
    ss.cli = cli;
  }
  Answer a = Post(*cli, ss.endpoint, "login", body, std::string());
  {
    std::lock_guard<std::mutex> lock(ss.mu);
    ss.cli = nullptr;
  }
  if (a.status == 0) return 100;
  if (a.status != 200) return 5;
  pugi::xml_document doc;
  pugi::xml_node data = DataNode(doc, a.body);
  if (!data) return 99;
  int code = data.attribute("Code").as_int(99);
  State& s = S();
  if (code != 0) {
    std::lock_guard<std::mutex> lock(s.mu);
    std::string msg = data.attribute("Msg").value();
    if (msg.size() <= kMaxText) s.lastError = msg;
    return code;
  }
  LoginResult r;
  if (!ParseResult(data, r) || r.session.empty() || r.session.size() > 256) return 99;
  std::lock_guard<std::mutex> lock(s.mu);
  if (ss.stop || s.live.get() != &ss) return 100;
  KeepProgramOptions(s.result, r);
  s.session = r.session;
  s.result = std::move(r);
  s.loggedIn = true;
  s.lastError.clear();
  return 0;
}

// Fetches the update list of the live session; false when the server did not answer it.
bool FetchUpdates(Session& ss, httplib::Client& cli, const std::string& session) {
  Answer a = Post(cli, ss.endpoint, "update", std::string(), session);
  if (a.status != 200) return false;
  pugi::xml_document doc;
  if (a.body.size() > kMaxAnswerBytes || !doc.load_buffer(a.body.data(), a.body.size())) return false;
  std::vector<VORN_UPDATE_ITEM> list;
  for (pugi::xml_node item = doc.child("Update").child("Item"); item; item = item.next_sibling("Item")) {
    if (list.size() >= kMaxRecords) return false;
    VORN_UPDATE_ITEM u;
    u.strName = item.attribute("Name").value();
    for (pugi::xml_node e = item.child("Entry"); e; e = e.next_sibling("Entry")) {
      if (u.entries.size() >= kMaxRecords) return false;
      std::vector<CString> texts;
      for (const char* attr : {"Name", "Version", "Url", "Desc"}) {
        if (!Bounded(e.attribute(attr).value(), 2048)) return false;
        texts.push_back(e.attribute(attr).value());
      }
      u.entries.push_back(std::move(texts));
    }
    list.push_back(std::move(u));
  }
  std::lock_guard<std::mutex> lock(S().mu);
  S().updates = std::move(list);
  return true;
}

void EndLogin(const Session& ss) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  if (s.live.get() != &ss) return;
  s.loggedIn = false;
  s.session.clear();
}

// Waits up to ms unless the session is stopped; false once stopped.
bool Pause(Session& ss, int ms) {
  std::unique_lock<std::mutex> lock(ss.mu);
  ss.cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return ss.stop.load(); });
  return !ss.stop;
}

void Run(std::shared_ptr<Session> ss) {
  struct Done {
    Session& s;
    ~Done() {
      std::lock_guard<std::mutex> lock(s.mu);
      s.done = true;
      s.cv.notify_all();
    }
  } done{*ss};
  // The login and then the session's notice polls go over one kept-alive connection.
  auto cli = NewClient(ss->endpoint, kLoginWaitMs);
  int code = DoLogin(*ss, *cli);
  ss->code = code;
  if (ss->stop) return;
  PostResult(ss->hwnd, code);
  if (code != 0) return;
  cli->set_read_timeout(kAnswerWaitMs / 1000, (kAnswerWaitMs % 1000) * 1000);
  while (!ss->stop) {
    std::string session;
    bool versionCheck, messageCheck;
    {
      // A check asked for from here on is read below, or cuts the poll after it.
      std::lock_guard<std::mutex> lock(ss->mu);
      ss->wake = false;
    }
    {
      State& s = S();
      std::lock_guard<std::mutex> lock(s.mu);
      session = s.session;
      versionCheck = std::exchange(s.versionCheck, false);
      messageCheck = std::exchange(s.messageCheck, false);
      if (versionCheck && !s.versionChecksOn) {
        s.versionCheckHeld = true;
        versionCheck = false;
      }
    }
    if (versionCheck && FetchUpdates(*ss, *cli, session)) PostNotice(SessionNoticeWnd(*ss), 5, 0);
    if (messageCheck && FetchUpdates(*ss, *cli, session)) PostNotice(SessionNoticeWnd(*ss), 6, 0);
    {
      std::lock_guard<std::mutex> lock(ss->mu);
      if (ss->stop) break;
      if (ss->wake) continue;  // a check came during the ones above
      ss->cli = cli.get();
      ++ss->polls;
    }
    cli->set_read_timeout(kHeldPollReadS, 0);
    Answer a = Post(*cli, ss->endpoint, "notify", kHeldPoll, session);
    cli->set_read_timeout(kAnswerWaitMs / 1000, (kAnswerWaitMs % 1000) * 1000);
    bool woken;
    {
      std::lock_guard<std::mutex> lock(ss->mu);
      ss->cli = nullptr;
      woken = ss->wake;
      ss->cv.notify_all();
    }
    if (ss->stop) break;
    if (woken && a.status == 0) {
      // Cut for a check: the session goes on, on a connection of its own (the server lets go
      // of the poll it still holds once the old connection closes, or this one's next poll comes).
      cli = NewClient(ss->endpoint, kLoginWaitMs);
      cli->set_read_timeout(kAnswerWaitMs / 1000, (kAnswerWaitMs % 1000) * 1000);
      continue;
    }
    if (a.status == 403) {  // the server ended the session
      EndLogin(*ss);
      PostNotice(SessionNoticeWnd(*ss), 11, 0);
      return;
    }
    if (a.status == 0 || a.status >= 500) {  // the connection is lost: report it, then come back
      EndLogin(*ss);
      PostNotice(SessionNoticeWnd(*ss), 11, 0);
      for (;;) {
        if (!Pause(*ss, kRetryMs)) return;
        cli = NewClient(ss->endpoint, kLoginWaitMs);
        code = DoLogin(*ss, *cli);
        if (ss->stop) return;
        if (code == 100 || code == 5) continue;
        PostResult(SessionNoticeWnd(*ss), code);
        if (code != 0) return;
        break;
      }
      cli->set_read_timeout(kAnswerWaitMs / 1000, (kAnswerWaitMs % 1000) * 1000);
      continue;
    }
    pugi::xml_document doc;
    if (a.status != 200 || a.tooLong || !doc.load_buffer(a.body.data(), a.body.size()) || !doc.child("Notify")) {
      // A damaged answer is dropped; the next poll asks again.
      if (!Pause(*ss, kRetryMs)) return;
      continue;
    }
    size_t n = 0;
    for (pugi::xml_node e = doc.child("Notify").child("N"); e && n < kMaxNoticesKept; e = e.next_sibling("N"), ++n) {
      int type = e.attribute("Type").as_int(-1);
      if (type < 1 || type > 63 || type == 11) continue;
      std::string text = e.attribute("Text").value();
      if (text.size() > kMaxText) continue;
      if (type == 5) {
        std::lock_guard<std::mutex> lock(S().mu);
        if (!S().versionChecksOn) {
          S().versionCheckHeld = true;
          continue;
        }
      }
      if (type == 5 || type == 6) FetchUpdates(*ss, *cli, session);
      if (type == 1) {
        EndLogin(*ss);
        PostNotice(SessionNoticeWnd(*ss), 1, e.attribute("Code").as_int(), 0, text);
        return;
      }
      PostNotice(SessionNoticeWnd(*ss), type, e.attribute("Code").as_int(), e.attribute("Cmd").as_int(), text);
    }
  }
}

// Stops the live session: its thread ends (a held-open poll is cut) and is joined. The session
// key is handed back so that the caller can end it at the server.
std::string StopLive() {
  State& s = S();
  std::shared_ptr<Session> ss;
  std::string key;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    ss = std::move(s.live);
    key = s.session;
    s.session.clear();
    s.loggedIn = false;
  }
  if (!ss) return key;
  {
    // A cut that comes just before a poll's request has opened its connection does not reach
    // that request, which would then be held its whole wait: the cut is repeated until the
    // thread is done.
    std::unique_lock<std::mutex> lock(ss->mu);
    ss->stop = true;
    ss->cv.notify_all();
    while (!ss->done && ss->thread.joinable()) {
      if (ss->cli) ss->cli->stop();
      ss->cv.wait_for(lock, std::chrono::milliseconds(2));
    }
  }
  if (ss->thread.joinable()) ss->thread.join();
  return key;
}

bool CopyOut(const std::string& text, LPSTR buf, int size) {
  if (!buf || size <= 0) return false;
  size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
  return true;
}

bool Find(const std::map<Key, std::string>& m, int kind, LPCSTR key, LPSTR buf, int size) {
  auto it = m.find({kind, key ? key : ""});
  return it != m.end() && CopyOut(it->second, buf, size);
}

// A synchronous request of the live session (group, password); the answer's Data node.
std::optional<std::pair<Endpoint, std::string>> LiveEndpoint() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  if (!s.loggedIn || !s.live) return std::nullopt;
  return std::make_pair(s.live->endpoint, s.session);
}

BOOL GroupRequest(const std::string& body) {
  auto live = LiveEndpoint();
  if (!live) return FALSE;
  auto cli = NewClient(live->first, 5000);
  Answer a = Post(*cli, live->first, "group", body, live->second);
  pugi::xml_document doc;
  pugi::xml_node data = a.status == 200 ? DataNode(doc, a.body) : pugi::xml_node();
  if (!data || data.attribute("Code").as_int(-1) != 0) return FALSE;
  LoginResult r;
  if (!ParseResult(data, r) || !r.items.count({29, ""})) return FALSE;
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  s.result.hosts = r.hosts;
  s.result.items[{29, ""}] = r.items[{29, ""}];
  s.result.items[{30, ""}] = r.items[{30, ""}];
  return TRUE;
}

}  // namespace

BOOL VornInit(HINSTANCE, LPCSTR, LPCSTR) { return TRUE; }

void VornFini() {
  StopLive();
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  s.hosts.clear();
  s.result = LoginResult();
  s.settings.clear();
  s.notices.clear();
  s.updates.clear();
  s.programs.clear();
  s.tdates.clear();
  s.accTDates.clear();
  s.subTTIds.clear();
  s.subTTSessions.clear();
  s.tsStatus.clear();
  s.tradeServices.clear();
  s.tsAccounts.clear();
  s.holdings.clear();
  s.calls.clear();
  s.notifyWnd = nullptr;
  s.connState = 0;
  s.appInitState = 0;
  s.lastError.clear();
  s.sysMsgProc = nullptr;
  s.sysMsgContext = nullptr;
}

BOOL VornInitData2(LPCSTR, LPCSTR, BOOL, LPCSTR) { return TRUE; }
void VornFiniData() {}
BOOL VornProcessCmdLine(LPCSTR, BOOL*, int* pnResult) {
  if (pnResult) *pnResult = 0;
  return TRUE;
}
BOOL VornRegisterClassFactory() { return TRUE; }

BOOL VornAddIP(LPCSTR lpszHostPath, const VORN_HOST_INFO* pEntry, LPCSTR, int bPrimary) {
  VORN_HOST_INFO h{};
  if (pEntry) h = *pEntry;
  h.szName[sizeof h.szName - 1] = h.szHost[sizeof h.szHost - 1] = h.szPath[sizeof h.szPath - 1] = '\0';
  if (lpszHostPath && *lpszHostPath) {
    std::string hp = lpszHostPath;
    size_t sep = hp.find("//");
    std::string host = hp.substr(0, sep), path = sep == std::string::npos ? std::string() : hp.substr(sep + 2);
    if (host.size() >= sizeof h.szHost || path.size() >= sizeof h.szPath) return FALSE;
    std::memset(h.szHost, 0, sizeof h.szHost);
    std::memset(h.szPath, 0, sizeof h.szPath);
    std::memcpy(h.szHost, host.data(), host.size());
    std::memcpy(h.szPath, path.data(), path.size());
  }
  if (!h.szHost[0]) return FALSE;
  h.nBackup = bPrimary ? 0 : 1;
  std::lock_guard<std::mutex> lock(S().mu);
  if (S().hosts.size() >= kMaxRecords) return FALSE;
  S().hosts.push_back(h);
  return TRUE;
}

BOOL VornGetVornInfo(VORN_HOST_INFO** ppList, int* pnCount) {
  if (!ppList || !pnCount) return FALSE;
  *ppList = nullptr;
  *pnCount = 0;
  std::lock_guard<std::mutex> lock(S().mu);
  if (S().hosts.empty()) return FALSE;
  *ppList = new VORN_HOST_INFO[S().hosts.size()];
  std::copy(S().hosts.begin(), S().hosts.end(), *ppList);
  *pnCount = static_cast<int>(S().hosts.size());
  return TRUE;
}

BOOL VornSetIPHost(int nIndex, LPCSTR lpszHost) {
  if (!lpszHost || !*lpszHost) return FALSE;
  size_t n = std::strlen(lpszHost);
  std::lock_guard<std::mutex> lock(S().mu);
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= S().hosts.size() || n >= sizeof S().hosts[0].szHost) return FALSE;
  VORN_HOST_INFO& h = S().hosts[static_cast<size_t>(nIndex)];
  std::memset(h.szHost, 0, sizeof h.szHost);
  std::memcpy(h.szHost, lpszHost, n);
  return TRUE;
}

namespace {

// The note of one registration of this process in the user's runtime folder.
std::string ProgramNote(const std::string& folder, long id) {
  return folder + "/" + std::to_string(static_cast<long>(::getpid())) + "." + std::to_string(id);
}

// When the process began (clock ticks since the machine started, field 22 of its stat); empty
// when that cannot be read. A note names it, so that a later process given the same number is
// not taken for the one that wrote it.
std::string ProcessStart(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::string();
  std::istringstream rest(stat.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22 && (rest >> field); ++i)
    if (i == 22) return field;
  return std::string();
}

// The registrations of the user's other processes still running, of the program app (every
// program for an empty name); notes of processes that ended are removed.
int OtherProcessPrograms(const std::string& app) {
  const std::string folder = VornProgramsFolder();
  if (folder.empty()) return 0;
  int n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    const size_t dot = name.find('.');
    if (dot == 0 || dot == std::string::npos || name.find_first_not_of("0123456789.") != std::string::npos) continue;
    const long pid = std::strtol(name.substr(0, dot).c_str(), nullptr, 10);
    if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    std::ifstream in(e.path());
    std::string owner, started;
    std::getline(in, owner);
    std::getline(in, started);
    const std::string now = ProcessStart(pid);
    const bool ended = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    if (ended || (!started.empty() && !now.empty() && started != now)) {
      std::error_code gone;
      std::filesystem::remove(e.path(), gone);
      continue;
    }
    if (!app.empty() && owner != app) continue;
    ++n;
  }
  return n;
}

}  // namespace

std::string VornProgramsFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string base = runtime && *runtime ? std::string(runtime) : GetDataRoot() + "/Run";
  // Notes another user could write would let that user hold this program's session open.
  if (!OwnFolderFault(base, ::getuid()).empty()) return std::string();
  const std::string folder = base + "/VornPrograms";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  return OwnFolderFault(folder, ::getuid()).empty() ? folder : std::string();
}

BOOL VornPInit(HWND, int, LPCSTR) { return TRUE; }
void VornPFini() {
  std::lock_guard<std::mutex> lock(S().mu);
  const std::string folder = VornProgramsFolder();
  for (const auto& [app, ids] : S().programs)
    for (long id : ids)
      if (!folder.empty()) ::unlink(ProgramNote(folder, id).c_str());
  S().programs.clear();
}
long VornGetNewID(LPCSTR) {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().nextID++;
}
BOOL VornRegister(LPCSTR lpszApp, long nID) {
  std::lock_guard<std::mutex> lock(S().mu);
  auto& ids = S().programs[lpszApp ? lpszApp : ""];
  if (std::find(ids.begin(), ids.end(), nID) == ids.end()) ids.push_back(nID);
  if (const std::string folder = VornProgramsFolder(); !folder.empty()) {
    std::ofstream note(ProgramNote(folder, nID), std::ios::trunc);
    note << (lpszApp ? lpszApp : "") << "\n" << ProcessStart(static_cast<long>(::getpid())) << "\n";
  }
  return TRUE;
}
int VornApCount(LPCSTR lpszApp) {
  const std::string app = lpszApp ? lpszApp : "";
  const int others = OtherProcessPrograms(app);
  std::lock_guard<std::mutex> lock(S().mu);
  if (!app.empty()) {
    auto it = S().programs.find(app);
    return others + (it == S().programs.end() ? 0 : static_cast<int>(it->second.size()));
  }
  int n = others;
  for (const auto& [k, v] : S().programs) n += static_cast<int>(v.size());
  return n;
}
BOOL VornUnregister(LPCSTR lpszApp, long nID) {
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().programs.find(lpszApp ? lpszApp : "");
  if (it == S().programs.end()) return FALSE;
  auto id = std::find(it->second.begin(), it->second.end(), nID);
  if (id == it->second.end()) return FALSE;
  it->second.erase(id);
  if (it->second.empty()) S().programs.erase(it);
  if (const std::string folder = VornProgramsFolder(); !folder.empty()) ::unlink(ProgramNote(folder, nID).c_str());
  return TRUE;
}

BOOL VornSetNotify(HWND hWnd) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().notifyWnd = hWnd;
  return TRUE;
}

BOOL VornDefaultLogin(LPCSTR lpszXml) {
  if (!lpszXml) return FALSE;
  pugi::xml_document doc;
  pugi::xml_node data = DataNode(doc, lpszXml);
  LoginResult r;
  if (!data || !ParseResult(data, r)) return FALSE;
  r.session.clear();  // a stored document never opens a session
  std::lock_guard<std::mutex> lock(S().mu);
  if (S().loggedIn) return FALSE;
  KeepProgramOptions(S().result, r);
  S().result = std::move(r);
  return TRUE;
}

void VornSetVersionInfoCallback(VORNINFOPROC, void*) {}
void VornSetConfigInfoCallback(VORNINFOPROC, void*) {}
void VornSetSysMsgInfoCallback(VORNINFOPROC pfn, void* pContext) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().sysMsgProc = pfn;
  S().sysMsgContext = pContext;
}

BOOL VornSetUserInfo(int nOption, LPCSTR lpszValue) {
  if (!lpszValue) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  S().result.items[{nOption, ""}] = lpszValue;
  return TRUE;
}

BOOL VornLogin(HWND hWnd, LPCSTR lpszName, LPCSTR lpszPassword, LPCSTR lpszHost, LPCSTR lpszPath,
               LPCSTR lpszExtra, LPCSTR lpszMac) {
  if (!lpszName || !*lpszName || !lpszPassword || !lpszHost) return FALSE;
  auto e = ParseEndpoint(lpszHost, lpszPath ? lpszPath : "");
  if (!e) return FALSE;
  StopLive();
  auto ss = std::make_shared<Session>();
  ss->endpoint = *e;
  ss->name = lpszName;
  ss->password = lpszPassword;
  ss->extra = lpszExtra ? lpszExtra : "";
  ss->mac = lpszMac ? lpszMac : "";
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  ss->hwnd = hWnd ? hWnd : s.notifyWnd;
  s.live = ss;
  ss->thread = std::thread([ss] {
    pthread_setname_np(pthread_self(), "login-session");
    Run(ss);
  });
  return TRUE;
}

BOOL VornLogout(HWND) {
  std::optional<Endpoint> e;
  {
    std::lock_guard<std::mutex> lock(S().mu);
    if (S().live) e = S().live->endpoint;
  }
  std::string key = StopLive();
  if (e && !key.empty()) {
    auto cli = NewClient(*e, 2000);
    Post(*cli, *e, "logout", std::string(), key);
  }
  return TRUE;
}

BOOL VornIsLogin() {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().loggedIn;
}

int VornGetConnState() {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().connState;
}

BOOL VornSetConnState(int nState) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().connState = nState;
  return TRUE;
}

BOOL VornGetNotify(LPARAM hNotify, void* pRecord, int* pnType) {
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().notices.find(hNotify);
  if (it == S().notices.end()) return FALSE;
  if (pRecord) std::memcpy(pRecord, it->second.record.data(), kNoticeRecord);
  if (pnType) *pnType = it->second.type;
  return TRUE;
}

BOOL VornLastError(LPSTR lpBuffer, int nSize) {
  std::lock_guard<std::mutex> lock(S().mu);
  return !S().lastError.empty() && CopyOut(S().lastError, lpBuffer, nSize);
}

BOOL VornGetLoginInfo(int nItem, LPSTR lpBuffer, int nSize, LPCSTR lpszKey) {
  std::lock_guard<std::mutex> lock(S().mu);
  return Find(S().result.items, nItem, lpszKey, lpBuffer, nSize);
}

BOOL VornSetLoginInfo(int nItem, LPCSTR lpszValue, LPCSTR lpszKey) {
  std::lock_guard<std::mutex> lock(S().mu);
  Key key{nItem, lpszKey ? lpszKey : ""};
  if (lpszValue) S().result.items[key] = lpszValue;
  else S().result.items.erase(key);
  return TRUE;
}

BOOL VornGetLoginInfoAuth(int nKind, unsigned char** ppRecords, int* pnCount) {
  if (!ppRecords || !pnCount) return FALSE;
  *ppRecords = nullptr;
  *pnCount = 0;
  if (nKind < 0 || nKind > 2) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  const auto& list = S().result.auth[nKind];
  if (list.empty()) return FALSE;
  *ppRecords = new unsigned char[list.size() * kAuthRecord];
  for (size_t i = 0; i < list.size(); ++i) std::memcpy(*ppRecords + i * kAuthRecord, list[i].data(), kAuthRecord);
  *pnCount = static_cast<int>(list.size());
  return TRUE;
}

BOOL VornGetUserInfo(int nItem, LPSTR lpBuffer, int nSize, LPCSTR lpszKey) {
  std::lock_guard<std::mutex> lock(S().mu);
  if (Find(S().result.info, nItem, lpszKey, lpBuffer, nSize)) return TRUE;
  // Item 9 is there from the start, empty until a login gives it.
  return nItem == 9 && CopyOut(std::string(), lpBuffer, nSize);
}

BOOL VornGetUserExtraValue(LPCSTR, LPCSTR lpszName, LPSTR lpBuffer, int nSize) {
  if (!lpszName) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().result.extras.find(lpszName);
  return it != S().result.extras.end() && CopyOut(it->second, lpBuffer, nSize);
}

namespace {

// "name=value" lines; a line without "=" or without a name is passed over.
std::map<std::string, std::string> ParseExtraLines(const char* text) {
  std::map<std::string, std::string> out;
  std::string all = text ? text : "";
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq != std::string::npos && eq > 0) out[line.substr(0, eq)] = line.substr(eq + 1);
    start = end + 1;
  }
  return out;
}

}  // namespace

BOOL VornSetUserExtra(LPCSTR lpszText) {
  std::map<std::string, std::string> values = ParseExtraLines(lpszText);
  std::lock_guard<std::mutex> lock(S().mu);
  S().result.extras = std::move(values);
  return TRUE;
}

BOOL VornSetExtra(LPCSTR lpszText) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().loginExtra = ParseExtraLines(lpszText);
  return TRUE;
}

BOOL VornSetTradeExtra(LPCSTR lpszText) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().tradeExtra = ParseExtraLines(lpszText);
  return TRUE;
}

BOOL VornGetTradeExtraValue(LPCSTR, LPCSTR lpszName, LPSTR lpBuffer, int nSize) {
  if (!lpszName) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().tradeExtra.find(lpszName);
  return it != S().tradeExtra.end() && CopyOut(it->second, lpBuffer, nSize);
}

BOOL VornGetHalpSInfo(HalpSInfo& info) {
  std::lock_guard<std::mutex> lock(S().mu);
  for (int i = 0; i < HalpSInfo::COUNT; ++i) info.str[i] = S().result.hosts[static_cast<size_t>(i)].c_str();
  return TRUE;
}

BOOL VornSetHalpSInfo(int nID, LPCSTR lpszValue) {
  if (!lpszValue) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  if (nID >= 0 && nID < HalpSInfo::COUNT) S().result.hosts[static_cast<size_t>(nID)] = lpszValue;
  else S().settings[nID] = lpszValue;
  return TRUE;
}

BOOL VornGetHtmlHost(LPSTR lpBuffer, int nSize) {
  std::lock_guard<std::mutex> lock(S().mu);
  // Empty until a login names the HTML server.
  return CopyOut(S().result.hosts[HalpSInfo::HTML], lpBuffer, nSize);
}

BOOL VornGetDrixInfo(VORN_DRIX_INFO* pInfo) {
  if (!pInfo) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  if (!S().result.hasDrix) return FALSE;
  *pInfo = S().result.drix;
  return TRUE;
}

BOOL VornServerGroupDefault() { return GroupRequest("mode=default"); }

BOOL VornServerGroupNext(LPCSTR lpszCurrent) {
  return GroupRequest("mode=next&current=" + UrlEncode(lpszCurrent ? lpszCurrent : ""));
}

BOOL VornChangePwd(LPCSTR lpszNewPassword, int nMode) {
  if (!lpszNewPassword || !*lpszNewPassword) return FALSE;
  if (nMode == 0) {
    // The password changed elsewhere (the trade service's): the live session only keeps it.
    std::lock_guard<std::mutex> lock(S().mu);
    if (!S().live) return FALSE;
    S().live->password = lpszNewPassword;
    return TRUE;
  }
  // A live session changes its own user's password; after a login refused for an expired password
  // the change goes without a session, proved by the password that login used.
  std::shared_ptr<Session> ss;
  std::string key, old;
  {
    std::lock_guard<std::mutex> lock(S().mu);
    ss = S().live;
    if (!ss) return FALSE;
    if (S().loggedIn) key = S().session;
    else if (ss->code != 4) return FALSE;
    old = ss->password;
  }
  std::string body = "old=" + UrlEncode(old) + "&new=" + UrlEncode(lpszNewPassword);
  if (key.empty()) body = "user=" + UrlEncode(ss->name) + "&" + body;
  auto cli = NewClient(ss->endpoint, 5000);
  Answer a = Post(*cli, ss->endpoint, "passwd", body, key);
  pugi::xml_document doc;
  pugi::xml_node data = a.status == 200 ? DataNode(doc, a.body) : pugi::xml_node();
  if (!data || data.attribute("Code").as_int(-1) != 0) {
    // The server's own text of the refusal (too many attempts) is what the dialog shows.
    const std::string msg = data ? data.attribute("Msg").value() : "";
    std::lock_guard<std::mutex> lock(S().mu);
    if (!msg.empty() && msg.size() <= kMaxText) S().lastError = msg;
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(S().mu);
  if (S().live == ss) ss->password = lpszNewPassword;
  return TRUE;
}

namespace {

// A check was asked for: the live session's thread makes it at once. A notice poll it holds is
// cut; a cut that comes just before the poll's request has opened its connection does not reach
// that request, so the cut is repeated while that same poll is out (a few milliseconds).
void WakeLive() {
  std::shared_ptr<Session> ss;
  {
    std::lock_guard<std::mutex> lock(S().mu);
    ss = S().live;
  }
  if (!ss) return;
  std::unique_lock<std::mutex> lock(ss->mu);
  ss->wake = true;
  const unsigned long long poll = ss->polls;
  while (ss->cli && ss->polls == poll && !ss->done && !ss->stop) {
    ss->cli->stop();
    ss->cv.wait_for(lock, std::chrono::milliseconds(2));
  }
}

}  // namespace

BOOL VornVersionCheck() {
  {
    std::lock_guard<std::mutex> lock(S().mu);
    if (!S().loggedIn) return FALSE;
    S().versionCheck = true;
  }
  WakeLive();
  return TRUE;
}

BOOL VornSetVersionCheck(BOOL bOn) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(S().mu);
    S().versionChecksOn = bOn != FALSE;
    if (bOn && std::exchange(S().versionCheckHeld, false)) {
      S().versionCheck = true;
      wake = S().loggedIn;
    }
  }
  if (wake) WakeLive();
  return TRUE;
}

BOOL VornMessageCheck() {
  {
    std::lock_guard<std::mutex> lock(S().mu);
    if (!S().loggedIn) return FALSE;
    S().messageCheck = true;
  }
  WakeLive();
  return TRUE;
}

BOOL VornMessageConfirm(unsigned int nSeq) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().confirmedSeq = nSeq;
  return TRUE;
}

BOOL VornGetUpdateInfo(std::vector<VORN_UPDATE_ITEM>& list) {
  std::lock_guard<std::mutex> lock(S().mu);
  list = S().updates;
  return TRUE;
}

BOOL VornAppInitState(int nState) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().appInitState = nState;
  return TRUE;
}

BOOL VornGetAppInitState(int* pnState) {
  if (!pnState) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  *pnState = S().appInitState;
  return TRUE;
}

namespace {

// Calls 6-11 open the library's windows of the session: alert set-up and history, the message
// history, the communication status, the user information and the password change. The session
// window (the notice window) shows them for the library, on these commands.
UINT SessionWindowCommandOfCall(int nCode) {
  static constexpr UINT kCommands[] = {1930, 1931, 1922, 1920, 1921, 1927};
  return nCode >= 6 && nCode <= 11 ? kCommands[nCode - 6] : 0;
}

}  // namespace

BOOL VornCall(LPCSTR lpszApp, long nID, int nCode, LPCSTR lpszText) {
  std::lock_guard<std::mutex> lock(S().mu);
  State& s = S();
  if (const UINT command = SessionWindowCommandOfCall(nCode); command != 0 && s.notifyWnd)
    ::PostMessageA(s.notifyWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  if (nCode == 0) {  // a program leaves
    auto it = s.programs.find(lpszApp ? lpszApp : "");
    if (it != s.programs.end()) std::erase(it->second, nID);
  } else if (nCode == 20 && lpszText && *lpszText) {
    s.appInitState = std::atoi(lpszText);
  }
  s.calls.emplace_back(nCode, lpszText ? lpszText : "");
  while (s.calls.size() > kMaxRecords) s.calls.pop_front();
  return TRUE;
}

BOOL VornGetTDate(LPCSTR lpszTSID, int nType, Vorn_TDATE* pDate, LPCSTR) {
  if (!lpszTSID || !pDate) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().tdates.find({lpszTSID, nType});
  if (it == S().tdates.end()) return FALSE;
  *pDate = it->second;
  return TRUE;
}

BOOL VornSetTDate(LPCSTR lpszTSID, int nType, const Vorn_TDATE* pDate) {
  if (!lpszTSID || !pDate) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  S().tdates[{lpszTSID, nType}] = *pDate;
  return TRUE;
}

BOOL VornSetAccTDate(LPCSTR lpszTSID, int nAccType, const int* pDate) {
  if (!lpszTSID || !pDate) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  S().accTDates[{lpszTSID, nAccType}] = *pDate;
  return TRUE;
}

BOOL VornGetAccTDate(LPCSTR lpszTSID, int nAccType, int* pDate) {
  if (!lpszTSID || !pDate) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().accTDates.find({lpszTSID, nAccType});
  if (it == S().accTDates.end()) return FALSE;
  *pDate = it->second;
  return TRUE;
}

void VornClearTDateSubTTMap(LPCSTR lpszTSID) {
  const std::string tsid = lpszTSID ? lpszTSID : "";
  std::lock_guard<std::mutex> lock(S().mu);
  std::erase_if(S().subTTIds, [&](const auto& e) { return e.first.first == tsid; });
  std::erase_if(S().subTTSessions, [&](const auto& e) { return e.first.first == tsid; });
}

BOOL VornSetID2SubTT(LPCSTR lpszTSID, LPCSTR lpszID, int nKey, int nSubKey) {
  if (!lpszTSID || !lpszID || !*lpszID) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  S().subTTIds[{lpszTSID, lpszID}] = {nKey, nSubKey};
  return TRUE;
}

BOOL VornGetID2SubTT(LPCSTR lpszTSID, LPCSTR lpszID, int* pKey, int* pSubKey) {
  if (!lpszTSID || !lpszID) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().subTTIds.find({lpszTSID, lpszID});
  if (it == S().subTTIds.end()) return FALSE;
  if (pKey) *pKey = it->second.first;
  if (pSubKey) *pSubKey = it->second.second;
  return TRUE;
}

BOOL VornSetSubTT2Session(LPCSTR lpszTSID, int nSubTT, int nSession) {
  if (!lpszTSID) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  S().subTTSessions[{lpszTSID, nSubTT}] = nSession;
  return TRUE;
}

int VornGetSubTT2Session(LPCSTR lpszTSID, int nSubTT) {
  if (!lpszTSID) return 0;
  std::lock_guard<std::mutex> lock(S().mu);
  auto it = S().subTTSessions.find({lpszTSID, nSubTT});
  return it == S().subTTSessions.end() ? 0 : it->second;
}

BOOL VornSetTSStatus(LPCSTR lpszTSID, int nStatus) {
  if (!lpszTSID) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  S().tsStatus[lpszTSID] = nStatus;
  return TRUE;
}

int VornGetTSStatus(LPCSTR lpszTSID) {
  if (!lpszTSID) return -1;
  std::lock_guard<std::mutex> lock(S().mu);
  const auto it = S().tsStatus.find(lpszTSID);
  return it != S().tsStatus.end() ? it->second : -1;
}

BOOL VornAddTS(const Vorn_TSINFO* pInfo) {
  if (!pInfo || !pInfo->TSID[0]) return FALSE;
  Vorn_TSINFO copy = *pInfo;
  copy.TSID[sizeof copy.TSID - 1] = '\0';
  copy.Name[sizeof copy.Name - 1] = '\0';
  std::lock_guard<std::mutex> lock(S().mu);
  for (Vorn_TSINFO& t : S().tradeServices)
    if (std::strcmp(t.TSID, copy.TSID) == 0) {
      t = copy;
      return TRUE;
    }
  S().tradeServices.push_back(copy);
  return TRUE;
}

int VornGetTSCount() {
  std::lock_guard<std::mutex> lock(S().mu);
  return static_cast<int>(S().tradeServices.size());
}

BOOL VornGetTSInfo(int nIndex, Vorn_TSINFO* pInfo) {
  if (!pInfo) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  if (nIndex < 0 || nIndex >= static_cast<int>(S().tradeServices.size())) return FALSE;
  *pInfo = S().tradeServices[static_cast<size_t>(nIndex)];
  return TRUE;
}

BOOL VornAddTSAccount(LPCSTR lpszTSID, const Vorn_ACCOUNTINFO* pInfo) {
  if (!lpszTSID || !*lpszTSID || !pInfo || !pInfo->AccountID[0]) return FALSE;
  Vorn_ACCOUNTINFO copy = *pInfo;
  // Each text ends inside its field, whatever the caller left there.
  copy.AccountID[sizeof copy.AccountID - 1] = '\0';
  copy.Text[sizeof copy.Text - 1] = '\0';
  copy.UserID[sizeof copy.UserID - 1] = '\0';
  copy.DisplayUserID[sizeof copy.DisplayUserID - 1] = '\0';
  std::lock_guard<std::mutex> lock(S().mu);
  std::vector<Vorn_ACCOUNTINFO>& list = S().tsAccounts[lpszTSID];
  for (Vorn_ACCOUNTINFO& a : list)
    if (a.Type == copy.Type && std::strcmp(a.AccountID, copy.AccountID) == 0) {
      a = copy;
      return TRUE;
    }
  list.push_back(copy);
  return TRUE;
}

BOOL VornClearTSAccount(LPCSTR lpszTSID) {
  if (!lpszTSID) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  S().tsAccounts.erase(lpszTSID);
  return TRUE;
}

int VornGetTSAccountCount(LPCSTR lpszTSID) {
  if (!lpszTSID) return 0;
  std::lock_guard<std::mutex> lock(S().mu);
  const auto it = S().tsAccounts.find(lpszTSID);
  return it != S().tsAccounts.end() ? static_cast<int>(it->second.size()) : 0;
}

BOOL VornGetTSAccount(LPCSTR lpszTSID, int nIndex, Vorn_ACCOUNTINFO* pInfo) {
  if (!lpszTSID || !pInfo || nIndex < 0) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  const auto it = S().tsAccounts.find(lpszTSID);
  if (it == S().tsAccounts.end() || nIndex >= static_cast<int>(it->second.size())) return FALSE;
  *pInfo = it->second[static_cast<size_t>(nIndex)];
  return TRUE;
}

BOOL VornSetAccountHolding(LPCSTR lpszTSID, LPCSTR lpszAccount, int nType, LPCSTR lpszList) {
  if (!lpszTSID || !lpszAccount) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  S().holdings[{lpszTSID, lpszAccount, nType}] = lpszList ? lpszList : "";
  return TRUE;
}
