/*
 * Drives an up-down control by UDM_ messages; the range, position, base and buddy are kept by the
 * control. Positions and ranges come in two forms: the older messages pack 16-bit values into one
 * parameter or result, and the ones ending in 32 carry full ints. Create has to come before the
 * rest, and the destructor destroys the window.
 */
#include "platform/mfc/CSpinButtonCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CSpinButtonCtrl, CWnd)

CSpinButtonCtrl::~CSpinButtonCtrl() { DestroyWindow(); }

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, UDM_SETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
}
UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const {
  return static_cast<UINT>(::SendMessageA(m_hWnd, UDM_GETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
}
int CSpinButtonCtrl::SetBase(int nBase) { return static_cast<int>(::SendMessageA(m_hWnd, UDM_SETBASE, static_cast<WPARAM>(nBase), 0)); }
UINT CSpinButtonCtrl::GetBase() const { return static_cast<UINT>(::SendMessageA(m_hWnd, UDM_GETBASE, 0, 0)); }
// A null pWndBuddy sends a null handle. The result is the previous buddy, or null if there was
// none, as on the first call.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  HWND old = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr), 0));
  return old ? CWnd::FromHandle(old) : nullptr;
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  HWND b = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0));
  return b ? CWnd::FromHandle(b) : nullptr;
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, UDM_GETPOS, 0, 0)); }
int CSpinButtonCtrl::SetPos(int nPos) {
  // MAKELPARAM keeps the low 16 bits of nPos, so 70000 would arrive as 4464; use SetPos32 for such
  // values. The cast to short restores the sign of the old position that comes back.
  return static_cast<int>(static_cast<short>(::SendMessageA(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(nPos, 0))));
}
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
  return static_cast<int>(::SendMessageA(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}
int CSpinButtonCtrl::SetPos32(int nPos) { return static_cast<int>(::SendMessageA(m_hWnd, UDM_SETPOS32, 0, nPos)); }
// The upper end goes in the low word and the lower end in the high word, the order GetRange
// unpacks.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
  ::SendMessageA(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  ::SendMessageA(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}
DWORD CSpinButtonCtrl::GetRange() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, UDM_GETRANGE, 0, 0)); }
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  DWORD r = GetRange();
  // The casts to short bring back negative ends: a lower end of -5 travels as 0xFFFB, which would
  // read as 65531 without them.
  lower = static_cast<short>(HIWORD(r));
  upper = static_cast<short>(LOWORD(r));
}
// The control writes both ends through the pointers, so no packing limits them to 16 bits.
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  ::SendMessageA(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
