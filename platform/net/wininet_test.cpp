/*
 * Checks the HTTP calls, redirect rules, URL handling, cookies and options against servers run
 * inside the test process on loopback, so no outside network is needed. The handle tests open a
 * session, a connection and a request in that order, send, query the head and then read the body.
 * A raw socket server keeps the received bytes, which lets tests compare whole requests and count
 * connections. Redirect rules are also checked by direct calls with no socket. Cookies, connected
 * state and pooled connections outlive a single session, so tests that change the first two put
 * them back.
 */
#include "platform/net/wininet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/wininet_internal.h"
#include "platform/win32/lasterror.h"

namespace {

// A tiny HTTP server that records every request byte for byte, so the tests can see what went
// on the wire in what order (cpp-httplib sorts headers). One thread per connection; a handler
// may wait (interruptibly) to simulate a slow server. Anything that does not start like an HTTP
// request (a TLS handshake) is recorded and the connection closed.
class RawServer {
 public:
  // The three strings overlap: raw is head followed by body. Bytes that arrive after the announced
  // body length are not included; they stay in the connection's input for the next request.
  struct Request {
    std::string raw;   // head and body exactly as received
    std::string head;  // up to and including the blank line
    std::string body;
  };
  // Returns the raw response bytes; may call Wait.
  using Handler = std::function<std::string(const Request&, RawServer&)>;

  // The zeroed address leaves the port at 0, so the kernel picks a free one and getsockname
  // reports which. Tests can therefore run side by side without agreeing on port numbers.
  explicit RawServer(Handler handler) : handler_(std::move(handler)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Connections queue in the kernel from here on, so a test may connect as soon as the
    // constructor returns, even if the acceptor thread has not yet reached accept.
    listen(listen_, 16);
    acceptor_ = std::thread([this] { Accept(); });
  }
  // The order matters: first raise stop_ and shut the sockets down to wake blocked reads and
  // waiting handlers, then stop the acceptor, then join the workers, and close the descriptors
  // last. Closing earlier would free the numbers for reuse while a worker still holds them.
  ~RawServer() {
    {
      std::lock_guard<std::mutex> g(lock_);
      stop_ = true;
      for (int fd : fds_) shutdown(fd, SHUT_RDWR);
    }
    cv_.notify_all();
    shutdown(listen_, SHUT_RDWR);
    // After this join workers_ and fds_ no longer change, so the loops below may walk them without
    // the lock. Holding it while joining would deadlock, since a worker takes the same lock to
    // record a request.
    acceptor_.join();
    for (auto& t : workers_) t.join();
    for (int fd : fds_) close(fd);
    close(listen_);
  }
  int Port() const { return port_; }
  // Sleeps up to ms, less when the server stops.
  void Wait(int ms) {
    // The lock is released during the wait, so other connections go on recording requests. The
    // predicate covers a stop that came before the wait began as well as wake-ups without cause.
    std::unique_lock<std::mutex> g(lock_);
    cv_.wait_for(g, std::chrono::milliseconds(ms), [this] { return stop_; });
  }
  // Returns a copy, so a test can look through it while workers are still adding requests.
  std::vector<Request> Requests() {
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
  }
  // Counts accepted connections, not requests; the pool test compares the two to see whether a
  // connection was reused.
  int Connections() {
    std::lock_guard<std::mutex> g(lock_);
    return connections_;
  }
  // What the first successful read on the whole server returned, whichever connection it came
  // from. It is kept even when the bytes are not HTTP and no request is recorded.
  std::string FirstBytes() {
    std::lock_guard<std::mutex> g(lock_);
    return firstBytes_;
  }

 private:
  void Accept() {
    for (;;) {
      int fd = accept(listen_, nullptr, nullptr);
      // The lock is taken after accept returns, so a connection that slips in during shutdown sees
      // stop_ and is closed here. Otherwise it could join fds_ after the destructor had already
      // shut the listed sockets down, and its worker would block in read.
      std::lock_guard<std::mutex> g(lock_);
      if (fd < 0 || stop_) {
        if (fd >= 0) close(fd);
        return;
      }
      fds_.push_back(fd);
      ++connections_;
      workers_.emplace_back([this, fd] { Connection(fd); });
    }
  }

  // Runs on a worker thread. Input gathers in a buffer until Serve finds a complete request, so a
  // head or body may arrive split over several reads, and several requests may arrive in one.
  void Connection(int fd) {
    std::string in;
    char buf[65536];
    for (;;) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      {
        std::lock_guard<std::mutex> g(lock_);
        if (firstBytes_.empty()) firstBytes_.assign(buf, static_cast<size_t>(n));
      }
      // Looked at only at the start of a request, when nothing is buffered. The HTTP methods used
      // here begin with a capital letter, while a TLS record begins with byte 0x16, so a handshake
      // ends the connection instead of waiting for a blank line.
      if (in.empty() && !isupper(static_cast<unsigned char>(buf[0]))) break;  // not HTTP
      in.append(buf, static_cast<size_t>(n));
      bool keep = true;
      // Goes on until the buffer holds no further complete request or an answer asked for the
      // connection to close.
      while (keep && Serve(fd, in, &keep)) {
      }
      if (!keep) break;
    }
    // Only shuts down; the number stays in fds_ and the destructor closes it. Closing here would
    // let the kernel reuse the number while it is still listed.
    shutdown(fd, SHUT_RDWR);
  }

  // Answers one complete request from the input; false when there is none yet.
  bool Serve(int fd, std::string& in, bool* keep) {
    // The blank line ends the head. Without it the caller reads more; the buffer is left
    // untouched.
    size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    std::string head = in.substr(0, end + 4);
    size_t length = 0;
    // The search runs on a lower-case copy because header names ignore case. Lowering keeps the
    // offsets, so the position found also fits the original head.
    std::string lower = head;
    for (char& ch : lower) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    size_t cl = lower.find("\r\ncontent-length:");
    // 17 is the length of the searched text: two for CRLF, 14 for the name and one for the colon.
    // strtoul skips the space before the digits. With no such header the length stays 0.
    if (cl != std::string::npos) length = strtoul(head.c_str() + cl + 17, nullptr, 10);
    // The head is complete but the body is not: nothing is consumed, and the head is parsed again
    // after the next read.
    if (in.size() < head.size() + length) return false;
    Request r{in.substr(0, head.size() + length), head, in.substr(head.size(), length)};
    in.erase(0, head.size() + length);
    {
      std::lock_guard<std::mutex> g(lock_);
      // Recorded before the handler runs, so a test can see that a request has arrived while its
      // answer is still being held back. The cancel test relies on this.
      requests_.push_back(r);
    }
    // Called without the lock, because a handler may call Wait, which takes it.
    std::string answer = handler_(r, *this);
    size_t off = 0;
    while (off < answer.size()) {
      // send may accept only a part, hence the loop. MSG_NOSIGNAL turns a client that has gone
      // away into an error return; without it SIGPIPE would end the test process.
      ssize_t w = send(fd, answer.data() + off, answer.size() - off, MSG_NOSIGNAL);
      if (w <= 0) break;
      off += static_cast<size_t>(w);
    }
    *keep = answer.find("\r\nConnection: close\r\n") == std::string::npos;
    // Serve's result also ends the caller's loop, so a close stops further answers even if another
    // request is already buffered. The header is matched in this exact spelling, so handlers must
    // write it that way.
    return *keep;
  }

  // Runs on the worker threads, possibly on several at once, so whatever a handler captures must
  // stay unchanged while a request is being answered.
  Handler handler_;
  int listen_ = -1, port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> workers_;
  // Holds finished connections too; their descriptors are closed when the server is destroyed.
  std::vector<int> fds_;
  // Guards stop_, requests_, firstBytes_ and connections_, and also fds_ and workers_ until the
  // acceptor has been joined.
  std::mutex lock_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::vector<Request> requests_;
  std::string firstBytes_;
  int connections_ = 0;
};

// extraHeaders is put in as it is, so each line in it must bring its own CRLF. It stands directly
// after the status line, ahead of Content-Length, and the tests that compare raw heads depend on
// that order.
std::string Answer(int status, const std::string& body, const std::string& extraHeaders = "") {
  return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Status") + "\r\n" + extraHeaders +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Handles closed at scope end.
struct Inet {
  // Set this to null once the handle has been closed some other way, for example through its
  // session; the destructor then leaves it alone.
  HINTERNET h = nullptr;
  // Implicit on purpose of use: a test can write Inet x = InternetOpen(...). Do not copy an Inet,
  // as both copies would close the same handle. Locals are destroyed in reverse order, so requests
  // close before their connection and session.
  Inet(HINTERNET x) : h(x) {}
  ~Inet() {
    if (h) InternetCloseHandle(h);
  }
  operator HINTERNET() const { return h; }
};

// Reads until a call succeeds with 0 bytes, which marks the end of the body. sizes, when given,
// receives the count of each successful read including that final 0. A failed read marks the test
// as failed and returns what came before it.
std::string ReadAll(HINTERNET req, DWORD piece, std::vector<DWORD>* sizes = nullptr) {
  std::string out;
  std::vector<char> buf(piece);
  for (;;) {
    DWORD got = 0;
    if (!InternetReadFile(req, buf.data(), piece, &got)) {
      ADD_FAILURE() << "read failed " << GetLastError();
      break;
    }
    if (sizes) sizes->push_back(got);
    if (got == 0) break;
    out.append(buf.data(), got);
  }
  return out;
}

// Turns a failure into text such as "<error 12150>", so one string comparison covers both the
// value and the error code. On success len is the text length without the terminating zero.
std::string Query(HINTERNET req, DWORD level) {
  char buf[4096];
  DWORD len = sizeof buf;
  if (!HttpQueryInfo(req, level, buf, &len, nullptr)) return "<error " + std::to_string(GetLastError()) + ">";
  return std::string(buf, len);
}

// The kernel hands out a free port, and the socket is closed without ever listening, so a
// connection to the returned number is refused.
int ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// Request flags shared by the tests. INTERNET_FLAG_SECURE is not among them, so requests opened
// with these alone are plain HTTP.
const DWORD kPostFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI;

}  // namespace

// Compares the whole request, byte for byte, so an extra, missing, doubled or reordered header
// makes it fail. The session names no agent, so no User-Agent may show up either.
TEST(WinInetRequest, SendsExactlyTheCallersHeadersInOrder) {
  RawServer server([](const RawServer::Request&, RawServer&) { return Answer(200, "<Result/>"); });
  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
  ASSERT_NE(session.h, nullptr);
  Inet conn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "", "",
                              INTERNET_SERVICE_HTTP, 0, 0);
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";

  // The first case brings its own Content-Length: 10, which is also the size of "a=1&b=2&c3"; it
  // must appear once, in the caller's place. The last case has an empty body, and the POST still
  // gets Content-Length: 0.
  struct Case {
    const char* name;
    std::vector<std::string> adds;  // header lines added one call each, in this order
    std::string body;
    std::string expectedHeaders;  // after Host, before the blank line
  } cases[] = {
      {"page request",
       {"X-Zoph-EncMethod: M1", "X-Zoph-EncKey: 20240102-5", "Accept-Encoding: gzip",
        "Content-Type: application/x-www-form-urlencoded", "Content-Length: 10"},
       "a=1&b=2&c3",
       "X-Zoph-EncMethod: M1\r\nX-Zoph-EncKey: 20240102-5\r\nAccept-Encoding: gzip\r\n"
       "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 10\r\n"},
      // Without a Content-Length of the caller's, HTTP still gets one; no Content-Type appears.
      {"no length given", {"Accept-Encoding: gzip"}, "x=1", "Accept-Encoding: gzip\r\nContent-Length: 3\r\n"},
      // A big body is sent at once: no "Expect: 100-continue" round.
      {"big body", {"Content-Length: 5000"}, std::string(5000, 'z'), "Content-Length: 5000\r\n"},
      // The same name in another case is another header; the same name exactly adds again.
      {"case matters", {"accept-encoding: gzip", "Accept-Encoding: gzip"}, "", "accept-encoding: gzip\r\nAccept-Encoding: gzip\r\nContent-Length: 0\r\n"},
  };
  for (const Case& c : cases) {
    Inet req = HttpOpenRequest(conn, "POST", "/q/eOrder.aspx", "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
    ASSERT_NE(req.h, nullptr) << c.name;
    for (const std::string& line : c.adds)
      ASSERT_TRUE(HttpAddRequestHeaders(req, (line + "\r\n").c_str(), static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    // The body is handed over with its size, so it needs no terminating zero. The call takes a
    // non-const pointer, hence the cast.
    ASSERT_TRUE(HttpSendRequest(req, nullptr, 0, const_cast<char*>(c.body.data()), static_cast<DWORD>(c.body.size())))
        << c.name << " " << GetLastError();
    EXPECT_EQ(ReadAll(req, 4096), "<Result/>");
    auto seen = server.Requests();
    ASSERT_FALSE(seen.empty());
    // The last recorded request is this case's, because the requests run one after another and the
    // answer has already been read.
    EXPECT_EQ(seen.back().raw, "POST /q/eOrder.aspx HTTP/1.1\r\n" + host + c.expectedHeaders + "\r\n" + c.body) << c.name;
  }

  // An HTTP/1.0 GET carries nothing but Host (no Connection, Accept or User-Agent).
  Inet get = HttpOpenRequest(conn, "GET", "/file.cab", "HTTP/1.0", nullptr, nullptr,
                             INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI, 0);
  ASSERT_TRUE(HttpSendRequest(get, nullptr, 0, nullptr, 0));
  // Unlike the POST with an empty body above, a GET without a body gets no Content-Length at all.
  EXPECT_EQ(server.Requests().back().raw, "GET /file.cab HTTP/1.0\r\n" + host + "\r\n");
}

// Applies the modifiers in turn to one request and looks at the result once, on the wire. A and B
// start as 1 and 2; ADD_IF_NEW is refused for A; the replacement changes A to 3; B is extended and
// then removed.
TEST(WinInetRequest, HeaderModifiers) {
  RawServer server([](const RawServer::Request&, RawServer&) { return Answer(200, ""); });
  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  Inet conn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), nullptr, nullptr,
                              INTERNET_SERVICE_HTTP, 0, 0);
  Inet req = HttpOpenRequest(conn, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(HttpAddRequestHeaders(req, "A: 1\r\nB: 2\r\n", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
  EXPECT_FALSE(HttpAddRequestHeaders(req, "A: 9", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_ALREADY_EXISTS));
  // Replacing finds the header without regard to case and keeps the name as first written: the
  // wire shows "A: 3", not "a: 3".
  EXPECT_TRUE(HttpAddRequestHeaders(req, "a: 3", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_REPLACE));
  EXPECT_TRUE(HttpAddRequestHeaders(req, "B: 4", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA));
  EXPECT_TRUE(HttpAddRequestHeaders(req, "B:", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_REPLACE));  // removes
  EXPECT_FALSE(HttpAddRequestHeaders(req, "no colon here", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
  // Headers passed to the send call are added behind those already present, so C comes last.
  ASSERT_TRUE(HttpSendRequest(req, "C: 5\r\n", static_cast<DWORD>(-1), nullptr, 0));
  EXPECT_EQ(server.Requests().back().head,
            "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\nA: 3\r\nC: 5\r\n\r\n");
  // The same request seen from the client lacks the Host line, which appears on the wire but not
  // among the headers the caller added.
  EXPECT_EQ(Query(req, HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS), "GET / HTTP/1.1\r\nA: 3\r\nC: 5\r\n\r\n");
}

// Covers the forms in which a received head can be asked for: text, number, date, named header,
// repeated header and the raw block.
TEST(WinInetResponse, StatusAndHeadersAsReceived) {
  // The padding of 1200 characters makes the head larger than 1024 bytes, which the small-buffer
  // check below needs. X-Big and X-Neg are there for the number conversion at the end.
  const std::string headers =
      "Content-Encoding: GZIP\r\nX-Zoph-EncMethod: M1\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n"
      "Last-Modified: Tue, 02 Jan 2024 03:04:05 GMT\r\nX-Big: 4294967297\r\nX-Neg: -1\r\nX-Pad: " +
      std::string(1200, 'p') + "\r\n";
  RawServer server([&](const RawServer::Request& r, RawServer&) {
    return r.head.find("/500") != std::string::npos ? Answer(500, "server broke") : Answer(200, "body", headers);
  });
  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  Inet conn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "", "",
                              INTERNET_SERVICE_HTTP, 0, 0);

  Inet bad = HttpOpenRequest(conn, "POST", "/500", "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
  // A 500 answer is still a successful send. The status has to be queried, and the body can be
  // read as usual.
  ASSERT_TRUE(HttpSendRequest(bad, nullptr, 0, nullptr, 0));
  char text[64];
  DWORD len = sizeof text;
  ASSERT_TRUE(HttpQueryInfo(bad, HTTP_QUERY_STATUS_CODE, text, &len, nullptr));
  EXPECT_EQ(std::string(text, len), "500");
  DWORD number = 0, nlen = sizeof number;
  // With the number flag the buffer is a DWORD instead of text, and its length must be given as
  // that size.
  ASSERT_TRUE(HttpQueryInfo(bad, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &number, &nlen, nullptr));
  EXPECT_EQ(number, 500u);
  EXPECT_EQ(ReadAll(bad, 4096), "server broke");

  Inet req = HttpOpenRequest(conn, "POST", "/ok", "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
  ASSERT_TRUE(HttpSendRequest(req, nullptr, 0, nullptr, 0));
  const std::string raw = "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: 4\r\n\r\n";
  // Raw headers above 1024 bytes do not fit a 1024-byte buffer: the needed size comes back.
  char small[1024];
  len = sizeof small;
  EXPECT_FALSE(HttpQueryInfo(req, HTTP_QUERY_RAW_HEADERS_CRLF, small, &len, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // On this failure the length includes the terminating zero, hence the + 1; on success it does
  // not.
  EXPECT_EQ(len, raw.size() + 1);
  EXPECT_EQ(Query(req, HTTP_QUERY_RAW_HEADERS_CRLF), raw);
  EXPECT_EQ(Query(req, HTTP_QUERY_CONTENT_ENCODING), "GZIP");  // not decoded, not changed
  EXPECT_EQ(Query(req, HTTP_QUERY_STATUS_TEXT), "OK");
  EXPECT_EQ(Query(req, HTTP_QUERY_VERSION), "HTTP/1.1");
  // 12150 is ERROR_HTTP_HEADER_NOT_FOUND: the answer has no Content-Type and none is made up.
  EXPECT_EQ(Query(req, HTTP_QUERY_CONTENT_TYPE), "<error 12150>");

  // For a custom query the buffer carries the header name in and the value out, so it must be
  // writable. The name is matched without regard to case.
  char custom[64] = "x-zoph-encmethod";
  // The length going in is the size of the whole buffer, not that of the name.
  len = sizeof custom;
  ASSERT_TRUE(HttpQueryInfo(req, HTTP_QUERY_CUSTOM, custom, &len, nullptr));
  EXPECT_EQ(std::string(custom, len), "M1");

  // A successful call moves index on to the next header of the same name, so the loop gets "a=1",
  // then "b=2", and ends with header not found.
  DWORD index = 0;
  std::vector<std::string> cookies;
  for (;;) {
    len = sizeof text;
    if (!HttpQueryInfo(req, HTTP_QUERY_SET_COOKIE, text, &len, &index)) break;
    cookies.emplace_back(text, len);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));
  EXPECT_EQ(cookies, (std::vector<std::string>{"a=1", "b=2"}));

  SYSTEMTIME st{};
  len = sizeof st;
  ASSERT_TRUE(HttpQueryInfo(req, HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME, &st, &len, nullptr));
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 2);
  // Days count from Sunday as 0, so Tuesday is 2.
  EXPECT_EQ(st.wDayOfWeek, 2);
  EXPECT_EQ(st.wHour, 3);
  EXPECT_EQ(st.wSecond, 5);
  len = sizeof number;
  ASSERT_TRUE(HttpQueryInfo(req, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &number, &len, nullptr));
  EXPECT_EQ(number, 4u);
  // A number no DWORD holds is an invalid header, never a number cut short.
  for (const char* name : {"X-Big", "X-Neg"}) {
    char query[64];
    // Copied into a local buffer because the call may write there. 4294967297 is 2^32 + 1 and
    // would become 1 if cut to 32 bits; -1 would wrap to 4294967295.
    std::strcpy(query, name);
    len = sizeof query;
    EXPECT_FALSE(HttpQueryInfo(req, HTTP_QUERY_CUSTOM | HTTP_QUERY_FLAG_NUMBER, query, &len, nullptr)) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_HEADER)) << name;
  }
}

// Checks that the read size is the caller's choice and that joining the pieces gives the body back
// unchanged.
TEST(WinInetResponse, BodyComesInTheCallersPieces) {
  std::string body;
  for (int i = 0; i < 10000; ++i) body += static_cast<char>('a' + i % 26);
  // The handler takes body by reference, so a later request gets the new content. The test changes
  // it between requests, after the first answer has been read to its end.
  RawServer server([&](const RawServer::Request&, RawServer&) { return Answer(200, body); });
  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/big";
  Inet req = InternetOpenUrl(session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  ASSERT_NE(req.h, nullptr) << GetLastError();
  std::vector<DWORD> sizes;
  EXPECT_EQ(ReadAll(req, 4096, &sizes), body);
  // 10000 bytes in pieces of 4096 make two full reads and 1808 bytes, then the 0 that marks the
  // end.
  EXPECT_EQ(sizes, (std::vector<DWORD>{4096, 4096, 1808, 0}));
  EXPECT_EQ(server.Requests().back().head, "GET /big HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n\r\n");

  // A body far larger than what is held ahead of the reader still arrives whole and in order.
  body.clear();
  // i * 7 alone would repeat every 256 bytes; adding i / 9973 shifts the pattern from stretch to
  // stretch, so a lost or doubled block is noticed. The size is no multiple of 10240: 307 full
  // reads leave 2065 bytes.
  for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i) body += static_cast<char>(i * 7 + i / 9973);
  Inet huge = InternetOpenUrl(session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  ASSERT_NE(huge.h, nullptr);
  DWORD avail = 0;
  // Asking how much is available consumes nothing; the read below still has to return the whole
  // body.
  ASSERT_TRUE(InternetQueryDataAvailable(huge, &avail, 0, 0));
  EXPECT_GT(avail, 0u);
  // Compared with == inside EXPECT_TRUE, so a mismatch does not print megabytes of binary data.
  EXPECT_TRUE(ReadAll(huge, 10240) == body);
}

// Four ways to fail, each with its own error code: no answer in time, a stall within the body, a
// refused connection, and a handle closed while its request waits.
TEST(WinInetErrors, TimeOutsRefusalAndCancel) {
  RawServer server([](const RawServer::Request& r, RawServer& s) {
    if (r.head.find("/slow-body") != std::string::npos) {
      // Headers and a part of the body, then silence.
      std::string part = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789";
      return part;
    }
    // Far longer than the 300 ms time-out, yet it ends early when the server is destroyed, so the
    // test does not have to sit it out.
    s.Wait(5000);
    return Answer(200, "late");
  });
  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  Inet conn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "", "",
                              INTERNET_SERVICE_HTTP, 0, 0);
  // Set on the connection before the requests are opened; the requests opened from it use the
  // value.
  DWORD ms = 300;
  ASSERT_TRUE(InternetSetOption(conn, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof ms));
  ASSERT_TRUE(InternetSetOption(conn, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms));
  DWORD got = 0, glen = sizeof got;
  ASSERT_TRUE(InternetQueryOption(conn, INTERNET_OPTION_RECEIVE_TIMEOUT, &got, &glen));
  EXPECT_EQ(got, 300u);

  Inet slow = HttpOpenRequest(conn, "POST", "/slow", "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
  EXPECT_FALSE(HttpSendRequest(slow, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  char buf[64];
  DWORD len = sizeof buf;
  // After a time-out there is no response, so there is no status to query.
  EXPECT_FALSE(HttpQueryInfo(slow, HTTP_QUERY_STATUS_CODE, buf, &len, nullptr));

  // A stall in the middle of the body: the bytes that came are handed out, then the time-out.
  Inet stall = HttpOpenRequest(conn, "GET", "/slow-body", "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
  ASSERT_TRUE(HttpSendRequest(stall, nullptr, 0, nullptr, 0)) << GetLastError();
  DWORD n = 0;
  char piece[4096];
  // Asks for 4096 bytes, but 10 of the announced 100 arrive. The call succeeds with those 10, and
  // the next one reports the time-out with a count of 0, so a caller must keep the bytes of the
  // first call.
  ASSERT_TRUE(InternetReadFile(stall, piece, sizeof piece, &n));
  EXPECT_EQ(std::string(piece, n), "0123456789");
  EXPECT_FALSE(InternetReadFile(stall, piece, sizeof piece, &n));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  EXPECT_EQ(n, 0u);

  Inet refusedConn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(ClosedPort()), "", "",
                                     INTERNET_SERVICE_HTTP, 0, 0);
  Inet refused = HttpOpenRequest(refusedConn, "POST", "/x", "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
  EXPECT_FALSE(HttpSendRequest(refused, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));

  // Closing the session from another thread cancels a waiting request; its handle is gone.
  ms = 60000;
  ASSERT_TRUE(InternetSetOption(conn, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms));
  // A bare handle, not an Inet, because the closing of the session takes it along.
  HINTERNET waiting = HttpOpenRequest(conn, "POST", "/slow", "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
  std::atomic<bool> started{false};
  std::thread closer([&] {
    while (!started) std::this_thread::yield();
    while (server.Requests().size() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Runs after the server has recorded three requests: /slow, /slow-body and this one. The
    // refused request went to another port and does not count. So the send is surely waiting for
    // its answer when the session closes.
    InternetCloseHandle(session.h);
  });
  started = true;
  EXPECT_FALSE(HttpSendRequest(waiting, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
  closer.join();
  // These handles went with the session; clearing them keeps the destructors from closing them
  // again.
  session.h = conn.h = slow.h = stall.h = refusedConn.h = refused.h = nullptr;
  EXPECT_FALSE(InternetCloseHandle(waiting));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Differs from the stall above in that the server closes the connection after 10 of 100 bytes. The
// bytes are handed out the same way, but the error is an aborted connection and not a time-out.
TEST(WinInetErrors, ABodyCutShortFailsAfterItsBytes) {
  RawServer server([](const RawServer::Request&, RawServer&) {
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789");
  });
  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/cab";
  Inet req = InternetOpenUrl(session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  ASSERT_NE(req.h, nullptr);
  char piece[10240];
  DWORD n = 0;
  ASSERT_TRUE(InternetReadFile(req, piece, sizeof piece, &n));
  EXPECT_EQ(std::string(piece, n), "0123456789");
  // A missing rest must not look like the end of the body, which would be TRUE with 0 bytes;
  // otherwise a truncated download would pass as complete.
  EXPECT_FALSE(InternetReadFile(req, piece, sizeof piece, &n));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CONNECTION_ABORTED));
  EXPECT_EQ(n, 0u);
}

// Uses the httplib server because it works out partial answers itself, which the raw server does
// not.
TEST(WinInetRequest, RangeRequestsOfTheFileFetcher) {
  const std::string file = "0123456789ABCDEFGHIJ";
  httplib::Server http;
  http.Get("/f.bin", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(file, "application/octet-stream");
    res.set_header("Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT");
  });
  // Binding before the thread starts makes the port known here; the test then waits until the
  // server reports that it is running.
  int port = http.bind_to_any_port("127.0.0.1");
  std::thread t([&] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
  Inet conn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(port), "", "", INTERNET_SERVICE_HTTP, 0, 0);
  // A null field means that the value is not checked. The file has 20 bytes, so "bytes=12-" gives
  // the last 8, numbered 12 to 19, while 40 lies beyond the end and gives 416.
  struct Case {
    const char* range;
    DWORD status;
    const char* body;
    const char* contentRange;
  } cases[] = {
      {nullptr, 200, "0123456789ABCDEFGHIJ", nullptr},
      {"bytes=12-", 206, "CDEFGHIJ", "bytes 12-19/20"},
      {"bytes=40-", 416, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Inet req = HttpOpenRequest(conn, "GET", "/f.bin", "HTTP/1.0", nullptr, nullptr,
                               INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI, 0);
    HttpAddRequestHeaders(req, "Pragma: no-cache", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD);
    HttpAddRequestHeaders(req, "Cache-Control: no-cache", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD);
    if (c.range) HttpAddRequestHeaders(req, (std::string("Range: ") + c.range).c_str(), static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD);
    ASSERT_TRUE(HttpSendRequest(req, nullptr, 0, nullptr, 0)) << GetLastError();
    DWORD status = 0, len = sizeof status;
    ASSERT_TRUE(HttpQueryInfo(req, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &len, nullptr));
    EXPECT_EQ(status, c.status) << (c.range ? c.range : "none");
    if (c.body) {
      EXPECT_EQ(ReadAll(req, 10240), c.body);
      // For a partial answer this is the length of the part, 8, and not that of the file.
      EXPECT_EQ(Query(req, HTTP_QUERY_CONTENT_LENGTH), std::to_string(strlen(c.body)));
      EXPECT_EQ(Query(req, HTTP_QUERY_LAST_MODIFIED), "Mon, 01 Jan 2024 00:00:00 GMT");
    }
    if (c.contentRange) {
      EXPECT_EQ(Query(req, HTTP_QUERY_CONTENT_RANGE), c.contentRange);
    }
  }
  http.stop();
  t.join();
}

// Most of this works on requests that are opened but not sent, since opening already fixes scheme,
// host and port. Only the last part goes on the wire.
TEST(WinInetRequest, SecureFlagAndHttpsSchemeUseTls) {
  RawServer server([](const RawServer::Request&, RawServer&) { return Answer(200, ""); });
  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  const std::string port = std::to_string(server.Port());
  Inet conn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "", "",
                              INTERNET_SERVICE_HTTP, 0, 0);
  struct Case {
    DWORD flags;
    std::string url;
    DWORD security;
  } cases[] = {
      {kPostFlags | INTERNET_FLAG_SECURE, "https://127.0.0.1:" + port + "/p.aspx", SECURITY_FLAG_SECURE},
      {kPostFlags, "http://127.0.0.1:" + port + "/p.aspx", 0},
  };
  for (const Case& c : cases) {
    Inet req = HttpOpenRequest(conn, "POST", "/p.aspx", "HTTP/1.1", nullptr, nullptr, c.flags, 0);
    char url[256];
    DWORD len = sizeof url;
    ASSERT_TRUE(InternetQueryOption(req, INTERNET_OPTION_URL, url, &len));
    EXPECT_EQ(std::string(url, len), c.url);
    DWORD sec = 0;
    len = sizeof sec;
    ASSERT_TRUE(InternetQueryOption(req, INTERNET_OPTION_SECURITY_FLAGS, &sec, &len));
    // Masked, because the option can carry other bits beside the one for TLS.
    EXPECT_EQ(sec & SECURITY_FLAG_SECURE, c.security);
  }
  // Port 443 alone does not make a request secure: only the flag does.
  Inet conn443 = InternetConnect(session, "127.0.0.1", 443, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  Inet plain443 = HttpOpenRequest(conn443, "POST", "/p.aspx", "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
  char url[256];
  DWORD len = sizeof url;
  ASSERT_TRUE(InternetQueryOption(plain443, INTERNET_OPTION_URL, url, &len));
  EXPECT_EQ(std::string(url, len), "http://127.0.0.1:443/p.aspx");
  // The default port is left out of the address; an IPv6 host is put in brackets; a name keeps its case.
  struct Shown {
    const char* host;
    INTERNET_PORT port;
    DWORD flags;
    const char* url;
  } shown[] = {
      {"Host.Test", 80, kPostFlags, "http://Host.Test/p.aspx"},
      {"::1", 80, kPostFlags, "http://[::1]/p.aspx"},
      {"[::1]", 8443, kPostFlags | INTERNET_FLAG_SECURE, "https://[::1]:8443/p.aspx"},
      {"h.test", 443, kPostFlags | INTERNET_FLAG_SECURE, "https://h.test/p.aspx"},
  };
  for (const Shown& c : shown) {
    Inet hostConn = InternetConnect(session, c.host, c.port, "", "", INTERNET_SERVICE_HTTP, 0, 0);
    Inet hostReq = HttpOpenRequest(hostConn, "POST", "/p.aspx", "HTTP/1.1", nullptr, nullptr, c.flags, 0);
    len = sizeof url;
    ASSERT_TRUE(InternetQueryOption(hostReq, INTERNET_OPTION_URL, url, &len)) << c.host;
    EXPECT_EQ(std::string(url, len), c.url);
  }

  // Against a plain server the TLS handshake is what arrives first, and the call fails.
  std::string https = "https://127.0.0.1:" + port + "/";
  // The first bytes this server receives, since the requests above were not sent. It sees no
  // capital letter at the start and closes, so the handshake cannot finish.
  HINTERNET none = InternetOpenUrl(session, https.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(GetLastError(), 0u);
  ASSERT_FALSE(server.FirstBytes().empty());
  EXPECT_EQ(static_cast<unsigned char>(server.FirstBytes()[0]), 0x16);  // TLS handshake record
}

TEST(WinInetRequest, RedirectsCookiesAndClosedParents) {
  RawServer server([](const RawServer::Request& r, RawServer&) {
    // rfind with position 0 tests for a prefix: it matches only at the very start of the head.
    if (r.head.rfind("GET /old", 0) == 0) return Answer(302, "", "Location: /new\r\n");
    return Answer(200, r.head.find("Cookie: HELPTREE=1; ZuredOver=u1") != std::string::npos ? "with cookies" : "plain");
  });
  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
  Inet followed = InternetOpenUrl(session, (base + "/old").c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(followed.h, nullptr);
  // The handle shows the answer of the last hop; the 302 in between is not visible. With
  // NO_AUTO_REDIRECT below, the same address gives the 302 itself and its Location.
  EXPECT_EQ(Query(followed, HTTP_QUERY_STATUS_CODE), "200");
  Inet kept = InternetOpenUrl(session, (base + "/old").c_str(), nullptr, 0, INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
  EXPECT_EQ(Query(kept, HTTP_QUERY_STATUS_CODE), "302");
  EXPECT_EQ(Query(kept, HTTP_QUERY_LOCATION), "/new");

  ASSERT_TRUE(InternetSetCookie((base + "/pages/a.htm").c_str(), "HELPTREE", "1"));
  // With a null name the data holds the whole cookie, name and attributes included. path=/ makes
  // it match every path on the host, while both cookies match /pages/b.htm.
  ASSERT_TRUE(InternetSetCookie((base + "/pages/a.htm").c_str(), nullptr, "ZuredOver=u1; path=/"));
  char jar[256];
  DWORD jarLen = sizeof jar;
  ASSERT_TRUE(InternetGetCookie((base + "/pages/b.htm").c_str(), nullptr, jar, &jarLen));
  EXPECT_EQ(std::string(jar, jarLen), "HELPTREE=1; ZuredOver=u1");
  Inet withCookies = InternetOpenUrl(session, (base + "/pages/x").c_str(), nullptr, 0, 0, 0);
  EXPECT_EQ(ReadAll(withCookies, 4096), "with cookies");
  Inet without = InternetOpenUrl(session, (base + "/pages/x").c_str(), nullptr, 0, INTERNET_FLAG_NO_COOKIES, 0);
  EXPECT_EQ(ReadAll(without, 4096), "plain");
  wininet::ClearCookiesForTests();

  // Closing the session closes what was opened from it.
  HINTERNET child = InternetOpenUrl(session, (base + "/new").c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(InternetCloseHandle(session.h));
  // Closed together with the session, so the destructors must not touch them. child is a bare
  // handle, kept to show that its number is no longer accepted.
  session.h = followed.h = kept.h = withCookies.h = without.h = nullptr;
  DWORD n = 0;
  char b[16];
  EXPECT_FALSE(InternetReadFile(child, b, sizeof b, &n));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Calls FollowRedirect directly, so hosts such as a.test need not exist and nothing is sent.
TEST(WinInetRedirect, EachHopIsChecked) {
  using Headers = std::vector<std::pair<std::string, std::string>>;
  // The four lists show what may remain: post is kept whole when the body goes on; afterGet lacks
  // the Content- headers; elsewhere also lacks Authorization; get is a bodyless request that stays
  // on its server.
  const Headers post = {{"Content-Type", "application/x-www-form-urlencoded"},
                        {"Content-Length", "9"},
                        {"Authorization", "Basic eDp5"},
                        {"X-Zoph-EncKey", "1-2"}};
  const Headers afterGet = {{"Authorization", "Basic eDp5"}, {"X-Zoph-EncKey", "1-2"}};
  const Headers elsewhere = {{"X-Zoph-EncKey", "1-2"}};
  const Headers get = {{"Authorization", "Basic eDp5"}, {"Cookie", "a=1"}, {"X-Zoph-EncKey", "1-2"}};
  // Cases that expect an error leave the later fields empty; the loop stops before reading them.
  // Host names compare without case and a default port equals none, so "A.TEST:80" is the same
  // server as "a.test". Where a hop would both drop from https to http and carry a body elsewhere,
  // the drop is what gets reported.
  struct Case {
    const char* from;
    const char* verb;
    int status;
    const char* location;
    DWORD error;
    const char* verbAfter;
    bool bodyAfter;
    std::string hostAfter;
    INTERNET_PORT portAfter;
    const char* objectAfter;
    Headers headersAfter;
  } cases[] = {
      // The body goes on only to the same server, and only when the method stays.
      {"http://a.test/order", "POST", 307, "/order2?x=1", 0, "POST", true, "a.test", 80, "/order2?x=1", post},
      {"http://a.test/order", "POST", 308, "http://A.TEST:80/o", 0, "POST", true, "A.TEST", 80, "/o", post},
      {"http://a.test/order", "POST", 307, "http://b.test/order", ERROR_HTTP_REDIRECT_NEEDS_CONFIRMATION},
      {"http://a.test/order", "POST", 307, "http://a.test:81/order", ERROR_HTTP_REDIRECT_NEEDS_CONFIRMATION},
      {"https://a.test/order", "POST", 308, "http://a.test/order", ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR},
      // A redirect that becomes a GET drops the body and the headers that describe it; another
      // server gets no credentials.
      {"http://a.test/order", "POST", 302, "page.htm", 0, "GET", false, "a.test", 80, "/page.htm", afterGet},
      {"http://a.test/order", "POST", 301, "http://b.test:8080/p", 0, "GET", false, "b.test", 8080, "/p", elsewhere},
      {"http://a.test/order", "PUT", 303, "https://b.test/p", 0, "GET", false, "b.test", 443, "/p", elsewhere},
      {"https://a.test/q", "GET", 302, "http://a.test/q", ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR},
      {"https://a.test/q", "GET", 301, "//b.test/q", 0, "GET", false, "b.test", 443, "/q", elsewhere},
      {"https://a.test/q", "GET", 302, "/r#top", 0, "GET", false, "a.test", 443, "/r", get},
      {"http://a.test/q", "GET", 302, "ftp://a.test/q", ERROR_HTTP_REDIRECT_FAILED},
      {"http://a.test/q", "GET", 302, "file:///etc/passwd", ERROR_HTTP_REDIRECT_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.verb + " " + std::to_string(c.status) + " " + c.location);
    wininet::UrlParts parts;
    ASSERT_TRUE(wininet::SplitUrl(c.from, &parts));
    wininet::RedirectHop hop;
    hop.verb = c.verb;
    hop.host = std::string(parts.host);
    hop.port = parts.port;
    hop.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    // In this table GET is the one method without a body, so the others start with the body
    // headers as well.
    hop.hasBody = std::string(c.verb) != "GET";
    hop.headers = hop.hasBody ? post : get;
    // hop is changed in place: it goes in as the request just answered and comes out as the next
    // one to send.
    EXPECT_EQ(wininet::FollowRedirect(c.from, c.status, c.location, &hop), c.error);
    if (c.error) continue;
    EXPECT_EQ(hop.verb, c.verbAfter);
    EXPECT_EQ(hop.hasBody, c.bodyAfter);
    EXPECT_EQ(hop.host, c.hostAfter);
    EXPECT_EQ(hop.port, c.portAfter);
    EXPECT_EQ(hop.object, c.objectAfter);
    EXPECT_EQ(hop.headers, c.headersAfter);
  }
}

TEST(WinInetRedirect, BodiesStayWithTheirServerOnTheWire) {
  RawServer other([](const RawServer::Request&, RawServer&) { return Answer(200, "elsewhere"); });
  const std::string otherBase = "http://127.0.0.1:" + std::to_string(other.Port());
  RawServer server([&](const RawServer::Request& r, RawServer&) {
    if (r.head.rfind("POST /s307", 0) == 0) return Answer(307, "", "Location: /again\r\n");
    // The address of the second server is needed here, so that server is created first; it is also
    // destroyed last.
    if (r.head.rfind("POST /o307", 0) == 0) return Answer(307, "", "Location: " + otherBase + "/steal\r\n");
    if (r.head.rfind("POST /o302", 0) == 0) return Answer(302, "", "Location: " + otherBase + "/page\r\n");
    if (r.head.rfind("GET /loop", 0) == 0) return Answer(302, "", "Location: /loop\r\n");
    return Answer(200, "body " + r.body);
  });
  Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  Inet conn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "", "",
                              INTERNET_SERVICE_HTTP, 0, 0);
  const char headers[] = "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 9\r\n";
  char body[] = "u0=A&u4=x";
  struct Case {
    const char* object;
    DWORD error;
    const char* answer;
  } cases[] = {
      {"/s307", 0, "body u0=A&u4=x"},
      {"/o307", ERROR_HTTP_REDIRECT_NEEDS_CONFIRMATION, nullptr},
      {"/o302", 0, "elsewhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    Inet req = HttpOpenRequest(conn, "POST", c.object, "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
    ASSERT_TRUE(HttpAddRequestHeaders(req, headers, static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    // sizeof body counts the terminating zero; without it 9 bytes remain, matching the
    // Content-Length in the headers.
    BOOL sent = HttpSendRequest(req, nullptr, 0, body, sizeof body - 1);
    if (c.error) {
      EXPECT_FALSE(sent);
      EXPECT_EQ(GetLastError(), c.error);
      continue;
    }
    ASSERT_TRUE(sent) << GetLastError();
    EXPECT_EQ(ReadAll(req, 4096), c.answer);
  }
  // The other server saw one plain GET, no body and no body headers, and never the order.
  auto seen = other.Requests();
  // Of the three cases only /o302 may reach this server. /s307 stays at home, and /o307 has to be
  // stopped before anything is sent.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].head.rfind("GET /page HTTP/1.1\r\n", 0), 0u) << seen[0].head;
  EXPECT_EQ(seen[0].head.find("Content-"), std::string::npos) << seen[0].head;
  EXPECT_EQ(seen[0].body, "");

  const std::string loop = "http://127.0.0.1:" + std::to_string(server.Port()) + "/loop";
  // The address redirects to itself, so the chain has to be cut off after a number of hops; the
  // caller gets no handle, only the error.
  EXPECT_EQ(InternetOpenUrl(session, loop.c_str(), nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_REDIRECT_FAILED));
}

// Counts connections to show that they outlive the handles: each post closes its session,
// connection and request before the next one opens its own.
TEST(WinInetPool, RequestsShareOneConnectionPerServer) {
  RawServer server([](const RawServer::Request& r, RawServer&) {
    if (r.head.rfind("POST /last", 0) == 0) return Answer(200, "bye", "Connection: close\r\n");
    return Answer(200, "ok " + r.body);
  });
  auto post = [&](const char* object) {
    // A session, connection and request of their own each time, as the trade service opens them.
    Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    Inet conn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "", "",
                                INTERNET_SERVICE_HTTP, 0, 0);
    Inet req = HttpOpenRequest(conn, "POST", object, "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
    char body[] = "a=1";
    if (!HttpSendRequest(req, nullptr, 0, body, 3)) return std::string("<error>");
    // Reads the answer to its end, so no leftover body bytes precede the next answer on the shared
    // connection.
    return ReadAll(req, 4096);
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(post("/p"), "ok a=1");
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(post("/last"), "bye");  // the server closes this one
  EXPECT_EQ(post("/p"), "ok a=1");
  EXPECT_EQ(post("/p"), "ok a=1");
  // The first connection carried five posts and /last, the second the final two: 8 requests over 2
  // connections.
  EXPECT_EQ(server.Connections(), 2);
  EXPECT_EQ(server.Requests().size(), 8u);
}

// A server's answer may begin its head with a folded line; read after another answer on the
// same pooled channel, it must never reach what the earlier answer's head left behind.
TEST(WinInetResponse, AFoldedFirstHeaderLineAfterAnEarlierAnswerIsReadSafely) {
  RawServer server([&](const RawServer::Request& r, RawServer&) {
    // The leading space makes the line a continuation, and as it follows the status line directly
    // there is no header in this answer for it to continue.
    return r.head.rfind("POST /folded", 0) == 0 ? Answer(200, "folded", " X-Folded: 1\r\n") : Answer(200, "ok");
  });
  auto post = [&](const char* object) {
    Inet session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    Inet conn = InternetConnect(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()), "", "",
                                INTERNET_SERVICE_HTTP, 0, 0);
    Inet req = HttpOpenRequest(conn, "POST", object, "HTTP/1.1", nullptr, nullptr, kPostFlags, 0);
    if (!HttpSendRequest(req, nullptr, 0, nullptr, 0)) return std::string("<error>");
    return ReadAll(req, 4096);
  };
  // Puts a used connection into the pool first, so that the folded answer follows another one.
  EXPECT_EQ(post("/p"), "ok");
  post("/folded");  // taken or refused, as long as nothing freed is read
  // Whatever became of the folded answer, the next request must find a working connection.
  EXPECT_EQ(post("/p"), "ok");
}

TEST(WinInetUrl, CrackAndCanonicalize) {
  // Ports missing from the address come from the scheme: 80, 443 and 21. A missing path comes back
  // empty rather than as "/". 99999 does not fit a port number, and an empty host is refused.
  struct Case {
    const char* url;
    bool ok;
    INTERNET_SCHEME scheme;
    const char* host;
    INTERNET_PORT port;
    const char* path;  // extra info not asked for: the query stays in the path
  } cases[] = {
      {"http://10.1.2.3:8080/Trade/eOrder.aspx", true, INTERNET_SCHEME_HTTP, "10.1.2.3", 8080, "/Trade/eOrder.aspx"},
      {"https://trade.example.com/eGains.aspx?t0=1&t1=a%2Bb", true, INTERNET_SCHEME_HTTPS, "trade.example.com", 443,
       "/eGains.aspx?t0=1&t1=a%2Bb"},
      {"http://host", true, INTERNET_SCHEME_HTTP, "host", 80, ""},
      {"ftp://files.example.com/a.cab", true, INTERNET_SCHEME_FTP, "files.example.com", 21, "/a.cab"},
      {"http://[::1]:81/x", true, INTERNET_SCHEME_HTTP, "[::1]", 81, "/x"},
      {"not a url", false, INTERNET_SCHEME_UNKNOWN, "", 0, ""},
      {"http://host:99999/x", false, INTERNET_SCHEME_UNKNOWN, "", 0, ""},
      {"http:///nohost", false, INTERNET_SCHEME_UNKNOWN, "", 0, ""},
  };
  for (const Case& c : cases) {
    char host[256], path[2048];
    // Zeroing the structure marks user, password, scheme text and extra info as not wanted. The
    // lengths are sizes on the way in and text lengths on the way out, so they are set afresh for
    // each address.
    URL_COMPONENTS uc{};
    uc.dwStructSize = sizeof uc;
    uc.lpszHostName = host;
    uc.dwHostNameLength = sizeof host;
    uc.lpszUrlPath = path;
    uc.dwUrlPathLength = sizeof path;
    BOOL ok = InternetCrackUrl(c.url, 0, 0, &uc);
    ASSERT_EQ(ok != FALSE, c.ok) << c.url;
    if (!ok) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_URL)) << c.url;
      continue;
    }
    EXPECT_EQ(uc.nScheme, c.scheme) << c.url;
    EXPECT_EQ(std::string(host, uc.dwHostNameLength), c.host) << c.url;
    EXPECT_EQ(uc.nPort, c.port) << c.url;
    EXPECT_EQ(std::string(path, uc.dwUrlPathLength), c.path) << c.url;
  }

  // Extra info asked for separately; pointers into the URL; decoding; a buffer too small.
  const char* url = "http://h/a%20b.htm?q=1#top";
  char path[64], extra[64];
  URL_COMPONENTS uc{};
  uc.dwStructSize = sizeof uc;
  uc.dwHostNameLength = 1;  // pointer wanted
  uc.lpszUrlPath = path;
  uc.dwUrlPathLength = sizeof path;
  uc.lpszExtraInfo = extra;
  uc.dwExtraInfoLength = sizeof extra;
  ASSERT_TRUE(InternetCrackUrl(url, 0, ICU_DECODE, &uc));
  EXPECT_EQ(std::string(uc.lpszHostName, uc.dwHostNameLength), "h");
  EXPECT_EQ(uc.lpszHostName, url + 7);
  EXPECT_EQ(std::string(path), "/a b.htm");
  EXPECT_EQ(std::string(extra), "?q=1#top");
  uc.dwUrlPathLength = 4;
  EXPECT_FALSE(InternetCrackUrl(url, 0, 0, &uc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Without ICU_DECODE the path stays "/a%20b.htm", which is 10 characters; the needed size counts
  // the terminating zero as well, giving 11.
  EXPECT_EQ(uc.dwUrlPathLength, 11u);

  // In the first two cases "a b/.." cancels out, leaving the space in the query to show the
  // difference: browser mode keeps it, the default writes %20. An address without a path gains
  // "/".
  struct Canon {
    const char* url;
    DWORD flags;
    const char* out;
  } canon[] = {
      {"http://h/a b/../c.aspx?d e", ICU_BROWSER_MODE, "http://h/c.aspx?d e"},
      {"http://h/a b/../c.aspx?d e", 0, "http://h/c.aspx?d%20e"},
      {"http://h/./x/%41", ICU_DECODE, "http://h/x/A"},
      {"http://h", 0, "http://h/"},
      // Escapes first, amid and last, and none (the address as it came).
      {"http://h/\"x<y>z^", 0, "http://h/%22x%3Cy%3Ez%5E"},
      {"http://h/plain/eQueryAll2.aspx?a=1&b=2", 0, "http://h/plain/eQueryAll2.aspx?a=1&b=2"},
  };
  for (const Canon& c : canon) {
    char out[256];
    // Goes in as the buffer size and comes back as the length of the result without its
    // terminating zero.
    DWORD n = sizeof out;
    ASSERT_TRUE(InternetCanonicalizeUrl(c.url, out, &n, c.flags)) << c.url;
    EXPECT_EQ(std::string(out, n), c.out) << c.url;
  }
}

TEST(WinInetOptions, ProcessWideStateAndHandleChecks) {
  DWORD state = 0, len = sizeof state;
  ASSERT_TRUE(InternetQueryOption(nullptr, INTERNET_OPTION_CONNECTED_STATE, &state, &len));
  EXPECT_EQ(state, INTERNET_STATE_CONNECTED);
  // Setting the state takes this two-field structure, while querying it returns a single DWORD.
  INTERNET_CONNECTED_INFO info{INTERNET_STATE_DISCONNECTED_BY_USER, ISO_FORCE_DISCONNECTED};
  ASSERT_TRUE(InternetSetOption(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info));
  ASSERT_TRUE(InternetQueryOption(nullptr, INTERNET_OPTION_CONNECTED_STATE, &state, &len));
  EXPECT_EQ(state, INTERNET_STATE_DISCONNECTED_BY_USER);
  // Puts the connected state back, since it belongs to the process and not to a session, and would
  // otherwise stay for whatever runs afterwards.
  info = {INTERNET_STATE_CONNECTED, 0};
  ASSERT_TRUE(InternetSetOption(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info));
  EXPECT_TRUE(InternetSetOption(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0));
  EXPECT_TRUE(InternetSetOption(nullptr, INTERNET_OPTION_REFRESH, nullptr, 0));
  DWORD retries = 0;
  EXPECT_TRUE(InternetSetOption(nullptr, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries));
  WORD shortValue = 1;
  // A time-out is a DWORD; two bytes are refused by their length instead of being widened.
  EXPECT_FALSE(InternetSetOption(nullptr, INTERNET_OPTION_CONNECT_TIMEOUT, &shortValue, sizeof shortValue));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_BAD_OPTION_LENGTH));

  Inet session = InternetOpen("", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  DWORD type = 0;
  len = sizeof type;
  ASSERT_TRUE(InternetQueryOption(session, INTERNET_OPTION_HANDLE_TYPE, &type, &len));
  EXPECT_EQ(type, static_cast<DWORD>(INTERNET_HANDLE_TYPE_INTERNET));
  // A session handle is not a connection, a connection is not a request.
  EXPECT_EQ(HttpOpenRequest(session, "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The opening call takes http and https only, although cracking an ftp address succeeds in the
  // test above.
  EXPECT_EQ(InternetOpenUrl(session, "ftp://h/x", nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_UNRECOGNIZED_SCHEME));
}
