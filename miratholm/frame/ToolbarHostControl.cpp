/*
 * Sends the hosted window its messages synchronously, looking the window up anew at each call.
 */
#include "miratholm/frame/ToolbarHostControl.h"

#include "platform/user/message.h"
#include "platform/user/window.h"

IMPLEMENT_DYNCREATE(CToolbarHostControl, CXTPControlCustom)

void CToolbarHostControl::OnClick(BOOL, CPoint) {
  CWnd* hosted = GetControl();
  if (hosted && ::IsWindow(hosted->m_hWnd)) ::SendMessageA(hosted->m_hWnd, WM_LBUTTONDOWN, 0, 0);
}

void CToolbarHostControl::OnSetSelected(int bSelected) {
  CWnd* hosted = GetControl();
  const HWND h = hosted ? hosted->m_hWnd : nullptr;
  // With no live window, selecting takes the path below as well, so m_bSelected ends FALSE
  // although bSelected is TRUE.
  if (h && ::IsWindow(h) && bSelected) {
    ::SendMessageA(h, WM_MOUSEHOVER, 0, 0);
    m_bSelected = TRUE;
    return;
  }
  if (h) ::SendMessageA(h, WM_MOUSELEAVE, 0, 0);
  m_bSelected = FALSE;
}
