// Named pipes over Unix-domain sockets (message mode: SOCK_SEQPACKET), and the anonymous pipes
// of CreatePipe. Blocking calls wait in poll() together with an eventfd of their object, so that
// closing the last handle releases a thread blocked in ConnectNamedPipe or ReadFile.
#include "platform/win32/namedpipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/files.h"
#include "platform/win32/kobject.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/processes.h"

using namespace gox::kernel;

namespace {

// Maps a pipe name to a socket path where processes meet: CreateNamedPipeA binds and listens,
// OpenPipeClient connects, ConnectNamedPipe accepts a connection into a server instance, and Read
// and Write then move the bytes. Server instances of one name share a Listener, and g_pipeLock
// guards the listener table and the instance counts. A flock on a file beside the socket tells
// other processes whether a server lives. A connected instance must go through DisconnectNamedPipe
// before it can accept again. Anonymous pipes use the same PipeObject, but with plain read and
// write.
constexpr int kSocketBuffer = 1 << 20;  // room for one large message in message mode

// The listening socket that all server instances of one name share.
struct Listener {
  std::string name;
  std::string path;
  // Set together with path only once bind and listen have succeeded, so a half-built Listener
  // never unlinks a socket file it did not create.
  int fd = -1;
  int lockFd = -1;  // shared lock held while the server lives (liveness for WaitNamedPipe)
  bool message = true;
  // Taken from the first instance; the values later instances pass are not stored.
  DWORD maxInstances = PIPE_UNLIMITED_INSTANCES;
  DWORD instances = 0;
  DWORD defaultTimeout = 50;
  // Only reported back by GetNamedPipeInfo; the sockets themselves get kSocketBuffer.
  DWORD outSize = 0, inSize = 0;
  ~Listener() {
    if (fd >= 0) {
      close(fd);
      // Must come before the lock is released: once lockFd is closed another server may take the
      // name, and a late unlink would remove its new socket.
      unlink(path.c_str());
    }
    // Closing drops the flock but leaves the .lock file in place. A later probe can then lock that
    // file, which is how it learns that the server is gone.
    if (lockFd >= 0) close(lockFd);
  }
};

std::mutex g_pipeLock;
// Made on first use (and never freed), so that calls from static initialisers and
// destructors of other files find it.
std::unordered_map<std::string, std::weak_ptr<Listener>>* g_listeners_() {
  // Holds weak pointers, so the table does not keep a listener alive; the server instances do. An
  // expired entry stays until the name is created again.
  static std::unordered_map<std::string, std::weak_ptr<Listener>>* p = new std::unordered_map<std::string, std::weak_ptr<Listener>>;
  return p;
}

// One end of a pipe: a server instance (listener set, fd -1 until a client is accepted), a client
// (fd set, no listener), or an end of an anonymous pipe (socket false). The object owns fd and
// wakeFd and closes both.
class PipeObject : public StreamObject {
 public:
  PipeObject() : StreamObject(Kind::Pipe) { wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }
  ~PipeObject() override {
    if (fd >= 0) close(fd);
    if (wakeFd >= 0) close(wakeFd);
    if (listener) {
      std::lock_guard lk(g_pipeLock);
      // Frees a place under maxInstances. The shared_ptr member is released after this body, and
      // the last release destroys the Listener.
      --listener->instances;
    }
  }
  // A blocked call still holds a shared_ptr to the object, so the destructor cannot run and close
  // anything yet. The call has to be woken first, and its return then lets the object go.
  void OnLastHandleClosed() override {
    closing = true;
    uint64_t one = 1;
    // The eventfd is never read back, so it stays readable and later waits on this object end at
    // once too.
    ssize_t r = write(wakeFd, &one, sizeof one);
    (void)r;
  }

  // Waits until fdToWatch is readable (or has hung up). FALSE (last error set) when the object
  // is being closed or, in no-wait mode, when nothing is there.
  bool WaitReadable(int fdToWatch, short* revents) {
    pollfd p[2] = {{fdToWatch, POLLIN | POLLRDHUP, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
      // No-wait mode polls with timeout 0, so r is 0 when nothing is there; otherwise -1 waits
      // without limit and r is not 0.
      int r = poll(p, 2, nowait ? 0 : -1);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        SetLastErrorFromErrno(errno);
        return false;
      }
      // Tested before the result for fdToWatch, so closing wins even when data has arrived at the
      // same time.
      if (closing || (p[1].revents & POLLIN)) {
        SetLastError(ERROR_OPERATION_ABORTED);
        return false;
      }
      if (r == 0) {
        SetLastError(ERROR_NO_DATA);
        return false;
      }
      *revents = p[0].revents;
      return true;
    }
  }

  // Serves the rest of an earlier message first and waits only when there is none, so a started
  // message can be finished even after the peer has gone.
  BOOL Read(void* buf, DWORD n, DWORD* got) override {
    *got = 0;
    if (!readable) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (fd < 0) {
      // A server instance without a client is still listening; without a listener there is nothing
      // to read from.
      SetLastError(listener ? ERROR_PIPE_LISTENING : ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (pending.empty()) {
      short ev = 0;
      if (!WaitReadable(fd, &ev)) return FALSE;
      // An anonymous pipe is not a socket, and recv on it would fail with ENOTSOCK.
      if (!socket) {
        ssize_t r;
        do r = read(fd, buf, n);
        while (r < 0 && errno == EINTR);
        if (r < 0) {
          SetLastErrorFromErrno(errno);
          return FALSE;
        }
        // A result of 0 means the writer has gone only if bytes were asked for; a read of 0 bytes
        // also returns 0 and succeeds.
        if (r == 0 && n > 0) {
          SetLastError(ERROR_BROKEN_PIPE);
          return FALSE;
        }
        *got = DWORD(r);
        return TRUE;
      }
      if (!message) {
        ssize_t r;
        do r = recv(fd, buf, n, 0);
        while (r < 0 && errno == EINTR);
        if (r < 0) {
          SetLastError(errno == ECONNRESET ? ERROR_BROKEN_PIPE : Win32ErrorFromErrno(errno));
          return FALSE;
        }
        if (r == 0 && n > 0) {
          SetLastError(ERROR_BROKEN_PIPE);
          return FALSE;
        }
        *got = DWORD(r);
        return TRUE;
      }
      // Message mode: take the whole next message, hand out what fits.
      ssize_t len;
      // With MSG_TRUNC the kernel returns the full length of the message although the buffer is
      // empty, and MSG_PEEK leaves it queued. The length is needed beforehand because a receive
      // into too small a buffer would discard the rest of the message.
      do len = recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC);
      while (len < 0 && errno == EINTR);
      if (len < 0) {
        SetLastError(errno == ECONNRESET ? ERROR_BROKEN_PIPE : Win32ErrorFromErrno(errno));
        return FALSE;
      }
      if (len == 0) {
        char c;
        ssize_t r = recv(fd, &c, 0, 0);  // consume it (an empty message or the end)
        (void)r;
        // Length 0 stands for both an empty message and the end of the connection. The hang-up
        // bits from poll decide: with them the pipe is broken, without them the read succeeds with
        // 0 bytes.
        if (ev & (POLLHUP | POLLRDHUP)) {
          SetLastError(ERROR_BROKEN_PIPE);
          return FALSE;
        }
        return TRUE;
      }
      pending.resize(size_t(len));
      ssize_t r;
      do r = recv(fd, pending.data(), pending.size(), 0);
      while (r < 0 && errno == EINTR);
      if (r < 0) {
        pending.clear();
        SetLastErrorFromErrno(errno);
        return FALSE;
      }
      pending.resize(size_t(r));
      pendingOff = 0;
    }
    size_t left = pending.size() - pendingOff;
    // Example: a 10-byte message read with n = 4 gives 4 bytes, then 4, then 2. In message read
    // mode the first two calls return FALSE with ERROR_MORE_DATA and the third returns TRUE; in
    // byte read mode all three return TRUE. One call never joins two messages.
    size_t take = left < n ? left : n;
    memcpy(buf, pending.data() + pendingOff, take);
    pendingOff += take;
    *got = DWORD(take);
    if (pendingOff >= pending.size()) {
      pending.clear();
      pendingOff = 0;
      return TRUE;
    }
    // The bytes are delivered and counted in got although the call returns FALSE, so a caller must
    // treat ERROR_MORE_DATA as a partial success.
    if (readMessage) {
      SetLastError(ERROR_MORE_DATA);
      return FALSE;
    }
    return TRUE;
  }

  BOOL Write(const void* buf, DWORD n, DWORD* put) override {
    *put = 0;
    if (!writable) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (fd < 0) {
      SetLastError(listener ? ERROR_PIPE_LISTENING : ERROR_INVALID_HANDLE);
      return FALSE;
    }
    size_t done = 0;
    // The body runs once even for n = 0, so a message pipe can send an empty message. Byte pipes
    // repeat until everything is handed over; a message must go out in a single send, since a
    // second send would make a second message.
    do {
      // MSG_NOSIGNAL makes a vanished peer show up as EPIPE instead of a signal. write has no such
      // flag, so anonymous pipes depend on CreatePipe ignoring SIGPIPE.
      ssize_t r = socket ? send(fd, static_cast<const char*>(buf) + done, n - done, MSG_NOSIGNAL)
                         : write(fd, static_cast<const char*>(buf) + done, n - done);
      if (r < 0) {
        if (errno == EINTR) continue;
        int e = errno;
        // A peer that has gone is reported as ERROR_NO_DATA on writing but as ERROR_BROKEN_PIPE on
        // reading. EMSGSIZE means the message does not fit the socket's send buffer.
        SetLastError(e == EPIPE || e == ECONNRESET || e == ENOTCONN ? ERROR_NO_DATA
                     : e == EMSGSIZE                               ? ERROR_NOT_ENOUGH_MEMORY
                                                                   : Win32ErrorFromErrno(e));
        *put = DWORD(done);
        return FALSE;
      }
      done += size_t(r);
    } while (done < n && !message);
    *put = DWORD(done);
    return TRUE;
  }

  BOOL Flush() override { return TRUE; }  // a socket hands data over on send
  int Fd() const override { return fd; }

  int fd = -1;
  int wakeFd = -1;
  // Atomic because the closing thread sets it while another thread may be in WaitReadable.
  std::atomic<bool> closing{false};
  // Selects recv and send over read and write; HandleForPipeFd clears it.
  bool socket = true;
  bool message = false;      // the pipe keeps message boundaries
  bool readMessage = false;  // this handle reads whole messages (ERROR_MORE_DATA)
  bool nowait = false;
  bool readable = true, writable = true;
  std::shared_ptr<Listener> listener;  // server instances
  std::vector<char> pending;           // the rest of a message a short read left
  // Offset of the first unread byte in pending. Both are reset together once the message is used
  // up, so a non-empty pending means there are bytes left.
  size_t pendingOff = 0;
};

std::shared_ptr<PipeObject> GetPipe(HANDLE h) {
  auto p = GetAs<PipeObject>(h, Kind::Pipe);
  if (!p) SetLastError(ERROR_INVALID_HANDLE);
  return p;
}

// "\\.\pipe\Name" -> "name" (pipe names compare ignoring case); empty when not a pipe name.
std::string PipeKey(const char* name) {
  if (!name) return std::string();
  static const char prefix[] = "\\\\.\\pipe\\";
  size_t n = sizeof prefix - 1;
  // The prefix is 9 characters and matches in any case; a bare prefix with no name after it counts
  // as no pipe name.
  if (strncasecmp(name, prefix, n) != 0 || !name[n]) return std::string();
  std::string key;
  for (const char* p = name + n; *p; ++p) {
    unsigned char c = *p;
    // Only ASCII letters are folded ('M' 77 becomes 'm' 109); other bytes pass unchanged.
    // "\\.\PIPE\MyPipe" gives "mypipe".
    key += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return key;
}

// The socket path of a pipe key; names that are too long for a socket path are hashed.
std::string SocketPath(const std::string& key) {
  std::string dir = RuntimeDir("pipes");
  if (dir.empty()) return std::string();
  std::string safe;
  static const char hex[] = "0123456789abcdef";
  for (unsigned char c : key) {
    // Other bytes become % and two hex digits: "a b" gives "a%20b", and a slash gives "%2f", so
    // the key stays one path component. The percent sign is escaped as well, so two different keys
    // cannot give the same text.
    if (isalnum(c) || c == '-' || c == '_' || c == '.') safe += char(c);
    else {
      safe += '%';
      safe += hex[c >> 4];
      safe += hex[c & 15];
    }
  }
  std::string path = dir + "/" + safe;
  // The test is >= because sun_path must also hold the terminating zero. Server and client compute
  // the path separately, so both must use the same rule or they will not meet.
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ULL;
    char buf[32];
    // A fixed 17 characters: "h" and 16 hex digits.
    snprintf(buf, sizeof buf, "h%016llx", (unsigned long long)h);
    path = dir + "/" + buf;
  }
  return path;
}

// Tries to take the lock exclusively without waiting: failure means that a server holds it. A
// missing lock file means that no server has been there.
bool ServerAlive(const std::string& sockPath) {
  int fd = open((sockPath + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A flock belongs to the open file, not to the process, so this also detects a server in the
  // same process. If the probe does get the lock, the close below gives it back.
  bool alive = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return alive;
}

// Precondition: path is shorter than sun_path, as it is copied with its terminating zero.
sockaddr_un Address(const std::string& path) {
  sockaddr_un a = {};
  a.sun_family = AF_UNIX;
  memcpy(a.sun_path, path.c_str(), path.size() + 1);
  return a;
}

// Results are ignored: the size is a wish the kernel may cap, and the pipe works with smaller
// buffers.
void SetBuffers(int fd) {
  int sz = kSocketBuffer;
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sz, sizeof sz);
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &sz, sizeof sz);
}

}  // namespace

namespace gox::kernel {

bool IsPipeName(const char* name) { return !PipeKey(name).empty(); }

// Takes ownership of fd, which is closed with the object. message stays false, so the handle
// behaves as a byte stream.
HANDLE HandleForPipeFd(int fd, bool readable, bool writable) {
  auto p = std::make_shared<PipeObject>();
  p->fd = fd;
  p->socket = false;
  p->readable = readable;
  p->writable = writable;
  return AddHandle(p);
}

HANDLE OpenPipeClient(const char* name, DWORD access) {
  std::string key = PipeKey(name);
  std::string path = SocketPath(key);
  if (path.empty()) return INVALID_HANDLE_VALUE;
  sockaddr_un a = Address(path);
  // The client does not know the server's mode. It tries the message type first, and a socket of
  // the other type answers with EPROTOTYPE.
  for (int type : {SOCK_SEQPACKET, SOCK_STREAM}) {
    // Non-blocking for the connect only: with a full accept queue it then fails with EAGAIN,
    // reported as ERROR_PIPE_BUSY, instead of hanging.
    int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      SetLastErrorFromErrno(errno);
      return INVALID_HANDLE_VALUE;
    }
    SetBuffers(fd);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      int e = errno;
      close(fd);
      if (e == EPROTOTYPE) continue;  // a byte-mode server: try a stream
      // ECONNREFUSED means a socket file with nobody listening, left by a dead server, so it
      // counts as no pipe, just like a missing file.
      SetLastError(e == EAGAIN ? ERROR_PIPE_BUSY : e == ENOENT || e == ECONNREFUSED ? ERROR_FILE_NOT_FOUND
                                                                                   : Win32ErrorFromErrno(e));
      return INVALID_HANDLE_VALUE;
    }
    // Back to blocking, because waiting and no-wait mode are handled by poll in WaitReadable.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto p = std::make_shared<PipeObject>();
    p->fd = fd;
    p->message = type == SOCK_SEQPACKET;
    p->readMessage = false;  // a client starts in byte read mode, as on Windows
    // Enforced by Read and Write themselves; the socket underneath carries data both ways.
    p->readable = (access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
    p->writable = (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA)) != 0;
    HANDLE h = AddHandle(p);
    SetLastError(ERROR_SUCCESS);
    return h;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

}  // namespace gox::kernel

HANDLE CreateNamedPipeA(LPCSTR lpName, DWORD dwOpenMode, DWORD dwPipeMode, DWORD nMaxInstances, DWORD nOutBufferSize,
                        DWORD nInBufferSize, DWORD nDefaultTimeOut, LPSECURITY_ATTRIBUTES) {
  std::string key = PipeKey(lpName);
  if (key.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  // The low two bits are the direction flags; with neither set the instance could not read or
  // write.
  if (nMaxInstances == 0 || nMaxInstances > PIPE_UNLIMITED_INSTANCES || (dwOpenMode & 3) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const bool message = (dwPipeMode & PIPE_TYPE_MESSAGE) != 0;
  if ((dwPipeMode & PIPE_READMODE_MESSAGE) && !message) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Held to the end, so two threads creating the same name cannot both find no listener and build
  // one each.
  std::lock_guard lk(g_pipeLock);
  std::shared_ptr<Listener> l;
  auto it = g_listeners_()->find(key);
  // lock() gives null for an entry whose last instance has gone, and the name is then set up
  // afresh.
  if (it != g_listeners_()->end()) l = it->second.lock();
  if (l) {
    // Instances of one name accept from the same socket, whose type fixes the mode, so they must
    // agree on it.
    if (l->message != message) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    // Example with a limit of 2: the second instance sees a count of 1 and passes, the third sees
    // 2 and gets ERROR_PIPE_BUSY.
    if (l->instances >= l->maxInstances) {
      SetLastError(ERROR_PIPE_BUSY);
      return INVALID_HANDLE_VALUE;
    }
  } else {
    std::string path = SocketPath(key);
    if (path.empty()) return INVALID_HANDLE_VALUE;
    l = std::make_shared<Listener>();
    l->name = key;
    l->message = message;
    l->maxInstances = nMaxInstances;
    l->defaultTimeout = nDefaultTimeOut ? nDefaultTimeOut : 50;
    l->outSize = nOutBufferSize;
    l->inSize = nInBufferSize;
    // Opened before the socket is touched: whoever wins the lock may replace the socket file.
    l->lockFd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (l->lockFd < 0) {
      SetLastErrorFromErrno(errno);
      return INVALID_HANDLE_VALUE;
    }
    // Another live server of the name (in another process) keeps its lock; a dead one's
    // socket file is left over and replaced.
    if (flock(l->lockFd, LOCK_EX | LOCK_NB) != 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    // bind fails with EADDRINUSE if the file exists. Only the holder of the lock gets here, so no
    // live server's socket is removed.
    unlink(path.c_str());
    int fd = ::socket(AF_UNIX, (message ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      SetLastErrorFromErrno(errno);
      return INVALID_HANDLE_VALUE;
    }
    sockaddr_un a = Address(path);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
      SetLastErrorFromErrno(errno);
      close(fd);
      return INVALID_HANDLE_VALUE;
    }
    l->fd = fd;
    l->path = path;
    // Turns the exclusive lock into a shared one, which still makes the exclusive attempts of
    // ServerAlive and of other servers fail.
    flock(l->lockFd, LOCK_SH);  // alive from now on
    (*g_listeners_())[key] = l;
  }
  auto p = std::make_shared<PipeObject>();
  p->listener = l;
  p->message = message;
  p->readMessage = (dwPipeMode & PIPE_READMODE_MESSAGE) != 0;
  p->nowait = (dwPipeMode & PIPE_NOWAIT) != 0;
  p->readable = (dwOpenMode & PIPE_ACCESS_INBOUND) != 0;
  p->writable = (dwOpenMode & PIPE_ACCESS_OUTBOUND) != 0;
  // Matched by the decrement in ~PipeObject; both run under g_pipeLock.
  ++l->instances;
  HANDLE h = AddHandle(p);
  SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL ConnectNamedPipe(HANDLE hNamedPipe, LPOVERLAPPED lpOverlapped) {
  auto p = GetPipe(hNamedPipe);
  if (!p) return FALSE;
  // Only server instances can accept, and overlapped operation is refused, so the call blocks
  // unless the pipe is in no-wait mode.
  if (!p->listener || lpOverlapped) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The client may already be in the listener's queue, but the instance counts as connected only
  // once this call has accepted it.
  if (p->fd >= 0) {
    SetLastError(ERROR_PIPE_CONNECTED);
    return FALSE;
  }
  for (;;) {
    short ev = 0;
    if (!p->WaitReadable(p->listener->fd, &ev)) {
      // WaitReadable reports an empty no-wait poll as ERROR_NO_DATA; for a connect that means
      // still listening.
      if (GetLastError() == ERROR_NO_DATA) SetLastError(ERROR_PIPE_LISTENING);
      return FALSE;
    }
    int fd = accept4(p->listener->fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // ECONNABORTED means the client gave up while queued, so the wait goes on for the next one.
      if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
      SetLastErrorFromErrno(errno);
      return FALSE;
    }
    SetBuffers(fd);
    p->fd = fd;
    p->pending.clear();
    p->pendingOff = 0;
    return TRUE;
  }
}

BOOL DisconnectNamedPipe(HANDLE hNamedPipe) {
  auto p = GetPipe(hNamedPipe);
  if (!p) return FALSE;
  if (!p->listener) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  if (p->fd >= 0) {
    // shutdown acts on the connection itself and wakes a thread polling it; close alone would only
    // drop the descriptor.
    shutdown(p->fd, SHUT_RDWR);
    close(p->fd);
    // Puts the instance back in the listening state, ready for another ConnectNamedPipe.
    p->fd = -1;
  }
  // The rest of an old message must not be read as data from the next client.
  p->pending.clear();
  p->pendingOff = 0;
  return TRUE;
}

BOOL WaitNamedPipeA(LPCSTR lpNamedPipeName, DWORD nTimeOut) {
  std::string key = PipeKey(lpNamedPipeName);
  if (key.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  std::string path = SocketPath(key);
  if (path.empty()) return FALSE;
  // A live server takes connections into its queue at once, so a connection can be made as soon
  // as the server exists; without one Windows fails at once too.
  if (!ServerAlive(path)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL SetNamedPipeHandleState(HANDLE hNamedPipe, LPDWORD lpMode, LPDWORD, LPDWORD) {
  auto p = GetPipe(hNamedPipe);
  if (!p) return FALSE;
  if (lpMode) {
    if ((*lpMode & PIPE_READMODE_MESSAGE) && !p->message) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Both flags are replaced on each call: a mode with only PIPE_READMODE_MESSAGE also turns
    // no-wait off. A null lpMode leaves both as they are.
    p->readMessage = (*lpMode & PIPE_READMODE_MESSAGE) != 0;
    p->nowait = (*lpMode & PIPE_NOWAIT) != 0;
  }
  return TRUE;
}

BOOL PeekNamedPipe(HANDLE hNamedPipe, LPVOID lpBuffer, DWORD nBufferSize, LPDWORD lpBytesRead,
                   LPDWORD lpTotalBytesAvail, LPDWORD lpBytesLeftThisMessage) {
  auto p = GetPipe(hNamedPipe);
  if (!p) return FALSE;
  if (p->fd < 0) {
    SetLastError(p->listener ? ERROR_PIPE_LISTENING : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  size_t avail = 0, msgLeft = 0, copied = 0;
  // A partly read message has already left the socket, so its rest is reported from pending. The
  // total then covers only that rest, not messages still queued behind it.
  if (p->pendingOff < p->pending.size()) {
    avail = msgLeft = p->pending.size() - p->pendingOff;
    copied = lpBuffer ? (avail < nBufferSize ? avail : nBufferSize) : 0;
    if (copied) memcpy(lpBuffer, p->pending.data() + p->pendingOff, copied);
  } else {
    int n = 0;
    if (ioctl(p->fd, FIONREAD, &n) == 0 && n > 0) avail = size_t(n);
    if (avail && p->socket) {
      // Measures the next message as Read does, without removing it; MSG_DONTWAIT keeps the peek
      // from blocking.
      ssize_t len = recv(p->fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
      if (p->message && len > 0) msgLeft = size_t(len);
      if (lpBuffer && nBufferSize) {
        ssize_t r = recv(p->fd, lpBuffer, nBufferSize, MSG_PEEK | MSG_DONTWAIT);
        copied = r > 0 ? size_t(r) : 0;
      }
    } else if (avail == 0) {
      // Nothing buffered: a peer that went away shows as a broken pipe, as Windows reports it.
      pollfd pf{p->fd, POLLIN | POLLRDHUP, 0};
      // Reached only with nothing buffered, so data the peer sent before leaving is still reported
      // first.
      if (poll(&pf, 1, 0) > 0 && (pf.revents & (POLLHUP | POLLRDHUP))) {
        SetLastError(ERROR_BROKEN_PIPE);
        return FALSE;
      }
    }
  }
  if (lpBytesRead) *lpBytesRead = DWORD(copied);
  if (lpTotalBytesAvail) *lpTotalBytesAvail = DWORD(avail);
  // Example: 100 bytes left in the message and a 40-byte buffer give 40 copied and 60 left. Byte
  // pipes give 0, as msgLeft stays 0.
  if (lpBytesLeftThisMessage) *lpBytesLeftThisMessage = DWORD(msgLeft > copied ? msgLeft - copied : 0);
  return TRUE;
}

BOOL GetNamedPipeInfo(HANDLE hNamedPipe, LPDWORD lpFlags, LPDWORD lpOutBufferSize, LPDWORD lpInBufferSize,
                      LPDWORD lpMaxInstances) {
  auto p = GetPipe(hNamedPipe);
  if (!p) return FALSE;
  if (lpFlags) *lpFlags = (p->listener ? PIPE_SERVER_END : PIPE_CLIENT_END) | (p->message ? PIPE_TYPE_MESSAGE : 0);
  // Sizes and the instance limit are known only at the server end; a client or an anonymous pipe
  // reports 0.
  if (lpOutBufferSize) *lpOutBufferSize = p->listener ? p->listener->outSize : 0;
  if (lpInBufferSize) *lpInBufferSize = p->listener ? p->listener->inSize : 0;
  if (lpMaxInstances) *lpMaxInstances = p->listener ? p->listener->maxInstances : 0;
  return TRUE;
}

BOOL CreatePipe(PHANDLE hReadPipe, PHANDLE hWritePipe, LPSECURITY_ATTRIBUTES, DWORD) {
  if (!hReadPipe || !hWritePipe) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A write into a pipe whose reader has gone must fail with ERROR_NO_DATA, as on Windows,
  // not end the process: the pipe signal is ignored from the first pipe on.
  static const bool ignored = (signal(SIGPIPE, SIG_IGN), true);
  (void)ignored;
  int fds[2];
  // O_CLOEXEC keeps both ends out of programs started later; a stray copy of the write end would
  // stop the reader from ever seeing the end of the data.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  *hReadPipe = HandleForPipeFd(fds[0], true, false);
  *hWritePipe = HandleForPipeFd(fds[1], false, true);
  return TRUE;
}
