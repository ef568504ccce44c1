#include "sim/brokerage/BrokerageHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace sim {

namespace {

constexpr size_t kMaxHead = 64 * 1024;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Waits for fd to be ready for events until the deadline; false when it passed or poll failed.
bool WaitReady(int fd, short events, long long deadline) {
  for (;;) {
    long long left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 60000)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

const std::string* HttpRequest::Header(const char* name) const {
  for (const auto& h : headers)
    if (strcasecmp(h.first.c_str(), name) == 0) return &h.second;
  return nullptr;
}

namespace {

// A TCP socket bound to 127.0.0.1:port with SO_REUSEADDR; -1 when it cannot be bound.
int BoundSocket(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

BrokerageHttp::~BrokerageHttp() {
  Stop();
  if (keeper_ >= 0) close(keeper_);
}

bool BrokerageHttp::Listen(int port) {
  // Sockets bound with SO_REUSEADDR share a port while none of them listens, so the keeper is
  // bound before the listener listens; once the listener closes, the keeper still holds the port
  // (connections to it are refused) and no other program's socket is given it.
  if (keeper_ >= 0 && port != port_) {
    close(keeper_);
    keeper_ = -1;
  }
  int fd = BoundSocket(port);
  if (fd < 0) return false;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  int bound = ntohs(a.sin_port);
  if (keeper_ < 0) keeper_ = BoundSocket(bound);
  if (keeper_ < 0 || listen(fd, 64) != 0) {
    close(fd);
    return false;
  }
  port_ = bound;
  listen_ = fd;
  acceptor_ = std::thread([this, fd] { AcceptLoop(fd); });
  return true;
}

bool BrokerageHttp::Start(int port, Handler handler, HttpLimits limits) {
  if (running_) return false;
  handler_ = std::move(handler);
  limits_ = limits;
  accepted_ = 0;
  {
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = false;
  }
  if (!Listen(port)) return false;
  running_ = true;
  return true;
}

void BrokerageHttp::Refuse() {
  std::thread t;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (listen_ < 0) return;
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    listen_ = -1;
    t = std::move(acceptor_);
  }
  if (t.joinable()) t.join();
}

bool BrokerageHttp::Accept() {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (listen_ >= 0 || stopping_ || !running_) return listen_ >= 0;
  }
  return Listen(port_);
}

void BrokerageHttp::Stop() {
  if (!running_) return;
  {
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = true;
    for (Worker& w : workers_)
      if (w.fd >= 0) shutdown(w.fd, SHUT_RDWR);
  }
  cv_.notify_all();
  Refuse();
  std::list<Worker> workers;
  {
    std::lock_guard<std::mutex> g(lock_);
    workers.swap(workers_);
  }
  for (Worker& w : workers) {
    if (w.thread.joinable()) w.thread.join();
  }
  running_ = false;
}

bool BrokerageHttp::Wait(int ms) {
  std::unique_lock<std::mutex> g(lock_);
  return !cv_.wait_for(g, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

int BrokerageHttp::Open() {
  std::lock_guard<std::mutex> g(lock_);
  int n = 0;
  for (const Worker& w : workers_) n += w.done ? 0 : 1;
  return n;
}

void BrokerageHttp::Reap() {
  // Called under lock_: joins the connection threads that have finished.
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void BrokerageHttp::AcceptLoop(int listenFd) {
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    std::lock_guard<std::mutex> g(lock_);
    if (fd < 0 || stopping_) {
      if (fd >= 0) close(fd);
      if (fd < 0 && errno == EINTR) continue;
      return;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Reap();
    int live = 0;
    for (const Worker& w : workers_) live += w.done || w.evicted ? 0 : 1;
    if (live >= limits_.maxConnections && !Evict()) {
      close(fd);  // every connection is being answered: the client may try again
      continue;
    }
    ++accepted_;
    workers_.emplace_back();
    Worker& w = workers_.back();
    w.fd = fd;
    w.waitingSince = NowMs();
    w.thread = std::thread([this, &w] {
      Serve(w);
      std::lock_guard<std::mutex> g2(lock_);
      close(w.fd);
      w.fd = -1;
      w.done = true;
    });
  }
}

bool BrokerageHttp::Evict() {
  Worker* oldest = nullptr;
  for (Worker& w : workers_)
    if (!w.done && !w.evicted && w.waiting && (!oldest || w.waitingSince < oldest->waitingSince)) oldest = &w;
  if (!oldest) return false;
  oldest->evicted = true;
  shutdown(oldest->fd, SHUT_RDWR);  // its thread sees the connection end and closes it
  return true;
}

bool BrokerageHttp::Receive(int fd, std::string& in, long long deadline) {
  // A request may go quiet for no longer than the idle time, and takes no longer than its bound.
  if (!WaitReady(fd, POLLIN, std::min(deadline, NowMs() + limits_.idleMs))) return false;
  char buf[16384];
  ssize_t n;
  do {
    n = recv(fd, buf, sizeof buf, 0);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  in.append(buf, static_cast<size_t>(n));
  return true;
}

bool BrokerageHttp::SendAll(int fd, const std::string& data) {
  // A client that does not read its answer holds the connection no longer than the bound.
  const long long deadline = NowMs() + limits_.sendMs;
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      off += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !WaitReady(fd, POLLOUT, deadline)) return false;
  }
  return true;
}

namespace {

const char kBadRequest[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// A Content-Length value: digits only, within size_t.
bool ParseLength(const std::string& text, size_t* out) {
  if (text.empty() || text.size() > 15) return false;
  size_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<size_t>(c - '0');
  }
  *out = v;
  return true;
}

}  // namespace

void BrokerageHttp::Serve(Worker& w) {
  const int fd = w.fd;
  std::string peer;
  sockaddr_in from{};
  socklen_t fromLen = sizeof from;
  char text[INET_ADDRSTRLEN] = "";
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&from), &fromLen) == 0 &&
      inet_ntop(AF_INET, &from.sin_addr, text, sizeof text) != nullptr)
    peer = text;
  std::string in;
  for (bool fresh = true;; fresh = false) {
    // The head: its first byte within the idle time, then the whole request within its bound.
    // A new connection waits since it was accepted (the acceptor set the time): were the time
    // taken when this thread first runs, the order of the waiting connections would follow the
    // scheduler, and the slot given up at the limit would not be the longest-waiting one's.
    if (!fresh) w.waitingSince = NowMs();
    w.waiting = true;
    long long deadline = NowMs() + limits_.requestMs;
    if (in.empty()) {
      if (!Receive(fd, in, NowMs() + limits_.idleMs)) return;
      deadline = NowMs() + limits_.requestMs;
    }
    size_t end;
    while ((end = in.find("\r\n\r\n")) == std::string::npos) {
      if (in.size() > kMaxHead) return;
      if (!Receive(fd, in, deadline)) return;
    }
    HttpRequest req;
    req.peer = peer;
    std::string head = in.substr(0, end);
    in.erase(0, end + 4);
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) {
      SendAll(fd, kBadRequest);
      return;
    }
    req.method = first.substr(0, sp1);
    req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    req.version = first.substr(sp2 + 1);
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
      size_t e = head.find("\r\n", pos);
      std::string line = head.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
      pos = e == std::string::npos ? head.size() : e + 2;
      size_t colon = line.find(':');
      if (colon == std::string::npos || colon == 0) continue;
      req.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }
    // The body (Content-Length only: the client never sends chunked bodies). A length that is
    // not a plain number, or two lengths, leave the framing unknown: 400 and close.
    size_t length = 0;
    int lengths = 0;
    for (const auto& h : req.headers) {
      if (strcasecmp(h.first.c_str(), "Content-Length") != 0) continue;
      if (++lengths > 1 || !ParseLength(h.second, &length)) {
        SendAll(fd, kBadRequest);
        return;
      }
    }
    if (req.Header("Transfer-Encoding")) {
      SendAll(fd, "HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    if (length > limits_.maxBody) {
      SendAll(fd, "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    while (in.size() < length) {
      if (!Receive(fd, in, deadline)) return;
    }
    req.body = in.substr(0, length);
    in.erase(0, length);
    w.waiting = false;

    const std::string* conn = req.Header("Connection");
    bool keep = req.version == "HTTP/1.1" ? !(conn && strcasecmp(conn->c_str(), "close") == 0)
                                          : (conn && strcasecmp(conn->c_str(), "keep-alive") == 0);
    HttpResponse res = handler_(req);
    {
      std::lock_guard<std::mutex> g(lock_);
      if (stopping_) return;
    }
    if (res.close) keep = false;
    std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + res.reason + "\r\n";
    for (const auto& h : res.headers) out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
    if (!keep) out += "Connection: close\r\n";
    out += "\r\n";
    if (req.method != "HEAD") out += res.body;
    if (!SendAll(fd, out) || !keep) return;
  }
}

}  // namespace sim
