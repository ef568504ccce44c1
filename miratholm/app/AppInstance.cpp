#include "miratholm/app/AppInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/win32/pathmap.h"

namespace {

constexpr size_t kMaxMessage = 64 * 1024;

bool FillAddress(const std::string& path, sockaddr_un& a) {
  std::memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  if (path.size() >= sizeof a.sun_path) return false;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

CAppInstance::CAppInstance(std::string edition, std::string runtimeFolder)
    : m_edition(std::move(edition)), m_folder(std::move(runtimeFolder)), m_uid(getuid()) {
  if (m_folder.empty()) {
    const char* r = std::getenv("XDG_RUNTIME_DIR");
    m_folder = (r && *r) ? std::string(r) : GetDataRoot() + "/Run";
  }
}

bool CAppInstance::Acquire() {
  if (m_lockFd >= 0) return true;
  std::error_code ec;
  std::filesystem::create_directories(m_folder, ec);
  int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    m_error = "cannot open " + LockPath() + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    m_error = "another instance holds " + LockPath();
    ::close(fd);
    return false;
  }
  m_lockFd = fd;
  return true;
}

bool CAppInstance::Listen(Handler handler) {
  if (m_lockFd < 0 || m_listenFd >= 0) return false;
  sockaddr_un a;
  if (!FillAddress(SocketPath(), a)) return false;
  // We hold the lock, so a socket file left here belongs to an instance that is gone.
  ::unlink(SocketPath().c_str());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  mode_t old = ::umask(0077);
  int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::umask(old);
  if (rc != 0 || ::listen(fd, 8) != 0) {
    m_error = "cannot listen on " + SocketPath() + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  m_listenFd = fd;
  m_handler = std::move(handler);
  if (!m_listener.Start([this](CStoppableThread& self) { Serve(self); })) {
    // Nobody would answer: the socket goes again, so another start does not wait on it.
    m_error = "cannot start the thread that listens on " + SocketPath();
    for (int& w : m_wake) {
      ::close(w);
      w = -1;
    }
    ::close(m_listenFd);
    m_listenFd = -1;
    ::unlink(SocketPath().c_str());
    return false;
  }
  return true;
}

void CAppInstance::Serve(CStoppableThread& self) {
  while (!self.StopRequested()) {
    // Asleep until a connection comes or Release writes the wake pipe.
    pollfd p[2] = {{m_listenFd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    if (::poll(p, 2, -1) <= 0 || !(p[0].revents & POLLIN)) continue;
    int c = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    if (!PeerIs(c, m_uid.load())) {
      ::close(c);
      ++m_seen;
      continue;
    }
    std::string msg;
    char buf[4096];
    while (msg.size() < kMaxMessage) {
      pollfd q{c, POLLIN, 0};
      if (::poll(&q, 1, 1000) <= 0) break;
      ssize_t got = ::read(c, buf, sizeof buf);
      if (got <= 0) break;
      msg.append(buf, static_cast<size_t>(got));
    }
    ::close(c);
    if (!msg.empty() && msg.size() < kMaxMessage && m_handler) m_handler(msg);
    ++m_seen;
  }
}

bool CAppInstance::PeerIs(int fd, uid_t uid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred && cred.uid == uid;
}

void CAppInstance::Release() {
  if (m_wake[1] >= 0) {
    char c = 1;
    ssize_t w = ::write(m_wake[1], &c, 1);
    (void)w;
  }
  m_listener.Stop();
  for (int& fd : m_wake) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  if (m_listenFd >= 0) {
    ::close(m_listenFd);
    m_listenFd = -1;
    ::unlink(SocketPath().c_str());
  }
  if (m_lockFd >= 0) {
    ::flock(m_lockFd, LOCK_UN);
    ::close(m_lockFd);
    m_lockFd = -1;
  }
}

bool CAppInstance::Send(const std::string& message) const {
  sockaddr_un a;
  if (!FillAddress(SocketPath(), a)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  size_t done = 0;
  while (ok && done < message.size()) {
    ssize_t w = ::send(fd, message.data() + done, message.size() - done, MSG_NOSIGNAL);
    if (w <= 0) ok = false;
    else done += static_cast<size_t>(w);
  }
  ::close(fd);
  return ok;
}
