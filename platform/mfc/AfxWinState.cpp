#include "platform/mfc/AfxWinState.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/afxcmn.h"

// The pointer is trivially destructible and so stays readable while the thread's other
// thread-local objects are destroyed; the owner frees the state with the thread. Every message
// reads it: the initial-exec model makes that a plain load instead of a call into the dynamic
// loader (the library is loaded with the program, never opened later).
__thread AfxThreadState* afx_t_threadState = nullptr;

namespace {

[[gnu::tls_model("initial-exec")]] thread_local bool t_stateDead = false;

struct StateOwner {
  ~StateOwner() {
    AfxThreadState* s = afx_t_threadState;
    t_stateDead = true;
    if (s == nullptr) return;
    AfxDeleteTempObjects(s);
    afx_t_threadState = nullptr;
    delete s;
  }
};
thread_local StateOwner t_stateOwner;

struct TempClass {
  std::string name;
  CRuntimeClass* pClass;
};
std::mutex& TempClassLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
// The controls' own classes are known from the start, so that casting GetDlgItem's answer to
// the control's class is sound.
std::vector<TempClass>& TempClasses() {
  static auto* v = new std::vector<TempClass>{
      {WC_BUTTONA, RUNTIME_CLASS(CButton)},
      {WC_STATICA, RUNTIME_CLASS(CStatic)},
      {WC_EDITA, RUNTIME_CLASS(CEdit)},
      {WC_SCROLLBARA, RUNTIME_CLASS(CScrollBar)},
      {WC_LISTBOXA, RUNTIME_CLASS(CListBox)},
      {WC_COMBOBOXA, RUNTIME_CLASS(CComboBox)},
      {WC_HEADERA, RUNTIME_CLASS(CHeaderCtrl)},
      {WC_LISTVIEWA, RUNTIME_CLASS(CListCtrl)},
      {WC_TREEVIEWA, RUNTIME_CLASS(CTreeCtrl)},
      {WC_TABCONTROLA, RUNTIME_CLASS(CTabCtrl)},
      {TOOLTIPS_CLASSA, RUNTIME_CLASS(CToolTipCtrl)},
      {PROGRESS_CLASSA, RUNTIME_CLASS(CProgressCtrl)},
      {UPDOWN_CLASSA, RUNTIME_CLASS(CSpinButtonCtrl)},
      {TRACKBAR_CLASSA, RUNTIME_CLASS(CSliderCtrl)},
      {MONTHCAL_CLASSA, RUNTIME_CLASS(CMonthCalCtrl)},
      {DATETIMEPICK_CLASSA, RUNTIME_CLASS(CDateTimeCtrl)},
  };
  return *v;
}

bool SameNameNoCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] != '\0' && i < b.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = (char)(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = (char)(y - 'A' + 'a');
    if (x != y) return false;
  }
  return a[i] == '\0' && i == b.size();
}

}  // namespace

AfxThreadState* AfxGetThreadState() {
  if (afx_t_threadState == nullptr && !t_stateDead) {
    (void)&t_stateOwner;  // the owner must exist for the state to be freed with the thread
    afx_t_threadState = new AfxThreadState;
  }
  return afx_t_threadState;
}

void AfxDeleteTempObjects(AfxThreadState* s) {
  // Take the maps first: a destructor below must not find (or touch) an entry being deleted.
  auto wnds = std::move(s->temporaryWnd);
  auto dcs = std::move(s->temporaryDC);
  auto gdis = std::move(s->temporaryGdi);
  s->temporaryWnd.clear();
  s->temporaryDC.clear();
  s->temporaryGdi.clear();
  for (auto& [h, p] : wnds) {
    p->m_hWnd = nullptr;  // the window is not ours to destroy
    delete p;
  }
  for (auto& [h, p] : dcs) {
    p->m_hDC = nullptr;
    p->m_hAttribDC = nullptr;
    delete p;
  }
  for (auto& [h, p] : gdis) {
    p->m_hObject = nullptr;
    delete p;
  }
  auto retired = std::move(s->retiredGdi);
  s->retiredGdi.clear();
  for (CGdiObject* p : retired) delete p;
}

void AFXAPI AfxRegisterTempWndClass(LPCSTR lpszWndClass, CRuntimeClass* pClass) {
  if (lpszWndClass == nullptr || pClass == nullptr) return;
  std::lock_guard<std::mutex> lk(TempClassLock());
  for (TempClass& t : TempClasses()) {
    if (SameNameNoCase(lpszWndClass, t.name)) {
      t.pClass = pClass;
      return;
    }
  }
  TempClasses().push_back(TempClass{lpszWndClass, pClass});
}

CWnd* AfxNewTempWnd(HWND hWnd) {
  CRuntimeClass* pClass = nullptr;
  {
    std::lock_guard<std::mutex> lk(TempClassLock());
    if (!TempClasses().empty()) {
      char name[256];
      if (::GetClassNameA(hWnd, name, (int)sizeof(name)) > 0) {
        for (const TempClass& t : TempClasses()) {
          if (SameNameNoCase(name, t.name)) {
            pClass = t.pClass;
            break;
          }
        }
      }
    }
  }
  if (pClass != nullptr && pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd))) {
    if (CObject* p = pClass->CreateObject()) return static_cast<CWnd*>(p);
  }
  return new CWnd;
}

void AFXAPI AfxLockTempMaps() {
  if (AfxThreadState* s = AfxGetThreadState()) ++s->nTempMapLock;
}

BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return TRUE;
  if (s->nTempMapLock > 0) --s->nTempMapLock;
  if (s->nTempMapLock != 0) return FALSE;
  if (bDeleteTemps) AfxDeleteTempObjects(s);
  return TRUE;
}
