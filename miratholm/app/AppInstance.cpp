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

#include "platform/win32/ownfolder.h"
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

struct CAppInstance::Hub {
  int listenFd = -1;
  int wake[2] = {-1, -1};  // written by Release: the job ends whatever it waits for
  uid_t uid = 0;
  Handler handler;
  std::shared_ptr<std::atomic<int>> seen;
  Hub() = default;
  Hub(const Hub&) = delete;
  Hub& operator=(const Hub&) = delete;
  ~Hub() {
    for (int fd : {listenFd, wake[0], wake[1]})
      if (fd >= 0) ::close(fd);
  }
};

CAppInstance::CAppInstance(std::string edition, std::string runtimeFolder)
    : m_edition(std::move(edition)), m_folder(std::move(runtimeFolder)), m_uid(getuid()) {
  if (m_folder.empty()) {
    const char* r = std::getenv("XDG_RUNTIME_DIR");
    m_folder = (r && *r) ? std::string(r) : GetDataRoot() + "/Run";
  }
}

bool CAppInstance::PickFolder() {
  if (m_picked) return m_folderOk;
  m_picked = true;
  const uid_t me = m_uid.load();
  std::error_code ec;
  std::filesystem::create_directories(m_folder, ec);
  const std::string fault = OwnFolderFault(m_folder, me);
  if (fault.empty()) return true;
  // The private folder of the data root: made for the user alone.
  const std::string own = GetDataRoot() + "/Run";
  if (own != m_folder) {
    std::filesystem::create_directories(GetDataRoot(), ec);
    if (::mkdir(own.c_str(), 0700) == 0) ::chmod(own.c_str(), 0700);
  }
  const std::string ownFault = own == m_folder ? fault : OwnFolderFault(own, me);
  if (!ownFault.empty()) {
    m_error = "no runtime folder of this user's own for the instance lock: " + fault + "; " + ownFault;
    m_folderOk = false;
    return false;
  }
  m_folderNote = fault + ": the instance lock and socket are kept in " + own;
  m_folder = own;
  return true;
}

bool CAppInstance::Acquire() {
  if (m_lockFd >= 0) return true;
  if (!PickFolder()) return false;
  int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    m_error = "cannot open " + LockPath() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !IsOwnLockFile(st, m_uid.load())) {
    m_error = LockPath() + " is not a lock file of this user's";
    m_folderOk = false;
    ::close(fd);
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
  if (m_lockFd < 0 || m_hub) return false;
  sockaddr_un a;
  if (!FillAddress(SocketPath(), a)) return false;
  // We hold the lock, so a socket file left here belongs to an instance that is gone.
  ::unlink(SocketPath().c_str());
  auto hub = std::make_shared<Hub>();
  hub->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (hub->listenFd < 0) return false;
  mode_t old = ::umask(0077);
  int rc = ::bind(hub->listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::umask(old);
  if (rc != 0 || ::listen(hub->listenFd, 8) != 0) {
    m_error = "cannot listen on " + SocketPath() + ": " + std::strerror(errno);
    return false;
  }
  if (::pipe2(hub->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    m_error = "cannot listen on " + SocketPath() + ": " + std::strerror(errno);
    ::unlink(SocketPath().c_str());
    return false;
  }
  hub->uid = m_uid.load();
  hub->handler = std::move(handler);
  hub->seen = m_seen;
  if (!m_listener.Start([hub](CStoppableThread& self) { Serve(*hub, self); })) {
    // Nobody would answer: the socket goes again, so another start does not wait on it.
    m_error = "cannot start the thread that listens on " + SocketPath();
    ::unlink(SocketPath().c_str());
    return false;
  }
  m_hub = std::move(hub);
  return true;
}

void CAppInstance::Serve(Hub& hub, CStoppableThread& self) {
  while (!self.StopRequested()) {
    // Asleep until a connection comes or Release writes the wake pipe.
    pollfd p[2] = {{hub.listenFd, POLLIN, 0}, {hub.wake[0], POLLIN, 0}};
    if (::poll(p, 2, -1) <= 0) continue;
    if (p[1].revents & POLLIN) return;
    if (!(p[0].revents & POLLIN)) continue;
    int c = ::accept4(hub.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    if (!PeerIs(c, hub.uid)) {
      ::close(c);
      ++*hub.seen;
      continue;
    }
    // A message ends when its peer closes or is silent a second; a peer that sends slowly holds
    // the read no longer than the stop.
    std::string msg;
    char buf[4096];
    while (msg.size() < kMaxMessage) {
      pollfd q[2] = {{c, POLLIN, 0}, {hub.wake[0], POLLIN, 0}};
      if (::poll(q, 2, 1000) <= 0) break;
      if (q[1].revents & POLLIN) {
        ::close(c);
        return;  // stopped: what was read goes nowhere
      }
      ssize_t got = ::read(c, buf, sizeof buf);
      if (got <= 0) break;
      msg.append(buf, static_cast<size_t>(got));
    }
    ::close(c);
    if (!msg.empty() && msg.size() < kMaxMessage && hub.handler) hub.handler(msg);
    ++*hub.seen;
  }
}

bool CAppInstance::PeerIs(int fd, uid_t uid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred && cred.uid == uid;
}

void CAppInstance::StopListening() {
  if (m_hub) {
    char c = 1;
    ssize_t w = ::write(m_hub->wake[1], &c, 1);
    (void)w;
  }
  m_listener.Stop();
  if (m_hub) {
    // The descriptors close with the last hold on them: now, or when a job left behind ends.
    m_hub.reset();
    ::unlink(SocketPath().c_str());
  }
}

void CAppInstance::Release() {
  StopListening();
  if (m_lockFd >= 0) {
    ::flock(m_lockFd, LOCK_UN);
    ::close(m_lockFd);
    m_lockFd = -1;
  }
}

bool CAppInstance::Send(const std::string& message) {
  // Only to a socket of the user's own folder that the user owns, whose listener runs as the user.
  if (!PickFolder()) return false;
  struct stat st;
  if (::lstat(SocketPath().c_str(), &st) != 0 || !IsOwnSocket(st, m_uid.load())) return false;
  sockaddr_un a;
  if (!FillAddress(SocketPath(), a)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && PeerIs(fd, m_uid.load());
  size_t done = 0;
  while (ok && done < message.size()) {
    ssize_t w = ::send(fd, message.data() + done, message.size() - done, MSG_NOSIGNAL);
    if (w <= 0) ok = false;
    else done += static_cast<size_t>(w);
  }
  ::close(fd);
  return ok;
}
