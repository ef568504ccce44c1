/*
 * Ties CWinThread objects to system threads. AfxBeginThread makes the object, starts its thread
 * suspended, sets the priority and then lets it go. AfxThreadEntry runs on the new thread and
 * takes one of two paths: a plain worker function, or InitInstance followed by Run. Run hands over
 * to a loop installed through AfxSetThreadRunProc, so this code needs no knowledge of messages.
 */
#include "platform/mfc/CWinThread.h"

#include <atomic>

#include "platform/win32/handles.h"
#include "platform/win32/lasterror.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

// Atomic because user-interface threads read it in Run while another thread may be setting it.
// While it is null, Run goes straight to ExitInstance.
std::atomic<AFX_THREAD_RUN_PROC> g_runProc{nullptr};

DWORD WINAPI AfxThreadEntry(LPVOID pParam) {
  CWinThread* pThread = static_cast<CWinThread*>(pParam);
  int nResult;
  if (pThread->m_pfnThreadProc != nullptr) {
    nResult = (int)(*pThread->m_pfnThreadProc)(pThread->m_pThreadParams);
  } else if (!pThread->InitInstance()) {
    nResult = pThread->ExitInstance();
  } else {
    nResult = pThread->Run();
  }
  // With m_bAutoDelete set the object is gone after this call, so the exit code is already in a
  // local and pThread must not be touched again.
  pThread->Delete();
  return (DWORD)nResult;
}

}  // namespace

void AFXAPI AfxSetThreadRunProc(AFX_THREAD_RUN_PROC pfn) { g_runProc.store(pfn); }

CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE), m_hThread(nullptr), m_nThreadID(0),
      m_pfnThreadProc(nullptr), m_pThreadParams(nullptr) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread() {
  m_pfnThreadProc = pfnThreadProc;
  m_pThreadParams = pParam;
}

CWinThread::~CWinThread() {
  // Closing the handle does not stop the thread. Code that waits on m_hThread must clear
  // m_bAutoDelete first, or the handle vanishes with the object.
  if (m_hThread != nullptr) CloseHandle(m_hThread);
  m_hThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // m_hThread stays set after the thread ends, so an object can start only one thread in its life.
  if (m_hThread != nullptr) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  // Always made suspended, so that m_hThread and m_nThreadID are set before the thread can run
  // (and delete this object).
  DWORD id = 0;
  HANDLE h = ::CreateThread(lpSecurityAttrs, nStackSize, AfxThreadEntry, this, dwCreateFlags | CREATE_SUSPENDED, &id);
  if (h == nullptr) return FALSE;
  m_hThread = h;
  m_nThreadID = id;
  if ((dwCreateFlags & CREATE_SUSPENDED) == 0 && ::ResumeThread(h) == (DWORD)-1) return FALSE;
  return TRUE;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

// A class that keeps this default never reaches Run: its thread ends at once with ExitInstance's
// code.
BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run() {
  AFX_THREAD_RUN_PROC pfn = g_runProc.load();
  // ExitInstance is not called on this path, so calling it is left to the installed procedure.
  if (pfn != nullptr) return pfn(this);
  return ExitInstance();
}

BOOL CWinThread::PreTranslateMessage(struct tagMSG* pMsg) {
  (void)pMsg;
  return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  (void)lCount;
  return FALSE;
}

int CWinThread::ExitInstance() { return 0; }

CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd; }

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (pfnThreadProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    // Kept because the delete may overwrite the error the caller is to see.
    DWORD err = GetLastError();
    delete pThread;
    SetLastError(err);
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  // Once resumed, an auto-deleting thread may finish and free pThread before the caller uses it.
  // To keep the pointer, pass CREATE_SUSPENDED, clear m_bAutoDelete, then resume.
  if ((dwCreateFlags & CREATE_SUSPENDED) == 0) pThread->ResumeThread();
  return pThread;
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // The static_cast below relies on this check.
  if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CWinThread* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
  if (pThread == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    DWORD err = GetLastError();
    delete pThread;
    SetLastError(err);
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  if ((dwCreateFlags & CREATE_SUSPENDED) == 0) pThread->ResumeThread();
  return pThread;
}
