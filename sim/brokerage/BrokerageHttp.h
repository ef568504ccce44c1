// The double's HTTP/1.1 listener on 127.0.0.1: keep-alive, Content-Length bodies, one thread per
// connection, within limits (body size, open connections, idle time); malformed framing gets 400.
// Slow or idle clients never hold it: a whole request (head and body) must arrive within its own
// bound once its first byte came, a whole answer must leave within another, and when every slot is
// taken a new connection takes the slot of the connection that has waited longest for its request
// (idle between requests or still sending one), never one whose request is being answered. It is small and its own (rather than a library server) because the double must see
// the request headers in the order they came on the wire, and must be able to refuse connections
// and send exactly the bytes a fault asks for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sim {

struct HttpRequest {
  std::string method, target, version;
  std::vector<std::pair<std::string, std::string>> headers;  // wire order
  std::string body;
  std::string peer;  // the client's address ("127.0.0.1")
  // The first header of that name, compared without regard to case; nullptr when absent.
  const std::string* Header(const char* name) const;
};

struct HttpResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Length is added
  std::string body;
  bool close = false;  // close the connection after this answer
};

struct HttpLimits {
  size_t maxBody = 1u << 20;  // a larger announced body gets 413 and the connection closes
  int maxConnections = 64;    // beyond this a waiting connection gives up its slot (see above)
  int idleMs = 15000;         // a connection quiet this long before a request's first byte is closed
  int requestMs = 10000;      // a request's head and body must arrive this soon after its first byte
  int sendMs = 10000;         // an answer must be sent whole within this
};

class BrokerageHttp {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  ~BrokerageHttp();
  // Binds 127.0.0.1:port (0: a free port) and starts accepting. The port stays held, refusing
  // connections, while the listener is stopped or refusing, until another port is taken or the
  // listener is destroyed: a restart on the same port cannot find it taken by another program.
  bool Start(int port, Handler handler, HttpLimits limits = HttpLimits());
  // Closes every connection and joins every thread.
  void Stop();
  int Port() const { return port_; }
  bool Running() const { return running_; }

  // Stops accepting (connections are then refused) and starts again on the same port.
  void Refuse();
  bool Accept();

  // Waits up to ms; returns early (false) when the listener stops.
  bool Wait(int ms);

  // Connections accepted since Start, and those open now.
  int Accepted() const { return accepted_; }
  int Open();

 private:
  struct Worker;
  bool Listen(int port);
  void AcceptLoop(int fd);
  void Serve(Worker& w);
  // Receives more bytes into in; false when the peer closed, failed or the deadline (monotonic
  // ms) passed.
  bool Receive(int fd, std::string& in, long long deadline);
  bool SendAll(int fd, const std::string& data);
  // Under lock_: makes room for one more connection by closing the one that has waited longest
  // for its request; false when every connection is being answered.
  bool Evict();
  void Reap();

  Handler handler_;
  HttpLimits limits_;
  std::atomic<int> accepted_{0};
  int port_ = 0;
  int listen_ = -1;
  int keeper_ = -1;  // bound to the port, never listening: holds it between listeners
  std::atomic<bool> running_{false};
  std::thread acceptor_;
  struct Worker {
    std::thread thread;
    int fd = -1;
    std::atomic<bool> done{false};
    // Waiting for (or receiving) a request since waitingSince (monotonic ms); false while its
    // request is answered. evicted: its slot was given to a newer connection.
    std::atomic<bool> waiting{true};
    std::atomic<long long> waitingSince{0};
    bool evicted = false;
  };
  std::list<Worker> workers_;
  std::mutex lock_;
  std::condition_variable cv_;
  bool stopping_ = false;
};

}  // namespace sim
