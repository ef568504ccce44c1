// The base of every connection module of the session: a hidden child window with a name that the
// module manager keeps in registration order and drives through its steps. InitPre and TermPos
// run on the manager's worker thread, everything else on the UI thread; the base holds no lock.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CMgrBase : public CWnd {
 public:
  CMgrBase() = default;
  ~CMgrBase() override;
  CMgrBase(const CMgrBase&) = delete;
  CMgrBase& operator=(const CMgrBase&) = delete;

  // Worker thread: sets *pOk to 1 when given; TRUE.
  virtual BOOL InitPre(BOOL* pOk);
  // UI thread: creates the hidden module window under pParent (NULL: the first main frame).
  // TRUE when the window exists afterwards; FALSE for a parent that is not a window.
  virtual BOOL InitPos(CWnd* pParent);
  virtual BOOL TermPre();
  // Worker thread: marks the module closing; notifications are ignored from then on.
  virtual BOOL TermPos();
  // nParam's meaning is the module's (silent mode for the login module, the service for push).
  virtual BOOL Connect(int nState, int nParam);
  virtual int GetConnState();
  virtual void SetConnState(int nState);
  virtual LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam);
  virtual int FilterMsg(int nMsg);
  virtual void IdleProc();

  const CString& GetName() const { return m_strName; }
  CWnd* GetParentWnd() const { return m_pParent; }
  BOOL IsClosing() const { return m_bClosing; }
  int GetCmdLineResult() const { return m_nCmdLineResult; }
  void SetCmdLineResult(int n) { m_nCmdLineResult = n; }

  // A heap block the module owns from now on (the previous one is freed).
  template <class T>
  void AttachBlock(T* p) {
    FreeBlock();
    m_pBlock = p;
    m_pfnFreeBlock = +[](void* b) { delete static_cast<T*>(b); };
  }
  // The same for an array allocated with new[].
  template <class T>
  void AttachArrayBlock(T* p) {
    FreeBlock();
    m_pBlock = p;
    m_pfnFreeBlock = +[](void* b) { delete[] static_cast<T*>(b); };
  }
  template <class T>
  T* GetBlock() const {
    return static_cast<T*>(m_pBlock);
  }

  // The id the next module window gets (process-wide, the first window gets 1).
  static UINT PeekNextWindowId();

 protected:
  CString m_strName;
  CWnd* m_pParent = nullptr;
  void* m_pBlock = nullptr;
  BOOL m_bClosing = FALSE;
  int m_nCmdLineResult = 0;

  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void FreeBlock();
  void (*m_pfnFreeBlock)(void*) = nullptr;
};
