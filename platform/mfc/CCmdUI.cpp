#include "platform/mfc/CCmdUI.h"

#include <cstring>

#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWnd.h"

CCmdUI::CCmdUI() noexcept
    : m_nID(0),
      m_nIndex(0),
      m_pMenu(nullptr),
      m_pSubMenu(nullptr),
      m_pOther(nullptr),
      m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE),
      m_nIndexMax(0),
      m_pParentMenu(nullptr) {}

void CCmdUI::Enable(BOOL bOn) {
  // A pop-up item takes its state from its first command but is never changed through it.
  if (m_pMenu != nullptr && m_pSubMenu == nullptr) {
    ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther != nullptr) {
    HWND hWnd = m_pOther->m_hWnd;
    // Disabling the focus window would leave the keyboard nowhere: move on to the next
    // control of the dialog first.
    if (!bOn && ::GetFocus() == hWnd) {
      HWND hParent = ::GetParent(hWnd);
      if (hParent != nullptr) ::SendMessageA(hParent, WM_NEXTDLGCTL, 0, FALSE);
    }
    ::EnableWindow(hWnd, bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu != nullptr) {
    if (m_pSubMenu == nullptr)
      ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    return;
  }
  if (m_pOther == nullptr) return;
  HWND hWnd = m_pOther->m_hWnd;
  // Only buttons have a check state.
  if ((::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0) return;
  ::SendMessageA(hWnd, BM_SETCHECK, (WPARAM)nCheck, 0);
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (lpszText == nullptr) return;
  if (m_pMenu != nullptr) {
    if (m_pSubMenu != nullptr) return;
    // The item keeps its enabled and checked state; only the text changes.
    UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    ::ModifyMenuA(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    return;
  }
  if (m_pOther == nullptr) return;
  HWND hWnd = m_pOther->m_hWnd;
  // Compare first: setting the same text repaints the control on every idle pass.
  char current[256];
  size_t len = std::strlen(lpszText);
  if (len < sizeof(current) - 1) {
    int n = ::GetWindowTextA(hWnd, current, (int)sizeof(current));
    if (n >= 0 && (size_t)n == len && std::memcmp(current, lpszText, len) == 0) return;
  }
  ::SetWindowTextA(hWnd, lpszText);
}

void CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // Id 0 is a separator or a control without a command, 0xFFFF a static text.
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF || pTarget == nullptr) return;
  m_bEnableChanged = FALSE;
  pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    // Nobody said whether it is enabled (no update handler, or one that only checks it):
    // enabled exactly when someone would carry the command out.
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    BOOL bHasHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHasHandler);
  }
}
