#include "sim/login/LoginServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/login/LoginStore.h"

namespace sim {
namespace {

// The login page's answer to the demo user's right password.
std::string Login(const LoginServer& server) {
  httplib::Client cli("127.0.0.1", server.Port());
  auto r = cli.Post("/vornsvr/login", "user=demo&pwd=demo1234&mac=&extra=&seq=", "application/x-www-form-urlencoded");
  return r && r->status == 200 ? r->body : std::string("<no answer>");
}

// The forced-upgrade switch refuses every login of the right password with code 17 and the
// server's message, and the wrong password keeps its own code; switched off, logins go through.
TEST(LoginServer, AForcedUpgradeRefusesTheLoginWithItsMessage) {
  LoginServerConfig config;
  config.hashIterations = 1000;
  config.reportService = false;
  LoginServer server(config);
  ASSERT_TRUE(server.Start());
  server.SetForcedUpgrade("Version 9 & later only");
  std::string refused = Login(server);
  EXPECT_NE(refused.find("Code=\"17\""), std::string::npos) << refused;
  EXPECT_NE(refused.find("Msg=\"Version 9 &amp; later only\""), std::string::npos) << refused;
  httplib::Client cli("127.0.0.1", server.Port());
  auto wrong = cli.Post("/vornsvr/login", "user=demo&pwd=nope", "application/x-www-form-urlencoded");
  ASSERT_TRUE(wrong);
  EXPECT_NE(wrong->body.find("Code=\"1\""), std::string::npos) << wrong->body;
  EXPECT_EQ(server.Logins(), 0);
  server.SetForcedUpgrade("");
  std::string served = Login(server);
  EXPECT_NE(served.find("Code=\"0\""), std::string::npos) << served;
  EXPECT_EQ(server.Logins(), 1);
  server.Stop();
}

// A notice page is served by address and named in every later login answer with its cookie; a
// changed page has another cookie, and without a page neither the answer nor the address has one.
TEST(LoginServer, TheNoticePageIsServedAndNamedInTheLoginAnswer) {
  LoginServerConfig config;
  config.hashIterations = 1000;
  config.reportService = false;
  config.noticeHtml = "<html><body>Notice one</body></html>";
  LoginServer server(config);
  ASSERT_TRUE(server.Start());
  const std::string first = server.NoticeCookie();
  ASSERT_FALSE(first.empty());
  const std::string url = "http://" + server.Host() + "/vornsvr/notice";
  std::string answer = Login(server);
  EXPECT_NE(answer.find("<Extra Name=\"Notice\">" + url + "</Extra>"), std::string::npos) << answer;
  EXPECT_NE(answer.find("<Extra Name=\"NoticeCookie\">" + first + "</Extra>"), std::string::npos) << answer;
  httplib::Client cli("127.0.0.1", server.Port());
  auto page = cli.Get("/vornsvr/notice");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, config.noticeHtml);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");

  server.SetNotice("<html><body>Notice two</body></html>");
  EXPECT_NE(server.NoticeCookie(), first);
  EXPECT_NE(Login(server).find(server.NoticeCookie()), std::string::npos);

  server.SetNotice("");
  EXPECT_EQ(Login(server).find("Notice"), std::string::npos);
  page = cli.Get("/vornsvr/notice");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 404);
  // The server's log names neither the page nor its cookie.
  for (const std::string& line : server.Log()) EXPECT_EQ(line.find(first), std::string::npos) << line;
  server.Stop();
}


std::string Post(const LoginServer& server, const std::string& page, const std::string& form,
                 const std::string& session = std::string()) {
  httplib::Client cli("127.0.0.1", server.Port());
  httplib::Headers h;
  if (!session.empty()) h.emplace("X-Vorn-Session", session);
  auto r = cli.Post("/vornsvr/" + page, h, form, "application/x-www-form-urlencoded");
  return r ? std::to_string(r->status) + " " + r->body : std::string("<no answer>");
}

std::string Element(const std::string& answer, const std::string& name) {
  const std::string open = "<" + name + ">";
  const size_t at = answer.find(open), end = answer.find("</" + name + ">");
  return at == std::string::npos || end == std::string::npos ? std::string() : answer.substr(at + open.size(), end - at - open.size());
}

LoginServerConfig QuickConfig() {
  LoginServerConfig config;
  config.hashIterations = 1000;
  config.reportService = false;
  return config;
}

// Guessing is slowed by name, never a lock-out: once a name (known or not) has failed often
// enough, each attempt for it waits first (longer with each further failure) and is then
// checked, so the right password still logs in; a wrong one says what the next attempt waits.
// Logins and the password change without a session count alike. The client address cannot tell
// users apart, so its failures only slow its attempts. The waits go through the server's waiter,
// which moves its clock on, so nothing here sleeps.
TEST(LoginServer, GuessingIsSlowedByNameAndTheRightPasswordStillLogsIn) {
  LoginServerConfig config = QuickConfig();
  config.maxUserFailures = 3;
  config.maxClientFailures = 7;
  config.clientSlowMs = 1;
  std::atomic<long long> now{1000000};
  std::mutex waitsLock;
  std::vector<int> waits;
  config.clockMs = [&] { return now.load(); };
  config.wait = [&](int ms) {
    std::lock_guard<std::mutex> g(waitsLock);
    waits.push_back(ms);
    now += ms;
    return true;
  };
  LoginServer server(config);
  ASSERT_TRUE(server.Start());
  for (const char* name : {"kim", "lee"}) {
    LoginUser u;
    u.name = name;
    ASSERT_TRUE(server.Store().PutUser(u, std::string(name) + "-pass"));
  }
  const std::string ok = "200 <Result><Data Code=\"0\"", wrong = "200 <Result><Data Code=\"1\"/></Result>",
                    slowed = "200 <Result><Data Code=\"10\" Msg=\"too many attempts, try again in 1 s\"/></Result>";
  struct Step {
    const char* page;
    std::string form;
    std::string answer;  // the answer's beginning
    int waitMs;          // what the attempt waited before its check (0: nothing)
  } steps[] = {
      {"login", "user=demo&pwd=demo1234", ok, 0},
      {"login", "user=demo&pwd=guess1", wrong, 0},
      {"login", "user=demo&pwd=guess2", wrong, 0},
      {"passwd", "user=demo&old=guess3&new=x", slowed, 0},  // the name's third failure
      {"login", "user=demo&pwd=demo1234", ok, 250},         // waits, then gets in
      {"login", "user=demo&pwd=guess4", slowed, 250},
      {"login", "user=demo&pwd=demo1234", ok, 500},         // each failure doubles the wait
      {"login", "user=kim&pwd=kim-pass", ok, 0},            // another name goes on
      {"login", "user=ghost&pwd=a", wrong, 0},              // unknown names count the same
      {"login", "user=ghost&pwd=b", wrong, 0},
      {"login", "user=ghost&pwd=c", slowed, 0},             // the client's seventh failure
      {"login", "user=lee&pwd=nope", wrong, 1},             // the client is slowed
      {"login", "user=lee&pwd=lee-pass", ok, 1},            // slowed, not refused
      {"login", "user=kim&pwd=wrong-again", wrong, 1},      // still checked while slowed
  };
  for (const Step& st : steps) {
    waits.clear();
    const std::string answer = Post(server, st.page, st.form);
    EXPECT_EQ(answer.substr(0, st.answer.size()), st.answer) << st.form << " -> " << answer;
    EXPECT_EQ(waits, st.waitMs ? std::vector<int>{st.waitMs} : std::vector<int>{}) << st.form;
  }
  EXPECT_EQ(server.Logins(), 5);
  const std::vector<std::string> log = server.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "attempt paused demo"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "attempt slowed lee"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "attempt slowed kim"), log.end());
  // A window without failures forgets them.
  now += config.failureWindowSeconds * 1000LL;
  waits.clear();
  EXPECT_EQ(Post(server, "login", "user=demo&pwd=guess5"), wrong);
  EXPECT_TRUE(waits.empty());
  server.Stop();
}

// Another local client guessing made-up names and the demo user's own (every local client is
// 127.0.0.1) never keeps the demo user out: the demo user's right password logs in while the
// guessing goes on. (The waits are short here.)
TEST(LoginServer, TheDemoUserLogsInWhileAnotherClientGuesses) {
  LoginServerConfig config = QuickConfig();
  config.maxClientFailures = 5;
  config.clientSlowMs = 5;
  config.firstGuessWaitMs = 10;
  config.maxGuessWaitMs = 40;
  LoginServer server(config);
  ASSERT_TRUE(server.Start());
  std::atomic<bool> stop{false};
  std::atomic<int> guesses{0};
  std::thread guesser([&] {
    for (int i = 0; !stop; ++i) {
      const std::string name = i % 2 ? "demo" : "made-up" + std::to_string(i % 50);
      const std::string answer = Post(server, "login", "user=" + name + "&pwd=guess" + std::to_string(i));
      if (answer.find("Code=\"0\"") != std::string::npos) ADD_FAILURE() << "a guess logged in: " << answer;
      ++guesses;
    }
  });
  // The guesses have passed the client's limit: its address is slowed from now on.
  auto slowed = [&](const std::string& line) {
    const std::vector<std::string> log = server.Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  };
  auto anySlowed = [&] {
    for (const std::string& line : server.Log())
      if (line.rfind("attempt slowed ", 0) == 0) return true;
    return false;
  };
  while (!anySlowed() && guesses < 100000)
    std::this_thread::yield();
  for (int i = 0; i < 3; ++i) {
    const std::string answer = Login(server);
    EXPECT_NE(answer.find("<Data Code=\"0\""), std::string::npos) << answer;
  }
  stop = true;
  guesser.join();
  EXPECT_TRUE(slowed("attempt slowed demo"));
  EXPECT_EQ(server.Logins(), 3);
  server.Stop();
}

// However many clients guess one name at once, its passwords are checked one after another at the
// pace: from the first check on, no more than one per wait (short here) in any stretch of time;
// the guesses beyond wait for their turns or are told at once when to try again, unchecked.
TEST(LoginServer, ParallelGuessesOfOneNameAreCheckedAtThePace) {
  LoginServerConfig config = QuickConfig();
  config.maxUserFailures = 1;
  config.firstGuessWaitMs = config.maxGuessWaitMs = 50;
  config.maxClientFailures = 1 << 30;  // the address's slowdown is not what is counted here
  LoginServer server(config);
  ASSERT_TRUE(server.Start());
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> guessers;
  for (int i = 0; i < 16; ++i)
    guessers.emplace_back([&, i] {
      for (int n = 0; std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600); ++n) {
        const std::string answer = Post(server, "login", "user=demo&pwd=guess" + std::to_string(i * 1000 + n));
        EXPECT_EQ(answer.rfind("200 <Result><Data Code=\"10\" Msg=\"too many attempts, try again in ", 0), 0u) << answer;
      }
    });
  for (std::thread& t : guessers) t.join();
  const long long elapsedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  const std::vector<std::string> log = server.Log();
  const long long checks = std::count(log.begin(), log.end(), "login refused (user or password) demo");
  EXPECT_LE(checks, 2 + elapsedMs / config.maxGuessWaitMs) << "in " << elapsedMs << " ms";
  server.Stop();
}

// While a hundred and twenty-eight guesses of other names wait for their turns, each connected
// and waiting for its answer, the demo user logs in at once: the waits hold no answering thread
// (there are sixty-four), so the demo user's login does not queue behind them and is answered
// before they are.
TEST(LoginServer, TheDemoUserLogsInAtOnceWhileGuessesOfOtherNamesWait) {
  constexpr int kGuessers = 128;
  LoginServerConfig config = QuickConfig();
  config.maxUserFailures = 1;
  config.firstGuessWaitMs = config.maxGuessWaitMs = 2000;
  config.maxClientFailures = 1 << 30;  // the address's slowdown is not what is looked at here
  LoginServer server(config);
  ASSERT_TRUE(server.Start());
  auto form = [](int i) { return "user=guess-" + std::to_string(i) + "&pwd=wrong"; };
  // Each name's first failure: its next attempt waits.
  for (int i = 0; i < kGuessers; ++i) ASSERT_NE(Post(server, "login", form(i)).find("Code=\"10\""), std::string::npos) << i;
  const int before = server.Connections();
  std::vector<int> guessers;
  for (int i = 0; i < kGuessers; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(server.Port()));
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const std::string guess = "POST /vornsvr/login HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: " + std::to_string(form(i).size()) + "\r\n\r\n" + form(i);
    send(fd, guess.data(), guess.size(), MSG_NOSIGNAL);
    guessers.push_back(fd);
  }
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       std::chrono::steady_clock::now() < end && server.Connections() < before + kGuessers;)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Every guess has reached its wait (as the log says) before the demo user asks.
  auto paused = [&] {
    const std::vector<std::string> log = server.Log();
    return std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("attempt paused guess-", 0) == 0; });
  };
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       std::chrono::steady_clock::now() < end && paused() < kGuessers;)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GE(paused(), kGuessers);
  const std::string answer = Login(server);
  EXPECT_NE(answer.find("<Data Code=\"0\""), std::string::npos) << answer;
  int answered = 0;
  for (int fd : guessers) {
    char byte;
    answered += recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) > 0 ? 1 : 0;
  }
  EXPECT_LT(answered, kGuessers / 4) << "the demo user's login waited behind the guesses";
  for (int fd : guessers) close(fd);
  server.Stop();
}

// Each login has a push key of its own; a later login of the user ends the earlier session at
// once (its key stops working, the session is freed) and its client hears why on its next poll.
TEST(LoginServer, ALaterLoginEndsTheEarlierSessionAndItsPushKey) {
  LoginServer server(QuickConfig());
  ASSERT_TRUE(server.Start());
  const std::string first = Post(server, "login", "user=demo&pwd=demo1234");
  const std::string firstKey = Element(first, "HalpKey"), firstSession = Element(first, "SessionKey");
  ASSERT_EQ(firstKey.size(), 32u) << first;
  EXPECT_EQ(server.UserOfQuoteKey(firstKey), "demo");
  const std::string second = Post(server, "login", "user=demo&pwd=demo1234");
  const std::string secondKey = Element(second, "HalpKey");
  ASSERT_EQ(secondKey.size(), 32u) << second;
  EXPECT_NE(secondKey, firstKey);
  EXPECT_EQ(server.UserOfQuoteKey(firstKey), "");
  EXPECT_EQ(server.UserOfQuoteKey(secondKey), "demo");
  EXPECT_EQ(server.UserOfQuoteKey(""), "");
  EXPECT_EQ(server.Sessions("demo"), 1);
  EXPECT_EQ(server.EndedSessionsKept(), 1);
  EXPECT_EQ(server.UserOfSession(firstSession), "");
  EXPECT_EQ(Post(server, "notify", "wait=0", firstSession), "200 <Notify><N Type=\"1\" Code=\"3\" Cmd=\"0\" Text=\"\"/></Notify>");
  EXPECT_EQ(Post(server, "notify", "wait=0", firstSession).substr(0, 3), "403");
  EXPECT_EQ(server.EndedSessionsKept(), 0);
  EXPECT_EQ(Post(server, "update", "", firstSession).substr(0, 3), "403");
  EXPECT_EQ(Post(server, "update", "", Element(second, "SessionKey")).substr(0, 3), "200");
  server.Stop();
}

// Waits up to ten seconds for the server to hold n notice polls.
bool HeldNoticePollsBecome(LoginServer& server, int n) {
  for (int i = 0; i < 10000 && server.HeldNoticePolls() != n; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return server.HeldNoticePolls() == n;
}

// A client that gives up on its held notice poll (to make a check at once) asks again on another
// connection: the older poll answers at once, empty, and the session's notices go to the newer.
// A session's switch of its server group answers the new group's hosts, and the session hears
// on its next poll that the switch is done (session message 18, state 3).
TEST(LoginServer, ASwitchOfTheServerGroupIsAnnouncedDoneToTheSession) {
  LoginServer server(QuickConfig());
  ASSERT_TRUE(server.Start());
  const std::string session = Element(Post(server, "login", "user=demo&pwd=demo1234"), "SessionKey");
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(Post(server, "notify", "wait=0", session), "200 <Notify/>");
  const std::string answer = Post(server, "group", "mode=next&current=A", session);
  EXPECT_NE(answer.find("<Data Code=\"0\""), std::string::npos) << answer;
  EXPECT_EQ(Post(server, "notify", "wait=0", session), "200 <Notify><N Type=\"3\" Code=\"0\" Cmd=\"18\" Text=\"3\"/></Notify>");
  // A switch to the group the session is on already moves nothing and announces nothing.
  const std::string again = Post(server, "group", "mode=next&current=A", session);
  EXPECT_NE(again.find("<Data Code=\"0\""), std::string::npos) << again;
  EXPECT_EQ(Post(server, "notify", "wait=0", session), "200 <Notify/>");
  EXPECT_EQ(Post(server, "group", "mode=next&current=A", "no-such-session").substr(0, 3), "403");
  server.Stop();
}

TEST(LoginServer, ANewerNoticePollEndsTheOlderOneAndTakesTheNotices) {
  LoginServer server(QuickConfig());
  ASSERT_TRUE(server.Start());
  const std::string session = Element(Post(server, "login", "user=demo&pwd=demo1234"), "SessionKey");
  ASSERT_FALSE(session.empty());
  const auto heldBecomes = [&server](int n) { return HeldNoticePollsBecome(server, n); };
  std::string older, newer;
  int heldAsTheOlderEnds = -1;
  std::thread first([&] {
    older = Post(server, "notify", "wait=5000", session);
    heldAsTheOlderEnds = server.HeldNoticePolls();
  });
  ASSERT_TRUE(heldBecomes(1));
  // The newer one asks for a shorter wait: held to its own end, the older would outlast it.
  std::thread second([&] { newer = Post(server, "notify", "wait=3000", session); });
  first.join();
  EXPECT_EQ(older.substr(0, 3), "200");
  EXPECT_EQ(older.find("<N "), std::string::npos) << older;
  EXPECT_EQ(heldAsTheOlderEnds, 1) << "the older poll ends while the newer is held";
  server.Notify("demo", {3, 0, 0, "hello"});
  second.join();
  EXPECT_NE(newer.find("Type=\"3\""), std::string::npos) << newer;
  server.Stop();
}

// A poll held without a time limit (wait=-1) ends on the session's next notice; one whose client
// hangs up lets go of its thread at once and leaves the notices that come for the next poll.
TEST(LoginServer, AnUnboundedNoticePollEndsOnANoticeOrItsClientsHangUp) {
  LoginServer server(QuickConfig());
  ASSERT_TRUE(server.Start());
  const std::string session = Element(Post(server, "login", "user=demo&pwd=demo1234"), "SessionKey");
  ASSERT_FALSE(session.empty());
  const auto heldBecomes = [&server](int n) { return HeldNoticePollsBecome(server, n); };
  std::string answered;
  std::thread poll([&] { answered = Post(server, "notify", "wait=-1", session); });
  ASSERT_TRUE(heldBecomes(1));
  server.Notify("demo", {3, 0, 0, "first"});
  poll.join();
  EXPECT_NE(answered.find("Text=\"first\""), std::string::npos) << answered;

  httplib::Client cli("127.0.0.1", server.Port());
  bool cutAnswered = true;
  std::thread held([&] {
    httplib::Headers h{{"X-Vorn-Session", session}};
    cutAnswered = static_cast<bool>(cli.Post("/vornsvr/notify", h, "wait=-1", "application/x-www-form-urlencoded"));
  });
  ASSERT_TRUE(heldBecomes(1));
  cli.stop();
  held.join();
  EXPECT_FALSE(cutAnswered);
  EXPECT_TRUE(heldBecomes(0)) << "the poll of a client that hung up is still held";
  server.Notify("demo", {3, 0, 0, "second"});
  answered = Post(server, "notify", "wait=0", session);
  EXPECT_NE(answered.find("Text=\"second\""), std::string::npos) << answered;
  server.Stop();
}

// The HTML server's pages: files of the web folder, a path without extension naming its page or
// its folder's index; nothing outside the folder; the login answer names this server.
TEST(LoginServer, TheWebFolderIsServedAsTheHtmlServer) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "loginweb";
  std::filesystem::create_directories(dir / "quote");
  std::ofstream(dir / "quote" / "index.html") << "<html>index</html>";
  std::ofstream(dir / "quote" / "otc.html") << "<html>otc</html>";
  std::ofstream(dir / "app.js") << "var a;";
  std::ofstream(dir.parent_path() / "secret.txt") << "secret";
  LoginServerConfig config;
  config.hashIterations = 1000;
  config.reportService = false;
  config.webFolder = dir.string();
  LoginServer server(config);
  ASSERT_TRUE(server.Start());
  EXPECT_NE(Login(server).find("<S I=\"0\">" + server.Host() + "</S>"), std::string::npos);
  httplib::Client cli("127.0.0.1", server.Port());
  const struct {
    const char* path;
    int status;
    const char* body;
  } cases[] = {{"/quote/tse", 200, "<html>index</html>"}, {"/quote/otc", 200, "<html>otc</html>"},
               {"/app.js", 200, "var a;"},                {"/../secret.txt", 404, ""},
               {"/quote/..%2F..%2Fsecret.txt", 404, ""},  {"/.hidden", 404, ""},
               {"/quote//otc", 404, ""},                  {"/missing.html", 404, ""}};
  for (const auto& c : cases) {
    auto page = cli.Get(c.path);
    ASSERT_TRUE(page) << c.path;
    EXPECT_EQ(page->status, c.status) << c.path;
    if (c.status == 200) {
      EXPECT_EQ(page->body, c.body) << c.path;
    }
  }
  server.Stop();
}

// The store keeps its prepared statements between uses: each use answers for its own values
// (nothing of the last one's bound values or rows carries over), statements of one text alive at
// once and uses on many threads at once each get a statement of their own, and a store closed
// and opened again prepares them anew.
TEST(LoginStore, KeptStatementsAnswerEveryUseForItsOwnValues) {
  LoginStore store;
  store.SetHashIterations(1);
  ASSERT_TRUE(store.Open(""));
  for (const char* name : {"ann", "bob"}) {
    LoginUser u;
    u.name = name;
    u.group = name[0] == 'a' ? "A" : "B";
    u.items[{1, ""}] = std::string("items of ") + name;
    ASSERT_TRUE(store.PutUser(u, std::string("pw-") + name));
  }
  for (int round = 0; round < 2; ++round) {
    for (const char* name : {"ann", "bob"}) {
      auto u = store.GetUser(name);
      ASSERT_TRUE(u) << name;
      EXPECT_EQ(u->items[std::make_pair(1, std::string())], std::string("items of ") + name);
      EXPECT_TRUE(store.CheckPassword(name, std::string("pw-") + name)) << name;
      EXPECT_FALSE(store.CheckPassword(name, "pw-carol")) << name;
    }
    EXPECT_FALSE(store.GetUser("carol"));
    EXPECT_FALSE(store.CheckPassword("carol", "pw-ann"));
    // A group read while another group read of the same statements is being answered.
    LoginGroup a{"A", "Group A", std::vector<std::string>(LoginStore::kHostTexts, "a")};
    ASSERT_TRUE(store.PutGroup(a));
    std::vector<LoginGroup> groups = store.Groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].hosts[20], "a");
    store.Close();
    ASSERT_TRUE(store.Open(""));
    EXPECT_FALSE(store.GetUser("ann")) << "a store in memory starts empty again";
    for (const char* name : {"ann", "bob"}) {
      LoginUser u;
      u.name = name;
      u.items[{1, ""}] = std::string("items of ") + name;
      ASSERT_TRUE(store.PutUser(u, std::string("pw-") + name));
    }
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&store, &wrong, t] {
      const std::string name = t % 2 ? "ann" : "bob";
      for (int i = 0; i < 200; ++i) {
        auto u = store.GetUser(name);
        if (!u || u->items[{1, ""}] != "items of " + name || !store.CheckPassword(name, "pw-" + name)) ++wrong;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace sim
