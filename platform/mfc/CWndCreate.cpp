// Creating and destroying windows, and the framework's window classes.
#include "platform/mfc/CWnd.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/mfc/CWndImpl.h"
#include "platform/win32/modules.h"

namespace {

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

}  // namespace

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
