// The login-time refresh of the quote library's base data, on a worker thread: the settings
// parts, the symbols of every exchange and the symbol groups, each step announced to the notify
// window by message 0x5A7 (wParam 2, lParam the step), the end by 0x5A7 with wParam 1 (success)
// or 0 (failed or aborted).
#pragma once
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

#define WM_DATA_REFRESH_PROGRESS 0x5A7

// Refresh steps (the lParam of a progress message).
enum : int {
  REFRESH_STEP_SETTING1 = 0x10000,
  REFRESH_STEP_SETTING2 = 0x20000,
  REFRESH_STEP_SETTING3 = 0x80000,
  REFRESH_STEP_EXCHANGE = 0x400000,  // + the exchange id
  REFRESH_STEP_GROUPS = 0x800000,
};

class CLoginRefreshThread {
 public:
  CLoginRefreshThread() = default;
  virtual ~CLoginRefreshThread();
  CLoginRefreshThread(const CLoginRefreshThread&) = delete;
  CLoginRefreshThread& operator=(const CLoginRefreshThread&) = delete;

  // Starts the worker that runs Run; FALSE when one runs already.
  virtual BOOL Start(HWND hNotify);
  // Asks the refresh to stop, waits for the worker (at most 15 s: then it is left to end on its
  // own and its messages are dropped) and tells the notify window the end (0x5A7, 0, 0).
  virtual void Abort();
  // The refresh itself (on the worker).
  virtual void Run();
  BOOL IsAbortRequested();
  BOOL IsRunning() const { return m_running; }

  // The DB address and key the refresh opens with (the login result's, by default from the
  // login library and the user settings).
  void SetServer(const CString& dbAddress, const CString& key);

 private:
  void Post(WPARAM wParam, LPARAM lParam);

  std::mutex m_mu;
  bool m_abort = false;
  bool m_silenced = false;  // an abandoned worker posts nothing
  HWND m_hNotify = nullptr;
  std::atomic<bool> m_running{false};
  std::thread m_thread;
  CString m_dbAddress, m_key;
  bool m_serverSet = false;
};
