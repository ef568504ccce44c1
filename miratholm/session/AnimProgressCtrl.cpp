/*
 * Moves a lit cell along a row on a window timer and paints the row. Start resets the frame and
 * arms the timer, or leaves that to PreSubclassWindow when there is no window yet; each tick then
 * goes through OnTimer to Step, which advances the frame and invalidates the control. m_bRunning
 * says the animation is wanted and m_bTimer that a timer is really set; the timer is killed only
 * while m_bTimer holds.
 */
#include "miratholm/session/AnimProgressCtrl.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CAnimProgressCtrl, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CAnimProgressCtrl::CAnimProgressCtrl(int nFrames, DWORD dwFlags) : m_nFrames(std::max(1, nFrames)), m_dwFlags(dwFlags) {}

CAnimProgressCtrl::~CAnimProgressCtrl() {
  if (GetSafeHwnd() && m_bTimer) KillTimer(kTimerId);
}

BOOL CAnimProgressCtrl::Start() {
  m_nFrame = 0;
  m_bRunning = TRUE;
  if (!GetSafeHwnd()) return TRUE;
  Invalidate(FALSE);
  return ArmTimer();
}

BOOL CAnimProgressCtrl::ArmTimer() {
  if (m_bTimer) KillTimer(kTimerId);
  m_bTimer = SetTimer(kTimerId, static_cast<UINT>(std::max(1, m_nInterval)), nullptr) != 0;
  // Without a timer the row would never move, so the running state is dropped too and Paint shows
  // idle cells.
  if (!m_bTimer) m_bRunning = FALSE;
  return m_bTimer;
}

void CAnimProgressCtrl::Stop() {
  m_bRunning = FALSE;
  if (GetSafeHwnd() && m_bTimer) KillTimer(kTimerId);
  m_bTimer = FALSE;
}

void CAnimProgressCtrl::Step() {
  m_nFrame = (m_nFrame + 1) % m_nFrames;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CAnimProgressCtrl::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  if (m_bRunning) ArmTimer();
}

CRect CAnimProgressCtrl::CellRect(const RECT& rc, int i) const {
  // Cells share the width evenly with a one-pixel gap; the last one takes the rounding.
  const int width = rc.right - rc.left;
  // Both edges come from the full width, so rounding does not add up: 31 pixels in 3 cells give
  // 0-9, 10-19 and 20-31. In a very narrow row the gap can exceed the cell; the max below then
  // makes it empty and Paint skips it.
  const int left = rc.left + width * i / m_nFrames;
  const int right = rc.left + width * (i + 1) / m_nFrames - (i + 1 < m_nFrames ? 1 : 0);
  return CRect(left, rc.top, std::max(left, right), rc.bottom);
}

void CAnimProgressCtrl::Paint(CDC* pDC, const RECT& rc) {
  if (!pDC || rc.right <= rc.left || rc.bottom <= rc.top) return;
  pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
  for (int i = 0; i < m_nFrames; ++i) {
    // Distance behind the lit cell, counted round the row.
    const int behind = (m_nFrame - i + m_nFrames) % m_nFrames;
    // A stopped control shows its cells only: nothing runs any more.
    COLORREF c = kIdle;
    // The tail shades depend on the cell count so that a row of two or more keeps at least one
    // idle cell: three cells show lit, first tail and idle.
    if (m_bRunning) {
      if (behind == 0)
        c = kLit;
      else if (behind == 1 && m_nFrames > 2)
        c = kTail1;
      else if (behind == 2 && m_nFrames > 3)
        c = kTail2;
    }
    const CRect cell = CellRect(rc, i);
    if (!cell.IsRectEmpty()) pDC->FillSolidRect(&cell, c);
  }
}

void CAnimProgressCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Paint(&dc, client);
}

// Paint fills the whole background itself; erasing first would only add flicker.
BOOL CAnimProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CAnimProgressCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerId && m_bRunning)
    Step();
  else
    CStatic::OnTimer(nIDEvent);
}

void CAnimProgressCtrl::OnDestroy() {
  // The timer must go while the window handle is still valid; the cleared flags keep the
  // destructor from killing it again.
  if (m_bTimer) KillTimer(kTimerId);
  m_bTimer = FALSE;
  m_bRunning = FALSE;
  CStatic::OnDestroy();
}

LRESULT CAnimProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Draws the same picture into a device context supplied by the sender, without a paint cycle.
  if (message == WM_PRINTCLIENT) {
    CRect client;
    GetClientRect(&client);
    Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client);
    return 0;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
