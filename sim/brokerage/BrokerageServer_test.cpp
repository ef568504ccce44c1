#include "sim/brokerage/BrokerageServer.h"

#include <atomic>
#include <chrono>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <ctime>
#include <iterator>
#include <fstream>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sim/brokerage/BrokerageCodec.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageLedgerPages.h"
#include "sim/brokerage/GuessPace.h"
#include "platform/win32/setaside.h"
#include "platform/win32/tempdir_testutil.h"

namespace sim {
namespace {

struct Response {
  bool connected = false;
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string head, body;
  std::string Header(const std::string& name) const {
    for (const auto& h : headers)
      if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
    return "<none>";
  }
};

// Whether another program's socket could take 127.0.0.1:port now.
bool Bindable(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// One request over a fresh connection, exactly the given bytes.
Response Exchange(int port, const std::string& request) {
  Response r;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return r;
  }
  r.connected = true;
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string in;
  char buf[8192];
  size_t end = std::string::npos, length = 0;
  for (;;) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    in.append(buf, static_cast<size_t>(n));
    if (end == std::string::npos && (end = in.find("\r\n\r\n")) != std::string::npos) {
      r.head = in.substr(0, end + 4);
      size_t pos = r.head.find("\r\n") + 2;
      r.status = atoi(r.head.c_str() + 9);
      while (pos < end) {
        size_t e = r.head.find("\r\n", pos);
        std::string line = r.head.substr(pos, e - pos);
        size_t colon = line.find(':');
        r.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        pos = e + 2;
      }
      length = strtoul(r.Header("Content-Length").c_str(), nullptr, 10);
    }
    if (end != std::string::npos && in.size() >= end + 4 + length) break;
  }
  close(fd);
  if (end != std::string::npos) r.body = in.substr(end + 4, length);
  return r;
}

std::string Post(const std::string& path, const std::string& body, const std::vector<std::string>& headers = {}) {
  std::string req = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (const std::string& h : headers) req += h + "\r\n";
  req += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  return req + body;
}

std::string Gunzip(const std::string& in) {
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  std::string out(1 << 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "<bad gzip>";
}

std::string EscapeForm(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.') out += static_cast<char>(c);
    else out += '%', out += hex[c >> 4], out += hex[c & 15];
  }
  return out;
}

// A request body as the client builds it, from the double's clock.
class Double : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(keys_.Load(BrokerageKeys::Locate(""), &error)) << error;
    server_.SetClock([this] { return now_; });
    ASSERT_TRUE(server_.Start());
    server_.AddAccount({"A", "pwA", "", "", ""});
    server_.AddAccount({"B", "pwB", "", "", ""});
  }
  std::string T0(long long at) const {
    time_t t = static_cast<time_t>(at);
    struct tm tm;
    localtime_r(&t, &tm);
    char buf[16];
    strftime(buf, sizeof buf, "%Y%m%d%H%M", &tm);
    return buf;
  }
  std::string Body(const std::string& u0, const std::string& password, long long at = -1, bool goodT1 = true) const {
    BrokerageCodec c(keys_);
    std::string t0 = T0(at < 0 ? now_ : at);
    std::string t1 = goodT1 ? c.ExpectedT1(u0, t0) : std::string("AAAAAAAAAAAAAAAA");
    std::string body = "u0=" + EscapeForm(u0) + "&u1=&u3=";
    if (!password.empty()) body += "&u4=" + EscapeForm(c.EncipherField("", password));
    body += "&u5=&u6=5&u7=0&u8=&u9=&t0=" + t0 + "&t1=" + EscapeForm(t1) + "&p0=2330";
    return body;
  }

  // The guessing waits pass at once: the waiter moves the turns' clock on by what it waits (and
  // tells `seen` of it).
  void InstantGuessWaits(std::function<void(int)> seen = {}) {
    server_.SetGuessClock([this] { return paceMs_.load(); });
    server_.SetGuessWaiter([this, seen](int ms) {
      if (seen) seen(ms);
      paceMs_ += ms;
      return true;
    });
  }

  BrokerageKeys keys_;
  long long now_ = 1704160800;  // a fixed moment; times are shown in the local zone
  std::atomic<long long> paceMs_{1000000};
  BrokerageServer server_;
};

}  // namespace

TEST_F(Double, ChecksTokensAccountsAndPasswords) {
  EXPECT_EQ(server_.ServerUrl("trade"), "http://127.0.0.1:" + std::to_string(server_.Port()) + "/trade/");
  struct Case {
    const char* name;
    std::string body;
    const char* error;  // expected /Result/Error Code, nullptr when the request passes
  } cases[] = {
      {"good", Body("A", "pwA"), nullptr},
      {"account list, password of the last only", Body("A,B", "pwB"), BROKERAGE_ERR_NOT_HOLDER},
      {"no password sent", Body("B", ""), BROKERAGE_ERR_NOT_HOLDER},
      {"wrong password", Body("A", "pwB"), BROKERAGE_ERR_BAD_PASSWORD},
      {"unknown account", Body("C", "pwA"), BROKERAGE_ERR_BAD_ACCOUNT},
      {"bad t1", Body("A", "pwA", -1, false), BROKERAGE_ERR_BAD_T1},
      {"t0 far off", Body("A", "pwA", now_ - 3600), BROKERAGE_ERR_BAD_T0},
      {"t0 within the skew", Body("A", "pwA", now_ - 240), nullptr},
      {"no tokens at all", "u0=A&p0=1", BROKERAGE_ERR_BAD_T0},
  };
  for (const Case& c : cases) {
    Response r = Exchange(server_.Port(), Post("/query/eGains.aspx", c.body));
    ASSERT_EQ(r.status, 200) << c.name;
    if (c.error) {
      EXPECT_NE(r.body.find(std::string("<Error Code='") + c.error + "'"), std::string::npos) << c.name << ": " << r.body;
    } else {
      EXPECT_EQ(r.body.find("<Error"), std::string::npos) << c.name << ": " << r.body;
      EXPECT_NE(r.body.find("<Result ServerTime='"), std::string::npos) << c.name;
    }
  }
  auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), std::size(cases));
  const BrokerageRequest& first = seen[0];
  EXPECT_EQ(first.server, "query");
  EXPECT_EQ(first.page, "eGains");
  EXPECT_TRUE(first.t0Ok && first.t1Ok && first.hasPassword && first.passwordOk);
  EXPECT_EQ(first.Param("u0"), std::optional<std::string>("A"));
  EXPECT_EQ(seen[1].Param("u0"), std::optional<std::string>("A,B"));
  // Secrets never stay in what the double keeps.
  for (const char* secret : {"u4", "t0", "t1"}) EXPECT_EQ(first.Param(secret), std::optional<std::string>("***")) << secret;
  EXPECT_EQ(first.plainBody.find(BrokerageCodec(keys_).EncipherField("", "pwA")), std::string::npos);
  EXPECT_NE(first.plainBody.find("u4=***"), std::string::npos);
  // Headers are kept in wire order.
  ASSERT_EQ(first.headers.size(), 3u);
  EXPECT_EQ(first.headers[0].first, "Host");
  EXPECT_EQ(first.headers[1].first, "Content-Type");
  EXPECT_EQ(first.headers[2].first, "Content-Length");
  // Orders and queries alike name an account only with its holder's proof.
  const struct {
    const char* page;
    std::string body;
    const char* error;
  } pages[] = {
      {"eOrder", Body("A", ""), BROKERAGE_ERR_NOT_HOLDER},
      {"eOrder", Body("A", "pwB"), BROKERAGE_ERR_BAD_PASSWORD},
      {"eOrder", Body("A", "pwA"), nullptr},
      {"eMultiCancelOrder", Body("B", ""), BROKERAGE_ERR_NOT_HOLDER},
      {"efModifyOrder", Body("A", ""), BROKERAGE_ERR_NOT_HOLDER},
      {"eQueryAll2", Body("A", ""), BROKERAGE_ERR_NOT_HOLDER},
      {"eQueryAll2", Body("A", "pwA"), nullptr},
  };
  for (const auto& o : pages) {
    Response r = Exchange(server_.Port(), Post(std::string("/trade/") + o.page + ".aspx", o.body));
    if (o.error) {
      EXPECT_NE(r.body.find(std::string("<Error Code='") + o.error + "'"), std::string::npos) << o.page << ": " << r.body;
    }
    else EXPECT_EQ(r.body.find("<Error Code='90"), std::string::npos) << o.page << ": " << r.body;
  }
}

namespace {

// The cookie a trade session answer sets ("TSSession<PORT>=token"), "" when it sets none.
std::string SessionCookie(const Response& r) {
  const std::string set = r.Header("Set-Cookie");
  return set == "<none>" ? std::string() : set.substr(0, set.find(';'));
}

// Whether the answer is the door's refusal of a holder's proof.
bool DoorRefused(const std::string& body) {
  for (const char* code : {BROKERAGE_ERR_NOT_HOLDER, BROKERAGE_ERR_BAD_PASSWORD, BROKERAGE_ERR_TOO_MANY})
    if (body.find(std::string("<Error Code='") + code + "'") != std::string::npos) return true;
  return false;
}

}  // namespace

// A password opens the holder's trade session, which proves its accounts on the pages that carry
// no password; a session proves only the accounts whose passwords it was shown.
TEST_F(Double, APasswordOpensTheTradeSessionThatProvesItsAccounts) {
  Response login = Exchange(server_.Port(), Post("/query/eAccountStatusHtm.aspx", Body("A", "pwA")));
  const std::string cookie = SessionCookie(login);
  ASSERT_EQ(cookie.rfind(server_.SessionCookieName() + "=", 0), 0u) << login.head;
  EXPECT_NE(login.Header("Set-Cookie").find("; Path=/"), std::string::npos);
  EXPECT_EQ(cookie.size(), server_.SessionCookieName().size() + 1 + 32);
  auto page = [&](const char* server, const std::string& u0, const std::string& password, const std::string& c) {
    std::vector<std::string> headers;
    if (!c.empty()) headers.push_back("Cookie: other=1; " + c);
    return Exchange(server_.Port(), Post(std::string("/") + server + "/eQueryAll2.aspx", Body(u0, password), headers));
  };
  const std::string refused = "<Error Code='" BROKERAGE_ERR_NOT_HOLDER "'";
  EXPECT_EQ(page("trade", "A", "", cookie).body.find("<Error"), std::string::npos) << "every server of the double";
  EXPECT_EQ(page("hk", "A", "", cookie).body.find("<Error"), std::string::npos);
  EXPECT_NE(page("trade", "B", "", cookie).body.find(refused), std::string::npos) << "B was never proven";
  EXPECT_NE(page("trade", "A,B", "", cookie).body.find(refused), std::string::npos);
  EXPECT_NE(page("trade", "A", "", cookie + "0").body.find(refused), std::string::npos) << "a made-up token";
  // B's password adds B to the same session: no new cookie.
  Response both = page("trade", "A,B", "pwB", cookie);
  EXPECT_EQ(both.body.find("<Error"), std::string::npos) << both.body;
  EXPECT_EQ(SessionCookie(both), "");
  EXPECT_EQ(page("trade", "B", "", cookie).body.find("<Error"), std::string::npos);
  // What the double keeps of the requests never shows the session's token.
  const std::string token = cookie.substr(cookie.find('=') + 1);
  for (const BrokerageRequest& r : server_.Requests())
    for (const auto& h : r.headers) EXPECT_EQ(h.second.find(token), std::string::npos) << h.first << ": " << h.second;
  EXPECT_EQ(*server_.LastRequest()->Header("Cookie"), "other=1; " + server_.SessionCookieName() + "=***");
  // A session unused for longer than its idle time ends.
  now_ += server_.GetConfig().sessionIdleSeconds + 1;
  EXPECT_NE(page("trade", "A", "", cookie).body.find(refused), std::string::npos);
}

// The guessing pace: nothing for the first failures, then a wait that doubles with every further
// failure up to its cap.
TEST(GuessPace, WaitsDoubleFromTheLimitUpToTheCap) {
  const GuessPace pace{5, 250, 4000};
  const struct {
    int failures, waitMs;
  } cases[] = {{0, 0}, {4, 0}, {5, 250}, {6, 500}, {7, 1000}, {8, 2000}, {9, 4000}, {10, 4000}, {1000000, 4000}};
  for (const auto& c : cases) EXPECT_EQ(pace.WaitMs(c.failures), c.waitMs) << c.failures;
  EXPECT_EQ((GuessPace{0, 300, 1000}).WaitMs(0), 300) << "no free failures";
  EXPECT_EQ((GuessPace{5, 0, 4000}).WaitMs(50), 0) << "no pace at all";
}

// The turns of one name: its checks one after another, each no earlier than the one before plus
// the wait its failures ask for; a newcomer's turn goes after those waiting (as if each of them
// failed); one too far off is refused, unchecked; a cancelled or long lost turn holds nobody
// back; another name goes on.
TEST(GuessTurns, ChecksComeOneAfterAnotherAtThePace) {
  const GuessPace pace{1, 100, 100};  // every failure waits 100 ms; turns at most 200 ms off
  GuessTurns turns;
  using Turn = GuessTurns::Turn;
  struct Step {
    const char* what;
    char op;  // 'a' ask, 'c' checked, 'x' cancel
    const char* key;
    unsigned long long id;
    long long now;
    int failures;
    Turn::Kind kind;
    int ms;
  } steps[] = {
      {"the first at once", 'a', "a", 1, 1000, 0, Turn::kNow, 0},
      {"one while it is checked", 'a', "a", 2, 1000, 0, Turn::kLater, 100},
      {"the check ends (a failure)", 'c', "a", 1, 1000, 1, Turn::kNow, 0},
      {"a newcomer behind the waiting one", 'a', "a", 3, 1000, 1, Turn::kLater, 200},
      {"one too far off", 'a', "a", 4, 1000, 1, Turn::kRefused, 300},
      {"the waiting one, early", 'a', "a", 2, 1050, 1, Turn::kLater, 50},
      {"the waiting one at its turn", 'a', "a", 2, 1100, 1, Turn::kNow, 0},
      {"its check ends", 'c', "a", 2, 1100, 2, Turn::kNow, 0},
      {"the newcomer leaves", 'x', "a", 3, 1100, 2, Turn::kNow, 0},
      {"the next waits for the last check only", 'a', "a", 5, 1100, 2, Turn::kLater, 100},
      {"another name goes on", 'a', "b", 6, 1100, 0, Turn::kNow, 0},
      {"a turn long lost holds nobody back", 'a', "a", 7, 70000, 2, Turn::kNow, 0},
  };
  for (const Step& st : steps) {
    if (st.op == 'c') {
      turns.Checked(st.key, st.now, pace);
    } else if (st.op == 'x') {
      turns.Cancel(st.id);
    } else {
      const Turn t = turns.Ask(st.key, st.id, st.now, st.failures, pace);
      EXPECT_EQ(t.kind, st.kind) << st.what;
      EXPECT_EQ(t.ms, st.ms) << st.what;
    }
  }
  EXPECT_FALSE(turns.Knows(5));
}

// A stranger who keeps guessing an account's password only makes the guesses slow: past the free
// failures each attempt waits (growing to the cap), a wrong one says how long the next waits, and
// the holder's right password is let in after its wait, every time, while the guessing goes on.
// The holder's own session never waits; failures are forgotten once the guessing stops.
TEST_F(Double, GuessingIsSlowedAndTheRightPasswordStillLogsIn) {
  std::vector<int> waits;
  std::mutex waitsLock;  // the answering threads wait
  InstantGuessWaits([&](int ms) {
    std::lock_guard<std::mutex> g(waitsLock);
    waits.push_back(ms);
  });
  const std::string cookie = SessionCookie(Exchange(server_.Port(), Post("/query/ePwdState.aspx", Body("A", "pwA"))));
  ASSERT_FALSE(cookie.empty());
  auto order = [&](const std::string& u0, const std::string& password, const std::string& c = std::string()) {
    std::vector<std::string> headers;
    if (!c.empty()) headers.push_back("Cookie: " + c);
    return Exchange(server_.Port(), Post("/trade/eOrder.aspx", Body(u0, password), headers)).body;
  };
  const BrokerageConfig cfg = server_.GetConfig();
  const GuessPace pace{cfg.maxPasswordFailures, cfg.firstGuessWaitMs, cfg.maxGuessWaitMs};
  for (int i = 0; i + 1 < cfg.maxPasswordFailures; ++i)
    EXPECT_NE(order("A", "guess" + std::to_string(i)).find("Code='" BROKERAGE_ERR_BAD_PASSWORD "'"), std::string::npos);
  EXPECT_TRUE(waits.empty()) << "the first failures cost nothing";
  int failures = cfg.maxPasswordFailures - 1;
  for (int round = 0; round < 8; ++round) {
    const std::string guess = order("A", "guess-more");
    ++failures;
    const int next = pace.WaitMs(failures);
    EXPECT_NE(guess.find("<Error Code='" BROKERAGE_ERR_TOO_MANY "' Msg='" +
                         ToBig5("密碼錯誤次數過多，下次檢查須等候 " + std::to_string((next + 999) / 1000) + " 秒") + "'"),
              std::string::npos)
        << guess;
    waits.clear();
    EXPECT_EQ(order("A", "pwA").find("<Error Code='90"), std::string::npos) << "the holder gets in, round " << round;
    EXPECT_EQ(waits, std::vector<int>{next}) << "after its wait";
    now_ += 1;
  }
  EXPECT_EQ(waits.back(), cfg.maxGuessWaitMs) << "the waits reach their cap";
  waits.clear();
  EXPECT_EQ(order("A", "pwA", cookie).find("<Error Code='90"), std::string::npos);
  EXPECT_EQ(order("B", "pwB").find("<Error Code='90"), std::string::npos) << "another account goes on";
  EXPECT_TRUE(waits.empty()) << "neither the holder's session nor another account waits";
  // A guesser on another connection at the same time: every right password still gets in.
  std::atomic<bool> stop{false};
  std::thread guesser([&] {
    while (!stop) order("A", "guess-again");
  });
  for (int i = 0; i < 10; ++i) EXPECT_EQ(order("A", "pwA").find("<Error Code='90"), std::string::npos) << i;
  stop = true;
  guesser.join();
  // Quiet for the window: the failures are gone.
  now_ += cfg.passwordFailureWindowSeconds;
  waits.clear();
  EXPECT_NE(order("A", "guess").find("Code='" BROKERAGE_ERR_BAD_PASSWORD "'"), std::string::npos);
  EXPECT_EQ(order("A", "pwA").find("<Error Code='90"), std::string::npos);
  EXPECT_TRUE(waits.empty());
}

// Every page of the double, reached as another local user would: naming the holder's account
// without its password or session, with a wrong password, with the stranger's own session, or
// in a list behind the stranger's own account, is refused at the door and leaves the books as
// they were; naming no account reaches none. The holder's proof passes the same door.
TEST_F(Double, EveryPageRefusesAStranger) {
  server_.AddAccount({"D0001", "pwD", "9A95", "D0001", "holder"});
  server_.AddAccount({"S9", "pwS", "9A95", "S9", "stranger"});
  server_.Ledger().AddAccount("D0001", "holder", 1000000, "BANK-D");
  server_.FuturesLedger().AddAccount("D0001", 1000000, "BANK-D");
  server_.ForeignLedger().AddAccount("D0001", 100000, "BANK-D");
  auto snapshot = [&] {
    std::string all;
    for (BrokerageLedgerDb* db : {static_cast<BrokerageLedgerDb*>(&server_.Ledger()),
                                  static_cast<BrokerageLedgerDb*>(&server_.FuturesLedger()),
                                  static_cast<BrokerageLedgerDb*>(&server_.ForeignLedger())})
      for (const LedgerRow& t : db->Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {}))
        for (const LedgerRow& row : db->Query("SELECT * FROM " + t.at("name"), {})) {
          all += t.at("name") + ":";
          for (const auto& [column, value] : row) all += column + "=" + value + ",";
          all += "\n";
        }
    return all;
  };
  // The stranger's guesses are slowed; here the waits pass at once.
  InstantGuessWaits();
  const std::string strangerSession =
      SessionCookie(Exchange(server_.Port(), Post("/query/ePwdState.aspx", Body("S9", "pwS"))));
  ASSERT_FALSE(strangerSession.empty());
  std::vector<std::string> pages = server_.PageNames();
  for (const char* own : {"ePwdState", "eChangePwd", "eNoSuchPage"}) pages.push_back(own);
  ASSERT_GT(pages.size(), 90u);
  // Values enough for an order, a change, a withdrawal or a list to act on.
  const std::string values = "&p1=1000&p2=B&p3=1&p4=100&p5=1&p6=0&p7=0&p8=0&p9=HKD&p10=1000";
  const std::string before = snapshot();
  const struct {
    const char* name;
    std::string u0, password, cookie;
  } strangers[] = {
      {"no proof", "D0001", "", ""},
      {"wrong password", "D0001", "guess", ""},
      {"another account's session", "D0001", "", strangerSession},
      {"behind the stranger's own account", "D0001,S9", "pwS", strangerSession},
  };
  for (const std::string& page : pages) {
    for (const auto& st : strangers) {
      std::vector<std::string> headers;
      if (!st.cookie.empty()) headers.push_back("Cookie: " + st.cookie);
      Response r = Exchange(server_.Port(), Post("/trade/" + page + ".aspx", Body(st.u0, st.password) + values, headers));
      EXPECT_TRUE(DoorRefused(r.body)) << page << ", " << st.name << ": " << r.body;
    }
    // A request that names no account (none, an empty one, an empty one in a list) reaches no
    // account's books: a page that acts for an account says it names none.
    static const std::set<std::string> noAccountPages = {
        "check",     "eTDate",         "eCASignCheck", "eCAStatusCheck", "eListUnderwriting", "eCaveator",
        "eCaveatorGroup", "eQuota", "efQueryMargin",  "eHKBankBalance2", "eNoSuchPage"};
    for (const char* u0 : {"", "u0=&", "u0=%2C&", "u0=D0001%2C&"}) {
      Response r = Exchange(server_.Port(), Post("/trade/" + page + ".aspx", u0 + std::string("p0=2330") + values));
      EXPECT_EQ(r.body.find("D0001"), std::string::npos) << page << ": " << r.body;
      if (noAccountPages.count(page)) continue;
      EXPECT_NE(r.body.find(*u0 ? "<Error Code='" : "<Error Code='" BROKERAGE_ERR_NO_ACCOUNT "'"), std::string::npos)
          << page << ", " << u0 << ": " << r.body;
    }
  }
  (void)server_.FuturesLedger().Equity("");  // the books themselves open no account without an id
  EXPECT_EQ(snapshot(), before) << "a stranger, or a request naming no account, changed the books";
  // The holder's right password, once the stranger's guessing has gone quiet for the window,
  // opens every page's door.
  now_ += server_.GetConfig().passwordFailureWindowSeconds;
  for (const std::string& page : pages) {
    Response r = Exchange(server_.Port(), Post("/trade/" + page + ".aspx", Body("D0001", "pwD") + values));
    EXPECT_FALSE(DoorRefused(r.body)) << page << ": " << r.body;
  }
}

// Damaged books (cut in half, overwritten with noise, a large file of noise) are never taken for
// empty ones: each is set aside as "<file>.bad" and said so (the note the program names in its log
// and status bar), and the pages of those books answer that the books are unavailable rather
// than a wrong reason ("no such stock"); sound books beside them go on.
TEST_F(Double, DamagedBooksAreSetAsideAndAnsweredUnavailable) {
  const std::string dir = gox::test::MakeTempDir("damaged_books_");
  ASSERT_FALSE(dir.empty());
  BrokerageConfig config;
  config.ledgerFile = dir + "/Ledger.db";
  {
    BrokerageServer made(config);
    made.Ledger().AddAccount("D0001", "holder", 1000000, "BANK-D");
    for (int i = 0; i < 400; ++i) made.Ledger().AddStock(std::to_string(1000 + i), "stock " + std::to_string(i), 10.0 + i);
  }
  std::string sound;
  {
    std::ifstream in(config.ledgerFile, std::ios::binary);
    sound.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(sound.size(), 16u * 4096) << "books of many pages";
  std::string noise(64 * 1024, '\0');
  unsigned seed = 7;
  for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  const struct {
    const char* name;
    std::string bytes;
    size_t size;  // the file's size (beyond the bytes: zeros)
  } cases[] = {{"halved", sound.substr(0, sound.size() / 2), sound.size() / 2},
               {"random", noise, noise.size()},
               {"huge", noise.substr(0, 4096), size_t{256} << 20}};
  for (const auto& c : cases) {
    // Books set aside stay unavailable for the rest of the run: each case has books of its own.
    const std::string file = dir + "/" + c.name + ".db";
    config.ledgerFile = file;
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    std::filesystem::resize_file(file, c.size);
    TakeSetAsideNotes();
    BrokerageServer damaged(config);
    damaged.SetClock([this] { return now_; });
    damaged.AddAccount({"D0001", "pwD", "9A95", "D0001", "holder"});
    ASSERT_TRUE(damaged.Start());
    const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
    ASSERT_EQ(notes.size(), 1u) << c.name;
    EXPECT_EQ(notes[0].file, file);
    EXPECT_EQ(notes[0].aside, file + ".bad");
    EXPECT_NE(SetAsideNoteText(notes[0]).find("books unavailable"), std::string::npos) << SetAsideNoteText(notes[0]);
    EXPECT_TRUE(std::filesystem::exists(file + ".bad")) << c.name;
    EXPECT_EQ(std::filesystem::file_size(file + ".bad"), c.size) << "kept as it was";
    EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
    for (const char* page : {"eOrder", "eQueryAll2", "eMatch2"}) {
      const std::string body = Exchange(damaged.Port(), Post(std::string("/trade/") + page + ".aspx", Body("D0001", "pwD"))).body;
      EXPECT_NE(body.find("<Error Code='" BROKERAGE_ERR_NO_BOOKS "'"), std::string::npos) << c.name << " " << page << ": " << body;
    }
    const std::string futures = Exchange(damaged.Port(), Post("/trade/efQueryAll.aspx", Body("D0001", "pwD"))).body;
    EXPECT_EQ(futures.find("<Error Code='90"), std::string::npos) << "the futures books are sound: " << futures;
    damaged.Stop();
    // Made again in the same run (the peers started on other ports): still unavailable, and no
    // new books in the old one's place.
    BrokerageServer again(config);
    again.SetClock([this] { return now_; });
    again.AddAccount({"D0001", "pwD", "9A95", "D0001", "holder"});
    ASSERT_TRUE(again.Start());
    const std::string body = Exchange(again.Port(), Post("/trade/eOrder.aspx", Body("D0001", "pwD"))).body;
    EXPECT_NE(body.find("<Error Code='" BROKERAGE_ERR_NO_BOOKS "'"), std::string::npos) << body;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
    EXPECT_TRUE(TakeSetAsideNotes().empty()) << "said once";
  }
  std::filesystem::remove_all(dir);
}

// The day's Hong Kong list gives each order's state as a number beside its other values: 5 for
// a pre-order still waiting for its session, the book's state for the others.
TEST_F(Double, TheDaysHongKongOrdersGiveTheirStateNumber) {
  server_.AddAccount({"D0001", "pwD", "9A95", "D0001", "holder"});
  BrokerageForeignLedger& hk = server_.ForeignLedger();
  hk.AddAccount("D0001", 1000000, "BANK-D");
  hk.AddStock("0700", "Tencent", 300.0, 100);
  const ForeignOrderRequest buy{"D0001", "0", "0700", "0", "B", "200", "300", "L", ""};
  const LedgerResult working = hk.PlaceOrder(buy), held = hk.PlaceOrder(buy), filled = hk.PlaceOrder(buy);
  ASSERT_TRUE(working.ok() && held.ok() && filled.ok()) << working.message << held.message << filled.message;
  auto numberOf = [&hk](long long id) {
    return hk.Query("SELECT order_no FROM hk_orders WHERE oid=?1", {std::to_string(id)}).at(0).at("order_no");
  };
  hk.HoldForNextSession(numberOf(held.id));
  ASSERT_TRUE(hk.Fill(numberOf(filled.id), 200, 300).ok());
  const std::string body = Exchange(server_.Port(), Post("/trade/eHKQueryAll.aspx", Body("D0001", "pwD"))).body;
  for (const char* state : {"OrderState='5'", "OrderState='30'", "OrderState='50'"}) {
    const size_t at = body.find(state);
    EXPECT_NE(at, std::string::npos) << state << ": " << body;
    EXPECT_EQ(body.find(state, at + 1), std::string::npos) << "once: " << state;
  }
}

TEST_F(Double, PasswordStateAndChangeNeedTheCurrentPassword) {
  BrokerageAccount due{"D", "old1", "", "", ""};
  due.mustChangePassword = true;
  server_.AddAccount(due);
  auto change = [&](const std::string& password, const std::string& p0) {
    std::string body = Body("D", password);
    body.replace(body.rfind("p0=2330"), 7, "p0=" + EscapeForm(p0));
    return Exchange(server_.Port(), Post("/query/eChangePwd.aspx", body)).body;
  };
  EXPECT_NE(Exchange(server_.Port(), Post("/query/ePwdState.aspx", Body("D", "old1"))).body.find("ChangePwd='1'"),
            std::string::npos);
  struct Case {
    const char* name;
    std::string password, p0;
    const char* error;
  } cases[] = {
      {"no current password", "", "<CA0>new2</CA0>", BROKERAGE_ERR_NOT_HOLDER},
      {"wrong current password", "nope", "<CA0>new2</CA0>", BROKERAGE_ERR_BAD_PASSWORD},
      {"no new password", "old1", "bare", BROKERAGE_ERR_NO_NEW_PASSWORD},
      {"empty new password", "old1", "<CA0></CA0>", BROKERAGE_ERR_NO_NEW_PASSWORD},
  };
  for (const Case& c : cases) {
    EXPECT_NE(change(c.password, c.p0).find(std::string("<Error Code='") + c.error + "'"), std::string::npos) << c.name;
    EXPECT_EQ(server_.Account("D")->password, "old1") << c.name;
  }
  EXPECT_NE(change("old1", "<CA0>new2</CA0>").find("Code='0'"), std::string::npos);
  EXPECT_EQ(server_.Account("D")->password, "new2");
  EXPECT_FALSE(server_.Account("D")->mustChangePassword);
  EXPECT_NE(Exchange(server_.Port(), Post("/query/ePwdState.aspx", Body("D", "new2"))).body.find("ChangePwd='0'"),
            std::string::npos);
  for (const BrokerageRequest& r : server_.Requests()) {
    EXPECT_EQ(r.plainBody.find("new2"), std::string::npos);
    EXPECT_EQ(r.Param("p0")->find("new2"), std::string::npos);
  }
}

// The account state names the account's message channel once the double has one; a double
// without accounts answers the state of any account (its checks take every account too).
TEST_F(Double, TheAccountStateNamesTheAccountsMessageChannel) {
  auto state = [&](const std::string& u0, const std::string& password) {
    return Exchange(server_.Port(), Post("/query/ePwdState.aspx", Body(u0, password))).body;
  };
  EXPECT_EQ(state("A", "pwA").find("MsgID"), std::string::npos) << "no channel yet";
  server_.SetMessageChannel({"127.0.0.1", 4567, "SIMPUSH", "Push <1>"});
  const std::string channel = " MsgSvr='127.0.0.1' MsgPort='4567' MsgID='SIMPUSH' MsgKey='A' MsgSvrName='Push &lt;1&gt;'";
  EXPECT_NE(state("A", "pwA").find("ChangePwd='0'" + channel + "/>"), std::string::npos) << state("A", "pwA");
  EXPECT_NE(state("A", "wrong").find("Code='" BROKERAGE_ERR_BAD_PASSWORD "'"), std::string::npos);
  EXPECT_NE(state("Z", "pwA").find("<Error"), std::string::npos) << "an account the double does not hold";
  server_.ClearAccounts();
  std::string open = state("Z9", "");
  EXPECT_NE(open.find("ChangePwd='0' MsgSvr='127.0.0.1' MsgPort='4567' MsgID='SIMPUSH' MsgKey='Z9'"), std::string::npos)
      << open;
  EXPECT_NE(Exchange(server_.Port(), Post("/query/eChangePwd.aspx", Body("Z9", ""))).body.find("<Error"),
            std::string::npos)
      << "a password change still needs an account";
}

TEST_F(Double, EncryptedBodiesAndAnswers) {
  BrokerageCodec codec(keys_);
  std::string plain = Body("A", "pwA") + "&Enc=M1";
  std::string sealed = codec.EncryptBody(plain, 20240102, 7);
  Response r = Exchange(server_.Port(), Post("/trade/eOrder.aspx", sealed, {"X-Zoph-EncMethod: M1", "X-Zoph-EncKey: 20240102-7"}));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body.find("<Error"), std::string::npos) << r.body;
  auto last = server_.LastRequest();
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->encrypted);
  EXPECT_EQ(last->encDate, 20240102);
  EXPECT_EQ(last->encNumber, 7);
  EXPECT_TRUE(last->passwordOk);
  EXPECT_EQ(last->rawBody, sealed);

  // Under a wrong key number the body does not decode.
  r = Exchange(server_.Port(), Post("/trade/eOrder.aspx", sealed, {"X-Zoph-EncMethod: M1", "X-Zoph-EncKey: 20240102-8"}));
  EXPECT_NE(r.body.find("Code='" BROKERAGE_ERR_BAD_BODY "'"), std::string::npos);
  r = Exchange(server_.Port(), Post("/trade/eOrder.aspx", sealed, {"X-Zoph-EncMethod: M1", "X-Zoph-EncKey: 20240102"}));
  EXPECT_NE(r.body.find("Code='" BROKERAGE_ERR_BAD_BODY "'"), std::string::npos);

  // Answers: M1 under the double's clock, then gzip when the client accepts it.
  BrokerageConfig cfg = server_.GetConfig();
  cfg.encryptAnswers = true;
  cfg.gzipAnswers = true;
  server_.SetConfig(cfg);
  server_.SetPageAnswer("eGains", "<Result ServerTime='x'><Data><Row F='1'/></Data></Result>");
  r = Exchange(server_.Port(), Post("/query/eGains.aspx", Body("A", "pwA"), {"Accept-Encoding: gzip"}));
  ASSERT_EQ(r.Header("Content-Encoding"), "gzip");
  ASSERT_EQ(r.Header("X-Zoph-EncMethod"), "M1");
  time_t t = static_cast<time_t>(now_);
  struct tm tm;
  localtime_r(&t, &tm);
  int date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday, number = tm.tm_min + tm.tm_sec;
  EXPECT_EQ(r.Header("X-Zoph-EncKey"), std::to_string(date) + "-" + std::to_string(number));
  EXPECT_EQ(codec.DecryptBody(Gunzip(r.body), date, number), "<Result ServerTime='x'><Data><Row F='1'/></Data></Result>");
  // Without Accept-Encoding no gzip.
  r = Exchange(server_.Port(), Post("/query/eGains.aspx", Body("A", "pwA")));
  EXPECT_EQ(r.Header("Content-Encoding"), "<none>");
}

TEST_F(Double, FaultSwitches) {
  server_.SetPageAnswer("", "<Result ServerTime='t'><Data/></Result>");
  struct Case {
    BrokerageFault fault;
    int status;
    const char* header;  // "Name: value" that must be there, or nullptr
    const char* bodyHas;
  } cases[] = {
      {BrokerageFault::Status500, 500, nullptr, "Internal Server Error"},
      {BrokerageFault::NotXml, 200, nullptr, "not XML"},
      {BrokerageFault::ResultError, 200, nullptr, "<Error Code='E999'"},
      {BrokerageFault::BadShape, 200, nullptr, "<Answer>"},
      {BrokerageFault::BadData, 200, nullptr, "<Row/>"},
      {BrokerageFault::CorruptGzip, 200, "Content-Encoding: gzip", "garbage"},
      {BrokerageFault::BadEncKey, 200, "X-Zoph-EncKey: 20240101", nullptr},
      {BrokerageFault::BigHeaders, 200, nullptr, "<Data/>"},
      {BrokerageFault::Delay, 200, nullptr, "<Data/>"},
  };
  BrokerageConfig cfg = server_.GetConfig();
  cfg.delayMs = 50;
  server_.SetConfig(cfg);
  for (const Case& c : cases) {
    server_.SetFault(c.fault);
    Response r = Exchange(server_.Port(), Post("/query/eQueryAll2.aspx", Body("A", "pwA")));
    EXPECT_EQ(r.status, c.status) << static_cast<int>(c.fault);
    if (c.header) {
      EXPECT_NE(r.head.find(std::string(c.header) + "\r\n"), std::string::npos) << static_cast<int>(c.fault);
    }
    if (c.bodyHas) {
      EXPECT_NE(r.body.find(c.bodyHas), std::string::npos) << static_cast<int>(c.fault) << " " << r.body;
    }
    if (c.fault == BrokerageFault::BigHeaders) {
      EXPECT_GT(r.head.size(), 1024u);
    }
    else EXPECT_LT(r.head.size(), 1024u);
  }
  // A fault of one page leaves the others alone.
  server_.ClearFaults();
  server_.SetPageFault("eOrder", BrokerageFault::Status500);
  EXPECT_EQ(Exchange(server_.Port(), Post("/trade/eOrder.aspx", Body("A", ""))).status, 500);
  EXPECT_EQ(Exchange(server_.Port(), Post("/trade/eTrans.aspx", Body("A", ""))).status, 200);
  // Refusing closes the door but keeps the port; clearing opens it again on the same port.
  int port = server_.Port();
  server_.SetFault(BrokerageFault::Refuse);
  EXPECT_FALSE(Exchange(port, Post("/trade/check.aspx", "")).connected);
  EXPECT_FALSE(Bindable(port));
  server_.ClearFaults();
  EXPECT_EQ(Exchange(port, Post("/trade//check.aspx", "")).status, 200);
  // A stopped server keeps its port too, and starts again on it.
  server_.Stop();
  EXPECT_FALSE(Exchange(port, Post("/trade/check.aspx", "")).connected);
  EXPECT_FALSE(Bindable(port));
  ASSERT_TRUE(server_.Start(port));
  EXPECT_EQ(Exchange(port, Post("/trade/check.aspx", "")).status, 200);
  EXPECT_EQ(server_.LastRequest()->page, "check");
  EXPECT_EQ(Exchange(server_.Port(), Post("/nowhere/check.aspx", "")).status, 404);
}

TEST_F(Double, ScriptsSeeTheCheckedRequestAndStopInterruptsADelay) {
  server_.SetPageScript("eOrder", [](const BrokerageRequest& r) {
    BrokerageAnswer a;
    a.body = "<Result><Data><Row Stock='" + r.Param("p0").value_or("?") + "' Ok='" + (r.passwordOk ? "1" : "0") + "'/></Data></Result>";
    return a;
  });
  Response r = Exchange(server_.Port(), Post("/trade/eOrder.aspx", Body("A", "pwA")));
  EXPECT_EQ(r.body, "<Result><Data><Row Stock='2330' Ok='1'/></Data></Result>");

  BrokerageConfig cfg = server_.GetConfig();
  cfg.delayMs = 60000;
  server_.SetConfig(cfg);
  server_.SetFault(BrokerageFault::Delay);
  std::thread client([&] { Exchange(server_.Port(), Post("/trade/eOrder.aspx", Body("A", "pwA"))); });
  while (server_.Requests().size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  server_.Stop();  // must not wait out the delay
  client.join();
  EXPECT_FALSE(server_.IsRunning());
}

}  // namespace sim

namespace sim {
namespace {

int Connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// True when the server closes the connection within ms (nothing else is read from it).
bool ClosedWithin(int fd, int ms) {
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  char buf[256];
  ssize_t n = recv(fd, buf, sizeof buf, 0);
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

TEST(DoubleLimits, FramingBodiesConnectionsIdleTimeAndLog) {
  BrokerageConfig config;
  config.checkTokens = false;
  config.maxBodyBytes = 1024;
  config.maxConnections = 3;
  config.idleTimeoutMs = 300;
  config.maxRecordedRequests = 2;
  BrokerageServer server(config);
  ASSERT_TRUE(server.Start());
  const std::string head = "POST /query/check.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  struct Case {
    std::string request;
    int status;
  } cases[] = {
      {head + "Content-Length: 3abc\r\n\r\nabc", 400},
      {head + "Content-Length: 3\r\nContent-Length: 3\r\n\r\nabc", 400},
      {head + "Content-Length: -3\r\n\r\nabc", 400},
      {head + "Content-Length: 99999999999999999999\r\n\r\n", 400},
      {head + "Content-Length: 30000000\r\n\r\nabc", 413},
      {head + "Content-Length: 3\r\n\r\na=1", 200},
      {head + "\r\n", 200},
  };
  for (const Case& c : cases) EXPECT_EQ(Exchange(server.Port(), c.request).status, c.status) << c.request;
  EXPECT_EQ(server.Requests().size(), 2u);  // the log keeps the last ones only

  // A request that announces more than it sends is dropped once the connection goes quiet.
  int partial = Connect(server.Port());
  ASSERT_GE(partial, 0);
  std::string announced = head + "Content-Length: 1000\r\n\r\nabc";
  send(partial, announced.data(), announced.size(), MSG_NOSIGNAL);
  EXPECT_TRUE(ClosedWithin(partial, 5000));
  close(partial);

  // Beyond the connection limit the connection that has waited longest for its request gives up
  // its slot; the newcomer and the others stay served.
  config.maxConnections = 2;
  // No connection of this part may go quiet for too long, however slowly a loaded machine runs
  // it: the slots are given up by eviction only.
  config.idleTimeoutMs = 300000;
  BrokerageServer full(config);
  ASSERT_TRUE(full.Start());
  int open[2];
  for (int& fd : open) {
    // Counted before the connection is made: the server may accept it before a count after.
    const int before = full.Connections();
    fd = Connect(full.Port());
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60); std::chrono::steady_clock::now() < end && full.Connections() == before;) usleep(5000);
  }
  int extra = Connect(full.Port());
  ASSERT_GE(extra, 0);
  EXPECT_TRUE(ClosedWithin(open[0], 30000)) << "the oldest waiting connection gave up its slot";
  const std::string ok = head + "Content-Length: 0\r\n\r\n";
  char buf[64];
  for (int fd : {extra, open[1]}) {
    send(fd, ok.data(), ok.size(), MSG_NOSIGNAL);
    EXPECT_GT(recv(fd, buf, sizeof buf, 0), 12);
    EXPECT_EQ(std::string(buf, 12), "HTTP/1.1 200");
  }
  close(extra);
  // Until the server has seen that close, extra still holds a slot, and the next newcomer would
  // take the slot of open[1] (whose answer may have ended after extra's) instead.
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       std::chrono::steady_clock::now() < end && full.OpenConnections() > 1;)
    usleep(5000);
  ASSERT_EQ(full.OpenConnections(), 1);
  // While every connection's request is being answered, one more is closed at once.
  full.SetConfig([&] {
    BrokerageConfig slow = full.GetConfig();
    slow.delayMs = 60000;  // the answers wait until the server stops
    return slow;
  }());
  full.SetFault(BrokerageFault::Delay);
  full.ClearRequests();
  const int beforeBusy = full.Connections();
  int busy = Connect(full.Port());
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       std::chrono::steady_clock::now() < end && full.Connections() == beforeBusy;)
    usleep(5000);
  for (int fd : {open[1], busy}) send(fd, ok.data(), ok.size(), MSG_NOSIGNAL);
  // Both requests are being answered before the next connection comes (a loaded machine may
  // take a while to read them).
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       std::chrono::steady_clock::now() < end && full.Requests().size() < 2;)
    usleep(5000);
  ASSERT_EQ(full.Requests().size(), 2u);
  int refused = Connect(full.Port());
  ASSERT_GE(refused, 0);
  EXPECT_TRUE(ClosedWithin(refused, 30000));
  close(refused);
  full.Stop();
  close(busy);
  for (int fd : open) close(fd);
}

// However many clients guess at once, one account's passwords are checked one after another at
// the pace: from the first check on, no more checks than one per wait (the waits are short here)
// come in any stretch of time; the guesses beyond it wait for their turns or, too far off, are
// told at once, unchecked, when to try again.
TEST_F(Double, ParallelGuessesOfOneAccountAreCheckedAtThePace) {
  BrokerageConfig cfg = server_.GetConfig();
  cfg.maxPasswordFailures = 1;
  cfg.firstGuessWaitMs = cfg.maxGuessWaitMs = 50;
  server_.SetConfig(cfg);
  const std::string checked = ToBig5("密碼錯誤次數過多"), unchecked = ToBig5("密碼嘗試過於頻繁");
  std::atomic<int> checks{0}, told{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> guessers;
  for (int i = 0; i < 16; ++i)
    guessers.emplace_back([&, i] {
      for (int n = 0; std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600); ++n) {
        const std::string body = Exchange(server_.Port(), Post("/trade/eOrder.aspx", Body("A", "guess" + std::to_string(i * 1000 + n)))).body;
        if (body.find("Code='" BROKERAGE_ERR_BAD_PASSWORD "'") != std::string::npos || body.find(checked) != std::string::npos) ++checks;
        else if (body.find(unchecked) != std::string::npos) ++told;
        else ADD_FAILURE() << body;
      }
    });
  for (std::thread& t : guessers) t.join();
  const long long elapsedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LE(checks.load(), 2 + elapsedMs / cfg.maxGuessWaitMs) << "in " << elapsedMs << " ms";
  EXPECT_GT(told.load(), 0);
}

// Sixty-four guessers of the holder's account connected at once, each waiting for its answer, fill
// every slot of the double, and the holder still logs in with the right password: no wait holds
// a slot or a thread the holder needs (the guesses are parked or told when to try again, and
// give their slots up), so none of the holder's attempts is cut off.
TEST_F(Double, TheHolderLogsInWhileSixtyFourGuessesWait) {
  BrokerageConfig cfg = server_.GetConfig();
  cfg.maxPasswordFailures = 1;
  cfg.firstGuessWaitMs = cfg.maxGuessWaitMs = 400;
  server_.SetConfig(cfg);
  ASSERT_EQ(cfg.maxConnections, 64);
  // The first wrong password already slows the account.
  ASSERT_NE(Exchange(server_.Port(), Post("/trade/eOrder.aspx", Body("A", "guess"))).body.find(ToBig5("密碼錯誤次數過多")),
            std::string::npos);
  const int before = server_.Connections();
  std::vector<int> guessers;
  for (int i = 0; i < cfg.maxConnections; ++i) {
    const int fd = Connect(server_.Port());
    ASSERT_GE(fd, 0);
    const std::string guess = Post("/trade/eOrder.aspx", Body("A", "guess" + std::to_string(i)));
    send(fd, guess.data(), guess.size(), MSG_NOSIGNAL);
    guessers.push_back(fd);
  }
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       std::chrono::steady_clock::now() < end && server_.Connections() < before + cfg.maxConnections;)
    usleep(1000);
  int cut = 0;
  bool in = false;
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20); !in && std::chrono::steady_clock::now() < end;) {
    const Response r = Exchange(server_.Port(), Post("/trade/eOrder.aspx", Body("A", "pwA")));
    if (r.status != 200) {
      ++cut;
    } else if (r.body.find("<Error Code='90") == std::string::npos) {
      in = true;
    } else {
      EXPECT_NE(r.body.find("Code='" BROKERAGE_ERR_TOO_MANY "'"), std::string::npos) << r.body;
      usleep(50000);
    }
  }
  EXPECT_TRUE(in);
  EXPECT_EQ(cut, 0) << "attempts of the holder cut off";
  for (int fd : guessers) close(fd);
}

}  // namespace
}  // namespace sim
