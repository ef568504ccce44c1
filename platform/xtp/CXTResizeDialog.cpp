/*
 * Moves a dialog's controls as its size changes, and limits, draws the grip for and stores that
 * size. CXTResize keeps each control's rectangle at the layout size recorded by Init, with a
 * fraction per edge, and Size adds those fractions of the change since then. CXTResizeDialog
 * drives it from window messages: OnInitDialog calls Init, WM_SIZE leads to Size and
 * WM_GETMINMAXINFO to the limits. A subclass calls the base OnInitDialog first and registers its
 * controls after it. Restoring a placement moves the window, so the controls follow by the same
 * path.
 */
#include "platform/xtp/CXTResizeDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// ---- The engine -----------------------------------------------------------------------------------------

BOOL CXTResize::SetResize(int nID, const CXTResizeRect& rrcSizing) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
  HWND h = ::GetDlgItem(m_pWnd->GetSafeHwnd(), nID);
  return h ? SetResize(h, rrcSizing) : FALSE;
}

BOOL CXTResize::SetResize(int nID, const CXTResizePoint& rpTopLeft, const CXTResizePoint& rpBottomRight) {
  return SetResize(nID, CXTResizeRect(rpTopLeft, rpBottomRight));
}

BOOL CXTResize::SetResize(int nID, XT_RESIZE left, XT_RESIZE top, XT_RESIZE right, XT_RESIZE bottom) {
  return SetResize(nID, CXTResizeRect(left, top, right, bottom));
}

// Takes the control's present place as right for the present client size and works back to the
// layout size. With a layout 400 wide and a client now 500, a right edge at 480 with fraction 1 is
// stored as 380. Registering a control again replaces its entry.
BOOL CXTResize::SetResize(HWND hWnd, const CXTResizeRect& rrcSizing) {
  if (!hWnd || !m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
  if (!m_bInit) Init();
  // The control's place for the size the layout was made for, whatever size the window has now.
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  m_pWnd->ScreenToClient(&rc);
  CRect client;
  m_pWnd->GetClientRect(&client);
  int dx = client.Width() - m_szInitial.cx, dy = client.Height() - m_szInitial.cy;
  rc.left -= static_cast<int>(std::lround(dx * rrcSizing.left));
  rc.right -= static_cast<int>(std::lround(dx * rrcSizing.right));
  rc.top -= static_cast<int>(std::lround(dy * rrcSizing.top));
  rc.bottom -= static_cast<int>(std::lround(dy * rrcSizing.bottom));
  for (Item& it : m_items)
    if (it.hWnd == hWnd) {
      it.rrc = rrcSizing;
      it.rcInitial = rc;
      return TRUE;
    }
  m_items.push_back({hWnd, rrcSizing, rc});
  return TRUE;
}

void CXTResize::RemoveResize(int nID) {
  HWND h = m_pWnd && m_pWnd->GetSafeHwnd() ? ::GetDlgItem(m_pWnd->GetSafeHwnd(), nID) : nullptr;
  // An id without a control gives a null h, which matches no entry because SetResize refuses null
  // handles.
  m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [h](const Item& i) { return i.hWnd == h; }), m_items.end());
}

// Stored rectangles are not recalculated here, so call this while the client still has the size
// they belong to.
void CXTResize::Init() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  CRect client, window;
  m_pWnd->GetClientRect(&client);
  m_pWnd->GetWindowRect(&window);
  m_szInitial = client.Size();
  m_szWindow = window.Size();
  m_bInit = TRUE;
}

void CXTResize::Size() {
  // Sizing messages that arrive before Init have no layout size to compare with and are ignored.
  if (!m_bInit || !m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  CRect client;
  m_pWnd->GetClientRect(&client);
  int dx = client.Width() - m_szInitial.cx, dy = client.Height() - m_szInitial.cy;
  if (m_nFlags & xtResizeNoHorizontal) dx = 0;
  if (m_nFlags & xtResizeNoVertical) dy = 0;
  HDWP dwp = ::BeginDeferWindowPos(static_cast<int>(m_items.size()));
  for (const Item& it : m_items) {
    if (!::IsWindow(it.hWnd)) continue;
    // Starting from the stored rectangle, not the last position, keeps rounding from adding up. At
    // dx 101 a fraction of 0.5 moves an edge by 51, and at dx 0 the edge is back exactly.
    CRect rc = it.rcInitial;
    rc.left += static_cast<int>(std::lround(dx * it.rrc.left));
    rc.right += static_cast<int>(std::lround(dx * it.rrc.right));
    rc.top += static_cast<int>(std::lround(dy * it.rrc.top));
    rc.bottom += static_cast<int>(std::lround(dy * it.rrc.bottom));
    // Edges with different fractions can cross when the window shrinks; the size then stops at
    // zero.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    // DeferWindowPos may return a different handle, so its result has to replace dwp.
    if (dwp) dwp = ::DeferWindowPos(dwp, it.hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    else ::SetWindowPos(it.hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (dwp) ::EndDeferWindowPos(dwp);
}

void CXTResize::GetMinMaxInfo(MINMAXINFO* pMMI) const {
  if (!pMMI || !m_bInit) return;
  if (!(m_nFlags & xtResizeNoMinsize)) {
    // One positive dimension is enough to replace both, so a minimum of (300, 0) drops the height
    // limit taken at Init.
    CSize least = (m_szMin.cx > 0 || m_szMin.cy > 0) ? m_szMin : m_szWindow;
    pMMI->ptMinTrackSize.x = least.cx;
    pMMI->ptMinTrackSize.y = least.cy;
  }
  if (m_szMax.cx > 0) pMMI->ptMaxTrackSize.x = m_szMax.cx;
  if (m_szMax.cy > 0) pMMI->ptMaxTrackSize.y = m_szMax.cy;
  // The fixed directions come last so that they override the minimum and maximum set above.
  if (m_nFlags & xtResizeNoHorizontal) pMMI->ptMinTrackSize.x = pMMI->ptMaxTrackSize.x = m_szWindow.cx;
  if (m_nFlags & xtResizeNoVertical) pMMI->ptMinTrackSize.y = pMMI->ptMaxTrackSize.y = m_szWindow.cy;
}

// ---- The dialog -----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTResizeDialog, CDialog)

BEGIN_MESSAGE_MAP(CXTResizeDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_PAINT()
  ON_WM_NCHITTEST()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTResizeDialog::CXTResizeDialog() : CXTResize(this, 0) {}

CXTResizeDialog::CXTResizeDialog(UINT nIDTemplate, CWnd* pParentWnd, UINT nFlags)
    : CDialog(nIDTemplate, pParentWnd), CXTResize(this, nFlags) {}

BOOL CXTResizeDialog::OnInitDialog() {
  BOOL r = CDialog::OnInitDialog();
  // A resizable dialog has a sizing frame whatever its template says.
  ModifyStyle(0, WS_THICKFRAME, SWP_FRAMECHANGED);
  // The sizing frame must be in place first, because Init records the window size that becomes the
  // default minimum.
  Init();
  return r;
}

// A square in client coordinates, as wide as a vertical scroll bar. With a width of 17 and a 400
// by 300 client it is (383, 283, 400, 300). It is empty when the grip is turned off.
CRect CXTResizeDialog::GetGripperRect() const {
  if ((CXTResize::m_nFlags & xtResizeNoSizeIcon) || !GetSafeHwnd()) return CRect();
  CRect rc;
  GetClientRect(&rc);
  int s = ::GetSystemMetrics(SM_CXVSCROLL);
  return CRect(rc.right - s, rc.bottom - s, rc.right, rc.bottom);
}

void CXTResizeDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // A minimized window has no useful client size to lay the controls out for.
  if (nType == SIZE_MINIMIZED) return;
  Size();
  Invalidate();
}

void CXTResizeDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CDialog::OnGetMinMaxInfo(lpMMI);
  GetMinMaxInfo(lpMMI);
}

void CXTResizeDialog::OnPaint() {
  // Created before the early return, because it validates the update region; otherwise WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  CRect g = GetGripperRect();
  if (g.IsRectEmpty() || IsZoomed()) return;
  // Three short diagonals in the corner.
  COLORREF dark = ::GetSysColor(COLOR_3DSHADOW), light = ::GetSysColor(COLOR_3DHIGHLIGHT);
  for (int i = 0; i < 3; ++i) {
    // The offsets are 4, 8 and 12. Each line runs from the right edge, off pixels above the
    // bottom, down and left to the bottom row, with a light pixel under each dark one.
    int off = 4 + i * 4;
    for (int k = 0; k < off; ++k) {
      dc.SetPixelV(g.right - 1 - k, g.bottom - off + k, dark);
      dc.SetPixelV(g.right - 1 - k, g.bottom - off + k + 1, light);
    }
  }
}

LRESULT CXTResizeDialog::OnNcHitTest(CPoint point) {
  CPoint client = point;
  ScreenToClient(&client);
  // This answer makes the default window procedure size from the corner, although the grip lies in
  // the client area.
  if (GetGripperRect().PtInRect(client)) return HTBOTTOMRIGHT;
  return CDialog::OnNcHitTest(point);
}

void CXTResizeDialog::AutoLoadPlacement(LPCTSTR pszProfile) {
  // The name is kept even if nothing can be loaded yet, so the first close still saves. A null
  // name turns saving off.
  m_strProfile = pszProfile ? pszProfile : "";
  LoadPlacement(pszProfile);
}

BOOL CXTResizeDialog::LoadPlacement(LPCTSTR pszProfile) {
  CWinApp* app = AfxGetApp();
  if (!app || !pszProfile || !GetSafeHwnd()) return FALSE;
  CString text = app->GetProfileString(pszProfile, "WindowPlacement", "");
  int l, t, r, b, shown;
  // The count is tested before the numbers, which are unset when the text is incomplete. Empty or
  // inverted rectangles are refused and the window stays put.
  if (text.IsEmpty() || std::sscanf(text, "%d,%d,%d,%d,%d", &l, &t, &r, &b, &shown) != 5 || r <= l || b <= t) return FALSE;
  MoveWindow(l, t, r - l, b - t);
  return TRUE;
}

void CXTResizeDialog::SavePlacement(LPCTSTR pszProfile) {
  CWinApp* app = AfxGetApp();
  if (!app || !pszProfile || !GetSafeHwnd()) return;
  CRect rc;
  GetWindowRect(&rc);
  CString text;
  text.Format("%d,%d,%d,%d,%d", static_cast<int>(rc.left), static_cast<int>(rc.top), static_cast<int>(rc.right),
              static_cast<int>(rc.bottom), IsWindowVisible() ? 1 : 0);
  app->WriteProfileString(pszProfile, "WindowPlacement", text);
}

void CXTResizeDialog::OnDestroy() {
  // The window still exists during WM_DESTROY, so its rectangle can still be read.
  if (!m_strProfile.IsEmpty()) SavePlacement(m_strProfile);
  CDialog::OnDestroy();
}
