// CWinThread and AfxBeginThread: worker threads (a function and its parameter) and user-
// interface threads (a CWinThread subclass made from its run-time class, which runs
// InitInstance, then Run, then ExitInstance).
//
//   CWinThread* t = AfxBeginThread(Worker, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
//   t->m_bAutoDelete = FALSE;  // keep the object (and m_hThread) after the thread ends
//   t->ResumeThread();
//   ... WaitForSingleObject(t->m_hThread, INFINITE); delete t;
//
// With m_bAutoDelete TRUE (the default) the object deletes itself, closing m_hThread, when the
// thread ends, as in the framework.
//
// The message pump of user-interface threads belongs to the window side of the framework:
// CWinThread::Run calls the procedure installed with AfxSetThreadRunProc, and without one runs
// no loop and returns ExitInstance(). CWinThread is a CCmdTarget, as in the framework
// (platform/mfc/CCmdTarget.h includes only CObject.h, since this header includes it).
#pragma once
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CObject.h"
#include "platform/win32/threads.h"

class CWnd;
struct tagMSG;

typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread();
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  // Starts the thread (CREATE_SUSPENDED leaves it waiting for ResumeThread). FALSE when the
  // thread cannot be made.
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

  CWnd* m_pMainWnd;
  CWnd* m_pActiveWnd;
  BOOL m_bAutoDelete;
  HANDLE m_hThread;
  DWORD m_nThreadID;
  operator HANDLE() const { return m_hThread; }

  int GetThreadPriority();
  BOOL SetThreadPriority(int nPriority);
  DWORD SuspendThread();
  DWORD ResumeThread();

  virtual BOOL InitInstance();
  virtual int Run();
  virtual BOOL PreTranslateMessage(struct tagMSG* pMsg);
  virtual BOOL OnIdle(LONG lCount);
  virtual int ExitInstance();
  virtual CWnd* GetMainWnd();
  // Deletes the object when m_bAutoDelete is set; called when the thread ends.
  virtual void Delete();

  AFX_THREADPROC m_pfnThreadProc;
  LPVOID m_pThreadParams;
};

// The message loop of a user-interface thread: runs until the thread's main window is gone
// and returns the exit code.
typedef int (*AFX_THREAD_RUN_PROC)(CWinThread* pThread);
void AFXAPI AfxSetThreadRunProc(AFX_THREAD_RUN_PROC pfn);

// NULL when the thread cannot be made (the object is then already deleted).
CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// pThreadClass must be a dynamically creatable class derived from CWinThread.
CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
