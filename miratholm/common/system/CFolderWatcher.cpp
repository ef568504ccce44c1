#include "miratholm/common/system/CFolderWatcher.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace favorites {

namespace {
constexpr uint32_t kNameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
constexpr auto kStopWait = std::chrono::milliseconds(5000);

// Watches dir and every folder below it; symbolic links are not followed.
void WatchTree(int fd, const std::string& dir) {
  if (inotify_add_watch(fd, dir.c_str(), kNameChanges & ~IN_ONLYDIR) < 0) return;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) WatchTree(fd, path);
  }
  closedir(d);
}
}  // namespace

// What the worker thread shares with its watcher; it outlives the watcher when a callback does
// not return within the stop wait, so the thread never touches a destroyed object.
struct CFolderWatcher::Worker {
  std::string folder;
  std::atomic<IFolderChangeCallback*> callback{nullptr};
  int stopFd = -1;
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;

  ~Worker() {
    if (stopFd >= 0) close(stopFd);
  }

  void Run() {
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    struct stat st;
    if (fd >= 0 && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      WatchTree(fd, folder);
      Loop(fd);
    }
    if (fd >= 0) close(fd);
    std::lock_guard<std::mutex> lk(m);
    finished = true;
    cv.notify_all();
  }

  void Loop(int fd) {
    // Watches are kept per folder; paths of new folders are found by walking the tree again.
    alignas(inotify_event) char buf[16 * 1024];
    for (;;) {
      pollfd fds[2] = {{stopFd, POLLIN, 0}, {fd, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[0].revents != 0) return;
      bool changed = false, newFolder = false;
      for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        for (char* p = buf; p < buf + n;) {
          auto* ev = reinterpret_cast<inotify_event*>(p);
          if (ev->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) changed = true;
          if ((ev->mask & IN_ISDIR) && (ev->mask & (IN_CREATE | IN_MOVED_TO))) newFolder = true;
          p += sizeof(inotify_event) + ev->len;
        }
      }
      if (newFolder) WatchTree(fd, folder);  // adding a watch twice only refreshes it
      if (!changed) continue;
      if (IFolderChangeCallback* cb = callback.load()) {
        try {
          cb->OnFolderChanged();
        } catch (...) {
          // A callback's failure must not end the watching.
        }
      }
    }
  }
};

CFolderWatcher::CFolderWatcher() = default;

CFolderWatcher::~CFolderWatcher() { Stop(); }

void CFolderWatcher::SetFolder(const char* folder) {
  Stop();
  m_folder = folder != nullptr ? folder : "";
}

void CFolderWatcher::SetCallback(IFolderChangeCallback* callback) {
  m_callback = callback;
  if (m_worker) m_worker->callback = callback;
}

BOOL CFolderWatcher::Start() {
  if (m_folder.IsEmpty()) return FALSE;
  Stop();
  auto worker = std::make_shared<Worker>();
  worker->folder = static_cast<LPCSTR>(m_folder);
  worker->callback = m_callback;
  worker->stopFd = eventfd(0, EFD_CLOEXEC);
  if (worker->stopFd < 0) return FALSE;
  try {
    std::thread([worker] { worker->Run(); }).detach();
  } catch (...) {
    return FALSE;
  }
  m_worker = std::move(worker);
  return TRUE;
}

void CFolderWatcher::Stop() {
  if (!m_worker) return;
  std::shared_ptr<Worker> worker = std::move(m_worker);
  worker->callback = nullptr;  // no call starts after Stop, whatever the wait gives
  uint64_t one = 1;
  (void)!write(worker->stopFd, &one, sizeof one);
  std::unique_lock<std::mutex> lk(worker->m);
  worker->cv.wait_for(lk, kStopWait, [&] { return worker->finished; });
}

}  // namespace favorites
