// Waiting on the UI thread for an asynchronous request without freezing the program. The request
// is started with the tracker's notification block (GetNotify); whoever completes it calls
// CRequestNotify::Complete, from any thread. Wait runs a nested message loop, so windows keep
// painting and buttons keep working, until the request completes, the time-out passes or a
// handler inside the loop calls Abort.
//
//   tracker.Init(hModuleWnd, 1);
//   request->Call(tracker.GetNotify());
//   int status;
//   if (tracker.Wait(request, 120, &status) && status == 0) ... tracker.GetResult() ...
//
// Status of a finished wait: 0 completed, 1 aborted (Abort's default), -2 timed out; a WM_QUIT
// met in the loop ends the wait as aborted and is posted again for the outer loop. One wait at
// a time: a Wait called from inside a running wait fails.
#pragma once
#include <memory>

#include "platform/user/user.h"

class CRequestTracker;

class CRequestNotify {
 public:
  // pRequest completed with the result object pResult (may be NULL). Thread-safe; a completion
  // after Fini is dropped.
  void Complete(const void* pRequest, void* pResult);

 private:
  friend class CRequestTracker;
  struct State;
  std::shared_ptr<State> m_state;
};

enum : int {
  REQUEST_COMPLETED = 0,
  REQUEST_ABORTED = 1,
  REQUEST_TIMEDOUT = -2,
};

class CRequestTracker {
 public:
  CRequestTracker();
  ~CRequestTracker();
  CRequestTracker(const CRequestTracker&) = delete;
  CRequestTracker& operator=(const CRequestTracker&) = delete;

  // Makes the tracker's message window on the calling thread (the thread that waits); hOwner
  // is the window the tracker works for and may be NULL. nFlags is kept for callers. FALSE
  // when the window cannot be made.
  BOOL Init(HWND hOwner, int nFlags);
  void Fini();
  BOOL IsInit() const;

  CRequestNotify* GetNotify() { return &m_notify; }

  // Waits for pRequest (NULL: for the next completion of any request) at most nTimeoutSeconds.
  // A completion that came before Wait counts. TRUE with *pStatus set when the wait ran; FALSE
  // when the tracker is not initialised, is called off its thread, or a wait is running.
  BOOL Wait(const void* pRequest, int nTimeoutSeconds, int* pStatus);
  // Ends the running wait with that status; no effect when none runs.
  void Abort(int nStatus = REQUEST_ABORTED);
  BOOL IsWaiting() const { return m_bWaiting; }
  // The result object of the completion that ended the last wait.
  void* GetResult() const { return m_pResult; }

 private:
  static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
  CRequestNotify m_notify;
  HWND m_hWnd = nullptr;
  DWORD m_dwThread = 0;
  bool m_bWaiting = false;
  bool m_bDone = false;
  int m_nStatus = 0;
  void* m_pResult = nullptr;
  const void* m_pWaitRequest = nullptr;
};
