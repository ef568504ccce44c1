// The listener against slow and idle clients on loopback: a good request is answered while
// thousands of connections dribble or say nothing, a request that takes too long and an answer
// nobody reads end their connections, clients that never read lose their slots first, and a
// flood of them pipelining never keeps a real client out. One kept connection carries many
// requests, the answering threads are a bounded pool that idle connections take nothing from and
// that shrinks back when idle, and a request its handler parks holds no thread.
#include "sim/brokerage/BrokerageHttp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {
namespace {

int Connect(int port, bool nonBlocking = false) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  return fd;
}

// One whole request and its answer's status line over a fresh connection, within a generous
// bound; "" when none came.
std::string StatusLine(int port, const std::string& request) {
  int fd = Connect(port);
  if (fd < 0) return std::string();
  timeval tv{30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string in;
  char buf[4096];
  ssize_t n;
  while (in.find("\r\n") == std::string::npos && (n = recv(fd, buf, sizeof buf, 0)) > 0) in.append(buf, size_t(n));
  close(fd);
  return in.substr(0, in.find("\r\n"));
}

// Whether the server closed the connection (a read sees its end) within a generous bound.
bool ClosedByServer(int fd) {
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20); std::chrono::steady_clock::now() < end;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buf[65536];
      ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    }
  }
  return false;
}

bool Eventually(const std::function<bool()>& done) {
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20); std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

HttpResponse Hello(const HttpRequest&) {
  HttpResponse r;
  r.body = "hello";
  return r;
}

constexpr char kGood[] = "GET /x HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";

TEST(BrokerageHttp, SlowAndIdleConnectionsNeverStopAGoodRequest) {
  constexpr int kCrowd = 2000;
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur < kCrowd + 512) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, kCrowd + 1024);
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
  }
  if (files.rlim_cur < kCrowd + 512) GTEST_SKIP() << "too few file descriptors for the crowd";
  BrokerageHttp http;
  HttpLimits limits;
  limits.maxConnections = 64;
  ASSERT_TRUE(http.Start(0, Hello, limits));
  // Half say nothing; half send part of a head, and keep sending a byte now and then.
  std::vector<int> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    int fd = Connect(http.Port(), true);
    ASSERT_GE(fd, 0) << i;
    crowd.push_back(fd);
  }
  auto dribble = [&] {
    for (size_t i = 1; i < crowd.size(); i += 2) send(crowd[i], "G", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  };
  dribble();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(StatusLine(http.Port(), kGood), "HTTP/1.1 200 OK") << round;
    dribble();
  }
  EXPECT_TRUE(Eventually([&] { return http.Open() <= limits.maxConnections; })) << http.Open();
  for (int fd : crowd) close(fd);
  http.Stop();
}

TEST(BrokerageHttp, ARequestTooSlowAndAnAnswerNobodyReadsEndTheirConnections) {
  BrokerageHttp http;
  HttpLimits limits;
  limits.requestMs = 300;
  limits.sendMs = 300;
  ASSERT_TRUE(http.Start(
      0,
      [](const HttpRequest& r) {
        HttpResponse res;
        if (r.target == "/big") res.body.assign(64u << 20, 'x');
        return res;
      },
      limits));
  // A head that never ends, however often its bytes come: closed once its bound is over.
  int slow = Connect(http.Port());
  ASSERT_GE(slow, 0);
  send(slow, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
  std::thread dribbler([slow] {
    for (int i = 0; i < 400 && send(slow, "X", 1, MSG_NOSIGNAL) == 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  EXPECT_TRUE(ClosedByServer(slow));
  shutdown(slow, SHUT_RDWR);
  dribbler.join();
  close(slow);
  // A body announced and never sent whole.
  int body = Connect(http.Port());
  const std::string head = "POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc";
  send(body, head.data(), head.size(), MSG_NOSIGNAL);
  EXPECT_TRUE(ClosedByServer(body));
  close(body);
  // A large answer the client never reads: the sending connection is given up.
  int deaf = Connect(http.Port());
  int small = 4096;
  setsockopt(deaf, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  const std::string big = "GET /big HTTP/1.1\r\n\r\n";
  send(deaf, big.data(), big.size(), MSG_NOSIGNAL);
  EXPECT_TRUE(Eventually([&] { return http.Open() == 0; }));
  close(deaf);
  EXPECT_EQ(StatusLine(http.Port(), kGood), "HTTP/1.1 200 OK");
  http.Stop();
}

// Reads answers off fd until `count` whole ones came (each "hello" body ends one); false on a
// close or after a generous bound.
bool ReadAnswers(int fd, int count, std::string* all) {
  timeval tv{20, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  char buf[4096];
  auto answers = [&] {
    int n = 0;
    for (size_t at = all->find("\r\n\r\nhello"); at != std::string::npos; at = all->find("\r\n\r\nhello", at + 1)) ++n;
    return n;
  };
  while (answers() < count) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    all->append(buf, size_t(n));
  }
  return true;
}

TEST(BrokerageHttp, OneKeptConnectionCarriesManyRequestsAlsoSentTogether) {
  BrokerageHttp http;
  ASSERT_TRUE(http.Start(0, Hello));
  int fd = Connect(http.Port());
  ASSERT_GE(fd, 0);
  const std::string one = "GET /a HTTP/1.1\r\nHost: a\r\n\r\n";
  std::string got;
  // Each request sent as soon as the answer before it is read: the thread that answered is free
  // for the next one, which never needs a thread of its own.
  constexpr int kOneByOne = 40;
  for (int i = 1; i <= kOneByOne; ++i) {
    send(fd, one.data(), one.size(), MSG_NOSIGNAL);
    ASSERT_TRUE(ReadAnswers(fd, i, &got)) << i;
  }
  EXPECT_EQ(http.Threads(), 1);
  // Three requests in one write are answered in turn, still on the same connection.
  const std::string three = one + "POST /b HTTP/1.1\r\nContent-Length: 3\r\n\r\nxyz" + one;
  send(fd, three.data(), three.size(), MSG_NOSIGNAL);
  ASSERT_TRUE(ReadAnswers(fd, kOneByOne + 3, &got));
  EXPECT_EQ(got.find("Connection: close"), std::string::npos);
  EXPECT_EQ(http.Accepted(), 1);
  EXPECT_EQ(http.Open(), 1);
  close(fd);
  EXPECT_TRUE(Eventually([&] { return http.Open() == 0; }));
  http.Stop();
}

TEST(BrokerageHttp, RequestsHeldByTheirHandlerShareABoundedPoolIdleConnectionsTakeNoThread) {
  std::mutex mu;
  std::condition_variable cv;
  int inside = 0;
  bool release = false;
  BrokerageHttp http;
  HttpLimits limits;
  limits.maxThreads = 3;
  ASSERT_TRUE(http.Start(
      0,
      [&](const HttpRequest&) {
        std::unique_lock<std::mutex> lk(mu);
        ++inside;
        cv.notify_all();
        cv.wait(lk, [&] { return release; });  // a long poll: held until there is news
        return Hello(HttpRequest());
      },
      limits));
  // Connections that say nothing are watched, not each given a thread.
  std::vector<int> quiet;
  for (int i = 0; i < 20; ++i) quiet.push_back(Connect(http.Port()));
  ASSERT_TRUE(Eventually([&] { return http.Open() == 20; }));
  EXPECT_EQ(http.Threads(), 0);
  // Eight held requests: three are being answered, the rest wait for a thread.
  std::vector<int> held;
  for (int i = 0; i < 8; ++i) {
    int fd = Connect(http.Port());
    ASSERT_GE(fd, 0);
    send(fd, kGood, sizeof kGood - 1, MSG_NOSIGNAL);
    held.push_back(fd);
  }
  {
    std::unique_lock<std::mutex> lk(mu);
    ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(20), [&] { return inside == limits.maxThreads; }));
  }
  EXPECT_EQ(http.Threads(), limits.maxThreads);
  {
    std::lock_guard<std::mutex> lk(mu);
    release = true;
  }
  cv.notify_all();
  for (int fd : held) {
    std::string got;
    EXPECT_TRUE(ReadAnswers(fd, 1, &got));
    close(fd);
  }
  {
    std::lock_guard<std::mutex> lk(mu);
    EXPECT_EQ(inside, 8);
  }
  EXPECT_EQ(http.Threads(), limits.maxThreads);
  for (int fd : quiet) close(fd);
  http.Stop();
}

// A long poll whose client hangs up is told at once (its request's Gone, then the hang-up
// listener), so that its handler lets go of the thread; a held neighbour is not, and its answer
// still comes once it is released.
TEST(BrokerageHttp, AHeldRequestHearsItsClientHangUp) {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<std::string> inside, gone;
  int hangUps = 0;
  bool release = false;
  BrokerageHttp http;
  http.SetHangUpListener([&] {
    std::lock_guard<std::mutex> lk(mu);
    ++hangUps;
    cv.notify_all();
  });
  ASSERT_TRUE(http.Start(0, [&](const HttpRequest& req) {
    std::unique_lock<std::mutex> lk(mu);
    inside.push_back(req.target);
    cv.notify_all();
    cv.wait(lk, [&] { return release || req.Gone(); });
    if (req.Gone()) gone.push_back(req.target);
    cv.notify_all();
    return Hello(req);
  }));
  const auto ask = [&](const char* target) {
    const int fd = Connect(http.Port());
    const std::string request = std::string("GET ") + target + " HTTP/1.1\r\nHost: a\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    return fd;
  };
  const int leaving = ask("/leaving"), staying = ask("/staying");
  ASSERT_GE(leaving, 0);
  ASSERT_GE(staying, 0);
  {
    std::unique_lock<std::mutex> lk(mu);
    ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(20), [&] { return inside.size() == 2; }));
  }
  close(leaving);
  {
    std::unique_lock<std::mutex> lk(mu);
    ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(20), [&] { return gone.size() == 1; }));
    EXPECT_EQ(gone[0], "/leaving");
    EXPECT_EQ(hangUps, 1);
    release = true;
  }
  cv.notify_all();
  std::string got;
  EXPECT_TRUE(ReadAnswers(staying, 1, &got));
  EXPECT_NE(got.find("hello"), std::string::npos) << got;
  close(staying);
  {
    std::lock_guard<std::mutex> lk(mu);
    EXPECT_EQ(gone.size(), 1u);
  }
  http.Stop();
}

// A client that never reads: a tiny receive window, set before it connects.
int DeafClient(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int small = 4096;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Clients that send requests back to back and never read the answers hold no answering thread
// (what they do not read waits on their connection), lose their slots before idle connections do
// when a real client needs one, and never keep a real client waiting, however long the answer's
// bound; once the flood is over the answering threads that have nothing to do end.
TEST(BrokerageHttp, ClientsThatNeverReadLoseTheirSlotsFirstAndIdleThreadsEnd) {
  BrokerageHttp http;
  HttpLimits limits;
  limits.maxConnections = 16;
  limits.maxThreads = 4;
  limits.sendMs = 10 * 60 * 1000;  // no deaf client is given up by time here
  limits.idleMs = 10 * 60 * 1000;
  limits.threadIdleMs = 50;
  ASSERT_TRUE(http.Start(
      0,
      [](const HttpRequest& r) {
        HttpResponse res;
        if (r.target == "/big") res.body.assign(4u << 20, 'x');
        else res.body = "hello";
        return res;
      },
      limits));
  // Four quiet connections first (they have waited longest), then twelve deaf clients.
  std::vector<int> quiet, deaf;
  for (int i = 0; i < 4; ++i) quiet.push_back(Connect(http.Port()));
  ASSERT_TRUE(Eventually([&] { return http.Open() == 4; }));
  std::string flood;
  for (int i = 0; i < 20; ++i) flood += "GET /big HTTP/1.1\r\nHost: a\r\n\r\n";
  for (int i = 0; i < 12; ++i) {
    const int fd = DeafClient(http.Port());
    ASSERT_GE(fd, 0);
    send(fd, flood.data(), flood.size(), MSG_NOSIGNAL);
    deaf.push_back(fd);
  }
  ASSERT_TRUE(Eventually([&] { return http.Stalled() == 12; })) << http.Stalled();
  EXPECT_EQ(http.Open(), limits.maxConnections);
  // Every slot is taken: a real client takes a deaf client's, not a quiet one's, and is served.
  for (int round = 0; round < 5; ++round) EXPECT_EQ(StatusLine(http.Port(), kGood), "HTTP/1.1 200 OK") << round;
  EXPECT_EQ(http.Stalled(), 11);
  for (int fd : quiet) {
    char byte;
    EXPECT_LT(recv(fd, &byte, 1, MSG_DONTWAIT), 0) << "a quiet connection kept its slot";
  }
  // The flood ends: the stalled answers go with their connections, and the idle threads end.
  for (int fd : deaf) close(fd);
  EXPECT_TRUE(Eventually([&] { return http.Stalled() == 0; }));
  EXPECT_TRUE(Eventually([&] { return http.Threads() == 0; })) << http.Threads();
  EXPECT_EQ(StatusLine(http.Port(), kGood), "HTTP/1.1 200 OK") << "a thread starts again when needed";
  for (int fd : quiet) close(fd);
  http.Stop();
}

// A few hundred clients that pipeline requests for large answers and never read them, connecting
// while a real client asks again and again: every request of the real client is answered, with
// the limits of either peer (the brokerage's 64 connections, the login server's 256). They give
// their slots up first, their requests wait behind the real client's, and what they do not read
// is bounded.
TEST(BrokerageHttp, AFloodOfPipeliningClientsThatNeverReadNeverKeepsARealClientOut) {
  constexpr int kFlood = 300;
  for (const int slots : {64, 256}) {
    BrokerageHttp http;
    HttpLimits limits;
    limits.maxConnections = slots;
    ASSERT_TRUE(http.Start(
        0,
        [](const HttpRequest& r) {
          HttpResponse res;
          if (r.target == "/big") res.body.assign(16u << 10, 'x');
          else res.body = "hello";
          return res;
        },
        limits));
    std::string flood;
    for (int i = 0; i < 100; ++i) flood += "GET /big HTTP/1.1\r\nHost: a\r\n\r\n";
    std::vector<int> deaf;
    std::thread flooder([&] {
      for (int i = 0; i < kFlood; ++i) {
        const int fd = DeafClient(http.Port());
        if (fd < 0) continue;
        send(fd, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        deaf.push_back(fd);
      }
    });
    for (int round = 0; round < 20; ++round)
      EXPECT_EQ(StatusLine(http.Port(), kGood), "HTTP/1.1 200 OK") << slots << " slots, round " << round;
    flooder.join();
    EXPECT_EQ(StatusLine(http.Port(), kGood), "HTTP/1.1 200 OK") << slots << " slots, after the flood came";
    EXPECT_LE(http.Open(), slots);
    for (int fd : deaf) close(fd);
    http.Stop();
  }
}

// A request its handler parks waits without a thread: with a single answering thread, parked
// requests keep no other client waiting. Each is handed to the handler again, the same request,
// once its time is over; the listener says which parked request's client left (its hang-up, its
// slot given to a newcomer before a quiet connection's, the listener's stop).
TEST(BrokerageHttp, ParkedRequestsHoldNoThreadAndGiveTheirSlotsUpFirst) {
  std::mutex mu;
  std::map<unsigned long long, std::vector<std::string>> handed;  // id -> the targets handed over
  std::vector<unsigned long long> gone;
  BrokerageHttp http;
  HttpLimits limits;
  limits.maxThreads = 1;
  limits.maxConnections = 8;
  http.SetParkedGoneListener([&](unsigned long long id) {
    std::lock_guard<std::mutex> lk(mu);
    gone.push_back(id);
  });
  ASSERT_TRUE(http.Start(
      0,
      [&](const HttpRequest& r) {
        std::lock_guard<std::mutex> lk(mu);
        std::vector<std::string>& mine = handed[r.id];
        mine.push_back(r.target);
        HttpResponse res = Hello(r);
        if (r.target == "/wait") res.parkMs = 10 * 60 * 1000;  // parked until its client goes
        if (r.target == "/soon" && mine.size() == 1) res.parkMs = 20;
        return res;
      },
      limits));
  auto goneCount = [&] {
    std::lock_guard<std::mutex> lk(mu);
    return gone.size();
  };
  std::vector<int> quiet;
  for (int i = 0; i < 3; ++i) quiet.push_back(Connect(http.Port()));
  ASSERT_TRUE(Eventually([&] { return http.Open() == 3; }));
  std::vector<int> parked;
  const std::string wait = "GET /wait HTTP/1.1\r\nHost: a\r\n\r\n";
  for (int i = 0; i < 3; ++i) {
    parked.push_back(Connect(http.Port()));
    send(parked.back(), wait.data(), wait.size(), MSG_NOSIGNAL);
  }
  ASSERT_TRUE(Eventually([&] { return http.Parked() == 3; })) << http.Parked();
  // The one thread is free for a real client, and a request parked a moment comes back whole.
  EXPECT_EQ(StatusLine(http.Port(), kGood), "HTTP/1.1 200 OK");
  EXPECT_EQ(StatusLine(http.Port(), "GET /soon HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"), "HTTP/1.1 200 OK");
  {
    std::lock_guard<std::mutex> lk(mu);
    int soon = 0;
    for (const auto& [id, targets] : handed) soon += targets == std::vector<std::string>{"/soon", "/soon"} ? 1 : 0;
    EXPECT_EQ(soon, 1) << "handed over twice, the same request";
  }
  // A parked request's client hangs up: it is said gone.
  close(parked.back());
  parked.pop_back();
  ASSERT_TRUE(Eventually([&] { return goneCount() == 1; }));
  EXPECT_EQ(http.Parked(), 2);
  // Every slot taken (three quiet, two parked, three newer quiet): a newcomer takes a parked
  // request's slot, not a quiet connection's.
  ASSERT_TRUE(Eventually([&] { return http.Open() == 5; })) << http.Open();
  for (int i = 0; i < 3; ++i) quiet.push_back(Connect(http.Port()));
  ASSERT_TRUE(Eventually([&] { return http.Open() == 8; })) << http.Open();
  EXPECT_EQ(StatusLine(http.Port(), kGood), "HTTP/1.1 200 OK");
  EXPECT_TRUE(Eventually([&] { return goneCount() == 2; }));
  EXPECT_EQ(http.Parked(), 1);
  for (int fd : quiet) {
    char byte;
    EXPECT_LT(recv(fd, &byte, 1, MSG_DONTWAIT), 0) << "a quiet connection kept its slot";
  }
  http.Stop();
  EXPECT_EQ(goneCount(), 3u) << "the last parked request goes with the listener";
  {
    std::lock_guard<std::mutex> lk(mu);
    for (unsigned long long id : gone) EXPECT_EQ(handed[id], std::vector<std::string>{"/wait"}) << id;
  }
  for (int fd : quiet) close(fd);
  for (int fd : parked) close(fd);
}

}  // namespace
}  // namespace sim
