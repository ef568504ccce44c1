// What the files of the window class share apart from its header: the framework's own access to
// the object's private side and the helpers more than one of them needs.
#pragma once

#include "platform/mfc/AfxWinState.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"

struct AfxWndInternals {
  static const AFX_MSGMAP* MessageMapOf(const CWnd* pWnd) { return pWnd->GetMessageMap(); }
  // The object takes the new window: its handle, and for windows of other classes the window
  // procedure (the old one is called for whatever the object does not handle).
  static void AttachNew(CWnd* pWnd, HWND hWnd, bool subclass) {
    pWnd->Attach(hWnd);
    pWnd->PreSubclassWindow();
    if (subclass) {
      WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&CWnd::AfxWndProc);
      if (old != &CWnd::AfxWndProc && pWnd->m_pfnSuper == nullptr) pWnd->m_pfnSuper = old;
    }
  }

  // The end of a window's life for its object: the main window's end posts WM_QUIT, the old
  // window procedure comes back, the object is detached, then told (PostNcDestroy).
  static void AfterNcDestroy(CWnd* pWnd) {
    if (CWinThread* pThread = AfxGetThread()) {
      if (pThread->m_pMainWnd == pWnd) {
        AfxPostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
      }
      if (pThread->m_pActiveWnd == pWnd) pThread->m_pActiveWnd = nullptr;
    }
    if (CWinApp* pApp = AfxGetApp()) {
      // A worker thread's object does not know the main window; the application's does.
      if (pApp != AfxGetThread() && pApp->m_pMainWnd == pWnd) pApp->m_pMainWnd = nullptr;
    }
    if (pWnd->m_hWnd != nullptr && pWnd->m_pfnSuper != nullptr &&
        (WNDPROC)::GetWindowLongPtrA(pWnd->m_hWnd, GWLP_WNDPROC) == &CWnd::AfxWndProc)
      ::SetWindowLongPtrA(pWnd->m_hWnd, GWLP_WNDPROC, (LONG_PTR)pWnd->m_pfnSuper);
    pWnd->Detach();
    pWnd->PostNcDestroy();
  }
};

// The first messages a new window gets; only these may attach the object being created.
inline bool IsCreationMessage(UINT msg) {
  return msg == WM_GETMINMAXINFO || msg == WM_NCCREATE || msg == WM_NCCALCSIZE || msg == WM_CREATE;
}

// The message being handled, all zero outside any.
inline MSG SentMsg(const AfxThreadState* s) {
  if (s->pSentMsg == nullptr) return MSG{};
  const MSG& m = *s->pSentMsg;
  MSG out{};
  out.hwnd = m.hwnd;
  out.message = m.message;
  out.wParam = m.wParam;
  out.lParam = m.lParam;
  return out;
}
