/*
 * Drives a Progress control by sending it PBM_ messages: range, position, step and colours live in
 * the control and not in the object, so Create has to make the window before the other methods
 * have an effect.
 */
#include "platform/mfc/CProgressCtrl.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CProgressCtrl, CWnd)

CProgressCtrl::~CProgressCtrl() { DestroyWindow(); }

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(PROGRESS_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Both limits travel as 16-bit halves of one LPARAM, which is why they are shorts; SetRange32
// takes wider ones.
void CProgressCtrl::SetRange(short nLower, short nUpper) {
  ::SendMessageA(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper));
}
void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  ::SendMessageA(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  // The control fills this in through the pointer, and the zeros are what the caller gets if it
  // does not.
  PBRANGE r = {0, 0};
  ::SendMessageA(m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&r));
  nLower = r.iLow;
  nUpper = r.iHigh;
}
int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0)); }
int CProgressCtrl::SetPos(int nPos) { return static_cast<int>(::SendMessageA(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(nPos), 0)); }
int CProgressCtrl::OffsetPos(int nPos) {
  return static_cast<int>(::SendMessageA(m_hWnd, PBM_DELTAPOS, static_cast<WPARAM>(nPos), 0));
}
int CProgressCtrl::SetStep(int nStep) { return static_cast<int>(::SendMessageA(m_hWnd, PBM_SETSTEP, static_cast<WPARAM>(nStep), 0)); }
// Answers the position before the step.
int CProgressCtrl::StepIt() { return static_cast<int>(::SendMessageA(m_hWnd, PBM_STEPIT, 0, 0)); }
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
  return static_cast<COLORREF>(::SendMessageA(m_hWnd, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(clrBar)));
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) {
  return static_cast<COLORREF>(::SendMessageA(m_hWnd, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(clrNew)));
}
