// WinINet over libcurl.
//
// Transfers run on pooled channels: a channel is one curl easy handle and the multi handle that
// drives it, kept per server (scheme, host and port) for the whole process, as WinINet keeps its
// connections. The multi handle's connection cache holds the channel's kept-alive connection, so
// the next request to the same server goes out on it; curl opens a new one when the server has
// closed it. DNS answers and TLS sessions are shared by every channel through one process-wide
// share handle. A request takes a channel for its transfer and gives it back when the transfer
// has ended cleanly; a channel whose transfer was cut off is dropped with its connection.
//
// The transfer advances only inside the caller's calls: HttpSendRequest runs it until the final
// status line and headers are in, InternetReadFile until the caller's buffer is full or the body
// ends. Body bytes beyond what the caller has read are buffered up to a bound, then the transfer
// pauses (back-pressure instead of unbounded memory).
//
// Redirects are followed here, not by curl, so that each hop is checked: never from https to
// http, a body is never re-sent to another server (307/308 across servers fail), a redirect that
// turns the request into a GET drops the body and its headers, and credentials stay with the
// server they were given for.
//
// Time-outs: the connect time-out is curl's; the receive time-out is ours, measured from the
// moment the connection is up (curl's pre-request callback) and from every byte received, so a
// server that stalls mid-answer times out as WinINet's does. Closing a handle from another thread
// wakes a transfer that is waiting and makes it fail with ERROR_INTERNET_OPERATION_CANCELLED.
#include "platform/net/wininet.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <initializer_list>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/wininet_internal.h"
#include "platform/win32/lasterror.h"

using namespace wininet;

namespace {

using Clock = std::chrono::steady_clock;

// Drive takes this value, like 0, as no receive limit at all; CurlMs turns both into curl's 0.
constexpr DWORD kInfinite = 0xFFFFFFFFu;
// 1 MiB. OnBody tests the bound before it appends, so the buffer can pass it by the block in hand,
// and a reader that asks for more than this raises the bound through readerWants.
constexpr size_t kMaxBuffered = 1u << 20;  // body bytes held ahead of the reader

// In milliseconds. The values are copied downwards when a handle is made (process to session,
// session to connection, connection to request), so changing a parent later does not reach the
// handles that already exist.
struct Timeouts {
  DWORD connect = 60000;
  DWORD send = 30000;
  DWORD receive = 30000;
  DWORD retries = 5;  // kept for readers: this layer never retries
};

// The settings addressed with a null handle in InternetSetOptionA and InternetQueryOptionA. Hold
// `lock` for any access; a session takes its copy of the time-outs under it.
struct Process {
  std::mutex lock;
  Timeouts timeouts;
  DWORD connectedState = INTERNET_STATE_CONNECTED;
  DWORD maxConns = 2, maxConns10 = 4;
};

// Allocated once and never deleted, so no static destructor can take the settings away from a call
// made late in the process's exit.
Process& Global() {
  static auto* p = new Process();
  return *p;
}

// The static's initialiser runs once even when several threads arrive together; the later ones
// wait for it. Each handle descends from one made by InternetOpenA, which calls this first, so a
// request finds curl initialised.
void CurlInitOnce() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

// The tag that Get compares before it casts a Handle down; a wrong tag here would make that cast
// invalid.
enum class Type { Session, Connect, Request };

// Lists of these are vectors, not maps: order is kept for sending, and a name may occur more than
// once, as Set-Cookie does.
struct Header {
  std::string name, value;
};

// Header names, verbs and host names are compared through this, as HTTP and DNS ignore the case of
// the last and first of these.
bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Base of the three handle kinds. The table holds a shared reference and so does a call in
// progress, so an object outlives its closing until the last call on it returns. Parent and
// children are linked by id rather than by pointer, which avoids ownership cycles.
struct Handle {
  explicit Handle(Type t) : type(t) {}
  virtual ~Handle() = default;
  // Called by InternetCloseHandle while g_lock is held: an override must neither wait for a
  // transfer nor touch the handle table, or it would deadlock.
  virtual void Abort() {}
  Type type;
  // The number the caller sees as its HINTERNET; 0 until Register assigns it.
  uintptr_t id = 0;
  // 0 for a session, which has no parent.
  uintptr_t parent = 0;
  std::vector<uintptr_t> children;
  Timeouts timeouts;
  DWORD_PTR context = 0;
  // Goes from false to true once, in InternetCloseHandle, and is polled by Drive on another
  // thread; hence atomic.
  std::atomic<bool> closed{false};
};

// Connections and requests hold a shared reference to their session, so its settings stay readable
// after it is closed. They are read at each transfer, not copied: a new agent applies to the next
// send of a request that already exists.
struct Session : Handle {
  Session() : Handle(Type::Session) {}

  std::string agent;
  // InternetOpenA stores the "no autoproxy" kind as plain PRECONFIG, so SetProxy has three kinds
  // to tell apart.
  DWORD access = INTERNET_OPEN_TYPE_PRECONFIG;
  // Filled for INTERNET_OPEN_TYPE_PROXY alone and empty otherwise.
  std::string proxy, bypass;
  DWORD flags = 0;
};

// ---- Channels ----------------------------------------------------------------------------------

struct Channel {
  // Owned by the channel, and replaced by StartTransfer before each transfer; the multi handle is
  // what persists from one transfer to the next.
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  bool attached = false;  // easy is in multi (a transfer runs or has just ended)
  // The pool key as Request::Origin builds it. It must not change while the channel lives, since
  // ReleaseChannel files the channel under it.
  std::string origin;
  // The order matters to curl: the easy handle leaves the multi handle first, then each is freed.
  // Freeing the multi handle closes the connections in its cache. Each pointer is tested because
  // AcquireChannel may drop a half-made channel.
  ~Channel() {
    if (attached) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

// Counts idle channels of one origin. Channels in use are not counted, so this does not limit how
// many requests run at once.
constexpr size_t kMaxIdlePerServer = 8;
constexpr size_t kMaxIdle = 64;  // over all servers: each idle channel holds its descriptors

// Holds the idle channels and the curl share handle. The share handle keeps a pointer to this
// object for its lock callbacks, so a Pool must stay at one address and outlive every easy handle
// that uses the share.
struct Pool {
  Pool() {
    share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Pool::Lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Pool::Unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  // curl calls this from whichever thread runs a transfer. Each kind of shared data has its own
  // mutex, so a DNS look-up does not wait for the TLS session cache; the remainder keeps the index
  // inside the array, and Unlock has to compute the same one.
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<Pool*>(self)->locks[data % CURL_LOCK_DATA_LAST].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<Pool*>(self)->locks[data % CURL_LOCK_DATA_LAST].unlock();
  }

  // Guards idle and idleCount. It is separate from the mutexes in `locks`, which belong to curl's
  // callbacks.
  std::mutex lock;
  // Keyed by origin. Channels are added and taken at the back, so the back is the one returned
  // last.
  std::unordered_map<std::string, std::vector<std::unique_ptr<Channel>>> idle;
  // The sum of the sizes of all lists in idle. It has to move with each push and pop, or the
  // kMaxIdle bound drifts.
  size_t idleCount = 0;
  CURLSH* share = nullptr;
  std::mutex locks[CURL_LOCK_DATA_LAST];
};

// Lives as long as the process: requests may still be closing while static objects go.
Pool& ThePool() {
  static auto* p = new Pool();
  return *p;
}

// Gives an idle channel of this origin or makes a new one; the caller owns it until it passes it
// to ReleaseChannel. Null means that curl could not create a handle. New handles are made after
// the pool lock is released, so other threads need not wait for that.
std::unique_ptr<Channel> AcquireChannel(const std::string& origin) {
  Pool& pool = ThePool();
  {
    std::lock_guard<std::mutex> g(pool.lock);
    auto it = pool.idle.find(origin);
    if (it != pool.idle.end() && !it->second.empty()) {
      // The channel returned last has idled least, so its connection is the least likely to have
      // been closed by the server.
      std::unique_ptr<Channel> c = std::move(it->second.back());
      it->second.pop_back();
      // A server's (empty) list stays for the channel's return, which then allocates nothing;
      // only a pool that has seen many servers lets its empty lists go.
      if (it->second.empty() && pool.idle.size() > kMaxIdle) pool.idle.erase(it);
      --pool.idleCount;
      return c;
    }
  }
  auto c = std::make_unique<Channel>();
  c->easy = curl_easy_init();
  c->multi = curl_multi_init();
  c->origin = origin;
  // If one of the two handles was made, the channel's destructor frees it on this return.
  if (!c->easy || !c->multi) return nullptr;
  return c;
}

// A channel whose transfer ended cleanly goes back to the pool with its connection; any other
// is dropped, which closes its connection.
void ReleaseChannel(std::unique_ptr<Channel> c, bool reusable) {
  if (!c) return;
  if (c->attached) {
    // The easy handle has to be out of the multi handle before pooling: StartTransfer frees it
    // when the channel is next used. Taking out a transfer that is still running also ends it.
    curl_multi_remove_handle(c->multi, c->easy);
    c->attached = false;
  }
  if (!reusable) return;
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> g(pool.lock);
  // A full pool simply drops the channel. As c is a parameter, it is destroyed after the guard g,
  // so its connections are closed with the pool unlocked.
  if (pool.idleCount >= kMaxIdle) return;
  // Creates the server's list on the first return; from then on AcquireChannel finds it under the
  // same key.
  auto& list = pool.idle[c->origin];
  if (list.size() >= kMaxIdlePerServer) return;
  list.push_back(std::move(c));
  ++pool.idleCount;
}

// Only a record of the server and the credentials: nothing is sent when it is made.
// HttpOpenRequestA copies its fields into each request, so a request does not need the connection
// to stay open.
struct Connection : Handle {
  Connection() : Handle(Type::Connect) {}
  std::shared_ptr<Session> session;
  std::string host;
  INTERNET_PORT port = 0;
  std::string user, password;
  DWORD flags = 0;
};

// One HTTP request and the state of its current transfer. StartTransfer resets the transfer part,
// so the same request can be sent again or sent on by a redirect. curl's callbacks hold a raw
// pointer to it, so it must not move or be destroyed before FreeTransfer has detached the
// transfer.
struct Request : Handle {
  Request() : Handle(Type::Request) {}
  ~Request() override { FreeTransfer(); }

  // Ends the request's hold on its channel. The channel goes back to the pool only if the transfer
  // ran to its end without error; one left in mid-body has `done` false and is dropped. Calling it
  // twice is harmless, as the channel and the list are null the second time.
  void FreeTransfer() {
    std::unique_ptr<Channel> c;
    {
      std::lock_guard<std::mutex> g(multiLock);  // Abort may be waking the multi handle right now
      // Moved out under the lock, released outside it: Abort then sees either a live multi handle
      // or null, and never waits while a connection is being closed.
      c = std::move(channel);
      easy = nullptr;
      multi = nullptr;
    }
    ReleaseChannel(std::move(c), done && failure == 0 && result == CURLE_OK);
    // Freed after the channel is released, because curl does not copy the list and reads it for as
    // long as the transfer runs.
    if (slist) curl_slist_free_all(slist);
    slist = nullptr;
  }
  // From the closing thread: wakes a transfer that waits, which then sees `closed`. A transfer
  // that is not being driven sees `closed` (set before this) when it next runs.
  void Abort() override {
    if (!driving.load()) return;
    std::lock_guard<std::mutex> g(multiLock);
    // curl allows this call from another thread. It makes the curl_multi_poll in Drive return, or
    // the next one if none is waiting yet.
    if (multi) curl_multi_wakeup(multi);
  }
  // Both are built in one buffer each: they are made for every request.
  std::string Origin() const {
    // The pool key. The host is lower-cased so that spellings of one name share channels, and the
    // port is always written, default or not: "Web" on port 80 ends in "web:80".
    std::string o;
    o.reserve(host.size() + 16);
    o += secure ? "https://" : "http://";
    for (char ch : host) o += static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    o += ':';
    AppendPort(o, port);
    return o;
  }
  std::string Url() const {
    std::string url;
    url.reserve(host.size() + object.size() + 16);
    url += secure ? "https://" : "http://";
    // IPv6 addresses are stored without brackets, and their colons would be read as a port: "::1"
    // goes in as "[::1]".
    const bool bracket = host.find(':') != std::string::npos && host[0] != '[';
    if (bracket) url += '[';
    url += host;
    if (bracket) url += ']';
    // The port is left out when it is the scheme's own: 443 for https or 80 for http adds nothing,
    // while 8080 adds ":8080".
    if (port != (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT)) {
      url += ':';
      AppendPort(url, port);
    }
    url += object;
    return url;
  }
  // A port is at most 65535, so its five digits fit the buffer. to_chars writes no terminator,
  // hence the length taken from its end pointer.
  static void AppendPort(std::string& out, INTERNET_PORT p) {
    char digits[8];
    auto end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(p)).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
  }
  // Bytes received but not yet read. It cannot wrap, as bodyPos never passes the end of body.
  size_t Available() const { return body.size() - bodyPos; }

  std::shared_ptr<Session> session;
  std::string host;
  INTERNET_PORT port = 0;
  std::string user, password;
  std::string verb = "GET", object = "/", version = "HTTP/1.1";
  DWORD flags = 0;
  // Set through INTERNET_OPTION_SECURITY_FLAGS and applied when the next transfer starts. The
  // SECURE bit is not kept here but derived from `secure` when queried.
  DWORD securityFlags = 0;
  bool secure = false;
  std::vector<Header> headers;

  // Transfer state.
  std::mutex multiLock;  // guards the channel and multi pointers against Abort only
  // Null whenever no transfer is held, including after Drive has given up on one.
  std::unique_ptr<Channel> channel;
  std::atomic<bool> driving{false};  // a call is running the transfer now
  CURL* easy = nullptr;  // the channel's handles while it is held
  CURLM* multi = nullptr;
  curl_slist* slist = nullptr;
  // `sent` stays true from the first send on and lets the reading calls through. `done` means that
  // no more progress is possible, for good or bad. `paused` is set by OnBody and cleared by Drive
  // as it resumes. `connected` starts the receive time-out.
  bool sent = false, done = false, paused = false, connected = false;
  CURLcode result = CURLE_OK;
  DWORD failure = 0;  // our own verdict (time-out, cancel) that overrides result
  // The start of the current silence: when the transfer was set up, the connection came up or the
  // last bytes arrived, whichever is latest.
  Clock::time_point lastActivity;
  // The size of the read in progress. Without it a read of more than 1 MiB could never be met:
  // OnBody would pause at the bound, and Drive would resume it, over and over.
  size_t readerWants = 0;

  // The header block being received, and the final one.
  std::string blockRaw;
  // 0 when the status line held no number; below 200 marks an interim answer whose block is
  // discarded.
  int blockStatus = 0;
  std::vector<Header> blockHeaders;
  // The condition Send waits for. From then on the response fields below are settled and
  // HttpQueryInfoA may read them.
  bool headersFinal = false;
  std::string rawHeaders, statusLine, statusText, httpVersion;
  int status = 0;
  std::vector<Header> responseHeaders;

  // The bytes before bodyPos have been read already and are cut off later by OnBody.
  std::string body;
  size_t bodyPos = 0;

  std::string sentBody;  // the body as sent, for a redirect that keeps it
  // Also true for a non-null pointer with length 0, so it cannot be replaced by testing sentBody
  // for emptiness.
  bool hasBody = false;
  int redirects = 0;
};

// ---- Handle table ----------------------------------------------------------------------------

std::mutex g_lock;
// Ids only count upwards, so a stale handle value finds nothing in the table instead of somebody
// else's new handle. Changed under g_lock.
uintptr_t g_next = 0x100;
// Reach the table only with g_lock held. It is never deleted, so handles can still be closed
// during exit.
std::unordered_map<uintptr_t, std::shared_ptr<Handle>>& Table() {
  static auto* t = new std::unordered_map<uintptr_t, std::shared_ptr<Handle>>();
  return *t;
}

// The id, the link to the parent and the table entry are made under one lock, so a thread closing
// the parent sees the child either complete or not at all.
HINTERNET Register(std::shared_ptr<Handle> h, uintptr_t parent) {
  std::lock_guard<std::mutex> g(g_lock);
  h->id = g_next++;
  h->parent = parent;
  if (parent) {
    auto it = Table().find(parent);
    if (it != Table().end()) it->second->children.push_back(h->id);
  }
  Table()[h->id] = h;
  return reinterpret_cast<HINTERNET>(h->id);
}

// The shared reference returned keeps the object alive for the whole call, even if another thread
// closes the handle meanwhile. An unknown handle and one of another type both give null; callers
// report both as ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> Get(HINTERNET handle, Type type) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
  if (it == Table().end() || it->second->type != type) return nullptr;
  return std::static_pointer_cast<T>(it->second);
}

// For the option calls, which accept several handle types and check h->type themselves before
// casting.
std::shared_ptr<Handle> GetAny(HINTERNET handle) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
  return it == Table().end() ? nullptr : it->second;
}

// Sets the thread's last error and yields FALSE, so that a check can fail in a single return
// statement; FailNull does the same for calls that return a handle.
BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}
HINTERNET FailNull(DWORD code) {
  SetLastError(code);
  return nullptr;
}

std::string Text(LPCSTR s) { return s ? std::string(s) : std::string(); }

// Translates curl's result into the error a WinINet caller expects. Codes not listed become
// ERROR_INTERNET_INTERNAL_ERROR, and success is 0, so callers test for CURLE_OK first.
DWORD ErrorOf(CURLcode c) {
  switch (c) {
    case CURLE_OK: return 0;
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION: return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    // These mean that the server was reached but its answer could not be understood.
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_BAD_CONTENT_ENCODING: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    // The connection ended before the announced length of the body had arrived.
    case CURLE_PARTIAL_FILE: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_OUT_OF_MEMORY: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

// Judges the text of the name, with no look-up. Both spellings of the IPv6 address are accepted,
// with and without brackets.
bool IsLoopback(const std::string& host) {
  return SameName(host, "localhost") || host.rfind("127.", 0) == 0 || host == "::1" || host == "[::1]";
}

// ---- Header lists ------------------------------------------------------------------------------

std::string Trim(std::string_view s) {
  // Plain loops: the set searches cost more than the few blanks a header has.
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  // Text of blanks alone ends here. The loop below also strips the line end, since OnHeader passes
  // lines that still carry it: " text/html\r\n" becomes "text/html".
  if (a == b) return std::string();
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return std::string(s.substr(a, b - a));
}

// Applies "Name: value" lines (CRLF or LF separated) to the request's list.
bool AddHeaders(Request& r, std::string_view text, DWORD modifiers) {
  // Lines take effect one by one. When a later line fails, the ones before it stay applied.
  bool any = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // The last line needs no line end: without one, the rest of the text is taken.
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return Fail(ERROR_HTTP_INVALID_HEADER);
    // Split at the first colon, so a value may contain more of them: "Referer: a:b" has the value
    // "a:b".
    Header h{Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))};
    // Catches a name made of blanks only, as in " : x", which the colon test lets through.
    if (h.name.empty()) return Fail(ERROR_HTTP_INVALID_HEADER);
    // Only the modifiers that merge with a header of the same name look for one: a plain add
    // (what a client adding its own headers sends) just adds.
    auto find = [&] {
      return std::find_if(r.headers.begin(), r.headers.end(),
                          [&](const Header& x) { return strcasecmp(x.name.c_str(), h.name.c_str()) == 0; });
    };
    // The modifiers are tried in a fixed order and the first that matches decides. With REPLACE an
    // empty value deletes: "Accept:" removes the first Accept header. If there is none to replace,
    // ADD is needed as well, or the line fails.
    if (modifiers & HTTP_ADDREQ_FLAG_REPLACE) {
      auto it = find();
      if (it != r.headers.end()) {
        if (h.value.empty()) r.headers.erase(it);
        else it->value = std::move(h.value);
      } else if (modifiers & HTTP_ADDREQ_FLAG_ADD) {
        if (!h.value.empty()) r.headers.push_back(std::move(h));
      } else {
        return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
      }
    } else if (modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW) {
      // Stops the whole call: the lines after this one are not looked at.
      if (find() != r.headers.end()) return Fail(ERROR_HTTP_HEADER_ALREADY_EXISTS);
      r.headers.push_back(std::move(h));
    } else if (modifiers & (HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA | HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON)) {
      // Merges into the first header of that name: "a" and "b" become "a, b", or "a; b" with the
      // semicolon flag, which wins if both are set.
      auto it = find();
      if (it != r.headers.end()) {
        it->value += (modifiers & HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON) ? "; " : ", ";
        it->value += h.value;
      } else {
        r.headers.push_back(std::move(h));
      }
    } else {
      // No look-up is made, so a second header of the same name is kept beside the first.
      r.headers.push_back(std::move(h));
    }
    any = true;
  }
  // An empty text succeeds, but a text holding nothing except line ends contained no header and
  // fails.
  return any || text.empty() ? TRUE : Fail(ERROR_INVALID_PARAMETER);
}

// ---- Transfer ----------------------------------------------------------------------------------

size_t OnHeader(char* data, size_t size, size_t n, void* self) {
  // curl delivers one header line per call, line end included and without a terminator. Each path
  // returns the full size, because any other count makes curl abort the transfer.
  Request& r = *static_cast<Request*>(self);
  std::string_view line(data, size * n);
  r.lastActivity = Clock::now();
  // A status line opens a new block and throws away what was gathered, so the lines of an interim
  // answer such as 100 do not mix with those of the final one.
  if (line.rfind("HTTP/", 0) == 0) {
    r.blockRaw.assign(line);
    r.blockHeaders.clear();
    r.blockStatus = 0;
    size_t sp = line.find(' ');
    if (sp != std::string_view::npos) {
      // In "HTTP/1.1 404 Not Found" this takes the three characters after the first blank, "404".
      // Text without digits leaves blockStatus at 0.
      std::string_view code = line.substr(sp + 1, 3);
      while (!code.empty() && code.front() == ' ') code.remove_prefix(1);  // as atoi skipped them
      std::from_chars(code.data(), code.data() + code.size(), r.blockStatus);
    }
    return size * n;
  }
  r.blockRaw.append(line);
  // The empty line closes a block. With a status below 200 the real answer is still to come, so
  // nothing is handed over yet.
  if (line == "\r\n" || line == "\n") {
    if (r.blockStatus >= 200) {
      // The final block's lines are handed over, not copied: what follows it (trailers) is
      // read by nobody.
      r.rawHeaders = std::move(r.blockRaw);
      // A string that was moved from has an unspecified content; clearing it makes it definitely
      // empty for the lines that may follow.
      r.blockRaw.clear();
      r.status = r.blockStatus;
      r.responseHeaders = std::move(r.blockHeaders);
      r.blockHeaders.clear();
      size_t eol = r.rawHeaders.find("\r\n");
      if (eol == std::string::npos) eol = r.rawHeaders.find('\n');
      r.statusLine = r.rawHeaders.substr(0, eol);
      // For "HTTP/1.1 404 Not Found" sp1 is 8 and sp2 is 12, which gives the version "HTTP/1.1"
      // and the text "Not Found". An answer without a reason phrase gets an empty text.
      size_t sp1 = r.statusLine.find(' ');
      r.httpVersion = r.statusLine.substr(0, sp1);
      size_t sp2 = sp1 == std::string::npos ? std::string::npos : r.statusLine.find(' ', sp1 + 1);
      r.statusText = sp2 == std::string::npos ? std::string() : r.statusLine.substr(sp2 + 1);
      r.headersFinal = true;
    }
    return size * n;
  }
  // A line without a colon stays in the raw text but makes no entry in the list.
  size_t colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0)
    r.blockHeaders.push_back(Header{std::string(line.substr(0, colon)), Trim(line.substr(colon + 1))});
  return size * n;
}

size_t OnBody(char* data, size_t size, size_t n, void* self) {
  Request& r = *static_cast<Request*>(self);
  const size_t len = size * n;
  // Tested before the block is taken. Pausing refuses the whole block, so no byte is lost or
  // stored twice.
  if (r.Available() >= std::max(kMaxBuffered, r.readerWants)) {
    r.paused = true;
    return CURL_WRITEFUNC_PAUSE;  // curl hands the same bytes again once resumed
  }
  // Cuts off the bytes already read, or the buffer would grow by the whole download. Waiting until
  // half has been read keeps the moving cheap: of 1000 bytes with 400 read nothing moves, with 500
  // read the other 500 go to the front.
  if (r.bodyPos > 0 && r.bodyPos >= r.body.size() / 2) {
    r.body.erase(0, r.bodyPos);
    r.bodyPos = 0;
  }
  r.body.append(data, len);
  r.lastActivity = Clock::now();
  if (!r.headersFinal) {  // a body with no header block seen as final (HTTP/0.9-like): take what there is
    r.headersFinal = true;
    r.status = r.blockStatus;
    r.rawHeaders = r.blockRaw;
    r.responseHeaders = r.blockHeaders;
  }
  // Any other count would tell curl that writing failed and end the transfer.
  return len;
}

// curl calls this once the connection is ready, new or reused, and just before it sends the
// request. From here on Drive measures the receive time-out.
int OnConnected(void* self, char*, char*, int, int) {
  Request& r = *static_cast<Request*>(self);
  r.connected = true;
  r.lastActivity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

// Runs the transfer until ready() holds, the transfer ends, or it fails. FALSE with the error
// set only when it failed before ready() held.
template <class Ready>
BOOL Drive(Request& r, Ready ready) {
  // Clears the flag on whichever way Drive is left. The order matters: here `driving` is set and
  // then `closed` is read, while the closing thread sets `closed` and then reads `driving`. One of
  // the two therefore sees the other, and a close is not missed.
  struct Driving {
    std::atomic<bool>& flag;
    explicit Driving(std::atomic<bool>& f) : flag(f) { flag = true; }
    ~Driving() { flag = false; }
  } driving(r.driving);
  while (!ready()) {
    // Nothing more will arrive; the caller makes do with what is buffered.
    if (r.done) break;
    if (r.closed.load()) {
      r.failure = ERROR_INTERNET_OPERATION_CANCELLED;
      r.done = true;
      break;
    }
    // Resumed only now that the reader really lacks bytes. curl may deliver the held block from
    // inside curl_easy_pause, so ready() is asked again, and OnBody may already have paused once
    // more.
    if (r.paused) {
      r.paused = false;
      curl_easy_pause(r.easy, CURLPAUSE_CONT);
      if (ready()) break;
    }
    int running = 0;
    // Does whatever can be done without waiting. OnHeader, OnBody and OnConnected run inside this
    // call, on the caller's thread.
    CURLMcode mc = curl_multi_perform(r.multi, &running);
    if (mc != CURLM_OK) {
      r.failure = ERROR_INTERNET_INTERNAL_ERROR;
      r.done = true;
      break;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(r.multi, &left)) {
      // The result is copied out at once, as curl's message does not outlast the removal of the
      // handle.
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == r.easy) {
        r.done = true;
        r.result = msg->data.result;
      }
    }
    if (r.done || ready()) break;
    // A paused transfer has nothing to wait for on its socket. Going round again resumes it, since
    // ready() did not hold.
    if (r.paused) continue;
    // The longest single wait; after it the loop looks at `closed` and the idle time again even if
    // nothing happened.
    int waitMs = 1000;
    if (r.connected && r.timeouts.receive != 0 && r.timeouts.receive != kInfinite) {
      // Measures silence, not the length of the transfer: a slow body that keeps arriving does not
      // time out. With a limit of 30000 and 29600 ms of silence, the next wait is cut to 400 ms.
      auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - r.lastActivity).count();
      if (idle >= static_cast<long long>(r.timeouts.receive)) {
        r.failure = ERROR_INTERNET_TIMEOUT;
        r.done = true;
        break;
      }
      waitMs = static_cast<int>(std::min<long long>(waitMs, r.timeouts.receive - idle));
    } else if (!r.connected) {
      waitMs = 100;  // until the connection is up, curl's own connect time-out governs
    }
    curl_multi_poll(r.multi, nullptr, 0, std::max(waitMs, 1), nullptr);
  }
  if (r.failure && r.channel) {
    // Our own verdict (time-out, cancel): leave the transfer now, which drops its connection.
    r.FreeTransfer();
  }
  // Success goes before failure: bytes that already satisfy the caller are delivered, and
  // r.failure remains set for a later call to report.
  if (ready()) return TRUE;
  if (r.failure) return Fail(r.failure);
  // Past this test the transfer ended normally without ready() holding, as at the end of a body,
  // and that returns TRUE. Callers must therefore look at what they got and not rely on TRUE
  // alone.
  if (r.result != CURLE_OK) return Fail(ErrorOf(r.result));
  return TRUE;
}

// 0 and kInfinite become 0, with which curl applies its own default connect time-out. Large values
// are capped at INT_MAX so that they fit a long of 32 bits.
long CurlMs(DWORD ms) { return ms == 0 || ms == kInfinite ? 0L : static_cast<long>(std::min<DWORD>(ms, INT_MAX)); }

// Picks the proxy for this request's scheme and host. It is worked out for each transfer, because
// a redirect may have changed both.
void SetProxy(Request& r) {
  const Session& s = *r.session;
  if (s.access == INTERNET_OPEN_TYPE_DIRECT || IsLoopback(r.host)) {
    curl_easy_setopt(r.easy, CURLOPT_PROXY, "");  // also ignores the environment's proxy
    return;
  }
  if (s.access != INTERNET_OPEN_TYPE_PROXY) return;  // preconfigured: the environment's settings
  // "host:port", "http=host:port https=host:port", separated by blanks or ';'.
  std::string chosen, generic;
  // An entry for the request's scheme goes before a bare one. From "http=a:80 b:81" an http
  // request takes a:80 and an https request b:81. Among entries of the same kind the last one
  // wins.
  const std::string want = r.secure ? "https=" : "http=";
  size_t pos = 0;
  while (pos < s.proxy.size()) {
    size_t end = s.proxy.find_first_of(" ;", pos);
    std::string item = s.proxy.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? s.proxy.size() : end + 1;
    if (item.empty()) continue;
    if (item.rfind(want, 0) == 0) chosen = item.substr(want.size());
    else if (item.find('=') == std::string::npos) generic = item;
  }
  if (chosen.empty()) chosen = generic;
  bool bypass = false;
  pos = 0;
  while (pos < s.bypass.size()) {
    size_t end = s.bypass.find_first_of(" ;,", pos);
    std::string item = s.bypass.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? s.bypass.size() : end + 1;
    if (item.empty()) continue;
    // "<local>" stands for host names without a dot.
    if (SameName(item, "<local>")) {
      if (r.host.find('.') == std::string::npos) bypass = true;
    } else if (item[0] == '*') {
      // Compares the end of the host with what follows the star: "*.corp" matches "web.corp" but
      // not "corp", and "*" alone matches every host.
      std::string tail = item.substr(1);
      if (r.host.size() >= tail.size() && strcasecmp(r.host.c_str() + r.host.size() - tail.size(), tail.c_str()) == 0)
        bypass = true;
    } else if (SameName(r.host, item.c_str())) {
      bypass = true;
    }
  }
  // An empty string switches proxies off, where leaving the option unset would let curl read the
  // environment. That covers a bypassed host and a list with no entry for this scheme.
  curl_easy_setopt(r.easy, CURLOPT_PROXY, bypass ? "" : chosen.c_str());
}

// Starts one transfer of the request as it stands (verb, address, headers, body) on a channel
// of its server.
BOOL StartTransfer(Request& r) {
  // Has to come before the resets below: FreeTransfer decides from done, failure and result
  // whether the old channel may be reused. Releasing it first also lets AcquireChannel hand the
  // same channel back for the same server.
  r.FreeTransfer();
  r.sent = true;
  r.done = r.paused = r.connected = r.headersFinal = false;
  r.result = CURLE_OK;
  r.failure = 0;
  r.blockRaw.clear();
  r.blockRaw.reserve(512);  // an answer's header block, in one piece from its first line
  r.blockHeaders.clear();
  r.rawHeaders.clear();
  r.statusLine.clear();
  r.statusText.clear();
  r.httpVersion.clear();
  r.responseHeaders.clear();
  r.blockHeaders.reserve(16);  // an answer's header lines go in without the list moving them
  r.status = r.blockStatus = 0;
  r.body.clear();
  r.bodyPos = 0;

  std::unique_ptr<Channel> channel = AcquireChannel(r.Origin());
  if (!channel) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  // Every request gets a fresh easy handle: libcurl 7.88 keeps a pointer to the previous
  // transfer's last header in a reused handle, and a folded first header line of the next answer
  // reads it after it was freed. The connections stay in the channel's multi handle, which is
  // what keeps them alive; the DNS and TLS caches are in the shared pool.
  if (CURL* fresh = curl_easy_init()) {
    // The old handle can be freed directly, as ReleaseChannel took it out of the multi handle
    // before pooling it.
    curl_easy_cleanup(channel->easy);
    channel->easy = fresh;
  } else {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  {
    // From here on Abort can find the multi handle, so the pointers are published under the lock
    // it takes.
    std::lock_guard<std::mutex> g(r.multiLock);
    r.channel = std::move(channel);
    r.easy = r.channel->easy;
    r.multi = r.channel->multi;
  }
  CURL* e = r.easy;
  std::string url = r.Url();
  // curl copies string options, so the local url may go at the end of this function. The header
  // list and the body below are not copied and live in the request.
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_SHARE, ThePool().share);
  // Keeps curl from using signals, which would disturb a process with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Restricts curl to the two schemes. Its own following of redirects is off by default and stays
  // off, so a 3xx answer reaches Send.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &r);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &OnConnected);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, &r);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, CurlMs(r.timeouts.connect));
  // Any version text other than "HTTP/1.0" is sent as 1.1.
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION,
                   SameName(r.version, "HTTP/1.0") ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  // curl's checks are on by default, and each flag switches off one of them. The name check can be
  // waived when the request is opened or by option, the issuer check by option alone.
  if (r.secure) {
    if ((r.flags & INTERNET_FLAG_IGNORE_CERT_CN_INVALID) || (r.securityFlags & SECURITY_FLAG_IGNORE_CERT_CN_INVALID))
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
    if (r.securityFlags & SECURITY_FLAG_IGNORE_UNKNOWN_CA) curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
  }
  // Without a user name nothing is passed. Redirect empties both fields when the target is another
  // server, which is how the credentials are kept from it.
  if (!r.user.empty() && !(r.flags & INTERNET_FLAG_NO_AUTH)) {
    curl_easy_setopt(e, CURLOPT_USERNAME, r.user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, r.password.c_str());
  }
  if (!r.session->agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, r.session->agent.c_str());
  SetProxy(r);

  // Exactly the caller's headers, in the caller's order. curl's own Accept, Expect and form
  // Content-Type are switched off; Host and Content-Length stay as HTTP needs them.
  bool hasType = false, hasAccept = false, hasExpect = false;
  std::string line;  // one buffer for every line: curl copies each
  line.reserve(256);
  for (const Header& h : r.headers) {
    line.assign(h.name);
    line += ": ";
    line += h.value;
    // The request owns the growing list until FreeTransfer, as curl goes on reading it during the
    // transfer.
    r.slist = curl_slist_append(r.slist, line.c_str());
    // By length first: most names are none of the three.
    hasType |= h.name.size() == 12 && SameName(h.name, "Content-Type");
    hasAccept |= h.name.size() == 6 && SameName(h.name, "Accept");
    hasExpect |= h.name.size() == 6 && SameName(h.name, "Expect");
  }
  if (!(r.flags & INTERNET_FLAG_NO_COOKIES)) {
    // The cookie look-up gets the path without query or fragment: "/a?b=1" is asked for as "/a".
    // It runs for each transfer, so after a redirect the cookies are those of the new host.
    size_t q = r.object.find_first_of("?#");
    std::string cookies = CookieHeaderFor(r.host, std::string_view(r.object).substr(0, q));
    if (!cookies.empty()) r.slist = curl_slist_append(r.slist, ("Cookie: " + cookies).c_str());
  }
  // A name with nothing after the colon is curl's notation for leaving out a header it would add
  // by itself.
  if (!hasAccept) r.slist = curl_slist_append(r.slist, "Accept:");
  if (!hasExpect) r.slist = curl_slist_append(r.slist, "Expect:");
  if (!hasType) r.slist = curl_slist_append(r.slist, "Content-Type:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.slist);

  if (SameName(r.verb, "GET") && !r.hasBody) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (SameName(r.verb, "HEAD")) {
    // Tells curl not to expect a body, whatever length the answer announces; otherwise it would
    // wait for bytes that never come.
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    if (SameName(r.verb, "POST") || r.hasBody) {
      // With the size given, the body may contain zero bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.sentBody.size()));
      // curl keeps this pointer and does not copy, so sentBody must stay unchanged until the
      // transfer is freed.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.sentBody.data());
    }
    // Replaces just the word in the request line: a PUT with a body travels as curl's POST, a
    // DELETE without one as its GET.
    if (!SameName(r.verb, "POST")) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.verb.c_str());
  }

  // Nothing is sent yet: the first curl_multi_perform in Drive starts the work. The flag tells
  // ReleaseChannel and the channel's destructor that the handle must be taken out again.
  r.channel->attached = curl_multi_add_handle(r.multi, e) == CURLM_OK;
  if (!r.channel->attached) return Fail(ERROR_INTERNET_INTERNAL_ERROR);
  r.lastActivity = Clock::now();
  return TRUE;
}

// Hops followed in one send: ten redirects are taken, and an eleventh redirect answer fails the
// call.
constexpr int kMaxRedirects = 10;

// Other 3xx codes such as 304, and a redirect without a Location, are no hop: the caller receives
// them as the answer.
bool IsRedirect(const Request& r) {
  if (r.flags & INTERNET_FLAG_NO_AUTO_REDIRECT) return false;
  if (r.status != 301 && r.status != 302 && r.status != 303 && r.status != 307 && r.status != 308) return false;
  return std::any_of(r.responseHeaders.begin(), r.responseHeaders.end(),
                     [](const Header& h) { return SameName(h.name, "Location") && !h.value.empty(); });
}

// Points the request at the redirect's target, or fails when the hop is not allowed.
BOOL Redirect(Request& r) {
  // The first Location header counts. The rules of the hop are in FollowRedirect, which works on a
  // copy; the request is changed only after it has succeeded.
  std::string location;
  for (const Header& h : r.responseHeaders)
    if (SameName(h.name, "Location")) {
      location = h.value;
      break;
    }
  RedirectHop hop;
  hop.verb = r.verb;
  hop.host = r.host;
  hop.port = r.port;
  hop.secure = r.secure;
  hop.hasBody = r.hasBody;
  for (const Header& h : r.headers) hop.headers.emplace_back(h.name, h.value);
  if (DWORD error = FollowRedirect(r.Url(), r.status, location, &hop)) return Fail(error);
  r.verb = hop.verb;
  r.host = hop.host;
  r.port = hop.port;
  r.object = hop.object;
  // The flag is only ever set here, since a hop from https to http was refused above.
  if (hop.secure) r.flags |= INTERNET_FLAG_SECURE;
  r.secure = hop.secure;
  if (!hop.hasBody) {
    // On a hop that became a GET, StartTransfer must find neither a body nor hasBody, or it would
    // send a POST form again.
    r.sentBody.clear();
    r.hasBody = false;
  }
  // Covers the credentials that StartTransfer gives to curl; headers that carry credentials were
  // already removed from hop.
  if (hop.otherServer) {
    r.user.clear();
    r.password.clear();
  }
  r.headers.clear();
  for (auto& h : hop.headers) r.headers.push_back(Header{h.first, h.second});
  return TRUE;
}

}  // namespace

namespace wininet {

// Works out one hop without touching the network. `hop` comes in describing the request as sent
// and leaves describing the next one. Returns 0 or the error, and on an error `hop` is as it was,
// because each check precedes the first change.
DWORD FollowRedirect(const std::string& from, int status, std::string_view location, RedirectHop* hop) {
  CURLU* u = curl_url();
  if (!u) return ERROR_NOT_ENOUGH_MEMORY;
  std::string target(location);
  // Setting a second address on the same handle resolves it against the first, so a relative
  // target works: "c" from "/a/b" gives "/a/c". Unknown schemes are let through the parser here
  // and refused below.
  bool parsed = curl_url_set(u, CURLUPART_URL, from.c_str(), 0) == CURLUE_OK &&
                curl_url_set(u, CURLUPART_URL, target.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
  // A part that is absent, or an address that did not parse, comes back as an empty string.
  auto part = [&](CURLUPart which, unsigned flags) {
    char* text = nullptr;
    std::string out;
    if (parsed && curl_url_get(u, which, &text, flags) == CURLUE_OK && text) out = text;
    curl_free(text);
    return out;
  };
  std::string scheme = part(CURLUPART_SCHEME, 0);
  // With this flag the port is filled in from the scheme when the address names none, so it can be
  // compared with hop->port.
  std::string host = part(CURLUPART_HOST, 0), port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  std::string path = part(CURLUPART_PATH, 0), query = part(CURLUPART_QUERY, 0);
  curl_url_cleanup(u);
  if (!parsed || host.empty() || (scheme != "http" && scheme != "https")) return ERROR_HTTP_REDIRECT_FAILED;
  const bool secure = scheme == "https";
  if (hop->secure && !secure) return ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR;
  // Hosts are stored without brackets here; Request::Url puts them back.
  if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
  const INTERNET_PORT newPort = static_cast<INTERNET_PORT>(atoi(port.c_str()));
  // Scheme, port and host all have to agree. The same host reached over https instead of http
  // therefore counts as another server.
  const bool sameServer = secure == hop->secure && newPort == hop->port && SameName(host, hop->host.c_str());

  auto remove = [&](std::initializer_list<const char*> names) {
    auto& list = hop->headers;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::pair<std::string, std::string>& h) {
                                for (const char* n : names)
                                  if (SameName(h.first, n)) return true;
                                return false;
                              }),
               list.end());
  };
  // 303 turns anything but HEAD into a GET, while 301 and 302 do so for POST alone. A PUT answered
  // with 301 stays a PUT with its body, and 307 and 308 never change the verb.
  const bool toGet = (status == 303 && !SameName(hop->verb, "HEAD")) ||
                     ((status == 301 || status == 302) && SameName(hop->verb, "POST"));
  if (toGet) {
    hop->verb = "GET";
    hop->hasBody = false;
    // These describe a body that is no longer sent.
    remove({"Content-Length", "Content-Type", "Content-Encoding", "Content-Language", "Content-Location"});
  } else if (hop->hasBody && !sameServer) {
    return ERROR_HTTP_REDIRECT_NEEDS_CONFIRMATION;  // the body stays with the server it was meant for
  }
  hop->otherServer = !sameServer;
  // Removes what the caller put in by hand; cookies from the store are chosen anew for the new
  // host in StartTransfer.
  if (!sameServer) remove({"Authorization", "Cookie"});
  hop->host = host;
  hop->port = newPort;
  hop->secure = secure;
  // An address without a path asks for "/". The fragment is not carried over, as it means nothing
  // to a server.
  hop->object = (path.empty() ? std::string("/") : path) + (query.empty() ? std::string() : "?" + query);
  return 0;
}

}  // namespace wininet

namespace {

// Returns when the final headers are in, with the body possibly still on its way; the reading
// calls drive the rest. TRUE means that an answer came, whatever its status: a 404 is a success
// here.
BOOL Send(Request& r, const void* optional, DWORD optionalLength) {
  // Copied, so the caller's buffer need not outlive the call and a redirect can send the body
  // again.
  r.sentBody.assign(optionalLength ? static_cast<const char*>(optional) : "", optionalLength);
  r.hasBody = optional != nullptr || optionalLength > 0;
  for (r.redirects = 0;; ++r.redirects) {
    if (!StartTransfer(r)) return FALSE;
    BOOL ok = Drive(r, [&] { return r.headersFinal; });
    if (!ok) return FALSE;
    // Drive also returns TRUE for a transfer that ended normally, so a missing answer has to be
    // caught here.
    if (!r.headersFinal) {
      // The transfer ended without an answer we can show.
      if (r.failure) return Fail(r.failure);
      return Fail(r.result != CURLE_OK ? ErrorOf(r.result) : ERROR_HTTP_INVALID_SERVER_RESPONSE);
    }
    // The redirect answer's own body is not read; the next StartTransfer gives up what is left of
    // it.
    if (!IsRedirect(r)) return TRUE;
    if (r.redirects == kMaxRedirects) return Fail(ERROR_HTTP_REDIRECT_FAILED);
    if (!Redirect(r)) return FALSE;
  }
}

// The request is not in the handle table yet, so no other thread can reach it while the caller
// fills it in. Holding the session keeps agent and proxy available after that handle is closed.
std::shared_ptr<Request> NewRequest(const std::shared_ptr<Session>& s, const Timeouts& t) {
  auto r = std::make_shared<Request>();
  r->session = s;
  r->timeouts = t;
  r->headers.reserve(8);  // a client's few headers go in without the list moving them
  return r;
}

// Makes sure of a leading slash before escaping: null and "" become "/", "a.htm" becomes "/a.htm".
std::string ObjectName(LPCSTR object) {
  const std::string_view o = object ? std::string_view(object) : std::string_view();
  if (o.empty() || (o[0] != '/' && o.rfind("http", 0) != 0)) return EscapeUnsafe("/" + std::string(o), false, false);
  return EscapeUnsafe(o, false, false);
}

// ---- Header queries ----------------------------------------------------------------------------

const char* HeaderNameOf(DWORD level) {
  // Null means that the level has no header of its own; HttpQueryInfoA, which answers status,
  // version and raw headers before it gets here, then reports an invalid query.
  switch (level) {
    case HTTP_QUERY_MIME_VERSION: return "MIME-Version";
    case HTTP_QUERY_CONTENT_TYPE: return "Content-Type";
    case HTTP_QUERY_CONTENT_TRANSFER_ENCODING: return "Content-Transfer-Encoding";
    case HTTP_QUERY_CONTENT_ID: return "Content-ID";
    case HTTP_QUERY_CONTENT_DESCRIPTION: return "Content-Description";
    case HTTP_QUERY_CONTENT_LENGTH: return "Content-Length";
    case HTTP_QUERY_CONTENT_LANGUAGE: return "Content-Language";
    case HTTP_QUERY_ALLOW: return "Allow";
    case HTTP_QUERY_PUBLIC: return "Public";
    case HTTP_QUERY_DATE: return "Date";
    case HTTP_QUERY_EXPIRES: return "Expires";
    case HTTP_QUERY_LAST_MODIFIED: return "Last-Modified";
    case HTTP_QUERY_MESSAGE_ID: return "Message-ID";
    case HTTP_QUERY_URI: return "URI";
    case HTTP_QUERY_DERIVED_FROM: return "Derived-From";
    case HTTP_QUERY_COST: return "Cost";
    case HTTP_QUERY_LINK: return "Link";
    case HTTP_QUERY_PRAGMA: return "Pragma";
    case HTTP_QUERY_CONNECTION: return "Connection";
    case HTTP_QUERY_ACCEPT: return "Accept";
    case HTTP_QUERY_ACCEPT_CHARSET: return "Accept-Charset";
    case HTTP_QUERY_ACCEPT_ENCODING: return "Accept-Encoding";
    case HTTP_QUERY_ACCEPT_LANGUAGE: return "Accept-Language";
    case HTTP_QUERY_AUTHORIZATION: return "Authorization";
    case HTTP_QUERY_CONTENT_ENCODING: return "Content-Encoding";
    case HTTP_QUERY_FORWARDED: return "Forwarded";
    case HTTP_QUERY_FROM: return "From";
    case HTTP_QUERY_IF_MODIFIED_SINCE: return "If-Modified-Since";
    case HTTP_QUERY_LOCATION: return "Location";
    case HTTP_QUERY_ORIG_URI: return "Orig-URI";
    case HTTP_QUERY_REFERER: return "Referer";
    case HTTP_QUERY_RETRY_AFTER: return "Retry-After";
    case HTTP_QUERY_SERVER: return "Server";
    case HTTP_QUERY_TITLE: return "Title";
    case HTTP_QUERY_USER_AGENT: return "User-Agent";
    case HTTP_QUERY_WWW_AUTHENTICATE: return "WWW-Authenticate";
    case HTTP_QUERY_PROXY_AUTHENTICATE: return "Proxy-Authenticate";
    case HTTP_QUERY_ACCEPT_RANGES: return "Accept-Ranges";
    case HTTP_QUERY_SET_COOKIE: return "Set-Cookie";
    case HTTP_QUERY_COOKIE: return "Cookie";
    case HTTP_QUERY_REFRESH: return "Refresh";
    case HTTP_QUERY_CONTENT_DISPOSITION: return "Content-Disposition";
    case HTTP_QUERY_AGE: return "Age";
    case HTTP_QUERY_CACHE_CONTROL: return "Cache-Control";
    case HTTP_QUERY_CONTENT_BASE: return "Content-Base";
    case HTTP_QUERY_CONTENT_LOCATION: return "Content-Location";
    case HTTP_QUERY_CONTENT_MD5: return "Content-MD5";
    case HTTP_QUERY_CONTENT_RANGE: return "Content-Range";
    case HTTP_QUERY_ETAG: return "ETag";
    case HTTP_QUERY_HOST: return "Host";
    case HTTP_QUERY_IF_MATCH: return "If-Match";
    case HTTP_QUERY_IF_NONE_MATCH: return "If-None-Match";
    case HTTP_QUERY_IF_RANGE: return "If-Range";
    case HTTP_QUERY_IF_UNMODIFIED_SINCE: return "If-Unmodified-Since";
    case HTTP_QUERY_MAX_FORWARDS: return "Max-Forwards";
    case HTTP_QUERY_PROXY_AUTHORIZATION: return "Proxy-Authorization";
    case HTTP_QUERY_RANGE: return "Range";
    case HTTP_QUERY_TRANSFER_ENCODING: return "Transfer-Encoding";
    case HTTP_QUERY_UPGRADE: return "Upgrade";
    case HTTP_QUERY_VARY: return "Vary";
    case HTTP_QUERY_VIA: return "Via";
    case HTTP_QUERY_WARNING: return "Warning";
    case HTTP_QUERY_EXPECT: return "Expect";
    default: return nullptr;
  }
}

// Copies text out as HttpQueryInfo does: the length without the terminator on success, the
// size with it (bytes) when the buffer is too small.
BOOL PutText(const std::string& text, LPVOID buffer, LPDWORD length) {
  // The terminator needs a byte too, hence <=. For "close" a buffer of 5 fails and the length
  // becomes 6; with 6 the call succeeds and reports 5. A null buffer is the way to ask for the
  // size.
  if (buffer == nullptr || *length <= text.size()) {
    *length = static_cast<DWORD>(text.size() + 1);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  memcpy(buffer, text.data(), text.size());
  static_cast<char*>(buffer)[text.size()] = 0;
  *length = static_cast<DWORD>(text.size());
  return TRUE;
}

// For lists with zero bytes inside, which already end in their terminators, so an exact fit is
// enough. The caller has always added at least two of them, so the subtraction below cannot wrap.
BOOL PutBytes(const std::string& bytes, LPVOID buffer, LPDWORD length) {
  if (buffer == nullptr || *length < bytes.size()) {
    *length = static_cast<DWORD>(bytes.size());
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  memcpy(buffer, bytes.data(), bytes.size());
  *length = static_cast<DWORD>(bytes.size() - 1);  // without the list's final terminator
  return TRUE;
}

// Delivers a header value as a number, a date or text. If both flags are set, the number wins.
BOOL PutValue(const std::string& value, DWORD modifiers, LPVOID buffer, LPDWORD length) {
  if (modifiers & HTTP_QUERY_FLAG_NUMBER) {
    if (buffer == nullptr || *length < sizeof(DWORD)) {
      *length = sizeof(DWORD);
      return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    // Digits only, within a DWORD: strtoul alone would take "-1" and cut 4294967297 to 1.
    const char* p = value.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not reset it on success, so an older ERANGE would
    // be mistaken for a new one.
    errno = 0;
    unsigned long long v = *p >= '0' && *p <= '9' ? strtoull(p, &end, 10) : 0;
    // `end` is still null when the value did not begin with a digit and no conversion was tried.
    if (end == nullptr || end == p || errno == ERANGE || v > 0xFFFFFFFFull) return Fail(ERROR_HTTP_INVALID_HEADER);
    DWORD d = static_cast<DWORD>(v);
    memcpy(buffer, &d, sizeof d);
    *length = sizeof(DWORD);
    return TRUE;
  }
  if (modifiers & HTTP_QUERY_FLAG_SYSTEMTIME) {
    if (buffer == nullptr || *length < sizeof(SYSTEMTIME)) {
      *length = sizeof(SYSTEMTIME);
      return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    // Understands the date forms used in HTTP and gives -1 for anything else.
    time_t t = curl_getdate(value.c_str(), nullptr);
    if (t == -1) return Fail(ERROR_HTTP_INVALID_HEADER);
    struct tm tm;
    // SYSTEMTIME is filled in UTC. The caller-supplied struct makes this usable from several
    // threads, unlike gmtime.
    gmtime_r(&t, &tm);
    SYSTEMTIME st{};
    // struct tm counts years from 1900 and months from 0: 124 becomes 2024 and month 0 becomes 1.
    // The milliseconds stay 0, as a header date has none.
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    memcpy(buffer, &st, sizeof st);
    *length = sizeof(SYSTEMTIME);
    return TRUE;
  }
  return PutText(value, buffer, length);
}

}  // namespace

// ---- Sessions and connections -------------------------------------------------------------------

HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR lpszProxyBypass,
                        DWORD dwFlags) {
  CurlInitOnce();
  if (dwFlags & INTERNET_FLAG_ASYNC) return FailNull(ERROR_NOT_SUPPORTED);  // no status callbacks here
  if (dwAccessType != INTERNET_OPEN_TYPE_PRECONFIG && dwAccessType != INTERNET_OPEN_TYPE_DIRECT &&
      dwAccessType != INTERNET_OPEN_TYPE_PROXY && dwAccessType != INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY)
    return FailNull(ERROR_INVALID_PARAMETER);
  // A named proxy has to be given here; afterwards SetProxy can rely on a non-empty list for this
  // access type.
  if (dwAccessType == INTERNET_OPEN_TYPE_PROXY && (lpszProxy == nullptr || *lpszProxy == 0))
    return FailNull(ERROR_INVALID_PARAMETER);
  auto s = std::make_shared<Session>();
  s->agent = Text(lpszAgent);
  s->access = dwAccessType == INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY ? INTERNET_OPEN_TYPE_PRECONFIG : dwAccessType;
  if (dwAccessType == INTERNET_OPEN_TYPE_PROXY) {
    s->proxy = Text(lpszProxy);
    s->bypass = Text(lpszProxyBypass);
  }
  s->flags = dwFlags;
  {
    std::lock_guard<std::mutex> g(Global().lock);
    // Copied under the lock, as InternetSetOptionA may be writing the defaults on another thread.
    s->timeouts = Global().timeouts;
  }
  // Parent 0 makes it a root: closing it closes whatever was opened from it.
  return Register(s, 0);
}

HINTERNET InternetConnectA(HINTERNET hInternet, LPCSTR lpszServerName, INTERNET_PORT nServerPort,
                           LPCSTR lpszUserName, LPCSTR lpszPassword, DWORD dwService, DWORD dwFlags,
                           DWORD_PTR dwContext) {
  auto s = Get<Session>(hInternet, Type::Session);
  if (!s) return FailNull(ERROR_INVALID_HANDLE);
  if (dwService != INTERNET_SERVICE_HTTP) return FailNull(ERROR_NOT_SUPPORTED);  // FTP and Gopher are not offered
  if (lpszServerName == nullptr || *lpszServerName == 0) return FailNull(ERROR_INVALID_PARAMETER);
  auto c = std::make_shared<Connection>();
  c->session = s;
  c->host = lpszServerName;
  // "[::1]" is stored as "::1", the form that Url and the host comparisons expect.
  if (c->host.size() > 2 && c->host.front() == '[' && c->host.back() == ']') c->host = c->host.substr(1, c->host.size() - 2);
  // May be 0; HttpOpenRequestA then chooses the default port, since only the request knows its
  // scheme.
  c->port = nServerPort;
  c->user = Text(lpszUserName);
  c->password = Text(lpszPassword);
  c->flags = dwFlags;
  c->context = dwContext;
  c->timeouts = s->timeouts;
  return Register(c, reinterpret_cast<uintptr_t>(hInternet));
}

BOOL InternetCloseHandle(HINTERNET hInternet) {
  // These references outlive the lock below. The destructors, which may close connections, so run
  // after g_lock is released and do not hold up other threads' calls.
  std::shared_ptr<Handle> alone;
  std::vector<std::shared_ptr<Handle>> closing;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto& table = Table();
    auto it = table.find(reinterpret_cast<uintptr_t>(hInternet));
    if (it == table.end()) return Fail(ERROR_INVALID_HANDLE);
    // Taken off the parent's list, or a long-lived session would gather the ids of every handle
    // ever closed.
    if (it->second->parent) {
      auto p = table.find(it->second->parent);
      if (p != table.end()) {
        auto& kids = p->second->children;
        kids.erase(std::remove(kids.begin(), kids.end(), it->second->id), kids.end());
      }
    }
    // The handle and everything derived from it; a handle without children (a request, most
    // often) needs no list of its own.
    if (it->second->children.empty()) {
      // `closed` must be set before Abort: a transfer that is woken first would find nothing wrong
      // and wait again.
      it->second->closed = true;
      it->second->Abort();
      alone = std::move(it->second);
      table.erase(it);
    } else {
      // A stack of ids in place of recursion, walking from a session through its connections to
      // their requests.
      std::vector<uintptr_t> todo{it->second->id};
      while (!todo.empty()) {
        uintptr_t id = todo.back();
        todo.pop_back();
        auto f = table.find(id);
        // An id whose handle is already gone is skipped.
        if (f == table.end()) continue;
        for (uintptr_t kid : f->second->children) todo.push_back(kid);
        f->second->closed = true;
        f->second->Abort();
        closing.push_back(f->second);
        table.erase(f);
      }
    }
  }
  // A transfer running on another thread holds its own reference and ends on its own.
  alone.reset();
  // Where these were the last references, the requests are destroyed here and give back or drop
  // their channels.
  closing.clear();
  return TRUE;
}

// ---- Requests ----------------------------------------------------------------------------------

HINTERNET HttpOpenRequestA(HINTERNET hConnect, LPCSTR lpszVerb, LPCSTR lpszObjectName, LPCSTR lpszVersion,
                           LPCSTR lpszReferrer, LPCSTR* lplpszAcceptTypes, DWORD dwFlags, DWORD_PTR dwContext) {
  auto c = Get<Connection>(hConnect, Type::Connect);
  if (!c) return FailNull(ERROR_INVALID_HANDLE);
  // Copies the connection's time-outs as they are now; later changes to the connection do not
  // reach this request.
  auto r = NewRequest(c->session, c->timeouts);
  r->host = c->host;
  r->secure = (dwFlags & INTERNET_FLAG_SECURE) != 0;
  // A connection opened with port 0 gets 443 for a secure request and 80 for any other.
  r->port = c->port != INTERNET_INVALID_PORT_NUMBER ? c->port
                                                    : (r->secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
  r->user = c->user;
  r->password = c->password;
  r->verb = lpszVerb && *lpszVerb ? lpszVerb : "GET";
  r->object = ObjectName(lpszObjectName);
  r->version = lpszVersion && *lpszVersion ? lpszVersion : "HTTP/1.1";
  r->flags = dwFlags | c->flags;
  r->context = dwContext;
  // Referrer and accepted types become headers, as WinINet sends them; callers here pass none.
  if (lpszReferrer && *lpszReferrer) r->headers.push_back(Header{"Referer", lpszReferrer});
  if (lplpszAcceptTypes) {
    std::string accept;
    // The array ends with a null pointer. {"text/html", "image/png"} becomes the single header
    // value "text/html, image/png".
    for (LPCSTR* t = lplpszAcceptTypes; *t; ++t) {
      if (!accept.empty()) accept += ", ";
      accept += *t;
    }
    if (!accept.empty()) r->headers.push_back(Header{"Accept", accept});
  }
  if (dwFlags & INTERNET_FLAG_PRAGMA_NOCACHE) r->headers.push_back(Header{"Pragma", "no-cache"});
  return Register(r, reinterpret_cast<uintptr_t>(hConnect));
}

BOOL HttpAddRequestHeadersA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength, DWORD dwModifiers) {
  auto r = Get<Request>(hRequest, Type::Request);
  if (!r) return Fail(ERROR_INVALID_HANDLE);
  if (lpszHeaders == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // A length of -1 means that the text ends with a zero byte.
  size_t len = dwHeadersLength == static_cast<DWORD>(-1) ? strlen(lpszHeaders) : dwHeadersLength;
  return AddHeaders(*r, std::string_view(lpszHeaders, len), dwModifiers);
}

BOOL HttpSendRequestA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                      DWORD dwOptionalLength) {
  auto r = Get<Request>(hRequest, Type::Request);
  if (!r) return Fail(ERROR_INVALID_HANDLE);
  if (lpszHeaders != nullptr) {
    size_t len = dwHeadersLength == static_cast<DWORD>(-1) ? strlen(lpszHeaders) : dwHeadersLength;
    // The headers become part of the request and go out again if it is sent again. Because of the
    // REPLACE flag, passing the same name each time overwrites the header instead of repeating it.
    if (len && !AddHeaders(*r, std::string_view(lpszHeaders, len), HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE))
      return FALSE;
  }
  // Checked before Send, which would otherwise copy from a null pointer.
  if (lpOptional == nullptr && dwOptionalLength > 0) return Fail(ERROR_INVALID_PARAMETER);
  return Send(*r, lpOptional, dwOptionalLength);
}

HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                           DWORD dwFlags, DWORD_PTR dwContext) {
  auto s = Get<Session>(hInternet, Type::Session);
  if (!s) return FailNull(ERROR_INVALID_HANDLE);
  if (lpszUrl == nullptr) return FailNull(ERROR_INVALID_PARAMETER);
  UrlParts parts;
  // Checked before a request exists, so a bad address leaves nothing to undo.
  if (!SplitUrl(lpszUrl, &parts)) return FailNull(ERROR_INTERNET_INVALID_URL);
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
    return FailNull(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  auto r = NewRequest(s, s->timeouts);
  r->host = std::string(parts.host);
  if (r->host.size() > 2 && r->host.front() == '[') r->host = r->host.substr(1, r->host.size() - 2);
  r->secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  r->port = parts.port;
  r->user = Unescape(parts.user);
  r->password = Unescape(parts.password);
  // The fragment is cut off, as it is not for the server: path "/a" with extra "?x#top" gives
  // "/a?x".
  std::string object = std::string(parts.path) + std::string(parts.extra.substr(0, parts.extra.find('#')));
  r->object = ObjectName(object.c_str());
  r->flags = dwFlags | (r->secure ? INTERNET_FLAG_SECURE : 0);
  r->context = dwContext;
  if (dwFlags & INTERNET_FLAG_PRAGMA_NOCACHE) r->headers.push_back(Header{"Pragma", "no-cache"});
  if (lpszHeaders != nullptr) {
    size_t len = dwHeadersLength == static_cast<DWORD>(-1) ? strlen(lpszHeaders) : dwHeadersLength;
    // Nothing is registered yet, so the request goes with its last reference; AddHeaders has set
    // the error.
    if (len && !AddHeaders(*r, std::string_view(lpszHeaders, len), HTTP_ADDREQ_FLAG_ADD)) return nullptr;
  }
  // Registered before sending, directly under the session: closing the session on another thread
  // then cancels a send that is waiting.
  HINTERNET h = Register(r, reinterpret_cast<uintptr_t>(hInternet));
  if (!Send(*r, nullptr, 0)) {
    // Saved first, as closing the handle may change the last error that the caller is to see.
    DWORD e = GetLastError();
    InternetCloseHandle(h);
    return FailNull(e);
  }
  return h;
}

BOOL InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead, LPDWORD lpdwNumberOfBytesRead) {
  if (lpdwNumberOfBytesRead == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *lpdwNumberOfBytesRead = 0;
  auto r = Get<Request>(hFile, Type::Request);
  if (!r) return Fail(ERROR_INVALID_HANDLE);
  // Before the first send there is no transfer to drive, and no multi handle.
  if (!r->sent) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  if (lpBuffer == nullptr && dwNumberOfBytesToRead > 0) return Fail(ERROR_INVALID_PARAMETER);
  // Has to be set before Drive, which lets OnBody buffer this many bytes even above kMaxBuffered.
  r->readerWants = dwNumberOfBytesToRead;
  // Waits for a full buffer, so a short count means the body's end or a failure. With 5000 bytes
  // left, reads of 4096 give 4096, then 904, then 0.
  BOOL ok = Drive(*r, [&] { return r->Available() >= dwNumberOfBytesToRead; });
  size_t n = std::min<size_t>(dwNumberOfBytesToRead, r->Available());
  if (n > 0) {
    memcpy(lpBuffer, r->body.data() + r->bodyPos, n);
    // Only the position moves; OnBody reclaims the space when more data comes.
    r->bodyPos += n;
    *lpdwNumberOfBytesRead = static_cast<DWORD>(n);
    return TRUE;  // a failure after these bytes shows on the next read
  }
  if (!ok) return FALSE;
  // Drive has reported a failure itself unless ready() held. With n at 0 that leaves the read of
  // zero bytes, which is answered with the pending error here.
  if (r->failure) return Fail(r->failure);
  if (r->done && r->result != CURLE_OK) return Fail(ErrorOf(r->result));
  // TRUE with 0 bytes is how the caller learns that the body has ended.
  return TRUE;
}

BOOL InternetQueryDataAvailable(HINTERNET hFile, LPDWORD lpdwNumberOfBytesAvailable, DWORD, DWORD_PTR) {
  if (lpdwNumberOfBytesAvailable == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  auto r = Get<Request>(hFile, Type::Request);
  if (!r) return Fail(ERROR_INVALID_HANDLE);
  if (!r->sent) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  r->readerWants = 1;
  // Waits for the first byte only. The number reported is what is buffered now, not what is left
  // of the body, and 0 with TRUE means the end.
  BOOL ok = Drive(*r, [&] { return r->Available() > 0; });
  *lpdwNumberOfBytesAvailable = static_cast<DWORD>(r->Available());
  // Buffered bytes are announced even if the transfer has failed since; the error follows once
  // they are read.
  if (r->Available() > 0) return TRUE;
  if (!ok) return FALSE;
  if (r->failure) return Fail(r->failure);
  if (r->done && r->result != CURLE_OK) return Fail(ErrorOf(r->result));
  return TRUE;
}

BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength,
                    LPDWORD lpdwIndex) {
  auto r = Get<Request>(hRequest, Type::Request);
  if (!r) return Fail(ERROR_INVALID_HANDLE);
  if (lpdwBufferLength == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD level = dwInfoLevel & HTTP_QUERY_HEADER_MASK;
  const DWORD modifiers = dwInfoLevel & HTTP_QUERY_MODIFIER_FLAGS_MASK;
  const bool request = (modifiers & HTTP_QUERY_FLAG_REQUEST_HEADERS) != 0;
  // The request's own headers can be queried before anything is sent, the response's only once its
  // final block is complete.
  if (!request && !r->headersFinal) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  const std::vector<Header>& list = request ? r->headers : r->responseHeaders;

  switch (level) {
    case HTTP_QUERY_STATUS_CODE:
      if (request) return Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
      return PutValue(std::to_string(r->status), modifiers, lpBuffer, lpdwBufferLength);
    case HTTP_QUERY_STATUS_TEXT:
      if (request) return Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
      return PutText(r->statusText, lpBuffer, lpdwBufferLength);
    case HTTP_QUERY_VERSION:
      return PutText(request ? r->version : r->httpVersion, lpBuffer, lpdwBufferLength);
    case HTTP_QUERY_REQUEST_METHOD:
      if (!request) return Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
      return PutText(r->verb, lpBuffer, lpdwBufferLength);
    case HTTP_QUERY_RAW_HEADERS_CRLF: {
      std::string text;
      if (request) {
        text = r->verb + " " + r->object + " " + r->version + "\r\n";
        for (const Header& h : list) text += h.name + ": " + h.value + "\r\n";
        text += "\r\n";
      } else {
        text = r->rawHeaders;  // exactly as received
      }
      return PutText(text, lpBuffer, lpdwBufferLength);
    }
    case HTTP_QUERY_RAW_HEADERS: {
      // Each line ends in a zero byte and the list in one more: "HTTP/1.1 200 OK\0Age: 5\0\0".
      std::string bytes = request ? r->verb + " " + r->object + " " + r->version : r->statusLine;
      bytes.push_back(0);
      for (const Header& h : list) {
        bytes += h.name + ": " + h.value;
        bytes.push_back(0);
      }
      bytes.push_back(0);
      return PutBytes(bytes, lpBuffer, lpdwBufferLength);
    }
    default: break;
  }

  std::string name;
  if (level == HTTP_QUERY_CUSTOM) {
    // For a custom query the buffer is input and output at once: it holds the header's name now
    // and receives the value later. The name is therefore copied out before anything is written.
    if (lpBuffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    // Bounded by the buffer's length, so a name without a terminator is not read past its end.
    name.assign(static_cast<const char*>(lpBuffer), strnlen(static_cast<const char*>(lpBuffer), *lpdwBufferLength));
    if (!name.empty() && name.back() == ':') name.pop_back();
    if (name.empty()) return Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
  } else {
    const char* n = HeaderNameOf(level);
    if (n == nullptr) return Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
    name = n;
  }
  // The index counts headers of this name from 0. With two Set-Cookie headers, 0 gives the first
  // and becomes 1, 1 gives the second and becomes 2, and 2 finds none. Without an index the first
  // match is taken.
  DWORD wanted = lpdwIndex ? *lpdwIndex : 0, seen = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!SameName(list[i].name, name.c_str())) continue;
    if (seen++ < wanted) continue;
    BOOL ok = PutValue(list[i].value, modifiers, lpBuffer, lpdwBufferLength);
    // Moved on after success alone, so a call repeated with a larger buffer gets the same header.
    if (ok && lpdwIndex) {
      // The next index, or ERROR_HTTP_HEADER_NOT_FOUND on the next call when there is none.
      *lpdwIndex = wanted + 1;
    }
    return ok;
  }
  return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
}

// ---- Options -------------------------------------------------------------------------------------

namespace {

// The length has to match exactly, and `out` is written only on success, so a rejected option
// leaves the old value. memcpy is used because the caller's buffer may be unaligned.
BOOL ReadDword(LPVOID buffer, DWORD length, DWORD* out) {
  if (buffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (length != sizeof(DWORD)) return Fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
  memcpy(out, buffer, sizeof(DWORD));
  return TRUE;
}

// Unlike ReadDword this accepts a larger buffer; one that is too small or null is told the size
// needed.
BOOL WriteDword(DWORD value, LPVOID buffer, LPDWORD length) {
  if (buffer == nullptr || *length < sizeof(DWORD)) {
    *length = sizeof(DWORD);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  memcpy(buffer, &value, sizeof value);
  *length = sizeof(DWORD);
  return TRUE;
}

// Used for setting and querying, on the process defaults and on single handles alike. The DATA
// variants share a field with the plain ones, so setting either changes both. Null means that the
// option is no time-out, and the caller goes on to its own switch.
DWORD* TimeoutField(Timeouts& t, DWORD option) {
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: return &t.connect;
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_DATA_SEND_TIMEOUT: return &t.send;
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
    case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT: return &t.receive;
    case INTERNET_OPTION_CONNECT_RETRIES: return &t.retries;
    default: return nullptr;
  }
}

}  // namespace

BOOL InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength) {
  CurlInitOnce();
  // A null handle addresses the process defaults. Sessions opened afterwards copy them; those
  // already open keep theirs.
  if (hInternet == nullptr) {
    Process& p = Global();
    std::lock_guard<std::mutex> g(p.lock);
    if (DWORD* f = TimeoutField(p.timeouts, dwOption)) return ReadDword(lpBuffer, dwBufferLength, f);
    switch (dwOption) {
      case INTERNET_OPTION_SETTINGS_CHANGED:
      case INTERNET_OPTION_REFRESH: return TRUE;  // the settings are read at each request
      case INTERNET_OPTION_CONNECTED_STATE: {
        if (lpBuffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
        if (dwBufferLength != sizeof(INTERNET_CONNECTED_INFO)) return Fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
        INTERNET_CONNECTED_INFO info;
        memcpy(&info, lpBuffer, sizeof info);
        p.connectedState = info.dwConnectedState;
        return TRUE;
      }
      case INTERNET_OPTION_MAX_CONNS_PER_SERVER: return ReadDword(lpBuffer, dwBufferLength, &p.maxConns);
      case INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER: return ReadDword(lpBuffer, dwBufferLength, &p.maxConns10);
      default: return Fail(ERROR_INTERNET_INVALID_OPTION);
    }
  }
  auto h = GetAny(hInternet);
  if (!h) return Fail(ERROR_INVALID_HANDLE);
  // Works on any handle type, but reaches only this handle and those opened from it later.
  if (DWORD* f = TimeoutField(h->timeouts, dwOption)) {
    BOOL ok = ReadDword(lpBuffer, dwBufferLength, f);
    // A request already on its way follows the new connect time-out on its next transfer.
    return ok;
  }
  switch (dwOption) {
    case INTERNET_OPTION_USER_AGENT:
      if (h->type != Type::Session) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
      // The length limits the scan and a zero byte ends it earlier, so the text may come with or
      // without a terminator. A null buffer clears the agent.
      static_cast<Session*>(h.get())->agent = lpBuffer ? std::string(static_cast<const char*>(lpBuffer),
                                                                     strnlen(static_cast<const char*>(lpBuffer), dwBufferLength))
                                                       : std::string();
      return TRUE;
    case INTERNET_OPTION_SECURITY_FLAGS: {
      if (h->type != Type::Request) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
      DWORD v = 0;
      if (!ReadDword(lpBuffer, dwBufferLength, &v)) return FALSE;
      // The SECURE bit tells how the request travels and is not the caller's to set; the query
      // adds it from r->secure.
      static_cast<Request*>(h.get())->securityFlags = v & ~SECURITY_FLAG_SECURE;
      return TRUE;
    }
    default: return Fail(ERROR_INTERNET_INVALID_OPTION);
  }
}

BOOL InternetQueryOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufferLength) {
  if (lpdwBufferLength == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (hInternet == nullptr) {
    Process& p = Global();
    std::lock_guard<std::mutex> g(p.lock);
    // Under the same lock as the setter, so a value is not read while it is being changed.
    if (DWORD* f = TimeoutField(p.timeouts, dwOption)) return WriteDword(*f, lpBuffer, lpdwBufferLength);
    switch (dwOption) {
      case INTERNET_OPTION_CONNECTED_STATE: return WriteDword(p.connectedState, lpBuffer, lpdwBufferLength);
      case INTERNET_OPTION_MAX_CONNS_PER_SERVER: return WriteDword(p.maxConns, lpBuffer, lpdwBufferLength);
      case INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER: return WriteDword(p.maxConns10, lpBuffer, lpdwBufferLength);
      default: return Fail(ERROR_INTERNET_INVALID_OPTION);
    }
  }
  auto h = GetAny(hInternet);
  if (!h) return Fail(ERROR_INVALID_HANDLE);
  if (DWORD* f = TimeoutField(h->timeouts, dwOption)) return WriteDword(*f, lpBuffer, lpdwBufferLength);
  switch (dwOption) {
    case INTERNET_OPTION_HANDLE_TYPE: {
      DWORD t = h->type == Type::Session   ? INTERNET_HANDLE_TYPE_INTERNET
                : h->type == Type::Connect ? INTERNET_HANDLE_TYPE_CONNECT_HTTP
                                           : INTERNET_HANDLE_TYPE_HTTP_REQUEST;
      return WriteDword(t, lpBuffer, lpdwBufferLength);
    }
    case INTERNET_OPTION_USER_AGENT:
      if (h->type != Type::Session) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
      return PutText(static_cast<Session*>(h.get())->agent, lpBuffer, lpdwBufferLength);
    case INTERNET_OPTION_URL:
      if (h->type != Type::Request) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
      // Built from the current fields, so after redirects this is the address that finally
      // answered and not the one first opened.
      return PutText(static_cast<Request*>(h.get())->Url(), lpBuffer, lpdwBufferLength);
    case INTERNET_OPTION_SECURITY_FLAGS: {
      if (h->type != Type::Request) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
      auto* r = static_cast<Request*>(h.get());
      return WriteDword(r->securityFlags | (r->secure ? SECURITY_FLAG_SECURE : 0), lpBuffer, lpdwBufferLength);
    }
    default: return Fail(ERROR_INTERNET_INVALID_OPTION);
  }
}

BOOL InternetGetLastResponseInfoA(LPDWORD lpdwError, LPSTR lpszBuffer, LPDWORD lpdwBufferLength) {
  // There is no server text to pass on, since only HTTP is offered here: the call reports error 0
  // and an empty string.
  if (lpdwError == nullptr || lpdwBufferLength == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *lpdwError = 0;
  if (lpszBuffer != nullptr && *lpdwBufferLength > 0) lpszBuffer[0] = 0;
  *lpdwBufferLength = 0;
  return TRUE;
}
