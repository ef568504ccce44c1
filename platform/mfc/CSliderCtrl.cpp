/*
 * Turns slider calls into TBM_ messages to the trackbar window, through one small Send helper. The
 * control holds the range, position, selection and ticks, so nothing is cached here and each
 * getter asks the window afresh. Create must have made the window before the other calls mean
 * anything, and the destructor destroys it.
 */
#include "platform/mfc/CSliderCtrl.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CSliderCtrl, CWnd)

CSliderCtrl::~CSliderCtrl() { DestroyWindow(); }

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(TRACKBAR_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

namespace {
// The defaults let messages without parameters be sent by name alone; callers cast the LRESULT to
// the type they need.
LRESULT Send(HWND h, UINT m, WPARAM w = 0, LPARAM l = 0) { return ::SendMessageA(h, m, w, l); }
}  // namespace

int CSliderCtrl::GetLineSize() const { return static_cast<int>(Send(m_hWnd, TBM_GETLINESIZE)); }
int CSliderCtrl::SetLineSize(int nSize) { return static_cast<int>(Send(m_hWnd, TBM_SETLINESIZE, 0, nSize)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(Send(m_hWnd, TBM_GETPAGESIZE)); }
int CSliderCtrl::SetPageSize(int nSize) { return static_cast<int>(Send(m_hWnd, TBM_SETPAGESIZE, 0, nSize)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(Send(m_hWnd, TBM_GETRANGEMAX)); }
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(Send(m_hWnd, TBM_GETRANGEMIN)); }
// Two separate messages, one for each end, so both values come back as full ints.
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
  nMin = GetRangeMin();
  nMax = GetRangeMax();
}
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) { Send(m_hWnd, TBM_SETRANGEMIN, bRedraw, nMin); }
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) { Send(m_hWnd, TBM_SETRANGEMAX, bRedraw, nMax); }
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
  // Both ends in full; TBM_SETRANGE would cut them to 16 bits.
  Send(m_hWnd, TBM_SETRANGEMIN, FALSE, nMin);
  // Only the second message carries bRedraw, so the bar is not painted with the new start and the
  // old end.
  Send(m_hWnd, TBM_SETRANGEMAX, bRedraw, nMax);
}
void CSliderCtrl::GetSelection(int& nMin, int& nMax) const {
  nMin = static_cast<int>(Send(m_hWnd, TBM_GETSELSTART));
  nMax = static_cast<int>(Send(m_hWnd, TBM_GETSELEND));
}
// The start is set without a redraw and the end with one, so one repaint shows both. The control
// needs TBS_ENABLESELRANGE to have a selection.
void CSliderCtrl::SetSelection(int nMin, int nMax) {
  Send(m_hWnd, TBM_SETSELSTART, FALSE, nMin);
  Send(m_hWnd, TBM_SETSELEND, TRUE, nMax);
}
void CSliderCtrl::ClearSel(BOOL bRedraw) { Send(m_hWnd, TBM_CLEARSEL, bRedraw); }
void CSliderCtrl::GetChannelRect(LPRECT lprc) const { Send(m_hWnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(lprc)); }
void CSliderCtrl::GetThumbRect(LPRECT lprc) const { Send(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(lprc)); }
int CSliderCtrl::GetPos() const { return static_cast<int>(Send(m_hWnd, TBM_GETPOS)); }
// The TRUE asks for the thumb to be redrawn at its new place; unlike the range setters, this
// leaves the caller no choice.
void CSliderCtrl::SetPos(int nPos) { Send(m_hWnd, TBM_SETPOS, TRUE, nPos); }
UINT CSliderCtrl::GetNumTics() const { return static_cast<UINT>(Send(m_hWnd, TBM_GETNUMTICS)); }
// The message's answer is an address, passed on as it is. Nothing is copied here, so callers must
// not free the array or keep the pointer across changes to the ticks.
DWORD* CSliderCtrl::GetTicArray() const { return reinterpret_cast<DWORD*>(Send(m_hWnd, TBM_GETPTICS)); }
// Answers the tick's logical position, in units of the range, while GetTicPos answers where it is
// drawn, in client coordinates.
int CSliderCtrl::GetTic(int nTic) const { return static_cast<int>(Send(m_hWnd, TBM_GETTIC, static_cast<WPARAM>(nTic))); }
int CSliderCtrl::GetTicPos(int nTic) const { return static_cast<int>(Send(m_hWnd, TBM_GETTICPOS, static_cast<WPARAM>(nTic))); }
BOOL CSliderCtrl::SetTic(int nTic) { return static_cast<BOOL>(Send(m_hWnd, TBM_SETTIC, 0, nTic)); }
void CSliderCtrl::SetTicFreq(int nFreq) { Send(m_hWnd, TBM_SETTICFREQ, static_cast<WPARAM>(nFreq)); }
void CSliderCtrl::ClearTics(BOOL bRedraw) { Send(m_hWnd, TBM_CLEARTICS, bRedraw); }
int CSliderCtrl::GetThumbLength() const { return static_cast<int>(Send(m_hWnd, TBM_GETTHUMBLENGTH)); }
void CSliderCtrl::SetThumbLength(int nLength) { Send(m_hWnd, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(nLength)); }
