#include "sim/brokerage/BrokerageHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace sim {

namespace {

constexpr size_t kMaxHead = 64 * 1024;

bool SendAll(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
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
    if (static_cast<int>(workers_.size()) >= limits_.maxConnections) {
      close(fd);  // full: the client sees the connection closed and may try again
      continue;
    }
    ++accepted_;
    workers_.emplace_back();
    Worker& w = workers_.back();
    w.fd = fd;
    w.thread = std::thread([this, &w] {
      Serve(w.fd);
      std::lock_guard<std::mutex> g2(lock_);
      close(w.fd);
      w.fd = -1;
      w.done = true;
    });
  }
}

bool BrokerageHttp::Receive(int fd, std::string& in) {
  pollfd p{fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&p, 1, limits_.idleMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;  // idle too long
  char buf[16384];
  ssize_t n = recv(fd, buf, sizeof buf, 0);
  if (n <= 0) return false;
  in.append(buf, static_cast<size_t>(n));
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

void BrokerageHttp::Serve(int fd) {
  std::string in;
  for (;;) {
    // The head.
    size_t end;
    while ((end = in.find("\r\n\r\n")) == std::string::npos) {
      if (in.size() > kMaxHead) return;
      if (!Receive(fd, in)) return;
    }
    HttpRequest req;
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
      if (!Receive(fd, in)) return;
    }
    req.body = in.substr(0, length);
    in.erase(0, length);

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
