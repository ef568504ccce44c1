/*
 * Floats or docks dialog bars and lets the user resize a floating one by dragging an outline
 * rather than the live window. CreateFloating makes the bar and its frame and points each at the
 * other; the bar's OnDestroy undoes both links. During a border drag the frame changes only its
 * own rectangles. On release it hands the new size to the bar, whose CalcDynamicLayout returns it
 * when the frame's layout is recalculated.
 */
#include "miratholm/docview/CGoxDockFrame.h"

#include <algorithm>

#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/afxmsg.h"

// FloatControlBar creates the frame through its runtime class, so the class needs dynamic creation
// and a default constructor.
IMPLEMENT_DYNCREATE(CGoxDockFrame, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(CGoxDockFrame, CMiniDockFrameWnd)
  ON_WM_NCLBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFloatingDialogBar, CDialogBar)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT kBarTemplate = 9486;
constexpr int kOffScreen = 3000;

// A corner passes one horizontal and one vertical test, so HTTOPLEFT moves both the left and the
// top edge, while HTLEFT moves the left edge alone.
bool MovesLeft(int hit) { return hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT; }
bool MovesRight(int hit) { return hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT; }
bool MovesTop(int hit) { return hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT; }
bool MovesBottom(int hit) { return hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT; }

}  // namespace

// ---- CGoxDockFrame -----------------------------------------------------------------------------

CGoxDockFrame::CGoxDockFrame() = default;

// The sizing hit codes run without gaps from HTLEFT (10) to HTBOTTOMRIGHT (17), so one range test
// picks out borders and corners. The base class is not called for them, which keeps the system's
// own sizing loop from starting.
void CGoxDockFrame::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (nHitTest < HTLEFT || nHitTest > HTBOTTOMRIGHT) {
    CMiniDockFrameWnd::OnNcLButtonDown(nHitTest, point);  // caption drags as usual
    return;
  }
  SetCapture();
  m_rcLastDrag.SetRectEmpty();
  m_sizeLastDrag = CSize(0, 0);
  m_bDragDrawn = FALSE;
  m_bTracking = TRUE;
  m_nHitCode = (int)nHitTest;
  // Non-client messages carry screen coordinates; OnMouseMove receives client ones and has to
  // convert them before comparing.
  m_ptLast = point;
  GetWindowRect(&m_rcFrame);
  // For a bar of another class the frame's rectangle stands in for the bar's. Otherwise the bar's
  // size is pinned to the frame's corner so that both rectangles can take the same steps.
  m_rcBar = m_rcFrame;
  if (auto* pBar = dynamic_cast<CFloatingDialogBar*>(m_pBar)) {
    CSize size = pBar->GetFloatSize();
    m_rcBar = CRect(m_rcFrame.left, m_rcFrame.top, m_rcFrame.left + size.cx, m_rcFrame.top + size.cy);
  }
  DrawTrackRect(FALSE);
}

void CGoxDockFrame::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    CMiniDockFrameWnd::OnMouseMove(nFlags, point);
    return;
  }
  ClientToScreen(&point);
  int dx = point.x - m_ptLast.x, dy = point.y - m_ptLast.y;
  // Each edge moves by the mouse's step, but never makes the bar smaller than its minimum.
  if (MovesLeft(m_nHitCode)) {
    int width = m_rcBar.right - (m_rcBar.left + dx);
    if (width < kMinBarWidth) dx -= kMinBarWidth - width;
    m_rcBar.left += dx;
    m_rcFrame.left += dx;
  } else if (MovesRight(m_nHitCode)) {
    // With a bar 640 wide and a step of -700, width is -60, so dx is raised by 220 to -480 and the
    // bar ends at 160. The frame takes the same corrected step, which preserves the room for
    // borders and caption.
    int width = m_rcBar.right + dx - m_rcBar.left;
    if (width < kMinBarWidth) dx += kMinBarWidth - width;
    m_rcBar.right += dx;
    m_rcFrame.right += dx;
  } else {
    dx = 0;
  }
  if (MovesTop(m_nHitCode)) {
    int height = m_rcBar.bottom - (m_rcBar.top + dy);
    if (height < kMinBarHeight) dy -= kMinBarHeight - height;
    m_rcBar.top += dy;
    m_rcFrame.top += dy;
  } else if (MovesBottom(m_nHitCode)) {
    int height = m_rcBar.bottom + dy - m_rcBar.top;
    if (height < kMinBarHeight) dy += kMinBarHeight - height;
    m_rcBar.bottom += dy;
    m_rcFrame.bottom += dy;
  } else {
    dy = 0;
  }
  // Advances by the step really taken, not to the pointer, so after an overshoot the edge waits
  // until the pointer is back at it.
  m_ptLast.Offset(dx, dy);
  DrawTrackRect(FALSE);
}

void CGoxDockFrame::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    CMiniDockFrameWnd::OnLButtonUp(nFlags, point);
    return;
  }
  DrawTrackRect(TRUE);
  m_bTracking = FALSE;
  // The size must be stored before RecalcLayout, which gets it from the bar; SetWindowPos only
  // moves the frame, as a left or top drag needs.
  if (auto* pBar = dynamic_cast<CFloatingDialogBar*>(m_pBar)) pBar->SetFloatSize(m_rcBar.Width(), m_rcBar.Height());
  SetWindowPos(nullptr, m_rcFrame.left, m_rcFrame.top, 0, 0, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOSIZE);
  RecalcLayout(TRUE);
  UpdateWindow();
  ::ReleaseCapture();
}

void CGoxDockFrame::DrawTrackRect(BOOL bErase) {
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  CDC* pDC = pDesktop != nullptr ? pDesktop->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE) : nullptr;
  if (pDC == nullptr) return;
  // When erasing, zero thickness makes the new outline empty, so DrawDragRect only inverts the
  // last one away.
  CSize size = bErase ? CSize(0, 0) : CSize(::GetSystemMetrics(SM_CXFRAME) - 1, ::GetSystemMetrics(SM_CYFRAME) - 1);
  CRect rc = m_rcFrame;
  CBrush* pBrush = CDC::GetHalftoneBrush();
  CBrush* pLast = m_bDragDrawn ? pBrush : CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH));
  // Inverting the same pixels twice restores them, so the last rectangle and thickness must be
  // passed back exactly as drawn or traces stay on the screen.
  pDC->DrawDragRect(&rc, size, m_bDragDrawn ? &m_rcLastDrag : nullptr, m_sizeLastDrag, pBrush, pLast);
  m_rcLastDrag = rc;
  m_sizeLastDrag = size;
  m_bDragDrawn = !bErase;
  pDesktop->ReleaseDC(pDC);
}

// The base handler is not called, because the default handling of WM_CLOSE destroys the window.
void CGoxDockFrame::OnClose() {
  // The frame is never destroyed by the user: the bar's owner hides the bar.
  if (m_pBar == nullptr) return;
  if (auto* pBar = dynamic_cast<CFloatingDialogBar*>(m_pBar)) pBar->OnFrameClose();
  CFrameWnd* pOwner = m_pBar->GetDockingFrame();
  if (pOwner != nullptr) pOwner->ShowControlBar(m_pBar, FALSE, FALSE);
}

// ---- CFloatingDialogBar ------------------------------------------------------------------------

CFloatingDialogBar::CFloatingDialogBar() = default;
CFloatingDialogBar::~CFloatingDialogBar() = default;

BOOL CFloatingDialogBar::CreateFloating(CFrameWnd* pOwner, UINT nTitleId, UINT nBarId, DWORD dwBarStyle,
                                        DWORD dwFloatStyle, int nNum, int nDen, int nNumY, int nDenY) {
  if (pOwner == nullptr || !Create(pOwner, kBarTemplate, dwBarStyle, nBarId)) return FALSE;
  CString title;
  title.LoadString(nTitleId);
  SetWindowText(title);
  // No side is allowed, so the bar can float but not dock.
  EnableDocking(0);
  CRuntimeClass* saved = pOwner->m_pFloatingFrameClass;
  // FloatControlBar takes the mini frame's class from the owner. It is swapped for this one call
  // and put back so that the owner's other bars keep their usual frame.
  pOwner->m_pFloatingFrameClass = RUNTIME_CLASS(CGoxDockFrame);
  pOwner->FloatControlBar(this, CPoint(kOffScreen, kOffScreen), dwFloatStyle);
  pOwner->m_pFloatingFrameClass = saved;
  m_pDockFrame = dynamic_cast<CGoxDockFrame*>(GetFloatingFrame());
  if (m_pDockFrame == nullptr) return FALSE;
  m_pDockFrame->SetBar(this);
  CRect owner;
  pOwner->GetWindowRect(&owner);
  // An owner at (100, 100) sized 1000 x 800 puts the hidden frame at (200, 300).
  m_pDockFrame->SetWindowPos(nullptr, owner.left + owner.Width() / 10, owner.top + owner.Height() / 4, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
  pOwner->ShowControlBar(this, FALSE, FALSE);
  ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, WS_EX_TRANSPARENT);
  // The floating size keeps this default if monitor data is unavailable or a denominator is not
  // positive.
  m_sizeDocked = m_sizeFloating = m_sizeDefault;
  m_bChangeDockedSize = TRUE;
  HMONITOR hMon = ::MonitorFromRect(&owner, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi = {sizeof(mi)};
  if (hMon != nullptr && ::GetMonitorInfoA(hMon, &mi) && nDen > 0 && nDenY > 0) {
    const CRect mon(mi.rcMonitor);
    // Multiplying before dividing keeps the fraction alive in integers: 1/3 of 1920 x 1080 gives
    // 640 x 360, whereas 1 / 3 alone is 0.
    m_sizeFloating = CSize(mon.Width() * nNum / nDen, mon.Height() * nNumY / nDenY);
  }
  return TRUE;
}

BOOL CFloatingDialogBar::CreateDocking(CFrameWnd* pOwner, UINT nTitleId, UINT nBarId) {
  if (pOwner == nullptr || !Create(pOwner, kBarTemplate, kDockingBarStyle, nBarId)) return FALSE;
  CString title;
  title.LoadString(nTitleId);
  SetWindowText(title);
  return TRUE;
}

// Needs a non-null pOwner and a bar whose window exists. Docking must be enabled on the bar before
// DockControlBar.
void CFloatingDialogBar::DockAtBottom(CFrameWnd* pOwner) {
  EnableDocking(CBRS_ALIGN_BOTTOM);
  pOwner->DockControlBar(this, AFX_IDW_DOCKBAR_BOTTOM);
  pOwner->ShowControlBar(this, FALSE, FALSE);
  ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, WS_EX_TRANSPARENT);
  // As wide as the screen the frame's views are on and a fifth of its height, until the bar's
  // settings give it its height; a length change while floating leaves the docked size.
  CRect area;
  auto* mdi = dynamic_cast<CMDIFrameWnd*>(pOwner);
  if (mdi != nullptr && mdi->m_hWndMDIClient != nullptr) ::GetWindowRect(mdi->m_hWndMDIClient, &area);
  else pOwner->GetWindowRect(&area);
  m_sizeDocked = m_sizeFloating = m_sizeDefault;
  HMONITOR hMon = ::MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi = {sizeof(mi)};
  if (hMon != nullptr && ::GetMonitorInfoA(hMon, &mi)) {
    const CRect mon(mi.rcMonitor);
    // A 1920 x 1080 monitor gives 1920 x 216.
    m_sizeDocked = m_sizeFloating = CSize(mon.Width(), mon.Height() / 5);
  }
  m_bChangeDockedSize = FALSE;
}

CSize CFloatingDialogBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  if (dwMode & (LM_VERTDOCK | LM_HORZDOCK)) {
    // A stretched bar asks for 32767 along its edge, leaving the real length to the caller, and
    // keeps its docked thickness across it.
    if (dwMode & LM_STRETCH) return (dwMode & LM_HORZ) ? CSize(32767, m_sizeDocked.cy) : CSize(m_sizeDocked.cx, 32767);
    return m_sizeDocked;
  }
  if (dwMode & LM_MRUWIDTH) {
    LayoutChildren(m_sizeFloating.cx, m_sizeFloating.cy);
    return m_sizeFloating;
  }
  if (!FollowsLength() || nLength <= 0) return m_sizeFloating;
  // LM_LENGTHY marks nLength as a height. Without it, a 640 x 360 bar given 500 becomes 500 x 360.
  if (dwMode & LM_LENGTHY) {
    m_sizeFloating.cy = nLength;
    if (m_bChangeDockedSize) m_sizeDocked.cy = nLength;
  } else {
    m_sizeFloating.cx = nLength;
    if (m_bChangeDockedSize) m_sizeDocked.cx = nLength;
  }
  LayoutChildren(m_sizeFloating.cx, m_sizeFloating.cy);
  return m_sizeFloating;
}

void CFloatingDialogBar::OnSize(UINT nType, int cx, int cy) {
  CDialogBar::OnSize(nType, cx, cy);
  // Minimized or empty sizes are skipped, so the children keep their last arrangement.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutChildren(cx, cy);
}

void CFloatingDialogBar::OnDestroy() {
  // The frame must forget the bar before it goes, or a later OnClose would use a stale pointer.
  if (m_pDockFrame != nullptr) m_pDockFrame->SetBar(nullptr);
  m_pDockFrame = nullptr;
  CDialogBar::OnDestroy();
}
