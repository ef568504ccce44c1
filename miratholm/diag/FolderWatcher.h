// Watches one folder (not its sub-folders) on a worker thread and posts 0x5A5 to a window when
// something in it changes: wParam 0x18 a file's contents or size, 1 a file created, removed or
// renamed, 2 a folder created, removed or renamed. The log viewer refreshes its file list with it.
// A kind already posted is not posted again until the window says it took it (Taken), so a log
// that is written all the time does not flood the window's queue.
//
// The owner sets the window and the folder before Start or Rearm, which watch the folder before
// they return (the thread never reads the folder itself).
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

inline constexpr UINT kMsgFolderChanged = 0x5A5;
enum : WPARAM {
  kFolderChangeContents = 0x18,
  kFolderChangeFileName = 1,
  kFolderChangeDirName = 2,
};

class CFolderWatcher {
 public:
  CFolderWatcher();
  virtual ~CFolderWatcher();
  CFolderWatcher(const CFolderWatcher&) = delete;
  CFolderWatcher& operator=(const CFolderWatcher&) = delete;

  HWND m_hTarget = nullptr;
  CString m_strFolder;  // program path

  // The folder is watched before Start and Rearm return, so no change made after them is missed.
  void Start();
  // The thread watches m_strFolder anew.
  void Rearm();
  // Ends the thread and waits for it, so nothing of the watcher is touched afterwards.
  void Stop();
  BOOL IsRunning() const { return m_bRunning; }
  // The window handled the message of this kind: the next change of it is posted again.
  void Taken(WPARAM kind);

 private:
  void Run(int fd);
  // A new inotify descriptor watching m_strFolder; -1 when the folder cannot be watched.
  int Arm() const;
  std::thread m_thread;
  std::mutex m_armMu;
  int m_armed = -1;  // the descriptor a Rearm made, for the thread to take (m_armMu)
  int m_wakeFd = -1;  // eventfd: 1 re-arm, a large value stop
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bRearm{false};
  std::atomic<unsigned> m_posted{0};  // bits of the kinds posted and not yet taken
  BOOL m_bRunning = FALSE;
};

// The path names an existing folder.
BOOL IsExistingFolder(const CString& strPath);
