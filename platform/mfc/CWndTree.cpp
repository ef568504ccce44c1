// The window tree: children, parents, owners and descendants.
#include "platform/mfc/CWnd.h"

#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWndImpl.h"

namespace {

// One step up the tree. A child has a parent but no owner, so GW_OWNER would end the climb there;
// other windows are asked for their owner, and null means the top is reached.
HWND ParentOwnerOf(HWND hWnd) {
  if (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hWnd);
  return ::GetWindow(hWnd, GW_OWNER);
}

}  // namespace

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
// The null test comes first because pWnd is dereferenced for its handle.
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd); }
CWnd* CWnd::GetParent() const { return CWnd::FromHandle(::GetParent(m_hWnd)); }
// A null new parent makes the desktop the parent. The result is the previous parent.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  return CWnd::FromHandle(::SetParent(m_hWnd, pWndNewParent != nullptr ? pWndNewParent->m_hWnd : nullptr));
}
CWnd* PASCAL CWnd::WindowFromPoint(POINT point) { return CWnd::FromHandle(::WindowFromPoint(point)); }

// The search starts at the parent, so a frame does not find itself. GetTopLevelFrame relies on
// this to climb from one frame to the next.
CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  for (CWnd* p = GetParent(); p != nullptr; p = p->GetParent()) {
    // The IsFrameWnd test is what makes the static_cast valid.
    if (p->IsFrameWnd()) return static_cast<CFrameWnd*>(p);
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  // A frame counts as its own starting point; any other window starts from the nearest frame above
  // it. The loop below then climbs until no frame lies further up.
  CFrameWnd* pFrame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
  if (pFrame != nullptr) {
    while (CFrameWnd* pUp = pFrame->GetParentFrame()) pFrame = pUp;
  }
  return pFrame;
}

// Climbs only while the window is a child, so it stops at the first pop-up or overlapped window
// and does not go on to that window's owner. A window that is not a child gets itself back.
CWnd* CWnd::GetParentOwner() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != nullptr)
    hWndParent = hWndT;
  return CWnd::FromHandle(hWndParent);
}

// Climbs through parents and owners alike. For a button in a dialog owned by the main frame this
// gives the frame, where GetParentOwner gives the dialog.
CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((hWndT = ParentOwnerOf(hWndParent)) != nullptr) hWndParent = hWndT;
  return CWnd::FromHandle(hWndParent);
}

// Follows owner links alone. A child window has no owner, so it gets itself back, not its
// top-level window.
CWnd* CWnd::GetTopLevelOwner() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndOwner = m_hWnd;
  HWND hWndT;
  while ((hWndT = ::GetWindow(hWndOwner, GW_OWNER)) != nullptr) hWndOwner = hWndT;
  return CWnd::FromHandle(hWndOwner);
}

// Picks a window fit to own a dialog or message box. If pWndTop is given, the top window above the
// owner may be disabled and is then returned there, and the caller must enable it again
// afterwards.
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
  // Walks up from the chosen owner until GetParent gives null, leaving the last window found in
  // hWndTop. With no owner the loop does not run and hWndTop stays null.
  for (HWND hWndTemp = hWnd; hWndTemp != nullptr; hWndTemp = ::GetParent(hWndTop)) hWndTop = hWndTemp;
  // Only when the caller named no parent is the main window swapped for its last active pop-up, so
  // a new box is owned by the dialog already open over it.
  if (hParent == nullptr && hWnd != nullptr) hWnd = ::GetLastActivePopup(hWnd);
  if (pWndTop != nullptr) {
    // A top window that is already disabled is not reported, or the caller would later enable a
    // window that something else had disabled. The owner itself is left alone too.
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
    // The subtree of the match is searched before the match itself is accepted, which gives a
    // nested window of the same id its precedence.
    if (::GetTopWindow(hWndChild) != nullptr) {
      if (CWnd* p = DescendantOf(hWndChild, nID, bOnlyPerm)) return p;
    }
    if (!bOnlyPerm) return CWnd::FromHandle(hWndChild);
    // With bOnlyPerm a match without a permanent object does not end the search; it goes on
    // through the subtrees below.
    if (CWnd* p = CWnd::FromHandlePermanent(hWndChild)) return p;
  }
  for (hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (CWnd* p = DescendantOf(hWndChild, nID, bOnlyPerm)) return p;
  }
  return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const { return DescendantOf(m_hWnd, nID, bOnlyPerm); }

// Visits children in Z order from the top, each one before its own subtree. The starting window
// itself does not get the message.
static void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      // The object is called directly, past the window procedure, and windows without a permanent
      // object are skipped. Their children are still visited when bDeep is set.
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
  // GetLastActivePopup returns the window itself when it has no active pop-up, so this holds both
  // for the top window in front and for its dialog in front.
  return ::GetForegroundWindow() == ::GetLastActivePopup(pTop->m_hWnd);
}

void CWnd::ActivateTopParent() {
  HWND hActive = ::GetForegroundWindow();
  // Nothing is done if the foreground window is this one or one that contains it, so an active top
  // window is not activated again.
  if (hActive == nullptr || !(hActive == m_hWnd || ::IsChild(hActive, m_hWnd))) {
    if (CWnd* pTop = GetTopLevelParent()) pTop->SetForegroundWindow();
  }
}
