/*
 * Posts a window message for the changes inotify reports in one folder, with a flag per kind that
 * holds repeats back until Taken. Start sets up the watch before it launches the worker, so a
 * folder that cannot be watched leaves no thread behind. The worker closes the inotify descriptor;
 * Stop closes the eventfd. When the folder goes, the worker ends by itself, and Stop still has to
 * join it.
 */
#include "miratholm/diag/LogFolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include "platform/user/user.h"
#include "platform/win32/pathmap.h"

namespace {
int Slot(WPARAM kind) { return kind == FOLDER_WATCH_FILE_WRITTEN ? 0 : kind == FOLDER_WATCH_FILE_NAMES ? 1 : 2; }
}  // namespace

CLogFolderWatcher::~CLogFolderWatcher() { Stop(); }

void CLogFolderWatcher::SetFolder(const std::string& folder) {
  // "C:/LOG" and "a\b" are converted, "/var/log" is kept.
  m_folder = folder.find('\\') != std::string::npos || (folder.size() > 1 && folder[1] == ':')
                 ? PosixPathFromWin(folder.c_str())
                 : folder;
}

BOOL CLogFolderWatcher::Start() {
  // Assigning to a std::thread that is still joinable would end the program.
  Stop();
  int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return FALSE;
  const uint32_t mask = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                        IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB;
  if (inotify_add_watch(fd, m_folder.c_str(), mask) < 0) {
    close(fd);
    return FALSE;
  }
  m_stopFd = eventfd(0, EFD_CLOEXEC);
  if (m_stopFd < 0) {
    close(fd);
    return FALSE;
  }
  for (auto& p : m_pending) p = false;
  int stopFd = m_stopFd;
  m_thread = std::thread([this, fd, stopFd] { Run(fd, stopFd); });
  return TRUE;
}

void CLogFolderWatcher::Stop() {
  if (!m_thread.joinable()) return;
  uint64_t one = 1;
  ssize_t w = write(m_stopFd, &one, sizeof one);
  (void)w;
  m_thread.join();
  // Closed after the join, as the worker polls it until then.
  close(m_stopFd);
  m_stopFd = -1;
}

void CLogFolderWatcher::Taken(WPARAM kind) { m_pending[Slot(kind)] = false; }

void CLogFolderWatcher::Post(WPARAM kind) {
  // Raised before posting: the other way round, a quick Taken could be overwritten and the kind
  // stay blocked.
  if (m_pending[Slot(kind)].exchange(true)) return;
  // Nothing was posted, so the next change may try again.
  if (!m_hwnd || !PostMessageA(m_hwnd, WM_FOLDER_WATCH, kind, 0)) m_pending[Slot(kind)] = false;
}

void CLogFolderWatcher::Run(int fd, int stopFd) {
  alignas(inotify_event) char buf[8192];
  for (bool gone = false; !gone;) {
    pollfd pf[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    if (poll(pf, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (pf[1].revents) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) continue;
    for (char* p = buf; p < buf + n;) {
      auto* ev = reinterpret_cast<inotify_event*>(p);
      p += sizeof(inotify_event) + ev->len;
      if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        Post(FOLDER_WATCH_FOLDER_NAMES);
        // Ends the outer loop only; the rest of this batch is still handled.
        gone = true;
      } else if (ev->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
        Post(ev->mask & IN_ISDIR ? FOLDER_WATCH_FOLDER_NAMES : FOLDER_WATCH_FILE_NAMES);
      } else if (!(ev->mask & IN_ISDIR) && (ev->mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB))) {
        Post(FOLDER_WATCH_FILE_WRITTEN);
      }
    }
  }
  close(fd);
}
