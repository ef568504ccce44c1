// The window side's state per thread (private to the framework's window classes): the handle
// maps of windows, device contexts and temporary drawing objects, the window being created,
// the message being handled, the thread's frames and its message-loop bookkeeping.
//
// Windows and DCs belong to the thread that made them, as in the framework, so their maps are
// per thread and need no lock. Drawing objects are shared between threads: the map of their
// owners is process-wide (CGdiObject.cpp); only their temporaries live here.
//
// The state is made on first use and freed when the thread ends; AfxGetThreadState() answers
// NULL while a thread's thread-local objects are being destroyed.
#pragma once
#include <unordered_map>
#include <vector>

#include "platform/user/user.h"

class CWnd;
class CDC;
class CGdiObject;
class CFrameWnd;
class CWinThread;

struct AfxThreadState {
  // ---- Handle maps ----
  std::unordered_map<HWND, CWnd*> permanentWnd;
  std::unordered_map<HWND, CWnd*> temporaryWnd;
  std::unordered_map<HDC, CDC*> permanentDC;
  std::unordered_map<HDC, CDC*> temporaryDC;
  std::unordered_map<HGDIOBJ, CGdiObject*> temporaryGdi;
  // Temporaries of handles that were deleted and given out again as another kind of object:
  // kept (a caller may still hold one this message) until the map is cleared.
  std::vector<CGdiObject*> retiredGdi;
  int nTempMapLock = 0;
  // The last permanent look-up: most messages in a row go to the same window.
  HWND hWndLast = nullptr;
  CWnd* pWndLast = nullptr;

  // ---- Creation ----
  CWnd* pWndInit = nullptr;  // the object whose window CreateWindowEx is making
  HHOOK hHookCreate = nullptr;
  int nHookUsers = 0;

  // ---- Messages ----
  // The message AfxCallWndProc is handling (Default() repeats it): its hwnd, message and
  // parameters, kept on AfxCallWndProc's stack; NULL outside any. lastSentMsg is the copy
  // GetCurrentMessage hands out, with the time and point filled in.
  const MSG* pSentMsg = nullptr;
  MSG lastSentMsg{};
  MSG msgCur{};       // the message the loop retrieved last
  POINT ptCursorLast{-1, -1};
  UINT nMsgLast = 0;
  HWND hLockoutNotifyWindow = nullptr;

  // ---- Threads and frames ----
  CWinThread* pThread = nullptr;
  CFrameWnd* pFrameList = nullptr;

  CWnd* LookupPermanentWnd(HWND hWnd) {
    if (hWnd == hWndLast && hWnd != nullptr) return pWndLast;
    auto it = permanentWnd.find(hWnd);
    if (it == permanentWnd.end()) return nullptr;
    hWndLast = hWnd;
    pWndLast = it->second;
    return it->second;
  }
  void SetPermanentWnd(HWND hWnd, CWnd* pWnd) {
    permanentWnd[hWnd] = pWnd;
    if (hWnd == hWndLast) pWndLast = pWnd;
  }
  void RemovePermanentWnd(HWND hWnd) {
    permanentWnd.erase(hWnd);
    if (hWnd == hWndLast) {
      hWndLast = nullptr;
      pWndLast = nullptr;
    }
  }
};

AfxThreadState* AfxGetThreadState();
// The message path's read of the same state: the pointer itself, without a call, once it is made.
extern __thread AfxThreadState* afx_t_threadState __attribute__((tls_model("initial-exec")));
inline AfxThreadState* AfxGetThreadStateInline() {
  AfxThreadState* s = afx_t_threadState;
  return s != nullptr ? s : AfxGetThreadState();
}
// Deletes the thread's temporary windows, DCs and drawing objects (never their handles).
void AfxDeleteTempObjects(AfxThreadState* pState);

// Makes a temporary object for a window nobody drives: of the class registered for the
// window's class name, else a plain CWnd.
CWnd* AfxNewTempWnd(HWND hWnd);
