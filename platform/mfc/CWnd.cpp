#include "platform/mfc/CWnd.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/mfc/AfxMsgCache.h"
#include "platform/mfc/AfxWinState.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/modules.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_COMPAREITEM()
  ON_WM_DELETEITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PARENTNOTIFY()
  ON_WM_NCDESTROY()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// The four insert-after markers are not windows: objects holding them never destroy anything.
bool IsInsertAfterMarker(HWND h) {
  return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST;
}

// The first messages a new window gets; only these may attach the object being created.
bool IsCreationMessage(UINT msg) {
  return msg == WM_GETMINMAXINFO || msg == WM_NCCREATE || msg == WM_NCCALCSIZE || msg == WM_CREATE;
}

// A command-UI item that only records whether the command is enabled (a command whose update
// handler disables it does not run, even when it arrives before the UI caught up).
class CTestCmdUI : public CCmdUI {
 public:
  BOOL m_bEnabled = TRUE;
  void Enable(BOOL bOn) override {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
};

// What travels with a reflected WM_CTLCOLOR.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;
};

// A CDC wrapper living on the stack for the length of one handler call: control colours and
// erasing come with every paint, and need no entry in the handle maps.
class CStackDC : public CDC {
 public:
  explicit CStackDC(HDC h) { m_hDC = m_hAttribDC = h; }
  ~CStackDC() override { m_hDC = m_hAttribDC = nullptr; }
};

HWND ParentOwnerOf(HWND hWnd) {
  if (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hWnd);
  return ::GetWindow(hWnd, GW_OWNER);
}

HINSTANCE ClassInstance() {
  HINSTANCE h = AfxGetInstanceHandle();
  return h != nullptr ? h : (HINSTANCE)::GetModuleHandleA(nullptr);
}

std::mutex& ClassLock() {
  static auto* m = new std::mutex;
  return *m;
}

// Registers a framework class once.
LPCTSTR FrameworkClass(const char* name, UINT style, HBRUSH hbr, HICON hIcon) {
  static std::set<std::string>* registered = new std::set<std::string>;
  std::lock_guard<std::mutex> lk(ClassLock());
  if (registered->count(name) == 0) {
    WNDCLASSA wc = {};
    HINSTANCE hInst = ClassInstance();
    if (!::GetClassInfoA(hInst, name, &wc)) {
      wc = WNDCLASSA{};
      wc.style = style;
      wc.lpfnWndProc = &CWnd::AfxWndProc;
      wc.hInstance = hInst;
      wc.hIcon = hIcon;
      wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
      wc.hbrBackground = hbr;
      wc.lpszClassName = name;
      if (!::RegisterClassA(&wc)) return nullptr;
    }
    registered->insert(name);
  }
  return name;
}

void InstallCreateHook(AfxThreadState* s);
void RemoveCreateHook(AfxThreadState* s);

}  // namespace

// ---- Framework internals that need the object's private side ------------------------------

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

namespace {

LRESULT CALLBACK AfxCreateHookProc(int code, WPARAM wParam, LPARAM lParam) {
  AfxThreadState* s = AfxGetThreadState();
  if (code == HC_ACTION && s != nullptr && s->pWndInit != nullptr) {
    const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (IsCreationMessage(cwp->message) && s->LookupPermanentWnd(cwp->hwnd) == nullptr) {
      CWnd* pWnd = s->pWndInit;
      s->pWndInit = nullptr;
      AfxWndInternals::AttachNew(pWnd, cwp->hwnd, true);
    }
  }
  return ::CallNextHookEx(s != nullptr ? s->hHookCreate : nullptr, code, wParam, lParam);
}

void InstallCreateHook(AfxThreadState* s) {
  if (s->nHookUsers++ == 0)
    s->hHookCreate = ::SetWindowsHookExA(WH_CALLWNDPROC, &AfxCreateHookProc, nullptr, ::GetCurrentThreadId());
}

void RemoveCreateHook(AfxThreadState* s) {
  if (--s->nHookUsers == 0 && s->hHookCreate != nullptr) {
    ::UnhookWindowsHookEx(s->hHookCreate);
    s->hHookCreate = nullptr;
  }
}

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg) {
  LRESULT lResult = 0;
  if (pMsg->message == WM_CREATE) {
    lResult = -1;  // the creation fails
  } else if (pMsg->message == WM_PAINT) {
    ::ValidateRect(pMsg->hwnd, nullptr);  // or the paint would come back for ever
  }
  e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL, AFX_IDP_INTERNAL_FAILURE);
  e->Delete();
  return lResult;
}

}  // namespace

// ---- The window procedure -------------------------------------------------------------------

WNDPROC AFXAPI AfxGetAfxWndProc() { return &CWnd::AfxWndProc; }

namespace {

// CWnd::OnWndMsg's body, the class's message map in hand (defined with the handlers' cracking).
[[gnu::always_inline]] inline BOOL WndMsgIn(CWnd* self, const AFX_MSGMAP* map, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* pResult);

// The function in the virtual-table slot of the member pmf, in the table at vptr; NULL where
// the layout of a pointer to a virtual member is not the one known here (x86's: one plus the
// slot's byte offset, odd for a virtual member).
template <class Pmf>
const void* VirtualSlot(const void* vptr, Pmf pmf) {
#if defined(__x86_64__) || defined(__i386__)
  struct Rep {
    uintptr_t ptr;
    ptrdiff_t adj;
  } rep;
  static_assert(sizeof(Pmf) == sizeof(Rep));
  std::memcpy(&rep, &pmf, sizeof rep);
  if ((rep.ptr & 1) == 0 || rep.adj != 0) return nullptr;
  const void* fn;
  std::memcpy(&fn, static_cast<const char*>(vptr) + (rep.ptr - 1), sizeof fn);
  return fn;
#else
  (void)vptr;
  (void)pmf;
  return nullptr;
#endif
}

const void* VtableOf(const CWnd* pWnd) {
  const void* vptr;
  std::memcpy(&vptr, static_cast<const void*>(pWnd), sizeof vptr);
  return vptr;
}

// Finds out, once per class and thread, whether the object's class keeps CWnd's WindowProc and
// OnWndMsg, and remembers its message map if so (a class's map is its class's, whatever the
// object).
[[gnu::noinline]] const AFX_MSGMAP* ClassifyWnd(AfxWndClassSlot& slot, const CWnd* pWnd, const void* vptr) {
  static const CWnd plain;
  const void* const plainVptr = VtableOf(&plain);
  const void* const proc = VirtualSlot(vptr, &CWnd::WindowProc);
  const void* const msg = VirtualSlot(vptr, &CWnd::OnWndMsg);
  const bool keeps = proc != nullptr && msg != nullptr && proc == VirtualSlot(plainVptr, &CWnd::WindowProc) &&
                     msg == VirtualSlot(plainVptr, &CWnd::OnWndMsg);
  slot.vptr = vptr;
  slot.map = keeps ? AfxWndInternals::MessageMapOf(pWnd) : nullptr;
  return slot.map;
}

BOOL CallMsgEntry(CWnd* self, const AFX_MSGMAP_ENTRY* e, UINT_PTR sig, UINT message, UINT lookup, WPARAM wParam,
                  LPARAM lParam, LRESULT* pResult);

// Every WM_CTLCOLORxxx is handled by the one WM_CTLCOLOR handler.
inline UINT LookupOf(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? (UINT)WM_CTLCOLOR : message;
}

[[gnu::noinline]] void FillDispatch(AfxMsgLookupCache* c, AfxWndDispatchSlot& slot, const CWnd* pWnd,
                                    const void* vptr, UINT lookup) {
  AfxWndClassSlot& cls = c->classes[AfxWndClassSlotOf(vptr)];
  const AFX_MSGMAP* const map = cls.vptr == vptr ? cls.map : ClassifyWnd(cls, pWnd, vptr);
  slot.vptr = vptr;
  slot.msg = lookup;
  slot.keeps = map != nullptr;
  slot.entry = map != nullptr ? AfxFindMessageEntryCached(map, lookup, 0, 0) : nullptr;
}

// WindowProcOf for WM_COMMAND and WM_NOTIFY, which OnWndMsg routes further; apart, so that the
// common path keeps its registers.
[[gnu::noinline]] LRESULT RoutedProcOf(AfxMsgLookupCache* c, CWnd* pWnd, const void* vptr, UINT nMsg, WPARAM wParam,
                                       LPARAM lParam) {
  AfxWndClassSlot& slot = c->classes[AfxWndClassSlotOf(vptr)];
  const AFX_MSGMAP* const map = slot.vptr == vptr ? slot.map : ClassifyWnd(slot, pWnd, vptr);
  if (map == nullptr) return pWnd->WindowProc(nMsg, wParam, lParam);
  LRESULT lResult = 0;
  if (!WndMsgIn(pWnd, map, nMsg, wParam, lParam, &lResult)) lResult = pWnd->DefWindowProc(nMsg, wParam, lParam);
  return lResult;
}

// pWnd->WindowProc(nMsg, wParam, lParam), without the virtual calls (WindowProc, OnWndMsg,
// GetMessageMap) and the map's look-up for a class that keeps CWnd's WindowProc and OnWndMsg.
[[gnu::always_inline]] inline LRESULT WindowProcOf(CWnd* pWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (AfxMsgLookupCache* c = afx_t_msgCache) {
    const void* const vptr = VtableOf(pWnd);
    if (nMsg != WM_COMMAND && nMsg != WM_NOTIFY) {
      const UINT lookup = LookupOf(nMsg);
      AfxWndDispatchSlot& d = c->dispatch[AfxWndDispatchSlotOf(vptr, lookup)];
      if (d.vptr != vptr || d.msg != lookup) FillDispatch(c, d, pWnd, vptr, lookup);
      if (!d.keeps) return pWnd->WindowProc(nMsg, wParam, lParam);
      const AFX_MSGMAP_ENTRY* const e = d.entry;
      if (e == nullptr) return pWnd->DefWindowProc(nMsg, wParam, lParam);
      // Registered messages carry the number's address in nSig; their handlers are LRESULT
      // (WPARAM, LPARAM).
      const UINT_PTR sig = e->nMessage == WM_REGISTERED_BASE ? (UINT_PTR)AfxSig_lwl : e->nSig;
      if (sig == AfxSig_lwl) return (pWnd->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam);
      LRESULT lResult = 0;
      if (!CallMsgEntry(pWnd, e, sig, nMsg, lookup, wParam, lParam, &lResult))
        lResult = pWnd->DefWindowProc(nMsg, wParam, lParam);
      return lResult;
    }
    return RoutedProcOf(c, pWnd, vptr, nMsg, wParam, lParam);
  }
  return pWnd->WindowProc(nMsg, wParam, lParam);
}

// AfxCallWndProc with the thread's state in hand (AfxWndProc has just looked it up).
// Only the four fields a message brings are kept for the caller's message: its time and point
// are read afresh by GetCurrentMessage.
[[gnu::always_inline]] inline LRESULT CallWndProcIn(AfxThreadState* s, CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam,
                                                    LPARAM lParam) {
  MSG cur;
  cur.hwnd = hWnd;
  cur.message = nMsg;
  cur.wParam = wParam;
  cur.lParam = lParam;
  const MSG* const outer = s->pSentMsg;
  s->pSentMsg = &cur;
  LRESULT lResult;
  try {
    lResult = WindowProcOf(pWnd, nMsg, wParam, lParam);
  } catch (CException* e) {
    lResult = AfxProcessWndProcException(e, &cur);
  }
  s->pSentMsg = outer;
  return lResult;
}

// The message being handled, all zero outside any.
MSG SentMsg(const AfxThreadState* s) {
  if (s->pSentMsg == nullptr) return MSG{};
  const MSG& m = *s->pSentMsg;
  MSG out{};
  out.hwnd = m.hwnd;
  out.message = m.message;
  out.wParam = m.wParam;
  out.lParam = m.lParam;
  return out;
}

// A window losing its last message: WM_NCDESTROY, apart from the common path so that path keeps
// nothing across the call.
[[gnu::noinline]] LRESULT CallNcDestroy(AfxThreadState* s, CWnd* pWnd, HWND hWnd, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = CallWndProcIn(s, pWnd, hWnd, WM_NCDESTROY, wParam, lParam);
  // A class whose OnNcDestroy did not reach CWnd's still lets go of its window.
  if (CWnd* still = s->LookupPermanentWnd(hWnd)) AfxWndInternals::AfterNcDestroy(still);
  return lResult;
}

}  // namespace

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return pWnd->WindowProc(nMsg, wParam, lParam);  // the thread is ending
  return CallWndProcIn(s, pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_QUERYAFXWNDPROC) return 1;
  AfxThreadState* s = AfxGetThreadStateInline();
  if (s == nullptr) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  CWnd* pWnd = s->LookupPermanentWnd(hWnd);
  if (pWnd == nullptr) {
    if (s->pWndInit == nullptr || !IsCreationMessage(nMsg)) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    // The first message of a window of a framework class being made by CreateEx.
    pWnd = s->pWndInit;
    s->pWndInit = nullptr;
    AfxWndInternals::AttachNew(pWnd, hWnd, false);
  }
  if (nMsg == WM_NCDESTROY) return CallNcDestroy(s, pWnd, hWnd, wParam, lParam);
  return CallWndProcIn(s, pWnd, hWnd, nMsg, wParam, lParam);
}

// ---- Construction and handle maps ------------------------------------------------------------

CWnd::CWnd() noexcept : m_hWnd(nullptr), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(0), m_hWndOwner(nullptr) {}

CWnd::CWnd(HWND hWnd) noexcept : CWnd() { m_hWnd = hWnd; }

CWnd::~CWnd() {
  if (m_hWnd != nullptr && !IsInsertAfterMarker(m_hWnd)) {
    if (AfxThreadState* s = AfxGetThreadState()) {
      if (s->LookupPermanentWnd(m_hWnd) == this) {
        DestroyWindow();
        return;
      }
    }
    Detach();
  }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  AfxThreadState* s = AfxGetThreadState();
  return s != nullptr ? s->LookupPermanentWnd(hWnd) : nullptr;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return nullptr;
  if (CWnd* p = s->LookupPermanentWnd(hWnd)) return p;
  auto it = s->temporaryWnd.find(hWnd);
  if (it != s->temporaryWnd.end()) return it->second;
  CWnd* p = AfxNewTempWnd(hWnd);
  p->m_hWnd = hWnd;
  s->temporaryWnd.emplace(hWnd, p);
  return p;
}

void PASCAL CWnd::DeleteTempMap() {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return;
  auto temps = std::move(s->temporaryWnd);
  s->temporaryWnd.clear();
  for (auto& [h, p] : temps) {
    p->m_hWnd = nullptr;
    delete p;
  }
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr) return FALSE;
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return FALSE;
  m_hWnd = hWndNew;
  s->SetPermanentWnd(hWndNew, this);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) {
    if (AfxThreadState* s = AfxGetThreadState()) {
      if (s->LookupPermanentWnd(hWnd) == this) s->RemovePermanentWnd(hWnd);
    }
  }
  m_hWnd = nullptr;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!::IsWindow(hWnd)) {
    ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&CWnd::AfxWndProc);
  // A window already driven by the framework keeps the default as its "previous" procedure,
  // never the framework's own (that would call itself for ever).
  if (old != &CWnd::AfxWndProc && m_pfnSuper == nullptr) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, (int)nID);
  if (hWndControl == nullptr) return FALSE;
  return SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  if (m_pfnSuper != nullptr) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
  m_pfnSuper = nullptr;
  return Detach();
}

// ---- Creation ---------------------------------------------------------------------------------

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, AfxRectExtent(rect.left, rect.right),
                  AfxRectExtent(rect.top, rect.bottom), pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, AfxRectExtent(rect.left, rect.right),
                  AfxRectExtent(rect.top, rect.bottom), pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd != nullptr) {
    // One object, one window: a second Create would orphan the first window.
    ::SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return FALSE;
  CREATESTRUCT cs = {};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = (LONG)dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = ClassInstance();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Windows of other classes are taken over at their first message through a hook; windows of
  // framework classes come to AfxWndProc, which takes them over itself.
  WNDCLASSA wc = {};
  bool foreignClass =
      cs.lpszClass != nullptr && ::GetClassInfoA(cs.hInstance, cs.lpszClass, &wc) && wc.lpfnWndProc != &AfxWndProc;
  CWnd* pOuterInit = s->pWndInit;
  s->pWndInit = this;
  if (foreignClass) InstallCreateHook(s);
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  DWORD err = ::GetLastError();
  if (foreignClass) RemoveCreateHook(s);
  bool taken = s->pWndInit != this;
  s->pWndInit = pOuterInit;
  if (hWnd == nullptr) {
    // Attached and then destroyed: WM_NCDESTROY already told the object. Never attached: tell
    // it now. Either way the object may be gone.
    if (!taken) PostNcDestroy();
    ::SetLastError(err);
    return FALSE;
  }
  if (!taken) AfxWndInternals::AttachNew(this, hWnd, true);  // made without a message
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  AfxThreadState* s = AfxGetThreadState();
  bool permanent = s != nullptr && s->LookupPermanentWnd(m_hWnd) == this;
  HWND hWnd = m_hWnd;
  BOOL bResult = ::DestroyWindow(hWnd);
  // A permanent object was detached by WM_NCDESTROY and may be deleted by now; a temporary or
  // otherwise unmapped one lets go of the handle here.
  if (!permanent) Detach();
  return bResult;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = FrameworkClass("AfxWnd", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, nullptr);
    if (cs.lpszClass == nullptr) return FALSE;
  }
  return TRUE;
}

void CWnd::PostNcDestroy() {}
void CWnd::PreSubclassWindow() {}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD dwExStyle = GetExStyle();
  if (nAdjustType == 0) dwExStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  char name[128];
  HINSTANCE hInst = ClassInstance();
  std::snprintf(name, sizeof(name), "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor,
                (void*)hbrBackground, (void*)hIcon);
  // The names live as long as the process, so callers may keep the pointer.
  static std::set<std::string>* names = new std::set<std::string>;
  std::lock_guard<std::mutex> lk(ClassLock());
  auto it = names->find(name);
  if (it != names->end()) return it->c_str();
  WNDCLASSA wc = {};
  if (!::GetClassInfoA(hInst, name, &wc)) {
    wc = WNDCLASSA{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = &CWnd::AfxWndProc;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    it = names->insert(name).first;
    wc.lpszClassName = it->c_str();
    if (!::RegisterClassA(&wc)) {
      names->erase(it);
      return nullptr;
    }
    return it->c_str();
  }
  return names->insert(name).first->c_str();
}

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass) {
  if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WNDCLASSA existing = {};
  if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  WNDCLASSA wc = *lpWndClass;
  if (wc.lpfnWndProc == &::DefWindowProcA || wc.lpfnWndProc == nullptr) wc.lpfnWndProc = &CWnd::AfxWndProc;
  return ::RegisterClassA(&wc) != 0;
}

// ---- Messages: WindowProc, OnWndMsg and the cracking of each signature ----------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return 0;
  const MSG m = SentMsg(s);
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() {
  static thread_local MSG none{};
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return &none;
  s->lastSentMsg = SentMsg(s);
  s->lastSentMsg.time = (DWORD)::GetMessageTime();
  DWORD pos = ::GetMessagePos();
  s->lastSentMsg.pt.x = (short)LOWORD(pos);
  s->lastSentMsg.pt.y = (short)HIWORD(pos);
  return &s->lastSentMsg;
}

namespace {

// Cracks the message's parameters for the handler's signature and calls it; FALSE when the
// entry does not answer the message. Kept apart from OnWndMsg, so that the look-up and the
// LRESULT (WPARAM, LPARAM) handlers, the most common by far, do without the frame this needs.
[[gnu::noinline]] BOOL CallMsgEntry(CWnd* self, const AFX_MSGMAP_ENTRY* e, UINT_PTR sig, UINT message, UINT lookup,
                                    WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  const AFX_PMSG pfn = e->pfn;
  switch (sig) {
    case AfxSig_lwl:
      lResult = (self->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
      break;
    case AfxSig_vv:
      (self->*AfxMsgFnAs<void (CWnd::*)()>(pfn))();
      break;
    case AfxSig_bv:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)()>(pfn))();
      break;
    case AfxSig_hv:
      lResult = (LRESULT)(self->*AfxMsgFnAs<HCURSOR (CWnd::*)()>(pfn))();
      break;
    case AfxSig_wv:
      lResult = (LRESULT)(self->*AfxMsgFnAs<UINT (CWnd::*)()>(pfn))();
      break;
    case AfxSig_is:
      lResult = (self->*AfxMsgFnAs<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_bs:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_vwii:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, int, int)>(pfn))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vii:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, int)>(pfn))((short)LOWORD(lParam), (short)HIWORD(lParam));
      break;
    case AfxSig_vwp:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, CPoint)>(pfn))((UINT)wParam, CPoint(lParam));
      break;
    case AfxSig_vwwp:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, CPoint)>(pfn))(GET_KEYSTATE_WPARAM(wParam),
                                                                  GET_XBUTTON_WPARAM(wParam), CPoint(lParam));
      lResult = TRUE;
      break;
    case AfxSig_bwsp:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
          LOWORD(wParam), (short)HIWORD(wParam), CPoint(lParam));
      // FALSE: not taken, the window system passes the wheel on to the parent.
      if (!lResult) return FALSE;
      break;
    case AfxSig_vwsp:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, short, CPoint)>(pfn))(LOWORD(wParam), (short)HIWORD(wParam),
                                                                   CPoint(lParam));
      break;
    case AfxSig_vwww:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, UINT)>(pfn))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vt:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT_PTR)>(pfn))((UINT_PTR)wParam);
      break;
    case AfxSig_vwwS:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
          LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle((HWND)lParam)));
      break;
    case AfxSig_vww:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT)>(pfn))(LOWORD(wParam), HIWORD(wParam));
      break;
    case AfxSig_bWww:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(CWnd::FromHandle((HWND)wParam),
                                                                           LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_iWww:
      lResult = (self->*AfxMsgFnAs<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(CWnd::FromHandle((HWND)wParam),
                                                                          LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vWp:
      (self->*AfxMsgFnAs<void (CWnd::*)(CWnd*, CPoint)>(pfn))(CWnd::FromHandle((HWND)wParam), CPoint(lParam));
      break;
    case AfxSig_vW:
      // WM_CAPTURECHANGED names the new capture window in lParam; the focus messages in wParam.
      (self->*AfxMsgFnAs<void (CWnd::*)(CWnd*)>(pfn))(
          CWnd::FromHandle(message == WM_CAPTURECHANGED ? (HWND)lParam : (HWND)wParam));
      break;
    case AfxSig_vbw:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL, UINT)>(pfn))((BOOL)wParam, (UINT)lParam);
      break;
    case AfxSig_vb:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL)>(pfn))((BOOL)wParam);
      break;
    case AfxSig_bb:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(BOOL)>(pfn))((BOOL)wParam);
      break;
    case AfxSig_vbWW:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL, CWnd*, CWnd*)>(pfn))(
          self->m_hWnd == (HWND)lParam, CWnd::FromHandle((HWND)lParam), CWnd::FromHandle((HWND)wParam));
      break;
    case AfxSig_vwWb:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), CWnd::FromHandle((HWND)lParam),
                                                                 (BOOL)HIWORD(wParam));
      break;
    case AfxSig_vbd:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL, DWORD)>(pfn))((BOOL)wParam, (DWORD)lParam);
      break;
    case AfxSig_hDWw: {
      if (lookup != WM_CTLCOLOR || message == WM_CTLCOLOR) return FALSE;
      CStackDC dc((HDC)wParam);
      HBRUSH hbr = (self->*AfxMsgFnAs<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
          &dc, CWnd::FromHandle((HWND)lParam), message - WM_CTLCOLORMSGBOX);
      lResult = (LRESULT)hbr;
      break;
    }
    case AfxSig_hDw: {
      if (message != WM_REFLECT_BASE + WM_CTLCOLOR || lParam == 0) return FALSE;
      const AFX_CTLCOLOR* ctl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
      CStackDC dc(ctl->hDC);
      HBRUSH hbr = (self->*AfxMsgFnAs<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(&dc, ctl->nCtlType);
      // NULL: the control leaves its colours to the parent.
      if (hbr == nullptr) return FALSE;
      lResult = (LRESULT)hbr;
      break;
    }
    case AfxSig_bD: {
      CStackDC dc((HDC)wParam);
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(CDC*)>(pfn))(&dc);
      break;
    }
    case AfxSig_vD: {
      CStackDC dc((HDC)wParam);
      (self->*AfxMsgFnAs<void (CWnd::*)(CDC*)>(pfn))(&dc);
      break;
    }
    case AfxSig_vDw: {
      CStackDC dc((HDC)wParam);
      (self->*AfxMsgFnAs<void (CWnd::*)(CDC*, UINT)>(pfn))(&dc, (UINT)lParam);
      break;
    }
    case AfxSig_vDRAWITEM:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))((int)wParam,
                                                                     reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vMEASUREITEM:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(
          (int)wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_iCOMPAREITEM:
      lResult = (self->*AfxMsgFnAs<int (CWnd::*)(int, LPCOMPAREITEMSTRUCT)>(pfn))(
          (int)wParam, reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case AfxSig_vDELETEITEM:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, LPDELETEITEMSTRUCT)>(pfn))((int)wParam,
                                                                       reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vDRAWITEM_R:
      (self->*AfxMsgFnAs<void (CWnd::*)(LPDRAWITEMSTRUCT)>(pfn))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vMEASUREITEM_R:
      (self->*AfxMsgFnAs<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(pfn))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_iCOMPAREITEM_R:
      lResult = (self->*AfxMsgFnAs<int (CWnd::*)(LPCOMPAREITEMSTRUCT)>(pfn))(
          reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case AfxSig_vDELETEITEM_R:
      (self->*AfxMsgFnAs<void (CWnd::*)(LPDELETEITEMSTRUCT)>(pfn))(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vwl:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, LPARAM)>(pfn))((UINT)wParam, lParam);
      break;
    case AfxSig_lp:
      lResult = (self->*AfxMsgFnAs<LRESULT (CWnd::*)(CPoint)>(pfn))(CPoint(lParam));
      break;
    case AfxSig_bWCDS:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*)>(pfn))(
          CWnd::FromHandle((HWND)wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam));
      break;
    case AfxSig_vPOS:
      (self->*AfxMsgFnAs<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case AfxSig_vMMI:
      (self->*AfxMsgFnAs<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case AfxSig_vwR:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, LPRECT)>(pfn))((UINT)wParam, reinterpret_cast<LPRECT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vCALC:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(
          (BOOL)wParam, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      break;
    case AfxSig_vws:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, LPCTSTR)>(pfn))((UINT)wParam, reinterpret_cast<LPCTSTR>(lParam));
      break;
    case AfxSig_vDROP:
      (self->*AfxMsgFnAs<void (CWnd::*)(HDROP)>(pfn))((HDROP)wParam);
      break;
    case AfxSig_bHELPINFO:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(HELPINFO*)>(pfn))(reinterpret_cast<HELPINFO*>(lParam));
      break;
    case AfxSig_vwwh:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(LOWORD(wParam), HIWORD(wParam), (HMENU)lParam);
      break;
    case AfxSig_viSTYLE:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, LPSTYLESTRUCT)>(pfn))((int)wParam,
                                                                  reinterpret_cast<LPSTYLESTRUCT>(lParam));
      break;
    default:
      // A command or thread entry under a window message number: not a window handler.
      return FALSE;
  }
  if (pResult != nullptr) *pResult = lResult;
  return TRUE;
}

[[gnu::always_inline]] inline BOOL WndMsgIn(CWnd* self, const AFX_MSGMAP* map, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!self->OnCommand(wParam, lParam)) return FALSE;
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT lResult = 0;
    if (lParam == 0 || !self->OnNotify(wParam, lParam, &lResult)) return FALSE;
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
  }
  const UINT lookup = LookupOf(message);
  const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntryCached(map, lookup, 0, 0);
  if (e == nullptr) return FALSE;
  // Registered messages carry the number's address in nSig; their handlers are LRESULT (WPARAM,
  // LPARAM).
  const UINT_PTR sig = e->nMessage == WM_REGISTERED_BASE ? (UINT_PTR)AfxSig_lwl : e->nSig;
  if (sig == AfxSig_lwl) {
    const LRESULT lResult = (self->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam);
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
  }
  return CallMsgEntry(self, e, sig, message, lookup, wParam, lParam, pResult);
}

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return WndMsgIn(this, GetMessageMap(), message, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = (HWND)lParam;
  int nCode = HIWORD(wParam);
  if (hWndCtrl == nullptr) {
    // A menu item or accelerator: id 0 is no command, and a command its update handler
    // disables does not run.
    if (nID == 0) return FALSE;
    CTestCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
    if (!state.m_bEnabled) return TRUE;
    nCode = CN_COMMAND;
  } else {
    AfxThreadState* s = AfxGetThreadState();
    if (s != nullptr && s->hLockoutNotifyWindow == m_hWnd) return TRUE;
    if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control handled its own notification
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = pNMHDR->hwndFrom;
  // The id is the control's own (as the framework reads it); a notification without a window
  // behind it goes by the id it carries.
  UINT nID = (hWndCtrl != nullptr && ::IsWindow(hWndCtrl)) ? (UINT)(WORD)::GetDlgCtrlID(hWndCtrl)
                                                            : (UINT)(WORD)pNMHDR->idFrom;
  int nCode = (int)pNMHDR->code;
  AfxThreadState* s = AfxGetThreadState();
  if (s != nullptr && s->hLockoutNotifyWindow == m_hWnd) return TRUE;
  if (hWndCtrl != nullptr && ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify = {pResult, pNMHDR};
  return OnCmdMsg(nID, (int)MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  if (pWnd == nullptr) return FALSE;
  return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return FALSE;
  const MSG m = SentMsg(s);
  return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      if (CWnd::OnCmdMsg(0, (int)MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        if (pResult != nullptr) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
      AFX_NOTIFY notify = {pResult, pNMHDR};
      return CWnd::OnCmdMsg(0, (int)MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        AFX_CTLCOLOR ctl = {(HWND)lParam, (HDC)wParam, message - WM_CTLCOLORMSGBOX};
        return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, pResult);
      }
      return FALSE;
  }
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  if ((m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS)) != 0) FilterToolTipMessage(pMsg);
  return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
      if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
    }
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

BOOL CWnd::IsFrameWnd() const { return FALSE; }

// ---- Default handlers -------------------------------------------------------------------------

void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return (BOOL)Default(); }
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
void CWnd::OnDeadChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
void CWnd::OnIconEraseBkgnd(CDC*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseHWheel(UINT, short, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseLeave() { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnNcRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnPrintClient(CDC*, UINT) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return (HCURSOR)Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnSysDeadChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimeChange() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnXButtonDblClk(UINT, UINT, CPoint) { Default(); }
void CWnd::OnXButtonDown(UINT, UINT, CPoint) { Default(); }
void CWnd::OnXButtonUp(UINT, UINT, CPoint) { Default(); }

// The handlers below first offer the message back to the control it came from (reflection).
// Only controls driven by an object of their own reflect: a temporary wrapper never does.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult;
  if (pWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return (HBRUSH)lResult;
  return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct != nullptr && lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
    return;
  Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct != nullptr && lpMeasureItemStruct->CtlType != ODT_MENU) {
    // The message carries no window: find the control by its id.
    CWnd* pChild = GetDescendantWindow((int)lpMeasureItemStruct->CtlID, TRUE);
    if (pChild != nullptr && pChild->SendChildNotifyLastMsg()) return;
  }
  Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
  LRESULT lResult;
  if (lpCompareItemStruct != nullptr && ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult)) return (int)lResult;
  return (int)Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
  if (lpDeleteItemStruct != nullptr && ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
  Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
  Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
  if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) && ReflectLastMsg((HWND)lParam)) return;
  Default();
}

void CWnd::OnNcDestroy() {
  Default();
  AfxWndInternals::AfterNcDestroy(this);
}

void CWnd::OnSysColorChange() {
  // Top-level windows pass the change on to every child that has an object.
  if ((GetStyle() & WS_CHILD) == 0) SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
  Default();
}

void CWnd::OnSettingChange(UINT, LPCTSTR) {
  AfxThreadState* s = AfxGetThreadState();
  if ((GetStyle() & WS_CHILD) == 0 && s != nullptr) {
    const MSG m = SentMsg(s);
    SendMessageToDescendants(m.message, m.wParam, m.lParam, TRUE, TRUE);
  }
  Default();
}

// ---- Styles and identity ----------------------------------------------------------------------

DWORD CWnd::GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }

static BOOL ModifyStyleAt(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD dwStyle = (DWORD)::GetWindowLongA(hWnd, nIndex);
  DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  if (dwStyle == dwNewStyle) return FALSE;
  ::SetWindowLongA(hWnd, nIndex, (LONG)dwNewStyle);
  if (nFlags != 0)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleAt(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleAt(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleAt(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleAt(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID) { return (int)::SetWindowLongA(m_hWnd, GWL_ID, nID); }
CWnd* CWnd::GetOwner() const {
  return m_hWndOwner != nullptr ? CWnd::FromHandle(m_hWndOwner) : GetParent();
}
void CWnd::SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd != nullptr ? pOwnerWnd->m_hWnd : nullptr; }

// ---- Text and font ----------------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}
void CWnd::GetWindowText(CString& rString) const {
  int nLen = ::GetWindowTextLengthA(m_hWnd);
  if (nLen <= 0) {
    rString.Empty();
    return;
  }
  int n = ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
  rString.ReleaseBuffer(n >= 0 && n <= nLen ? n : 0);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  SendMessage(WM_SETFONT, (WPARAM)(pFont != nullptr ? pFont->m_hObject : nullptr), bRedraw);
}
CFont* CWnd::GetFont() const { return CFont::FromHandle((HFONT)SendMessage(WM_GETFONT)); }

// ---- Size and position ------------------------------------------------------------------------

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy,
                        nFlags);
}
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { return ::GetWindowPlacement(m_hWnd, lpwndpl); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, pwndTo != nullptr ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, pwndTo != nullptr ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD dwStyle = GetStyle();
  HWND hWndCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : nullptr;
  if (pAlternateOwner == nullptr) {
    hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndCenter != nullptr) {
      // The owner may name another window to centre on.
      HWND hWndTemp = (HWND)::SendMessageA(hWndCenter, WM_QUERYCENTERWND, 0, 0);
      if (hWndTemp != nullptr) hWndCenter = hWndTemp;
    }
  }
  CRect rcDlg;
  GetWindowRect(&rcDlg);
  CRect rcArea, rcCenter;
  if ((dwStyle & WS_CHILD) == 0) {
    // Never centre over a hidden or minimised window: use the work area then.
    if (hWndCenter != nullptr) {
      DWORD dwAltStyle = (DWORD)::GetWindowLongA(hWndCenter, GWL_STYLE);
      if (!(dwAltStyle & WS_VISIBLE) || (dwAltStyle & WS_MINIMIZE)) hWndCenter = nullptr;
    }
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (hWndCenter == nullptr) {
      CWnd* pMain = AfxGetMainWnd();
      ::GetMonitorInfoA(::MonitorFromWindow(pMain != nullptr ? pMain->m_hWnd : nullptr, MONITOR_DEFAULTTOPRIMARY), &mi);
      rcCenter = mi.rcWork;
      rcArea = mi.rcWork;
    } else {
      ::GetWindowRect(hWndCenter, &rcCenter);
      ::GetMonitorInfoA(::MonitorFromWindow(hWndCenter, MONITOR_DEFAULTTONEAREST), &mi);
      rcArea = mi.rcWork;
    }
  } else {
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    if (hWndCenter == nullptr) hWndCenter = hWndParent;
    ::GetClientRect(hWndCenter, &rcCenter);
    ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
  }
  int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
  int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
  if (xLeft + rcDlg.Width() > rcArea.right) xLeft = rcArea.right - rcDlg.Width();
  if (xLeft < rcArea.left) xLeft = rcArea.left;
  if (yTop + rcDlg.Height() > rcArea.bottom) yTop = rcArea.bottom - rcDlg.Height();
  if (yTop < rcArea.top) yTop = rcArea.top;
  SetWindowPos(nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::SetLayeredWindowAttributes(COLORREF crKey, BYTE bAlpha, DWORD dwFlags) {
  return ::SetLayeredWindowAttributes(m_hWnd, crKey, bAlpha, dwFlags);
}

// ---- Painting ---------------------------------------------------------------------------------

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags) {
  return CDC::FromHandle(::GetDCEx(m_hWnd, prgnClip != nullptr ? (HRGN)prgnClip->m_hObject : nullptr, flags));
}
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
void CWnd::Print(CDC* pDC, DWORD dwFlags) const {
  SendMessage(WM_PRINT, (WPARAM)(pDC != nullptr ? pDC->m_hDC : nullptr), (LPARAM)dwFlags);
}
void CWnd::PrintClient(CDC* pDC, DWORD dwFlags) const {
  SendMessage(WM_PRINTCLIENT, (WPARAM)(pDC != nullptr ? pDC->m_hDC : nullptr), (LPARAM)dwFlags);
}
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::SetRedraw(BOOL bRedraw) { SendMessage(WM_SETREDRAW, (WPARAM)bRedraw); }
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase) {
  return ::GetUpdateRgn(m_hWnd, pRgn != nullptr ? (HRGN)pRgn->m_hObject : nullptr, bErase);
}
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) {
  ::InvalidateRgn(m_hWnd, pRgn != nullptr ? (HRGN)pRgn->m_hObject : nullptr, bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::ValidateRgn(CRgn* pRgn) { ::ValidateRgn(m_hWnd, pRgn != nullptr ? (HRGN)pRgn->m_hObject : nullptr); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
void CWnd::ShowOwnedPopups(BOOL bShow) { ::ShowOwnedPopups(m_hWnd, bShow); }
BOOL CWnd::LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
void CWnd::UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate != nullptr ? (HRGN)prgnUpdate->m_hObject : nullptr, flags);
}

// ---- Timers, state, focus ---------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
CWnd* PASCAL CWnd::GetActiveWindow() { return CWnd::FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return CWnd::FromHandle(::SetActiveWindow(m_hWnd)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* PASCAL CWnd::GetForegroundWindow() { return CWnd::FromHandle(::GetForegroundWindow()); }
CWnd* PASCAL CWnd::GetCapture() { return CWnd::FromHandle(::GetCapture()); }
CWnd* CWnd::SetCapture() { return CWnd::FromHandle(::SetCapture(m_hWnd)); }
CWnd* PASCAL CWnd::GetFocus() { return CWnd::FromHandle(::GetFocus()); }
CWnd* CWnd::SetFocus() { return CWnd::FromHandle(::SetFocus(m_hWnd)); }
CWnd* PASCAL CWnd::GetDesktopWindow() { return CWnd::FromHandle(::GetDesktopWindow()); }

// ---- Dialog items -----------------------------------------------------------------------------

CWnd* CWnd::GetDlgItem(int nID) const { return CWnd::FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck, 0); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    SendDlgItemMessage(id, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
}
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    HWND h = ::GetDlgItem(m_hWnd, id);
    if (h != nullptr && ::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) return id;
  }
  return 0;
}
UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  HWND h = ::GetDlgItem(m_hWnd, nIDButton);
  return h != nullptr ? (UINT)::SendMessageA(h, BM_GETCHECK, 0, 0) : 0;
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  if (lpTrans != nullptr) *lpTrans = FALSE;
  char text[64];
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (h == nullptr) return 0;
  int n = ::GetWindowTextA(h, text, (int)sizeof(text));
  if (n <= 0) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (bSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (unsigned)(*p - '0');
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '\0') return 0;
  if (bSigned) {
    if (negative ? value > (unsigned long long)INT_MAX + 1 : value > (unsigned long long)INT_MAX) return 0;
    if (lpTrans != nullptr) *lpTrans = TRUE;
    return negative ? (UINT)(-(long long)value) : (UINT)value;
  }
  if (lpTrans != nullptr) *lpTrans = TRUE;
  return (UINT)value;
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (h == nullptr) {
    if (lpStr != nullptr && nMaxCount > 0) *lpStr = '\0';
    return 0;
  }
  return ::GetWindowTextA(h, lpStr, nMaxCount);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (h == nullptr) return 0;
  CWnd tmp(h);
  tmp.GetWindowText(rString);
  tmp.m_hWnd = nullptr;
  return rString.GetLength();
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND h = ::GetDlgItem(m_hWnd, nID);
  return h != nullptr ? ::SendMessageA(h, message, wParam, lParam) : 0;
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
  char text[16];
  if (bSigned) std::snprintf(text, sizeof(text), "%d", (int)nValue);
  else std::snprintf(text, sizeof(text), "%u", nValue);
  SetDlgItemText(nID, text);
}
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (h != nullptr) ::SetWindowTextA(h, lpszString);
}

// ---- Scrolling: a scroll-bar control standing in for the window's bar takes the calls --------

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

// The window and bar to talk to for nBar.
static void ScrollTarget(const CWnd* pWnd, int& nBar, HWND& hWnd) {
  hWnd = pWnd->m_hWnd;
  if (nBar != SB_HORZ && nBar != SB_VERT) return;
  if (CScrollBar* pBar = pWnd->GetScrollBarCtrl(nBar)) {
    hWnd = reinterpret_cast<CWnd*>(pBar)->m_hWnd;
    nBar = SB_CTL;
  }
}

int CWnd::GetScrollPos(int nBar) const {
  HWND h;
  ScrollTarget(this, nBar, h);
  return ::GetScrollPos(h, nBar);
}
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
  HWND h;
  ScrollTarget(this, nBar, h);
  ::GetScrollRange(h, nBar, lpMinPos, lpMaxPos);
}
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
  HWND h;
  ScrollTarget(this, nBar, h);
  return ::SetScrollPos(h, nBar, nPos, bRedraw);
}
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  HWND h;
  ScrollTarget(this, nBar, h);
  ::SetScrollRange(h, nBar, nMinPos, nMaxPos, bRedraw);
}
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  HWND h;
  ScrollTarget(this, nBar, h);
  lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
  ::SetScrollInfo(h, nBar, lpScrollInfo, bRedraw);
  return TRUE;
}
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
  HWND h;
  ScrollTarget(this, nBar, h);
  lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(h, nBar, lpScrollInfo);
}
int CWnd::GetScrollLimit(int nBar) {
  int nMin = 0, nMax = 0;
  GetScrollRange(nBar, &nMin, &nMax);
  SCROLLINFO info = {};
  if (GetScrollInfo(nBar, &info, SIF_PAGE)) {
    int page = (int)info.nPage - 1;
    nMax -= page > 0 ? page : 0;
  }
  return nMax;
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, (int)nBar, bShow); }
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, (UINT)nSBFlags, nArrowFlags); }
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
  if (nBar == SB_BOTH) {
    EnableScrollBarCtrl(SB_HORZ, bEnable);
    EnableScrollBarCtrl(SB_VERT, bEnable);
  } else if (CScrollBar* pBar = GetScrollBarCtrl(nBar)) {
    reinterpret_cast<CWnd*>(pBar)->EnableWindow(bEnable);
  } else {
    ShowScrollBar((UINT)nBar, bEnable);
  }
}
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
  ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}
int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags) {
  return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                          prgnUpdate != nullptr ? (HRGN)prgnUpdate->m_hObject : nullptr, lpRectUpdate, flags);
}

// ---- The window tree --------------------------------------------------------------------------

CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return CWnd::FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const {
  return CWnd::FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}
CWnd* PASCAL CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) {
  return CWnd::FromHandle(::FindWindowA(lpszClassName, lpszWindowName));
}
CWnd* PASCAL CWnd::FindWindowEx(HWND hwndParent, HWND hwndChildAfter, LPCTSTR lpszClass, LPCTSTR lpszWindow) {
  return CWnd::FromHandle(::FindWindowExA(hwndParent, hwndChildAfter, lpszClass, lpszWindow));
}
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return CWnd::FromHandle(::GetWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetTopWindow() const { return CWnd::FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetWindow(UINT nCmd) const { return CWnd::FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetLastActivePopup() const { return CWnd::FromHandle(::GetLastActivePopup(m_hWnd)); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd); }
CWnd* CWnd::GetParent() const { return CWnd::FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  return CWnd::FromHandle(::SetParent(m_hWnd, pWndNewParent != nullptr ? pWndNewParent->m_hWnd : nullptr));
}
CWnd* PASCAL CWnd::WindowFromPoint(POINT point) { return CWnd::FromHandle(::WindowFromPoint(point)); }

CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  for (CWnd* p = GetParent(); p != nullptr; p = p->GetParent()) {
    if (p->IsFrameWnd()) return static_cast<CFrameWnd*>(p);
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  CFrameWnd* pFrame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
  if (pFrame != nullptr) {
    while (CFrameWnd* pUp = pFrame->GetParentFrame()) pFrame = pUp;
  }
  return pFrame;
}

CWnd* CWnd::GetParentOwner() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != nullptr)
    hWndParent = hWndT;
  return CWnd::FromHandle(hWndParent);
}

CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((hWndT = ParentOwnerOf(hWndParent)) != nullptr) hWndParent = hWndT;
  return CWnd::FromHandle(hWndParent);
}

CWnd* CWnd::GetTopLevelOwner() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndOwner = m_hWnd;
  HWND hWndT;
  while ((hWndT = ::GetWindow(hWndOwner, GW_OWNER)) != nullptr) hWndOwner = hWndT;
  return CWnd::FromHandle(hWndOwner);
}

CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
  HWND hParent = pParent != nullptr ? pParent->m_hWnd : nullptr;
  HWND hWnd = hParent;
  if (hWnd == nullptr) {
    CWnd* pMain = AfxGetMainWnd();
    hWnd = pMain != nullptr ? pMain->m_hWnd : nullptr;
  }
  // A pop-up cannot be owned by a child window.
  while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  HWND hWndTop = hWnd;
  for (HWND hWndTemp = hWnd; hWndTemp != nullptr; hWndTemp = ::GetParent(hWndTop)) hWndTop = hWndTemp;
  if (hParent == nullptr && hWnd != nullptr) hWnd = ::GetLastActivePopup(hWnd);
  if (pWndTop != nullptr) {
    if (hWndTop != nullptr && ::IsWindowEnabled(hWndTop) && hWndTop != hWnd) {
      *pWndTop = hWndTop;
      ::EnableWindow(hWndTop, FALSE);
    } else {
      *pWndTop = nullptr;
    }
  }
  return CWnd::FromHandle(hWnd);
}

static CWnd* DescendantOf(HWND hWnd, int nID, BOOL bOnlyPerm) {
  // Direct children first (GetDlgItem is one look-up), then each child's subtree; a child with
  // the same id as its parent wins over the parent.
  HWND hWndChild = ::GetDlgItem(hWnd, nID);
  if (hWndChild != nullptr) {
    if (::GetTopWindow(hWndChild) != nullptr) {
      if (CWnd* p = DescendantOf(hWndChild, nID, bOnlyPerm)) return p;
    }
    if (!bOnlyPerm) return CWnd::FromHandle(hWndChild);
    if (CWnd* p = CWnd::FromHandlePermanent(hWndChild)) return p;
  }
  for (hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (CWnd* p = DescendantOf(hWndChild, nID, bOnlyPerm)) return p;
  }
  return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const { return DescendantOf(m_hWnd, nID, bOnlyPerm); }

static void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild)) AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
    } else {
      ::SendMessageA(hWndChild, message, wParam, lParam);
    }
    if (bDeep && ::GetTopWindow(hWndChild) != nullptr) SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
  }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

BOOL CWnd::IsTopParentActive() const {
  CWnd* pTop = GetTopLevelParent();
  if (pTop == nullptr) return FALSE;
  return ::GetForegroundWindow() == ::GetLastActivePopup(pTop->m_hWnd);
}

void CWnd::ActivateTopParent() {
  HWND hActive = ::GetForegroundWindow();
  if (hActive == nullptr || !(hActive == m_hWnd || ::IsChild(hActive, m_hWnd))) {
    if (CWnd* pTop = GetTopLevelParent()) pTop->SetForegroundWindow();
  }
}

// ---- Messages ---------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendNotifyMessageA(m_hWnd, message, wParam, lParam);
}

// ---- Alerts, clipboard, caret, icons ----------------------------------------------------------

BOOL CWnd::FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  if (lpszCaption == nullptr) lpszCaption = AfxGetAppName();
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

BOOL CWnd::OpenClipboard() { return ::OpenClipboard(m_hWnd); }
void CWnd::CreateCaret(CBitmap* pBitmap) {
  ::CreateCaret(m_hWnd, pBitmap != nullptr ? (HBITMAP)pBitmap->m_hObject : nullptr, 0, 0);
}
void CWnd::CreateSolidCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }
void CWnd::CreateGrayCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, (HBITMAP)1, nWidth, nHeight); }
CPoint PASCAL CWnd::GetCaretPos() {
  POINT pt = {0, 0};
  ::GetCaretPos(&pt);
  return pt;
}
void PASCAL CWnd::SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }
void CWnd::HideCaret() { ::HideCaret(m_hWnd); }
void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return (HICON)SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}
HICON CWnd::GetIcon(BOOL bBigIcon) const { return (HICON)SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0); }
void CWnd::DragAcceptFiles(BOOL bAccept) {
  ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
}

// ---- Tool tips --------------------------------------------------------------------------------

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  BOOL bOld = (m_nFlags & WF_TOOLTIPS) != 0;
  if (bEnable) m_nFlags |= WF_TOOLTIPS;
  else {
    if (bOld) CancelToolTips();
    m_nFlags &= ~WF_TOOLTIPS;
  }
  return bOld;
}
BOOL CWnd::EnableTrackingToolTips(BOOL bEnable) {
  BOOL bOld = (m_nFlags & WF_TRACKINGTOOLTIPS) != 0;
  if (bEnable) m_nFlags |= WF_TRACKINGTOOLTIPS;
  else m_nFlags &= ~WF_TRACKINGTOOLTIPS;
  return bOld;
}
void PASCAL CWnd::CancelToolTips(BOOL bKeys) {
  AfxCancelToolTips(bKeys);
}
void CWnd::FilterToolTipMessage(MSG* pMsg) {
  AfxFilterToolTipMessage(this, pMsg);
}
INT_PTR CWnd::OnToolHitTest(CPoint point, tagTOOLINFOA*) const {
  // The child window under the point is the tool; the relay describes it.
  HWND hWndChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
  if (hWndChild == nullptr || hWndChild == m_hWnd) return -1;
  return (INT_PTR)::GetDlgCtrlID(hWndChild);
}

// ---- Modal loops ------------------------------------------------------------------------------

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);  // wakes the loop
  }
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return -1;
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
  MSG* pMsg = &s->msgCur;
  for (;;) {
    while (bIdle && !::PeekMessageA(pMsg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
        ::SendMessageA(hWndParent, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, (LPARAM)m_hWnd);
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, 0 /* MSGF_DIALOGBOX */, lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!AfxPumpMessage()) {
        // WM_QUIT ends the outer loop too: post it again for it.
        AfxPostQuitMessage((int)s->msgCur.wParam);
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        return -1;
      }
      if (bShowIdle && (pMsg->message == WM_SYSTIMER || pMsg->message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!ContinueModal()) {
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        return m_nModalResult;
      }
      if (AfxIsIdleMessage(pMsg)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(pMsg, nullptr, 0, 0, PM_NOREMOVE));
  }
}

// ---- Command UI and layout --------------------------------------------------------------------

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  CCmdUI state;
  CWnd wndTemp;  // a stand-in object for controls that have none; never destroys them
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
    wndTemp.m_hWnd = hWndChild;
    state.m_nID = (UINT)(WORD)::GetDlgCtrlID(hWndChild);
    state.m_pOther = pWnd != nullptr ? pWnd : &wndTemp;
    // The control may update itself (ON_UPDATE_COMMAND_UI_REFLECT).
    if (pWnd != nullptr &&
        pWnd->CWnd::OnCmdMsg(0, (int)MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
      continue;
    // Then this window's own handlers.
    if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    // Only plain push buttons are disabled for want of a handler; check boxes, radio buttons
    // and group boxes act on their own.
    BOOL bDisableTemp = bDisableIfNoHndler;
    if (bDisableTemp) {
      if ((::SendMessageA(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0) {
        bDisableTemp = FALSE;
      } else {
        UINT nStyle = (UINT)(::GetWindowLongA(hWndChild, GWL_STYLE) & 0x0F);
        if (nStyle == (UINT)BS_AUTOCHECKBOX || nStyle == (UINT)BS_AUTO3STATE || nStyle == (UINT)BS_GROUPBOX ||
            nStyle == (UINT)BS_AUTORADIOBUTTON)
          bDisableTemp = FALSE;
      }
    }
    state.DoUpdate(pTarget, bDisableTemp);
  }
  wndTemp.m_hWnd = nullptr;
}

void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
  HWND hWndParent = ::GetParent(hWnd);
  if (hWndParent == nullptr) return;
  if (lpLayout != nullptr && lpLayout->hDWP == nullptr) return;
  CRect rectOld;
  ::GetWindowRect(hWnd, &rectOld);
  ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rectOld), 2);
  if (rectOld == *lpRect) return;
  if (lpLayout != nullptr) {
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                      lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                      SWP_NOACTIVATE | SWP_NOZORDER);
  } else {
    ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
  }
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
  AFX_SIZEPARENTPARAMS layout = {};
  HWND hWndLeftOver = nullptr;
  layout.bStretch = bStretch;
  if (lpRectClient != nullptr) layout.rect = *lpRectClient;
  else ::GetClientRect(m_hWnd, &layout.rect);
  const UINT mode = nFlags & ~(UINT)reposNoPosLeftOver;
  layout.hDWP = mode != reposQuery ? ::BeginDeferWindowPos(8) : nullptr;
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    UINT nIDC = (UINT)(WORD)::GetDlgCtrlID(hWndChild);
    if (nIDC == nIDLeftOver) hWndLeftOver = hWndChild;
    else if (nIDC >= nIDFirst && nIDC <= nIDLast && CWnd::FromHandlePermanent(hWndChild) != nullptr)
      ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
  }
  if (mode == reposQuery) {
    if (lpRectParam != nullptr) {
      if (bStretch) *lpRectParam = layout.rect;
      else *lpRectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
    }
    return;
  }
  if (nIDLeftOver != 0 && hWndLeftOver != nullptr) {
    if (mode == reposExtra && lpRectParam != nullptr) {
      layout.rect.left += lpRectParam->left;
      layout.rect.top += lpRectParam->top;
      layout.rect.right -= lpRectParam->right;
      layout.rect.bottom -= lpRectParam->bottom;
    }
    if ((nFlags & reposNoPosLeftOver) != reposNoPosLeftOver) {
      CWnd* pLeftOver = CWnd::FromHandle(hWndLeftOver);
      pLeftOver->CalcWindowRect(&layout.rect);
      AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
  }
  if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

// ---- Help -------------------------------------------------------------------------------------

// There is no help engine: the application's WinHelp override decides what help means.
void CWnd::WinHelp(DWORD_PTR, UINT) {}
