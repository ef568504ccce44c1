#include "sim/brokerage/BrokerageHttp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace sim {

namespace {

constexpr size_t kMaxHead = 64 * 1024;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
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
  for (int& fd : wake_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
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
  // A deep backlog: a burst of connections must not make the kernel drop a real client's.
  if (keeper_ < 0 || listen(fd, SOMAXCONN) != 0) {
    close(fd);
    return false;
  }
  // The watcher accepts what is waiting and goes back to sleep; it never blocks in accept.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  port_ = bound;
  {
    std::lock_guard<std::mutex> g(lock_);
    listen_ = fd;
  }
  Wake();
  return true;
}

bool BrokerageHttp::Start(int port, Handler handler, HttpLimits limits) {
  if (running_) return false;
  handler_ = std::move(handler);
  limits_ = limits;
  limits_.maxThreads = std::max(1, limits_.maxThreads);
  accepted_ = 0;
  if (wake_[0] < 0 && pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_[0] = wake_[1] = -1;
    return false;
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = false;
    refuse_ = false;
  }
  if (!Listen(port)) return false;
  running_ = true;
  watcher_ = std::thread([this] {
    pthread_setname_np(pthread_self(), (limits_.name.substr(0, 8) + "-watch").c_str());
    WatchLoop();
  });
  return true;
}

void BrokerageHttp::Wake() {
  if (wake_[1] >= 0) {
    ssize_t n = write(wake_[1], "w", 1);
    (void)n;  // a full pipe already wakes the watcher
  }
}

void BrokerageHttp::Refuse() {
  std::unique_lock<std::mutex> g(lock_);
  if (listen_ < 0) return;
  if (!running_ || stopping_) {
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    listen_ = -1;
    return;
  }
  // The watcher polls the listener: it closes it itself, and says so.
  refuse_ = true;
  Wake();
  cv_.wait(g, [this] { return listen_ < 0 || stopping_; });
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
    for (Conn& c : conns_)
      if (c.fd >= 0) shutdown(c.fd, SHUT_RDWR);
  }
  cv_.notify_all();
  workCv_.notify_all();
  Wake();
  if (watcher_.joinable()) watcher_.join();
  // Threads end on their own only under lock_, moving themselves to ended_; none do once
  // stopping_ is set, so the lists stay as they are here.
  for (std::thread& t : pool_)
    if (t.joinable()) t.join();
  pool_.clear();
  for (std::thread& t : ended_)
    if (t.joinable()) t.join();
  ended_.clear();
  std::vector<unsigned long long> gone;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (Conn& c : conns_) {
      if (!c.done && c.parked) gone_.push_back(c.req.id);
      if (c.fd >= 0) close(c.fd);
    }
    conns_.clear();
    ready_.clear();
    readyPipelined_.clear();
    gone.swap(gone_);
    freeThreads_ = 0;
    if (listen_ >= 0) {
      shutdown(listen_, SHUT_RDWR);
      close(listen_);
    }
    listen_ = -1;
    refuse_ = false;
    fullSince_ = 0;
  }
  TellParkedGone(gone);
  running_ = false;
}

bool BrokerageHttp::Wait(int ms) {
  std::unique_lock<std::mutex> g(lock_);
  return !cv_.wait_for(g, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

int BrokerageHttp::Open() {
  std::lock_guard<std::mutex> g(lock_);
  int n = 0;
  for (const Conn& c : conns_) n += c.done ? 0 : 1;
  return n;
}

int BrokerageHttp::Threads() {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<int>(pool_.size());
}

int BrokerageHttp::Stalled() {
  std::lock_guard<std::mutex> g(lock_);
  int n = 0;
  for (const Conn& c : conns_) n += !c.done && c.Sending() ? 1 : 0;
  return n;
}

int BrokerageHttp::Parked() {
  std::lock_guard<std::mutex> g(lock_);
  int n = 0;
  for (const Conn& c : conns_) n += !c.done && c.parked ? 1 : 0;
  return n;
}

void BrokerageHttp::Drop(Conn& c) {
  if (c.fd >= 0) close(c.fd);
  c.fd = -1;
  c.done = true;
  if (c.parked) {
    c.parked = false;
    gone_.push_back(c.req.id);
  }
  if (c.queued) {
    // Its request goes with it, unanswered.
    ready_.remove(&c);
    readyPipelined_.remove(&c);
    c.queued = false;
    c.busy = false;
  }
}

bool BrokerageHttp::HasRoom(long long now) {
  int live = 0;
  for (const Conn& c : conns_) live += c.done ? 0 : 1;
  if (live < limits_.maxConnections || EvictPick() != nullptr) {
    fullSince_ = 0;
    return true;
  }
  if (fullSince_ == 0) fullSince_ = now;
  return now - fullSince_ >= kFullGraceMs;  // then the newcomer is turned away (closed at once)
}

void BrokerageHttp::TellParkedGone(const std::vector<unsigned long long>& ids) {
  if (!parkedGone_) return;
  for (unsigned long long id : ids) parkedGone_(id);
}

int BrokerageHttp::EvictKind(const Conn& c) {
  if (c.done || (c.busy && !(c.queued && c.pipelining))) return -1;
  if (c.Sending()) return 0;
  if (c.pipelining) return 1;
  return c.parked ? 2 : 3;
}

BrokerageHttp::Conn* BrokerageHttp::EvictPick() {
  Conn* pick = nullptr;
  int pickKind = 4;
  long long pickSince = 0;
  for (Conn& c : conns_) {
    const int k = EvictKind(c);
    const long long since = c.Sending() ? c.stalledSince : c.waitingSince;
    if (k >= 0 && (k < pickKind || (k == pickKind && since < pickSince))) {
      pick = &c;
      pickKind = k;
      pickSince = since;
    }
  }
  return pick;
}

bool BrokerageHttp::Evict() {
  Conn* pick = EvictPick();
  if (pick && EvictKind(*pick) == 3) {
    // Only connections waiting for a request could go: in a burst of connections the watcher may
    // not have read them yet, so what they sent meanwhile is read first (a real client's request
    // is then on its way to be answered, a pipelining client shows itself as one), and one that
    // hung up meanwhile makes the room.
    bool freed = false;
    for (Conn& c : conns_) {
      if (EvictKind(c) != 3) continue;
      const Parsed p = Receive(c) ? Parse(c) : Parsed::kClose;
      if (p == Parsed::kClose) {
        Drop(c);
        freed = true;
      } else if (p == Parsed::kReady) {
        Dispatch(c, c.pipelining);
      }
    }
    if (freed) return true;
    pick = EvictPick();
  }
  if (!pick) return false;
  Drop(*pick);
  return true;
}

void BrokerageHttp::ReceiveAndDispatch(Conn& c) {
  if (!Receive(c)) {
    Drop(c);
    return;
  }
  const Parsed p = Parse(c);
  if (p == Parsed::kClose) Drop(c);
  else if (p == Parsed::kReady) Dispatch(c, c.pipelining);
}

bool BrokerageHttp::Receive(Conn& c) {
  char buf[16384];
  ssize_t n;
  do {
    n = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
  if (n <= 0) return false;
  const long long now = NowMs();
  if (c.in.empty()) c.started = now;
  c.lastByte = now;
  c.in.append(buf, static_cast<size_t>(n));
  return true;
}

void BrokerageHttp::Dispatch(Conn& c, bool pipelined) {
  c.busy = true;
  c.queued = true;
  c.parked = false;
  c.gone = std::make_shared<std::atomic<bool>>(false);
  c.req.gone = c.gone;
  (pipelined ? readyPipelined_ : ready_).push_back(&c);
  // Threads that ended idle are gone (they let go of lock_ before they end, and do nothing after).
  for (std::thread& t : ended_)
    if (t.joinable()) t.join();
  ended_.clear();
  // A thread is started only when every thread there is has a request already.
  if (ready_.size() + readyPipelined_.size() > static_cast<size_t>(freeThreads_) &&
      pool_.size() < static_cast<size_t>(limits_.maxThreads)) {
    pool_.emplace_back();
    const auto self = std::prev(pool_.end());
    *self = std::thread([this, self] {
      pthread_setname_np(pthread_self(), (limits_.name.substr(0, 8) + "-http").c_str());
      AnswerLoop(self);
    });
  }
  ++dispatched_;
}

void BrokerageHttp::NotifyDispatched(int n) {
  for (int i = 0; i < n; ++i) workCv_.notify_one();
}

void BrokerageHttp::WatchLoop() {
  std::vector<pollfd> fds;
  std::vector<Conn*> who;
  std::unique_lock<std::mutex> g(lock_);
  for (;;) {
    if (stopping_) return;
    if (refuse_) {
      if (listen_ >= 0) {
        shutdown(listen_, SHUT_RDWR);
        close(listen_);
      }
      listen_ = -1;
      refuse_ = false;
      cv_.notify_all();
    }
    for (auto it = conns_.begin(); it != conns_.end();) it = it->done && !it->busy ? conns_.erase(it) : std::next(it);
    fds.clear();
    who.clear();
    fds.push_back({wake_[0], POLLIN, 0});
    const int listenFd = listen_;
    if (listenFd >= 0) fds.push_back({listenFd, POLLIN, 0});
    const size_t first = fds.size();
    const long long now = NowMs();
    long long next = -1;
    for (Conn& c : conns_) {
      if (c.done) continue;
      if (c.parked && c.parkUntil <= now) Dispatch(c, false);  // its handler takes it again
      if (c.busy) {
        // Only its hang-up is looked for: bytes of a next request wait until the answer is out.
        if (c.gone && !c.gone->load()) {
          fds.push_back({c.fd, POLLRDHUP, 0});
          who.push_back(&c);
        }
        continue;
      }
      if (c.parked) {
        // The same while parked: a client that leaves frees its place at once.
        next = next < 0 ? c.parkUntil : std::min(next, c.parkUntil);
        fds.push_back({c.fd, POLLRDHUP, 0});
        who.push_back(&c);
        continue;
      }
      // An answer leaves whole within its bound; quiet before a request no longer than the idle
      // time; a request that began arrives whole within its bound and never goes quiet longer
      // than the idle time.
      const long long deadline = c.Sending() ? c.sendDeadline
                                 : c.started ? std::min(c.started + limits_.requestMs, c.lastByte + limits_.idleMs)
                                             : c.waitingSince + limits_.idleMs;
      if (deadline <= now) {
        Drop(c);
        continue;
      }
      next = next < 0 ? deadline : std::min(next, deadline);
      // While its answer waits to be read, nothing more is read from the connection.
      fds.push_back({c.fd, static_cast<short>(c.Sending() ? POLLOUT : POLLIN), 0});
      who.push_back(&c);
    }
    // Every slot taken and none that may go: newcomers wait in the backlog (an answer going out
    // wakes the watcher) for a moment before they are turned away.
    if (listenFd >= 0 && !HasRoom(now)) {
      fds[1].fd = -1;
      next = next < 0 ? fullSince_ + kFullGraceMs : std::min(next, fullSince_ + kFullGraceMs);
    }
    const int timeout = next < 0 ? -1 : static_cast<int>(std::min<long long>(next - now, 60000));
    const int dispatched = std::exchange(dispatched_, 0);
    std::vector<unsigned long long> gone;
    gone.swap(gone_);
    g.unlock();
    NotifyDispatched(dispatched);
    TellParkedGone(gone);
    const int ready = poll(fds.data(), fds.size(), timeout);
    g.lock();
    if (ready < 0) continue;
    if (fds[0].revents) {
      char buf[256];
      while (read(wake_[0], buf, sizeof buf) > 0) {
      }
    }
    if (stopping_) return;
    bool hungUp = false;
    for (size_t i = 0; i < who.size(); ++i) {
      if (!fds[first + i].revents) continue;
      Conn& c = *who[i];
      if (c.done) continue;
      if (c.parked) {
        if (fds[first + i].revents & (POLLRDHUP | POLLHUP | POLLERR)) Drop(c);
        continue;
      }
      if (c.busy) {
        if (c.gone && (fds[first + i].revents & (POLLRDHUP | POLLHUP | POLLERR))) {
          c.gone->store(true);
          hungUp = true;
        }
        continue;
      }
      if (c.Sending()) {
        if (!SendMore(c)) Drop(c);
        continue;
      }
      ReceiveAndDispatch(c);
    }
    if (hungUp && hangUp_) {
      g.unlock();
      hangUp_();
      g.lock();
      if (stopping_) return;
    }
    if (listenFd < 0 || listenFd != listen_ || !fds[1].revents) continue;
    for (;;) {
      if (!HasRoom(NowMs())) break;
      int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        break;
      }
      int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      if (limits_.sendBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &limits_.sendBuffer, sizeof limits_.sendBuffer);
      int live = 0;
      for (const Conn& c : conns_) live += c.done ? 0 : 1;
      if (live >= limits_.maxConnections && !Evict()) {
        close(fd);  // every connection is being answered: the client may try again
        continue;
      }
      ++accepted_;
      conns_.emplace_back();
      Conn& c = conns_.back();
      c.fd = fd;
      c.waitingSince = NowMs();
      sockaddr_in from{};
      socklen_t fromLen = sizeof from;
      char text[INET_ADDRSTRLEN] = "";
      if (getpeername(fd, reinterpret_cast<sockaddr*>(&from), &fromLen) == 0 &&
          inet_ntop(AF_INET, &from.sin_addr, text, sizeof text) != nullptr)
        c.peer = text;
      // What it sent already is read at once, so that its kind is known before the next
      // newcomer of a burst needs a slot.
      ReceiveAndDispatch(c);
    }
  }
}

bool BrokerageHttp::SendMore(Conn& c) {
  while (c.Sending()) {
    const ssize_t n = send(c.fd, c.out.data() + c.outAt, c.out.size() - c.outAt, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.outAt += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;  // the client reads it later
    return false;
  }
  c.out.clear();
  c.outAt = 0;
  AfterAnswer(c);
  return true;
}

void BrokerageHttp::AfterAnswer(Conn& c) {
  if (!c.keep || stopping_) return Drop(c);
  c.waitingSince = NowMs();
  // A next request already here came before this answer was out: the client pipelines.
  const Parsed p = Parse(c);
  if (p == Parsed::kReady) {
    c.pipelining = true;
    Dispatch(c, true);
  } else if (p == Parsed::kClose) {
    Drop(c);
  } else if (c.in.empty()) {
    c.pipelining = false;  // it waits for each answer before it asks again
  }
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

// A refusal that ends the connection: small, sent if the socket takes it now.
void Refusal(int fd, const char* text) { (void)send(fd, text, std::strlen(text), MSG_NOSIGNAL | MSG_DONTWAIT); }

}  // namespace

BrokerageHttp::Parsed BrokerageHttp::Parse(Conn& c) {
  const size_t end = c.in.find("\r\n\r\n");
  if (end == std::string::npos) return c.in.size() > kMaxHead ? Parsed::kClose : Parsed::kMore;
  if (end > kMaxHead) return Parsed::kClose;
  HttpRequest req;
  req.peer = c.peer;
  const std::string head = c.in.substr(0, end);
  size_t lineEnd = head.find("\r\n");
  std::string first = head.substr(0, lineEnd);
  size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
  if (sp1 == std::string::npos || sp2 == sp1) {
    Refusal(c.fd, kBadRequest);
    return Parsed::kClose;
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
  // The body (Content-Length only: the client never sends chunked bodies). A length that is not
  // a plain number, or two lengths, leave the framing unknown: 400 and close.
  size_t length = 0;
  int lengths = 0;
  for (const auto& h : req.headers) {
    if (strcasecmp(h.first.c_str(), "Content-Length") != 0) continue;
    if (++lengths > 1 || !ParseLength(h.second, &length)) {
      Refusal(c.fd, kBadRequest);
      return Parsed::kClose;
    }
  }
  if (req.Header("Transfer-Encoding")) {
    Refusal(c.fd, "HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return Parsed::kClose;
  }
  if (length > limits_.maxBody) {
    Refusal(c.fd, "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return Parsed::kClose;
  }
  if (c.in.size() - (end + 4) < length) return Parsed::kMore;
  req.body = c.in.substr(end + 4, length);
  req.id = ++nextId_;
  c.in.erase(0, end + 4 + length);
  if (!c.in.empty()) c.pipelining = true;  // the next request came with this one
  // What is left is the start of the next request, which began coming now.
  c.started = c.in.empty() ? 0 : NowMs();
  const std::string* conn = req.Header("Connection");
  c.keep = req.version == "HTTP/1.1" ? !(conn && strcasecmp(conn->c_str(), "close") == 0)
                                     : (conn && strcasecmp(conn->c_str(), "keep-alive") == 0);
  c.req = std::move(req);
  return Parsed::kReady;
}

void BrokerageHttp::AnswerLoop(std::list<std::thread>::iterator self) {
  std::unique_lock<std::mutex> g(lock_);
  ++freeThreads_;
  for (;;) {
    const bool work = workCv_.wait_for(g, std::chrono::milliseconds(std::max(limits_.threadIdleMs, 1)), [this] {
      return stopping_ || !ready_.empty() || !readyPipelined_.empty();
    });
    --freeThreads_;
    if (stopping_) return;
    if (!work) {
      // Idle this long: the pool shrinks by this thread; the next Dispatch (or Stop) joins it.
      ended_.push_back(std::move(*self));
      pool_.erase(self);
      return;
    }
    // Clients that wait for their answers first; those that pipeline take what is left.
    std::list<Conn*>& from = ready_.empty() ? readyPipelined_ : ready_;
    Conn& c = *from.front();
    from.pop_front();
    c.queued = false;
    HttpRequest req = std::move(c.req);
    c.req = HttpRequest();
    bool keep = c.keep;
    g.unlock();
    HttpResponse res = handler_(req);
    if (res.parkMs >= 0) {
      // Not yet: the request waits on its connection with the watcher, which hands it over again.
      g.lock();
      if (stopping_) {
        gone_.push_back(req.id);  // Stop closes the connection, and tells of the request
        return;
      }
      const long long now = NowMs();
      const bool left = c.gone && c.gone->load();
      c.busy = false;
      c.gone.reset();
      req.gone.reset();
      c.req = std::move(req);
      c.parked = true;
      c.parkUntil = now + res.parkMs;
      c.waitingSince = now;
      if (left) Drop(c);
      ++freeThreads_;
      const int dispatched = std::exchange(dispatched_, 0);
      g.unlock();
      Wake();
      NotifyDispatched(dispatched);
      g.lock();
      continue;
    }
    if (res.close) keep = false;
    std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + res.reason + "\r\n";
    for (const auto& h : res.headers) out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
    if (!keep) out += "Connection: close\r\n";
    out += "\r\n";
    if (req.method != "HEAD") out += res.body;
    g.lock();
    if (stopping_) return;  // Stop closes the connection
    c.keep = keep;
    c.out = std::move(out);
    c.outAt = 0;
    c.stalledSince = NowMs();
    c.sendDeadline = c.stalledSince + limits_.sendMs;
    // As much as the client takes now; the rest waits with the watcher, never with this thread.
    // A connection whose bytes already hold its next request is dispatched again once its answer
    // is out.
    c.busy = false;
    c.gone.reset();
    if (!SendMore(c)) Drop(c);
    // The watcher and any thread a next request went to are woken once the lock is free: woken
    // under it, they would only sleep on it again. This thread counts as free already, so that a
    // request read meanwhile waits for it rather than for a thread of its own.
    ++freeThreads_;
    const int dispatched = std::exchange(dispatched_, 0);
    g.unlock();
    Wake();
    NotifyDispatched(dispatched);
    g.lock();
  }
}

}  // namespace sim
