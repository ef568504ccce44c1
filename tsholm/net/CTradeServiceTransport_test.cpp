#include "tsholm/net/CTradeServiceTransport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/wininet.h"
#include "platform/win32/mutate_testutil.h"

#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/TSLog.h"
#include "tsholm/net/TSStrings.h"

namespace {

// A hostile server on loopback: reads each request whole, then lets the case write what it
// wants on the socket (as long as the client listens) and closes. One connection at a time;
// every case is bounded in bytes and time.
class HostileServer {
 public:
  using Script = std::function<void(int fd)>;
  explicit HostileServer(Script script) : script_(std::move(script)) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listen(listen_, 8);
    thread_ = std::thread([this] { Run(); });
  }
  ~HostileServer() {
    stop_ = true;
    shutdown(listen_, SHUT_RDWR);
    thread_.join();
    close(listen_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Requests() const { return requests_; }

  static bool Send(int fd, const std::string& bytes) {
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::string in;
      char buf[4096];
      size_t end;
      while ((end = in.find("\r\n\r\n")) == std::string::npos) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, static_cast<size_t>(n));
      }
      if (end != std::string::npos) {
        size_t cl = in.find("Content-Length: ");
        size_t want = end + 4 + (cl == std::string::npos ? 0 : strtoul(in.c_str() + cl + 16, nullptr, 10));
        while (in.size() < want) {
          ssize_t n = recv(fd, buf, sizeof buf, 0);
          if (n <= 0) break;
          in.append(buf, static_cast<size_t>(n));
        }
        ++requests_;
        script_(fd);
      }
      shutdown(fd, SHUT_RDWR);
      close(fd);
    }
  }

  Script script_;
  int listen_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

std::string Gzip(const std::string& text) {
  z_stream zs{};
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, text.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string Format(int id, int value) {
  char text[256];
  std::snprintf(text, sizeof text, TSLoadString(id), value);
  return text;
}

TEST(Transport, RequestHeadersReplaceByExactName) {
  CTradeServiceHttp http;
  http.AddRequestHeader("Accept-Encoding", "deflate");
  http.AddRequestHeader("", "ignored");
  http.AddRequestHeader("Accept-Encoding", "gzip");
  http.AddRequestHeader("accept-encoding", "br");
  TSHeaderList expect = {{"Accept-Encoding", "gzip"}, {"accept-encoding", "br"}};
  EXPECT_EQ(http.GetRequestHeaders(), expect);

  TSHeaderList received = {{"Content-Type", "text/xml"}, {"content-encoding", "x-foo, GZIP"}};
  EXPECT_EQ(TSFindHeader(received, "Content-Encoding"), "x-foo, GZIP");
  EXPECT_EQ(TSFindHeader(received, "X-Missing"), "");
  for (const char* coding : {"gzip", "GZIP", "deflate, gzip", "x-gzip"}) EXPECT_TRUE(TSNamesGzip(coding)) << coding;
  for (const char* coding : {"", "deflate", "identity"}) EXPECT_FALSE(TSNamesGzip(coding)) << coding;
}

TEST(Transport, TlsOnPort443AndForHttps) {
  const struct {
    INTERNET_SCHEME scheme;
    INTERNET_PORT port;
    bool tls;
  } cases[] = {
      {INTERNET_SCHEME_HTTP, 443, true},    {INTERNET_SCHEME_HTTPS, 443, true}, {INTERNET_SCHEME_HTTPS, 8443, true},
      {INTERNET_SCHEME_HTTP, 80, false},    {INTERNET_SCHEME_HTTP, 8443, false},
  };
  for (const auto& c : cases) EXPECT_EQ(TSUsesTls(c.scheme, c.port), c.tls) << c.scheme << ":" << c.port;
}

TEST(Transport, OnlyHttpSchemesLeave) {
  std::vector<std::string> lines;
  TSLogSetSink([&](TSLogId, int level, const std::string& line, const std::string&) {
    lines.push_back(std::to_string(level) + " " + line);
  });
  CTradeServiceTransport transport(FALSE, FALSE, "");
  // The exchange line is what "TimeCost: %d ms, URL: %s?%s" prints: the body's log copy, else the
  // body masked, each up to a NUL.
  const struct {
    const char* url;
    std::string body, bodyLog, shown;
  } cases[] = {
      {"ftp://127.0.0.1/eOrder.aspx", "u0=A&u4=secret", "u0=A&u4=***", "u0=A&u4=***"},
      {"file:///etc/passwd", "u0=A&u4=secret", "u0=A&u4=***", "u0=A&u4=***"},
      {"ftp://127.0.0.1/x", "u0=B", "", "u0=B"},
      {"ftp://127.0.0.1/z", "u0=D&u4=secret&ca1=sig", "", "u0=D&u4=***&ca1=***"},
      {"ftp://127.0.0.1/y", std::string("u0=C\0u4=hidden", 15), "", "u0=C"},
  };
  for (const auto& c : cases) {
    const char* url = c.url;
    lines.clear();
    TSExchange exchange;
    exchange.url = url;
    exchange.body = c.body;
    exchange.bodyLog = c.bodyLog;
    EXPECT_FALSE(transport.Exchange(exchange));
    EXPECT_EQ(exchange.errorCode, 8200);
    char expect[256];
    std::snprintf(expect, sizeof expect, TSLoadString(IDS_TS_E001), 0);
    EXPECT_EQ(exchange.errorMessage, expect);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "8 CrackUrl not http protocol");
    char line[512];
    std::snprintf(line, sizeof line, "64 TimeCost: %d ms, URL: %s?%s", exchange.duration, url, c.shown.c_str());
    EXPECT_EQ(lines[1], line);
  }
  TSLogSetSink(nullptr);
}

TEST(Transport, HostileAnswersAreTransportErrors) {
  const std::string bomb = Gzip(std::string(8u << 20, '0'));
  struct Case {
    const char* name;
    HostileServer::Script script;
    std::string message;
  } cases[] = {
      // The trade request never follows a redirect: the other server never sees it.
      {"redirect",
       [](int fd) {
         HostileServer::Send(fd, "HTTP/1.1 307 Temporary Redirect\r\nLocation: http://127.0.0.2:1/steal\r\n"
                                 "Content-Length: 0\r\n\r\n");
       },
       Format(IDS_TS_E002, 307)},
      {"short read",
       [](int fd) {
         HostileServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<Result><Data>" +
                                     std::string(60, 'x'));
       },
       Format(IDS_TS_E001, ERROR_INTERNET_CONNECTION_ABORTED)},
      {"announced too large",
       [](int fd) { HostileServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\n\r\n<Result>"); },
       Format(IDS_TS_E001, ERROR_HTTP_INVALID_SERVER_RESPONSE)},
      {"endless",
       [](int fd) {
         HostileServer::Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
         const std::string chunk = "1000\r\n" + std::string(4096, 'x') + "\r\n";
         for (int i = 0; i < 1024 && HostileServer::Send(fd, chunk); ++i) {
         }
       },
       Format(IDS_TS_E001, ERROR_HTTP_INVALID_SERVER_RESPONSE)},
      {"trickle",
       [](int fd) {
         HostileServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
         for (int i = 0; i < 100 && HostileServer::Send(fd, "x"); ++i) usleep(20000);
       },
       Format(IDS_TS_E001, ERROR_INTERNET_TIMEOUT)},
      {"gzip bomb",
       [&](int fd) {
         HostileServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                     std::to_string(bomb.size()) + "\r\n\r\n" + bomb);
       },
       TSLoadString(IDS_TS_E007)},
  };
  TSLogSetSink([](TSLogId, int, const std::string&, const std::string&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostileServer server(c.script);
    CTradeServiceTransport transport(FALSE, FALSE, "");
    transport.SetLimits(1u << 20, 400);
    TSExchange exchange;
    exchange.url = server.Url("/query/eQueryAll2.aspx");
    exchange.body = "u0=A";
    exchange.timeout = 5;
    EXPECT_FALSE(transport.Exchange(exchange));
    EXPECT_EQ(exchange.errorCode, 8200);
    EXPECT_EQ(exchange.errorMessage, c.message);
    EXPECT_EQ(exchange.answerText, "");
    EXPECT_EQ(server.Requests(), 1);
  }

  // An address longer than the client takes is refused whole, never cut to another page.
  HostileServer server([](int fd) { HostileServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n<Result/>"); });
  CTradeServiceTransport transport(FALSE, FALSE, "");
  TSExchange exchange;
  exchange.url = server.Url("/query/" + std::string(3000, 'P') + ".aspx");
  EXPECT_FALSE(transport.Exchange(exchange));
  EXPECT_EQ(exchange.errorMessage, Format(IDS_TS_E001, ERROR_INTERNET_INVALID_URL));
  exchange.url = server.Url("/query/eQueryAll2.aspx");
  EXPECT_TRUE(transport.Exchange(exchange));
  EXPECT_EQ(exchange.answerText, "<Result/>");
  EXPECT_EQ(server.Requests(), 1);
  TSLogSetSink(nullptr);
}

// Mutations of whole raw answers (status line, head, framing, gzip, "M1"): each is an answer
// within the limit or a refusal with an error, never a crash.
TEST(Transport, MutatedRawAnswersAreReadOrRefused) {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  const std::string root = source ? source : "../..";
  ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(root + "/resources/tsholm/TSKeys.ini"));
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(root + "/fuzz/corpus/tshttp")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> samples;
  for (const auto& p : files) {
    std::stringstream ss;
    ss << std::ifstream(p, std::ios::binary).rdbuf();
    samples.push_back(ss.str());
  }
  ASSERT_GE(samples.size(), 8u);
  std::mutex lock;
  std::string answer;
  HostileServer server([&](int fd) {
    std::string bytes;
    {
      std::lock_guard<std::mutex> l(lock);
      bytes = answer;
    }
    HostileServer::Send(fd, bytes);
  });
  TSLogSetSink([](TSLogId, int, const std::string&, const std::string&) {});
  gox::test::Mutator m(53);
  int answered = 0;
  for (int i = 0; i < 600; ++i) {
    {
      std::lock_guard<std::mutex> l(lock);
      answer = m.Mutate(samples[static_cast<size_t>(i) % samples.size()], samples);
    }
    CTradeServiceTransport transport(FALSE, FALSE, "M1");
    transport.SetLimits(1u << 20, 1000);
    TSExchange exchange;
    exchange.url = server.Url("/trade/eQueryAll2.aspx");
    exchange.body = "u0=A1&p0=1";
    exchange.timeout = 2;
    if (transport.Exchange(exchange)) {
      ++answered;
      EXPECT_LE(exchange.answerText.size(), size_t{1} << 20);
    } else {
      EXPECT_NE(exchange.errorCode, 0);
      EXPECT_EQ(exchange.answerText, "");
    }
  }
  TSLogSetSink(nullptr);
  EXPECT_GT(answered, 10);
}

}  // namespace
