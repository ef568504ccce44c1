/*
 * Turns the inotify events of one folder into window messages, with at most one message of a kind
 * waiting to be taken. The caller's thread opens each descriptor in Arm; the worker gets the first
 * as Run's argument and later ones through m_armed, under m_armMu, and closes those it took. The
 * worker sleeps in poll on that descriptor and on the eventfd. Stop and Rearm set their flag
 * before they write to the eventfd, so the woken worker finds it set. m_bRunning has no lock:
 * Start, Rearm and Stop belong on one thread.
 */
#include "miratholm/diag/FolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/user/message.h"
#include "platform/win32/pathmap.h"

CFolderWatcher::CFolderWatcher() { m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

CFolderWatcher::~CFolderWatcher() {
  if (m_bRunning) Stop();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
  // A descriptor that a Rearm left and the thread ended without taking.
  if (m_armed >= 0) ::close(m_armed);
}

int CFolderWatcher::Arm() const {
  int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  const std::string folder = PosixPathFromWin(m_strFolder);
  // A folder that cannot be watched gives no messages; the events still count.
  if (fd >= 0 && (folder.empty() || ::inotify_add_watch(fd, folder.c_str(),
                                                        IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                                            IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) < 0)) {
    ::close(fd);
    // Run accepts -1 and then waits on the eventfd alone, so a later Rearm can still give it a
    // folder.
    fd = -1;
  }
  return fd;
}

void CFolderWatcher::Start() {
  if (m_bRunning || m_wakeFd < 0) return;
  // Reset while no worker runs. The count that Stop leaves in the eventfd costs the new worker one
  // empty round.
  m_bStop = false;
  m_bRearm = false;
  m_posted = 0;
  const int fd = Arm();
  try {
    m_thread = std::thread([this, fd] { Run(fd); });
    m_bRunning = TRUE;
  } catch (...) {
    // No thread came to own the descriptor, so it is closed here.
    if (fd >= 0) ::close(fd);
    m_bRunning = FALSE;
  }
}

void CFolderWatcher::Rearm() {
  if (!m_bRunning) return;
  const int fd = Arm();
  {
    std::lock_guard lk(m_armMu);
    if (m_armed >= 0) ::close(m_armed);
    m_armed = fd;
  }
  // Set after the descriptor is in place: a worker that saw the flag first would take -1 and watch
  // nothing.
  m_bRearm = true;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

namespace {
unsigned KindBit(WPARAM kind) { return kind == kFolderChangeContents ? 4u : kind == kFolderChangeDirName ? 2u : 1u; }
}  // namespace

// Best called before looking at the folder: a change made during the look is then posted again.
void CFolderWatcher::Taken(WPARAM kind) { m_posted.fetch_and(~KindBit(kind)); }

void CFolderWatcher::Stop() {
  if (!m_bRunning || m_wakeFd < 0) return;
  m_bStop = true;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof one);
  if (m_thread.joinable()) m_thread.join();
  m_bRunning = FALSE;
}

void CFolderWatcher::Run(int fd) {
  for (;;) {
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = ::poll(fds, fd >= 0 ? 2 : 1, -1);
    if (m_bStop) break;
    if (fds[0].revents & POLLIN) {
      // Reading sets the count back to 0; otherwise poll would return at once for ever.
      uint64_t value = 0;
      [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &value, sizeof value);
    }
    if (m_bRearm.exchange(false)) {
      // Events of the old folder not yet read go with its descriptor.
      if (fd >= 0) ::close(fd);
      std::lock_guard lk(m_armMu);
      fd = m_armed;
      m_armed = -1;
      continue;
    }
    if (ready < 0) continue;  // interrupted: wait again
    if (fd < 0 || !(fds[1].revents & POLLIN)) continue;
    // One message per kind of change of this batch, in the order the kinds first came.
    alignas(inotify_event) char buffer[4096];
    std::vector<WPARAM> kinds;
    for (;;) {
      // Reads until nothing is left, which ends the loop only because the descriptor does not
      // block.
      const ssize_t len = ::read(fd, buffer, sizeof buffer);
      if (len <= 0) break;
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= len;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        WPARAM kind = 0;
        // The folder itself deleted or moved away counts as a change of folder names, as a
        // folder's own removal does for its parent's watcher.
        if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF))
          kind = kFolderChangeDirName;
        else if (e->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
          kind = (e->mask & IN_ISDIR) ? kFolderChangeDirName : kFolderChangeFileName;
        else if ((e->mask & (IN_MODIFY | IN_ATTRIB)) && !(e->mask & IN_ISDIR))
          kind = kFolderChangeContents;
        bool seen = false;
        for (WPARAM k : kinds) seen = seen || k == kind;
        if (kind != 0 && !seen) kinds.push_back(kind);
        // Records differ in length: the 16-byte header plus a padded name, so 32 bytes for
        // "x0.log".
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    // fetch_or returns the bits as they were: with 4 already set, another 0x18 is not posted.
    if (m_hTarget)
      for (WPARAM k : kinds)
        if (!(m_posted.fetch_or(KindBit(k)) & KindBit(k))) ::PostMessageA(m_hTarget, kMsgFolderChanged, k, 0);
  }
  if (fd >= 0) ::close(fd);
}

BOOL IsExistingFolder(const CString& strPath) {
  const std::string posix = PosixPathFromWin(strPath);
  struct stat st {};
  return !posix.empty() && ::stat(posix.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
