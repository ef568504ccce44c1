// The log viewer's folder watcher: a worker thread that watches one folder (inotify) and posts
// 1445 to a window: wParam 24 when a file in it was written or changed size, 1 when file names
// in it changed (created, deleted, renamed), 2 when folder names in it changed or the folder
// itself was deleted or moved. A kind already posted and not yet taken (Taken) is not posted
// again, so a busy log does not flood the window.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "platform/win32/wintypes.h"

constexpr UINT WM_FOLDER_WATCH = 1445;
enum : WPARAM { FOLDER_WATCH_FILE_WRITTEN = 24, FOLDER_WATCH_FILE_NAMES = 1, FOLDER_WATCH_FOLDER_NAMES = 2 };

class CLogFolderWatcher {
 public:
  CLogFolderWatcher() = default;
  ~CLogFolderWatcher();
  CLogFolderWatcher(const CLogFolderWatcher&) = delete;
  CLogFolderWatcher& operator=(const CLogFolderWatcher&) = delete;

  void SetWindow(HWND hwnd) { m_hwnd = hwnd; }
  // A POSIX or Windows path; takes effect at the next Start.
  void SetFolder(const std::string& folder);
  // Stops a running worker and starts watching the folder; FALSE when it cannot be watched.
  BOOL Start();
  void Stop();
  BOOL IsRunning() const { return m_thread.joinable(); }
  // The window took the notice of this kind: the next one may be posted.
  void Taken(WPARAM kind);

 private:
  void Run(int fd, int stopFd);
  void Post(WPARAM kind);
  HWND m_hwnd = nullptr;
  std::string m_folder;
  std::thread m_thread;
  int m_stopFd = -1;
  std::atomic<bool> m_pending[3] = {};
};
