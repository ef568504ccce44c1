// The double's HTTP/1.1 listener on 127.0.0.1: keep-alive, Content-Length bodies, within limits
// (body size, open connections, idle time); malformed framing gets 400. One thread watches every
// connection that waits for a request (and receives the request's bytes); a whole request goes to
// a bounded pool of answering threads, started as they are needed, so an idle connection holds no
// thread and a thousand connections never make a thousand threads. Nothing wakes while nothing
// comes: the watcher sleeps until a byte, a connection or the nearest deadline.
// Slow, idle or deaf clients never hold it: a whole request (head and body) must arrive within its
// own bound once its first byte came, and a whole answer must leave within another. An answer goes
// out as far as the client takes it at once; what the client does not read yet waits on the
// connection (no thread waits with it: the watcher sends the rest as the client reads, and the
// system keeps at most sendBuffer bytes of it per connection), and the connection's further
// requests wait until it has gone. A handler may answer "not yet" (HttpResponse::parkMs): the
// request is parked, holding neither a thread nor a slot another client needs, and handed to the
// handler again once the time is over; if its client leaves first, the parked-gone listener hears
// of it. The requests of clients that pipeline (send the next before the answers are out) wait
// behind the requests of those that do not, so a flood of them never keeps a real client waiting.
// When every slot is taken a new connection takes the slot of a client that does not read its
// answers first (the one stalled longest), else of one that pipelines, else of a parked request,
// else of the connection that has waited longest for its request (idle between requests or still
// sending one), never one whose request is being answered or a real client's whose request waits
// for a thread; while none may go, newcomers wait in the backlog for a moment (an answer going
// out makes room) and are closed at once only after it. A client that hangs up while its request is being answered is seen at once (the
// watcher looks for the hang-up of those connections too): the request says so (Gone) and the
// hang-up listener is told, so that a handler holding the request (a long poll) lets go of it
// rather than hold a thread for nobody. Answering threads that found nothing to do for
// threadIdleMs end, so a pool grown by a flood shrinks back once it is over. It is small and its
// own (rather than a library server) because the double must see the request headers in the
// order they came on the wire, and must be able to refuse connections and send exactly the bytes
// a fault asks for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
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
  // The client hung up while the request was being answered (nobody reads the answer).
  bool Gone() const { return gone && gone->load(); }
  std::shared_ptr<const std::atomic<bool>> gone;
  // The listener's number of the request: the same each time a parked request is handed over.
  unsigned long long id = 0;
};

struct HttpResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Length is added
  std::string body;
  bool close = false;  // close the connection after this answer
  // Not an answer yet (>= 0): the request is parked and handed to the handler again this many ms
  // later; nothing is sent meanwhile.
  int parkMs = -1;
};

struct HttpLimits {
  size_t maxBody = 1u << 20;  // a larger announced body gets 413 and the connection closes
  int maxConnections = 64;    // beyond this a waiting connection gives up its slot (see above)
  int idleMs = 15000;         // a connection quiet this long before a request's first byte is closed
  int requestMs = 10000;      // a request's head and body must arrive this soon after its first byte
  int sendMs = 10000;         // an answer must be sent whole within this
  // What the system keeps of a connection's answers its client has not read (the socket's send
  // buffer), so that a client that never reads is seen as one soon.
  int sendBuffer = 64 * 1024;
  // Requests answered at once: beyond this a whole request waits for a free answering thread.
  // A handler that holds its request (a long poll) holds one of these while it does.
  int maxThreads = 64;
  int threadIdleMs = 20000;  // an answering thread with nothing to do this long ends
  // Its threads are named "<name>-watch" and "<name>-http" (at most 8 characters are kept).
  std::string name = "sim";
};

class BrokerageHttp {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  ~BrokerageHttp();
  // Binds 127.0.0.1:port (0: a free port) and starts accepting. The port stays held, refusing
  // connections, while the listener is stopped or refusing, until another port is taken or the
  // listener is destroyed: a restart on the same port cannot find it taken by another program.
  bool Start(int port, Handler handler, HttpLimits limits = HttpLimits());
  // Called (on the watcher, under no lock of the listener) when the client of a request being
  // answered hangs up, after its request's Gone became true. Set before Start.
  void SetHangUpListener(std::function<void()> listener) { hangUp_ = std::move(listener); }
  // Called (on the watcher or in Stop, under no lock of the listener) with the id of a parked
  // request that will not be handed over again: its client hung up, its slot went to another
  // client, or the listener stops. Set before Start.
  void SetParkedGoneListener(std::function<void(unsigned long long id)> listener) {
    parkedGone_ = std::move(listener);
  }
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
  // Answering threads there are now (never more than the limit; idle ones end, see above).
  int Threads();
  // Connections holding an answer their client has not read yet.
  int Stalled();
  // Requests parked by their handler now.
  int Parked();

 private:
  struct Conn;
  enum class Parsed { kMore, kReady, kClose };
  bool Listen(int port);
  void WatchLoop();
  void AnswerLoop(std::list<std::thread>::iterator self);
  // Under lock_: reads what a readable connection sent; false when the peer closed or failed.
  bool Receive(Conn& c);
  // Under lock_: takes a whole request off the connection's bytes when they hold one (kReady);
  // kClose when the framing is bad (the refusal, if any, is sent) or the head too large.
  Parsed Parse(Conn& c);
  // Under lock_: hands a whole request to the pool, starting a thread when none is free; a
  // pipelined one waits behind the others. The free threads are told once the caller lets go of
  // lock_ (NotifyDispatched), so that a woken thread does not go to sleep again at once on the lock.
  void Dispatch(Conn& c, bool pipelined);
  // Under lock_: reads what a readable connection sent and hands on a whole request, or drops the
  // connection when its peer closed or its framing is bad.
  void ReceiveAndDispatch(Conn& c);
  // Not under lock_: tells as many free threads as requests were dispatched (n, taken under lock_).
  void NotifyDispatched(int n);
  // Under lock_: sends what the connection's answer has left as far as the socket takes it now;
  // false when the connection failed. Once all is out, the connection goes on with its next
  // request (or closes, when the answer said so).
  bool SendMore(Conn& c);
  void AfterAnswer(Conn& c);
  // Under lock_: makes room for one more connection (see above); false when none may go.
  bool Evict();
  // Under lock_: the kind of connection it is for eviction (0 goes first; -1 never goes), and the
  // connection that goes first.
  static int EvictKind(const Conn& c);
  Conn* EvictPick();
  // Under lock_: whether a newcomer may be accepted now: a slot is free or may be freed, or every
  // connection has been held by its request for kFullGraceMs (the newcomer is then closed).
  bool HasRoom(long long now);
  static constexpr int kFullGraceMs = 500;
  // Under lock_: closes the connection (a parked request's id goes to gone_, a waiting request
  // leaves its queue).
  void Drop(Conn& c);
  // Not under lock_: tells the parked-gone listener of the ids taken from gone_ under lock_.
  void TellParkedGone(const std::vector<unsigned long long>& ids);
  void Wake();         // the watcher looks again (a connection came back, the listener changed)

  Handler handler_;
  std::function<void()> hangUp_;
  std::function<void(unsigned long long)> parkedGone_;
  HttpLimits limits_;
  std::atomic<int> accepted_{0};
  int port_ = 0;
  int listen_ = -1;
  int keeper_ = -1;  // bound to the port, never listening: holds it between listeners
  int wake_[2] = {-1, -1};
  std::atomic<bool> running_{false};
  std::thread watcher_;
  std::list<std::thread> pool_;
  std::vector<std::thread> ended_;  // threads that ended idle, joined by the next Dispatch or Stop
  struct Conn {
    int fd = -1;
    std::string peer, in;
    // Waiting for a request since waitingSince (monotonic ms); its bytes started coming at
    // started (0: none yet) and last came at lastByte. busy: its request is being answered or
    // waits for a thread (queued). parked: its handler asked to be handed it again at parkUntil.
    // pipelining: its client sent requests before the answers to the earlier ones were out.
    long long waitingSince = 0, started = 0, lastByte = 0, parkUntil = 0;
    bool busy = false, queued = false, parked = false, pipelining = false, done = false;
    bool keep = true;
    HttpRequest req;
    // While busy: set once its client hung up (shared with the request being answered).
    std::shared_ptr<std::atomic<bool>> gone;
    // The part of an answer the client has not read yet (from outAt), since stalledSince, and the
    // time it must have gone by.
    std::string out;
    size_t outAt = 0;
    long long stalledSince = 0, sendDeadline = 0;
    bool Sending() const { return outAt < out.size(); }
  };
  std::list<Conn> conns_;
  // Whole requests waiting for an answering thread: those of clients that pipeline wait behind.
  std::list<Conn*> ready_, readyPipelined_;
  std::vector<unsigned long long> gone_;  // parked requests dropped, to be told (TellParkedGone)
  unsigned long long nextId_ = 0;
  int freeThreads_ = 0;
  int dispatched_ = 0;  // requests dispatched whose threads are still to be told
  bool refuse_ = false;  // the watcher is asked to close the listener
  long long fullSince_ = 0;  // since when no slot could be freed (0: one can)
  std::mutex lock_;
  std::condition_variable cv_;      // stopping, and the listener closed
  std::condition_variable workCv_;  // a request is ready
  bool stopping_ = false;
};

}  // namespace sim
