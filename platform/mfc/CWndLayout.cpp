// Command UI of a window's controls and the layout of its control bars.
#include "platform/mfc/CWnd.h"

#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CWndImpl.h"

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
