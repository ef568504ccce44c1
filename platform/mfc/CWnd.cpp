// The window object: its run-time class and message map, construction, the handle maps and
// taking windows over (attaching, subclassing).
#include "platform/mfc/CWnd.h"

#include "platform/mfc/CWndImpl.h"
#include "platform/mfc/afxmsg.h"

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
// These hold marker values rather than windows and are never entered in a handle map.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// The four insert-after markers are not windows: objects holding them never destroy anything.
bool IsInsertAfterMarker(HWND h) {
  return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST;
}

}  // namespace

// ---- Construction and handle maps ------------------------------------------------------------

CWnd::CWnd() noexcept : m_hWnd(nullptr), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(0), m_hWndOwner(nullptr) {}

CWnd::CWnd(HWND hWnd) noexcept : CWnd() { m_hWnd = hWnd; }

// Only the object registered for the window in this thread's permanent map destroys it; a
// temporary or unregistered object just lets go of the handle.
CWnd::~CWnd() {
  if (m_hWnd != nullptr && !IsInsertAfterMarker(m_hWnd)) {
    if (AfxThreadState* s = AfxGetThreadState()) {
      if (s->LookupPermanentWnd(m_hWnd) == this) {
        // Within a destructor this virtual call runs CWnd's own version, not a derived override.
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

// A permanent object wins over a temporary one. Repeated calls for an undriven window return the
// same temporary object until DeleteTempMap runs.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return nullptr;
  if (CWnd* p = s->LookupPermanentWnd(hWnd)) return p;
  auto it = s->temporaryWnd.find(hWnd);
  if (it != s->temporaryWnd.end()) return it->second;
  CWnd* p = AfxNewTempWnd(hWnd);
  // Set directly instead of through Attach, which would enter the object in the permanent map and
  // make its destructor destroy the window.
  p->m_hWnd = hWnd;
  s->temporaryWnd.emplace(hWnd, p);
  return p;
}

void PASCAL CWnd::DeleteTempMap() {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return;
  // The map is emptied before any object is deleted, so code run by a destructor cannot alter the
  // container being walked.
  auto temps = std::move(s->temporaryWnd);
  s->temporaryWnd.clear();
  for (auto& [h, p] : temps) {
    // With no handle, the destructor leaves the window and the maps alone.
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
      // Another object may have been attached to the window since; its entry must stay.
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
  // Runs with m_hWnd already set but before the procedure is swapped, so messages sent from here
  // still reach the old procedure.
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

// The old procedure goes back before Detach clears m_hWnd. With no saved procedure, the window
// keeps its current one and is merely detached. Returns the handle, still a live window, or null
// if nothing was attached.
HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  if (m_pfnSuper != nullptr) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
  m_pfnSuper = nullptr;
  return Detach();
}
