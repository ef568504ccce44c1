// The main frame's watcher of the user's favourites folder: a worker thread that waits for
// files or folders to be created, deleted or given a new name anywhere below one folder and
// calls its callback once per batch of such changes. Changes of a file's contents alone are not
// reported. The callback runs on the worker thread: it should only set a flag that the UI thread
// reads. Start, Stop and SetFolder are called on the UI thread.
//
// In namespace favorites: the import and export tools have a folder watcher of their own.
#pragma once
#include <memory>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

namespace favorites {

class IFolderChangeCallback {
 public:
  virtual void OnFolderChanged() = 0;
  virtual ~IFolderChangeCallback() = default;
};

class CFolderWatcher {
 public:
  CFolderWatcher();
  virtual ~CFolderWatcher();
  CFolderWatcher(const CFolderWatcher&) = delete;
  CFolderWatcher& operator=(const CFolderWatcher&) = delete;

  // Stops a running worker, then keeps the folder for the next Start.
  void SetFolder(const char* folder);
  // Not owned; a running worker calls the new one from the next change on. May be NULL.
  void SetCallback(IFolderChangeCallback* callback);
  // FALSE for an empty folder or when no thread can be made. A folder that cannot be watched
  // ends the worker at once without a report.
  BOOL Start();
  // Ends the worker, waiting up to 5000 ms (for a callback that runs meanwhile to return).
  void Stop();
  BOOL IsRunning() const { return m_worker != nullptr; }

  struct Worker;

 private:
  CString m_folder;
  IFolderChangeCallback* m_callback = nullptr;
  std::shared_ptr<Worker> m_worker;
};

}  // namespace favorites
